// The view of the drawing control: world to screen and back, distances,
// the zoom range, the zoom stack and the scroll, pan and dynamic-zoom steps,
// on an instance whose drawing surface is 800 x 600 pixels.
#include "GuiApp.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "tests/control/NullLinks.h"
#include "SurfaceEngine.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/ViewLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

// Links that do nothing except report a surface size, which a test may change, and run a test's
// own function where the records would be walked. A new size counts only after the next
// ResetScreen.
struct SurfaceLinks : NullLinks {
    int32_t w = 800, h = 600;
    std::function<void()> walk; // a stand-in for the record walk
    void ShowObjects() override
    {
        // Calling an empty std::function throws, and most tests set no walk.
        if (walk)
            walk();
    }
    int32_t ScaleWidth() override { return w; }
    int32_t ScaleHeight() override { return h; }
};

// An instance with an 800 x 600 surface, horind 1 and the window
// (0, 0)-(100, 75) shown.
struct View : ::testing::Test {
    // The links and the fast drawer are handed over as plain pointers, so they are declared before
    // the instance and outlive it; TearDown also drops the instance while both still exist.
    QTemporaryDir program;
    SurfaceLinks links;
    NullFastLinesDraw fast;
    std::unique_ptr<KeloInstance> in;
    cModSxd* s = nullptr;
    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Links(&links);
        in->FastDraw(&fast);
        s = &in->Store();
        s->horind = 1;
        s->ResetScreen();
        float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
        s->ZoomRange(x1, y1, x2, y2);
    }
    void TearDown() override { in.reset(); }
};

TEST_F(View, ZoomRangeFillsTheViewBoxFromTheLowerLeftCorner)
{
    EXPECT_EQ(s->scrwx, 800);
    EXPECT_EQ(s->scrwy, 600);
    EXPECT_EQ(s->minscry, 600);
    EXPECT_EQ(s->tx2, 100);
    EXPECT_EQ(s->ty2, 75);
    // The request allows 800 / 100 = 8 pixels a unit across and 600 / 50 = 12 upwards. The smaller
    // one fits both ways, and the height then grows to 600 / 8 = 75 from the lower edge.
    EXPECT_FLOAT_EQ(s->synt, 8);
    EXPECT_FLOAT_EQ(in->Dim().KeloSynt, 8);
    EXPECT_FLOAT_EQ(s->Xhorind, 8);
    float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
    s->ZoomRange(x1, y1, x2, y2);
    EXPECT_FLOAT_EQ(y2, 75); // the caller's variable is stretched
    EXPECT_EQ(std::make_tuple(s->Minx, s->Miny, s->Maxx, s->Maxy), std::make_tuple(0.0f, 0.0f, 100.0f, 75.0f));
    EXPECT_FLOAT_EQ(s->ZoomDx, 100);
    EXPECT_FLOAT_EQ(s->ZoomDy, 75);
    // the renderer's copy and its rebuild flag
    EXPECT_EQ(in->Store2().xmaxv1, 800);
    EXPECT_FLOAT_EQ(in->Store2().maxy1, 75);
    EXPECT_TRUE(in->Store2().fNewZoom);
}

TEST_F(View, ZoomRangeSwapsAReversedRequestAndIgnoresAFlatOne)
{
    float x1 = 100, y1 = 50, x2 = 0, y2 = 0;
    s->ZoomRange(x1, y1, x2, y2);
    EXPECT_EQ(std::make_tuple(x1, y1, x2, y2), std::make_tuple(0.0f, 0.0f, 100.0f, 75.0f));
    float a = 7, b = 1, c = 7, d = 9;
    // A scale that no zoom here would give: still finding 3 afterwards shows that a flat request
    // returns before the scale is written.
    s->synt = 3;
    s->ZoomRange(a, b, c, d);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(7.0f, 1.0f, 7.0f, 9.0f));
    EXPECT_FLOAT_EQ(s->synt, 3);
    EXPECT_FLOAT_EQ(s->Maxy, 75);
}

