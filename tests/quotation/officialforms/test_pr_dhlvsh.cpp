// The installer's declaration: a job without a declaration, saves that keep
// one row, the close question, the licence buttons and a save that fails
// inside its transaction.
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "quotation/officialforms/InstallerDeclaration.h"
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include "tests/quotation/officialforms/DeclarationFixture.h"

namespace {

using forms::Prompt;

// Drives the declaration form as a user would and judges each step by what the prompt log and the
// job database hold afterwards. Open() gives a loaded form, Press and TypeAndLeave act on it, and
// Prompts, Stored and Count read the outcome. The log gathers prompts until it is cleared, so a
// test calls ClearLog right before the press it wants to count.
class InstallerDeclarationTest : public testsupport::DeclarationTest {
protected:
    // The fault hook is set through a static call and belongs to no form, so one left over would
    // make saves fail in the tests that run after this one. It is emptied before the base class
    // takes its own part down.
    void TearDown() override
    {
        InstallerDeclaration::SetSaveFaultForTests({});
        DeclarationTest::TearDown();
    }
    // Collects the six licence captions in label order, so entry 0 is label 20, the speciality,
    // and entry 5 is label 25, the capacity. It reads the fixture's current form, so a form must
    // have been opened first.
    QStringList Licence() const
    {
        QStringList out;
        for (int i = 20; i <= 25; ++i) out << form->Label1[i]->Caption();
        return out;
    }
    // The text in sets is pasted into the statement as it is, while the values bind to its
    // question marks from left to right, so both must agree in number and order. There is no where
    // clause: every row of the installer table is changed. With dbFailOnError a statement that
    // cannot run is reported rather than passed over.
    void Installer(const QString& sets, const std::vector<rt::Variant>& values)
    {
        JobDb->Execute(QStringLiteral("update stoixeia_xrhsth set ") + sets, dao::dbFailOnError, values);
    }
};

// With no row to read, the form must fill itself from defaults: the employer's name in both name
// boxes, zeros in the totals and dots in the licence labels. Filling in these defaults must not
// count as an edit, or closing an untouched form would ask its question.
TEST_F(InstallerDeclarationTest, AJobWithoutADeclarationShowsTheEmployerAndClosesWithoutAQuestion)
{
    PR_Dhlvsh& f = Open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Υπεύθυνη δήλωση Αδειούχου εγκαταστάτη"));
    // The four tabs stand in one row across the tab control.
    EXPECT_LE(f.SSTab1->tabBar()->sizeHint().width(), f.SSTab1->width());
    EXPECT_EQ(f.Text1[4]->Text(), Employer);
    EXPECT_EQ(f.Text1[5]->Text(), Employer);
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("0"));
    EXPECT_EQ(f.Text3[0]->Text(), QString());
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(f.Label3[i]->Caption(), QStringLiteral("0")) << i;
    EXPECT_EQ(f.Label8[0]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.Label8[1]->Caption(), QStringLiteral("0"));
    // Without a row each label has the dots with a space on both sides. A row whose licence
    // columns are Null gives other dots, checked in the licence test below, so the two texts are
    // not interchangeable.
    EXPECT_EQ(Licence(), QStringList(6, QStringLiteral(" . . . ")));
    // The limit of ten holds for typing. A total set by the program can grow longer, which the
    // installed power test below relies on.
    EXPECT_EQ(f.Text1[12]->MaxLength(), 10);
    EXPECT_FALSE(f.DataChanged);
    Press(f.Command1[4]);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Prompts(Prompt::Balloon).empty());
}

