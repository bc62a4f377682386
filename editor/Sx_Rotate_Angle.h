#pragma once
// "Περιστροφή με μοίρες": an angle in degrees, to the left or to the right,
// and the pivot: a corner or the centre of the selection's bounds. The
// button answers the angle in Tag, with a minus for a right turn.
#include "editor/AttributeDialog.h"
#include "platform/forms/Forms.h"

namespace forms {
class OptionButton;
class CommandButton;
class TextBox;
}

namespace ruzadu {

class Sx_Rotate_Angle : public AttributeDialog {
public:
    explicit Sx_Rotate_Angle(QWidget* parent = nullptr);
    forms::TextBox* Text1 = nullptr;
    forms::ControlArray<forms::OptionButton> Option1;   // 0 left, 1 right
    forms::ControlArray<forms::OptionButton> Option2;   // the pivot: 0..3 corners, 4 centre
    forms::CommandButton* Command1 = nullptr;
    void Command1_Click();
    void Text1_KeyPress(int& KeyAscii);
    void Text1_LostFocus();
    // The index of the chosen pivot.
    int Pivot() const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
};

} // namespace ruzadu
