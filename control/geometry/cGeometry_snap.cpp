// The two intersection members of the object snap and the routines on
// their road: line and ellipse builders, the line-with-ellipse and
// ellipse-with-ellipse solvers, angles, rotations and the segment tests.
#include "control/geometry/cGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kTwoPi = 6.28318530717958;
constexpr double kDegToRad = cGeometry::kPi / 180;
constexpr double kRadToDeg = 180 / cGeometry::kPi;
// Status colours of the solvers' result points.
constexpr int32_t kOnBoth = 0xFF0000;
constexpr int32_t kOffRangeOnSegment = 0xFF;
constexpr int32_t kOffSegmentOnly = 0xFFFF;
constexpr int32_t kOffBoth = 0xFF00;
// The half length of the cross-piece with which a point is tested against
// a segment.
constexpr double kOnLineHalf = 0.0005;

GeoPoint SnapPointAt(double x, double y)
{
    GeoPoint p;
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    return p;
}

bool SnapFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The whole number nearest to 1000 x a 4-byte real, in double: exact, and
// the same as comparing the two values written with three decimals (a half
// is rounded away from zero both ways).
long long SnapThousandths(float v) { return std::llround(1000.0 * static_cast<double>(v)); }

} // namespace

// The derived values of an ellipse held by its foci and a curve point.
struct cGeometry::Shape {
    GeoPoint F1, F2, centre;
    float sum = 0, a = 0, b = 0, c = 0;
    float theta = 0;     // axis angle, 0 when the foci are the same point
    double cosT = 1, sinT = 0; // of the axis angle
    float focusAngle = 0; // the direction Focus1 -> Focus2 as it is (270 for equal foci)
    bool valid = false;
};

cGeometry::Shape cGeometry::ShapeOf(const GeoEllipse& E) const
{
    const EllipseShape base = ShapeOfEllipse(E);
    Shape s;
    s.F1 = E.Focus1;
    s.F2 = E.Focus2;
    s.a = base.a;
    s.sum = 2 * base.a; // exact: a is half the sum
    s.c = base.c;
    s.b = base.b;
    s.centre = base.centre;
    s.focusAngle = base.rho;
    s.theta = SamePlace(E.Focus1, E.Focus2) ? 0.0f : s.focusAngle;
    if (s.theta != 0) {
        s.cosT = std::cos(s.theta * kDegToRad);
        s.sinT = std::sin(s.theta * kDegToRad);
    }
    s.valid = SnapFinite({s.a, s.b, s.centre.X, s.centre.Y, s.theta}) && s.a > 0 && s.b > 0;
    return s;
}

// ---- Public members ----------------------------------------------------------------------

int16_t cGeometry::LineToEllipseIntersection(float x1, float y1, float x2, float y2, float xc, float yc, float aR,
                                             float bR, float Angle, bool fPointOnLine, std::vector<float>& xRes,
                                             std::vector<float>& yRes)
{
    xRes.assign(1, 0.0f);
    yRes.assign(1, 0.0f);
    // A flat ellipse or a value that is no number meets nothing.
    if (!SnapFinite({x1, y1, x2, y2, xc, yc, aR, bR, Angle}) || !(aR > 0 && bR > 0))
        return 0;
    const GeoEllipse E = MakeEllipse(xc, yc, aR, bR, Angle);
    const GeoLine L = MakeLine(x1, y1, x2, y2);
    std::vector<GeoPoint> pts;
    const int n = LineEllipseIntersection(L, E, pts) + 1;
    xRes.resize(static_cast<size_t>(n) + 1);
    yRes.resize(static_cast<size_t>(n) + 1);
    int16_t k = 0;
    for (int i = 1; i <= n; ++i) {
        const GeoPoint& p = pts[static_cast<size_t>(i) - 1];
        float on = 0;
        lib_.PointOnSegment(x1, y1, x2, y2, p.X, p.Y, on);
        if (on != 1.0f && fPointOnLine)
            continue;
        ++k;
        xRes[static_cast<size_t>(k)] = p.X;
        yRes[static_cast<size_t>(k)] = p.Y;
    }
    xRes.resize(static_cast<size_t>(k) + 1);
    yRes.resize(static_cast<size_t>(k) + 1);
    return k;
}

