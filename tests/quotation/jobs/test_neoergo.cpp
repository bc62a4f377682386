// The job sheet on an installed program: its boxes against the columns of
// taytothta, the typing, leaving and validation rules through the real
// boxes, its commands, the official forms, the settings, the return with
// the cash book, and the hand-over to a fake drawing editor.
#include "quotation/jobs/NeoErgo.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include "quotation/jobs/Tavlora1.h"
#include "quotation/jobs/Ylika.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "quotation/officialforms/Ektypvsh_ejoysiodothshs.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/officialforms/PR_Dhlvsh.h"
#include "quotation/clientbook/kentriko.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include "tests/support/InstalledProgram.h"
#include "tests/support/StartedPrograms.h"

namespace {

// The drawing test expects this name without its extension at the head of the hand-over lines, and
// the cash book test files the job under the full name, so a change here must be followed in those
// expected values.
const QString Job = QStringLiteral("050324102012.mdb");

// Gives each test a fresh job file and two views of it: the sheet under test, and a separate
// connection that seeds columns beforehand and reads back what the sheet stored. Answers to
// prompts and handlers for modal forms are queued in forms::Script before the press that needs
// them, and what was shown is then read from its log.
class JobSheetTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base class only returns from the base function, so without the
        // check after it this setup would carry on without its folder.
        InstalledProgramTest::SetUp();
        if (HasFatalFailure()) return;
        // The job starts as a copy of the installed tavlora.mdb, so what a test does not set comes
        // from that file.
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("tavlora.mdb")), dir.filePath(Job)));
        CurrentFile = Job;
        // The current file has to be named before the upgrade runs, and the shared connection is
        // closed before the test opens its own on the same job.
        Procs::UpgradeJobDatabase();
        JobConnection::Close();
        // Prices are visible by default. Tests of the restricted user switch this off themselves,
        // and the next SetUp switches it on again.
        LoggedUserRights.NaBlepeiTimes = true;
        db = dao::OpenDatabase(dir.filePath(Job));
    }
    void TearDown() override
    {
        // The sheet goes first, while the job and the installed folder still exist. The connection
        // is null when SetUp stopped early, hence the check.
        sheet.reset();
        if (db) db->Close();
        InstalledProgramTest::TearDown();
    }

    void Set(const char* field, const rt::Variant& v)
    {
        // A column name cannot be a bound parameter, so it is spliced into the statement while the
        // value is bound: Set("ergo", v) runs "update taytothta set ergo = ?". There is no where
        // clause because the table is used as the single record of the job.
        db->Execute(QStringLiteral("update taytothta set %1 = ?").arg(QLatin1String(field)), dao::dbFailOnError, {v});
    }
    rt::Variant Get(const char* field)
    {
        // A new snapshot is opened at each call, so the value is what the file holds now,
        // including a save the sheet has just made.
        auto rs = db->OpenRecordset(QStringLiteral("select %1 from taytothta").arg(QLatin1String(field)),
                                    dao::dbOpenSnapshot);
        return rs->Fields(0).Value();
    }
    rt::Variant Get(int position)
    {
        // Reads by zero-based column position, for a column the test prefers not to name: position
        // 5 is the sixth column.
        auto rs = db->OpenRecordset(QStringLiteral("select * from taytothta"), dao::dbOpenSnapshot);
        return rs->Fields(position).Value();
    }

    // The sheet, loaded and on screen as the active window, with measurement
    // and budget allowed as the main window allows them for a job.
    NeoErgo& Open()
    {
        // The new sheet is built before the assignment destroys an old one. Tests that open twice
        // therefore call sheet.reset() first, so that two sheets do not hold the job at once.
        sheet = std::make_unique<NeoErgo>();
        sheet->Show();
        sheet->activateWindow();
        QElapsedTimer t;
        // Activation arrives through the event loop, so events are pumped for up to two seconds.
        // Keyboard focus, which the leaving rules depend on, needs an active window.
        t.start();
        while (QApplication::activeWindow() != sheet.get() && t.elapsed() < 2000) QApplication::processEvents();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(QApplication::activeWindow(), sheet.get());
        // The sheet loads with these two disabled; a press on them would do nothing without this
        // step.
        sheet->Command1[2]->SetEnabled(true);
        sheet->Command1[3]->SetEnabled(true);
        return *sheet;
    }
    QString Box(int i) { return sheet->Text1[i]->Text(); }
    void Tab(int tab)
    {
        // Tabs count from 1 while the panels behind them count from 0. The assertion ends this
        // helper only, so a caller goes on after a failed tab change.
        QTest::mouseClick(sheet->Strip1, Qt::LeftButton, Qt::NoModifier, sheet->Strip1->TabRect(tab).center());
        ASSERT_EQ(sheet->Strip1->SelectedIndex(), tab);
    }
    // Sends a real click, so a disabled button stays without effect. A press that opens a modal
    // form needs its OnModal handler queued beforehand.
    void Press(forms::CommandButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Leaves a box the way the user does: the focus moves to the next one.
    void TypeAndLeave(int box, const QString& keys)
    {
        // With an empty string nothing is typed and just the leaving rule runs. Keys go in at the
        // caret, so callers that need an exact text clear the box first.
        QWidget* w = sheet->Text1[box]->Widget();
        w->setFocus();
        QTest::keyClicks(w, keys);
        QTest::keyClick(w, Qt::Key_Tab);
    }
    static std::vector<forms::Prompt> Prompts(forms::Prompt::Kind kind)
    {
        // Keeps the order in which the prompts appeared. The log grows until ClearLog, so counts
        // cover everything since the last clearing and not merely the last press.
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind) out.push_back(p);
        return out;
    }
    static QStringList Balloons()
    {
        QStringList out;
        for (const forms::Prompt& p : Prompts(forms::Prompt::Balloon)) out << p.text;
        return out;
    }
    // Where a balloon beside the control points: form, one container, control, offset.
    QPointF Beside(QWidget* control, QWidget* container, int dx, int dy)
    {
        // The parts are added in twips and divided once at the end, so no rounding of single parts
        // creeps in. One container is counted, so the caller must pass the one the balloon's
        // position is measured through.
        const double x = forms::TwipsLeft(sheet.get()) + forms::TwipsLeft(container) + forms::TwipsLeft(control) + dx;
        const double y = forms::TwipsTop(sheet.get()) + forms::TwipsTop(container) + forms::TwipsTop(control) + dy;
        return {x / forms::TwipsPerPixel, y / forms::TwipsPerPixel};
    }
    // Installs a fake drawing editor beside the program that writes the
    // number of its arguments into the folder RUZADU_HOME names.
    QString FakeEditor()
    {
        // The working folder has to exist before the sheet is opened and before the script writes
        // into it.
        QDir(dir.path()).mkpath(QStringLiteral("sxediastiko"));
        const QString program = QDir(programs.path()).filePath(QStringLiteral("ruzadu"));
        QFile f(program);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script joins RUZADU_HOME and the file name without a separator, so the variable must
        // end in a slash for the file to land at the path returned below. A start without
        // arguments writes "0" and a line end.
        f.write("#!/bin/sh\necho $# > \"${RUZADU_HOME}started.txt\"\n");
        // Closing flushes the script, and a file still open for writing cannot be executed. The
        // owner's execute permission set next is what makes it count as a runnable editor.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return dir.filePath(QStringLiteral("sxediastiko/started.txt"));
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        // A missing file and an empty one both give an empty array; the callers compare with
        // "0\n", which tells a real start from either.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Presses the button and tells whether that started a program: the fake
    // editor writes its file before it exits.
    bool PressStartsEditor(forms::CommandButton* b, const QString& started)
    {
        // The wait wraps the press, so the result is looked at after the started program is done.
        // The test is the mere existence of the file: a file left by an earlier start would count
        // as a new one, so callers remove it between presses.
        testsupport::WaitForProgramsStartedBy([&] { Press(b); });
        return QFile::exists(started);
    }

    // The test's own connection, apart from the one the sheet opens for itself.
    dao::DatabasePtr db;
    // Declared after the connection, so it is also destroyed before it, in the same order as
    // TearDown. It is null until Open and after a reset.
    std::unique_ptr<NeoErgo> sheet;
};

