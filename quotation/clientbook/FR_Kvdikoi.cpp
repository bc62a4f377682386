/*
 * Maintains the program's users: a name, a hashed password and seven rights for each, kept in the
 * kvdikos table of mydata.mdb. One dynaset serves the whole form, and its current row is what ties
 * the parts together: a click in the list finds the user's row and shows it, a double click
 * unlocks the change and delete buttons, and those act on whatever row is current. Additions,
 * changes and deletions run through Store, which reports engine errors; after a success
 * ClearUserForm empties the boxes and reads the list again.
 */
#include "quotation/clientbook/FR_Kvdikoi.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/db/Passwords.h"
#include "quotation/clientbook/kentriko.h"

// The order is that of the SSCheck1 boxes: ShowUserRow and WriteUserRow pair field i with box i.
// Moving a name here without moving its check box would store one right under another's name.
const char* const FR_Kvdikoi::RightFields[7] = {
    "NaBlepeiTimes", "NaBlepeiThBashToyPelath", "NaBlepeiThKentrikh", "NaEktypvnei",
    "naBlepeiStoixeiaProsvpikoy", "NablepeiOikonomika", "NaBlepeiProsvpikaStoixeia"};

namespace {

using forms::Kind;

const QString NoNameText = QStringLiteral("Δεν έχετε δώσει το όνομα του χρήστη");
// A new user needs a password: an empty one would let anyone in by his name.
const QString NoPasswordText = QStringLiteral("Δεν έχετε δώσει τον κωδικό του χρήστη");

const forms::FormDef FR_KvdikoiWindow = {.caption = "Χρήστες προγράμματος", .width = 10680, .height = 7300,
    .borderStyle = forms::BorderStyle::FixedSingle, .maxButton = false, .showInTaskbar = false,
    .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 12}, .backColor = 0xAFE6FA};

// The Command1 indexes are what Command1_Click switches on and do not follow the layout: the clear
// button beside delete is 4, while 3 is the return button below the frame.
const forms::ControlDef FR_KvdikoiControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {120, 120, 3600, 6000}, .caption = "Διαθέσιμοι χρήστες"},
    {.kind = Kind::ListBox, .name = "List1", .container = "Frame1(0)", .rect = {120, 420, 3360, 5400}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .rect = {3840, 120, 6600, 6000}, .caption = "Δικαιώματα χρήστη"},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(1)", .rect = {240, 480, 1200, 360},
     .caption = "Ονομα"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(1)", .rect = {1500, 420, 4800, 420},
     .maxLength = 50, .selectOnFocus = 50},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "Frame1(1)", .rect = {240, 1020, 1200, 360},
     .caption = "Κωδικός"},
    // Masked: a stored password is never shown, and one being typed is not either.
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "Frame1(1)", .rect = {1500, 960, 4800, 420},
     .maxLength = 50, .passwordChar = u'*', .selectOnFocus = 50},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 0, .container = "Frame1(1)",
     .rect = {240, 1560, 6200, 400}, .caption = "Να βλέπει τις τιμές στις λίστες"},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 1, .container = "Frame1(1)",
     .rect = {240, 1980, 6200, 400}, .caption = "Να βλέπει και να μεταβάλλει  τη βάση του πελάτη"},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 2, .container = "Frame1(1)",
     .rect = {240, 2400, 6200, 400}, .caption = "Να βλέπει και να μεταβάλλει τη κεντρική βάση"},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 3, .container = "Frame1(1)",
     .rect = {240, 2820, 6200, 400}, .caption = "Μπορεί να εκτυπώνει λογαριασμούς "},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 4, .container = "Frame1(1)",
     .rect = {240, 3240, 6200, 400}, .caption = "Να βλέπει στοιχεία προσωπικού"},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 5, .container = "Frame1(1)",
     .rect = {240, 3660, 6200, 400}, .caption = "Να βλέπει οικονομικά στοιχεία"},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 6, .container = "Frame1(1)",
     .rect = {240, 4080, 6200, 400}, .caption = "Να βλέπει προσωπικά στοιχεία"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(1)",
     .rect = {240, 4680, 1500, 480}, .caption = "&Εισαγωγή  "},
    // Change and delete wait for a user chosen by a double click.
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(1)",
     .rect = {1800, 4680, 1500, 480}, .caption = "&Μεταβολή ", .enabled = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame1(1)",
     .rect = {3360, 4680, 1500, 480}, .caption = "&Διαγραφή ", .enabled = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "Frame1(1)",
     .rect = {4920, 4680, 1500, 480}, .caption = "Καθαρισμός"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .rect = {8760, 6240, 1680, 480},
     .caption = "&Επιστροφή "},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};

} // namespace

