// lexor's frame: start-up by the command line, the document windows, the
// frame's own menu, dropped files, the header and footer buttons, and the
// exchange file written back by the start-up window.
#include "LexorFixture.h"
#include "docedit/FILE.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/RichTextBox.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

const char* const DocumentButtons[] = {"Save", "Print", "PrintPreview", "Cut", "Copy", "Paste", "Undo", "Redo", "Find"};

TEST_F(LexorTest, AnEmptyCommandLineOpensOneUntitledWindow)
{
    Start();
    ASSERT_EQ(frame->Children().size(), 1u);
    EXPECT_EQ(Active()->Caption(), "Untitled");
    EXPECT_EQ(lexor::State().MeasurementUnit, 2);
    EXPECT_EQ(Text().PageWidth(), 11906);
    EXPECT_EQ(Text().PageHeight(), 16837);
    EXPECT_EQ(Text().ViewMode(), 2);
    // The window's menus stand in the frame's bar; three are hidden.
    EXPECT_EQ(MenuTitles(), (QStringList{"&Αρχείο", "&Επεξεργασία", "&Προβολή", "&Εισαγωγή", "Μορφή", "Πίνακες"}));
    EXPECT_TRUE(Button("Save").Enabled());
    EXPECT_TRUE(Button("Find").Enabled());
    EXPECT_FALSE(Button("Undo").Enabled());
}

TEST_F(LexorTest, AQuotedPathOpensAndSaveWritesTheRealPath)
{
    WriteFile("Memo b.rtf", "{\\rtf1\\ansi\\ansicpg1253 First\\par}");
    Start("\"" + Path("Memo b.rtf") + "\"");
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Caption(), Path("Memo b.rtf").toUpper());
    EXPECT_EQ(Text().Text(), "First");
    EXPECT_EQ(Text().SelStart(), 5);                  // the caret at the end
    QTest::keyClicks(&Text(), " more");
    QTest::mouseClick(frame->Toolbar1->ButtonWidget("Save"), Qt::LeftButton);
    EXPECT_TRUE(Prompts(forms::Prompt::SaveFile).empty());   // a loaded document is not asked for
    EXPECT_TRUE(ReadFile("Memo b.rtf").contains("First more"));
    EXPECT_FALSE(QFileInfo::exists(Path("MEMO B.RTF")));
    EXPECT_EQ(Active()->Caption(), Path("Memo b.rtf").toUpper());
}

TEST_F(LexorTest, AStartThatOpensNothingLeavesTheFrameWithItsOwnMenu)
{
    const struct {
        QString commandLine;
        QString message;
    } cases[] = {
        {"\"", "Μη έγκυρη κλήση διαδικασίας ή όρισμα"},     // the runtime's error 5, in Greek
        {Path("missing.rtf"), "Το αρχείο \"" + Path("missing.rtf") + "\" δεν βρέθηκε."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        forms::Script::ClearLog();
        Start(c.commandLine);
        const auto messages = Prompts(forms::Prompt::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].title, "Κειμενογράφος");
        EXPECT_EQ(Active(), nullptr);
        for (const char* key : DocumentButtons) EXPECT_FALSE(Button(key).Enabled()) << key;
        EXPECT_TRUE(Button("New").Enabled());
        EXPECT_TRUE(Button("Open").Enabled());
        // With no window the frame shows its own menu.
        EXPECT_EQ(MenuTitles(), QStringList{"&Αρχείο"});
        const QList<QAction*> items = frame->mnuFile->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), "&Νεο");
        EXPECT_EQ(items[1]->text(), "&Ανοιγμα...");
        // Closing writes nothing back: no window held a document.
        EXPECT_TRUE(frame->close());
        EXPECT_FALSE(QFileInfo::exists(lexor::ExchangeFile()));
        frame.reset();
    }
}

