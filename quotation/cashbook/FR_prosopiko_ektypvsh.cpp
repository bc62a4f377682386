/*
 * Builds the personnel report chooser from two constant tables, a window definition and a control
 * list, which the constructor hands to ReportChooser with the names of two colour settings.
 * Form_Load fills the lists and restores the check boxes, ReportHasItsChoices vets the input for
 * one report number, and ShowReport opens the modal print window. That window receives a pointer
 * to this form and reads List1, Check1 and DEdit1 by index, so the indexes in the control table
 * are a contract between the two classes.
 */
#include "quotation/cashbook/FR_prosopiko_ektypvsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/PR_Ektypvsh.h"
#include "quotation/cashbook/PersonnelRoutines.h"
#include "quotation/cashbook/ReportParts.h"
#include "quotation/clientbook/kentriko.h"

#include <QStyle>

namespace {

using forms::Kind;

// The size leaves room for the panel below: its left edge 90 plus its width 12705 ends at 12795,
// inside 12870.
const forms::FormDef FR_prosopiko_ektypvshWindow = {.caption = "Εκτυπώσεις προσωπικκού", .width = 12870, .height = 9285,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = true, .minButton = false,
    .maxButton = false, .showInTaskbar = false,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// One element of the Frame1 array inside SSPanel1. The index matters twice, since the controls
// placed in the frame name it as their container in the form "Frame1(3)".
#define FRAME(i, left, top, width, height, text) \
    {.kind = Kind::Frame, .name = "Frame1", .index = i, .container = "SSPanel1", \
     .rect = {left, top, width, height}, .caption = text, .font = {.bold = true}, .backColor = 0xAFE6FA}
// The list's own index and its frame are given separately because they differ: List1(3) stands in
// Frame1(4).
#define LIST(i, what, frame, left, top, width, height) \
    {.kind = what, .name = "List1", .index = i, .container = frame, .rect = {left, top, width, height}, \
     .font = {.regular = true}}

// A container comes before the controls that name it, and a rect counts from its container's
// corner: DEdit1(0) has left 135 within Frame1(3), which itself starts at 8865.
const forms::ControlDef FR_prosopiko_ektypvshControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {90, 90, 12705, 9105}},
    FRAME(0, 180, 135, 4200, 8790, "Πελατολόγιο"),
    LIST(0, Kind::ListBox, "Frame1(0)", 135, 360, 3885, 8220),
    FRAME(1, 4545, 135, 4200, 2940, "Εργα στο πελάτη"),
    LIST(1, Kind::CheckListBox, "Frame1(1)", 135, 405, 3885, 2340),
    FRAME(2, 4545, 3195, 4200, 5730, "Υπάλληλοι"),
    LIST(2, Kind::ListBox, "Frame1(2)", 135, 360, 3885, 5160),
    FRAME(3, 8865, 135, 3615, 1230, "Ημερομηνία "),
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(3)", .rect = {225, 360, 1200, 270},
     .caption = "Από", .font = {.regular = true}},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "Frame1(3)", .rect = {1935, 360, 1200, 270},
     .caption = "Εως", .font = {.regular = true}},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "Frame1(3)", .rect = {135, 675, 1635, 375},
     .font = {.regular = true}},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 1, .container = "Frame1(3)", .rect = {1890, 675, 1635, 375},
     .font = {.regular = true}},
    FRAME(4, 8865, 1530, 3615, 3525, "Είδος εκτύπωσης"),
    LIST(3, Kind::ListBox, "Frame1(4)", 135, 405, 3345, 2355),
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .container = "Frame1(4)", .rect = {225, 2970, 2895, 375},
     .caption = "Μόνο τα μη εξοφλημένα", .font = {.regular = true}},
    FRAME(5, 8910, 5220, 3615, 3660, "Τρόπος εκτύπωσης"),
    {.kind = Kind::CheckBox, .name = "Check1", .index = 1, .container = "Frame1(5)", .rect = {225, 360, 2895, 375},
     .caption = "Χωρίς πλαίσια", .font = {.regular = true}},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 2, .container = "Frame1(5)", .rect = {225, 810, 2895, 375},
     .caption = "Μονόχρωμη εκτύπωση", .font = {.regular = true}},
    {.kind = Kind::Label, .name = "Label1", .index = 2, .container = "Frame1(5)", .rect = {270, 1440, 1950, 270},
     .caption = "Χρώμα κεφαλίδας", .font = {.regular = true}},
    {.kind = Kind::ColourBox, .name = "Col1", .index = 0, .container = "Frame1(5)", .rect = {2295, 1350, 645, 375},
     .font = {.regular = true}},
    {.kind = Kind::Label, .name = "Label1", .index = 3, .container = "Frame1(5)", .rect = {270, 1890, 1950, 270},
     .caption = "Χρώμα εναλλαγής", .font = {.regular = true}},
    {.kind = Kind::ColourBox, .name = "Col1", .index = 1, .container = "Frame1(5)", .rect = {2295, 1800, 645, 375},
     .font = {.regular = true}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(5)",
     .rect = {135, 2835, 1605, 630}, .caption = "Εκτύπωση ", .font = {.regular = true},
     .picture = QStyle::SP_FileDialogContentsView},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(5)",
     .rect = {1845, 2835, 1700, 630}, .caption = "&Επιστροφή ", .font = {.regular = true},
     .picture = QStyle::SP_DialogCloseButton},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};
