// The cash book: the checks of an entry in their order, the amounts as they
// are typed and left, the day's grid with its total lines, and the writes of
// a movement, always on the movement picked in the list on display.
#include "quotation/cashbook/fr_Tameio.h"
#include "quotation/clientbook/kentriko.h"

#include <memory>
#include "tests/quotation/cashbook/CashFixture.h"

namespace {

class CashBookTest : public testsupport::CashTest {
protected:
    void TearDown() override
    {
        f.reset();
        CashTest::TearDown();
    }
    fr_Tameio& Open()
    {
        f = std::make_unique<fr_Tameio>();
        f->Show();
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    QString Cells(int row, int from = 5, int to = 12) const
    {
        QStringList out;
        for (int c = from; c <= to; ++c)
            out << f->G1[0]->TextMatrix(row, c);
        return out.join(u'|');
    }
    long Movements() { return Scalar(QStringLiteral("select count(*) from Oikonomika")); }

    std::unique_ptr<fr_Tameio> f;
};

TEST_F(CashBookTest, EntryChecksComeInOrderBesideTheirControls)
{
    Open();
    const long before = Movements();
    struct Step {
        std::function<void()> make;        // what the entry holds before "Εισαγωγή"
        QWidget* at;
        const char* message;
    };
    const Step steps[] = {
        {[&] { f->DEdit1[0]->SetValue(rt::Variant()); }, f->DEdit1[0], "Η ημερομηνία δεν είναι σωστή"},
        {[&] { f->DEdit1[0]->SetValue(Day(Today())); }, f->Combo1[0], "Δεν έχετε επιλέξει το πελάτη"},
        {[&] {
             f->Combo1[0]->ChooseItem(0);
             f->Text1[0]->SetText(QStringLiteral("abc"));
         },
         f->Text1[0], "Εχετε δώσει λάθος ποσό στα έσοδα"},
        {[&] {
             f->Text1[0]->SetText(QStringLiteral("5"));
             f->Text1[1]->SetText(QStringLiteral("1-2"));
         },
         f->Text1[1], "Εχετε δώσει λάθος ποσό στα έξοδα"},
        {[&] {
             f->Text1[1]->SetText(QStringLiteral("3"));
             f->Check1[0]->SetValue(1);
         },
         f->Check1[0],
         "Εχετε ορίσει ότι η κίνηση έχει γίνει με επιταγή. Κάντε διαφοερετική εγγραφή για τα έσοδα και "
         "διαφορετική για τα έξοδα"},
        // Both amounts 0 pass the cheque's check; its due date does not.
        {[&] {
             f->Text1[0]->SetText(QString());
             f->Text1[1]->SetText(QStringLiteral("0"));
         },
         f->DEdit1[1], "Δεν έχετε ορίσει την ημερομηνία λήξη της επιταγής"},
    };
    for (const Step& s : steps) {
        forms::Script::ClearLog();
        s.make();
        QTest::mouseClick(f->Command1[0], Qt::LeftButton);
        const auto balloons = Balloons();
        ASSERT_EQ(balloons.size(), 1u) << s.message;
        EXPECT_EQ(balloons[0].text, QString::fromUtf8(s.message));
        EXPECT_EQ(balloons[0].position, At(f.get(), s.at, f->Frame1[0])) << s.message;
        EXPECT_EQ(Movements(), before);
    }
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("0"));    // the blank amount became 0

