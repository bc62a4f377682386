// The main window: start-up, rights, menus, the client book and the jobs of
// a client, driven headless through its handlers on a fresh program folder.
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/AllaghStoixeivn.h"
#include "quotation/documents/AntigrafhErgoy.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/clientbook/FR_Backup.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/jobs/Preferense.h"
#include "quotation/db/DeliveredDatabases.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/PasswordsInternal.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include "tests/support/InstalledProgram.h"

namespace {

// Section name passed to every settings call of the start-up test, so that the delete, the save
// and the reads meet the same values.
const QString Variables = QStringLiteral("Variables");

// The sample client, in the order of the nine Text1 boxes: 0 is the name, 1 the responsible
// person, 6 the tax number, 7 the town. The name has a blank at each end on purpose, so a test
// that looks for it without them also proves the trimming. Box 3 is left empty to see how a
// missing value is stored.
const QStringList Papadopoulos = {QStringLiteral(" ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ "), QStringLiteral("ΓΙΑΝΝΗΣ"),
                                  QStringLiteral("2101234567"), QString(), QStringLiteral("ΟΔΟΣ 1"),
                                  QStringLiteral("Α ΑΘΗΝΩΝ"), QStringLiteral("123456789"),
                                  QStringLiteral("ΑΘΗΝΑ"), QStringLiteral("11111")};

// Fixture that drives one window over a freshly installed program. Most helpers call the click
// handlers directly, so a handler also runs when its button is disabled; tests that care about
// focus, keys or the mouse show the window first. Answers and modal actions are queued in
// forms::Script before the press that needs them, because the handler does not return until its
// questions and forms are done. Results are read from the controls, the globals CurrentClientKey,
// CurrentFile and JobDb, the script's log and the tables themselves.
class MainWindowTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        // All rights are granted after the base set-up, so that a test finds the buttons that
        // depend on a right enabled unless it narrows the rights itself before Open.
        LoggedUserRights = UserRights{true, true, true, true, true, true, true};
    }
    void TearDown() override
    {
        // The window goes first, in the reverse order of the set-up, so that its destructor still
        // finds what the base fixture provides.
        w.reset();
        InstalledProgramTest::TearDown();
    }
    // Builds the window and runs its Load without showing it. The assignment constructs the new
    // window before it destroys the old one, so a test that opens a second window calls w.reset()
    // first; otherwise two windows would share the globals for a moment.
    Pelatologio& Open()
    {
        w = std::make_unique<Pelatologio>();
        w->Load();
        return *w;
    }
    // Fills all nine boxes whatever the length of the list. A short list is padded with empty
    // text: the seven fields of a ΝΕΟΣ client leave boxes 7 and 8 empty instead of keeping the
    // town and postcode of the client shown before.
    void Type(const QStringList& fields)
    {
        for (int i = 0; i < 9; ++i)
            w->Text1[i]->SetText(i < fields.size() ? fields[i] : QString());
    }
    // Types the fields and presses the add button. It checks nothing, because tests use it for
    // refused clients as well as for accepted ones; the caller looks at the list, the table or the
    // prompts.
    void AddClient(const QStringList& fields)
    {
        Type(fields);
        w->Command1_Click(0);
    }
    // Looks for an exact match, so the name must be given trimmed, as the list shows it. Gives -1
    // when the name is absent, which tests use to prove that a client was deleted or refused.
    int ListIndexOf(const QString& name)
    {
        for (int i = 0; i < w->DBList1[0]->ListCount(); ++i)
            if (w->DBList1[0]->List(i) == name)
                return i;
        return -1;
    }
    // The index goes to the list unchecked, so the client must be listed already; the same holds
    // for DblClickClient.
    void ClickClient(const QString& name) { w->DBList1[0]->ClickItem(ListIndexOf(name)); }
    // Deletes the first job of the grid, answering yes to the question.
    void DeleteFirstJob()
    {
        // A double click is needed here: a single click chooses the job but leaves the delete
        // button disabled. Row 0 is the header, so the first job is row 1.
        w->G1[0]->DblClickCell(1, 2);
        forms::Script::Answer(forms::vbYes);
        w->Command1_Click(6);
    }
    void DblClickClient(const QString& name) { w->DBList1[0]->DblClickItem(ListIndexOf(name)); }
    // Reads the first column of the first row as a number. With count(*) a row is sure to come
    // back; any other query, such as one that fetches a key, must be certain to find one.
    long Count(const QString& sql, const std::vector<rt::Variant>& params = {})
    {
        auto rs = ClientBookDb->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return (*rs)[0].toLong();
    }
    // The prompts of one kind that the script has seen, in order.
    static std::vector<const forms::Prompt*> Prompts(forms::Prompt::Kind kind)
    {
        // The result points into the script's own log and copies nothing, so it has to be used
        // before the log is cleared or grows.
        std::vector<const forms::Prompt*> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind)
                out.push_back(&p);
        return out;
    }
    static std::vector<const forms::Prompt*> Balloons() { return Prompts(forms::Prompt::Balloon); }
    static std::vector<const forms::Prompt*> Messages() { return Prompts(forms::Prompt::Message); }
    // Gives empty text when no balloon was shown, so a comparison with the expected text fails in
    // the ordinary way and does not read past an empty list.
    QString LastBalloon()
    {
        const auto b = Balloons();
        return b.empty() ? QString() : b.back()->text;
    }
    // Makes a job for the client shown through the new-job form, answering Yes,
    // and returns through the job sheet.
    QString NewJob()
    {
        // These locals are filled from inside the job sheet. The modal action may hold them by
        // reference because it runs during the press of button 3 below, before this method
        // returns.
        QString sheetTitle, made;
        bool sheetHadDb = false;
        // One answer and two modal actions are queued in the order in which the forms appear: the
        // new-job form, then the job sheet. A client must be shown beforehand, since button 3
        // makes the job for CurrentClientKey.
        forms::Script::Answer(forms::vbYes);
        forms::Script::OnModal([](QWidget* f) { static_cast<AntigrafhErgoy*>(f)->Command1_Click(1); });
        forms::Script::OnModal([&](QWidget* f) {
            auto* sheet = static_cast<NeoErgo*>(f);
            // The open database and the file name are noted while the sheet is still up, because
            // pressing the sheet's button 1 closes the job database.
            sheetHadDb = JobDb != nullptr;
            sheetTitle = sheet->windowTitle();
            made = CurrentFile;
            sheet->Command1_Click(1);
        });
        w->Command1_Click(3);
        EXPECT_TRUE(sheetHadDb);
        EXPECT_EQ(sheetTitle, QStringLiteral("Στοιχεία έργου - ταβλοράς"));
        EXPECT_EQ(JobDb, nullptr);       // the sheet closed the job on its way out
        EXPECT_FALSE(made.isEmpty());
        return made;
    }

    // Opens the window, adds Papadopoulos, shows him and makes him one job;
    // gives his key and the job's file name.
    QString ClientWithAJob(int32_t& client)
    {
        // Leaves the window open with the client shown. The key comes back through the parameter
        // because the return value is already taken by the file name.
        Open();
        AddClient(Papadopoulos);
        ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
        client = CurrentClientKey;
        return NewJob();
    }

    // Null until Open has run. The helpers that work on the window use it without a check, so Open
    // comes first in a test.
    std::unique_ptr<Pelatologio> w;
};