int16_t cGeometry::EllipseToEllipseIntersection(float xc1, float yc1, float aR1, float bR1, float Angle1, float xc2,
                                                float yc2, float aR2, float bR2, float Angle2, std::vector<float>& xRes,
                                                std::vector<float>& yRes)
{
    xRes.assign(1, 0.0f);
    yRes.assign(1, 0.0f);
    if (!SnapFinite({xc1, yc1, aR1, bR1, Angle1, xc2, yc2, aR2, bR2, Angle2}) || !(aR1 > 0 && bR1 > 0) ||
        !(aR2 > 0 && bR2 > 0))
        return 0;
    GeoEllipse E1 = MakeEllipse(xc1, yc1, aR1, bR1, Angle1);
    GeoEllipse E2 = MakeEllipse(xc2, yc2, aR2, bR2, Angle2);
    std::vector<GeoPoint> pts;
    const int n = EllipseEllipseIntersection(E1, E2, pts) + 1;
    // The snap keeps its points in 16-bit counts.
    const auto count = static_cast<int16_t>(std::min(n, 32767));
    xRes.resize(static_cast<size_t>(count) + 1);
    yRes.resize(static_cast<size_t>(count) + 1);
    for (int16_t i = 1; i <= count; ++i) {
        xRes[static_cast<size_t>(i)] = pts[static_cast<size_t>(i) - 1].X;
        yRes[static_cast<size_t>(i)] = pts[static_cast<size_t>(i) - 1].Y;
    }
    return count;
}

// ---- Builders ----------------------------------------------------------------------------

GeoLine cGeometry::MakeLine(float x1, float y1, float x2, float y2) const
{
    GeoLine L;
    L.P1.X = x1;
    L.P1.Y = y1;
    L.P2.X = x2;
    L.P2.Y = y2;
    return L;
}

GeoEllipse cGeometry::MakeEllipse(float xc, float yc, float aR, float bR, float Angle) const
{
    if (bR > aR) {
        // A tall ellipse: the same curve with the axes exchanged.
        std::swap(aR, bR);
        Angle += 90;
    }
    const auto c = static_cast<float>(std::sqrt(double(aR) * aR - double(bR) * bR));
    GeoEllipse E;
    E.Focus1 = SnapPointAt(double(xc) - c, yc);
    E.Focus2 = SnapPointAt(double(xc) + c, yc);
    E.OnCurve = SnapPointAt(xc, double(yc) + bR);
    if (Angle != 0 && c != 0) {
        const GeoPoint centre = SnapPointAt(xc, yc);
        E.Focus1 = RotatePoint(E.Focus1, centre, Angle);
        E.Focus2 = RotatePoint(E.Focus2, centre, Angle);
        E.OnCurve = RotatePoint(E.OnCurve, centre, Angle);
    }
    E.StartAngle = 0;
    E.EndAngle = 360;
    E.Segments = 32;
    return E;
}

// ---- Solvers -----------------------------------------------------------------------------

int16_t cGeometry::LineEllipseIntersection(const GeoLine& L, const GeoEllipse& E, std::vector<GeoPoint>& pts) const
{
    pts.clear();
    float start = E.StartAngle, end = E.EndAngle;
    if (end < start)
        end += 360;
    const Shape e = ShapeOf(E);
    if (!e.valid)
        return -1;
    return LineShapeIntersection(L, e, start, end, false, pts);
}

