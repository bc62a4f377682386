#include "quotation/jobs/QuotationTotals.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"
#include <climits>
#include <cmath>
#include <map>

namespace QuotationTotals {

namespace {

const QString MoneyFormat = QLatin1String(QuotationRows::Money);

bool Measurement(int mode) { return mode == 1; }


QString MoneyOf(const rt::Variant& v) { return v.isNull() || v.isEmpty() ? QStringLiteral("0") : rt::Format(v, MoneyFormat); }

Sums SumsOf(dao::Database& db, const QString& sql, const std::vector<rt::Variant>& params = {})
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
    Sums s;
    if (!rs->IsEOF()) {
        s.total = rt::SingleOrZero(rs->Fields(0).Value());
        s.discount = rt::SingleOrZero(rs->Fields(1).Value());
    }
    rs->Close();
    return s;
}

} // namespace

QString PercentText(const Sums& s, const QString& pattern)
{
    const double divisor = double(s.discount) + double(s.total);
    if (s.total == 0 || divisor == 0) return QStringLiteral("0");
    return rt::Format(double(s.discount) / divisor * 100.0, pattern);
}

namespace {

QString WorksOf(int mode) { return Measurement(mode) ? QStringLiteral("ergasies") : QStringLiteral("ergasies_proyp"); }

// Stores the category's sums in its row: the percentage as its text with
// three decimals reads, the discount value and the total.
void StoreCategorySums(dao::Database& db, int mode, int32_t category, const Sums& s)
{
    const float percent = rt::SingleOrZero(PercentText(s, QStringLiteral("###,##0.000")));
    const QString sql = Measurement(mode)
        ? QStringLiteral("update kathgories set Pososto_ekptvshs = ?, AjiaEkptvshs = ?, Synolo = ? where aa = ?")
        : QStringLiteral("update kathgories set Pososto_Ekptvhshs_proyp = ?, AjiaEkptvshs_proyp = ?, "
                         "Synolo_proyp = ? where aa = ?");
    db.Execute(sql, dao::dbFailOnError, {rt::Variant(percent), rt::Variant(s.discount), rt::Variant(s.total),
                                         rt::Variant(category)});
}

} // namespace

Sums StoreCategory(dao::Database& db, int mode, int32_t category)
{
    const Sums s = SumsOf(db, QStringLiteral("select sum(Synolo), sum(Ajia_Ekptvshs) from %1 where AA_kathgorias = ?")
                                  .arg(WorksOf(mode)), {rt::Variant(category)});
    StoreCategorySums(db, mode, category, s);
    return s;
}

Sums JobSums(dao::Database& db, int mode)
{
    return SumsOf(db, Measurement(mode) ? QStringLiteral("select sum(Synolo), sum(AjiaEkptvshs) from kathgories")
                                        : QStringLiteral("select sum(Synolo_proyp), sum(AjiaEkptvshs_proyp) from kathgories"));
}

StoredTotals StoreTotals(dao::Database& db, int mode, const std::vector<int32_t>& categories)
{
    StoredTotals out;
    out.categories.reserve(categories.size());
    // One commit for all: a commit per category costs a write to the disk each.
    dao::Transaction tx(db);
    // The works summed per category in one pass (the same rows in the same
    // order as one query per category); a category without works sums 0.
    std::map<int32_t, Sums> byCategory;
    auto rs = db.OpenRecordset(QStringLiteral("select AA_kathgorias, sum(Synolo), sum(Ajia_Ekptvshs) from %1 "
                                              "where AA_kathgorias is not null group by AA_kathgorias")
                                   .arg(WorksOf(mode)),
                               dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const rt::Variant key = rs->Fields(0).Value();
        if (key.isNull() || key.isEmpty()) continue;
        double k = 0;
        try {
            k = key.toDouble();
        } catch (const rt::Error&) {
            continue; // a text no number: no category's key
        }
        if (k != std::floor(k) || k < INT32_MIN || k > INT32_MAX) continue; // no category's key
        Sums& sums = byCategory[static_cast<int32_t>(k)];
        sums.total = rt::SingleOrZero(rs->Fields(1).Value());
        sums.discount = rt::SingleOrZero(rs->Fields(2).Value());
    }
    rs->Close();
    for (const int32_t category : categories) {
        const auto it = byCategory.find(category);
        const Sums s = it == byCategory.end() ? Sums{} : it->second;
        StoreCategorySums(db, mode, category, s);
        out.categories.push_back(s);
    }
    out.job = JobSums(db, mode);
    tx.Commit();
    return out;
}

