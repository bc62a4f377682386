// The crosshair, the pick box and the rubber band, compared on the window's
// overlay pixel by pixel; ortho and the automatic snap on a point.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/cAutoOSnap.h"
#include "control/store/cModSxd1.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

namespace {

using CrossPixels = std::set<std::pair<int, int>>;

// A control whose crosshair stands idle: no command, no selection, no zoom
// input, the crosshair shown, lines drawn also without a selection.
struct CrossFixture {
    InterpControl c;
    CrossFixture()
    {
        c.Steps();
        KeloActionState& a = c.State();
        cModSxd& s = c.Store();
        s.lineon = s.selecton = s.firstsec = s.mselect = 0;
        a.zoomon = a.mclk = a.ZoomBoxOn = a.ZoomBoxDrawn = a.points3On = a.ArcOn = a.SelectV = 0;
        a.checkclick = 0;
        a.Click = 0; // as the polling step draws it
        s.OrthoOn = 0;
        s.selectw = 6;
        s.Stclr = 1; // not white: the not-xor pen in white changes nothing
        c.Dim().NoCursorOn = false;
        c.Dim().PanOn = c.Dim().ZoomDynamicOn = false;
        c.Prop().SelectStay(0);
        c.Prop().CrossHairOff(0);
        c.Prop().AutoRedraw(-1);
        c.Prop().SelectCursorHideOn(0);
    }
    // A copy of its own: the overlay keeps changing under a shared one.
    QImage Overlay() { return gdi::OverlayOf(c.Nav().hDC()).copy(); }
    // The pixels a call changed on the overlay.
    template <class F> CrossPixels Changed(F&& draw)
    {
        const QImage before = Overlay();
        draw();
        const QImage after = Overlay();
        CrossPixels out;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    out.insert({x, y});
        return out;
    }
    CrossPixels Cross(int32_t x, int32_t y, int16_t stauros = 1, int16_t selecton = 0)
    {
        return Changed([&] { c.Store().CrossHair(x, y, stauros, selecton); });
    }
    // The pixel of a world point in the current view.
    QPoint Pixel(float wx, float wy)
    {
        int16_t px = 0, py = 0;
        c.Store().SxdIntPoint(wx, wy, px, py);
        return {px, py};
    }
    std::array<float, 2> World(int32_t x, int32_t y)
    {
        int16_t xm = static_cast<int16_t>(x), ym = static_cast<int16_t>(y);
        float wx = 0, wy = 0, vav = 0;
        c.Store().SxdMouseXY(xm, ym, wx, wy, vav);
        return {wx, wy};
    }
};

bool CrossHas(const CrossPixels& p, int x, int y) { return p.count({x, y}) != 0; }

// The box that holds every changed pixel: x1, y1, x2, y2.
std::array<int, 4> CrossBounds(const CrossPixels& p)
{
    std::array<int, 4> b{1 << 30, 1 << 30, -1, -1};
    for (const auto& [x, y] : p) {
        b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
        b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
    }
    return b;
}

} // namespace

TEST(InterpCross, TheLinesRunThroughThePointerAcrossTheView)
{
    CrossFixture f;
    cModSxd& s = f.c.Store();
    const int w = f.Overlay().width(), h = f.Overlay().height();
    ASSERT_GT(w, 0);
    // A pointer on the left edge gets both lines; the crossing pixel is
    // drawn twice and so stays as it was.
    const CrossPixels edge = f.Cross(s.xminv, 100);
    for (int y : {0, 50, 99, 101, h - 1})
        EXPECT_TRUE(CrossHas(edge, 0, y)) << y;
    for (int x : {1, 200, w - 1})
        EXPECT_TRUE(CrossHas(edge, x, 100)) << x;
    EXPECT_FALSE(CrossHas(edge, 0, 100));
    EXPECT_EQ(CrossBounds(edge), (std::array<int, 4>{0, 0, w - 1, h - 1}));
    EXPECT_EQ(edge.size(), static_cast<size_t>(w + h - 2));
    // One pixel outside the view: nothing.
    EXPECT_TRUE(f.Cross(s.xminv - 1, 100).empty());
    // The second call took the first one's lines away.
    EXPECT_TRUE(f.Cross(s.xminv, 100).size() == edge.size());
    EXPECT_TRUE(f.Cross(s.xminv, 100).size() == edge.size());
}

