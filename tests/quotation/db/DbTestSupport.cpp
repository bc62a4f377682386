/*
 * Prepares the ground for the database tests and turns databases into plain text that can be
 * compared. The fixture points the program at a temporary folder and a fixed clock; the Make
 * functions write version-1 files there, and the step function moves a job file on to a later
 * version. Field types and values become short codes, which build up into rows and then into a
 * dump of a whole database. For upgrade tests, FillEveryField stores generated values and returns
 * the fields it used, and RowsOf reads those same fields back afterwards.
 */
#include "DbTestSupport.h"
#include "quotation/db/JobSchema.h"
#include "quotation/db/PasswordsInternal.h"
#include "platform/win32/Win32.h"
#include "tests/support/TestEnvironment.h"
#include <QFile>
#include <algorithm>

// The reset comes first, so that the settings after it are the ones in force when the test body
// starts. An invalid temporary folder ends the set-up before any path is handed to the program.
void DbTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    testsupport::TestEnvironment::Reset();
    win32::SetAppPath(dir.path());
    win32::SetRegistryFileForTests(Path(QStringLiteral("registry.ini")));
    // Fixed, because values derived from the time are compared literally: the employee codes in
    // the client book tests begin with the digits of this day and hour.
    rt::SetClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    Passwords::SetFastHashingForTests(true);
    // A value set in the environment of whoever runs the tests would otherwise reach the code
    // under test.
    qunsetenv("TAVLORA_ADMIN_PASSWORD");
}

void DbTest::TearDown()
{
    testsupport::TestEnvironment::Reset();
}

QString DbTest::Path(const QString& name) const
{
    return dir.path() + QLatin1Char('/') + name;
}

// Text carries its size, so T50 and T25 count as different. A counter is a long with the
// auto-increment attribute and has to be told apart by that flag. An unforeseen type gives "?" and
// its number, which makes a comparison fail visibly.
static QString Code(const dao::FieldDef& f)
{
    switch (f.Type) {
    case dao::dbText: return QStringLiteral("T%1").arg(f.Size);
    case dao::dbMemo: return QStringLiteral("M");
    case dao::dbBoolean: return QStringLiteral("B");
    case dao::dbByte: return QStringLiteral("Y");
    case dao::dbInteger: return QStringLiteral("I");
    case dao::dbLong: return (f.Attributes & dao::dbAutoIncrField) ? QStringLiteral("C") : QStringLiteral("L");
    case dao::dbSingle: return QStringLiteral("S");
    case dao::dbDouble: return QStringLiteral("D");
    case dao::dbDate: return QStringLiteral("DT");
    default: return QStringLiteral("?%1").arg(int(f.Type));
    }
}

QString FieldCodes(dao::Database& db, const QString& table)
{
    QStringList out;
    for (const dao::FieldDef& f : db.Fields(table))
        out << f.Name + QLatin1Char(' ') + Code(f);
    return out.join(QStringLiteral(", "));
}

// Marks every value with its type, so that equal-looking values stay apart: the number 6 is i6 and
// the text is "6" in quotes. Null and the empty text differ too, as <null> and a pair of quotes.
static QString ValueText(const rt::Variant& v)
{
    using T = rt::Variant::Type;
    switch (v.type()) {
    case T::Empty: return QStringLiteral("<empty>");
    case T::Null: return QStringLiteral("<null>");
    case T::Boolean: return QStringLiteral("b%1").arg(v.rawInteger());
    case T::Integer: return QStringLiteral("i%1").arg(v.rawInteger());
    case T::Single:
    case T::Double:
    // Seventeen significant digits are enough to tell any two doubles apart, yet whole amounts
    // stay short: 500 is written n500.
    case T::Currency: return QStringLiteral("n%1").arg(v.rawDouble(), 0, 'g', 17);
    case T::Date: return QStringLiteral("d") + v.rawDate().toString(Qt::ISODate);
    case T::String: return QLatin1Char('"') + v.rawString() + QLatin1Char('"');
    case T::Bytes: return QStringLiteral("x") + QString::fromLatin1(v.rawBytes().toHex());
    case T::Array:
    case T::Record:
    case T::Object: return QStringLiteral("<array>"); // no field holds one
    }
    return {};
}