TEST_F(MainWindowTest, StartUpWritesTheRegistryAndAsksForPersonalDataOnce)
{
    // Without this setting the program takes the start for its first one and opens the form for
    // personal data.
    win32::DeleteSetting(QStringLiteral("Tavlora"), Variables, QStringLiteral("TrexeiPrvthFora"));
    Open();
    EXPECT_EQ(win32::GetSetting(QStringLiteral("Tavlora"), Variables, QStringLiteral("Path")), dir.path());
    EXPECT_EQ(win32::GetSetting(QStringLiteral("Tavlora"), Variables, QStringLiteral("Version_tavlora")),
              QStringLiteral("3.0.0"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ταβολρά ηλεκτρολογικής εγκατάστασης και σχεδίου ver. 3.0.0"));
    // Exactly one prompt is allowed: the form for personal data. The size is asserted before the
    // entry is read, so an empty log stops the test here.
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Modal);
    EXPECT_EQ(forms::Script::Log()[0].title, QStringLiteral("Στοιχεία χρήστη"));
    EXPECT_EQ(w->Height(), 10455);
    // The panel starts empty, with no client and no job.
    for (int i : {1, 2, 3, 5, 6})
        EXPECT_FALSE(w->Command1[i]->isEnabled()) << i;
    // No rows at all means that no client is shown. A client without jobs gives one row, the
    // header, so the two states can be told apart by the row count.
    EXPECT_EQ(w->G1[0]->Rows(), 0);
    EXPECT_EQ(CurrentClientKey, 0);
    EXPECT_TRUE(CurrentFile.isEmpty());

    // Second start. The old window is destroyed and the log cleared first, and the test stores the
    // mark itself, so the silence checked below depends on the mark alone and not on what the
    // first start left behind.
    w.reset();
    forms::Script::ClearLog();
    win32::SaveSetting(QStringLiteral("Tavlora"), Variables, QStringLiteral("TrexeiPrvthFora"), QStringLiteral("1"));
    Open();
    EXPECT_TRUE(forms::Script::Log().empty());
}

TEST_F(MainWindowTest, RightsEnableTheirButtonAndMenuEntry)
{
    // Pairs a member of UserRights with the control it governs, so one loop can grant each right
    // in turn through the member pointer.
    struct Case { bool UserRights::*right; std::function<bool(Pelatologio&)> enabled; };
    const Case cases[] = {
        {&UserRights::naBlepeiStoixeiaProsvpikoy, [](Pelatologio& p) { return p.Command1[8]->isEnabled(); }},
        {&UserRights::NablepeiOikonomika, [](Pelatologio& p) { return p.Command1[9]->isEnabled(); }},
        {&UserRights::NaBlepeiProsvpikaStoixeia, [](Pelatologio& p) { return p.Command1[7]->isEnabled(); }},
        {&UserRights::NaBlepeiThKentrikh, [](Pelatologio& p) { return p.bohuhtiko[40]->Enabled(); }},
    };
    for (const Case& only : cases) {
        // Starts from no rights and grants one. The rights must be set before Open, which is why
        // each round builds its own window.
        LoggedUserRights = UserRights{};
        LoggedUserRights.*only.right = true;
        Open();
        // Both references point into the same array, so comparing addresses tells whether this is
        // the case whose right was granted. Four rounds of four checks give sixteen results, of
        // which the four on the diagonal must be enabled.
        for (const Case& c : cases)
            EXPECT_EQ(c.enabled(*w), &c == &only);
        // Rights that do not concern this window leave the rest alone.
        EXPECT_TRUE(w->Command1[0]->isEnabled());
        EXPECT_TRUE(w->Command1[4]->isEnabled());
        // The window must be gone before the next round changes the rights and opens another.
        w.reset();
    }
}

TEST_F(MainWindowTest, MenusFollowTheBoxAndSetTheReportSelector)
{
    Open();
    w->Show();
    // Opens the menu and hides it at once. popup returns without waiting for a choice, so the test
    // goes on, yet the menu has been through its opening, as it would be when the user pulls it
    // down.
    auto dropDown = [&] {
        w->mnuBohuitika->popup(QPoint(0, 0));
        w->mnuBohuitika->hide();
    };
    dropDown();
    EXPECT_FALSE(w->bohuhtiko[50]->Enabled());
    // Entry 50 follows the box: it is disabled while the box is off and enabled once the box is
    // on. The menu is dropped again after the click and before the entry is read.
    w->SSCheck1->click();
    dropDown();
    EXPECT_TRUE(w->bohuhtiko[50]->Enabled());

    for (int i : {110, 120, 130, 140, 160})
        EXPECT_FALSE(w->Ektypvseis[i]->Enabled()) << i;
    // The indexes have gaps, so code that walks the print entries must ask Exists or go through
    // the collection itself, as the loop below does.
    EXPECT_FALSE(w->Ektypvseis.Exists(150));
    // Each print entry gives the print form its own index.
    for (const auto& [index, entry] : w->Ektypvseis) {
        // A disabled entry is passed over before a modal action is queued for it; an action that
        // no form used up would wait for the form of a later entry.
        if (!entry->Enabled())
            continue;
        // Starts at 0 in each round, so an entry that opens no form cannot pass with the value of
        // the entry before it. The selector is read while the form is open, for example 70 for
        // entry 70.
        float seen = 0;
        forms::Script::OnModal([&seen](QWidget*) { seen = ReportSelector; });
        entry->trigger();
        EXPECT_EQ(seen, float(index));
    }

    // The add-price-list entry opens the base price list for the categories form.
    int categories = -1;
    // The starting value -1 differs from an empty list, so a form that did not open and a form
    // without categories both fail the check that the count is above zero.
    forms::Script::OnModal([&](QWidget* f) { categories = static_cast<Preferense*>(f)->DBList1[0]->ListCount(); });
    w->bohuhtiko[40]->trigger();
    // The job chosen in the window (none here) is the current file again.
    EXPECT_TRUE(CurrentFile.isEmpty());
    // Unlike the job sheet, which leaves JobDb null, the categories entry leaves the database open
    // behind it.
    ASSERT_NE(JobDb, nullptr);
    EXPECT_GT(categories, 0);

    // Ending the program only raises a counter here, so the test can go on and end it a second
    // time with button 4.
    w->arxeio[10]->trigger();
    EXPECT_EQ(ended, 1);
    w->Command1[4]->click();
    EXPECT_EQ(ended, 2);
}

TEST_F(MainWindowTest, EveryButtonAndEntryOpensItsForm)
{
    Open();
    AddClient(Papadopoulos);
    // Each press must open one form, known by its title. No modal action is queued, so a form is
    // only logged and the press returns without anything being pressed on it.
    struct Case { std::function<void(Pelatologio&)> press; const char* title; };
    const Case cases[] = {
        {[](Pelatologio& p) { p.Command1[7]->click(); }, "Στοιχεία χρήστη"},
        {[](Pelatologio& p) { p.Command1[8]->click(); }, "Διαχείριση προσωπικού"},
        {[](Pelatologio& p) { p.Command1[9]->click(); }, "Ταμείο"},
        {[](Pelatologio& p) { p.Bohuitiko[10]->trigger(); }, "Φύλαξη αρχείων"},
        {[](Pelatologio& p) { p.Bohuitiko[20]->trigger(); }, "Επαναφορά αρχείων"},
        {[](Pelatologio& p) { p.bohuhtiko[30]->trigger(); }, "Αλλαγή πρωσοπικών στοιχείων σε έργο"},
        {[](Pelatologio& p) { p.bohuhtiko[40]->trigger(); }, "Ορισμός Κατηγοριών"},
        {[](Pelatologio& p) { p.bohuhtiko[50]->trigger(); }, "Αλλαγή ΦΠΑ"},
        // The print hub keeps its design caption until it is shown.
        {[](Pelatologio& p) { p.Ektypvseis[70]->trigger(); }, "Form1"},
    };
    for (const Case& c : cases) {
        // The client is chosen again for each case because the form opened before may have emptied
        // the panel, as backup and restore do.
        ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
        forms::Script::ClearLog();
        c.press(*w);
        ASSERT_EQ(forms::Script::Log().size(), 1u) << c.title;
        EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Modal);
        EXPECT_EQ(forms::Script::Log()[0].title, QString::fromUtf8(c.title));
    }
    // Backup and restore leave the client panel empty, the list read again.
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    w->Bohuitiko_Click(10);
    EXPECT_EQ(CurrentClientKey, 0);
    EXPECT_TRUE(w->Text1[0]->Text().isEmpty());
    // One client, not two: the list is cleared before it is read again.
    EXPECT_EQ(w->DBList1[0]->ListCount(), 1);
}

TEST_F(MainWindowTest, RequiredFieldsAreAskedOneAtATime)
{
    Open();
    // Boxes 0, 1 and 6 are the required ones. Each case spoils one and leaves the other two
    // filled, so a single balloon must name exactly that box.
    struct Case { int emptyBox; const char* balloon; };
    const Case cases[] = {{0, "Η επωνυμία του πελάτη είναι υποχρεωτικό να συμπληρωθεί"},
                          {1, "Ο υπεύθυνος είναι υποχρεωτικό να συμπληρωθεί"},
                          {6, "To ΑΦΜ είναι υποχρεωτικό να συμπληρωθεί"}};
    for (const Case& c : cases) {
        QStringList fields = Papadopoulos;
        // Two blanks instead of empty text: a box that holds nothing but blanks counts as not
        // filled in.
        fields[c.emptyBox] = QStringLiteral("  ");
        forms::Script::ClearLog();
        AddClient(fields);
        EXPECT_EQ(LastBalloon(), QString::fromUtf8(c.balloon));
        EXPECT_EQ(Balloons().size(), 1u);
    }
    // Checked once after the three attempts, so it proves that none of them stored a client.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio")), 0);
}

