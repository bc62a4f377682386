#include "quotation/clientbook/Pelatologio.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/AllaghStoixeivn.h"
#include "quotation/clientbook/ClientBook.h"
#include "quotation/documents/AntigrafhErgoy.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/FR_Backup.h"
#include "quotation/clientbook/FR_FPA.h"
#include "quotation/clientbook/FR_Restore.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/jobs/Preferense.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/TavloraState.h"
#include "quotation/db/JobFiles.h"
#include "quotation/db/UpgradeClientDatabase.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include "quotation/cashbook/fr_Prosopiko.h"
#include "quotation/cashbook/fr_Tameio.h"
#include "quotation/clientbook/kentriko.h"
#include <QApplication>
#include <QMenuBar>
#include <QStyle>

namespace {

const QString Section = QStringLiteral("Tavlora");

struct ClientField {
    const char* label;
    int maxLength;
};
const ClientField ClientFields[9] = {
    {"Επωνυμία", 50}, {"Υπεύθηνος", 50}, {"Τηλέφωνο", 10}, {"Fax", 10}, {"Διεύθυνση", 50},
    {"ΔΟΥ", 25},      {"ΑΦΜ", 10},       {"Πόλη", 25},     {"ΤΚ", 5}};

struct PrintEntry {
    int index;
    const char* caption;
    bool enabled;
};
const PrintEntry PrintEntries[] = {
    {10, "Υπεύθηνη Δήλωση εγκαταστάτη", true},
    {20, "Χαρτί μιλιμετρέ", true},
    {30, "Τύπο Α", true},
    {40, "Τυπο Β", true},
    {50, "Υπεύθυνη δήλωση Ν 1599", true},
    {60, "Εξουσιοδότηση καταναλωτή", true},
    {70, "Δήλωση καταναλωτή", true},
    {80, "Αιτηση καλωδίου ΟΤΕ", true},
    {90, "Υπόμνημα ΔΕΣ", true},
    {100, "Ιδιωτικό συμφωνητικό", true},
    {110, "Υπεύθυνη δήκωση 2011", false},
    {120, "Πρωτόκολλο ελέγχου σελ 1", false},
    {130, "Πρωτόκολλο ελέγχου σελ2", false},
    {140, "Έκθεση παράδοσης σελ 1", false},
    {160, "Έκθεση παράδoσης σελ 2", false}};

// The window's controls stand below its menu bar.
constexpr int MenuTwips = 420;

// Shows a form of the given kind modally and unloads it when it returns.
template <class F>
void ShowAndUnload()
{
    F form;
    forms::ShowModal(&form);
    form.Unload();
}

} // namespace

QString Pelatologio::VersionText() { return QStringLiteral("3.0.0"); }

QString Pelatologio::PrintEntryCaption(int index)
{
    for (const PrintEntry& e : PrintEntries)
        if (e.index == index)
            return QString::fromUtf8(e.caption);
    return QString();
}

