/*
 * Builds the cash report chooser from a window definition and a control table, and adapts its two
 * date boxes to the report clicked. ReportClicked switches the second box on or off, and
 * DateChanged reads that enabled state to decide whether the box must copy the first.
 * ReportHasItsChoices then checks only what the given report needs, and ShowReport opens the print
 * window, which reads the choices back through a pointer to this form. Cheque reports 2 and 3 can
 * therefore share one date range query.
 */
#include "quotation/cashbook/Fr_ektypvsh_Tameio.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/PR_Ektypvsh_tameio_xarti.h"
#include "quotation/cashbook/PersonnelRoutines.h"
#include "quotation/cashbook/ReportParts.h"
#include "quotation/clientbook/kentriko.h"

#include <QStyle>

namespace {

using forms::Kind;

const forms::FormDef Fr_ektypvsh_TameioWindow = {.caption = "Εκτυπώσεις ταμείου", .width = 12885, .height = 6480,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = true, .minButton = false,
    .maxButton = false, .showInTaskbar = false,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// The index is written out at each use because the frames here do not run in sequence; children
// refer to it in their container name.
#define FRAME(i, left, top, width, height, text) \
    {.kind = Kind::Frame, .name = "Frame1", .index = i, .container = "SSPanel1", \
     .rect = {left, top, width, height}, .caption = text, .font = {.bold = true}, .backColor = 0xAFE6FA}
// A braced initialiser kept as a macro, so each control can take it as its font member; it is
// undefined after the table.
#define PLAIN {.regular = true}

// The arrays have gaps: there is no Frame1(2), Frame1(3), List1(2) or Check1(0). Code must address
// the elements by these numbers and not walk an array from zero.
const forms::ControlDef Fr_ektypvsh_TameioControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {90, 90, 12705, 6315}},
    FRAME(0, 180, 135, 4200, 6000, "Πελατολόγιο"),
    {.kind = Kind::ListBox, .name = "List1", .index = 0, .container = "Frame1(0)", .rect = {135, 360, 3885, 5415},
     .font = PLAIN},
    FRAME(1, 4545, 135, 4200, 2940, "Εργα στο πελάτη"),
    {.kind = Kind::CheckListBox, .name = "List1", .index = 1, .container = "Frame1(1)", .rect = {135, 405, 3885, 2340},
     .font = PLAIN},
    FRAME(4, 4567, 3195, 4155, 2940, "Είδος εκτύπωσης"),
    {.kind = Kind::ListBox, .name = "List1", .index = 3, .container = "Frame1(4)", .rect = {135, 405, 3840, 2355},
     .font = PLAIN},
    FRAME(5, 8910, 135, 3615, 5955, "Εκτύπωση"),
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(5)", .rect = {225, 585, 1500, 270},
     .caption = "Από", .font = PLAIN},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "Frame1(5)", .rect = {1935, 585, 1200, 270},
     .caption = "Εως", .font = PLAIN},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "Frame1(5)", .rect = {135, 900, 1635, 375},
     .font = PLAIN},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 1, .container = "Frame1(5)", .rect = {1845, 900, 1635, 375},
     .font = PLAIN},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 1, .container = "Frame1(5)", .rect = {225, 1845, 2895, 375},
     .caption = "Χωρίς πλαίσια", .font = PLAIN},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 2, .container = "Frame1(5)", .rect = {225, 2250, 2895, 375},
     .caption = "Μονόχρωμη εκτύπωση", .font = PLAIN},
    {.kind = Kind::Label, .name = "Label1", .index = 2, .container = "Frame1(5)", .rect = {270, 3285, 1950, 270},
     .caption = "Χρώμα κεφαλίδας", .font = PLAIN},
    {.kind = Kind::ColourBox, .name = "Col1", .index = 0, .container = "Frame1(5)", .rect = {2295, 3195, 645, 375},
     .font = PLAIN},
    {.kind = Kind::Label, .name = "Label1", .index = 3, .container = "Frame1(5)", .rect = {270, 3735, 1950, 270},
     .caption = "Χρώμα εναλλαγής", .font = PLAIN},
    {.kind = Kind::ColourBox, .name = "Col1", .index = 1, .container = "Frame1(5)", .rect = {2295, 3645, 645, 375},
     .font = PLAIN},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(5)",
     .rect = {135, 5175, 1605, 630}, .caption = "Εκτύπωση ", .font = PLAIN,
     .picture = QStyle::SP_FileDialogContentsView},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(5)",
     .rect = {1845, 5175, 1700, 630}, .caption = "&Επιστροφή ", .font = PLAIN,
     .picture = QStyle::SP_DialogCloseButton},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};
