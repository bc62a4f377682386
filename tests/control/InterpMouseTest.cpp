// The mouse and keyboard bridge on a shown control over the fake pointer:
// the driver functions with the container's BeforeClick, the click type,
// the shift keys, the key property, the cursor keys and the mouse start.
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/shell/cKelo_events.h"
#include "control/store/PrgRest_store.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The container's answer to BeforeClick.
struct ClickListener : KeloEvents {
    int raised = 0;
    int32_t setX = -1; // -1 keeps the point
    bool cancel = false;
    KeloClickType type = None_ct;
    int16_t button = 0;
    void BeforeClick(int16_t& Button, int16_t&, int32_t& X, int32_t&, KeloClickType& ClickType,
                     bool& fCancel) override
    {
        ++raised;
        button = Button;
        type = ClickType;
        if (setX != -1)
            X = setX;
        fCancel = cancel;
    }
};

struct Bridge : InterpControl {
    ClickListener listener;
    Bridge()
    {
        k.show();
        QCoreApplication::processEvents();
        In().Commands().CtrlEnterFocus = true; // the left button counts
        k.Events().SetListener(&listener);
    }
    ~Bridge() { k.Events().SetListener(nullptr); }
    cModKelo& Kelo() { return In().Commands(); }
    // Function 3 waiting for the button: pressed at (x, y), released (after
    // moving to the second point) while the bridge waits.
    bool Click(int vk, int x, int y, int x2, int y2, int16_t& m2, int16_t& xms, int16_t& yms)
    {
        PointerAt(x, y);
        cursor.Press(vk);
        QTimer::singleShot(0, [=, this] {
            PointerAt(x2, y2);
            cursor.Release(vk);
        });
        int16_t m1 = 3, fFreeze = -1;
        Dim().fExitAction = true; // as inside a step: no timer step meanwhile
        const bool taken = Kelo().gMouse(m1, m2, xms, yms, fFreeze);
        Dim().fExitAction = false;
        return taken;
    }
};

} // namespace

TEST(InterpBridge, ALeftClickGoesThroughBeforeClickAndIsStored)
{
    Bridge b;
    int16_t m2 = 0, xms = 0, yms = 0;
    ASSERT_TRUE(b.Click(win32::VK_LBUTTON, 10, 10, 10, 10, m2, xms, yms));
    EXPECT_EQ(m2, 1);
    EXPECT_EQ((std::array<int16_t, 3>{b.Kelo().ClickX, b.Kelo().ClickY, b.Kelo().ClickFlag}),
              (std::array<int16_t, 3>{10, 10, 1}));
    EXPECT_EQ(b.listener.raised, 1);
    EXPECT_EQ(b.listener.button, 1);

    // The container moves the click: a point outside 0..32767 lands at 0.
    for (int32_t x : {-5, 40000}) {
        b.listener.setX = x;
        ASSERT_TRUE(b.Click(win32::VK_LBUTTON, 20, 20, 20, 20, m2, xms, yms));
        EXPECT_EQ(xms, 0) << x;
        EXPECT_EQ(b.Kelo().ClickX, 0) << x;
    }
    // A cancelled click leaves the stored one.
    b.listener.setX = -1;
    b.listener.cancel = true;
    b.Kelo().ClickX = 7, b.Kelo().ClickY = 8, b.Kelo().ClickFlag = 0;
    EXPECT_FALSE(b.Click(win32::VK_LBUTTON, 30, 30, 30, 30, m2, xms, yms));
    EXPECT_EQ((std::array<int16_t, 3>{b.Kelo().ClickX, b.Kelo().ClickY, b.Kelo().ClickFlag}),
              (std::array<int16_t, 3>{7, 8, 0}));
}

TEST(InterpBridge, ASelectionClickLandsWhereTheButtonCameUp)
{
    Bridge b;
    int16_t m2 = 0, xms = 0, yms = 0;
    b.Store().selecton = 2;
    ASSERT_TRUE(b.Click(win32::VK_LBUTTON, 10, 10, 14, 12, m2, xms, yms));
    EXPECT_EQ((std::array<int16_t, 2>{xms, yms}), (std::array<int16_t, 2>{14, 12}));
    EXPECT_EQ(b.listener.type, Select_ct);
    b.Store().selecton = 0;
    b.State().pointOn = 1;
    ASSERT_TRUE(b.Click(win32::VK_LBUTTON, 10, 10, 14, 12, m2, xms, yms));
    EXPECT_EQ((std::array<int16_t, 2>{xms, yms}), (std::array<int16_t, 2>{10, 10}));
    EXPECT_EQ(b.listener.type, Point_ct);
}

