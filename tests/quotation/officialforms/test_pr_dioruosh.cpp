// The print-position correction dialog: a new job's values and names, the
// page menu it names, typing and leaving its boxes, the copying down, the
// size modes, the values beyond their columns, and what its buttons store.
#include "platform/runtime/Runtime.h"
#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "quotation/officialforms/PrintCorrection.h"
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include <cstdlib>
#include <memory>

namespace {

// Opens the correction dialog on a print window and checks three places after each action: the
// boxes, the job's row in Uesh_ektypvshs, and ParamText, through which the dialog tells which
// button ended it. The dialog is given a pointer to the print window and writes page names into
// its menu, so the print window has to outlive it.
class CorrectionTest : public testsupport::OfficialFormsTest {
protected:
    // The dialog goes first because it was built on the print window. Both go before the base
    // class takes down what they were opened on.
    void TearDown() override
    {
        dialog.reset();
        print.reset();
        OfficialFormsTest::TearDown();
    }
    // Every call discards the former pair of windows, so a reference from an earlier Open() must
    // not be used afterwards. The old dialog is dropped before print is assigned, as that
    // assignment destroys the window the dialog points to. Load() comes before showing, so the
    // boxes are filled by the time the dialog becomes active.
    Pr_dioruosh_ektypvshs& Open()
    {
        dialog.reset();
        print = std::make_unique<Ektypvsh_dhlvshs>(nullptr);
        dialog = std::make_unique<Pr_dioruosh_ektypvshs>(print.get());
        dialog->Load();
        ShowActive(dialog.get());
        return *dialog;
    }
    // The column name is put into the statement as text, so it may also be an expression. No where
    // clause is needed, as the table is meant to hold a single row. The snapshot is opened anew at
    // each call and so sees what the last button stored.
    rt::Variant Stored(const QString& column)
    {
        dao::RecordsetPtr rs = JobDb->OpenRecordset(QStringLiteral("select %1 from Uesh_ektypvshs").arg(column),
                                                    dao::dbOpenSnapshot);
        return rs->Fields(0).Value();
    }
    // Declared before the dialog, so that it is also destroyed after it should TearDown not have
    // emptied them.
    std::unique_ptr<Ektypvsh_dhlvshs> print;
    std::unique_ptr<Pr_dioruosh_ektypvshs> dialog;
};

TEST_F(CorrectionTest, ANewJobShowsTheFirstValuesAndNamesThePages)
{
    Pr_dioruosh_ektypvshs& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Διόρθωση θέσης εκτύπωσης"));
    for (int i = 0; i < 18; ++i) EXPECT_EQ(d.Text1[i]->Text(), QStringLiteral("0,0")) << i;
    // The last four boxes, unlike the first eighteen, do not start at zero. Box 19 already shows
    // five characters, a width that a test below comes back to.
    EXPECT_EQ(d.Text1[18]->Text(), QStringLiteral("16,0"));
    EXPECT_EQ(d.Text1[19]->Text(), QStringLiteral("150,0"));
    EXPECT_EQ(d.Text1[20]->Text(), QStringLiteral("11,0"));
    EXPECT_EQ(d.Text1[21]->Text(), QStringLiteral("88,0"));
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(d.Text2[i]->Text(), QStringLiteral("0")) << i;
        EXPECT_EQ(d.Label2[i]->Caption(), QStringLiteral("0")) << i;
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.Text3[i]->Text(), QStringLiteral("0")) << i;
    EXPECT_TRUE(d.Option1[0]->Value());
    EXPECT_FALSE(d.Option1[1]->Value());
    EXPECT_EQ(d.Check1[0]->Value(), 0);
    EXPECT_EQ(d.dEdit1[3]->Value(), 1);
    EXPECT_EQ(d.dEdit1[1]->Value(), 1);
    EXPECT_EQ(d.dEdit1[2]->Value(), 0);
    EXPECT_EQ(d.dEdit1[0]->Value(), 0);
    EXPECT_EQ(d.Label1[21]->Caption(), QStringLiteral("Πίνακα "));
    // Three columns of labels name the same floors and must agree. Label 1 is the ground floor and
    // label r is flat r - 1, so label 8 reads Διαμέρισμα 7.
    for (auto* names : {&d.Label1, &d.Label5, &d.Label4}) {
        EXPECT_EQ((*names)[1]->Caption(), QStringLiteral("Ισόγειο"));
        for (int r = 2; r <= 8; ++r) EXPECT_EQ((*names)[r]->Caption(), QStringLiteral("Διαμέρισμα %1").arg(r - 1));
    }
    // The dialog has filled the print window's menu as well. Its entries go in tens: after the two
    // application pages at 10 and 20, the ground floor is at 30 and flat n at 30 + 10 * n, which
    // puts flat 7 at 100.
    EXPECT_EQ(print->sel[10]->Caption(), QStringLiteral("1η σελ. αίτησης"));
    EXPECT_EQ(print->sel[20]->Caption(), QStringLiteral("2η σελ. αίτησης"));
    EXPECT_EQ(print->sel[30]->Caption(), QStringLiteral("Ισόγειο"));
    EXPECT_EQ(print->sel[100]->Caption(), QStringLiteral("Διαμέρισμα 7"));
    EXPECT_EQ(print->se->Caption(), QStringLiteral("Ππήγαινε στη σελίδα . . "));
}

