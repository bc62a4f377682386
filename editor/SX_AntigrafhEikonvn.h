#pragma once
// "Αντιγραφή εικόνων σε διαμέρισμα": the layer (ground floor 0 or an
// apartment 200 to 206) the selected picture moves to. The answer in
// ParamText: the layer as text, or "-1" for no move.
#include "platform/forms/Forms.h"

namespace forms {
class CommandButton;
class OptionButton;
}

namespace ruzadu {

class SX_AntigrafhEikonvn : public forms::Form {
public:
    explicit SX_AntigrafhEikonvn(QWidget* parent = nullptr);
    forms::ControlArray<forms::OptionButton> Option2;       // 0 and 200 to 206
    forms::ControlArray<forms::CommandButton> SSCommand1;   // 0 move, 1 return
    forms::ControlArray<forms::Balloon> bal1;
    void SSCommand1_Click(int Index);

protected:
    void Form_Load() override;
};

} // namespace ruzadu
