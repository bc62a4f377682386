// The data-entry forms of the telephone application, the solemn declaration
// and the memo to the power-utility office on a small job: their rows
// loaded and saved, the copies, the checks before a print, the grid of the
// memo and the encoding of its lines.
#include "platform/forms/MultiLineTextBox.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/jobs/JobOpeners.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/BlankForms.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/FormRow.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/officialforms/PowerUtilityMemo.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using forms::Prompt;

// Drives the forms through clicks, keys or direct calls to their button handlers, then judges them
// by what reached the job database row, the settings and the log of prompts. One form is held at a
// time: a test opens it, fills its boxes, scripts an answer where a question is expected, and
// presses a button. Opening again replaces the form, which is how the tests see what a saved row
// looks like on reading. Prompts gather in a shared log, so a test that counts them after several
// presses has to clear it in between.
class DataFormsTest : public testsupport::OfficialFormsTest {
protected:
    // The form is loaded here but not shown; tests that need focus, clicks or visibility show or
    // activate it themselves. The reference stays valid only until the next call, which destroys
    // the form it names.
    template <class F> F& Open()
    {
        auto f = std::make_unique<F>(nullptr);
        f->Load();
        F& ref = *f;
        // The previous form is destroyed here, after the new one has been built and loaded, so for
        // a moment both exist.
        form.reset(f.release());
        return ref;
    }
    void TearDown() override
    {
        // The form goes before the base fixture is taken down, so that its destructor does not run
        // after what the base provides.
        form.reset();
        OfficialFormsTest::TearDown();
    }
    QStringList Balloons() const
    {
        QStringList out;
        // Keeps the texts alone, in log order; tests that also compare style or position use
        // Prompts directly.
        for (const Prompt& p : Prompts(Prompt::Balloon)) out << p.text;
        return out;
    }
    static void Press(forms::CommandButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    std::unique_ptr<forms::Form> form;
};

// --- the telephone application -------------------------------------------------------

TEST_F(DataFormsTest, OteNewJobShowsTheRegistrysBranchAndTodayAndLeavingTheBranchStoresIt)
{
    Setting("PerioxhOTE", QStringLiteral("ΠΑΤΡΑ"));
    Setting("ThlefvnoOTE", QStringLiteral("2610 123456"));
    auto& f = Open<FR_AithshOTE>();
    EXPECT_EQ(f.Caption(), QStringLiteral("Αιτηση στον ΟΤΕ για τοποθέτηση καλωδίου εισαγωγής"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("ΠΑΤΡΑ"));
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("2610 123456"));
    for (int i = 2; i <= 16; ++i) EXPECT_TRUE(f.Text1[i]->Text().isEmpty()) << i;
    // DateText pads day and month to two digits. The row of this application holds the short form
    // instead, 5/3/2024 for 05/03/2024, so the two are compared with different literals.
    EXPECT_EQ(FormRow::DateText(*f.DEdit1[0]), QStringLiteral("05/03/2026"));

    // Leaving the branch box stores it at once, saved or not.
    Activate(&f);
    f.Text1[0]->setFocus();
    // Without the selection the typed letters would join the text already there instead of
    // replacing it.
    f.Text1[0]->selectAll();
    QTest::keyClicks(f.Text1[0], QStringLiteral("Korinthos"));
    QTest::keyClick(f.Text1[0], Qt::Key_Return);            // Enter moves on
    EXPECT_TRUE(f.Text1[1]->hasFocus());
    EXPECT_EQ(SettingOf("PerioxhOTE"), QStringLiteral("Korinthos"));
    EXPECT_EQ(SettingOf("ThlefvnoOTE"), QStringLiteral("2610 123456"));
    // Leaving the box writes the setting but not the row: the branch in AithshOTE is still empty
    // because no save has run.
    EXPECT_TRUE(Stored("AithshOTE", "Perioxh").toText().isEmpty());
}

TEST_F(DataFormsTest, OtePrintSavesFirstThenChecksBranchTelephoneDateAndImageInOrder)
{
    auto& f = Open<FR_AithshOTE>();
    Activate(&f);
    f.Text1[2]->SetText(QStringLiteral("ΙΔΙΟΚΤΗΤΗΣ"));
    Press(f.Command1[1]);
    // The owner is in the row although the print was then stopped for want of a branch, which
    // shows that the save comes before the checks.
    EXPECT_EQ(Stored("AithshOTE", "OnomaIdioktith").toText(), QStringLiteral("ΙΔΙΟΚΤΗΤΗΣ"));
    std::vector<Prompt> b = Prompts(Prompt::Balloon);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, QStringLiteral("Δεν έχετε καταχωρήσει το κατάστημα του ΟΤΕ"));
    EXPECT_EQ(b[0].style, 64);
    EXPECT_EQ(b[0].position, Beside(&f, f.Text1[0], f.SSPanel1[0]));
    EXPECT_TRUE(Prompts(Prompt::Modal).empty());

