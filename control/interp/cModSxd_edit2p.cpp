// The second point of a two-point edit: the start of a multiple copy, the
// break between two points, and a transformation or copy of the selection
// with its Before event; the application step the commands given with
// their data enter directly, the execution over the selection with the new
// handles for the API, and the collection of the user's handles.
#include "control/interp/KeloActionInterpreter.h"

#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/LibFileIO.h"
#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cModEvents.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/common/StoreLimits.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

using PointEnd = KeloActionInterpreter::PointEnd;

constexpr int16_t Edit2pRedraw_c = 31;
constexpr int16_t Edit2pNextCopy_c = 62;
constexpr int16_t Edit2pCopy_c = 33;
// One record address of a selection string.
constexpr size_t Edit2pAddressLength = 3;

// The transformation's values and the point input reset, after it was
// applied or refused.
void Edit2pTransformDone(cModSxd& sxd, KeloActionState& a)
{
    cModSxd1::CancelSomeTranforms(a.transdone, sxd.rotateon, sxd.TranformOn, sxd.mirroron, sxd.ScaleX, sxd.ScaleY,
                                  sxd.moveon, sxd.transtart, a.scaleequ, sxd.scaleon, sxd.RotX, sxd.RotY, sxd.theta,
                                  sxd.mirX1, sxd.mirY1, sxd.mirX2, sxd.mirY2, sxd.TransArr);
    cModSxd1::CancelLine(sxd.lineon, a.lineoff, sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt);
}


} // namespace

PointEnd KeloActionInterpreter::TwoPointEdit(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (sxd.MultiOn != 0 && a.MultiCx == 1.0f && a.MultiCy == 1.0f) {
        // The two points define the array: base and step go to the API's
        // direct data, and the array itself is made by the next steps.
        cModSxd1::MultiBDxy(a.FirstX, a.FirstY, a.NewX, a.NewY, a.MultiBx, a.MultiBy, a.MultiDx, a.MultiDy);
        cDirect& direct = NeedPart(Parts().Direct);
        direct.MultiDx = a.MultiDx;
        direct.MultiDy = a.MultiDy;
        direct.MultiCntX = rt::CLng(a.MultiMx);
        direct.MultiCntY = rt::CLng(a.MultiMy);
        NeedPart(Parts().KeloProp).CancelMulti(false);
        std::vector<int32_t> handles;
        if (sxd.GetAllHandles(handles, 1, false) > 0) {
            direct.MultiSelectStrH = handles;
            direct.MultiOn = true;
        }
        QueueFollowUp(a, Edit2pNextCopy_c);
        cModSxd1::CancelLine(sxd.lineon, a.lineoff, sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt);
        a.stauroson = 0;
        a.oldstauros = 0;
        return PointEnd::Normal;
    }
    if (sxd.BreakOn == 1) {
        sxd.ExtBoxX1 = a.FirstX;
        sxd.ExtBoxY1 = a.FirstY;
        sxd.ExtBoxX2 = a.NewX;
        sxd.ExtBoxY2 = a.NewY;
        if (a.FirstX == a.NewX && a.FirstY == a.NewY) {
            // Nothing lies between equal points: the command is cancelled
            // without the one-point break the cancel would otherwise make,
            // and the base point stays given.
            sxd.BreakOn = 0;
            CancelRoutine();
            sxd.firstsec = 1;
            const cKeloDim& dim = NeedPart(Parts().KeloDim);
            sxd.CrossHair(dim.KlMouseX, dim.KlMouseY, a.stauroson, 1);
            sxd.selecton = 0;
            return PointEnd::AtOnce;
        }
        BreakPass();
        CancelRoutine();
        a.NoCross = 0;
        return PointEnd::Normal;
    }
    if (sxd.scaleon == 1 || sxd.rotateon == 1) {
        sxd.RotX = a.FirstX;
        sxd.RotY = a.FirstY;
    }
    if (sxd.mirroron == 1) {
        sxd.mirX1 = a.FirstX;
        sxd.mirY1 = a.FirstY;
        sxd.mirX2 = a.NewX;
        sxd.mirY2 = a.NewY;
    }
    sxd.x1dist = a.NewX - a.FirstX;
    sxd.y1dist = a.NewY - a.FirstY;
    return ApplyEdit(a);
}

