/*
 * Shows the frame settings of a text control and writes the user's choices back on OK. Form_Load
 * reads style, line width and distance into the boxes; Click handlers then record in ChangedParts
 * which parts the user touched, and cmdOK_Click sends just those parts through FrameValue. Parts,
 * boxes and style values are tied together by the bits in FrameParts, which BoxOf turns into check
 * boxes. Widths and distances travel as text in points on screen and as twips in the control. TX
 * must be set before the form loads.
 */
#include "docedit/frmFramesDlg.h"
#include "docedit/EscapeCancels.h"
#include "docedit/TX.h"
#include "platform/forms/ComboBox.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

// The first five parts have their off-value eight bits above the on-value, such as 1 and 256. The
// connected part has no off-value and so adds 0 when unchecked, while double lines use 64 for on
// and 32 for off. No two nonzero values share a bit, which lets FrameValue add them up.
const FramePart FrameParts[7] = {
    {1, 1, 256}, {2, 2, 512}, {4, 4, 1024}, {8, 8, 2048}, {16, 16, 4096}, {128, 128, 0}, {64, 64, 32},
};

namespace {

const forms::ControlDef frmFramesDlgControls[] = {
    {.kind = forms::Kind::Frame, .name = "frm3D", .index = 0, .rect = {120, 120, 2295, 2175}, .caption = "Τμήματα:"},
    {.kind = forms::Kind::CheckBox, .name = "chkLeft", .container = "frm3D(0)", .rect = {180, 300, 1935, 315}, .caption = "Αριστερά"},
    {.kind = forms::Kind::CheckBox, .name = "chkRight", .container = "frm3D(0)", .rect = {180, 660, 1935, 315}, .caption = "Δεξιά"},
    {.kind = forms::Kind::CheckBox, .name = "chkTop", .container = "frm3D(0)", .rect = {180, 1020, 1935, 315}, .caption = "Πάνω"},
    {.kind = forms::Kind::CheckBox, .name = "chkBottom", .container = "frm3D(0)", .rect = {180, 1380, 1935, 315}, .caption = "Κάτω"},
    {.kind = forms::Kind::CheckBox, .name = "chkTabLines", .container = "frm3D(0)", .rect = {180, 1740, 1935, 315}, .caption = "στη γραμμή TAB"},
    {.kind = forms::Kind::Frame, .name = "frm3D", .index = 1, .rect = {2535, 120, 2535, 1095}, .caption = "Στυλ:"},
    {.kind = forms::Kind::CheckBox, .name = "chkConnectedFrames", .container = "frm3D(1)", .rect = {180, 300, 2175, 315}, .caption = "Συνεχόμενα πεδία"},
    {.kind = forms::Kind::CheckBox, .name = "chkDoubleLines", .container = "frm3D(1)", .rect = {180, 660, 2175, 315}, .caption = "Διπλή γραμμή"},
    {.kind = forms::Kind::Label, .name = "lblLineWidth", .rect = {2535, 1305, 2535, 255}, .caption = "Πάχος γραμμής:"},
    {.kind = forms::Kind::ComboBox, .name = "cboLineWidth", .rect = {2535, 1560, 2535, 315}, .comboStyle = 0},
    {.kind = forms::Kind::Label, .name = "lblTextDistance", .rect = {2535, 1965, 2535, 255}, .caption = "Απόσταση κειμένου:"},
    {.kind = forms::Kind::ComboBox, .name = "cboTextDistance", .rect = {2535, 2220, 2535, 315}, .comboStyle = 0},
    {.kind = forms::Kind::CommandButton, .name = "cmdOK", .rect = {5280, 180, 1215, 375}, .caption = "OK"},
    {.kind = forms::Kind::CommandButton, .name = "cmdCancel", .rect = {5280, 660, 1215, 375}, .caption = "Ακυρο"},
};

} // namespace

// Bits in checkedParts that are missing from changedParts have no effect. With changedParts 5
// (left and top) and checkedParts 1, left adds 1 and top adds its off-value 1024, giving 1025.
// With nothing changed the result is 0.
int FrameValue(int changedParts, int checkedParts)
{
    int value = 0;
    for (const FramePart& p : FrameParts)
        if (changedParts & p.bit) value += (checkedParts & p.bit) ? p.on : p.off;
    return value;
}

