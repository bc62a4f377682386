/*
 * Fills the slots of two shared tables, ClientBookOpeners and JobOpeners, with functions that
 * build and show the program's forms, so a caller can open a form through its table without
 * including that form's header. The openers written out here follow one path: build the form on
 * the stack, hand it what it needs, show it modally, read any result, then unload it before it
 * goes out of scope. A slot has to be filled by Install before it is called.
 */
#include "quotation/Openers.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "quotation/cashbook/fr_Prosopiko.h"
#include "quotation/cashbook/fr_Tameio.h"
#include "quotation/clientbook/ClientBookOpeners.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/documents/AntigrafhErgoy.h"
#include "quotation/documents/Ektypvsh.h"
#include "quotation/documents/EktypvshYlikvn.h"
#include "quotation/documents/Katametrhsh.h"
#include "quotation/documents/Monades.h"
#include "quotation/documents/memoForm.h"
#include "quotation/jobs/Er_ektypvsh.h"
#include "quotation/jobs/JobOpeners.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/jobs/Preferense.h"
#include "quotation/jobs/Tavlora1.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "quotation/officialforms/Ektypvsh_ejoysiodothshs.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/officialforms/PR_Dhlvsh.h"

namespace {

// The official forms of the job sheet all take the sheet they read from.
template <class F>
void ShowOnSheet(NeoErgo* sheet)
{
    // The sheet is only borrowed, so it has to outlive the modal call.
    F form(sheet);
    forms::ShowModal(&form);
    form.Unload();
}

} // namespace

namespace Openers {

void Install()
{
    ClientBookOpeners& book = ClientBookOpeners::Get();
    book.AntigrafhErgoy = [](Pelatologio* owner) {
        AntigrafhErgoy form(owner);
        forms::ShowModal(&form);
        form.Unload();
    };
    book.NeoErgo = [](bool enableMeasurement) {
        NeoErgo sheet;
        try {
            // Loaded by hand before showing, so that an rt::Error from the load ends here as a
            // message and the sheet is not shown. An error raised later, inside ShowModal, is
            // outside this try and goes up to the caller.
            sheet.Load();
        } catch (const rt::Error& e) {
            sheet.Unload();
            ErrorMessage::Show(e);
            return;
        }
        if (enableMeasurement) {
            // Done after Load, so the load cannot undo it; with enableMeasurement false both
            // buttons keep the state the load left.
            sheet.Command1[2]->SetEnabled(true);
            sheet.Command1[3]->SetEnabled(true);
        }
        forms::ShowModal(&sheet);
        sheet.Unload();
    };
    book.Preferense = [] { forms::ShowAndUnload<Preferense>(); };
    book.PR_AithshOTE = [] { forms::ShowAndUnload<PR_AithshOTE>(); };
    book.fr_Prosopiko = [] { forms::ShowAndUnload<fr_Prosopiko>(); };
    book.fr_Tameio = [] { forms::ShowAndUnload<fr_Tameio>(); };

    JobOpeners& jobs = JobOpeners::Get();
    jobs.Ektypvsh = [](Er_ektypvsh* opener) {
        Ektypvsh doc(opener);
        doc.Opener = opener;
        forms::ShowModal(&doc);
        doc.Unload();
    };
    jobs.Monades = [](forms::Form* parent) { forms::ShowAndUnload<Monades>(parent); };
    jobs.EktypvshYlikvn = [](forms::FlexGrid* grid) {
        EktypvshYlikvn preview;
        preview.Grid = grid;
        forms::ShowModal(&preview);
        preview.Unload();
    };
    jobs.memoForm = [](Tavlora1* editor) { forms::ShowAndUnload<memoForm>(editor); };
    jobs.Katametrhsh = [](Tavlora1* editor) {
        Katametrhsh breakdown(editor);
        forms::ShowModal(&breakdown);
        forms::FlexGrid* lines = breakdown.G1[0];
        // With Rows() at 1 or less there is no row 1 to read, so the answer is "0"; with 2 or more
        // it is column 4 of row 1. Taken before Unload, while the grid still belongs to a loaded
        // form.
        const QString quantity = lines->Rows() <= 1 ? QStringLiteral("0") : lines->TextMatrix(1, 4);
        breakdown.Unload();
        return quantity;
    };
    jobs.PR_Dhlvsh = ShowOnSheet<PR_Dhlvsh>;
    jobs.FR_AithshOTE = ShowOnSheet<FR_AithshOTE>;
    jobs.FR_YpeyuhnhDhlvsh = ShowOnSheet<FR_YpeyuhnhDhlvsh>;
    jobs.FR_dhlvshDES = ShowOnSheet<FR_dhlvshDES>;
    jobs.Ektypvsh_ejoysiodothshs = ShowOnSheet<Ektypvsh_ejoysiodothshs>;
    jobs.Ektypvsh_dhlvsh_Katanalvth = ShowOnSheet<Ektypvsh_dhlvsh_Katanalvth>;
    jobs.Aithsh = [](NeoErgo* sheet, bool declared) {
        Aithsh form(sheet);
        form.Load();                   // its load reads ParamText
        // Runs after Load, so the sheet's text replaces whatever the load put in boxes 0 to 2;
        // when declared is true they stay as loaded.
        if (!declared)
            for (int i = 0; i <= 2; ++i) form.Text1[i]->SetText(sheet->Text1[1]->Text());
        forms::ShowModal(&form);
        form.Unload();
    };
}

} // namespace Openers
