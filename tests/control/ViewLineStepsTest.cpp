// The line routine's dash walk, point path and preview capture, and the
// grid, drawn through the engine's primitives on a recording surface of
// 800 x 600 pixels with the window (0, 0)-(100, 75) shown (8 pixels a unit).
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "RecordingSurface.h"
#include "TestInstance.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/view/ViewLinks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Each test gets a fresh instance whose store draws through a real engine onto the recording
// surface. SetUp registers the engine, builds the links on the instance and only then resets the
// screen and zooms, as the scale comes from the surface's size. A request of 100 x 50 is stretched
// to 100 x 75, so a point (x, y) lands on pixel (8x, 600 - 8y).
struct LineSteps : ::testing::Test {
    QTemporaryDir program, options;
    RecordingSurface surface;
    SurfaceEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<ViewLinks> links;
    cModSxd* s = nullptr;
    cModSxd2* s2 = nullptr;
    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        engine.surface = &surface;
        in->Engine(&engine);
        links = std::make_unique<ViewLinks>(*in);
        s = &in->Store();
        s2 = &in->Store2();
        in->Dim().sDirOpt(options.path().toStdString());
        s->horind = 1;
        s->ResetScreen();
        float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
        s->ZoomRange(x1, y1, x2, y2);
        s->DrawPax = 1;
        s->DrawStyle = 0;
        s->BakRnd = 9;
        // The surface has no mapping of its own and borrows the store's, so primitives given in
        // drawing units are recorded in pixels of the current zoom.
        surface.toPixels = [this](float x, float y, int32_t& px, int32_t& py) { s->SxdLngPoint(x, y, px, py); };
    }
    void TearDown() override
    {
        // The links were built on a reference to the instance, so they go first.
        links.reset();
        in.reset();
    }
    void DefaultStyles()
    {
        // The style file has to lie in the options directory that SetUp named before a dashed
        // style is drawn.
        QFile::copy(QString::fromUtf8(TAV_SOURCE_DIR "/resources/optklo/lType.OPT"), options.filePath("lType.OPT"));
        s2->SetLtypeScale(1, 0);
    }
};

} // namespace

TEST_F(LineSteps, ADashedSegmentIsClearedThenDrawnDashByDash)
{
    DefaultStyles();
    s->SxdLineEx(0, 10, 10, 10, 3, 1, 1);
    const auto lines = surface.Of("mLine");
    // One clearing line plus 15 pieces: the 10 units make 80 pixels, and the pieces join end to
    // end, 0 to 1, 1 to 5 and so on up to 79 to 80.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].atr, 9); // the background colour first
    EXPECT_EQ(lines[0].args, (std::vector<int32_t>{0, 520, 80, 520}));
    EXPECT_EQ(lines[1].atr, 3);
    EXPECT_EQ(lines[1].args, (std::vector<int32_t>{0, 520, 1, 520})); // 0 .. 0.125
    EXPECT_EQ(lines[2].args, (std::vector<int32_t>{1, 520, 5, 520})); // 0.125 .. 0.625
    EXPECT_EQ(lines[15].args, (std::vector<int32_t>{79, 520, 80, 520}));
    EXPECT_EQ(surface.penWidth, 1);
    EXPECT_EQ(s->DrawStyle, 0);

    // Denser than the pixels: one solid line after the clearing.
    s2->SetLtypeScale(0.001f, 0);
    surface.calls.clear();
    s->SxdLineEx(0, 10, 90, 10, 3, 1, 1);
    ASSERT_EQ(surface.Of("mLine").size(), 2u);
    EXPECT_EQ(surface.Of("mLine")[1].atr, 3);
}

