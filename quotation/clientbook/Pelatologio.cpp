/*
 * Runs the main window: the client list, the chosen client's data and jobs, and the buttons and
 * menus that act on them. Two values tie the handlers together: CurrentClientKey, the client on
 * the panel or 0, and CurrentFile, the job file the open button works on. Choosing a client goes
 * through ShowClient, which fills the boxes and then the job grid; choosing a job sets
 * CurrentFile. Client writes act on the row where the list's recordset stands, so its key is
 * compared with CurrentClientKey before a change or delete. ResetClientPanel brings everything
 * back to no client.
 */
#include "quotation/clientbook/Pelatologio.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/AllaghStoixeivn.h"
#include "quotation/clientbook/ClientBook.h"
#include "quotation/clientbook/ClientBookOpeners.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/FR_Backup.h"
#include "quotation/clientbook/FR_FPA.h"
#include "quotation/clientbook/FR_Restore.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/JobFiles.h"
#include "quotation/db/UpgradeClientDatabase.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include "quotation/clientbook/kentriko.h"
#include <QApplication>
#include <QStyle>

namespace {

using forms::Kind;

// keyPreview lets Form_KeyPress see Enter before the box that has the focus.
const forms::FormDef PelatologioWindow = {.caption = "Πελατολόγιο", .width = 14280, .height = 10455,
    // No control box: the program is left through its own exit.
    .controlBox = false, .minButton = false, .maxButton = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea};

// The print menu's entries, read also by PrintEntryCaption.
#define PRINT_ENTRY(i, text, on) \
    {.kind = Kind::MenuItem, .name = "Ektypvseis", .index = i, .container = "mnuEktypvseis", .caption = text, \
     .enabled = on}
// A client box with its label: box i shows column i + 1 of Pelatologio.
#define CLIENT_BOX(i, left, top, width, label, length) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = "Frame1(1)", \
     .rect = {(left) - 1440, (top) + 40, 1400, 360}, .caption = label}, \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "Frame1(1)", \
     .rect = {left, top, width, 420}, .maxLength = length, .upperCase = true, .selectOnFocus = length}
// The buttons carry pictures and tool tips, no captions.
#define BUTTON(i, holder, left, top, pic, tip) \
    {.kind = Kind::CommandButton, .name = "Command1", .index = i, .container = holder, \
     .rect = {left, top, 780, 660}, .toolTip = tip, .picture = QStyle::pic, .pictureSize = 32}

