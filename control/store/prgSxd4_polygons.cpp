#include "control/store/prgSxd4_polygons.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd.h"

#include <algorithm>
#include <cmath>

namespace prgSxd4 {
namespace {

size_t Count(const std::vector<float>& x, const std::vector<float>& y)
{
    return std::min(x.size(), y.size()) > 0 ? std::min(x.size(), y.size()) - 1 : 0;
}

cGeomLib& GeomOf(int32_t klIndex)
{
    if (cGeomLib* g = prgGlobals::EntryOf(prgGlobals::oGeomLib, klIndex))
        return *g;
    thread_local cGeomLib own;
    return own;
}

void ScreenPoint(float x, float y, int32_t& px, int32_t& py, int32_t klIndex)
{
    px = py = 0;
    if (cModSxd* sxd = prgGlobals::EntryOf(prgGlobals::oModSxd, klIndex))
        sxd->Links().SxdLngPoint(x, y, px, py);
}

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The bounds touch by an edge line: exact equality, as the outlines share
// vertices there.
bool SharesEdgeLine(const Box& a, const Box& b)
{
    return a.maxX == b.minX || a.maxY == b.minY || a.minX == b.maxX || a.minY == b.maxY;
}

} // namespace

bool VertexArraysBounds(const std::vector<float>& x, const std::vector<float>& y, float& minX, float& minY,
                        float& maxX, float& maxY)
{
    const size_t n = Count(x, y);
    if (n == 0)
        return false;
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
    auto beyond = [](float p, float q) { return p > q && std::abs(p - q) >= 0.0001f; };
    return beyond(a.minX, b.maxX) || beyond(a.minY, b.maxY) || beyond(b.minX, a.maxX) || beyond(b.minY, a.maxY);
}

bool SamePolygon(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                 const std::vector<float>& y2)
{
    const size_t n = Count(x1, y1);
    if (n != Count(x2, y2))
        return false;
    for (size_t i = 1; i <= n; ++i)
        if (LibMath::SamePoint4(x1[i], y1[i], x2[i], y2[i]) == 0)
            return false;
    return true;
}

gdi::HRGN PolygonRegion(const std::vector<float>& x, const std::vector<float>& y, int32_t klIndex)
{
    const size_t n = Count(x, y);
    if (n < 2)
        return 0;
    std::vector<gdi::Point> points(n);
    for (size_t i = 1; i <= n; ++i)
        ScreenPoint(x[i], y[i], points[i - 1].x, points[i - 1].y, klIndex);
    return gdi::CreatePolygonRgn(points, gdi::WINDING);
}

bool PointInRegionNear(gdi::HRGN region, int32_t px, int32_t py)
{
    if (gdi::PtInRegion(region, px, py))
        return true;
    static constexpr int near[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& d : near)
        if (gdi::PtInRegion(region, px + d[0], py + d[1]))
            return true;
    return false;
}

bool PolygonsRelation(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                      const std::vector<float>& y2, int32_t& relation, int32_t klIndex)
{
    if (SamePolygon(x1, y1, x2, y2)) {
        relation = In_p;
        return true;
    }
    const size_t n1 = Count(x1, y1), n2 = Count(x2, y2);
    // A first outline without a side makes no region to test against.
    if (n1 < 2)
        return false;
    const cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, klIndex);
    if (dim && dim->KeloSynt < 1) {
        int16_t ok = 0;
        GeomOf(klIndex).PolygonRelation(x1, y1, x2, y2, relation, ok);
        return ok != 0;
    }
    if (n2 == 0)
        return false;
    if (BoundsApart(x1, y1, x2, y2)) {
        relation = Out_p;
        return true;
    }
    auto pixel = [&](float x, float y) {
        int32_t px = 0, py = 0;
        ScreenPoint(x, y, px, py, klIndex);
        return std::pair{px, py};
    };
    auto inRegion = [&](gdi::HRGN r, float x, float y) {
        const auto [px, py] = pixel(x, y);
        return PointInRegionNear(r, px, py);
    };

    Box b1, b2;
    size_t inside = 0;
    if (const gdi::HRGN r1 = PolygonRegion(x1, y1, klIndex)) {
        VertexArraysBounds(x1, y1, b1.minX, b1.minY, b1.maxX, b1.maxY);
        for (size_t i = 1; i <= n2; ++i)
            if (!PointOutsideBox(x2[i], y2[i], b1.minX, b1.minY, b1.maxX, b1.maxY) && inRegion(r1, x2[i], y2[i]))
                ++inside;
        gdi::DeleteObject(r1);
    }
    if (inside == n2) {
        relation = In_p;
        return true;
    }
    VertexArraysBounds(x2, y2, b2.minX, b2.minY, b2.maxX, b2.maxY);
    if (inside > 0) {
        if (SharesEdgeLine(b1, b2)) {
            relation = ExtContact_p;
            return true;
        }
        relation = Out_p;
        const gdi::HRGN r2 = PolygonRegion(x2, y2, klIndex);
        for (size_t i = 1; i <= n1; ++i) {
            if (!r2 || !inRegion(r2, x1[i], y1[i])) {
                relation = Cross_p;
                break;
            }
        }
        if (r2)
            gdi::DeleteObject(r2);
        return true;
    }
    relation = Out_p;
    if (SharesEdgeLine(b1, b2)) {
        relation = ExtContact_p;
        return true;
    }
    const gdi::HRGN r2 = PolygonRegion(x2, y2, klIndex), r1 = PolygonRegion(x1, y1, klIndex);
    const gdi::HRGN meet = gdi::CreateRectRgn(0, 0, 0, 0);
    const int kind = gdi::CombineRgn(meet, r2, r1, gdi::RGN_AND);
    bool crossing = false;
    if (kind == gdi::SIMPLEREGION || kind == gdi::COMPLEXREGION) {
        // Met, unless the first lies wholly inside the second.
        crossing = true;
        if (const gdi::HRGN around = PolygonRegion(x2, y2, klIndex)) {
            size_t enclosed = 0;
            for (size_t i = 1; i <= n1; ++i)
                enclosed += inRegion(around, x1[i], y1[i]);
            crossing = enclosed != n1;
            gdi::DeleteObject(around);
        }
    }
    for (gdi::HRGN r : {r1, r2, meet})
        if (r)
            gdi::DeleteObject(r);
    if (crossing)
        relation = Cross_p;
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
