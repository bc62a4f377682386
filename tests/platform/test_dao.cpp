// The database layer: files, recordsets, Jet's comparison and value rules,
// action statements, table definitions and transactions.
#include "platform/dao/Dao.h"
#include "tests/platform/DaoErrorOf.h"
#include "tests/platform/ZoneForTests.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

using dao::DatabasePtr;
using rt::Variant;

namespace {

// Runs the database layer against a real file in a temporary folder and checks recordsets, action
// statements, comparison, stored values and error numbers. SetUp gives each test a new file with
// one table, so tests do not depend on each other's rows. Tests write through a recordset or
// through Execute and then read back with raw or column, which open a separate snapshot and so
// show what was stored and not what an edit buffer holds. Expected failures go through errorOf,
// which turns the thrown error into its number.
class Dao : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DatabasePtr db;
    QString path;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("tavlora.mdb");
        db = dao::CreateDatabase(path);
        db->Execute("CREATE TABLE pelates (aa COUNTER, onoma TEXT(20), poso SINGLE, energos YESNO, hmeromhnia DATETIME)");
        // The tests on duplicates rest on this index: a second row with an equal name is error
        // 3022.
        db->Execute("CREATE UNIQUE INDEX ionoma ON pelates (onoma)");
    }
    // Every row gets poso 1.5 and energos True, and the counter aa follows the order of the list.
    // A duplicate name throws because of dbFailOnError.
    void addRows(const QStringList& names)
    {
        for (const auto& n : names)
            db->Execute("INSERT INTO pelates (onoma, poso, energos) VALUES (?, ?, ?)", dao::dbFailOnError,
                        {Variant(n), Variant(1.5), Variant(true)});
    }
    // A value as stored in the file, read with a plain query.
    Variant raw(const QString& sql, const std::vector<Variant>& params = {})
    {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        // No row gives an empty Variant and not an error, so a wrong query shows up in the
        // comparison that follows.
        return rs->IsEOF() ? Variant() : (*rs)[0];
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        // A Null comes out as an empty text, which the Boolean test counts on.
        for (auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot); !rs->IsEOF(); rs->MoveNext())
            out << (*rs)[0].toText();
        return out;
    }
};

