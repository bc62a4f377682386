// The RTF model, reader and writer: what stored memos and exchange files
// hold, what damaged texts give, and model -> RTF -> model.
#include "platform/rtf/Rtf.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace rtf;

namespace {

QByteArray B(const char* s) { return QByteArray(s); }

const Paragraph& OnlyParagraph(const Document& d)
{
    EXPECT_EQ(d.blocks.size(), 1u);
    return std::get<Paragraph>(d.blocks.at(0));
}

TEST(RtfReader, StoredGreekMemoIsOneArialParagraph)
{
    const Document d = ReadRtf(B("{\\rtf1\\ansi\\ansicpg1253\\deff0\\deflang1032{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}"
                                 "\\viewkind4\\uc1\\pard\\f0\\fs20 \\'c1\\'ed\\'e1\\'f6\\'ef\\'f1\\'dc\\par}"));
    EXPECT_EQ(d.codePage, 1253);
    const Paragraph& p = OnlyParagraph(d);
    EXPECT_EQ(p.Text(), QStringLiteral("Αναφορά"));
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].format.font, QStringLiteral("Arial"));
    EXPECT_EQ(p.runs[0].format.halfPoints, 20);
    EXPECT_EQ(PlainText(d), QStringLiteral("Αναφορά"));
}

struct TextCase {
    const char* rtf;
    const char16_t* text;
};

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, Reads)
{
    EXPECT_EQ(PlainText(ReadRtf(GetParam().rtf)), QString::fromUtf16(GetParam().text)) << GetParam().rtf;
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfText, ::testing::Values(
    // a font's charset rules its text; \deff stands for the font before any \f
    TextCase{"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset161 A;}}\\f0\\'e1}", u"α"},
    TextCase{"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset161 A;}}\\'e1}", u"α"},
    TextCase{"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset161 B;}}\\f0\\'e1\\f1\\'e1}", u"áα"},
    TextCase{"{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0\\fcharset1 A;}}\\f0\\'e1}", u"α"},
    TextCase{"{\\rtf1\\ansi\\'e1}", u"á"},
    // the code page follows a later \ansicpg and a font defined again
    TextCase{"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset1 A;}}\\f0\\'e1\\ansicpg1253\\'e1}", u"áα"},
    TextCase{"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}}\\f0\\'e1{\\fonttbl{\\f0\\fcharset161 A;}}\\'e1}", u"áα"},
    // \u with its fallback characters, \uc scoped to its group, surrogate pairs
    TextCase{"{\\rtf1\\uc1\\u945\\'e1\\u-1279?}", u"αﬁ"},
    TextCase{"{\\rtf1{\\uc2\\u945ab}c}", u"αc"},
    TextCase{"{\\rtf1\\u945 ?x}", u"αx"},
    TextCase{"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
    TextCase{"{\\rtf1 \\u-10179?x}", u"\uFFFDx"},
    // escapes, fields, skipped and kept destinations, binary data
    TextCase{"{\\rtf1 \\{\\}\\\\}", u"{}\\"},
    TextCase{"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt result}}}", u"result"},
    TextCase{"{\\rtf1 a{\\*\\xyz junk}b}", u"ab"},
    TextCase{"{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header H}{\\footer F}{\\footnote N}x}", u"x"},
    TextCase{"{\\rtf1{\\listtext 1.\\tab}item}", u"1.\titem"},
    TextCase{"{\\rtf1 a\\bin3 {}xb}", u"ab"},
    TextCase{"{\\rtf1 a\\unknownword12 b}", u"ab"},
    TextCase{"{\\rtf1 a\\par b\\line c\\tab d}", u"a\r\nb\vc\td"},
    // \'hh bytes one after another: a tab among them is a tab, another control character nothing
    TextCase{"{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'09\\'e2\\'0d\\'e3\\'4x\\'e4}", u"α\tβγ4xδ"},
    TextCase{"{\\rtf1\\ansi\\ansicpg1253 {\\uc2\\u945\\'e1\\'e2\\'e3}}", u"αγ"},
    // what word processors tolerate: no closing brace, anything after the last one
    TextCase{"{\\rtf1 abc", u"abc"},
    TextCase{"{\\rtf1 abc}\r\n", u"abc"},
    TextCase{"{\\rtf1 abc}}trailing{", u"abc"},
    TextCase{"{\\rtf1}", u""}));

// Paragraphs of many runs and of few, one after the other: each keeps
// exactly its own runs and their formats.
TEST(RtfReader, ParagraphsKeepTheirOwnRuns)
{
    QByteArray text = "{\\rtf1\\ansi ";
    for (int i = 0; i < 300; ++i) text += i % 2 ? "{\\b b}" : "p";
    text += "\\par one\\par {\\i x}\\tab y\\par}";
    const Document d = ReadRtf(text);
    ASSERT_EQ(d.blocks.size(), 3u);
    const Paragraph& many = std::get<Paragraph>(d.blocks[0]);
    ASSERT_EQ(many.runs.size(), 300u);
    for (size_t i = 0; i < many.runs.size(); ++i) {
        EXPECT_EQ(many.runs[i].text, i % 2 ? QStringLiteral("b") : QStringLiteral("p")) << i;
        EXPECT_EQ(many.runs[i].format.bold, i % 2 == 1) << i;
    }
    const Paragraph& one = std::get<Paragraph>(d.blocks[1]);
    ASSERT_EQ(one.runs.size(), 1u);
    EXPECT_EQ(one.runs[0].text, QStringLiteral("one"));
    const Paragraph& last = std::get<Paragraph>(d.blocks[2]);
    ASSERT_EQ(last.runs.size(), 3u);
    EXPECT_TRUE(last.runs[0].format.italic);
    EXPECT_EQ(last.runs[1].kind, Run::Tab);
    EXPECT_EQ(last.runs[2].text, QStringLiteral("y"));
}

// Text of one format is one run, however it arrives: bytes, escapes, \u,
// empty groups, and around a header area read in the middle of a paragraph.
TEST(RtfReader, TextOfOneFormatIsOneRun)
{
    const Document d = ReadRtf("{\\rtf1\\ansi\\ansicpg1253 a\\u945?b{}c\\'e1{\\header H}d\\tab e{\\b f}g\\par}");
    ASSERT_EQ(d.blocks.size(), 1u);
    const Paragraph& p = std::get<Paragraph>(d.blocks[0]);
    ASSERT_EQ(p.runs.size(), 5u);
    EXPECT_EQ(p.runs[0].text, QString::fromUtf16(u"aαbcαd"));
    EXPECT_EQ(p.runs[1].kind, Run::Tab);
    EXPECT_EQ(p.runs[2].text, QStringLiteral("e"));
    EXPECT_EQ(p.runs[3].text, QStringLiteral("f"));
    EXPECT_TRUE(p.runs[3].format.bold);
    EXPECT_EQ(p.runs[4].text, QStringLiteral("g"));
    EXPECT_EQ(p.runs[2].format, p.runs[4].format);
    ASSERT_EQ(d.headerFooter.count(Header), 1u);
    Document header;
    header.blocks = d.headerFooter.at(Header);
    EXPECT_EQ(PlainText(header), QStringLiteral("H"));
}

// A paragraph without text keeps the format its mark was left with by a
// group before it (a blank line written as "{\f0\fs22 }\par"), as one
// empty run that is written back as it came; text after such a group, or a
// paragraph that names no format, gets no empty run.
TEST(RtfReader, AnEmptyParagraphKeepsTheFormatOfItsMark)
{
    const Document d = ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}"
                               "\\pard{\\f0\\fs22 }\\par\\pard{\\f1\\fs36\\b }\\par\\pard{\\f0\\fs22 }x\\par\\pard \\par"
                               "\\trowd\\cellx2000\\pard\\intbl{\\f1\\fs16 }\\cell\\row}");
    ASSERT_EQ(d.blocks.size(), 5u);
    const Cell& cell = std::get<Table>(d.blocks[4]).rows.at(0).cells.at(0);
    struct Mark {
        const Paragraph* paragraph;
        const char* font;
        int halfPoints;
        bool bold;
    };
    for (const Mark& m : {Mark{&std::get<Paragraph>(d.blocks[0]), "Arial", 22, false},
                          Mark{&std::get<Paragraph>(d.blocks[1]), "Times", 36, true},
                          Mark{&cell.paragraphs.at(0), "Times", 16, false}}) {
        ASSERT_EQ(m.paragraph->runs.size(), 1u) << m.font << m.halfPoints;
        const rtf::Run& r = m.paragraph->runs[0];
        EXPECT_EQ(r.kind, Run::Text);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_EQ(QString(r.format.font), QString::fromLatin1(m.font));
        EXPECT_EQ(r.format.halfPoints, m.halfPoints);
        EXPECT_EQ(r.format.bold, m.bold);
    }
    const Paragraph& text = std::get<Paragraph>(d.blocks[2]);
    ASSERT_EQ(text.runs.size(), 1u);
    EXPECT_EQ(text.runs[0].text, QStringLiteral("x"));
    EXPECT_TRUE(std::get<Paragraph>(d.blocks[3]).runs.empty());
    const QByteArray written = WriteRtf(d);
    EXPECT_TRUE(written.contains("\\pard {\\f0\\fs22 }\\par")) << written.constData();
    EXPECT_TRUE(written.contains("\\pard \\par")) << written.constData();
    EXPECT_EQ(ReadRtf(written).blocks, d.blocks);
}

