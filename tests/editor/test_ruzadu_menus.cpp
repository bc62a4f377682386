// The menu bar: every entry as declared, the commands the entries set, the
// top menus that act as they open, and the entries' handlers with their
// dialogs scripted; on the recording object. On the real control, a window
// selection and a move given by presses and releases on the drawing.
#include "editor/SX_AllaghKeimenoy.h"
#include "editor/SX_Grammatoseira.h"
#include "editor/SX_Line_Style.h"
#include "editor/SX_Pen.h"
#include "editor/Sx_Rotate_Angle.h"
#include "editor/sx_palette.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Slider.h"
#include "platform/forms/SpinEdit.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/kentriko.h"
#include "tests/editor/RuzaduFixture.h"
#include "control/api/cKeloNav.h"
#include "control/instance/KeloInstance.h"
#include "platform/gdi/Gdi.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTest>
#include <QMenu>

namespace ruzadutest {
namespace {

// Tests on the recording object: set what the control will answer in rec (selectedCount, bounds,
// zoom, status, items), fire an entry or open a top menu, then compare the calls rec noted,
// written as text such as "Command 5". Start comes first, because Trigger and Open work on the
// window it brings up. A dialog's script is given to OnModal before the trigger that opens the
// dialog.
class RuzaduMenusTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Start() { return StartCleared("2"); }
    // An index of -1 stands for an entry that has none. Entries that share a name, such as the
    // four called zoom1, are told apart by their index (5, 10, 20, 30).
    void Trigger(const char* name, int index = -1) { window->Entry(name, index)->trigger(); }
    // Emits the signal Qt sends just before a menu pops up, so the opening handler runs and no
    // popup has to be shown or closed.
    void Open(const char* menu) { emit window->TopMenu(menu)->aboutToShow(); }
    // Leaves out the property and item calls, so a test can compare the exact sequence of commands
    // even where an entry also sets properties.
    std::vector<std::string> Commands() const { return rec.Starting("Command "); }
};

// One menu entry as it must stand right after the start. Name and index together find it; shown is
// the entry's own flag, whatever its top menu does.
struct MenusRow {
    const char* name;
    int index;
    const char* caption;
    const char* shortcut;
    bool shown;
    int command;                           // 0: a handler of its own
};

// Captions are compared byte for byte in UTF-8, so odd spellings, double spaces and the space at
// the end of "Επικόληση " belong to the expectation. Separators have the caption "-" and the
// command 0. Two entries may set the same command, as menu_toixos and Menu_Wall both do with 108.
const MenusRow MenusExpected[] = {
    {"Menu_New", -1, "Νέο", "Ctrl+N", false, 0}, {"Menu_Open", -1, "Ανοιγμα", "Ctrl+O", true, 0},
    {"Menu_Import", -1, "Εισαγωγή", "", true, 0}, {"Metafora", -1, "Metafora", "", false, 0},
    {"menu_seq12", -1, "-", "", false, 0}, {"Menu_Save_As", -1, "Save As", "", false, 0},
    {"Menu_Sep2", -1, "-", "", false, 0}, {"Menu_Export", -1, "Εξαγωγή", "", true, 0},
    {"Menu_Save", -1, "Αποθήκευση", "", true, 0}, {"menu_seq15", -1, "-", "", true, 0},
    {"Menu_PrintPieview", -1, "Εκτύπωση σε σελίδες", "", true, 0}, {"Menu_Print", -1, "Εκτύπωση", "Ctrl+P", true, 0},
    {"menu_seq14", -1, "-", "", true, 0}, {"menu_exit", 10, "Επιστροφή", "", true, 0},
    {"Menu_Sep3", -1, "-", "", false, 0}, {"Menu_exit_old", -1, "Exit", "", false, 0},
    {"Menu_Undo", -1, "Ανέρεση", "Ctrl+Z", true, 0}, {"Menu_Redo", -1, "redu", "", true, 0},
    {"Menu_Sep11", -1, "-", "", false, 0}, {"Menu_Clipboard_Cut", -1, "Αποκοπή", "Ctrl+X", true, 213},
    {"Menu_Clipboard_Copy", -1, "Αντιγραφή", "Ctrl+C", true, 0},
    {"Menu_insert_block", -1, "Επικόληση ", "Ctrl+V", true, 0}, {"Menu_Sep10", -1, "-", "", false, 0},
    {"Menu_Cancel", -1, "Άκυρο", "", true, 1}, {"Menu_Zoom", -1, "Μεγέθυνση", "Ctrl+D", true, 2},
    {"Menu_Previous", -1, "Προηγούμενη", "Ctrl+F", true, 26}, {"Menu_Extends", -1, "Με άκρα", "Ctrl+W", true, 0},
    {"Menu_All", -1, "Ολόκληρο", "Ctrl+S", true, 0}, {"Menu_Redraw", -1, "Ξανασχεδίασε", "", true, 31},
    {"Menu_Pan", -1, "Μετακίνηση", "", false, 209}, {"Menu_Dynamic", -1, "Δυναμικά", "", true, 210},
    {"Menu_Sep6", -1, "-", "", false, 0}, {"Menu_Auto_Limits", -1, "Αυτόματα όρια", "", false, 50},
    {"Menu_User_Limits", -1, "Μέγεθος χαρτιού", "", false, 109}, {"Menu_Sep7", -1, "-", "", false, 0},
    {"Menu_Freeze_layer", -1, "Πάγωμα ορόφου", "", false, 94},
    {"Menu_Thaw_layer", -1, "Ξεπάγωμα  ορόφου", "", false, 93},
    {"Menu_Window_select", -1, "Επιλογή παράθυρο", "Ctrl+E", true, 21},
    {"Menu_In_window_select", -1, "Μέσα σε παράθυρο", "", true, 27},
    {"Menu_Unselect", -1, "Απο-επιλογή", "", true, 22}, {"Menu_Select_all", -1, "Επιλογή όλων", "Ctrl+Q", true, 85},
    {"Menu_Sep8", -1, "-", "", true, 0}, {"Menu_Select_Add", -1, "Προσθήκη στην επιλογή", "", true, 0},
    {"Menu_Grammatoseira", -1, "Επιλογή γραμματοσειράς", "", true, 0},
    {"Menu_Select_Vertices", -1, "Επιλογή κατακ΄ρυφου", "", false, 74},
    {"Menu_Last_Vertices", -1, "Τελυταία κατακόρυφο", "", false, 77},
    {"Menu_Create_Vertices", -1, "Δημιουργία κατακόρυφου", "", false, 78},
    {"Menu_Endpoint", -1, "Τελικό σημείο", "", true, 8}, {"Menu_Midpoint", -1, "Ενδιάμεσο", "", true, 9},
    {"Menu_Nearest", -1, "Κοντινότερο", "", true, 10}, {"Menu_Vertical", -1, "Vertical", "", false, 11},
    {"Menu_Intersec", -1, "Intersec", "", false, 12}, {"Menu_Quadrant", -1, "Quadrant", "", false, 66},
    {"Menu_Tangent", -1, "Tangent", "", false, 64}, {"Menu_Node", -1, "Node", "", false, 56},
    {"Menu_Sep5", -1, "-", "", false, 0}, {"Menu_Close", -1, "Close", "", false, 120},
    {"Menu_Line", -1, "Γραμμή", "Ctrl+L", true, 5}, {"menu_toixos", -1, "Τοίχος", "Ctrl+T", false, 108},
    {"Menu_Point", -1, "Σημείο", "", true, 7}, {"Menu_Polyline", -1, "Πολύγωνο", "", false, 6},
    {"menu_arc", -1, "Τόξο", "", true, 43}, {"menu_arc_3", -1, "Τόξο 2 σημείων", "", false, 0},
    {"Menu_Circle", -1, "Κύκλο", "", true, 103}, {"Menu_Circle2p", -1, "Κύκλο 2 σημείων", "", true, 111},
    {"Menu_Circle3p", -1, "Κύκλο 3 σημεία", "", true, 72}, {"Menu_Ellipse", -1, "Έλλειψη", "", true, 42},
    {"Menu_Text", -1, "Κείμενο", "", true, 44}, {"Menu_Polygon", -1, "Πολύγωνο", "", true, 48},
    {"Menu_Rectangle", -1, "Παραλληλόγραμμο", "", true, 49}, {"Menu_Wall", -1, "Τοίχο", "", false, 108},
    {"Menu_Wall3p", -1, "Τοίχο 3 σημεία", "", false, 206},
    {"Menu_Triangle", -1, "Ισοσκελές τρίγωνο", "", false, 142}, {"Menu_Hatch", -1, "Σκεδαση", "", true, 511},
    {"Menu_Dim", -1, "Διάσταση", "", true, 79}, {"Menu_Ang", -1, "Γωνία", "", true, 80},
    {"Menu_Sep14", -1, "-", "", true, 0}, {"Menu_CSpline1", -1, "CSpline1", "", false, 506},
    {"Menu_CSpline2", -1, "CSpline2", "", false, 507}, {"Menu_OBSpline", -1, "OBSpline", "", false, 508},
    {"Menu_Bezier", -1, "Bezier", "", true, 509}, {"Menu_CBSpline", -1, "CBSpline", "", false, 510},
    {"Menu_Copy_In", -1, "Copy In", "", false, 501}, {"Menu_Copy_Out", -1, "Copy Out", "", false, 502},
    {"Menu_Border", -1, "Border", "", false, 503}, {"Menu_Centroid", -1, "Centroid", "", false, 504},
    {"Menu_Radiate", -1, "Radiate", "", false, 505}, {"Menu_Move", -1, "Μετακίνηση", "", true, 16},
    {"menu_rotate", -1, "Ελέυθερη περιστροφή", "", true, 13},
    {"menu_rotate_angle", -1, "Περιστροφή με μοίρες", "Ctrl+M", true, 0},
    {"Menu_Scale", -1, "Κλίμακα", "", true, 15}, {"Menu_Mirror", -1, "Καθρέπτισμα", "Ctrl+R", true, 14},
    {"Menu_Erase", -1, "Διαγραφή", "Del", true, 23}, {"Menu_Copy", -1, "Αντιγραφή αντικ/νου", "Ctrl+Ins", true, 33},
    {"Menu_Extend", -1, "Extend", "", false, 36}, {"Menu_Fillet", -1, "Fillet", "", false, 37},
    {"Menu_Trim", -1, "Trim", "", false, 38}, {"Menu_Array", -1, "Array", "", false, 60},
    {"Menu_Offset", -1, "Offset", "", false, 61}, {"Menu_Stretch", -1, "Stretch", "", false, 57},
    {"Menu_Pedit", -1, "Pedit", "", false, 55}, {"Menu_Break", -1, "Break", "", false, 39},
    {"Menu_Divide", -1, "Divide", "", false, 65}, {"Menu_Explode", -1, "Explode", "", false, 54},
    {"Menu_Explode_Block", -1, "Σπάσιμο ομάδας", "", true, 113},
    {"Menu_Create_Block", -1, "Δημιουργία ομάδας", "", true, 0}, {"Menu_Color", -1, "Χρώματος", "", true, 0},
    {"Menu_Width", -1, "Πάχος", "", true, 0}, {"Menu_Layer", -1, "Όροφος", "", false, 95},
    {"Menu_Line_type", -1, "Τύπο γραμμής", "", true, 0}, {"Menu_Point_type", -1, "Τύπο Σημείου", "", true, 99},
    {"Menu_z", -1, "z", "", false, 100}, {"Menu_h", -1, "h", "", false, 101},
    {"Menu_Change_Text", -1, "Αλλαφή κειμένου", "", true, 0}, {"Menu_Font", -1, "Αλλαγή γραμμάτων", "", true, 0},
    {"Menu_Sep15", -1, "-", "", false, 0}, {"Menu_Fill", -1, "Fill", "", false, 0},
    {"Menu_Set", -1, "Set", "", true, 63}, {"Menu_Sep4", -1, "-", "", true, 0},
    {"Menu_Ortho", -1, "Ortho", "", true, 105}, {"Menu_Grid", -1, "Grid", "", true, 106},
    {"Menu_Snap", -1, "Snap", "", true, 107}, {"Menu_Sep13", -1, "-", "", true, 0},
    {"Menu_Tile", -1, "Tile", "", true, 0}, {"Menu_XMLDoc", -1, "XMLDoc", "", true, 0},
    {"Menu_Info", -1, "Info", "", true, 86}, {"Menu_Measure", -1, "Measure", "", true, 67},
    {"Menu_Area", -1, "Area", "", true, 75}, {"Menu_Sep12", -1, "-", "", true, 0},
    {"Menu_Help", -1, "Help", "", true, 0}, {"Menu_About", -1, "About", "", true, 0},
    {"Epipeda_bitmap", 10, "Επιλογές εικόνων", "", false, 0}, {"Epipeda_bitmap", 20, "Μεταφορά εικόνας", "", true, 0},
    {"mezoneta", 10, "Επιλογές διαμερισμάτων", "", true, 0}, {"zoom1", 5, "25X25", "", true, 0},
    {"zoom1", 10, "50Χ50", "", true, 0}, {"zoom1", 20, "100Χ100", "", true, 0},
    {"zoom1", 30, "280Χ100", "", true, 0},
};

// Two passes over the table: the first reads every entry before anything is fired, the second
// fires those with a command. In a single pass Menu_Endpoint would already have taken the tick
// from Menu_Nearest, and states further down could no longer be compared with the start.
TEST_F(RuzaduMenusTest, EveryEntryIsDeclaredAndSetsItsCommand)
{
    auto& w = Start();
    for (const MenusRow& row : MenusExpected) {
        SCOPED_TRACE(row.name);
        forms::MenuItem* e = w.Entry(row.name, row.index);
        // Leaves the test on a missing entry, since the lines below go through the pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Caption().toUtf8(), QByteArray(row.caption));
        EXPECT_EQ(e->shortcut().toString(), QString::fromLatin1(row.shortcut));
        EXPECT_EQ(e->Visible(), row.shown);
        // The only two entries ticked at the start; for all other rows the expectation is
        // unticked.
        const bool ticked = std::string(row.name) == "Menu_Select_Add" || std::string(row.name) == "Menu_Nearest";
        EXPECT_EQ(e->Checked(), ticked);
    }
    for (const MenusRow& row : MenusExpected) {
        SCOPED_TRACE(row.name);
        forms::MenuItem* e = w.Entry(row.name, row.index);
        // Hidden entries are fired as well, for instance Menu_Pan with 209: being hidden does not
        // take away an entry's command.
        if (row.command != 0) {
            rec.Clear();
            // Enabled first, so that the entry's state at the start has no say in whether its
            // command is set.
            e->SetEnabled(true);
            e->trigger();
            // back() on an empty list is undefined, so an entry that set no command has to end the
            // test here.
            ASSERT_FALSE(Commands().empty());
            // Just the last command counts, because an entry may send others before its own:
            // Menu_Grid can send 1 and then 106.
            EXPECT_EQ(Commands().back(), "Command " + std::to_string(row.command));
        }
    }
    // The Latin X of the first zoom preset, the Greek chi of the others.
    EXPECT_EQ(w.Entry("zoom1", 5)->Caption().at(2), QChar(u'X'));
    EXPECT_EQ(w.Entry("zoom1", 10)->Caption().at(2), QChar(u'\u03A7'));
    // Both top menus are hidden as a whole, although entries ticked by opening Menu_Options, such
    // as Menu_Grid, are marked as shown in the table. A menu's visibility and that of its entries
    // are separate flags.
    EXPECT_FALSE(w.TopMenu("Menu_Options")->Visible());
    EXPECT_FALSE(w.TopMenu("Menu_Information")->Visible());
}

// The handlers run when a menu opens read the selection from the control and enable the entries by
// it. Each state is therefore set in rec first, the menu opened next, and the entries looked at
// last.
TEST_F(RuzaduMenusTest, OpeningAMenuEnablesByTheSelection)
{
    auto& w = Start();
    // The visible ones; a hidden entry of the menu bar is never enabled to look at.
    const char* const change[] = {"Menu_Color", "Menu_Width", "Menu_Line_type", "Menu_Point_type",
                                  "Menu_Change_Text", "Menu_Font"};
    const char* const modify[] = {"Menu_Move",  "menu_rotate", "menu_rotate_angle", "Menu_Scale",        "Menu_Mirror",
                                  "Menu_Erase", "Menu_Copy",   "Menu_Explode_Block", "Menu_Create_Block"};
    // With 0 selected every listed entry must be off, with 1 every one on. Going from off to on
    // also shows that the opening really sets the state and does not just leave it.
    for (int32_t selected : {0, 1}) {
        rec.selectedCount = selected;
        // Any value but -1 will do: it lets the check after the opening see that the menu reset
        // it.
        ruzadu::State().ClickAction = 1;
        Open("Menu_Change");
        EXPECT_EQ(ruzadu::State().ClickAction, -1);
        for (const char* name : change) EXPECT_EQ(w.Entry(name)->Enabled(), selected == 1) << name;
        Open("Menu_Modify");
        for (const char* name : modify) EXPECT_EQ(w.Entry(name)->Enabled(), selected == 1) << name;
    }
    // "Προβολή": pan and dynamic zoom while the zoom value is below the window's xMax.
    rec.zoom[2] = 50;
    // Below, at and above the limit of 50: 30 enables the entry, while 50 and 60 do not, so the
    // comparison is strict. Menu_Pan is hidden and is not looked at.
    for (double value : {30.0, 50.0, 60.0}) {
        w.Spin1[0]->SetValue(value);
        Open("Menu_View");
        EXPECT_EQ(w.Entry("Menu_Dynamic")->Enabled(), value < 50);
    }
    // "Εικόνες": the picture transfer for a selected shape only.
    rec.items[1] = {7, {}, {}};
    rec.selectedCount = 1;
    Open("menu_Epipeda");
    EXPECT_TRUE(w.Entry("Epipeda_bitmap", 20)->Enabled());
    // The first number is the item's type; 2 is what GetProperties answers for a line added with
    // Add_Line. The six numbers are the line's two ends, (0, 0, 0) and (1, 1, 0).
    rec.items[1] = {2, {0, 0, 0, 1, 1, 0}, {}};
    Open("menu_Epipeda");
    EXPECT_FALSE(w.Entry("Epipeda_bitmap", 20)->Enabled());
    // The item is of the accepted type again but nothing is selected, so the type alone must not
    // enable the entry.
    rec.selectedCount = 0;
    rec.items[1] = {7, {}, {}};
    Open("menu_Epipeda");
    EXPECT_FALSE(w.Entry("Epipeda_bitmap", 20)->Enabled());
}

// Menu_Point sets the pen width (property 7) to 20 for its own use. Opening the draw menu puts
// back the width, colour and text height kept in the state, and only then does the next entry set
// its command. The full call lists are compared because the order matters: the properties must be
// in place when the drawing command starts.
TEST_F(RuzaduMenusTest, TheDrawMenuGivesBackThePenBeforeAnEntry)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    s.CurrentPenWidth = 3;
    s.CurrentPenColor = 4;
    s.TextHeight = 12;
    // A value other than -1, so that the check further down can see it was reset.
    s.ClickAction = 12;
    Trigger("Menu_Point");
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"SetKeloProperty 7 20", "Command 7"}));
    rec.Clear();
    Open("Menu_Draw");
    Trigger("Menu_Line");
    // Opening the menu gives the first four calls: width 3, colour 4, text height 12 and the
    // redraw command 31. Menu_Line adds the 5.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"SetKeloProperty 7 3", "SetKeloProperty 5 4",
                                                   "SetKeloProperty 45 12", "Command 31", "Command 5"}));
    EXPECT_EQ(s.ClickAction, -1);
    // The shortcut right after "Σημείο" opens no menu: the width stays 20.
    rec.Clear();
    // Fires the two entries one after the other without opening the menu, as shortcuts do; the
    // values are given back by the opening and not by Menu_Line.
    Trigger("Menu_Point");
    w.Entry("Menu_Line")->trigger();
    EXPECT_TRUE(rec.Starting("SetKeloProperty 7 3").empty());
    EXPECT_EQ(rec.calls.back(), "Command 5");
}