// A document that fails to open leaves no window behind, and the window the
// user was writing in keeps the frame's bars and hands its text back.
TEST_F(LexorTest, AFailedOpenLeavesTheBarsToTheWindowInUse)
{
    WriteFile("empty.rtf", "");
    Start();
    frmMDIChild* start = Active();
    QTest::keyClicks(&Text(), "memo");
    EXPECT_EQ(lexor::FILE::OpenDocument(Path("empty.rtf")), nullptr);
    EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Active(), start);
    QTest::keyClicks(&Text(), " text");
    Text().SetSelStart(0);
    Text().SetSelLength(-1);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&Text(), &in);
    frame->TXButtonBar1->Press("bold");
    EXPECT_TRUE(std::get<rtf::Paragraph>(Text().Document().blocks.at(0)).runs.at(0).format.bold);
    EXPECT_EQ(frame->TXStatusBar1->Text(), "Γραμμή 1  Στήλη 10");
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(ReadFile("lexor.rtf").contains("memo text"));
}

TEST_F(LexorTest, OfTwoDroppedFilesTheFirstOpens)
{
    WriteFile("a.txt", "alpha");
    WriteFile("b.txt", "beta");
    Start();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("a.txt")), QUrl::fromLocalFile(Path("b.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &drop);
    ASSERT_EQ(frame->Children().size(), 2u);
    EXPECT_EQ(Active()->Caption(), Path("a.txt").toUpper());
    EXPECT_EQ(Text().Text(), "alpha");
}

// The document window covers the frame: files dropped on its text are the
// frame's to open, as a file manager offers them (with or without their
// names as text); their names are not typed into the document.
TEST_F(LexorTest, FilesDroppedOnTheTextOpenAndLeaveItAsItWas)
{
    WriteFile("a.txt", "alpha");
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText);
        Start();
        frmMDIChild* first = Active();
        Text().SetSelText(QStringLiteral("σημείωμα"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Path("a.txt"))});
        if (asText) data.setText(QUrl::fromLocalFile(Path("a.txt")).toString());
        QWidget* onText = Text().viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onText, &enter);
        QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onText, &move);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onText, &drop);
        EXPECT_EQ(first->TXTextControl1->Text(), "σημείωμα");
        ASSERT_EQ(frame->Children().size(), 2u);
        EXPECT_EQ(Active()->Caption(), Path("a.txt").toUpper());
        EXPECT_EQ(Text().Text(), "alpha");
        frame.reset();
    }
}

