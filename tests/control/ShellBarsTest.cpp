// The scroll bars: their values for the zoom window in the drawing area,
// the user's scroll turned into a zoom window, and the scroll-bar object.
#include "HostedShell.h"

#include "control/common/cKeloProp.h"
#include "platform/forms/WindowHandles.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "tests/support/TestApp.h"

#include <QScrollBar>
#include <QWidget>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Answers three of the shell's queries from one array, so that area, window and steps agree with
// each other. A test moves the window by writing data[4] to data[7] (left, bottom, right, top) and
// calling UpdateScrollBars. Zoom windows the shell asks for are only recorded in newZoom and never
// written back into data.
struct BarsHost : FakeShellHost {
    KeloScrollBars bars;
    float data[10] = {0, 0, 100, 100, 25, 50, 50, 75, 1, 1}; // area, window, steps
    std::vector<std::vector<float>> newZoom;
    int32_t windowHandle = 0;
    int32_t hwnd() override { return windowHandle; }
    KeloScrollBars* Scroll1() override { return &bars; }
    void GetScrollData(float& a, float& b, float& c, float& d, float& e, float& f, float& g, float& h, float& i,
                       float& j) override
    {
        a = data[0], b = data[1], c = data[2], d = data[3], e = data[4], f = data[5], g = data[6], h = data[7],
        i = data[8], j = data[9];
    }
    void GetDrawingArea(float (&b)[6]) override
    {
        const float a[6] = {data[0], data[1], 0, data[2], data[3], 0};
        std::copy(a, a + 6, b);
    }
    void GetZoomWindow(float& a, float& b, float& c, float& d) override
    {
        a = data[4], b = data[5], c = data[6], d = data[7];
    }
    // The order here is x1, x2, y1, y2, while data holds x1, y1, x2, y2. The default window reads
    // 25, 50, 50, 75 either way; other numbers will not.
    void SetNewZoomBounds(float x1, float x2, float y1, float y2) override { newZoom.push_back({x1, x2, y1, y2}); }
};

struct Bars : ::testing::Test, HostedShell<BarsHost> {
    Bars() { shell->ScrollBars(3); }
    // The tests pick values by position: [1] is the page and [4] the value. V() must keep the same
    // order, because both are compared with the same expected lists.
    std::vector<int32_t> H() const
    {
        const KeloScrollBars& b = host.bars;
        return {b.HMax(), b.HPage(), b.HSmallChange(), b.HLargeChange(), b.HValue()};
    }
    std::vector<int32_t> V() const
    {
        const KeloScrollBars& b = host.bars;
        return {b.VMax(), b.VPage(), b.VSmallChange(), b.VLargeChange(), b.VValue()};
    }
};

// A full bar in the order of H() and V(): the page is one short of the maximum and the value is 1,
// not 0.
const std::vector<int32_t> kFull{65536, 65535, 1, 2, 1};

TEST_F(Bars, WithoutASessionBothBarsAreFull)
{
    shell->UpdateScrollBars();
    EXPECT_EQ(H(), kFull);
    EXPECT_EQ(V(), kFull);
    EXPECT_EQ(shell->lHScrollValue, 1);
}

TEST_F(Bars, TheWindowInTheAreaGivesPagesStepsAndValuesAndBack)
{
    shell->fSessionOn = true;
    shell->UpdateScrollBars();
    // The window covers 25 of 100 units, a quarter of 65536, which is 16384; page and large change
    // are one less. One unit of step is 655.36, cut to 655. The left edge is 25 units in and the
    // top edge, 75, is 25 units below 100, so both values are 16384.
    const std::vector<int32_t> expected{65536, 16383, 655, 16383, 16384};
    EXPECT_EQ(H(), expected);
    EXPECT_EQ(V(), expected);
    EXPECT_FALSE(shell->fScrolling);

    // Setting a value from code raises no event, so the test calls the handler itself.
    host.bars.HValue(16384);
    shell->Scroll1_HChange();
    ASSERT_EQ(host.newZoom.size(), 1u);
    EXPECT_EQ(host.newZoom[0], (std::vector<float>{25, 50, 50, 75}));
    EXPECT_EQ(shell->lHScrollValue, 16384);
    EXPECT_FALSE(shell->fScrolling);

    // The vertical bar stands for the top edge, y growing upwards.
    host.bars.VValue(16384);
    // 16384 is a quarter of the way down from 100, so the top edge is 75 and, with the height of
    // 25 kept, the bottom is 50.
    shell->Scroll1_VScroll();
    EXPECT_EQ(host.newZoom.back(), (std::vector<float>{25, 50, 50, 75}));
}

TEST_F(Bars, AWindowAsWideAsTheAreaOrInTheTopLeftCornerIsFull)
{
    shell->fSessionOn = true;
    float* d = host.data;
    d[4] = 0, d[6] = 100; // as wide as the area
    shell->UpdateScrollBars();
    EXPECT_EQ(H(), kFull);
    EXPECT_NE(V(), kFull);
    // The window is only a quarter of the area's width and half its height, yet its position in
    // the corner alone makes both bars full.
    d[4] = 0, d[5] = 50, d[6] = 25, d[7] = 100; // the top-left corner
    shell->UpdateScrollBars();
    EXPECT_EQ(H(), kFull);
    EXPECT_EQ(V(), kFull);
}

