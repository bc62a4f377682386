#pragma once
// "Επιλογές αρχείων εισαγωγής": the states of the four imported-picture
// layers (BMP 255, PCX 254, SHP 251, PLT 253), three options a layer:
// shown, hidden, shown and locked. A click stores the state in LayerStatus
// and in the per-job file at once; the opener hands the layers to the
// control once the dialog is closed.
#include "platform/forms/Forms.h"

namespace forms {
class OptionButton;
}

namespace ruzadu {

class sx_Epipeda : public forms::Form {
public:
    explicit sx_Epipeda(QWidget* parent = nullptr);
    // Option 3 x group + state; the groups BMP, PCX, SHP, PLT.
    forms::ControlArray<forms::OptionButton> Option1;
    void Option1_Click(int Index);

protected:
    void Form_Load() override;
};

} // namespace ruzadu
