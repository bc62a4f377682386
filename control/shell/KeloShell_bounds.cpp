// The surface size members, the four sets of bounds and the bracket around
// the item-creating members.
#include "control/shell/KeloShell.h"

#include "control/common/cHandle.h"
#include "control/common/StoreLimits.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

void Unpack(const float (&b)[6], float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    xMin = b[0], yMin = b[1], zMin = b[2], xMax = b[3], yMax = b[4], zMax = b[5];
}

// A side of a zoom window the view can map: both ends numbers, and the side
// wide enough that its pixels stay steps a Single can tell apart at its
// ends, and not narrower than 1e-10 units (narrower, every other item of
// the drawing lies billions of pixels away and the scale itself breaks down).
bool ZoomSideMappable(float a, float b)
{
    const float side = std::fabs(b - a);
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(side) && side >= 1e-10f &&
           side >= std::max(std::fabs(a), std::fabs(b)) * 1e-6f;
}

// A side no narrower than the one the view shows now, and at no finer scale
// for where it lies: a zoom out of a window that the scroll bars carried to
// larger coordinates, where a window that narrow could not be asked for. The
// view maps it as well as the one it shows, and refusing it would leave the
// user no way out but showing all.
bool ZoomSideNoFinerThanShown(float a, float b, float shownA, float shownB)
{
    const double side = std::fabs(double(b) - a), shown = std::fabs(double(shownB) - shownA);
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(b - a) || !std::isfinite(shown) || !(shown > 0) ||
        side < shown)
        return false;
    const double at = std::max(std::fabs(double(a)), std::fabs(double(b)));
    const double shownAt = std::max(std::fabs(double(shownA)), std::fabs(double(shownB)));
    return side * shownAt >= shown * at;
}

// Six bounds the drawing can hold: numbers no farther out than the store
// keeps a coordinate. Past it (or no number at all) the area or the extents
// could never be shown, and the zoom range worked out from them breaks down.
bool BoundsStorable(float xMin, float yMin, float zMin, float xMax, float yMax, float zMax)
{
    return CoordinatesStorable({xMin, yMin, zMin, xMax, yMax, zMax});
}

} // namespace

int32_t KeloShell::Width()
{
    return host_.NavWidth();
}

void KeloShell::Width(int32_t twips)
{
    host_.SetIndex();
    host_.NavWidth(std::max(0, twips));
    if (!fSessionOn)
        host_.PropertyChanged("Width");
}

int32_t KeloShell::Height()
{
    return host_.NavHeight();
}

void KeloShell::Height(int32_t twips)
{
    host_.SetIndex();
    host_.NavHeight(std::max(0, twips));
    if (!fSessionOn)
        host_.PropertyChanged("Height");
}

int32_t KeloShell::SurfaceWidth()
{
    return std::max(0, host_.ScaleWidthPixels() - 1);
}

int32_t KeloShell::SurfaceHeight()
{
    return std::max(0, host_.ScaleHeightPixels() - 1);
}

void KeloShell::CalcBoundsDrawing()
{
    if (Guard())
        host_.BoundsDrawing_Calc();
}

bool KeloShell::GetBoundsSelectedItems(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    return Guard() && host_.BoundsSelectedItems_Get(xMin, yMin, zMin, xMax, yMax, zMax);
}

bool KeloShell::SetBoundsStretch(float& xMin, float& yMin, float& xMax, float& yMax)
{
    if (!Guard() || xMin == xMax || yMin == yMax)
        return false;
    host_.BoundsStretch_Set(xMin, yMin, xMax, yMax);
    return true;
}

bool KeloShell::GetBoundsDrawing(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    if (!Guard())
        return false;
    float b[6];
    host_.GetDrawingExtents(b);
    Unpack(b, xMin, yMin, zMin, xMax, yMax, zMax);
    return true;
}

