// Total rows of the grid as the charge, cash, materials and breakdown forms
// lay them: grouped sums above their rows, one grand total at row 1,
// repeated calls filling the same rows, the clear restoring the data rows.
#include "platform/forms/FlexGrid.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

using testsupport::App;

const QString Money = QStringLiteral("###,###,###,##0.00");

class GridTotalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        // The charge grid: 15 columns, the keys in hidden columns 0 to 4.
        g.SetCols(15);
        g.SetRows(4);
        for (int c = 0; c <= 4; ++c) g.SetColHidden(c, true);
        const char* keys[] = {"7", "7", "9"};
        const char* totals[] = {"10,00", "1.234,50", "2,50"};
        for (int r = 1; r <= 3; ++r) {
            g.SetTextMatrix(r, 0, QString::number(100 + r));
            g.SetTextMatrix(r, 4, QString::fromUtf8(keys[r - 1]));
            g.SetTextMatrix(r, 5, QStringLiteral("Υπάλληλος %1").arg(r));
            g.SetTextMatrix(r, 11, QString::fromUtf8(totals[r - 1]));
        }
    }

    // As the charge form adds its totals: by employee, then the grand total.
    void AddChargeTotals()
    {
        g.SetSubtotalPosition(forms::flexSTAbove);
        g.Subtotal(forms::flexSTClear);
        for (int col : {9, 10, 11})
            g.Subtotal(forms::flexSTSum, 4, col, Money, -1, -1, true, QStringLiteral(" "), 4, true);
        for (int col : {11, 10, 9})
            g.Subtotal(forms::flexSTSum, -1, col, Money, -1, -1, true, QStringLiteral(" "), -1, true);
        g.SetTextMatrix(1, 5, QStringLiteral("Γενικό σύνολο"));
    }

    std::vector<QStringList> Texts() const
    {
        std::vector<QStringList> out;
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g.Cols(); ++c) row << g.TextMatrix(r, c);
            out.push_back(row);
        }
        return out;
    }

    QApplication& app = App();                     // before the grid
    forms::FlexGrid g;
};

TEST_F(GridTotalsTest, GroupTotalsAboveTheirRowsAndTheGrandTotalAtRowOne)
{
    const auto data = Texts();
    AddChargeTotals();
    ASSERT_EQ(g.Rows(), 7);
    struct Expect { int row; bool total; QString sum; };
    const Expect rows[] = {{1, true, "1.247,00"}, {2, true, "1.244,50"}, {3, false, "10,00"},
                           {4, false, "1.234,50"}, {5, true, "2,50"}, {6, false, "2,50"}};
    for (const Expect& e : rows) {
        EXPECT_EQ(g.IsSubtotal(e.row), e.total) << e.row;
        EXPECT_EQ(g.TextMatrix(e.row, 11), e.sum) << e.row;
        if (!e.total) continue;
        EXPECT_TRUE(g.CellFontBold(e.row, 11)) << e.row;
        EXPECT_EQ(g.TextMatrix(e.row, 0), QString()) << e.row;   // the forms' "no key" test
        EXPECT_EQ(g.TextMatrix(e.row, 4), QString()) << e.row;   // hidden group column: no caption
        EXPECT_EQ(g.TextMatrix(e.row, 9), QStringLiteral("0,00")) << e.row;
    }
    EXPECT_EQ(g.TextMatrix(1, 5), QStringLiteral("Γενικό σύνολο"));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("101"));
    EXPECT_EQ(g.TextMatrix(6, 0), QStringLiteral("103"));
    EXPECT_FALSE(g.CellFontBold(3, 11));

    // Laid again, the same grid; cleared, the data rows as they were.
    const auto once = Texts();
    AddChargeTotals();
    EXPECT_EQ(Texts(), once);
    g.Subtotal(forms::flexSTClear);
    EXPECT_EQ(Texts(), data);
    for (int r = 1; r < g.Rows(); ++r) EXPECT_FALSE(g.IsSubtotal(r));
}

TEST_F(GridTotalsTest, GroupsCompareFromMatchFromToTheGroupColumn)
{
    forms::FlexGrid m;
    m.SetCols(5);
    m.SetRows(3);
    m.SetTextMatrix(1, 2, QStringLiteral("5"));
    m.SetTextMatrix(1, 3, QStringLiteral("A"));
    m.SetTextMatrix(1, 4, QStringLiteral("1"));
    m.SetTextMatrix(2, 2, QStringLiteral("6"));
    m.SetTextMatrix(2, 3, QStringLiteral("A"));
    m.SetTextMatrix(2, 4, QStringLiteral("2,5"));
    m.Subtotal(forms::flexSTSum, 3, 4, QString(), -1, -1, false, QStringLiteral("Σ"), 2);
    ASSERT_EQ(m.Rows(), 5);                        // below each run of its own
    EXPECT_TRUE(m.IsSubtotal(2));
    EXPECT_TRUE(m.IsSubtotal(4));
    EXPECT_EQ(m.TextMatrix(2, 4), QStringLiteral("1"));
    EXPECT_EQ(m.TextMatrix(4, 4), QStringLiteral("2,5"));
    EXPECT_EQ(m.TextMatrix(2, 3), QStringLiteral("Σ"));   // the group column shows the caption
    // Compared on column 3 alone, the two rows are one run.
    m.Subtotal(forms::flexSTClear);
    m.Subtotal(forms::flexSTSum, 3, 4, QString(), -1, -1, false, QStringLiteral("Σ"), 3);
    ASSERT_EQ(m.Rows(), 4);
    EXPECT_EQ(m.TextMatrix(3, 4), QStringLiteral("3,5"));
    // A grand total's caption goes into the first visible column.
    m.SetColHidden(0, true);
    m.Subtotal(forms::flexSTSum, -1, 4, QStringLiteral("#0.00"), 0xFF, -1, false, QStringLiteral("Όλα"));
    ASSERT_EQ(m.Rows(), 5);
    EXPECT_EQ(m.TextMatrix(4, 1), QStringLiteral("Όλα"));
    EXPECT_EQ(m.TextMatrix(4, 4), QStringLiteral("3,50"));
    EXPECT_EQ(m.CellBackColor(4, 2), 0xFF);
}

TEST_F(GridTotalsTest, WrongArgumentsRaiseTheRuntimesErrors)
{
    struct Case { int function, groupOn, totalOn; bool totalOnly; int error; };
    const Case cases[] = {{3, 4, 11, true, 5}, {forms::flexSTSum, 15, 11, true, 381},
                          {forms::flexSTSum, 4, 15, true, 381}, {forms::flexSTSum, -2, 11, true, 381},
                          {forms::flexSTSum, 4, 11, false, 5}};
    for (const Case& c : cases) {
        try {
            g.Subtotal(c.function, c.groupOn, c.totalOn, Money, -1, -1, true, QString(), -1, c.totalOnly);
            ADD_FAILURE() << "no error for " << c.function << "," << c.groupOn << "," << c.totalOn;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.error);
        }
    }
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_THROW(g.IsSubtotal(4), rt::Error);
}

} // namespace
