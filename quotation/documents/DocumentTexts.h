#pragma once
// The texts the quotation documents are made of, apart from any window: the
// works-table and offer rows, the table formats, the sections of the
// introduction and the epilogue, the cost lines under a works table and the
// totals block of the budget and measurement documents. The document window
// (Ektypvsh) lays them out; tests read them as text.
#include "platform/runtime/Variant.h"
#include "platform/dao/Dao.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace DocumentTexts {

// The money pattern of every amount in the documents.
QString Money();

// The text right-justified in a field of n characters, trimmed first. An
// amount longer than the field is kept whole: a cut amount would print a
// wrong figure.
QString AmountField(const QString& text, int n);

// A work of a works table as the table shows it.
struct WorkRow {
    rt::Variant description, unit, quantity, price, discountPercent, discountValue, total;
};

// The quantity: whole numbers for the unit "Τεμ." exactly, two decimals for
// any other unit.
QString QuantityText(const rt::Variant& quantity, const rt::Variant& unit);
// The eight cells of a budget or measurement works-table row. The table is
// handed the cells: a "|" typed into a description or a unit stays in its
// cell.
QStringList WorksRowCells(long rowNo, const WorkRow& work);
// The column format of the budget and measurement works table from its eight
// widths in millimetres (0 for a hidden column).
QString WorksTableFormat(const std::array<long, 8>& widths);

// The column format and the captions of a works table as the print
// parameters give them: a hidden column keeps its place with the width 0 and
// its caption. The budget and measurement table has eight columns, the
// offer's five.
struct TableColumns {
    QString format;
    QString header;                        // the captions joined by "|"
    QStringList captions;                  // the same, one cell each: a "|" in a caption stays in it
};
TableColumns WorksTableColumns(const dao::Recordset& printParams);
TableColumns OfferTableColumns(const dao::Recordset& printParams);

// The cost lines under a works table, one paragraph each: the value of the
// table and, when asked for and the table has a discount, the discount and
// its share of the table.
QStringList CostLines(int editorMode, double valueSum, double discountSum, bool showDiscount);

// The title of the list of works chosen in the offer but without a quantity.
QString UnpricedWorksTitle(int editorMode);

// The offer's row: number, description, unit, price and the discount, empty
// when there is none, as cells.
QStringList OfferRowCells(long rowNo, const rt::Variant& description, const rt::Variant& unit,
                          const rt::Variant& price, const rt::Variant& discountPercent);
// The offer's column format from its five widths in millimetres.
QString OfferTableFormat(const std::array<long, 5>& widths);
// The offer's works: selected works with their categories and subcategories,
// in category, subcategory and list order.
QString OfferSelectionSql();

// The section of an introduction or epilogue that a document prints. The
// markers "***Epimetrhsh***" and "***proypologismos***" are found in any
// letter case: the offer keeps what stands before the first of either, the
// measurement what follows its own marker up to the budget's, the budget
// what follows its own marker; a text without the document's marker is
// printed whole by the measurement and the budget.
QString OfferSection(const QString& text);
QString MeasurementSection(const QString& text);
QString BudgetSection(const QString& text);

// The totals block of the budget (mode 2) and measurement (mode 1)
// documents. The job-level figures come from the job's identity row.
struct Totals {
    int editorMode = 1;
    float value = 0;          // sum of the tables' totals
    float discount = 0;       // sum of the tables' discount amounts
    float jobPercent = 0;     // job discount percentage; 0 none
    float jobTotal = 0;       // job total after the job discount
    float jobDiscount = 0;    // amount of the job discount
    float advance = 0;
};
struct TotalsLine {
    QString text;             // empty: an empty paragraph
    bool bold = false;
};
// The lines of the block after its opening empty paragraph. Labels are 35
// characters, amounts right-justified in 20.
std::vector<TotalsLine> TotalsBlock(const Totals& t);

} // namespace DocumentTexts
