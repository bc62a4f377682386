/*
 * Lets the user choose a backup folder and restores the client it holds. A change of drive sets
 * the folder list's path, and a change or click in that list refreshes the client label. The
 * restore button leads to RestoreClient, where ClientBackup::Restore checks the folder, the user
 * is asked if the client is already in the book, and only then Run does the work. Results of the
 * restore appear in one balloon through Tell, errors while browsing through ErrorMessage.
 * ClientBookDb must be open before a restore.
 */
#include "quotation/clientbook/FR_Restore.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ClientBackup.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"

#include <QStyle>

namespace {

using forms::Kind;

// No close box: the return button is the only way out.
const forms::FormDef FR_RestoreWindow = {.caption = "Επαναφορά αρχείων", .width = 10680, .height = 6000,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10}, .backColor = 0xAFE6FA};

// Restore is index 1 and return index 0, although restore is listed first; Command1_Click goes by
// the index, not by the place.
const forms::ControlDef FR_RestoreControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {120, 120, 5520, 5280}, .caption = "Αναζήτηση αρχείων"},
    {.kind = Kind::DriveListBox, .name = "Drive1", .index = 0, .container = "Frame1(0)", .rect = {120, 420, 5280, 420}},
    {.kind = Kind::DirListBox, .name = "Dir1", .container = "Frame1(0)", .rect = {120, 960, 5280, 4140}},
    {.kind = Kind::Frame, .name = "Frame2", .rect = {5760, 120, 4680, 5280}, .caption = "Επιλεγμένος πελάτης"},
    {.kind = Kind::Label, .name = "Label2", .container = "Frame2", .rect = {120, 420, 4440, 1500}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame2",
     .rect = {120, 2520, 4440, 660}, .caption = "Επαναφορά αρχείων ", .toolTip = "Αντίγραφα ασφαλείας ",
     .picture = QStyle::SP_DialogOpenButton},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame2",
     .rect = {120, 3360, 4440, 660}, .caption = "Επιστροφή ", .toolTip = "Επιστροφή πίσω",
     .picture = QStyle::SP_ArrowBack},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

} // namespace

FR_Restore::FR_Restore(QWidget* parent) : forms::Form(parent)
{
    // Dir1 is null until its Bind, so its two handlers can be set only after that.
    Build(FR_RestoreWindow, FR_RestoreControls);
    Bind(Frame1, "Frame1");
    Bind(Drive1, "Drive1");
    Bind(Dir1, "Dir1");
    Bind(Frame2, "Frame2");
    Bind(Label2, "Label2");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Drive1.OnChange([this](int Index) { Drive1_Change(Index); });
    Dir1->Change = [this] { Dir1_Change(); };
    Dir1->Click = [this] { Dir1_Click(); };
}

// Every message of the restore points at the restore button inside Frame2 and reuses the same
// balloon.
void FR_Restore::Tell(const QString& text)
{
    kentriko::ShowBalloon(this, Command1[1], Frame2, *bal1[0], 500, 600, text);
}

void FR_Restore::Drive1_Change(int Index)
{
    try {
        Dir1->SetPath(Drive1[Index]->Drive());
    } catch (const rt::Error& e) {
        // A place that went away (an unmounted volume) leaves the folder list as it was.
        ErrorMessage::Show(e);
    }
}

// Both events read the path anew, so it does not matter which of them comes first or whether both
// come.
void FR_Restore::Dir1_Change() { ShowBackupClientName(); }
void FR_Restore::Dir1_Click() { ShowBackupClientName(); }

void FR_Restore::ShowBackupClientName()
{
    QString label;
    try {
        label = ClientBackup::BackupLabel(Dir1->Path());
    } catch (const rt::Error& e) {
        // The dots replace the old label before the message appears, so the client of the previous
        // folder never stands beside the new one.
        Label2->SetCaption(QStringLiteral("..."));
        ErrorMessage::Show(e);
        return;
    }
    // Null, not empty, is the sign that the folder names no client; an empty label would be shown
    // as it is.
    Label2->SetCaption(label.isNull() ? QStringLiteral("...") : label);
}

void FR_Restore::RestoreClient()
{
    // The path is read once, so the checks and Run work on the same folder.
    ClientBackup::Restore restore(*ClientBookDb, win32::AppPath(), Dir1->Path());
    try {
        switch (restore.Prepare()) {
        // The only check result that ends without a balloon.
        case ClientBackup::Restore::Check::NoNameFile:
            return;
        case ClientBackup::Restore::Check::NoDatabase:
            Tell(QStringLiteral("Δεν βρέθηκε το αρχείο με τα στοχεία του πελάτη"));
            return;
        case ClientBackup::Restore::Check::OtherVersion:
            Tell(QStringLiteral("Τα αρχεία δεν έχουν την ίδια έκδοση με το πρόγραμμα επαναφοράς"));
            return;
        case ClientBackup::Restore::Check::MissingJobFile:
            // Nothing is restored without every job's database.
            Tell(QStringLiteral("Δεν βρέθηκε το βασικό αρχείο ταβλοράς") + u'\r' + QStringLiteral(" Η επαναφορά απέτυχε"));
            return;
        case ClientBackup::Restore::Check::DamagedDatabase:
            // Damaged() names the file that failed the check. IsClientData decides whether it is
            // the client's own data or a job's database, and only the job message carries the
            // name.
            Tell((ClientBackup::Restore::IsClientData(restore.Damaged())
                      ? QStringLiteral("Το αρχείο με τα στοιχεία του πελάτη είναι κατεστραμμένο")
                      : QStringLiteral("Το αρχείο του έργου ") + restore.Damaged()
                            + QStringLiteral(" στο αντίγραφο είναι κατεστραμμένο"))
                 + u'\r' + QStringLiteral(" Η επαναφορά απέτυχε"));
            return;
        case ClientBackup::Restore::Check::Ok:
            break;
        }
        // The question is put only when SameClient finds the client in the book; otherwise the &&
        // stops early and the restore runs unasked. The answer 7 leaves without running, any other
        // goes on.
        if (restore.SameClient() != 0
            && kentriko::AskBalloon(this, Command1[1], Frame2, *bal1[0], 500, 600,
                                    QStringLiteral("Ο πελάτης υπάρχει ήδη καταχωρημένος. Για να συνεχίσω πρέπει πρώτα να "
                                                   "τον σβήσω από τη λίστα")
                                        + u'\r' + QStringLiteral("Να σβήσω το πελάτη;"))
                   == 7)
            return;
        // Errors from Prepare, from SameClient and from here share the catch below, whose return
        // keeps the success message from following a failure.
        restore.Run();
    } catch (const rt::Error& e) {
        Tell(QStringLiteral("Συνέβει λάθος κατά την επαναφορά. Αρθμός ") + rt::LongText(e.Number()) + u'\r'
             + QStringLiteral("Περιγραφή ") + rt::GreekDescription(e));
        return;
    }
    Tell(QStringLiteral("Η επαναφορά του πελάτη έγινε με επιτυχία"));
}

void FR_Restore::Command1_Click(int Index)
{
    // A click that finds busy false is dropped, so neither button acts.
    forms::Hourglass busy;
    if (!busy)
        return;
    // Hiding is enough here: the main window opens this form with ShowAndUnload, which unloads it
    // afterwards.
    if (Index == 0)
        Hide();
    else if (Index == 1)
        RestoreClient();
}
