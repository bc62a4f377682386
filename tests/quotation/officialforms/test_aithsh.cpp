// The connection application form on a small job: the two types at load,
// the row saved and loaded with its counts and grid by position, the checks
// and the copy from the installer's declaration with its motors.
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/db/TavloraState.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/Ektypvsh_Typoy.h"
#include "quotation/officialforms/analysh_mhxanhmatvn.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include "platform/print/PagePainter.h"
#include <QDate>
#include <QFontMetricsF>
#include <functional>
#include <memory>
#include <string_view>

namespace {

using forms::Prompt;

// Drives the form through its own handlers and controls, then checks three things: its boxes and
// grids, the job's tables read through JobDb, and the prompts kept in the script's log. A test
// usually opens the form, lets Fill make it pass the checks, spoils or changes one thing and
// presses a button by its index. In these tests button 0 returns, 1 prints, 2 saves and 4 copies
// the declaration. The fixture owns the single open form, so a reference from Open is dead after
// the next Open or reset. A prompt with no scripted answer is taken as yes, so a No must be queued
// before the press that asks.
class AithshTest : public testsupport::OfficialFormsTest {
protected:
    // The type goes through ParamText, which must be set before the form is built and loaded. The
    // assignment builds the new form before it destroys an old one, so tests that reopen call
    // form.reset() first and two forms never overlap.
    Aithsh& Open(const char* type)
    {
        ParamText = QString::fromLatin1(type);
        form = std::make_unique<Aithsh>();
        form->Load();
        return *form;
    }
    void TearDown() override
    {
        // The form goes before the base fixture takes down the installed job that the form was
        // opened on.
        form.reset();
        OfficialFormsTest::TearDown();
    }
    static long Rows(const QString& table)
    {
        // Walks a snapshot to its end instead of asking for a count. An empty table gives 0,
        // because IsEOF is already true before the first step.
        dao::RecordsetPtr rs = JobDb->OpenRecordset(QStringLiteral("select * from ") + table, dao::dbOpenSnapshot);
        long n = 0;
        for (; !rs->IsEOF(); rs->MoveNext()) ++n;
        return n;
    }
    // Passes every check of a type-B application.
    static void Fill(Aithsh& f)
    {
        // Each box gets its own number, ΟΝΟΜΑ 0 to ΟΝΟΜΑ 3, so a value that lands in the wrong box
        // shows. Later tests look for ΟΝΟΜΑ 0 to tell kept entries from replaced ones.
        for (int i = 0; i <= 3; ++i) f.Text1[i]->SetText(QStringLiteral("ΟΝΟΜΑ %1").arg(i));
        f.Text1[6]->SetText(QStringLiteral("ΠΑΤΡΕΩΝ"));
        f.Text1[23]->SetText(QStringLiteral("40"));
        f.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024")));
        f.DEdit1[1]->SetValue(rt::Variant(QStringLiteral("06/03/2024")));
        f.cEdit1[0]->SetValue(1);
        f.cEdit1[3]->SetValue(1);
        // Setting a cell from code does not refresh the totals in row 8, so SumPowerGrid has to
        // follow. Here 1,5 in column 2 becomes the total 1,50, and the horsepower total in column
        // 1 is filled too, which the save insists on.
        f.G1[0]->SetTextMatrix(1, 2, QStringLiteral("1,5"));
        f.SumPowerGrid();
    }
    std::unique_ptr<Aithsh> form;
};

TEST_F(AithshTest, TypesAtLoadAndANewApplication)
{
    Aithsh& a = Open("a");
    EXPECT_EQ(a.Caption(), QStringLiteral("Αίτηση τύπου Α"));
    EXPECT_EQ(a.Tag, QStringLiteral("a"));
    EXPECT_TRUE(a.Text1[23]->isHidden());
    EXPECT_TRUE(a.Command1[3]->isHidden());
    EXPECT_EQ(a.Height(), 10140);
    // The count boxes 10 to 22 start at 0, while box 9, just before them, starts empty.
    for (int i = 10; i <= 22; ++i) EXPECT_EQ(a.Text1[i]->Text(), QStringLiteral("0")) << i;
    EXPECT_EQ(a.Text1[9]->Text(), QString());
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(a.cEdit1[i]->Value(), 0) << i;
    EXPECT_EQ(a.G1[0]->TextMatrix(0, 0), QStringLiteral("ΑΙΤΟΥΜΕΝΗ ΙΣΧΥΣ"));
    EXPECT_EQ(a.G1[0]->ColWidth(0), 2020);
    form.reset();

    // The type "x" is neither a nor b: it opens as type B, and the form's Tag is then b, not the
    // text that was passed in.
    for (const char* type : {"b", "x"}) {
        Aithsh& b = Open(type);
        EXPECT_EQ(b.Caption(), QStringLiteral("Αίτηση τύπου Β"));
        EXPECT_EQ(b.Tag, QStringLiteral("b"));
        EXPECT_FALSE(b.Text1[23]->isHidden());
        EXPECT_FALSE(b.DEdit1[1]->isHidden());
        EXPECT_FALSE(b.Command1[3]->isHidden());
        form.reset();
    }
}

TEST_F(AithshTest, UneditedGridFailsTheHorsepowerCheckAndCountsAreCleaned)
{
    Aithsh& f = Open("b");
    Fill(f);
    // Takes away the horsepower total that Fill had reckoned, which is the state of a grid nobody
    // has edited.
    f.G1[0]->SetTextMatrix(8, 1, QString());
    f.Text1[12]->SetText(QStringLiteral("12a"));
    f.Command1_Click(2);
    const auto b = Prompts(Prompt::Balloon);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, QStringLiteral("Δεν έχετε ορίσει τα στοιχεία για τους ΗΡ"));
    EXPECT_EQ(b[0].position, Beside(&f, f.G1[0], f.Frame1[4]));
    // The count 12a has become 0 although the save was refused, so the counts are cleaned before
    // the grid check stops the save.
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("typosB")), 0);
}

