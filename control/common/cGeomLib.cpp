/*
 * Computes the plane geometry of a drawing: line crossings, trims and clips, angles, circles,
 * transforms, polygon tests, hatch lines and point lists. Line work rests on MeetOf, which gives
 * the crossing as a parameter along each line, and on KindOf, which classifies it; polygon work
 * first turns coordinate arrays, whose points start at index 1, into a Poly. Success is reported
 * as -1 by some methods and as 1 by others, so a caller must test for the value of the method it
 * calls. MultiplyMatrices leaves its result in the object for GetProductMatrix, so these two must
 * be called in that order.
 */
#include "control/common/cGeomLib.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

// Points closer than this in both coordinates are the same point; a point
// this close to a line or outline lies on it.
constexpr double kTol = 1e-4;
// Lines whose directions differ by less than this (sine of the angle) are parallel.
constexpr double kParallel = 1e-9;
// Hatching stops short of making more lines than this.
constexpr int64_t kMaxHatchLines = 100000;

// Serves as point and as vector. The coordinates are double because the product of two float
// values fits a double exactly, where float arithmetic would round it.
struct P {
    double x = 0, y = 0;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
// Positive when b points counter-clockwise of a (y upwards), 0 when they are parallel; its size is
// the area of the parallelogram they span. (1, 0) and (0, 1) give 1.
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double Len(P a) { return std::hypot(a.x, a.y); }

bool Same(P a, P b) { return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol; }

// Where the carriers of a1-a2 and b1-b2 meet: a1 + t (a2 - a1) = b1 + u (b2 - b1).
struct Meet {
    // Starts as true so that an early return from MeetOf reads as "no meeting"; t, u and at mean
    // something only when this is false.
    bool parallel = true;
    double t = 0, u = 0;
    P at;
};

Meet MeetOf(P a1, P a2, P b1, P b2)
{
    Meet m;
    const P d1 = a2 - a1, d2 = b2 - b1;
    const double l1 = Len(d1), l2 = Len(d2);
    // Equals l1 * l2 times the sine of the angle between the lines, which is why the test below
    // scales its limit by both lengths. A segment without length has no direction and is reported
    // as parallel.
    const double den = Cross(d1, d2);
    if (l1 == 0 || l2 == 0 || std::fabs(den) <= kParallel * l1 * l2)
        return m;
    m.parallel = false;
    // Crossing both sides of the line equation with d2 removes u, and with d1 removes t. For (0,
    // 0)-(10, 0) and (4, -2)-(4, 2), den is 40, t is 16 / 40 = 0.4 and u is 20 / 40 = 0.5, so the
    // lines meet at (4, 0).
    m.t = Cross(b1 - a1, d2) / den;
    m.u = Cross(b1 - a1, d1) / den;
    m.at = a1 + d1 * m.t;
    return m;
}

// A parameter along a segment of that length lies on it (ends included,
// within the tolerance), or strictly inside it.
bool OnSegment(double t, double length) { const double e = kTol / length; return t >= -e && t <= 1 + e; }
// Dividing by the length turns the tolerance from drawing units into a parameter: at length 10, e
// is 0.00001, so t must lie between 0.00001 and 0.99999. The length must not be 0.
bool InsideSegment(double t, double length) { const double e = kTol / length; return t > e && t < 1 - e; }

double SegmentDistance(P p, P a, P b)
{
    const P d = b - a;
    const double l2 = Dot(d, d);
    // The clamp pulls a foot that falls beyond an end back to that end, so the result is the
    // distance to the segment and not to its endless line. A segment without length is measured
    // from its one point.
    const double t = l2 == 0 ? 0 : std::clamp(Dot(p - a, d) / l2, 0.0, 1.0);
    return Len(p - (a + d * t));
}

// Returns 0 for no common point, 1 when only the extended lines meet, 2 when they meet at an end
// of at least one segment, 3 when both are crossed strictly inside, and 4 when they run along the
// same line and share a stretch or a point. With 0, at is left as it was; with 1 it holds the
// meeting point of the extended lines.
int16_t KindOf(P a1, P a2, P b1, P b2, P& at)
{
    const double l1 = Len(a2 - a1), l2 = Len(b2 - b1);
    if (l1 == 0 || l2 == 0)
        return 0;
    const Meet m = MeetOf(a1, a2, b1, b2);
    if (m.parallel) {
        // Collinear when b1 lies on the carrier of a: then the shared part, if any.
        if (std::fabs(Cross(a2 - a1, b1 - a1)) / l1 >= kTol)
            return 0;
        const P d = a2 - a1;
        // The ends of b as parameters along a; cutting them to 0..1 leaves the shared part. With a
        // from x = 0 to 10 and b from 14 to 6, s1 is 1.4 and s2 is 0.6, so lo is 0.6, hi is 1 and
        // the point reported is x = 6.
        const double s1 = Dot(b1 - a1, d) / (l1 * l1), s2 = Dot(b2 - a1, d) / (l1 * l1);
        const double lo = std::max(0.0, std::min(s1, s2)), hi = std::min(1.0, std::max(s1, s2));
        // Segments that only touch end to end have lo equal to hi and still count as sharing; the
        // tolerance also bridges a tiny gap.
        if (lo > hi + kTol / l1)
            return 0;
        at = a1 + d * lo;
        return 4;
    }
    at = m.at;
    if (!OnSegment(m.t, l1) || !OnSegment(m.u, l2))
        return 1;
    return InsideSegment(m.t, l1) && InsideSegment(m.u, l2) ? 3 : 2;
}

using Poly = std::vector<P>;

// The vertices 1..n of two arrays; empty when they differ in length.
Poly PolyOf(const std::vector<float>& x, const std::vector<float>& y)
{
    Poly p;
    if (x.size() != y.size() || x.size() < 2)
        return p;
    // Element 0 is no vertex and is skipped, so vertex i of the arrays becomes p[i - 1].
    for (size_t i = 1; i < x.size(); ++i)
        p.push_back({x[i], y[i]});
    return p;
}

// Without repeated neighbours and without a closing copy of vertex 1.
Poly Cleaned(Poly p)
{
    // Each vertex is compared with the last one kept, not the last one read, so a run of tiny
    // steps is thinned and not swallowed whole: of x = 0, 0.00006 and 0.00012 the first and third
    // stay. Callers rely on the result having no sides shorter than the tolerance, for which
    // KindOf could give no useful direction.
    Poly out;
    for (const P& v : p)
        if (out.empty() || !Same(out.back(), v))
            out.push_back(v);
    // A loop, because several vertices at the end may each lie within the tolerance of the first.
    while (out.size() > 1 && Same(out.front(), out.back()))
        out.pop_back();
    return out;
}

// 1 inside, 0 on the outline, -1 outside (even-odd rule).
int Classify(P q, const Poly& poly)
{
    const size_t n = poly.size();
    // The outline is tested first: this close to a side, rounding would decide the crossing count
    // below.
    for (size_t i = 0; i < n; ++i)
        if (SegmentDistance(q, poly[i], poly[(i + 1) % n]) < kTol)
            return 0;
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const P a = poly[i], b = poly[j];
        // Counts the sides crossed by a ray from q towards larger x. The comparison of heights
        // treats a vertex as belonging to one side of the ray only, so it is not counted twice,
        // and it skips level sides, which keeps the divisor from being 0.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in ? 1 : -1;
}

// Positive for a counter-clockwise outline, negative for a clockwise one; the loops of a figure
// eight cancel. Counter-clockwise from (0, 0), a rectangle 10 by 5 sums to 100 and gives 50.
double SignedArea(const Poly& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i)
        s += Cross(p[i], p[(i + 1) % p.size()]);
    return s / 2;
}

