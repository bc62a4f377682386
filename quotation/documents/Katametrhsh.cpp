/*
 * Edits the measurement lines behind one work's quantity in a grid, where a formula typed into a
 * line is evaluated and the results are summed in a total row. The work is the one selected in the
 * editor's works grid; its stored lines come in through BreakdownRs and go back through SaveRows.
 * Form_Load must set up the grid and find the work's key before it opens the recordset and loads
 * the rows. The grid holds the edits until they are saved, with Changed telling whether there are
 * any. Row 0 is the header, row 1 the total when there are lines, and hidden column 0 holds each
 * line's stored key.
 */
#include "quotation/documents/Katametrhsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/dialogs/Calculator.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/documents/Breakdown.h"
#include "quotation/documents/EktypvshAnalyshs.h"
#include "quotation/jobs/Tavlora1.h"
#include <QStyle>

namespace {

using forms::Kind;

const forms::FormDef KatametrhshWindow = {.caption = "Ανάλυση εργασίας", .width = 10815, .height = 7485,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0x00AFE6FA};

// Name and index together identify a control, and the index of a Command1 button is the case it
// runs in Command1_Click. Command1(3) starts hidden; Form_Load shows it in mode 1 only.
const forms::ControlDef KatametrhshControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {60, 0, 10620, 6960}, .font = {.bold = true}},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(0)", .rect = {120, 330, 10380, 5250},
     .font = {.name = "Arial", .size = 11.25, .regular = true}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "Frame1(0)", .rect = {120, 5700, 3300, 1110},
     .caption = "Αριθμομηχανή"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "Frame1(1)",
     .rect = {120, 360, 600, 600}, .picture = QStyle::SP_ComputerIcon},
    {.kind = Kind::Label, .name = "Label1", .index = 8, .container = "Frame1(1)", .rect = {840, 420, 2310, 420},
     .caption = "0", .font = {.name = "Arial", .size = 15.75, .bold = true}, .alignment = forms::Alignment::Right},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame1(0)",
     .rect = {3480, 5880, 2760, 675}, .caption = "Μεταφορά    εργασιών   ", .toolTip = "Αντιγραφή από το προϋπολογισμό",
     .visible = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame1(0)",
     .rect = {6300, 5880, 1395, 675}, .caption = "Διαγραφή ", .toolTip = "Διαγραφή επιλεγμένης γραμμής"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(0)",
     .rect = {7770, 5880, 1395, 675}, .caption = "Εκτύπωση ", .toolTip = "Γρήγορη εκτύπωση της ανάλυσης"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(0)",
     .rect = {9210, 5880, 1350, 675}, .caption = "Επιστροφή", .toolTip = "Εξοδος από την ανάλυση"},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

const QString Section = QStringLiteral("Tavlora");
// Entry i of both arrays belongs to grid column 2 + i, when the widths are read in SetupGrid and
// when they are written after a resize.
const char* const WidthKeys[] = {"Katam_Perigrafh", "Katam_Metrhsh", "Katam_Synolo"};
const char* const WidthDefaults[] = {"4500", "4500", "1200"};
const QString Money = QStringLiteral("###,###,###,##0.00");

bool Blank(const QString& s) { return rt::Trim(s).isEmpty(); }

int IniWidth(int i)
{
    return kentriko::ReadIniWidth(Section, QString::fromLatin1(WidthKeys[i]), QString::fromLatin1(WidthDefaults[i]).toInt());
}

} // namespace