TEST(InterpCross, TheLinesTakeTheCrosshairColour)
{
    CrossFixture f;
    std::set<QRgb> seen;
    for (int16_t colour : {int16_t(1), int16_t(4)}) {
        f.c.Store().Stclr = colour;
        const QImage before = f.Overlay();
        f.c.Store().CrossHair(120, 80, 1, 0);
        const QRgb drawn = f.Overlay().pixel(120, 10);
        // The not-xor pen leaves the inverse of the colour on the overlay.
        const int32_t ref = f.c.Prop().GetPalColorHdc(colour);
        const QRgb expected = qRgb(255 - (ref & 0xff), 255 - ((ref >> 8) & 0xff), 255 - ((ref >> 16) & 0xff));
        EXPECT_EQ(qRgb(qRed(drawn ^ before.pixel(120, 10)), qGreen(drawn ^ before.pixel(120, 10)),
                       qBlue(drawn ^ before.pixel(120, 10))),
                  expected)
            << colour;
        seen.insert(drawn);
        f.c.Store().CrossHair(120, 80, 1, 0);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(InterpCross, WhatKeepsTheCrosshairAway)
{
    enum class Off { CrossHairOff, NoAutoRedraw, MacroClick, NoCursor, NotShown };
    for (Off k : {Off::CrossHairOff, Off::NoAutoRedraw, Off::MacroClick, Off::NoCursor, Off::NotShown}) {
        CrossFixture f;
        f.c.Prop().CrossHairOff(k == Off::CrossHairOff ? -1 : 0);
        f.c.Prop().AutoRedraw(k == Off::NoAutoRedraw ? 0 : -1);
        f.c.State().mclk = k == Off::MacroClick ? 1 : 0;
        f.c.Dim().NoCursorOn = k == Off::NoCursor;
        EXPECT_TRUE(f.Cross(150, 120, k == Off::NotShown ? 0 : 1).empty()) << static_cast<int>(k);
        EXPECT_EQ(f.c.Nav().DrawMode(), 13) << static_cast<int>(k);
        EXPECT_FALSE(f.c.Dim().CrossHairOn) << static_cast<int>(k);
    }
}

TEST(InterpCross, TheUsersMouseDrawingGoesWithTheCrosshairUnlessItIsOff)
{
    for (bool off : {false, true}) {
        CrossFixture f;
        // One segment of the mouse drawing, 2 by 0 drawing units from the
        // pointer, in colour 1.
        cKeloProp::SingleMatrix m;
        m.lower1 = 1, m.upper1 = 1, m.lower2 = 1, m.upper2 = 7;
        m.values = {0, 0, 2, 0, 1, 1, 0};
        f.c.Prop().MouseDrawing(m);
        f.c.Prop().AutoRedraw(0); // no lines: only the mouse drawing can show
        f.c.Prop().CrossHairOff(off ? -1 : 0);
        // The start's zoom to the limits left a zoom change for the shell's
        // timer, which would make the crosshair forget the drawing.
        f.c.Dim().ZoomChange = false;
        EXPECT_EQ(f.Cross(150, 120).empty(), off) << off;
    }
}

TEST(InterpCross, PointInputAddsTheCircleAndZoomInputTheZoomCursor)
{
    struct Case {
        int16_t lineon, zoomon;
        bool circle, cursor;
    };
    for (const Case& k : std::vector<Case>{{0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true}}) {
        CrossFixture f;
        f.c.Store().lineon = k.lineon;
        f.c.State().zoomon = k.zoomon;
        const int r = f.c.Prop().CrossCircleSize();
        const CrossPixels p = f.Cross(150, 120);
        // The circle: pixels at its radius off both lines and off the
        // diagonals of the zoom cursor.
        bool circle = false;
        for (const auto& [x, y] : p) {
            const int dx = x - 150, dy = y - 120;
            const double d = std::hypot(dx, dy);
            circle = circle || (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy) && std::fabs(d - r) <= 1);
        }
        EXPECT_EQ(circle, k.circle) << k.lineon << k.zoomon;
        // The zoom cursor's diagonals from the pointer.
        EXPECT_EQ(CrossHas(p, 151, 121) && CrossHas(p, 151, 119), k.cursor) << k.lineon << k.zoomon;
    }
}

TEST(InterpCross, TwiceWithTheSameArgumentsLeavesTheOverlayAsItWas)
{
    enum class Input { Idle, Pick, Zoom, Line, Ellipse, Polygon, Box };
    for (Input k : {Input::Idle, Input::Pick, Input::Zoom, Input::Line, Input::Ellipse, Input::Polygon, Input::Box}) {
        CrossFixture f;
        cModSxd& s = f.c.Store();
        KeloActionState& a = f.c.State();
        s.selecton = k == Input::Pick ? 2 : 0;
        a.zoomon = k == Input::Zoom ? 1 : 0;
        if (k >= Input::Line) {
            s.lineon = 1;
            s.firstsec = 1;
            const std::array<float, 2> first = f.World(100, 100);
            a.FirstX = first[0], a.FirstY = first[1];
            a.ArcOn = static_cast<int16_t>(static_cast<int>(k) - static_cast<int>(Input::Line));
            a.CentRadOn = 1;
            a.nber = 6;
        }
        const QImage before = f.Overlay();
        const CrossPixels drawn = f.Cross(160, 140, 1, s.selecton);
        EXPECT_FALSE(drawn.empty()) << static_cast<int>(k);
        f.Cross(160, 140, 1, s.selecton);
        EXPECT_TRUE(f.Overlay() == before) << static_cast<int>(k);
        EXPECT_FALSE(f.c.Dim().CrossHairOn);
        EXPECT_EQ(f.c.Nav().DrawMode(), 13);
    }
}

TEST(InterpCross, ThePickBox)
{
    CrossFixture f;
    cModSxd& s = f.c.Store();
    s.selecton = 2;
    f.c.Dim().SelectIsVisible = false;
    // Pick mode: the box, no crosshair lines.
    const CrossPixels box = f.Cross(100, 90, 1, 2);
    EXPECT_EQ(CrossBounds(box), (std::array<int, 4>{94, 84, 106, 96}));
    EXPECT_FALSE(CrossHas(box, 100, 10));
    EXPECT_FALSE(CrossHas(box, 10, 90));
    EXPECT_TRUE(f.c.Dim().SelectIsVisible);
    f.Cross(100, 90, 1, 2);
    // Clipped at the window's edge.
    const CrossPixels edge = f.Cross(2, 90, 1, 2);
    EXPECT_EQ(CrossBounds(edge), (std::array<int, 4>{0, 84, 8, 96}));
    f.Cross(2, 90, 1, 2);

    // Hidden without a snap: no box, but it counts as visible.
    f.c.Prop().SelectCursorHideOn(-1);
    f.c.Dim().SelectIsVisible = false;
    EXPECT_TRUE(f.Cross(100, 90, 1, 2).empty());
    EXPECT_TRUE(f.c.Dim().SelectIsVisible);
    f.c.Prop().SelectCursorHideOn(0);

    // A pick pending: the box's corners as an ordered world box.
    s.mselect = 1;
    f.Cross(100, 90, 1, 2);
    const std::array<float, 2> a = f.World(94, 84), b = f.World(106, 96);
    EXPECT_EQ((std::array<float, 4>{s.selx1m, s.sely1m, s.selx2m, s.sely2m}),
              (std::array<float, 4>{std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]),
                                    std::max(a[1], b[1])}));
    f.Cross(100, 90, 1, 2);
    s.mselect = 0;

    // No selection, or a box being dragged: no pick box.
    for (int16_t selec : {int16_t(0), int16_t(3)}) {
        f.c.Dim().SelectIsVisible = true;
        const CrossPixels p = f.Cross(100, 90, 1, selec);
        EXPECT_FALSE(f.c.Dim().SelectIsVisible) << selec;
        EXPECT_FALSE(CrossHas(p, 94, 86)) << selec;
        f.Cross(100, 90, 1, selec);
    }
}

