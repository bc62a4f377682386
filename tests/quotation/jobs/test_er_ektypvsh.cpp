// The print options and the page setup on an installed program: what they
// show of the print-parameter row, what they store and what they refuse,
// and that each keeps the other's columns.
#include "quotation/jobs/Eggrafo.h"
#include "quotation/jobs/Er_ektypvsh.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/documents/Ektypvsh.h"
#include "tests/support/InstalledJob.h"
#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using testsupport::Logged;

// Get opens a new snapshot each time, so it shows what is stored at that moment and not what a
// form still holds.
class PrintOptionsTest : public testsupport::InstalledJobTest {
protected:
    rt::Variant Get(const QString& column)
    {
        auto rs = JobDb->OpenRecordset(QStringLiteral("select * from parametroi_ektyposhs"), dao::dbOpenSnapshot);
        return (*rs)[column];
    }
    // The same row read by the column's place, for checks that do not go by its name.
    rt::Variant Get(int ordinal)
    {
        auto rs = JobDb->OpenRecordset(QStringLiteral("select * from parametroi_ektyposhs"), dao::dbOpenSnapshot);
        return (*rs)[ordinal];
    }
};

} // namespace

TEST_F(PrintOptionsTest, TheModeNamesTheDialogAndItsOption)
{
    const char* const captions[3] = {"Εκτύπωση ταβλοράς", "Εκτύπωση επιμέτρησης", "Εκτύπωση προϋπολογισμού"};
    for (int mode = 0; mode < 3; ++mode) {
        // The mode is set before the dialog is made and loaded; caption and option must both
        // follow it.
        EditorMode = int16_t(mode);
        Er_ektypvsh dlg;
        dlg.Load();
        EXPECT_EQ(dlg.Caption(), QString::fromUtf8(captions[mode]));
        // Exactly one option is on, the one whose index is the mode.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.Option1[i]->Value(), i == mode) << mode << i;
        EXPECT_EQ(dlg.Text2[0]->Text(), QStringLiteral("arial"));
        EXPECT_EQ(dlg.Text2[1]->Text(), QStringLiteral("11"));
        EXPECT_EQ(dlg.P1[0]->BackColor(), 8257405);
    }
}

