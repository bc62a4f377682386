// Opening the drawing the hand-over file names, with the job's database
// and its print-position row; the File menu's Open and New.
#include "editor/HandOver.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/SpinEdit.h"
#include "platform/win32/Win32.h"

#include <QDir>
#include <QFileInfo>

namespace ruzadu {

namespace {

// The job database lies in the data folder, the folder above the editor's.
QString OpenJobDatabaseFile(const QString& jobDbFile)
{
    const QString parent = QDir(win32::AppPath() + QStringLiteral("/..")).absolutePath();
    return win32::FindNoCase(parent, jobDbFile);
}

} // namespace

bool SX_kentrikh::OpenHandOverDrawing(const QString& path)
{
    // The path is not used: the drawing always comes from the hand-over
    // file, and saving writes under its name.
    (void)path;
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    ExportPictureWidth = 300;
    ExportPictureHeight = 300;
    ExportSvgWidthCm = 10;
    ExportSvgHeightCm = 10;
    forms::SetScreenMousePointer(0);
    KeloCalls::SetKeloProperty(k, SnapStepX_p, 10.0 / 25);
    KeloCalls::SetKeloProperty(k, SnapStepY_p, 10.0 / 25);
    for (int i : {6, 3, 4}) Spin1[i]->SetValue(10);
    KeloCalls::SetKeloProperty(k, SnapOn_p, true);
    forms::SetScreenMousePointer(0);
    // The boxes are ticked, not clicked: their handlers would set the snap
    // step from the grid box's spin and take the place of the box the user
    // clicked last.
    {
        WindowBusy busy;
        Option1[1]->SetValue(1);
    }
    KeloCalls::IsChanged(k, false);
    KeloCalls::Command(k, Ortho_On_c);
    {
        WindowBusy busy;
        Option1[14]->SetValue(1);
    }
    Menu_Undo->SetEnabled(false);
    Menu_Redo->SetEnabled(false);
    for (forms::MenuItem* m : {Menu_Ortho, Menu_Snap, Menu_Grid, Menu_Midpoint, Menu_Endpoint}) m->SetChecked(false);
    Menu_Nearest->SetChecked(true);
    KeloCalls::Command(k, Nearest_c);
    KeloCalls::Command(k, SelectAdd_c);
    Menu_Select_Add->SetChecked(true);

    HandOver::Items items;
    const HandOver::Result read = HandOver::Read(win32::AppPath(), items);
    if (read != HandOver::Result::Read) {
        forms::MsgBox(read == HandOver::Result::Missing
                          ? QString::fromUtf8("Δεν βρέθηκε το αρχείο Pelaths.txt στο φάκελο ") + win32::AppPath()
                          : QString::fromUtf8("Το αρχείο Pelaths.txt είναι ελλιπές"),
                      forms::vbExclamation);
        return false;
    }
    s.HandOverDrawing1 = items.drawing1;
    s.HandOverDrawing2 = items.drawing2;
    s.JobName = items.jobName;
    s.DrawingMode = items.mode;
    s.InstallationDrawing = items.installation;
    s.ParamText = s.InstallationDrawing ? s.HandOverDrawing1 : s.HandOverDrawing2;
    s.JobDbFile = s.JobName + QStringLiteral(".mdb");
    if (s.InstallationDrawing) {
        mez->SetEnabled(false);
        menu_Epipeda->SetEnabled(false);
    }
    const QString drawing = win32::FindNoCase(win32::AppPath(), s.ParamText);
    if (win32::FileExists(drawing)) {
        s.ParamText = drawing;
        KeloCalls::StartKelo(k, s.ParamText);
    } else {
        KeloCalls::StartKelo(k);
    }

    // A second opening replaces the first pair.
    if (s.PrintPositionRs) s.PrintPositionRs->Close();
    s.PrintPositionRs.reset();
    if (s.JobDatabase) s.JobDatabase->Close();
    s.JobDatabase.reset();
    const QString db = OpenJobDatabaseFile(s.JobDbFile);
    try {
        if (!win32::FileExists(db)) throw rt::Error(3024);
        s.JobDatabase = dao::OpenDatabase(db);
        s.PrintPositionRs = s.JobDatabase->OpenRecordset(QStringLiteral("select * from uesh_ektypvshs "),
                                                         dao::dbOpenDynaset);
        if (s.PrintPositionRs->IsEOF()) throw rt::Error(3021);
    } catch (const std::exception&) {
        // The editor goes on without the job's names; writes to the row are refused.
        if (s.PrintPositionRs) s.PrintPositionRs->Close();
        s.PrintPositionRs.reset();
        if (s.JobDatabase) s.JobDatabase->Close();
        s.JobDatabase.reset();
        forms::MsgBox(QString::fromUtf8("Δεν ανοίγει η βάση της εργασίας ") + db, forms::vbExclamation);
    }
    return true;
}

void SX_kentrikh::OpenDrawingDialog()
{
    // Any error here ends the entry without a message.
    try {
        CommonDialog1->FileName.clear();
        CommonDialog1->Flags = 2054;
        CommonDialog1->DialogTitle = QStringLiteral("Open File...");
        CommonDialog1->Filter = QStringLiteral("KLO Files (*.KLO)|*.KLO");
        // The entry opens the job's drawing again from its file, which would
        // let go of what was drawn since the last save: Cancel keeps the
        // drawing as it is, and changes are offered for saving first.
        if (!CommonDialog1->ShowOpen()) return;
        QString name = CommonDialog1->FileName;
        while (name.endsWith(u' ')) name.chop(1);
        if (name.isEmpty()) return;
        if (KeloCalls::IsChanged(*Kelo)) {
            if (AskToSaveChanges() != forms::vbNo) {
                DrawingSaved = true;
                SaveDrawingAndSnapshots();
                if (!DrawingSaved) return;     // not written: the drawing stays open as it is
            }
        }
        OpenHandOverDrawing(name);
    } catch (const std::exception&) {
    }
}

void SX_kentrikh::NewDrawing()
{
    KeloCalls::EndKelo(*Kelo);
    OpenHandOverDrawing(QString());
    if (Option1[0]->Value() != 0) KeloCalls::SetKeloProperty(*Kelo, GridOn_p, true);
}

bool SX_kentrikh::IsUnnamedDrawing()
{
    // TEMP.KLO in the control's temporary folder, whose name holds "@KL".
    QString name = KeloCalls::filename(*Kelo).toUpper();
    name.replace(u'\\', u'/');
    const QFileInfo info(name);
    return info.fileName() == QLatin1String("TEMP.KLO") && QFileInfo(info.path()).fileName().contains(QLatin1String("@KL"));
}

QString SX_kentrikh::DrawingFileName()
{
    return IsUnnamedDrawing() ? QString() : KeloCalls::filename(*Kelo);
}

} // namespace ruzadu