TEST_F(Dao, FilesThatAreMissingForeignOrPresent)
{
    // 3024 is a file not found: opening must not create the file.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(dir.filePath("none.mdb")); }), 3024);
    QFile f(dir.filePath("text.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    // The tables are listed too, so the test holds whether the foreign content is noticed on
    // opening or on the first read.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(f.fileName())->TableNames(); }), 3343);
    QFile empty(dir.filePath("empty.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // SQLite itself takes an empty file for a new database, so the layer has to refuse it on its
    // own.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(empty.fileName()); }), 3343);
    EXPECT_EQ(QFileInfo(empty.fileName()).size(), 0);   // left as it was
    // Creating over an existing database is refused, so the table made in SetUp survives for the
    // lines below.
    EXPECT_EQ(errorOf([&] { dao::CreateDatabase(path); }), 3204);
    // One file with a rollback journal: the header's write version is 1 (not WAL).
    db->Execute("INSERT INTO pelates (onoma) VALUES ('x')");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(20);
    EXPECT_TRUE(header.startsWith("SQLite format 3"));
    EXPECT_EQ(int(header[18]), 1);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

// A file its save flushes itself (built under a passing name) is built
// without the engine's own flushes: its bytes are those of a file built the
// usual way, and no journal is left beside it.
TEST_F(Dao, AFileItsSaveFlushesHoldsTheSameBytes)
{
    // Both files get the same name-independent content in one transaction, so any difference in
    // the bytes comes from the flag.
    const auto build = [&](const QString& name, bool flushedByCaller) {
        const QString p = dir.filePath(name);
        {
            DatabasePtr d = dao::CreateDatabase(p, flushedByCaller);
            dao::Transaction tx(*d);
            d->Execute("CREATE TABLE t (aa COUNTER, onoma TEXT(20), poso SINGLE)");
            for (int i = 0; i < 50; ++i)
                d->Execute("INSERT INTO t (onoma, poso) VALUES (?, ?)", dao::dbFailOnError,
                           {Variant(QStringLiteral("όνομα %1").arg(i)), Variant(i * 0.5)});
            tx.Commit();
            d->Close();
        }
        // The inner block has ended, so the transaction and the database are gone before the
        // journal is looked for and the bytes are read.
        EXPECT_FALSE(QFile::exists(p + "-journal"));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray usual = build("usual.mdb", false);
    // Guards the comparison below: two files that could not be read would both be empty and count
    // as equal.
    EXPECT_GT(usual.size(), 1024);
    EXPECT_EQ(build("flushed.mdb", true), usual);
}

TEST_F(Dao, EmptySetIsBothEofAndBof)
{
    // A bare table name opens the whole table, here without rows.
    auto rs = db->OpenRecordset("pelates");
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_EQ(rs->RecordCount(), 0);
    // 3021 means no current record; on an empty set moves and field reads give it alike.
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), 3021);
    EXPECT_EQ(errorOf([&] { (*rs)["onoma"]; }), 3021);
}

TEST_F(Dao, MovesAndFieldsByNameAndOrdinal)
{
    addRows({"A", "B", "C"});
    // Descending order puts C first, so the positions below are C at 0, B at 1 and A at 2.
    auto rs = db->OpenRecordset("SELECT aa, onoma FROM pelates ORDER BY onoma DESC");
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->IsBOF());
    EXPECT_EQ(rs->Fields(1).Value().toText(), "C");
    // A field is found without regard to case, but its name is given back as the table has it.
    EXPECT_EQ(rs->Fields("ONOMA").Name(), "onoma");
    EXPECT_EQ(rs->Fields("onoma").OrdinalPosition(), 1);
    EXPECT_EQ(errorOf([&] { rs->Fields("nothing"); }), 3265);
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ((*rs)[1].toText(), "A");
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // Stepping off the last row is allowed and lands on the end; the next step from there is the
    // error.
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_FALSE(rs->IsBOF());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    // MoveLast and MoveFirst work from the end position, so a loop that ran to the end can start
    // again.
    rs->MoveLast();
    EXPECT_EQ((*rs)["onoma"].toText(), "A");
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), 3021);
    // The set stands before the first row, so two steps lead to the second one, B.
    rs->Move(2);
    EXPECT_EQ((*rs)["onoma"].toText(), "B");
    EXPECT_EQ(rs->FieldNames(), QStringList({"aa", "onoma"}));
}

TEST_F(Dao, AddNewEditUpdateDeleteAndBookmarks)
{
    addRows({"A", "B"});
    // Both rows have poso 1.5 and pass the parameter 1; the row added below, with 0.5, would not.
    auto rs = db->OpenRecordset("SELECT * FROM pelates WHERE poso > ? ORDER BY onoma", dao::dbOpenDynaset, {Variant(1)});
    ASSERT_TRUE(rs->Updatable());
    rs->AddNew();
    rs->Fields("onoma") = Variant("Z");
    rs->Fields("poso") = Variant(0.5);   // outside the WHERE: the row still joins the set
    rs->Update();
    EXPECT_EQ((*rs)["onoma"].toText(), "A");   // the position stays where it was
    EXPECT_EQ(rs->RecordCount(), 3);
    // Update does not move to the new row, so LastModified is the way to reach it and read its
    // counter.
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ((*rs)["onoma"].toText(), "Z");
    EXPECT_GT((*rs)["aa"].toLong(), 2);   // the counter was given
    rs->MoveLast();
    EXPECT_EQ((*rs)["onoma"].toText(), "Z");   // added rows come at the end

    rs->MoveFirst();
    // Taken before the edit: a bookmark must still find its row after the indexed name has
    // changed.
    const QByteArray first = rs->Bookmark();
    rs->Edit();
    rs->Fields("onoma") = Variant("AA");
    EXPECT_EQ((*rs)["onoma"].toText(), "AA");   // the edit buffer
    rs->Update();
    rs->MoveLast();
    rs->SetBookmark(first);
    EXPECT_EQ((*rs)["onoma"].toText(), "AA");
    EXPECT_EQ(rs->LastModified(), first);
    // Read with a separate query, so the new name is in the table and not just in the set.
    EXPECT_EQ(raw("SELECT count(*) FROM pelates WHERE onoma='AA'").toLong(), 1);

    // 3020 means that no AddNew or Edit is open. The Update above closed the edit, so a second
    // Update and a bare assignment both fail.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3020);
    EXPECT_EQ(errorOf([&] { rs->Fields("onoma") = Variant("x"); }), 3020);
    rs->Edit();
    rs->Fields("onoma") = Variant("never");
    // CancelUpdate and DropPending both discard the buffer. They differ when nothing is pending:
    // the first throws 3020, the second does nothing.
    rs->CancelUpdate();
    EXPECT_EQ((*rs)["onoma"].toText(), "AA");
    EXPECT_EQ(errorOf([&] { rs->CancelUpdate(); }), 3020);
    rs->DropPending();                                  // nothing pending: no error
    rs->Edit();
    rs->Fields("onoma") = Variant("never");
    rs->DropPending();
    EXPECT_EQ((*rs)["onoma"].toText(), "AA");
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3020);

    rs->Delete();
    EXPECT_EQ(errorOf([&] { (*rs)["onoma"]; }), 3167);   // on the deleted row until a move
    // The deleted row leaves the count at once, though the set still stands on it.
    EXPECT_EQ(rs->RecordCount(), 2);
    // From the deleted AA the next move reaches B, so a loop that deletes as it goes skips no row.
    rs->MoveNext();
    EXPECT_EQ((*rs)["onoma"].toText(), "B");
    EXPECT_EQ(raw("SELECT count(*) FROM pelates").toLong(), 2);
    // The bookmark outlives its row, and going back to it gives the same error as reading a
    // deleted row.
    EXPECT_EQ(errorOf([&] { rs->SetBookmark(first); }), 3167);
}

