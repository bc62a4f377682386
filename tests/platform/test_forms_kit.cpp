// The tab strip, the multi-line text box (one control array with the
// single-line boxes) and the colour box, built from a control table and
// pressed as the user presses them.
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TabStrip.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

using testsupport::App;
using forms::Kind;

// Builds one window from a control table, presses it with synthetic clicks and keys, and checks
// both the controls' state and the order of their events. The form's constructor builds, binds and
// then attaches handlers that append to vectors, which the tests compare with expected lists. Each
// form test makes its own form and shows it through ShowActiveKit first, because focus events
// depend on the window being active. The fixture opens and closes a scripted session around each
// of them, from which the colour dialog takes its answers. The last test uses no form and checks
// the drawing surface of a picture box.
const forms::FormDef FormsKitWindow = {.caption = "Καρτέλες", .width = 8000, .height = 6000, .keyPreview = true};

// Text1 is one array of two kinds: element 0 is a single-line box and element 1 a multi-line one.
// Their limits of 10 and 12 characters differ, so a test can tell which element's limit applies.
const forms::ControlDef FormsKitControls[] = {
    {.kind = Kind::TabStrip, .name = "Strip1", .rect = {0, 0, 8000, 420}},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .rect = {120, 600, 3000, 330}, .maxLength = 10},
    {.kind = Kind::MultiLineTextBox, .name = "Text1", .index = 1, .rect = {120, 1100, 5000, 1500}, .maxLength = 12,
     .toolTip = "Σημειώσεις"},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .rect = {120, 2800, 3000, 330}, .caption = "Ναι"},
    {.kind = Kind::ColourBox, .name = "P1", .index = 0, .rect = {120, 3300, 1200, 330}, .backColor = 0x00C0FFC0},
    {.kind = Kind::ColourBox, .name = "P1", .index = 1, .rect = {1500, 3300, 1200, 330}},
};

class KitForm : public forms::Form {
public:
    KitForm()
    {
        Build(FormsKitWindow, FormsKitControls);
        Bind(Strip1, "Strip1");
        Bind(Text1, "Text1");
        Bind(Check1, "Check1");
        Bind(P1, "P1");
        Strip1->AddTab(QStringLiteral("Γενικά"), QStringLiteral("Τα γενικά"));
        Strip1->AddTab(QStringLiteral("Εισαγωγή"), QStringLiteral("Κείμενο"));
        Strip1->AddTab(QStringLiteral("Ρυθμίσεις"));
        Strip1->Click = [this] { tabs.push_back(Strip1->SelectedIndex()); };
        // KeyAscii is a reference, so the handler decides what reaches the box: 0 swallows the key
        // and another code replaces it. The push comes first, so keys holds what was typed, not
        // what was let through.
        Text1.OnKeyPress([this](int Index, int& KeyAscii) {
            keys.push_back({Index, KeyAscii});
            if (KeyAscii == 'x') KeyAscii = 0;
            if (KeyAscii == 'a') KeyAscii = 'b';
        });
        Text1.OnGotFocus([this](int Index) { focus.push_back(Index); });
        // Losses share the vector with gains, so they are stored as negative numbers: leaving box
        // 0 gives -1 and leaving box 1 gives -2. The extra -1 keeps a loss of index 0 distinct
        // from a gain.
        Text1.OnLostFocus([this](int Index) { focus.push_back(-1 - Index); });
        Check1.OnLostFocus([this](int Index) { checkLeft.push_back(Index); });
        // The colour is read inside the handler, so the tests also prove that the new colour is
        // already in place when Change runs.
        P1.OnChange([this](int Index) { colours.push_back({Index, P1[Index]->Color()}); });
        for (int i : {0, 1}) P1[i]->ColorChanged = [this, i] { changed.push_back(i); };
    }
    forms::TabStrip* Strip1 = nullptr;
    // Typed on the common base, since the elements are of different classes; a test that needs one
    // class casts down.
    forms::ControlArray<forms::TextControl> Text1;
    forms::ControlArray<forms::CheckBox> Check1;
    forms::ControlArray<forms::ColourBox> P1;
    std::vector<int> tabs;
    std::vector<std::pair<int, int>> keys;
    std::vector<int> focus;
    std::vector<int> checkLeft;
    std::vector<std::pair<int, long>> colours;
    std::vector<int> changed;              // event 17 of the colour boxes
    int enters = 0;
protected:
    // Sees the keys before the box does because the window sets keyPreview. It leaves KeyAscii
    // alone, so a counted Enter still goes on to the box.
    void Form_KeyPress(int& KeyAscii) override
    {
        if (KeyAscii == 13) ++enters;
    }
};