bool KeloShell::SetBoundsDrawing(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    if (!Guard() || xMin == xMax || yMin == yMax || !BoundsStorable(xMin, yMin, zMin, xMax, yMax, zMax))
        return false;
    float a[6];
    host_.GetDrawingArea(a);
    bool widened = false;
    auto widen = [&](float& bound, float value, bool below) {
        if (below ? value < bound : value > bound) {
            bound = value;
            widened = true;
        }
    };
    widen(a[0], xMin, true);
    widen(a[1], yMin, true);
    widen(a[3], xMax, false);
    widen(a[4], yMax, false);
    if (widened)
        SetBoundsKelo(a[0], a[1], a[2], a[3], a[4], a[5]);
    host_.SetDrawingExtents({xMin, yMin, zMin, xMax, yMax, zMax});
    return true;
}

bool KeloShell::GetBoundsKelo(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    if (!Guard())
        return false;
    float b[6];
    host_.GetDrawingArea(b);
    Unpack(b, xMin, yMin, zMin, xMax, yMax, zMax);
    return true;
}

bool KeloShell::SetBoundsKelo(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    if (!Guard() || xMin == xMax || yMin == yMax || !BoundsStorable(xMin, yMin, zMin, xMax, yMax, zMax))
        return false;
    KeloInstance* in = host_.Instance();
    if (!in)
        return false;
    cKeloDim& dim = in->Dim();
    dim.fNotNormalizeZoom = true;
    host_.SetDrawingArea({xMin, yMin, zMin, xMax, yMax, zMax});
    dim.fNotNormalizeZoom = false;
    float zx1 = xMin, zy1 = yMin, zx2 = xMax, zy2 = yMax;
    in->Store().NormalizeZoomRange(zx1, zy1, zx2, zy2);
    // Show all as the Command property gives it: what the interpreter was
    // collecting for the old area is dropped.
    host_.DispatchCommand(3); // All_c
    EraseEngineArrays();
    fFullBars = true;
    host_.UpdateScrollBars();
    return true;
}

bool KeloShell::GetBoundsZoom(float& zxMin, float& zyMin, float& zxMax, float& zyMax)
{
    if (!Guard())
        return false;
    host_.GetZoomWindow(zxMin, zyMin, zxMax, zyMax);
    return true;
}

bool KeloShell::SetBoundsZoom(float& zxMin, float& zyMin, float& zxMax, float& zyMax)
{
    if (!Guard() || zxMin == zxMax || zyMin == zyMax)
        return false;
    KeloInstance* in = host_.Instance();
    if (!in)
        return false;
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    host_.GetZoomWindow(sx1, sy1, sx2, sy2);
    if ((!ZoomSideMappable(zxMin, zxMax) && !ZoomSideNoFinerThanShown(zxMin, zxMax, sx1, sx2)) ||
        (!ZoomSideMappable(zyMin, zyMax) && !ZoomSideNoFinerThanShown(zyMin, zyMax, sy1, sy2)))
        return false;
    if (zxMin > zxMax)
        std::swap(zxMin, zxMax);
    if (zyMin > zyMax)
        std::swap(zyMin, zyMax);
    host_.SetZoomWindow(zxMin, zyMin, zxMax, zyMax);
    host_.SetNewZoomBounds(zxMin, zxMax, zyMin, zyMax);
    if (!fLensRender)
        host_.UpdateScrollBars();
    in->Dim().ZoomChange = true;
    PumpEvents();
    return true;
}

void KeloShell::BeginApiAction()
{
    if (KeloInstance* in = host_.Instance())
        in->Dim().StopActionsOn = true;
}

void KeloShell::EndApiAction()
{
    KeloInstance* in = host_.Instance();
    if (!in)
        return;
    in->Handles().EraseNewHandles();
    EraseEngineArrays();
    in->Dim().StopActionsOn = false;
    if (in->Dim().MagnifyOn)
        host_.CloseMagnifier();
}