// x where the sides cross the horizontal line at y (each side counted from
// its lower end, excluding its upper one, so vertices are not counted twice).
std::vector<double> Crossings(const Poly& p, double y)
{
    std::vector<double> xs;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const P a = p[i], b = p[j];
        if ((a.y > y) != (b.y > y))
            xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    // A closed outline changes sides of the line an even number of times, so after sorting the
    // callers can take the values in pairs: enter at xs[0], leave at xs[1], and so on.
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Only kind 3 counts. Outlines that touch, share a side or cross exactly through a vertex give
// false, and PolygonRelation has to settle those by classifying points.
bool ProperlyCrosses(const Poly& a, const Poly& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) {
            P at;
            if (KindOf(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()], at) == 3)
                return true;
        }
    return false;
}

bool EnsureMatrix(LibMath::Matrix& m)
{
    // A smaller matrix is replaced and loses its content; a larger one keeps its size, so the
    // callers must set the elements beyond 3 too.
    if (m.RowsUpper() < 3 || m.ColsUpper() < 3)
        m = LibMath::Matrix(3, 3);
    return true;
}

// Fills M from the six values of a row-vector transform (third column 0, 0, 1).
void Fill(LibMath::Matrix& m, double a11, double a12, double a21, double a22, double a31, double a32)
{
    EnsureMatrix(m);
    // Clears row and column 0 and whatever lies beyond 3, so a reused larger matrix keeps nothing
    // of its earlier values.
    for (int32_t r = 0; r <= m.RowsUpper(); ++r)
        for (int32_t c = 0; c <= m.ColsUpper(); ++c)
            m(r, c) = 0;
    // TransformPoint reads these as x' = x * a11 + y * a21 + a31 and y' = x * a12 + y * a22 + a32.
    m(1, 1) = static_cast<float>(a11);
    m(1, 2) = static_cast<float>(a12);
    m(2, 1) = static_cast<float>(a21);
    m(2, 2) = static_cast<float>(a22);
    m(3, 1) = static_cast<float>(a31);
    m(3, 2) = static_cast<float>(a32);
    m(3, 3) = 1;
}

// Cosine and sine of degrees, exact at the multiples of 90 so that quarter
// turns map whole numbers onto whole numbers.
void CosSin(double deg, double& c, double& s)
{
    // fmod keeps the sign of its argument, so a negative angle is lifted into the positive turn:
    // -90 becomes 270 and then takes the table's values 0 and -1.
    double r = std::fmod(deg, 360.0);
    if (r < 0)
        r += 360;
    if (r == 0 || r == 90 || r == 180 || r == 270) {
        const int q = static_cast<int>(r / 90);
        const double cs[] = {1, 0, -1, 0}, sn[] = {0, 1, 0, -1};
        c = cs[q];
        s = sn[q];
        return;
    }
    const double rad = r * std::numbers::pi / 180;
    c = std::cos(rad);
    s = std::sin(rad);
}

double AngleDeg(P v)
{
    if (v.x == 0 && v.y == 0)
        return 0;
    double a = std::atan2(v.y, v.x) * 180 / std::numbers::pi;
    if (a < 0)
        a += 360;
    // A tiny negative angle plus 360 can round to 360 itself; it is returned as 0 so that the
    // result stays below 360.
    return a >= 360 ? 0 : a;
}

// Makes room for points 1..n with element 0 unused, drops the earlier content and sets everything
// to 0, so callers that fill only x and y get points at z = 0.
void Points(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, size_t n)
{
    x.assign(n + 1, 0);
    y.assign(n + 1, 0);
    z.assign(n + 1, 0);
}

} // namespace

// ---- Segments and lines --------------------------------------------------------------

void cGeomLib::SegmentCrossKind(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                float& x, float& y, int16_t& kind)
{
    P at;
    kind = KindOf({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, at);
    // Kind 0 supplies no point, so the caller's x and y stay. Kind 1 does write them, although the
    // point lies outside at least one segment.
    if (kind != 0) {
        x = static_cast<float>(at.x);
        y = static_cast<float>(at.y);
    }
}

void cGeomLib::SegmentsIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                    float& x, float& y, int16_t& kind)
{
    SegmentCrossKind(x1, y1, x2, y2, x3, y3, x4, y4, x, y, kind);
}

void cGeomLib::LineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                float& x, float& y, int16_t& kind, int16_t& ok)
{
    const P a1{x1, y1}, a2{x2, y2}, b1{x3, y3}, b2{x4, y4};
    const Meet m = MeetOf(a1, a2, b1, b2);
    kind = 0;
    ok = 0;
    if (m.parallel)
        return;
    x = static_cast<float>(m.at.x);
    y = static_cast<float>(m.at.y);
    const bool onA = OnSegment(m.t, Len(a2 - a1)), onB = OnSegment(m.u, Len(b2 - b1));
    // These codes are not those of KindOf: 2 means the point lies on both segments, 3 on the first
    // only, 4 on the second only, and 1 on neither.
    kind = onA && onB ? 2 : onA ? 3 : onB ? 4 : 1;
    ok = -1;
}

