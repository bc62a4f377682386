/*
 * Carries material rows between the table Ylika and the grid as lists of texts, and computes the
 * sums shown among them. Load turns records into texts, and WithSums puts computed rows between
 * them whose key cell stays blank. Check and Save pass over rows with a blank key, so sums rows
 * among their input do no harm. Check has to succeed before Save, which converts the texts without
 * testing them first. New rows go another way, from NewKey through NewRow to Insert.
 */
#include "quotation/jobs/Materials.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"
#include "quotation/jobs/QuotationRows.h"
#include <QTime>
#include <cmath>

namespace Materials {

namespace {

using rt::Variant;

bool HasKey(const GridRow& row)
{
    // value() gives an empty text for a missing cell, so a row that is too short counts as one
    // without a key.
    return !row.isEmpty() && !rt::Trim(row.value(ColKey)).isEmpty();
}

bool IsNumber(const QString& s)
{
    return rt::IsNumeric(s);
}

int32_t LongOr0(const QString& s)
{
    return IsNumber(s) ? rt::CLng(s) : 0;
}

QString Formatted(double v)
{
    return rt::Format(v, QString::fromLatin1(NumberFormat));
}

Variant DateOnly(const QDate& d)
{
    // Midnight, so that the comparison with >= in Load takes in the whole of the first day.
    return Variant(QDateTime(d, QTime(0, 0)));
}

// A stored amount as the grid keeps it: whole, so that a save writes back
// what was read (the column's format shows it with two decimals). Seven
// digits suffice for most; a Single they do not give back exactly is
// written with all of its digits.
QString StoredAmountText(const Variant& v)
{
    if (v.isNull())
        return QString();
    const float f = float(v.toDouble());
    const QString text = rt::SingleText(f);
    // For example, 16777216 in seven digits is 1.677722E+07, which reads back as 16777220; the two
    // differ, so the text comes from DoubleText instead.
    return rt::CSng(text) == f ? text : rt::DoubleText(double(f));
}

} // namespace

double NewKey(const QDateTime& now, const std::function<bool(double)>& taken)
{
    // The clock text 050324140709 becomes the number 50324140709. Twelve digits fit a double
    // exactly, so adding 1 for a key already taken gives precisely the next whole number. Without
    // a `taken` function the first key is used as it is.
    double key = rt::CDbl(rt::Format(now, QStringLiteral("ddmmyyhhnnss")));
    while (taken && taken(key))
        key += 1;
    return key;
}

QString KeyText(double key)
{
    // Fixed notation without decimals; the default format of QString::number would shorten a key
    // this long to six digits and an exponent.
    return QString::number(key, 'f', 0);
}

// A price of 80 with a discount of 25 gives 80 - 80 x 25 / 100 = 60.
float NetPrice(float price, float discountPercent)
{
    // Formed in double and rounded once when it becomes the Single it is
    // stored as, so that no intermediate rounding shows in its last digits.
    return float(double(price) - double(price) * double(discountPercent) / 100.0);
}

GridRow NewRow(double key, const QDate& today, const QString& category, const QString& subcategory,
               const QString& description, const QString& price, const QString& discount)
{
    GridRow row;
    // The cells must exist before they are assigned by index below. Those not assigned, the notes
    // and the work, stay empty; Insert takes the work's key as its own argument.
    for (int c = 0; c < ColCount; ++c)
        row << QString();
    // A day below 10 loses its leading zero in the number: 50324140709 has eleven digits and gets
    // one zero back. Load does not pad its keys, so the same key can appear as two different
    // texts; compare keys as numbers.
    const QString keyText = KeyText(key);
    // The key is written with all twelve digits of the clock.
    row[ColKey] = keyText.size() < 12 ? QString(12 - keyText.size(), QLatin1Char('0')) + keyText : keyText;
    row[ColCategory] = category;
    row[ColSubcategory] = subcategory;
    row[ColDescription] = description;
    row[ColDate] = rt::Format(QDateTime(today, QTime(0, 0)), QStringLiteral("DD/MM/YYYY"));
    row[ColQuantity] = QStringLiteral("0");
    // A price or discount that is no number counts as 0, so a blank cell in the works grid still
    // gives a row.
    const float p = IsNumber(price) ? rt::CSng(price) : 0.0f;
    const float d = IsNumber(discount) ? rt::CSng(discount) : 0.0f;
    row[ColUnitValue] = rt::SingleText(NetPrice(p, d));
    row[ColTotal] = QStringLiteral("0");
    row[ColPurchase] = QStringLiteral("0");
    return row;
}

void Insert(dao::Database& db, const GridRow& row, int32_t work)
{
    // The values are bound by position, so columns, question marks and values must keep one order.
    // The notes and the purchase value are stored as empty and 0 whatever the row holds.
    db.Execute(QStringLiteral("insert into Ylika (aa, aa_kathgorias, aa_ypokathgorias, Perigrafh, Shmeivseis, "
                              "Hmeromhnia, posothta, Ajia, Synolo, aa_ergasias, AjiaAgoras) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               dao::dbFailOnError,
               {Variant(rt::CDbl(row[ColKey])), Variant(LongOr0(row[ColCategory])),
                Variant(LongOr0(row[ColSubcategory])), Variant(row[ColDescription]), Variant(QString()),
                Variant(rt::CDate(row[ColDate])), Variant(rt::CSng(row[ColQuantity])),
                Variant(rt::CSng(row[ColUnitValue])), Variant(rt::CSng(row[ColTotal])), Variant(work),
                Variant(0.0f)});
}

std::vector<GridRow> Load(dao::Database& db, bool sortByCategory, std::optional<QDate> from)
{
    QString sql = QStringLiteral("select * from Ylika");
    std::vector<Variant> params;
    // The condition and its parameter are added together, so that the number of question marks
    // matches the number of values.
    if (from) {
        sql += QStringLiteral(" where Hmeromhnia >= ?");
        params.push_back(DateOnly(*from));
    }
    // WithSums joins only neighbouring rows, so the order chosen here also decides which rows
    // share a sums row.
    sql += sortByCategory ? QStringLiteral(" order by aa_kathgorias, aa_ergasias, Hmeromhnia")
                          : QStringLiteral(" order by aa");
    std::vector<GridRow> out;
    dao::RecordsetPtr rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const dao::Recordset& r = *rs;
        GridRow row;
        // Cells are appended in the order of the Col enumeration; a column added there needs its
        // value at the same place here.
        row << KeyText(r["aa"].toDouble()) << r["aa_kathgorias"].toText() << r["aa_ypokathgorias"].toText()
            << r["Perigrafh"].toText() << r["Shmeivseis"].toText()
            << rt::Format(r["Hmeromhnia"], QStringLiteral("DD/MM/YYYY"))
            << StoredAmountText(r["posothta"]) << StoredAmountText(r["Ajia"]) << StoredAmountText(r["Synolo"])
            << r["aa_ergasias"].toText() << StoredAmountText(r["AjiaAgoras"]);
        out.push_back(row);
    }
    return out;
}

std::optional<QDate> FilterDate(bool ticked, const QString& text)
{
    // A ticked box whose text is no date means no filter, and Load then returns the rows of all
    // dates.
    if (!ticked || !rt::IsDate(text))
        return std::nullopt;
    return rt::CDate(text).date();
}

bool IsAmount(const QString& text)
{
    return QuotationRows::IsSingle(text);
}

std::optional<QString> Product(const QString& a, const QString& b)
{
    if (!IsAmount(a) || !IsAmount(b))
        return std::nullopt;
    // Two valid amounts can still exceed a Single: 1E+30 x 1E+30 overflows to infinity, which the
    // next check turns into no result.
    const float product = rt::CSng(a) * rt::CSng(b);
    if (!std::isfinite(product))
        return std::nullopt;
    return rt::SingleText(product);
}

std::vector<Line> WithSums(const std::vector<GridRow>& rows, const std::function<QString(int32_t)>& categoryName)
{
    std::vector<Line> out;
    if (rows.empty())
        return out;
    auto blank = [] {
        GridRow r;
        for (int c = 0; c < ColCount; ++c)
            r << QString();
        return r;
    };
    Line total{blank(), true, false};
    double totals = 0, purchases = 0;
    for (const GridRow& r : rows) {
        // A cell that holds no number adds 0, so unfinished input does not stop the display.
        totals += rt::DoubleOrZero(r.value(ColTotal));
        purchases += rt::DoubleOrZero(r.value(ColPurchase));
    }
    total.cells[ColDescription] = QStringLiteral("Γενικό σύνολο");
    total.cells[ColTotal] = Formatted(totals);
    total.cells[ColPurchase] = Formatted(purchases);
    out.push_back(total);

    QString lastCategory;
    bool anyCategory = false;
    // Each pass handles one run and continues at its end. Rows with descriptions A, A, B in one
    // subcategory give six lines: grand total, sums of A, both A rows, sums of B, the B row.
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        double values = 0, quantities = 0;
        // The first comparison is of row i with itself, so a run has at least one row and the
        // outer loop always advances.
        while (end < rows.size() && rows[end].value(ColSubcategory) == rows[i].value(ColSubcategory)
               && rows[end].value(ColDescription) == rows[i].value(ColDescription)) {
            values += rt::DoubleOrZero(rows[end].value(ColUnitValue));
            quantities += rt::DoubleOrZero(rows[end].value(ColQuantity));
            ++end;
        }
        Line group{blank(), true, true};
        group.cells[ColUnitValue] = Formatted(values);
        group.cells[ColQuantity] = Formatted(quantities);
        const QString name = categoryName ? categoryName(LongOr0(rows[i].value(ColCategory))) : QString();
        // Compared with the name of the run directly before, so a category that returns after
        // another one is captioned again.
        group.cells[ColDescription] = anyCategory && name == lastCategory ? QString() : name;
        lastCategory = name;
        anyCategory = true;
        out.push_back(group);
        for (size_t k = i; k < end; ++k)
            out.push_back({rows[k], false, false});
        i = end;
    }
    return out;
}

