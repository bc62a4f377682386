/*
 * Builds and runs the small dialog that edits one text: wording, turning angle, letter height and
 * colour. The constructor gathers the control rows, builds them, binds the members and hooks the
 * clicks; Form_Load then centres the window and zeroes the angle. A colour click just moves the
 * mark in Marks, while a button click ends in Answer, with the wording or an empty string.
 */
#include "editor/SX_AllaghKeimenoy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SpinEdit.h"
#include "quotation/clientbook/Procs.h"

namespace ruzadu {

SX_AllaghKeimenoy::SX_AllaghKeimenoy(QWidget* parent) : AttributeDialog(parent)
{
    const forms::FormDef def = {.caption = "Αλλαγή του κειμένου", .width = 6000, .height = 4300,
                                .borderStyle = forms::BorderStyle::FixedToolWindow, .showInTaskbar = false,
                                .font = {.name = "Arial", .size = 8.25}};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::MultiLineTextBox, .name = "Text1", .rect = {60, 60, 5700, 1000}},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 0, .rect = {60, 1150, 2700, 1700},
         .caption = "Αλλαγή χρώματος"},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .rect = {2850, 1150, 2900, 1700},
         .caption = "Αλλαγή "},
        {.kind = forms::Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(1)", .rect = {120, 390, 1400, 300},
         .caption = "Γωνία"},
        {.kind = forms::Kind::SpinEdit, .name = "Spin2", .index = 0, .container = "Frame1(1)",
         .rect = {1600, 360, 1000, 330}, .toolTip = "Γωνία περιστροφής"},
        {.kind = forms::Kind::Label, .name = "Label1", .index = 1, .container = "Frame1(1)", .rect = {120, 900, 1400, 300},
         .caption = "Υψος γραμ/ρα"},
        {.kind = forms::Kind::SpinEdit, .name = "Spin2", .index = 1, .container = "Frame1(1)",
         .rect = {1600, 870, 1000, 330}, .toolTip = "Υψος γραμμάτων"},
        {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 1, .rect = {1400, 3000, 1500, 420},
         .caption = "Γράψε το "},
        {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 0, .rect = {3100, 3000, 1500, 420},
         .caption = "Άκυρο  "},
    };
    // The colour panels join the list before Build, because Bind and ShowMarks below need them to
    // exist.
    AddPanelRows(rows, "Panel2", "Frame1(0)", 120, 300);
    Build(def, rows);
    Bind(Text1, "Text1");
    Bind(Panel2, "Panel2");
    ShowMarks(Marks, Panel2);
    Bind(Spin2, "Spin2");
    Bind(Command1, "Command1");
    // Whole degrees and a whole height.
    Spin2[0]->setDecimals(0);
    Spin2[1]->setDecimals(0);
    // The angle runs from 0 to 360 in steps of 2, so the arrows go from 0 to 2 to 4.
    Spin2[0]->SetMin(0);
    Spin2[0]->SetMax(360);
    Spin2[0]->SetIncrement(2);
    Spin2[1]->SetMin(3);
    Spin2[1]->SetMax(99);
    Panel2.OnClick([this](int Index) { Marks.Mark(Index); });
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    // Puts the cursor after the last character on entry, so that typing adds to the wording; with
    // an empty text the position is 0.
    Text1->GotFocus = [this] { Text1->SetSelStart(int(Text1->Text().size())); };
}

void SX_AllaghKeimenoy::Form_Load()
{
    Procs::CenterForm(this);
    Spin2[0]->SetValue(0);
}

// Index 1 writes and index 0 cancels, so the opener has to take an empty answer as no new wording.
void SX_AllaghKeimenoy::Command1_Click(int Index) { Answer(Index == 1 ? Text1->Text() : QString()); }

} // namespace ruzadu
