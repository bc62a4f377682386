// Keyboard, mouse, focus and visibility notifications of the control's
// window: the control's events, the left press and release positions the
// interpreter reads, an engine step after each mouse notification, and the
// three drags the control carries out itself: pan, dynamic zoom and the
// grips of the selection region.
#include "control/shell/KeloShell.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

// A pixel position rounded to a whole pixel, halves to even.
int32_t Whole(double v)
{
    return rt::CLng(v);
}

KeloInstance& Need(KeloInstance* in)
{
    if (!in)
        throw rt::Error(91);
    return *in;
}

// Puts a flag back when the scope ends, also when a call in it fails: the
// brackets of the drag steps must never leave the control deaf to the mouse
// and the timer, or the drawing without automatic redraw.
struct Restore {
    bool& ref;
    bool value;
    ~Restore() { ref = value; }
};

} // namespace

// ---- Focus, visibility, hit test and keys -----------------------------------------------

void KeloShell::EnterFocus()
{
    host_.SetIndex();
    if (!host_.Enabled())
        return;
    if (!PauseKeloEvents_)
        Raise.EnterFocus();
    if (KeloInstance* in = host_.Instance())
        in->Commands().CtrlEnterFocus = true;
}

void KeloShell::ExitFocus()
{
    host_.SetIndex();
    if (host_.Enabled() && !PauseKeloEvents_)
        Raise.ExitFocus();
}

void KeloShell::Hide()
{
    host_.SetIndex();
    host_.AbortPrinting();
    if (!PauseKeloEvents_)
        Raise.Hide();
}

void KeloShell::Show()
{
    host_.SetIndex();
    if (!PauseKeloEvents_)
        Raise.Show();
}

void KeloShell::HitTest(float& X, float& Y, int16_t& HitResult)
{
    host_.SetIndex();
    if (host_.Enabled() && !PauseKeloEvents_)
        Raise.HitTest(X, Y, HitResult);
}

void KeloShell::KeyDown(int16_t& KeyCode, int16_t& Shift)
{
    host_.SetIndex();
    Raise.KeyDown(KeyCode, Shift);
    UpdateMousePointer();
}

void KeloShell::KeyPress(int16_t& KeyAscii)
{
    host_.SetIndex();
    Raise.KeyPress(KeyAscii);
    UpdateMousePointer();
}

void KeloShell::KeyUp(int16_t& KeyCode, int16_t& Shift)
{
    host_.SetIndex();
    Raise.KeyUp(KeyCode, Shift);
    UpdateMousePointer();
}

// ---- Mouse ---------------------------------------------------------------------------------

void KeloShell::MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    host_.SetIndex();
    Raise.MouseDown(Button, Shift, X, Y);
    if (!fSessionOn)
        return UpdateMousePointer();
    KeloInstance& in = Need(host_.Instance());
    cModKelo& kelo = in.Commands();
    if (Button == 1 && !kelo.EventMouseDown) {
        kelo.CtrlMouseX = Whole(X);
        kelo.CtrlMouseY = Whole(Y);
        kelo.EventMouseDown = true;
    }
    kelo.EventMouseUp = false;
    if (fErasingArrays)
        return;
    cKeloDim& dim = in.Dim();
    if (dim.StopMouseOn)
        return UpdateMousePointer();
    if (Button == 1)
        BeginDrag(X, Y);
    if (!fDragOn) {
        bool fromMouse = false;
        StepEngine(fromMouse);
        if (dim.StopTimerOn)
            PumpEvents();
    }
    UpdateMousePointer();
}

void KeloShell::MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    host_.SetIndex();
    if (!IsDragging())
        Raise.MouseUp(Button, Shift, X, Y);
    if (!fSessionOn)
        return UpdateMousePointer();
    KeloInstance& in = Need(host_.Instance());
    cModKelo& kelo = in.Commands();
    if (Button == 1 && !kelo.EventMouseUp) {
        kelo.CtrlMouseX = Whole(X);
        kelo.CtrlMouseY = Whole(Y);
        kelo.EventMouseUp = true;
    }
    kelo.EventMouseDown = false;
    if (fErasingArrays)
        return;
    cKeloDim& dim = in.Dim();
    if (Button == 1) {
        if (IsDragging())
            dim.PauseClick = true; // the click after the release ends no drag's business
        EndDrag(X, Y);
    }
    if (!dim.StopMouseOn) {
        bool fromMouse = false;
        StepEngine(fromMouse);
        if (dim.StopTimerOn)
            PumpEvents();
    }
    UpdateMousePointer();
}