// Three saves on one form and then a fresh opening follow the row through its life: the first save
// inserts it, the later ones update it, and the new form must show what was stored.
TEST_F(InstallerDeclarationTest, SavesKeepOneRowAndTheNextOpeningShowsIt)
{
    PR_Dhlvsh& f = Open();
    // Typed in small letters on purpose: the row is expected to hold ΠΑΤΡΩΝ, so the box turns its
    // text into capitals. The same goes for β further down.
    TypeAndLeave(f.Text1[0], QStringLiteral("πατρων"));
    TypeAndLeave(f.Text1[4], QStringLiteral("Χ"));
    // Boxes 1 and 2 are both clicked, yet the row is expected to hold 1 and the next opening to
    // tick box 1. A second tick therefore does not displace the first in what is stored.
    QTest::mouseClick(f.SSCheck2[1], Qt::LeftButton);
    QTest::mouseClick(f.SSCheck2[2], Qt::LeftButton);
    // One date has three spellings here: set as 7/3/2026, stored with leading zeros as 07/03/2026,
    // and shown by the next opening as 07-03-26.
    f.DEdit1[0]->SetValue(QStringLiteral("7/3/2026"));
    forms::Script::ClearLog();
    Press(f.Command1[6]);
    EXPECT_FALSE(f.DataChanged);
    auto balloons = Prompts(Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QStringLiteral("H φύλαξη των στοιχείων έγινε"));
    EXPECT_EQ(balloons[0].position, Beside(f.Command1[6], 500, 600));

    // The second save, from tab 3, edits the same row.
    TypeAndLeave(f.Text1[1], QStringLiteral("β"));
    forms::Script::ClearLog();
    Press(f.Command1[7]);
    balloons = Prompts(Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].position, Beside(f.Command1[7], 500, 5200));
    // A save that always inserted would leave two rows at this point, and the single-value queries
    // below could then read the older one.
    EXPECT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 1);
    EXPECT_EQ(Stored(QStringLiteral("select Perioxh from Ypeyuhnh_dhlvsh")).toText(), QStringLiteral("ΠΑΤΡΩΝ"));
    EXPECT_EQ(Stored(QStringLiteral("select Praktoreio from Ypeyuhnh_dhlvsh")).toText(), QStringLiteral("Β"));
    EXPECT_EQ(Stored(QStringLiteral("select Hmeromhnia_ypobolhs from Ypeyuhnh_dhlvsh")).toText(),
              QStringLiteral("07/03/2026"));
    EXPECT_EQ(Stored(QStringLiteral("select Eidos_ergasias from Ypeyuhnh_dhlvsh")).toInt(), 1);
    // Neither protection nor earthing box ticked.
    EXPECT_EQ(Stored(QStringLiteral("select EidosProstasias from Ypeyuhnh_dhlvsh")).toInt(), 1);
    // With no box of the group ticked the column holds 3 rather than Null or 0. After box 2 is
    // ticked further down, the same column holds 2.
    EXPECT_EQ(Stored(QStringLiteral("select Geivsh from Ypeyuhnh_dhlvsh")).toInt(), 3);
    EXPECT_EQ(Stored(QStringLiteral("select OnomaEgkatastashs from Ypeyuhnh_dhlvsh")).toText(),
              QStringLiteral("050324102012_1.wmf"));
    EXPECT_EQ(Stored(QStringLiteral("select Onoma_Katochs from Ypeyuhnh_dhlvsh")).toText(),
              QStringLiteral("050324102012_2.wmf"));

    // No kind of work ticked keeps the stored one.
    for (int i = 0; i <= 2; ++i) f.SSCheck2[i]->SetValue(0);
    // Box 0 leads to 0 in EidosProstasias, which held 1 while unticked, and box 2 leads to 2 in
    // Geivsh, which held 3. SetValue is used in place of a click, so the save must read the boxes
    // themselves.
    f.SSCheck1[0]->SetValue(1);
    f.SSCheck1[2]->SetValue(1);
    Press(f.Command1[6]);
    EXPECT_EQ(Stored(QStringLiteral("select Eidos_ergasias from Ypeyuhnh_dhlvsh")).toInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("select EidosProstasias from Ypeyuhnh_dhlvsh")).toInt(), 0);
    EXPECT_EQ(Stored(QStringLiteral("select Geivsh from Ypeyuhnh_dhlvsh")).toInt(), 2);

    // The next opening: the stored names, the ticks, the date; nothing changed.
    PR_Dhlvsh& g = Open();
    // Box 4 comes back with the name typed over the employer, while box 5, never touched, still
    // has the employer's name. The two boxes start alike but are stored apart.
    EXPECT_EQ(g.Text1[4]->Text(), QStringLiteral("Χ"));
    EXPECT_EQ(g.Text1[5]->Text(), Employer);
    EXPECT_EQ(g.SSCheck2[1]->Value(), 1);
    EXPECT_EQ(g.SSCheck1[0]->Value(), 1);
    EXPECT_EQ(g.SSCheck1[2]->Value(), 1);
    EXPECT_EQ(g.DEdit1[0]->Text(), QStringLiteral("07-03-26"));
    // Loading a stored row sets the same boxes a user would, so the form must not take its own
    // filling for an edit. The close through button 0 below depends on this: no question may
    // appear.
    EXPECT_FALSE(g.DataChanged);
    forms::Script::ClearLog();
    Press(g.Command1[0]);
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(Prompts(Prompt::Balloon).empty());
}

