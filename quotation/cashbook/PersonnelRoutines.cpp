/*
 * Moves data between PersonnelBook and the controls of the windows that share these routines.
 * Pickers are filled through one helper that reads the whole list before touching the control. A
 * charge grid is built in steps: LayOutChargeGrid empties and shapes it, ShowCharges writes the
 * rows, and AddChargeTotals then sums them by the hidden employee key. These steps share fixed
 * column numbers, so moving a column means changing all of them, and the same owner must be given
 * to layout and rows. The rest checks entries and guards writes.
 */
#include "quotation/cashbook/PersonnelRoutines.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/PersonnelBook.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/dialogs/Calculator.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/jobs/QuotationRows.h"

namespace PersonnelRoutines {

namespace {

const QString Section = QStringLiteral("Tavlora");
// The zeros keep at least one whole digit and two decimals, so a half is shown as 0.50. Cells and
// total rows use the same pattern.
const QString Amount = QStringLiteral("###,###,###,##0.00");

// The saved-width key, default width and alignment of one visible column. An alignment of -1
// leaves the grid's own setting.
struct Column {
    const char* key;                       // the settlement's key is "ej_" and this
    int width;
    int alignment;
};
// Columns 5 to 14.
const Column Columns[10] = {
    {"Ypallhlos", 2500, forms::flexAlignLeftTop}, {"Yp_pelaths", 2500, forms::flexAlignLeftTop},
    {"Yp_ergo", 2500, forms::flexAlignLeftTop}, {"Yp_eidos", 800, forms::flexAlignLeftTop},
    {"Yp_posothta", 750, forms::flexAlignRightTop}, {"Yp_timh", 1200, forms::flexAlignRightTop},
    {"Yp_synolo", 1200, forms::flexAlignRightTop}, {"Yp_Exei_ejoflhuei", 1600, forms::flexAlignLeftTop},
    {"Yp_Hm_ejoflhshs", 1550, forms::flexAlignLeftTop}, {"Yp_parathrhseis", 2500, -1}};

// Takes grid columns 5 to 14 only, as the table starts at column 5. Column 9 gives "Yp_posothta"
// for the daily charges and "ej_Yp_posothta" for the settlement, so each grid remembers its own
// widths.
QString KeyOf(int col, ChargeGridOf owner)
{
    const QString key = QString::fromLatin1(Columns[col - 5].key);
    return owner == ChargeGridOf::Settlement ? QStringLiteral("ej_") + key : key;
}

bool Fill(forms::ComboBox& picker, const std::function<std::vector<PersonnelBook::Entry>()>& read)
{
    std::vector<PersonnelBook::Entry> entries;
    // The list is assigned only if the read returns, so after a failure it is still empty and the
    // code below clears the picker all the same.
    const bool made = ErrorMessage::ReadOrTell([&] { entries = read(); });
    picker.Clear();
    int n = 0;
    for (const PersonnelBook::Entry& e : entries) {
        picker.AddItem(e.text);
        // Pairs the key with the entry just added by counting along, which relies on AddItem
        // putting each entry at the end of the list.
        picker.SetItemData(n++, e.key);
    }
    picker.SetListIndex(-1);
    return made;
}

QString SingleCell(const rt::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : rt::SingleText(v.toSingle()); }
QString AmountCell(const rt::Variant& v) { return rt::Format(v, Amount); }

} // namespace

bool FillClientList(forms::ComboBox& clients)
{
    return Fill(clients, [] { return PersonnelBook::Clients(*ClientBookDb); });
}

bool FillEmployeeList(forms::ComboBox& employees)
{
    return Fill(employees, [] { return PersonnelBook::Employees(*ClientBookDb); });
}

bool FillJobList(const forms::ComboBox& clients, forms::ComboBox& jobs)
{
    // Having no client counts as success: nothing was read, so nothing failed.
    if (clients.ListIndex() < 0) {
        jobs.Clear();
        return true;
    }
    const int32_t client = int32_t(clients.ItemData(clients.ListIndex()));
    return Fill(jobs, [client] { return PersonnelBook::Jobs(*ClientBookDb, client); });
}

// The -1 for a key not found can be given straight to SetListIndex, where it means no selection.
int FindListIndex(const forms::ComboBox& picker, long key)
{
    for (int i = 0; i < picker.ListCount(); ++i)
        if (picker.ItemData(i) == key)
            return i;
    return -1;
}

void LayOutChargeGrid(forms::FlexGrid& grid, ChargeGridOf owner)
{
    grid.Clear();
    grid.SetRows(1);
    // The header names 14 columns; the remarks column after them has none.
    grid.SetFormatString(owner == ChargeGridOf::Settlement
        ? QStringLiteral("|||||Ημερομηνία|Πελάτης|Εργο|Είδος|Ω/Ε/Μ|Ποσό|Σύνολο|Εχει Εξοφληθεί|Hμ εξόφλησης")
        : QStringLiteral("|||||Υπάλληλος|Πελάτης|Εργο|Είδος|Ω/Ε/Μ|Ποσό|Σύνολο|Εχει Εξοφληθεί|Hμ εξόφλησης"));
    // Set after the header text, which names one column fewer, so that the remarks column exists
    // before its width is set below.
    grid.SetCols(15);
    for (int c = 0; c <= 4; ++c)
        grid.SetColHidden(c, true);
    // Rows are picked, never edited in place; the user may widen columns.
    grid.SetEditable(false);
    grid.SetSelectionMode(forms::flexSelectionByRow);
    grid.SetAllowUserResizing(forms::flexResizeColumns);
    for (int c = 5; c <= 14; ++c) {
        const QString text = kentriko::ReadIni(Section, KeyOf(c, owner), QString::number(Columns[c - 5].width));
        // A width that is not a number, or not a width, gives the default.
        int width = Columns[c - 5].width;
        if (rt::IsNumeric(text)) {
            // The range is tested on the double, before the conversion to int, so a huge number in
            // the settings file cannot overflow it. A stored 812.7 gives 812 and 0 is accepted,
            // while -5 or 2000000 keeps the default.
            const double v = rt::CDbl(text);
            if (v >= 0 && v <= 1e6)
                width = int(v);
        }
        grid.SetColWidth(c, width);
        if (Columns[c - 5].alignment >= 0)
            grid.SetColAlignment(c, Columns[c - 5].alignment);
    }
    // ShowCharges fills this column with the texts "True" and "False" to suit the type.
    grid.SetColDataType(12, forms::flexDTBoolean);
    grid.SetColDataType(13, forms::flexDTDate);
}

void SaveChargeGridWidths(forms::FlexGrid& grid, ChargeGridOf owner)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    for (int c = 5; c <= 14; ++c)
        kentriko::WriteIni(Section, KeyOf(c, owner), QString::number(grid.ColWidth(c)));
}

