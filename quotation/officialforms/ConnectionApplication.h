#pragma once
// The rules of the connection application to the power utility that do not
// depend on its window: the requested-power grid (its cells, which of them
// take edits, what a key becomes, where the cursor goes, the totals), the
// checks before a save, the count boxes' text, the column positions of the
// stored row, the motors copied from the installer's declaration and the
// totals of the machine analysis.
#include "platform/runtime/Variant.h"
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ConnectionApplication {

// --- requested-power grid: 11 rows x 4 columns, row 0 and column 0 fixed ---
constexpr int GridRows = 11;
constexpr int GridCols = 4;
using PowerGrid = std::array<std::array<QString, GridCols>, GridRows>;

inline constexpr int GridWidths[GridCols] = {2020, 800, 800, 870};
inline constexpr const char* GridFormat = "ΑΙΤΟΥΜΕΝΗ ΙΣΧΥΣ|ΗΡ|KW|Φάσεις";

// The grid as the form's load prepares it: header, labels, the fixed
// "KW   " and "   XXX" cells, everything else empty.
PowerGrid NewPowerGrid();
// Row 8, columns 1 and 2: the single-precision sums of the numeric cells of
// rows 1 to 7, as "###,##0.00". The phases are not summed.
void SumPowerGrid(PowerGrid& grid);
// The most characters the cell editor takes in the column.
int EditLimit(int col);
// False for the totals row and for columns 2 and 3 of rows 9 and 10.
bool MayEdit(int row, int col);
// Digits, 0, Backspace and 128 pass; any other key becomes the decimal comma.
int CellKey(int key);
// The current cell after an edit of (row, col).
std::pair<int, int> NextCell(int row, int col);

// --- the stored row --------------------------------------------------------
// Column positions of TyposA / TyposB.
constexpr int DistancePosition = 15;       // Apostash, Text1(10)
constexpr int FirstCountPosition = 18;     // Text1(11) .. Text1(22)
constexpr int FirstGridPosition = 30;      // rows 1..8, columns 1..3
constexpr int AgreedPowerPosition = 54;    // row 9, column 1
constexpr int LargestMotorPosition = 55;   // row 10, column 1
constexpr int MaxCurrentPosition = 56;
constexpr int DeclarationDatePosition = 57;
constexpr int GridPosition(int row, int col) { return FirstGridPosition + 3 * (row - 1) + (col - 1); }

// Kinds of residence as stored: 2 permanent, 3 seasonal. With no kind
// ticked the column is stored Null, so a seasonal residence loads back.
constexpr int Permanent = 2;
constexpr int Seasonal = 3;

// A count or distance box when it is left: a number as "###,##0", anything
// else "0".
QString CountText(const QString& text);

// --- checks before a save ----------------------------------------------------
struct Entries {
    bool typeB = false;
    std::array<QString, 24> text;     // Text1(0) .. Text1(23)
    bool dateValid = false;           // DEdit1(0)
    bool declarationDateValid = false; // DEdit1(1)
    std::array<bool, 6> ticked{};     // cEdit1(0) .. cEdit1(5)
    QString totalHP;                  // grid (8, 1)
    QString totalKW;                  // grid (8, 2)
};
struct Failure {
    int number;
    QString message;
    QString control;     // e.g. "Text1(1)"
    QString container;   // e.g. "Frame1(1)"
    int dx, dy;
};
// The first check that fails, in order; none when all pass. Check 9 writes
// "0" into the count boxes whose text is no number, whatever follows.
std::optional<Failure> Validate(Entries& entries);

// --- motors copied from the installer's declaration --------------------------
struct DeclaredMotor {
    QString maker;
    QString voltage;
    QString power;
};
// The rows of Kinhthres_TypoyB in its column order (Eidos, Plhuos, isxys,
// Faseis, Tash, Reyma, Ekkinhsh, Egkriuhke): one per declared motor, then
// padding rows of empty texts up to 10. A motor with a maker gets the count
// "1" and 3 phases above 220 V (the voltage read as Val: "230V" 230, "" 0),
// else 1; one without a maker gets neither.
std::vector<std::array<QString, 8>> MotorRows(const std::vector<DeclaredMotor>& motors);

// --- machine analysis ----------------------------------------------------------
constexpr int MachineColumns = 8;
inline constexpr int MachineWidths[MachineColumns] = {4300, 900, 795, 1015, 785, 1020, 1335, 1200};
inline constexpr int MachineLimits[MachineColumns] = {30, 5, 8, 2, 3, 8, 8, 8};
inline constexpr const char* MachineFormat =
    "Είδος μηχανήματος|Πλήθος|Ισχύς (KW)|Αριθ. Φάσεων|Τάση (V)|Ρεύμα Ζευξ. (Α)|Συνφ εκκινήσεως|Εγκρίθηκε ΡΖ(Α)";
// Sum of count x power in single precision, unrounded; an empty or
// non-numeric count counts 1, a power that is no number 0.
float MachinesTotal(const std::vector<std::array<QString, MachineColumns>>& rows);
// The total as the application's grid shows it.
QString MachinesTotalText(float total);
// The current cell after an edit of (row, col) in a grid of rows rows.
std::pair<int, int> NextMachineCell(int row, int col, int rows);

} // namespace ConnectionApplication