// A row another program wrote (a damaged or foreign job file) can hold codes
// that are no numbers: they tick no box, and the licence and the equipment
// grids still load, so that a save does not write them over with blanks.
TEST_F(InstallerDeclarationTest, CodesThatAreNoNumbersTickNothingAndTheRestLoads)
{
    // Text and a blob go into columns that the form reads as numbers. The second statement names a
    // manufacturer on the first row of Syskeyes, so that there is something to find in row 1 of
    // the grid once the bad codes have been passed.
    WriteAsAnotherProgram(
        "insert into Ypeyuhnh_dhlvsh (Perioxh, EidosProstasias, Geivsh, Eidos_ergasias, Eidikothta) "
        "values ('ΠΑΤΡΑ', 'ουδετέρωση', x'00ff', 'νέα', 'ΗΛΕΚΤΡΟΛΟΓΟΣ'); "
        "update Syskeyes set Kataskeyasths = 'ΚΑΤΑΣΚΕΥΑΣΤΗΣ' where rowid = (select min(rowid) from Syskeyes)");
    forms::Script::ClearLog();
    PR_Dhlvsh& f = Open();
    // An error swallowed by a message box would also let the form open, so the log must be empty
    // as well.
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("ΠΑΤΡΑ"));
    EXPECT_EQ(f.Label1[20]->Caption(), QStringLiteral("ΗΛΕΚΤΡΟΛΟΓΟΣ"));
    EXPECT_EQ(f.G1[0]->TextMatrix(1, 3), QStringLiteral("ΚΑΤΑΣΚΕΥΑΣΤΗΣ"));
    // A code that cannot be read must not fall back to 0, since 0 is itself a stored choice: box 0
    // writes it to EidosProstasias. All the boxes therefore have to stay clear.
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(f.SSCheck1[i]->Value(), 0) << i;
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(f.SSCheck2[i]->Value(), 0) << i;
}

