// The user symbols of the block folder on the side panel's list; the
// selection copied into a layer; the wall bands.
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/Snapshots.h"
#include "editor/WindowBusy.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cGeomLib.h"
#include "control/shell/cKelo.h"
#include "platform/forms/Controls.h"
#include "platform/forms/TabControl.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/kentriko.h"

#include <QFileInfo>

#include <algorithm>

namespace ruzadu {

void SX_kentrikh::FillSymbolList()
{
    List1->Clear();
    const QString folder = win32::PathJoin(win32::AppPath(), QStringLiteral("block"));
    // By name, letter case ignored: the folder itself keeps no order.
    QStringList files = win32::ListFiles(folder, QStringLiteral("*"));
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // A folder that cannot be opened is told like a stray file.
    const QFileInfo info(folder);
    bool stray = !info.isDir() || !info.isReadable();
    for (const QString& file : files) {
        QString name;
        int32_t stamp = 0;
        switch (Snapshots::ParseSymbolFile(file, name, stamp)) {
        case Snapshots::SymbolFile::Symbol:
            List1->AddItem(name);
            List1->SetItemData(List1->ListCount() - 1, stamp);
            break;
        case Snapshots::SymbolFile::BadStamp: stray = true; break;
        case Snapshots::SymbolFile::NotASymbol: break;
        }
    }
    // A stray file is told once; the good ones stay listed.
    if (stray)
        kentriko::ShowBalloon(this, List1, Tab1[1], *Bal1[0], 1000, List1->Top(),
                              QString::fromUtf8("Πρόβλημα με τα αρχεία συμβόλων. Καλέστε βοήθεια"));
}

void SX_kentrikh::CopySelectionToLayer(int16_t layer)
{
    WindowBusy busy;
    if (!busy) return;
    KeloCalls::Target& k = *Kelo;
    KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
    // Nothing selected: nothing to copy, nothing to tell.
    if (SelectedHandles.size() <= 1) return;
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    KeloCalls::GetBoundsSelectedItems(k, xMin, yMin, zMin, xMax, yMax, zMax);
    // The base point at the lower-left corner of the selection: a paste at
    // (0, 0) puts each copy over its original.
    CopyBlock = KeloCalls::Copy_Kelo(k, SelectedHandles, xMin, yMin);
    std::vector<int32_t> copies{0};
    const bool done = !CopyBlock.isEmpty() && KeloCalls::Paste_Kelo(k, 0, 0, CopyBlock, copies)
                      && KeloCalls::ChangeLayer(k, copies, layer);
    if (!done)
        kentriko::ShowBalloon(this, cKelo1, nullptr, *Bal1[0], cKelo1->width() * forms::TwipsPerPixel / 2, 1000,
                              QString::fromUtf8("Η λειτουργία απέτυχε προσπαθήστε ξανά"));
}

void SX_kentrikh::LinesToWalls()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    std::vector<int32_t> all{0};
    const int32_t total = KeloCalls::GetAllHandlesArr(k, all);
    // Nothing new, or items deleted since the command began: nothing to turn.
    if (total <= WallBaseCount || int32_t(all.size()) <= total) return;
    WindowBusy busy;
    if (!geomLib_) {
        std::unique_ptr<com::Object> made;
        if (!com::Create("Kelo.cGeomLib", made).Ok()) return;
        geomLib_ = std::move(made);
    }
    auto* geom = dynamic_cast<cGeomLib*>(geomLib_.get());
    if (!geom) return;
    for (int32_t i = WallBaseCount + 1; i <= total; ++i) {
        std::vector<int32_t> work{0, all[size_t(i)]};
        KeloCalls::SelectItems(k, work);
        float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
        KeloCalls::GetBoundsSelectedItems(k, xMin, yMin, zMin, xMax, yMax, zMax);
        float x1 = xMin, y1 = yMin, x2 = xMax, y2 = yMax;
        // A line gives the band along itself, whichever way it falls: the
        // diagonal of its extents is the line only when it rises. Its data
        // are its two end points, x, y, z each; the left one (the lower of
        // two above each other) comes first.
        int32_t type = 0;
        std::vector<float> data;
        if (KeloCalls::GetProperties(k, work[1], type, data) && type == Line_i && data.size() >= 6) {
            const bool swap = data[3] < data[0] || (data[3] == data[0] && data[4] < data[1]);
            x1 = swap ? data[3] : data[0];
            y1 = swap ? data[4] : data[1];
            x2 = swap ? data[0] : data[3];
            y2 = swap ? data[1] : data[4];
        }
        float angle = 0;
        geom->AngleOfPoint(x1, y1, x2, y2, angle);
        std::vector<float> x(5, 0), y(5, 0), z(5, 0);
        x[1] = x1;
        y[1] = y1;
        x[4] = x2;
        y[4] = y2;
        geom->PolarPoint(x1, y1, 2, angle + 90, x[2], y[2]);
        geom->PolarPoint(x2, y2, 2, angle + 90, x[3], y[3]);
        KeloCalls::Add_Shape(k, x, y, z, 1, 1, 0, s.CurrentPenLayer);
        KeloCalls::DeleteItems(k, work);
    }
}

} // namespace ruzadu
