/*
 * Keeps the daily staff charges, with an entry form above and a grid of one day's charges below.
 * ShowDay reads the day in the first date box into charges_, a recordset that stays open so that a
 * move in the grid can find the row's record and load it into the entry. loaded_ holds the key of
 * the charge so loaded, -1 for none, and Change and Delete work on it. Inserting, changing and
 * deleting go through WriteCharge, which then clears the entry and shows the day again. The
 * hourglass doubles as a lock: handlers that cannot get it return, which keeps the code's own
 * filling from setting them off.
 */
#include "quotation/cashbook/fr_Prosopiko.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/AytmathEjoflhsh.h"
#include "quotation/cashbook/FR_prosopiko_ektypvsh.h"
#include "quotation/cashbook/PersonnelRoutines.h"
#include "quotation/cashbook/StoixeiaProsopikoy.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/jobs/QuotationRows.h"

#include <QStyle>
#include <cmath>

namespace {

using forms::Kind;
using PersonnelRoutines::ChargeGridOf;

const QString StaffAmount = QStringLiteral("###,###,###,##0.00");

const forms::FormDef fr_ProsopikoWindow = {.caption = "Διαχείριση προσωπικού", .width = 13185, .height = 9765,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

#define CAPTION(i, frame, left, top, width, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = frame, \
     .rect = {left, top, width, 270}, .caption = text}
// The indexes matter to the arithmetic: 0 is the rate, 1 the quantity and 2 their total. The
// remark box further down is index 3 of the same array, so code that loops over the amounts stops
// at 2.
#define AMOUNT(i, left) \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "Frame1(0)", \
     .rect = {left, 1380, 1300, 375}, .maxLength = 8, .selectOnFocus = 8, .alignment = forms::Alignment::Right}
// The index is the kind itself: EnteredCharge stores it and TakeRate asks for the employee's rate
// by it, so the buttons cannot be renumbered without changing what stored charges mean.
#define KIND(i, left, top, text) \
    {.kind = Kind::OptionButton, .name = "Option1", .index = i, .container = "Frame1(1)", \
     .rect = {left, top, 1770, 375}, .caption = text}
// The last argument sets the starting state. Change and Delete start off because no charge is
// loaded yet.
#define BUTTON(i, frame, left, top, width, text, pic, on) \
    {.kind = Kind::CommandButton, .name = "Command1", .index = i, .container = frame, \
     .rect = {left, top, width, 600}, .caption = text, .enabled = on, .picture = pic}

