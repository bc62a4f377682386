/*
 * Shows the stored employees in a list and lets one be added, changed or deleted through the boxes
 * beside it. A click reads the picked record into the boxes, and a double click then unlocks
 * Change and Delete; both lean on current_, the key of the picked employee. Adding and changing go
 * from the check on the names through EnteredEmployee to Store, while deleting first makes sure
 * that no charge names the employee. After a write the list is read again and the boxes are
 * emptied, so a new pick is needed before the next change.
 */
#include "quotation/cashbook/StoixeiaProsopikoy.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/PersonnelRoutines.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"

#include <QStyle>

namespace {

using forms::Kind;

const QString Amount = QStringLiteral("###,###,###,##0.00");

const forms::FormDef StoixeiaProsopikoyWindow = {.caption = "Στοιχεία προσωπικού", .width = 9225, .height = 6780,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// Only the two frames' captions are bold: what lies inside them keeps the
// window's regular font.
#define PLAIN {.regular = true}
// Label and box share the index i, which is also the kind of charge the rate belongs to: the loops
// up to KindCount go through Text2 by it, so each kind needs its box here.
#define RATE(i, top, label) \
    {.kind = Kind::Label, .name = "Label2", .index = i, .container = "SSFrame1", .rect = {180, (top) + 45, 1900, 300}, \
     .caption = label, .font = PLAIN}, \
    {.kind = Kind::TextBox, .name = "Text2", .index = i, .container = "SSFrame1", .rect = {2160, top, 1500, 375}, \
     .font = PLAIN, .maxLength = 8, .selectOnFocus = 8, .alignment = forms::Alignment::Right}
// Change and Delete start disabled through the test on the index, since no employee is picked when
// the window opens.
#define BUTTON(i, left, top, width, text, pic) \
    {.kind = Kind::CommandButton, .name = "Command1", .index = i, .container = "Frame1(1)", \
     .rect = {left, top, width, 585}, .caption = text, .font = PLAIN, .enabled = (i) == 0 || (i) == 3, .picture = pic}

const forms::ControlDef StoixeiaProsopikoyControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {0, 0, 9105, 6600}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {180, 225, 3975, 6225},
     .caption = "Προσωπικό που έχει οριστεί", .font = {.bold = true}},
    {.kind = Kind::ListBox, .name = "List1", .container = "Frame1(0)", .rect = {135, 360, 3705, 5670},
     .font = PLAIN},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1", .rect = {4230, 225, 4650, 6225},
     .caption = "Στοιχεία υπαλλήλου", .font = {.bold = true}},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(1)", .rect = {270, 420, 4020, 300},
     .caption = "Επώνυμο", .font = PLAIN},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(1)", .rect = {270, 720, 4020, 375},
     .font = PLAIN, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "Frame1(1)", .rect = {315, 1185, 4020, 300},
     .caption = "Ονομα", .font = PLAIN},
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "Frame1(1)", .rect = {315, 1485, 4020, 375},
     .font = PLAIN, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Frame, .name = "SSFrame1", .container = "Frame1(1)", .rect = {270, 2025, 4155, 2535},
     .caption = "Τι πληρώνεται", .font = PLAIN},
    RATE(0, 405, "Υπερωρία "), RATE(1, 915, "Μεροκάματο"), RATE(2, 1425, "Βδομαδιάτικο"), RATE(3, 1935, "Μηνιάτικο"),
    BUTTON(0, 225, 4725, 1700, "&Εισαγωγή  ", QStyle::SP_FileDialogNewFolder),
    BUTTON(1, 225, 5535, 1530, "&Μεταβολή ", QStyle::SP_FileDialogDetailedView),
    BUTTON(2, 2880, 4725, 1530, "&Διαγραφή ", QStyle::SP_TrashIcon),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame1(1)",
     .rect = {2880, 5535, 1700, 585}, .caption = "&Επιστροφή ", .font = PLAIN, .toolTip = "Επιστροφή πίσω",
     .picture = QStyle::SP_DialogCloseButton},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};
#undef PLAIN
#undef RATE
#undef BUTTON

} // namespace

