#pragma once
// "Σύνδεση συμβόλου σε πλήκτρο": binds side key ParamValue of the main
// window to a user symbol with the text shown on the key, or clears the
// binding when that text is left blank. The binding is stored in ruzadu.ini
// and on the key before the dialog hides; the opener reads nothing.
#include "platform/forms/Forms.h"

namespace forms {
class CommandButton;
class ListBox;
class TextBox;
}

namespace ruzadu {

class SX_kentrikh;

class Sx_DiasyndeshPlhktroy : public forms::Form {
public:
    explicit Sx_DiasyndeshPlhktroy(SX_kentrikh& main, QWidget* parent = nullptr);
    forms::ControlArray<forms::ListBox> List1;              // 0: the user symbols
    forms::ControlArray<forms::TextBox> Text1;              // 0 the symbol (disabled), 1 the key's text
    forms::ControlArray<forms::CommandButton> Command1;     // 0 return, 1 store
    forms::ControlArray<forms::Balloon> Bal1;
    QString Text1Tag;                      // the file name chosen in the list
    int SideKeyIndex = 0;
    void List1_Click();
    void Command1_Click(int Index);

protected:
    void Form_Load() override;

private:
    SX_kentrikh& main_;
};

} // namespace ruzadu