TEST_F(Dao, FindWithNoMatchAndParameters)
{
    // The counter numbers these rows 1 to 4, and the finds below are traced by it.
    addRows({"Αλφα", "Βήτα", "Γάμμα", "βήτα2"});
    auto rs = db->OpenRecordset("SELECT * FROM pelates ORDER BY aa");
    rs->FindFirst("onoma = 'ΒΉΤΑ'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ((*rs)["onoma"].toText(), "Βήτα");
    // The search starts after the current row. Row 2 matches the pattern as well, so finding row 4
    // shows that the current row was left out.
    rs->FindNext("onoma LIKE ?", {Variant("ΒΉΤΑ%")});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ((*rs)["onoma"].toText(), "βήτα2");
    const QByteArray here = rs->Bookmark();
    // Row 4 is the last, so nothing follows it, although two rows of the set match.
    rs->FindNext("onoma LIKE 'β%'");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Bookmark(), here);   // no match: the position stays
    // Rows 1 and 2 are below 3, and the search from the end meets row 2 first.
    rs->FindLast("aa < ?", {Variant(3)});
    EXPECT_EQ((*rs)["onoma"].toText(), "Βήτα");
    // All four rows match, so the nearest one before row 2 is the answer.
    rs->FindPrevious("energos = True AND poso = 1.5");
    EXPECT_EQ((*rs)["onoma"].toText(), "Αλφα");
    rs->FindFirst("onoma = 'Βητα'");   // another letter: unaccented η is not ή
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(errorOf([&] { rs->FindFirst("nofield = 1"); }), 3070);
}

