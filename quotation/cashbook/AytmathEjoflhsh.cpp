/*
 * Lists one employee's unsettled charges between two dates and settles exactly those listed, on a
 * date the user picks. The constructor builds the controls from the tables below and wires their
 * events; a click then reaches ListCharges or SettleCharges through Command1_Click. The two share
 * listed_, the keys taken from the grid, which settling uses without reading the criteria's
 * charges again. Withdraw therefore clears the keys, the grid and the settle button together
 * whenever the employee or the date range changes, so that the keys match the criteria on the
 * screen.
 */
#include "quotation/cashbook/AytmathEjoflhsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/PersonnelBook.h"
#include "quotation/cashbook/PersonnelRoutines.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"

#include <QStyle>

namespace {

using forms::Kind;
using PersonnelRoutines::ChargeGridOf;

const forms::FormDef Window = {.caption = "Εξόφληση υπαλλήλων", .width = 13155, .height = 9270,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = false,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// CAPTION and DATE with the same left edge make a caption at 330 and its date box below it at 630.
// Their indexes need not agree: caption 3 stands over date box 2, because Label1 index 2 is the
// employee's caption.
#define CAPTION(i, left, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = "Frame1(0)", .rect = {left, 330, 1800, 270}, \
     .caption = text}
#define DATE(i, left) \
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = i, .container = "Frame1(0)", .rect = {left, 630, 1635, 315}}

// The names and indexes here are what the constructor binds and Command1_Click switches on, so a
// changed index must be changed there too. The settle button starts disabled, since nothing is
// listed yet.
const forms::ControlDef Controls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {0, 0, 13035, 8820}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {180, 90, 12615, 2040},
     .caption = "Στοιχεία αναζήτησης"},
    CAPTION(0, 180, "Από"), DATE(0, 180),
    CAPTION(1, 2040, "Έως"), DATE(1, 2040),
    {.kind = Kind::Label, .name = "Label1", .index = 2, .container = "Frame1(0)", .rect = {3900, 330, 3525, 270},
     .caption = "Αφορά τον υπάλληλο"},
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 0, .container = "Frame1(0)", .rect = {3900, 630, 3525, 375},
     .comboStyle = 2},
    CAPTION(3, 7650, "Εξόφληση τη "), DATE(2, 7650),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(0)",
     .rect = {180, 1200, 1605, 630}, .caption = "Αναζήτησε ", .picture = QStyle::SP_FileDialogContentsView},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame1(0)",
     .rect = {2025, 1215, 1605, 630}, .caption = "Εξόφλησε  ", .enabled = false,
     .picture = QStyle::SP_DialogApplyButton},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(0)",
     .rect = {10755, 585, 1605, 630}, .caption = "&Επιστροφή ", .picture = QStyle::SP_DialogCloseButton},
    {.kind = Kind::Frame, .name = "SSFrame1", .container = "Frame1(0)", .rect = {4275, 1125, 3165, 870},
     .caption = "Αριθμομηχανή"},
    {.kind = Kind::Label, .name = "Label1", .index = 12, .container = "SSFrame1", .rect = {135, 360, 2040, 375},
     .caption = "0", .font = {.name = "Arial", .size = 15.75, .bold = true}, .alignment = forms::Alignment::Right,
     .backColor = 0xFFFFFF},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 7, .container = "SSFrame1", .rect = {2295, 180, 600, 600},
     .picture = QStyle::SP_ComputerIcon},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "SSPanel1", .rect = {135, 2340, 12660, 6300},
     .caption = "Ανάλυση καταχωρήσεω&ν"},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(2)", .rect = {180, 360, 12300, 5760}},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};
#undef CAPTION
#undef DATE

// Takes the day alone from the box's value. The callers run DatesGiven first, so the box is known
// to hold a date.
QDate DateOf(const forms::DateEdit& box) { return box.Value().toDate().date(); }

} // namespace

