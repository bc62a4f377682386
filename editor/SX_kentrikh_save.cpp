// Saving the drawing under its hand-over name and writing its snapshots,
// the metafiles Tavlora prints; the hidden "Save As".
#include "editor/EditorSettings.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/Snapshots.h"
#include "editor/WindowBusy.h"
#include "platform/forms/CommonDialog.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"

#include <QFile>

namespace ruzadu {

namespace {

// Puts the layer table and the pixel widths back on every way out of a
// save, an error inside it too.
class SaveRestore {
public:
    SaveRestore(KeloCalls::Target& k, RuzaduState& s) : k_(k), s_(s), states_(s.LayerStatus) {}
    ~SaveRestore()
    {
        try {
            if (s_.LayerStatus != states_) {
                s_.LayerStatus = states_;
                KeloCalls::SetLayers(k_, s_.LayerNames, s_.LayerStatus);
            }
            KeloCalls::SetKeloProperty(k_, PixelWidth_MM_p, s_.ScreenPixelWidth);
            KeloCalls::SetKeloProperty(k_, ShowRealPixelWidth_p, false);
            KeloCalls::Refresh(k_);
        } catch (const std::exception&) {
        }
    }
    SaveRestore(const SaveRestore&) = delete;
    SaveRestore& operator=(const SaveRestore&) = delete;

private:
    KeloCalls::Target& k_;
    RuzaduState& s_;
    Snapshots::LayerStates states_;
};

} // namespace

void SX_kentrikh::SaveDrawingAndSnapshots()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    const QString app = win32::AppPath();
    WindowBusy busy;
    KeloCalls::SetKeloProperty(k, ShowRealPixelWidth_p, true);
    KeloCalls::SetKeloProperty(k, PixelWidth_MM_p, s.PrinterPixelWidth);
    {
        SaveRestore restore(k, s);
        const Snapshots::LayerStates user = s.LayerStatus;
        const auto send = [&](const Snapshots::LayerStates& states) {
            s.LayerStatus = states;
            KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
        };
        // The floor plan's file holds what layer 0 shows of the plan's layers.
        if (!s.InstallationDrawing) send(Snapshots::DrawingStates(user));
        // Under the hand-over name, in the case it already has on the disk.
        s.ParamText = win32::FindNoCase(app, s.InstallationDrawing ? s.HandOverDrawing1 : s.HandOverDrawing2);
        // The control writes its drawings with the extension ".KLO", whatever
        // the name it is given ends in. A drawing of this job under another
        // case (a copied job, a restored backup: "_2.klo") would stay beside
        // the new file, and Tavlora, which finds the job's drawings without
        // regard to case, would copy and back up that old one: it becomes
        // the file the control then writes over.
        const QString written = (s.ParamText.endsWith(QStringLiteral(".klo"), Qt::CaseInsensitive)
                                     ? s.ParamText.chopped(4) : s.ParamText) + QStringLiteral(".KLO");
        if (written != s.ParamText && QFile::exists(s.ParamText) && !QFile::exists(written)
            && QFile::rename(s.ParamText, written))
            s.ParamText = written;
        // The control writes a drawing into its drawings folder only: for
        // the save that is the editor's folder, then the block folder again.
        KeloCalls::DirsSet(k, QString(), app, QString(), QString());
        DrawingSaved = KeloCalls::SaveAs(k, s.ParamText);
        KeloCalls::DirsSet(k, QString(), KeloFolders[1], QString(), QString());
        // The snapshots show the screen even when the file was not written.
        if (!DrawingSaved) ShowWindowBalloon(QString::fromUtf8("Το σχέδιο δεν φυλάχτηκε"));
        for (int suffix : Snapshots::Suffixes(s.InstallationDrawing)) {
            // The installation drawing shows the layers as the user left them.
            if (!s.InstallationDrawing) send(Snapshots::StatesFor(user, false, suffix));
            const QString target = win32::FindNoCase(app, Snapshots::FileName(s.JobName, suffix));
            if (QFile::exists(target) && !QFile::remove(target)) {
                ShowWindowBalloon(QString::fromUtf8("Δεν μπόρεσα να γράψω το ") + target);
                continue;
            }
            if (!WriteSnapshotWmf()) continue;
            // Staged and renamed: Tavlora never reads half a metafile.
            QFile work(win32::FindNoCase(app, QStringLiteral("1.wmf")));
            if (!work.open(QIODevice::ReadOnly) || win32::SaveBytes(target, work.readAll()) != 0)
                ShowWindowBalloon(QString::fromUtf8("Δεν μπόρεσα να γράψω το ") + target);
        }
    }
}

bool SX_kentrikh::WriteSnapshotWmf()
{
    KeloCalls::Target& k = *Kelo;
    std::vector<int32_t> all{0};
    KeloCalls::SelectItems(k, all);
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    KeloCalls::GetSelectRegionBorders(k, xMin, yMin, xMax, yMax);
    // A drawing too large for the metafile's frame is shrunk into it, never left without a snapshot.
    const auto [width, height] = Snapshots::MetafileFrame(xMax - xMin, yMax - yMin);
    const bool written = KeloCalls::PrintToWMF(k, win32::PathJoin(win32::AppPath(), QStringLiteral("1.wmf")), width,
                                               height, false, xMin, yMin, xMax, yMax, 1.0f);
    KeloCalls::Command(k, Cancel_c);
    return written;
}

QString SX_kentrikh::SaveDrawingAs()
{
    try {
        CommonDialog1->FileName.clear();
        CommonDialog1->CancelError = true;
        CommonDialog1->DialogTitle = QStringLiteral("Save As...");
        CommonDialog1->Filter = QStringLiteral("Kelo Files (*.KLO)|*.KLO");
        CommonDialog1->ShowSave();
        const QString name = CommonDialog1->FileName;
        if (!name.isEmpty() && KeloCalls::SaveAs(*Kelo, name)) return name;
    } catch (const std::exception&) {
    }
    return QString();
}

} // namespace ruzadu
