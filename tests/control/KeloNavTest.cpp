// The drawing API layer: the surface and its pixel resolution, the command
// road with the Array repeat and the drawing-file switch, the cancels, the
// device primitives and clearing, the bounds and the print target.
#include "NavInstance.h"

#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/view/AnalyzeWalker.h"
#include "control/render/cBmpScreen.h"
#include "control/render/cGraphics.h"
#include "control/render/cKlMarkRegion.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Screen reads the window's DC and Back the memory DC of the back buffer. The drawing tests take
// an image before a call and compare it with one taken after, so the pair tells on which surface a
// primitive has drawn.
QImage Screen(NavInstance& t) { return gdi::ImageOf(t.dc.h); }
QImage Back(NavInstance& t) { return gdi::ImageOf(t.in.BackBuffer().MemDC()); }

// ---- Surface ---------------------------------------------------------------------

TEST(KeloNavSurface, ScaleWidthBelowTwelveIsTwelveEverywhere)
{
    // The lower limit has to hold at each of the four places that keep a scale width. A limit
    // applied only in the nav would leave the back buffer, the painter and the property with 5.
    NavInstance t;
    t.nav.ScaleWidth(5);
    EXPECT_EQ(t.nav.ScaleWidth(), 12);
    EXPECT_EQ(t.in.BackBuffer().ScaleWidth(), 12);
    EXPECT_EQ(t.in.Painter().ScaleWidth(), 12);
    EXPECT_EQ(t.in.Prop().ScaleWidth(), 12);
}

TEST(KeloNavSurface, PixelResolutionFollowsZoomOnScreenAndDeviceWhilePrinting)
{
    NavInstance t;
    cKeloProp& prop = t.in.Prop();
    prop.PixelWidth_MM(0.25f);
    prop.ShowRealPixelWidth(-1);
    // The drawing is 1000 wide and the zoom window 250, so the zoom factor is 4. A width of 0.25
    // mm at 96 dpi is 0.25 * 96 / 25.4 = 0.9449 pixels, and four times that is 3.7795.
    t.in.Store().SetKeloBounds(0, 1000, 0, 1000, 0, 0);
    t.in.Store().SetZoomBounds(0, 250, 0, 250, 0);
    gdi::HDC dc = t.dc.h;
    t.nav.SetPixelRes(dc);
    EXPECT_NEAR(t.nav.PixelResolution(), 0.25 * 96 / 25.4 * 4, 0.0001);
    EXPECT_NEAR(t.nav.PixelResolution(), 3.7795, 0.0001);

    // A 600-dpi printer page: its real resolution, whatever the zoom.
    QImage page(50, 50, QImage::Format_RGB32);
    QPainter painter(&page);
    gdi::HDC printer = gdi::CreatePainterDC(&painter, gdi::DT_RASPRINTER, 600, 600);
    t.nav.PrintDevice(printer);
    // At 600 dpi the same 0.25 mm gives 0.25 * 600 / 25.4 = 5.9055 pixels with no zoom factor.
    // PrintDevice has already worked this out, since SetPixelRes has not yet been called for the
    // printer.
    EXPECT_NEAR(t.nav.PixelResolution(), 5.9055, 0.0001);
    // The wider window would halve the factor on the screen, from 4 to 2. The printer's value must
    // come out the same after it.
    t.in.Store().SetZoomBounds(0, 500, 0, 500, 0);
    t.nav.SetPixelRes(printer);
    EXPECT_NEAR(t.nav.PixelResolution(), 5.9055, 0.0001);
    // The nav goes back to the screen before the printer DC is deleted, so that it does not keep a
    // handle that is gone.
    t.nav.PrintDevice(0);
    gdi::DeleteDC(printer);

    // Widths as pixels.
    prop.ShowRealPixelWidth(0);
    t.nav.SetPixelRes(dc);
    EXPECT_EQ(t.nav.PixelResolution(), 0.0f);

    // Back bitmap off, or no pixel width: unchanged.
    prop.ShowRealPixelWidth(-1);
    // 7 is a marker that the formula would not give with these settings. DrawingBMPOn is switched
    // on again before the pixel width is set to 0, so each of the two conditions is tried alone.
    t.nav.PixelResolution(7.0f);
    t.in.Dim().DrawingBMPOn = false;
    t.nav.SetPixelRes(dc);
    EXPECT_EQ(t.nav.PixelResolution(), 7.0f);
    t.in.Dim().DrawingBMPOn = true;
    prop.PixelWidth_MM(0);
    t.nav.SetPixelRes(dc);
    EXPECT_EQ(t.nav.PixelResolution(), 7.0f);
}

TEST(KeloNavSurface, PenWritesSaveTheDCsOwnObjectsAndMode)
{
    NavInstance t;
    // The mode is made opaque first, otherwise the change to transparent could not be seen.
    // Writing an unchanged width still runs the part that sets up the DC.
    gdi::SetBkMode(t.dc.h, gdi::OPAQUE);
    t.nav.pWidth(t.nav.pWidth()); // the same width: only the DC objects are saved
    EXPECT_EQ(gdi::GetBkMode(t.dc.h), gdi::TRANSPARENT);
    int32_t style = 0, width = 3, colour = 255;
    t.nav.SetPen(style, width, colour);
    EXPECT_EQ(t.nav.pWidth(), 3);
    EXPECT_EQ(t.nav.ForeColor(), 255);
}

