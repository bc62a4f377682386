// The vertex pick of the point step: each click of Selectv (74) and of the
// API's point request SelectPoints_c (207) adds its point to the vertex
// selection and marks it; a point request reports its points through the
// SelectedPoints event after every point and ends with a final one.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

int16_t cModKelo::NearSlV2(std::string& VertexSel, int16_t VertRec, int16_t BakRnd, float& FirstX, float& FirstY,
                           float bufmin, float bufmax, int16_t& okaddv, int16_t OrthoOn, int16_t SnapOn, float GridMdx,
                           float GridMdy, const std::vector<std::string>& /*sProperties*/)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    ShowVertices(VertexSel, VertRec, BakRnd, 0); // the old marks taken away
    if (dim.SelectPoints && !dim.SelectPointsFree) {
        const int32_t n = VertexCount(VertexSel, VertRec);
        if (OrthoOn == 1 && n != 0) {
            float lastX = 0, lastY = 0;
            GiveMeVPoint(VertexSel, VertRec, n, lastX, lastY);
            cModSxd1::OrthoSecondPoint(OrthoOn, 0, lastX, lastY, FirstX, FirstY);
        }
        if (SnapOn == 1) {
            int16_t moved = 0;
            NeedPart(parts_.ModSxd2).StrogSnap(SnapOn, GridMdx, GridMdy, FirstX, FirstY, moved);
        }
    }
    NeedPart(parts_.ModSxd2)
        .addinselstr(VertexSel, LibMath::PackSingles2(parts_.Conversion(), FirstX, FirstY), bufmin, bufmax, okaddv);
    if (!dim.SelectPoints)
        return 0;
    if (VertexCount(VertexSel, VertRec) == dim.PointsToSelect)
        return -1;
    RaiseEventSelectedPointsDone(VertexSel, VertRec, 0);
    return 0;
}

void cModKelo::RaiseEventSelectedPointsDone(const std::string& VertexSel, int16_t VertRec, int16_t fDone)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (!dim.SelectPoints)
        return;
    if (VertRec == 0)
        VertRec = 8;
    const int32_t n = VertexCount(VertexSel, VertRec);
    const size_t size = static_cast<size_t>(std::max(n, 0)) + 1;
    std::vector<float> x(size, 0.0f), y(size, 0.0f), z(size, 0.0f);
    for (int32_t i = 1; i <= n; ++i) {
        float px = 0, py = 0;
        if (GiveMeVPoint(VertexSel, VertRec, i, px, py) == -1) {
            x[static_cast<size_t>(i)] = px;
            y[static_cast<size_t>(i)] = py;
        }
    }
    std::string id = dim.SelectPointsId;
    if (fDone == -1)
        dim.CancelSelectPoints();
    int32_t count = n;
    NeedPart(parts_.ModEvents).RaiseEventSelectedPoints(id, count, x, y, z);
}

KeloActionInterpreter::PointEnd KeloActionInterpreter::VertexPickPoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();
    a.zf1 = a.zf2 = 0;
    a.ukind = 3;
    const int16_t done =
        kelo.NearSlV2(sxd.VertexSel, sxd.VertRec, sxd.BakRnd, a.FirstX, a.FirstY, a.bufmin, a.bufmax, a.okaddv,
                      sxd.OrthoOn, sxd.SnapOn, a.GridMdx, a.GridMdy, a.sProperties);
    ShowVertices(0);
    // A point that did not fit sounds the beep hook, which is silent.
    if (done != -1)
        return PointEnd::Normal;
    // The request is complete: the end of the point step first, then the
    // vertex selection handed to the container with the final event, the
    // request ended before the container hears of it.
    sxd.EndPointStep();
    cModSxd1::CancelLine(sxd.lineon, a.lineoff, sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt);
    const std::string points = sxd.VertexSel;
    VertexCancel();
    NeedPart(Parts().KeloDim).fExitAction = false;
    kelo.RaiseEventSelectedPointsDone(points, sxd.VertRec, -1);
    return PointEnd::AtOnce;
}