TEST(InterpBridge, WithoutWaitingAButtonDownIsNoClick)
{
    Bridge b;
    b.Kelo().ClickFlag = 1;
    b.PointerAt(10, 10);
    b.cursor.Press(win32::VK_LBUTTON);
    int16_t m1 = 3, m2 = 0, xms = 0, yms = 0, fFreeze = 0;
    EXPECT_FALSE(b.Kelo().gMouse(m1, m2, xms, yms, fFreeze));
    EXPECT_EQ(m2, 1); // the stored flag
    EXPECT_EQ(b.listener.raised, 0);
    b.cursor.Release(win32::VK_LBUTTON);
    // No button: no click.
    EXPECT_TRUE(b.Kelo().gMouse(m1, m2, xms, yms, fFreeze));
    EXPECT_EQ(m2, 0);
    EXPECT_EQ((std::array<int16_t, 2>{xms, yms}), (std::array<int16_t, 2>{10, 10}));
}

TEST(InterpBridge, TheRightButtonStoresNothing)
{
    Bridge b;
    b.Kelo().ClickFlag = 0;
    int16_t m2 = 5, xms = 0, yms = 0;
    ASSERT_TRUE(b.Click(win32::VK_RBUTTON, 10, 10, 10, 10, m2, xms, yms));
    EXPECT_EQ(m2, 0);
    EXPECT_EQ(b.Kelo().ClickFlag, 0);
    EXPECT_EQ(b.listener.button, 2);
    EXPECT_EQ(b.listener.type, None_ct);
}

TEST(InterpBridge, TheOtherFunctions)
{
    Bridge b;
    cModKelo& kelo = b.Kelo();
    int16_t m1 = 0, m2 = 0, xms = 0, yms = 0, fFreeze = -1;
    EXPECT_TRUE(kelo.gMouse(m1, m2, xms, yms, fFreeze));
    EXPECT_EQ(m1, -1);
    // Collecting a stored click outside the control keeps it.
    kelo.ClickX = 1000, kelo.ClickY = 1000, kelo.ClickFlag = 1;
    m1 = 5, m2 = 0;
    EXPECT_TRUE(kelo.gMouse(m1, m2, xms, yms, fFreeze));
    EXPECT_EQ((std::array<int16_t, 3>{xms, yms, m2}), (std::array<int16_t, 3>{1000, 1000, 0}));
    EXPECT_EQ(kelo.ClickFlag, 1);
    // Inside it is taken once.
    kelo.ClickX = 20, kelo.ClickY = 30;
    EXPECT_TRUE(kelo.gMouse(m1, m2, xms, yms, fFreeze));
    EXPECT_EQ((std::array<int16_t, 3>{xms, yms, m2}), (std::array<int16_t, 3>{20, 30, 1}));
    EXPECT_EQ(kelo.ClickFlag, 0);
    kelo.ClickFlag = 1;
    m1 = 99;
    EXPECT_TRUE(kelo.gMouse(m1, m2, xms, yms, fFreeze));
    EXPECT_EQ(kelo.ClickFlag, 0);
    // The mouse-over test takes the window's edges.
    EXPECT_TRUE(kelo.fMouseIsOver(b.k.width() - 1, 10));
    EXPECT_FALSE(kelo.fMouseIsOver(b.k.width() + 1, 10));
}

TEST(InterpBridge, TheClickTypeFollowsTheRunningCommand)
{
    Bridge b;
    struct Case {
        int16_t pointOn, lineon, SelectV, selecton, zoomon, button;
        int32_t type;
    };
    const std::vector<Case> cases{{1, 1, 0, 2, 1, 1, 5}, {0, 1, 0, 2, 0, 1, 4}, {0, 0, 1, 0, 0, 1, 4},
                                  {0, 0, 0, 3, 1, 1, 3}, {0, 0, 0, 1, 0, 1, 3}, {0, 0, 0, 0, 1, 1, 2},
                                  {0, 0, 0, 2, 0, 1, 1}, {0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 2, 0}};
    for (const Case& k : cases) {
        b.State().pointOn = k.pointOn, b.Store().lineon = k.lineon, b.State().SelectV = k.SelectV;
        b.Store().selecton = k.selecton, b.State().zoomon = k.zoomon;
        EXPECT_EQ(b.Kelo().lClickType(k.button), k.type);
    }
    b.cursor.Press(win32::VK_SHIFT);
    EXPECT_EQ(b.Kelo().lShift(), 1);
    b.cursor.Press(win32::VK_CONTROL);
    EXPECT_EQ(b.Kelo().lShift(), 3);
}

TEST(InterpKeys, TheKeyPropertyIsReadOnce)
{
    InterpControl c;
    c.Dim().fExitAction = true; // no step takes the key meanwhile
    c.Nav().KeyCode(std::string("\0\x79", 2));
    c.Dim().fExitAction = false;
    std::string cs;
    c.In().Parts().ModLb1->keystroke(cs);
    EXPECT_EQ(cs, std::string("\0\x44", 2));
    EXPECT_EQ(c.Nav().KeyCode(), "");
    c.In().Parts().ModLb1->keystroke(cs);
    EXPECT_EQ(cs, "");
}