TEST(RtfReader, TableRowKeepsEdgesAndTexts)
{
    const Document d = ReadRtf(B("{\\rtf1 \\trowd\\cellx2000\\cellx4000\\intbl A\\cell B\\cell\\row}"));
    ASSERT_EQ(d.blocks.size(), 1u);
    const Table& t = std::get<Table>(d.blocks[0]);
    ASSERT_EQ(t.rows.size(), 1u);
    ASSERT_EQ(t.rows[0].cells.size(), 2u);
    EXPECT_EQ(t.rows[0].cells[0].rightEdge, 2000);
    EXPECT_EQ(t.rows[0].cells[1].rightEdge, 4000);
    EXPECT_EQ(t.rows[0].cells[0].paragraphs.at(0).Text(), QStringLiteral("A"));
    EXPECT_EQ(t.rows[0].cells[1].paragraphs.at(0).Text(), QStringLiteral("B"));
}

// A drawing exported as RTF: the whole header, then the picture group with
// the metafile in upper-case hex, one line per 15,000 bytes.
TEST(RtfReader, DrawingExportGivesItsMetafile)
{
    QByteArray wmf;
    for (int i = 0; i < 15001; ++i) wmf.append(char(i * 7));
    QByteArray rtf = "{\\rtf1\\ansi \\deff0{\\fonttbl{\\f0\\fmodern\\fcharset161 Arial;}}"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
                     "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;}"
                     "{\\stylesheet{\\fs18 \\snext0 Normal;}}{\\info{\\author XY}{\\operator Someone}"
                     "{\\creatim\\yr2026\\mo3\\dy4\\hr5\\min6}{\\revtim\\yr2026\\mo3\\dy4\\hr5\\min6}{\\version2}{\\edmins7}"
                     "{\\nofpages1}{\\nofwords0}{\\nofchars0}{\\vern8351}}\\paperw11907\\paperh16840\\margl1134\\margr1134\\margt1417\\margb1134"
                     "\\widowctrl\\ftnbj \\sectd \\linex0\\headery709\\footery709\\colsx709\\endnhere\\pard\\plain\\qj\\f0\\fs18 \\par\r\n"
                     "{\\pict\\wmetafile8\\picscalex100\\picscaley100\\picw2000\\pich1000\\picwgoal1136\\pichgoal568\\picbpp1 \r\n";
    rtf += wmf.left(15000).toHex().toUpper() + "\r\n" + wmf.mid(15000).toHex().toUpper() + "\r\n}";
    rtf += "\\par}";
    const Document d = ReadRtf(rtf);
    EXPECT_EQ(d.page, (Page{11907, 16840, 1134, 1134, 1417, 1134}));
    ASSERT_EQ(d.blocks.size(), 2u);
    const Paragraph& p = std::get<Paragraph>(d.blocks[1]);
    ASSERT_EQ(p.runs.size(), 1u);
    const Picture& pic = *p.runs[0].picture;
    EXPECT_EQ(p.runs[0].kind, Run::Image);
    EXPECT_EQ(pic.kind, PictureKind::Wmf);
    EXPECT_EQ(pic.data, wmf);
    EXPECT_EQ(pic.width, 2000);
    EXPECT_EQ(pic.goalWidth, 1136);
    EXPECT_EQ(pic.goalHeight, 568);
}

