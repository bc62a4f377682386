// The page layout a document carries in RTF: tables inside cells,
// sections with their own page setup, pictures fixed on the page and the
// view it is shown in; what other writers give and what ours reads back.
#include "platform/rtf/Rtf.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace rtf;

namespace {

Paragraph LayoutPara(const QString& text)
{
    Paragraph p;
    CharFormat f;
    f.font = QStringLiteral("Arial");
    p.runs.push_back(Run{Run::Text, text, f, {}});
    return p;
}

Cell LayoutCell(int edge, std::vector<QString> texts)
{
    Cell c;
    c.rightEdge = edge;
    for (const QString& t : texts) c.paragraphs.push_back(LayoutPara(t));
    return c;
}

Table LayoutTable(std::vector<Cell> cells, int before = 0)
{
    Table t;
    Row r;
    r.gap = 108;
    r.cells = std::move(cells);
    t.rows.push_back(std::move(r));
    t.before = before;
    return t;
}

Picture LayoutPicture()
{
    Picture p;
    p.kind = PictureKind::Png;
    p.data = QByteArray::fromHex("89504e470d0a1a0a");
    p.width = p.height = 40;
    return p;
}

// Three levels of tables, two sections of different pages, a fixed
// picture and the view: written, read and written again the same.
TEST(RtfLayout, NestedTablesSectionsAndFixedPicturesReadBackUnchanged)
{
    Document d;
    d.blocks.emplace_back(LayoutPara(QStringLiteral("Αρχή")));
    Cell outer = LayoutCell(4000, {QStringLiteral("πριν"), QStringLiteral("μετά")});
    Cell middle = LayoutCell(1500, {QStringLiteral("μέσα")});
    middle.tables.push_back(LayoutTable({LayoutCell(700, {QStringLiteral("βαθιά")})}, 0));
    Table inner = LayoutTable({middle, LayoutCell(3000, {QStringLiteral("δίπλα"), QStringLiteral("κάτω")})}, 1);
    inner.rows.push_back(inner.rows.front());
    outer.tables.push_back(inner);
    Table t = LayoutTable({outer, LayoutCell(8000, {QStringLiteral("δεξιά")})});
    t.rows.front().cells[1].shading = Color{200, 220, 240};
    d.blocks.emplace_back(t);
    d.blocks.emplace_back(LayoutPara(QStringLiteral("Τέλος πρώτου")));
    d.blocks.emplace_back(LayoutPara(QStringLiteral("Οριζόντια σελίδα")));
    d.blocks.emplace_back(LayoutTable({LayoutCell(2000, {QStringLiteral("πίνακας")})}));
    d.blocks.emplace_back(LayoutPara(QStringLiteral("Τρίτο")));
    Page landscape;
    landscape.width = 16837;
    landscape.height = 11906;
    landscape.marginLeft = 1000;
    d.sections.push_back(Section{3, landscape});
    d.sections.push_back(Section{5, Page{}});
    d.fixedPictures.push_back(FixedPicture{LayoutPicture(), 1, 2835, 4536, 2});
    d.fixedPictures.push_back(FixedPicture{LayoutPicture(), 2, 100, 200, -1});
    d.viewMode = 2;

    const QByteArray bytes = WriteRtf(d);
    for (const char* words : {"\\itap3", "\\nestcell", "{\\*\\nesttableprops\\trowd",
                              "\\sect\r\n\\sectd\\pgwsxn16837\\pghsxn11906\\marglsxn1000", "\\shpleft2835\\shptop4536",
                              "\\viewkind1\\lxviewmode2"})
        EXPECT_TRUE(bytes.contains(words)) << words << "\n" << bytes.constData();
    Document back = ReadRtf(bytes);
    back.codePage = d.codePage;
    EXPECT_EQ(back.sections, d.sections);
    EXPECT_EQ(back.fixedPictures, d.fixedPictures);
    EXPECT_EQ(back.blocks, d.blocks);
    EXPECT_EQ(back, d);
    EXPECT_EQ(WriteRtf(back), bytes);
}

// What another word processor writes: a nested row's definition after its
// cells, a paragraph for readers without nesting, section words after \sect.
TEST(RtfLayout, ReadsTheNestingAndSectionsOfOtherWriters)
{
    const Document d = ReadRtf(QByteArray(
        "{\\rtf1\\ansi\\paperw11906\\paperh16837\\margl1800\\margr1800\\margt1440\\margb1440"
        "\\trowd\\trgaph108\\cellx4000\\cellx8000\n"
        "\\pard\\intbl\\itap1 outer a\\par\n"
        "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\clcbpat1\\cellx2000\\nestrow}"
        "{\\nonesttables\\par}\n"
        "\\pard\\intbl\\itap1 after\\cell outer b\\cell\\trowd\\trgaph108\\cellx4000\\cellx8000\\row\n"
        "\\pard body\\sect\\sectd\\lndscpsxn\\pgwsxn16837\\pghsxn11906\\margtsxn720\n"
        "\\pard wide\\par\\sect}"));
    ASSERT_EQ(d.blocks.size(), 3u);
    const Table& t = std::get<Table>(d.blocks[0]);
    ASSERT_EQ(t.rows.size(), 1u);
    ASSERT_EQ(t.rows[0].cells.size(), 2u);
    const Cell& a = t.rows[0].cells[0];
    ASSERT_EQ(a.paragraphs.size(), 2u);
    EXPECT_EQ(a.paragraphs[0].Text(), QStringLiteral("outer a"));
    EXPECT_EQ(a.paragraphs[1].Text(), QStringLiteral("after"));
    ASSERT_EQ(a.tables.size(), 1u);
    EXPECT_EQ(a.tables[0].before, 1);
    ASSERT_EQ(a.tables[0].rows.size(), 1u);
    const Row& in = a.tables[0].rows[0];
    ASSERT_EQ(in.cells.size(), 2u);
    EXPECT_EQ(in.cells[0].paragraphs.at(0).Text(), QStringLiteral("in1"));
    EXPECT_EQ(in.cells[1].paragraphs.at(0).Text(), QStringLiteral("in2"));
    EXPECT_EQ(in.cells[0].rightEdge, 1000);
    EXPECT_EQ(in.cells[1].rightEdge, 2000);
    EXPECT_EQ(t.rows[0].cells[1].paragraphs.at(0).Text(), QStringLiteral("outer b"));
    EXPECT_EQ(t.rows[0].cells[0].rightEdge, 4000);
    EXPECT_EQ(std::get<Paragraph>(d.blocks[1]).Text(), QStringLiteral("body"));
    EXPECT_EQ(std::get<Paragraph>(d.blocks[2]).Text(), QStringLiteral("wide"));
    // the break at the end begins no section
    ASSERT_EQ(d.sections.size(), 1u);
    EXPECT_EQ(d.sections[0].block, 2u);
    EXPECT_EQ(d.sections[0].page.width, 16837);
    EXPECT_EQ(d.sections[0].page.height, 11906);
    EXPECT_EQ(d.sections[0].page.marginTop, 720);
    EXPECT_EQ(d.sections[0].page.marginLeft, 1800);
    EXPECT_EQ(d.page.width, 11906);
    EXPECT_EQ(d.viewMode, -1);
}

// \sectd gives a section the document's own page (\paperw and its words),
// not the page of the section before: a landscape first section is
// followed by pages of the document's size again.
TEST(RtfLayout, SectdGivesTheDocumentsPageNotThePreviousSections)
{
    const Document d = ReadRtf(QByteArray(
        "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1000\\margr1000\\margt900\\margb900"
        "\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240\\marglsxn500\n"
        "\\pard wide\\par\\sect\\sectd\n"
        "\\pard tall\\par\\sect\\sectd\\pgwsxn16837\\pghsxn11906\n"
        "\\pard a4\\par}"));
    ASSERT_EQ(d.blocks.size(), 3u);
    // The first section's own words are its page.
    EXPECT_EQ(d.page, (Page{15840, 12240, 500, 1000, 900, 900}));
    ASSERT_EQ(d.sections.size(), 2u);
    EXPECT_EQ(d.sections[0].block, 1u);
    EXPECT_EQ(d.sections[0].page, (Page{12240, 15840, 1000, 1000, 900, 900}));
    EXPECT_EQ(d.sections[1].block, 2u);
    EXPECT_EQ(d.sections[1].page, (Page{16837, 11906, 1000, 1000, 900, 900}));
    // Written and read again, every section keeps its page.
    const Document back = ReadRtf(WriteRtf(d));
    EXPECT_EQ(back.page, d.page);
    EXPECT_EQ(back.sections, d.sections);
}

// A text cut anywhere, or nesting deeper than tables go, reads as far as
// it goes: every table level and section it began is closed.
TEST(RtfLayout, CutOrOverDeepNestingReadsAsFarAsItGoes)
{
    Document d;
    Cell outer = LayoutCell(4000, {QStringLiteral("a"), QStringLiteral("b")});
    Cell middle = LayoutCell(1500, {QStringLiteral("c")});
    middle.tables.push_back(LayoutTable({LayoutCell(700, {QStringLiteral("d")})}, 0));
    outer.tables.push_back(LayoutTable({middle}, 1));
    d.blocks.emplace_back(LayoutTable({outer}));
    d.blocks.emplace_back(LayoutPara(QStringLiteral("e")));
    d.blocks.emplace_back(LayoutPara(QStringLiteral("f")));
    d.sections.push_back(Section{2, Page{}});
    const QByteArray bytes = WriteRtf(d);
    for (qsizetype n = 5; n < bytes.size(); ++n) {
        bool cut = false;
        const Document part = ReadRtf(bytes.left(n), cut);
        EXPECT_TRUE(cut) << n;
        for (const Section& s : part.sections) EXPECT_LT(s.block, part.blocks.size()) << n;
    }
    const Document deep = ReadRtf("{\\rtf1\\trowd\\cellx1000\\pard\\intbl\\itap99 x\\nestcell"
                                  "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\pard\\intbl y\\cell\\row}");
    ASSERT_EQ(deep.blocks.size(), 1u);
    const Cell* cell = &std::get<Table>(deep.blocks[0]).rows.at(0).cells.at(0);
    int levels = 1;
    while (!cell->tables.empty()) {
        cell = &cell->tables[0].rows.at(0).cells.at(0);
        ++levels;
    }
    EXPECT_EQ(levels, kMaxTableLevel);
    EXPECT_EQ(cell->paragraphs.at(0).Text(), QStringLiteral("x"));

    // A header group amid a nested table leaves the table to the body.
    const Document amid = ReadRtf("{\\rtf1\\trowd\\cellx1000\\pard\\intbl\\itap2 x\\nestcell{\\header \\pard h\\par}"
                                  "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\pard\\intbl y\\cell\\row}");
    ASSERT_EQ(amid.blocks.size(), 1u);
    const Cell& outer2 = std::get<Table>(amid.blocks[0]).rows.at(0).cells.at(0);
    ASSERT_EQ(outer2.tables.size(), 1u);
    EXPECT_EQ(outer2.tables[0].rows.at(0).cells.at(0).paragraphs.at(0).Text(), QStringLiteral("x"));
    EXPECT_EQ(std::get<Paragraph>(amid.headerFooter.at(Header).at(0)).Text(), QStringLiteral("h"));
}

// Tables nested deeper than RTF's levels go (a page read from HTML nests
// as deep as it likes) keep their texts in the deepest cell written, in
// their order, as the reader reads deeper levels into the deepest.
TEST(RtfLayout, TablesDeeperThanTheLevelsKeepTheirTexts)
{
    const int depth = kMaxTableLevel + 3;
    Table inner = LayoutTable({LayoutCell(500, {QStringLiteral("L%1").arg(depth)})});
    for (int level = depth - 1; level >= 1; --level) {
        Cell c = LayoutCell(500 + level, {QStringLiteral("L%1").arg(level)});
        c.paragraphs.push_back(LayoutPara(QStringLiteral("M%1").arg(level)));
        inner.before = 1;
        c.tables.push_back(inner);
        inner = LayoutTable({c, LayoutCell(3000, {QStringLiteral("R%1").arg(level)})});
    }
    Document d;
    d.blocks.emplace_back(inner);
    const Document back = ReadRtf(WriteRtf(d));
    ASSERT_EQ(back.blocks.size(), 1u);
    // down the first cells to the deepest level written
    const Cell* cell = &std::get<Table>(back.blocks[0]).rows.at(0).cells.at(0);
    for (int level = 1; level < kMaxTableLevel; ++level) {
        ASSERT_EQ(cell->tables.size(), 1u) << level;
        cell = &cell->tables[0].rows.at(0).cells.at(0);
    }
    EXPECT_TRUE(cell->tables.empty());
    QStringList texts;
    for (const Paragraph& p : cell->paragraphs) texts << p.Text();
    QStringList want{QStringLiteral("L%1").arg(kMaxTableLevel)};
    for (int level = kMaxTableLevel + 1; level <= depth; ++level) want << QStringLiteral("L%1").arg(level);
    for (int level = depth - 1; level > kMaxTableLevel; --level)
        want << QStringLiteral("M%1").arg(level) << QStringLiteral("R%1").arg(level);
    want << QStringLiteral("M%1").arg(kMaxTableLevel);
    EXPECT_EQ(texts.join(u'|').toStdString(), want.join(u'|').toStdString());
}

struct ShapeCase {
    const char* place;                  // the shape's words
    bool fixed;
    int x, y, page;
};

class RtfShape : public ::testing::TestWithParam<ShapeCase> {};

// A shape's picture placed from the page or its margins stands there,
// anchored to its paragraph; one placed by the paragraph stays in the line.
TEST_P(RtfShape, PlacedPictureIsFixedOrInline)
{
    const ShapeCase& c = GetParam();
    const QByteArray rtf = QByteArray("{\\rtf1\\ansi\\margl1800\\margt1440 \\pard first\\par\\pard second{\\shp{\\*\\shpinst")
                           + c.place + "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw4\\pich4 89504e47}}}}}\\par}";
    const Document d = ReadRtf(rtf);
    ASSERT_EQ(d.blocks.size(), 2u);
    const Paragraph& second = std::get<Paragraph>(d.blocks[1]);
    if (!c.fixed) {
        EXPECT_TRUE(d.fixedPictures.empty());
        EXPECT_EQ(second.runs.back().kind, Run::Image);
        return;
    }
    ASSERT_EQ(d.fixedPictures.size(), 1u);
    const FixedPicture& f = d.fixedPictures[0];
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.page, c.page);
    EXPECT_EQ(f.anchor, 1);
    EXPECT_EQ(f.picture.data, QByteArray::fromHex("89504e47"));
    EXPECT_EQ(second.Text(), QStringLiteral("second"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfShape, ::testing::Values(
    ShapeCase{"\\shpleft2835\\shptop4536\\shpbxpage\\shpbypage", true, 2835, 4536, 0},
    ShapeCase{"\\shpleft2835\\shptop4536\\shpbxpage\\shpbypage{\\*\\lxpage3}", true, 2835, 4536, 3},
    ShapeCase{"\\shpleft100\\shptop200\\shpbxmargin\\shpbymargin", true, 1900, 1640, 0},
    ShapeCase{"\\shpleft100\\shptop200\\shpbxcolumn\\shpbypara", false, 0, 0, 0}));

struct ViewCase {
    int mode;
    const char* words;
};

class RtfView : public ::testing::TestWithParam<ViewCase> {};

// The view a document is shown in goes with it; a document that says
// nothing of it reads as saying nothing.
TEST_P(RtfView, ViewModeIsKept)
{
    Document d;
    d.blocks.emplace_back(LayoutPara(QStringLiteral("x")));
    d.viewMode = GetParam().mode;
    const QByteArray bytes = WriteRtf(d);
    EXPECT_TRUE(bytes.contains(GetParam().words)) << bytes.constData();
    EXPECT_EQ(ReadRtf(bytes).viewMode, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfView, ::testing::Values(ViewCase{-1, "\\viewkind4\\uc1"}, ViewCase{0, "\\viewkind4\\lxviewmode0"},
                                                         ViewCase{1, "\\viewkind1\\lxviewmode1"},
                                                         ViewCase{2, "\\viewkind1\\lxviewmode2"}));

} // namespace
