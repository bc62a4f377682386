// The login window and the users form, driven headless through their own
// handlers on a fresh program folder.
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/FR_Kvdikoi.h"
#include "quotation/clientbook/FR_Login.h"
#include "quotation/clientbook/LoginThrottle.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/db/DeliveredDatabases.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/Passwords.h"
#include "quotation/db/PasswordsInternal.h"
#include "quotation/clientbook/kentriko.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "tests/support/InstalledProgram.h"

namespace {

// Compares the seven rights field by field. A right added to UserRights has to be added here as
// well, or the login tests will not notice when it is wrong.
bool operator==(const UserRights& a, const UserRights& b)
{
    return a.NaBlepeiTimes == b.NaBlepeiTimes && a.NaBlepeiThBashToyPelath == b.NaBlepeiThBashToyPelath
        && a.NaBlepeiThKentrikh == b.NaBlepeiThKentrikh && a.NaEktypvnei == b.NaEktypvnei
        && a.naBlepeiStoixeiaProsvpikoy == b.naBlepeiStoixeiaProsvpikoy
        && a.NablepeiOikonomika == b.NablepeiOikonomika
        && a.NaBlepeiProsvpikaStoixeia == b.NaBlepeiProsvpikaStoixeia;
}

class LoginTest : public testsupport::InstalledProgramTest {
protected:
    // Both variables are cleared before the base set-up runs, so values from the shell that starts
    // the tests cannot change the access code or the administrator's password.
    void SetUp() override
    {
        qunsetenv("TAVLORA_ADMIN_CODE");
        qunsetenv("TAVLORA_ADMIN_PASSWORD");
        InstalledProgramTest::SetUp();
    }
    // Clears the code once more, in case a test that set it ended before its own reset.
    void TearDown() override
    {
        qunsetenv("TAVLORA_ADMIN_CODE");
        InstalledProgramTest::TearDown();
    }
    // Types the name and password and presses the log-in button.
    static void PressLogin(FR_Login& f, const QString& name, const QString& password)
    {
        f.Text1[0]->SetText(name);
        f.Text1[1]->SetText(password);
        // Calls the handler directly, so the form needs to be loaded but not shown. Button 0 logs
        // in, 1 leaves the program and 2 opens the users form.
        f.Command1_Click(0);
    }
    // A user straight into kvdikos, as the users form stores one.
    void AddUserRow(const QString& name, const QString& password, bool manageUsers, bool times, bool cash)
    {
        // Uses a connection of its own and closes it again, so the row is in the file before a
        // form reads it. The password goes in as a hash, the way the login expects to find it.
        auto db = dao::OpenDatabase(dir.filePath(QStringLiteral("mydata.mdb")));
        db->Execute(QStringLiteral("insert into kvdikos (onoma, kvdikos, NaBlepeiTimes, NablepeiOikonomika, "
                                   "NaMporeiNaAllazeiKvdikoys) values (?, ?, ?, ?, ?)"),
                    dao::dbFailOnError,
                    {rt::Variant(name), rt::Variant(Passwords::Hash(password)), rt::Variant(times),
                     rt::Variant(cash), rt::Variant(manageUsers)});
        db->Close();
    }
};

TEST_F(LoginTest, LoadFillsTheRememberedNameAndHidesTheUsersButton)
{
    struct Case { const char* stored; const char* shown; };
    // The order matters because the settings file lasts through the loop: the case with no entry
    // must come before anything is written. An entry stored empty falls back to "user" just as a
    // missing one does.
    const Case cases[] = {{nullptr, "user"}, {"", "user"}, {"Νίκος", "Νίκος"}};
    for (const Case& c : cases) {
        if (c.stored)
            kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("UserName"), QString::fromUtf8(c.stored));
        FR_Login f;
        f.Load();
        EXPECT_EQ(f.Text1[0]->Text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(f.Text1[1]->Text().isEmpty());
        EXPECT_TRUE(f.Command1[2]->isHidden());
        EXPECT_EQ(f.Text1[1]->echoMode(), QLineEdit::Password);
        // The hint names the account only: no password on the screen.
        EXPECT_EQ(f.Label2->Caption(), QStringLiteral("Ονομα admin και κωδικός"));
        f.Unload();
    }
}

TEST_F(LoginTest, FormCarriesItsCaptionsAndPictures)
{
    FR_Login f;
    f.Load();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(f.Label1[0]->Caption(), QStringLiteral("Ονομα χρήστη"));
    EXPECT_EQ(f.Label1[1]->Caption(), QStringLiteral("Κωδικός"));
    const char* captions[3] = {"Είσοδος ", "E&ξοδος ", "Χρήστες"};
    for (int i = 0; i < 3; ++i) {
        // text() returns the caption with its ampersand, which marks the shortcut letter, and the
        // blanks at the end are part of the comparison too.
        EXPECT_EQ(f.Command1[i]->text(), QString::fromUtf8(captions[i])) << i;
        EXPECT_FALSE(f.Command1[i]->icon().isNull()) << i;
    }
    // The Greek capital epsilon looks the same on the screen but is a different character.
    EXPECT_EQ(f.Command1[1]->text().at(0), QLatin1Char('E'));          // a Latin E
    // No control box: the program is left through its own button.
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(LoginTest, OutcomesOfTheLoginButton)
{
    AddUserRow(QStringLiteral("nikos"), QStringLiteral("pass1"), false, true, true);
    AddUserRow(QStringLiteral("maria"), QStringLiteral("secret"), true, false, false);
    // LoggedUserRights is set to this pattern before each case, so an attempt that changes nothing
    // can be told from a login that grants nothing. After a wrong password NaEktypvnei is still
    // true; after maria's login it is false.
    UserRights before;
    before.NaEktypvnei = true;           // a pattern no account here has
    UserRights nikos;
    nikos.NaBlepeiTimes = nikos.NablepeiOikonomika = true;
    UserRights maria;
    UserRights all{true, true, true, true, true, true, true};
    struct Case {
        const char* name;
        const char* password;
        bool usersButton;
        bool mainWindow;
        UserRights rights;
    };
    // A user who may manage users stays at the login window with the users button showing, as
    // maria and admin do. Only nikos, who may not, goes straight on to the main window. The access
    // code is accepted with blanks around it, and the names with quotes in them must be compared
    // as plain text.
    const Case cases[] = {
        {" Admin ", "73862 ", true, false, before},            // access code: no database, no rights
        {"admin", "73862x", false, false, before},             // any other password goes to the table
        {"nikos", "wrong", false, false, before},
        {"x' OR '1'='1", "x' OR '1'='1", false, false, before},
        {"nikos", "' OR ''='", false, false, before},
        {"maria", "secret", true, false, maria},               // may manage users
        {"admin", "admin", true, false, all},                  // the delivered administrator
        {"NIKOS", "PASS1", false, true, nikos},                // matches without regard to case
    };
    for (const Case& c : cases) {
        LoggedUserRights = before;
        FR_Login f;
        f.Load();
        PressLogin(f, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!f.Command1[2]->isHidden(), c.usersButton);
        EXPECT_EQ(f.MainWindow() != nullptr, c.mainWindow);
        EXPECT_TRUE(LoggedUserRights == c.rights);
        // A failed attempt leaves the texts as typed.
        EXPECT_EQ(f.Text1[1]->Text(), QString::fromUtf8(c.password));
        // After a login that opens the main window the login form is hidden but not unloaded, and
        // the main window is still reached through it.
        if (c.mainWindow) {
            EXPECT_TRUE(f.isHidden());
            EXPECT_TRUE(f.MainWindow()->IsLoaded());
        }
        f.Unload();
        // The client book database is held in a global that outlives the form, so it is dropped
        // here and the next case starts without it.
        ClientBookDb.reset();
    }
    // ended counts the requests to end the program; no outcome of the log-in button may add to it.
    EXPECT_EQ(ended, 0);
}

TEST_F(LoginTest, AdminAccessCodeIsASetting)
{
    // A code from the environment replaces the built-in one and does not merely join it: 73862
    // must now fail and 24680 must bring up the users button.
    qputenv("TAVLORA_ADMIN_CODE", "24680");
    EXPECT_EQ(AdminAccessCode(), QStringLiteral("24680"));
    FR_Login f;
    f.Load();
    PressLogin(f, QStringLiteral("admin"), QStringLiteral("73862"));
    EXPECT_TRUE(f.Command1[2]->isHidden());
    f.Text1[1]->SetText(QStringLiteral("24680"));
    f.Command1_Click(0);
    EXPECT_FALSE(f.Command1[2]->isHidden());
    qunsetenv("TAVLORA_ADMIN_CODE");
    // The setting is looked up at each call, so removing the variable brings the built-in code
    // back within the same run.
    EXPECT_EQ(AdminAccessCode(), QStringLiteral("73862"));
}

TEST_F(LoginTest, SuccessfulLoginRemembersTheTrimmedName)
{
    // The name is matched as typed; a row kept with blanks around its name
    // (the users form trims, older rows may not) shows the trimming of the
    // remembered name.
    AddUserRow(QStringLiteral("  Nikos "), QStringLiteral("pass1"), false, false, false);
    {
        FR_Login f;
        f.Load();
        // The blanks typed are the same as in the stored row and only the capitals differ, so the
        // row is found. What is remembered is the name as typed, without its blanks: NIKOS, not
        // Nikos.
        PressLogin(f, QStringLiteral("  NIKOS "), QStringLiteral("pass1"));
        ASSERT_NE(f.MainWindow(), nullptr);
        f.Unload();
    }
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("UserName"), QString()),
              QStringLiteral("NIKOS"));
    // The first login left the client book open in the global; it is let go before the second
    // login form is loaded.
    ClientBookDb.reset();
    FR_Login next;
    next.Load();
    EXPECT_EQ(next.Text1[0]->Text(), QStringLiteral("NIKOS"));
}

