// The client book: a fresh one at version 6, the upgrade of a version-1
// file with its employee codes and first cash rows, and the refusals.
#include "DbTestSupport.h"
#include "quotation/db/ClientSchema.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/JobSchema.h"
#include "quotation/db/UpgradeClientDatabase.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include <QDir>
#include <QFile>
#include <functional>

namespace {

// Written in the notation of FieldCodes: column name, then a type code, such as C for a counter, L
// for a long and T50 for a text of 50 characters. The comparison is on the whole string, so column
// order, spelling and letter case count as well as types. Both a fresh file and an upgraded one
// are held against this list.
const std::pair<const char*, const char*> kExpectedClientTables[] = {
    {"taytothta", "Taytothta I"},
    {"Pelatologio", "aa C, Epvnimia T50, Ypeyuhnos T50, Thlefvno T10, Fax T10, Dieyuhnsh T50, Doy T25, afm T10, "
                    "Polh T25, Tk T5"},
    {"Tavlores", "aa C, aa_pelath L, onoma_arxeioy T50"},
    {"ypallhlos", "aa C, Epvnymo T25, Onoma T25, ExeiMerokamato B, PosoMerokamato S, ExeiYperoria B, PosoYperoria S, "
                  "ExeiBdomadiatiko B, PosoBdomadiatiko S, ExeiMiniatiko B, PosoMiniatiko S, Pedio_monadikothtas T13"},
    {"XrevshYpallhloy",
     "aa C, Hmeromhia DT, aa_logistirio L, AA_Peleath L, OnomaPelath T25, AA_ergo L, Ergo T25, aa_ypallhlos L, "
     "Ypallhlos T25, Eidos_ergasias I, Posothta_ergasias S, Poso S, Synolo S, Exei_ejoflhuei B, "
     "Hmeromhnia_Ejoflhshs DT, memos T255, onoma_arxeioy_ergoy T20, Pedio_monadikothtas_ypallhloy T13"},
    {"Oikonomika",
     "AA C, aa_special L, eidos_eggrafhs L, aa_pelath L, AA_ergo L, hmeromhnia DT, Pelaths T50, Ergo T50, Esoda S, "
     "Ejoda S, einai_epitagh B, Hmeromhnia_lhjh DT, memos T255, EinaiProkatabolh B, EinaiEpimetrhsh B, "
     "EinaiKinhshApoYlika B, AA_kinhshYlikvn L, EinaiKinhshApoYpallhlo B, PosoApoYpallhlo S, onoma_arxeioy_ergoy T20"},
};

// The tests work on the global ClientBookDb, which UpgradeClientDatabase takes without a
// parameter. A test therefore opens the file into that global first, and reads the result through
// it or through the closed file.
class ClientDatabaseTest : public DbTest {
protected:
    // The client book is closed and released before the base class resets the environment, so the
    // next test doesn't find this one's database in the global. Some tests end with the file
    // already closed, so Close can run a second time here.
    void TearDown() override
    {
        if (ClientBookDb)
            ClientBookDb->Close();
        ClientBookDb.reset();
        DbTest::TearDown();
    }
    // Brings the open client book up to the given version, one step at a time. The version is read
    // back from the file after a step instead of being counted, so the loop continues from
    // whatever the step has stored. A step that left the version as it was would keep this running
    // forever. A file already at or above the target isn't touched.
    void StepTo(int version)
    {
        for (int v = ClientSchema::ReadVersion(*ClientBookDb); v < version; v = ClientSchema::ReadVersion(*ClientBookDb))
            ClientSchema::RunStep(*ClientBookDb, v);
    }
    // A job database with its title, as the client book's jobs name them.
    void MakeJob(const QString& name, const QString& title)
    {
        // The schema comes first because the update needs the identity row it creates. The title
        // set here is what later turns up as Ergo in the first cash rows.
        dao::DatabasePtr db = dao::CreateDatabase(Path(name));
        JobSchema::CreateCurrent(*db);
        db->Execute("update taytothta set ergo = ?", 0, {title});
        db->Close();
    }
};

TEST_F(ClientDatabaseTest, FreshClientBookHasTheTablesOfVersion6)
{
    dao::DatabasePtr db = dao::CreateDatabase(Path("pr_pelath.mdb"));
    ClientSchema::CreateCurrent(*db);
    // The count goes with the loop below: six tables, and six expected names that must all be
    // found, leave no room for an extra one.
    ASSERT_EQ(db->TableNames().size(), 6);
    for (const auto& [table, fields] : kExpectedClientTables)
        EXPECT_EQ(FieldCodes(*db, table), fields) << table;
    EXPECT_EQ(Rows(*db, "select * from taytothta"), "i6");
    // Finds an index by name in any letter case and compares its fields in order, so
    // "afm,epvnimia" would not match. The primary flag must be as given, and the index must be
    // unique or primary.
    auto hasIndex = [&db](const char* table, const char* name, const char* fields, bool primary) {
        for (const dao::IndexDef& i : db->Indexes(table))
            if (i.Name.compare(name, Qt::CaseInsensitive) == 0)
                return i.Fields.join(',').toLower() == fields && i.Primary == primary && (i.Unique || i.Primary);
        return false;
    };
    EXPECT_TRUE(hasIndex("Pelatologio", "EpvnimiaAfm", "epvnimia,afm", false));
    EXPECT_TRUE(hasIndex("ypallhlos", "Epvnymo", "epvnymo,onoma", true));
    // A second client with the same name and tax number is refused.
    db->Execute("insert into Pelatologio (Epvnimia, Ypeyuhnos, afm) values (?, ?, ?)", 0, {"ΑΛΦΑ", "Α", "123"});
    try {
        // The name is the same one in small letters, so this also shows that the unique index
        // ignores letter case in Greek. The person responsible differs, which doesn't help, since
        // that column isn't part of the index.
        db->Execute("insert into Pelatologio (Epvnimia, Ypeyuhnos, afm) values (?, ?, ?)", dao::dbFailOnError,
                    {"αλφα", "Β", "123"});
        ADD_FAILURE() << "stored twice";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), dao::errDuplicateKey);
    }
}