TEST_F(MainWindowTest, AddChangeAndDuplicateClient)
{
    Open();
    AddClient(Papadopoulos);
    ASSERT_EQ(w->DBList1[0]->ListCount(), 1);
    // The sample name was typed with blanks around it and is listed without them.
    EXPECT_EQ(w->DBList1[0]->List(0), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    {
        auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select * from Pelatologio"), dao::dbOpenSnapshot);
        // Box i is stored in column i + 1, because the key stands in column 0. So the name of box
        // 0 is Fields(1), the empty box 3 is Fields(4) and the tax number of box 6 is Fields(7).
        EXPECT_EQ(rs->Fields(1).Value().toText(), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
        EXPECT_EQ(rs->Fields(4).Value().toText(), QString());     // never Null
        EXPECT_EQ(rs->Fields(7).Value().toText(), QStringLiteral("123456789"));
    }
    // A successful add empties the panel, ready for the next client.
    EXPECT_TRUE(w->Text1[0]->Text().isEmpty());

    // The same client again is refused and nothing is kept.
    forms::Script::ClearLog();
    AddClient(Papadopoulos);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Υπάρχει ξανά καταχωρημένος ο πελάτης"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio")), 1);
    EXPECT_EQ(w->DBList1[0]->ListCount(), 1);

    // A click shows the client; a double click allows the change.
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    EXPECT_EQ(w->Text1[1]->Text(), QStringLiteral("ΓΙΑΝΝΗΣ"));
    EXPECT_NE(CurrentClientKey, 0);
    // A single click shows the client but keeps change and delete locked, so a record is not
    // altered by merely browsing the list. New job needs no more than the single click.
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_TRUE(w->Command1[3]->isEnabled());
    EXPECT_FALSE(w->Command1[5]->isEnabled());    // no jobs yet
    EXPECT_EQ(w->G1[0]->Rows(), 1);
    DblClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_TRUE(w->Command1[2]->isEnabled());
    // The trailing blank is part of the test: the count after the Yes looks for the town without
    // it, so the change must trim its fields just as the add does.
    w->Text1[7]->SetText(QStringLiteral("ΠΑΤΡΑ "));
    // The No comes first while the town is still the old one, so the query for ΑΘΗΝΑ shows that a
    // refused change writes nothing. The edited text stays in the box for the second press.
    forms::Script::Answer(forms::vbNo);
    w->Command1_Click(1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio where Polh='ΑΘΗΝΑ'")), 1);
    forms::Script::Answer(forms::vbYes);
    w->Command1_Click(1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio where Polh='ΠΑΤΡΑ'")), 1);
    // After a stored change no client is chosen any more, and a further change needs a new double
    // click.
    EXPECT_EQ(CurrentClientKey, 0);
    EXPECT_FALSE(w->Command1[1]->isEnabled());
}

TEST_F(MainWindowTest, NameRefusesPunctuationAsTyped)
{
    Open();
    // Letters are turned into capitals, the full stop, comma, hyphen, slash, apostrophe and
    // exclamation mark are dropped, and the blank and the colon stay. Real key events are sent,
    // since the filter works on typing.
    QTest::keyClicks(w->Text1[0], QStringLiteral("a.b,c-d/e'f g:h!"));
    EXPECT_EQ(w->Text1[0]->Text(), QStringLiteral("ABCDEF G:H"));
    // The tax number keeps digits only: of 1, 2, a, 3 the letter is lost and 123 remains.
    QTest::keyClicks(w->Text1[6], QStringLiteral("12a3"));
    EXPECT_EQ(w->Text1[6]->Text(), QStringLiteral("123"));
}

TEST_F(MainWindowTest, EnterWalksTheClientBoxesInTheirOrder)
{
    Open();
    w->Show();
    // QApplication::focusWidget reports a widget of the active window, so without this call it
    // could give null although the box has the focus.
    QApplication::setActiveWindow(w.get());
    // Enter from each box goes to the next box by number (the tax number
    // stands second in the right-hand column, between tax office and town),
    // and from the last box to the add button.
    for (int i = 0; i < 9; ++i) {
        w->Text1[i]->setFocus();
        QTest::keyClick(w->Text1[i], Qt::Key_Return);
        // The casts give both branches the common type QWidget*, as a box and a button are
        // different classes. For i = 8 there is no box 9, and the add button is expected.
        QWidget* next = i < 8 ? static_cast<QWidget*>(w->Text1[i + 1]) : static_cast<QWidget*>(w->Command1[0]);
        EXPECT_EQ(QApplication::focusWidget(), next) << i;
    }
}

TEST_F(MainWindowTest, NewJobOpenAndDelete)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    // The name is ten digits for the day and time, followed by the client's key: key 1 gives
    // 05032610201.mdb. Its smallest unit is the minute, so two jobs of one client in the same
    // minute would share a name.
    EXPECT_EQ(file, QStringLiteral("0503261020") + QString::number(client) + QStringLiteral(".mdb"));
    ASSERT_TRUE(QFile::exists(dir.filePath(file)));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores where aa_pelath=? and onoma_arxeioy=?"),
                    {rt::Variant(client), rt::Variant(file)}),
              1);
    {
        // Making a job also writes one row to the cash book. Its kind is -1, which sets it apart
        // from a movement of kind 0: the row made with the job does not stop the job from being
        // deleted, while a movement does.
        auto cash = ClientBookDb->OpenRecordset(QStringLiteral("select * from Oikonomika"), dao::dbOpenSnapshot);
        ASSERT_EQ(cash->RecordCount(), 1);
        EXPECT_EQ((*cash)[QStringLiteral("eidos_eggrafhs")].toLong(), -1);
        EXPECT_EQ((*cash)[QStringLiteral("aa_pelath")].toLong(), client);
        EXPECT_EQ((*cash)[QStringLiteral("Pelaths")].toText(), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
        EXPECT_EQ((*cash)[QStringLiteral("memos")].toText(), QStringLiteral("Κίνηση από δημιουργία έργου"));
        EXPECT_EQ((*cash)[QStringLiteral("hmeromhnia")].toDate(), rt::NoDate());
    }
    // The job list shows it, with the job database's title and flag.
    forms::FlexGrid& g = *w->G1[0];
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Τίτλος έργου"));
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Επιμ/ση"));
    // The two hidden columns carry data for the handlers, not for the user: column 1 holds the
    // file name of the job in that row.
    EXPECT_TRUE(g.ColHidden(0) && g.ColHidden(1));
    EXPECT_EQ(g.ColWidth(2), 4900);
    EXPECT_EQ(g.TextMatrix(1, 1), file);
    {
        // The title and the flag are not in the client book but in the job's own database, so the
        // test opens that file itself and compares. The flag appears in the grid as the text True
        // or False.
        auto job = dao::OpenDatabase(dir.filePath(file));
        auto t = job->OpenRecordset(QStringLiteral("select ergo, exei_ginei_epimetrhsh from taytothta"),
                                    dao::dbOpenSnapshot);
        EXPECT_EQ(g.TextMatrix(1, 2), t->Fields(0).Value().toText());
        EXPECT_EQ(g.TextMatrix(1, 3), t->Fields(1).Value().toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    }
    EXPECT_TRUE(w->Command1[5]->isEnabled());

    // Open before choosing a row is refused; after a click the sheet opens
    // with measurement and budget allowed.
    forms::Script::ClearLog();
    // The button is enabled because the client has jobs, but no row is chosen yet, so the handler
    // has to refuse by itself.
    w->Command1_Click(5);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Δεν έχεται επιλέξει το έργο"));
    g.ClickCell(1, 2);
    EXPECT_EQ(CurrentFile, file);
    // A single click is enough to open a job but not to delete it.
    EXPECT_FALSE(w->Command1[6]->isEnabled());
    bool measurement = false;
    // The two buttons are examined while the sheet is up, and the sheet is then left through its
    // button 1, which also closes the job database.
    forms::Script::OnModal([&](QWidget* f) {
        auto* sheet = static_cast<NeoErgo*>(f);
        measurement = sheet->Command1[2]->isEnabled() && sheet->Command1[3]->isEnabled();
        sheet->Command1_Click(1);
    });
    w->Command1_Click(5);
    EXPECT_TRUE(measurement);
    EXPECT_EQ(JobDb, nullptr);

    // Delete: No keeps it, Yes removes file, job row and its cash row.
    g.DblClickCell(1, 2);
    EXPECT_TRUE(w->Command1[6]->isEnabled());
    forms::Script::Answer(forms::vbNo);
    w->Command1_Click(6);
    EXPECT_TRUE(QFile::exists(dir.filePath(file)));
    forms::Script::ClearLog();
    forms::Script::Answer(forms::vbYes);
    w->Command1_Click(6);
    // The question is itself a balloon. As it is still the last one after the Yes, no refusal or
    // other notice followed it.
    EXPECT_EQ(LastBalloon(), QStringLiteral("Να γίνει η διαγραφή του έργου;"));
    EXPECT_FALSE(QFile::exists(dir.filePath(file)));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Oikonomika")), 0);
    // Back to the header alone; with no job left, open and delete are disabled again.
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_FALSE(w->Command1[5]->isEnabled());
    EXPECT_FALSE(w->Command1[6]->isEnabled());
}

TEST_F(MainWindowTest, JobInUseIsNotDeleted)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    // Count serves here to fetch the key of the one job in the table.
    const long job = Count(QStringLiteral("select aa from Tavlores"));
    struct Case { const char* insert; const char* balloon; };
    const Case cases[] = {
        {"insert into Oikonomika (aa_pelath, AA_ergo, eidos_eggrafhs, Esoda) values (?, ?, 0, 100)",
         "Το έργο χρησιμοποιείτε στο ταμείο και δεν μπορεί να σβήσει"},
        {"insert into XrevshYpallhloy (AA_Peleath, AA_ergo) values (?, ?)",
         "Το έργο χρησιμοποιήτε στους υπαλλήλους και δεν μπορεί να σβήσει"},
    };
    // No answer is queued in either round. The single balloon is the refusal, so the user is not
    // asked to confirm a deletion that cannot be carried out.
    for (const Case& c : cases) {
        ClientBookDb->Execute(QString::fromUtf8(c.insert), dao::dbFailOnError,
                              {rt::Variant(client), rt::Variant(int32_t(job))});
        ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
        w->G1[0]->DblClickCell(1, 2);
        forms::Script::ClearLog();
        w->Command1_Click(6);
        ASSERT_EQ(Balloons().size(), 1u);
        EXPECT_EQ(LastBalloon(), QString::fromUtf8(c.balloon));
        EXPECT_TRUE(QFile::exists(dir.filePath(file)));
        EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
        // Takes away the movement of the first round, so that the second round meets the
        // employees' row alone. The row of kind -1 that came with the job stays.
        ClientBookDb->Execute(QStringLiteral("delete from Oikonomika where eidos_eggrafhs=0"));
    }
}

