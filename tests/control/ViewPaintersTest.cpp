// The engine's pen, segment and raster primitives, the line and circle
// routines and the pick test of a segment, drawn on a recording surface of
// 800 x 600 pixels with the window (0, 0)-(100, 75) shown (8 pixels a unit).
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "RecordingSurface.h"
#include "TestInstance.h"

#include "control/cad/cXmem.h"
#include "control/commands/cModKelo.h"
#include "control/common/cAddString.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/ViewLinks.h"
#include "control/view/cModSxd3.h"
#include "platform/runtime/Runtime.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The view's links with the steps other parts fill recorded.
struct Links : ViewLinks {
    using ViewLinks::ViewLinks;
    // One recorded segment with its pen. The pen fields have defaults because a preview line
    // arrives with its four coordinates only.
    struct Seg {
        float x1, y1, x2, y2;
        int16_t width = 0, style = 0, colour = 0;
    };
    std::vector<Seg> plots, previews, dashes, points;
    int ltypeLoads = 0;
    std::function<void()> walk;
    // The redraw reaches the objects through this step. A test sets walk to look at the state in
    // the middle of a redraw; when it is empty nothing happens.
    void ShowObjects() override
    {
        if (walk)
            walk();
    }
    // Counts the request but loads nothing, so a line type table that was empty stays empty.
    void GetLtype() override { ++ltypeLoads; }
    // Dashed segments end here and not on the surface. A test therefore finds a styled line in
    // dashes and a solid one among the surface's mLine calls.
    void DashLine(SxdLineCall& c) override { dashes.push_back({c.sx1, c.sy1, c.sx2, c.sy2, c.w, c.DrawStyle, c.c}); }
    void PointLine(SxdLineCall& c) override { points.push_back({c.sx1, c.sy1, c.sx2, c.sy2, c.w, c.DrawStyle, c.c}); }
    void PushPlotLine(float x1, float y1, float x2, float y2, int16_t w, int16_t style, int16_t colour) override
    {
        plots.push_back({x1, y1, x2, y2, w, style, colour});
    }
    void PushPreviewLine(float x1, float y1, float x2, float y2) override { previews.push_back({x1, y1, x2, y2}); }
};

// Fixture with an instance that draws on a recording surface. Tests set the state of s directly,
// call a routine, and compare the recorded calls, whose coordinates are pixels. A drawing point
// (x, y) lands at (8 * x, 600 - 8 * y), because y counts downwards on the surface.
struct Painters : ::testing::Test {
    QTemporaryDir program;
    RecordingSurface surface;
    SurfaceEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Links> links;
    // Shared with the instance, so a test can read the snap candidates from here.
    std::shared_ptr<cAutoOSnap> snap = std::make_shared<cAutoOSnap>();
    cModSxd* s = nullptr;
    cModSxd2* s2 = nullptr;
    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        engine.surface = &surface;
        // The instance is given a plain pointer, so engine and surface have to live longer than it
        // does. They are members, and TearDown drops the instance before they go.
        in->Engine(&engine);
        // The links are built on the instance and need the engine in place for their drawing
        // calls.
        links = std::make_unique<Links>(*in);
        s = &in->Store();
        s2 = &in->Store2();
        in->Prop().oAutoOSnap = snap;
        in->Prop().AutoOSnap(1);
        s->horind = 1;
        s->ResetScreen();
        // The request is 100 by 50, but the surface is 4 to 3, so the height shown grows to 75.
        float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
        s->ZoomRange(x1, y1, x2, y2);
        s->DrawPax = 1;
        s->DrawStyle = 0;
        // The colour that selected segments and circles are expected to take in the tests below.
        s->SelClr = 5;
    }
    void TearDown() override
    {
        // The links refer to the instance, so they go first.
        links.reset();
        in.reset();
    }
    int32_t Colour(int16_t index) { return in->Prop().GetPalColorHdc(index); }
    // NearSxdLine with the engine's view and pen at a nesting depth.
    void Line(float x1, float y1, float x2, float y2, int16_t atr, int32_t depth)
    {
        // The view and the pen are passed as they stand in s, so changes a test makes there take
        // effect. Only the depth differs from what SxdLine does.
        s2->NearSxdLine(x1, y1, x2, y2, atr, s->Minx, s->Miny, s->Maxx, s->Maxy, s->xminv, s->yminv, s->xmaxv,
                        s->ymaxv, s->minscrx, s->minscry, s->Xhorind, s->synt, s->scrwy, s->pointW, s->where,
                        s->inwinsel, s->SelClr, s->SelPoi, s->DrawPax, s->DrawStyle, s->BakRnd, depth);
    }
};

} // namespace

// ---- Pen and segment primitives ---------------------------------------------------------

