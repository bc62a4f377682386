// The daily charges: the pickers and the grid of a day with its totals, the
// entry's rate and total, its checks, and the writes of a charge, always on
// the charge picked in the list on display.
#include "platform/win32/Win32.h"
#include "quotation/cashbook/AytmathEjoflhsh.h"
#include "quotation/cashbook/StoixeiaProsopikoy.h"
#include "quotation/cashbook/fr_Prosopiko.h"
#include "quotation/clientbook/dialogs/Calculator.h"
#include "quotation/clientbook/kentriko.h"

#include <QDir>
#include <QFile>
#include <memory>
#include "tests/quotation/cashbook/PersonnelFixture.h"

namespace {

// Drives the daily charges window as its user does, with picks, clicks and typed amounts, and
// checks the boxes, the grid and the rows stored in XrevshYpallhloy. Charges added through the
// fixture are expected back in the grid, and charges entered in the window are read back from the
// book. The tests work on the one window held in f, so Open() comes before Enter, Cells or
// anything else that uses it, and rows meant for the first listing are added before Open().
// Messages and answers pass through the shared forms::Script, whose log is cleared where a step's
// own messages are counted.
class DailyChargesTest : public testsupport::PersonnelTest {
protected:
    void TearDown() override
    {
        // The window goes before the base TearDown, while what the fixture set up for it is still
        // there.
        f.reset();
        PersonnelTest::TearDown();
    }
    fr_Prosopiko& Open()
    {
        f = std::make_unique<fr_Prosopiko>();
        f->Show();
        // Focus moves only within an active window, and the tests that type in a box and leave it
        // depend on that.
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    // One "text=key" string an item, such as "ΑΛΦΑ=1", so a comparison covers the order, the text
    // and the key behind it at once.
    static QStringList Items(const forms::ComboBox& c)
    {
        QStringList out;
        for (int i = 0; i < c.ListCount(); ++i)
            out << c.List(i) + u'=' + QString::number(c.ItemData(i));
        return out;
    }
    // Columns from..to of a grid row, "|"-joined.
    QString Cells(int row, int from = 5, int to = 14) const
    {
        // Starts by default at column 5, the first one shown. Empty cells keep their bar, so an
        // unsettled charge without remarks ends in "False||".
        QStringList out;
        for (int c = from; c <= to; ++c)
            out << f->G1[0]->TextMatrix(row, c);
        return out.join(u'|');
    }
    // The entry of a charge of ΑΛΦΑ's second job by Παπαδόπουλος, of the kind.
    void Enter(int kind, const QString& quantity)
    {
        // The order matters: the jobs depend on the client, and a kind is refused until an
        // employee is chosen.
        f->Combo1[0]->ChooseItem(0);
        f->Combo1[1]->ChooseItem(1);
        f->Combo1[2]->ChooseItem(1);
        f->Option1[kind]->SetValue(true);
        f->Text1[1]->SetText(quantity);
        // Setting the text does not move the focus, so the handler that works out the total is
        // called by hand.
        f->Text1_LostFocus(1);
    }
    long Charges() { return Scalar(QStringLiteral("select count(*) from XrevshYpallhloy")); }

    std::unique_ptr<fr_Prosopiko> f;
};

TEST_F(DailyChargesTest, PickersListWhatCanBeChosenAndTheEmptyDayItsHeader)
{
    // The first job's file is gone; two names that leave the program folder
    // are never opened, though the second leads to a real job.
    QFile::remove(dir.filePath(jobFiles[0]));
    for (const QString& file : {QStringLiteral("../x.mdb"), QStringLiteral("sub/../") + jobFiles[1]})
        ClientBookDb->Execute(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (?, ?)"),
                              dao::dbFailOnError, {rt::Variant(alpha), rt::Variant(file)});
    // A second Παπαδόπουλος shows that equal surnames are ordered by first name: Άννα comes before
    // Νίκος although she was added later.
    AddEmployee(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Άννα"), {0, 0, 0, 0});
    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Διαχείριση προσωπικού"));
    EXPECT_EQ(Items(*f->Combo1[0]), (QStringList{QStringLiteral("ΑΛΦΑ=%1").arg(alpha), QStringLiteral("ΒΗΤΑ=%1").arg(beta)}));
    const QStringList employees = Items(*f->Combo1[2]);
    ASSERT_EQ(employees.size(), 3);
    EXPECT_EQ(employees[0], QStringLiteral("Αλεξίου Γιώργος=%1").arg(alexiou));
    // Her key was not kept above, so the text before it is all that is compared.
    EXPECT_TRUE(employees[1].startsWith(QStringLiteral("Παπαδόπουλος Άννα=")));
    EXPECT_EQ(employees[2], QStringLiteral("Παπαδόπουλος Νίκος=%1").arg(papadopoulos));
    for (int i : {0, 1, 2})
        EXPECT_EQ(f->Combo1[i]->ListIndex(), -1);
    EXPECT_FALSE(f->Command1[3]->Enabled());
    EXPECT_FALSE(f->Command1[4]->Enabled());

    forms::FlexGrid& g = *f->G1[0];
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Cols(), 15);
    // The five leading bars stand for the hidden columns 0 to 4. The names fill columns 5 to 13,
    // and column 14 has no header.
    EXPECT_EQ(g.FormatString(),
              QStringLiteral("|||||Υπάλληλος|Πελάτης|Εργο|Είδος|Ω/Ε/Μ|Ποσό|Σύνολο|Εχει Εξοφληθεί|Hμ εξόφλησης"));
    // The first letter of this header is the Latin H, not the Greek letter that looks the same, so
    // retyping it in Greek would break the comparison.
    EXPECT_EQ(g.TextMatrix(0, 13).at(0), QLatin1Char('H'));
    // The quantity and settlement columns are wide enough for their headers.
    const int widths[10] = {2500, 2500, 2500, 800, 750, 1200, 1200, 1600, 1550, 2500};
    // The widths begin at the first visible column: column 9, the quantity, takes widths[4], which
    // is 750, and column 13 takes widths[8], which is 1550.
    for (int c = 0; c < 15; ++c) {
        EXPECT_EQ(g.ColHidden(c), c < 5) << c;
        if (c >= 5) {
            EXPECT_EQ(g.ColWidth(c), widths[c - 5]) << c;
        }
    }
    EXPECT_EQ(g.ColDataType(12), forms::flexDTBoolean);
    EXPECT_EQ(g.ColDataType(13), forms::flexDTDate);

    f->Combo1[0]->ChooseItem(0);
    // Of the entries ΑΛΦΑ now has, one is left: the first job has no file and the two added names
    // lead out of the folder.
    EXPECT_EQ(Items(*f->Combo1[1]), QStringList{QStringLiteral("Κατάστημα=%1").arg(jobs[1])});
    EXPECT_EQ(f->Combo1[1]->ListIndex(), -1);
    f->Combo1[0]->ChooseItem(1);
    // ΒΗΤΑ has no jobs, so this also shows that the previous client's job does not stay in the
    // list.
    EXPECT_EQ(f->Combo1[1]->ListCount(), 0);
}

TEST_F(DailyChargesTest, AWidenedColumnIsKeptUnderItsOwnKeyOnly)
{
    Open();
    f->G1[0]->SetColWidth(7, 3300);
    // SetColWidth stands for the user's drag and this call for the event that follows it, which is
    // what stores the width.
    f->G1[0]->AfterUserResize(-1, 7);
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Yp_ergo"), QString()), QStringLiteral("3300"));
    // The fallback passed is empty, so 2500 has to come from the settings: the columns not dragged
    // keep their own width there.
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Ypallhlos"), QString()), QStringLiteral("2500"));
    // The fallback "none" comes back when the key is missing, which shows that nothing was written
    // under these keys.
    for (const char* key : {"ej_Ypallhlos", "ej_Yp_ergo", "ej_Yp_parathrhseis"})
        EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QString::fromLatin1(key), QStringLiteral("none")),
                  QStringLiteral("none"));
    // Assigning in Open() would build the new window before destroying the old one; the reset
    // makes sure the old one is gone first.
    f.reset();
    Open();
    EXPECT_EQ(f->G1[0]->ColWidth(7), 3300);