TEST_F(MainWindowTest, ClientWithJobsOrMovementsIsNotDeleted)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    // A double click comes first each time because it enables the delete button for this client.
    // The log is cleared after it, so the balloon returned belongs to the deletion.
    auto tryDelete = [&] {
        DblClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
        forms::Script::ClearLog();
        w->Command1_Click(2);
        return LastBalloon();
    };
    // One job (with its one cash row): the job keeps the client.
    EXPECT_EQ(tryDelete(), QStringLiteral("Ο πελάτης έχει έργα και δεν μπορεί να σβήσει"));
    // A second job means a second cash row: the cash book's message comes first.
    rt::SetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(10, 21, 0)));
    // The clock has moved on by a minute so that the second job gets a file name of its own. The
    // client is chosen again because NewJob works on the client shown.
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    NewJob();
    EXPECT_EQ(tryDelete(), QStringLiteral("Ο πελάτης χρησιμοποιείτε στο ταμείο και δεν μπορεί να σβήσει"));
    ClientBookDb->Execute(QStringLiteral("insert into XrevshYpallhloy (AA_Peleath, AA_ergo) values (?, 0)"),
                          dao::dbFailOnError, {rt::Variant(client)});
    ClientBookDb->Execute(QStringLiteral("delete from Oikonomika where onoma_arxeioy_ergoy<>?"), 0,
                          {rt::Variant(file)});
    // The book now holds two jobs, one cash row and one charge. The charge is named although jobs
    // exist too, so the employees are checked before the jobs; the step before showed the same for
    // the cash book.
    EXPECT_EQ(tryDelete(), QStringLiteral("Ο πελάτης χρησιμοποιείτε στους υπαλλήλους και δεν μπορεί να σβήσει"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio")), 1);

    // A client without jobs, cash rows or charges goes after a Yes.
    AddClient({QStringLiteral("ΝΕΟΣ"), QStringLiteral("Α"), QString(), QString(), QString(), QString(),
               QStringLiteral("999")});
    // The double click selects the new client and frees the delete button; the Yes then confirms.
    // This client has no rows in the other tables, so the question is reached.
    DblClickClient(QStringLiteral("ΝΕΟΣ"));
    forms::Script::Answer(forms::vbYes);
    w->Command1_Click(2);
    EXPECT_EQ(ListIndexOf(QStringLiteral("ΝΕΟΣ")), -1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio")), 1);
}

TEST_F(MainWindowTest, SecondNewJobInTheSameMinuteDoesNotOverwriteTheFirst)
{
    Open();
    AddClient(Papadopoulos);
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    // Calls the maker of jobs directly, without the form, since only the files and rows matter
    // here.
    const QString file = AntigrafhErgoy::MakeNewJob(*ClientBookDb, CurrentClientKey, QStringLiteral("Π"));
    // Marks the cash row of the first job, so a row that was replaced by the second attempt would
    // be noticed even if the number of rows stayed the same.
    ClientBookDb->Execute(QStringLiteral("update Oikonomika set memos='first'"));
    // The clock has not moved, so the second call arrives at the same file name and must end with
    // the duplicate-key error. ADD_FAILURE does not stop the test, so the checks on the first job
    // run in either case.
    try {
        AntigrafhErgoy::MakeNewJob(*ClientBookDb, CurrentClientKey, QStringLiteral("Π"));
        ADD_FAILURE() << "a second job of the same name was made";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), dao::errDuplicateKey);
    }
    // Undoing the failed attempt must not touch this file: it has the same name but belongs to the
    // job that succeeded.
    EXPECT_TRUE(QFile::exists(dir.filePath(file)));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Oikonomika where memos='first'")), 1);
}

TEST_F(MainWindowTest, BaseBoxOpensThePriceListInTheJobSheet)
{
    Open();
    // With the box on, the window works on the price list instead of a client: the client list is
    // locked, new job is disabled, and open is enabled although no job is chosen.
    w->SSCheck1->click();
    EXPECT_FALSE(w->DBList1[0]->isEnabled());
    EXPECT_TRUE(w->Command1[5]->isEnabled());
    EXPECT_FALSE(w->Command1[3]->isEnabled());
    QString opened;
    forms::Script::OnModal([&](QWidget* f) {
        // Taken while the sheet is open, since its button 1 closes the database.
        opened = JobDb ? JobDb->Name() : QString();
        static_cast<NeoErgo*>(f)->Command1_Click(1);
    });
    w->Command1_Click(5);
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/tavlora.mdb")));
    EXPECT_EQ(w->G1[0]->Rows(), 0);
    // The second click brings the client list back. Open is disabled again because it once more
    // depends on a job.
    w->SSCheck1->click();
    EXPECT_TRUE(w->DBList1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[5]->isEnabled());
}

