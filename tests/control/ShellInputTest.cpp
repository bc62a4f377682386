// Keyboard and mouse input of the control's shell: the left press and
// release for the interpreter, pan steps, grip drags with the stretch on
// release, and the container's say in MouseDown and SelectRegionStretch.
#include "tests/support/TestApp.h"

#include "ShellHost.h"

#include "control/commands/cModKelo.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace {

// Records the mouse events; the container's answers are set per test.
struct MouseLog : KeloEvents {
    std::vector<std::string> names;
    std::function<void(int16_t&)> onMouseDown;
    std::function<void(float&, bool&)> onStretch;
    int stretches = 0;
    void MouseDown(int16_t& Button, int16_t&, float&, float&) override
    {
        names.push_back("MouseDown");
        if (onMouseDown)
            onMouseDown(Button);
    }
    void MouseUp(int16_t&, int16_t&, float&, float&) override { names.push_back("MouseUp"); }
    void MouseMove(int16_t&, int16_t&, float&, float&) override { names.push_back("MouseMove"); }
    void Click() override { names.push_back("Click"); }
    void DblClick() override { names.push_back("DblClick"); }
    void SelectRegionStretch(std::vector<int32_t>&, float&, float&, float&, float&, float&, float&, float& xNewMax,
                             float&, bool& fCancel) override
    {
        ++stretches;
        if (onStretch)
            onStretch(xNewMax, fCancel);
    }
};

struct Input : ShellControl {
    QTemporaryDir data;
    MouseLog mouse;
    Input()
    {
        OpenNamed(data.path().toStdString());
        shell->Raise.SetListener(&mouse);
        // Half a drawing unit a pixel on both axes.
        cModSxd& sxd = in->Store();
        sxd.horind = 1;
        sxd.scrwx = sxd.scrwy = 100;
        sxd.ZoomDx = sxd.ZoomDy = 50;
    }
    cKeloDim& Dim() { return in->Dim(); }
    void Down(int16_t b, float x, float y)
    {
        int16_t s = 0;
        shell->MouseDown(b, s, x, y);
    }
    void Move(int16_t b, float x, float y)
    {
        int16_t s = 0;
        shell->MouseMove(b, s, x, y);
    }
    void Up(int16_t b, float x, float y)
    {
        int16_t s = 0;
        shell->MouseUp(b, s, x, y);
        shell->Click();
    }
};

std::unique_ptr<Input> MakeInput()
{
    testsupport::App();
    return std::make_unique<Input>();
}

TEST(ShellInput, DragDisableAndLockEditStartNoPanButStepTheEngine)
{
    for (int which = 0; which < 2; ++which) {
        auto t = MakeInput();
        ASSERT_TRUE(t->shell->fSessionOn);
        t->Dim().PanOn = true;
        if (which == 0)
            t->in->Prop().RegionDragDisable(-1);
        else
            t->shell->LockEdit(true);
        t->Down(1, 100, 100);
        EXPECT_FALSE(t->shell->fDragOn) << which;
        EXPECT_EQ(t->host.steps, 1) << which; // a normal click for the engine
        EXPECT_TRUE(std::find(t->host.dispatched.begin(), t->host.dispatched.end(), 204) == t->host.dispatched.end());
    }
}

