#pragma once
// The moment a start benchmark's child counts as started: its window shown,
// exposed and painted once, with the events that brought it there handled.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

class StartWindowPainted : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Returns once the window is visible; the caller ends its process at once.
// One pass of the events at a time: what the painted window queues for
// later is not run.
inline void WaitUntilVisible(QWidget& window)
{
    StartWindowPainted watch;
    window.installEventFilter(&watch);
    while (!(watch.painted && window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.removeEventFilter(&watch);
}