Pelatologio::Pelatologio(QWidget* parent) : forms::Form(parent)
{
    setWindowTitle(QStringLiteral("Πελατολόγιο"));
    // No maximise button and no control box: the program is left through its own exit.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint);

    MenuBar = new QMenuBar(this);
    mnuArxeio = new forms::Menu(QStringLiteral("Αρχείο"), MenuBar);
    mnuBohuitika = new forms::Menu(QStringLiteral("Βοηθητικά"), MenuBar);
    mnuEktypvseis = new forms::Menu(QStringLiteral("Εκτυπώσεις"), MenuBar);
    MenuBar->addMenu(mnuArxeio);
    MenuBar->addMenu(mnuBohuitika);
    MenuBar->addMenu(mnuEktypvseis);
    arxeio[10] = new forms::MenuItem(QStringLiteral("Εξοδος"), mnuArxeio, QKeySequence(QStringLiteral("Ctrl+E")));
    arxeio[10]->Click = [this] { arxeio_Click(10); };
    Bohuitiko[10] = new forms::MenuItem(QStringLiteral("Φύλαξη - Διαγραφή"), mnuBohuitika,
                                        QKeySequence(QStringLiteral("Ctrl+B")));
    Bohuitiko[20] = new forms::MenuItem(QStringLiteral("Επαναφορά"), mnuBohuitika,
                                        QKeySequence(QStringLiteral("Ctrl+R")));
    for (int i : {10, 20})
        Bohuitiko[i]->Click = [this, i] { Bohuitiko_Click(i); };
    bohuhtiko[30] = new forms::MenuItem(QStringLiteral("Αλλαγή προσωπικών στοιχείων σε έργο"), mnuBohuitika);
    bohuhtiko[40] = new forms::MenuItem(QStringLiteral("Προσθήκη νέου τιμοκατάλογου (Στο βασικό)"), mnuBohuitika);
    bohuhtiko[50] = new forms::MenuItem(QStringLiteral("Αλλαγη ΦΠΑ"), mnuBohuitika);
    for (int i : {30, 40, 50})
        bohuhtiko[i]->Click = [this, i] { bohuhtiko_Click(i); };
    mnuBohuitika->Open = [this] { mnuBohuitika_Click(); };
    for (const PrintEntry& e : PrintEntries) {
        Ektypvseis[e.index] = new forms::MenuItem(QString::fromUtf8(e.caption), mnuEktypvseis);
        Ektypvseis[e.index]->SetEnabled(e.enabled);
        const int i = e.index;
        Ektypvseis[i]->Click = [this, i] { Ektypvseis_Click(i); };
    }

    // Client list.
    Frame1[0] = new forms::Frame(QStringLiteral("Πελατολόγιο"), this);
    forms::MoveTwips(Frame1[0], 120, MenuTwips + 60, 4200, 8400);
    Data1[0] = new forms::DataControl(this);
    DBList1[0] = new forms::DBList(Frame1[0]);
    DBList1[0]->SetRowSource(Data1[0]);
    DBList1[0]->SetListField(QStringLiteral("Epvnimia"));
    forms::MoveTwips(DBList1[0], 120, 360, 3960, 7900);
    DBList1[0]->Click = [this] { DBList1_Click(0); };
    DBList1[0]->DblClick = [this] { DBList1_DblClick(0); };

    // Client data.
    Frame1[1] = new forms::Frame(QStringLiteral("Στοιχεία πελάτη"), this);
    forms::MoveTwips(Frame1[1], 4440, MenuTwips + 60, 9600, 4200);
    for (int i = 0; i < 9; ++i) {
        const int col = i < 5 ? 0 : 1;
        const int row = i < 5 ? i : i - 5;
        Label1[i] = new forms::Label(QString::fromUtf8(ClientFields[i].label), Frame1[1]);
        forms::MoveTwips(Label1[i], 120 + col * 4800, 420 + row * 600, 1400, 360);
        Text1[i] = new forms::TextBox(Frame1[1]);
        forms::MoveTwips(Text1[i], 1560 + col * 4800, 380 + row * 600, col == 0 ? 3120 : 3000, 420);
        Text1[i]->SetMaxLength(ClientFields[i].maxLength);
        Text1[i]->SetSelectOnFocus(ClientFields[i].maxLength);
        Text1[i]->KeyPress = [this, i](int& k) { Text1_KeyPress(i, k); };
    }
    Text1[0]->setToolTip(QStringLiteral("Στην επωνυμία δεν επιτρέπονται σημεία στίξης"));

    // Jobs of the client.
    Frame1[2] = new forms::Frame(QStringLiteral("Έργα στο πελάτη"), this);
    forms::MoveTwips(Frame1[2], 4440, MenuTwips + 4380, 9600, 4080);
    G1[0] = new forms::FlexGrid(Frame1[2]);
    forms::MoveTwips(G1[0], 120, 360, 6300, 3240);
    G1[0]->Click = [this] { G1_Click(0); };
    G1[0]->DblClick = [this] { G1_DblClick(0); };
    G1[0]->BeforeEdit = [](int, int, bool& cancel) { cancel = true; };
    SSCheck1 = new forms::CheckBox(QStringLiteral("Nα επεξεργαστώ τη βασική φόρμα"), Frame1[2]);
    forms::MoveTwips(SSCheck1, 120, 3660, 6300, 330);
    SSCheck1->Click = [this] { SSCheck1_Click(); };

    // Buttons: pictures and tool tips, no captions.
    struct ButtonDef {
        QWidget* holder;
        int left, top;
        QStyle::StandardPixmap picture;
        const char* tip;
    };
    const ButtonDef defs[10] = {
        {Frame1[1], 1560, 3420, QStyle::SP_FileDialogNewFolder, ""},
        {Frame1[1], 2400, 3420, QStyle::SP_DialogSaveButton, "Μεταβολή στοιχείων επιλεγμένου πελάτη"},
        {Frame1[1], 3240, 3420, QStyle::SP_TrashIcon, "Διαγραφή πελάτη"},
        {Frame1[2], 6540, 420, QStyle::SP_FileIcon, "Δημιουργία νέου έργου"},
        {Frame1[2], 8220, 3300, QStyle::SP_DialogCloseButton, "Εξοδος από το πρόγραμμα"},
        {Frame1[2], 7380, 420, QStyle::SP_DialogOpenButton, "Επεξεργασία επιλεγμένου έργου"},
        {Frame1[2], 8220, 420, QStyle::SP_DialogDiscardButton, "Διαγραφή έργου "},
        {this, 120, MenuTwips + 8640, QStyle::SP_FileDialogInfoView, "Προσωπικά στοιχεία χρήστη"},
        {this, 960, MenuTwips + 8640, QStyle::SP_FileDialogDetailedView, "Στοιχεία προσωπικού"},
        {this, 1800, MenuTwips + 8640, QStyle::SP_DriveHDIcon, "Οικονομικά  χρήστη"}};
    for (int i = 0; i < 10; ++i) {
        Command1[i] = new forms::CommandButton(QString(), defs[i].holder);
        Command1[i]->setIcon(style()->standardIcon(defs[i].picture));
        Command1[i]->setIconSize(QSize(32, 32));
        Command1[i]->SetToolTipText(QString::fromUtf8(defs[i].tip));
        Command1[i]->setAutoDefault(false);
        forms::MoveTwips(Command1[i], defs[i].left, defs[i].top, 780, 660);
        Command1[i]->Click = [this, i] { Command1_Click(i); };
    }

    bal1[0] = new forms::Balloon;
    Resize(14280, 10455);
    MenuBar->setGeometry(0, 0, width(), MenuTwips / forms::TwipsPerPixel);
}

