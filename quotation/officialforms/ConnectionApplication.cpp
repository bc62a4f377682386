/*
 * Holds the application's rules as functions over plain texts and numbers, with no state between
 * calls; the caller reads the window and puts the results back. NewPowerGrid makes the grid,
 * MayEdit, EditLimit, CellKey and NextCell steer its editing, and SumPowerGrid has to run again
 * after a change, since the totals do not follow by themselves. Validate receives those totals as
 * texts along with the other entries. MotorRows and the machine functions work on rows of eight
 * columns.
 */
#include "quotation/officialforms/ConnectionApplication.h"
#include "platform/runtime/Runtime.h"
#include "quotation/officialforms/InstallerDeclaration.h"
#include <cmath>
#include <limits>

namespace ConnectionApplication {

namespace {
// Indexed by grid row. Entry 0 stays empty because NewPowerGrid fills row 0 from GridFormat.
const char* const Labels[GridRows] = {"", "Φωτισμός", "Οικιακές συσκευές", "Θέρμανση", "Κινητήρες",
                                      "Ανελκυστήρες", "Επαγγ. Ψυγεία", "Ηλεκρτοσυγκ/σεις", "ΣΥΝΟΛΟ",
                                      "Συμφωνημένη ισχύς με συνφ=ΣΣΙ", "Ισχύς μεγαλύτερου κινητήρα"};
constexpr int TotalsRow = 8;

QString SumColumn(const PowerGrid& grid, int col)
{
    // Starts at row 1 to pass over the header and stops before the totals row, so summing again
    // does not count the old total.
    float sum = 0;
    for (int r = 1; r < TotalsRow; ++r) sum = InstallerDeclaration::AddPower(sum, grid[r][col]);
    return rt::Format(sum, QStringLiteral("###,##0.00"));
}

// A machine cell's number as a Single; one that is none, or beyond single
// precision (the cells take any key), gives the fallback.
float MachineSingleOr(const QString& text, float fallback)
{
    if (!rt::IsNumeric(text)) return fallback;
    // Compared as a double before narrowing: 1e39 is a valid double but lies above the single
    // limit of about 3.4e38, so it gives the fallback.
    const double value = rt::CDbl(text);
    if (std::fabs(value) > double(std::numeric_limits<float>::max())) return fallback;
    return rt::CSng(value);
}
} // namespace

PowerGrid NewPowerGrid()
{
    PowerGrid grid;
    const QStringList header = QString::fromUtf8(GridFormat).split(QLatin1Char('|'));
    // Indexed without a check, so GridFormat must keep at least GridCols parts between its bars.
    for (int c = 0; c < GridCols; ++c) grid[0][c] = header[c];
    for (int r = 1; r < GridRows; ++r) grid[r][0] = QString::fromUtf8(Labels[r]);
    const QString none = QStringLiteral("   XXX");
    // The four cells filled from here on are the ones MayEdit closes in rows 9 and 10; keep the
    // two in step.
    grid[9][2] = QStringLiteral("KW   ");
    grid[9][3] = none;
    grid[10][2] = none;
    grid[10][3] = none;
    return grid;
}

void SumPowerGrid(PowerGrid& grid)
{
    grid[TotalsRow][1] = SumColumn(grid, 1);
    grid[TotalsRow][2] = SumColumn(grid, 2);
}

int EditLimit(int col) { return col == 3 ? 2 : 6; }

// Row 0 and column 0 are not refused here; keeping edits out of the fixed cells is left to the
// caller.
bool MayEdit(int row, int col)
{
    if (row == TotalsRow) return false;
    return !(row >= 9 && (col == 2 || col == 3));
}

int CellKey(int key)
{
    if ((key >= '0' && key <= '9') || key == 0 || key == 8 || key == 128) return key;
    // 44 is the comma. The full stop becomes one too, and so does a letter, so a cell can still
    // end up holding text that is no number.
    return 44;
}

std::pair<int, int> NextCell(int row, int col)
{
    if (col == 1 || col == 2) return {row, col + 1};
    // The end of a row leads to column 1 of the next, and the last row returns to its own column
    // 1. MayEdit is not consulted: (7, 3) leads to (8, 1), in the totals row.
    if (col == 3) return {row < GridRows - 1 ? row + 1 : row, 1};
    return {row, col};
}

QString CountText(const QString& text)
{
    if (!rt::IsNumeric(text)) return QStringLiteral("0");
    return rt::Format(rt::CDbl(text), QStringLiteral("###,##0"));
}

std::optional<Failure> Validate(Entries& e)
{
    // Text of spaces alone counts as missing.
    const auto blank = [&](int i) { return e.text[i].trimmed().isEmpty(); };
    const QString f0 = QStringLiteral("Frame1(0)"), f1 = QStringLiteral("Frame1(1)");
    const QString resident = QStringLiteral("cEdit1(0)");
    if (blank(0)) return Failure{1, QStringLiteral("Δεν έχετε δώσει το όνομα του καταναλωτή"), "Text1(0)", f0, 500, 600};
    if (blank(1)) return Failure{2, QStringLiteral("Δεν έχετε δώσει το όνομα του ιδιοκτήτη"), "Text1(1)", f0, 500, 600};
    if (blank(2)) return Failure{3, QStringLiteral("Δεν έχετε δώσει το όνομα του αιτούντος"), "Text1(2)", f0, 500, 600};
    if (!e.dateValid) return Failure{4, QStringLiteral("Δεν έχετε δώσει την ημερομηνία"), "DEdit1(0)", f0, 500, 600};
    if (e.typeB && blank(23))
        return Failure{5, QStringLiteral("Δεν έχετε δώσει το μέγιστο ρεύμα "), "Text1(23)", f0, 500, 600};
    if (e.typeB && !e.declarationDateValid)
        return Failure{6, QStringLiteral("Δεν έχετε ορίσει την ημερομηνία της δήλωσης του καταναλωτή"), "DEdit1(1)",
                       f0, 500, 600};
    if (blank(6)) return Failure{7, QStringLiteral("Δεν έχετε δώσει το δήμο που ανήκει το ακίνητο"), "Text1(1)", f1, 0, 0};
    if (blank(10))
        return Failure{8, QStringLiteral("Δεν έχετε δώσει την απόσταση απο το δίκτυο ΧΤ"), "Text1(10)", f1, 500, 600};
    // Reached only when checks 1 to 8 pass; an earlier failure returns with the count boxes as
    // they were.
    for (int i = 11; i <= 22; ++i)
        if (!rt::IsNumeric(e.text[i])) e.text[i] = QStringLiteral("0");
    const auto& t = e.ticked;
    if (!t[0] && !t[1])
        return Failure{10, QStringLiteral("Δεν έχετε δηλώσει αν κατοικείται ή όχι"), resident, f1, 500, 2000};
    // Box 1, not inhabited, makes the kind of residence unnecessary; otherwise box 2 or 3 has to
    // be ticked.
    if (!t[1] && !t[2] && !t[3])
        return Failure{11, QStringLiteral("Δεν έχετε δηλώσει το είδος της διαμονής"), resident, f1, 3500, 2000};
    if (!rt::IsNumeric(e.totalHP))
        return Failure{12, QStringLiteral("Δεν έχετε ορίσει τα στοιχεία για τους ΗΡ"), "G1(0)", "Frame1(4)", 500, 600};
    if (!rt::IsNumeric(e.totalKW))
        return Failure{13, QStringLiteral("Δεν έχετε ορίσει τα στοιχεία για την ισχύ"), "G1(0)", "Frame1(4)", 500, 600};
    const QString oneOfTwo = QStringLiteral("Πρέπει να δηλώσετε ένα απο τα δύο");
    // Contradictory ticks are tested last, so a missing total is reported before them.
    if (t[0] && t[1]) return Failure{14, oneOfTwo, resident, f1, 1500, 2000};
    if (t[2] && t[3]) return Failure{15, oneOfTwo, resident, f1, 3500, 2000};
    return std::nullopt;
}

std::vector<std::array<QString, 8>> MotorRows(const std::vector<DeclaredMotor>& motors)
{
    std::vector<std::array<QString, 8>> rows;
    for (const DeclaredMotor& m : motors) {
        std::array<QString, 8> row;
        row[0] = m.maker;
        row[2] = m.power;
        row[4] = m.voltage;
        if (!m.maker.trimmed().isEmpty()) {
            // Strictly above 220: "380" gives "3", while "220" gives "1". Columns 5 to 7 stay
            // empty for every motor.
            row[3] = rt::Val(m.voltage) > 220 ? QStringLiteral("3") : QStringLiteral("1");
            row[1] = QStringLiteral("1");
        }
        rows.push_back(row);
    }
    while (rows.size() < 10) rows.push_back({});
    // Ten is a minimum, not a limit: twelve motors give twelve rows.
    return rows;
}

float MachinesTotal(const std::vector<std::array<QString, MachineColumns>>& rows)
{
    float total = 0;
    for (const auto& row : rows) {
        const QString count = row[1].trimmed(), power = row[2].trimmed();
        // An empty count with power 4 adds 4, and a count of 2 with power 3 adds 6, making 10. Two
        // factors that each fit a Single can still overflow when multiplied, which the test below
        // catches by keeping the old total.
        const float next = total + MachineSingleOr(count, 1.0F) * MachineSingleOr(power, 0.0F);
        // A product past single precision counts nothing, as the grid sums do.
        if (std::isfinite(next)) total = next;
    }
    return total;
}

QString MachinesTotalText(float total) { return rt::Format(total, QStringLiteral("###,###,###,##0.00")); }

// Unlike in the power grid, column 0 is part of the round: (0, 7) leads to (1, 0), and the last
// cell keeps the cursor.
std::pair<int, int> NextMachineCell(int row, int col, int rows)
{
    if (col < MachineColumns - 1) return {row, col + 1};
    if (row < rows - 1) return {row + 1, 0};
    return {row, col};
}

} // namespace ConnectionApplication
