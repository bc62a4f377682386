// The command-support members that reach the drawing API layer.
#include "control/api/cKeloNav.h"
#include "control/commands/cModKelo.h"
#include "control/common/prgGlobals.h"

void cModKelo::GetActionID(int16_t& energty)
{
    cKeloNav& nav = prgGlobals::Need(prgGlobals::oKeloNav, klIndex());
    if (nav.Command() == 0)
        return;
    energty = static_cast<int16_t>(nav.Command());
    nav.Command(0);
}
