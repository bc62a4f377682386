// The databases the program is delivered with, and the users' passwords.
#include "DbTestSupport.h"
#include "quotation/db/ClientSchema.h"
#include "quotation/db/DeliveredDatabases.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/JobSchema.h"
#include "quotation/db/Passwords.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include <QDir>
#include <QFile>

namespace {

class DeliveredDatabasesTest : public DbTest {};

long StarterWorks()
{
    QFile f(TAV_SOURCE_DIR "/resources/timokatalogos.csv");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    long n = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        n += !line.trimmed().isEmpty() && !line.startsWith('#');
    return n;
}

TEST_F(DeliveredDatabasesTest, FirstStartMakesTheFourDatabases)
{
    qputenv("TAVLORA_ADMIN_PASSWORD", "Ηλεκτρ0-Κλειδί");
    DeliveredDatabases::EnsureInFolder(dir.path());

    dao::DatabasePtr base = dao::OpenDatabase(Path("tavlora.mdb"));
    dao::DatabasePtr fresh = dao::CreateDatabase(Path("fresh.mdb"));
    JobSchema::CreateCurrent(*fresh);
    for (const QString& t : fresh->TableNames())
        EXPECT_EQ(FieldCodes(*base, t), FieldCodes(*fresh, t)) << t.toStdString();
    EXPECT_EQ(base->TableNames().size(), 25);
    EXPECT_EQ(Rows(*base, "select ergodoths, ariumos_ekdoshs, FPA13, FPA19 from taytothta"),
              "\"timokatalogos\"|i26|n13|n19");
    EXPECT_EQ(Count(*base, "ergasies"), StarterWorks());
    EXPECT_GE(Count(*base, "kathgories"), 4);
    EXPECT_GE(Count(*base, "ypokathgoria"), Count(*base, "kathgories"));
    EXPECT_EQ(Rows(*base, "select aa, AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, Timh from ergasies order by aa"),
              Rows(*base, "select aa, AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, Timh from ergasies_proyp "
                          "order by aa"));
    EXPECT_EQ(Count(*base, "ergasies where AA_ypokathgorias not in (select aa from ypokathgoria)"), 0);
    EXPECT_EQ(Count(*base, "ypokathgoria where AA_kathgorias not in (select aa from kathgories)"), 0);
    EXPECT_EQ(Count(*base, "ergasies where Monada not in (select Perigrafh from Monades)"), 0);
    // The starter works keep within the 70 characters that the description
    // had before it became a long text, as the list's own header promises.
    for (dao::RecordsetPtr rs = base->OpenRecordset("select Perigrafh from ergasies", dao::dbOpenSnapshot); !rs->IsEOF();
         rs->MoveNext())
        EXPECT_LE(rs->Fields(0).Value().toText().size(), 70) << rs->Fields(0).Value().toText().toStdString();
    EXPECT_EQ(Rows(*base, "select Perigrafh, Monada, Timh from ergasies where aa = 1"),
              "\"Πίνακας χωνευτός 24 θέσεων με ράγα και ουδέτερο\"|\"τεμ.\"|n85");
    base->Close();

    dao::DatabasePtr client = dao::CreateDatabase(Path("client.mdb"));
    ClientSchema::CreateCurrent(*client);
    const QString clientDump = Dump(*client);
    EXPECT_EQ(DumpFile(Path("pr_pelath.mdb")), clientDump);
    EXPECT_EQ(DumpFile(Path("bk_pelaths.mdb")), clientDump);

    dao::DatabasePtr users = dao::OpenDatabase(Path("mydata.mdb"));
    EXPECT_EQ(FieldCodes(*users, "kvdikos"),
              "Aa C, onoma T50, kvdikos T255, NaBlepeiTimes B, NaBlepeiThBashToyPelath B, NaBlepeiThKentrikh B, "
              "NaEktypvnei B, naBlepeiStoixeiaProsvpikoy B, NablepeiOikonomika B, NaBlepeiProsvpikaStoixeia B, "
              "NaMporeiNaAllazeiKvdikoys B");
    dao::RecordsetPtr rs = users->OpenRecordset("select * from kvdikos where onoma = ?", dao::dbOpenSnapshot, {"ADMIN"});
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->Fields("NaMporeiNaAllazeiKvdikoys").Value().toBool(), true);
    const QString stored = rs->Fields("kvdikos").Value().toText();
    EXPECT_TRUE(Passwords::Verify(stored, "Ηλεκτρ0-Κλειδί"));
    EXPECT_TRUE(Passwords::Verify(stored, "ηλεκτρ0-κλειδί"));
    EXPECT_FALSE(Passwords::Verify(stored, "admin"));
    rs.reset();
    // A user added later gets no right to manage users.
    users->Execute("insert into kvdikos (onoma, kvdikos) values (?, ?)", 0, {"maria", Passwords::Hash("1")});
    EXPECT_EQ(Rows(*users, "select NaMporeiNaAllazeiKvdikoys from kvdikos where onoma = 'maria'"), "b0");
    users->Close();
    EXPECT_FALSE(FileBytes(Path("mydata.mdb")).contains(QString("Ηλεκτρ0-Κλειδί").toUtf8()));
    EXPECT_FALSE(FileBytes(Path("mydata.mdb")).contains(QString("ηλεκτρ0-κλειδί").toUtf8()));
    qunsetenv("TAVLORA_ADMIN_PASSWORD");