    // A step mends what the previous message complained of and names the message that must come
    // next. The position is a function so that it is worked out when compared, not when the table
    // is built.
    struct Step {
        std::function<void()> fill;
        const char* message;
        std::function<QPointF()> at;
    };
    // The steps lean on one another and cannot be reordered. The branch given in the first leaves
    // the telephone missing; the second gives the telephone but empties the date; the third
    // restores the date, so that the absent image is the one thing left to report.
    const Step steps[] = {
        {[&] { f.Text1[0]->SetText(QStringLiteral("ΠΑΤΡΑ")); },
         "Δεν έχετε καταχωρήσει το τηλέφωνο του καταστήματος του ΟΤΕ",
         [&] { return Beside(&f, f.Text1[1], f.SSPanel1[0]); }},
        {[&] { f.Text1[1]->SetText(QStringLiteral("2610")); f.DEdit1[0]->SetValue(rt::Variant(QString())); },
         "Δεν έχετε καταχωρήσει την ημερομηνία υποβολής", [&] { return Beside(&f, f.DEdit1[0], f.Frame1[2]); }},
        {[&] { f.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024"))); },
         "Δεν υπάρχει το αρχείο της αίτησης", [&] { return Beside(&f, f.Command1[1], f.Frame1[2]); }},
    };
    for (const Step& s : steps) {
        // Clearing first makes the count of one balloon apply to this step alone.
        forms::Script::ClearLog();
        s.fill();
        f.Command1_Click(1);
        b = Prompts(Prompt::Balloon);
        ASSERT_EQ(b.size(), 1u) << s.message;
        EXPECT_EQ(b[0].text, QString::fromUtf8(s.message));
        EXPECT_EQ(b[0].position, s.at());
        EXPECT_TRUE(Prompts(Prompt::Modal).empty());
    }
    // Saved before each check, the last with its date.
    EXPECT_EQ(Stored("AithshOTE", "HmeromhniaYpobolhs").toText(), QStringLiteral("5/3/2024"));

    // With the image the hub draws the application from this form.
    BlankForms::EnsureInFolder(dir.path());
    // The missing image was the last complaint, so the next print depends on this file being in
    // the job's folder.
    ASSERT_TRUE(QFile::exists(dir.filePath("aithshote.jpg")));
    forms::Script::ClearLog();
    PR_AithshOTE* shown = nullptr;
    // The hub is examined inside the handler, while it is being shown. A failed ASSERT in a lambda
    // leaves just the lambda, so the pointer is tested again after the click; that second test
    // also catches a handler that did not run at all.
    forms::Script::OnModal([&](QWidget* w) {
        shown = dynamic_cast<PR_AithshOTE*>(w);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Application, &f);
        EXPECT_EQ(shown->Tg->PageCount(), 1);
    });
    f.Command1_Click(1);
    EXPECT_NE(shown, nullptr);
    // The selector tells the shared hub what to draw: these tests expect 3 for the telephone
    // application, 1 for the solemn declaration and 2 for the memo.
    EXPECT_EQ(ReportSelector, 3);
    EXPECT_TRUE(Balloons().isEmpty());
    EXPECT_EQ(Stored("AithshOTE", "HmeromhniaYpobolhs").toText(), QStringLiteral("5/3/2024"));
    EXPECT_FALSE(f.isHidden());
}

TEST_F(DataFormsTest, OteCopiesFromTheDeclarationOnlyWhenAskedAndWithARow)
{
    // The installer's address is made null on purpose: the copy further down must turn it into an
    // empty box.
    JobDb->Execute(QStringLiteral("update stoixeia_xrhsth set epvnymo = 'ΠΑΠΑΔΟΠΟΥΛΟΣ', onoma = 'ΝΙΚΟΣ', "
                                  "dieyuhnsh = null, thlefvno = '2610'"));
    auto& f = Open<FR_AithshOTE>();
    forms::Script::Answer(forms::vbYes);
    f.Command1_Click(6);                                        // no declaration: nothing changes
    // This box would take the installer's name, and the installer's row does exist. It stays empty
    // because without a declaration the copy does nothing, not even its installer half.
    EXPECT_TRUE(f.Text1[9]->Text().isEmpty());
    const std::vector<Prompt> b = Prompts(Prompt::Balloon);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, QStringLiteral("Να μεταφέρω τα στοιχεία από την Υπεύθυνη δήλωση;"));
    EXPECT_EQ(b[0].style, 36);
    EXPECT_EQ(b[0].position, Beside(&f, f.Command1[6], f.Frame1[0]));

    JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Onoma_idiokthth, Odos, Polh, Eidos_akinhtoy, "
                                  "Ariumos, Eidikothta) values ('ΙΔΙΟΚΤΗΤΗΣ', 'ΟΔΟΣ 5', 'ΠΑΤΡΑ', 'ΚΑΤΟΙΚΙΑ', '77', "
                                  "'Ηλεκτρολόγος')"));
    forms::Script::Answer(forms::vbNo);
    f.Command1_Click(6);
    EXPECT_TRUE(f.Text1[2]->Text().isEmpty());
    forms::Script::Answer(forms::vbYes);
    // The inserted declaration has nothing for this box, so the old text must be cleared by the
    // copy rather than left behind.
    f.Text1[13]->SetText(QStringLiteral("παλιό"));
    f.Command1_Click(6);
    const QStringList boxes = {f.Text1[2]->Text(), f.Text1[3]->Text(), f.Text1[5]->Text(), f.Text1[12]->Text(),
                               f.Text1[13]->Text(), f.Text1[14]->Text(), f.Text1[15]->Text(), f.Text1[9]->Text(),
                               f.Text1[10]->Text(), f.Text1[11]->Text()};
    // Street and town are joined with one space, the installer's surname and first name with two.
    // Columns that hold nothing give empty boxes.
    EXPECT_EQ(boxes, (QStringList{"ΙΔΙΟΚΤΗΤΗΣ", "ΟΔΟΣ 5 ΠΑΤΡΑ", "ΚΑΤΟΙΚΙΑ", "77", "", "Ηλεκτρολόγος", "",
                                  "ΠΑΠΑΔΟΠΟΥΛΟΣ  ΝΙΚΟΣ", "", "2610"}));
    EXPECT_TRUE(Stored("AithshOTE", "OnomaIdioktith").isNull());   // nothing saved
}