TEST_F(Bars, AfterAVerticalScrollTheHorizontalBarKeepsPageAndValue)
{
    shell->fSessionOn = true;
    shell->UpdateScrollBars();
    const std::vector<int32_t> before = H();
    // The scroll must come before the change of data: it is what makes the next update, and only
    // that one, leave the other bar's page and value alone.
    shell->Scroll1_VScroll();
    host.data[4] = 40, host.data[6] = 90; // the window moved and widened
    shell->UpdateScrollBars();
    EXPECT_EQ(H()[1], before[1]);
    EXPECT_EQ(H()[4], before[4]);
    // The next update re-derives both.
    shell->UpdateScrollBars();
    // The left edge is now 40, so the value becomes about 26214 instead of 16384.
    EXPECT_NE(H()[4], before[4]);

    // And the reverse after a horizontal scroll.
    const std::vector<int32_t> v = V();
    shell->Scroll1_HScroll();
    // The window is now 65 units high instead of 25, so a page derived afresh would be near 42600
    // instead of 16383.
    host.data[5] = 10;
    shell->UpdateScrollBars();
    EXPECT_EQ(V()[1], v[1]);
    EXPECT_EQ(V()[4], v[4]);
}

TEST_F(Bars, AValueAtTheMaximumReadsOneLess)
{
    shell->fSessionOn = true;
    // The left edge lies 100 % across, which would give 65536, the maximum itself.
    host.data[4] = 100, host.data[6] = 110; // the left edge on the area's right edge
    shell->UpdateScrollBars();
    EXPECT_EQ(host.bars.HValue(), 65535);
    EXPECT_EQ(shell->lHScrollValue, 65535);
}

TEST_F(Bars, PastTheRightEdgeTheWindowNarrows)
{
    shell->fSessionOn = true;
    // No update has run in this test, so the range is set by hand, and before the value, because
    // the bar limits a value to its current range.
    host.bars.HMax(65536);
    host.bars.HValue(58982); // 90 % of the area's width
    shell->Scroll1_HScroll();
    ASSERT_EQ(host.newZoom.size(), 1u);
    // 58982 / 65536 of 100 units is 89.9994. With the width of 25 kept, the right edge would be at
    // about 115; it is held at 100, and the left edge is not pushed back to make room.
    EXPECT_NEAR(host.newZoom[0][0], 89.9994f, 0.001f);
    EXPECT_EQ(host.newZoom[0][1], 100.0f);
}

TEST_F(Bars, AZeroStepOrAnAreaBelowHalfAStepWritesNoNaN)
{
    shell->fSessionOn = true;
    host.data[8] = 0; // no horizontal step: the bar's values are 0
    shell->UpdateScrollBars();
    EXPECT_EQ(host.bars.HMax(), 0);
    EXPECT_EQ(host.bars.HPage(), 0);
    EXPECT_EQ(host.bars.HValue(), 0);

    // An area of less than half a step: the bar keeps what it had.
    host.data[8] = 1;
    shell->UpdateScrollBars();
    const std::vector<int32_t> kept = H();
    // The area is 100 units wide and half a step is now 150.
    host.data[8] = 300;
    shell->UpdateScrollBars();
    EXPECT_EQ(H(), kept);
    EXPECT_FALSE(shell->fScrolling);
}

TEST_F(Bars, ScrollBarsOutsideZeroToThreeShowNone)
{
    QWidget window;
    window.resize(200, 100);
    // Qt reports a child as visible only when its window is shown, so without this call the checks
    // for hidden bars would pass whatever the setting.
    window.show();
    host.windowHandle = static_cast<int32_t>(forms::WindowHandle(&window));
    shell->ScrollBars(7);
    EXPECT_EQ(host.bars.Bars(), 0);
    ASSERT_NE(host.bars.HBar(), nullptr);
    EXPECT_FALSE(host.bars.HBar()->isVisible());
    EXPECT_FALSE(host.bars.VBar()->isVisible());
    shell->ScrollBars(3);
    EXPECT_EQ(host.bars.Bars(), 3);
}

TEST(KeloScrollBars, ValuesAreLimitedAndOnlyUserMovesRaiseEvents)
{
    testsupport::App();
    QWidget window;
    window.resize(300, 200);
    window.show();
    KeloScrollBars bars;
    int hChanges = 0, vChanges = 0;
    bars.HChange = [&] { ++hChanges; };
    bars.VChange = [&] { ++vChanges; };
    bars.SetBars(3);
    bars.AttachTo(static_cast<int32_t>(forms::WindowHandle(&window)));
    bars.HMin(0);
    bars.HMax(65536);
    bars.HPage(16383);
    bars.HSmallChange(655);
    bars.HValue(70000);
    // The bar object itself can hold its maximum; the 65535 in the shell's test above is therefore
    // not a limit of the bar.
    EXPECT_EQ(bars.HValue(), 65536);
    bars.HValue(-5);
    EXPECT_EQ(bars.HValue(), 0);
    bars.HValue(16384);
    EXPECT_EQ(hChanges, 0);
    // The user steps the bar once to the right.
    bars.HBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(hChanges, 1);
    EXPECT_EQ(bars.HValue(), 16384 + 655);
    EXPECT_EQ(vChanges, 0);
    EXPECT_TRUE(bars.HBar()->isVisible());
    // The horizontal bar must end before the strip taken by the vertical one, or the two would
    // overlap in the corner.
    EXPECT_LE(bars.HBar()->geometry().right(), window.width() - bars.VBarWidth());
}

} // namespace