TEST(InterpCross, TheRubberLineOfALine)
{
    CrossFixture f;
    cModSxd& s = f.c.Store();
    KeloActionState& a = f.c.State();
    s.lineon = 1;
    s.firstsec = 1;
    a.FirstX = a.FirstY = 0;
    const QPoint p0 = f.Pixel(0, 0);
    ASSERT_TRUE(p0.x() > 40 && p0.y() > 40 && p0.x() < s.xmaxv - 40 && p0.y() < s.ymaxv - 40);
    // To the pointer, 30 pixels right and up: the line's middle is drawn.
    const CrossPixels line = f.Cross(p0.x() + 30, p0.y() - 30);
    EXPECT_TRUE(CrossHas(line, p0.x() + 15, p0.y() - 15));
    EXPECT_TRUE(CrossHas(line, p0.x(), p0.y()));
    f.Cross(p0.x() + 30, p0.y() - 30);
    // On the first point itself: no line, only what the crosshair draws
    // without a rubber band (the line's one-pixel end inverts at the
    // crossing like the rest and goes with the next call).
    s.firstsec = 0;
    const CrossPixels bare = f.Cross(p0.x(), p0.y());
    f.Cross(p0.x(), p0.y());
    s.firstsec = 1;
    const CrossPixels none = f.Cross(p0.x(), p0.y());
    CrossPixels extra;
    std::set_symmetric_difference(none.begin(), none.end(), bare.begin(), bare.end(),
                                  std::inserter(extra, extra.begin()));
    extra.erase({p0.x(), p0.y()});
    EXPECT_TRUE(extra.empty()) << extra.size();
    EXPECT_EQ(f.Cross(p0.x(), p0.y()), none);
}

