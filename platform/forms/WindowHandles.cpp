#include "platform/forms/WindowHandles.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <map>

namespace forms {

namespace {

struct Table {
    long next = 0x10000;   // well away from 0 and from small numbers a caller may pass
    std::map<long, QPointer<QWidget>> byHandle;
    std::map<const QWidget*, long> byWidget;
};

// Kept for the whole run: widgets may still be destroyed while static
// objects are torn down.
Table& T()
{
    static Table* t = new Table;
    return *t;
}

} // namespace

long WindowHandle(QWidget* w)
{
    if (!w) return 0;
    Table& t = T();
    const auto it = t.byWidget.find(w);
    if (it != t.byWidget.end()) return it->second;
    const long h = t.next++;
    t.byHandle[h] = w;
    t.byWidget[w] = h;
    QObject::connect(w, &QObject::destroyed, [w, h] {
        T().byHandle.erase(h);
        T().byWidget.erase(w);
    });
    return h;
}

QWidget* WindowFromHandle(long hWnd)
{
    const auto it = T().byHandle.find(hWnd);
    return it == T().byHandle.end() ? nullptr : it->second.data();
}

long WindowFromPoint(QPoint screen)
{
    return qApp ? WindowHandle(QApplication::widgetAt(screen)) : 0;
}

long ChildWindowFromPoint(long hWnd, QPoint client)
{
    QWidget* w = WindowFromHandle(hWnd);
    if (!w || !w->rect().contains(client)) return 0;
    QWidget* child = w->childAt(client);
    return child ? WindowHandle(child) : hWnd;
}

bool GetWindowRect(long hWnd, win32::Rect& rect)
{
    const QWidget* w = WindowFromHandle(hWnd);
    if (!w) return false;
    QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

bool ScreenToClient(long hWnd, QPoint& point)
{
    const QWidget* w = WindowFromHandle(hWnd);
    if (!w) return false;
    point = w->mapFromGlobal(point);
    return true;
}

long GetCapture()
{
    if (!qApp) return 0;
    QWidget* w = QWidget::mouseGrabber();
    if (!w) w = QApplication::activePopupWidget();
    return WindowHandle(w);
}

std::string GetClassName(long hWnd)
{
    const QWidget* w = WindowFromHandle(hWnd);
    if (!w) return {};
    // The balloon window names itself "balloon" (Forms.cpp); a point over
    // one of its labels is still over the bubble.
    const QWidget* top = w->window();
    if (top->windowType() == Qt::ToolTip || top->objectName() == QLatin1String("balloon")) return "VBBubble";
    return w->metaObject()->className();
}

} // namespace forms
