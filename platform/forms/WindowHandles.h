#pragma once
// Window handles: the numbers by which the Windows code passed windows
// around (a control's hWnd, a parent window, the window under the pointer).
// Here each widget gets a number of one table when it is first asked for,
// never a native window id; a number is not given again while the program
// runs, and the number of a destroyed widget finds nothing.
#include "platform/win32/Cursor.h"
#include <QPoint>

#include <string>

class QWidget;

namespace forms {

// The widget's number (given on first use); 0 for no widget.
long WindowHandle(QWidget* w);
// The widget of a number; null when unknown or destroyed.
QWidget* WindowFromHandle(long hWnd);
// The deepest visible widget of the program under a screen point; 0 when
// none is there.
long WindowFromPoint(QPoint screen);
// For a point in the window's client coordinates: the window itself when
// no visible child holds the point, the child (of any depth) that does,
// 0 when the point lies outside the window.
long ChildWindowFromPoint(long hWnd, QPoint client);
// The window's rectangle on the screen, frame included; false for an
// unknown window.
bool GetWindowRect(long hWnd, win32::Rect& rect);
// A screen point in the window's client coordinates; false (the point
// unchanged) for an unknown window.
bool ScreenToClient(long hWnd, QPoint& point);
// The window that has the mouse: a widget grabbing it, else an open popup
// (a menu or a drop-down list); 0 when none has.
long GetCapture();
// The class name of a window: "VBBubble" for the bubbles of help texts
// (a tooltip, the forms balloon), the widget's class for any other; empty
// for an unknown window.
std::string GetClassName(long hWnd);

} // namespace forms