TEST(InterpCross, ThePreviewDrawsSolidAndThinAndGivesThePenBack)
{
    CrossFixture f;
    cModSxd& s = f.c.Store();
    KeloActionState& a = f.c.State();
    s.lineon = 2;
    s.firstsec = 1;
    a.FirstX = a.FirstY = 0;
    s.DrawStyle = 3;
    s.DrawPax = 5;
    const QPoint p0 = f.Pixel(0, 0);
    const CrossPixels line = f.Cross(p0.x() + 40, p0.y() - 40);
    // Every pixel of the diagonal is drawn (solid) and the pixels beside it
    // are not (one pixel wide).
    for (int i = 3; i < 37; ++i) {
        EXPECT_TRUE(CrossHas(line, p0.x() + i, p0.y() - i)) << i;
        EXPECT_FALSE(CrossHas(line, p0.x() + i + 2, p0.y() - i)) << i;
    }
    EXPECT_EQ(s.DrawStyle, 3);
    EXPECT_EQ(s.DrawPax, 5);
    f.Cross(p0.x() + 40, p0.y() - 40);
}

TEST(InterpCross, TheShapesOfATwoPointInput)
{
    struct Case {
        int16_t ArcOn, nber;
        bool drawn;
    };
    // The pointer 50 pixels right of and 60 above the first point: the
    // ellipse around the first point through the pointer's box corner, the
    // hexagon with a corner 78 pixels left of the first point, the box with
    // its side through the first point.
    for (const Case& k : std::vector<Case>{{1, 0, true}, {2, 6, true}, {2, 0, false}, {3, 0, true}}) {
        CrossFixture f;
        cModSxd& s = f.c.Store();
        KeloActionState& a = f.c.State();
        s.lineon = 1;
        s.firstsec = 1;
        a.FirstX = a.FirstY = 0;
        a.ArcOn = k.ArcOn;
        a.CentRadOn = 0;
        a.nber = k.nber;
        const QPoint p0 = f.Pixel(0, 0);
        const CrossPixels p = f.Cross(p0.x() + 50, p0.y() - 60);
        const int reach = static_cast<int>(std::lround(std::hypot(50.0, 60.0)));
        const QPoint probe = k.ArcOn == 1   ? QPoint(p0.x() - 50, p0.y())
                             : k.ArcOn == 2 ? QPoint(p0.x() - reach, p0.y())
                                            : QPoint(p0.x(), p0.y() - 30);
        bool near = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                near = near || CrossHas(p, probe.x() + dx, probe.y() + dy);
        EXPECT_EQ(near, k.drawn) << k.ArcOn << " " << k.nber;
        EXPECT_EQ(a.checkclick, 1) << k.ArcOn;
    }
}