TEST_F(Dao, GreekComparesWithoutRegardToCase)
{
    addRows({"ΠΑΠΑΣ", "άλφα", "Ωμέγα", "αλφα", "Βήτα", "zeta", "Alpha"});
    EXPECT_EQ(raw("SELECT onoma FROM pelates WHERE onoma = 'παπας'").toText(), "ΠΑΠΑΣ");
    EXPECT_EQ(raw("SELECT onoma FROM pelates WHERE onoma = 'ΆΛΦΑ'").toText(), "άλφα");
    // Greek capitals match αλφα. The accented άλφα is another text, and Alpha is written in Latin
    // letters, so the count is 1.
    EXPECT_EQ(raw("SELECT count(*) FROM pelates WHERE onoma LIKE 'ΑΛ%'").toLong(), 1);
    EXPECT_EQ(raw("SELECT count(*) FROM pelates WHERE onoma LIKE 'al%'").toLong(), 1);
    EXPECT_EQ(raw("SELECT upper('παπάς')").toText(), "ΠΑΠΆΣ");
    // Letter for letter, as the runtime's UCase and LCase.
    EXPECT_EQ(raw("SELECT upper('Ευκλΐδης ß') || lower(' ΪΐΣ')").toText(), "ΕΥΚΛΐΔΗΣ ß ϊΐσ");
    // Ordered alphabetically, Greek accents only breaking ties.
    EXPECT_EQ(column("SELECT onoma FROM pelates ORDER BY onoma"),
              QStringList({"Alpha", "zeta", "αλφα", "άλφα", "Βήτα", "ΠΑΠΑΣ", "Ωμέγα"}));
    // The unique index compares the same way.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO pelates (onoma) VALUES ('παπας')", dao::dbFailOnError); }), 3022);
}

// A date field gives back the date it holds as a date, also one in an hour
// the machine's zone skips (Athens went from 00:00 to 01:00 on 1/4/1980).
TEST_F(Dao, DatesInAnHourTheMachinesClockSkipsReadBackAsDates)
{
    // Set before the first date is made and kept to the end of the test, as the skipped hour
    // exists just in this zone.
    const ZoneForTests athens("Europe/Athens");
    const QDateTime skipped = rt::CDate("1/4/1980");
    // The same date goes in by three ways, a recordset field, a parameter and a text in the
    // statement, and all must read back alike.
    auto rs = db->OpenRecordset("pelates");
    rs->AddNew();
    rs->Fields("onoma") = Variant("rs");
    rs->Fields("hmeromhnia") = Variant(skipped);
    rs->Update();
    db->Execute("INSERT INTO pelates (onoma, hmeromhnia) VALUES ('sql', ?)", dao::dbFailOnError, {Variant(skipped)});
    db->Execute("INSERT INTO pelates (onoma, hmeromhnia) VALUES ('text', '1/4/1980')", dao::dbFailOnError);
    for (auto r = db->OpenRecordset("SELECT onoma, hmeromhnia FROM pelates ORDER BY aa"); !r->IsEOF(); r->MoveNext()) {
        const Variant v = (*r)[1];
        EXPECT_EQ(v.type(), Variant::Type::Date) << (*r)[0].toText().toStdString();
        // Dates count in days from 30 December 1899. 1 January 1980 is 29221, and 91 days later, 1
        // April, is 29312 with no part of a day. An hour's shift would add about 0.04.
        EXPECT_DOUBLE_EQ(v.toDouble(), 29312.0) << (*r)[0].toText().toStdString();
        EXPECT_EQ(rt::Format(v, "DD/MM/YYYY"), "01/04/1980");
    }
    EXPECT_EQ(raw("SELECT hmeromhnia FROM pelates WHERE onoma = 'text'").toText(), "1/4/1980");
}

