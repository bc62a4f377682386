// The offer as laid out on a small job: headings, column-header rows,
// numbering, shading, the texts around it, its RTF copy and its failures.
#include "quotation/documents/DocumentTexts.h"
#include "tests/quotation/documents/DocumentsFixture.h"
#include "quotation/db/TavloraState.h"
#include <QDir>
#include <QFile>

namespace {

using testsupport::Logged;

// The table rows as Lines() gives them: cells joined by bars inside brackets, so a row can't be
// mistaken for a heading or a text line.
const QString Header = QStringLiteral("[ΑΑ|Περιγραφή|Μονάδα|Τιμή|Εκπτωση]");
// Five empty cells, hence four bars. This row follows Header in each group of the expected lists.
const QString Empty5 = QStringLiteral("[||||]");

class OfferTest : public testsupport::DocumentsTest {
protected:
    // Two categories, the first with two subcategories; a hidden work in
    // the first, an unselected one in the second.
    void SmallJob()
    {
        Category(1, QStringLiteral("Κ1"));
        Category(2, QStringLiteral("Κ2"));
        Subcategory(11, 1, QStringLiteral("Υ1"));
        Subcategory(12, 1, QStringLiteral("Υ2"));
        Subcategory(21, 2, QStringLiteral("Υ3"));
        // Fields left out here take the fixture's defaults, which the expected rows show as unit
        // m, price 10,00 and no discount.
        AddWork({.aa = 1, .category = 1, .subcategory = 11, .description = QStringLiteral("w1"), .position = 1});
        // Hidden: w2 is in no expected list, and it uses up no number, so w3 prints as 2 though
        // its position is 3.
        AddWork({.aa = 2, .category = 1, .subcategory = 11, .description = QStringLiteral("w2"), .shown = false,
                 .position = 2});
        AddWork({.aa = 3, .category = 1, .subcategory = 11, .description = QStringLiteral("w3"), .percent = 12.5,
                 .position = 3});
        AddWork({.aa = 4, .category = 1, .subcategory = 12, .description = QStringLiteral("w4")});
        // Unselected: w4 is left alone under Υ2.
        AddWork({.aa = 5, .category = 1, .subcategory = 12, .description = QStringLiteral("w5"), .selected = false});
        AddWork({.aa = 6, .category = 2, .subcategory = 21, .description = QStringLiteral("w6")});
        // Each text has three parts parted by ***. The offer's expected lines hold only the first
        // part of each, so a wrong split would show up there.
        Exec(QStringLiteral("update taytothta set Eisagvgh = ?, Epilogos = ?"),
             {QStringLiteral("Εισαγωγή***Epimetrhsh***Μέτρηση"), QStringLiteral("Επίλογος***epimetrhsh***Μέτρηση")});
    }
    // Must be the very path Load(0) writes its copy to. The failure test puts first an old file
    // and then a directory in its way.
    QString Rtf() const { return dir.filePath(QStringLiteral("050324102012.rtf")); }
};

} // namespace

TEST(OfferTexts, Rows)
{
    using namespace DocumentTexts;
    // A zero discount prints as an empty cell, not 0,00, so the joined row ends in a bar.
    EXPECT_EQ(OfferRowCells(4, QStringLiteral("Σποτ"), QStringLiteral("Τεμ."), rt::Variant(1234.5f), rt::Variant(0.0f))
                  .join(u'|'),
              QStringLiteral("4|Σποτ|Τεμ.|1.234,50|"));
    EXPECT_EQ(OfferRowCells(4, QStringLiteral("Σποτ"), QStringLiteral("m"), rt::Variant(1.0f), rt::Variant(12.5f))
                  .join(u'|'),
              QStringLiteral("4|Σποτ|m|1,00|12,50"));
}