TEST(KeloNavSurface, DrawModeComesFromTheDCAndBackColorKeepsWhatWasAsked)
{
    NavInstance t;
    t.nav.DrawMode(gdi::R2_NOTXORPEN);
    EXPECT_EQ(gdi::GetROP2(t.dc.h), gdi::R2_NOTXORPEN);
    // The mode is changed on the DC itself, past the nav. DrawMode answering with R2_COPYPEN shows
    // that it asks the DC and does not return the last value written through it.
    gdi::SetROP2(t.dc.h, gdi::R2_COPYPEN);
    EXPECT_EQ(t.nav.DrawMode(), gdi::R2_COPYPEN);
    t.nav.BackColor(0x123456);
    EXPECT_EQ(t.nav.BackColor(), 0x123456);
    EXPECT_EQ(t.in.Painter().BackColor(), 0x123456);
    EXPECT_EQ(t.in.Prop().BackColor(), 0x123456); // our surfaces show every colour
    cKeloNav detached{KeloParts::None()};
    EXPECT_EQ(detached.DrawMode(), 0);
}

TEST(KeloNav, AStepPassedOverHandsItsErrorToTheHandler)
{
    // Without parts every step of taking a DC fails with 91; the routine
    // goes on, and each error reaches the handler.
    cKeloNav detached{KeloParts::None()};
    // One hDC(0) passes over three failing steps. The first call has no handler and must not
    // throw; the second reports its own three errors, so the list holds three entries and not six.
    std::vector<int> errors;
    detached.hDC(0); // no handler: nothing shown, nothing raised
    detached.StepErrorHandler([&](const rt::Error& e) { errors.push_back(e.Number()); });
    detached.hDC(0);
    EXPECT_EQ(errors, (std::vector<int>{91, 91, 91}));
}

// ---- Command road ------------------------------------------------------------------

TEST(KeloNavCommand, ZeroWhileIdleRunsOneStep)
{
    // A command of 0 still runs one step, but the step finds no command to take. That is why the
    // step count rises while the list of taken commands stays empty.
    NavInstance t;
    t.nav.Command(0);
    EXPECT_EQ(t.interp.steps, 1);
    EXPECT_EQ(t.nav.Command(), 0);
    EXPECT_TRUE(t.interp.taken.empty());
}

TEST(KeloNavCommand, CommandWrittenInsideAStepWaitsForTheNextStep)
{
    NavInstance t;
    // The 5 is written while the step for 7 is still running. It must neither start a nested step
    // nor get lost: it stays readable in Command() after the step, and the next Action takes it.
    // fFormOn is true only as long as the step runs.
    t.interp.during = [&](int16_t taken) {
        if (taken == 7) {
            EXPECT_TRUE(t.nav.fFormOn);
            t.nav.Command(5);
        }
    };
    t.nav.Command(7);
    EXPECT_EQ(t.interp.steps, 2); // the idle step, then the one that took 7
    EXPECT_EQ(t.interp.taken, std::vector<int16_t>{7});
    EXPECT_EQ(t.nav.Command(), 5);
    EXPECT_FALSE(t.nav.fFormOn);
    t.nav.Action();
    EXPECT_EQ(t.interp.taken, (std::vector<int16_t>{7, 5}));
}

TEST(KeloNavCommand, AFailingStepLeavesTheInstanceRunning)
{
    NavInstance t;
    // The error leaves the step by a throw, so fFormOn has to be reset on that way out as well.
    // The second command then gets its own step, which makes two.
    t.interp.during = [](int16_t) { throw rt::Error(5); };
    t.nav.Command(0);
    EXPECT_FALSE(t.nav.fFormOn);
    t.nav.Command(0);
    EXPECT_EQ(t.interp.steps, 2);
}

// The Block command (40) on the selection: the handle of the block its step
// makes.
int32_t BlockOfSelection(NavInstance& t)
{
    // The answer stays 0 when no step takes command 40, so callers must assert that it is not 0.
    // The hook refers to the local variable and is therefore removed before the function returns.
    int32_t block = 0;
    t.interp.during = [&](int16_t taken) {
        if (taken == 40)
            block = t.in.Handles().NewHandle();
    };
    t.nav.Command(40);
    t.interp.during = nullptr;
    return block;
}

TEST(KeloNavCommand, BlockCarriesTheKeysOfTheSelectedItems)
{
    NavInstance t;
    cHandle& handles = t.in.Handles();
    const int32_t a = handles.NewHandle(), b = handles.NewHandle(), c = handles.NewHandle();
    ASSERT_TRUE(handles.oKeys.PushData(b, "K"));
    // Slot 0 of the selection is a filler and the items count from 1. Item b stands at place 2,
    // which gives its key the entry "2=K"; a and c have no key and leave no entry.
    t.links.selected = {0, a, b, c};
    const int32_t block = BlockOfSelection(t);
    ASSERT_NE(block, 0);
    std::string stored;
    ASSERT_TRUE(handles.oKeys.PopBlockData(block, stored));
    // The marker byte is a literal of its own because a hex escape takes every hex digit that
    // follows. Written as one literal, the 2 would become part of the escape.
    EXPECT_EQ(stored, std::string("\x01") + "2=K");


    // The counter did not move: nothing stored for the last handle.
    NavInstance u;
    // No hook is set for this instance, so command 40 makes no new handle and e remains the last
    // one. The key of d must not be filed under e as though e were the new block.
    const int32_t d = u.in.Handles().NewHandle(), e = u.in.Handles().NewHandle();
    ASSERT_TRUE(u.in.Handles().oKeys.PushData(d, "K"));
    u.links.selected = {0, e, d};
    u.nav.Command(40);
    std::string none;
    EXPECT_FALSE(u.in.Handles().oKeys.PopBlockData(e, none) && !none.empty());
}