void cGeomLib::ExtendSegmentTest(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2,
                                 float by2, float& t)
{
    t = 0;
    // The ends are copied before anything is written, because the parameters are both the input
    // and the result.
    const P a1{x1, y1}, a2{x2, y2}, b1{bx1, by1}, b2{bx2, by2};
    const Meet m = MeetOf(a1, a2, b1, b2);
    const double la = Len(a2 - a1);
    if (m.parallel || !OnSegment(m.u, Len(b2 - b1)) || OnSegment(m.t, la))
        return; // the boundary is not ahead of either end
    // A parameter on the line itself was ruled out above, so t is beyond 1 or below 0 and tells
    // which end faces the boundary. For a line from x = 0 to 10 and a boundary at 15, t is 1.5 and
    // the second end moves to 15; a boundary at -5 gives -0.5 and moves the first end.
    if (m.t > 1) {
        x2 = static_cast<float>(m.at.x);
        y2 = static_cast<float>(m.at.y);
    } else {
        x1 = static_cast<float>(m.at.x);
        y1 = static_cast<float>(m.at.y);
    }
    t = -1;
}

void cGeomLib::ExtendToSegment(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2, float by2,
                               float& t)
{
    ExtendSegmentTest(x1, y1, x2, y2, bx1, by1, bx2, by2, t);
}

void cGeomLib::TrimSegmentTest(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2, float by2,
                               float px, float py, float& t)
{
    t = 0;
    const P a1{x1, y1}, a2{x2, y2}, b1{bx1, by1}, b2{bx2, by2};
    const Meet m = MeetOf(a1, a2, b1, b2);
    // An edge that only touches an end of the line (a line drawn up to a
    // wall) does not cut it: the piece it would leave has no length.
    if (m.parallel || !InsideSegment(m.t, Len(a2 - a1)) || !OnSegment(m.u, Len(b2 - b1)))
        return;
    const P d = a2 - a1;
    // The pick is projected onto the line to get a parameter comparable with m.t. The divisor is
    // not 0, since MeetOf reports a line without length as parallel.
    const double pick = Dot(P{px, py} - a1, d) / Dot(d, d);
    // The picked part is the one removed. With a line from x = 0 to 10, an edge at 4 and a pick at
    // 7, 0.7 is past 0.4, so the second end moves to 4 and 0 to 4 remains.
    if (pick >= m.t) {
        x2 = static_cast<float>(m.at.x);
        y2 = static_cast<float>(m.at.y);
    } else {
        x1 = static_cast<float>(m.at.x);
        y1 = static_cast<float>(m.at.y);
    }
    t = -1;
}

void cGeomLib::TrimAtSegment(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2, float by2,
                             float px, float py, float& t)
{
    TrimSegmentTest(x1, y1, x2, y2, bx1, by1, bx2, by2, px, py, t);
}

void cGeomLib::PickedLinesTest(float& ax1, float& ay1, float& ax2, float& ay2, float apx, float apy, float& bx1,
                               float& by1, float& bx2, float& by2, float bpx, float bpy, float& t)
{
    t = 0;
    const P a1{ax1, ay1}, a2{ax2, ay2}, b1{bx1, by1}, b2{bx2, by2};
    // The corner is worked out once, before either line changes, so both lines end at the same
    // point.
    const Meet m = MeetOf(a1, a2, b1, b2);
    if (m.parallel)
        return;
    // Each line keeps the part on its pick's side of the corner: the end
    // behind the pick (as seen from the corner) moves to the corner.
    auto corner = [&m](P s1, P s2, P pick, double tCorner, float& ex1, float& ey1, float& ex2, float& ey2) {
        const P d = s2 - s1;
        const double tp = Dot(pick - s1, d) / Dot(d, d);
        // Here the picked part stays, the reverse of TrimSegmentTest: with a line from x = 0 to
        // 10, a corner at 4 and a pick at 7, the first end moves to 4. A corner beyond an end
        // lengthens the line instead: at 15 the second end moves there.
        if (tCorner <= tp) {
            ex1 = static_cast<float>(m.at.x);
            ey1 = static_cast<float>(m.at.y);
        } else {
            ex2 = static_cast<float>(m.at.x);
            ey2 = static_cast<float>(m.at.y);
        }
    };
    corner(a1, a2, {apx, apy}, m.t, ax1, ay1, ax2, ay2);
    corner(b1, b2, {bpx, bpy}, m.u, bx1, by1, bx2, by2);
    t = -1;
}

void cGeomLib::FilletLines(float& ax1, float& ay1, float& ax2, float& ay2, float apx, float apy, float& bx1,
                           float& by1, float& bx2, float& by2, float bpx, float bpy, float& t)
{
    PickedLinesTest(ax1, ay1, ax2, ay2, apx, apy, bx1, by1, bx2, by2, bpx, bpy, t);
}

void cGeomLib::SegmentsCross(float ax1, float ay1, float ax2, float ay2, float x1, float y1, float x2, float y2,
                             int16_t window, int16_t& hit)
{
    hit = 0;
    // With window set, the first two points are opposite corners of a box, and a hit is any part
    // of the segment within it, so a segment wholly inside counts although it crosses no edge.
    if (window != 0) {
        float cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
        ClipSegmentToBox(ax1, ay1, ax2, ay2, cx1, cy1, cx2, cy2, 0, hit);
        return;
    }
    P at;
    // Kinds 2, 3 and 4 are hits, so touching at an end or running along each other counts; lines
    // that would meet only when extended do not.
    if (KindOf({ax1, ay1}, {ax2, ay2}, {x1, y1}, {x2, y2}, at) >= 2)
        hit = -1;
}

void cGeomLib::ClipSegmentToBox(float xMin, float yMin, float xMax, float yMax, float& x1, float& y1, float& x2,
                                float& y2, int16_t, int16_t& ok)
{
    ok = 0;
    // The corners may come in any order; the edge distances below need the smaller one first.
    const double bx1 = std::min(xMin, xMax), bx2 = std::max(xMin, xMax);
    const double by1 = std::min(yMin, yMax), by2 = std::max(yMin, yMax);
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double t0 = 0, t1 = 1;
    // Liang-Barsky: the part of the segment on the inner side of each edge.
    const double p[] = {-dx, dx, -dy, dy};
    // For a box from 0 to 10 and a segment from (-5, 5) to (15, 5), p is -20, 20, 0, 0 and q is
    // -5, 15, 5, 5. The left edge gives t0 = 0.25, the right one t1 = 0.75, and the clipped ends
    // are (0, 5) and (10, 5).
    const double q[] = {x1 - bx1, bx2 - x1, y1 - by1, by2 - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // The segment runs parallel to this edge, so no parameter can bring it inside: it is
            // either out altogether or not limited by the edge.
            if (q[i] < 0)
                return;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        // Only a strictly empty range fails; with t0 equal to t1 the segment touches the box in
        // one point, which is accepted and returned as a segment without length.
        if (t0 > t1)
            return;
    }
    // The start is saved because x1 and y1 are overwritten before the second end is computed from
    // them.
    const double sx = x1, sy = y1;
    x1 = static_cast<float>(sx + t0 * dx);
    y1 = static_cast<float>(sy + t0 * dy);
    x2 = static_cast<float>(sx + t1 * dx);
    y2 = static_cast<float>(sy + t1 * dy);
    ok = -1;
}

