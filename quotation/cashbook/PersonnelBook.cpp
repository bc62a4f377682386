/*
 * Reads and writes the employees and their work charges through SQL with bound values and through
 * recordsets. Inserts and changes of a table share one fill routine, WriteCharge or WriteEmployee,
 * handed to BookRecords as a callback, so both store a row the same way. A charge keeps copies of
 * the names and of the employee's mark as they stood when it was written. Settling bypasses those
 * routines and updates the charges directly, in a transaction of its own. No state is kept between
 * calls; the caller passes the database each time.
 */
#include "quotation/cashbook/PersonnelBook.h"
#include "platform/runtime/Runtime.h"
#include "quotation/cashbook/BookRecords.h"
#include "quotation/clientbook/ClientBook.h"
#include "quotation/clientbook/LockRetry.h"

namespace PersonnelBook {

namespace {

// Indexed by charge kind, in the same order as the codes in KindCode and the rates in Employee.
// Rate puts these names into its SQL text, so each must stay the exact name of a column of
// ypallhlos.
const char* const RateFields[KindCount] = {"PosoYperoria", "PosoMerokamato", "PosoBdomadiatiko", "PosoMiniatiko"};

using BookRecords::DateOf;

const QString ChargeTable = QStringLiteral("XrevshYpallhloy");
const QString EmployeeTable = QStringLiteral("ypallhlos");

// The first row's first field, or Null when there is none.
rt::Variant FirstValue(dao::Database& db, const QString& sql, const rt::Variant& param)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, {param});
    // Null means either no row or a row whose field is Null. A caller that only asks whether a row
    // exists must therefore select a column that is filled in every match: EmployeeHasCharges
    // selects the very column it compares. The value is taken out before the recordset is closed.
    const rt::Variant v = rs->IsEOF() ? rt::Variant::Null() : (*rs)[0];
    rs->Close();
    return v;
}

// The query must give the key first and the text second, the reverse of the order in Entry.
std::vector<Entry> ListOf(dao::Database& db, const QString& sql)
{
    std::vector<Entry> out;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        out.push_back({(*rs)[1].toText(), (*rs)[0].toLong()});
    rs->Close();
    return out;
}

// Fills the row that BookRecords hands over and ends with Update, so whatever else belongs in the
// row must be set before this is called. It needs the database as well, for the two look-ups near
// the end.
void WriteCharge(dao::Database& db, dao::Recordset& rs, const Charge& c)
{
    rs.Fields(QStringLiteral("aa_logistirio")) = rt::Variant(0);
    rs.Fields(QStringLiteral("Hmeromhia")) = DateOf(c.day);
    rs.Fields(QStringLiteral("AA_Peleath")) = rt::Variant(c.client);
    rs.Fields(QStringLiteral("OnomaPelath")) = rt::Variant(c.clientName.left(25));
    rs.Fields(QStringLiteral("AA_ergo")) = rt::Variant(c.job);
    rs.Fields(QStringLiteral("Ergo")) = rt::Variant(c.jobTitle.left(25));
    rs.Fields(QStringLiteral("aa_ypallhlos")) = rt::Variant(c.employee);
    rs.Fields(QStringLiteral("Ypallhlos")) = rt::Variant(c.employeeName.left(25));
    rs.Fields(QStringLiteral("Eidos_ergasias")) = rt::Variant(int16_t(c.kind));
    rs.Fields(QStringLiteral("Posothta_ergasias")) = rt::Variant(c.quantity);
    rs.Fields(QStringLiteral("Poso")) = rt::Variant(c.rate);
    rs.Fields(QStringLiteral("Synolo")) = rt::Variant(c.total);
    // Flag and date go together: an unsettled charge gets the runtime's no-date value whatever
    // settledOn holds, and ShowCharges recognises that value and leaves the cell blank.
    rs.Fields(QStringLiteral("Exei_ejoflhuei")) = rt::Variant(c.settled);
    rs.Fields(QStringLiteral("Hmeromhnia_Ejoflhshs")) =
        c.settled ? DateOf(c.settledOn) : rt::Variant(rt::NoDate());
    rs.Fields(QStringLiteral("memos")) = rt::Variant(rt::Trim(c.memo));
    // The texts that let a client restore link the charge to its employee
    // and its job again after renumbering.
    rs.Fields(QStringLiteral("Pedio_monadikothtas_ypallhloy")) =
        FirstValue(db, QStringLiteral("SELECT PEDIO_monadikothtas from ypallhlos where aa=?"), c.employee);
    // The look-up answers Null when no job has this key, and the charge is then written without
    // the text instead of being refused here.
    rs.Fields(QStringLiteral("onoma_arxeioy_ergoy")) =
        FirstValue(db, QStringLiteral("select onoma_arxeioy from tavlores where aa=?"), c.job);
    rs.Update();
}

