/*
 * Keeps the list of materials spent on a job. A click on a subcategory in the tree lists its works
 * in G1(0), and a double click on a work inserts a material into the database and appends it to
 * G1(1). Edits in G1(1) live in the grid alone until SaveMaterials checks the rows and writes
 * them, and MaterialsChanged records that such edits may be pending. The sums rows are display
 * only: they carry a blank key, which is how the code tells them from materials. Database steps
 * started from the events run through Try, so an rt::Error is shown and the handler can stop or
 * carry on.
 */
#include "quotation/jobs/Ylika.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/dialogs/Calculator.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"
#include "quotation/jobs/JobOpeners.h"
#include "quotation/jobs/Materials.h"
#include <QStyle>
#include <algorithm>

namespace {

using forms::Kind;
using namespace Materials;

// A work's Yes/No "chosen": a Null that an older writer left counts as No.
bool YlikaChosen(const dao::Recordset& r)
{
    const rt::Variant v = r["Einai_Epilegmenh"];
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// With no control box, the user leaves through Command1(0), which asks about unsaved edits before
// it hides the form.
const forms::FormDef YlikaWindow = {.caption = "Υλικά που διατέθηκαν στο έργο", .width = 15090, .height = 10365,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0x00AFE6FA};

// The event handlers branch on these indexes: G1(0) holds the works and G1(1) the materials, while
// Command1 is 0 exit, 1 print, 2 delete, 3 calculator. A changed index therefore needs the same
// change in the handlers. Every container is listed ahead of the controls it holds.
const forms::ControlDef YlikaControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {45, 0, 14955, 10320},
     .toolTip = "μπαίνει στη λίστα των υλικών"},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 0, .container = "Frame1(0)", .rect = {90, 225, 3975, 4245}},
    {.kind = Kind::ImageList, .name = "Image1", .index = 0,
     .pictures = ":/forms/node1.png;:/forms/node2.png;:/forms/node3.png"},
    {.kind = Kind::TreeView, .name = "T1", .container = "SSFrame1(0)", .rect = {120, 360, 3735, 3825},
     .imageList = "Image1(0)"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "Frame1(0)", .rect = {4185, 225, 10635, 4230},
     .toolTip = "μπαίνει στη λίστα των υλικών"},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(1)", .rect = {135, 360, 10350, 3780},
     .toolTip = "Με διπλό κλικ μπαίνει στη λίστα των υλικών"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "Frame1(0)", .rect = {90, 4860, 14730, 5370},
     .caption = "Υλικά που έχουν διατεθεί στο έργο", .font = {.bold = true}},
    // The frame's bold is its caption's alone: the rows are regular, so that
    // the sums rows stand out in bold.
    {.kind = Kind::FlexGrid, .name = "G1", .index = 1, .container = "Frame1(2)", .rect = {90, 405, 13770, 4380},
     .font = {.regular = true}, .toolTip = "Με διπλό κλικ ενεργοποιείται η διαγραφή της γραμμής"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame1(2)",
     .rect = {13995, 360, 600, 600}, .toolTip = "Διαγραφή επιλεγμένης γραμμής", .enabled = false,
     .picture = QStyle::SP_TrashIcon},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(2)",
     .rect = {13995, 1305, 600, 600}, .toolTip = "Εκτύπωση καταλόγου", .picture = QStyle::SP_FileDialogContentsView},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame1(2)",
     .rect = {13995, 2070, 600, 600}, .picture = QStyle::SP_ComputerIcon},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(2)",
     .rect = {14040, 4680, 600, 600}, .toolTip = "Εξοδος από τα υλικά", .picture = QStyle::SP_DialogCloseButton},
    // The sorting and filter choices stand in a row of their own between the
    // lists and the frame of the materials, clear of its caption.
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .container = "Frame1(0)", .rect = {90, 4500, 4470, 330},
     .caption = "Ταξινόμηση με κατηγορία - ημερομηνία"},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 1, .container = "Frame1(0)", .rect = {4620, 4500, 3525, 330},
     .caption = "Να εμφανίζονται τα αθροίσματα"},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 2, .container = "Frame1(0)", .rect = {8235, 4500, 3600, 330},
     .caption = "Μόνο εγγραφές με ημερομηνία >"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(0)", .rect = {11880, 4500, 1275, 330},
     .maxLength = 10, .selectOnFocus = 10},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(0)", .rect = {11880, 0, 1950, 285},
     .font = {.name = "Arial", .size = 12, .bold = true}, .visible = false, .alignment = forms::Alignment::Right},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

