#pragma once
// One synthetic key event, used to turn Enter into Tab.

namespace SendKey {

// Sends one key event for the virtual-key code to the widget that has the
// keyboard focus: key down when keyDown is true, key up otherwise. Code 9
// (Tab) moves the focus to the next control in tab order.
void SendKeyInput(int vk, bool keyDown);

} // namespace SendKey
