// The text control as a user meets it: keys in tables and for the
// character styles, the grid of the tables, tables' borders on the page,
// the family the character dialog keeps, the plain text of pictures.
#include "tests/support/FileBytes.h"
#include "tests/support/TestApp.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/TextPages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QFontDialog>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using forms::TextEditor;

namespace {

class TextEditorKeysTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::App(); }
    QTemporaryDir dir;
};

rtf::Document BorderedTable(int rightEdge, rtf::Border::Style style = rtf::Border::Single,
                            const QString& text = QStringLiteral("κελί"))
{
    rtf::Document d;
    rtf::Border line;
    line.style = style;
    line.width = style == rtf::Border::None ? 0 : 15;
    rtf::Row row;
    for (const int edge : {rightEdge / 2, rightEdge}) {
        rtf::Cell cell;
        cell.rightEdge = edge;
        cell.borders = rtf::Borders{line, line, line, line};
        rtf::Paragraph p;
        if (!text.isEmpty()) p.runs.push_back(rtf::Run{rtf::Run::Text, text});
        cell.paragraphs.push_back(p);
        row.cells.push_back(cell);
    }
    rtf::Table t;
    t.rows = {row, row};
    d.blocks = {t, rtf::Paragraph()};
    return d;
}

// Page 1 drawn at one pixel per 15 twips.
QImage PagePicture(const rtf::Document& d)
{
    const forms::TextPages pages(d);
    QImage img(d.page.width / 15, d.page.height / 15, QImage::Format_RGB32);
    QPainter painter(&img);
    painter.scale(1 / 15.0, 1 / 15.0);
    pages.Paint(painter, 1);
    painter.end();
    return img;
}

// Dark pixels of the column x from y0 to y1 (a vertical line).
int DarkInColumn(const QImage& img, int x, int y0, int y1)
{
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        if (x >= 0 && x < img.width() && qGray(img.pixel(x, y)) < 128) ++dark;
    return dark;
}

// The darkest of the columns around x: how much of a vertical line is there.
int LineNear(const QImage& img, int x, int y0, int y1)
{
    int best = 0;
    for (int dx = -2; dx <= 2; ++dx) best = std::max(best, DarkInColumn(img, x + dx, y0, y1));
    return best;
}

} // namespace

