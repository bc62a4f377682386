#pragma once
// The mouse pointer and the keyboard state, as the Windows code asked for
// them: the pointer's screen position, a show/hide count (below 0 the
// pointer is blank over the program's windows), a confining rectangle, the
// buttons and keys as the program's own input last showed them, and a
// process-wide swap of the left and right buttons. Windows are not known
// here: window handles are the forms kit's (platform/forms/WindowHandles.h).
//
// One state for the process, used from the interface thread only. Tests
// replace the pointer and the input with a FakeCursor.
#include <QPoint>
#include <cstdint>

namespace win32 {

// A rectangle as the system passed it: right and bottom lie just outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

// Virtual-key codes of the buttons and modifier keys.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;

// System metrics about the mouse.
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CMOUSEBUTTONS = 43;

QPoint GetCursorPos();
// Moves the pointer; a confined pointer stops at the rectangle's edge.
void SetCursorPos(int x, int y);
// Adds 1 (show) or takes 1 from the display count and returns the new
// count; the pointer is blank while the count is below 0.
int ShowCursor(bool show);
// Confines the pointer to the rectangle (moving it inside at once and back
// inside after each move); null, or a rectangle that holds the whole
// desktop, frees it.
void ClipCursor(const Rect* rect);
// The confining rectangle; the desktop's when the pointer is free.
Rect GetClipCursor();
// The desktop (every screen) in pixels.
Rect DesktopRect();

// 0x8000 set while the key or button is down; bit 0 set when it went down
// since the previous call for that key (which clears it). Buttons are the
// physical ones: a swap does not change what VK_LBUTTON reads.
// The virtual-key code of a Qt key (Qt::Key); 0 for keys the programs never
// ask about.
int VirtualKeyOf(int key);
int16_t GetAsyncKeyState(int vk);
// 256 bytes, one per virtual key, 0x80 for a key that is down.
bool GetKeyboardState(uint8_t* state256);
// Swaps (or restores) the left and right buttons for this process; returns
// whether they were swapped before.
bool SwapMouseButton(bool swap);
int GetSystemMetrics(int index);

// Starts following the program's mouse buttons and keys (an event filter on
// the application). Every call above starts it; idempotent.
void TrackInput();

// A stand-in pointer and input for tests: while one lives, the calls above
// read and move it instead of the real pointer, and the program's input no
// longer reaches the key states. It starts (and leaves) the shared state as
// a new process has it: count 0, free, not swapped, nothing down.
class FakeCursor {
public:
    FakeCursor();
    ~FakeCursor();
    FakeCursor(const FakeCursor&) = delete;
    FakeCursor& operator=(const FakeCursor&) = delete;

    // The user moves the mouse: a confined pointer stays inside.
    void MoveTo(int x, int y);
    void Press(int vk);
    void Release(int vk);
    int DisplayCount() const;
    // The button count the system reports for the pointer (3 until set).
    void ButtonCount(int count);
};

} // namespace win32
