// The mouse as the record store's routines ask for it, answered by the
// drawing API layer.
#include "control/api/KeloLinks.h"

#include "control/api/cKeloNav.h"

void KeloLinks::MousePosition(int32_t& x, int32_t& y) { nav_.GetMouseXY(x, y); }

int16_t KeloLinks::fMouseIsOver(int32_t x, int32_t y) { return nav_.fMouseIsOver(x, y) ? -1 : 0; }

void KeloLinks::Mouseins() { nav_.Interpreter().Mouseins(); }

bool KeloLinks::SeeForCancel() { return nav_.Interpreter().SeeForCancel(); }
