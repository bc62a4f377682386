// Measures of arcs and ellipses: lengths, points at an angle or a curve
// distance, two circles' crossings, re-basing a full curve at a point,
// drawing an arc, the turn of three points and a smoothed point list.
#include "control/geometry/GeoPictureBox.h"
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kArcsDegToRad = cGeometry::kPi / 180;
constexpr int32_t kArcsOnBoth = 0xFF0000;
constexpr int32_t kArcsOffOne = 0xFF00;
constexpr int32_t kArcsOffBoth = 0xFF;
constexpr int kArcsDefaultSegments = 32;
// The walk along an ellipse ends after this many steps of 0.001 radians
// (some 159 turns).
constexpr int kArcsMaxDistanceSteps = 1000000;

} // namespace

float cGeometry::ArcLength(const GeoArc& A) const
{
    float end = A.EndAngle;
    if (end < A.StartAngle)
        end += 360;
    return static_cast<float>(A.Radius * ((double(end) - A.StartAngle) / 360 * 2 * kPi));
}

GeoPoint cGeometry::PointOnArcAt(const GeoArc& A, float angle) const
{
    GeoPoint P = MarkedPoint(A.Center.X + A.Radius * std::cos(angle * kArcsDegToRad),
                            A.Center.Y + A.Radius * std::sin(angle * kArcsDegToRad));
    float end = A.EndAngle;
    if (end < A.StartAngle)
        end += 360;
    if (A.StartAngle != A.EndAngle && !(A.StartAngle <= angle && angle <= end))
        P.Attr.Color = kArcsOffBoth;
    return P;
}

double cGeometry::ArcSin(float x) const
{
    if (x == 1)
        return kPi / 2;
    if (x == -1)
        return -kPi / 2;
    return std::atan(x / std::sqrt(1.0 - double(x) * x));
}

int16_t cGeometry::CircleCircleIntersection(const GeoArc& A1, const GeoArc& A2, std::vector<GeoPoint>& pts) const
{
    pts.clear();
    const double x1 = A1.Center.X, y1 = A1.Center.Y, x2 = A2.Center.X, y2 = A2.Center.Y;
    const double r1 = A1.Radius, r2 = A2.Radius;
    const double d = std::hypot(x2 - x1, y2 - y1);
    // A radius that is not a number fails every comparison below and would
    // give points that are not numbers either.
    if (d == 0 || r1 + r2 < d || d + r2 < r1 || d + r1 < r2 || !std::isfinite(d) || !std::isfinite(r1 + r2))
        return -1;
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double bx = x1 + a * (x2 - x1) / d, by = y1 + a * (y2 - y1) / d;
    pts.push_back(MarkedPoint(bx + (y2 - y1) * h / d, by - (x2 - x1) * h / d));
    if (a != r1)
        pts.push_back(MarkedPoint(bx - (y2 - y1) * h / d, by + (x2 - x1) * h / d));
    for (GeoPoint& P : pts) {
        float angle = DirectionAngle(A1.Center, P), start = A1.StartAngle, end = A1.EndAngle;
        if (!AngleInRange(angle, start, end))
            P.Attr.Color = kArcsOffOne;
        angle = DirectionAngle(A2.Center, P), start = A2.StartAngle, end = A2.EndAngle;
        if (!AngleInRange(angle, start, end))
            P.Attr.Color = P.Attr.Color == kArcsOnBoth ? kArcsOffOne : kArcsOffBoth;
    }
    return static_cast<int16_t>(pts.size() - 1);
}

void cGeometry::OpenCircleAt(GeoArc& A, const GeoPoint& P, bool& done) const
{
    const float sweep = A.EndAngle - A.StartAngle;
    done = sweep == 360 || sweep == 0;
    if (!done)
        return;
    A.StartAngle = AngleOfPoints(A.Center, P);
    A.EndAngle = A.StartAngle + 360;
}

bool cGeometry::OpenEllipseAt(GeoEllipse& E, const GeoPoint& P) const
{
    const float sweep = E.EndAngle - E.StartAngle;
    if (sweep != 360 && sweep != 0)
        return false;
    E.StartAngle = AngleOfPoints(EllipseCentre(E), P);
    E.EndAngle = E.StartAngle + 360;
    return true;
}

float cGeometry::EllipseArcLength(const GeoEllipse& E) const
{
    float s = E.StartAngle, end = E.EndAngle;
    if (end < s)
        end += 360;
    const int segments = E.Segments < 1 ? kArcsDefaultSegments : E.Segments;
    const auto step = static_cast<float>((double(end) - s) / segments);
    const EllipseShape e = ShapeOfEllipse(E);
    if (!(step > 0) || !(e.a > 0) || !std::isfinite(step))
        return 0;
    double length = 0;
    GeoPoint previous;
    float t = s, last = s;
    // At most one pass a segment and the start, whatever the 4-byte angle does.
    for (int pass = 0; pass <= segments && t <= end; ++pass) {
        const GeoPoint P = EllipseEccentricPoint(e, t * kArcsDegToRad);
        if (pass > 0)
            length += Distance(previous, P);
        previous = P;
        last = t;
        t += step;
    }
    if (last < end)
        length += Distance(previous, EllipseEccentricPoint(e, end * kArcsDegToRad));
    return static_cast<float>(length);
}

