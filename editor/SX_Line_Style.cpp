/*
 * Shows six line styles as options and answers the chosen index, 0 to 5, as text. There are two
 * ways out: a click on an option answers at once through Option1_Click, and the button answers
 * whichever option is on. The captions, the option indexes and the answered number follow the same
 * order, so the styles array sets the numbering.
 */
#include "editor/SX_Line_Style.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "quotation/clientbook/Procs.h"

namespace ruzadu {

SX_Line_Style::SX_Line_Style(QWidget* parent) : AttributeDialog(parent)
{
    const forms::FormDef def = {.caption = "Τύπος γραμμής", .width = 3900, .height = 3500,
                                .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false,
                                .font = {.name = "Arial", .size = 8.25}};
    static const char* const styles[] = {"_______________",
                                         "_ _ _ _ _ _ _ _ _ _ ",
                                         "- - - - - - - - - - - - - -",
                                         "_ . _ . _ . _ . _ . _ . ",
                                         "_ . . _ . . _ . . _ . . _",
                                         " . . . . . . . . . . . . . . ."};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .rect = {60, 60, 3600, 2500}, .caption = "Είδη γραμμών"}};
    // The bound 6 must match the styles array; the last option, at 300 + 5 * 360 = 2100, ends at
    // 2400 inside the frame's 2500.
    for (int i = 0; i < 6; ++i)
        rows.push_back({.kind = forms::Kind::OptionButton, .name = "Option1", .index = i, .container = "Frame1",
                        .rect = {120, 300 + i * 360, 3300, 300}, .caption = styles[i]});
    rows.push_back({.kind = forms::Kind::CommandButton, .name = "Command2", .index = 0, .rect = {1200, 2640, 1200, 420},
                    .caption = "ΟΚ "});
    Build(def, rows);
    Bind(Option1, "Option1");
    Bind(Command2, "Command2");
    Option1.OnClick([this](int Index) { Option1_Click(Index); });
    Command2.OnClick([this](int Index) { Command2_Click(Index); });
}

void SX_Line_Style::Form_Load() { Procs::CenterForm(this); }

void SX_Line_Style::Option1_Click(int Index) { Answer(QString::number(Index)); }

void SX_Line_Style::Command2_Click(int)
{
    for (auto& [i, option] : Option1)
        if (option->Value()) {
            Answer(QString::number(i));
            return;
        }
    // No style is on, so the window closes without calling Answer.
    Hide();
}

} // namespace ruzadu