void cGeomLib::PerpendicularFoot(float px, float py, float x1, float y1, float x2, float y2, float& x, float& y)
{
    const P a{x1, y1}, d = P{x2, y2} - a;
    const double l2 = Dot(d, d);
    // The foot is not limited to the segment and may lie beyond its ends. Two equal points define
    // no line, so the first of them is returned.
    const P f = l2 == 0 ? a : a + d * (Dot(P{px, py} - a, d) / l2);
    x = static_cast<float>(f.x);
    y = static_cast<float>(f.y);
}

void cGeomLib::MidPoint(float x1, float y1, float x2, float y2, float& x, float& y)
{
    x = static_cast<float>((double(x1) + x2) / 2);
    y = static_cast<float>((double(y1) + y2) / 2);
}

void cGeomLib::LineEquation(float x1, float y1, float x2, float y2, float& a, float& b, float& c)
{
    // Dividing by l makes (a, b) a unit vector, so a * x + b * y + c is the signed distance of a
    // point, negative to the left of the direction 1 to 2. For (0, 0)-(10, 0) the result is 0, -1,
    // 0, and the point (3, 2) gives -2.
    const double da = double(y2) - y1, db = double(x1) - x2, l = std::hypot(da, db);
    if (l == 0) {
        a = b = c = 0;
        return;
    }
    a = static_cast<float>(da / l);
    b = static_cast<float>(db / l);
    c = static_cast<float>(-(da * x1 + db * y1) / l);
}

void cGeomLib::PerpendicularOffset(float x1, float y1, float x2, float y2, float d, float sx, float sy, float& dx,
                                   float& dy)
{
    const P a{x1, y1}, v = P{x2, y2} - a;
    const double l = Len(v);
    if (l == 0) {
        dx = dy = 0;
        return;
    }
    P n{-v.y / l, v.x / l}; // the left normal
    // Turns the normal to the side on which (sx, sy) lies; a point on the line itself keeps the
    // left side. For a line along x, d = 2 and a side point below it, the offset is (0, -2). A
    // negative d points away from that side.
    if (Dot(n, P{sx, sy} - a) < 0)
        n = n * -1.0;
    dx = static_cast<float>(n.x * d);
    dy = static_cast<float>(n.y * d);
}

void cGeomLib::PointOnSegment(float x1, float y1, float x2, float y2, float px, float py, float& f)
{
    // The second tolerance is taken from the coordinate largest in size, and meeting either one is
    // enough. Near 100000 neighbouring float values are about 0.008 apart, far more than kTol, so
    // the fixed tolerance alone could not be met reliably there.
    const double far = FarTolerance(std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2),
                                              std::fabs(px), std::fabs(py)}));
    const double d = SegmentDistance({px, py}, {x1, y1}, {x2, y2});
    f = d < kTol || d <= far ? 1.0f : 0.0f;
}

void cGeomLib::Distance(float x1, float y1, float x2, float y2, float& d)
{
    d = static_cast<float>(std::hypot(double(x2) - x1, double(y2) - y1));
}

void cGeomLib::PointsCoincide(float x1, float y1, float x2, float y2, int16_t& f)
{
    f = Same({x1, y1}, {x2, y2}) ? -1 : 0;
}

void cGeomLib::PolarPoint(float x, float y, float d, float deg, float& ox, float& oy)
{
    double c = 0, s = 0;
    CosSin(deg, c, s);
    ox = static_cast<float>(x + d * c);
    oy = static_cast<float>(y + d * s);
}

// ---- Angles ---------------------------------------------------------------------------

void cGeomLib::CosDeg(float deg, float& v)
{
    double c = 0, s = 0;
    CosSin(deg, c, s);
    v = static_cast<float>(c);
}

void cGeomLib::SinDeg(float deg, float& v)
{
    double c = 0, s = 0;
    CosSin(deg, c, s);
    v = static_cast<float>(s);
}

float cGeomLib::TanDeg(float deg)
{
    double c = 0, s = 0;
    CosSin(deg, c, s);
    // CosSin returns an exact 0 at the odd quarter turns, so the comparison is reliable: 90 gives
    // FLT_MAX, while 270 and -90 give -FLT_MAX.
    if (c == 0)
        return s > 0 ? FLT_MAX : -FLT_MAX; // a quarter turn: as steep as a Single goes
    return static_cast<float>(s / c);
}

void cGeomLib::AngleOfPoint(float x, float y, float xc, float yc, float& deg)
{
    deg = static_cast<float>(AngleDeg(P{x, y} - P{xc, yc}));
}

// The line parameters are input and result at once. On success x21, y21 hold the corner, x22 and
// y22 both the radius, which is the distance from corner to pick, x11, y11 and x12, y12 the start
// and end of the arc counter-clockwise, and v its angle in degrees. When a stays 0, none of them
// has been changed.
void cGeomLib::AngleOfTwoLines(float& px, float& py, float& x11, float& y11, float& x12, float& y12, float& x21,
                               float& y21, float& x22, float& y22, float& v, float& a)
{
    a = 0;
    const P a1{x11, y11}, a2{x12, y12}, b1{x21, y21}, b2{x22, y22}, pick{px, py};
    const Meet m = MeetOf(a1, a2, b1, b2);
    if (m.parallel)
        return;
    const P c = m.at;
    const double r = Len(pick - c);
    if (r < kTol)
        return;
    // The rays of the two lines from the corner that enclose the pick.
    const double da = AngleDeg(a2 - a1), db = AngleDeg(b2 - b1), dp = AngleDeg(pick - c);
    // Degrees turned counter-clockwise from one direction to the other, from 0 to below 360: 350
    // to 10 gives 20.
    auto ccw = [](double from, double to) {
        double s = std::fmod(to - from, 360.0);
        return s < 0 ? s + 360 : s;
    };
    // 400 is larger than any angle accepted below, so the first fit replaces it and a value above
    // 360 afterwards means that nothing fitted.
    double start = 0, sweep = 400;
    // Each line leaves the corner in two opposite directions, which makes four pairs of rays,
    // tried in both orders. For lines along x and y and a pick at 45 degrees, 0 to 90 passes the
    // pick and is taken; 90 to 0 sweeps 270 and is refused, and 270 to 0 does not reach the pick.
    for (double ra : {da, std::fmod(da + 180, 360.0)})
        for (double rb : {db, std::fmod(db + 180, 360.0)}) {
            // Ordered so that the sweep from start to end passes the pick.
            for (auto [s, e] : {std::pair{ra, rb}, std::pair{rb, ra}}) {
                const double w = ccw(s, e);
                if (w > 0 && w <= 180 && ccw(s, dp) <= w && w < sweep) {
                    start = s;
                    sweep = w;
                }
            }
        }
    if (sweep > 360)
        return;
    double cs = 0, sn = 0, ce = 0, se = 0;
    CosSin(start, cs, sn);
    CosSin(start + sweep, ce, se);
    x21 = static_cast<float>(c.x);
    y21 = static_cast<float>(c.y);
    x22 = y22 = static_cast<float>(r);
    x11 = static_cast<float>(c.x + r * cs);
    y11 = static_cast<float>(c.y + r * sn);
    x12 = static_cast<float>(c.x + r * ce);
    y12 = static_cast<float>(c.y + r * se);
    v = static_cast<float>(sweep);
    a = -1;
}

