#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <memory>

KeloActionInterpreter::KeloActionInterpreter(const KeloParts& parts)
    : InterpreterStandIn(parts.klIndex), parts_(parts)
{
}

void KeloActionInterpreter::KeloAction(int16_t& iActionType)
{
    NeedPart(parts_.ModSxd).KeloAction(iActionType, *this);
}

void KeloActionInterpreter::StartKelo() { NeedPart(parts_.Instance).Commands().StartKelo(); }

KeloActionSteps::KeyNext KeloActionInterpreter::KeyInput()
{
    if (NeedPart(parts_.KeloNav).MouseInRgn() != -1)
        return KeyNext::MousePhase; // the grip takes the mouse
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    if (sxd.sxdkleidi(sxd.ActionState.cs) == 0)
        return KeyNext::Exit;
    return sxd.KeyOfStep();
}

void KeloActionInterpreter::TypedText() { NeedPart(parts_.ModSxd).TypedTextOfStep(*this); }

void KeloActionInterpreter::ClearCommandLine() { NeedPart(parts_.ModSxd).CommandLineClear(); }

void KeloActionInterpreter::GetStartSxd()
{
    NeedPart(parts_.Instance).Commands().GetStartSxd();
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->mouseput();
}

void KeloActionInterpreter::LoadCommandTable() { NeedPart(parts_.ModSxd).ReadCommandTable(); }

void KeloActionInterpreter::Mouseins()
{
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->Mouseins();
}

bool KeloActionInterpreter::SeeForCancel()
{
    int16_t CancOn = 0;
    NeedPart(parts_.ModSxd1).SeeForCancel(CancOn);
    return CancOn == 1;
}

void KeloActionInterpreter::EraseArrays()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    sxd.EraseClipHandlesArr();
    sxd.TransArr = LibMath::Matrix();
}

KeloActionSteps::StepEnd KeloActionInterpreter::QueueAction(int16_t action)
{
    KeloActionState& a = NeedPart(parts_.ModSxd).ActionState;
    a.energty = action;
    a.energbuf += LibMath::IntToBin2(action);
    return StepEnd::End;
}

void KeloActionInterpreter::SetMouseType(float mouseType) { PrgRest::SetMouseType(mouseType, parts_.klIndex); }

void InstallInterpreterLibrary()
{
    KeloInterpreter::Make() = [](const KeloParts& parts) -> std::unique_ptr<KeloInterpreter> {
        return std::make_unique<KeloActionInterpreter>(parts);
    };
}