TEST_F(AithshTest, APowerBeyondSinglePrecisionCountsNothingInTheTotals)
{
    // A paste or a damaged job file can put such a number into a cell;
    // the totals skip it, as a cell that is no number, and the form goes on.
    Aithsh& f = Open("a");
    // The largest single is about 3.4e38, so 1e39 and -1e39 both lie outside its range. Column 1
    // then adds up to 2,00 from the 2 alone, and column 2 to 1,50 from the 1,5 alone.
    f.G1[0]->SetTextMatrix(1, 1, QStringLiteral("1e39"));
    f.G1[0]->SetTextMatrix(2, 1, QStringLiteral("2"));
    f.G1[0]->SetTextMatrix(1, 2, QStringLiteral("-1e39"));
    f.G1[0]->SetTextMatrix(2, 2, QStringLiteral("1,5"));
    EXPECT_NO_THROW(f.SumPowerGrid());
    EXPECT_EQ(f.G1[0]->TextMatrix(8, 1), QStringLiteral("2,00"));
    EXPECT_EQ(f.G1[0]->TextMatrix(8, 2), QStringLiteral("1,50"));
}

TEST_F(AithshTest, TwoSavesOneRowAndEverythingComesBack)
{
    Aithsh& f = Open("b");
    Fill(f);
    f.Text1[15]->SetText(QStringLiteral("1250"));
    // SetText moves no focus, so the handler that runs on leaving the box is called by hand. It
    // puts in the thousands dot: 1250 becomes 1.250, and that text is also what the table stores.
    f.Text1_LostFocus(15);
    EXPECT_EQ(f.Text1[15]->Text(), QStringLiteral("1.250"));
    f.G1[0]->SetTextMatrix(9, 1, QStringLiteral("25"));
    f.G1[0]->SetTextMatrix(10, 1, QStringLiteral("7"));
    f.Command1_Click(2);
    ASSERT_EQ(Prompts(Prompt::Balloon).size(), 1u);
    EXPECT_EQ(Prompts(Prompt::Balloon)[0].text, QStringLiteral("H φύλαξη των στοιχείων έγινε"));
    // A changed count before the second save tells an update from a skipped save: there must still
    // be one row, and it must hold 3, not the 0 of the first save.
    f.Text1[22]->SetText(QStringLiteral("3"));
    f.Command1_Click(2);
    EXPECT_EQ(Rows(QStringLiteral("typosB")), 1);
    EXPECT_EQ(Stored("typosB", "MetrhtesKatast_mon").toText(), QStringLiteral("1.250"));
    EXPECT_EQ(Stored("typosB", "XvrsEjyphrethsh_trif").toText(), QStringLiteral("3"));
    // The cell is stored as typed, 1,5, while the total is stored as reckoned, 1,50.
    EXPECT_EQ(Stored("typosB", "FvtismosKW").toText(), QStringLiteral("1,5"));
    EXPECT_EQ(Stored("typosB", "SynoloKW").toText(), QStringLiteral("1,50"));
    EXPECT_EQ(Stored("typosB", "Isxys").toText(), QStringLiteral("25"));
    // The residence is stored as one code, not as a tick for each box: with box 3 ticked the
    // column holds 3.
    EXPECT_EQ(Stored("typosB", "Diamonh").toDouble(), 3);
    form.reset();

    // A new form has nothing but the stored row to fill itself from, so what it shows has been
    // through the database.
    Aithsh& g = Open("b");
    EXPECT_EQ(g.Text1[0]->Text(), QStringLiteral("ΟΝΟΜΑ 0"));
    EXPECT_EQ(g.Text1[15]->Text(), QStringLiteral("1.250"));
    EXPECT_EQ(g.Text1[22]->Text(), QStringLiteral("3"));
    EXPECT_EQ(g.Text1[23]->Text(), QStringLiteral("40"));
    EXPECT_EQ(g.cEdit1[0]->Value(), 1);
    EXPECT_EQ(g.cEdit1[3]->Value(), 1);   // a seasonal residence loads back
    EXPECT_EQ(g.cEdit1[2]->Value(), 0);
    EXPECT_EQ(g.G1[0]->TextMatrix(1, 2), QStringLiteral("1,5"));
    EXPECT_EQ(g.G1[0]->TextMatrix(10, 1), QStringLiteral("7"));
    // The date was entered as the text 06/03/2024 but must come back as a date value, not as text.
    EXPECT_EQ(g.DEdit1[1]->Value().type(), rt::Variant::Type::Date);

    // No kind of residence is stored as nothing.
    g.cEdit1[3]->SetValue(0);
    // Box 0 has to be cleared along with the kind of residence, and box 1 ticked in its place. The
    // column must then be Null, not 0 and not the 3 left by the earlier saves.
    g.cEdit1[0]->SetValue(0);
    g.cEdit1[1]->SetValue(1);
    g.Command1_Click(2);
    EXPECT_TRUE(Stored("typosB", "Diamonh").isNull());
}