TEST(InterpKeys, TheCursorKeysMoveTheCrosshairOrScroll)
{
    struct Case {
        int scan;
        int16_t x, y, energty;
    };
    // A crosshair at (50, 0) on the window's top edge, 5 pixels a step.
    const std::vector<Case> cases{{72, 50, 0, -72},    {80, 50, 5, 0},      {77, 55, 0, 0},     {75, 45, 0, 0},
                                  {73, 50, 0, -73},    {81, 50, 0, -81},    {115, 50, 0, -115}, {116, 50, 0, -116},
                                  {30, 50, 0, 0}};
    for (const Case& k : cases) {
        int16_t energty = 0, x = 50, y = 0;
        cModSxd1::MoveMouseCs(std::string(1, '\0') + char(k.scan), energty, x, y, 5, 0, 0, 99, 99);
        EXPECT_EQ((std::array<int16_t, 3>{x, y, energty}), (std::array<int16_t, 3>{k.x, k.y, k.energty})) << k.scan;
    }
    int16_t energty = 0, x = 50, y = 0;
    cModSxd1::MoveMouseCs("a", energty, x, y, 5, 0, 0, 99, 99);
    EXPECT_EQ((std::array<int16_t, 3>{x, y, energty}), (std::array<int16_t, 3>{50, 0, 0}));
    // Right at the right edge: the move is undone.
    x = 99;
    cModSxd1::MoveMouseCs(std::string("\0\x4d", 2), energty, x, y, 5, 0, 0, 99, 99);
    EXPECT_EQ((std::array<int16_t, 2>{x, energty}), (std::array<int16_t, 2>{99, -77}));
}

TEST(InterpMouseStart, NoMouseParksThePointerAndAMouseIsPolledOnce)
{
    Bridge b;
    b.Dim().MouseType = 5000;
    b.Dim().KlMouseX = b.Dim().KlMouseY = 0;
    b.PointerAt(33, 44);
    b.In().Parts().ModLb1->Mouseins();
    EXPECT_EQ((std::array<int16_t, 2>{b.Dim().KlMouseX, b.Dim().KlMouseY}), (std::array<int16_t, 2>{8, 16}));
    // With a mouse the reset runs and one poll takes the pointer; the
    // store's SetMouseType reaches the same start.
    PrgRest::SetMouseType(3, b.In().klIndex());
    EXPECT_EQ((std::array<int16_t, 2>{b.Dim().KlMouseX, b.Dim().KlMouseY}), (std::array<int16_t, 2>{33, 44}));
    EXPECT_EQ(b.Dim().MouseType, 3.0f);
}

TEST(InterpMouseStart, ThePollsRefreshTheEnginesPointer)
{
    Bridge b;
    b.PointerAt(21, 22);
    int16_t m2 = 5;
    EXPECT_TRUE(b.In().Store1().MouseNow(m2));
    EXPECT_EQ(m2, 0);
    EXPECT_EQ((std::array<int16_t, 2>{b.Dim().KlMouseX, b.Dim().KlMouseY}), (std::array<int16_t, 2>{21, 22}));
    b.Kelo().ClickFlag = 1;
    b.In().Store1().takelastpress(m2);
    EXPECT_EQ(m2, 1);
    EXPECT_EQ(b.Kelo().ClickFlag, 0); // the old place-pointer call clears it
    std::string cs;
    b.PointerAt(25, 26);
    b.In().Store1().SeeForMouseButtonPress(cs);
    EXPECT_EQ(cs, "0");
    EXPECT_EQ(b.Dim().KlMouseX, 25);
}

TEST(InterpKeys, EscAmongTheKeysCancelsALongWalk)
{
    InterpControl c;
    auto pending = [&](const std::string& key) {
        c.Dim().fExitAction = true; // no step takes the key meanwhile
        c.Nav().KeyCode(key);
        c.Dim().fExitAction = false;
    };
    struct Case {
        std::string key;
        int16_t selecton, cancOn, sxdCancel;
    };
    for (const Case& k : std::vector<Case>{{"\x1b", 0, 1, 1}, {"\x1b", 2, 1, 0}, {"x", 0, 0, 7}}) {
        c.Store().selecton = k.selecton;
        c.Store().LShow = 0, c.Store().ExtentsOn = 0; // no block list kept, no extents pass
        c.Store().SxdCancel = 7;
        pending(k.key);
        int16_t CancOn = -1;
        c.In().Store1().SeeForCancel(CancOn);
        EXPECT_EQ(CancOn, k.cancOn);
        EXPECT_EQ(c.Store().SxdCancel, k.sxdCancel);
        EXPECT_EQ(c.Nav().KeyCode(), ""); // read, whatever it was
    }
    // The walk asks through the store's links.
    pending("\x1b");
    EXPECT_TRUE(c.Store().Links().SeeForCancel());
    EXPECT_FALSE(c.Store().Links().SeeForCancel());
}