// Undo and redo first, then copy and paste on one window. The order counts, since each step starts
// from the block and the enabled state the step before has left.
TEST_F(RuzaduMenusTest, UndoUnselectsAndCopyPastesOnceOntoLayer200)
{
    auto& w = Start();
    // With items selected, the unselect command 22 has to come before 24 or 25; with none selected
    // it must not be sent at all.
    for (const char* entry : {"Menu_Undo", "Menu_Redo"}) {
        for (int32_t selected : {0, 2}) {
            rec.Clear();
            rec.selectedCount = selected;
            w.Entry(entry)->SetEnabled(true);
            Trigger(entry);
            const std::string command = std::string(entry) == "Menu_Undo" ? "Command 24" : "Command 25";
            EXPECT_EQ(Commands(), selected ? (std::vector<std::string>{"Command 22", command})
                                           : std::vector<std::string>{command});
        }
    }
    // Copy: the block's base point at the selection's lower-left corner.
    rec.Clear();
    // Three selected items make a list of four, shown as [4], because handle lists start with an
    // extra 0 entry. The 2 and 5 put into bounds come back as the block's base point.
    rec.selectedCount = 3;
    rec.bounds[0] = 2;
    rec.bounds[1] = 5;
    Trigger("Menu_Clipboard_Copy");
    EXPECT_EQ(rec.Starting("Copy_Kelo"), std::vector<std::string>{"Copy_Kelo [4] 2 5"});
    EXPECT_TRUE(w.Entry("Menu_insert_block")->Enabled());
    Trigger("Menu_insert_block");
    // The second paste must do nothing: one Paste_Kelo is recorded for the two triggers, and the
    // entry ends up disabled until the next copy.
    Trigger("Menu_insert_block");
    EXPECT_EQ(rec.Starting("Paste_Kelo").size(), 1u);
    EXPECT_EQ(rec.Starting("ChangeLayer"), std::vector<std::string>{"ChangeLayer [4] 200"});
    EXPECT_FALSE(w.Entry("Menu_insert_block")->Enabled());
    // A cut goes to the system clipboard: the paste after it is the last copy's block.
    rec.Clear();
    Trigger("Menu_Clipboard_Copy");
    // Nothing is selected when the cut is made, so a cut that replaced the stored block would show
    // in the paste and in the CopyBlock check below.
    rec.selectedCount = 0;
    Trigger("Menu_Clipboard_Cut");
    Trigger("Menu_insert_block");
    EXPECT_TRUE(rec.Called("Command 213"));
    EXPECT_EQ(rec.Starting("Paste_Kelo").size(), 1u);
    EXPECT_EQ(w.CopyBlock, QByteArray("block"));
    // While the window is busy neither runs.
    rec.Clear();
    // The last paste disabled the entry. It is enabled again here so that the empty call list is
    // owed to the busy window and not to a disabled entry.
    w.Entry("Menu_insert_block")->SetEnabled(true);
    {
        // The window counts as busy for as long as this object lives, hence the braces around the
        // two triggers.
        ruzadu::WindowBusy busy;
        Trigger("Menu_Clipboard_Copy");
        Trigger("Menu_insert_block");
    }
    EXPECT_TRUE(rec.calls.empty());
}

