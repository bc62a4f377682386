#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/clientbook/SendKey.h"

#include <QStyle>

namespace {

using forms::Kind;

const forms::FormDef TavloraWindow = {.caption = "Αλλαγή ονόματος", .width = 6300, .height = 2700,
    .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10}, .backColor = 0xAFE6FA};

const forms::FormDef EditorWindow = {.caption = "Αλλαγή ονόματος", .width = 6300, .height = 2700,
    .borderStyle = forms::BorderStyle::FixedToolWindow, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10}};

#define COMMON_ROWS \
    {.kind = Kind::Frame, .name = "Frame1", .rect = {120, 120, 4560, 1020}, \
     .caption = "Το στοιχείο θα αλλάξει όνομα σε"}, \
    {.kind = Kind::TextBox, .name = "Text1", .container = "Frame1", .rect = {120, 420, 4320, 420}, \
     .maxLength = 40, .toolTip = "Μέχρι 40 χαρακτήρες"}, \
    {.kind = Kind::Label, .name = "Label1", .rect = {120, 1260, 6000, 360}, \
     .caption = "Αφήστε κενό αν δεν θέλετε να αλλάξετε το όνομα"}

const forms::ControlDef TavloraControls[] = {
    COMMON_ROWS,
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .rect = {4920, 300, 1200, 840},
     .picture = QStyle::SP_DialogApplyButton, .pictureSize = 32},
};

const forms::ControlDef EditorControls[] = {
    COMMON_ROWS,
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .rect = {4920, 420, 1200, 480},
     .caption = "Αλλαξε το "},
};
#undef COMMON_ROWS

} // namespace

FR_Metenomasia::FR_Metenomasia(QWidget* parent, Look look) : forms::Form(parent)
{
    if (look == Look::Tavlora)
        Build(TavloraWindow, TavloraControls);
    else
        Build(EditorWindow, EditorControls);
    Bind(Frame1, "Frame1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Bind(Label1, "Label1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text1->KeyPress = [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); };
}

void FR_Metenomasia::Form_Load()
{
    Text1->SetText(QString());
}

void FR_Metenomasia::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void FR_Metenomasia::Text1_KeyPress(int& KeyAscii)
{
    // "!" to "/": punctuation a name of the program's lists does not take.
    if (KeyAscii >= 33 && KeyAscii <= 47)
        KeyAscii = 0;
}

void FR_Metenomasia::Command1_Click(int Index)
{
    if (Index == 1)
        Hide();
}

void FR_Metenomasia::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // An unloaded box loads again empty when the opener reads it.
    Text1->SetText(QString());
}
