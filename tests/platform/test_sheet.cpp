// The hidden spreadsheet: formulas and their values, refusals, the active cell.
#include "platform/sheet/Sheet.h"
#include "tests/support/ErrorOf.h"
#include <gtest/gtest.h>

using testsupport::ErrorOf;

TEST(Sheet, FormulasGiveTheSpreadsheetsValues)
{
    // The sign binds tighter than the power, so -2^2 is (-2)^2 = 4, and powers go from left to
    // right: 2^3^2 is 8^2 = 64. INT goes down, -2.5 to -3. ROUND takes halves away from zero and
    // works on the decimal digits: 2.675 gives 2.68.
    const struct { const char* formula; double value; } cases[] = {
        {"1000.5*2", 2001}, {"", 0}, {"  ", 0}, {"05*2", 10}, {"10/4", 2.5}, {"(1.5+2.5)*3", 12},
        {"3*2.5+1.2", 8.7}, {"-2^2", 4}, {"2^3^2", 64}, {"2^-1", 0.5}, {"1-2-3", -4}, {"- (3)", -3},
        {"SUM(1, 2, 3.5)", 6.5}, {"min(4,2,9)", 2}, {"MAX(4,-2)", 4}, {"ABS(-3)", 3}, {"INT(-2.5)", -3},
        {"ROUND(2.675,2)", 2.68}, {"ROUND(-2.5,0)", -3}, {"ROUND(1234,-2)", 1200}, {"SQRT(16)+.5", 4.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(sheet::Evaluate(QString::fromUtf8(c.formula)), c.value) << c.formula;
}

TEST(Sheet, RefusedFormulasRaise20004)
{
    // The comma parts arguments only, so "1,5" is no decimal number, and 10^400 is refused because
    // it does not fit a double.
    const char* refused[] = {"2*/3", "1/0", "SUMX(1)", "2+", "(1", "1)", "1..2", "SQRT(-1)", "SUM()",
                             "ABS(1,2)", "ROUND(1)", "1;2", "1,5", "10^400", "α", "=1"};
    for (const char* f : refused) EXPECT_EQ(ErrorOf([&] { sheet::Evaluate(QString::fromUtf8(f)); }), 20004) << f;
    // Both texts are well formed; it is their depth of 1000 brackets or signs that is refused,
    // with the usual error.
    EXPECT_EQ(ErrorOf([] { sheet::Evaluate(QString(1000, u'(') + "1" + QString(1000, u')')); }), 20004);
    EXPECT_EQ(ErrorOf([] { sheet::Evaluate(QString(1000, u'-') + "1"); }), 20004);
}

TEST(Sheet, TheActiveCellKeepsItsLastAcceptedFormula)
{
    sheet::Book book;
    EXPECT_EQ(book.Number(), 0);
    book.SetActiveCell(1, 1);
    book.SetFormula("2*3");
    EXPECT_EQ(book.Number(), 6);
    EXPECT_EQ(ErrorOf([&] { book.SetFormula("2*/3"); }), 20004);
    EXPECT_EQ(book.Formula(), QStringLiteral("2*3"));
    EXPECT_EQ(book.Number(), 6);
    // Each cell has its own formula: an untouched one counts 0, and going back to the first finds
    // its 6 again.
    book.SetActiveCell(2, 1);
    EXPECT_EQ(book.Number(), 0);
    book.SetActiveCell(1, 1);
    EXPECT_EQ(book.Number(), 6);
    EXPECT_EQ(ErrorOf([&] { book.SetActiveCell(0, 1); }), 20004);
}
