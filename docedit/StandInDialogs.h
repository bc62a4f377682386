#pragma once
// The dialogs of lexor that come later (page set-up, tables, frames,
// pictures, header and footer, About, print preview, HTML and PDF options),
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

LEXOR_STAND_IN(frmPageDlg, "Ορισμός σελίδας")
LEXOR_STAND_IN(frmTableDlg, "Ιδιότητες πίνακα")
LEXOR_STAND_IN(frmFramesDlg, "Πλαίσια παραγράφου")
LEXOR_STAND_IN(frmImageDlg, "Ιδιότητες φωτο")
LEXOR_STAND_IN(frmHeaderProperties, "Ιδιότητες κεφαλίδας και υποσέλιδου")
LEXOR_STAND_IN(frmAboutDlg, "Κειμενογράφος")

#undef LEXOR_STAND_IN

// Shows a dialog of that kind modally with the text control in TX.
template <class D>
void ShowWithText(forms::TextEditor* tx)
{
    D dlg;
    dlg.TX = tx;
    forms::ShowModal(&dlg);
    dlg.Unload();
}
