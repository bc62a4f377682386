// The backup form: the folder format, the progress, the refusals and
// failures that keep an older folder, and the deletion of clients, driven
// through the form's real controls.
#include "quotation/clientbook/FR_Backup.h"
#include "quotation/db/ClientSchema.h"
#include "tests/quotation/clientbook/BackupFixture.h"
#include "tests/quotation/db/DbTestSupport.h"

#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <memory>
#include <sqlite3.h>

namespace {

class BackupFormTest : public testsupport::BackupTest {
protected:
    void TearDown() override
    {
        f.reset();
        BackupTest::TearDown();
    }
    FR_Backup& Open()
    {
        f = std::make_unique<FR_Backup>();
        f->Load();
        f->Show();
        return *f;
    }
    int IndexOf(const QString& text) const
    {
        for (int i = 0; i < f->List1->ListCount(); ++i)
            if (f->List1->List(i) == text)
                return i;
        return -1;
    }
    // Ticks an item as the user does: a click on it.
    void Tick(const QString& text)
    {
        const int i = IndexOf(text);
        ASSERT_GE(i, 0) << text.toStdString();
        QTest::mouseClick(f->List1->viewport(), Qt::LeftButton, {},
                          f->List1->visualItemRect(f->List1->item(i)).center());
    }
    void Press(int index) { QTest::mouseClick(f->Command1[index], Qt::LeftButton); }

    std::unique_ptr<FR_Backup> f;
};

TEST_F(BackupFormTest, SavesTheClientFolderInItsFormat)
{
    SeedAlpha();
    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Φύλαξη αρχείων"));
    EXPECT_EQ(f->Drive1[0]->Drive(), QDir::cleanPath(place.path()));
    Tick(AlphaText);
    EXPECT_TRUE(f->List1->Selected(IndexOf(AlphaText)));
    Press(1);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Η φύλαξη του πελάτη έγινε με επιτυχία"));

    // Only the client's folder is left in the place: no work folder.
    EXPECT_EQ(Entries(place.path()), QStringList{AlphaText});
    const QString folder = Place(AlphaText);
    EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("050324102012.ini"), Job1, QStringLiteral("050324102012_1.klo"),
                                            QStringLiteral("050324102012_3.wmf"), Job2, QStringLiteral("bk_pelaths.mdb"),
                                            QStringLiteral("onoma.txt")}));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/onoma.txt")).toHex(' '),
              QByteArray("31 32 20 26 5f 26 20 c1 cb d6 c1 20 c1 c5 20 26 5f 26 20 30 39 34 30 30 30 30 30 30 0d 0a"));
    EXPECT_EQ(ReadFile(folder + u'/' + Job1), ReadFile(App(Job1)));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/050324102012_3.wmf")), QByteArray("drawing 050324102012_3.wmf"));

    dao::DatabasePtr backup = dao::OpenDatabase(folder + QStringLiteral("/bk_pelaths.mdb"), false, true);
    // The client's row whole, its key included; the other rows from their
    // second field on, in the order the book gives them.
    EXPECT_EQ(Rows(*backup, QStringLiteral("Pelatologio")), Rows(*ClientBookDb, QStringLiteral("Pelatologio")));
    auto tail = [](std::vector<QStringList> rows) {
        for (QStringList& r : rows)
            r.removeFirst();
        return rows;
    };
    for (const char* t : {"Tavlores", "Oikonomika", "XrevshYpallhloy"})
        EXPECT_EQ(tail(Rows(*backup, QLatin1String(t))), tail(Rows(*ClientBookDb, QLatin1String(t)))) << t;
    // The employees the charges name, once each: 5 and 9, not 7 nor 0.
    const auto employees = tail(Rows(*backup, QStringLiteral("ypallhlos")));
    ASSERT_EQ(employees.size(), 2u);
    EXPECT_EQ(employees[0][0], QStringLiteral("ΠΑΠΑΣ"));
    EXPECT_EQ(employees[1][0], QStringLiteral("ΛΑΜΠΡΟΥ"));
    backup->Close();
}

