// The personnel report chooser and its print window: the checks and colours
// of the chooser, and the two work cards as they are laid out.
#include "quotation/cashbook/FR_prosopiko_ektypvsh.h"
#include "quotation/cashbook/PR_Ektypvsh.h"
#include "quotation/clientbook/kentriko.h"

#include <memory>
#include "tests/quotation/cashbook/CashFixture.h"

namespace {

using testsupport::DocRow;

// Works the report chooser FR_prosopiko_ektypvsh and reads the documents laid out by the
// PR_Ektypvsh window it opens. Charge stores rows in XrevshYpallhloy, then Print picks a report,
// presses the button and copies rows, texts and header out of the modal window for the test to
// compare. The tests add their charges before they open the chooser. ReportSelector and the
// settings under "Tavlora" live outside the window, so a test that depends on their value sets it
// first.
class WorkCardsTest : public testsupport::CashTest {
protected:
    void TearDown() override
    {
        // The chooser must be gone before the base fixture is taken down; left to the destructor
        // of this class, it would outlive that step.
        f.reset();
        CashTest::TearDown();
    }
    FR_prosopiko_ektypvsh& Open()
    {
        f = std::make_unique<FR_prosopiko_ektypvsh>();
        f->Show();
        return *f;
    }
    // Holds copies, because the print window and its Tg cannot be counted on once the modal call
    // has returned.
    struct Printed {
        std::vector<DocRow> rows;
        QStringList texts;
        QStringList header;
        int pages = -1;
        std::vector<print::Item> cells;    // of the first row
    };
    // The report is counted from 1 and the list from 0. The hook runs inside the mouse click,
    // while the print window is open, so p is filled when the click returns and may be captured by
    // reference. When a check of the chooser stops the report, the hook does not run during this
    // call and the rows stay empty.
    Printed Print(int report)
    {
        Printed p;
        f->List1[3]->ClickItem(report - 1);
        forms::Script::OnModal([&p](QWidget* w) {
            auto* window = dynamic_cast<PR_Ektypvsh*>(w);
            // A failed ASSERT leaves only this lambda. Print then goes on and returns an empty
            // result, so the checks of the caller fail as well.
            ASSERT_NE(window, nullptr);
            p.rows = Rows(*window->Tg);
            p.texts = Texts(*window->Tg);
            p.header = window->Tg->HeaderParts();
            p.pages = window->Tg->PageCount();
            for (const print::Page& page : window->Tg->Pages())
                for (const print::Item& it : page.items)
                    if (it.kind == print::Item::Cell && it.row == 0)
                        p.cells.push_back(it);
        });
        QTest::mouseClick(f->Command1[1], Qt::LeftButton);
        return p;
    }
    // A charge of the employee at the client's job with the total.
    void Charge(const QDate& day, int32_t client, const QString& clientName, int32_t job, const QString& jobName,
                float total, bool settled = false)
    {
        // The ten values must stay in the order of the question marks. The quantity is fixed at 1,
        // so the total serves as both Poso and Synolo. An unsettled charge gets 1/1/1980 as its
        // settlement date. The memo holds a bar on purpose: in the joined rows "m|x" is one cell,
        // not two.
        ClientBookDb->Execute(
            QStringLiteral("insert into XrevshYpallhloy (Hmeromhia, aa_logistirio, AA_Peleath, OnomaPelath, AA_ergo, "
                           "Ergo, aa_ypallhlos, Ypallhlos, Eidos_ergasias, Posothta_ergasias, Poso, Synolo, "
                           "Exei_ejoflhuei, Hmeromhnia_Ejoflhshs, memos) "
                           "values (?, 0, ?, ?, ?, ?, ?, 'Παπαδόπουλος Νίκος', 1, 1, ?, ?, ?, ?, 'm|x')"),
            dao::dbFailOnError,
            {Day(day), rt::Variant(client), rt::Variant(clientName), rt::Variant(job), rt::Variant(jobName),
             rt::Variant(papadopoulos), rt::Variant(total), rt::Variant(total), rt::Variant(settled),
             Day(settled ? day : QDate(1980, 1, 1))});
    }

