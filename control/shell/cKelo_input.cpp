// Qt's keyboard, mouse, focus and visibility events as the control's
// notifications: the forms kit's codes (Button 1, 2, 4; Shift 1, 2, 4;
// Windows key codes; KeyAscii in code page 1253), pixels of the control's
// window. A release over the control is followed by Click; a double click
// gives DblClick, and its release only MouseUp. Each handler runs through
// the forms dispatcher, which takes an error that leaves it.
#include "control/shell/cKelo.h"

#include "control/shell/KeloShell.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dispatch.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// A terminated control hears nothing more.
void Run(KeloShell* shell, const char* what, const std::function<void()>& handler)
{
    if (shell && !shell->Terminated())
        forms::Dispatch(what, handler);
}

// The arguments of a mouse notification: the button that changed (or, for
// a move, those held), the shift keys and the position in pixels.
struct MouseArgs {
    int16_t button, shift;
    float x, y;
    MouseArgs(const QMouseEvent* e, Qt::MouseButtons buttons)
        : button(static_cast<int16_t>(forms::ButtonOf(buttons))),
          shift(static_cast<int16_t>(forms::ShiftOf(e->modifiers()))), x(static_cast<float>(e->position().x())),
          y(static_cast<float>(e->position().y()))
    {
    }
};

} // namespace

void cKelo::HitTest(float& X, float& Y, int16_t& HitResult)
{
    Run(shell_.get(), "cKelo.HitTest", [&] { shell_->HitTest(X, Y, HitResult); });
}

void cKelo::mousePressEvent(QMouseEvent* event)
{
    afterDblClick_ = false;
    MouseArgs a(event, event->button());
    Run(shell_.get(), "cKelo.MouseDown", [&] { shell_->MouseDown(a.button, a.shift, a.x, a.y); });
    event->accept();
}

void cKelo::mouseReleaseEvent(QMouseEvent* event)
{
    MouseArgs a(event, event->button());
    const bool over = rect().contains(event->position().toPoint());
    Run(shell_.get(), "cKelo.MouseUp", [&] { shell_->MouseUp(a.button, a.shift, a.x, a.y); });
    if (over && !afterDblClick_)
        Run(shell_.get(), "cKelo.Click", [&] { shell_->Click(); });
    afterDblClick_ = false;
    event->accept();
}

void cKelo::mouseMoveEvent(QMouseEvent* event)
{
    MouseArgs a(event, event->buttons());
    Run(shell_.get(), "cKelo.MouseMove", [&] { shell_->MouseMove(a.button, a.shift, a.x, a.y); });
    event->accept();
}

void cKelo::mouseDoubleClickEvent(QMouseEvent* event)
{
    afterDblClick_ = true;
    Run(shell_.get(), "cKelo.DblClick", [&] { shell_->DblClick(); });
    event->accept();
}

void cKelo::keyPressEvent(QKeyEvent* event)
{
    auto code = static_cast<int16_t>(forms::KeyCodeOf(event));
    auto shift = static_cast<int16_t>(forms::ShiftOf(event->modifiers()));
    if (code != 0)
        Run(shell_.get(), "cKelo.KeyDown", [&] { shell_->KeyDown(code, shift); });
    // The keyboard reports the character 127 for the Delete key, which types
    // no character: the key gives KeyDown and KeyUp only.
    if (event->key() == Qt::Key_Delete)
        return event->accept();
    for (const QChar c : event->text()) {
        auto ascii = static_cast<int16_t>(forms::KeyAsciiOf(c));
        Run(shell_.get(), "cKelo.KeyPress", [&] { shell_->KeyPress(ascii); });
    }
    event->accept();
}

void cKelo::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its KeyDown; it is released once.
    if (event->isAutoRepeat())
        return event->accept();
    auto code = static_cast<int16_t>(forms::KeyCodeOf(event));
    auto shift = static_cast<int16_t>(forms::ShiftOf(event->modifiers()));
    if (code != 0)
        Run(shell_.get(), "cKelo.KeyUp", [&] { shell_->KeyUp(code, shift); });
    event->accept();
}

void cKelo::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Run(shell_.get(), "cKelo.EnterFocus", [&] { shell_->EnterFocus(); });
}

void cKelo::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Run(shell_.get(), "cKelo.ExitFocus", [&] { shell_->ExitFocus(); });
}

void cKelo::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Run(shell_.get(), "cKelo.Hide", [&] { shell_->Hide(); });
}