TEST_F(InstallerDeclarationTest, EnteringABoxMakesClosingAsk)
{
    PR_Dhlvsh& f = Open();
    // Enter moves on to the next box.
    f.SSTab1->SetTab(3);
    // Focus is placed by hand because Return acts on the box that has it. The step to Text4[2] is
    // then checked through the application's focus widget.
    f.Text4[1]->SetFocus();
    QTest::keyClick(f.Text4[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.Text4[2]);
    f.Text4[2]->SetFocus();
    QApplication::processEvents();
    // Nothing was typed: having entered a box is enough to mark the form as changed, even though
    // its text is what it was.
    EXPECT_TRUE(f.DataChanged);
    // The answer has to be laid down before the press, because the question is asked and answered
    // while the click is still being handled. No leaves the form open and Yes, given next, closes
    // it.
    forms::Script::Answer(forms::vbNo);
    Press(f.Command1[4]);
    EXPECT_TRUE(f.isVisible());
    auto asked = Prompts(Prompt::Balloon);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Οι αλλαγές που έχουν γίνει θα χαθούν.\r\nΝα συνεχίσω;"));
    EXPECT_EQ(asked[0].style, 36);
    EXPECT_EQ(asked[0].position, Beside(f.Command1[4], 500, 600));
    forms::Script::Answer(forms::vbYes);
    Press(f.Command1[4]);
    EXPECT_FALSE(f.isVisible());
}

// Follows the licence labels from the stored row through the three buttons that fetch them again
// from the installer's record. Button 3 takes the columns without a suffix, button 8 those ending
// in G, and button 9 joins the first set with the B set.
TEST_F(InstallerDeclarationTest, LicenceTextsFromTheInstallerAndTheRow)
{
    // A row with Null licence columns.
    JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Perioxh) values ('Α')"));
    PR_Dhlvsh& f = Open();
    // A Null column is replaced by dots, and the first label has one dot fewer than the other
    // five.
    EXPECT_EQ(Licence(), (QStringList{QStringLiteral(". . . "), QStringLiteral(". . . ."), QStringLiteral(". . . ."),
                                      QStringLiteral(". . . ."), QStringLiteral(". . . ."), QStringLiteral(". . . .")}));
    // The record is changed while the form is open, so the buttons pass only if they read the
    // database at the moment of the press. The B columns are set to Null to show what a joined
    // text does with a missing half.
    Installer(QStringLiteral("Eidikothta = ?, Kathgoria = ?, Ariumos = ?, Xr_ekdoshs = ?, Xr_lhjh = ?, KW = ?, "
                             "EidikothtaB = null, KathgoriaB = null, AriumosB = null, Xr_ekdoshsB = null, "
                             "xr_lhjhB = null, KWb = null, EidikothtaG = ?"),
              {"ΗΛΕΚΤΡΟΛΟΓΟΣ", "Α", "123", "2010", "2030", "50", "ΜΗΧΑΝΙΚΟΣ"});
    Press(f.Command1[3]);
    EXPECT_EQ(Licence()[0], QStringLiteral("ΗΛΕΚΤΡΟΛΟΓΟΣ"));
    EXPECT_EQ(Licence()[5], QStringLiteral("50"));
    Press(f.Command1[8]);
    EXPECT_EQ(Licence()[0], QStringLiteral("ΜΗΧΑΝΙΚΟΣ"));
    EXPECT_EQ(Licence()[1], QStringLiteral(". . . ."));
    Press(f.Command1[9]);
    // Each label joins its two halves with " / ", and a Null half turns into dots instead of
    // leaving the separator bare: 2010 and Null give "2010 / . . . .".
    EXPECT_EQ(Licence(), (QStringList{QStringLiteral("ΗΛΕΚΤΡΟΛΟΓΟΣ / . . . ."), QStringLiteral("Α / . . . ."),
                                      QStringLiteral("123 / . . . ."), QStringLiteral("2010 / . . . ."),
                                      QStringLiteral("2030 / . . . ."), QStringLiteral("50 / . . . .")}));
    // Fetching a licence does not count as an edit, so closing right after these buttons would
    // lose the new labels without a question.
    EXPECT_FALSE(f.DataChanged);

    // Joined texts beyond their columns change no label and say so.
    Installer(QStringLiteral("EidikothtaB = ?"), {"ΗΛΕΚΤΡΟΛΟΓΟΣ ΜΗΧΑΝΙΚΟΣ"});
    // The B speciality has 22 characters, so joined to the 12 of the first with the three of the
    // separator it makes 37. All six labels are kept for comparison, because a refusal must not
    // leave some of them already replaced.
    const QStringList before = Licence();
    forms::Script::ClearLog();
    Press(f.Command1[9]);
    EXPECT_EQ(Licence(), before);
    auto balloons = Prompts(Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QStringLiteral("Τα στοιχεία των αδειών Α και Β δεν χωρούν μαζί. "
                                               "Χρησιμοποιήστε την Α ή τη Β άδεια"));
    EXPECT_EQ(balloons[0].position, Beside(f.Command1[9], 500, 600));
}

