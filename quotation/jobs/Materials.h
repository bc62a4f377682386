#pragma once
// The materials delivered to a job, without the form: the keys of new rows,
// the arithmetic of the grid, the sums rows, the check before a save and the
// reads and writes of the table Ylika. Rows travel as the grid's texts.
#include "platform/dao/Dao.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace Materials {

// Columns of the materials grid.
enum Col {
    ColKey = 0, ColCategory, ColSubcategory, ColDescription, ColNotes, ColDate,
    ColQuantity, ColUnitValue, ColTotal, ColWork, ColPurchase, ColCount
};

using GridRow = QStringList;   // ColCount texts

inline constexpr const char* NumberFormat = "###,###,###,##0.00";

// The key of a row added at `now`: the number DDMMYYHHNNSS, or the next whole
// number that `taken` does not report, so that no two rows share a key.
double NewKey(const QDateTime& now, const std::function<bool(double)>& taken);
// The key as the criterion takes it: a whole number, no separators.
QString KeyText(double key);

// The unit value of a work: its price less its discount per cent.
float NetPrice(float price, float discountPercent);

// A material row of a new addition from the work's texts (category,
// subcategory, description, price and discount as the works grid shows them).
GridRow NewRow(double key, const QDate& today, const QString& category, const QString& subcategory,
               const QString& description, const QString& price, const QString& discount);

// Stores a new row at once; `work` is the work's key.
void Insert(dao::Database& db, const GridRow& row, int32_t work);

// The rows of the table in the list's order: by category, work and date when
// `sortByCategory`, else by key; from `from` on (inclusive) when given. The
// amounts come whole, not rounded to the two decimals the grid shows.
std::vector<GridRow> Load(dao::Database& db, bool sortByCategory, std::optional<QDate> from);

// The filter date of a date box: the date when it is ticked and its text is
// a date, else none.
std::optional<QDate> FilterDate(bool ticked, const QString& text);

// A cell the table can store as an amount: a number that a Single holds. A
// longer run of digits is a number too, but no Single field takes it.
bool IsAmount(const QString& text);

// The text of `a` x `b` when both are amounts and so is their product, else
// none.
std::optional<QString> Product(const QString& a, const QString& b);

// A row of the grid with the sums shown: the material's cells, or a sums row.
struct Line {
    GridRow cells;
    bool sums = false;
    bool red = false;              // its caption (column 3) is drawn in red
};
// The material rows with their sums rows: the grand total first, then above
// each run of rows equal in columns 2 and 3 the sums of columns 7 and 6, the
// category's name (looked up by `categoryName`, empty when unknown) above the
// first run of a category only. No rows: no sums either.
std::vector<Line> WithSums(const std::vector<GridRow>& rows, const std::function<QString(int32_t)>& categoryName);

// A cell that stops a save.
struct Failure {
    int row = 0;                   // index into the rows checked
    int col = 0;
    QString message;
    int offsetX = 0, offsetY = 0;  // balloon offsets in twips
};
// The first cell of the material rows (rows with a key) that would not store.
std::optional<Failure> Check(const std::vector<GridRow>& rows);

// Writes every material row (rows with a key) in one transaction; throws the
// database's error with nothing stored.
void Save(dao::Database& db, const std::vector<GridRow>& rows);

void Delete(dao::Database& db, double key);

// Whether the table holds a row with this key.
bool KeyExists(dao::Database& db, double key);
// The description of the price list's category `key`; empty when there is none.
QString CategoryName(dao::Database& db, int32_t key);

} // namespace Materials