// Follows the columns through a full circle: seeded, shown on load, rewritten on leaving, saved,
// and loaded once more.
TEST_F(JobSheetTest, EveryBoxShowsItsColumnAndIsSavedBackFieldByField)
{
    const QDateTime offer(QDate(2024, 3, 5), QTime(0, 0));
    Set("Hmeromhnia", offer);
    // Both later dates are left null so that boxes 11 and 12 have to fall back on the offer date,
    // which the save then stores in their columns.
    Set("Hmeromhnia_epimetrhshs", rt::Variant::Null());
    Set("hmeromhnia_proypologismoy", rt::Variant::Null());
    Set("ergodoths", "Παπαδόπουλος");
    Set("Hlektrologos", "");
    Set("ergo", "Κατοικία");
    Set("uesh", "Οδός 1");
    Set("nomos", "Αττικής");
    Set("kataskeyh", "Αθήνα");
    Set("prokatabolh", rt::Variant(1500.0f));
    Set("Eisagvgh", "Εισαγωγή\r\nδεύτερη");
    Set("Epilogos", "Επίλογος");
    Set("oros3", "Όροι 3");
    Set("oros4", "Όροι 4");
    Set("KatoikosErgodoths", "Αθήνα");
    Set("OdosErgodoth", "Ερμού 2");
    Set("AFMergodoth", "123456789");
    Set("ArAdeias", "Α-55");
    Set("KostosDhloshsKaiRuzadun", "250");
    Set("posostoProkatabolhs", "30");
    // Null and empty columns are mixed in on purpose: the null percentage is shown as "0", while
    // the null and empty installer fields all come up as a single space.
    Set("PosostoSolinoseos", rt::Variant::Null());
    Set("PosostoSirmatoshs", "30");
    Set("PosostoDokimhs", "10");
    Set("XronosPeratvshs", "1/6/2024");
    Set("Eidikothta", rt::Variant::Null());
    Set("AdeiaA", "");
    Set("LhjhA", rt::Variant::Null());

    Open();
    // Pairs of box index and text right after loading. The offer date comes without leading zeros
    // and the advance as plain "1500", since they are formatted on leaving; the completion date
    // and the cost already arrive formatted, "1/6/2024" as "01/06/2024" and "250" as "250,00".
    const std::pair<int, const char*> shown[] = {
        {0, "5/3/2024"}, {11, "5/3/2024"}, {12, "5/3/2024"}, {15, "01/06/2024"}, {2, "Κατοικία"},
        {3, "Οδός 1"}, {5, "Αθήνα"}, {4, "Αττικής"}, {1, "Παπαδόπουλος"}, {13, "Αθήνα"}, {17, "Ερμού 2"},
        {14, "123456789"}, {16, "Α-55"}, {18, "250,00"}, {6, "1500"}, {19, "30"}, {20, "0"}, {21, "30"},
        {22, "10"}, {23, " "}, {24, " "}, {25, " "}, {7, "Εισαγωγή\r\nδεύτερη"}, {8, "Επίλογος"},
        {9, "Όροι 3"}, {10, "Όροι 4"},
    };
    for (const auto& [box, text] : shown) EXPECT_EQ(Box(box), QString::fromUtf8(text)) << box;
    EXPECT_FALSE(sheet->Check2->Value());

    // Leaving the boxes rewrites dates and amounts.
    TypeAndLeave(0, QString());
    EXPECT_EQ(Box(0), QStringLiteral("05/03/2024"));
    TypeAndLeave(6, QString());
    // Greek notation: the full stop groups thousands and the comma starts the decimals.
    EXPECT_EQ(Box(6), QStringLiteral("1.500,00"));
    // Brings the percentages to 30 + 30 + 30 + 10 = 100. SetText skips the key and leaving rules,
    // so the save meets the text just as it stands.
    sheet->Text1[20]->SetText(QStringLiteral("30"));
    // The outer blanks test that the save trims the title; the stored value expected below has
    // none.
    sheet->Text1[2]->SetText(QStringLiteral("  Κατοικία  "));

    sheet->SaveJobSheet();
    struct Stored {
        const char* field;
        rt::Variant value;
    };
    // Dates and the advance go back as typed values, so "1.500,00" must be parsed to 1500. Cost,
    // percentages and completion date are text columns and keep the form shown in the box.
    const Stored stored[] = {
        {"Hmeromhnia", offer}, {"Hmeromhnia_epimetrhshs", offer}, {"hmeromhnia_proypologismoy", offer},
        {"ergodoths", "Παπαδόπουλος"}, {"ergo", "Κατοικία"}, {"uesh", "Οδός 1"}, {"nomos", "Αττικής"},
        {"kataskeyh", "Αθήνα"}, {"prokatabolh", rt::Variant(1500.0f)}, {"Eisagvgh", "Εισαγωγή\r\nδεύτερη"},
        {"Epilogos", "Επίλογος"}, {"oros3", "Όροι 3"}, {"oros4", "Όροι 4"}, {"KatoikosErgodoths", "Αθήνα"},
        {"OdosErgodoth", "Ερμού 2"}, {"AFMergodoth", "123456789"}, {"ArAdeias", "Α-55"},
        {"KostosDhloshsKaiRuzadun", "250,00"}, {"posostoProkatabolhs", "30"}, {"PosostoSolinoseos", "30"},
        {"PosostoSirmatoshs", "30"}, {"PosostoDokimhs", "10"}, {"XronosPeratvshs", "01/06/2024"},
        {"Eidikothta", " "}, {"AdeiaA", " "}, {"LhjhA", " "},
    };
    // Variants are compared, so the kind of the value counts as well as its text; the field name
    // is printed on a mismatch.
    for (const Stored& s : stored) EXPECT_EQ(Get(s.field), s.value) << s.field;
    const QString electrician = Get(5).toText();
    EXPECT_EQ(electrician, QString::fromUtf8("Hλεκτρολόγος:"));
    // The first letter is the Latin H, U+0048, which looks the same as the Greek capital eta,
    // U+0397. The code is checked because a wrong letter could not be seen in a failure message.
    EXPECT_EQ(electrician.at(0).unicode(), 0x48);
    EXPECT_EQ(SharedRecordset, nullptr);   // the save's recordset is closed

    // Loaded again, the stored texts come back as they went.
    sheet.reset();
    Open();
    // The advance loses its formatting in the numeric column and is shown as "1500" again, while
    // the cost, stored as text, returns as "250,00".
    const std::pair<int, const char*> again[] = {
        {0, "5/3/2024"}, {6, "1500"}, {18, "250,00"}, {20, "30"}, {23, " "}, {24, " "}, {25, " "}, {15, "01/06/2024"},
    };
    for (const auto& [box, text] : again) EXPECT_EQ(Box(box), QString::fromUtf8(text)) << box;
}

