/*
 * Turns length texts into twips and paper codes into portrait sheets, throwing error 380 for what
 * it does not know.
 */
#include "platform/print/Lengths.h"
#include "platform/runtime/Runtime.h"
#include <QRegularExpression>

namespace print {

double ParseLength(const QString& text)
{
    // A digit is needed on at least one side of the separator: "5," and ",5" pass, "," alone does
    // not.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)) ?(cm|mm|twips?)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        throw rt::Error(380, QStringLiteral("Invalid length \"%1\"").arg(text));
    QString number = m.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = number.toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("cm")) return value * TwipsPerCm;
    if (unit == QLatin1String("mm")) return value * TwipsPerMm;
    return value;
}

PaperSheet PaperOf(int code)
{
    switch (code) {
    case 1: return {12240, 15840};          // Letter
    case 5: return {12240, 20160};          // Legal
    case 8: return {16838, 23811};          // A3
    case 9: return {11906, 16838};          // A4
    case 11: return {8391, 11906};          // A5
    default: throw rt::Error(380, QStringLiteral("Unknown paper size %1").arg(code));
    }
}

} // namespace print
