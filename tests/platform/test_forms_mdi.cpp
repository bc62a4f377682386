// The MDI frame with its children's menus, the toolbar, the menus of a
// table (submenus, separators, check marks, hidden menus, pop-ups) and the
// common dialog's flags and print dialog, scripted.
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MdiForm.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/Toolbar.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestApp.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using forms::Kind;

// Tests menus, an MDI frame, a toolbar and the common dialogs without anyone at the screen. The
// fixture opens a scripted session before each test and closes it afterwards. Answers are queued
// with Script::Type and Script::Answer before the call that will ask for them, and each prompt
// leaves a log entry, which Count tallies by kind. The menu and MDI tests share the Child form,
// whose menus come from a control table and which can refuse to unload. The dialog tests check the
// result fields together with the number and opening text of the prompts.
class ScriptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::App();
        forms::Script::Begin();
    }
    void TearDown() override { forms::Script::End(); }
    // Counts over the whole log, so a test with several stages calls ClearLog between them to
    // start again from zero.
    int Count(forms::Prompt::Kind kind) const
    {
        int n = 0;
        for (const forms::Prompt& p : forms::Script::Log()) n += p.kind == kind;
        return n;
    }
};

// --- menus ----------------------------------------------------------------

const forms::ControlDef ChildControls[] = {
    {.kind = Kind::Menu, .name = "mnuEdit", .caption = "&Edit"},
    {.kind = Kind::MenuItem, .name = "mnuUndo", .container = "mnuEdit", .caption = "&Undo"},
    {.kind = Kind::MenuItem, .name = "mnuSep", .container = "mnuEdit", .caption = "-"},
    {.kind = Kind::Menu, .name = "mnuZoom", .container = "mnuEdit", .caption = "&Zoom"},
    {.kind = Kind::MenuItem, .name = "mnuZoom100", .container = "mnuZoom", .caption = "100%", .checked = true},
    {.kind = Kind::MenuItem, .name = "mnuAll", .container = "mnuEdit", .caption = "&All"},
    {.kind = Kind::Menu, .name = "mnuHelp", .caption = "&Help", .visible = false},
    {.kind = Kind::MenuItem, .name = "mnuAbout", .container = "mnuHelp", .caption = "&About"},
};

class Child : public forms::Form {
public:
    Child()
    {
        Build({.caption = "Child"}, ChildControls);
        Bind(mnuEdit, "mnuEdit");
        Bind(mnuZoom100, "mnuZoom100");
        // The child is loaded by its own constructor, before any frame takes it in, so its menus
        // can also be tested without a frame.
        Load();
    }
    int activated = 0;
    bool refuse = false;
    forms::Menu* mnuEdit = nullptr;
    forms::MenuItem* mnuZoom100 = nullptr;
protected:
    void Form_Activate() override { ++activated; }
    // Any child can be made to refuse: with refuse set, Cancel becomes 1 and the form stays
    // loaded.
    void Form_Unload(int& Cancel) override { Cancel = refuse; }
};

// Lists hidden actions too, so a menu that the user cannot see still appears in the result.
// Separators are written as "-", whatever text they carry.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(ScriptedTest, MenusOfATableHoldSubmenusSeparatorsAndMarks)
{
    Child c;
    // Only the direct entries are listed: the submenu appears as "&Zoom", and its "100%" item is
    // not among them.
    EXPECT_EQ(Texts(c.mnuEdit->actions()), (QStringList{"&Undo", "-", "&Zoom", "&All"}));
    // Entry 1 of the bar is Help, which the table makes with visible set to false: it exists but
    // is not shown.
    EXPECT_FALSE(c.MenuBar()->actions()[1]->isVisible());
    ASSERT_TRUE(c.mnuZoom100->Checked());
    // The mark stays until the handler turns it over.
    int clicks = 0;
    // A plain checkable QAction would flip its mark when triggered. Here trigger only raises
    // Click, so the mark must survive a handler that leaves it alone.
    c.mnuZoom100->Click = [&] { ++clicks; };
    c.mnuZoom100->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(c.mnuZoom100->Checked());
    c.mnuZoom100->Click = [&] { c.mnuZoom100->SetChecked(false); };
    c.mnuZoom100->trigger();
    EXPECT_FALSE(c.mnuZoom100->Checked());
    // A pop-up raises the menu's Click and is logged, not shown.
    int opened = 0;
    c.mnuEdit->Click = [&] { ++opened; };
    forms::PopupMenu(c.mnuEdit);
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(Count(forms::Prompt::Popup), 1);
    EXPECT_EQ(forms::Script::Log().back().text, "&Edit");
}

// --- MDI ------------------------------------------------------------------

const forms::ControlDef FrameControls[] = {
    {.kind = Kind::Menu, .name = "mnuFile", .caption = "&File"},
    {.kind = Kind::MenuItem, .name = "mnuNew", .container = "mnuFile", .caption = "&New"},
};

class Frame : public forms::MdiForm {
public:
    Frame() { Build({.caption = "Frame", .width = 9000, .height = 6000}, FrameControls); }
};

