// The works form: the works of one subcategory kept in both works tables,
// driven through its controls on a small price list.
#include "quotation/clientbook/dialogs/Calculator.h"
#include "quotation/documents/Monades.h"
#include "quotation/jobs/Ergasies.h"
#include "tests/quotation/jobs/PriceListFixture.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace {

// Each test drives a real Ergasies form against the job database that PriceListTest sets up. The
// form learns which works to show from the globals CurrentCategoryKey and CurrentSubcategoryKey,
// so a test that wants another subcategory sets them before Open(). Results are read twice: from
// the controls, and straight from the tables ergasies and ergasies_proyp, which must agree on key,
// text and position.
class WorksTest : public pricelisttest::PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // test the inserts below would run on a database that may not have been opened.
        if (HasFatalFailure())
            return;
        // The table's three units in this order are what the unit box offers; tests count on
        // exactly three and find an entry by its text through UnitIndex.
        for (const char* unit : {"τεμ.", "m", "kg"})
            JobDb->Execute(QStringLiteral("insert into monades (perigrafh) values (?)"), dao::dbFailOnError,
                           {QString::fromUtf8(unit)});
        // ΦΩΤΙΣΜΟΣ (1): Φωτιστικά (1) with two works, Ανιχνευτές (2) without.
        CurrentCategoryKey[0] = 1;
        CurrentSubcategoryKey = 1;
    }
    void TearDown() override
    {
        // The form has to go before the base class takes down what the form works on.
        f.reset();
        PriceListTest::TearDown();
    }
    // The new form is constructed before the assignment destroys a previous one, so for a moment
    // both may exist.
    Ergasies& Open()
    {
        f = std::make_unique<Ergasies>();
        f->Show();
        // Focus moves between the boxes only in the active window.
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    // Unloading first lets the form close as it would for the user; the next one then has nothing
    // but the stored rows to build its list from.
    void Reopen()
    {
        f->Unload();
        Open();
    }
    // A real click, so a disabled button does nothing. The indexes used here are 0 insert, 1
    // change, 2 delete, 4 units, 5 up, 6 down and 7 calculator.
    void Press(int index) { QTest::mouseClick(f->Command1[index], Qt::LeftButton); }
    // Fills the boxes as the user does, leaving the price box.
    void Enter(const QString& description, const char* unit, const QString& price)
    {
        f->Text1[0]->SetText(description);
        // A null unit stands for a user who has chosen none, which is what the check on the unit
        // needs.
        if (unit)
            f->Combo1->ChooseItem(UnitIndex(unit));
        else
            f->Combo1->SetListIndex(-1);
        // The price box must have the focus while it is typed into and lose it afterwards. Typing
        // \"12.5\" gives \"12,5\", and it is the leaving, caused by the focus going to the
        // description, that makes it \"12,50\".
        f->Text1[1]->SetFocus();
        f->Text1[1]->SetText(QString());
        static_cast<forms::TextBox*>(f->Text1[1])->TypeText(price);
        f->Text1[0]->SetFocus();
    }
    // The index follows the order in the box, not the order of insertion. A unit that is not
    // listed gives -1, the same value that means no selection.
    int UnitIndex(const char* unit) const
    {
        for (int i = 0; i < f->Combo1->ListCount(); ++i)
            if (f->Combo1->List(i) == QString::fromUtf8(unit))
                return i;
        return -1;
    }
    QStringList Descriptions() const
    {
        QStringList out;
        // A list row is one text whose first 60 characters hold the description, padded with
        // blanks; unit and price are left out of the comparison. A description longer than that
        // would come back cut.
        for (int i = 0; i < f->List1->ListCount(); ++i)
            out << rt::Trim(f->List1->List(i).left(60));
        return out;
    }
    // "description|position" of both tables' rows of the subcategory, in list order.
    QString Stored(const char* table) const
    {
        // The key breaks ties between equal positions. That matters because the works of the price
        // list start out all at position 0, and without it their order would be undefined.
        return Query("tavlora.mdb", QStringLiteral("select perigrafh, uesh_listas from %1 where aa_ypokathgorias = %2 "
                                                   "order by uesh_listas, aa")
                                        .arg(QLatin1String(table)).arg(CurrentSubcategoryKey).toUtf8().constData());
    }
    // Empty until Open() is called; TearDown releases it.
    std::unique_ptr<Ergasies> f;
};

