// The quotation editor on a small job, headless: its three modes, the tree
// and the grid, row editing and the write-back, the cost frame, the memo,
// the buttons and the copy of the budget, each control array pressed
// through Qt once; balloons and modal forms scripted.
#include "quotation/documents/Katametrhsh.h"
#include "quotation/jobs/Ergasies.h"
#include "quotation/jobs/PriceList.h"
#include "quotation/jobs/Tavlora1.h"
#include "quotation/clientbook/kentriko.h"
#include "tests/quotation/jobs/QuotationFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <vector>

namespace {

constexpr long Selected = 0x00C0FFC0;
constexpr long MismatchColour = 0x00C0C0FF;

class Tavlora1Test : public QuotationFixture {
protected:
    void SetUp() override
    {
        QuotationFixture::SetUp();
        if (HasFatalFailure()) return;
        LoggedUserRights.NaBlepeiTimes = true;
        LoggedUserRights.NaBlepeiThBashToyPelath = true;
        LoggedUserRights.NaEktypvnei = true;
        GridColourSelected = Selected;
        GridColourMismatch = MismatchColour;
    }
    void TearDown() override
    {
        e.reset();
        QuotationFixture::TearDown();
    }

    Tavlora1& Open(int16_t mode)
    {
        e.reset();
        EditorMode = mode;
        e = std::make_unique<Tavlora1>();
        e->Load();
        return *e;
    }
    // On screen as the active window, for the presses through Qt.
    void ShowActive()
    {
        e->Show();
        e->activateWindow();
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != e.get() && t.elapsed() < 2000) QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), e.get());
    }
    // A click on a node as the tree raises it.
    void List(const char* key)
    {
        e->T1->SetSelectedItem(e->T1->Nodes()(QString::fromLatin1(key)));
        e->T1_Click();
    }
    forms::FlexGrid& Grid() { return *e->G1[0]; }
    QString Cell(int r, int c) { return Grid().TextMatrix(r, c); }
    // Types into a cell and ends the edit as the user does.
    void TypeInto(int row, int col, const QString& text)
    {
        Grid().setFocus();
        Grid().SetRow(row);
        Grid().SetCol(col);
        QTest::keyClick(&Grid(), Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* le : Grid().findChildren<QLineEdit*>())
            if (le->isVisible()) editor = le;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    static QStringList Balloons()
    {
        QStringList out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == forms::Prompt::Balloon) out << p.text;
        return out;
    }
    static int Modals()
    {
        int n = 0;
        for (const forms::Prompt& p : forms::Script::Log()) n += p.kind == forms::Prompt::Modal;
        return n;
    }
    static int ErrorMessages()
    {
        int n = 0;
        for (const forms::Prompt& p : forms::Script::Log())
            n += p.kind == forms::Prompt::Message && p.text.startsWith(QStringLiteral("Λάθος με αριθμό"));
        return n;
    }

    std::unique_ptr<Tavlora1> e;
};

TEST_F(Tavlora1Test, EachModeOpensWithItsCaptionColumnsAndButtons)
{
    struct Case {
        int16_t mode;
        const char* caption;
        int cols, top, height;
        bool help, works, copy;
    };
    const Case cases[] = {
        {0, "Επεξεργασία ταβολοράς", 9, 660, 4900, true, true, false},
        {1, "Επεξεργασία επιμέτρησης", 12, 405, 5235, false, false, true},
        {2, "Επεξεργασία προϋπολογισμού", 12, 405, 5235, false, true, false},
    };
    for (const Case& c : cases) {
        Tavlora1& f = Open(c.mode);
        EXPECT_EQ(f.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Grid().Cols(), c.cols) << c.mode;
        EXPECT_EQ(Grid().Top(), c.top) << c.mode;
        EXPECT_NEAR(Grid().Height(), c.height, forms::TwipsPerPixel - 1) << c.mode;
        EXPECT_EQ(f.Label3->Visible(), c.help) << c.mode;
        EXPECT_EQ(f.Command1[1]->Visible(), c.works) << c.mode;
        EXPECT_EQ(f.Command1[3]->Visible(), c.copy) << c.mode;
        EXPECT_EQ(Grid().Rows(), 1) << c.mode;
        EXPECT_EQ(f.Frame2->Visible(), c.mode != 0) << "the offer has no cost frame";
        EXPECT_FALSE(f.Frame1->Enabled());
        EXPECT_EQ(f.Frame1->Caption(), QString());
        f.Text1_Click();
        EXPECT_EQ(Modals(), 0) << "a memo click with no works opens nothing";
        EXPECT_EQ(Grid().ToolTipText().isEmpty(), c.mode == 0);
    }
    EXPECT_TRUE(e->Label3->Caption().contains(QString::fromUtf8("Εnd=Να τυπώνεται")));
    EXPECT_NE(e->Label3->Caption().indexOf(QChar(0x0395)), -1);   // the E of "End" is Greek
    List("Y5");
    EXPECT_TRUE(Grid().ColHidden(11));
    Open(1);
    List("Y5");
    EXPECT_NEAR(Grid().Height(), 5200, forms::TwipsPerPixel - 1);
    EXPECT_FALSE(Grid().ColHidden(11));
}

