/*
 * Keeps the income and expense movements of one day: the date in the entry picks the day, the grid
 * lists its movements with totals, and a row picked there is loaded into the entry to be changed
 * or deleted. CashBook does the reading and writing, and the recordset day_ stays open behind the
 * grid so that a picked row can be found in it by key. loaded_ holds the key of the movement in
 * the entry, or -1, and the change and delete buttons are enabled only along with it. Handlers
 * that set controls hold an Hourglass, which makes the events they raise return at once.
 */
#include "quotation/cashbook/fr_Tameio.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/Fr_ektypvsh_Tameio.h"
#include "quotation/cashbook/PersonnelRoutines.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/clientbook/ErrorMessage.h"

#include <QStyle>

namespace {

using forms::Kind;

// The section of the settings under which the grid's column widths are read and written back.
const QString TillSection = QStringLiteral("Tavlora");
const QString TillAmount = QStringLiteral("###,###,###,##0.00");
const QString Dmy = QStringLiteral("DD/MM/YYYY");

const forms::FormDef fr_TameioWindow = {.caption = "Ταμείο", .width = 13500, .height = 8985,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// Only the two frames' captions are bold: what lies inside them keeps the
// window's regular font, so that the grid's total lines stand out in bold.
#define PLAIN {.regular = true}
// The trailing fields are the same for each caption of the entry frame; only index, place and text
// vary. The grid's frame needs none.
#define CAPTION(i, left, top, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = "Frame1(0)", \
     .rect = {left, top, 1400, 270}, .caption = text, .font = PLAIN}
// The argument `on` is the state at the start: change and delete begin disabled because no
// movement is loaded yet.
#define BUTTON(i, left, width, text, pic, on) \
    {.kind = Kind::CommandButton, .name = "Command1", .index = i, .container = "Frame1(0)", \
     .rect = {left, 2130, width, 645}, .caption = text, .font = PLAIN, .enabled = on, .picture = pic}

// The names and indexes here are the ones the constructor binds and the handlers switch on, so a
// change of index must be made in both places. Label1(8) is the calculator's display and Label1(3)
// and (4) are the captions that get coloured.
const forms::ControlDef fr_TameioControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {90, 90, 13335, 8835}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {135, 180, 13020, 2940},
     .caption = "Στοιχεία κίνησης", .font = {.bold = true}},
    CAPTION(0, 135, 450, "Ημερομηνία"),
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "Frame1(0)", .rect = {135, 720, 1635, 375},
     .font = PLAIN},
    CAPTION(1, 1867, 450, "Πελάτης"),
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 0, .container = "Frame1(0)", .rect = {1867, 720, 3885, 375},
     .font = PLAIN, .comboStyle = 2},
    CAPTION(2, 5849, 450, "Εργο"),
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 1, .container = "Frame1(0)", .rect = {5849, 720, 3975, 375},
     .font = PLAIN, .comboStyle = 2},
    CAPTION(3, 9921, 450, "Εσοδα"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(0)", .rect = {9921, 720, 1365, 375},
     .font = PLAIN, .maxLength = 10, .selectOnFocus = 10, .alignment = forms::Alignment::Right},
    CAPTION(4, 11385, 450, "Εξοδα"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "Frame1(0)", .rect = {11385, 720, 1365, 375},
     .font = PLAIN, .maxLength = 10, .selectOnFocus = 10, .alignment = forms::Alignment::Right},
    CAPTION(5, 135, 1215, "Σχόλια "),
    {.kind = Kind::TextBox, .name = "Text1", .index = 2, .container = "Frame1(0)", .rect = {135, 1485, 9105, 375},
     .font = PLAIN, .maxLength = 255, .selectOnFocus = 255},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .container = "Frame1(0)", .rect = {9300, 1485, 1800, 420},
     .caption = "Είναι επιταγή ", .font = PLAIN},
    CAPTION(6, 11205, 1215, "Λήγει τη:"),
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 1, .container = "Frame1(0)", .rect = {11205, 1485, 1635, 375},
     .font = PLAIN},
    {.kind = Kind::Frame, .name = "SSFrame1", .container = "Frame1(0)", .rect = {5805, 1890, 3165, 915},
     .caption = "Αριθμομηχανή", .font = PLAIN},
    {.kind = Kind::Label, .name = "Label1", .index = 8, .container = "SSFrame1", .rect = {135, 405, 2040, 375},
     .caption = "0", .font = {.name = "Arial", .size = 15.75, .bold = true}, .alignment = forms::Alignment::Right,
     .backColor = 0xFFFFFF},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "SSFrame1", .rect = {2295, 225, 600, 600},
     .picture = QStyle::SP_ComputerIcon},
    BUTTON(0, 180, 1700, "&Εισαγωγή  ", QStyle::SP_FileDialogNewFolder, true),
    BUTTON(1, 2115, 1700, "&Μεταβολή ", QStyle::SP_FileDialogDetailedView, false),
    BUTTON(2, 4050, 1700, "&Διαγραφή ", QStyle::SP_TrashIcon, false),
    BUTTON(4, 9090, 1800, "Εκτύπωση ", QStyle::SP_FileDialogContentsView, true),
    BUTTON(3, 11160, 1800, "Επιστροφή ", QStyle::SP_DialogCloseButton, true),
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1", .rect = {180, 3330, 12975, 5325},
     .caption = "Κινήσεις ημέρας", .font = {.bold = true}},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(1)", .rect = {135, 315, 12660, 4875},
     .font = PLAIN},
};
#undef PLAIN
#undef CAPTION
#undef BUTTON

