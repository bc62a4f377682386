// Forms built from their control table, the one event dispatcher, and the
// grid's model: geometry in twips, containers, binding by name, balloons set
// up and forms centred at load, errors of handlers reported, error 381.
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MenuItem.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

using testsupport::App;

// Sizes are in twips, so at 15 twips to the pixel the window is 600 by 400 pixels. CenterWorkArea
// matters to the load test, which moves the form away first and expects the load to centre it.
const forms::FormDef FormsTableWindow = {.caption = "Πελάτες", .width = 9000, .height = 6000,
                               .borderStyle = forms::BorderStyle::FixedSingle, .maxButton = false,
                               .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
                               .font = {.name = "Arial", .size = 12}};

// A row finds its parent by the text of its container field: "Frame1(1)" is element 1 of Frame1,
// and a row with no container goes on the form itself. Rows sharing a name form one control array,
// and its indices may have gaps, such as 0 and 2 for Text1 or 10 and 20 for arxeio. The tests rely
// on these gaps and on the frame standing at index 1.
const forms::ControlDef FormsTableControls[] = {
    {.kind = forms::Kind::Menu, .name = "mnuArxeio", .caption = "Αρχείο"},
    {.kind = forms::Kind::MenuItem, .name = "arxeio", .index = 10, .container = "mnuArxeio", .caption = "Εξοδος", .shortcut = "Ctrl+E"},
    {.kind = forms::Kind::MenuItem, .name = "arxeio", .index = 20, .container = "mnuArxeio", .caption = "Άλλο", .enabled = false},
    {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .rect = {4440, 60, 4200, 3000}, .caption = "Στοιχεία πελάτη"},
    {.kind = forms::Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(1)", .rect = {1560, 380, 2400, 420},
     .maxLength = 5, .toolTip = "Κωδικός", .numericOnly = true, .selectOnFocus = 5, .tabIndex = 2},
    {.kind = forms::Kind::TextBox, .name = "Text1", .index = 2, .container = "Frame1(1)", .rect = {1560, 980, 2400, 420},
     .upperCase = true, .tabIndex = 1},
    {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(1)", .rect = {120, 2000, 780, 660},
     .picture = QStyle::SP_TrashIcon, .pictureSize = 32},
    {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 3, .rect = {120, 5000, 780, 660}, .caption = "Τέλος", .visible = false},
    {.kind = forms::Kind::CheckBox, .name = "SSCheck1", .rect = {120, 4200, 3000, 330}, .caption = "Βάση"},
    {.kind = forms::Kind::Data, .name = "Data1", .index = 0},
    {.kind = forms::Kind::DBList, .name = "DBList1", .index = 0, .rect = {120, 60, 4200, 3900}, .rowSource = "Data1(0)", .listField = "Epvnimia"},
    {.kind = forms::Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(1)", .rect = {120, 1500, 3000, 400}},
    {.kind = forms::Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(1)", .rect = {120, 420, 1400, 360}, .caption = "Κωδικός", .alignment = forms::Alignment::Right},
    {.kind = forms::Kind::Balloon, .name = "Bal1", .index = 0},
};

class TableForm : public forms::Form {
public:
    TableForm()
    {
        // Build has to come before the Bind calls, because they look up by name the controls it
        // creates. A name bound to a plain pointer, such as SSCheck1, has a row without an index;
        // the others are bound as arrays and reached by index.
        Build(FormsTableWindow, FormsTableControls);
        Bind(Frame1, "Frame1");
        Bind(Text1, "Text1");
        Bind(Command1, "Command1");
        Bind(SSCheck1, "SSCheck1");
        Bind(Data1, "Data1");
        Bind(DBList1, "DBList1");
        Bind(G1, "G1");
        Bind(Label1, "Label1");
        Bind(Bal1, "Bal1");
        Bind(mnuArxeio, "mnuArxeio");
        Bind(arxeio, "arxeio");
        Command1.OnClick([this](int Index) { clicks.push_back(Index); });
        // KeyAscii arrives by reference, so a handler could change the key. This one only notes
        // it, and the character goes on into the box.
        Text1.OnKeyPress([this](int Index, int& KeyAscii) { keys.push_back({Index, KeyAscii}); });
        arxeio.OnClick([this](int Index) { clicks.push_back(Index); });
    }
    forms::ControlArray<forms::Frame> Frame1;
    forms::ControlArray<forms::TextBox> Text1;
    forms::ControlArray<forms::CommandButton> Command1;
    forms::CheckBox* SSCheck1 = nullptr;
    forms::ControlArray<forms::DataControl> Data1;
    forms::ControlArray<forms::DBList> DBList1;
    forms::ControlArray<forms::FlexGrid> G1;
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::Balloon> Bal1;
    forms::Menu* mnuArxeio = nullptr;
    forms::ControlArray<forms::MenuItem> arxeio;
    // Shared by the buttons and the menu items. Their indices do not overlap (0 and 3 against 10
    // and 20), so a number alone tells which control was clicked.
    std::vector<int> clicks;
    std::vector<std::pair<int, int>> keys;
    int loads = 0;
    QPoint posAtLoad;
protected:
    void Form_Load() override
    {
        ++loads;
        // Taken inside the load event, so it shows whether the form was already centred when its
        // own load code ran and not merely afterwards.
        posAtLoad = pos();
    }
};

class FormTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before a test creates its first widget.
        App();
        forms::Script::Begin();
    }
    void TearDown() override
    {
        forms::Script::End();
        // The set-up function is global, and the load test installs a lambda that refers to its
        // local vector. Left in place, it would refer to a dead variable when a later form loads.
        forms::SetBalloonSetUp(nullptr);
    }
};

