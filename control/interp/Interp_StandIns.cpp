// The interpreter's named stand-ins: the command handlers, the branches of
// the point step, the redraw and the crosshair that the commands build and
// the end of a drag box.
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

StepEnd KeloActionInterpreter::ZoomBoxWindow(int16_t&) { return Record("ZoomBoxWindow"); }
StepEnd KeloActionInterpreter::SelectionCommands(int16_t&) { return Record("SelectionCommands"); }
StepEnd KeloActionInterpreter::EraseUndoRedo(int16_t&) { return Record("EraseUndoRedo"); }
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


void KeloActionInterpreter::NearDragOn1() { Record("NearDragOn1"); }
void KeloActionInterpreter::DragStart() { Record("DragStart"); }
void KeloActionInterpreter::OrthoSecondPoint(float& x, float& y) { RecordPoint("OrthoSecondPoint", x, y); }
bool KeloActionInterpreter::AutoOsnapApply(float& x, float& y)
{
    RecordPoint("AutoOsnapApply", x, y);
    return false;
}
void KeloActionInterpreter::ShowVertices(int16_t) { Record("ShowVertices"); }
void KeloActionInterpreter::UndoLastVertexSel() { Record("UndoLastVertexSel"); }
void KeloActionInterpreter::ZoomBoxRedraw() { Record("ZoomBoxRedraw"); }

void KeloActionInterpreter::RecordPoint(const char* member, float x, float y)
{
    if (PointCalls.size() >= kStandInCallsKept)
        PointCalls.erase(PointCalls.begin());
    PointCalls.push_back({member, x, y});
}

void cModSxd2::DragEnd(int16_t& dragon, int16_t& dragoff, int32_t& /*drgx1m*/, int32_t& /*drgy1m*/,
                       int32_t& /*drgx2m*/, int32_t& /*drgy2m*/, int32_t& klikx, int32_t& kliky,
                       int16_t& /*selecton*/, int16_t& /*selectoff*/, int16_t& /*lineon*/, int16_t& /*zoomon*/)
{
    if (DragEndCalls.size() >= kStandInCallsKept)
        DragEndCalls.erase(DragEndCalls.begin());
    DragEndCalls.push_back({dragon, dragoff, klikx, kliky});
}

void cModSxd2::MakeDragSxdBox(int16_t /*selectw*/, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              int32_t /*xminv*/, int32_t /*yminv*/, int32_t /*xmaxv*/, int32_t /*ymaxv*/,
                              int16_t /*Stclr*/)
{
    if (DragBoxCalls.size() >= kStandInCallsKept)
        DragBoxCalls.erase(DragBoxCalls.begin());
    DragBoxCalls.push_back({x1, y1, x2, y2});
}

void cModSxd::CrossHair(int32_t oldxm, int32_t oldym, int16_t oldstauros, int16_t oldselecton)
{
    if (CrossHairCalls.size() >= kStandInCallsKept)
        CrossHairCalls.erase(CrossHairCalls.begin());
    CrossHairCalls.push_back({oldxm, oldym, oldstauros, oldselecton});
}

// The branches of the point step that the commands fill.
using PointEnd = KeloActionInterpreter::PointEnd;
PointEnd KeloActionInterpreter::DwgImportPoint(KeloActionState&) { Record("DwgImportPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::DxfOutPoint(KeloActionState&) { Record("DxfOutPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::BlockInsertPoint(KeloActionState&)
{ Record("BlockInsertPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::DimensionLinePoint(KeloActionState&)
{ Record("DimensionLinePoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::OffsetCopyPoint(KeloActionState&) { Record("OffsetCopyPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::TextPoint(KeloActionState&) { Record("TextPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::VertexPickPoint(KeloActionState&) { Record("VertexPickPoint"); return PointEnd::Normal; }
PointEnd KeloActionInterpreter::PointElement(KeloActionState&) { Record("PointElement"); return PointEnd::Normal; }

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