void AddChargeTotals(forms::FlexGrid& grid)
{
    // With only the header row there is nothing to sum, and row 1, which gets the caption below,
    // would not exist.
    if (grid.Rows() <= 1)
        return;
    grid.SetSubtotalPosition(forms::flexSTAbove);
    // Removes earlier total rows, so calling this again does not add a second set.
    grid.Subtotal(forms::flexSTClear);
    // Groups on column 4, the hidden employee key. A new total starts wherever that value changes
    // from one row to the next, so the rows must arrive with each employee's charges together:
    // keys 7, 7, 3, 7 would give employee 7 two totals.
    for (int c : {9, 10, 11})
        grid.Subtotal(forms::flexSTSum, 4, c, Amount, -1, -1, true, QStringLiteral(" "), 4, true);
    // Group column -1 means the whole grid. As totals stand above their rows, this one lands in
    // row 1, where the caption is written.
    for (int c : {11, 10, 9})
        grid.Subtotal(forms::flexSTSum, -1, c, Amount, -1, -1, true, QStringLiteral(" "), -1, true);
    grid.SetTextMatrix(1, 5, QStringLiteral("Γενικό σύνολο"));
}

void ShowCurrentCell(forms::FlexGrid& grid, int newRow, int newCol)
{
    // Positions outside the grid, such as -1 when no cell is current, are ignored.
    if (newRow >= 0 && newRow < grid.Rows() && newCol >= 0 && newCol < grid.Cols())
        grid.ShowCell(newRow, newCol);
}