TEST_F(DataFormsTest, OteLicenceButtonsFillTheElectricianAndRefuseAJoinThatDoesNotFit)
{
    // The three licences are left with different holes: the first has no expiry, the second no
    // speciality, and the third is given just a speciality. Each hole should come out as dots in
    // its box.
    JobDb->Execute(QStringLiteral("update stoixeia_xrhsth set epvnymo = 'ΠΑΠΑΣ', onoma = 'ΝΙΚΟΣ', Eidikothta = ?, "
                                  "Kathgoria = 'Α', Ariumos = '1', Xr_lhjh = null, EidikothtaB = null, "
                                  "KathgoriaB = 'Β', AriumosB = '2', xr_lhjhB = '2031', EidikothtaG = 'Γ'"),
                   dao::dbFailOnError, {rt::Variant(QStringLiteral("Ηλεκτρολόγος"))});
    auto& f = Open<FR_AithshOTE>();
    Activate(&f);
    auto licence = [&] {
        return QStringList{f.Text1[14]->Text(), f.Text1[15]->Text(), f.Text1[12]->Text(), f.Text1[13]->Text()};
    };
    Press(f.Command1[2]);
    EXPECT_EQ(licence(), (QStringList{"Ηλεκτρολόγος", "Α", "1", ". . . ."}));
    EXPECT_EQ(f.Text1[9]->Text(), QStringLiteral("ΠΑΠΑΣ  ΝΙΚΟΣ"));
    Press(f.Command1[3]);
    // The second licence replaces all four boxes, so nothing of the first, such as its speciality,
    // shines through where the second has none.
    EXPECT_EQ(licence(), (QStringList{". . . .", "Β", "2", "2031"}));
    Press(f.Command1[4]);
    EXPECT_EQ(licence()[0], QStringLiteral("Γ"));
    Press(f.Command1[5]);
    // Joining puts \" / \" between the two values and keeps the dots for a missing one, so the
    // reader can still tell which licence lacks it.
    EXPECT_EQ(licence(), (QStringList{"Ηλεκτρολόγος / . . . .", "Α / Β", "1 / 2", ". . . . / 2031"}));
    EXPECT_TRUE(Balloons().isEmpty());

    // The categories joined are longer than the column's 15 characters.
    JobDb->Execute(QStringLiteral("update stoixeia_xrhsth set Kathgoria = '1234567', KathgoriaB = '1234567', "
                                  "epvnymo = 'ΑΛΛΟΣ'"));
    Press(f.Command1[5]);
    EXPECT_EQ(licence(), (QStringList{"Ηλεκτρολόγος / . . . .", "Α / Β", "1 / 2", ". . . . / 2031"}));
    EXPECT_EQ(f.Text1[9]->Text(), QStringLiteral("ΠΑΠΑΣ  ΝΙΚΟΣ"));
    const std::vector<Prompt> b = Prompts(Prompt::Balloon);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, QStringLiteral("Τα στοιχεία των αδειών Α και Β δεν χωρούν μαζί. "
                                        "Χρησιμοποιήστε την Α ή τη Β άδεια"));
    EXPECT_EQ(b[0].position, Beside(&f, f.Command1[5], f.SSFrame1[12]));
}

TEST_F(DataFormsTest, OteDateRoundTripsAsTheShortDateAndNoKeepsTheRow)
{
    auto& f = Open<FR_AithshOTE>();
    f.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024")));
    f.Text1[4]->SetText(QStringLiteral("2610"));
    forms::Script::Answer(forms::vbYes);
    f.Command1_Click(0);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(Stored("AithshOTE", "HmeromhniaYpobolhs").toText(), QStringLiteral("5/3/2024"));
    EXPECT_TRUE(Stored("AithshOTE", "Perioxh").toText().isEmpty());   // never written
    // Opening again destroys the form that f names, so f must not be used below this line.
    EXPECT_EQ(FormRow::DateText(*Open<FR_AithshOTE>().DEdit1[0]), QStringLiteral("05/03/2024"));

    auto& g = Open<FR_AithshOTE>();
    g.Text1[4]->SetText(QStringLiteral("άλλο"));
    // Both the telephone and the date are altered before the answer No, so a save made by mistake
    // would overwrite the stored 2610.
    g.DEdit1[0]->SetValue(rt::Variant(QString()));
    forms::Script::Answer(forms::vbNo);
    g.Command1_Click(0);
    EXPECT_TRUE(g.isHidden());
    EXPECT_EQ(Stored("AithshOTE", "ThlefonoIdioktith").toText(), QStringLiteral("2610"));

    // An emptied date is stored empty and opens empty.
    auto& h = Open<FR_AithshOTE>();
    h.DEdit1[0]->SetValue(rt::Variant(QString()));
    h.Command1_Click(0);
    // The value is compared as a variant holding an empty text, not through its text. The
    // difference matters at the next opening: a new job's box starts with today, while a date
    // emptied by the user has to stay empty.
    EXPECT_EQ(Stored("AithshOTE", "HmeromhniaYpobolhs"), rt::Variant(QString()));
    EXPECT_EQ(Open<FR_AithshOTE>().DEdit1[0]->Value().type(), rt::Variant::Type::Empty);
}

