// The control as a host embeds it: a shown window whose screen follows its
// surface, item members refusing values that could never be drawn, zoom
// windows the view cannot map, and a control with no zoom window yet.
#include "control/api/cKeloNav.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Counts the window's own paint events.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Hosted {
    bool app = (testsupport::App(), true);
    QTemporaryDir data, work;
    cKelo k;
    Hosted()
    {
        // The engine start that gives a control its work folder is not built
        // yet: without one, the undo stream would go to the current folder,
        // which test programs running side by side share.
        k.Instance()->Dim().sWorkDir(work.path().toStdString());
        k.resize(400, 300);
        EXPECT_TRUE(k.StartKelo(data.path().toStdString() + "/plan"));
    }
    ~Hosted() { k.Terminate(); }
    cKeloNav& Nav() { return *k.Nav(); }
    KeloInstance& In() { return *k.Instance(); }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The undo ring's newest entry and depth.
    std::pair<std::string, int16_t> Undo()
    {
        int16_t op = 4;
        std::string entry;
        In().Store1().UndoBuffer(op, entry);
        return {entry, op};
    }
    bool Zoom(float x1, float y1, float x2, float y2) { return k.Shell().SetBoundsZoom(x1, y1, x2, y2); }
};

} // namespace

TEST(KeloHosted, TheWindowRepaintsWhatTheMembersDraw)
{
    Hosted h;
    h.k.show();
    h.Settle();
    PaintCounter counter;
    h.k.installEventFilter(&counter);
    ASSERT_TRUE(h.Zoom(0, 0, 100, 75));
    h.Settle();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(h.k.grab().toImage().convertToFormat(QImage::Format_RGB32),
              gdi::ImageOf(h.k.hDC()).convertToFormat(QImage::Format_RGB32));

    counter.paints = 0;
    ASSERT_NE(h.Nav().Add_Line(10, 10, 0, 90, 60, 0, 1, 1, 0, 0, {}), 0);
    h.Settle();
    EXPECT_GT(counter.paints, 0);
    const QImage dc = gdi::ImageOf(h.k.hDC()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(h.k.grab().toImage().convertToFormat(QImage::Format_RGB32), dc);

    // A second zoom, and the screen follows again.
    counter.paints = 0;
    ASSERT_TRUE(h.Zoom(0, 0, 50, 40));
    h.Settle();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(h.k.grab().toImage().convertToFormat(QImage::Format_RGB32),
              gdi::ImageOf(h.k.hDC()).convertToFormat(QImage::Format_RGB32));
    h.k.removeEventFilter(&counter);
}

// Every creation member over values that are not numbers or lie beyond what
// any zoom can map: either no item (0) with the store, the handle counter
// and the undo ring as they were, or an item stored; never an error.
TEST(KeloHosted, ItemMembersRefuseCoordinatesThatCannotBeDrawn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> values{nan, inf, -inf, 3e38f, 5.0f};
    Hosted h;
    ASSERT_TRUE(h.Zoom(0, 0, 100, 75));
    h.k.Shell().AutoRedraw(true);
    struct Case {
        const char* name;
        int count; // how many coordinates the member takes from the table
        std::function<int32_t(cKeloNav&, const std::vector<float>&)> call;
    };
    const Case cases[] = {
        {"Add_Line", 6,
         [](cKeloNav& n, const std::vector<float>& v) {
             return n.Add_Line(v[0], v[1], v[2], v[3], v[4], v[5], 1, 1, 0, 0, {});
         }},
        {"Add_Point", 3, [](cKeloNav& n, const std::vector<float>& v) { return n.Add_Point(v[0], v[1], v[2], 1, 1, 0, 0, {}); }},
        {"Add_Circle", 4,
         [](cKeloNav& n, const std::vector<float>& v) { return n.Add_Circle(v[0], v[1], v[2], v[3], 1, 1, 0, 0, {}); }},
        {"Add_Ellipse", 5,
         [](cKeloNav& n, const std::vector<float>& v) {
             return n.Add_Ellipse(v[0], v[1], v[2], v[3], v[4], 1, 1, 0, 0, {});
         }},
        {"Add_Arc", 9,
         [](cKeloNav& n, const std::vector<float>& v) {
             return n.Add_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 1, 1, 0, 0, {});
         }},
        {"Add_PolyLine", 9,
         [](cKeloNav& n, const std::vector<float>& v) {
             return n.Add_PolyLine({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, 1, 1, 0, 0, {});
         }},
        {"Add_Text", 3,
         [](cKeloNav& n, const std::vector<float>& v) {
             LibMath::Matrix m(3, 3);
             LibMath::MatIdentity(m);
             return n.Add_Text("AB", v[0], v[1], v[2], 1, 1, 0, m, 0, 1, 1, 0, 0, {});
         }},
    };
    for (const Case& c : cases) {
        // A baseline of sensible values, then each slot in turn over the table.
        const std::vector<float> base{5, 6, 0, 20, 30, 0, 10, 10, 0};
        for (int slot = 0; slot < c.count; ++slot) {
            for (const float value : values) {
                std::vector<float> v = base;
                v[static_cast<size_t>(slot)] = value;
                const int32_t handles = h.In().Handles().Handle();
                const auto undo = h.Undo();
                const auto records = h.In().Store().objpoi;
                int32_t made = 0;
                try {
                    made = c.call(h.Nav(), v);
                } catch (const rt::Error& e) {
                    ADD_FAILURE() << c.name << " slot " << slot << " value " << value << ": error " << e.Number();
                    continue;
                }
                const std::string what = std::string(c.name) + " slot " + std::to_string(slot) + " value " +
                                         std::to_string(value);
                if (!std::isfinite(value) || std::fabs(value) > 1e30f) {
                    EXPECT_EQ(made, 0) << what;
                }
                if (made == 0) {
                    EXPECT_EQ(h.In().Handles().Handle(), handles) << what;
                    EXPECT_EQ(h.Undo(), undo) << what;
                    EXPECT_EQ(h.In().Store().objpoi, records) << what;
                } else {
                    EXPECT_GT(h.In().Handles().Handle(), handles) << what;
                    EXPECT_NE(h.In().Store().objpoi, records) << what;
                }
            }
        }
    }
}

TEST(KeloHosted, ZoomWindowsTheViewCannotMapAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Hosted h;
    ASSERT_TRUE(h.Zoom(0, 0, 100, 75));
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(h.k.Shell().GetBoundsZoom(x1, y1, x2, y2));
    struct Case {
        float x1, y1, x2, y2;
        bool ok;
    };
    const Case cases[] = {
        {nan, 0, 10, 10, false}, {0, 0, inf, 10, false}, {0, -inf, 10, 10, false}, {0, 0, 10, nan, false},
        {0, 0, 1e-30f, 1e-30f, false}, {5, 5, 5, 9, false}, {-3e38f, 0, 3e38f, 10, false},
        {1000, 1000, 1000.0001f, 1001, false}, {10, 20, 30, 50, true},
    };
    for (const Case& c : cases) {
        float a = c.x1, b = c.y1, d = c.x2, e = c.y2;
        EXPECT_EQ(h.Zoom(a, b, d, e), c.ok) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        float g1 = 0, g2 = 0, g3 = 0, g4 = 0;
        ASSERT_TRUE(h.k.Shell().GetBoundsZoom(g1, g2, g3, g4));
        if (c.ok) {
            EXPECT_FLOAT_EQ(g1, 10);
            EXPECT_FLOAT_EQ(g2, 20);
        } else {
            EXPECT_EQ(std::vector<float>({g1, g2, g3, g4}), std::vector<float>({x1, y1, x2, y2}));
        }
    }
}

// Before any zoom window is set, an added item leaves the control showing
// its background only.
TEST(KeloHosted, WithoutAZoomWindowOnlyTheBackgroundShows)
{
    Hosted h;
    h.k.resize(700, 1000);
    h.k.show();
    h.Settle();
    h.k.Shell().AutoRedraw(true);
    float x1 = 1, y1 = 1, x2 = 1, y2 = 1;
    ASSERT_TRUE(h.k.Shell().GetBoundsZoom(x1, y1, x2, y2));
    EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>(4, 0.0f));
    const QImage before = gdi::ImageOf(h.k.hDC()).convertToFormat(QImage::Format_RGB32);
    h.Nav().Add_Line(10, 10, 0, 90, 60, 0, 1, 1, 0, 0, {});
    h.Settle();
    h.k.Shell().Paint(); // and a whole redraw
    h.Nav().RedrawItems({h.In().Handles().Handle()}, 1, 0);
    h.Settle();
    const QImage after = gdi::ImageOf(h.k.hDC()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), before.size());
    const QRgb background = before.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            other += after.pixel(x, y) != background || before.pixel(x, y) != background;
    EXPECT_EQ(other, 0);
}

