/*
 * Edits, saves and prints the power-utility memo, kept in one row of YpomnhmaDES. Nine boxes and a
 * date have columns of their own, while a whole grid line is packed into one text column.
 * PowerUtilityMemo supplies the grid's size, the packing and the editing rules, so display,
 * storage and typing follow the same limits. The grid must be set up before the row is loaded into
 * it. Saving takes place on Return, if wanted, and before printing.
 */
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/officialforms/FormRow.h"
#include "quotation/officialforms/GridEnter.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/officialforms/PowerUtilityMemo.h"

namespace {

using forms::Kind;
namespace Memo = PowerUtilityMemo;

const forms::FormDef FR_dhlvshDESWindow = {.caption = "ΥΠΟΜΝΗΜΑ ΓΙΑ ΕΚΔΟΣΗ ΔΕΣ", .width = 11085, .height = 9375,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 12}, .backColor = 0xAEE6FA};

// Here labels and boxes do not share all their numbers: label 8 belongs to the date, so box 8 has
// label 9.
#define CAPTION(i, left, top, width, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = "SSPanel1", \
     .rect = {left, top + 45, width, 330}, .caption = text}
#define BOX(i, left, top, width, length) \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "SSPanel1", \
     .rect = {left, top, width, 390}, .maxLength = length, .selectOnFocus = length}
#define COUNT(i, left, top) \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "SSPanel1", \
     .rect = {left, top, 795, 390}, .maxLength = 5, .numericOnly = true, .selectOnFocus = 5, \
     .alignment = forms::Alignment::Right}

const forms::ControlDef FR_dhlvshDESControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {120, 120, 10875, 9135}},
    CAPTION(0, 120, 240, 2760, "Πρακτορείο"),
    BOX(0, 2940, 240, 7695, 50),
    CAPTION(1, 120, 750, 2760, "Διεύθυνση οικοδομής"),
    BOX(1, 2940, 750, 7695, 50),
    CAPTION(2, 120, 1260, 3900, "Ονομ/μο εργολάβου οικοδομής"),
    BOX(2, 4080, 1260, 6555, 50),
    CAPTION(3, 120, 1770, 3900, "Ονομ/μο εργολάβου ηλεκτρολογου"),
    BOX(3, 4080, 1770, 6555, 50),
    CAPTION(4, 120, 2280, 3900, "Σύνολο κιβωτίων μετρητών διάταξης"),
    COUNT(4, 4080, 2280),
    CAPTION(5, 120, 2760, 1635, "Μονοφασικά"),
    COUNT(5, 1815, 2760),
    CAPTION(6, 2700, 2760, 1320, "Τριφασικά"),
    COUNT(6, 4080, 2760),
    CAPTION(7, 4965, 2760, 1815, "Εκτός διάταξης"),
    COUNT(7, 6840, 2760),
    CAPTION(8, 120, 3300, 2520, "Ημερομηνία κατάθεσης"),
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "SSPanel1", .rect = {2700, 3300, 1635, 390}},
    CAPTION(9, 120, 3780, 2520, "Αριθμός παροχής"),
    BOX(8, 2700, 3780, 4995, 50),
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "SSPanel1", .rect = {180, 4500, 10515, 4455}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1",
     .rect = {8820, 2580, 1695, 630}, .caption = "Εκτυπώσεις"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {8820, 3540, 1755, 630}, .caption = "&Επιστροφή "},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};
#undef CAPTION
#undef BOX
#undef COUNT

// The boxes Text1(0) to Text1(8) and their columns.
constexpr const char* DesColumns[9] = {"Perioxh", "Dieyhnsh", "Ergolabos", "Hlektrologos", "Synolo",
                                    "monofasiko", "Trifasiko", "EktosDiatajhs", "ArParoxhs"};