Cost Load(dao::Database& db, int mode)
{
    auto rs = db.OpenRecordset(Measurement(mode)
        ? QStringLiteral("select pososto_ekptvshs, ajia_eptvshs, synolotavloras, ergolabiko_kerdos, "
                         "Synolo_me_ergolabiko_kerdos from taytothta")
        : QStringLiteral("select pososto_ekptvshs_proyp, ajia_ekptvshs_proyp, synolotavloras_proyp, "
                         "ergolabiko_kerdos, Synolo_me_ergolabiko_kerdos_proyp from taytothta"),
        dao::dbOpenSnapshot);
    Cost c{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    if (!rs->IsEOF()) {
        const rt::Variant p = rs->Fields(0).Value();
        // Three decimals, as a recalculation leaves it: the next row edit
        // derives the amount from the box's text, and two decimals would
        // change the amount and cost an amount or a cost left behind.
        c.percent = p.isNull() || p.isEmpty() ? QStringLiteral("0") : rt::Format(p, QStringLiteral("###,##0.000"));
        c.amount = MoneyOf(rs->Fields(1).Value());
        c.cost = MoneyOf(rs->Fields(2).Value());
        c.profit = MoneyOf(rs->Fields(3).Value());
        c.final = MoneyOf(rs->Fields(4).Value());
    }
    rs->Close();
    return c;
}

bool Recalculate(int box, Cost& c, float L)
{
    QString* const boxes[] = {&c.percent, &c.amount, &c.cost, &c.profit};
    if (box < 0 || box > 3) return false;
    if (!rt::IsNumeric(*boxes[box])) {
        *boxes[box] = QStringLiteral("0");
        return false;
    }
    auto percentFromCost = [&] {
        const float C = rt::SingleOrZero(c.cost);
        c.percent = L != 0 && C != 0 ? rt::SingleText(float(100.0 - 100.0 / (double(L) / double(C))))
                                     : QStringLiteral("0");
    };
    switch (box) {
    case 0: {
        // The amount follows the percentage as the box shows it and the row
        // stores it: a finer one an amount or a cost left behind would give
        // an amount that the stored percentage does not, and another one at
        // the next recalculation.
        c.percent = rt::Format(rt::CDbl(c.percent), QStringLiteral("###,##0.000"));
        const double percent = rt::CDbl(c.percent);
        c.amount = rt::Format(percent * double(L) / 100.0, MoneyFormat);
        c.cost = rt::Format(float(double(L) - double(rt::SingleOrZero(c.amount))), MoneyFormat);
        break;
    }
    case 1:
        c.amount = rt::Format(rt::CDbl(c.amount), MoneyFormat);
        c.cost = rt::Format(float(double(L) - double(rt::SingleOrZero(c.amount))), MoneyFormat);
        percentFromCost();
        break;
    case 2:
        c.cost = rt::Format(rt::CDbl(c.cost), MoneyFormat);
        c.amount = rt::Format(float(double(L) - double(rt::SingleOrZero(c.cost))), MoneyFormat);
        percentFromCost();
        break;
    default: break;
    }
    ShowFinalCost(c);
    return true;
}

void ShowFinalCost(Cost& c)
{
    if (!rt::IsNumeric(c.profit)) c.profit = QStringLiteral("0");
    c.profit = rt::Format(rt::CDbl(c.profit), MoneyFormat);
    const float C = rt::SingleOrZero(c.cost);
    const float P = rt::SingleOrZero(c.profit);
    const float extra = float(double(C) * double(P) / 100.0);
    c.final = rt::Format(float(double(C) + double(extra)), MoneyFormat);
}

void Store(dao::Database& db, int mode, const Cost& c)
{
    const QString sql = Measurement(mode)
        ? QStringLiteral("update taytothta set Pososto_ekptvshs = ?, Ajia_Eptvshs = ?, synolotavloras = ?, "
                         "ergolabiko_kerdos = ?, Synolo_me_ergolabiko_kerdos = ?")
        : QStringLiteral("update taytothta set pososto_ekptvshs_proyp = ?, ajia_ekptvshs_proyp = ?, "
                         "synoloTavloras_proyp = ?, ergolabiko_kerdos = ?, Synolo_me_ergolabiko_kerdos_proyp = ?");
    db.Execute(sql, dao::dbFailOnError,
               {rt::Variant(rt::SingleOrZero(c.percent)), rt::Variant(rt::SingleOrZero(c.amount)),
                rt::Variant(rt::SingleOrZero(c.cost)), rt::Variant(rt::SingleOrZero(c.profit)),
                rt::Variant(rt::SingleOrZero(c.final))});
}

} // namespace QuotationTotals
