// The interpreter's named stand-ins: the command handlers, the point step,
// the pick processing, the cancels, the previews of walls and vertices that
// the commands build, and the typed coordinates (which answer no point
// unless a test sets LineNewXYZAnswer).
// Each records its call and ends the step normally; the redraw also takes
// the redraw request, as the real one does, so that a request is answered
// once. The engine's end (35) already answers -1, so that a control can be
// ended.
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

constexpr int16_t StandInExit_c = 35;

} // namespace

KeloActionSteps::StepEnd KeloActionInterpreter::Record(const char* member)
{
    if (StandInCalls.size() >= kStandInCallsKept)
        StandInCalls.erase(StandInCalls.begin());
    StandInCalls.push_back({member, NeedPart(parts_.ModSxd).ActionState.energty});
    return StepEnd::End;
}

using StepEnd = KeloActionSteps::StepEnd;

StepEnd KeloActionInterpreter::ViewCommands(int16_t&) { return Record("ViewCommands"); }
StepEnd KeloActionInterpreter::SelectionCommands(int16_t&) { return Record("SelectionCommands"); }
StepEnd KeloActionInterpreter::EraseUndoRedo(int16_t&) { return Record("EraseUndoRedo"); }
StepEnd KeloActionInterpreter::LineSnapCommands(int16_t&) { return Record("LineSnapCommands"); }
StepEnd KeloActionInterpreter::TransformCommands(int16_t&) { return Record("TransformCommands"); }
StepEnd KeloActionInterpreter::TrimEditCommands(int16_t&) { return Record("TrimEditCommands"); }
StepEnd KeloActionInterpreter::FileBlockCommands(int16_t& mode)
{
    if (NeedPart(parts_.ModSxd).ActionState.energty == StandInExit_c)
        mode = -1;
    return Record("FileBlockCommands");
}
StepEnd KeloActionInterpreter::ShapeTextCommands(int16_t&) { return Record("ShapeTextCommands"); }
StepEnd KeloActionInterpreter::DimensionCommands(int16_t&) { return Record("DimensionCommands"); }
StepEnd KeloActionInterpreter::VertexCommands(int16_t&) { return Record("VertexCommands"); }
StepEnd KeloActionInterpreter::SelectionArming(int16_t&) { return Record("SelectionArming"); }
StepEnd KeloActionInterpreter::InterchangeCommands(int16_t&) { return Record("InterchangeCommands"); }
StepEnd KeloActionInterpreter::OutputCommands(int16_t&) { return Record("OutputCommands"); }
StepEnd KeloActionInterpreter::ProgramCommands(int16_t&) { return Record("ProgramCommands"); }
StepEnd KeloActionInterpreter::TextCommands(int16_t&) { return Record("TextCommands"); }
StepEnd KeloActionInterpreter::DrawingAids(int16_t&) { return Record("DrawingAids"); }
StepEnd KeloActionInterpreter::HelpListCommands(int16_t&) { return Record("HelpListCommands"); }
StepEnd KeloActionInterpreter::LabelLayerCommands(int16_t&) { return Record("LabelLayerCommands"); }

void KeloActionInterpreter::PointStep() { Record("PointStep"); }
void KeloActionInterpreter::PickProcessing() { Record("PickProcessing"); }
// Its first part is built; the rest comes with the commands.
void KeloActionInterpreter::RunningCommandCancel()
{
    NeedPart(parts_.ModSxd).RunningCommandCancelStart();
    Record("RunningCommandCancel");
}
// The selection is dropped here, with the redraw that takes its marks
// away; the vertex selection's part of the string cancel and the vertex
// cancel come with the commands.
void KeloActionInterpreter::StringCancel()
{
    Record("StringCancel");
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    if (!sxd.SelectStr.empty()) {
        sxd.EraseSelStr();
        sxd.drawchange = 3;
        sxd.flcnt = 0;
        sxd.refreshz = 0;
        NeedPart(parts_.KeloDim).LastSelectHandle = 0;
    }
    sxd.ActionState.SelRecs = 0;
}
void KeloActionInterpreter::VertexCancel() { Record("VertexCancel"); }

void KeloActionInterpreter::ShowVertices(int16_t) { Record("ShowVertices"); }
void KeloActionInterpreter::UndoLastVertexSel() { Record("UndoLastVertexSel"); }
void KeloActionInterpreter::TransformPreviewCancel() { Record("TransformPreviewCancel"); }
void KeloActionInterpreter::ScrollStepRefresh() { Record("ScrollStepRefresh"); }

void KeloActionInterpreter::RecordPoint(const char* member, float x, float y)
{
    if (PointCalls.size() >= kStandInCallsKept)
        PointCalls.erase(PointCalls.begin());
    PointCalls.push_back({member, x, y});
}

void cModKelo::GetLineNewXYZ(std::string& entermsg, int16_t& /*firstsec*/, float& /*FirstX*/, float& /*FirstY*/,
                             float& /*FirstZ*/, float& /*Secndx*/, float& /*Secndy*/, float& /*Secndz*/, float& NewX,
                             float& NewY, float& newz, int16_t& /*rotateon*/, int16_t& oknew)
{
    if (LineNewXYZCalls.size() >= kStandInCallsKept)
        LineNewXYZCalls.erase(LineNewXYZCalls.begin());
    LineNewXYZCalls.push_back(entermsg);
    oknew = LineNewXYZAnswer.oknew;
    if (oknew == 0)
        return;
    NewX = LineNewXYZAnswer.x;
    NewY = LineNewXYZAnswer.y;
    newz = LineNewXYZAnswer.z;
}

void cModKelo::ShowWall(int16_t /*enk*/, float WallW, float /*FirstX*/, float /*FirstY*/, float /*Secndx*/,
                        float /*Secndy*/, float newxe, float newye, int16_t /*atr*/,
                        const std::vector<std::string>& /*sProperties*/)
{
    if (PreviewCalls.size() >= kStandInCallsKept)
        PreviewCalls.erase(PreviewCalls.begin());
    PreviewCalls.push_back({"ShowWall", newxe, newye, WallW, {}});
}

void cModKelo::ShowVertices(const std::string& VertexSel, int16_t /*VertRec*/, int16_t /*atr*/)
{
    if (PreviewCalls.size() >= kStandInCallsKept)
        PreviewCalls.erase(PreviewCalls.begin());
    PreviewCalls.push_back({"ShowVertices", 0, 0, 0, VertexSel});
}

void cModKelo::ShowPathVerices(const std::string& VertexSel, int16_t /*VertRec*/, float wx, float wy, int16_t /*atr*/,
                               int16_t /*OrthoOn*/)
{
    if (PreviewCalls.size() >= kStandInCallsKept)
        PreviewCalls.erase(PreviewCalls.begin());
    PreviewCalls.push_back({"ShowPathVerices", wx, wy, 0, VertexSel});
}
