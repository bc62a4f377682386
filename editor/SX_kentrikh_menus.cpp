// The menu bar of the main window as data: each entry's caption (exactly,
// misspellings and blanks included), shortcut, whether it is shown, and
// what it does: a command number set on the control, or a handler. The
// top menus that act when they open, and the handlers of the entries.
#include "editor/RuzaduState.h"
#include "editor/SX_Grammatoseira.h"
#include "editor/SX_Line_Style.h"
#include "editor/SX_Pen.h"
#include "editor/SX_kentrikh.h"
#include "editor/Sx_Rotate_Angle.h"
#include "editor/sx_palette.h"
#include "editor/WindowBusy.h"
#include "control/common/cAutoOSnap.h"
#include "control/shell/cKelo.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/Slider.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <cmath>

namespace ruzadu {

namespace {

// One entry: the command number its click sets on the control (0: a handler).
struct MenusEntry {
    // The key that Entry and the handlers in ConnectMenus look the control up by; a name changed
    // here must change there too.
    const char* name;
    // Tells apart entries that share a name: zoom1 stands four times, with 5, 10, 20 and 30.
    // Entries with an index other than -1 must be looked up with it.
    int index;
    // Entries whose caption is a lone "-" have command 0 and get no click handler in ConnectMenus.
    const char* caption;
    // Null when the entry has no shortcut.
    const char* shortcut;
    // The visibility the entry starts with. A hidden entry still gets its row and its handler, so
    // code may look it up and showing it needs no further wiring.
    bool shown;
    // A number other than 0 is wired by the loop in ConnectMenus. With 0 that loop passes the
    // entry by, and its click has to be set by name.
    int32_t command;
};

// One top menu with its entries. MenuRows turns it into a row of its own, followed by one row for
// each entry that names it as container.
struct MenusTop {
    const char* name;
    const char* caption;
    bool shown;
    // The order here is the order in which MenuRows hands the entries out.
    std::vector<MenusEntry> entries;
};

// The one table that both MenuRows and ConnectMenus walk, so the controls made and the clicks
// wired come from the same list.
const std::vector<MenusTop>& MenusTree()
{
    // Built on the first call and constant from then on. The texts are string literals, so
    // pointers to them stay valid for the whole run.
    static const std::vector<MenusTop> tree = {
        {"Menu_File", "Αρχείο", true,
         {{"Menu_New", -1, "Νέο", "Ctrl+N", false, 0},
          {"Menu_Open", -1, "Ανοιγμα", "Ctrl+O", true, 0},
          {"Menu_Import", -1, "Εισαγωγή", nullptr, true, 0},
          {"Metafora", -1, "Metafora", nullptr, false, 0},
          {"menu_seq12", -1, "-", nullptr, false, 0},
          {"Menu_Save_As", -1, "Save As", nullptr, false, 0},
          {"Menu_Sep2", -1, "-", nullptr, false, 0},
          {"Menu_Export", -1, "Εξαγωγή", nullptr, true, 0},
          {"Menu_Save", -1, "Αποθήκευση", nullptr, true, 0},
          {"menu_seq15", -1, "-", nullptr, true, 0},
          {"Menu_PrintPieview", -1, "Εκτύπωση σε σελίδες", nullptr, true, 0},
          {"Menu_Print", -1, "Εκτύπωση", "Ctrl+P", true, 0},
          {"menu_seq14", -1, "-", nullptr, true, 0},
          {"menu_exit", 10, "Επιστροφή", nullptr, true, 0},
          {"Menu_Sep3", -1, "-", nullptr, false, 0},
          {"Menu_exit_old", -1, "Exit", nullptr, false, 0}}},
        {"Menu_Edit", "Επεξεργασία", true,
         {{"Menu_Undo", -1, "Ανέρεση", "Ctrl+Z", true, 0},
          {"Menu_Redo", -1, "redu", nullptr, true, 0},
          {"Menu_Sep11", -1, "-", nullptr, false, 0},
          {"Menu_Clipboard_Cut", -1, "Αποκοπή", "Ctrl+X", true, 213},
          {"Menu_Clipboard_Copy", -1, "Αντιγραφή", "Ctrl+C", true, 0},
          {"Menu_insert_block", -1, "Επικόληση ", "Ctrl+V", true, 0},
          {"Menu_Sep10", -1, "-", nullptr, false, 0},
          {"Menu_Cancel", -1, "Άκυρο", nullptr, true, 1}}},
        {"Menu_View", "Προβολή", true,
         {{"Menu_Zoom", -1, "Μεγέθυνση", "Ctrl+D", true, 2},
          {"Menu_Previous", -1, "Προηγούμενη", "Ctrl+F", true, 26},
          {"Menu_Extends", -1, "Με άκρα", "Ctrl+W", true, 0},
          {"Menu_All", -1, "Ολόκληρο", "Ctrl+S", true, 0},
          {"Menu_Redraw", -1, "Ξανασχεδίασε", nullptr, true, 31},
          {"Menu_Pan", -1, "Μετακίνηση", nullptr, false, 209},
          {"Menu_Dynamic", -1, "Δυναμικά", nullptr, true, 210},
          {"Menu_Sep6", -1, "-", nullptr, false, 0},
          {"Menu_Auto_Limits", -1, "Αυτόματα όρια", nullptr, false, 50},
          {"Menu_User_Limits", -1, "Μέγεθος χαρτιού", nullptr, false, 109},
          {"Menu_Sep7", -1, "-", nullptr, false, 0},
          {"Menu_Freeze_layer", -1, "Πάγωμα ορόφου", nullptr, false, 94},
          {"Menu_Thaw_layer", -1, "Ξεπάγωμα  ορόφου", nullptr, false, 93}}},
        {"Menu_Select", "Επιλογή", true,
         {{"Menu_Window_select", -1, "Επιλογή παράθυρο", "Ctrl+E", true, 21},
          {"Menu_In_window_select", -1, "Μέσα σε παράθυρο", nullptr, true, 27},
          {"Menu_Unselect", -1, "Απο-επιλογή", nullptr, true, 22},
          {"Menu_Select_all", -1, "Επιλογή όλων", "Ctrl+Q", true, 85},
          {"Menu_Sep8", -1, "-", nullptr, true, 0},
          {"Menu_Select_Add", -1, "Προσθήκη στην επιλογή", nullptr, true, 0},
          {"Menu_Grammatoseira", -1, "Επιλογή γραμματοσειράς", nullptr, true, 0},
          {"Menu_Select_Vertices", -1, "Επιλογή κατακ΄ρυφου", nullptr, false, 74},
          {"Menu_Last_Vertices", -1, "Τελυταία κατακόρυφο", nullptr, false, 77},
          {"Menu_Create_Vertices", -1, "Δημιουργία κατακόρυφου", nullptr, false, 78}}},
        {"Menu_Osnap", "Αγκίστρωση", true,
         {{"Menu_Endpoint", -1, "Τελικό σημείο", nullptr, true, 0},
          {"Menu_Midpoint", -1, "Ενδιάμεσο", nullptr, true, 0},
          {"Menu_Nearest", -1, "Κοντινότερο", nullptr, true, 0},
          {"Menu_Vertical", -1, "Vertical", nullptr, false, 11},
          {"Menu_Intersec", -1, "Intersec", nullptr, false, 12},
          {"Menu_Quadrant", -1, "Quadrant", nullptr, false, 66},
          {"Menu_Tangent", -1, "Tangent", nullptr, false, 64},
          {"Menu_Node", -1, "Node", nullptr, false, 56},
          {"Menu_Sep5", -1, "-", nullptr, false, 0},
          {"Menu_Close", -1, "Close", nullptr, false, 120}}},
        {"Menu_Draw", "Σχεδιασμός", true,
         {{"Menu_Line", -1, "Γραμμή", "Ctrl+L", true, 5},
          {"menu_toixos", -1, "Τοίχος", "Ctrl+T", false, 0},
          {"Menu_Point", -1, "Σημείο", nullptr, true, 0},
          {"Menu_Polyline", -1, "Πολύγωνο", nullptr, false, 6},
          {"menu_arc", -1, "Τόξο", nullptr, true, 43},
          {"menu_arc_3", -1, "Τόξο 2 σημείων", nullptr, false, 0},
          {"Menu_Circle", -1, "Κύκλο", nullptr, true, 103},
          {"Menu_Circle2p", -1, "Κύκλο 2 σημείων", nullptr, true, 111},
          {"Menu_Circle3p", -1, "Κύκλο 3 σημεία", nullptr, true, 72},
          {"Menu_Ellipse", -1, "Έλλειψη", nullptr, true, 42},
          {"Menu_Text", -1, "Κείμενο", nullptr, true, 44},
          {"Menu_Polygon", -1, "Πολύγωνο", nullptr, true, 48},
          {"Menu_Rectangle", -1, "Παραλληλόγραμμο", nullptr, true, 49},
          {"Menu_Wall", -1, "Τοίχο", nullptr, false, 108},
          {"Menu_Wall3p", -1, "Τοίχο 3 σημεία", nullptr, false, 206},
          {"Menu_Triangle", -1, "Ισοσκελές τρίγωνο", nullptr, false, 142}}},
        {"Menu_Shape", "Σχήματα", true,
         {{"Menu_Hatch", -1, "Σκεδαση", nullptr, true, 511},
          {"Menu_Dim", -1, "Διάσταση", nullptr, true, 79},
          {"Menu_Ang", -1, "Γωνία", nullptr, true, 80},
          {"Menu_Sep14", -1, "-", nullptr, true, 0},
          {"Menu_CSpline1", -1, "CSpline1", nullptr, false, 506},
          {"Menu_CSpline2", -1, "CSpline2", nullptr, false, 507},
          {"Menu_OBSpline", -1, "OBSpline", nullptr, false, 508},
          {"Menu_Bezier", -1, "Bezier", nullptr, true, 509},
          {"Menu_CBSpline", -1, "CBSpline", nullptr, false, 510},
          {"Menu_Copy_In", -1, "Copy In", nullptr, false, 501},
          {"Menu_Copy_Out", -1, "Copy Out", nullptr, false, 502},
          {"Menu_Border", -1, "Border", nullptr, false, 503},
          {"Menu_Centroid", -1, "Centroid", nullptr, false, 504},
          {"Menu_Radiate", -1, "Radiate", nullptr, false, 505}}},
        {"Menu_Modify", "Μεταβολή", true,
         {{"Menu_Move", -1, "Μετακίνηση", nullptr, true, 16},
          {"menu_rotate", -1, "Ελέυθερη περιστροφή", nullptr, true, 13},
          {"menu_rotate_angle", -1, "Περιστροφή με μοίρες", "Ctrl+M", true, 0},
          {"Menu_Scale", -1, "Κλίμακα", nullptr, true, 15},
          {"Menu_Mirror", -1, "Καθρέπτισμα", "Ctrl+R", true, 14},
          {"Menu_Erase", -1, "Διαγραφή", "Del", true, 23},
          {"Menu_Copy", -1, "Αντιγραφή αντικ/νου", "Ctrl+Ins", true, 33},
          {"Menu_Extend", -1, "Extend", nullptr, false, 36},
          {"Menu_Fillet", -1, "Fillet", nullptr, false, 37},
          {"Menu_Trim", -1, "Trim", nullptr, false, 38},
          {"Menu_Array", -1, "Array", nullptr, false, 60},
          {"Menu_Offset", -1, "Offset", nullptr, false, 61},
          {"Menu_Stretch", -1, "Stretch", nullptr, false, 57},
          {"Menu_Pedit", -1, "Pedit", nullptr, false, 55},
          {"Menu_Break", -1, "Break", nullptr, false, 39},
          {"Menu_Divide", -1, "Divide", nullptr, false, 65},
          {"Menu_Explode", -1, "Explode", nullptr, false, 54},
          {"Menu_Explode_Block", -1, "Σπάσιμο ομάδας", nullptr, true, 113},
          {"Menu_Create_Block", -1, "Δημιουργία ομάδας", nullptr, true, 0}}},
        {"Menu_Change", "Αλλαγή", true,
         {{"Menu_Color", -1, "Χρώματος", nullptr, true, 0},
          {"Menu_Width", -1, "Πάχος", nullptr, true, 0},
          {"Menu_Layer", -1, "Όροφος", nullptr, false, 95},
          {"Menu_Line_type", -1, "Τύπο γραμμής", nullptr, true, 0},
          {"Menu_Point_type", -1, "Τύπο Σημείου", nullptr, true, 99},
          {"Menu_z", -1, "z", nullptr, false, 100},
          {"Menu_h", -1, "h", nullptr, false, 101},
          {"Menu_Change_Text", -1, "Αλλαφή κειμένου", nullptr, true, 0},
          {"Menu_Font", -1, "Αλλαγή γραμμάτων", nullptr, true, 0},
          {"Menu_Sep15", -1, "-", nullptr, false, 0},
          {"Menu_Fill", -1, "Fill", nullptr, false, 0}}},
        {"Menu_Options", "Options", false,
         {{"Menu_Set", -1, "Set", nullptr, true, 63},
          {"Menu_Sep4", -1, "-", nullptr, true, 0},
          {"Menu_Ortho", -1, "Ortho", nullptr, true, 0},
          {"Menu_Grid", -1, "Grid", nullptr, true, 0},
          {"Menu_Snap", -1, "Snap", nullptr, true, 0},
          {"Menu_Sep13", -1, "-", nullptr, true, 0},
          {"Menu_Tile", -1, "Tile", nullptr, true, 0}}},
        {"Menu_Information", "Information", false,
         {{"Menu_XMLDoc", -1, "XMLDoc", nullptr, true, 0},
          {"Menu_Info", -1, "Info", nullptr, true, 86},
          {"Menu_Measure", -1, "Measure", nullptr, true, 67},
          {"Menu_Area", -1, "Area", nullptr, true, 75},
          {"Menu_Sep12", -1, "-", nullptr, true, 0},
          {"Menu_Help", -1, "Help", nullptr, true, 0},
          {"Menu_About", -1, "About", nullptr, true, 0}}},
        {"menu_Epipeda", "Εικόνες", true,
         {{"Epipeda_bitmap", 10, "Επιλογές εικόνων", nullptr, false, 0},
          {"Epipeda_bitmap", 20, "Μεταφορά εικόνας", nullptr, true, 0}}},
        {"mez", "Διαμερίσματα", true, {{"mezoneta", 10, "Επιλογές διαμερισμάτων", nullptr, true, 0}}},
        {"zom1", "Zoom", true,
         {{"zoom1", 5, "25X25", nullptr, true, 0},
          {"zoom1", 10, "50Χ50", nullptr, true, 0},
          {"zoom1", 20, "100Χ100", nullptr, true, 0},
          {"zoom1", 30, "280Χ100", nullptr, true, 0}}},
    };
    return tree;
}

// The kind of a filled shape among the control's items.
constexpr int32_t MenusShapeType = 7;

// A whole number nearest to v, a half to the even neighbour, held to the
// zoom controls' range 1 to 300.
int MenusZoomValue(double v)
{
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The clamp comes after the
    // rounding: 0.3 rounds to 0 and is raised to 1, and 412.7 rounds to 413 and is held at 300.
    const double r = std::nearbyint(v);
    return int(std::clamp(r, 1.0, 300.0));
}

} // namespace

// Flattens the tree into the definitions the window's controls are made from. ConnectMenus later
// finds those controls by the same names and indexes, so it can run only once they exist.
std::vector<forms::ControlDef> SX_kentrikh::MenuRows()
{
    std::vector<forms::ControlDef> rows;
    for (const MenusTop& top : MenusTree()) {
        // The top menu's row goes ahead of its entries, which refer to it by name as their
        // container.
        rows.push_back({.kind = forms::Kind::Menu, .name = top.name, .caption = top.caption, .visible = top.shown});
        for (const MenusEntry& e : top.entries) {
            // Compared as text, since comparing the bare pointers would not compare the names.
            // These two start ticked: Menu_Select_Add_Click and SnapEntry treat the tick as the
            // current state, so the first click on Menu_Select_Add sends the subtracting command.
            const bool ticked = std::string_view(e.name) == "Menu_Select_Add" || std::string_view(e.name) == "Menu_Nearest";
            rows.push_back({.kind = forms::Kind::MenuItem, .name = e.name, .index = e.index, .container = top.name,
                            .caption = e.caption, .visible = e.shown, .shortcut = e.shortcut,
                            .checked = ticked});
        }
    }
    return rows;
}

// Gives null when the control found is not a menu entry. The callers here use the result without a
// test, so name and index must match a row of MenusTree.
forms::MenuItem* SX_kentrikh::Entry(const char* name, int index) const
{
    return qobject_cast<forms::MenuItem*>(Control(QString::fromUtf8(name), index));
}

// The counterpart of Entry for the top menus. Its result is used untested as well, so the name
// must be one of the top names in MenusTree.
forms::Menu* SX_kentrikh::TopMenu(const char* name) const
{
    return qobject_cast<forms::Menu*>(Control(QString::fromUtf8(name)));
}

// Gives the entries their clicks in two passes: first those that only set a command number, then
// those with a handler, by name. Give an entry one or the other, because a handler assigned later
// takes the place of the loop's. The handlers keep this, so they must not be run once the window
// is gone.
void SX_kentrikh::ConnectMenus()
{
    // The entries that only set a command.
    for (const MenusTop& top : MenusTree())
        for (const MenusEntry& e : top.entries)
            if (e.command != 0) {
                // Copied out so that the handler carries the number itself and not a reference to
                // the loop's variable.
                const int32_t command = e.command;
                Entry(e.name, e.index)->Click = [this, command] { KeloCalls::Command(*Kelo, command); };
            }
    // Looks the entry up without an index, so it serves only entries that have none; the indexed
    // ones are set one by one further down.
    const auto on = [this](const char* name, std::function<void()> handler) { Entry(name)->Click = std::move(handler); };
    on("Menu_Open", [this] { OpenDrawingDialog(); });
    on("Menu_New", [this] { NewDrawing(); });
    on("Menu_Save", [this] { SaveDrawingAndSnapshots(); });
    on("Menu_Save_As", [this] { SaveDrawingAs(); });
    on("Menu_Import", [this] { ImportFromFile(); });
    on("Menu_Export", [this] { ExportToFile(); });
    on("Metafora", [this] { Metafora(); });
    on("Menu_PrintPieview", [this] { PrintPreview(); });
    on("Menu_Print", [this] { Menu_Print_Click(); });
    on("Menu_Undo", [this] { UndoRedo(Undo_c); });
    on("Menu_Redo", [this] { UndoRedo(Redo_c); });
    on("Menu_Clipboard_Copy", [this] { Menu_Clipboard_Copy_Click(); });
    on("Menu_insert_block", [this] { Menu_insert_block_Click(); });
    // This entry and Menu_All have 0 in the table because, beyond the command, ZoomToWindow brings
    // the zoom spin and slider into line with the new view.
    on("Menu_Extends", [this] { ZoomToWindow(CalcExtends_c); });
    on("Menu_All", [this] { ZoomToWindow(All_c); });
    on("Menu_Select_Add", [this] { Menu_Select_Add_Click(); });
    on("Menu_Grammatoseira", [this] { Menu_Grammatoseira_Click(); });
    on("Menu_Endpoint", [this] { SnapEntry(Entry("Menu_Endpoint"), Endpoint_c); });
    on("Menu_Midpoint", [this] { SnapEntry(Entry("Menu_Midpoint"), Midpoint_c); });
    on("Menu_Nearest", [this] { SnapEntry(Entry("Menu_Nearest"), Nearest_c); });
    // The wall width is set before the command, so that the command starts with it in place.
    on("menu_toixos", [this] {
        KeloCalls::SetKeloProperty(*Kelo, WallWidth_p, 1);
        KeloCalls::Command(*Kelo, Wall_c);
    });
    // The pen width of 20 is set for the point and not put back here. The next opening of
    // Menu_Draw sets the pen to the current width again, which keeps the other drawing entries
    // from inheriting it.
    on("Menu_Point", [this] {
        KeloCalls::SetKeloProperty(*Kelo, WidthPen_p, 20);
        KeloCalls::Command(*Kelo, Point_c);
    });
    on("menu_arc_3", [this] { KeloCalls::SelectPoints(*Kelo, QStringLiteral("arc_2"), 2); });
    on("menu_rotate_angle", [this] { menu_rotate_angle_Click(); });
    on("Menu_Create_Block", [this] { CreateUserBlock(); });
    on("Menu_Color", [this] { Menu_Color_Click(); });
    on("Menu_Width", [this] { Menu_Width_Click(); });
    on("Menu_Line_type", [this] { Menu_Line_type_Click(); });
    on("Menu_Change_Text", [this] { ReplaceSelectedText(); });
    on("Menu_Font", [this] { ChangeSelectedTextFont(); });
    on("Menu_Fill", [this] { ChangeSelectionFill(); });
    // The tick is simply turned over after the command. The opening of Menu_Options sets it again
    // from what the control reports, so a tick out of step lasts only until then.
    on("Menu_Ortho", [this] {
        KeloCalls::Command(*Kelo, Ortho_c);
        Entry("Menu_Ortho")->SetChecked(!Entry("Menu_Ortho")->Checked());
    });
    // Cancels whatever command is active before setting the new one, then turns the tick over,
    // which the opening of Menu_Options likewise corrects.
    const auto toggle = [this](const char* name, int32_t command) {
        KeloCalls::Command(*Kelo, Cancel_c);
        KeloCalls::Command(*Kelo, command);
        Entry(name)->SetChecked(!Entry(name)->Checked());
    };
    // The handler captures toggle by value: the local lambda ends with this method, while the
    // click comes later.
    on("Menu_Grid", [toggle] { toggle("Menu_Grid", SetGrid_c); });
    on("Menu_Snap", [toggle] { toggle("Menu_Snap", SetSnap_c); });
    on("Menu_Tile", [this] { Menu_Tile_Click(); });
    // The indexed entries hand their own index to a shared handler, so a new index in the table
    // needs adding to these lists too.
    for (int i : {10, 20}) Entry("Epipeda_bitmap", i)->Click = [this, i] { Epipeda_bitmap_Click(i); };
    Entry("mezoneta", 10)->Click = [this] { mezoneta_Click(10); };
    for (int i : {5, 10, 20, 30}) Entry("zoom1", i)->Click = [this, i] { zoom1_Click(i); };

    // The top menus that act as they open.
    TopMenu("Menu_Change")->Click = [this] {
        // Comes before the selection is asked for, so that the entries are enabled by the state it
        // leaves behind.
        EndClickAction();
        // Menu_Fill is not in this list; its handler tests for a selection itself and does nothing
        // without one.
        EnableWhenSelected({"Menu_Color", "Menu_Width", "Menu_Layer", "Menu_Line_type", "Menu_Point_type",
                            "Menu_Change_Text", "Menu_Font"});
    };
    TopMenu("Menu_Modify")->Click = [this] {
        EndClickAction();
        // These handlers rely on being disabled without a selection: menu_rotate_angle_Click, for
        // one, opens its dialog without asking whether anything is selected.
        EnableWhenSelected({"Menu_Move", "menu_rotate", "menu_rotate_angle", "Menu_Scale", "Menu_Mirror", "Menu_Erase",
                            "Menu_Copy", "Menu_Explode_Block", "Menu_Create_Block"});
    };
    TopMenu("Menu_View")->Click = [this] {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        KeloCalls::GetBoundsZoom(*Kelo, x0, y0, x1, y1);
        // Panning makes sense only when the zoom value is smaller than the view's right bound.
        // With bounds of 280 by 100, ZoomToWindow leaves 100 in the spin, and 100 is below 280, so
        // both entries are enabled; with 100 by 100 they are disabled.
        const bool moving = Spin1[0]->Value() < x1;
        Entry("Menu_Pan")->SetEnabled(moving);
        Entry("Menu_Dynamic")->SetEnabled(moving);
    };
    TopMenu("menu_Epipeda")->Click = [this] {
        forms::MenuItem* transfer = Entry("Epipeda_bitmap", 20);
        // Disabled first, so that each way out below, be it no selection, no handle or no
        // properties, leaves it disabled.
        transfer->SetEnabled(false);
        if (!KeloCalls::isSelected(*Kelo)) return;
        std::vector<int32_t> handles{0};
        KeloCalls::GetSelectedHandlesArr(*Kelo, handles);
        int32_t type = 0;
        std::vector<float> data;
        // Element 0 of a handle list is a placeholder and the items start at 1. Only the first
        // selected item is looked at, and the entry is enabled only if that item is a shape.
        if (handles.size() > 1 && KeloCalls::GetProperties(*Kelo, handles[1], type, data))
            transfer->SetEnabled(type == MenusShapeType);
    };
    TopMenu("Menu_Draw")->Click = [this] {
        RuzaduState& s = State();
        // Brings the control's pen and text height back to the editor's current values before any
        // drawing entry can be clicked, undoing what an earlier entry such as Menu_Point left
        // behind.
        KeloCalls::SetKeloProperty(*Kelo, WidthPen_p, s.CurrentPenWidth);
        KeloCalls::SetKeloProperty(*Kelo, ColorPenIndex_p, s.CurrentPenColor);
        KeloCalls::SetKeloProperty(*Kelo, TextScale_p, s.TextHeight);
        KeloCalls::Command(*Kelo, Redraw_c);
        EndClickAction();
    };
    TopMenu("Menu_Select")->Click = [this] { EndClickAction(); };
    TopMenu("Menu_Shape")->Click = [this] { EndClickAction(); };
    TopMenu("Menu_Options")->Click = [this] {
        bool snap = false, ortho = false, grid = false;
        // If the control cannot report its state, the ticks stay as the last clicks left them.
        if (!KeloCalls::GetKeloStatus(*Kelo, snap, ortho, grid)) return;
        Entry("Menu_Snap")->SetChecked(snap);
        Entry("Menu_Ortho")->SetChecked(ortho);
        Entry("Menu_Grid")->SetChecked(grid);
    };
}

void SX_kentrikh::EnableWhenSelected(std::initializer_list<const char*> names)
{
    // Asked once, so that all the named entries get the same answer.
    const bool selected = KeloCalls::isSelected(*Kelo);
    for (const char* name : names) Entry(name)->SetEnabled(selected);
}

void SX_kentrikh::UndoRedo(int32_t command)
{
    // The selection is dropped before the undo or redo, so the command does not run with items
    // selected that it may take away or change.
    if (KeloCalls::isSelected(*Kelo)) KeloCalls::Command(*Kelo, Unselect_c);
    KeloCalls::Command(*Kelo, command);
}

void SX_kentrikh::Menu_Clipboard_Copy_Click()
{
    // Holds the window busy until the method ends. If the guard is not obtained, the method leaves
    // with the last copy and the paste entry untouched.
    WindowBusy busy;
    if (!busy) return;
    KeloCalls::GetSelectedHandlesArr(*Kelo, SelectedHandles);
    // The base point at the lower-left corner of the selection, so that the
    // paste at (0, 0) puts each copy over its original.
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    // A size of 1 is the placeholder alone, that is, nothing selected; the bounds then stay 0 and
    // the base point is the origin.
    if (SelectedHandles.size() > 1) KeloCalls::GetBoundsSelectedItems(*Kelo, xMin, yMin, zMin, xMax, yMax, zMax);
    // The block is kept in a member because Menu_insert_block_Click needs it in a later click.
    CopyBlock = KeloCalls::Copy_Kelo(*Kelo, SelectedHandles, xMin, yMin);
    // The copy is what makes a paste possible: the paste handler returns at once while its entry
    // is disabled.
    Entry("Menu_insert_block")->SetEnabled(true);
}

void SX_kentrikh::Menu_insert_block_Click()
{
    forms::MenuItem* paste = Entry("Menu_insert_block");
    // A shortcut reaches a disabled entry's handler never; a call does.
    if (!paste->Enabled()) return;
    WindowBusy busy;
    if (!busy) return;
    std::vector<int32_t> copies{0};
    KeloCalls::Paste_Kelo(*Kelo, 0, 0, CopyBlock, copies);
    // The copies all go to layer 200, whatever layers their originals are on. This needs the
    // handles that the paste has just put into copies.
    KeloCalls::ChangeLayer(*Kelo, copies, 200);
    // Each copy can be pasted once; the entry comes back with the next copy.
    paste->SetEnabled(false);
}

void SX_kentrikh::ZoomToWindow(int32_t command)
{
    // The command must come before the bounds are read, since they are to describe the view it
    // produces.
    KeloCalls::Command(*Kelo, command);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    KeloCalls::GetBoundsZoom(*Kelo, x0, y0, x1, y1);
    // While busy the zoom spin and slider take the values without zooming again.
    WindowBusy busy;
    // The smaller bound stands for the zoom: a view of 280 by 100 gives 100. A view of 450 by 320
    // gives 320, which MenusZoomValue then holds at 300.
    const double v = std::min(x1, y1);
    Spin1[0]->SetValue(MenusZoomValue(std::fabs(v)));
    Slider2->SetValue(MenusZoomValue(v));
}

void SX_kentrikh::Menu_Select_Add_Click()
{
    forms::MenuItem* add = Entry("Menu_Select_Add");
    // The tick is this method's only record of the mode. It is read before the command and turned
    // over after it, so successive clicks alternate between adding and subtracting.
    const bool ticked = add->Checked();
    KeloCalls::Command(*Kelo, ticked ? SelectSub_c : SelectAdd_c);
    add->SetChecked(!ticked);
}

// Makes the three snap entries act as one choice: the chosen one is ticked and the other two
// cleared. Clicking the entry already ticked keeps its tick and sends its command again.
void SX_kentrikh::SnapEntry(forms::MenuItem* chosen, int32_t command)
{
    for (const char* name : {"Menu_Endpoint", "Menu_Midpoint", "Menu_Nearest"}) {
        forms::MenuItem* e = Entry(name);
        // The controls themselves are compared, so chosen must come from Entry with one of these
        // three names; any other would clear all three ticks.
        e->SetChecked(e == chosen);
    }
    KeloCalls::Command(*Kelo, command);
}

void SX_kentrikh::Menu_Tile_Click()
{
    forms::MenuItem* tile = Entry("Menu_Tile");
    // The tick says whether the tile picture is on, and the property is set to match its new
    // state.
    if (tile->Checked()) {
        tile->SetChecked(false);
        KeloCalls::SetKeloProperty(*Kelo, TilePictureFile_p, QString());
    } else {
        tile->SetChecked(true);
        // The picture is looked for in the program's own folder, not in that of the open drawing.
        KeloCalls::SetKeloProperty(*Kelo, TilePictureFile_p, win32::PathJoin(win32::AppPath(), QStringLiteral("tile.bmp")));
    }
}

namespace {

// A dialog's Tag as a number; false when it is none.
bool MenusNumber(const QString& tag, double& v)
{
    // On a refusal v is left as it was, so the callers must go by the return value: their starting
    // 0 is also a number a dialog could answer.
    if (tag.trimmed().isEmpty() || !rt::IsNumeric(tag)) return false;
    v = rt::CDbl(tag);
    return true;
}

} // namespace

// Asks for an angle and a pivot, then turns the selected items about a point of their common
// bounding box. Nothing is changed unless the dialog was answered with a number.
void SX_kentrikh::menu_rotate_angle_Click()
{
    KeloCalls::Target& k = *Kelo;
    Sx_Rotate_Angle dialog(this);
    dialog.Load();
    dialog.Ask();
    dialog.ShowModal();
    // A right turn of one degree answers "-1,00": the answer is whether the
    // button was pressed, and a Tag that is no number is none.
    double angle = 0;
    if (!dialog.Answered() || !MenusNumber(dialog.Tag, angle)) return;
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    // The box is that of the whole selection, so several items turn together about one point and
    // not each about its own.
    KeloCalls::GetBoundsSelectedItems(k, xMin, yMin, zMin, xMax, yMax, zMax);
    // The centre is the starting choice. For a box from 10 to 30 across and 0 to 10 up it is (20,
    // 5).
    float px = xMin + (xMax - xMin) / 2, py = yMin + (yMax - yMin) / 2;
    // Values 0 to 3 name the corners: in the same box, 0 is the upper left (10, 10), 1 the upper
    // right (30, 10), 2 the lower left (10, 0) and 3 the lower right (30, 0). Any other value
    // keeps the centre.
    switch (dialog.Pivot()) {
    case 3: px = xMax; py = yMin; break;
    case 2: px = xMin; py = yMin; break;
    case 1: px = xMax; py = yMax; break;
    case 0: px = xMin; py = yMax; break;
    default: break;
    }
    // The dialog is unloaded only after its Tag and pivot have been read.
    dialog.Unload();
    WindowBusy busy;
    // The handles are fetched anew, since the member may still hold the list of an earlier
    // command.
    KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
    KeloCalls::RotateItems(k, SelectedHandles, px, py, float(angle), false);
}

void SX_kentrikh::Menu_Grammatoseira_Click()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    SX_Grammatoseira dialog(this);
    dialog.Load();
    // The twelve panels take their colours from the control's palette, so the user picks among the
    // colours the drawing really uses.
    for (int i = 0; i < 12; ++i) dialog.Panel1[i]->SetBackColor(KeloCalls::GetPalColor(k, int16_t(i)));
    dialog.Marks.Mark(s.TextColorIndex);
    dialog.ShowModal();
    // The text height is taken from the dialog's spin however the dialog was closed, and has to be
    // read before the Unload below.
    KeloCalls::SetKeloProperty(k, TextScale_p, float(dialog.Spin1[0]->Value()));
    // The state is read again after the dialog, so a colour or height changed there shows at once
    // in the main window's panel and spin.
    Panel2[9]->SetBackColor(KeloCalls::GetPalColor(k, s.TextColorIndex));
    Spin2[10]->SetValue(s.TextHeight);
    dialog.Unload();
}