// The engine takes a click while it waits for the button to come up, so
// each release is posted by a timer and the events are pumped until the
// click has been taken.
// The pointer starts where the last test left it, which may be anywhere:
// also over the line's old place, where the marks drawn at it must go too.
class RuzaduWindowMoveTest : public RuzaduRealWindowTest, public ::testing::WithParamInterface<bool> {};

// Selects one of two lines by a window, moves it by two clicks, and then checks three things: the
// data of both lines, the empty selection, and the overlay at the old place. It runs once with the
// pointer where it happens to be and once with it put over the line.
TEST_P(RuzaduWindowMoveTest, AWindowSelectionMovedByTheMouseLeavesNoGripsBehind)
{
    const QPoint pointer = QCursor::pos();
    // Runs on every way out, also when an ASSERT leaves the test early, so the tests after this
    // one find the pointer where it was.
    const auto putBack = qScopeGuard([pointer] { QCursor::setPos(pointer); });
    auto& w = Shown();
    QWidget* k = w.cKelo1;
    if (GetParam()) {
        // (15, 15) is the middle of the line from (10, 10) to (20, 20). Pixel turns drawing units
        // into the control's pixels; the cursor needs screen positions.
        QCursor::setPos(k->mapToGlobal(Pixel(15, 15)));
        Pump(100);
    }
    auto click = [this](float x, float y) { ClickAt(Pixel(x, y)); };
    // Reads an item's two ends as six numbers. Shorter data is returned as it is, so the size
    // check reports it and nothing is read past its end.
    auto line = [&w](int32_t h) {
        int32_t type = 0;
        std::vector<float> data;
        ruzadu::KeloCalls::GetProperties(*w.Kelo, h, type, data);
        return data.size() >= 6 ? std::vector<float>(data.begin(), data.begin() + 6) : data;
    };
    ruzadu::KeloCalls::ItemPen pen;
    const int32_t inside = ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 20, 0, pen);
    const int32_t outside = ruzadu::KeloCalls::Add_Line(*w.Kelo, 40, 10, 0, 48, 10, 0, pen);
    Pump(50);
    // The box's two corners, the second one first.
    w.Entry("Menu_Window_select")->trigger();
    Pump(50);
    // The box from (5, 5) to (25, 25) holds the whole first line; the second starts at x 40 and
    // stays out of it.
    click(25, 25);
    click(5, 5);
    // Handle lists begin with a 0 entry and the handles follow it, so an empty selection reads {0}
    // and not {}.
    std::vector<int32_t> selected{0};
    ruzadu::KeloCalls::GetSelectedHandlesArr(*w.Kelo, selected);
    EXPECT_EQ(selected, (std::vector<int32_t>{0, inside}));
    // Base and target on the snap grid, along x as ortho wants.
    w.Entry("Menu_Move")->trigger();
    Pump(50);
    click(16, 16);
    // 16 units to the right of the base point: the line's ends go from x 10 and 20 to 26 and 36,
    // and y stays the same.
    click(32, 16);
    // Takes the pointer to (45, 40), outside the area examined below, so that marks following the
    // pointer do not count as leftovers of the move.
    Post(QEvent::MouseMove, Pixel(45, 40), Qt::NoButton, Qt::NoButton);
    Pump(200);
    selected = {0};
    ruzadu::KeloCalls::GetSelectedHandlesArr(*w.Kelo, selected);
    // The move ends with nothing selected; only the leading 0 remains.
    EXPECT_EQ(selected, std::vector<int32_t>{0});
    const std::vector<float> moved = line(inside);
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_NEAR(moved[0], 26, 0.1);
    EXPECT_NEAR(moved[1], 10, 0.1);
    EXPECT_NEAR(moved[3], 36, 0.1);
    // Compared exactly, without a tolerance, since a line outside the selection must not be
    // touched.
    EXPECT_EQ(line(outside), (std::vector<float>{40, 10, 0, 48, 10, 0}));
    // Nothing inverted is left where the grips of the old place were.
    const QImage overlay = gdi::OverlayOf(w.cKelo1->Instance()->Parts().KeloNav->hDC());
    // Drawing y grows upwards and pixel y downwards, so low has the larger pixel y and the inner
    // loop runs from high.y() to low.y(). The 3 extra pixels on each side take in grips centred on
    // the line's ends.
    const QPoint low = Pixel(10, 10), high = Pixel(20, 20);
    for (int x = low.x() - 3; x <= high.x() + 3; ++x)
        for (int y = high.y() - 3; y <= low.y() + 3; ++y)
            ASSERT_EQ(overlay.pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
}