void KeloShell::Click()
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in) {
        Raise.Click();
        return;
    }
    cKeloDim& dim = in->Dim();
    if (!dim.PauseClick && !IsDragging())
        Raise.Click();
    dim.PauseClick = false;
    if (fSessionOn) {
        if (fErasingArrays)
            return;
        if (!dim.StopMouseOn) {
            bool fromMouse = true;
            StepEngine(fromMouse);
            if (!host_.ActionInProgress() || dim.StopTimerOn)
                PumpEvents();
        }
    }
    if (in->Prop().AutoOSnap() != 0) {
        // The click's own point is taken by the step that waits for the
        // button; arming the snap point before it would give that click
        // the point of an earlier marker instead of the pointer's.
        if (fStepBusy)
            fSnapArmAfterStep = true;
        else
            HideSnapMarker(true);
    }
    UpdateMousePointer();
}

void KeloShell::DblClick()
{
    host_.SetIndex();
    if (!IsDragging())
        Raise.DblClick();
    UpdateMousePointer();
}

void KeloShell::MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (in && in->Dim().PauseMouseMove)
        return; // the move the grip drag caused by placing the pointer
    fMouseMoved = true;
    Raise.MouseMove(Button, Shift, X, Y);
    const bool keptStopTimerOn = in ? in->Dim().StopTimerOn : false;
    if (!fSessionOn)
        return UpdateMousePointer();
    if (fErasingArrays)
        return;
    KeloInstance& inst = Need(in);
    cKeloDim& dim = inst.Dim();
    if (inst.Prop().AutoOSnap() != 0) {
        if (host_.GetOSnapStatus() != 0)
            HideSnapMarker(true);
        else
            TrackAutoOSnap(Whole(X), Whole(Y));
    }
    if (dim.StopMouseOn)
        return UpdateMousePointer();
    const int16_t g = host_.MouseInRgn();
    if (Button >= 2 || (g == -1 && !fDragOn)) {
        bool fromMouse = false;
        StepEngine(fromMouse);
        if (dim.StopTimerOn)
            PumpEvents();
        return UpdateMousePointer();
    }
    UpdateMousePointer();
    if (Button == 1 && fDragOn) {
        if (dim.PanOn || dim.ZoomDynamicOn) {
            PanStep(X, Y, keptStopTimerOn);
        } else if (!GripStep(X, Y)) {
            return;
        }
    } else {
        AbortDrag();
    }
    UpdateMousePointer();
}

// ---- Drags ---------------------------------------------------------------------------------

void KeloShell::BeginDrag(float& X, float& Y)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || in->klIndex() == 0)
        return;
    cKeloDim& dim = in->Dim();
    cKeloProp& prop = in->Prop();
    if (!dim.PanOn && !dim.ZoomDynamicOn && !prop.SelectRegionOn())
        return;
    if (fDragOn || prop.RegionDragDisable() || LockEdit_)
        return;
    const int16_t g = host_.MouseInRgn();
    if (!dim.PanOn && !dim.ZoomDynamicOn && (g == -1 || g > 8))
        return;
    host_.DispatchCommand(204); // HideCursor_m
    lDragNowX = lDragLastX = Whole(X);
    lDragNowY = lDragLastY = Whole(Y);
    iDragRegion = g;
    fDragOn = true;
}

void KeloShell::PanStep(float X, float Y, bool keptStopTimerOn)
{
    KeloInstance& in = Need(host_.Instance());
    cKeloDim& dim = in.Dim();
    cModSxd& sxd = in.Store();
    // The drawing follows the mouse: a move to the right moves the window
    // to the left; y grows upwards in the drawing and downwards on screen.
    auto sign = [](double v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; };
    const double ddx = lDragLastX - static_cast<double>(X);
    const double ddy = static_cast<double>(Y) - lDragLastY;
    dim.PanX = sign(ddx) * sxd.DrawUnitsX(Whole(std::fabs(ddx)));
    dim.PanY = sign(ddy) * sxd.DrawUnitsY(Whole(std::fabs(ddy)));
    {
        // The timer and the mouse wait for the step; both are given back
        // however it ends.
        Restore mouse{dim.StopMouseOn, false};
        Restore timer{dim.StopTimerOn, keptStopTimerOn};
        dim.StopMouseOn = true;
        dim.StopTimerOn = true;
        host_.DispatchCommand(dim.PanOn ? -117 : -118); // PgPan_c, PgDynamic_c
        // The one engine step a drag lets through.
        Restore drag{fDragOn, true};
        fDragOn = false;
        bool fromMouse = false;
        StepEngine(fromMouse);
    }
    lDragLastX = Whole(X);
    lDragLastY = Whole(Y);
}