TEST_F(LoginTest, UsersButtonOpensTheUsersFormAndClearsTheLogin)
{
    FR_Login f;
    f.Load();
    PressLogin(f, QStringLiteral("admin"), QStringLiteral("73862"));
    ASSERT_FALSE(f.Command1[2]->isHidden());
    QString caption;
    // The handler stands in for the user while the form is shown modally. It must press button 3,
    // Return, itself, and it keeps the caption because the form is only examined while it is open.
    forms::Script::OnModal([&](QWidget* w) {
        caption = w->windowTitle();
        static_cast<FR_Kvdikoi*>(w)->Command1_Click(3);
    });
    f.Command1_Click(2);
    EXPECT_EQ(caption, QStringLiteral("Χρήστες προγράμματος"));
    // Coming back from the users form empties both boxes and hides the button, so another visit
    // needs a new login.
    EXPECT_TRUE(f.Text1[0]->Text().isEmpty());
    EXPECT_TRUE(f.Text1[1]->Text().isEmpty());
    EXPECT_TRUE(f.Command1[2]->isHidden());
}

// A data folder brought from another machine may spell the users database
// in other capitals; the first start took it as there and made none, so the
// login and the users form find it as it is spelt.
TEST_F(LoginTest, UsersDatabaseIsFoundWhateverItsCapitals)
{
    // The row has to be added before the renaming, because AddUserRow opens the file by its name
    // in small letters.
    AddUserRow(QStringLiteral("nikos"), QStringLiteral("pass1"), false, false, false);
    // A folder brought from another machine: every database in capitals.
    const QStringList names{QStringLiteral("mydata.mdb"), QStringLiteral("pr_pelath.mdb"), QStringLiteral("tavlora.mdb")};
    for (const QString& name : names)
        ASSERT_TRUE(QFile::rename(dir.filePath(name), dir.filePath(name.toUpper()))) << name.toStdString();
    DeliveredDatabases::EnsureInFolder(dir.path());
    // If EnsureInFolder had missed the files in capitals it would have made new ones in small
    // letters beside them. The check needs a file system that tells capitals from small letters;
    // elsewhere both spellings name the same file.
    for (const QString& name : names)
        ASSERT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    FR_Login f;
    ASSERT_NO_THROW(f.Load());
    PressLogin(f, QStringLiteral("admin"), QStringLiteral("73862"));
    // Starts at -1 so that a handler that never ran cannot pass for an empty list.
    int listed = -1;
    forms::Script::OnModal([&](QWidget* w) {
        listed = static_cast<FR_Kvdikoi*>(w)->List1->ListCount();
        static_cast<FR_Kvdikoi*>(w)->Command1_Click(3);
    });
    f.Command1_Click(2);
    // Two users are listed, the delivered admin and the nikos added above. A freshly made database
    // would lack nikos.
    EXPECT_EQ(listed, 2);
    PressLogin(f, QStringLiteral("nikos"), QStringLiteral("pass1"));
    EXPECT_NE(f.MainWindow(), nullptr);
    f.Unload();
    // The main window read the client book and the price list it found.
    for (const QString& name : names)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

TEST_F(LoginTest, LeaveEndsTheProgram)
{
    FR_Login f;
    f.Load();
    f.Command1_Click(1);
    // The end of the program is only counted, so the test carries on after the click and can check
    // it.
    EXPECT_EQ(ended, 1);
}

TEST_F(LoginTest, EachLoginButtonDoesItsOwnWork)
{
    AddUserRow(QStringLiteral("nikos"), QStringLiteral("pass1"), false, false, false);
    FR_Login f;
    // Show is used here and not just Load, because the mouse and key events below go to the real
    // controls, which have to be visible.
    f.Show();
    // The users button, shown by the access code typed into the real boxes.
    f.Text1[0]->SetText(QString());
    // keyClicks adds to the text already in a box, so the remembered name was cleared first;
    // otherwise the name would be typed onto "user".
    QTest::keyClicks(f.Text1[0], QStringLiteral("admin"));
    QTest::keyClicks(f.Text1[1], QStringLiteral("73862"));
    QTest::mouseClick(f.Command1[0], Qt::LeftButton);
    ASSERT_TRUE(f.Command1[2]->Visible());
    // The access code by itself gives access to the users form and opens no main window.
    EXPECT_EQ(f.MainWindow(), nullptr);
    QString opened;
    forms::Script::OnModal([&](QWidget* w) { opened = w->windowTitle(); });
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("Χρήστες προγράμματος"));
    EXPECT_FALSE(f.Command1[2]->Visible());
    EXPECT_EQ(ended, 0);
    // Log in: the main window.
    QTest::keyClicks(f.Text1[0], QStringLiteral("nikos"));
    // The boxes were emptied on the return from the users form, so nothing has to be cleared
    // before typing this time.
    QTest::keyClicks(f.Text1[1], QStringLiteral("pass1"));
    QTest::mouseClick(f.Command1[0], Qt::LeftButton);
    ASSERT_NE(f.MainWindow(), nullptr);
    EXPECT_TRUE(f.MainWindow()->IsLoaded());
    EXPECT_EQ(ended, 0);
    // Leave.
    f.Command1[1]->click();
    EXPECT_EQ(ended, 1);
    f.Unload();
}

