// The restore form: the folder's label, a backup brought back row by row
// and file by file, the question about the same client, and the refusals
// and failures that leave the client book and the program folder as they
// were, driven through the form's real controls.
#include "quotation/clientbook/FR_Restore.h"
#include "tests/quotation/clientbook/BackupFixture.h"

#include <QTest>
#include <memory>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class RestoreFormTest : public testsupport::BackupTest {
public:
    void TearDown() override
    {
        f.reset();
        if (reader)
            sqlite3_close(reader);
        ReleaseEditorLock();
        BackupTest::TearDown();
    }
    // Holds the lock the drawing editor holds while it runs on the folder.
    void HoldEditorLock()
    {
        editorLockFile = win32::InstanceLockFile(QStringLiteral("ruzadu"), App(QStringLiteral("sxediastiko")));
        editorLock = ::open(QFile::encodeName(editorLockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(editorLock, 0);
        ASSERT_EQ(::flock(editorLock, LOCK_EX | LOCK_NB), 0);
    }
    void ReleaseEditorLock()
    {
        if (editorLock < 0)
            return;
        ::close(editorLock);
        editorLock = -1;
        QFile::remove(editorLockFile);
    }
    FR_Restore& Open()
    {
        f = std::make_unique<FR_Restore>();
        f->Load();
        f->Show();
        return *f;
    }
    // Saves client 12 into the place and returns its folder.
    QString SaveAlpha()
    {
        QString step;
        ClientBackup::BackupClient(*ClientBookDb, dir.path(), place.path(), 12, AlphaText, step);
        return Place(AlphaText);
    }
    // Opens the folder as the user does: a double click on its entry.
    void Choose(const QString& folder)
    {
        if (f->Dir1->Path() != QDir::cleanPath(place.path()))
            f->Dir1->SetPath(place.path());
        const QString wanted = QDir::cleanPath(folder);
        for (int i = 0; i < f->Dir1->ListCount(); ++i) {
            if (f->Dir1->EntryPath(i) == wanted) {
                // A double click as the user makes it: a click, then the second press.
                const QPoint at = f->Dir1->visualItemRect(f->Dir1->item(i)).center();
                QTest::mouseClick(f->Dir1->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(f->Dir1->viewport(), Qt::LeftButton, {}, at);
                ASSERT_EQ(f->Dir1->Path(), wanted);
                return;
            }
        }
        FAIL() << "no entry " << wanted.toStdString();
    }
    void Restore() { QTest::mouseClick(f->Command1[1], Qt::LeftButton); }
    // Edits the backup's database.
    void InBackup(const QString& folder, const QString& sql, const std::vector<rt::Variant>& params = {})
    {
        dao::DatabasePtr db = dao::OpenDatabase(folder + QStringLiteral("/bk_pelaths.mdb"));
        db->Execute(sql, dao::dbFailOnError, params);
        db->Close();
    }
    // The rows of a table that belong to a client, from the second field on.
    std::vector<QStringList> RowsOf(const QString& table, const QString& clientField, int32_t client)
    {
        std::vector<QStringList> out;
        for (QStringList row : Rows(*ClientBookDb, table)) {
            dao::RecordsetPtr rs = ClientBookDb->OpenRecordset(QStringLiteral("select * from %1").arg(table), dao::dbOpenSnapshot);
            const int field = rs->Fields(clientField).OrdinalPosition();
            if (row[field] == QString::number(client)) {
                row.removeFirst();
                out.push_back(row);
            }
        }
        return out;
    }
    static QString Field(const QString& sql, const std::vector<rt::Variant>& params = {})
    {
        dao::RecordsetPtr rs = ClientBookDb->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return rs->IsEOF() ? QStringLiteral("<none>") : (*rs)[0].toText();
    }

    std::unique_ptr<FR_Restore> f;
    sqlite3* reader = nullptr;   // a second connection that keeps the book read-locked
    int editorLock = -1;         // the drawing editor's instance lock, held
    QString editorLockFile;
};

TEST_F(RestoreFormTest, LabelShowsTheFolderClient)
{
    forms::SetDrivePlacesForTests({dir.path(), place.path()});
    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Επαναφορά αρχείων"));
    const QString plain = Place(QStringLiteral("a")), comma = Place(QStringLiteral("b")), none = Place(QStringLiteral("c"));
    for (const QString& d : {plain, comma, none})
        ASSERT_TRUE(QDir().mkpath(d));
    WriteFile(plain + QStringLiteral("/onoma.txt"), rt::ToAnsi(QStringLiteral("12 &_& ΑΛΦΑ ΑΕ &_& 094000000\r\n")));
    WriteFile(comma + QStringLiteral("/onoma.txt"), rt::ToAnsi(QStringLiteral("12 &_& ΑΛΦΑ, ΑΕ &_& 094000000\r\n")));
    // The place is chosen in the drive list; the folder list follows it.
    ASSERT_EQ(f->Drive1[0]->Drive(), QDir::cleanPath(dir.path()));
    QTest::keyClick(f->Drive1[0], Qt::Key_Down);
    EXPECT_EQ(f->Dir1->Path(), QDir::cleanPath(place.path()));
    Choose(plain);
    EXPECT_EQ(f->Label2->Caption(), QStringLiteral("& ΑΛΦΑ ΑΕ &_& 094000000"));
    Choose(comma);
    EXPECT_EQ(f->Label2->Caption(), QStringLiteral("& ΑΛΦΑ"));
    Choose(none);
    EXPECT_EQ(f->Label2->Caption(), QStringLiteral("..."));
    // A click on an entry shows the folder list's own folder.
    QTest::mouseClick(f->Dir1->viewport(), Qt::LeftButton, {}, f->Dir1->visualItemRect(f->Dir1->item(0)).center());
    EXPECT_EQ(f->Label2->Caption(), QStringLiteral("..."));

    // Without onoma.txt the button does nothing.
    const Snapshot before = Take(dir.path());
    forms::Script::ClearLog();
    Restore();
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_EQ(Take(dir.path()), before);
}

TEST_F(RestoreFormTest, BringsTheClientBackUnderNewKeys)
{
    SeedAlpha();
    const QString folder = SaveAlpha();
    const auto jobs = RowsOf(QStringLiteral("Tavlores"), QStringLiteral("aa_pelath"), 12);
    const auto client = RowsOf(QStringLiteral("Pelatologio"), QStringLiteral("aa"), 12);
    const QByteArray job1 = ReadFile(App(Job1));

    // The book moves on: client 12 and its files go, another client's jobs
    // reach key 40, and the employees 9 and 5 are known under other keys.
    Exec(QStringLiteral("delete from Pelatologio where aa = 12"));
    Exec(QStringLiteral("delete from Tavlores"));
    Exec(QStringLiteral("delete from Oikonomika"));
    Exec(QStringLiteral("delete from XrevshYpallhloy"));
    Exec(QStringLiteral("delete from ypallhlos where aa <> 9"));
    Exec(QStringLiteral("update ypallhlos set aa = 30 where aa = 9"));
    // The employee 5 is known by surname and name only, under another code.
    AddEmployee(31, QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("77777"));
    ASSERT_TRUE(win32::DeleteFile(App(Job1)));
    ASSERT_TRUE(win32::DeleteFolder(App(QStringLiteral("sxediastiko"))));
    AddClient(20, QStringLiteral("ΑΛΛΟΣ"), QStringLiteral("1"));
    MakeJob(20, 40, QStringLiteral("010101010120.mdb"));
    AddCash(20, 40, QStringLiteral("010101010120.mdb"), 7);
    AddCharge(20, 40, QStringLiteral("010101010120.mdb"), 30, QStringLiteral("10109"));
    const auto otherCash = Rows(*ClientBookDb, QStringLiteral("Oikonomika"));
    const auto otherCharges = Rows(*ClientBookDb, QStringLiteral("XrevshYpallhloy"));

    Open();
    Choose(folder);
    Restore();
    EXPECT_EQ(LastBalloon(), QStringLiteral("Η επαναφορά του πελάτη έγινε με επιτυχία"));

    const int32_t key = Field(QStringLiteral("select aa from Pelatologio where Epvnimia = ?"), {rt::Variant(Alpha)}).toInt();
    EXPECT_GT(key, 20);
    EXPECT_EQ(RowsOf(QStringLiteral("Pelatologio"), QStringLiteral("aa"), key), client);
    // Jobs 41 and 42 of the new client, with the backup's file names.
    EXPECT_EQ(Field(QStringLiteral("select min(aa) from Tavlores where aa_pelath = ?"), {rt::Variant(key)}), QStringLiteral("41"));
    auto restoredJobs = RowsOf(QStringLiteral("Tavlores"), QStringLiteral("aa_pelath"), key);
    for (QStringList& r : restoredJobs)
        r[0] = QStringLiteral("12");
    EXPECT_EQ(restoredJobs, jobs);
    // Cash rows and charges follow their jobs by file name.
    EXPECT_EQ(Field(QStringLiteral("select AA_ergo from Oikonomika where aa_pelath = ? and onoma_arxeioy_ergoy = ?"),
                    {rt::Variant(key), rt::Variant(Job1)}), QStringLiteral("41"));
    EXPECT_EQ(Field(QStringLiteral("select AA_ergo from Oikonomika where aa_pelath = ? and onoma_arxeioy_ergoy = ?"),
                    {rt::Variant(key), rt::Variant(Job2)}), QStringLiteral("42"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from XrevshYpallhloy where AA_Peleath = ? and AA_ergo = 41"),
                    {rt::Variant(key)}), QStringLiteral("2"));
    // The known employees are not added again and the charges point at them:
    // the one of the same code, and the one of the same surname and name,
    // whose code the charges take.
    EXPECT_EQ(Field(QStringLiteral("select count(*) from ypallhlos")), QStringLiteral("2"));
    EXPECT_EQ(Field(QStringLiteral("select aa_ypallhlos from XrevshYpallhloy where AA_Peleath = ? and AA_ergo = 42 and "
                                   "Pedio_monadikothtas_ypallhloy = '10109'"), {rt::Variant(key)}), QStringLiteral("30"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from XrevshYpallhloy where AA_Peleath = ? and AA_ergo = 41 and "
                                   "aa_ypallhlos = 31 and Pedio_monadikothtas_ypallhloy = '77777'"), {rt::Variant(key)}),
              QStringLiteral("2"));
    // Other clients' rows untouched.
    const auto cash = Rows(*ClientBookDb, QStringLiteral("Oikonomika"));
    for (const QStringList& r : otherCash)
        EXPECT_NE(std::find(cash.begin(), cash.end(), r), cash.end());
    const auto charges = Rows(*ClientBookDb, QStringLiteral("XrevshYpallhloy"));
    for (const QStringList& r : otherCharges)
        EXPECT_NE(std::find(charges.begin(), charges.end(), r), charges.end());
    // The files back in the program folder and in sxediastiko; no copies left.
    EXPECT_EQ(ReadFile(App(Job1)), job1);
    EXPECT_EQ(Entries(App(QStringLiteral("sxediastiko"))),
              (QStringList{QStringLiteral("050324102012.ini"), QStringLiteral("050324102012_1.klo"),
                           QStringLiteral("050324102012_3.wmf")}));
    for (const QString& e : Entries(dir.path()))
        EXPECT_FALSE(e.startsWith(u'.')) << e.toStdString();
}

TEST_F(RestoreFormTest, TheSameClientIsReplacedOnlyWhenTheUserAgrees)
{
    SeedAlpha();
    const QString folder = SaveAlpha();
    Open();
    Choose(folder);
    const Snapshot before = Take(dir.path());
    forms::Script::Answer(forms::vbNo);
    Restore();
    EXPECT_EQ(LastBalloon(), QStringLiteral("Ο πελάτης υπάρχει ήδη καταχωρημένος. Για να συνεχίσω πρέπει πρώτα να τον "
                                            "σβήσω από τη λίστα\rΝα σβήσω το πελάτη;"));
    EXPECT_EQ(Take(dir.path()), before);

    // The job open in the program and a journal left beside its file make
    // way for the restored file.
    const QByteArray saved = ReadFile(folder + u'/' + Job1);
    JobDb = dao::OpenDatabase(App(Job1));
    WriteFile(App(Job1) + QStringLiteral("-journal"), "stale");
    WriteFile(App(Job1), QByteArray());   // changed since the backup
    forms::Script::Answer(forms::vbYes);
    Restore();
    EXPECT_EQ(LastBalloon(), QStringLiteral("Η επαναφορά του πελάτη έγινε με επιτυχία"));
    EXPECT_FALSE(JobDb);
    EXPECT_FALSE(QFileInfo::exists(App(Job1) + QStringLiteral("-journal")));
    EXPECT_EQ(ReadFile(App(Job1)), saved);
    EXPECT_EQ(Field(QStringLiteral("select count(*) from Pelatologio")), QStringLiteral("1"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from Tavlores")), QStringLiteral("2"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from XrevshYpallhloy")), QStringLiteral("4"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from ypallhlos")), QStringLiteral("3"));
    EXPECT_NE(Field(QStringLiteral("select aa from Pelatologio")), QStringLiteral("12"));
}

TEST_F(RestoreFormTest, RestoresIntoAnEmptyBook)
{
    SeedAlpha();
    const QString folder = SaveAlpha();
    for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"})
        Exec(QStringLiteral("delete from ") + QLatin1String(t));
    Open();
    Choose(folder);
    Restore();
    EXPECT_EQ(LastBalloon(), QStringLiteral("Η επαναφορά του πελάτη έγινε με επιτυχία"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from Tavlores where aa_pelath = (select aa from Pelatologio)")),
              QStringLiteral("2"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from Oikonomika where AA_ergo in (select aa from Tavlores)")),
              QStringLiteral("2"));
    EXPECT_EQ(Field(QStringLiteral("select count(*) from ypallhlos")), QStringLiteral("2"));
}

// An empty version on either side is no difference: the fields of the five
// tables, checked in order, still guard the copy by position.
TEST_F(RestoreFormTest, AnEmptyVersionOnEitherSideIsNoDifference)
{
    struct Case {
        const char* what;
        bool inBackup;
    };
    const QString version = Field(QStringLiteral("select Taytothta from taytothta"));
    for (const Case& c : {Case{"backup", true}, Case{"client book", false}}) {
        SCOPED_TRACE(c.what);
        SeedAlpha();
        const QString folder = SaveAlpha();
        for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        if (c.inBackup)
            InBackup(folder, QStringLiteral("update taytothta set Taytothta = null"));
        else
            Exec(QStringLiteral("update taytothta set Taytothta = null"));
        Open();
        Choose(folder);
        Restore();
        EXPECT_EQ(LastBalloon(), QStringLiteral("Η επαναφορά του πελάτη έγινε με επιτυχία")) << LastBalloon().toStdString();
        EXPECT_EQ(Field(QStringLiteral("select count(*) from Pelatologio where Epvnimia = ?"), {rt::Variant(Alpha)}),
                  QStringLiteral("1"));
        f.reset();
        Exec(QStringLiteral("update taytothta set Taytothta = ?"), {rt::Variant(version.toInt())});
        for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        ASSERT_TRUE(win32::DeleteFolder(folder));
        win32::DeleteFolder(App(QStringLiteral("sxediastiko")));
    }
}

// Every refusal and failure leaves the client book and the program folder
// exactly as they were.
TEST_F(RestoreFormTest, RefusalsAndFailuresChangeNothing)
{
    const QString error = QStringLiteral("Συνέβει λάθος κατά την επαναφορά. Αρθμός ");
    struct Case {
        const char* what;
        std::function<void(RestoreFormTest&, const QString& folder)> arrange;
        QString balloon;       // the start of the last balloon
    };
    const Case cases[] = {
        {"no database", [](RestoreFormTest&, const QString& folder) { QFile::remove(folder + QStringLiteral("/bk_pelaths.mdb")); },
         QStringLiteral("Δεν βρέθηκε το αρχείο με τα στοχεία του πελάτη")},
        {"other version", [](RestoreFormTest& t, const QString& folder) {
             t.InBackup(folder, QStringLiteral("update taytothta set Taytothta = 5"));
         }, QStringLiteral("Τα αρχεία δεν έχουν την ίδια έκδοση με το πρόγραμμα επαναφοράς")},
        {"other field order", [](RestoreFormTest& t, const QString& folder) {
             dao::DatabasePtr db = dao::OpenDatabase(folder + QStringLiteral("/bk_pelaths.mdb"));
             db->SetFieldOrdinal(QStringLiteral("Oikonomika"), QStringLiteral("Esoda"), 2);
             db->Close();
             (void)t;
         }, QStringLiteral("Τα αρχεία δεν έχουν την ίδια έκδοση με το πρόγραμμα επαναφοράς")},
        {"a job database as the client data", [](RestoreFormTest& t, const QString& folder) {
             ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/bk_pelaths.mdb")));
             ASSERT_TRUE(QFile::copy(folder + u'/' + t.Job2, folder + QStringLiteral("/bk_pelaths.mdb")));
         }, error + QStringLiteral("3061\rΠεριγραφή Πολύ λίγες παράμετροι. Αναμένονται 1.")},
        {"a path", [](RestoreFormTest& t, const QString& folder) {
             t.InBackup(folder, QStringLiteral("update Tavlores set onoma_arxeioy = '../x.mdb' where onoma_arxeioy = ?"), {rt::Variant(t.Job2)});
         }, error + QStringLiteral("52\rΠεριγραφή Μη αποδεκτό αρχείο έργου: ../x.mdb")},
        {"the price list", [](RestoreFormTest& t, const QString& folder) {
             t.InBackup(folder, QStringLiteral("update Tavlores set onoma_arxeioy = 'tavlora.mdb' where onoma_arxeioy = ?"), {rt::Variant(t.Job2)});
             ASSERT_TRUE(win32::CopyFile(t.App(QStringLiteral("tavlora.mdb")), folder + QStringLiteral("/tavlora.mdb")));
         }, error + QStringLiteral("52\rΠεριγραφή Μη αποδεκτό αρχείο έργου: tavlora.mdb")},
        {"another client's job", [](RestoreFormTest& t, const QString&) {
             t.AddClient(20, QStringLiteral("ΑΛΛΟΣ"), QStringLiteral("1"));
             t.Exec(QStringLiteral("update Tavlores set aa_pelath = 20 where onoma_arxeioy = ?"), {rt::Variant(t.Job2)});
         }, error + QStringLiteral("52\rΠεριγραφή Μη αποδεκτό αρχείο έργου: 060324111512.mdb")},
        {"a missing job file", [](RestoreFormTest& t, const QString& folder) { QFile::remove(folder + u'/' + t.Job2); },
         QStringLiteral("Δεν βρέθηκε το βασικό αρχείο ταβλοράς\r Η επαναφορά απέτυχε")},
        {"a failing copy", [](RestoreFormTest& t, const QString&) {
             // The drawing folder is made for the copies, and goes with them.
             ASSERT_TRUE(win32::DeleteFolder(t.App(QStringLiteral("sxediastiko"))));
             ClientBackup::SetCopyHookForTests([](const QString& from, const QString& to) {
                 if (from.endsWith(QLatin1String("_3.wmf")))
                     throw win32::FileError(ENOSPC, to);
             });
         }, error + QStringLiteral("-2147024784\rΠεριγραφή Δεν υπάρχει αρκετός χώρος στον δίσκο.")},
        {"the drawing editor running on the folder", [](RestoreFormTest& t, const QString&) {
             // The editor keeps the job's database and drawing open: replacing
             // them under it would leave its writes in a file no longer there,
             // and its next save over the restored drawing.
             t.HoldEditorLock();
         }, error + QStringLiteral("70\rΠεριγραφή Το πρόγραμμα σχεδίασης είναι ανοιχτό")},
        {"a failing commit", [](RestoreFormTest& t, const QString&) {
             // A reader keeps the book: the commit cannot take it.
             ASSERT_EQ(sqlite3_open(t.App(QStringLiteral("pr_pelath.mdb")).toUtf8().constData(), &t.reader), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(t.reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr), SQLITE_OK);
         }, error + QStringLiteral("3260")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Client 12 saved, then replaced in the book by an edited copy, so
        // that the restore would delete and add rows.
        SeedAlpha();
        const QString folder = SaveAlpha();
        Exec(QStringLiteral("update Pelatologio set Polh = 'ΠΑΤΡΑ'"));
        WriteFile(App(Job1), "the job as it is now");
        c.arrange(*this, folder);
        Open();
        Choose(folder);
        const Snapshot before = Take(dir.path());
        forms::Script::ClearLog();
        forms::Script::Answer(forms::vbYes);
        Restore();
        EXPECT_TRUE(LastBalloon().startsWith(c.balloon)) << LastBalloon().toStdString();
        EXPECT_EQ(Take(dir.path()), before);
        if (reader) {
            sqlite3_close(reader);
            reader = nullptr;
        }
        ReleaseEditorLock();
        ClientBackup::SetCopyHookForTests({});
        f.reset();
        for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        ASSERT_TRUE(win32::DeleteFolder(folder));
        win32::DeleteFolder(App(QStringLiteral("sxediastiko")));
    }
}

// A job database of the folder that is damaged, cut short or empty (or a
// damaged client data file) is refused before anything is written: the
// program folder, the client book's file included, stays byte for byte.
TEST_F(RestoreFormTest, DamagedDatabasesOfTheFolderAreRefused)
{
    const QString failed = QStringLiteral("\r Η επαναφορά απέτυχε");
    // Bytes 100 to 400 of pages 3 to 10 inverted.
    auto damage = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
        ASSERT_GE(bytes.size(), 10 * pageSize);
        for (int page = 3; page <= 10; ++page)
            for (int i = 100; i <= 400; ++i)
                bytes[(page - 1) * pageSize + i] = char(~bytes[(page - 1) * pageSize + i]);
        f.seek(0);
        f.write(bytes);
    };
    struct Case {
        const char* what;
        std::function<void(RestoreFormTest&, const QString& folder)> arrange;
        QString balloon;
    };
    const QString job2 = QStringLiteral("Το αρχείο του έργου 060324111512.mdb στο αντίγραφο είναι κατεστραμμένο") + failed;
    const Case cases[] = {
        {"damaged in the middle", [&](RestoreFormTest& t, const QString& folder) { damage(folder + u'/' + t.Job2); }, job2},
        {"cut short", [](RestoreFormTest& t, const QString& folder) {
             ASSERT_TRUE(QFile::resize(folder + u'/' + t.Job2, 100000));
         }, job2},
        {"an empty file", [](RestoreFormTest& t, const QString& folder) {
             ASSERT_TRUE(QFile::resize(folder + u'/' + t.Job2, 0));
         }, job2},
        {"an index that does not match its table", [](RestoreFormTest& t, const QString& folder) {
             // The file opens and reads; only the integrity check finds it.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((folder + u'/' + t.Job2).toUtf8().constData(), &db), SQLITE_OK);
             const int rc = sqlite3_exec(db, "CREATE TABLE chk (a INTEGER, b INTEGER); INSERT INTO chk VALUES (1, 2), (3, 4); "
                                             "CREATE INDEX chk_a ON chk (a); PRAGMA writable_schema = ON; "
                                             "UPDATE sqlite_master SET sql = 'CREATE INDEX chk_a ON chk (b)' "
                                             "WHERE name = 'chk_a'; PRAGMA writable_schema = OFF;",
                                         nullptr, nullptr, nullptr);
             sqlite3_close(db);
             ASSERT_EQ(rc, SQLITE_OK);
         }, job2},
        // Sound databases, but not a job's: restored, they would replace the
        // client's job with a file no job can be opened from.
        {"another program's database", [](RestoreFormTest& t, const QString& folder) {
             QFile::remove(folder + u'/' + t.Job2);
             ASSERT_TRUE(QFile::copy(t.App(QStringLiteral("mydata.mdb")), folder + u'/' + t.Job2));
         }, job2},
        {"the client book", [](RestoreFormTest& t, const QString& folder) {
             QFile::remove(folder + u'/' + t.Job2);
             ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/bk_pelaths.mdb"), folder + u'/' + t.Job2));
         }, job2},
        {"damaged client data", [](RestoreFormTest&, const QString& folder) {
             ASSERT_TRUE(QFile::resize(folder + QStringLiteral("/bk_pelaths.mdb"), 5000));
         }, QStringLiteral("Το αρχείο με τα στοιχεία του πελάτη είναι κατεστραμμένο") + failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedAlpha();
        // A job database big enough to be damaged in its tenth page.
        {
            dao::DatabasePtr job = dao::OpenDatabase(App(Job2));
            job->Execute(QStringLiteral("create table padding (t memo)"));
            for (int i = 0; i < 40; ++i)
                job->Execute(QStringLiteral("insert into padding (t) values (?)"), dao::dbFailOnError,
                             {rt::Variant(QString(1000, QChar(u'α' + i % 20)))});
            job->Close();
        }
        const QString folder = SaveAlpha();
        Exec(QStringLiteral("update Pelatologio set Polh = 'ΠΑΤΡΑ'"));
        c.arrange(*this, folder);
        Open();
        Choose(folder);
        const Snapshot before = Take(dir.path());
        const QByteArray book = ReadFile(App(QStringLiteral("pr_pelath.mdb")));
        forms::Script::ClearLog();
        forms::Script::Answer(forms::vbYes);
        Restore();
        EXPECT_EQ(LastBalloon(), c.balloon);
        EXPECT_EQ(Balloons().size(), 1u) << "no question before the refusal";
        EXPECT_EQ(Take(dir.path()), before);
        EXPECT_EQ(ReadFile(App(QStringLiteral("pr_pelath.mdb"))), book);
        f.reset();
        for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        ASSERT_TRUE(win32::DeleteFolder(folder));
        win32::DeleteFolder(App(QStringLiteral("sxediastiko")));
    }
}

// A crafted backup whose job name only looks like another client's job
// ("77.mdb" and a line break) is refused as a whole: another client's job
// and drawings, and every other file, stay byte for byte.
TEST_F(RestoreFormTest, CraftedJobNamesAreRefusedBeforeAnythingIsWritten)
{
    SeedAlpha();
    AddClient(20, QStringLiteral("ΑΛΛΟΣ"), QStringLiteral("1"));
    MakeJob(20, 3, QStringLiteral("77.mdb"));
    for (const char* name : {"77_1.klo", "77_2.klo", "77.ini"})
        WriteFile(App(QStringLiteral("sxediastiko/") + QLatin1String(name)), QByteArray("the other client's ") + name);
    const QString error = QStringLiteral("Συνέβει λάθος κατά την επαναφορά. Αρθμός 52\r");
    for (const QString& crafted : {QStringLiteral("77.mdb\n"), QStringLiteral("77.mdb\r"), QStringLiteral("7\t7.mdb"),
                                   QStringLiteral("../77.mdb"), QStringLiteral("77.mdb\u200E")}) {
        SCOPED_TRACE(crafted.toStdString());
        const QString folder = SaveAlpha();
        InBackup(folder, QStringLiteral("update Tavlores set onoma_arxeioy = ? where onoma_arxeioy = ?"),
                 {rt::Variant(crafted), rt::Variant(Job2)});
        // The bundle carries files for the crafted name and its drawings.
        ASSERT_TRUE(QFile::rename(folder + u'/' + Job2, folder + QStringLiteral("/77.mdb")));
        if (!crafted.contains(u'/'))
            WriteFile(folder + u'/' + crafted, "crafted job");
        for (const char* name : {"77_1.klo", "77_2.klo", "77.ini"})
            WriteFile(folder + u'/' + QLatin1String(name), "crafted drawing");
        Open();
        Choose(folder);
        const Snapshot before = Take(dir.path());
        forms::Script::ClearLog();
        forms::Script::Answer(forms::vbYes);
        Restore();
        EXPECT_TRUE(LastBalloon().startsWith(error)) << LastBalloon().toStdString();
        EXPECT_EQ(Take(dir.path()), before);
        EXPECT_EQ(ReadFile(App(QStringLiteral("sxediastiko/77_1.klo"))), QByteArray("the other client's 77_1.klo"));
        f.reset();
        ASSERT_TRUE(win32::DeleteFolder(folder));
    }
    EXPECT_EQ(Field(QStringLiteral("select count(*) from Tavlores where onoma_arxeioy like '%77%'")), QStringLiteral("1"));
}

// A backup folder holds files the program copied there; a symbolic link in
// it (to a file the restoring user may read and others may not) is no file
// of the backup: its target never reaches the data folder.
TEST_F(RestoreFormTest, LinksInTheFolderAreNotFilesOfTheBackup)
{
    const QString outside = Place(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(outside));
    const QByteArray secret("private bytes of another folder");
    WriteFile(outside + QStringLiteral("/secret"), secret);
    const auto link = [](const QString& target, const QString& at) {
        QFile::remove(at);
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    };
    struct Case {
        const char* what;
        std::function<void(RestoreFormTest&, const QString& folder)> arrange;
        QString balloon;       // the last balloon
        bool restored;         // the restore goes on without the links
    };
    const Case cases[] = {
        {"drawings", [&](RestoreFormTest& t, const QString& folder) {
             link(outside + QStringLiteral("/secret"), folder + QStringLiteral("/050324102012_1.klo"));
             link(outside + QStringLiteral("/secret"), folder + QStringLiteral("/060324111512_2.klo"));
             (void)t;
         }, QStringLiteral("Η επαναφορά του πελάτη έγινε με επιτυχία"), true},
        {"a job database", [&](RestoreFormTest& t, const QString& folder) {
             // A sound database, so that only the link can refuse it.
             ASSERT_TRUE(QFile::rename(folder + u'/' + t.Job2, outside + QStringLiteral("/job.mdb")));
             link(outside + QStringLiteral("/job.mdb"), folder + u'/' + t.Job2);
         }, QStringLiteral("Δεν βρέθηκε το βασικό αρχείο ταβλοράς\r Η επαναφορά απέτυχε"), false},
        {"the client data", [&](RestoreFormTest&, const QString& folder) {
             ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/bk_pelaths.mdb"), outside + QStringLiteral("/bk.mdb")));
             link(outside + QStringLiteral("/bk.mdb"), folder + QStringLiteral("/bk_pelaths.mdb"));
         }, QStringLiteral("Δεν βρέθηκε το αρχείο με τα στοχεία του πελάτη"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedAlpha();
        const QString folder = SaveAlpha();
        c.arrange(*this, folder);
        Open();
        Choose(folder);
        const Snapshot before = Take(dir.path());
        forms::Script::ClearLog();
        forms::Script::Answer(forms::vbYes);
        Restore();
        EXPECT_EQ(LastBalloon(), c.balloon);
        const Snapshot after = Take(dir.path());
        if (!c.restored) {
            EXPECT_EQ(after, before);
        }
        for (const auto& [name, bytes] : after.files)
            EXPECT_NE(bytes, secret) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(App(QStringLiteral("sxediastiko/060324111512_2.klo"))));
        EXPECT_EQ(ReadFile(App(QStringLiteral("sxediastiko/050324102012_1.klo"))),
                  QByteArray("drawing 050324102012_1.klo"));
        f.reset();
        for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        ASSERT_TRUE(win32::DeleteFolder(folder));
        win32::DeleteFolder(App(QStringLiteral("sxediastiko")));
    }
}

TEST_F(RestoreFormTest, ReturnHidesTheForm)
{
    Open();
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    EXPECT_TRUE(f->isHidden());
}

} // namespace