TEST_F(Dao, BooleansAreMinusOneAndZero)
{
    db->Execute("INSERT INTO pelates (onoma, energos) VALUES ('a', True)");
    db->Execute("INSERT INTO pelates (onoma, energos) VALUES ('b', 1)");
    db->Execute("INSERT INTO pelates (onoma, energos) VALUES ('c', ?)", 0, {Variant(false)});
    db->Execute("INSERT INTO pelates (onoma) VALUES ('d')");
    auto rs = db->OpenRecordset("pelates");
    rs->AddNew();
    rs->Fields("onoma") = Variant("e");
    rs->Fields("energos") = Variant(true);
    rs->Update();
    // Adding 0 shows the stored number instead of a Boolean. The 1 was stored as -1, and the row
    // without a value stays Null, which prints as an empty text.
    EXPECT_EQ(column("SELECT energos + 0 FROM pelates ORDER BY onoma"), QStringList({"-1", "-1", "0", "", "-1"}));
    rs->Requery();
    const std::vector<Variant> expect = {Variant(true), Variant(true), Variant(false), Variant::Null(), Variant(true)};
    for (const auto& e : expect) {
        EXPECT_EQ((*rs)["energos"], e) << (*rs)["onoma"].toText().toStdString();
        rs->MoveNext();
    }
    // Any number other than zero counts as True, so 5 is stored as -1 and the comparison with True
    // below finds it.
    db->Execute("UPDATE pelates SET energos = 5 WHERE onoma = 'c'");
    EXPECT_EQ(raw("SELECT energos FROM pelates WHERE onoma = 'c'").toLong(), -1);
    // Rows a, b, e and now c are True; d is Null and matches neither True nor False.
    EXPECT_EQ(raw("SELECT count(*) FROM pelates WHERE energos = True").toLong(), 4);
}

TEST_F(Dao, SingleFieldsHoldFloatValues)
{
    // 0.1 has no exact binary form, so the value rounded to float and widened again differs from
    // the double 0.1.
    const double f01 = double(float(0.1));
    db->Execute("INSERT INTO pelates (onoma, poso) VALUES ('sql', 0.1)");
    db->Execute("INSERT INTO pelates (onoma, poso) VALUES ('param', ?)", 0, {Variant(0.1)});
    db->Execute("INSERT INTO pelates (onoma, poso) VALUES ('upd', 7)");
    // 7 / 70 is worked out inside the statement, so the rounding has to cover computed results and
    // not just values passed in.
    db->Execute("UPDATE pelates SET poso = poso / 70 WHERE onoma = 'upd'");
    auto rs = db->OpenRecordset("pelates");
    rs->AddNew();
    rs->Fields("onoma") = Variant("rs");
    rs->Fields("poso") = Variant(0.1);
    rs->Update();
    for (const char* n : {"sql", "param", "upd", "rs"}) {
        EXPECT_EQ(raw(QString("SELECT poso FROM pelates WHERE onoma='%1'").arg(n)).toDouble(), f01) << n;
        // The parameter stays a double, so comparing it with the stored float is false. Code that
        // looks for a Single by a decimal value must expect this.
        EXPECT_EQ(raw(QString("SELECT poso = ? FROM pelates WHERE onoma='%1'").arg(n), {Variant(0.1)}).toLong(), 0) << n;
    }
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ((*rs)["poso"].type(), Variant::Type::Single);
    EXPECT_EQ((*rs)["poso"].toDouble(), f01);
}

TEST_F(Dao, OverlongTextIsRefusedNeverCut)
{
    // Greek letters take two bytes each in UTF-8. The first 20 are accepted below at 40 bytes, so
    // the limit counts letters and not bytes.
    const QString longText(21, QChar(0x03B1));   // 21 Greek letters into TEXT(20)
    auto rs = db->OpenRecordset("pelates");
    rs->AddNew();
    // The refusal comes at the assignment and does not wait for Update.
    EXPECT_EQ(errorOf([&] { rs->Fields("onoma") = Variant(longText); }), 3163);
    rs->CancelUpdate();
    // Too long a text fails even without dbFailOnError; it is not among the row errors that are
    // skipped quietly.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO pelates (onoma) VALUES (?)", 0, {Variant(longText)}); }), 3163);
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO pelates (onoma) VALUES (?)", dao::dbFailOnError, {Variant(longText)}); }), 3163);
    db->Execute("INSERT INTO pelates (onoma) VALUES (?)", 0, {Variant(longText.left(20))});
    // 20 letters and one more make 21. The statement fails and the row keeps its old text.
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE pelates SET onoma = onoma || 'x'"); }), 3163);
    EXPECT_EQ(column("SELECT onoma FROM pelates"), QStringList({longText.left(20)}));
}

