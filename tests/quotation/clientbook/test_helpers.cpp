// The shared form helpers: settings file, balloons beside a control,
// centring, padding, running a program and the synthetic Tab.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "platform/dao/Dao.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"

#include <QApplication>
#include <cerrno>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/support/ProgramFolder.h"

namespace {

// The tests share dir, the program folder of the running test. They also share the log and the
// queued answers of forms::Script, which is why several tests count prompts or clear the log
// before they look at it.
class HelpersTest : public testsupport::ProgramFolderTest {};

// The value is written under Tavlora and UserName but read back as tavlora and username, so
// section and key must match without regard to case. The Greek name also has to survive the trip
// through the file.
TEST_F(HelpersTest, SettingsFileIsNamedAfterTheProgram)
{
    kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("UserName"), QStringLiteral("Γιώργος"));
    EXPECT_EQ(kentriko::IniPath(), dir.path() + QStringLiteral("/Tavlora.ini"));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Tavlora.ini")));
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("tavlora"), QStringLiteral("username"), QString()),
              QStringLiteral("Γιώργος"));
}

TEST_F(HelpersTest, ReadIniGivesTheDefaultForMissingOrEmptyValues)
{
    // 300 characters, 254 alphas and then 46 betas. ReadIni is expected to stop at 254, so a
    // single beta in the result would show that the limit has moved.
    const QString longValue = QString(254, u'α') + QString(46, u'β');
    kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("Empty"), QString());
    kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("Long"), longValue);
    kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("Anadiplvsh"), QStringLiteral("1"));
    // A key stored with an empty value must act like a key that was never written: with the
    // default "0" both give "0". Qt treats null and empty strings as equal, so the expected
    // QString() accepts either.
    struct Case { const char* key; QString def; QString expected; };
    const Case cases[] = {
        {"Missing", QStringLiteral("0"), QStringLiteral("0")},
        {"Empty", QStringLiteral("0"), QStringLiteral("0")},
        {"Missing", QString(), QString()},
        {"Long", QString(), QString(254, u'α')},
        {"Anadiplvsh", QStringLiteral("0"), QStringLiteral("1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QString::fromLatin1(c.key), c.def), c.expected)
            << c.key;
}

TEST_F(HelpersTest, FileExistsIsFalseForFolders)
{
    // Opening for writing and closing leaves a file of zero bytes, which still counts as existing.
    QFile f(dir.filePath(QStringLiteral("a.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_TRUE(kentriko::FileExists(dir.filePath(QStringLiteral("a.mdb"))));
    EXPECT_FALSE(kentriko::FileExists(dir.filePath(QStringLiteral("sub"))));
    EXPECT_FALSE(kentriko::FileExists(dir.filePath(QStringLiteral("b.mdb"))));
}

TEST_F(HelpersTest, BalloonsPointBesideTheControl)
{
    forms::Form form;
    auto* frame = new forms::Frame(QString(), &form);
    auto* box = new forms::TextBox(frame);
    // The offsets add up through the parents, form, frame and box, in twips at 15 to the pixel.
    // Across that is 3480 + 5160 + 1260 + 500 = 10400, or 693.33 pixels; down it is 7050 + 180 +
    // 420 + 600 = 8250, or 550.
    form.Move(3480, 7050);
    forms::MoveTwips(frame, 5160, 180);
    forms::MoveTwips(box, 1260, 420);
    forms::Balloon bal;
    kentriko::SetupBalloon(bal, &form);

    // One answer is queued for two questions. The first uses it up and returns 7, the second finds
    // none left and returns 6.
    forms::Script::Answer(forms::vbNo);
    EXPECT_EQ(kentriko::AskBalloon(&form, box, frame, bal, 500, 600, QStringLiteral("Διαγραφή;")), 7);
    EXPECT_EQ(kentriko::AskBalloon(&form, box, frame, bal, 500, 600, QStringLiteral("Διαγραφή;")), 6);
    kentriko::ShowBalloon(&form, box, frame, bal, 0, 0, QStringLiteral("Συμπληρώστε το όνομα"));

    const auto& log = forms::Script::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, forms::Prompt::Balloon);
    EXPECT_EQ(log[0].style, 36);
    EXPECT_EQ(log[0].title, QStringLiteral("Προσοχή"));
    EXPECT_DOUBLE_EQ(log[0].position.x(), (3480.0 + 5160 + 1260 + 500) / 15);   // 693.33
    EXPECT_DOUBLE_EQ(log[0].position.y(), 550.0);
    // Questions are logged with style 36 and plain notices with 64, so the log tells AskBalloon
    // from ShowBalloon.
    EXPECT_EQ(log[2].style, 64);
    EXPECT_EQ(log[2].text, QStringLiteral("Συμπληρώστε το όνομα"));
    EXPECT_DOUBLE_EQ(log[2].position.x(), (3480.0 + 5160 + 1260) / 15);
}

TEST_F(HelpersTest, PadLeftRightJustifiesTheTrimmedText)
{
    // Blanks are trimmed before padding: "  12,50 " becomes five characters with five blanks
    // ahead. Text that is too long keeps its end, so twelve digits in a width of ten lose the
    // leading "12", and a width of 0 gives an empty string.
    struct Case { QString text; int n; QString expected; };
    const Case cases[] = {
        {QStringLiteral("  12,50 "), 10, QStringLiteral("     12,50")},
        {QStringLiteral("123456789012"), 10, QStringLiteral("3456789012")},
        {QString(), 3, QStringLiteral("   ")},
        {QStringLiteral("ab"), 0, QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(Procs::PadLeft(c.text, c.n), c.expected) << c.text.toStdString();
}

TEST_F(HelpersTest, CenterFormUsesTheWorkAreaAndTruncatesTowardZero)
{
    struct Case { QRect area; QSize form; QPoint expected; };
    // The second case tells the two roundings apart. The left edge is 40 * 15 = 600 twips; 600 - 7
    // = 593 is 39.53 pixels and lands on 40, while 600 - 8 = 592 is 39.47 and would land on 39.
    const Case cases[] = {
        // task bar on the left; odd differences: (11415 - 6000) / 2 = 2707 twips
        {QRect(40, 10, 761, 601), QSize(400, 300), QPoint((600 + 2707) / 15, (150 + 2257) / 15)},
        // larger than the work area: -15 / 2 = -7 twips, not -8
        {QRect(40, 10, 100, 100), QSize(101, 101), QPoint(40, 10)},
    };
    for (const Case& c : cases) {
        win32::SetWorkAreaForTests(c.area);
        forms::Form f;
        f.resize(c.form);
        Procs::CenterForm(&f);
        EXPECT_EQ(f.pos(), c.expected) << c.area.width();
        EXPECT_EQ(f.size(), c.form);
    }
}

TEST_F(HelpersTest, RunAndWaitPassesOneArgumentAndWaits)
{
    // The test needs a touch program on the search path and stops here without one.
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    ASSERT_FALSE(touch.isEmpty());
    // A shell would split this name at the blanks and the semicolon and expand $(x). The file
    // appears under exactly this name only if the argument arrives whole, and it is there at once
    // only if the call waited for touch to finish.
    const QString doc = dir.filePath(QStringLiteral("Σύμβαση με κενά; $(x).rtf"));
    Procs::RunAndWait(touch, {doc});
    EXPECT_TRUE(QFile::exists(doc));
    Procs::RunAndWait(dir.filePath(QStringLiteral("no-such-program")), {doc});   // returns silently
}

// A form in the program's manner: Enter becomes one synthetic Tab.
class TabForm : public forms::Form {
public:
    // The boxes are created in index order, and Qt takes that as the tab order, so Tab goes from
    // Text1[0] to Text1[1] and then back.
    TabForm()
    {
        for (int i = 0; i < 2; ++i) {
            Text1.Load(i, new forms::TextBox(this));
            Text1[i]->move(0, 30 * i);
        }
    }
    forms::ControlArray<forms::TextBox> Text1;
protected:
    void Form_KeyPress(int& KeyAscii) override
    {
        // KeyAscii is passed by reference; setting it to 0 swallows the Enter before the box sees
        // it, and the Tab sent next moves the focus instead.
        if (KeyAscii == 13) {
            KeyAscii = 0;
            SendKey::SendKeyInput(9, true);
        }
    }
};

TEST_F(HelpersTest, SendKeyTabMovesTheFocus)
{
    TabForm f;
    f.show();
    f.activateWindow();
    // A window becomes active only through the event loop, so events are pumped for at most two
    // seconds. Without an active window QApplication::focusWidget would have nothing to report.
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != &f && t.elapsed() < 2000) QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &f);
    f.Text1[0]->setFocus();
    f.Text1[0]->TypeText(QStringLiteral("7\r"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), f.Text1[1]);
    // This Tab is sent outside a key handler, and the focus is checked with no event processing in
    // between, so the key must be handled before the call returns.
    SendKey::SendKeyInput(9, true);
    EXPECT_EQ(QApplication::focusWidget(), f.Text1[0]);   // tab order wraps

    // A form the script shows modally takes the key, although the test left
    // another window active.
    TabForm dialog;
    // The handler runs while ShowModal is showing the dialog. Pending being 0 afterwards proves
    // that it was used, since otherwise the checks inside it would be skipped unnoticed.
    forms::Script::OnModal([](QWidget* w) {
        auto* d = static_cast<TabForm*>(w);
        d->Text1[0]->setFocus();
        d->Text1[0]->TypeText(QStringLiteral("\r"));
        EXPECT_EQ(d->focusWidget(), d->Text1[1]);
    });
    dialog.ShowModal();
    EXPECT_EQ(forms::Script::Pending(), 0);
}

} // namespace

// The errors the program tells the user about are described in Greek, the
// file or database they concern kept.
TEST_F(HelpersTest, ErrorMessagesDescribeTheErrorInGreek)
{
    const QString job = QStringLiteral("/data/050324102012.mdb");
    struct Case {
        // The throw is wrapped in a function so that it happens inside the try block of the loop,
        // not while the table is built.
        std::function<void()> fail;
        QString message;
    };
    const Case cases[] = {
        {[] { throw rt::Error(94); }, QStringLiteral("Λάθος με αριθμό 94 και περιγραφή Μη έγκυρη χρήση κενής τιμής (Null)")},
        {[&] {
             // A damaged job database as the engine reports it.
             throw dao::Error(3049, QStringLiteral("Cannot open database '%1'. It may not be a database that your "
                                                   "application recognizes, or the file may be corrupt.").arg(job));
         },
         QStringLiteral("Λάθος με αριθμό 3049 και περιγραφή Δεν ανοίγει η βάση δεδομένων «%1». Ίσως δεν είναι βάση "
                        "δεδομένων του προγράμματος ή το αρχείο είναι κατεστραμμένο.").arg(job)},
        {[&] { throw win32::FileError(EIO, job); },
         QStringLiteral("Λάθος με αριθμό 75 και περιγραφή Σφάλμα πρόσβασης σε διαδρομή ή αρχείο (%1: ").arg(job)},
    };
    for (const Case& c : cases) {
        forms::Script::ClearLog();
        try {
            // The database and file errors are caught below as rt::Error, so they have to stay
            // derived from it.
            c.fail();
        } catch (const rt::Error& e) {
            ErrorMessage::Show(e);
        }
        ASSERT_EQ(forms::Script::Log().size(), 1u);
        // Only the beginning is compared, because the file error case ends at an open bracket and
        // the text that follows it is left unchecked.
        EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(c.message)) << forms::Script::Log()[0].text.toStdString();
    }
}
