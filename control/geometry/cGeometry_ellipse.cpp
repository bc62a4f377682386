// An ellipse held by its foci and a curve point: its derived shape, the
// point at an eccentric angle, the turn parameter of a direction and its
// point, and the test of an ellipse against a box.
#include "control/geometry/cGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEllipseDegToRad = cGeometry::kPi / 180;
constexpr int32_t kEllipseInRange = 0xFF0000;
constexpr int32_t kEllipseOutOfRange = 255;

// A generated point: X and Y, width 3, the in-range colour.
GeoPoint EllipseMarked(double x, double y)
{
    GeoPoint p;
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    p.Attr.DrawWidth = 3;
    p.Attr.Color = kEllipseInRange;
    return p;
}

} // namespace

EllipseShape cGeometry::ShapeOfEllipse(const GeoEllipse& E) const
{
    EllipseShape e;
    const float sum = Distance(E.OnCurve, E.Focus1) + Distance(E.OnCurve, E.Focus2);
    e.a = sum / 2;
    e.c = Distance(E.Focus1, E.Focus2) / 2;
    // The two distances to a curve point never add up to less than the
    // distance between the foci; rounded they may, for a curve point on the
    // segment between them (a flat ellipse), whose b is then 0.
    e.b = static_cast<float>(std::sqrt(std::max(0.0, double(e.a) * e.a - double(e.c) * e.c)));
    e.centre = EllipseCentre(E);
    e.rho = AngleOfPoints(E.Focus1, E.Focus2);
    return e;
}

GeoPoint cGeometry::EllipsePointAtAngle(const GeoEllipse& E, float theta) const
{
    if (theta >= 360)
        theta -= 360;
    const EllipseShape e = ShapeOfEllipse(E);
    GeoPoint P;
    if (!(e.a > 0)) {
        P = EllipseMarked(e.centre.X, e.centre.Y); // a flat ellipse: its centre
    } else {
        const auto thetaR = static_cast<float>(theta * kEllipseDegToRad);
        const double rhoR = e.rho * kEllipseDegToRad;
        const double a = e.a, b = e.b, cosT = std::cos(double(thetaR));
        const double R = std::sqrt((a * a - b * b) * cosT * cosT + b * b);
        const double phi = std::atan(b * std::tan(double(thetaR)) / a);
        const double s = a * cosT > 0 ? 1 : a * cosT < 0 ? -1 : 0;
        P = EllipseMarked(e.centre.X + R * std::cos(phi + rhoR) * s, e.centre.Y + R * std::sin(phi + rhoR) * s);
    }
    float angle = theta, start = E.StartAngle, end = E.EndAngle;
    if (!AngleInRange(angle, start, end))
        P.Attr.Color = kEllipseOutOfRange;
    return P;
}

void cGeometry::EllipseParameterAtAngle(float angle, const GeoEllipse& E, float& result) const
{
    const EllipseShape e = ShapeOfEllipse(E);
    if (!(e.a > 0)) {
        result = 0;
        return;
    }
    // The ray from the centre, in the ellipse's own frame.
    GeoLine ray = PointAtAngle(angle, e.centre, 2 * e.a, 0);
    ray = TranslateLine(RotateLine(ray, e.centre, -e.rho), -e.centre.X, -e.centre.Y);
    const double m = SlopeOfLine(ray);
    const double k = ray.P1.Y - m * ray.P1.X;
    const double a = e.a, b = e.b;
    const double s = std::sqrt(std::fabs(a * a * m * m + b * b - k * k));
    // The quadrant is that of the direction relative to the axis (the given
    // angle alone is wrong for a turned ellipse). The axis angle comes from
    // 4-byte foci: a direction a hair below the axis counts as on it.
    double relative = std::fmod(double(angle) - e.rho, 360.0);
    if (relative < 0)
        relative += 360;
    if (360 - relative < 1e-4)
        relative = 0;
    double t = 0;
    if (relative <= 180) {
        const double x = a * (b * s - a * k * m) / (b * b + a * a * m * m);
        t = relative <= 90 ? (a - x) / (4 * a) : (a + x) / (4 * a);
    } else {
        const double x = -a * (a * k * m + b * s) / (b * b + a * a * m * m);
        t = relative <= 270 ? (3 * a + x) / (4 * a) : (3 * a - x) / (4 * a);
    }
    result = static_cast<float>(t * 360);
}

GeoPoint cGeometry::EllipseTurnPoint(const EllipseShape& e, float t) const
{
    if (!(e.a > 0))
        return EllipseMarked(e.centre.X, e.centre.Y);
    const double a = e.a, b = e.b;
    double x = 0, y = 0;
    if (t < 0.5f) {
        x = a - 4 * a * t;
        y = b * std::sqrt(std::max(0.0, 1 - x * x / (a * a)));
    } else {
        x = 4 * a * (t - 0.5) - a;
        y = -b * std::sqrt(std::max(0.0, 1 - x * x / (a * a)));
    }
    const double rhoR = e.rho * kEllipseDegToRad, c = std::cos(rhoR), s = std::sin(rhoR);
    return EllipseMarked(e.centre.X + x * c - y * s, e.centre.Y + x * s + y * c);
}

GeoPoint cGeometry::EllipsePointAtParameter(const GeoEllipse& E, float& parameter) const
{
    if (parameter >= 360)
        parameter -= 360;
    return EllipseTurnPoint(ShapeOfEllipse(E), parameter / 360);
}

void cGeometry::EllipseInsideBox(const GeoLine& box, const GeoEllipse& E, int16_t& result) const
{
    const float xMin = box.P1.X, yMin = box.P1.Y, xMax = box.P2.X, yMax = box.P2.Y;
    for (const float theta : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const GeoPoint P = EllipsePointAtAngle(E, theta);
        if (P.Attr.Color == kEllipseOutOfRange)
            continue;
        // Each point against the two sides it lies towards; y grows upwards,
        // so the points at 45 and 135 degrees are held by the top. (Tested
        // against the bottom, they passed an ellipse round a flat box, which
        // box selection then listed though it does not touch the box.)
        bool fails = false;
        if (theta == 45)
            fails = P.X > xMax || P.Y > yMax;
        else if (theta == 135)
            fails = P.X < xMin || P.Y > yMax;
        else if (theta == 225)
            fails = P.X < xMin || P.Y < yMin;
        else
            fails = P.X > xMax || P.Y < yMin;
        if (fails) {
            result = 0;
            return;
        }
    }
    result = -1;
}