TEST(RtfReader, PicturesKeepTheirBytes)
{
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    struct Case { QByteArray rtf; PictureKind kind; };
    const Case cases[] = {
        {"{\\rtf1{\\pict\\pngblip\\picw4\\pich2\\picwgoal1440\\pichgoal720 89504e470d0a\r\n1a0a0000000d49484452}}", PictureKind::Png},
        {"{\\rtf1{\\*\\shppict{\\pict{\\*\\blipuid 0011}\\pngblip\\picwgoal1440\\pichgoal720\\bin16 " + png + "}}"
         "{\\nonshppict{\\pict\\wmetafile8 0102}}}", PictureKind::Png},
        {"{\\rtf1{\\pict\\jpegblip\\picwgoal1440\\pichgoal720 89504e470d0a1a0a0000000d49484452", PictureKind::Jpeg},
    };
    for (const Case& c : cases) {
        const Document d = ReadRtf(c.rtf);
        const Paragraph& p = OnlyParagraph(d);
        ASSERT_EQ(p.runs.size(), 1u) << c.rtf.constData();
        EXPECT_EQ(p.runs[0].picture->kind, c.kind);
        EXPECT_EQ(p.runs[0].picture->data, png);
        EXPECT_EQ(p.runs[0].picture->goalWidth, 1440);
        EXPECT_EQ(p.runs[0].picture->goalHeight, 720);
    }
}

// A message for the user: Greek words, Latin letters only in the names
// of the format and its units.
bool IsGreekMessage(QString text)
{
    for (const char* name : {"{\\rtf", "RTF", "byte"}) text.remove(QString::fromLatin1(name));
    bool greek = false;
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.isLetter()) return false;
        greek = greek || (c.unicode() >= 0x370 && c.unicode() <= 0x3FF);
    }
    return greek;
}

TEST(RtfReader, RefusesWhatIsNoRtfOrBrokenBeyondReading)
{
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(100000, '{');
    const QByteArray bad[] = {"abc", "", "{\\rt", deep, "{\\rtf1 \\bin9999 abc}", "{\\rtf1 \\bin-5 abc}"};
    for (const QByteArray& b : bad) {
        try {
            ReadRtf(b);
            ADD_FAILURE() << "accepted: " << b.left(40).constData();
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 321);
            EXPECT_FALSE(e.Description().isEmpty());
            EXPECT_TRUE(IsGreekMessage(e.Description())) << e.Description().toStdString();
        }
    }
    // The deepest nesting allowed still reads.
    QByteArray ok = "{\\rtf1 ";
    ok += QByteArray(kMaxGroupDepth - 1, '{') + "x";
    EXPECT_EQ(PlainText(ReadRtf(ok)), QStringLiteral("x"));
}

// A text cut anywhere after its start reads as far as it goes and is told
// to be cut; a whole one is not.
TEST(RtfReader, TellsATextCutShort)
{
    Document d;
    Paragraph p;
    p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("Αξιότιμε κύριε,")});
    Picture pic;
    pic.data = QByteArray(300, '\x5a');
    pic.width = pic.height = 10;
    p.runs.push_back(rtf::Run{rtf::Run::Image, {}, {}, pic});
    p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("με εκτίμηση")});
    d.blocks = {p, p};
    const QByteArray whole = WriteRtf(d);
    bool cut = true;
    EXPECT_EQ(ReadRtf(whole, cut), ReadRtf(whole));
    EXPECT_FALSE(cut);
    for (int tenth = 1; tenth < 10; ++tenth) {
        SCOPED_TRACE(tenth);
        cut = false;
        const Document part = ReadRtf(whole.left(whole.size() * tenth / 10), cut);
        EXPECT_TRUE(cut);
        (void)WriteRtf(part);
    }
}

// --- writer ---------------------------------------------------------------

Document OneRun(const QString& text, CharFormat f = {})
{
    if (f.font.isEmpty()) f.font = QStringLiteral("Arial");
    Paragraph p;
    p.runs.push_back(Run{Run::Text, text, f, {}});
    Document d;
    d.blocks.emplace_back(p);
    return d;
}

