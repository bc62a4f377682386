// Where the mouse is and what it does, for the shell's timer and pump, the
// engine's mouse poll and the control's public members; and the conversion
// of control pixels to drawing units. Every reading binds the instance's
// mouse wrapper to the control's window first, so that its client
// coordinates are the control's.
#include "control/api/cKeloNav.h"

#include "control/common/KeloEngine.h"
#include "control/common/cMouse.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"
#include "platform/forms/WindowHandles.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Cursor.h"

#include <QString>
#include <QWidget>

namespace {

// The engine takes pixel positions as 16-bit values.
int16_t Narrow(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

cMouse& MouseOf(cKeloNav& nav)
{
    cMouse& m = NeedPart(nav.Parts().Mouse);
    m.Parent(nav.hwnd());
    return m;
}

// The engine's conversion answers "done" with exactly 1.0.
bool Converted(float flag) { return flag == 1.0f; }

} // namespace

int16_t cKeloNav::MouseButton()
{
    cMouse& m = MouseOf(*this);
    return static_cast<int16_t>((m.ButtonDownLeft() ? 1 : 0) + (m.ButtonDownRight() ? 2 : 0)
                                + (m.ButtonDownMiddle() ? 4 : 0));
}

int16_t cKeloNav::CurrentXY(float& X, float& Y)
{
    cMouse& m = MouseOf(*this);
    int16_t cx = Narrow(m.ClientX()), cy = Narrow(m.ClientY());
    if (!fMouseIsOver(cx, cy))
        return 0;
    float x = X, y = Y, flag = 0;
    NeedPart(parts_.ModSxd).SxdMouseXY(cx, cy, x, y, flag);
    if (!Converted(flag))
        return 0;
    KeloStatus_t status;
    GetKeloStatus(status);
    if (status.lineon != 0)
        prgSxd4::SnapToGrid(x, y, klIndex());
    X = x;
    Y = y;
    return -1;
}

int16_t cKeloNav::LongToSingle(int32_t xL, int32_t yL, float& xS, float& yS)
{
    if (xL < -32768 || xL > 32767 || yL < -32768 || yL > 32767)
        return 0;
    int16_t px = static_cast<int16_t>(xL), py = static_cast<int16_t>(yL);
    float flag = 0;
    NeedPart(parts_.ModSxd).SxdMouseXY(px, py, xS, yS, flag);
    return Converted(flag) ? -1 : 0;
}

bool cKeloNav::PollMouse(int16_t& buttons, int32_t& x, int32_t& y)
{
    cMouse& m = MouseOf(*this);
    x = m.ClientX();
    y = m.ClientY();
    buttons = 0;
    // Another window's mouse is not the engine's: no button then.
    if (!fMouseIsOver(x, y) || OtherHasFocus() != 0)
        return true;
    const bool left = m.ButtonDownLeft(), right = m.ButtonDownRight();
    buttons = static_cast<int16_t>((left ? 1 : 0) + (right ? 2 : 0));
    return true;
}

int16_t cKeloNav::MouseIsStop()
{
    int16_t b0 = 0;
    int32_t x0 = 0, y0 = 0;
    if (!PollMouse(b0, x0, y0) || b0 != 0)
        return 0;
    for (int i = 0; i < 20; ++i) {
        int16_t b = 0;
        int32_t x = 0, y = 0;
        if (!PollMouse(b, x, y) || b != 0 || x != x0 || y != y0)
            return 0;
    }
    return -1;
}

int16_t cKeloNav::MouseIsOver()
{
    try {
        cMouse& m = MouseOf(*this);
        return fMouseIsOver(Narrow(m.ClientX()), Narrow(m.ClientY())) ? -1 : 0;
    } catch (const rt::Error&) {
        return 0;
    }
}

void cKeloNav::GetMouseXY(int32_t& X, int32_t& Y)
{
    cMouse& m = MouseOf(*this);
    X = m.ClientX();
    Y = m.ClientY();
}

bool cKeloNav::fMouseIsOver(int32_t x, int32_t y)
{
    // The pointer is over no window that is not shown.
    const QWidget* window = forms::WindowFromHandle(hwnd_);
    win32::Rect r;
    if (!window || !window->isVisible() || !forms::GetWindowRect(hwnd_, r))
        return false;
    // The window's rectangle with its edges; no child window (a lens, a
    // balloon) may cover the point.
    if (x < 0 || y < 0 || x > r.right - r.left || y > r.bottom - r.top)
        return false;
    return NeedPart(parts_.Mouse).MouseIsInMyWindow(hwnd_, x, y);
}

int16_t cKeloNav::OtherHasFocus()
{
    try {
        const long capture = forms::GetCapture();
        if (capture != 0 && capture != hwnd_)
            return -1;
        const int16_t grip = MouseInRgn();
        if (grip >= 0 && grip <= 8)
            return -1;
        if (MouseIsOver() == 0)
            return 0;
        const long under = forms::WindowFromPoint(win32::GetCursorPos());
        if (under == hwnd_)
            return 0;
        const std::string name = forms::GetClassName(under);
        if (name.empty())
            return -1;
        return QString::fromStdString(name).compare(QLatin1String("VBBubble"), Qt::CaseInsensitive) == 0 ? 0 : -1;
    } catch (const rt::Error&) {
        return 0;
    }
}