TEST_F(InstallerDeclarationTest, ALicenceWiderThanTheDeclarationIsRefusedNamingItsBox)
{
    PR_Dhlvsh& f = Open();
    // A first save puts a row in place, so that the refusals below can be shown to leave an
    // existing row alone and not merely to add none.
    Press(f.Command1[6]);
    ASSERT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 1);
    // The installer's capacity holds 25 characters, the declaration's 20.
    const QString capacity = QStringLiteral("ΕΩΣ 250 KVA ΧΑΜΗΛΗ ΤΑΣΗ Ω");
    ASSERT_EQ(capacity.size(), 25);
    Installer(QStringLiteral("Eidikothta = ?, KW = ?"), {"ΗΛΕΚΤΡΟΛΟΓΟΣ", capacity});
    Press(f.Command1[3]);
    // The label takes all 25 characters: the button does not check a single licence against the
    // declaration's column. The refusal comes later, when the row is to be written.
    EXPECT_EQ(Licence()[5], capacity);
    // Button 6 saves and button 2 prints. Printing saves first, so it must meet the same refusal
    // and open no dialog after it.
    for (int button : {6, 2}) {
        forms::Script::ClearLog();
        Press(f.Command1[button]);
        const std::vector<Prompt> messages = Prompts(Prompt::Message);
        ASSERT_EQ(messages.size(), 1u) << button;
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("«%1» του πεδίου «Δυναμικότητα» δεν χωράει: το πεδίο "
                                                             "δέχεται έως 20 χαρακτήρες").arg(capacity)))
            << messages[0].text.toStdString();
        EXPECT_TRUE(Prompts(Prompt::Modal).empty()) << button;
        // The speciality would have fitted its column. That it still holds the dots shows that one
        // value too wide stops the whole row and not just its own column.
        EXPECT_EQ(Stored(QStringLiteral("select Eidikothta from Ypeyuhnh_dhlvsh")).toText(), InstallerDeclaration::NoLicence);
    }
}

