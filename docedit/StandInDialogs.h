#pragma once
// The dialogs of lexor that come later (print preview, HTML and PDF options),
// here as small stand-ins with the real caption and the member TX the
// callers fill: each says it is not there yet and closes with OK.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms { class TextEditor; }

class StandInDialog : public forms::Form {
    Q_OBJECT
public:
    StandInDialog(const char* caption, QWidget* parent);
    forms::TextEditor* TX = nullptr;
    forms::CommandButton* cmdOK = nullptr;
};

#define LEXOR_STAND_IN(Name, Caption)                                                   \
    class Name : public StandInDialog {                                           \
    public:                                                                            \
        explicit Name(QWidget* parent = nullptr) : StandInDialog(Caption, parent) {} \
    };

LEXOR_STAND_IN(frmHTMLOptions, "HTML Options")
LEXOR_STAND_IN(frmPDFOptions, "Εξαγωγή σε PDF και ορισμός κωδικών")

#undef LEXOR_STAND_IN

class frmPrintPreview : public StandInDialog {
public:
    explicit frmPrintPreview(QWidget* parent = nullptr) : StandInDialog("Προεπισκόπιση σελίδας", parent) {}
    // Keeps the text control and shows the window modally.
    void ShowPreview(forms::TextEditor& tx);
};

// Shows a dialog of that kind modally with the text control in TX.
template <class D>
void ShowWithText(forms::TextEditor* tx)
{
    D dlg;
    dlg.TX = tx;
    forms::ShowModal(&dlg);
    dlg.Unload();
}