// --- the users form ----------------------------------------------------------------

// After five failures for a name each attempt waits twice as long as the
// last (the test's clock moves, nothing sleeps); the access code counts with
// the name admin; a right password after the wait goes in.
TEST_F(LoginTest, FailedLoginsWaitLongerEachTime)
{
    AddUserRow(QStringLiteral("nikos"), QStringLiteral("pass1"), false, true, true);
    // The test sets the time itself and moves it forward by hand, so the waits below add up
    // exactly and take no real time.
    QDateTime now(QDate(2026, 3, 2), QTime(9, 0, 0));
    rt::SetClockForTests(now);
    FR_Login f;
    f.Load();
    // Gives the number of seconds the user was told to wait, or 0 if no wait was shown. It
    // compares each logged text with the message for each possible wait, so the log must be
    // cleared before each attempt or an older message would be found first.
    const auto waitShown = [&]() -> int {
        for (const forms::Prompt& p : forms::Script::Log())
            for (int s = 1; s <= LoginThrottle::LongestWaitSeconds; ++s)
                if (p.text == LoginThrottle::WaitMessage(s))
                    return s;
        return 0;
    };
    // Five wrong passwords answer at once.
    for (int i = 0; i < 5; ++i) {
        forms::Script::ClearLog();
        PressLogin(f, QStringLiteral("nikos"), QStringLiteral("wrong%1").arg(i));
        EXPECT_EQ(waitShown(), 0) << i;
    }
    // The sixth waits 1 s, the seventh 2 s, then 4 s, 8, 16, 30, 30.
    for (int wait : {1, 2, 4, 8, 16, 30, 30}) {
        SCOPED_TRACE(wait);
        forms::Script::ClearLog();
        const int hashes = Passwords::HashesVerifiedForTests();
        // The blanks and capitals are there on purpose: " NIKOS " must share the count of nikos,
        // or a change of spelling would avoid the wait.
        PressLogin(f, QStringLiteral(" NIKOS "), QStringLiteral("pass1"));   // even the right one
        EXPECT_EQ(waitShown(), wait);
        EXPECT_EQ(Passwords::HashesVerifiedForTests(), hashes);              // nothing compared
        EXPECT_EQ(f.MainWindow(), nullptr);
        // One second short of the wait, so the message must say 1. In the first round this adds 0
        // seconds and the clock stands still.
        now = now.addSecs(wait - 1);
        rt::SetClockForTests(now);
        forms::Script::ClearLog();
        PressLogin(f, QStringLiteral("nikos"), QStringLiteral("wrong"));
        EXPECT_EQ(waitShown(), 1);
        now = now.addSecs(1);
        rt::SetClockForTests(now);
        forms::Script::ClearLog();
        PressLogin(f, QStringLiteral("nikos"), QStringLiteral("wrong"));   // compared, and failed
        EXPECT_EQ(waitShown(), 0);
        // Three attempts in the round, but one hash: the two that came too early never reached the
        // password.
        EXPECT_EQ(Passwords::HashesVerifiedForTests(), hashes + 1);
    }
    // Other names are not held back by it.
    forms::Script::ClearLog();
    PressLogin(f, QStringLiteral("maria"), QStringLiteral("x"));
    EXPECT_EQ(waitShown(), 0);
    // After the wait the right password goes in, and the name starts afresh.
    now = now.addSecs(30);
    rt::SetClockForTests(now);
    PressLogin(f, QStringLiteral("nikos"), QStringLiteral("pass1"));
    ASSERT_NE(f.MainWindow(), nullptr);
    // A login that succeeds clears the count for the name; without that, the twelve failures so
    // far would still call for a wait.
    EXPECT_EQ(f.Throttle().WaitSeconds(QStringLiteral("nikos"), now), 0);
    f.Unload();
    ClientBookDb.reset();

    // The access code is held back with its name: after five wrong codes
    // the right one waits too.
    FR_Login g;
    g.Load();
    // Tries the codes 10000 to 10004, none of which is the right one. They count against the name
    // admin, and the next attempt spells it Admin.
    for (int i = 0; i < 5; ++i)
        PressLogin(g, QStringLiteral("admin"), QStringLiteral("%1").arg(10000 + i));
    forms::Script::ClearLog();
    PressLogin(g, QStringLiteral("Admin"), QStringLiteral("73862"));
    EXPECT_EQ(waitShown(), 1);
    EXPECT_TRUE(g.Command1[2]->isHidden());
    // One second after the fifth failure the first wait is over, and the same code that was just
    // refused is accepted.
    rt::SetClockForTests(now.addSecs(1));
    PressLogin(g, QStringLiteral("Admin"), QStringLiteral("73862"));
    EXPECT_FALSE(g.Command1[2]->isHidden());
    g.Unload();
}