// The colours of the amounts (0x00BBGGRR): green income, red expense and its
// caption in dark red.
constexpr long IncomeColour = 0x008000;
constexpr long ExpenseColour = 0x0000FF;
constexpr long ExpenseCaptionColour = 0x000080;

// Columns 5 to 12 of the grid: their width keys and default widths.
struct Column {
    const char* key;
    int width;
};
// The order must follow the grid's columns: column c uses entry c - 5, so column 8, the income,
// takes entry 3 with its default of 1200. LayOutGrid and G1_AfterUserResize both count on this.
const Column Columns[8] = {{"Tameio_hmeromhnia", 2500}, {"Tameio_Pelaths", 2500}, {"Tameio_Ergo", 2500},
                           {"Tameio_Esodo", 1200}, {"Tameio_Ejodo", 1200}, {"Tameio_Epitagh", 1050},
                           {"Tameio_LhghTH", 1200}, {"Tameio_Memo", 1500}};

} // namespace

fr_Tameio::fr_Tameio(QWidget* parent) : forms::Form(parent)
{
    // The controls must be built before the Bind calls can attach them to the members, and bound
    // before colours and handlers are set through those members.
    Build(fr_TameioWindow, fr_TameioControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(SSFrame1, "SSFrame1");
    Bind(DEdit1, "DEdit1");
    Bind(Combo1, "Combo1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(Check1, "Check1");
    Bind(Command1, "Command1");
    Bind(G1, "G1");
    Bind(bal1, "bal1");
    // Income in green, expense in red: the two boxes and their captions.
    forms::SetForeColour(Label1[3], IncomeColour);
    forms::SetForeColour(Label1[4], ExpenseCaptionColour);
    forms::SetTextColour(Text1[0], IncomeColour);
    forms::SetTextColour(Text1[1], ExpenseColour);
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Combo1.OnClick([this](int Index) { Combo1_Click(Index); });
    Text1.OnKeyPress([this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    // The index is captured by value, since the handlers run long after the loop variable is gone.
    for (int i : {0, 1})
        DEdit1[i]->DateChanged = [this, i] { DEdit1_Change(i); };
    G1.OnRowColChange([this](int Index) { G1_RowColChange(Index); });
    // Only the new cell matters here; loading the movement is left to G1_RowColChange.
    G1.OnAfterRowColChange([this](int, int, int, int NewRow, int NewCol) {
        PersonnelRoutines::ShowCurrentCell(*G1[0], NewRow, NewCol);
    });
    G1.OnAfterUserResize([this](int Index, int, int) { G1_AfterUserResize(Index); });
}

void fr_Tameio::Form_Load()
{
    {
        // Putting today's date raises the date box's event; it waits.
        forms::Hourglass busy;
        // Midnight is given as the time so that the box holds a plain date. The hourglass lives
        // only to the end of this block, so DEdit1_Change does nothing now and the day is shown
        // once, by the call below.
        DEdit1[0]->SetValue(rt::Variant(QDateTime(rt::Date(), QTime(0, 0))));
        ClearEntry();
    }
    ShowDay();
}

void fr_Tameio::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The set may be absent, as after a failed read or when the date box held no date.
    if (day_)
        day_->Close();
    day_.reset();
}

void fr_Tameio::Say(QWidget* control, const QString& text)
{
    kentriko::ShowBalloon(this, control, Frame1[0], *bal1[0], 500, 600, text);
}

// --- the day on display ------------------------------------------------------------

void fr_Tameio::LayOutGrid()
{
    // Rebuilds the grid as a lone header row with thirteen columns, whatever it held before.
    // ShowDay calls it first, and again to wipe a day that was only partly read.
    forms::FlexGrid& grid = *G1[0];
    grid.Clear();
    grid.SetRows(1);
    grid.SetCols(13);
    // The hidden columns carry data for the code: 0 the movement's key, 1 and 2 a constant "0", 3
    // the client's key and 4 the job's key.
    for (int c = 0; c <= 4; ++c)
        grid.SetColHidden(c, true);
    grid.SetEditable(false);
    grid.SetSelectionMode(forms::flexSelectionByRow);
    grid.SetAllowUserResizing(forms::flexResizeColumns);
    // The five leading bars leave the headings of the hidden columns 0 to 4 empty, so the first
    // caption falls on column 5.
    grid.SetFormatString(QStringLiteral("|||||Ημερομηνία|Πελάτης|Εργο|Εσοδο|Εξοδο|Επιταγή|Λήγει τη|Μεμο"));
    for (int c = 5; c <= 12; ++c) {
        const Column& col = Columns[c - 5];
        const QString text = kentriko::ReadIni(TillSection, QString::fromLatin1(col.key), QString::number(col.width));
        // A width that is not a whole number of twips gives the default.
        int width = col.width;
        // A stored width counts only when it is a number from 0 to 1000000; otherwise the default
        // stays. The upper bound also keeps the conversion to int within range. A stored 1800
        // replaces 2500, while -5 does not.
        if (rt::IsNumeric(text)) {
            const double v = rt::CDbl(text);
            if (v >= 0 && v <= 1e6)
                width = int(v);
        }
        grid.SetColWidth(c, width);
        grid.SetColAlignment(c, forms::flexAlignLeftTop);
    }
    // These come after the loop because it has just aligned each visible column to the left.
    grid.SetColAlignment(8, forms::flexAlignRightTop);
    grid.SetColAlignment(9, forms::flexAlignRightTop);
    grid.SetColAlignment(10, forms::flexAlignCenterCenter);
    grid.SetColDataType(5, forms::flexDTDate);
    grid.SetColDataType(11, forms::flexDTDate);
    grid.SetColDataType(10, forms::flexDTBoolean);
}

void fr_Tameio::ShowDay()
{
    forms::FlexGrid& grid = *G1[0];
    // Emptying the grid first means that each early return below leaves only the header, never the
    // rows of the day before.
    LayOutGrid();
    if (day_)
        day_->Close();
    day_.reset();
    // A box without a date has no day to show: the header row stays alone.
    if (!PersonnelRoutines::HoldsDate(*DEdit1[0]))
        return;
    // Set inside the read so that a day without movements can be told apart from a read that
    // failed; both leave the grid without rows.
    bool any = false;
    const bool read = ErrorMessage::ReadOrTell([&] {
        day_ = CashBook::MovementsOfDay(*ClientBookDb, DEdit1[0]->Value().toDate().date());
        any = !day_->IsEOF();
        if (any)
            ShowMovements(*day_);
    });
    if (!read) {
        // No movement of a day half read can be picked.
        LayOutGrid();
        // ShowMovements disables the grid while it fills it, so a failure in the middle would
        // leave it disabled without this.
        grid.SetEnabled(true);
        day_.reset();
        return;
    }
    if (!any)
        return;
    if (grid.Rows() > 1)
        AddTotals();
    grid.SetEnabled(true);
    // Filling the grid has moved the set past its last record, so it is put back on the first.
    day_->MoveFirst();
}

// Expects the set to stand on its first movement, and leaves the grid disabled for ShowDay to
// enable once the totals are in.
void fr_Tameio::ShowMovements(dao::Recordset& rs)
{
    forms::FlexGrid& grid = *G1[0];
    // One row more than the movements, for the header: three movements give four rows, and the
    // data goes into rows 1 to 3.
    grid.SetRows(int(rs.RecordCount()) + 1);
    grid.SetEnabled(false);
    // Both limits are tested, so neither a row beyond the grid is written nor a record beyond the
    // end is read.
    for (int row = 1; !rs.IsEOF() && row < grid.Rows(); rs.MoveNext(), ++row) {
        auto cell = [&](int col, const QString& text) { grid.SetTextMatrix(row, col, text); };
        auto field = [&](const char* name) { return rs[QString::fromLatin1(name)]; };
        // The key links the row to its record: G1_RowColChange reads it back from this cell to
        // find the movement in day_.
        cell(0, field("AA").toText());
        // The same value in each row makes the whole day a single group when AddTotals groups on
        // this column.
        cell(1, QStringLiteral("0"));
        cell(2, QStringLiteral("0"));
        cell(3, field("aa_pelath").toText());
        cell(4, field("AA_ergo").toText());
        cell(5, rt::Format(field("hmeromhnia"), Dmy));
        // The names are cut to 25 characters for display only; loading a movement goes by the keys
        // in the set, not by these texts.
        cell(6, field("Pelaths").toText().left(25));
        cell(7, field("Ergo").toText().left(25));
        cell(8, rt::Format(field("Esoda"), TillAmount));
        cell(9, rt::Format(field("Ejoda"), TillAmount));
        const rt::Variant cheque = field("einai_epitagh");
        // A null mark counts as not a cheque, and the due date is then left blank even if the
        // record holds one.
        const bool isCheque = !cheque.isNull() && cheque.toBool();
        cell(10, isCheque ? QStringLiteral("True") : QStringLiteral("False"));
        cell(11, isCheque ? rt::Format(field("Hmeromhnia_lhjh"), Dmy) : QString());
        cell(12, field("memos").toText());
    }
}

void fr_Tameio::AddTotals()
{
    forms::FlexGrid& grid = *G1[0];
    // With the header alone there is nothing to sum, and row 1, which gets the caption below,
    // would not exist.
    if (grid.Rows() == 1)
        return;
    // Each step goes on when one before it fails: the day is shown anyway.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::Error&) {
            // A total line that cannot be made is left out; the movements show.
        }
    };
    // Totals go above the rows they sum, which brings the grand total to row 1, where the last
    // step writes its caption.
    step([&] { grid.SetSubtotalPosition(forms::flexSTAbove); });
    step([&] { grid.Subtotal(forms::flexSTClear); });
    // Group 1 sums by the hidden column 1 and group -1 sums the whole grid, each for income (8)
    // and expense (9). As column 1 is the same throughout, both give the same figures: incomes of
    // 100 and 50 show 150 in each.
    for (int group : {1, -1})
        for (int c : {8, 9})
            step([&] { grid.Subtotal(forms::flexSTSum, group, c, TillAmount, -1, -1, true, QStringLiteral(" "), group, true); });
    step([&] { grid.SetTextMatrix(1, 5, QStringLiteral("Γενικό σύνολο")); });
}

// Empties the entry but leaves its date alone, so the day on display stays valid and further
// movements can be entered for it. Its callers run under an hourglass, so clearing the due date
// does not set off the Tab that DEdit1_Change sends.
void fr_Tameio::ClearEntry()
{
    DEdit1[1]->SetValue(rt::Variant());
    Text1[2]->SetText(QString());
    Text1[0]->SetText(QStringLiteral("0"));
    Text1[1]->SetText(QStringLiteral("0"));
    Check1[0]->SetValue(0);
    PersonnelRoutines::FillClientList(*Combo1[0]);
    // Jobs are listed per client, and after the refill above the old client's jobs no longer
    // apply.
    Combo1[1]->Clear();
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    // Goes together with disabling the two buttons: without a key there is no record for them to
    // act on.
    loaded_ = -1;
}

// --- the entry ---------------------------------------------------------------------

bool fr_Tameio::ValidateEntry()
{
    using PersonnelRoutines::HoldsDate;
    // A blank amount means zero and is written into the box, so that the numeric checks below
    // accept it.
    for (int i : {0, 1})
        if (rt::Trim(Text1[i]->Text()).isEmpty())
            Text1[i]->SetText(QStringLiteral("0"));
    const bool cheque = Check1[0]->Value() == 1;
    // A cheque is either income or expense: with the cheque ticked, 100 and 0 passes, while 100
    // and 20 is turned down with a request for two entries. Without a cheque both amounts may be
    // filled.
    const bool bothAmounts = rt::SingleOrZero(Text1[0]->Text()) != 0 && rt::SingleOrZero(Text1[1]->Text()) != 0;
    // Each row pairs a condition with the control to point at and the message to show. The
    // conditions are all worked out before the call, so each must be harmless whatever the entry
    // holds. The job is not among them, since a movement may have none.
    return PersonnelRoutines::EntryHolds(
        {{HoldsDate(*DEdit1[0]), DEdit1[0], "Η ημερομηνία δεν είναι σωστή"},
         {Combo1[0]->ListIndex() >= 0, Combo1[0], "Δεν έχετε επιλέξει το πελάτη"},
         {rt::IsNumeric(Text1[0]->Text()), Text1[0], "Εχετε δώσει λάθος ποσό στα έσοδα"},
         {rt::IsNumeric(Text1[1]->Text()), Text1[1], "Εχετε δώσει λάθος ποσό στα έξοδα"},
         {!(cheque && bothAmounts), Check1[0],
          "Εχετε ορίσει ότι η κίνηση έχει γίνει με επιταγή. Κάντε διαφοερετική εγγραφή "
          "για τα έσοδα και διαφορετική για τα έξοδα"},
         {!cheque || HoldsDate(*DEdit1[1]), DEdit1[1], "Δεν έχετε ορίσει την ημερομηνία λήξη της επιταγής"}},
        [this](QWidget* at, const QString& text, QWidget*) { Say(at, text); });
}

// Call it only after ValidateEntry has passed: it reads the client at the list's current index and
// the day without testing either.
CashBook::Movement fr_Tameio::EnteredMovement() const
{
    CashBook::Movement m;
    m.day = DEdit1[0]->Value().toDate().date();
    m.client = int32_t(Combo1[0]->ItemData(Combo1[0]->ListIndex()));
    m.clientName = Combo1[0]->Text();
    // The job is optional; when none is picked, both job fields keep the defaults of Movement.
    if (!Combo1[1]->Text().isEmpty() && Combo1[1]->ListIndex() >= 0) {
        m.job = int32_t(Combo1[1]->ItemData(Combo1[1]->ListIndex()));
        m.jobTitle = Combo1[1]->Text();
    }
    m.income = rt::SingleOrZero(Text1[0]->Text());
    m.expense = rt::SingleOrZero(Text1[1]->Text());
    m.cheque = Check1[0]->Value() == 1;
    // The due date is taken only for a cheque, so a date left in the box of an ordinary movement
    // is not stored.
    if (m.cheque)
        m.due = DEdit1[1]->Value().toDate().date();
    m.memo = Text1[2]->Text();
    return m;
}

bool fr_Tameio::Confirmed(int button, const QString& question)
{
    return kentriko::AskBalloon(this, Command1[button], Frame1[0], *bal1[0], 500, 600, question) != forms::vbNo;
}

void fr_Tameio::InsertRecord()
{
    // When WriteEntry gives false, the entry is left as typed, so that it can be corrected and
    // tried again.
    if (!PersonnelRoutines::WriteEntry([this] { return ValidateEntry(); },
                                       [this] { CashBook::InsertMovement(*ClientBookDb, EnteredMovement()); }))
        return;
    ShowDay();
    ClearEntry();
}

void fr_Tameio::ChangeEntry()
{
    if (!PersonnelRoutines::WriteEntry(
            [this] {
                // The order matters: the question is asked only once a movement is loaded and the
                // entry is valid.
                return loaded_ >= 0 && ValidateEntry()
                    && Confirmed(1, QStringLiteral("Να γίνει η μεταβολή των στοιχείων;"));
            },
            [this] { CashBook::ChangeMovement(*ClientBookDb, loaded_, EnteredMovement()); }))
        return;
    ShowDay();
    ClearEntry();
}

void fr_Tameio::DeleteEntry()
{
    // The entry is not validated, because the deletion needs only the key. That key must last
    // until the write is done, so ClearEntry, which resets it, comes afterwards.
    if (!PersonnelRoutines::WriteEntry(
            [this] { return loaded_ >= 0 && Confirmed(2, QStringLiteral("Να γίνει η διαγραφή της εγγραφής;")); },
            [this] { CashBook::DeleteMovement(*ClientBookDb, loaded_); }))
        return;
    ClearEntry();
    ShowDay();
}

// The argument `list` picks the combo to search: 0 for the clients, 1 for the jobs.
int fr_Tameio::FindListIndex(long key, int list) const
{
    return PersonnelRoutines::FindListIndex(*Combo1[list], key);
}

// --- handlers ----------------------------------------------------------------------

void fr_Tameio::Command1_Click(int Index)
{
    forms::Hourglass busy;
    // A click that comes while another handler holds the hourglass is dropped, so a write cannot
    // be started a second time from within the first.
    if (!busy)
        return;
    switch (Index) {
    case 0: InsertRecord(); break;
    case 1: ChangeEntry(); break;
    case 2: DeleteEntry(); break;
    case 3: Hide(); break;
    case 4: forms::ShowAndUnload<Fr_ektypvsh_Tameio>(); break;
    case 5: PersonnelRoutines::Calculate(*Label1[8]); break;
    default:
        break;
    }
}

void fr_Tameio::Combo1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    // A new client changes which jobs can be chosen, so the job list is filled again; picking a
    // job only moves the focus on.
    if (Index == 0)
        PersonnelRoutines::FillJobList(*Combo1[0], *Combo1[1]);
    else
        SendKey::SendKeyInput(forms::vbKeyTab, true);
}