// A row written by another program (a damaged or foreign job file) can hold
// a date that is no date and codes that are no numbers: the form opens with
// every value it can read, those left empty or unticked.
TEST_F(AithshTest, ARowWithValuesOfTheWrongKindOpensWithTheRest)
{
    // The row mixes readable and unreadable values: text and a number far beyond any calendar for
    // the two dates, words and a blob for the codes, and a plain 3 for one count. The name and the
    // 3 must still reach their boxes, which shows that one bad column does not end the loading.
    WriteAsAnotherProgram(
        "insert into typosB (Katanalvths, Hmeromhnia, Katoikeitai, Diamonh, YparxoynMetrhtes, "
        "Monof, hmeromhniaDhlvshs) values ('ΚΩΣΤΑΣ', 'χθες', 'ναι', x'00ff', 'όχι', '3', 1e300)");
    Aithsh& b = Open("b");
    EXPECT_EQ(b.Text1[0]->Text(), QStringLiteral("ΚΩΣΤΑΣ"));
    EXPECT_EQ(b.Text1[11]->Text(), QStringLiteral("3"));
    EXPECT_NE(b.DEdit1[0]->Value().type(), rt::Variant::Type::Date);
    EXPECT_NE(b.DEdit1[1]->Value().type(), rt::Variant::Type::Date);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(b.cEdit1[i]->Value(), 0) << i;
}

TEST_F(AithshTest, LeavingTheConsumerFillsOwnerAndApplicant)
{
    Aithsh& f = Open("a");
    f.Text1[0]->SetText(QStringLiteral("ΠΑΠΑΣ"));
    // Box 2 is filled before box 0 is left. The consumer's name goes into an empty box only, so
    // box 1 takes ΠΑΠΑΣ and box 2 keeps ΑΛΛΟΣ.
    f.Text1[2]->SetText(QStringLiteral("ΑΛΛΟΣ"));
    f.Text1_LostFocus(0);
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("ΠΑΠΑΣ"));
    EXPECT_EQ(f.Text1[2]->Text(), QStringLiteral("ΑΛΛΟΣ"));
}

TEST_F(AithshTest, CopyFromDeclarationWithMotors)
{
    // The update that follows changes existing rows only, so an empty declaration table needs a
    // row first.
    if (Rows(QStringLiteral("Ypeyuhnh_dhlvsh")) == 0)
        JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Onoma_katanalvth) values ('')"));
    // The three parts add up to 2 + 3 + 4 = 9, while the declaration's own total says 99. The form
    // must show 9,00 at the end; a total copied across instead of reckoned would show 99.
    JobDb->Execute(QStringLiteral("update Ypeyuhnh_dhlvsh set Onoma_katanalvth = 'ΚΑΤ', Onoma_idiokthth = 'ΙΔΙ', "
                                  "Synolo = '2', Synolo_Syskeyvn = '3', Synolo_Kinhthrvn = '4', Synolikh_isxys = '99'"));
    dao::RecordsetPtr m = JobDb->OpenRecordset(QStringLiteral("select * from Kinhthres"), dao::dbOpenDynaset);
    const char* makers[][2] = {{"ABB", "380"}, {"SIEMENS", "220"}};
    // Gives the first two motors a maker and a voltage, and leaves the other seven rows as
    // installed. In the copy 380 volts must become 3 phases and 220 volts 1 phase.
    for (const auto& [maker, volts] : makers) {
        m->Edit();
        m->Fields(QStringLiteral("kataskeyasths")).SetValue(rt::Variant(QString::fromLatin1(maker)));
        m->Fields(QStringLiteral("tash")).SetValue(rt::Variant(QString::fromLatin1(volts)));
        m->Update();
        m->MoveNext();
    }
    m->Close();
    ASSERT_EQ(Rows(QStringLiteral("Kinhthres")), 9);

    Aithsh& f = Open("b");
    // Answers one question only. It is used up by the first press, so the second press gets yes to
    // both of its questions.
    forms::Script::Answer(7);    // No: nothing changes
    f.Command1_Click(4);
    EXPECT_EQ(f.Text1[0]->Text(), QString());

    f.Command1_Click(4);         // Yes, then yes to the motors
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("ΚΑΤ"));
    EXPECT_EQ(f.Text1[2]->Text(), QStringLiteral("ΙΔΙ"));
    EXPECT_EQ(f.G1[0]->TextMatrix(4, 2), QStringLiteral("4"));
    EXPECT_EQ(f.G1[0]->TextMatrix(8, 2), QStringLiteral("9,00"));   // recomputed after the copy
    const auto asked = Prompts(Prompt::Balloon);
    // One balloon from the refused copy, then two from the accepted one: the copy question again
    // and the question about the motors.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].text, QStringLiteral("Να μεταφέρω και τους κινητήρες;"));
    // The motors question stands out, red on its own background; the next
    // balloon is back to the usual colours.
    EXPECT_EQ(asked[2].back, QColor(0xEB, 0xF5, 0xB8));
    EXPECT_EQ(asked[2].fore, QColor(Qt::red));
    // The declaration has nine motors and this table ten rows, so the tenth has no motor behind it
    // and must come out empty.
    EXPECT_EQ(Rows(QStringLiteral("Kinhthres_TypoyB")), 10);
    // The property keeps red in its low byte: 0xB6F4C7 is red C7, green F4, blue B6, the same
    // colour that the last balloon is compared with as QColor(0xC7, 0xF4, 0xB6).
    EXPECT_EQ(f.bal1[0]->Property(forms::BalloonBackColour).toDouble(), 0xB6F4C7);
    EXPECT_EQ(f.bal1[0]->Property(forms::BalloonForeColour).toDouble(), 0);
    dao::RecordsetPtr b = JobDb->OpenRecordset(QStringLiteral("select * from Kinhthres_TypoyB"), dao::dbOpenSnapshot);
    EXPECT_EQ(b->Fields(QStringLiteral("Faseis")).Value().toText(), QStringLiteral("3"));
    b->MoveNext();
    EXPECT_EQ(b->Fields(QStringLiteral("Faseis")).Value().toText(), QStringLiteral("1"));
    EXPECT_EQ(b->Fields(QStringLiteral("Plhuos")).Value().toText(), QStringLiteral("1"));
    b->MoveNext();
    EXPECT_EQ(b->Fields(QStringLiteral("Plhuos")).Value().toText(), QString());
    // The cursor stands on the third row here, and seven steps take it to the tenth, the one with
    // no motor.
    for (int i = 3; i < 10; ++i) b->MoveNext();
    for (int c = 0; c < 8; ++c) EXPECT_EQ(b->Fields(c).Value().toText(), QString()) << c;
    // The text of a Null is empty too, so the loop above cannot tell the two apart. This asks for
    // a stored empty string.
    EXPECT_FALSE(b->Fields(1).Value().isNull());
    b->Close();
    f.Command1_Click(2);                               // any later balloon: the colours after the question
    const auto later = Prompts(Prompt::Balloon);
    ASSERT_EQ(later.size(), 4u);
    EXPECT_EQ(later[3].back, QColor(0xC7, 0xF4, 0xB6));
    EXPECT_EQ(later[3].fore, QColor(Qt::black));
}

