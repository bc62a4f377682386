/*
 * Edits the paper size and margins of the document in TX as text in the user's unit, while the
 * checks and the writes work in twips. Form_Load fills the fields, Field_Change enables OK
 * according to IsPageInputValid, and btnOK_Click hands the numbers from PageWrites to TX. The
 * paper list and the two size fields follow each other: a chosen paper fills the fields, and
 * leaving a size field selects the matching paper. TX must be set before the form loads, since it
 * is used there without a test.
 */
#include "docedit/frmPageDlg.h"
#include "docedit/EscapeCancels.h"
#include "docedit/LexorState.h"
#include "docedit/TX.h"
#include "platform/forms/ComboBox.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"

#include <cstdlib>

namespace {

// One row of the paper list; its row number is also its index in cboPaperSize.
struct Paper {
    const char* name;
    int width, height;
};

// Portrait sizes in twips, in the order of the list.
const Paper Papers[] = {
    {"A4", 11906, 16837}, {"A5", 8418, 11906}, {"B5", 9978, 14174}, {"Letter", 12240, 15840}, {"Legal", 12240, 20160},
};
// Serves both as the list index after the last paper and as the loop bound over Papers, so it must
// equal the number of rows there.
constexpr int UserDefined = 5;

// frm3D and lblMeasurement are control arrays whose members differ by .index; a container names
// the member it means, as in "frm3D(1)".
const forms::ControlDef frmPageDlgControls[] = {
    {.kind = forms::Kind::Frame, .name = "frm3D", .index = 0, .rect = {120, 120, 4215, 1695}, .caption = "Διάσταση χαρτιού"},
    {.kind = forms::Kind::ComboBox, .name = "cboPaperSize", .container = "frm3D(0)", .rect = {180, 300, 3855, 315}},
    {.kind = forms::Kind::Label, .name = "lblPaperWidth", .container = "frm3D(0)", .rect = {180, 810, 1200, 255}, .caption = "Πλάτος"},
    {.kind = forms::Kind::TextBox, .name = "txtPaperWidth", .container = "frm3D(0)", .rect = {1440, 780, 1215, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 0, .container = "frm3D(0)", .rect = {2760, 810, 600, 255}},
    {.kind = forms::Kind::Label, .name = "lblPaperHeight", .container = "frm3D(0)", .rect = {180, 1230, 1200, 255}, .caption = "Υψος"},
    {.kind = forms::Kind::TextBox, .name = "txtPaperHeight", .container = "frm3D(0)", .rect = {1440, 1200, 1215, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 1, .container = "frm3D(0)", .rect = {2760, 1230, 600, 255}},
    {.kind = forms::Kind::Frame, .name = "frm3D", .index = 1, .rect = {120, 1920, 4215, 2055}, .caption = "Όρια σελίδας"},
    {.kind = forms::Kind::Label, .name = "lblLeft", .container = "frm3D(1)", .rect = {180, 330, 1200, 255}, .caption = "Αριστερά"},
    {.kind = forms::Kind::TextBox, .name = "txtLeftMargin", .container = "frm3D(1)", .rect = {1440, 300, 1215, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 2, .container = "frm3D(1)", .rect = {2760, 330, 600, 255}},
    {.kind = forms::Kind::Label, .name = "lblTop", .container = "frm3D(1)", .rect = {180, 750, 1200, 255}, .caption = "Πάνω"},
    {.kind = forms::Kind::TextBox, .name = "txtTopMargin", .container = "frm3D(1)", .rect = {1440, 720, 1215, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 3, .container = "frm3D(1)", .rect = {2760, 750, 600, 255}},
    {.kind = forms::Kind::Label, .name = "lblRight", .container = "frm3D(1)", .rect = {180, 1170, 1200, 255}, .caption = "Δεξιά"},
    {.kind = forms::Kind::TextBox, .name = "txtRightMargin", .container = "frm3D(1)", .rect = {1440, 1140, 1215, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 4, .container = "frm3D(1)", .rect = {2760, 1170, 600, 255}},
    {.kind = forms::Kind::Label, .name = "lblBottom", .container = "frm3D(1)", .rect = {180, 1590, 1200, 255}, .caption = "Κάτω"},
    {.kind = forms::Kind::TextBox, .name = "txtBottomMargin", .container = "frm3D(1)", .rect = {1440, 1560, 1215, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 5, .container = "frm3D(1)", .rect = {2760, 1590, 600, 255}},
    {.kind = forms::Kind::CommandButton, .name = "btnOK", .rect = {4500, 240, 1215, 375}, .caption = "Ok"},
    {.kind = forms::Kind::CommandButton, .name = "btnCancel", .rect = {4500, 720, 1215, 375}, .caption = "Ακυρο"},
};

// A field in twips; false when it holds no number.
bool Twips(const QString& text, int& twips)
{
    // DlgString2Twips reports text it cannot read by throwing rt::Error. Turning that into false
    // lets the checks run on half-typed fields.
    try {
        twips = lexor::TX::DlgString2Twips(text);
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

} // namespace

// The tolerance takes up what is lost when twips are shown as rounded text and read back. 11910 x
// 16840 is 4 and 3 twips off A4 and gives 0; 11916 x 16837 is 10 off and gives UserDefined.
// Swapped sides do not match either.
int PaperSizeIndex(int width, int height)
{
    // The subtraction is done in 64 bits because a very large typed number could overflow an int.
    for (int i = 0; i < UserDefined; ++i)
        if (std::abs(int64_t(width) - Papers[i].width) <= 9 && std::abs(int64_t(height) - Papers[i].height) <= 9) return i;
    return UserDefined;
}

bool IsPageInputValid(const QString& left, const QString& top, const QString& right, const QString& bottom,
                      const QString& width, const QString& height)
{
    // The tests stop at the first field that cannot be read, so the comparisons below work on six
    // converted numbers.
    int l = 0, t = 0, r = 0, b = 0, w = 0, h = 0;
    if (!Twips(left, l) || !Twips(top, t) || !Twips(right, r) || !Twips(bottom, b) || !Twips(width, w)
        || !Twips(height, h))
        return false;
    // The width is doubled in 64 bits, again to avoid overflow. Its limit comes to 16383 twips:
    // 16383 x 2 = 32766 passes, 16384 x 2 = 32768 does not.
    return l > 0 && l <= w && r > 0 && r <= w && t > 0 && t <= h && b > 0 && b <= h && w > 0
           && int64_t(w) * 2 <= 32767 && h > 0 && h <= 32767;
}

// Unlike IsPageInputValid, this lets the rt::Error of an unreadable field through, so it expects
// fields that have passed that check.
std::array<std::pair<int, int>, 6> PageWrites(const QString& left, const QString& top, const QString& right,
                                              const QString& bottom, const QString& width, const QString& height)
{
    using lexor::TX::DlgString2Twips;
    return {{{22, DlgString2Twips(left)}, {23, DlgString2Twips(top)}, {24, DlgString2Twips(right)},
             {25, DlgString2Twips(bottom)}, {12, DlgString2Twips(width)}, {13, DlgString2Twips(height)}}};
}

frmPageDlg::frmPageDlg(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Ορισμός σελίδας", .width = 5940, .height = 4500,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmPageDlgControls);
    Bind(frm3D, "frm3D");
    Bind(cboPaperSize, "cboPaperSize");
    Bind(txtPaperWidth, "txtPaperWidth");
    Bind(txtPaperHeight, "txtPaperHeight");
    Bind(txtLeftMargin, "txtLeftMargin");
    Bind(txtTopMargin, "txtTopMargin");
    Bind(txtRightMargin, "txtRightMargin");
    Bind(txtBottomMargin, "txtBottomMargin");
    Bind(lblMeasurement, "lblMeasurement");
    Bind(btnOK, "btnOK");
    Bind(btnCancel, "btnCancel");
    btnOK->setDefault(true);
    cboPaperSize->Click = [this] { cboPaperSize_Click(); };
    // One handler serves the six fields, because a margin is judged against the paper side and a
    // change to either can alter the result.
    for (forms::TextBox* box : {txtPaperWidth, txtPaperHeight, txtLeftMargin, txtTopMargin, txtRightMargin, txtBottomMargin})
        box->Change = [this] { Field_Change(); };
    // The paper is looked up when the field loses the focus, not at each keystroke, so the list
    // does not jump while a number is half typed.
    txtPaperWidth->LostFocus = [this] { SelectPaperSize(); };
    txtPaperHeight->LostFocus = [this] { SelectPaperSize(); };
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { Hide(); };
}

void frmPageDlg::Form_Load()
{
    // This sets the captions alone; the numbers are converted by Twips2DlgString and
    // DlgString2Twips.
    const QString unit = lexor::State().MeasurementUnit == 1 ? QStringLiteral("inch") : QStringLiteral("cm");
    for (auto& [i, label] : lblMeasurement) label->SetCaption(unit);
    // Added in table order with "User Defined" last, so that a list index can be used directly on
    // Papers.
    for (const Paper& p : Papers) cboPaperSize->AddItem(QString::fromLatin1(p.name));
    cboPaperSize->AddItem(QStringLiteral("User Defined"));
    using lexor::TX::Twips2DlgString;
    txtLeftMargin->SetText(Twips2DlgString(TX->PageMarginL()));
    txtTopMargin->SetText(Twips2DlgString(TX->PageMarginT()));
    txtRightMargin->SetText(Twips2DlgString(TX->PageMarginR()));
    txtBottomMargin->SetText(Twips2DlgString(TX->PageMarginB()));
    txtPaperWidth->SetText(Twips2DlgString(TX->PageWidth()));
    txtPaperHeight->SetText(Twips2DlgString(TX->PageHeight()));
    SelectPaperSize();
}

// Selects the entry that fits the two size fields. Text that is no number selects "User Defined"
// instead of raising an error.
void frmPageDlg::SelectPaperSize()
{
    int w = 0, h = 0;
    if (!Twips(txtPaperWidth->Text(), w) || !Twips(txtPaperHeight->Text(), h)) {
        cboPaperSize->SetListIndex(UserDefined);
        return;
    }
    cboPaperSize->SetListIndex(PaperSizeIndex(w, h));
}

void frmPageDlg::cboPaperSize_Click()
{
    const int i = cboPaperSize->ListIndex();
    // "User Defined" has no row in Papers, and neither has -1; both leave the typed sizes alone.
    if (i < 0 || i >= UserDefined) return;
    txtPaperWidth->SetText(lexor::TX::Twips2DlgString(Papers[i].width));
    txtPaperHeight->SetText(lexor::TX::Twips2DlgString(Papers[i].height));
}

// Runs on each change of a field, so OK goes grey as soon as the six texts stop making a page and
// comes back once they do.
void frmPageDlg::Field_Change()
{
    btnOK->SetEnabled(IsPageInputValid(txtLeftMargin->Text(), txtTopMargin->Text(), txtRightMargin->Text(),
                                       txtBottomMargin->Text(), txtPaperWidth->Text(), txtPaperHeight->Text()));
}

void frmPageDlg::btnOK_Click()
{
    // PageWrites converts the six fields before the loop starts, so an unreadable one throws
    // before TX has been changed at all. The margins are then set before the width and height.
    for (const auto& [member, twips] : PageWrites(txtLeftMargin->Text(), txtTopMargin->Text(), txtRightMargin->Text(),
                                                  txtBottomMargin->Text(), txtPaperWidth->Text(), txtPaperHeight->Text())) {
        switch (member) {
        case 22: TX->SetPageMarginL(twips); break;
        case 23: TX->SetPageMarginT(twips); break;
        case 24: TX->SetPageMarginR(twips); break;
        case 25: TX->SetPageMarginB(twips); break;
        case 12: TX->SetPageWidth(twips); break;
        case 13: TX->SetPageHeight(twips); break;
        default: break;
        }
    }
    Hide();
}

// Escape is offered to btnCancel first; a key not handled there goes on to the form.
void frmPageDlg::keyPressEvent(QKeyEvent* e)
{
    if (!lexor::EscapeCancels(e, btnCancel)) forms::Form::keyPressEvent(e);
}