// The count outlives a new start of the program (the log is read back), and
// failures older than ten minutes are forgotten.
TEST_F(LoginTest, TheCountOutlivesANewStartAndForgetsOldFailures)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0, 0));
    rt::SetClockForTests(start);
    {
        // The first form is gone before the next one is made, so the count can reach the second
        // form only through what was written to the data folder.
        FR_Login f;
        f.Load();
        for (int i = 0; i < 5; ++i)
            PressLogin(f, QStringLiteral("nikos"), QStringLiteral("wrong"));
        f.Unload();
    }
    FR_Login again;
    again.Load();
    // Five failures read back give the first wait, 1 second, and the name in capitals finds the
    // count kept for nikos.
    EXPECT_EQ(again.Throttle().WaitSeconds(QStringLiteral("NIKOS"), start), 1);
    forms::Script::ClearLog();
    PressLogin(again, QStringLiteral("nikos"), QStringLiteral("wrong"));
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text, LoginThrottle::WaitMessage(1));
    again.Unload();

    // Eleven minutes later the old failures count no more.
    const QDateTime later = start.addSecs(LoginThrottle::ForgetSeconds + 60);
    rt::SetClockForTests(later);
    FR_Login fresh;
    fresh.Load();
    EXPECT_EQ(fresh.Throttle().WaitSeconds(QStringLiteral("nikos"), later), 0);
    // Four new failures are one short of the five that start the waiting. Had the old ones still
    // counted there would be nine, and a wait would show.
    for (int i = 0; i < 4; ++i)
        PressLogin(fresh, QStringLiteral("nikos"), QStringLiteral("wrong"));
    EXPECT_EQ(fresh.Throttle().WaitSeconds(QStringLiteral("nikos"), later), 0);
    fresh.Unload();
}

