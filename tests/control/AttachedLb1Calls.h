#pragma once
// Outside tools of a started control that a test records: attached to the
// control's cModLb1 in place of its own for the object's life, the real
// importer and tools underneath.
#include "control/cad/cModLb1.h"
#include "control/common/KeloParts.h"
#include "control/interp/InterpLb1Calls.h"

struct AttachedLb1Calls : InterpLb1Calls {
    cModLb1& lb1;
    cModLb1Calls* previous;
    const KeloParts& parts;
    explicit AttachedLb1Calls(const KeloParts& p) : InterpLb1Calls(p), lb1(NeedPart(p.ModLb1)), parts(p)
    {
        previous = lb1.Calls();
        lb1.Calls(this);
    }
    ~AttachedLb1Calls() override { lb1.Calls(previous); }
    AttachedLb1Calls(const AttachedLb1Calls&) = delete;
    AttachedLb1Calls& operator=(const AttachedLb1Calls&) = delete;
};
