/*
 * Maintains the three levels of a price list (categories, subcategories, works) and copies another
 * list into the open one. Rows that need a key at once are appended through a recordset, and the
 * key the database gave is read back from it; changes and deletes are statements with bound
 * values. A work goes into ergasies first, because its key there is then written into the twin row
 * of ergasies_proyp. Operations that touch several rows hold a transaction that takes effect at
 * Commit, so an error thrown on the way leaves none of their changes. Errors are not caught here
 * but reach the caller.
 */
#include "quotation/jobs/PriceList.h"
#include "platform/runtime/Runtime.h"
#include <algorithm>

namespace PriceList {

namespace {

using dao::dbFailOnError;
using rt::Variant;

// Pads on the right; a text already longer stays whole.
QString PadRight(const QString& s, int width)
{
    // The clamp to 0 keeps a negative count from Space: at width 5 a text of 3 gets 2 blanks,
    // while one of 7 would ask for -2.
    return s + rt::Space(std::max<qsizetype>(0, width - s.size()));
}

// Right-aligns a text, so that prices end in the same column: one of 8 characters gets 2 blanks in
// front at width 10.
QString PadLeft(const QString& s, int width)
{
    return rt::Space(std::max<qsizetype>(0, width - s.size())) + s;
}

// The key the database gave the row just appended through the recordset.
int32_t AppendedKey(dao::Recordset& rs)
{
    // Update does not leave the recordset on the appended row, so it must be moved there before
    // the key is read. Call this after Update and before the next append to the same recordset.
    // The recordset stays on the new row, which InsertWork relies on.
    rs.SetBookmark(rs.LastModified());
    return rs[QStringLiteral("aa")].toLong();
}

// A recordset that serves only to append rows to the table.
dao::RecordsetPtr Appender(dao::Database& db, const char* table)
{
    // The condition selects by key 0 so that existing rows are not loaded; it does not limit what
    // may be appended. The table name is pasted into the statement, so it must be a literal from
    // this code.
    return db.OpenRecordset(QStringLiteral("select * from %1 where aa=0").arg(QLatin1String(table)),
                            dao::dbOpenDynaset);
}

// What a new work of either works table starts with: no quantity, no
// discount, no sums, not chosen, shown, not passed to the accounts. Null in
// a Yes/No or amount field stops the readers of the list, so every writer
// of a new work sets them all.
void NewWorkDefaults(dao::Recordset& rs)
{
    // The zero in Posothta also matters to WorkInUse, which takes a quantity above 0 as a sign
    // that a job uses the work.
    for (const char* zero : {"Posothta", "Pososto_Ekptvshs", "Ajia_Ekptvshs", "Synolo", "Geniko_Synolo"})
        rs.Fields(QLatin1String(zero)) = 0.0f;
    rs.Fields(QStringLiteral("Einai_Epilegmenh")) = false;
    rs.Fields(QStringLiteral("Na_emfanizetai")) = true;
    rs.Fields(QStringLiteral("NaEnhmervneiToLogistirio")) = false;
}

// Opening leaves the recordset on its first row if there is one, so being at the end at once means
// that nothing matched. No row has to be counted or read.
bool Any(dao::Database& db, const QString& sql, const std::vector<Variant>& params)
{
    dao::RecordsetPtr rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
    return !rs->IsEOF();
}

} // namespace

QString WorkLine(const Variant& description, const Variant& unit, const Variant& price)
{
    // Cut before padding, so this column is exactly 60 wide: 75 characters lose 15, and 20
    // characters gain 40 blanks. With a unit up to 5 and a price up to 10 characters the whole
    // line is 60+1+5+1+10 = 77.
    const QString text = rt::Left(description.toText(), 60);
    return PadRight(text, 60) + QLatin1Char(' ') + PadRight(unit.toText(), 5) + QLatin1Char(' ')
           + PadLeft(rt::Format(price, QStringLiteral("#,##0.00")), 10);
}

std::vector<ListedWork> ListWorks(dao::Database& db, int32_t subcategory)
{
    std::vector<ListedWork> out;
    // The key as second sort field gives works that share a position a stable order. The loop
    // below reads the fields by number, so the order of names in the select must match the
    // arguments of WorkLine.
    dao::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("select aa, perigrafh, monada, timh from ergasies where aa_ypokathgorias = ? "
                       "order by uesh_listas, aa"),
        dao::dbOpenSnapshot, {Variant(subcategory)});
    for (; !rs->IsEOF(); rs->MoveNext())
        out.push_back({(*rs)[0].toLong(), WorkLine((*rs)[1], (*rs)[2], (*rs)[3])});
    return out;
}