// Bool() gives both values: false leaves the pointer alone, true puts it over the line.
INSTANTIATE_TEST_SUITE_P(PointerOverTheLine, RuzaduWindowMoveTest, ::testing::Bool());

// A plain click replaces the selection by what it hits; an item once
// selected and then left out is taken again, after another pick and after
// the commands that work on the selection.
class RuzaduMenusMouseTest : public RuzaduRealWindowTest {};

// One long run on a single window, since what counts is what earlier picks and commands leave
// behind. Lines a, b and c lie apart from each other, so each click hits one of them: a around
// (15, 15), b at (44, 10), c at y 30 and later at y 40.
TEST_F(RuzaduMenusMouseTest, AClickTakesAnItemAgainAfterItWasLeftOut)
{
    // The pointer is shared with the tests that follow: it goes back where it was.
    const QPoint pointer = QCursor::pos();
    const auto putBack = qScopeGuard([pointer] { QCursor::setPos(pointer); });
    auto& w = Shown();
    auto click = [this](float x, float y) { ClickAt(Pixel(x, y)); };
    // Drops the leading 0 entry, so that an empty result means that nothing is selected. The
    // vector has to go in with that entry, or begin() + 1 would pass its end.
    auto selected = [&w] {
        std::vector<int32_t> handles{0};
        ruzadu::KeloCalls::GetSelectedHandlesArr(*w.Kelo, handles);
        return std::vector<int32_t>(handles.begin() + 1, handles.end());
    };
    // Pumps events after the trigger so that the control has taken the command before the next
    // click arrives.
    auto entry = [&](const char* name) {
        w.Entry(name)->trigger();
        Pump(100);
    };
    ruzadu::KeloCalls::ItemPen pen;
    const int32_t a = ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 20, 0, pen);
    const int32_t b = ruzadu::KeloCalls::Add_Line(*w.Kelo, 40, 10, 0, 48, 10, 0, pen);
    const int32_t c = ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 30, 0, 20, 30, 0, pen);
    Pump(50);
    click(15, 15);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
    click(44, 10);
    EXPECT_EQ(selected(), std::vector<int32_t>{b});
    click(16, 16);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
    click(44, 10);
    EXPECT_EQ(selected(), std::vector<int32_t>{b});
    // Cancel drops the selection; both are taken again.
    entry("Menu_Cancel");
    EXPECT_TRUE(selected().empty());
    click(15, 15);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
    entry("Menu_Cancel");
    click(44, 10);
    EXPECT_EQ(selected(), std::vector<int32_t>{b});
    // A window after the picks takes all three.
    entry("Menu_Cancel");
    entry("Menu_Window_select");
    // The corners (50, 35) and (5, 5) enclose all three lines; b reaches furthest right, to x 48,
    // and c lies highest, at y 30.
    click(50, 35);
    click(5, 5);
    EXPECT_EQ(selected().size(), 3u);
    entry("Menu_Cancel");
    click(15, 15);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
    // Measure works on the selection; a pick after it still selects.
    entry("Menu_Measure");
    entry("Menu_Cancel");
    click(15, 15);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
    click(44, 10);
    EXPECT_EQ(selected(), std::vector<int32_t>{b});
    // Moved, then picked at its new place.
    entry("Menu_Cancel");
    click(15, 30);
    EXPECT_EQ(selected(), std::vector<int32_t>{c});
    entry("Menu_Move");
    click(16, 30);
    // Base and target share x 16, so the line goes straight up, from y 30 to 40. Picking it at
    // (15, 40) afterwards shows that hits are tested at the new place.
    click(16, 40);
    entry("Menu_Cancel");
    click(15, 15);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
    click(15, 40);
    EXPECT_EQ(selected(), std::vector<int32_t>{c});
    // Erased, then the others picked again.
    entry("Menu_Erase");
    entry("Menu_Cancel");
    click(15, 40);
    EXPECT_TRUE(selected().empty());
    click(44, 10);
    EXPECT_EQ(selected(), std::vector<int32_t>{b});
    click(15, 15);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
}