// A table as wide as the body (and wider by a twip, as a table inserted
// from the menu is) prints its right border like the others.
TEST_F(TextEditorKeysTest, TablesUpToTheBodysWidthPrintAllFourBorders)
{
    const rtf::Page page;
    const int body = page.width - page.marginLeft - page.marginRight;
    for (const int width : {body / 2, body, body + 1}) {
        SCOPED_TRACE(width);
        const QImage img = PagePicture(BorderedTable(width));
        const int top = page.marginTop / 15, left = page.marginLeft / 15;
        const int bottom = top + 30;            // two rows of one line
        EXPECT_GT(LineNear(img, left, top + 4, bottom - 4), 15);
        EXPECT_GT(LineNear(img, left + width / 2 / 15, top + 4, bottom - 4), 15);
        EXPECT_GT(LineNear(img, (page.marginLeft + width) / 15, top + 4, bottom - 4), 15);
    }
    // The same in the PDF, rasterised by another program at the same scale.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm missing";
    TextEditor ed;
    ed.SetDocument(BorderedTable(body + 1));
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    ed.Save(pdf, 0, 12);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                        QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("table"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage img(dir.filePath(QStringLiteral("table.png")));
    ASSERT_FALSE(img.isNull());
    const int top = page.marginTop / 15, bottom = top + 30;
    EXPECT_GT(LineNear(img, page.marginLeft / 15, top + 4, bottom - 4), 15);
    EXPECT_GT(LineNear(img, (page.marginLeft + body + 1) / 15, top + 4, bottom - 4), 15);
}

TEST_F(TextEditorKeysTest, ANewTableShowsItsGridAtOnce)
{
    TextEditor ed;
    ed.resize(500, 300);
    ASSERT_TRUE(ed.TableGridLines());
    ASSERT_TRUE(ed.TableInsert(2, 2, -1));
    const QImage img = ed.viewport()->grab().toImage();
    // The line between the two columns, about halfway across the body
    // (the view has a margin of its own), in the rows below the empty line
    // the table was put in at.
    const int middle = int(ed.BodyRect().width() / 2 / forms::kTwipsPerUnit);
    int line = 0;
    for (int x = middle - 12; x <= middle + 12; ++x) line = std::max(line, DarkInColumn(img, x, 8, 80));
    EXPECT_GT(line, 15);
}

// The grid is a view of every table at once: switched off and on, it goes
// from and comes back to a table that was there before, while a table's
// own lines stay whatever the grid does.
TEST_F(TextEditorKeysTest, GridLinesSwitchOnEveryTableAtOnce)
{
    enum Made { InsertedWithoutGrid, ReadWithoutLines, ReadWithLines };
    for (const Made made : {InsertedWithoutGrid, ReadWithoutLines, ReadWithLines}) {
        SCOPED_TRACE(int(made));
        TextEditor ed;
        ed.resize(500, 300);
        const int body = ed.BodyRect().width();
        if (made == InsertedWithoutGrid) {
            ed.SetTableGridLines(false);
            ASSERT_TRUE(ed.TableInsert(2, 2, -1));
        } else {
            ed.SetDocument(BorderedTable(body, made == ReadWithLines ? rtf::Border::Single : rtf::Border::None, QString()));
        }
        const auto divider = [&] {
            const QImage img = ed.viewport()->grab().toImage();
            const int middle = int(body / 2 / forms::kTwipsPerUnit);
            int line = 0;
            // The table's rows, below the empty line an inserted table was put in at.
            for (int x = middle - 6; x <= middle + 6; ++x) line = std::max(line, DarkInColumn(img, x, 8, 80));
            return line;
        };
        // A dotted grid line darkens about every other pixel of its column.
        const bool ownLines = made == ReadWithLines;
        const QByteArray before = rtf::WriteRtf(ed.Document());
        ed.SetTableGridLines(false);
        EXPECT_EQ(divider() > 4, ownLines);
        ed.SetTableGridLines(true);
        EXPECT_GT(divider(), 4);
        ed.SetTableGridLines(false);
        EXPECT_EQ(divider() > 4, ownLines);
        if (!ownLines) {
            EXPECT_LE(divider(), 1);
        }
        EXPECT_EQ(rtf::WriteRtf(ed.Document()), before);   // nothing in the text changed
    }
}

// Dark runs down the column x from y0 to y1: how many lines cross it.
int LinesAcross(const QImage& img, int x, int y0, int y1)
{
    int runs = 0;
    bool dark = false;
    for (int y = y0; y < y1; ++y) {
        const bool now = qGray(img.pixel(x, y)) < 128;
        if (now && !dark) ++runs;
        dark = now;
    }
    return runs;
}

// Bit 128 of the frame joins the frames of paragraphs in a row into one:
// set through the control, kept by our RTF, ended with the frame itself,
// and printed as one box with no line between the paragraphs.
TEST_F(TextEditorKeysTest, JoinedFramesMakeOneBox)
{
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined);
        TextEditor ed;
        ed.SetSelText(QStringLiteral("Α\r\nΒ"));
        ed.SetSelStart(0);
        ed.SetSelLength(-1);
        ed.SetFrameStyle(1 | 2 | 4 | 8 | (joined ? 128 : 0));
        EXPECT_EQ(ed.FrameStyle() & 128, joined ? 128 : 0);
        EXPECT_EQ(ed.UndoActionNumber(), 29);
        const rtf::Document back = rtf::ReadRtf(rtf::WriteRtf(ed.Document()));
        ASSERT_EQ(back.blocks.size(), 2u);
        for (const rtf::Block& b : back.blocks) EXPECT_EQ(std::get<rtf::Paragraph>(b).format.frameJoined, joined);
        EXPECT_EQ(rtf::WriteRtf(back), rtf::WriteRtf(ed.Document()));

        const rtf::Page page = ed.Document().page;
        const QImage img = PagePicture(ed.Document());
        const int x = (page.marginLeft + 1440) / 15, top = page.marginTop / 15;
        const int lines = LinesAcross(img, x, top - 10, top + 80);
        if (joined) {
            EXPECT_EQ(lines, 2);
        } else {
            EXPECT_GE(lines, 3);
        }

        ed.SetFrameStyle(256 | 512 | 1024 | 2048);   // the frame goes, and its joining with it
        EXPECT_EQ(ed.FrameStyle(), 0);
        ed.SetFrameStyle(1);
        EXPECT_EQ(ed.FrameStyle() & 128, 0);
    }
}

