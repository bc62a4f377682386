// One polling step of mouse and keys: the pending key, one poll of the
// mouse bridge, the snap, the crosshair following the pointer, the event
// code of what the mouse did, and the interpreter's entry to it.
#include "control/store/cModSxd2.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowHandles.h"

#include <QWidget>

namespace {

constexpr float kPollNoMouse = 5000;

// The stored click's position (the bridge's function 5, which collects a
// click stored over the control).
void PollStoredClick(cModKelo& bridge, int16_t& x, int16_t& y, int16_t& m2)
{
    int16_t m1 = 5, fFreeze = -1;
    bridge.gMouse(m1, m2, x, y, fFreeze);
}

} // namespace

// Reports a stored click with m2 of 2 once. Its position is kept in CancelX and CancelY, so a
// second call that finds the same click at, say, (40, 60) does not raise the cancel again. An
// Mcancel already at 1 is left standing, which lets one step call this several times.
void cModSxd2::MouseCancel(int16_t& Mcancel)
{
    if (Mcancel == 1)
        return;
    int16_t x = 0, y = 0, m2 = 0;
    PollStoredClick(NeedPart(parts_.Instance).Commands(), x, y, m2);
    if (m2 == 2 && (x != CancelX || y != CancelY)) {
        Mcancel = 1;
        CancelX = x, CancelY = y;
    }
}

