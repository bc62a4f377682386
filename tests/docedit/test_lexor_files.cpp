// lexor's document files: formats by name, the TXM header, page settings
// around a save, save as, printing and picture insertion with the common
// dialog scripted.
#include "LexorFixture.h"
#include "docedit/FILE.h"
#include "platform/print/Printers.h"
#include "platform/rtf/Rtf.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QMdiArea>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QPushButton>
#include <functional>

namespace {

TEST(LexorFormats, FromTheLastLettersOfThePath)
{
    const std::pair<const char*, int> cases[] = {
        {"a.HTML", 4}, {"a.htm", 4}, {"b.Rtf", 5}, {"abcrtf", 5}, {"a", 1}, {"a.txt", 1},
        {"x.TXM", 3}, {"x.DOC", 9}, {"x.xml", 10}, {"x.CSS", 11}, {"x.pdf", 12},
    };
    for (auto [path, format] : cases) EXPECT_EQ(lexor::FILE::FormatFromExtension(path), format) << path;
}

TEST_F(LexorTest, SaveAsAddsTheDefaultEnding)
{
    Start();
    QTest::keyClicks(&Text(), "note");
    forms::Script::Type(Path("memo"));
    Choose("mnuFileSaveAs");
    const auto asked = Prompts(forms::Prompt::SaveFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Save As");
    EXPECT_TRUE(QFileInfo::exists(Path("memo.txm")));
    EXPECT_EQ(Active()->Caption(), Path("memo.txm").toUpper());
    EXPECT_EQ(Active()->Path(), Path("memo.txm"));
    // Cancelled, nothing is saved and nothing is shown.
    forms::Script::ClearLog();
    forms::Script::Type(QString());
    Choose("mnuFileSaveAs");
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

TEST_F(LexorTest, ATxmFileStartsWithItsHeaderAndReopensFromByte30)
{
    Start();
    Text().SetSelText(QStringLiteral("Κείμενο"));
    for (auto set : {&forms::TextEditor::SetPageMarginL, &forms::TextEditor::SetPageMarginT,
                     &forms::TextEditor::SetPageMarginR, &forms::TextEditor::SetPageMarginB})
        (Text().*set)(1440);
    // Over a longer file nothing of it stays.
    WriteFile("x.TXM", QByteArray(100000, 'z'));
    lexor::FILE::SaveDocumentTo(Path("x.TXM"));
    const QByteArray bytes = ReadFile("x.TXM");
    EXPECT_EQ(bytes.left(30).toHex(' '),
              "17 00 00 00 a0 05 00 00 a0 05 00 00 a0 05 00 00 a0 05 00 00 c5 41 00 00 82 2e 00 00 00 00");
    EXPECT_TRUE(bytes.mid(30).startsWith("{\\rtf"));
    EXPECT_FALSE(bytes.contains("zzz"));
    EXPECT_TRUE(bytes.trimmed().endsWith('}'));
    frmMDIChild* reopened = lexor::FILE::OpenDocument(Path("x.TXM"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->TXTextControl1->Text(), "Κείμενο");
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

// A document exported under a .txm name is a file of format 3 too: it
// starts with its header and opens again as the document it was.
TEST_F(LexorTest, AnExportedTxmFileStartsWithItsHeaderAndReopens)
{
    Start();
    Text().SetSelText(QStringLiteral("Εξαγωγή"));
    Text().SetPageMarginL(1000);
    lexor::FILE::ExportDocumentTo(Path("out.txm"));
    const QByteArray bytes = ReadFile("out.txm");
    EXPECT_EQ(bytes.left(30), lexor::FILE::TxmHeader(Text()));
    EXPECT_TRUE(bytes.mid(30).startsWith("{\\rtf"));
    EXPECT_EQ(Active()->Caption(), "Untitled");
    frmMDIChild* reopened = lexor::FILE::OpenDocument(Path("out.txm"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->TXTextControl1->Text(), "Εξαγωγή");
    EXPECT_EQ(reopened->TXTextControl1->PageMarginL(), 1000);
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

// A save that fails (a full disk, here a file-size limit) leaves the old
// file byte for byte and no file at a new name, and says so.
TEST_F(LexorTest, AFailedTxmSaveLeavesTheOldFileAndNoNewOne)
{
    Start();
    Text().SetSelText(QString(400, QLatin1Char('x')));
    const QByteArray old("old contents of the file");
    WriteFile("kept.txm", old);
    {
        testsupport::FileSizeLimit limit(100);
        lexor::FILE::SaveDocumentTo(Path("kept.txm"));
        lexor::FILE::SaveDocumentTo(Path("new.txm"));
    }
    EXPECT_EQ(ReadFile("kept.txm"), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(QStringLiteral(".txm")),
              QStringList{QStringLiteral("kept.txm")});
    EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 2u);
    EXPECT_NE(Active()->Path(), Path("new.txm"));
}

// A document the user made read-only is not replaced, whatever its format:
// the save shows its message and the file stays byte for byte.
TEST_F(LexorTest, AReadOnlyFileIsNotReplaced)
{
    Start();
    Text().SetSelText(QStringLiteral("νέο"));
    for (const char* name : {"ro.rtf", "ro.txm"}) {
        forms::Script::ClearLog();
        const QByteArray old("{\\rtf1 old}");
        WriteFile(name, old);
        ASSERT_TRUE(QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        lexor::FILE::SaveDocumentTo(Path(name));
        EXPECT_EQ(ReadFile(name), old) << name;
        const auto shown = Prompts(forms::Prompt::Message);
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_TRUE(shown[0].text.contains(Path(name))) << name;
    }
}

TEST_F(LexorTest, AnRtfSaveCarriesThePageSettings)
{
    Start();
    for (auto set : {&forms::TextEditor::SetPageMarginL, &forms::TextEditor::SetPageMarginT,
                     &forms::TextEditor::SetPageMarginR, &forms::TextEditor::SetPageMarginB})
        (Text().*set)(1440);
    lexor::FILE::SaveDocumentTo(Path("page.rtf"));
    const int expected[] = {11906, 16837, 1440, 1440, 1440, 1440};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text().LoadSaveAttribute(i).toLong(), expected[i]) << i;
    EXPECT_TRUE(ReadFile("page.rtf").contains("\\paperw11906"));
}

// The alignments of the paragraph bar come back from a page the editor
// saved, with the styles on the elements or in the page's head.
TEST_F(LexorTest, AlignmentsComeBackFromAnHtmlPage)
{
    const std::pair<const char*, int> aligns[] = {{"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter},
                                                  {"right", Qt::AlignRight}, {"justify", Qt::AlignJustify}};
    Start();
    for (int mode : {0, 1}) {
        lexor::GLOBAL::NewDocument();
        Text().SetLoadSaveAttribute(9, rt::Variant(mode));
        for (const auto& [button, align] : aligns) {
            Text().SetSelText(QStringLiteral("Παράγραφος με στοίχιση %1\r\n").arg(QLatin1String(button)));
            Text().SetSelStart(Text().SelStart() - 1);
            frame->TXButtonBar1->findChild<QPushButton*>(button)->click();
            Text().SetSelStart(int(Text().Text().size()));
        }
        const QString name = QStringLiteral("align%1.htm").arg(mode);
        lexor::FILE::SaveDocumentTo(Path(name));
        frmMDIChild* w = lexor::FILE::OpenDocument(Path(name));
        ASSERT_NE(w, nullptr);
        QTextBlock b = w->TXTextControl1->document()->begin();
        for (const auto& [button, align] : aligns) {
            ASSERT_TRUE(b.isValid());
            EXPECT_EQ(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask), align) << mode << " " << button;
            b = b.next();
        }
    }
}

// A table in a page the editor saved opens with the paragraphs around it
// as they were: no blank line is added after it, however often the page
// is saved and opened again.
TEST_F(LexorTest, APageWithATableOpensWithTheLinesAroundItAsTheyWere)
{
    const char* const cell = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl \\'ea\\cell\\pard\\intbl \\'eb\\cell\\row ";
    const std::pair<const char*, const char*> layouts[] = {
        {"right after", "\\pard \\'e1\\par %1\\pard \\'f4\\par"},
        {"one blank line", "\\pard \\'e1\\par %1\\pard \\par\\pard \\'f4\\par"},
        {"two blank lines", "\\pard \\'e1\\par %1\\pard \\par\\pard \\par\\pard \\'f4\\par"},
        {"at the end", "\\pard \\'e1\\par %1"},
        {"first", "%1\\pard \\'f4\\par"},
    };
    Start();
    int n = 0;
    for (const auto& [layout, body] : layouts) {
        SCOPED_TRACE(layout);
        const QString rtfName = QStringLiteral("table%1.rtf").arg(++n);
        WriteFile(rtfName, "{\\rtf1\\ansi\\ansicpg1253 " + QString::fromLatin1(body).arg(QLatin1String(cell)).toLatin1() + "}");
        frmMDIChild* w = lexor::FILE::OpenDocument(Path(rtfName));
        ASSERT_NE(w, nullptr);
        const QString text = w->TXTextControl1->Text();
        for (int round = 1; round <= 2; ++round) {
            const QString name = QStringLiteral("table%1-%2.htm").arg(n).arg(round);
            lexor::FILE::SaveDocumentTo(Path(name));
            w = lexor::FILE::OpenDocument(Path(name));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->TXTextControl1->Text(), text) << round;
            EXPECT_EQ(w->TXTextControl1->TableRows(1), 1) << round;
        }
    }
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

// The lines of a table's cells come back from a page the editor saved,
// whether the page carries its styles on the cells or in its head: a table
// saved as HTML and opened again keeps its grid (a page's line widths are
// read in whole pixels, 15 twips, so the widths here are whole pixels).
TEST_F(LexorTest, TheLinesOfTableCellsComeBackFromAnHtmlPage)
{
    WriteFile("lines.rtf", "{\\rtf1\\ansi\\ansicpg1253 \\trowd\\clbrdrl\\brdrs\\clbrdrt\\brdrs\\clbrdrr\\brdrs\\clbrdrb\\brdrs"
                           "\\cellx2000\\clbrdrt\\brdrdb\\brdrw60\\clbrdrb\\brdrs\\brdrw30\\cellx4000\\cellx6000"
                           "\\pard\\intbl \\'e1\\cell\\pard\\intbl \\'e2\\cell\\pard\\intbl \\'e3\\cell\\row \\pard \\par}");
    Start(Path("lines.rtf"));
    const auto cells = [](const forms::TextEditor& t) {
        std::vector<rtf::Borders> out;
        for (const rtf::Block& b : t.Document().blocks)
            if (const auto* table = std::get_if<rtf::Table>(&b))
                for (const rtf::Row& r : table->rows)
                    for (const rtf::Cell& c : r.cells) out.push_back(c.borders);
        return out;
    };
    const std::vector<rtf::Borders> lines = cells(Text());
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].left.style, rtf::Border::Single);
    for (int mode : {0, 1}) {
        Text().SetLoadSaveAttribute(9, rt::Variant(mode));
        const QString name = QStringLiteral("lines%1.htm").arg(mode);
        lexor::FILE::ExportDocumentTo(Path(name));
        frmMDIChild* w = lexor::FILE::OpenDocument(Path(name));
        ASSERT_NE(w, nullptr);
        const std::vector<rtf::Borders> back = cells(*w->TXTextControl1);
        ASSERT_EQ(back.size(), lines.size()) << mode;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::pair<const rtf::Border*, const rtf::Border*> sides[] = {
                {&back[i].left, &lines[i].left}, {&back[i].top, &lines[i].top},
                {&back[i].right, &lines[i].right}, {&back[i].bottom, &lines[i].bottom}};
            for (const auto& [got, want] : sides) {
                EXPECT_EQ(got->style, want->style) << mode << " cell " << i;
                EXPECT_EQ(got->width, want->width) << mode << " cell " << i;
            }
        }
        frame->Area()->setActiveSubWindow(frame->Area()->subWindowList().front());
    }
}

// A page may nest tables deeper than a document holds them (eight levels):
// the deeper tables' texts open as paragraphs of the deepest cell, in their
// order (the text model takes any depth apart, see the HTML tests).
TEST_F(LexorTest, APageNestingTablesDeeperThanEightLevelsOpensWithAllItsText)
{
    const std::function<int(const std::vector<rtf::Table>&)> depth = [&](const std::vector<rtf::Table>& tables) {
        int most = 0;
        for (const rtf::Table& t : tables)
            for (const rtf::Row& r : t.rows)
                for (const rtf::Cell& c : r.cells) most = std::max(most, 1 + depth(c.tables));
        return most;
    };
    Start();
    for (const int levels : {3, 8, 9, 12}) {
        SCOPED_TRACE(levels);
        QString page = QStringLiteral("<html><body>");
        for (int i = 1; i <= levels; ++i) page += QStringLiteral("<table><tr><td><p>Επίπεδο %1.</p>").arg(i);
        page += QStringLiteral("</body></html>");
        const QString name = QStringLiteral("nested%1.htm").arg(levels);
        WriteFile(name, page.toUtf8());
        frmMDIChild* w = lexor::FILE::OpenDocument(Path(name));
        ASSERT_NE(w, nullptr);
        const QString text = w->TXTextControl1->Text();
        EXPECT_EQ(text.count(QStringLiteral("Επίπεδο ")), levels);
        for (const int i : {1, levels - 1, levels}) EXPECT_TRUE(text.contains(QStringLiteral("Επίπεδο %1.").arg(i))) << i;
        std::vector<rtf::Table> tables;
        for (const rtf::Block& b : w->TXTextControl1->Document().blocks)
            if (const auto* t = std::get_if<rtf::Table>(&b)) tables.push_back(*t);
        EXPECT_EQ(depth(tables), std::min(levels, rtf::kMaxTableLevel));
    }
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

// The indents and the space around a paragraph come back from a page the
// editor saved, whether its styles sit on the elements or in its head.
TEST_F(LexorTest, IndentsAndSpacingComeBackFromAnHtmlPage)
{
    WriteFile("indented.rtf", "{\\rtf1\\ansi\\pard\\li720\\ri360\\fi-360\\sb120\\sa240 \\'e1\\par}");
    Start(Path("indented.rtf"));
    for (int mode : {0, 1}) {
        Text().SetLoadSaveAttribute(9, rt::Variant(mode));
        const QString name = QStringLiteral("indented%1.htm").arg(mode);
        lexor::FILE::ExportDocumentTo(Path(name));
        frmMDIChild* w = lexor::FILE::OpenDocument(Path(name));
        ASSERT_NE(w, nullptr);
        w->TXTextControl1->SetSelStart(0);
        const rtf::ParagraphFormat f = w->TXTextControl1->ParagraphFormat();
        const std::pair<const char*, std::pair<int, int>> values[] = {
            {"left", {f.leftIndent, 720}}, {"right", {f.rightIndent, 360}}, {"first", {f.firstIndent, -360}},
            {"before", {f.spaceBefore, 120}}, {"after", {f.spaceAfter, 240}}};
        for (const auto& [what, v] : values) EXPECT_EQ(v.first, v.second) << mode << " " << what;
        frame->Area()->setActiveSubWindow(frame->Area()->subWindowList().front());
    }
}

TEST_F(LexorTest, TheShortCutsOfDisabledItemsDoNothing)
{
    Start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(&Text(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&Text(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_EQ(frame->Children().size(), 1u);
    // An enabled item's short cut does reach it.
    QTest::keyClick(&Text(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::OpenFile);
    EXPECT_FALSE(Active()->Item("mnuFileSave")->Enabled());
    EXPECT_FALSE(Active()->Item("mnuFileNew")->Enabled());
}

bool HavePdfTools()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() && !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(LexorTest, PrintingSendsThePagesChosenUnderTheCaption)
{
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext or pdfinfo missing";
    const QStringList printers{print::PdfPrinterName};
    print::SetPrintersForTests(&printers);
    print::PdfPrinterSettings s;
    s.Init();
    s.SetPrinterName(print::PdfPrinterName);
    s.SetValue("output", Path("printed.pdf"));
    s.WriteSettings(true);
    WriteFile("three.txt", "Alpha\fBeta\fGamma");
    Start(Path("three.txt"));
    ASSERT_EQ(Text().CurrentPages(), 3);

    // Cancelled: no job.
    forms::Script::Type(QString());
    Press("Print");
    auto asked = Prompts(forms::Prompt::Printer);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Tavlora;1-3;1");
    EXPECT_FALSE(QFileInfo::exists(Path("printed.pdf")));
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());

    forms::Script::Type("Tavlora;2-3;1");
    Choose("mnuFilePrint");
    print::SetPrintersForTests(nullptr);
    ASSERT_TRUE(QFileInfo::exists(Path("printed.pdf")));
    EXPECT_EQ(frame->CmDialog1->Flags & forms::CommonDialog::cdlPDPageNums, forms::CommonDialog::cdlPDPageNums);
    const QString info = RunTool("pdfinfo", {Path("printed.pdf")});
    EXPECT_TRUE(info.contains("Pages:           2")) << info.toStdString();
    EXPECT_TRUE(info.contains(Path("three.txt").toUpper())) << info.toStdString();
    const QString text = RunTool("pdftotext", {Path("printed.pdf"), "-"});
    EXPECT_FALSE(text.contains("Alpha"));
    EXPECT_TRUE(text.contains("Beta"));
    EXPECT_TRUE(text.contains("Gamma"));
}

// A print that cannot write its file says so in Greek, as every message
// the user sees, with the file's path.
TEST_F(LexorTest, APrintThatCannotWriteItsFileIsToldInGreek)
{
    const QStringList printers{print::PdfPrinterName};
    print::SetPrintersForTests(&printers);
    print::PdfPrinterSettings s;
    s.Init();
    s.SetPrinterName(print::PdfPrinterName);
    s.SetValue("output", Path("missing/printed.pdf"));
    s.WriteSettings(true);
    Start();
    Text().SetSelText(QStringLiteral("Προσφορά"));
    forms::Script::Type("Tavlora;1-1;1");
    Press("Print");
    print::SetPrintersForTests(nullptr);
    const auto said = Prompts(forms::Prompt::Message);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.startsWith("Δεν γράφτηκε το αρχείο " + Path("missing/printed.pdf")))
        << said[0].text.toStdString();
    EXPECT_EQ(said[0].title, "Κειμενογράφος");
}

// Blank lines of Tavlora's documents ("{\f0\fs22 }\par") keep their font
// and size in the window, first or after a larger line, as high as a line
// of text in that size, and are saved as they came.
TEST_F(LexorTest, ABlankLineKeepsItsFontAndSize)
{
    const QByteArray blank = "\\pard {\\f0\\fs22 }\\par\r\n";
    WriteFile("blank.rtf", "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}\r\n" + blank
                               + "\\pard {\\f0\\fs36 Title}\\par\r\n" + blank + "\\pard {\\f0\\fs22 Body}\\par\r\n}");
    Start(Path("blank.rtf"));
    const QTextDocument* doc = Text().document();
    const auto height = [&](int block) {
        return doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(block)).height();
    };
    ASSERT_EQ(doc->blockCount(), 4);
    for (int i : {0, 2}) {
        const QTextCharFormat f = doc->findBlockByNumber(i).charFormat();
        EXPECT_EQ(f.fontPointSize(), 11) << i;
        EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Arial"}) << i;
        EXPECT_EQ(height(i), height(3)) << i;
    }
    lexor::FILE::SaveDocumentTo(Path("saved.rtf"));
    EXPECT_EQ(ReadFile("saved.rtf").count(blank), 2) << ReadFile("saved.rtf").constData();
}

// A blank line made with Return after a line of another size is saved in
// that size too, so it opens again as high as it was and takes text in it.
TEST_F(LexorTest, ABlankLineMadeWithReturnKeepsItsFontAndSize)
{
    WriteFile("title.rtf", "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}\r\n"
                           "\\pard {\\f0\\fs36 Title}\\par\r\n}");
    Start(Path("title.rtf"));
    Text().SetSelStart(5);
    QTest::keyClick(&Text(), Qt::Key_Return);
    // One undo takes the new line away whole.
    EXPECT_EQ(Text().UndoActionNumber(), 1);
    Text().Undo();
    EXPECT_EQ(Text().document()->blockCount(), 1);
    EXPECT_EQ(Text().UndoActionNumber(), 0);
    Text().SetSelStart(5);
    QTest::keyClick(&Text(), Qt::Key_Return);
    lexor::FILE::SaveDocumentTo(Path("saved.rtf"));
    const QByteArray saved = ReadFile("saved.rtf");
    EXPECT_EQ(saved.count("\\pard {\\f0\\fs36 }\\par"), 1) << saved.constData();
    lexor::FILE::OpenDocument(Path("saved.rtf"));
    EXPECT_EQ(Text().document()->findBlockByNumber(1).charFormat().fontPointSize(), 18);
    lexor::FILE::SaveDocumentTo(Path("again.rtf"));
    EXPECT_EQ(ReadFile("again.rtf"), saved);
}

TEST_F(LexorTest, AnInsertedRtfFileKeepsItsFormattingOtherFilesComeAsText)
{
    WriteFile("part.rtf", "{\\rtf1\\ansi {\\b Bold}\\par}");
    WriteFile("part.txt", "{\\b plain}");
    Start();
    forms::Script::Type(Path("part.rtf"));
    Choose("mnuInsertText");
    EXPECT_EQ(frame->CmDialog1->FileName, "part.rtf");      // the next question proposes the bare name
    EXPECT_EQ(Text().Text(), "Bold");
    Text().SetSelStart(1);
    EXPECT_TRUE(Text().textCursor().charFormat().fontWeight() >= QFont::Bold);
    Text().SetSelStart(int(Text().Text().size()));
    forms::Script::Type(Path("part.txt"));
    Choose("mnuInsertText");
    EXPECT_TRUE(Text().Text().contains("{\\b plain}"));
    const auto asked = Prompts(forms::Prompt::OpenFile);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Insert Text");
}

TEST_F(LexorTest, APictureThatCannotBeReadIsReported)
{
    Start();
    WriteFile("broken.bmp", "not a picture");
    forms::Script::Type(Path("broken.bmp"));
    Choose("mnuInsertImageAtCaret");
    const auto asked = Prompts(forms::Prompt::OpenFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Insert Image");
    const auto messages = Prompts(forms::Prompt::Message);
    ASSERT_EQ(messages.size(), 1u);
    const QString prefix = "Cannot Insert image: " + Path("broken.bmp") + ". Error ";
    EXPECT_TRUE(messages[0].text.startsWith(prefix)) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith("."));
    EXPECT_FALSE(messages[0].text.endsWith("..")) << messages[0].text.toStdString();
    EXPECT_GT(messages[0].text.size(), prefix.size() + 1);
    // A cancelled dialog ends silently.
    forms::Script::ClearLog();
    forms::Script::Type(QString());
    Choose("mnuInsertImageFixed");
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

// A picture placed on the page is no less part of the document in a page
// saved as HTML or XHTML: it comes back, in the paragraph it goes with,
// whether the pictures are kept inside the page or beside it.
TEST_F(LexorTest, APlacedPictureComesBackFromAnHtmlPage)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Path("placed.png")));
    const auto pictures = [](const rtf::Document& d) {
        size_t n = d.fixedPictures.size();
        for (const rtf::Block& b : d.blocks)
            if (const auto* p = std::get_if<rtf::Paragraph>(&b))
                for (const rtf::Run& r : p->runs) n += r.kind == rtf::Run::Image;
        return n;
    };
    Start();
    for (const char* name : {"placed.htm", "placed.xml"})
        for (int inside : {0, 1}) {
            lexor::GLOBAL::NewDocument();
            Text().SetSelText(QStringLiteral("Πρώτη παράγραφος\r\nΔεύτερη"));
            forms::Script::Type(Path("placed.png"));
            Choose("mnuInsertImageFixed");
            ASSERT_EQ(Text().Document().fixedPictures.size(), 1u);
            Text().SetImageSaveMode(inside);
            lexor::FILE::SaveDocumentTo(Path(name));
            frmMDIChild* w = lexor::FILE::OpenDocument(Path(name));
            ASSERT_NE(w, nullptr);
            const rtf::Document back = w->TXTextControl1->Document();
            EXPECT_EQ(pictures(back), 1u) << name << " " << inside;
            EXPECT_EQ(rtf::PlainText(back).remove(QChar(0xFFFC)), QStringLiteral("Πρώτη παράγραφος\r\nΔεύτερη"))
                << name << " " << inside;
        }
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

// A letter with a picture, cut at every tenth: it opens as far as it goes,
// with a Greek warning; the whole letter opens without one.
TEST_F(LexorTest, ACutLetterOpensWithAWarning)
{
    Start();
    rtf::Document letter;
    rtf::Paragraph p;
    p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("Αξιότιμε κύριε,")});
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(Path("blue.png")));
    rtf::Picture pic;
    pic.data = ReadFile("blue.png");
    pic.width = 40;
    pic.height = 30;
    p.runs.push_back(rtf::Run{rtf::Run::Image, {}, {}, pic});
    p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("με εκτίμηση")});
    letter.blocks = {p, p};
    const QByteArray whole = rtf::WriteRtf(letter);
    for (int tenth = 1; tenth <= 10; ++tenth) {
        SCOPED_TRACE(tenth);
        const QString name = QStringLiteral("letter%1.rtf").arg(tenth);
        WriteFile(name, whole.left(whole.size() * tenth / 10));
        forms::Script::ClearLog();
        ASSERT_NE(lexor::FILE::LoadDocumentWindow(Path(name), 5), nullptr);
        const auto said = Prompts(forms::Prompt::Message);
        if (tenth == 10) {
            EXPECT_TRUE(said.empty());
            continue;
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].text.contains(QStringLiteral("κομμένο"))) << said[0].text.toStdString();
        EXPECT_TRUE(said[0].text.contains(Path(name)));
        EXPECT_EQ(said[0].title, "Κειμενογράφος");
    }
}

} // namespace
