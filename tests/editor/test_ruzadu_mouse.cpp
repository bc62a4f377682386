// The real control in the editor's window driven by presses, moves and
// releases on the drawing: the zoom window and the transformations, with
// what they leave on the window's overlay of inverted marks.
#include "control/api/cKeloNav.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "platform/gdi/Gdi.h"
#include "tests/editor/RuzaduFixture.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <set>

namespace ruzadutest {
namespace {

class RuzaduMouseTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Shown()
    {
        HandOver("1");
        JobDatabase();
        auto& w = StartReal();
        w.move(0, 0);
        w.show();
        w.activateWindow();
        w.cKelo1->setFocus();
        Pump(100);
        return w;
    }
    static void Pump(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QCoreApplication::processEvents();
    }
    QWidget* K() const { return window->cKelo1; }
    QPoint Pixel(float x, float y) const
    {
        int32_t a = 0, b = 0;
        ruzadu::KeloCalls::SingleToLong(*window->Kelo, x, y, a, b);
        return QPoint(a, b);
    }
    void Post(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) const
    {
        QWidget* k = K();
        QCursor::setPos(k->mapToGlobal(at));
        QCoreApplication::postEvent(k, new QMouseEvent(type, QPointF(at), QPointF(k->mapToGlobal(at)), button, held,
                                                       Qt::NoModifier));
    }
    // The engine takes a click while it waits for the button to come up, so
    // the release is posted by a timer and the events are pumped until the
    // click has been taken.
    void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Post(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Pump(60);
        Post(QEvent::MouseButtonPress, at, button, button);
        QTimer::singleShot(60, K(), [this, at, button] { Post(QEvent::MouseButtonRelease, at, button, Qt::NoButton); });
        Pump(400);
    }
    void Click(float x, float y) { ClickAt(Pixel(x, y)); }
    void MoveTo(QPoint at)
    {
        Post(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Pump(200);
    }
    void Esc()
    {
        QCoreApplication::postEvent(K(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
        QCoreApplication::postEvent(K(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
        Pump(300);
    }
    // A menu entry picked as a user picks it: the pointer leaves the
    // drawing for the menu bar first.
    void Trigger(const char* name)
    {
        QCursor::setPos(window->mapToGlobal(QPoint(10, 5)));
        Pump(150);
        window->Entry(name)->trigger();
        Pump(150);
    }
    QImage Overlay() const { return gdi::OverlayOf(window->cKelo1->Instance()->Parts().KeloNav->hDC()); }
    // The columns and rows of the overlay that a mark crosses from one side
    // to the other (the lines of a crosshair).
    static std::set<int> FullColumns(const QImage& o)
    {
        std::set<int> out;
        for (int x = 0; x < o.width(); ++x) {
            int lit = 0;
            for (int y = 0; y < o.height(); ++y)
                if (o.pixel(x, y) & 0xFFFFFFu) ++lit;
            if (lit > o.height() / 2) out.insert(x);
        }
        return out;
    }
    static std::set<int> FullRows(const QImage& o)
    {
        std::set<int> out;
        for (int y = 0; y < o.height(); ++y) {
            int lit = 0;
            for (int x = 0; x < o.width(); ++x)
                if (o.pixel(x, y) & 0xFFFFFFu) ++lit;
            if (lit > o.width() / 2) out.insert(y);
        }
        return out;
    }
    void Bounds(const char* what)
    {
        float a = 0, b = 0, c = 0, d = 0;
        ruzadu::KeloCalls::GetBoundsZoom(*window->Kelo, a, b, c, d);
        std::printf("%s: %g %g %g %g\n", what, a, b, c, d);
    }
    void State(const char* what)
    {
        const auto& a = window->cKelo1->Instance()->Parts().ModSxd->ActionState;
        std::printf("%s: dragon %d dragoff %d box %d zoomon %d old %d,%d,%d,%d drg %d,%d,%d,%d lit %d\n", what,
                    a.dragon, a.dragoff, a.BoxEnergty, a.zoomon, a.oldx1m, a.oldy1m, a.oldx2m, a.oldy2m, a.drgx1m,
                    a.drgy1m, a.drgx2m, a.drgy2m, Lit(Overlay()));
    }
    static int Lit(const QImage& o)
    {
        int lit = 0;
        for (int y = 0; y < o.height(); ++y)
            for (int x = 0; x < o.width(); ++x)
                if (o.pixel(x, y) & 0xFFFFFFu) ++lit;
        return lit;
    }
};

// A zoom window picked again while its box is being given starts afresh
// and owns its box, so that Previous, picked while the new box is given,
// ends it: nothing of the zoom input stays on the overlay, and the next
// zoom shows one crosshair.
TEST_F(RuzaduMouseTest, ZoomAgainThenPreviousLeavesNoBoxAndOneCrosshair)
{
    Shown();
    Trigger("Menu_Zoom");
    Click(5, 5);
    MoveTo(Pixel(20, 30));
    Trigger("Menu_Zoom");
    Click(10, 10);
    MoveTo(Pixel(30, 40));
    EXPECT_GT(Lit(Overlay()), 0);
    Trigger("Menu_Previous");
    EXPECT_EQ(Lit(Overlay()), 0);
    Trigger("Menu_Zoom");
    const QPoint at = Pixel(30, 30);
    MoveTo(at);
    MoveTo(at + QPoint(7, 5));
    const QImage o = Overlay();
    EXPECT_EQ(FullColumns(o), std::set<int>{at.x() + 7});
    EXPECT_EQ(FullRows(o), std::set<int>{at.y() + 5});
    Trigger("Menu_Cancel");
    EXPECT_EQ(Lit(Overlay()), 0);
}

} // namespace
} // namespace ruzadutest