// These three arrays run in parallel: entry i gives the ini key, the grid column and the default
// width. Entry 6, for example, stores column 10 because the hidden column 9 has no width to keep.
// The loops that read them use a fixed bound of 7, so a new entry must be added to each array and
// to both loops.
const char* const MaterialWidthKeys[] = {"Ylika_perigrafh2", "Ylika_Shmeivseis2", "Ylika_Hmeromhnia2",
                                         "Ylika_Temaxia2", "Ylika_Ajia2", "Ylika_Synolo2", "Ylika_Agora2"};
const int MaterialWidthCols[] = {3, 4, 5, 6, 7, 8, 10};
const char* const MaterialWidthDefaults[] = {"4500", "4500", "1400", "900", "1200", "1300", "1450"};
// Entry i belongs to column 3 + i of the works grid, so the five entries cover columns 3 to 7.
const char* const WorkWidthKeys[] = {"Ylika_perigrafh1", "Ylika_monada1", "Ylika_timh1", "Ylika_Ekptvsh1",
                                     "Ylika_epilogh1"};
const char* const WorkWidthDefaults[] = {"4500", "600", "1200", "800", "1200"};

const QString MaterialsSection = QStringLiteral("Tavlora");
const QString SaveQuestion = QStringLiteral("Υπάρχουν αλλαγές Να τις φυλάξω;");
constexpr long MaterialsRed = 0x000000FF;

// The default is given as text in the same form as the width tables; a text that is not a whole
// number would become 0.
int IniNumber(const QString& key, const char* def)
{
    return kentriko::ReadIniNumber(MaterialsSection, key, QString::fromLatin1(def).toInt());
}

// Used mostly on the key column, where a blank or all-spaces text marks a row that is not a
// material.
bool Blank(const QString& s)
{
    return rt::Trim(s).isEmpty();
}

// Settings both grids take at every set-up.
void SharedSettings(forms::FlexGrid& g)
{
    g.SetFixedRows(1);
    // Columns 0 to 2 are hidden in both grids, so freezing four columns keeps just the description
    // in sight while the rest scrolls sideways.
    g.SetFrozenCols(4);
    g.SetFrozenRows(1);
    g.SetBackColorFrozen(GridColourDescription);
    g.SetEditable(true);
    g.SetAllowUserResizing(forms::flexResizeBoth);
    g.SetWordWrap(GridWordWrap);
}

} // namespace

Ylika::Ylika(QWidget* parent) : forms::Form(parent)
{
    // Build creates the controls from the table and Bind then attaches the members to them by
    // name. The handlers below are set through those members, so they must come last.
    Build(YlikaWindow, YlikaControls);
    Bind(Frame1, "Frame1");
    Bind(SSFrame1, "SSFrame1");
    Bind(T1, "T1");
    Bind(G1, "G1");
    Bind(Command1, "Command1");
    Bind(Check1, "Check1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(bal1, "bal1");
    SetEnterMovesNext(true);
    Command1.OnClick([this](int i) { Command1_Click(i); });
    Check1.OnClick([this](int i) { Check1_Click(i); });
    T1->Click = [this] { T1_Click(); };
    G1.OnClick([this](int i) { G1_Click(i); });
    G1.OnDblClick([this](int i) { G1_DblClick(i); });
    G1.OnBeforeEdit([this](int i, int r, int c, bool& cancel) { G1_BeforeEdit(i, r, c, cancel); });
    G1.OnKeyPressEdit([this](int i, int r, int c, int& k) { G1_KeyPressEdit(i, r, c, k); });
    G1.OnAfterEdit([this](int i, int r, int c) { G1_AfterEdit(i, r, c); });
    G1.OnAfterUserResize([this](int i, int, int) { G1_AfterUserResize(i); });
    // Moving the current cell in either grid scrolls it into view.
    G1.OnRowColChange([this](int i) { G1[i]->ShowCell(G1[i]->Row(), G1[i]->Col()); });
    Text1.OnLostFocus([this](int i) { Text1_LostFocus(i); });
    Text1.OnKeyPress([this](int i, int& k) { Text1_KeyPress(i, k); });
}

void Ylika::Form_Load()
{
    // The tree and both lists read through this connection, so a failed opening ends the load
    // after its message.
    if (!Try([this] {
            MaterialsDb = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
            LockRetry::ShortenWaits(*MaterialsDb);
        }))
        return;
    Try([this] { FillPriceListTree(); });
    SetUpWorksGrid();
    SetUpMaterialsGrid();
    // The date must be in the box before LoadMaterials, which passes the box's text to FilterDate.
    Text1[0]->SetText(rt::Format(rt::Now(), QStringLiteral("DD/MM/YYYY")));
    LoadMaterials();
    MaterialsChanged = false;
}

void Ylika::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The pointer is still null when the opening in Form_Load failed.
    if (MaterialsDb)
        MaterialsDb->Close();
    MaterialsDb.reset();
}