const forms::ControlDef fr_ProsopikoControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {120, 60, 12855, 3660},
     .caption = "Στοιχεία &καταχώρησης"},
    CAPTION(0, "Frame1(0)", 180, 330, 1635, "Ημερομη&νία"),
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "Frame1(0)", .rect = {180, 630, 1635, 315}},
    CAPTION(1, "Frame1(0)", 2040, 330, 3000, "Πελά&της"),
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 0, .container = "Frame1(0)", .rect = {2040, 600, 3300, 375},
     .comboStyle = 2},
    CAPTION(2, "Frame1(0)", 5520, 330, 3000, "Ε&ργο"),
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 1, .container = "Frame1(0)", .rect = {5520, 600, 3300, 375},
     .comboStyle = 2},
    CAPTION(3, "Frame1(0)", 9000, 330, 3000, "Υ&πάλληλος"),
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 2, .container = "Frame1(0)", .rect = {9000, 600, 3600, 375},
     .comboStyle = 2},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "Frame1(0)", .rect = {180, 1080, 3700, 1380},
     .caption = "&Ειδος εργασίας"},
    KIND(0, 90, 360, "Υπερωρία"), KIND(1, 1890, 360, "Μεροκάματο"),
    KIND(2, 90, 840, "Βδομαδιάτικο"), KIND(3, 1890, 840, "Μηνιάτικο"),
    CAPTION(4, "Frame1(0)", 4060, 1110, 1300, "Ποσό"), AMOUNT(0, 4060),
    {.kind = Kind::Label, .name = "Label1", .index = 5, .container = "Frame1(0)", .rect = {5440, 1380, 300, 375},
     .caption = "Χ", .font = {.name = "Arial", .size = 14.25, .bold = true}},
    CAPTION(6, "Frame1(0)", 5800, 1110, 1300, "Ω/Ε/Μ"), AMOUNT(1, 5800),
    {.kind = Kind::Label, .name = "Label1", .index = 7, .container = "Frame1(0)", .rect = {7180, 1380, 300, 375},
     .caption = "=", .font = {.name = "Arial", .size = 14.25, .bold = true}},
    CAPTION(8, "Frame1(0)", 7540, 1110, 1300, "Σύνολο"), AMOUNT(2, 7540),
    {.kind = Kind::CheckBox, .name = "Check1", .container = "Frame1(0)", .rect = {9000, 1380, 1950, 375},
     .caption = "Εχει εξοφληθεί"},
    CAPTION(9, "Frame1(0)", 11040, 1110, 1635, "Eξόφληση "),
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 1, .container = "Frame1(0)", .rect = {11040, 1410, 1635, 315}},
    CAPTION(10, "Frame1(0)", 4060, 1890, 2000, "Παρατηρήσεις"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 3, .container = "Frame1(0)", .rect = {4060, 2160, 8615, 375},
     .maxLength = 255, .selectOnFocus = 255},
    BUTTON(2, "Frame1(0)", 180, 2850, 1605, "&Εισαγωγή  ", QStyle::SP_FileDialogNewFolder, true),
    BUTTON(3, "Frame1(0)", 1920, 2850, 1605, "&Μεταβολή ", QStyle::SP_FileDialogDetailedView, false),
    BUTTON(4, "Frame1(0)", 3660, 2850, 1605, "&Διαγραφή ", QStyle::SP_TrashIcon, false),
    {.kind = Kind::Frame, .name = "SSFrame1", .container = "Frame1(0)", .rect = {9435, 2625, 3165, 870},
     .caption = "Αριθμομηχανή"},
    {.kind = Kind::Label, .name = "Label1", .index = 12, .container = "SSFrame1", .rect = {135, 360, 2040, 375},
     .caption = "0", .font = {.name = "Arial", .size = 15.75, .bold = true}, .alignment = forms::Alignment::Right,
     .backColor = 0xFFFFFF},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 7, .container = "SSFrame1", .rect = {2295, 180, 600, 600},
     .picture = QStyle::SP_ComputerIcon},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .rect = {120, 3780, 12855, 4680},
     .caption = "Ανάλυση καταχωρήσεω&ν"},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(2)", .rect = {180, 330, 12495, 4200}},
    BUTTON(0, nullptr, 11370, 8580, 1605, "&Επιστροφή ", QStyle::SP_DialogCloseButton, true),
    BUTTON(1, nullptr, 120, 8580, 2900, "Σ&τοιχεία  προσωπικού ", QStyle::SP_DirHomeIcon, true),
    BUTTON(5, nullptr, 3180, 8580, 2300, "Εκτυπώσεις", QStyle::SP_FileDialogContentsView, true),
    BUTTON(6, nullptr, 5640, 8580, 2900, "Εξόφληση  υπαλλήλου ", QStyle::SP_DialogApplyButton, true),
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};
#undef CAPTION
#undef AMOUNT
#undef KIND
#undef BUTTON

} // namespace

