// The pick step: a click (or a macro click) while a selection runs selects
// the item under the pick box, names the item Extend or Trim work on, or,
// with an object snap asked during a point input, turns the item found
// into the snapped point for the point step.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <utility>

namespace {

constexpr float PickMacroHalf = 0.25f; // half the side of a macro click's pick box
constexpr int16_t PickNoWord = 6;      // "no "
constexpr int16_t PickTangentWord = 4; // "tanget ..."
constexpr int16_t PickQuadrantWord = 5; // "quadrant ..."

} // namespace

void KeloActionInterpreter::MacroClickPickBox(float x, float y)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.selx1m = x - PickMacroHalf;
    sxd.sely1m = y - PickMacroHalf;
    sxd.selx2m = x + PickMacroHalf;
    sxd.sely2m = y + PickMacroHalf;
    sxd.selectoff = 1;
    macroPickBox_ = true;
}

void KeloActionInterpreter::IntersectionReset()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.intersecon = 0;
    sxd.intersecoff = 0;
}

void KeloActionInterpreter::PickPass()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.SetSelectBoxBounds(sxd.selx1m, sxd.sely1m, sxd.selx2m, sxd.sely2m);
    // The walk resolves the snap of the pick by its kind (the user snap, the
    // points of ellipses and arcs).
    sxd.endpointon = sxd.ActionState.OsnapOn;
    sxd.ShowObjects(0);
    sxd.endpointon = 0;
}

void KeloActionInterpreter::PickProcessing()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    cKeloProp& prop = NeedPart(Parts().KeloProp);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();

    if ((sxd.SelectStr.empty() || sxd.extendon == 2) && sxd.selecton == 2)
        sxd.flcnt = 0;
    if (!sxd.SelectStr.empty() && sxd.selecton == 2 && sxd.SelectAdd == 1 && prop.SelectContinuousOn() == 0 &&
        sxd.extendon == 0 && kelo.lShift() == 0) {
        // A plain pick replaces the selection: the old one goes first.
        const int16_t kept = sxd.selecton;
        sxd.selecton = sxd.selectoff = 0;
        StringCancel();
        sxd.drawchange = 2;
        Redraw();
        sxd.selectoff = 1;
        sxd.selecton = kept;
    }
    a.delcmnd = 1;
    a.PickCrossOn = 1;
    sxd.mselect = 1;
    sxd.noselected = 0;
    a.PickCrossSel = sxd.selecton;
    if (sxd.selecton != 3) {
        const bool macroBox = std::exchange(macroPickBox_, false);
        if (macroBox)
            sxd.mselect = 0;
        sxd.CrossHair(dim.KlMouseX, dim.KlMouseY, a.PickCrossOn, a.PickCrossSel);
        sxd.mselect = 1;
    }
    macroPickBox_ = false;
    if ((a.OsnapOn == 0 && sxd.intersecon == 0) || a.OsnapOn == 6 || a.OsnapOn == 7 || a.OsnapOn == 9) {
        a.SelWinX1 = sxd.selx1m;
        a.SelWinY1 = sxd.sely1m;
        a.SelWinX2 = sxd.selx2m;
        a.SelWinY2 = sxd.sely2m;
    }
    const bool edges = !sxd.SelectStr.empty() && !sxd.extstr.empty() && sxd.extendon != 0;
    const bool snap = sxd.lineon != 0 && a.OsnapOn != 0;
    if (!dim.SelectIsVisible || prop.SelectEnabled() != 0 || edges || snap) {
        PickPass();
        sxd.OnlyPointOn = 0;
        sxd.OnlyCircleOn = 0;
        a.LastPickX1 = sxd.selx1m;
        a.LastPickY1 = sxd.sely1m;
        a.LastPickX2 = sxd.selx2m;
        a.LastPickY2 = sxd.sely2m;
    }
    sxd.inwinsel = 0;
    a.PickCrossSel = 0;
    if (sxd.selecton == 1)
        sxd.CrossHair(dim.KlMouseX, dim.KlMouseY, a.PickCrossOn, a.PickCrossSel);
    a.oldselecton = 0;
    sxd.selectoff = 0;
    if (sxd.selecton == 2)
        sxd.ResetMousePos();
    else
        sxd.selecton = 0;

    if (sxd.mselect == 1) {
        sxd.mselect = 0;
        kelo.NoSelectMsg();
        LibGen::Beep(); // the bell of a failed pick is the host's
    } else if (!sxd.SelectStr.empty() && !sxd.extstr.empty() && sxd.extendon != 0) {
        // The pass has just left the picked segment in extstr: this pick
        // extends or trims it.
        sxd.extendoff = 1;
        sxd.selecton = 0;
        if (sxd.extendon == 2)
            a.TrimSelKeep = sxd.SelectStr;
        sxd.ShowObjects(0);
        sxd.extendoff = 0;
        if (sxd.extcnt == 0) {
            kelo.NoExtendTrimMsg(sxd.extendon);
        } else if (sxd.extendon == 2) {
            sxd.refrxyz = 3;
            sxd.ShowObjects(0); // the trimmed items shown again
        }
        if (sxd.extendon == 2) {
            sxd.SelectStr = a.TrimSelKeep;
            a.TrimSelKeep.clear();
            sxd.refrxyz = 0;
        }
        sxd.selecton = 2;
        sxd.extstr.clear();
    } else if (sxd.lineon != 0 && a.OsnapOn != 0) {
        ObjectSnapResolution(a);
    } else if (sxd.intersecon == 0 && sxd.selecton != 2) {
        const size_t per = a.llnff > 0 ? static_cast<size_t>(a.llnff) : 3;
        kelo.SelectMsg(static_cast<float>(sxd.SelectStr.size() / per));
    }
}

