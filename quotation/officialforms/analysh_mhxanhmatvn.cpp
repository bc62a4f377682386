/*
 * Copies three database tables into three editable grids when the form loads and writes them back
 * when its button is pressed. One index runs through everything: frame, grid and Groups entry with
 * the same number belong together, and a table's records pair with grid rows by position, its
 * fields with grid columns. Loading lays out the grids before filling them. Enter and the end of
 * an edit share one rule for the next cell, so both walk a grid alike. Saving collects each grid's
 * rows for a total while writing them, and the totals reach the application form after the commit.
 */
#include "quotation/officialforms/analysh_mhxanhmatvn.h"
#include "platform/dao/Dao.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/ConnectionApplication.h"
#include "quotation/officialforms/GridEnter.h"

namespace ca = ConnectionApplication;

namespace {

using forms::Kind;

// With keyPreview the form gets Enter in Form_KeyPress ahead of the focused grid, which the cell
// walk depends on.
const forms::FormDef analysh_mhxanhmatvnWindow = {.caption = "Ανάλυση Μηχανημάτων", .width = 12060, .height = 9960,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// The index must be a plain digit: #i turns it into text, so that GROUP(1, ...) puts its grid into
// "SSFrame1(1)". The tops leave 30 between frames, for example 0 + 3975 + 30 = 4005.
#define GROUP(i, top, height, gridHeight, text) \
    {.kind = Kind::Frame, .name = "SSFrame1", .index = i, .rect = {90, top, 11850, height}, .caption = text, \
     .backColor = 0xAFE6FA}, \
    {.kind = Kind::FlexGrid, .name = "G1", .index = i, .container = "SSFrame1(" #i ")", \
     .rect = {135, 315, 11580, gridHeight}}

const forms::ControlDef analysh_mhxanhmatvnControls[] = {
    GROUP(0, 0, 3975, 3570, "Κινητήρες"),
    GROUP(1, 4005, 2580, 2150, "Ηλεκτροσυσκολύσεις"),
    GROUP(2, 6615, 2355, 1920, "Λοιπά μηχανήματα"),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .rect = {10170, 9135, 1755, 675},
     .caption = "Επιστροφή  "},
};
#undef GROUP

// The tables of the three grids and their rows, header included.
struct Group {
    const char* table;
    int rows;
};
// A count of 11 means the header in row 0 and ten machines in rows 1 to 10.
constexpr Group Groups[3] = {{"Kinhthres_TypoyB", 11}, {"Kolhseis_TypoyB", 6}, {"Loipa_TypoyB", 5}};

} // namespace

analysh_mhxanhmatvn::analysh_mhxanhmatvn(Aithsh* application, QWidget* parent)
    : forms::Form(parent), application_(application)
{
    // The controls must be built before they are bound by name, and the loop below already needs
    // the bound grids.
    Build(analysh_mhxanhmatvnWindow, analysh_mhxanhmatvnControls);
    Bind(SSFrame1, "SSFrame1");
    Bind(G1, "G1");
    Bind(Command1, "Command1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    for (int i = 0; i < 3; ++i) {
        forms::FlexGrid& g = *G1[i];
        const int rows = Groups[i].rows;
        g.BeforeEdit = [&g](int, int Col, bool&) { g.SetEditMaxLength(ca::MachineLimits[Col]); };
        // The row count is captured by value because it is a local of this loop pass; the handler
        // runs long after it.
        g.AfterEdit = [&g, rows](int Row, int Col) {
            const auto [r, c] = ca::NextMachineCell(Row, Col, rows);
            g.SetRow(r);
            g.SetCol(c);
        };
    }
}

void analysh_mhxanhmatvn::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13) return;
    // Enter on a grid moves to its next cell; in a cell's editor it ends
    // the edit, and the grid's after-edit moves on.
    for (int i = 0; i < 3; ++i) {
        forms::FlexGrid& g = *G1[i];
        // A grid without the focus, or one with its cell editor open, is passed over, so an Enter
        // that ends an edit does not move twice.
        if (GridEnter::Of(g) != GridEnter::Focus::OnGrid) continue;
        const int rows = Groups[i].rows;
        GridEnter::Handle(g, KeyAscii, [rows](int row, int col) { return ca::NextMachineCell(row, col, rows); });
    }
}

