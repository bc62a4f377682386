// Change of the installer's data inside one job: the client and job lists,
// the upgrade of an old job before its boxes fill, the questions, and writes
// that reach the chosen job only.
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/AllaghStoixeivn.h"
#include "quotation/clientbook/ClientBook.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/db/JobSchema.h"
#include "quotation/documents/AntigrafhErgoy.h"
#include "quotation/jobs/NeoErgo.h"
#include "tests/quotation/db/DbTestSupport.h"

#include <QFile>
#include <QTest>
#include <memory>
#include "tests/support/InstalledProgram.h"

namespace {

// An installed program folder with the client book open and two clients in it. Jobs are real
// database files in that folder, and the tests compare their contents before and after the form
// has worked on them. The form is created by Open, after a test has arranged its jobs.
class JobInstallerDataTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        // The base SetUp has to run first, because the book is opened in the folder it prepares.
        ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")));
        alpha = AddClient(QStringLiteral("ΑΛΦΑ ΑΕ"), QStringLiteral("094000000"));
        beta = AddClient(QStringLiteral("ΒΗΤΑ"), QStringLiteral("099999999"));
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture clears up beneath it.
        f.reset();
        InstalledProgramTest::TearDown();
    }
    // Adds a client and returns its key. The insert hands no key back, so it is read as the
    // highest aa, which is right as long as keys grow with each insert.
    int32_t AddClient(const QString& name, const QString& afm)
    {
        ClientBookDb->Execute(QStringLiteral("insert into pelatologio (epvnimia, ypeyuhnos, afm) values (?, ?, ?)"),
                              dao::dbFailOnError, {rt::Variant(name), rt::Variant(name), rt::Variant(afm)});
        auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select max(aa) from pelatologio"), dao::dbOpenSnapshot);
        return (*rs)[0].toLong();
    }
    // A job of the client made now (each a minute after the last), titled.
    QString AddJob(int32_t client, const rt::Variant& title)
    {
        // The minute is raised before use, so the first job is made at 10:01 and the second at
        // 10:02. QTime takes minutes up to 59, which limits a test to 59 jobs.
        rt::SetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(10, ++minute, 0)));
        const QString file = AntigrafhErgoy::MakeNewJob(*ClientBookDb, client, QStringLiteral("x"));
        // A Null title leaves the job untitled; the lists then show its file name instead.
        JobExec(file, QStringLiteral("update taytothta set ergo = ?"), {title});
        return file;
    }
    // Adds only the row in the book. The file need not exist or be a database, which is how the
    // tests register jobs that cannot be read.
    void Register(int32_t client, const QString& file)
    {
        ClientBookDb->Execute(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (?, ?)"),
                              dao::dbFailOnError, {rt::Variant(client), rt::Variant(file)});
    }
    // Uses a connection of its own and closes it at once, so the test holds nothing open when the
    // form works on the same job.
    void JobExec(const QString& file, const QString& sql, const std::vector<rt::Variant>& params = {})
    {
        auto db = dao::OpenDatabase(dir.filePath(file));
        db->Execute(sql, dao::dbFailOnError, params);
        db->Close();
    }
    // The installer's data of a job as one text, such as "epvnymo=ΝΕΟΣ|Onoma=|". Null is written
    // out as a word, so it differs from an empty text, and a table without a row gives an empty
    // string. Values must not contain "|", since a test splits the text at it.
    QString Row(const QString& file) const
    {
        auto db = dao::OpenDatabase(dir.filePath(file));
        auto rs = db->OpenRecordset(QStringLiteral("select * from stoixeia_xrhsth"), dao::dbOpenSnapshot);
        QStringList out;
        if (!rs->IsEOF())
            for (int i = 0; i < rs->FieldCount(); ++i)
                out << rs->Fields(i).Name() + u'=' + ((*rs)[i].isNull() ? QStringLiteral("Null") : (*rs)[i].toText());
        rs->Close();
        db->Close();
        return out.join(u'|');
    }
    static QStringList Items(forms::ListBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }
    AllaghStoixeivn& Open()
    {
        f = std::make_unique<AllaghStoixeivn>();
        f->Show();
        return *f;
    }
    // Picks by position, not by key: alpha is the first client in the list and beta the second,
    // and job counts from 0 within that client.
    void ChooseJob(int32_t client, int job)
    {
        f->List1[0]->ClickItem(client == alpha ? 0 : 1);
        f->List1[1]->ClickItem(job);
    }
    // Holds questions and success notes. Errors arrive as prompts of the Message kind, so the
    // tests of failures read the whole log instead.
    std::vector<forms::Prompt> Balloons() const
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == forms::Prompt::Balloon)
                out.push_back(p);
        return out;
    }

    int32_t alpha = 0, beta = 0;
    int minute = 0;
    std::unique_ptr<AllaghStoixeivn> f;
};