TEST_F(JobSheetTest, ANewJobShowsTodayAndTheOfferDateInTheOtherDates)
{
    // With no offer date in the file the sheet starts from today, and the two other dates follow
    // it.
    Set("Hmeromhnia", rt::Variant::Null());
    Open();
    EXPECT_EQ(Box(0), QStringLiteral("5/3/2026"));     // the fixed clock of the tests
    EXPECT_EQ(Box(11), QStringLiteral("5/3/2026"));
    EXPECT_EQ(Box(12), QStringLiteral("5/3/2026"));
    EXPECT_EQ(Box(18), QStringLiteral("0"));
    // The shown sheet has to go before a second one loads the same job.
    sheet.reset();

    // Measurement and budget wait for the main window, which allows them for a job.
    NeoErgo plain;
    // This sheet does without Open, which enables the two buttons itself and would hide the state
    // being checked.
    plain.Load();
    EXPECT_FALSE(plain.Command1[2]->Enabled());
    EXPECT_FALSE(plain.Command1[3]->Enabled());
    EXPECT_TRUE(plain.Command1[0]->Enabled());
    plain.Unload();
}

// Each text goes through one load and one save, and the box and the column must both end with the
// same form: real dates get two-digit days and months, other texts stay untouched.
TEST_F(JobSheetTest, ACompletionTextThatIsNoDateComesBackAsItWasStored)
{
    // The box keeps what the user typed when it is no date (a year, a
    // number of days); loading and saving the sheet again must not turn it
    // into a day of 1900.
    const std::pair<const char*, const char*> cases[] = {
        {"1/6/2024", "01/06/2024"}, {"60", "60"}, {"2025", "2025"}, {"12/13/2024", "12/13/2024"},
        {"31/12/2024", "31/12/2024"},
    };
    for (const auto& [stored, shown] : cases) {
        Set("XronosPeratvshs", QString::fromUtf8(stored));
        Set("ergo", "Έργο");
        Open();
        EXPECT_EQ(Box(15), QString::fromUtf8(shown)) << stored;
        sheet->SaveJobSheet();
        EXPECT_EQ(Get("XronosPeratvshs").toText(), QString::fromUtf8(shown)) << stored;
        // Drops the sheet so that the next case is loaded from its newly set column.
        sheet.reset();
    }
}

TEST_F(JobSheetTest, KeysPassTheBoxRulesAndEnterMovesOnExceptInTheLongTexts)
{
    Open();
    // The boxes are emptied first, otherwise the typed keys would mix with the loaded texts.
    for (int box : {0, 2, 6}) sheet->Text1[box]->SetText(QString());
    QWidget* date = sheet->Text1[0]->Widget();
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("12-05-2003"));
    // A typed hyphen is turned into the slash of a date.
    EXPECT_EQ(Box(0), QStringLiteral("12/05/2003"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), date);

    QWidget* title = sheet->Text1[2]->Widget();
    title->setFocus();
    // Eight punctuation marks stand between nine letters, and only the letters may remain. The
    // rule acts on keys; SetText goes round it, as other tests here rely on.
    QTest::keyClicks(title, QStringLiteral("a\"b'c,d.e/f:g;h|i"));
    EXPECT_EQ(Box(2), QStringLiteral("abcdefghi"));

    QWidget* advance = sheet->Text1[6]->Widget();
    advance->setFocus();
    QTest::keyClicks(advance, QStringLiteral("1.5a0,"));
    // The full stop, the letter and the comma are all refused, so "1.5a0," leaves the digits 150.
    // Separators are put in when the box is left.
    EXPECT_EQ(Box(6), QStringLiteral("150"));

    // A box on a hidden panel cannot take the focus, so the introduction's tab has to be in front.
    Tab(2);
    QWidget* intro = sheet->Text1[7]->Widget();
    // The text is set before the focus arrives, so the caret checked below was placed by entering
    // the box.
    sheet->Text1[7]->SetText(QStringLiteral("ab"));
    intro->setFocus();
    EXPECT_EQ(sheet->Text1[7]->SelStart(), 2);        // the caret after the text
    // In a long text Return puts in a line end of two characters, CR and LF, and the focus stays,
    // so the next key lands on the new line.
    QTest::keyClick(intro, Qt::Key_Return);
    QTest::keyClicks(intro, QStringLiteral("c"));
    EXPECT_EQ(Box(7), QStringLiteral("ab\r\nc"));
    EXPECT_EQ(QApplication::focusWidget(), intro);
}

