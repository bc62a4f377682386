// Vertex access, plane geometry and numeric helpers shared by the command
// handlers, the library-wide settings and the writers of typed records.
#include "vertex/modVertex.h"

#include "control/common/PrgRest.h"
#include "control/common/prgNew1.h"
#include "control/common/prgSxd4.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <limits>
#include <vector>

namespace klVertex {

// Reads packed outline strings, intersects and measures plane segments built from them, writes
// typed records through an in-memory buffer, and does range-checked single-precision arithmetic.
// An outline is a string of fixed-length records whose first eight bytes hold x and y; the record
// count must be worked out first, since the vertex and edge readers take it as an argument.
// SelfIntersects and PointInPolygon pull edges from that string and pass them to
// IntersectSegments, whose flag tells a real meeting point from lines that merely cross elsewhere.
// Results narrowed through Sng raise error 6 instead of becoming infinite.
Library& State()
{
    static Library library;
    return library;
}

// ---- Output file --------------------------------------------------------------

void OutFile::Open(const std::string& path)
{
    path_ = path;
    // A fresh writer drops whatever an earlier use left in the buffer. Nothing is saved under the
    // path until Close.
    w_ = VertexFiles::LineWriter();
    open_ = true;
}

void OutFile::Close()
{
    if (!open_)
        return;
    // Cleared before the save, so a failed save throws once and a later Close does nothing instead
    // of trying again.
    open_ = false;
    if (!VertexFiles::SaveFile(path_, w_.Bytes()))
        throw rt::Error(75); // path/file access error
}

void WriteLineRecord(OutFile& f, float x1, float y1, float z1, float x2, float y2, float z2)
{
    VertexFiles::AppendLineRecord(f.W(), x1, y1, z1, x2, y2, z2);
}

void WriteArcRecord(OutFile& f, const std::array<float, 12>& v) { VertexFiles::AppendArcRecord(f.W(), v); }

void WriteTextRecord(OutFile& f, int16_t style, std::string_view text, float x, float y, float z, float scaleX,
                     float scaleY, int16_t transformFlag, const LibMath::Matrix& m)
{
    std::array<float, 9> e{};
    // The matrix is indexed from 1 and flattened row by row, so m(2, 3) lands in e[5].
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            e[static_cast<size_t>((r - 1) * 3 + c - 1)] = m(r, c);
    VertexFiles::AppendTextRecord(f.W(), style, text, x, y, z, scaleX, scaleY, transformFlag, e);
}

// ---- Selections -----------------------------------------------------------------

bool RecordCount(const std::string& sel, int16_t recordLength, int32_t& n)
{
    n = 0;
    if (recordLength <= 0)
        return false;
    // Rounds to the nearest count instead of truncating: 15 bytes with length 8 is 1.875 and gives
    // 2. The last record may therefore be incomplete, and RealAt supplies 0 for a value that runs
    // past the end.
    n = static_cast<int32_t>(std::nearbyint(static_cast<double>(sel.size()) / recordLength));
    return true;
}

float RealAt(const std::string& s, size_t position)
{
    // Positions count from 1 and all four bytes must fit: in an 8-byte string position 5 is the
    // last readable one, and 6 gives 0.
    if (position < 1 || position + 3 > s.size())
        return 0;
    return LibMath::Bin4ToSingle(S(), std::string_view(s).substr(position - 1, 4));
}

std::string Pack(float v)
{
    // Infinity and NaN are stopped here, before they can enter a packed record.
    if (!std::isfinite(v))
        throw rt::Error(6);
    return LibMath::SingleToBin4(S(), v);
}

std::string PackSegment(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return Pack(x1) + Pack(y1) + Pack(z1) + Pack(x2) + Pack(y2) + Pack(z2);
}

bool LastRecordRepeatsFirst(const std::string& sel, int16_t rl, int32_t n)
{
    if (n < 2 || rl <= 0)
        return false;
    const size_t len = static_cast<size_t>(rl);
    const size_t last = static_cast<size_t>(n - 1) * len;
    if (last + len > sel.size())
        return false;
    // Compares whole records byte by byte, so a difference in the bytes after x and y also counts,
    // and 0 and -0 are different.
    return sel.compare(0, len, sel, last, len) == 0;
}

void ReadVertexXY(const std::string& sel, int16_t rl, int32_t n, int32_t i, float& x, float& y)
{
    // An index out of range leaves x and y untouched, which is why callers set them to 0
    // beforehand.
    if (i > n || i < 1 || rl <= 0)
        return;
    const size_t p = static_cast<size_t>(i - 1) * static_cast<size_t>(rl) + 1;
    x = RealAt(sel, p);
    y = RealAt(sel, p + 4);
}

void ReadEdge(const std::string& sel, int16_t rl, int32_t n, int32_t i, float& x1, float& y1, float& x2, float& y2)
{
    ReadVertexXY(sel, rl, n, i, x1, y1);
    // The edge after the last vertex returns to the first: with n = 4, edge 4 runs from vertex 4
    // to vertex 1. A single vertex gives an edge of zero length.
    const int32_t next = n < 2 ? i : (i >= n ? 1 : i + 1);
    ReadVertexXY(sel, rl, n, next, x2, y2);
}

void ReadSixReals(const std::string& s, float& position, float& a, float& b, float& c, float& d, float& e, float& f)
{
    for (float* v : {&a, &b, &c, &d, &e, &f})
        LibMath::ReadBinSingle(S(), *v, s, position);
}

void VertexBounds(const std::string& sel, int16_t rl, int32_t n, float& xmin, float& ymin, float& xmax, float& ymax)
{
    // With no vertices these values stay, leaving an inverted box whose minimum exceeds its
    // maximum.
    xmin = ymin = 10000000;
    xmax = ymax = -10000000;
    // Each side starts from the first value that is a number: fixed
    // starting values would hold the box at ten million units for an
    // outline lying wholly beyond them.
    bool xSeen = false, ySeen = false;
    auto widen = [](float v, bool& seen, float& max, float& min) {
        if (!seen && !std::isnan(v)) {
            max = min = v;
            seen = true;
        }
        UpdateMinMax(v, max, min);
    };
    for (int32_t i = 1; i <= n; ++i) {
        float x = 0, y = 0;
        ReadVertexXY(sel, rl, n, i, x, y);
        widen(x, xSeen, xmax, xmin);
        widen(y, ySeen, ymax, ymin);
    }
}

// ---- Plane geometry -----------------------------------------------------------------

void LineCoefficients(float x1, float y1, float x2, float y2, float& a, float& b, float& c)
{
    // The line is a*x + b*y + c = 0. For (1,0)-(3,2) this gives a = -2, b = 2, c = 2, and (3,2)
    // checks as -6 + 4 + 2 = 0. Both a and b are zero when the two points coincide.
    a = y1 - y2;
    b = x2 - x1;
    c = -x1 * a - b * y1;
}

void LineCoefficientsD(double x1, double y1, double x2, double y2, double& a, double& b, double& c)
{
    a = y1 - y2;
    b = x2 - x1;
    c = -x1 * a - b * y1;
}

// Treats both segments as endless lines. Flag 0 means no usable crossing and leaves x and y as
// they were, 1 means a computed crossing that may lie outside the segments, and 2 means a shared
// end point.
void IntersectLines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                    float& y, int16_t& flag)
{
    flag = 0;
    float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
    LineCoefficients(x1, y1, x2, y2, a1, b1, c1);
    if (std::fabs(a1) + std::fabs(b1) == 0)
        return;
    LineCoefficients(x3, y3, x4, y4, a2, b2, c2);
    if (std::fabs(a2) + std::fabs(b2) == 0)
        return;
    const float det = a1 * b2 - a2 * b1;
    if (LibMath::NearZero5(det) == 1)
        return;
    auto same = [](float px, float py, float qx, float qy) {
        return std::fabs(px - qx) < 0.00001f && std::fabs(py - qy) < 0.00001f;
    };
    // A shared end is copied, not computed, so it keeps the exact coordinates of the first
    // segment's end. SelfIntersects relies on this when it compares points exactly.
    if (same(x1, y1, x3, y3) || same(x1, y1, x4, y4)) {
        x = x1;
        y = y1;
        flag = 2;
        return;
    }
    if (same(x2, y2, x3, y3) || same(x2, y2, x4, y4)) {
        x = x2;
        y = y2;
        flag = 2;
        return;
    }
    const double A1 = a1, B1 = b1, C1 = c1, A2 = a2, B2 = b2, C2 = c2;
    double rx = 0, ry = 0;
    // A first line this close to horizontal is taken as level, so y comes from it alone and x from
    // the other line. For (0,0)-(4,0) and (1,-1)-(3,1), y = 0 and x = -(4 + 0) / -2 = 2.
    if (NearZeroD5(A1) && A2 != 0 && B1 != 0) {
        ry = -C1 / B1;
        rx = -(C2 + B2 * ry) / A2;
    } else if (NearZeroD5(A2) && B2 != 0) {
        if (A1 == 0)
            return;
        ry = -C2 / B2;
        rx = -(C1 + B1 * ry) / A1;
    } else {
        if (A1 == 0)
            return;
        // General case by elimination: (0,0)-(2,2) and (0,2)-(2,0) give y = -8 / -8 = 1, then x =
        // 1. The check above protects the division by A1 that follows.
        ry = (C1 * A2 - A1 * C2) / (A1 * B2 - B1 * A2);
        rx = -(C1 + B1 * ry) / A1;
    }
    x = Sng(rx);
    y = Sng(ry);
    flag = 1;
}

