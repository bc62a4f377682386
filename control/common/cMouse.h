// The mouse and keyboard wrapper of one control instance: where the pointer
// is, on the screen or in the client coordinates of the Parent window,
// whether buttons or Shift and Ctrl are down, and moving, hiding, showing
// and confining the pointer. Window handles are the forms kit's numbers
// (platform/forms/WindowHandles.h). Coordinates are pixels.
#pragma once

#include "control/common/KeloParts.h"

#include <cstdint>
#include <vector>

class cMouse {
public:
    explicit cMouse(const KeloParts& parts);
    // Frees the pointer and shows it, so that a control that dies while
    // confining or hiding the pointer leaves it usable.
    ~cMouse();
    cMouse(const cMouse&) = delete;
    cMouse& operator=(const cMouse&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    // The window the client coordinates and mouseput count from.
    int32_t Parent() const { return parent_; }
    void Parent(int32_t hWnd) { parent_ = hWnd; }

    void ButtonsSwap();
    void ButtonsUnswap();
    bool ButtonsSwapped() const;

    int32_t CurrentX() const;
    void CurrentX(int32_t x);            // moves horizontally, keeping y
    int32_t CurrentY() const;
    void CurrentY(int32_t y);
    // Client coordinates of Parent: negative left of or above it; a value
    // above 32767 reads as -1.
    int32_t ClientX() const;
    int32_t ClientY() const;

    bool Visible() const;
    void Visible(bool on);

    bool IsPresent() const;
    int32_t ButtonCount() const;
    // True when (x, y), in the window's client coordinates, lies in the
    // window and no child window covers it.
    bool MouseIsInMyWindow(int32_t hWnd, int32_t x, int32_t y) const;
    // The logical buttons (a swap exchanges left and right). The left one
    // counts only once the control has had the focus.
    bool ButtonDownLeft();
    bool ButtonDownMiddle() const;
    bool ButtonDownRight() const;
    bool KeyShift() const;
    bool KeyControl() const;
    // Fills the array from its first element with the 256-byte keyboard
    // state; a shorter array is first grown to 256 bytes.
    bool KeyState(std::vector<uint8_t>& keys) const;
    // The window under the pointer; 0 when none of the program's.
    int32_t IsOver() const;

    void Move(int32_t x, int32_t y);
    // (x, y) from the top-left corner of Parent's window rectangle (frame
    // included).
    void mouseput(int32_t x, int32_t y);
    // Confine the pointer after putting it in the middle of the rectangle.
    void ClipToControl(int32_t hWnd);
    void ClipToRectangle(int32_t left, int32_t top, int32_t width, int32_t height);
    void ClipToDesktop();

private:
    const KeloParts& parts_;
    int32_t parent_ = 0;
};
