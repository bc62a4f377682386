// The measurement breakdown of a work: adding lines, evaluating their
// formulas, the total row, what cannot be edited, saving, leaving with or
// without saving, deleting, the column widths and the copy of the budget's
// lines.
#include "quotation/documents/Katametrhsh.h"
#include "quotation/documents/Breakdown.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/kentriko.h"
#include "tests/support/InstalledJob.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

using forms::Prompt;
using testsupport::Logged;

// Put into GridColourMismatch before a form opens, so a test can tell a marked cell by comparing
// its background with this value.
constexpr int32_t Mismatch = 12632319;

// Each test opens the breakdown over a small works grid that stands in for the quotation editor's.
// In mode 1 the form keeps its lines in katametrhsh, in mode 2 in katametrhsh_proyp, so the mode
// given to Open decides which table a test has to fill and check.
class BreakdownTest : public testsupport::InstalledJobTest {
protected:
    void SetUp() override
    {
        InstalledJobTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // rest would run on a half-built installation.
        if (HasFatalFailure()) return;
        GridColourMismatch = Mismatch;
        works_ = std::make_unique<forms::FlexGrid>();
        forms::FlexGrid& works = *works_;
        works.SetCols(4);
        works.SetRows(3);
        works.SetTextMatrix(1, 0, QStringLiteral("901"));
        works.SetTextMatrix(1, 3, QStringLiteral("Γραμμές"));
        works.SetTextMatrix(2, 0, QStringLiteral("902"));
        // The current row chooses the work: its column 0 gives WorkKey (901) and its column 3 the
        // frame's caption.
        works.SetRow(1);
    }
    void TearDown() override
    {
        // The form holds a raw pointer to the works grid, so it goes first, and both go before the
        // base class takes the installation down.
        k.reset();
        works_.reset();
        InstalledJobTest::TearDown();
    }
    // The mode and the works grid must be set before Load, which reads the work and its lines. A
    // second call gives a new form that sees only what was stored, in the tables or in the
    // settings.
    Katametrhsh& Open(int mode)
    {
        // Without this the new form would be built while the old one still lives, since the
        // assignment below destroys the old one last.
        k.reset();
        EditorMode = int16_t(mode);
        k = std::make_unique<Katametrhsh>();
        k->WorksGrid = works_.get();
        k->Load();
        return *k;
    }
    void Exec(const QString& sql) { JobDb->Execute(sql, dao::dbFailOnError); }
    // Gives a query's result as text: cells joined by '|', a line feed after each row. A count of
    // one is "1\n", and a result without rows is an empty string.
    QString Rows(const QString& sql)
    {
        QString out;
        auto rs = JobDb->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Fields(i).Value().toText();
            out += cells.join(u'|') + u'\n';
        }
        return out;
    }
    // Belongs to the form now open, so fetch it anew after each Open; an older reference dangles.
    forms::FlexGrid& Grid() { return *k->G1[0]; }
    QString Cell(int r, int c) { return Grid().TextMatrix(r, c); }
    // An edit as the grid reports it when the user ends it.
    void Edit(int row, int col, const QString& text)
    {
        Grid().SetRow(row);
        Grid().SetCol(col);
        Grid().SetTextMatrix(row, col, text);
        // SetTextMatrix only places the text, so the handler is called by hand. It computes the
        // value and the total, and after a measurement in the last line it may add a row and move
        // the cursor.
        k->G1_AfterEdit(0, row, col);
    }
    // Calls the key handler directly, so the form needs neither to be shown nor to have the focus.
    void Insert()
    {
        int key = 45;
        k->G1_KeyDown(0, key, 0);
    }
    // Lines typed into a new grid: each description and measurement.
    void Lines(std::initializer_list<std::pair<const char*, const char*>> lines)
    {
        Insert();
        for (const auto& [description, measurement] : lines) {
            // Read again on each pass, because a measurement typed in the last line appends an
            // empty one. From an empty grid, Insert gives 3 rows and the first line is row 2; its
            // measurement makes 4 rows, so the second line is row 3.
            const int r = Grid().Rows() - 1;
            Edit(r, 2, QString::fromUtf8(description));
            Edit(r, 3, QString::fromUtf8(measurement));
        }
    }
    std::unique_ptr<forms::FlexGrid> works_;      // the quotation editor's works
    // Declared after works_, so it is also destroyed before the grid it points to.
    std::unique_ptr<Katametrhsh> k;
};

} // namespace