void CountIfOnSegment(float x1, float y1, float x2, float y2, float x, float y, float& counter)
{
    // Ordering works on copies because the later tests need the original end points as pairs.
    float bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
    LibMath::OrderRectS(bx1, by1, bx2, by2);
    // The box test is enough only because the point passed in already lies on the segment's line;
    // an arbitrary point in the box would be counted too.
    if (x >= bx1 && x <= bx2 && y >= by1 && y <= by2) {
        counter += 1;
        return;
    }
    if (LibMath::SamePoint4(x, y, x1, y1) == 1 || LibMath::SamePoint4(x, y, x2, y2) == 1) {
        counter += 1;
        return;
    }
    const float len = PointDistance(x1, y1, x2, y2);
    // Catches points that rounding pushed just outside a thin box: on the segment, the distances
    // to both ends add up to its length.
    if (std::fabs(len - PointDistance(x, y, x1, y1) - PointDistance(x, y, x2, y2)) < 0.0001f)
        counter += 1;
}

void IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                       float& y, int16_t& flag)
{
    IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, x, y, flag);
    if (flag == 0)
        return;
    float count = 0;
    CountIfOnSegment(x1, y1, x2, y2, x, y, count);
    CountIfOnSegment(x3, y3, x4, y4, x, y, count);
    // The flag rises to 2 only when the point lies on both segments. Otherwise a computed crossing
    // keeps 1, so callers needing a real meeting must test for 2, not for nonzero.
    if (count == 2)
        flag = 2;
}