TEST_F(LineSteps, FarOutLinesAcrossTheWindowAreDrawnAlongTheirCourse)
{
    struct Case {
        float x1, y1, x2, y2;
        std::vector<int32_t> pixels; // empty: nothing drawn
    };
    // Eight pixels a unit would take these ends far past 32 bits, and the square of 1e30 is past a
    // float, so the line has to be cut to the window before it becomes pixels. For y = 3x the top
    // edge y = 75 is met at x = 25, which is pixel 200. The last case is y = x + 2e30.
    const Case cases[] = {
        {-1e30f, -1e30f, 1e30f, 1e30f, {0, 600, 600, 0}},  // y = x from corner to top edge
        {-1e20f, -3e20f, 1e20f, 3e20f, {0, 600, 200, 0}},  // y = 3x
        {1e30f, 1e30f, -1e30f, -1e30f, {600, 0, 0, 600}},  // the other way round
        {-1e30f, 40, 1e30f, 40, {0, 280, 800, 280}},       // level
        {-1e30f, 1e30f, 1e30f, 3e30f, {}},                 // passes far above
    };
    for (const Case& c : cases) {
        surface.calls.clear();
        s->SxdLineEx(c.x1, c.y1, c.x2, c.y2, 3, 1, 0);
        const auto lines = surface.Of("mLine");
        if (c.pixels.empty()) {
            EXPECT_TRUE(lines.empty()) << c.x1 << "," << c.y1;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.x1 << "," << c.y1;
        EXPECT_EQ(lines[0].args, c.pixels) << c.x1 << "," << c.y1;
    }
}

TEST_F(LineSteps, PointsBecomeDotsAndMarkers)
{
    s->pointW = 1; // 8 pixels
    s->SxdPoint(10, 10, 4, 0, 1); // one pixel
    ASSERT_EQ(surface.Of("mPSet").size(), 1u);
    EXPECT_EQ(surface.Of("mPSet")[0].args, (std::vector<int32_t>{80, 520}));
    EXPECT_TRUE(surface.Of("mLine").empty());

    surface.calls.clear();
    s->SxdPoint(10, 10, 4, 1, 1); // diagonal cross of radius 8 px
    auto lines = surface.Of("mLine");
    ASSERT_EQ(lines.size(), 2u);
    // Each arm reaches 8 / sqrt(2) = 5.66 pixels along both axes, rounded to 6: 80 - 6 = 74 and
    // 520 + 6 = 526.
    EXPECT_EQ(lines[0].args, (std::vector<int32_t>{74, 526, 86, 514}));

    surface.calls.clear();
    s->SxdPoint(10, 10, 4, 13, 1); // circle with an upright cross
    const auto circles = surface.Of("mCircle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].args, (std::vector<int32_t>{80, 520, 6}));
    EXPECT_EQ(surface.Of("mLine").size(), 2u);

    surface.calls.clear();
    s->SxdPoint(10, 10, 4, 16, 1);
    ASSERT_EQ(surface.Of("mCircleSolid").size(), 1u);
    EXPECT_EQ(surface.Of("mCircleSolid")[0].args[3], 4); // filled in its colour
    // Drawing a marker leaves the caller's point size and line style as they were.
    EXPECT_FLOAT_EQ(s->pointW, 1);
    EXPECT_EQ(s->DrawStyle, 0);

    // A selected point: every stroke in the selection colour.
    surface.calls.clear();
    s->SelClr = 5;
    // SelPoi in the place of the colour marks the point as selected; the strokes then carry SelClr
    // and a selection flag that is not 0.
    s->SxdPoint(10, 10, s->SelPoi, 3, 1);
    for (const auto& c : surface.Of("mLine")) {
        EXPECT_EQ(c.atr, 5);
        EXPECT_NE(c.fIsSel, 0);
    }
}

TEST_F(LineSteps, WidePointsAreWideDots)
{
    s->SxdPoint(10, 10, 4, 0, 3);
    ASSERT_EQ(surface.Of("mPlayWidthLine").size(), 1u);
    // The wide pen is put back to 1, or later thin lines would come out wide.
    EXPECT_EQ(surface.penWidth, 1);
}

TEST_F(LineSteps, ThePreviewModeFillsThePreviewList)
{
    // With where at 2 a line goes to the list before any test against the window; the first one
    // would start at pixel 1600 of 800.
    s->where = 2;
    s->SxdLine(200, 200, 300, 300, 1); // outside the window: still captured
    s->SxdLine(1, 1, 2, 2, 1);
    EXPECT_EQ(s2->MemLinesCount, 2);
    s->where = 0;
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    surface.calls.clear();
    int16_t mode = 2, atr = 6;
    float a = 0, b = 0, c = 0, d = 0;
    // The identity matrix leaves the captured points in place. The replay cuts to the window but
    // keeps the list, so the count is still 2 afterwards.
    s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
    EXPECT_EQ(surface.Of("mLine").size(), 1u); // only the one in the window shows
    EXPECT_EQ(s2->MemLinesCount, 2);
}

TEST_F(LineSteps, TheGridDrawsInTheMaskModeAndRestoresIt)
{
    float sx = 10, sy = 10, x1 = 0, y1 = 0, x2 = 100, y2 = 75;
    int16_t colour = 7;
    in->Prop().GridLinesOn(-1);
    surface.drawMode = 13;
    s2->ShowSxdGriD(sx, sy, colour, x1, y1, x2, y2);
    const auto lines = surface.Of("mLine");
    // Verticals at 0, 10 .. 100 make 11, horizontals at 0, 10 .. 70 make 8, since 80 lies above
    // the window's 75. The verticals come first, so entry 1 is x = 10.
    ASSERT_EQ(lines.size(), 11u + 8u);
    EXPECT_EQ(lines[0].mode, in->Prop().GridMaskPen());
    EXPECT_EQ(lines[1].args, (std::vector<int32_t>{80, 600, 80, 0}));
    EXPECT_EQ(lines[0].atr, 7);
    EXPECT_EQ(surface.drawMode, 13);
}

TEST_F(LineSteps, TheLinksDrawStyledShapesAndWritePolygons)
{
    DefaultStyles();
    const std::vector<float> x = {0, 0, 10}, y = {0, 10, 10};
    int16_t result = 0;
    LibMath::Matrix m(3, 3);
    links->DrawStyleShape(x, y, 2, 1, 1, 0, m, 0, 0, result);
    EXPECT_EQ(result, -1);
    // The segment is 10 units long like the one in the dash test and gives the same 15 pieces,
    // here without a clearing line before them.
    EXPECT_EQ(surface.Of("mLine").size(), 15u);
    EXPECT_EQ(surface.Of("mPSet").size(), 2u); // the end dots
    // A start value of 5 shows that the solid style writes 0 itself rather than leaving the
    // variable alone.
    result = 5;
    links->DrawStyleShape(x, y, 2, 1, 0, 0, m, 0, 0, result);
    EXPECT_EQ(result, 0);
}