// The handlers' switches go by the indexes in this table. Bohuitiko and bohuhtiko are two separate
// arrays that differ only in spelling, each with its own click handler: 10 and 20 belong to the
// first, 30, 40 and 50 to the second.
const forms::ControlDef PelatologioControls[] = {
    {.kind = Kind::Menu, .name = "mnuArxeio", .caption = "Αρχείο"},
    {.kind = Kind::Menu, .name = "mnuBohuitika", .caption = "Βοηθητικά"},
    {.kind = Kind::Menu, .name = "mnuEktypvseis", .caption = "Εκτυπώσεις"},
    {.kind = Kind::MenuItem, .name = "arxeio", .index = 10, .container = "mnuArxeio", .caption = "Εξοδος",
     .shortcut = "Ctrl+E"},
    {.kind = Kind::MenuItem, .name = "Bohuitiko", .index = 10, .container = "mnuBohuitika",
     .caption = "Φύλαξη - Διαγραφή", .shortcut = "Ctrl+B"},
    {.kind = Kind::MenuItem, .name = "Bohuitiko", .index = 20, .container = "mnuBohuitika", .caption = "Επαναφορά",
     .shortcut = "Ctrl+R"},
    {.kind = Kind::MenuItem, .name = "bohuhtiko", .index = 30, .container = "mnuBohuitika",
     .caption = "Αλλαγή προσωπικών στοιχείων σε έργο"},
    {.kind = Kind::MenuItem, .name = "bohuhtiko", .index = 40, .container = "mnuBohuitika",
     .caption = "Προσθήκη νέου τιμοκατάλογου (Στο βασικό)"},
    {.kind = Kind::MenuItem, .name = "bohuhtiko", .index = 50, .container = "mnuBohuitika", .caption = "Αλλαγη ΦΠΑ"},
    PRINT_ENTRY(10, "Υπεύθηνη Δήλωση εγκαταστάτη", true),
    PRINT_ENTRY(20, "Χαρτί μιλιμετρέ", true),
    PRINT_ENTRY(30, "Τύπο Α", true),
    PRINT_ENTRY(40, "Τυπο Β", true),
    PRINT_ENTRY(50, "Υπεύθυνη δήλωση Ν 1599", true),
    PRINT_ENTRY(60, "Εξουσιοδότηση καταναλωτή", true),
    PRINT_ENTRY(70, "Δήλωση καταναλωτή", true),
    PRINT_ENTRY(80, "Αιτηση καλωδίου ΟΤΕ", true),
    PRINT_ENTRY(90, "Υπόμνημα ΔΕΣ", true),
    PRINT_ENTRY(100, "Ιδιωτικό συμφωνητικό", true),
    PRINT_ENTRY(110, "Υπεύθυνη δήκωση 2011", false),
    PRINT_ENTRY(120, "Πρωτόκολλο ελέγχου σελ 1", false),
    PRINT_ENTRY(130, "Πρωτόκολλο ελέγχου σελ2", false),
    PRINT_ENTRY(140, "Έκθεση παράδοσης σελ 1", false),
    PRINT_ENTRY(160, "Έκθεση παράδoσης σελ 2", false),   // a Latin o, as the entry always had

    // The client list.
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {120, 60, 4200, 8400}, .caption = "Πελατολόγιο"},
    {.kind = Kind::Data, .name = "Data1", .index = 0},
    {.kind = Kind::DBList, .name = "DBList1", .index = 0, .container = "Frame1(0)", .rect = {120, 360, 3960, 7900},
     .rowSource = "Data1(0)", .listField = "Epvnimia"},

    // The client's data.
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .rect = {4440, 60, 9600, 4200}, .caption = "Στοιχεία πελάτη"},
    CLIENT_BOX(0, 1560, 380, 3120, "Επωνυμία", 50),
    CLIENT_BOX(1, 1560, 980, 3120, "Υπεύθηνος", 50),
    CLIENT_BOX(2, 1560, 1580, 3120, "Τηλέφωνο", 10),
    CLIENT_BOX(3, 1560, 2180, 3120, "Fax", 10),
    CLIENT_BOX(4, 1560, 2780, 3120, "Διεύθυνση", 50),
    // The boxes in their numbers' order, which Enter and Tab follow.
    CLIENT_BOX(5, 6360, 380, 3000, "ΔΟΥ", 25),
    {.kind = Kind::Label, .name = "Label1", .index = 6, .container = "Frame1(1)", .rect = {4920, 1020, 1400, 360},
     .caption = "ΑΦΜ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 6, .container = "Frame1(1)", .rect = {6360, 980, 3000, 420},
     .maxLength = 10, .numericOnly = true, .upperCase = true, .selectOnFocus = 10},
    CLIENT_BOX(7, 6360, 1580, 3000, "Πόλη", 25),
    CLIENT_BOX(8, 6360, 2180, 3000, "ΤΚ", 5),
    BUTTON(0, "Frame1(1)", 1560, 3420, SP_FileDialogNewFolder, ""),
    BUTTON(1, "Frame1(1)", 2400, 3420, SP_DialogSaveButton, "Μεταβολή στοιχείων επιλεγμένου πελάτη"),
    BUTTON(2, "Frame1(1)", 3240, 3420, SP_TrashIcon, "Διαγραφή πελάτη"),

    // The client's jobs.
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .rect = {4440, 4380, 9600, 4080}, .caption = "Έργα στο πελάτη"},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(2)", .rect = {120, 360, 6300, 3240}},
    // A Latin N, as the box always had.
    {.kind = Kind::CheckBox, .name = "SSCheck1", .container = "Frame1(2)", .rect = {120, 3660, 6300, 330},
     .caption = "Nα επεξεργαστώ τη βασική φόρμα"},
    BUTTON(3, "Frame1(2)", 6540, 420, SP_FileIcon, "Δημιουργία νέου έργου"),
    BUTTON(4, "Frame1(2)", 8220, 3300, SP_DialogCloseButton, "Εξοδος από το πρόγραμμα"),
    BUTTON(5, "Frame1(2)", 7380, 420, SP_DialogOpenButton, "Επεξεργασία επιλεγμένου έργου"),
    BUTTON(6, "Frame1(2)", 8220, 420, SP_DialogDiscardButton, "Διαγραφή έργου "),

    // Below the frames.
    BUTTON(7, nullptr, 120, 8640, SP_FileDialogInfoView, "Προσωπικά στοιχεία χρήστη"),
    BUTTON(8, nullptr, 960, 8640, SP_FileDialogDetailedView, "Στοιχεία προσωπικού"),
    BUTTON(9, nullptr, 1800, 8640, SP_DriveHDIcon, "Οικονομικά  χρήστη"),

    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};