TEST(RtfWriter, SevenBitsCodePage1253AndUnicodeBeyond)
{
    const QByteArray out = WriteRtf(OneRun(QStringLiteral("αβγ € ş {x}\\ \U0001F600")));
    EXPECT_TRUE(out.startsWith("{\\rtf1\\ansi\\ansicpg1253\\deff0")) << out.constData();
    EXPECT_TRUE(out.contains("{\\f0\\fnil\\fcharset161 Arial;}"));
    EXPECT_TRUE(out.contains("\\uc1"));
    EXPECT_TRUE(out.contains("\\'e1\\'e2\\'e3 \\'80 \\u351? \\{x\\}\\\\ \\u-10179?\\u-8704?")) << out.constData();
    for (char c : out) EXPECT_LT(uint8_t(c), 128);
}

TEST(RtfWriter, FontKeepsItsNameAndSizeGoesInHalfPoints)
{
    CharFormat f;
    f.font = QStringLiteral("Times New Roman");
    f.halfPoints = 23;
    const QByteArray out = WriteRtf(OneRun(QStringLiteral("x"), f));
    EXPECT_TRUE(out.contains("{\\f0\\fnil\\fcharset161 Times New Roman;}"));
    EXPECT_TRUE(out.contains("\\fs23"));
}

Paragraph Para(std::vector<Run> runs, ParagraphFormat f = {})
{
    Paragraph p;
    p.format = std::move(f);
    p.runs = std::move(runs);
    return p;
}

Run T(const QString& s, CharFormat f)
{
    return Run{Run::Text, s, f, {}};
}

Run K(Run::Kind k, CharFormat f)
{
    return Run{k, {}, f, {}};
}

TEST(RtfWriter, ModelSurvivesRtfAndBack)
{
    CharFormat plain;
    plain.font = QStringLiteral("Arial");
    plain.halfPoints = 20;
    CharFormat rich = plain;
    rich.font = QStringLiteral("Times New Roman");
    rich.bold = rich.italic = rich.underline = true;
    rich.halfPoints = 23;
    rich.color = Color{255, 0, 0};
    CharFormat marked = plain;
    marked.strike = true;
    marked.highlight = Color{255, 255, 0};

    ParagraphFormat centred;
    centred.align = Align::Center;
    centred.leftIndent = 567;
    centred.firstIndent = -283;
    centred.spaceAfter = 120;
    centred.lineSpacing = 360;
    centred.lineMultiple = true;
    centred.tabs = {{1134, TabStop::Left}, {4000, TabStop::Right}, {6000, TabStop::Decimal}};
    centred.frame.top = Border{Border::Single, 15, 40};
    centred.frame.bottom = Border{Border::Double, 30, 0};

    Picture png;
    png.kind = PictureKind::Png;
    png.data = QByteArray::fromHex("89504e470d0a1a0a0000000d494844520001");
    png.width = 4;
    png.height = 2;
    png.goalWidth = 1440;
    png.goalHeight = 720;
    rtf::Run pic = K(Run::Image, plain);
    pic.picture = png;

    Table table;
    for (int r = 0; r < 2; ++r) {
        Row row;
        row.gap = 108;
        row.left = -108;
        for (int c = 0; c < 2; ++c) {
            Cell cell;
            cell.rightEdge = 3000 * (c + 1);
            cell.borders.left = cell.borders.right = Border{Border::Single, 10, 0};
            cell.paragraphs.push_back(Para({T(QStringLiteral("κελί %1.%2").arg(r).arg(c), plain)}));
            if (r == 1 && c == 1) cell.paragraphs.push_back(Para({T(QStringLiteral("δεύτερη"), rich)}, centred));
            row.cells.push_back(cell);
        }
        table.rows.push_back(row);
    }

    std::vector<Document> docs;
    {
        Document d;
        d.blocks.emplace_back(Para({T(QStringLiteral("Έντονο πλάγιο"), rich), K(Run::Tab, plain),
                                    T(QStringLiteral("a{b}c\\"), marked), K(Run::LineBreak, plain),
                                    T(QStringLiteral("ş €"), plain)}, centred));
        d.blocks.emplace_back(Para({K(Run::PageBreak, plain)}));
        d.blocks.emplace_back(Para({}));
        docs.push_back(d);
    }
    {
        Document d;
        d.page = Page{11906, 16837, 1440, 1440, 1440, 1440};
        d.blocks.emplace_back(Para({T(QStringLiteral("before"), plain)}));
        d.blocks.emplace_back(table);
        d.blocks.emplace_back(Para({pic, T(QStringLiteral("after"), plain)}));
        docs.push_back(d);
    }
    {
        Document d;                           // a table first and last
        d.blocks.emplace_back(table);
        docs.push_back(d);
    }
    docs.push_back(Document{});

    for (const Document& d : docs) {
        const QByteArray rtf = WriteRtf(d);
        Document back = ReadRtf(rtf);
        back.codePage = d.codePage;           // the writer always writes 1253
        EXPECT_TRUE(back == d) << rtf.constData();
    }
}

