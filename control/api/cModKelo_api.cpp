// The command-support members that reach the drawing API layer.
#include "control/api/cKeloNav.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"

void cModKelo::GetActionID(int16_t& energty)
{
    cKeloNav& nav = NeedPart(parts_.KeloNav);
    if (nav.Command() == 0)
        return;
    energty = static_cast<int16_t>(nav.Command());
    nav.Command(0);
}
