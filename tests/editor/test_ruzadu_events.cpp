// The main window's answers to the drawing control's events, raised through
// the real control's event interface: the status bar and rulers, the rulers'
// scale, the Undo and Redo captions, the arrow keys, Enter and Delete.
#include "editor/KeloRuler.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TabControl.h"
#include "tests/editor/RuzaduFixture.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <cmath>

namespace ruzadutest {
namespace {

// Most tests here run against rec, which plays the drawing control: a test sets what it answers,
// raises an event and reads the calls recorded. Those using StartReal or Shown work with the real
// control instead.
class RuzaduEventsTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Start() { return StartCleared(); }
    // Reads the window directly, so Start must have been called first.
    QString Panel(int n) const { return window->StatusBar1->PanelText(n); }
};

TEST_F(RuzaduEventsTest, AClickCountsTheSelectionIntoTheStatusBar)
{
    auto& w = Start();
    // The zero case shows that an empty selection is written out as a count too, and not as an
    // empty panel.
    for (int32_t selected : {0, 3}) {
        rec.selectedCount = selected;
        Click();
        EXPECT_EQ(Panel(3), QString::number(selected) + QString::fromUtf8(" Επιλεγμένα "));
    }
    // A click while the window is busy is ignored.
    rec.selectedCount = 5;
    {
        // Holds the window busy until the end of the block. The count of 5 must not reach the
        // panel, which keeps the 3 from the click before.
        ruzadu::WindowBusy busy;
        Click();
    }
    EXPECT_EQ(Panel(3), QString::fromUtf8("3 Επιλεγμένα "));
    EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
    EXPECT_TRUE(rec.Called("AutoRedraw True"));
    (void)w;
}

TEST_F(RuzaduEventsTest, TheCursorReadoutFollowsCurrentXYAndSingleToLong)
{
    auto& w = Start();
    rec.cursor[0] = 12.5f;
    rec.cursor[1] = 3;
    rec.pixels[0] = 100;
    rec.pixels[1] = 50;
    int16_t button = 0, shift = 0;
    // The event's own position stays 0, so the 12,5000 expected below can come just from the
    // cursor rec reports.
    float x = 0, y = 0;
    w.cKelo1->Events().MouseMove(button, shift, x, y);
    EXPECT_EQ(Panel(1), QStringLiteral("12,5000"));
    EXPECT_EQ(Panel(2), QStringLiteral("3,0000"));
    EXPECT_EQ(w.cKeloRuler1->Marker(), 100);
    EXPECT_EQ(w.cKeloRuler2->Marker(), 50);

    // SingleToLong failing: the panels keep their text, the markers go.
    rec.pixelsOk = false;
    // A new position that must not appear: the panel would show 99,0000 if it were written before
    // the conversion is known to have worked.
    rec.cursor[0] = 99;
    w.cKelo1->Events().MouseMove(button, shift, x, y);
    EXPECT_EQ(Panel(1), QStringLiteral("12,5000"));
    // A marker of -1 means that none is drawn.
    EXPECT_EQ(w.cKeloRuler1->Marker(), -1);
    EXPECT_EQ(w.cKeloRuler2->Marker(), -1);

    // The cursor off the drawing: empty panels, no markers.
    rec.pixelsOk = true;
    // A good move brings the markers back, so that their going is the work of MouseOut and not
    // left from the failure above.
    w.cKelo1->Events().MouseMove(button, shift, x, y);
    EXPECT_EQ(w.cKeloRuler1->Marker(), 100);
    rec.cursorOver = false;
    w.cKelo1->Events().MouseOut();
    EXPECT_EQ(Panel(1), QString());
    EXPECT_EQ(Panel(2), QString());
    EXPECT_EQ(w.cKeloRuler1->Marker(), -1);
    EXPECT_EQ(w.cKeloRuler2->Marker(), -1);
}

TEST_F(RuzaduEventsTest, BothRulersDrawTheLargerOfTheirSteps)
{
    auto& w = Start();
    // A wide, flat window: the horizontal ruler needs far the larger step.
    float v[4] = {0, 0, 1000, 1};
    // The expected step is asked of the rulers themselves, so the test holds whatever size the
    // window gives them.
    const float across = w.cKeloRuler1->ScaleStep(v[0], v[1], v[2], v[3]);
    const float down = w.cKeloRuler2->ScaleStep(v[0], v[1], v[2], v[3]);
    // With equal steps the checks below could not tell which ruler's step was taken.
    ASSERT_GT(across, down);
    w.cKelo1->Events().ZoomChange(v[0], v[1], v[2], v[3]);
    EXPECT_EQ(w.cKeloRuler1->Step(), across);
    EXPECT_EQ(w.cKeloRuler2->Step(), across);
    // Tall and narrow: the vertical ruler's step wins.
    float t[4] = {0, 0, 1, 1000};
    w.cKelo1->Events().ZoomChange(t[0], t[1], t[2], t[3]);
    // The roles are now swapped, so a window that just took the horizontal ruler's step would fail
    // here.
    EXPECT_EQ(w.cKeloRuler1->Step(), w.cKeloRuler2->ScaleStep(0, 0, 1, 1000));
    EXPECT_EQ(w.cKeloRuler2->Step(), w.cKeloRuler1->Step());
}

TEST(RuzaduRulerTest, MarksAreNumberedWithoutATrailingSeparator)
{
    struct Case {
        double value, step;
        const char* label;
    };
    // The decimals follow the step: 0.125 at a step of 0.005 needs three. Whole numbers keep their
    // zeros, as in 200 and -20, and the rounding noise 1e-9 becomes a plain 0 without a comma.
    for (const Case& c : {Case{5, 5, "5"}, Case{200, 100, "200"}, Case{-20, 10, "-20"}, Case{0.5, 0.5, "0,5"},
                          Case{1e-9, 0.01, "0"}, Case{0.125, 0.005, "0,125"}})
        EXPECT_EQ(ruzadu::KeloRuler::Label(c.value, c.step), QString::fromUtf8(c.label)) << c.value;
}

TEST(RuzaduRulerTest, TheStepIsTheSmallest125StepThatKeepsMarksApart)
{
    // Run alone, the test makes the program's application itself.
    testsupport::App();
    ruzadu::KeloRuler across(Qt::Horizontal), down(Qt::Vertical);
    across.resize(800, 20);
    down.resize(20, 600);
    for (double width : {0.01, 0.37, 1.0, 7.5, 30.0, 120.4, 999.0, 2500.0, 100000.0}) {
        SCOPED_TRACE(width);
        for (ruzadu::KeloRuler* r : {&across, &down}) {
            const double length = r == &across ? 800 : 600;
            // Each ruler gets the tested range on its own axis, x for the horizontal and y for the
            // vertical. The other axis keeps a fixed range of 25, which would spoil the result if
            // it were used.
            const float step = r == &across ? r->ScaleStep(10, -5, float(10 + width), 20)
                                            : r->ScaleStep(-5, 10, 20, float(10 + width));
            ASSERT_GT(step, 0);
            // Splits the step into a power of ten and a factor: 50 gives 10 and 5. The small
            // addition keeps a logarithm just under a whole number from dropping a decade, which
            // would make the factor about 10.
            const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            const double mantissa = step / power;
            EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-4 || std::fabs(mantissa - 2) < 1e-4 ||
                        std::fabs(mantissa - 5) < 1e-4)
                << step;
            // Repeats the rounding to float of the call above, which at width 0.01 is large enough
            // to matter.
            const double range = float(10 + width) - 10.0;
            // Marks at least 40 pixels apart, and the next smaller step would not be.
            EXPECT_GE(step * length / range, ruzadu::KeloRuler::MinMarkPixels * (1 - 1e-4));
            // Goes one place down the 1, 2, 5 series: 5 to 2, 2 to 1, and 1 to 5 of the decade
            // below, which is half the power.
            const double smaller = mantissa > 4 ? 2 * power : mantissa > 1.5 ? power : power / 2;
            EXPECT_LT(smaller * length / range, ruzadu::KeloRuler::MinMarkPixels);
        }
    }
}