TEST(RtfReader, StyleSheetGivesTheParagraphStyles)
{
    // As other word processors write it: Normal without a number, a
    // character style and a table style that are no paragraph styles.
    const Document d = ReadRtf(B("{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0\\fcharset161 Arial;}{\\f1\\fcharset161 Times;}}"
                                 "{\\stylesheet{\\ql \\f0\\fs24 Normal;}{\\s1\\ql\\b\\f1\\fs32\\sbasedon0\\snext0 Heading 1;}"
                                 "{\\*\\cs10\\additive Default Paragraph Font;}{\\*\\ts11\\tsrowd Normal Table;}"
                                 "{\\s20\\f0\\fs18\\i \\'d3\\'f4\\'f5\\'eb;}{\\s21 No end}}"
                                 "\\pard\\s1 Title\\par\\pard Body\\par}"));
    ASSERT_EQ(d.styles.size(), 4u);
    EXPECT_EQ(d.styles[0].number, 0);
    EXPECT_EQ(d.styles[0].name, "Normal");
    EXPECT_EQ(d.styles[0].format.halfPoints, 24);
    EXPECT_EQ(d.styles[1].number, 1);
    EXPECT_EQ(d.styles[1].name, "Heading 1");
    EXPECT_EQ(d.styles[1].format.font, "Times");
    EXPECT_EQ(d.styles[1].format.halfPoints, 32);
    EXPECT_TRUE(d.styles[1].format.bold);
    EXPECT_EQ(d.styles[2].name, QStringLiteral("Στυλ"));
    EXPECT_TRUE(d.styles[2].format.italic);
    EXPECT_EQ(d.styles[3].name, "No end");
    ASSERT_EQ(d.blocks.size(), 2u);
    EXPECT_EQ(std::get<Paragraph>(d.blocks[0]).format.style, 1);
    EXPECT_EQ(std::get<Paragraph>(d.blocks[1]).format.style, 0);   // \pard takes the style off
    EXPECT_EQ(PlainText(d), "Title\r\nBody");                    // no style's name is text
}

TEST(RtfWriter, StylesShadingAndBulletsAreWrittenAsTheyRead)
{
    CharFormat arial;
    arial.font = QStringLiteral("Arial");
    CharFormat heading = arial;
    heading.halfPoints = 32;
    heading.bold = true;
    Document d;
    d.styles = {{0, QStringLiteral("Normal"), arial}, {1, QStringLiteral("Heading 1"), heading},
                {7, QStringLiteral("Δικό μου; στυλ"), arial}};
    ParagraphFormat styled;
    styled.style = 1;
    d.blocks.emplace_back(Para({T(QStringLiteral("Τίτλος"), heading)}, styled));
    Table t;
    Row row;
    for (int c = 0; c < 2; ++c) {
        Cell cell;
        cell.rightEdge = 2000 * (c + 1);
        cell.paragraphs.push_back(Para({T(QStringLiteral("x"), arial)}));
        if (c == 1) cell.shading = Color{255, 255, 0};
        row.cells.push_back(cell);
    }
    t.rows.push_back(row);
    d.blocks.emplace_back(t);
    for (const char16_t bullet : {u'\u2022', u'-', u'\u00B7', u'\u2192', u'\u03B1'}) {
        ParagraphFormat listed;
        listed.list.kind = ListFormat::Bullets;
        listed.list.bullet = bullet;
        d.blocks.emplace_back(Para({T(QStringLiteral("item"), arial)}, listed));
    }
    const QByteArray rtf = WriteRtf(d);
    EXPECT_TRUE(rtf.contains("{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\f0\\fs32\\b Heading 1;}"
                             "{\\s7\\f0\\fs24 \\'c4\\'e9\\'ea\\'fc \\'ec\\'ef\\'f5 \\'f3\\'f4\\'f5\\'eb;}}"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\pard\\s1 {"));
    EXPECT_TRUE(rtf.contains("\\cellx2000\\clcbpat1\\cellx4000"));
    EXPECT_TRUE(rtf.contains("{\\pntxtb \\'b7}"));            // "•" as ever
    EXPECT_TRUE(rtf.contains("{\\pntxtb -}"));
    EXPECT_TRUE(rtf.contains("{\\pntxtb \\u183?}"));
    EXPECT_TRUE(rtf.contains("{\\pntxtb \\u8594?}"));
    EXPECT_TRUE(rtf.contains("{\\pntxtb \\'e1}"));
    Document back = ReadRtf(rtf);
    back.codePage = d.codePage;
    d.styles[2].name = QStringLiteral("Δικό μου στυλ");   // ";" would end the name
    EXPECT_TRUE(back == d) << rtf.constData();
    // A document without styles writes no style sheet.
    EXPECT_FALSE(WriteRtf(Document{}).contains("stylesheet"));
}

// Another program's \pn list hangs its bullet or number by \li and \fi as
// ours does: it is read with that hang out of the paragraph's indents and
// written back with the same \li and \fi; a list of ours stays as it is.
TEST(RtfReader, ListsOfAnotherProgramKeepTheirIndentsWrittenBack)
{
    struct Case {
        const char* list;
        const char* indents;
        int left, first;                       // the model's, without the hang
    };
    const Case cases[] = {
        {"{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb \\'b7}}", "\\li360\\fi-360", 0, 0},
        {"{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360\\pnhang{\\pntxta .}}", "\\li720\\fi-360", 360, 0},
        {"{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360\\lxpnind{\\pntxtb \\'b7}}", "\\li360\\fi-360", 0, 0},
        {"{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb \\'b7}}", "\\li720\\fi-720", 720, -720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const QByteArray text = QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                                           "\\pard{\\pntext\\f1 \\'b7\\tab}") + c.list + c.indents + " item\\par}";
        const Document d = ReadRtf(text);
        ASSERT_EQ(d.blocks.size(), 1u);
        const ParagraphFormat& f = std::get<Paragraph>(d.blocks[0]).format;
        EXPECT_NE(f.list.kind, ListFormat::None);
        EXPECT_EQ(f.leftIndent, c.left);
        EXPECT_EQ(f.firstIndent, c.first);
        const QByteArray written = WriteRtf(d);
        EXPECT_TRUE(written.contains(QByteArray("}}") + c.indents + " ")) << written.constData();
        EXPECT_EQ(WriteRtf(ReadRtf(written)), written);
    }
}

TEST(RtfFile, SavedFileReadsBackAndFailureIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memo.rtf"));
    const Document d = OneRun(QStringLiteral("Αναφορά"));
    SaveRtfFile(path, d);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(PlainText(ReadRtf(f.readAll())), QStringLiteral("Αναφορά"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("memo.rtf")});

    try {
        SaveRtfFile(dir.filePath(QStringLiteral("missing/memo.rtf")), d);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 75);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("missing/memo.rtf")));
    }
}

