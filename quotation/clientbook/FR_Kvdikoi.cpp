#include "quotation/clientbook/FR_Kvdikoi.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/db/Passwords.h"
#include "quotation/clientbook/kentriko.h"

const char* const FR_Kvdikoi::RightFields[7] = {
    "NaBlepeiTimes", "NaBlepeiThBashToyPelath", "NaBlepeiThKentrikh", "NaEktypvnei",
    "naBlepeiStoixeiaProsvpikoy", "NablepeiOikonomika", "NaBlepeiProsvpikaStoixeia"};

namespace {
const char* const RightCaptions[7] = {
    "Να βλέπει τις τιμές στις λίστες",
    "Να βλέπει και να μεταβάλλει  τη βάση του πελάτη",
    "Να βλέπει και να μεταβάλλει τη κεντρική βάση",
    "Μπορεί να εκτυπώνει λογαριασμούς ",
    "Να βλέπει στοιχεία προσωπικού",
    "Να βλέπει οικονομικά στοιχεία",
    "Να βλέπει προσωπικά στοιχεία"};

const QString NoNameText = QStringLiteral("Δεν έχετε δώσει το όνομα του χρήστη");
} // namespace

FR_Kvdikoi::FR_Kvdikoi(QWidget* parent) : forms::Form(parent)
{
    setWindowTitle(QStringLiteral("Χρήστες προγράμματος"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 12));
    setStyleSheet(QStringLiteral("FR_Kvdikoi { background-color: #FAE6AF; }"));

    Frame1[0] = new forms::Frame(QStringLiteral("Διαθέσιμοι χρήστες"), this);
    forms::MoveTwips(Frame1[0], 120, 120, 3600, 6000);
    List1 = new forms::ListBox(Frame1[0]);
    forms::MoveTwips(List1, 120, 420, 3360, 5400);
    List1->Click = [this] { List1_Click(); };
    List1->DblClick = [this] { List1_DblClick(); };

    Frame1[1] = new forms::Frame(QStringLiteral("Δικαιώματα χρήστη"), this);
    forms::MoveTwips(Frame1[1], 3840, 120, 6600, 6000);
    Label1[0] = new forms::Label(QStringLiteral("Ονομα"), Frame1[1]);
    forms::MoveTwips(Label1[0], 240, 480, 1200, 360);
    Text1[0] = new forms::TextBox(Frame1[1]);
    forms::MoveTwips(Text1[0], 1500, 420, 4800, 420);
    Label1[1] = new forms::Label(QStringLiteral("Κωδικός"), Frame1[1]);
    forms::MoveTwips(Label1[1], 240, 1020, 1200, 360);
    Text1[1] = new forms::TextBox(Frame1[1]);
    // Masked: a stored password is never shown, and one being typed is not either.
    Text1[1]->SetPasswordChar(QLatin1Char('*'));
    forms::MoveTwips(Text1[1], 1500, 960, 4800, 420);
    for (int i = 0; i < 2; ++i) {
        Text1[i]->SetMaxLength(50);
        Text1[i]->SetSelectOnFocus(50);
    }
    for (int i = 0; i < 7; ++i) {
        SSCheck1[i] = new forms::CheckBox(QString::fromUtf8(RightCaptions[i]), Frame1[1]);
        forms::MoveTwips(SSCheck1[i], 240, 1560 + i * 420, 6200, 400);
    }
    const char* captions[5] = {"&Εισαγωγή  ", "&Μεταβολή ", "&Διαγραφή ", "&Επιστροφή ", "Καθαρισμός"};
    for (int i = 0; i < 5; ++i) {
        QWidget* holder = i == 3 ? static_cast<QWidget*>(this) : Frame1[1];
        Command1[i] = new forms::CommandButton(QString::fromUtf8(captions[i]), holder);
        Command1[i]->setAutoDefault(false);
        Command1[i]->Click = [this, i] { Command1_Click(i); };
    }
    forms::MoveTwips(Command1[0], 240, 4680, 1500, 480);
    forms::MoveTwips(Command1[1], 1800, 4680, 1500, 480);
    forms::MoveTwips(Command1[2], 3360, 4680, 1500, 480);
    forms::MoveTwips(Command1[4], 4920, 4680, 1500, 480);
    forms::MoveTwips(Command1[3], 8760, 6240, 1680, 480);
    Bal1[0] = new forms::Balloon;
    Resize(10680, 7300);
}