TEST_F(JobSheetTest, ValidationStopsTheOfferWithItsBalloons)
{
    Open();
    // Changed in the file after the sheet has loaded, so this old title survives exactly as long
    // as nothing is saved.
    Set("ergo", "Παλιό");
    int editors = 0;
    // Stays queued through the test as a trap: it would count an editor that opened in spite of
    // the failed validation.
    auto countEditor = [&](QWidget*) { ++editors; };

    // A wrong offer date: the balloon beside it, nothing saved, no editor.
    sheet->Text1[0]->SetText(QStringLiteral("32/13/2002"));
    sheet->Text1[2]->SetText(QStringLiteral("Νέο"));
    forms::Script::OnModal(countEditor);
    Press(sheet->Command1[0]);
    auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QStringLiteral("Η ημερομηνία δεν είναι σωστή!"));
    // 64 is the information icon of a message box.
    EXPECT_EQ(balloons[0].style, 64);
    EXPECT_EQ(balloons[0].position, Beside(sheet->Text1[0]->Widget(), sheet->Frame1[0], 900, 900));
    EXPECT_EQ(Get("ergo").toText(), QStringLiteral("Παλιό"));
    EXPECT_EQ(editors, 0);

    // An empty measurement date takes the offer date; a valid budget date stays.
    forms::Script::ClearLog();
    // The log was cleared before this step, so the empty balloon list below speaks for this
    // validation alone.
    sheet->Text1[0]->SetText(QStringLiteral("12/05/2003"));
    // Blanks count as empty, so the date falls back on box 0. The budget date is filled and must
    // not be overwritten.
    sheet->Text1[11]->SetText(QStringLiteral("  "));
    sheet->Text1[12]->SetText(QStringLiteral("01/02/2004"));
    sheet->Text1[6]->SetText(QString());
    EXPECT_TRUE(sheet->ValidateJobSheet());
    EXPECT_EQ(Box(11), QStringLiteral("12/05/2003"));
    EXPECT_EQ(Box(12), QStringLiteral("01/02/2004"));
    EXPECT_EQ(Box(6), QStringLiteral("0"));
    EXPECT_TRUE(Balloons().isEmpty());

    // A blank title.
    sheet->Text1[2]->SetText(QStringLiteral("   "));
    // The dates are valid by now, so the title is what stops this press.
    Press(sheet->Command1[0]);
    balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QStringLiteral("Δεν έχετε ορίσει το τίτλο του έργου"));
    EXPECT_EQ(balloons[0].position, Beside(sheet->Text1[2]->Widget(), sheet->SSFrame1[2], 700, 500));
    EXPECT_EQ(editors, 0);
    EXPECT_EQ(Get("ergo").toText(), QStringLiteral("Παλιό"));
    // No editor opened, so its handler is still queued; the script is begun afresh to drop it.
    forms::Script::Begin();
}

TEST_F(JobSheetTest, PercentagesOtherThanAHundredOnlyInform)
{
    Open();
    sheet->Text1[2]->SetText(QStringLiteral("Έργο"));
    // Three times 30 and the 10 typed below make 100, which raises no balloon.
    for (int box : {19, 20, 21}) sheet->Text1[box]->SetText(QStringLiteral("30"));
    sheet->Text1[22]->SetText(QString());
    TypeAndLeave(22, QStringLiteral("10"));
    EXPECT_TRUE(Balloons().isEmpty());
    sheet->Text1[22]->SetText(QString());
    // The letter is refused by the key rule, leaving 20. The sum is then 30 + 30 + 30 + 20 = 110
    // and the balloon appears.
    TypeAndLeave(22, QStringLiteral("2x0"));
    EXPECT_EQ(Box(22), QStringLiteral("20"));
    auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QStringLiteral("Το σύνολο των ποσοστών είναι <> 100%"));
    EXPECT_EQ(balloons[0].position, Beside(sheet->Text1[22]->Widget(), sheet->Frame2, 500, 600));
    // The sum is still 110 here, yet validation passes: the balloon informs and does not block.
    ASSERT_TRUE(sheet->ValidateJobSheet());
    // SetText is needed, since a typed full stop would be refused by the key rule of this box.
    sheet->Text1[6]->SetText(QStringLiteral("."));     // a lone full stop is saved as 0
    sheet->SaveJobSheet();
    EXPECT_EQ(Get("PosostoDokimhs").toText(), QStringLiteral("20"));
    EXPECT_EQ(Box(6), QStringLiteral("0"));
    EXPECT_EQ(Get("prokatabolh"), rt::Variant(0.0f));
}

TEST_F(JobSheetTest, WithoutThePricesRightThePaymentAndInstallerAreHiddenAndSavedAsLoaded)
{
    // Must be set before Open, because the sheet decides on loading what it hides.
    LoggedUserRights.NaBlepeiTimes = false;
    Set("KostosDhloshsKaiRuzadun", "1.250,00");
    Set("posostoProkatabolhs", "40");
    Set("Eidikothta", "Ηλεκτρολόγος");
    // 12.5 is exact in binary, so the comparison after the save can ask for equality.
    Set("prokatabolh", rt::Variant(12.5f));
    Set("ergo", "Έργο");
    Open();
    EXPECT_FALSE(sheet->Frame2->Visible());
    EXPECT_FALSE(sheet->Frame3->Visible());
    EXPECT_FALSE(sheet->Text1[18]->Visible());
    EXPECT_TRUE(sheet->Label1[13]->Visible());        // its label stays
    // Hidden boxes still take part in the save. The four columns must come back as they were
    // seeded, so the hiding may not blank or rewrite them.
    sheet->SaveJobSheet();
    EXPECT_EQ(Get("KostosDhloshsKaiRuzadun").toText(), QStringLiteral("1.250,00"));
    EXPECT_EQ(Get("posostoProkatabolhs").toText(), QStringLiteral("40"));
    EXPECT_EQ(Get("Eidikothta").toText(), QStringLiteral("Ηλεκτρολόγος"));
    EXPECT_EQ(Get("prokatabolh"), rt::Variant(12.5f));
}