TEST_F(JobInstallerDataTest, ListsTheClientsAndTheJobsThatCanBeRead)
{
    const QString titled = AddJob(alpha, QStringLiteral("Κατοικία"));
    const QString untitled = AddJob(alpha, rt::Variant::Null());
    // Three entries that must not be listed: a file that does not exist, a path that leads out of
    // the program folder, and a file that is not a database.
    Register(alpha, QStringLiteral("missing.mdb"));
    Register(alpha, QStringLiteral("../tavlora.mdb"));
    WriteFile(dir.filePath(QStringLiteral("broken.mdb")), "not a database");
    Register(alpha, QStringLiteral("broken.mdb"));

    const auto jobs = ClientBook::JobTitles(*ClientBookDb, alpha);
    // Five jobs are registered for alpha, and the three unreadable ones are left out without an
    // error.
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].file, titled);
    EXPECT_EQ(jobs[1].title, untitled);

    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Αλλαγή πρωσοπικών στοιχείων σε έργο"));
    EXPECT_EQ(Items(f->List1[0]), (QStringList{"ΑΛΦΑ ΑΕ 094000000", "ΒΗΤΑ 099999999"}));
    EXPECT_EQ(f->List1[0]->ItemData(0), alpha);
    // Nothing is chosen at first, so there is no job to write to and the save button is off.
    EXPECT_EQ(f->List1[0]->ListIndex(), -1);
    EXPECT_FALSE(f->Command1[1]->Enabled());

    f->List1[0]->ClickItem(0);
    EXPECT_EQ(Items(f->List1[1]), (QStringList{"Κατοικία", untitled}));
    EXPECT_EQ(f->List1[1]->ItemData(0), jobs[0].key);
    EXPECT_EQ(f->List1[1]->ListIndex(), -1);
    // A client without jobs.
    f->List1[0]->ClickItem(1);
    // The two jobs of the client chosen before must be gone from the list.
    EXPECT_EQ(f->List1[1]->ListCount(), 0);
    EXPECT_FALSE(f->Command1[1]->Enabled());
}