TEST_F(WorksTest, AnInsertGoesToTheEndWithItsBudgetTwin)
{
    // Has to precede Open(), since the form reads its works while it opens. Subcategory 2 has
    // none, so the first insert gets position 0.
    CurrentSubcategoryKey = 2;
    Open();
    EXPECT_EQ(f->Caption(), "Εργασίες για την υποκατηγορία");
    EXPECT_EQ(f->List1->ListCount(), 0);
    EXPECT_EQ(f->Combo1->ListCount(), 3);
    EXPECT_EQ(f->Combo1->ListIndex(), -1);
    // Change and delete stay off until a work is picked by a double click.
    EXPECT_FALSE(f->Command1[1]->Enabled() || f->Command1[2]->Enabled());
    // The outer blanks must be dropped, and the single quotes must reach the table unharmed; the
    // second work does the same with double quotes.
    Enter("  Ανιχνευτής 'καπνού'  ", "τεμ.", "12.5");
    EXPECT_EQ(f->Text1[1]->Text(), "12,50");
    Press(0);
    Enter("Ανιχνευτής \"θερμότητας\"", "m", "3");
    Press(0);
    EXPECT_TRUE(Balloons().isEmpty());
    EXPECT_EQ(Descriptions(), QStringList({"Ανιχνευτής 'καπνού'", "Ανιχνευτής \"θερμότητας\""}));
    // An insert leaves no row selected.
    EXPECT_EQ(f->List1->ListIndex(), -1);
    const char* both = "select AA_kathgorias, Perigrafh, Monada, Timh, Posothta, Pososto_Ekptvshs, Ajia_Ekptvshs, "
                       "Synolo, Geniko_Synolo, Einai_Epilegmenh, Na_emfanizetai, Uesh_listas from %1 "
                       "where aa_ypokathgorias = 2 order by aa";
    // The decimal comma of the box is stored as a number: \"12,50\" becomes 12.5. Quantity,
    // discounts and totals start at 0, the work is not selected but is shown (-1 is true), and the
    // last field is the position, 0 and then 1.
    EXPECT_EQ(Query("tavlora.mdb", QString(both).arg("ergasies_proyp").toUtf8().constData()),
              "i1|\"Ανιχνευτής 'καπνού'\"|\"τεμ.\"|n12.5|n0|n0|n0|n0|n0|b0|b-1|i0\n"
              "i1|\"Ανιχνευτής \"θερμότητας\"\"|\"m\"|n3|n0|n0|n0|n0|n0|b0|b-1|i1");
    // The join on aa shows that both tables gave the work the same key. Everything that pairs a
    // work with its budget twin rests on this.
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from ergasies e, ergasies_proyp p where e.aa = p.aa and "
                                   "e.perigrafh = p.perigrafh and e.aa_ypokathgorias = 2 and e.Na_emfanizetai = -1"),
              "i2");
    // The boxes keep the work: a second insert, or one differing only in
    // letter case, is refused.
    EXPECT_EQ(f->Text1[0]->Text(), "Ανιχνευτής \"θερμότητας\"");
    Press(0);
    // Unit and price differ as well, so the refusal depends on the description alone, compared
    // without regard to case even for accented Greek letters.
    Enter("ΑΝΙΧΝΕΥΤΉΣ 'ΚΑΠΝΟΎ'", "kg", "1");
    Press(0);
    // The log has not been cleared in this test, so it holds one balloon for each of the two
    // refused inserts and none from the earlier ones.
    EXPECT_EQ(Balloons(), QStringList({"Η εργασία έχει καταχωρηθεί ξανά", "Η εργασία έχει καταχωρηθεί ξανά"}));
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from ergasies where aa_ypokathgorias = 2"), "i2");
}

