// The employees: the checks and their balloons, the duplicate, the marks of
// two adds in one second, the rate boxes, and an employee kept by a charge.
#include "quotation/cashbook/StoixeiaProsopikoy.h"

#include <memory>
#include "tests/quotation/cashbook/PersonnelFixture.h"

namespace {

// Works the StoixeiaProsopikoy window through its own boxes, list and buttons, then compares the
// result with the ypallhlos table. Open builds and shows a new window, Names fills the two name
// boxes, and Marks and Employees query the table directly, so what is stored is checked apart from
// what is shown. ClientBookDb is the database handle shared by these queries and the window's
// saves, which is why one test replaces it to make a save fail. Charges a test depends on are
// added before the window opens, and TearDown destroys the window before the base fixture is taken
// down.
class EmployeesTest : public testsupport::PersonnelTest {
protected:
    void TearDown() override
    {
        f.reset();
        PersonnelTest::TearDown();
    }
    StoixeiaProsopikoy& Open()
    {
        f = std::make_unique<StoixeiaProsopikoy>();
        f->Show();
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    void Names(const QString& surname, const QString& name)
    {
        f->Text1[0]->SetText(surname);
        f->Text1[1]->SetText(name);
    }
    QStringList Marks()
    {
        QStringList out;
        auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select Pedio_monadikothtas from ypallhlos order by aa"),
                                              dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            out << (*rs)[0].toText();
        return out;
    }
    long Employees() { return Scalar(QStringLiteral("select count(*) from ypallhlos")); }

    std::unique_ptr<StoixeiaProsopikoy> f;
};

TEST_F(EmployeesTest, TheFourMessagesStandBesideTheirControls)
{
    AddCharge(Today(), alexiou, QStringLiteral("Αλεξίου Γιώργος"), 1, 1, 50);
    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Στοιχεία προσωπικού"));
    struct Case {
        // The button is an index into Command1: 0 adds, 1 changes and 2 deletes. The control is
        // the one the balloon must stand beside.
        const char* text;
        int button;
        QWidget* control;
        std::function<void()> prepare;
    };
    // Three spaces count as no surname, and the padded " Αλεξίου " must still be found as the
    // employee already stored, so the surname is compared without its outer spaces. The last case
    // is refused because of the charge added above.
    const Case cases[] = {
        {"Δεν έχετε δώσει το επώνυμο του υπάλληλου", 0, f->Text1[0], [&] { Names(QStringLiteral("   "), QStringLiteral("Α")); }},
        {"Δεν έχετε δώσει το όνομα του υπάλληλου", 0, f->Text1[1], [&] { Names(QStringLiteral("Β"), QString()); }},
        {"Υπάρχει ξανά καταχωρημένος ", 0, f->Command1[0],
         [&] { Names(QStringLiteral(" Αλεξίου "), QStringLiteral("Γιώργος")); }},
        {"Ο υπάλληλος χρησιμοποιήτε και δεν μπορεί να σβστεί", 2, f->Command1[2], [&] {
             f->List1->ClickItem(0);
             f->List1->DblClickItem(0);
         }},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the single balloon expected below belongs to this case
        // and not to the one before.
        forms::Script::ClearLog();
        c.prepare();
        QTest::mouseClick(f->Command1[c.button], Qt::LeftButton);
        const auto b = Balloons();
        ASSERT_EQ(b.size(), 1u) << c.text;
        EXPECT_EQ(b[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(b[0].position, At(f.get(), c.control, f->Frame1[1])) << c.text;
    }
    // Neither the three refused adds nor the refused delete may touch the table.
    EXPECT_EQ(Employees(), 2);
}

TEST_F(EmployeesTest, AddsInOneSecondGetTheirOwnMarksAndRatesTakeTheComma)
{
    Open();
    Names(QStringLiteral("ΓΕΩΡΓΙΟΥ"), QStringLiteral("ΜΑΡΙΑ"));
    TypeAndLeave(f->Text2[1], QStringLiteral("45.5"));
    EXPECT_EQ(f->Text2[1]->Text(), QStringLiteral("45,50"));
    // The letter and the minus are dropped, so "a-1" ends as 1 and a rate cannot be typed as
    // negative.
    TypeAndLeave(f->Text2[0], QStringLiteral("a-1"));
    EXPECT_EQ(f->Text2[0]->Text(), QStringLiteral("1,00"));
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    // The first add has emptied the boxes, so this employee is stored with rates of 0. That is why
    // the count of rows with 45.5 and 1 below is 1 and not 2.
    Names(QStringLiteral("ΓΕΩΡΓΙΟΥ"), QStringLiteral("ΕΛΕΝΗ"));
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    EXPECT_TRUE(Balloons().empty());
    const QStringList marks = Marks();
    ASSERT_EQ(marks.size(), 4);
    // Indexes 2 and 3 follow the two employees of the fixture, as Marks goes by key. Both adds
    // fall in the same second, so the second one must move on from 050326102030 to 050326102031
    // instead of repeating a mark.
    EXPECT_EQ(marks[2], QStringLiteral("050326102030"));
    EXPECT_EQ(marks[3], QStringLiteral("050326102031"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ypallhlos where PosoMerokamato=45.5 and PosoYperoria=1")), 1);
    EXPECT_EQ(f->List1->ListCount(), 4);
    EXPECT_EQ(f->Text1[0]->Text(), QString());
    EXPECT_EQ(f->Text2[1]->Text(), QStringLiteral("0"));
}

TEST_F(EmployeesTest, ChangeAndDeleteActOnThePickedEmployeeOnly)
{
    Open();
    EXPECT_FALSE(f->Command1[1]->Enabled());
    f->List1->ClickItem(1);
    EXPECT_EQ(f->Text1[0]->Text() + u' ' + f->Text1[1]->Text(), QStringLiteral("Παπαδόπουλος Νίκος"));
    EXPECT_EQ(f->Text2[1]->Text(), QStringLiteral("45,50"));
    // A single click only shows the employee in the boxes; the double click is what picks one to
    // change or delete.
    EXPECT_FALSE(f->Command1[1]->Enabled());
    f->List1->DblClickItem(1);
    ASSERT_TRUE(f->Command1[1]->Enabled());
    f->Text2[3]->SetText(QStringLiteral("950,00"));
    forms::Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("select PosoMiniatiko from ypallhlos where aa=?"), {rt::Variant(papadopoulos)}), 950);
    // Marks goes by key, not by place in the list. The expected text is not in the digits an add
    // writes, so a change must leave the stored mark alone.
    EXPECT_EQ(Marks()[0], QStringLiteral("mΠαπαδ"));
    // The reload leaves nothing to change or delete.
    EXPECT_FALSE(f->Command1[1]->Enabled());
    EXPECT_FALSE(f->Command1[2]->Enabled());
    EXPECT_EQ(f->CurrentEmployee(), -1);

    // The reload dropped the pick, so the employee has to be picked again before the delete.
    f->List1->ClickItem(1);
    f->List1->DblClickItem(1);
    forms::Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[2], Qt::LeftButton);
    EXPECT_EQ(Employees(), 1);
    EXPECT_EQ(f->List1->ListCount(), 1);
}

TEST_F(EmployeesTest, AFailedSaveOtherThanADuplicateIsToldAndKeepsTheBoxes)
{
    Open();
    // Replaced after Open, so the list is already loaded and the save alone meets the read-only
    // database. It fails with 3027, which must not be reported as a duplicate.
    ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")), false, true);
    Names(QStringLiteral("ΝΕΟΣ"), QStringLiteral("ΥΠΑΛΛΗΛΟΣ"));
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 3027")));
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("ΝΕΟΣ"));
    EXPECT_EQ(ended, 0);
}

// Only the two frames' captions are bold: the names, the rates, their
// captions, the rates' frame and the buttons keep the window's regular font.
TEST_F(EmployeesTest, OnlyTheFrameCaptionsAreBold)
{
    Open();
    EXPECT_TRUE(f->Frame1[0]->font().bold());
    EXPECT_TRUE(f->Frame1[1]->font().bold());
    // Qt hands a parent's font down to its children, so a frame made bold would turn these bold
    // too unless they are given the regular font.
    std::vector<std::pair<QWidget*, QString>> plain = {{f->List1, QStringLiteral("List1")},
                                                       {f->SSFrame1, QStringLiteral("SSFrame1")}};
    for (int i = 0; i <= 1; ++i) {
        plain.emplace_back(f->Label1[i], QStringLiteral("Label1(%1)").arg(i));
        plain.emplace_back(f->Text1[i], QStringLiteral("Text1(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        plain.emplace_back(f->Label2[i], QStringLiteral("Label2(%1)").arg(i));
        plain.emplace_back(f->Text2[i], QStringLiteral("Text2(%1)").arg(i));
        plain.emplace_back(f->Command1[i], QStringLiteral("Command1(%1)").arg(i));
    }
    for (const auto& [w, name] : plain)
        EXPECT_FALSE(w->font().bold()) << name.toStdString();
}

} // namespace