AytmathEjoflhsh::AytmathEjoflhsh(QWidget* parent) : forms::Form(parent)
{
    // Build comes before the Bind calls, which look up by name the controls it makes, and the
    // handlers are attached last, through the bound members.
    Build(Window, Controls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(SSFrame1, "SSFrame1");
    Bind(DEdit1, "DEdit1");
    Bind(Combo1, "Combo1");
    Bind(Label1, "Label1");
    Bind(Command1, "Command1");
    Bind(G1, "G1");
    Bind(bal1, "bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Combo1.OnClick([this](int Index) { Combo1_Click(Index); });
    // Each box gets its own copy of i, because the handler runs long after the loop has ended and
    // must still tell which date changed.
    for (int i : {0, 1, 2})
        DEdit1[i]->DateChanged = [this, i] { DEdit1_DateChanged(i); };
    G1.OnAfterRowColChange([this](int, int, int, int NewRow, int NewCol) {
        PersonnelRoutines::ShowCurrentCell(*G1[0], NewRow, NewCol);
    });
    G1.OnAfterUserResize([this](int, int, int) {
        PersonnelRoutines::SaveChargeGridWidths(*G1[0], ChargeGridOf::Settlement);
    });
}

void AytmathEjoflhsh::Form_Load()
{
    // Today at midnight, so the date boxes carry no time of day.
    const rt::Variant today(QDateTime(rt::Date(), QTime(0, 0)));
    for (int i : {0, 1, 2})
        DEdit1[i]->SetValue(today);
    PersonnelRoutines::FillEmployeeList(*Combo1[0]);
    PersonnelRoutines::LayOutChargeGrid(*G1[0], ChargeGridOf::Settlement);
    Command1[2]->SetEnabled(false);
}

void AytmathEjoflhsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // charges_ is null when no listing was made, so it is tested before it is closed.
    if (charges_)
        charges_->Close();
    charges_.reset();
}

void AytmathEjoflhsh::Say(QWidget* control, const QString& text)
{
    kentriko::ShowBalloon(this, control, Frame1[0], *bal1[0], 500, 600, text);
}

// Makes settling impossible until the next listing: button off, grid laid out afresh, keys
// dropped. The recordset in charges_ stays open; the next ListCharges or Form_Unload closes it.
void AytmathEjoflhsh::Withdraw()
{
    Command1[2]->SetEnabled(false);
    PersonnelRoutines::LayOutChargeGrid(*G1[0], ChargeGridOf::Settlement);
    listed_.clear();
}

// Stops at the first box without a date and points its balloon at that box. The settlement date
// counts only when settlement is true, so charges can be listed while that box is still empty.
bool AytmathEjoflhsh::DatesGiven(bool settlement)
{
    if (!PersonnelRoutines::HoldsDate(*DEdit1[0])) {
        Say(DEdit1[0], QStringLiteral("Η ημερομηνία έναρξης δεν είναι σωστή"));
        return false;
    }
    if (!PersonnelRoutines::HoldsDate(*DEdit1[1])) {
        Say(DEdit1[1], QStringLiteral("Η ημερομηνία λήξης δεν είναι σωστή"));
        return false;
    }
    if (settlement && !PersonnelRoutines::HoldsDate(*DEdit1[2])) {
        Say(DEdit1[2], QStringLiteral("Η ημερομηνία εξόφλησης δεν είναι σωστή"));
        return false;
    }
    return true;
}

void AytmathEjoflhsh::ListCharges()
{
    if (Combo1[0]->ListIndex() < 0) {
        Say(Combo1[0], QStringLiteral("Δεν έχετε επιλέξει τον υπάλληλο"));
        return;
    }
    if (!DatesGiven(false))
        return;
    // The old listing goes before the new read starts, so a read that fails cannot leave earlier
    // keys ready to settle.
    Withdraw();
    if (charges_)
        charges_->Close();
    charges_.reset();
    forms::FlexGrid& grid = *G1[0];
    const bool read = ErrorMessage::ReadOrTell([&] {
        // The combo box's item data carries the employee's key; the test of ListIndex above keeps
        // -1 from being used as a position here.
        charges_ = PersonnelBook::UnsettledCharges(*ClientBookDb, int32_t(Combo1[0]->ItemData(Combo1[0]->ListIndex())),
                                                   DateOf(*DEdit1[0]), DateOf(*DEdit1[1]));
        PersonnelRoutines::ShowCharges(grid, *charges_, ChargeGridOf::Settlement);
    });
    if (!read) {
        // Nothing of a listing half read is offered for settling.
        Withdraw();
        grid.SetEnabled(true);
        return;
    }
    // Row 0 is the heading. Three charges make Rows() 4 and the loop below takes the keys from
    // rows 1 to 3; with Rows() at 1 nothing was found, and the settle button stays disabled.
    if (grid.Rows() < 2)
        return;
    // What the settle button settles: these charges, and no other.
    for (int row = 1; row < grid.Rows(); ++row)
        listed_.push_back(int32_t(grid.TextMatrix(row, 0).toLong()));
    // The totals come after the keys are collected, because the loop reads every row below the
    // heading and would take a totals row for a charge.
    PersonnelRoutines::AddChargeTotals(grid);
    Command1[2]->SetEnabled(true);
}

// Settles the keys in listed_ on the date in box 2. Every early return, a failed write included,
// leaves the listing as it is.
void AytmathEjoflhsh::SettleCharges()
{
    if (Combo1[0]->ListIndex() < 0) {
        Say(Command1[1], QStringLiteral("Δεν έχετε επιλέξει τον υπάλληλο"));
        return;
    }
    if (!DatesGiven(true))
        return;
    // Anything but a yes ends here with nothing written.
    if (kentriko::AskBalloon(this, Command1[2], Frame1[0], *bal1[0], 500, 600,
                             QStringLiteral("Να γίνει αυτόματη εξόφληση όλων των παρακάτω οφειλών;")) != forms::vbYes)
        return;
    try {
        PersonnelBook::SettleCharges(*ClientBookDb, listed_, DateOf(*DEdit1[2]));
    } catch (const rt::Error& e) {
        // Nothing was settled; the listing stays for another try.
        ErrorMessage::Show(e);
        return;
    }
    // The charges just settled must not be offered again, so the listing is withdrawn once the
    // write has succeeded.
    Withdraw();
}

void AytmathEjoflhsh::Command1_Click(int Index)
{
    // busy lives until the handler returns, covering the whole listing or settling; when it tests
    // false the click is dropped.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: Hide(); break;
    case 1: ListCharges(); break;
    case 2: SettleCharges(); break;
    case 7: PersonnelRoutines::Calculate(*Label1[12]); break;
    default: break;
    }
}

void AytmathEjoflhsh::Combo1_Click(int Index)
{
    (void)Index;
    Withdraw();
}

// Box 2 is left out on purpose: the settlement date does not decide which charges are listed, so
// it can be changed between listing and settling.
void AytmathEjoflhsh::DEdit1_DateChanged(int Index)
{
    if (Index == 0 || Index == 1)
        Withdraw();
}