// A data folder of an earlier release keeps that release's template, while
// its client book has been upgraded: a backup made from it must still hold
// the book's version and fields, or no restore would take it.
TEST_F(BackupFormTest, ATemplateOfAnEarlierReleaseGivesABackupOfTheBooksVersion)
{
    SeedAlpha();
    // Every version a file can stand at (3 goes to 5 in one step).
    for (int version : {5, 3, 2, 1}) {
        SCOPED_TRACE(version);
        const QString templ = App(QStringLiteral("bk_pelaths.mdb"));
        ASSERT_TRUE(QFile::remove(templ));
        MakeClientVersion1(templ);
        {
            dao::DatabasePtr db = dao::OpenDatabase(templ);
            for (int v = ClientSchema::ReadVersion(*db); v < version; v = ClientSchema::ReadVersion(*db))
                ClientSchema::RunStep(*db, v);
            ASSERT_EQ(ClientSchema::ReadVersion(*db), version);
            db->Close();
        }
        Open();
        Tick(AlphaText);
        Press(1);
        EXPECT_EQ(LastBalloon(), QStringLiteral("Η φύλαξη του πελάτη έγινε με επιτυχία"));
        f.reset();
        const QString folder = Place(AlphaText);
        {
            dao::DatabasePtr backup = dao::OpenDatabase(folder + QStringLiteral("/bk_pelaths.mdb"), false, true);
            EXPECT_EQ(ClientSchema::ReadVersion(*backup), ClientSchema::CurrentVersion);
            for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"}) {
                std::vector<QString> a, b;
                for (const dao::FieldDef& d : backup->Fields(QLatin1String(t)))
                    a.push_back(d.Name);
                for (const dao::FieldDef& d : ClientBookDb->Fields(QLatin1String(t)))
                    b.push_back(d.Name);
                EXPECT_EQ(a, b) << t;
            }
            EXPECT_EQ(Rows(*backup, QStringLiteral("Pelatologio")), Rows(*ClientBookDb, QStringLiteral("Pelatologio")));
            backup->Close();
        }
        // The restore takes the folder.
        ClientBackup::Restore restore(*ClientBookDb, dir.path(), folder);
        EXPECT_EQ(restore.Prepare(), ClientBackup::Restore::Check::Ok);
    }
    // The program folder's template itself is left as it was delivered.
    {
        dao::DatabasePtr templ = dao::OpenDatabase(App(QStringLiteral("bk_pelaths.mdb")), false, true);
        EXPECT_EQ(ClientSchema::ReadVersion(*templ), 1);
        templ->Close();
    }
    // A template of another kind is named as such, not as the client book.
    ASSERT_TRUE(QFile::remove(App(QStringLiteral("bk_pelaths.mdb"))));
    ASSERT_TRUE(QFile::copy(App(QStringLiteral("mydata.mdb")), App(QStringLiteral("bk_pelaths.mdb"))));
    forms::Script::ClearLog();
    Open();
    Tick(AlphaText);
    Press(1);
    const std::vector<QString> told = Balloons();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].contains(QStringLiteral("«bk_pelaths.mdb»"))) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("pr_pelath"))) << told[0].toStdString();
    EXPECT_EQ(told[1], QStringLiteral("H διαδικασία απέτυχε"));
}

// A killed backup leaves its hidden staging folder; the next backup removes
// it before it starts, and leaves the staging folder of a backup that is
// still running (it holds the folder's lock).
TEST_F(BackupFormTest, ABackupRemovesTheStagingFoldersOfKilledRuns)
{
    SeedAlpha();
    const QString killed = Place(QStringLiteral(".tavlora-backup-Ab12Cd"));
    ASSERT_TRUE(QDir().mkpath(killed + QStringLiteral("/inner")));
    WriteFile(killed + QStringLiteral("/bk_pelaths.mdb"), QByteArray(4096, 'x'));
    WriteFile(killed + QStringLiteral("/inner/x"), "x");
    const QString running = Place(QStringLiteral(".tavlora-backup-Zz99Yy"));
    ASSERT_TRUE(QDir().mkpath(running));
    const int fd = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Open();
    Tick(AlphaText);
    Press(1);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Η φύλαξη του πελάτη έγινε με επιτυχία"));
    EXPECT_EQ(Entries(place.path()), (QStringList{QStringLiteral(".tavlora-backup-Zz99Yy"), AlphaText}));
    ::close(fd);
    // Once that run is gone, the next backup takes its folder away too.
    QString step;
    ClientBackup::BackupClient(*ClientBookDb, dir.path(), place.path(), 12, AlphaText, step);
    EXPECT_EQ(Entries(place.path()), QStringList{AlphaText});
}

// A place may be shared by several accounts: a staging folder another
// account left there is that account's to remove (it could swap what lies
// in it for links while a removal walks it), so a backup leaves it.
TEST_F(BackupFormTest, ABackupLeavesTheStagingFoldersOfOtherAccounts)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give a folder to another account";
    SeedAlpha();
    const QString theirs = Place(QStringLiteral(".tavlora-backup-Ot45Hr"));
    ASSERT_TRUE(QDir().mkpath(theirs + QStringLiteral("/inner")));
    WriteFile(theirs + QStringLiteral("/inner/x"), "x");
    for (const QString& p : {theirs, theirs + QStringLiteral("/inner"), theirs + QStringLiteral("/inner/x")})
        ASSERT_EQ(::lchown(QFile::encodeName(p).constData(), 65534, 65534), 0) << p.toStdString();
    const QString mine = Place(QStringLiteral(".tavlora-backup-Mn67Op"));
    ASSERT_TRUE(QDir().mkpath(mine));
    QString step;
    ClientBackup::BackupClient(*ClientBookDb, dir.path(), place.path(), 12, AlphaText, step);
    EXPECT_EQ(Entries(place.path()), (QStringList{QStringLiteral(".tavlora-backup-Ot45Hr"), AlphaText}));
    EXPECT_EQ(ReadFile(theirs + QStringLiteral("/inner/x")), QByteArray("x"));
}