void KeloActionInterpreter::ObjectSnapResolution(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();
    sxd.selx1m = a.LastPickX1;
    sxd.sely1m = a.LastPickY1;
    sxd.selx2m = a.LastPickX2;
    sxd.sely2m = a.LastPickY2;
    a.HasBasePoint = (!sxd.VertexSel.empty() && a.SelectV == 1) || sxd.firstsec > 0 ? 1 : 0;
    cGeomLib geom;
    switch (a.OsnapOn) {
    case 4: // Vertical: the foot from the base point; nothing without one
        if (a.HasBasePoint == 1) {
            geom.PerpendicularFoot(a.FirstX, a.FirstY, sxd.selx1m, sxd.sely1m, sxd.selx2m, sxd.sely2m, a.NewX, a.NewY);
            PointStep();
        }
        break;
    case 5: // Intersec
        if (sxd.intersecoff == 1 && sxd.intersecon == 1) {
            a.NewX = sxd.selx1m;
            a.NewY = sxd.sely1m;
            IntersectionReset();
            PointStep();
        } else {
            a.OsnapOn = 0;
            IntersectionReset();
            kelo.NoIntersecMsg();
            LibGen::Beep();
        }
        break;
    case 6:
    case 7: {
        geom.MidPoint(a.SelWinX1, a.SelWinY1, a.SelWinX2, a.SelWinY2, a.NewX, a.NewY);
        a.SnapFound = 0;
        std::string first, second;
        PrgRest::GetMessageText(PickNoWord, first, Parts());
        if (a.OsnapOn == 6 && a.HasBasePoint == 1) {
            geom.TangentPointOnCircle(a.FirstX, a.FirstY, sxd.selx1m, sxd.sely1m, sxd.selx2m, sxd.sely2m, a.NewX,
                                      a.NewY, a.SnapFound);
            PrgRest::GetMessageText(PickTangentWord, second, Parts());
        } else if (a.OsnapOn == 7) {
            geom.TangentPointOnEllipse(a.FirstX, a.FirstY, sxd.selx1m, sxd.sely1m, sxd.selx2m, sxd.sely2m, a.NewX,
                                       a.NewY, a.SnapFound);
            PrgRest::GetMessageText(PickQuadrantWord, second, Parts());
        }
        if (a.SnapFound != 1) {
            sxd.sxdmsg(first + second, 1);
            LibGen::Beep();
        } else {
            PointStep();
        }
        break;
    }
    case 9: // the user's snap: the point the pass left
        a.NewX = sxd.selx1m;
        a.NewY = sxd.sely1m;
        IntersectionReset();
        PointStep();
        break;
    default: // Endpoint, Midpoint, Nearest on the segment the pass left
        cModSxd1::endpointmth(a.OsnapOn, sxd.selx1m, sxd.sely1m, sxd.selx2m, sxd.sely2m, sxd.selxc, sxd.selyc, a.NewX,
                              a.NewY);
        PointStep();
        break;
    }
    a.OsnapOn = 0;
}