// The wait is told in Greek that agrees with its number.
TEST_F(LoginTest, TheWaitMessageAgreesWithItsNumber)
{
    const std::pair<int, const char*> cases[] = {
        {1, "Περιμένετε 1 δευτερόλεπτο και δοκιμάστε ξανά."},
        {2, "Περιμένετε 2 δευτερόλεπτα και δοκιμάστε ξανά."},
        {30, "Περιμένετε 30 δευτερόλεπτα και δοκιμάστε ξανά."},
    };
    // Only the end of the message is compared. One second takes the singular δευτερόλεπτο; 2 and
    // 30 take the plural δευτερόλεπτα.
    for (const auto& [seconds, told] : cases)
        EXPECT_TRUE(LoginThrottle::WaitMessage(seconds).endsWith(QString::fromUtf8(told)))
            << LoginThrottle::WaitMessage(seconds).toStdString();
}

// A name that does not exist costs the same hash as one that does, and
// every failure is logged in the data folder with its time and name,
// never with the password typed.
TEST_F(LoginTest, UnknownNamesCostAHashAndFailuresAreLogged)
{
    AddUserRow(QStringLiteral("nikos"), QStringLiteral("pass1"), false, true, true);
    // The clock is fixed so that the log can be compared byte for byte, times included.
    rt::SetClockForTests(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)));
    FR_Login f;
    f.Load();
    // One hash is worked out for each attempt whether or not the name exists, so the time an
    // answer takes does not show which names are in the table. The names differ, so no count comes
    // near the five that start a wait.
    for (const char* name : {"nikos", "nobody", "x' OR '1'='1"}) {
        const int hashes = Passwords::HashesVerifiedForTests();
        PressLogin(f, QString::fromUtf8(name), QStringLiteral("secret-typed"));
        EXPECT_EQ(Passwords::HashesVerifiedForTests(), hashes + 1) << name;
    }
    // A line break in a name would split one failure into two lines of the log. It is written as a
    // question mark, so this name appears as bad?name.
    PressLogin(f, QStringLiteral("bad\nname"), QStringLiteral("secret-typed"));
    f.Unload();
    QFile log(dir.filePath(LoginFailureLog));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Each failure is one line: the time, a tab, the name as tried, and a carriage return with a
    // line feed. The names without a user are logged like the one that has one.
    EXPECT_EQ(text, QByteArray("2026-03-02 09:15:30\tnikos\r\n"
                               "2026-03-02 09:15:30\tnobody\r\n"
                               "2026-03-02 09:15:30\tx' OR '1'='1\r\n"
                               "2026-03-02 09:15:30\tbad?name\r\n"));
    EXPECT_FALSE(text.contains("secret"));
    // Neither the group nor others may read the log, since it holds the names people typed.
    EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// Adds a way to look into the database behind the form's back, so the tests check what was stored
