/*
 * Wraps the system's pointer and keyboard calls for one control instance. Nearly every method asks
 * the system afresh, so the object itself holds only the shared parts and the window set through
 * Parent, which the client coordinates and mouseput need first. Button reads go through IsDown
 * after the left and right codes are matched to the swap setting. The confining methods share
 * ClipCentred, and the destructor undoes both confining and hiding.
 */
#include "control/common/cMouse.h"

#include "control/common/LibMath.h"
#include "platform/forms/WindowHandles.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Cursor.h"

namespace {

// Read twice: the first read clears the went-down-since bit, so the second
// tells whether the key is down now.
bool IsDown(int vk)
{
    win32::GetAsyncKeyState(vk);
    return win32::GetAsyncKeyState(vk) != 0;
}

int32_t Client16(int v) { return v > 32767 ? -1 : v; }

} // namespace

cMouse::cMouse(const KeloParts& parts) : parts_(parts)
{
    win32::TrackInput();
}

cMouse::~cMouse()
{
    ClipToDesktop();
    Visible(true);
}

int32_t cMouse::klIndex()
{ return parts_.klIndex; }

void cMouse::ButtonsSwap() { win32::SwapMouseButton(true); }
void cMouse::ButtonsUnswap() { win32::SwapMouseButton(false); }
bool cMouse::ButtonsSwapped() const { return win32::GetSystemMetrics(win32::SM_SWAPBUTTON) == 1; }

int32_t cMouse::CurrentX() const { return win32::GetCursorPos().x(); }
int32_t cMouse::CurrentY() const { return win32::GetCursorPos().y(); }
void cMouse::CurrentX(int32_t x) { win32::SetCursorPos(x, win32::GetCursorPos().y()); }
void cMouse::CurrentY(int32_t y) { win32::SetCursorPos(win32::GetCursorPos().x(), y); }

int32_t cMouse::ClientX() const
{
    QPoint p = win32::GetCursorPos();
    forms::ScreenToClient(parent_, p);
    return Client16(p.x());
}

int32_t cMouse::ClientY() const
{
    QPoint p = win32::GetCursorPos();
    forms::ScreenToClient(parent_, p);
    return Client16(p.y());
}

bool cMouse::Visible() const
{
    const int count = win32::ShowCursor(true);
    win32::ShowCursor(false);
    return count != 0;
}

void cMouse::Visible(bool on)
{
    if (on) {
        // ShowCursor moves a display counter by one and returns the new count; the pointer shows
        // while it is 0 or more. One call may not be enough, hence the loops: from -1 this one
        // gets 0, then 1, and stops.
        while (win32::ShowCursor(true) < 1) {}
    } else {
        while (win32::ShowCursor(false) >= 0) {}
    }
}

bool cMouse::IsPresent() const { return win32::GetSystemMetrics(win32::SM_MOUSEPRESENT) == 1; }
int32_t cMouse::ButtonCount() const { return win32::GetSystemMetrics(win32::SM_CMOUSEBUTTONS); }

bool cMouse::MouseIsInMyWindow(int32_t hWnd, int32_t x, int32_t y) const
{
    return hWnd != 0 && forms::ChildWindowFromPoint(hWnd, QPoint(x, y)) == hWnd;
}

bool cMouse::ButtonDownLeft()
{
    // A click that arrives before the control ever had the focus belongs to
    // whatever gave it the focus.
    const bool* focused = parts_.CtrlEnterFocus;
    // A missing focus flag counts as never focused, so the left button then reads as up.
    if (!focused || !*focused) return false;
    // GetAsyncKeyState reports the physical buttons, so with the buttons swapped the logical left
    // one is read from the right button's code.
    return IsDown(ButtonsSwapped() ? win32::VK_RBUTTON : win32::VK_LBUTTON);
}

bool cMouse::ButtonDownMiddle() const { return IsDown(win32::VK_MBUTTON); }

bool cMouse::ButtonDownRight() const
{
    return IsDown(ButtonsSwapped() ? win32::VK_LBUTTON : win32::VK_RBUTTON);
}

bool cMouse::KeyShift() const { return IsDown(win32::VK_SHIFT); }
bool cMouse::KeyControl() const { return IsDown(win32::VK_CONTROL); }

bool cMouse::KeyState(std::vector<uint8_t>& keys) const
{
    // The system writes 256 bytes whatever the array's size.
    if (keys.size() < 256) keys.resize(256, 0);
    return win32::GetKeyboardState(keys.data());
}

int32_t cMouse::IsOver() const
{
    return static_cast<int32_t>(forms::WindowFromPoint(win32::GetCursorPos()));
}

void cMouse::Move(int32_t x, int32_t y) { win32::SetCursorPos(x, y); }

void cMouse::mouseput(int32_t x, int32_t y)
{
    win32::Rect r;
    // Without a window rectangle to count from, the pointer stays where it is.
    if (!forms::GetWindowRect(parent_, r)) return;
    win32::SetCursorPos(r.left + x, r.top + y);
}

namespace {

void ClipCentred(const win32::Rect& r)
{
    // Dividing by 2.0 keeps the half, which then rounds to the even pixel: edges 0 and 5 give 2.5
    // and so 2, edges 1 and 6 give 3.5 and so 4.
    const int x = int(rt::RoundHalfEven(r.left + (r.right - r.left) / 2.0));
    const int y = int(rt::RoundHalfEven(r.top + (r.bottom - r.top) / 2.0));
    win32::SetCursorPos(x, y);
    win32::ClipCursor(&r);
}

} // namespace

void cMouse::ClipToControl(int32_t hWnd)
{
    win32::Rect r;
    if (forms::GetWindowRect(hWnd, r)) ClipCentred(r);
}

void cMouse::ClipToRectangle(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Turns a size into edges: left 10 with width 100 gives right 110.
    ClipCentred({left, top, left + width, top + height});
}

void cMouse::ClipToDesktop()
{
    const win32::Rect desktop = win32::DesktopRect();
    win32::ClipCursor(&desktop);
}