    // The cheque of 0 and 0 with its due date is stored, and the entry empties.
    f->DEdit1[1]->SetValue(Day(Today().addDays(30)));
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    ASSERT_EQ(Movements(), before + 1);
    const int32_t key = Scalar(QStringLiteral("select max(aa) from Oikonomika"));
    EXPECT_EQ(MovementField(key, "einai_epitagh"), QStringLiteral("True"));
    EXPECT_EQ(MovementField(key, "Hmeromhnia_lhjh"), QStringLiteral("04/04/2026"));
    EXPECT_EQ(MovementField(key, "AA_ergo"), QStringLiteral("-1"));
    EXPECT_EQ(f->Combo1[0]->ListIndex(), -1);
    EXPECT_EQ(f->Check1[0]->Value(), 0);
}

TEST_F(CashBookTest, AmountsTakeTheCommaForTheFullStopAndShowAsMoneyWhenLeft)
{
    Open();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"12.5", "12,50"}, {"1234,5", "1.234,50"}, {"-7", "7,00"}, {"", "0"}};
    for (const auto& c : cases) {
        f->Text1[1]->SetText(QString());
        TypeAndLeave(f->Text1[1], QString::fromUtf8(c.typed));
        EXPECT_EQ(f->Text1[1]->Text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(CashBookTest, TheDayShowsItsTotalsAboveTheMovementsInKeyOrder)
{
    AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 100, 0, false,
                 QDate(1980, 1, 1), QStringLiteral("προκαταβολή")});
    AddMovement({Today(), beta, QStringLiteral("ΒΗΤΑ"), -1, QString(), 0, 40.5f, true, QDate(2026, 4, 1), QString()});
    AddMovement({Today().addDays(1), alpha, QStringLiteral("ΑΛΦΑ"), -1, QString(), 9, 9});
    Open();
    forms::FlexGrid& g = *f->G1[0];
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 5), QStringLiteral("Γενικό σύνολο"));
    for (int row : {1, 2}) {
        EXPECT_EQ(g.TextMatrix(row, 8) + u'|' + g.TextMatrix(row, 9), QStringLiteral("100,00|40,50")) << row;
        EXPECT_TRUE(g.TextMatrix(row, 0).isEmpty()) << row;
    }
    EXPECT_EQ(Cells(3), QStringLiteral("05/03/2026|ΑΛΦΑ|Κατοικία|100,00|0,00|False||προκαταβολή"));
    EXPECT_EQ(Cells(4), QStringLiteral("05/03/2026|ΒΗΤΑ||0,00|40,50|True|01/04/2026|"));

    // The cheque column is wide enough for its header.
    const int widths[] = {2500, 2500, 2500, 1200, 1200, 1050, 1200, 1500};
    for (int c = 5; c <= 12; ++c)
        EXPECT_EQ(g.ColWidth(c), widths[c - 5]) << c;
    // A width the user changes is kept under its key for the next day shown.
    g.SetColWidth(12, 3000);
    g.AfterUserResize(-1, 12);
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Tameio_Memo"), QString()),
              QStringLiteral("3000"));
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("Tameio_hmeromhnia"), QString()),
              QStringLiteral("2500"));

    // A box without a date shows the header row alone.
    f->DEdit1[0]->SetValue(rt::Variant());
    f->ShowDay();
    EXPECT_EQ(g.Rows(), 1);
}

TEST_F(CashBookTest, ChangeActsOnThePickedMovementAndMakesAJobCreationRowAnOrdinaryOne)
{
    // Making the fixture's jobs wrote their first rows, dated 1/1/1980.
    const int32_t first = Scalar(QStringLiteral("select min(aa) from Oikonomika where eidos_eggrafhs=-1"));
    ASSERT_GT(first, 0);
    Open();
    f->DEdit1[0]->SetValue(Day(QDate(1980, 1, 1)));
    forms::FlexGrid& g = *f->G1[0];
    ASSERT_GE(g.Rows(), 4);
    g.ClickCell(1, 6);                     // the total line picks nothing
    EXPECT_FALSE(f->Command1[1]->Enabled());
    g.ClickCell(3, 6);
    ASSERT_EQ(f->LoadedMovement(), first);
    EXPECT_EQ(f->Combo1[0]->Text(), QStringLiteral("ΑΛΦΑ"));
    EXPECT_TRUE(f->DEdit1[1]->Value().isEmpty());          // no cheque: no due date
    EXPECT_TRUE(f->Command1[2]->Enabled());

    f->Text1[0]->SetText(QStringLiteral("50"));
    forms::Script::Answer(forms::vbNo);
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    EXPECT_EQ(MovementField(first, "Esoda"), QStringLiteral("0"));
    forms::Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    EXPECT_EQ(MovementField(first, "Esoda"), QStringLiteral("50"));
    EXPECT_EQ(MovementField(first, "eidos_eggrafhs"), QStringLiteral("0"));
    EXPECT_EQ(MovementField(first, "Hmeromhnia_lhjh"), QStringLiteral("01/01/1980"));
    EXPECT_FALSE(f->Command1[1]->Enabled());

    g.ClickCell(3, 6);
    forms::Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[2], Qt::LeftButton);
    EXPECT_EQ(MovementField(first, "aa"), QStringLiteral("<none>"));
}