// Activation comes from the window system some time after the request, so events are pumped until
// it arrives or two seconds pass. ASSERT_EQ needs a function returning void, and a failure ends
// only this helper, not the calling test.
void ShowActiveKit(QWidget* w)
{
    w->show();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 2000) QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), w);
}

class FormsKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        forms::Script::Begin();
    }
    void TearDown() override { forms::Script::End(); }
};

TEST_F(FormsKitTest, TabStripKeepsCaptionsAndToolTipsAndClicksWithTheNewTab)
{
    KitForm f;
    ShowActiveKit(&f);
    ASSERT_EQ(f.Strip1->TabCount(), 3);
    // Tabs are counted from 1, so 2 is the second tab added.
    EXPECT_EQ(f.Strip1->TabCaption(2), QStringLiteral("Εισαγωγή"));
    EXPECT_EQ(f.Strip1->TabToolTipText(1), QStringLiteral("Τα γενικά"));
    EXPECT_EQ(f.Strip1->TabToolTipText(3), QString());
    EXPECT_EQ(f.Strip1->SelectedIndex(), 1);
    EXPECT_TRUE(f.tabs.empty());           // adding the first tab is no click

    QTest::mouseClick(f.Strip1, Qt::LeftButton, Qt::NoModifier, f.Strip1->TabRect(3).center());
    // A click on the tab already selected is reported again, and so is a selection made from code;
    // hence 3, 3, 2.
    QTest::mouseClick(f.Strip1, Qt::LeftButton, Qt::NoModifier, f.Strip1->TabRect(3).center());
    f.Strip1->SetSelectedIndex(2);
    EXPECT_EQ(f.tabs, (std::vector<int>{3, 3, 2}));

    // The values just outside the valid range of 1 to 3. ADD_FAILURE does not stop the loop, so
    // both are tried.
    for (int bad : {0, 4}) {
        try {
            f.Strip1->SetSelectedIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 35600);
        }
    }
}