QStringList BarTitles(const Frame& f) { return Texts(f.MenuBar()->actions()); }

TEST_F(ScriptedTest, TheFrameShowsTheActiveChildsMenus)
{
    Frame frame;
    frame.show();
    // With no child active the bar shows the frame's own menus; they are expected back once the
    // last child has gone.
    EXPECT_EQ(BarTitles(frame), QStringList{"&File"});
    auto* a = new Child;
    auto* b = new Child;
    frame.AddChild(a);
    frame.AddChild(b);
    EXPECT_EQ(frame.ActiveForm(), nullptr);             // hidden children are not active
    frame.ShowChild(a);
    EXPECT_EQ(frame.ActiveForm(), a);
    EXPECT_EQ(a->activated, 1);
    // The child's menus replace those of the frame instead of joining them. Help is hidden but
    // still listed by Texts.
    EXPECT_EQ(BarTitles(frame), (QStringList{"&Edit", "&Help"}));
    // The parent of a child form is its MDI subwindow, which is the widget that carries the
    // position and the maximized state.
    EXPECT_TRUE(a->parentWidget()->isMaximized());
    frame.ShowChild(b);
    EXPECT_EQ(frame.ActiveForm(), b);
    EXPECT_EQ(b->activated, 1);

    // Tiled one above the other, then side by side.
    frame.Arrange(1);
    // QRect::bottom() is the last row inside, so windows that just touch give top - 1. The + 2
    // allows an overlap of up to two pixels; the same holds for right and left below.
    EXPECT_LT(a->parentWidget()->geometry().bottom(), b->parentWidget()->geometry().top() + 2);
    frame.Arrange(2);
    EXPECT_LT(a->parentWidget()->geometry().right(), b->parentWidget()->geometry().left() + 2);

    // A child that refuses stays; the others go, the last active taking over.
    b->refuse = true;
    // One refusal makes the result false but does not stop the rest: child a is unloaded and only
    // b remains.
    EXPECT_FALSE(frame.UnloadChildren());
    b->refuse = false;
    EXPECT_EQ(frame.Children().size(), 1u);
    EXPECT_EQ(frame.ActiveForm(), b);
    EXPECT_TRUE(frame.UnloadChild(b));
    EXPECT_EQ(frame.ActiveForm(), nullptr);
    EXPECT_EQ(BarTitles(frame), QStringList{"&File"});
}

TEST_F(ScriptedTest, DroppedFilesArriveAsOneList)
{
    Frame frame;
    QStringList got;
    frame.OLEDragDrop = [&](const QStringList& files) { got = files; };
    frame.DropFiles({"/a", "/b"});
    EXPECT_EQ(got, (QStringList{"/a", "/b"}));
}

// --- toolbar --------------------------------------------------------------

TEST_F(ScriptedTest, ToolbarButtonsAreFoundByKeyAndRaiseButtonClick)
{
    // Declared before the toolbar, which is given its address, so that it is destroyed after the
    // toolbar.
    forms::ImageList images;
    images.Add(QPixmap(16, 16));
    forms::Toolbar bar;
    bar.SetImageList(&images);
    bar.AddButton("New", "Νέο", 1);
    bar.AddSeparator();
    bar.AddButton("Open", "Ανοιγμα", 0);
    bar.show();
    // The separator is not counted as a button.
    EXPECT_EQ(bar.Count(), 2);
    EXPECT_EQ(bar.Buttons("Open")->ToolTipText(), "Ανοιγμα");
    // An unknown key raises 35601, and a key already in use raises 35602 in the next check.
    EXPECT_EQ(testsupport::ErrorOf([&] { bar.Buttons("Save"); }), 35601);
    EXPECT_EQ(testsupport::ErrorOf([&] { bar.AddButton("New", "", 0); }), 35602);
    QStringList pressed;
    bar.ButtonClick = [&](forms::ToolButton& b) { pressed << b.Key(); };
    QTest::mouseClick(bar.ButtonWidget("New"), Qt::LeftButton);
    // A disabled button must swallow the click, so only "New" ends up in pressed.
    bar.Buttons("Open")->SetEnabled(false);
    QTest::mouseClick(bar.ButtonWidget("Open"), Qt::LeftButton);
    EXPECT_EQ(pressed, QStringList{"New"});
}

// --- common dialog ----------------------------------------------------------