void ShowCharges(forms::FlexGrid& grid, dao::Recordset& charges, ChargeGridOf owner)
{
    grid.SetEnabled(false);
    // One row more than the charges, for the header; three charges make four rows.
    grid.SetRows(int(charges.RecordCount()) + 1);
    const QString dmy = QStringLiteral("DD/MM/YYYY");
    // Bounded by the set and by the grid, so a count that differs from the records actually met
    // never leads to writing past the last row.
    for (int row = 1; !charges.IsEOF() && row < grid.Rows(); charges.MoveNext(), ++row) {
        auto cell = [&](int col, const QString& text) { grid.SetTextMatrix(row, col, text); };
        auto field = [&](const char* name) { return charges[QString::fromLatin1(name)]; };
        cell(0, field("aa").toText());
        cell(1, QStringLiteral("0"));
        cell(2, field("AA_Peleath").toText());
        cell(3, field("AA_ergo").toText());
        cell(4, field("aa_ypallhlos").toText());
        // Must agree with the header that LayOutChargeGrid chose for the same owner.
        cell(5, owner == ChargeGridOf::Settlement ? rt::Format(field("Hmeromhia"), dmy) : field("Ypallhlos").toText());
        cell(6, field("OnomaPelath").toText());
        cell(7, field("Ergo").toText());
        const rt::Variant kind = field("Eidos_ergasias");
        cell(8, kind.isNull() ? QString() : PersonnelBook::KindCode(kind.toInt()));
        cell(9, SingleCell(field("Posothta_ergasias")));
        cell(10, AmountCell(field("Poso")));
        cell(11, AmountCell(field("Synolo")));
        const rt::Variant settled = field("Exei_ejoflhuei");
        cell(12, !settled.isNull() && settled.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        // 1/1/1980 is the program's "not settled"; a charge without any date
        // shows nothing either.
        const rt::Variant on = field("Hmeromhnia_Ejoflhshs");
        // Null and empty are ruled out before the value is taken as a date, and only the day is
        // compared, not the time.
        cell(13, on.isNull() || on.isEmpty() || on.toDate().date() == rt::NoDate().date() ? QString() : rt::Format(on, dmy));
        cell(14, field("memos").toText());
    }
    grid.SetEnabled(true);
}

// A write the engine refuses is told as a read is.
bool WriteEntry(const std::function<bool()>& allowed, const std::function<void()>& write)
{
    // The write is not attempted when the entry is refused, and the caller gets false in both
    // cases: refused or failed.
    return allowed() && ErrorMessage::ReadOrTell(write);
}

bool EntryHolds(std::initializer_list<EntryCheck> checks,
                const std::function<void(QWidget* at, const QString& text, QWidget* container)>& say)
{
    // Only the first failure is told. The caller has already worked out every condition in the
    // list by the time this runs, so a later check cannot count on an earlier one having passed.
    for (const EntryCheck& c : checks)
        if (!c.holds) {
            say(c.at, QString::fromUtf8(c.text), c.container);
            return false;
        }
    return true;
}

bool HoldsDate(const forms::DateEdit& box) { return box.Value().type() == rt::Variant::Type::Date; }

float AmountOf(const QString& text) { return QuotationRows::IsSingle(text) ? rt::CSng(text) : 0.0f; }

void Calculate(forms::Label& result)
{
    // The label reads "0" for as long as the calculator is open.
    result.SetCaption(QStringLiteral("0"));
    Calculator calculator;
    forms::ShowModal(&calculator);
    // Taken after the modal window returns but before it is unloaded, while its read-out still
    // holds the result.
    result.SetCaption(calculator.ReadOut->Caption());
    calculator.Unload();
}

} // namespace PersonnelRoutines
