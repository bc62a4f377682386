// The settlement: its checks, the charges listed between two dates taken
// whole, and a settle that settles exactly those listed.
#include "quotation/cashbook/AytmathEjoflhsh.h"

#include <memory>
#include "tests/quotation/cashbook/PersonnelFixture.h"

namespace {

// Drives the settlement window on the small client book of the fixture. A test stores its charges
// first, then opens the window, picks employee and dates, lists with button 1 and settles with
// button 2. Results are read from two sides: the grid and ListedCharges() for what was listed, the
// stored rows for what was settled.
class SettlementTest : public testsupport::PersonnelTest {
protected:
    void TearDown() override
    {
        // The window goes first, while what the base fixture set up still stands.
        f.reset();
        PersonnelTest::TearDown();
    }
    AytmathEjoflhsh& Open()
    {
        f = std::make_unique<AytmathEjoflhsh>();
        f->Show();
        return *f;
    }
    void Press(int button) { QTest::mouseClick(f->Command1[button], Qt::LeftButton); }
    // Flag and settlement date in one string: an untouched charge reads "False 01/01/1980", the
    // date being AddCharge's default.
    QString Settled(int32_t key) { return ChargeField(key, "Exei_ejoflhuei") + u' ' + ChargeField(key, "Hmeromhnia_Ejoflhshs"); }

    std::unique_ptr<AytmathEjoflhsh> f;
};

TEST_F(SettlementTest, EachCheckSpeaksBesideItsControl)
{
    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Εξόφληση υπαλλήλων"));
    struct Case {
        const char* text;
        std::function<void()> run;
        QWidget* control;
    };
    // The cases share one window and run in order: each puts right the field the case before left
    // empty, then empties the next. SettleCharges() is called directly because button 2 is
    // disabled until something is listed, and a click on it would do nothing.
    const Case cases[] = {
        {"Δεν έχετε επιλέξει τον υπάλληλο", [&] { Press(1); }, f->Combo1[0]},
        {"Δεν έχετε επιλέξει τον υπάλληλο", [&] { f->SettleCharges(); }, f->Command1[1]},
        {"Η ημερομηνία έναρξης δεν είναι σωστή",
         [&] { f->Combo1[0]->ChooseItem(0); f->DEdit1[0]->SetValue(rt::Variant()); Press(1); }, f->DEdit1[0]},
        {"Η ημερομηνία λήξης δεν είναι σωστή",
         [&] { f->DEdit1[0]->SetValue(Day(Today())); f->DEdit1[1]->SetValue(rt::Variant()); f->SettleCharges(); },
         f->DEdit1[1]},
        {"Η ημερομηνία εξόφλησης δεν είναι σωστή",
         [&] { f->DEdit1[1]->SetValue(Day(Today())); f->DEdit1[2]->SetValue(rt::Variant()); f->SettleCharges(); },
         f->DEdit1[2]},
    };
    for (const Case& c : cases) {
        // Balloons() reads the whole log, so without clearing it the count of one would fail from
        // the second case on.
        forms::Script::ClearLog();
        c.run();
        const auto b = Balloons();
        ASSERT_EQ(b.size(), 1u) << c.text;
        EXPECT_EQ(b[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(b[0].position, At(f.get(), c.control, f->Frame1[0])) << c.text;
    }
}

TEST_F(SettlementTest, SettlesExactlyTheListedChargesAndTheButtonFollowsTheListing)
{
    const QString nikos = QStringLiteral("Παπαδόπουλος Νίκος");
    const QDate from(2026, 3, 1);
    const int32_t first = AddCharge(from, papadopoulos, nikos, 1, 1, 45.5f);
    const int32_t last = AddCharge(Today(), papadopoulos, nikos, 0, 2, 10);
    // 28 February, one day before the range; the charges on 1 and 5 March prove that both ends
    // count.
    const int32_t before = AddCharge(from.addDays(-1), papadopoulos, nikos, 1, 1, 45.5f);
    const int32_t settled = AddCharge(from.addDays(2), papadopoulos, nikos, 1, 1, 45.5f, true, QDate(2026, 2, 1));
    const int32_t other = AddCharge(from.addDays(2), alexiou, QStringLiteral("Αλεξίου Γιώργος"), 1, 1, 50);
    Open();
    forms::FlexGrid& g = *f->G1[0];
    EXPECT_FALSE(f->Command1[2]->Enabled());
    EXPECT_EQ(g.Rows(), 1);

    f->DEdit1[0]->SetValue(Day(from));
    f->Combo1[0]->ChooseItem(1);
    Press(1);
    // Heading, grand total in row 1, and the two charges in rows 3 and 4. The total is 1 × 45,5 +
    // 2 × 10 = 65,50.
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 5), QStringLiteral("Γενικό σύνολο"));
    EXPECT_EQ(g.TextMatrix(1, 11), QStringLiteral("65,50"));
    EXPECT_EQ(g.TextMatrix(3, 5) + u' ' + g.TextMatrix(4, 5), QStringLiteral("01/03/2026 05/03/2026"));
    EXPECT_EQ(f->ListedCharges(), (std::vector<int32_t>{first, last}));
    EXPECT_TRUE(f->Command1[2]->Enabled());

    // The settlement date may change; a charge added now was never listed.
    f->DEdit1[2]->SetValue(Day(Today().addDays(1)));
    EXPECT_TRUE(f->Command1[2]->Enabled());
    // 2 March lies inside the dates, so a settle that searched by date again would wrongly take
    // this charge too.
    const int32_t late = AddCharge(from.addDays(1), papadopoulos, nikos, 1, 1, 45.5f);
    forms::Script::Answer(forms::vbNo);
    Press(2);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(Settled(first), QStringLiteral("False 01/01/1980"));
    forms::Script::Answer(forms::vbYes);
    Press(2);
    EXPECT_EQ(Settled(first), QStringLiteral("True 06/03/2026"));
    EXPECT_EQ(Settled(last), QStringLiteral("True 06/03/2026"));
    // Settled before, so it keeps its own date and does not take 06/03/2026.
    EXPECT_EQ(Settled(settled), QStringLiteral("True 01/02/2026"));
    for (int32_t key : {before, other, late})
        EXPECT_EQ(Settled(key), QStringLiteral("False 01/01/1980")) << key;
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_FALSE(f->Command1[2]->Enabled());

    // Listing again finds the late one; another employee or another end date
    // withdraws the listing; nothing found leaves the button off.
    Press(1);
    EXPECT_EQ(f->ListedCharges(), std::vector<int32_t>{late});
    f->Combo1[0]->ChooseItem(0);
    EXPECT_FALSE(f->Command1[2]->Enabled());
    EXPECT_EQ(g.Rows(), 1);
    f->Combo1[0]->ChooseItem(1);
    Press(1);
    // The late charge of 2 March would still fall in the shorter range: the edit itself withdraws
    // the listing.
    f->DEdit1[1]->TypeText(QStringLiteral("04-03-26"));
    f->DEdit1[1]->Leave();
    EXPECT_EQ(f->DEdit1[1]->Value(), Day(Today().addDays(-1)));
    EXPECT_FALSE(f->Command1[2]->Enabled());
    EXPECT_TRUE(f->ListedCharges().empty());
    // The start, 25 March, is now after the end, 4 March, so no charge can match.
    f->DEdit1[0]->SetValue(Day(Today().addDays(20)));
    Press(1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_FALSE(f->Command1[2]->Enabled());
}

} // namespace
