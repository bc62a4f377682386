// The mouse and keyboard bridge: the old mouse driver's functions over the
// control's pointer wrapper, the container's BeforeClick before a click is
// taken, the click type, the shift keys and the key property.
#include "control/commands/cModKelo.h"

#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/common/cMouse.h"
#include "control/store/cModSxd.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowHandles.h"

#include <QWidget>

namespace {

// The runtime's Integer clamp of the click point: 0 to 32767 stays, any
// other value becomes 0.
int16_t MouseClamp(int32_t v) { return v >= 0 && v <= 32767 ? static_cast<int16_t>(v) : int16_t(0); }

} // namespace

bool cModKelo::gMouse(int16_t& m1, int16_t& m2, int16_t& xms, int16_t& yms, int16_t& fFreeze)
{
    cKeloNav& nav = NeedPart(parts_.KeloNav);
    cMouse& mouse = NeedPart(parts_.Mouse);
    mouse.Parent(nav.hwnd());
    switch (m1) {
    case 0:
        m1 = -1;
        return true;
    case 3: {
        m2 = ClickFlag;
        int32_t X = mouse.ClientX(), Y = mouse.ClientY();
        xms = static_cast<int16_t>(X), yms = static_cast<int16_t>(Y);
        if (!fMouseIsOver(X, Y) || nav.OtherHasFocus() != 0) {
            m2 = 0;
            return true;
        }
        const bool left = mouse.ButtonDownLeft(), right = mouse.ButtonDownRight();
        int16_t button = 0;
        if (left && right)
            button = 3;
        else if (right)
            button = 2;
        else if (left)
            button = 1;
        else {
            m2 = 0;
            return true;
        }
        if (fFreeze != -1)
            return false;
        // The button comes up only when the window system delivers its
        // release: let events run until it does, or the control goes away.
        const int32_t hwnd = nav.hwnd();
        auto down = [&] {
            const bool l = mouse.ButtonDownLeft(), r = mouse.ButtonDownRight();
            return button == 3 ? l && r : button == 2 ? r : l;
        };
        while (down()) {
            const QWidget* window = forms::WindowFromHandle(hwnd);
            if (!window || !window->isVisible())
                break;
            forms::DoEvents();
        }
        if (button != 1 || lClickType(1) == Select_ct) {
            // A selection click lands where the button came up, every other
            // left click where it went down.
            X = mouse.ClientX(), Y = mouse.ClientY();
            xms = static_cast<int16_t>(X), yms = static_cast<int16_t>(Y);
        }
        int16_t shift = lShift();
        KeloClickType type = static_cast<KeloClickType>(lClickType(button));
        bool fCancel = false;
        NeedPart(parts_.ModEvents).RaiseEventBeforeClick(button, shift, X, Y, type, fCancel);
        if (fCancel)
            return false;
        xms = MouseClamp(X);
        yms = MouseClamp(Y);
        if (button == 1) {
            m2 = 1;
            ClickX = xms, ClickY = yms, ClickFlag = 1;
        }
        return true;
    }
    case 5:
        xms = ClickX, yms = ClickY;
        if (fMouseIsOver(ClickX, ClickY)) {
            m2 = ClickFlag;
            ClickFlag = 0;
        }
        return true;
    case 99:
        ClickFlag = 0;
        return true;
    default:
        return true; // the old show, hide, place and range calls
    }
}

int32_t cModKelo::lClickType(int16_t button)
{
    if (button != 1)
        return None_ct;
    const cModSxd& sxd = NeedPart(parts_.ModSxd);
    const KeloActionState& a = sxd.ActionState;
    if (a.pointOn != 0)
        return Point_ct;
    if (sxd.lineon != 0 || a.SelectV != 0)
        return LineVertex_ct;
    if (sxd.selecton == 3 || sxd.selecton == 1)
        return SelectWindowCorner_ct;
    if (a.zoomon != 0)
        return ZoomWindowCorner_ct;
    if (sxd.selecton == 2)
        return Select_ct;
    return None_ct;
}

int16_t cModKelo::lShift()
{
    const cMouse& mouse = NeedPart(parts_.Mouse);
    return static_cast<int16_t>((mouse.KeyShift() ? 1 : 0) + (mouse.KeyControl() ? 2 : 0));
}

// The shell's mouse-over test and pointer read follow the same rules.
bool cModKelo::fMouseIsOver(int32_t xms, int32_t yms) { return NeedPart(parts_.KeloNav).fMouseIsOver(xms, yms); }

void cModKelo::MousePosition(int32_t& xms, int32_t& yms) { NeedPart(parts_.KeloNav).GetMouseXY(xms, yms); }

void cModKelo::WinKeyStroke(std::string& cs)
{
    cKeloNav& nav = NeedPart(parts_.KeloNav);
    cs = nav.KeyCode();
    if (cs == std::string("\0\x79", 2))
        cs = std::string("\0\x44", 2); // F10
    nav.KeyCode(std::string());
}
