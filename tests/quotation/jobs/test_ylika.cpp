// The materials form on a small job: adding from the price list, the sums,
// the arithmetic and checks of the grid, the save question and the settings.
#include "quotation/clientbook/kentriko.h"
#include "quotation/documents/EktypvshYlikvn.h"
#include "quotation/jobs/PriceList.h"
#include "quotation/jobs/Ylika.h"
#include "tests/quotation/jobs/PriceListFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

using forms::Script;

class YlikaTest : public pricelisttest::PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        if (HasFatalFailure())
            return;
        LoggedUserRights.NaBlepeiTimes = true;
        GridColourMismatch = 0x0000FF;
        JobDb->Execute("update ergasies set Timh = 12.5, Pososto_Ekptvshs = 10, Einai_Epilegmenh = -1 "
                       "where Perigrafh = 'Σημείο φωτισμού'");
        rt::SetClockForTests(QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9)));
    }
    void TearDown() override
    {
        if (f)
            f->Unload();
        f.reset();
        PriceListTest::TearDown();
    }
    Ylika& Open()
    {
        f = std::make_unique<Ylika>();
        f->Show();
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    // Clicks the subcategory holding the work and double clicks the work.
    void AddLightingPoint()
    {
        forms::Node* sub = f->T1->Nodes()("Y1");
        f->T1->SetSelectedItem(sub);
        f->T1_Click();
        f->G1[0]->DblClickCell(1, 3);
    }
    QStringList Row(int r) const
    {
        QStringList out;
        for (int c = 0; c < f->G1[1]->Cols(); ++c)
            out << f->G1[1]->TextMatrix(r, c);
        return out;
    }
    void Edit(int row, int col, const QString& text)
    {
        f->G1[1]->SetTextMatrix(row, col, text);
        f->G1_AfterEdit(1, row, col);
    }
    std::unique_ptr<Ylika> f;
};

TEST_F(YlikaTest, ADoubleClickAddsAStoredMaterialWithItsOwnKey)
{
    kentriko::WriteIni("Tavlora", "Auroisma", "0");
    Open();
    f->G1[0]->DblClickCell(0, 3);   // no works shown: the header adds nothing
    AddLightingPoint();
    f->G1[0]->DblClickCell(0, 3);
    ASSERT_EQ(f->G1[1]->Rows(), 2);
    EXPECT_EQ(Row(1).join('|'), "020324140509|1|1|Σημείο φωτισμού||02/03/2024|0|11,25|0||0");
    EXPECT_EQ(f->G1[1]->Row(), 1);
    EXPECT_TRUE(f->MaterialsChanged);
    AddLightingPoint();
    EXPECT_EQ(f->G1[1]->TextMatrix(2, 0), "020324140510");   // the key 20324140510
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from Ylika where aa in (20324140509, 20324140510) "
                                   "and Ajia = 11.25 and posothta = 0 and AjiaAgoras = 0"),
              "i2");

    Script::Answer(forms::vbNo);
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from Ylika"), "i2");
}

// A work the price-list editor adds is listed by the picker, not chosen,
// and so is a work an older writer left with Null in its Yes/No field.
TEST_F(YlikaTest, AWorkAddedInThePriceListIsPickedWithoutError)
{
    const int32_t sub = Query("tavlora.mdb", "select AA_ypokathgorias from ergasies where Perigrafh = 'Σημείο φωτισμού'")
                            .mid(1).toInt();
    const int32_t added = PriceList::InsertWork(*JobDb, 1, sub, {QStringLiteral("Νέο σημείο"), QStringLiteral("τεμ"), 3}, 9);
    const int32_t old = PriceList::InsertWork(*JobDb, 1, sub, {QStringLiteral("Παλιό σημείο"), QStringLiteral("τεμ"), 4}, 10);
    JobDb->Execute(QStringLiteral("update ergasies set Einai_Epilegmenh = null, Posothta = null where aa = ?"),
                   dao::dbFailOnError, {rt::Variant(old)});
    for (const char* t : {"ergasies", "ergasies_proyp"})
        EXPECT_EQ(Query("tavlora.mdb", QStringLiteral("select Posothta, Geniko_Synolo, Einai_Epilegmenh, "
                                                      "NaEnhmervneiToLogistirio from %1 where aa = %2")
                                           .arg(QLatin1String(t)).arg(added).toUtf8().constData()),
                  "n0|n0|b0|b0") << t;
    Open();
    Script::ClearLog();
    f->T1->SetSelectedItem(f->T1->Nodes()("Y1"));
    f->T1_Click();
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
    int found = 0;
    for (int r = 1; r < f->G1[0]->Rows(); ++r)
        if (f->G1[0]->TextMatrix(r, 0) == QString::number(added) || f->G1[0]->TextMatrix(r, 0) == QString::number(old)) {
            ++found;
            EXPECT_EQ(f->G1[0]->TextMatrix(r, 7), QStringLiteral("False"));
            EXPECT_NE(f->G1[0]->CellBackColor(r, 7), GridColourSelected);
        }
    EXPECT_EQ(found, 2);
}

