/*
 * Compares closed outlines held as 1-based vertex arrays and builds such arrays from separate
 * segments. VertexCount decides how many vertices the bounds and equality tests visit, and
 * BoundsApart rests on two calls of VertexArraysBounds. The point-to-line distance works through
 * the geometry object that GeomOf picks.
 */
#include "control/store/prgSxd4_polygons.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/prgGlobals.h"

#include <algorithm>
#include <cmath>

namespace prgSxd4 {
namespace {

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

} // namespace

size_t VertexCount(const std::vector<float>& x, const std::vector<float>& y)
{
    return std::min(x.size(), y.size()) > 0 ? std::min(x.size(), y.size()) - 1 : 0;
}

cGeomLib& GeomOf(int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (cGeomLib* g = parts.GeomLib)
        return *g;
    // This fallback lives as long as the thread, so the returned reference must not be handed to
    // another thread.
    thread_local cGeomLib own;
    return own;
}

bool VertexArraysBounds(const std::vector<float>& x, const std::vector<float>& y, float& minX, float& minY,
                        float& maxX, float& maxY)
{
    const size_t n = VertexCount(x, y);
    if (n == 0)
        return false;
    // Seeding from vertex 1 keeps the origin out of the bounds of an outline that lies wholly away
    // from it.
    minX = maxX = x[1];
    minY = maxY = y[1];
    for (size_t i = 1; i <= n; ++i) {
        maxX = std::max(maxX, x[i]);
        minX = std::min(minX, x[i]);
        maxY = std::max(maxY, y[i]);
        minY = std::min(minY, y[i]);
    }
    LibMath::OrderRectS(minX, minY, maxX, maxY);
    return true;
}

bool BoundsApart(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                 const std::vector<float>& y2)
{
    Box a, b;
    if (!VertexArraysBounds(x1, y1, a.minX, a.minY, a.maxX, a.maxY) ||
        !VertexArraysBounds(x2, y2, b.minX, b.minY, b.maxX, b.maxY))
        return false;
    // A gap of 0.00005 still counts as meeting.
    auto beyond = [](float p, float q) { return p > q && std::abs(p - q) >= 0.0001f; };
    return beyond(a.minX, b.maxX) || beyond(a.minY, b.maxY) || beyond(b.minX, a.maxX) || beyond(b.minY, a.maxY);
}

bool SamePolygon(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                 const std::vector<float>& y2)
{
    const size_t n = VertexCount(x1, y1);
    if (n != VertexCount(x2, y2))
        return false;
    // The comparison goes index by index, so the same ring begun at another vertex is unequal; two
    // outlines without vertices are equal.
    for (size_t i = 1; i <= n; ++i)
        if (LibMath::SamePoint4(x1[i], y1[i], x2[i], y2[i]) == 0)
            return false;
    return true;
}

float PointLineDistance(float x1, float y1, float x2, float y2, float px, float py, int32_t klIndex)
{
    cGeomLib& geom = GeomOf(klIndex);
    float fx = 0, fy = 0, d = 0;
    geom.PerpendicularFoot(px, py, x1, y1, x2, y2, fx, fy);
    geom.Distance(fx, fy, px, py, d);
    return d;
}

bool LinesToVertexArrays(const std::vector<float>& segments, std::vector<float>& x, std::vector<float>& y,
                         std::vector<float>& z)
{
    const size_t upper = segments.empty() ? 0 : segments.size() - 1;
    // An upper index of 12 gives 2 segments. With 9 the quotient 1.5 rounds to 2, which needs 12
    // values, so the input is refused; with 8 it rounds to 1 and the last two values are ignored.
    const auto count = static_cast<size_t>(std::nearbyint(static_cast<double>(upper) / 6));
    if (count == 0 || upper < 6 * count)
        return false;
    auto at = [&](size_t segment, size_t value) { return segments[6 * (segment - 1) + value]; };
    x.assign(1, 0);
    y.assign(1, 0);
    z.assign(1, 0);
    auto push = [&](float vx, float vy, float vz) {
        x.push_back(vx);
        y.push_back(vy);
        z.push_back(vz);
    };
    if (count == 1) {
        if (LibMath::SamePoint4(at(1, 1), at(1, 2), at(1, 4), at(1, 5)) != 0)
            return false;
        push(at(1, 1), at(1, 2), at(1, 3));
        push(at(1, 4), at(1, 5), at(1, 6));
        push(at(1, 1), at(1, 2), at(1, 3));
        return true;
    }
    // Only start points are stored, because each has to match the end before it. A gap returns
    // with the arrays partly filled, so they are usable only after True.
    for (size_t i = 1; i <= count; ++i) {
        if (i >= 2 && LibMath::SamePoint4(at(i, 1), at(i, 2), at(i - 1, 4), at(i - 1, 5)) == 0)
            return false;
        push(at(i, 1), at(i, 2), at(i, 3));
    }
    if (LibMath::SamePoint4(at(count, 1), at(count, 2), x[1], y[1]) == 0)
        push(x[1], y[1], z[1]);
    return true;
}

} // namespace prgSxd4