// Steps of the line-with-ellipse solver after the ellipse's values are
// known. With onlyOnSegment, a root that cannot lie on the segment is
// marked off it (0xFFFF) without the finer tests: the chord walk of the
// two-ellipse solver keeps only points on both, and most roots of its
// chords' lines lie far from the chord.
int16_t cGeometry::LineShapeIntersection(const GeoLine& L, const Shape& e, float start, float end,
                                         bool onlyOnSegment, std::vector<GeoPoint>& pts) const
{
    pts.clear();
    // The line in the ellipse's own frame, where the curve is x²/a² + y²/b² = 1:
    // turned back by the axis angle about the centre and moved by it, in one
    // step rounded once (the rotation's matrix, not angles of each point).
    auto toFrame = [&](const GeoPoint& p) {
        const double dx = double(p.X) - e.centre.X, dy = double(p.Y) - e.centre.Y;
        return SnapPointAt(dx * e.cosT + dy * e.sinT, dy * e.cosT - dx * e.sinT);
    };
    GeoLine Lf;
    Lf.P1 = toFrame(L.P1);
    Lf.P2 = toFrame(L.P2);
    const double s = SlopeOfLine(Lf);
    const auto k = static_cast<float>(Lf.P1.Y - s * Lf.P1.X);
    // An angle of a line is exactly 90 or 270 only for equal x or a slope
    // so steep that the arc tangent rounds to the right angle; below 1E6 the
    // angle need not be worked out.
    auto upright = [&](const GeoLine& line, double slope) {
        if (line.P1.X == line.P2.X)
            return true;
        if (std::fabs(slope) < 1e6)
            return false;
        const float angle = AngleOfLine(line);
        return angle == 90 || angle == 270;
    };
    bool vertical = upright(Lf, s);
    if (!vertical) {
        if (e.theta == 0) {
            vertical = upright(L, SlopeOfLine(L));
        } else if (std::fabs(s) >= 1e3) {
            // The line's angle less the axis angle is the frame line's angle,
            // within far less than the 0.06 degrees that a frame slope below
            // 1E3 keeps it away from a right angle: only a steeper one can
            // make a right angle with the axis.
            const auto turned = static_cast<float>(std::fabs(double(e.theta) - AngleOfLine(L)));
            vertical = turned == 90 || turned == 270;
        }
    }
    const double a = e.a, b = e.b;
    // The absolute value lets a line that misses still give a candidate,
    // which the foci-sum test then refuses.
    const auto D = static_cast<float>(std::sqrt(std::fabs(b * b + a * a * s * s - double(k) * k)));
    const auto N = static_cast<float>(a * a * s * s + b * b);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!vertical && std::fabs(s) > 1) {
        // A steep line is solved on its mirror image (x and y exchanged, so
        // the semi-axes too): in 4-byte reals y = s x + k with a large s
        // places its roots too far off the curve for the foci-sum test,
        // and the crossing was lost. The roots keep the slope form's order,
        // the smaller x first.
        GeoLine Lm = Lf;
        std::swap(Lm.P1.X, Lm.P1.Y);
        std::swap(Lm.P2.X, Lm.P2.Y);
        const double sm = SlopeOfLine(Lm);
        const auto km = static_cast<float>(Lm.P1.Y - sm * Lm.P1.X);
        const auto Dm = static_cast<float>(std::sqrt(std::fabs(a * a + b * b * sm * sm - double(km) * km)));
        const auto Nm = static_cast<float>(b * b * sm * sm + a * a);
        y1 = static_cast<float>(-b * (a * Dm + b * km * sm) / Nm);
        x1 = static_cast<float>(sm * y1 + km);
        y2 = static_cast<float>(b * (a * Dm - b * km * sm) / Nm);
        x2 = static_cast<float>(sm * y2 + km);
        if (x2 < x1 || (x2 == x1 && (s > 0 ? y2 < y1 : y2 > y1))) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
    } else if (!vertical) {
        x1 = static_cast<float>(-a * (b * D + a * k * s) / N);
        y1 = static_cast<float>(s * x1 + k);
        x2 = static_cast<float>(a * (b * D - a * k * s) / N);
        y2 = static_cast<float>(s * x2 + k);
    } else {
        x1 = x2 = Lf.P1.X;
        y1 = static_cast<float>(b * (b * k - a * s * D) / N);
        y2 = static_cast<float>(-b * (b * k - a * s * D) / N);
    }
    // Far from the origin 4-byte coordinates cannot hold three decimals:
    // the tests there also accept what a millionth of the coordinates allows.
    const double tolerance =
        cGeomLib::FarTolerance(std::fabs(double(e.centre.X)) + std::fabs(double(e.centre.Y)) + 2.0 * e.a);
    // A root turned and moved back to the drawing.
    auto place = [&](double x, double y, GeoPoint& P) {
        P = SnapPointAt(e.centre.X + x * e.cosT - y * e.sinT, e.centre.Y + x * e.sinT + y * e.cosT);
        P.Attr.DrawWidth = 3;
        P.Attr.Color = kOnBoth;
        return std::isfinite(P.X) && std::isfinite(P.Y);
    };
    auto classify = [&](GeoPoint& P) {
        if (onlyOnSegment && !SamePlace(P, L.P1) && !SamePlace(P, L.P2)) {
            const double tol = cGeomLib::FarTolerance(std::max(
                {std::fabs(P.X), std::fabs(P.Y), std::fabs(L.P1.X), std::fabs(L.P1.Y), std::fabs(L.P2.X),
                 std::fabs(L.P2.Y)}));
            if (!(std::max(Distance(P, L.P1), Distance(P, L.P2)) < Distance(L.P1, L.P2) + tol)) {
                P.Attr.Color = kOffSegmentOnly;
                return;
            }
        }
        float angle = ShapeEccentricAngle(AngleOfPoints(e.centre, P), e);
        if (!AngleInRange(angle, start, end))
            P.Attr.Color = kOffRangeOnSegment;
        if (!PointOnLine(L, P))
            P.Attr.Color = P.Attr.Color == kOnBoth ? kOffSegmentOnly : kOffBoth;
    };
    GeoPoint P;
    if (!place(x1, y1, P))
        return -1;
    const float sumP = Distance(P, e.F1) + Distance(P, e.F2);
    // Written with three decimals the two sums must agree; two sums a hair
    // apart on either side of a half thousandth write differently, so half
    // a thousandth of difference also counts as agreeing.
    const double apart = std::fabs(double(sumP) - e.sum);
    if (SnapThousandths(sumP) != SnapThousandths(e.sum) && !(apart <= 0.0005) && !(apart <= tolerance))
        return -1; // no crossing
    classify(P);
    pts.push_back(std::move(P));
    if (x2 != x1 || y2 != y1) {
        GeoPoint Q;
        if (place(x2, y2, Q)) {
            classify(Q);
            pts.push_back(std::move(Q));
        }
    }
    return static_cast<int16_t>(pts.size() - 1);
}

