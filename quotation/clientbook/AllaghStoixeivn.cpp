/*
 * Shows and rewrites the 26 installer fields of one job database at a time. A click in List1(0)
 * empties the boxes and lists that client's jobs; a click in List1(1) opens the chosen job's
 * database and leaves it and its recordset open, so that storing writes through the same recordset
 * the boxes were filled from. JobDataChanged and the enabled state of Command1(1) follow what the
 * boxes hold. The global CurrentFile is pointed at each loaded job, so its first value is kept at
 * load and put back at closing.
 */
#include "quotation/clientbook/AllaghStoixeivn.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ClientBook.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"
#include "quotation/db/UpgradeJobDatabase.h"

#include <QStyle>

// The position is the link between field and box: JobFields[i] is loaded into and stored from
// Text1(i). 0..7 are the personal data, then six fields for each permit: 8..13, 14..19 and 20..25.
// Entry 14, "EidikothtaB", therefore belongs to the first box of Frame1(4), whose i0 is 14. A
// change of order or count must be made in Controls and in the loops to 26 as well.
const char* const AllaghStoixeivn::JobFields[26] = {
    "epvnymo", "Onoma", "Dieyuhnsh", "Polh", "TK", "AFM", "Thlefvno", "Epaggelma",
    "Eidikothta", "Kathgoria", "Ariumos", "Xr_ekdoshs", "Xr_lhjh", "KW",
    "EidikothtaB", "KathgoriaB", "AriumosB", "Xr_ekdoshsB", "xr_lhjhB", "KWb",
    "EidikothtaG", "KathgoriaG", "AriumosG", "Xr_ekdoshsG", "xr_lhjhG", "KWg"};

namespace {

using forms::Kind;

// keyPreview must stay on: Form_KeyPress relies on seeing the Enter key typed in a box.
const forms::FormDef Window = {.caption = "Αλλαγή πρωσοπικών στοιχείων σε έργο", .width = 14520, .height = 9300,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10}, .backColor = 0xAFE6FA};

// A box of the installer's own data, in one of two columns of the data frame.
#define PERSONAL(i, col, row, label) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = "Frame1(2)", \
     .rect = {120 + (col) * 4800, 400 + (row) * 450, 1500, 360}, .caption = label}, \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "Frame1(2)", \
     .rect = {1680 + (col) * 4800, 360 + (row) * 450, 3000, 400}, .maxLength = 50}
// One label and its box, sharing the index i. Rows are 420 apart: row 5 puts the label at 340 +
// 2100 = 2440 and the box at 2400.
#define PERMIT(frame, i, row, label, length) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = frame, \
     .rect = {120, 340 + (row) * 420, 2100, 360}, .caption = label}, \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = frame, \
     .rect = {2280, 300 + (row) * 420, 1800, 380}, .maxLength = length}
// A permit frame inside the data frame with its six boxes from i0 on. The
// numbers of B and Γ take 10 characters, as many as their columns hold.
#define PERMIT_FRAME(k, left, top, title, frame, i0, numberLength) \
    {.kind = Kind::Frame, .name = "Frame1", .index = k, .container = "Frame1(2)", \
     .rect = {left, top, 4680, 2880}, .caption = title}, \
    PERMIT(frame, i0, 0, "Ειδικότητα", 25), PERMIT(frame, (i0) + 1, 1, "Κατηγορία", 25), \
    PERMIT(frame, (i0) + 2, 2, "Αριθμός", numberLength), PERMIT(frame, (i0) + 3, 3, "Χρονολογία έκδοσης", 10), \
    PERMIT(frame, (i0) + 4, 4, "Χρονολογία λήξης", 10), PERMIT(frame, (i0) + 5, 5, "Δυναμικότητα αδείας", 10), \
    {.kind = Kind::Label, .name = "Label2", .index = k, .container = frame, \
     .rect = {4140, 340 + 5 * 420, 480, 360}, .caption = "KW"}

