// The interpreter's named stand-ins: the command handlers, the branches of
// the point step and the previews of walls and vertices that the commands
// build.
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
StepEnd KeloActionInterpreter::ProgramCommands(int16_t&) { return Record("ProgramCommands"); }
StepEnd KeloActionInterpreter::TextCommands(int16_t&) { return Record("TextCommands"); }
StepEnd KeloActionInterpreter::DrawingAids(int16_t&) { return Record("DrawingAids"); }
StepEnd KeloActionInterpreter::LabelLayerCommands(int16_t&) { return Record("LabelLayerCommands"); }


void KeloActionInterpreter::ShowVertices(int16_t) { Record("ShowVertices"); }
void KeloActionInterpreter::UndoLastVertexSel() { Record("UndoLastVertexSel"); }

void KeloActionInterpreter::RecordPoint(const char* member, float x, float y)
{
    if (PointCalls.size() >= kStandInCallsKept)
        PointCalls.erase(PointCalls.begin());
    PointCalls.push_back({member, x, y});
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

// The branches of the point step that the commands fill.
using PointEnd = KeloActionInterpreter::PointEnd;
PointEnd KeloActionInterpreter::BlockInsertPoint(KeloActionState&)
{ Record("BlockInsertPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::DimensionLinePoint(KeloActionState&)
{ Record("DimensionLinePoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::OffsetCopyPoint(KeloActionState&) { Record("OffsetCopyPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::TextPoint(KeloActionState&) { Record("TextPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::VertexPickPoint(KeloActionState&) { Record("VertexPickPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::PointElement(KeloActionState&) { Record("PointElement"); return PointEnd::Normal; }

void KeloActionInterpreter::MakeVertexSelection() { Record("MakeVertexSelection"); }
// The number dialogs of Array and Offset: not accepted until they come.
bool KeloActionInterpreter::ArrayDialog(float&, float&)
{
    Record("ArrayDialog");
    return false;
}
bool KeloActionInterpreter::DistanceDialog(float&)
{
    Record("DistanceDialog");
    return false;
}
// The conversion start of the picture import and the text commands.
StepEnd KeloActionInterpreter::ConversionStart(KeloActionState&) { return Record("ConversionStart"); }