TEST_F(JobInstallerDataTest, AnOldJobIsUpgradedBeforeItsBoxesFill)
{
    const QString file = QStringLiteral("0101250900%1.mdb").arg(alpha);
    // The values are written while the job is at version 1 and then carried through the steps to
    // 15, so the form meets data that has really been through earlier upgrades.
    MakeJobVersion1(dir.filePath(file));
    JobExec(file, QStringLiteral("update stoixeia_xrhsth set epvnymo = 'ΠΑΛΙΟΣ', onoma = null"));
    StepJobTo(dir.filePath(file), 15);
    Register(alpha, file);
    Open();
    int versionSeen = 0;
    // The form's own handler is kept and called after the probe; replacing it alone would switch
    // off what the form does on a change.
    const auto filled = f->Text1[0]->Change;
    f->Text1[0]->Change = [&, filled] {
        if (!versionSeen) {
            // The version is read through a second connection at the first change of the first
            // box, so it is the one stored in the file at that moment. Reading it after the choice
            // would not show whether the upgrade came before the filling.
            auto db = dao::OpenDatabase(dir.filePath(file));
            versionSeen = JobSchema::ReadVersion(*db, QStringLiteral("test"));
            db->Close();
        }
        filled();
    };
    ChooseJob(alpha, 0);
    EXPECT_EQ(versionSeen, JobSchema::CurrentVersion);
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("ΠΑΛΙΟΣ"));
    EXPECT_TRUE(f->Text1[1]->Text().isEmpty());
    EXPECT_TRUE(f->Text1[16]->Text().isEmpty());
    EXPECT_TRUE(f->Command1[1]->Enabled());
    // Filling the boxes fires their Change handlers, as the probe shows, yet it must not count as
    // an edit by the user.
    EXPECT_FALSE(f->JobDataChanged);
    // Choosing a job also sets the two globals to its file, which other windows read; the closing
    // test checks that CurrentFile is put back.
    EXPECT_EQ(CurrentFile, file);
    EXPECT_EQ(ParamText, file);
}

TEST_F(JobInstallerDataTest, SavingWritesTheTwentySixFieldsOfThatJobOnly)
{
    const QString first = AddJob(alpha, QStringLiteral("Πρώτο"));
    const QString second = AddJob(alpha, QStringLiteral("Δεύτερο"));
    // The fields this dialog does not show, set in the first job.
    JobExec(first, QStringLiteral("update stoixeia_xrhsth set Patronymo = 'ΠΕΤΡΟΣ', Fax = '210', onoma = null"));
    // The second job is recorded as well, to show that a save does not reach it.
    const QString firstBefore = Row(first), secondBefore = Row(second);
    Open();
    ChooseJob(alpha, 0);

    // Every box typed into: its field and a mark of its index.
    for (const auto& [index, box] : f->Text1) {
        // Sixty backspaces empty the box whatever it held, and then its mark is typed, for example
        // "Τ5" in box 5. A distinct text in each box reveals any two fields that are swapped.
        box->SetFocus();
        box->TypeText(QStringLiteral("\b").repeated(60) + QStringLiteral("Τ%1").arg(index));
    }
    EXPECT_TRUE(f->JobDataChanged);

    // No: nothing written, the edits stay.
    forms::Script::Answer(forms::vbNo);
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QStringLiteral("Να γίνει η αλλαγή των στοιχείων;"));
    // 36 is vbYesNo (4) plus vbQuestion (32).
    EXPECT_EQ(Balloons()[0].style, 36);
    EXPECT_EQ(Row(first), firstBefore);
    EXPECT_EQ(f->Text1[5]->Text(), QStringLiteral("Τ5"));
    EXPECT_TRUE(f->JobDataChanged);

    forms::Script::ClearLog();
    // With no scripted answer this time the question lets the save go ahead, so two balloons
    // follow: the question and the success note.
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    ASSERT_EQ(Balloons().size(), 2u);
    EXPECT_EQ(Balloons()[1].text, QStringLiteral("Η αλλαγή των στοιχείων έγινε με επιτυχία"));
    EXPECT_FALSE(f->JobDataChanged);
    EXPECT_TRUE(f->Command1[1]->Enabled());

    // The expected row is the old one with only the 26 fields of the dialog replaced by their
    // marks. The comparison therefore also proves that the fields it does not show, such as
    // Patronymo and Fax, keep their values.
    QStringList expected = firstBefore.split(u'|');
    int changed = 0;
    for (QString& field : expected)
        for (int i = 0; i < 26; ++i)
            if (field.section(u'=', 0, 0).compare(QLatin1String(AllaghStoixeivn::JobFields[i]), Qt::CaseInsensitive) == 0) {
                // The column name is kept as the database spells it, because the match with
                // JobFields ignores case.
                field = field.section(u'=', 0, 0) + QStringLiteral("=Τ%1").arg(i);
                ++changed;
            }
    // Confirms that every name in JobFields met a column; a misspelt one would lower the count.
    EXPECT_EQ(changed, 26);
    EXPECT_EQ(Row(first), expected.join(u'|'));
    EXPECT_TRUE(Row(first).contains(QStringLiteral("Patronymo=ΠΕΤΡΟΣ|")));
    EXPECT_EQ(Row(second), secondBefore);
}