TEST(ShellInput, PanFollowsEachMoveAndTheReleaseRaisesNoMouseUpNorClick)
{
    auto t = MakeInput();
    t->Dim().PanOn = true;
    std::vector<std::pair<float, float>> pans;
    std::vector<bool> paused;
    t->host.step = [&](int16_t&) {
        pans.emplace_back(t->Dim().PanX, t->Dim().PanY);
        paused.push_back(t->Dim().StopMouseOn && t->Dim().StopTimerOn);
    };
    t->Down(1, 100, 100);
    EXPECT_TRUE(t->shell->fDragOn);
    EXPECT_EQ(t->host.steps, 0); // the drag holds the engine
    t->Move(1, 110, 100);        // 10 pixels right
    t->Move(1, 110, 110);        // then 10 pixels down
    t->Up(1, 110, 110);
    EXPECT_EQ(t->mouse.names, (std::vector<std::string>{"MouseDown", "MouseMove", "MouseMove"}));
    ASSERT_GE(pans.size(), 2u);
    // The window moves against the mouse in x, with it in drawing y; each
    // step holds the displacement since the previous move.
    EXPECT_FLOAT_EQ(pans[0].first, -5.0f);
    EXPECT_FLOAT_EQ(pans[0].second, 0.0f);
    EXPECT_FLOAT_EQ(pans[1].first, 0.0f);
    EXPECT_FLOAT_EQ(pans[1].second, 5.0f);
    EXPECT_TRUE(paused[0] && paused[1]);
    EXPECT_FALSE(t->Dim().StopMouseOn);
    EXPECT_FALSE(t->Dim().StopTimerOn);
    EXPECT_EQ(std::count(t->host.dispatched.begin(), t->host.dispatched.end(), -117), 2);
    EXPECT_FALSE(t->shell->fDragOn);
    EXPECT_FALSE(t->Dim().PauseClick); // the swallowed click consumed it
}

TEST(ShellInput, AFailingPanStepGivesTheMouseAndTheTimerBack)
{
    auto t = MakeInput();
    t->Dim().PanOn = true;
    t->Down(1, 100, 100);
    t->host.step = [](int16_t&) { throw rt::Error(5); };
    EXPECT_THROW(t->Move(1, 120, 100), rt::Error);
    EXPECT_FALSE(t->Dim().StopMouseOn);
    EXPECT_FALSE(t->Dim().StopTimerOn);
    EXPECT_TRUE(t->shell->fDragOn);
}

// A selection of items 0,0..10,10 with the grips on screen and the mouse
// on the bottom-right grip, whose drag moves xMaxSel.
std::unique_ptr<Input> GripInput()
{
    auto t = MakeInput();
    t->host.selected = true;
    t->host.selection = {7, 8};
    t->host.itemsBox[2] = t->host.itemsBox[3] = 10;
    float a, b, c, d, e, f;
    t->host.BoundsSelectedItems_Get(a, b, c, d, e, f);
    t->host.grip = 2;
    t->host.dragRgn = [p = t.get()](int16_t g, int32_t& dx, int32_t&, bool&) {
        if (g != 2)
            return false;
        p->Dim().xMaxSel += p->in->Store().DrawUnitsX(dx);
        return true;
    };
    return t;
}

TEST(ShellInput, AGripReleasedWithTheBoxUnchangedRaisesNoStretch)
{
    auto t = GripInput();
    bool stretched = false;
    t->host.stretch = [&](const KeloStretch_t&) { return stretched = true; };
    t->Down(1, 50, 50);
    EXPECT_TRUE(t->shell->fDragOn);
    EXPECT_EQ(t->shell->iDragRegion, 2);
    t->Up(1, 50, 50);
    EXPECT_EQ(t->mouse.stretches, 0);
    EXPECT_FALSE(stretched);
    EXPECT_TRUE(t->shell->fDragOn); // left on until a plain move
    EXPECT_EQ(t->mouse.names, std::vector<std::string>{"MouseDown"});
}