// Takes one dialog through typing, copying, limiting and printing, then checks the stored row. The
// steps build on one another: the numbers expected at the end come from boxes filled early on.
TEST_F(CorrectionTest, TypedValuesLeftBoxesAndTheCopyingDown)
{
    Pr_dioruosh_ektypvshs& d = Open();
    d.Text1[0]->SetText(QString());
    // A typed point becomes the decimal comma, so 1.5 and 1,5 are the same entry.
    TypeAndLeave(d.Text1[0], QStringLiteral("1.5"));
    EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("1,5"));
    // The page shifts take digits only.
    d.Text1[20]->SetText(QString());
    // Here the point is dropped rather than turned into a comma, which makes 15 out of the same
    // keys. The row later holds 1500 for it.
    TypeAndLeave(d.Text1[20], QStringLiteral("1.5"));
    EXPECT_EQ(d.Text1[20]->Text(), QStringLiteral("15"));

    // Contents of boxes 4, 6 and so on to 16 before box 2 is left. Values up to 0,5 and text that
    // is no number give way to the copy, while 0,6 and 3 count as set by the user and stay.
    const char* const before[] = {"0", "0,4", "0,5", "3", "0,6", "abc", "0"};
    for (int k = 0; k < 7; ++k) d.Text1[4 + 2 * k]->SetText(QString::fromUtf8(before[k]));
    d.Text1[2]->SetText(QString());
    TypeAndLeave(d.Text1[2], QStringLiteral("12"));
    const char* const after[] = {"12", "12", "12", "3", "0,6", "12", "12"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(d.Text1[4 + 2 * k]->Text(), QString::fromUtf8(after[k])) << 4 + 2 * k;
    // The copying goes down its own column: box 0 stands outside it, and the odd boxes belong to
    // the neighbouring one.
    EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("1,5"));
    EXPECT_EQ(d.Text1[5]->Text(), QStringLiteral("0,0"));

    // An emptied width box becomes 0; the ground floor's zoom copies down.
    d.Text2[5]->SetText(QString());
    TypeAndLeave(d.Text2[5], QString());
    EXPECT_EQ(d.Text2[5]->Text(), QStringLiteral("0"));
    d.Text3[0]->SetText(QString());
    TypeAndLeave(d.Text3[0], QStringLiteral("120"));
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(d.Text3[i]->Text(), QStringLiteral("120")) << i;
    // The panel's zoom is not a floor and takes no copy from the ground floor.
    EXPECT_EQ(d.Text3[8]->Text(), QStringLiteral("0"));

    // A shift beyond its column becomes the nearest value it holds, and says so.
    forms::Script::ClearLog();
    d.Text1[18]->SetText(QString());
    // The row holds hundredths in a column that ends at 32767, so the largest shift is 327,67.
    // 9999 would need 999900.
    TypeAndLeave(d.Text1[18], QStringLiteral("9999"));
    EXPECT_EQ(d.Text1[18]->Text(), QStringLiteral("327,67"));
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("Η τιμή πρέπει να είναι από -327,68 έως 327,67"));
    // The balloon's place is worked out again here, independently of the dialog: the form, the
    // frame inside it and the box inside the frame, all in twips, then 500 to the right and 600
    // down. Dividing by TwipsPerPixel gives the pixels that the log records.
    const double x = forms::TwipsLeft(&d) + forms::TwipsLeft(d.SSFrame1[1]) + d.Text1[18]->Left() + 500;
    const double y = forms::TwipsTop(&d) + forms::TwipsTop(d.SSFrame1[1]) + d.Text1[18]->Top() + 600;
    EXPECT_EQ(forms::Script::Log()[0].position, QPointF(x / forms::TwipsPerPixel, y / forms::TwipsPerPixel));

    // The panel's zoom takes letters and stores them as 0.
    d.Text3[8]->SetText(QStringLiteral("abc"));
    // Clicking size mode 2 also clears mode 1, which a new job has set. The modes exclude one
    // another although each is a control with a value of its own.
    QTest::mouseClick(d.dEdit1[2], Qt::LeftButton);
    EXPECT_EQ(d.dEdit1[0]->Value(), 0);
    EXPECT_EQ(d.dEdit1[1]->Value(), 0);
    QTest::mouseClick(d.Option1[1], Qt::LeftButton);
    d.Command1[0]->click();
    EXPECT_EQ(ParamText, QStringLiteral("kanoniko"));
    EXPECT_FALSE(d.isVisible());
    // Shifts are stored a hundredfold: 1,5 becomes 150 and the copied 12 becomes 1200. The zooms
    // further down are stored as whole numbers, so 120 stays 120.
    EXPECT_EQ(Stored(QStringLiteral("t1_0")).toInt(), 150);
    EXPECT_EQ(Stored(QStringLiteral("t1_4")).toInt(), 1200);
    EXPECT_EQ(Stored(QStringLiteral("t1_18")).toInt(), 32767);
    EXPECT_EQ(Stored(QStringLiteral("t1_20")).toInt(), 1500);
    EXPECT_EQ(Stored(QStringLiteral("t3_8")).toInt(), 0);
    EXPECT_EQ(Stored(QStringLiteral("t3_1")).toInt(), 120);
    EXPECT_EQ(Stored(QStringLiteral("leyko_xarti")).toInt(), 0);
    EXPECT_EQ(Stored(QStringLiteral("dedit1_2")).toInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("dedit1_1")).toInt(), 0);

    // The next opening shows them again.
    Pr_dioruosh_ektypvshs& e = Open();
    // The former dialog no longer exists at this point, so these values can have come from nowhere
    // but the row.
    EXPECT_EQ(e.Text1[0]->Text(), QStringLiteral("1,5"));
    EXPECT_TRUE(e.Option1[1]->Value());
    EXPECT_EQ(e.dEdit1[2]->Value(), 1);
}

