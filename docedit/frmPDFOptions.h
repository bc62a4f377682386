#pragma once
// The PDF options of a document: the password that opens it, the one that
// guards its permissions, and the permissions (load-save attributes 12, 11
// and 10 of the text control).
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms { class TextEditor; }

namespace lexor {

// The entries of the two lists, in their order.
enum PrintingEntry { PrintNone = 0, PrintLow = 1, PrintHigh = 2 };
enum ChangesEntry { ChangesNone = 0, ChangesPages = 1, ChangesFilling = 2, ChangesCommenting = 3, ChangesAny = 4 };

// The permission value of the lists and the two boxes.
int PdfPermissions(int printing, int changes, bool accessibility, bool extract);
// The list entries a stored permission value shows.
int PrintingEntryOf(int bits);
int ChangesEntryOf(int bits);

} // namespace lexor

class frmPDFOptions : public forms::Form {
    Q_OBJECT
public:
    explicit frmPDFOptions(QWidget* parent = nullptr);
    forms::TextEditor* TX = nullptr;

    forms::CheckBox* chkUserPassword = nullptr;
    forms::TextBox* txtUserPassword = nullptr;
    forms::CheckBox* chkMasterPassword = nullptr;
    forms::TextBox* txtMasterPassword = nullptr;
    forms::ComboBox* cboPrinting = nullptr;
    forms::ComboBox* cboChangesAllowed = nullptr;
    forms::CheckBox* chkAllowExtractContents = nullptr;
    forms::CheckBox* chkAllowContentAccessibility = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape is Cancel

private:
    void EnablePermissions(bool on);
    void cmdOK_Click();
};