    AytmathEjoflhsh settlement;
    settlement.Load();
    // The settlement has a similar grid, yet its column 7 stays at 2500 and does not follow the
    // 3300 stored for this window.
    EXPECT_EQ(settlement.G1[0]->ColWidth(7), 2500);
    EXPECT_EQ(settlement.G1[0]->FormatString(),
              QStringLiteral("|||||Ημερομηνία|Πελάτης|Εργο|Είδος|Ω/Ε/Μ|Ποσό|Σύνολο|Εχει Εξοφληθεί|Hμ εξόφλησης"));
}

TEST_F(DailyChargesTest, EachEmployeeOfTheDayGetsABoldTotalAboveAndRowOneTheGrandTotal)
{
    const QString nikos = QStringLiteral("Παπαδόπουλος Νίκος"), giorgos = QStringLiteral("Αλεξίου Γιώργος");
    // The day's lines come to 3 x 45,50 = 136,50, then 2 x 10 = 20 and 1 x 1000 = 1000.
    // Yesterday's 50 must stay out of the totals.
    AddCharge(Today(), papadopoulos, nikos, 1, 3, 45.5f);
    AddCharge(Today(), papadopoulos, nikos, 0, 2, 10);
    AddCharge(Today(), alexiou, giorgos, 3, 1, 1000, true, QDate(2026, 3, 4));
    AddCharge(Today().addDays(-1), alexiou, giorgos, 1, 1, 50);
    Open();
    forms::FlexGrid& g = *f->G1[0];
    // Header, grand total, Αλεξίου's total and charge, Παπαδόπουλος' total and charges.
    ASSERT_EQ(g.Rows(), 7);
    // The totals add up the columns 9 to 11: quantity 3 + 2 + 1 = 6, rate 45,50 + 10 + 1000 =
    // 1.055,50 and amount 136,50 + 20 + 1000 = 1.156,50.
    EXPECT_EQ(Cells(1, 5, 11), QStringLiteral("Γενικό σύνολο||||6,00|1.055,50|1.156,50"));
    EXPECT_EQ(Cells(3), giorgos + QStringLiteral("|ΑΛΦΑ|Κατοικία|ΜΗ|1|1.000,00|1.000,00|True|04/03/2026|"));
    const QString dayWage = nikos + QStringLiteral("|ΑΛΦΑ|Κατοικία|ΜΕ|3|45,50|136,50|False||");
    // Both charges have the same employee and client, so either may come first and the line is
    // accepted in row 5 or 6.
    EXPECT_TRUE(Cells(5) == dayWage || Cells(6) == dayWage) << Cells(5).toStdString();
    for (int row : {1, 2, 4}) {
        EXPECT_TRUE(g.IsSubtotal(row)) << row;
        EXPECT_TRUE(g.CellFontBold(row, 11)) << row;
        // Column 4 holds the employee's key on a charge row; on a total row it is empty, which
        // tells the two apart.
        EXPECT_TRUE(g.TextMatrix(row, 4).isEmpty()) << row;
    }
    EXPECT_EQ(g.TextMatrix(2, 11), QStringLiteral("1.000,00"));
    EXPECT_EQ(g.TextMatrix(4, 9), QStringLiteral("5,00"));
    EXPECT_EQ(g.TextMatrix(4, 11), QStringLiteral("156,50"));

    // Another day without charges: the header alone.
    f->DEdit1[0]->SetValue(Day(Today().addDays(-2)));
    EXPECT_EQ(g.Rows(), 1);
}

