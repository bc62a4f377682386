#pragma once
// The job sheet's rules, beside the form NeoErgo that applies them: which
// box shows which column of the job's identity row (taytothta) and how its
// text is loaded and stored, the typing and leaving rules of the boxes, the
// validation, the installer's permits, the grid settings of the settings
// file and the cash-book title of a job. No widgets here: the sheet's
// handlers call these with the texts of its boxes.
#include "platform/dao/Dao.h"
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace JobSheet {

// The texts of the boxes Text1(0) to Text1(25), by index.
constexpr int BoxCount = 26;
using Texts = std::array<QString, BoxCount>;

// What every save writes into position 5 of the row: "Hλεκτρολόγος:",
// whose first letter is the Latin capital H, as it always was.
QString ElectricianCaption();

// --- the row -----------------------------------------------------------------
// The boxes from the current row of `taytothta`, by the load rules: dates as
// short dates (a missing offer date as today's), the budget and measurement
// dates as the offer date when missing, the completion date as DD/MM/YYYY,
// the cost formatted, the percentages "0" and the installer's boxes one
// blank when empty. Error 3021 when there is no row.
Texts LoadRow(dao::Recordset& rs);

// The boxes into the current row of an updatable recordset, which is put in
// edit mode and updated; every value is set before the row is written, so a
// value the row refuses leaves the row as it was (the edit is dropped and
// the error thrown). The advance must already be numeric (NormaliseAdvance).
void StoreRow(dao::Recordset& rs, const Texts& texts);

// The advance as the save takes it: empty or a lone full stop is "0".
QString NormaliseAdvance(const QString& text);

// --- validation ------------------------------------------------------------------
// The first problem that keeps the sheet from being saved.
enum class Problem { None, OfferDate, MeasurementDate, BudgetDate, Title };
// Runs the checks in their order; on the way it fills an empty measurement
// or budget date with the offer date and an empty advance with "0", as the
// sheet shows them.
Problem Validate(Texts& texts);

// --- typing and leaving ----------------------------------------------------------
bool IsDateBox(int box);               // 0, 11, 12, 15
bool IsMultiLineBox(int box);          // 7 to 10
// The typing rules: the key the box receives (0: none).
int FilterKey(int box, int KeyAscii);
// The text a box keeps when it is left.
QString TextOnLeaving(int box, const QString& text);
// The four percentages Text1(19) to Text1(22) as whole numbers, added; a
// box that holds no number counts 0.
int PercentageSum(const Texts& texts);

// --- installer's permits ---------------------------------------------------------
// The texts for Text1(23), Text1(24), Text1(25) from the job's copy of the
// installer's data: index 8 permit A, 9 permit B, 10 both joined with " / ".
// A missing or empty value reads ". . . .". No value when a joined text
// would not fit its column (30, 20 and 20 characters).
std::optional<std::array<QString, 3>> InstallerPermit(dao::Database& jobDb, int index);
// Whether the job holds the installer's declaration (a row of
// Ypeyuhnh_dhlvsh) and the type B connection application (a row of typosB).
bool HasDeclaration(dao::Database& jobDb);
bool HasTypeBApplication(dao::Database& jobDb);

// --- the cash book ----------------------------------------------------------------
// Gives every cash row of the job whose client-book row names `jobFile`
// the title as the cash book holds it (ClientSchema::CashJobTitle);
// nothing when the book has no such job (the base price list).
void UpdateCashBookTitle(dao::Database& book, const QString& jobFile, const QString& title);

// --- settings ------------------------------------------------------------------------
// The settings of the editors' grids, kept in section "Tavlora" of the
// settings file.
struct GridSettings {
    int16_t wordWrap = 1;              // the check boxes' values (Anadiplvsh, AutoColume)
    int16_t autoHeight = 1;
    int32_t colourDescription = 12648384;   // Xr_Stauerhs
    int32_t colourSelected = 16777152;      // Xr_Epiloghs
    int32_t colourMismatch = 12632319;      // XR_diafonias
};
// Read from the settings file; a value that is no number reads as its default.
GridSettings ReadGridSettings();
// The module globals from the settings file (GridWordWrap, GridAutoHeight
// and the three colours).
void ReloadGridGlobals();
void WriteCheckSettings(int wordWrap, int autoHeight);
void WriteColourSettings(long description, long selected, long mismatch);

} // namespace JobSheet
