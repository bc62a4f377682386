// "Fill": the selected polylines, shapes and ellipses rebuilt as shapes of
// the fill chosen in "Select Fill Type", keeping each item's pen and layer;
// the new shapes and the deletion of the old items are one undo step.
#include "editor/FrmFillType.h"
#include "editor/SX_kentrikh.h"
#include "control/common/cGeomLib.h"
#include "platform/win32/Win32.h"

namespace ruzadu {

namespace {

constexpr int32_t FillPolyline = 3, FillEllipse = 5, FillShape = 7;
constexpr int32_t FillEllipsePoints = 72;

// Whatever way the rebuild ends, later edits make undo steps of their own.
struct FillUndoClose {
    KeloCalls::Target& k;
    ~FillUndoClose() { KeloCalls::ContinueUndo(k, false); }
};

} // namespace

bool SX_kentrikh::ChangeSelectionFill()
{
    KeloCalls::Target& k = *Kelo;
    if (!KeloCalls::isSelected(k)) return false;
    KeloCalls::ShapeFill fill;
    {
        FrmFillType dialog(this);
        dialog.m_OptDir = win32::AppPath() + QLatin1Char('/');
        dialog.m_Kelo = &k;
        dialog.ShowModal();
        dialog.m_Kelo = nullptr;
        if (dialog.fOk != -1) return false;
        fill = dialog.Fill();
    }
    FillUndoClose close{k};
    std::unique_ptr<com::Object> made;
    if (!com::Create("Kelo.cGeomLib", made).Ok()) return false;
    auto* geom = dynamic_cast<cGeomLib*>(made.get());
    if (!geom) return false;
    std::vector<int32_t> handles{0};
    const int32_t n = KeloCalls::GetSelectedHandlesArr(k, handles);
    std::vector<int32_t> replaced{0};
    for (int32_t j = 1; j <= n && size_t(j) < handles.size(); ++j) {
        const int32_t h = handles[size_t(j)];
        int16_t colour = 0, width = 0, style = 0, layer = 0;
        int32_t type = 0;
        std::vector<float> data;
        if (!KeloCalls::GetAttributes(k, h, colour, width, style, layer) ||
            !KeloCalls::GetProperties(k, h, type, data))
            continue;
        cGeomLib::Array x, y, z;
        if (type == FillPolyline || type == FillShape) {
            // The vertices as x, y, z triples from element 1.
            cGeomLib::Array points{0};
            points.insert(points.end(), data.begin(), data.end());
            if (geom->PointsToArrays(points, x, y, z) != -1) continue;
        } else if (type == FillEllipse) {
            // The ellipse's box: its lower-left and upper-right corners.
            if (data.size() < 5) continue;
            const float aR = (data[3] - data[0]) / 2, bR = (data[4] - data[1]) / 2;
            if (geom->EllipsePoints(data[0] + aR, data[1] + bR, aR, bR, FillEllipsePoints, x, y, z) != -1) continue;
        } else {
            continue;
        }
        if (KeloCalls::Add_ShapeFilled(k, x, y, z, fill, colour, width, style, layer) == 0) continue;
        replaced.push_back(h);
        // The later shapes and the deletion join the first shape's undo step.
        if (replaced.size() == 2) KeloCalls::ContinueUndo(k, true);
    }
    if (replaced.size() < 2) return false;
    KeloCalls::DeleteItems(k, replaced);
    return true;
}

} // namespace ruzadu