// The keys of a large selection fill a key block only as far as the drawing
// file can carry one: every entry kept is whole, in the selection's order,
// and the drawing still saves its keys.
TEST(KeloNavCommand, BlockKeysPastWhatTheFileCarriesAreLeftOut)
{
    NavInstance t;
    cHandle& handles = t.in.Handles();
    t.links.selected = {0};
    for (int i = 0; i < 3000; ++i) {
        const int32_t h = handles.NewHandle();
        // Each key is 11 characters long, so an entry is 13 bytes plus the digits of its place.
        // All 3000 would need 9 * 14 + 90 * 15 + 900 * 16 + 2001 * 17 = 49893 bytes.
        ASSERT_TRUE(handles.oKeys.PushData(h, "LAMP-" + std::to_string(100000 + i)));
        t.links.selected.push_back(h);
    }
    const int32_t block = BlockOfSelection(t);
    ASSERT_NE(block, 0);
    std::string stored;
    ASSERT_TRUE(handles.oKeys.PopBlockData(block, stored));
    EXPECT_LE(stored.size(), cStrStream::MaxSavedText);
    std::string expected;
    for (int i = 1; i <= 3000; ++i) {
        const std::string entry = "\x01" + std::to_string(i) + "=LAMP-" + std::to_string(100000 + i - 1);
        // The expected text ends at the first entry that would pass the limit; no entry is cut and
        // none after it is tried. Comparing with it checks whole entries and their order together.
        if (expected.size() + entry.size() > cStrStream::MaxSavedText)
            break;
        expected += entry;
    }
    // This keeps the comparison from passing on a text that is far too short, for example if the
    // limit itself were small.
    EXPECT_GT(expected.size(), 32700u);
    // The texts are compared inside EXPECT_TRUE so that a failure prints the two sizes and not
    // both long texts.
    EXPECT_TRUE(stored == expected) << stored.size() << " bytes for " << expected.size();
    // The block has the newest handle, so counting from 1 up to it covers the selected items and
    // the block. Slot 0 is again the filler.
    std::vector<int32_t> all{0};
    for (int32_t h = 1; h <= block; ++h)
        all.push_back(h);
    std::string payload;
    EXPECT_TRUE(handles.oKeys.SavePayload(all, payload));
}

// What the interpreter's Array command leaves for the repeat: item 5,
// columns 10 apart, rows 100 apart.
cDirect& RequestArray(NavInstance& t, int32_t columns, int32_t rows)
{
    // The counts include the item itself, so 3 columns and 2 rows ask for five copies. MultiOn is
    // what makes the next Action run the repeat, and it is off again afterwards. The item list
    // starts with the filler in slot 0.
    cDirect& direct = t.in.Direct();
    direct.MultiOn = true;
    direct.MultiCntX = columns;
    direct.MultiCntY = rows;
    direct.MultiDx = 10;
    direct.MultiDy = 100;
    direct.MultiSelectStrH = {0, 5};
    return direct;
}

TEST(KeloNavCommand, ArrayCopiesColumnByColumnAsOneUndoStep)
{
    NavInstance t;
    cDirect& direct = RequestArray(t, 3, 2);
    cHandle& handles = t.in.Handles();
    std::vector<int16_t> recorder;
    // The hook makes a handle for each copy, so that the new-handle list has something to report,
    // and notes the undo recorder's state at that moment. The recorder must be on (-1) throughout
    // the repeat and off once it has ended.
    t.nav.onCopy = [&] {
        handles.NewHandle();
        recorder.push_back(t.nav.UndoRecorderOn());
    };
    const int32_t before = handles.Handle();
    t.nav.Action();
    ASSERT_EQ(t.nav.copies.size(), 5u);
    // The column is the outer loop and the row the inner one. The place (0, 0) belongs to the item
    // itself and is left out, which is why the first copy is at (0, 100).
    const float expected[5][2] = {{0, 100}, {10, 0}, {10, 100}, {20, 0}, {20, 100}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.nav.copies[i].xDist, expected[i][0]) << i;
        EXPECT_EQ(t.nav.copies[i].yDist, expected[i][1]) << i;
        EXPECT_EQ(recorder[i], -1) << i;
    }
    std::vector<int32_t> made;
    ASSERT_TRUE(handles.GetNewHandles(made));
    EXPECT_EQ(made, (std::vector<int32_t>{0, before + 1, before + 2, before + 3, before + 4, before + 5}));
    EXPECT_FALSE(direct.MultiOn);
    EXPECT_EQ(t.nav.UndoRecorderOn(), 0);
    EXPECT_EQ(t.in.Prop().CancelMulti(), 0);
}