TEST_F(RuzaduMenusTest, TheSelectionAndSnapEntriesTickThemselves)
{
    auto& w = Start();
    // The entry is ticked at the start, so the first trigger unticks it and sends 29, and the
    // second ticks it again and sends 28.
    Trigger("Menu_Select_Add");
    EXPECT_EQ(Commands(), std::vector<std::string>{"Command 29"});
    EXPECT_FALSE(w.Entry("Menu_Select_Add")->Checked());
    rec.Clear();
    Trigger("Menu_Select_Add");
    EXPECT_EQ(Commands(), std::vector<std::string>{"Command 28"});
    EXPECT_TRUE(w.Entry("Menu_Select_Add")->Checked());

    // The three tick as a group: choosing one must untick the other two. Menu_Nearest comes last
    // and so holds the tick when the next loop starts.
    const char* const group[] = {"Menu_Endpoint", "Menu_Midpoint", "Menu_Nearest"};
    for (const char* chosen : group) {
        Trigger(chosen);
        for (const char* name : group) EXPECT_EQ(w.Entry(name)->Checked(), std::string(name) == chosen) << chosen;
    }
    // These entries set their commands too, but they must neither take the tick from Menu_Nearest
    // nor get one of their own.
    for (const char* hidden : {"Menu_Vertical", "Menu_Intersec", "Menu_Quadrant", "Menu_Tangent", "Menu_Node"}) {
        Trigger(hidden);
        EXPECT_TRUE(w.Entry("Menu_Nearest")->Checked());
        EXPECT_FALSE(w.Entry(hidden)->Checked());
    }
}