void fr_Tameio::Text1_KeyPress(int Index, int& KeyAscii)
{
    // The remarks, index 2, take any character; only the two amounts are filtered.
    if (Index > 1)
        return;
    // The full stop of the numeric keypad enters the decimal comma.
    if (KeyAscii == '.')
        KeyAscii = ',';
    // The minus sign is not let through, so a negative amount cannot be typed. The comma test
    // works for the full stop too, as it has been turned into a comma by now.
    const bool passes = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == forms::vbKeyBack || KeyAscii == ','
                        || KeyAscii == 128;
    if (!passes)
        KeyAscii = 0;
}

void fr_Tameio::Text1_LostFocus(int Index)
{
    if (Index > 1)
        return;
    forms::Hourglass busy;
    if (!busy)
        return;
    forms::TextBox& box = *Text1[Index];
    if (rt::Trim(box.Text()).isEmpty()) {
        box.SetText(QStringLiteral("0"));
        return;
    }
    // An amount is shown again with two decimals and grouped thousands, and text that is not a
    // number becomes 0. ValidateEntry still checks the boxes, since they can also be set by code.
    box.SetText(rt::IsNumeric(box.Text()) ? rt::Format(rt::CDbl(box.Text()), TillAmount) : QStringLiteral("0"));
}

void fr_Tameio::DEdit1_Change(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    // Another day makes the loaded movement stale, so the entry is cleared before the new day is
    // read. Index 1, the cheque's due date, affects nothing else and just moves the focus on.
    if (Index == 0) {
        ClearEntry();
        ShowDay();
    } else {
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void fr_Tameio::G1_RowColChange(int Index)
{
    forms::FlexGrid& grid = *G1[Index];
    const int row = grid.Row();
    // The header, a row without a key and a grid without a recordset have nothing to load, and the
    // entry stays as it is.
    if (row < 1 || grid.Rows() <= 1 || grid.TextMatrix(row, 0).isEmpty() || !day_)
        return;
    const int32_t key = int32_t(grid.TextMatrix(row, 0).toLong());
    day_->FindFirst(QStringLiteral("aa"), rt::Variant(key));
    if (day_->NoMatch())
        return;
    // Loading sets the date and the combos, whose events would otherwise clear the entry and
    // rebuild this very grid in the middle of the load.
    forms::Hourglass busy;
    if (!busy)
        return;
    dao::Recordset& rs = *day_;
    // A movement that cannot be read whole is not loaded: Change would store
    // the pickers it has half set over the movement loaded before.
    loaded_ = -1;
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    // Loading can fail in two ways: an error while reading, which ReadOrTell reports, or a job
    // list that could not be filled, which LoadMovement reports by false. The key is set and the
    // buttons enabled only when neither happened.
    bool whole = false;
    if (ErrorMessage::ReadOrTell([&] { whole = LoadMovement(rs); }) && whole) {
        loaded_ = key;
        Command1[1]->SetEnabled(true);
        Command1[2]->SetEnabled(true);
    }
}

bool fr_Tameio::LoadMovement(dao::Recordset& rs)
{
    // A null key is turned into -1 before the lists are searched; a movement without a job comes
    // through here.
    auto keyOf = [&rs](const char* field) {
        const rt::Variant v = rs[QString::fromLatin1(field)];
        return v.isNull() ? -1L : long(v.toLong());
    };
    DEdit1[0]->SetValue(rs[QStringLiteral("hmeromhnia")]);
    // The client must be selected first, because FillJobList works from the client combo. It is
    // called directly below since Combo1_Click does nothing while the hourglass is held.
    Combo1[0]->SetListIndex(FindListIndex(keyOf("aa_pelath"), 0));
    // Without its client's jobs the movement would be stored again without
    // its job; the failed list has been told.
    if (!PersonnelRoutines::FillJobList(*Combo1[0], *Combo1[1]))
        return false;
    // Only now does the combo hold this client's jobs, so the job can be looked up.
    Combo1[1]->SetListIndex(FindListIndex(keyOf("AA_ergo"), 1));
    Text1[0]->SetText(rt::Format(rs[QStringLiteral("Esoda")], TillAmount));
    Text1[1]->SetText(rt::Format(rs[QStringLiteral("Ejoda")], TillAmount));
    Text1[2]->SetText(rs[QStringLiteral("memos")].toText());
    const rt::Variant cheque = rs[QStringLiteral("einai_epitagh")];
    Check1[0]->SetValue(!cheque.isNull() && cheque.toBool() ? 1 : 0);
    const rt::Variant due = rs[QStringLiteral("Hmeromhnia_lhjh")];
    // Tests the box just set rather than the record, so the due date appears only beside a ticked
    // cheque and is blank otherwise.
    DEdit1[1]->SetValue(Check1[0]->Value() == 1 && !due.isNull() ? due : rt::Variant());
    return true;
}

void fr_Tameio::G1_AfterUserResize(int Index)
{
    forms::FlexGrid& grid = *G1[Index];
    // All eight widths are written, not just the one dragged. LayOutGrid reads them each time a
    // day is shown, so the new width outlasts the next rebuild of the grid.
    for (int c = 5; c <= 12; ++c)
        kentriko::WriteIni(TillSection, QString::fromLatin1(Columns[c - 5].key), QString::number(grid.ColWidth(c)));
}