void analysh_mhxanhmatvn::Form_Load()
{
    CenterForm();
    SetUpMotorsGrid();
    SetUpWeldingGrid();
    SetUpOtherMachinesGrid();
    LoadMachines();
}

void analysh_mhxanhmatvn::SetUpGrid(forms::FlexGrid& g, int rows)
{
    g.SetEditable(true);
    g.SetCols(ca::MachineColumns);
    g.SetRows(rows);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    for (int c = 2; c < ca::MachineColumns; ++c) g.SetColAlignment(c, forms::flexAlignRightCenter);
    g.SetRow(0);
    g.SetFormatString(QString::fromUtf8(ca::MachineFormat));
    for (int c = 0; c < ca::MachineColumns; ++c) {
        g.SetColWidth(c, ca::MachineWidths[c]);
        g.SetFixedAlignment(c, forms::flexAlignCenterCenter);
    }
    g.SetWordWrap(true);
    g.SetRowHeight(0, 650);
}

void analysh_mhxanhmatvn::SetUpMotorsGrid() { SetUpGrid(*G1[0], Groups[0].rows); }
void analysh_mhxanhmatvn::SetUpWeldingGrid() { SetUpGrid(*G1[1], Groups[1].rows); }
void analysh_mhxanhmatvn::SetUpOtherMachinesGrid() { SetUpGrid(*G1[2], Groups[2].rows); }

void analysh_mhxanhmatvn::LoadMachines()
{
    for (int i = 0; i < 3; ++i) {
        forms::FlexGrid& g = *G1[i];
        dao::RecordsetPtr rs = JobDb->OpenRecordset(
            QStringLiteral("select * from ") + QString::fromLatin1(Groups[i].table), dao::dbOpenSnapshot);
        // Stops at whichever ends first, grid or table: a shorter table leaves the remaining rows
        // untouched, and a longer one is not shown beyond the grid.
        for (int r = 1; r < Groups[i].rows && !rs->IsEOF(); ++r, rs->MoveNext())
            for (int c = 0; c < ca::MachineColumns; ++c) {
                const rt::Variant v = rs->Fields(c).Value();
                // A null field becomes an empty cell.
                g.SetTextMatrix(r, c, v.isNull() ? QString() : v.toText());
            }
        rs->Close();
    }
}

void analysh_mhxanhmatvn::SaveMachines()
{
    std::array<float, 3> totals{};
    {
        // The transaction spans all three tables, and an error thrown before Commit leaves this
        // block without committing any of them.
        dao::Transaction tx(*JobDb);
        for (int i = 0; i < 3; ++i) {
            const forms::FlexGrid& g = *G1[i];
            std::vector<std::array<QString, ca::MachineColumns>> rows;
            dao::RecordsetPtr rs = JobDb->OpenRecordset(
                QStringLiteral("select * from ") + QString::fromLatin1(Groups[i].table), dao::dbOpenDynaset);
            bool past = false;   // past the table's last row: rows are added
            for (int r = 1; r < Groups[i].rows; ++r) {
                std::array<QString, ca::MachineColumns> row;
                for (int c = 0; c < ca::MachineColumns; ++c) row[c] = g.TextMatrix(r, c);
                rows.push_back(row);
                // A table short of rows gets the missing ones.
                past = past || rs->IsEOF();
                // Once the end is met, every later row is added. With three records in
                // Kolhseis_TypoyB, grid rows 1 to 3 are edited and rows 4 and 5 added, even when
                // their cells are empty.
                if (past) {
                    rs->AddNew();
                } else {
                    rs->Edit();
                }
                for (int c = 0; c < ca::MachineColumns; ++c) rs->Fields(c).SetValue(rt::Variant(row[c]));
                rs->Update();
                if (!past) rs->MoveNext();
            }
            rs->Close();
            totals[i] = ca::MachinesTotal(rows);
        }
        tx.Commit();
    }
    // Reached after a successful commit, so the application never shows totals of rows that were
    // not stored. The form also works without an application.
    if (application_) {
        application_->G1[0]->SetTextMatrix(4, 2, ca::MachinesTotalText(totals[0]));
        application_->G1[0]->SetTextMatrix(7, 2, ca::MachinesTotalText(totals[1]));
    }
}

void analysh_mhxanhmatvn::Command1_Click(int Index)
{
    if (Index != 4) return;
    // After a refused save the form stays open with the entries still in its grids, so they can be
    // corrected and saved again.
    try {
        SaveMachines();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return;
    }
    Hide();
}