TEST_F(BreakdownTest, InsertAddsTheFirstLineBelowTheTotalRowAndNoSecondEmptyOne)
{
    Open(2);
    EXPECT_EQ(k->Frame1[0]->Caption(), QStringLiteral("Γραμμές"));
    EXPECT_EQ(k->WorkKey, 901);
    // A work without lines has the header row only; the total row comes with the first line.
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_FALSE(k->Command1[3]->Visible());
    k->Show();
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Insert);
    // Header, total row and the new line.
    ASSERT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Σύνολο"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("0,00"));
    EXPECT_TRUE(Grid().CellFontBold(1, 2));
    // Only the total row is bold: the lines keep the regular font inside the
    // frame's bold caption.
    EXPECT_TRUE(k->Frame1[0]->font().bold());
    EXPECT_FALSE(Grid().font().bold());
    EXPECT_FALSE(Grid().CellFontBold(2, 2));
    // Column 0 holds the stored key AA; -1 marks a line that is not in the table yet.
    EXPECT_EQ(Cell(2, 0), QStringLiteral("-1"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("1"));
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 2);
    // The last line is still empty, so a second Insert adds nothing.
    QTest::keyClick(&Grid(), Qt::Key_Insert);
    EXPECT_EQ(Grid().Rows(), 3);
}

