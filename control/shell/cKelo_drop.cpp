// Qt's drag and drop on the control's window, as the OLE drop target's
// notifications: Effect 0 none, 1 copy, 2 move; State 0 enter, 1 leave,
// 2 over; the data object is the drag's QMimeData.
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

int32_t EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return 1;
    case Qt::MoveAction: return 2;
    default: return 0;
    }
}

Qt::DropAction ActionOf(int32_t effect)
{
    return effect == 2 ? Qt::MoveAction : (effect == 1 ? Qt::CopyAction : Qt::IgnoreAction);
}

// The arguments of a drag event: the data, the effect the drag proposes,
// the mouse buttons (1 left, 2 right, 4 middle), the keys (1 Shift, 2 Ctrl,
// 4 Alt) and the point in pixels.
struct DragArgs {
    QMimeData* data;
    int32_t effect;
    int16_t button = 0, shift = 0;
    float x, y;
    explicit DragArgs(const QDropEvent& e)
        : data(const_cast<QMimeData*>(e.mimeData())), effect(EffectOf(e.proposedAction())),
          x(static_cast<float>(e.position().x())), y(static_cast<float>(e.position().y()))
    {
        const Qt::MouseButtons b = e.buttons();
        button = static_cast<int16_t>((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0)
                                      | (b & Qt::MiddleButton ? 4 : 0));
        const Qt::KeyboardModifiers m = e.modifiers();
        shift = static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0)
                                     | (m & Qt::AltModifier ? 4 : 0));
    }
};

// The drag over the window: the container's Effect decides whether it is taken.
void Over(KeloShell& shell, QDropEvent* event, int16_t state)
{
    if (shell.OLEDropMode == 0) {
        event->ignore();
        return;
    }
    DragArgs a(*event);
    shell.UserControl_OLEDragOver(a.data, a.effect, a.button, a.shift, a.x, a.y, state);
    if (a.effect == 0) {
        event->ignore();
        return;
    }
    event->setDropAction(ActionOf(a.effect));
    event->accept();
}

} // namespace

void cKelo::dragEnterEvent(QDragEnterEvent* event) { Over(Shell(), event, 0); }

void cKelo::dragMoveEvent(QDragMoveEvent* event) { Over(Shell(), event, 2); }

void cKelo::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (Shell().OLEDropMode == 0)
        return;
    QMimeData* data = nullptr;
    int32_t effect = 0;
    int16_t button = 0, shift = 0, state = 1;
    float x = 0, y = 0;
    Shell().UserControl_OLEDragOver(data, effect, button, shift, x, y, state);
    event->accept();
}

void cKelo::dropEvent(QDropEvent* event)
{
    if (Shell().OLEDropMode == 0) {
        event->ignore();
        return;
    }
    DragArgs a(*event);
    Shell().UserControl_OLEDragDrop(a.data, a.effect, a.button, a.shift, a.x, a.y);
    event->setDropAction(ActionOf(a.effect));
    event->accept();
}