TEST_F(WorksTest, ThePriceBoxTakesACommaForAnyOtherCharacter)
{
    // The text typed, the text in the box while it still has the focus, and the text after it has
    // lost it.
    struct Case {
        const char* typed;
        const char* shown;
        const char* left;
    };
    // The replacement looks at one character at a time, so \"1a2\" turns into \"1,2\" and then
    // \"1,20\". \"1..2\" turns into \"1,,2\", which is no number and is left as it stands for the
    // check before saving to catch. An empty box becomes \"0,00\", and thousands are grouped only
    // on leaving.
    const Case cases[] = {
        {"12.5", "12,5", "12,50"}, {"", "", "0,00"}, {"1a2", "1,2", "1,20"}, {"1234567", "1234567", "1.234.567,00"},
        {"1..2", "1,,2", "1,,2"},
    };
    Open();
    for (const Case& c : cases) {
        // Going back into the box each time is what makes the next move to the description count
        // as leaving it.
        f->Text1[1]->SetFocus();
        f->Text1[1]->SetText(QString());
        static_cast<forms::TextBox*>(f->Text1[1])->TypeText(QString::fromUtf8(c.typed));
        EXPECT_EQ(f->Text1[1]->Text(), QString::fromUtf8(c.shown)) << c.typed;
        f->Text1[0]->SetFocus();
        EXPECT_EQ(f->Text1[1]->Text(), QString::fromUtf8(c.left)) << c.typed;
    }
}

TEST_F(WorksTest, TheChecksStopTheFirstFailingStep)
{
    struct Case {
        const char* description;
        const char* unit;
        const char* price;
        const char* balloon;
    };
    // Each case has one bad entry and the other two good, so the single balloon expected names the
    // check that stopped the insert. The price \"1..2\" gets this far because leaving the box does
    // not correct it.
    const Case cases[] = {
        {"  ", "m", "1", "Η περιγραφή της εργασίας δεν μπορεί να είναι κενή"},
        {"Νέα", "m", "1..2", "Προσοχή στο κόστος της εργασίας"},
        {"Νέα", nullptr, "1", "Δεν έχετε επιλέξει τη μονάδα μέτρησης"},
    };
    Open();
    for (const Case& c : cases) {
        // Balloons pile up in the log; without this the second case would also see the first
        // one's.
        forms::Script::ClearLog();
        Enter(QString::fromUtf8(c.description), c.unit, QString::fromUtf8(c.price));
        Press(0);
        EXPECT_EQ(Balloons(), QStringList({QString::fromUtf8(c.balloon)})) << c.balloon;
    }
    const auto b = Prompts(forms::Prompt::Balloon);
    // The last balloon is the one about the missing unit, so it has to point at the unit box: the
    // left edges of form, frame and box are added up, with 700 more, and divided by 15 to compare
    // with the prompt's position.
    EXPECT_DOUBLE_EQ(b.back().position.x(), (f->Left() + f->Frame1[0]->Left() + f->Combo1->Left() + 700) / 15.0);
    // The price list starts with three works over its subcategories, so none of the refused
    // inserts wrote a row.
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from ergasies"), "i3");
}

