#pragma once
// The forms of later subsystems that the client book's main window opens.
// The subsystems are built in the order clientbook, jobs, documents,
// officialforms, cashbook, and no folder includes a later one; a window here
// therefore opens such a form through one of these, which the program
// installs at start (`Openers::Install`, quotation/Openers.h) and the tests
// install the same way. Each shows its form modally and unloads it.
#include <functional>

class Pelatologio;

struct ClientBookOpeners {
    // The new-job dialog, which makes the job and leaves its file in CurrentFile.
    std::function<void(Pelatologio* owner)> AntigrafhErgoy;
    // The job sheet of CurrentFile, its measurement buttons enabled when asked;
    // a sheet that cannot load is told and not shown.
    std::function<void(bool enableMeasurement)> NeoErgo;
    std::function<void()> Preferense;
    // The print of ReportSelector.
    std::function<void()> PR_AithshOTE;
    std::function<void()> fr_Prosopiko;
    std::function<void()> fr_Tameio;

    static ClientBookOpeners& Get();
};