// The charges keep the first 25 characters of the employee's name: two
// brothers of a long surname keep the same, and each still gets one total
// of his own, whatever the clients' names that order the day.
TEST_F(DailyChargesTest, EmployeesWhoseStoredNamesAgreeKeepOneTotalEach)
{
    const QString surname = QStringLiteral("Παπαδημητρόπουλος");
    const int32_t kostas = AddEmployee(surname, QStringLiteral("Κωνσταντίνος"), {10, 40, 200, 800});
    const int32_t kostantina = AddEmployee(surname, QStringLiteral("Κωνσταντίνα"), {10, 40, 200, 800});
    // The surname takes 17 characters and the space one, which leaves 7 for the first name: both
    // are cut to "Κωνσταν".
    const QString stored = (surname + QStringLiteral(" Κωνσταντίνος")).left(25);
    // The test proves nothing unless the cut names agree, so it stops here if they do not.
    ASSERT_EQ(stored, (surname + QStringLiteral(" Κωνσταντίνα")).left(25));
    struct Charge {
        int32_t employee;
        const char* client;
        float quantity;
    };
    // In the order of the clients' names the charges of kostas stand on both sides of the one of
    // kostantina. A total begun at each change of employee in that order would give three totals
    // instead of two.
    for (const Charge& c : {Charge{kostas, "ΑΛΦΑ", 1}, Charge{kostantina, "ΒΗΤΑ", 2}, Charge{kostas, "ΓΑΜΜΑ", 4}}) {
        const int32_t key = AddCharge(Today(), c.employee, stored, 1, c.quantity, 40);
        // AddCharge takes no client, so the name that orders the day is written into the row
        // afterwards.
        ClientBookDb->Execute(QStringLiteral("update XrevshYpallhloy set OnomaPelath=? where aa=?"), dao::dbFailOnError,
                              {rt::Variant(QString::fromUtf8(c.client)), rt::Variant(key)});
    }
    Open();
    forms::FlexGrid& g = *f->G1[0];
    // Header, grand total, and a total above each one's charges.
    ASSERT_EQ(g.Rows(), 7);
    QStringList totals, employees;
    for (int row = 2; row < g.Rows(); ++row) {
        if (g.IsSubtotal(row))
            totals << g.TextMatrix(row, 11);
        else
            employees << g.TextMatrix(row, 4);
    }
    EXPECT_EQ(g.TextMatrix(1, 11), QStringLiteral("280,00"));
    // At 40 a unit kostas has (1 + 4) x 40 = 200 and kostantina 2 x 40 = 80. Their stored names
    // are equal, so either may come first.
    EXPECT_TRUE(totals == QStringList({QStringLiteral("200,00"), QStringLiteral("80,00")})
                || totals == QStringList({QStringLiteral("80,00"), QStringLiteral("200,00")}))
        << totals.join(u' ').toStdString();
    EXPECT_EQ(employees.count(QString::number(kostas)), 2);
    EXPECT_EQ(employees.count(QString::number(kostantina)), 1);
}

