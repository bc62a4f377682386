/*
 * Edits a copy of the document's styles and hands it to the editor in one piece. Form_Load takes
 * the copy into styles_, and current_ says which entry the font and size fields stand for.
 * KeepFields writes those fields back, so it must run before current_ moves to another style and
 * before the styles leave the dialog. OK and Apply both end in Finish, Apply with the shown
 * style's number for the selected paragraphs; Cancel hides the window and leaves the editor as it
 * was.
 */
#include "platform/texteditor/TextStyleDialog.h"
#include "platform/forms/ComboBox.h"
#include "platform/texteditor/TextDialogKit.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace forms {

namespace {

const ControlDef TextStyleDialogControls[] = {
    {.kind = Kind::Label, .name = "lblStyles", .rect = {120, 120, 2535, 255}, .caption = "Στυλ παραγράφων:"},
    {.kind = Kind::ListBox, .name = "lstStyles", .rect = {120, 420, 2535, 2040}},
    {.kind = Kind::Label, .name = "lblFont", .rect = {2835, 150, 1695, 255}, .caption = "Γραμματοσειρά:"},
    {.kind = Kind::ComboBox, .name = "cboFont", .rect = {4560, 120, 2055, 315}, .comboStyle = 0},
    {.kind = Kind::Label, .name = "lblSize", .rect = {2835, 570, 1695, 255}, .caption = "Μέγεθος (pt):"},
    {.kind = Kind::ComboBox, .name = "cboSize", .rect = {4560, 540, 975, 315}, .comboStyle = 0},
    {.kind = Kind::Label, .name = "lblName", .rect = {2835, 1275, 1695, 255}, .caption = "Νέο στυλ:"},
    {.kind = Kind::TextBox, .name = "txtName", .rect = {4560, 1245, 2055, 315}},
    {.kind = Kind::CommandButton, .name = "cmdNew", .rect = {4560, 1665, 975, 375}, .caption = "Νέο"},
    {.kind = Kind::CommandButton, .name = "cmdDelete", .rect = {5640, 1665, 975, 375}, .caption = "Διαγραφή"},
    {.kind = Kind::CommandButton, .name = "cmdApply", .rect = {6840, 120, 1215, 375}, .caption = "Εφαρμογή"},
    {.kind = Kind::CommandButton, .name = "cmdOK", .rect = {6840, 600, 1215, 375}, .caption = "OK"},
    {.kind = Kind::CommandButton, .name = "cmdCancel", .rect = {6840, 1080, 1215, 375}, .caption = "Άκυρο"},
};

const char* const Fonts[] = {"Arial", "Courier New", "Times New Roman"};
const int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

// "Normal" and the headings belong to every document.
bool Kept(const rtf::Style& s) { return s.number >= 0 && s.number <= 3; }

} // namespace

TextStyleDialog::TextStyleDialog(TextEditor* editor, QWidget* parent) : Form(parent), editor_(editor)
{
    Build(TextDialogWindow("Στυλ", 8280, 2955), TextStyleDialogControls);
    Bind(lstStyles, "lstStyles");
    Bind(txtName, "txtName");
    Bind(cmdNew, "cmdNew");
    Bind(cmdDelete, "cmdDelete");
    Bind(cboFont, "cboFont");
    Bind(cboSize, "cboSize");
    Bind(cmdApply, "cmdApply");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    lstStyles->Click = [this] { lstStyles_Click(); };
    cmdNew->Click = [this] { cmdNew_Click(); };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    // The style's number goes along, not its place in the list; -1 gives no style to the
    // paragraphs.
    cmdApply->Click = [this] { Finish(current_ >= 0 ? styles_[size_t(current_)].number : -1); };
    cmdOK->Click = [this] { Finish(-1); };
    cmdCancel->Click = [this] { Hide(); };
}

void TextStyleDialog::Form_Load()
{
    for (const char* f : Fonts) cboFont->AddItem(QString::fromLatin1(f));
    for (int s : Sizes) cboSize->AddItem(QString::number(s));
    styles_ = editor_->Styles();
    const int number = editor_->ParagraphStyle();
    const auto it = std::find_if(styles_.begin(), styles_.end(), [&](const rtf::Style& s) { return s.number == number; });
    Fill(it == styles_.end() ? 0 : int(it - styles_.begin()));
}