void cGeomLib::AngleBetweenLines(float& px, float& py, float& x11, float& y11, float& x12, float& y12, float& x21,
                                 float& y21, float& x22, float& y22, float& v, float& a)
{
    AngleOfTwoLines(px, py, x11, y11, x12, y12, x21, y21, x22, y22, v, a);
}

// ---- Circles and ellipses -----------------------------------------------------------

void cGeomLib::CircleFrom3Points(float x1, float y1, float x2, float y2, float x3, float y3, float& xc, float& yc,
                                 float& r, int16_t& ok)
{
    ok = 0;
    const P a{x1, y1}, b{x2, y2}, c{x3, y3};
    const P ab = b - a, ac = c - a;
    const double d = 2 * Cross(ab, ac);
    if (std::fabs(d) <= kParallel * Dot(ab, ab) * Dot(ac, ac) || Same(a, b) || Same(a, c) || Same(b, c))
        return; // collinear or repeated points: no circle
    const double ab2 = Dot(ab, ab), ac2 = Dot(ac, ac);
    // The centre is worked out relative to the first point, so large coordinates do not enter the
    // squares. For (0, 0), (4, 0) and (0, 4), d is 32 and both offsets are 64 / 32, so the centre
    // is (2, 2).
    const P o{a.x + (ac.y * ab2 - ab.y * ac2) / d, a.y + (ab.x * ac2 - ac.x * ab2) / d};
    xc = static_cast<float>(o.x);
    yc = static_cast<float>(o.y);
    r = static_cast<float>(Len(a - o));
    ok = -1;
}

void cGeomLib::TangentPointOnCircle(float px, float py, float xc, float yc, float a, float b, float& tx, float& ty,
                                    int16_t& found)
{
    found = 0;
    // Signs are dropped, and b = 0 stands for a circle of radius a.
    const double ra = std::fabs(a), rb = b == 0 ? ra : std::fabs(b);
    if (ra == 0 || rb == 0)
        return;
    // In the coordinates where the ellipse is the unit circle tangency is kept.
    const P u{(double(px) - xc) / ra, (double(py) - yc) / rb};
    const double d = Len(u);
    // From inside or on the curve no separate tangent point exists; tx and ty stay as they were.
    if (d <= 1)
        return;
    // The radius to the touching point makes an angle of acos(1 / d) with the direction to the
    // point. Of the two tangents the counter-clockwise one is taken: for radius 5 about the origin
    // and the point (10, 0), d is 2, the angle 60 degrees and the result about (2.5, 4.33).
    const double t = std::atan2(u.y, u.x) + std::acos(1 / d);
    tx = static_cast<float>(xc + ra * std::cos(t));
    ty = static_cast<float>(yc + rb * std::sin(t));
    found = 1;
}

// Chooses among the four ends of the axes the one nearest to the given point, and reports found in
// every case. On a tie the earlier one wins, in the order right, top, left, bottom.
void cGeomLib::TangentPointOnEllipse(float px, float py, float xc, float yc, float a, float b, float& tx, float& ty,
                                     int16_t& found)
{
    const double ra = std::fabs(a), rb = std::fabs(b);
    const P q[] = {{xc + ra, yc}, {xc, yc + rb}, {xc - ra, yc}, {xc, yc - rb}};
    const P pick{px, py};
    size_t best = 0;
    for (size_t i = 1; i < 4; ++i)
        if (Len(q[i] - pick) < Len(q[best] - pick))
            best = i;
    tx = static_cast<float>(q[best].x);
    ty = static_cast<float>(q[best].y);
    found = 1;
}

void cGeomLib::EllipsePerimeter(float a, float b, float& len)
{
    // Ramanujan's second approximation: exact for a circle, within a few
    // parts per million for the flat ellipses drawings hold.
    const double ra = std::fabs(a), rb = std::fabs(b);
    // With both half-axes 0 the quotient would be 0 / 0; h = 0 makes the length 0 instead.
    const double h = ra + rb == 0 ? 0 : (ra - rb) * (ra - rb) / ((ra + rb) * (ra + rb));
    len = static_cast<float>(std::numbers::pi * (ra + rb) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))));
}

// ---- Matrices -------------------------------------------------------------------------

void cGeomLib::ScaleMatrix(float sx, float sy, float cx, float cy, int16_t& built, Matrix& M, int32_t& aux)
{
    built = 0;
    aux = 0;
    if (sx == 0 || sy == 0)
        return; // a scale of 0 makes no transformation
    // The last two values move the centre back to where it was. A factor of 2 about x = 10 gives a
    // shift of -10, so 10 stays 10 and 12 becomes 14.
    Fill(M, sx, 0, 0, sy, cx * (1 - double(sx)), cy * (1 - double(sy)));
    built = 1;
    aux = 1;
}

void cGeomLib::MoveMatrix(float dx, float dy, int16_t& built, Matrix& M, int32_t& aux)
{
    Fill(M, 1, 0, 0, 1, dx, dy);
    built = 1;
    aux = 1;
}

void cGeomLib::MirrorMatrix(float x1, float y1, float x2, float y2, int16_t& built, Matrix& M, int32_t& aux)
{
    built = 0;
    aux = 0;
    const P a{x1, y1}, v = P{x2, y2} - a;
    const double l = Len(v);
    if (l == 0)
        return;
    const double ux = v.x / l, uy = v.y / l;
    // These are the cosine and sine of twice the line's angle, the form of a reflection. A line at
    // 45 degrees gives r11 = 0 and r12 = 1, which swaps x and y; the shift below keeps the first
    // point of the line in place.
    const double r11 = ux * ux - uy * uy, r12 = 2 * ux * uy, r22 = uy * uy - ux * ux;
    Fill(M, r11, r12, r12, r22, a.x - a.x * r11 - a.y * r12, a.y - a.x * r12 - a.y * r22);
    built = 1;
    aux = 1;
}