Katametrhsh::Katametrhsh(QWidget* parent) : forms::Form(parent)
{
    Build(KatametrhshWindow, KatametrhshControls);
    Bind(Frame1, "Frame1");
    Bind(G1, "G1");
    Bind(Command1, "Command1");
    Bind(Label1, "Label1");
    Bind(bal1, "bal1");
    Command1.OnClick([this](int i) { Command1_Click(i); });
    G1.OnBeforeEdit([this](int i, int r, int c, bool& cancel) { G1_BeforeEdit(i, r, c, cancel); });
    G1.OnAfterEdit([this](int i, int r, int c) { G1_AfterEdit(i, r, c); });
    G1.OnKeyDown([this](int i, int& k, int shift) { G1_KeyDown(i, k, shift); });
    G1.OnClick([this](int i) { G1_Click(i); });
    G1.OnDblClick([this](int i) { G1_DblClick(i); });
    G1.OnAfterUserResize([this](int i, int, int) { G1_AfterUserResize(i); });
    G1.OnRowColChange([this](int i) { G1[i]->ShowCell(G1[i]->Row(), G1[i]->Col()); });
}

void Katametrhsh::Form_Load()
{
    SetupGrid();
    Command1[2]->SetEnabled(false);
    // A works grid set before loading is kept; otherwise the parent supplies it if it is a
    // Tavlora1. With neither, the caption stays as it is and the work key is 0.
    if (!WorksGrid)
        if (auto* editor = qobject_cast<Tavlora1*>(parentWidget())) WorksGrid = editor->G1[0];
    if (WorksGrid && WorksGrid->Row() >= 0) Frame1[0]->SetCaption(WorksGrid->TextMatrix(WorksGrid->Row(), 3));
    WorkKey = EditorWorkKey();
    // A dynaset and not a snapshot, because DeleteRow deletes through this recordset and SaveRows
    // hands it to SaveLines.
    BreakdownRs = JobDb->OpenRecordset(QStringLiteral("select * from %1 where aa_ergasias = ? order by aa")
                                           .arg(Breakdown::TableOf(EditorMode)),
                                       dao::dbOpenDynaset, {rt::Variant(WorkKey)});
    LoadRows();
    if (EditorMode == 1) Command1[3]->SetVisible(true);
}

// The key stands in column 0 of the selected works row. No grid, no selected row or a key that is
// not a number gives 0.
int32_t Katametrhsh::EditorWorkKey() const
{
    if (!WorksGrid || WorksGrid->Row() < 0) return 0;
    const QString key = WorksGrid->TextMatrix(WorksGrid->Row(), 0);
    return rt::IsNumeric(key) ? rt::CLng(key) : 0;
}

void Katametrhsh::SetupGrid()
{
    forms::FlexGrid& g = *G1[0];
    g.Clear();
    g.SetRows(1);
    g.SetCols(5);
    g.SetColHidden(0, true);
    g.SetColHidden(1, true);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    g.SetBackColorFrozen(GridColourDescription);
    g.SetWordWrap(GridWordWrap);
    g.SetHighLight(forms::flexHighlightNever);
    g.SetEditable(true);
    g.SetAllowUserResizing(forms::flexResizeColumns);
    g.SetRow(0);
    g.SetFormatString(QStringLiteral("||Περιγραφή|Μέτρηση|Σύνολο"));
    for (int i = 0; i < 3; ++i) g.SetColWidth(2 + i, IniWidth(i));
    g.SetColAlignment(2, forms::flexAlignLeftTop);
    g.SetColAlignment(3, forms::flexAlignLeftTop);
    g.SetColAlignment(4, forms::flexAlignRightTop);
    g.SetColFormat(4, Money);
    // Cutting the grid to its header took the total row away too. A flag left true would make the
    // next RemoveItem(1) remove a line.
    totalRow_ = false;
}

