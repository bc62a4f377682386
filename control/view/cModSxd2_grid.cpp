// The background grid of the shown window and the snap of a point to the
// snap grid.
#include "control/store/cModSxd2.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The drawing steps of the grid: k times the grid steps for the first k that
// puts neighbouring grid points at least 2 pixels apart in both directions.
// False when no k does within the view's pixel size (a scale of 0, or steps
// too small for the Single coordinates).
bool GridDensity(cModSxd& sxd, float sx, float sy, float stepX, float stepY, float& dx, float& dy)
{
    if (sxd.synt == 0 || sxd.Xhorind == 0)
        return false;
    float x0 = sx, y0 = sy;
    int16_t p0x = 0, p0y = 0;
    sxd.SxdIntPoint(x0, y0, p0x, p0y);
    const double limitX = std::abs(double(sxd.xmaxv) - sxd.xminv) + 2;
    const double limitY = std::abs(double(sxd.ymaxv) - sxd.yminv) + 2;
    // No k whose steps span 1 pixel or less in either direction can part
    // two grid points by 2: the search starts past them. A window far wider
    // than its grid steps (a plot of huge coordinates, a far zoom) would
    // otherwise count every step up to there, which is no end in practice;
    // such a start is walked in strides of a 65,536th of it, and a search
    // that finds nothing in a bounded number of strides draws no grid.
    const double perX = std::fabs(double(stepX) * sxd.Xhorind), perY = std::fabs(double(stepY) * sxd.synt);
    double k = 1;
    if (perX > 0 && perY > 0 && std::isfinite(perX) && std::isfinite(perY))
        k = std::max(1.0, std::floor(1 / std::min(perX, perY)));
    const double stride = std::max(1.0, std::floor(k / 65536));
    for (int32_t tries = 0; tries < (1 << 20); ++tries, k += stride) {
        float x = static_cast<float>(sx + k * stepX), y = static_cast<float>(sy + k * stepY);
        int16_t px = 0, py = 0;
        sxd.SxdIntPoint(x, y, px, py);
        if (std::abs(px - p0x) >= 2 && std::abs(py - p0y) >= 2) {
            dx = static_cast<float>(k * stepX);
            dy = static_cast<float>(k * stepY);
            return true;
        }
        if (k * perX > limitX && k * perY > limitY)
            return false;
    }
    return false;
}

} // namespace

void cModSxd2::ShowSxdGriD(float& stepX, float& stepY, int16_t& colour, float& minx, float& miny, float& maxx,
                           float& maxy)
{
    if (static_cast<float>(stepX * stepY) == 0)
        return;
    // The loops climb by the steps up to the window's top corner: a step
    // below 0 or not a number would never get there.
    if (!(stepX > 0) || !(stepY > 0))
        return;
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    PainterCalls& p = Painter();
    float sx = minx, sy = miny;
    prgSxd4::RoundToStep(sx, sy, stepX, stepY);
    float dx = 0, dy = 0;
    if (!GridDensity(sxd, sx, sy, stepX, stepY, dx, dy))
        return;

    const int32_t oldMode = p.DrawMode();
    p.DrawMode(prop.GridMaskPen());
    const bool oldPause = dim.PauseRepainted;
    dim.GridIsDrawingNow = true;
    dim.PauseRepainted = true;
    p.MouseHide();
    auto map = [&sxd](float x, float y, int16_t& px, int16_t& py) { sxd.SxdIntPoint(x, y, px, py); };
    // A step the Single coordinate cannot take any more ends the loop.
    auto next = [](float& v, float step) {
        const float n = v + step;
        const bool moved = n != v;
        v = n;
        return moved;
    };
    if (prop.GridLinesOn()) {
        // Vertical lines at x from the start, then horizontal ones at y.
        auto lines = [&](float from, float last, float step, bool vertical) {
            for (float v = from; v <= last;) {
                int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                map(vertical ? v : minx, vertical ? miny : v, x1, y1);
                map(vertical ? v : maxx, vertical ? maxy : v, x2, y2);
                p.KeloLine(x1, y1, x2, y2, colour, 0);
                if (!next(v, step))
                    break;
            }
        };
        lines(sx, maxx, dx, true);
        lines(sy, maxy, dy, false);
    } else {
        for (float x = sx; x <= maxx;) {
            for (float y = sy; y <= maxy;) {
                int16_t px = 0, py = 0;
                map(x, y, px, py);
                p.KeloPSet(px, py, colour, 0);
                if (!next(y, dy))
                    break;
            }
            if (!next(x, dx))
                break;
        }
    }
    dim.PauseRepainted = oldPause;
    p.DrawMode(oldMode);
    dim.GridIsDrawingNow = false;
    p.MouseShow();
}

void cModSxd2::StrogSnap(int16_t& snapFlag, float& stepX, float& stepY, float& x, float& y, int16_t& maa)
{
    if (snapFlag == 0)
        return;
    if (static_cast<float>(stepX * stepY) == 0) {
        snapFlag = 0;
        return;
    }
    maa = prgSxd4::SnapToGrid(x, y, klIndex()) ? 1 : 0;
}
