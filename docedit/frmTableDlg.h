#pragma once
// The table dialog: inserts a table of the chosen rows and columns at the
// caret.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms { class TextEditor; class ComboBox; }

// A count typed in one of the dialog's lists: its leading number rounded
// half to even, kept to 1..most (the range the list offers).
int TableCount(const QString& text, int most);

class frmTableDlg : public forms::Form {
    Q_OBJECT
public:
    explicit frmTableDlg(QWidget* parent = nullptr);
    forms::TextEditor* TX = nullptr;

    forms::ComboBox *cboRows = nullptr, *cboColumns = nullptr;
    forms::CommandButton *btnOK = nullptr, *btnCancel = nullptr;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape is Cancel

private:
    void btnOK_Click();
};