FR_Kvdikoi::FR_Kvdikoi(QWidget* parent) : forms::Form(parent)
{
    // The controls exist only after Build, so the Bind calls and the handlers attached through the
    // bound members have to follow it.
    Build(FR_KvdikoiWindow, FR_KvdikoiControls);
    Bind(Frame1, "Frame1");
    Bind(List1, "List1");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(SSCheck1, "SSCheck1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    List1->Click = [this] { List1_Click(); };
    List1->DblClick = [this] { List1_DblClick(); };
}

void FR_Kvdikoi::Form_Load()
{
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    for (int i = 0; i < 7; ++i)
        SSCheck1[i]->SetValue(0);
    // Change and delete wait for a user chosen by a double click.
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    // Found whatever its capitals, as the first start looks for it.
    UsersDb = dao::OpenDatabase(win32::FindNoCase(win32::AppPath(), QStringLiteral("mydata.mdb")));
    LockRetry::ShortenWaits(*UsersDb);
    FillUserList();
}

void FR_Kvdikoi::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The recordset goes before its database. The null tests cover a load that failed before one
    // or both were opened.
    if (UsersRecordset)
        UsersRecordset->Close();
    if (UsersDb)
        UsersDb->Close();
    UsersRecordset.reset();
    UsersDb.reset();
}

void FR_Kvdikoi::Form_KeyPress(int& KeyAscii)
{
    // Enter acts as Tab: the key is cancelled and a Tab sent instead, which relies on keyPreview
    // in the window definition.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void FR_Kvdikoi::FillUserList()
{
    ListRowCount = 0;
    // On a reload the previous dynaset is still open and is closed before a new one replaces it.
    if (UsersRecordset)
        UsersRecordset->Close();
    UsersRecordset = UsersDb->OpenRecordset(QStringLiteral("select * from kvdikos order by onoma"),
                                            dao::dbOpenDynaset);
    List1->Clear();
    // The loop leaves the recordset past its last row, so after a fill no user is current until
    // List1_Click finds one. Change and delete must therefore stay disabled whenever the list has
    // just been filled.
    for (; !UsersRecordset->IsEOF(); UsersRecordset->MoveNext()) {
        List1->AddItem((*UsersRecordset)[QStringLiteral("onoma")].toText());
        // ListRowCount is the index of the row just added, counted from 0, and is raised only
        // afterwards. The list has to keep the order of the query, or the Aa keys would belong to
        // other names.
        List1->SetItemData(ListRowCount, (*UsersRecordset)[QStringLiteral("Aa")].toLong());
        ++ListRowCount;
    }
    List1->SetListIndex(-1);
}

void FR_Kvdikoi::ShowUserRow()
{
    Text1[0]->SetText((*UsersRecordset)[QStringLiteral("onoma")].toText());
    // The stored password is a hash: the box stays empty, and an empty box on
    // a change keeps the password as it is.
    Text1[1]->SetText(QString());
    for (int i = 0; i < 7; ++i) {
        const rt::Variant v = (*UsersRecordset)[QString::fromLatin1(RightFields[i])];
        // A right that is null or empty in the row counts as not granted and shows unticked.
        SSCheck1[i]->SetValue(!v.isNull() && !v.isEmpty() && v.toBool() ? 1 : 0);
    }
}

void FR_Kvdikoi::WriteUserRow()
{
    // Needs a row already opened by AddNew or Edit, since it only fills the fields and calls
    // Update. Callers run it inside Store, which drops the pending row if anything here fails.
    dao::Recordset& rs = *UsersRecordset;
    rs.Fields(QStringLiteral("onoma")) = rt::Trim(Text1[0]->Text());
    const QString password = rt::Trim(Text1[1]->Text());
    // The box is empty on a change unless a new password was typed, so writing it regardless would
    // replace the stored hash with that of an empty text. Blanks alone are trimmed away and count
    // as empty. A new row gets the field in any case; AddUser has already refused an empty
    // password.
    if (adding_ || !password.isEmpty())
        rs.Fields(QStringLiteral("kvdikos")) = Passwords::Hash(password);
    for (int i = 0; i < 7; ++i)
        rs.Fields(QString::fromLatin1(RightFields[i])) = rt::Variant(SSCheck1[i]->Value() != 0);
    // Only the Update is repeated on a lock: the values already sit in the pending row and need
    // not be set again.
    LockRetry::Run([&] { rs.Update(); });
}

void FR_Kvdikoi::ClearUserForm()
{
    // The reload at the end of this method leaves no current row, so the two buttons that need one
    // are switched off here. The name box is switched on again because a double click on admin
    // disables it.
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    for (int i = 0; i < 7; ++i)
        SSCheck1[i]->SetValue(0);
    Text1[0]->SetEnabled(true);
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    FillUserList();
}

bool FR_Kvdikoi::Store(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const rt::Error& e) {
        // The pending row is dropped; a failed Edit or Delete left none.
        UsersRecordset->DropPending();
        ErrorMessage::Show(e);
        return false;
    }
}