std::optional<Failure> Check(const std::vector<GridRow>& rows)
{
    struct Rule {
        int col;
        const char* message;
        int x;
        bool emptyAllowed;
    };
    // The order of this table decides which bad cell of a row is reported first. Only the purchase
    // value may be blank, because Save stores a blank one as 0; a blank in the other three would
    // reach CSng there.
    static const Rule rules[] = {
        {ColQuantity, "Η ποσότητα δεν είναι σωστή", 11200, false},
        {ColUnitValue, "Η αξία τεμαχίου δεν είναι σωστή", 12200, false},
        {ColTotal, "Το σύνολο δεν είναι σωστό", 13200, false},
        {ColPurchase, "H αξία αγοράς είναι λάθος", 13500, true},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const GridRow& r = rows[i];
        // Rows without a key are skipped but still counted, so the index in Failure fits the
        // caller's own list.
        if (!HasKey(r))
            continue;
        if (!rt::IsDate(r.value(ColDate)))
            return Failure{int(i), ColDate, QStringLiteral("Υπάρχει λάθος στις ημερομηνίες"), 10000, 500};
        for (const Rule& rule : rules) {
            const QString v = r.value(rule.col);
            if (IsAmount(v) || (rule.emptyAllowed && rt::Trim(v).isEmpty()))
                continue;
            return Failure{int(i), rule.col, QString::fromUtf8(rule.message), rule.x, 500};
        }
    }
    return std::nullopt;
}