TEST_F(JobSheetTest, TabsShowTheirPanels)
{
    Open();
    const char* captions[] = {"Γενικά στοιχεία ", "Εισαγωγή", "Επίλογος", "Όρος για πίνακες",
                              "Διακόπτες Ρευματοδότες", "Ρυθμίσεις", "Αιτήσεις"};
    ASSERT_EQ(sheet->Strip1->TabCount(), 7);
    // Tab numbers run from 1 to 7, panel and caption indexes from 0 to 6, hence the minus one in
    // the checks below.
    for (int tab = 1; tab <= 7; ++tab) {
        EXPECT_EQ(sheet->Strip1->TabCaption(tab), QString::fromUtf8(captions[tab - 1]));
        Tab(tab);
        // Looks at the whole set of panels, so one left showing behind the new one is caught too.
        for (int p = 0; p <= 6; ++p) EXPECT_EQ(sheet->Panel1[p]->Visible(), p == tab - 1) << tab << " " << p;
        // Within the pixel that holds the twips.
        EXPECT_NEAR(sheet->Panel1[tab - 1]->Left(), 100, forms::TwipsPerPixel);
        EXPECT_NEAR(sheet->Panel1[tab - 1]->Top(), sheet->Strip1->Top() + sheet->Strip1->Height() + 100,
                    forms::TwipsPerPixel);
    }
    EXPECT_EQ(sheet->Strip1->TabToolTipText(7), QStringLiteral("Αιτήσεις που υποβάλλονται στη ΔΕΗ για ηλεκτροδότηση"));
}

TEST_F(JobSheetTest, EditorButtonsSetTheModeAndReloadTheSettingsAtEveryClick)
{
    Open();
    // The three editors validate first, and without a title they would stop there.
    sheet->Text1[2]->SetText(QStringLiteral("Έργο"));
    // Defaults of a missing settings file.
    EXPECT_EQ(sheet->Check1[0]->Value(), 1);
    EXPECT_EQ(sheet->Check1[1]->Value(), 1);
    EXPECT_EQ(sheet->P1[0]->Color(), 12648384);
    EXPECT_EQ(sheet->P1[1]->Color(), 16777152);
    EXPECT_EQ(sheet->P1[2]->Color(), 12632319);

    // Word wrap unticked and left: written at once, read at the next command.
    Tab(6);
    QTest::mouseClick(sheet->Check1[0], Qt::LeftButton);
    // The click alone has written nothing yet, so the read gives back the empty default; the value
    // is stored when the box loses the focus.
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Anadiplvsh"), QString()), QString());
    QTest::mouseClick(sheet->Check1[1], Qt::LeftButton);   // the focus leaves the first box
    // Clicked twice, the second box ends ticked as it began, and leaving it stores "1".
    QTest::mouseClick(sheet->Check1[1], Qt::LeftButton);
    sheet->P1[2]->setFocus();
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Anadiplvsh"), QString()), QStringLiteral("0"));
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("AutoColume"), QString()), QStringLiteral("1"));
    // Queues the colour to be entered; the click on the next line asks for it.
    forms::Script::Type(QStringLiteral("255"));
    QTest::mouseClick(sheet->P1[1], Qt::LeftButton);
    // One changed colour writes the three of them: the other two keys appear with the values they
    // were loaded with.
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Xr_Stauerhs"), QString()), QStringLiteral("12648384"));
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Xr_Epiloghs"), QString()), QStringLiteral("255"));
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("XR_diafonias"), QString()), QStringLiteral("12632319"));
    // The stored colour is already 255 while the shared grid settings still hold their starting
    // values. The colour is the telling half, since word wrap is false both before and after the
    // settings are read.
    EXPECT_TRUE(GridWordWrap == false && GridColourSelected == 0);   // not before a command

    Tab(1);
    struct Seen {
        int16_t mode;
        QString caption;
        bool worksVisible, copyVisible, wrap;
        int32_t selected;
    };
    std::vector<Seen> seen;
    // Runs while the editor is open and copies what is needed, since the form may not be touched
    // once the press has returned. The cast relies on these buttons opening a Tavlora1.
    auto look = [&](QWidget* f) {
        auto* e = static_cast<Tavlora1*>(f);
        seen.push_back({e->LoadedMode, e->Caption(), e->Command1[1]->Visible(), e->Command1[3]->Visible(),
                        GridWordWrap, GridColourSelected});
    };
    // Buttons 0, 3 and 2 give the modes 0, 2 and 1. Measurement comes last on purpose: its mode 1
    // must still stand when the materials open below.
    for (int button : {0, 3, 2}) {
        forms::Script::OnModal(look);
        Press(sheet->Command1[button]);
    }
    ASSERT_EQ(seen.size(), 3u);
    const Seen expected[] = {
        {0, QStringLiteral("Επεξεργασία ταβολοράς"), true, false, false, 255},
        {2, QStringLiteral("Επεξεργασία προϋπολογισμού"), true, false, false, 255},
        {1, QStringLiteral("Επεξεργασία επιμέτρησης"), false, true, false, 255},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].mode, expected[i].mode) << i;
        EXPECT_EQ(seen[i].caption, expected[i].caption) << i;
        EXPECT_EQ(seen[i].worksVisible, expected[i].worksVisible) << i;
        EXPECT_EQ(seen[i].copyVisible, expected[i].copyVisible) << i;
        EXPECT_EQ(seen[i].wrap, expected[i].wrap) << i;
        EXPECT_EQ(seen[i].selected, expected[i].selected) << i;
    }
    EXPECT_EQ(Get("ergo").toText(), QStringLiteral("Έργο"));   // saved before the editor
    EXPECT_TRUE(GridAutoHeight);

    // The materials neither validate nor set the mode.
    sheet->Text1[2]->SetText(QString());
    LoggedUserRights.NaBlepeiTimes = false;
    bool hidden = false;
    int16_t mode = -1;
    forms::Script::OnModal([&](QWidget* f) {
        auto* y = static_cast<Ylika*>(f);
        // Read inside the open form; mode 1 is what the measurement editor left behind, which
        // shows that the materials did not set one.
        mode = EditorMode;
        hidden = y->G1[0]->ColHidden(5) && y->G1[0]->ColHidden(6) && y->G1[1]->ColHidden(7) && y->G1[1]->ColHidden(8)
                 && y->MaterialsDb != nullptr;
    });
    Press(sheet->Command1[4]);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
    EXPECT_TRUE(Balloons().isEmpty());
    // Nothing left in the queue means that each expected form did open.
    EXPECT_EQ(forms::Script::Pending(), 0);
}