// Makes the save fail inside its transaction, once from the print button and once from the save
// button, and then lets it succeed. The declaration and the appliance grid go to different tables,
// so both have to be looked at to see that nothing was left half written.
TEST_F(InstallerDeclarationTest, AFailedSaveWritesNothingKeepsTheEditsAndPrintsNothing)
{
    PR_Dhlvsh& f = Open();
    TypeAndLeave(f.Text1[0], QStringLiteral("Α"));
    // Gives the save something to write outside the declaration's own table. Without this cell the
    // check on Syskeyes below would pass even if the rollback missed it.
    f.G1[0]->SetTextMatrix(1, 3, QStringLiteral("ΚΑΤΑΣΚΕΥΑΣΤΗΣ"));
    InstallerDeclaration::SetSaveFaultForTests([] { throw rt::Error(3218); });
    forms::Script::ClearLog();
    Press(f.Command1[2]);
    EXPECT_TRUE(Prompts(Prompt::Modal).empty());
    EXPECT_EQ(Prompts(Prompt::Message).size(), 1u);
    EXPECT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 0);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Syskeyes where Kataskeyasths <> ''")).toLong(), 0);
    // The flag must survive the failure. Were it cleared, closing would drop the unsaved text
    // without asking.
    EXPECT_TRUE(f.DataChanged);
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("Α"));
    // The hook is still set, so this save fails as well: a fault is not used up by the first save
    // that meets it.
    Press(f.Command1[6]);
    EXPECT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 0);
    EXPECT_TRUE(f.DataChanged);

    // Once the fault is gone the save adds the one row, and the print opens.
    InstallerDeclaration::SetSaveFaultForTests({});
    forms::Script::ClearLog();
    QString answer;
    // Two modal windows follow from one press, and a handler is registered for each before it,
    // since the press does not return until they are done. The first handler gets the correction
    // dialog and clicks its cancel button; the second reads the answer that this left in the print
    // window.
    forms::Script::OnModal([](QWidget* w) {
        auto* d = dynamic_cast<Pr_dioruosh_ektypvshs*>(w);
        ASSERT_NE(d, nullptr);
        d->Command1[2]->click();
    });
    forms::Script::OnModal([&](QWidget* w) { answer = static_cast<Ektypvsh_dhlvshs*>(w)->Answer; });
    Press(f.Command1[2]);
    EXPECT_EQ(answer, QStringLiteral("out"));
    EXPECT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 1);
    EXPECT_EQ(Stored(QStringLiteral("select Kataskeyasths from Syskeyes")).toText(), QStringLiteral("ΚΑΤΑΣΚΕΥΑΣΤΗΣ"));
    // Unlike the save button, a print that has saved leaves the form marked as changed.
    EXPECT_TRUE(f.DataChanged);
    // A text longer than its column is refused by the database, the row unchanged.
    f.Label1[25]->SetCaption(QStringLiteral("123456789012345678901"));
    forms::Script::ClearLog();
    Press(f.Command1[6]);
    EXPECT_EQ(Prompts(Prompt::Message).size(), 1u);
    EXPECT_EQ(Stored(QStringLiteral("select KW from Ypeyuhnh_dhlvsh")).toText(), QStringLiteral(" . . . "));
    EXPECT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 1);
}

TEST_F(InstallerDeclarationTest, AnInstalledPowerThatDoesNotFitIsRefusedBeforeWriting)
{
    PR_Dhlvsh& f = Open();
    f.G1[0]->SetTextMatrix(3, 7, QStringLiteral("2,50"));
    // The cells are set from code, so the sum is asked for explicitly. Without this call the total
    // box would not follow the grid, and the save would store the old figure.
    f.SumEquipmentPower(0);
    Press(f.Command1[6]);
    ASSERT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 1);
    const QString stored = Stored(QStringLiteral("select Egkatesthmenh_isxys from Ypeyuhnh_dhlvsh")).toText();
    EXPECT_EQ(stored, QStringLiteral("2,50"));

    // 99.999 kW in every device and motor row.
    for (int g = 0; g <= 1; ++g)
        for (int r = 1; r <= 9; ++r) f.G1[g]->SetTextMatrix(r, 7, QStringLiteral("99.999,00"));
    // A name that is found nowhere else, so that a single row of the grid slipping past the
    // refusal can be counted in Syskeyes.
    f.G1[0]->SetTextMatrix(4, 3, QStringLiteral("ΝΕΟΣ"));
    f.SumEquipmentPower(0);
    // Guards the test's own premise. The nine rows of one grid add up to 899.991,00, which is ten
    // characters and would still fit; the eighteen rows of both make 1.799.982,00, which is
    // twelve.
    ASSERT_GT(f.Text1[12]->Text().size(), 10);
    // Both save buttons and a print button.
    for (int button : {6, 7, 2}) {
        forms::Script::ClearLog();
        Press(f.Command1[button]);
        const std::vector<Prompt> messages = Prompts(Prompt::Message);
        ASSERT_EQ(messages.size(), 1u) << button;
        const QString& text = messages[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("«Συνολική εγκατεστημένη ισχυς εγκ/σης»"))) << text.toStdString();
        EXPECT_TRUE(text.contains(f.Text1[12]->Text())) << text.toStdString();
        // The message has to name the box as the user sees it. A column name or the English word
        // "field" would mean that the text came from the database engine, and so that the write
        // had already been tried.
        EXPECT_FALSE(text.contains(QStringLiteral("Egkatesthmenh"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("field"), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_TRUE(Prompts(Prompt::Modal).empty());
        // Nothing written: the row and the grid tables as they were.
        EXPECT_EQ(Stored(QStringLiteral("select Egkatesthmenh_isxys from Ypeyuhnh_dhlvsh")).toText(), stored);
        // The total of the devices alone has a column of its own, and it too must still show the
        // 2,50 of the first save.
        EXPECT_EQ(Stored(QStringLiteral("select Synolo_Syskeyvn from Ypeyuhnh_dhlvsh")).toText(), QStringLiteral("2,50"));
        EXPECT_EQ(Stored(QStringLiteral("select count(*) from Syskeyes where Kataskeyasths = 'ΝΕΟΣ'")).toLong(), 0);
        EXPECT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 1);
    }
}