// After the extents command the zoom value is read back from the control's bounds into the spin
// box and the slider. This must not zoom again, or the view just fitted would be replaced.
TEST_F(RuzaduMenusTest, ExtentsBringTheZoomValueInLine)
{
    auto& w = Start();
    struct Case {
        float xMax, yMax;
        int spin, slider;
    };
    // The smaller of xMax and yMax decides: 120.4 and 80.4 give 80, and 900 and 700 stop at 300.
    // 2.5 gives 2 and not 3, and 0.5 is held at 1. For -3.6 the two controls differ: the spin box
    // shows 4, the slider stays at 1.
    const Case cases[] = {{120.4f, 80.4f, 80, 80}, {200, -3.6f, 4, 1}, {0.5f, 9, 1, 1}, {2.5f, 9, 2, 2},
                          {900, 700, 300, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yMax);
        rec.Clear();
        rec.zoom[2] = c.xMax;
        rec.zoom[3] = c.yMax;
        {
            // The start value, set without zooming.
            ruzadu::WindowBusy busy;
            // None of the cases expects 30, so a handler that left the value alone would fail in
            // each of them.
            w.Spin1[0]->SetValue(30);
        }
        Trigger("Menu_Extends");
        EXPECT_EQ(w.Spin1[0]->Value(), c.spin);
        EXPECT_EQ(w.Slider2->Value(), c.slider);
        EXPECT_EQ(Commands(), std::vector<std::string>{"Command 84"});
        // Changing the spin box by hand may zoom, but the value written back by the handler must
        // not.
        EXPECT_TRUE(rec.Starting("SetBoundsZoom").empty());
    }
    rec.Clear();
    Trigger("Menu_All");
    EXPECT_EQ(Commands(), std::vector<std::string>{"Command 3"});
}

// Scripts the dialog once for each case and compares the rotation sent to the control. The two
// selected items appear as [3], with the leading 0 entry counted; the point and the signed angle
// follow.
TEST_F(RuzaduMenusTest, RotationByDegreesTurnsAboutTheChosenPivot)
{
    auto& w = Start();
    rec.selectedCount = 2;
    rec.bounds[0] = 1;
    rec.bounds[1] = 2;
    rec.bounds[3] = 5;
    rec.bounds[4] = 8;
    struct Case {
        const char* typed;                 // nullptr: the box emptied and left
        bool right;
        int pivot;
        const char* rotation;              // nullptr: no rotation
    };
    // The bounds run from (1, 2) to (5, 8). Pivot 0 is (1, 8), 1 is (5, 8), 2 is (1, 2), 3 is (5,
    // 2), and 4 is the middle: (1 + 5) / 2 = 3 and (2 + 8) / 2 = 5. A right turn changes the
    // angle's sign, so 30 becomes -30.
    const Case cases[] = {
        {"30", true, 2, "RotateItems [3] 1 2 -30 False"},  {"30", false, 0, "RotateItems [3] 1 8 30 False"},
        {"45", false, 1, "RotateItems [3] 5 8 45 False"},  {"45", true, 3, "RotateItems [3] 5 2 -45 False"},
        {"10", false, 4, "RotateItems [3] 3 5 10 False"},  {"1", true, 2, "RotateItems [3] 1 2 -1 False"},
        {nullptr, false, 2, "RotateItems [3] 1 2 0 False"}, {"abc", false, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "empty");
        rec.Clear();
        QString shown;
        forms::Script::OnModal([&](QWidget* f) {
            auto* d = dynamic_cast<ruzadu::Sx_Rotate_Angle*>(f);
            ASSERT_NE(d, nullptr);
            d->Text1->SetText(c.typed ? QString::fromLatin1(c.typed) : QString());
            // Setting the text from code moves no focus, so the handler that turns an empty box
            // into "0,00" is called directly.
            if (!c.typed) d->Text1_LostFocus();
            shown = d->Text1->Text();
            d->Option1[c.right ? 1 : 0]->SetValue(true);
            d->Option2[c.pivot]->SetValue(true);
            d->Command1->click();
        });
        Trigger("menu_rotate_angle");
        if (!c.typed) {
            EXPECT_EQ(shown, QStringLiteral("0,00"));
        }
        // An emptied box still sends a rotation, by 0, while "abc" sends none. One degree to the
        // right gives -1, the same number Tag holds when there is no answer, and must still turn
        // the items.
        if (c.rotation) {
            EXPECT_EQ(rec.Starting("RotateItems"), std::vector<std::string>{c.rotation});
        } else {
            EXPECT_TRUE(rec.Starting("RotateItems").empty());
        }
    }
    // Closed without the button: nothing turns.
    rec.Clear();
    Trigger("menu_rotate_angle");
    EXPECT_TRUE(rec.Starting("RotateItems").empty());
    (void)w;
}