void cGeomLib::RotateMatrix(float deg, float cx, float cy, int16_t& built, Matrix& M, int32_t& aux)
{
    double c = 0, s = 0;
    CosSin(deg, c, s);
    // Positive degrees turn counter-clockwise. For 90 degrees about (10, 0) the shift is (10,
    // -10), and the point (12, 0) becomes (10, 2).
    Fill(M, c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c);
    built = 1;
    aux = 1;
}

void cGeomLib::IdentityMatrix(Matrix& M)
{
    EnsureMatrix(M);
    for (int32_t r = 0; r <= M.RowsUpper(); ++r)
        for (int32_t c = 0; c <= M.ColsUpper(); ++c)
            M(r, c) = r == c && r > 0 ? 1.0f : 0.0f;
}

void cGeomLib::TransformPoint(float& x, float& y, const Matrix& M)
{
    if (M.RowsUpper() < 3 || M.ColsUpper() < 2)
        return; // too small to be a transform: the point stays
    // Both results are computed before either is stored, since y' still needs the old x.
    const double nx = double(x) * M(1, 1) + double(y) * M(2, 1) + M(3, 1);
    const double ny = double(x) * M(1, 2) + double(y) * M(2, 2) + M(3, 2);
    x = static_cast<float>(nx);
    y = static_cast<float>(ny);
}

void cGeomLib::TransformPointArrays(const Matrix& M, Array& x, Array& y, int16_t& u)
{
    u = 0;
    // Checked before the loop, so 0 means that no point was moved; otherwise TransformPoint would
    // skip each point silently.
    if (M.RowsUpper() < 3 || M.ColsUpper() < 2 || x.size() != y.size())
        return;
    for (size_t i = 1; i < x.size(); ++i)
        TransformPoint(x[i], y[i], M);
    u = 1;
}

void cGeomLib::MultiplyMatrices(const Matrix& A, const Matrix& B, int16_t& u)
{
    u = 0;
    const int32_t rows = A.RowsUpper(), inner = A.ColsUpper(), cols = B.ColsUpper();
    // On a mismatch the earlier product is kept, so GetProductMatrix would still hand that one out
    // with success: the caller must look at u here.
    if (A.Empty() || B.Empty() || rows < 1 || inner < 1 || cols < 1 || B.RowsUpper() != inner)
        return;
    Matrix p(rows, cols);
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= cols; ++c) {
            double s = 0;
            // Points are row vectors, so transforming by the product applies A first and then B.
            for (int32_t k = 1; k <= inner; ++k)
                s += double(A(r, k)) * B(k, c);
            p(r, c) = static_cast<float>(s);
        }
    product_ = p;
    hasProduct_ = true;
    u = 1;
}

void cGeomLib::GetProductMatrix(Matrix& M, int16_t& u)
{
    u = 0;
    if (!hasProduct_)
        return;
    M = product_;
    u = 1;
}

// ---- Polygons -------------------------------------------------------------------------

int16_t cGeomLib::PointInPolygon(float x, float y, const Array& px, const Array& py)
{
    const Poly p = Cleaned(PolyOf(px, py));
    if (p.size() < 3)
        return 0;
    // A point on the outline counts as inside. An outline with fewer than three distinct vertices
    // also answers 0, the same as outside.
    return Classify({x, y}, p) >= 0 ? -1 : 0;
}

void cGeomLib::PolygonArea(const Array& x, const Array& y, float& area, int16_t& ok)
{
    area = 0;
    ok = 0;
    // No cleaning is needed, because repeated vertices and a closing copy add nothing to the sum.
    // The absolute value makes the direction of the outline irrelevant.
    const Poly p = PolyOf(x, y);
    if (p.size() < 3)
        return;
    const double a = std::fabs(SignedArea(p));
    if (a == 0)
        return;
    area = static_cast<float>(a);
    ok = -1;
}

void cGeomLib::PointArraysBounds(const Array& x, const Array& y, float& xMin, float& yMin, float& xMax, float& yMax,
                                 int16_t& u)
{
    u = 0;
    // Arrays of one element hold no point, as index 0 does not count. The caller's bounds stay
    // unchanged in that case.
    if (x.size() != y.size() || x.size() < 2)
        return;
    xMin = xMax = x[1];
    yMin = yMax = y[1];
    for (size_t i = 2; i < x.size(); ++i) {
        xMin = std::min(xMin, x[i]);
        xMax = std::max(xMax, x[i]);
        yMin = std::min(yMin, y[i]);
        yMax = std::max(yMax, y[i]);
    }
    u = -1;
}

int16_t cGeomLib::PolygonInnerPoint(const Array& x, const Array& y, float& cx, float& cy, int16_t& ok)
{
    ok = 0;
    const Poly p = Cleaned(PolyOf(x, y));
    if (p.size() < 3)
        return ok;
    // Scan lines half-way between the vertices' heights; the middle of the
    // widest run inside the outline is the point.
    std::vector<double> ys;
    for (const P& v : p)
        ys.push_back(v.y);
    std::sort(ys.begin(), ys.end());
    // Equal heights are merged so that every gap has some height and the lines half-way through
    // them meet no vertex. One height left means a flat outline without an inside.
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() < 2)
        return ok;
    const size_t gaps = ys.size() - 1, lines = std::min<size_t>(gaps, 64);
    double bestWidth = 0;
    P best;
    for (size_t k = 0; k < lines; ++k) {
        // At most 64 lines are tried, spread over all gaps: with 200 gaps, k = 1 uses gap 3 and k
        // = 63 uses gap 196.
        const size_t g = gaps <= 64 ? k : k * gaps / lines;
        const double yl = (ys[g] + ys[g + 1]) / 2;
        const std::vector<double> xs = Crossings(p, yl);
        // The crossings pair up as entry and exit, so stepping by 2 visits only runs inside the
        // outline.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            if (xs[i + 1] - xs[i] > bestWidth) {
                bestWidth = xs[i + 1] - xs[i];
                best = {(xs[i] + xs[i + 1]) / 2, yl};
            }
    }
    if (bestWidth <= 0)
        return ok;
    cx = static_cast<float>(best.x);
    cy = static_cast<float>(best.y);
    ok = -1;
    return ok;
}

