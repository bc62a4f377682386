// A client book damaged by another program sharing it (text in a number,
// date or truth field, a column gone) under the personnel and cash windows:
// each handler that reads it tells the error once, the program goes on, what
// could not be read is not listed, and what was stored stays as it was.
#include "quotation/cashbook/FR_prosopiko_ektypvsh.h"
#include "quotation/cashbook/Fr_ektypvsh_Tameio.h"
#include "quotation/cashbook/PR_Ektypvsh.h"
#include "quotation/cashbook/PR_Ektypvsh_tameio_xarti.h"
#include "quotation/cashbook/StoixeiaProsopikoy.h"
#include "quotation/cashbook/fr_Prosopiko.h"
#include "quotation/cashbook/fr_Tameio.h"

#include <memory>
#include "tests/quotation/cashbook/CashFixture.h"

namespace {

// Runs a table of handler cases on a client book that holds two movements and one charge. Each
// case opens its window through the fixture, breaks the book with its damage statement, drives the
// handler and checks what the window still offers. The shared test body then counts the errors
// told, repairs the book and compares its row counts with those taken before. SetUp fills in the
// keys that the damage statements need, so DamageNow has to come after it. The class is declared
// ahead because a case's function takes the fixture, while the fixture takes the case as its
// parameter.
class DamagedBookTest;

// One handler on the damage that breaks its read.
struct DamageCase {
    // Also ends the test's name, so it must be unique among the cases and made of letters and
    // digits.
    const char* handler;
    // SQL run by DamageNow, with %1 standing for the key in moved and %2 for the one in charged.
    const char* damage;
    const char* repair;                    // what lets the book be counted again
    // Opens the window, damages the book (once the window is open, as
    // another program sharing the book does) and runs the handler; then
    // checks that nothing of the failed read is offered.
    void (*run)(DamagedBookTest& t);
};

// googletest finds this through the namespace of DamageCase and prints the handler's name instead
// of the bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.handler; }

class DamagedBookTest : public testsupport::CashTest, public ::testing::WithParamInterface<DamageCase> {
public:
    using CashTest::Day;
    using CashTest::Today;
    void SetUp() override
    {
        CashTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the rows below would be added to a book that may not have been set up.
        if (HasFatalFailure())
            return;
        // One movement a day: a day that reads well fills four grid rows with the movement in row
        // 3, and a day that fails leaves the header row.
        AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 5});
        moved = AddMovement({Yesterday(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 7});
        charged = AddCharge(Today(), papadopoulos, QStringLiteral("Παπαδόπουλος Νίκος"), 1, 2, 10);
    }
    void TearDown() override
    {
        // A case opens just the window it needs, so the other pointers are null. The casts give
        // the list one element type.
        for (forms::Form* w : {static_cast<forms::Form*>(till.get()), static_cast<forms::Form*>(staff.get()),
                               static_cast<forms::Form*>(cards.get()), static_cast<forms::Form*>(cash.get()),
                               static_cast<forms::Form*>(employees.get())})
            if (w)
                w->Unload();
        till.reset();
        staff.reset();
        cards.reset();
        cash.reset();
        employees.reset();
        CashTest::TearDown();
    }
    static QDate Yesterday() { return Today().addDays(-1); }
    void DamageNow()
    {
        QString sql = QString::fromLatin1(GetParam().damage);
        // Plain replacement, not QString::arg: arg fills the lowest marker present, so in a
        // statement that has %2 alone it would put the movement's key where the charge's belongs.
        // A statement without markers passes unchanged.
        sql.replace(QStringLiteral("%1"), QString::number(moved)).replace(QStringLiteral("%2"), QString::number(charged));
        Damage(sql.toUtf8().constData());
    }
    // The errors told since the log was last cleared.
    static int Told()
    {
        int n = 0;
        // Adds 1 for a message box that opens with the error text; prompts of another kind and
        // other messages add 0.
        for (const forms::Prompt& p : forms::Script::Log())
            n += p.kind == forms::Prompt::Message && p.text.startsWith(QStringLiteral("Λάθος με αριθμό "));
        return n;
    }
    // How many rows each table of the book holds.
    QString Stored()
    {
        QStringList out;
        // Gives text such as "Oikonomika=2 XrevshYpallhloy=1 ...", so one comparison covers five
        // tables. It shows rows added or deleted, not values changed.
        for (const char* table : {"Oikonomika", "XrevshYpallhloy", "ypallhlos", "Pelatologio", "Tavlores"}) {
            auto rs = ClientBookDb->OpenRecordset(
                QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), dao::dbOpenSnapshot);
            out << QString::fromLatin1(table) + QLatin1Char('=') + (*rs)[0].toText();
            rs->Close();
        }
        return out.join(u' ');
    }
    // The fixture owns the window, so the reference holds until TearDown or another call of this
    // opener. Call it before DamageNow when the opening itself must read well, after it when the
    // opening is what is tested.
    fr_Tameio& Till()
    {
        till = std::make_unique<fr_Tameio>();
        till->Show();
        return *till;
    }
    fr_Prosopiko& Staff()
    {
        staff = std::make_unique<fr_Prosopiko>();
        staff->Show();
        return *staff;
    }
    FR_prosopiko_ektypvsh& Cards()
    {
        cards = std::make_unique<FR_prosopiko_ektypvsh>();
        cards->Show();
        return *cards;
    }
    StoixeiaProsopikoy& Employees()
    {
        employees = std::make_unique<StoixeiaProsopikoy>();
        employees->Show();
        return *employees;
    }
    Fr_ektypvsh_Tameio& Cash()
    {
        cash = std::make_unique<Fr_ektypvsh_Tameio>();
        cash->Show();
        return *cash;
    }

    // Keys of yesterday's movement and today's charge. With the damaged movement on yesterday, the
    // cash book can still open on a readable today.
    int32_t moved = 0, charged = 0;
    std::unique_ptr<fr_Tameio> till;
    std::unique_ptr<fr_Prosopiko> staff;
    std::unique_ptr<FR_prosopiko_ektypvsh> cards;
    std::unique_ptr<Fr_ektypvsh_Tameio> cash;
    std::unique_ptr<StoixeiaProsopikoy> employees;
};