// A scale of 0 (a view box without width or height, or a request wider than
// a Single holds) cannot stretch the window: the zoom range stops there and
// the shown window stays as it was, with no value that is no number.
TEST_F(View, ZoomRangeWithAScaleOfZeroKeepsTheShownWindow)
{
    struct Case {
        int32_t w, h;
        float x1, y1, x2, y2;
    };
    // A side of 0 pixels gives a scale of 0 whatever the other side allows. In the last case the
    // surface is fine, but the width 3e38 + 3e38 overflows to infinity and 800 divided by that is
    // 0.
    for (const Case& c : {Case{0, 0, 0, 0, 100, 50}, Case{800, 0, 0, 0, 100, 50}, Case{0, 600, 0, 0, 100, 50},
                          Case{800, 600, -3e38f, 0, 3e38f, 50}}) {
        links.w = c.w;
        links.h = c.h;
        s->ResetScreen();
        in->Dim().KeloSynt = 8;
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        s->ZoomRange(x1, y1, x2, y2);
        EXPECT_EQ(std::make_tuple(s->Minx, s->Miny, s->Maxx, s->Maxy), std::make_tuple(0.0f, 0.0f, 100.0f, 75.0f))
            << c.w << 'x' << c.h << ' ' << c.x1;
        EXPECT_EQ(std::make_pair(s->ZoomDx, s->ZoomDy), std::make_pair(100.0f, 75.0f)) << c.w << 'x' << c.h;
        EXPECT_EQ(std::make_tuple(x1, y1, x2, y2), std::make_tuple(c.x1, c.y1, c.x2, c.y2)) << c.w << 'x' << c.h;
        // The store's own scale is already written when the zoom stops, unlike for a flat request,
        // while the copy in Dim keeps its last usable value of 8.
        EXPECT_EQ(s->synt, 0.0f) << c.w << 'x' << c.h;
        EXPECT_FLOAT_EQ(in->Dim().KeloSynt, 8) << c.w << 'x' << c.h;
        EXPECT_EQ(std::make_pair(s->wdmaxx, s->wdmaxy), std::make_pair(100.0f, 75.0f)) << c.w << 'x' << c.h;
    }
    // The view comes back with its size.
    links.w = 800;
    links.h = 600;
    s->ResetScreen();
    // An assignment yields the variable itself, so the stored zoom window is set and handed over
    // by reference in one step, and the stretched corner ends up in it.
    s->ZoomRange(s->zx1 = 0, s->zy1 = 0, s->zx2 = 100, s->zy2 = 75);
    EXPECT_FLOAT_EQ(s->synt, 8);
    EXPECT_FLOAT_EQ(s->Maxy, 75);
}

// A request so small that its scale, or so tall or wide that the window
// stretched to the view's shape, no longer fits a Single is refused: the
// shown window and its scale stay as they were, and the mouse keeps giving
// points of the drawing.
TEST_F(View, ZoomRangeBeyondTheSinglesKeepsTheShownWindow)
{
    struct Case {
        float x1, y1, x2, y2;
    };
    // The first scale would be 600 / 1e-38 = 6e40, past the 3.4e38 a float holds. In the second
    // the scale is 600 / 3e38 = 2e-36 and the width becomes 800 / 2e-36 = 4e38; the third fails
    // the same way. In the last the height grows to 1.5e38, which fits, but the upper edge 3e38 +
    // 1.5e38 does not.
    for (const Case& c : {Case{0, 0, 1e-38f, 1e-38f}, Case{0, 0, 1, 3e38f}, Case{0, -3.4e38f, 1, 0},
                          Case{0, 3e38f, 2e38f, 3.1e38f}}) {
        s->wdmaxx = 100, s->wdmaxy = 75;
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        s->ZoomRange(x1, y1, x2, y2);
        EXPECT_EQ(std::make_tuple(s->Minx, s->Miny, s->Maxx, s->Maxy), std::make_tuple(0.0f, 0.0f, 100.0f, 75.0f))
            << c.x2 << ' ' << c.y2;
        EXPECT_EQ(std::make_pair(s->ZoomDx, s->ZoomDy), std::make_pair(100.0f, 75.0f)) << c.x2 << ' ' << c.y2;
        EXPECT_EQ(s->synt, 8.0f) << c.x2 << ' ' << c.y2;
        EXPECT_EQ(std::make_pair(s->wdmaxx, s->wdmaxy), std::make_pair(100.0f, 75.0f)) << c.x2 << ' ' << c.y2;
        int16_t mx = 0, my = 0;
        float wx = -1, wy = -1, vav = 0;
        // Pixel (0, 0) is the upper left corner, so it must give (0, 75); the -1 put in before
        // would remain if the point were refused.
        s->SxdMouseXY(mx, my, wx, wy, vav);
        EXPECT_EQ(std::make_pair(wx, wy), std::make_pair(0.0f, 75.0f)) << c.x2 << ' ' << c.y2;
    }
    // A small window away from the Singles' limits is still taken.
    float x1 = 0, y1 = 0, x2 = 1e-30f, y2 = 0.75e-30f;
    s->ZoomRange(x1, y1, x2, y2);
    EXPECT_FLOAT_EQ(s->Maxx, 1e-30f);
    // 800 / 1e-30 = 8e32 still fits, and 600 / 8e32 gives back the requested height, so nothing is
    // stretched.
    EXPECT_FLOAT_EQ(s->synt, 8e32f);
}