// With the default widths the columns of the offer and the budget lie
// within the grid: the last, the row total, is not cut off at its edge nor
// reached only by a scroll bar.
TEST_F(Tavlora1Test, DefaultColumnsFitTheGrid)
{
    for (const int16_t mode : {int16_t(0), int16_t(2)}) {
        SCOPED_TRACE(mode);
        Open(mode);
        ShowActive();
        List("Y5");
        QApplication::processEvents();
        int width = 0;
        for (int c = 0; c < Grid().Cols(); ++c)
            if (!Grid().isColumnHidden(c)) width += Grid().columnWidth(c);
        EXPECT_LE(width, Grid().viewport()->width());
        EXPECT_FALSE(Grid().horizontalScrollBar()->isVisible());
    }
}

// A work the price-list editor adds opens in every mode of the editor with
// its Yes/No at No and its amounts at 0.
TEST_F(Tavlora1Test, AWorkAddedInThePriceListOpensUnchosen)
{
    const int32_t aa = PriceList::InsertWork(*db, 1, 6, {QStringLiteral("Νέα πρίζα"), QStringLiteral("τεμ"), 9.5f}, 5);
    for (int16_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        forms::Script::ClearLog();
        Open(mode);
        List("Y6");
        int row = -1;
        for (int r = 1; r < Grid().Rows(); ++r)
            if (Cell(r, 0) == QString::number(aa)) row = r;
        ASSERT_GT(row, 0);
        EXPECT_EQ(Cell(row, mode == 0 ? 7 : 10), QStringLiteral("False"));
        if (mode != 0) {
            EXPECT_EQ(Cell(row, 5), QStringLiteral("0"));
        }
        EXPECT_EQ(ErrorMessages(), 0);
    }
}