TEST(KeloNavCommand, ArrayOfOneCopiesNothingAndACancelKeepsWhatWasMade)
{
    NavInstance t;
    cDirect& direct = RequestArray(t, 1, 1);
    t.nav.Action();
    EXPECT_TRUE(t.nav.copies.empty());
    std::vector<int32_t> made;
    EXPECT_FALSE(t.in.Handles().GetNewHandles(made));
    EXPECT_FALSE(direct.MultiOn);
    EXPECT_EQ(t.nav.UndoRecorderOn(), 0);

    // Cancelled after the second copy: two copies, reported, CancelMulti cleared.
    RequestArray(t, 3, 2);
    // The cancel comes from inside the second copy, when three of the five are still to be made.
    // The repeat has to look at CancelMulti between copies, then clear it so that the next array
    // is not stopped at once.
    t.nav.onCopy = [&] {
        t.in.Handles().NewHandle();
        if (t.nav.copies.size() == 2)
            t.in.Prop().CancelMulti(-1);
    };
    t.nav.Action();
    EXPECT_EQ(t.nav.copies.size(), 2u);
    EXPECT_EQ(t.interp.multiCancels, 1);
    ASSERT_TRUE(t.in.Handles().GetNewHandles(made));
    // Two handles and the filler in slot 0 make three entries.
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(t.in.Prop().CancelMulti(), 0);
}

TEST(KeloNavCommand, ExitEndsTheEngine)
{
    NavInstance t;
    t.nav.Command(35);
    EXPECT_EQ(t.interp.taken, std::vector<int16_t>{35});
    EXPECT_FALSE(t.nav.fFormOn);
}

TEST(KeloNavCommand, FilenameSwitchesDrawingsOnlyBetweenTwoNames)
{
    NavInstance t;
    t.nav.filename("/d/a.klo"); // the first name: only stored
    EXPECT_EQ(t.nav.filename(), "/d/a.klo");
    EXPECT_TRUE(t.interp.taken.empty());
    t.nav.filename("/d/a.klo");
    EXPECT_EQ(t.interp.steps, 0);
    // Only a change from one name to another loads a drawing. The wait cursor and the Loading flag
    // must both be gone when the switch is over.
    t.nav.filename("/d/b.klo");
    EXPECT_EQ(t.interp.taken, (std::vector<int16_t>{204, 71, 50}));
    EXPECT_FALSE(t.in.Dim().Loading);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    t.interp.taken.clear();
    // With automatic limits and the back bitmap both off, only command 71 is left of the three. It
    // does not depend on either setting; 204 and 50 are sent only when the settings ask for them.
    t.in.Prop().OnLoadAutoLimitsOn(0);
    t.in.Dim().DrawingBMPOn = false;
    t.nav.filename("/d/c.klo");
    EXPECT_EQ(t.interp.taken, std::vector<int16_t>{71});
    t.interp.taken.clear();
    t.nav.filename(""); // the end of a session: only stored
    EXPECT_TRUE(t.interp.taken.empty());
    EXPECT_EQ(t.nav.filename(), "");
}

TEST(KeloNavCommand, SmallCancelByActionAndSelection)
{
    struct Case {
        bool action, selection;
        std::vector<int16_t> taken;
        int erased;
    };
    // An action alone is left running. A selection alone is dropped by command 22, but with an
    // action in progress command 1 takes its place; the marks are erased once in both cases.
    const Case cases[] = {
        {true, false, {}, 0},
        {false, true, {22}, 1},
        {true, true, {1}, 1},
        {false, false, {}, 0},
    };
    for (const Case& c : cases) {
        NavInstance t;
        t.interp.inProgress = c.action;
        // The length is given because the selection text ends in a zero byte, which a plain C
        // string would lose.
        t.in.Store().SelectStr = c.selection ? std::string("\x01\x01\x00", 3) : std::string();
        t.nav.SmallCancel();
        EXPECT_EQ(t.interp.taken, c.taken) << c.action << c.selection;
        EXPECT_EQ(t.interp.erased, c.erased) << c.action << c.selection;
    }
}

TEST(KeloNavCommand, KeyCodeStepsOnlyForAKeyAndCalcBoundsSends201)
{
    NavInstance t;
    t.nav.KeyCode("");
    EXPECT_EQ(t.interp.steps, 0);
    t.nav.KeyCode("A");
    EXPECT_EQ(t.interp.steps, 1);
    EXPECT_EQ(t.nav.KeyCode(), "A");
    // Command 201 changes no bounds in this test, so yMax shows the 20 written here straight to
    // the store. The taken list also shows that the step for the key "A" took no command.
    t.in.Store().SetBounds(0, 10, 0, 20, 0, 0);
    t.nav.BoundsDrawing_Calc();
    EXPECT_EQ(t.interp.taken, std::vector<int16_t>{201});
    EXPECT_EQ(t.nav.yMax(), 20);
}

TEST(KeloNavCommand, IsSelectedItemRefusesHandlesBelowOne)
{
    NavInstance t;
    // Something is selected on purpose, so the answer 0 can only come from refusing the handle and
    // not from an empty selection.
    t.in.Store().SelectStr = std::string("\x01\x01\x00", 3);
    int32_t zero = 0;
    EXPECT_EQ(t.nav.IsSelectedItem(zero), 0);
    EXPECT_EQ(t.nav.isSelected(), -1);
}

