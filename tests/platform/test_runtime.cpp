// The Greek regional conversions and formats of the forms runtime.
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/OneBased.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Variant.h"
#include "tests/platform/ZoneForTests.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace rt;

namespace {

// A double, the pattern and the text wanted for it. The whole numbers in the rows become doubles
// here, so they go to the same Format overload as the fractions. Both texts are UTF-8, since one
// row holds Greek letters.
struct FormatCase { double v; const char* pattern; const char* expected; };

// Patterns are written with '.' for decimals and ',' for thousands, while the result has them the
// Greek way round. A comma after the last digit place divides by a thousand: 1234567 under
// "#,##0," is 1234.567, rounded to "1.235". A percent sign multiplies by 100 before the rounding:
// 0.125 under "0%" is 12.5, shown as "13%".
TEST(RuntimeFormat, NumberPatterns)
{
    // The sign is settled after the rounding: -0.001 under "0.00" loses its minus, while -0.5
    // under "#0.00" keeps it. With a second section the pattern gives the sign itself, so -5
    // becomes "(5,00)" with no minus; a third section serves zero.
    const FormatCase cases[] = {
        {1234567.891, "###,###,###,##0.00", "1.234.567,89"},
        {0, "###,###,###,##0.00", "0,00"},
        {-1234.5, "###,###,###,##0.00", "-1.234,50"},
        {999.995, "###,###,###,##0.00", "1.000,00"},
        {0.125, "###,###,###,##0.00", "0,13"},      // half away from zero on the decimal digits
        {0.135, "###,###,###,##0.00", "0,14"},
        {2.675, "#0.00", "2,68"},
        {12.3456, "###,##0.000", "12,346"},
        {24.0, "###,##0.000", "24,000"},
        {1234567.0, "###,##0.000", "1.234.567,000"},
        {5.5, "#0.00", "5,50"},
        {0.5, "#0.00", "0,50"},
        {0.5, "#.00", ",50"},
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {7, "00", "07"},
        {7.25, "0.0", "7,3"},
        {1234.4, "###,##0", "1.234"},
        {1234.6, "####0", "1235"},
        {12.34, "####0.0", "12,3"},
        {1.5, "####.###0", "1,5000"},
        {-0.001, "0.00", "0,00"},
        {0.256, "0.0%", "25,6%"},
        {1234.5, "#,##0.00", "1.234,50"},
        {1234.5, "#,###.00", "1.234,50"},
        {-5, "0.00;(0.00)", "(5,00)"},
        {0, "0.00;(0.00);\"μηδέν\"", "μηδέν"},
        {1234567, "#,##0,", "1.235"},
        {1e15, "###,###,###,##0.00", "1.000.000.000.000.000,00"},
        {5, "#.##", "5,"},              // the runtime keeps the decimal comma with no decimals
        {5.25, "0.##", "5,25"},
        {0, "#", ""},
        {0.4, "#0", "0"},
        {12345.678, "", "12345,678"},
        {1234.5, "Standard", "1.234,50"},
        {-1234.5, "Fixed", "-1234,50"},
        {-0.5, "#0.00", "-0,50"},
        {-999.995, "###,###,###,##0.00", "-1.000,00"},
        {0.995, "#0.00", "1,00"},
        {123456789012.345, "###,###,###,##0.00", "123.456.789.012,35"},
        // Format rounds a half away from zero, on the number taken to 15
        // significant digits (unlike CInt, CLng, CCur and Round).
        {12.345, "###,###,###,##0.00", "12,35"},
        {1234.565, "###,###,###,##0.00", "1.234,57"},
        {10 * 12.25 / 100, "###,###,###,##0.00", "1,23"},
        {0.125, "0%", "13%"},
        {-0.125, "0.00", "-0,13"},
        {0.5, "0", "1"},
    };
    // EXPECT lets the loop go on after a failed row, and the value and pattern are printed because
    // the line number is the same for every row.
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.v << " " << c.pattern;
}

// A Single is formatted from the digits it was typed with, not from the
// binary value it holds: 0,505 is held as 0,50499999..., 2,675 as
// 2,67499995..., and their doubles round down.
TEST(RuntimeFormat, SinglesRoundAsTheirDigitsRead)
{
    // The field has to be a float: it selects the Single overload of Format. As a double, 2.675f
    // would round from its binary value and give "2,67", as the last check of this test shows.
    struct SingleCase { float v; const char* pattern; const char* expected; };
    // The long Singles need more than seven significant digits. With seven, 123456.78f would show
    // as 123.456,80 and 16777216 as 16.777.220, so Format can't simply round the text that
    // SingleText makes.
    const SingleCase cases[] = {
        {0.505f, "###,###,###,##0.00", "0,51"},
        {2.675f, "#0.00", "2,68"},
        {1.005f, "###,###,###,##0.00", "1,01"},
        {-2.675f, "#0.00", "-2,68"},
        {1.255f, "###,##0.00", "1,26"},
        {505.0f / 1000.0f, "###,###,###,##0.00", "0,51"},   // a sum that ends in a half
        {0.125f, "0%", "13%"},
        {1234.565f, "###,###,###,##0.00", "1.234,57"},
        {123456.78f, "###,###,###,##0.00", "123.456,78"},   // a long Single keeps its cents
        {16777216.0f, "###,###,###,##0", "16.777.216"},
        {0.0f, "###,###,###,##0.00", "0,00"},
        {4.49775f, "", "4,49775"},                          // no pattern: the Single's general text
        {0.1f, "General Number", "0,1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected)) << c.v << " " << c.pattern;
        // The Variant has to remember that it holds a Single. If it widened the value to a double,
        // 2.675f would come out as "2,67" here and "2,68" in the check above.
        EXPECT_EQ(Format(Variant(c.v), QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << "Variant " << c.v << " " << c.pattern;
    }
    // The same value handed over as a double rounds as its binary value.
    EXPECT_EQ(Format(double(2.675f), "#0.00"), "2,67");
}

TEST(RuntimeFormat, DatePatterns)
{
    // Day, month, hour, minute and second are all different and below ten, so a swapped field or a
    // missing leading zero changes the text.
    const QDateTime d(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(Format(d, "DD/MM/YYYY"), "07/03/2026");
    EXPECT_EQ(Format(d, "dd/mm/yyyy"), "07/03/2026");
    EXPECT_EQ(Format(d, "d/m/yy"), "7/3/26");
    // With no separators, each run of one letter is a field: 07, 03, 26, 09, 05. Minutes are
    // written NN, because MM next to the day and year is the month.
    EXPECT_EQ(Format(d, "DDMMYYHHNN"), "0703260905");
    EXPECT_EQ(Format(d, "ddmmyyhhnnss"), "070326090504");
    EXPECT_EQ(Format(d, "hh:nn"), "09:05");
    EXPECT_EQ(Format(d, "hh:mm"), "09:05");        // m after h is minutes
    EXPECT_EQ(Format(d, "yyyy"), "2026");
    EXPECT_EQ(Format(d, "Short Date"), "7/3/2026");
    // The month name stays in the nominative, "Μάρτιος", even after a day number, where Greek
    // prose would have the genitive.
    EXPECT_EQ(Format(d, "dddd d mmmm"), QString::fromUtf8("Σάββατο 7 Μάρτιος"));
    // A date pattern on a number reads it as a date serial.
    EXPECT_EQ(Format(46088.0, "dd/mm/yyyy"), "07/03/2026");
}

// What the Variant holds decides how the pattern is used: a number, a date and a text that reads
// as a number are each formatted, and other text comes back as it is.
TEST(RuntimeFormat, VariantFormat)
{
    // Null and Empty give an empty text and not "0,00", so a missing value can be told from a
    // zero.
    EXPECT_EQ(Format(Variant::Null(), "0.00"), "");
    EXPECT_EQ(Format(Variant(), "0.00"), "");
    // The text is read with the decimal comma first, giving 12.5, and only then put through the
    // pattern.
    EXPECT_EQ(Format(Variant(QString("12,5")), "0.00"), "12,50");
    EXPECT_EQ(Format(Variant(QString("abc")), "0.00"), "abc");
    EXPECT_EQ(Format(Variant(QDateTime(QDate(2026, 12, 25), QTime(0, 0))), "DD/MM/YYYY"), "25/12/2026");
    EXPECT_EQ(Format(Variant(4.49775f), ""), "4,49775");
    EXPECT_EQ(Format(Variant(3), "00"), "03");
}

// A Single shows at most seven significant digits and a Double fifteen. A whole part with more
// digits than that turns to the exponent form: 1234567 stays plain, but 12345678 is rounded to
// 1,234568E+07. The exponent has at least two digits.
TEST(RuntimeText, SingleAndDoubleText)
{
    EXPECT_EQ(SingleText(4.49775f), "4,49775");
    EXPECT_EQ(SingleText(0.1f), "0,1");
    EXPECT_EQ(SingleText(1.0f / 3.0f), "0,3333333");
    EXPECT_EQ(SingleText(100.0f), "100");
    EXPECT_EQ(SingleText(-2.5f), "-2,5");
    EXPECT_EQ(SingleText(0.0f), "0");
    EXPECT_EQ(SingleText(1e-5f), "1E-05");
    EXPECT_EQ(SingleText(0.0001f), "0,0001");
    EXPECT_EQ(SingleText(1234567.0f), "1234567");
    EXPECT_EQ(SingleText(12345678.0f), "1,234568E+07");
    // The sum is held as 0.30000000000000004; at fifteen digits the tail rounds away and the
    // trailing zeros are dropped.
    EXPECT_EQ(DoubleText(0.1 + 0.2), "0,3");
    EXPECT_EQ(DoubleText(1.0 / 3.0), "0,333333333333333");
    EXPECT_EQ(DoubleText(123456789012345.0), "123456789012345");
    // 1e15 has sixteen digits before the comma, one more than the row above, and so takes the
    // exponent form.
    EXPECT_EQ(DoubleText(1e15), "1E+15");
    EXPECT_EQ(DoubleText(-1234.5), "-1234,5");
    EXPECT_EQ(LongText(-12), "-12");
}

// These conversions send an exact half to the even neighbour, where Format sends it away from
// zero: 2.5 gives 2 here and "3" there. Code that moves from one to the other changes its results
// at the halves.
TEST(RuntimeRounding, BankersRounding)
{
    const struct { double v; int expected; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.v), c.expected) << c.v;
        EXPECT_EQ(CLng(c.v), c.expected) << c.v;
    }
    // The range is judged after the rounding. 32767.4 lies above the largest Integer but rounds to
    // 32767, and -32768.5 goes to the even -32768, so both are accepted.
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // The half is judged on the decimal digits: 2.675 counts as 267.5 hundredths and goes to the
    // even 268, though the double lies slightly below it. In the same way 266.5 goes to 266, and
    // -100.5 to -100.
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1234.5), 1234.0);
    EXPECT_DOUBLE_EQ(RoundHalfEven(-1.005, 2), -1.0);
}

TEST(RuntimeRounding, Overflow)
{
    // 32767.5 is a half whose even neighbour is 32768, one past the range, and -32768.6 rounds to
    // -32769. A value that is not a number is reported as the same overflow.
    for (double v : {32767.5, 40000.0, -32768.6, double(NAN)}) {
        try {
            CInt(v);
            // Reached only when CInt returns without throwing. The try block is used in place of
            // EXPECT_THROW because the number and the description of the error are checked too.
            ADD_FAILURE() << v;
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), 6);
            EXPECT_EQ(e.Description(), "Overflow");
        }
    }
    // The half goes to the even 2147483648, one more than a Long holds.
    EXPECT_THROW(CLng(2147483647.5), Error);
    EXPECT_THROW(CLng(-3e9), Error);
    EXPECT_THROW(CSng(1e300), Error);
    EXPECT_THROW(CInt(QString("40000")), Error);
}

