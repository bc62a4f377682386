// Qt's drag and drop on the control widget reaches the container as the
// OLE events, as the drop mode allows.
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_events.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Plays the container: it notes each event and answers a drag with the effect held in answer,
// which decides whether the widget accepts it.
struct OleLog : KeloEvents {
    std::vector<std::pair<std::string, int>> seen; // event and State (-1 for the drop)
    int32_t answer = 1;
    void OLEDragOver(QMimeData*&, int32_t& Effect, int16_t&, int16_t&, float&, float&, int16_t& State,
                     bool&) override
    {
        seen.emplace_back("OLEDragOver", State);
        Effect = answer;
    }
    void OLEDragDrop(QMimeData*&, int32_t&, int16_t&, int16_t&, float&, float&, bool&) override
    {
        seen.emplace_back("OLEDragDrop", -1);
    }
};

TEST(KeloDropWidget, DragEventsFollowTheDropMode)
{
    testsupport::App();
    cKelo k;
    OleLog log;
    k.Shell().Raise.SetListener(&log);
    QTemporaryDir data;
    // The shell raises these events only during a session, so one has to be running before the
    // first drag.
    ASSERT_TRUE(k.StartKelo(data.path().toStdString() + "/plan"));
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    const auto enter = [&] {
        // The event goes straight to the widget, so no real drag is needed. The container sees the
        // entry as OLEDragOver with State 0.
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&k, &e);
        return e.isAccepted();
    };
    EXPECT_FALSE(enter()); // drop mode 0 refuses
    EXPECT_TRUE(log.seen.empty());
    k.Shell().OLEDropMode = 1;
    EXPECT_TRUE(enter());
    log.answer = 0;
    EXPECT_FALSE(enter()); // the container answered Effect 0
    // Sent although the last entry was refused: the drop is an event of its own and doesn't depend
    // on that answer.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&k, &drop);
    // Two drags are logged for three entries, as the first was turned away by the drop mode before
    // the container was asked.
    EXPECT_EQ(log.seen, (std::vector<std::pair<std::string, int>>{
                            {"OLEDragOver", 0}, {"OLEDragOver", 0}, {"OLEDragDrop", -1}}));
    // The log is declared after the control and destroyed before it, so the control must not keep
    // the pointer.
    k.Shell().Raise.SetListener(nullptr);
}

} // namespace
