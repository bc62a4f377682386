/*
 * Shows the format of the caret's paragraph and gives the changed parts of it to the selected
 * paragraphs. Form_Load turns the editor's rtf::ParagraphFormat into centimetre texts and list
 * choices; cmdOK_Click reads the format again, turns the fields back through LengthOf and compares
 * the two. The differences become a mask of layout parts, and SetParagraphLayout is called only
 * when that mask is not empty. Cancel hides the window without touching the editor.
 */
#include "platform/texteditor/TextParagraphDialog.h"
#include "platform/forms/ComboBox.h"
#include "platform/texteditor/TextDialogKit.h"
#include "platform/texteditor/TextEditor.h"

#include <algorithm>

namespace forms {

namespace {

// The rect of a control with a container counts from that frame's corner: txtLeftIndent at 1860 in
// a frame at 120 lines up with cboAlignment at 1980.
const ControlDef TextParagraphDialogControls[] = {
    {.kind = Kind::Label, .name = "lblAlignment", .rect = {120, 150, 1800, 255}, .caption = "Στοίχιση:"},
    {.kind = Kind::ComboBox, .name = "cboAlignment", .rect = {1980, 120, 1935, 315}},
    {.kind = Kind::Frame, .name = "fraIndent", .rect = {120, 600, 3795, 1455}, .caption = "Εσοχές (cm)"},
    {.kind = Kind::Label, .name = "lblLeftIndent", .container = "fraIndent", .rect = {120, 330, 1800, 255}, .caption = "Αριστερά:"},
    {.kind = Kind::TextBox, .name = "txtLeftIndent", .container = "fraIndent", .rect = {1860, 300, 975, 315}},
    {.kind = Kind::Label, .name = "lblRightIndent", .container = "fraIndent", .rect = {120, 690, 1800, 255}, .caption = "Δεξιά:"},
    {.kind = Kind::TextBox, .name = "txtRightIndent", .container = "fraIndent", .rect = {1860, 660, 975, 315}},
    {.kind = Kind::Label, .name = "lblFirstIndent", .container = "fraIndent", .rect = {120, 1050, 1800, 255}, .caption = "Πρώτη γραμμή:"},
    {.kind = Kind::TextBox, .name = "txtFirstIndent", .container = "fraIndent", .rect = {1860, 1020, 975, 315}},
    {.kind = Kind::Frame, .name = "fraSpacing", .rect = {120, 2160, 3795, 1815}, .caption = "Διάστιχο (cm)"},
    {.kind = Kind::Label, .name = "lblSpaceBefore", .container = "fraSpacing", .rect = {120, 330, 1800, 255}, .caption = "Πριν:"},
    {.kind = Kind::TextBox, .name = "txtSpaceBefore", .container = "fraSpacing", .rect = {1860, 300, 975, 315}},
    {.kind = Kind::Label, .name = "lblSpaceAfter", .container = "fraSpacing", .rect = {120, 690, 1800, 255}, .caption = "Μετά:"},
    {.kind = Kind::TextBox, .name = "txtSpaceAfter", .container = "fraSpacing", .rect = {1860, 660, 975, 315}},
    {.kind = Kind::Label, .name = "lblLineSpacing", .container = "fraSpacing", .rect = {120, 1050, 1800, 255}, .caption = "Γραμμές:"},
    {.kind = Kind::ComboBox, .name = "cboLineSpacing", .container = "fraSpacing", .rect = {1860, 1020, 1815, 315}},
    {.kind = Kind::TextBox, .name = "txtLineSpacing", .container = "fraSpacing", .rect = {1860, 1410, 975, 315}},
    {.kind = Kind::CommandButton, .name = "cmdOK", .rect = {4080, 120, 1215, 375}, .caption = "OK"},
    {.kind = Kind::CommandButton, .name = "cmdCancel", .rect = {4080, 600, 1215, 375}, .caption = "Άκυρο"},
};

// In the order of rtf::Align, as the list index is cast to it and back.
const char* const Alignments[] = {"Αριστερά", "Στο κέντρο", "Δεξιά", "Πλήρης"};
const char* const Spacings[] = {"Απλό", "1,5 γραμμές", "Διπλό", "Τουλάχιστον", "Ακριβώς"};

// A typed length, or the stored one when the text is no number. A field
// still showing the stored value keeps it exactly: two decimals of a
// centimetre do not hold every twips value.
int LengthOf(const TextBox* box, int stored, int lowest)
{
    // A stored 1417 shows as 2,50, which reads back as 1418; left alone it stays 1417. The stored
    // value is returned past the clamp, so only typed lengths are held to lowest..31680.
    if (box->Text() == CentimetreText(stored)) return stored;
    int twips = stored;
    if (!CentimetreTwips(box->Text(), twips)) return stored;
    return std::clamp(twips, lowest, 31680);
}

} // namespace

TextParagraphDialog::TextParagraphDialog(TextEditor* editor, QWidget* parent) : Form(parent), editor_(editor)
{
    Build(TextDialogWindow("Παράγραφος", 5535, 4560), TextParagraphDialogControls);
    Bind(cboAlignment, "cboAlignment");
    Bind(txtLeftIndent, "txtLeftIndent");
    Bind(txtRightIndent, "txtRightIndent");
    Bind(txtFirstIndent, "txtFirstIndent");
    Bind(txtSpaceBefore, "txtSpaceBefore");
    Bind(txtSpaceAfter, "txtSpaceAfter");
    Bind(cboLineSpacing, "cboLineSpacing");
    Bind(txtLineSpacing, "txtLineSpacing");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    // Single, 1,5 lines and double need no height of their own, so the box opens only for at least
    // and exactly.
    cboLineSpacing->Click = [this] { txtLineSpacing->SetEnabled(cboLineSpacing->ListIndex() >= 3); };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

void TextParagraphDialog::Form_Load()
{
    for (const char* a : Alignments) cboAlignment->AddItem(QString::fromUtf8(a));
    for (const char* s : Spacings) cboLineSpacing->AddItem(QString::fromUtf8(s));
    const rtf::ParagraphFormat f = editor_->ParagraphFormat();
    cboAlignment->SetListIndex(int(f.align));
    txtLeftIndent->SetText(CentimetreText(f.leftIndent));
    txtRightIndent->SetText(CentimetreText(f.rightIndent));
    txtFirstIndent->SetText(CentimetreText(f.firstIndent));
    txtSpaceBefore->SetText(CentimetreText(f.spaceBefore));
    txtSpaceAfter->SetText(CentimetreText(f.spaceAfter));
    // With lineMultiple set, 360 is 1,5 lines and 480 double; without it the value is a height in
    // twips whose sign tells the kind: 300 is at least, -300 exactly.
    int spacing = 0;
    if (f.lineMultiple && f.lineSpacing == 360) spacing = 1;
    else if (f.lineMultiple && f.lineSpacing == 480) spacing = 2;
    else if (!f.lineMultiple && f.lineSpacing > 0) spacing = 3;
    else if (!f.lineMultiple && f.lineSpacing < 0) spacing = 4;
    txtLineSpacing->SetText(spacing >= 3 ? CentimetreText(std::abs(f.lineSpacing)) : QString());
    cboLineSpacing->SetListIndex(spacing);
}

void TextParagraphDialog::cmdOK_Click()
{
    // LengthOf compares each text with the format read here, so the paragraph must still be the
    // one Form_Load showed; otherwise untouched fields would count as typed ones.
    const rtf::ParagraphFormat old = editor_->ParagraphFormat();
    // Starting from a copy keeps what the dialog has no field for, such as the tab stops.
    rtf::ParagraphFormat f = old;
    f.align = rtf::Align(std::clamp(cboAlignment->ListIndex(), 0, 3));
    f.leftIndent = LengthOf(txtLeftIndent, old.leftIndent, 0);
    f.rightIndent = LengthOf(txtRightIndent, old.rightIndent, 0);
    // The one length that may go below zero, for a first line that hangs out to the left of the
    // rest.
    f.firstIndent = LengthOf(txtFirstIndent, old.firstIndent, -31680);
    f.spaceBefore = LengthOf(txtSpaceBefore, old.spaceBefore, 0);
    f.spaceAfter = LengthOf(txtSpaceAfter, old.spaceAfter, 0);
    // The box showed the height without its sign, so it is compared without it too. An untouched
    // exactly of -300 gives 300 here and -300 again in the switch, and so counts as no change.
    const int height = LengthOf(txtLineSpacing, std::abs(old.lineSpacing), 0);
    switch (cboLineSpacing->ListIndex()) {
    case 1: f.lineSpacing = 360; f.lineMultiple = true; break;
    case 2: f.lineSpacing = 480; f.lineMultiple = true; break;
    case 3: f.lineSpacing = height; f.lineMultiple = false; break;
    case 4: f.lineSpacing = -height; f.lineMultiple = false; break;
    default: f.lineSpacing = 0; f.lineMultiple = false; break;
    }
    // Only what the user changed goes to the paragraphs: those of a
    // selection that differ from the one shown keep the rest their own.
    int parts = 0;
    // With only the left indent typed anew, parts is LayoutLeft alone, and a selection of mixed
    // alignments stays mixed.
    if (f.align != old.align) parts |= TextEditor::LayoutAlign;
    if (f.leftIndent != old.leftIndent) parts |= TextEditor::LayoutLeft;
    if (f.rightIndent != old.rightIndent) parts |= TextEditor::LayoutRight;
    if (f.firstIndent != old.firstIndent) parts |= TextEditor::LayoutFirst;
    if (f.spaceBefore != old.spaceBefore) parts |= TextEditor::LayoutBefore;
    if (f.spaceAfter != old.spaceAfter) parts |= TextEditor::LayoutAfter;
    // Both members count: 360 is 1,5 lines with lineMultiple set, but a least height of 360 twips
    // without it.
    if (f.lineSpacing != old.lineSpacing || f.lineMultiple != old.lineMultiple) parts |= TextEditor::LayoutLine;
    if (parts != 0) editor_->SetParagraphLayout(f, parts);
    Accepted = true;
    Hide();
}

} // namespace forms
