#pragma once
// The text control's bullets and numbering dialog: the list type, the
// number form, the bullet character, the level, the indent, the text
// position and the first number of the selected paragraphs.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms {

class ComboBox;
class OptionButton;
class TextEditor;

class TextListDialog : public Form {
    Q_OBJECT
public:
    explicit TextListDialog(TextEditor* editor, QWidget* parent = nullptr);
    bool Accepted = false;

    OptionButton *optNone = nullptr, *optBullets = nullptr, *optNumbers = nullptr;
    ComboBox* cboNumberForm = nullptr;     // "1, 2, 3" .. "i, ii, iii": forms 3..7
    TextBox* txtBullet = nullptr;          // one character
    ComboBox* cboLevel = nullptr;          // 1..9
    TextBox *txtIndent = nullptr, *txtTextPosition = nullptr;   // centimetres
    TextBox* txtStart = nullptr;
    CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    TextEditor* editor_;
};

} // namespace forms