// Returns false after showing an rt::Error; other exceptions pass through. A caller whose next
// step depends on this one must test the result, as the save does before it clears
// MaterialsChanged.
bool Ylika::Try(const std::function<void()>& step)
{
    try {
        LockRetry::Run(step);
        return true;
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return false;
    }
}

// Not guarded here: an error goes to the caller, and ShowMaterialSums wraps the call in Try for
// that reason.
QString Ylika::CategoryName(int32_t key)
{
    return Materials::CategoryName(*MaterialsDb, key);
}

// --- the materials ------------------------------------------------------------

void Ylika::SetUpMaterialsGrid()
{
    // Leaves the grid with its header row alone. The hidden columns still carry data of each
    // material, which MaterialRows reads back for the save, so they must be filled like the
    // visible ones.
    forms::FlexGrid& g = *G1[1];
    g.Clear();
    g.SetCols(ColCount);
    g.SetRows(1);
    for (int c : {0, 1, 2, 9})
        g.SetColHidden(c, true);
    SharedSettings(g);
    g.SetSelectionMode(forms::flexSelectionFree);
    // The captions are matched to columns by position, so the empty entries stand for the hidden
    // columns 0, 1, 2 and 9.
    g.SetFormatString(QStringLiteral("|||Περιγραφή|Σημειώσεις|Ημερομηνία|Τεμ.|Αξία|Σύνολο||Αξία.αγοράς"));
    for (int i = 0; i < 7; ++i)
        g.SetColWidth(MaterialWidthCols[i], kentriko::ReadIniWidth(MaterialsSection, QString::fromLatin1(MaterialWidthKeys[i]),
                                                                  QString::fromLatin1(MaterialWidthDefaults[i]).toInt()));
    g.SetColAlignment(4, forms::flexAlignLeftTop);
    g.SetColAlignment(5, forms::flexAlignLeftTop);
    g.SetColFormat(5, QStringLiteral("DD/MM/YYYY"));
    for (int c : {6, 7, 8, 10}) {
        g.SetColAlignment(c, forms::flexAlignRightTop);
        g.SetColFormat(c, QString::fromLatin1(NumberFormat));
    }
    // The right only hides the columns. Their cells stay filled, so totals are still computed and
    // the hidden amounts still go into the save.
    g.SetColHidden(7, !LoggedUserRights.NaBlepeiTimes);
    g.SetColHidden(8, !LoggedUserRights.NaBlepeiTimes);
}

