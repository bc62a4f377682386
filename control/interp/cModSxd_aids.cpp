// The drawing aids and the view frame, each its own handler of one table:
// the grid (Grid 87, Grid_On 88, Grid_Off 89), the snap (Snap 90), the
// toggles (Fasttext 104, Ortho 105, SetGrid 106, SetSnap 107, Plane 134),
// the plane, single-stroke font and no-width switches (135 to 138, 140,
// 141), the drawing limits (UserLimits 109), the window's new size
// (Resize_c 200), pan and dynamic zoom (209, 210); and cModKelo's
// NearSnapGridEtc and PlaneOnOff. Grid and snap values reach the control's
// properties, so that the host sees them.
#include "control/interp/KeloActionInterpreter.h"
#include "control/interp/CommandRows.h"

#include "control/api/cKeloNav.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t AidsAll_c = 3;
constexpr int16_t AidsFastTextOn_c = 46, AidsFastTextOff_c = 47;
constexpr int16_t AidsOrthoOn_c = 58, AidsOrthoOff_c = 59;
constexpr int16_t AidsGrid_c = 87, AidsGridOff_c = 89, AidsSnap_c = 90;
constexpr int16_t AidsFasttext_c = 104, AidsOrtho_c = 105, AidsSetGrid_c = 106, AidsSetSnap_c = 107;
constexpr int16_t AidsPlane_c = 134, AidsPlaneOn_c = 135, AidsPlaneOff_c = 136;
constexpr int16_t AidsFont0On_c = 137, AidsNoWidthOn_c = 140;
constexpr int16_t AidsZoomPan_c = 209;

constexpr KeloBool AidsTrue = -1, AidsFalse = 0;

// The grid switch reaches the properties; the crosshair goes back to the
// pointer.
void AidsGridPropertyUpdate(CommandStep& s)
{
    NeedPart(s.parts.KeloProp).GridOn(s.sxd.GridOn == 1 ? AidsTrue : AidsFalse);
    s.sxd.ResetMousePos();
}

StepEnd AidsGrid(CommandStep& s)
{
    KeloActionState& a = s.a;
    s.in.CommandEnd();
    const int16_t poio = 0; // two spacings
    NeedPart(s.parts.Instance).Commands().GridDialogBox(poio, a.viewcl, a.GridBoxAns, a.GridDX, a.GridDY);
    if (a.GridBoxAns == 1 && a.GridDX * a.GridDY != 0) {
        a.GridBoxAns = 0;
        a.GridRefresh = 1;
        if (s.sxd.GridOn == 1) {
            s.sxd.drawchange = 1;
        } else {
            s.sxd.GridOn = 1;
            s.sxd.RefreshActionGrid();
        }
    }
    cKeloProp& prop = NeedPart(s.parts.KeloProp);
    prop.GridStepX(a.GridDX);
    prop.GridStepY(a.GridDY);
    AidsGridPropertyUpdate(s);
    return StepEnd::End;
}

StepEnd AidsGridOn(CommandStep& s)
{
    KeloActionState& a = s.a;
    if (s.sxd.GridOn != 0)
        return StepEnd::Unable;
    s.in.CommandEnd();
    if (a.GridDX == 0 || a.GridDY == 0) {
        // The spacing is asked first; Grid then switches the grid on.
        s.in.QueueFollowUp(a, AidsGrid_c);
        return StepEnd::End;
    }
    s.sxd.GridOn = 1;
    a.GridRefresh = 1;
    AidsGridPropertyUpdate(s);
    return StepEnd::End;
}

StepEnd AidsGridOff(CommandStep& s)
{
    if (s.sxd.GridOn != 1)
        return StepEnd::Unable;
    s.in.CommandEnd();
    s.sxd.GridOn = 0;
    s.sxd.drawchange = 1;
    AidsGridPropertyUpdate(s);
    return StepEnd::End;
}

StepEnd AidsSnap(CommandStep& s)
{
    KeloActionState& a = s.a;
    cKeloProp& prop = NeedPart(s.parts.KeloProp);
    s.in.CommandEnd();
    const float OldSnapX = prop.SnapStepX(), OldSnapY = prop.SnapStepY();
    int16_t boxans = 0;
    if (NeedPart(s.parts.KeloDim).AutoAction) {
        // The host gave the steps (SetSnapDxy).
        boxans = 1;
        a.GridMdx = a.AutoSnapDx;
        a.GridMdy = a.AutoSnapDy;
    } else {
        const int16_t poio = 0;
        NeedPart(s.parts.Instance).Commands().GridDialogBox(poio, a.viewcl, boxans, a.GridMdx, a.GridMdy);
    }
    if (boxans == 1) {
        // A zero step switches the snap off; the steps are kept all the same.
        const bool off = a.GridMdx == 0 || a.GridMdy == 0;
        s.sxd.SnapOn = off ? 0 : 1;
        prop.SnapOn(off ? AidsFalse : AidsTrue);
    } else {
        a.GridMdx = OldSnapX;
        a.GridMdy = OldSnapY;
    }
    prop.SnapStepX(a.GridMdx);
    prop.SnapStepY(a.GridMdy);
    return StepEnd::End;
}

StepEnd AidsToggle(CommandStep& s)
{
    KeloActionState& a = s.a;
    cModKelo::NearSnapGridEtc(a.energty, s.sxd.FastTextOn, a.energbuf, a.delcmnd, s.sxd.OrthoOn, s.sxd.GridOn,
                              s.sxd.SnapOn, s.sxd.PlaneOn);
    return StepEnd::End;
}