// The cost frame sets its headings and figures apart in colour: the
// captions of the listed rows' sums and the heading of the job's cost red,
// the job's cost figures and the final cost blue, the heading of the extra
// discounts teal; the other captions and the sums of the listed rows keep
// the frame's text colour.
TEST_F(Tavlora1Test, CostFrameColoursItsHeadingsAndTheJobsFigures)
{
    const QColor red(255, 0, 0), blue(0, 0, 255), teal(0, 128, 128);
    Open(2);
    const QColor plain = e->Frame2->palette().color(QPalette::WindowText);
    ASSERT_NE(plain, red);
    const struct {
        const char* what;
        QWidget* label;
        QColor colour;
    } cases[] = {
        {"Αξία έκπτωσης", e->Label1[0], red},     {"Σύνολο", e->Label1[1], red},
        {"ΚΟΣΤΟΣ ταβολράς", e->Label1[2], red},   {"Επιπλέον  εκπτώσεις", e->Label1[6], teal},
        {"job's discount %", e->Label2[0], blue}, {"job's discount", e->Label2[1], blue},
        {"cost after discount", e->Label2[2], blue}, {"final cost", e->Label2[5], blue},
        {"listed discount", e->Label2[3], plain}, {"listed total", e->Label2[4], plain},
        {"Ποσοστό έκπτωσης", e->Label1[3], plain}, {"Τελικό Κόστος", e->Label1[11], plain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.colour) << c.what;
}

// A cost box narrower than its value shows the start of the value once it
// is not being edited: after the load and after the user leaves it.
TEST_F(Tavlora1Test, CostBoxesShowTheStartOfTheirValue)
{
    Open(2);
    ShowActive();
    for (auto& [i, box] : e->Text2) EXPECT_EQ(box->cursorPosition(), 0) << i;
    forms::TextBox& cost = *e->Text2[2];
    cost.setFocus();
    cost.SetText(QStringLiteral("9,99999812345678901234"));
    cost.setCursorPosition(int(cost.text().size()));
    ASSERT_GT(cost.fontMetrics().horizontalAdvance(cost.text()), cost.width());
    e->Text2[3]->setFocus();
    QApplication::processEvents();
    e->Text2_LostFocus(2);
    EXPECT_EQ(cost.cursorPosition(), 0);
    EXPECT_TRUE(cost.text().startsWith(QStringLiteral("9,99"))) << cost.text().toStdString();
}

TEST_F(Tavlora1Test, TreeMarksAndClicks)
{
    Open(1);
    ShowActive();
    forms::Nodes& nodes = e->T1->Nodes();
    EXPECT_EQ(nodes.Count(), 5);                  // the orphan subcategory is left out
    EXPECT_EQ(nodes(QStringLiteral("k2"))->Image(), 3);
    EXPECT_EQ(nodes(QStringLiteral("Y8"))->Image(), 3);
    EXPECT_EQ(nodes(QStringLiteral("k1"))->Image(), 1);
    EXPECT_EQ(nodes(QStringLiteral("k1"))->SelectedImage(), 2);
    // The subcategory is pressed through Qt.
    nodes(QStringLiteral("k1"))->SetExpanded(true);
    QApplication::processEvents();
    const QRect r = e->T1->NodeRect(nodes(QStringLiteral("Y5")));
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(e->T1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(CurrentCategoryKey[0], 1);
    EXPECT_EQ(CurrentSubcategoryKey, 5);
    EXPECT_EQ(e->Frame1->Caption(), QStringLiteral("Φωτισμός\\Κουζίνα"));
    EXPECT_EQ(e->Frame2->Caption(), QStringLiteral("Παρατηρήσεις για: Φωτισμός\\Κουζίνα"));
    EXPECT_EQ(e->Command1Tag, QStringLiteral("5"));
    EXPECT_TRUE(e->Frame1->Enabled());
    EXPECT_EQ(Grid().Rows(), 4);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("11"));  // in list order
    List("k2");
    EXPECT_EQ(e->Command1Tag, QStringLiteral("0"));
    EXPECT_EQ(CurrentCategoryKey[0], 2);
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_FALSE(e->Frame1->Enabled());
}

TEST_F(Tavlora1Test, MeasurementGridShowsQuantitiesLocksAndWidths)
{
    Open(1);
    ShowActive();
    List("Y5");
    EXPECT_EQ(Grid().TextDisplay(1, 5), QStringLiteral("2,50"));        // "Μετρ"
    EXPECT_EQ(Grid().CellFormat(3, 5), QStringLiteral("##0"));           // "μετρ"
    EXPECT_EQ(Grid().TextDisplay(2, 5), QStringLiteral("3"));
    EXPECT_EQ(Cell(3, 5), QString());                                    // a Null quantity
    EXPECT_EQ(Cell(3, 11), QStringLiteral("0"));
    EXPECT_EQ(Grid().CellBackColor(3, 5), MismatchColour);
    EXPECT_EQ(Grid().CellBackColor(2, 5), MismatchColour);                     // 3 against the budget's 5
    EXPECT_EQ(Grid().CellBackColor(1, 5), -1);
    // The listed Null stays Null through the write-backs of the fill.
    EXPECT_EQ(Rows(QStringLiteral("select Posothta from ergasies where aa = 12")), QStringLiteral("\n"));

    Grid().AfterUserResize(-1, 4);
    for (const char* key : {"PerigrafhP1", "MonadaP1", "TemaixaP1", "TimhP1", "EkptvshP1", "AjiaP1", "SynoloP1", "ProypP1"})
        EXPECT_FALSE(kentriko::ReadIni(QStringLiteral("Tavlora"), QString::fromLatin1(key), QString()).isEmpty()) << key;

    // Ticked as designed, the lock refuses every edit.
    Grid().SetRow(2);
    Grid().SetCol(5);
    QTest::keyClick(&Grid(), Qt::Key_F2);
    for (QLineEdit* le : Grid().findChildren<QLineEdit*>()) EXPECT_FALSE(le->isVisible());
    QTest::mouseClick(e->Check1[1], Qt::LeftButton);
    ASSERT_EQ(e->Check1[1]->Value(), 0);
    Grid().SetTextMatrix(2, 6, QStringLiteral("19,99"));
    Grid().SetTextMatrix(2, 7, QStringLiteral("7,5"));
    TypeInto(2, 5, QStringLiteral("5"));
    EXPECT_EQ(Cell(2, 5), QStringLiteral("5,00"));
    EXPECT_EQ(Cell(2, 8), QStringLiteral("7,49625"));
    EXPECT_EQ(Grid().CellBackColor(2, 5), Selected);                     // now equal to the budget's
    // Price and discount stay closed until the first box allows them.
    Grid().SetRow(2);
    Grid().SetCol(6);
    QTest::keyClick(&Grid(), Qt::Key_F2);
    for (QLineEdit* le : Grid().findChildren<QLineEdit*>()) EXPECT_FALSE(le->isVisible());
}

// The widths are kept for every user of the data folder: a resize by a user
// who may not see prices, whose price columns are hidden, stores their
// widths as they are, not as nothing, so they still show for the others.
TEST_F(Tavlora1Test, AResizeWithThePriceColumnsHiddenKeepsTheirWidths)
{
    struct Hidden {
        int col;
        const char* key;
        int width;  // its default
    };
    const std::pair<int16_t, std::vector<Hidden>> cases[] = {
        {0, {{5, "TimhP", 1200}, {6, "EkptvshP", 1200}, {8, "Emfanh", 1200}}},
        {1, {{6, "TimhP1", 1200}, {7, "EkptvshP1", 705}, {8, "AjiaP1", 1200}, {9, "SynoloP1", 1200},
             {10, "ProypP1", 750}}},
    };
    for (const auto& [mode, hidden] : cases) {
        SCOPED_TRACE(mode);
        LoggedUserRights.NaBlepeiTimes = false;
        Open(mode);
        List("Y5");
        Grid().AfterUserResize(-1, 3);
        for (const Hidden& h : hidden) {
            EXPECT_TRUE(Grid().ColHidden(h.col)) << h.key;
            EXPECT_EQ(Grid().ColWidth(h.col), h.width) << h.key;
            EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Tavlora"), QString::fromLatin1(h.key), QString()),
                      QString::number(h.width)) << h.key;
        }
        LoggedUserRights.NaBlepeiTimes = true;
        Open(mode);
        for (const Hidden& h : hidden) {
            EXPECT_EQ(Grid().ColWidth(h.col), h.width) << h.key;
        }
    }
}