TEST_F(YlikaTest, SumsRowsAndTheArithmeticOfARow)
{
    Open();
    EXPECT_EQ(f->G1[1]->Rows(), 1);   // empty table: header only
    AddLightingPoint();
    ASSERT_EQ(f->G1[1]->Rows(), 4);
    EXPECT_EQ(f->G1[1]->TextMatrix(1, 3), "Γενικό σύνολο");
    EXPECT_TRUE(f->G1[1]->CellFontBold(1, 3));
    EXPECT_EQ(f->G1[1]->TextMatrix(2, 3), "ΦΩΤΙΣΜΟΣ");
    EXPECT_EQ(f->G1[1]->CellForeColor(2, 3), 0x0000FF);

    // The material row is drawn regular, the sums rows in bold: the frame's
    // bold caption is not the grid's font.
    EXPECT_FALSE(f->G1[1]->CellFontBold(3, 3));
    EXPECT_FALSE(f->G1[1]->font().bold());
    EXPECT_TRUE(f->Frame1[2]->font().bold());

    Edit(3, 6, "3");
    EXPECT_EQ(f->G1[1]->TextMatrix(3, 8), "33,75");
    EXPECT_EQ(f->G1[1]->Col(), 7);
    EXPECT_EQ(f->G1[1]->TextMatrix(1, 8), "33,75");

    Script::ClearLog();
    Edit(3, 6, ",,");
    EXPECT_EQ(Balloons(), QStringList({"Η ποσότητα δεν είναι σωστή"}));
    EXPECT_EQ(f->G1[1]->CellBackColor(3, 6), 0x0000FF);
    EXPECT_EQ(f->G1[1]->TextMatrix(3, 8), "33,75");
}

// A run of digits too long for a Single, typed into an amount, used to stop
// the edit with an overflow and then every save with one, so that the form
// could only be left by dropping its edits; it is now refused as a text that
// is no number is, and the save stops on it.
TEST_F(YlikaTest, AmountsNoSingleHoldsAreRefused)
{
    kentriko::WriteIni("Tavlora", "Auroisma", "0");
    Open();
    AddLightingPoint();
    Edit(1, 6, "3");
    const QString huge(40, QLatin1Char('9'));
    struct Case {
        int col;
        const char* message;
    };
    const Case cases[] = {{6, "Η ποσότητα δεν είναι σωστή"}, {7, "Η αξία τεμαχίου δεν είναι σωστή"},
                          {8, "Το σύνολο είναι λάθος"}, {10, "H αξία αγοράς είναι λάθος"}};
    for (const Case& c : cases) {
        const QString before = f->G1[1]->TextMatrix(1, 8);
        Script::ClearLog();
        Edit(1, c.col, huge);
        EXPECT_EQ(Balloons(), QStringList({QString::fromUtf8(c.message)})) << c.col;
        EXPECT_EQ(f->G1[1]->CellBackColor(1, c.col), 0x0000FF) << c.col;
        if (c.col != 8) {
            EXPECT_EQ(f->G1[1]->TextMatrix(1, 8), before) << c.col;
        }
        Script::ClearLog();
        Script::Answer(forms::vbYes);
        QTest::mouseClick(f->Command1[0], Qt::LeftButton);
        EXPECT_EQ(f->G1[1]->Col(), c.col);
        EXPECT_TRUE(f->isVisible());
        Edit(1, c.col, "2");
    }
    Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Query("tavlora.mdb", "select posothta, Ajia, Synolo, AjiaAgoras from Ylika"), "n2|n2|n2|n2");
}