TEST_F(Dao, DuplicateKeysAndJetsPartialWrites)
{
    addRows({"A", "B"});
    EXPECT_EQ(errorOf([&] { addRows({"a"}); }), 3022);
    auto rs = db->OpenRecordset("pelates");
    rs->AddNew();
    rs->Fields("onoma") = Variant("b");
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3022);
    // The failed Update leaves the new row pending. Otherwise this call would throw 3020 and the
    // test would fail.
    rs->CancelUpdate();

    db->Execute("CREATE TABLE nea (onoma TEXT(20), poso SINGLE)");
    // nea has no unique index, so it can hold the 'a' that will clash with A in pelates.
    db->Execute("INSERT INTO nea VALUES ('C', 1), ('a', 2), ('D', 3)");
    // Without dbFailOnError the good rows are written and the duplicate skipped.
    db->Execute("INSERT INTO pelates (onoma, poso) SELECT onoma, poso FROM nea");
    // C and D are counted; the skipped duplicate is not.
    EXPECT_EQ(db->RecordsAffected(), 2);
    EXPECT_EQ(column("SELECT onoma FROM pelates ORDER BY onoma"), QStringList({"A", "B", "C", "D"}));
    // With it, the statement fails whole.
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE pelates SET onoma = 'X' WHERE onoma > 'B'", dao::dbFailOnError); }), 3022);
    // C and D would both become X. The first change would pass and the second clash, so the
    // unchanged list shows that the first was taken back.
    EXPECT_EQ(column("SELECT onoma FROM pelates ORDER BY onoma"), QStringList({"A", "B", "C", "D"}));
    db->Execute("UPDATE pelates SET onoma = 'X' WHERE onoma > 'B'");
    // Without the flag one of the two rows takes the name X and the other is skipped.
    EXPECT_EQ(db->RecordsAffected(), 1);
    // Errors of the statement itself are always thrown.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO nonexistent VALUES (1)"); }), 3078);
    // An unknown column is reported as a missing parameter, 3061, the same number as for a ?
    // without a value.
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE pelates SET nofield = 1"); }), 3061);
    // Execute takes action statements; a query that returns rows is refused.
    EXPECT_EQ(errorOf([&] { db->Execute("SELECT * FROM pelates"); }), 3065);
    EXPECT_EQ(errorOf([&] { db->Execute("CREATE TABLE Pelates (x LONG)"); }), 3010);
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO pelates (onoma) VALUES (?)"); }), 3061);
}

