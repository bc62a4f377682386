#pragma once
// The HTML options of a document: whether and how a stylesheet goes with
// the HTML and its file name (load-save attributes 9 and 8).
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"

namespace forms { class TextEditor; }

class frmHTMLOptions : public forms::Form {
    Q_OBJECT
public:
    explicit frmHTMLOptions(QWidget* parent = nullptr);
    forms::TextEditor* TX = nullptr;

    forms::OptionButton* optNoStylesheet = nullptr;
    forms::OptionButton* optInlineStylesheet = nullptr;
    forms::OptionButton* optSaveButDoNotOverwriteExistingFile = nullptr;
    forms::OptionButton* optSaveStylesheetInSeperateFile = nullptr;
    forms::Label* lblStylesheetFile = nullptr;
    forms::TextBox* txtStylesheetFile = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape is Cancel

private:
    void EnableStylesheetFile();
    forms::OptionButton* Option(int mode) const;
};