TEST_F(RuzaduEventsTest, UndoAndRedoCaptionsNameTheNextSteps)
{
    auto& w = Start();
    struct Case {
        int16_t kind;
        const char* name;                  // nullptr: the plain, disabled entry
    };
    // The named kinds run from 1 to 13. 0, and the values 14 and -1 just outside the range, must
    // give the plain entry.
    const Case cases[] = {{0, nullptr},           {1, "Διαγραφή"},    {2, "Ανέρεση διαγραφής"}, {3, "Δημιουργία"},
                          {4, "Περιστροφή"},      {5, "Καθρέπτισμα"}, {6, "Κλίμακα"},          {7, "Μετακίνηση"},
                          {8, "Μορφοποίηση"},     {9, "Μεγένθηνση"},  {10, "Παραμόρφωση"},     {11, "Πάγωμα"},
                          {12, "Ξεπάγωμα"},       {13, "Αλλαγή"},     {14, nullptr},           {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        rec.undoKind = c.kind;
        // For kind 7 redo gets a kind of its own, so captions fed from the wrong one of the two
        // would show.
        rec.redoKind = c.kind == 7 ? int16_t(2) : c.kind;
        // The window asks the control for both kinds when Change is raised, so they are set
        // beforehand.
        w.cKelo1->Events().Change();
        if (c.name) {
            EXPECT_EQ(w.Menu_Undo->Caption(), QStringLiteral("Undo (") + QString::fromUtf8(c.name) + u')');
            EXPECT_TRUE(w.Menu_Undo->Enabled());
        } else {
            EXPECT_EQ(w.Menu_Undo->Caption(), QStringLiteral("Undo"));
            EXPECT_FALSE(w.Menu_Undo->Enabled());
        }
        if (c.kind == 7) {
            EXPECT_EQ(w.Menu_Redo->Caption(), QString::fromUtf8("Redo (Ανέρεση διαγραφής)"));
        } else if (c.name) {
            EXPECT_EQ(w.Menu_Redo->Caption(), QStringLiteral("Redo (") + QString::fromUtf8(c.name) + u')');
        } else {
            EXPECT_EQ(w.Menu_Redo->Caption(), QStringLiteral("Redo"));
            EXPECT_FALSE(w.Menu_Redo->Enabled());
        }
    }
}

// Checks that the real control reports a creation by the same number that the table above assumes.
TEST_F(RuzaduEventsTest, TheRealControlsUndoRingNamesACreation)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 10, 0, 0, {}), 0);
    w.cKelo1->Events().Change();
    EXPECT_EQ(w.Menu_Undo->Caption(), QString::fromUtf8("Undo (Δημιουργία)"));
    EXPECT_TRUE(w.Menu_Undo->Enabled());
    EXPECT_EQ(w.Menu_Redo->Caption(), QStringLiteral("Redo"));
    EXPECT_FALSE(w.Menu_Redo->Enabled());
}