bool IntersectSegmentsByValue(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                              float& x, float& y, int16_t& flag)
{
    IntersectSegments(x1, y1, x2, y2, x3, y3, x4, y4, x, y, flag);
    return flag != 0;
}

bool BoxesOverlap(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    LibMath::OrderRectS(x1, y1, x2, y2);
    LibMath::OrderRectS(x3, y3, x4, y4);
    // Boxes that merely touch count as overlapping.
    return x1 <= x4 && x3 <= x2 && y1 <= y4 && y3 <= y2;
}

// Gives the direction, in degrees, from the second point towards the first. For (0,0) and (1,1)
// the base angle is 45 and the result 180 + 45 = 225. Coinciding points give 90.
float DirectionAngle(float x1, float y1, float x2, float y2)
{
    float a = 90;
    if (x2 - x1 != 0)
        a = std::fabs(LibMath::AtnDeg(Sng((static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1))));
    if (x1 >= x2 && y1 >= y2)
        return a;
    if (x1 < x2 && y1 >= y2)
        return 180 - a;
    if (x1 < x2 && y1 < y2)
        return 180 + a;
    return 360 - a;
}

float InterpolateZ(float x1, float y1, float z1, float x2, float y2, float z2, float x, float y)
{
    const float dz = z2 - z1;
    if (LibMath::NearZero5(dz) == 1)
        return z1;
    // Interpolates along y when the ends differ there and falls back to x for level segments. With
    // z from 10 to 20 and y from 0 to 4, y = 1 gives 12.5. Positions beyond the ends extrapolate.
    if (LibMath::NearZero5(y2 - y1) == 0)
        return Sng(z1 + (static_cast<double>(y) - y1) * dz / (static_cast<double>(y2) - y1));
    if (LibMath::NearZero5(x2 - x1) == 0)
        return Sng(z1 + (static_cast<double>(x) - x1) * dz / (static_cast<double>(x2) - x1));
    return z1;
}