// --- categories ---------------------------------------------------------------

bool IsBasePriceList(const QString& currentFile)
{
    // The whole text must equal the name in any letter case: "TAVLORA.MDB" matches, but a name
    // with a folder in front does not.
    return currentFile.compare(QStringLiteral("tavlora.mdb"), Qt::CaseInsensitive) == 0;
}

// Only the description is set; the other fields of the new row are left to the database.
int32_t AddCategory(dao::Database& db, const QString& description)
{
    dao::RecordsetPtr rs = Appender(db, "kathgories");
    rs->AddNew();
    rs->Fields(QStringLiteral("perigrafh")) = description;
    rs->Update();
    return AppendedKey(*rs);
}

void ChangeCategory(dao::Database& db, int32_t key, const QString& description)
{
    // The values are bound in the order of the question marks, so the description comes before the
    // key.
    db.Execute(QStringLiteral("update kathgories set perigrafh = ? where aa = ?"), dbFailOnError,
               {description, Variant(key)});
}

bool CategoryHasSubcategories(dao::Database& db, int32_t key)
{
    return Any(db, QStringLiteral("select aa from ypokathgoria where aa_kathgorias = ?"), {Variant(key)});
}

void DeleteCategory(dao::Database& db, int32_t key)
{
    dao::Transaction tx(db);
    // Each entry holds a table and its key column, so the second one becomes "delete from ergasies
    // where aa_kathgorias = ?". Works are found by their own category key and not through their
    // subcategory, so they need no lookup in ypokathgoria before its rows go.
    for (const char* table : {"kathgories where aa", "ergasies where aa_kathgorias",
                              "ergasies_proyp where aa_kathgorias", "ypokathgoria where aa_kathgorias"})
        db.Execute(QStringLiteral("delete from %1 = ?").arg(QLatin1String(table)), dbFailOnError, {Variant(key)});
    tx.Commit();
}

// --- subcategories --------------------------------------------------------------

int32_t AddSubcategory(dao::Database& db, int32_t category, const QString& description)
{
    dao::RecordsetPtr rs = Appender(db, "ypokathgoria");
    rs->AddNew();
    // This key is the link by which CategoryHasSubcategories and DeleteCategory find the row.
    rs->Fields(QStringLiteral("aa_kathgorias")) = Variant(category);
    rs->Fields(QStringLiteral("perigrafh")) = description;
    rs->Update();
    return AppendedKey(*rs);
}

void ChangeSubcategory(dao::Database& db, int32_t key, const QString& description)
{
    db.Execute(QStringLiteral("update ypokathgoria set perigrafh = ? where aa = ?"), dbFailOnError,
               {description, Variant(key)});
}

bool SubcategoryHasWorks(dao::Database& db, int32_t key)
{
    return Any(db, QStringLiteral("select aa from ergasies where aa_ypokathgorias = ?"), {Variant(key)});
}

void DeleteSubcategory(dao::Database& db, int32_t key)
{
    // Only the subcategory's own row goes. Ask SubcategoryHasWorks first, since works still under
    // it would keep a key that leads nowhere.
    db.Execute(QStringLiteral("delete from ypokathgoria where aa = ?"), dbFailOnError, {Variant(key)});
}

// --- works ------------------------------------------------------------------------

StoredWork ReadWork(dao::Database& db, int32_t aa)
{
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select perigrafh, monada, timh from ergasies where aa = ?"),
                                            dao::dbOpenSnapshot, {Variant(aa)});
    if (rs->IsEOF())
        throw dao::Error(dao::errNoCurrentRecord, QString());
    // The values are passed on as Variants, so a Null in the row can still be told from an empty
    // text or a price of 0.
    return {(*rs)[0], (*rs)[1], (*rs)[2]};
}