// Leaves the employee's mark alone. AddEmployee sets it beforehand and ChangeEmployee never does,
// which is how the mark survives a change of name or rate.
void WriteEmployee(dao::Recordset& rs, const Employee& e)
{
    rs.Fields(QStringLiteral("Epvnymo")) = rt::Variant(rt::Trim(e.surname));
    rs.Fields(QStringLiteral("Onoma")) = rt::Variant(rt::Trim(e.name));
    // The amounts alone carry the rates; the flags are always false.
    static const char* const Flags[KindCount] = {"ExeiYperoria", "ExeiMerokamato", "ExeiBdomadiatiko", "ExeiMiniatiko"};
    // Flag and amount are both picked by k, so this order of visiting does not affect which amount
    // goes to which field.
    for (int k : {1, 0, 2, 3}) {
        rs.Fields(QString::fromLatin1(Flags[k])) = rt::Variant(false);
        rs.Fields(QString::fromLatin1(RateFields[k])) = rt::Variant(e.rates[k]);
    }
    rs.Update();
}

} // namespace

std::vector<Entry> Clients(dao::Database& db)
{
    return ListOf(db, QStringLiteral("select aa,epvnimia from Pelatologio order by epvnimia"));
}

std::vector<Entry> Employees(dao::Database& db)
{
    // In SQL a Null joined with || makes the whole text Null, so without ifnull an employee
    // lacking one of the two names would lose the other from the list too.
    return ListOf(db, QStringLiteral("select aa, ifnull(epvnymo, '') || ' ' || ifnull(onoma, '') as epvn from ypallhlos "
                                     "order by epvnymo, onoma"));
}

std::vector<Entry> Jobs(dao::Database& db, int32_t client)
{
    std::vector<Entry> out;
    for (const ClientBook::JobTitle& job : ClientBook::JobTitles(db, client))
        out.push_back({job.title, job.key});
    return out;
}

QString KindCode(int kind)
{
    static const char* const Codes[KindCount] = {"ΥΠ", "ΜΕ", "ΒΔ", "ΜΗ"};
    // Kind 1 gives "ΜΕ", while -1 or 4 gives an empty text, so a stored kind outside the range can
    // still be shown.
    return kind >= 0 && kind < KindCount ? QString::fromUtf8(Codes[kind]) : QString();
}

float Rate(dao::Database& db, int32_t employee, int kind)
{
    // Checked before kind is used as an index into RateFields.
    if (kind < 0 || kind >= KindCount)
        return 0;
    // A column name cannot be a bound parameter, so it is put in from the fixed table; the
    // employee's key is bound.
    const rt::Variant v = FirstValue(
        db, QStringLiteral("select %1 from ypallhlos where aa=?").arg(QLatin1String(RateFields[kind])), employee);
    return v.isNull() || v.isEmpty() ? 0.0f : v.toSingle();
}

dao::RecordsetPtr ChargesOfDay(dao::Database& db, const QDate& day)
{
    // The totals group on the employee's key: the stored name is cut to 25
    // characters and may be another employee's too, so the key keeps each
    // one's charges together.
    return db.OpenRecordset(
        QStringLiteral("select * from XrevshYpallhloy where Hmeromhia=? order by Ypallhlos, aa_ypallhlos, OnomaPelath"),
        dao::dbOpenDynaset, {DateOf(day)});
}

void InsertCharge(dao::Database& db, const Charge& c)
{
    BookRecords::Add(db, ChargeTable, [&](dao::Recordset& rs) { WriteCharge(db, rs, c); });
}

void ChangeCharge(dao::Database& db, int32_t key, const Charge& c)
{
    BookRecords::Change(db, ChargeTable, key, [&](dao::Recordset& rs) { WriteCharge(db, rs, c); });
}

