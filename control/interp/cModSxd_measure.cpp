// The measuring and dimension commands: Divide (65), Measure (67), Area
// (75), Dim (79), Ang (80) and Info (86), and the shared step that turns
// the one selected record into a vertex selection. Most of them only hand
// a vertex selection to the vertex tools or leave a job for the next walk.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <cstdlib>

namespace {

constexpr int16_t MeasureDivide = 65;
constexpr int16_t MeasureMeasure = 67;
constexpr int16_t MeasureArea = 75;
constexpr int16_t MeasureDim = 79;
constexpr int16_t MeasureAng = 80;
constexpr int16_t MeasureInfo = 86;
constexpr int16_t MeasureOffset = 61;
constexpr int16_t MeasurePolylineKind = 3, MeasureShapeKind = 7;
// VertexSel is a string measured by its length: 16 for two vertices means 8 characters each, so
// three vertices make 24.
constexpr size_t MeasureTwoVertices = 16;

// Takes off the minus sign that VertRec carries across a cancel: -12 gives 12, and a value already
// positive or zero stays as it is.
int16_t MeasurePositive(int16_t v) { return static_cast<int16_t>(std::abs(v)); }

} // namespace

// Measure, Dim and Ang look at the vertex selection before the record count. That order lets a
// command run twice: Dim on a polyline first fills VertexSel and queues 79 again, and the second
// run then finds vertices and goes to VertexMeasureCommand. A command without a fitting selection
// returns Unable before anything is cancelled.
KeloActionSteps::StepEnd KeloActionInterpreter::DimensionCommands(int16_t& /*mode*/)
{
    KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
    const bool vertices = !NeedPart(Parts().ModSxd).VertexSel.empty();
    switch (a.energty) {
    case MeasureDivide:
        return a.SelRecs != 0 ? DivideCommand(a) : StepEnd::Unable;
    case MeasureMeasure:
        if (vertices)
            return VertexMeasureCommand(a);
        return a.SelRecs != 0 ? MeasureCommand(a) : StepEnd::Unable;
    case MeasureDim:
        if (vertices)
            return VertexMeasureCommand(a);
        return a.SelRecs == 1 ? DimOneRecordCommand(a) : StepEnd::Unable;
    case MeasureAng:
        if (vertices)
            return VertexMeasureCommand(a);
        return AngCommand(a);
    case MeasureArea:
        return AreaCommand(a);
    case MeasureInfo:
        return a.SelRecs == 1 ? InfoCommand(a) : StepEnd::Unable;
    default:
        return StepEnd::Unable;
    }
}

KeloActionSteps::StepEnd KeloActionInterpreter::DivideCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    int16_t boxans = 0;
    NeedPart(Parts().Instance).Commands().DivideDialogBox(a.viewcl, boxans, sxd.DivideCount);
    // Both tests are needed, since the dialog can be accepted with a count that divides nothing.
    // With a count of 4 the flags are set and the divide is left to the next walk.
    if (boxans == 1 && sxd.DivideCount > 1) {
        a.CmdArmed = 1;
        sxd.DivideOn = 1;
        a.delcmnd = 1;
        sxd.drawchange = 2;
    } else {
        StringCancel(); // a count of 1 is refused like a cancelled dialog
    }
    return StepEnd::End;
}

// Serves three commands through the mode given to MhkosVertexSel: 1 for Measure, 2 for Dim, 3 for
// Ang. Only the last two ask the dialog first.
KeloActionSteps::StepEnd KeloActionInterpreter::VertexMeasureCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    // Exactly two vertices give Dim one distance, so it takes the offset route without the dialog;
    // three or more fall through to mode 2.
    if (a.energty == MeasureDim && sxd.VertexSel.size() == MeasureTwoVertices) {
        a.DimOn = 2;
        return DimOffsetStart(a);
    }
    int16_t mode = 1;
    if (a.energty == MeasureDim || a.energty == MeasureAng) {
        mode = a.energty == MeasureDim ? 2 : 3;
        int16_t boxans = 0;
        NeedPart(Parts().Instance).Commands().DimDialogBox(a.viewcl, boxans, a.Arrdst);
        if (boxans == 0) {
            // DimSelStr goes with a cancelled dialog, or a later vertex measure would redraw a
            // record that is not its own.
            a.DimSelStr.clear();
            CommandEnd();
            return StepEnd::End;
        }
        // Emptied before the call, so that text from an earlier command is not taken below for
        // newly made objects.
        sxd.ExplodeStr.clear();
    }
    NeedPart(Parts().Instance)
        .Commands()
        .MhkosVertexSel(mode, sxd.VertexSel, sxd.VertRec, a.Arrdst, sxd.MeasureD, a.GrClr, a.sProperties);
    a.sLastObjs.clear();
    if (mode > 1 && !sxd.ExplodeStr.empty())
        a.sLastObjs = a.AllSp + sxd.ExplodeStr;
    if (a.energty == MeasureDim)
        ExplodeRangeUndoPush(a.energty);
    CommandEnd();
    sxd.RedrawLastObjects(a.sLastObjs);
    if (!a.DimSelStr.empty()) {
        // The polyline or shape the dimension was measured on, shown again.
        a.sLastObjs = a.DimSelStr;
        a.DimSelStr.clear();
        sxd.RedrawLastObjects(a.sLastObjs);
    }
    return StepEnd::End;
}