TEST_F(AithshTest, AVoltageTooLongStopsTheMotorsCopyAndKeepsTheTable)
{
    if (Rows(QStringLiteral("Ypeyuhnh_dhlvsh")) == 0)
        JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Onoma_katanalvth) values ('')"));
    // The voltage 2300 has four characters where the usual 380 and 220 have three, and the column
    // of the copy refuses it.
    JobDb->Execute(QStringLiteral("update Kinhthres set kataskeyasths = 'ABB', tash = '2300'"));
    JobDb->Execute(QStringLiteral("update Kinhthres_TypoyB set Eidos = 'ΠΑΛΙΟ'"));
    const long before = Rows(QStringLiteral("Kinhthres_TypoyB"));
    Aithsh& f = Open("b");
    f.Command1_Click(4);
    EXPECT_EQ(Prompts(Prompt::Message).size(), 1u);
    EXPECT_EQ(Rows(QStringLiteral("Kinhthres_TypoyB")), before);
    // The row count alone would not show rows that were cleared or overwritten before the error.
    // The old ΠΑΛΙΟ in the first row shows that the table was left as it was.
    EXPECT_EQ(Stored("Kinhthres_TypoyB", "Eidos").toText(), QStringLiteral("ΠΑΛΙΟ"));
}

TEST_F(AithshTest, MachineAnalysisSavesTablesAndTotals)
{
    // Null counts and an emptied table are the awkward starting state: loading must turn the Nulls
    // into empty cells, and saving must create rows it cannot find.
    JobDb->Execute(QStringLiteral("update Kinhthres_TypoyB set Plhuos = Null"));
    JobDb->Execute(QStringLiteral("delete from Loipa_TypoyB"));
    Aithsh& f = Open("b");
    analysh_mhxanhmatvn m(&f);
    m.Load();
    // Each grid has a header row above its machines: 10 motors, 5 welding sets and 4 others give
    // 11, 6 and 5 rows.
    const int rows[3] = {11, 6, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.G1[i]->Rows(), rows[i]);
        EXPECT_EQ(m.G1[i]->Cols(), 8);
        EXPECT_EQ(m.G1[i]->ColWidth(0), 4300);
        EXPECT_EQ(m.G1[i]->TextMatrix(0, 2), QStringLiteral("Ισχύς (KW)"));
    }
    EXPECT_EQ(m.G1[0]->TextMatrix(1, 1), QString());   // Null comes back empty
    m.G1[0]->SetTextMatrix(1, 0, QStringLiteral("ΑΝΤΛΙΑ"));
    m.G1[0]->SetTextMatrix(1, 2, QStringLiteral("1,5"));
    m.G1[0]->SetTextMatrix(2, 1, QStringLiteral("1"));
    m.G1[0]->SetTextMatrix(2, 2, QStringLiteral("2,5"));
    m.G1[1]->SetTextMatrix(1, 1, QStringLiteral("3"));
    m.G1[1]->SetTextMatrix(1, 2, QStringLiteral("5"));
    m.G1[2]->SetTextMatrix(1, 2, QStringLiteral("9"));
    m.Command1_Click(4);
    EXPECT_TRUE(Prompts(Prompt::Message).empty());
    // The motors give 1,5 + 2,5 = 4,00: the first has no count and still adds its power once. Row
    // 7 takes count times power from the second grid, 3 x 5 = 15,00, and the 9 of the third grid
    // is not part of it.
    EXPECT_EQ(f.G1[0]->TextMatrix(4, 2), QStringLiteral("4,00"));
    EXPECT_EQ(f.G1[0]->TextMatrix(7, 2), QStringLiteral("15,00"));
    EXPECT_EQ(Stored("Kinhthres_TypoyB", "Eidos").toText(), QStringLiteral("ΑΝΤΛΙΑ"));
    EXPECT_EQ(Rows(QStringLiteral("Loipa_TypoyB")), 4);   // the missing rows are added
    EXPECT_EQ(Stored("Loipa_TypoyB", "isxys").toText(), QStringLiteral("9"));
    // The analysis holds a pointer to the application form, which the fixture destroys later, so
    // the analysis is unloaded while that form is still there.
    m.Unload();
}

