/*
 * Lets the user choose one of three fonts and answers its number as text. The constructor takes
 * the option rows from AddFontOptionRows, which the dialog for new texts also uses, and selects
 * the first. The button sends FontNumber's result through Answer; unloading selects the first
 * option again, so FontNumber then gives 1.
 */
#include "editor/SX_Epilogh_grammatvn.h"
#include "editor/SX_Grammatoseira.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "quotation/clientbook/Procs.h"

namespace ruzadu {

SX_Epilogh_grammatvn::SX_Epilogh_grammatvn(QWidget* parent) : AttributeDialog(parent)
{
    const forms::FormDef def = {.caption = "Επιλογή γραμματοσειράς", .width = 3200, .height = 2600,
                                .borderStyle = forms::BorderStyle::FixedToolWindow, .showInTaskbar = false,
                                .font = {.name = "Arial", .size = 8.25}};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .rect = {60, 60, 2800, 1500}, .caption = "Γραμματοσειρές"},
        {.kind = forms::Kind::CommandButton, .name = "SSCommand1", .rect = {700, 1680, 1400, 420},
         .caption = "Επιστροφή"},
    };
    AddFontOptionRows(rows, "Frame1");
    Build(def, rows);
    Bind(Option1, "Option1");
    Bind(SSCommand1, "SSCommand1");
    Option1[0]->SetValue(true);
    SSCommand1->Click = [this] { Answer(QString::number(FontNumber())); };
}

void SX_Epilogh_grammatvn::Form_Load() { Procs::CenterForm(this); }

void SX_Epilogh_grammatvn::Form_Unload(int&)
{
    // Closed without its button it answers its first option.
    Option1[0]->SetValue(true);
}

// Takes the first option that is on: "Courier new" at index 2 gives 3.
int16_t SX_Epilogh_grammatvn::FontNumber() const
{
    for (auto& [i, option] : Option1)
        if (option->Value()) return int16_t(i + 1);
    return 0;
}

} // namespace ruzadu
