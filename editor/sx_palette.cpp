/*
 * Builds the colour palette dialog in its constructor: a frame and its panels are described as
 * rows, built, then bound to Panel1, whose click handler passes the clicked index on to Answer.
 */
#include "editor/sx_palette.h"
#include "platform/forms/PictureBox.h"
#include "quotation/clientbook/Procs.h"

namespace ruzadu {

sx_palette::sx_palette(QWidget* parent) : AttributeDialog(parent)
{
    const forms::FormDef def = {.caption = "Παλέτα χρωμάτων", .width = 2900, .height = 2300,
                                .borderStyle = forms::BorderStyle::FixedSingle, .minButton = false, .maxButton = false,
                                .font = {.name = "Arial", .size = 8.25}};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .rect = {60, 60, 2600, 1700}, .caption = "Επιλογή χρώματος"}};
    AddPanelRows(rows, "Panel1", "Frame1", 120, 300);
    Build(def, rows);
    Bind(Panel1, "Panel1");
    Panel1.OnClick([this](int Index) { Panel1_Click(Index); });
}

void sx_palette::Form_Load() { Procs::CenterForm(this); }

// The index goes out as decimal text, so panel 3 answers "3".
void sx_palette::Panel1_Click(int Index) { Answer(QString::number(Index)); }

} // namespace ruzadu