TEST_F(BreakdownTest, TypedFormulasGiveTheirValuesAndARefusedOneLeavesNone)
{
    Open(1);
    EXPECT_TRUE(k->Command1[3]->Visible());
    k->Show();
    k->activateWindow();
    Insert();
    // Typed as the user does: the description ends by moving to the measurement.
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The in-place editor is a child of the grid and is found by being visible, as other line
    // edits may exist hidden.
    for (QLineEdit* le : Grid().findChildren<QLineEdit*>())
        if (le->isVisible()) editor = le;
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Kitchen"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Cell(2, 2), QStringLiteral("Kitchen"));
    EXPECT_EQ(Grid().Col(), 3);

    // Comma and point both count as the decimal mark. The cell keeps up to 15 digits while the
    // display rounds to two: 1/3 is held as 0,333333333333333 and shown as 0,33.
    const struct { const char* typed; const char* value; const char* shown; } cases[] = {
        {"3*2,5+1,2", "8,7", "8,70"}, {"2.5*2", "5", "5,00"}, {"1/3", "0,333333333333333", "0,33"}};
    for (const auto& c : cases) {
        const int r = Grid().Rows() - 1;
        Edit(r, 3, QString::fromUtf8(c.typed));
        EXPECT_EQ(Cell(r, 4), QString::fromUtf8(c.value)) << c.typed;
        EXPECT_EQ(Grid().TextDisplay(r, 4), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(Grid().Rows(), r + 2) << c.typed;           // a new line at the end, the cursor in it
        EXPECT_EQ(Grid().Row(), r + 1);
        EXPECT_EQ(Grid().Col(), 2);
    }
    // The total adds the full values, then rounds: 8,7 + 5 + 0,3333 = 14,0333.
    EXPECT_EQ(Cell(1, 4), QStringLiteral("14,03"));
    EXPECT_TRUE(forms::Script::Log().empty());

    // Row 3 held 2.5*2. Refusing the new text empties its value, so the total loses 5: 14,0333 - 5
    // = 9,0333.
    Edit(3, 3, QStringLiteral("1.234,5"));                      // the dot is no thousands mark here
    EXPECT_TRUE(Logged(Prompt::Balloon, QStringLiteral("Δεν έχετε δώσει σωστά τα νούμερα")));
    EXPECT_EQ(Cell(3, 4), QString());
    EXPECT_EQ(Grid().CellBackColor(3, 3), Mismatch);
    EXPECT_EQ(Cell(1, 4), QStringLiteral("9,03"));
    EXPECT_EQ(Grid().Rows(), 6);                                // the last line is empty: none added
    // A valid formula takes the mark off again, and the total becomes 8,7 + 2 + 0,3333 = 11,0333.
    Edit(3, 3, QStringLiteral("2"));
    EXPECT_EQ(Cell(3, 4), QStringLiteral("2"));
    EXPECT_EQ(Grid().CellBackColor(3, 3), -1);
    EXPECT_EQ(Cell(1, 4), QStringLiteral("11,03"));
}

TEST_F(BreakdownTest, TotalRowHeaderAndValuesCannotBeEditedNorTheTotalDeleted)
{
    Open(2);
    Lines({{"α", "1"}});
    // Row 0 is the header, 1 the total, 2 the typed line and 3 the empty line after it. Column 4
    // is refused even in a line, because its value comes from the measurement.
    const struct { int row, col; bool refused; } cases[] = {{0, 2, true}, {1, 2, true}, {1, 3, true}, {2, 4, true},
                                                            {2, 2, false}, {2, 3, false}, {3, 2, false}};
    for (const auto& c : cases) {
        bool cancel = false;
        k->G1_BeforeEdit(0, c.row, c.col, cancel);
        EXPECT_EQ(cancel, c.refused) << c.row << "," << c.col;
    }
    Grid().SetRow(1);
    // A double click picks a line for deletion, which enables the delete button and highlights the
    // line; on the total row it must not. A single click ends the choice.
    k->G1_DblClick(0);
    EXPECT_FALSE(k->Command1[2]->Enabled());
    Grid().SetRow(2);
    k->G1_DblClick(0);
    EXPECT_TRUE(k->Command1[2]->Enabled());
    EXPECT_EQ(Grid().HighLight(), forms::flexHighlightAlways);
    k->G1_Click(0);
    EXPECT_FALSE(k->Command1[2]->Enabled());
    EXPECT_EQ(Grid().HighLight(), forms::flexHighlightNever);
}

TEST_F(BreakdownTest, LeavingSavesOnYesAndShowsTheStoredLinesOnNo)
{
    Exec("insert into katametrhsh (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values (5, 901, 'παλιά', '2', 2)");
    Open(1);
    ASSERT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("5"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("2,00"));
    EXPECT_FALSE(k->Changed);
    // The blanks around the texts check that saving trims them. The second line has no measurement
    // and is stored with a Synolo of 0.
    Lines({{" Σαλόνι ", " 3*2,5+1,2 "}, {"χωρίς τιμή", ""}});
    EXPECT_TRUE(k->Changed);

    // The answer must be queued before the click that raises the question.
    forms::Script::Answer(forms::vbNo);
    k->Show();
    k->Command1[0]->click();
    EXPECT_FALSE(k->isVisible());
    EXPECT_EQ(Grid().Rows(), 3);                                // the stored line only
    EXPECT_EQ(Cell(1, 4), QStringLiteral("2,00"));
    EXPECT_EQ(Rows("select count(*) from katametrhsh"), QStringLiteral("1\n"));

    // Typed again because No has thrown the first ones away.
    Lines({{" Σαλόνι ", " 3*2,5+1,2 "}, {"χωρίς τιμή", ""}});
    forms::Script::Answer(forms::vbYes);
    k->Show();
    k->Command1[0]->click();
    EXPECT_FALSE(k->isVisible());
    EXPECT_TRUE(Logged(Prompt::Balloon, QStringLiteral("Εχουν γίνει αλλαγές. Να τις φυλάξω;")));
    EXPECT_EQ(Rows("select aa_ergasias, Perigrafh, Metrhsh, Synolo from katametrhsh order by AA"),
              QStringLiteral("901|παλιά|2|2\n901|Σαλόνι|3*2,5+1,2|8,7\n901|χωρίς τιμή||0\n"));
    auto rs = JobDb->OpenRecordset(QStringLiteral("select Synolo from katametrhsh where Metrhsh = '3*2,5+1,2'"),
                                   dao::dbOpenSnapshot);
    // Synolo comes back as a Single, so it is compared with 8.7f; the double 8.7 is a different
    // number.
    EXPECT_EQ(rs->Fields(0).Value().type(), rt::Variant::Type::Single);
    EXPECT_EQ(rs->Fields(0).Value().toSingle(), 8.7f);
    // Mode 1 must leave the budget's table alone.
    EXPECT_EQ(Rows("select count(*) from katametrhsh_proyp"), QStringLiteral("0\n"));
}

TEST_F(BreakdownTest, AFailedSaveIsToldAndTheFormStaysOpen)
{
    Open(2);
    Lines({{"α", "1"}});
    // With the column gone the table still exists, but writing a line to it fails.
    JobDb->DropField(QStringLiteral("katametrhsh_proyp"), QStringLiteral("Metrhsh"));
    k->Show();
    k->Command1[0]->click();
    EXPECT_TRUE(k->isVisible());
    // After a failed save the lines must still count as unsaved: Changed stays set and the new
    // line keeps its key of -1.
    EXPECT_TRUE(k->Changed);
    EXPECT_TRUE(Logged(Prompt::Message, QStringLiteral("Λάθος με αριθμό")));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("-1"));
}