// Works on the dialog alone, without the main window: the values after Load, the keys the box
// accepts, the format on leaving it, and the answer handed back in Tag.
TEST(RuzaduRotateAngleTest, TheAngleBoxTakesDigitsAndShowsTwoDecimals)
{
    // Run alone, the test makes the program's application itself.
    testsupport::App();
    ruzadu::Sx_Rotate_Angle d;
    d.Load();
    EXPECT_EQ(d.Text1->Text(), QStringLiteral("0"));
    EXPECT_TRUE(d.Option1[0]->Value());
    EXPECT_EQ(d.Pivot(), 4);
    d.Text1->SetText(QString());
    // Typed keys are filtered one by one: of "3a0,5x" the digits and the comma stay, which leaves
    // "30,5".
    d.Text1->TypeText(QStringLiteral("3a0,5x"));
    EXPECT_EQ(d.Text1->Text(), QStringLiteral("30,5"));
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The comma is the decimal sign and the point groups thousands, so 1234 shows as "1.234,00".
    // Blanks count as zero and get decimals, while text that is no number falls back to a bare
    // "0".
    for (const Case& c : {Case{"45", "45,00"}, Case{"30,5", "30,50"}, Case{"  ", "0,00"}, Case{"abc", "0"},
                          Case{"1234", "1.234,00"}}) {
        // SetText goes past the key filter, which is how "abc" gets into the box at all.
        d.Text1->SetText(QString::fromLatin1(c.typed));
        d.Text1_LostFocus();
        EXPECT_EQ(d.Text1->Text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // A right turn answers with a minus; the close box gives no answer.
    d.Ask();
    d.Text1->SetText(QStringLiteral("30,00"));
    d.Option1[1]->SetValue(true);
    d.Command1->click();
    EXPECT_TRUE(d.Answered());
    EXPECT_EQ(d.Tag, QStringLiteral("-30,00"));
    // Asking anew wipes the earlier answer: Tag goes from "-30,00" back to "-1".
    d.Ask();
    EXPECT_FALSE(d.Answered());
    EXPECT_EQ(d.Tag, QStringLiteral("-1"));
}

// Ctrl+L belongs to the shown Menu_Line and sends its command; Ctrl+T belongs to the hidden
// menu_toixos and must reach nothing.
TEST_F(RuzaduMenusTest, OnlyShownEntriesAnswerTheirShortcuts)
{
    auto& w = Start();
    w.show();
    // Qt matches a window's shortcuts only while that window is active, so it is made active
    // before any key is sent.
    QApplication::setActiveWindow(&w);
    w.cKelo1->setFocus();
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Commands(), std::vector<std::string>{"Command 5"});
    rec.Clear();
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(rec.calls.empty());
}

// Opening the menu copies the control's status into the ticks: status[0] is for Menu_Snap,
// status[1] for Menu_Ortho and status[2] for Menu_Grid.
TEST_F(RuzaduMenusTest, TheOptionsMenuFollowsTheControlsStatus)
{
    auto& w = Start();
    rec.status[0] = 1;
    rec.status[2] = 1;
    Open("Menu_Options");
    EXPECT_TRUE(w.Entry("Menu_Snap")->Checked());
    EXPECT_FALSE(w.Entry("Menu_Ortho")->Checked());
    EXPECT_TRUE(w.Entry("Menu_Grid")->Checked());
    // The status query now fails. The ticks have to stay as they were, so Menu_Snap keeps its tick
    // although status[0] has become 0.
    rec.statusOk = false;
    rec.status[0] = 0;
    Open("Menu_Options");
    EXPECT_TRUE(w.Entry("Menu_Snap")->Checked());

    rec.Clear();
    Trigger("Menu_Grid");
    // Menu_Grid sends 1, the command of Menu_Cancel, ahead of its own, while Menu_Ortho below
    // sends just 105.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"Command 1", "Command 106"}));
    EXPECT_FALSE(w.Entry("Menu_Grid")->Checked());
    rec.Clear();
    Trigger("Menu_Ortho");
    EXPECT_EQ(Commands(), std::vector<std::string>{"Command 105"});
    EXPECT_TRUE(w.Entry("Menu_Ortho")->Checked());

    rec.Clear();
    Trigger("Menu_Tile");
    Trigger("Menu_Tile");
    // Two triggers switch the tile on and off again: the first hands over the bitmap's path, the
    // second no path, and the entry ends unticked.
    EXPECT_EQ(rec.Starting("SetKeloProperty 93"),
              (std::vector<std::string>{"SetKeloProperty 93 " + EditorFile(QStringLiteral("tile.bmp")).toStdString(),
                                        "SetKeloProperty 93 "}));
    EXPECT_FALSE(w.Entry("Menu_Tile")->Checked());
}

// Each dialog is opened once with an answer and once without; only an answer may change the
// selected item. The lists show as [2]: one handle after the leading 0 entry.
TEST_F(RuzaduMenusTest, TheAttributeDialogsAnswerOrNot)
{
    Start();
    rec.selectedCount = 1;
    // The palette: panel 7, or the close box.
    forms::Script::OnModal([](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::sx_palette*>(f);
        ASSERT_NE(d, nullptr);
        // On the recording object colour index n shows as 1000 + n, so panel 3 has 1003.
        EXPECT_EQ(d->Panel1[3]->BackColor(), 1003);
        d->Panel1_Click(7);
        EXPECT_EQ(d->Tag, QStringLiteral("7"));
    });
    Trigger("Menu_Color");
    EXPECT_EQ(rec.Starting("ChangeColor"), std::vector<std::string>{"ChangeColor [2] 7"});
    rec.Clear();
    forms::Script::OnModal([](QWidget* f) { f->close(); });
    Trigger("Menu_Color");
    EXPECT_TRUE(rec.Starting("ChangeColor").empty());

    // The pen: emptied, then 12.
    rec.Clear();
    forms::Script::OnModal([](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::SX_Pen*>(f);
        ASSERT_NE(d, nullptr);
        // Clears the line edit inside the spin box, because SetValue can only put a number there
        // and not leave it empty. The button then gives no answer.
        d->Spin1[2]->findChild<QLineEdit*>()->clear();
        d->SSCommand1->click();
        EXPECT_FALSE(d->Answered());
    });
    Trigger("Menu_Width");
    forms::Script::OnModal([](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::SX_Pen*>(f);
        d->Spin1[2]->SetValue(12);
        d->SSCommand1->click();
    });
    Trigger("Menu_Width");
    // One single call for the two triggers: the emptied box sent nothing, the 12 was sent once.
    EXPECT_EQ(rec.Starting("ChangeWidth"), std::vector<std::string>{"ChangeWidth [2] 12"});

    // The line style: the button with no option, then option 3.
    rec.Clear();
    forms::Script::OnModal([](QWidget* f) { dynamic_cast<ruzadu::SX_Line_Style*>(f)->Command2[0]->click(); });
    Trigger("Menu_Line_type");
    EXPECT_TRUE(rec.Starting("ChangeLineStyle").empty());
    // Clicking an option answers by itself; Command2 is not needed, and with no option chosen it
    // gives no answer.
    forms::Script::OnModal([](QWidget* f) { dynamic_cast<ruzadu::SX_Line_Style*>(f)->Option1[3]->click(); });
    Trigger("Menu_Line_type");
    EXPECT_EQ(rec.Starting("ChangeLineStyle"), std::vector<std::string>{"ChangeLineStyle [2] 3"});
}

// Follows a height and a colour from the dialog to everything that keeps them: the state, the
// settings, the control and the main window's own panel and spin box.
TEST_F(RuzaduMenusTest, TheFontDialogSetsTheTextGlobalsAndTheSettings)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    s.TextFontChoice = 2;
    s.TextColorIndex = 1;
    s.TextHeight = 5;
    const QString ini = EditorFile(QStringLiteral("ruzadu.ini"));
    // Settings left by another test could make the later reads succeed without the dialog writing
    // anything.
    QFile::remove(ini);
    forms::Script::OnModal([&](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::SX_Grammatoseira*>(f);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Spin1[0]->Value(), 8);           // the default height
        // Font choices count from 1 and the options from 0, so choice 2 is Option1[1].
        EXPECT_TRUE(d->Option1[1]->Value());
        EXPECT_EQ(d->Marks.FirstMarked(), 1);
        d->Panel1[6]->Click();
        EXPECT_EQ(s.TextColorIndex, 6);               // at once
        EXPECT_EQ(d->Marks.FirstMarked(), 6);
        d->SSCommand1->click();
    });
    Trigger("Menu_Grammatoseira");
    EXPECT_EQ(s.TextFontChoice, 2);
    EXPECT_EQ(s.TextHeight, 8);
    // The height is written under two keys, and both must hold the new value.
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Sxediastiko"), QStringLiteral("YcosGrammatoseiras"), QString()),
              QStringLiteral("8"));
    EXPECT_EQ(kentriko::ReadIni(QStringLiteral("Sxediastiko"), QStringLiteral("Font_size"), QString()),
              QStringLiteral("8"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 45 8"));
    // Colour index 6 shows as 1006 on the main window's panel, and the height 8 reaches its spin
    // box as well.
    EXPECT_EQ(w.Panel2[9]->BackColor(), 1006);
    EXPECT_EQ(w.Spin2[10]->Value(), 8);
}

// The chosen colour panel shows as chosen: its border stands out from the
// other eleven, in both dialogs that mark one, also when the opener marks it.
TEST_F(RuzaduMenusTest, TheChosenColourPanelIsSeenAsChosen)
{
    Start();
    ruzadu::State().TextColorIndex = 5;
    // Lists the panels whose border is wider than the next one's, with panel 11 compared to panel
    // 0. With a single wide border, say on 5, only 5 > 6 holds, so the result is {5}; with equal
    // borders it is empty.
    const auto marked = [](auto& panels) {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i)
            if (panels[i]->lineWidth() > panels[(i + 1) % 12]->lineWidth()) out.push_back(i);
        return out;
    };
    std::vector<int> opened, clicked;
    forms::Script::OnModal([&](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::SX_Grammatoseira*>(f);
        ASSERT_NE(d, nullptr);
        opened = marked(d->Panel1);
        d->Panel1_Click(9);
        clicked = marked(d->Panel1);
        d->SSCommand1->click();
    });
    Trigger("Menu_Grammatoseira");
    EXPECT_EQ(opened, std::vector<int>{5});
    EXPECT_EQ(clicked, std::vector<int>{9});
    // This dialog is loaded directly and not through a menu, so no opener has marked a panel and
    // none may stand out before the click.
    ruzadu::SX_AllaghKeimenoy text;
    text.Load();
    EXPECT_TRUE(marked(text.Panel2).empty());
    text.Panel2[2]->Click();
    EXPECT_EQ(marked(text.Panel2), std::vector<int>{2});
    EXPECT_EQ(text.Marks.FirstMarked(), 2);
}