// Replaces the grid's contents with what the database holds. Edits not yet written would be lost,
// so the callers that can meet pending edits save them first.
void Ylika::LoadMaterials()
{
    forms::Hourglass busy;
    SortByCategory = IniNumber(QStringLiteral("Taj_Ylikvn"), "1");
    ShowSums = IniNumber(QStringLiteral("Auroisma"), "1");
    // Setting the boxes from code must not count as a user's click, because Check1_Click would
    // then write the settings and load again.
    restoring_ = true;
    Check1[0]->SetValue(SortByCategory ? 1 : 0);
    Check1[1]->SetValue(ShowSums ? 1 : 0);
    restoring_ = false;
    // Stays empty when the load fails, so a failure and an empty result both end with the header
    // row alone.
    std::vector<GridRow> rows;
    Try([&] {
        rows = Materials::Load(*MaterialsDb, SortByCategory != 0,
                               FilterDate(Check1[2]->Value() != 0, Text1[0]->Text()));
    });
    SetUpMaterialsGrid();
    if (rows.empty())
        return;
    forms::FlexGrid& g = *G1[1];
    // Row 0 is the header, so the material at index r goes to grid row r + 1.
    g.SetRows(int(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < ColCount; ++c)
            g.SetTextMatrix(int(r) + 1, c, rows[r].value(c));
    if (GridAutoHeight)
        g.AutoSize(3, 4);
    ShowMaterialSums();
}

// Returns the materials alone, in grid order, with every column including the hidden ones. Rows
// with a blank key are sums rows and must not reach the save.
std::vector<QStringList> Ylika::MaterialRows() const
{
    std::vector<QStringList> out;
    const forms::FlexGrid& g = *G1[1];
    for (int r = 1; r < g.Rows(); ++r) {
        if (Blank(g.TextMatrix(r, ColKey)))
            continue;
        QStringList row;
        for (int c = 0; c < ColCount; ++c)
            row << g.TextMatrix(r, c);
        out.push_back(row);
    }
    return out;
}

// Rebuilds the grid from its own material rows: the old sums rows are dropped and, when ShowSums
// is set, new ones are worked out. It can therefore run after each edit without sums piling up,
// and it reads nothing but category names from the database.
void Ylika::ShowMaterialSums()
{
    forms::FlexGrid& g = *G1[1];
    // The rebuild below cuts the grid down to its header, so the current cell is noted first and
    // put back at the end.
    const int row = g.Row(), col = g.Col();
    // The cells' colours (a failed check) travel with their material rows.
    struct Kept {
        QStringList cells;
        std::vector<long> colours;
    };
    std::vector<Kept> kept;
    for (int r = 1; r < g.Rows(); ++r) {
        if (Blank(g.TextMatrix(r, ColKey)))
            continue;
        Kept k;
        for (int c = 0; c < ColCount; ++c) {
            k.cells << g.TextMatrix(r, c);
            k.colours.push_back(g.CellBackColor(r, c));
        }
        kept.push_back(k);
    }
    std::vector<Line> lines;
    if (ShowSums) {
        std::vector<GridRow> rows;
        for (const Kept& k : kept)
            rows.push_back(k.cells);
        // A name that cannot be read is shown as an error and left empty, so the sums rows still
        // appear.
        std::function<QString(int32_t)> names = [this](int32_t key) {
            QString name;
            Try([&] { name = CategoryName(key); });
            return name;
        };
        lines = WithSums(rows, names);
    } else {
        for (const Kept& k : kept)
            lines.push_back({k.cells, false, false});
    }
    // Going down to the header first discards the old rows, so the new lines are not laid over
    // cells left from before.
    g.SetRows(1);
    g.SetRows(int(lines.size()) + 1);
    size_t next = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int r = int(i) + 1;
        for (int c = 0; c < ColCount; ++c)
            g.SetTextMatrix(r, c, lines[i].cells.value(c));
        g.SetCellFontBold(r, 0, r, ColCount - 1, lines[i].sums);
        if (lines[i].red)
            g.SetCellForeColor(r, ColDescription, MaterialsRed);
        // Here next counts materials and i counts lines. For the lines material, material, sums,
        // material it takes 0, 1, none, 2. This holds only while WithSums returns the materials in
        // the order it received them. A negative colour is skipped.
        if (!lines[i].sums && next < kept.size()) {
            for (int c = 0; c < ColCount; ++c)
                if (kept[next].colours[size_t(c)] >= 0)
                    g.SetCellBackColor(r, c, kept[next].colours[size_t(c)]);
            ++next;
        }
    }
    if (g.Rows() > 1) {
        // The number of rows may have changed. With the cursor on row 9 and only 6 rows left,
        // header included, it goes to row 5; it never goes back to the header.
        g.SetRow(std::clamp(row, 1, g.Rows() - 1));
        g.SetCol(std::clamp(col, 0, ColCount - 1));
        g.ShowCell(g.Row(), g.Col());
    }
}

// Makes the faulty cell current before the balloon appears, so the user is already on the cell to
// correct. The offsets place the balloon.
void Ylika::ShowCellFault(int row, int col, const QString& text, int dx, int dy)
{
    G1[1]->SetRow(row);
    G1[1]->SetCol(col);
    kentriko::ShowBalloon(this, G1[1], Frame1[2], *bal1[0], dx, dy, text);
}

// Sums rows are handed to Check as well, unlike in MaterialRows. That keeps positions aligned: a
// failure at index 4 is grid row 5, whereas skipping the sums rows would point to a different row.
bool Ylika::CheckMaterialRows()
{
    forms::FlexGrid& g = *G1[1];
    std::vector<GridRow> rows;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < ColCount; ++c)
            row << g.TextMatrix(r, c);
        rows.push_back(row);
    }
    const std::optional<Failure> failure = Check(rows);
    if (!failure)
        return true;
    ShowCellFault(failure->row + 1, failure->col, failure->message, failure->offsetX, failure->offsetY);
    return false;
}