struct GridColumn {
    int width;
    const char* header;
};
// Entry 0 describes grid column 1, so the array must have at least Memo::CellCount entries. The
// fifth, narrow and without a header, separates the first four columns from the last three.
constexpr GridColumn GridColumns[8] = {{1000, "ΚΙΒΩΤ. ΜΕΤΡ"}, {1000, "ΑΡΙΘ. ΔΙΑΤΑΞ."}, {1000, "ΑΡΙΘ. ΟΡΟΦ"},
                                       {1000, "ΑΡΙΘ. ΔΙΑΜ."}, {100, ""}, {1800, "ΗΜΕΡΟΜΗΝΙΑ ΣΥΜΒΟΛΑΙΟΥ"},
                                       {1800, "ΑΡΙΘΜΟΣ ΠΑΡΟΧΗΣ"}, {1800, "ΣΤΟΙΧΕΙΑ ΚΑΤΑΝΑΛ"}};

constexpr int MemoRowMarkWidth = 150;     // twips

QString LineColumn(int i) { return QStringLiteral("Grammh%1").arg(i); }

} // namespace

// Unlike the other two forms, this one does not call SetEnterMovesNext; Form_KeyPress handles
// Enter, because in the grid it has to move between cells.
FR_dhlvshDES::FR_dhlvshDES(NeoErgo* sheet, QWidget* parent) : forms::Form(parent)
{
    (void)sheet;                           // the memo prints in black whatever the sheet says
    Build(FR_dhlvshDESWindow, FR_dhlvshDESControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(DEdit1, "DEdit1");
    Bind(G1, "G1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    G1.OnBeforeEdit([this](int Index, int Row, int Col, bool& Cancel) { G1_BeforeEdit(Index, Row, Col, Cancel); });
    G1.OnKeyPressEdit([this](int Index, int Row, int Col, int& KeyAscii) { G1_KeyPressEdit(Index, Row, Col, KeyAscii); });
    G1.OnAfterEdit([this](int Index, int Row, int Col) { G1_AfterEdit(Index, Row, Col); });
}

void FR_dhlvshDES::Form_Load()
{
    if (!JobDb) throw rt::Error(91);
    OpenMemo();
}

void FR_dhlvshDES::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (rs_) rs_->Close();
    rs_.reset();
}

void FR_dhlvshDES::OpenMemo()
{
    // Sizes and clears the grid; LoadMemo then writes into cells that must already exist.
    SetUpMemoGrid();
    rs_ = FormRow::Open(*JobDb, QStringLiteral("YpomnhmaDES"));
    LoadMemo();
}

void FR_dhlvshDES::SetUpMemoGrid()
{
    forms::FlexGrid& g = *G1[0];
    g.Clear();
    // One more than the cells and lines, for the empty column 0 and the header row 0. Column 0 is
    // not a fixed column, so G1_BeforeEdit has to keep the user out of it.
    g.SetCols(Memo::CellCount + 1);
    g.SetRows(Memo::LineCount + 1);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    // Column 0 holds nothing: only as wide as a row mark, and never edited.
    g.SetColWidth(0, MemoRowMarkWidth);
    for (int j = 1; j <= Memo::CellCount; ++j) {
        g.SetColWidth(j, GridColumns[j - 1].width);
        g.SetTextMatrix(0, j, QString::fromUtf8(GridColumns[j - 1].header));
    }
    // The headers are wider than their columns: they wrap at their words in
    // a header row as tall as they need.
    g.SetWordWrap(true);
    // Must follow the header texts and the word wrap, since the height is measured from the
    // wrapped words.
    g.AutoSize(1, Memo::CellCount);
    g.SetEditable(forms::flexEDKbdMouse);
}

void FR_dhlvshDES::LoadMemo()
{
    // The office the user gave is used only when the row never had one
    // (Null); a stored empty text stays empty.
    const rt::Variant office = rs_->Fields(QStringLiteral("Perioxh")).Value();
    Text1[0]->SetText(office.type() == rt::Variant::Type::Null
                          ? win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                                              QStringLiteral("PraktoreioDEH"), QString())
                          : office.toText());
    for (int i = 1; i <= 8; ++i) Text1[i]->SetText(FormRow::TextOf(*rs_, QString::fromLatin1(DesColumns[i])));
    // A text that is not a date, an empty one included, gives today's date.
    const QString date = FormRow::TextOf(*rs_, QStringLiteral("Hmeromhnia"));
    FormRow::ShowDate(*DEdit1[0], rt::IsDate(date) ? date : FormRow::Today());
    forms::FlexGrid& g = *G1[0];
    for (int i = 1; i <= Memo::LineCount; ++i) {
        // The loop below takes CellCount entries without a test, so DecodeLine has to return at
        // least that many even for an empty line. Entry 0 goes to grid column 1.
        const QStringList cells = Memo::DecodeLine(FormRow::TextOf(*rs_, LineColumn(i)));
        for (int j = 1; j <= Memo::CellCount; ++j) g.SetTextMatrix(i, j, cells[j - 1]);
    }
}