// On the real control: with nothing selected the handlers hand the control a
// list without handles, and no item of the drawing may change. Ctrl+V at
// start pastes the empty block, whose new handles are none.
class RuzaduMenusOnControlTest : public RuzaduTest {};

// Runs the attribute handlers and the paste with an empty selection beside one unselected line,
// and checks after each that the line and the list of items are unchanged.
TEST_F(RuzaduMenusOnControlTest, NothingSelectedChangesNoItem)
{
    struct Case {
        const char* entry;
        // Empty for the paste entry, which opens no dialog; the loop then installs no script.
        std::function<void(QWidget*)> answer;
    };
    const Case cases[] = {
        {"Menu_Color", [](QWidget* f) { dynamic_cast<ruzadu::sx_palette*>(f)->Panel1_Click(4); }},
        {"Menu_Width",
         [](QWidget* f) {
             auto* d = dynamic_cast<ruzadu::SX_Pen*>(f);
             d->Spin1[2]->SetValue(9);
             d->SSCommand1->click();
         }},
        {"Menu_Line_type", [](QWidget* f) { dynamic_cast<ruzadu::SX_Line_Style*>(f)->Option1[2]->click(); }},
        {"Menu_insert_block", nullptr},
    };
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    // Colour 1, width 2, style 0 and layer 0. The dialogs answer with colour 4, width 9 and style
    // 2, so a change that reached the line would show.
    ruzadu::KeloCalls::ItemPen pen{1, 2, 0, 0};
    const int32_t line = ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 60, 40, 0, pen);
    ASSERT_GT(line, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Checked for every case, because a selection left by the one before would make the case
        // meaningless.
        ASSERT_FALSE(ruzadu::KeloCalls::isSelected(*w.Kelo));
        if (c.answer) forms::Script::OnModal(c.answer);
        w.Entry(c.entry)->trigger();
        int16_t colour = 0, width = 0, style = 0, layer = 0;
        ASSERT_TRUE(ruzadu::KeloCalls::GetAttributes(*w.Kelo, line, colour, width, style, layer));
        EXPECT_EQ(colour, 1);
        EXPECT_EQ(width, 2);
        EXPECT_EQ(style, 0);
        EXPECT_EQ(layer, 0);
        // The paste must add nothing, so the line stays the only item.
        EXPECT_EQ(AllHandles(), std::vector<int32_t>{line});
    }
}

} // namespace
} // namespace ruzadutest

namespace ruzadutest {
namespace {

// "Με άκρα" chosen while a window selection waits for its corners: the
// drawing stays whole, shown and answered by handle, also after the window
// selection is given up.
class RuzaduExtentsDuringWindowTest : public RuzaduRealWindowTest {};

// Three ways into a window selection, each interrupted by the extents command. After every step
// all handles must still be there, and an ordinary window selection must work afterwards.
TEST_F(RuzaduExtentsDuringWindowTest, TheItemsStayAfterExtentsInAWindowSelection)
{
    struct Case {
        const char* entry;
        bool cornerGiven;
    };
    const Case cases[] = {{"Menu_Window_select", false}, {"Menu_Window_select", true},
                          {"Menu_In_window_select", false}};
    const QPoint pointer = QCursor::pos();
    const auto putBack = qScopeGuard([pointer] { QCursor::setPos(pointer); });
    auto& w = Shown();
    ruzadu::KeloCalls::ItemPen pen;
    const std::vector<int32_t> lines{ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 20, 0, pen),
                                     ruzadu::KeloCalls::Add_Line(*w.Kelo, 30, 10, 0, 40, 20, 0, pen)};
    Pump(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.cornerGiven ? " after a corner" : ""));
        w.Entry(c.entry)->trigger();
        Pump(50);
        // Gives the first of the two corners, so the extents command arrives while the window is
        // half drawn.
        if (c.cornerGiven) ClickAt(Pixel(50, 50));
        w.Entry("Menu_Extends")->trigger();
        Pump(100);
        EXPECT_EQ(AllHandles(), lines);
        w.Entry("Menu_Cancel")->trigger();
        Pump(100);
        EXPECT_EQ(AllHandles(), lines);
        int32_t type = 0;
        std::vector<float> data;
        ASSERT_TRUE(ruzadu::KeloCalls::GetProperties(*w.Kelo, lines[0], type, data));
        // 2 is the type of a line: the handle still answers as the item that was added.
        EXPECT_EQ(type, 2);
        // In the whole drawing's view a window over the first line takes it.
        w.Entry("Menu_All")->trigger();
        Pump(100);
        w.Entry("Menu_Window_select")->trigger();
        Pump(50);
        // The box from (5, 5) to (25, 25) encloses the first line, which ends at (20, 20); the
        // second starts at x 30 and must stay out.
        ClickAt(Pixel(25, 25));
        ClickAt(Pixel(5, 5));
        std::vector<int32_t> selected{0};
        ruzadu::KeloCalls::GetSelectedHandlesArr(*w.Kelo, selected);
        EXPECT_EQ(selected, (std::vector<int32_t>{0, lines[0]}));
        // Drops the selection, so that the next case starts with nothing selected.
        w.Entry("Menu_Cancel")->trigger();
        Pump(50);
    }
}

} // namespace
} // namespace ruzadutest