FR_Kvdikoi::~FR_Kvdikoi() { delete Bal1[0]; }

void FR_Kvdikoi::Form_Load()
{
    Procs::CenterForm(this);
    kentriko::SetupBalloon(*Bal1[0], this);
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    for (int i = 0; i < 7; ++i)
        SSCheck1[i]->SetValue(0);
    // Change and delete wait for a user chosen by a double click.
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);
    UsersDb = dao::OpenDatabase(win32::PathJoin(win32::AppPath(), QStringLiteral("mydata.mdb")));
    LockRetry::ShortenWaits(*UsersDb);
    FillUserList();
}

void FR_Kvdikoi::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (UsersRecordset)
        UsersRecordset->Close();
    if (UsersDb)
        UsersDb->Close();
    UsersRecordset.reset();
    UsersDb.reset();
}

void FR_Kvdikoi::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        SendKey::SendKeyInput(9, true);
    }
}

void FR_Kvdikoi::FillUserList()
{
    ListRowCount = 0;
    if (UsersRecordset)
        UsersRecordset->Close();
    UsersRecordset = UsersDb->OpenRecordset(QStringLiteral("select * from kvdikos order by onoma"),
                                            dao::dbOpenDynaset);
    List1->Clear();
    for (; !UsersRecordset->IsEOF(); UsersRecordset->MoveNext()) {
        List1->AddItem((*UsersRecordset)[QStringLiteral("onoma")].toText());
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
        SSCheck1[i]->SetValue(!v.isNull() && !v.isEmpty() && v.toBool() ? 1 : 0);
    }
}

void FR_Kvdikoi::WriteUserRow()
{
    dao::Recordset& rs = *UsersRecordset;
    rs.Fields(QStringLiteral("onoma")) = rt::Trim(Text1[0]->Text());
    const QString password = rt::Trim(Text1[1]->Text());
    if (adding_ || !password.isEmpty())
        rs.Fields(QStringLiteral("kvdikos")) = Passwords::Hash(password);
    for (int i = 0; i < 7; ++i)
        rs.Fields(QString::fromLatin1(RightFields[i])) = rt::Variant(SSCheck1[i]->Value() != 0);
    LockRetry::Run([&] { rs.Update(); });
}

void FR_Kvdikoi::ClearUserForm()
{
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);
    for (int i = 0; i < 7; ++i)
        SSCheck1[i]->SetValue(0);
    Text1[0]->setEnabled(true);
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
        try {
            UsersRecordset->CancelUpdate();
        } catch (const rt::Error& none) {
            if (none.Number() != dao::errUpdateWithoutEdit)
                throw;
        }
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
                             QStringLiteral("Να γίνει η μεταβολή των στοιχείων;")) == 7)
        return;
    if (Store([this] {
            LockRetry::Run([this] { UsersRecordset->Edit(); });
            WriteUserRow();
        }))
        ClearUserForm();
}

void FR_Kvdikoi::DeleteUser()
{
    if (kentriko::AskBalloon(this, Command1[2], Frame1[1], *Bal1[0], 500, 600,
                             QStringLiteral("Να διαγραφεί ο χρήστης;")) == 7)
        return;
    if (Store([this] { LockRetry::Run([this] { UsersRecordset->Delete(); }); }))
        ClearUserForm();
}

void FR_Kvdikoi::Command1_Click(int Index)
{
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
    UsersRecordset->FindFirst(QStringLiteral("aa=?"), {rt::Variant(List1->ItemData(i))});
    if (UsersRecordset->NoMatch())
        return;
    ShowUserRow();
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);
    Text1[0]->setEnabled(true);
}

void FR_Kvdikoi::List1_DblClick()
{
    const int i = List1->ListIndex();
    if (i < 0 || List1->ListCount() == 0)
        return;
    Command1[1]->setEnabled(true);
    const bool admin = rt::LCase(rt::Trim(List1->List(i))) == QLatin1String("admin");
    Command1[2]->setEnabled(!admin);
    Text1[0]->setEnabled(!admin);
}