// The keys are 37 left, 38 up, 39 right and 40 down; 65 and 46 are no arrows. Down is a negative
// y, since y grows upwards in the drawing.
TEST_F(RuzaduEventsTest, ArrowKeysMoveTheSelectionByTheStep)
{
    auto& w = Start();
    // This is the step for an arrow with Shift, Ctrl or Alt, the bits 1, 2 and 4. A bare arrow
    // moves 0,1 here.
    w.Spin1[4]->SetValue(10);
    struct Case {
        int16_t key, shift;
        const char* move;                  // nullptr: no move and no re-select
    };
    // Three selected items appear as an array of 4, because the arrays count from 1 and slot 0
    // holds no item.
    const Case cases[] = {{40, 0, "MoveItems [4] 0 -0,1"}, {38, 0, "MoveItems [4] 0 0,1"},
                          {37, 0, "MoveItems [4] -0,1 0"}, {39, 0, "MoveItems [4] 0,1 0"},
                          {40, 1, "MoveItems [4] 0 -10"},  {39, 2, "MoveItems [4] 10 0"},
                          {37, 4, "MoveItems [4] -10 0"},  {65, 0, nullptr}, {46, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key * 10 + c.shift);
        rec.Clear();
        rec.selectedCount = 3;
        int16_t key = c.key, shift = c.shift;
        w.cKelo1->Events().KeyDown(key, shift);
        if (c.move) {
            ASSERT_EQ(rec.Starting("MoveItems").size(), 1u);
            EXPECT_EQ(rec.Starting("MoveItems")[0], c.move);
            // The items are selected again after the move, so that the next arrow key finds them.
            EXPECT_GT(rec.IndexOf("SelectItems [4]"), rec.IndexOf(c.move));
        } else {
            EXPECT_TRUE(rec.Starting("MoveItems").empty());
            EXPECT_TRUE(rec.Starting("SelectItems").empty());
        }
        // Key and shift are passed by reference; the handler must leave them as they came.
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shift, c.shift);
    }
    // Nothing selected: no call beyond the question.
    rec.Clear();
    rec.selectedCount = 0;
    int16_t key = 40, shift = 0;
    w.cKelo1->Events().KeyDown(key, shift);
    ASSERT_EQ(rec.calls.size(), 1u);
    // A find from the back limited to position 0 tests for a prefix, so the arguments of the call
    // do not matter.
    EXPECT_EQ(rec.calls[0].rfind("GetSelectedHandlesArr", 0), 0u);
}