// Text pasted into a cell editor passes the column's key filter as typed
// text does: "12.5" pasted as a quantity is 12,5, not the 125 that the full
// stop read as the Greek thousands separator gave, and a minus sign, which
// no key can type there, becomes the decimal comma as typed.
TEST_F(YlikaTest, PastedTextPassesTheCellsKeyFilter)
{
    kentriko::WriteIni("Tavlora", "Auroisma", "0");
    Open();
    AddLightingPoint();
    struct Case {
        int col;
        const char* pasted;
        const char* cell;
    };
    const Case cases[] = {{6, "12.5", "12,5"}, {7, "-3", ",3"}, {5, "03-04-2024", "03/04/2024"},
                          {4, "σημ. 1-2", "σημ. 1-2"}};
    for (const Case& c : cases) {
        forms::FlexGrid& g = *f->G1[1];
        g.SetRow(1);
        g.SetCol(c.col);
        QTest::keyClick(&g, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : g.findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << c.col;
        editor->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keySequence(editor, QKeySequence::Paste);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.TextMatrix(1, c.col), QString::fromUtf8(c.cell)) << c.col;
        if (c.col == 6) {
            EXPECT_EQ(g.TextMatrix(1, 8), "140,625");   // 12,5 x 11,25
        }
    }
}

TEST_F(YlikaTest, SaveStopsOnABadCellAndStoresTheRest)
{
    kentriko::WriteIni("Tavlora", "Auroisma", "0");
    Open();
    AddLightingPoint();
    Edit(1, 10, "");
    Edit(1, 5, "99/99/2024");
    Script::ClearLog();
    Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    EXPECT_EQ(Balloons().value(0), "Υπάρχει λάθος στις ημερομηνίες");
    EXPECT_EQ(f->G1[1]->Col(), 5);
    EXPECT_TRUE(f->isVisible());

    Edit(1, 5, "03/03/2024");
    Edit(1, 4, "σημ");
    Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->MaterialsChanged);
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from Ylika where Shmeivseis = 'σημ' and AjiaAgoras = 0"), "i1");
}

// The picker's tree: a category shows picture 1, and 2 while selected, until
// one of its subcategories holds a chosen work, when it shows 3 in every
// state; a subcategory shows 3 with a chosen work, else 1, selected or not.
TEST_F(YlikaTest, TreePicturesFollowTheChosenWorks)
{
    Open();
    struct Case {
        const char* key;
        int image, selected, expanded;
    };
    const Case cases[] = {
        {"k1", 3, 3, 3}, {"k2", 1, 2, 0}, {"Y1", 3, 3, 0}, {"Y2", 1, 1, 0}, {"Y3", 1, 1, 0},
    };
    for (const Case& c : cases) {
        forms::Node* node = f->T1->Nodes()(QString::fromLatin1(c.key));
        EXPECT_EQ(node->Image(), c.image) << c.key;
        EXPECT_EQ(node->SelectedImage(), c.selected) << c.key;
        if (c.expanded) {
            EXPECT_EQ(node->ExpandedImage(), c.expanded) << c.key;
        }
    }
}

TEST_F(YlikaTest, SettingsTreeAndPriceRight)
{
    LoggedUserRights.NaBlepeiTimes = false;
    Open();
    EXPECT_TRUE(f->G1[1]->ColHidden(7) && f->G1[1]->ColHidden(8));
    EXPECT_FALSE(f->G1[1]->ColHidden(10));
    EXPECT_EQ(f->G1[1]->ColWidth(6), 900);
    EXPECT_EQ(f->G1[0]->ColWidth(4), 600);
    AddLightingPoint();
    EXPECT_TRUE(f->G1[0]->ColHidden(5) && f->G1[0]->ColHidden(6));
    EXPECT_EQ(f->Frame1[1]->title(), "ΦΩΤΙΣΜΟΣ\\Φωτιστικά");
    EXPECT_EQ(f->T1->Nodes()("Y1")->Image(), 3);
    EXPECT_EQ(f->T1->Nodes()("k1")->Image(), 3);
    EXPECT_EQ(f->T1->Nodes()("Y2")->Image(), 1);
    EXPECT_EQ(f->G1[1]->TextMatrix(3, 7), "11,25");   // the net price all the same

    f->G1[1]->SetColWidth(6, 1000);
    f->G1_AfterUserResize(1);
    EXPECT_EQ(kentriko::ReadIni("Tavlora", "Ylika_Temaxia2", ""), "1000");
    EXPECT_EQ(kentriko::ReadIni("Tavlora", "Ylika_Agora2", ""), "1450");   // its default holds its header

    // Unsaved changes and No: the sort and sums boxes go back.
    Script::Answer(forms::vbNo);
    f->Check1[0]->SetValue(0);
    EXPECT_EQ(f->Check1[0]->Value(), 1);
    EXPECT_EQ(kentriko::ReadIni("Tavlora", "Taj_Ylikvn", ""), "");

    f->T1->SetSelectedItem(f->T1->Nodes()("k1"));
    f->T1_Click();
    EXPECT_FALSE(f->Frame1[1]->isEnabled());
}