// ---- Device primitives -----------------------------------------------------------------

TEST(KeloNavPrimitives, FrozenDrawingDrawsNothingButClsEmptiesTheRedrawCache)
{
    NavInstance t;
    t.in.Dim().FreezeDraw = true;
    const QImage screen = Screen(t), back = Back(t);
    EXPECT_EQ(t.nav.mLine(10, 10, 150, 150, 1, 0), 0);
    EXPECT_EQ(t.nav.mCircle(50, 50, 20, 1, 0), 0);
    EXPECT_EQ(Screen(t), screen);
    EXPECT_EQ(Back(t), back);
    // The cache gets an entry first, so that an empty cache after Cls proves that it was cleared.
    // Cls does this even while freezing stops all painting.
    ASSERT_TRUE(t.in.RedrawMem().PushData("frame", rt::Variant(1)));
    t.nav.Cls();
    EXPECT_EQ(t.in.RedrawMem().MaxItems(), 0);
}

TEST(KeloNavPrimitives, WithoutAutoRedrawCopyPenIsHeldBackAndXorDraws)
{
    NavInstance t;
    t.in.Prop().AutoRedraw(0);
    // The same line is drawn twice and only the draw mode differs, so the mode alone decides
    // between being held back (0) and drawing (-1).
    t.nav.DrawMode(gdi::R2_COPYPEN);
    const QImage screen = Screen(t);
    EXPECT_EQ(t.nav.mLine(10, 10, 150, 150, 1, 0), 0);
    EXPECT_EQ(Screen(t), screen);
    t.nav.DrawMode(gdi::R2_XORPEN);
    EXPECT_EQ(t.nav.DrawMode(), gdi::R2_XORPEN);
    EXPECT_EQ(t.nav.mLine(10, 10, 150, 150, 1, 0), -1);
    EXPECT_NE(Screen(t), screen);
}

TEST(KeloNavPrimitives, BackBitmapTakesCopyPenDrawingAndTheWindowToo)
{
    NavInstance t;
    t.nav.DrawMode(gdi::R2_COPYPEN);
    t.in.BackBuffer().UnLockBMP(0);
    const QImage screen = Screen(t), back = Back(t);
    EXPECT_EQ(t.nav.mLine(10, 10, 150, 150, 1, 0), -1);
    EXPECT_NE(Back(t), back);
    EXPECT_EQ(Screen(t), screen);
    EXPECT_TRUE(t.in.Dim().fDrawingRepainted());

    t.in.Dim().WriteTohDC = true;
    const QImage back2 = Back(t);
    // The other diagonal is used because repeating the first line in copy pen could leave the back
    // bitmap as it was, and the check for a change would then fail.
    EXPECT_EQ(t.nav.mLine(150, 10, 10, 150, 1, 0), -1);
    EXPECT_NE(Back(t), back2);
    EXPECT_NE(Screen(t), screen);
}

TEST(KeloNavPrimitives, PrintingDrawsWithTheDevicePainterAndIsNeverCleared)
{
    NavInstance t;
    t.in.BackBuffer().UnLockBMP(0);
    const gdi::HDC page = gdi::CreateImageDC(100, 100);
    t.nav.PrintDevice(page);
    EXPECT_EQ(t.nav.myHdc(), page);
    EXPECT_TRUE(t.in.Dim().NoShowGrid);
    // The three images are taken before the line. The page alone may differ after it, and the
    // later Cls must leave the page as the line left it.
    const QImage screen = Screen(t), back = Back(t), printed = gdi::ImageOf(page);
    EXPECT_EQ(t.nav.mLine(5, 5, 90, 90, 1, 0), -1);
    const QImage drawn = gdi::ImageOf(page);
    EXPECT_NE(drawn, printed);
    EXPECT_EQ(Screen(t), screen);
    EXPECT_EQ(Back(t), back);
    t.nav.Cls();
    EXPECT_EQ(gdi::ImageOf(page), drawn);
    EXPECT_EQ(Screen(t), screen);

    // Back to the screen: the grid again, and the drawing redrawn there.
    t.nav.PrintDevice(0);
    EXPECT_EQ(t.nav.myHdc(), t.dc.h);
    EXPECT_FALSE(t.in.Dim().NoShowGrid);
    // Command 31 is the only one taken, so switching to the page sent none and just the return to
    // the screen asks for a redraw.
    EXPECT_EQ(t.interp.taken, std::vector<int16_t>{31});
    gdi::DeleteDC(page);
}

TEST(KeloNavPrimitives, LineToRecordsNoRepaint)
{
    NavInstance t;
    t.nav.DrawMode(gdi::R2_COPYPEN);
    // A handle is named first, yet mLineTo leaves the repaint flag off and the handle list at 0.
    // mLine, drawn next with the same colour, sets both.
    t.in.Dim().RepaintedHandle(9);
    EXPECT_EQ(t.nav.mLineTo(20, 20, 1, 0), -1);
    EXPECT_FALSE(t.in.Dim().fDrawingRepainted());
    EXPECT_EQ(t.in.Dim().RePaintedHandlesUBound(), 0);
    EXPECT_EQ(t.nav.mLine(0, 0, 20, 20, 1, 0), -1);
    EXPECT_TRUE(t.in.Dim().fDrawingRepainted());
    EXPECT_GE(t.in.Dim().RePaintedHandlesUBound(), 1);
}

