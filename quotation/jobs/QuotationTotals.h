#pragma once
// The money side of a measurement or a budget without the cost frame's
// controls: the category sums stored in kathgories, the job's sums over the
// categories, the extra discount given as a percentage, an amount or a cost,
// the contractor's profit and the final cost stored in taytothta. The
// measurement (mode 1) keeps its figures in the plain columns, the budget
// (mode 2) in the _proyp ones; the profit percentage is one value for both.
#include "platform/dao/Dao.h"
#include "quotation/jobs/QuotationRows.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace QuotationTotals {

using Sums = QuotationRows::Sums;

// discount / (discount + total) x 100 in the pattern, "0" when the total is
// zero or the divisor is.
QString PercentText(const Sums& s, const QString& pattern);

// Sums Synolo and Ajia_Ekptvshs of the mode's works of the category (Null
// counts 0) and stores percentage (as its text with three decimals reads),
// discount value and total in the category's row. Returns the sums.
Sums StoreCategory(dao::Database& db, int mode, int32_t category);

// The sums of the mode's category totals and discount values.
Sums JobSums(dao::Database& db, int mode);

// StoreCategory for each category in the given order, then JobSums, in one
// transaction: a failure stores none of the categories and is thrown, as a
// failed write-back is.
struct StoredTotals {
    std::vector<Sums> categories;  // in the order given
    Sums job;
};
StoredTotals StoreTotals(dao::Database& db, int mode, const std::vector<int32_t>& categories);

// The four cost boxes and the final cost, as texts.
struct Cost {
    QString percent;       // Text2(0)
    QString amount;        // Text2(1)
    QString cost;          // Text2(2), C
    QString profit;        // Text2(3), P
    QString final;         // Label2(5)
};

// The stored figures of the mode, formatted for the boxes (Null shows "0").
Cost Load(dao::Database& db, int mode);

// The box `box` (0 percentage, 1 amount, 2 cost, 3 profit) was left, L being
// the cost after the row discounts. False, with the box set to "0", when
// its text is no number: nothing else is derived then. Otherwise the other
// boxes follow from it and the final cost is shown.
bool Recalculate(int box, Cost& c, float L);

// The profit box made a number, and the final cost C + C x P / 100.
void ShowFinalCost(Cost& c);

// Stores the five figures of the mode into the job's row.
void Store(dao::Database& db, int mode, const Cost& c);

} // namespace QuotationTotals
