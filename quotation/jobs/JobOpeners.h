#pragma once
// The forms of later subsystems (documents, official forms) that the job
// sheet, the quotation editor and the price lists open; see
// clientbook/ClientBookOpeners.h for why they go through these. Installed
// at start by `Openers::Install`. Each shows its form modally and unloads it.
#include <QString>
#include <functional>

class Er_ektypvsh;
class NeoErgo;
class Tavlora1;
namespace forms {
class FlexGrid;
class Form;
}

struct JobOpeners {
    // The documents' window, which reads the print options it is opened from.
    std::function<void(Er_ektypvsh* opener)> Ektypvsh;
    std::function<void(forms::Form* parent)> Monades;
    // The print of the materials grid given.
    std::function<void(forms::FlexGrid* grid)> EktypvshYlikvn;
    std::function<void(Tavlora1* editor)> memoForm;
    // The measurement breakdown of the editor's current work; answers the
    // quantity the editor takes from it ("0" when it has no lines).
    std::function<QString(Tavlora1* editor)> Katametrhsh;

    // The official forms of the open job sheet.
    std::function<void(NeoErgo* sheet)> PR_Dhlvsh;
    std::function<void(NeoErgo* sheet)> FR_AithshOTE;
    std::function<void(NeoErgo* sheet)> FR_YpeyuhnhDhlvsh;
    std::function<void(NeoErgo* sheet)> FR_dhlvshDES;
    std::function<void(NeoErgo* sheet)> Ektypvsh_ejoysiodothshs;
    std::function<void(NeoErgo* sheet)> Ektypvsh_dhlvsh_Katanalvth;
    // The connection application of ParamText; without the installer's
    // declaration its first boxes take the sheet's client name.
    std::function<void(NeoErgo* sheet, bool declared)> Aithsh;

    static JobOpeners& Get();
};