// The same action text run again reuses its prepared statement: nothing of
// the last run (values, the skipping of failing rows, the table's old
// design) may carry over.
TEST_F(Dao, RepeatedActionStatementsStartAfresh)
{
    // Kept in one constant so that each run uses exactly the same text.
    const QString insert = "INSERT INTO pelates (onoma, poso) VALUES (?, ?)";
    db->Execute(insert, dao::dbFailOnError, {Variant("A"), Variant(1.1)});
    db->Execute(insert, dao::dbFailOnError, {Variant("B"), Variant(2.2)});
    EXPECT_EQ(column("SELECT onoma FROM pelates ORDER BY onoma"), QStringList({"A", "B"}));
    // Single values are still rounded to float on the second run.
    EXPECT_EQ(raw("SELECT poso FROM pelates WHERE onoma = 'B'").toDouble(), double(2.2f));
    // No value of the last run is bound again.
    EXPECT_EQ(errorOf([&] { db->Execute(insert, dao::dbFailOnError); }), 3061);
    // A failing row fails the statement with dbFailOnError and is skipped
    // without it, in any order of the two.
    for (int round = 0; round < 2; ++round) {
        // Two rounds cover both changes of mode: the skipping run follows the failing one, and in
        // round two the failing run follows the skipping one.
        EXPECT_EQ(errorOf([&] { db->Execute(insert, dao::dbFailOnError, {Variant("a"), Variant(3)}); }), 3022);
        db->Execute(insert, 0, {Variant("a"), Variant(3)});
        // Zero, and not the count left by an earlier insert.
        EXPECT_EQ(db->RecordsAffected(), 0);
    }
    db->Execute(insert, dao::dbFailOnError, {Variant("C"), Variant(3)});
    EXPECT_EQ(db->RecordsAffected(), 1);

    // The design changes under the same text.
    const QString fill = "INSERT INTO nea VALUES (?, ?)";
    db->Execute("CREATE TABLE nea (onoma TEXT(20), poso LONG)");
    db->Execute(fill, dao::dbFailOnError, {Variant("x"), Variant(1)});
    db->Execute("DROP TABLE nea");
    // With the table gone the kept statement must report the missing table, 3078.
    EXPECT_EQ(errorOf([&] { db->Execute(fill, dao::dbFailOnError, {Variant("x"), Variant(1)}); }), 3078);
    // The columns change places and the text shrinks to two letters, so types or limits remembered
    // from the first design would show.
    db->Execute("CREATE TABLE nea (poso LONG, onoma TEXT(2))");
    db->Execute(fill, dao::dbFailOnError, {Variant(7), Variant("yz")});
    EXPECT_EQ(raw("SELECT onoma FROM nea WHERE poso = 7").toText(), "yz");
    // Four letters pass the old limit of 20 but not the new one of 2.
    EXPECT_EQ(errorOf([&] { db->Execute(fill, dao::dbFailOnError, {Variant(8), Variant("long")}); }), 3163);
    db->Execute("ALTER TABLE nea ADD COLUMN extra LONG");
    // The table now has three columns and the text gives two values, which is error 3346.
    EXPECT_EQ(errorOf([&] { db->Execute(fill, dao::dbFailOnError, {Variant(9), Variant("w")}); }), 3346);

    // Closed, the file refuses; opened again, the text runs as before.
    db->Close();
    // 3420 is the use of a closed object: a statement kept from before must not reach the file.
    EXPECT_EQ(errorOf([&] { db->Execute(insert, dao::dbFailOnError, {Variant("D"), Variant(4)}); }), 3420);
    db = dao::OpenDatabase(path);
    db->Execute(insert, dao::dbFailOnError, {Variant("D"), Variant(4)});
    EXPECT_EQ(column("SELECT onoma FROM pelates ORDER BY onoma"), QStringList({"A", "B", "C", "D"}));
}

TEST_F(Dao, ReadOnlySets)
{
    addRows({"A"});
    db->Execute("CREATE TABLE kin (aa_pelath LONG, poso DOUBLE)");
    db->Execute("INSERT INTO kin SELECT aa, 10 FROM pelates");
    // A join, a total and a DISTINCT: their rows do not stand for a single row of a table, so Edit
    // has nothing to write to.
    for (const char* sql : {"SELECT p.onoma, k.poso FROM pelates p INNER JOIN kin k ON k.aa_pelath = p.aa",
                            "SELECT count(*) AS n FROM pelates", "SELECT DISTINCT onoma FROM pelates"}) {
        auto rs = db->OpenRecordset(sql);
        EXPECT_FALSE(rs->Updatable()) << sql;
        EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3027) << sql;
    }
    // A snapshot refuses changes even on a plain table that can be edited when opened the usual
    // way.
    auto snap = db->OpenRecordset("pelates", dao::dbOpenSnapshot);
    EXPECT_EQ(errorOf([&] { snap->AddNew(); }), 3027);
    EXPECT_EQ((*snap)["onoma"].toText(), "A");
    auto alias = db->OpenRecordset("SELECT p.onoma AS name, p.poso * 2 AS twice FROM pelates AS p WHERE p.onoma = 'a'");
    ASSERT_TRUE(alias->Updatable());
    alias->Edit();
    // A computed column has no field to write to. The refusal leaves the edit open, so the next
    // assignment still works.
    EXPECT_EQ(errorOf([&] { alias->Fields("twice") = Variant(1); }), 3164);
    // An alias leads back to its column, so this changes onoma.
    alias->Fields("name") = Variant("B");
    alias->Update();
    EXPECT_EQ(raw("SELECT onoma FROM pelates").toText(), "B");
}

