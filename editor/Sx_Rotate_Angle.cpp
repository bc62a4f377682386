/*
 * Asks for a rotation angle in degrees, its direction and the point to turn about. The angle box
 * takes only unsigned input from the keyboard; the sign is added from the direction option when
 * the button hands the text to Answer. The pivot is not part of that answer: the caller asks for
 * it through Pivot.
 */
#include "editor/Sx_Rotate_Angle.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/SendKey.h"

namespace ruzadu {

Sx_Rotate_Angle::Sx_Rotate_Angle(QWidget* parent) : AttributeDialog(parent)
{
    // keyPreview lets Form_KeyPress see a key before the control that has the focus.
    const forms::FormDef def = {.caption = "Περιστροφή με μοίρες", .width = 4300, .height = 3300,
                                .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false,
                                .keyPreview = true, .font = {.name = "Arial", .size = 8.25}};
    const forms::ControlDef rows[] = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 0, .rect = {60, 60, 4000, 2200},
         .caption = "Στοιχεία περιστροφής"},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .container = "Frame1(0)",
         .rect = {120, 300, 1900, 1750}},
        {.kind = forms::Kind::Label, .name = "Label1", .container = "Frame1(1)", .rect = {120, 240, 700, 300},
         .caption = "Μοίρες"},
        {.kind = forms::Kind::TextBox, .name = "Text1", .container = "Frame1(1)", .rect = {900, 210, 900, 330},
         .caption = "0", .maxLength = 6, .alignment = forms::Alignment::Right},
        {.kind = forms::Kind::OptionButton, .name = "Option1", .index = 0, .container = "Frame1(1)",
         .rect = {120, 750, 1600, 300}, .caption = "Αριστερά"},
        {.kind = forms::Kind::OptionButton, .name = "Option1", .index = 1, .container = "Frame1(1)",
         .rect = {120, 1150, 1600, 300}, .caption = "Δεξιά"},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 2, .container = "Frame1(0)",
         .rect = {2100, 300, 1750, 1750}, .caption = "Θέση περιστροφής"},
        {.kind = forms::Kind::OptionButton, .name = "Option2", .index = 0, .container = "Frame1(2)",
         .rect = {150, 330, 300, 300}},
        {.kind = forms::Kind::OptionButton, .name = "Option2", .index = 1, .container = "Frame1(2)",
         .rect = {1300, 330, 300, 300}},
        {.kind = forms::Kind::OptionButton, .name = "Option2", .index = 2, .container = "Frame1(2)",
         .rect = {150, 1350, 300, 300}},
        {.kind = forms::Kind::OptionButton, .name = "Option2", .index = 3, .container = "Frame1(2)",
         .rect = {1300, 1350, 300, 300}},
        {.kind = forms::Kind::OptionButton, .name = "Option2", .index = 4, .container = "Frame1(2)",
         .rect = {725, 840, 300, 300}},
        {.kind = forms::Kind::CommandButton, .name = "Command1", .rect = {1400, 2380, 1400, 420},
         .caption = "Επιστροφή"},
    };
    Build(def, rows);
    Bind(Text1, "Text1");
    Bind(Option1, "Option1");
    Bind(Option2, "Option2");
    Bind(Command1, "Command1");
    // Starts with left and the middle point. Of the Option2 boxes, 0 and 1 are the upper corners,
    // 2 and 3 the lower ones, left before right, and 4 is the centre.
    Option1[0]->SetValue(true);
    Option2[4]->SetValue(true);
    Command1->Click = [this] { Command1_Click(); };
    Text1->KeyPress = [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); };
    // The whole text is selected on entry, so typing replaces the old angle.
    Text1->GotFocus = [this] {
        Text1->SetSelStart(0);
        Text1->SetSelLength(int(Text1->Text().size()));
    };
    Text1->LostFocus = [this] { Text1_LostFocus(); };
}

void Sx_Rotate_Angle::Form_Load() { Procs::CenterForm(this); }

void Sx_Rotate_Angle::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn) {
        // Enter acts as Tab here; the key is zeroed so that it does not also reach the focused
        // control.
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void Sx_Rotate_Angle::Text1_KeyPress(int& KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    // Besides digits and the comma, 8 (Backspace) and 127 pass, so that text can still be deleted.
    // A minus is dropped, as the direction comes from Option1.
    if (!digit && KeyAscii != ',' && KeyAscii != 8 && KeyAscii != 127) KeyAscii = 0;
}

void Sx_Rotate_Angle::Text1_LostFocus()
{
    // An empty box counts as 0 and is shown as a number; any other text
    // that is no number becomes "0".
    QString text = Text1->Text();
    if (text.trimmed().isEmpty()) text = QStringLiteral("0");
    // The key filter sees single keys only, so a text like "1,,2" can still arise; the whole is
    // checked here before it is formatted with two decimals.
    Text1->SetText(rt::IsNumeric(text) ? rt::Format(rt::CDbl(text), QStringLiteral("###,###,###,##0.00"))
                                       : QStringLiteral("0"));
}

// Returns the index of the ticked point, 0 to 4, or 4, the centre, when none is ticked.
int Sx_Rotate_Angle::Pivot() const
{
    for (auto& [i, option] : Option2)
        if (option->Value()) return i;
    return 4;
}

void Sx_Rotate_Angle::Command1_Click()
{
    // Right is the negative direction: with 30 in the box, left answers "30" and right "-30". The
    // answer stays text, in the form the box shows.
    Answer(Option1[1]->Value() ? QStringLiteral("-") + Text1->Text() : Text1->Text());
}

} // namespace ruzadu