TEST_F(View, ZoomRangeWidensTheDrawingAreaUnlessNormalisingIsOff)
{
    s->wdmaxx = s->wdmaxy = 10;
    float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
    // The flag holds back only the widening of the drawing area. Without it the area grows to the
    // stretched window, hence 75 and not the 50 asked for.
    in->Dim().fNotNormalizeZoom = true;
    s->ZoomRange(x1, y1, x2, y2);
    EXPECT_EQ(std::make_pair(s->wdmaxx, s->wdmaxy), std::make_pair(10.0f, 10.0f));
    in->Dim().fNotNormalizeZoom = false;
    s->ZoomRange(x1, y1, x2, y2);
    EXPECT_EQ(std::make_pair(s->wdmaxx, s->wdmaxy), std::make_pair(100.0f, 75.0f));
}

// With a pixel width in millimetres the surface's pixel resolution follows
// every zoom, except while printing.
TEST_F(View, ZoomRangeRecomputesThePixelResolutionOutsidePrinting)
{
    RecordingEngine engine;
    in->Engine(&engine);
    struct Case {
        float pixelWidth;
        bool printing;
        int calls;
    };
    for (const Case& c : {Case{0, false, 0}, Case{0.25f, false, 1}, Case{0.25f, true, 0}}) {
        in->Prop().PixelWidth_MM(c.pixelWidth);
        in->Dim().IsPrinting = c.printing;
        // Cleared after the width is set, so that the count covers the zoom alone.
        engine.surface.pixelResCalls = 0;
        float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
        s->ZoomRange(x1, y1, x2, y2);
        EXPECT_EQ(engine.surface.pixelResCalls, c.calls) << c.pixelWidth << ' ' << c.printing;
    }
    in->Dim().IsPrinting = false;
    // The engine is local to this test and is gone before TearDown destroys the instance, so it is
    // taken out here.
    in->Engine(nullptr);
}

TEST_F(View, WorldToScreen)
{
    struct Case {
        float x, y;
        int32_t px, py;
    };
    // Halves go to the even pixel: 0.0625 * 8 = 0.5 becomes 0 and 0.1875 * 8 = 1.5 becomes 2.
    // Points outside the window are mapped on without clipping, so x = -1 gives -8.
    for (const Case& c : {Case{0, 0, 0, 600}, Case{0.0625f, 0, 0, 600}, Case{0.1875f, 0, 2, 600},
                          Case{100, 75, 800, 0}, Case{-1, 10, -8, 520}}) {
        int32_t px = 0, py = 0;
        float x = c.x, y = c.y;
        s->SxdLngPoint(x, y, px, py);
        EXPECT_EQ(std::make_pair(px, py), std::make_pair(c.px, c.py)) << c.x << "," << c.y;
        int16_t ix = 0, iy = 0;
        s->SxdIntPoint(x, y, ix, iy);
        EXPECT_EQ(std::make_pair(int32_t{ix}, int32_t{iy}), std::make_pair(c.px, c.py)) << c.x << "," << c.y;
    }
    in->Prop().OriginTopLeft(-1); // the engine's layout follows at once
    s->ResetScreen();
    int32_t px = 5, py = 5;
    float x = 0, y = 0;
    s->SxdLngPoint(x, y, px, py);
    // With the origin at the top left the world's zero point is pixel (0, 0) instead of (0, 600).
    EXPECT_EQ(std::make_pair(px, py), std::make_pair(0, 0));
}

