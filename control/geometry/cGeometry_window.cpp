// Whether an entity crosses or reaches into a rectangular window given by
// two opposite corners. A crossing is an intersection point marked as lying
// on both the side and the entity.
#include "control/geometry/cGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t kWindowOnBoth = 0xFF0000;

// The sides, always tried in this order: left, bottom, top, right. Each end
// keeps the Attr of the corner it starts from.
std::array<GeoLine, 4> WindowSides(const GeoLine& window)
{
    const GeoPoint& a = window.P1;
    const GeoPoint& b = window.P2;
    auto at = [](const GeoPoint& from, float x, float y) {
        GeoPoint p = from;
        p.X = x;
        p.Y = y;
        return p;
    };
    std::array<GeoLine, 4> sides;
    sides[0].P1 = a;
    sides[0].P2 = at(a, a.X, b.Y);
    sides[1].P1 = a;
    sides[1].P2 = at(a, b.X, a.Y);
    sides[2].P1 = b;
    sides[2].P2 = at(b, a.X, b.Y);
    sides[3].P1 = b;
    sides[3].P2 = at(b, b.X, a.Y);
    return sides;
}

// True when one point of the first `upper + 1` is marked on both.
bool WindowAnyOnBoth(const std::vector<GeoPoint>& pts, int16_t upper)
{
    for (int i = 0; i <= upper && static_cast<size_t>(i) < pts.size(); ++i)
        if (pts[static_cast<size_t>(i)].Attr.Color == kWindowOnBoth)
            return true;
    return false;
}

// Whether a side crosses the shape: solve gives the side's crossings with
// it and their upper index.
template <class Solve>
bool WindowCrossed(const GeoLine& window, const Solve& solve)
{
    std::vector<GeoPoint> pts;
    for (const GeoLine& side : WindowSides(window)) {
        pts.clear();
        if (WindowAnyOnBoth(pts, solve(side, pts)))
            return true;
    }
    return false;
}

bool WindowHolds(const GeoLine& window, const GeoPoint& p)
{
    const float x0 = std::min(window.P1.X, window.P2.X), x1 = std::max(window.P1.X, window.P2.X);
    const float y0 = std::min(window.P1.Y, window.P2.Y), y1 = std::max(window.P1.Y, window.P2.Y);
    return x0 <= p.X && p.X <= x1 && y0 <= p.Y && p.Y <= y1;
}

} // namespace

bool cGeometry::BoxCrossesLine(const GeoLine& window, const GeoLine& L) const
{
    // Only the first point of a segment crossing counts.
    return WindowCrossed(window, [&](const GeoLine& side, std::vector<GeoPoint>& pts) {
        return SegmentIntersection(side, L, pts) == -1 ? int16_t(-1) : int16_t(0);
    });
}

bool cGeometry::BoxCrossesArc(const GeoLine& window, const GeoArc& A) const
{
    return WindowCrossed(
        window, [&](const GeoLine& side, std::vector<GeoPoint>& pts) { return LineArcIntersection(side, A, pts); });
}

bool cGeometry::BoxCrossesEllipse(const GeoLine& window, const GeoEllipse& E) const
{
    return WindowCrossed(
        window, [&](const GeoLine& side, std::vector<GeoPoint>& pts) { return LineEllipseIntersection(side, E, pts); });
}

bool cGeometry::BoxCrossesPolyline(const GeoLine& window, const std::vector<GeoPoint>& points) const
{
    for (size_t i = 1; i < points.size(); ++i)
        if (BoxCrossesLine(window, MakeLineFromXY(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y)))
            return true;
    return false;
}

bool cGeometry::LineTouchesWindow(const GeoLine& L, const GeoLine& window) const
{
    return BoxCrossesLine(window, L) || WindowHolds(window, L.P1) || WindowHolds(window, L.P2);
}

bool cGeometry::CircleReachesBox(const GeoLine& window, const GeoArc& A, int16_t& zone) const
{
    const float sx = window.P1.X - A.Center.X, sy = window.P1.Y - A.Center.Y;
    const float ex = window.P2.X - A.Center.X, ey = window.P2.Y - A.Center.Y;
    const float r = A.Radius;
    const float r2 = static_cast<float>(static_cast<double>(r) * r);
    // Only r squared is held as a 4-byte real; the corner's squared
    // distance is compared at full precision.
    auto sq = [](float a, float b) { return static_cast<double>(a) * a + static_cast<double>(b) * b; };
    if (ex < 0) {
        if (ey < 0) {
            zone = 1;
            return r2 > sq(ex, ey);
        }
        if (sy > 0) {
            zone = 2;
            return r2 > sq(ex, sy);
        }
        zone = 3;
        return std::fabs(ex) < r;
    }
    if (sx > 0) {
        if (ey < 0) {
            zone = 4;
            return r2 > sq(sx, ey);
        }
        if (sy > 0) {
            zone = 5;
            return r2 > sq(sx, sy);
        }
        zone = 6;
        return sx < r;
    }
    if (ey < 0) {
        zone = 7;
        return std::fabs(ey) < r;
    }
    if (sy > 0) {
        zone = 8;
        return sy < r;
    }
    zone = 9;
    return true;
}