// Empty (Null) fields show empty boxes; a save writes empty texts into them.
TEST_F(JobInstallerDataTest, NullFieldsShowEmptyAndAreSavedAsEmptyTexts)
{
    const QString job = AddJob(alpha, QStringLiteral("Πρώτο"));
    JobExec(job, QStringLiteral("update stoixeia_xrhsth set epvnymo = 'ΟΝΟΜΑ', Onoma = null, KWg = null"));
    Open();
    ChooseJob(alpha, 0);
    EXPECT_TRUE(f->Text1[1]->Text().isEmpty());
    EXPECT_TRUE(f->Text1[25]->Text().isEmpty());
    // Nothing was typed, so the save button works without an edit too.
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    ASSERT_EQ(Balloons().size(), 2u);
    EXPECT_EQ(Balloons()[1].text, QStringLiteral("Η αλλαγή των στοιχείων έγινε με επιτυχία"));
    const QString row = Row(job);
    // The bars on both sides pin down the whole field: the one in front keeps longer names ending
    // the same way from matching, and the one behind shows that the value is empty.
    EXPECT_TRUE(row.contains(QStringLiteral("|Onoma=|"), Qt::CaseInsensitive)) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("|KWg="), Qt::CaseInsensitive)) << row.toStdString();
    EXPECT_FALSE(row.contains(QStringLiteral("KWg=Null"), Qt::CaseInsensitive)) << row.toStdString();
}

TEST_F(JobInstallerDataTest, PermitNumbersOfBAndGTakeTenCharacters)
{
    AddJob(alpha, QStringLiteral("Έργο"));
    Open();
    ChooseJob(alpha, 0);
    // 30 characters exceed both limits, so the length left in each box is its limit: 20 for box
    // 10, and 10 for boxes 16 and 22.
    for (int i : {10, 16, 22}) {
        f->Text1[i]->SetFocus();
        f->Text1[i]->TypeText(QString(30, u'7'));
    }
    EXPECT_EQ(f->Text1[10]->Text().size(), 20);
    EXPECT_EQ(f->Text1[16]->Text().size(), 10);
    EXPECT_EQ(f->Text1[22]->Text().size(), 10);
}

TEST_F(JobInstallerDataTest, ClosingAsksOnlyAfterAnEditAndPutsTheCurrentFileBack)
{
    AddJob(alpha, QStringLiteral("Έργο"));
    // Set before the form opens, since what it puts back on closing is the value it found.
    CurrentFile = QStringLiteral("chosen.mdb");
    Open();
    ChooseJob(alpha, 0);
    EXPECT_NE(CurrentFile, QStringLiteral("chosen.mdb"));
    f->Text1[3]->SetFocus();
    f->Text1[3]->TypeText(QStringLiteral("Χ"));
    // No means stay: the form remains open with the typed letter still at the end of the box.
    forms::Script::Answer(forms::vbNo);
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QStringLiteral("Υπάρχουν αλλαγές στα στοιχεία και θα χαθούν. \r Να συνεχίσω;"));
    EXPECT_FALSE(f->isHidden());
    EXPECT_TRUE(f->Text1[3]->Text().endsWith(u'Χ'));

    // Choosing the job again drops the edit without a question.
    f->List1[1]->ClickItem(0);
    EXPECT_FALSE(f->JobDataChanged);
    forms::Script::ClearLog();
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    // Choosing the job again cleared the edit flag, so closing asks nothing.
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(CurrentFile, QStringLiteral("chosen.mdb"));
}