// A stored value shows with its decimal and can be wider than the four
// characters a box takes (the front page's 150,0 of every new job): entering
// the box selects all of it, so what is typed replaces it.
TEST_F(CorrectionTest, EnteringABoxWiderThanItsLengthSelectsAllOfIt)
{
    Pr_dioruosh_ektypvshs& d = Open();
    // Each case names the box, the text it shows on entry, what is typed over it, and what must be
    // left. Two of the shown texts are longer than four characters and one is exactly four.
    struct Case {
        int box;
        QString shown, typed, left;
    } cases[] = {
        {19, QStringLiteral("150,0"), QStringLiteral("149"), QStringLiteral("149")},
        {2, QStringLiteral("-327,7"), QStringLiteral("12"), QStringLiteral("12")},
        {21, QStringLiteral("88,0"), QStringLiteral("90"), QStringLiteral("90")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // SetText puts in the whole text regardless of the limit on typing, as happens when a
        // stored value is loaded.
        d.Text1[c.box]->SetText(c.shown);
        forms::Script::ClearLog();
        TypeAndLeave(d.Text1[c.box], c.typed);
        // If just the first four characters were selected, 149 typed over 150,0 would leave 1490,
        // ten times the value meant. Leaving the box adds no ",0" to what was typed.
        EXPECT_EQ(d.Text1[c.box]->Text(), c.left);
        EXPECT_TRUE(forms::Script::Log().empty());
    }
    d.Command1[0]->click();
    EXPECT_EQ(Stored(QStringLiteral("t1_19")).toInt(), 14900);
    EXPECT_EQ(Stored(QStringLiteral("t1_2")).toInt(), 1200);
}

// A row another program wrote (a damaged or foreign job file) can hold
// values that are no numbers: the dialog opens with them as 0 and the rest
// of the row as stored.
TEST_F(CorrectionTest, ValuesThatAreNoNumbersOpenAsZero)
{
    // The dialog has not been opened yet, and an update changes nothing when there is no row.
    // Making sure of the row first gives the bad values a place to go.
    PrintCorrection::EnsureRow(*JobDb);
    WriteAsAnotherProgram(
        "update uesh_ektypvshs set t1_0 = 'abc', t1_3 = x'00ff', t2_0 = 'πλάτος', L2_1 = 'x', "
        "t3_8 = 'μισό', t1_2 = 250");
    Pr_dioruosh_ektypvshs& d = Open();
    EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("0,0"));
    EXPECT_EQ(d.Text1[3]->Text(), QStringLiteral("0,0"));
    // The sound value among the bad ones: 250 hundredths must still show as 2,5. Opening every box
    // as 0 would not be enough to pass.
    EXPECT_EQ(d.Text1[2]->Text(), QStringLiteral("2,5"));
    EXPECT_EQ(d.Text2[0]->Text(), QStringLiteral("0"));
    EXPECT_EQ(d.Label2[1]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(d.Text3[8]->Text(), QStringLiteral("0"));
    EXPECT_EQ(d.Text1[19]->Text(), QStringLiteral("150,0"));
}

// Both ends of the column's range, -32768 and 32767, are legal values and must make the trip to
// the box and back unchanged. Showing them with one decimal would give 327,7, which is 32770 when
// read back and would raise a warning nobody caused.
TEST_F(CorrectionTest, AStoredLimitComesBackWithoutAWarningAndStaysAsItWas)
{
    JobDb->Execute(QStringLiteral("update Uesh_ektypvshs set t1_18 = 32767, t1_1 = -32768"));
    Pr_dioruosh_ektypvshs& d = Open();
    // The boxes show the limits as stored.
    EXPECT_EQ(d.Text1[18]->Text(), QStringLiteral("327,67"));
    EXPECT_EQ(d.Text1[1]->Text(), QStringLiteral("-327,68"));
    forms::Script::ClearLog();
    // Passing through the boxes and printing store them as they were, unasked.
    TypeAndLeave(d.Text1[18], QString());
    // Typing nothing enters and leaves the box, so the check made on leaving runs on the text as
    // shown.
    TypeAndLeave(d.Text1[1], QString());
    d.Command1[0]->click();
    EXPECT_EQ(ParamText, QStringLiteral("kanoniko"));
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_EQ(Stored(QStringLiteral("t1_18")).toInt(), 32767);
    EXPECT_EQ(Stored(QStringLiteral("t1_1")).toInt(), -32768);
    EXPECT_EQ(d.Text1[18]->Text(), QStringLiteral("327,67"));

    // A value typed past the limit is still limited and told.
    const char* const beyond[] = {"327,8", "-327,8", "327,71"};
    // The dialog is opened again for each text, and the text is set without leaving the box, so
    // the limit has to be applied by the button. Button 2 is the cancel button, which stores the
    // values as well.
    for (const char* text : beyond) {
        Pr_dioruosh_ektypvshs& e = Open();
        forms::Script::ClearLog();
        e.Text1[0]->SetText(QString::fromLatin1(text));
        e.Command1[2]->click();
        EXPECT_EQ(forms::Script::Log().size(), 1u) << text;
        // The lower end reaches one step further than the upper: -327,8 is held at -32768, while
        // 327,8 and 327,71 are held at 32767.
        EXPECT_EQ(std::abs(Stored(QStringLiteral("t1_0")).toInt()), text[0] == '-' ? 32768 : 32767) << text;
    }
}

// Cancelling stores the boxes too, and what it must leave alone are columns that another writer
// changed while the dialog was open. Writing the row back as it was read at opening would undo
// that change.
TEST_F(CorrectionTest, CancelStoresTheDialogsColumnsOnly)
{
    Pr_dioruosh_ektypvshs& d = Open();
    d.Text3[8]->SetText(QStringLiteral("2,5"));
    d.Text1[1]->SetText(QStringLiteral("-400"));
    // The drawing editor, through a connection of its own, renames a flat
    // and measures a sketch meanwhile.
    {
        // A second connection to the same file stands in for the other program. It is closed
        // before the button is pressed, so it cannot stand in the way of the dialog's own store.
        dao::DatabasePtr editor = dao::OpenDatabase(dir.filePath(CurrentFile));
        editor->Execute(QStringLiteral("update Uesh_ektypvshs set onoma_diamer_201 = 'Κατάστημα', L2_3 = 120"));
        editor->Close();
    }
    forms::Script::ClearLog();
    d.Command1[2]->click();
    EXPECT_EQ(ParamText, QStringLiteral("out"));
    EXPECT_FALSE(d.isVisible());
    // Rounded half to even; a hundredfold below the column is its least value.
    EXPECT_EQ(Stored(QStringLiteral("t3_8")).toInt(), 2);
    // -400 would be -40000 in hundredths, so the column gets its least value, -32768. The box is
    // corrected to match, and one message says so.
    EXPECT_EQ(Stored(QStringLiteral("t1_1")).toInt(), -32768);
    EXPECT_EQ(d.Text1[1]->Text(), QStringLiteral("-327,68"));
    EXPECT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(Stored(QStringLiteral("onoma_diamer_201")).toText(), QStringLiteral("Κατάστημα"));
    // The dialog read this column as 0 when it opened and shows such measures in its labels.
    // Storing what it shows would have overwritten the 120.
    EXPECT_EQ(Stored(QStringLiteral("L2_3")).toInt(), 120);
    // The dialog is hidden but still owned by the fixture, so its trial print button can be
    // clicked for the text it leaves in ParamText.
    d.Command1[1]->click();
    EXPECT_EQ(ParamText, QStringLiteral("dokimh"));
}

TEST_F(CorrectionTest, ARowThatCannotBeStoredHoldsAPrintButLetsCancelLeave)
{
    Pr_dioruosh_ektypvshs& d = Open();
    // The row goes from under the dialog: every store is refused.
    {
        dao::DatabasePtr other = dao::OpenDatabase(dir.filePath(CurrentFile));
        other->Execute(QStringLiteral("delete from Uesh_ektypvshs"));
        other->Close();
    }
    // A mark that no button writes, which makes it visible whether ParamText was left alone.
    ParamText = QStringLiteral("-");
    // Both print buttons must stay in the dialog after a refused store, as printing would go on
    // with values that are not in the row.
    for (int button : {0, 1}) {
        forms::Script::ClearLog();
        d.Command1[button]->click();
        EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 1u) << button;
        EXPECT_TRUE(d.isVisible()) << button;
        EXPECT_EQ(ParamText, QStringLiteral("-")) << button;
    }
    forms::Script::ClearLog();
    // Cancel tells of the failure as well but closes all the same. Otherwise the user could not
    // get out of a dialog whose row is gone.
    d.Command1[2]->click();
    EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 1u);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(ParamText, QStringLiteral("out"));
}

