// The branches of the point step that build shapes: the second point of a
// drawing input by ArcOn (segment, ellipse or circle, polygon or box), the
// third point (wall, circle or arc through three points), Triangle and the
// angle arc of Ang with its text; and the command end the one-shot shapes
// finish with.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/StoreLimits.h"
#include "control/common/cGeomLib.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_polygons.h"

#include <cmath>

namespace {

using PointEnd = KeloActionInterpreter::PointEnd;

constexpr int16_t ShapesPolyline_c = 6;

} // namespace

void KeloActionInterpreter::CommandEnd()
{
    RunningCommandCancel();
    StringCancel();
    NeedPart(Parts().ModSxd).ActionState.delcmnd = 1;
}

void KeloActionInterpreter::WriteEllipse(KeloActionState& a)
{
    if (a.aaR == 0 || a.bbR == 0)
        return; // a zero radius writes and draws nothing
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    a.ukind = 3;
    NeedPart(Parts().ModSxd1)
        .NewDrawArc(a.ukind, a.ecx1, a.ecy1, 0, a.ecx2, a.ecy2, 0, a.Xc, a.yc, a.zf1, a.aaR, a.bbR, a.zf2,
                    a.sProperties);
    int16_t colour = a.GrClr, width = a.GrPax, style = a.GrStyle;
    NeedPart(Parts().ModSxd2)
        .ShowUnTransfEllipse(a.Xc, a.yc, a.aaR, a.bbR, a.ecx1, a.ecy1, a.ecx2, a.ecy2, colour, width, style, 0,
                             a.sProperties);
    (void)sxd;
}

PointEnd KeloActionInterpreter::SegmentPoint(KeloActionState& a)
{
    a.zf1 = a.FirstZ;
    a.zf2 = a.newz;
    a.ukind = 3;
    const size_t had = a.polyStr.size();
    NeedPart(Parts().Instance)
        .Commands()
        .NearArcOn1(a.ukind, a.FirstX, a.FirstY, a.NewX, a.NewY, a.GrClr, a.zf1, a.zf2, a.polyLnOn, a.polyStr,
                    a.energbuf, a.delcmnd, a.sProperties);
    if (a.polyLnOn == 1 && a.polyStr.size() == had) {
        // The polyline is full: the segment just drawn opens the next one.
        a.PolylineGoesOn = 2;
        float* c = a.PolylineCarry;
        c[0] = a.FirstX, c[1] = a.FirstY, c[2] = a.zf1, c[3] = a.NewX, c[4] = a.NewY, c[5] = a.zf2;
    }
    return PointEnd::Normal;
}

PointEnd KeloActionInterpreter::EllipsePoint(KeloActionState& a)
{
    a.zf1 = a.FirstZ;
    a.zf2 = a.newz;
    a.ukind = 3;
    cModSxd1::MakeEllipse(a.CentRadOn, a.FirstX, a.FirstY, a.NewX, a.NewY, a.Xc, a.yc, a.aaR, a.bbR, a.ecx1, a.ecy1,
                          a.ecx2, a.ecy2);
    WriteEllipse(a);
    CommandEnd();
    return PointEnd::Normal;
}

PointEnd KeloActionInterpreter::PolygonPoint(KeloActionState& a)
{
    a.zf1 = a.FirstZ;
    a.zf2 = a.newz;
    a.ukind = 3;
    const int16_t BoxOn = a.ArcOn == 3 ? 1 : 0;
    int16_t colour = a.GrClr;
    NeedPart(Parts().ModSxd2)
        .MakeShowPolygon(BoxOn, 0, a.FirstX, a.FirstY, a.NewX, a.NewY, a.Rvt, static_cast<float>(a.nber), colour,
                         a.sProperties, std::string());
    NeedPart(Parts().ModSxd1)
        .NewDrawPolygon(BoxOn, a.ukind, a.FirstX, a.FirstY, a.NewX, a.NewY, a.Rvt, static_cast<int16_t>(a.nber),
                        a.sProperties);
    a.nber = 0;
    CommandEnd();
    return PointEnd::Normal;
}