#undef FRAME
#undef LIST

} // namespace

// PR_Ektypvsh passes the same two setting names to ApplyTableStyle, so a renamed key must change
// in both places or the printed colours no longer follow the boxes here.
FR_prosopiko_ektypvsh::FR_prosopiko_ektypvsh(QWidget* parent)
    : ReportChooser(FR_prosopiko_ektypvshWindow, FR_prosopiko_ektypvshControls, QStringLiteral("Yp_xr_kefalida"), QStringLiteral("Yp_xr_enallagh"), parent)
{
}

void FR_prosopiko_ektypvsh::Form_Load()
{
    // What the filling raises (list clicks, date and colour events) waits.
    forms::Hourglass busy;
    // The number that opens each text agrees with the report number used in the code: 002 is the
    // report ReportHasItsChoices tests as 2 and PR_Ektypvsh prints for ReportSelector 2.
    LoadChoices({QStringLiteral("001 Καρτέλα απασχόλησης στο έργο -α"), QStringLiteral("002 Καρτέλα υπάλληλου")});
    // The item data of the chosen row is later matched against aa_ypallhlos, so the list must
    // carry the employee's key and not only the name.
    ReportParts::FillList(*List1[2], PersonnelBook::Employees(*ClientBookDb));
    // The keys pair with the check boxes by position: keys[1] belongs to Check1(1), the option
    // without frames.
    const char* const keys[3] = {"YP_ejoflhsh", "YP_plaisio", "YP_xrvma"};
    for (int i : {0, 1, 2})
        ReportParts::ReadOption(*Check1[i], QString::fromLatin1(keys[i]));
}

// Stops at the first choice that is missing, so the user gets one message at a time, placed by the
// control concerned.
bool FR_prosopiko_ektypvsh::ReportHasItsChoices(int report)
{
    using PersonnelRoutines::HoldsDate;
    // Only the employee's card has requirements of its own here; another number passes at once.
    if (report != 2)
        return true;
    // An index below 0 means no row is chosen. PrintEmployeeWorkCard takes the item data at this
    // index without a test of its own.
    if (List1[2]->ListIndex() < 0) {
        Say(List1[2], Frame1[2], QStringLiteral("Δεν έχετε επιλέξει τον υπάλληλο"));
        return false;
    }
    // The print window turns both boxes into dates and puts them in the query and the page header,
    // so each must hold a date before it opens.
    if (!HoldsDate(*DEdit1[0])) {
        Say(DEdit1[0], Frame1[3], QStringLiteral("Η ημερομηνία ΑΠΟ δεν είναι σωστή"));
        return false;
    }
    if (!HoldsDate(*DEdit1[1])) {
        Say(DEdit1[1], Frame1[3], QStringLiteral("Η ημερομηνία ΕΩΣ δεν είναι σωστή"));
        return false;
    }
    return true;
}

// The print window lives on the stack and ShowModal returns only when it is closed, so this form
// outlives the pointer it hands over.
void FR_prosopiko_ektypvsh::ShowReport()
{
    PR_Ektypvsh window(this);
    forms::ShowModal(&window);
    window.Unload();
}
