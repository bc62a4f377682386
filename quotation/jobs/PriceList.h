#pragma once
// The database work of the price-list forms (categories, subcategories,
// works and the import of another price list), without widgets. Every work
// lives twice under one key, in ergasies (offer and measurement) and in
// ergasies_proyp (budget); each change here writes both in one
// transaction. Texts the user typed or a file brought are always bound,
// never pasted into a statement.
#include "platform/dao/Dao.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace PriceList {

// --- the works list ---------------------------------------------------------

// One line of a works list for a fixed-pitch font: the description cut and
// padded to 60, a blank, the unit padded to 5, a blank, the price
// "#,##0.00" right-aligned in 10. A longer unit or price is listed whole.
// A Null description, unit or price shows as blanks.
QString WorkLine(const rt::Variant& description, const rt::Variant& unit, const rt::Variant& price);

struct ListedWork {
    int32_t aa = 0;
    QString line;
};
// The works of a subcategory in list order (position, then key).
std::vector<ListedWork> ListWorks(dao::Database& db, int32_t subcategory);

// --- categories -------------------------------------------------------------

// Whether the file is the base price list, whose categories go with all
// their subcategories and works.
bool IsBasePriceList(const QString& currentFile);

// Appends a category with the description as typed; returns its key.
int32_t AddCategory(dao::Database& db, const QString& description);
void ChangeCategory(dao::Database& db, int32_t key, const QString& description);
bool CategoryHasSubcategories(dao::Database& db, int32_t key);
// The category with its subcategories, their works and the budget twins,
// all or nothing. Memo texts of the subcategories stay.
void DeleteCategory(dao::Database& db, int32_t key);

// --- subcategories ----------------------------------------------------------

int32_t AddSubcategory(dao::Database& db, int32_t category, const QString& description);
void ChangeSubcategory(dao::Database& db, int32_t key, const QString& description);
bool SubcategoryHasWorks(dao::Database& db, int32_t key);
void DeleteSubcategory(dao::Database& db, int32_t key);

// --- works ------------------------------------------------------------------

struct Work {
    QString description;                   // stored trimmed
    QString unit;
    float price = 0;
};

// The offer row's description, unit and price; error 3021 when the work is gone.
struct StoredWork {
    rt::Variant description, unit, price;
};
StoredWork ReadWork(dao::Database& db, int32_t aa);

// Whether the subcategory already has a work of that description (compared
// without regard to letter case, as the database compares).
bool WorkExists(dao::Database& db, int32_t subcategory, const QString& description);

// The offer row and its budget twin (quantity, discounts and totals 0, not
// chosen, shown) at list position `position`; returns the new key.
int32_t InsertWork(dao::Database& db, int32_t category, int32_t subcategory, const Work& work, int position);

// Category, description, unit, price and position of both rows. Discounts
// and totals stay: the quotation editor recomputes its rows. A missing
// budget twin is skipped.
void ChangeWork(dao::Database& db, int32_t aa, int32_t category, const Work& work, int position);

// True when a job uses the work: a quantity above 0 in either table, or
// measurement lines in either breakdown table.
bool WorkInUse(dao::Database& db, int32_t aa);
void DeleteWork(dao::Database& db, int32_t aa);

// Gives the works at list positions from..end their position, in both tables.
void RenumberWorks(dao::Database& db, const std::vector<int32_t>& keysInListOrder, int from);

// --- import -----------------------------------------------------------------

// Whether the database is a price list by its identity row (a Null
// employer passes). Error 3021 without the row; the engine's errors for a
// file without the table or the field.
bool IsPriceList(dao::Database& source);

struct ImportProgress {
    std::function<void(long categories)> started;   // the source has categories to copy
    std::function<void()> categoryCopied;
    std::function<void()> workCopied;
};

// Appends every category of the source with its subcategories and works to
// the target, with new keys, in one transaction: a failure leaves the
// target as it was. Returns the key of the last category copied (0: none).
int32_t ImportPriceList(dao::Database& target, dao::Database& source, const ImportProgress& progress = {});

// What the user is told when the import fails with that error.
QString ImportFailureText(const rt::Error& e);

} // namespace PriceList