TEST_F(ClientDatabaseTest, ClientNameResponsibleAndTaxNumberAreRequired)
{
    // A client row without a name, a person responsible or a tax number
    // is refused; every other column may stay without a value, and each
    // of the nine takes the empty text.
    const struct { const char* column; bool required; } cases[] = {
        {"Epvnimia", true}, {"Ypeyuhnos", true}, {"Thlefvno", false}, {"Fax", false}, {"Dieyuhnsh", false},
        {"Doy", false}, {"afm", true}, {"Polh", false}, {"Tk", false},
    };
    dao::DatabasePtr db = dao::CreateDatabase(Path("pr_pelath.mdb"));
    ClientSchema::CreateCurrent(*db);
    // Runs on through all the cases. Nine columns in nine cases take it from 1 to 81, and the
    // second set of rows uses 1001 to 1081, so the two sets can't meet. Four digits still fit the
    // narrowest column, Tk with five characters.
    int n = 0;
    for (const auto& c : cases) {
        QStringList columns, marks;
        std::vector<rt::Variant> nulls, empties;
        // Builds two rows for the column under test: one with null in it, one with the empty text.
        // The remaining eight columns get numbers. The column is recognised by the address of its
        // table entry.
        for (const auto& o : cases) {
            columns << o.column;
            marks << "?";
            ++n;   // distinct values, so that no row repeats another's name and tax number
            nulls.push_back(&o == &c ? rt::Variant::Null() : rt::Variant(QString::number(n)));
            empties.push_back(&o == &c ? rt::Variant(QString()) : rt::Variant(QString::number(n + 1000)));
        }
        const QString sql = QString("insert into Pelatologio (%1) values (%2)").arg(columns.join(", "), marks.join(", "));
        const long before = Count(*db, "Pelatologio");
        if (c.required) {
            // 3314 is the database engine's error for a required field left null. The count is
            // checked as well, since a refused row must not stay behind.
            EXPECT_EQ(ErrorOf([&] { db->Execute(sql, dao::dbFailOnError, nulls); }).Number(), 3314) << c.column;
            EXPECT_EQ(Count(*db, "Pelatologio"), before) << c.column;
        } else {
            db->Execute(sql, dao::dbFailOnError, nulls);
            EXPECT_EQ(Count(*db, "Pelatologio"), before + 1) << c.column;
        }
        db->Execute(sql, dao::dbFailOnError, empties);
        // A required column has taken only the row with the empty text, an optional one also the
        // row with the null.
        EXPECT_EQ(Count(*db, "Pelatologio"), before + (c.required ? 1 : 2)) << c.column;
    }
    // Three required columns leave one row each and six optional ones leave two: 3 + 12 = 15.
    EXPECT_EQ(Count(*db, "Pelatologio"), 15);
}