// Fills the grid from BreakdownRs as it stands, so a caller that wants fresh data must requery
// first. Edits in the grid are overwritten and Changed is cleared.
void Katametrhsh::LoadRows()
{
    forms::FlexGrid& g = *G1[0];
    // DoEvents in the loop lets events through between rows; the disabled grid takes no input
    // while it is half filled.
    g.SetEnabled(false);
    // The total goes first, so that record 1 lands in row 1 and the row count is the records plus
    // the header.
    if (totalRow_) {
        g.RemoveItem(1);
        totalRow_ = false;
    }
    dao::Recordset& rs = *BreakdownRs;
    g.SetRows(int(rs.RecordCount()) + 1);
    int row = 1;
    if (rs.RecordCount() > 0) rs.MoveFirst();
    for (; !rs.IsEOF(); rs.MoveNext(), ++row) {
        g.SetTextMatrix(row, 0, rs[QStringLiteral("AA")].toText());
        g.SetTextMatrix(row, 1, QStringLiteral("1"));
        g.SetTextMatrix(row, 2, rs[QStringLiteral("Perigrafh")].toText());
        g.SetTextMatrix(row, 3, rs[QStringLiteral("Metrhsh")].toText());
        g.SetTextMatrix(row, 4, rs[QStringLiteral("Synolo")].toText());
        // Rows are reused on a reload, and a mismatch colour from a refused formula would
        // otherwise stay on a stored line.
        for (int c = 0; c < 5; ++c) g.SetCellBackColor(row, c, -1);
        forms::DoEvents();
    }
    g.SetEnabled(true);
    RefreshTotal();
    Changed = false;
    WorkKey = EditorWorkKey();
}

// Takes the old total row out before summing, so that it is not counted in itself, then puts a new
// one at row 1. Its key cell stays blank, and by that G1_BeforeEdit, G1_DblClick, SaveRows and
// DeleteRow tell it from a line.
void Katametrhsh::RefreshTotal()
{
    forms::FlexGrid& g = *G1[0];
    // The current cell stays on its line while the total row comes and goes.
    const int row = g.Row(), col = g.Col();
    const bool had = totalRow_;
    if (totalRow_) {
        g.RemoveItem(1);
        totalRow_ = false;
    }
    if (g.Rows() > 1) {                            // no lines, no total
        double sum = 0;
        for (int r = 1; r < g.Rows(); ++r) {
            const QString v = g.TextMatrix(r, 4);
            // A blank value, as a refused formula leaves, or one that is not a number adds
            // nothing.
            if (!Blank(v) && rt::IsNumeric(v)) sum += rt::CDbl(v);
        }
        g.AddItem(QString(), 1);
        totalRow_ = true;
        g.SetTextMatrix(1, 2, QStringLiteral("Σύνολο"));
        g.SetTextMatrix(1, 4, rt::Format(sum, Money));
        g.SetCellFontBold(1, 0, 1, 4, true);
    }
    // A first total pushes the lines down: the cell on row 1 moves to row 2. If there was a total
    // before, removing and inserting cancel out and row 3 stays row 3.
    const int at = row >= 1 && totalRow_ && !had ? row + 1 : row;
    if (at >= 0 && at < g.Rows()) g.SetRow(at);
    if (col >= 0) g.SetCol(col);
    FitRows();
}

void Katametrhsh::FitRows()
{
    if (GridAutoHeight) G1[0]->AutoSize(2, 3);
}

// Adds an empty line at the end unless the last one is still empty, so repeated calls do not pile
// up blank lines. With the header alone, its captions count as filled and the first line is added.
void Katametrhsh::AddLine()
{
    forms::FlexGrid& g = *G1[0];
    const int last = g.Rows() - 1;
    if (Blank(g.TextMatrix(last, 2)) && Blank(g.TextMatrix(last, 3)) && Blank(g.TextMatrix(last, 4))) return;
    // The key -1 marks a line not stored yet. It must not be blank, or the line would pass for the
    // total row and refuse editing; SaveRows replaces it with the stored key.
    g.AddItem(QStringLiteral("-1\t1"));
    g.SetRow(g.Rows() - 1);
    RefreshTotal();
    g.SetRow(g.Rows() - 1);
    g.SetCol(2);
    g.ShowCell(g.Row(), 2);
}

void Katametrhsh::G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel)
{
    // The value column is only ever computed from the formula, and a blank key means the total
    // row.
    if (Col == 4 || Blank(G1[Index]->TextMatrix(Row, 0))) Cancel = true;
}

