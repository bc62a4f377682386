// Qt's mouse, key and focus events on the control widget as the control's
// notifications: the forms kit's codes, the click after a release over the
// control, the double click's order.
#include "tests/support/TestApp.h"

#include "control/shell/KeloShell.h"
#include "control/commands/cModKelo.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/cKelo.h"
#include "platform/forms/Timer.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sends Qt mouse, key and focus events to a control and compares the notifications they cause with
// an expected list of texts. The listener set on the control's Events() adds one text for each
// notification it overrides, so a single comparison checks order and arguments together. Mouse and
// Key build an event and deliver it with sendEvent, which returns after the handlers have run, so
// the list can be read at once. The last two tests start a session in a temporary directory and
// read the marker's and the interpreter's state directly.
struct Log : KeloEvents {
    std::vector<std::string> seen;
    // The coordinates are cut to whole numbers, so 10.5 would be logged as 10; how the control
    // rounds is tested through CtrlMouseX and CtrlMouseY instead.
    static std::string Args(int16_t b, int16_t s, float x, float y)
    {
        return " " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(int(x)) + "," +
               std::to_string(int(y));
    }
    void MouseDown(int16_t& b, int16_t& s, float& x, float& y) override { seen.push_back("MouseDown" + Args(b, s, x, y)); }
    void MouseUp(int16_t& b, int16_t& s, float& x, float& y) override { seen.push_back("MouseUp" + Args(b, s, x, y)); }
    void MouseMove(int16_t& b, int16_t& s, float& x, float& y) override { seen.push_back("MouseMove" + Args(b, s, x, y)); }
    void Click() override { seen.push_back("Click"); }
    void DblClick() override { seen.push_back("DblClick"); }
    void KeyDown(int16_t& k, int16_t& s) override { seen.push_back("KeyDown " + std::to_string(k) + " " + std::to_string(s)); }
    void KeyUp(int16_t& k, int16_t& s) override { seen.push_back("KeyUp " + std::to_string(k) + " " + std::to_string(s)); }
    void KeyPress(int16_t& a) override { seen.push_back("KeyPress " + std::to_string(a)); }
    void EnterFocus() override { seen.push_back("EnterFocus"); }
    void ExitFocus() override { seen.push_back("ExitFocus"); }
};

// The position is in the control's own coordinates, and the global one is derived from it. As in
// Qt, button is the one that caused the event and held is the state after it: a release passes its
// button with none held, a move passes no button.
void Mouse(cKelo& k, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, at, k.mapToGlobal(at), button, held, mods);
    QCoreApplication::sendEvent(&k, &e);
}

// Key and text are given apart because they feed different notifications: the key gives the code
// of KeyDown and KeyUp, the text the character of KeyPress.
void Key(cKelo& k, QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier,
         bool repeat = false)
{
    QKeyEvent e(type, key, mods, text, repeat);
    QCoreApplication::sendEvent(&k, &e);
}

TEST(KeloInput, MouseEventsCarryTheFormsCodesAndAReleaseOverTheControlClicks)
{
    testsupport::App();
    cKelo k;
    // The size decides which releases count as over the control: 12,22 lies within 200 by 100,
    // while 250,50 lies to the right of it.
    k.resize(200, 100);
    Log log;
    k.Events().SetListener(&log);
    Mouse(k, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    // The held buttons are added up: left 1 and middle 4 give the 5 in "MouseMove 5 2", and the 2
    // is the Ctrl key.
    Mouse(k, QEvent::MouseMove, {12, 22}, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton, Qt::ControlModifier);
    Mouse(k, QEvent::MouseButtonRelease, {12, 22}, Qt::LeftButton, Qt::NoButton);
    // Qt sends the double click in place of the second press, so the log has DblClick without a
    // MouseDown, and the release after it gives MouseUp without a second Click.
    Mouse(k, QEvent::MouseButtonDblClick, {12, 22}, Qt::LeftButton, Qt::LeftButton);
    Mouse(k, QEvent::MouseButtonRelease, {12, 22}, Qt::LeftButton, Qt::NoButton);
    Mouse(k, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    Mouse(k, QEvent::MouseButtonRelease, {250, 50}, Qt::RightButton, Qt::NoButton); // outside: no Click
    EXPECT_EQ(log.seen, (std::vector<std::string>{"MouseDown 1 1 10,20", "MouseMove 5 2 12,22", "MouseUp 1 0 12,22",
                                                  "Click", "DblClick", "MouseUp 1 0 12,22", "MouseDown 2 4 50,50",
                                                  "MouseUp 2 0 250,50"}));
    // The log is declared after the control and so destroyed before it; the listener is taken off
    // first so that the control keeps no pointer to a dead object.
    k.Events().SetListener(nullptr);
}

TEST(KeloInput, KeysGiveWindowsCodesAndCodePageCharactersAndFocusIsReported)
{
    testsupport::App();
    cKelo k;
    Log log;
    k.Events().SetListener(&log);
    // The key gives 65, the text gives 225, which is α in the Greek code page 1253 and not its
    // Unicode value 945.
    Key(k, QEvent::KeyPress, Qt::Key_A, QString::fromUtf8("α"));
    Key(k, QEvent::KeyRelease, Qt::Key_A, QString(), Qt::NoModifier, true); // a repeat: no KeyUp
    Key(k, QEvent::KeyRelease, Qt::Key_A, QString::fromUtf8("α"));
    // F2 has no text, so no KeyPress follows; 113 is its Windows code and 2 the Ctrl key.
    Key(k, QEvent::KeyPress, Qt::Key_F2, QString(), Qt::ControlModifier);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&k, &in);
    QCoreApplication::sendEvent(&k, &out);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"KeyDown 65 0", "KeyPress 225", "KeyUp 65 0", "KeyDown 113 2",
                                                  "EnterFocus", "ExitFocus"}));
    k.Events().SetListener(nullptr);
}