bool WorkExists(dao::Database& db, int32_t subcategory, const QString& description)
{
    // The search stays within one subcategory; the same description may stand in another.
    return Any(db, QStringLiteral("select aa from ergasies where aa_ypokathgorias = ? and perigrafh = ?"),
               {Variant(subcategory), description});
}

// Both appends share one transaction, so a failure at the budget row also takes back the offer row
// and no work is left without its twin.
int32_t InsertWork(dao::Database& db, int32_t category, int32_t subcategory, const Work& work, int position)
{
    dao::Transaction tx(db);
    dao::RecordsetPtr offer = Appender(db, "ergasies");
    offer->AddNew();
    offer->Fields(QStringLiteral("AA_kathgorias")) = Variant(category);
    offer->Fields(QStringLiteral("AA_ypokathgorias")) = Variant(subcategory);
    offer->Fields(QStringLiteral("Perigrafh")) = work.description;
    offer->Fields(QStringLiteral("Monada")) = work.unit;
    offer->Fields(QStringLiteral("Timh")) = work.price;
    NewWorkDefaults(*offer);
    offer->Fields(QStringLiteral("Uesh_listas")) = Variant(position);
    offer->Update();
    // Must come before the budget row is built: it supplies the shared key and moves offer to the
    // row whose fields are copied below.
    const int32_t aa = AppendedKey(*offer);

    dao::RecordsetPtr budget = Appender(db, "ergasies_proyp");
    budget->AddNew();
    // The key is given explicitly here instead of being left to the database, as this is what ties
    // the two rows together.
    budget->Fields(QStringLiteral("aa")) = Variant(aa);
    for (const char* copied : {"AA_kathgorias", "AA_ypokathgorias", "Perigrafh", "Monada", "Timh"})
        budget->Fields(QLatin1String(copied)) = (*offer)[QLatin1String(copied)];
    NewWorkDefaults(*budget);
    budget->Fields(QStringLiteral("Uesh_listas")) = Variant(position);
    budget->Update();
    tx.Commit();
    return aa;
}

// The subcategory is not in the statement, so a work stays in the one it was inserted under even
// when another category is passed.
void ChangeWork(dao::Database& db, int32_t aa, int32_t category, const Work& work, int position)
{
    dao::Transaction tx(db);
    for (const char* table : {"ergasies", "ergasies_proyp"})
        db.Execute(QStringLiteral("update %1 set AA_kathgorias = ?, Perigrafh = ?, Monada = ?, Timh = ?, "
                                  "Uesh_listas = ? where aa = ?").arg(QLatin1String(table)),
                   dbFailOnError,
                   {Variant(category), work.description, work.unit, work.price, Variant(position), Variant(aa)});
    tx.Commit();
}

// The quantities are checked first and the first hit ends the search. In the breakdown tables a
// single line is enough, whatever quantity the work itself shows.
bool WorkInUse(dao::Database& db, int32_t aa)
{
    for (const char* table : {"ergasies", "ergasies_proyp"})
        if (Any(db, QStringLiteral("select aa from %1 where aa = ? and Posothta > 0").arg(QLatin1String(table)),
                {Variant(aa)}))
            return true;
    for (const char* table : {"katametrhsh", "katametrhsh_proyp"})
        if (Any(db, QStringLiteral("select aa_ergasias from %1 where aa_ergasias = ?").arg(QLatin1String(table)),
                {Variant(aa)}))
            return true;
    return false;
}

// Measurement lines of the work are not removed here; WorkInUse tells beforehand whether there are
// any.
void DeleteWork(dao::Database& db, int32_t aa)
{
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("delete from ergasies_proyp where aa = ?"), dbFailOnError, {Variant(aa)});
    db.Execute(QStringLiteral("delete from ergasies where aa = ?"), dbFailOnError, {Variant(aa)});
    tx.Commit();
}