void cGeomLib::PolygonSelfCrosses(const Array& x, const Array& y, int16_t& f)
{
    // Set to -1 first, so every early return reports a fault: fewer than three distinct vertices
    // and an area of practically 0 count like a crossing.
    f = -1;
    const Poly p = Cleaned(PolyOf(x, y));
    const size_t n = p.size();
    if (n < 3 || std::fabs(SignedArea(p)) < kTol * kTol)
        return;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            P at;
            const int16_t kind = KindOf(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n], at);
            // The last side and the first are neighbours as well. For neighbours a negative
            // product of directions means folding back: (0, 0)-(10, 0) followed by (10, 0)-(4, 0)
            // gives -60. Kind 2 is let through, so an outline that only touches itself at a vertex
            // passes.
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            // Neighbouring sides share a vertex; only folding back over each other counts.
            if (kind == 3 || (kind == 4 && (!neighbours || Dot(p[(i + 1) % n] - p[i], p[(j + 1) % n] - p[j]) < 0)))
                return;
        }
    f = 0;
}

void cGeomLib::PolygonCheck(const Array& x, const Array& y, int16_t& f) { PolygonSelfCrosses(x, y, f); }

// Sets rel to 1 when the second polygon equals the first or lies inside it, 2 when it lies apart
// or around it, 3 when they partly overlap, and 4 when they only touch. When ok stays 0, rel is
// not set.
void cGeomLib::PolygonRelation(const Array& x1, const Array& y1, const Array& x2, const Array& y2, int32_t& rel,
                               int16_t& ok)
{
    ok = 0;
    const Poly a = Cleaned(PolyOf(x1, y1)), b = Cleaned(PolyOf(x2, y2));
    if (a.size() < 3 || b.size() < 3)
        return;
    ok = -1;
    // A shortcut that needs the same starting vertex and direction; the same outline listed
    // otherwise is settled further down, where all its points lie on the first.
    if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), Same)) {
        rel = 1;
        return;
    }
    if (ProperlyCrosses(a, b)) {
        rel = 3;
        return;
    }
    // Where the second's vertices and the middles of its sides lie.
    int inB = 0, outB = 0, onB = 0;
    // The side middles are tested too, because a side can leave the first polygon between two
    // vertices that both lie on its outline.
    for (size_t i = 0; i < b.size(); ++i)
        for (const P q : {b[i], (b[i] + b[(i + 1) % b.size()]) * 0.5}) {
            const int c = Classify(q, a);
            (c > 0 ? inB : c < 0 ? outB : onB) += 1;
        }
    if (inB > 0 && outB > 0) {
        rel = 3;
        return;
    }
    if (outB == 0) {
        // Inside or on the outline everywhere: inside when its area is.
        float cx = 0, cy = 0;
        int16_t found = 0;
        // The leading 0 fills the unused element 0 that PolygonInnerPoint expects.
        Array bx{0}, by{0};
        for (const P& v : b) {
            bx.push_back(static_cast<float>(v.x));
            by.push_back(static_cast<float>(v.y));
        }
        PolygonInnerPoint(bx, by, cx, cy, found);
        // Points that all lie on the outline do not show on which side the area is, so an inner
        // point of the second decides: outside the first means they only touch.
        rel = found == -1 && Classify({cx, cy}, a) < 0 ? 4 : 1;
        return;
    }
    // Nothing of the second inside the first: apart, around it, or touching.
    int inA = 0, outA = 0, onA = 0;
    // The same test with the roles exchanged, needed because a second polygon around the first has
    // no point inside it either.
    for (size_t i = 0; i < a.size(); ++i)
        for (const P q : {a[i], (a[i] + a[(i + 1) % a.size()]) * 0.5}) {
            const int c = Classify(q, b);
            (c > 0 ? inA : c < 0 ? outA : onA) += 1;
        }
    if (inA > 0 && outA > 0)
        rel = 3;
    else if (inA > 0)
        rel = 2; // the second lies around the first
    else
        rel = onA > 0 || onB > 0 ? 4 : 2;
}

void cGeomLib::LinearHatchLines(const Array& x, const Array& y, float step, float deg, int16_t inside, int16_t border,
                                std::string_view mask, Array& x1, Array& y1, Array& z1, Array& x2, Array& y2,
                                Array& z2, int32_t& n)
{
    n = 0;
    // The result arrays are emptied before the checks, so a refused call returns n = 0 and no
    // lines from an earlier one.
    Points(x1, y1, z1, 0);
    Points(x2, y2, z2, 0);
    const Poly p = Cleaned(PolyOf(x, y));
    // Written as a negation so that a step that is not a number is refused along with 0 and
    // negative ones.
    if (p.size() < 3 || !(step > 0) || !std::isfinite(step))
        return;
    // Turn the outline so that the hatch lines run along x.
    double c = 0, s = 0;
    CosSin(deg, c, s);
    Poly r;
    double yMin = DBL_MAX, yMax = -DBL_MAX, xMin = DBL_MAX, xMax = -DBL_MAX;
    for (const P& v : p) {
        const P q{v.x * c + v.y * s, -v.x * s + v.y * c};
        r.push_back(q);
        yMin = std::min(yMin, q.y);
        yMax = std::max(yMax, q.y);
        xMin = std::min(xMin, q.x);
        xMax = std::max(xMax, q.x);
    }
    // Lines lie at whole multiples of step from the origin, not from the outline, so areas hatched
    // with the same step and angle line up. Heights from 3 to 12 with step 5 give k = 1 and 2, the
    // lines at 5 and 10.
    const double first = std::ceil(yMin / step), last = std::floor(yMax / step);
    // Checked before any line is made, as a tiny step on a large outline would otherwise fill the
    // memory.
    if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > kMaxHatchLines)
        return;
    std::vector<std::pair<P, P>> segs;
    for (double k = first; k <= last; ++k) {
        if (!mask.empty()) {
            const auto len = static_cast<int64_t>(mask.size());
            // The mask repeats along the line numbers, and the second remainder keeps the index
            // valid below zero: with three characters, k = -1 gives (-1 + 3) % 3 = 2. A line is
            // drawn only where the character is '1'.
            const int64_t at = ((static_cast<int64_t>(k) % len) + len) % len;
            if (mask[static_cast<size_t>(at)] != '1')
                continue;
        }
        const double yl = k * step;
        if (yl <= yMin || yl >= yMax)
            continue; // a line through the lowest or highest vertex only grazes the outline
        const std::vector<double> xs = Crossings(r, yl);
        if (inside != 0) {
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                if (xs[i + 1] > xs[i])
                    segs.push_back({{xs[i], yl}, {xs[i + 1], yl}});
        } else {
            // Hatches the gaps between the outline and its bounding box in the turned position.
            // With xMin 0, xMax 10 and crossings at 2 and 8, the pieces are 0 to 2 and 8 to 10.
            double from = xMin;
            // Runs one step past the last pair, so the piece up to xMax is included.
            for (size_t i = 0; i <= xs.size(); i += 2) {
                const double to = i < xs.size() ? xs[i] : xMax;
                if (to > from)
                    segs.push_back({{from, yl}, {to, yl}});
                if (i + 1 < xs.size())
                    from = xs[i + 1];
            }
        }
    }
    // The sides are appended after the hatch lines and are part of n, so the arrays may be sized
    // only after this.
    if (border != 0)
        for (size_t i = 0; i < r.size(); ++i)
            segs.push_back({r[i], r[(i + 1) % r.size()]});
    Points(x1, y1, z1, segs.size());
    Points(x2, y2, z2, segs.size());
    for (size_t i = 0; i < segs.size(); ++i) {
        // Back to the drawing's direction.
        const P a = segs[i].first, b = segs[i].second;
        x1[i + 1] = static_cast<float>(a.x * c - a.y * s);
        y1[i + 1] = static_cast<float>(a.x * s + a.y * c);
        x2[i + 1] = static_cast<float>(b.x * c - b.y * s);
        y2[i + 1] = static_cast<float>(b.x * s + b.y * c);
    }
    n = static_cast<int32_t>(segs.size());
}