// A width in the settings file that is no width (a damaged or hand-edited
// file) opens the editor with that column's default width.
TEST_F(Tavlora1Test, AWidthThatIsNoWidthGivesTheDefault)
{
    for (const char* value : {"99999999999", "1e308", "-5000", "abc"}) {
        SCOPED_TRACE(value);
        kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("PerigrafhP"), QString::fromLatin1(value));
        kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("MonadaP1"), QString::fromLatin1(value));
        Open(0);
        EXPECT_EQ(Grid().ColWidth(3), 4500);
        Open(1);
        EXPECT_EQ(Grid().ColWidth(4), 900);
    }
}

TEST_F(Tavlora1Test, MeasurementEditComputesStoresAndTakesTheBreakdown)
{
    Open(1);
    List("Y5");
    e->Check1[1]->SetValue(0);
    Grid().SetTextMatrix(2, 5, QStringLiteral("3"));
    Grid().SetTextMatrix(2, 6, QStringLiteral("19,99"));
    Grid().SetTextMatrix(2, 7, QStringLiteral("7,5"));
    e->G1_AfterEdit(0, 2, 5);
    EXPECT_EQ(Cell(2, 8), QStringLiteral("4,49775"));
    EXPECT_EQ(Cell(2, 9), QStringLiteral("55,47225"));
    auto rs = db->OpenRecordset(QStringLiteral("select Synolo from ergasies where aa = 10"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).Value().type(), rt::Variant::Type::Single);
    EXPECT_EQ(rs->Fields(0).Value().toSingle(), 55.47225f);
    rs->Close();
    EXPECT_EQ(Rows(QStringLiteral("select Einai_Epilegmenh, Posothta from ergasies_proyp where aa = 10")),
              QStringLiteral("True|5\n"));
    EXPECT_EQ(Rows(QStringLiteral("select Synolo from kathgories where aa = 1")), QStringLiteral("55,47225\n"));
    EXPECT_EQ(e->Label2[2]->Caption(), QStringLiteral("55,47"));

    // Insert in the quantity column takes the breakdown's sum, or 0.
    Exec("insert into katametrhsh (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values (1, 10, 'α', '2,5', 2.5)");
    Exec("insert into katametrhsh (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values (2, 10, 'β', '3', 3)");
    ShowActive();
    QString shown;
    forms::Script::OnModal([&](QWidget* f) { shown = static_cast<Katametrhsh*>(f)->Frame1[0]->Caption(); });
    Grid().setFocus();
    Grid().SetRow(2);
    Grid().SetCol(5);
    QTest::keyClick(&Grid(), Qt::Key_Insert);
    EXPECT_EQ(shown, QStringLiteral("Φωτιστικό"));
    EXPECT_EQ(Cell(2, 5), QStringLiteral("5,50"));
    Grid().SetRow(1);
    QTest::keyClick(&Grid(), Qt::Key_Insert);
    EXPECT_EQ(Cell(1, 5), QStringLiteral("0,00"));
    EXPECT_EQ(Modals(), 2);
}