float PointDistance(float x1, float y1, float x2, float y2)
{
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    return Sng(std::sqrt(dx * dx + dy * dy));
}

void MidPoint(float x1, float y1, float x2, float y2, float& xm, float& ym)
{
    if (x1 == x2 && y1 == y2) {
        xm = x1;
        ym = y1;
        return;
    }
    float ax = x1, ay = y1, bx = x2, by = y2;
    LibMath::OrderRectS(ax, ay, bx, by);
    xm = ax + (bx - ax) / 2;
    ym = ay + (by - ay) / 2;
}

// The maximum comes before the minimum in the arguments. NaN fails both comparisons and changes
// nothing.
void UpdateMinMax(float value, float& max, float& min)
{
    if (value > max)
        max = value;
    if (value < min)
        min = value;
}

// Tests each pair of edges once and returns 1 at the first meeting point that is not an end of
// both edges. Neighbouring edges meet at their common vertex and are passed over. In (0,0), (2,2),
// (2,0), (0,2), edges 1 and 3 meet at (1,1), so the result is 1.
int16_t SelfIntersects(int32_t n, const std::string& sel, int16_t rl)
{
    for (int32_t i = 1; i <= n - 1; ++i) {
        float ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
        ReadEdge(sel, rl, n, i, ax1, ay1, ax2, ay2);
        for (int32_t j = i + 1; j <= n; ++j) {
            float bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, x = 0, y = 0;
            int16_t flag = 0;
            ReadEdge(sel, rl, n, j, bx1, by1, bx2, by2);
            IntersectSegments(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, x, y, flag);
            if (flag != 2)
                continue;
            const bool endOfJ = LibMath::SamePointExact(x, y, bx1, by1) || LibMath::SamePointExact(x, y, bx2, by2);
            const bool endOfI = LibMath::SamePointExact(x, y, ax1, ay1) || LibMath::SamePointExact(x, y, ax2, ay2);
            if (!endOfJ || !endOfI)
                return 1;
        }
    }
    return 0;
}

