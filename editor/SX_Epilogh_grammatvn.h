#pragma once
// "Επιλογή γραμματοσειράς" of a selected text: one of the control's three
// text fonts. It has no cancel: closed by its close box it answers its
// first option, "Arial".
#include "editor/AttributeDialog.h"
#include "platform/forms/Forms.h"

namespace forms {
class CommandButton;
class OptionButton;
}

namespace ruzadu {

class SX_Epilogh_grammatvn : public AttributeDialog {
public:
    explicit SX_Epilogh_grammatvn(QWidget* parent = nullptr);
    forms::ControlArray<forms::OptionButton> Option1;
    forms::CommandButton* SSCommand1 = nullptr;
    // The font number chosen: the option's index + 1, 0 when none is chosen.
    int16_t FontNumber() const;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

} // namespace ruzadu