TEST_F(BreakdownTest, ALineJustAddedCanBeDeleted)
{
    Open(2);
    Lines({{"α", "1"}, {"β", "2"}});
    Grid().SetRow(3);
    k->G1_DblClick(0);
    forms::Script::Answer(forms::vbNo);
    k->Command1[2]->click();
    // Header, total, two lines and the trailing empty one: No removes nothing.
    EXPECT_EQ(Grid().Rows(), 5);
    EXPECT_TRUE(k->Changed);

    forms::Script::Answer(forms::vbYes);
    k->Command1[2]->click();
    EXPECT_TRUE(Logged(Prompt::Balloon, QStringLiteral("Να γίνει η διαγραφή της γραμμής;")));
    // Neither line had been saved before, yet α is now in the table: deleting also stores the
    // remaining lines. The grid then shows the stored state, without the empty line, and Changed
    // is cleared.
    EXPECT_EQ(Rows("select Perigrafh, Synolo from katametrhsh_proyp"), QStringLiteral("α|1\n"));
    ASSERT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Cell(2, 2), QStringLiteral("α"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("1,00"));
    EXPECT_FALSE(k->Changed);
    EXPECT_FALSE(k->Command1[2]->Enabled());
}

TEST_F(BreakdownTest, ColumnWidthsComeFromTheSettingsAndGoBackThere)
{
    Open(2);
    EXPECT_EQ(Grid().ColWidth(2), 4500);
    EXPECT_EQ(Grid().ColWidth(3), 4500);
    EXPECT_EQ(Grid().ColWidth(4), 1200);
    Grid().SetColWidth(3, 3000);
    k->G1_AfterUserResize(0);
    // Compared with the grid's own width, not with 3000, because the grid may round a width to
    // whole pixels. The reopened form is therefore allowed one pixel of difference too.
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("tavlora"), QStringLiteral("Katam_Metrhsh"), QString()),
              QString::number(Grid().ColWidth(3)));
    Open(2);
    EXPECT_NEAR(Grid().ColWidth(3), 3000, forms::TwipsPerPixel);
}

// A width in the settings file that is no width (a damaged or hand-edited
// file) opens the breakdown with the default width of that column.
TEST_F(BreakdownTest, AWidthThatIsNoWidthGivesTheDefault)
{
    // In turn: beyond a 32-bit integer, beyond any integer, negative, not a number, and a number
    // that fits an integer but is far too wide.
    for (const char* value : {"99999999999", "1e308", "-5000", "abc", "2000000"}) {
        SCOPED_TRACE(value);
        kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("Katam_Metrhsh"), QString::fromLatin1(value));
        Open(2);
        EXPECT_EQ(Grid().ColWidth(3), 4500);
        EXPECT_EQ(Grid().ColWidth(2), 4500);
    }
}

TEST_F(BreakdownTest, CopyFromTheBudgetReplacesOnlyThisWorksLines)
{
    // Work 902 has lines in both tables, so a copy that forgets to filter by work shows up.
    Exec("insert into katametrhsh_proyp (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values "
         "(1, 901, 'β', '2', 2), (2, 902, 'ξ', '9', 9), (3, 901, 'γ', '1+2', 3)");
    Exec("insert into katametrhsh (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values "
         "(7, 901, 'παλιά', '5', 5), (8, 902, 'άλλη', '4', 4)");
    Open(1);
    forms::Script::Answer(forms::vbNo);
    k->Command1[3]->click();
    EXPECT_EQ(Rows("select count(*) from katametrhsh where aa_ergasias = 901"), QStringLiteral("1\n"));

    forms::Script::Answer(forms::vbYes);
    k->Command1[3]->click();
    // AA is left out of the comparison, as the copies may get other keys; it still gives the
    // order.
    EXPECT_EQ(Rows("select Perigrafh, Metrhsh, Synolo from katametrhsh where aa_ergasias = 901 order by AA"),
              Rows("select Perigrafh, Metrhsh, Synolo from katametrhsh_proyp where aa_ergasias = 901 order by AA"));
    EXPECT_EQ(Rows("select AA, Perigrafh from katametrhsh where aa_ergasias = 902"), QStringLiteral("8|άλλη\n"));
    // Header, total and the two copied lines, whose values 2 and 3 make the total 5,00.
    ASSERT_EQ(Grid().Rows(), 4);
    EXPECT_EQ(Cell(2, 2), QStringLiteral("β"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("5,00"));
}