TEST(RtfPlain, OneParagraphPerLine)
{
    CharFormat f;
    const Document d = FromPlainText(QStringLiteral("a\r\nb\tc\nd\re"), f);
    ASSERT_EQ(d.blocks.size(), 4u);
    EXPECT_EQ(PlainText(d), QStringLiteral("a\r\nb\tc\r\nd\r\ne"));
    EXPECT_EQ(std::get<Paragraph>(d.blocks[1]).runs.size(), 3u);
}

// A table inside a cell gives its rows in the cell's text, before the
// paragraph it stands before: saving as plain text keeps every word.
TEST(RtfPlain, TablesInCellsKeepTheirTexts)
{
    CharFormat f;
    const auto cell = [&](std::vector<QString> texts) {
        Cell c;
        for (const QString& t : texts) c.paragraphs.push_back(Para({T(t, f)}));
        return c;
    };
    Table deepest;
    deepest.rows.push_back(Row{0, 0, {cell({QStringLiteral("δ1")}), cell({QStringLiteral("δ2")})}});
    Cell middle = cell({QStringLiteral("γ")});
    deepest.before = 0;
    middle.tables.push_back(deepest);
    Table inner;
    inner.rows.push_back(Row{0, 0, {cell({QStringLiteral("β1")}), middle}});
    inner.rows.push_back(Row{0, 0, {cell({QStringLiteral("β3")})}});
    inner.before = 1;
    Cell outer = cell({QStringLiteral("α1"), QStringLiteral("α2")});
    outer.tables.push_back(inner);
    Table t;
    t.rows.push_back(Row{0, 0, {outer, cell({QStringLiteral("ε")})}});
    Document d;
    d.blocks.emplace_back(Para({T(QStringLiteral("πριν"), f)}));
    d.blocks.emplace_back(t);
    EXPECT_EQ(PlainText(d).toStdString(),
              QStringLiteral("πριν\r\nα1\r\nβ1\tδ1\tδ2\r\nγ\r\nβ3\r\nα2\tε").toStdString());
}

// A format's font name is shared between copies and reads as the string it
// was given; an empty name reads as a null string, as the format's default.
TEST(RtfModel, FontNameSharesAndComparesAsItsString)
{
    CharFormat a;
    EXPECT_TRUE(a.font.isEmpty());
    EXPECT_TRUE(static_cast<const QString&>(a.font).isNull());
    a.font = QStringLiteral("Arial");
    const CharFormat b = a;
    EXPECT_EQ(&static_cast<const QString&>(a.font), &static_cast<const QString&>(b.font));
    EXPECT_EQ(b.font, QStringLiteral("Arial"));
    EXPECT_EQ(QStringLiteral("Arial"), b.font);
    EXPECT_FALSE(b.font == QStringLiteral("arial"));
    CharFormat c;
    c.font = QString::fromUtf16(u"Arial");            // another copy of the same name
    EXPECT_EQ(c, b);
    c.font = c.font;                                   // itself: still the name
    EXPECT_EQ(c.font, QStringLiteral("Arial"));
    CharFormat d = std::move(c);
    EXPECT_EQ(d.font, QStringLiteral("Arial"));
    d.font = QString();
    EXPECT_TRUE(d.font.isEmpty());
    EXPECT_EQ(d, CharFormat{});
    EXPECT_EQ(QStringList{b.font}, QStringList{QStringLiteral("Arial")});
}

// Names of every kind (the first ones, a great many, long ones) read as the
// string they were set from, in copies that outlive the format they came
// from and the string itself.
TEST(RtfModel, FontNamesOfEveryKindOutliveTheirStrings)
{
    std::vector<CharFormat> formats(1200);
    for (size_t i = 0; i < formats.size(); ++i)
        formats[i].font = QStringLiteral("Γραμματοσειρά %1").arg(i);
    formats.back().font = QString(300, u'W');
    char16_t borrowed[] = u"Δανεική";
    formats.front().font = QString::fromRawData(reinterpret_cast<const QChar*>(borrowed), 7);
    borrowed[0] = u'X';
    const std::vector<CharFormat> copies = formats;
    formats.clear();
    EXPECT_EQ(copies.front().font, QStringLiteral("Δανεική"));
    for (size_t i = 1; i + 1 < copies.size(); ++i)
        EXPECT_EQ(copies[i].font, QStringLiteral("Γραμματοσειρά %1").arg(i)) << i;
    EXPECT_EQ(copies.back().font, QString(300, u'W'));
    CharFormat again;
    again.font = QStringLiteral("Γραμματοσειρά 7");
    EXPECT_EQ(again, copies[7]);
    EXPECT_FALSE(again == copies[8]);
}

