#include "editor/CutGeometry.h"

#include <algorithm>
#include <cmath>

namespace ruzadu::CutGeometry {

std::vector<Piece> Pieces(Point a, Point b, Point c1, Point c2)
{
    // The start: the left end, or the upper end of a vertical line.
    if (b.x < a.x || (b.x == a.x && b.y > a.y)) std::swap(a, b);
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double length = std::hypot(ux, uy);
    std::vector<Piece> out;
    if (!(length > 0)) return out;
    const float z = std::max(a.z, b.z);
    // Distance along the line from the start, held to the line.
    const auto along = [&](Point c) {
        return std::clamp(((double(c.x) - a.x) * ux + (double(c.y) - a.y) * uy) / length, 0.0, length);
    };
    const auto at = [&](double t) {
        if (t >= length) return Point{b.x, b.y, z};
        return Point{float(a.x + ux * t / length), float(a.y + uy * t / length), z};
    };
    const double t1 = along(c1), t2 = along(c2);
    const double nearer = std::min(t1, t2), farther = std::max(t1, t2);
    if (nearer > 0) out.push_back({{a.x, a.y, z}, at(nearer)});
    if (farther < length) out.push_back({at(farther), {b.x, b.y, z}});
    return out;
}

} // namespace ruzadu::CutGeometry