// The columns from the first to the last where a pixel of the rows y0 to
// y1 matches: the painted width of what is drawn there.
int PaintedWidth(const QImage& img, int y0, int y1, const std::function<bool(QRgb)>& match)
{
    int first = -1, last = -1;
    for (int y = y0; y < std::min(y1, img.height()); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (match(img.pixel(x, y))) {
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
    return first < 0 ? 0 : last - first + 1;
}

// Zoom scales the whole view, text and pictures alike, and keeps the caret
// in sight; the document stays as it was.
TEST_F(TextEditorKeysTest, ZoomScalesTheWholeViewAndKeepsTheCaretInSight)
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(dir.filePath(QStringLiteral("red.png")));
    TextEditor ed;
    ed.resize(700, 400);
    ed.SetSelText(QStringLiteral("ΜΜΜΜΜ\r\n"));
    ed.ObjectInsertAsChar(0, rt::Variant(dir.filePath(QStringLiteral("red.png"))), -1, 100, 100, 0, 0);
    ed.SetSelStart(0);
    const QByteArray before = rtf::WriteRtf(ed.Document());
    const auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    const auto isText = [](QRgb c) { return qGray(c) < 100 && !(qRed(c) > 200 && qGreen(c) < 60); };
    const auto widths = [&] {
        const QImage img = ed.viewport()->grab().toImage();
        const QTextBlock second = ed.document()->begin().next();
        const int split = int(ed.document()->documentLayout()->blockBoundingRect(second).top()) - ed.verticalScrollBar()->value();
        return std::make_pair(PaintedWidth(img, 0, split, isText), PaintedWidth(img, split, img.height(), isRed));
    };
    const auto [text100, picture100] = widths();
    ASSERT_GT(text100, 20);
    ASSERT_EQ(picture100, 40);
    ed.SetZoomFactor(200);
    EXPECT_EQ(ed.ZoomFactor(), 200);
    const auto [text200, picture200] = widths();
    EXPECT_NEAR(text200, 2 * text100, text100 / 10.0);
    EXPECT_NEAR(picture200, 80, 2);
    EXPECT_EQ(rtf::WriteRtf(ed.Document()), before);

    // A caret far down stays in sight whatever the zoom.
    ed.SetSelStart(ed.Text().size());
    ed.SetSelText(QStringLiteral("\r\nγραμμή").repeated(60));
    for (const double zoom : {100.0, 300.0, 50.0}) {
        SCOPED_TRACE(zoom);
        ed.SetZoomFactor(zoom);
        EXPECT_TRUE(ed.viewport()->rect().contains(ed.cursorRect())) << ed.cursorRect().y();
    }
    ed.SetZoomFactor(100);
    EXPECT_EQ(ed.document()->documentLayout()->paintDevice(), nullptr);
}

TEST_F(TextEditorKeysTest, TabMovesBetweenCellsAndAddsARowAtTheEnd)
{
    TextEditor ed;
    ASSERT_TRUE(ed.TableInsert(2, 2, -1));
    const auto at = [&] { return std::make_pair(ed.TableRowAtInputPos(), ed.TableColAtInputPos()); };
    EXPECT_EQ(at(), std::make_pair(1, 1));
    QTest::keyClick(&ed, Qt::Key_Tab);
    EXPECT_EQ(at(), std::make_pair(1, 2));
    QTest::keyClick(&ed, Qt::Key_Tab);
    EXPECT_EQ(at(), std::make_pair(2, 1));
    QTest::keyClick(&ed, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(at(), std::make_pair(1, 2));
    QTest::keyClick(&ed, Qt::Key_Tab);
    QTest::keyClick(&ed, Qt::Key_Tab);
    EXPECT_EQ(at(), std::make_pair(2, 2));
    EXPECT_EQ(ed.TableRows(1), 2);
    QTest::keyClick(&ed, Qt::Key_Tab);           // the last cell: a new row
    EXPECT_EQ(ed.TableRows(1), 3);
    EXPECT_EQ(at(), std::make_pair(3, 1));
    EXPECT_FALSE(ed.Text().contains(u'\t' + QString() + u'\t' + u'\t'));
    QTest::keyClick(&ed, Qt::Key_Tab, Qt::ControlModifier);   // a tab character in the cell
    QTest::keyClicks(&ed, "x");
    const rtf::Document d = ed.Document();
    const auto it = std::find_if(d.blocks.begin(), d.blocks.end(),
                                 [](const rtf::Block& b) { return std::holds_alternative<rtf::Table>(b); });
    ASSERT_NE(it, d.blocks.end());
    const auto& table = std::get<rtf::Table>(*it);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[2].cells[0].paragraphs[0].Text(), "\tx");
    EXPECT_EQ(table.rows[0].cells[0].paragraphs[0].Text(), "");
    // Shift+Tab in the first cell stays there.
    ed.SetSelStart(ed.TableCellStart(1, 1, 1));
    QTest::keyClick(&ed, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(at(), std::make_pair(1, 1));
}

// Return pressed twice makes an empty line between the two paragraphs, in
// the font of the line it was pressed on, also in a document that was read
// (whose paragraphs carry their alignment and spacing).
TEST_F(TextEditorKeysTest, ReturnTwiceLeavesAnEmptyLineInTheSameFont)
{
    const char* bodies[] = {
        "\\pard {\\f1\\fs32 }\\par",          // an empty line of 16 pt
        "\\pard \\par",                           // a bare empty paragraph
        "\\pard\\qc {\\f1\\fs32 }\\par",    // centred
    };
    for (const char* body : bodies) {
        QFile f(dir.filePath(QStringLiteral("in.rtf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Times New Roman;}}\n") + body + "\n}");
        f.close();
        TextEditor ed;
        ed.Load(f.fileName(), 0, 5, true);
        ed.SetSelStart(0);
        const QTextCharFormat before = ed.textCursor().charFormat();
        QTest::keyClicks(&ed, "xy");
        QTest::keyClick(&ed, Qt::Key_Return);
        QTest::keyClick(&ed, Qt::Key_Return);
        QTest::keyClicks(&ed, "z");
        EXPECT_TRUE(ed.Text().startsWith(QStringLiteral("xy\r\n\r\nz"))) << body << " " << ed.Text().toStdString();
        const QTextCharFormat after = ed.textCursor().charFormat();
        EXPECT_EQ(after.fontPointSize(), before.fontPointSize()) << body;
        EXPECT_EQ(after.fontFamilies().toStringList(), before.fontFamilies().toStringList()) << body;
        EXPECT_EQ(ed.textCursor().blockFormat().alignment(), ed.document()->begin().blockFormat().alignment()) << body;
    }
}

// The line the control keeps after a table that ends the document becomes
// a paragraph of the document once Return is pressed on it.
TEST_F(TextEditorKeysTest, ReturnAfterATableAtTheEndMakesParagraphs)
{
    TextEditor ed;
    rtf::Document d = BorderedTable(4000);
    d.blocks.pop_back();                      // the table ends the document
    // Return at once, or after text typed on that line.
    for (const char* first : {"", "y"}) {
        ed.SetDocument(d);
        ed.moveCursor(QTextCursor::End);
        ASSERT_EQ(ed.TableAtInputPos(), 0);
        QTest::keyClicks(&ed, first);
        QTest::keyClick(&ed, Qt::Key_Return);
        QTest::keyClick(&ed, Qt::Key_Return);
        QTest::keyClicks(&ed, "z");
        const rtf::Document back = ed.Document();
        ASSERT_EQ(back.blocks.size(), 4u) << first;
        EXPECT_TRUE(std::holds_alternative<rtf::Table>(back.blocks[0]));
        const QString texts[] = {QString(), QString::fromLatin1(first), QString(), QStringLiteral("z")};
        for (size_t i = 1; i < 4; ++i) {
            ASSERT_TRUE(std::holds_alternative<rtf::Paragraph>(back.blocks[i])) << i;
            EXPECT_EQ(std::get<rtf::Paragraph>(back.blocks[i]).Text(), texts[i]) << first << " " << i;
        }
    }
}

// Return at the start of text typed on the line after a table that ends
// the document pushes the text down: the empty line left above it is a
// paragraph of the document too.
TEST_F(TextEditorKeysTest, ReturnAtTheStartOfTheLineAfterATableKeepsTheEmptyLine)
{
    TextEditor ed;
    rtf::Document d = BorderedTable(4000);
    d.blocks.pop_back();                      // the table ends the document
    for (const int returns : {1, 2}) {
        ed.SetDocument(d);
        ed.moveCursor(QTextCursor::End);
        ASSERT_EQ(ed.TableAtInputPos(), 0);
        QTest::keyClicks(&ed, "y");
        QTest::keyClick(&ed, Qt::Key_Home);
        for (int i = 0; i < returns; ++i) QTest::keyClick(&ed, Qt::Key_Return);
        const rtf::Document back = ed.Document();
        ASSERT_EQ(back.blocks.size(), size_t(2 + returns)) << returns;
        EXPECT_TRUE(std::holds_alternative<rtf::Table>(back.blocks[0]));
        for (int i = 1; i <= returns + 1; ++i) {
            ASSERT_TRUE(std::holds_alternative<rtf::Paragraph>(back.blocks[size_t(i)])) << returns << " " << i;
            EXPECT_EQ(std::get<rtf::Paragraph>(back.blocks[size_t(i)]).Text(),
                      i == returns + 1 ? QStringLiteral("y") : QString()) << returns << " " << i;
        }
    }
}

TEST_F(TextEditorKeysTest, CtrlBIUToggleTheStylesAsTheBarDoes)
{
    TextEditor ed;
    QTest::keyClicks(&ed, "abc");
    ed.SetSelStart(0);
    ed.SetSelLength(3);
    const auto format = [&] { return std::get<rtf::Paragraph>(ed.Document().blocks.at(0)).runs.at(0).format; };
    QTest::keyClick(&ed, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(format().bold);
    QTest::keyClick(&ed, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(format().italic);
    QTest::keyClick(&ed, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(format().underline);
    QTest::keyClick(&ed, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&ed, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(&ed, Qt::Key_U, Qt::ControlModifier);
    const rtf::CharFormat off = format();
    EXPECT_FALSE(off.bold || off.italic || off.underline);
    EXPECT_EQ(ed.Text(), "abc");
}

// The character dialog sets the styles it shows: italic, underline and
// strikeout as well as bold, each off when the answer leaves it out.
TEST_F(TextEditorKeysTest, TheCharacterDialogSetsEveryStyle)
{
    struct Case {
        const char* answer;
        bool bold, italic, underline, strike;
    };
    const Case cases[] = {
        {"Arial;12;italic", false, true, false, false},
        {"Arial;12;bold underline", true, false, true, false},
        {"Arial;12;strike", false, false, false, true},
        {"Arial;12", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TextEditor ed;
        rtf::CharFormat all;
        all.font = QStringLiteral("Arial");
        all.italic = all.underline = all.strike = true;
        rtf::Paragraph p;
        p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("λέξη"), all});
        rtf::Document d;
        d.blocks = {p};
        ed.SetDocument(d);
        ed.SetSelStart(0);
        ed.SetSelLength(4);
        forms::Script::Begin();
        forms::Script::Type(QString::fromLatin1(c.answer));
        ed.FontDialog();
        forms::Script::End();
        const rtf::CharFormat f = std::get<rtf::Paragraph>(ed.Document().blocks.at(0)).runs.at(0).format;
        EXPECT_EQ(f.bold, c.bold);
        EXPECT_EQ(f.italic, c.italic);
        EXPECT_EQ(f.underline, c.underline);
        EXPECT_EQ(f.strike, c.strike);
    }

    // The real dialog starts from the selection's styles and returns the chosen ones.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QFontDialog*>(w); dlg && dlg->isVisible()) {
                QFont f = dlg->currentFont();
                EXPECT_TRUE(f.underline());
                f.setItalic(true);
                f.setUnderline(false);
                dlg->setCurrentFont(f);
                dlg->accept();
            }
    });
    forms::FontChoice choice;
    choice.name = QStringLiteral("Arial");
    choice.size = 12;
    choice.underline = true;
    ASSERT_TRUE(forms::ChooseFont(nullptr, choice));
    EXPECT_TRUE(choice.italic);
    EXPECT_FALSE(choice.underline);
}

// Text of several fonts and styles keeps what the user did not change in
// the character dialog: a new size leaves a bold italic word of another
// family as it was but for its size, and bold chosen leaves every size and
// family as it was.
TEST_F(TextEditorKeysTest, TheCharacterDialogChangesOnlyWhatWasChanged)
{
    struct Case {
        const char* answer;
        int halfPoints;         // of every run; 0: each keeps its own
        bool bold;              // of the runs that were not bold
    };
    const Case cases[] = {{"Arial;16", 32, false}, {"Arial;12;bold", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TextEditor ed;
        rtf::CharFormat plain, strong;
        plain.font = QStringLiteral("Arial");
        strong.font = QStringLiteral("Times New Roman");
        strong.halfPoints = 28;
        strong.bold = strong.italic = true;
        rtf::Paragraph p;
        p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("ένα "), plain});
        p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("δύο"), strong});
        p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral(" τρία"), plain});
        rtf::Document d;
        d.blocks = {p};
        ed.SetDocument(d);
        ed.SetSelStart(0);
        ed.SetSelLength(-1);
        forms::Script::Begin();
        forms::Script::Type(QString::fromLatin1(c.answer));
        ed.FontDialog();
        forms::Script::End();
        const rtf::Document back = ed.Document();
        const auto& runs = std::get<rtf::Paragraph>(back.blocks.at(0)).runs;
        ASSERT_EQ(runs.size(), 3u);
        for (size_t i : {0u, 2u}) {
            EXPECT_EQ(QString(runs[i].format.font), "Arial");
            EXPECT_EQ(runs[i].format.halfPoints, c.halfPoints ? c.halfPoints : 24);
            EXPECT_EQ(runs[i].format.bold, c.bold);
            EXPECT_FALSE(runs[i].format.italic);
        }
        EXPECT_EQ(QString(runs[1].format.font), "Times New Roman");
        EXPECT_EQ(runs[1].format.halfPoints, c.halfPoints ? c.halfPoints : 28);
        EXPECT_TRUE(runs[1].format.bold);
        EXPECT_TRUE(runs[1].format.italic);
        EXPECT_EQ(ed.UndoActionNumber(), 28);
    }
}