TEST_F(DailyChargesTest, TheKindTakesTheEmployeesRateAndTheQuantityMakesTheTotal)
{
    Open();
    // No employee yet: the kind is refused.
    f->Option1[1]->SetValue(true);
    EXPECT_FALSE(f->Option1[1]->Value());
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("0"));

    f->Combo1[2]->ChooseItem(1);
    QTest::mouseClick(f->Option1[1], Qt::LeftButton);
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("45,50"));
    TypeAndLeave(f->Text1[1], QStringLiteral("3"));
    EXPECT_EQ(f->Text1[1]->Text(), QStringLiteral("3,00"));
    // 3 x 45,50 = 136,50, worked out when the quantity box is left.
    EXPECT_EQ(f->Text1[2]->Text(), QStringLiteral("136,50"));
    // Leaving the box must really move the focus on; a handler that took it back would hold the
    // user there.
    EXPECT_NE(QApplication::focusWidget(), f->Text1[1]);

    TypeAndLeave(f->Text1[1], QStringLiteral("abc"));
    // Text that is no number becomes a plain "0", while the total is formatted as "0,00".
    EXPECT_EQ(f->Text1[1]->Text(), QStringLiteral("0"));
    EXPECT_EQ(f->Text1[2]->Text(), QStringLiteral("0,00"));

    // A new rate makes a new total at once.
    f->Text1[1]->SetText(QStringLiteral("2"));
    // An empty rate counts as zero and is shown as "0,00", unlike the "0" that replaces unreadable
    // text.
    f->Text1[0]->SetText(QString());
    f->Text1_LostFocus(0);
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->Text1[2]->Text(), QStringLiteral("0,00"));
    // The quantity is still 2, so choosing the kind alone gives 2 x 250 = 500 without leaving any
    // box.
    f->Option1[2]->SetValue(true);
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("250,00"));
    EXPECT_EQ(f->Text1[2]->Text(), QStringLiteral("500,00"));

    // The single-precision total 0,505 (held as 0,50499999...) shows as it
    // reads, rounded up.
    f->Text1[0]->SetText(QStringLiteral("1,01"));
    TypeAndLeave(f->Text1[1], QStringLiteral("0,5"));
    EXPECT_EQ(f->Text1[2]->Text(), QStringLiteral("0,51"));
}

