// The interpreter's named stand-ins: the command handlers, the branches of
// the point step and the previews of walls and vertices that the commands
// build.
// Each records its call and ends the step normally; the redraw also takes
// the redraw request, as the real one does, so that a request is answered
// once.
#include "control/interp/KeloActionInterpreter.h"

#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/commands/cModKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"

namespace {

// The record keeps the latest calls only: a control that runs for long
// must not grow it without end.
constexpr size_t kStandInCallsKept = 1000;

} // namespace

KeloActionSteps::StepEnd KeloActionInterpreter::Record(const char* member)
{
    if (StandInCalls.size() >= kStandInCallsKept)
        StandInCalls.erase(StandInCalls.begin());
    StandInCalls.push_back({member, NeedPart(parts_.ModSxd).ActionState.energty});
    return StepEnd::End;
}

using StepEnd = KeloActionSteps::StepEnd;



void KeloActionInterpreter::RecordPoint(const char* member, float x, float y)
{
    if (PointCalls.size() >= kStandInCallsKept)
        PointCalls.erase(PointCalls.begin());
    PointCalls.push_back({member, x, y});
}

// The branches of the point step that the commands fill.
using PointEnd = KeloActionInterpreter::PointEnd;
