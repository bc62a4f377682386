#pragma once
// The installer's declaration without its window: which column of
// Ypeyuhnh_dhlvsh each control keeps, the equipment grids and their tables,
// the power sums of section B and of the grids, and the licence texts.
// The form PR_Dhlvsh calls these; they read and write texts only.
#include "platform/dao/Dao.h"
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>

namespace forms { class FlexGrid; }

namespace InstallerDeclaration {

// A control of an array and the column it keeps.
struct BoxColumn {
    int index;
    const char* column;
};

// Text1(0..12): the boxes of tab 0.
extern const std::array<BoxColumn, 13> Text1Columns;
// Text2(0..7): section B's counts and powers.
extern const std::array<BoxColumn, 8> Text2Columns;
// Label3(0..6): section B's results, watts and (6) the total in kilowatts.
extern const std::array<BoxColumn, 7> Label3Columns;
// Text4(0..5): section Z's boxes.
extern const std::array<BoxColumn, 6> Text4Columns;
// Label1(20..25): the licence's values.
extern const std::array<BoxColumn, 6> LicenceColumns;
// DEdit1(0..3): the four dates (0 formatted "DD/MM/YYYY", the others as
// the editor's text).
extern const std::array<BoxColumn, 4> DateColumns;
// Label8(0..1): the grid sums.
extern const std::array<BoxColumn, 2> GridSumColumns;

// The job's name for its drawings: CurrentFile up to its first ".".
QString JobStem(const QString& currentFile);

// Texts of the licence labels: before any licence is chosen, and for a
// licence column that is Null (the speciality's own Null text at a load).
inline const QString NoLicence = QStringLiteral(" . . . ");
inline const QString NullLicence = QStringLiteral(". . . .");
inline const QString NullSpeciality = QStringLiteral(". . . ");

// The six licence texts of the installer's data (stoixeia_xrhsth's first
// row) for kind 1 (A), 2 (B), 3 (Γ) or 4 (A and B joined by " / "); a Null
// column or a missing row gives ". . . .". Empty for any other kind and
// for kind 4 when a joined text exceeds its column (25, KW 20).
std::optional<std::array<QString, 6>> LicenceTexts(dao::Database& jobDb, int kind);

// Numbers as the form shows them: a number read from a text, and a
// single-precision result, which shows as its digits read.
QString Watts(double v);                   // "###,##0"
QString Kilowatts(double v);               // "###,###,###,##0.00"
QString Watts(float v);
QString Kilowatts(float v);
// A text's number, 0 when it is none.
double NumberOr0(const QString& s);

// Section B from the eight counts (each not a number counts 0): Label3(0..5)
// in watts and Label3(6) in kilowatts, each read back from its text as the
// form does.
std::array<QString, 7> SectionB(std::span<const QString, 8> counts);
// A cell's power added to a single-precision sum: a cell that is not a
// number adds nothing, and so does one beyond single precision or one that
// would carry the sum past it (a paste or a damaged job file can hold such
// a number), so that reckoning a sum never stops a form.
float AddPower(float sum, const QString& cell);
// The sum of column 7 over the grid's data rows (rows 1 to Rows - 1), each
// cell added by AddPower. Single precision, as the form's accumulator.
float PowerSum(const forms::FlexGrid& grid);
// Section Δ: the three totals' texts added.
QString TotalPower(const QString& sectionB, const QString& devices, const QString& motors);

// A value the save writes, its column and the box that shows it, by the
// form's own caption. A large installation makes the power values longer
// than their columns, and a licence of the installer's data can be wider
// than the declaration's.
struct PowerValue {
    QString value;
    const char* column;
    QString label;
};
// The message refusing the first value longer than its column's size in
// the set, naming its box; empty when every value fits.
QString TooLongPower(dao::Recordset& row, std::span<const PowerValue> values);

// The equipment grids: set-ups, the tables they mirror and the cell rules.
enum Grid { Devices = 0, Motors = 1, Generators = 2 };
void SetUpGrid(forms::FlexGrid& grid, Grid which);
// Rows each grid stores: 9, 9 and 2.
int StoredRows(Grid which);
// The edit length of a column; the motors' kind refuses editing (0).
int EditLength(Grid which, int col);
// Whether a key may enter a cell of the column (voltage and power take
// digits, backspace, "," and 128).
bool KeyAllowed(int col, int keyAscii);
// A cell's text after an edit: the voltage "###,##0", the power
// "###,###,###,##0.00", others as typed.
QString AfterEditText(int col, const QString& typed);

// Fills the grid's stored rows from its table; missing table rows read as
// empty.
void LoadGrid(dao::Database& jobDb, forms::FlexGrid& grid, Grid which);
// Writes the grid's stored rows into its table, adding missing rows.
void SaveGrid(dao::Database& jobDb, const forms::FlexGrid& grid, Grid which);

// Test support: runs inside the save's transaction after the grid tables
// are written; an error it throws fails the save.
void SetSaveFaultForTests(std::function<void()> fault);
void RunSaveFaultForTests();

} // namespace InstallerDeclaration