TEST_F(DataFormsTest, ARowIsAddedWhenMissingAndARefusedSaveNeitherPrintsNorCloses)
{
    // With no row at all, opening the form has to add one. The three openings that follow are made
    // for that effect, and what they return is not used.
    for (const char* table : {"AithshOTE", "Dhlvshnomoy105", "YpomnhmaDES"})
        JobDb->Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    Open<FR_AithshOTE>();
    EXPECT_EQ(Stored("AithshOTE", "Perioxh"), rt::Variant(QString()));
    Open<FR_YpeyuhnhDhlvsh>();
    EXPECT_EQ(Stored("Dhlvshnomoy105", "Pros"), rt::Variant(QString()));
    Open<FR_dhlvshDES>();
    // The last of the 21 lines is read, so a row filled only in part would fail here. A new memo
    // line is stored as its eight bars, not as an empty text.
    EXPECT_EQ(Stored("YpomnhmaDES", "Grammh21").toText(), PowerUtilityMemo::EmptyLine);

    auto& g = Open<FR_AithshOTE>();
    g.Show();
    g.Text1[2]->SetText(QStringLiteral("ΝΕΟ"));
    g.Text1[15]->SetText(QStringLiteral("1234567890123456"));   // 16 in a column of 15
    BlankForms::EnsureInFolder(dir.path());
    // With branch, telephone and image in place, none of those three checks can account for the
    // stopped print; the refused save has to.
    g.Text1[0]->SetText(QStringLiteral("Π"));
    g.Text1[1]->SetText(QStringLiteral("1"));
    // Button 1 prints and button 0 leaves the form, where Yes asks for a save. Both go through the
    // same refusal.
    for (int button : {1, 0}) {
        forms::Script::ClearLog();
        forms::Script::Answer(forms::vbYes);
        g.Command1_Click(button);
        EXPECT_TRUE(testsupport::Logged(Prompt::Message, QStringLiteral("«ΚΑΤΗΓΟΡΙΑ» δεν χωράει"))) << button;
        EXPECT_TRUE(Prompts(Prompt::Modal).empty());
        EXPECT_FALSE(g.isHidden());
        // The owner's three letters would fit their own column. They must still not be stored,
        // because one text that is too wide refuses the whole save.
        EXPECT_TRUE(Stored("AithshOTE", "OnomaIdioktith").isNull());
    }
}

TEST_F(DataFormsTest, CopiedTextsWiderThanTheirColumnsAreRefusedNamingTheBox)
{
    // The installer's street and the declaration's street and town are wider
    // than the columns the two forms keep them in.
    const QString street = QStringLiteral("ΛΕΩΦΟΡΟΣ ΒΑΣΙΛΙΣΣΗΣ ΣΟΦΙΑΣ ΚΑΙ ΗΡΩΔΟΥ 125");   // 42 in 30
    {
        // The installer's details for the solemn form come from this separate base, not from the
        // job database. It is closed before the form is opened so that the change is in the file
        // when the copy reads it.
        dao::DatabasePtr base = dao::OpenDatabase(dir.filePath("tavlora.mdb"));
        base->Execute(QStringLiteral("update stoixeia_xrhsth set odos = '%1'").arg(street));
        base->Close();
    }
    // The copy joins street and town with a space, so 25 + 1 + 25 gives the 51. Each part alone
    // would fit, and the excess appears only after the join.
    JobDb->Execute(QStringLiteral("insert into ypeyuhnh_dhlvsh (Odos, Polh) values ('%1', '%2')")
                       .arg(QString(25, QChar(u'Ο')), QString(25, QChar(u'Π'))));        // 51 in 50
    BlankForms::EnsureInFolder(dir.path());
    // The copy field is the index of the button that fills the boxes, and the column is the one
    // that must stay empty after the refused saves. The message must name the box and its limit.
    struct Case {
        std::function<forms::Form&()> open;
        int copy;
        const char* table;
        const char* column;
        QString named;
    };
    const Case cases[] = {
        {[&]() -> forms::Form& { return Open<FR_YpeyuhnhDhlvsh>(); }, 2, "Dhlvshnomoy105", "Odos",
         QStringLiteral("του πεδίου «Οδός» δεν χωράει: το πεδίο δέχεται έως 30 χαρακτήρες")},
        {[&]() -> forms::Form& {
             auto& f = Open<FR_AithshOTE>();
             f.Text1[0]->SetText(QStringLiteral("ΠΑΤΡΑ"));
             f.Text1[1]->SetText(QStringLiteral("2610"));
             return f;
         },
         6, "AithshOTE", "DieyuhnshIdioktith",
         QStringLiteral("του πεδίου «Διεύθυνση» δεν χωράει: το πεδίο δέχεται έως 50 χαρακτήρες")},
    };
    for (const Case& c : cases) {
        forms::Form& f = c.open();
        f.Show();
        forms::Script::Answer(forms::vbYes);
        // The two forms have no common base that exposes Command1, so the type is found at run
        // time. The static_cast holds because the table has just these two forms; a third one
        // needs its own branch here.
        auto button = [&f](int i) -> forms::CommandButton* {
            if (auto* solemn = dynamic_cast<FR_YpeyuhnhDhlvsh*>(&f)) return solemn->Command1[i];
            return static_cast<FR_AithshOTE&>(f).Command1[i];
        };
        // The copy itself may fill a box beyond its column's width; the refusal is looked for
        // later, at the buttons that save.
        Press(button(c.copy));
        // Printing and leaving with a save both stop at the named box; the
        // row keeps what it held and the form stays open.
        for (int pressed : {1, 0}) {
            forms::Script::ClearLog();
            forms::Script::Answer(forms::vbYes);
            Press(button(pressed));
            EXPECT_TRUE(testsupport::Logged(Prompt::Message, c.named)) << c.table << pressed;
            EXPECT_TRUE(Prompts(Prompt::Modal).empty()) << c.table;
            EXPECT_FALSE(f.isHidden()) << c.table;
            EXPECT_EQ(Stored(c.table, c.column).toText(), QString()) << c.table;
        }
    }
}