void TextStyleDialog::Fill(int select)
{
    lstStyles->Clear();
    for (const rtf::Style& s : styles_) lstStyles->AddItem(s.name);
    // The fields still show the style before: nothing of them is kept.
    current_ = -1;
    const int index = std::clamp(select, 0, int(styles_.size()) - 1);
    // current_ is still -1 while the list changes, so a Click raised by it would find nothing to
    // store in KeepFields.
    lstStyles->SetListIndex(index);
    current_ = index;
    ShowStyle();
}

void TextStyleDialog::ShowStyle()
{
    if (current_ < 0) return;
    const rtf::Style& s = styles_[size_t(current_)];
    cboFont->SetText(s.format.font.isEmpty() ? QStringLiteral("Arial") : QString(s.format.font));
    // Sizes are stored in half points: 21 shows as 10,5 and 24 as 12.
    cboSize->SetText(QString::number(s.format.halfPoints / 2) + (s.format.halfPoints % 2 ? QStringLiteral(",5") : QString()));
    cmdDelete->setEnabled(!Kept(s));
}

// The fields go into the style shown; a size that is no number keeps the
// size it had, as an empty font name keeps the font.
void TextStyleDialog::KeepFields()
{
    if (current_ < 0) return;
    rtf::CharFormat& f = styles_[size_t(current_)].format;
    const QString font = cboFont->Text().trimmed();
    if (!font.isEmpty()) f.font = font;
    double points = 0;
    // Rounds to whole half points: 10.3 pt is 20.6 and becomes 21, while 10.25 pt is 20.5 and goes
    // to the even 20. The limits 2 and 3276 are 1 and 1638 pt.
    if (TypedNumber(cboSize->Text(), points))
        f.halfPoints = int(std::clamp(rt::RoundHalfEven(points * 2.0), 2.0, 3276.0));
}

void TextStyleDialog::lstStyles_Click()
{
    // Comes before current_ changes, or the old style's font and size would be written into the
    // one just clicked.
    KeepFields();
    current_ = lstStyles->ListIndex();
    ShowStyle();
}

// A new style starts from the one shown; a name that exists already (without
// regard to case) shows that style instead.
void TextStyleDialog::cmdNew_Click()
{
    // A semicolon ends a style's name in an RTF style sheet, so it cannot be part of one; a name
    // of nothing else counts as empty.
    const QString name = txtName->Text().trimmed().remove(u';');
    if (name.isEmpty()) return;
    // Fill forgets the fields, so they are stored first; the new style then also starts from what
    // was just typed.
    KeepFields();
    const auto same = std::find_if(styles_.begin(), styles_.end(),
                                   [&](const rtf::Style& s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (same != styles_.end()) {
        Fill(int(same - styles_.begin()));
        return;
    }
    rtf::Style s;
    // The new number is one above the highest in use: styles 0 to 3 and 7 give 8, and the gap is
    // left alone.
    for (const rtf::Style& other : styles_) s.number = std::max(s.number, other.number);
    s.number = std::min(s.number + 1, 32767);
    s.name = name;
    s.format = current_ >= 0 ? styles_[size_t(current_)].format : TextEditor::DefaultStyles().front().format;
    styles_.push_back(s);
    txtName->SetText(QString());
    Fill(int(styles_.size()) - 1);
}

void TextStyleDialog::cmdDelete_Click()
{
    if (current_ < 0 || Kept(styles_[size_t(current_)])) return;
    // The fields are not stored here, as they belong to the style being erased. Afterwards
    // current_ no longer stands for the style shown, until Fill sets it anew.
    styles_.erase(styles_.begin() + current_);
    Fill(0);
}

void TextStyleDialog::Finish(int apply)
{
    // The style shown last was not left by a click, so its fields are so far only on the screen.
    KeepFields();
    editor_->SetStyles(styles_, apply);
    Accepted = true;
    Hide();
}

} // namespace forms
