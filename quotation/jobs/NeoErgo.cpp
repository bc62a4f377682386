#include "quotation/jobs/NeoErgo.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/StandInForm.h"
#include "quotation/TavloraState.h"
#include "quotation/db/JobFiles.h"

NeoErgo::NeoErgo(QWidget* parent) : forms::Form(parent)
{
    setWindowTitle(QStringLiteral("Στοιχεία έργου - ταβλοράς"));
    SetEnterMovesNext(true);
    Label1[2] = new forms::Label(QStringLiteral("&2.Εργο"), this);
    forms::MoveTwips(Label1[2], 240, 300, 1200, 360);
    Text1[2] = new forms::TextBox(this);
    Text1[2]->setReadOnly(true);
    forms::MoveTwips(Text1[2], 1500, 260, 6000, 420);
    Label1[2]->setBuddy(Text1[2]);
    Label1[0] = new forms::Label(StandInForm::NotAvailableText(), this);
    forms::MoveTwips(Label1[0], 240, 1740, 7300, 360);
    struct Def {
        int index;
        const char* caption;
        const char* tip;
    };
    const Def defs[5] = {{0, "&Ταβλορά  ", "Προετοιμασία ταβλοράς"},
                         {3, "Προϋπ/σμός ", "Προϋπολογισμός"},
                         {2, "Επι&μέτρηση  ", "Τελική επιμέτρηση"},
                         {4, "Υλικά      ", "Υλικά που διατέθηκαν στο έργο"},
                         {1, "Ε&πιστροφή ", ""}};
    for (int k = 0; k < 5; ++k) {
        const int i = defs[k].index;
        Command1[i] = new forms::CommandButton(QString::fromUtf8(defs[k].caption), this);
        Command1[i]->SetToolTipText(QString::fromUtf8(defs[k].tip));
        Command1[i]->setAutoDefault(false);
        forms::MoveTwips(Command1[i], 240 + k * 1500, 1080, 1440, 480);
        Command1[i]->Click = [this, i] { Command1_Click(i); };
    }
    Resize(7900, 2700);
}

void NeoErgo::Form_Load()
{
    Procs::CenterForm(this);
    // Measurement and budget wait for the opener, which allows them for an
    // existing job only.
    Command1[2]->setEnabled(false);
    Command1[3]->setEnabled(false);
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