// --- the solemn declaration ------------------------------------------------------

TEST_F(DataFormsTest, SolemnNewJobAndPrintWithoutTheImageSavesNothing)
{
    auto& f = Open<FR_YpeyuhnhDhlvsh>();
    EXPECT_EQ(f.Caption(), QStringLiteral("Υπεύθυνη  δήλωση Ν.1599"));
    for (int i = 0; i <= 15; ++i) EXPECT_TRUE(f.Text1[i]->Text().isEmpty()) << i;
    EXPECT_EQ(FormRow::DateText(*f.DEdit1[0]), QStringLiteral("05/03/2026"));
    Activate(&f);
    f.Text1[1]->SetText(QStringLiteral("ΝΙΚΟΣ"));
    Press(f.Command1[1]);
    const std::vector<Prompt> b = Prompts(Prompt::Balloon);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, QStringLiteral("Δεν υπάρχει το αρχείο της δήλωσης"));
    EXPECT_EQ(b[0].position, Beside(&f, f.Command1[1], f.SSPanel1));
    // Here the image is looked for before the save, the reverse of the telephone application, so a
    // print that cannot go ahead leaves the row untouched.
    EXPECT_TRUE(Stored("Dhlvshnomoy105", "Onoma").isNull());
    EXPECT_TRUE(Prompts(Prompt::Modal).empty());

    // With the image: saved without a question, then the hub.
    BlankForms::EnsureInFolder(dir.path());
    forms::Script::ClearLog();
    f.Text1[15]->SetText(QStringLiteral("Α\r\nΒ"));
    f.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024")));
    const PR_AithshOTE* shown = nullptr;
    forms::Script::OnModal([&](QWidget* w) {
        shown = dynamic_cast<PR_AithshOTE*>(w);
        EXPECT_EQ(shown->Declaration, &f);
    });
    Press(f.Command1[1]);
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(ReportSelector, 1);
    EXPECT_EQ(Stored("Dhlvshnomoy105", "Onoma").toText(), QStringLiteral("ΝΙΚΟΣ"));
    EXPECT_EQ(Stored("Dhlvshnomoy105", "dhlvnv").toText(), QStringLiteral("Α\r\nΒ"));
    // This form stores the date with its leading zeros, whereas the telephone application stores
    // 5/3/2024 for the same day.
    EXPECT_EQ(Stored("Dhlvshnomoy105", "hmeromhniaAithshs").toText(), QStringLiteral("05/03/2024"));
    auto& g = Open<FR_YpeyuhnhDhlvsh>();
    EXPECT_EQ(FormRow::DateText(*g.DEdit1[0]), QStringLiteral("05/03/2024"));
    EXPECT_EQ(g.Text1[15]->Text(), QStringLiteral("Α\r\nΒ"));
}