TEST_F(View, SixteenBitPointsClampSymmetricallyAndLongOverflowKeepsTheOldOutput)
{
    int16_t ix = 0, iy = 0;
    float x = 5000, y = 0; // 40,000 pixels
    s->SxdIntPoint(x, y, ix, iy);
    EXPECT_EQ(ix, 32767);
    x = -5000;
    s->SxdIntPoint(x, y, ix, iy);
    // The lower limit is -32767, the mirror of the upper one, and not the -32768 that the type
    // could hold.
    EXPECT_EQ(ix, -32767);
    int32_t px = 123, py = 456;
    // 1e9 * 8 = 8e9 is past 32 bits. The long version does not clamp as the 16-bit one does; it
    // leaves that output alone, so a caller must set it beforehand.
    x = 1e9f;
    y = 0;
    s->SxdLngPoint(x, y, px, py);
    EXPECT_EQ(px, 123);
    EXPECT_EQ(py, 600); // the other output is still written
}

TEST_F(View, ScreenToWorldAndDistances)
{
    float x = -1, y = -1, vav = 0;
    int16_t xm = 800, ym = 0; // the right edge is inside
    s->SxdMouseXY(xm, ym, x, y, vav);
    EXPECT_EQ(std::make_tuple(x, y, vav), std::make_tuple(100.0f, 75.0f, 1.0f));
    // One pixel past the edge is outside, and the two coordinates keep what the caller had in
    // them.
    xm = 801;
    x = y = -1;
    s->SxdMouseXY(xm, ym, x, y, vav);
    EXPECT_EQ(std::make_tuple(x, y, vav), std::make_tuple(-1.0f, -1.0f, 1.0f));
    EXPECT_FLOAT_EQ(s->DrawUnitsX(10), 1.25f);
    EXPECT_FLOAT_EQ(s->DrawUnitsX(-10), -s->DrawUnitsX(10));
    EXPECT_FLOAT_EQ(s->DrawUnitsY(-80), -10);
    // With no surface width there is no scale to divide by, and the distance is 0.
    s->scrwx = 0;
    EXPECT_EQ(s->DrawUnitsX(10), 0);
}

