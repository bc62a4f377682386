// Crossings of lines, arcs, circles and ellipses: a line with an arc, a
// circle with an ellipse, an ellipse with an arc, and two whole ellipses by
// their sampled chords.
#include "control/geometry/cGeometry.h"

#include "control/common/LibGen.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int32_t kShapesOnBoth = 0xFF0000;
constexpr int32_t kShapesOffRange = 255;
constexpr int32_t kShapesOffSegment = 0xFFFF;
constexpr int32_t kShapesOffBoth = 0xFF00;

} // namespace

GeoPoint cGeometry::MarkedPoint(double x, double y)
{
    GeoPoint p;
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    p.Attr.DrawWidth = 3;
    p.Attr.Color = kShapesOnBoth;
    return p;
}

int16_t cGeometry::LineArcIntersection(const GeoLine& L, const GeoArc& A, std::vector<GeoPoint>& pts) const
{
    pts.clear();
    const GeoLine T = TranslateLine(L, -A.Center.X, -A.Center.Y);
    const float slope = SlopeOfLine(T);
    // A line steeper than 45 degrees is solved on its mirror image (x and y
    // exchanged): in 4-byte reals a slope near infinity loses the crossings.
    // A line of one point has the vertical slope: it is the vertical line
    // through that point, level in the mirror image.
    const bool steep =
        std::fabs(double(T.P2.Y) - T.P1.Y) > std::fabs(double(T.P2.X) - T.P1.X) || T.P1.X == T.P2.X;
    GeoLine S = T;
    if (steep) {
        std::swap(S.P1.X, S.P1.Y);
        std::swap(S.P2.X, S.P2.Y);
    }
    const double m = steep ? (S.P1.X == S.P2.X ? 0.0 : double(SlopeOfLine(S))) : slope;
    const auto k = static_cast<float>(S.P1.Y - m * S.P1.X);
    const double R = A.Radius;
    const auto d = static_cast<float>(std::sqrt(std::fabs(R * R * (m * m + 1) - double(k) * k)));
    auto x1 = static_cast<float>(-(k * m + d) / (m * m + 1));
    auto y1 = static_cast<float>(m * x1 + k);
    auto x2 = static_cast<float>((d - k * m) / (m * m + 1));
    auto y2 = static_cast<float>(m * x2 + k);
    const bool one = x1 == x2 && y1 == y2;
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        // The smaller x first, as the slope form orders them: upwards the
        // lower point, downwards the upper one.
        if (slope > 0 ? y2 < y1 : y2 > y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
    }
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return -1;
    pts.push_back(MarkedPoint(double(x1) + A.Center.X, double(y1) + A.Center.Y));
    if (!one)
        pts.push_back(MarkedPoint(double(x2) + A.Center.X, double(y2) + A.Center.Y));
    // A missing line gives points off the circle; those a 4-byte real
    // places just beyond it are still crossings.
    const double allowance =
        1e-5 * (R + std::max(std::fabs(double(A.Center.X)), std::fabs(double(A.Center.Y))));
    for (const GeoPoint& P : pts) {
        if (Distance(A.Center, P) > R + allowance) {
            pts.clear();
            return -1;
        }
    }
    for (GeoPoint& P : pts) {
        float angle = AngleOfPoints(A.Center, P), start = A.StartAngle, end = A.EndAngle;
        if (!AngleInRange(angle, start, end))
            P.Attr.Color = kShapesOffRange;
        if (!PointOnLine(L, P))
            P.Attr.Color = P.Attr.Color == kShapesOnBoth ? kShapesOffSegment : kShapesOffBoth;
    }
    return static_cast<int16_t>(pts.size() - 1);
}

int16_t cGeometry::CircleEllipseIntersection(const GeoArc& A, const GeoEllipse& E, std::vector<GeoPoint>& pts) const
{
    pts.clear();
    float start = E.StartAngle, end = E.EndAngle;
    if (end < start)
        end += 360;
    EllipseShape e = ShapeOfEllipse(E);
    if (E.Focus1.X == E.Focus2.X && E.Focus1.Y == E.Focus2.Y)
        e.rho = 0;
    // Turning and moving the arc into the ellipse's frame keeps its radius,
    // the one value used: the circle of that radius about the centre.
    const double R = A.Radius, a = e.a, b = e.b;
    const double x = a * std::sqrt(std::fabs(R * R - b * b)) / std::sqrt(std::fabs(a * a - b * b));
    const double y = std::sqrt(std::fabs(R * R - x * x));
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    auto place = [&](double px, double py) {
        const float fx = static_cast<float>(px), fy = static_cast<float>(py);
        return MarkedPoint(double(RotatedX(fx, fy, e.rho)) + e.centre.X,
                            double(RotatedY(fx, fy, e.rho)) + e.centre.Y);
    };
    auto classify = [&](GeoPoint& P) {
        float angle = EccentricAngle(AngleOfPoints(e.centre, P), E), s = start, t = end;
        if (!AngleInRange(angle, s, t))
            P.Attr.Color = kShapesOffRange;
    };
    GeoPoint P = place(x, y);
    const float sum = Distance(P, E.Focus1) + Distance(P, E.Focus2);
    // Both written with three decimals must agree.
    if (std::llround(1000.0 * double(sum)) != std::llround(1000.0 * double(2 * e.a)))
        return -1;
    classify(P);
    pts.push_back(P);
    GeoPoint Q = place(-x, y);
    if (Q.X != P.X || Q.Y != P.Y) {
        classify(Q);
        pts.push_back(Q);
    }
    return static_cast<int16_t>(pts.size() - 1);
}

int16_t cGeometry::EllipseArcIntersection(GeoEllipse& E, const GeoArc& A, std::vector<GeoPoint>& pts) const
{
    GeoEllipse circle = ArcToEllipse(A);
    return EllipseEllipseIntersection(E, circle, pts);
}

int16_t cGeometry::SampledEllipseIntersection(const GeoEllipse& E1, const GeoEllipse& E2,
                                              std::vector<GeoPoint>& pts) const
{
    pts.clear();
    try {
        const EllipseShape e1 = ShapeOfEllipse(E1), e2 = ShapeOfEllipse(E2);
        const std::vector<float> steps = SingleSteps(0, 1, 0.01f);
        std::vector<GeoPoint> inner;
        inner.reserve(steps.size());
        for (const float t : steps)
            inner.push_back(EllipseTurnPoint(e2, t));
        GeoPoint previous = EllipseTurnPoint(e1, 0);
        for (const float t : steps) {
            const GeoPoint current = EllipseTurnPoint(e1, t);
            GeoPoint innerPrevious = EllipseTurnPoint(e2, 0);
            for (const GeoPoint& innerCurrent : inner) {
                GeoLine chord1, chord2;
                chord1.P1 = previous, chord1.P2 = current;
                chord2.P1 = innerPrevious, chord2.P2 = innerCurrent;
                GeoPoint at;
                if (SegmentCrossing(chord1, chord2, at) && at.Attr.Color == kShapesOnBoth && pts.size() < 32767)
                    pts.push_back(MarkedPoint(at.X, at.Y));
                innerPrevious = innerCurrent;
            }
            previous = current;
        }
    } catch (const rt::Error& err) {
        LibGen::ShowMessage(std::to_string(err.Number()) + " - " + err.Description().toStdString(), "", 0);
    }
    return static_cast<int16_t>(static_cast<int>(pts.size()) - 1);
}