TEST_F(ClientDatabaseTest, Version1UpgradesTo6WithEmployeeCodesAndFirstCashRows)
{
    MakeClientVersion1(Path("pr_pelath.mdb"));
    MakeJob("0101241000" "1.mdb", "Κατοικία Κηφισιάς");
    MakeJob("0201241000" "1.mdb", "Κατάστημα Πειραιά");
    MakeJob("0301241000" "2.mdb", "Γραφεία Πατησίων");
    MakeJob("0401241000" "9.mdb", "Πελάτης που διαγράφηκε");
    ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
    dao::Database& db = *ClientBookDb;
    db.Execute("insert into Pelatologio (Epvnimia, Ypeyuhnos, afm) values (?, ?, ?)", 0, {"ΑΛΦΑ ΑΕ", "Α", "111"});
    db.Execute("insert into Pelatologio (Epvnimia, Ypeyuhnos, afm) values (?, ?, ?)", 0, {"ΒΗΤΑ ΟΕ", "Β", "222"});
    // The rows get the counters 1 to 5 in this order, and those are the job numbers that AA_ergo
    // refers to below. Jobs 1 and 3 are the ones that should gain a cash row.
    const char* jobs[][2] = {{"1", "0101241000" "1.mdb"},   // a job database: first cash row
                             {"1", "0201241000" "1.mdb"},   // already has a cash row
                             {"2", "0301241000" "2.mdb"},   // a job database: first cash row
                             {"2", "0501241000" "2.mdb"},   // its file is missing
                             {"9", "0401241000" "9.mdb"}};  // its client is gone
    for (const auto& j : jobs)
        db.Execute("insert into Tavlores (aa_pelath, onoma_arxeioy) values (?, ?)", 0,
                   {QString::fromLatin1(j[0]).toInt(), j[1]});
    // Version 3 is the point where the cash and employee tables exist but the job file names and
    // employee codes don't, so the rows below are data that the later steps have to complete.
    StepTo(3);
    // Job 2 already has its cash row, with a shorter title than the one in its job database. The
    // upgrade may add the file name to it but must leave the title as it is.
    db.Execute("insert into Oikonomika (AA_ergo, aa_pelath, Pelaths, Ergo, Esoda, memos) values (2, 1, ?, ?, ?, ?)", 0,
               {"ΑΛΦΑ ΑΕ", "Κατάστημα", 500.0f, "προκαταβολή"});
    // There is no job 77, so no file name can be found for this row and that column has to stay
    // null.
    db.Execute("insert into Oikonomika (AA_ergo, aa_pelath, Pelaths, Ergo, Esoda) values (77, 1, ?, ?, ?)", 0,
               {"ΑΛΦΑ ΑΕ", "Έργο που διαγράφηκε", 10.0f});
    for (const char* name : {"ΓΕΩΡΓΙΟΥ", "ΔΗΜΗΤΡΙΟΥ", "ΚΩΝΣΤΑΝΤΙΝΟΥ"})
        db.Execute("insert into ypallhlos (Epvnymo, Onoma) values (?, ?)", 0, {name, "Γιάννης"});
    // The first debt belongs to job 3 and employee 2, both present. The second names job 42 and
    // employee 99, which don't exist.
    db.Execute("insert into XrevshYpallhloy (AA_ergo, aa_ypallhlos, Synolo) values (3, 2, ?)", 0, {60.0f});
    db.Execute("insert into XrevshYpallhloy (AA_ergo, aa_ypallhlos, Synolo) values (42, 99, ?)", 0, {70.0f});

    UpgradeClientDatabase();

    EXPECT_EQ(ClientSchema::ReadVersion(db), 6);
    for (const auto& [table, fields] : kExpectedClientTables)
        EXPECT_EQ(FieldCodes(db, table), fields) << table;
    // The two old rows come first and keep their nulls. The added ones follow with kind -1, zero
    // amounts, the fixed date 1980-01-01, the client's name from the client table and the title
    // from the job database. Jobs 4 and 5 add nothing, one for its missing file and the other for
    // its missing client.
    EXPECT_EQ(Rows(db, "select AA_ergo, aa_pelath, eidos_eggrafhs, hmeromhnia, Pelaths, Ergo, Esoda, Ejoda, "
                       "einai_epitagh, Hmeromhnia_lhjh, memos, onoma_arxeioy_ergoy from Oikonomika order by AA"),
              "i2|i1|<null>|<null>|\"ΑΛΦΑ ΑΕ\"|\"Κατάστημα\"|n500|<null>|<null>|<null>|\"προκαταβολή\"|\"0201241000" "1.mdb\"\n"
              "i77|i1|<null>|<null>|\"ΑΛΦΑ ΑΕ\"|\"Έργο που διαγράφηκε\"|n10|<null>|<null>|<null>|<null>|<null>\n"
              "i1|i1|i-1|d1980-01-01T00:00:00|\"ΑΛΦΑ ΑΕ\"|\"Κατοικία Κηφισιάς\"|n0|n0|b0|d1980-01-01T00:00:00|"
              "\"αρχική εγγραφή\"|\"0101241000" "1.mdb\"\n"
              "i3|i2|i-1|d1980-01-01T00:00:00|\"ΒΗΤΑ ΟΕ\"|\"Γραφεία Πατησίων\"|n0|n0|b0|d1980-01-01T00:00:00|"
              "\"αρχική εγγραφή\"|\"0301241000" "2.mdb\"");
    // The test clock stands at 5 March 2024, 10:20:30, which written as digits without leading
    // zeros for day and month is 50324102030. The expected codes lie 1, 3 and 6 above that: the
    // first adds 1, the next 2 more, the third 3 more.
    EXPECT_EQ(Rows(db, "select Epvnymo, Pedio_monadikothtas from ypallhlos order by aa"),
              "\"ΓΕΩΡΓΙΟΥ\"|\"50324102031\"\n\"ΔΗΜΗΤΡΙΟΥ\"|\"50324102033\"\n\"ΚΩΝΣΤΑΝΤΙΝΟΥ\"|\"50324102036\"");
    // The debt of employee 2 takes over that employee's code, ending in 33, and the file name of
    // job 3. The debt without a matching job and employee keeps nulls and doesn't stop the
    // upgrade.
    EXPECT_EQ(Rows(db, "select AA_ergo, onoma_arxeioy_ergoy, Pedio_monadikothtas_ypallhloy from XrevshYpallhloy "
                       "order by aa"),
              "i3|\"0301241000" "2.mdb\"|\"50324102033\"\ni42|<null>|<null>");
}