void DeleteCharge(dao::Database& db, int32_t key)
{
    BookRecords::Remove(db, ChargeTable, key);
}

QString FreeMark(dao::Database& db, const QDateTime& now)
{
    // The moment is read as a number so that it can be counted up. For example 050324140709
    // becomes 50324140709, and the padding to 12 digits below restores the leading zero; if that
    // mark is taken, 050324140710 is tried next.
    qlonglong n = rt::Format(now, QStringLiteral("ddmmyyhhnnss")).toLongLong();
    for (;; ++n) {
        const QString mark = QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
        if (FirstValue(db, QStringLiteral("select aa from ypallhlos where Pedio_monadikothtas=?"), mark).isNull())
            return mark;
    }
}

void AddEmployee(dao::Database& db, const Employee& e, const QDateTime& now)
{
    BookRecords::Add(db, EmployeeTable, [&](dao::Recordset& rs) {
        // The mark has to be set first, because WriteEmployee ends by updating the row.
        rs.Fields(QStringLiteral("Pedio_monadikothtas")) = rt::Variant(FreeMark(db, now));
        WriteEmployee(rs, e);
    });
}

bool ReadEmployee(dao::Database& db, int32_t key, Employee& e)
{
    auto rs = db.OpenRecordset(QStringLiteral("select * from ypallhlos where aa=?"), dao::dbOpenSnapshot, {key});
    // The caller's Employee is left untouched when there is no such record.
    if (rs->IsEOF())
        return false;
    e.surname = (*rs)[QStringLiteral("Epvnymo")].toText();
    e.name = (*rs)[QStringLiteral("Onoma")].toText();
    for (int k = 0; k < KindCount; ++k) {
        const rt::Variant v = (*rs)[QString::fromLatin1(RateFields[k])];
        e.rates[k] = v.isNull() ? 0.0f : v.toSingle();
    }
    rs->Close();
    return true;
}

void ChangeEmployee(dao::Database& db, int32_t key, const Employee& e)
{
    BookRecords::Change(db, EmployeeTable, key, [&](dao::Recordset& rs) { WriteEmployee(rs, e); });
}

bool EmployeeHasCharges(dao::Database& db, int32_t key)
{
    return !FirstValue(db, QStringLiteral("select aa_ypallhlos from xrevshypallhloy where aa_ypallhlos=?"), key).isNull();
}

void DeleteEmployee(dao::Database& db, int32_t key)
{
    // Goes by the key alone; whether charges still name the employee is for the caller to ask
    // beforehand with EmployeeHasCharges.
    BookRecords::Remove(db, EmployeeTable, key);
}

dao::RecordsetPtr UnsettledCharges(dao::Database& db, int32_t employee, const QDate& from, const QDate& to)
{
    return db.OpenRecordset(QStringLiteral("select * from XrevshYpallhloy where exei_ejoflhuei=0 and Hmeromhia "
                                           "between ? and ? and aa_ypallhlos=? order by hmeromhia,OnomaPelath"),
                            dao::dbOpenDynaset, {DateOf(from), DateOf(to), employee});
}

long SettleCharges(dao::Database& db, const std::vector<int32_t>& keys, const QDate& on)
{
    long settled = 0;
    LockRetry::Run([&] {
        // LockRetry may run this block again from the start, so the count begins at zero on each
        // attempt and does not include rows of an abandoned one.
        settled = 0;
        dao::Transaction tx(db);
        for (int32_t key : keys) {
            // The test for 0 keeps the date of a charge that was settled meanwhile and stops a
            // repeated key from counting twice: with keys 5, 5 and 9, where 9 is already settled,
            // the result is 1. The value -1 is the stored form of true.
            db.Execute(QStringLiteral("update xrevshypallhloy set exei_ejoflhuei=-1, hmeromhnia_ejoflhshs=? "
                                      "where aa=? and exei_ejoflhuei=0"),
                       dao::dbFailOnError, {DateOf(on), key});
            // Read right after its own update, since the next Execute replaces the figure.
            settled += db.RecordsAffected();
        }
        tx.Commit();
    });
    return settled;
}

} // namespace PersonnelBook