TEST_F(FormsKitTest, MultiLineBoxIsAnElementOfTheTextArrayWithTheTextBoxEvents)
{
    KitForm f;
    ShowActiveKit(&f);
    auto* page = dynamic_cast<forms::MultiLineTextBox*>(f.Text1[1]);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(dynamic_cast<forms::TextBox*>(f.Text1[0]), nullptr);
    EXPECT_EQ(f.Text1[1]->ToolTipText(), QStringLiteral("Σημειώσεις"));
    EXPECT_EQ(f.Text1[1]->MaxLength(), 12);

    f.Text1[0]->SetFocus();
    // The click goes to the viewport, the inner widget that receives the mouse in a Qt scroll
    // area. Expected order: box 0 gains (0), box 0 loses (-1), box 1 gains (1).
    QTest::mouseClick(page->viewport(), Qt::LeftButton);
    EXPECT_EQ(f.focus, (std::vector<int>{0, -1, 1}));

    // Each key passes the form's preview and KeyPress; Enter, let through,
    // starts a new line, kept as CR LF.
    QTest::keyClicks(page, QStringLiteral("axc"));
    QTest::keyClick(page, Qt::Key_Return);
    QTest::keyClicks(page, QStringLiteral("de"));
    // The handler turns "a" into "b" and drops "x", so "axc" leaves "bc".
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("bc\r\nde"));
    EXPECT_EQ(f.enters, 1);
    EXPECT_EQ(f.keys, (std::vector<std::pair<int, int>>{{1, 'a'}, {1, 'x'}, {1, 'c'}, {1, 13}, {1, 'd'}, {1, 'e'}}));
    EXPECT_EQ(f.Text1[1]->SelStart(), 6);   // the line break counts two

    // Up to the maximum length, in characters of the text with its CR LF.
    QTest::keyClicks(page, QStringLiteral("fghijklm"));
    // The text held 6 characters, counting CR and LF, so 6 of the 8 typed letters fit and "l" and
    // "m" are dropped.
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("bc\r\ndefghijk"));
    page->PasteText(QStringLiteral("zz"));
    EXPECT_EQ(f.Text1[1]->Text().size(), 12);

    // A lone CR is also made into CR LF. The result has 15 characters, over the limit of 12, so
    // the limit does not cut text set by the program.
    f.Text1[1]->SetText(QStringLiteral("one\rtwo\r\nthree"));
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    // Positions count CR and LF too: "one" takes 0 to 2, the break 3 and 4, so 5 is the start of
    // "two".
    f.Text1[1]->SetSelStart(5);
    f.Text1[1]->SetSelLength(3);
    EXPECT_EQ(f.Text1[1]->SelStart(), 5);
    EXPECT_EQ(f.Text1[1]->SelLength(), 3);
    f.Text1[1]->SetLocked(true);
    QTest::keyClicks(page, QStringLiteral("q"));
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST_F(FormsKitTest, CheckBoxReportsLeavingIt)
{
    KitForm f;
    ShowActiveKit(&f);
    f.Check1[0]->SetFocus();
    QTest::mouseClick(f.Text1[0]->Widget(), Qt::LeftButton);
    EXPECT_EQ(f.checkLeft, (std::vector<int>{0}));
}

TEST_F(FormsKitTest, ColourBoxPicksThroughTheColourDialogAndReportsANewColour)
{
    KitForm f;
    ShowActiveKit(&f);
    EXPECT_EQ(f.P1[0]->Color(), 0x00C0FFC0);
    f.P1[1]->SetColor(255);
    EXPECT_TRUE(f.colours.empty());        // the program's colours raise nothing

    forms::Script::Type(QStringLiteral("16711680"));   // blue
    forms::Script::Type(QString());                     // Cancel
    forms::Script::Type(QStringLiteral("16711680"));   // the same colour again
    // Each click opens one dialog and takes the next queued answer. Only the first answer brings a
    // new colour, so Change is expected once for three dialogs.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(f.P1[0], Qt::LeftButton);
    EXPECT_EQ(f.colours, (std::vector<std::pair<int, long>>{{0, 0xFF0000}}));
    EXPECT_EQ(f.P1[0]->Color(), 0xFF0000);
    ASSERT_EQ(forms::Script::Log().size(), 3u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Colour);
    // 12648384 is 0x00C0FFC0 in decimal, the backColor given in the table.
    EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("12648384"));   // the dialog opens on the box's colour
    EXPECT_EQ(forms::Script::Log()[2].text, QStringLiteral("16711680"));
}