TEST_F(AithshTest, TypeAPrintPlacesValuesMarksCountsAndGrid)
{
    Picture(QStringLiteral("typoya.jpg"));
    JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Perioxh, Praktoreio, Odos) values ('ΠΑΤΡΑ', 'Α1', 'ΟΔΟΣ')"));
    Aithsh& f = Open("a");
    Fill(f);
    f.cEdit1[0]->SetValue(0);
    f.cEdit1[3]->SetValue(0);     // no residence: both marks
    // Seven characters are one more than the six that a grid cell is padded to, so this value
    // shows what happens when a text does not fit its field.
    f.G1[0]->SetTextMatrix(1, 1, QStringLiteral("1234567"));
    f.G1[0]->SetTextMatrix(10, 1, QStringLiteral("7"));
    NeoErgo sheet;
    sheet.Check2->SetValue(1);
    Ektypvsh_Typoy p(&f, &sheet);
    // Loading the print form lays out the whole document, so its pages can be read as soon as Load
    // returns.
    p.Load();
    ASSERT_EQ(p.Tg->PageCount(), 1);
    // Blue ink: the colour has red in its low byte, so 0xFF0000 is pure blue.
    for (const print::Item& t : Of(p.Tg->Pages()[0], print::Item::Text)) EXPECT_EQ(t.colour, 0xFF0000);
    const print::Page& page = p.Tg->Pages()[0];
    ASSERT_EQ(Of(page, print::Item::Picture).size(), 1u);
    const auto texts = Texts(page);
    // Finds the first item with exactly this text, padding included. A missing text is recorded as
    // a failure and gives 0, 0, so a call whose result is dropped still checks that the text was
    // printed.
    const auto at = [&](const QString& text) {
        for (const Placed& t : texts)
            if (t.text == text) return std::make_pair(t.x, t.y);
        ADD_FAILURE() << text.toStdString();
        return std::make_pair(0.0, 0.0);
    };
    const double cm = 1440 / 2.54;   // page coordinates, margins aside
    const auto near = [&](std::pair<double, double> p, double x, double y) {
        EXPECT_NEAR(p.first, x, 1);
        EXPECT_NEAR(p.second, y, 1);
    };
    near(at(QStringLiteral("ΠΑΤΡΑ")), 3.3 * cm, 1 * cm);
    near(at(QStringLiteral("XXX")), 6.3 * cm, 7.05 * cm);
    at(QStringLiteral("XXXXXXXX"));
    at(QStringLiteral("XXXXXXX"));
    at(QStringLiteral("    0"));
    at(QStringLiteral("1234567"));                         // a long cell whole
    // Row 10 lies nine rows of 300 twips below the first row, and 60 twips lower still: 5.75 cm is
    // about 3260 twips, so the text stands near 6020. The 7 is padded to six characters to line up
    // on the right.
    near(at(QStringLiteral("     7")), 17.2 * cm, 5.75 * cm + 9 * 300 + 60);
    // The blanks around the value are cut before it is padded: " 12 " becomes 12, then three
    // blanks are put in front to make five characters.
    EXPECT_EQ(Ektypvsh_Typoy::FieldText(QStringLiteral(" 12 "), 5), QStringLiteral("   12"));
}

