// lexor's commands and state: the Edit and View menus, the header and
// footer item, keys, list levels, dialog lengths and text colours.
#include "LexorFixture.h"
#include "docedit/TX.h"
#include "docedit/frmImageDlg.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/ErrorOf.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QContextMenuEvent>

namespace {

TEST_F(LexorTest, TheEditMenuNamesTheNextUndoAndRedo)
{
    Start();
    frmMDIChild& w = *Active();
    emit w.mnuEdit->aboutToShow();
    EXPECT_EQ(w.Item("mnuEditUndo")->Caption(), "Nothing to undo");
    EXPECT_EQ(w.Item("mnuEditRedo")->Caption(), "Nothing to redo");
    EXPECT_FALSE(w.Item("mnuEditUndo")->Enabled());
    EXPECT_FALSE(w.Item("mnuEditRedo")->Enabled());
    QTest::keyClicks(&Text(), "abc");
    emit w.mnuEdit->aboutToShow();
    EXPECT_EQ(w.Item("mnuEditUndo")->Caption(), "Undo insert text");
    EXPECT_TRUE(w.Item("mnuEditUndo")->Enabled());
    EXPECT_TRUE(Button("Undo").Enabled());
}

// The replace question's Cancel gives no replacement text: it replaces
// nothing, so the occurrences are not deleted.
TEST_F(LexorTest, ACancelledReplacementLeavesTheText)
{
    Start();
    Text().SetSelText(QStringLiteral("Πίνακας Α, πίνακας Β"));
    const struct {
        const char* answer;
        const char* left;
        int undo;
    } cases[] = {
        {"", "Πίνακας Α, πίνακας Β", 1},
        {"Ηλεκτρικός πίνακας", "Ηλεκτρικός πίνακας Α, Ηλεκτρικός πίνακας Β", 34},
    };
    for (const auto& c : cases) {
        forms::Script::Type(QStringLiteral("πίνακας"));
        forms::Script::Type(QString::fromUtf8(c.answer));
        Choose("mnuEditReplace");
        EXPECT_EQ(Text().Text(), QString::fromUtf8(c.left)) << c.answer;
        EXPECT_EQ(Text().UndoActionNumber(), c.undo) << c.answer;
    }
}

// A cut is named as the deletion it is, from the menu or the keyboard.
TEST_F(LexorTest, ACutIsUndoneAsDeletedText)
{
    Start();
    for (const char* way : {"menu", "Ctrl+X", "Shift+Del"}) {
        Text().SetSelText(QStringLiteral("Καλώδιο"));
        Text().SetSelStart(0);
        Text().SetSelLength(3);
        if (way == std::string("menu")) Choose("mnuEditCut");
        else if (way == std::string("Ctrl+X")) QTest::keyClick(&Text(), Qt::Key_X, Qt::ControlModifier);
        else QTest::keyClick(&Text(), Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(Text().Text(), QStringLiteral("ώδιο")) << way;
        emit Active()->mnuEdit->aboutToShow();
        EXPECT_EQ(Active()->Item("mnuEditUndo")->Caption(), "Undo delete text") << way;
        Choose("mnuEditSelectAll");
        Choose("mnuEditDelete");
    }
}

TEST_F(LexorTest, TheViewMenuMarksZoomAndViewMode)
{
    Start();
    frmMDIChild& w = *Active();
    Choose("mnuZoom150");
    EXPECT_EQ(Text().ZoomFactor(), 150);
    emit w.mnuView->aboutToShow();
    for (const char* name : {"mnuZoom10", "mnuZoom20", "mnuZoom25", "mnuZoom50", "mnuZoom75", "mnuZoom100",
                             "mnuZoom150", "mnuZoom200", "mnuZoom250", "mnuZoom300", "mnuZoom400"})
        EXPECT_EQ(w.Item(name)->Checked(), std::string(name) == "mnuZoom150") << name;

    Choose("mnuViewPage");
    EXPECT_EQ(Text().ViewMode(), 1);
    EXPECT_TRUE(w.Item("mnuViewPage")->Checked());
    EXPECT_FALSE(w.Item("mnuViewCentred")->Checked());
    emit w.mnuView->aboutToShow();
    EXPECT_TRUE(w.Item("mnuViewHeaderFooter")->Enabled());
    Choose("mnuViewNormal");
    EXPECT_EQ(Text().ViewMode(), 0);
    emit w.mnuView->aboutToShow();
    EXPECT_FALSE(w.Item("mnuViewHeaderFooter")->Enabled());

    // The bar switches turn their mark over with the bar.
    Choose("mnuViewToolbar");
    EXPECT_FALSE(frame->Toolbar1->Visible());
    EXPECT_FALSE(w.Item("mnuViewToolbar")->Checked());
    Choose("mnuViewToolbar");
    EXPECT_TRUE(frame->Toolbar1->Visible());
    EXPECT_TRUE(w.Item("mnuViewToolbar")->Checked());
}

// A document opens in the view it was saved in; one that says nothing of
// its view opens in the centred page view.
TEST_F(LexorTest, ADocumentOpensInTheViewItWasSavedIn)
{
    WriteFile("plain.rtf", "{\\rtf1\\ansi\\viewkind4\\uc1 \\pard Letter\\par}");
    WriteFile("page.rtf", "{\\rtf1\\ansi\\viewkind1\\lxviewmode1\\uc1 \\pard Letter\\par}");
    Start(Path("plain.rtf"));
    EXPECT_EQ(Text().ViewMode(), 2);
    EXPECT_EQ(Text().ViewPages(), 1);
    frame.reset();
    lexor::State().Reset();
    Start(Path("page.rtf"));
    frmMDIChild& w = *Active();
    EXPECT_EQ(Text().ViewMode(), 1);
    emit w.mnuView->aboutToShow();
    EXPECT_TRUE(w.Item("mnuViewPage")->Checked());
    EXPECT_FALSE(w.Item("mnuViewCentred")->Checked());
    EXPECT_TRUE(w.Item("mnuViewHeaderFooter")->Enabled());
}

TEST_F(LexorTest, TheHeaderAndFooterItemSwitchesEditingOnAndOff)
{
    Start();
    frmMDIChild& w = *Active();
    ASSERT_EQ(Text().HeaderFooter(), 0);
    Choose("mnuViewHeaderFooter");
    EXPECT_EQ(Text().HeaderFooter(), 5);
    EXPECT_EQ(Text().HeaderFooterActive(), 1);
    EXPECT_EQ(w.HeaderFooterActive, 1);
    EXPECT_TRUE(w.Item("mnuViewHeaderFooter")->Checked());
    Choose("mnuViewHeaderFooter");
    EXPECT_EQ(Text().HeaderFooterActive(), 16);
    EXPECT_EQ(w.HeaderFooterActive, 0);
    EXPECT_FALSE(w.Item("mnuViewHeaderFooter")->Checked());
    EXPECT_FALSE(Button("SwitchBetweenHeaderAndFooter").Enabled());
}

TEST_F(LexorTest, InsertTogglesTheInsertionModeShiftInsertDoesNot)
{
    Start();
    ASSERT_TRUE(Text().InsertionMode());
    QTest::keyClick(&Text(), Qt::Key_Insert);
    EXPECT_FALSE(Text().InsertionMode());
    QTest::keyClick(&Text(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_FALSE(Text().InsertionMode());
    QTest::keyClick(&Text(), Qt::Key_Insert);
    EXPECT_TRUE(Text().InsertionMode());
}

// A paragraph moved from one kind of list to another stays where it was on
// the screen, as it is saved and printed.
TEST_F(LexorTest, AnotherListKindKeepsTheParagraphInPlace)
{
    Start();
    Text().SetSelText(QStringLiteral("Γραμμή τροφοδοσίας"));
    Choose("mnuNumbers3");
    Text().SetSelStart(0);
    const int left = Text().cursorRect().left();
    for (const char* item : {"mnuNumbers4", "mnuNumbers6", "mnuBulletsBullets", "mnuNumbers3"}) {
        Choose(item);
        Text().SetSelStart(0);
        EXPECT_EQ(Text().cursorRect().left(), left) << item;
    }
}

TEST_F(LexorTest, TheListLevelMovesBulletsOnly)
{
    Start();
    QTest::keyClicks(&Text(), "item");
    Choose("mnuBulletsBullets");
    ASSERT_EQ(Text().ListType(), 2);
    Text().SetBulletAttribute(2, 1);
    Text().SetBulletAttribute(3, 0);
    Text().SetBulletAttribute(5, 360);
    Text().SetListType(2);
    Choose("mnuBulletsLevelUp");
    EXPECT_EQ(Text().BulletAttribute(2), 2);
    EXPECT_EQ(Text().BulletAttribute(3), 360);
    EXPECT_EQ(Text().BulletAttribute(5), 720);

    // On plain text nothing changes.
    lexor::GLOBAL::NewDocument();
    QTest::keyClicks(&Text(), "plain");
    const int before[] = {Text().BulletAttribute(2), Text().BulletAttribute(3), Text().BulletAttribute(5),
                          Text().NumberAttribute(3), Text().NumberAttribute(4), Text().NumberAttribute(9)};
    Choose("mnuBulletsLevelUp");
    const int after[] = {Text().BulletAttribute(2), Text().BulletAttribute(3), Text().BulletAttribute(5),
                         Text().NumberAttribute(3), Text().NumberAttribute(4), Text().NumberAttribute(9)};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    EXPECT_EQ(Text().ListType(), 0);
}

// The ruler switched off on a minimized window leaves the text where it
// was; when the window comes back the text fills the window again, with no
// empty strip above it and no part below the window's edge.
TEST_F(LexorTest, TheTextFillsTheWindowWhenItComesBackFromAnIcon)
{
    Start();
    frame->resize(900, 600);
    QApplication::processEvents();
    frmMDIChild& w = *Active();
    const QRect before = Text().geometry();
    ASSERT_GT(before.top(), 0);
    w.parentWidget()->showMinimized();
    QApplication::processEvents();
    Choose("mnuViewRuler");
    EXPECT_TRUE(w.TXRuler1->isHidden());
    EXPECT_EQ(Text().geometry(), before);
    w.parentWidget()->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(Text().geometry(), QRect(0, 0, w.width(), w.height()));
}

TEST_F(LexorTest, DialogLengthsAreCentimetres)
{
    Start();
    ASSERT_EQ(lexor::State().MeasurementUnit, 2);
    EXPECT_EQ(lexor::TX::Twips2DlgString(567), "1,00");
    EXPECT_EQ(lexor::TX::Twips2DlgString(11906), "21,00");
    const std::pair<const char*, int> cases[] = {{"", 0}, {"1", 567}, {"2,5", 1418}, {"2.5", 1418}};
    for (auto [text, twips] : cases) EXPECT_EQ(lexor::TX::DlgString2Twips(text), twips) << text;
    EXPECT_EQ(testsupport::ErrorOf([] { lexor::TX::DlgString2Twips("abc"); }), 13);
    EXPECT_EQ(lexor::TX::UndoActionName(3), "Undo format text");
    EXPECT_EQ(lexor::TX::UndoActionName(10), "");
    EXPECT_EQ(lexor::TX::RedoActionName(10), "Redo insert text");
    EXPECT_EQ(lexor::TX::RedoActionName(1), "");
}

TEST_F(LexorTest, TheTextColourDialogStartsAtTheSelectionsColour)
{
    Start();
    QTest::keyClicks(&Text(), "red blue");
    Text().SetSelStart(0);
    Text().SetSelLength(3);
    Text().SetForeColor(255);
    const int undo = Text().UndoActionNumber();
    const QString rtfBefore = QString::fromLatin1(Text().document()->toHtml().toUtf8());
    // One colour, the dialog closed unchanged: nothing happens.
    forms::Script::Type("255");
    Choose("mnuFormatTextColor");
    auto asked = Prompts(forms::Prompt::Colour);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "255");
    EXPECT_EQ(Text().UndoActionNumber(), undo);
    EXPECT_EQ(QString::fromLatin1(Text().document()->toHtml().toUtf8()), rtfBefore);

    // Mixed colours: the dialog starts at black and its colour is taken.
    forms::Script::ClearLog();
    Text().SetSelStart(0);
    Text().SetSelLength(-1);
    ASSERT_EQ(Text().ForeColor(), -1);
    forms::Script::Type("65280");
    Choose("mnuFormatTextColor");
    asked = Prompts(forms::Prompt::Colour);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "0");
    EXPECT_EQ(Text().ForeColor(), 65280);
}

TEST_F(LexorTest, ARightClickOutsideAPicturePopsTheEditMenuUp)
{
    Start();
    QTest::mouseClick(Text().viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    const auto popups = Prompts(forms::Prompt::Popup);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "&Επεξεργασία");
    // Its refresh ran.
    EXPECT_EQ(Active()->Item("mnuEditUndo")->Caption(), "Nothing to undo");
}

// The platform follows a right press with a context-menu event; the text
// control opens no menu of its own after the window's.
TEST_F(LexorTest, ARightClickOpensOnlyTheWindowsMenu)
{
    Start();
    QTest::mouseClick(Text().viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(Prompts(forms::Prompt::Popup).size(), 1u);
    QString second;
    QTimer::singleShot(0, &Text(), [&second] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            second = popup->metaObject()->className();
            popup->close();
        }
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), Text().viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Text().viewport(), &menu);
    QApplication::processEvents();
    EXPECT_EQ(second, QString());
    EXPECT_EQ(Prompts(forms::Prompt::Popup).size(), 1u);
}

// A click on a picture selects it: a right click opens the picture's
// dialog, a left one lets the Format menu offer "Εικόνες".
TEST_F(LexorTest, AClickOnAPictureSelectsIt)
{
    Start();
    Active()->resize(800, 600);
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(Path("b.png")));
    Text().SetSelText(QStringLiteral("Κείμενο"));
    Text().SetSelStart(0);
    Text().ObjectInsertAsChar(0, rt::Variant(Path("b.png")), -1, 100, 100, 0, 0);
    Text().SetSelStart(3);
    QTextCursor before(Text().document());
    before.setPosition(0);
    const QRect caret = Text().cursorRect(before);
    // A quarter and three quarters into the picture, halfway down.
    for (const int x : {caret.left() + 30, caret.left() + 90}) {
        SCOPED_TRACE(x);
        const QPoint at(x, caret.top() + caret.height() / 2);
        Text().SetSelStart(3);
        QTest::mouseClick(Text().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(Text().SelStart(), 0);
        EXPECT_EQ(Text().SelLength(), 1);
        EXPECT_EQ(Text().ImageSelected(), 1);
        Active()->mnuFormat->Click();
        EXPECT_TRUE(Active()->Item("mnuFormatImages")->Enabled());

        Text().SetSelStart(3);
        bool shown = false;
        forms::Script::OnModal([&](QWidget* w) {
            shown = dynamic_cast<frmImageDlg*>(w) != nullptr;
            w->hide();
        });
        QTest::mouseClick(Text().viewport(), Qt::RightButton, Qt::NoModifier, at);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Prompts(forms::Prompt::Popup).empty());
    }
    // Beside the picture the click places the caret.
    QTest::mouseClick(Text().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(caret.left() + 200, caret.top() + caret.height() - 5));
    EXPECT_EQ(Text().SelLength(), 0);
    EXPECT_EQ(Text().ImageSelected(), 0);
}

} // namespace
