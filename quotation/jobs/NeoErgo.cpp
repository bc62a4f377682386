#include "quotation/jobs/NeoErgo.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/clientbook/StandInForm.h"
#include "quotation/TavloraState.h"
#include "quotation/db/JobFiles.h"

namespace {

using forms::Kind;

const forms::FormDef Window = {.caption = "Στοιχεία έργου - ταβλοράς", .width = 7900, .height = 2700,
    .maxButton = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea};

const forms::ControlDef Controls[] = {
    {.kind = Kind::Label, .name = "Label1", .index = 2, .rect = {240, 300, 1200, 360}, .caption = "&2.Εργο"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 2, .rect = {1500, 260, 6000, 420}},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .rect = {240, 1740, 7300, 360},
     .caption = "Η λειτουργία αυτή δεν είναι ακόμη διαθέσιμη."},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .rect = {240, 1080, 1440, 480},
     .caption = "&Ταβλορά  ", .toolTip = "Προετοιμασία ταβλοράς"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .rect = {1740, 1080, 1440, 480},
     .caption = "Προϋπ/σμός ", .toolTip = "Προϋπολογισμός"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .rect = {3240, 1080, 1440, 480},
     .caption = "Επι&μέτρηση  ", .toolTip = "Τελική επιμέτρηση"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .rect = {4740, 1080, 1440, 480},
     .caption = "Υλικά      ", .toolTip = "Υλικά που διατέθηκαν στο έργο"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .rect = {6240, 1080, 1440, 480},
     .caption = "Ε&πιστροφή "},
};

} // namespace

NeoErgo::NeoErgo(QWidget* parent) : forms::Form(parent)
{
    Build(Window, Controls);
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Text1[2]->SetLocked(true);
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

void NeoErgo::Form_Load()
{
    // Measurement and budget wait for the opener, which allows them for an
    // existing job only.
    Command1[2]->SetEnabled(false);
    Command1[3]->SetEnabled(false);
    CloseJob();
    JobDb = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    auto rs = JobDb->OpenRecordset(QStringLiteral("select ergo from taytothta"), dao::dbOpenSnapshot);
    Text1[2]->SetText(rs->IsEOF() ? QString() : rs->Fields(0).Value().toText());
    rs->Close();
}

void NeoErgo::CloseJob() { JobConnection::Close(); }

void NeoErgo::Form_Unload(int& Cancel)
{
    (void)Cancel;
    CloseJob();
}

void NeoErgo::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    if (Index == 1) {
        // The job is closed before the sheet goes, so that the main window may
        // delete or copy its file at once.
        CloseJob();
        Hide();
        return;
    }
    forms::MsgBox(StandInForm::NotAvailableText(), forms::vbInformation, QStringLiteral("Προσοχή"));
}