#undef PRINT_ENTRY
#undef CLIENT_BOX
#undef BUTTON

} // namespace

// The window's title and the setting stored at the load both take the version from here.
QString Pelatologio::VersionText() { return QStringLiteral("3.0.0"); }

// The indexes have gaps: 160 follows 140, so asking for 150 gives a null string.
QString Pelatologio::PrintEntryCaption(int index)
{
    for (const forms::ControlDef& d : PelatologioControls)
        if (d.kind == Kind::MenuItem && d.index == index && qstrcmp(d.name, "Ektypvseis") == 0)
            return QString::fromUtf8(d.caption);
    return QString();
}

Pelatologio::Pelatologio(QWidget* parent) : forms::Form(parent)
{
    // The order is fixed: Build makes the controls, Bind ties them to the members, and only then
    // can handlers be attached.
    Build(PelatologioWindow, PelatologioControls);
    Bind(mnuArxeio, "mnuArxeio");
    Bind(mnuBohuitika, "mnuBohuitika");
    Bind(mnuEktypvseis, "mnuEktypvseis");
    Bind(arxeio, "arxeio");
    Bind(Bohuitiko, "Bohuitiko");
    Bind(bohuhtiko, "bohuhtiko");
    Bind(Ektypvseis, "Ektypvseis");
    Bind(Frame1, "Frame1");
    Bind(Data1, "Data1");
    Bind(DBList1, "DBList1");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Bind(G1, "G1");
    Bind(SSCheck1, "SSCheck1");
    Bind(bal1, "bal1");
    Text1[0]->SetToolTipText(QStringLiteral("Στην επωνυμία δεν επιτρέπονται σημεία στίξης"));

    arxeio.OnClick([this](int Index) { arxeio_Click(Index); });
    Bohuitiko.OnClick([this](int Index) { Bohuitiko_Click(Index); });
    bohuhtiko.OnClick([this](int Index) { bohuhtiko_Click(Index); });
    Ektypvseis.OnClick([this](int Index) { Ektypvseis_Click(Index); });
    mnuBohuitika->Click = [this] { mnuBohuitika_Click(); };
    DBList1.OnClick([this](int Index) { DBList1_Click(Index); });
    DBList1.OnDblClick([this](int Index) { DBList1_DblClick(Index); });
    Text1.OnKeyPress([this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); });
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    G1.OnClick([this](int Index) { G1_Click(Index); });
    G1.OnDblClick([this](int Index) { G1_DblClick(Index); });
    // A job reached with the arrow keys is taken as a clicked one, so that
    // open acts on the job the grid shows chosen, as delete does.
    G1.OnRowColChange([this](int Index) { G1_Click(Index); });
    // Every edit is cancelled, because the cells hold the key and the file name by which a job is
    // opened and deleted.
    G1[0]->BeforeEdit = [](int, int, bool& Cancel) { Cancel = true; };
    SSCheck1->Click = [this] { SSCheck1_Click(); };
}

// --- start-up --------------------------------------------------------------------

void Pelatologio::Form_Load()
{
    const QString app = win32::AppPath();
    // An error here or in the upgrades below goes up to the login form, which reports it and ends
    // the program; the window is not shown before the whole load has succeeded.
    ClientBookDb = dao::OpenDatabase(win32::FindNoCase(app, QStringLiteral("pr_pelath.mdb")));

    // The login has filled LoggedUserRights before this window is loaded. These four are set once,
    // and no handler here touches them again.
    Command1[8]->SetEnabled(LoggedUserRights.naBlepeiStoixeiaProsvpikoy);
    Command1[9]->SetEnabled(LoggedUserRights.NablepeiOikonomika);
    Command1[7]->SetEnabled(LoggedUserRights.NaBlepeiProsvpikaStoixeia);
    bohuhtiko[40]->SetEnabled(LoggedUserRights.NaBlepeiThKentrikh);

    // CurrentFile tells UpgradeJobDatabase which file to work on, so it names the base file first.
    // The resets at the end of the load empty it again.
    CurrentFile = QStringLiteral("tavlora.mdb");
    Procs::UpgradeJobDatabase();
    UpgradeClientDatabase();
    // From here on the window's connections wait only briefly for a lock.
    LockRetry::ShortenWaits(*ClientBookDb);

    win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QStringLiteral("Path"), app);
    win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                       QStringLiteral("Version_tavlora"), VersionText());
    // A setting that was never written reads as 0, so the personal data form opens on the first
    // run.
    if (win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                          QStringLiteral("TrexeiPrvthFora"), QStringLiteral("0"))
        == QLatin1String("0")) {
        forms::ShowAndUnload<ProsopikaStoixeia>();
    }

    SetCaption(QStringLiteral("Ταβολρά ηλεκτρολογικής εγκατάστασης και σχεδίου ver. ") + VersionText());

    Data1[0]->SetDatabaseName(win32::FindNoCase(app, QStringLiteral("pr_pelath.mdb")));
    Data1[0]->SetRecordSource(QStringLiteral("pelatologio"));
    Data1[0]->Refresh();
    // The list reaches the file through a connection of its own, so shortening the waits of
    // ClientBookDb does not cover it.
    LockRetry::ShortenWaits(*Data1[0]->Database());

    Resize(Width(), 10455);
    // The grid gets its columns first; the reset then takes away its rows, turns off the buttons
    // that need a choice and leaves no client chosen.
    SetUpJobGrid();
    ResetClientPanel();
}