TEST(ShellInput, AGripDragStretchesTheItemsToTheNewBox)
{
    auto t = GripInput();
    KeloStretch_t seen;
    t->host.stretch = [&](const KeloStretch_t& b) {
        seen = b;
        return true;
    };
    t->Down(1, 50, 50);
    t->Move(1, 70, 50); // 20 pixels: 10 units
    t->Up(1, 70, 50);
    EXPECT_EQ(t->mouse.stretches, 1);
    EXPECT_FLOAT_EQ(seen.xOldMax, 10);
    EXPECT_FLOAT_EQ(seen.xNewMax, 20);
    EXPECT_FLOAT_EQ(seen.yNewMax, 10);
    ASSERT_EQ(t->host.reselected.size(), 1u);
    EXPECT_EQ(t->host.reselected[0], (rt::OneBased<int32_t>{7, 8}));
    EXPECT_FALSE(t->shell->fDragOn);
    EXPECT_TRUE(t->shell->AutoRedraw()); // put back after the stretch
    EXPECT_EQ(t->mouse.names, (std::vector<std::string>{"MouseDown", "MouseMove"})); // no MouseUp, no Click
}

TEST(ShellInput, ACancelledStretchKeepsTheItemsAndTheGripsReturnAtTheNextPlainMove)
{
    auto t = GripInput();
    bool stretched = false;
    t->host.stretch = [&](const KeloStretch_t&) { return stretched = true; };
    t->mouse.onStretch = [](float&, bool& fCancel) { fCancel = true; };
    t->Down(1, 50, 50);
    t->Move(1, 70, 50);
    t->Up(1, 70, 50);
    EXPECT_EQ(t->mouse.stretches, 1);
    EXPECT_FALSE(stretched);
    EXPECT_TRUE(t->shell->fDragOn);
    EXPECT_FLOAT_EQ(t->Dim().xMaxSel, 10); // the release read the items' extents again
    t->Dim().xMaxSel = 20;                  // as the region was dragged
    const int refreshes = t->host.regionRefreshes;
    t->Move(0, 80, 50); // no button held, still over the grip
    EXPECT_FALSE(t->shell->fDragOn);
    EXPECT_FLOAT_EQ(t->Dim().xMaxSel, 10);
    EXPECT_EQ(t->host.regionRefreshes, refreshes + 1);
}

TEST(ShellInput, AContainerThatClearsButtonPreventsTheDragAndThePressPosition)
{
    auto t = GripInput();
    t->mouse.onMouseDown = [](int16_t& b) { b = 0; };
    t->Down(1, 50, 50);
    EXPECT_FALSE(t->shell->fDragOn);
    EXPECT_FALSE(t->in->Commands().EventMouseDown);
    EXPECT_EQ(t->in->Commands().CtrlMouseX, 0);

    t->mouse.onMouseDown = nullptr;
    t->in->Commands().EventMouseUp = true;
    t->Down(1, 10.5f, 11.5f); // halves to even
    EXPECT_TRUE(t->shell->fDragOn);
    EXPECT_TRUE(t->in->Commands().EventMouseDown);
    EXPECT_FALSE(t->in->Commands().EventMouseUp);
    EXPECT_EQ(t->in->Commands().CtrlMouseX, 10);
    EXPECT_EQ(t->in->Commands().CtrlMouseY, 12);
}

TEST(ShellInput, WithoutASessionMouseDownAndClickAreRaisedAndNothingMore)
{
    testsupport::App();
    ShellControl c;
    MouseLog mouse;
    c.shell->Raise.SetListener(&mouse);
    int16_t b = 1, s = 0;
    float x = 5, y = 5;
    c.shell->MouseDown(b, s, x, y);
    c.shell->MouseUp(b, s, x, y);
    c.shell->Click();
    EXPECT_EQ(mouse.names, (std::vector<std::string>{"MouseDown", "MouseUp", "Click"}));
    EXPECT_EQ(c.host.steps, 0);
    EXPECT_FALSE(c.in->Commands().EventMouseDown);
}

TEST(ShellInput, TheRightButtonStepsTheEngineOnEveryMoveAlsoOverAGrip)
{
    auto t = GripInput();
    t->Move(2, 10, 10);
    t->Move(2, 11, 10);
    EXPECT_EQ(t->host.steps, 2);
    t->Move(0, 12, 10); // no button over a grip: no step
    EXPECT_EQ(t->host.steps, 2);
}

} // namespace
