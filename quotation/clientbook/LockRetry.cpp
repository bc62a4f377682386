/*
 * Run repeats a step that fails with a lock error and calls Pause between two attempts, so that
 * the window still paints.
 */
#include "quotation/clientbook/LockRetry.h"
#include "platform/dao/Dao.h"
#include "platform/runtime/Runtime.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace LockRetry {

namespace {
int g_pauseMs = PauseMs;

// Lets the window repaint and run its timers while the other user finishes.
void Pause()
{
    QElapsedTimer t;
    t.start();
    // The body runs once even with a pause of 0, so pending events are still handled. User input
    // is left out, so no click starts another action between two tries.
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (t.elapsed() < g_pauseMs)
            QThread::msleep(10);
    } while (t.elapsed() < g_pauseMs);
}
} // namespace

bool IsLockError(int number)
{
    switch (number) {
    case 3008: case 3009: case 3186: case 3189: case 3211:
    case 3218: case 3260: case 3261: case 3262:
        return true;
    default:
        return false;
    }
}

void Run(const std::function<void()>& step, int tries)
{
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const rt::Error& e) {
            // With 5 tries there are at most four pauses; the fifth lock error is thrown on.
            if (!IsLockError(e.Number()) || attempt >= tries)
                throw;
        }
        Pause();
    }
}

void ShortenWaits(dao::Database& db)
{
    db.SetBusyTimeout(WaitPerTryMs);
}

void SetPauseForTests(int milliseconds) { g_pauseMs = milliseconds < 0 ? 0 : milliseconds; }

} // namespace LockRetry