fr_Prosopiko::fr_Prosopiko(QWidget* parent) : forms::Form(parent)
{
    // Build comes first, then the binding by name, then the handlers, which need the bound
    // controls.
    Build(fr_ProsopikoWindow, fr_ProsopikoControls);
    Bind(Frame1, "Frame1");
    Bind(SSFrame1, "SSFrame1");
    Bind(DEdit1, "DEdit1");
    Bind(Combo1, "Combo1");
    Bind(Option1, "Option1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(Check1, "Check1");
    Bind(Command1, "Command1");
    Bind(G1, "G1");
    Bind(bal1, "bal1");
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Combo1.OnClick([this](int Index) { Combo1_Click(Index); });
    Option1.OnClick([this](int Index) { Option1_Click(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    for (int i : {0, 1})
        DEdit1[i]->DateChanged = [this, i] { DEdit1_DateChanged(i); };
    // Two events of the same move do different work: this one loads the charge of the row into the
    // entry, the next one only brings the current cell into view.
    G1.OnRowColChange([this](int Index) { G1_RowColChange(Index); });
    G1.OnAfterRowColChange([this](int, int, int, int NewRow, int NewCol) {
        PersonnelRoutines::ShowCurrentCell(*G1[0], NewRow, NewCol);
    });
    G1.OnAfterUserResize([this](int, int, int) {
        PersonnelRoutines::SaveChargeGridWidths(*G1[0], ChargeGridOf::DailyCharges);
    });
}

void fr_Prosopiko::Form_Load()
{
    // Filling the pickers and the date raises their events; they wait.
    forms::Hourglass busy;
    DEdit1[0]->SetValue(rt::Variant(QDateTime(rt::Date(), QTime(0, 0))));
    DEdit1[1]->SetValue(rt::Variant());
    PersonnelRoutines::FillClientList(*Combo1[0]);
    PersonnelRoutines::FillEmployeeList(*Combo1[2]);
    Combo1[1]->Clear();
    Option1[0]->SetValue(false);
    for (int i : {0, 1, 2})
        Text1[i]->SetText(QStringLiteral("0"));
    Text1[3]->SetText(QString());
    Check1->SetValue(0);
    // Called outright, because the hourglass held above made DEdit1_DateChanged return when the
    // date was set. The hourglass is not tested here: if a caller already holds it, the events
    // wait just the same and the loading must still go on.
    ShowDay();
}

void fr_Prosopiko::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The recordset lives as long as its day is on display, so it has to be closed here when the
    // window goes.
    if (charges_)
        charges_->Close();
    charges_.reset();
}

void fr_Prosopiko::Say(QWidget* control, const QString& text, QWidget* container)
{
    // Without a container the balloon is placed within the entry frame. The kinds lie in a frame
    // of their own, so their message passes that one.
    kentriko::ShowBalloon(this, control, container ? container : Frame1[0], *bal1[0], 500, 600, text);
}

// --- the day on display -------------------------------------------------------------

void fr_Prosopiko::ShowDay()
{
    forms::FlexGrid& grid = *G1[0];
    // Laid out before the date is tested, so a box without a date leaves an empty grid and not the
    // charges of the day before.
    PersonnelRoutines::LayOutChargeGrid(grid, ChargeGridOf::DailyCharges);
    // Nothing of the day before stays picked: Change and Delete wait for a
    // charge of this list.
    loaded_ = -1;
    Command1[3]->SetEnabled(false);
    Command1[4]->SetEnabled(false);
    if (charges_)
        charges_->Close();
    charges_.reset();
    if (!PersonnelRoutines::HoldsDate(*DEdit1[0]))
        return;
    const bool read = ErrorMessage::ReadOrTell([&] {
        // Kept open after the filling: G1_RowColChange searches this recordset for the row that is
        // picked.
        charges_ = PersonnelBook::ChargesOfDay(*ClientBookDb, DEdit1[0]->Value().toDate().date());
        PersonnelRoutines::ShowCharges(grid, *charges_, ChargeGridOf::DailyCharges);
    });
    if (!read) {
        // No charge of a day half read can be picked.
        PersonnelRoutines::LayOutChargeGrid(grid, ChargeGridOf::DailyCharges);
        // Enabled here whatever state the broken filling left the grid in.
        grid.SetEnabled(true);
        charges_.reset();
        return;
    }
    // Reached only when the whole day was read, so the totals never stand for a part of it.
    PersonnelRoutines::AddChargeTotals(grid);
}

void fr_Prosopiko::ClearCharge()
{
    // Goes back to today, whichever day was on display. The callers hold the hourglass, so this
    // does not reload the grid; they call ShowDay themselves afterwards. A charge entered for last
    // Monday is therefore stored under Monday, and the grid then shows today.
    DEdit1[0]->SetValue(rt::Variant(QDateTime(rt::Date(), QTime(0, 0))));
    DEdit1[1]->SetValue(rt::Variant());
    for (int i : {0, 1, 2})
        Combo1[i]->SetListIndex(-1);
    // Lets events still waiting from the emptied pickers run now, before the amounts are set to 0
    // and not after.
    forms::DoEvents();
    for (int i : {0, 1, 2})
        Text1[i]->SetText(QStringLiteral("0"));
    Text1[3]->SetText(QString());
    for (int k = 0; k < PersonnelBook::KindCount; ++k)
        Option1[k]->SetValue(false);
    Check1->SetValue(0);
    Command1[3]->SetEnabled(false);
    Command1[4]->SetEnabled(false);
    loaded_ = -1;
}

// --- the entry -----------------------------------------------------------------------

bool fr_Prosopiko::ValidateCharge()
{
    using PersonnelRoutines::HoldsDate;
    // True as soon as one of the kinds is chosen.
    bool kind = false;
    for (int k = 0; k < PersonnelBook::KindCount; ++k)
        kind = kind || Option1[k]->Value();
    // Each entry gives a condition, the control to point at and the message, and for the kinds
    // also the frame. The conditions are all worked out before the call, so none may rely on an
    // earlier one having held. The settlement date is asked for only with the box ticked:
    // unticked, the last condition holds even without a date.
    return PersonnelRoutines::EntryHolds(
        {{HoldsDate(*DEdit1[0]), DEdit1[0], "Η ημερομηνία είναι λάθος"},
         {Combo1[0]->ListIndex() >= 0, Combo1[0], "Δεν έχετε ορίσει το πελάτη"},
         {Combo1[1]->ListIndex() >= 0, Combo1[1], "Δεν έχετε ορίσει το έργο του πελάτη"},
         {Combo1[2]->ListIndex() >= 0, Combo1[2], "Δεν έχετε ορίσει τον υπάλληλο"},
         {kind, Option1[0], "Δεν έχετε ορίσει το είδος της εργασίας", Frame1[1]},
         {Check1->Value() != 1 || HoldsDate(*DEdit1[1]), DEdit1[1],
          "Πρέπει να ορίσετε υποχρεωτικά την ημερομηνία εξόφλησης"}},
        [this](QWidget* at, const QString& text, QWidget* container) { Say(at, text, container); });
}

PersonnelBook::Charge fr_Prosopiko::EnteredCharge() const
{
    PersonnelBook::Charge c;
    c.day = DEdit1[0]->Value().toDate().date();
    // Needs a selected entry in the picker, so EnteredCharge may be called only after
    // ValidateCharge has passed.
    auto key = [this](int n) { return int32_t(Combo1[n]->ItemData(Combo1[n]->ListIndex())); };
    c.client = key(0);
    c.clientName = Combo1[0]->Text();
    c.job = key(1);
    c.jobTitle = Combo1[1]->Text();
    c.employee = key(2);
    c.employeeName = Combo1[2]->Text();
    // Runs downwards so that the lowest chosen kind would win if more than one were on.
    for (int k = PersonnelBook::KindCount - 1; k >= 0; --k)
        if (Option1[k]->Value())
            c.kind = k;
    c.rate = PersonnelRoutines::AmountOf(Text1[0]->Text());
    c.quantity = PersonnelRoutines::AmountOf(Text1[1]->Text());
    // The total is taken from its own box and not worked out again. With a rate of 10 and a
    // quantity of 5, a total typed as 45 is stored as 45.
    c.total = PersonnelRoutines::AmountOf(Text1[2]->Text());
    c.settled = Check1->Value() == 1;
    // The date is carried over only for a settled charge; a date left in the box of an unsettled
    // one is ignored.
    if (c.settled)
        c.settledOn = DEdit1[1]->Value().toDate().date();
    c.memo = Text1[3]->Text();
    return c;
}

bool fr_Prosopiko::Confirmed(int button, const QString& question)
{
    return kentriko::AskBalloon(this, Command1[button], Frame1[0], *bal1[0], 500, 600, question) == forms::vbYes;
}

// Common path of the three writes: `allowed` holds the checks and questions, `write` the database
// call. When WriteEntry returns false, the entry, the grid and loaded_ stay as they are, so the
// user can correct and repeat.
void fr_Prosopiko::WriteCharge(const std::function<bool()>& allowed, const std::function<void()>& write)
{
    if (!PersonnelRoutines::WriteEntry(allowed, write))
        return;
    ClearCharge();
    ShowDay();
}

void fr_Prosopiko::InsertRecord()
{
    // The entry is read inside the write step, not beforehand, because it may be read only once
    // the check has passed.
    WriteCharge([this] { return ValidateCharge(); },
                [this] { PersonnelBook::InsertCharge(*ClientBookDb, EnteredCharge()); });
}

void fr_Prosopiko::ChangeCharge()
{
    WriteCharge(
        [this] {
            // The order of the tests counts: without a loaded charge nothing is said, and the
            // question comes only when the entry is complete.
            return loaded_ >= 0 && ValidateCharge()
                && Confirmed(3, QStringLiteral("Να γίνει η μεταβολή των στοιχείων;"));
        },
        [this] { PersonnelBook::ChangeCharge(*ClientBookDb, loaded_, EnteredCharge()); });
}

void fr_Prosopiko::DeleteCharge()
{
    // The entry is not validated here, since only the key is used: a charge whose client is no
    // longer in the picker can still be deleted.
    WriteCharge([this] { return loaded_ >= 0 && Confirmed(4, QStringLiteral("Να γίνει η διαγραφή της κίνησης;")); },
                [this] { PersonnelBook::DeleteCharge(*ClientBookDb, loaded_); });
}

void fr_Prosopiko::TakeRate(int kind)
{
    // A rate belongs to an employee, so without one the kind is switched off again. The click this
    // may raise does nothing, because Option1_Click acts only on a kind that is on.
    if (Combo1[2]->ListIndex() < 0) {
        Option1[kind]->SetValue(false);
        return;
    }
    // While a stored charge is being loaded the hourglass is taken, so this returns and the stored
    // rate is not replaced by the employee's present one.
    forms::Hourglass busy;
    if (!busy)
        return;
    const int32_t employee = int32_t(Combo1[2]->ItemData(Combo1[2]->ListIndex()));
    float rate = 0;
    if (!ErrorMessage::ReadOrTell([&] { rate = PersonnelBook::Rate(*ClientBookDb, employee, kind); })) {
        // No kind is taken at a rate that could not be read.
        Option1[kind]->SetValue(false);
        return;
    }
    Text1[0]->SetText(rt::Format(rate, StaffAmount));
    // A new rate makes a new total, as a new quantity does.
    RecomputeTotal();
    SendKey::SendKeyInput(forms::vbKeyTab, true);
}

void fr_Prosopiko::RecomputeTotal()
{
    using PersonnelRoutines::AmountOf;
    // Multiplied as Singles: 12,5 by 8 shows 100,00. Two factors of 1E30 go beyond the largest
    // Single, about 3,4E38, and show 0.
    const float total = AmountOf(Text1[0]->Text()) * AmountOf(Text1[1]->Text());
    // A product no Single holds is no total either, never "Inf".
    Text1[2]->SetText(std::isfinite(total) ? rt::Format(total, StaffAmount) : QStringLiteral("0"));
}

// --- handlers ------------------------------------------------------------------------

void fr_Prosopiko::Command1_Click(int Index)
{
    // Held while the windows opened below are on screen, too. Date, picker and grid events raised
    // in that time are ignored, so each case does its own refreshing.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: Hide(); break;
    case 1:
        // The rates may be changed in the window that follows, so no kind stays chosen at an old
        // rate. The employee picker is filled again afterwards for the same reason.
        for (int k = 0; k < PersonnelBook::KindCount; ++k)
            Option1[k]->SetValue(false);
        forms::ShowAndUnload<StoixeiaProsopikoy>();
        PersonnelRoutines::FillEmployeeList(*Combo1[2]);
        break;
    case 2: InsertRecord(); break;
    case 3: ChangeCharge(); break;
    case 4: DeleteCharge(); break;
    case 5: forms::ShowAndUnload<FR_prosopiko_ektypvsh>(); break;
    case 6:
        forms::ShowAndUnload<AytmathEjoflhsh>();
        // Charges may have been settled in the meantime, so the loaded one is dropped and the day
        // is read afresh.
        ClearCharge();
        ShowDay();
        break;
    case 7: PersonnelRoutines::Calculate(*Label1[12]); break;
    default:
        break;
    }
}

void fr_Prosopiko::Combo1_Click(int Index)
{
    forms::ComboBox& picker = *Combo1[Index];
    if (picker.ListCount() == 0 || picker.ListIndex() < 0)
        return;
    // The inner block limits how long the hourglass is held. TakeRate below needs to get it for
    // itself and would return without a rate if it were still taken here.
    bool reload = false;
    {
        forms::Hourglass busy;
        if (!busy)
            return;
        // The jobs offered are those of the chosen client, so a new client means a new list.
        if (Index == 0)
            PersonnelRoutines::FillJobList(*Combo1[0], *Combo1[1]);
        // The Change button is enabled only with a stored charge loaded, so it serves as the sign
        // for that. For a new entry the rate waits until a kind is clicked.
        reload = Command1[3]->Enabled();
    }
    if (!reload)
        return;
    // A stored charge on display takes the rate of its kind from the
    // employee now chosen.
    for (int k = 0; k < PersonnelBook::KindCount; ++k) {
        if (Option1[k]->Value()) {
            TakeRate(k);
            break;
        }
    }
    SendKey::SendKeyInput(forms::vbKeyTab, true);
    SendKey::SendKeyInput(forms::vbKeyTab, true);
}

void fr_Prosopiko::Option1_Click(int Index)
{
    // Switching a kind off can raise the click as well; only one that is on fetches a rate.
    if (Option1[Index]->Value())
        TakeRate(Index);
}

void fr_Prosopiko::Text1_LostFocus(int Index)
{
    // Index 3 is the remark, which must stay as typed and not be turned into a number.
    if (Index > 2)
        return;
    forms::TextBox& box = *Text1[Index];
    if (rt::Trim(box.Text()).isEmpty())
        box.SetText(QStringLiteral("0"));
    // A number no Single holds is no amount (PersonnelRoutines::AmountOf).
    box.SetText(QuotationRows::IsSingle(box.Text()) ? rt::Format(rt::CDbl(box.Text()), StaffAmount)
                                                    : QStringLiteral("0"));
    if (rt::Trim(Text1[2]->Text()).isEmpty())
        Text1[2]->SetText(QStringLiteral("0"));
    // Only the rate and the quantity renew the total. Leaving the total box just formats it, so a
    // total typed by hand stands until one of the other two boxes is left again.
    if (Index == 0) {
        RecomputeTotal();
    } else if (Index == 1) {
        RecomputeTotal();
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void fr_Prosopiko::DEdit1_DateChanged(int Index)
{
    // The settlement date has no bearing on which day is listed.
    if (Index != 0)
        return;
    forms::Hourglass busy;
    if (!busy)
        return;
    ShowDay();
}

void fr_Prosopiko::G1_RowColChange(int Index)
{
    forms::FlexGrid& grid = *G1[Index];
    const int row = grid.Row();
    // Row 0 is the heading, and a row with nothing in column 4 is not taken as a charge. Without a
    // recordset there is nothing to search.
    if (row < 1 || grid.TextMatrix(row, 4).isEmpty() || !charges_)
        return;
    forms::Hourglass busy;
    if (!busy)
        return;
    // Column 0 of the grid carries the charge's key, the field aa, by which the record is found
    // again.
    const int32_t key = int32_t(grid.TextMatrix(row, 0).toLong());
    charges_->FindFirst(QStringLiteral("aa"), rt::Variant(key));
    if (charges_->NoMatch())
        return;
    dao::Recordset& rs = *charges_;
    // A charge that cannot be read whole is not loaded: Change would store
    // the pickers it has half set over the charge loaded before.
    loaded_ = -1;
    Command1[3]->SetEnabled(false);
    Command1[4]->SetEnabled(false);
    bool whole = false;
    // Two things can go wrong: a read that throws makes ReadOrTell false, and a job list that
    // fails makes LoadCharge return false. Only when both went well is the key set and are the
    // buttons enabled.
    if (ErrorMessage::ReadOrTell([&] { whole = LoadCharge(rs); }) && whole) {
        loaded_ = key;
        Command1[3]->SetEnabled(true);
        Command1[4]->SetEnabled(true);
    }
}

bool fr_Prosopiko::LoadCharge(dao::Recordset& rs)
{
    // A Null field reads as -1, which the range test below also rejects as a kind.
    auto keyOf = [&rs](const char* field) {
        const rt::Variant v = rs[QString::fromLatin1(field)];
        return v.isNull() ? -1L : long(v.toLong());
    };
    // The client comes first, since the job list is filled from it, and the job can be picked only
    // from the filled list. The list is filled by a direct call because Combo1_Click is locked out
    // by the caller's hourglass.
    Combo1[0]->SetListIndex(PersonnelRoutines::FindListIndex(*Combo1[0], keyOf("AA_Peleath")));
    // The failed list of the client's jobs has been told.
    if (!PersonnelRoutines::FillJobList(*Combo1[0], *Combo1[1]))
        return false;
    Combo1[1]->SetListIndex(PersonnelRoutines::FindListIndex(*Combo1[1], keyOf("AA_ergo")));
    // Set before the kind: a click on a kind with no employee selected would make TakeRate switch
    // it off again.
    Combo1[2]->SetListIndex(PersonnelRoutines::FindListIndex(*Combo1[2], keyOf("aa_ypallhlos")));
    const long kind = keyOf("Eidos_ergasias");
    if (kind >= 0 && kind < PersonnelBook::KindCount)
        Option1[int(kind)]->SetValue(true);
    else
        for (int k = 0; k < PersonnelBook::KindCount; ++k)
            Option1[k]->SetValue(false);
    // These are the amounts stored with the charge, the total included; none is worked out again
    // from the employee's rates.
    Text1[0]->SetText(rt::Format(rs[QStringLiteral("Poso")], StaffAmount));
    Text1[1]->SetText(rt::Format(rs[QStringLiteral("Posothta_ergasias")], StaffAmount));
    Text1[2]->SetText(rt::Format(rs[QStringLiteral("Synolo")], StaffAmount));
    const rt::Variant settled = rs[QStringLiteral("Exei_ejoflhuei")];
    Check1->SetValue(!settled.isNull() && settled.toBool() ? 1 : 0);
    const rt::Variant on = rs[QStringLiteral("Hmeromhnia_Ejoflhshs")];
    // The date is shown only for a settled charge that has one; otherwise the box is emptied, so
    // no date of the charge loaded before stays behind.
    DEdit1[1]->SetValue(Check1->Value() == 1 && !on.isNull() ? on : rt::Variant());
    Text1[3]->SetText(rs[QStringLiteral("memos")].toText());
    return true;
}