    std::unique_ptr<FR_prosopiko_ektypvsh> f;
};

TEST_F(WorkCardsTest, ChooserChecksSayWhatIsMissingAndColoursKeepTheirOwnKeys)
{
    Open();
    struct Case {
        int report;
        std::function<void()> make;
        QWidget* control;
        QWidget* frame;
        const char* message;
    };
    // The window stays open between the cases, so each builds on the last: the employee picked in
    // the fourth is still picked in the fifth, which only has to fill the first date. With both
    // dates empty only the first is complained of. Report 2 asks for an employee and never for the
    // client.
    const Case cases[] = {
        {0, [] {}, f->List1[3], f->Frame1[4], "Δεν έχετε επιλέξει την εκτύπωση"},
        {1, [] {}, f->List1[0], f->Frame1[0], "Δεν έχετε επιλέξει το πελάτη"},
        {2, [] {}, f->List1[2], f->Frame1[2], "Δεν έχετε επιλέξει τον υπάλληλο"},
        {2, [&] {
             f->List1[2]->ClickItem(0);
             f->DEdit1[0]->SetValue(rt::Variant());
             f->DEdit1[1]->SetValue(rt::Variant());
         },
         f->DEdit1[0], f->Frame1[3], "Η ημερομηνία ΑΠΟ δεν είναι σωστή"},
        {2, [&] { f->DEdit1[0]->SetValue(Day(Today())); }, f->DEdit1[1], f->Frame1[3],
         "Η ημερομηνία ΕΩΣ δεν είναι σωστή"},
    };
    for (const Case& c : cases) {
        // Reset by hand because it lives outside the window and would keep the report of the case
        // before. The first case needs 0, as it clicks nothing in the list.
        ReportSelector = 0;
        if (c.report > 0)
            f->List1[3]->ClickItem(c.report - 1);
        c.make();
        forms::Script::ClearLog();
        QTest::mouseClick(f->Command1[1], Qt::LeftButton);
        const auto balloons = Balloons();
        ASSERT_EQ(balloons.size(), 1u) << c.message;
        EXPECT_EQ(balloons[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(balloons[0].position, At(f.get(), c.control, c.frame)) << c.message;
        // A refused print leaves the chosen report in place.
        EXPECT_EQ(ReportSelector, float(c.report));
    }

    // Answers the prompt that the click on the colour box opens.
    forms::Script::Type(QStringLiteral("255"));
    QTest::mouseClick(f->Col1[0], Qt::LeftButton);
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Yp_xr_kefalida"), QString()), "255");
    // Choosing the one colour stores both, so the second appears here with a value nobody typed.
    // The TA_ keys below must stay empty.
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Yp_xr_enallagh"), QString()), "65435");
    for (const char* key : {"TA_xr_kefalida", "TA_xr_enallagh"})
        EXPECT_TRUE(kentriko::ReadIni(QStringLiteral("Tavlora"), QString::fromLatin1(key), QString()).isEmpty());
}

TEST_F(WorkCardsTest, OptionsAndColoursAreReadFromTheSettingsAsTheirValues)
{
    // Each setting read as the value it writes: a truth value in any of its
    // forms, a colour as a whole number of its own (decimal, or hexadecimal).
    const struct {
        const char* unsettled;
        const char* frames;
        const char* monochrome;
        const char* header;
        // The expected Check1 values in the order unsettled, frames, monochrome. "True", "-1" and
        // " 1 " with its spaces all tick the box, while "abc" and "0,0" leave it clear.
        int ticks[3];
        // &H0000FF00 is 65280 in decimal, and "255,4" is brought to the whole number 255.
        long colour;
    } cases[] = {
        {"0", "0", "1", "65235", {0, 0, 1}, 65235},
        {"True", "-1", "False", "&H0000FF00", {1, 1, 0}, 65280},
        {"abc", " 1 ", "0,0", "255,4", {0, 1, 0}, 255},
    };
    for (const auto& c : cases) {
        const char* const keys[3] = {"YP_ejoflhsh", "YP_plaisio", "YP_xrvma"};
        const char* const values[3] = {c.unsettled, c.frames, c.monochrome};
        for (int i = 0; i < 3; ++i)
            kentriko::WriteIni(QStringLiteral("Tavlora"), QString::fromLatin1(keys[i]), QString::fromLatin1(values[i]));
        // All four settings are written before Open, as the window takes them up when it opens.
        kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("Yp_xr_kefalida"), QString::fromLatin1(c.header));
        Open();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f->Check1[i]->Value(), c.ticks[i]) << keys[i] << " " << values[i];
        EXPECT_EQ(f->Col1[0]->Color(), c.colour) << c.header;
        // The old window is closed and destroyed before the next pass. Open alone would build the
        // new one first and drop the old one only on assignment.
        f->Unload();
        f.reset();
    }
}

TEST_F(WorkCardsTest, ClientCardGivesTheTickedJobsWithSubtotalsAndTotals)
{
    // This job has a charge of 99 but is left unticked below, and the 77 belongs to another
    // client. Either of them leaking into the card would show in the grand total of 35,00.
    const QString third = AddJob(alpha, QStringLiteral("Αποθήκη"));
    Charge(Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 10);
    Charge(Today().addDays(1), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 20, true);
    Charge(Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[1], QStringLiteral("Κατάστημα"), 5);
    Charge(Today(), alpha, QStringLiteral("ΑΛΦΑ"), JobKey(third), QStringLiteral("Αποθήκη"), 99);
    Charge(Today(), beta, QStringLiteral("ΒΗΤΑ"), -1, QString(), 77);
    Open();
    f->List1[0]->ClickItem(0);
    forms::CheckListBox& jobList = f->JobList();
    ASSERT_EQ(jobList.ListCount(), 3);
    // Jobs are recognised by the key in ItemData, so the test does not depend on the order of the
    // list.
    for (int i = 0; i < jobList.ListCount(); ++i)
        jobList.SetSelected(i, jobList.ItemData(i) != JobKey(third));
    const Printed p = Print(1);
    ASSERT_EQ(p.header.size(), 2);
    EXPECT_EQ(p.header[1], QStringLiteral("Καρτέλα απασχόλησης προσωπικού στο πελάτη \rΑΛΦΑ"));
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Οι εγγραφές αφορούν  όλες τις εργασίες εξοφλημένες και μη.")));
    const int widths[] = {600, 2000, 1500, 3000, 800, 1000, 1500, 1500, 3000, 700};
    ASSERT_EQ(p.cells.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(p.cells[i].rect.width(), widths[i]) << i;
    EXPECT_EQ(p.cells[2].align, print::Align::Left);       // " 1500"
    EXPECT_EQ(p.cells[4].align, print::Align::Center);
    // Jobs come by name, so Κατάστημα stands before Κατοικία although it was charged later, and
    // the numbering restarts at 1 in each job. The subtotals are 5 and 10 + 20 = 30, the grand
    // total 35. A subtotal followed by another job carries the sum alone, and the last one also
    // the word Σύνολο. The last column tells unsettled (O) from settled (N). The shading runs on
    // across jobs and counts subtotals: rows 3 and 5 have it, the closing totals do not.
    const std::vector<std::pair<QString, long>> expected = {
        {"AA |Εργο|Ημερομηνία|Υπάλληλος|Είδος|Ω/Μ/Β|Ποσό|Σύνολο|Μεμο|Εξ/νη", 65235},
        {"", 0},
        {"1|Κατάστημα|05/03/2026|Παπαδόπουλος Νίκος|ΜΕ|1,00|5,00|5,00|m|x|O", 0},
        {"|||||||5,00", 65435},
        {"1|Κατοικία|05/03/2026|Παπαδόπουλος Νίκος|ΜΕ|1,00|10,00|10,00|m|x|O", 0},
        {"2|Κατοικία|06/03/2026|Παπαδόπουλος Νίκος|ΜΕ|1,00|20,00|20,00|m|x|N", 65435},
        {"|||Σύνολο||||30,00", 0},
        {"|||Γενικό σύνολο||||35,00", 0},
    };
    ASSERT_EQ(p.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Joined(p.rows[i]), expected[i].first) << i;
        EXPECT_EQ(p.rows[i].shade, expected[i].second) << i;
        // Row 3 is the first job's subtotal, 6 the second's and 7 the grand total.
        EXPECT_EQ(p.rows[i].bold, i == 3 || i >= 6) << i;
    }

    // Monochrome: the header and every second row in the one grey.
    f->Check1[2]->SetValue(1);
    // Printed again from the same chooser with its client and jobs still selected, so the rows are
    // the same in number and only the colours differ. Row 3, which had 65435 before, now shares
    // its shade with the header.
    const Printed mono = Print(1);
    ASSERT_EQ(mono.rows.size(), expected.size());
    EXPECT_EQ(mono.rows[0].shade, 14803422);
    EXPECT_EQ(mono.rows[3].shade, 14803422);
}

TEST_F(WorkCardsTest, EmployeeCardClosesEachRunOfOneClientAndTellsAnEmptyRange)
{
    // The client ΑΛΦΑ is charged on both sides of ΒΗΤΑ, so it forms two runs with a subtotal each,
    // 1 and 4, rather than one of 5. The charge of 8 on 5 March lies outside the range asked for,
    // which includes both its end days: 1 + 2 + 4 = 7.
    Charge(QDate(2026, 3, 2), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 1);
    Charge(QDate(2026, 3, 3), beta, QStringLiteral("ΒΗΤΑ"), -1, QString(), 2);
    Charge(QDate(2026, 3, 4), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 4, true);
    Charge(QDate(2026, 3, 5), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 8);
    Open();
    f->List1[2]->ClickItem(1);             // Παπαδόπουλος Νίκος
    f->DEdit1[0]->SetValue(Day(QDate(2026, 3, 2)));
    f->DEdit1[1]->SetValue(Day(QDate(2026, 3, 4)));
    Printed p = Print(2);
    EXPECT_EQ(p.header.value(1), QStringLiteral("Καρτέλα υπάλληλου Παπαδόπουλος Νίκος\r από 2/3/2026 έως 4/3/2026"));
    QStringList totals;
    for (const DocRow& r : p.rows)
        if (r.bold)
            totals << Joined(r);
    EXPECT_EQ(totals, (QStringList{"||Σύνολο||||1,00", "||Σύνολο||||2,00", "||Σύνολο||||4,00",
                                   "||Γενικό σύνολο||||7,00"}));
    // Row 6 follows the header, an empty row and two runs of a charge and its subtotal. The number
    // is 1 again because each run counts its own charges, and a settled charge shows its
    // settlement date after the N.
    EXPECT_EQ(Joined(p.rows[6]), QStringLiteral("1|04/03/2026|ΑΛΦΑ|ΜΕ|1,00|4,00|4,00|m|x|N |04/03/2026"));

    // No charge falls in February, so the report still opens but gives a sentence in place of the
    // table.
    f->DEdit1[0]->SetValue(Day(QDate(2026, 2, 1)));
    f->DEdit1[1]->SetValue(Day(QDate(2026, 2, 28)));
    p = Print(2);
    EXPECT_TRUE(p.rows.empty());
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Δεν βρέθηκαν εγγραφές για το παραπάνω διάστημα")));
}

TEST_F(WorkCardsTest, SubtotalsAndTotalsOfSinglesPrintAsTheirDigits)
{
    // 1,5 and 1,175 sum to the Single 2,675, held as 2,67499995...: the
    // totals show it as its rows show a stored 2,675.
    Charge(QDate(2026, 3, 2), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 1.5f);
    Charge(QDate(2026, 3, 3), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 1.175f);
    Open();
    f->List1[0]->ClickItem(0);
    forms::CheckListBox& jobList = f->JobList();
    // The client card takes in ticked jobs only, so all are ticked to be sure that the charged one
    // is among them.
    for (int i = 0; i < jobList.ListCount(); ++i) jobList.SetSelected(i, true);
    // Rounding the held 2,67499995 straight to two decimals would give 2,67. The expected 2,68
    // comes out only if the Single is first taken as its digits, 2,675, and then rounded. All
    // charges share one client and one job, so subtotal and grand total are equal.
    const struct { int report; QStringList totals; } cases[] = {
        {1, {"|||Σύνολο||||2,68", "|||Γενικό σύνολο||||2,68"}},
        {2, {"||Σύνολο||||2,68", "||Γενικό σύνολο||||2,68"}}};
    f->List1[2]->ClickItem(1);             // Παπαδόπουλος Νίκος
    // The client, employee and dates are all chosen before the loop, so both reports pass their
    // checks without further picks.
    f->DEdit1[0]->SetValue(Day(QDate(2026, 3, 2)));
    f->DEdit1[1]->SetValue(Day(QDate(2026, 3, 3)));
    for (const auto& c : cases) {
        const Printed p = Print(c.report);
        QStringList totals;
        for (const DocRow& r : p.rows)
            if (r.bold) totals << Joined(r);
        EXPECT_EQ(totals, c.totals) << c.report;
    }
}

TEST_F(WorkCardsTest, ClientWithoutChargesAndAnUnknownReportGiveNoTable)
{
    Open();
    f->List1[0]->ClickItem(1);             // ΒΗΤΑ
    Printed p = Print(1);
    EXPECT_TRUE(p.rows.empty());
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Δεν βρέθηκαν εγγραφές για το πελάτη")));

    // The number is set directly and the print window loaded without the chooser's button, since 3
    // is neither of the two cards. Nothing is laid out then, not even the page with a sentence
    // that a client without charges gets.
    ReportSelector = 3;
    // It stands on the stack although f is its parent. That works because it is destroyed at the
    // end of the test, before TearDown deletes f; a parent deleted first would try to delete it
    // too.
    PR_Ektypvsh window(f.get());
    window.Load();
    EXPECT_EQ(window.Tg->PageCount(), 0);
}

} // namespace

namespace {

// Only the frames' captions are bold: the lists, labels, date, check and
// colour boxes and the buttons inside them keep the window's regular font.
TEST_F(WorkCardsTest, OnlyTheFrameCaptionsAreBold)
{
    Open();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(f->Frame1[i]->font().bold()) << "Frame1 " << i;
    // Qt passes a frame's font on to the controls inside it, so each kind of control is checked
    // for having kept the regular one.
    std::vector<std::pair<QWidget*, const char*>> plain;
    for (int i = 0; i < 4; ++i)
        plain.emplace_back(f->List1[i], "List1");
    for (int i = 0; i < 4; ++i)
        plain.emplace_back(f->Label1[i], "Label1");
    for (int i = 0; i < 3; ++i)
        plain.emplace_back(f->Check1[i], "Check1");
    for (int i = 0; i < 2; ++i) {
        plain.emplace_back(f->DEdit1[i], "DEdit1");
        plain.emplace_back(f->Col1[i], "Col1");
        plain.emplace_back(f->Command1[i], "Command1");
    }
    for (const auto& [control, name] : plain)
        EXPECT_FALSE(control->font().bold()) << name;
}

} // namespace
