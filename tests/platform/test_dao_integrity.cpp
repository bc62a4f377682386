// The database layer keeps its rules on every path: typed fields hold only
// what their type can, keys are never Null, criteria never reach memory they
// should not, bookmarks and dynasets follow the rows they name, and nothing
// a user can type (a pattern, a locked file, a foreign file) hangs or
// misreports.
#include "platform/dao/Dao.h"
#include "tests/platform/DaoErrorOf.h"
#include "tests/support/WallClock.h"
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <limits>
#include <QTemporaryDir>
#include <sqlite3.h>

using dao::DatabasePtr;
using rt::Variant;

namespace {

// Pits a fresh job.mdb in a temporary directory against each rule, so no test sees rows left by
// another. The table t has a column for each of ten field types. Tests reach it through
// recordsets, through Execute, through a second connection on the same path, or through a raw
// sqlite3 handle when the file must be changed behind the layer's back. Refusals are compared as
// the numbers errorOf gives, with 0 for no error, and stored values are read back through raw.
class DaoIntegrity : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first and the fixture's hold on the database ends
    // before the directory is removed.
    DatabasePtr db;
    QString path;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("job.mdb");
        db = dao::CreateDatabase(path);
        db->Execute("CREATE TABLE t (aa COUNTER, b BYTE, i SHORT, l LONG, s SINGLE, d DOUBLE, c CURRENCY, "
                    "dt DATETIME, y YESNO, x TEXT(10))");
    }
    // Gives the first column of the first row and ignores the rest, so a test that reads a plain
    // field must leave just one row or filter for it. No rows at all gives a default Variant.
    Variant raw(const QString& sql, const std::vector<Variant>& params = {})
    {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return rs->IsEOF() ? Variant() : (*rs)[0];
    }
    // The error of writing v into field f through a recordset (0 = written).
    int viaRecordset(const QString& f, const Variant& v)
    {
        auto rs = db->OpenRecordset("t");
        // The recordset is opened outside the lambda, so a failure to open is not taken for a
        // refusal. Inside it, the assignment and Update both count, whichever of them refuses the
        // value.
        return errorOf([&] {
            rs->AddNew();
            rs->Fields(f) = v;
            rs->Update();
        });
    }
};