Pelatologio::~Pelatologio() { delete bal1[0]; }

// --- start-up --------------------------------------------------------------------

void Pelatologio::Form_Load()
{
    const QString app = win32::AppPath();
    ClientBookDb = dao::OpenDatabase(win32::PathJoin(app, QStringLiteral("pr_pelath.mdb")));

    Command1[8]->setEnabled(LoggedUserRights.naBlepeiStoixeiaProsvpikoy);
    Command1[9]->setEnabled(LoggedUserRights.NablepeiOikonomika);
    Command1[7]->setEnabled(LoggedUserRights.NaBlepeiProsvpikaStoixeia);
    bohuhtiko[40]->SetEnabled(LoggedUserRights.NaBlepeiThKentrikh);

    CurrentFile = QStringLiteral("tavlora.mdb");
    Procs::UpgradeJobDatabase();
    UpgradeClientDatabase();
    // From here on the window's connections wait only briefly for a lock.
    LockRetry::ShortenWaits(*ClientBookDb);

    win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QStringLiteral("Path"), app);
    win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                       QStringLiteral("Version_tavlora"), VersionText());
    if (win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                          QStringLiteral("TrexeiPrvthFora"), QStringLiteral("0"))
        == QLatin1String("0")) {
        ShowAndUnload<ProsopikaStoixeia>();
    }

    Procs::CenterForm(this);
    setWindowTitle(QStringLiteral("Ταβολρά ηλεκτρολογικής εγκατάστασης και σχεδίου ver. ") + VersionText());
    kentriko::SetupBalloon(*bal1[0], this);
    for (int i = 0; i < 9; ++i)
        Procs::SetUpperCase(Text1[i]);

    Data1[0]->SetDatabaseName(win32::PathJoin(app, QStringLiteral("pr_pelath.mdb")));
    Data1[0]->SetRecordSource(QStringLiteral("pelatologio"));
    Data1[0]->Refresh();
    LockRetry::ShortenWaits(*Data1[0]->Database());

    Resize(Width(), 10455);
    SetUpJobGrid();
    ResetClientPanel();
    Procs::SetNumericOnly(Text1[6]);
}