TEST_F(JobSheetTest, OfficialFormButtonsOpenTheirFormsWithTheSheetsEmployerAndInk)
{
    // Both tables are emptied so that the missing declaration and the missing type B application
    // are certain, whatever the installed job contains.
    db->Execute(QStringLiteral("delete from Ypeyuhnh_dhlvsh"));
    db->Execute(QStringLiteral("delete from typosB"));
    Set("ergodoths", "Παπαδόπουλος");
    Open();
    Tab(7);
    const QString noDeclaration = QString::fromUtf8(
        "Δεν έχετε φτιάξει την Υπεύθυνη Δήλωση Αδειούχου Εγκαταστάτη\r"
        "Για το λόγο αυτό δε θα μπορώ να συμπληρώσω τα στοιχεία του πρακτορείου\r"
        "Προτείνω να συμπληρώσετε τη δήλωση");

    // Applications without a declaration: the notice, then the form with the employer.
    struct Seen {
        QString param, caption, table;
        QStringList names;
    };
    std::vector<Seen> seen;
    // ParamText is shared and changes with the next button, so it is copied while the form is
    // open, along with the first four boxes.
    auto look = [&](QWidget* f) {
        auto* a = static_cast<Aithsh*>(f);
        seen.push_back({ParamText, a->Caption(), a->Table,
                        {a->Text1[0]->Text(), a->Text1[1]->Text(), a->Text1[2]->Text(), a->Text1[3]->Text()}});
    };
    // One queued handler serves one form, so the same function is queued twice for the two
    // presses.
    forms::Script::OnModal(look);
    forms::Script::OnModal(look);
    Press(sheet->SSCommand1[2]);
    Press(sheet->SSCommand1[3]);
    const QString employer = QStringLiteral("Παπαδόπουλος");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].param, QStringLiteral("a"));
    EXPECT_EQ(seen[0].caption, QStringLiteral("Αίτηση τύπου Α"));
    EXPECT_EQ(seen[0].table, QStringLiteral("typosA"));
    EXPECT_EQ(seen[1].param, QStringLiteral("b"));
    EXPECT_EQ(seen[1].caption, QStringLiteral("Αίτηση τύπου Β"));
    // The employer stands in the first three name boxes and the fourth stays empty.
    for (const Seen& s : seen) EXPECT_EQ(s.names, (QStringList{employer, employer, employer, QString()}));
    auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 2u);
    EXPECT_EQ(balloons[0].text, noDeclaration);
    EXPECT_EQ(balloons[0].position, Beside(sheet->SSCommand1[2], sheet->SSFrame1[0], 500, 900));
    EXPECT_EQ(balloons[1].position, Beside(sheet->SSCommand1[3], sheet->SSFrame1[0], 500, 900));

    // The authorisation needs the declaration; the consumer's declaration the type B application.
    forms::Script::ClearLog();
    Press(sheet->SSCommand1[1]);
    Press(sheet->SSCommand1[4]);
    // The first press gives one balloon and the second gives two, as both records it needs are
    // missing. Neither press opens a form.
    EXPECT_EQ(Balloons(), (QStringList{
        QStringLiteral("Δεν έχετε κάνει τη δήλωση ΑΔΕΙΟΥΧΟΥ ΕΓΑΤΑΣΤΑΤΗ"),
        QString::fromUtf8("Δεν έχετε φτιάξει την Υπέυθυνη Δήλωση Αδειούχου Εγκαταστάτη.\r"
                          "Για το λόγο αυτό δε θα μπορώ να συμπληρώσω τα στοιχεία του πρακτορείου και του πελάτη.\r"
                          "Προτείνω να συμπληρώσετε τη δήλωση."),
        QStringLiteral("Δεν έχετε φτιάξει την αίτηση ηλεκτροδοτήσεως τύπου Β")}));
    EXPECT_TRUE(Prompts(forms::Prompt::Modal).empty());

    // The installer's declaration takes the employer as consumer and owner.
    QStringList declared;
    forms::Script::OnModal([&](QWidget* f) {
        auto* d = static_cast<PR_Dhlvsh*>(f);
        // Boxes are copied to an outer list, because the form belongs to the press that opened it.
        declared = {d->Text1[4]->Text(), d->Text1[5]->Text()};
        EXPECT_NE(d->DeclarationRow, nullptr);
    });
    Press(sheet->SSCommand1[0]);
    EXPECT_EQ(declared, (QStringList{employer, employer}));

    // With a declaration and a type B application, in blue ink.
    db->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Perioxh) values ('Κ')"));
    db->Execute(QStringLiteral("insert into typosB (Katanalvths) values ('Κ')"));
    QTest::mouseClick(sheet->Check2, Qt::LeftButton);
    forms::Script::ClearLog();
    // The starting values are no colours, so a handler that did not run makes the checks fail.
    long authorisation = -1, consumer = -1;
    // The three handlers are used in the order they are queued, which must match the presses 1, 4
    // and 2 below, as each casts to the form of its own button.
    forms::Script::OnModal([&](QWidget* f) {
        auto* p = static_cast<Ektypvsh_ejoysiodothshs*>(f);
        authorisation = p->TextColour();
        EXPECT_EQ(p->Tg->PageCount(), 1);
    });
    forms::Script::OnModal([&](QWidget* f) { consumer = static_cast<Ektypvsh_dhlvsh_Katanalvth*>(f)->TextColour(); });
    forms::Script::OnModal([&](QWidget* f) { seen.push_back({}); look(f); });
    Press(sheet->SSCommand1[1]);
    Press(sheet->SSCommand1[4]);
    Press(sheet->SSCommand1[2]);
    // 16711680 is 255 times 65536: the blue part sits in the third byte of the colour.
    EXPECT_EQ(authorisation, 16711680);
    EXPECT_EQ(consumer, 16711680);
    // With a declaration present the form no longer takes the sheet's employer, and the row
    // inserted above names nobody.
    EXPECT_EQ(seen.back().names, (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_TRUE(Balloons().isEmpty());

    // The data forms of the telephone application, the solemn declaration
    // and the memo open on the job.
    std::vector<bool> opened;
    // dynamic_cast gives null for another kind of form, so a wrong button shows up as false in the
    // list.
    forms::Script::OnModal([&](QWidget* f) { opened.push_back(dynamic_cast<FR_AithshOTE*>(f) != nullptr); });
    forms::Script::OnModal([&](QWidget* f) { opened.push_back(dynamic_cast<FR_YpeyuhnhDhlvsh*>(f) != nullptr); });
    forms::Script::OnModal([&](QWidget* f) { opened.push_back(dynamic_cast<FR_dhlvshDES*>(f) != nullptr); });
    for (int button : {5, 6, 7}) Press(sheet->SSCommand1[button]);
    EXPECT_EQ(opened, (std::vector<bool>{true, true, true}));
    QTest::mouseClick(sheet->Check2, Qt::LeftButton);
    forms::Script::OnModal([&](QWidget* f) { consumer = static_cast<Ektypvsh_dhlvsh_Katanalvth*>(f)->TextColour(); });
    Press(sheet->SSCommand1[4]);
    // Unticking the box brings the ink back to 0, which is black, without reopening the sheet.
    EXPECT_EQ(consumer, 0);
    EXPECT_EQ(forms::Script::Pending(), 0);
}

TEST_F(JobSheetTest, PermitButtonsFillTheInstallerBoxesWhenTheyFit)
{
    // Permit A is complete. Permit B has a null speciality, an empty number and an expiry, so both
    // kinds of missing value are covered.
    db->Execute(QStringLiteral("update stoixeia_xrhsth set Eidikothta = ?, Ariumos = ?, Xr_lhjh = ?, "
                               "EidikothtaB = ?, AriumosB = ?, xr_lhjhB = ?"),
                dao::dbFailOnError,
                {"Ηλεκτρολόγος", "1234", "12/2030", rt::Variant::Null(), "", "1/2031"});
    Open();
    Press(sheet->Command1[8]);
    EXPECT_EQ((QStringList{Box(23), Box(24), Box(25)}),
              (QStringList{QStringLiteral("Ηλεκτρολόγος"), QStringLiteral("1234"), QStringLiteral("12/2030")}));
    Press(sheet->Command1[9]);
    // Null and empty are both filled with the row of dots, and the real expiry is kept.
    EXPECT_EQ((QStringList{Box(23), Box(24), Box(25)}),
              (QStringList{QStringLiteral(". . . ."), QStringLiteral(". . . ."), QStringLiteral("1/2031")}));
    Press(sheet->Command1[10]);
    // The two permits are joined by " / ", with the dots standing in for what B lacks. The expiry
    // "12/2030 / 1/2031" has 16 characters and still fits.
    EXPECT_EQ((QStringList{Box(23), Box(24), Box(25)}),
              (QStringList{QStringLiteral("Ηλεκτρολόγος / . . . ."), QStringLiteral("1234 / . . . ."),
                           QStringLiteral("12/2030 / 1/2031")}));
    EXPECT_TRUE(Balloons().isEmpty());
    sheet->Text1[2]->SetText(QStringLiteral("Έργο"));
    sheet->SaveJobSheet();
    EXPECT_EQ(Get("Eidikothta").toText(), QStringLiteral("Ηλεκτρολόγος / . . . ."));

    // Two expiries do not fit the column together: nothing changes.
    db->Execute(QStringLiteral("update stoixeia_xrhsth set Xr_lhjh = '31/12/2030', xr_lhjhB = '31/12/2031'"));
    // Permit A is put in first, so the boxes hold known texts and the refused joining can be seen
    // to leave them alone.
    Press(sheet->Command1[8]);
    Press(sheet->Command1[10]);
    EXPECT_EQ((QStringList{Box(23), Box(24), Box(25)}),
              (QStringList{QStringLiteral("Ηλεκτρολόγος"), QStringLiteral("1234"), QStringLiteral("31/12/2030")}));
    auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QStringLiteral("Τα στοιχεία των αδειών Α και Β δεν χωρούν μαζί. "
                                               "Χρησιμοποιήστε την Α ή τη Β άδεια"));
    EXPECT_EQ(balloons[0].position, Beside(sheet->Command1[10], sheet->Frame3, 500, 600));
}

