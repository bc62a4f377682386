/*
 * Turns a virtual-key code into a Qt key event and delivers it to the focused widget. Delivery is
 * synchronous: the widget has handled the key when the call returns.
 */
#include "quotation/clientbook/SendKey.h"
#include "platform/forms/Forms.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace SendKey {

namespace {

// The Qt key and the character of a virtual-key code.
Qt::Key KeyOf(int vk, QString& text)
{
    // Qt numbers digits and capitals as the virtual-key codes do, so the code serves as key and
    // character alike.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        text = QString(QChar(char16_t(vk)));
        return Qt::Key(vk);
    }
    // F1 to F12 are consecutive in both sets: 0x74 is four past 0x70 and gives F5.
    if (vk >= 0x70 && vk <= 0x7B) return Qt::Key(Qt::Key_F1 + (vk - 0x70));
    switch (vk) {
    case 0x08: text = QStringLiteral("\b"); return Qt::Key_Backspace;
    case 0x09: text = QStringLiteral("\t"); return Qt::Key_Tab;
    case 0x0D: text = QStringLiteral("\r"); return Qt::Key_Return;
    case 0x1B: text = QStringLiteral("\x1b"); return Qt::Key_Escape;
    case 0x20: text = QStringLiteral(" "); return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    default:   return Qt::Key_unknown;
    }
}

} // namespace

void SendKeyInput(int vk, bool keyDown)
{
    QWidget* target = forms::KeyboardFocus();
    // Without a focused widget the key is dropped silently.
    if (!target) return;
    QString text;
    const Qt::Key key = KeyOf(vk, text);
    // Navigation and function keys carry an empty text.
    QKeyEvent e(keyDown ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace SendKey