void FR_Kvdikoi::AddUser()
{
    if (rt::Trim(Text1[0]->Text()).isEmpty()) {
        kentriko::ShowBalloon(this, Text1[0], Frame1[1], *Bal1[0], 500, 600, NoNameText);
        return;
    }
    if (rt::Trim(Text1[1]->Text()).isEmpty()) {
        kentriko::ShowBalloon(this, Text1[1], Frame1[1], *Bal1[0], 500, 600, NoPasswordText);
        return;
    }
    // The flag tells WriteUserRow that the row is new. Store catches engine errors and returns, so
    // the reset below is reached after a failed write too; left on, the flag would make the next
    // change overwrite a password that was meant to be kept.
    adding_ = true;
    const bool stored = Store([this] {
        UsersRecordset->AddNew();
        WriteUserRow();
    });
    adding_ = false;
    if (stored)
        ClearUserForm();
}

void FR_Kvdikoi::ChangeUser()
{
    if (rt::Trim(Text1[0]->Text()).isEmpty()) {
        kentriko::ShowBalloon(this, Text1[0], Frame1[1], *Bal1[0], 500, 600, NoNameText);
        return;
    }
    if (kentriko::AskBalloon(this, Command1[1], Frame1[1], *Bal1[0], 500, 600,
                             QStringLiteral("Να γίνει η μεταβολή των στοιχείων;")) == forms::vbNo)
        return;
    // The row changed is the current one, found by the click that comes before the double click
    // that enables this button. Edit and Update are retried separately, with the fields filled
    // once in between.
    if (Store([this] {
            LockRetry::Run([this] { UsersRecordset->Edit(); });
            WriteUserRow();
        }))
        ClearUserForm();
}

void FR_Kvdikoi::DeleteUser()
{
    if (kentriko::AskBalloon(this, Command1[2], Frame1[1], *Bal1[0], 500, 600,
                             QStringLiteral("Να διαγραφεί ο χρήστης;")) == forms::vbNo)
        return;
    // The row deleted is the recordset's current one. What keeps admin from being deleted is the
    // button state set in List1_DblClick, not a test here.
    if (Store([this] { LockRetry::Run([this] { UsersRecordset->Delete(); }); }))
        ClearUserForm();
}

void FR_Kvdikoi::Command1_Click(int Index)
{
    // While another action holds the hourglass this one tests false and the click is ignored.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: AddUser(); break;
    case 1: ChangeUser(); break;
    case 2: DeleteUser(); break;
    case 3: Hide(); break;
    case 4: ClearUserForm(); break;
    default: break;
    }
}

void FR_Kvdikoi::List1_Click()
{
    const int i = List1->ListIndex();
    if (i < 0 || List1->ListCount() == 0)
        return;
    // The row is looked up by its key and not by its place in the list. A match makes it the
    // current row, which ShowUserRow, ChangeUser and DeleteUser depend on; without a match the
    // form stays as it was.
    UsersRecordset->FindFirst(QStringLiteral("aa=?"), {rt::Variant(List1->ItemData(i))});
    if (UsersRecordset->NoMatch())
        return;
    ShowUserRow();
    // A single click only shows the user. Switching the buttons off again means that a double
    // click made on one user does not leave them enabled for the next one selected.
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    Text1[0]->SetEnabled(true);
}

void FR_Kvdikoi::List1_DblClick()
{
    const int i = List1->ListIndex();
    if (i < 0 || List1->ListCount() == 0)
        return;
    Command1[1]->SetEnabled(true);
    // Case and surrounding blanks are ignored, so " Admin " counts as admin too. That user's
    // password and rights can be changed, but the name is locked and the row cannot be deleted
    // from this form.
    const bool admin = rt::LCase(rt::Trim(List1->List(i))) == QLatin1String("admin");
    Command1[2]->SetEnabled(!admin);
    Text1[0]->SetEnabled(!admin);
}