void Pelatologio::Form_Unload(int& Cancel)
{
    (void)Cancel;
    Data1[0]->CloseRecordset();
}

void Pelatologio::Form_KeyPress(int& KeyAscii)
{
    // Enter is swallowed and sent on as Tab, so it moves to the next control.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void Pelatologio::Text1_KeyPress(int Index, int& KeyAscii)
{
    // No punctuation in the client's name: it ends up in file and folder names.
    if (Index == 0 && ((KeyAscii >= 33 && KeyAscii <= 47) || KeyAscii == 127))
        KeyAscii = 0;
}

// --- buttons and menus -----------------------------------------------------------

void Pelatologio::Command1_Click(int Index)
{
    // busy guards all the buttons: a click that finds it false does nothing.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: AddClient(); break;
    case 1: ChangeClient(); break;
    case 2: DeleteClient(); break;
    case 3: NewJob(); break;
    case 4: EndProgram(); break;
    case 5: OpenJob(); break;
    case 6: DeleteJob(); break;
    case 7: {
        // CurrentFile is borrowed to bring the base file up to date before the form opens. It is
        // emptied on both ways out, so that the open button does not take the base file for a
        // chosen job.
        CurrentFile = QStringLiteral("tavlora.mdb");
        try {
            Procs::UpgradeJobDatabase();
        } catch (const rt::Error& e) {
            ErrorMessage::Show(e);
            CurrentFile.clear();
            return;
        }
        CurrentFile.clear();
        forms::ShowAndUnload<ProsopikaStoixeia>();
        // The chosen job was dropped above, so the grid is filled anew to match.
        FillJobGrid();
        break;
    }
    case 8: ClientBookOpeners::Get().fr_Prosopiko(); break;
    case 9: ClientBookOpeners::Get().fr_Tameio(); break;
    default:
        break;
    }
}

void Pelatologio::arxeio_Click(int Index)
{
    if (Index == 10)
        EndProgram();
}

void Pelatologio::Bohuitiko_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    if (Index == 10)
        forms::ShowAndUnload<FR_Backup>();
    else if (Index == 20)
        forms::ShowAndUnload<FR_Restore>();
    else
        return;
    // Both forms can change which clients the book holds, so the list is read again and no client
    // stays chosen.
    ResetClientPanel();
}

void Pelatologio::bohuhtiko_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 30: forms::ShowAndUnload<AllaghStoixeivn>(); break;
    case 40: {
        // The open-job button then still opens the job chosen in the window.
        const QString chosen = CurrentFile;
        CurrentFile = QStringLiteral("tavlora.mdb");
        // There is one job connection. The old one and its recordsets are closed before JobDb is
        // pointed at the base file.
        JobConnection::Close();
        JobDb = dao::OpenDatabase(win32::PathJoin(win32::AppPath(), CurrentFile));
        ClientBookOpeners::Get().Preferense();
        CurrentFile = chosen;
        break;
    }
    case 50: {
        // A base price list without its rates has been reported at the load.
        FR_FPA rates;
        // Loaded by hand and not through ShowAndUnload, so that Opened() can be asked before the
        // form is shown. Unload runs in either case.
        rates.Load();
        if (rates.Opened())
            forms::ShowModal(&rates);
        rates.Unload();
        break;
    }
    default:
        break;
    }
}