// A run's kind lies beside its format: writing the format leaves the kind,
// and a run built from its four parts holds them all.
TEST(RtfModel, RunKeepsItsKindWhenItsFormatChanges)
{
    CharFormat rich;
    rich.font = QStringLiteral("Times New Roman");
    rich.bold = rich.italic = rich.underline = rich.strike = true;
    rich.color = Color{1, 2, 3};
    rich.highlight = Color{4, 5, 6};
    for (const Run::Kind kind : {Run::Text, Run::Tab, Run::LineBreak, Run::PageBreak, Run::Image}) {
        rtf::Run r{kind, QStringLiteral("x"), rich, Picture{}};
        EXPECT_EQ(r.kind, kind);
        r.format = CharFormat{};
        EXPECT_EQ(r.kind, kind);
        r.format = rich;
        EXPECT_EQ(r.kind, kind);
        EXPECT_EQ(r.format, rich);
        EXPECT_EQ(r.text, QStringLiteral("x"));
        r.kind = Run::Text;
        EXPECT_EQ(r.format, rich);
    }
    EXPECT_LE(sizeof(rtf::Run), 56u);
}

// The runs of a paragraph read share their text blocks with the runs
// around them, and a paragraph that goes gives its references up a stretch
// of runs at a time: copies of runs, of paragraphs and of the document
// keep their texts, runs changed since hold texts of their own, and
// whatever is destroyed last frees the blocks (the sanitizer build sees
// any block freed early or never).
TEST(RtfModel, CopiesKeepTheTextsOfParagraphsThatGo)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    QStringList expected;
    for (int i = 0; i < 400; ++i) {
        const QByteArray n = QByteArray::number(i);
        rtf += "para " + n + " {\\b bold " + n + "}\\tab{\\i long enough to fill blocks " + n + "} end\\par ";
        expected << QStringLiteral("para %1 bold %1\tlong enough to fill blocks %1 end").arg(i);
    }
    rtf += "}";
    std::optional<Document> read(ReadRtf(rtf));
    ASSERT_EQ(read->blocks.size(), 400u);
    auto textOf = [](const Block& b) { return std::get<Paragraph>(b).Text(); };

    std::vector<rtf::Run> runs = std::get<Paragraph>(read->blocks[7]).runs;
    const Paragraph paragraph = std::get<Paragraph>(read->blocks[200]);
    const Document whole = *read;
    // Runs changed in place get texts of their own, beside shared ones.
    Paragraph& changed = std::get<Paragraph>(read->blocks[3]);
    changed.runs[0].text += QStringLiteral("!");
    changed.runs[3].text = QStringLiteral("own");
    const QString changedText = changed.Text();
    Paragraph moved = std::move(std::get<Paragraph>(read->blocks[5]));
    read->blocks.erase(read->blocks.begin() + 10, read->blocks.begin() + 20);
    read.reset();

    EXPECT_EQ(changedText, QStringLiteral("para 3 !bold 3\town end"));
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, QStringLiteral("para 7 "));
    EXPECT_EQ(runs[2].kind, rtf::Run::Tab);
    EXPECT_EQ(runs[3].text, QStringLiteral("long enough to fill blocks 7"));
    EXPECT_EQ(runs[4].text, QStringLiteral(" end"));
    EXPECT_EQ(paragraph.Text(), expected[200]);
    EXPECT_EQ(moved.Text(), expected[5]);
    ASSERT_EQ(whole.blocks.size(), 400u);
    for (size_t i = 0; i < whole.blocks.size(); ++i) EXPECT_EQ(textOf(whole.blocks[i]), expected[int(i)]) << i;
}

// Runs whose formats come and go in more kinds than the reader keeps made
// at hand, and tables defined again between them, keep each its own format.
TEST(RtfReader, ManyFormatsInTurnKeepTheirOwn)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1 B;}}{\\colortbl;\\red1\\green2\\blue3;}";
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 12; ++i) rtf += "{\\fs" + QByteArray::number(30 + 2 * i) + (i % 2 ? "\\f1" : "") + " t}u";
    rtf += "{\\cf1 c}{\\colortbl;\\red9\\green8\\blue7;}{\\cf1 d}{\\f1 e}{\\fonttbl{\\f1 C;}}{\\f1 f}\\par}";
    const Document d = ReadRtf(rtf);
    const Paragraph& p = OnlyParagraph(d);
    ASSERT_EQ(p.runs.size(), 2u * 12 * 2 + 4);
    for (size_t n = 0; n < 2 * 12; ++n) {
        const int i = int(n % 12) + 1;
        const rtf::Run& t = p.runs[2 * n];
        EXPECT_EQ(t.text, QStringLiteral("t"));
        EXPECT_EQ(t.format.halfPoints, 30 + 2 * i) << n;
        EXPECT_EQ(t.format.font, i % 2 ? QStringLiteral("B") : QStringLiteral("A")) << n;
        EXPECT_EQ(p.runs[2 * n + 1].format.halfPoints, 24);
    }
    const size_t at = 2 * 12 * 2;
    // "u" closes the last round; the four runs after it.
    EXPECT_EQ(p.runs[at - 1].text, QStringLiteral("u"));
    EXPECT_EQ(p.runs[at].text, QStringLiteral("c"));
    EXPECT_EQ(p.runs[at].format.color, (Color{1, 2, 3}));
    EXPECT_EQ(p.runs[at + 1].text, QStringLiteral("d"));
    EXPECT_EQ(p.runs[at + 1].format.color, (Color{9, 8, 7}));
    EXPECT_EQ(p.runs[at + 2].format.font, QStringLiteral("B"));
    EXPECT_EQ(p.runs[at + 3].text, QStringLiteral("f"));
    EXPECT_EQ(p.runs[at + 3].format.font, QStringLiteral("C"));
}

