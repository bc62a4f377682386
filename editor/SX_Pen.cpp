/*
 * Asks for a line width from 1 to 99 and answers it as text. The constructor sets the spin's range
 * and its first value 1, and the button calls Answer with the whole number, or just hides the
 * window when the field is empty. SpinIsEmpty also serves the font dialog, which uses it to keep
 * its old height.
 */
#include "editor/SX_Pen.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SpinEdit.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/SendKey.h"

#include <cmath>

namespace ruzadu {

// Tests the typed text, because the number from Value() cannot say that the field was emptied.
// Spaces alone count as empty.
bool SpinIsEmpty(const forms::SpinEdit* spin) { return spin->cleanText().trimmed().isEmpty(); }

SX_Pen::SX_Pen(QWidget* parent) : AttributeDialog(parent)
{
    const forms::FormDef def = {.caption = "Αλλαγή πάχους", .width = 3300, .height = 2000,
                                .borderStyle = forms::BorderStyle::FixedSingle, .minButton = false, .maxButton = false,
                                .keyPreview = true, .font = {.name = "Arial", .size = 8.25}};
    const forms::ControlDef rows[] = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .rect = {60, 60, 3000, 900}, .caption = "Αλλαγή πάχους"},
        {.kind = forms::Kind::Label, .name = "Label1", .container = "Frame1", .rect = {120, 390, 1500, 300},
         .caption = "Πάχος γραμμής"},
        {.kind = forms::Kind::SpinEdit, .name = "Spin1", .index = 2, .container = "Frame1",
         .rect = {1700, 360, 1000, 330}},
        {.kind = forms::Kind::CommandButton, .name = "SSCommand1", .rect = {900, 1080, 1400, 420},
         .caption = "Επιστροφή"},
    };
    Build(def, rows);
    Bind(Spin1, "Spin1");
    Bind(SSCommand1, "SSCommand1");
    Spin1[2]->setDecimals(0);
    Spin1[2]->SetMin(1);
    Spin1[2]->SetMax(99);
    Spin1[2]->SetValue(1);
    SSCommand1->Click = [this] { SSCommand1_Click(); };
}

void SX_Pen::Form_Load() { Procs::CenterForm(this); }

void SX_Pen::Form_KeyPress(int& KeyAscii)
{
    // Setting KeyAscii to 0 uses up the Enter, so that just the Tab sent next takes effect.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void SX_Pen::SSCommand1_Click()
{
    if (SpinIsEmpty(Spin1[2])) {
        Hide();
        return;
    }
    Answer(QString::number(int(std::nearbyint(Spin1[2]->Value()))));
}

} // namespace ruzadu