TEST_P(DamagedBookTest, TheDamageIsToldOnceAndNothingHalfReadIsOffered)
{
    const QString stored = Stored();
    // Whatever was told during SetUp must not count towards the one error expected.
    forms::Script::ClearLog();
    GetParam().run(*this);
    // Exactly one: 0 would mean a failure kept silent, 2 the same failure told twice.
    EXPECT_EQ(Told(), 1);
    EXPECT_EQ(ended, 0);
    // Comes before the second count, which is to run on a book with its columns back in place.
    Damage(GetParam().repair);
    EXPECT_EQ(Stored(), stored);
}

const char* const Cheque = "update Oikonomika set einai_epitagh='x' where aa=%1";
const char* const Total = "update XrevshYpallhloy set Synolo='abc' where aa=%2";
// The column is renamed, not dropped, so reads that name it fail while its contents stay for the
// repair to bring back.
const char* const JobFile = "alter table Tavlores rename column onoma_arxeioy to gone";
const char* const JobFileBack = "alter table Tavlores rename column gone to onoma_arxeioy";
const char* const ClientName = "alter table Pelatologio rename column epvnimia to gone";
const char* const ClientNameBack = "alter table Pelatologio rename column gone to epvnimia";
const char* const Surname = "alter table ypallhlos rename column epvnymo to gone";
const char* const SurnameBack = "alter table ypallhlos rename column gone to epvnymo";