// Shows the palette and returns the chosen entry as text. An empty text means no answer, which
// callers can leave to MenusNumber to refuse.
QString SX_kentrikh::AskPaletteEntry()
{
    sx_palette dialog(this);
    dialog.Load();
    for (int i = 0; i < 12; ++i) dialog.Panel1[i]->SetBackColor(KeloCalls::GetPalColor(*Kelo, int16_t(i)));
    dialog.Ask();
    dialog.ShowModal();
    // The answer is copied out before the dialog is unloaded.
    const QString answer = dialog.Answered() ? dialog.Tag : QString();
    dialog.Unload();
    return answer;
}

void SX_kentrikh::Menu_Color_Click()
{
    KeloCalls::Target& k = *Kelo;
    double colour = 0;
    // An unanswered dialog gives an empty text, MenusNumber refuses it, and the selection keeps
    // its colours.
    if (MenusNumber(AskPaletteEntry(), colour)) {
        KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
        KeloCalls::ChangeColor(k, SelectedHandles, int16_t(colour));
    }
}

void SX_kentrikh::Menu_Width_Click()
{
    KeloCalls::Target& k = *Kelo;
    // Unlike the colour and line style handlers, this one holds the window busy while its dialog
    // is open as well.
    WindowBusy busy;
    SX_Pen dialog(this);
    dialog.Load();
    dialog.Ask();
    dialog.ShowModal();
    double width = 0;
    // Both tests are needed: the first tells a pressed button from a closed dialog, the second
    // keeps a Tag that is no number from being applied as width 0.
    if (dialog.Answered() && MenusNumber(dialog.Tag, width)) {
        KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
        // The cast drops any fraction: an answer of 2.7 sets width 2.
        KeloCalls::ChangeWidth(k, SelectedHandles, int16_t(width));
    }
    dialog.Unload();
}

void SX_kentrikh::Menu_Line_type_Click()
{
    KeloCalls::Target& k = *Kelo;
    SX_Line_Style dialog(this);
    dialog.Load();
    dialog.Ask();
    dialog.ShowModal();
    double style = 0;
    // The same two tests as for the width, so an unanswered dialog leaves the line styles alone.
    if (dialog.Answered() && MenusNumber(dialog.Tag, style)) {
        KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
        // Acts on the handles fetched just above, after the dialog has closed, so it is the
        // selection of that moment that changes.
        KeloCalls::ChangeLineStyle(k, SelectedHandles, int16_t(style));
    }
    dialog.Unload();
}

// ---- "Εκτύπωση" ------------------------------------------------------------------------------------

void SX_kentrikh::Menu_Print_Click()
{
    // The sheet print shows the snapshots the save writes.
    SaveDrawingAndSnapshots();
    // No result of the save is looked at here: the sheet print follows whenever the save returns.
    SheetPrint();
}


} // namespace ruzadu
