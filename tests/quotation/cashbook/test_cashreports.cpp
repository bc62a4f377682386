// The cash report chooser and its print window: the checks and colours of
// the chooser, and the documents of the job cash card, the cheque lists and
// the client's statement as they are laid out.
#include "quotation/cashbook/Fr_ektypvsh_Tameio.h"
#include "quotation/cashbook/PR_Ektypvsh_tameio_xarti.h"
#include "quotation/cashbook/CashBook.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/jobs/JobSheet.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <memory>
#include "tests/quotation/cashbook/CashFixture.h"

namespace {

using testsupport::DocRow;

class CashReportsTest : public testsupport::CashTest {
protected:
    void TearDown() override
    {
        f.reset();
        CashTest::TearDown();
    }
    Fr_ektypvsh_Tameio& Open()
    {
        f = std::make_unique<Fr_ektypvsh_Tameio>();
        f->Show();
        return *f;
    }
    // Prints the report with the chooser's choices; what the window laid out.
    struct Printed {
        std::vector<DocRow> rows;
        QStringList texts;
        QString header;
        std::vector<print::Item> cells;    // of the first row, for widths and alignments
        bool shown = false;
        int pages = -1;
        double printable = 0;              // the sheet less both margins, twips
    };
    Printed Print(int report)
    {
        Printed p;
        f->List1[3]->ClickItem(report - 1);
        forms::Script::OnModal([&p](QWidget* w) {
            auto* window = dynamic_cast<PR_Ektypvsh_tameio_xarti*>(w);
            ASSERT_NE(window, nullptr);
            p.shown = true;
            p.rows = Rows(*window->Tg);
            p.texts = Texts(*window->Tg);
            p.header = window->Tg->Header();
            p.pages = window->Tg->PageCount();
            p.printable = window->Tg->PageWidth() - window->Tg->MarginLeft() - window->Tg->MarginRight();
            for (const print::Page& page : window->Tg->Pages())
                for (const print::Item& it : page.items)
                    if (it.kind == print::Item::Cell && it.row == 0)
                        p.cells.push_back(it);
        });
        QTest::mouseClick(f->Command1[1], Qt::LeftButton);
        return p;
    }
    void SetValues(const QString& file, std::vector<rt::Variant> v)
    {
        auto db = dao::OpenDatabase(dir.filePath(file));
        db->Execute(QStringLiteral("update taytothta set synolotavloras=?, synolotavloras_proyp=?, "
                                   "Ergolabiko_Kerdos=?, synolo_me_ergolabiko_kerdos=?, "
                                   "synolo_me_ergolabiko_kerdos_proyp=?"),
                    dao::dbFailOnError, v);
        db->Close();
    }

