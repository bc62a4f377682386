#pragma once
// The text control's table dialog: the width of the caret's column, the
// width of the cell lines, the padding of the cells' text and the
// background colour of the selected cells.
#include "platform/forms/ColourBox.h"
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
    CheckBox* chkShading = nullptr;        // the cells have a background
    ColourBox* clrShading = nullptr;       // its colour
    CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    TextEditor* editor_;
    long colour_ = -1;                     // the background shown at opening
};

} // namespace forms