TEST_F(View, ScrollStepsFromTheCharacterCell)
{
    float xs = 0, ys = 0, ysp = 0, xsp = 0;
    // The page steps come back with y before x, the small steps with x before y. The small steps
    // are a quarter of the window, 100 / 4 and 75 / 4, the page steps the whole of it; the y steps
    // are negative.
    in->Store1().ZoomXYScroll(0, 0, 100, 75, xs, ys, ysp, xsp);
    EXPECT_FLOAT_EQ(xs, 25);
    EXPECT_FLOAT_EQ(ys, -18.75f);
    EXPECT_FLOAT_EQ(xsp, 100);
    EXPECT_FLOAT_EQ(ysp, -75);
    // A cell of 0 pixels: no steps, and the keys leave the window as it is.
    float zs[4] = {1, 1, 1, 1};
    in->Store1().ZoomXYScroll(0, 0, 0, 75, zs[0], zs[1], zs[2], zs[3]);
    // A width of 0 alone clears the y steps too, although the height is still 75.
    EXPECT_EQ(std::make_tuple(zs[0], zs[1], zs[2], zs[3]), std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(View, ScrollKeysMoveTheWindow)
{
    const float xs = 25, ys = -18.75f, ysp = -75, xsp = 100;
    struct Case {
        int16_t key;
        float x1, x2, y1, y2;
    };
    // The window is given as both x, then both y. Key -72 subtracts the y step, and as that is
    // negative the window rises: 0 + 18.75 and 75 + 18.75. Key -80 adds it. A shift keeps the
    // window's size, and an unknown key such as -1 changes nothing.
    for (const Case& c : {Case{-72, 0, 100, 18.75f, 93.75f}, Case{-80, 0, 100, -18.75f, 56.25f},
                          Case{-75, -25, 75, 0, 75}, Case{-77, 25, 125, 0, 75}, Case{-73, 0, 100, 75, 150},
                          Case{-81, 0, 100, -75, 0}, Case{-115, -100, 0, 0, 75}, Case{-116, 100, 200, 0, 75},
                          Case{-117, 0, 100, 0, 75}, Case{-1, 0, 100, 0, 75}}) {
        float a = xs, b = ys, cc = ysp, d = xsp;
        float x1 = 0, x2 = 100, y1 = 0, y2 = 75, w1 = 0, w2 = 100, w3 = 0, w4 = 75;
        int16_t first = -1;
        in->Store1().NewZoomZxy(c.key, a, b, cc, d, x1, x2, y1, y2, w1, w2, w3, w4, first);
        EXPECT_EQ(std::make_tuple(x1, x2, y1, y2), std::make_tuple(c.x1, c.x2, c.y1, c.y2)) << c.key;
        EXPECT_EQ(first, 0);
    }
    EXPECT_EQ(s->ZoomStackIdx, 1); // keys do not push; pan with PanOn off does nothing
}

TEST_F(View, PanAndDynamicZoomPush)
{
    float a = 0, b = 0, c = 0, d = 0;
    float x1 = 0, x2 = 100, y1 = 0, y2 = 75, w1 = 0, w2 = 100, w3 = 0, w4 = 75;
    int16_t first = 0;
    in->Dim().PanX = 5;
    in->Dim().PanY = 3;
    in->Dim().ZoomDynamicOn = true;
    // The dynamic zoom takes PanX as the margin on all four sides: 0 - 5, 100 + 5, 0 - 5 and 75 +
    // 5. PanY has no part in it.
    in->Store1().NewZoomZxy(-118, a, b, c, d, x1, x2, y1, y2, w1, w2, w3, w4, first);
    EXPECT_EQ(std::make_tuple(x1, x2, y1, y2), std::make_tuple(-5.0f, 105.0f, -5.0f, 80.0f));
    EXPECT_EQ(s->ZoomStackIdx, 2);
    in->Dim().PanOn = true;
    in->Store1().NewZoomZxy(-117, a, b, c, d, x1, x2, y1, y2, w1, w2, w3, w4, first);
    // The pan starts from the window just widened and moves it by PanX and PanY: -5 + 5 = 0 and
    // 105 + 5 = 110 in x, -5 + 3 = -2 and 80 + 3 = 83 in y. Both sets of corners receive the
    // result.
    EXPECT_EQ(std::make_tuple(x1, x2, y1, y2), std::make_tuple(0.0f, 110.0f, -2.0f, 83.0f));
    EXPECT_EQ(std::make_tuple(w1, w2, w3, w4), std::make_tuple(0.0f, 110.0f, -2.0f, 83.0f));
    EXPECT_EQ(s->ZoomStackIdx, 3);
    // Rows and columns of the stack count from 1, and a row holds x1, y1, x2, y2, so column 2 is
    // the lower edge.
    EXPECT_EQ(s->ZoomStack[3][2], -2.0f);
}

TEST_F(View, SetZoomBoundsStretchesPushesAndRefusesAFlatWindow)
{
    // The bounds come as both x, then both y, whereas ZoomRange takes corner by corner.
    s->SetZoomBounds(0, 100, 0, 50, 1);
    float a, b, c, d;
    s->GetZoomBounds(a, b, c, d);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(0.0f, 100.0f, 0.0f, 75.0f));
    EXPECT_EQ(s->ZoomStackIdx, 2);
    EXPECT_EQ(s->fPrintZm, 1);
    EXPECT_TRUE(in->Dim().fZmAllChange);
    s->SetZoomBounds(5, 5, 0, 50, 0);
    s->GetZoomBounds(a, b, c, d);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(0.0f, 100.0f, 0.0f, 75.0f));
    EXPECT_EQ(s->ZoomStackIdx, 2);
    // The refused call passed 0 here, so the 1 shows that nothing of it was stored, not even the
    // print flag.
    EXPECT_EQ(s->fPrintZm, 1);
    // A corner that is no number, or infinite, is refused as a flat window
    // is: the zoom range could not show it, and the stored window, the
    // scroll steps from it and the stack would keep it.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // A test for equal corners does not catch these: a NaN is unequal to everything, itself
    // included, and an infinite corner differs from a finite one.
    for (const auto& [x1, x2, y1, y2] : {std::array{nan, 10.0f, 0.0f, 10.0f}, std::array{0.0f, 10.0f, 0.0f, nan},
                                         std::array{0.0f, inf, 0.0f, 10.0f}, std::array{0.0f, 10.0f, -inf, 10.0f}}) {
        s->SetZoomBounds(x1, x2, y1, y2, 0);
        s->GetZoomBounds(a, b, c, d);
        EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(0.0f, 100.0f, 0.0f, 75.0f)) << x1 << ' ' << y2;
        EXPECT_EQ(s->ZoomStackIdx, 2);
        EXPECT_EQ(s->fPrintZm, 1);
    }
    in->Dim().fNotAddInStack = true;
    s->SetZoomBounds(0, 10, 0, 10, 0);
    EXPECT_EQ(s->ZoomStackIdx, 2);
}