TEST_F(PrintOptionsTest, ReturnStoresWhatTheDialogShows)
{
    // These two are switched on first, so that storing 0 for them later is a real change.
    JobDb->Execute(QStringLiteral("update parametroi_ektyposhs set se_leyko_xarti = 1, xvris_plaisia = 1"));
    Er_ektypvsh dlg;
    dlg.Load();
    EXPECT_EQ(dlg.SSCheck1[0]->Value(), 1);
    for (int i : {0, 1, 2, 3, 5, 6}) dlg.SSCheck1[i]->SetValue(0);
    // The typed answer waits for the next prompt and must be queued before the click that opens
    // it. Here it is the colour, which ends up in xrvma_titlos.
    forms::Script::Type(QStringLiteral("255"));
    dlg.P1[2]->ClickBox();
    // The font prompt takes name and size in one answer, parted by a semicolon, and fills both
    // boxes although only the size box was clicked.
    forms::Script::Type(QStringLiteral("Times New Roman;10,5"));
    QTest::mouseClick(dlg.Text2[1], Qt::LeftButton);
    EXPECT_EQ(dlg.Text2[0]->Text(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(dlg.Text2[1]->Text(), QStringLiteral("10,5"));
    QTest::keyClicks(dlg.Text2[0], "x");                    // typing changes nothing
    EXPECT_EQ(dlg.Text2[0]->Text(), QStringLiteral("Times New Roman"));
    dlg.Command1[0]->click();
    for (const char* c : {"se_leyko_xarti", "me_symfvnhtiko", "Xvris_kathgories", "xvris_xrvma", "print_analysh", "xvris_plaisia"})
        EXPECT_EQ(Get(QString::fromLatin1(c)).toLong(), 0) << c;
    EXPECT_EQ(Get("xrvma_titlos").toLong(), 255);
    EXPECT_EQ(Get("Gramatoseira").toString(), QStringLiteral("Times New Roman"));
    // The box shows 10,5, but the column holds whole numbers and keeps 10.
    EXPECT_EQ(Get("ycos_grammatoshras").toLong(), 10);

    Er_ektypvsh blank;
    blank.Load();
    // Emptied boxes are not stored as blanks: the save falls back to Arial and 11.
    blank.Text2[0]->SetText(QString());
    blank.Text2[1]->SetText(QString());
    blank.Command1[0]->click();
    EXPECT_EQ(Get("Gramatoseira").toString(), QStringLiteral("Arial"));
    EXPECT_EQ(Get("ycos_grammatoshras").toLong(), 11);
}

TEST_F(PrintOptionsTest, TheCloseBoxStoresNothingAndAFailedSaveStopsTheButton)
{
    {
        // The dialog has its own block, so it is closed and gone before the stored values are
        // read.
        Er_ektypvsh dlg;
        dlg.Load();
        forms::Script::Type(QStringLiteral("0"));
        dlg.P1[0]->ClickBox();
        dlg.SSCheck1[3]->SetValue(1);
        dlg.close();
    }
    EXPECT_EQ(Get("xrvma_kefalida").toLong(), 8257405);
    EXPECT_EQ(Get("xvris_xrvma").toLong(), 0);

    Er_ektypvsh dlg;
    dlg.Load();
    // Text that is no number fails on conversion with error 13 during the save the print button
    // makes first.
    dlg.Text2[1]->SetText(QStringLiteral("abc"));
    forms::Script::ClearLog();
    dlg.Command1[1]->click();
    EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό 13")));
    // No modal window may be logged: after the failed save the document must not open.
    for (const forms::Prompt& p : forms::Script::Log()) EXPECT_NE(p.kind, forms::Prompt::Modal);
}

// The size column is a 32-bit whole number: a size stored there beyond what
// a 16-bit one holds is kept by a save and is no stop to the font dialog.
TEST_F(PrintOptionsTest, ASizeBeyondSixteenBitsIsKeptAndChangedWithoutError)
{
    // 40000 lies above 32767, the largest 16-bit whole number, so any narrowing on the way through
    // the dialog would show as an overflow error or a changed value.
    JobDb->Execute(QStringLiteral("update parametroi_ektyposhs set ycos_grammatoshras = 40000"));
    {
        Er_ektypvsh dlg;
        dlg.Load();
        forms::Script::ClearLog();
        dlg.Command1[0]->click();
        EXPECT_FALSE(Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό")));
    }
    EXPECT_EQ(Get("ycos_grammatoshras").toLong(), 40000);
    Er_ektypvsh dlg;
    dlg.Load();
    forms::Script::Type(QStringLiteral("Arial;12"));
    QTest::mouseClick(dlg.Text2[1], Qt::LeftButton);
    // The program must still be running after the font prompt; ended would tell otherwise.
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(dlg.Text2[1]->Text(), QStringLiteral("12"));
    dlg.Command1[0]->click();
    EXPECT_EQ(Get("ycos_grammatoshras").toLong(), 12);
}

TEST_F(PrintOptionsTest, PrintOpensTheDocumentWindowOnTopOfTheDialog)
{
    Er_ektypvsh dlg;
    dlg.Show();
    Er_ektypvsh* opener = nullptr;
    // The handler runs while the document window is open, the one moment its Opener can be read.
    // An ASSERT in it leaves only the handler, so opener stays null and the check below fails as
    // well.
    forms::Script::OnModal([&](QWidget* w) {
        auto* doc = qobject_cast<Ektypvsh*>(w);
        ASSERT_NE(doc, nullptr);
        opener = doc->Opener;
    });
    dlg.Command1[1]->click();
    EXPECT_EQ(opener, &dlg);
    // The dialog is no longer shown once the document window has been dealt with.
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(PrintOptionsTest, EachFormKeepsTheOthersColumns)
{
    Er_ektypvsh dlg;
    dlg.Load();
    // Changed in the dialog but not yet saved; the button for the page setup has to store it
    // before that form opens.
    dlg.SSCheck1[6]->SetValue(1);
    forms::Script::OnModal([](QWidget* w) {
        auto* setup = qobject_cast<Eggrafo*>(w);
        ASSERT_NE(setup, nullptr);
        setup->Text1[1]->SetText(QStringLiteral("20"));
        setup->Command1[0]->click();
    });
    dlg.Command1[2]->click();                                // saves, then the page setup saves its own
    EXPECT_EQ(Get("Epim_AA").toLong(), 20);
    EXPECT_EQ(Get("xvris_plaisia").toLong(), 1);
    dlg.SSCheck1[6]->SetValue(0);
    dlg.Command1[0]->click();
    // The dialog was loaded while Epim_AA was still 12. Its second save must write its own columns
    // only, or it would put the old 12 back over the 20.
    EXPECT_EQ(Get("Epim_AA").toLong(), 20);
    EXPECT_EQ(Get("xvris_plaisia").toLong(), 0);
}

TEST_F(PrintOptionsTest, PageSetupShowsTheDefaultRow)
{
    Eggrafo setup;
    setup.Load();
    const char* const values[21] = {"2", "12", "90", "12", "15", "15", "15", "13", "18", "12", "75", "12",
                                    "20", "18", "20", "25", "25", "25", "5", "5", "0"};
    // The boxes are compared in index order, and the index is printed on failure to name the box
    // that differs.
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(setup.Text1[i]->Text(), QString::fromLatin1(values[i])) << i;
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(setup.Check2[i]->Value(), 1) << i;
    EXPECT_EQ(setup.Label1[1]->Caption(), QStringLiteral("Εργασία"));
    EXPECT_EQ(setup.Check2[8]->Caption(), QStringLiteral("ΑΑ"));
    EXPECT_EQ(setup.Check1[8]->Caption(), QStringLiteral("              \"\"     χωρίς επανάληψη"));
}


// Both forms set only their frames' captions in bold; what stands inside a
// frame (options, labels, boxes, check boxes, hints) is regular.
TEST_F(PrintOptionsTest, OnlyTheFramesCaptionsAreBold)
{
    // Neither form is loaded or shown, so the fonts checked are those set when the forms are
    // built.
    Er_ektypvsh dlg;
    Eggrafo setup;
    const struct { const char* name; QWidget* w; bool bold; } cases[] = {
        {"Er_ektypvsh Frame1(0)", dlg.Frame1[0], true},
        {"Er_ektypvsh Option1(0)", dlg.Option1[0], false},
        {"Er_ektypvsh SSCheck1(1)", dlg.SSCheck1[1], false},
        {"Er_ektypvsh Text2(0)", dlg.Text2[0], false},
        {"Er_ektypvsh Label3(1)", dlg.findChild<QWidget*>(QStringLiteral("Label3(1)")), false},
        {"Eggrafo Frame1(1)", setup.Frame1[1], true},
        {"Eggrafo Label1(0)", setup.Label1[0], false},
        {"Eggrafo Text1(1)", setup.Text1[1], false},
        {"Eggrafo Check2(0)", setup.Check2[0], false},
        {"Eggrafo Check1(3)", setup.Check1[3], false},
    };
    for (const auto& c : cases) {
        // Label3(1) is looked up by its object name, which gives null if there is none, so this is
        // checked before the font is read.
        ASSERT_NE(c.w, nullptr) << c.name;
        EXPECT_EQ(c.w->font().bold(), c.bold) << c.name;
    }
}
TEST_F(PrintOptionsTest, RenamingAColumnCaption)
{
    Eggrafo setup;
    setup.Load();
    // Queues what the next rename box will do, so it has to be called before the double-click that
    // opens the box.
    const auto rename = [](const QString& text) {
        forms::Script::OnModal([text](QWidget* w) {
            auto* box = qobject_cast<FR_Metenomasia*>(w);
            ASSERT_NE(box, nullptr);
            box->Text1->SetText(text);
        });
    };
    rename(QStringLiteral("Περιγραφή"));
    QTest::mouseDClick(setup.Label1[1], Qt::LeftButton);
    EXPECT_EQ(setup.Check2[1]->Caption(), QStringLiteral("Περιγραφή"));
    // An empty name is ignored and the old caption stays.
    rename(QString());
    QTest::mouseDClick(setup.Label1[1], Qt::LeftButton);
    EXPECT_EQ(setup.Label1[1]->Caption(), QStringLiteral("Περιγραφή"));
    // 24 characters are too many: the caption stays and a balloon names the limit, 15.
    rename(QStringLiteral("Πολύ μεγάλο όνομα στήλης"));
    QTest::mouseDClick(setup.Label1[1], Qt::LeftButton);
    EXPECT_EQ(setup.Label1[1]->Caption(), QStringLiteral("Περιγραφή"));
    EXPECT_TRUE(Logged(forms::Prompt::Balloon, QStringLiteral("15")));
    forms::Script::ClearLog();
    QTest::mouseDClick(setup.Label1[16], Qt::LeftButton);    // "Κάτω " is no column
    EXPECT_TRUE(forms::Script::Log().empty());
    // Nothing may be left waiting in the script, or a later prompt would take an answer not meant
    // for it.
    EXPECT_EQ(forms::Script::Pending(), 0);

    setup.Text1[14]->SetText(QString());
    // The handler is called directly, so the test does not depend on real focus changes. An
    // emptied box must read 0 afterwards, which can be stored as a number.
    setup.Text1_LostFocus(14);
    EXPECT_EQ(setup.Text1[14]->Text(), QStringLiteral("0"));
    setup.Command1[0]->click();
    EXPECT_EQ(Get("ep_label_ergasia").toString(), QStringLiteral("Περιγραφή"));
    // The renamed caption must also stand in the column at place 63.
    EXPECT_EQ(Get(63).toString(), QStringLiteral("Περιγραφή"));
    EXPECT_EQ(Get("Pe_aristero").toLong(), 0);
}

TEST_F(PrintOptionsTest, PageSetupRefusesWhatIsNoWholeNumberAndTheCloseBoxStoresNothing)
{
    // One case for each reason to refuse: above 32767, no number, negative and a fraction.
    const struct { int box; const char* text; } cases[] = {{3, "40000"}, {0, "abc"}, {0, "-1"}, {18, "1,5"}};
    for (const auto& c : cases) {
        Eggrafo setup;
        setup.Load();
        setup.Show();
        setup.Text1[c.box]->SetText(QString::fromUtf8(c.text));
        forms::Script::ClearLog();
        setup.Command1[0]->click();
        EXPECT_TRUE(Logged(forms::Prompt::Balloon, QStringLiteral("32767"))) << c.text;
        // The form stays open so that the entry can be corrected.
        EXPECT_TRUE(setup.isVisible()) << c.text;
    }
    // Box 3 was given 40000, yet its column still holds the 12 it started with: a refused save
    // stores nothing.
    EXPECT_EQ(Get("epim_monada").toLong(), 12);

    Eggrafo setup;
    setup.Load();
    setup.Text1[1]->SetText(QStringLiteral("30"));
    // Closing without the button drops the 30, and the column stays at 12.
    setup.close();
    EXPECT_EQ(Get("Epim_AA").toLong(), 12);
}

// A job database whose print-parameter table lacks a column or is missing (a
// damaged or very old file): the form that cannot read it is not opened, the
// user is told with the engine's error, and the program goes on with the
// form it was opened from. The damages add up from case to case.
TEST_F(PrintOptionsTest, AFormThatCannotReadTheParameterRowIsNotOpenedAndTheProgramGoesOn)
{
    Er_ektypvsh options;
    options.Show();
    // The page setup button saves the options before it opens the form. With the whole table gone
    // that save could fail first, so the second case opens the form directly through Dispatch. The
    // numbers are the engine's errors for an unknown column, 3265, and an unknown table, 3078.
    const struct {
        const char* damage;
        std::function<void()> open;
        const char* told;
    } cases[] = {
        {"alter table parametroi_ektyposhs drop column Epim_AA", [&] { options.Command1[2]->click(); }, "3265"},
        {"drop table parametroi_ektyposhs",
         [] { forms::Dispatch("Command1(2).Click", [] { forms::ShowAndUnload<Eggrafo>(); }); }, "3078"},
    };
    // The program's own handler is put in place for these cases, so an error that leaves a form's
    // load becomes a message. The previous one is put back after the loop, as the handler outlives
    // this test.
    const forms::ErrorHandler previous = forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    for (const auto& c : cases) {
        JobDb->Execute(QString::fromLatin1(c.damage));
        forms::Script::ClearLog();
        // Reset for each case, so an ending in one is not counted against the next.
        ended = 0;
        c.open();
        EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό ") + QLatin1String(c.told))) << c.damage;
        // No modal prompt means the form was never shown, not even for a moment before the error.
        for (const forms::Prompt& p : forms::Script::Log()) EXPECT_NE(p.kind, forms::Prompt::Modal) << c.damage;
        EXPECT_EQ(ended, 0) << c.damage;
    }
    forms::SetErrorHandler(previous);
    // The dialog the damage was met from must still be open after both cases.
    EXPECT_TRUE(options.isVisible());
}