void Pelatologio::mnuBohuitika_Click()
{
    // Set each time the menu opens, so the entry follows the check box: the rates can be changed
    // only while the base form is being edited.
    bohuhtiko[50]->SetEnabled(SSCheck1->Value() != 0);
}

void Pelatologio::Ektypvseis_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    forms::DoEvents();
    // All print entries share one opener. The index chosen, 30 for instance, must be in
    // ReportSelector before that opener runs.
    ReportSelector = float(Index);
    ClientBookOpeners::Get().PR_AithshOTE();
}

// --- client book -----------------------------------------------------------------

void Pelatologio::DBList1_Click(int Index)
{
    if (!Data1[Index]->HasRows())
        return;
    // A single click shows the client but leaves change and delete off; those take a double click.
    // The open button goes off too, and FillJobGrid turns it on again if the client has jobs.
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    Command1[3]->SetEnabled(true);
    Command1[5]->SetEnabled(false);
    forms::Hourglass busy;
    if (!busy)
        return;
    // SelectedItem gives the chosen row's bookmark, or nothing when no row is chosen. Setting it
    // moves the recordset, and ShowClient and later writes act on that position.
    const QByteArray row = DBList1[Index]->SelectedItem();
    if (row.isEmpty())
        return;
    Data1[Index]->Recordset()->SetBookmark(row);
    ShowClient();
}

void Pelatologio::DBList1_DblClick(int Index)
{
    if (!Data1[Index]->HasRows())
        return;
    {
        forms::Hourglass busy;
        if (!busy)
            return;
        const QByteArray row = DBList1[Index]->SelectedItem();
        if (row.isEmpty())
            return;
        Data1[Index]->Recordset()->SetBookmark(row);
        if (!ShowClient())
            return;
    }
    // Reached only when the client could be read; otherwise ShowClient has reset the panel and the
    // buttons stay off. The open button ends disabled although FillJobGrid may have enabled it,
    // and waits for a click on a job.
    Command1[1]->SetEnabled(true);
    Command1[2]->SetEnabled(true);
    Command1[3]->SetEnabled(true);
    Command1[5]->SetEnabled(false);
}

// Shows the row the list's recordset stands on, so the caller must have set the bookmark first.
// False means that the row could not be read and the panel was reset.
bool Pelatologio::ShowClient()
{
    // The whole row is read before any of it is shown: a row the book cannot
    // give whole leaves no client on the panel for the buttons to act on.
    dao::Recordset* rs = Data1[0]->Recordset();
    QString fields[9];
    int32_t key = 0;
    // Column 0 is the key, so the boxes start one column later: box 6 takes column 7. Only local
    // variables are filled until the whole read has succeeded.
    if (!ErrorMessage::ReadOrTell([&] {
            for (int i = 0; i < 9; ++i)
                fields[i] = (*rs)[i + 1].toText();
            key = (*rs)[0].toLong();
        })) {
        ResetClientPanel();
        return false;
    }
    for (int i = 0; i < 9; ++i)
        Text1[i]->SetText(fields[i]);
    // Must come before FillJobGrid, which lists the jobs of CurrentClientKey; otherwise the grid
    // would show the previous client's jobs.
    CurrentClientKey = key;
    Text1[0]->setFocus();
    FillJobGrid();
    return true;
}

// Stops at the first required box that is blank and points the balloon at it. With box 0 filled
// and boxes 1 and 6 empty, only box 1 is reported. Blanks alone count as empty.
bool Pelatologio::CheckClientFields()
{
    struct Required {
        int box;
        const char* text;
    };
    const Required required[3] = {
        {0, "Η επωνυμία του πελάτη είναι υποχρεωτικό να συμπληρωθεί"},
        {1, "Ο υπεύθυνος είναι υποχρεωτικό να συμπληρωθεί"},
        {6, "To ΑΦΜ είναι υποχρεωτικό να συμπληρωθεί"}};
    for (const Required& r : required) {
        if (rt::Trim(Text1[r.box]->Text()).isEmpty()) {
            kentriko::ShowBalloon(this, Text1[r.box], Frame1[1], *bal1[0], 700, 500,
                                  QString::fromUtf8(r.text));
            return false;
        }
    }
    return true;
}

// A duplicate key is an ordinary answer of the book and gets a plain balloon; any other error goes
// to ErrorMessage with its details.
void Pelatologio::ReportClientError(const rt::Error& e)
{
    if (e.Number() == dao::errDuplicateKey) {
        kentriko::ShowBalloon(this, Command1[0], Frame1[1], *bal1[0], 700, 500,
                              QStringLiteral("Υπάρχει ξανά καταχωρημένος ο πελάτης"));
        return;
    }
    ErrorMessage::Show(e, QStringLiteral("Εισαγωγή πελάτη"));
}

