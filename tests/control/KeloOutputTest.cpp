// The device-context output of the drawing API layer and the metafile file
// and clipboard picture drawn through it.
#include "tests/control/NavInstance.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMetafile.h"
#include "control/render/cGraphics.h"
#include "platform/win32/Services.h"
#include "tests/support/RunTool.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct OutputTest : ::testing::Test {
    NavInstance n;
    int redraws = 0; // full redraws while an output DC was set

    OutputTest()
    {
        n.in.Store().SetBounds(0, 200, 0, 100, 0, 0);
        n.in.Store().SetKeloBounds(-10, 210, -10, 110, 0, 0);
        n.in.Store().SetZoomBounds(0, 100, 0, 100, 0);
        // The redraw of the output draws one line across the output.
        n.interp.during = [this](int16_t command) {
            if (command != 31 || n.nav.PrintDevice() == 0)
                return;
            ++redraws;
            gdi::MoveToEx(n.nav.myHdc(), 0, 0);
            gdi::LineTo(n.nav.myHdc(), n.nav.ScaleWidth(), n.nav.ScaleHeight());
        };
    }
    int16_t ToDC(gdi::HDC dc, int32_t w, int32_t h, float& x0, float& y0, float& x1, float& y1)
    {
        int16_t sel = 0;
        int32_t left = 0, top = 0;
        float scale = 1;
        return n.nav.PrintTohDC(dc, w, h, sel, left, top, x0, y0, x1, y1, scale);
    }
};

TEST_F(OutputTest, WindowRulesOfTheDeviceOutput)
{
    const gdi::HDC dc = gdi::CreateImageDC(50, 50);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(ToDC(dc, 50, 50, x0, y0, x1, y1), -1);
    EXPECT_EQ(std::vector<float>({x0, y0, x1, y1}), std::vector<float>({0, 0, 200, 100}));
    float z[4] = {};
    n.in.Store().GetZoomBounds(z[0], z[1], z[2], z[3]);
    x0 = y0 = x1 = y1 = -1;
    EXPECT_EQ(ToDC(dc, 50, 50, x0, y0, x1, y1), -1);
    EXPECT_EQ(std::vector<float>({x0, y0, x1, y1}), std::vector<float>({z[0], z[2], z[1], z[3]}));
    EXPECT_EQ(redraws, 2);
    x0 = 0, y0 = 0, x1 = 10, y1 = 0;
    EXPECT_EQ(ToDC(dc, 50, 50, x0, y0, x1, y1), 0);
    EXPECT_EQ(redraws, 2);
    gdi::DeleteDC(dc);
}

TEST_F(OutputTest, SizeLimitAndStateAfterwards)
{
    const gdi::HDC dc = gdi::CreateImageDC(20, 20);
    float before[10] = {};
    n.in.Store().GetKeloBounds(before[0], before[1], before[2], before[3], before[4], before[5]);
    n.in.Store().GetZoomBounds(before[6], before[7], before[8], before[9]);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(ToDC(dc, 32768, 10, x0, y0, x1, y1), 0);
    EXPECT_EQ(ToDC(dc, 10, 0, x0, y0, x1, y1), 0);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(ToDC(dc, 32767, 10, x0, y0, x1, y1), -1);
    EXPECT_EQ(redraws, 1);
    float after[10] = {};
    n.in.Store().GetKeloBounds(after[0], after[1], after[2], after[3], after[4], after[5]);
    n.in.Store().GetZoomBounds(after[6], after[7], after[8], after[9]);
    EXPECT_EQ(std::vector<float>(before, before + 10), std::vector<float>(after, after + 10));
    EXPECT_EQ(n.nav.ScaleWidth(), 200);
    EXPECT_EQ(n.nav.ScaleHeight(), 200);
    EXPECT_EQ(n.nav.PrintDevice(), 0);
    EXPECT_EQ(n.in.DevicePainter().LeftMargin(), 0);
    EXPECT_EQ(n.in.DevicePainter().TopMargin(), 0);
    EXPECT_FALSE(n.in.Dim().MyColorAndStyle);
    EXPECT_EQ(n.nav.m_NoApiCircle, 0);
    gdi::DeleteDC(dc);
}