GeoPoint cGeometry::EllipsePointAtDistance(const GeoEllipse& E, float startParameter, float distance,
                                           int16_t direction) const
{
    const EllipseShape e = ShapeOfEllipse(E);
    // An ellipse without size is the one point its foci share: every
    // distance along it ends there (the origin is on no such ellipse).
    if (!(e.a > 0)) {
        GeoPoint at;
        at.X = e.centre.X;
        at.Y = e.centre.Y;
        return at;
    }
    double t = startParameter * kArcsDegToRad;
    GeoPoint previous = EllipseEccentricPoint(e, t);
    if (direction == 0 || !std::isfinite(distance) || !std::isfinite(startParameter))
        return previous;
    double covered = 0;
    for (int steps = 0; covered < distance && steps < kArcsMaxDistanceSteps; ++steps) {
        const GeoPoint next = EllipseEccentricPoint(e, t);
        const double piece = Distance(previous, next);
        if (covered + piece >= distance)
            return next;
        covered += piece;
        previous = next;
        t += direction * 0.001;
    }
    return previous;
}

void cGeometry::DrawArc(GeoPictureBox& box, GeoArc& A, int16_t drawMode, int32_t colour, int16_t width) const
{
    // A whole circle keeps its whole turn (see RotateArc).
    const bool whole = A.EndAngle - A.StartAngle == 360.0f;
    A.StartAngle = NormalizeAngle(A.StartAngle);
    A.EndAngle = whole ? A.StartAngle + 360 : NormalizeAngle(A.EndAngle);
    colour = DrawPen(box, A.Attr, drawMode, colour, width);
    const float start = A.StartAngle, end = A.EndAngle;
    // A step the box refuses is passed over.
    auto arc = [&](double from, double to) {
        try {
            box.Circle(A.Center.X, -A.Center.Y, A.Radius, colour, from, to);
        } catch (const rt::Error&) {
        }
    };
    if (start > end) {
        if (start != 360)
            arc(start * kArcsDegToRad, 6.2831855f);
        if (end != 0)
            arc(0, end * kArcsDegToRad);
        return;
    }
    auto step = static_cast<float>((double(end) - start) / kPi);
    if (!(step > 0.1f))
        step = static_cast<float>(kPi);
    float t = start;
    for (const float v : SingleSteps(start, end - step, step)) {
        arc(v * kArcsDegToRad, (v + step) * kArcsDegToRad);
        t = v + step;
    }
    arc(t * kArcsDegToRad, end * kArcsDegToRad);
}

int16_t cGeometry::ArcTurn(const GeoPoint& P, const GeoPoint& M, const GeoPoint& Q) const
{
    GeoPoint centre;
    if (CircleCentreFrom3Points(P, M, Q, centre) != 0)
        return 0;
    // The way round the circle from P through M to Q is the turn of the
    // three points. (Q's direction less P's says nothing of M: an arc
    // across 0 degrees, or past half a turn, came out the wrong way.)
    const double turn = (double(M.X) - P.X) * (double(Q.Y) - P.Y) - (double(M.Y) - P.Y) * (double(Q.X) - P.X);
    return turn > 0 ? 1 : -1;
}

void cGeometry::SmoothPointList(const std::vector<GeoPoint>& input, std::vector<GeoPoint>& output) const
{
    output.clear();
    if (input.empty())
        return;
    const int n = static_cast<int>(input.size()) - 1;
    if (n == 0) {
        output.push_back(input[0]);
        return;
    }
    // The window's points: an index past the end, or any while the window
    // starts before the list, repeats the one before it.
    GeoPoint p[4];
    size_t lastWritten = 0;
    bool first = true;
    for (int j = -3; j <= n; ++j) {
        p[0] = j < 0 ? input[0] : input[size_t(j)];
        for (int i = 1; i < 4; ++i)
            p[i] = j + 1 < 0 || j + i > n ? p[i - 1] : input[size_t(j + i)];
        auto coefficients = [&](float GeoPoint::*c, double out[4]) {
            const double p0 = p[0].*c, p1 = p[1].*c, p2 = p[2].*c, p3 = p[3].*c;
            out[0] = (3 * (p1 - p2) - p0 + p3) / 6;
            out[1] = (p0 - 2 * p1 + p2) / 2;
            out[2] = (p2 - p0) / 2;
            out[3] = (p0 + 4 * p1 + p2) / 6;
        };
        double cx[4], cy[4];
        coefficients(&GeoPoint::X, cx);
        coefficients(&GeoPoint::Y, cy);
        for (int k = 0; k <= n; ++k) {
            const double u = double(k) / n;
            GeoPoint sample;
            sample.X = static_cast<float>(((cx[0] * u + cx[1]) * u + cx[2]) * u + cx[3]);
            sample.Y = static_cast<float>(((cy[0] * u + cy[1]) * u + cy[2]) * u + cy[3]);
            if (first) {
                output.push_back(sample);
                first = false;
                output.push_back(GeoPoint{}); // the current position
                continue;
            }
            const size_t position = output.size() - 1;
            output[position] = sample;
            lastWritten = position;
            const GeoPoint& kept = output[position - 1];
            if (sample.X != kept.X && sample.Y != kept.Y)
                output.push_back(GeoPoint{});
        }
    }
    output.resize(lastWritten + 1);
    output[lastWritten] = input[size_t(n)];
}
