#pragma once
// The works rows of the quotation editor without the grid: the arithmetic
// after a measurement or budget row is edited, the reading of its number and
// flag cells, and the write-back of the listed rows into the job database.
// The offer writes its prices, discount percentages and flags into both work
// tables; the measurement (ergasies) and the budget (ergasies_proyp) write
// their own table and mark a work with a quantity as chosen in both.
#include "platform/dao/Dao.h"
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace QuotationRows {

// The money format of the cells and boxes.
inline constexpr const char* Money = "###,###,###,##0.00";

// A cell text the work tables can store: a number that a Single holds. A
// longer run of digits is a number too, but no Single field takes it.
bool IsSingle(const QString& text);

// A flag cell: "True"/"False" as a field gives it, "1"/"0" as the key
// commands write it; any other number counts by being non-zero.
bool ReadFlag(const QString& text);

// The display format of a quantity cell by the work's unit: two decimals for
// exactly "Μετρ", whole numbers for any other unit.
QString QuantityFormat(const QString& unit);

// An input cell as the after-edit takes it: empty becomes 0, then a number
// is formatted in Money; a text that is no number stays as it is.
QString Normalise(const QString& text);

// After-edit of a measurement or budget row: the three input cells
// normalised and checked (a bad quantity becomes "0,00", a bad price or
// percentage "0,0", each flagged for its message), then the discount value
// and the total as the general text of a single-precision number.
struct RowEdit {
    QString quantity, price, percent;
    QString discountValue, total;
    bool badQuantity = false, badPrice = false, badPercent = false;
};
RowEdit AfterEdit(const QString& quantity, const QString& price, const QString& percent);

// One listed offer row: the work's key and its cells 5 to 8.
struct OfferRow {
    int32_t key = 0;
    QString price, percent, chosen, printed;
};

// Writes price, discount % and the two flags into the work's row in both
// tables (where the row exists), all rows or none. A cell left empty (a Null
// the row was listed with) or holding no number keeps the stored value.
void WriteBackOffer(dao::Database& db, const std::vector<OfferRow>& rows);

// One listed measurement or budget row: the key and cells 5 to 9.
struct WorkRow {
    int32_t key = 0;
    QString quantity, price, percent, discountValue, total;
};
struct Sums {
    float discount = 0;
    float total = 0;
};

// Writes the rows into ergasies (mode 1) or ergasies_proyp (mode 2), all
// rows or none, and marks a work whose quantity is above zero as chosen in
// both tables. Empty price, discount value and total store 0; an empty
// quantity or discount % keeps the stored value. Returns the sums of the
// rows' discount values and totals.
Sums WriteBack(dao::Database& db, int mode, const std::vector<WorkRow>& rows);

// The categories and subcategories the editor's tree lists, in key order,
// their keys as the fields give them.
struct Category {
    QString key, description;
};
struct Subcategory {
    QString key, category, description;
};
std::vector<Category> Categories(dao::Database& db);
std::vector<Subcategory> Subcategories(dao::Database& db);
// The keys of the subcategories that have a chosen work in the measurement.
QSet<QString> MarkedSubcategories(dao::Database& db);

} // namespace QuotationRows