void Save(dao::Database& db, const std::vector<GridRow>& rows)
{
    // Nothing is kept unless Commit is reached; an exception from a conversion or an update leaves
    // the loop before it.
    dao::Transaction transaction(db);
    for (const GridRow& r : rows) {
        if (!HasKey(r))
            continue;
        const QString purchase = r.value(ColPurchase);
        // Category, subcategory and work are not among the columns written, so changes to those
        // cells are not stored.
        db.Execute(QStringLiteral("update Ylika set Perigrafh = ?, Shmeivseis = ?, Hmeromhnia = ?, posothta = ?, "
                                  "Ajia = ?, Synolo = ?, AjiaAgoras = ? where aa = ?"),
                   dao::dbFailOnError,
                   {Variant(r.value(ColDescription)), Variant(r.value(ColNotes)),
                    Variant(rt::CDate(r.value(ColDate))), Variant(rt::CSng(r.value(ColQuantity))),
                    Variant(rt::CSng(r.value(ColUnitValue))), Variant(rt::CSng(r.value(ColTotal))),
                    Variant(rt::Trim(purchase).isEmpty() ? 0.0f : rt::CSng(purchase)),
                    Variant(rt::CDbl(r.value(ColKey)))});
    }
    transaction.Commit();
}

void Delete(dao::Database& db, double key)
{
    // A key that no row has deletes nothing and is not reported to the caller.
    db.Execute(QStringLiteral("delete from Ylika where aa = ?"), dao::dbFailOnError, {Variant(key)});
}

bool KeyExists(dao::Database& db, double key)
{
    dao::RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("select aa from Ylika where aa = ?"), dao::dbOpenSnapshot, {Variant(key)});
    return !rs->IsEOF();
}

QString CategoryName(dao::Database& db, int32_t key)
{
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select aa, perigrafh from kathgories where aa = ?"),
                                            dao::dbOpenSnapshot, {rt::Variant(key)});
    // Index 1 is perigrafh by its place in the select list, so reordering that list changes what
    // is returned.
    return rs->IsEOF() ? QString() : (*rs)[1].toText();
}

} // namespace Materials