// A description leads on to the formula cell. A formula is evaluated into column 4, and then a new
// line is made ready and the total renewed.
void Katametrhsh::G1_AfterEdit(int Index, int Row, int Col)
{
    forms::FlexGrid& g = *G1[Index];
    Changed = true;
    if (Col == 2) {
        g.SetCol(3);
    } else if (Col == 3) {
        try {
            g.SetTextMatrix(Row, 4, Breakdown::Evaluate(sheet1, g.TextMatrix(Row, 3)));
            g.SetCellBackColor(Row, 3, -1);
        } catch (const rt::Error& e) {
            // A refused formula leaves no value: an earlier formula's value
            // would pass for this one's.
            g.SetTextMatrix(Row, 4, QString());
            g.SetCellBackColor(Row, 3, GridColourMismatch);
            const QString text = e.Number() == sheet::ErrBadFormula
                ? QStringLiteral("Δεν έχετε δώσει σωστά τα νούμερα")
                : QStringLiteral("Συνέβει σφάλμα με αριθμό ") + rt::LongText(e.Number()) + QLatin1Char('\r') +
                      QStringLiteral(" και περιγραφή ") + rt::GreekDescription(e);
            kentriko::ShowBalloon(this, &g, Frame1[0], *bal1[0], g.ColWidth(2) + g.ColWidth(3) / 2, 1000, text);
        }
        AddLine();
        // Needed even after AddLine, which returns without touching the total when the last line
        // is still empty.
        RefreshTotal();
    }
    FitRows();
}

void Katametrhsh::G1_KeyDown(int Index, int& KeyCode, int Shift)
{
    (void)Index;
    (void)Shift;
    if (KeyCode == forms::vbKeyInsert) AddLine();
}

// A single click disarms the delete button that a double click on a line arms.
void Katametrhsh::G1_Click(int Index)
{
    G1[Index]->SetHighLight(forms::flexHighlightNever);
    Command1[2]->SetEnabled(false);
}

void Katametrhsh::G1_DblClick(int Index)
{
    forms::FlexGrid& g = *G1[Index];
    // The header and the total row cannot be chosen for deletion.
    if (g.Row() < 1 || Blank(g.TextMatrix(g.Row(), 0))) return;
    g.SetHighLight(forms::flexHighlightAlways);
    Command1[2]->SetEnabled(true);
}

void Katametrhsh::G1_AfterUserResize(int Index)
{
    forms::FlexGrid& g = *G1[Index];
    for (int i = 0; i < 3; ++i)
        kentriko::WriteIni(Section, QString::fromLatin1(WidthKeys[i]), QString::number(g.ColWidth(2 + i)));
    FitRows();
}

// Stores the filled lines and returns whether that worked. A failure is shown here, and the grid
// keeps its edits, so the caller need only stop. Changed is left to the caller.
bool Katametrhsh::SaveRows()
{
    forms::FlexGrid& g = *G1[0];
    std::vector<Breakdown::Line> lines;
    // The grid row of each entry in lines, as skipped rows make the two differ: with the total in
    // row 1, lines in rows 2 and 3 and an empty row 4, it holds 2, 3.
    std::vector<int> rows;
    for (int r = 1; r < g.Rows(); ++r) {
        const QString key = rt::LTrim(g.TextMatrix(r, 0));
        if (key.isEmpty()) continue;
        if (Blank(g.TextMatrix(r, 2)) && Blank(g.TextMatrix(r, 3)) && Blank(g.TextMatrix(r, 4))) continue;
        lines.push_back({key, g.TextMatrix(r, 2), g.TextMatrix(r, 3), g.TextMatrix(r, 4)});
        rows.push_back(r);
    }
    try {
        std::vector<int32_t> keys;
        LockRetry::Run([&] { keys = Breakdown::SaveLines(*JobDb, *BreakdownRs, WorkKey, lines); });
        // The stored keys go into the grid, so that a line just added is
        // found again by a deletion.
        for (size_t i = 0; i < rows.size(); ++i) g.SetTextMatrix(rows[i], 0, rt::LongText(keys[i]));
        return true;
    } catch (const rt::Error& e) {
        // Brings the recordset back to what is stored after the failed save.
        BreakdownRs->Requery();
        ErrorMessage::Show(e);
        return false;
    }
}