    std::unique_ptr<Fr_ektypvsh_Tameio> f;
};

TEST_F(CashReportsTest, ChooserChecksSayWhatIsMissingBesideItAndKeepTheReportChosen)
{
    Open();
    auto at = [&](QWidget* control, QWidget* frame, int dx, int dy) {
        return QPointF((forms::TwipsLeft(f.get()) + forms::TwipsLeft(frame) + forms::TwipsLeft(control) + dx) / 15.0,
                       (forms::TwipsTop(f.get()) + forms::TwipsTop(frame) + forms::TwipsTop(control) + dy) / 15.0);
    };
    struct Case {
        int report;                        // 0: none chosen
        std::function<void()> make;
        QWidget* control;
        QWidget* frame;
        int dx, dy;
        const char* message;
    };
    const Case cases[] = {
        {0, [] {}, f->List1[3], f->Frame1[4], 500, 600, "Δεν έχετε επιλέξει την εκτύπωση"},
        {1, [] {}, f->List1[0], f->Frame1[0], 500, 600, "Δεν έχετε επιλέξει το πελάτη"},
        {2, [&] { f->DEdit1[0]->SetValue(rt::Variant()); }, f->DEdit1[0], f->Frame1[5], 500, 600,
         "Η ημερομηνία ΑΠΟ δεν είναι σωστή"},
        {3, [&] {
             f->DEdit1[0]->SetValue(Day(Today()));
             f->DEdit1[1]->SetValue(rt::Variant());
         },
         f->DEdit1[1], f->Frame1[5], 500, 600, "Η ημερομηνία ΕΩΣ δεν είναι σωστή"},
        {4, [] {}, f->List1[0], f->Frame1[0], 2500, 360, "Δεν έχετε επιλέξει το πελάτη"},
    };
    for (const Case& c : cases) {
        ReportSelector = 0;
        if (c.report > 0)
            f->List1[3]->ClickItem(c.report - 1);
        c.make();
        forms::Script::ClearLog();
        QTest::mouseClick(f->Command1[1], Qt::LeftButton);
        const auto balloons = Balloons();
        ASSERT_EQ(balloons.size(), 1u) << c.report;
        EXPECT_EQ(balloons[0].text, QString::fromUtf8(c.message)) << c.report;
        EXPECT_EQ(balloons[0].position, at(c.control, c.frame, c.dx, c.dy)) << c.report;
        EXPECT_EQ(ReportSelector, float(c.report));
    }
}

TEST_F(CashReportsTest, ChooserKeepsItsColoursAndFollowsTheDueDateOfReportTwo)
{
    kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("TA_xr_kefalida"), QStringLiteral("255"));
    Open();
    EXPECT_EQ(f->Col1[0]->Color(), 255);
    EXPECT_EQ(f->Col1[1]->Color(), 65435);
    EXPECT_TRUE(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("TA_xr_enallagh"), QString()).isEmpty());

    // A colour typed into the box writes both keys of this chooser.
    f->Col1[1]->TypeText(QStringLiteral("&H00FF00&"));
    f->Col1[1]->Leave();
    EXPECT_EQ(f->Col1[1]->Color(), 0xFF00);
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("TA_xr_kefalida"), QString()), "255");
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("TA_xr_enallagh"), QString()), "65280");
    for (const char* key : {"Yp_xr_kefalida", "Yp_xr_enallagh"})
        EXPECT_TRUE(kentriko::ReadIni(QStringLiteral("Tavlora"), QString::fromLatin1(key), QString()).isEmpty());

    f->List1[3]->ClickItem(1);
    EXPECT_EQ(f->Label1[0]->Caption(), QStringLiteral("λήξη τη:"));
    EXPECT_FALSE(f->Label1[1]->Enabled());
    EXPECT_FALSE(f->DEdit1[1]->Enabled());
    f->DEdit1[0]->SetValue(Day(QDate(2026, 4, 1)));
    EXPECT_EQ(f->DEdit1[1]->Value().toDate().date(), QDate(2026, 4, 1));
    f->List1[3]->ClickItem(3);                 // report 4 changes nothing
    EXPECT_FALSE(f->DEdit1[1]->Enabled());
    f->List1[3]->ClickItem(2);
    EXPECT_EQ(f->Label1[0]->Caption(), QStringLiteral("Από"));
    EXPECT_TRUE(f->DEdit1[1]->Enabled());

    // Monochrome printing is unticked at every opening.
    f->Check1[2]->SetValue(1);
    f->Unload();
    Open();
    EXPECT_EQ(f->Check1[2]->Value(), 0);

    // The frames option is read as the truth value it holds.
    f->Unload();
    for (const char* frames : {"True", "-1"}) {
        kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("TA_plaisio"), QString::fromLatin1(frames));
        Open();
        EXPECT_EQ(f->Check1[1]->Value(), 1) << frames;
        f->Unload();
    }
}

// The client's jobs are listed each with its tick box, unticked, before the
// user has clicked any of them.
TEST_F(CashReportsTest, TheClientsJobsShowTheirTickBoxesFromTheStart)
{
    Open();
    f->List1[0]->ClickItem(0);
    forms::ListBox& list = *f->List1[1];
    ASSERT_GE(list.ListCount(), 2);
    for (int i = 0; i < list.ListCount(); ++i)
        EXPECT_EQ(list.item(i)->data(Qt::CheckStateRole), QVariant(int(Qt::Unchecked))) << i;
}