// The budget's quantity (column 11) of a measurement row takes an edit. A
// run of digits too long for a Single typed there stopped every later edit
// of the row with an overflow before its discount value and total were
// formed, so the row kept stale figures and wrote them back; such a text now
// differs from the quantity, as any other does, and the row is computed.
TEST_F(Tavlora1Test, ABudgetQuantityNoSingleHoldsLeavesTheRowComputed)
{
    Open(1);
    List("Y5");
    e->Check1[1]->SetValue(0);
    ShowActive();
    forms::Script::ClearLog();
    TypeInto(2, 11, QString(40, u'9'));
    TypeInto(2, 5, QStringLiteral("5"));
    EXPECT_EQ(ErrorMessages(), 0);
    EXPECT_EQ(Cell(2, 9), QStringLiteral("56,25"));
    EXPECT_EQ(Grid().CellBackColor(2, 5), MismatchColour);
    EXPECT_EQ(Rows(QStringLiteral("select Posothta, Synolo from ergasies where aa = 10")), QStringLiteral("5|56,25\n"));
}

TEST_F(Tavlora1Test, OfferKeysColoursAndWriteBack)
{
    Open(0);
    ShowActive();
    List("Y5");
    TypeInto(1, 5, QStringLiteral("12.5"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("12,5"));

    e->Move(1000, 500);
    forms::Script::Type(QStringLiteral("12,5"));
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Insert);
    const forms::Prompt prompt = forms::Script::Log().back();
    EXPECT_EQ(prompt.kind, forms::Prompt::BalloonInput);
    EXPECT_EQ(prompt.position, QPointF(813, 92));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(r, 6), QStringLiteral("12,50")) << r;
    for (const char* answer : {"abc", ""}) {
        forms::Script::Type(QString::fromUtf8(answer));
        QTest::keyClick(&Grid(), Qt::Key_Insert);
        EXPECT_EQ(Cell(2, 6), QStringLiteral("12,50")) << answer;
    }
    forms::Script::Answer(forms::vbNo);
    QTest::keyClick(&Grid(), Qt::Key_Home);
    EXPECT_EQ(Cell(1, 7), QStringLiteral("False"));
    QTest::keyClick(&Grid(), Qt::Key_End);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(r, 8), QStringLiteral("1")) << r;

    // A tick paints the row's columns 4 to 8 at once; an untick gives back
    // white or light yellow by the row's parity.
    for (int row : {1, 2}) {
        QRect r;
        QWidget* w = Grid().CellWidget(row, 7, &r);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
        EXPECT_EQ(Grid().CellBackColor(row, 4), Selected) << row;
        EXPECT_EQ(Grid().CellBackColor(row, 8), Selected) << row;
        QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
        EXPECT_EQ(Grid().CellBackColor(row, 6), row == 1 ? 0xFFFFFF : 0xC0FFFF) << row;
    }
    // A discount % that is no number is refused as a price is.
    Grid().SetTextMatrix(3, 6, QStringLiteral(",,"));
    e->G1_AfterEdit(0, 3, 6);
    EXPECT_EQ(Balloons().back(), QStringLiteral("Η ποσοστό είναι λάθος"));
    EXPECT_EQ(Cell(3, 6), QStringLiteral("0"));
    EXPECT_EQ(Grid().CellBackColor(3, 6), 0xFF);

    Grid().SetTextMatrix(2, 7, QStringLiteral("1"));
    const QString others = QStringLiteral("select aa, Posothta, Synolo, Perigrafh, Uesh_listas from %1 order by aa");
    const QString before = Rows(others.arg(QStringLiteral("ergasies"))) + Rows(others.arg(QStringLiteral("ergasies_proyp")));
    List("Y8");
    for (const char* t : {"ergasies", "ergasies_proyp"})
        EXPECT_EQ(Rows(QStringLiteral("select Timh, Pososto_Ekptvshs, Einai_Epilegmenh, Na_emfanizetai from %1 "
                                      "where aa_ypokathgorias = 5 order by uesh_listas").arg(QLatin1String(t))),
                  QStringLiteral("12,5|12,5|False|True\n12,5|12,5|True|True\n19,99|0|False|True\n")) << t;
    EXPECT_EQ(Rows(others.arg(QStringLiteral("ergasies"))) + Rows(others.arg(QStringLiteral("ergasies_proyp"))), before);
    EXPECT_EQ(e->T1->Nodes()(QStringLiteral("Y5"))->Image(), 3);       // marked by the write-back

    // The offer's cost boxes neither compute nor store.
    const QString budget = Rows(QStringLiteral("select * from taytothta"));
    e->Text2[0]->SetText(QStringLiteral("10"));
    e->Text2_LostFocus(0);
    EXPECT_EQ(e->Text2[1]->Text(), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("select * from taytothta")), budget);

    // The offer's return marks the job as the measurement's does.
    QTest::mouseClick(e->Command1[0], Qt::LeftButton);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(Rows(QStringLiteral("select exei_ginei_epimetrhsh from taytothta")), QStringLiteral("True\n"));
}

