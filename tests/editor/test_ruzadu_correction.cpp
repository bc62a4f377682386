// The print-position correction of the sheet print: the stored row shown,
// the page menu named, typing and leaving its boxes, the copying down, and
// what is stored when: the print mode at once, the rest by the button.
#include "editor/RuzaduState.h"
#include "editor/sx_dioruosh_ektypvshs.h"
#include "editor/SX_Epilogh_Katochs.h"
#include "platform/forms/Forms.h"
#include "tests/editor/PrintRowFixture.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <map>

namespace {

using ruzadu::sx_dioruosh_ektypvshs;

// Works on the dialog as a user meets it: OpenRow of the base fixture supplies the stored row,
// Open shows the dialog, and Stored reads the table back past the dialog's own controls.
class CorrectionDialogTest : public ruzadutest::PrintRowTest {
protected:
    // The dialog is destroyed before the base fixture takes down what it set up, so the dialog
    // does not outlive it.
    void TearDown() override
    {
        dialog.reset();
        PrintRowTest::TearDown();
    }
    // A test that wants a stored row calls OpenRow first, because Load takes the values in here.
    // NamePageEntry is set before Load so that the captions given out while loading land in pages.
    sx_dioruosh_ektypvshs& Open()
    {
        dialog = std::make_unique<sx_dioruosh_ektypvshs>();
        dialog->NamePageEntry = [this](int entry, const QString& caption) { pages[entry] = caption; };
        dialog->Load();
        dialog->show();
        dialog->activateWindow();
        // The keys typed go to the focus, which only an active window has.
        QElapsedTimer t;
        // The wait for activation ends after two seconds. The check below then fails, but the test
        // still runs on.
        t.start();
        while (QApplication::activeWindow() != dialog.get() && t.elapsed() < 2000) QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), dialog.get());
        return *dialog;
    }
    // Opens a fresh snapshot at each call, so it tells what the table holds at that moment and not
    // what a box shows. The column name goes into the SQL as it stands, so pass plain column
    // names.
    QString Stored(const char* column)
    {
        dao::RecordsetPtr rs = ruzadu::State().JobDatabase->OpenRecordset(
            QStringLiteral("select %1 from uesh_ektypvshs").arg(QString::fromLatin1(column)), dao::dbOpenSnapshot);
        const QString v = rs->Fields(0).Value().toText();
        rs->Close();
        return v;
    }
    // The keys go to whichever widget holds the focus once the box has been given it, which may be
    // an editor inside the box. With empty keys just the Tab is sent, which tests leaving alone.
    static void TypeAndLeave(QWidget* box, const char* keys)
    {
        box->setFocus();
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Outlives the closing of the dialog, so a test can still read its boxes after the button has
    // hidden it.
    std::unique_ptr<sx_dioruosh_ektypvshs> dialog;
    std::map<int, QString> pages;
};

TEST_F(CorrectionDialogTest, TheRowIsShownAndNamesThePageMenu)
{
    OpenRow({{QStringLiteral("t1_3"), 150}, {QStringLiteral("t2_4"), 120}, {QStringLiteral("t3_8"), 7},
             {QStringLiteral("isogeio"), QStringLiteral("Υπόγειο")},
             {QStringLiteral("onoma_diamer_206"), QStringLiteral("Σοφίτα")}});
    sx_dioruosh_ektypvshs& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Διόρθωση θέσης εκτύπωσης"));
    // The offsets are stored in hundredths: 150 shows as 1,50. Text2 and Text3 show their numbers
    // unscaled.
    EXPECT_EQ(d.Text1[3]->Text(), QStringLiteral("1,50"));
    EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("0,00"));
    EXPECT_EQ(d.Text2[4]->Text(), QStringLiteral("120"));
    EXPECT_EQ(d.Text3[8]->Text(), QStringLiteral("7"));
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(d.Label2[i]->Caption(), QStringLiteral("0")) << i;
        EXPECT_EQ(d.Text1[i]->MaxLength(), 4) << i;
    }
    // The three label columns share one list of names. Index 1 comes from isogeio and index 8 from
    // onoma_diamer_206; index 2, which the row leaves unnamed, falls back to a default.
    for (auto* names : {&d.Label1, &d.Label5, &d.Label4}) {
        EXPECT_EQ((*names)[1]->Caption(), QStringLiteral("Υπόγειο"));
        EXPECT_EQ((*names)[2]->Caption(), QStringLiteral("Διαμέρισμα 1"));
        EXPECT_EQ((*names)[8]->Caption(), QStringLiteral("Σοφίτα"));
    }
    // A page entry's number is ten times the label index plus one: index 0 is entry 10, index 8 is
    // entry 90.
    EXPECT_EQ(pages[10], QStringLiteral("Μονογραμμικό"));
    EXPECT_EQ(pages[20], QStringLiteral("Υπόγειο"));
    EXPECT_EQ(pages[30], QStringLiteral("Διαμέρισμα 1"));
    EXPECT_EQ(pages[90], QStringLiteral("Σοφίτα"));
    EXPECT_EQ(d.Command1[1]->Caption(), QStringLiteral("Εκτύπωσε  "));
    EXPECT_EQ(d.Check1[0]->Caption(), QStringLiteral("Εκτύπωση σε μιλιμετρέ χαρτί"));
}