// A line whose settings and colour the line routine found draws, records
// and answers as the plain line on every road; ink found for another
// instance is not taken.
TEST(KeloNavPrimitives, InkLineDrawsAsTheLineOnEveryRoad)
{
    // The order matters: the check below takes the first three entries as the ones that draw on
    // the back buffer. A new setup belongs after them, or that limit has to move with it.
    const std::vector<std::function<void(NavInstance&)>> setups = {
        [](NavInstance&) {},
        [](NavInstance& t) { t.in.BackBuffer().UnLockBMP(0); },
        [](NavInstance& t) {
            t.in.BackBuffer().UnLockBMP(0);
            t.in.Dim().WriteTohDC = true;
        },
        [](NavInstance& t) { t.nav.DrawMode(gdi::R2_XORPEN); },
        [](NavInstance& t) { t.nav.DrawMode(gdi::R2_NOTXORPEN); },
        [](NavInstance& t) { t.in.Dim().FreezeDraw = true; },
        [](NavInstance& t) { t.in.Prop().AutoRedraw(0); },
        [](NavInstance& t) {
            t.in.BackBuffer().UnLockBMP(0);
            t.in.Dim().CrossHairOn = true;
        },
        [](NavInstance& t) { t.in.Dim().DrawingBMPOn = false; },
    };
    for (size_t i = 0; i < setups.size(); ++i)
        for (const int16_t fIsSel : {int16_t(0), int16_t(-1)}) {
            SCOPED_TRACE(testing::Message() << "setup " << i << ", fIsSel " << fIsSel);
            NavInstance plain, inked, other;
            for (NavInstance* t : {&plain, &inked, &other}) {
                t->nav.DrawMode(gdi::R2_COPYPEN);
                t->nav.Cls();
                t->in.Dim().RepaintedHandle(7);
                // The setup runs after the clear, so a frozen drawing or an XOR mode affects the
                // line under test and not the common starting state of the three instances.
                setups[i](*t);
            }
            // The plain road as the line routine took it: the pen first.
            const int32_t c = plain.in.Prop().GetPalColorHdc(3);
            plain.nav.ForeColor(c);
            const QImage blank = Back(plain);
            const int16_t drawn = plain.nav.mLine(10, 20, 150, 90, 3, fIsSel);
            // The first three draw on the back buffer.
            if (i < 3) {
                EXPECT_NE(Back(plain), blank);
            }
            EXPECT_EQ(inked.nav.mInkLine(10, 20, 150, 90, 3, fIsSel, LineInk{inked.k, &inked.in.Prop(), c}), drawn);
            EXPECT_EQ(inked.nav.ForeColor(), c);
            // The ink of another instance, in a colour of its own: the pen
            // takes it, the line its own palette colour.
            EXPECT_EQ(other.nav.mInkLine(10, 20, 150, 90, 3, fIsSel, LineInk{plain.k, &plain.in.Prop(), 0x00FF00}),
                      drawn);
            EXPECT_EQ(other.nav.ForeColor(), 0x00FF00);
            for (NavInstance* t : {&inked, &other}) {
                EXPECT_EQ(Screen(*t), Screen(plain));
                EXPECT_EQ(Back(*t), Back(plain));
                EXPECT_EQ(t->in.Dim().fDrawingRepainted(), plain.in.Dim().fDrawingRepainted());
                EXPECT_EQ(t->in.Dim().RePaintedHandlesUBound(), plain.in.Dim().RePaintedHandlesUBound());
            }
        }
}

TEST(KeloNavPrimitives, FilledPolygonsByTheirVertices)
{
    NavInstance t;
    t.in.Dim().DrawingBMPOn = false;
    t.nav.DrawMode(gdi::R2_COPYPEN);
    // Shapes come in drawing units: one unit a pixel.
    t.in.Store().SetKeloBounds(0, 200, 0, 200, 0, 0);
    t.in.Store().SetZoomBounds(0, 200, 0, 200, 0);
    KeloFill_t fill;
    fill.iInForeColor = 1;
    const rt::OneBased<float> x = {10, 150, 10, 10}, y = {10, 10, 150, 10};
    QImage before = Screen(t);
    // Four vertices, the last repeating the first: a triangle.
    EXPECT_TRUE(t.nav.mFillPolygon(x, y, 4, fill, 0, 1, 1, 0, false, false));
    int32_t inX = 0, inY = 0, outX = 0, outY = 0;
    // The triangle's long side is the line x + y = 160. The point (30, 30) adds up to 60 and lies
    // inside, (120, 120) adds up to 240 and lies outside. Both go through the nav's own
    // conversion, so the test does not depend on where the pixel origin is.
    t.nav.SingleToLong(30, 30, inX, inY);
    t.nav.SingleToLong(120, 120, outX, outY);
    EXPECT_NE(Screen(t).pixel(inX, inY), before.pixel(inX, inY));
    EXPECT_EQ(Screen(t).pixel(outX, outY), before.pixel(outX, outY));
    // nCount 5 with four vertices: nothing, and True.
    before = Screen(t);
    const rt::OneBased<float> x2 = {160, 190, 190, 160}, y2 = {160, 160, 190, 190};
    // A count above the number of vertices given must not lead to a read past the arrays. True
    // therefore does not mean that something was drawn.
    EXPECT_TRUE(t.nav.mFillPolygon(x2, y2, 5, fill, 0, 1, 1, 0, false, false));
    EXPECT_EQ(Screen(t), before);
    // A point shape of one vertex is drawn.
    const rt::OneBased<float> px = {180}, py = {30};
    EXPECT_TRUE(t.nav.mFillPolygon(px, py, 1, fill, 9, 1, 1, 0, false, false));
    EXPECT_NE(Screen(t), before);
}