// A run of digits too long for a Single used to stay in the offer's grid,
// so that every later write-back failed with an overflow and the return
// dropped the subcategory's edits.
TEST_F(Tavlora1Test, AnOfferNumberNoSingleHoldsIsRefusedAndTheRowsStillGoBack)
{
    Open(0);
    List("Y5");
    const QString huge(41, u'9');
    const QString key = Cell(1, 0);
    forms::Script::ClearLog();
    Grid().SetTextMatrix(1, 6, huge);
    e->G1_AfterEdit(0, 1, 6);
    Grid().SetTextMatrix(2, 5, huge);
    e->G1_AfterEdit(0, 2, 5);
    EXPECT_EQ(Balloons(), QStringList({QStringLiteral("Η ποσοστό είναι λάθος"),
                                       QStringLiteral("Η τιμή του προϊόντος είναι λάθος")}));
    EXPECT_EQ(Cell(1, 6), QStringLiteral("0"));
    EXPECT_EQ(Cell(2, 5), QStringLiteral("0"));

    // A mass discount of such a number changes nothing.
    const QString percent = Cell(3, 6);
    forms::Script::Type(huge);
    int insert = forms::vbKeyInsert;
    e->G1_KeyDown(0, insert, 0);
    EXPECT_EQ(Cell(3, 6), percent);

    List("Y8");
    EXPECT_EQ(ErrorMessages(), 0);
    EXPECT_EQ(e->SubcategoryKey, 8);
    for (const char* t : {"ergasies", "ergasies_proyp"})
        EXPECT_EQ(Rows(QStringLiteral("select Pososto_Ekptvshs from %1 where aa = %2").arg(QLatin1String(t), key)),
                  QStringLiteral("0\n")) << t;
}