TEST_F(View, AFullZoomStackOverwritesItsTopRow)
{
    // Row 1 holds the window from SetUp, so push i lands in row i + 1. Push 99 fills row 100, and
    // pushes 100 to 150 each replace that row, which leaves 150 there and rows 2 to 99 untouched.
    for (int i = 1; i <= 150; ++i)
        s->AddToZoomStack(float(i), 0, float(i + 1), 1);
    EXPECT_EQ(s->ZoomStackIdx, 100);
    EXPECT_EQ(s->ZoomStack[100][1], 150.0f);
    for (int row = 2; row <= 99; ++row)
        EXPECT_EQ(s->ZoomStack[size_t(row)][1], float(row - 1)) << row;
    EXPECT_EQ(s->ZoomStack[1][1], 0.0f);
}

TEST_F(View, DrawingAreaFromTheExtents)
{
    struct Case {
        float dminx, dmaxx, dminy, dmaxy;
        float ex[4], area[4]; // x min, x max, y min, y max
    };
    // Default limits -5..20 in both directions, margins a quarter.
    for (const Case& c : {Case{0, 0, 0, 0, {-5, 20, -5, 20}, {-5, 20, -5, 20}},
                          Case{0, 10, 5, 5, {0, 10, -5, 20}, {-2.5f, 12.5f, -11.25f, 26.25f}}}) {
        s->dminx = c.dminx;
        s->dmaxx = c.dmaxx;
        s->dminy = c.dminy;
        s->dmaxy = c.dmaxy;
        // Any value but 0 will do, to show that the z ranges are cleared.
        s->dminz = s->dmaxz = s->wdminz = s->wdmaxz = 7;
        s->SxdWindowSize();
        EXPECT_EQ(std::make_tuple(s->dminx, s->dmaxx, s->dminy, s->dmaxy),
                  std::make_tuple(c.ex[0], c.ex[1], c.ex[2], c.ex[3]));
        EXPECT_EQ(std::make_tuple(s->wdminx, s->wdmaxx, s->wdminy, s->wdmaxy),
                  std::make_tuple(c.area[0], c.area[1], c.area[2], c.area[3]));
        EXPECT_EQ(std::make_tuple(s->dminz, s->dmaxz, s->wdminz, s->wdmaxz), std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

TEST_F(View, BoundsSettersRefuseFlatRectangles)
{
    // One flat direction, here x, is enough to refuse the whole call.
    s->SetBounds(3, 3, 0, 1, 0, 0);
    float b[6];
    s->GetBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(b[1], 0.0f);
    s->SetBounds(9, 1, 0, 1, 2, 3); // unordered is kept
    s->GetBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(std::make_tuple(b[0], b[1], b[5]), std::make_tuple(9.0f, 1.0f, 3.0f));
    s->SetKeloBounds(0, 10, 4, 4, 0, 0);
    s->GetKeloBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(b[1], 100.0f); // the upper corner the first zoom range widened
    s->zx2 = 100; // the stored zoom window, whose range may widen the new area
    s->zy2 = 50;
    s->SetKeloBounds(0, 500, 0, 10, 0, 0);
    s->GetKeloBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The stored 100 x 50 window is stretched to 100 x 75 and widens the new area: the upper y
    // goes from 10 to 75, while the 500 in x already covers the window.
    EXPECT_EQ(std::make_tuple(b[0], b[1], b[3]), std::make_tuple(0.0f, 500.0f, 75.0f));
}

TEST_F(View, SelectionBox)
{
    // This setter keeps the corners as given, while SetSelectBoxBounds sorts each direction and
    // passes the box on to the renderer.
    s->SetSelmxy(5, 6, 1, 2);
    float a, b, c, d;
    s->GetSelectBoxBounds(a, b, c, d);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(5.0f, 6.0f, 1.0f, 2.0f));
    s->SetSelectBoxBounds(5, 6, 1, 2);
    s->GetSelectBoxBounds(a, b, c, d);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(1.0f, 2.0f, 5.0f, 6.0f));
    const cModSxd2& r = in->Store2();
    EXPECT_EQ(std::make_tuple(r.selx1m, r.selx2m, r.sely1m, r.sely2m, r.OnlyCircleOn),
              std::make_tuple(1.0f, 5.0f, 2.0f, 6.0f, int16_t{0}));
}

TEST_F(View, SelectBoundsByAWalk)
{
    float o[6] = {1, 2, 3, 4, 5, 6};
    int walks = 0;
    links.walk = [&] { ++walks; };
    // With nothing selected the answer is false without a walk, and the caller's six values stay.
    EXPECT_FALSE(s->GetSelectBounds(o[0], o[1], o[2], o[3], o[4], o[5]));
    EXPECT_EQ(walks, 0);
    EXPECT_EQ(std::make_tuple(o[0], o[5]), std::make_tuple(1.0f, 6.0f));
    // The length is given because the string contains a zero byte, at which a plain literal would
    // end.
    s->SelectStr = std::string("\x01\x01\x00", 3);
    links.walk = [&] {
        EXPECT_TRUE(in->Dim().GetSelectBorder && in->Dim().fExitAction);
        // The walk reports through these fields. They are reversed on purpose in x and z, and the
        // results must still come back sorted, as the three lower bounds followed by the three
        // upper ones.
        s->SelBndMinX = 9, s->SelBndMaxX = 2, s->SelBndMinY = 1, s->SelBndMaxY = 4, s->SelBndMaxZ = -1;
    };
    EXPECT_TRUE(s->GetSelectBounds(o[0], o[1], o[2], o[3], o[4], o[5]));
    EXPECT_EQ(std::make_tuple(o[0], o[1], o[2], o[3], o[4], o[5]),
              std::make_tuple(2.0f, 1.0f, -1.0f, 9.0f, 4.0f, 0.0f));
    EXPECT_EQ(std::make_tuple(in->Dim().xMinSel, in->Dim().xMaxSel), std::make_tuple(2.0f, 9.0f));
    EXPECT_FALSE(in->Dim().GetSelectBorder || in->Dim().fExitAction);
    links.walk = [] { throw std::runtime_error("walk"); };
    EXPECT_THROW(s->GetSelectBounds(o[0], o[1], o[2], o[3], o[4], o[5]), std::runtime_error);
    // The flags are cleared even when the walk throws; left set, they would make a later ordinary
    // walk act as a search for bounds.
    EXPECT_FALSE(in->Dim().GetSelectBorder || in->Dim().fExitAction);
}

TEST_F(View, AllRecordsSelectionString)
{
    s->aasxdar = 3;
    // Larger than a signed 16-bit number can hold.
    s->objpoi = 40001;
    s->SetAllSelectStr();
    // The string starts with a zero byte, so without the length of 9 the expected value would be
    // empty.
    EXPECT_EQ(s->SelectStr, std::string("\x00\xFF\xFF\x01\x01\x00\x03\x40\x9C", 9));
    s->SetExplodeStr("abc");
    EXPECT_EQ(s->GetExplodeStr(), "abc");
}

TEST_F(View, BlockRangeAndExtentsWalk)
{
    const float e = 10000000;
    std::vector<float> seg{0, 1, 2, 3, 4, 5, 6};
    // An upper bound that has reached the limit e makes the range invalid: the flag becomes 2 and
    // the segment stays as it was.
    float mnx = 1, mny = 2, mxx = e, mxy = 4;
    int16_t flag = 0;
    cModSxd1::SetNewblockrange(seg, mnx, mny, mxx, mxy, e, flag);
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(seg, (std::vector<float>{0, 1, 2, 3, 4, 5, 6}));
    mnx = e, mny = e, mxx = -e, mxy = -e; // nothing found passes and is stored
    cModSxd1::SetNewblockrange(seg, mnx, mny, mxx, mxy, e, flag);
    // Entries 1 and 2 take the lower corner, 4 and 5 the upper one; 3 and 6 are not touched.
    EXPECT_EQ(seg, (std::vector<float>{0, e, e, 3, -e, -e, 6}));

    int walks = 0;
    links.walk = [&] { ++walks; };
    s->dminx = 1, s->dmaxx = 2, s->dminy = 3, s->dmaxy = 4;
    s->wdminx = 0, s->wdmaxx = 2, s->wdminy = 3, s->wdmaxy = 4;
    cModSxd1& s1 = in->Store1();
    auto check = [&](int16_t cmd) {
        s1.CheckIfWandExt(cmd, s->wdmaxx, s->wdminx, s->wdmaxy, s->wdminy, s->wdmaxz, s->wdminz, s->dmaxx, s->dminx,
                          s->dmaxy, s->dminy, s->dmaxz, s->dminz);
    };
    check(12);
    EXPECT_EQ(walks, 0);
    // The same ranges as in the call before: it is the command number that decides whether the
    // records are walked.
    check(84);
    EXPECT_EQ(walks, 1);
}

// The view's links answer the store: points through the mapping, and the
// drawing area of a new drawing from the settings' limits.
TEST(ViewLinksTest, AnswerTheStoreThroughTheView)
{
    GuiApp();
    QTemporaryDir program, work, data;
    KeloInstance in(program.path().toStdString());
    in.Dim().sWorkDir(work.path().toStdString());
    in.Dim().sDataDir(data.path().toStdString());
    // Only the size of the surface is replaced, so the rest of the answers come from the real
    // links. Declared after the instance, the object is also destroyed before it.
    struct Surface : ViewLinks {
        using ViewLinks::ViewLinks;
        int32_t ScaleWidth() override { return 800; }
        int32_t ScaleHeight() override { return 600; }
    } links(in);
    cModSxd& s = in.Store();
    // Building the links has registered them with the store and the renderer. The casts matter
    // because the two bases may lie at different addresses within the one object.
    EXPECT_EQ(&s.Links(), static_cast<SxdLinks*>(&links));
    EXPECT_EQ(&in.Store2().Draw(), static_cast<FastLinesDraw*>(&links));
    s.horind = 1;
    s.ResetScreen();
    float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
    s.ZoomRange(x1, y1, x2, y2);
    int32_t px = -1, py = -1;
    s.Links().SxdLngPoint(0.1875f, 75, px, py);
    EXPECT_EQ(std::make_pair(px, py), std::make_pair(2, 0));
    s.OpenSxdFiles();
    // A leftover extent that the load must replace with the default limits.
    s.dmaxx = 3;
    // A name without a file still counts as success and gives a new, empty drawing with the limits
    // -5..20.
    EXPECT_TRUE(s.LOADsxdFile("nothing-here"));
    EXPECT_EQ(std::make_tuple(s.dminx, s.dmaxx, s.wdminy, s.wdmaxy), std::make_tuple(-5.0f, 20.0f, -5.0f, 20.0f));
    s.CloseSxdFiles(1);
}

} // namespace