// Carries out one step and leaves its outcome in cs, or in eventmouse: 0 nothing or a key, 1 a
// move, 2 a click, 3 a press with movement, 4 the second click of a pair, 5 a click while
// selecting or drawing a line. Zoom clicks are told through klikevent and klikx, kliky instead.
// The result is false only when the bridge did not take the poll.
bool cModSxd2::FastSxdKleidi(std::string& cs, int16_t& SnapOn, float& GridMdx, float& GridMdy, int32_t& xminv,
                             int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv, int16_t& eventmouse, int16_t& OrthoOn,
                             int16_t& stauroson, int16_t& oldstauros, int16_t& oldselecton, int32_t& oldxm,
                             int32_t& oldym, int16_t& nowin, int16_t& checkclick, int16_t& selecton,
                             int16_t& lineon, int16_t& zoomon, int16_t& oldeventm, int16_t& klikevent,
                             int32_t& klikx, int32_t& kliky, int16_t& Click, int16_t& Mmove)
{
    (void)OrthoOn; // for the coordinate text, which shows nothing
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // Leaves before cs and Mmove are cleared, so the caller finds them unchanged during a pan or
    // dynamic zoom.
    if (dim.PanOn || dim.ZoomDynamicOn)
        return true;
    cs.clear();
    Mmove = 0;
    cModKelo& bridge = NeedPart(parts_.Instance).Commands();
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    cModLb1* lb1 = parts_.ModLb1;

    if (dim.MouseType == kPollNoMouse) {
        // No mouse: the mouse of an earlier step comes back; otherwise the
        // pending key is read once. The control's only thread never waits
        // here for a key nothing may deliver.
        if (PollMouseType != 0) {
            PrgRest::SetMouseType(PollMouseType, klIndex());
            return true;
        }
        if (lb1)
            lb1->keystroke(cs);
        return true;
    }
    // Kept so that the branch above can restore this mouse if a later step finds none.
    PollMouseType = dim.MouseType;

    int16_t Mcancel = 0, m2 = 0, seen = 0;
    bool moved = false, snapped = false;
    float wx = 0, wy = 0;
    // Snaps the pointer: its pixels go to drawing coordinates, StrogSnap may shift them, and only
    // a shifted point is written back to KeloDim as pixels. Selecting and zooming work with the
    // unsnapped pointer.
    auto snap = [&] {
        if (SnapOn != 1 || selecton != 0 || zoomon != 0 || (dim.SelectPoints && dim.SelectPointsFree))
            return;
        float vav = 0;
        int16_t xm = dim.KlMouseX, ym = dim.KlMouseY;
        sxd.SxdMouseXY(xm, ym, wx, wy, vav);
        int16_t maa = 0;
        StrogSnap(SnapOn, GridMdx, GridMdy, wx, wy, maa);
        if (maa != 0) {
            snapped = true;
            float x = wx, y = wy;
            sxd.SxdIntPoint(x, y, dim.KlMouseX, dim.KlMouseY);
        }
    };
    auto inside = [&](int32_t x, int32_t y) { return LibMath::PtInMinMaxL(x, y, xminv, yminv, xmaxv, ymaxv) != 0; };

    MouseCancel(Mcancel);
    int16_t startX = 0, startY = 0;
    PollStoredClick(bridge, startX, startY, seen);
    bool polls = true, skipToEnd = false;
    // A waiting click (Click of 1) goes before the cancel. Otherwise the passes are skipped and
    // the end of the step reports the cancel.
    if (Mcancel == 1) {
        if (Click == 1)
            Mcancel = 0;
        else
            skipToEnd = true;
    }
    if (!skipToEnd) {
        // A stored position other than the one at the end of the last step means a click arrived
        // in between. Click of 2 makes the pass fetch it through takelastpress, even if the button
        // is up again by now.
        if (Click == 0 && (startX != PollEndX || startY != PollEndY))
            Click = 2;
        if (Click == 1) {
            Click = 0;
            int16_t x = 0, y = 0;
            PollStoredClick(bridge, x, y, seen);
            if (!inside(x, y)) {
                // A click outside the window is delivered at once.
                moved = false;
                nowin = 0;
                m2 = 1;
                dim.KlMouseX = x, dim.KlMouseY = y;
                snap();
                polls = false;
            }
        }
    }

    // Normally runs once; it repeats only when the pointer moves during the wait for the second
    // click's release. With polls false the first turn goes straight to the event code, using the
    // values set above.
    for (bool again = !skipToEnd; again;) {
        again = false;
        if (polls) {
            if (oldeventm == 5)
                oldeventm = 4;
            for (;;) {
                eventmouse = 0;
                moved = false;
                if (lb1)
                    lb1->keystroke(cs);
                // A key goes before the mouse: the step ends with eventmouse 0 and without polling
                // the pointer.
                if (!cs.empty()) {
                    eventmouse = 0;
                    skipToEnd = true;
                    break;
                }
                if (Click == 2) {
                    sxd1.takelastpress(m2);
                } else if (!sxd1.MouseNow(m2)) {
                    return false;
                }
                MouseCancel(Mcancel);
                Click = 0;
                // Compared with the position read at the end of the pass, to notice a click stored
                // while the crosshair was being redrawn.
                int16_t passX = 0, passY = 0;
                PollStoredClick(bridge, passX, passY, seen);
                snap();
                nowin = inside(dim.KlMouseX, dim.KlMouseY) ? 1 : 0;
                if (dim.KlMouseX != oldxm || dim.KlMouseY != oldym) {
                    if (nowin == 1 && !snapped) {
                        float vav = 0;
                        int16_t xm = dim.KlMouseX, ym = dim.KlMouseY;
                        sxd.SxdMouseXY(xm, ym, wx, wy, vav);
                    }
                    // The first call gets the old position and state to take the drawn crosshair
                    // away, the second draws it anew. The old values may therefore change only
                    // between the two calls.
                    sxd.CrossHair(oldxm, oldym, oldstauros, oldselecton);
                    if (stauroson == 1)
                        oldxm = dim.KlMouseX, oldym = dim.KlMouseY;
                    oldstauros = stauroson;
                    oldselecton = selecton;
                    sxd.CrossHair(oldxm, oldym, oldstauros, oldselecton);
                    moved = true;
                    Mmove = 1;
                }
                MouseCancel(Mcancel);
                int16_t endX = 0, endY = 0;
                PollStoredClick(bridge, endX, endY, seen);
                // When the pass itself saw no button, Click of 2 asks for one more to fetch the
                // new click. That pass always ends with m2 of 1, so there are never more than two
                // in a row.
                if (checkclick != 1 || (endX == passX && endY == passY))
                    break;
                // A click was stored during the pass.
                if (!cs.empty() || m2 != 0) {
                    Click = -1;
                    break;
                }
                Click = 2;
            }
            if (skipToEnd)
                break;
            checkclick = 0;
        }
        polls = true;
        dim.MousePress = m2 != 0 ? 1.0f : 0.0f;
        if (nowin == 1 && m2 != 0) {
            if (zoomon != 0) {
                // eventmouse stays 0 here. klikevent goes to 1 only from 0, and the branch for a
                // released button resets it, so a held button does not count as a new click.
                klikx = dim.KlMouseX, kliky = dim.KlMouseY;
                if (klikevent == 0)
                    klikevent = 1;
            } else if (selecton != 0 || lineon != 0) {
                klikx = dim.KlMouseX, kliky = dim.KlMouseY;
                eventmouse = 5;
            } else if (moved) {
                eventmouse = 3;
            } else if (oldeventm == 2) {
                // The second click of a pair: wait for the button to read up;
                // a pointer that moves meanwhile starts the passes again.
                const int32_t hwnd = NeedPart(parts_.KeloNav).hwnd();
                // Ends when the pointer moves, the button reads up, or the window is gone or
                // hidden. DoEvents lets the release arrive but may also close the window, so the
                // window is looked up from its handle on each round.
                for (;;) {
                    int16_t m1 = 3, b = 0, x = 0, y = 0, fFreeze = 0;
                    bridge.gMouse(m1, b, x, y, fFreeze);
                    if (x != dim.KlMouseX || y != dim.KlMouseY) {
                        again = true;
                        break;
                    }
                    if (b == 0) {
                        eventmouse = 4;
                        break;
                    }
                    const QWidget* window = forms::WindowFromHandle(hwnd);
                    if (!window || !window->isVisible()) {
                        eventmouse = 4;
                        break;
                    }
                    forms::DoEvents();
                }
            } else {
                // A button still held after a press with movement remains 3 while the pointer
                // rests; otherwise this is a first click, 2.
                eventmouse = oldeventm == 3 ? 3 : 2;
            }
        } else if (nowin == 1 && zoomon != 0 && m2 == 0) {
            // The free corner of the zoom window follows the pointer.
            klikx = dim.KlMouseX, kliky = dim.KlMouseY;
            klikevent = 0;
        } else if (nowin == 0 && m2 != 0) {
            eventmouse = 2;
        } else {
            eventmouse = moved ? 1 : 0;
        }
    }

    MouseCancel(Mcancel);
    // The next step compares its stored click with this position, so it must be read after the
    // last pass.
    PollStoredClick(bridge, PollEndX, PollEndY, seen);
    oldeventm = eventmouse;
    checkclick = 0;
    if (Mcancel == 1) {
        // The cancel replaces any key read in this step. Click of -1 matches none of the tests at
        // the start of the next step, which then polls normally and sets it back to 0.
        cs = std::string(1, '\x03');
        eventmouse = 0;
        klikevent = 0;
        Click = -1;
        dim.MousePress = 0;
    }
    return true;
}

// Keeps the polling state between steps: the arguments go by reference to ActionState and the
// members of this object, so each step finds what the last one left. Returns 0 when the bridge did
// not take the poll, otherwise 1.
int16_t cModSxd::sxdkleidi(std::string& cs)
{
    KeloActionState& a = ActionState;
    const bool ok = NeedPart(parts_.ModSxd2).FastSxdKleidi(
        cs, SnapOn, a.GridMdx, a.GridMdy, xminv, yminv, xmaxv, ymaxv, a.eventmouse, OrthoOn, a.stauroson,
        a.oldstauros, a.oldselecton, a.oldxm, a.oldym, a.nowin, a.checkclick, selecton, lineon, a.zoomon,
        a.oldeventm, a.klikevent, a.klikx, a.kliky, a.Click, a.Mmove);
    return ok ? 1 : 0;
}