// The indexes here are what the code works by: Frame1(k) holds six boxes from i0 on, so the three
// permit frames with 8, 14 and 20 continue the personal boxes 0..7 without a gap up to 25.
// Command1(1) starts disabled because no job is loaded yet.
const forms::ControlDef Controls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {120, 120, 4200, 4320}, .caption = "Πελατολόγιο"},
    {.kind = Kind::ListBox, .name = "List1", .index = 0, .container = "Frame1(0)", .rect = {120, 360, 3960, 3840}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .rect = {120, 4560, 4200, 4200}, .caption = "Έργα στο πελάτη"},
    {.kind = Kind::ListBox, .name = "List1", .index = 1, .container = "Frame1(1)", .rect = {120, 360, 3960, 3720}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .rect = {4440, 120, 9840, 8640},
     .caption = "Δηλωμένα στοιχεία στο έργο"},
    PERSONAL(0, 0, 0, "Επώνυμο"), PERSONAL(1, 0, 1, "Όνομα"), PERSONAL(2, 0, 2, "Διεύθυνση"),
    PERSONAL(3, 0, 3, "Πόλη"), PERSONAL(4, 1, 0, "ΤΚ"), PERSONAL(5, 1, 1, "ΑΦΜ"),
    PERSONAL(6, 1, 2, "Τηλέφωνο"), PERSONAL(7, 1, 3, "Επάγγελμα"),
    PERMIT_FRAME(3, 120, 2280, "Στοιχεία αδείας", "Frame1(3)", 8, 20),
    PERMIT_FRAME(4, 4920, 2280, "Στοιχεία Β αδείας", "Frame1(4)", 14, 10),
    PERMIT_FRAME(5, 120, 5340, "Στοιχεία  Γ αδείας", "Frame1(5)", 20, 10),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(2)",
     .rect = {7200, 7560, 780, 660}, .toolTip = "Αλλαγή των στοιχείων του χρήστη μέσα στο έργο", .enabled = false,
     .picture = QStyle::SP_DialogSaveButton, .pictureSize = 32},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(2)",
     .rect = {8400, 7560, 780, 660}, .picture = QStyle::SP_DialogCloseButton, .pictureSize = 32},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};
#undef PERSONAL
#undef PERMIT
#undef PERMIT_FRAME

} // namespace

AllaghStoixeivn::AllaghStoixeivn(QWidget* parent) : forms::Form(parent)
{
    // The controls have to exist before Bind can find them by name, and the arrays have to be
    // bound before handlers are attached to them.
    Build(Window, Controls);
    Bind(Frame1, "Frame1");
    Bind(List1, "List1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    List1.OnClick([this](int Index) { List1_Click(Index); });
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text1.OnChange([this](int Index) { Text1_Change(Index); });
}

void AllaghStoixeivn::Form_Load()
{
    // Taken before any job can be picked, since LoadJobUserData overwrites CurrentFile.
    foundFile_ = CurrentFile;
    FillClientList();
    ClearJobFields();
}

void AllaghStoixeivn::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Command1(0) only hides the form, so the last job's database is still open until this point.
    CloseJob();
    CurrentFile = foundFile_;
}

void AllaghStoixeivn::Form_KeyPress(int& KeyAscii)
{
    // Enter moves to the next control as Tab does; the zero swallows the original key.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void AllaghStoixeivn::CloseJob()
{
    // The recordset goes before the database it reads from. Either may be null, as after a failed
    // open, so the call can be repeated at no cost.
    if (JobUserRecordset)
        JobUserRecordset->Close();
    if (JobUserDb)
        JobUserDb->Close();
    JobUserRecordset.reset();
    JobUserDb.reset();
}

void AllaghStoixeivn::FillClientList()
{
    List1[0]->Clear();
    auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select aa, epvnimia, afm from pelatologio order by epvnimia"),
                                          dao::dbOpenSnapshot);
    // Row n becomes item n and carries the client's key as item data, from which FillJobList reads
    // it back.
    for (int n = 0; !rs->IsEOF(); rs->MoveNext(), ++n) {
        List1[0]->AddItem((*rs)[1].toText() + u' ' + (*rs)[2].toText());
        List1[0]->SetItemData(n, (*rs)[0].toLong());
    }
    rs->Close();
    List1[0]->SetListIndex(-1);
}

void AllaghStoixeivn::ClearJobFields()
{
    // The open job is not closed here. The disabled store button is what keeps the emptied boxes
    // from being written into it.
    for (int i = 0; i < 26; ++i)
        Text1[i]->SetText(QString());
    Command1[1]->SetEnabled(false);
    // Reset after the loop, because setting a box's text can itself raise Text1_Change.
    JobDataChanged = false;
}

void AllaghStoixeivn::FillJobList()
{
    Command1[1]->SetEnabled(false);
    List1[1]->Clear();
    // Needs a selected client; List1_Click has already turned away an index below 0.
    const int32_t client = int32_t(List1[0]->ItemData(List1[0]->ListIndex()));
    // A list the book cannot give is told and left empty: no job to change.
    std::vector<ClientBook::JobTitle> jobs;
    if (!ErrorMessage::ReadOrTell([&] { jobs = ClientBook::JobTitles(*ClientBookDb, client); }))
        return;
    int n = 0;
    for (const ClientBook::JobTitle& job : jobs) {
        List1[1]->AddItem(job.title);
        List1[1]->SetItemData(n++, job.key);
    }
    List1[1]->SetListIndex(-1);
}