PointEnd KeloActionInterpreter::ApplyEdit(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    const bool transform = sxd.moveon == 1 || sxd.TranformOn == 1 || sxd.scaleon == 1 || sxd.rotateon == 1 ||
                           sxd.mirroron == 1 || sxd.MultiOn != 0;
    if (transform) {
        if (sxd.moveon == 1) {
            sxd.ScaleX = sxd.x1dist;
            sxd.ScaleY = sxd.y1dist;
        }
        if (!sxd1.BeforeTransformation(sxd.rotateon, sxd.mirroron, sxd.scaleon, sxd.moveon, sxd.theta, sxd.RotX,
                                       sxd.RotY, sxd.mirX1, sxd.mirY1, sxd.mirX2, sxd.mirY2, sxd.ScaleX, sxd.ScaleY,
                                       sxd.TranformOn, sxd.TransArr))
            return RefuseEdit(a);
    } else {
        bool cancel = false;
        NeedPart(Parts().ModEvents).RaiseEventBeforeCopy(sxd.x1dist, sxd.y1dist, cancel);
        if (cancel)
            return RefuseEdit(a);
    }
    if (!ResultsStorable(a, transform)) {
        // Nothing is moved: the API's action reports the refusal.
        cKeloDim& dim = NeedPart(Parts().KeloDim);
        if (dim.AutoAction)
            dim.fError = true;
        return RefuseEdit(a);
    }
    ExecuteOverSelection(a, !transform);
    if (!transform) {
        // A copy stays: every further point copies again from this one.
        a.FirstX = a.NewX;
        a.FirstY = a.NewY;
        sxd.firstsec = 1;
        return PointEnd::Normal;
    }
    Edit2pTransformDone(sxd, a);
    a.delcmnd = 1;
    a.OsnapOn = 0;
    sxd.intersecon = 0;
    sxd.intersecoff = 0;
    a.ArcOn = 0;
    if (sxd.SelectStr.size() >= 2 * Edit2pAddressLength && sxd.MultiOn != 0) {
        cModSxd1::MakeExplodeStr(a.ArrayStr, std::string_view(sxd.SelectStr).substr(Edit2pAddressLength,
                                                                                      Edit2pAddressLength));
        cModSxd1::MakeExplodeStr(a.ArrayStr, sxd.LastRec);
    }
    a.StayOn = 0;
    sxd.EraseSelStr();
    if (NeedPart(Parts().KeloDim).AutoAction)
        a.NoCross = 1;
    return PointEnd::Normal;
}

// Whether every point of the selected items stays a coordinate the store
// keeps once the running move, copy or transformation is applied. The walk
// rewrites the records one by one, so this is settled for all of them
// before any is touched. The map is affine: the items' points stay inside
// the image of their box, whose corners are tested (for a stretch, the
// part of the box inside the window, whose points alone move).
bool KeloActionInterpreter::ResultsStorable(KeloActionState& a, bool transform)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    if (!sxd.GetSelectBounds(x0, y0, z0, x1, y1, z1))
        return true; // nothing selected: nothing changes
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    if (!transform) {
        m(3, 1) = sxd.x1dist;
        m(3, 2) = sxd.y1dist;
    } else {
        // The values the walk will take: a drag gives its angle or factors.
        int16_t ortho = sxd.OrthoOn, scaleon = sxd.scaleon, scaleequ = a.scaleequ, rotateon = sxd.rotateon;
        float rotX = sxd.RotX, rotY = sxd.RotY, dx = sxd.x1dist, dy = sxd.y1dist, sx = sxd.ScaleX, sy = sxd.ScaleY,
              theta = sxd.theta;
        sxd1.NearOnlySelect(ortho, scaleon, scaleequ, rotateon, rotX, rotY, dx, dy, sx, sy, theta);
        int16_t built = 0, ok = 0;
        sxd1.GetSxdTransFormation(built, ok, rotateon, sxd.mirroron, scaleon, sxd.moveon, theta, rotX, rotY,
                                  sxd.mirX1, sxd.mirY1, sxd.mirX2, sxd.mirY2, sx, sy, m, sxd.TranformOn,
                                  sxd.TransArr);
        if (ok != 1) {
            // No matrix: a mirror whose two points are the same has no
            // axis, a scale of 0 no factor. The walk transforms nothing
            // then, yet it would still write the copies Stay keeps, each
            // unchanged on top of its source. Only the next position of an
            // array, none of the five kinds, is placed without one.
            return sxd.rotateon != 1 && sxd.mirroron != 1 && scaleon != 1 && sxd.moveon != 1 &&
                   sxd.TranformOn != 1;
        }
        if (sxd.StretchOn != 0) {
            x0 = std::max(x0, std::min(sxd.selx1, sxd.selx2));
            x1 = std::min(x1, std::max(sxd.selx1, sxd.selx2));
            y0 = std::max(y0, std::min(sxd.sely1, sxd.sely2));
            y1 = std::min(y1, std::max(sxd.sely1, sxd.sely2));
            if (x0 > x1 || y0 > y1)
                return true; // no end inside the window moves
        }
    }
    for (const double x : {double(x0), double(x1)})
        for (const double y : {double(y0), double(y1)})
            for (int32_t c = 1; c <= 2; ++c) {
                const double v = x * m(1, c) + y * m(2, c) + m(3, c);
                if (!CoordinateStorable(v))
                    return false;
            }
    return true;
}