// ---- Point generators -------------------------------------------------------------------

int16_t cGeomLib::EllipsePoints(float xc, float yc, float a, float b, int32_t n, Array& x, Array& y, Array& z)
{
    // A refused call leaves the three arrays untouched.
    if (n < 3 || !(a > 0) || !(b > 0))
        return 0;
    Points(x, y, z, static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        double c = 0, s = 0;
        // Starts at the right end and goes counter-clockwise without repeating the first point: n
        // = 4 gives 0, 90, 180 and 270 degrees.
        CosSin(360.0 * (i - 1) / n, c, s);
        x[static_cast<size_t>(i)] = static_cast<float>(xc + a * c);
        y[static_cast<size_t>(i)] = static_cast<float>(yc + b * s);
    }
    return -1;
}

void cGeomLib::CirclePoints(float xc, float yc, float r, int32_t n, Array& x, Array& y, Array& z, int16_t& ok)
{
    // Equal half-axes make the circle, so its rule holds here too: r must be above 0 and n at
    // least 3.
    ok = EllipsePoints(xc, yc, r, r, n, x, y, z);
}

void cGeomLib::RectanglePoints(float x0, float y0, float w, float h, Array& x, Array& y, Array& z, int16_t& ok)
{
    ok = 0;
    // Only 0 is refused. A negative width or height draws the rectangle to the other side of the
    // starting corner.
    if (w == 0 || h == 0)
        return;
    Points(x, y, z, 4);
    const float xs[] = {x0, x0 + w, x0 + w, x0}, ys[] = {y0, y0, y0 + h, y0 + h};
    for (size_t i = 0; i < 4; ++i) {
        x[i + 1] = xs[i];
        y[i + 1] = ys[i];
    }
    ok = -1;
}

void cGeomLib::RegularPolygonPoints(float xc, float yc, float r, int32_t n, Array& x, Array& y, Array& z, int16_t& ok)
{
    // A regular polygon is the circle with n points; its first vertex lies to the right of the
    // centre.
    ok = EllipsePoints(xc, yc, r, r, n, x, y, z);
}

void cGeomLib::ArcPoints(float x1, float y1, float x2, float y2, float xc, float yc, int32_t n, Array& x, Array& y,
                         Array& z, int16_t dir, int16_t& ok)
{
    ok = 0;
    const P c{xc, yc};
    // The first point alone sets the radius; the second gives only the direction in which the arc
    // ends, so the last point may differ from it.
    const double r = Len(P{x1, y1} - c);
    // At least two points are needed, as the steps are divided by n - 1.
    if (n < 2 || r < kTol || Same({x2, y2}, c))
        return;
    const double a0 = AngleDeg(P{x1, y1} - c), a1 = AngleDeg(P{x2, y2} - c);
    double sweep = std::fmod(a1 - a0, 360.0);
    if (sweep <= 0)
        sweep += 360; // the same angle: the whole circle
    // With dir not 0 the arc keeps its counter-clockwise way whatever its length. From 0 to 270
    // degrees it sweeps 270 then, but -90 when dir is 0; exactly 180 stays counter-clockwise.
    if (dir == 0 && sweep > 180)
        sweep -= 360; // the shorter way, clockwise
    Points(x, y, z, static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        double cs = 0, sn = 0;
        CosSin(a0 + sweep * (i - 1) / (n - 1), cs, sn);
        x[static_cast<size_t>(i)] = static_cast<float>(c.x + r * cs);
        y[static_cast<size_t>(i)] = static_cast<float>(c.y + r * sn);
    }
    // The start is written back as given, free of the rounding of angle and radius.
    x[1] = x1;
    y[1] = y1;
    ok = -1;
}

int16_t cGeomLib::PointsToArrays(const Array& g, Array& x, Array& y, Array& z)
{
    const size_t upper = g.empty() ? 0 : g.size() - 1;
    // An incomplete triple or no point at all is refused before the result arrays are touched.
    if (upper < 3 || upper % 3 != 0)
        return 0;
    const size_t n = upper / 3;
    Points(x, y, z, n);
    for (size_t i = 1; i <= n; ++i) {
        // The triples start at element 1, so point 2 is read from g[4], g[5] and g[6].
        x[i] = g[3 * i - 2];
        y[i] = g[3 * i - 1];
        z[i] = g[3 * i];
    }
    return -1;
}

void cGeomLib::ProcessLineArrays(Array& x1, Array& y1, Array& z1, Array& x2, Array& y2, Array& z2, int16_t& r)
{
    r = 0;
    const size_t size = x1.size();
    // All six arrays must have the same length, since one index runs through them all.
    if (size < 2 || y1.size() != size || z1.size() != size || x2.size() != size || y2.size() != size ||
        z2.size() != size)
        return;
    // Each limit starts at the opposite extreme, so the first point replaces it.
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (size_t i = 1; i < size; ++i) {
        const float v[2][3] = {{x1[i], y1[i], z1[i]}, {x2[i], y2[i], z2[i]}};
        for (const auto& p : v)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
    }
    // Element 0 holds no line, so it carries the bounds of all lines: the smallest x, y and z in
    // the first three arrays, the largest in the other three.
    x1[0] = lo[0];
    y1[0] = lo[1];
    z1[0] = lo[2];
    x2[0] = hi[0];
    y2[0] = hi[1];
    z2[0] = hi[2];
    r = -1;
}