TEST_F(CorrectionTest, AJobWithoutTheRowGetsItsFirstValues)
{
    JobDb->Execute(QStringLiteral("delete from Uesh_ektypvshs"));
    Pr_dioruosh_ektypvshs& d = Open();
    EXPECT_EQ(d.Text1[19]->Text(), QStringLiteral("150,0"));
    EXPECT_EQ(d.Label4[8]->Caption(), QStringLiteral("Διαμέρισμα 7"));
    dao::RecordsetPtr rs = JobDb->OpenRecordset(QStringLiteral("select count(*) from Uesh_ektypvshs"), dao::dbOpenSnapshot);
    // Opening puts the missing row back exactly once. A second row would make the queries without
    // a where clause ambiguous.
    EXPECT_EQ(rs->Fields(0).Value().toLong(), 1);
}

// Checks the rules behind the dialog without a window or a database, at the points where they
// change over: the last value that fits and the first that does not, halves, and the ends of the
// copying.
TEST(PrintCorrectionValues, HundredfoldsCopiesAndWholeNumbers)
{
    using namespace PrintCorrection;
    EXPECT_EQ(OffsetValue(QStringLiteral("1,5")).stored, 150);
    EXPECT_EQ(OffsetValue(QStringLiteral("327,67")).stored, 32767);
    EXPECT_FALSE(OffsetValue(QStringLiteral("327,67")).clamped);
    // One hundredth past the end: 32768 no longer fits, so the value is limited and flagged, while
    // 327,67 passes without the flag.
    EXPECT_TRUE(OffsetValue(QStringLiteral("327,68")).clamped);
    EXPECT_EQ(OffsetValue(QStringLiteral("abc")).stored, 0);
    // Halves go to the even neighbour, so 3,5 becomes 4 but 2,5 becomes 2. Ordinary rounding would
    // give 3 for the second.
    EXPECT_EQ(WholeValue(QStringLiteral("3,5")), 4);
    EXPECT_EQ(WholeValue(QStringLiteral("2,5")), 2);
    // Agrees with the rounding above: 0,5 goes to the even 0 and still counts as empty, while 0,6
    // would become 1 and is kept.
    EXPECT_TRUE(TakesCopy(QStringLiteral("0,5")));
    EXPECT_FALSE(TakesCopy(QStringLiteral("0,6")));
    // Targets go in steps of two from the box after the source's row to 17, so box 3 serves the
    // odd boxes from 5 on. Box 0 and the panel's zoom have nothing below them to fill.
    EXPECT_EQ(CopyTargets(Box::Offset, 3), (std::vector<int>{5, 7, 9, 11, 13, 15, 17}));
    EXPECT_TRUE(CopyTargets(Box::Offset, 0).empty());
    EXPECT_TRUE(CopyTargets(Box::Zoom, 8).empty());
}

