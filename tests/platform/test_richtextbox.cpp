// The rich-text box: stored memos shown again, plain and RTF text both
// ways, the model through the editor and back, paste, events.
#include "platform/forms/RichTextBox.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

using forms::RichTextBox;

namespace {

// The `\'hh` bytes are Greek only under code page 1253, which both `\ansicpg1253` and
// `\fcharset161` name. `\fs20` counts half-points, so the box has to show 10 pt.
const char* const kStoredMemo =
    "{\\rtf1\\ansi\\ansicpg1253\\deff0\\deflang1032{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 \\'c1\\'ed\\'e1\\'f6\\'ef\\'f1\\'dc\\par}";

class RichTextBoxTest : public ::testing::Test {
protected:
    // Widgets can't be created without an application object, so this runs before each test
    // constructs its box.
    void SetUp() override { testsupport::App(); }
};

// A cursor without a selection reports the format of the character before it, so position 1 reads
// the first character, not the second.
QTextCharFormat FormatAt(RichTextBox& box, int position)
{
    QTextCursor c(box.document());
    c.setPosition(position);
    return c.charFormat();
}

TEST_F(RichTextBoxTest, StoredMemoShowsAgain)
{
    RichTextBox box;
    box.SetText(QString::fromLatin1(kStoredMemo));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Αναφορά"));
    EXPECT_EQ(box.Text(), QStringLiteral("Αναφορά"));
    const QTextCharFormat f = FormatAt(box, 1);
    EXPECT_EQ(f.property(QTextFormat::FontFamilies).toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(f.fontPointSize(), 10.0);

    // The RTF the box writes is loaded into a second box, so text lost in either direction shows
    // up here.
    RichTextBox again;
    again.SetTextRTF(box.TextRTF());
    EXPECT_EQ(again.Text(), QStringLiteral("Αναφορά"));
}

TEST_F(RichTextBoxTest, PlainTextIsOneParagraphPerLine)
{
    RichTextBox box;
    box.SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(box.document()->blockCount(), 2);
    // `Text()` joins paragraphs with CR LF, so a text stored with Windows line ends comes back
    // unchanged.
    EXPECT_EQ(box.Text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(box.document()->defaultFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(box.document()->defaultFont().pointSize(), 10);
}

TEST_F(RichTextBoxTest, EmptyBoxGivesRtfOfEmptyText)
{
    RichTextBox box;
    const QString rtf = box.TextRTF();
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // `QString` treats null and empty as equal, so either one passes.
    EXPECT_EQ(rtf::PlainText(rtf::ReadRtf(rtf.toLatin1())), QString());
    RichTextBox again;
    again.SetTextRTF(rtf);
    EXPECT_EQ(again.Text(), QString());
}

TEST_F(RichTextBoxTest, UnreadableRtfIsShownAsPlainText)
{
    RichTextBox box;
    // `\bin99` announces 99 raw bytes but only nine follow, so the reader can't finish. The box
    // must then show the source itself, character for character.
    const QString broken = QStringLiteral("{\\rtf1 memo \\bin99 cut short");
    box.SetText(broken);
    EXPECT_EQ(box.Text(), broken);
    // The fallback holds for `SetTextRTF` too, here with a text that lacks the `{\rtf` start.
    box.SetTextRTF(QStringLiteral("just text"));
    EXPECT_EQ(box.Text(), QStringLiteral("just text"));
}

TEST_F(RichTextBoxTest, BoldAppliedInTheBoxSurvivesRtf)
{
    RichTextBox box;
    box.SetText(QStringLiteral("plain bold"));
    QTextCursor c(box.document());
    // "plain " takes positions 0 to 5, so 6 to 10 selects exactly "bold". Merging changes the
    // weight alone and leaves font and size as they were.
    c.setPosition(6);
    c.setPosition(10, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);

    RichTextBox again;
    // `SetText` is used on purpose: it must recognise RTF by itself and not show the markup.
    again.SetText(box.TextRTF());
    EXPECT_EQ(again.Text(), QStringLiteral("plain bold"));
    EXPECT_NE(FormatAt(again, 3).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(again, 8).fontWeight(), QFont::Bold);
}

// Returns a genuinely encoded image of 4 by 2 pixels, the same size the picture runs below
// declare.
QByteArray Png()
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Everything the model carries comes back out of the editor as it went in.
TEST_F(RichTextBoxTest, ModelThroughTheEditorAndBack)
{
    rtf::CharFormat plain = RichTextBox::DefaultFormat();
    rtf::CharFormat rich = plain;
    rich.font = QStringLiteral("Times New Roman");
    rich.bold = rich.italic = rich.underline = rich.strike = true;
    // An odd count gives 11.5 pt, so a size rounded to whole points on the way would fail the
    // comparison.
    rich.halfPoints = 23;
    rich.color = rtf::Color{255, 0, 0};
    rich.highlight = rtf::Color{255, 255, 0};

    rtf::ParagraphFormat centred;
    centred.align = rtf::Align::Center;
    centred.leftIndent = 567;
    centred.rightIndent = 283;
    // A negative first indent hangs the first line: it starts at 567 - 283 = 284 twips, left of
    // the lines below it.
    centred.firstIndent = -283;
    centred.spaceBefore = 60;
    centred.spaceAfter = 120;
    // With `lineMultiple` set, 240 stands for one line, so 360 is one and a half lines.
    centred.lineSpacing = 360;
    centred.lineMultiple = true;
    centred.tabs = {{1134, rtf::TabStop::Left}, {4000, rtf::TabStop::Right}, {5000, rtf::TabStop::Center},
                    {6000, rtf::TabStop::Decimal}};
    centred.frame.left = rtf::Border{rtf::Border::Double, 30, 40};

    auto text = [](const QString& s, const rtf::CharFormat& f) { return rtf::Run{rtf::Run::Text, s, f, {}}; };
    auto special = [](rtf::Run::Kind k, const rtf::CharFormat& f) { return rtf::Run{k, {}, f, {}}; };
    auto picture = [&](rtf::PictureKind kind, const QByteArray& data) {
        rtf::Run r = special(rtf::Run::Image, plain);
        r.picture->kind = kind;
        r.picture->data = data;
        r.picture->width = 4;
        r.picture->height = 2;
        // Goal sizes are in twips, 1440 to the inch: one inch by half an inch, the same 2:1 shape
        // as the pixels.
        r.picture->goalWidth = 1440;
        r.picture->goalHeight = 720;
        return r;
    };

    rtf::Table table;
    for (int r = 0; r < 2; ++r) {
        rtf::Row row;
        row.gap = 108;
        row.left = -108;
        for (int c = 0; c < 2; ++c) {
            rtf::Cell cell;
            // Edges are positions, not widths: the two cells end at 3000 and 6000.
            cell.rightEdge = 3000 * (c + 1);
            cell.borders.bottom = rtf::Border{rtf::Border::Single, 10, 0};
            rtf::Paragraph p;
            p.runs.push_back(text(QStringLiteral("%1.%2").arg(r).arg(c), plain));
            cell.paragraphs.push_back(p);
            row.cells.push_back(cell);
        }
        table.rows.push_back(row);
    }

    std::vector<rtf::Document> docs;
    {
        rtf::Document d;
        d.page = rtf::Page{11906, 16837, 1440, 1440, 1440, 1440};
        rtf::Paragraph p;
        p.format = centred;
        // The metafile bytes contain zeros, so their length of 4 is given; without it the array
        // would end after the first byte. They are too few to draw, yet must come back unchanged.
        p.runs = {text(QStringLiteral("Έντονο"), rich), special(rtf::Run::Tab, plain), text(QStringLiteral("x"), plain),
                  special(rtf::Run::LineBreak, plain), special(rtf::Run::PageBreak, plain),
                  picture(rtf::PictureKind::Png, Png()), picture(rtf::PictureKind::Wmf, QByteArray("\x01\x00\x09\x00", 4))};
        d.blocks.emplace_back(p);
        // An empty paragraph right before a table must be neither dropped nor merged into its
        // neighbours.
        d.blocks.emplace_back(rtf::Paragraph{});
        d.blocks.emplace_back(table);
        rtf::Paragraph after;
        after.runs.push_back(text(QStringLiteral("μετά"), plain));
        d.blocks.emplace_back(after);
        docs.push_back(d);
    }
    {
        rtf::Document d;                  // a table alone
        // A Qt text document keeps a text block before and after a table. Those blocks must not
        // come back as extra empty paragraphs.
        d.blocks.emplace_back(table);
        docs.push_back(d);
    }

    for (const rtf::Document& d : docs) {
        RichTextBox box;
        box.SetDocument(d);
        // This checks the editor alone; the second box below adds writing and reading RTF. On
        // failure both RTF texts are printed for comparison.
        EXPECT_TRUE(box.Document() == d) << box.TextRTF().toStdString() << "\n" << rtf::WriteRtf(d).constData();
        RichTextBox again;
        again.SetTextRTF(box.TextRTF());
        EXPECT_TRUE(again.Document() == d);
    }
}

TEST_F(RichTextBoxTest, PasteTakesRtfElsePlainText)
{
    RichTextBox box;
    // Each format carries a different text, so the result tells which one was pasted. The
    // clipboard takes ownership of the object.
    auto* both = new QMimeData;
    both->setHtml(QStringLiteral("<i>html</i>"));
    both->setText(QStringLiteral("text"));
    both->setData(QStringLiteral("text/rtf"), "{\\rtf1 {\\b rich}}");
    QApplication::clipboard()->setMimeData(both);
    box.paste();
    EXPECT_EQ(box.Text(), QStringLiteral("rich"));
    EXPECT_EQ(FormatAt(box, 2).fontWeight(), QFont::Bold);

    box.SetText(QString());
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<i>html</i>"));
    // Without RTF the plain text wins over the HTML, and its single LF becomes a paragraph break,
    // read back as CR LF.
    html->setText(QStringLiteral("one\ntwo"));
    QApplication::clipboard()->setMimeData(html);
    box.paste();
    EXPECT_EQ(box.Text(), QStringLiteral("one\r\ntwo"));
    EXPECT_FALSE(FormatAt(box, 2).fontItalic());

    box.SetLocked(true);
    EXPECT_TRUE(box.Locked());
    // The clipboard still holds the two lines, so an unlocked box would have changed here.
    box.paste();
    EXPECT_EQ(box.Text(), QStringLiteral("one\r\ntwo"));
}

TEST_F(RichTextBoxTest, MouseAndFocusEventsReachTheirHandlers)
{
    RichTextBox box;
    box.SetToolTipText(QStringLiteral("Με  κλικ γίνεται μεγιστοποίηση"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("Με  κλικ γίνεται μεγιστοποίηση"));
    box.resize(200, 100);
    box.show();
    int clicks = 0, doubles = 0, got = 0, lost = 0;
    box.Click = [&] { ++clicks; };
    box.DblClick = [&] { ++doubles; };
    box.GotFocus = [&] { ++got; };
    box.LostFocus = [&] { ++lost; };
    const QPointF at(10, 10);
    auto send = [&](QEvent::Type type) {
        // On release the button is still named as the cause, but it no longer counts among those
        // held down.
        QMouseEvent e(type, at, box.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // A scroll area gets its mouse events through its viewport, so they are sent there and not
        // to the box. `sendEvent` returns after delivery, so the counters can be read at once.
        QApplication::sendEvent(box.viewport(), &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    // The double click must not count as a second click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);

    // Focus events go to the box itself. Sending them directly keeps the test independent of
    // whether the window system activates the window.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 1);
}

} // namespace