// Text put in a field changes no row count, so the repair for such damage is a statement that does
// nothing.
const DamageCase Cases[] = {
    {"CashBookDayChosen", Cheque, "select 1",
     [](DamagedBookTest& t) {
         fr_Tameio& f = t.Till();
         t.DamageNow();
         f.DEdit1[0]->SetValue(t.Day(t.Yesterday()));
         // The header alone: no part of the day that failed, and no rows of today left under the
         // new date.
         EXPECT_EQ(f.G1[0]->Rows(), 1);
         EXPECT_FALSE(f.Command1[1]->Enabled());
     }},
    {"EmployeesDeleteWithTheChargesUnreadable", "alter table XrevshYpallhloy rename column aa_ypallhlos to gone",
     "alter table XrevshYpallhloy rename column gone to aa_ypallhlos",
     [](DamagedBookTest& t) {
         StoixeiaProsopikoy& f = t.Employees();
         t.DamageNow();
         f.List1->ClickItem(1);             // Παπαδόπουλος Νίκος, who has a charge
         f.List1_DblClick();
         // Were the question asked, the answer is Yes, so the employee cannot have stayed in the
         // list because of a No.
         forms::Script::Answer(forms::vbYes);
         QTest::mouseClick(f.Command1[2], Qt::LeftButton);
         EXPECT_EQ(f.List1->ListCount(), 2);
     }},
    {"CashBookOpenedOnADamagedDay", Cheque, "select 1",
     [](DamagedBookTest& t) {
         // Here the damage precedes the window and the clock is set to yesterday, so the read made
         // on opening is the one that fails.
         t.DamageNow();
         rt::SetClockForTests(QDateTime(t.Yesterday(), QTime(10, 0)));
         fr_Tameio& f = t.Till();
         ASSERT_TRUE(f.IsLoaded());
         EXPECT_EQ(f.G1[0]->Rows(), 1);
         // The rest of the book is there to work on.
         f.DEdit1[0]->SetValue(t.Day(t.Today()));
         EXPECT_EQ(f.G1[0]->Rows(), 4);
     }},
    {"CashBookJobsOfAClient", JobFile, JobFileBack,
     [](DamagedBookTest& t) {
         fr_Tameio& f = t.Till();
         // Going through ΒΗΤΑ empties the job list and makes the last choice a real change, so
         // ΑΛΦΑ's jobs have to be read again with the column gone.
         f.Combo1[0]->ChooseItem(0);
         f.Combo1[0]->ChooseItem(1);        // ΒΗΤΑ, without jobs
         t.DamageNow();
         f.Combo1[0]->ChooseItem(0);
         EXPECT_EQ(f.Combo1[1]->ListCount(), 0);
     }},
    {"CashBookMovementPickedWithoutItsClientsJobs", JobFile, JobFileBack,
     [](DamagedBookTest& t) {
         fr_Tameio& f = t.Till();
         t.DamageNow();
         // The movement of a job would be stored again without it.
         f.G1[0]->ClickCell(3, 6);
         // -1 stands for no movement loaded, so there is nothing for the change button to store.
         EXPECT_EQ(f.LoadedMovement(), -1);
         EXPECT_FALSE(f.Command1[1]->Enabled());
     }},
    {"DailyChargesChargePickedWithoutItsClientsJobs", JobFile, JobFileBack,
     [](DamagedBookTest& t) {
         fr_Prosopiko& f = t.Staff();
         t.DamageNow();
         f.G1[0]->ClickCell(3, 6);
         EXPECT_FALSE(f.Command1[3]->Enabled());
         EXPECT_FALSE(f.Command1[4]->Enabled());
     }},
    {"CashBookClientsAfterADayChosen", ClientName, ClientNameBack,
     [](DamagedBookTest& t) {
         fr_Tameio& f = t.Till();
         t.DamageNow();
         f.DEdit1[0]->SetValue(t.Day(t.Yesterday()));
         EXPECT_EQ(f.Combo1[0]->ListCount(), 0);
         // The movements carry the client's name themselves, so the day is listed in full although
         // the client picker could not be filled.
         EXPECT_EQ(f.G1[0]->Rows(), 4);
     }},
    {"DailyChargesJobsOfAClient", JobFile, JobFileBack,
     [](DamagedBookTest& t) {
         fr_Prosopiko& f = t.Staff();
         t.DamageNow();
         f.Combo1[0]->ChooseItem(0);
         EXPECT_EQ(f.Combo1[1]->ListCount(), 0);
     }},
    {"DailyChargesEmployeesAfterTheirWindow", Surname, SurnameBack,
     [](DamagedBookTest& t) {
         fr_Prosopiko& f = t.Staff();
         // The callback runs while the employees' window is open: that window has already opened
         // on a sound book, and the read that fails is the one made after it closes.
         forms::Script::OnModal([&t](QWidget* w) {
             t.DamageNow();
             static_cast<forms::Form*>(w)->Hide();
         });
         QTest::mouseClick(f.Command1[1], Qt::LeftButton);
         EXPECT_EQ(f.Combo1[2]->ListCount(), 0);
     }},
    {"PersonnelReportsJobsOfAClient", JobFile, JobFileBack,
     [](DamagedBookTest& t) {
         FR_prosopiko_ektypvsh& f = t.Cards();
         t.DamageNow();
         f.List1[0]->ClickItem(0);
         EXPECT_EQ(f.List1[1]->ListCount(), 0);
     }},
    {"CashReportsJobsOfAClient", JobFile, JobFileBack,
     [](DamagedBookTest& t) {
         Fr_ektypvsh_Tameio& f = t.Cash();
         t.DamageNow();
         f.List1[0]->ClickItem(0);
         EXPECT_EQ(f.List1[1]->ListCount(), 0);
     }},
    {"ClientWorkCard", Total, "select 1",
     [](DamagedBookTest& t) {
         FR_prosopiko_ektypvsh& f = t.Cards();
         t.DamageNow();
         f.List1[0]->ClickItem(0);
         f.List1[3]->ClickItem(0);
         // Starts at -1 so that a report window that never opened is told apart from one that
         // opened with 0 pages.
         int pages = -1;
         forms::Script::OnModal([&pages](QWidget* w) { pages = static_cast<PR_Ektypvsh*>(w)->Tg->PageCount(); });
         QTest::mouseClick(f.Command1[1], Qt::LeftButton);
         EXPECT_EQ(pages, 0);
     }},
    {"JobCashCard", Cheque, "select 1",
     [](DamagedBookTest& t) {
         Fr_ektypvsh_Tameio& f = t.Cash();
         t.DamageNow();
         f.List1[0]->ClickItem(0);
         // Yesterday is the day of the damaged movement, so the card has to read it.
         f.DEdit1[0]->SetValue(t.Day(t.Yesterday()));
         f.List1[3]->ClickItem(0);
         int pages = -1;
         forms::Script::OnModal(
             [&pages](QWidget* w) { pages = static_cast<PR_Ektypvsh_tameio_xarti*>(w)->Tg->PageCount(); });
         QTest::mouseClick(f.Command1[1], Qt::LeftButton);
         EXPECT_EQ(pages, 0);
     }},
};

// The handler's name ends the test's name, as in
// Handlers/DamagedBookTest.TheDamageIsToldOnceAndNothingHalfReadIsOffered/JobCashCard.
INSTANTIATE_TEST_SUITE_P(Handlers, DamagedBookTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.handler); });

} // namespace