void FR_dhlvshDES::SaveMemo()
{
    std::vector<std::pair<QString, rt::Variant>> values;
    // The position in DesColumns is the number of the box, so the two must be renumbered together.
    for (int i = 0; i <= 8; ++i) values.emplace_back(QString::fromLatin1(DesColumns[i]), rt::Variant(Text1[i]->Text()));
    values.emplace_back(QStringLiteral("Hmeromhnia"), rt::Variant(FormRow::DateText(*DEdit1[0])));
    const forms::FlexGrid& g = *G1[0];
    for (int i = 1; i <= Memo::LineCount; ++i) {
        QStringList cells;
        // Starts at column 1, mirroring LoadMemo, so the empty column 0 is not stored.
        for (int j = 1; j <= Memo::CellCount; ++j) cells << g.TextMatrix(i, j);
        values.emplace_back(LineColumn(i), rt::Variant(Memo::EncodeLine(cells)));
    }
    FormRow::Store(*rs_, values);
}

void FR_dhlvshDES::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    try {
        if (Index == 0) {
            // An answer other than No saves. If the save throws, Hide is skipped and the form
            // stays open.
            if (kentriko::AskBalloon(this, Command1[0], SSPanel1, *Bal1[0], 500, 600,
                                     QStringLiteral("Να φυλάξω τα στοιχεία;"))
                != forms::vbNo)
                SaveMemo();
            Hide();
        } else if (Index == 1) {
            // Saved without asking; an exception here goes straight to the handler below, before
            // the hub is created.
            SaveMemo();
            ReportSelector = 2;
            PR_AithshOTE print(nullptr);
            // The hub works through this pointer, so it is set before ShowModal.
            print.Memo = this;
            forms::ShowModal(&print);
            print.Unload();
        }
    } catch (const rt::Error& e) {
        // A row the data layer refuses stays as it was; the form neither
        // prints nor closes, so nothing typed is lost.
        ErrorMessage::Show(e);
    }
}

void FR_dhlvshDES::Form_KeyPress(int& KeyAscii)
{
    // 13 is the Enter key. Memo::NextCell is also what G1_AfterEdit uses, so Enter and a finished
    // edit follow the same path through the grid.
    if (KeyAscii != 13) return;
    // Enter moves to the next control, and in the grid to the next cell.
    GridEnter::Handle(*G1[0], KeyAscii, Memo::NextCell);
}

void FR_dhlvshDES::G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel)
{
    (void)Row;
    // Three cases: 0 refuses the edit, a positive limit becomes the longest text the cell editor
    // takes, and a negative one lets the edit start without setting a length.
    const int limit = Memo::EditLimit(Col);
    if (limit == 0) Cancel = true;
    else if (limit > 0) G1[Index]->SetEditMaxLength(limit);
}

void FR_dhlvshDES::G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii)
{
    (void)Index;
    (void)Row;
    (void)Col;
    KeyAscii = Memo::FilterKey(KeyAscii);
}

void FR_dhlvshDES::G1_AfterEdit(int Index, int Row, int Col)
{
    // A pasted text passes no key filter: its bars go as typed ones do, or
    // the stored line would split the cell at the next opening.
    QString text = G1[Index]->TextMatrix(Row, Col);
    // Pasting "A|12" leaves "A12". With the bar kept, the line would come back as two cells, "A"
    // and "12". The cell is rewritten only when a bar was found.
    if (text.contains(QLatin1Char('|'))) G1[Index]->SetTextMatrix(Row, Col, text.remove(QLatin1Char('|')));
    const auto [row, col] = Memo::NextCell(Row, Col);
    G1[Index]->SetRow(row);
    G1[Index]->SetCol(col);
}