TEST_F(Tavlora1Test, CostBoxesDeriveStoreAndShowTheFinalCost)
{
    Exec("update kathgories set Synolo = 1000, AjiaEkptvshs = 0 where aa = 2");
    Exec("update taytothta set ergolabiko_kerdos = 0");
    Open(1);
    ShowActive();
    List("Y5");
    ASSERT_EQ(e->Label2[2]->Caption(), QStringLiteral("1.000,00"));
    QWidget* box = e->Text2[0];
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("10"));
    e->Text2[3]->setFocus();                          // leaving the box
    EXPECT_EQ(e->Text2[0]->Text(), QStringLiteral("10,000"));
    EXPECT_EQ(e->Text2[1]->Text(), QStringLiteral("100,00"));
    EXPECT_EQ(e->Text2[2]->Text(), QStringLiteral("900,00"));
    e->Text2[3]->selectAll();
    QTest::keyClicks(e->Text2[3], QStringLiteral("20"));
    box->setFocus();
    EXPECT_EQ(e->Label2[5]->Caption(), QStringLiteral("1.080,00"));
    const QString stored = QStringLiteral("select Pososto_ekptvshs, Ajia_Eptvshs, synolotavloras, ergolabiko_kerdos, "
                                          "Synolo_me_ergolabiko_kerdos, synoloTavloras_proyp from taytothta");
    EXPECT_EQ(Rows(stored), QStringLiteral("10|100|900|20|1080|0\n"));
    // A cleared profit shows "0" and stores nothing; left again it stores 0.
    e->Text2[3]->SetText(QString());
    e->Text2_LostFocus(3);
    EXPECT_EQ(e->Text2[3]->Text(), QStringLiteral("0"));
    EXPECT_EQ(Rows(stored), QStringLiteral("10|100|900|20|1080|0\n"));
    e->Text2_LostFocus(3);
    EXPECT_EQ(e->Label2[5]->Caption(), QStringLiteral("900,00"));
    EXPECT_EQ(Rows(stored), QStringLiteral("10|100|900|0|900|0\n"));
    // The budget shows the same profit.
    Open(2);
    EXPECT_EQ(e->Text2[3]->Text(), QStringLiteral("0,00"));
}

TEST_F(Tavlora1Test, CopyOfTheBudgetAsksAndReplacesTheMeasurement)
{
    Exec("insert into katametrhsh_proyp (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values (4, 10, 'α', '5', 5)");
    Exec("update taytothta set synoloTavloras_proyp = 950, ergolabiko_kerdos = 10");
    LoggedUserRights.NaBlepeiTimes = false;
    Open(1);
    List("Y5");
    const QString works = QStringLiteral("select Posothta, Timh, Pososto_Ekptvshs, Ajia_Ekptvshs, Synolo, Geniko_Synolo, "
                                         "Einai_Epilegmenh, Na_emfanizetai from %1 where aa <> 13 order by aa");
    const QString measurement = Rows(works.arg(QStringLiteral("ergasies")));
    forms::Script::Answer(forms::vbNo);
    e->Command1_Click(3);
    EXPECT_EQ(Balloons().back(), QStringLiteral("Να μεταφέρω τα δεδομένα από το ποϋπολογισμό στην επιμέτρηση;"));
    EXPECT_EQ(Rows(works.arg(QStringLiteral("ergasies"))), measurement);
    EXPECT_EQ(Grid().Rows(), 4);
    forms::Script::Answer(forms::vbYes);
    e->Command1_Click(3);
    EXPECT_EQ(Rows(works.arg(QStringLiteral("ergasies"))), Rows(works.arg(QStringLiteral("ergasies_proyp"))));
    EXPECT_EQ(Rows(QStringLiteral("select * from katametrhsh")), Rows(QStringLiteral("select * from katametrhsh_proyp")));
    EXPECT_EQ(Rows(QStringLiteral("select synolotavloras, ergolabiko_kerdos from taytothta")), QStringLiteral("950|10\n"));
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(e->Text2[2]->Text(), QStringLiteral("950,00"));
    EXPECT_FALSE(e->Frame2->Visible());               // no cost frame without the right
    // The return marks the measurement.
    e->Command1_Click(0);
    EXPECT_EQ(Rows(QStringLiteral("select exei_ginei_epimetrhsh from taytothta")), QStringLiteral("True\n"));
}