void AllaghStoixeivn::LoadJobUserData()
{
    // One job is open at a time: the previous one is released before the next is looked up, even
    // if that lookup then finds nothing.
    CloseJob();
    const long job = List1[1]->ItemData(List1[1]->ListIndex());
    auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select onoma_arxeioy from tavlores where aa =?"),
                                          dao::dbOpenSnapshot, {rt::Variant(job)});
    const bool found = !rs->IsEOF();
    const QString file = found ? (*rs)[0].toText() : QString();
    rs->Close();
    if (!found) {
        // Deleted from the book since the list was filled.
        ClearJobFields();
        return;
    }
    // Set before the try block: UpgradeJobDatabase takes no argument, and the path opened after it
    // is built from CurrentFile.
    ParamText = file;
    CurrentFile = ParamText;
    try {
        // The job is brought to the current schema first, so that the
        // permit fields exist.
        Procs::UpgradeJobDatabase();
        JobUserDb = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
        LockRetry::ShortenWaits(*JobUserDb);
        JobUserRecordset = JobUserDb->OpenRecordset(QStringLiteral(" Select * from Stoixeia_xrhsth"),
                                                    dao::dbOpenDynaset);
    } catch (const rt::Error& e) {
        // The failure may come after the database was opened but before its recordset was;
        // CloseJob copes with both.
        CloseJob();
        ClearJobFields();
        ErrorMessage::Show(e);
        return;
    }
    // A job without a row shows empty boxes and can still be stored: SaveJobUserData then adds the
    // row.
    const bool row = !JobUserRecordset->IsEOF();
    for (int i = 0; i < 26; ++i)
        Text1[i]->SetText(row ? (*JobUserRecordset)[QString::fromLatin1(JobFields[i])].toText() : QString());
    JobDataChanged = false;
    Command1[1]->SetEnabled(true);
}

void AllaghStoixeivn::SaveJobUserData()
{
    if (kentriko::AskBalloon(this, Command1[1], Frame1[2], *Bal1[0], 500, 600,
                             QStringLiteral("Να γίνει η αλλαγή των στοιχείων;")) == forms::vbNo)
        return;
    // Command1_Click has checked that the recordset is not null.
    dao::Recordset& rs = *JobUserRecordset;
    try {
        LockRetry::Run([&] {
            // A job without the installer's row gets one.
            const bool row = !rs.IsEOF() && !rs.IsBOF();
            // Decided inside the lambda, so each attempt looks at the recordset as it stands then.
            row ? rs.Edit() : rs.AddNew();
            try {
                for (int i = 0; i < 26; ++i)
                    rs.Fields(QString::fromLatin1(JobFields[i])) = Text1[i]->Text();
                rs.Update();
            } catch (const rt::Error&) {
                // Drops the half-filled row, so that a further attempt starts from a fresh Edit or
                // AddNew.
                rs.DropPending();
                throw;
            }
            // Stands the recordset on the added row. The next store then finds a row and edits it;
            // without this it could add a second one.
            if (!row)
                rs.MoveFirst();
        });
    } catch (const rt::Error& e) {
        // The edits stay in the boxes for another try.
        ErrorMessage::Show(e);
        return;
    }
    // Reached only after a successful store; after an error the flag stays set and closing still
    // warns.
    JobDataChanged = false;
    kentriko::ShowBalloon(this, Command1[1], Frame1[2], *Bal1[0], 500, 600,
                          QStringLiteral("Η αλλαγή των στοιχείων έγινε με επιτυχία"));
}

void AllaghStoixeivn::List1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    forms::ListBox* list = List1[Index];
    // Without a selection there is no item data to read. The fill methods themselves set the index
    // to -1.
    if (list->ListCount() == 0 || list->ListIndex() < 0)
        return;
    if (Index == 0) {
        // The boxes still show a job of the client picked before, so they are emptied ahead of the
        // new list.
        ClearJobFields();
        FillJobList();
    } else {
        LoadJobUserData();
    }
}

void AllaghStoixeivn::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    if (Index == 1) {
        if (JobUserRecordset)
            SaveJobUserData();
        return;
    }
    if (Index != 0)
        return;
    // The question is put only when something changed since the last load or store.
    if (JobDataChanged
        && kentriko::AskBalloon(this, Command1[0], Frame1[2], *Bal1[0], 500, 600,
                                QStringLiteral("Υπάρχουν αλλαγές στα στοιχεία και θα χαθούν. ") + u'\r'
                                    + QStringLiteral(" Να συνεχίσω;"))
               == 7)
        return;
    // Restored here as well as in Form_Unload, so that CurrentFile is right as soon as the dialog
    // is hidden.
    CurrentFile = foundFile_;
    Hide();
}

void AllaghStoixeivn::Text1_Change(int Index)
{
    (void)Index;
    // No comparison with the stored value is made: typing a letter and deleting it again still
    // counts as a change.
    JobDataChanged = true;
}