#undef FRAME
#undef PLAIN

} // namespace

// The two names must stay equal to those in PR_Ektypvsh_tameio_xarti::TableStyle, which applies
// the table colours under the same keys.
Fr_ektypvsh_Tameio::Fr_ektypvsh_Tameio(QWidget* parent)
    : ReportChooser(Fr_ektypvsh_TameioWindow, Fr_ektypvsh_TameioControls, QStringLiteral("TA_xr_kefalida"), QStringLiteral("TA_xr_enallagh"), parent)
{
}

void Fr_ektypvsh_Tameio::Form_Load()
{
    forms::Hourglass busy;
    // The order and numbering match the branches on report in this class and on ReportSelector in
    // the print window; a new report needs its number in both.
    LoadChoices({QStringLiteral("001 Καρτέλα έργου"), QStringLiteral("002 Κατάσταση επιταγών"),
                 QStringLiteral("003 Κατάσταση επιταγών από - έως"), QStringLiteral("004 Οικονομική κατάσταση πελάτη")});
    ReportParts::ReadOption(*Check1[1], QStringLiteral("TA_plaisio"));
    // Monochrome printing is chosen anew at every opening.
    Check1[2]->SetValue(0);
}

// Fits the date controls to the report. Report 4 uses no dates, so it has no branch and leaves the
// labels and boxes as the previous report set them.
void Fr_ektypvsh_Tameio::ReportClicked(int report)
{
    // The job card and the cheques between two dates both read a start and an end, so this branch
    // also undoes what report 2 changed.
    if (report == 1 || report == 3) {
        Label1[0]->SetCaption(QStringLiteral("Από"));
        Label1[1]->SetEnabled(true);
        DEdit1[1]->SetEnabled(true);
    } else if (report == 2) {
        Label1[0]->SetCaption(QStringLiteral("λήξη τη:"));
        Label1[1]->SetEnabled(false);
        // The disabled state is more than looks: DateChanged takes it as the sign that the box
        // must follow the first one.
        DEdit1[1]->SetEnabled(false);
        // The greyed box is the one due day from now on, not the end of a
        // range given to report 3 that the user can no longer see to change.
        DEdit1[1]->SetValue(DEdit1[0]->Value());
    }
}

// With report 2 chosen, moving the first box from the 5th to the 9th puts the 9th in the second as
// well, and the cheque query gets a range of one day.
void Fr_ektypvsh_Tameio::DateChanged()
{
    // The due date of report 2 is one day: the second box follows the first.
    if (!DEdit1[1]->Enabled())
        DEdit1[1]->SetValue(DEdit1[0]->Value());
}

bool Fr_ektypvsh_Tameio::ReportHasItsChoices(int report)
{
    using PersonnelRoutines::HoldsDate;
    // Both cheque reports start from the first box, so it is tested for either of them.
    if ((report == 2 || report == 3) && !HoldsDate(*DEdit1[0])) {
        Say(DEdit1[0], Frame1[5], QStringLiteral("Η ημερομηνία ΑΠΟ δεν είναι σωστή"));
        return false;
    }
    // For report 2 the second box is a copy of the first, already tested above; only report 3 has
    // an end date of its own.
    if (report == 3 && !HoldsDate(*DEdit1[1])) {
        Say(DEdit1[1], Frame1[5], QStringLiteral("Η ημερομηνία ΕΩΣ δεν είναι σωστή"));
        return false;
    }
    // PrintClientStatement looks up the client's key at this index, so a row must be chosen; below
    // 0 means none is.
    if (report == 4 && List1[0]->ListIndex() < 0) {
        // This one message stands to the right of the list, at its top.
        Say(List1[0], Frame1[0], QStringLiteral("Δεν έχετε επιλέξει το πελάτη"), 2500, forms::TwipsTop(List1[0]));
        return false;
    }
    return true;
}

// The call blocks until the user closes the print window, which keeps this form and its choices in
// place for as long as the window can read them.
void Fr_ektypvsh_Tameio::ShowReport()
{
    PR_Ektypvsh_tameio_xarti window(this);
    forms::ShowModal(&window);
    window.Unload();
}