TEST_F(OutputTest, PlaceableMetafileFile)
{
    std::string file = n.dir.filePath(QStringLiteral("out.wmf")).toStdString();
    int16_t sel = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, scale = -2;
    EXPECT_EQ(n.nav.PrintToWMF(file, 999, 499, sel, x0, y0, x1, y1, scale), -1);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_FALSE(n.in.Dim().WMFExport);
    EXPECT_FALSE(n.in.Dim().PauseZoomEvents);
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(22);
    const uint8_t expected[22] = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8,
                                  0x03, 0xF4, 0x01, 0xA0, 0x05, 0x00, 0x00, 0x00, 0x00, 0xAD, 0x50};
    EXPECT_EQ(head, QByteArray(reinterpret_cast<const char*>(expected), 22));
    f.close();
    // The line across the output plays back.
    const gdi::HMETAFILE wmf = LibMetafile::LoadWMFFile(file);
    ASSERT_NE(wmf, 0);
    const gdi::HDC img = gdi::CreateImageDC(100, 50);
    EXPECT_TRUE(LibMetafile::PlayMetafileInRect(img, 0, 0, 100, 50, wmf, 8));
    const QImage pixels = gdi::ImageOf(img);
    int dark = 0;
    for (int x = 0; x < pixels.width(); ++x)
        for (int y = 0; y < pixels.height(); ++y)
            dark += (pixels.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(dark, 40);
    gdi::DeleteMetaFile(wmf);
    gdi::DeleteDC(img);
}

// The redraw of an output runs the interpreter, which erases and redraws
// the crosshair and the rubber band in their pen: those marks stay on the
// screen, only the drawing goes into the file.
TEST_F(OutputTest, PointerMarksStayOffTheOutput)
{
    cModKelo& kelo = n.in.Commands();
    std::vector<int16_t> marks; // what the mark's line answered on each target
    const auto mark = [&] {
        kelo.OverwriteDrawMode(1);
        marks.push_back(n.nav.mLine(0, 10, n.nav.ScaleWidth(), 10, 0, 0));
        kelo.OverwriteDrawMode(0);
    };
    n.interp.during = [&](int16_t command) {
        if (command != 31 || n.nav.PrintDevice() == 0)
            return;
        mark();
        n.nav.mLine(0, 0, n.nav.ScaleWidth(), n.nav.ScaleHeight(), 0, 0);
    };
    const std::string wmf = n.dir.filePath(QStringLiteral("marks.wmf")).toStdString();
    std::string file = wmf;
    int16_t sel = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, scale = 1;
    ASSERT_EQ(n.nav.PrintToWMF(file, 400, 200, sel, x0, y0, x1, y1, scale), -1);
    mark(); // on the control's own surface the mark is drawn
    EXPECT_EQ(marks, (std::vector<int16_t>{0, -1}));

    // An outside reader finds the one line of the drawing and nothing else.
    const QString svg = n.dir.filePath(QStringLiteral("marks.svg"));
    QByteArray errors;
    ASSERT_TRUE(testsupport::RunTool(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), svg, QString::fromStdString(wmf)},
                                     nullptr, &errors))
        << errors.toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_EQ(text.count("<line") + text.count("<polyline"), 1) << text.toStdString();
}

// The interpreter's step inside the output erases the crosshair and draws
// it at the pointer, on the output, where nothing of it lands: afterwards
// it still knows the crosshair where the screen shows it, so its next
// erase takes that one away.
TEST_F(OutputTest, TheScreensCrosshairOutlivesAnOutput)
{
    KeloActionState& a = n.in.Store().ActionState;
    n.interp.during = [&](int16_t command) {
        if (command != 31 || n.nav.PrintDevice() == 0)
            return;
        a.oldxm = a.oldym = -1; // erased
        a.oldxm = 170, a.oldym = 20, a.oldstauros = 0, a.oldselecton = 2; // drawn at the pointer
    };
    const gdi::HDC dc = gdi::CreateImageDC(50, 50);
    a.oldxm = 40, a.oldym = 60, a.oldstauros = 1, a.oldselecton = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(ToDC(dc, 50, 50, x0, y0, x1, y1), -1);
    EXPECT_EQ(std::vector<int32_t>({a.oldxm, a.oldym, a.oldstauros, a.oldselecton}),
              std::vector<int32_t>({40, 60, 1, 0}));
    gdi::DeleteDC(dc);
}