TEST_F(Tavlora1Test, MemoIsStoredAsRichTextOfTheMode)
{
    Open(1);
    List("Y5");
    e->Text1->SetText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\b Bold\\b0  text\\par}"));
    e->Text1_LostFocus();                              // the subcategory had no memo row
    const QString stored = Rows(QStringLiteral("select memo_proyp from memoYpokathgorias where aa_ypokathgorias = 5"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("{\\rtf"))) << stored.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select memo from memoYpokathgorias")), QStringLiteral("\n"));
    List("Y8");
    List("Y5");
    EXPECT_EQ(e->Text1->Text().trimmed(), QStringLiteral("Bold text"));
    EXPECT_TRUE(e->Text1->TextRTF().contains(QStringLiteral("\\b"))) << "shown formatted again";
    e->Text1->SetText(QString());
    e->Text1_LostFocus();
    EXPECT_EQ(Rows(QStringLiteral("select memo_proyp from memoYpokathgorias")), QStringLiteral("\n"));
    e->Text1_Click();
    EXPECT_EQ(Modals(), 1);
}

TEST_F(Tavlora1Test, WorksTableButtonNeedsASubcategoryThenRebuilds)
{
    LoggedUserRights.NaBlepeiTimes = false;
    Open(2);
    EXPECT_FALSE(e->Frame2->Visible());
    QTest::mouseClick(e->Command1[1], Qt::LeftButton);
    EXPECT_EQ(Balloons(), QStringList{QStringLiteral("Δεν έχετε επιλέξει το πίνακα εργασιών")});
    List("Y5");
    EXPECT_FALSE(e->Frame2->Visible());
    Exec("insert into ypokathgoria (aa, AA_kathgorias, perigrafh) values (9, 2, 'Νέα')");
    int32_t opened = -1;
    // The works editor opens on the subcategory the editor names.
    forms::Script::OnModal([&](QWidget* f) {
        if (qobject_cast<Ergasies*>(f)) opened = CurrentSubcategoryKey;
    });
    e->Command1_Click(1);
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(e->T1->Nodes().Count(), 6);
    EXPECT_FALSE(e->Frame2->Visible());
    // The tag still names the subcategory: the works editor opens again.
    forms::Script::OnModal([&](QWidget* f) {
        if (qobject_cast<Ergasies*>(f)) opened = CurrentSubcategoryKey * 10;
    });
    e->Command1_Click(1);
    EXPECT_EQ(opened, 50);
    // The print options open as they are.
    e->Command1_Click(2);
    EXPECT_EQ(Modals(), 3);
}

TEST_F(Tavlora1Test, AFailedWriteBackKeepsTheEditsAndTheListedSubcategory)
{
    Open(1);
    List("Y5");
    Grid().SetTextMatrix(2, 5, QStringLiteral("7"));
    Exec("drop table ergasies_proyp");                // marking the chosen work there fails
    List("Y8");
    EXPECT_EQ(ErrorMessages(), 1);
    EXPECT_EQ(Cell(2, 5), QStringLiteral("7"));
    EXPECT_EQ(e->SubcategoryKey, 5);
    EXPECT_EQ(e->Frame1->Caption(), QStringLiteral("Φωτισμός\\Κουζίνα"));
    EXPECT_EQ(e->T1->SelectedItem()->Key(), QStringLiteral("Y5"));
    EXPECT_EQ(Rows(QStringLiteral("select Posothta from ergasies where aa = 10")), QStringLiteral("3\n"));
    // A button stops too; only the return still leaves.
    e->Command1_Click(1);
    EXPECT_EQ(Modals(), 0);
    EXPECT_EQ(ErrorMessages(), 2);
    e->Command1_Click(0);
    EXPECT_EQ(ErrorMessages(), 3);
    EXPECT_FALSE(e->isVisible());
}

} // namespace