TEST_F(Dao, RequerySeesAnotherConnectionsWrites)
{
    addRows({"A"});
    // A second connection to the same file, whose writes the open set must not show until it is
    // asked again.
    auto other = dao::OpenDatabase(path);
    auto rs = db->OpenRecordset("SELECT * FROM pelates WHERE onoma <> 'none'");
    other->Execute("UPDATE pelates SET poso = 9 WHERE onoma = 'a'");
    other->Execute("INSERT INTO pelates (onoma) VALUES ('B')");
    // The set keeps the rows it was opened with, although the file already holds two.
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ((*rs)["poso"].toDouble(), 9.0);
    // and the other way round, through a recordset
    rs->Edit();
    rs->Fields("poso") = Variant(3);
    rs->Update();
    // The other connection sees the 3, so Update has written it through and left no transaction
    // open around it.
    EXPECT_EQ(other->OpenRecordset("SELECT poso FROM pelates WHERE onoma='A'")->Fields(0).Value().toDouble(), 3.0);
}

TEST_F(Dao, ValuesRoundTrip)
{
    db->Execute("CREATE TABLE tipa (b BYTE, i SHORT, l LONG, c CURRENCY, d DOUBLE, m MEMO, dt DATETIME, bin LONGBINARY)");
    const QDateTime when(QDate(2026, 12, 25), QTime(14, 30, 5));
    auto rs = db->OpenRecordset("tipa");
    rs->AddNew();
    rs->Fields("b") = Variant(255);
    rs->Fields("i") = Variant(2.5);   // half to even
    rs->Fields("l") = Variant("-12");
    rs->Fields("c") = Variant(1.23456);
    rs->Fields("d") = Variant(0.1);
    rs->Fields("m") = Variant(QString(1000, 'm'));
    rs->Fields("dt") = Variant(when);
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once.
    rs->Fields("bin") = Variant(QByteArray("\x00\x01\xff", 3));
    // Each refusal comes while the new row is pending, and the values set before it must stay:
    // 255, 2 and -12 are read back below.
    EXPECT_EQ(errorOf([&] { rs->Fields("b") = Variant(256); }), 3349);
    EXPECT_EQ(errorOf([&] { rs->Fields("i") = Variant(40000); }), 3349);
    EXPECT_EQ(errorOf([&] { rs->Fields("l") = Variant("abc"); }), 3421);
    rs->Update();
    rs->Requery();
    EXPECT_EQ((*rs)["b"].toLong(), 255);
    EXPECT_EQ((*rs)["i"].toLong(), 2);
    EXPECT_EQ((*rs)["l"].toLong(), -12);
    EXPECT_EQ((*rs)["c"].type(), Variant::Type::Currency);
    // A Currency keeps four decimals, so 1.23456 is stored as 1.2346.
    EXPECT_DOUBLE_EQ((*rs)["c"].toDouble(), 1.2346);
    EXPECT_EQ((*rs)["d"].toDouble(), 0.1);
    EXPECT_EQ((*rs)["m"].toText().size(), 1000);
    EXPECT_EQ((*rs)["dt"].toDate(), when);
    EXPECT_EQ((*rs)["bin"].toBytes(), QByteArray("\x00\x01\xff", 3));
    // Joining with an empty text shows the stored form: year first, with fixed widths, so that the
    // order of the texts is the order of the times.
    EXPECT_EQ(raw("SELECT dt || '' FROM tipa").toText(), "2026-12-25 14:30:05");
    // A parameter one second earlier must take the same form as the stored value, or the
    // comparison would go wrong.
    EXPECT_EQ(raw("SELECT count(*) FROM tipa WHERE dt > ?", {Variant(when.addSecs(-1))}).toLong(), 1);
}

} // namespace