    // The base price list needs no upgrade.
    const QByteArray baseBytes = FileBytes(Path("tavlora.mdb"));
    CurrentFile = "tavlora.mdb";
    Procs::UpgradeJobDatabase();
    EXPECT_EQ(FileBytes(Path("tavlora.mdb")), baseBytes);
}

TEST_F(DeliveredDatabasesTest, ExistingFilesAreLeftAlone)
{
    DeliveredDatabases::EnsureInFolder(dir.path());
    const QByteArray users = FileBytes(Path("mydata.mdb"));
    QFile::remove(Path("bk_pelaths.mdb"));
    DeliveredDatabases::EnsureInFolder(dir.path());
    EXPECT_EQ(FileBytes(Path("mydata.mdb")), users);
    EXPECT_TRUE(QFile::exists(Path("bk_pelaths.mdb")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);
}

// A start builds its login window between the two steps: the users database
// comes only with Finish, and a making dropped before it (the start ended)
// leaves that database to the next start.
TEST_F(DeliveredDatabasesTest, TheUsersDatabaseComesWithFinish)
{
    const QStringList others = {"tavlora.mdb", "pr_pelath.mdb", "bk_pelaths.mdb"};
    {
        DeliveredDatabases::Making dropped = DeliveredDatabases::Begin(dir.path());
        for (const QString& name : others)
            EXPECT_TRUE(QFile::exists(Path(name))) << name.toStdString();
        EXPECT_FALSE(QFile::exists(Path("mydata.mdb")));
    }
    EXPECT_FALSE(QFile::exists(Path("mydata.mdb")));

    DeliveredDatabases::Making making = DeliveredDatabases::Begin(dir.path());
    making.Finish();
    dao::DatabasePtr users = dao::OpenDatabase(Path("mydata.mdb"));
    EXPECT_EQ(Count(*users, "kvdikos"), 1);
    // The administrator's hash worked out beside the other databases opens.
    dao::RecordsetPtr rs = users->OpenRecordset("select kvdikos from kvdikos", dao::dbOpenSnapshot);
    EXPECT_TRUE(Passwords::Verify(rs->Fields("kvdikos").Value().toText(), Passwords::DeliveredAdminPassword()));
    rs->Close();
    users->Close();
    const QByteArray bytes = FileBytes(Path("mydata.mdb"));
    making.Finish();   // a second Finish makes nothing
    DeliveredDatabases::Begin(dir.path()).Finish();
    EXPECT_EQ(FileBytes(Path("mydata.mdb")), bytes);
}

TEST_F(DeliveredDatabasesTest, PasswordHashes)
{
    EXPECT_EQ(Passwords::DeliveredAdminPassword(), "admin");
    const QString a = Passwords::Hash("Κωδικός 7");
    EXPECT_NE(a, Passwords::Hash("Κωδικός 7"));   // salted
    EXPECT_FALSE(a.contains("Κωδικός"));
    EXPECT_TRUE(Passwords::Verify(a, "Κωδικός 7"));
    EXPECT_TRUE(Passwords::Verify(a, "ΚΩΔΙΚΌΣ 7"));
    EXPECT_FALSE(Passwords::Verify(a, "Κωδικός 8"));
    EXPECT_FALSE(Passwords::Verify("Κωδικός 7", "Κωδικός 7"));   // a clear text is never a match
    EXPECT_FALSE(Passwords::Verify(QString(), QString()));
}

} // namespace