TEST_F(WorksTest, AWorkWhoseUnitWentAwayMustBeGivenOneBeforeAChange)
{
    // Work 2 still carries the old unit text, since a work stores the unit's name and not a key to
    // it. Renaming before Open() means the unit box offers only the new name.
    JobDb->Execute("update monades set perigrafh = 'τμχ' where perigrafh = 'τεμ.'");
    Open();
    // A single click fills the boxes. As the old unit is not in the list, the box shows no choice
    // instead of some other unit.
    f->List1->ClickItem(1);
    EXPECT_EQ(f->Text1[0]->Text(), "Σημείο 'Α' με \"διπλό\"");
    EXPECT_EQ(f->Text1[1]->Text(), "1.234,50");
    EXPECT_EQ(f->Combo1->ListIndex(), -1);
    // The double click is what turns on change and delete.
    f->List1->DblClickItem(1);
    EXPECT_TRUE(f->Command1[1]->Enabled() && f->Command1[2]->Enabled());
    Press(1);
    EXPECT_EQ(Balloons(), QStringList({"Δεν έχετε επιλέξει τη μονάδα μέτρησης"}));
    f->Combo1->ChooseItem(UnitIndex("τμχ"));
    f->Text1[0]->SetText(" Σημείο \"Β\" ");
    Press(1);
    // Both tables are changed together. The price comes back from \"1.234,50\" as 1234.5, so the
    // grouping dot is not taken for a decimal point. The position becomes 1, the row's index in
    // the list, although the price list stores this work at 0.
    EXPECT_EQ(Query("tavlora.mdb", "select e.perigrafh, e.monada, e.timh, e.uesh_listas, p.perigrafh, p.monada, "
                                   "p.uesh_listas from ergasies e, ergasies_proyp p where e.aa = 2 and p.aa = 2"),
              "\"Σημείο \"Β\"\"|\"τμχ\"|n1234.5|i1|\"Σημείο \"Β\"\"|\"τμχ\"|i1");
    // After a change the form is back in its first state, so a second press cannot change the same
    // work by accident.
    EXPECT_FALSE(f->Command1[1]->Enabled() || f->Command1[2]->Enabled());
    EXPECT_EQ(f->List1->ListIndex(), -1);
}

TEST_F(WorksTest, AMoveRenumbersBothTablesFromTheUpperPosition)
{
    JobDb->Execute("insert into ergasies (aa_kathgorias, aa_ypokathgorias, perigrafh, monada, timh, uesh_listas) "
                   "values (1, 1, 'Τρίτο', 'm', 1, 0)");
    // Copying the whole row keeps its key, so the new work has a proper twin in the budget table.
    JobDb->Execute("insert into ergasies_proyp select * from ergasies where perigrafh = 'Τρίτο'");
    Open();
    const QStringList start = Descriptions();
    ASSERT_EQ(start.size(), 3);
    f->List1->ClickItem(0);
    Press(5);                                  // the first does not go up
    f->List1->ClickItem(2);
    Press(6);                                  // nor the last down
    EXPECT_EQ(Descriptions(), start);
    // A refused move writes nothing: the three positions are still 0, with the keys giving the
    // order.
    EXPECT_EQ(Stored("ergasies"), "\"Σημείο φωτισμού\"|i0\n\"Σημείο 'Α' με \"διπλό\"\"|i0\n\"Τρίτο\"|i0");

    // With equal positions, exchanging the two values would change nothing, so the rows are
    // numbered anew. Moving row 1 down turns 0, 0, 0 into 0, 1, 2, with the third work now at 1
    // and the moved one at 2.
    f->List1->ClickItem(1);
    Press(6);
    // The selection goes along with the moved work, so repeated presses keep moving the same one.
    EXPECT_EQ(f->List1->ListIndex(), 2);
    EXPECT_EQ(Descriptions(), QStringList({start[0], start[2], start[1]}));
    const QString moved = "\"Σημείο φωτισμού\"|i0\n\"Τρίτο\"|i1\n\"Σημείο 'Α' με \"διπλό\"\"|i2";
    EXPECT_EQ(Stored("ergasies"), moved);
    EXPECT_EQ(Stored("ergasies_proyp"), moved);
    // A fresh form has only the tables to go by, which shows that the order was stored and not
    // just rearranged in the list.
    Reopen();
    EXPECT_EQ(Descriptions(), QStringList({start[0], start[2], start[1]}));
}