TEST_F(MainWindowTest, ControlsCarryTheirCaptionsTipsAndShortCuts)
{
    Open();
    EXPECT_EQ(w->SSCheck1->text(), QStringLiteral("Nα επεξεργαστώ τη βασική φόρμα"));
    // The Latin N looks the same on screen as the Greek capital. The caption is kept character for
    // character, so typing it again on a Greek keyboard would change the text without any visible
    // sign.
    EXPECT_EQ(w->SSCheck1->text().at(0), QLatin1Char('N'));           // a Latin N
    EXPECT_EQ(w->Ektypvseis[160]->Caption(), QStringLiteral("Έκθεση παράδoσης σελ 2"));
    EXPECT_TRUE(w->Ektypvseis[160]->Caption().contains(QStringLiteral("παράδoσης")));   // a Latin o
    EXPECT_EQ(w->arxeio[10]->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(w->Bohuitiko[10]->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_EQ(w->Bohuitiko[20]->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // Indexed by button number. The add button has no tip, and the blanks inside and at the end of
    // some texts belong to them, because the comparison is exact.
    const char* tips[10] = {"", "Μεταβολή στοιχείων επιλεγμένου πελάτη", "Διαγραφή πελάτη",
                            "Δημιουργία νέου έργου", "Εξοδος από το πρόγραμμα", "Επεξεργασία επιλεγμένου έργου",
                            "Διαγραφή έργου ", "Προσωπικά στοιχεία χρήστη", "Στοιχεία προσωπικού",
                            "Οικονομικά  χρήστη"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(w->Command1[i]->toolTip(), QString::fromUtf8(tips[i])) << i;
        EXPECT_TRUE(w->Command1[i]->text().isEmpty()) << i;
        EXPECT_FALSE(w->Command1[i]->icon().isNull()) << i;
    }
    // Buttons 3 to 6 stand in the jobs frame, 7 to 9 below the frames.
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(w->Command1[i]->parentWidget(), w->Frame1[2]) << i;
    for (int i = 7; i <= 9; ++i)
        EXPECT_EQ(w->Command1[i]->parentWidget(), w.get()) << i;
    // The boxes: longest input, and as much selected when they get the focus.
    const int lengths[9] = {50, 50, 10, 10, 50, 25, 10, 25, 5};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(w->Text1[i]->MaxLength(), lengths[i]) << i;
    EXPECT_EQ(w->Text1[0]->toolTip(), QStringLiteral("Στην επωνυμία δεν επιτρέπονται σημεία στίξης"));
}

TEST_F(MainWindowTest, EmptyClientListAndHeaderRowDoNothing)
{
    Open();
    ASSERT_EQ(w->DBList1[0]->ListCount(), 0);
    // Clicks on an empty list, and the client buttons with no client, change nothing.
    w->DBList1_Click(0);
    w->DBList1_DblClick(0);
    forms::Script::ClearLog();
    // Change checks the required boxes before anything else and so shows one balloon for the empty
    // panel. The two delete handlers stay silent, as there is no client and no job.
    w->Command1_Click(1);
    w->Command1_Click(2);
    w->Command1_Click(6);
    EXPECT_EQ(CurrentClientKey, 0);
    EXPECT_FALSE(w->Command1[3]->isEnabled());
    EXPECT_EQ(Balloons().size(), 1u);                 // only change's required-field balloon
    // Open job without a job asks for one.
    w->Command1_Click(5);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Δεν έχεται επιλέξει το έργο"));

    // The header row of a client's job list is no job.
    AddClient(Papadopoulos);
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    NewJob();
    forms::FlexGrid& g = *w->G1[0];
    // Row 0 is a real row of the grid and can be clicked, so the handlers must tell it from a job.
    // CurrentFile has to stay empty, or open and delete would take the header for a file.
    g.ClickCell(0, 2);
    EXPECT_TRUE(CurrentFile.isEmpty());
    g.DblClickCell(0, 2);
    forms::Script::ClearLog();
    w->Command1_Click(6);                             // nothing to delete on the header
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
    w->Command1_Click(5);
    EXPECT_EQ(LastBalloon(), QStringLiteral("Δεν έχεται επιλέξει το έργο"));
}

TEST_F(MainWindowTest, JobFileMissingFromDisk)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    // The file is removed behind the window's back, and the client is clicked again to have the
    // job list read anew.
    ASSERT_TRUE(QFile::remove(dir.filePath(file)));
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    forms::FlexGrid& g = *w->G1[0];
    ASSERT_EQ(g.Rows(), 2);
    // The row survives because it comes from the client book, but the title and the flag would
    // have come from the job's file, so those cells are empty.
    EXPECT_EQ(g.TextMatrix(1, 1), file);
    EXPECT_TRUE(g.TextMatrix(1, 2).isEmpty());
    EXPECT_TRUE(g.TextMatrix(1, 3).isEmpty());
    // Opening it says why and makes no file of that name.
    g.ClickCell(1, 2);
    forms::Script::ClearLog();
    w->Command1_Click(5);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0]->text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    // SQLite creates a missing database when it opens one in its default way. An empty file left
    // here would look like a job the next time.
    EXPECT_FALSE(QFile::exists(dir.filePath(file)));
    EXPECT_EQ(JobDb, nullptr);
    // Deleting it removes its rows without a message.
    g.DblClickCell(1, 2);
    forms::Script::ClearLog();
    forms::Script::Answer(forms::vbYes);
    w->Command1_Click(6);
    // A file that is gone already counts as deleted, so the rows can still be cleared away.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Oikonomika")), 0);
    EXPECT_EQ(g.Rows(), 1);
}

TEST_F(MainWindowTest, JobRowNamingAFileOfTheProgramDeletesTheRowOnly)
{
    Open();
    AddClient(Papadopoulos);
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    const int32_t client = CurrentClientKey;
    // A client book edited elsewhere may name any file of the program folder
    // as a job's database; only a job's own database goes with its job.
    QFile other(dir.filePath(QStringLiteral("1234.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // The list holds files the program itself works with and one plain file. TAVLORA.MDB is
    // written in capitals on purpose: the check must recognise the price list in any letter case.
    for (const char* name : {"pr_pelath.mdb", "TAVLORA.MDB", "mydata.mdb", "bk_pelaths.mdb", "1234.txt"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        ClientBookDb->Execute(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (?, ?)"),
                              dao::dbFailOnError, {rt::Variant(client), rt::Variant(file)});
        // The row was written straight into the table, so the client is clicked to bring it into
        // the grid.
        ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
        ASSERT_EQ(w->G1[0]->Rows(), 2);
        DeleteFirstJob();
        EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 0);
        // The look-up ignores letter case because the name in the row may be spelled differently
        // from the file on disk.
        EXPECT_TRUE(QFile::exists(win32::FindNoCase(dir.path(), file)));
    }
    // The client book, the price list and the users are still there to use.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio")), 1);
}

TEST_F(MainWindowTest, JobDatabaseThatAnotherJobStillNamesIsKept)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    // A second job row (of this client or another) naming the same database,
    // in another letter case as well.
    ClientBookDb->Execute(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (?, ?)"),
                          dao::dbFailOnError, {rt::Variant(client + 1), rt::Variant(file.toUpper())});
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    DeleteFirstJob();
    // The row of the other client remains, and the file remains with it. The names differ in the
    // case of the extension, so the search for other users of the file must not depend on letter
    // case.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(file)));
    // The last job that names it takes it with it.
    ClientBookDb->Execute(QStringLiteral("update Tavlores set aa_pelath = ?"), dao::dbFailOnError,
                          {rt::Variant(client)});
    // The remaining row has been handed to the shown client so that the window can list it and
    // delete it.
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    ASSERT_EQ(w->G1[0]->Rows(), 2);
    DeleteFirstJob();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 0);
    // The row names the file in capitals while the disk has it in small letters, so the removal
    // must find it regardless of case.
    EXPECT_FALSE(QFile::exists(dir.filePath(file)));
}

TEST_F(MainWindowTest, FailedWritesLoseNothingAndReportNoSuccess)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    // The client book refuses every deletion of a job and every new client
    // from now on (triggers the engine's own SQL has no words for).
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("pr_pelath.mdb")).toUtf8().constData(), &raw), SQLITE_OK);
        // Waits up to five seconds for a lock held by the program's own connection before giving
        // up.
        sqlite3_busy_timeout(raw, 5000);
        // raise(abort) makes the statement fail and undoes what that statement did, but earlier
        // statements of the same transaction stand until the program rolls them back. That is what
        // the check of the cash row is after.
        const char* sql = "create trigger no_job_delete before delete on Tavlores "
                          "begin select raise(abort, 'refused'); end;"
                          "create trigger no_client_insert before insert on Pelatologio "
                          "begin select raise(abort, 'refused'); end;";
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    w->G1[0]->DblClickCell(1, 2);
    forms::Script::ClearLog();
    forms::Script::Answer(forms::vbYes);
    w->Command1_Click(6);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0]->text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    // The message begins with the error number and ends, after a carriage return, with the name of
    // the action that failed.
    EXPECT_TRUE(Messages()[0]->text.endsWith(QStringLiteral("\rΔιαγραφή έργου")));
    // The job stays whole: its file, its row and its cash row.
    EXPECT_TRUE(QFile::exists(dir.filePath(file)));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
    // If the cash row is deleted before the job row, that deletion must be taken back when the job
    // row is refused. The file must outlast both, since no rollback can bring back a deleted file.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Oikonomika")), 1);
    EXPECT_EQ(w->G1[0]->Rows(), 2);

    // A client the book refuses: the message of the save, nothing kept.
    forms::Script::ClearLog();
    AddClient({QStringLiteral("ΝΕΟΣ"), QStringLiteral("Α"), QString(), QString(), QString(), QString(),
               QStringLiteral("999")});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0]->title, QStringLiteral("Προσοχή"));
    // The style is a set of flags, so the critical icon is masked out and compared; other flags
    // may be set beside it.
    EXPECT_EQ(Messages()[0]->style & forms::vbCritical, forms::vbCritical);
    EXPECT_TRUE(Messages()[0]->text.endsWith(QStringLiteral("\rΕισαγωγή πελάτη")));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio")), 1);
    EXPECT_EQ(ListIndexOf(QStringLiteral("ΝΕΟΣ")), -1);
}