PointEnd KeloActionInterpreter::RefuseEdit(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    Edit2pTransformDone(sxd, a);
    RunningCommandCancel();
    // The cancel empties the queue: the redraw goes in after it.
    QueueFollowUp(a, Edit2pRedraw_c);
    return PointEnd::Normal;
}

void KeloActionInterpreter::ExecuteOverSelection(KeloActionState& a, bool wasCopy)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    const std::string keptSelection = sxd.SelectStr;
    sxd.onlyselect = 2;
    sxd.savefile = dim.sWorkDir() + "gtemp.tmp";
    LibFileIO::KillFile(sxd.savefile);
    // The walk takes the kind of the transformation and whether the
    // sources stay from the command.
    cModSxd1::Nearmatrch(sxd.Matrch, sxd.rotateon, sxd.mirroron, sxd.scaleon, sxd.moveon, sxd.TranformOn);
    sxd.StayOld = a.StayOn;
    sxd.ShowObjects(0);
    sxd.Matrch = 0;
    sxd.StayOld = 0;
    sxd.savefile.clear();
    std::string keptLast = a.sLastObjs;
    if (dim.CopyKELO == 0) {
        const bool apiCopy = dim.AutoAction && a.energty == Edit2pCopy_c;
        if ((dim.SetProperty && apiCopy) || a.StayOn == 1 || (sxd.lineon == 2 && wasCopy)) {
            if (dim.SetProperty && apiCopy) {
                dim.SetProperty = false;
                RunningCommandCancel();
            } else if (!dim.AutoAction && sxd.lineon == 2 && wasCopy) {
                CollectUserHandles();
                a.LastSelectStr = sxd.SelectStr;
            } else if (!dim.AutoAction && a.StayOn == 1) {
                RunningCommandCancel();
                sxd.SelectStr = keptSelection;
                CollectUserHandles();
                a.LastSelectStr.clear();
                sxd.SelectStr.clear();
                keptLast.clear();
            }
            // The API's new handles, one for each handle it gave.
            const size_t n = sxd.InHandles.empty() ? 0 : sxd.InHandles.size() - 1;
            if (n > 0) {
                sxd.Handles.assign(n + 1, 0);
                dim.NewHandles = true;
                sxd.ShowObjects(0);
                dim.NewHandles = false;
                sxd.TakeCopyHandles(); // the copies took theirs as they were written
                NeedPart(Parts().Handle).SetNewHandles(sxd.Handles, dim.AutoAction);
            }
        }
    }
    a.sLastObjs = keptLast;
}

void KeloActionInterpreter::CollectUserHandles()
{
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    dim.UserHandles = true;
    NeedPart(Parts().ModSxd).ShowObjects(0);
    dim.UserHandles = false;
}