TEST(RuntimeParse, IsNumericTable)
{
    // '.' separates thousands and its grouping is not checked, so "1.5" is numeric, yet ".5" is
    // not, for want of a digit before the separator. A comma may stand first or last but only
    // once. Blanks are allowed around the number, not inside it.
    const struct { const char* s; bool expected; } cases[] = {
        {"1.234,5", true}, {" 12 ", true}, {"-3", true}, {"1e3", true}, {"12,5", true}, {"+7", true},
        {",5", true}, {"5,", true}, {"1.5", true}, {"&H1F", true}, {"1,5E-3", true}, {"12 €", true},
        {"", false}, {"   ", false}, {"abc", false}, {"-", false}, {"1,2,3", false}, {"12a", false},
        {"1e", false}, {"e3", false}, {"1 2", false}, {".5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumeric(QString::fromUtf8(c.s)), c.expected) << c.s;
}

// These conversions read the Greek way, with a decimal comma, and fail on text that is no number.
// Val, tested below, reads a decimal point and never needs the whole text to be a number.
TEST(RuntimeParse, RegionalConversions)
{
    EXPECT_DOUBLE_EQ(CDbl("1.234,5"), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl(" -12,25 "), -12.25);
    EXPECT_DOUBLE_EQ(CDbl("1.5"), 15.0);   // '.' is the thousands separator here
    EXPECT_DOUBLE_EQ(CDbl("1e3"), 1000.0);
    EXPECT_FLOAT_EQ(CSng("4,49775"), 4.49775f);
    EXPECT_EQ(CSng("0,1"), 0.1f);
    // Text goes through the same rounding to even as a number does: "2,5" gives 2, "3,5" gives 4
    // and "-2,5" gives -2.
    EXPECT_EQ(CInt("2,5"), 2);
    EXPECT_EQ(CInt("3,5"), 4);
    EXPECT_EQ(CLng("-2,5"), -2);
    EXPECT_EQ(CLng("1.000.000"), 1000000);
    try {
        CDbl("abc");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 13);
        EXPECT_EQ(e.Description(), "Type mismatch");
    }
}

TEST(RuntimeParse, ValCases)
{
    // Val skips blanks and tabs even between digits, so "12\t3" is 123, and stops at the first
    // character that can't continue the number, so "1,5" is 1. An exponent without digits is left
    // out: "2e" is 2. Four hexadecimal digits are read as a signed 16-bit number, which makes
    // "&HFFFF" -1.
    const struct { const char* s; double expected; } cases[] = {
        {"12.5abc", 12.5}, {" 1 2", 12}, {"abc", 0}, {"", 0}, {"-3.5", -3.5}, {"1,5", 1},
        {"  -  4", -4}, {".5", 0.5}, {"1.2.3", 1.2}, {"1e3", 1000}, {"2e", 2}, {"&H10", 16},
        {"&HFFFF", -1}, {"12\t3", 123}, {"-", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.s)), c.expected) << c.s;
}