TEST_F(AithshTest, TypeBPrintsItsPositionsAndTheMachinesPage)
{
    Picture(QStringLiteral("typoyb.jpg"));
    JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Perioxh, Praktoreio, Odos) values ('ΠΑΤΡΑ', 'Α1', 'ΟΔΟΣ')"));
    JobDb->Execute(QStringLiteral("update Kinhthres_TypoyB set Eidos = 'ΑΝΤΛΙΑ', isxys = '1,5', Plhuos = Null"));
    JobDb->Execute(QStringLiteral("update Loipa_TypoyB set Eidos = 'ΑΝΕΜΙΣΤΗΡΑΣ|ΟΡΟΦΗΣ'"));
    // A welding table short of rows prints its missing rows empty, numbered.
    JobDb->Execute(QStringLiteral("delete from Kolhseis_TypoyB where rowid > 2"));
    Aithsh& f = Open("b");
    Fill(f);
    f.cEdit1[0]->SetValue(0);
    f.cEdit1[3]->SetValue(1);                        // seasonal: the short mark alone
    f.G1[0]->SetTextMatrix(9, 1, QStringLiteral("25"));
    f.G1[0]->SetTextMatrix(10, 1, QStringLiteral("7"));
    f.G1[0]->SetTextMatrix(1, 3, QStringLiteral("3"));
    // A greyed blue-ink box prints black.
    NeoErgo sheet;
    sheet.Check2->SetValue(2);
    EXPECT_EQ(sheet.Check2->Value(), 2);
    Ektypvsh_Typoy p(&f, &sheet);
    p.Load();
    EXPECT_EQ(p.Tg->TextColor(), 0);
    EXPECT_FALSE(p.PlaceRs);                         // closed before the machines page
    EXPECT_FALSE(p.Tg->DocStarted());
    ASSERT_EQ(p.Tg->PageCount(), 2);
    const print::Page& page = p.Tg->Pages()[0];
    ASSERT_EQ(Of(page, print::Item::Picture).size(), 1u);
    ExpectBox(Of(page, print::Item::Picture)[0].rect, 0.6, 0.4, 19, 13.8);
    const auto texts = Texts(page);
    // Compares text and place together, because short texts such as a mark or a zero can stand on
    // the page more than once. A difference of less than one twip on each axis is accepted.
    const auto has = [&](const QString& text, double x, double y) {
        for (const Placed& t : texts)
            if (t.text == text && std::abs(t.x - x) < 1 && std::abs(t.y - y) < 1) return true;
        ADD_FAILURE() << text.toStdString() << " at " << x << ", " << y;
        return false;
    };
    has(QStringLiteral("ΠΑΤΡΑ"), Cm(3.8), Cm(1.35));
    has(QStringLiteral("ΟΔΟΣ"), Cm(5), Cm(5.35));
    has(QStringLiteral("05/03/2024"), Cm(16.7), Cm(2.65));
    has(QStringLiteral("ΠΑΤΡΕΩΝ"), Cm(5.9), Cm(4.9));
    has(QStringLiteral("XXX"), Cm(6.4), Cm(6.8));
    has(QStringLiteral("XXXXX"), Cm(9.0), Cm(6.8));
    // The long mark belongs to an application with no residence, so it must be missing when the
    // seasonal box is ticked.
    for (const Placed& t : texts) EXPECT_NE(t.text, QStringLiteral("XXXXXXXX"));
    has(QStringLiteral("    0"), Cm(10.8), Cm(7.8));
    const double row1 = 5.3 * 1440 / 2.54;
    // Rows are 300 twips apart, but the last two are shifted further: row 9 by 80 and row 10 by
    // 160. With the first row at about 3004.7 twips they stand at 5484.7 and 5864.7. The sums are
    // rounded to a tenth because Texts rounds the same way.
    has(QStringLiteral("    25"), Cm(16.8), std::round((row1 + 8 * 300 + 80) * 10) / 10);
    has(QStringLiteral("     7"), Cm(16.8), std::round((row1 + 9 * 300 + 160) * 10) / 10);
    // The phases at 18.5 cm end inside the form's frame in the grid's size.
    bool phases = false;
    for (const print::Item& t : Of(page, print::Item::Text))
        if (t.text.trimmed() == QStringLiteral("3") && std::abs(t.rect.top() - std::round(row1 * 10) / 10) < 1) {
            phases = true;
            EXPECT_EQ(t.font.size, 8);
            EXPECT_GE(t.rect.left(), Cm(18.5));
            // The picture starts at 0.6 cm and is 19 cm wide, so its right edge is at 19.6 cm. The
            // text's width is measured in its own print font, since an item's position alone does
            // not tell where its letters end.
            EXPECT_LE(t.rect.left() + QFontMetricsF(print::QtFont(t.font)).horizontalAdvance(t.text), Cm(0.6 + 19));
        }
    EXPECT_TRUE(phases);

    // Page 2: the machines table from 2 cm down, 11,000 twips from the left margin.
    const print::Page& machines = p.Tg->Pages()[1];
    const auto cells = Of(machines, print::Item::Cell);
    // Takes rows and columns counted from 1, while the items count from 0. It gives null where the
    // table has no cell of its own, as inside a merged one, so a cell that may be missing is
    // tested before it is used.
    const auto cell = [&](int row, int col) -> const print::Item* {
        for (const print::Item& c : cells)
            if (c.row == row - 1 && c.col == col - 1) return &c;
        return nullptr;
    };
    ASSERT_TRUE(cell(1, 1));
    EXPECT_NEAR(cell(1, 1)->rect.top(), Cm(2), 1);
    EXPECT_DOUBLE_EQ(cell(1, 1)->rect.left(), p.Tg->MarginLeft());
    // The note in row 22 is merged from column 2 to the last column, so its right edge is the
    // right edge of the table.
    EXPECT_DOUBLE_EQ(cell(22, 2)->rect.right() - cell(22, 1)->rect.left(), 11000);
    for (const print::Item& c : cells) EXPECT_TRUE(c.frame);
    EXPECT_EQ(cell(1, 1)->text, QStringLiteral("(3) ΣΤΟΙΧΕΙΑ ΣΥΣΕΚΥΩΝ ΚΑΙ ΜΗΧΑΝΗΜΑΤΩΝ"));
    EXPECT_TRUE(cell(1, 1)->vertical);
    // The upright heading is one cell merged down the first column: it must end level with row 20,
    // the last machine row.
    EXPECT_NEAR(cell(1, 1)->rect.bottom(), cell(20, 3)->rect.bottom(), 0.01);
    EXPECT_EQ(cell(1, 4)->text, QStringLiteral("Είδος μηχανήματος"));
    EXPECT_EQ(cell(1, 9)->text, QStringLiteral("Ρεύμα  Ζεύξ.(Α) "));
    EXPECT_EQ(cell(2, 2)->text, QStringLiteral("Κινητήρες"));
    EXPECT_EQ(cell(12, 2)->text, QStringLiteral("Ηλεκτροσυγκ."));
    EXPECT_EQ(cell(17, 2)->text, QStringLiteral("Λοιπά \rΜηχα/ματα"));
    // The numbering starts again with each kind of machine: table rows 2 to 11 are motors 1 to 10,
    // rows 12 to 16 welding sets 1 to 5, rows 17 to 20 others 1 to 4. Row 12, for example, reads
    // numbers[10], which is 1.
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    for (int r = 2; r <= 20; ++r) {
        ASSERT_TRUE(cell(r, 3)) << r;
        EXPECT_EQ(cell(r, 3)->text, QString::number(numbers[r - 2])) << r;
        EXPECT_EQ(cell(r, 3)->align, print::Align::Center) << r;
        EXPECT_EQ(cell(r, 4)->font.name, QStringLiteral("arial"));
        EXPECT_EQ(cell(r, 4)->font.size, 10);
        EXPECT_NEAR(cell(r, 4)->rect.height(), 1440 / 2.54 / 2, 0.01) << r;
    }
    EXPECT_EQ(cell(2, 4)->text, QStringLiteral("ΑΝΤΛΙΑ"));
    EXPECT_EQ(cell(2, 4)->align, print::Align::Left);
    EXPECT_EQ(cell(2, 5)->text, QString());           // Null prints empty
    EXPECT_EQ(cell(2, 6)->text, QStringLiteral("1,5"));
    // Row 15 is the fourth welding row, counting from row 12, and the table was cut down to two
    // rows. The number is printed all the same, the rest stays empty.
    EXPECT_EQ(cell(15, 4)->text, QString());          // past the welding table's rows
    // The bar is part of the stored text. It must stay inside the cell and not push the rest of
    // the name into the next column.
    EXPECT_EQ(cell(17, 4)->text, QStringLiteral("ΑΝΕΜΙΣΤΗΡΑΣ|ΟΡΟΦΗΣ"));
    EXPECT_EQ(cell(21, 1)->text, QStringLiteral("(4)"));
    EXPECT_TRUE(cell(21, 1)->vertical);
    EXPECT_TRUE(cell(21, 2)->text.endsWith(QStringLiteral("Ημερομ. _ _ _ _ _ _  ")));
    // The escape is the Greek capital alpha, which looks like the Latin A on screen but is a
    // different character to the comparison.
    EXPECT_TRUE(cell(21, 2)->text.contains(QStringLiteral("_ _ _ _ \u0391 εγκρίνονται")));
    EXPECT_TRUE(cell(22, 2)->text.contains(QStringLiteral("_ _ A  Υπογρ.")));
    EXPECT_EQ(cell(22, 2)->font.name, QStringLiteral("courier new greek"));
    EXPECT_EQ(cell(22, 2)->font.size, 8);
    EXPECT_FALSE(cell(22, 3));                        // inside the note
}