// A drawing (every saved drawing carries its line styles) opened in a control
// that was given no options folder loads, and writes nothing into the
// process's current folder.
TEST(KeloHosted, ADrawingOpensWithoutAnOptionsFolderAndWritesNothingHere)
{
    QTemporaryDir current;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    std::string path;
    {
        Hosted h;
        ASSERT_NE(h.Nav().Add_Line(10, 10, 0, 90, 60, 0, 1, 1, 0, 0, {}), 0);
        int16_t ok = 0;
        ASSERT_TRUE(h.In().Store().SAVEsxdFile("plan", ok));
        path = h.In().Dim().sDataDir() + "plan.KLO";
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
        QFile::copy(QString::fromStdString(path), current.filePath("../kept-plan.KLO"));
    }
    {
        QTemporaryDir data;
        const QString copy = data.filePath("plan.KLO");
        ASSERT_TRUE(QFile::copy(current.filePath("../kept-plan.KLO"), copy));
        QFile::remove(current.filePath("../kept-plan.KLO"));
        testsupport::App();
        QTemporaryDir work;
        cKelo k;
        k.Instance()->Dim().sWorkDir(work.path().toStdString());
        k.resize(400, 300);
        ASSERT_TRUE(k.StartKelo());
        // The store reads the file as a drawing switch does, through the
        // control's real engine and links.
        cModSxd& store = k.Instance()->Store();
        store.CloseSxdFiles(0);
        store.OpenSxdFiles();
        EXPECT_TRUE(store.LOADsxdFile(data.filePath("plan").toStdString()));
        EXPECT_GT(store.objpoi, 1);
        k.Terminate();
    }
    const QStringList left = QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    QDir::setCurrent(before);
}