// Mode 0 is the exit and hides the form, mode 1 asks before saving, and mode 2 saves without
// asking and even with no changes noted. True means nothing was pending or the rows were written.
// False means the user answered No, or the check or the save failed, and the callers then give up
// their reload. After a failed check or save the form stays open in every mode.
bool Ylika::SaveMaterials(int mode)
{
    if (mode != 2) {
        if (!MaterialsChanged) {
            if (mode == 0)
                Hide();
            return true;
        }
        if (kentriko::AskBalloon(this, Command1[0], Frame1[2], *bal1[0], 500, 700, SaveQuestion) == forms::vbNo) {
            if (mode == 0)
                Hide();
            return false;
        }
    }
    if (!CheckMaterialRows())
        return false;
    // Taken after the check has passed, and without the sums rows, so only materials are written.
    const std::vector<GridRow> rows = MaterialRows();
    if (!Try([&] { Materials::Save(*MaterialsDb, rows); }))
        return false;
    // The sums rows stay away until the next load or sums refresh.
    forms::FlexGrid& g = *G1[1];
    // Works from the bottom up because removing a row moves the later ones up by one; going down
    // would skip the second of two neighbouring sums rows.
    for (int r = g.Rows() - 1; r >= 1; --r)
        if (Blank(g.TextMatrix(r, ColKey)))
            g.RemoveItem(r);
    // Reached only after a successful write, so a failed save leaves the edits marked as pending.
    MaterialsChanged = false;
    if (mode == 0)
        Hide();
    return true;
}

void Ylika::DeleteMaterialRow()
{
    if (kentriko::AskBalloon(this, Command1[2], Frame1[2], *bal1[0], 500, 500,
                             QStringLiteral("Να γίνει η διαγραφή της γραμμής;")) != forms::vbYes)
        return;
    forms::FlexGrid& g = *G1[1];
    // The key is read before the save because saving removes the sums rows and shifts the numbers:
    // a material on row 7 below one sums row ends up on row 6. A row number outside the grid gives
    // an empty key, and then nothing is deleted.
    const QString key = g.Row() >= 1 && g.Row() < g.Rows() ? g.TextMatrix(g.Row(), ColKey) : QString();
    // A save that fails keeps the grid and the row as they are.
    if (!SaveMaterials(2))
        return;
    if (!Blank(key) && rt::IsNumeric(key))
        Try([&] { Materials::Delete(*MaterialsDb, rt::CDbl(key)); });
    // Reloads whether or not the deletion worked, so the grid shows what the table really holds.
    // This reload is also why pending edits were saved above.
    LoadMaterials();
    // LoadMaterials has put the grid back to free selection, so row selection is set again after
    // it. The delete button stays off until the next double click on a material.
    g.SetSelectionMode(forms::flexSelectionByRow);
    Command1[2]->SetEnabled(false);
}

void Ylika::G1_AfterEdit(int Index, int Row, int Col)
{
    if (Index != 1)
        return;
    forms::FlexGrid& g = *G1[1];
    MaterialsChanged = true;
    const QString v = g.TextMatrix(Row, Col);
    // Clears a failure mark by copying the colour of the notes cell in the same row, a column this
    // method never marks.
    auto pass = [&] { g.SetCellBackColor(Row, Col, g.CellBackColor(Row, ColNotes)); };
    auto fail = [&](const char* text, int dx) {
        g.SetCellBackColor(Row, Col, GridColourMismatch);
        kentriko::ShowBalloon(this, G1[1], Frame1[2], *bal1[0], dx, 500, QString::fromUtf8(text));
    };
    switch (Col) {
    case ColDate:
        rt::IsDate(v) ? pass() : fail("Η ημερομηνία δεν είναι σωστή", 10000);
        break;
    // An amount no Single holds is refused as a text that is no number is:
    // neither the total nor the save could take it.
    case ColQuantity:
    case ColUnitValue:
        // A refused quantity or unit value leaves the total as it was.
        if (!Materials::IsAmount(v)) {
            Col == ColQuantity ? fail("Η ποσότητα δεν είναι σωστή", 11200)
                               : fail("Η αξία τεμαχίου δεν είναι σωστή", 12200);
            break;
        }
        pass();
        // Moves on from quantity to unit value, and from unit value to total.
        g.SetCol(Col + 1);
        // Product may give no value, and then the old total stays.
        if (const auto total = Product(g.TextMatrix(Row, ColQuantity), g.TextMatrix(Row, ColUnitValue)))
            g.SetTextMatrix(Row, ColTotal, *total);
        break;
    case ColTotal:
        // A total typed by hand is accepted without comparing it to quantity times unit value. It
        // stands until either of those is edited again and the product replaces it.
        Materials::IsAmount(v) ? pass() : fail("Το σύνολο είναι λάθος", 12200);
        break;
    case ColPurchase:
        Materials::IsAmount(v) ? pass() : fail("H αξία αγοράς είναι λάθος", 13500);
        break;
    default:
        break;
    }
    // Runs after a refused value too; the mismatch colour survives because the rebuild carries the
    // cell colours along.
    ShowMaterialSums();
    if (GridAutoHeight)
        g.AutoSize(3, 4);
}