TEST_F(MainWindowTest, DoubleClicksRunTheirHandlersAgainHarmlessly)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    // Repeating the double click must leave the same client chosen and the job listed once, not
    // add its rows again with each round.
    for (int i = 0; i < 3; ++i)
        DblClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    EXPECT_EQ(CurrentClientKey, client);
    EXPECT_EQ(w->G1[0]->Rows(), 2);
    for (int i = 0; i < 3; ++i)
        w->G1[0]->DblClickCell(1, 2);
    EXPECT_EQ(CurrentFile, file);
    EXPECT_TRUE(w->Command1[6]->isEnabled());
    // A second press of delete after the job is gone finds no job row.
    forms::Script::Answer(forms::vbYes);
    w->Command1_Click(6);
    forms::Script::ClearLog();
    // The handler is called once more with no answer queued. No file is chosen any more, so it
    // must return before it asks anything.
    w->Command1_Click(6);
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(file)));
}

TEST_F(MainWindowTest, EachButtonOfTheWindowDoesItsOwnWork)
{
    int32_t client = 0;
    ClientWithAJob(client);
    w->Show();
    const QString name = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ");
    // Chooses the client again before the row, as the press of the case before may have changed
    // the selection. A double click is used for delete and a single one for open.
    auto jobRow = [&](bool twice) {
        ClickClient(name);
        twice ? w->G1[0]->DblClickCell(1, 2) : w->G1[0]->ClickCell(1, 2);
    };
    struct Case {
        int button;
        std::function<void()> before;
        forms::Prompt::Kind kind;
        const char* text;                  // the first prompt the press gives
    };
    // Button 4 is missing from the table because it ends the program; it is pressed at the end,
    // after the counter has been checked for the others.
    const Case cases[] = {
        {0, [&] { ClickClient(name); }, forms::Prompt::Balloon, "Υπάρχει ξανά καταχωρημένος ο πελάτης"},
        {1, [&] { DblClickClient(name); }, forms::Prompt::Balloon, "Να γίνει η μεταβολή των στοιχείων του πελάτη;"},
        {2, [&] { DblClickClient(name); }, forms::Prompt::Balloon, "Ο πελάτης έχει έργα και δεν μπορεί να σβήσει"},
        {3, [&] { ClickClient(name); }, forms::Prompt::Modal, "Δημιουργία νέου έργου"},
        {5, [&] { jobRow(false); }, forms::Prompt::Modal, "Στοιχεία έργου - ταβλοράς"},
        {6, [&] { jobRow(true); }, forms::Prompt::Balloon, "Να γίνει η διαγραφή του έργου;"},
        {7, [&] { ClickClient(name); }, forms::Prompt::Modal, "Στοιχεία χρήστη"},
        {8, [&] { ClickClient(name); }, forms::Prompt::Modal, "Διαχείριση προσωπικού"},
        {9, [&] { ClickClient(name); }, forms::Prompt::Modal, "Ταμείο"},
    };
    for (const Case& c : cases) {
        c.before();
        forms::Script::ClearLog();
        // A balloon may be a question, and No keeps the client and the job intact for the cases
        // that follow.
        if (c.kind == forms::Prompt::Balloon)
            forms::Script::Answer(forms::vbNo);
        ASSERT_TRUE(w->Command1[c.button]->Enabled()) << c.button;
        w->Command1[c.button]->click();
        ASSERT_FALSE(forms::Script::Log().empty()) << c.button;
        EXPECT_EQ(forms::Script::Log()[0].kind, c.kind) << c.button;
        // A modal form is known by its title and a balloon by its text, so the field to compare
        // depends on the kind.
        EXPECT_EQ(forms::Script::Log()[0].kind == forms::Prompt::Modal ? forms::Script::Log()[0].title
                                                                       : forms::Script::Log()[0].text,
                  QString::fromUtf8(c.text))
            << c.button;
        EXPECT_EQ(ended, 0) << c.button;
    }
    forms::Script::ClearLog();
    w->Command1[4]->click();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(forms::Script::Log().empty());
    // No answer or modal action may be left waiting, which would mean that a queued step did not
    // take place.
    EXPECT_EQ(forms::Script::Pending(), 0);
}

TEST_F(MainWindowTest, ArrowKeysInTheClientListChooseTheClientTheButtonsActOn)
{
    Open();
    w->Show();
    for (const char* n : {"ΑΛΦΑ", "ΒΗΤΑ", "ΓΑΜΜΑ"})
        AddClient({QString::fromUtf8(n), QStringLiteral("Α"), QString(), QString(), QString(), QString(),
                   QStringLiteral("1")});
    forms::DBList& list = *w->DBList1[0];
    ASSERT_EQ(list.ListCount(), 3);
    // Fetches the key from the table, independently of the window, to compare it with
    // CurrentClientKey.
    auto keyOf = [&](const char* n) {
        return Count(QStringLiteral("select aa from Pelatologio where Epvnimia=?"), {rt::Variant(QString::fromUtf8(n))});
    };
    // A double click on ΑΛΦΑ, then Down: ΒΗΤΑ is shown, and change and
    // delete wait for a double click on it.
    const QPoint alpha = list.visualItemRect(list.item(ListIndexOf(QStringLiteral("ΑΛΦΑ")))).center();
    // A double click as the user makes it: a click, then the second press.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, alpha);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, alpha);
    ASSERT_TRUE(w->Command1[2]->Enabled());
    // The list needs the focus so that the arrow key moves its selection.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.List(list.ListIndex()), QStringLiteral("ΒΗΤΑ"));
    EXPECT_EQ(w->Text1[0]->Text(), QStringLiteral("ΒΗΤΑ"));
    EXPECT_EQ(CurrentClientKey, keyOf("ΒΗΤΑ"));
    // The permission to delete was given for ΑΛΦΑ and lapses when the selection moves. Otherwise a
    // press would delete a client the user had not double clicked.
    EXPECT_FALSE(w->Command1[2]->Enabled());
    // New job: made for ΒΗΤΑ.
    forms::Script::Answer(forms::vbYes);
    forms::Script::OnModal([](QWidget* f) { static_cast<AntigrafhErgoy*>(f)->Command1_Click(1); });
    w->Command1[3]->click();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores where aa_pelath=?"), {rt::Variant(int32_t(keyOf("ΒΗΤΑ")))}), 1);
    // The total is checked as well, so that no job was made for ΑΛΦΑ, the client clicked last with
    // the mouse.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
    // Down again: ΓΑΜΜΑ; a double click on it, then delete removes ΓΑΜΜΑ.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(w->Text1[0]->Text(), QStringLiteral("ΓΑΜΜΑ"));
    // The point is worked out from the selected row, and the event goes to the viewport, because
    // that is the part of a scrolling view that receives the mouse.
    const QPoint gamma = list.visualItemRect(list.item(list.ListIndex())).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, gamma);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, gamma);
    ASSERT_TRUE(w->Command1[2]->Enabled());
    forms::Script::Answer(forms::vbYes);
    w->Command1[2]->click();
    EXPECT_EQ(ListIndexOf(QStringLiteral("ΓΑΜΜΑ")), -1);
    EXPECT_NE(ListIndexOf(QStringLiteral("ΑΛΦΑ")), -1);
    EXPECT_NE(ListIndexOf(QStringLiteral("ΒΗΤΑ")), -1);
}

