// The desktop work area. Apart from the rest of the layer because it needs
// QtGui, which the programs without windows (the drawing control's helpers)
// do not link.
#include "platform/win32/Win32.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <mutex>

namespace win32 {

namespace {
std::mutex g_workAreaMutex;
QRect g_workArea;
} // namespace

QRect WorkArea()
{
    {
        std::lock_guard<std::mutex> lock(g_workAreaMutex);
        if (!g_workArea.isEmpty())
            return g_workArea;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = QGuiApplication::primaryScreen())
            return s->availableGeometry();
    }
    return QRect(0, 0, 1024, 768);
}

void SetWorkAreaForTests(const QRect& r)
{
    std::lock_guard<std::mutex> lock(g_workAreaMutex);
    g_workArea = r;
}

} // namespace win32
