/*
 * Lists the clients of the open client book with tick boxes, copies the ticked ones to a chosen
 * place and deletes ticked ones from the book. Button clicks arrive in Command1_Click, which picks
 * the action by button index. Loading fills the list and stores each client's key as the row's
 * item data, and both actions read the keys back from there. A backup walks the list and saves one
 * client at a time, keeping its position in members that the failure messages read; a deletion
 * gathers its keys first and passes them on in one call. ClientBookDb must be open before the form
 * loads.
 */
#include "quotation/clientbook/FR_Backup.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ClientBackup.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"

#include <QCoreApplication>
#include <QStyle>
#include <vector>

namespace {

using forms::Kind;

const forms::FormDef FR_BackupWindow = {.caption = "Φύλαξη αρχείων", .width = 11400, .height = 7500,
    .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10}, .backColor = 0xAFE6FA};

// Entries with the same name and different indexes form one control array, and a container such as
// "Frame2(1)" means the array member with that index. The Command1 indexes are the values
// Command1_Click switches on, so renumbering a button here changes what it does. Names must also
// match the strings given to Bind in the constructor.
const forms::ControlDef FR_BackupControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .rect = {120, 120, 5400, 6840}, .caption = "Πελατολόγιο"},
    {.kind = Kind::CheckListBox, .name = "List1", .container = "Frame1", .rect = {120, 360, 5160, 6360}},
    {.kind = Kind::Frame, .name = "Frame2", .index = 0, .rect = {5640, 120, 5520, 1080},
     .caption = "Δίσκος που θα φυλάξω τα αρχεία"},
    {.kind = Kind::DriveListBox, .name = "Drive1", .index = 0, .container = "Frame2(0)", .rect = {120, 420, 5280, 420}},
    {.kind = Kind::Frame, .name = "Frame2", .index = 1, .rect = {5640, 1320, 5520, 2640}, .caption = "Εξέλιξη διαδικασίας"},
    {.kind = Kind::ProgressBar, .name = "Bar1", .container = "Frame2(1)", .rect = {120, 420, 5280, 360}},
    {.kind = Kind::Label, .name = "Label2", .container = "Frame2(1)", .rect = {120, 900, 5280, 600}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame2(1)",
     .rect = {120, 1680, 2700, 660}, .caption = "Φύλαξη αρχείων  ", .toolTip = "Αντίγραφα ασφαλείας ",
     .picture = QStyle::SP_DialogSaveButton},
    {.kind = Kind::Frame, .name = "Frame2", .index = 2, .rect = {5640, 4080, 5520, 1200}, .caption = "Επιλογές"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame2(2)",
     .rect = {120, 420, 2580, 540}, .caption = "Επιλογή όλων ", .toolTip = "Επιστροφή πίσω"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame2(2)",
     .rect = {2820, 420, 2580, 540}, .caption = "Αποεπιλογή ", .toolTip = "Επιστροφή πίσω"},
    {.kind = Kind::Panel, .name = "SSPanel1", .index = 0, .rect = {5640, 5400, 5520, 1560}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "SSPanel1(0)",
     .rect = {120, 420, 2580, 660}, .caption = "Διαγραφή    πελάτη   ", .picture = QStyle::SP_TrashIcon},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1(0)",
     .rect = {2820, 420, 2580, 660}, .caption = "Επιστροφή ", .toolTip = "Επιστροφή πίσω",
     .picture = QStyle::SP_ArrowBack},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

} // namespace