TEST_F(OutputTest, FailedMetafileKeepsTheOldFile)
{
    const QString path = n.dir.filePath(QStringLiteral("old.wmf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    std::string file = path.toStdString();
    int16_t sel = 0;
    float x0 = 0, y0 = 0, x1 = 10, y1 = 0, scale = 1; // a flat window draws nothing
    EXPECT_EQ(n.nav.PrintToWMF(file, 100, 100, sel, x0, y0, x1, y1, scale), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(n.dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(OutputTest, ClipboardPicture)
{
    int16_t sel = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, scale = 0;
    ASSERT_EQ(n.nav.CopyToClipboard(1000, 0, sel, x0, y0, x1, y1, scale), -1);
    win32::MetafilePicture picture;
    ASSERT_TRUE(win32::GetClipboardMetafilePicture(picture));
    EXPECT_EQ(picture.mapMode, 8);
    EXPECT_EQ(picture.xExt, 2540);
    EXPECT_EQ(picture.yExt, 3);
    // The recording's own window extent: (2540 + 25.4) by (3 + 25.4), rounded.
    const char ext[] = {0x05, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x1C, 0x00, 0x05, 0x0A};
    EXPECT_TRUE(picture.bits.contains(QByteArray(ext, sizeof ext)));
}

// A size whose picture units (2.54 to the unit) pass the whole numbers a
// Long holds is too large an output: refused, with nothing drawn.
TEST_F(OutputTest, ClipboardRefusesASizePastTheLongRange)
{
    struct Case {
        int32_t w, h;
    } cases[] = {{1000000000, 10}, {10, 2147483647}, {845466000, 845466000}};
    for (const Case& c : cases) {
        int16_t sel = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, scale = 1;
        EXPECT_EQ(n.nav.CopyToClipboard(c.w, c.h, sel, x0, y0, x1, y1, scale), 0) << c.w << " " << c.h;
        EXPECT_FALSE(n.in.Dim().PauseZoomEvents);
    }
    EXPECT_EQ(redraws, 0);
}

// An output before the control has ever been zoomed (its zoom window still
// all 0) puts the view back as it found it: no print window left in force,
// under which the screen's fills would be tested against the output's
// window and vanish.
TEST(OutputOnAFreshControl, LeavesNoPrintWindowBehind)
{
    struct Case {
        const char* name;
        std::function<int16_t(NavInstance&)> output;
    } cases[] = {
        {"device context",
         [](NavInstance& n) {
             const gdi::HDC dc = gdi::CreateImageDC(50, 50);
             int16_t sel = 0;
             int32_t w = 50, h = 50, left = 0, top = 0;
             float x0 = 20, y0 = 20, x1 = 60, y1 = 40, scale = 1;
             gdi::HDC target = dc;
             const int16_t r = n.nav.PrintTohDC(target, w, h, sel, left, top, x0, y0, x1, y1, scale);
             gdi::DeleteDC(dc);
             return r;
         }},
        {"metafile file",
         [](NavInstance& n) {
             std::string file = n.dir.filePath(QStringLiteral("fresh.wmf")).toStdString();
             int16_t sel = 0;
             float x0 = 20, y0 = 20, x1 = 60, y1 = 40, scale = 1;
             return n.nav.PrintToWMF(file, 80, 40, sel, x0, y0, x1, y1, scale);
         }},
        {"clipboard",
         [](NavInstance& n) {
             int16_t sel = 0;
             float x0 = 20, y0 = 20, x1 = 60, y1 = 40, scale = 1;
             return n.nav.CopyToClipboard(80, 40, sel, x0, y0, x1, y1, scale);
         }},
    };
    for (const Case& c : cases) {
        NavInstance n;
        cModSxd& sxd = n.in.Store();
        float before[10] = {};
        sxd.GetKeloBounds(before[0], before[1], before[2], before[3], before[4], before[5]);
        sxd.GetZoomBounds(before[6], before[7], before[8], before[9]);
        EXPECT_EQ(c.output(n), -1) << c.name;
        float after[10] = {};
        sxd.GetKeloBounds(after[0], after[1], after[2], after[3], after[4], after[5]);
        sxd.GetZoomBounds(after[6], after[7], after[8], after[9]);
        EXPECT_EQ(std::vector<float>(before, before + 10), std::vector<float>(after, after + 10)) << c.name;
        EXPECT_EQ(sxd.fPrintZm, 0) << c.name;
    }
}

} // namespace