TEST_F(Painters, SxdLineExAndSxdPointRestoreTheDrawingPen)
{
    s->DrawPax = 2;
    s->DrawStyle = 4;
    // Styles 2 and 4 have to lie inside the table, or the segments would not reach the dash and
    // point steps with those styles.
    s2->LtypeCount = 8;
    s->SxdLineEx(10, 10, 20, 20, 1, 3, 2);
    ASSERT_EQ(links->dashes.size(), 1u);
    EXPECT_EQ(links->dashes[0].width, 3);
    EXPECT_EQ(links->dashes[0].style, 2);
    EXPECT_EQ(s->DrawPax, 2);
    EXPECT_EQ(s->DrawStyle, 4);
    // style -1 keeps the current style; width 5 for the call only
    s->SxdPoint(10, 10, 1, -1, 5);
    ASSERT_EQ(links->points.size(), 1u);
    EXPECT_EQ(links->points[0].width, 5);
    EXPECT_EQ(links->points[0].style, 4);
    EXPECT_EQ(s->DrawPax, 2);
    EXPECT_EQ(s->DrawStyle, 4);
    // SetDrawWidth returns the width it replaces, so a caller can restore it: 2 comes back, then
    // 7.
    EXPECT_EQ(s->SetDrawWidth(7), 2);
    EXPECT_EQ(s->SetDrawWidth(2), 7);
    EXPECT_EQ(s->DrawWidth(), 2);
}

// The pen is read from the settings in two steps. RefreshPenProperties takes colour, width and
// style, and RefreshStyle takes the layer.
TEST_F(Painters, ThePenComesFromTheSettingsStoreAndTravelsAsTenValues)
{
    cKeloProp& p = in->Prop();
    p.ColorPenIndex(3);
    p.WidthPen(4);
    p.LineStyle(2);
    p.LayerPen(9);
    s->LayerNo = 1;
    s->RefreshPenProperties();
    EXPECT_EQ(s->ColorPenIndex, 3);
    EXPECT_EQ(s->DrawPax, 4);
    EXPECT_EQ(s->DrawStyle, 2);
    EXPECT_EQ(s->LayerNo, 1); // a new pen layer waits for RefreshStyle
    // The layer name follows the layer in force, 1 and not 9, and is padded to eight characters.
    EXPECT_EQ(s2->CurLCW, "Layer1  ");
    // A width set by hand after the first step. RefreshStyle must leave it alone and not fetch the
    // stored 4 again.
    s->DrawPax = 6;
    s->RefreshStyle();
    EXPECT_EQ(s->LayerNo, 9);
    EXPECT_EQ(s->DrawPax, 6);

    // Ten different values, so that two swapped ones would show. Only the fifth and sixth are
    // floats.
    s->SetPalette1(1, 2, 3, 4, 5.5f, 6.5f, 7, 8, 9, 10);
    int16_t a = 0, b = 0, c = 0, d = 0, g = 0, h = 0, i = 0, j = 0;
    float e = 0, f = 0;
    s->GetPalette1(a, b, c, d, e, f, g, h, i, j);
    EXPECT_EQ(std::make_tuple(a, b, c, d, e, f, g, h, i, j),
              std::make_tuple(int16_t(1), int16_t(2), int16_t(3), int16_t(4), 5.5f, 6.5f, int16_t(7), int16_t(8),
                              int16_t(9), int16_t(10)));
    s->where = 3;
    s->BakRnd = 15;
    int16_t wh = 0, sc = 0, sp = 0, px = 0, st = 0, bk = 0;
    s->GetCurrentGraphClretc(wh, sc, sp, px, st, bk);
    // The width and style are the 9 and 10 that went in as the last two palette values. The
    // selection colour is still the 5 from SetUp, so the palette did not touch it.
    EXPECT_EQ(std::make_tuple(wh, sc, sp, px, st, bk),
              std::make_tuple(int16_t(3), int16_t(5), int16_t(32001), int16_t(9), int16_t(10), int16_t(15)));
}

// ---- The drawing surface ------------------------------------------------------------------

TEST(SurfaceOf, IsTheEnginesSurfaceAndRaises91WithoutOne)
{
    TestInstance t;
    SurfaceEngine engine;
    t.parts.Engine = &engine;
    RecordingSurface rec;
    engine.surface = &rec;
    // The very same object must come back, not merely an equal one.
    EXPECT_EQ(&SurfaceOf(t.parts), &rec);
    t.parts.Engine = nullptr;
    EXPECT_THROW(SurfaceOf(t.parts), rt::Error);
    // Puts t's own engine back in place of null before t is destroyed.
    t.parts.Engine = &t.engine;
}

// ---- Raster primitives --------------------------------------------------------------------

TEST_F(Painters, KeloLineOfOnePointSetsAPixelAndLeavesThePenColour)
{
    cModSxd3& r = links->Raster();
    // A colour that no call below asks for, so an unwanted write would be noticed.
    surface.foreColor = 0x123456;
    r.KeloLine(10, 10, 10, 10, 3, 0);
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].name, "mPSet");
    EXPECT_EQ(surface.calls[0].args, (std::vector<int32_t>{10, 10}));
    // Setting the pixel does not go through the pen, so the foreground colour stays as it was.
    EXPECT_EQ(surface.foreColorWrites, 0);
    r.KeloLine(10, 10, 20, 10, 3, 0);
    EXPECT_EQ(surface.foreColor, Colour(3));
    EXPECT_EQ(surface.foreColorWrites, 1);
    r.KeloLine(10, 10, 30, 10, 3, 0); // the same colour is not set again
    EXPECT_EQ(surface.foreColorWrites, 1);
    r.KeloLine(10, 10, 40, 10, -1, 0); // a negative index keeps the pen
    EXPECT_EQ(surface.foreColorWrites, 1);
    // Three lines for four calls, since the first one became a pixel.
    EXPECT_EQ(surface.Of("mLine").size(), 3u);
}