void Katametrhsh::ReloadStored()
{
    BreakdownRs->Requery();
    LoadRows();
}

// Asks first unless the line is empty, saves pending edits, then deletes the record by its key and
// reloads the grid.
void Katametrhsh::DeleteRow()
{
    forms::FlexGrid& g = *G1[0];
    int row = g.Row();
    const bool line = row >= 1 && !Blank(g.TextMatrix(row, 0));
    if (line && !(Blank(g.TextMatrix(row, 2)) && Blank(g.TextMatrix(row, 3)) && Blank(g.TextMatrix(row, 4))) &&
        kentriko::AskBalloon(this, Command1[2], Frame1[0], *bal1[0], 500, 700,
                             QStringLiteral("Να γίνει η διαγραφή της γραμμής;")) == forms::vbNo)
        return;
    // The reload after the deletion would drop edits in other lines, so they are stored first.
    // This also gives a new line its real key in place of -1. If the save fails, nothing is
    // deleted.
    if (Changed) {
        if (!SaveRows()) return;
        Changed = false;
    }
    // Read after the save, which may have changed the key; the row number still holds, since
    // SaveRows moves no rows.
    const QString key = row >= 1 ? rt::Trim(g.TextMatrix(row, 0)) : QString();
    if (rt::IsNumeric(key)) {
        BreakdownRs->FindFirst(QStringLiteral("AA"), rt::Variant(rt::CLng(key)));
        if (!BreakdownRs->NoMatch()) {
            try {
                LockRetry::Run([&] { BreakdownRs->Delete(); });
            } catch (const rt::Error& e) {
                ErrorMessage::Show(e);
                return;
            }
            Command1[2]->SetEnabled(false);
            ReloadStored();
            return;
        }
    }
    Command1[2]->SetEnabled(false);
}

// After the copy the grid is rebuilt from the stored lines, so edits not yet saved are gone from
// it. The requery must come before LoadRows, which reads the recordset as it stands.
void Katametrhsh::CopyFromBudget()
{
    if (kentriko::AskBalloon(this, Command1[3], Frame1[0], *bal1[0], 500, 700,
                             QStringLiteral("Να αντιγραφούν τα στοιχεία από το προϋπολογισμό;")) == forms::vbNo)
        return;
    try {
        LockRetry::Run([&] { Breakdown::CopyFromBudget(*JobDb, WorkKey); });
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return;
    }
    BreakdownRs->Requery();
    SetupGrid();
    LoadRows();
}

void Katametrhsh::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    switch (Index) {
    case 0:
        // No reloads the stored lines and leaves; any other answer saves, and a failed save keeps
        // the window open with the edits in it.
        if (Changed) {
            if (kentriko::AskBalloon(this, Command1[0], Frame1[0], *bal1[0], 500, 600,
                                     QStringLiteral("Εχουν γίνει αλλαγές. Να τις φυλάξω;")) == forms::vbNo) {
                // The editor takes the total of the grid: it must be the
                // stored lines' total when the edits are dropped.
                ReloadStored();
            } else if (!SaveRows()) {
                return;
            }
        }
        Hide();
        break;
    case 1: {
        EktypvshAnalyshs preview;
        // The preview gets the grid itself and so works from the rows on screen, saved or not.
        preview.Grid = G1[0];
        preview.Frame = Frame1[0];
        preview.ShowModal();
        preview.Unload();
        break;
    }
    case 2: DeleteRow(); break;
    case 3: CopyFromBudget(); break;
    case 5: {
        Label1[8]->SetCaption(QStringLiteral("0"));
        Calculator calculator(this);
        calculator.ShowModal();
        // Taken before Unload, while the calculator's controls still exist.
        Label1[8]->SetCaption(calculator.ReadOut->Caption());
        calculator.Unload();
        break;
    }
    default: break;
    }
}