// The recordset can move after a client was shown, since Refresh reads the list again. The tests
// go from left to right: the end and the beginning must be ruled out before field 0 is read.
bool Pelatologio::OnCurrentClient()
{
    dao::Recordset* rs = Data1[0]->Recordset();
    return CurrentClientKey != 0 && rs && !rs->IsEOF() && !rs->IsBOF()
        && (*rs)[0].toLong() == CurrentClientKey;
}

// Completes a write that the caller has begun with AddNew or EditClient. An error is reported here
// and its number returned, 0 meaning stored, so the callers only decide what becomes of the panel.
int Pelatologio::SaveClient()
{
    QStringList fields;
    for (int i = 0; i < 9; ++i)
        fields << Text1[i]->Text();
    try {
        ClientBook::StoreClient(*Data1[0]->Recordset(), fields);
        return 0;
    } catch (const rt::Error& e) {
        ReportClientError(e);
        return e.Number();
    }
}

void Pelatologio::AddClient()
{
    if (!CheckClientFields())
        return;
    // Apart from SaveClient, because when AddNew fails there is no new row to put the fields into.
    try {
        Data1[0]->Recordset()->AddNew();
    } catch (const rt::Error& e) {
        ReportClientError(e);
        ResetClientPanel();
        return;
    }
    // A client still locked out after the tries keeps his data on the panel,
    // so that the user can store it once the lock has gone.
    if (LockRetry::IsLockError(SaveClient()))
        return;
    // Reached after success, when SaveClient gives 0, and after errors other than a lock, such as
    // a duplicate key.
    ResetClientPanel();
}

void Pelatologio::ChangeClient()
{
    if (!CheckClientFields())
        return;
    if (kentriko::AskBalloon(this, Command1[1], Frame1[1], *bal1[0], 700, 500,
                             QStringLiteral("Να γίνει η μεταβολή των στοιχείων του πελάτη;")) == forms::vbNo)
        return;
    // Only the client shown is changed, never whatever row the list stands on.
    if (!OnCurrentClient()) {
        ResetClientPanel();
        return;
    }
    // EditClient opens the row for changes before SaveClient stores the boxes. A lock at either
    // step leaves the typed data on the panel for another try; any other error resets it.
    try {
        ClientBook::EditClient(*Data1[0]->Recordset());
    } catch (const rt::Error& e) {
        ReportClientError(e);
        if (!LockRetry::IsLockError(e.Number()))
            ResetClientPanel();
        return;
    }
    if (LockRetry::IsLockError(SaveClient()))
        return;
    ResetClientPanel();
}

void Pelatologio::DeleteClient()
{
    if (CurrentClientKey == 0)
        return;
    ClientBook::ClientKeptBy keptBy = ClientBook::ClientKeptBy::Nothing;
    // A failed lookup ends the method, because keptBy would still say Nothing and the client would
    // pass as free to delete. The lookup precedes the question, so nobody confirms a deletion that
    // cannot go ahead.
    if (!ErrorMessage::ReadOrTell([&] { keptBy = ClientBook::WhatKeepsClient(*ClientBookDb, CurrentClientKey); }))
        return;
    if (keptBy != ClientBook::ClientKeptBy::Nothing) {
        // Whatever is neither the cash book nor the charges falls to the last text, that the
        // client has jobs.
        const char* text = keptBy == ClientBook::ClientKeptBy::CashBook
                               ? "Ο πελάτης χρησιμοποιείτε στο ταμείο και δεν μπορεί να σβήσει"
                           : keptBy == ClientBook::ClientKeptBy::Charges
                               ? "Ο πελάτης χρησιμοποιείτε στους υπαλλήλους και δεν μπορεί να σβήσει"
                               : "Ο πελάτης έχει έργα και δεν μπορεί να σβήσει";
        kentriko::ShowBalloon(this, Command1[2], Frame1[1], *bal1[0], 700, 500, QString::fromUtf8(text));
        return;
    }
    if (kentriko::AskBalloon(this, Command1[2], Frame1[1], *bal1[0], 700, 500,
                             QStringLiteral("Να γίνει η διαγραφή του πελάτη;")) == forms::vbNo)
        return;
    // The delete takes the recordset's current row and is given no key, so that row must first be
    // shown to be the client on the panel.
    if (!OnCurrentClient()) {
        ResetClientPanel();
        return;
    }
    try {
        ClientBook::DeleteClient(*Data1[0]->Recordset());
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
    }
    // Runs after a failed delete too, so that the list shows what the book holds.
    ResetClientPanel();
}