TEST_F(ClientDatabaseTest, FirstCashRowsOpenOnlyJobFilesOfTheProgramFolder)
{
    MakeClientVersion1(Path("pr_pelath.mdb"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    MakeJob("sub/outside.mdb", "Έξω από το φάκελο");
    MakeJob("0503241020" "1.mdb", "Κατοικία Κηφισιάς");
    ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
    dao::Database& db = *ClientBookDb;
    db.Execute("insert into Pelatologio (Epvnimia, Ypeyuhnos, afm) values (?, ?, ?)", 0, {"ΑΛΦΑ ΑΕ", "Α", "111"});
    // The first three names lead to the same existing job database in a subfolder, once with a
    // backslash and once by way of the current folder; ".." is a folder. The last is a plain name
    // that differs from its file only in letter case.
    for (const char* file : {"sub/outside.mdb", "sub\\outside.mdb", "./sub/outside.mdb", "..", "0503241020" "1.MDB"})
        db.Execute("insert into Tavlores (aa_pelath, onoma_arxeioy) values (1, ?)", 0, {file});
    // Taken before the upgrade, because merely opening that database for an upgrade could already
    // change its file.
    const QByteArray outside = FileBytes(Path("sub/outside.mdb"));
    UpgradeClientDatabase();
    // Only the job named in other letter case has its file in the folder.
    EXPECT_EQ(Rows(db, "select AA_ergo, Ergo, onoma_arxeioy_ergoy from Oikonomika order by AA"),
              "i5|\"Κατοικία Κηφισιάς\"|\"0503241020" "1.MDB\"");
    EXPECT_EQ(FileBytes(Path("sub/outside.mdb")), outside);
    // The job database itself is opened the same way.
    for (const char* file : {"sub/outside.mdb", "../pr_pelath.mdb"}) {
        // UpgradeJobDatabase takes its file name from this global. A name with a folder in it must
        // end in 3044, the engine's error for an invalid path, even though the file in the
        // subfolder does exist.
        CurrentFile = file;
        EXPECT_EQ(ErrorOf([] { Procs::UpgradeJobDatabase(); }).Number(), 3044) << file;
    }
    // The counterpart to the refusals: a bare name in other letter case must be opened without an
    // error.
    CurrentFile = "0503241020" "1.MDB";
    Procs::UpgradeJobDatabase();
    CurrentFile.clear();
}

TEST_F(ClientDatabaseTest, StepsFromVersion1ReachVersion6)
{
    MakeClientVersion1(Path("pr_pelath.mdb"));
    ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
    UpgradeClientDatabase();
    EXPECT_EQ(ClientSchema::ReadVersion(*ClientBookDb), 6);
    dao::DatabasePtr fresh = dao::CreateDatabase(Path("fresh.mdb"));
    ClientSchema::CreateCurrent(*fresh);
    // Compares tables, column order, indexes and rows at once, so a step that ended in a slightly
    // different structure than CreateCurrent would show here. Neither file holds any data beyond
    // the version.
    EXPECT_EQ(Dump(*ClientBookDb), Dump(*fresh));
    // Already at 6: nothing is written.
    ClientBookDb->Close();
    // The bytes are read while the database is closed, both here and after the second upgrade, so
    // the comparison covers what really reached the disk.
    const QByteArray before = FileBytes(Path("pr_pelath.mdb"));
    ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
    UpgradeClientDatabase();
    ClientBookDb->Close();
    EXPECT_EQ(FileBytes(Path("pr_pelath.mdb")), before);
}

TEST_F(ClientDatabaseTest, FailedStepLeavesThePreviousVersionAndRetriesCleanly)
{
    // Each obstacle stops its step after the step has already changed the
    // file: tables created, cash columns rebuilt, job names filled in.
    const QString job = "0101241000" "1.mdb";
    // Returns a function that looks up ClientBookDb only when it runs. The global is replaced
    // several times per case, so a database captured here would be the wrong one.
    auto sql = [](const char* statement) { return [statement] { ClientBookDb->Execute(statement); }; };
    struct Case { int version; std::function<void()> obstacle, removal; int error; };
    const Case cases[] = {
        {2, sql("create table Oikonomika (x long)"), sql("drop table Oikonomika"), dao::errTableExists},
        // A damaged job database stops the first cash rows.
        {3, [&] { WriteFile(Path(job), "damaged"); }, [&] { QFile::remove(Path(job)); MakeJob(job, "Κατοικία Κηφισιάς"); },
         dao::errUnrecognizedFormat},
        {5, sql("alter table ypallhlos add column Pedio_monadikothtas text(13)"),
         sql("alter table ypallhlos drop column Pedio_monadikothtas"), dao::errFieldExists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The old database object is let go before its file is removed and a new one made under
        // the same name, so every case starts from the same version-1 file with one client and one
        // job.
        ClientBookDb.reset();
        QFile::remove(Path("pr_pelath.mdb"));
        QFile::remove(Path(job));
        MakeClientVersion1(Path("pr_pelath.mdb"));
        MakeJob(job, "Κατοικία Κηφισιάς");
        ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
        ClientBookDb->Execute("insert into Pelatologio (Epvnimia, Ypeyuhnos, afm) values (?, ?, ?)", 0, {"ΑΛΦΑ", "Α", "1"});
        ClientBookDb->Execute("insert into Tavlores (aa_pelath, onoma_arxeioy) values (1, ?)", 0, {job});
        // The obstacle goes in only after this, because the earlier steps have to succeed. For
        // version 2 the table Oikonomika is put there by hand just before the step that would
        // create it.
        StepTo(c.version);
        c.obstacle();
        ClientBookDb->Close();
        // This state includes the obstacle itself. It is compared by content instead of bytes, so
        // what counts is that the tables, indexes and rows are back as they were.
        const QString before = DumpFile(Path("pr_pelath.mdb"));
        ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
        const rt::Error e = ErrorOf([] { UpgradeClientDatabase(); });
        EXPECT_EQ(e.Number(), c.error);
        // The message must name the version at which the upgrade stopped, for instance "έκδοση 3"
        // for the damaged job database.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("έκδοση %1").arg(c.version))) << e.Description().toStdString();
        ClientBookDb->Close();
        EXPECT_EQ(DumpFile(Path("pr_pelath.mdb")), before);
        ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
        // Needs the client book open again, since two of the removals are statements run on it.
        c.removal();
        UpgradeClientDatabase();
        EXPECT_EQ(ClientSchema::ReadVersion(*ClientBookDb), 6);
        // Exactly one cash row: the failed attempt left none behind that the second one would
        // double. In the last case the row was already written on the way to version 5, and it
        // must not be repeated either.
        EXPECT_EQ(Rows(*ClientBookDb, "select AA_ergo, Ergo, memos, onoma_arxeioy_ergoy from Oikonomika"),
                  "i1|\"Κατοικία Κηφισιάς\"|\"αρχική εγγραφή\"|\"" + job + "\"");
    }
}

TEST_F(ClientDatabaseTest, ForeignFileIsRefusedUnchanged)
{
    // A job database given as the client book, and another program's database.
    MakeJob("tavlora.mdb", "Έργο");
    {
        dao::DatabasePtr db = dao::CreateDatabase(Path("other.mdb"));
        // This file has no version table at all, whereas a job database has a table taytothta of
        // its own with other columns. The mere presence of that table therefore isn't enough to
        // accept a file.
        db->Execute("create table logbook (line text(50))");
        db->Close();
    }
    for (const char* name : {"tavlora.mdb", "other.mdb"}) {
        SCOPED_TRACE(name);
        const QByteArray before = FileBytes(Path(name));
        ClientBookDb = dao::OpenDatabase(Path(name));
        const rt::Error e = ErrorOf([] { UpgradeClientDatabase(); });
        // Two things are looked for in the message: the word for the client book, and the
        // statement that nothing was changed, which the byte comparison below then confirms.
        EXPECT_TRUE(e.Description().contains("πελατολόγιο")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("Δεν έγινε καμία αλλαγή")) << e.Description().toStdString();
        ClientBookDb->Close();
        ClientBookDb.reset();
        EXPECT_EQ(FileBytes(Path(name)), before);
    }
}

TEST_F(ClientDatabaseTest, UnknownVersionStopsAndChangesNothing)
{
    // One value below the known range, one missing, and one just above the current version 6, as a
    // newer program would leave it.
    for (const rt::Variant& version : {rt::Variant(0), rt::Variant::Null(), rt::Variant(7)}) {
        QFile::remove(Path("pr_pelath.mdb"));
        MakeClientVersion1(Path("pr_pelath.mdb"));
        ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
        ClientBookDb->Execute("update taytothta set Taytothta = ?", 0, {version});
        ClientBookDb->Close();
        const QByteArray before = FileBytes(Path("pr_pelath.mdb"));
        ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
        const rt::Error e = ErrorOf([] { UpgradeClientDatabase(); });
        EXPECT_TRUE(e.Description().contains("άγνωστη έκδοση")) << e.Description().toStdString();
        ClientBookDb->Close();
        EXPECT_EQ(FileBytes(Path("pr_pelath.mdb")), before);
    }
}

} // namespace

TEST_F(ClientDatabaseTest, DataOfEveryOlderVersionIsKeptThroughTheUpgrade)
{
    // Values of every kind in every field a file of versions 1 to 5 has
    // read back the same after the upgrade (a version-4 file has the
    // tables of version 3). No job file exists, so no cash row is added.
    for (int version = 1; version < ClientSchema::CurrentVersion; ++version) {
        SCOPED_TRACE(version);
        MakeClientVersion1(Path("pr_pelath.mdb"));
        ClientBookDb = dao::OpenDatabase(Path("pr_pelath.mdb"));
        // Versions 4 and 5 are not reached by steps: the file stops at version 3 and the number is
        // then set by hand, so the upgrade has to start from that number with the tables of
        // version 3.
        StepTo(std::min(version, 3));
        if (version > 3)
            ClientBookDb->Execute("update taytothta set Taytothta = ?", 0, {version});
        std::vector<std::pair<QString, std::vector<dao::FieldDef>>> before;
        std::vector<QString> expected;
        // Versions start a thousand apart, so their values differ. FillEveryField takes the seed
        // by reference and moves it on, which gives the tables of one file different values too.
        int seed = version * 1000;
        for (const QString& table : ClientBookDb->TableNames()) {
            const std::vector<dao::FieldDef> fields = FillEveryField(*ClientBookDb, table, seed);
            // Read back from the file before the upgrade instead of being computed, so any
            // rounding or cutting done on storing is already part of the expected text.
            expected.push_back(RowsOf(*ClientBookDb, table, fields));
            before.emplace_back(table, fields);
        }
        UpgradeClientDatabase();
        EXPECT_EQ(ClientSchema::ReadVersion(*ClientBookDb), ClientSchema::CurrentVersion);
        // Only the fields that existed before are read. Columns that the upgrade adds don't
        // disturb the comparison, while a lost or altered old value does.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(RowsOf(*ClientBookDb, before[i].first, before[i].second), expected[i]) << before[i].first.toStdString();
        ClientBookDb->Close();
        ClientBookDb.reset();
        ASSERT_TRUE(QFile::remove(Path("pr_pelath.mdb")));
    }
}