// The amount boxes take any key: a number no Single holds (1e39) is no
// amount, and neither is a product beyond one (1e30 by 1e30); taken as a
// Single it ended the program with an overflow, or showed "Inf".
TEST_F(DailyChargesTest, AnAmountNoSingleHoldsIsNoAmount)
{
    Open();
    const struct {
        // Index in Text1 of the box being left: 0 is the rate, 1 the quantity and 2 the total.
        int box;
        const char* rate;
        const char* quantity;
        const char* shown;                 // the box left
        const char* total;
    } cases[] = {
        {0, "1e39", "2", "0", "0,00"},
        {1, "2", "-1e39", "0", "0,00"},
        {2, "2", "3", "0", "0"},
        {1, "1e30", "1e30", "1.000.000.000.000.000.000.000.000.000.000,00", "0"},
        {1, "1e38", "1e400", "0", "0,00"},
    };
    for (const auto& c : cases) {
        f->Text1[0]->SetText(QString::fromLatin1(c.rate));
        f->Text1[1]->SetText(QString::fromLatin1(c.quantity));
        // A total left over from before, so that a handler which does not touch the box is
        // noticed.
        f->Text1[2]->SetText(QStringLiteral("6,00"));
        // Here the total itself is the amount too large. It becomes "0" and is not worked out
        // again as 2 x 3 = 6.
        if (c.box == 2) f->Text1[2]->SetText(QStringLiteral("1e39"));
        f->Text1_LostFocus(c.box);
        // With 1e30 in both boxes the quantity is valid and keeps its value, and only the product
        // 1e60 is refused. 1e400 does not fit even a double.
        EXPECT_EQ(f->Text1[c.box]->Text(), QString::fromLatin1(c.shown)) << c.rate << " x " << c.quantity;
        EXPECT_EQ(f->Text1[2]->Text(), QString::fromLatin1(c.total)) << c.rate << " x " << c.quantity;
    }
}

TEST_F(DailyChargesTest, TheChecksSpeakInOrderBesideTheirControlsAndStoreNothing)
{
    Open();
    // Without a date the first check fails, and the steps below then meet the others one after
    // another.
    f->DEdit1[0]->SetValue(rt::Variant());
    struct Step {
        const char* text;
        QWidget* control;
        // The frame that holds the control; the expected place of the balloon is worked out from
        // the window, the control and this frame.
        QWidget* container;
        // Puts right what the step complained of, so that the next click gets as far as the next
        // check.
        std::function<void()> mend;
    };
    const Step steps[] = {
        {"Η ημερομηνία είναι λάθος", f->DEdit1[0], f->Frame1[0], [&] { f->DEdit1[0]->SetValue(Day(Today())); }},
        {"Δεν έχετε ορίσει το πελάτη", f->Combo1[0], f->Frame1[0], [&] { f->Combo1[0]->ChooseItem(0); }},
        {"Δεν έχετε ορίσει το έργο του πελάτη", f->Combo1[1], f->Frame1[0], [&] { f->Combo1[1]->ChooseItem(0); }},
        {"Δεν έχετε ορίσει τον υπάλληλο", f->Combo1[2], f->Frame1[0], [&] { f->Combo1[2]->ChooseItem(0); }},
        {"Δεν έχετε ορίσει το είδος της εργασίας", f->Option1[0], f->Frame1[1],
         [&] { f->Option1[1]->SetValue(true); f->Check1->SetValue(1); }},
        {"Πρέπει να ορίσετε υποχρεωτικά την ημερομηνία εξόφλησης", f->DEdit1[1], f->Frame1[0], [] {}},
    };
    for (const Step& s : steps) {
        // Cleared before the click, so the balloon counted below belongs to this step.
        forms::Script::ClearLog();
        QTest::mouseClick(f->Command1[2], Qt::LeftButton);
        const auto b = Balloons();
        // Fatal, because the lines below read the first balloon and must not run when there is
        // none.
        ASSERT_EQ(b.size(), 1u) << s.text;
        EXPECT_EQ(b[0].text, QString::fromUtf8(s.text));
        EXPECT_EQ(b[0].position, At(f.get(), s.control, s.container)) << s.text;
        s.mend();
    }
    EXPECT_EQ(Charges(), 0);
}