// Puts the window into its state without a client. Refresh reads the list anew, and key 0 makes
// OnCurrentClient and DeleteClient refuse until another client is chosen.
void Pelatologio::ResetClientPanel()
{
    for (int i = 0; i < 9; ++i)
        Text1[i]->SetText(QString());
    for (int i : {1, 2, 3, 5, 6})
        Command1[i]->SetEnabled(false);
    Data1[0]->Refresh();
    G1[0]->Clear();
    // Without any row, not even the heading, G1_Click returns at once and leaves the buttons
    // alone.
    G1[0]->SetRows(0);
    CurrentClientKey = 0;
    CurrentFile.clear();
}

// --- job list --------------------------------------------------------------------

void Pelatologio::SetUpJobGrid()
{
    forms::FlexGrid* g = G1[0];
    g->Clear();
    g->SetRows(1);
    g->SetCols(4);
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    // The two hidden columns carry the job's key and file name; G1_Click and DeleteJob read them
    // back from the row.
    g->SetColHidden(0, true);
    g->SetColHidden(1, true);
    g->SetRow(0);
    g->SetCol(0);
    // The bars divide four columns: the hidden two get no heading, and ^ centres the other two.
    g->SetFormatString(QStringLiteral("||^Τίτλος έργου|^Επιμ/ση"));
    g->SetColWidth(2, 4900);
    g->SetColWidth(3, 1000);
    // Set after the format string, whose ^ centres the column too, so that the titles stand at the
    // left.
    g->SetColAlignment(2, forms::flexAlignLeftCenter);
    g->SetEditable(false);
    g->setEnabled(true);
    // A fresh grid has no chosen job, so no file name may be left over from the last one.
    CurrentFile.clear();
}

void Pelatologio::FillJobGrid()
{
    // While the base form is being edited the grid stays empty, so a refill asked for by another
    // handler does nothing.
    if (SSCheck1->Value() != 0)
        return;
    std::vector<ClientBook::JobLine> jobs;
    if (!ErrorMessage::ReadOrTell([&] { jobs = ClientBook::ListJobs(*ClientBookDb, CurrentClientKey); })) {
        // A list that cannot be read is not shown in part: the grid keeps
        // its header only, and the user has heard why.
        SetUpJobGrid();
        Command1[5]->SetEnabled(false);
        return;
    }
    SetUpJobGrid();
    forms::FlexGrid* g = G1[0];
    // One row more than jobs, for the heading: three jobs make four rows, and the loop fills rows
    // 1 to 3.
    g->SetRows(int(jobs.size()) + 1);
    g->SetRow(0);
    int r = 0;
    for (const ClientBook::JobLine& job : jobs) {
        g->SetRow(++r);
        g->SetTextMatrix(r, 0, QString::number(job.key));
        g->SetTextMatrix(r, 1, job.file);
        g->SetTextMatrix(r, 2, job.title);
        g->SetTextMatrix(r, 3, job.measured);
    }
    // The button needs only some job in the list; if none is chosen yet, OpenJob says so.
    Command1[5]->SetEnabled(!jobs.empty());
}

void Pelatologio::G1_Click(int Index)
{
    forms::FlexGrid* g = G1[Index];
    if (g->Rows() == 0)
        return;
    // Row 0 is the heading, so more than one row means at least one job. Delete goes off at each
    // click or move, so a double click meant for one job never leaves it on for another.
    Command1[5]->SetEnabled(g->Rows() > 1);
    Command1[6]->SetEnabled(false);
    // The heading's cell in this column is empty, so choosing row 0 chooses no job. A negative row
    // means none and has no cell to read.
    CurrentFile = g->Row() >= 0 ? g->TextMatrix(g->Row(), 1) : QString();
}

void Pelatologio::G1_DblClick(int Index)
{
    // The only place that turns the delete-job button on.
    Command1[6]->SetEnabled(G1[Index]->Rows() > 1);
}

void Pelatologio::ShowJobSheet(bool enableMeasurement)
{
    ClientBookOpeners::Get().NeoErgo(enableMeasurement);
}