TEST_F(RuzaduEventsTest, EnterMovesOnAsTabAndDeleteErases)
{
    auto& w = Start();
    w.show();
    // Without an active window the focus would not settle on the box, and the check before the key
    // would stop the test.
    QApplication::setActiveWindow(&w);
    w.Tab1[1]->SetTab(0);
    QWidget* box = w.Text1[0]->Widget();
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    w.Text1[0]->SetText(QStringLiteral("ab"));
    // Enter has to move the focus on without adding anything to the text.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(w.Text1[0]->Text(), QStringLiteral("ab"));

    // Delete released: the erase command, but not with Shift, Ctrl or Alt.
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool erases;
    };
    // Each release is its own key, however the events are laid out in
    // memory: the last one erases again after the others were routed.
    for (const Case& c : {Case{Qt::NoModifier, true}, Case{Qt::ShiftModifier, false},
                          Case{Qt::ControlModifier, false}, Case{Qt::AltModifier, false},
                          Case{Qt::NoModifier, true}}) {
        rec.Clear();
        QTest::keyRelease(box, Qt::Key_Delete, c.modifiers);
        EXPECT_EQ(rec.Called("Command 23"), c.erases);
        // The size is checked too, so that a release with a modifier may not cause some other call
        // either.
        EXPECT_EQ(rec.calls.size(), c.erases ? 1u : 0u);
    }
    rec.Clear();
    // The same handler called directly: Delete alone erases, while Delete with Shift and key 45 do
    // nothing, so one command is recorded for the three calls.
    w.Form_KeyUp(46, 0);
    w.Form_KeyUp(46, 1);
    w.Form_KeyUp(45, 0);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"Command 23"});
}