TEST_F(DataFormsTest, SolemnCopyTakesTheBaseInstallersDataAndKeepsTheRest)
{
    {
        dao::DatabasePtr base = dao::OpenDatabase(dir.filePath("tavlora.mdb"));
        base->Execute(QStringLiteral("update stoixeia_xrhsth set onoma = 'ΝΙΚΟΣ', epvnymo = 'ΠΑΠΑΣ', patronymo = null, "
                                     "mhtronymo = 'ΜΑΡΙΑ', hmeromhniaGennhshs = '1/1/1970', toposGennhshs = 'ΠΑΤΡΑ', "
                                     "ArTaytothtas = 'ΑΒ123', thlefvno = '2610', polh = 'ΠΑΤΡΑ', odos = 'ΟΔΟΣ', "
                                     "ariumosodoy = '5', tk = '26221', fax = null"));
        base->Close();
    }
    auto& f = Open<FR_YpeyuhnhDhlvsh>();
    // Marking the boxes shows which ones the copy touches: 0, 14 and 15 must keep their marks,
    // while a null in the base must empty its box, as the father's name does in box 3 and the fax
    // in box 13.
    for (int i = 0; i <= 15; ++i) f.Text1[i]->SetText(QStringLiteral("x%1").arg(i));
    f.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("01/02/2024")));
    f.Command1_Click(2);
    QStringList boxes;
    for (int i = 0; i <= 15; ++i) boxes << f.Text1[i]->Text();
    EXPECT_EQ(boxes, (QStringList{"x0", "ΝΙΚΟΣ", "ΠΑΠΑΣ", "", "ΜΑΡΙΑ", "1/1/1970", "ΠΑΤΡΑ", "ΑΒ123", "2610", "ΠΑΤΡΑ",
                                  "ΟΔΟΣ", "5", "26221", "", "x14", "x15"}));
    EXPECT_EQ(FormRow::DateText(*f.DEdit1[0]), QStringLiteral("01/02/2024"));
    // The copy fills the screen alone; the row is written by a print or by leaving with a save.
    EXPECT_TRUE(Stored("Dhlvshnomoy105", "Onoma").isNull());

    // Without the installer's row nothing changes; an unreadable base is told.
    {
        dao::DatabasePtr base = dao::OpenDatabase(dir.filePath("tavlora.mdb"));
        base->Execute(QStringLiteral("delete from stoixeia_xrhsth"));
        base->Close();
    }
    f.Text1[1]->SetText(QStringLiteral("κράτα"));
    f.Command1_Click(2);
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("κράτα"));
    ASSERT_TRUE(QFile::remove(dir.filePath("tavlora.mdb")));
    // Plain text under the base's name makes the opening itself fail, a different case from a
    // readable base without a row. The first is reported with a message, the second passes in
    // silence, and both leave the boxes as they were.
    QFile bad(dir.filePath("tavlora.mdb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no database at all, just text");
    bad.close();
    forms::Script::ClearLog();
    f.Command1_Click(2);
    EXPECT_TRUE(testsupport::Logged(Prompt::Message, QStringLiteral("Λάθος με αριθμό")));
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("κράτα"));
}

