/*
 * Runs the dialog that makes a new job for the main window's client, either from tavlora.mdb or as
 * a copy of an existing job. A click in the client list fills the job list, while JobFiles holds
 * the file names behind its rows. Both ways end in Make, which leaves the new file's name in the
 * shared CurrentFile and hides the window; an empty CurrentFile means no job was made.
 */
#include "quotation/documents/AntigrafhErgoy.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ClientBook.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/documents/JobMaking.h"

namespace {

using forms::Kind;

const forms::FormDef Window = {.caption = "Δημιουργία νέου έργου", .width = 8745, .height = 6030,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false, .maxButton = false,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea, .font = {.name = "Arial", .size = 11.25},
    .backColor = 0xAFE6FA};

// Controls sharing a name are told apart by index, and the handlers depend on these numbers: List1
// has clients at 0 and jobs at 1; Command1 leaves at 0, makes a new job at 1 and copies at 2.
const forms::ControlDef Controls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {90, 90, 8565, 5865}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {180, 225, 4020, 4695},
     .caption = "Πελατολόγιο"},
    {.kind = Kind::ListBox, .name = "List1", .index = 0, .container = "Frame1(0)", .rect = {180, 315, 3615, 4140}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1", .rect = {4365, 225, 4020, 4695},
     .caption = "Εργα στο πελάτη"},
    {.kind = Kind::ListBox, .name = "List1", .index = 1, .container = "Frame1(1)", .rect = {180, 315, 3615, 4140}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1",
     .rect = {270, 5085, 2115, 630}, .toolTip = "Αντιγραφή έργου σε άλλο", .pictureSize = 32,
     .pictures = ":/forms/newjob.png"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1",
     .rect = {3285, 5085, 2295, 630}, .toolTip = "Αντιγραφή έργου σε άλλο", .pictureSize = 32,
     .pictures = ":/forms/copyjob.png"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {6480, 5085, 1800, 585}, .pictureSize = 32, .pictures = ":/forms/door.png"},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

} // namespace

AntigrafhErgoy::AntigrafhErgoy(Pelatologio* owner, QWidget* parent) : forms::Form(parent), owner_(owner)
{
    // The controls must be built before they can be bound by name and given their click handlers.
    Build(Window, Controls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(List1, "List1");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    List1.OnClick([this](int Index) { List1_Click(Index); });
}

void AntigrafhErgoy::Form_Load()
{
    // Cleared at the start, so leaving through the door button without making a job leaves no file
    // name behind.
    CurrentFile.clear();
    LoadClients();
    List1[1]->Clear();
    JobFiles.clear();
}

void AntigrafhErgoy::LoadClients()
{
    auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select aa,epvnimia from Pelatologio order by epvnimia"),
                                          dao::dbOpenSnapshot);
    List1[0]->Clear();
    // The counter i runs beside the rows just added, so each client's aa lands on its own row;
    // this relies on the list keeping the order of the query. LoadClientJobs reads the key back
    // from there.
    for (int i = 0; !rs->IsEOF(); rs->MoveNext(), ++i) {
        List1[0]->AddItem(rs->Fields(1).Value().toText());
        List1[0]->SetItemData(i, rs->Fields(0).Value().toLong());
    }
    rs->Close();
    List1[0]->SetListIndex(-1);
}

void AntigrafhErgoy::LoadClientJobs()
{
    const int chosen = List1[0]->ListIndex();
    List1[1]->Clear();
    // Cleared together with the job list, since the item data of its rows are positions in
    // JobFiles.
    JobFiles.clear();
    if (chosen < 0)
        return;
    // The book's listing: jobs whose file is missing or cannot be read are
    // left out, and each job database is closed once its title is read.
    // A list the book cannot give is told and left empty: nothing to copy.
    std::vector<ClientBook::JobTitle> jobs;
    if (!ErrorMessage::ReadOrTell(
            [&] { jobs = ClientBook::JobTitles(*ClientBookDb, int32_t(List1[0]->ItemData(chosen))); }))
        return;
    for (const ClientBook::JobTitle& job : jobs) {
        // The position the file name is about to take: the third job gets 2, and its name becomes
        // JobFiles[2].
        const int k = int(JobFiles.size());
        // A job without a title is listed by its file name.
        List1[1]->AddItem(rt::Trim(job.title).isEmpty() ? job.file : job.title);
        List1[1]->SetItemData(k, k);
        JobFiles.push_back(job.file);
    }
    List1[1]->SetListIndex(-1);
}