TEST(RuntimeParse, ValPastTheDoubleRange)
{
    // A number too small for a Double is nothing; one too large is endless,
    // whichever way its digits and exponent put it.
    const double inf = std::numeric_limits<double>::infinity();
    // Four hundred zeros put a value out of range with no exponent at all: after a point and
    // before a 1 they make 1e-401, and behind a 1 they make 1e400.
    const std::string hundreds(400, '0');
    // Neither the digits nor the exponent may be judged alone: "0.001e312" is 1e309, past the
    // largest double, and "0.0001e-320" is 1e-324, which rounds to zero. 1e-310 is below the
    // normal range but can still be held, so it must not become 0. The exponent of the "5D" row
    // does not fit in 32 bits.
    const struct { std::string s; double expected; } cases[] = {
        {"1e-400", 0}, {"-1E-400", 0}, {"0.0001e-320", 0}, {"." + hundreds + "1", 0}, {"5D-999999999999", 0},
        {"1e400", inf}, {"-1E+400", -inf}, {"1" + hundreds, inf}, {"0.001e312", inf}, {"1e-310", 1e-310},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(QString::fromStdString(c.s)), c.expected) << c.s;
}

TEST(RuntimeParse, DatesTable)
{
    // The day comes first and is never swapped with the month, so "12/25/2026" fails. Two-digit
    // years split between 29, which is 2029, and 30, which is 1930. A four-digit number in front
    // is read as the year. The number fields of a row with ok false are not looked at.
    const struct { const char* s; bool ok; int y, m, d, hh, mm, ss; } cases[] = {
        {"25/12/2026", true, 2026, 12, 25, 0, 0, 0},
        {"1/1/1980", true, 1980, 1, 1, 0, 0, 0},
        {"25/12/2026 14:30", true, 2026, 12, 25, 14, 30, 0},
        {"05/03/2026 08:09:10", true, 2026, 3, 5, 8, 9, 10},
        {"1/2/29", true, 2029, 2, 1, 0, 0, 0},
        {"1/2/30", true, 1930, 2, 1, 0, 0, 0},
        {"1/2/00", true, 2000, 2, 1, 0, 0, 0},
        {"31-12-99", true, 1999, 12, 31, 0, 0, 0},
        {"2026-12-25", true, 2026, 12, 25, 0, 0, 0},
        {"31/2/2026", false, 0, 0, 0, 0, 0, 0},
        {"29/2/2024", true, 2024, 2, 29, 0, 0, 0},
        {"29/2/2023", false, 0, 0, 0, 0, 0, 0},
        {"31/4/2026", false, 0, 0, 0, 0, 0, 0},
        {"30/4/2026 23:59:59", true, 2026, 4, 30, 23, 59, 59},
        {"12/25/2026", false, 0, 0, 0, 0, 0, 0},
        {"25/12/2026 25:00", false, 0, 0, 0, 0, 0, 0},
        {"abc", false, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0},
        {"1.5", false, 0, 0, 0, 0, 0, 0},
        {"12", false, 0, 0, 0, 0, 0, 0},
    };
    // IsDate and CDate are held to the same answer for each text, so a caller that asks IsDate
    // first does not meet the error.
    for (const auto& c : cases) {
        const QString s = QString::fromUtf8(c.s);
        EXPECT_EQ(IsDate(s), c.ok) << c.s;
        if (c.ok) {
            EXPECT_EQ(CDate(s), QDateTime(QDate(c.y, c.m, c.d), QTime(c.hh, c.mm, c.ss))) << c.s;
        } else {
            EXPECT_THROW(CDate(s), Error) << c.s;
        }
    }
}