TEST_F(CashReportsTest, JobCardTotalsEachJobAndShadesItsTotalsAsHeaderShades)
{
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[1], QStringLiteral("Κατάστημα"), 10, 0, true,
                 QDate(2026, 4, 1), QStringLiteral("a|b")});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 0, 2.5f});
    AddMovement({Today().addDays(1), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 7, 0});
    AddMovement({Today().addDays(9), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 99, 0});
    AddMovement({Today(), beta, QStringLiteral("ΒΗΤΑ"), -1, QString(), 55, 0});
    Open();
    f->List1[0]->ClickItem(0);
    f->DEdit1[1]->SetValue(Day(Today().addDays(1)));
    const Printed p = Print(1);
    ASSERT_TRUE(p.shown);
    EXPECT_EQ(p.header, QStringLiteral("|Καρτέλα έργου "));
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Πελάτης: ΑΛΦΑ")));
    ASSERT_EQ(p.cells.size(), 8u);
    // 15,700 twips beyond the right margin: scaled to the printable width.
    const int widths[] = {600, 1500, 3500, 1500, 1500, 5000, 600, 1500};
    const double scale = std::min(1.0, p.printable / 15700);
    EXPECT_LT(scale, 1);
    const print::Align right = print::Align::Right, left = print::Align::Left;
    const print::Align aligns[] = {right, left, left, right, right, left, print::Align::Center, left};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(p.cells[i].rect.width(), std::floor(widths[i] * scale)) << i;
        EXPECT_EQ(p.cells[i].align, aligns[i]) << i;
    }
    const long alt = 65435;
    const std::vector<std::pair<QString, long>> expected = {
        {"AA |Ημερομηνία|Εργο|Εσοδα|Εξοδα|Μεμο|Επιτ|Ημ.Λήξης", 65235},
        {"", 0},
        {"1|05/03/2026|Κατάστημα|10,00|0,00|a|b|N|01/04/2026", 0},
        {"||Σύνολο έργου|10,00|0,00", alt},
        {"1|05/03/2026|Κατοικία|0,00|2,50||O", 0},
        {"2|06/03/2026|Κατοικία|7,00|0,00||O", alt},
        {"||Σύνολο έργου|7,00|2,50", 0},
        {"|||17,00|2,50", 0},
    };
    ASSERT_EQ(p.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Joined(p.rows[i]), expected[i].first) << i;
        EXPECT_EQ(p.rows[i].shade, expected[i].second) << i;
        EXPECT_EQ(p.rows[i].bold, i == 3 || i >= 6) << i;
    }
    EXPECT_EQ(p.rows[2].cells[5], QStringLiteral("a|b"));   // the memo's bar stays in its cell
}