void Pelatologio::Form_Unload(int& Cancel)
{
    (void)Cancel;
    Data1[0]->CloseRecordset();
}

void Pelatologio::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        SendKey::SendKeyInput(9, true);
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
        CurrentFile = QStringLiteral("tavlora.mdb");
        try {
            Procs::UpgradeJobDatabase();
        } catch (const rt::Error& e) {
            ErrorMessage::Show(e);
            CurrentFile.clear();
            return;
        }
        CurrentFile.clear();
        ShowAndUnload<ProsopikaStoixeia>();
        FillJobGrid();
        break;
    }
    case 8: ShowAndUnload<fr_Prosopiko>(); break;
    case 9: ShowAndUnload<fr_Tameio>(); break;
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
        ShowAndUnload<FR_Backup>();
    else if (Index == 20)
        ShowAndUnload<FR_Restore>();
    else
        return;
    ResetClientPanel();
}

void Pelatologio::bohuhtiko_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 30: ShowAndUnload<AllaghStoixeivn>(); break;
    case 40:
        CurrentFile = QStringLiteral("tavlora.mdb");
        JobConnection::Close();
        JobDb = dao::OpenDatabase(win32::PathJoin(win32::AppPath(), CurrentFile));
        ShowAndUnload<Preferense>();
        break;
    case 50: ShowAndUnload<FR_FPA>(); break;
    default:
        break;
    }
}

void Pelatologio::mnuBohuitika_Click()
{
    bohuhtiko[50]->SetEnabled(SSCheck1->Value() != 0);
}

void Pelatologio::Ektypvseis_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    QApplication::processEvents();
    ReportSelector = float(Index);
    ShowAndUnload<PR_AithshOTE>();
}

// --- client book -----------------------------------------------------------------

void Pelatologio::DBList1_Click(int Index)
{
    if (!Data1[Index]->HasRows())
        return;
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);
    Command1[3]->setEnabled(true);
    Command1[5]->setEnabled(false);
    forms::Hourglass busy;
    if (!busy)
        return;
    const QByteArray row = DBList1[Index]->SelectedItem();
    if (row.isEmpty())
        return;
    dao::Recordset* rs = Data1[Index]->Recordset();
    rs->SetBookmark(row);
    CurrentClientKey = (*rs)[0].toLong();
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
        ShowClient();
    }
    Command1[1]->setEnabled(true);
    Command1[2]->setEnabled(true);
    Command1[3]->setEnabled(true);
    Command1[5]->setEnabled(false);
}

