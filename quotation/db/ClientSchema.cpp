#include "quotation/db/ClientSchema.h"
#include "quotation/db/JobFiles.h"
#include "platform/win32/Win32.h"
#include <set>

using namespace schema;
using dao::dbBoolean;
using dao::dbDate;
using dao::dbInteger;
using dao::dbLong;
using dao::dbSingle;

namespace ClientSchema {
namespace {

std::vector<Table> MakeTables()
{
    dao::IndexDef client{QStringLiteral("EpvnimiaAfm"), {QStringLiteral("Epvnimia"), QStringLiteral("afm")}, false, true};
    dao::IndexDef employee{QStringLiteral("Epvnymo"), {QStringLiteral("Epvnymo"), QStringLiteral("Onoma")}, true, true};
    return {
        {"taytothta", 1, {Num("Taytothta", dbInteger)}, {}},
        // The main window reads columns 1 to 9 by position. A client has a
        // name, a person responsible and a tax number; the rest may be empty.
        {"Pelatologio", 1, {
            Counter("aa"), Required(Text("Epvnimia", 50)), Required(Text("Ypeyuhnos", 50)), Text("Thlefvno", 10),
            Text("Fax", 10), Text("Dieyuhnsh", 50), Text("Doy", 25), Required(Text("afm", 10)), Text("Polh", 25),
            Text("Tk", 5)},
         {{client, 1}}},
        {"Tavlores", 1, {Counter("aa"), Num("aa_pelath", dbLong), Text("onoma_arxeioy", 50)}, {}},
        {"ypallhlos", 3, {
            Counter("aa", 3), Text("Epvnymo", 25, 3), Text("Onoma", 25, 3),
            Num("ExeiMerokamato", dbBoolean, 3), Num("PosoMerokamato", dbSingle, 3),
            Num("ExeiYperoria", dbBoolean, 3), Num("PosoYperoria", dbSingle, 3),
            Num("ExeiBdomadiatiko", dbBoolean, 3), Num("PosoBdomadiatiko", dbSingle, 3),
            Num("ExeiMiniatiko", dbBoolean, 3), Num("PosoMiniatiko", dbSingle, 3),
            Text("Pedio_monadikothtas", 13, 6)},
         {{employee, 3}}},
        {"XrevshYpallhloy", 3, {
            Counter("aa", 3), Num("Hmeromhia", dbDate, 3), Num("aa_logistirio", dbLong, 3),
            Num("AA_Peleath", dbLong, 3), Text("OnomaPelath", 25, 3), Num("AA_ergo", dbLong, 3),
            Text("Ergo", 25, 3), Num("aa_ypallhlos", dbLong, 3), Text("Ypallhlos", 25, 3),
            Num("Eidos_ergasias", dbInteger, 3), Num("Posothta_ergasias", dbSingle, 3), Num("Poso", dbSingle, 3),
            Num("Synolo", dbSingle, 3), Num("Exei_ejoflhuei", dbBoolean, 3),
            Num("Hmeromhnia_Ejoflhshs", dbDate, 3), Text("memos", 255, 3),
            Text("onoma_arxeioy_ergoy", 20, 6), Text("Pedio_monadikothtas_ypallhloy", 13, 6)}, {}},
        {"Oikonomika", 3, {
            Counter("AA", 3), Num("aa_special", dbLong, 3), Num("eidos_eggrafhs", dbLong, 3),
            Num("aa_pelath", dbLong, 3), Num("AA_ergo", dbLong, 3), Num("hmeromhnia", dbDate, 3),
            Text("Pelaths", 50, 3), Text("Ergo", 50, 3), Num("Esoda", dbSingle, 3), Num("Ejoda", dbSingle, 3),
            Num("einai_epitagh", dbBoolean, 3), Num("Hmeromhnia_lhjh", dbDate, 3), Text("memos", 255, 3),
            Num("EinaiProkatabolh", dbBoolean, 3), Num("EinaiEpimetrhsh", dbBoolean, 3),
            Num("EinaiKinhshApoYlika", dbBoolean, 3), Num("AA_kinhshYlikvn", dbLong, 3),
            Num("EinaiKinhshApoYpallhlo", dbBoolean, 3), Num("PosoApoYpallhlo", dbSingle, 3),
            Text("onoma_arxeioy_ergoy", 20, 6)}, {}},
    };
}

const Table& T(const char* name) { return Find(Tables(), QString::fromLatin1(name)); }

void SetVersion(dao::Database& db, int version)
{
    db.Execute(QStringLiteral("update taytothta set Taytothta = ?"), 0, {rt::Variant(version)});
}

// Each job that has a database of its own and no cash row yet gets its
// first cash row, so that every job starts with exactly one.
void FirstCashRows(dao::Database& db)
{
    std::set<qint64> withCash;
    {
        dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select AA_ergo from Oikonomika"), dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const rt::Variant v = rs->Fields(0).Value();
            if (v.isNumber())
                withCash.insert(v.toLong());
        }
    }
    struct Job { rt::Variant client, clientKey, file, key; };
    std::vector<Job> jobs;
    {
        dao::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("select Pelatologio.Epvnimia, Tavlores.aa_pelath, Tavlores.onoma_arxeioy, Tavlores.aa "
                           "from Pelatologio inner join Tavlores on Pelatologio.aa = Tavlores.aa_pelath "
                           "order by Tavlores.aa"),
            dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            jobs.push_back({rs->Fields(0).Value(), rs->Fields(1).Value(), rs->Fields(2).Value(), rs->Fields(3).Value()});
    }
    for (const Job& job : jobs) {
        if (withCash.count(job.key.toLong()))
            continue;
        // A name with a folder part names no file of the program folder:
        // such a job has no database here, like a job whose file is missing.
        const QString file = job.file.toText();
        if (!JobFiles::IsPlainFileName(file))
            continue;
        const QString path = JobFiles::PathOf(win32::AppPath(), file);
        if (!win32::FileExists(path))
            continue;
        rt::Variant ergo = rt::Variant::Null();
        {
            dao::DatabasePtr jobDb = dao::OpenDatabase(path, false, true);
            {
                dao::RecordsetPtr rs = jobDb->OpenRecordset(QStringLiteral("select Ergo from taytothta"),
                                                            dao::dbOpenSnapshot);
                if (!rs->IsEOF() && !rs->Fields(0).Value().isNull())
                    ergo = rt::Variant(CashJobTitle(rs->Fields(0).Value().toText()));
            }
            jobDb->Close();
        }
        db.Execute(QStringLiteral("insert into Oikonomika (AA_ergo, aa_pelath, eidos_eggrafhs, hmeromhnia, Pelaths, "
                                  "Ergo, Esoda, Ejoda, einai_epitagh, Hmeromhnia_lhjh, memos) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   0,
                   {job.key, job.clientKey, rt::Variant(-1), rt::Variant(rt::NoDate()), job.client, ergo,
                    rt::Variant(0.0f), rt::Variant(0.0f), rt::Variant(false), rt::Variant(rt::NoDate()),
                    rt::Variant(QStringLiteral("αρχική εγγραφή"))});
        withCash.insert(job.key.toLong());
    }
}

// Every employee gets an identifier that survives copying to another
// database: the time of the upgrade as the number ddmmyyhhnnss, plus
// 1, then plus 2 more, plus 3 more, and so on, row by row.
void NumberEmployees(dao::Database& db)
{
    std::vector<rt::Variant> keys;
    {
        dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select aa from ypallhlos order by aa"),
                                                dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            keys.push_back(rs->Fields(0).Value());
    }
    qint64 running = rt::Now().toString(QStringLiteral("ddMMyyHHmmss")).toLongLong();
    qint64 n = 0;
    for (const rt::Variant& key : keys) {
        running += ++n;
        db.Execute(QStringLiteral("update ypallhlos set Pedio_monadikothtas = ? where aa = ?"), 0,
                   {rt::Variant(QString::number(running)), key});
    }
}

} // namespace

const std::vector<Table>& Tables()
{
    static const std::vector<Table> tables = MakeTables();
    return tables;
}

void CreateCurrent(dao::Database& db)
{
    for (const Table& t : Tables())
        CreateAt(db, t, CurrentVersion);
    db.Execute(QStringLiteral("insert into taytothta (Taytothta) values (?)"), 0, {rt::Variant(CurrentVersion)});
}

int ReadVersion(dao::Database& db, const QString& file)
{
    return schema::ReadVersionField(db, QStringLiteral("Taytothta"), QStringLiteral("Το πελατολόγιο «%1»").arg(file),
                                    CurrentVersion);
}

int RunStep(dao::Database& db, int from)
{
    switch (from) {
    case 1:
        SetVersion(db, 2);
        return 2;
    case 2: {
        // The employee table takes its primary index on surname and name.
        CreateAt(db, T("ypallhlos"), 3);
        CreateAt(db, T("XrevshYpallhloy"), 3);
        CreateAt(db, T("Oikonomika"), 3);
        SetVersion(db, 3);
        return 3;
    }
    case 3: {
        const Table& cash = T("Oikonomika");
        WidenFields(db, cash, 5, {QStringLiteral("pelaths"), QStringLiteral("ergo")},
                    {QStringLiteral("pelaths1"), QStringLiteral("ergo1")});
        // Back to their places after hmeromhnia (positions, not the old
        // engine's sort keys).
        db.SetFieldOrdinal(cash.name, QStringLiteral("Pelaths"), OrdinalAt(cash, QStringLiteral("Pelaths"), 5));
        db.SetFieldOrdinal(cash.name, QStringLiteral("Ergo"), OrdinalAt(cash, QStringLiteral("Ergo"), 5));
        FirstCashRows(db);
        SetVersion(db, 5);
        return 5;
    }
    case 4:
        SetVersion(db, 5);
        return 5;
    case 5: {
        db.AddField(QStringLiteral("Oikonomika"), ToFieldDef(ColumnAt(T("Oikonomika"), QStringLiteral("onoma_arxeioy_ergoy"), 6)));
        db.AddField(QStringLiteral("XrevshYpallhloy"),
                    ToFieldDef(ColumnAt(T("XrevshYpallhloy"), QStringLiteral("onoma_arxeioy_ergoy"), 6)));
        for (const char* t : {"Oikonomika", "XrevshYpallhloy"})
            db.Execute(QStringLiteral("update %1 set onoma_arxeioy_ergoy = (select onoma_arxeioy from Tavlores "
                                      "where Tavlores.aa = %1.AA_ergo) where AA_ergo in (select aa from Tavlores)")
                           .arg(QLatin1String(t)));
        db.AddField(QStringLiteral("ypallhlos"), ToFieldDef(ColumnAt(T("ypallhlos"), QStringLiteral("Pedio_monadikothtas"), 6)));
        db.AddField(QStringLiteral("XrevshYpallhloy"),
                    ToFieldDef(ColumnAt(T("XrevshYpallhloy"), QStringLiteral("Pedio_monadikothtas_ypallhloy"), 6)));
        NumberEmployees(db);
        db.Execute(QStringLiteral("update XrevshYpallhloy set Pedio_monadikothtas_ypallhloy = (select "
                                  "Pedio_monadikothtas from ypallhlos where ypallhlos.aa = XrevshYpallhloy.aa_ypallhlos) "
                                  "where aa_ypallhlos in (select aa from ypallhlos)"));
        SetVersion(db, 6);
        return 6;
    }
    default:
        throw rt::Error(5, QStringLiteral("Δεν υπάρχει βήμα αναβάθμισης του πελατολογίου από την έκδοση %1").arg(from));
    }
}

void Upgrade(dao::Database& db, const QString& file)
{
    for (;;) {
        const int version = ReadVersion(db, file);
        if (version >= CurrentVersion)
            return;
        try {
            dao::Transaction tx(db);
            RunStep(db, version);
            tx.Commit();
        } catch (const rt::Error& e) {
            throw dao::Error(e.Number(),
                             QStringLiteral("Η αναβάθμιση του πελατολογίου «%1» από την έκδοση %2 απέτυχε· "
                                            "το αρχείο έμεινε στην έκδοση %2. %3")
                                 .arg(file).arg(version).arg(rt::GreekDescription(e)));
        }
    }
}

QString CashJobTitle(const QString& title)
{
    return title.left(CashJobTitleLength);
}

} // namespace ClientSchema