TEST_F(JobSheetTest, ReturnSavesAndGivesTheJobsCashRowsItsTitle)
{
    // The return reaches the cash book through this shared connection, so it has to be open before
    // the button is pressed.
    ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")));
    ClientBookDb->Execute(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (1, ?)"),
                          dao::dbFailOnError, {Job});
    auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select aa from Tavlores"), dao::dbOpenSnapshot);
    // The number of the job is the link: its cash rows carry it in AA_ergo.
    const rt::Variant job = rs->Fields(0).Value();
    rs->Close();
    // Two rows with different old titles, to show that the update goes by the job's number and not
    // by the former title.
    for (const char* title : {"Παλιό", "Άλλο"})
        ClientBookDb->Execute(QStringLiteral("insert into Oikonomika (AA_ergo, Ergo) values (?, ?)"),
                              dao::dbFailOnError, {job, title});
    // A row of another job, one number higher, whose title has to stay.
    ClientBookDb->Execute(QStringLiteral("insert into Oikonomika (AA_ergo, Ergo) values (?, 'Ξένο')"),
                          dao::dbFailOnError, {rt::Variant(job.toLong() + 1)});
    Open();
    sheet->Text1[2]->SetText(QStringLiteral(" Νέος τίτλος "));
    Press(sheet->Command1[1]);
    // The button hides the sheet and does not unload it; the job stays open until the Unload
    // below.
    EXPECT_TRUE(sheet->isHidden());
    EXPECT_EQ(Get("ergo").toText(), QStringLiteral("Νέος τίτλος"));
    rs = ClientBookDb->OpenRecordset(QStringLiteral("select Ergo from Oikonomika order by AA"), dao::dbOpenSnapshot);
    QStringList titles;
    for (; !rs->IsEOF(); rs->MoveNext()) titles << rs->Fields(0).Value().toText();
    rs->Close();
    // Compares the last three rows by number, so rows that were in the table beforehand do not
    // disturb the result.
    EXPECT_EQ(titles.mid(titles.size() - 3),
              (QStringList{QStringLiteral("Νέος τίτλος"), QStringLiteral("Νέος τίτλος"), QStringLiteral("Ξένο")}));
    // The opener unloads the sheet, which closes the job.
    sheet->Unload();
    EXPECT_EQ(JobDb, nullptr);
    EXPECT_EQ(sheet->SheetDb, nullptr);
}