TEST_F(CashReportsTest, ChequeListsCoverEveryClientWithinTheDueDates)
{
    AddMovement({Today(), beta, QStringLiteral("ΒΗΤΑ"), -1, QString(), 0, 20, true, QDate(2026, 4, 2)});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 30, 0, true,
                 QDate(2026, 4, 1)});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), -1, QString(), 5, 0, false, QDate(2026, 4, 1)});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), -1, QString(), 8, 0, true, QDate(2026, 4, 3)});
    Open();
    f->List1[3]->ClickItem(1);
    f->DEdit1[0]->SetValue(Day(QDate(2026, 4, 1)));
    Printed p = Print(2);
    EXPECT_EQ(p.header, QStringLiteral("|Καρτέλα επιταγών από  01/04/2026 - 01/04/2026"));
    ASSERT_EQ(p.rows.size(), 4u);
    EXPECT_EQ(Joined(p.rows[2]), QStringLiteral("1|01/04/2026|ΑΛΦΑ|30,00|0,00||N|05/03/2026"));
    EXPECT_EQ(Joined(p.rows[3]), QStringLiteral("|||30,00|0,00"));

    f->List1[3]->ClickItem(2);
    f->DEdit1[1]->SetValue(Day(QDate(2026, 4, 3)));
    f->Check1[2]->SetValue(1);                 // monochrome
    p = Print(3);
    EXPECT_EQ(p.header, QStringLiteral("|Καρτέλα επιταγών από  01/04/2026 - 03/04/2026"));
    ASSERT_EQ(p.rows.size(), 6u);
    EXPECT_EQ(p.rows[0].shade, 14803422);
    EXPECT_EQ(Joined(p.rows[3]), QStringLiteral("2|02/04/2026|ΒΗΤΑ|0,00|20,00||N|05/03/2026"));
    EXPECT_EQ(p.rows[3].shade, 14803422);
    EXPECT_EQ(Joined(p.rows[5]), QStringLiteral("|||38,00|20,00"));

    // Report 2 again, the dates untouched: its greyed second date is its
    // one due day, not the end of the range report 3 was given.
    f->Check1[2]->SetValue(0);
    p = Print(2);
    EXPECT_EQ(f->DEdit1[1]->Value().toDate().date(), QDate(2026, 4, 1));
    EXPECT_EQ(p.header, QStringLiteral("|Καρτέλα επιταγών από  01/04/2026 - 01/04/2026"));
    ASSERT_EQ(p.rows.size(), 4u);
    EXPECT_EQ(Joined(p.rows[3]), QStringLiteral("|||30,00|0,00"));
}

TEST_F(CashReportsTest, TotalsOfSinglesPrintAsTheirDigits)
{
    // 1,5 and 1,175 sum to the Single 2,675, held as 2,67499995...: the
    // totals show it as the rows show a stored 2,675.
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 1.5f, 0, true,
                 QDate(2026, 4, 1)});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 1.175f, 0, true,
                 QDate(2026, 4, 1)});
    Open();
    f->List1[0]->ClickItem(0);
    f->DEdit1[0]->SetValue(Day(Today()));
    f->DEdit1[1]->SetValue(Day(Today()));
    Printed p = Print(1);
    QStringList totals;
    for (const DocRow& r : p.rows)
        if (r.bold) totals << Joined(r);
    EXPECT_EQ(totals, (QStringList{"||Σύνολο έργου|2,68|0,00", "|||2,68|0,00"}));

    f->List1[3]->ClickItem(1);
    f->DEdit1[0]->SetValue(Day(QDate(2026, 4, 1)));
    p = Print(2);
    ASSERT_FALSE(p.rows.empty());
    EXPECT_EQ(Joined(p.rows.back()), QStringLiteral("|||2,68|0,00"));
}