TEST_F(BackupFormTest, ProgressCountsTheTickedClientsAndNoneWritesNothing)
{
    AddClient(1, QStringLiteral("ΒΗΤΑ"), QStringLiteral("1"));
    AddClient(2, QStringLiteral("ΓΑΜΜΑ"), QStringLiteral("2"));
    AddClient(3, QStringLiteral("ΔΕΛΤΑ"), QStringLiteral("3"));
    Open();
    Press(3);   // untick all: nothing ticked
    Press(1);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Δεν έχετε επιλέξει το πελάτη"));
    EXPECT_EQ(f->Bar1->Max(), 100);
    EXPECT_TRUE(Entries(place.path()).isEmpty());

    std::vector<int> values;
    ClientBackup::SetCopyHookForTests([&](const QString&, const QString& to) {
        if (to.endsWith(QLatin1String("bk_pelaths.mdb")))
            values.push_back(f->Bar1->Value());
    });
    Press(2);   // tick all
    EXPECT_EQ(f->List1->SelCount(), 3);
    EXPECT_EQ(f->List1->ListIndex(), -1);
    Press(1);
    EXPECT_EQ(f->Bar1->Max(), 4);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->Bar1->Value(), 4);
    EXPECT_EQ(f->Label2->Caption(), QString());
    EXPECT_EQ(Entries(place.path()), (QStringList{QStringLiteral("ΒΗΤΑ 1"), QStringLiteral("ΓΑΜΜΑ 2"), QStringLiteral("ΔΕΛΤΑ 3")}));
}

TEST_F(BackupFormTest, AFailureKeepsTheOlderFolderAndStopsTheRun)
{
    struct Case {
        const char* what;
        QString client;          // the failing client's name, listed between (ΑΑΑ) and ΩΩΩ
        const char* job;         // a job database the client names that is not in the program folder
        bool diskFull;           // the disk fills up at the client's template
        QString balloon;         // the first balloon after the run's start
        bool failedToo;          // "H διαδικασία απέτυχε" follows
        bool barReset;
    };
    const Case cases[] = {
        {"apostrophe", QStringLiteral("ΜΠ'ΕΚ"), nullptr, false,
         QStringLiteral("Δεν επιτρέπετε το όνομα ή το ΑΦΜ να έχουν το σύμβολο '"), false, true},
        {"slash", QStringLiteral("Α/Β ΑΕ"), nullptr, false,
         QStringLiteral("Στο όνομα του πελάτη - ΑΦΜ δεν μπορούν να περιέχονται χαρακτήρες ,() =+'\\/[]{}*?@!#$%^&~`\r "
                        "Ελέγξετε το όνομα: Α/Β ΑΕ 5"),
         false, false},
        {"missing job", QStringLiteral("ΜΠΕΚ"), "010101010105.mdb", false,
         QStringLiteral("Συνέβει σφάλμα με αριθμό 53\r και περιγραφή "), true, false},
        // A name with a folder part names no job file: the book is not copied as one.
        {"a path as job", QStringLiteral("ΜΠΕΚ"), "../pr_pelath.mdb", false,
         QStringLiteral("Συνέβει σφάλμα με αριθμό 3044\r και περιγραφή "), true, false},
        {"disk full", QStringLiteral("ΜΠΕΚ"), nullptr, true, QStringLiteral("O δίσκος είναι γεμάτος. Η διαδικασία σταμάτησε "),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("delete from Pelatologio"));
        Exec(QStringLiteral("delete from Tavlores"));
        for (const QString& e : Entries(place.path()))
            ASSERT_TRUE(win32::DeleteFolder(Place(e)));
        AddClient(4, QStringLiteral("(ΑΑΑ)"), QStringLiteral("4"));
        AddClient(5, c.client, QStringLiteral("5"));
        AddClient(6, QStringLiteral("ΩΩΩ"), QStringLiteral("6"));
        if (c.job)
            Exec(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (5, ?)"),
                 {rt::Variant(QString::fromUtf8(c.job))});
        const QString text = c.client + QStringLiteral(" 5");
        const bool nameable = ClientBackup::IsFolderName(text);
        if (nameable) {
            ASSERT_TRUE(QDir().mkpath(Place(text)));
            WriteFile(Place(text + QStringLiteral("/older.txt")), "older");
        }
        int templates = 0;
        ClientBackup::SetCopyHookForTests([&](const QString&, const QString& to) {
            if (to.endsWith(QLatin1String("bk_pelaths.mdb")) && ++templates == 2 && c.diskFull)
                throw win32::FileError(ENOSPC, to);
        });
        Open();
        Press(2);
        forms::Script::ClearLog();
        Press(1);
        const auto balloons = Balloons();
        ASSERT_FALSE(balloons.empty());
        EXPECT_TRUE(balloons[0].startsWith(c.balloon)) << balloons[0].toStdString();
        if (c.failedToo) {
            EXPECT_TRUE(balloons[0].endsWith(QStringLiteral("\r Mήνυμα προγράμματος \rΑντιγραφή ταβλορών και σχεδίων")))
                << balloons[0].toStdString();
            ASSERT_EQ(balloons.size(), 2u);
            EXPECT_EQ(balloons[1], QStringLiteral("H διαδικασία απέτυχε"));
        } else {
            EXPECT_EQ(balloons.size(), 1u);
        }
        EXPECT_EQ(f->Bar1->Value(), c.barReset ? 0 : 2);
        EXPECT_EQ(f->Label2->Caption(), c.barReset ? QString() : f->List1->List(1));
        // Saved before the failure, kept after it: the older folder, whole;
        // nothing of the failing client's new folder; no later client.
        QStringList expected{QStringLiteral("(ΑΑΑ) 4")};
        if (nameable)
            expected << text;
        EXPECT_EQ(Entries(place.path()), expected);
        if (nameable) {
            EXPECT_EQ(Entries(Place(text)), QStringList{QStringLiteral("older.txt")});
        }
        ClientBackup::SetCopyHookForTests({});
        f.reset();
    }
}