TEST_F(CashBookTest, AFailedWriteIsToldAndKeepsTheEntry)
{
    Open();
    const long before = Movements();
    // The client book reopened read-only: the write is refused.
    ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")), false, true);
    f->Combo1[0]->ChooseItem(1);
    f->Text1[0]->SetText(QStringLiteral("12,00"));
    forms::Script::ClearLog();
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    EXPECT_EQ(Movements(), before);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 3027")));
    EXPECT_EQ(f->Combo1[0]->Text(), QStringLiteral("ΒΗΤΑ"));
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("12,00"));
}

TEST_F(CashBookTest, AMovementThatCannotBeReadIsToldAndNotLoaded)
{
    const int32_t good = AddMovement({Today(), alpha, QStringLiteral("ΑΛΦΑ"), jobs[0], QStringLiteral("Κατοικία"), 5});
    const int32_t bad = AddMovement({Today(), beta, QStringLiteral("ΒΗΤΑ"), -1, QString(), 7});
    Damage(QStringLiteral("update Oikonomika set aa_pelath='x' where aa=%1").arg(bad).toUtf8().constData());
    Open();
    forms::FlexGrid& g = *f->G1[0];
    ASSERT_EQ(g.Rows(), 5);
    ASSERT_EQ(g.TextMatrix(3, 0).toLong(), good);
    g.ClickCell(3, 6);
    EXPECT_EQ(f->LoadedMovement(), good);
    forms::Script::ClearLog();
    // The failed load has moved the pickers: nothing may be changed or
    // deleted under them, neither the damaged movement nor the one before.
    g.ClickCell(4, 6);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 13")));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(f->LoadedMovement(), -1);
    EXPECT_FALSE(f->Command1[1]->Enabled());
    EXPECT_FALSE(f->Command1[2]->Enabled());
    EXPECT_EQ(MovementField(good, "Esoda"), QStringLiteral("5"));
}

} // namespace

namespace {

// Only the two frames' captions are bold; the entry and the grid inside them
// keep the window's regular font, so that the grid's bold total lines stand
// out from the movements.
TEST_F(CashBookTest, OnlyTheFrameCaptionsAreBold)
{
    Open();
    EXPECT_TRUE(f->Frame1[0]->font().bold());
    EXPECT_TRUE(f->Frame1[1]->font().bold());
    std::vector<std::pair<QWidget*, QString>> plain = {{f->G1[0], QStringLiteral("G1(0)")},
                                                       {f->Check1[0], QStringLiteral("Check1(0)")},
                                                       {f->SSFrame1, QStringLiteral("SSFrame1")}};
    for (int i = 0; i <= 6; ++i)
        plain.emplace_back(f->Label1[i], QStringLiteral("Label1(%1)").arg(i));
    for (int i = 0; i <= 2; ++i)
        plain.emplace_back(f->Text1[i], QStringLiteral("Text1(%1)").arg(i));
    for (int i = 0; i <= 1; ++i) {
        plain.emplace_back(f->Combo1[i], QStringLiteral("Combo1(%1)").arg(i));
        plain.emplace_back(f->DEdit1[i], QStringLiteral("DEdit1(%1)").arg(i));
    }
    for (int i : {0, 1, 2, 3, 4})
        plain.emplace_back(f->Command1[i], QStringLiteral("Command1(%1)").arg(i));
    for (const auto& [w, name] : plain)
        EXPECT_FALSE(w->font().bold()) << name.toStdString();
}

// Income shows in green and expense in red, each box with its caption.
TEST_F(CashBookTest, IncomeIsGreenAndExpenseRed)
{
    Open();
    EXPECT_EQ(f->Label1[3]->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(f->Text1[0]->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(f->Label1[4]->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(f->Text1[1]->palette().color(QPalette::Text), QColor(255, 0, 0));
    // The other captions keep the window's text colour.
    EXPECT_EQ(f->Label1[0]->palette().color(QPalette::WindowText), f->palette().color(QPalette::WindowText));
}

} // namespace
