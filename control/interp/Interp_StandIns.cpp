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

StepEnd KeloActionInterpreter::TrimEditCommands(int16_t&) { return Record("TrimEditCommands"); }
StepEnd KeloActionInterpreter::ShapeTextCommands(int16_t&) { return Record("ShapeTextCommands"); }
StepEnd KeloActionInterpreter::DimensionCommands(int16_t&) { return Record("DimensionCommands"); }
StepEnd KeloActionInterpreter::VertexCommands(int16_t&) { return Record("VertexCommands"); }
StepEnd KeloActionInterpreter::InterchangeCommands(int16_t&) { return Record("InterchangeCommands"); }
StepEnd KeloActionInterpreter::OutputCommands(int16_t&) { return Record("OutputCommands"); }
StepEnd KeloActionInterpreter::ProgramCommands(int16_t&) { return Record("ProgramCommands"); }
StepEnd KeloActionInterpreter::TextCommands(int16_t&) { return Record("TextCommands"); }
StepEnd KeloActionInterpreter::DrawingAids(int16_t&) { return Record("DrawingAids"); }
StepEnd KeloActionInterpreter::HelpListCommands(int16_t&) { return Record("HelpListCommands"); }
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
PointEnd KeloActionInterpreter::DwgImportPoint(KeloActionState&) { Record("DwgImportPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::DxfOutPoint(KeloActionState&) { Record("DxfOutPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::DimensionLinePoint(KeloActionState&)
{ Record("DimensionLinePoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::TextPoint(KeloActionState&) { Record("TextPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::VertexPickPoint(KeloActionState&) { Record("VertexPickPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::PointElement(KeloActionState&) { Record("PointElement"); return PointEnd::Normal; }

void KeloActionInterpreter::MakeVertexSelection() { Record("MakeVertexSelection"); }
