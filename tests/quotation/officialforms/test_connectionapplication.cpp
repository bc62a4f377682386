// The connection application's rules apart from its window: the power grid,
// the checks in their order, the count boxes, the copied motors and the
// machine totals.
#include "quotation/officialforms/ConnectionApplication.h"
#include <gtest/gtest.h>

namespace {

namespace ca = ConnectionApplication;

// The rules are plain functions over plain values, so the tests need no window: a grid is an array
// indexed by row and then column, with 0 for the labels, rows 1 to 7 for the loads, row 8 for
// their sum and rows 9 and 10 for single figures. The texts are compared to the letter, with their
// spelling and padding blanks.
TEST(ConnectionApplicationGrid, NewGridHasHeaderLabelsAndFixedCells)
{
    const ca::PowerGrid g = ca::NewPowerGrid();
    EXPECT_EQ(g[0][0], "ΑΙΤΟΥΜΕΝΗ ΙΣΧΥΣ");
    EXPECT_EQ(g[0][1], "ΗΡ");
    EXPECT_EQ(g[0][2], "KW");
    EXPECT_EQ(g[0][3], "Φάσεις");
    EXPECT_EQ(g[7][0], "Ηλεκρτοσυγκ/σεις");
    EXPECT_EQ(g[8][0], "ΣΥΝΟΛΟ");
    EXPECT_EQ(g[9][2], "KW   ");
    EXPECT_EQ(g[9][3], "   XXX");
    EXPECT_EQ(g[10][2], "   XXX");
    EXPECT_EQ(g[10][3], "   XXX");
    EXPECT_EQ(g[8][1], "");   // a grid never summed has no totals
    EXPECT_EQ(ca::GridWidths[0], 2020);
    EXPECT_EQ(ca::GridWidths[3], 870);
}

TEST(ConnectionApplicationGrid, SumsRowsOneToSevenOnly)
{
    ca::PowerGrid g = ca::NewPowerGrid();
    // Typed as a user would: CellKey turns the point into a comma, the decimal sign the sums read.
    g[1][2] = QString(QChar(ca::CellKey('1'))) + QChar(ca::CellKey('.')) + QChar(ca::CellKey('5'));
    EXPECT_EQ(g[1][2], "1,5");
    g[4][2] = "2";
    g[9][1] = "100";    // agreed power is no load
    g[3][1] = "abc";    // skipped
    g[2][3] = "3";      // phases are not summed
    // Column 2 gives 1,5 + 2 = 3,50. Column 1 holds just a text and the agreed power in row 9,
    // neither of which counts, so its total is written as 0,00 and not left empty.
    ca::SumPowerGrid(g);
    EXPECT_EQ(g[8][2], "3,50");
    EXPECT_EQ(g[8][1], "0,00");
    EXPECT_EQ(g[8][3], "");

    // A sum rounds as its single-precision digits read: 1,005 is 1,01.
    const struct {
        const char* cells[2];
        const char* total;
    } sums[] = {{{"1,005", ""}, "1,01"}, {{"0,5", "0,505"}, "1,01"}, {{"2,675", ""}, "2,68"}, {{"1", "2"}, "3,00"}};
    // In single precision 1,005 is held as slightly less, 1.0049999, and rounding that value would
    // give 1,00. Rounding the digits it reads as, 1.005, gives 1,01. The cells are put in rows 1
    // and 5 of a fresh grid, so that no total carries over.
    for (const auto& s : sums) {
        ca::PowerGrid h = ca::NewPowerGrid();
        h[1][1] = QString::fromLatin1(s.cells[0]);
        h[5][1] = QString::fromLatin1(s.cells[1]);
        ca::SumPowerGrid(h);
        EXPECT_EQ(h[8][1], QString::fromLatin1(s.total)) << s.cells[0] << " + " << s.cells[1];
    }
}

TEST(ConnectionApplicationGrid, EditsKeysAndCursor)
{
    EXPECT_EQ(ca::EditLimit(1), 6);
    EXPECT_EQ(ca::EditLimit(2), 6);
    EXPECT_EQ(ca::EditLimit(3), 2);
    // The sum row is closed to typing in every column, as SumPowerGrid writes it.
    for (int c = 1; c <= 3; ++c) EXPECT_FALSE(ca::MayEdit(8, c));
    EXPECT_TRUE(ca::MayEdit(9, 1));
    EXPECT_TRUE(ca::MayEdit(10, 1));
    EXPECT_FALSE(ca::MayEdit(9, 2));
    EXPECT_FALSE(ca::MayEdit(10, 3));
    EXPECT_TRUE(ca::MayEdit(7, 3));
    // A letter too becomes a comma (44), while the backspace (8) and the code 128 come back
    // unchanged.
    EXPECT_EQ(ca::CellKey('a'), 44);
    EXPECT_EQ(ca::CellKey(8), 8);
    EXPECT_EQ(ca::CellKey(128), 128);
    // The cursor goes from the end of a row to column 1 of the next, passing over the labels, and
    // may rest on row 8 although nothing can be typed there. In the last row it goes back to
    // column 1 of that row instead of leaving the grid.
    EXPECT_EQ(ca::NextCell(7, 3), std::make_pair(8, 1));
    EXPECT_EQ(ca::NextCell(10, 1), std::make_pair(10, 2));
    EXPECT_EQ(ca::NextCell(10, 3), std::make_pair(10, 1));
}

TEST(ConnectionApplicationGrid, StoredPositions)
{
    // Positions run row by row, 30 + (row - 1) * 3 + (column - 1), so row 8, column 3 is 30 + 21 +
    // 2 = 53. The two single figures follow directly; a row more in the grid would run into them.
    EXPECT_EQ(ca::GridPosition(1, 1), 30);
    EXPECT_EQ(ca::GridPosition(8, 3), 53);
    EXPECT_EQ(ca::AgreedPowerPosition, 54);
    EXPECT_EQ(ca::LargestMotorPosition, 55);
}

TEST(ConnectionApplicationBoxes, CountText)
{
    EXPECT_EQ(ca::CountText("1250"), "1.250");
    // A text that is not wholly a number becomes 0; its leading digits are not kept.
    EXPECT_EQ(ca::CountText("12a"), "0");
    EXPECT_EQ(ca::CountText(""), "0");
    EXPECT_EQ(ca::CountText("7"), "7");
}

// Entries that pass every check, for type B, which asks for the most. Each test spoils one thing
// in a fresh set, so the failure reported can have no other cause.
ca::Entries Passing()
{
    ca::Entries e;
    e.typeB = true;
    for (int i = 0; i < 24; ++i) e.text[i] = "X";
    // Boxes 10 to 22 are counts and need a number in place of the X given above; 23 is the maximum
    // current.
    for (int i = 10; i <= 22; ++i) e.text[i] = "0";
    e.text[23] = "40";
    e.dateValid = e.declarationDateValid = true;
    // Inhabited, with one kind of residence: tick 0 needs a kind beside it, and ticks 1 and 3
    // would contradict 0 and 2.
    e.ticked[0] = e.ticked[2] = true;
    e.totalHP = e.totalKW = "0,00";
    return e;
}

TEST(ConnectionApplicationChecks, EachCheckAtItsPlace)
{
    struct Case {
        void (*spoil)(ca::Entries&);
        int number;
        const char* control;
        const char* container;
        int dx, dy;
    };
    const Case cases[] = {
        {[](ca::Entries& e) { e.text[0] = "  "; }, 1, "Text1(0)", "Frame1(0)", 500, 600},
        {[](ca::Entries& e) { e.text[1] = ""; }, 2, "Text1(1)", "Frame1(0)", 500, 600},
        {[](ca::Entries& e) { e.text[2] = ""; }, 3, "Text1(2)", "Frame1(0)", 500, 600},
        {[](ca::Entries& e) { e.dateValid = false; }, 4, "DEdit1(0)", "Frame1(0)", 500, 600},
        {[](ca::Entries& e) { e.text[23] = " "; }, 5, "Text1(23)", "Frame1(0)", 500, 600},
        {[](ca::Entries& e) { e.declarationDateValid = false; }, 6, "DEdit1(1)", "Frame1(0)", 500, 600},
        {[](ca::Entries& e) { e.text[6] = ""; }, 7, "Text1(1)", "Frame1(1)", 0, 0},
        {[](ca::Entries& e) { e.text[10] = ""; }, 8, "Text1(10)", "Frame1(1)", 500, 600},
        {[](ca::Entries& e) { e.ticked[0] = false; }, 10, "cEdit1(0)", "Frame1(1)", 500, 2000},
        {[](ca::Entries& e) { e.ticked[2] = false; }, 11, "cEdit1(0)", "Frame1(1)", 3500, 2000},
        {[](ca::Entries& e) { e.totalHP = ""; }, 12, "G1(0)", "Frame1(4)", 500, 600},
        {[](ca::Entries& e) { e.totalKW = "x"; }, 13, "G1(0)", "Frame1(4)", 500, 600},
        {[](ca::Entries& e) { e.ticked[1] = true; }, 14, "cEdit1(0)", "Frame1(1)", 1500, 2000},
        {[](ca::Entries& e) { e.ticked[3] = true; }, 15, "cEdit1(0)", "Frame1(1)", 3500, 2000},
    };
    for (const Case& c : cases) {
        // A new set for each case, because Validate writes cleaned counts back into the entries it
        // is given.
        ca::Entries e = Passing();
        c.spoil(e);
        const auto f = ca::Validate(e);
        // Asserted, since the lines below read through the result, which is empty when nothing
        // failed.
        ASSERT_TRUE(f) << c.number;
        EXPECT_EQ(f->number, c.number);
        EXPECT_EQ(f->control, c.control) << c.number;
        EXPECT_EQ(f->container, c.container) << c.number;
        EXPECT_EQ(f->dx, c.dx) << c.number;
        EXPECT_EQ(f->dy, c.dy) << c.number;
    }
    ca::Entries e = Passing();
    EXPECT_FALSE(ca::Validate(e));
}

TEST(ConnectionApplicationChecks, MessagesAndSpecialCases)
{
    ca::Entries e = Passing();
    e.totalHP = "";
    EXPECT_EQ(ca::Validate(e)->message, "Δεν έχετε ορίσει τα στοιχεία για τους ΗΡ");

    // The counts are cleaned even though the next check fails.
    e = Passing();
    // Box 12 is cleaned by the count check and the missing tick is found after it, so the change
    // stays although validation fails.
    e.text[12] = "12a";
    e.ticked[0] = false;
    EXPECT_EQ(ca::Validate(e)->number, 10);
    EXPECT_EQ(e.text[12], "0");

    // Not inhabited needs no kind of residence; inhabited does.
    e = Passing();
    // Tick 1 alone passes, while tick 0 alone stops at check 11 for want of a kind.
    e.ticked = {false, true, false, false, false, false};
    EXPECT_FALSE(ca::Validate(e));
    e.ticked = {true, false, false, false, false, false};
    EXPECT_EQ(ca::Validate(e)->number, 11);

    // Type A asks for neither the maximum current nor the declaration's date.
    e = Passing();
    e.typeB = false;
    e.text[23] = "";
    e.declarationDateValid = false;
    EXPECT_FALSE(ca::Validate(e));
}

TEST(ConnectionApplicationMotors, CopiedRowsAndPadding)
{
    // A maker makes the row one motor, with a count of 1 and a number of phases. Without a maker
    // both stay blank, and power and voltage are still copied. A voltage of 220 or none gives 1
    // phase; 380 and 230V give 3.
    const auto rows = ca::MotorRows({{"ABB", "380", "5,5"}, {"", "380", "2"}, {"SIEMENS", "230V", "1"},
                                     {"X", "", "3"}, {"Y", "220", "1"}});
    ASSERT_EQ(rows.size(), 10U);
    EXPECT_EQ(rows[0], (std::array<QString, 8>{"ABB", "1", "5,5", "3", "380", "", "", ""}));
    EXPECT_EQ(rows[1], (std::array<QString, 8>{"", "", "2", "", "380", "", "", ""}));
    EXPECT_EQ(rows[2][3], "3");
    EXPECT_EQ(rows[3][3], "1");
    EXPECT_EQ(rows[4][3], "1");
    EXPECT_EQ(rows[9], (std::array<QString, 8>{}));
    // Nine declared rows, two with makers: ten rows.
    std::vector<ca::DeclaredMotor> nine(9);
    // Rows without a maker still take their place: nine are padded to ten, not cut to two, and
    // twelve stay twelve.
    nine[0].maker = "A";
    nine[1].maker = "B";
    EXPECT_EQ(ca::MotorRows(nine).size(), 10U);
    EXPECT_EQ(ca::MotorRows(std::vector<ca::DeclaredMotor>(12)).size(), 12U);
}

TEST(ConnectionApplicationMachines, TotalsAndCursor)
{
    using Row = std::array<QString, 8>;
    EXPECT_EQ(ca::MachinesTotalText(ca::MachinesTotal({Row{"a", "1", "1,5"}, Row{"b", "1", "2,5"}})), "4,00");
    EXPECT_EQ(ca::MachinesTotalText(ca::MachinesTotal({Row{"a", "3", "5"}})), "15,00");
    // A count that is blank or no number stands for one machine, and a power that is no number
    // adds nothing: 1 * 2 + 1 * 1 + 0 = 3,00.
    EXPECT_EQ(ca::MachinesTotalText(ca::MachinesTotal({Row{"a", "", "2"}, Row{"b", "x", "1"}, Row{"c", "2", "kW"}})),
              "3,00");
    EXPECT_EQ(ca::MachinesTotalText(ca::MachinesTotal({Row{"a", "1", "1,005"}})), "1,01");
    EXPECT_EQ(ca::MachinesTotalText(ca::MachinesTotal({Row{"a", "1", "0,5"}, Row{"b", "1", "0,505"}})), "1,01");
    EXPECT_EQ(ca::NextMachineCell(1, 3, 11), std::make_pair(1, 4));
    // The third argument is the number of rows with the heading, so row 10 is the last of 11.
    // Unlike the power grid, the cursor stays in the last cell instead of going back.
    EXPECT_EQ(ca::NextMachineCell(1, 7, 11), std::make_pair(2, 0));
    EXPECT_EQ(ca::NextMachineCell(10, 7, 11), std::make_pair(10, 7));
    EXPECT_EQ(ca::MachineLimits[0], 30);
    EXPECT_EQ(ca::MachineWidths[7], 1200);
}

// The machine grids take any key: a count or power beyond single precision
// (1e39) or a product past it (1e30 motors of 1e30 kW) counts nothing, as
// a cell that is no number, rather than stopping the return with an
// overflow or writing "Inf" into the application's power grid.
TEST(ConnectionApplicationMachines, ValuesBeyondSinglePrecisionCountNothing)
{
    using Row = std::array<QString, 8>;
    const struct {
        const char* count;
        const char* power;
        const char* total;
    } cases[] = {
        {"1", "1e39", "2,00"},
        {"1e39", "3", "5,00"},
        {"1e30", "1e30", "2,00"},
        {"1e38", "10", "2,00"},
        {"2", "-1e39", "2,00"},
    };
    // The second machine adds 2 each time, so the total shows what the first one gave. A count of
    // 1e39 is taken as one machine and gives 3 + 2 = 5,00; 1e38 * 10 passes the single-precision
    // limit of about 3.4e38 and gives nothing.
    for (const auto& c : cases)
        EXPECT_EQ(ca::MachinesTotalText(ca::MachinesTotal({Row{"a", c.count, c.power}, Row{"b", "1", "2"}})),
                  QString::fromLatin1(c.total))
            << c.count << " x " << c.power;
}

} // namespace