TEST_F(CashReportsTest, ClientStatementValuesEachJobAndSumsAllHisMoney)
{
    const QString more[3] = {AddJob(alpha, QStringLiteral("Αποθήκη")), AddJob(alpha, QStringLiteral("Γραφείο")),
                             AddJob(alpha, QStringLiteral("Σπίτι"))};
    // Without the rows the making of each job wrote (0 and 0, under the file's name).
    ClientBookDb->Execute(QStringLiteral("delete from Oikonomika"), dao::dbFailOnError);
    const rt::Variant none = rt::Variant::Null();
    // offer and profit; offer only; profit only; neither (nothing stored).
    SetValues(jobFiles[0], {rt::Variant(100.0f), none, rt::Variant(10.0f), rt::Variant(110.0f), none});
    SetValues(jobFiles[1], {rt::Variant(567.89f), none, none, none, none});
    SetValues(more[0], {none, rt::Variant(50.0f), rt::Variant(20.0f), none, rt::Variant(60.0f)});
    SetValues(more[1], {none, rt::Variant(1234000.0f), none, none, none});
    for (int i = 0; i < 2; ++i)
        AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[i], i ? QStringLiteral("Κατάστημα")
                                                                       : QStringLiteral("Κατοικία"), 100, 10});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), JobKey(more[0]), QStringLiteral("Αποθήκη"), 0, 0});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), JobKey(more[1]), QStringLiteral("Γραφείο"), 0, 0});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), JobKey(more[2]), QStringLiteral("Σπίτι"), 0, 0});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), -1, QString(), 1000, 0});
    // A job whose database is gone: its row keeps its money, without a value.
    QFile::remove(dir.filePath(more[2]));
    Open();
    f->List1[0]->ClickItem(0);
    const Printed p = Print(4);
    ASSERT_TRUE(p.shown);
    std::map<QString, QString> rows;
    for (size_t i = 2; i + 1 < p.rows.size(); ++i)
        rows[p.rows[i].cells[1]] = QStringList(p.rows[i].cells.mid(2)).join(u'|');
    EXPECT_EQ(rows[QStringLiteral("Κατοικία")], QStringLiteral("100,00|10,00|||110,00"));
    EXPECT_EQ(rows[QStringLiteral("Κατάστημα")], QStringLiteral("100,00|10,00||567,89|"));
    EXPECT_EQ(rows[QStringLiteral("Αποθήκη")], QStringLiteral("0,00|0,00|||60,00"));
    EXPECT_EQ(rows[QStringLiteral("Γραφείο")], QStringLiteral("0,00|0,00|1.234.000,00||"));
    EXPECT_EQ(rows[QStringLiteral("Σπίτι")], QStringLiteral("0,00|0,00|||"));
    EXPECT_EQ(rows[QString()], QStringLiteral("1.000,00|0,00|||"));     // his money of no job
    EXPECT_EQ(Joined(p.rows.back()), QStringLiteral("||1.200,00|20,00|1.234.000,00|567,89|170,00"));
    EXPECT_TRUE(p.rows.back().bold);

    // Jobs total 1.234.737,89; income less expense 1.180,00.
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Σύνολο έργων    :   1.234.737,89")));
    EXPECT_TRUE(p.texts.contains(QStringLiteral("-  Εσοδα-εξοδα  :       1.180,00")));
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Υπόλοιπο        :   1.233.557,89")));
    // The missing job database was told by its file name.
    bool told = false;
    for (const forms::Prompt& prompt : forms::Script::Log())
        told = told || (prompt.kind == forms::Prompt::Message && prompt.text.contains(more[2]));
    EXPECT_TRUE(told);
}

// The summary's amounts stand right-aligned in fifteen places; one that needs
// more is printed whole, never cut to its last fifteen characters.
TEST_F(CashReportsTest, ClientStatementSummaryPrintsEveryAmountWhole)
{
    ClientBookDb->Execute(QStringLiteral("delete from Oikonomika"), dao::dbFailOnError);
    const struct {
        float income, expense;
        const char* balance;               // "-  Εσοδα-εξοδα  :" and this
        const char* rest;                  // "Υπόλοιπο        :" and this
    } cases[] = {
        {10, 0, "          10,00", "         -10,00"},
        {99999999.0f, 0, " 100.000.000,00", "-100.000.000,00"},
        {9999999999.0f, 0, "10.000.000.000,00", "-10.000.000.000,00"},
        {0, 9999999999.0f, "-10.000.000.000,00", "10.000.000.000,00"},
    };
    Open();
    f->List1[0]->ClickItem(0);
    for (const auto& c : cases) {
        ClientBookDb->Execute(QStringLiteral("delete from Oikonomika"), dao::dbFailOnError);
        AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), c.income, c.expense});
        const Printed p = Print(4);
        ASSERT_TRUE(p.shown);
        EXPECT_TRUE(p.texts.contains(QStringLiteral("-  Εσοδα-εξοδα  :") + QString::fromUtf8(c.balance)))
            << c.balance << "\n" << p.texts.join(u'\n').toStdString();
        EXPECT_TRUE(p.texts.contains(QStringLiteral("Υπόλοιπο        :") + QString::fromUtf8(c.rest))) << c.rest;
    }
}