TEST_F(Painters, BoxSidesTakeTheirColourRoundedHalfToEven)
{
    cModSxd3& r = links->Raster();
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Plain rounding up would
    // give 3 for the first.
    for (auto [styl, colour] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}}) {
        surface.calls.clear();
        r.graphlinebox(1, 2, 30, 40, styl);
        const auto lines = surface.Of("mLine");
        ASSERT_EQ(lines.size(), 4u);
        for (const auto& l : lines)
            EXPECT_EQ(l.atr, colour) << styl;
        // The sides come in a fixed order: x at 1, y at 2, x at 30, y at 40. The colours passed to
        // graphcolorbox below follow the same order.
        EXPECT_EQ(lines[0].args, (std::vector<int32_t>{1, 2, 1, 40}));
        EXPECT_EQ(lines[1].args, (std::vector<int32_t>{1, 2, 30, 2}));
        EXPECT_EQ(lines[2].args, (std::vector<int32_t>{30, 2, 30, 40}));
        EXPECT_EQ(lines[3].args, (std::vector<int32_t>{1, 40, 30, 40}));
    }
    surface.calls.clear();
    // The colours count from 1; the leading 0 is a filler and is not used for a side.
    r.graphcolorbox(1, 2, 30, 40, {0, 1, 2, 3, 4});
    const auto lines = surface.Of("mLine");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(std::make_tuple(lines[0].atr, lines[1].atr, lines[2].atr, lines[3].atr),
              std::make_tuple(int16_t(1), int16_t(2), int16_t(3), int16_t(4)));
    surface.calls.clear();
    in->Prop().AutoRedraw(0); // boxes vanish while AutoRedraw is off
    r.graphlinebox(1, 2, 30, 40, 1);
    EXPECT_TRUE(surface.calls.empty());
}

