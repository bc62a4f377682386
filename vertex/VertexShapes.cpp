// Offset copy, border, centroid and area, radiate and measure of a vertex ring.
#include "vertex/modVertex.h"

#include <cmath>
#include <utility>
#include <vector>

namespace klVertex {

void VertexOffsetCopy(float distance, int16_t side, std::string& sel, int16_t& rl, float& status)
{
    status = 0;
    int32_t n = 0;
    if (!RecordCount(sel, rl, n) || n < 2)
        return;
    // The winding of a simple ring tells, at each corner, whether a
    // direction leaves it into the outline: the inside lies left of the
    // edges when the ring runs counter-clockwise. Testing the moved point
    // itself would be wrong wherever it lands beyond the outline's far side
    // (a sharp corner) or in another part of it (the arms of a U). A ring
    // that crosses itself or has no area keeps the point test.
    int winding = 0;
    if (SelfIntersects(n, sel, rl) == 0) {
        double twiceArea = 0;
        for (int32_t i = 1; i <= n; ++i) {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ReadEdge(sel, rl, n, i, x1, y1, x2, y2);
            twiceArea += static_cast<double>(x1) * y2 - static_cast<double>(x2) * y1;
        }
        winding = twiceArea > 0 ? 1 : twiceArea < 0 ? -1 : 0;
    }
    // Degrees turned counter-clockwise from one direction to another.
    auto turn = [](float from, float to) {
        double t = std::fmod(static_cast<double>(to) - from, 360.0);
        return t < 0 ? t + 360 : t;
    };
    std::vector<std::pair<float, float>> moved;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t j = i >= n ? 1 : i + 1;
        float xi = 0, yi = 0, xj = 0, yj = 0, xk = 0, yk = 0;
        ReadEdge(sel, rl, n, i, xi, yi, xj, yj);
        ReadEdge(sel, rl, n, j, xj, yj, xk, yk);
        float a1 = DirectionAngle(xi, yi, xj, yj);
        float a2 = DirectionAngle(xk, yk, xj, yj);
        const float back = a1, ahead = a2; // toward the previous and the next vertex
        if (a1 > a2)
            std::swap(a1, a2);
        float d = a2 - a1;
        if (d > 180) {
            d = 360 - d;
            std::swap(a1, a2);
        }
        const float h = d / 2;
        const float s = LibMath::SinDeg(h);
        // Edges that double back leave the vertex where it is.
        const float r = s != 0 ? Div(distance, s) : 0;
        float b = a1 + h;
        if (b >= 360)
            b -= 360;
        auto place = [&](float angle) {
            return std::pair<float, float>{Sng(xj + static_cast<double>(r) * LibMath::CosDeg(angle)),
                                           Sng(yj + static_cast<double>(r) * LibMath::SinDeg(angle))};
        };
        auto p = place(b);
        // The way the point went: along b, or against it for a distance below 0.
        const float went = r < 0 ? b + 180 : b;
        int16_t inside = 0;
        if (winding > 0)
            inside = turn(ahead, went) < turn(ahead, back) ? 1 : 0;
        else if (winding < 0)
            inside = turn(back, went) < turn(back, ahead) ? 1 : 0;
        else
            inside = PointInPolygon(p.first, p.second, sel, rl);
        if ((side == 2 && inside == 1) || (side == 1 && inside == 0)) {
            b -= 180;
            if (b < 0)
                b += 360;
            p = place(b);
        }
        moved.push_back(p);
    }
    std::string out;
    for (size_t i = 0; i < moved.size(); ++i) {
        const auto& a = moved[i];
        const auto& c = moved[(i + 1) % moved.size()];
        out += PackSegment(a.first, a.second, 0, c.first, c.second, 0);
    }
    status = 1;
    sel = std::move(out);
}

void VertexBorder(std::string& sel, int16_t& rl, float& status)
{
    status = 0;
    int32_t n = 0;
    if (!RecordCount(sel, rl, n) || n == 0)
        return;
    // Every vertex and its successor are the vertices themselves: their box,
    // taken from the vertices' own values and not from fixed starting ones,
    // which would hold it at a hundred million units for vertices beyond.
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    VertexBounds(sel, rl, n, xmin, ymin, xmax, ymax);
    std::string out = PackSegment(xmin, ymin, 0, xmin, ymax, 0) + PackSegment(xmin, ymax, 0, xmax, ymax, 0) +
                      PackSegment(xmax, ymax, 0, xmax, ymin, 0) + PackSegment(xmax, ymin, 0, xmin, ymin, 0);
    status = 1;
    sel = std::move(out);
}

void VertexCentroidArea(const std::string& sel, int16_t& rl, float& cx, float& cy, float& area, float& status)
{
    status = 0;
    int32_t n = 0;
    if (sel.empty() || !RecordCount(sel, rl, n) || n < 3)
        return;
    if (LastRecordRepeatsFirst(sel, rl, n))
        --n;
    if (n < 3 || SelfIntersects(n, sel, rl) == 1)
        return;
    double A = 0, Sx = 0, Sy = 0;
    for (int32_t i = 1; i <= n; ++i) {
        float xi = 0, yi = 0, xj = 0, yj = 0;
        ReadEdge(sel, rl, n, i, xi, yi, xj, yj);
        const double m = static_cast<double>(xi) * yj - static_cast<double>(xj) * yi;
        A += m;
        Sx += m * (static_cast<double>(xi) + xj);
        Sy += m * (static_cast<double>(yj) + yi);
    }
    if (A == 0)
        return;
    cx = Sng(Sx / (3 * A));
    cy = Sng(Sy / (3 * A));
    area = Sng(std::fabs(A / 2));
    status = 1;
}

void VertexRadiate(std::string& sel, int16_t& rl, float& status)
{
    float cx = 0, cy = 0, area = 0;
    VertexCentroidArea(sel, rl, cx, cy, area, status);
    if (status != 1)
        return;
    status = 0;
    int32_t n = 0;
    RecordCount(sel, rl, n);
    const std::string centre = Pack(cx) + Pack(cy) + Pack(0);
    const std::string zero = Pack(0);
    std::string out;
    for (int32_t i = 1; i <= n; ++i) {
        const size_t from = static_cast<size_t>(i - 1) * static_cast<size_t>(rl);
        out += centre;
        if (from < sel.size())
            out += sel.substr(from, static_cast<size_t>(rl));
        out += zero;
    }
    status = 1;
    sel = std::move(out);
}

void VertexMeasure(const std::string& sel, int16_t& rl, float& length, float& status)
{
    status = 0;
    length = 0;
    int32_t n = 0;
    if (sel.empty() || !RecordCount(sel, rl, n) || n == 1)
        return;
    const int32_t edges = n >= 3 ? n : n - 1;
    for (int32_t i = 1; i <= edges; ++i) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ReadEdge(sel, rl, n, i, x1, y1, x2, y2);
        length = Sng(static_cast<double>(length) + PointDistance(x1, y1, x2, y2));
    }
    status = 1;
}

} // namespace klVertex