// and not only what the form shows.
class UsersTest : public LoginTest {
protected:
    // Returns the stored hash, or an empty string if there is no such user, which the tests for
    // refused users rely on.
    QString StoredPassword(const QString& name)
    {
        auto db = dao::OpenDatabase(dir.filePath(QStringLiteral("mydata.mdb")));
        auto rs = db->OpenRecordset(QStringLiteral("select kvdikos from kvdikos where onoma=?"), dao::dbOpenSnapshot,
                                    {rt::Variant(name)});
        return rs->IsEOF() ? QString() : (*rs)[0].toText();
    }
    // Looks a name up in the list as it is shown and gives -1 if it is absent. Positions can shift
    // when users are added or deleted, so the tests ask again each time.
    int IndexOf(FR_Kvdikoi& f, const QString& name)
    {
        for (int i = 0; i < f.List1->ListCount(); ++i)
            if (f.List1->List(i) == name)
                return i;
        return -1;
    }
};

TEST_F(UsersTest, AddStoresAHashAndTheRights)
{
    FR_Kvdikoi f;
    f.Load();
    // Change and delete start disabled, as no user has been chosen yet.
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    EXPECT_FALSE(f.Command1[2]->isEnabled());
    // Blanks around both texts are dropped: the row is found under "eleni" and the hash verifies
    // against "kodikos1" without them.
    f.Text1[0]->SetText(QStringLiteral("  eleni "));
    f.Text1[1]->SetText(QStringLiteral(" kodikos1 "));
    f.SSCheck1[0]->SetValue(1);
    f.SSCheck1[5]->SetValue(1);
    f.Command1_Click(0);

    const QString stored = StoredPassword(QStringLiteral("eleni"));
    EXPECT_NE(stored, QStringLiteral("kodikos1"));
    EXPECT_TRUE(Passwords::Verify(stored, QStringLiteral("kodikos1")));
    auto db = dao::OpenDatabase(dir.filePath(QStringLiteral("mydata.mdb")));
    auto rs = db->OpenRecordset(QStringLiteral("select * from kvdikos where onoma='eleni'"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->IsEOF());
    // Check box i belongs to column RightFields[i]. A right that is on reads back as the number
    // -1, not 1, and one that is off as 0, so only fields 0 and 5 give -1 here.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ((*rs)[QString::fromLatin1(FR_Kvdikoi::RightFields[i])].toLong(), i == 0 || i == 5 ? -1 : 0) << i;
    // The form is empty again and the list read again.
    EXPECT_TRUE(f.Text1[0]->Text().isEmpty());
    EXPECT_GE(IndexOf(f, QStringLiteral("eleni")), 0);

    // A click shows the user without any password.
    f.List1->SetListIndex(IndexOf(f, QStringLiteral("eleni")));
    f.List1_Click();
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("eleni"));
    EXPECT_TRUE(f.Text1[1]->Text().isEmpty());
    EXPECT_EQ(f.SSCheck1[5]->Value(), 1);
    EXPECT_EQ(f.Text1[1]->echoMode(), QLineEdit::Password);
}

// A new user without a password is refused before anything is stored; a
// change may leave the box empty (the password stays as it is).
TEST_F(UsersTest, ANewUserWithoutAPasswordIsRefused)
{
    FR_Kvdikoi f;
    f.Load();
    const int before = f.List1->ListCount();
    // A password of blanks only is treated as none at all, in line with the trimming of the box.
    for (const char* typed : {"", "   "}) {
        f.Text1[0]->SetText(QStringLiteral("eleni"));
        f.Text1[1]->SetText(QString::fromLatin1(typed));
        forms::Script::ClearLog();
        f.Command1_Click(0);
        ASSERT_EQ(forms::Script::Log().size(), 1u) << typed;
        EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Balloon);
        EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("Δεν έχετε δώσει τον κωδικό του χρήστη"));
        // The name stays in its box after the refusal, so only the password has to be added.
        EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("eleni"));
    }
    // Fills the list from the database again before counting, because a row stored in spite of the
    // message would not show in the old list.
    f.FillUserList();
    EXPECT_EQ(f.List1->ListCount(), before);
    EXPECT_TRUE(StoredPassword(QStringLiteral("eleni")).isEmpty());
}

TEST_F(UsersTest, EmptyNameIsRefusedWithABalloon)
{
    FR_Kvdikoi f;
    f.Load();
    const int before = f.List1->ListCount();
    f.Text1[0]->SetText(QStringLiteral("   "));
    // Add and change both check the name. The change handler is called directly here, although no
    // user has been chosen for it.
    for (int button : {0, 1}) {
        forms::Script::ClearLog();
        f.Command1_Click(button);
        ASSERT_EQ(forms::Script::Log().size(), 1u);
        EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Balloon);
        EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("Δεν έχετε δώσει το όνομα του χρήστη"));
    }
    f.FillUserList();
    EXPECT_EQ(f.List1->ListCount(), before);
}