// --- the price list -------------------------------------------------------------

void Ylika::FillPriceListTree()
{
    // The tree is enabled again only at the end, so with no categories, or after an error part
    // way, it stays disabled.
    T1->SetEnabled(false);
    T1->Nodes().Clear();
    dao::RecordsetPtr cats = MaterialsDb->OpenRecordset(QStringLiteral("select * from kathgories order by aa"),
                                                        dao::dbOpenSnapshot);
    if (cats->IsEOF())
        return;
    // The letter before the number keeps the keys apart, since both tables number their rows:
    // category 12 becomes k12 and subcategory 12 becomes Y12. T1_Click tells the two kinds apart
    // by the same letter.
    for (; !cats->IsEOF(); cats->MoveNext())
        T1->Nodes().Add(QString(), forms::tvwLast, QStringLiteral("k") + (*cats)["aa"].toText(),
                        (*cats)["perigrafh"].toText(), 1, 2);
    dao::RecordsetPtr subs = MaterialsDb->OpenRecordset(
        QStringLiteral("select aa, aa_kathgorias, perigrafh from ypokathgoria order by aa"), dao::dbOpenSnapshot);
    for (; !subs->IsEOF(); subs->MoveNext()) {
        // Asks for each subcategory whether it has a chosen work; -1 is how the database stores
        // Yes.
        dao::RecordsetPtr chosen = MaterialsDb->OpenRecordset(
            QStringLiteral("select aa from ergasies where einai_epilegmenh = -1 and aa_ypokathgorias = ? order by aa"),
            dao::dbOpenSnapshot, {(*subs)["aa"]});
        const bool any = !chosen->IsEOF();
        const QString parent = QStringLiteral("k") + (*subs)["aa_kathgorias"].toText();
        forms::Node* category = nullptr;
        try {
            category = T1->Nodes()(parent);
        } catch (const rt::Error&) {
            continue;   // a subcategory of a category that is gone has no place in the tree
        }
        // Picture 3 marks a subcategory with a chosen work. One such subcategory is enough to mark
        // its category, whose normal, selected and expanded pictures are all replaced so that the
        // mark shows in each state.
        const int picture = any ? 3 : 1;
        T1->Nodes().Add(parent, forms::tvwChild, QStringLiteral("Y") + (*subs)["aa"].toText(),
                        (*subs)["perigrafh"].toText(), picture, picture);
        if (any) {
            category->SetImage(3);
            category->SetSelectedImage(3);
            category->SetExpandedImage(3);
        }
    }
    T1->SetEnabled(true);
}

void Ylika::T1_Click()
{
    forms::Node* node = T1->SelectedItem();
    if (!node)
        return;
    // On a category the works frame is only disabled: the works of the last subcategory stay
    // listed under the new caption, and SelectedSubcategoryKey keeps its value.
    if (node->Key().contains(QLatin1Char('k'))) {
        Frame1[1]->SetEnabled(false);
    } else {
        Frame1[1]->SetEnabled(true);
        // Drops the leading letter, so Y12 gives 12.
        SelectedSubcategoryKey = node->Key().mid(1).toInt();
        Try([this] { LoadWorks(); });
    }
    Frame1[1]->SetCaption(node->FullPath());
}

void Ylika::SetUpWorksGrid()
{
    forms::FlexGrid& g = *G1[0];
    g.Clear();
    g.SetSelectionMode(forms::flexSelectionByRow);
    g.SetCols(8);
    g.SetRows(1);
    for (int c : {0, 1, 2})
        g.SetColHidden(c, true);
    SharedSettings(g);
    g.SetFormatString(QStringLiteral("|||Περιγραφή|Μον|Τιμή|% εκτ|Επιλογή"));
    for (int i = 0; i < 5; ++i)
        g.SetColWidth(3 + i, kentriko::ReadIniWidth(MaterialsSection, QString::fromLatin1(WorkWidthKeys[i]),
                                                   QString::fromLatin1(WorkWidthDefaults[i]).toInt()));
    // As in the materials grid, the price columns are only hidden; AddMaterial still copies their
    // values into the new row.
    g.SetColHidden(5, !LoggedUserRights.NaBlepeiTimes);
    g.SetColHidden(6, !LoggedUserRights.NaBlepeiTimes);
    g.SetColAlignment(5, forms::flexAlignRightCenter);
    g.SetColFormat(5, QString::fromLatin1(NumberFormat));
    g.SetColFormat(6, QStringLiteral("#0.00"));
    // LoadWorks fills this column with the texts True and False, which the Boolean type shows as a
    // tick.
    g.SetColDataType(7, forms::flexDTBoolean);
}