TEST_F(ScriptedTest, TheFileFlagsAskAgainOrConfirm)
{
    QTemporaryDir dir;
    const QString there = dir.filePath("there.txt");
    QFile f(there);
    // Opening for writing creates the file on disk, which is all the tests of existence need; it
    // stays empty.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    forms::CommonDialog d;

    // 4096: a missing file is refused and the dialog asks again.
    d.Flags = forms::CommonDialog::cdlOFNFileMustExist;
    // Both answers serve one ShowOpen: the missing name is refused with a message, then the second
    // dialog takes the existing file. That makes two OpenFile prompts and one message.
    forms::Script::Type(dir.filePath("missing.txt"));
    forms::Script::Type(there);
    ASSERT_TRUE(d.ShowOpen());
    EXPECT_EQ(d.FileName, there);
    EXPECT_EQ(d.FileTitle, "there.txt");
    EXPECT_EQ(Count(forms::Prompt::OpenFile), 2);
    EXPECT_EQ(Count(forms::Prompt::Message), 1);

    // 2: an existing file is confirmed; No asks again, a cancel raises with CancelError.
    forms::Script::ClearLog();
    d.Flags = forms::CommonDialog::cdlOFNOverwritePrompt | forms::CommonDialog::cdlOFNPathMustExist;
    d.CancelError = true;
    // Three answers for one ShowSave: the existing file, No to the question about overwriting,
    // then a cancel of the dialog that opens again. With CancelError set, the cancel arrives as
    // error 32755 instead of a false result.
    forms::Script::Type(there);
    forms::Script::Answer(forms::vbNo);
    forms::Script::Type(QString());
    EXPECT_EQ(testsupport::ErrorOf([&] { d.ShowSave(); }), 32755);
    EXPECT_EQ(Count(forms::Prompt::Message), 1);
    EXPECT_EQ(d.FileName, there);
    // 2048: a missing folder is refused.
    forms::Script::ClearLog();
    // The flags from the stage before still apply. The folder "no" was never created, so this name
    // is refused; "new.txt" lies in an existing folder and is itself new, so it passes without a
    // question. Hence one message in all.
    forms::Script::Type(dir.filePath("no/such.txt"));
    forms::Script::Type(dir.filePath("new.txt"));
    ASSERT_TRUE(d.ShowSave());
    EXPECT_EQ(d.FileName, dir.filePath("new.txt"));
    EXPECT_EQ(Count(forms::Prompt::Message), 1);
    d.CancelError = false;
    forms::Script::Type(QString());
    EXPECT_FALSE(d.ShowSave());
}

TEST_F(ScriptedTest, TheColourDialogStartsAtColorOnlyWithFlag1)
{
    forms::CommonDialog d;
    d.Color = 255;
    forms::Script::Type(QString());
    // Without the flag the dialog opens on 0 although Color is 255. The cancel leaves Color
    // untouched, which is why the second dialog, with the flag, opens on 255.
    EXPECT_FALSE(d.ShowColor());
    d.Flags = forms::CommonDialog::cdlCCRGBInit | forms::CommonDialog::cdlCCPreventFullOpen;
    forms::Script::Type("65280");
    ASSERT_TRUE(d.ShowColor());
    EXPECT_EQ(d.Color, 65280);
    ASSERT_EQ(forms::Script::Log().size(), 2u);
    EXPECT_EQ(forms::Script::Log()[0].text, "0");
    EXPECT_EQ(forms::Script::Log()[1].text, "255");
}

QStringList TwoPrinters() { return {"First", "Second"}; }

TEST_F(ScriptedTest, ThePrintDialogGivesPagesCopiesAndPrinter)
{
    // The source is set on the class, not on one dialog, so the test puts it back to null at the
    // end.
    forms::CommonDialog::SetPrinterSource(TwoPrinters);
    forms::CommonDialog d;
    d.Min = 1;
    d.Max = 5;
    d.FromPage = 1;
    d.ToPage = 5;
    d.Flags = forms::CommonDialog::cdlPDNoSelection | forms::CommonDialog::cdlPDHidePrintToFile;
    // The answer reads printer;pages;copies. The log uses the same form for the opening state, so
    // "First;1-5;1" means the first printer of the source, pages 1 to 5 and one copy.
    forms::Script::Type("Second;2-3;2");
    ASSERT_TRUE(d.ShowPrinter());
    EXPECT_EQ(forms::Script::Log()[0].text, "First;1-5;1");
    EXPECT_EQ(d.PrinterName, "Second");
    EXPECT_EQ(d.FromPage, 2);
    EXPECT_EQ(d.ToPage, 3);
    EXPECT_EQ(d.Copies, 2);
    // Giving a range sets the page-number flag; choosing "all" below clears it and returns the
    // range to 1 to 5.
    EXPECT_EQ(d.Flags & forms::CommonDialog::cdlPDPageNums, forms::CommonDialog::cdlPDPageNums);
    // The parts for printer and copies are left empty, and the number of copies stays at 2, as the
    // last check confirms after the cancel too.
    forms::Script::Type(";all;");
    ASSERT_TRUE(d.ShowPrinter());
    EXPECT_EQ(d.FromPage, 1);
    EXPECT_EQ(d.ToPage, 5);
    EXPECT_EQ(d.Flags & forms::CommonDialog::cdlPDPageNums, 0);
    d.CancelError = true;
    forms::Script::Type(QString());
    EXPECT_EQ(testsupport::ErrorOf([&] { d.ShowPrinter(); }), 32755);
    EXPECT_EQ(d.Copies, 2);
    forms::CommonDialog::SetPrinterSource(nullptr);
}

} // namespace