TEST_F(AithshTest, ReturnAsksOnlyAfterABoxWasEntered)
{
    Aithsh& f = Open("a");
    f.Show();
    f.Command1[0]->click();                           // nothing entered: leaves at once
    EXPECT_TRUE(Prompts(Prompt::Balloon).empty());
    EXPECT_TRUE(f.isHidden());
    f.Show();
    // Entering a box is enough to make the form ask; no text has been changed here. The handler is
    // called directly, so the test does not depend on the window being active.
    f.Text1_GotFocus(4);
    forms::Script::Answer(7);
    f.Command1[0]->click();
    const auto asked = Prompts(Prompt::Balloon);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Δεν έχετε φυλάξει τα στοιχεία Να συνεχίσω;"));
    // The expected point is the sum of the form's, the frame's and the button's positions plus
    // Beside's default offsets of 500 and 600 twips, turned into pixels.
    EXPECT_EQ(asked[0].position, Beside(&f, f.Command1[0], f.Frame1[5]));
    EXPECT_FALSE(f.isHidden());                       // No: stays
    f.Command1[0]->click();                           // Yes: leaves unsaved
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(Rows(QStringLiteral("typosA")), 0);
}

TEST_F(AithshTest, ASaveTheDatabaseRefusesStillAsksBeforeLeaving)
{
    // Print and save alike: the refused row is told, nothing is stored, and
    // Return asks before the entries are dropped.
    for (int button : {2, 1}) {
        Aithsh& f = Open("b");
        f.Show();
        Fill(f);
        // Fill sets the values from code, so the handler is called to mark the form as entered.
        // Without it Return could leave at once and there would be no question to check.
        f.Text1_GotFocus(0);
        // A value longer than its column (the agreed power holds 10).
        f.G1[0]->SetTextMatrix(9, 1, QStringLiteral("12345678901"));
        f.Command1_Click(button);
        EXPECT_EQ(Prompts(Prompt::Message).size(), 1u) << button;
        EXPECT_EQ(Rows(QStringLiteral("typosB")), 0) << button;
        // Queued after the save has been pressed, so that the No goes to the question asked by
        // Return.
        forms::Script::Answer(7);
        f.Command1[0]->click();
        const auto asked = Prompts(Prompt::Balloon);
        ASSERT_EQ(asked.size(), 1u) << button;
        EXPECT_EQ(asked[0].text, QStringLiteral("Δεν έχετε φυλάξει τα στοιχεία Να συνεχίσω;"));
        EXPECT_FALSE(f.isHidden()) << button;
        form.reset();
        // The prompts are counted from the start of the log, so the second button needs an empty
        // one to find exactly one message and one balloon.
        forms::Script::ClearLog();
    }
}

TEST_F(AithshTest, ATotalOrDistanceTooLongForItsColumnIsRefusedNamingIt)
{
    // Values the form reckons or formats itself: seven rows of 999999 HP
    // total 6.999.993,00, a machine analysis of large motors gives a long
    // kilowatt total, a distance of nine digits shows as 123.456.789. Each
    // is longer than its column (10): the save and the print stop before
    // writing, naming the value and where it stands.
    struct Case {
        // A case is a button, a change made on a form that is otherwise valid, and the two texts
        // the refusal must quote: the value as shown and the label of its place.
        int button;
        std::function<void(Aithsh&)> set;
        QString value, where;
    };
    const Case cases[] = {
        {2, [](Aithsh& f) {
             for (int r = 1; r <= 7; ++r) f.G1[0]->SetTextMatrix(r, 1, QStringLiteral("999999"));
             f.SumPowerGrid();
         }, QStringLiteral("6.999.993,00"), QStringLiteral("ΣΥΝΟΛΟ ΗΡ")},
        {1, [](Aithsh& f) {
             // One motor cell of 13 characters. The total in row 8 becomes just as long, but the
             // message must name the cell where the value stands, not the total.
             f.G1[0]->SetTextMatrix(4, 2, QStringLiteral("99.999.000,00"));
             f.SumPowerGrid();
         }, QStringLiteral("99.999.000,00"), QStringLiteral("Κινητήρες KW")},
        {2, [](Aithsh& f) { f.Text1[10]->SetText(QStringLiteral("123.456.789")); },
         QStringLiteral("123.456.789"), QStringLiteral("Απόσταση ακινήτου από το δίκτυο ΧΤ.")},
    };
    for (const Case& c : cases) {
        Aithsh& f = Open("b");
        f.Show();
        Fill(f);
        f.Text1_GotFocus(0);
        c.set(f);
        // Hides the fixture's list of the same name within the loop. It turns true if any form is
        // opened modally, which is how the print would show itself, and a refused print must stop
        // before that.
        bool printed = false;
        forms::Script::OnModal([&](QWidget*) { printed = true; });
        f.Command1_Click(c.button);
        const auto told = Prompts(Prompt::Message);
        ASSERT_EQ(told.size(), 1u) << c.value.toStdString();
        EXPECT_TRUE(told[0].text.contains(QStringLiteral("«%1»").arg(c.value))) << told[0].text.toStdString();
        EXPECT_TRUE(told[0].text.contains(QStringLiteral("«%1»").arg(c.where))) << told[0].text.toStdString();
        EXPECT_TRUE(told[0].text.contains(QStringLiteral("10 χαρακτήρες"))) << told[0].text.toStdString();
        EXPECT_FALSE(printed);
        EXPECT_EQ(Rows(QStringLiteral("typosB")), 0);
        // A refused save must leave the form marked as unsaved, or Return would drop the entries
        // without asking.
        EXPECT_TRUE(f.Unsaved);
        form.reset();
        forms::Script::ClearLog();
        forms::Script::Begin();
    }
}