TEST(KeloNavPrimitives, RecordedShapesAndUnfillableShapes)
{
    NavInstance t;
    t.in.Dim().DrawingBMPOn = false;
    t.nav.DrawMode(gdi::R2_COPYPEN);
    KeloFill_t fill;
    const rt::OneBased<float> x = {10, 150, 10}, y = {10, 10, 150};
    const QImage before = Screen(t);
    t.in.Dim().StartShapeRecorder();
    // While the recorder is on, the shape is stored and the screen stays untouched, though the
    // answer is True as for a drawn shape. The recorder is switched off before the next part,
    // which would otherwise be recorded too.
    EXPECT_TRUE(t.nav.mFillPolygon(x, y, 3, fill, 0, 1, 1, 0, false, false));
    EXPECT_EQ(t.in.Dim().ShapeCount(), 1);
    EXPECT_EQ(Screen(t), before);
    t.in.Dim().ShapeRecorderOn = false;

    // A shape the painter cannot fill (no border colour): its outline.
    EXPECT_TRUE(t.nav.mFillPolygon(x, y, 3, fill, 0, -1, 1, 0, false, false));
    // Three vertices give three segments, the last one closing the outline from the third vertex
    // back to the first.
    EXPECT_EQ(t.links.segments, 3);
}

TEST(KeloNavPrimitives, ClearScreenDropsOnlyATilePictureThatCannotBeTiled)
{
    NavInstance t;
    QTemporaryDir dir;
    const std::string missing = (dir.path() + "/none.bmp").toStdString();
    // A name whose file does not exist is kept. Only a file that is there but cannot be read as a
    // picture has its name emptied, as the second half shows.
    t.in.Prop().TilePictureFile(missing);
    t.nav.ClearScreen();
    EXPECT_EQ(t.in.Prop().TilePictureFile(), missing);
    const QString junk = dir.path() + "/junk.bmp";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();
    t.in.Prop().TilePictureFile(junk.toStdString());
    t.nav.ClearScreen();
    EXPECT_EQ(t.in.Prop().TilePictureFile(), "");
}

