#pragma once
// Wires the openers through which a window opens a form of a later subsystem
// (clientbook/ClientBookOpeners.h, jobs/JobOpeners.h) to the real forms.
// The program runs it at start; tests run it before their first test.

namespace Openers {
void Install();
}