// A serial counts days from 30/12/1899, with the time of day as its fraction: 36526.5 is noon of
// 1/1/2000.
TEST(RuntimeParse, DateSerials)
{
    EXPECT_DOUBLE_EQ(DateSerial(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(DateSerial(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 36526.5);
    EXPECT_EQ(DateFromSerial(36526.5), QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
    // Below zero the fraction still runs forward from midnight: -1.25 is day -1, 29/12/1899, plus
    // a quarter of a day, 06:00. Plain subtraction would give 18:00 on the 28th.
    EXPECT_EQ(DateFromSerial(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(NoDate(), QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
}

// A date is a day of the calendar and a time of the clock, whatever the
// machine's zone: Athens skipped the hour after midnight on 12/4/1975 and
// 1/4/1980, and skips 03:00-04:00 on the last Sunday of March, yet those
// days and times are dates like any other.
TEST(RuntimeParse, DatesInAnHourTheMachinesClockSkips)
{
    const ZoneForTests athens("Europe/Athens");
    // The serials are plain day counts with no zone in them: 29/3/2026 is 46110, which is 22 days
    // after the 46088 of 7/3/2026, and 03:30 adds 3.5/24. The 2/4/1980 row is the ordinary day
    // after a skipped midnight.
    const struct { const char* text; double serial; const char* shown; } cases[] = {
        {"1/4/1980", 29312, "01/04/1980 00:00"},
        {"12/4/1975", 27496, "12/04/1975 00:00"},
        {"29/3/2026 03:30", 46110 + 3.5 / 24, "29/03/2026 03:30"},
        {"2/4/1980", 29313, "02/04/1980 00:00"},
    };
    for (const auto& c : cases) {
        const QDateTime d = CDate(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(DateSerial(d), c.serial) << c.text;
        EXPECT_DOUBLE_EQ(Variant(d).toDouble(), c.serial) << c.text;
        EXPECT_EQ(Format(d, "DD/MM/YYYY hh:nn"), QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(Format(DateFromSerial(c.serial), "DD/MM/YYYY hh:nn"), QString::fromUtf8(c.shown)) << c.text;
        // A text that reads as a date is turned into its serial by a number pattern, so "1/4/1980"
        // must show the same as 29312 does.
        EXPECT_EQ(Format(Variant(QString::fromUtf8(c.text)), "0.00"), Format(c.serial, "0.00")) << c.text;
    }
}

TEST(RuntimeStrings, OneBasedHelpers)
{
    // Only spaces are trimmed. The tab stops the trimming from the right, so it stays, together
    // with the space before it.
    EXPECT_EQ(Trim("  ab c \t "), "ab c \t");
    EXPECT_EQ(Trim("  ab  "), "ab");
    EXPECT_EQ(LTrim("  ab "), "ab ");
    EXPECT_EQ(RTrim("  ab "), "  ab");
    EXPECT_EQ(Left("abcdef", 2), "ab");
    // Asking for more than there is gives what there is: Left returns the whole text, and Mid with
    // a start past the end returns an empty one. A start below 1 is an error instead.
    EXPECT_EQ(Left("ab", 5), "ab");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Mid("abcdef", 3), "cdef");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abc", 5, 2), "");
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The search begins at the fourth character, but the result is still counted from the start of
    // the text: 6, not 3.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr("abc", "x"), 0);
    // An empty text is found at once, where the search starts, while anything looked for in an
    // empty text gives 0.
    EXPECT_EQ(InStr(2, "abc", ""), 2);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_THROW(Mid("abc", 0), Error);
    EXPECT_THROW(InStr(0, "abc", "a"), Error);
    EXPECT_EQ(UCase(QString::fromUtf8("αβγ άλφα ς")), QString::fromUtf8("ΑΒΓ ΆΛΦΑ Σ"));
    EXPECT_EQ(LCase(QString::fromUtf8("ΑΒΓ")), QString::fromUtf8("αβγ"));
    EXPECT_EQ(Space(3), "   ");
}

// Upper and lower case change each letter into one letter, as the runtime
// did: a letter without a single capital (ΐ, ΰ, ß) stays as it is, so a text
// keeps its length and its positions.
TEST(RuntimeStrings, CaseChangesLetterForLetter)
{
    // An escape with \U takes exactly eight hexadecimal digits, so the "a" after it in the last
    // row is a letter of its own. Case mapping by whole strings would make "SS" of ß and "FI" of
    // the ligature, and lengthen the text.
    const struct { const char* text; const char* upper; const char* lower; } cases[] = {
        {"Παπάς", "ΠΑΠΆΣ", "παπάς"},
        {"ΠΑΠΑΣ", "ΠΑΠΑΣ", "παπασ"},               // no final sigma made by LCase
        {"Ευκλΐδης ΰλη", "ΕΥΚΛΐΔΗΣ ΰΛΗ", "ευκλΐδης ΰλη"},
        {"Straße", "STRAßE", "straße"},
        {"ﬁ", "ﬁ", "ﬁ"},
        {"ϊϋ ΪΫ", "ΪΫ ΪΫ", "ϊϋ ϊϋ"},
        {"", "", ""},
        {"\U00010428a", "\U00010400A", "\U00010428a"},   // a letter outside the basic plane
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(UCase(text), QString::fromUtf8(c.upper)) << c.text;
        EXPECT_EQ(LCase(text), QString::fromUtf8(c.lower)) << c.text;
        // The size counts UTF-16 units, so the letter outside the basic plane counts as two before
        // and after.
        EXPECT_EQ(UCase(text).size(), text.size()) << c.text;
        EXPECT_EQ(LCase(text).size(), text.size()) << c.text;
    }
}

TEST(RuntimeCodePage, GreekRoundTrips)
{
    const QString greek = QString::fromUtf8("Αλφα Ωμέγα άέήίόύώ ΐΰ ς €");
    const QByteArray a1253 = ToAnsi(greek, 1253);
    // One byte for each character is what lets positions in the text serve as positions in the
    // bytes.
    EXPECT_EQ(a1253.size(), greek.size());
    EXPECT_EQ(FromAnsi(a1253, 1253), greek);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Α"), 1253), QByteArray("\xC1"));
    // The same letter has another byte in each code page: capital alpha is C1 in 1253 and 80 in
    // 737, while 80 in 1253 is the euro sign. Bytes must be read with the page they were written
    // in.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Α"), 737), QByteArray("\x80"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("ω"), 737), QByteArray("\xE0"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Ά"), 1253), QByteArray("\xA2"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("€"), 1253), QByteArray("\x80"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("ΑΒΓαβγ"), 737), QByteArray("\x80\x81\x82\x98\x99\x9A"));
    const QString upper737 = QString::fromUtf8("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ αβγδεζηθικλμνξοπρσςτυφχψω");
    EXPECT_EQ(FromAnsi(ToAnsi(upper737, 737), 737), upper737);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("é"), 1252), QByteArray("\xE9"));
    EXPECT_EQ(FromAnsi(QByteArray("\xE9"), 1252), QString::fromUtf8("é"));
    // Characters a code page lacks become '?'.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("aЖb😀c"), 1253), QByteArray("a?b?c"));
    // Whether a character is lost depends on the page: é becomes '?' here but has a byte of its
    // own in 1252 above.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("é"), 737), QByteArray("?"));
    // Every byte of 1253 that it defines comes back the same.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = FromAnsi(all, 1253);
    const QByteArray back = ToAnsi(text, 1253);
    // The loop below indexes the bytes read back by the length of the original, so a difference in
    // size has to end the test here.
    ASSERT_EQ(back.size(), all.size());
    for (int i = 0; i < all.size(); ++i) {
        // Places that decode to '?' are passed over, because a replaced byte can't be told from a
        // real question mark; byte 3F is therefore skipped as well.
        if (text[i] != u'?') {
            EXPECT_EQ(back[i], all[i]) << i;
        }
    }
    EXPECT_EQ(ToAnsi(QString()), QByteArray());
    EXPECT_EQ(FromAnsi(QByteArray()), QString());
}

TEST(RuntimeClock, FixedClockForTests)
{
    const QDateTime fixed(QDate(2026, 5, 1), QTime(10, 0));
    SetClockForTests(fixed);
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Date(), QDate(2026, 5, 1));
    // A date without a year takes it from the runtime's clock, so this check has to come before
    // the clock is released.
    EXPECT_EQ(CDate("3/4"), QDateTime(QDate(2026, 4, 3), QTime(0, 0)));
    // An invalid time gives the clock back to the machine. Without this, later tests in the same
    // process would go on seeing 1/5/2026.
    SetClockForTests(QDateTime());
    EXPECT_LE(std::llabs(Now().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(RuntimeLocale, QtDefaultLocaleChangesNothing)
{
    // A default-constructed QLocale is the current default, kept here so that the last line can
    // restore it for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Format(1234567.891, "###,###,###,##0.00"), "1.234.567,89");
    EXPECT_EQ(Format(QDateTime(QDate(2026, 12, 25), QTime(0, 0)), "Short Date"), "25/12/2026");
    EXPECT_EQ(DoubleText(0.5), "0,5");
    EXPECT_DOUBLE_EQ(CDbl("1.234,5"), 1234.5);
    // With the American order this text would be the 2nd of January; it must stay the 1st of
    // February.
    EXPECT_EQ(CDate("1/2/2026"), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    QLocale::setDefault(saved);
}

TEST(RuntimeLocale, MachineLocaleChangesNothing)
{
    // The C locale of the machine must not leak into user-visible texts.
    const std::string saved = setlocale(LC_ALL, nullptr);
    // setlocale returns null for a locale that is not installed and changes nothing then, so the
    // skip below has nothing to restore. The old name was copied into a string because a later
    // call may overwrite the buffer that held it.
    bool switched = false;
    for (const char* name : {"el_GR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"})
        if (setlocale(LC_ALL, name)) { switched = true; break; }
    if (!switched)
        GTEST_SKIP() << "no other locale installed";
    EXPECT_EQ(Format(1234567.891, "###,###,###,##0.00"), "1.234.567,89");
    EXPECT_EQ(SingleText(4.49775f), "4,49775");
    // A decimal comma from the C locale would make functions such as strtod stop at the point and
    // read 12.
    EXPECT_DOUBLE_EQ(Val("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(CDbl("1.234,5"), 1234.5);
    setlocale(LC_ALL, saved.c_str());
}

// The standard text for the number is used when no description is given or the one given is empty;
// any other description takes its place.
TEST(RuntimeError, StandardDescriptions)
{
    EXPECT_EQ(Error(6).Description(), "Overflow");
    EXPECT_EQ(Error(13, QString()).Description(), "Type mismatch");
    EXPECT_EQ(Error(94).Description(), "Invalid use of Null");
    EXPECT_EQ(Error(3022, "dup").Description(), "dup");
    EXPECT_EQ(Error(3022, "dup").Number(), 3022);
}

// Empty, Null and text that is no number count as 0, but text that is a number is still read the
// Greek way.
TEST(RuntimeNumberOrZero, NothingCountsZero)
{
    EXPECT_EQ(SingleOrZero(Variant()), 0.0f);
    EXPECT_EQ(DoubleOrZero(Variant::Null()), 0.0);
    EXPECT_EQ(SingleOrZero(Variant(2.5)), 2.5f);
    EXPECT_EQ(DoubleOrZero(Variant(QStringLiteral("1.234,5"))), 1234.5);
    struct Case { const char* text; double expected; };
    const Case cases[] = {{"", 0}, {"abc", 0}, {" 12 ", 12}, {"1.234,5", 1234.5}, {"-3", -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(DoubleOrZero(QString::fromUtf8(c.text)), c.expected) << c.text;
        EXPECT_EQ(SingleOrZero(QString::fromUtf8(c.text)), float(c.expected)) << c.text;
    }
    // A number too large for a Single is still the overflow, not 0.
    EXPECT_THROW(SingleOrZero(QStringLiteral("1e300")), Error);
}

} // namespace

TEST(RuntimeOneBased, BoundsAndTheCheckedAccessor)
{
    rt::OneBased<int> a{10, 20, 30};
    EXPECT_EQ(a.LBound(), 1);
    EXPECT_EQ(a.UBound(), 3);
    EXPECT_EQ(a[1], 10);
    EXPECT_EQ(a[3], 30);
    // 0 and 4 are the nearest subscripts outside the bounds 1 to 3 on either side.
    for (int bad : {0, 4, -1}) {
        try {
            (void)a[bad];
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 9);
            EXPECT_EQ(e.Description(), "Subscript out of range");
        }
    }
    // An empty array has an upper bound of 0, below the first subscript, so a loop from 1 to
    // UBound does not run. Being const, it also puts the const accessor through the check.
    const rt::OneBased<int> none;
    EXPECT_EQ(none.UBound(), 0);
    EXPECT_THROW((void)none[1], rt::Error);
    // The vectors with an unused element 0 convert both ways.
    EXPECT_EQ(rt::OneBased<int>::FromPadded({0, 10, 20, 30}), a);
    // Padded puts a zero in front again, so that subscript 1 here and index 1 in the vector name
    // the same element.
    EXPECT_EQ(a.Padded(), (std::vector<int>{0, 10, 20, 30}));
    // Growing keeps the three values and fills the new fourth with 0; Add then appends behind it,
    // at 5.
    a.ReDimPreserve(4);
    EXPECT_EQ(a[4], 0);
    a.Add(50);
    EXPECT_EQ(a.UBound(), 5);
}

// What a user is shown of an error: Greek for the runtime's, the file
// system's and the engine's errors, with the name or path kept; the
// program's own Greek texts and unknown texts unchanged.
TEST(RuntimeErrors, GreekDescriptionsKeepTheNameOrPath)
{
    struct Case {
        int number;
        QString description;
        QString shown;
    };
    // The number alone does not choose the Greek text: 75 stands here with two descriptions and
    // two results. Names in single quotes move into «», while paths and the system's own words in
    // brackets stay as they are. "locked" under 3260 comes back unchanged.
    const Case cases[] = {
        {94, rt::Error(94).Description(), QStringLiteral("Μη έγκυρη χρήση κενής τιμής (Null)")},
        {3049,
         QStringLiteral("Cannot open database '/data/0503241020.mdb'. It may not be a database that your application "
                        "recognizes, or the file may be corrupt."),
         QStringLiteral("Δεν ανοίγει η βάση δεδομένων «/data/0503241020.mdb». Ίσως δεν είναι βάση δεδομένων του "
                        "προγράμματος ή το αρχείο είναι κατεστραμμένο.")},
        {75, QStringLiteral("Path/File access error (/data/x.txt: Input/output error)"),
         QStringLiteral("Σφάλμα πρόσβασης σε διαδρομή ή αρχείο (/data/x.txt: Input/output error)")},
        {75, QStringLiteral("Cannot write /data/x.pdf: disk full"), QStringLiteral("Δεν γράφτηκε το αρχείο /data/x.pdf: disk full")},
        {-2147024784, QStringLiteral("There is not enough space on the disk. (/x: No space left on device)"),
         QStringLiteral("Δεν υπάρχει αρκετός χώρος στον δίσκο. (/x: No space left on device)")},
        {3021, QStringLiteral("No current record."), QStringLiteral("Δεν υπάρχει τρέχουσα εγγραφή.")},
        {3343, QStringLiteral("Unrecognized database format."), QStringLiteral("Η μορφή της βάσης δεδομένων δεν αναγνωρίζεται.")},
        // A file of another kind lacks a field a statement or a search names.
        {3061, QStringLiteral("Too few parameters. Expected 1."), QStringLiteral("Πολύ λίγες παράμετροι. Αναμένονται 1.")},
        {3070, QStringLiteral("The database engine does not recognize 'Taytothta = 6' as a valid field name or expression."),
         QStringLiteral("Η μηχανή της βάσης δεδομένων δεν αναγνωρίζει το «Taytothta = 6» ως έγκυρο όνομα πεδίου ή "
                        "έκφραση.")},
        {52, QStringLiteral("Μη αποδεκτό αρχείο έργου: ../x.mdb"), QStringLiteral("Μη αποδεκτό αρχείο έργου: ../x.mdb")},
        {3260, QStringLiteral("locked"), QStringLiteral("locked")},
        {12345, QStringLiteral("Something else"), QStringLiteral("Something else")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::GreekDescription(c.number, c.description), c.shown) << c.number;
    // The error keeps the engine's text.
    EXPECT_EQ(rt::Error(94).Description(), QStringLiteral("Invalid use of Null"));
    // This overload takes the number and the description from the error itself, here the standard
    // text of 76.
    EXPECT_EQ(rt::GreekDescription(rt::Error(76)), QStringLiteral("Η διαδρομή δεν βρέθηκε"));
}