TEST_F(DailyChargesTest, ChargesAreStoredWithTheirCodesCutNamesAndNoSettlementDate)
{
    const QString longName = QStringLiteral("ΑΛΦΑ ΗΛΕΚΤΡΙΚΕΣ ΕΡΓΑΣΙΕΣ ΑΒΕΤΕ");
    ASSERT_EQ(longName.size(), 30);
    // Changed before the window opens, since the client picker is filled from the book at that
    // time.
    ClientBookDb->Execute(QStringLiteral("update pelatologio set epvnimia=? where aa=?"), dao::dbFailOnError,
                          {rt::Variant(longName), rt::Variant(alpha)});
    Open();
    for (int kind = 0; kind < 4; ++kind) {
        Enter(kind, QStringLiteral("2"));
        f->Text1[3]->SetText(QStringLiteral("  ώρες  "));
        // The last kind is dated yesterday, so it is stored but must be missing from today's list.
        f->DEdit1[0]->SetValue(Day(Today().addDays(kind == 3 ? -1 : 0)));
        QTest::mouseClick(f->Command1[2], Qt::LeftButton);
        // A stored charge clears the entry and puts the date back to today, so each round fills in
        // everything again.
        EXPECT_EQ(f->Combo1[2]->ListIndex(), -1);
        EXPECT_EQ(f->DEdit1[0]->Value(), Day(Today()));
    }
    EXPECT_TRUE(Balloons().empty());
    ASSERT_EQ(Charges(), 4);
    // The highest key is that of the last charge stored: the one of kind 3, dated yesterday.
    const int32_t last = Scalar(QStringLiteral("select max(aa) from XrevshYpallhloy"));
    EXPECT_EQ(ChargeField(last, "Hmeromhia"), QStringLiteral("04/03/2026"));
    // A charge not settled is stored with this date in place of none, and the grid leaves the cell
    // blank for it, as checked below.
    EXPECT_EQ(ChargeField(last, "Hmeromhnia_Ejoflhshs"), QStringLiteral("01/01/1980"));
    EXPECT_EQ(ChargeField(last, "OnomaPelath"), longName.left(25));
    EXPECT_EQ(ChargeField(last, "Ergo"), QStringLiteral("Κατάστημα"));
    EXPECT_EQ(ChargeField(last, "Ypallhlos"), QStringLiteral("Παπαδόπουλος Νίκος"));
    // Two units of Παπαδόπουλος' rate for kind 3, which is 900.
    EXPECT_EQ(ChargeField(last, "Synolo"), QStringLiteral("1800"));
    EXPECT_EQ(ChargeField(last, "memos"), QStringLiteral("ώρες"));
    EXPECT_EQ(ChargeField(last, "Pedio_monadikothtas_ypallhloy"), QStringLiteral("mΠαπαδ"));
    EXPECT_EQ(ChargeField(last, "onoma_arxeioy_ergoy"), jobFiles[1]);

    // Today's three, by client name within the employee: the codes and no date.
    forms::FlexGrid& g = *f->G1[0];
    // Header, grand total, one employee's total and the three charges of today.
    ASSERT_EQ(g.Rows(), 6);
    QStringList codes;
    for (int row = 3; row < 6; ++row) {
        codes << g.TextMatrix(row, 8);
        EXPECT_EQ(g.TextMatrix(row, 13), QString()) << row;
    }
    // The three share employee and client, so their order is not relied on. The missing ΜΗ is the
    // charge of yesterday.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"ΒΔ", "ΜΕ", "ΥΠ"}));
}