TEST_F(DataFormsTest, SolemnDeclaredTextMovesOnWithEnterAndStartsALineWithCtrlEnter)
{
    auto& f = Open<FR_YpeyuhnhDhlvsh>();
    Activate(&f);
    // Keys have to go to the control inside the wrapper, and its focus is the one to test.
    QWidget* text = f.Text1[15]->Widget();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("ab"));
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("c"));
    // The new line is kept as a carriage return and a line feed. The plain Enter sent next must
    // add nothing to the text and just move the focus away.
    EXPECT_EQ(f.Text1[15]->Text(), QStringLiteral("ab\r\nc"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_FALSE(text->hasFocus());
    EXPECT_EQ(f.Text1[15]->Text(), QStringLiteral("ab\r\nc"));

    // The place of birth takes the 30 characters of its column.
    EXPECT_EQ(f.Text1[6]->MaxLength(), 30);
    forms::Script::Answer(forms::vbNo);
    f.Command1_Click(0);
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(Stored("Dhlvshnomoy105", "dhlvnv").isNull());
}

// --- the memo ----------------------------------------------------------------------------

TEST(PowerUtilityMemo, LinesAreEightBarClosedCells)
{
    namespace M = PowerUtilityMemo;
    // A bar closes each cell, the last one included, so a line of eight cells has eight bars and
    // an empty line is eight bars and nothing else.
    EXPECT_EQ(M::EncodeLine({"1", "2", "", "", "", "01/02/2010", "", ""}), QStringLiteral("1|2||||01/02/2010|||"));
    EXPECT_EQ(M::EncodeLine({}), M::EmptyLine);
    // Reading gives eight cells whatever the line holds: missing ones are filled with empty texts
    // and a ninth is dropped. The last sample shows the cost of a stray bar, since the text after
    // it shifts by one cell.
    const struct {
        const char* line;
        QStringList cells;
    } reads[] = {
        {"1|2||||01/02/2010|||", {"1", "2", "", "", "", "01/02/2010", "", ""}},
        {"", {"", "", "", "", "", "", "", ""}},                              // Null
        {"a|b", {"a", "b", "", "", "", "", "", ""}},                         // cut short
        {"a|b|c|d|e|f|g|h|i|", {"a", "b", "c", "d", "e", "f", "g", "h"}},    // a bar typed in a cell
    };
    for (const auto& r : reads) EXPECT_EQ(M::DecodeLine(QString::fromUtf8(r.line)), r.cells) << r.line;
    // The index is the grid column. Zero marks a column that takes no typing: column 0 and the gap
    // at 5. The rest add up to 4 × 5 + 10 + 25 + 37 = 92, and the eight bars bring the longest
    // line to 100, so raising one limit breaks the total.
    const int limits[] = {0, 5, 5, 5, 5, 0, 10, 25, 37};
    int longest = M::CellCount;
    for (int col = 0; col <= 8; ++col) {
        EXPECT_EQ(M::EditLimit(col), limits[col]) << col;
        if (col > 0) longest += std::max(0, limits[col]);
    }
    EXPECT_EQ(longest, 100);
    // A zero means that the key is dropped, which keeps a bar typed by the user from being read
    // back as the end of a cell.
    EXPECT_EQ(M::FilterKey('|'), 0);
    EXPECT_EQ(M::FilterKey('a'), 'a');
    // From column 4 the move jumps over the gap to 6, and from the last column it goes to column 1
    // of the next row. Row 21 is the last, so its final cell leads to itself.
    EXPECT_EQ(M::NextCell(3, 4), (std::pair{3, 6}));
    EXPECT_EQ(M::NextCell(3, 8), (std::pair{4, 1}));
    EXPECT_EQ(M::NextCell(21, 8), (std::pair{21, 8}));
    EXPECT_EQ(M::NextCell(3, 0), (std::pair{3, 1}));
}

TEST_F(DataFormsTest, MemoLoadsTheOfficeDateAndLinesAndSavesEmptyLinesAsBars)
{
    Setting("PraktoreioDEH", QStringLiteral("ΠΑΤΡΑ"));
    auto& f = Open<FR_dhlvshDES>();
    EXPECT_EQ(f.Caption(), QStringLiteral("ΥΠΟΜΝΗΜΑ ΓΙΑ ΕΚΔΟΣΗ ΔΕΣ"));
    for (int i = 0; i <= 8; ++i) EXPECT_TRUE(f.Text1[i]->Text().isEmpty()) << i;   // "" is no Null
    EXPECT_EQ(FormRow::DateText(*f.DEdit1[0]), QStringLiteral("05/03/2026"));
    const forms::FlexGrid& g = *f.G1[0];
    // One heading row and 21 lines give 22 rows; column 0 and the eight cells give 9 columns.
    EXPECT_EQ(g.Rows(), 22);
    EXPECT_EQ(g.Cols(), 9);
    EXPECT_EQ(g.TextMatrix(0, 6), QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ ΣΥΜΒΟΛΑΙΟΥ"));
    EXPECT_EQ(g.ColWidth(5), 100);
    forms::Script::Answer(forms::vbYes);
    f.Command1_Click(0);
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(Stored("YpomnhmaDES", QStringLiteral("Grammh%1").arg(i).toLatin1().constData()).toText(),
                  QStringLiteral("||||||||"));
    EXPECT_EQ(Stored("YpomnhmaDES", "Hmeromhnia").toText(), QStringLiteral("05/03/2026"));

    // Three kinds of poor data are set up at once: a null office, a date that is no date, and
    // lines that are null or too short. The null office takes the setting, and the bad date gives
    // way to today.
    JobDb->Execute(QStringLiteral("update YpomnhmaDES set Perioxh = null, Hmeromhnia = 'αύριο', "
                                  "Grammh1 = '1|2||||01/02/2010|||', Grammh2 = null, Grammh3 = 'a|b|c'"));
    auto& h = Open<FR_dhlvshDES>();
    EXPECT_EQ(h.Text1[0]->Text(), QStringLiteral("ΠΑΤΡΑ"));
    EXPECT_EQ(FormRow::DateText(*h.DEdit1[0]), QStringLiteral("05/03/2026"));
    EXPECT_EQ(h.G1[0]->TextMatrix(1, 6), QStringLiteral("01/02/2010"));
    EXPECT_EQ(h.G1[0]->TextMatrix(3, 3), QStringLiteral("c"));
    h.DEdit1[0]->SetValue(rt::Variant(QString()));
    h.Command1_Click(0);
    EXPECT_EQ(Stored("YpomnhmaDES", "Grammh1").toText(), QStringLiteral("1|2||||01/02/2010|||"));
    EXPECT_EQ(Stored("YpomnhmaDES", "Grammh2").toText(), QStringLiteral("||||||||"));
    // Saving rewrites a line in full: three cells without a closing bar become eight closed ones,
    // just as the null line becomes eight bars.
    EXPECT_EQ(Stored("YpomnhmaDES", "Grammh3").toText(), QStringLiteral("a|b|c||||||"));
    EXPECT_EQ(Stored("YpomnhmaDES", "Hmeromhnia"), rt::Variant(QString()));
    // The office taken from the setting at loading was written into the row by the save, so from
    // now on the row holds it itself.
    EXPECT_EQ(Stored("YpomnhmaDES", "Perioxh").toText(), QStringLiteral("ΠΑΤΡΑ"));
}

TEST_F(DataFormsTest, MemoGridSkipsTheGapLimitsItsCellsAndRefusesABar)
{
    auto& f = Open<FR_dhlvshDES>();
    forms::FlexGrid& g = *f.G1[0];
    Activate(&f);
    // The cell's editor opened as F2 opens it: the one on view, as one
    // closed before may wait for its deletion; none when the cell takes none.
    auto edit = [&](int row, int col) {
        g.SetRow(row);
        g.SetCol(col);
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : g.findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        return editor;
    };
    auto type = [&](int row, int col, const QString& keys) {
        QLineEdit* editor = edit(row, col);
        // No editor means the cell refuses typing. Returning false lets the same helper test the
        // gap column as well as the ordinary cells.
        if (!editor) return false;
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        // Pending events are run before the caller reads the cell text and the current row and
        // column.
        QApplication::processEvents();
        return true;
    };
    // Seven digits are typed into a cell of five, so the last two are lost. Enter then leads from
    // column 4 to 6, past the gap.
    ASSERT_TRUE(type(1, 4, QStringLiteral("1234567")));
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("12345"));
    EXPECT_EQ((std::pair{g.Row(), g.Col()}), (std::pair{1, 6}));
    EXPECT_FALSE(type(1, 5, QStringLiteral("x")));                 // the gap takes nothing
    EXPECT_TRUE(g.TextMatrix(1, 5).isEmpty());
    // Of 40 letters and a bar, the first 37 letters stay. Enter in the last column has to wrap to
    // the next row.
    ASSERT_TRUE(type(1, 8, QString(40, QLatin1Char('k')) + QStringLiteral("|")));
    EXPECT_EQ(g.TextMatrix(1, 8), QString(37, QLatin1Char('k')));
    EXPECT_EQ((std::pair{g.Row(), g.Col()}), (std::pair{2, 1}));
    ASSERT_TRUE(type(21, 8, QStringLiteral("a|b")));
    EXPECT_EQ(g.TextMatrix(21, 8), QStringLiteral("ab"));
    EXPECT_EQ((std::pair{g.Row(), g.Col()}), (std::pair{21, 8}));

    // Pasted bars are dropped too: stored, they would split the cell at the
    // next opening and push the line's last cell off it.
    auto paste = [&](int row, int col, const QString& text) {
        QApplication::clipboard()->setText(text);
        QLineEdit* editor = edit(row, col);
        // A failure here ends just this helper; the checks after the calls still run and fail in
        // their turn.
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    paste(3, 1, QStringLiteral("1|2"));
    paste(3, 7, QStringLiteral("|ΑΡ|123|"));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("12"));
    EXPECT_EQ(g.TextMatrix(3, 7), QStringLiteral("ΑΡ123"));

    // Printing saves first, without a question.
    forms::Script::ClearLog();
    const PR_AithshOTE* shown = nullptr;
    forms::Script::OnModal([&](QWidget* w) { shown = dynamic_cast<PR_AithshOTE*>(w); });
    Press(f.Command1[1]);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Balloons().isEmpty());
    EXPECT_EQ(ReportSelector, 2);
    // The gap column counts as a cell in the stored line. After three empty cells comes 12345 as
    // the fourth, then the gap and two more empty ones, then the 37 letters: eight bars in all.
    EXPECT_EQ(Stored("YpomnhmaDES", "Grammh1").toText(), QStringLiteral("|||12345||||") + QString(37, QLatin1Char('k')) + '|');
    EXPECT_EQ(Stored("YpomnhmaDES", "Grammh3").toText(), QStringLiteral("12||||||ΑΡ123||"));
}

} // namespace