// One line per record, with "|" between the values and no line break after the last. A query
// without records gives an empty string. Records come in the order the query yields, so a caller
// that depends on the order has to ask for it.
QString Rows(dao::Database& db, const QString& sql)
{
    QStringList lines;
    dao::RecordsetPtr rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cells << ValueText(rs->Fields(i).Value());
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

QString Dump(dao::Database& db)
{
    QStringList tables = db.TableNames();
    // Tables are sorted without regard to case, because an upgraded file and a fresh one may list
    // them in different order. Columns, indexes and rows are left in the order the database
    // reports, so a difference there does show.
    std::sort(tables.begin(), tables.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString out;
    for (const QString& t : tables) {
        out += QStringLiteral("table %1: %2\n").arg(t, FieldCodes(db, t));
        for (const dao::IndexDef& i : db.Indexes(t))
            out += QStringLiteral("  index %1 (%2)%3%4\n")
                       .arg(i.Name, i.Fields.join(QLatin1Char(',')), i.Primary ? QStringLiteral(" primary") : QString(),
                            i.Unique ? QStringLiteral(" unique") : QString());
        out += Rows(db, QStringLiteral("select * from ") + t) + QLatin1Char('\n');
    }
    return out;
}

// Opens the file by itself, independent of ClientBookDb. The tests close their own database before
// calling it.
QString DumpFile(const QString& path)
{
    dao::DatabasePtr db = dao::OpenDatabase(path, false, true);
    const QString d = Dump(*db);
    db->Close();
    return d;
}

// A file that can't be opened gives the same empty array as an empty file, so a comparison is
// meaningful only for a file that exists.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the function and hands back the error it throws for the test to examine. If nothing is
// thrown, the test is marked as failed but continues, with number 0 as the result. Exceptions of
// another type pass through to the caller.
rt::Error ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return rt::Error(0, QStringLiteral("-"));
}

// Replaces the whole content of the file. A failed ASSERT leaves only this function: the test is
// marked as failed, but its next statement still runs.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

long Count(dao::Database& db, const QString& table)
{
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select count(*) from ") + table, dao::dbOpenSnapshot);
    return rs->Fields(0).Value().toLong();
}

namespace {
// Shortens the table definitions below. The size matters for text fields only and stays 0 for the
// others; the counter flag is what Code later reports as C.
dao::FieldDef F(const char* name, dao::DataType type, int size = 0, bool counter = false)
{
    dao::FieldDef f;
    f.Name = QString::fromLatin1(name);
    f.Type = type;
    f.Size = size;
    f.Attributes = counter ? dao::dbAutoIncrField : 0;
    return f;
}
} // namespace

// Writes a job database with the tables of version 1 and closes it, so that a test can open it
// afresh. Without content it holds just the identity row and an empty user row; with content it
// has one category, one subcategory with its memo, and three items of work.
void MakeJobVersion1(const QString& path, bool withContent)
{
    using namespace dao;
    DatabasePtr db = CreateDatabase(path);
    db->CreateTable("taytothta", {
        F("aa", dbLong), F("ariumos_ekdoshs", dbInteger), F("Hmeromhnia", dbDate), F("synolotavloras", dbSingle),
        F("ergodoths", dbText, 50), F("Hlektrologos", dbText, 50), F("ergo", dbText, 50), F("uesh", dbText, 50),
        F("nomos", dbText, 50), F("kataskeyh", dbText, 50), F("prokatabolh", dbSingle), F("Eisagvgh", dbMemo),
        F("Epilogos", dbMemo), F("oros3", dbMemo), F("oros4", dbMemo), F("Pososto_ekptvshs", dbSingle),
        F("Ajia_Eptvshs", dbSingle), F("exei_ginei_epimetrhsh", dbBoolean)});
    db->CreateTable("kathgories", {F("aa", dbLong, 0, true), F("perigrafh", dbText, 100),
                                   F("Pososto_ekptvshs", dbSingle), F("AjiaEkptvshs", dbSingle), F("Synolo", dbSingle)});
    // Unique but not primary: two categories can't share a description, although the table has a
    // counter as well.
    db->CreateIndex("kathgories", {"perigrafh", {"perigrafh"}, false, true});
    db->CreateTable("ypokathgoria", {F("aa", dbLong, 0, true), F("AA_kathgorias", dbLong), F("perigrafh", dbText, 100),
                                     F("posost_ekptvshs", dbSingle), F("Poso_ekptvshs", dbSingle),
                                     F("Ajia_ypokathgorias", dbSingle), F("Memo", dbText, 255)});
    db->CreateTable("memoYpokathgorias", {F("aa_ypokathgorias", dbLong), F("memo", dbMemo)});
    db->CreateTable("ergasies", {
        F("aa", dbLong, 0, true), F("AA_kathgorias", dbLong), F("AA_ypokathgorias", dbLong), F("Perigrafh", dbText, 70),
        F("Monada", dbText, 5), F("Posothta", dbSingle), F("Timh", dbSingle), F("Pososto_Ekptvshs", dbSingle),
        F("Ajia_Ekptvshs", dbSingle), F("Synolo", dbSingle), F("Geniko_Synolo", dbSingle),
        F("Einai_Epilegmenh", dbBoolean)});
    std::vector<FieldDef> user;
    for (const char* n : {"epvnymo", "Onoma", "Dieyuhnsh", "Polh", "TK", "AFM", "Thlefvno", "Epaggelma"})
        user.push_back(F(n, dbText, 50));
    db->CreateTable("stoixeia_xrhsth", user);
    if (!withContent) {
        db->Execute("insert into taytothta (aa, ariumos_ekdoshs, synolotavloras, Pososto_ekptvshs, Ajia_Eptvshs, "
                    "exei_ginei_epimetrhsh) values (1, 1, ?, ?, ?, ?)",
                    0, {0.0f, 0.0f, 0.0f, false});
        db->Execute("insert into stoixeia_xrhsth (epvnymo) values (?)", 0, {QString()});
        db->Close();
        return;
    }

    db->Execute("insert into taytothta (aa, ariumos_ekdoshs, ergodoths, ergo, synolotavloras, Pososto_ekptvshs, "
                "Ajia_Eptvshs, exei_ginei_epimetrhsh) values (1, 1, ?, ?, ?, ?, ?, ?)",
                0, {"ΠΑΠΑΔΟΠΟΥΛΟΣ", "Κατοικία Αθηνάς 12", 1234.5f, 10.0f, 123.45f, false});
    db->Execute("insert into stoixeia_xrhsth (epvnymo, Onoma) values (?, ?)", 0, {"Ηλεκτρολόγος", "Νίκος"});
    db->Execute("insert into kathgories (perigrafh, Synolo) values (?, ?)", 0, {"ΦΩΤΙΣΜΟΣ", 0.0f});
    // The literal 1 for the category, here and in the rows that follow, relies on the counters of
    // a new file starting at 1. Inserting another category or subcategory earlier would shift
    // these links.
    db->Execute("insert into ypokathgoria (AA_kathgorias, perigrafh, Memo) values (1, ?, ?)", 0, {"Φωτιστικά", " "});
    db->Execute("insert into memoYpokathgorias (aa_ypokathgorias, memo) values (1, ?)", 0, {"Σημείωση"});
    // The prices are text with a decimal point. QString::toFloat reads them by the C locale
    // whatever the system's settings, so a Greek system with its decimal comma gets 25.5 as well.
    const char* works[][3] = {{"Φωτιστικό σημείο οροφής", "τεμ.", "25.5"},
                              {"Γραμμή φωτισμού 3x1,5", "μ.", "2.1"},
                              {"Κουτί διακλάδωσης", "τεμ.", "3.5"}};
    for (const auto& w : works)
        db->Execute("insert into ergasies (AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, Posothta, Timh, "
                    "Pososto_Ekptvshs, Ajia_Ekptvshs, Synolo, Geniko_Synolo, Einai_Epilegmenh) "
                    "values (1, 1, ?, ?, 2, ?, 0, 0, 0, 0, ?)",
                    0, {QString::fromUtf8(w[0]), QString::fromUtf8(w[1]), QString::fromLatin1(w[2]).toFloat(), true});
    db->Close();
}

// Writes the oldest client book: clients, their jobs and the version number 1, with no cash or
// employee tables. The database is closed at the end; tests that call this repeatedly for one path
// remove the earlier file first.
void MakeClientVersion1(const QString& path)
{
    using namespace dao;
    DatabasePtr db = CreateDatabase(path);
    db->CreateTable("taytothta", {F("Taytothta", dbInteger)});
    db->CreateTable("Pelatologio", {F("aa", dbLong, 0, true), F("Epvnimia", dbText, 50), F("Ypeyuhnos", dbText, 50),
                                    F("Thlefvno", dbText, 10), F("Fax", dbText, 10), F("Dieyuhnsh", dbText, 50),
                                    F("Doy", dbText, 25), F("afm", dbText, 10), F("Polh", dbText, 25),
                                    F("Tk", dbText, 5)});
    // The same unique pair of name and tax number that the current schema has, so an upgraded file
    // and a fresh one can agree on their indexes.
    db->CreateIndex("Pelatologio", IndexDef{"EpvnimiaAfm", {"Epvnimia", "afm"}, false, true});
    db->CreateTable("Tavlores", {F("aa", dbLong, 0, true), F("aa_pelath", dbLong), F("onoma_arxeioy", dbText, 50)});
    db->Execute("insert into taytothta (Taytothta) values (1)");
    db->Close();
}

void StepJobTo(const QString& path, int version)
{
    dao::DatabasePtr db = dao::OpenDatabase(path);
    // The version is read once and then counted, so this relies on RunStep moving a job database
    // on by exactly one version at a time.
    for (int v = JobSchema::ReadVersion(*db, QStringLiteral("test")); v < version; ++v)
        JobSchema::RunStep(*db, v);
    db->Close();
}

// Derives a value from the seed alone, so a run can be repeated exactly. Seeds divisible by 3 give
// null and, for text, those with remainder 1 on division by 5 the empty string: 1001 gives an
// empty text, 1002 null, 1003 a real text. With needsValue set, neither happens to a text field.
rt::Variant SampleValue(const dao::FieldDef& f, int seed, bool needsValue)
{
    if (seed % 3 == 0 && !needsValue)
        return rt::Variant::Null();
    switch (f.Type) {
    case dao::dbText: {
        if (seed % 5 == 1 && !needsValue)
            return rt::Variant(QString());
        const QString text = QStringLiteral("%1 Ηλεκτρολόγος Ά «ΑΘΗΝΑ»").arg(seed);
        // The seed stands in front, so it survives the cut: in a field of five characters, seed
        // 1003 leaves "1003" and a space.
        return rt::Variant(text.left(f.Size > 0 ? f.Size : 50));
    }
    case dao::dbMemo:
        // With a four-digit seed the 29 characters repeated nine times make 261, more than the 255
        // a text field can hold, and they include line breaks.
        return rt::Variant(seed % 5 == 1 ? QString()
                                         : QStringLiteral("Γραμμή %1\r\nδεύτερη γραμμή, ").arg(seed).repeated(9));
    case dao::dbBoolean: return rt::Variant(seed % 2 == 0);
    case dao::dbByte: return rt::Variant(seed % 256);
    case dao::dbInteger: return rt::Variant(int16_t(seed % 1000));
    case dao::dbLong: return rt::Variant(100000 + seed);
    // Quarters and eighths are exact in binary, so a stored value comes back without rounding.
    case dao::dbSingle: return rt::Variant(float(seed) + 0.25f);
    case dao::dbDouble: return rt::Variant(double(seed) + 0.125);
    case dao::dbDate:
        // The day stays within 1 to 28, which is valid in every month. Seed 1003 gives 24 August
        // 2020, 19:30:15.
        return rt::Variant(QDateTime(QDate(2020, 1 + seed % 12, 1 + seed % 28), QTime(seed % 24, 30, 15)));
    default: return rt::Variant::Null();
    }
}

// Fills a table with generated rows and returns the fields it wrote, for RowsOf to read back
// later. The caller's seed is moved on by one for each value, so consecutive tables don't repeat
// each other.
std::vector<dao::FieldDef> FillEveryField(dao::Database& db, const QString& table, int& seed)
{
    // The fields of a primary key can't be null, even where the field itself isn't marked as
    // required. Names are collected in lower case because index and table may spell them
    // differently.
    QStringList keyed;
    for (const dao::IndexDef& i : db.Indexes(table))
        if (i.Primary)
            for (const QString& f : i.Fields)
                keyed << f.toLower();
    std::vector<dao::FieldDef> fields;
    // Counters are left to the database. The two version columns are skipped too, since
    // overwriting them would make the upgrade see another version; compare returns 0 for an equal
    // name, so a nonzero result means the field is kept.
    for (const dao::FieldDef& f : db.Fields(table))
        if (!(f.Attributes & dao::dbAutoIncrField) && f.Name.compare(QLatin1String("ariumos_ekdoshs"), Qt::CaseInsensitive)
            && f.Name.compare(QLatin1String("Taytothta"), Qt::CaseInsensitive))
            fields.push_back(f);
    // The identity table has a single row that already exists, so it is updated in place. Other
    // tables get two new rows, which brings nulls and empty texts to different columns.
    const bool identity = table.compare(QLatin1String("taytothta"), Qt::CaseInsensitive) == 0;
    for (int row = 0; row < (identity ? 1 : 2); ++row) {
        QStringList names, marks, sets;
        std::vector<rt::Variant> values;
        for (const dao::FieldDef& f : fields) {
            names << f.Name;
            marks << QStringLiteral("?");
            sets << f.Name + QStringLiteral(" = ?");
            values.push_back(SampleValue(f, ++seed, f.Required || keyed.contains(f.Name.toLower())));
        }
        // Happens for the client book's identity table, whose only column is the version number.
        if (fields.empty())
            break;
        if (identity)
            db.Execute(QStringLiteral("update taytothta set ") + sets.join(QStringLiteral(", ")), dao::dbFailOnError,
                       values);
        else
            db.Execute(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       dao::dbFailOnError, values);
    }
    return fields;
}

// Reads just the named fields, so columns added by an upgrade don't appear in the result.
QString RowsOf(dao::Database& db, const QString& table, const std::vector<dao::FieldDef>& fields)
{
    if (fields.empty())
        return {};
    QStringList names;
    for (const dao::FieldDef& f : fields)
        names << f.Name;
    QStringList lines = Rows(db, QStringLiteral("select %1 from %2").arg(names.join(QStringLiteral(", ")), table))
                            .split(QLatin1Char('\n'));
    // The query sets no order, and an upgrade that rebuilds a table may return its rows
    // differently. Sorting the lines makes the comparison independent of that.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}