TEST_F(JobInstallerDataTest, JobsThatFailAreReportedAndKeepTheEdits)
{
    // A job whose version is no version at all: not upgraded, not shown.
    const QString unknown = AddJob(alpha, QStringLiteral("Άγνωστο"));
    JobExec(unknown, QStringLiteral("update taytothta set ariumos_ekdoshs = 0"));
    // A job without the installer's row: the save adds it.
    const QString rowless = AddJob(alpha, QStringLiteral("Χωρίς"));
    JobExec(rowless, QStringLiteral("delete from stoixeia_xrhsth"));
    Open();

    ChooseJob(alpha, 0);
    // The failed choice gives a single error, and the save button stays off because no job has
    // been loaded.
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    EXPECT_FALSE(f->Command1[1]->Enabled());
    EXPECT_TRUE(f->Text1[0]->Text().isEmpty());

    f->List1[1]->ClickItem(1);
    // A missing row is no obstacle to choosing the job: the boxes are empty and can be filled.
    EXPECT_TRUE(f->Command1[1]->Enabled());
    f->Text1[0]->SetFocus();
    f->Text1[0]->TypeText(QStringLiteral("ΝΕΟΣ"));
    // Another program holds the job: the save fails and the edit stays.
    auto other = dao::OpenDatabase(dir.filePath(rowless));
    // The update inside an open transaction keeps the job locked for writing until the rollback
    // below.
    other->BeginTrans();
    other->Execute(QStringLiteral("update taytothta set ergo = 'Χ'"));
    forms::Script::ClearLog();
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    // The question comes first and the error second, so the save was confirmed before it failed.
    ASSERT_EQ(forms::Script::Log().size(), 2u);
    EXPECT_TRUE(forms::Script::Log()[1].text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    EXPECT_TRUE(f->JobDataChanged);
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("ΝΕΟΣ"));
    other->Rollback();
    other->Close();
    // The failed save must not leave a row behind; an empty text means that the table still has
    // none.
    EXPECT_TRUE(Row(rowless).isEmpty());

    // The same click succeeds once the lock is gone, without typing again, because the failure
    // kept both the text and the edit flag.
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    EXPECT_FALSE(f->JobDataChanged);
    // The row is added with the typed name, and a box left untouched is stored as an empty text,
    // not as Null.
    EXPECT_TRUE(Row(rowless).startsWith(QStringLiteral("epvnymo=ΝΕΟΣ|Onoma=|")));
}

// The main window's open-job button opens the job chosen in the window,
// whichever job the dialogs of the help menu worked on.
TEST_F(JobInstallerDataTest, TheMainWindowKeepsItsChosenJob)
{
    const QString mine = AddJob(alpha, QStringLiteral("Δικό μου"));
    AddJob(beta, QStringLiteral("Άλλο"));
    LoggedUserRights = UserRights{true, true, true, true, true, true, true};
    Pelatologio w;
    w.Load();
    w.DBList1[0]->ClickItem(0);
    // Choosing the cell makes alpha's job the current file; the assertion below stops the test if
    // that did not happen.
    w.G1[0]->ClickCell(1, 2);
    ASSERT_EQ(CurrentFile, mine);
    // The dialog is set to beta's job and then closed, so CurrentFile is changed by it for a
    // while.
    forms::Script::OnModal([this](QWidget* form) {
        auto* d = static_cast<AllaghStoixeivn*>(form);
        d->List1[0]->ClickItem(1);
        d->List1[1]->ClickItem(0);
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
    });
    w.bohuhtiko[30]->trigger();
    forms::Script::OnModal([](QWidget*) {});
    w.bohuhtiko[40]->trigger();
    // Recorded inside the modal sheet, because what matters is the current file at the moment the
    // job opens, not after the sheet has closed.
    QString opened;
    forms::Script::OnModal([&](QWidget* sheet) {
        opened = CurrentFile;
        static_cast<NeoErgo*>(sheet)->Command1_Click(1);
    });
    w.Command1[5]->click();
    EXPECT_EQ(opened, mine);
}

} // namespace