// A job database whose form table lacks a column or is missing (a damaged or
// very old file): the job sheet's official form is not opened, the user is
// told with the engine's error, and the program goes on.
TEST_F(DataFormsTest, AFormWhoseTableCannotBeReadIsNotOpenedAndTheProgramGoesOn)
{
    NeoErgo sheet;
    JobOpeners& open = JobOpeners::Get();
    // The damage adds up from case to case, because the database is not restored. An empty entry
    // reuses the table dropped before it, so the last three cases must stay behind the one that
    // drops Ypeyuhnh_dhlvsh. The expected number is 3265 for a missing column and 3078 for a
    // missing table.
    const struct {
        const char* damage;
        std::function<void()> open;
        const char* told;
    } cases[] = {
        {"alter table AithshOTE drop column Perioxh", [&] { open.FR_AithshOTE(&sheet); }, "3265"},
        {"drop table Dhlvshnomoy105", [&] { open.FR_YpeyuhnhDhlvsh(&sheet); }, "3078"},
        {"drop table YpomnhmaDES", [&] { open.FR_dhlvshDES(&sheet); }, "3078"},
        // The connection applications and the consumer's prints first look
        // for the installer's declaration.
        {"drop table Ypeyuhnh_dhlvsh", [&] { sheet.SSCommand1_Click(2); }, "3078"},
        {"", [&] { sheet.SSCommand1_Click(3); }, "3078"},
        {"", [&] { sheet.SSCommand1_Click(1); }, "3078"},
        {"", [&] { sheet.SSCommand1_Click(4); }, "3078"},
    };
    // The handler is global to the forms layer, so the old one is kept and put back at the end.
    // The loop uses EXPECT checks, which do not return early; an ASSERT in it could skip the
    // restoring.
    const forms::ErrorHandler previous = forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    for (const auto& c : cases) {
        if (*c.damage) JobDb->Execute(QString::fromLatin1(c.damage));
        forms::Script::ClearLog();
        ended = 0;
        // The opener runs through the dispatcher, as an event would, so an error that escapes it
        // reaches the handler set above instead of the test.
        forms::Dispatch("mnu(0).Click", c.open);
        EXPECT_TRUE(testsupport::Logged(Prompt::Message, QStringLiteral("Λάθος με αριθμό ") + QLatin1String(c.told)))
            << c.damage << " #" << (&c - cases);
        // A modal prompt in the log would mean that a form was shown in spite of the error.
        for (const Prompt& p : forms::Script::Log()) EXPECT_NE(p.kind, Prompt::Modal) << c.damage << " #" << (&c - cases);
        EXPECT_EQ(ended, 0) << c.damage << " #" << (&c - cases);
    }
    forms::SetErrorHandler(previous);
}
