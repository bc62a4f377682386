// The point step: every point a running command accepts is counted and
// handed to the branch of the command waiting for it; the first point of a
// one-point command goes through the first-point table. Also the two
// explode-range subroutines and the queueing of a follow-up action.
#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/StoreLimits.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

using PointEnd = KeloActionInterpreter::PointEnd;

// One row of the first-point table: the job whose flag is set first takes
// the point.
struct PointFirstRow {
    bool (*set)(const cModSxd& sxd, const KeloActionState& a);
    PointEnd (KeloActionInterpreter::*branch)(KeloActionState& a);
};

// The counters are 16-bit, as the runtime kept them: past the top they
// raise the overflow error.
int16_t PointCountUp(int16_t v) { return rt::CInt(static_cast<double>(v) + 1); }

// Offset with DimOn 2 places a dimension line; otherwise it is the Offset
// copy over the selection.
PointEnd PointOffsetOrDimension(KeloActionInterpreter& in, KeloActionState& a)
{
    return a.DimOn == 2 ? in.DimensionLinePoint(a) : in.OffsetCopyPoint(a);
}

} // namespace

PointEnd KeloActionInterpreter::FirstPointDispatch(KeloActionState& a)
{
    // The Part's order: the waiting import before everything, then the
    // output, the block insert, Offset (or the dimension line), the
    // triangle, the angle and the text.
    static const PointFirstRow kRows[] = {
        {[](const cModSxd&, const KeloActionState& s) { return s.DwgInOn == 1; },
         &KeloActionInterpreter::DwgImportPoint},
        {[](const cModSxd& x, const KeloActionState&) { return x.DxfOutOn == 1; },
         &KeloActionInterpreter::DxfOutPoint},
        {[](const cModSxd& x, const KeloActionState&) { return x.BlockOn == 1; },
         &KeloActionInterpreter::BlockInsertPoint},
        {[](const cModSxd& x, const KeloActionState&) { return x.OffsetOn == 1; }, nullptr}, // Offset or dimension
        {[](const cModSxd&, const KeloActionState& s) { return s.TriangleOn == 1; },
         &KeloActionInterpreter::TrianglePoint},
        {[](const cModSxd&, const KeloActionState& s) { return s.AngleOn == 1; },
         &KeloActionInterpreter::AnglePoint},
        {[](const cModSxd&, const KeloActionState& s) { return s.textOn == 1; }, &KeloActionInterpreter::TextPoint},
    };
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    for (const PointFirstRow& row : kRows) {
        if (!row.set(sxd, a))
            continue;
        return row.branch ? (this->*row.branch)(a) : PointOffsetOrDimension(*this, a);
    }
    // Neither: a vertex pick or a point element, and the next point is a
    // first point again, so the command keeps running.
    const PointEnd end = a.SelectV != 0 ? VertexPickPoint(a) : PointElement(a);
    sxd.firstsec = 0;
    return end;
}

void KeloActionInterpreter::PointStep()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    KeloActionState& a = sxd.ActionState;
    // A point the store cannot keep (a program's or a macro's, a typed one
    // of many digits) would become records that the store's own writers
    // refuse, and drawing limits past every number: the view of the whole
    // drawing would then show nothing.
    if (!CoordinatesStorable({a.NewX, a.NewY, a.newz})) {
        // Nothing of the step ran: the crosshair stays as it is drawn.
        a.NoCross = 0;
        return;
    }
    dim.WriteTohDC = true;
    if (Parts().KeloProp && Parts().KeloProp->SelectRegionOn())
        NeedPart(Parts().KeloNav).DeleteOldMarkRegion();
    if (a.NoCross != 1)
        sxd.CrossHair(dim.KlMouseX, dim.KlMouseY, a.stauroson, sxd.selecton);
    sxd.firstsec = PointCountUp(sxd.firstsec);
    if (a.pointOn == 0)
        a.LineCnt = PointCountUp(a.LineCnt);

    PointEnd end = PointEnd::Normal;
    if (sxd.firstsec == 1) {
        a.FirstX = a.NewX;
        a.FirstY = a.NewY;
        a.FirstZ = a.newz;
        if (a.LineCnt == 1) {
            sxd.LineStartX = a.NewX;
            sxd.LineStartY = a.NewY;
            sxd.LineStartZ = a.newz;
        }
        if (a.pointOn == 1)
            end = FirstPointDispatch(a);
    } else if (sxd.firstsec == 2 && a.points3On == 0) {
        bool chain = true;
        if (sxd.lineon == 1) {
            if (a.ArcOn == 1) {
                end = EllipsePoint(a);
                chain = false;
            } else if (a.ArcOn == 2 || a.ArcOn == 3) {
                end = PolygonPoint(a);
                chain = false;
            } else {
                end = SegmentPoint(a);
            }
        } else if (sxd.lineon == 2) {
            end = TwoPointEdit(a);
            chain = false;
        }
        if (chain && end == PointEnd::Normal) {
            // The chain goes on: every further point draws from the last.
            a.FirstX = a.NewX;
            a.FirstY = a.NewY;
            a.FirstZ = a.newz;
            sxd.firstsec = 1;
        }
    } else if (sxd.firstsec == 2) {
        a.Secndx = a.NewX;
        a.Secndy = a.NewY;
    } else if (sxd.firstsec == 3 && a.ArcOn == 1) {
        a.points3On = 0;
        end = ThirdPoint(a);
    }
    if (end == PointEnd::Normal)
        sxd.EndPointStep();
}

void KeloActionInterpreter::NewRecordsUndoRedraw(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (sxd.ExplodeStr.empty())
        return;
    a.sLastObjs = a.AllSp + sxd.ExplodeStr;
    ExplodeRangeUndoPush(a.energty);
    sxd.RedrawLastObjects(a.sLastObjs);
}

void KeloActionInterpreter::ExplodeRangeUndoPush(int16_t action)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // The undo routine itself does not look at an empty range.
    if (!sxd.ExplodeStr.empty())
        NeedPart(Parts().Instance).Commands().PutUndoExplodeStr(sxd, sxd.ExplodeStr, action);
}

void KeloActionInterpreter::QueueFollowUp(KeloActionState& a, int16_t action)
{
    a.energbuf += LibMath::IntToBin2(action);
}
