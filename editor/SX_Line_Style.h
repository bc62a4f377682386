#pragma once
// "Τύπος γραμμής": the six line styles drawn with characters; a click on
// one answers its number in Tag at once; the button answers the chosen
// one, or nothing while none is chosen.
#include "editor/AttributeDialog.h"
#include "platform/forms/Forms.h"

namespace forms {
class OptionButton;
class CommandButton;
}

namespace ruzadu {

class SX_Line_Style : public AttributeDialog {
public:
    explicit SX_Line_Style(QWidget* parent = nullptr);
    forms::ControlArray<forms::OptionButton> Option1;
    forms::ControlArray<forms::CommandButton> Command2;
    void Option1_Click(int Index);
    void Command2_Click(int Index);

protected:
    void Form_Load() override;
};

} // namespace ruzadu