int16_t cGeometry::EllipseEllipseIntersection(GeoEllipse& E1, GeoEllipse& E2, std::vector<GeoPoint>& pts) const
{
    pts.clear();
    const Shape e1 = ShapeOf(E1);
    GeoEllipse whole = E2;
    whole.StartAngle = 0;
    whole.EndAngle = 360;
    const Shape e2 = ShapeOf(whole);
    if (!e1.valid || !e2.valid)
        return -1;
    const double a = e1.a, b = e1.b;
    // The point of the first ellipse at the eccentric angle t: (a cos t,
    // b sin t) in its own frame, turned by its axis angle. (The same point
    // as the polar form R (cos psi, sin psi), psi = atan(b tan t / a) + the
    // axis angle, signed by a cos t, without its arc tangent and its
    // undefined sign at a right angle.)
    auto at = [&](double t) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return SnapPointAt(e1.centre.X + x * e1.cosT - y * e1.sinT, e1.centre.Y + x * e1.sinT + y * e1.cosT);
    };
    // The first ellipse as 100 chords, each crossed exactly with the second.
    GeoPoint from = at(0);
    std::vector<GeoPoint> found;
    for (int k = 0; k <= 100; ++k) {
        const GeoPoint to = at(k * kPi / 50);
        const GeoLine chord = MakeLine(from.X, from.Y, to.X, to.Y);
        if (LineShapeIntersection(chord, e2, 0, 360, true, found) > 0) {
            for (GeoPoint& p : found)
                if (p.Attr.Color == kOnBoth)
                    pts.push_back(std::move(p));
        }
        from = to;
    }
    for (GeoPoint& p : pts) {
        float angle = EccentricAngleOfPoint(E1, p);
        if (!AngleInRange(angle, E1.StartAngle, E1.EndAngle))
            p.Attr.Color = kOffBoth;
    }
    for (GeoPoint& p : pts) {
        float angle = EccentricAngleOfPoint(E2, p);
        if (!AngleInRange(angle, E2.StartAngle, E2.EndAngle))
            p.Attr.Color = p.Attr.Color == kOnBoth ? kOffBoth : kOffRangeOnSegment;
    }
    return pts.empty() ? int16_t(-1) : static_cast<int16_t>(std::min<size_t>(pts.size(), 32767) - 1);
}

// ---- Toolbox -----------------------------------------------------------------------------

float cGeometry::Distance(const GeoPoint& P, const GeoPoint& Q) const
{
    const double dx = double(Q.X) - P.X, dy = double(Q.Y) - P.Y;
    return static_cast<float>(std::sqrt(dy * dy + dx * dx));
}

float cGeometry::SlopeOfLine(const GeoLine& L) const
{
    if (L.P1.X == L.P2.X)
        return L.P1.Y < L.P2.Y ? 3.2E13f : -3.2E13f;
    return static_cast<float>((double(L.P2.Y) - L.P1.Y) / (double(L.P2.X) - L.P1.X));
}

