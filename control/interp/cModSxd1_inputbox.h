// The input box of the engine's parameter dialogs on the dialog form
// frmDialog: laid out at run time from the prompt items, shown modally
// (forms::ShowModal, which tests script), the engine marked busy
// (cKeloNav::fFormOn) while it is open.
#pragma once

#include "control/store/SxdInputBox.h"

struct KeloParts;

class FormInputBox : public SxdInputBox {
public:
    explicit FormInputBox(const KeloParts& parts) : parts_(parts) {}
    void InputSxdBox(rt::OneBased<std::string>& bded, int16_t& ans, int16_t viewcl, int32_t& lTextWidth) override;

private:
    const KeloParts& parts_;
};

// Attaches a FormInputBox to the instance of these parts; the interpreter
// does so when it is made.
void AttachFormInputBox(const KeloParts& parts);