// A job's value is its stored Single, shown as the quotation shows it:
// 2,675, held as 2,67499995..., shows 2,68.
TEST_F(CashReportsTest, ClientStatementShowsAJobsStoredValueAsItsDigits)
{
    ClientBookDb->Execute(QStringLiteral("delete from Oikonomika"), dao::dbFailOnError);
    const rt::Variant none = rt::Variant::Null();
    const struct { std::vector<rt::Variant> values; const char* cells; } cases[] = {
        {{rt::Variant(2.675f), none, none, none, none}, "0,00|0,00||2,68|"},
        {{none, rt::Variant(1.005f), none, none, none}, "0,00|0,00|1,01||"},
        {{rt::Variant(1.0f), none, rt::Variant(10.0f), rt::Variant(2.675f), none}, "0,00|0,00|||2,68"},
        {{none, none, rt::Variant(10.0f), none, rt::Variant(0.145f)}, "0,00|0,00|||0,15"}};
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 0, 0});
    Open();
    f->List1[0]->ClickItem(0);
    for (const auto& c : cases) {
        SetValues(jobFiles[0], c.values);
        const Printed p = Print(4);
        ASSERT_EQ(p.rows.size(), 4u);
        EXPECT_EQ(QStringList(p.rows[2].cells.mid(2)).join(u'|'), QString::fromUtf8(c.cells)) << c.cells;
    }
}

// A job whose title is longer than the cash book keeps is one job of the
// statement, its value counted once: the job sheet's save and the cash form
// store the same text, and rows an older program wrote with the whole title
// are merged with them.
TEST_F(CashReportsTest, ClientStatementShowsAJobWithALongTitleOnce)
{
    const QString title = QStringLiteral("Ηλεκτρολογική εγκατάσταση οικία");   // 31 characters
    ASSERT_EQ(title.size(), 31);
    const QString file = AddJob(alpha, title);
    const int32_t job = JobKey(file);
    SetValues(file, {rt::Variant(6000.0f), rt::Variant::Null(), rt::Variant(11.0005f), rt::Variant(6660.03f),
                     rt::Variant::Null()});
    // A row as an older program wrote it on saving the job sheet: the whole title.
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), job, title, 50, 5});
    // The job sheet saved: every row of the job takes the title.
    JobSheet::UpdateCashBookTitle(*ClientBookDb, file, title);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Oikonomika where AA_ergo = ? and Ergo = ?"),
                     {rt::Variant(job), rt::Variant(title.left(25))}),
              Scalar(QStringLiteral("select count(*) from Oikonomika where AA_ergo = ?"), {rt::Variant(job)}));
    // The cash form's movement, and once more an older row with the whole title.
    CashBook::Movement m;
    m.day = Today();
    m.client = alpha;
    m.clientName = QStringLiteral("ΑΛΦΑ");
    m.job = job;
    m.jobTitle = title;
    m.income = 100;
    CashBook::InsertMovement(*ClientBookDb, m);
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), job, title, 1, 0});
    ClientBookDb->Execute(QStringLiteral("update Oikonomika set Pelaths = 'ΑΛΦΑ'"), dao::dbFailOnError);
    ClientBookDb->Execute(QStringLiteral("delete from Oikonomika where AA_ergo <> ?"), dao::dbFailOnError,
                          {rt::Variant(job)});

    Open();
    f->List1[0]->ClickItem(0);
    const Printed p = Print(4);
    ASSERT_TRUE(p.shown);
    int rows = 0;
    for (size_t i = 1; i + 1 < p.rows.size(); ++i)
        if (p.rows[i].cells.value(1) == title.left(25)) {
            ++rows;
            EXPECT_EQ(QStringList(p.rows[i].cells.mid(2)).join(u'|'), QStringLiteral("151,00|5,00|||6.660,03"));
        }
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Σύνολο έργων    :       6.660,03")))
        << p.texts.join(u'\n').toStdString();
}