// Arial text: the dialog offers Arial, and a change of size alone writes
// Arial back, also where the system shows another family for it.
TEST_F(TextEditorKeysTest, TheCharacterDialogKeepsTheTextsFamily)
{
    TextEditor ed;
    rtf::Document d;
    rtf::CharFormat arial;
    arial.font = QStringLiteral("Arial");
    rtf::Paragraph p;
    p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("γράμμα"), arial});
    d.blocks = {p};
    ed.SetDocument(d);
    ed.SetSelStart(0);
    ed.SetSelLength(6);
    forms::Script::Begin();
    forms::Script::Type("Arial;14");
    ed.FontDialog();
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text, "Arial;12");
    forms::Script::End();
    const rtf::Run r = std::get<rtf::Paragraph>(ed.Document().blocks.at(0)).runs.at(0);
    EXPECT_EQ(QString(r.format.font), "Arial");
    EXPECT_EQ(r.format.halfPoints, 28);

    // The real dialog: only the size changed.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QFontDialog*>(w); dlg && dlg->isVisible()) {
                QFont f = dlg->currentFont();
                f.setPointSize(16);
                dlg->setCurrentFont(f);
                dlg->accept();
            }
    });
    forms::FontChoice choice;
    choice.name = QStringLiteral("Arial");
    choice.size = 12;
    ASSERT_TRUE(forms::ChooseFont(nullptr, choice));
    EXPECT_EQ(choice.name, "Arial");
    EXPECT_EQ(choice.size, 16);
}

TEST_F(TextEditorKeysTest, PlainTextOfAPictureIsNothing)
{
    TextEditor ed;
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = dir.filePath("red.png");
    ASSERT_TRUE(img.save(png));
    ed.SetSelText("before after");
    ed.SetSelStart(7);
    ed.ObjectInsertAsChar(0, rt::Variant(png), -1, 100, 100, 0, 0);
    const QString txt = dir.filePath("letter.txt");
    ed.Save(txt, 0, 1);
    const QByteArray bytes = testsupport::ReadFile(txt);
    EXPECT_EQ(bytes, "before after");
}
