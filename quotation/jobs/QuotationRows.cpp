/*
 * Recalculates a quotation row after an edit, writes the grid's rows to the database and reads the
 * categories and subcategories with their marks. Cells are text, so IsSingle decides whether one
 * counts as a number before it is converted. The write-backs gather the usable cells of a row in
 * Assignments, which Update turns into one statement; a cell that is left out keeps its stored
 * value. Each write-back runs in one transaction, so its rows are stored together or not at all.
 */
#include "quotation/jobs/QuotationRows.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"
#include <QStringList>
#include <cmath>

namespace QuotationRows {

namespace {

// The SET list and its values for one row; only cells that hold a value.
struct Assignments {
    // The two lists run in parallel, the nth question mark taking the nth value, so add to them
    // only through Add.
    QStringList set;
    std::vector<rt::Variant> values;
    void Add(const char* field, const rt::Variant& v)
    {
        set << QStringLiteral("%1 = ?").arg(QLatin1String(field));
        values.push_back(v);
    }
    void AddNumber(const char* field, const QString& cell)
    {
        if (IsSingle(cell)) Add(field, rt::Variant(rt::CSng(cell)));
    }
    void AddFlag(const char* field, const QString& cell)
    {
        // A blank cell leaves the field alone, but any other text is stored as a flag, and one
        // that ReadFlag cannot interpret becomes false.
        if (!rt::Trim(cell).isEmpty()) Add(field, rt::Variant(ReadFlag(cell)));
    }
};

// The assignments are taken by value, so the key added here does not reach the caller's copy,
// which WriteBackOffer uses for a second table. The key goes last because its question mark
// follows the SET list.
void Update(dao::Database& db, const QString& table, Assignments a, int32_t key)
{
    // Without any assignment the statement would have an empty SET list and fail.
    if (a.set.isEmpty()) return;
    a.values.push_back(rt::Variant(key));
    db.Execute(QStringLiteral("update %1 set %2 where aa = ?").arg(table, a.set.join(QStringLiteral(", "))),
               dao::dbFailOnError, a.values);
}

// An empty cell stores 0, a number itself; anything else keeps the row's value.
void AddZeroWhenEmpty(Assignments& a, const char* field, const QString& cell)
{
    // So "" stores 0, "12" stores 12 and "abc" writes nothing.
    if (rt::Trim(cell).isEmpty()) a.Add(field, rt::Variant(0.0f));
    else a.AddNumber(field, cell);
}

} // namespace

bool IsSingle(const QString& text)
{
    // Being numeric is not enough: 1E39 is a number but lies beyond a Single, whose limit is about
    // 3.4E38, so the conversion itself is tried.
    if (!rt::IsNumeric(text)) return false;
    try {
        rt::CSng(text);
        return true;
    } catch (const rt::Error&) {
        return false;   // beyond the range of a Single
    }
}

bool ReadFlag(const QString& text)
{
    const QString t = rt::Trim(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    // Any number but 0 counts as true, so "-1" is true, while "0" and text that is no number are
    // false.
    return IsSingle(t) && rt::CDbl(t) != 0;
}

QString QuantityFormat(const QString& unit)
{
    return unit == QStringLiteral("Μετρ") ? QStringLiteral("###,##0.00") : QStringLiteral("##0");
}

QString Normalise(const QString& text)
{
    // Only a completely empty text becomes 0. Text that is no Single comes back unchanged, so that
    // AfterEdit can still recognise and flag it.
    const QString t = text.isEmpty() ? QStringLiteral("0") : text;
    return IsSingle(t) ? rt::Format(rt::CDbl(t), QLatin1String(Money)) : t;
}

RowEdit AfterEdit(const QString& quantity, const QString& price, const QString& percent)
{
    RowEdit r;
    r.quantity = Normalise(quantity);
    r.price = Normalise(price);
    r.percent = Normalise(percent);
    // After these three checks each text can be converted, so the CSng calls below do not throw on
    // what the user typed.
    if (!IsSingle(r.quantity)) { r.badQuantity = true; r.quantity = QStringLiteral("0,00"); }
    if (!IsSingle(r.price)) { r.badPrice = true; r.price = QStringLiteral("0,0"); }
    if (!IsSingle(r.percent)) { r.badPercent = true; r.percent = QStringLiteral("0,0"); }
    const float q = rt::CSng(r.quantity);
    const float p = rt::CSng(r.price);
    const float pct = rt::CSng(r.percent);
    // Each stored figure is a Single; the product and quotient of the
    // discount are formed in double and rounded once.
    float amount = float(double(p) * double(q));
    // A product or a discount beyond a Single's range is no figure the row
    // could show or store: the quantity, or the percentage, is refused as a
    // bad one rather than leave "NaN" in the grid and the old total stored.
    if (!std::isfinite(amount)) {
        r.badQuantity = true;
        r.quantity = QStringLiteral("0,00");
        amount = 0;
    }
    // Quantity 3, price 20 and percentage 10 give an amount of 60, a discount of 6 and a total of
    // 54.
    float discount = float(double(amount) * double(pct) / 100.0);
    // The total is tested as well, because a negative percentage raises it: an amount of 3E38 at
    // -50 has a discount of -1.5E38, which fits, but a total of 4.5E38, which does not.
    if (!std::isfinite(discount) || !std::isfinite(float(double(amount) - double(discount)))) {
        r.badPercent = true;
        r.percent = QStringLiteral("0,0");
        discount = 0;
    }
    const float total = float(double(amount) - double(discount));
    r.discountValue = rt::SingleText(discount);
    r.total = rt::SingleText(total);
    return r;
}

// Price, percentage and both flags go to the two tables alike; quantities and sums are not part of
// this write.
void WriteBackOffer(dao::Database& db, const std::vector<OfferRow>& rows)
{
    if (rows.empty()) return;
    dao::Transaction tx(db);
    for (const OfferRow& row : rows) {
        Assignments a;
        a.AddNumber("Timh", row.price);
        a.AddNumber("Pososto_Ekptvshs", row.percent);
        a.AddFlag("Einai_Epilegmenh", row.chosen);
        a.AddFlag("Na_emfanizetai", row.printed);
        Update(db, QStringLiteral("ergasies_proyp"), a, row.key);
        Update(db, QStringLiteral("ergasies"), a, row.key);
    }
    tx.Commit();
}

Sums WriteBack(dao::Database& db, int mode, const std::vector<WorkRow>& rows)
{
    Sums sums;
    if (rows.empty()) return sums;
    // Mode 1 writes the offer table; any other value means the budget.
    const QString table = mode == 1 ? QStringLiteral("ergasies") : QStringLiteral("ergasies_proyp");
    dao::Transaction tx(db);
    for (const WorkRow& row : rows) {
        Assignments a;
        a.AddNumber("Posothta", row.quantity);
        // An empty price, discount or total is stored as 0, whereas an empty quantity or
        // percentage keeps what the row has.
        AddZeroWhenEmpty(a, "Timh", row.price);
        a.AddNumber("Pososto_Ekptvshs", row.percent);
        AddZeroWhenEmpty(a, "Ajia_Ekptvshs", row.discountValue);
        AddZeroWhenEmpty(a, "Synolo", row.total);
        Update(db, table, a, row.key);
        // The mark goes into both tables, although the figures go into the one chosen by mode.
        if (IsSingle(row.quantity) && rt::CDbl(row.quantity) > 0) {
            for (const char* t : {"ergasies", "ergasies_proyp"})
                db.Execute(QStringLiteral("update %1 set Einai_Epilegmenh = true where aa = ?").arg(QLatin1String(t)),
                           dao::dbFailOnError, {rt::Variant(row.key)});
        }
        // Added in double but rounded to a Single after each row.
        sums.total = float(double(sums.total) + rt::SingleOrZero(row.total));
        sums.discount = float(double(sums.discount) + rt::SingleOrZero(row.discountValue));
    }
    tx.Commit();
    return sums;
}

std::vector<Category> Categories(dao::Database& db)
{
    std::vector<Category> categories;
    auto rs = db.OpenRecordset(QStringLiteral("select aa, perigrafh from kathgories order by aa"), dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        categories.push_back({rs->Fields(0).Value().toText(), rs->Fields(1).Value().toText()});
    rs->Close();
    return categories;
}

std::vector<Subcategory> Subcategories(dao::Database& db)
{
    std::vector<Subcategory> subcategories;
    auto rs = db.OpenRecordset(QStringLiteral("select aa, aa_kathgorias, perigrafh from ypokathgoria order by aa"),
                               dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        subcategories.push_back({rs->Fields(0).Value().toText(), rs->Fields(1).Value().toText(),
                                 rs->Fields(2).Value().toText()});
    rs->Close();
    return subcategories;
}

QSet<QString> MarkedSubcategories(dao::Database& db)
{
    QSet<QString> marked;
    // Only the offer table is asked; "distinct" yields a subcategory once however many of its
    // works are chosen.
    auto rs = db.OpenRecordset(QStringLiteral("select distinct aa_ypokathgorias from ergasies "
                                              "where einai_epilegmenh = true"), dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        if (!rs->Fields(0).Value().isNull()) marked.insert(rs->Fields(0).Value().toText());
    rs->Close();
    return marked;
}

} // namespace QuotationRows
