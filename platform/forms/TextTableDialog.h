#pragma once
// The text control's table dialog: the width of the caret's column, the
// width of the cell lines and the padding of the cells' text.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms {

class TextEditor;

class TextTableDialog : public Form {
    Q_OBJECT
public:
    explicit TextTableDialog(TextEditor* editor, QWidget* parent = nullptr);
    bool Accepted = false;

    TextBox* txtColumnWidth = nullptr;     // centimetres
    TextBox* txtLineWidth = nullptr;       // points
    TextBox* txtPadding = nullptr;         // centimetres
    CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    TextEditor* editor_;
};

} // namespace forms
