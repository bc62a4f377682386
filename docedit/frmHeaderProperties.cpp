/*
 * Edits the distances of header and footer from the page edge and the switch for a different first
 * page. Form_Load converts the control's twips to whole millimetres, and cmdOK_Click converts the
 * typed text back, using the same factor both ways. Up-down arrows are attached to the two text
 * fields as a second way to change them. TX must be set before the form loads, and Cancel hides
 * the form without writing to it.
 */
#include "docedit/frmHeaderProperties.h"
#include "docedit/EscapeCancels.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/UpDown.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cstdint>

namespace {

// An inch has 1440 twips and 25.4 mm, which makes about 56.69 twips per millimetre, used here with
// one decimal. Rounding to whole twips is much finer than a millimetre, so whole millimetres
// survive the round trip: 10 gives 567, and 567 gives 10 again.
constexpr double TwipsPerMillimetre = 56.7;

const forms::ControlDef frmHeaderPropertiesControls[] = {
    {.kind = forms::Kind::Frame, .name = "frmDistance", .rect = {120, 120, 3495, 1335}, .caption = "Απόσταση από το περίγραμμα"},
    {.kind = forms::Kind::Label, .name = "lblHeader", .container = "frmDistance", .rect = {180, 390, 1215, 255}, .caption = "Κεφαλίδα"},
    {.kind = forms::Kind::TextBox, .name = "txtHeader", .container = "frmDistance", .rect = {1440, 360, 855, 315}, .caption = "10"},
    {.kind = forms::Kind::UpDown, .name = "updownHeader", .container = "frmDistance", .rect = {2295, 360, 255, 315}},
    {.kind = forms::Kind::Label, .name = "lblHeaderUnit", .container = "frmDistance", .rect = {2640, 390, 495, 255}, .caption = "mm"},
    {.kind = forms::Kind::Label, .name = "lblFooter", .container = "frmDistance", .rect = {180, 870, 1215, 255}, .caption = "Υποσέλιδο"},
    {.kind = forms::Kind::TextBox, .name = "txtFooter", .container = "frmDistance", .rect = {1440, 840, 855, 315}, .caption = "10"},
    {.kind = forms::Kind::UpDown, .name = "updownFooter", .container = "frmDistance", .rect = {2295, 840, 255, 315}},
    {.kind = forms::Kind::Label, .name = "lblFooterUnit", .container = "frmDistance", .rect = {2640, 870, 495, 255}, .caption = "mm"},
    {.kind = forms::Kind::CheckBox, .name = "chkFirstPageDifferent", .rect = {120, 1560, 3495, 315}, .caption = "Διαφορετικό στη πρώτη σελίδα"},
    {.kind = forms::Kind::CommandButton, .name = "cmdOK", .rect = {3840, 180, 1215, 375}, .caption = "OK"},
    {.kind = forms::Kind::CommandButton, .name = "cmdCancel", .rect = {3840, 660, 1215, 375}, .caption = "Ακυρο"},
};

} // namespace

// For example, 1440 twips are 25.4 mm and show as "25". The cast to an integer keeps the text free
// of decimals and exponents.
QString Millimetres(int twips) { return QString::number(int64_t(rt::RoundHalfEven(twips / TwipsPerMillimetre))); }

// "12.5" becomes "12,5", then 708.75, then 709 twips. A text with a comma, or with several points,
// goes to the numeric test unchanged. On false, twips is left untouched, so the caller must check
// the result before using it.
bool MillimetreTwips(const QString& text, int& twips)
{
    QString t = text.trimmed();
    // The regional reading takes the comma; a lone point is a decimal sign too.
    if (!t.contains(u',') && t.count(u'.') == 1) t.replace(u'.', u',');
    if (!rt::IsNumeric(t)) return false;
    // The clamp comes before the cast because converting a double outside int's range is undefined
    // in C++.
    twips = int(std::clamp(rt::RoundHalfEven(rt::CDbl(t) * TwipsPerMillimetre), double(INT32_MIN), double(INT32_MAX)));
    return true;
}

frmHeaderProperties::frmHeaderProperties(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Ιδιότητες κεφαλίδας και υποσέλιδου", .width = 5280, .height = 2460,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmHeaderPropertiesControls);
    Bind(frmDistance, "frmDistance");
    Bind(txtHeader, "txtHeader");
    Bind(txtFooter, "txtFooter");
    Bind(updownHeader, "updownHeader");
    Bind(updownFooter, "updownFooter");
    Bind(chkFirstPageDifferent, "chkFirstPageDifferent");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    // The arrows step the fields by a millimetre, from the edge to 10 cm.
    for (forms::UpDown* arrows : {updownHeader, updownFooter}) {
        // The range is in millimetres like the fields, and the start value 10 agrees with the "10"
        // both fields have in the table. Form_Load replaces those texts with the stored distances.
        arrows->SetMin(0);
        arrows->SetMax(100);
        arrows->SetValue(10);
    }
    updownHeader->SetBuddy(txtHeader);
    updownFooter->SetBuddy(txtFooter);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

void frmHeaderProperties::Form_Load()
{
    // Index 1 is the header's distance and 4 the footer's; cmdOK_Click has to use the same pair.
    txtHeader->SetText(Millimetres(TX->HeaderFooterPosition(1)));
    txtFooter->SetText(Millimetres(TX->HeaderFooterPosition(4)));
    // Bit 2 of the header and footer value means a different first page. It is set in 15 and clear
    // in 5, the two values cmdOK_Click writes.
    chkFirstPageDifferent->SetValue((TX->HeaderFooter() & 2) ? 1 : 0);
}

void frmHeaderProperties::cmdOK_Click()
{
    // A field that is no number keeps the stored distance.
    int twips = 0;
    // Both fields share the variable twips, but it is read only after a successful conversion, so
    // a bad header text cannot carry a value over to the footer.
    if (MillimetreTwips(txtHeader->Text(), twips)) TX->SetHeaderFooterPosition(1, twips);
    if (MillimetreTwips(txtFooter->Text(), twips)) TX->SetHeaderFooterPosition(4, twips);
    // 15 is 1 + 2 + 4 + 8 and 5 is 1 + 4, so the box switches bits 2 and 8 together while 1 and 4
    // are set either way. The whole value is replaced, not merged with the earlier one.
    TX->SetHeaderFooter(chkFirstPageDifferent->Value() ? 15 : 5);
    Hide();
}

void frmHeaderProperties::keyPressEvent(QKeyEvent* e)
{
    if (!lexor::EscapeCancels(e, cmdCancel)) forms::Form::keyPressEvent(e);
}
