#pragma once
// The text control's paragraph dialog: alignment, the three indents,
// spacing before and after, and line spacing of the selected paragraphs.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms {

class ComboBox;
class TextEditor;

class TextParagraphDialog : public Form {
    Q_OBJECT
public:
    explicit TextParagraphDialog(TextEditor* editor, QWidget* parent = nullptr);
    bool Accepted = false;                 // OK pressed

    ComboBox* cboAlignment = nullptr;      // left, centre, right, justified
    TextBox *txtLeftIndent = nullptr, *txtRightIndent = nullptr, *txtFirstIndent = nullptr;
    TextBox *txtSpaceBefore = nullptr, *txtSpaceAfter = nullptr;
    // Single, 1,5 lines, double, at least, exactly (the last two: txtLineSpacing).
    ComboBox* cboLineSpacing = nullptr;
    TextBox* txtLineSpacing = nullptr;
    CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    TextEditor* editor_;
};

} // namespace forms