void Ylika::LoadWorks()
{
    SetUpWorksGrid();
    forms::FlexGrid& g = *G1[0];
    dao::RecordsetPtr rs = MaterialsDb->OpenRecordset(
        QStringLiteral("select * from ergasies where aa_ypokathgorias = ? order by aa"), dao::dbOpenSnapshot,
        {rt::Variant(SelectedSubcategoryKey)});
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const dao::Recordset& r = *rs;
        // The count before growing is the new row's index: with the header alone it is 1, so the
        // first work lands on row 1.
        const int row = g.Rows();
        g.SetRows(row + 1);
        // The order is the column order, and AddMaterial relies on it: 0 is the work's key, 1 and
        // 2 its category and subcategory, 3 the description, 5 the price and 6 the percentage.
        const QString texts[] = {r["aa"].toText(), r["AA_kathgorias"].toText(), r["AA_ypokathgorias"].toText(),
                                 r["Perigrafh"].toText(), r["Monada"].toText(), r["Timh"].toText(),
                                 r["Pososto_Ekptvshs"].toText(),
                                 YlikaChosen(r) ? QStringLiteral("True") : QStringLiteral("False")};
        for (int c = 0; c < 8; ++c)
            g.SetTextMatrix(row, c, texts[c]);
        if (YlikaChosen(r))
            g.SetCellBackColor(row, 4, row, 7, GridColourSelected);
    }
    if (GridAutoHeight)
        g.AutoSize(3, 3);
}

void Ylika::AddMaterial()
{
    forms::FlexGrid& works = *G1[0];
    const int w = works.Row();
    // Nothing is added when the current row is the header, lies outside the grid or has no key.
    if (w < 1 || w >= works.Rows() || Blank(works.TextMatrix(w, 0)))
        return;
    forms::FlexGrid& g = *G1[1];
    const QDateTime now = rt::Now();
    // Looks in the grid and then in the table, because the date filter can keep stored materials
    // out of the grid and their keys would otherwise seem free.
    auto taken = [&](double k) {
        for (int r = 1; r < g.Rows(); ++r) {
            const QString t = g.TextMatrix(r, ColKey);
            if (rt::IsNumeric(t) && rt::CDbl(t) == k)
                return true;
        }
        return Materials::KeyExists(*MaterialsDb, k);
    };
    GridRow row;
    // Key, row and insert form one step, so the grid grows only once the database has taken the
    // material.
    if (!Try([&] {
            row = NewRow(NewKey(now, taken), now.date(), works.TextMatrix(w, 1), works.TextMatrix(w, 2),
                         works.TextMatrix(w, 3), works.TextMatrix(w, 5), works.TextMatrix(w, 6));
            Materials::Insert(*MaterialsDb, row, rt::CLng(works.TextMatrix(w, 0)));
        }))
        return;
    const int r = g.Rows();
    g.SetRows(r + 1);
    for (int c = 0; c < ColCount; ++c)
        g.SetTextMatrix(r, c, row.value(c));
    // Made current before the sums are rebuilt, since ShowMaterialSums restores the cursor to this
    // row number.
    g.SetRow(r);
    if (GridAutoHeight)
        g.AutoSize(3, 3);
    // The material is already stored, yet the flag is raised, so leaving the form will ask about
    // saving.
    MaterialsChanged = true;
    ShowMaterialSums();
}

// --- events -----------------------------------------------------------------------

void Ylika::G1_DblClick(int Index)
{
    if (Index == 0) {
        AddMaterial();
        return;
    }
    forms::FlexGrid& g = *G1[1];
    // The header and the sums rows cannot be chosen for deletion.
    if (g.Row() < 1 || g.Row() >= g.Rows() || Blank(g.TextMatrix(g.Row(), ColKey)))
        return;
    // Deleting takes two steps: the double click selects the whole row and enables the button, and
    // the button then asks for confirmation.
    g.SetSelectionMode(forms::flexSelectionByRow);
    Command1[2]->SetEnabled(true);
    MaterialsChanged = true;
    ShowMaterialSums();
}

// A click in either grid, whatever its index, withdraws the deletion that a double click had
// prepared.
void Ylika::G1_Click(int Index)
{
    (void)Index;
    G1[1]->SetSelectionMode(forms::flexSelectionFree);
    Command1[2]->SetEnabled(false);
}

