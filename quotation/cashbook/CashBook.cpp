/*
 * Writes the cash book's movements and reads them back for the day view and the reports. Inserting
 * and changing both pass through Write, which BookRecords calls on an open row, so the two store a
 * movement alike. The report queries bind their values as parameters, and JobClause adds the
 * optional choice of jobs to both the SQL and the parameter list. StatementRows and UnlinkedSums
 * complement each other: the first covers movements whose job exists in Tavlores, the second those
 * without one.
 */
#include "quotation/cashbook/CashBook.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/cashbook/BookRecords.h"
#include "quotation/db/ClientSchema.h"
#include "quotation/db/JobFiles.h"

namespace CashBook {

namespace {

using BookRecords::DateOf;

const QString Table = QStringLiteral("oikonomika");

// Expects a row already in AddNew or Edit and saves it with Update at the end. It sets the same
// fields every time, so a changed movement keeps no job or due date from its former state.
void Write(dao::Database& db, dao::Recordset& rs, const Movement& m)
{
    rs.Fields(QStringLiteral("aa_special")) = rt::Variant(int32_t(0));
    rs.Fields(QStringLiteral("eidos_eggrafhs")) = rt::Variant(int32_t(0));
    rs.Fields(QStringLiteral("aa_pelath")) = rt::Variant(m.client);
    // The job's file name is stored beside its key, as it stands at the time of writing; a key
    // with no job in tavlores stores an empty name. Without a job the key is -1 and the name is
    // empty.
    if (m.job != -1) {
        rs.Fields(QStringLiteral("onoma_arxeioy_ergoy")) = rt::Variant(JobFileName(db, m.job));
        rs.Fields(QStringLiteral("AA_ergo")) = rt::Variant(m.job);
    } else {
        rs.Fields(QStringLiteral("AA_ergo")) = rt::Variant(int32_t(-1));
        rs.Fields(QStringLiteral("onoma_arxeioy_ergoy")) = rt::Variant(QString());
    }
    rs.Fields(QStringLiteral("hmeromhnia")) = DateOf(m.day);
    rs.Fields(QStringLiteral("Pelaths")) = rt::Variant(m.clientName.left(50));
    rs.Fields(QStringLiteral("Ergo")) = rt::Variant(ClientSchema::CashJobTitle(m.jobTitle));
    rs.Fields(QStringLiteral("Esoda")) = rt::Variant(m.income);
    rs.Fields(QStringLiteral("Ejoda")) = rt::Variant(m.expense);
    rs.Fields(QStringLiteral("einai_epitagh")) = rt::Variant(m.cheque);
    // The due date of a movement that is no cheque is ignored and the empty date stored, whatever
    // m.due holds.
    rs.Fields(QStringLiteral("Hmeromhnia_lhjh")) = m.cheque ? DateOf(m.due) : rt::Variant(rt::NoDate());
    rs.Fields(QStringLiteral("memos")) = rt::Variant(rt::Trim(m.memo));
    rs.Update();
}

// " and (AA_ergo=? or AA_ergo=? ...)" with the keys appended to the
// parameters; nothing when no job is given.
QString JobClause(const std::vector<int32_t>& jobs, std::vector<rt::Variant>& params)
{
    if (jobs.empty())
        return QString();
    QStringList terms;
    for (int32_t job : jobs) {
        terms << QStringLiteral("o.AA_ergo=?");
        params.emplace_back(job);
    }
    // The parentheses keep the client condition in force: "and" binds tighter than "or", so
    // without them the second job onwards would match rows of other clients as well.
    return QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}


} // namespace

// Equality is enough here, because Write stores the day at midnight through the same DateOf.
dao::RecordsetPtr MovementsOfDay(dao::Database& db, const QDate& day)
{
    return db.OpenRecordset(QStringLiteral("select * from oikonomika where hmeromhnia=? order by aa"),
                            dao::dbOpenDynaset, {DateOf(day)});
}

QString JobFileName(dao::Database& db, int32_t job)
{
    auto rs = db.OpenRecordset(QStringLiteral("select onoma_arxeioy from tavlores where aa=?"), dao::dbOpenSnapshot,
                               {rt::Variant(job)});
    const QString name = rs->IsEOF() ? QString() : (*rs)[0].toText();
    rs->Close();
    return name;
}

void InsertMovement(dao::Database& db, const Movement& m)
{
    BookRecords::Add(db, Table, [&](dao::Recordset& rs) { Write(db, rs, m); });
}

void ChangeMovement(dao::Database& db, int32_t key, const Movement& m)
{
    BookRecords::Change(db, Table, key, [&](dao::Recordset& rs) { Write(db, rs, m); });
}

void DeleteMovement(dao::Database& db, int32_t key)
{
    BookRecords::Remove(db, Table, key);
}

dao::RecordsetPtr JobCardRows(dao::Database& db, int32_t client, const std::vector<int32_t>& jobs,
                              const QDate& from, const QDate& to)
{
    // The order follows the question marks in the SQL: from, to, client, and then the job keys
    // that JobClause appends.
    std::vector<rt::Variant> params = {DateOf(from), DateOf(to), rt::Variant(client)};
    const QString sql = QStringLiteral("select o.hmeromhnia, o.Ergo, o.Esoda, o.Ejoda, o.memos, o.einai_epitagh, "
                                       "o.Hmeromhnia_lhjh, o.AA_ergo from Oikonomika o "
                                       "where o.hmeromhnia between ? and ? and o.aa_pelath=?")
        + JobClause(jobs, params) + QStringLiteral(" order by o.Ergo, o.hmeromhnia");
    return db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
}

dao::RecordsetPtr ChequeRows(dao::Database& db, const QDate& from, const QDate& to)
{
    return db.OpenRecordset(QStringLiteral("select hmeromhnia, Pelaths, Esoda, Ejoda, memos, einai_epitagh, "
                                           "Hmeromhnia_lhjh, AA_ergo from Oikonomika "
                                           "where Hmeromhnia_lhjh between ? and ? and einai_epitagh<>0 "
                                           "order by Hmeromhnia_lhjh, Pelaths"),
                            dao::dbOpenSnapshot, {DateOf(from), DateOf(to)});
}

dao::RecordsetPtr StatementRows(dao::Database& db, int32_t client, const std::vector<int32_t>& jobs)
{
    // The client comes first, ahead of the keys JobClause appends, as in the SQL.
    std::vector<rt::Variant> params = {rt::Variant(client)};
    // One row per job, whatever its movements carry: the row the making of
    // the job wrote holds the file name until the job sheet is saved (a
    // copied job has its source's title meanwhile), older rows may hold the
    // whole title, and rows stored before the client was renamed keep his
    // old name. Split over such texts, a job would be valued twice. It is
    // shown under the title of its latest movement that has one.
    const QString title = QStringLiteral(
        "(select substr(l.Ergo, 1, %1) from Oikonomika l where l.AA_ergo = t.aa and ifnull(l.Ergo, '') <> '' "
        "order by l.AA desc limit 1)").arg(ClientSchema::CashJobTitleLength);
    // Grouping is by the job's key and file, not by the title stored in the movements: incomes of
    // 100 and 50 under two titles of one job give one row with esoda 150. The inner join leaves
    // out movements whose AA_ergo matches no job, such as -1; UnlinkedSums returns those. "order
    // by 1" sorts by the title column.
    const QString sql = QStringLiteral("select %1 as Ergo, sum(o.Esoda) as esoda, sum(o.Ejoda) as ejoda, "
                                       "t.onoma_arxeioy from Oikonomika o inner join Tavlores t on o.AA_ergo = t.aa "
                                       "where o.aa_pelath=?").arg(title)
        + JobClause(jobs, params) + QStringLiteral(" group by t.aa, t.onoma_arxeioy "
                                                   "order by 1 collate JETNOCASE, t.onoma_arxeioy");
    return db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
}

// The left join with "t.aa is null" keeps just the movements that found no job, whether AA_ergo is
// -1 or the key of a job no longer there. When it returns false, income and expense are left
// untouched, so the caller must set them beforehand.
bool UnlinkedSums(dao::Database& db, int32_t client, double& income, double& expense)
{
    auto rs = db.OpenRecordset(QStringLiteral("select count(*), sum(o.Esoda), sum(o.Ejoda) from Oikonomika o "
                                              "left join Tavlores t on o.AA_ergo = t.aa "
                                              "where o.aa_pelath=? and t.aa is null"),
                               dao::dbOpenSnapshot, {rt::Variant(client)});
    // The aggregate query gives a row even when nothing matches, with a count of 0 and null sums,
    // so the count decides and not IsEOF alone.
    const bool any = !rs->IsEOF() && (*rs)[0].toLong() > 0;
    if (any) {
        income = rt::DoubleOrZero((*rs)[1]);
        expense = rt::DoubleOrZero((*rs)[2]);
    }
    rs->Close();
    return any;
}

JobValues ReadJobValues(const QString& fileName)
{
    // Opened shared and read-only, since the report only reads the job's database.
    auto db = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), fileName), false, true);
    auto rs = db->OpenRecordset(QStringLiteral("select * from taytothta"), dao::dbOpenSnapshot);
    JobValues v;
    // Only the first row is read. With no row the fields keep their defaults of 0, and a null
    // field becomes 0 as well, so the result does not tell a missing value from a true zero.
    if (!rs->IsEOF()) {
        v.offer = rt::DoubleOrZero((*rs)[QStringLiteral("synolotavloras")]);
        v.budget = rt::DoubleOrZero((*rs)[QStringLiteral("synolotavloras_proyp")]);
        v.profit = rt::DoubleOrZero((*rs)[QStringLiteral("Ergolabiko_Kerdos")]);
        v.withProfit = rt::DoubleOrZero((*rs)[QStringLiteral("synolo_me_ergolabiko_kerdos")]);
        v.budgetWithProfit = rt::DoubleOrZero((*rs)[QStringLiteral("synolo_me_ergolabiko_kerdos_proyp")]);
    }
    rs->Close();
    db->Close();
    return v;
}

} // namespace CashBook