// The drawing editor and a typed 1,25 store hundredths: each opening shows
// them as stored, and a print that nobody touched stores them again as they
// were, rather than their tenths.
TEST_F(CorrectionTest, StoredHundredthsComeBackAsTheyWere)
{
    // The shown text has at least one decimal and gets a second when the hundredths need it: 150
    // gives 1,5 and 0 gives 0,0, but 125 gives 1,25 and 5 gives 0,05.
    const struct {
        int column;
        int stored;
        const char* shown;
    } cases[] = {
        {4, 125, "1,25"}, {5, 5, "0,05"}, {6, 4, "0,04"}, {7, 150, "1,5"}, {8, 0, "0,0"},
        {19, 15005, "150,05"}, {20, 1100, "11,0"}, {21, 32767, "327,67"}, {9, -32768, "-327,68"},
    };
    for (const auto& c : cases)
        JobDb->Execute(QStringLiteral("update Uesh_ektypvshs set t1_%1 = %2").arg(c.column).arg(c.stored));
    // The second round opens on what the first one printed and stored, so a value that lost a
    // little on each trip would be caught here.
    for (int opening = 0; opening < 2; ++opening) {
        Pr_dioruosh_ektypvshs& d = Open();
        forms::Script::ClearLog();
        for (const auto& c : cases) {
            EXPECT_EQ(d.Text1[c.column]->Text(), QString::fromUtf8(c.shown)) << c.column;
            TypeAndLeave(d.Text1[c.column], QString());
        }
        d.Command1[0]->click();
        EXPECT_TRUE(forms::Script::Log().empty());
        for (const auto& c : cases) EXPECT_EQ(Stored(QStringLiteral("t1_%1").arg(c.column)).toInt(), c.stored) << c.column;
    }
    // Typed hundredths are stored and shown alike.
    Pr_dioruosh_ektypvshs& d = Open();
    // The box shows 0,0 and is not emptied first: entering it selects the text, and the four
    // characters typed replace it. 2,75 is then stored as 275.
    TypeAndLeave(d.Text1[10], QStringLiteral("2.75"));
    d.Command1[0]->click();
    EXPECT_EQ(Stored(QStringLiteral("t1_10")).toInt(), 275);
    // This opening destroys the dialog that d refers to, so the check reads from the new one.
    EXPECT_EQ(Open().Text1[10]->Text(), QStringLiteral("2,75"));
}

} // namespace