StoixeiaProsopikoy::StoixeiaProsopikoy(QWidget* parent) : forms::Form(parent)
{
    // The controls must exist before Bind can find them by name, and the pointers must be bound
    // before the handlers are attached below, as List1 is null until then.
    Build(StoixeiaProsopikoyWindow, StoixeiaProsopikoyControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(SSFrame1, "SSFrame1");
    Bind(List1, "List1");
    Bind(Text1, "Text1");
    Bind(Text2, "Text2");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    SetEnterMovesNext(true);
    List1->Click = [this] { List1_Click(); };
    List1->DblClick = [this] { List1_DblClick(); };
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text2.OnKeyPress([this](int Index, int& KeyAscii) { Text2_KeyPress(Index, KeyAscii); });
    Text2.OnLostFocus([this](int Index) { Text2_LostFocus(Index); });
}

void StoixeiaProsopikoy::Form_Load()
{
    ClearEmployee();
    LoadEmployees();
}

void StoixeiaProsopikoy::Say(QWidget* control, const QString& text)
{
    kentriko::ShowBalloon(this, control, Frame1[1], *bal1[0], 500, 600, text);
}

void StoixeiaProsopikoy::LoadEmployees()
{
    List1->Clear();
    int n = 0;
    for (const PersonnelBook::Entry& e : PersonnelBook::Employees(*ClientBookDb)) {
        List1->AddItem(e.text);
        List1->SetItemData(n++, e.key);
    }
    // List1_Click returns at once when nothing is selected, so dropping the selection cannot pick
    // anybody.
    List1->SetListIndex(-1);
    // No employee is current after a reload: Change and Delete wait for the
    // next pick.
    current_ = -1;
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
}

void StoixeiaProsopikoy::ClearEmployee()
{
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    for (int k = 0; k < PersonnelBook::KindCount; ++k)
        Text2[k]->SetText(QStringLiteral("0"));
}

// Reads the employee whose key is in current_, so the caller sets that first. When the record is
// gone, the boxes keep what they showed and only current_ tells that nobody is picked.
void StoixeiaProsopikoy::ShowEmployee()
{
    PersonnelBook::Employee e;
    if (!PersonnelBook::ReadEmployee(*ClientBookDb, current_, e)) {
        // Deleted elsewhere since the list was filled.
        current_ = -1;
        return;
    }
    Text1[0]->SetText(e.surname);
    Text1[1]->SetText(e.name);
    for (int k = 0; k < PersonnelBook::KindCount; ++k)
        Text2[k]->SetText(rt::Format(e.rates[k], Amount));
}

// Takes the boxes as they stand, without checking the names; that is left to NamesGiven. A rate
// that is not numeric, such as an empty box, is stored as 0 and does not stop the entry.
PersonnelBook::Employee StoixeiaProsopikoy::EnteredEmployee() const
{
    PersonnelBook::Employee e;
    e.surname = Text1[0]->Text();
    e.name = Text1[1]->Text();
    for (int k = 0; k < PersonnelBook::KindCount; ++k)
        e.rates[k] = rt::IsNumeric(Text2[k]->Text()) ? rt::CSng(Text2[k]->Text()) : 0.0f;
    return e;
}

// A name made only of blanks counts as missing. The surname is tested first, so with both boxes
// empty only its balloon appears.
bool StoixeiaProsopikoy::NamesGiven()
{
    if (rt::Trim(Text1[0]->Text()).isEmpty()) {
        Say(Text1[0], QStringLiteral("Δεν έχετε δώσει το επώνυμο του υπάλληλου"));
        return false;
    }
    if (rt::Trim(Text1[1]->Text()).isEmpty()) {
        Say(Text1[1], QStringLiteral("Δεν έχετε δώσει το όνομα του υπάλληλου"));
        return false;
    }
    return true;
}

// Runs the write and tidies up after it. A duplicate key is told in a balloon and then takes the
// same way out as a success: list reloaded, boxes emptied, true returned. True therefore does not
// prove that a record was written. Any other error leaves list, boxes and current_ alone.
bool StoixeiaProsopikoy::Store(const std::function<void()>& write)
{
    try {
        write();
    } catch (const rt::Error& e) {
        if (e.Number() != dao::errDuplicateKey) {
            // The typed data stay for another try.
            ErrorMessage::Show(e);
            return false;
        }
        Say(Command1[0], QStringLiteral("Υπάρχει ξανά καταχωρημένος "));
    }
    LoadEmployees();
    ClearEmployee();
    return true;
}

void StoixeiaProsopikoy::AddEmployee()
{
    if (!NamesGiven())
        return;
    const PersonnelBook::Employee e = EnteredEmployee();
    Store([&] { PersonnelBook::AddEmployee(*ClientBookDb, e, rt::Now()); });
}

void StoixeiaProsopikoy::ChangeEmployee()
{
    if (current_ < 0)
        return;
    // The question comes before the check on the names, so a yes with an empty surname still
    // changes nothing.
    if (kentriko::AskBalloon(this, Command1[1], Frame1[1], *bal1[0], 500, 600,
                             QStringLiteral("Να γίνει η μεταβολή των στοιχείων;")) != forms::vbYes)
        return;
    if (!NamesGiven())
        return;
    const PersonnelBook::Employee e = EnteredEmployee();
    // The write gets its own copy of the key, because the reload inside Store sets current_ to -1.
    const int32_t key = current_;
    Store([&] { PersonnelBook::ChangeEmployee(*ClientBookDb, key, e); });
}

// The order is charges, question, delete: the user is not asked to confirm a deletion that would
// be refused anyway.
void StoixeiaProsopikoy::DeleteEmployee()
{
    if (current_ < 0)
        return;
    // An employee whose charges cannot be read is kept: he may have some.
    bool charged = true;
    if (!ErrorMessage::ReadOrTell([&] { charged = PersonnelBook::EmployeeHasCharges(*ClientBookDb, current_); }))
        return;
    if (charged) {
        Say(Command1[2], QStringLiteral("Ο υπάλληλος χρησιμοποιήτε και δεν μπορεί να σβστεί"));
        return;
    }
    if (kentriko::AskBalloon(this, Command1[2], Frame1[1], *bal1[0], 500, 600,
                             QStringLiteral("Να γίνει η διαγραφή του υπαλλήλου;")) != forms::vbYes)
        return;
    // On a failure the list, the boxes and current_ stay as they are, so the deletion can be tried
    // again.
    try {
        PersonnelBook::DeleteEmployee(*ClientBookDb, current_);
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return;
    }
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    LoadEmployees();
    ClearEmployee();
}

// --- handlers ------------------------------------------------------------------------

void StoixeiaProsopikoy::List1_Click()
{
    if (List1->ListCount() == 0 || List1->ListIndex() < 0)
        return;
    // The hourglass is also a lock: while another handler holds it, this one gets none and leaves
    // without touching the pick.
    forms::Hourglass busy;
    if (!busy)
        return;
    // Set before the read, because ShowEmployee takes the key from here.
    current_ = int32_t(List1->ItemData(List1->ListIndex()));
    // An employee who cannot be read is not made current for a change.
    if (!ErrorMessage::ReadOrTell([this] { ShowEmployee(); }))
        current_ = -1;
    // A single click only shows the employee. Change and Delete are locked again even if a double
    // click had opened them for the one picked before.
    Command1[0]->SetEnabled(true);
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
}

void StoixeiaProsopikoy::List1_DblClick()
{
    if (List1->ListCount() == 0 || List1->ListIndex() < 0)
        return;
    forms::Hourglass busy;
    if (!busy)
        return;
    Command1[0]->SetEnabled(true);
    // Nothing is read here: the double click counts on List1_Click having set current_. If that
    // read failed or found no record, current_ is -1 and both buttons stay disabled.
    Command1[1]->SetEnabled(current_ >= 0);
    Command1[2]->SetEnabled(current_ >= 0);
}

void StoixeiaProsopikoy::Command1_Click(int Index)
{
    // Held until the chosen action ends, its questions included, so a click on the list that comes
    // in between is ignored.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: AddEmployee(); break;
    case 1: ChangeEmployee(); break;
    case 2: DeleteEmployee(); break;
    case 3: Hide(); break;
    default: break;
    }
}

void StoixeiaProsopikoy::Text2_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    // The full stop of the number pad enters the decimal comma.
    if (KeyAscii == '.')
        KeyAscii = ',';
    // Tested after the full stop has become a comma; the other way round it would be dropped. A
    // key set to 0 is swallowed, which goes for letters and for the minus sign.
    const bool passes = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == ',' || KeyAscii == forms::vbKeyBack
                        || KeyAscii == 128;
    if (!passes)
        KeyAscii = 0;
}

// Brings a rate to the form in which stored rates are shown: 7 becomes 7,00. An empty box is first
// made 0 and so ends as 0,00, while a text that is no number becomes a plain 0.
void StoixeiaProsopikoy::Text2_LostFocus(int Index)
{
    forms::TextBox& box = *Text2[Index];
    if (rt::Trim(box.Text()).isEmpty())
        box.SetText(QStringLiteral("0"));
    box.SetText(rt::IsNumeric(box.Text()) ? rt::Format(rt::CDbl(box.Text()), Amount) : QStringLiteral("0"));
}
