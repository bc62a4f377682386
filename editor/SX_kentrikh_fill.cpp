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

// An ellipse's data: its box as drawn (0..5), its own centre and radii
// before any transform (6..11), its start and end points (12..17) and the
// transform, column by column (18..26).
constexpr size_t FillCentre = 6, FillRadii = 9, FillMatrix = 18, FillEllipseData = 27;

bool FillTransformed(const std::vector<float>& d)
{
    if (d.size() < FillEllipseData) return false;
    static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (size_t i = 0; i < 9; ++i)
        if (d[FillMatrix + i] != identity[i]) return true;
    return false;
}

// The outline's points (from element 1) carried by the ellipse's transform.
void FillTransform(const std::vector<float>& d, cGeomLib::Array& x, cGeomLib::Array& y)
{
    const float* m = &d[FillMatrix];
    for (size_t i = 1; i < x.size() && i < y.size(); ++i) {
        const float px = x[i], py = y[i];
        x[i] = m[0] * px + m[3] * py + m[6];
        y[i] = m[1] * px + m[4] * py + m[7];
    }
}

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
            // A turned ellipse's box is that of its turned outline, which
            // would give a wrong ellipse: its own centre and radii and its
            // transform give the outline.
            if (FillTransformed(data)) {
                if (geom->EllipsePoints(data[FillCentre], data[FillCentre + 1], data[FillRadii], data[FillRadii + 1],
                                        FillEllipsePoints, x, y, z) != -1)
                    continue;
                FillTransform(data, x, y);
            } else {
                const float aR = (data[3] - data[0]) / 2, bR = (data[4] - data[1]) / 2;
                if (geom->EllipsePoints(data[0] + aR, data[1] + bR, aR, bR, FillEllipsePoints, x, y, z) != -1)
                    continue;
            }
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