void Ylika::G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel)
{
    // The index is tested first so that a row number of the works grid is never looked up in the
    // materials grid. In the materials only the columns after the description can be edited, and
    // not on sums rows.
    if (Index == 0 || Col <= ColDescription || Blank(G1[1]->TextMatrix(Row, ColKey)))
        Cancel = true;
}

void Ylika::G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii)
{
    (void)Index;
    (void)Row;
    const bool allowed = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == forms::vbKeyBack || KeyAscii == 128;
    if (allowed)
        return;
    // Other keys are replaced, not refused: 1.2.2024 typed as a date becomes 1/2/2024, and 5.5
    // typed as a quantity becomes 5,5. A letter turns into the separator as well. Columns outside
    // these ranges, such as the notes, take the key as typed.
    if (Col == ColDate)
        KeyAscii = '/';
    else if (Col >= ColQuantity && Col <= ColTotal)
        KeyAscii = ',';
}

void Ylika::G1_AfterUserResize(int Index)
{
    forms::FlexGrid& g = *G1[Index];
    if (Index == 1) {
        for (int i = 0; i < 7; ++i)
            kentriko::WriteIni(MaterialsSection, QString::fromLatin1(MaterialWidthKeys[i]),
                               QString::number(g.ColWidth(MaterialWidthCols[i])));
    } else {
        for (int i = 0; i < 5; ++i)
            kentriko::WriteIni(MaterialsSection, QString::fromLatin1(WorkWidthKeys[i]), QString::number(g.ColWidth(3 + i)));
    }
    if (GridAutoHeight)
        g.AutoSize(3, 4);
}

void Ylika::Check1_Click(int Index)
{
    (void)Index;
    // Leaves out changes made by code while restoring_ is set, and clicks that arrive while
    // another action holds the hourglass.
    if (restoring_ || forms::IsHourglass())
        return;
    if (MaterialsChanged && !SaveMaterials(1)) {
        // When the save is declined or fails, nothing is reloaded, so the sorting and sums boxes
        // return to the values the grid was built with.
        restoring_ = true;
        Check1[0]->SetValue(SortByCategory ? 1 : 0);
        Check1[1]->SetValue(ShowSums ? 1 : 0);
        restoring_ = false;
        return;
    }
    // Both settings must be written before the reload, because LoadMaterials takes them from the
    // ini file and not from the boxes.
    kentriko::WriteIni(QStringLiteral("tavlora"), QStringLiteral("Taj_Ylikvn"), QString::number(Check1[0]->Value()));
    kentriko::WriteIni(MaterialsSection, QStringLiteral("Auroisma"), QString::number(Check1[1]->Value()));
    LoadMaterials();
}

void Ylika::Text1_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == forms::vbKeyBack || KeyAscii == 128
        || KeyAscii == forms::vbKeyReturn || KeyAscii == 0)
        return;
    // Any other key becomes the date separator, so 1.2.2024 is entered as 1/2/2024.
    KeyAscii = '/';
}

void Ylika::Text1_LostFocus(int Index)
{
    const QString text = Text1[Index]->Text();
    // A text that is no date stays in the box and the list is not reloaded.
    if (!rt::IsDate(text))
        return;
    // Unsaved edits are offered for saving first, as the option boxes do.
    if (MaterialsChanged && !SaveMaterials(1))
        return;
    // Brings the date to two-digit day and month, so 7/7/2024 becomes 07/07/2024, before the load
    // reads the box.
    Text1[Index]->SetText(rt::Format(rt::CDate(text), QStringLiteral("DD/MM/YYYY")));
    LoadMaterials();
}

void Ylika::Command1_Click(int Index)
{
    forms::Hourglass busy;
    // An Hourglass that tests false ends the click before any command runs.
    if (!busy)
        return;
    switch (Index) {
    case 0:
        // The result is not needed: in mode 0 SaveMaterials hides the form itself, or leaves it
        // open when the check or the save fails.
        SaveMaterials(0);
        break;
    case 1: {
        JobOpeners::Get().EktypvshYlikvn(G1[1]);
        break;
    }
    case 2:
        DeleteMaterialRow();
        break;
    case 3: {
        Label1[0]->SetCaption(QStringLiteral("0"));
        Label1[0]->SetVisible(true);
        Calculator calculator(this);
        calculator.ShowModal();
        // Read before Unload, while the calculator's controls are still in use. A result that is
        // not a number is shown as it stands, without formatting.
        const QString result = calculator.ReadOut->Caption();
        Label1[0]->SetCaption(rt::IsNumeric(result) ? rt::Format(rt::CDbl(result), QString::fromLatin1(NumberFormat))
                                                    : result);
        calculator.Unload();
        break;
    }
    default:
        break;
    }
}