TEST_F(WorksTest, ADeleteIsRefusedWhileAJobUsesTheWork)
{
    // Four separate ways for a job to use work 1: a quantity in either table, or a measurement
    // line in either measurement table. The 0.5 shows that a fraction counts as use too.
    const char* uses[] = {
        "update ergasies set posothta = 2 where aa = 1",
        "update ergasies_proyp set posothta = 0.5 where aa = 1",
        "insert into katametrhsh (aa_ergasias, perigrafh) values (1, 'α')",
        "insert into katametrhsh_proyp (aa_ergasias, perigrafh) values (1, 'β')",
    };
    // Matches uses entry by entry. Each use is taken back before the next is tried, so each has to
    // block the delete by itself.
    const char* undo[] = {
        "update ergasies set posothta = 0 where aa = 1",
        "update ergasies_proyp set posothta = 0 where aa = 1",
        "delete from katametrhsh",
        "delete from katametrhsh_proyp",
    };
    Open();
    for (size_t i = 0; i < std::size(uses); ++i) {
        JobDb->Execute(QString::fromUtf8(uses[i]));
        forms::Script::ClearLog();
        // Picks the work and turns on the delete button for this round.
        f->List1->DblClickItem(0);
        Press(2);
        EXPECT_EQ(Balloons(), QStringList({"Η εργασία χρησιμοποιείται και δεν μπορεί να διαγραφεί.\r\n"
                                           "Διαγράψετε πρώτα τη ποσότητα και έπειτα την εργασία"}))
            << uses[i];
        JobDb->Execute(QString::fromUtf8(undo[i]));
    }
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from ergasies where aa = 1"), "i1");
    f->List1->DblClickItem(0);
    // Scripts a No for the question that comes next. The work stays, and so does the choice, as
    // the following press deletes it without another double click.
    forms::Script::Answer(forms::vbNo);
    Press(2);
    EXPECT_EQ(Descriptions().size(), 2);
    Press(2);
    // The counts of both tables are added, so a row left behind in either one would show.
    EXPECT_EQ(Query("tavlora.mdb", "select (select count(*) from ergasies where aa = 1) + "
                                   "(select count(*) from ergasies_proyp where aa = 1)"),
              "i0");
    EXPECT_EQ(Descriptions(), QStringList({"Σημείο 'Α' με \"διπλό\""}));
    EXPECT_TRUE(f->Text1[0]->Text().isEmpty() && f->Text1[1]->Text().isEmpty());
    EXPECT_EQ(f->Combo1->ListIndex(), -1);
}

TEST_F(WorksTest, AWorkDeletedMeanwhileIsReportedAndTheListReadAgain)
{
    Open();
    // Removes the row behind the open form's back, so the list still shows a work the table no
    // longer has.
    JobDb->Execute("delete from ergasies where aa = 1");
    f->List1->ClickItem(0);
    const auto messages = Prompts(forms::Prompt::Message);
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(messages.size(), 1u);
    // 3021 is the DAO error for no current record: the click looked up the work and found nothing.
    // The form reports it and reads the list again.
    EXPECT_TRUE(messages[0].text.startsWith("Λάθος με αριθμό 3021 ")) << messages[0].text.toStdString();
    EXPECT_EQ(Descriptions(), QStringList({"Σημείο 'Α' με \"διπλό\""}));
}

TEST_F(WorksTest, TheUnitsAndTheCalculatorAreOpenedAndReadBack)
{
    Open();
    f->Combo1->ChooseItem(0);
    // The handler runs while the dialog is open and stands in for the user. A failed assertion
    // inside it leaves the handler, not the test.
    forms::Script::OnModal([](QWidget* w) {
        ASSERT_NE(dynamic_cast<Monades*>(w), nullptr);
        JobDb->Execute("insert into monades (perigrafh) values ('lt')");
    });
    Press(4);
    // The box is filled again once the dialog closes, so the fourth unit appears and the choice
    // made before is lost.
    EXPECT_EQ(f->Combo1->ListCount(), 4);
    EXPECT_EQ(f->Combo1->ListIndex(), -1);

    // A known price, to show below that the calculator leaves the price box alone.
    f->Text1[1]->SetText("5,00");
    forms::Script::OnModal([](QWidget* w) {
        auto* calculator = static_cast<Calculator*>(w);
        // Keys in 12, the operator, 3 and the result key. The expected 36 is 12 times 3.
        for (forms::CommandButton* key : {calculator->Number[1], calculator->Number[2], calculator->Operator[2],
                                          calculator->Number[3], calculator->Operator[4]})
            QTest::mouseClick(key, Qt::LeftButton);
    });
    Press(7);
    // The result is handed to a label beside the price, not written into it.
    EXPECT_EQ(f->Label1[12]->Caption(), "36");
    EXPECT_EQ(f->Text1[1]->Text(), "5,00");
}

} // namespace