StepEnd AidsPlaneSwitch(CommandStep& s)
{
    cModKelo::PlaneOnOff(s.a.energty, s.sxd.PlaneOn);
    s.a.delcmnd = 1;
    s.sxd.ResetMousePos();
    return StepEnd::End;
}

// Font0_On/Off (137, 138) and NoWidth_On/Off (140, 141): a switch that
// changed redraws everything with its texts and arcs.
StepEnd AidsDisplaySwitch(CommandStep& s)
{
    cModSxd2& sxd2 = NeedPart(s.parts.ModSxd2);
    int16_t command = s.a.energty, changed = 0;
    if (command == AidsFont0On_c || command == AidsFont0On_c + 1)
        sxd2.Font0OnOff(command, changed);
    else
        sxd2.NoPaxosOnOff(command, changed);
    s.a.delcmnd = 1;
    if (changed != 0) {
        if (command < AidsNoWidthOn_c)
            s.sxd.RefrTxtArc[0] = 1;
        s.sxd.drawchange = 1;
    }
    return StepEnd::End;
}

StepEnd AidsUserLimits(CommandStep& s)
{
    cModSxd& sxd = s.sxd;
    s.in.CommandEnd();
    int16_t boxans = 0;
    NeedPart(s.parts.Instance)
        .Commands()
        .LimitsDialogBox(s.a.viewcl, boxans, sxd.wdmaxx, sxd.wdminx, sxd.wdmaxy, sxd.wdminy, sxd.wdmaxz, sxd.wdminz);
    if (boxans == 1) {
        // All then shows the new limits: it is taken only away from the
        // first view.
        sxd.ZoomStackIdx = 2;
        s.in.QueueFollowUp(s.a, AidsAll_c);
    }
    return StepEnd::End;
}

StepEnd AidsResize(CommandStep& s)
{
    cModSxd& sxd = s.sxd;
    if (sxd.ZoomStackIdx == 1) {
        sxd.ResetScreen();
        sxd.FindSxdMaxMinXYZ();
        sxd.SxdWindowSize();
        s.in.ZoomUndoPush();
        s.in.ZoomToLimits();
    } else {
        // Zoomed in: the scale stays and the window's right and bottom
        // edges move with the window's size, so that its top left stays.
        cKeloNav& nav = NeedPart(s.parts.KeloNav);
        const float dx = sxd.DrawUnitsX(nav.ScaleWidth() - sxd.scrwx);
        const float dy = sxd.DrawUnitsY(nav.ScaleHeight() - sxd.scrwy);
        sxd.zx2 += dx;
        sxd.zy1 -= dy;
        sxd.ResetScreen();
        sxd.ZoomRange(sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2);
        s.in.ScrollStepRefresh();
    }
    s.in.RedrawRequest(true);
    s.a.delcmnd = 1;
    NeedPart(s.parts.KeloDim).ZoomChange = true;
    return StepEnd::End;
}

StepEnd AidsPanZoom(CommandStep& s)
{
    s.in.RunningCommandCancel();
    if (s.sxd.lineon != 0)
        s.in.ResetCrosshair();
    cKeloDim& dim = NeedPart(s.parts.KeloDim);
    if (s.a.energty == AidsZoomPan_c)
        dim.PanOn = true;
    else
        dim.ZoomDynamicOn = true;
    return StepEnd::End;
}

} // namespace

StepEnd KeloActionInterpreter::DrawingAids(int16_t& /*mode*/)
{
    static const CommandRow kRows[] = {
        {87, 87, &AidsGrid},
        {88, 88, &AidsGridOn},
        {89, 89, &AidsGridOff},
        {90, 90, &AidsSnap},
        {104, 107, &AidsToggle},
        {134, 134, &AidsToggle},
        {135, 136, &AidsPlaneSwitch},
        {137, 138, &AidsDisplaySwitch},
        {140, 141, &AidsDisplaySwitch},
        {109, 109, &AidsUserLimits},
        {200, 200, &AidsResize},
        {209, 210, &AidsPanZoom},
    };
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    CommandStep s{*this, Parts(), sxd.ActionState, sxd};
    return RunCommandRows(kRows, s);
}

void cModKelo::NearSnapGridEtc(int16_t energty, int16_t FastTextOn, std::string& energbuf, int16_t& delcmnd,
                               int16_t OrthoOn, int16_t GridOn, int16_t& SnapOn, int16_t PlaneOn)
{
    int16_t next = 0;
    switch (energty) {
    case AidsFasttext_c:
        next = FastTextOn == 1 ? AidsFastTextOff_c : AidsFastTextOn_c;
        break;
    case AidsOrtho_c:
        next = OrthoOn == 1 ? AidsOrthoOff_c : AidsOrthoOn_c;
        break;
    case AidsSetGrid_c:
        next = GridOn == 1 ? AidsGridOff_c : AidsGrid_c;
        break;
    case AidsSetSnap_c:
        if (SnapOn == 1)
            SnapOn = 0;
        else
            next = AidsSnap_c;
        break;
    case AidsPlane_c:
        next = PlaneOn == 1 ? AidsPlaneOff_c : AidsPlaneOn_c;
        break;
    default:
        break;
    }
    if (next != 0)
        energbuf += LibMath::IntToBin2(next);
    delcmnd = 1;
}

void cModKelo::PlaneOnOff(int16_t energty, int16_t& PlaneOn)
{
    if (energty == AidsPlaneOn_c)
        PlaneOn = 1;
    else if (energty == AidsPlaneOff_c)
        PlaneOn = 0;
}