// Casts a level line through the point and requires an odd number of outline hits on each side.
// For the square (0,0)-(4,4) and point (1,2), the hits are (0,2) on the left and (4,2) on the
// right, so the result is 1. A zero record length is replaced by 8 in the caller's variable too.
int16_t PointInPolygon(float x, float y, const std::string& sel, int16_t& rl)
{
    if (rl == 0)
        rl = 8;
    int32_t n = 0;
    if (!RecordCount(sel, rl, n) || n == 0)
        return 0;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    VertexBounds(sel, rl, n, xmin, ymin, xmax, ymax);
    if (xmin == xmax || ymin == ymax || prgSxd4::PointOutsideBox(x, y, xmin, ymin, xmax, ymax))
        return 0;
    struct Pt {
        float x = 0, y = 0;
    };
    std::vector<Pt> left, right;
    float bxmin = 0, bymin = 0, bxmax = 0, bymax = 0;
    // The scan line reaches 10 units past the outline on both sides, so its own ends stay clear of
    // the edges.
    const float rx1 = xmin - 10, rx2 = xmax + 10;
    for (int32_t i = 1; i <= n; ++i) {
        float ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0, px = 0, py = 0;
        int16_t flag = 0;
        ReadEdge(sel, rl, n, i, ex1, ey1, ex2, ey2);
        if (!BoxesOverlap(ex1, ey1, ex2, ey2, rx1, y, rx2, y))
            continue;
        if (!IntersectSegmentsByValue(ex1, ey1, ex2, ey2, rx1, y, rx2, y, px, py, flag) || flag != 2)
            continue;
        std::vector<Pt>& list = px <= x ? left : right;
        const bool onEnd = LibMath::SamePoint4(px, py, ex1, ey1) == 1 || LibMath::SamePoint4(px, py, ex2, ey2) == 1;
        // A scan line through a vertex meets both adjoining edges there; recording that point once
        // per side keeps the parity from being counted twice.
        if (onEnd) {
            bool seen = false;
            for (const Pt& p : list)
                seen = seen || LibMath::SamePoint4(p.x, p.y, px, py) == 1;
            if (seen)
                continue;
        }
        if (left.empty() && right.empty()) {
            bxmin = bxmax = px;
            bymin = bymax = py;
        } else {
            UpdateMinMax(px, bxmax, bxmin);
            UpdateMinMax(py, bymax, bymin);
        }
        list.push_back({px, py});
    }
    // A side also needs a hit away from the lowest and highest y, so touching only the outline's
    // extremes does not count. An empty side is even and fails.
    auto passes = [&](const std::vector<Pt>& list) {
        if (list.size() % 2 == 0)
            return false;
        for (const Pt& p : list)
            if (p.y != ymin && p.y != ymax)
                return true;
        return false;
    };
    if (!passes(right) || !passes(left))
        return 0;
    if (left.size() + right.size() >= 2 && prgSxd4::PointOutsideBox(x, y, bxmin, bymin, bxmax, bymax))
        return 0;
    return 1;
}

// ---- Numbers -----------------------------------------------------------------------------

bool NearZero3(double v) { return std::fabs(v) < 0.001; }
bool NearZeroD5(double v) { return std::fabs(v) < 0.00001; }

float Factorial(float n)
{
    float p = 1;
    // Values of n below 1 give 1. The largest factorial that fits a float is 34!, so n = 35 raises
    // error 6 in Sng.
    for (float k = 1; k <= n; k += 1)
        p = Sng(static_cast<double>(p) * k);
    return p;
}

float Binomial(float n, float k) { return Div(Factorial(n), static_cast<double>(Factorial(n - k)) * Factorial(k)); }

float BernsteinWeight(float n, float i, float t)
{
    // For n = 3, i = 1, t = 0.5 this is 3 * 0.5 * 0.25 = 0.375. At t = 0 with i = 0, pow gives 1,
    // so the first weight is 1.
    const double w = Binomial(n, i) * std::pow(static_cast<double>(t), static_cast<double>(i)) *
                     std::pow(1.0 - t, static_cast<double>(n - i));
    return Sng(w);
}

std::string RoundedText(double value, float decimals)
{
    const float v = Sng(value);
    // Runs before formatting so that a value too large to scale raises its error first.
    CheckDecimalsRange(v, decimals);
    std::string out;
    return prgNew1::RoundFormatNumber(S(), decimals, v, out);
}

void CheckDecimalsRange(float value, float decimals)
{
    if (!(value > 0) || decimals == 0)
        return;
    const float factor = Sng(std::pow(10.0, static_cast<double>(decimals)));
    // The result is dropped on purpose; the call matters for its range check. A value of 1e38 with
    // one decimal scales to 1e39 and raises error 6.
    Sng(static_cast<double>(factor) * value);
}

float Div(double a, double b)
{
    // Zero over zero raises 6, and any other value over zero raises 11.
    if (b == 0)
        throw rt::Error(a == 0 ? 6 : 11);
    return Sng(a / b);
}

float Sng(double v)
{
    // Checked before the cast, because converting a double outside float's range is undefined in
    // C++.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw rt::Error(6);
    return static_cast<float>(v);
}

} // namespace klVertex