void AntigrafhErgoy::List1_Click(int Index)
{
    if (List1[Index]->ListCount() == 0 || List1[Index]->ListIndex() < 0)
        return;
    forms::Hourglass busy;
    if (!busy)
        return;
    // A click in the job list only selects; CopyJob reads that selection later.
    if (Index == 0)
        LoadClientJobs();
}

void AntigrafhErgoy::Command1_Click(int Index)
{
    // The guard lasts until the handler returns, so it spans the question, the making of the job
    // and the DoEvents in Make. Without it the click is dropped.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: Hide(); break;
    case 1: NewEmptyJob(); break;
    case 2: CopyJob(); break;
    default: break;
    }
}

QString AntigrafhErgoy::ClientName() const
{
    // The client of the main window's current row; with none the cash row
    // names nobody.
    const dao::Recordset* book = owner_ ? owner_->Data1[0]->Recordset() : nullptr;
    // At either end of the recordset there is no current row to read a field from.
    if (book && !book->IsEOF() && !book->IsBOF())
        return (*book)[QStringLiteral("epvnimia")].toText();
    return QString();
}

void AntigrafhErgoy::Make(const QString& source, bool copyDrawings)
{
    try {
        // The new job goes to CurrentClientKey, the main window's client. The client picked in the
        // list only decides whose jobs are offered as the source.
        CurrentFile = JobMaking::MakeJob(*ClientBookDb, CurrentClientKey, ClientName(), source, copyDrawings);
    } catch (const rt::Error& e) {
        // After a failure the window stays open with no file name set, so the user can choose
        // again or leave.
        CurrentFile.clear();
        ErrorMessage::Show(e);
        return;
    }
    forms::DoEvents();
    Hide();
}

void AntigrafhErgoy::CopyJob()
{
    // The client is checked before the job, because the job list is filled only from a chosen
    // client.
    if (List1[0]->ListIndex() < 0) {
        kentriko::ShowBalloon(this, List1[0], Frame1[0], *bal1[0], 500, 600,
                              QStringLiteral("Δεν έχετε επιλέξει το πελάτη"));
        return;
    }
    const int job = List1[1]->ListIndex();
    if (job < 0) {
        kentriko::ShowBalloon(this, List1[1], Frame1[1], *bal1[0], 500, 600,
                              QStringLiteral("Δεν έχετε επιλέξει το έργο προς αντιγραφή"));
        return;
    }
    // Only an explicit no stops the copy; any other answer goes on.
    if (kentriko::AskBalloon(this, Command1[2], SSPanel1, *bal1[0], 500, 600,
                             QStringLiteral("Να γίνει η αντιγραφή του έργου;")) == forms::vbNo)
        return;
    // The row's item data leads back to the file name, which may differ from the title shown. A
    // copy takes the drawings along, unlike a new job.
    Make(JobFiles.value(int(List1[1]->ItemData(job))), true);
}

void AntigrafhErgoy::NewEmptyJob()
{
    if (kentriko::AskBalloon(this, Command1[1], Frame1[0], *bal1[0], 500, 600,
                             QStringLiteral("Να δημιουργηθεί νέο έργο στο πελάτη;")) == forms::vbNo)
        return;
    Make(QStringLiteral("tavlora.mdb"), false);
}

// Makes a new job without the dialog: nothing is asked, CurrentFile is not touched, and an error
// goes to the caller instead of being shown.
QString AntigrafhErgoy::MakeNewJob(dao::Database& clientBook, int32_t clientKey, const QString& clientName)
{
    return JobMaking::MakeJob(clientBook, clientKey, clientName, QStringLiteral("tavlora.mdb"), false);
}