TEST_F(DailyChargesTest, ChangeAndDeleteActOnlyOnTheChargePickedInTheListShown)
{
    const int32_t key = AddCharge(Today(), papadopoulos, QStringLiteral("Παπαδόπουλος Νίκος"), 1, 3, 45.5f);
    Open();
    forms::FlexGrid& g = *f->G1[0];
    ASSERT_EQ(g.Rows(), 4);
    // Row 3 is the first charge, below the header, the grand total and the employee's total.
    g.ClickCell(3, 6);
    EXPECT_EQ(f->Combo1[0]->Text(), QStringLiteral("ΑΛΦΑ"));
    EXPECT_EQ(f->Combo1[1]->Text(), QStringLiteral("Κατοικία"));
    EXPECT_EQ(f->Combo1[2]->ItemData(f->Combo1[2]->ListIndex()), papadopoulos);
    EXPECT_TRUE(f->Option1[1]->Value());
    EXPECT_EQ(f->Text1[0]->Text() + u'|' + f->Text1[1]->Text() + u'|' + f->Text1[2]->Text(),
              QStringLiteral("45,50|3,00|136,50"));
    EXPECT_TRUE(f->Command1[3]->Enabled());
    EXPECT_TRUE(f->Command1[4]->Enabled());
    // The grand total row loads nothing.
    g.ClickCell(1, 6);
    // Clicking a total leaves the charge loaded before it in place; it does not clear the entry.
    EXPECT_EQ(f->LoadedCharge(), key);

    // Another employee: his rate of the kind, and a new total.
    f->Combo1[2]->ChooseItem(0);
    // The kind stays chosen, so the new employee's rate for it is taken: 3 x 50 = 150 replaces
    // 136,50.
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("50,00"));
    EXPECT_EQ(f->Text1[2]->Text(), QStringLiteral("150,00"));
    // The answer has to be ready before the click, which asks the question. After No the row must
    // still name the first employee.
    forms::Script::Answer(forms::vbNo);
    QTest::mouseClick(f->Command1[3], Qt::LeftButton);
    EXPECT_EQ(ChargeField(key, "aa_ypallhlos"), QString::number(papadopoulos));
    forms::Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[3], Qt::LeftButton);
    EXPECT_EQ(ChargeField(key, "aa_ypallhlos"), QString::number(alexiou));
    EXPECT_EQ(ChargeField(key, "Synolo"), QStringLiteral("150"));
    // After the change no charge is loaded, so a second click cannot write to the same one again.
    EXPECT_FALSE(f->Command1[3]->Enabled());
    EXPECT_EQ(f->Combo1[2]->ListIndex(), -1);

    // Picked, then another day shown: Delete has nothing to delete.
    g.ClickCell(3, 6);
    ASSERT_TRUE(f->Command1[4]->Enabled());
    f->DEdit1[0]->SetValue(Day(Today().addDays(-1)));
    EXPECT_FALSE(f->Command1[4]->Enabled());
    // Called directly because a disabled button takes no click: the method itself must refuse when
    // no charge is loaded.
    f->DeleteCharge();
    EXPECT_EQ(Charges(), 1);

    f->DEdit1[0]->SetValue(Day(Today()));
    g.ClickCell(3, 6);
    forms::Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[4], Qt::LeftButton);
    EXPECT_EQ(Charges(), 0);
    EXPECT_EQ(g.Rows(), 1);
}

TEST_F(DailyChargesTest, AFailedWriteIsToldAndKeepsTheEntry)
{
    Open();
    // The window has read its lists by now, so reopening the book read-only makes the write the
    // first thing to fail.
    ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")), false, true);
    Enter(1, QStringLiteral("3"));
    QTest::mouseClick(f->Command1[2], Qt::LeftButton);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 3027")));
    EXPECT_EQ(ended, 0);
    // The entry stays as typed, total and employee included, so it can be stored again without
    // filling it in anew.
    EXPECT_EQ(f->Text1[2]->Text(), QStringLiteral("136,50"));
    EXPECT_EQ(f->Combo1[2]->ListIndex(), 1);
    EXPECT_EQ(Charges(), 0);
}