// The index in the vector is the position, counted from 0, so the vector must hold the whole list
// and not just its changed end. With keys 12, 7, 30 and from = 1, work 7 gets position 1, work 30
// gets 2 and work 12 is not written. A negative start counts as 0, and one past the end writes
// nothing.
void RenumberWorks(dao::Database& db, const std::vector<int32_t>& keysInListOrder, int from)
{
    dao::Transaction tx(db);
    for (int i = std::max(from, 0); i < int(keysInListOrder.size()); ++i)
        for (const char* table : {"ergasies", "ergasies_proyp"})
            db.Execute(QStringLiteral("update %1 set uesh_listas = ? where aa = ?").arg(QLatin1String(table)),
                       dbFailOnError, {Variant(i), Variant(keysInListOrder[size_t(i)])});
    tx.Commit();
}

// --- import -------------------------------------------------------------------------

bool IsPriceList(dao::Database& source)
{
    // Only the first row is looked at. The comparison with the mark below is exact, letter case
    // included.
    dao::RecordsetPtr rs = source.OpenRecordset(QStringLiteral("select ergodoths from taytothta"), dao::dbOpenSnapshot);
    if (rs->IsEOF())
        throw dao::Error(dao::errNoCurrentRecord, QString());
    const Variant employer = (*rs)[0];
    // Only a text other than the mark refuses the file; a Null passes.
    return employer.isNull() || employer.toText() == QLatin1String("timokatalogos");
}

namespace {

// Copies the works of one source subcategory under their new keys.
void CopyWorks(dao::Database& source, int32_t sourceSubcategory, int32_t category, int32_t subcategory,
               dao::Recordset& offer, dao::Recordset& budget, const ImportProgress& progress)
{
    // With "select *" a missing field does not fail in the statement but when it is read by name,
    // which is why the reads in the loop come first.
    dao::RecordsetPtr works = source.OpenRecordset(
        QStringLiteral("select * from ergasies where aa_ypokathgorias = ? order by aa"), dao::dbOpenSnapshot,
        {Variant(sourceSubcategory)});
    for (; !works->IsEOF(); works->MoveNext()) {
        // Read before anything is appended: a source without one of these
        // fields fails with nothing of the work written.
        const Variant description = (*works)[QStringLiteral("perigrafh")];
        const Variant unit = (*works)[QStringLiteral("Monada")];
        const Variant price = (*works)[QStringLiteral("Timh")];
        // One function fills both rows, so the twins cannot differ in anything but how they get
        // their key. Quantities, discounts and sums of the source are not taken over; the work
        // starts with the defaults.
        auto fill = [&](dao::Recordset& rs) {
            rs.Fields(QStringLiteral("AA_kathgorias")) = Variant(category);
            rs.Fields(QStringLiteral("AA_Ypokathgorias")) = Variant(subcategory);
            rs.Fields(QStringLiteral("perigrafh")) = description;
            rs.Fields(QStringLiteral("Monada")) = unit;
            rs.Fields(QStringLiteral("Timh")) = price;
            NewWorkDefaults(rs);
        };
        offer.AddNew();
        fill(offer);
        offer.Update();
        // Read while offer still has this work as its last change, and before the budget row that
        // needs it.
        const int32_t aa = AppendedKey(offer);
        budget.AddNew();
        budget.Fields(QStringLiteral("Aa")) = Variant(aa);
        fill(budget);
        budget.Update();
        // The callbacks are optional, and calling an empty std::function would throw.
        if (progress.workCopied)
            progress.workCopied();
    }
}

} // namespace