void Pelatologio::OpenJob()
{
    // With the box ticked the button opens the base file, whatever CurrentFile held before.
    if (SSCheck1->Value() != 0)
        CurrentFile = QStringLiteral("tavlora.mdb");
    // A name that is not a plain file name is treated as no choice at all and gets the same
    // balloon.
    if (CurrentFile.isEmpty() || !JobFiles::IsPlainFileName(CurrentFile)) {
        kentriko::ShowBalloon(this, Command1[5], Frame1[2], *bal1[0], 700, 200,
                              QStringLiteral("Δεν έχεται επιλέξει το έργο"));
        return;
    }
    try {
        Procs::UpgradeJobDatabase();
    } catch (const rt::Error& e) {
        // A job whose file is missing or unreadable is not opened.
        ErrorMessage::Show(e);
        return;
    }
    ShowJobSheet(true);
    // The sheet may have changed what the grid shows of the job, so the grid is read again.
    FillJobGrid();
}

void Pelatologio::NewJob()
{
    ClientBookOpeners::Get().AntigrafhErgoy(this);
    // CurrentFile is how the opener answers: when it is empty there is no job to go on with, and
    // the grid stays as it is.
    if (CurrentFile.isEmpty())
        return;
    try {
        Procs::UpgradeJobDatabase();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        // The job may already be in the book although its file could not be upgraded, so the grid
        // is read again before leaving.
        FillJobGrid();
        return;
    }
    ShowJobSheet(false);
    FillJobGrid();
}

void Pelatologio::DeleteJob()
{
    forms::FlexGrid* g = G1[0];
    const int row = g->Row();
    // Rules out the heading, a row outside the grid and a row without a numeric key, so CLng below
    // only meets a number.
    if (row < 1 || row >= g->Rows() || !rt::IsNumeric(g->TextMatrix(row, 0)))
        return;
    const int32_t key = rt::CLng(g->TextMatrix(row, 0));
    const QString file = g->TextMatrix(row, 1);
    ClientBook::JobKeptBy keptBy = ClientBook::JobKeptBy::Nothing;
    // As with a client, a failed lookup must not pass for a job that nothing keeps.
    if (!ErrorMessage::ReadOrTell([&] { keptBy = ClientBook::WhatKeepsJob(*ClientBookDb, key); }))
        return;
    if (keptBy != ClientBook::JobKeptBy::Nothing) {
        const char* text = keptBy == ClientBook::JobKeptBy::Charges
                               ? "Το έργο χρησιμοποιήτε στους υπαλλήλους και δεν μπορεί να σβήσει"
                               : "Το έργο χρησιμοποιείτε στο ταμείο και δεν μπορεί να σβήσει";
        kentriko::ShowBalloon(this, Command1[6], Frame1[2], *bal1[0], 700, 500, QString::fromUtf8(text));
        return;
    }
    if (kentriko::AskBalloon(this, Command1[6], Frame1[2], *bal1[0], 700, 500,
                             QStringLiteral("Να γίνει η διαγραφή του έργου;")) == forms::vbNo)
        return;
    // The job's file must not be open on JobDb when it is deleted. CloseIfOn leaves the connection
    // alone when it is on another job.
    if (JobFiles::IsPlainFileName(file))
        JobConnection::CloseIfOn(file);
    try {
        ClientBook::DeleteJob(*ClientBookDb, key, file);
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e, QStringLiteral("Διαγραφή έργου"));
        // The grid and the delete button stay as they are, so the same job can be tried again.
        return;
    }
    // FillJobGrid turns the open button on when jobs remain, so both buttons are set after it and
    // wait for a new choice.
    FillJobGrid();
    Command1[6]->SetEnabled(false);
    Command1[5]->SetEnabled(false);
}

void Pelatologio::SSCheck1_Click()
{
    // Ticked, the window works on the base file instead of a client's job: the boxes and the grid
    // are emptied, the list is locked and only opening is offered. OpenJob looks at the same box
    // to choose the file.
    if (SSCheck1->Value() != 0) {
        Command1[3]->SetEnabled(false);
        Command1[6]->SetEnabled(false);
        Command1[5]->SetEnabled(true);
        for (int i = 0; i < 9; ++i)
            Text1[i]->SetText(QString());
        G1[0]->Clear();
        G1[0]->SetRows(0);
        DBList1[0]->SetEnabled(false);
    } else {
        // Unticking gives back the list but no client; the job buttons stay off until one is
        // chosen.
        DBList1[0]->SetEnabled(true);
        Command1[3]->SetEnabled(false);
        Command1[6]->SetEnabled(false);
        Command1[5]->SetEnabled(false);
    }
}
