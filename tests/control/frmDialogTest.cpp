// The input dialog driven by keys and clicks, headless.
#include "control/common/frmDialog.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

// A dialog as the engine's input routine builds it: a label and a box per
// field, then the buttons.
struct Dialog {
    frmDialog d;
    // Element 0 of each control array already exists in the form, so fields and buttons are loaded
    // from index 1. Box i therefore has the index its text gets in rText, while button i takes the
    // caption buttons[i - 1].
    explicit Dialog(int boxes, const std::vector<QString>& buttons = {QStringLiteral(" OK "), QStringLiteral(" Esc ")})
    {
        for (int i = 1; i <= boxes; ++i) {
            d.Load_LAB_dialog(i);
            d.LAB_dialog[i]->SetCaption(QStringLiteral("Field %1 =  ").arg(i));
            // A loaded label starts hidden, so it has to be shown explicitly.
            d.LAB_dialog[i]->SetVisible(true);
            d.Load_TXT_dialog(i);
            // A newly loaded box holds one blank, which would otherwise mix with the typed keys.
            d.TXT_dialog[i]->SetText(QString());   // the field's default
            d.TXT_dialog[i]->Move(2000, 360 * i);
            d.TXT_dialog[i]->SetVisible(true);
        }
        for (int i = 1; i <= int(buttons.size()); ++i) {
            d.Load_CMD_dialog(i);
            d.CMD_dialog[i]->SetCaption(buttons[size_t(i - 1)]);
            // The row of buttons lies below the last box: with 3 boxes they sit at 360 * 5 = 1800,
            // the last box at 1080.
            d.CMD_dialog[i]->Move(360 + 900 * i, 360 * (boxes + 2));
            d.CMD_dialog[i]->SetVisible(true);
        }
        d.Load();
        d.show();
        d.activateWindow();
        // Activation arrives through the event loop, and QApplication::focusWidget() reports only
        // the active window's focus. The wait gives up after two seconds without failing, so a
        // window that never activates shows up later in the focus checks.
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != &d && t.elapsed() < 2000) QApplication::processEvents();
    }
    QWidget* Box(int i) { return d.TXT_dialog[i]; }
    // Focus is set on w first, so a key press does not depend on where the previous one left the
    // focus.
    void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        w->setFocus();
        QTest::keyClick(w, key, m);
    }
};

class frmDialogTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget, so it is requested before a test
    // body builds a dialog.
    void SetUp() override { testsupport::App(); }
};

TEST_F(frmDialogTest, EnterInTheOnlyBoxIsOkWithTheTextLessTrailingBlanks)
{
    Dialog g(1);
    g.Box(1)->setFocus();
    QTest::keyClicks(g.Box(1), QStringLiteral("12  "));
    QTest::keyClick(g.Box(1), Qt::Key_Return);
    EXPECT_TRUE(g.d.fOk);
    // Element 0 stays empty and box 1 answers in element 1; "12  " loses its two trailing blanks.
    EXPECT_EQ(g.d.rText, (std::vector<QString>{QString(), QStringLiteral("12")}));
    EXPECT_FALSE(g.d.isVisible());
}

TEST_F(frmDialogTest, EnterInOneOfSeveralBoxesMovesOn)
{
    Dialog g(3);
    g.Key(g.Box(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), g.Box(2));
    EXPECT_TRUE(g.d.isVisible());
    EXPECT_FALSE(g.d.fOk);
    g.d.CMD_dialog[1]->click();
    EXPECT_TRUE(g.d.fOk);
    // Three boxes give four elements, because element 0 is counted too.
    EXPECT_EQ(g.d.rText.size(), 4u);
}

