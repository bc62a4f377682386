#pragma once
// "Αλλαγή του κειμένου": the new wording, angle, height and colour of a
// selected text. "Γράψε το " answers the text in Tag, "Άκυρο  " an empty
// Tag; the opener reads the controls.
#include "editor/AttributeDialog.h"
#include "editor/PanelMarking.h"
#include "platform/forms/Forms.h"

namespace forms {
class CommandButton;
class MultiLineTextBox;
class PictureBox;
class SpinEdit;
}

namespace ruzadu {

class SX_AllaghKeimenoy : public AttributeDialog {
public:
    explicit SX_AllaghKeimenoy(QWidget* parent = nullptr);
    forms::MultiLineTextBox* Text1 = nullptr;
    forms::ControlArray<forms::PictureBox> Panel2;
    forms::ControlArray<forms::SpinEdit> Spin2;     // 0 the angle, 1 the height
    forms::ControlArray<forms::CommandButton> Command1;
    PanelMarking Marks;
    void Command1_Click(int Index);

protected:
    void Form_Load() override;
};

} // namespace ruzadu