void Pelatologio::ShowClient()
{
    dao::Recordset* rs = Data1[0]->Recordset();
    for (int i = 0; i < 9; ++i)
        Text1[i]->SetText((*rs)[i + 1].toText());
    CurrentClientKey = (*rs)[0].toLong();
    Text1[0]->setFocus();
    FillJobGrid();
}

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

void Pelatologio::ReportClientError(const rt::Error& e)
{
    if (e.Number() == dao::errDuplicateKey) {
        kentriko::ShowBalloon(this, Command1[0], Frame1[1], *bal1[0], 700, 500,
                              QStringLiteral("Υπάρχει ξανά καταχωρημένος ο πελάτης"));
        return;
    }
    ErrorMessage::Show(e, QStringLiteral("Εισαγωγή πελάτη"));
}

bool Pelatologio::OnCurrentClient()
{
    dao::Recordset* rs = Data1[0]->Recordset();
    return CurrentClientKey != 0 && rs && !rs->IsEOF() && !rs->IsBOF()
        && (*rs)[0].toLong() == CurrentClientKey;
}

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
    ResetClientPanel();
}

void Pelatologio::ChangeClient()
{
    if (!CheckClientFields())
        return;
    if (kentriko::AskBalloon(this, Command1[1], Frame1[1], *bal1[0], 700, 500,
                             QStringLiteral("Να γίνει η μεταβολή των στοιχείων του πελάτη;")) == 7)
        return;
    // Only the client shown is changed, never whatever row the list stands on.
    if (!OnCurrentClient()) {
        ResetClientPanel();
        return;
    }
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
    const ClientBook::ClientKeptBy keptBy = ClientBook::WhatKeepsClient(*ClientBookDb, CurrentClientKey);
    if (keptBy != ClientBook::ClientKeptBy::Nothing) {
        const char* text = keptBy == ClientBook::ClientKeptBy::CashBook
                               ? "Ο πελάτης χρησιμοποιείτε στο ταμείο και δεν μπορεί να σβήσει"
                           : keptBy == ClientBook::ClientKeptBy::Charges
                               ? "Ο πελάτης χρησιμοποιείτε στους υπαλλήλους και δεν μπορεί να σβήσει"
                               : "Ο πελάτης έχει έργα και δεν μπορεί να σβήσει";
        kentriko::ShowBalloon(this, Command1[2], Frame1[1], *bal1[0], 700, 500, QString::fromUtf8(text));
        return;
    }
    if (kentriko::AskBalloon(this, Command1[2], Frame1[1], *bal1[0], 700, 500,
                             QStringLiteral("Να γίνει η διαγραφή του πελάτη;")) == 7)
        return;
    if (!OnCurrentClient()) {
        ResetClientPanel();
        return;
    }
    try {
        ClientBook::DeleteClient(*Data1[0]->Recordset());
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
    }
    ResetClientPanel();
}

void Pelatologio::ResetClientPanel()
{
    for (int i = 0; i < 9; ++i)
        Text1[i]->SetText(QString());
    for (int i : {1, 2, 3, 5, 6})
        Command1[i]->setEnabled(false);
    Data1[0]->Refresh();
    G1[0]->Clear();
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
    g->SetColHidden(0, true);
    g->SetColHidden(1, true);
    g->SetRow(0);
    g->SetCol(0);
    g->SetFormatString(QStringLiteral("||^Τίτλος έργου|^Επιμ/ση"));
    g->SetColWidth(2, 4900);
    g->SetColWidth(3, 1000);
    g->SetColAlignment(2, forms::flexAlignLeftCenter);
    g->SetEditable(false);
    g->setEnabled(true);
    CurrentFile.clear();
}

void Pelatologio::FillJobGrid()
{
    if (SSCheck1->Value() != 0)
        return;
    std::vector<ClientBook::JobLine> jobs;
    try {
        jobs = ClientBook::ListJobs(*ClientBookDb, CurrentClientKey);
    } catch (const rt::Error& e) {
        // A list that cannot be read is not shown in part: the grid keeps
        // its header only, and the user hears why.
        SetUpJobGrid();
        Command1[5]->setEnabled(false);
        ErrorMessage::Show(e);
        return;
    }
    SetUpJobGrid();
    forms::FlexGrid* g = G1[0];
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
    Command1[5]->setEnabled(!jobs.empty());
}