// The colour typed through the mask "&H>AAAAAAAA&" is the user's; event 17
// follows every new colour, the program's too.
TEST_F(FormsKitTest, ColourBoxTakesATypedColourAndRaisesEvent17ForEveryNewColour)
{
    KitForm f;
    ShowActiveKit(&f);
    f.P1[1]->SetColor(255);
    // Setting the colour it already has raises nothing, so one entry is expected for two calls.
    f.P1[1]->SetColor(255);
    EXPECT_EQ(f.changed, (std::vector<int>{1}));

    f.P1[0]->setFocus();
    QTest::keyClicks(f.P1[0], QStringLiteral("ff00zz"));
    // Letters are raised to capitals, and the mask lets through Z, which is no hexadecimal digit;
    // the check on the number comes only with Enter.
    EXPECT_EQ(f.P1[0]->Text(), QStringLiteral("&HFF00ZZ&"));
    QTest::keyClick(f.P1[0], Qt::Key_Return);             // no hexadecimal number: the colour stays
    EXPECT_EQ(f.P1[0]->Color(), 0x00C0FFC0);
    QTest::keyClicks(f.P1[0], QStringLiteral("1234567890"));
    EXPECT_EQ(f.P1[0]->Text(), QStringLiteral("&H12345678&"));   // eight places
    // Two of the eight places are removed, leaving 123456, which Enter reads as hexadecimal
    // 0x123456 and then clears from the box.
    QTest::keyClick(f.P1[0], Qt::Key_Backspace);
    QTest::keyClick(f.P1[0], Qt::Key_Backspace);
    QTest::keyClick(f.P1[0], Qt::Key_Return);
    EXPECT_EQ(f.P1[0]->Color(), 0x123456);
    EXPECT_TRUE(f.P1[0]->Text().isEmpty());
    EXPECT_EQ(f.colours, (std::vector<std::pair<int, long>>{{0, 0x123456}}));
    EXPECT_EQ(f.changed, (std::vector<int>{1, 0}));
}

// Another window taking the activation moves no focus inside the form: no
// LostFocus, so a form's handlers never run for its own closing either.
TEST_F(FormsKitTest, AnotherActiveWindowRaisesNoLostFocus)
{
    KitForm f;
    ShowActiveKit(&f);
    for (QWidget* w : {f.Text1[0]->Widget(), f.Text1[1]->Widget(), static_cast<QWidget*>(f.Check1[0])}) {
        w->setFocus();
        // Cleared after setFocus, so that the focus changes made by the test itself are not
        // counted.
        f.focus.clear();
        f.checkLeft.clear();
        KitForm other;
        ShowActiveKit(&other);
        // A GotFocus may be recorded, as its index is 0 or more; a last entry below 0 would be a
        // LostFocus.
        EXPECT_TRUE(f.focus.empty() || f.focus.back() >= 0) << w->objectName().toStdString();
        EXPECT_TRUE(f.checkLeft.empty()) << w->objectName().toStdString();
        other.hide();
        ShowActiveKit(&f);
    }
}

} // namespace

TEST(PictureBoxSurface, ScaleDrawingThroughItsDcAndCls)
{
    App();
    QWidget parent;
    forms::PictureBox box(&parent);
    // Without a frame the whole 40 by 20 pixels are drawing area, so the scale values below are
    // exact.
    box.setFrameShape(QFrame::NoFrame);
    box.resize(40, 20);
    EXPECT_EQ(box.Parent(), &parent);
    // The starting scale is in twips, 15 to the pixel here: 40 * 15 = 600. Mode 3 then counts in
    // pixels.
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 600);
    box.SetScaleMode(3);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 40);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), 20);
    EXPECT_THROW(box.SetScaleMode(2), rt::Error);
    EXPECT_TRUE(box.Image().isNull());

    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    box.SetPicture(red);
    // Blue is the high byte of these colours and red the low one, the reverse of the usual RRGGBB.
    box.SetBackColor(0x00FF0000);          // blue
    const gdi::HDC dc = box.hDC();
    ASSERT_NE(dc, 0);
    gdi::SetPixel(dc, 30, 10, gdi::RGB(0, 255, 0));
    EXPECT_EQ(box.Image().pixelColor(30, 10), QColor(0, 255, 0));
    // The picture covers only the 4 by 4 corner, so (1, 1) shows it while (20, 15) shows the back
    // colour.
    EXPECT_EQ(box.Image().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(box.Image().pixelColor(20, 15), QColor(Qt::blue));
    box.Cls();
    EXPECT_EQ(box.Image().pixelColor(30, 10), QColor(Qt::blue));
}