TEST_F(AithshTest, MachineGridHeadersCentredPowerGridRowsAtLeast350)
{
    Aithsh& f = Open("b");
    EXPECT_EQ(f.G1[0]->RowHeightMin(), 350);
    // A row may fall short of the minimum by up to one pixel, because heights on screen are whole
    // pixels while 350 twips need not be.
    for (int r = 0; r < f.G1[0]->Rows(); ++r) EXPECT_GE(f.G1[0]->RowHeight(r), 350 - forms::TwipsPerPixel) << r;
    analysh_mhxanhmatvn m(&f);
    m.Load();
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(m.G1[i]->FixedAlignment(c), forms::flexAlignCenterCenter) << i << c;
    // Only the headers are centred: the power column itself stays aligned to the right.
    EXPECT_EQ(m.G1[0]->ColAlignment(2), forms::flexAlignRightCenter);
    m.Unload();
}

TEST_F(AithshTest, TheConsumerPassesOverOwnerAndApplicantAndADateMovesOn)
{
    Aithsh& f = Open("a");
    // Tab and the focus handlers work only in the active window, so this test needs the form shown
    // and active, unlike those that call the handlers directly.
    ShowActive(&f);
    TypeAndLeave(f.Text1[0], QStringLiteral("ΠΑΠΑΣ"));
    // Lets focus changes that are still waiting in the event queue finish before the focus is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(f.Text1[1]->Text(), QStringLiteral("ΠΑΠΑΣ"));
    // Leaving the consumer has filled boxes 1 and 2 with the same name, so the focus passes over
    // both and lands on box 3.
    EXPECT_EQ(QApplication::focusWidget(), f.Text1[3]);
    f.DEdit1[0]->setFocus();
    QApplication::processEvents();
    // isAncestorOf is false for the widget itself, so this asks for the focus to be on a widget
    // inside the date control, not on the control as such.
    ASSERT_TRUE(f.DEdit1[0]->isAncestorOf(QApplication::focusWidget()));
    f.DEdit1[0]->PickDate(QDate(2024, 3, 5));
    QApplication::processEvents();
    EXPECT_FALSE(f.DEdit1[0]->isAncestorOf(QApplication::focusWidget()));
    f.Hide();
}

// A job database that lacks a table or a column the buttons read (a damaged
// or very old file): the user is told with the engine's error, nothing is
// stored, leaving still asks, and the program goes on.
TEST_F(AithshTest, ADamagedJobDatabaseIsToldAndTheProgramGoesOn)
{
    JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Onoma_katanalvth) values ('ΚΑΤ')"));
    // Marks the motors table with a known text, so that a copy which cleared or rewrote it before
    // failing would show.
    JobDb->Execute(QStringLiteral("update Kinhthres_TypoyB set Eidos = 'ΠΑΛΙΟ'"));
    const struct {
        const char* damage;
        const char* type;
        int button;
    } cases[] = {
        // The motors' copy: the declaration's motors are gone.
        {"drop table Kinhthres", "b", 4},
        // The copy: the declaration is gone.
        {"drop table Ypeyuhnh_dhlvsh", "a", 4},
        // The save of a new application: its table is short of columns.
        {"alter table TyposA drop column hmeromhniaDhlvshs", nullptr, 0},
        {"alter table TyposA drop column MaxCurrent", "a", 2},
        {"alter table TyposA drop column Dhmos", "a", 1},
    };
    // Uncaught errors go to the program's own message while this test runs. The handler that was
    // set before is kept and put back at the end, so later tests are not affected; the loop uses
    // EXPECT and never ASSERT, so a failed check does not skip that.
    const forms::ErrorHandler previous = forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    for (const auto& c : cases) {
        // The damage adds up, since all cases share one database. The motors table must therefore
        // go before the declaration, whose loss would stop the copy earlier. An entry without a
        // type only does its damage and leaves it for the next case: the first save is already
        // short of two columns.
        JobDb->Execute(QString::fromLatin1(c.damage));
        if (!c.type) continue;
        Aithsh& f = Open(c.type);
        f.Show();
        Fill(f);
        f.Text1_GotFocus(0);
        // Empties the log after the form is filled, so that the error message found below must
        // come from this press.
        forms::Script::ClearLog();
        ended = 0;
        f.Command1[c.button]->click();
        EXPECT_EQ(ended, 0) << c.damage;
        EXPECT_TRUE(testsupport::Logged(Prompt::Message, QStringLiteral("Λάθος με αριθμό "))) << c.damage;
        EXPECT_EQ(Rows(QStringLiteral("typosA")), 0) << c.damage;
        EXPECT_EQ(Stored("Kinhthres_TypoyB", "Eidos").toText(), QStringLiteral("ΠΑΛΙΟ")) << c.damage;
        // The declaration's own values came over before its motors were read.
        if (c.button != 4 || std::string_view(c.type) == "a") {
            // The first case is left out: there the copy had already put ΚΑΤ into the box when the
            // missing motors table stopped it. In the others the entry made by Fill must survive.
            EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("ΟΝΟΜΑ 0")) << c.damage;
        }
        EXPECT_TRUE(f.Unsaved) << c.damage;
        form.reset();
    }
    forms::SetErrorHandler(previous);
}

} // namespace
