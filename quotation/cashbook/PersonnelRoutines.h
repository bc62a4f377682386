#pragma once
// What the windows of the personnel and cash book share: the client, job
// and employee pickers, and the charge grid with its layout, its column
// widths kept in the settings file, its total rows and its rows. Each
// routine works on the controls it is handed, so that every window binds it
// to its own.
#include "platform/dao/Dao.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QWidget;

namespace forms {
class ComboBox;
class DateEdit;
class FlexGrid;
class Label;
} // namespace forms

namespace PersonnelRoutines {

// Each fills the picker afresh: every entry carries its record's key as
// item data, and nothing is selected afterwards. A list that cannot be read
// (ErrorMessage::ReadOrTell) is left empty, so that nothing of it, nor of the list it held
// before, can be chosen; each answers whether its list was read.
bool FillClientList(forms::ComboBox& clients);
bool FillEmployeeList(forms::ComboBox& employees);
// The jobs of the client chosen in `clients` that can be read; with no
// client chosen the job picker is only emptied.
bool FillJobList(const forms::ComboBox& clients, forms::ComboBox& jobs);
// The position of the entry whose item data is the key, or -1.
int FindListIndex(const forms::ComboBox& picker, long key);

// Whose charge grid: the daily charges (column 5 the employee, width keys
// "Ypallhlos", "Yp_...") or the settlement (column 5 the date, keys "ej_...").
enum class ChargeGridOf { DailyCharges, Settlement };

// The grid emptied to its header row: 15 columns, 0 to 4 hidden, widths
// from the settings file, alignments and cell types.
void LayOutChargeGrid(forms::FlexGrid& grid, ChargeGridOf owner);
// Writes the widths of columns 5 to 14 to the settings file (nothing while
// the hourglass shows).
void SaveChargeGridWidths(forms::FlexGrid& grid, ChargeGridOf owner);
// A bold total row above each employee's run of charges and the grand total
// in row 1, "Γενικό σύνολο", of the quantity, rate and total columns.
void AddChargeTotals(forms::FlexGrid& grid);
void ShowCurrentCell(forms::FlexGrid& grid, int newRow, int newCol);
// One grid row per charge of the set, from its current row on, in its
// order; the grid is disabled meanwhile. Column 0 holds the charge's key.
void ShowCharges(forms::FlexGrid& grid, dao::Recordset& charges, ChargeGridOf owner);

// One write of the entry of the daily charges and the cash book (insert,
// change or delete): `allowed` checks the entry and asks the user where the
// window asks; then `write` does the database work. A write that fails is
// told and leaves the entry as it is, for another try. Answers whether the
// write was made, after which the window clears its entry and shows its day.
bool WriteEntry(const std::function<bool()>& allowed, const std::function<void()>& write);

// One check of a window's entry: whether it holds, else the control and the
// text (UTF-8) the window tells, in `container` if one is given.
struct EntryCheck {
    bool holds;
    QWidget* at;
    const char* text;
    QWidget* container = nullptr;
};
// The first check that does not hold is told through `say`, and the entry is
// refused (false); in order, as the window reads its entry.
bool EntryHolds(std::initializer_list<EntryCheck> checks,
                const std::function<void(QWidget* at, const QString& text, QWidget* container)>& say);

// Whether the date box holds a date (and not an empty or half-typed one).
bool HoldsDate(const forms::DateEdit& box);
// An amount box's text as a Single; 0 when it is no number a Single holds.
// A bigger one (a typed 1e39: the daily charges' boxes take any key) is no
// amount, as a text that is no number is; taken as a Single it would end
// the program with an overflow.
float AmountOf(const QString& text);
// The calculator, shown modal from "0"; its read-out then stands in `result`.
void Calculate(forms::Label& result);

} // namespace PersonnelRoutines
