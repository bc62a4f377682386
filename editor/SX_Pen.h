#pragma once
// "Αλλαγή πάχους": a pen width 1 to 99; the button answers it in Tag, or
// nothing when the spin is empty. Enter moves on as Tab.
#include "editor/AttributeDialog.h"
#include "platform/forms/Forms.h"

namespace forms {
class SpinEdit;
class CommandButton;
}

namespace ruzadu {

class SX_Pen : public AttributeDialog {
public:
    explicit SX_Pen(QWidget* parent = nullptr);
    forms::ControlArray<forms::SpinEdit> Spin1;
    forms::CommandButton* SSCommand1 = nullptr;
    void SSCommand1_Click();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
};

// True when the spin edit holds no number (its text emptied).
bool SpinIsEmpty(const forms::SpinEdit* spin);

} // namespace ruzadu
