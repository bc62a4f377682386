// Rows of points at a fixed spacing along a line, an arc or an ellipse,
// from a start point towards the side of a direction point.
#include "control/geometry/cGeometry.h"

#include <cmath>

namespace {

constexpr double kAlongDegToRad = cGeometry::kPi / 180;

} // namespace

double cGeometry::DirectionDifference(float entityDirection, const GeoPoint& start, const GeoPoint& direction) const
{
    // Both directions lie in [0, 360]: they are compared round the turn, so
    // that a direction just below 360 and one just above 0 count as the
    // same way, not as nearly a turn apart.
    double delta = std::fmod(double(entityDirection) - AngleOfPoints(start, direction), 360.0);
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    return delta;
}

int cGeometry::MeasureSign(float entityDirection, const GeoPoint& start, const GeoPoint& direction) const
{
    const double delta = DirectionDifference(entityDirection, start, direction);
    return delta > 90 || delta < -90 ? -1 : 1;
}

void cGeometry::MeasureLine(const GeoLine& L, const GeoPoint& start, float spacing, int16_t count,
                            const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const
{
    pts.clear();
    angles.clear();
    const float theta = AngleOfLine(L);
    const int sigma = MeasureSign(theta, start, direction);
    const double r = theta * kAlongDegToRad;
    for (int i = 0; i < count; ++i) {
        pts.push_back(MarkedPoint(start.X + spacing * std::cos(r) * i * sigma,
                                  start.Y + spacing * std::sin(r) * i * sigma));
        angles.push_back(theta);
    }
}

void cGeometry::MeasureArc(const GeoArc& A, const GeoPoint& start, float spacing, int16_t count,
                           const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const
{
    pts.clear();
    angles.clear();
    float alpha = DirectionAngle(A.Center, start);
    const int sigma = MeasureSign(AngleOfLine(PointAtAngle(alpha + 90, start, 1, 0)), start, direction);
    // A circle of radius 0 is its centre, where every step ends: spacing over
    // its length of 0 has no value and would make every later point one.
    double step = sigma * (spacing / (A.Radius * 6.28318530717958) * 360);
    if (!std::isfinite(step))
        step = 0;
    for (int i = 0; i < count; ++i) {
        const GeoPoint P = PointOnArcAt(A, alpha);
        pts.push_back(MarkedPoint(P.X, P.Y));
        angles.push_back(alpha);
        alpha = static_cast<float>(alpha + step);
    }
}

void cGeometry::MeasureEllipse(const GeoEllipse& E, const GeoPoint& start, float spacing, int16_t count,
                               const GeoPoint& direction, std::vector<GeoPoint>& pts,
                               std::vector<float>& angles) const
{
    pts.clear();
    angles.clear();
    float t = EccentricAngleOfPoint(E, start);
    // The curve's own direction at t, the way the eccentric angle grows:
    // (-a sin t, b cos t) in the ellipse's frame, turned by its axis angle.
    const EllipseShape shape = ShapeOfEllipse(E);
    const double tr = t * kAlongDegToRad, rho = shape.rho * kAlongDegToRad;
    const double fx = -double(shape.a) * std::sin(tr), fy = double(shape.b) * std::cos(tr);
    const float tangent = VectorAngle(static_cast<float>(fx * std::cos(rho) - fy * std::sin(rho)),
                                      static_cast<float>(fx * std::sin(rho) + fy * std::cos(rho)));
    const int sigma = MeasureSign(tangent, start, direction);
    const GeoPoint first = EllipsePointAtAngle(E, t);
    pts.push_back(MarkedPoint(first.X, first.Y));
    angles.push_back(EccentricAngle(t, E));
    for (int i = 1; i < count; ++i) {
        const GeoPoint P = EllipsePointAtDistance(E, t, spacing, static_cast<int16_t>(sigma));
        pts.push_back(MarkedPoint(P.X, P.Y));
        angles.push_back(EccentricAngle(t, E));
        t = EccentricAngleOfPoint(E, P);
    }
}