// A polyline or shape has no single line to measure, so it is turned into vertices and Dim comes
// round again from the queue. Other kinds go straight to the offset step with DimOn 1, where two
// vertices use 2.
KeloActionSteps::StepEnd KeloActionInterpreter::DimOneRecordCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    const int16_t kind = NeedPart(Parts().KeloDim).KindSelected;
    if (kind == MeasurePolylineKind || kind == MeasureShapeKind) {
        // Copied before VertexSelectionStart, which runs a cancel on its way.
        a.DimSelStr = sxd.SelectStr;
        VertexSelectionStart(a);
        if (sxd.VertexSel.empty())
            a.DimSelStr.clear();
        return StepEnd::End;
    }
    RunningCommandCancel();
    a.DimOn = 1;
    return DimOffsetStart(a);
}

// The caller sets DimOn first; the queued 61 then runs with the dimension distance Arrdst as its
// offset.
KeloActionSteps::StepEnd KeloActionInterpreter::DimOffsetStart(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.OffsetD = a.Arrdst;
    QueueFollowUp(a, MeasureOffset);
    return StepEnd::End;
}

// Needs exactly two selected records, with flcnt agreeing. The flags are set after CommandEnd so
// that its cleanup cannot undo them.
KeloActionSteps::StepEnd KeloActionInterpreter::AngCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.SelRecs != 2 || sxd.flcnt != 2)
        return StepEnd::Unable;
    CommandEnd();
    sxd.lineon = 2;
    // A lineoff still at 1 would let MousePhase hand on the previous click as the first point.
    a.lineoff = 0;
    sxd.firstsec = 0;
    a.pointOn = 1;
    a.AngleOn = 1;
    return StepEnd::End;
}

KeloActionSteps::StepEnd KeloActionInterpreter::MeasureCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    sxd.MeasureOn = 1;
    a.CmdArmed = 1;
    sxd.drawchange = 2;
    return StepEnd::End;
}

KeloActionSteps::StepEnd KeloActionInterpreter::AreaCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // A single selected record wins over vertices already present, so the queued Area reaches this
    // branch only once SelRecs is no longer 1.
    if (!sxd.VertexSel.empty() && a.SelRecs != 1) {
        NeedPart(Parts().Instance).Commands().EmbadoVertex(1, sxd.VertexSel, sxd.VertRec, a.Embado, a.sProperties);
        VertexSelectionRelease(a);
        return StepEnd::End;
    }
    if (a.SelRecs == 1) {
        VertexSelectionStart(a);
        return StepEnd::End;
    }
    return StepEnd::Unable;
}

KeloActionSteps::StepEnd KeloActionInterpreter::InfoCommand(KeloActionState& /*a*/)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    sxd.InfoOn = 1;
    sxd.drawchange = 2;
    return StepEnd::End;
}

// On success OwnVertSel stays 1, telling VertexSelectionRelease that the command made these
// vertices itself.
void KeloActionInterpreter::VertexSelectionStart(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    a.OwnVertSel = 1;
    MakeVertexSelection();
    // MakeVertexSelection sets energty to 0 when it has already shown the area of a circle or
    // ellipse; queuing then would repeat a finished command.
    if (!sxd.VertexSel.empty() && a.energty != 0) {
        // The same command again from the queue, now with the vertices.
        QueueFollowUp(a, a.energty);
        a.delcmnd = 0;
        return;
    }
    CommandEnd();
    a.OwnVertSel = 0;
}

// For vertices the command made itself, VertRec is negative only while CommandEnd runs: 12 becomes
// -12, then 12 again. Vertices from elsewhere keep their sign throughout.
void KeloActionInterpreter::VertexSelectionRelease(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.OwnVertSel == 1) {
        sxd.VertRec = static_cast<int16_t>(-sxd.VertRec);
        a.OwnVertSel = 0;
    }
    CommandEnd();
    sxd.VertRec = MeasurePositive(sxd.VertRec);
}

// Sets MakeVertOn and lets a ShowObjects walk collect the vertices, then cancels the running
// command while carrying them over. Callers must check VertexSel afterwards, as it may be empty.
void KeloActionInterpreter::MakeVertexSelection()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    sxd.MakeVertOn = 1;
    sxd.ShowObjects(0);
    // The walk itself can change MakeVertOn from 1 to 3, so it has to be read before it is reset
    // below.
    if (sxd.MakeVertOn == 3 && a.energty == MeasureArea) {
        // A circle or an ellipse: its area from the walk, shown at once, and
        // the Area queued again does not run.
        NeedPart(Parts().Instance).Commands().ShowEmbado(NeedPart(Parts().ModSxd2).EllpseArea);
        a.energty = 0;
    }
    sxd.MakeVertOn = 0;
    if (sxd.PTaxiNomisi == 1)
        return; // the collected segments stay as they are, the record selected
    // Runs before the sign is turned, so it sees VertRec as the walk left it.
    NeedPart(Parts().Instance).Commands().CheckClosedVertex(sxd.VertexSel, sxd.VertRec);
    if (a.OwnVertSel == 1)
        sxd.VertRec = static_cast<int16_t>(-sxd.VertRec);
    // The copy brings the vertices through CancelRoutine and is emptied once they are back.
    a.SaveVertSel = sxd.VertexSel;
    CancelRoutine();
    sxd.VertexSel = a.SaveVertSel;
    a.SaveVertSel.clear();
    sxd.VertRec = MeasurePositive(sxd.VertRec);
}