// Values in the settings file that are no width or no number (a damaged or
// hand-edited file) open the materials with the defaults.
TEST_F(YlikaTest, SettingsThatAreNoNumbersGiveTheDefaults)
{
    for (const char* value : {"99999999999", "1e308", "-5000", "abc"}) {
        SCOPED_TRACE(value);
        for (const char* key : {"Ylika_Temaxia2", "Ylika_monada1", "Taj_Ylikvn", "Auroisma"})
            kentriko::WriteIni("Tavlora", key, value);
        Open();
        EXPECT_EQ(f->G1[1]->ColWidth(6), 900);
        EXPECT_EQ(f->G1[0]->ColWidth(4), 600);
        EXPECT_EQ(f->Check1[0]->Value(), 1);
        EXPECT_EQ(f->Check1[1]->Value(), 1);
        f->Unload();
        f.reset();
    }
}

TEST_F(YlikaTest, AnOptionClickWithoutChangesStoresBothOptions)
{
    Open();
    f->Check1[1]->SetValue(0);
    EXPECT_EQ(kentriko::ReadIni("Tavlora", "Taj_Ylikvn", ""), "1");
    EXPECT_EQ(kentriko::ReadIni("Tavlora", "Auroisma", ""), "0");
    f->Check1[0]->SetValue(0);
    EXPECT_EQ(kentriko::ReadIni("Tavlora", "Taj_Ylikvn", ""), "0");
    f->Unload();
    Open();   // the options come back as stored
    EXPECT_EQ(f->Check1[0]->Value(), 0);
    EXPECT_EQ(f->Check1[1]->Value(), 0);
}

TEST_F(YlikaTest, DeleteDateBoxAndPreview)
{
    kentriko::WriteIni("Tavlora", "Auroisma", "0");
    Open();
    AddLightingPoint();
    rt::SetClockForTests(QDateTime(QDate(2024, 3, 3), QTime(9, 0, 0)));
    AddLightingPoint();

    // A failed save before a deletion deletes nothing and keeps the edits.
    Edit(1, 5, "99/99/2024");
    f->G1[1]->DblClickCell(2, 3);
    EXPECT_TRUE(f->Command1[2]->isEnabled());
    Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[2], Qt::LeftButton);
    EXPECT_EQ(f->G1[1]->TextMatrix(1, 5), "99/99/2024");
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from Ylika"), "i2");

    Edit(1, 5, "02/03/2024");
    f->G1[1]->DblClickCell(2, 3);
    Script::Answer(forms::vbYes);
    QTest::mouseClick(f->Command1[2], Qt::LeftButton);
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from Ylika"), "i1");
    EXPECT_FALSE(f->Command1[2]->isEnabled());

    // Leaving the date box with unsaved changes asks first; No reloads nothing.
    f->Check1[2]->SetValue(1);
    EXPECT_EQ(f->G1[1]->Rows(), 2);   // dated from today on
    Edit(1, 4, "x");
    f->Text1[0]->SetText("04/03/2024");
    Script::Answer(forms::vbNo);
    f->Text1_LostFocus(0);
    EXPECT_EQ(f->G1[1]->Rows(), 2);

    forms::FlexGrid* printed = nullptr;
    Script::OnModal([&](QWidget* w) { printed = static_cast<EktypvshYlikvn*>(w)->Grid; });
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    EXPECT_EQ(printed, f->G1[1]);
}

} // namespace
