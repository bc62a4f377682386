// The materials of a job without the form: keys, arithmetic, sums, the check
// before a save and the table's reads and writes.
#include "quotation/jobs/Materials.h"
#include "tests/quotation/jobs/PriceListFixture.h"

namespace {

using Materials::GridRow;

// Tests on the stored rows work on the Ylika table in JobDb. The tests named MaterialsRow and
// MaterialsSums need no database and do without this fixture.
class MaterialsTest : public pricelisttest::PriceListTest {
protected:
    // Stores a row by the same steps as the program: a free key, a row built from the work, then
    // the insert. The category also goes to Insert as the number of the work, which is enough
    // where the two need not differ.
    void Add(const QDateTime& at, int32_t category, const char* description, double quantity = 1)
    {
        // NewKey asks through this function whether a key is taken, so it needs no database of its
        // own.
        const double key = Materials::NewKey(at, [&](double k) { return Materials::KeyExists(*JobDb, k); });
        GridRow row = Materials::NewRow(key, at.date(), QString::number(category), QStringLiteral("1"),
                                        QString::fromUtf8(description), QStringLiteral("2"), QStringLiteral("0"));
        // NewRow starts with quantity 0 and total 0. Only the quantity is replaced here, so the
        // total stays 0.
        row[Materials::ColQuantity] = rt::SingleText(float(quantity));
        Materials::Insert(*JobDb, row, category);
    }
    static QStringList Column(const std::vector<GridRow>& rows, int col)
    {
        QStringList out;
        for (const GridRow& r : rows)
            out << r[col];
        return out;
    }
};

// The fixed time of day means that two rows of the same date ask for the same key unless a test
// passes other hours.
QDateTime At(int d, int m, int y, int h = 14, int n = 5, int s = 9)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

TEST(MaterialsRow, NewRowFromTheClockAndTheWork)
{
    const QDateTime now = At(2, 3, 2024);
    // The key is the clock written as day, month, two-digit year, hour, minute and second: 02 03
    // 24 14 05 09. As a number it loses the leading zero. An empty function means that no key is
    // looked up.
    EXPECT_EQ(Materials::NewKey(now, {}), 20324140509.0);
    const double taken = 20324140509.0;
    // A taken key is raised by one, so the last digits are not strictly the second of creation.
    EXPECT_EQ(Materials::NewKey(now, [&](double k) { return k == taken; }), 20324140510.0);
    const GridRow row = Materials::NewRow(20324140509.0, now.date(), "1", "2", "Καλώδιο", "12,50", "10");
    // In a new row the key is padded to twelve digits. The unit value is 12,50 less 10 percent, or
    // 11,25; quantity, total and purchase value start at 0, and notes are empty.
    EXPECT_EQ(row.join('|'), QStringLiteral("020324140509|1|2|Καλώδιο||02/03/2024|0|11,25|0||0"));
    // Unlike the cell of a new row, KeyText does not pad, so the two texts of one key can differ
    // by a leading zero and are better compared as numbers.
    EXPECT_EQ(Materials::KeyText(20324140510.0), QStringLiteral("20324140510"));
}

// The unit value is the price less its discount, formed in double and
// rounded once to a Single: no extra rounding of the product or quotient
// shows in its last digits.
TEST(MaterialsRow, NetPriceRoundedOnceAsASingle)
{
    struct Case {
        const char* price;
        const char* discount;
        const char* unitValue;
    };
    // For example 1,02 less 6,5 percent is 1,02 times 0,935, or 0,9537. The cell keeps all the
    // digits and is not cut to cents.
    const Case cases[] = {
        {"12,50", "10", "11,25"},   {"1,01", "40", "0,606"},   {"1,02", "6,5", "0,9537"},
        {"1,01", "31,5", "0,69185"}, {"1,01", "42", "0,5858"}, {"19,99", "0", "19,99"},
    };
    for (const Case& c : cases) {
        const GridRow row = Materials::NewRow(20324140509.0, QDate(2024, 3, 2), "1", "2", "Υλικό",
                                              QString::fromUtf8(c.price), QString::fromUtf8(c.discount));
        EXPECT_EQ(row[Materials::ColUnitValue], QString::fromUtf8(c.unitValue)) << c.price << " " << c.discount;
    }
}

TEST(MaterialsRow, ProductOfQuantityAndUnitValue)
{
    // No value comes back when either text is not a number or is empty, so the caller can tell a
    // missing total from a total of 0.
    EXPECT_EQ(Materials::Product("3", "11,25"), std::optional<QString>(QStringLiteral("33,75")));
    EXPECT_EQ(Materials::Product(",,", "11,25"), std::nullopt);
    EXPECT_EQ(Materials::Product("3", ""), std::nullopt);
    // A factor or a product no Single holds gives no total.
    const QString huge(40, QLatin1Char('9'));
    // Forty nines are about 1e40, past the largest Single of about 3.4e38.
    EXPECT_EQ(Materials::Product(huge, "2"), std::nullopt);
    EXPECT_EQ(Materials::Product("2", huge), std::nullopt);
    // Both factors fit a Single here, but their product, 1e60, does not, so the result has to be
    // checked as well as the input.
    EXPECT_EQ(Materials::Product("1e30", "1e30"), std::nullopt);
}

TEST(MaterialsRow, CheckStopsOnTheFirstBadCell)
{
    static const char* const Huge = "9999999999999999999999999999999999999999";
    struct Case {
        const char* date;
        const char* quantity;
        const char* value;
        const char* total;
        const char* purchase;
        int col;
        const char* message;
        int x;
    };
    // A column of -1 means that nothing is wrong. In the second case both date and quantity are
    // bad and the date is reported, as cells are checked from left to right. The purchase value
    // may be empty, as the first case shows, but the total may not.
    const Case cases[] = {
        {"02/03/2024", "1", "2", "2", "", -1, "", 0},
        {"99/99/2024", ",,", "2", "2", "", 5, "Υπάρχει λάθος στις ημερομηνίες", 10000},
        {"02/03/2024", ",,", "2", "2", "", 6, "Η ποσότητα δεν είναι σωστή", 11200},
        {"02/03/2024", "1", "x", "2", "", 7, "Η αξία τεμαχίου δεν είναι σωστή", 12200},
        {"02/03/2024", "1", "2", "", "", 8, "Το σύνολο δεν είναι σωστό", 13200},
        {"02/03/2024", "1", "2", "2", "a", 10, "H αξία αγοράς είναι λάθος", 13500},
        // Numbers too long for the Single fields stop the save as well.
        {"02/03/2024", Huge, "2", "2", "", 6, "Η ποσότητα δεν είναι σωστή", 11200},
        {"02/03/2024", "1", Huge, "2", "", 7, "Η αξία τεμαχίου δεν είναι σωστή", 12200},
        {"02/03/2024", "1", "2", Huge, "", 8, "Το σύνολο δεν είναι σωστό", 13200},
        {"02/03/2024", "1", "2", "2", Huge, 10, "H αξία αγοράς είναι λάθος", 13500},
    };
    for (const Case& c : cases) {
        // The line of sums has \"x\" in two amount columns and must be passed over; checking it
        // would stop every save. It still counts as row 0, so the failure in the line after it is
        // reported as row 1.
        GridRow sums = {"", "", "", "Γενικό σύνολο", "", "", "", "", "x", "", "x"};
        GridRow row = {"1", "1", "1", "d", "", c.date, c.quantity, c.value, c.total, "1", c.purchase};
        const auto failure = Materials::Check({sums, row});
        if (c.col < 0) {
            EXPECT_FALSE(failure) << c.date;
            continue;
        }
        // Fatal, because the lines below read the failure.
        ASSERT_TRUE(failure) << c.message;
        EXPECT_EQ(failure->row, 1);
        EXPECT_EQ(failure->col, c.col);
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        // The horizontal offset for the message depends on the bad column; the vertical one is the
        // same for all cases.
        EXPECT_EQ(failure->offsetX, c.x);
        EXPECT_EQ(failure->offsetY, 500);
    }
}

TEST(MaterialsSums, GrandTotalGroupsAndCategoryCaptions)
{
    auto row = [](const char* cat, const char* sub, const char* d, const char* q, const char* v, const char* t,
                  const char* p) { return GridRow{"1", cat, sub, d, "", "02/03/2024", q, v, t, "1", p}; };
    // Two rows of one group, one row of a second group in the same category, and one row in a
    // category that the name function does not know.
    const std::vector<GridRow> rows = {row("1", "1", "a", "1", "2", "2", "1"), row("1", "1", "a", "2", "3", "6", ""),
                                       row("1", "2", "b", "1", "1", "1", "4"), row("9", "3", "c", "1", "1", "1", "0")};
    const auto lines = Materials::WithSums(rows, [](int32_t c) { return c == 1 ? QStringLiteral("ΦΩΤΙΣΜΟΣ") : QString(); });
    // Four rows, a line of sums ahead of each of the three groups, and the grand total on top.
    ASSERT_EQ(lines.size(), 8u);
    // The totals 2, 6, 1 and 1 make 10,00 and the purchases 1, 4 and 0 make 5,00, the empty cell
    // counting as nothing.
    EXPECT_EQ(lines[0].cells.join('|'), QStringLiteral("|||Γενικό σύνολο|||||10,00||5,00"));
    EXPECT_FALSE(lines[0].red);
    // The first group adds quantities 1 and 2 and unit values 2 and 3. The caption is the name of
    // the category, not of the material.
    EXPECT_EQ(lines[1].cells.join('|'), QStringLiteral("|||ΦΩΤΙΣΜΟΣ|||3,00|5,00|||"));
    EXPECT_TRUE(lines[1].sums && lines[1].red);
    EXPECT_EQ(lines[4].cells[Materials::ColDescription], QString());   // same category: no second caption
    EXPECT_EQ(lines[6].cells[Materials::ColDescription], QString());   // a category that is gone
    // Without rows there is not even a grand total, and the empty name function is not called.
    EXPECT_TRUE(Materials::WithSums({}, {}).empty());
}

TEST_F(MaterialsTest, OrderFilterAndSave)
{
    Add(At(15, 1, 2024), 0, "b");
    Add(At(2, 3, 2024), 1, "a");
    Add(At(2, 3, 2024), 1, "a2");   // the same second: the next free key
    // The keys come out in rising number, which is not the order of dates: 150124140509, from
    // January, follows 20324140509, from March, because the day leads.
    EXPECT_EQ(Column(Materials::Load(*JobDb, false, {}), 0),
              QStringList({"20324140509", "20324140510", "150124140509"}));
    EXPECT_EQ(Column(Materials::Load(*JobDb, true, {}), 3).value(0), "b");   // category 0 first
    // The filter goes by date, so it finds both rows of that day whatever their keys. They are
    // sorted afterwards because their order is not the point here.
    QStringList filtered = Column(Materials::Load(*JobDb, false, Materials::FilterDate(true, "02/03/2024")), 3);
    filtered.sort();
    EXPECT_EQ(filtered, QStringList({"a", "a2"}));
    // A filter that is switched off and one with an impossible date both mean no filter, so a
    // mistyped date shows all rows and not an empty grid.
    EXPECT_EQ(Materials::FilterDate(false, "02/03/2024"), std::nullopt);
    EXPECT_EQ(Materials::FilterDate(true, "32/13/2024"), std::nullopt);

    std::vector<GridRow> rows = Materials::Load(*JobDb, false, {});
    // Row 0 is the one with key 20324140509. Its emptied purchase value has to be stored as 0.
    rows[0][Materials::ColPurchase] = "";
    rows[0][Materials::ColQuantity] = "3";
    rows[0][Materials::ColNotes] = "σημ";
    Materials::Save(*JobDb, rows);
    EXPECT_EQ(Rows(*JobDb, "select count(*) from Ylika where aa = 20324140509 and posothta = 3 "
                           "and AjiaAgoras = 0 and Shmeivseis = 'σημ'"),
              "i1");
    // The key alone picks the row; its neighbour with the next lower number must stay.
    Materials::Delete(*JobDb, 20324140510.0);
    EXPECT_EQ(Column(Materials::Load(*JobDb, false, {}), 3), QStringList({"a", "b"}));
}

// The grid shows amounts with two decimals, but a save writes back what it
// loaded: amounts finer than a cent stay as they were stored.
TEST_F(MaterialsTest, ASaveOfTheLoadedRowsKeepsEveryAmount)
{
    struct Case {
        float quantity, value, total, purchase;
    };
    // Values that two decimals would spoil: 0.004 would become 0, 0.333 would become 0.33, and
    // 1e-5 may be written with an exponent, which the save must be able to read back.
    const Case cases[] = {
        {0.125f, 11.625f, 1.453125f, 0.004f},
        {2.5f, 0.333f, 0.8325f, 1234.567f},
        {1e-5f, 123456.7f, 1.234567f, 0},
    };
    const char* amounts = "select posothta, Ajia, Synolo, AjiaAgoras from Ylika order by aa";
    double key = 1;
    // Written by SQL and not through Insert, so that the amounts reach the table without passing
    // through the texts under test.
    for (const Case& c : cases)
        JobDb->Execute(QStringLiteral("insert into Ylika (aa, Perigrafh, Shmeivseis, Hmeromhnia, posothta, Ajia, "
                                      "Synolo, AjiaAgoras) values (?, 'm', '', ?, ?, ?, ?, ?)"),
                       dao::dbFailOnError,
                       {rt::Variant(key++), rt::Variant(At(2, 3, 2024)), c.quantity, c.value, c.total, c.purchase});
    const QString stored = Rows(*JobDb, amounts);
    // Load turns the amounts into texts and Save turns them back, so each text must carry enough
    // digits to give the same Single again.
    Materials::Save(*JobDb, Materials::Load(*JobDb, false, {}));
    EXPECT_EQ(Rows(*JobDb, amounts), stored);
}

TEST_F(MaterialsTest, SortedByCategoryThenWorkThenDate)
{
    // Unlike Add, this keeps the category, which is part of the row, apart from the work number,
    // which is handed to Insert.
    auto add = [&](const QDateTime& at, const char* category, int32_t work, const char* description) {
        const double key = Materials::NewKey(at, [&](double k) { return Materials::KeyExists(*JobDb, k); });
        Materials::Insert(*JobDb,
                          Materials::NewRow(key, at.date(), QString::fromLatin1(category), QStringLiteral("1"),
                                            QString::fromUtf8(description), QStringLiteral("2"), QStringLiteral("0")),
                          work);
    };
    // Added out of order, so that the result cannot come from the order of insertion. Work 9 comes
    // first because its category is 1, work 3 goes before work 7 within category 2, and the date
    // decides between the two rows of work 7.
    add(At(5, 3, 2024), "2", 7, "c2 w7 late");
    add(At(1, 3, 2024), "2", 7, "c2 w7 early");
    add(At(9, 1, 2024), "2", 3, "c2 w3");
    add(At(20, 3, 2024), "1", 9, "c1 w9");
    EXPECT_EQ(Column(Materials::Load(*JobDb, true, {}), 3),
              QStringList({"c1 w9", "c2 w3", "c2 w7 early", "c2 w7 late"}));
}

} // namespace