TEST_F(frmDialogTest, EscapeCancelsAndKeepsTheTexts)
{
    for (int onButton = 0; onButton < 2; ++onButton) {
        Dialog g(2);
        // A marker value, so that cancelling would be caught if it either cleared or refilled
        // rText.
        g.d.rText = {QStringLiteral("kept")};
        g.Key(onButton ? static_cast<QWidget*>(g.d.CMD_dialog[1]) : g.Box(1), Qt::Key_Escape);
        EXPECT_FALSE(g.d.isVisible()) << onButton;
        EXPECT_FALSE(g.d.fOk || g.d.fPgDn || g.d.fPgUp) << onButton;
        EXPECT_EQ(g.d.rText, (std::vector<QString>{QStringLiteral("kept")})) << onButton;
    }
}

TEST_F(frmDialogTest, CaptionsDecideWhatAButtonDoes)
{
    // Captions match without regard to case or surrounding blanks, and OK also counts when spelt
    // in Greek letters. An unknown caption such as "Next" leaves the dialog open with no flag set.
    const struct {
        QString caption;
        bool closes, ok, pgDn, pgUp;
    } cases[] = {
        {QStringLiteral(" ok "), true, true, false, false},
        {QStringLiteral("ΟΚ"), true, true, false, false},
        {QStringLiteral("οκ"), true, true, false, false},
        {QStringLiteral("Esc"), true, false, false, false},
        {QStringLiteral("CANCEL"), true, false, false, false},
        {QStringLiteral("PgDn"), true, false, true, false},
        {QStringLiteral("PGUP"), true, false, false, true},
        {QStringLiteral("Next"), false, false, false, false},
    };
    for (const auto& c : cases) {
        // Each caption gets its own dialog, since flags and visibility would carry over from the
        // previous click.
        Dialog g(1, {c.caption});
        g.d.CMD_dialog[1]->click();
        const std::string what = c.caption.toStdString();
        EXPECT_EQ(!g.d.isVisible(), c.closes) << what;
        EXPECT_EQ(g.d.fOk, c.ok) << what;
        EXPECT_EQ(g.d.fPgDn, c.pgDn) << what;
        EXPECT_EQ(g.d.fPgUp, c.pgUp) << what;
    }
}

TEST_F(frmDialogTest, ArrowsMoveOneControlUnlessAModifierIsHeld)
{
    Dialog g(3);
    g.Key(g.Box(2), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), g.Box(3));
    g.Key(g.Box(2), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), g.Box(1));
    // Key() itself puts the focus on box 2, so finding it there means Shift+Down moved nothing.
    g.Key(g.Box(2), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), g.Box(2));
}

TEST_F(frmDialogTest, TheCloseBoxSetsNothing)
{
    Dialog g(1);
    g.d.close();
    EXPECT_FALSE(g.d.isVisible());
    EXPECT_FALSE(g.d.fOk || g.d.fPgDn || g.d.fPgUp);
    EXPECT_TRUE(g.d.rText.empty());
}

TEST_F(frmDialogTest, OkWithoutBoxesGivesOneEmptyElement)
{
    Dialog g(0);
    g.d.CMD_dialog[1]->click();
    EXPECT_TRUE(g.d.fOk);
    // The unused element 0 is present even when there are no boxes to read.
    EXPECT_EQ(g.d.rText, (std::vector<QString>{QString()}));
}

TEST_F(frmDialogTest, LoadedElementsCopyTheirTemplate)
{
    frmDialog d;
    d.Load_LAB_dialog(1);
    EXPECT_EQ(d.LAB_dialog[1]->font().bold(), true);
    EXPECT_FALSE(d.LAB_dialog[1]->Visible());
    const int before = d.LAB_dialog[1]->width();
    d.LAB_dialog[1]->SetCaption(QStringLiteral("A much longer caption ="));
    EXPECT_GT(d.LAB_dialog[1]->width(), before);   // sizes itself to its caption
    d.Load_TXT_dialog(1);
    EXPECT_EQ(d.TXT_dialog[1]->Text(), QStringLiteral(" "));
    EXPECT_EQ(d.TXT_dialog[1]->Width(), d.TXT_dialog[0]->Width());
    // An index can't be loaded again while it is still loaded; the second call throws instead of
    // replacing the box.
    EXPECT_THROW(d.Load_TXT_dialog(1), rt::Error);
}

} // namespace