void Pelatologio::G1_Click(int Index)
{
    forms::FlexGrid* g = G1[Index];
    if (g->Rows() == 0)
        return;
    Command1[5]->setEnabled(g->Rows() > 1);
    Command1[6]->setEnabled(false);
    CurrentFile = g->Row() >= 0 ? g->TextMatrix(g->Row(), 1) : QString();
}

void Pelatologio::G1_DblClick(int Index)
{
    Command1[6]->setEnabled(G1[Index]->Rows() > 1);
}

void Pelatologio::ShowJobSheet(bool enableMeasurement)
{
    NeoErgo sheet;
    try {
        sheet.Load();
    } catch (const rt::Error& e) {
        sheet.Unload();
        ErrorMessage::Show(e);
        return;
    }
    if (enableMeasurement) {
        sheet.Command1[2]->setEnabled(true);
        sheet.Command1[3]->setEnabled(true);
    }
    forms::ShowModal(&sheet);
    sheet.Unload();
}

void Pelatologio::OpenJob()
{
    if (SSCheck1->Value() != 0)
        CurrentFile = QStringLiteral("tavlora.mdb");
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
    FillJobGrid();
}

void Pelatologio::NewJob()
{
    {
        AntigrafhErgoy form(this);
        forms::ShowModal(&form);
        form.Unload();
    }
    if (CurrentFile.isEmpty())
        return;
    try {
        Procs::UpgradeJobDatabase();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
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
    if (row < 1 || row >= g->Rows() || !rt::IsNumeric(g->TextMatrix(row, 0)))
        return;
    const int32_t key = rt::CLng(g->TextMatrix(row, 0));
    const QString file = g->TextMatrix(row, 1);
    const ClientBook::JobKeptBy keptBy = ClientBook::WhatKeepsJob(*ClientBookDb, key);
    if (keptBy != ClientBook::JobKeptBy::Nothing) {
        const char* text = keptBy == ClientBook::JobKeptBy::Charges
                               ? "Το έργο χρησιμοποιήτε στους υπαλλήλους και δεν μπορεί να σβήσει"
                               : "Το έργο χρησιμοποιείτε στο ταμείο και δεν μπορεί να σβήσει";
        kentriko::ShowBalloon(this, Command1[6], Frame1[2], *bal1[0], 700, 500, QString::fromUtf8(text));
        return;
    }
    if (kentriko::AskBalloon(this, Command1[6], Frame1[2], *bal1[0], 700, 500,
                             QStringLiteral("Να γίνει η διαγραφή του έργου;")) == 7)
        return;
    if (JobFiles::IsPlainFileName(file))
        JobConnection::CloseIfOn(file);
    try {
        ClientBook::DeleteJob(*ClientBookDb, key, file);
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e, QStringLiteral("Διαγραφή έργου"));
        return;
    }
    FillJobGrid();
    Command1[6]->setEnabled(false);
    Command1[5]->setEnabled(false);
}

void Pelatologio::SSCheck1_Click()
{
    if (SSCheck1->Value() != 0) {
        Command1[3]->setEnabled(false);
        Command1[6]->setEnabled(false);
        Command1[5]->setEnabled(true);
        for (int i = 0; i < 9; ++i)
            Text1[i]->SetText(QString());
        G1[0]->Clear();
        G1[0]->SetRows(0);
        DBList1[0]->setEnabled(false);
    } else {
        DBList1[0]->setEnabled(true);
        Command1[3]->setEnabled(false);
        Command1[6]->setEnabled(false);
        Command1[5]->setEnabled(false);
    }
}