TEST_F(UsersTest, ChangeKeepsOrReplacesThePassword)
{
    AddUserRow(QStringLiteral("kostas"), QStringLiteral("old"), false, false, false);
    FR_Kvdikoi f;
    f.Load();
    // The stored text itself is kept for comparison. Checking with Passwords::Verify would not
    // show whether the same password had been hashed and stored afresh.
    const QString original = StoredPassword(QStringLiteral("kostas"));
    // A click shows the user and the double click then allows the change, so both handlers run in
    // the order the mouse would cause.
    auto choose = [&] {
        f.List1->SetListIndex(IndexOf(f, QStringLiteral("kostas")));
        f.List1_Click();
        f.List1_DblClick();
    };
    // No keeps everything; an empty password box keeps the old password.
    choose();
    f.SSCheck1[2]->SetValue(1);
    // Answering No leaves the tick on the form as well as the row in the table: the Yes below
    // stores the same tick without its being set again.
    forms::Script::Answer(forms::vbNo);
    f.Command1_Click(1);
    EXPECT_EQ(StoredPassword(QStringLiteral("kostas")), original);
    forms::Script::Answer(forms::vbYes);
    f.Command1_Click(1);
    EXPECT_EQ(StoredPassword(QStringLiteral("kostas")), original);
    choose();
    // The tick is there when the user is chosen again, so the change was stored although the
    // password box was empty.
    EXPECT_EQ(f.SSCheck1[2]->Value(), 1);
    f.Text1[1]->SetText(QStringLiteral("new"));
    forms::Script::Answer(forms::vbYes);
    f.Command1_Click(1);
    const QString changed = StoredPassword(QStringLiteral("kostas"));
    EXPECT_TRUE(Passwords::Verify(changed, QStringLiteral("new")));
    EXPECT_FALSE(Passwords::Verify(changed, QStringLiteral("old")));
}

TEST_F(UsersTest, FailedWriteKeepsWhatWasTyped)
{
    {
        // The database file is opened directly through SQLite to add a trigger that refuses
        // inserts into kvdikos. Reading still works, so the form loads and lists its users and
        // fails only when it adds one.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("mydata.mdb")).toUtf8().constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw,
                               "create trigger no_user before insert on kvdikos "
                               "begin select raise(abort, 'refused'); end;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    FR_Kvdikoi f;
    f.Load();
    const int before = f.List1->ListCount();
    f.Text1[0]->SetText(QStringLiteral("eleni"));
    f.Text1[1]->SetText(QStringLiteral("pw"));
    f.SSCheck1[3]->SetValue(1);
    forms::Script::ClearLog();
    f.Command1_Click(0);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    // A failed write is reported in a message with the error number, unlike a missing name or
    // password, which gets a balloon beside the control.
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    // Name and ticks are still on the form, so the user can try again without typing them anew,
    // and nothing was added to the list or the table.
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("eleni"));
    EXPECT_EQ(f.SSCheck1[3]->Value(), 1);
    EXPECT_EQ(f.List1->ListCount(), before);
    EXPECT_TRUE(StoredPassword(QStringLiteral("eleni")).isEmpty());
}

TEST_F(UsersTest, AdminCanBeChangedButNotRenamedOrDeleted)
{
    AddUserRow(QStringLiteral("kostas"), QStringLiteral("k"), false, false, false);
    FR_Kvdikoi f;
    f.Load();
    struct Case { const char* name; bool canDelete; };
    // admin comes first and kostas last, because the user left chosen when the loop ends is the
    // one deleted below.
    for (const Case& c : {Case{"admin", false}, Case{"kostas", true}}) {
        f.List1->SetListIndex(IndexOf(f, QString::fromLatin1(c.name)));
        f.List1_Click();
        // A single click only shows a user. In the second round it must also take back the
        // permission to change that the double click on admin gave.
        EXPECT_FALSE(f.Command1[1]->isEnabled());
        f.List1_DblClick();
        EXPECT_TRUE(f.Command1[1]->isEnabled());
        EXPECT_EQ(f.Command1[2]->isEnabled(), c.canDelete) << c.name;
        // The name box is locked for admin, which prevents renaming while the other fields can
        // still be changed.
        EXPECT_EQ(f.Text1[0]->isEnabled(), c.canDelete) << c.name;
    }
    forms::Script::Answer(forms::vbYes);
    f.Command1_Click(2);
    EXPECT_EQ(IndexOf(f, QStringLiteral("kostas")), -1);
    EXPECT_GE(IndexOf(f, QStringLiteral("admin")), 0);
    // Once the chosen user is gone there is nothing left to delete, so the button is disabled
    // again.
    EXPECT_FALSE(f.Command1[2]->isEnabled());
}

