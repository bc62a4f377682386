/*
 * Supplies the text dialogs with their window settings and converts lengths between twips and
 * typed centimetres, with CentimetreTwips reading its number through TypedNumber.
 */
#include "platform/texteditor/TextDialogKit.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cstdint>

namespace forms {

FormDef TextDialogWindow(const char* caption, int width, int height)
{
    return {.caption = caption, .width = width, .height = height, .borderStyle = BorderStyle::FixedDialog,
            .minButton = false, .maxButton = false, .showInTaskbar = false,
            .startUpPosition = StartUpPosition::CenterWorkArea};
}

QString CentimetreText(int twips) { return rt::Format(twips / 567.0, QStringLiteral("0.00")); }

bool TypedNumber(const QString& text, double& value)
{
    QString t = text.trimmed();
    // "2.5" becomes "2,5"; a text with a comma or several points stays as typed for IsNumeric to
    // judge.
    if (!t.contains(u',') && t.count(u'.') == 1) t.replace(u'.', u',');
    if (t.isEmpty() || !rt::IsNumeric(t)) return false;
    value = rt::CDbl(t);
    return true;
}

bool CentimetreTwips(const QString& text, int& twips)
{
    double cm = 0;
    if (!TypedNumber(text, cm)) return false;
    // Clamped while still a double, as casting one outside the int range is undefined.
    twips = int(std::clamp(rt::RoundHalfEven(cm * 567.0), double(INT32_MIN), double(INT32_MAX)));
    return true;
}

} // namespace forms