TEST_F(OfferTest, CategoriesSubcategoriesAndTheirRows)
{
    SmallJob();
    Ektypvsh& w = Load(0);
    EXPECT_EQ(w.TableFormat, QStringLiteral(">12mm|75mm|12mm|>20mm|>18mm"));
    // Numbering restarts at each subcategory, and the category heading is repeated above its
    // second one. One blank line parts subcategories, two part categories.
    EXPECT_EQ(Lines(), QStringList({"Εισαγωγή", "", "Κ1", "Υ1", Header, Empty5, "[1|w1|m|10,00|]", "[2|w3|m|10,00|12,50]",
                                    "", "Κ1", "Υ2", Header, Empty5, "[1|w4|m|10,00|]",
                                    "", "", "Κ2", "Υ3", Header, Empty5, "[1|w6|m|10,00|]",
                                    "\r", "Επίλογος", "\r"}));
    // Rows 2, 4 ... after each subcategory heading are shaded.
    EXPECT_EQ(testsupport::RowShades(*w.Tg), (std::vector<long>{-1, 12648384, -1, -1}));
    const rtf::Paragraph* category = testsupport::ParagraphOf(*w.Tg, QStringLiteral("Κ1"));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->runs.front().format.color, (rtf::Color{255, 0, 0}));
    // No page setup: the engine's own left margin stays.
    EXPECT_EQ(w.Tg->MarginLeft(), 1440);
    EXPECT_TRUE(forms::Script::Log().empty());

    // The copy beside the job file.
    QFile copy(Rtf());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QString text = rtf::PlainText(rtf::ReadRtf(copy.readAll()));
    // One work from the first category and one from the last, so a copy cut short fails. The tab
    // shows that the name is followed by another cell.
    EXPECT_TRUE(text.contains(QStringLiteral("w1\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("w6\t")));
}

TEST_F(OfferTest, TwoSubcategoriesOfOneNameStayTwoGroups)
{
    // An imported price list may give two subcategories of a category the
    // same name: each keeps its heading, its numbering and its own memo.
    SmallJob();
    // Subcategories 11 and 12 now share both category and name. Grouping by name would put w4
    // under the first heading as number 3 and mix up the memos.
    Exec(QStringLiteral("update ypokathgoria set perigrafh = 'Υ1' where aa = 12"));
    Exec(QStringLiteral("insert into memoYpokathgorias (aa_ypokathgorias, memo) values (11, 'Σημείωση Α'), "
                        "(12, 'Σημείωση Β')"));
    Params(QStringLiteral("pro_na_typonete_memo = 1"));
    Load(0);
    EXPECT_EQ(Lines(), QStringList({"Εισαγωγή", "", "Κ1", "Υ1", Header, Empty5, "[1|w1|m|10,00|]",
                                    "[2|w3|m|10,00|12,50]", "Σημείωση Α", "", "Κ1", "Υ1", Header, Empty5,
                                    "[1|w4|m|10,00|]", "Σημείωση Β", "", "", "Κ2", "Υ3", Header, Empty5,
                                    "[1|w6|m|10,00|]", "\r", "Επίλογος", "\r"}));
}

TEST_F(OfferTest, SwitchesShapeTheHeadings)
{
    SmallJob();
    Params(QStringLiteral("Pro_kathgoria = 0"));
    Load(0);
    // With the switch off, the category heading goes only above the first subcategory of each
    // category: Κ1 still stands above Υ2.
    EXPECT_EQ(Lines(), QStringList({"Εισαγωγή", "Υ1", Header, Empty5, "[1|w1|m|10,00|]", "[2|w3|m|10,00|12,50]",
                                    "", "Κ1", "Υ2", Header, Empty5, "[1|w4|m|10,00|]",
                                    "", "Υ3", Header, Empty5, "[1|w6|m|10,00|]", "\r", "Επίλογος", "\r"}));

    // Pro_kathgoria is on again, so the headings vanish through Xvris_kathgories alone. The
    // numbering then runs on from 1 to 4 across the groups, whose blank lines stay. With
    // spros_timh at 0 the price cell is empty and its column 0mm wide.
    Params(QStringLiteral("Pro_kathgoria = 1, Xvris_kathgories = 1, spros_timh = 0"));
    Ektypvsh& w = Load(0);
    EXPECT_EQ(Lines(), QStringList({"Εισαγωγή", "[1|w1|m||]", "[2|w3|m||12,50]", "", "[3|w4|m||]", "",
                                    "[4|w6|m||]", "\r", "Επίλογος", "\r"}));
    EXPECT_EQ(w.TableFormat, QStringLiteral(">12mm|75mm|12mm|>0mm|>18mm"));
}

TEST_F(OfferTest, WithoutSelectedWorksOnlyTheNotice)
{
    SmallJob();
    // No where clause: every work is unselected, and then even the introduction and the epilogue
    // are left out.
    Exec(QStringLiteral("update ergasies set einai_epilegmenh = 0"));
    Load(0);
    EXPECT_EQ(Lines(), QStringList({"Δεν υπάρχουν στοιχεία για εκτύπωση"}));
}

TEST_F(OfferTest, FailuresAreToldAndThePreviousCopyStays)
{
    SmallJob();
    QFile old(Rtf());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    // Closing flushes the bytes to disk, so the later comparison reads a complete old copy.
    old.close();
    // The job's own row is gone, so the load stops at 3021, the DAO error for no current record,
    // before the copy is touched.
    Exec(QStringLiteral("delete from taytothta"));
    Ektypvsh& w = Load(0);
    EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό 3021")));
    EXPECT_EQ(w.Tg->PageCount(), 0);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old copy"));
    old.close();

    // A copy that cannot be written is told; the offer is still shown.
    Exec(QStringLiteral("insert into taytothta (aa) values (1)"));
    // The old file has to go first, since mkdir fails on a name already taken. A directory there
    // can't be opened for writing, which brings error 75.
    ASSERT_TRUE(QFile::remove(Rtf()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("050324102012.rtf")));
    forms::Script::ClearLog();
    Ektypvsh& shown = Load(0);
    EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό 75")));
    EXPECT_GT(shown.Tg->PageCount(), 0);
}

TEST_F(OfferTest, ALetterheadDistanceBelowThePageIsToldNotPrintedAsBlankPages)
{
    SmallJob();
    Params(QStringLiteral("se_leyko_xarti = 0, apostash_logo = 300"));
    for (int mode : {0, 1, 2}) {
        // Cleared for each mode, or the message of mode 0 would satisfy the check for modes 1 and
        // 2.
        forms::Script::ClearLog();
        Ektypvsh& w = Load(mode);
        EXPECT_TRUE(Logged(forms::Prompt::Message,
                           QStringLiteral("Λάθος με αριθμό 380 και περιγραφή Η απόσταση LOGO από την κεφαλίδα "
                                          "(300 mm) δεν αφήνει χώρο στη σελίδα")))
            << mode;
        EXPECT_EQ(w.Tg->PageCount(), 0) << mode;
    }
    // The refusal comes before the copy is written, so not even an empty file is left behind.
    EXPECT_FALSE(QFile::exists(Rtf()));
}