float cGeometry::AngleOfLine(const GeoLine& L) const
{
    if (L.P1.X == L.P2.X)
        return L.P1.Y < L.P2.Y ? 90.0f : 270.0f;
    if (L.P1.Y == L.P2.Y)
        return L.P1.X < L.P2.X ? 0.0f : 180.0f;
    auto alpha = static_cast<float>(std::atan(double(SlopeOfLine(L))) * 180 / kPi);
    if (alpha < 0)
        alpha += 360;
    if (alpha != 180 && L.P1.X > L.P2.X)
        alpha += 180;
    if (alpha == 90 && L.P1.Y > L.P2.Y)
        alpha += 180;
    if (alpha > 360)
        alpha -= 360;
    return alpha;
}

float cGeometry::AngleOfPoints(const GeoPoint& P, const GeoPoint& Q) const
{
    return AngleOfLine(MakeLine(P.X, P.Y, Q.X, Q.Y));
}

GeoPoint cGeometry::EllipseCentre(const GeoEllipse& E) const
{
    return SnapPointAt((double(E.Focus1.X) + E.Focus2.X) / 2, (double(E.Focus1.Y) + E.Focus2.Y) / 2);
}

float cGeometry::Hypotenuse(float a, float b) const
{
    return static_cast<float>(std::sqrt(double(a) * a + double(b) * b));
}

float cGeometry::VectorAngle(float dx, float dy) const
{
    if (dx == 0)
        return dy >= 0 ? 90.0f : 270.0f;
    if (dy == 0)
        return dx > 0 ? 0.0f : 180.0f;
    auto a = static_cast<float>(std::atan(double(dy) / dx) * kRadToDeg);
    if (a < 0)
        a += 360;
    if (a > 360)
        a -= 360;
    if (dx < 0)
        a += 180;
    if (a < 0)
        a += 360;
    if (a > 360)
        a -= 360;
    return a;
}

void cGeometry::Rotated(float dx, float dy, float angle, float& x, float& y) const
{
    const double r = Hypotenuse(dx, dy);
    const double w = double(VectorAngle(dx, dy) + angle) * kDegToRad;
    x = static_cast<float>(r * std::cos(w));
    y = static_cast<float>(r * std::sin(w));
}

float cGeometry::RotatedX(float dx, float dy, float angle) const
{
    float x = 0, y = 0;
    Rotated(dx, dy, angle, x, y);
    return x;
}

float cGeometry::RotatedY(float dx, float dy, float angle) const
{
    float x = 0, y = 0;
    Rotated(dx, dy, angle, x, y);
    return y;
}

GeoPoint cGeometry::RotatePoint(const GeoPoint& P, const GeoPoint& C, float angle) const
{
    float x = 0, y = 0;
    Rotated(P.X - C.X, P.Y - C.Y, angle, x, y);
    GeoPoint R = P;
    R.X = x + C.X;
    R.Y = y + C.Y;
    return R;
}

GeoLine cGeometry::RotateLine(const GeoLine& L, const GeoPoint& C, float angle) const
{
    GeoLine R = L;
    R.P1 = RotatePoint(L.P1, C, angle);
    R.P2 = RotatePoint(L.P2, C, angle);
    return R;
}

GeoPoint cGeometry::TranslatePoint(const GeoPoint& P, float dx, float dy) const
{
    GeoPoint R = P;
    R.X = P.X + dx;
    R.Y = P.Y + dy;
    return R;
}

GeoLine cGeometry::TranslateLine(const GeoLine& L, float dx, float dy) const
{
    GeoLine R = L;
    R.P1 = TranslatePoint(L.P1, dx, dy);
    R.P2 = TranslatePoint(L.P2, dx, dy);
    return R;
}

GeoLine cGeometry::PointAtAngle(float angle, const GeoPoint& P, float length, int16_t bothSides) const
{
    const double w = double(angle) * kDegToRad;
    const double ux = length * std::cos(w), uy = length * std::sin(w);
    GeoLine L;
    L.P1 = P;
    if (bothSides != 0) {
        L.P1.X = static_cast<float>(P.X - ux);
        L.P1.Y = static_cast<float>(P.Y - uy);
    }
    L.P2 = SnapPointAt(P.X + ux, P.Y + uy);
    return L;
}