int32_t ImportPriceList(dao::Database& target, dao::Database& source, const ImportProgress& progress)
{
    // The source's structure first: a missing table stops here.
    for (const char* table : {"ergasies", "kathgories", "ypokathgoria"})
        source.OpenRecordset(QStringLiteral("select * from %1").arg(QLatin1String(table)), dao::dbOpenSnapshot);

    // Covers the target alone; the source is only read. The four recordsets below are opened once
    // and serve every append of the import.
    dao::Transaction tx(target);
    dao::RecordsetPtr categories = Appender(target, "kathgories");
    dao::RecordsetPtr subcategories = Appender(target, "ypokathgoria");
    dao::RecordsetPtr offer = Appender(target, "ergasies");
    dao::RecordsetPtr budget = Appender(target, "ergasies_proyp");

    dao::RecordsetPtr from = source.OpenRecordset(QStringLiteral("select * from kathgories order by aa"),
                                                  dao::dbOpenSnapshot);
    // An empty source gets no started call; the loop is then skipped and 0 is returned.
    if (from->RecordCount() > 0 && progress.started)
        progress.started(from->RecordCount());
    int32_t lastCategory = 0;
    static const char* const CategoryFields[] = {"perigrafh", "Pososto_ekptvshs", "ajiaekptvshs", "Synolo",
                                                 "Pososto_Ekptvhshs_proyp", "AjiaEkptvshs_proyp", "Synolo_proyp"};
    for (; !from->IsEOF(); from->MoveNext()) {
        const int32_t sourceCategory = (*from)[QStringLiteral("Aa")].toLong();
        // All fields are collected before AddNew, so a source that lacks one of them fails with no
        // append begun for this category.
        std::vector<Variant> values;
        for (const char* f : CategoryFields)
            values.push_back((*from)[QLatin1String(f)]);
        categories->AddNew();
        for (size_t i = 0; i < values.size(); ++i)
            categories->Fields(QLatin1String(CategoryFields[i])) = values[i];
        categories->Update();
        // From here two keys are in play: if source category 4 becomes 17, its subcategories are
        // looked up by 4 and written under 17. Subcategories and works follow the same pattern.
        lastCategory = AppendedKey(*categories);

        dao::RecordsetPtr subs = source.OpenRecordset(
            QStringLiteral("select * from ypokathgoria where aa_kathgorias = ? order by aa"), dao::dbOpenSnapshot,
            {Variant(sourceCategory)});
        for (; !subs->IsEOF(); subs->MoveNext()) {
            const int32_t sourceSubcategory = (*subs)[QStringLiteral("Aa")].toLong();
            const Variant description = (*subs)[QStringLiteral("perigrafh")];
            subcategories->AddNew();
            subcategories->Fields(QStringLiteral("AA_kathgorias")) = Variant(lastCategory);
            subcategories->Fields(QStringLiteral("perigrafh")) = description;
            // Unlike the category, whose discount and sums come from the source, a subcategory
            // starts with zeros.
            for (const char* zero : {"posost_ekptvshs", "Poso_ekptvshs", "Ajia_ypokathgorias"})
                subcategories->Fields(QLatin1String(zero)) = 0.0f;
            subcategories->Fields(QStringLiteral("Memo")) = QStringLiteral(" ");
            subcategories->Update();
            const int32_t subcategory = AppendedKey(*subcategories);
            CopyWorks(source, sourceSubcategory, lastCategory, subcategory, *offer, *budget, progress);
        }
        // Reported once per category, after its subcategories and works, so the calls add up to
        // the number of categories read.
        if (progress.categoryCopied)
            progress.categoryCopied();
    }
    // Nothing of a pending append may outlive the transaction.
    for (dao::RecordsetPtr* rs : {&categories, &subcategories, &offer, &budget})
        (*rs)->Close();
    tx.Commit();
    return lastCategory;
}

QString ImportFailureText(const rt::Error& e)
{
    switch (e.Number()) {
    case dao::errDuplicateKey:
        return QStringLiteral("Tο αρχείο περιέχει κατηγορίες που υπάρχουν ήδη στο τιμοκατάλογο");
    case 3061:   // an unknown name in a statement
    // An unknown name, a missing table and a missing field all mean that the file lacks something
    // the import asks for, hence one text for the three.
    case dao::errTableNotFound:
    case dao::errItemNotFound:
        return QStringLiteral("Το αρχείο δεν έχει σωστή δομή");
    case dao::errUnrecognizedFormat:
        return QStringLiteral("Δεν αναγνωρίζεται το αρχείο");
    default:
        return QStringLiteral("Συνέβει σφάλμα με αριθμό ") + QString::number(e.Number())
               + QStringLiteral(" και περιγραφή ") + rt::GreekDescription(e);
    }
}

} // namespace PriceList