TEST(InterpCross, TheWallOfAThreePointInput)
{
    struct Case {
        int16_t kind;
        float width;
        bool wall;
    };
    for (const Case& k : std::vector<Case>{{1, 0.5f, true}, {2, 0, true}, {1, 0.00005f, false}}) {
        CrossFixture f;
        cModSxd& s = f.c.Store();
        KeloActionState& a = f.c.State();
        cModKelo& kelo = f.c.In().Commands();
        kelo.PreviewCalls.clear();
        s.lineon = 1;
        s.firstsec = 2;
        a.points3On = 1;
        a.ArcOn = 1;
        a.WallKind = k.kind;
        a.kWallWidth = k.width;
        a.FirstX = 0, a.FirstY = 0, a.Secndx = 4, a.Secndy = 0;
        const QPoint p0 = f.Pixel(0, 0), p1 = f.Pixel(4, 0);
        const int32_t px = p0.x() + 20, py = p0.y() - 30;
        const std::array<float, 2> w = f.World(px, py);
        const CrossPixels p = f.Cross(px, py);
        EXPECT_EQ(a.checkclick, 1);
        if (k.wall) {
            const float width = k.kind == 1 ? k.width : std::fabs(w[1]);
            ASSERT_EQ(kelo.PreviewCalls.size(), 1u) << k.kind;
            EXPECT_EQ(kelo.PreviewCalls[0].member, "ShowWall");
            EXPECT_EQ(kelo.PreviewCalls[0].x, w[0]);
            EXPECT_EQ(kelo.PreviewCalls[0].y, w[1]);
            EXPECT_NEAR(kelo.PreviewCalls[0].w, width, 1e-4) << k.kind;
        } else {
            // The plain line from the first to the second point.
            EXPECT_TRUE(kelo.PreviewCalls.empty());
            EXPECT_TRUE(CrossHas(p, (p0.x() + p1.x()) / 2 + 3, p0.y()));
        }
    }
}

TEST(InterpCross, TheTransformPreviewGivesThePickValuesBack)
{
    CrossFixture f;
    cModSxd& s = f.c.Store();
    KeloActionState& a = f.c.State();
    s.lineon = 2;
    s.firstsec = 1;
    a.FirstX = 1, a.FirstY = 2;
    s.mselect = 1, s.selecton = 2, s.onlyselect = 0, s.x1dist = 7, s.y1dist = 8;
    s.mirroron = s.MultiOn = s.OffsetOn = 0;
    f.Cross(200, 100, 1, 0);
    EXPECT_EQ(a.checkclick, 1);
    EXPECT_EQ((std::array<float, 2>{s.x1dist, s.y1dist}), (std::array<float, 2>{7, 8}));
    EXPECT_EQ((std::array<int16_t, 3>{s.mselect, s.selecton, s.onlyselect}), (std::array<int16_t, 3>{1, 2, 0}));
    EXPECT_EQ(s.RotX, 1);
    EXPECT_EQ(s.RotY, 2);

    // Its pieces: the displacement from the first point to the pointer, the
    // five values saved and put back.
    int16_t only = 0, m = 1, sel = 2, click = 0;
    float rx = 0, ry = 0, dx = 7, dy = 8;
    cModSxd1::NearStauros3(only, rx, ry, dx, dy, 1, 2, 4.5f, -3);
    EXPECT_EQ((std::array<float, 4>{rx, ry, dx, dy}), (std::array<float, 4>{1, 2, 3.5f, -5}));
    EXPECT_EQ(only, 1);
    int16_t om = 0, os = 0, oo = 0;
    float ox = 0, oy = 0;
    only = 0, dx = 7, dy = 8;
    f.c.In().Store1().NearStauros2(click, m, sel, only, dx, dy, 0, om, os, oo, ox, oy);
    EXPECT_EQ((std::array<int16_t, 4>{click, m, sel, only}), (std::array<int16_t, 4>{1, 0, 0, 1}));
    cModKelo::NearStauros4(m, sel, only, dx, dy, om, os, oo, ox, oy);
    EXPECT_EQ((std::array<int16_t, 3>{m, sel, only}), (std::array<int16_t, 3>{1, 2, 0}));
    EXPECT_EQ((std::array<float, 2>{dx, dy}), (std::array<float, 2>{7, 8}));
}