// A client renamed in the client book keeps his old name on the movements
// stored before: the statement still values each of his jobs once.
TEST_F(CashReportsTest, ClientStatementValuesAJobOnceAcrossTheClientsNames)
{
    ClientBookDb->Execute(QStringLiteral("delete from Oikonomika"), dao::dbFailOnError);
    SetValues(jobFiles[0], {rt::Variant(1000.0f), rt::Variant::Null(), rt::Variant::Null(), rt::Variant::Null(),
                            rt::Variant::Null()});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 100, 0});
    ClientBookDb->Execute(QStringLiteral("update pelatologio set epvnimia = 'ΑΛΦΑ ΑΕ' where aa = ?"),
                          dao::dbFailOnError, {rt::Variant(alpha)});
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ ΑΕ"), jobs[0], QStringLiteral("Κατοικία"), 50, 10});
    Open();
    f->List1[0]->ClickItem(0);
    const Printed p = Print(4);
    ASSERT_TRUE(p.shown);
    ASSERT_EQ(p.rows.size(), 4u);          // header, the empty row, the job, the total
    EXPECT_EQ(Joined(p.rows[2]), QStringLiteral("1|Κατοικία|150,00|10,00||1.000,00"));
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Σύνολο έργων    :       1.000,00")))
        << p.texts.join(u'\n').toStdString();
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Υπόλοιπο        :         860,00")));
}

// The row the making of a job wrote carries the job's file name until the
// job sheet is saved, while the cash book stores the title the job database
// holds (a copied job has its source's title at once): the statement still
// lists and values the job once, under the title of its latest movement.
TEST_F(CashReportsTest, ClientStatementValuesAJobOnceWhateverTitleItsMovementsCarry)
{
    SetValues(jobFiles[0], {rt::Variant(1000.0f), rt::Variant::Null(), rt::Variant::Null(), rt::Variant::Null(),
                            rt::Variant::Null()});
    ClientBookDb->Execute(QStringLiteral("delete from Oikonomika where AA_ergo <> ?"), dao::dbFailOnError,
                          {rt::Variant(jobs[0])});
    ASSERT_EQ(MovementField(Scalar(QStringLiteral("select min(aa) from Oikonomika")), "Ergo"), jobFiles[0]);
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 100, 40});
    Open();
    f->List1[0]->ClickItem(0);
    const Printed p = Print(4);
    ASSERT_TRUE(p.shown);
    ASSERT_EQ(p.rows.size(), 4u);          // header, the empty row, the job, the total
    EXPECT_EQ(Joined(p.rows[2]), QStringLiteral("1|Κατοικία|100,00|40,00||1.000,00"));
    EXPECT_TRUE(p.texts.contains(QStringLiteral("Σύνολο έργων    :       1.000,00")))
        << p.texts.join(u'\n').toStdString();
}

TEST_F(CashReportsTest, AReportThatCannotBeReadIsToldOverAnEmptyDocument)
{
    Open();
    f->List1[0]->ClickItem(0);
    ClientBookDb->Execute(QStringLiteral("drop table Tavlores"), dao::dbFailOnError);
    forms::Script::ClearLog();
    const Printed p = Print(4);
    ASSERT_TRUE(p.shown);
    EXPECT_EQ(p.pages, 0);
    int told = 0;
    for (const forms::Prompt& prompt : forms::Script::Log())
        told += prompt.kind == forms::Prompt::Message && prompt.text.startsWith(QStringLiteral("Λάθος με αριθμό "));
    EXPECT_EQ(told, 1);
}

// Only the frames' captions are bold: the lists, labels, date, check and
// colour boxes and the buttons inside them keep the window's regular font.
TEST_F(CashReportsTest, OnlyTheFrameCaptionsAreBold)
{
    Open();
    for (int i : {0, 1, 4, 5})
        EXPECT_TRUE(f->Frame1[i]->font().bold()) << "Frame1 " << i;
    std::vector<std::pair<QWidget*, const char*>> plain;
    for (int i : {0, 1, 3})
        plain.emplace_back(f->List1[i], "List1");
    for (int i = 0; i < 4; ++i)
        plain.emplace_back(f->Label1[i], "Label1");
    for (int i : {1, 2})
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