// A format equal to the open run's, named by other words (\f0 when the
// default font is 0), goes on in the run: found with the formats made last,
// and as well after a style sheet made so many that the open run's was
// dropped from them.
TEST(RtfReader, EqualFormatUnderOtherWordsGoesOnInTheRun)
{
    QByteArray styles = "{\\stylesheet";
    for (int i = 1; i <= 12; ++i)
        styles += "{\\s" + QByteArray::number(i) + "\\fs" + QByteArray::number(20 + 2 * i) + " S" + QByteArray::number(i) + ";}";
    styles += "}";
    for (const QByteArray& between : {QByteArray(), styles}) {
        const Document d = ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}a" + between
                                   + "\\f0 b\\plain\\f0\\fs24 c{\\b d}\\f0 e\\par}");
        const Paragraph& p = OnlyParagraph(d);
        ASSERT_EQ(p.runs.size(), 3u) << between.size();
        EXPECT_EQ(p.runs[0].text, QStringLiteral("abc"));
        EXPECT_EQ(p.runs[0].format.font, QStringLiteral("Arial"));
        EXPECT_EQ(p.runs[1].text, QStringLiteral("d"));
        EXPECT_TRUE(p.runs[1].format.bold);
        EXPECT_EQ(p.runs[2].text, QStringLiteral("e"));
        EXPECT_EQ(p.runs[2].format, p.runs[0].format);
        EXPECT_EQ(d.styles.size(), between.isEmpty() ? 0u : 12u);
    }
}

// A group's paragraph format is its own once it changes it, and the format
// around it comes back when it closes; a group inside that changes nothing
// has the format of the group around it.
TEST(RtfReader, GroupsKeepTheParagraphFormatAroundThem)
{
    const Document d = ReadRtf("{\\rtf1\\ansi\\qc a{\\ql\\li200 b\\par}c\\par{\\pard\\qr{\\b d\\par}}e\\par}");
    ASSERT_EQ(d.blocks.size(), 4u);
    const auto& ab = std::get<Paragraph>(d.blocks[0]);
    EXPECT_EQ(ab.Text(), QStringLiteral("ab"));
    EXPECT_EQ(ab.format.align, Align::Left);
    EXPECT_EQ(ab.format.leftIndent, 200);
    const auto& c = std::get<Paragraph>(d.blocks[1]);
    EXPECT_EQ(c.Text(), QStringLiteral("c"));
    EXPECT_EQ(c.format.align, Align::Center);
    EXPECT_EQ(c.format.leftIndent, 0);
    const auto& dd = std::get<Paragraph>(d.blocks[2]);
    EXPECT_EQ(dd.Text(), QStringLiteral("d"));
    EXPECT_EQ(dd.format.align, Align::Right);
    const auto& e = std::get<Paragraph>(d.blocks[3]);
    EXPECT_EQ(e.Text(), QStringLiteral("e"));
    EXPECT_EQ(e.format.align, Align::Center);
}

// Text bytes are taken in blocks: a mark, a line end, a tab or a high byte
// at any place of a block, or past its end, ends or decodes it the same.
TEST(RtfReader, TextBytesEndAndDecodeAtEveryPlace)
{
    for (int n = 0; n <= 40; ++n) {
        for (int at = -1; at < n; ++at) {
            for (const char special : {char(0xE1), '\t', '\n', '{'}) {
                QByteArray bytes;
                QString text;
                for (int i = 0; i < n; ++i) {
                    const char c = char('a' + i % 26);
                    if (i != at) {
                        bytes += c;
                        text += QLatin1Char(c);
                    } else if (special == '{') {
                        bytes += "{\\b x}";
                        text += u'x';
                    } else {
                        bytes += special;
                        text += special == char(0xE1) ? QString(u'α') : special == '\t' ? QStringLiteral("\t") : QString();
                    }
                }
                const Document d = ReadRtf("{\\rtf1\\ansi\\ansicpg1253 " + bytes + "\\par}");
                ASSERT_EQ(PlainText(d), text) << n << " " << at << " " << int(special);
            }
        }
    }
}

// A control word with sixteen bytes after its first letter is read from
// those bytes at once, one nearer the end byte by byte: both readings give
// the same, whatever the word's length, number and delimiter.
TEST(RtfReader, ControlWordsReadAlikeNearTheEndAndBeforeIt)
{
    const char* const words[] = {
        "fs20", "fs20 ", "fs-20", "fs-20 ", "fs-", "fs- ", "fs1234567", "fs12345678", "fs99999999999", "fs-99999999999",
        "f1", "f-1", "f1-2", "b", "b0", "b1 ", "i0", "ul", "ulnone", "ulnone ", "cf2", "cf2-", "highlight3", "plain",
        "u945", "u945 ", "u-1279", "u-1279?", "uc2\\u945 ab", "FS20", "fsx", "fs20x", "abcdefg1", "abcdefgh1",
        "pnlvlblt", "listoverridetable", "lang1032", "par", "pard", "tab", "'e1", "~", "-"};
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0 A;}{\\f1 B;}}{\\colortbl;\\red1\\green2\\blue3;\\red4\\green5\\blue6;}";
    for (const char* w : words) {
        const QByteArray near = head + "\\" + w + "x}";
        bool nearCut = true, farCut = true;
        const Document a = ReadRtf(near, nearCut);
        const Document b = ReadRtf(near + QByteArray(16, ' '), farCut);   // read no further than its "}"
        EXPECT_EQ(a, b) << w;
        EXPECT_EQ(nearCut, farCut) << w;
        EXPECT_FALSE(nearCut) << w;
    }
}

} // namespace