// The drawing tied to the mouse is drawn a second time to remove it, so the routine has to
// remember what is on the surface. The running count of lines shows for each move whether it
// erased, drew, did both or did neither.
TEST_F(Painters, MouseDrawingMovesWithTheMouseInTheOverwriteMode)
{
    cModSxd3& r = links->Raster();
    // Two segments (x1, y1, x2, y2, colour, width, style), rows from 1.
    cKeloProp::SingleMatrix m{1, 2, 1, 7, {10, 10, 20, 10, 3, 1, 0, 20, 10, 20, 20, 4.5f, 1, 0}};
    EXPECT_FALSE(r.ExtraCrossHair(100, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0)); // nothing set
    in->Prop().MouseDrawing(m);
    EXPECT_EQ(in->Prop().MouseDrawingLen(), 2);
    auto lines = [&] { return surface.Of("mLine"); };
    EXPECT_TRUE(r.ExtraCrossHair(100, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    ASSERT_EQ(lines().size(), 2u);
    // The first segment, (10, 10) to (20, 10) in drawing units, becomes pixels: 10 * 8 = 80 and
    // 600 - 80 = 520.
    EXPECT_EQ(lines()[0].args, (std::vector<int32_t>{80, 520, 160, 520}));
    EXPECT_EQ(lines()[1].atr, 4); // 4.5 rounds to the even 4
    // Mode 10 holds while the lines are drawn and 13 is back afterwards, so ordinary drawing is
    // not affected.
    EXPECT_EQ(lines()[0].mode, 10);
    EXPECT_EQ(surface.drawMode, 13);
    // The same position draws nothing.
    EXPECT_FALSE(r.ExtraCrossHair(100, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    EXPECT_EQ(lines().size(), 2u);
    // A new position erases the copy (drawn again) and draws the drawing.
    EXPECT_TRUE(r.ExtraCrossHair(101, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    // Two lines to erase and two to draw, on top of the first two.
    EXPECT_EQ(lines().size(), 6u);
    // Outside the view box the copy is erased and nothing drawn.
    EXPECT_FALSE(r.ExtraCrossHair(-5, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    EXPECT_EQ(lines().size(), 8u);
    EXPECT_TRUE(r.ExtraCrossHair(102, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    // Only two more: the copy was already erased when the mouse left the view box, and erasing it
    // again would make it reappear.
    EXPECT_EQ(lines().size(), 10u);
    // After a zoom the copy is forgotten, not erased: the next move draws it once.
    in->Dim().ZoomChange = true;
    EXPECT_FALSE(r.ExtraCrossHair(103, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    in->Dim().ZoomChange = false;
    EXPECT_TRUE(r.ExtraCrossHair(104, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    // The call during the zoom added none, and this one adds two. The zoom has cleared the old
    // copy, so drawing it again would leave it visible.
    EXPECT_EQ(lines().size(), 12u);
    // A value that is no two-dimensional array draws nothing.
    in->Prop().MouseDrawing(std::vector<double>(7, 1.0));
    EXPECT_FALSE(r.ExtraCrossHair(105, 100, 0, 0, s->xminv, s->yminv, s->xmaxv, s->ymaxv, 0));
    EXPECT_EQ(lines().size(), 14u); // only the erase of the old copy
}

// Equal radii choose the circle call and unequal ones the ellipse call, since the surface has a
// separate call for each.
TEST_F(Painters, EllipsesWideLinesAndThePickCross)
{
    cModSxd3& r = links->Raster();
    r.KeloEllipse(50, 50, 10, 10, 1, 0);
    r.KeloEllipse(50, 50, 10, 6, 1, 0);
    r.KeloEllipseSolid(50, 50, 7, 7, 1, 0, 2);
    EXPECT_EQ(surface.Of("mCircle").size(), 1u);
    EXPECT_EQ(surface.Of("mEllipse").size(), 1u);
    EXPECT_EQ(surface.Of("mCircleSolid").size(), 1u);
    EXPECT_EQ(r.KeloWidthLine(10, 10, 10, 30, 1, 4, 0), -1);
    // A wide line is passed as a closed outline around its axis. Width 4 puts the long edges 2
    // pixels to either side, x at 12 and at 8, and the run starts and ends at (10, 10). The last
    // value is the width.
    EXPECT_EQ(surface.Of("mPlayWidthLine")[0].args,
              (std::vector<int32_t>{10, 10, 12, 10, 12, 30, 10, 30, 8, 30, 8, 10, 10, 10, 4}));

    // the mouse 3 pixels from the left edge, a cross of 5: both diagonals
    // start at the mouse point
    surface.calls.clear();
    in->Prop().CrossCircleSize(5);
    in->Store1().XiZoom(0, 3, 100, 7, 0, 0, 800, 600);
    const auto lines = surface.Of("mLine");
    ASSERT_EQ(lines.size(), 2u);
    // The left arm would start at 3 - 5 = -2, outside the view box, so it is cut off at the mouse
    // point and not at the edge.
    EXPECT_EQ(lines[0].args, (std::vector<int32_t>{3, 100, 8, 105}));
    EXPECT_EQ(lines[1].args, (std::vector<int32_t>{3, 100, 8, 95}));
    EXPECT_EQ(lines[0].atr, 7);
    // 32765 + 5 is more than a 16 bit integer can hold, and the overflow is raised as an error
    // instead of wrapping round.
    EXPECT_THROW(in->Store1().XiZoom(0, 32765, 100, 7, 0, 0, 800, 600), rt::Error);
}

// Value 1 turns the cross hair on and sets draw mode 10, and 0 turns it off and goes back to 13.
// Value 2 leaves the draw mode at 10.
TEST_F(Painters, OverwriteModeSwitchesTheCrosshairAndTheRasterOperation)
{
    cModKelo& k = in->Commands();
    k.OverwriteDrawMode(1);
    EXPECT_TRUE(in->Dim().CrossHairOn);
    EXPECT_EQ(surface.drawMode, 10);
    k.OverwriteDrawMode(2);
    EXPECT_EQ(surface.drawMode, 10);
    k.OverwriteDrawMode(0);
    EXPECT_FALSE(in->Dim().CrossHairOn);
    EXPECT_EQ(surface.drawMode, 13);
}

// ---- Line routine ------------------------------------------------------------------------

TEST_F(Painters, ASegmentOutsideIsOnlyCapturedForThePreviewAndTheFastLines)
{
    QTemporaryDir work;
    in->Dim().sWorkDir(work.path().toStdString());
    // The fast lines are stored through Xmem, so it is installed, with a work directory, before
    // the first one is opened.
    in->Xmem().InstallXmem();
    for (int16_t mode : {0, 1, 2, 3}) {
        s->where = mode;
        float old = 0;
        s2->OpenFastLines(old, 1, 100);
        s->SxdLine(200, 200, 300, 300, 1);
        s2->SaveFastLines();
        s2->CloseFastLines();
        int16_t none = 1;
        s2->ExistFastLines(0, 1, 100, none);
        // The flag says that none exist, so 0 is the answer for the mode that did save the
        // segment.
        EXPECT_EQ(none, mode == 3 ? 0 : 1) << mode;
        // Removes what this round saved; otherwise a later mode would find the lines of an earlier
        // one.
        s2->KillFastLines(1, 100);
    }
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_TRUE(snap->Objects().empty());
    EXPECT_TRUE(links->plots.empty());
    // One preview line from four rounds, the one with where at 2, and its end is still at 300 and
    // not cut at the window.
    ASSERT_EQ(links->previews.size(), 1u);
    EXPECT_FLOAT_EQ(links->previews[0].x2, 300);
}

// Only the surface gets the clipped part. The snap, the plot and the preview need the real end of
// the segment, so they get it whole.
TEST_F(Painters, ASegmentPartlyOutsideIsDrawnClippedAndCapturedWhole)
{
    s->where = 1;
    s->SxdLine(50, 50, 150, 50, 2);
    const auto lines = surface.Of("mLine");
    ASSERT_EQ(lines.size(), 1u);
    // From 50 * 8 = 400 to the right edge at 800, the pixel of x = 100. The end at 150 would be
    // pixel 1200.
    EXPECT_EQ(lines[0].args, (std::vector<int32_t>{400, 200, 800, 200}));
    ASSERT_EQ(snap->Objects().size(), 1u);
    EXPECT_FLOAT_EQ(snap->Objects()[0].x2, 150);
    EXPECT_FLOAT_EQ(snap->Objects()[0].Maxx, 150);
    EXPECT_EQ(snap->Objects()[0].ObjectType, Line_i);
    ASSERT_EQ(links->plots.size(), 1u);
    EXPECT_FLOAT_EQ(links->plots[0].x2, 150);
    EXPECT_EQ(links->plots[0].colour, 2);
    s->where = 2;
    s->SxdLine(50, 50, 150, 50, 2);
    ASSERT_EQ(links->previews.size(), 1u);
    EXPECT_FLOAT_EQ(links->previews[0].x2, 150);
}

// The attribute SelPoi marks a selected segment. It takes the colour from SelClr and ignores the
// line style, although style 3 is in the table.
TEST_F(Painters, SelectedSegmentsAreSolidInTheSelectionColour)
{
    s2->LtypeCount = 8;
    s->DrawStyle = 3;
    s->SxdLine(10, 10, 20, 10, s->SelPoi);
    EXPECT_TRUE(links->dashes.empty());
    const auto lines = surface.Of("mLine");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].atr, 5);
    EXPECT_EQ(lines[0].fIsSel, -1);
}

TEST_F(Painters, AStyleBeyondTheTableDrawsStyleOneAndKeepsIt)
{
    s2->LtypeCount = 8;
    s->DrawStyle = 20;
    s->SxdLine(10, 10, 20, 10, 1);
    ASSERT_EQ(links->dashes.size(), 1u);
    EXPECT_EQ(links->dashes[0].style, 1);
    // The replacement is written back to the pen, so the next segments use style 1 as well and not
    // 20.
    EXPECT_EQ(s->DrawStyle, 1);
    // The table has entries, so a style outside it is no reason to load it again.
    EXPECT_EQ(links->ltypeLoads, 0);
    // an empty table is loaded first; still empty, the segment is solid
    s2->LtypeCount = 0;
    s->DrawStyle = 2;
    surface.calls.clear();
    s->SxdLine(10, 10, 20, 10, 1);
    EXPECT_EQ(links->ltypeLoads, 1);
    // Still the one dash from the first part, so this segment went to the surface as a plain line.
    EXPECT_EQ(links->dashes.size(), 1u);
    EXPECT_EQ(surface.Of("mLine").size(), 1u);
}

TEST_F(Painters, PixelWidthsFollowTheSurfaceResolution)
{
    surface.resolution = 1.5f;
    // 3 * 1.5 = 4.5 rounds to the even 4, and 1 * 1.5 = 1.5 rounds to 2.
    EXPECT_EQ(s2->DrawFWidth(3), 4);
    EXPECT_EQ(s2->DrawFWidth(1), 2);
    // The width never falls below one pixel in these cases; 0 would make the line vanish.
    EXPECT_EQ(s2->DrawFWidth(0), 1);
    surface.resolution = 0;
    // A resolution of 0 cannot serve as a factor, so the width is taken as it is.
    EXPECT_EQ(s2->DrawFWidth(3), 3);
    EXPECT_EQ(s2->DrawFWidth(-2), 1);
    s2->fNoWidth = 1;
    // fNoWidth overrides the requested width: the result is 1 whatever was asked for.
    EXPECT_EQ(s2->DrawFWidth(3), 1);
    // a wide segment is drawn as a wide line with the pen width at 1
    s2->fNoWidth = 0;
    surface.penWidth = 3;
    s->DrawPax = 4;
    s->SxdLine(10, 10, 20, 10, 1);
    ASSERT_EQ(surface.Of("mPlayWidthLine").size(), 1u);
    // The outline is already 4 wide. A thicker pen would widen it further, so the pen is 1 during
    // the call and gets its 3 back after it.
    EXPECT_EQ(surface.Of("mPlayWidthLine")[0].width, 1);
    EXPECT_EQ(surface.penWidth, 3);
}

// A segment of length 0 is offered as a point and others as a line. The call at depth 2 adds
// nothing.
TEST_F(Painters, SnapCandidatesArePointsOrLinesAndOnlyAtTheFirstDepth)
{
    s->SxdLine(10, 10, 10, 10, 1);
    s->SxdLine(10, 10, 20, 20, 1);
    Line(30, 30, 40, 40, 1, 2);
    ASSERT_EQ(snap->Objects().size(), 2u);
    EXPECT_EQ(snap->Objects()[0].ObjectType, Point_i);
    EXPECT_EQ(snap->Objects()[1].ObjectType, Line_i);
    // While the cross hair is being drawn, segments are not offered, or the cursor could snap to
    // its own lines.
    in->Dim().CrossHairOn = true;
    s->SxdLine(10, 10, 20, 20, 1);
    EXPECT_EQ(snap->Objects().size(), 2u);
}

TEST_F(Painters, PixelsFollowTheOriginAndSurviveTheEndPointCache)
{
    s->SxdLine(0.0625f, 10, 0.1875f, 20, 1);
    // 0.0625 * 8 = 0.5 goes to the even 0 and 0.1875 * 8 = 1.5 to 2. The y values are 600 - 80 and
    // 600 - 160.
    EXPECT_EQ(surface.Of("mLine")[0].args, (std::vector<int32_t>{0, 520, 2, 440}));
    // a polyline's next side reuses a cached end; a zoom recomputes it
    s->SxdLine(0.1875f, 20, 10, 20, 1);
    // The shared end must land on the same pixel as before, 2 and 440, or the polyline would show
    // a gap.
    EXPECT_EQ(surface.Of("mLine")[1].args, (std::vector<int32_t>{2, 440, 80, 440}));
    in->Prop().OriginTopLeft(-1);
    s->ResetScreen();
    float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
    s->ZoomRange(x1, y1, x2, y2);
    s->SxdLine(0.1875f, 20, 10, 20, 1);
    // With the origin at the top y is no longer turned over: 20 * 8 = 160 in place of 440.
    EXPECT_EQ(surface.Of("mLine")[2].args, (std::vector<int32_t>{2, 160, 80, 160}));
}

// The origin switched back lays the screen out again without a zoom (as the
// setting does): the next drawing of the same side is not taken from the
// pixels its ends had before.
TEST_F(Painters, ANewScreenLayoutLeavesNoCachedEndPoints)
{
    s->SxdLine(0.1875f, 20, 10, 20, 1);
    EXPECT_EQ(surface.Of("mLine")[0].args, (std::vector<int32_t>{2, 440, 80, 440}));
    in->Prop().OriginTopLeft(-1);
    s->ResetScreen();
    s->SxdLine(0.1875f, 20, 10, 20, 1);
    // The coordinates equal those of the first call, so the cache would match them. ResetScreen
    // has to empty it, or the line would be drawn at 440 again.
    EXPECT_EQ(surface.Of("mLine")[1].args, (std::vector<int32_t>{2, 160, 80, 160}));
    in->Prop().OriginTopLeft(0);
    s->ResetScreen();
    s->SxdLine(0.1875f, 20, 10, 20, 1);
    EXPECT_EQ(surface.Of("mLine")[2].args, (std::vector<int32_t>{2, 440, 80, 440}));
}

// ---- Circle routine ----------------------------------------------------------------------

TEST_F(Painters, ACircleRoundTheWindowDrawsNothing)
{
    s->SxdCircle(50, 37.5f, 1000, 1);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_TRUE(snap->Objects().empty());
    s->SxdCircle(0, 0, 20, 1); // three corners inside: drawn
    // This outline runs through (20, 0) and (0, 20), both in the window.
    EXPECT_EQ(surface.Of("mNoFilledCircle").size(), 1u);
    ASSERT_EQ(snap->Objects().size(), 1u);
    EXPECT_EQ(snap->Objects()[0].ObjectType, Ellipse_i);
}

// A circle seen from close by: its radius in pixels passes what a Long
// point holds a hundred times over, yet its outline still runs through the
// window.
TEST_F(Painters, ACircleSeenFromCloseByKeepsItsRadius)
{
    // A window of 0.03 units across on the right of a circle of radius
    // 1000 about the origin: some 26,700 pixels a unit.
    float x1 = 999.985f, y1 = -0.01f, x2 = 1000.015f, y2 = 0.01f;
    s->ZoomRange(x1, y1, x2, y2);
    // 800 pixels over a width of 0.03 units, about 26,667 a unit.
    ASSERT_NEAR(s->synt, 26700, 100);
    surface.calls.clear();
    s->SxdCircle(0, 0, 1000, 1);
    const auto circles = surface.Of("mNoFilledCircle");
    ASSERT_EQ(circles.size(), 1u);
    // The centre lies 1000 units left of the window: the outline reaches
    // the window's middle.
    EXPECT_NEAR(circles[0].args[0] + circles[0].args[2], (1000 - s->Minx) * s->synt, 2);
    EXPECT_NEAR(double(circles[0].args[2]), 1000.0 * s->synt, 2);
    // The same distances in pixels along each axis, and an unmeasurable one
    // held to the Long range.
    const int32_t k = in->klIndex();
    EXPECT_NEAR(double(prgSxd4::DistToPixelsX(1000, k)), 1000.0 * s->synt, 2);
    // A distance has no sign, so -1000 gives the same 26.7 million pixels as 1000.
    EXPECT_NEAR(double(prgSxd4::DistToPixelsY(-1000, k)), 1000.0 * s->synt, 2);
    EXPECT_EQ(prgSxd4::DistToPixelsX(1e30f, k), 2147483647);
    EXPECT_EQ(prgSxd4::DistToPixelsX(0, k), 0);
}

// A wide circle is made of single rings, one pixel apart, that alternate outwards and inwards from
// the true radius.
TEST_F(Painters, WideCirclesAreRingsAroundTheRadius)
{
    struct Case {
        float r;
        int16_t width;
        std::vector<int32_t> radii;
    };
    // The radius 1.25 is 10 pixels, and width 4 gives the rings 10, 11, 9 and 12. The radius 0.125
    // is 1 pixel: after 1 and 2 the next ring would have radius 0, and the drawing ends there, so
    // 3 is missing too.
    for (const Case& c : {Case{1.25f, 4, {10, 11, 9, 12}}, Case{0.125f, 5, {1, 2}}}) {
        surface.calls.clear();
        s->DrawPax = c.width;
        s->SxdCircle(50, 30, c.r, s->SelPoi);
        std::vector<int32_t> radii;
        for (const auto& call : surface.Of("mNoFilledCircle")) {
            radii.push_back(call.args[2]);
            // The attribute was SelPoi, so the rings take the selection colour.
            EXPECT_EQ(call.atr, 5);
            EXPECT_EQ(call.args[0], 400);
            EXPECT_EQ(call.args[1], 360);
        }
        EXPECT_EQ(radii, c.radii) << c.r;
    }
}

// Of the two limits the greater one, 9600, decides. An addition that reaches it exactly is
// accepted, and one byte more is refused with the text left unchanged.
TEST_F(Painters, AppendsStopAtTheGreaterLimit)
{
    std::string text(9590, 'a');
    int16_t ok = 0;
    s2->addinselstr(text, std::string(10, 'b'), 4000, 9600, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(text.size(), 9600u);
    s2->addinselstr(text, "c", 4000, 9600, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(text.size(), 9600u);
    cAddString builder;
    // The builder has room for far more, so the refusal below comes from the limit passed in the
    // call.
    builder.MaxBytes(32000);
    s2->addInAddStr(builder, std::string(9600, 'x'), 4000, 9600, ok);
    EXPECT_EQ(ok, 1);
    s2->addInAddStr(builder, "y", 4000, 9600, ok);
    EXPECT_EQ(ok, 0);
}

// A coordinate outside the box is set to the nearest edge: -5 to 0, 900 to 800 and 700 to 600. The
// 100 is inside and stays.
TEST_F(Painters, CheckRangePointsMovesPointsIntoTheViewBox)
{
    int16_t x1 = -5, y1 = 100, x2 = 900, y2 = 700;
    int32_t a = 0, b = 0, c = 800, d = 600;
    cModSxd2::CheckRangePoints(x1, y1, x2, y2, a, b, c, d);
    EXPECT_EQ(std::make_tuple(x1, y1, x2, y2), std::make_tuple(int16_t(0), int16_t(100), int16_t(800), int16_t(600)));
}

// ---- Pick test ---------------------------------------------------------------------------

TEST_F(Painters, ThePickTestMovesThePickPointOntoTheSegment)
{
    s->SetSelmxy(9, 9, 11, 11);
    s->mselect = 1;
    s->selecton = 0;
    EXPECT_TRUE(s->SxdSelectLine(0, 0, 20, 0, 1) == false); // misses the box
    // A miss leaves the state alone, so the walk can go on to the next segment. A hit clears
    // mselect.
    EXPECT_EQ(s->mselect, 1);
    EXPECT_TRUE(s->SxdSelectLine(0, 10, 20, 10, 1));
    EXPECT_EQ(s->mselect, 0);
    EXPECT_FLOAT_EQ(s->selxc, 10);
    EXPECT_FLOAT_EQ(s->selyc, 10);
    // Through the links the same test answers with -1 for a hit, and with 0 for a miss.
    EXPECT_EQ(links->SxdSelectLine(0, 10, 20, 10, int32_t{1}), -1);
    // selection state 1: the box becomes the segment
    s->selecton = 1;
    EXPECT_TRUE(s->SxdSelectLine(5, 9.5f, 15, 10.5f, 1));
    EXPECT_EQ(std::make_tuple(s->selx1m, s->sely1m, s->selx2m, s->sely2m), std::make_tuple(5.0f, 9.5f, 15.0f, 10.5f));
    // window selection takes only what lies wholly inside
    s->SetSelmxy(0, 0, 10, 10);
    // From here on a touch is not enough. The first segment starts inside the box but leaves it at
    // x = 10, so it is refused.
    s->inwinsel = 1;
    EXPECT_FALSE(s->SxdSelectLine(5, 5, 15, 5, 1));
    EXPECT_TRUE(s->SxdSelectLine(5, 5, 8, 5, 1));
    // an intersection snap keeps the segment
    s->SetSelmxy(0, 0, 10, 10);
    s->selecton = 0;
    s->inwinsel = 0;
    s->intersecon = 1;
    // A value the pick could not produce from this box, to show that an intersection snap keeps
    // the segment and does not move the pick point.
    s->selxc = -1;
    EXPECT_TRUE(s->SxdSelectLine(1, 2, 3, 4, 1));
    EXPECT_EQ(std::make_tuple(s->icx1, s->icy1, s->icx2, s->icy2), std::make_tuple(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(s->selxc, -1);
}

TEST_F(Painters, ThePickPointIsTheFootOnTheSegmentsLine)
{
    // The foot of the perpendicular from the pick box's middle on the line
    // through the segment, beyond its ends too.
    struct Case {
        std::array<float, 4> box, seg;
        float x, y;
    };
    // The box meets the segment in all five cases, but its middle may lie beyond an end. In the
    // first, x runs from 9 to 13 and catches the last unit of the segment, while the middle is 11
    // and the segment ends at 10; the foot is not pulled back to that end.
    const Case cases[] = {
        {{9, -1, 13, 1}, {0, 0, 10, 0}, 11, 0},    // the box past the end of the segment
        {{-1, -1, 1, 3}, {0, 2, 0, 10}, 0, 1},     // before its start
        {{9, 9, 13, 13}, {0, 0, 10, 10}, 11, 11},  // past the end of a slanted one
        {{4, -1, 6, 1}, {0, 0, 10, 0}, 5, 0},      // between its ends
        {{-1, -1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, 0.5f, 0.5f}, // a point: the point itself
    };
    for (const Case& k : cases) {
        // The state is set anew for each case, because a hit changes it.
        s->SetSelmxy(k.box[0], k.box[1], k.box[2], k.box[3]);
        s->selecton = 0;
        s->inwinsel = 0;
        s->intersecon = 0;
        s->mselect = 1;
        EXPECT_TRUE(s->SxdSelectLine(k.seg[0], k.seg[1], k.seg[2], k.seg[3], 1)) << k.x << ' ' << k.y;
        EXPECT_FLOAT_EQ(s->selxc, k.x) << k.box[0];
        EXPECT_FLOAT_EQ(s->selyc, k.y) << k.box[0];
    }
}

// ---- Zoom with redraw, selection box data, record points ----------------------------------

TEST_F(Painters, SetNewZoomBoundsClearsAndRedrawsWithoutPushing)
{
    int16_t refreshDuringWalk = 0;
    bool repaintDuringWalk = false;
    // The two flags hold only during the redraw, so they are copied from inside the walk;
    // afterwards both are down again.
    links->walk = [&] {
        refreshDuringWalk = s->refreshz;
        repaintDuringWalk = in->Dim().RePaintOn;
    };
    const int16_t stack = s->ZoomStackIdx;
    float x1 = 10, x2 = 30, y1 = 10, y2 = 20;
    // The order is both x values and then both y values, unlike ZoomRange, which takes one corner
    // after the other.
    s->SetNewZoomBounds(x1, x2, y1, y2);
    EXPECT_EQ(surface.clears, 1);
    EXPECT_EQ(refreshDuringWalk, 1);
    EXPECT_TRUE(repaintDuringWalk);
    EXPECT_EQ(s->refreshz, 0);
    EXPECT_FALSE(in->Dim().RePaintOn);
    // This flag stays up after the redraw. The mouse drawing relies on it to forget a copy that
    // the clearing has already removed.
    EXPECT_TRUE(in->Dim().ZoomChange);
    EXPECT_EQ(s->ZoomStackIdx, stack);
    EXPECT_FLOAT_EQ(s->Minx, 10);
    // a flat window changes nothing
    float f1 = 5, f2 = 5;
    s->SetNewZoomBounds(f1, f2, y1, y2);
    // The count is still 1: a window whose x values are equal is refused before anything is
    // cleared.
    EXPECT_EQ(surface.clears, 1);
}

TEST_F(Painters, SelectBoxDataAndRecordPoints)
{
    s->Stclr = 4;
    s->mselect = 1;
    s->selectw = -1;
    s->selecton = 2;
    int32_t a = 0, b = 0, c = 0, d = 0;
    int16_t e = 0, f = 0, g = 0, h = 0;
    float hor = 0;
    // The first four values are the view box in pixels. The others are the colour, the three
    // selection states and the horizontal factor, which SetUp put at 1.
    s->GetSelectBoxData(a, b, c, d, e, f, g, h, hor);
    EXPECT_EQ(std::make_tuple(a, b, c, d, e, f, g, h, hor),
              std::make_tuple(0, 0, 800, 600, int16_t(4), int16_t(1), int16_t(-1), int16_t(2), 1.0f));

    std::vector<uint8_t> page(200, 0);
    // Element 0 is again a filler; the six coordinates start at index 1.
    const float seg[7] = {0, 1, 2, 3, 4, 5, 6};
    const float pt[4] = {0, 7, 8, 9};
    // The second last argument is 0, so only the segment is written: six floats of 4 bytes from
    // offset 10, which end before byte 34.
    in->Store1().EnimerosiXYZ(page, 10, 40, 60, 80, 100, 120, 140, 160, seg, pt, pt, pt, pt, pt, pt, pt, 0, 1);
    float back[7] = {};
    in->Store2().getsxdXYZpoints(page, 10, back);
    EXPECT_EQ(std::vector<float>(back + 1, back + 4), (std::vector<float>{1, 2, 3}));
    for (size_t i = 34; i < page.size(); ++i)
        ASSERT_EQ(page[i], 0) << i; // only the segment was written
    // With the flag at 1 the points are written as well. The one read back is the last, at offset
    // 160.
    in->Store1().EnimerosiXYZ(page, 10, 40, 60, 80, 100, 120, 140, 160, seg, pt, pt, pt, pt, pt, pt, pt, 1, 1);
    in->Store2().getsxdXYZpoints(page, 160, back);
    EXPECT_EQ(std::vector<float>(back + 1, back + 4), (std::vector<float>{7, 8, 9}));
}

// The fast lines and the store each reach the drawing through their own interface, and both must
// end in the same primitives of the engine.
TEST_F(Painters, TheViewLinksDrawThroughTheEnginesPrimitives)
{
    FastLinesDraw& fast = in->Store2().Draw();
    SxdLinks& store = in->Store().Links();
    // KeloLine takes pixels as they are, while SxdLine below takes drawing units and converts
    // them.
    fast.KeloLine(1, 2, 3, 4, 1, 0);
    fast.NearShowLine(10, 20, 30, 20, 2, 3, 0);
    store.SxdLine(10, 10, 20, 10, 1);
    fast.SxdLineEx(10, 10, 20, 10, 1, 1, 0);
    // From KeloLine, SxdLine and SxdLineEx. The call to NearShowLine has width 3 and therefore
    // became a wide line.
    ASSERT_EQ(surface.Of("mLine").size(), 3u);
    EXPECT_EQ(surface.Of("mLine")[0].args, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(surface.Of("mPlayWidthLine").size(), 1u);
    EXPECT_EQ(surface.Of("mLine")[1].args, (std::vector<int32_t>{80, 520, 160, 520}));
    surface.resolution = 1.5f;
    EXPECT_EQ(fast.DrawFWidth(3), 4);
    EXPECT_EQ(store.DrawFWidth(0), 1);
    EXPECT_EQ(store.ScaleWidth(), 800);
    s->SetSelmxy(9, 9, 11, 11);
    // The segment at y = 10 passes through the box from 9 to 11 and the one at y = 0 misses it;
    // the answers are -1 and 0, not true and false.
    EXPECT_EQ(fast.SxdSelectLine(0, 10, 20, 10, 1, 1), -1);
    EXPECT_EQ(store.SxdSelectLine(0, 0, 20, 0, 1), 0);
}