// Sends each value down four paths (recordset, INSERT with and without dbFailOnError, UPDATE) and
// wants the same number from all. Numbers out of range give 3349, texts that do not convert give
// 3421.
TEST_F(DaoIntegrity, StatementsConvertOrRefuseAsRecordsetsDo)
{
    struct Case { const char* field; Variant value; int error; };
    // Several values sit just past a limit: 2147483648 is one above the largest Long, 256 one
    // above the largest Byte, -32769 one below the smallest Short. 31/2/2024 is no day, while
    // 29/2/2024 is one because 2024 is a leap year.
    const Case cases[] = {
        {"l", Variant(2147483648LL), 3349}, {"l", Variant(-2147483649LL), 3349},
        {"b", Variant(256), 3349}, {"b", Variant(-1), 3349},
        {"i", Variant(70000), 3349}, {"i", Variant(-32769), 3349},
        {"s", Variant(1e300), 3349}, {"c", Variant(1e300), 3349},
        // No Single field holds an infinity (as a Single field of a foreign
        // file read back gives one): refused like a value beyond its range.
        {"s", Variant(std::numeric_limits<float>::infinity()), 3349},
        {"s", Variant(-std::numeric_limits<double>::infinity()), 3349},
        {"l", Variant("abc"), 3421}, {"s", Variant("abc"), 3421}, {"d", Variant("abc"), 3421},
        {"dt", Variant("not a date"), 3421}, {"dt", Variant("31/2/2024"), 3421}, {"y", Variant("abc"), 3421},
        {"l", Variant(2.5), 0}, {"dt", Variant("29/2/2024"), 0}, {"s", Variant("12,5"), 0}, {"i", Variant("-7"), 0},
    };
    for (const Case& c : cases) {
        const QString f = QString::fromLatin1(c.field);
        SCOPED_TRACE(QString("%1 <- %2").arg(f, c.value.toText()).toStdString());
        const QString insert = QString("INSERT INTO t (%1) VALUES (?)").arg(f);
        EXPECT_EQ(viaRecordset(f, c.value), c.error);
        EXPECT_EQ(errorOf([&] { db->Execute(insert, dao::dbFailOnError, {c.value}); }), c.error);
        EXPECT_EQ(errorOf([&] { db->Execute(insert, 0, {c.value}); }), c.error);
        // The UPDATE needs a row to hit: with none matching, no value would be converted and a
        // refusal could not show. The row goes again at the end of the round, so the next case
        // starts with a single 'upd' row.
        db->Execute("INSERT INTO t (x) VALUES ('upd')");
        EXPECT_EQ(errorOf([&] { db->Execute(QString("UPDATE t SET %1 = ? WHERE x = 'upd'").arg(f), 0, {c.value}); }),
                  c.error);
        db->Execute("DELETE FROM t WHERE x = 'upd'");
    }
    // Values written in the statement's own text go the same way.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO t (l) VALUES (2147483648)"); }), 3349);
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO t (dt) VALUES ('29/2/2023')"); }), 3421);
    // Accepted cases have left rows behind, and raw reads only the first one, so the table is
    // emptied before the single row below goes in.
    db->Execute("DELETE FROM t");
    db->Execute("INSERT INTO t (l, dt, s, y) VALUES (2.5, '29/2/2024', '12,5', 'True')");
    EXPECT_EQ(raw("SELECT l FROM t"), Variant(2));
    EXPECT_EQ(raw("SELECT dt FROM t").toDate(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Joining an empty text onto the field shows the stored form: year first and with a time,
    // although the value was written day first.
    EXPECT_EQ(raw("SELECT dt || '' FROM t").toText(), "2024-02-29 00:00:00");
    EXPECT_EQ(raw("SELECT s FROM t").toDouble(), 12.5);
    // Adding 0 turns the field into a plain number, which shows that True is kept as -1 and not as
    // 1.
    EXPECT_EQ(raw("SELECT y + 0 FROM t").toLong(), -1);
    // Nothing the statements refused reached the file.
    EXPECT_EQ(raw("SELECT count(*) FROM t WHERE typeof(l) NOT IN ('integer', 'null') OR typeof(s) = 'text' "
                  "OR typeof(b) = 'text' OR l > 2147483647 OR b > 255 OR i > 32767").toLong(), 0);
}

TEST_F(DaoIntegrity, FilesMadeBeforeTheRulesGetThemWhenOpened)
{
    // The layer lets go of the file before a raw handle alters its schema.
    db->Close();
    // A file as an older release of the program wrote it: the table without
    // the type triggers.
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        // The names are built from the table's name, t. IF EXISTS lets the statement succeed even
        // when a trigger is absent, so these names must stay in step with the ones the layer
        // creates.
        ASSERT_EQ(sqlite3_exec(h, "DROP TRIGGER IF EXISTS \"t$ti\"; DROP TRIGGER IF EXISTS \"t$tu\";", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    db = dao::OpenDatabase(path);
    // 256 is refused only if opening the file put the rule back; 255, the largest Byte, must still
    // pass.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO t (b) VALUES (256)"); }), 3349);
    db->Execute("INSERT INTO t (b) VALUES (255)");
    EXPECT_EQ(raw("SELECT b FROM t").toLong(), 255);
}

// Another program's SQLite file, put in the place of one of ours, is only
// read when opened: the rules of our own files are not written into it, so
// the user is told it is no database of the program and it stays as it was.
TEST_F(DaoIntegrity, AnotherProgramsFileIsOpenedUnchanged)
{
    const QString foreign = dir.filePath("pr_pelath.mdb");
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE places (id INTEGER PRIMARY KEY, url TEXT, visits INTEGER); "
                                  "INSERT INTO places VALUES (1, 'http://example.org', 3);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is kept as bytes, so a change to the schema or the header shows as well as
    // one to the rows.
    const QByteArray before = f.readAll();
    f.close();
    {
        DatabasePtr other = dao::OpenDatabase(foreign);
        EXPECT_EQ(other->TableNames(), QStringList{"places"});
        // Closed before the second reading, so a write put off until the close would show in the
        // comparison too.
        other->Close();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// SQLite's own unique indexes accept Nulls, so the refusal has to come from the layer. It is tried
// through INSERT, UPDATE and a recordset, on a key of two fields where one Null is enough.
TEST_F(DaoIntegrity, PrimaryKeysRefuseNull)
{
    db->Execute("CREATE TABLE ypallhlos (aa COUNTER, Epvnymo TEXT(25), Onoma TEXT(25))");
    db->Execute("CREATE INDEX Epvnymo ON Ypallhlos (epvnymo, onoma) WITH PRIMARY");
    // Without dbFailOnError the statement must still report the refusal and not pass over the row
    // in silence. The second INSERT leaves Onoma out, which makes it Null as well.
    for (int options : {0, int(dao::dbFailOnError)}) {
        EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO ypallhlos (Epvnymo, Onoma) VALUES ('Α', NULL)", options); }), 3058);
        EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO ypallhlos (Epvnymo) VALUES (NULL)", options); }), 3058);
    }
    db->Execute("INSERT INTO ypallhlos (Epvnymo, Onoma) VALUES ('Α', 'Β')");
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE ypallhlos SET Onoma = NULL"); }), 3058);
    auto rs = db->OpenRecordset("ypallhlos");
    rs->AddNew();
    // Only half of the key is filled; Onoma stays Null, and it is Update that refuses the row.
    rs->Fields("Epvnymo") = Variant("Γ");
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3058);
    EXPECT_EQ(raw("SELECT count(*) FROM ypallhlos WHERE Epvnymo IS NULL OR Onoma IS NULL").toLong(), 0);
    // A primary key is not put on a field that already holds Null.
    db->Execute("CREATE TABLE k (a TEXT(5))");
    db->Execute("INSERT INTO k (a) VALUES (NULL)");
    EXPECT_EQ(errorOf([&] { db->Execute("CREATE INDEX pk ON k (a) WITH PRIMARY"); }), 3058);
}

TEST_F(DaoIntegrity, CriteriaCannotNameTheBoundRowValues)
{
    db->Execute("INSERT INTO t (l, x) VALUES (1, 'a'), (2, 'b')");
    auto rs = db->OpenRecordset("t");
    // Each text uses one of SQLite's named or numbered parameter forms, with no value supplied by
    // the caller. Either error number counts as a refusal; a search that ran without error would
    // give 0 and fail.
    for (const char* criteria : {"aa = :c40", "l = :c3", "l = ?3", "l = $c3", "l = @c3", "l = :c-1", "l = ?999"}) {
        const int err = errorOf([&] { rs->FindFirst(criteria); });
        EXPECT_TRUE(err == 3070 || err == 3075) << criteria << " " << err;
    }
    // Plain question marks take the caller's values in order, 2 and then "B". The second finds 'b'
    // because text is compared without regard to case.
    rs->FindFirst("l = ? AND x = ?", {Variant(2), Variant("B")});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ((*rs)["x"].toText(), "b");
}

TEST_F(DaoIntegrity, BookmarksSurviveRequeryOrAreRefused)
{
    db->Execute("INSERT INTO t (x) VALUES ('b'), ('c')");
    auto rs = db->OpenRecordset("SELECT * FROM t ORDER BY x");
    rs->MoveLast();
    // Taken on the second of two rows. After 'a' is added the second row is 'b', so a bookmark
    // that held a mere position would land there instead of on 'c'.
    const QByteArray c = rs->Bookmark();
    db->Execute("INSERT INTO t (x) VALUES ('a')");   // shifts every row down
    rs->Requery();
    rs->SetBookmark(c);
    EXPECT_EQ((*rs)["x"].toText(), "c");
    db->Execute("DELETE FROM t WHERE x = 'c'");
    rs->Requery();
    EXPECT_EQ(errorOf([&] { rs->SetBookmark(c); }), 3159);
    // A set without keys cannot find its rows again.
    auto snap = db->OpenRecordset("SELECT x, count(*) AS n FROM t GROUP BY x", dao::dbOpenSnapshot);
    const QByteArray first = snap->Bookmark();
    // The groups are the same after the requery, yet the old bookmark is refused, since nothing
    // ties it to a row.
    snap->Requery();
    EXPECT_EQ(errorOf([&] { snap->SetBookmark(first); }), 3159);
    EXPECT_EQ(errorOf([&] { snap->SetBookmark(QByteArray("junk")); }), 3159);
}

TEST_F(DaoIntegrity, DynasetsRereadTheRowTheyMoveOnto)
{
    db->Execute("INSERT INTO t (l, x) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    // The set is opened before the three changes that follow: one through the same connection, one
    // through another, one through a second recordset. Each must show when rs moves onto the row.
    auto rs = db->OpenRecordset("SELECT * FROM t ORDER BY l");
    auto other = dao::OpenDatabase(path);
    db->Execute("UPDATE t SET x = 'B' WHERE l = 2");
    other->Execute("DELETE FROM t WHERE l = 3");
    auto second = db->OpenRecordset("t");
    second->Edit();
    second->Fields("x") = Variant("A2");
    second->Update();
    rs->MoveNext();
    EXPECT_EQ((*rs)["x"].toText(), "B");
    rs->MoveNext();
    // The deleted row keeps its place in the set: MoveNext lands on it and does not skip it, and
    // both reading and editing it give 3167.
    EXPECT_EQ(errorOf([&] { (*rs)["x"]; }), 3167);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3167);
    rs->MoveFirst();
    EXPECT_EQ((*rs)["x"].toText(), "A2");
    // A snapshot keeps what it read.
    auto snap = db->OpenRecordset("SELECT * FROM t ORDER BY l", dao::dbOpenSnapshot);
    db->Execute("UPDATE t SET x = 'z'");
    snap->MoveNext();
    EXPECT_EQ((*snap)["x"].toText(), "B");
}

TEST_F(DaoIntegrity, LikeTakesPolynomialTimeAndBoundedPatterns)
{
    db->Execute("INSERT INTO t (x) VALUES ('aaaaaaaaaa')");
    db->Execute("CREATE TABLE m (txt MEMO)");
    db->Execute("INSERT INTO m VALUES (?)", 0, {Variant(QString(60, 'a'))});
    QElapsedTimer timer;
    timer.start();
    // No b occurs in the text, so the match must fail. A matcher that tried every way to place
    // eight a's among sixty would go through some 2.6 billion of them first.
    EXPECT_EQ(raw("SELECT count(*) FROM m WHERE txt LIKE ?", {Variant(QString("%a").repeated(8) + "%b")}).toLong(), 0);
    EXPECT_EQ(raw("SELECT count(*) FROM m WHERE txt LIKE ?", {Variant(QString("%a").repeated(8) + "%")}).toLong(), 1);
    // Time is checked only where the build allows wall-clock limits; the match results above are
    // checked in any case.
    if (testsupport::WallClockLimits) {
        EXPECT_LT(timer.elapsed(), 1000);
    }
    // A pattern longer than the engine allows is an error, not a deep recursion.
    EXPECT_NE(errorOf([&] { raw("SELECT count(*) FROM m WHERE txt LIKE ?", {Variant(QString("%x").repeated(200000))}); }), 0);
    auto rs = db->OpenRecordset("m");
    EXPECT_NE(errorOf([&] { rs->FindFirst("txt LIKE ?", {Variant(QString("%x").repeated(200000))}); }), 0);
    // The refusal names the caller's expression, not the engine's text.
    const Variant longPattern(QString("%x").repeated(200000));
    const QString select = "SELECT count(*) FROM m WHERE txt LIKE ?";
    // Pairs the expression the message must quote with the call that provokes it. For FindFirst
    // that is the criteria alone, for the other two the whole statement.
    const std::vector<std::pair<QString, std::function<void()>>> refusals{
        {"txt LIKE ?", [&] { rs->FindFirst("txt LIKE ?", {longPattern}); }},
        {select, [&] { raw(select, {longPattern}); }},
        {"DELETE FROM m WHERE txt LIKE ?", [&] { db->Execute("DELETE FROM m WHERE txt LIKE ?", 0, {longPattern}); }}};
    for (const auto& [expression, call] : refusals) {
        try {
            call();
            // Reached only if the call did not throw. It records a failure without leaving the
            // loop, so the remaining calls are still tried.
            ADD_FAILURE() << expression.toStdString();
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 3075);
            EXPECT_EQ(e.Description(), "Syntax error in query expression '" + expression + "'.");
        }
    }
    // The timer has run since the first match, so these two seconds cover the refused patterns as
    // well.
    if (testsupport::WallClockLimits) {
        EXPECT_LT(timer.elapsed(), 2000);
    }

    struct Case { const char* text; const char* pattern; int match; };
    // Case is ignored but accents count: "παπ%" matches Παπάς and "Παπα%" does not, as ά is not α.
    // A final ς equals Σ. An underscore needs exactly one character, so it fails on empty text,
    // while % may stand for none. After the escape sign ! a % is an ordinary character.
    const Case cases[] = {
        {"Παπάς", "παπ%", 1}, {"Παπάς", "%ΆΣ", 1}, {"Παπάς", "_απάς", 1}, {"Παπάς", "Παπα%", 0},
        {"abc", "a%c", 1}, {"abc", "a%b", 0}, {"abc", "%", 1}, {"", "%", 1}, {"", "_", 0},
        {"a%c", "a!%c", 1}, {"abc", "a!%c", 0}, {"aXbXc", "%X%X%", 1}, {"ab", "a%%%b%", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raw("SELECT CASE WHEN ? LIKE ? ESCAPE '!' THEN 1 ELSE 0 END",
                      {Variant(QString::fromUtf8(c.text)), Variant(QString::fromUtf8(c.pattern))}).toLong(), c.match)
            << c.text << " " << c.pattern;
}

TEST_F(DaoIntegrity, AFileThatIsNoDatabaseIsNamed)
{
    const QString foreign = dir.filePath("timokatalogos.mdb");
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        // The error may come from opening or from the first read of the tables, so both calls
        // stand inside the try.
        dao::OpenDatabase(foreign)->TableNames();
        FAIL() << "opened";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), 3343);
        EXPECT_TRUE(e.Description().contains(foreign)) << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains("exclusively"));
    }
}

TEST_F(DaoIntegrity, ALockedFileKeepsAShortWait)
{
    auto other = dao::OpenDatabase(path);
    // SQLite allows one writer at a time, so the uncommitted INSERT keeps the file locked against
    // db until the Rollback.
    other->BeginTrans();
    other->Execute("INSERT INTO t (x) VALUES ('held')");
    db->SetBusyTimeout(200);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO t (x) VALUES ('mine')"); }), 3260);
    // The lower bound shows that db really waited and did not give up at once. It holds on a slow
    // machine too, where a wait only gets longer; the upper bound does not, hence the condition on
    // it.
    EXPECT_GE(timer.elapsed(), 150);
    if (testsupport::WallClockLimits) {
        EXPECT_LT(timer.elapsed(), 1500);
    }
    // Frees the lock and takes 'held' away with it. The count of 1 is then the second 'mine'
    // alone, which also proves that the first was never written.
    other->Rollback();
    db->Execute("INSERT INTO t (x) VALUES ('mine')");
    EXPECT_EQ(raw("SELECT count(*) FROM t").toLong(), 1);
}

} // namespace
