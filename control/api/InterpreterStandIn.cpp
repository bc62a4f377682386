/*
 * Passes one pending command per KeloAction call from the control instance numbered klIndex_, a
 * step StartKelo runs once, and hands on the scroll flag that the instance's cKeloDim holds.
 */
#include "control/api/InterpreterStandIn.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"

void InterpreterStandIn::KeloAction(int16_t& iActionType)
{
    int16_t taken = 0;
    KeloInstance::Of(klIndex_).Commands().GetActionID(taken);
    if (taken == 0)
        return;
    Taken.push_back(taken);
    constexpr int16_t Exit_c = 35;
    if (taken == Exit_c)
        iActionType = -1;
}

void InterpreterStandIn::StartKelo()
{
    // KeloAction writes its argument only for Exit, so mode must start at something other than -1.
    int16_t mode = 0;
    KeloAction(mode);
    if (mode == -1)
        if (cModLb1* lb1 = KeloInstance::Of(klIndex_).Parts().ModLb1)
            lb1->TelosExe();
}

bool InterpreterStandIn::GetScrollChange()
{
    cKeloDim& dim = KeloInstance::Of(klIndex_).Dim();
    const bool changed = dim.fScrollchange;
    dim.fScrollchange = false;
    return changed;
}