FR_Backup::FR_Backup(QWidget* parent) : forms::Form(parent)
{
    // Build makes the controls from the tables and Bind then points the members at them by name,
    // so Build has to come first and the members stay null until their Bind.
    Build(FR_BackupWindow, FR_BackupControls);
    Bind(Frame1, "Frame1");
    Bind(List1, "List1");
    Bind(Frame2, "Frame2");
    Bind(Drive1, "Drive1");
    Bind(Bar1, "Bar1");
    Bind(Label2, "Label2");
    Bind(SSPanel1, "SSPanel1");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

void FR_Backup::Form_Load()
{
    FillBackupClientList();
}

void FR_Backup::Tell(forms::CommandButton* beside, QWidget* container, const QString& text)
{
    // The single balloon bal1[0] carries the form's messages and its delete question; `beside` and
    // `container` say which button it belongs to.
    kentriko::ShowBalloon(this, beside, container, *bal1[0], 500, 600, text);
}

void FR_Backup::FillBackupClientList()
{
    const std::vector<ClientBackup::ListedClient> clients = ClientBackup::ListClients(*ClientBookDb);
    List1->Clear();
    for (const ClientBackup::ListedClient& c : clients) {
        List1->AddItem(c.text);
        // The key goes to row ListCount() - 1, the one just added: after the first client the
        // count is 1 and the key lands on row 0. This holds only while the list appends its rows;
        // a sorted list would attach keys to the wrong clients, and those keys decide what is
        // saved or deleted.
        List1->SetItemData(List1->ListCount() - 1, c.key);
    }
    List1->SetListIndex(-1);
}

void FR_Backup::SetTicks(bool on)
{
    if (List1->ListCount() == 0)
        return;
    List1->SetEnabled(false);
    for (int i = 0; i < List1->ListCount(); ++i)
        List1->SetSelected(i, on);
    List1->SetEnabled(true);
    // Ticking leaves no row highlighted, the same state FillBackupClientList ends in.
    List1->SetListIndex(-1);
}

void FR_Backup::TickAllClients() { SetTicks(true); }
void FR_Backup::UntickAllClients() { SetTicks(false); }

void FR_Backup::BackupSelectedClients()
{
    // An empty book ends the call silently; the balloon below is for a list that has clients but
    // no tick.
    if (List1->ListCount() == 0)
        return;
    const int n = List1->SelCount();
    if (n == 0) {
        Tell(Command1[1], Frame2[1], QStringLiteral("Δεν έχετε επιλέξει το πελάτη"));
        return;
    }
    Bar1->SetMin(0);
    // The maximum is one more than the number of ticked clients, so the bar fills only after the
    // last save has succeeded. With 3 ticked the maximum is 4: the bar stands at 1, 2 and 3 while
    // those clients are being saved and reaches 4 after the loop.
    Bar1->SetMax(n + 1);
    Bar1->SetValue(0);
    const QString place = Drive1[0]->Drive();
    try {
        int k = 0;
        for (int i = 0; i < List1->ListCount(); ++i) {
            if (!List1->Selected(i))
                continue;
            // The position is kept in members because `i` is out of scope in the catch block: the
            // bad-name message looks the client up by BackupClientIndex. CurrentStepText is passed
            // to BackupClient below for the same purpose and is quoted by the message for other
            // errors.
            BackupClientKey = int32_t(List1->ItemData(i));
            BackupClientIndex = i;
            Bar1->SetValue(++k);
            Label2->SetCaption(List1->List(i));
            BackupFolder = win32::PathJoin(place, List1->List(i));
            ClientBackup::BackupClient(*ClientBookDb, win32::AppPath(), place, BackupClientKey, List1->List(i),
                                       CurrentStepText, [] {
                                           // The window repaints; the hourglass keeps the buttons from
                                           // starting anything meanwhile.
                                           QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                       });
        }
    } catch (const rt::Error& e) {
        // The run ends at the first failure; the clients before it stay saved.
        switch (e.Number()) {
        // This case alone clears the caption and the bar. The others leave them where the run
        // stopped: a failure on the second of 3 clients leaves the bar at 2 of 4 and that client's
        // name in the label.
        case ClientBackup::errApostrophe:
            Tell(Command1[1], Frame2[1], QStringLiteral("Δεν επιτρέπετε το όνομα ή το ΑΦΜ να έχουν το σύμβολο '"));
            Label2->SetCaption(QString());
            Bar1->SetValue(0);
            break;
        case win32::errDiskFull:
            // The first letter is a Latin O, as the program always showed it.
            Tell(Command1[1], Frame2[1], QStringLiteral("O δίσκος είναι γεμάτος. Η διαδικασία σταμάτησε "));
            break;
        case ClientBackup::errPathNotFound:
            Tell(Command1[1], Frame2[1],
                 QStringLiteral("Στο όνομα του πελάτη - ΑΦΜ δεν μπορούν να περιέχονται χαρακτήρες ,() =+'\\/[]{}*?@!#$%^&~`")
                     + u'\r' + QStringLiteral(" Ελέγξετε το όνομα: ") + List1->List(BackupClientIndex));
            break;
        default:
            // "Mήνυμα" and "H διαδικασία" begin with Latin letters, as always shown.
            Tell(Command1[1], Frame2[1],
                 QStringLiteral("Συνέβει σφάλμα με αριθμό ") + rt::LongText(e.Number()) + u'\r'
                     + QStringLiteral(" και περιγραφή ") + rt::GreekDescription(e) + u'\r'
                     + QStringLiteral(" Mήνυμα προγράμματος ") + u'\r' + CurrentStepText);
            Tell(Command1[1], Frame2[1], QStringLiteral("H διαδικασία απέτυχε"));
            break;
        }
        return;
    }
    Label2->SetCaption(QString());
    Bar1->SetValue(Bar1->Max());
    Tell(Command1[1], Frame2[1], QStringLiteral("Η φύλαξη του πελάτη έγινε με επιτυχία"));
}

void FR_Backup::DeleteSelectedClients()
{
    if (List1->SelCount() == 0) {
        Tell(Command1[4], SSPanel1[0], QStringLiteral("Δεν έχετε επιλέξει πελάτη για διαγραφή"));
        return;
    }
    // Only an explicit vbNo stops the deletion here; any other answer goes on.
    if (kentriko::AskBalloon(this, Command1[4], SSPanel1[0], *bal1[0], 500, 600,
                             QStringLiteral("Θέλετε να σβήσω τους επιλεγμένους πελάτες;")) == forms::vbNo)
        return;
    // The keys are copied out of the list before the database is touched, so DeleteClients gets
    // the whole selection in one call and the list stays as it is until the deletion has
    // succeeded.
    std::vector<int32_t> keys;
    for (int i = 0; i < List1->ListCount(); ++i)
        if (List1->Selected(i))
            keys.push_back(int32_t(List1->ItemData(i)));
    try {
        ClientBackup::DeleteClients(*ClientBookDb, keys);
    } catch (const rt::Error& e) {
        // Nothing was deleted; the ticks stay for another try.
        ErrorMessage::Show(e);
        return;
    }
    // "H" is a Latin letter, as the program always showed it.
    Tell(Command1[4], SSPanel1[0], QStringLiteral("H διαγραφή των πελατών έγινε με επιτυχία"));
    // Rereading the book drops the deleted rows and, since the list is rebuilt, the ticks too, so
    // a second click on delete finds nothing selected.
    FillBackupClientList();
}

void FR_Backup::Command1_Click(int Index)
{
    // The hourglass is held until the method returns. When it tests false the click is dropped,
    // which keeps a backup or deletion from being started inside another action.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: Hide(); break;
    case 1: BackupSelectedClients(); break;
    case 2: TickAllClients(); break;
    case 3: UntickAllClients(); break;
    case 4: DeleteSelectedClients(); break;
    default: break;
    }
}
