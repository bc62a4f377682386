/*
 * Serves the dialogs around the text control with undo and redo captions, conversions between
 * typed lengths and twips, and the insertion of images and objects. Both length conversions take
 * their unit from the shared State().MeasurementUnit through TwipsPerUnit, so they give useful
 * results once a document window has set it. The insert functions work on the control they are
 * handed, not on the active one.
 */
#include "docedit/TX.h"
#include "docedit/LexorState.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace lexor::TX {

namespace {

// The captions by the text control's action number; what is missing is empty.
const std::map<int, std::pair<const char*, const char*>> ActionNames = {
    {0, {"Nothing to undo", "Nothing to redo"}},
    {1, {"Undo insert text", ""}},
    {2, {"Undo delete text", ""}},
    {3, {"Undo format text", ""}},
    {10, {"", "Redo insert text"}},
    {11, {"", "Redo delete text"}},
    {12, {"", "Redo format text"}},
    {15, {"Undo insert style", "Redo insert style"}},
    {16, {"Undo delete style", "Redo delete style"}},
    {17, {"Undo style attributes", "Redo style attributes"}},
    {18, {"Undo style", "Redo style"}},
    {19, {"Undo insert images", "Redo insert images"}},
    {20, {"Undo delete images", "Redo delete images"}},
    {21, {"Undo image attributes", "Redo image attributes"}},
    {22, {"Undo table attributes", "Redo table attributes"}},
    {23, {"Undo insert table", "Redo insert table"}},
    {24, {"Undo delete table column", "Redo delete table column"}},
    {25, {"Undo insert table column", "Redo insert table column"}},
    {26, {"Undo delete table rows", "Redo delete table rows"}},
    {27, {"Undo insert table rows", "Redo insert table rows"}},
    {28, {"Undo character formatting", "Redo character formatting"}},
    {29, {"Undo paragraph formatting", "Redo paragraph formatting"}},
    {30, {"Undo bullets and numbering", "Redo bullets and numbering"}},
    {31, {"Undo text field attributes", "Redo text field attributes"}},
    {32, {"Undo insert text field", "Redo insert text field"}},
    {33, {"Undo delete text field", "Redo delete text field"}},
    {34, {"Undo replace", "Redo replace"}},
};

int TwipsPerUnit()
{
    // An inch has 1440 twips, a centimetre about 567 (1440 / 2.54). 0 means no unit is set yet,
    // and callers must test for it before dividing.
    switch (State().MeasurementUnit) {
    case 1: return 1440;
    case 2: return 567;
    default: return 0;
    }
}

} // namespace

QString UndoActionName(int number)
{
    const auto it = ActionNames.find(number);
    // An unknown number and an action without an undo caption both give an empty string: 10 is
    // empty here but "Redo insert text" in RedoActionName.
    return it == ActionNames.end() ? QString() : QString::fromLatin1(it->second.first);
}

QString RedoActionName(int number)
{
    const auto it = ActionNames.find(number);
    return it == ActionNames.end() ? QString() : QString::fromLatin1(it->second.second);
}

int DlgString2Twips(const QString& text)
{
    if (text.isEmpty()) return 0;
    const int unit = TwipsPerUnit();
    // Without a unit the result is quietly 0, whereas Twips2DlgString reports an error.
    if (unit == 0) return 0;
    // The regional reading takes the comma; a point typed as the decimal
    // sign is read as one too, not as a thousands separator.
    QString t = text.trimmed();
    // In centimetres "2.5" becomes "2,5" and then 1417.5 twips, rounded to 1418. Text with a comma
    // or with several points is left as typed, its points not taken for a decimal sign.
    if (!t.contains(QLatin1Char(',')) && t.count(QLatin1Char('.')) == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    const double v = rt::CDbl(t);                 // error 13 when it is no number
    // A length past the 32-bit range is held at its end, not wrapped.
    return int(std::clamp(rt::RoundHalfEven(v * unit), double(INT32_MIN), double(INT32_MAX)));
}

QString Twips2DlgString(double twips)
{
    const int unit = TwipsPerUnit();
    if (unit == 0) {
        forms::MsgBox(QStringLiteral("Internal Error in Twips2DlgString()"), forms::vbOKOnly, Title);
        // exit merely asks the event loop to end, so the function still has to return something.
        QCoreApplication::exit(1);
        return QString();
    }
    // The small addition lifts exact halves: 180 twips are 0.125 inches and come out as 0.13,
    // however Format treats a half.
    return rt::Format((twips + 0.0005) / unit, QStringLiteral("###0.00"));
}

// Reads as far as the text makes a number and never raises an error for the rest: "12,5 cm" gives
// 12.5, "-3.4.5" gives -3.4, "abc" or a lone sign gives 0.
double LeadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    QString number;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) number += text[i++];
    bool digits = false, decimal = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            number += c;
            digits = true;
        } else if ((c == u',' || c == u'.') && !decimal) {
            number += u'.';
            decimal = true;
        } else {
            break;
        }
    }
    return digits ? number.toDouble() : 0.0;
}

void InsertImage(bool atCaret, forms::TextEditor& tx, forms::CommonDialog& dialog, int x, int y)
{
    try {
        dialog.DialogTitle = QStringLiteral("Insert Image");
        dialog.FileName.clear();
        dialog.Filter = tx.ImageFilters();
        dialog.FilterIndex = 1;
        dialog.Flags = 6148;
        // Cancel is raised as an error, which skips the insertion and leaves quietly through the
        // catch below.
        dialog.CancelError = true;
        dialog.ShowOpen();
        // At the caret x and y are not used. Otherwise y counts from the top of the visible part,
        // and ScrollPosY turns it into a position in the document.
        if (atCaret)
            tx.ObjectInsertAsChar(0, rt::Variant(dialog.FileName), -1, 100, 100, 0, 0);
        else
            tx.ObjectInsertFixed(0, rt::Variant(dialog.FileName), x, tx.ScrollPosY() + y, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    } catch (const rt::Error& e) {
        if (e.Number() == forms::CommonDialog::cdlCancel) return;
        // The message closes with a period; a description that ends with
        // its own does not get a second one.
        QString description = rt::GreekDescription(e);
        if (description.endsWith(u'.')) description.chop(1);
        forms::MsgBox(QStringLiteral("Cannot Insert image: ") + dialog.FileName + QStringLiteral(". Error ")
                          + description + QStringLiteral("."),
                      forms::vbOKOnly, Title);
    }
}

void InsertObject(bool atCaret, forms::TextEditor& tx, int x, int y)
{
    // The same two ways of placing as in InsertImage, with kind 1 and 0 in place of a file name.
    // Errors are not caught here and reach the caller.
    if (atCaret)
        tx.ObjectInsertAsChar(1, rt::Variant(0), -1, 100, 100, 0, 0);
    else
        tx.ObjectInsertFixed(1, rt::Variant(0), x, tx.ScrollPosY() + y, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
}

} // namespace lexor::TX