TEST_F(BackupFormTest, DeletesTheTickedClientsAndKeepsTheirFiles)
{
    SeedAlpha();
    AddClient(13, QStringLiteral("ΒΗΤΑ"), QStringLiteral("1"));
    Open();
    Press(4);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Δεν έχετε επιλέξει πελάτη για διαγραφή"));

    Tick(AlphaText);
    forms::Script::Answer(forms::vbNo);
    Press(4);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Θέλετε να σβήσω τους επιλεγμένους πελάτες;"));
    EXPECT_EQ(Rows(*ClientBookDb, QStringLiteral("Pelatologio")).size(), 2u);

    forms::Script::Answer(forms::vbYes);
    Press(4);
    EXPECT_EQ(LastBalloon(), QStringLiteral("H διαγραφή των πελατών έγινε με επιτυχία"));
    EXPECT_EQ(Rows(*ClientBookDb, QStringLiteral("Pelatologio")).size(), 1u);
    EXPECT_TRUE(Rows(*ClientBookDb, QStringLiteral("Tavlores")).empty());
    EXPECT_TRUE(Rows(*ClientBookDb, QStringLiteral("Oikonomika")).empty());
    EXPECT_TRUE(Rows(*ClientBookDb, QStringLiteral("XrevshYpallhloy")).empty());
    EXPECT_EQ(Rows(*ClientBookDb, QStringLiteral("ypallhlos")).size(), 3u);
    EXPECT_TRUE(win32::FileExists(App(Job1)));
    EXPECT_TRUE(win32::FileExists(App(QStringLiteral("sxediastiko/050324102012_1.klo"))));
    EXPECT_EQ(f->List1->ListCount(), 1);
    EXPECT_EQ(f->List1->List(0), QStringLiteral("ΒΗΤΑ 1"));
}

TEST_F(BackupFormTest, AFailedDeletionDeletesNothing)
{
    SeedAlpha();
    Open();
    Tick(AlphaText);
    // A trigger stands for the engine refusing the last of the four deletions.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(App(QStringLiteral("pr_pelath.mdb")).toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TRIGGER refuse BEFORE DELETE ON XrevshYpallhloy BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const Snapshot before = Take(dir.path());
    forms::Script::Answer(forms::vbYes);
    Press(4);
    EXPECT_EQ(Take(dir.path()), before);
    ASSERT_FALSE(forms::Script::Log().empty());
    EXPECT_EQ(forms::Script::Log().back().kind, forms::Prompt::Message);
    EXPECT_EQ(f->List1->ListCount(), 1);
}

TEST_F(BackupFormTest, ReturnHidesTheForm)
{
    Open();
    Press(0);
    EXPECT_TRUE(f->isHidden());
}

} // namespace