PointEnd KeloActionInterpreter::ThirdPoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.WallKind == 1 || a.WallKind == 2) {
        const float width = a.WallKind == 2 ? prgSxd4::PointLineDistance(a.FirstX, a.FirstY, a.Secndx, a.Secndy,
                                                                          a.NewX, a.NewY, Parts().klIndex)
                                            : a.kWallWidth;
        // A wall on one point has no direction to be offset across: it
        // would come out as a line of its width along the x axis. One wider
        // than the store's coordinates would take its limits past every
        // number.
        const bool length = a.FirstX != a.Secndx || a.FirstY != a.Secndy;
        const bool storable = CoordinateStorable(width);
        if (LibMath::NearZero4(width) == 0 && length && storable) // not near zero
            NeedPart(Parts().Instance)
                .Commands()
                .ShowWall(2, width, a.FirstX, a.FirstY, a.Secndx, a.Secndy, a.NewX, a.NewY, a.GrClr, a.sProperties);
        CommandEnd();
        return PointEnd::Normal;
    }
    float xc = 0, yc = 0, r = 0;
    int16_t ok = 0;
    cGeomLib().CircleFrom3Points(a.FirstX, a.FirstY, a.Secndx, a.Secndy, a.NewX, a.NewY, xc, yc, r, ok);
    if (ok == 0) {
        CommandEnd(); // collinear points make no circle
        return PointEnd::Normal;
    }
    if (a.TojoOn == 0) {
        cModSxd1::MakeCircle3Points(xc, yc, r, a.FirstX, a.FirstY, a.aaR, a.bbR, a.ecx1, a.ecy1, a.ecx2, a.ecy2);
        a.Xc = a.FirstX;
        a.yc = a.FirstY;
        WriteEllipse(a);
        CommandEnd();
        return PointEnd::Normal;
    }
    if (a.polyLnOn != 1) {
        CommandEnd(); // an arc is built only inside a polyline
        return PointEnd::Normal;
    }
    int16_t okadd1 = 0;
    NeedPart(Parts().ModSxd1)
        .MakeArc3Points(xc, yc, 0, r, a.FirstX, a.FirstY, a.Secndx, a.Secndy, a.NewX, a.NewY, a.ArcPoints, a.polyStr,
                        okadd1, a.GrClr, a.sProperties, -1, -1, a.ArcCenter);
    // The polyline goes on from the arc's end point.
    a.FirstX = a.Secndx;
    a.FirstY = a.Secndy;
    sxd.firstsec = 1;
    if (okadd1 == 0) {
        QueueFollowUp(a, ShapesPolyline_c);
        a.delcmnd = 1;
        a.PolylineGoesOn = 1; // the next polyline starts at the arc's end
    }
    a.TojoOn = 0;
    a.ArcOn = 0;
    if (a.newPolyL == 1)
        CommandEnd(); // the arc's own polyline: the cancel writes it
    return PointEnd::Normal;
}

PointEnd KeloActionInterpreter::TrianglePoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    NeedPart(Parts().Instance)
        .Commands()
        .Maketriangle(a.FirstX, a.FirstY, sxd.TmpX1, sxd.TmpY1, sxd.TmpX2, sxd.TmpY2, a.TriA1, a.TriA2, a.GrClr,
                      a.sProperties);
    NewRecordsUndoRedraw(a);
    a.NoCross = 1;
    CommandEnd();
    return PointEnd::Normal;
}

PointEnd KeloActionInterpreter::AnglePoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    float px = a.NewX, py = a.NewY, result = 0;
    cGeomLib().AngleBetweenLines(px, py, sxd.flx11, sxd.fly11, sxd.flx12, sxd.fly12, sxd.flx21, sxd.fly21, sxd.flx22,
                                 sxd.fly22, a.Angle, result);
    if (result == 0) {
        LibGen::Beep(); // the lines make no angle
        CommandEnd();
        return PointEnd::Normal;
    }
    int16_t okadd1 = 0;
    NeedPart(Parts().Instance)
        .Commands()
        .NearAngle2Lines(a.polyStr, okadd1, sxd.flx21, sxd.fly21, a.FirstZ, sxd.flx22, sxd.flx11, sxd.fly11,
                         sxd.flx12, sxd.fly12, a.NewX, a.NewY, a.ArcPoints, a.GrClr, a.aTStyle, a.TextScaleX,
                         a.TextScaleY, a.ukind, a.TextStyle, a.Angle, a.Text, a.sProperties);
    // The text at the pick point, at the arc's z: one undo step with the
    // arc (kind -3). It ends as a Text does: the text written is shown at
    // once (the arc was drawn as it was built).
    WriteTextAt(a, a.NewX, a.NewY, a.FirstZ);
    CancelRoutine();
    a.sLastObjs = sxd.LastRec;
    sxd.RedrawLastObjects(a.sLastObjs);
    return PointEnd::Normal;
}