TEST_F(MainWindowTest, JobGridTakesTheRowClickedAndCentresItsHeaders)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    w->Show();
    forms::FlexGrid& g = *w->G1[0];
    // The alignment value also carries vertical flags, so the test looks for the horizontal centre
    // bit and does not compare the whole value. The header is row 0 of the model.
    for (int c : {2, 3})
        EXPECT_TRUE(g.model()->data(g.model()->index(0, c), Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter) << c;
    // Sends real mouse events where other tests call ClickCell, so the way from the mouse to the
    // handler is covered too.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 2)).center());
    EXPECT_EQ(CurrentFile, file);
    EXPECT_TRUE(w->Command1[5]->Enabled());
    EXPECT_FALSE(w->Command1[6]->Enabled());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 2)).center());
    EXPECT_TRUE(w->Command1[6]->Enabled());
}

TEST_F(MainWindowTest, ArrowKeysInTheJobGridChooseTheJobOpenActsOn)
{
    int32_t client = 0;
    const QString first = ClientWithAJob(client);
    rt::SetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(10, 21, 0)));
    // Made without the window, so the grid does not know of the second job until the client is
    // clicked again. The later clock gives it another file name.
    const QString second = AntigrafhErgoy::MakeNewJob(*ClientBookDb, client, QStringLiteral("Π"));
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    w->Show();
    QApplication::setActiveWindow(w.get());
    forms::FlexGrid& g = *w->G1[0];
    ASSERT_EQ(g.Rows(), 3);
    // The order of the rows is asserted because Down from the first job must land on the second.
    ASSERT_EQ(g.TextMatrix(1, 1), first);
    ASSERT_EQ(g.TextMatrix(2, 1), second);
    // A double click on the first job, then Down: the second is the one
    // highlighted, opened, and deleted only after a double click on it.
    g.DblClickCell(1, 2);
    ASSERT_TRUE(w->Command1[6]->Enabled());
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    ASSERT_EQ(g.Row(), 2);
    EXPECT_EQ(CurrentFile, second);
    EXPECT_TRUE(w->Command1[5]->Enabled());
    // As in the client list, the right to delete belongs to the job that was double clicked and is
    // lost when the selection moves on, while open stays available.
    EXPECT_FALSE(w->Command1[6]->Enabled());
    QString opened;
    forms::Script::OnModal([&](QWidget* f) {
        opened = JobDb ? JobDb->Name() : QString();
        static_cast<NeoErgo*>(f)->Command1_Click(1);
    });
    w->Command1[5]->click();
    // The slash is part of the comparison, so the whole file name has to match and not just its
    // ending.
    EXPECT_TRUE(opened.endsWith(u'/' + second)) << opened.toStdString();
}