TEST_F(LexorTest, TheHeaderAndFooterButtonsMoveBetweenTheAreas)
{
    Start();
    frmMDIChild& w = *Active();
    for (const char* key : {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"})
        EXPECT_FALSE(Button(key).Enabled()) << key;
    Choose("mnuViewHeaderFooter");
    ASSERT_EQ(w.HeaderFooterActive, 1);
    EXPECT_TRUE(Button("SwitchBetweenHeaderAndFooter").Enabled());
    std::vector<int> areas;
    for (int i = 0; i < 4; ++i) {
        Press("SwitchBetweenHeaderAndFooter");
        areas.push_back(w.HeaderFooterActive);
        EXPECT_EQ(w.TXTextControl1->HeaderFooterActive(), w.HeaderFooterActive);
    }
    EXPECT_EQ(areas, (std::vector<int>{4, 1, 4, 1}));

    // Event 65 with the footer: the first-page button by the areas the document has.
    w.TXTextControl1->SetHeaderFooter(5);
    w.TXTextControl1->HeaderFooterActivated(4);
    EXPECT_FALSE(Button("GoToFirstPage").Enabled());
    w.TXTextControl1->SetHeaderFooter(7);
    w.TXTextControl1->HeaderFooterActivated(4);
    EXPECT_TRUE(Button("GoToFirstPage").Enabled());
    EXPECT_FALSE(Button("GoToDefault").Enabled());

    // In the first-page header, GoToFirstPage does nothing.
    w.TXTextControl1->HeaderFooterActivate(2);
    ASSERT_EQ(w.HeaderFooterActive, 2);
    EXPECT_TRUE(Button("GoToDefault").Enabled());
    frame->Toolbar1->Buttons("GoToFirstPage")->SetEnabled(true);
    Press("GoToFirstPage");
    EXPECT_EQ(w.HeaderFooterActive, 2);
    EXPECT_EQ(w.TXTextControl1->HeaderFooterActive(), 2);
    Press("GoToDefault");
    EXPECT_EQ(w.HeaderFooterActive, 1);
}

TEST_F(LexorTest, TheStartUpWindowHandsItsDocumentBackWhole)
{
    // The exchange file as the quotation program writes it: Greek and a table.
    const QByteArray memo = "{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0 Arial;}}\\f0 "
                            + rt::ToAnsi(QStringLiteral("Παρατήρηση"), 1253)
                            + "\\par\\trowd\\cellx2000\\cellx4000\\intbl A\\cell\\intbl B\\cell\\row}\r\n";
    WriteFile("lexor.rtf", memo);
    Start(lexor::ExchangeFile());
    ASSERT_NE(Active(), nullptr);
    QFile::remove(lexor::ExchangeFile());
    // A second document, closed last, leaves the start-up window's file.
    frmMDIChild* start = Active();
    lexor::GLOBAL::NewDocument();
    QTest::keyClicks(&Text(), "other");
    EXPECT_TRUE(frame->UnloadChild(start));
    const QByteArray written = ReadFile("lexor.rtf");
    ASSERT_FALSE(written.isEmpty());
    Choose("mnuFileExit");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(ReadFile("lexor.rtf"), written);
    // The memo form takes the file back whole, as RTF in code page 1253.
    forms::RichTextBox box;
    box.SetTextRTF(rt::FromAnsi(written, 1253));
    EXPECT_TRUE(box.Text().startsWith("Παρατήρηση")) << box.Text().toStdString();
    ASSERT_EQ(box.Document().blocks.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<rtf::Table>(box.Document().blocks[1]));
}

// Ctrl+E from the text ends the program, whatever the platform's key scheme
// makes of it in a text field.
TEST_F(LexorTest, CtrlEInTheTextEndsTheProgram)
{
    Start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClicks(&Text(), "memo");
    QKeyEvent overrideE(QEvent::ShortcutOverride, Qt::Key_E, Qt::ControlModifier, QStringLiteral("\x05"));
    overrideE.setAccepted(false);
    QApplication::sendEvent(&Text(), &overrideE);
    EXPECT_FALSE(overrideE.isAccepted());
    QTest::keyClick(&Text(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(ReadFile("lexor.rtf").contains("memo"));
}

TEST_F(LexorTest, AnExchangeFileThatCannotBeWrittenIsAskedAbout)
{
    Start();
    ASSERT_TRUE(QDir(dir.path()).mkdir("lexor.rtf"));   // no file can take its place
    forms::Script::Answer(forms::vbNo);
    EXPECT_FALSE(frame->close());
    const auto messages = Prompts(forms::Prompt::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Το αρχείο lexor.rtf δεν γράφτηκε: "));
    EXPECT_TRUE(messages[0].text.endsWith(". Να κλείσει χωρίς να γραφτεί;"));
    EXPECT_EQ(messages[0].style & 7, forms::vbYesNo);
    EXPECT_EQ(messages[0].title, "Κειμενογράφος");
    EXPECT_EQ(frame->Children().size(), 1u);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(Button("Save").Enabled());
    // Yes closes without it.
    forms::Script::Answer(forms::vbYes);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(frame->Children().empty());
}

TEST_F(LexorTest, ClosingAnUnchangedStartUpWindowWritesTheExchangeFile)
{
    Start();
    ASSERT_FALSE(QFileInfo::exists(lexor::ExchangeFile()));
    // The user closes the window.
    Active()->parentWidget()->close();
    EXPECT_TRUE(ReadFile("lexor.rtf").startsWith("{\\rtf1"));
    EXPECT_EQ(Active(), nullptr);
    for (const char* key : DocumentButtons) EXPECT_FALSE(Button(key).Enabled()) << key;
    EXPECT_EQ(MenuTitles(), QStringList{"&Αρχείο"});
}

} // namespace

// A separator is a line only: a text of its own would be drawn beside it.
TEST_F(LexorTest, MenuSeparatorsCarryNoText)
{
    Start();
    int separators = 0;
    for (const forms::MenuItem* item : Active()->findChildren<forms::MenuItem*>()) {
        if (!item->isSeparator()) continue;
        ++separators;
        EXPECT_TRUE(item->text().isEmpty()) << item->objectName().toStdString();
        EXPECT_EQ(item->Caption(), "-");
    }
    EXPECT_GT(separators, 3);
}
