// The new-job dialog: a new empty job and the copy of a job, made for the
// client of the main window, with their rows in the client book, and the
// refusals, all pressed through the dialog's own controls.
#include "quotation/documents/AntigrafhErgoy.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/documents/JobMaking.h"
#include "quotation/jobs/NeoErgo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>
#include <sqlite3.h>
#include "tests/support/InstalledProgram.h"

namespace {

// Presses the new-job dialog's own controls on an installed program and checks the outcome in the
// job files, the client book, the prompt log and CurrentFile. SetUp fixes the clock, enters
// clients 7 and 12 and puts the main window on 12; JobOfSeven then makes source jobs for client 7,
// and Open shows the dialog over the main window. The dialog takes its source from client 7 and
// must book the result on client 12, so a mix-up of the two shows in the rows. The clock,
// CurrentFile, ClientBookDb and the prompt script are global, so the order of the steps inside a
// test matters.
class NewJobTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        // Job files are named after this clock, so it has to stand still for the tests to know the
        // name in advance.
        rt::SetClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 45)));
        LoggedUserRights = UserRights{true, true, true, true, true, true, true};
        ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")));
        // Both clients must be in the book before the main window loads, because the loop below
        // looks for client 12 in its list.
        for (const auto& [key, name] : {std::pair{7, "ΕΠΤΑ"}, std::pair{12, "ΔΩΔΕΚΑ"}})
            ClientBookDb->Execute(
                QStringLiteral("insert into Pelatologio (aa, Epvnimia, Ypeyuhnos, afm) values (?, ?, 'Α', '1')"),
                dao::dbFailOnError, {rt::Variant(int32_t(key)), rt::Variant(QString::fromUtf8(name))});
        // The main window stands on client 12.
        main = std::make_unique<Pelatologio>();
        main->Load();
        for (int i = 0; i < main->DBList1[0]->ListCount(); ++i)
            if (main->DBList1[0]->List(i) == QStringLiteral("ΔΩΔΕΚΑ"))
                main->DBList1[0]->ClickItem(i);
        // Fatal on purpose: the tests expect 12 in file names and rows, and a fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_EQ(CurrentClientKey, 12);
        // Write opens files but makes no folders, so the drawings of JobOfSeven need this one to
        // exist.
        QDir(dir.path()).mkdir(QStringLiteral("sxediastiko"));
    }
    void TearDown() override
    {
        // The dialog was built on a pointer to the main window, so it goes first, and both go
        // before the installation is torn down.
        form.reset();
        main.reset();
        InstalledProgramTest::TearDown();
    }
    AntigrafhErgoy& Open()
    {
        // A second call replaces the dialog of the first, and a reference returned earlier then
        // dangles; go through form after reopening.
        form = std::make_unique<AntigrafhErgoy>(main.get());
        form->Show();
        return *form;
    }
    // A job of client 7 made earlier (a minute apart from the last),
    // titled, with drawing files.
    QString JobOfSeven(const QString& title, const QStringList& drawings)
    {
        // Names are exact to the minute, so each job gets its own: 9:00, 9:01 and so on. The
        // counter starts at 0 in each test and must stay below 60 for a valid time.
        rt::SetClockForTests(QDateTime(QDate(2024, 3, 5), QTime(9, earlier++)));
        const QString file = JobMaking::MakeJob(*ClientBookDb, 7, QStringLiteral("ΕΠΤΑ"),
                                                QStringLiteral("tavlora.mdb"), false);
        // Back to 10:20, so that the job the dialog makes does not take the time of an earlier
        // one.
        rt::SetClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 45)));
        dao::OpenDatabase(dir.filePath(file))
            ->Execute(QStringLiteral("update taytothta set ergo=?"), dao::dbFailOnError, {rt::Variant(title)});
        // Dropping the four characters of ".mdb" leaves the stem that ties a drawing to its job;
        // the suffix "_1.klo" follows it directly.
        for (const QString& suffix : drawings)
            Write(QStringLiteral("sxediastiko/") + file.left(file.size() - 4) + suffix, suffix.toUtf8());
        return file;
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        // WriteOnly empties an existing file, which lets the tests replace a job's database with
        // marker bytes. A failed open ends this helper and fails the test, but the caller runs on.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList Drawings() const
    {
        // Sorted by name, so the drawings of a job made at 9:00 come before those of one made at
        // 10:20.
        return QDir(dir.filePath(QStringLiteral("sxediastiko"))).entryList(QDir::Files, QDir::Name);
    }
    void Pick(int list, const QString& text)
    {
        for (int i = 0; i < form->List1[list]->ListCount(); ++i)
            if (form->List1[list]->List(i) == text) {
                // Item views take mouse events on their viewport, and visualItemRect is in
                // viewport coordinates, so the click lands in the middle of the entry. With equal
                // texts the first one is clicked.
                QTest::mouseClick(form->List1[list]->viewport(), Qt::LeftButton, {},
                                  form->List1[list]->visualItemRect(form->List1[list]->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    std::vector<rt::Variant> Row(const QString& sql)
    {
        // Gives the first record only, and an empty vector when there is none; check the size
        // before indexing.
        auto rs = ClientBookDb->OpenRecordset(sql, dao::dbOpenSnapshot);
        std::vector<rt::Variant> v;
        for (int i = 0; !rs->IsEOF() && i < rs->FieldCount(); ++i)
            v.push_back((*rs)[i]);
        return v;
    }
    long Count(const QString& sql)
    {
        // Reads the first column of any query as a number, not just counts. With no record, at()
        // throws instead of reading past the end.
        return Row(sql).at(0).toLong();
    }
    // Needs at least one prompt in the log, as back() on an empty one is undefined.
    const forms::Prompt& LastPrompt() { return forms::Script::Log().back(); }

    std::unique_ptr<Pelatologio> main;
    std::unique_ptr<AntigrafhErgoy> form;
    int earlier = 0;
};

TEST_F(NewJobTest, NewEmptyJobIsACopyOfTheBasePriceListWithItsTwoRows)
{
    AntigrafhErgoy& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("Δημιουργία νέου έργου"));
    EXPECT_FALSE(f.Command1[1]->icon().isNull());
    // The No serves one prompt. The next click finds no answer waiting and the job is made, so an
    // unscripted question counts as agreed to.
    forms::Script::Answer(forms::vbNo);
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    EXPECT_EQ(LastPrompt().text, QStringLiteral("Να δημιουργηθεί νέο έργο στο πελάτη;"));
    EXPECT_FALSE(f.isHidden());
    EXPECT_TRUE(CurrentFile.isEmpty());

    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    // Day 05, month 03, year 24, hour 10, minute 20, then client 12. The 45 seconds are left out,
    // which is why a second job in the same minute collides.
    const QString name = QStringLiteral("050324102012.mdb");
    ASSERT_EQ(CurrentFile, name);
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(QFile::exists(dir.filePath(name)));
    const auto job = Row(QStringLiteral("select aa, aa_pelath, onoma_arxeioy from Tavlores"));
    ASSERT_EQ(job.size(), 3u);
    EXPECT_EQ(job[1].toLong(), 12);
    EXPECT_EQ(job[2].toText(), name);
    const auto cash = Row(QStringLiteral("select aa_ergo, hmeromhnia, AA_pelath, Pelaths, aa_special, eidos_eggrafhs, "
                                         "Ergo, Memos, esoda, ejoda, einai_epitagh, hmeromhnia_lhjh, "
                                         "onoma_arxeioy_ergoy from Oikonomika"));
    ASSERT_EQ(cash.size(), 13u);
    // The cash row points to its job by the key of the Tavlores row.
    EXPECT_EQ(cash[0].toLong(), job[0].toLong());
    EXPECT_EQ(cash[1].toDate(), rt::NoDate());
    EXPECT_EQ(cash[2].toLong(), 12);
    EXPECT_EQ(cash[3].toText(), QStringLiteral("ΔΩΔΕΚΑ"));
    EXPECT_EQ(cash[4].toLong(), 0);
    EXPECT_EQ(cash[5].toLong(), -1);
    EXPECT_EQ(cash[6].toText(), name);
    EXPECT_EQ(cash[7].toText(), QStringLiteral("Κίνηση από δημιουργία έργου"));
    EXPECT_EQ(cash[8].toDouble(), 0);
    EXPECT_EQ(cash[9].toDouble(), 0);
    EXPECT_FALSE(cash[10].toBool());
    EXPECT_EQ(cash[11].toDate(), rt::NoDate());
    EXPECT_EQ(cash[12].toText(), name);

    // A second job in the same minute is refused; the first stays as it was.
    Write(name, "first");
    // Without this, LastPrompt could still show a prompt of the first job.
    forms::Script::ClearLog();
    Open();
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    ASSERT_EQ(LastPrompt().kind, forms::Prompt::Message);
    EXPECT_TRUE(LastPrompt().text.contains(QStringLiteral("Υπάρχει ήδη το έργο 050324102012.mdb")));
    // CurrentFile still held the first job's name before this attempt, so empty means the dialog
    // cleared it.
    EXPECT_TRUE(CurrentFile.isEmpty());
    QFile first(dir.filePath(name));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("first"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Oikonomika")), 1);
}

TEST_F(NewJobTest, CopyTakesTheJobAndExactlyItsDrawingsForTheMainWindowsClient)
{
    // The gap between 1 and 3 and the two extensions catch a copy that stops at the first missing
    // number or knows one file type only.
    const QString source = JobOfSeven(QStringLiteral("Κατάστημα"), {QStringLiteral("_1.klo"), QStringLiteral("_3.wmf")});
    const QString plain = JobOfSeven(QString(), {});     // no title: listed by its file name
    AntigrafhErgoy& f = Open();
    // Nothing chosen: the two refusals, at their lists.
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_EQ(LastPrompt().text, QStringLiteral("Δεν έχετε επιλέξει το πελάτη"));
    Pick(0, QStringLiteral("ΕΠΤΑ"));
    ASSERT_EQ(f.List1[1]->ListCount(), 2);
    EXPECT_EQ(f.List1[1]->List(1), plain);
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_EQ(LastPrompt().text, QStringLiteral("Δεν έχετε επιλέξει το έργο προς αντιγραφή"));
    // 500 twips across and 600 down from the list, inside its frame.
    const double x = forms::TwipsLeft(&f) + forms::TwipsLeft(f.Frame1[1]) + forms::TwipsLeft(f.List1[1]) + 500;
    const double y = forms::TwipsTop(&f) + forms::TwipsTop(f.Frame1[1]) + forms::TwipsTop(f.List1[1]) + 600;
    // Offsets are added in twips from form to frame to list and turned into pixels once, at the
    // end.
    EXPECT_EQ(LastPrompt().position, QPointF(x / forms::TwipsPerPixel, y / forms::TwipsPerPixel));
    // No keeps the dialog open.
    Pick(1, QStringLiteral("Κατάστημα"));
    forms::Script::Answer(forms::vbNo);
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_EQ(LastPrompt().text, QStringLiteral("Να γίνει η αντιγραφή του έργου;"));
    EXPECT_FALSE(f.isHidden());
    EXPECT_TRUE(CurrentFile.isEmpty());

    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    ASSERT_EQ(CurrentFile, QStringLiteral("050324102012.mdb"));
    EXPECT_TRUE(f.isHidden());
    // The source belongs to client 7; the copy must be booked on the main window's client.
    EXPECT_EQ(Count(QStringLiteral("select aa_pelath from Tavlores where onoma_arxeioy='050324102012.mdb'")), 12);
    const QString base = source.left(source.size() - 4);
    EXPECT_EQ(Drawings(), (QStringList{base + "_1.klo", base + "_3.wmf", "050324102012_1.klo", "050324102012_3.wmf"}));
    auto copy = dao::OpenDatabase(dir.filePath(CurrentFile));
    // The title exists only in the source job, so it proves that the copy was not made from the
    // base price list.
    EXPECT_EQ((*copy->OpenRecordset(QStringLiteral("select ergo from taytothta")))[0].toText(),
              QStringLiteral("Κατάστημα"));
}

TEST_F(NewJobTest, CopyOfAJobWithoutDrawingsCopiesTheDatabaseOnly)
{
    JobOfSeven(QStringLiteral("Σπίτι"), {});
    Open();
    Pick(0, QStringLiteral("ΕΠΤΑ"));
    Pick(1, QStringLiteral("Σπίτι"));
    QTest::mouseClick(form->Command1[2], Qt::LeftButton);
    EXPECT_EQ(CurrentFile, QStringLiteral("050324102012.mdb"));
    EXPECT_TRUE(Drawings().isEmpty());
}

// A drawing folder brought over from elsewhere may carry another letter
// case; the hand-over and the backups find it so, and so does the copy.
TEST_F(NewJobTest, TheDrawingsAreCopiedWhateverTheLetterCaseOfTheirFolder)
{
    const QString source = JobOfSeven(QStringLiteral("Κατάστημα"), {QStringLiteral("_2.klo")});
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("sxediastiko"), QStringLiteral("Sxediastiko")));
    rt::SetClockForTests(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
    const QString copy = JobMaking::MakeJob(*ClientBookDb, 12, QStringLiteral("ΔΩΔΕΚΑ"), source, true);
    const QString base = copy.left(copy.size() - 4);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Sxediastiko"))).entryList(QDir::Files, QDir::Name),
              (QStringList{source.left(source.size() - 4) + "_2.klo", base + "_2.klo"}));
    // No second folder in the expected spelling may appear beside the renamed one. This check
    // needs a file system that tells letter case apart.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sxediastiko"))));
}

// Both jobs keep their rows in the client book, and only their files are spoilt. Titles are stored
// in the job files, so the list depends on being able to read them.
TEST_F(NewJobTest, JobsWhoseFilesAreMissingOrUnreadableAreNotListed)
{
    const QString gone = JobOfSeven(QStringLiteral("Α"), {});
    QFile::remove(dir.filePath(gone));
    rt::SetClockForTests(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    const QString broken = JobMaking::MakeJob(*ClientBookDb, 7, QString(), QStringLiteral("tavlora.mdb"), false);
    Write(broken, "not a database");
    Open();
    Pick(0, QStringLiteral("ΕΠΤΑ"));
    EXPECT_EQ(form->List1[1]->ListCount(), 0);
}

TEST_F(NewJobTest, AFailedStepLeavesNothingBehind)
{
    const QString source = JobOfSeven(QStringLiteral("Σπίτι"), {QStringLiteral("_2.klo")});
    Open();
    Pick(0, QStringLiteral("ΕΠΤΑ"));
    Pick(1, QStringLiteral("Σπίτι"));
    // The source goes before the copy: error, no file, no row.
    QFile::remove(dir.filePath(source));
    QTest::mouseClick(form->Command1[2], Qt::LeftButton);
    EXPECT_EQ(LastPrompt().kind, forms::Prompt::Message);
    EXPECT_TRUE(CurrentFile.isEmpty());
    EXPECT_FALSE(form->isHidden());
    // The book refuses the cash row: the copies go, and the job row with it.
    ASSERT_TRUE(QFile::copy(dir.filePath("tavlora.mdb"), dir.filePath(source)));
    // The trigger is put in over a separate SQLite connection, closed again before the click. The
    // dialog still holds its two choices, so the same button tries again and now gets past the
    // file copy.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("pr_pelath.mdb")).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "create trigger refuse before insert on Oikonomika "
                                "begin select raise(abort, 'refused'); end", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    QTest::mouseClick(form->Command1[2], Qt::LeftButton);
    EXPECT_TRUE(CurrentFile.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("050324102012.mdb")));
    // The clean-up may take the new copies only; the source's own drawing stays.
    EXPECT_EQ(Drawings(), QStringList{source.left(source.size() - 4) + "_2.klo"});
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores where aa_pelath=12")), 0);
}

TEST_F(NewJobTest, ReturnLeavesCurrentFileEmptyAndTheMainWindowOpensAMadeJob)
{
    // Starts non-empty, so that the check after Return shows a real change.
    CurrentFile = QStringLiteral("tavlora.mdb");
    // The handler must be queued before the click, since the modal dialog opens inside
    // Command1_Click and the test gets control back only after it closes.
    forms::Script::OnModal([](QWidget* f) {
        QTest::mouseClick(static_cast<AntigrafhErgoy*>(f)->Command1[0], Qt::LeftButton);
    });
    main->Command1_Click(3);
    EXPECT_TRUE(CurrentFile.isEmpty());
    EXPECT_EQ(forms::Script::Pending(), 0);
    // Made: the main window upgrades the new job and opens its sheet on it.
    QString sheetFile;
    // Handlers are used up in the order queued: the new-job dialog first, the job sheet second.
    // Each casts to its own form type, so swapping them would be undefined.
    forms::Script::OnModal([](QWidget* f) {
        QTest::mouseClick(static_cast<AntigrafhErgoy*>(f)->Command1[1], Qt::LeftButton);
    });
    forms::Script::OnModal([&](QWidget* f) {
        // Taken while the sheet is open, to record the file it was opened on.
        sheetFile = CurrentFile;
        static_cast<NeoErgo*>(f)->Command1_Click(1);
    });
    main->Command1_Click(3);
    EXPECT_EQ(sheetFile, QStringLiteral("050324102012.mdb"));
    auto job = dao::OpenDatabase(dir.filePath(sheetFile));
    EXPECT_EQ((*job->OpenRecordset(QStringLiteral("select ariumos_ekdoshs from taytothta")))[0].toLong(), 26);
}

} // namespace
