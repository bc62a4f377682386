/*
 * Compares closed outlines by converting their vertices to screen pixels, building platform
 * regions from them and testing points or intersections. PolygonsRelation tries the answers that
 * need no region first, then counts the second outline's vertices inside the first; it intersects
 * the two regions only when that count is zero. RegionsMeet asks just whether two regions share
 * pixels, after cutting each outline near the other's bounds. Region results hold for the current
 * view of the instance klIndex, so they can change with zoom.
 */
#include "control/render/prgSxd4_regions.h"

#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/render/prgSxd4_patterns.h"
#include "control/store/cModSxd.h"

#include <algorithm>
#include <cmath>

namespace prgSxd4 {
namespace {

size_t Count(const std::vector<float>& x, const std::vector<float>& y)
{
    return VertexCount(x, y);
}

void ScreenPoint(float x, float y, int32_t& px, int32_t& py, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // Without an engine object the outputs stay at (0, 0) instead of keeping what the caller had
    // in them.
    px = py = 0;
    if (cModSxd* sxd = parts.ModSxd)
        sxd->Links().SxdLngPoint(x, y, px, py);
}

// The outline's vertices on the screen; none for fewer than two.
std::vector<gdi::Point> ScreenPoints(const std::vector<float>& x, const std::vector<float>& y, int32_t klIndex)
{
    const size_t n = Count(x, y);
    if (n < 2)
        return {};
    std::vector<gdi::Point> points(n);
    // The arrays count from 1 and the points from 0: x[1], y[1] fill points[0].
    for (size_t i = 1; i <= n; ++i)
        ScreenPoint(x[i], y[i], points[i - 1].x, points[i - 1].y, klIndex);
    return points;
}

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The bounds touch by an edge line: exact equality, as the outlines share
// vertices there.
bool SharesEdgeLine(const Box& a, const Box& b)
{
    // Single coordinates are compared, not spans: a maxX of 10 against a minX of 10 counts
    // whatever the y ranges are.
    return a.maxX == b.minX || a.maxY == b.minY || a.minX == b.maxX || a.minY == b.maxY;
}

} // namespace

gdi::HRGN PolygonRegion(const std::vector<float>& x, const std::vector<float>& y, int32_t klIndex)
{
    const std::vector<gdi::Point> points = ScreenPoints(x, y, klIndex);
    if (points.size() < 2)
        return 0;
    // With winding fill, a part the outline goes round twice in the same direction stays inside;
    // alternate fill would leave a hole there.
    return gdi::CreatePolygonRgn(points, gdi::WINDING);
}

bool PointInRegionNear(gdi::HRGN region, int32_t px, int32_t py)
{
    if (gdi::PtInRegion(region, px, py))
        return true;
    // A region leaves out its right and bottom edge pixels: one spanning 0 to 10 holds 9 but not
    // 10, and a vertex at 10 passes through its neighbour 9.
    static constexpr int near[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& d : near)
        if (gdi::PtInRegion(region, px + d[0], py + d[1]))
            return true;
    return false;
}

bool PolygonsRelation(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                      const std::vector<float>& y2, int32_t& relation, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // Comes before the vertex count check, so identical outlines give In_p even when too short to
    // make a region.
    if (SamePolygon(x1, y1, x2, y2)) {
        relation = In_p;
        return true;
    }
    const size_t n1 = Count(x1, y1), n2 = Count(x2, y2);
    // A first outline without a side makes no region to test against.
    if (n1 < 2)
        return false;
    const cKeloDim* dim = parts.KeloDim;
    // The library gets the unrounded drawing coordinates, and its ok flag decides the return
    // value. Without a dimension object the regions below decide.
    if (dim && dim->KeloSynt < 1) {
        int16_t ok = 0;
        GeomOf(klIndex).PolygonRelation(x1, y1, x2, y2, relation, ok);
        return ok != 0;
    }
    // An empty second outline must stop here: further down, 0 vertices inside out of 0 would read
    // as In_p.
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
        // The bounds test in drawing units also rejects vertices that the one-pixel tolerance
        // alone would let in.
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
        // Out_p also covers a second outline that surrounds the first: it stands when all n1
        // vertices lie in or beside r2. The first one that doesn't, or a missing r2, makes it
        // Cross_p.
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
    // CombineRgn needs an existing region to write its result into, hence the empty rectangle.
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
            // With n1 = 4, four enclosed vertices leave Out_p, while three give Cross_p.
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

bool RegionsMeet(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                 const std::vector<float>& by, int32_t klIndex)
{
    // The two meet, if at all, within the bounds of each: an outline that
    // reaches far past the other's bounds (a turned shape seen close up
    // against the pick box) is cut to them and a margin first.
    std::vector<gdi::Point> pa = ScreenPoints(ax, ay, klIndex), pb = ScreenPoints(bx, by, klIndex);
    gdi::HRGN a = 0, b = 0;
    if (pa.size() >= 2 && pb.size() >= 2) {
        const auto cut = [](const std::vector<gdi::Point>& p, const std::vector<gdi::Point>& other) {
            // 64-bit bounds keep the margin arithmetic from overflowing near the int32 limits. If
            // the other outline spans x 100 to 300, the box runs from -924 to 1324.
            int64_t minX = other[0].x, minY = other[0].y, maxX = minX, maxY = minY;
            for (const gdi::Point& q : other) {
                minX = std::min<int64_t>(minX, q.x);
                maxX = std::max<int64_t>(maxX, q.x);
                minY = std::min<int64_t>(minY, q.y);
                maxY = std::max<int64_t>(maxY, q.y);
            }
            return PolygonInBox(p, minX - kRegionMargin, minY - kRegionMargin, maxX + kRegionMargin,
                                maxY + kRegionMargin);
        };
        const std::vector<gdi::Point> ca = cut(pa, pb), cb = cut(pb, pa);
        a = gdi::CreatePolygonRgn(ca, gdi::WINDING);
        b = gdi::CreatePolygonRgn(cb, gdi::WINDING);
    }
    const gdi::HRGN both = gdi::CreateRectRgn(0, 0, 0, 0);
    // Stays the result when an outline has fewer than two points or a region is missing, so the
    // answer is then False.
    int kind = gdi::RGN_ERROR;
    if (a && b && both)
        kind = gdi::CombineRgn(both, a, b, gdi::RGN_AND);
    for (gdi::HRGN r : {a, b, both})
        if (r)
            gdi::DeleteObject(r);
    return kind == gdi::SIMPLEREGION || kind == gdi::COMPLEXREGION;
}

} // namespace prgSxd4