TEST_F(CorrectionDialogTest, ThePrintModeComesOutOfTheLoadUnchangedAndIsStoredAtOnce)
{
    OpenRow({{QStringLiteral("dedit1_0"), 1}, {QStringLiteral("dedit1_1"), 0}, {QStringLiteral("dedit1_2"), 0}});
    sx_dioruosh_ektypvshs& d = Open();
    EXPECT_EQ(d.dEdit1[0]->Value(), 1);
    EXPECT_EQ(d.dEdit1[1]->Value(), 0);
    // Filling the mode buttons during Load must not write another mode back, so the table is
    // checked as well as the buttons.
    EXPECT_EQ(Stored("dedit1_0"), QStringLiteral("1"));
    EXPECT_EQ(Stored("dedit1_1"), QStringLiteral("0"));
    // A change of mode is stored by itself; a typed offset waits for the button.
    d.Text1[2]->SetText(QStringLiteral("2"));
    // The three modes exclude each other: choosing the third also clears the stored first.
    QTest::mouseClick(d.dEdit1[2], Qt::LeftButton);
    EXPECT_EQ(Stored("dedit1_0"), QStringLiteral("0"));
    EXPECT_EQ(Stored("dedit1_2"), QStringLiteral("1"));
    EXPECT_EQ(Stored("t1_2"), QStringLiteral("0"));
    d.Check1[0]->SetValue(1);
    // Text that is no number is stored as 0, and the box is set to match.
    d.Text3[8]->SetText(QStringLiteral("ab"));
    d.Command1[1]->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Stored("t1_2"), QStringLiteral("200"));
    EXPECT_EQ(Stored("melimetre"), QStringLiteral("1"));
    EXPECT_EQ(Stored("t3_8"), QStringLiteral("0"));
    EXPECT_EQ(d.Text3[8]->Text(), QStringLiteral("0"));
}

// A print mode the job database does not take (Tavlora holds the row) is
// told, and leaves no half-made change behind: the button then stores the
// rest once the row is free again.
TEST_F(CorrectionDialogTest, APrintModeTheRowRefusesIsToldAndTheButtonStillStores)
{
    OpenRow({{QStringLiteral("dedit1_0"), 0}, {QStringLiteral("dedit1_1"), 1}, {QStringLiteral("dedit1_2"), 0}});
    ruzadu::RuzaduState& s = ruzadu::State();
    // With no wait for the lock the refusal comes at once. The timeout is set before the dialog
    // does any work.
    s.JobDatabase->SetBusyTimeout(0);
    sx_dioruosh_ektypvshs& d = Open();
    auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("J1.mdb")));
    other->BeginTrans();
    // Setting a column to itself changes no data but takes the write lock, which the open
    // transaction holds until the Rollback.
    other->Execute(QStringLiteral("update uesh_ektypvshs set t2_0 = t2_0"), dao::dbFailOnError);
    forms::Script::ClearLog();
    QTest::mouseClick(d.dEdit1[2], Qt::LeftButton);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text,
              QString::fromUtf8("Η ενημέρωση δεν έγινε: τα δεδομένα είναι κλειδωμένα από άλλη εργασία του προγράμματος."));
    other->Rollback();
    // The refused click left the old mode in the table, both the column to be cleared and the one
    // to be set.
    EXPECT_EQ(Stored("dedit1_1"), QStringLiteral("1"));
    EXPECT_EQ(Stored("dedit1_2"), QStringLiteral("0"));
    d.Text1[2]->SetText(QStringLiteral("2"));
    d.Command1[1]->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Stored("t1_2"), QStringLiteral("200"));
}

