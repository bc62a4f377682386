#pragma once
// "Επιλογή γραμματοσειράς" for new texts: the font (1 Arial, 2 Times New
// Roman, 3 Courier New), the height and the colour. It answers through the
// module globals and always answers: a colour panel sets TextColorIndex at
// once, the button the font and the height (and writes the height into the
// settings file, also unchanged).
#include "editor/AttributeDialog.h"
#include "editor/PanelMarking.h"
#include "platform/forms/Forms.h"

namespace forms {
class OptionButton;
class CommandButton;
class PictureBox;
class SpinEdit;
}

namespace ruzadu {

class SX_Grammatoseira : public AttributeDialog {
public:
    explicit SX_Grammatoseira(QWidget* parent = nullptr);
    forms::ControlArray<forms::OptionButton> Option1;
    forms::ControlArray<forms::SpinEdit> Spin1;
    forms::ControlArray<forms::PictureBox> Panel1;
    forms::CommandButton* SSCommand1 = nullptr;
    PanelMarking Marks;
    void Panel1_Click(int Index);
    void SSCommand1_Click();

protected:
    void Form_Load() override;
};

// The rows of the three font options "Arial", "Time new Roman", "Courier
// new" (each drawn in its face) inside the frame.
void AddFontOptionRows(std::vector<forms::ControlDef>& rows, const char* frame);

} // namespace ruzadu