// The window destroyed while it is active and a panel spin holds the
// focus: the spin's lost-focus handler runs while the window is whole.
TEST_F(RuzaduEventsTest, AWindowDestroyedWithTheFocusInAPanelSpin)
{
    auto& w = Start();
    w.show();
    QApplication::setActiveWindow(&w);
    forms::SpinEdit* spin = w.Spin2[9];
    spin->setFocus();
    // The focus may sit on the spin itself or on an editor inside it.
    ASSERT_TRUE(QApplication::focusWidget() == spin || spin->isAncestorOf(QApplication::focusWidget()));
    // The destruction takes the focus from the spin, and its handler then still reaches into the
    // window.
    window.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(RuzaduEventsTest, BeforeMoveKeepsTheMoveAndExternalLinesStayEmpty)
{
    auto& w = Start();
    std::vector<int32_t> handles{0, 1};
    float dx = 1, dy = 2;
    // Starts as true, so the false below proves that the handler cleared it.
    bool cancel = true;
    w.cKelo1->Events().BeforeMove(handles, dx, dy, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(rec.Called("SetSelectRegionBoundingBox 0 0 300 300"));

    std::string name = "My Map";
    std::vector<float> x1{0, 1}, y1{0, 1}, z1{0, 1}, x2{0, 1}, y2{0, 1}, z2{0, 1};
    w.cKelo1->Events().SetExternalLines(name, x1, y1, z1, x2, y2, z2);
    EXPECT_TRUE(x1.empty());
    EXPECT_TRUE(z2.empty());
    name = "Other";
    // Filled again because the call before emptied it; under another name the array must keep its
    // two elements.
    x1 = {0, 1};
    w.cKelo1->Events().SetExternalLines(name, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(x1.size(), 2u);
}

// The centre C lies where the perpendicular bisector of the two points crosses y = 0, at x = mx +
// m * my, with m the slope and (mx, my) the midpoint. For (0,2) and (4,6) that is 2 + 1 * 4 = 6,
// and both points are at the root of 40 from (6,0). A vertical pair has no slope, and neither has
// a single point, so no arc is drawn.
TEST_F(RuzaduEventsTest, TheTwoPointArcMeetsYZeroAndRefusesAVerticalPair)
{
    auto& w = Start();
    struct Case {
        float x1, y1, x2, y2;
        const char* arc;                   // nullptr: nothing drawn
    };
    // The recorded call lists the second point, then the first, then the centre, each with z.
    const Case cases[] = {
        {0, 2, 4, 6, "Add_Arc 4 6 0 0 2 0 6 0 0  -1 -1 -1 -1"},     // m = 1: C = (2 + 4, 0)
        {0, 3, 4, 3, "Add_Arc 4 3 0 0 3 0 2 0 0  -1 -1 -1 -1"},     // m = 0: C = (mx, 0)
        {5, 1, 5, 9, nullptr},                                     // above each other
        {5, 1, 5, 1, nullptr},                                     // one point
    };
    for (const Case& c : cases) {
        rec.Clear();
        std::string id = "arc_2";
        int32_t n = 2;
        // The points begin at index 1; the leading 0 is a filler and not counted in n.
        std::vector<float> x{0, c.x1, c.x2}, y{0, c.y1, c.y2}, z{0, 0, 0};
        w.cKelo1->Events().SelectedPoints(id, n, x, y, z);
        if (c.arc) {
            EXPECT_EQ(rec.Starting("Add_"), std::vector<std::string>{c.arc});
        } else {
            EXPECT_TRUE(rec.Starting("Add_").empty());
        }
    }
    // Another id, or another count: nothing.
    rec.Clear();
    for (const char* id : {"grammh", "other"}) {
        std::string s = id;
        int32_t n = 2;
        std::vector<float> x{0, 0, 4}, y{0, 2, 6}, z{0, 0, 0};
        w.cKelo1->Events().SelectedPoints(s, n, x, y, z);
    }
    // Here the id and the count both differ from the arc's, and again nothing may be added.
    std::string s = "Porta";
    int32_t three = 3;
    std::vector<float> x{0, 10, 10, 1}, y{0, 20, 12, 1}, z{0, 0, 0, 0};
    w.cKelo1->Events().SelectedPoints(s, three, x, y, z);
    EXPECT_TRUE(rec.Starting("Add_").empty());
}

// On the shown window the user's own clicks: the status bar counts what each
// click left selected, not what was selected before it.
class RuzaduEventsClickTest : public RuzaduRealWindowTest {};

TEST_F(RuzaduEventsClickTest, TheCountIsOfTheSelectionTheClickMade)
{
    const QPoint pointer = QCursor::pos();
    // The clicks move the user's real pointer. The guard puts it back even when an ASSERT leaves
    // the test early.
    const auto putBack = qScopeGuard([pointer] { QCursor::setPos(pointer); });
    auto& w = Shown();
    ruzadu::KeloCalls::ItemPen pen;
    // The diagonal passes through (15,15) and the second line through (44,10), while (30,40) lies
    // clear of both.
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 20, 0, pen), 0);
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 40, 10, 0, 48, 10, 0, pen), 0);
    Pump(50);
    const QString one = QString::fromUtf8("1 Επιλεγμένα "), none = QString::fromUtf8("0 Επιλεγμένα ");
    struct Step {
        float x, y;
        // Refers to the strings one and none above, which live longer than the steps.
        const QString& count;
    };
    // The counts run 1, 0, 1, 1, 0. A panel one click behind would start with 0, 1, 0 and fail at
    // once. The repeated click on the second line shows that an item already selected stays
    // selected.
    for (const Step& s : {Step{15, 15, one}, Step{30, 40, none}, Step{44, 10, one}, Step{44, 10, one},
                          Step{30, 40, none}}) {
        ClickAt(Pixel(s.x, s.y));
        EXPECT_EQ(w.StatusBar1->PanelText(3).toStdString(), s.count.toStdString()) << s.x << " " << s.y;
    }
}

} // namespace
} // namespace ruzadutest