bool cGeometry::SegmentCrossing(const GeoLine& L, const GeoLine& M, GeoPoint& at) const
{
    const double dx = double(L.P1.X) - M.P1.X, dy = double(L.P1.Y) - M.P1.Y;
    const double ux = double(L.P2.X) - L.P1.X, uy = double(L.P2.Y) - L.P1.Y;
    const double vx = double(M.P2.X) - M.P1.X, vy = double(M.P2.Y) - M.P1.Y;
    const double det = vy * ux - vx * uy;
    if (det == 0)
        return false;
    const double t = (vx * dy - vy * dx) / det, s = (ux * dy - uy * dx) / det;
    const bool onL = IsBetween(t, 0, 1, true), onM = IsBetween(s, 0, 1, true);
    at = SnapPointAt(L.P1.X + t * ux, L.P1.Y + t * uy);
    at.Attr.DrawWidth = 3;
    at.Attr.Color = onL && onM ? kOnBoth : onL ? kOffRangeOnSegment : onM ? kOffBoth : kOffSegmentOnly;
    return true;
}

int16_t cGeometry::SegmentIntersection(const GeoLine& L, const GeoLine& M, std::vector<GeoPoint>& pts) const
{
    pts.clear();
    GeoPoint at;
    if (!SegmentCrossing(L, M, at))
        return -1;
    pts.push_back(at);
    return 0;
}

bool cGeometry::IsBetween(double value, double a, double b, bool inclusive) const
{
    if (a == b)
        return false;
    const double lo = std::min(a, b), hi = std::max(a, b);
    return inclusive ? lo <= value && value <= hi : lo < value && value < hi;
}

bool cGeometry::AngleInRange(float& angle, float& start, float& end) const
{
    if (end < start)
        end += 360;
    // A direction lies in 0..360; a start below 0 (a drawing file may give
    // an arc from -90 to 90) holds the directions a turn above it as well.
    if (angle < start)
        angle += 360;
    else if (angle - 360 >= start)
        angle -= 360;
    return IsBetween(angle, start, end, true);
}

double cGeometry::ArcTangent(double x) const { return std::atan(x); }

float cGeometry::ShapeEccentricAngle(float polar, const Shape& e) const
{
    auto phi = static_cast<float>((double(polar) - e.focusAngle) * kDegToRad);
    if (phi < 0)
        phi = static_cast<float>(phi + kTwoPi);
    // Along the axis the eccentric angle is 0 whatever b is; a flat ellipse
    // (b = 0, its curve point on the line of its foci) would make it 0 / 0.
    const double along = double(e.a) * std::tan(double(phi));
    const double u = along == 0 ? 0 : ArcTangent(along / e.b);
    double t = 0;
    if (phi < 1.5707964f)
        t = u;
    else if (phi < 4.712389f)
        t = u + kPi;
    else
        t = u + kTwoPi;
    if (t < 0)
        t += kTwoPi;
    return static_cast<float>(t * kRadToDeg);
}

float cGeometry::EccentricAngle(float polar, const GeoEllipse& E) const
{
    return ShapeEccentricAngle(polar, ShapeOf(E));
}

float cGeometry::EccentricAngleOfPoint(const GeoEllipse& E, const GeoPoint& P) const
{
    return EccentricAngle(AngleOfPoints(EllipseCentre(E), P), E);
}

bool cGeometry::PointOnLine(const GeoLine& L, const GeoPoint& P) const
{
    if (SamePlace(P, L.P1) || SamePlace(P, L.P2))
        return true;
    const double tolerance = cGeomLib::FarTolerance(std::max({std::fabs(P.X), std::fabs(P.Y), std::fabs(L.P1.X),
                                                               std::fabs(L.P1.Y), std::fabs(L.P2.X),
                                                               std::fabs(L.P2.Y)}));
    // A cross-piece through P, square to L: P is near the segment when the
    // two cross within both.
    const GeoLine T =
        PointAtAngle(AngleOfLine(L) + 90, P, static_cast<float>(std::max(kOnLineHalf, tolerance)), 1);
    GeoPoint at;
    if (SegmentCrossing(L, T, at) && at.Attr.Color != kOnBoth)
        return false;
    return std::max(Distance(P, L.P1), Distance(P, L.P2)) < Distance(L.P1, L.P2) + tolerance;
}