TEST_F(MainWindowTest, ClientBookLockedByAnotherConnectionKeepsTheWindowPainting)
{
    Open();
    // The real pause between tries is needed here, since the test measures what the window does
    // during the waiting.
    LockRetry::SetPauseForTests(LockRetry::PauseMs);
    // Another connection holds the write lock of the client book.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("pr_pelath.mdb")).toUtf8().constData(), &other), SQLITE_OK);
    // begin immediate takes the write lock at once, without writing anything, and holds it until
    // the rollback below.
    ASSERT_EQ(sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);

    QElapsedTimer clock;
    qint64 lastTick = 0, longestGap = 0;
    QTimer repaint;
    repaint.setInterval(50);
    // A timer fires only when events are processed, so its ticks during the click stand for
    // repaints. With ticks at 300 and 650 ms the gaps are 300 and 350, and the larger one is kept.
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    Type(Papadopoulos);
    forms::Script::ClearLog();
    clock.start();
    repaint.start();
    w->Command1[0]->click();
    const qint64 took = clock.elapsed();
    // Counts the stretch after the last tick too. If there was no tick at all, lastTick is still 0
    // and the gap becomes the whole duration, so a window that froze throughout cannot pass.
    longestGap = std::max(longestGap, took - lastTick);
    repaint.stop();

    // Five tries of 300 ms make 1500 ms of waiting for the lock; the pauses between them and some
    // reserve fill the rest.
    EXPECT_LT(took, 3000);
    // One try waits 300 ms for the lock; the margin is for a loaded machine.
    // A window that waited out all tries at once (about two seconds, or the
    // engine's own five seconds a try) would still show one long gap.
    EXPECT_LT(longestGap, 1500);
    ASSERT_EQ(Messages().size(), 1u);
    // 3260 is one of the lock errors that LockRetry tries again, so this message is what remains
    // after the last try. One message for all the tries, not one for each.
    EXPECT_TRUE(Messages()[0]->text.startsWith(QStringLiteral("Λάθος με αριθμό 3260 ")));
    // The data stay on the panel, and are stored once the lock has gone.
    EXPECT_EQ(w->Text1[1]->Text(), QStringLiteral("ΓΙΑΝΝΗΣ"));
    EXPECT_EQ(sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The same button is pressed without typing anything again, so what is stored can only come
    // from the boxes that kept their text.
    w->Command1[0]->click();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio")), 1);
}

TEST_F(MainWindowTest, FailedJobListSaysSoAndListsNothing)
{
    int32_t client = 0;
    ClientWithAJob(client);
    // Another program has left the book's job table without the file names.
    ClientBookDb->DropField(QStringLiteral("Tavlores"), QStringLiteral("onoma_arxeioy"));
    forms::Script::ClearLog();
    ClickClient(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0]->text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    EXPECT_EQ(w->G1[0]->Rows(), 1);                 // the header, no partial list
    // Without a listed job there is nothing to open, although the client still has a job row in
    // the book.
    EXPECT_FALSE(w->Command1[5]->isEnabled());
    EXPECT_EQ(ended, 0);
}

// A client book at the current version whose tables another program has
// left short of a column, as a damaged or foreign-made file holds them.
struct DamagedBook {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // googletest accepts in a name.
    const char* name;
    const char* table;
    // The column that is dropped from the table before the window opens.
    const char* column;
};
// For the client table one case drops a column from the middle, which moves those behind it down
// by one: the tax number would be field 6 instead of 7. A read by position could then show wrong
// values without any error. The other cases each remove a column that links a job, cash row or
// charge to its client, job or file.
const DamagedBook DamagedBooks[] = {
    {"ClientWithoutItsLastColumn", "Pelatologio", "Tk"},
    {"ClientWithoutAMiddleColumn", "Pelatologio", "Thlefvno"},
    {"JobsWithoutTheirClient", "Tavlores", "aa_pelath"},
    {"JobsWithoutTheirFile", "Tavlores", "onoma_arxeioy"},
    {"CashWithoutItsJob", "Oikonomika", "AA_ergo"},
    {"CashWithoutItsClient", "Oikonomika", "aa_pelath"},
    {"ChargesWithoutTheirClient", "XrevshYpallhloy", "AA_Peleath"},
    {"ChargesWithoutTheirJob", "XrevshYpallhloy", "AA_ergo"},
};

// MainWindowTest is already a googletest fixture, so only the parameter interface is added, which
// supplies GetParam.
class DamagedClientBookTest : public MainWindowTest, public ::testing::WithParamInterface<DamagedBook> {};

// Every handler of the window that reads such a book tells the error through
// the program's message, the program goes on, and no half-read client is
// shown, chosen or stored.
TEST_P(DamagedClientBookTest, EveryHandlerTellsTheErrorAndTheProgramGoesOn)
{
    int32_t client = 0;
    const QString file = ClientWithAJob(client);
    AddClient({QStringLiteral("ΒΗΤΑ"), QStringLiteral("Β"), {}, {}, {}, {}, QStringLiteral("2")});
    // The window is closed before the column is dropped, so the new one meets the damaged book
    // from its first read on. ΒΗΤΑ gives the tests a client without jobs.
    w.reset();
    ClientBookDb->DropField(QString::fromUtf8(GetParam().table), QString::fromUtf8(GetParam().column));
    Open();
    // As the program reports an error that escapes a handler.
    forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    const QString name = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΕ");
    // Does nothing when the grid is empty or has only its header, which is the expected state when
    // the damage keeps the job list from being read.
    auto clickJob = [&](bool twice) {
        forms::FlexGrid& g = *w->G1[0];
        if (g.Rows() > 1)
            twice ? g.DblClickCell(1, 2) : g.ClickCell(1, 2);
    };
    struct Handler {
        const char* name;
        std::function<void()> run;
    };
    // Each entry makes its own selection first and does not rely on the one before, since a failed
    // read may have emptied the panel. Questions are answered No, so the saved client and job
    // should outlast the whole table.
    const Handler handlers[] = {
        {"list click", [&] { ClickClient(name); }},
        {"list double click", [&] { DblClickClient(name); }},
        {"job grid click", [&] { ClickClient(name); clickJob(false); }},
        {"job grid double click", [&] { ClickClient(name); clickJob(true); }},
        {"change client", [&] { DblClickClient(name); forms::Script::Answer(forms::vbNo); w->Command1[1]->click(); }},
        {"add client", [&] { AddClient({QStringLiteral("ΝΕΟΣ"), QStringLiteral("Α"), {}, {}, {}, {}, QStringLiteral("9")}); }},
        {"open job", [&] {
             ClickClient(name);
             clickJob(false);
             // Queued although the sheet may not open on a damaged book; if it does, it is left at
             // once through button 1.
             forms::Script::OnModal([](QWidget* f) { static_cast<NeoErgo*>(f)->Command1_Click(1); });
             w->Command1[5]->click();
         }},
        {"new job", [&] {
             ClickClient(name);
             forms::Script::OnModal([](QWidget* f) {
                 auto* a = static_cast<AntigrafhErgoy*>(f);
                 // Clicks each item of the form's list, so that whatever a choice reads is read
                 // from the damaged book, and then presses button 0, not the button 1 that NewJob
                 // uses.
                 for (int i = 0; i < a->List1[0]->ListCount(); ++i)
                     a->List1[0]->ClickItem(i);
                 a->Command1_Click(0);
             });
             w->Command1[3]->click();
         }},
        {"delete job", [&] { ClickClient(name); clickJob(true); forms::Script::Answer(forms::vbNo); w->Command1[6]->click(); }},
        {"delete client", [&] { DblClickClient(name); forms::Script::Answer(forms::vbNo); w->Command1[2]->click(); }},
        {"delete the client without jobs", [&] { DblClickClient(QStringLiteral("ΒΗΤΑ")); forms::Script::Answer(forms::vbNo); w->Command1[2]->click(); }},
        {"backup", [&] {
             forms::Script::OnModal([](QWidget* f) {
                 auto* b = static_cast<FR_Backup*>(f);
                 b->Command1_Click(2);
                 // Queued between the presses, so button 2 runs without an answer waiting and the
                 // No is there for button 4.
                 forms::Script::Answer(forms::vbNo);
                 b->Command1_Click(4);
                 b->Command1_Click(0);
             });
             w->Bohuitiko[10]->trigger();
         }},
        {"restore", [&] { w->Bohuitiko[20]->trigger(); }},
        {"installer data of a job", [&] {
             forms::Script::OnModal([](QWidget* f) {
                 auto* a = static_cast<AllaghStoixeivn*>(f);
                 for (int i = 0; i < a->List1[0]->ListCount(); ++i) {
                     a->List1[0]->ClickItem(i);
                     // The second list is examined after each click on the first, as its contents
                     // may depend on that choice. It can be empty, for a client without jobs or
                     // after a failed read.
                     if (a->List1[1]->ListCount() > 0)
                         a->List1[1]->ClickItem(0);
                 }
                 a->Command1_Click(0);
             });
             w->bohuhtiko[30]->trigger();
         }},
    };
    // A client row short of a column is told at the first click on it.
    if (qstrcmp(GetParam().table, "Pelatologio") == 0) {
        forms::Script::Begin();
        ClickClient(name);
        // One message for the click, not one for each box that could not be filled.
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(Messages()[0]->text.startsWith(QStringLiteral("Λάθος με αριθμό 3265 ")));
    }
    // Adds up the messages over all handlers. Not each handler touches the damaged column, so the
    // demand is at least one message for each kind of damage, not one from each handler.
    size_t told = 0;
    for (const Handler& h : handlers) {
        forms::Script::Begin();
        h.run();
        EXPECT_EQ(ended, 0) << h.name;
        // Set back so that a handler that ended the program is reported once and not again for
        // those after it.
        ended = 0;
        told += Messages().size();
        for (const forms::Prompt* m : Messages())
            EXPECT_TRUE(m->text.startsWith(QStringLiteral("Λάθος με αριθμό "))) << h.name;
        // The panel shows a whole client or none, and the client shown is
        // the one the buttons act on.
        if (CurrentClientKey == 0) {
            // Key 0 means that no client is chosen, so a single filled box would be the rest of a
            // half-read client.
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(w->Text1[i]->Text(), QString()) << h.name << " box " << i;
            EXPECT_FALSE(w->Command1[1]->isEnabled()) << h.name;
            EXPECT_FALSE(w->Command1[2]->isEnabled()) << h.name;
            EXPECT_FALSE(w->Command1[3]->isEnabled()) << h.name;
        } else {
            // Reads the name again by the key and compares it with the box, which catches a panel
            // that shows one client while the buttons act on another. Neither aa nor Epvnimia is
            // among the dropped columns, so this query works in each case.
            auto shown = ClientBookDb->OpenRecordset(QStringLiteral("select Epvnimia from Pelatologio where aa=?"),
                                                     dao::dbOpenSnapshot, {rt::Variant(CurrentClientKey)});
            // Asserted, because reading a field needs a row to stand on.
            ASSERT_FALSE(shown->IsEOF()) << h.name;
            EXPECT_EQ(w->Text1[0]->Text(), (*shown)[0].toText()) << h.name;
        }
    }
    EXPECT_GT(told, 0u);
    // Nothing saved was lost.
    EXPECT_TRUE(QFile::exists(dir.filePath(file)));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Tavlores")), 1);
    // ΝΕΟΣ is left out of the count because the add may succeed where the damage lies in another
    // table. The two that must remain are the sample client and ΒΗΤΑ.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Pelatologio where Epvnimia<>'ΝΕΟΣ'")), 2);
}

// Runs the test once for each damaged book and names each run after its entry, so a failure tells
// which column was missing.
INSTANTIATE_TEST_SUITE_P(MainWindow, DamagedClientBookTest, ::testing::ValuesIn(DamagedBooks),
                         [](const ::testing::TestParamInfo<DamagedBook>& p) { return std::string(p.param.name); });

TEST(LockRetryTest, LockErrorsAreTriedAgainAFewTimes)
{
    // No pause between the tries, so the test takes no time; only the number of runs matters here.
    LockRetry::SetPauseForTests(0);
    // failures is how many of the first runs throw, and expectedRuns is how often Run must call
    // the job before it succeeds or gives up.
    struct Case { int error; int failures; int expectedRuns; bool throws; };
    // 3218 fails twice and succeeds on the third run. 3260 would fail ten times and is given up
    // after the fifth. 3022 is not a lock error, so it comes out after one run although the second
    // would have succeeded.
    const Case cases[] = {{3218, 2, 3, false}, {3260, 10, 5, true}, {3022, 1, 1, true}};
    for (const Case& c : cases) {
        int runs = 0;
        bool threw = false;
        try {
            LockRetry::Run([&] {
                if (++runs <= c.failures)
                    throw rt::Error(c.error, QStringLiteral("x"));
            });
        } catch (const rt::Error& e) {
            threw = true;
            // The caller must get the error of the job itself, with its own number, and not a
            // general one about the tries.
            EXPECT_EQ(e.Number(), c.error);
        }
        EXPECT_EQ(runs, c.expectedRuns) << c.error;
        EXPECT_EQ(threw, c.throws) << c.error;
    }
}

} // namespace