// The keys whose press types a character give KeyPress after KeyDown; the
// Delete key types none, though the keyboard reports the character 127 for it.
TEST(KeloInput, OnlyKeysThatTypeACharacterGiveKeyPress)
{
    testsupport::App();
    struct Case {
        int key;
        QString text;
        std::vector<std::string> seen;
    };
    const std::vector<Case> cases{
        {Qt::Key_Delete, QString(QChar(0x7F)), {"KeyDown 46 0", "KeyUp 46 0"}},
        {Qt::Key_Escape, QString(QChar(0x1B)), {"KeyDown 27 0", "KeyPress 27", "KeyUp 27 0"}},
        {Qt::Key_Return, QStringLiteral("\r"), {"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"}},
        {Qt::Key_Backspace, QStringLiteral("\b"), {"KeyDown 8 0", "KeyPress 8", "KeyUp 8 0"}},
        {Qt::Key_F5, QString(), {"KeyDown 116 0", "KeyUp 116 0"}},
    };
    // Each case gets a control and a log of its own, so no notification of an earlier key can slip
    // into the comparison.
    for (const Case& c : cases) {
        cKelo k;
        Log log;
        k.Events().SetListener(&log);
        Key(k, QEvent::KeyPress, c.key, c.text);
        Key(k, QEvent::KeyRelease, c.key, c.text);
        EXPECT_EQ(log.seen, c.seen) << c.key;
        k.Events().SetListener(nullptr);
    }
}

// The snap marker is hidden when the control is made; a resize places the
// hidden boxes and leaves the marker as it was.
TEST(KeloInput, AResizeLeavesTheSnapMarkerAsItWas)
{
    testsupport::App();
    cKelo k;
    // isHidden reads the marker's own flag. isVisible would be false anyway, as the control around
    // it is not shown in this test.
    EXPECT_TRUE(k.Shape1().isHidden());
    QTemporaryDir data;
    ASSERT_TRUE(k.StartKelo(data.path().toStdString() + "/plan"));
    // The shown state is the telling one: the marker starts hidden, so a resize that hid it would
    // go unnoticed if hidden were the sole case.
    for (const bool shown : {true, false}) {
        k.Shape1().setVisible(shown);
        k.Shell().Resize();
        EXPECT_EQ(!k.Shape1().isHidden(), shown);
    }
    // The temporary directory is declared after the control and is removed before it, so the
    // session has to end here, while its folder still exists.
    k.Terminate();
}

TEST(KeloInput, InASessionTheLeftPressAndTheFocusReachTheInterpreter)
{
    testsupport::App();
    cKelo k;
    k.resize(200, 100);
    QTemporaryDir data;
    ASSERT_TRUE(k.StartKelo(data.path().toStdString() + "/plan"));
    cModKelo& kelo = k.Instance()->Commands();
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&k, &in);
    EXPECT_TRUE(kelo.CtrlEnterFocus);
    // The addresses are compared, not the values: Parts must point at the interpreter's own flag,
    // so that a change is seen from both sides.
    EXPECT_EQ(k.Instance()->Parts().CtrlEnterFocus, &kelo.CtrlEnterFocus);
    // The two halves tell the ways of rounding apart: rounding up would give 11 and 12, cutting
    // off 10 and 11.
    Mouse(k, QEvent::MouseButtonPress, {10.5, 11.5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(kelo.EventMouseDown);
    EXPECT_EQ(kelo.CtrlMouseX, 10); // halves to even
    EXPECT_EQ(kelo.CtrlMouseY, 12);
    Mouse(k, QEvent::MouseButtonRelease, {30, 40}, Qt::LeftButton, Qt::NoButton);
    // The release takes back the down flag as well as setting the up flag, and its position
    // replaces that of the press.
    EXPECT_FALSE(kelo.EventMouseDown);
    EXPECT_TRUE(kelo.EventMouseUp);
    EXPECT_EQ(kelo.CtrlMouseX, 30);
    EXPECT_EQ(kelo.CtrlMouseY, 40);
    k.Terminate();
}

} // namespace