TEST_F(JobSheetTest, AJobThatRefusesTheSaveMayBeLeftWithoutSaving)
{
    // Has to come before the trigger, which would refuse this update as well.
    Set("ergo", "Παλιό");
    // The job's file refuses every change of its row, as a read-only job does.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath(Job).toUtf8().constData(), &raw), SQLITE_OK);
    // The trigger sits in the job's file, so it also stops the updates of the sheet's own
    // connection. Reading still works, which lets the sheet load as usual.
    EXPECT_EQ(sqlite3_exec(raw, "create trigger refuse before update on taytothta "
                                "begin select raise(abort, 'attempt to write a readonly database'); end",
                           nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    Open();
    Tab(7);
    sheet->Text1[2]->SetText(QStringLiteral("Νέο"));
    // Two answers in the order of the prompts: OK to the error message, then No to the question
    // whether to close without saving.
    forms::Script::Answer(forms::vbOK);
    forms::Script::Answer(forms::vbNo);
    Press(sheet->Command1[5]);
    EXPECT_FALSE(sheet->isHidden());
    ASSERT_EQ(Prompts(forms::Prompt::Message).size(), 1u);
    EXPECT_TRUE(Prompts(forms::Prompt::Message)[0].text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QStringLiteral("Τα στοιχεία δεν αποθηκεύτηκαν. Να κλείσει η φόρμα χωρίς αποθήκευση;"));
    // 36 is 4 for the yes and no buttons plus 32 for the question icon.
    EXPECT_EQ(balloons[0].style, 36);
    EXPECT_EQ(balloons[0].position, Beside(sheet->Command1[5], sheet->Panel1[6], 500, 600));

    // The same press again, with Yes this time: the sheet closes and the file keeps its old title.
    forms::Script::Answer(forms::vbOK);
    forms::Script::Answer(forms::vbYes);
    Press(sheet->Command1[5]);
    EXPECT_TRUE(sheet->isHidden());
    EXPECT_EQ(Get("ergo").toText(), QStringLiteral("Παλιό"));

    // The editor's commands end at the error too: no editor.
    sheet->Show();
    // Clears the messages of the two returns, so the count below belongs to the editor button.
    forms::Script::ClearLog();
    Tab(1);
    Press(sheet->Command1[0]);
    EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 1u);
    EXPECT_TRUE(Prompts(forms::Prompt::Modal).empty());
}

TEST_F(JobSheetTest, DrawingButtonsHandTheJobToTheEditor)
{
    // Editors planted in the data folder, in any letter case, never run.
    testsupport::PlantPrograms(dir.filePath(QStringLiteral("sxediastiko")),
                               {QStringLiteral("ruzadu"), QStringLiteral("Ruzadu")});
    testsupport::PlantPrograms(dir.path(), {QStringLiteral("ruzadu")});
    // Installed before Open, because the sheet decides on loading whether the drawing buttons are
    // enabled.
    const QString started = FakeEditor();
    Open();
    Tab(7);
    ASSERT_TRUE(sheet->Command1[6]->Enabled());
    ASSERT_TRUE(sheet->Command1[7]->Enabled());
    // This text would raise the date balloon if the hand-over validated; the balloon list is
    // checked to be empty further down.
    sheet->Text1[0]->SetText(QStringLiteral("not a date"));   // the hand-over neither validates nor saves
    ASSERT_TRUE(PressStartsEditor(sheet->Command1[7], started));
    EXPECT_EQ(ReadFile(started), QByteArray("0\n"));        // no arguments
    QFile file(dir.filePath(QStringLiteral("sxediastiko/Pelaths.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The lines end in CR and LF, and the fourth carries the number that tells the buttons apart,
    // with a blank on either side: 2 for button 7 and 1 for button 6.
    EXPECT_EQ(file.readAll(),
              QByteArray("050324102012_1.klo\r\n050324102012_2.klo\r\n050324102012\r\n 2 \r\n050324102012_3.klo\r\n"));
    file.close();
    // Without this the file of the first start would pass for a second one.
    QFile::remove(started);
    ASSERT_TRUE(PressStartsEditor(sheet->Command1[6], started));
    EXPECT_EQ(ReadFile(started), QByteArray("0\n"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on the fourth line, index 3.
    EXPECT_EQ(file.readAll().split('\n').value(3), QByteArray(" 1 \r"));
    file.close();
    EXPECT_TRUE(Balloons().isEmpty());
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());

    // A hand-over file that cannot be written: the error, and no start.
    QFile::remove(started);
    QFile::remove(file.fileName());
    // A folder with the file's name in other letter case takes its place. The open then fails,
    // which also shows that the name is matched without regard to case.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sxediastiko/pelaths.TXT")));
    EXPECT_FALSE(PressStartsEditor(sheet->Command1[6], started));
    ASSERT_EQ(Prompts(forms::Prompt::Message).size(), 1u);
    // 75 is the path or file access error.
    EXPECT_TRUE(Prompts(forms::Prompt::Message)[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 75 ")));

    // An editor gone since the load: the failed start is reported.
    QDir(dir.filePath(QStringLiteral("sxediastiko/pelaths.TXT"))).removeRecursively();
    // The button was enabled on loading and stays so; the program disappears behind its back, so
    // the failure can come out only at the start.
    QFile::remove(QDir(programs.path()).filePath(QStringLiteral("ruzadu")));
    forms::Script::ClearLog();
    Press(sheet->Command1[6]);
    ASSERT_EQ(Prompts(forms::Prompt::Message).size(), 1u);
    // 53 is the error for a file not found.
    EXPECT_TRUE(Prompts(forms::Prompt::Message)[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 53 ")));
    // Checked at the end, after the successful and the failed starts, as the fallback to a planted
    // program would come when the real one is gone.
    EXPECT_FALSE(testsupport::PlantedProgramRan(dir.filePath(QStringLiteral("sxediastiko"))));
    EXPECT_FALSE(testsupport::PlantedProgramRan(dir.path()));
}

// The buttons are set on loading, so each change of the program or the folder is followed by a new
// sheet.
TEST_F(JobSheetTest, DrawingButtonsStayDisabledWithoutARunnableEditor)
{
    Open();
    EXPECT_FALSE(sheet->Command1[6]->Enabled());
    EXPECT_FALSE(sheet->Command1[7]->Enabled());
    FakeEditor();
    const QString program = QDir(programs.path()).filePath(QStringLiteral("ruzadu"));
    // The program is still there but has lost its execute permission, which must count the same as
    // no editor.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    sheet.reset();
    Open();
    EXPECT_FALSE(sheet->Command1[6]->Enabled());
    // An editor in the data folder does not count, whatever its letter case.
    testsupport::PlantPrograms(dir.filePath(QStringLiteral("sxediastiko")),
                               {QStringLiteral("ruzadu"), QStringLiteral("Ruzadu")});
    sheet.reset();
    Open();
    EXPECT_FALSE(sheet->Command1[6]->Enabled());
    // The working folder is found without regard to letter case.
    QDir(dir.path()).rename(QStringLiteral("sxediastiko"), QStringLiteral("SXEDIASTIKO"));
    // The permission returns together with the renamed folder, so enabled buttons mean that the
    // folder was found under its new letter case.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sheet.reset();
    Open();
    EXPECT_TRUE(sheet->Command1[6]->Enabled());
    EXPECT_TRUE(sheet->Command1[7]->Enabled());
}

} // namespace