TEST_F(FormTableTest, ControlsAreBuiltInTheirContainersWithTheirProperties)
{
    TableForm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Πελάτες"));
    EXPECT_EQ(f.Text1.Count(), 2);
    EXPECT_TRUE(f.Text1.Exists(2));
    EXPECT_EQ(f.Text1[0]->parentWidget(), f.Frame1[1]);
    EXPECT_EQ(f.Command1[3]->parentWidget(), &f);
    EXPECT_EQ(f.Text1[0]->objectName(), QStringLiteral("Text1(0)"));
    EXPECT_EQ(f.SSCheck1->objectName(), QStringLiteral("SSCheck1"));

    // Geometry in twips, exact, relative to the container; the form's own
    // controls lie below the menu bar.
    EXPECT_EQ(f.Text1[0]->Left(), 1560);
    EXPECT_EQ(f.Text1[0]->Top(), 375);       // 380 twips: the nearest whole pixel
    EXPECT_EQ(f.Text1[0]->Width(), 2400);
    EXPECT_EQ(f.Text1[0]->Height(), 420);
    ASSERT_NE(f.MenuBar(), nullptr);
    // The bar is tall enough to show its menus' captions.
    EXPECT_GE(f.MenuBar()->height(), f.MenuBar()->fontMetrics().height());
    EXPECT_EQ(f.MenuBar()->height(), f.MenuBar()->sizeHint().height());
    // Pixel positions count from the form's top edge, so the bar's height is added to the table's
    // value: 4200 twips are 280 pixels, and the check box stands 280 pixels below the bar.
    EXPECT_EQ(f.SSCheck1->y(), 4200 / forms::TwipsPerPixel + f.MenuBar()->height());
    EXPECT_EQ(f.Frame1[1]->y(), 60 / forms::TwipsPerPixel + f.MenuBar()->height());

    EXPECT_EQ(f.Text1[0]->MaxLength(), 5);
    EXPECT_EQ(f.Text1[0]->ToolTipText(), QStringLiteral("Κωδικός"));
    // Two limits act together here: numericOnly drops the "a", then maxLength 5 keeps the first
    // five of the seven digits left, which gives "12345".
    f.Text1[0]->TypeText(QStringLiteral("1a234567"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("12345"));
    f.Text1[2]->TypeText(QStringLiteral("αβ"));
    EXPECT_EQ(f.Text1[2]->Text(), QStringLiteral("ΑΒ"));
    EXPECT_FALSE(f.Command1[3]->Visible());
    EXPECT_TRUE(f.Command1[0]->Visible());
    EXPECT_FALSE(f.Command1[0]->icon().isNull());
    EXPECT_EQ(f.Command1[0]->iconSize(), QSize(32, 32));
    // The mask removes the vertical part of the alignment, which would otherwise make the
    // comparison with AlignRight fail.
    EXPECT_EQ(f.Label1[0]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The table names the source as the text "Data1(0)"; after Build the list holds a pointer to
    // that very control.
    EXPECT_EQ(f.DBList1[0]->RowSource(), f.Data1[0]);
    EXPECT_EQ(f.DBList1[0]->ListField(), QStringLiteral("Epvnimia"));
    EXPECT_EQ(f.arxeio[10]->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_FALSE(f.arxeio[20]->Enabled());
    EXPECT_EQ(f.mnuArxeio->Caption(), QStringLiteral("Αρχείο"));

    // Tab order: the table's tab indices first.
    EXPECT_EQ(f.Text1[2]->nextInFocusChain(), f.Text1[0]);
}

// Checks that a handler set once on an array hears its elements and is told which one raised the
// event, for buttons, menu items and text boxes alike.
TEST_F(FormTableTest, EventsOfArraysReachTheirHandlerWithTheirIndex)
{
    TableForm f;
    f.Command1[0]->click();
    // Setting the value to true counts as a click, here on the button the table made invisible.
    f.Command1[3]->SetValue(true);
    f.arxeio[10]->trigger();
    EXPECT_EQ(f.clicks, (std::vector<int>{0, 3, 10}));
    f.Text1[2]->TypeText(QStringLiteral("x"));
    f.Text1[0]->TypeText(QStringLiteral("7"));
    // Text1(2) turns its text to upper case, yet the handler sees the small 'x': KeyPress comes
    // before the conversion.
    EXPECT_EQ(f.keys, (std::vector<std::pair<int, int>>{{2, 'x'}, {0, '7'}}));
}

TEST_F(FormTableTest, LoadSetsUpTheBalloonsAndCentresTheForm)
{
    std::vector<forms::Balloon*> setUp;
    // The function must be installed before Load, which runs it on the form's balloon. The pointer
    // kept here is compared with Bal1(0), and the width of 300 proves that the function received
    // the real control and not a copy.
    forms::SetBalloonSetUp([&](forms::Balloon& b) {
        setUp.push_back(&b);
        b.SetProperty(forms::BalloonTextWidth, 300);
    });
    TableForm f;
    // Moves the form to the corner so that a load which did not centre it would leave a different
    // position behind.
    f.Move(0, 0);
    f.Load();
    ASSERT_EQ(setUp.size(), 1u);
    EXPECT_EQ(setUp[0], f.Bal1[0]);
    EXPECT_EQ(f.Bal1[0]->Property(forms::BalloonTextWidth).toLong(), 300);
    // CenteredTwips answers in twips while pos() is in pixels, hence the division of both
    // coordinates before comparing.
    const QPoint centred = forms::CenteredTwips(win32::WorkArea(), f.Width(), f.Height());
    EXPECT_EQ(f.posAtLoad, QPoint(centred.x() / forms::TwipsPerPixel, centred.y() / forms::TwipsPerPixel));
    // A second Load on a loaded form must not run Form_Load again, so the counter stays at 1.
    f.Load();
    EXPECT_EQ(f.loads, 1);
}

TEST_F(FormTableTest, BindingAWrongNameOrKindIsAProgrammingError)
{
    struct Wrong : forms::Form {
        explicit Wrong(int which)
        {
            // The table itself is good, so Build succeeds and the error can only come from the
            // Bind chosen by which: a name with no row, an array of another kind, or index 1 of
            // Text1, which has elements 0 and 2 only.
            Build({.caption = "W"}, FormsTableControls);
            forms::ControlArray<forms::TextBox> boxes;
            forms::TextBox* box = nullptr;
            if (which == 0) Bind(boxes, "Text9");
            if (which == 1) Bind(boxes, "Command1");
            if (which == 2) Bind(box, "Text1", 1);
        }
    };
    for (int which : {0, 1, 2}) EXPECT_THROW(Wrong w(which), std::logic_error) << which;

    // Here Build itself throws, because no row of the table creates the container "Frame9(0)".
    struct Orphan : forms::Form {
        Orphan()
        {
            static const forms::ControlDef table[] = {
                {.kind = forms::Kind::Label, .name = "Label1", .container = "Frame9(0)"}};
            Build({.caption = "O"}, table);
        }
    };
    EXPECT_THROW(Orphan o, std::logic_error);
}

// --- the dispatcher -------------------------------------------------------

class DispatchTest : public FormTableTest {
protected:
    void SetUp() override
    {
        FormTableTest::SetUp();
        // The handler is global and captures this, so it must not outlive the fixture; the one it
        // replaces is kept for TearDown. CurrentEvent still names the failing event while the
        // handler runs. Only an rt::Error adds to numbers, so that list can be shorter than
        // reports.
        previous = forms::SetErrorHandler([this](const std::exception& e) {
            reports.push_back(std::string(forms::CurrentEvent()) + ": " + e.what());
            if (auto* rte = dynamic_cast<const rt::Error*>(&e)) numbers.push_back(rte->Number());
        });
    }
    void TearDown() override
    {
        forms::SetErrorHandler(previous);
        FormTableTest::TearDown();
    }
    forms::ErrorHandler previous;
    std::vector<std::string> reports;
    std::vector<int> numbers;
};

TEST_F(DispatchTest, AnErrorLeavingAnyHandlerIsReportedWithItsEvent)
{
    TableForm f;
    const auto fail = [] { throw rt::Error(5); };
    f.Command1[0]->Click = fail;
    f.SSCheck1->Click = fail;
    f.arxeio[10]->Click = fail;
    f.mnuArxeio->Click = fail;
    f.Text1[2]->KeyPress = [](int&) { throw rt::Error(13); };
    f.Text1[0]->GotFocus = fail;
    // The grid needs two rows and two columns before cell (1, 1) can be clicked below.
    f.G1[0]->SetRows(2);
    f.G1[0]->SetCols(2);
    f.G1[0]->Click = fail;
    f.G1[0]->RowColChange = [] { throw std::runtime_error("plain"); };
    // This list is not in the table, so it gets its object name by hand, which is the name the
    // report uses. The form is its parent and deletes it.
    auto* list = new forms::ListBox(&f);
    list->setObjectName(QStringLiteral("List1"));
    list->AddItem(QStringLiteral("α"));
    list->Click = fail;
    // The counter is global and may already hold errors of earlier tests, so only its growth is
    // compared.
    const int before = forms::ReportedErrors();

    f.Command1[0]->click();
    f.SSCheck1->SetValue(1);
    f.arxeio[10]->trigger();
    // A top-level menu has no trigger of its own to call here; its Click is raised when the menu
    // is about to open, which the signal imitates.
    emit f.mnuArxeio->aboutToShow();
    f.Text1[2]->TypeText(QStringLiteral("a"));
    f.Text1[0]->setFocus();
    // The form is never shown, so setFocus alone delivers no focus event. The event is sent by
    // hand, and GotFocus is therefore reported once.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f.Text1[0], &in);
    // One click gives two reports: the current cell moves first, so RowColChange comes before
    // Click in the expected list.
    f.G1[0]->ClickCell(1, 1);
    list->SetListIndex(0);
    forms::Dispatch("Timer1.Timer", [] { throw 42; });   // not even a standard exception

    const std::vector<std::string> expected = {
        "Command1(0).Click: Invalid procedure call or argument",
        "SSCheck1.Click: Invalid procedure call or argument",
        "arxeio(10).Click: Invalid procedure call or argument",
        "mnuArxeio.Click: Invalid procedure call or argument",
        "Text1(2).KeyPress: Type mismatch",
        "Text1(0).GotFocus: Invalid procedure call or argument",
        "G1(0).RowColChange: plain",
        "G1(0).Click: Invalid procedure call or argument",
        "List1.Click: Invalid procedure call or argument",
        "Timer1.Timer: an error that is no standard exception"};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(forms::ReportedErrors() - before, int(expected.size()));
    // Eight numbers stand against ten reports, since the runtime_error from the grid and the
    // thrown 42 carry none.
    EXPECT_EQ(numbers, (std::vector<int>{5, 5, 5, 5, 13, 5, 5, 5}));
    // The box took the key: the handler's error does not refuse it.
    EXPECT_EQ(f.Text1[2]->Text(), QStringLiteral("A"));
}

// lexor and the drawing editor show an error no handler caught and go on:
// the box carries the number, the Greek text and the program's title.
TEST_F(DispatchTest, TheGoOnHandlerShowsTheErrorWithTheProgramsTitle)
{
    // Replaces the fixture's recording handler for this test, so errors show up in the script's
    // log and not in reports. TearDown puts back the handler that was there before the fixture.
    forms::SetErrorHandler(forms::ShowErrorAndGoOn);
    const QString title = forms::ProgramTitle();
    forms::SetProgramTitle(QStringLiteral("lexor"));
    forms::Script::Begin();
    forms::Dispatch("mnuOpen.Click", [] { throw rt::Error(53); });
    forms::Dispatch("Timer1.Timer", [] { throw std::runtime_error("plain"); });
    ASSERT_EQ(forms::Script::Log().size(), 2u);
    const forms::Prompt& first = forms::Script::Log()[0];
    EXPECT_EQ(first.kind, forms::Prompt::Message);
    EXPECT_EQ(first.text, forms::ErrorText(53, rt::GreekDescription(rt::Error(53))));
    EXPECT_TRUE(first.text.startsWith(QStringLiteral("Λάθος με αριθμό 53 και περιγραφή ")));
    EXPECT_EQ(first.style, forms::vbCritical);
    EXPECT_EQ(first.title, QStringLiteral("lexor"));
    // An exception that is no rt::Error has no number of its own and is shown as 51, with its own
    // text as the description.
    EXPECT_EQ(forms::Script::Log()[1].text, QStringLiteral("Λάθος με αριθμό 51 και περιγραφή plain"));
    forms::Script::End();
    forms::SetProgramTitle(title);
}

TEST_F(DispatchTest, AMissingControlArrayElementRaises340AndLeavesTheArray)
{
    struct Three : forms::Form {
        Three()
        {
            static const forms::ControlDef table[] = {
                {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 0, .rect = {0, 0, 900, 300}},
                {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 1, .rect = {0, 400, 900, 300}},
                {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 2, .rect = {0, 800, 900, 300}}};
            Build({.caption = "T"}, table);
            Bind(Command1, "Command1");
            // A handler that reaches for an element the array does not have.
            Command1.OnClick([this](int) { Command1[5]->SetEnabled(false); });
        }
        forms::ControlArray<forms::CommandButton> Command1;
    } f;
    f.Command1[0]->click();
    // An assertion that stops the test, because the next line reads reports[0].
    ASSERT_EQ(numbers, (std::vector<int>{340}));
    EXPECT_EQ(reports[0], "Command1(0).Click: Control array element does not exist");
    // If looking up element 5 had inserted it, as a map's operator[] would, the upper bound would
    // now be 5 and the count 4.
    EXPECT_EQ(f.Command1.UBound(), 2);
    EXPECT_EQ(f.Command1.Count(), 3);
    EXPECT_FALSE(f.Command1.Exists(5));
    // Every element is still there, so a walk over the array is safe.
    int enabled = 0;
    for (const auto& [index, button] : f.Command1) enabled += button->isEnabled() ? 1 : 0;
    EXPECT_EQ(enabled, 3);
}

TEST_F(DispatchTest, FormKeyPreviewAndUnloadGoThroughTheDispatcher)
{
    struct Failing : forms::Form {
        Failing()
        {
            static const forms::ControlDef table[] = {
                {.kind = forms::Kind::TextBox, .name = "Text1", .rect = {0, 0, 1500, 300}}};
            // With keyPreview on, the form's KeyPress is called for a key sent to the text box.
            // Without it the key would cause no error at form level, and the first number would be
            // missing.
            Build({.caption = "F", .keyPreview = true}, table);
            Bind(Text1, "Text1");
        }
        forms::TextBox* Text1 = nullptr;
        void Form_KeyPress(int&) override { throw rt::Error(6); }
        void Form_Unload(int&) override { throw rt::Error(7); }
    } f;
    // Reports name the form by its object name, not by its caption "F".
    f.setObjectName(QStringLiteral("FR_Test"));
    f.Show();
    QTest::keyClick(f.Text1, Qt::Key_A);
    f.close();
    ASSERT_EQ(numbers, (std::vector<int>{6, 7}));
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // message after it open.
    EXPECT_EQ(reports[0].rfind("FR_Test.KeyPress", 0), 0u);
    EXPECT_EQ(reports[1].rfind("FR_Test.Unload", 0), 0u);
}

// --- the grid ----------------------------------------------------------

TEST_F(FormTableTest, GridCellsOutOfRangeRaiseError381)
{
    forms::FlexGrid g;
    g.SetRows(3);
    g.SetCols(2);
    struct Case { int row, col; };
    // With 3 rows and 2 columns the valid cells are rows 0 to 2 and columns 0 to 1. The cases step
    // just below and just past each edge, then far outside both.
    const Case bad[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {100, 100}};
    for (const Case& c : bad) {
        // Each bad cell is tried twice, first reading and then writing, since both ways need the
        // range check.
        for (int set = 0; set < 2; ++set) {
            try {
                if (set) g.SetTextMatrix(c.row, c.col, QStringLiteral("x"));
                else (void)g.TextMatrix(c.row, c.col);
                ADD_FAILURE() << "no error for " << c.row << "," << c.col;
            } catch (const rt::Error& e) {
                EXPECT_EQ(e.Number(), 381);
                EXPECT_EQ(e.Description(), rt::StandardDescription(381));
            }
        }
    }
    EXPECT_THROW(g.SetColWidth(2, 100), rt::Error);
    EXPECT_THROW(g.SetRow(3), rt::Error);
    g.SetTextMatrix(2, 1, QStringLiteral("τέλος"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("τέλος"));
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
}

TEST_F(FormTableTest, GridKeepsItsMembersOnTheModel)
{
    forms::FlexGrid g;
    int moves = 0, clicks = 0, dbl = 0;
    g.RowColChange = [&] { ++moves; };
    g.Click = [&] { ++clicks; };
    g.DblClick = [&] { ++dbl; };
    g.SetRows(1);
    g.SetCols(4);
    // The bars divide the string into four columns: two empty, then the titles. The caret sets the
    // column's alignment and is not part of the text, so cell (0, 2) reads without it.
    g.SetFormatString(QStringLiteral("||^Τίτλος|^Επ"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Τίτλος"));
    EXPECT_EQ(g.Cols(), 4);
    g.SetColHidden(0, true);
    EXPECT_TRUE(g.ColHidden(0));
    g.SetColWidth(2, 4900);
    EXPECT_EQ(g.ColWidth(2), 4900);
    EXPECT_EQ(g.ColAlignment(1), forms::flexAlignGeneral);
    g.SetRows(3);
    EXPECT_EQ(g.Row(), 0);                    // set before the rows came
    g.SetTextMatrix(2, 3, QStringLiteral("True"));
    // Row and column both change, yet this counts as one move. The double click also raises one
    // Click besides its DblClick.
    g.DblClickCell(2, 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dbl, 1);
    g.SetRow(1);                              // from code: no event
    EXPECT_EQ(moves, 1);

    // Fixed rows are headers: not selectable; cells below are.
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 2)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(g.model()->flags(g.model()->index(1, 2)) & Qt::ItemIsSelectable);

    // Styles are kept for styled cells only and go with their rows.
    EXPECT_EQ(g.CellBackColor(2, 1), -1);
    g.SetCellBackColor(2, 1, 0x0000FF);
    EXPECT_EQ(g.CellBackColor(2, 1), 0x0000FF);
    // Grid colours hold red in the lowest byte, so 0x0000FF is red, not blue, and the model has to
    // hand Qt the converted colour.
    EXPECT_EQ(g.model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    // Shrinking to two rows drops row 2 for good; the row added next is new, with neither the
    // colour nor the "True" written before.
    g.SetRows(2);
    g.SetRows(3);
    EXPECT_EQ(g.CellBackColor(2, 1), -1);
    EXPECT_EQ(g.TextMatrix(2, 3), QString());

    g.Clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(0, 2), QString());

    // A refused edit leaves the cell; an allowed one starts the editor.
    g.SetEditable(true);
    bool cancel = true;
    std::vector<std::pair<int, int>> asked;
    // The lambda reads cancel by reference, so the same handler first refuses and later allows the
    // edit.
    g.BeforeEdit = [&](int r, int c, bool& Cancel) {
        asked.push_back({r, c});
        Cancel = cancel;
    };
    g.edit(g.model()->index(1, 2));
    g.edit(g.model()->index(0, 2));           // a header: never edited, not asked
    EXPECT_EQ(g.findChild<QLineEdit*>(), nullptr);
    cancel = false;
    g.edit(g.model()->index(1, 2));
    EXPECT_NE(g.findChild<QLineEdit*>(), nullptr);
    // Two questions for three calls of edit: the header cell was turned away before BeforeEdit
    // could run.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
}

TEST_F(FormTableTest, AppendingRowsOneByOneStaysLinear)
{
    forms::FlexGrid g;
    g.SetCols(10);
    g.SetRows(1);
    QElapsedTimer t;
    t.start();
    for (int r = 1; r <= 5000; ++r) {
        // Growing by a single row is the case to watch: if each step copied the rows already
        // there, 5000 steps would copy about 12.5 million rows.
        g.SetRows(g.Rows() + 1);
        for (int c = 0; c < 10; ++c) g.SetTextMatrix(r, c, QStringLiteral("κελί"));
    }
    EXPECT_EQ(g.Rows(), 5001);
    EXPECT_LT(t.elapsed(), 2000);             // the benchmark holds the exact figure
}

} // namespace
