// The pointer and the keyboard state over Qt. Key and button states come
// from an event filter on the application: they are what the program's own
// windows last received, which is all a program may know on every desktop
// it runs on. The confining rectangle is kept by moving the pointer back
// whenever a move takes it outside.
#include "platform/win32/Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>

#include <algorithm>
#include <array>

namespace win32 {

namespace {

struct State {
    bool fake = false;
    QPoint fakePos;
    int fakeButtons = 3;

    // The count may fall well below 0, while blank just records whether our override cursor is
    // set, so the two are kept apart.
    int displayCount = 0;
    bool blank = false;            // the blank pointer is on
    bool clipped = false;
    Rect clip;
    bool swapped = false;
    // Both arrays are indexed by virtual-key code. down follows the present state; wentDown
    // remembers a press until GetAsyncKeyState reads it, even if the key is up again by then.
    std::array<bool, 256> down{};
    std::array<bool, 256> wentDown{};
};

State& S()
{
    static State s;
    return s;
}

// The right and bottom edges lie outside the rectangle, so the last allowed pixel is one less:
// with left 100 and right 200, x 250 becomes 199. The max keeps the upper bound from dropping
// below the lower one for an empty rectangle, where std::clamp would be undefined.
QPoint Clamp(QPoint p)
{
    const State& s = S();
    if (!s.clipped) return p;
    return {std::clamp(p.x(), s.clip.left, std::max(s.clip.left, s.clip.right - 1)),
            std::clamp(p.y(), s.clip.top, std::max(s.clip.top, s.clip.bottom - 1))};
}

// Does no clamping of its own; callers pass a point that has been through Clamp.
void PlacePointer(QPoint p)
{
    if (S().fake) S().fakePos = p;
    else if (qGuiApp) QCursor::setPos(p);
}

void SetDown(int vk, bool on)
{
    // VirtualKeyOf gives 0 for keys it does not know, and those end here.
    if (vk <= 0 || vk > 255) return;
    State& s = S();
    // Only the change from up to down counts as a press, so repeated reports of a held key do not
    // mark it again.
    if (on && !s.down[size_t(vk)]) s.wentDown[size_t(vk)] = true;
    s.down[size_t(vk)] = on;
}

// Merely watches: the event goes on to its receiver unchanged.
class InputFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!S().fake) Follow(e);
        return QObject::eventFilter(watched, e);
    }

private:
    static void Follow(QEvent* e)
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            // buttons() holds the state after the event, so a release finds its own button already
            // gone and clears it.
            const Qt::MouseButtons b = static_cast<QMouseEvent*>(e)->buttons();
            SetDown(VK_LBUTTON, b & Qt::LeftButton);
            SetDown(VK_RBUTTON, b & Qt::RightButton);
            SetDown(VK_MBUTTON, b & Qt::MiddleButton);
            break;
        }
        case QEvent::MouseMove:
            if (S().clipped && qGuiApp) {
                const QPoint at = QCursor::pos();
                const QPoint inside = Clamp(at);
                // The move that setPos causes finds the pointer inside and sets nothing, so the
                // correction does not loop.
                if (inside != at) QCursor::setPos(inside);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Auto-repeat can deliver releases for a key that is still held; taking them would
            // make it flicker up and mark new presses.
            if (!k->isAutoRepeat()) SetDown(VirtualKeyOf(k->key()), e->type() == QEvent::KeyPress);
            break;
        }
        case QEvent::ApplicationDeactivate:
            // Keys let go in another program's window never reach us.
            S().down.fill(false);
            return;
        default:
            return;
        }
        // Only mouse and key events get this far, the other cases having returned, which is what
        // makes the cast to QInputEvent valid.
        const Qt::KeyboardModifiers m = static_cast<QInputEvent*>(e)->modifiers();
        SetDown(VK_SHIFT, m & Qt::ShiftModifier);
        SetDown(VK_CONTROL, m & Qt::ControlModifier);
        SetDown(VK_MENU, m & Qt::AltModifier);
    }
};

// Qt stacks override cursors, so each one set needs exactly one restore. Acting only when the
// blank state changes keeps at most one of ours on the stack, however often ShowCursor is called.
void ShowBlank(bool blank)
{
    State& s = S();
    if (s.fake || !qGuiApp || blank == s.blank) return;
    if (blank) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else QGuiApplication::restoreOverrideCursor();
    s.blank = blank;
}

void ResetShared()
{
    State& s = S();
    ShowBlank(false);
    s.displayCount = 0;
    s.clipped = false;
    s.swapped = false;
    s.down.fill(false);
    s.wentDown.fill(false);
}

} // namespace

int VirtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    // Offsets within each run carry over: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    // A letter key gives its letter's code whatever the keyboard layout, as
    // the system's virtual keys do; with the Greek layout the keyboard reports
    // the Greek letter, which lies on the key of this Latin one (Α to Ω,
    // either case; the final sigma on W).
    static constexpr char greekKeys[] = "ABGDEZHUIKLMNJOPRWSTYFXCV";
    // Both Greek ranges span 25 codes, matching the 25 letters of the table. Θ (0x398) is at index
    // 7 and gives U; index 17 is the final sigma in the lower case range and gives W.
    if (key >= 0x391 && key <= 0x3A9) return greekKeys[key - 0x391];
    if (key >= 0x3B1 && key <= 0x3C9) return greekKeys[key - 0x3B1];
    switch (key) {
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Backspace: return 0x08;
    // Qt reports Shift+Tab as Backtab, though it is the same key.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
    }
}

void TrackInput()
{
    static InputFilter* filter = nullptr;
    // Before the application exists nothing is installed and filter stays null, so a later call
    // can still do it.
    if (filter || !QCoreApplication::instance()) return;
    filter = new InputFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

QPoint GetCursorPos()
{
    TrackInput();
    if (S().fake) return S().fakePos;
    return qGuiApp ? QCursor::pos() : QPoint();
}

void SetCursorPos(int x, int y)
{
    TrackInput();
    PlacePointer(Clamp({x, y}));
}

int ShowCursor(bool show)
{
    TrackInput();
    State& s = S();
    s.displayCount += show ? 1 : -1;
    // Hides and shows must balance: after two hides the count is -2, one show leaves it at -1 and
    // still blank, and the second brings the pointer back.
    ShowBlank(s.displayCount < 0);
    return s.displayCount;
}

Rect DesktopRect()
{
    if (S().fake) return {0, 0, 1280, 1024};
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return {};
    const QRect r = screen->virtualGeometry();
    // QRect::right() is the last pixel inside, so the outer edges are computed from the size: a
    // desktop 1920 wide at 0 gives right 1920, not 1919.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void ClipCursor(const Rect* rect)
{
    TrackInput();
    State& s = S();
    const Rect desktop = DesktopRect();
    // All four sides must reach the desktop's edge for the pointer to count as free; a rectangle
    // one pixel short on one side still confines it.
    s.clipped = rect && !(rect->left <= desktop.left && rect->top <= desktop.top && rect->right >= desktop.right
                          && rect->bottom >= desktop.bottom);
    if (!s.clipped) return;
    s.clip = *rect;
    // The filter corrects the pointer only when it next moves, so one that is outside now is
    // brought in here.
    const QPoint at = GetCursorPos();
    const QPoint inside = Clamp(at);
    if (inside != at) PlacePointer(inside);
}

Rect GetClipCursor()
{
    return S().clipped ? S().clip : DesktopRect();
}

int16_t GetAsyncKeyState(int vk)
{
    TrackInput();
    if (vk <= 0 || vk > 255) return 0;
    State& s = S();
    const bool went = s.wentDown[size_t(vk)];
    // Reading uses up the press: a key tapped between two calls gives 1 and then 0, a held one
    // 0x8001 and then 0x8000.
    s.wentDown[size_t(vk)] = false;
    return int16_t((s.down[size_t(vk)] ? 0x8000 : 0) | (went ? 1 : 0));
}

bool GetKeyboardState(uint8_t* state256)
{
    TrackInput();
    if (!state256) return false;
    // The caller must provide room for all 256 bytes. Presses waiting for GetAsyncKeyState are
    // left alone.
    for (size_t i = 0; i < 256; ++i) state256[i] = S().down[i] ? 0x80 : 0;
    return true;
}

bool SwapMouseButton(bool swap)
{
    const bool before = S().swapped;
    S().swapped = swap;
    return before;
}

int GetSystemMetrics(int index)
{
    const State& s = S();
    switch (index) {
    case SM_SWAPBUTTON:
        return s.swapped ? 1 : 0;
    case SM_MOUSEPRESENT:
        return 1;   // a desktop always has a pointer; Qt cannot tell reliably
    case SM_CMOUSEBUTTONS: {
        if (s.fake) return s.fakeButtons;
        const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
        // With no device, or one that reports no buttons, the answer is 3.
        return mouse && mouse->buttonCount() > 0 ? mouse->buttonCount() : 3;
    }
    default:
        return 0;
    }
}

// --- the stand-in ------------------------------------------------------------------

FakeCursor::FakeCursor()
{
    // Must run before fake is set: ShowBlank does nothing while it is, and a blank real pointer
    // would then stay blank.
    ResetShared();
    State& s = S();
    s.fake = true;
    s.fakePos = QPoint();
    s.fakeButtons = 3;
}

FakeCursor::~FakeCursor()
{
    // Real input counts again from here, and the reset drops whatever the test left pressed,
    // confined or hidden.
    S().fake = false;
    ResetShared();
}

void FakeCursor::MoveTo(int x, int y) { S().fakePos = Clamp({x, y}); }
// Goes through SetDown like real input, so a test sees the same press marks and the same range
// check.
void FakeCursor::Press(int vk) { SetDown(vk, true); }
void FakeCursor::Release(int vk) { SetDown(vk, false); }
int FakeCursor::DisplayCount() const { return S().displayCount; }
void FakeCursor::ButtonCount(int count) { S().fakeButtons = count; }

} // namespace win32
