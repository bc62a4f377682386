#pragma once
// Opening one of lexor's dialogs on the active text control: the dialog is
// shown modally with the control in its member TX, then unloaded.
#include "platform/forms/Forms.h"

namespace forms { class TextEditor; }

template <class D>
void ShowWithText(forms::TextEditor* tx)
{
    D dlg;
    dlg.TX = tx;
    forms::ShowModal(&dlg);
    dlg.Unload();
}