TEST_F(DailyChargesTest, DamagedRowsAreToldAndTheWindowsStayWithNothingHalfLoaded)
{
    const QString nikos = QStringLiteral("Παπαδόπουλος Νίκος");
    // Four cases in one book: a good charge, one that lists but cannot be loaded, one that spoils
    // the listing of yesterday, and an employee whose day wage is text.
    const int32_t good = AddCharge(Today(), papadopoulos, nikos, 1, 2, 10);
    const int32_t badClient = AddCharge(Today(), papadopoulos, nikos, 1, 3, 10);
    const int32_t badQuantity = AddCharge(Today().addDays(-1), papadopoulos, nikos, 1, 1, 10);
    Damage(QStringLiteral("update XrevshYpallhloy set AA_Peleath='x' where aa=%1;"
                          "update XrevshYpallhloy set Posothta_ergasias='abc' where aa=%2;"
                          "update ypallhlos set PosoMerokamato='abc' where aa=%3")
               .arg(badClient).arg(badQuantity).arg(alexiou).toUtf8().constData());
    // Expects one message, with error 13, since the log was last cleared, and clears it at the end
    // so the next step is counted alone.
    auto told = [this](const char* what) {
        const auto& log = forms::Script::Log();
        ASSERT_EQ(log.size(), 1u) << what;
        EXPECT_TRUE(log[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 13"))) << what;
        EXPECT_EQ(ended, 0) << what;
        forms::Script::ClearLog();
    };
    Open();
    forms::FlexGrid& g = *f->G1[0];
    // The damaged client key does not stop the listing: header, grand total, employee's total and
    // both charges are there.
    ASSERT_EQ(g.Rows(), 5);
    // The two charges may stand in either order, so the row is found by the charge's key in column
    // 0.
    auto rowOf = [&g](int32_t key) { return g.TextMatrix(3, 0).toLong() == key ? 3 : 4; };
    // A charge that cannot be loaded leaves none to change: not the one
    // loaded before it either, under the pickers the failed load has moved.
    g.ClickCell(rowOf(good), 6);
    // The good charge has to be loaded first, so that the failed load has something it must let
    // go.
    EXPECT_TRUE(f->Command1[3]->Enabled());
    forms::Script::ClearLog();
    g.ClickCell(rowOf(badClient), 6);
    told("load");
    EXPECT_FALSE(f->Command1[3]->Enabled());
    EXPECT_FALSE(f->Command1[4]->Enabled());
    // A day that cannot be read shows nothing of itself.
    f->DEdit1[0]->SetValue(Day(Today().addDays(-1)));
    told("day");
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_FALSE(f->Command1[3]->Enabled());
    f->DEdit1[0]->SetValue(Day(Today()));
    EXPECT_EQ(g.Rows(), 5);
    // Going back to a readable day tells nothing: the earlier failure does not linger.
    EXPECT_TRUE(forms::Script::Log().empty());
    // A rate that cannot be read takes no kind.
    f->Combo1[2]->ChooseItem(0);           // Αλεξίου Γιώργος
    // Whatever the box shows now must still be there after the refused click.
    const QString rate = f->Text1[0]->Text();
    QTest::mouseClick(f->Option1[1], Qt::LeftButton);
    told("rate");
    EXPECT_FALSE(f->Option1[1]->Value());
    EXPECT_EQ(f->Text1[0]->Text(), rate);

    // The settlement: a listing that cannot be read lists nothing to settle.
    {
        AytmathEjoflhsh s;
        s.Show();
        // From yesterday on, so the listing has to read the charge whose quantity is text.
        s.DEdit1[0]->SetValue(Day(Today().addDays(-1)));
        s.Combo1[0]->ChooseItem(1);
        forms::Script::ClearLog();
        QTest::mouseClick(s.Command1[1], Qt::LeftButton);
        told("listing");
        EXPECT_EQ(s.G1[0]->Rows(), 1);
        EXPECT_FALSE(s.Command1[2]->Enabled());
        // The keys kept for settling must be empty as well as the grid, or charges not on display
        // could be settled.
        EXPECT_TRUE(s.ListedCharges().empty());
        s.Unload();
    }
    // The employees: one that cannot be read is not shown or made current.
    {
        StoixeiaProsopikoy e;
        e.Show();
        forms::Script::ClearLog();
        e.List1->ClickItem(0);             // Αλεξίου Γιώργος
        told("employee");
        // The double click is what makes an employee current; after the failed read it must leave
        // change and delete disabled.
        e.List1_DblClick();
        EXPECT_FALSE(e.Command1[1]->Enabled());
        EXPECT_FALSE(e.Command1[2]->Enabled());
        EXPECT_EQ(e.Text1[0]->Text(), QString());
        e.Unload();
    }
    EXPECT_EQ(ChargeField(good, "Posothta_ergasias"), QStringLiteral("2"));
}

TEST_F(DailyChargesTest, TheCalculatorsResultShowsBesideIt)
{
    Open();
    QString shown;
    // Set before the click, because the click does not return until the calculator closes. The
    // callback presses 7 and notes the read-out while the window is still open.
    forms::Script::OnModal([&shown](QWidget* w) {
        auto* calculator = dynamic_cast<Calculator*>(w);
        // If another window opened, this leaves the callback with shown still empty, and the check
        // for 7 below fails too.
        ASSERT_NE(calculator, nullptr);
        QTest::mouseClick(calculator->Number[7], Qt::LeftButton);
        shown = calculator->ReadOut->Caption();
    });
    QTest::mouseClick(f->Command1[7], Qt::LeftButton);
    EXPECT_TRUE(shown.startsWith(u'7'));
    EXPECT_EQ(f->Label1[12]->Caption(), shown);
}

} // namespace
