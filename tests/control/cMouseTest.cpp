// The mouse wrapper over the fake pointer.
#include "control/common/cMouse.h"

#include "platform/forms/WindowHandles.h"
#include "platform/win32/Cursor.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

class cMouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wrapper gets the address of the flag, not its value, so a test can set focused later
        // and the existing wrapper sees it.
        parts.CtrlEnterFocus = &focused;
        window.setGeometry(200, 100, 300, 200);
        window.show();
    }
    // Members are built in the order of their declaration, and a QWidget needs a QApplication to
    // exist. Moving this line below the window would stop the program when the fixture is built.
    bool app = (testsupport::App(), true);   // before the window
    win32::FakeCursor fake;
    bool focused = false;
    // The parts of the instance the wrapper belongs to: its command
    // support's CtrlEnterFocus flag.
    KeloParts parts;
    QWidget window;
};

TEST_F(cMouseTest, ClientCoordinatesAreNegativeOutsideAndMinusOneOnlyPast32767)
{
    cMouse m(parts);
    m.Parent(int32_t(forms::WindowHandle(&window)));
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    fake.MoveTo(origin.x() - 50, origin.y() - 7);
    EXPECT_EQ(m.ClientX(), -50);
    EXPECT_EQ(m.ClientY(), -7);
    // The two axes test both sides of the 16-bit limit: 32768 is one too far and gives -1, 32767
    // still comes back as it is. A -1 can therefore also mean "too far right".
    fake.MoveTo(origin.x() + 32768, origin.y() + 32767);
    EXPECT_EQ(m.ClientX(), -1);
    EXPECT_EQ(m.ClientY(), 32767);
}

TEST_F(cMouseTest, LeftButtonCountsOnlyAfterTheFocusAndFollowsTheSwap)
{
    cMouse m(parts);
    fake.Press(win32::VK_LBUTTON);
    EXPECT_FALSE(m.ButtonDownLeft());
    // The button has been down all along. Only the flag changes, and the same press now counts.
    focused = true;
    EXPECT_TRUE(m.ButtonDownLeft());
    EXPECT_FALSE(m.ButtonDownRight());

    m.ButtonsSwap();
    EXPECT_TRUE(m.ButtonsSwapped());
    EXPECT_FALSE(m.ButtonDownLeft());
    EXPECT_TRUE(m.ButtonDownRight());
    m.ButtonsUnswap();
    EXPECT_FALSE(m.ButtonsSwapped());
    fake.Release(win32::VK_LBUTTON);
    EXPECT_FALSE(m.ButtonDownLeft());
}

TEST_F(cMouseTest, VisibleMovesTheDisplayCountPastZero)
{
    cMouse m(parts);
    EXPECT_TRUE(m.Visible());
    m.Visible(true);
    EXPECT_EQ(fake.DisplayCount(), 1);
    m.Visible(false);
    // The call steps down from 1 through 0, because at 0 the pointer is still shown.
    EXPECT_EQ(fake.DisplayCount(), -1);
    EXPECT_FALSE(m.Visible());
    // Checked again after the query, since asking for the state must leave the display count
    // alone.
    EXPECT_EQ(fake.DisplayCount(), -1);
}

TEST_F(cMouseTest, ClipToRectangleCentresAndConfinesUntilTheEnd)
{
    {
        cMouse m(parts);
        m.ClipToRectangle(10, 20, 100, 50);
        // The arguments are left, top, width and height: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
        EXPECT_EQ(m.CurrentX(), 60);
        EXPECT_EQ(m.CurrentY(), 45);
        EXPECT_EQ(win32::GetClipCursor(), (win32::Rect{10, 20, 110, 70}));
        fake.MoveTo(500, 0);
        // The right edge 110 is not part of the rectangle, so x stops at 109.
        EXPECT_EQ(win32::GetCursorPos(), QPoint(109, 20));
        // Left hidden and confined on purpose: the end of the block destroys the wrapper, which
        // has to undo both.
        m.Visible(false);
    }
    EXPECT_EQ(win32::GetClipCursor(), win32::DesktopRect());
    EXPECT_GE(fake.DisplayCount(), 1);
}

TEST_F(cMouseTest, WindowPlacesAndKeys)
{
    cMouse m(parts);
    const int32_t hWnd = int32_t(forms::WindowHandle(&window));
    m.Parent(hWnd);
    m.mouseput(5, 6);
    EXPECT_EQ(win32::GetCursorPos(), window.frameGeometry().topLeft() + QPoint(5, 6));

    QWidget child(&window);
    child.setGeometry(0, 0, 20, 20);
    child.show();
    // The point lies inside the child, which is a window of its own, so it does not count as the
    // parent's.
    EXPECT_FALSE(m.MouseIsInMyWindow(hWnd, 5, 5));
    EXPECT_TRUE(m.MouseIsInMyWindow(hWnd, 50, 50));
    EXPECT_FALSE(m.MouseIsInMyWindow(hWnd, -1, 50));

    fake.Press(win32::VK_SHIFT);
    EXPECT_TRUE(m.KeyShift());
    EXPECT_FALSE(m.KeyControl());
    // Deliberately too short: KeyState has to bring the array to 256 entries, one per key code.
    std::vector<uint8_t> keys(8);
    EXPECT_TRUE(m.KeyState(keys));
    ASSERT_EQ(keys.size(), 256u);
    EXPECT_EQ(keys[win32::VK_SHIFT], 0x80);
    EXPECT_EQ(keys[win32::VK_CONTROL], 0);
}

} // namespace