// The row of a name in the real list, for the mouse.
QPoint RowCentre(forms::ListBox& list, int index)
{
    // The rectangle is in the coordinates of the list's viewport, so the mouse events have to be
    // sent to viewport() and not to the list itself.
    return list.visualItemRect(list.item(index)).center();
}

TEST_F(UsersTest, EachUsersButtonDoesItsOwnWork)
{
    AddUserRow(QStringLiteral("kostas"), QStringLiteral("k"), false, false, false);
    FR_Kvdikoi f;
    f.Show();
    // Clicks and then double clicks the row, as a real mouse does. The position is worked out at
    // each call, because adding or deleting users may move the rows.
    auto choose = [&](const QString& name) {
        const QPoint at = RowCentre(*f.List1, IndexOf(f, name));
        QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, at);
    };
    // Add, with a right ticked on the real box.
    QTest::keyClicks(f.Text1[0], QStringLiteral("eleni"));
    QTest::keyClicks(f.Text1[1], QStringLiteral("pw"));
    f.SSCheck1[4]->click();
    f.Command1[0]->click();
    ASSERT_GE(IndexOf(f, QStringLiteral("eleni")), 0);
    EXPECT_TRUE(Passwords::Verify(StoredPassword(QStringLiteral("eleni")), QStringLiteral("pw")));
    // Clear.
    QTest::keyClicks(f.Text1[0], QStringLiteral("x"));
    f.SSCheck1[0]->click();
    // Button 4 empties the name and takes back the ticks without storing anything.
    f.Command1[4]->click();
    EXPECT_TRUE(f.Text1[0]->Text().isEmpty());
    EXPECT_EQ(f.SSCheck1[0]->Value(), 0);
    // Change: the question of the change button.
    choose(QStringLiteral("eleni"));
    forms::Script::ClearLog();
    // With No as the answer the question is the only prompt, so the log can be checked for exactly
    // one entry.
    forms::Script::Answer(forms::vbNo);
    f.Command1[1]->click();
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("Να γίνει η μεταβολή των στοιχείων;"));
    // Delete.
    choose(QStringLiteral("kostas"));
    forms::Script::Answer(forms::vbYes);
    f.Command1[2]->click();
    EXPECT_EQ(IndexOf(f, QStringLiteral("kostas")), -1);
    // Return.
    f.Command1[3]->click();
    // Return hides the form.
    EXPECT_TRUE(f.isHidden());
}

TEST_F(UsersTest, ChangeAndDeleteActOnTheNameClickedWithTheMouse)
{
    AddUserRow(QStringLiteral("kostas"), QStringLiteral("k"), false, false, false);
    AddUserRow(QStringLiteral("maria"), QStringLiteral("m"), false, true, false);
    FR_Kvdikoi f;
    f.Show();
    auto at = [&](const char* name) { return RowCentre(*f.List1, IndexOf(f, QString::fromLatin1(name))); };
    // admin highlighted first, then a click on maria shows maria.
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at("admin"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("admin"));
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at("maria"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("maria"));
    // maria was added with NaBlepeiTimes on, which is the first check box.
    EXPECT_EQ(f.SSCheck1[0]->Value(), 1);
    // One click is not enough to allow deleting; that takes the double click below.
    EXPECT_FALSE(f.Command1[2]->Enabled());
    // A double click on maria allows change and delete of maria, not admin.
    QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, at("maria"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("maria"));
    ASSERT_TRUE(f.Command1[2]->Enabled());
    // Box 3 belongs to NaEktypvnei, the column read back below. It was off for both added users,
    // so afterwards it may be on for maria alone.
    f.SSCheck1[3]->click();
    forms::Script::Answer(forms::vbYes);
    f.Command1[1]->click();
    {
        // The block lets go of the connection and the recordset before the form writes to the same
        // file again.
        auto db = dao::OpenDatabase(dir.filePath(QStringLiteral("mydata.mdb")));
        auto rs = db->OpenRecordset(QStringLiteral("select onoma, NaEktypvnei from kvdikos order by onoma"),
                                    dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const QString name = (*rs)[0].toText();
            // admin is passed over because the delivered administrator has this right already, so
            // its value says nothing about which row was changed.
            if (name != QLatin1String("admin")) {
                EXPECT_EQ((*rs)[1].toBool(), name == QLatin1String("maria")) << name.toStdString();
            }
        }
    }
    // admin is highlighted again before kostas is chosen, so a delete that used an older choice
    // would remove the wrong user and be caught by the three checks at the end.
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at("admin"));
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at("kostas"));
    QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, at("kostas"));
    forms::Script::Answer(forms::vbYes);
    f.Command1[2]->click();
    EXPECT_EQ(IndexOf(f, QStringLiteral("kostas")), -1);
    EXPECT_GE(IndexOf(f, QStringLiteral("admin")), 0);
    EXPECT_GE(IndexOf(f, QStringLiteral("maria")), 0);
}

} // namespace