// A point is 20 twips, so 30 twips become 1.5 and then "1,5 pt". QString::number writes a point
// whatever the locale, hence the replacement.
QString PointsText(int twips)
{
    return QString::number(twips / 20.0).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" pt");
}

// LeadingNumber stops at the unit, so " 3 pt" from the list and a bare "3" both give 60 twips.
// "2,5" rounds to 2 and gives 40, while "1,5" also rounds to 2. Text that begins with no number
// counts as 0 and ends up at low: 20 twips for a line width, 0 for a distance.
int PointsTwips(const QString& text, int low, int high)
{
    const double n = std::clamp(rt::RoundHalfEven(lexor::TX::LeadingNumber(text)), double(low), double(high));
    return int(n) * 20;
}

frmFramesDlg::frmFramesDlg(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Πλαίσια παραγράφου", .width = 6660, .height = 3060,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmFramesDlgControls);
    Bind(frm3D, "frm3D");
    Bind(chkLeft, "chkLeft");
    Bind(chkRight, "chkRight");
    Bind(chkTop, "chkTop");
    Bind(chkBottom, "chkBottom");
    Bind(chkTabLines, "chkTabLines");
    Bind(chkConnectedFrames, "chkConnectedFrames");
    Bind(chkDoubleLines, "chkDoubleLines");
    Bind(cboLineWidth, "cboLineWidth");
    Bind(cboTextDistance, "cboTextDistance");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    // BoxOf returns the bound members, so this loop has to come after the Bind calls. Every
    // handler captures its own copy of the bit. A click adds the bit and never removes it, so a
    // box clicked twice still counts as changed and is sent in its final state.
    for (const FramePart& p : FrameParts) {
        const int bit = p.bit;
        BoxOf(bit)->Click = [this, bit] { ChangedParts |= bit; };
    }
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

// The default case serves the connected part, bit 128. A new entry in FrameParts needs its own
// case here, or it would share that check box.
forms::CheckBox* frmFramesDlg::BoxOf(int bit) const
{
    switch (bit) {
    case 1: return chkLeft;
    case 2: return chkRight;
    case 4: return chkTop;
    case 8: return chkBottom;
    case 16: return chkTabLines;
    case 64: return chkDoubleLines;
    default: return chkConnectedFrames;
    }
}

void frmFramesDlg::Form_Load()
{
    const int width = TX->FrameLineWidth();
    const int distance = TX->FrameDistance();
    // The low byte holds the on-values; off-values from 256 upwards are cut away. The double-line
    // off-value 32 stays in, but no part has 32 as its bit, so it ticks nothing.
    const int frame = TX->FrameStyle() & 0xFF;
    for (const FramePart& p : FrameParts) BoxOf(p.bit)->SetValue((frame & p.bit) ? 1 : 0);
    // Cleared after the boxes are filled, so that a Click raised by setting a value would not pass
    // for a user's change.
    ChangedParts = 0;
    // The lists start at 1 for the width and at 0 for the distance, the same limits that
    // cmdOK_Click passes to PointsTwips.
    for (int i = 1; i <= 12; ++i) cboLineWidth->AddItem(QStringLiteral(" %1 pt").arg(i));
    for (int i = 0; i <= 12; ++i) cboTextDistance->AddItem(QStringLiteral(" %1 pt").arg(i));
    // A value of -1 writes no text to its box. cmdOK_Click skips an empty box, so a setting that
    // was not shown is not overwritten unless the user enters one.
    if (width != -1) cboLineWidth->SetText(PointsText(width));
    if (distance != -1) cboTextDistance->SetText(PointsText(distance));
}

void frmFramesDlg::cmdOK_Click()
{
    int checked = 0;
    // Collects the state of all seven boxes, touched or not; FrameValue then picks out the changed
    // ones.
    for (const FramePart& p : FrameParts)
        if (BoxOf(p.bit)->Value()) checked |= p.bit;
    TX->SetFrameStyle(FrameValue(ChangedParts, checked));
    if (!cboLineWidth->Text().isEmpty()) TX->SetFrameLineWidth(PointsTwips(cboLineWidth->Text(), 1, 12));
    if (!cboTextDistance->Text().isEmpty()) TX->SetFrameDistance(PointsTwips(cboTextDistance->Text(), 0, 12));
    Hide();
}

void frmFramesDlg::keyPressEvent(QKeyEvent* e)
{
    if (!lexor::EscapeCancels(e, cmdCancel)) forms::Form::keyPressEvent(e);
}