// A job database that lacks a column or a table the buttons read (a damaged
// or very old file): the user is told with the engine's error, the stored
// declaration stays as it was, and the program goes on.
TEST_F(InstallerDeclarationTest, ADamagedJobDatabaseIsToldAndTheProgramGoesOn)
{
    // The row is stored while the database is still whole. Its ΠΑΤΡΩΝ is what each damaged round
    // is compared with.
    PR_Dhlvsh& saved = Open();
    TypeAndLeave(saved.Text1[0], QStringLiteral("ΠΑΤΡΩΝ"));
    Press(saved.Command1[6]);
    ASSERT_EQ(Count(QStringLiteral("Ypeyuhnh_dhlvsh")), 1);
    // The damages add up, since nothing repairs the file between rounds. Their order matters: the
    // column KWb has to be dropped before the table that holds it.
    const struct {
        const char* damage;
        int button;
    } cases[] = {
        {"alter table Stoixeia_xrhsth drop column KWb", 9},
        {"drop table Stoixeia_xrhsth", 3},
        {"alter table Ypeyuhnh_dhlvsh drop column KW", 6},
        {"alter table Ypeyuhnh_dhlvsh drop column Synolikh_isxys", 2},
    };
    // Errors that leave a button's code must reach the program's own handler here, not the one in
    // force for the tests, because its message is what the rounds look for. The former handler is
    // kept to be put back.
    const forms::ErrorHandler previous = forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    for (const auto& c : cases) {
        JobDb->Execute(QString::fromLatin1(c.damage));
        PR_Dhlvsh& f = Open();
        TypeAndLeave(f.Text1[0], QStringLiteral("ΑΛΛΗ"));
        const QStringList licence = Licence();
        forms::Script::ClearLog();
        // Set to zero for each round, so that a program end caused by one damage is reported under
        // that damage.
        ended = 0;
        Press(f.Command1[c.button]);
        EXPECT_EQ(ended, 0) << c.damage;
        EXPECT_TRUE(testsupport::Logged(Prompt::Message, QStringLiteral("Λάθος με αριθμό "))) << c.damage;
        EXPECT_TRUE(Prompts(Prompt::Modal).empty()) << c.damage;
        // A licence button that fails halfway must not leave some labels changed. For the save and
        // print buttons the same comparison shows that a failure leaves the labels alone.
        EXPECT_EQ(Licence(), licence) << c.damage;
        EXPECT_EQ(Stored(QStringLiteral("select Perioxh from Ypeyuhnh_dhlvsh")).toText(), QStringLiteral("ΠΑΤΡΩΝ"))
            << c.damage;
        EXPECT_TRUE(f.DataChanged) << c.damage;
    }
    // The handler is global to the program and has to be restored for later tests. The loop uses
    // EXPECT and not ASSERT, so a failed check does not return before this line.
    forms::SetErrorHandler(previous);
}

} // namespace
