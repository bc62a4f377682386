// The one-point jobs of the point step: the point that places the
// dimension line between the two vertices of a vertex selection, the side
// point of Offset, the insertion point of a text, and a point element.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/StoreLimits.h"
#include "control/instance/KeloInstance.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <algorithm>
#include <cmath>

namespace {

using PointEnd = KeloActionInterpreter::PointEnd;

constexpr int16_t AtPointSelect_c = 4;

} // namespace

PointEnd KeloActionInterpreter::DimensionLinePoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.x1dist = a.FirstX;
    sxd.y1dist = a.FirstY;
    a.DimOn = 0;
    a.sBuffer.clear();
    sxd.ExplodeStr.clear();
    // The writer leaves the range of the records it wrote in ExplodeStr.
    sxd.Links().PutOneDim(sxd.VertexSel, sxd.OffsetD, sxd.x1dist, sxd.y1dist);
    NewRecordsUndoRedraw(a);
    a.sBuffer.clear();
    CommandEnd();
    return PointEnd::Normal;
}

PointEnd KeloActionInterpreter::OffsetCopyPoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.x1dist = a.FirstX;
    sxd.y1dist = a.FirstY;
    const bool dimension = a.DimOn != 0;
    // The copies (or dimension lines) lie within the distance of the
    // selected items: past the store's coordinates they would take the
    // drawing's limits with them. None is made then.
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    if (sxd.GetSelectBounds(x0, y0, z0, x1, y1, z1)) {
        const double reach = std::max({std::fabs(double(x0)), std::fabs(double(x1)), std::fabs(double(y0)),
                                       std::fabs(double(y1))}) +
                             std::fabs(double(sxd.OffsetD));
        if (!(reach <= LargestStoredCoordinate)) {
            CommandEnd();
            return PointEnd::Normal;
        }
    }
    const float pageBefore = sxd.aasxdar, endBefore = sxd.objpoi;
    // For a dimension the walk writes one dimension along each selected
    // segment instead of its offset copy.
    sxd.fCopyDone = dimension ? 1 : 0;
    // The dimension writer extends the range of the records it writes.
    if (dimension)
        sxd.ExplodeStr.clear();
    ExecuteOverSelection(a, true);
    sxd.fCopyDone = 0;
    // The walk does not count its copies: the store's end moving tells
    // that at least one was written.
    if (a.OffsetCnt == 0 && (sxd.aasxdar != pageBefore || sxd.objpoi != endBefore))
        a.OffsetCnt = 1;
    const int16_t copies = a.OffsetCnt;
    CommandEnd();
    if (dimension) {
        // The dimensions written are the last objects: they show at once.
        // The refresh is this redraw's own; left on, it would turn the next
        // pick into a refresh walk, whose marks over the records' start
        // markers no window pass puts back.
        if (!sxd.ExplodeStr.empty()) {
            a.sLastObjs = a.AllSp + sxd.ExplodeStr;
            // The walk writes the dimensions where its copies would go,
            // with no undo entry of theirs: one Undo takes them back, as
            // it does a dimension between two vertices.
            ExplodeRangeUndoPush(a.energty);
            sxd.ExplodeStr.clear();
        }
        sxd.refreshz = 1;
        sxd.RedrawLastObjects(a.sLastObjs);
        sxd.refreshz = 0;
    }
    if (copies == 0)
        return PointEnd::Normal;
    // The next item to offset is picked at once.
    QueueFollowUp(a, AtPointSelect_c);
    return PointEnd::AtOnce;
}

void KeloActionInterpreter::WriteTextAt(KeloActionState& a, float x, float y, float z)
{
    LibMath::Matrix identity(3, 3);
    LibMath::MatIdentity(identity);
    NeedPart(Parts().ModSxd1)
        .NewDrawText(a.ukind, a.TextStyle, a.Text, x, y, z, a.TextScaleX, a.TextScaleY, 0, identity, a.sProperties,
                     0);
}

PointEnd KeloActionInterpreter::TextPoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    a.zf1 = a.zf2 = 0;
    a.ukind = 3;
    WriteTextAt(a, a.FirstX, a.FirstY, a.zf1);
    CancelRoutine();
    a.sLastObjs = sxd.LastRec;
    sxd.RedrawLastObjects(a.sLastObjs);
    return PointEnd::Normal;
}

PointEnd KeloActionInterpreter::PointElement(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    a.zf1 = a.zf2 = 0;
    a.ukind = 3;
    NeedPart(Parts().Instance)
        .Commands()
        .NearSlV1(sxd.DrawStyle, a.GrPtype, a.ukind, a.FirstX, a.FirstY, a.zf1, a.NewX, a.NewY, a.zf2, a.GrClr,
                  a.sProperties);
    return PointEnd::Normal;
}

void cModKelo::NearSlV1(int16_t& DrawStyle, int16_t GrPtype, int16_t ukind, float FirstX, float FirstY, float zf1,
                        float NewX, float NewY, float zf2, int16_t GrClr, const std::vector<std::string>& sProperties)
{
    const int16_t kept = DrawStyle;
    DrawStyle = GrPtype;
    // The first point is both ends: the store writes a point record.
    NeedPart(parts_.ModSxd1).NewDrawLine(ukind, FirstX, FirstY, zf1, NewX, NewY, zf2, sProperties, false);
    NeedPart(parts_.ModSxd).SxdLine(FirstX, FirstY, NewX, NewY, GrClr);
    DrawStyle = kept;
}