// A clear painted over the screen forgets the grips of the selection
// region as DeleteNowMarkRegion does: only while the region is shown.
TEST(KeloNavPrimitives, ClearingForgetsTheGripsOnlyWhileTheRegionIsOn)
{
    struct Case {
        const char* what;
        int16_t regionOn;
        std::function<void(cKeloNav&)> clear;
        int16_t gripAfter; // ClickMark in the centre grip afterwards
    };
    const Case cases[] = {
        {"Cls, region on", -1, [](cKeloNav& n) { n.Cls(); }, -1},
        {"Cls, region off", 0, [](cKeloNav& n) { n.Cls(); }, 8},
        {"ColorCls, region on", -1, [](cKeloNav& n) { n.ColorCls(0xFFFFFF); }, -1},
        {"ColorCls, region off", 0, [](cKeloNav& n) { n.ColorCls(0xFFFFFF); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavInstance t;
        t.in.Dim().DrawingBMPOn = false;
        t.nav.DrawMode(gdi::R2_COPYPEN);
        t.in.Prop().SelectRegionOn(c.regionOn);
        cKlMarkRegion& grips = t.in.Grips();
        grips.InitRegions(t.dc.h, 6, 0xFF, 0xFFFFFF, 0);
        // The box runs from 50 to 150 both ways, so its centre grip is at (100, 100). ClickMark
        // answers 8 for that grip and -1 where it finds none.
        grips.SetBoundingRegion(50, 50, 150, 150);
        grips.Draw();
        // The grip must be found before the clear, otherwise the -1 expected afterwards would
        // prove nothing.
        ASSERT_EQ(grips.ClickMark(100, 100), 8);
        c.clear(t.nav);
        EXPECT_EQ(grips.ClickMark(100, 100), c.gripAfter);
    }
}

// ---- Bounds and print target -------------------------------------------------------------

TEST(KeloNavBounds, AFlatZoomWindowKeepsTheOldOne)
{
    NavInstance t;
    t.in.Store().SetZoomBounds(0, 100, 0, 100, 0);
    // The edges are read back and checked to differ. The new right edge equals the left one and
    // would make a window of zero width, so the setter must leave both edges alone.
    const float xMin = t.nav.xMinZoom(), xMax = t.nav.xMaxZoom();
    ASSERT_NE(xMin, xMax);
    t.nav.xMaxZoom(xMin);
    EXPECT_EQ(t.nav.xMaxZoom(), xMax);
    EXPECT_EQ(t.nav.xMinZoom(), xMin);
}

TEST(KeloNavBounds, ExtentsAreTakenUnordered)
{
    NavInstance t;
    t.in.Store().SetBounds(0, 10, 0, 10, 0, 0);
    // Unlike the zoom window, the extents accept a minimum above the maximum: 20 and 10 are
    // neither swapped nor adjusted to each other.
    t.nav.xMin(20);
    EXPECT_EQ(t.nav.xMin(), 20);
    EXPECT_EQ(t.nav.xMax(), 10);
}

TEST(KeloNavBounds, SelectedItemsWithoutASelectionLeaveTheArguments)
{
    NavInstance t;
    // Six different values make a write to any one argument, or a swap of two, show up.
    float a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    EXPECT_EQ(t.nav.BoundsSelectedItems_Get(a, b, c, d, e, f), 0);
    EXPECT_EQ(std::vector<float>({a, b, c, d, e, f}), std::vector<float>({1, 2, 3, 4, 5, 6}));
}

TEST(KeloNavTarget, PrintFactorAboveZeroAndAbortOutsideAJob)
{
    NavInstance t;
    // A test for "above zero" alone would let positive infinity through, so the factor must also
    // be finite. Each refused value becomes 1, in the nav and in the device painter alike.
    for (float v : {0.0f, -2.0f, std::nanf(""), INFINITY, -INFINITY}) {
        t.nav.PrintFactor(v);
        EXPECT_EQ(t.nav.PrintFactor(), 1.0f) << v;
        EXPECT_EQ(t.in.DevicePainter().PrintFactor(), 1.0f) << v;
    }
    t.nav.PrintFactor(2.5f);
    EXPECT_EQ(t.nav.PrintFactor(), 2.5f);

    EXPECT_EQ(t.nav.AbortPrinting(), 0);
    t.in.Dim().IsPrinting = true; // printing, but no printer job
    // The printing flag alone is not enough: without a printer DC the abort answers 0 and leaves
    // the flag set. With the DC given below, it answers -1 and clears both the printing flag and
    // the pause of the zoom events.
    EXPECT_EQ(t.nav.AbortPrinting(), 0);
    EXPECT_TRUE(t.in.Dim().IsPrinting);
    t.nav.hPrinterDC(t.dc.h);
    t.in.Dim().PauseZoomEvents = true;
    EXPECT_EQ(t.nav.AbortPrinting(), -1);
    EXPECT_FALSE(t.in.Dim().IsPrinting);
    EXPECT_FALSE(t.in.Dim().PauseZoomEvents);
}

// The line-style tables the settings hand to the engine reach the view,
// which rewrites the options folder's line-style file.
TEST(KeloNavEngine, LineStylesReachTheViewAndItsFile)
{
    NavInstance t;
    // The folder must be known before the styles are handed over, because the file is written
    // during that call.
    t.in.Dim().sDirOpt(t.dir.path().toStdString());
    LineStylesData_t d;
    d.n = 1;
    d.columns = 2;
    d.dashCounts = {0, 2};
    // The tables count from 1 with a filler in slot 0. The total 0.75 is the sum of the dash
    // lengths without their signs, 0.5 and 0.25, and has to be kept in step with the dashes set
    // below.
    d.totals = {0, 0.75f};
    d.names = {"", "DASHED"};
    d.pairs.assign(2, {});
    d.dashes = LibMath::Matrix(1, 2);
    d.dashes(1, 1) = 0.5f;
    d.dashes(1, 2) = -0.25f;
    static_cast<KeloEngine&>(t.nav).SetLineStylesData(d);
    EXPECT_EQ(t.in.Store2().LtypeCount, 1);
    EXPECT_EQ(t.in.Store2().sLineStyleName(1), "DASHED");
    EXPECT_TRUE(QFile::exists(t.dir.filePath("ltype.opt")));
}

// The engine makes the drawing walker: the border of a buffer of one line
// record is that line's box, and the analysis walk counts with it.
TEST(KeloNav, TheMemoryBorderOfOneRecordIsItsBox)
{
    NavInstance t;
    cModSxd& s = t.in.Store();
    s.OpenSxdFiles();
    s.ResetSxdData();
    ASSERT_GT(s.Direct_SxdLine(5, -1, 2, 1, 3, 4, 1, 1, 0, 0, {""}, false), 0);
    // The record starts with its length in two bytes, low byte first. That length does not count
    // the two bytes themselves, so the whole record is L + 2 bytes.
    const size_t L = s.sxdarr[0] | (s.sxdarr[1] << 8);
    std::vector<uint8_t> one(s.sxdarr.begin(), s.sxdarr.begin() + static_cast<std::ptrdiff_t>(L + 2));
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    EXPECT_TRUE(t.nav.GetMemoryBorder(one, m, x1, y1, z1, x2, y2, z2));
    // The line runs from (5, -1, 2) to (1, 3, 4). The box takes the smaller and larger value on
    // each axis, so its x values are swapped against the line's; the identity matrix leaves them
    // unmoved.
    EXPECT_EQ((std::vector<float>{x1, y1, z1, x2, y2, z2}), (std::vector<float>{1, -1, 2, 5, 3, 4}));
    ASSERT_FALSE(AnalyzeWalker::Make());
    EXPECT_EQ(s.Analyze(3).value.toLong(), 1);
    s.CloseSxdFiles(1);
}

} // namespace