TEST(InterpCross, TheVertexPathWithoutAPointSelection)
{
    CrossFixture f;
    cModSxd& s = f.c.Store();
    KeloActionState& a = f.c.State();
    const LibMath::Settings& conv = f.c.In().Parts().Conversion();
    a.SelectV = 1;
    s.VertRec = 0;
    const std::string v1 = LibMath::SingleToBin4(conv, 1) + LibMath::SingleToBin4(conv, 2);
    const std::string v2 = LibMath::SingleToBin4(conv, 3) + LibMath::SingleToBin4(conv, 4);
    const std::string v3 = LibMath::SingleToBin4(conv, 5) + LibMath::SingleToBin4(conv, 6);
    s.VertexSel = v1 + v2 + v3;
    // The path of the first vertex, the last and the pointer: three marks
    // and three sides in the crosshair colour, drawn twice.
    std::vector<int16_t>& drawn = f.c.Messages().lineColours;
    drawn.clear();
    f.Cross(200, 100);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), s.Stclr), 12);
    EXPECT_EQ(a.checkclick, 1);
    // One record only: nothing to preview.
    s.VertexSel = v1;
    drawn.clear();
    f.Cross(200, 100);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), s.Stclr), 0);
}

TEST(InterpOrtho, TheSecondPointGoesHorizontalOrVertical)
{
    struct Case {
        int16_t OrthoOn, ArcOn;
        float x, y, ex, ey;
    };
    for (const Case& k : std::vector<Case>{{1, 0, 3, 1, 3, 0},
                                           {1, 0, 1, 3, 0, 3},
                                           {1, 0, 2, 2, 0, 2},
                                           {1, 0, -3, 1, -3, 0},
                                           {0, 0, 3, 1, 3, 1},
                                           {1, 3, 3, 1, 3, 1}}) {
        float x = k.x, y = k.y;
        cModSxd1::OrthoSecondPoint(k.OrthoOn, k.ArcOn, 0, 0, x, y);
        EXPECT_EQ((std::array<float, 2>{x, y}), (std::array<float, 2>{k.ex, k.ey}))
            << k.OrthoOn << k.ArcOn << " " << k.x << "," << k.y;
    }
}

TEST(InterpOrtho, TheAutomaticSnapPoint)
{
    InterpControl c;
    cModSxd1& s1 = c.In().Store1();
    ASSERT_TRUE(c.Prop().oAutoOSnap);
    cAutoOSnap& snap = *c.Prop().oAutoOSnap;
    snap.AutoOsnapX = 4, snap.AutoOsnapY = 5;
    snap.AutoOSnapVisible = true;
    float x = 1, y = 2;
    c.Prop().AutoOSnap(0);
    EXPECT_FALSE(s1.AutoOsnapApply(x, y));
    EXPECT_EQ((std::array<float, 2>{x, y}), (std::array<float, 2>{1, 2}));
    c.Prop().AutoOSnap(1);
    snap.AutoOSnapVisible = false;
    EXPECT_FALSE(s1.AutoOsnapApply(x, y));
    snap.AutoOSnapVisible = true;
    EXPECT_TRUE(s1.AutoOsnapApply(x, y));
    EXPECT_EQ((std::array<float, 2>{x, y}), (std::array<float, 2>{4, 5}));
}

TEST(InterpOrtho, AClickedSecondPointReachesThePointStepSquared)
{
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& s = c.Store();
    c.Steps();
    // The click at the pixel of (3, 1), ortho on, the first point (0, 0).
    int16_t px = 0, py = 0;
    float wx = 3, wy = 1;
    s.SxdIntPoint(wx, wy, px, py);
    a.dragon = a.dragoff = a.zoomon = 0;
    a.eventmouse = 5;
    a.nowin = 1;
    s.selecton = s.selectoff = 0;
    s.lineon = 2;
    s.firstsec = 1;
    s.OrthoOn = 1;
    a.ArcOn = 0;
    a.FirstX = a.FirstY = 0;
    a.OsnapOn = 0;
    c.Prop().AutoOSnap(0);
    a.klikx = px, a.kliky = py;
    EXPECT_EQ(c.Steps().MousePhase(), KeloActionSteps::MouseNext::Point);
    EXPECT_NEAR(a.NewX, 3, 0.1);
    EXPECT_EQ(a.NewY, 0);
}
