/*
 * Builds the dialog for the list of the selected paragraphs and carries its fields to and from the
 * TextEditor. The constructor makes the controls from a table and binds them to the members by
 * name; Form_Load then fills them from the editor's list type and attributes. Nothing is written
 * before OK: cmdOK_Click does the storing, and Cancel only hides the window. Bullets and numbers
 * keep the same three values under different attribute indexes, so loading and storing both pick
 * an Indexes set by list type.
 */
#include "platform/texteditor/TextListDialog.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/texteditor/TextDialogKit.h"
#include "platform/texteditor/TextEditor.h"

#include <algorithm>

namespace forms {

namespace {

const ControlDef TextListDialogControls[] = {
    {.kind = Kind::Frame, .name = "fraType", .rect = {120, 120, 2175, 1335}, .caption = "Είδος"},
    {.kind = Kind::OptionButton, .name = "optNone", .container = "fraType", .rect = {120, 300, 1935, 285}, .caption = "Χωρίς"},
    {.kind = Kind::OptionButton, .name = "optBullets", .container = "fraType", .rect = {120, 630, 1935, 285}, .caption = "Κουκκίδες"},
    {.kind = Kind::OptionButton, .name = "optNumbers", .container = "fraType", .rect = {120, 960, 1935, 285}, .caption = "Αρίθμηση"},
    {.kind = Kind::Label, .name = "lblNumberForm", .rect = {2415, 150, 1695, 255}, .caption = "Μορφή αριθμών:"},
    {.kind = Kind::ComboBox, .name = "cboNumberForm", .rect = {4140, 120, 1455, 315}},
    {.kind = Kind::Label, .name = "lblBullet", .rect = {2415, 570, 1695, 255}, .caption = "Κουκκίδα:"},
    {.kind = Kind::TextBox, .name = "txtBullet", .rect = {4140, 540, 495, 315}, .maxLength = 1},
    {.kind = Kind::Label, .name = "lblStart", .rect = {2415, 990, 1695, 255}, .caption = "Αρχή αρίθμησης:"},
    {.kind = Kind::TextBox, .name = "txtStart", .rect = {4140, 960, 735, 315}},
    {.kind = Kind::Label, .name = "lblLevel", .rect = {120, 1650, 2175, 255}, .caption = "Επίπεδο:"},
    {.kind = Kind::ComboBox, .name = "cboLevel", .rect = {2415, 1620, 735, 315}},
    {.kind = Kind::Label, .name = "lblIndent", .rect = {120, 2070, 2175, 255}, .caption = "Εσοχή (cm):"},
    {.kind = Kind::TextBox, .name = "txtIndent", .rect = {2415, 2040, 975, 315}},
    {.kind = Kind::Label, .name = "lblTextPosition", .rect = {120, 2490, 2175, 255}, .caption = "Θέση κειμένου (cm):"},
    {.kind = Kind::TextBox, .name = "txtTextPosition", .rect = {2415, 2460, 975, 315}},
    {.kind = Kind::CommandButton, .name = "cmdOK", .rect = {5760, 120, 1215, 375}, .caption = "OK"},
    {.kind = Kind::CommandButton, .name = "cmdCancel", .rect = {5760, 600, 1215, 375}, .caption = "Άκυρο"},
};

// In the order of the form attribute, which starts at 3: entry 0 is form 3 and entry 4 is form 7.
// Loading and storing shift by 3 alone, so an entry put in the middle would move the forms after
// it.
const char* const NumberForms[] = {"1, 2, 3", "A, B, C", "a, b, c", "I, II, III", "i, ii, iii"};

// Attribute indexes of the two list kinds: level, indent, text position.
struct Indexes {
    int level, indent, position;
};
// Index 3 is a bullet's indent but a number's level, so a set may go only to the getter or setter
// of its own kind.
constexpr Indexes BulletIndexes{2, 3, 5}, NumberIndexes{3, 4, 9};

} // namespace

TextListDialog::TextListDialog(TextEditor* editor, QWidget* parent) : Form(parent), editor_(editor)
{
    Build(TextDialogWindow("Κουκκίδες και αρίθμηση", 7200, 3300), TextListDialogControls);
    Bind(optNone, "optNone");
    Bind(optBullets, "optBullets");
    Bind(optNumbers, "optNumbers");
    Bind(cboNumberForm, "cboNumberForm");
    Bind(txtBullet, "txtBullet");
    Bind(cboLevel, "cboLevel");
    Bind(txtIndent, "txtIndent");
    Bind(txtTextPosition, "txtTextPosition");
    Bind(txtStart, "txtStart");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

void TextListDialog::Form_Load()
{
    for (const char* f : NumberForms) cboNumberForm->AddItem(QString::fromLatin1(f));
    for (int i = 1; i <= 9; ++i) cboLevel->AddItem(QString::number(i));
    const int type = editor_->ListType();
    // Only type 2 shows the level, indent and position of the bullet set; numbering and no list at
    // all both show those of the number set.
    const bool bullets = type == 2;
    const Indexes ix = bullets ? BulletIndexes : NumberIndexes;
    auto get = [&](int i) { return bullets ? editor_->BulletAttribute(i) : editor_->NumberAttribute(i); };
    (type == 2 ? optBullets : type == 4 ? optNumbers : optNone)->SetValue(true);
    // An attribute outside 3..7 shows the nearest form: 5 gives index 2, "a, b, c", while 0 is
    // raised to 3 and gives index 0.
    cboNumberForm->SetListIndex(std::clamp(editor_->NumberAttribute(1), 3, 7) - 3);
    const int bullet = editor_->BulletAttribute(1);
    // A code below 32 is a control character and one from 0x10000 up does not fit a single QChar,
    // so both show the plain bullet instead.
    txtBullet->SetText(bullet >= 32 && bullet < 0x10000 ? QString(QChar(char16_t(bullet))) : QStringLiteral("•"));
    txtStart->SetText(QString::number(editor_->NumberAttribute(2)));
    cboLevel->SetListIndex(std::clamp(get(ix.level), 1, 9) - 1);
    txtIndent->SetText(CentimetreText(get(ix.indent)));
    txtTextPosition->SetText(CentimetreText(get(ix.position)));
}

void TextListDialog::cmdOK_Click()
{
    // Type 0 skips the block below: taking the list away leaves the bullet and number attributes
    // unwritten.
    const int type = optBullets->Value() ? 2 : optNumbers->Value() ? 4 : 0;
    if (type != 0) {
        const bool bullets = type == 2;
        // The set follows the kind chosen now, not the one loaded: fields filled from bullet
        // attributes 2, 3 and 5 go to 3, 4 and 9 when the user switched to numbers.
        const Indexes ix = bullets ? BulletIndexes : NumberIndexes;
        auto set = [&](int i, int v) { bullets ? editor_->SetBulletAttribute(i, v) : editor_->SetNumberAttribute(i, v); };
        // A field that is no number keeps the attribute as it was.
        int twips = 0;
        if (CentimetreTwips(txtIndent->Text(), twips)) set(ix.indent, std::clamp(twips, 0, 31680));
        if (CentimetreTwips(txtTextPosition->Text(), twips)) set(ix.position, std::clamp(twips, 0, 31680));
        set(ix.level, cboLevel->ListIndex() + 1);
        if (bullets) {
            if (!txtBullet->Text().isEmpty()) editor_->SetBulletAttribute(1, txtBullet->Text().at(0).unicode());
        } else {
            editor_->SetNumberAttribute(1, cboNumberForm->ListIndex() + 3);
            bool whole = false;
            // toInt fails on "3a" or an empty box, and the start then stays as it was; 40000 is
            // stored as 32767 and -2 as 0.
            const int start = txtStart->Text().trimmed().toInt(&whole);
            if (whole) editor_->SetNumberAttribute(2, std::clamp(start, 0, 32767));
        }
    }
    editor_->SetListType(type);
    Accepted = true;
    Hide();
}

} // namespace forms