bool KeloShell::GripStep(float X, float Y)
{
    if (LockEdit_)
        return false;
    KeloInstance& in = Need(host_.Instance());
    lDragNowX = Whole(X);
    lDragNowY = Whole(Y);
    int32_t dx = lDragNowX - lDragLastX;
    int32_t dy = in.Prop().OriginTopLeft() ? lDragNowY - lDragLastY : lDragLastY - lDragNowY;
    bool fNewMousePos = false;
    if (host_.DragRgn(iDragRegion, dx, dy, fNewMousePos)) {
        if (fNewMousePos) {
            host_.GetMouseXY(lDragLastX, lDragLastY);
        } else {
            lDragLastX = lDragNowX;
            lDragLastY = lDragNowY;
        }
    }
    return true;
}

void KeloShell::EndDrag(float& /*X*/, float& /*Y*/)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || in->klIndex() == 0 || !fDragOn)
        return;
    cKeloDim& dim = in->Dim();
    cKeloProp& prop = in->Prop();
    if (dim.PanOn || dim.ZoomDynamicOn)
        return ResetDrag(); // the window moved step by step
    // Every other end leaves the drag on; the next plain move abandons it.
    if (!prop.SelectRegionOn() || LockEdit_)
        return;
    rt::OneBased<int32_t> selected = host_.SelectedHandles();
    if (selected.empty())
        return;
    std::vector<int32_t> handles = selected.Padded(); // the event's array
    KeloStretch_t b;
    b.xNewMin = dim.xMinSel;
    b.yNewMin = dim.yMinSel;
    b.xNewMax = dim.xMaxSel;
    b.yNewMax = dim.yMaxSel;
    LibMath::OrderRectS(b.xNewMin, b.yNewMin, b.xNewMax, b.yNewMax);
    float zMin = 0, zMax = 0;
    host_.BoundsSelectedItems_Get(b.xOldMin, b.yOldMin, zMin, b.xOldMax, b.yOldMax, zMax);
    LibMath::OrderRectS(b.xOldMin, b.yOldMin, b.xOldMax, b.yOldMax);
    prgSxd4::SnapStretchBox(b, in->klIndex());
    if (LibMath::SamePointExact(b.xOldMin, b.yOldMin, b.xNewMin, b.yNewMin) &&
        LibMath::SamePointExact(b.xOldMax, b.yOldMax, b.xNewMax, b.yNewMax))
        return;
    bool fCancel = false;
    Raise.SelectRegionStretch(handles, b.xOldMin, b.yOldMin, b.xOldMax, b.yOldMax, b.xNewMin, b.yNewMin, b.xNewMax,
                              b.yNewMax, fCancel);
    if (fCancel)
        return;
    const int16_t kind = dim.KindSelected;
    const bool redraw = AutoRedraw();
    struct Back {
        KeloShell& s;
        cKeloDim& dim;
        int16_t kind;
        bool redraw;
        ~Back()
        {
            dim.KindSelected = kind;
            s.AutoRedraw(redraw);
        }
    } back{*this, dim, kind, redraw};
    AutoRedraw(false);
    if (host_.StretchItems(selected, b)) {
        host_.SelectItems(selected, 0); // Any_i
        ResetDrag();
    }
}

void KeloShell::AbortDrag()
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in)
        return ResetDrag();
    cKeloDim& dim = in->Dim();
    if (dim.PanOn || dim.ZoomDynamicOn)
        return ResetDrag();
    if (!in->Prop().SelectRegionOn())
        return;
    if (!fDragOn)
        return ResetDrag();
    ResetDrag();
    if (in->Prop().SelectRegionOn()) {
        // The grips go back to the selection's true extents.
        float a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        host_.BoundsSelectedItems_Get(a, b, c, d, e, f);
        host_.RefreshSelectRegion(false);
    }
}

bool KeloShell::IsDragging()
{
    KeloInstance* in = host_.Instance();
    if (!in)
        return false;
    if (in->Dim().PanOn || in->Dim().ZoomDynamicOn || in->Prop().SelectRegionOn())
        return fDragOn;
    return false;
}

void KeloShell::ResetDrag()
{
    lDragNowX = lDragNowY = lDragLastX = lDragLastY = 0;
    fDragOn = false;
}

void KeloShell::HideSnapMarker(bool armed)
{
    host_.Shape1().hide();
    KeloInstance* in = host_.Instance();
    if (in && in->Prop().oAutoOSnap)
        in->Prop().oAutoOSnap->AutoOSnapVisible = armed;
}