TEST_F(CorrectionDialogTest, TypingAndLeavingTheBoxes)
{
    // The typing rules need no particular stored values, so the default row will do.
    OpenRow();
    sx_dioruosh_ektypvshs& d = Open();
    struct Case {
        const char* keys;
        const char* text;
    };
    // "." and "-" become the comma.
    const Case typed[] = {{"1.5", "1,5"}, {"-2", ",2"}};
    for (const Case& c : typed) {
        // Emptied first, since the loaded 0,00 already fills the four characters the box takes.
        d.Text1[0]->SetText(QString());
        TypeAndLeave(d.Text1[0], c.keys);
        EXPECT_EQ(d.Text1[0]->Text(), QString::fromLatin1(c.text)) << c.keys;
    }
    // SetText puts letters in without going through the keys, so this tests the check made on
    // leaving: no number becomes 0.
    d.Text1[1]->SetText(QStringLiteral("abc"));
    TypeAndLeave(d.Text1[1], "");
    EXPECT_EQ(d.Text1[1]->Text(), QStringLiteral("0"));
    // Leaving the ground floor's box overwrites the floor plans that count 0.
    d.Text1[4]->SetText(QStringLiteral("0,4"));
    // The two values lie on either side of one half: 0,4 counts as 0 and is overwritten with 3,
    // while 0,6 does not and stays.
    d.Text1[6]->SetText(QStringLiteral("0,6"));
    d.Text1[2]->SetText(QString());
    TypeAndLeave(d.Text1[2], "3");
    EXPECT_EQ(d.Text1[4]->Text(), QStringLiteral("3"));
    EXPECT_EQ(d.Text1[6]->Text(), QStringLiteral("0,6"));
    EXPECT_EQ(d.Text1[8]->Text(), QStringLiteral("3"));
    // Emptied size and zoom boxes become "0"; the installation drawing's
    // zoom box takes letters.
    d.Text2[5]->SetText(QStringLiteral("8"));
    // The focus comes before the emptying, so that the box is left empty by the Tab. The 8 put in
    // earlier shows that the 0 is newly written.
    d.Text2[5]->setFocus();
    d.Text2[5]->SetText(QString());
    QTest::keyClick(d.Text2[5], Qt::Key_Tab);
    EXPECT_EQ(d.Text2[5]->Text(), QStringLiteral("0"));
    d.Text3[8]->SetText(QString());
    // Letters survive leaving this box; they turn into 0 when the button stores them.
    TypeAndLeave(d.Text3[8], "xy");
    EXPECT_EQ(d.Text3[8]->Text(), QStringLiteral("xy"));
    d.Text3[3]->SetText(QStringLiteral("5"));
    d.Text3[3]->setFocus();
    d.Text3[3]->SetText(QString());
    QTest::keyClick(d.Text3[3], Qt::Key_Tab);
    EXPECT_EQ(d.Text3[3]->Text(), QStringLiteral("0"));
}

TEST_F(CorrectionDialogTest, WithoutAJobDatabaseTheDefaultsShowAndNothingIsStored)
{
    // OpenRow is not called, so Load finds no job database and has to manage with its defaults.
    sx_dioruosh_ektypvshs& d = Open();
    EXPECT_EQ(d.Text1[2]->Text(), QStringLiteral("0,00"));
    EXPECT_EQ(d.dEdit1[0]->Value() + d.dEdit1[1]->Value() + d.dEdit1[2]->Value(), 0);
    EXPECT_EQ(d.Label1[1]->Caption(), QStringLiteral("Ισόγειο"));
    forms::Script::ClearLog();
    d.Text1[2]->SetText(QStringLiteral("2"));
    // The button tells that nothing could be stored, yet still closes the dialog.
    d.Command1[1]->click();
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("Η βάση της εργασίας δεν είναι διαθέσιμη"));
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CorrectionDialogTest, TheFloorPlanChoiceAnswersTheSavedSnapshotOnly)
{
    OpenRow({{QStringLiteral("onoma_diamer_201"), QStringLiteral("Ρετιρέ")}});
    // The job's name is the first part of the snapshot's file name.
    ruzadu::State().JobName = QStringLiteral("J1");
    // One press of a button: whether the snapshot file exists, which button is pressed, the text
    // expected in ParamText, and whether a balloon appears.
    struct Case {
        bool saved;
        int button;
        const char* answer;
        bool balloon;
    };
    const Case cases[] = {{true, 0, "J1_4.wmf", false}, {false, 0, "", true}, {true, 1, "", false}};
    for (const Case& c : cases) {
        // Each case starts without the file, or the one written for the first case would still be
        // there in the second.
        QFile::remove(EditorFile(QStringLiteral("J1_4.wmf")));
        if (c.saved) WriteFile(EditorFile(QStringLiteral("J1_4.wmf")), QByteArray("x"));
        ruzadu::SX_Epilogh_Katochs d;
        d.Load();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Επιλογή κάτοψης για εκττύπωση"));
        EXPECT_EQ(d.Option2[0]->Caption(), QStringLiteral("Ισόγειο"));
        EXPECT_EQ(d.Option2[2]->Caption(), QStringLiteral("Ρετιρέ"));
        // Option 2 stands for the file ending in _4, two above its index.
        d.Option2[2]->SetValue(true);
        forms::Script::ClearLog();
        // A value from before shows that the empty answers are really written and not just left
        // alone.
        ruzadu::State().ParamText = QStringLiteral("left over");
        d.SSCommand1[c.button]->click();
        EXPECT_EQ(ruzadu::State().ParamText, QString::fromLatin1(c.answer)) << c.saved << c.button;
        ASSERT_EQ(forms::Script::Log().size(), c.balloon ? 1u : 0u);
        if (c.balloon) {
            EXPECT_EQ(forms::Script::Log()[0].text,
                      QStringLiteral("Πρώτα 'φυλάξετε - σώστε' το σχέδιο και μετά τυπώστε το"));
        }
    }
}

} // namespace
