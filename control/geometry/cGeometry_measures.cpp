// Small measures and tests on points, lines, angles and arcs: directions,
// the circle through three points, angle range, midpoints and bisectors,
// slopes and lengths, the constrained end of a line, arc range, box and
// quadrant tests; and the class's sampled loops on 4-byte reals.
#include "control/geometry/cGeometry.h"

#include <cmath>

namespace {

constexpr double kMeasuresDegToRad = cGeometry::kPi / 180;

GeoPoint MeasuresPoint(double x, double y)
{
    GeoPoint p;
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    return p;
}

} // namespace

std::vector<float> cGeometry::SingleSteps(float from, float to, float step)
{
    std::vector<float> values;
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to))
        return values;
    for (float v = from; v <= to; v += step) {
        values.push_back(v);
        if (v + step == v)
            break; // a step too small to move the value on
    }
    return values;
}

float cGeometry::DirectionAngle(const GeoPoint& A, const GeoPoint& B) const
{
    return AngleOfLine(MakeLine(A.X, A.Y, B.X, B.Y));
}

int16_t cGeometry::CircleCentreFrom3Points(const GeoPoint& P0, const GeoPoint& P1, const GeoPoint& P2,
                                           GeoPoint& result) const
{
    // The perpendicular bisectors of the two sides as pieces 50 units to each
    // side of the midpoints; their lines cross at the centre.
    auto bisector = [&](const GeoPoint& A, const GeoPoint& B) {
        const GeoLine side = MakeLine(A.X, A.Y, B.X, B.Y);
        return PointAtAngle(AngleOfLine(side) + 90, LineMidpoint(side), 50, 1);
    };
    std::vector<GeoPoint> pts;
    const int16_t r = SegmentIntersection(bisector(P0, P1), bisector(P1, P2), pts);
    if (r == 0)
        result = pts[0];
    return r;
}

float cGeometry::NormalizeAngle(float angle) const
{
    if (angle > 360)
        return angle - 360;
    if (angle < 0)
        return angle + 360;
    return angle;
}

GeoPoint cGeometry::LineMidpoint(const GeoLine& L) const
{
    return MeasuresPoint((double(L.P1.X) + L.P2.X) / 2, (double(L.P1.Y) + L.P2.Y) / 2);
}

GeoLine cGeometry::PerpendicularBisector(const GeoLine& L) const
{
    const GeoPoint M = LineMidpoint(L);
    GeoLine B;
    B.P1 = M;
    B.P2 = MeasuresPoint(double(M.X) + (double(L.P1.Y) - M.Y), double(M.Y) + (double(M.X) - L.P1.X));
    return B;
}

float cGeometry::SlopeOfPoints(const GeoPoint& P, const GeoPoint& Q) const
{
    return SlopeOfLine(MakeLine(P.X, P.Y, Q.X, Q.Y));
}

float cGeometry::LineLength(const GeoLine& L) const { return Distance(L.P1, L.P2); }

void cGeometry::ConstrainLineEnd(float& x1, float& y1, float& x2, float& y2, float angleValue, float lengthValue,
                                 int16_t angleGiven, int16_t lengthGiven, int16_t fixY, int16_t fixX, float xValue,
                                 float yValue) const
{
    if (angleGiven == 0 && lengthGiven == 0) {
        if (fixY != 0)
            y2 = yValue;
        else if (fixX != 0)
            x2 = xValue;
        return;
    }
    if (fixY != 0)
        y2 = yValue;
    if (fixX != 0)
        x2 = xValue;
    float angle = 0;
    if (angleGiven != 0) {
        // A first-quadrant angle, placed in the quadrant of the end.
        angle = angleValue;
        if (x2 < x1 && y2 > y1)
            angle = 180 - angleValue;
        else if (x2 < x1 && y2 < y1)
            angle = angleValue + 180;
        else if (x2 > x1 && y2 < y1)
            angle = 360 - angleValue;
    } else {
        angle = AngleOfLine(MakeLine(x1, y1, x2, y2));
    }
    const double length = lengthGiven != 0 ? double(lengthValue) : double(Distance(MeasuresPoint(x1, y1), MeasuresPoint(x2, y2)));
    if (fixX == 0)
        x2 = static_cast<float>(x1 + length * std::cos(angle * kMeasuresDegToRad));
    if (fixY == 0)
        y2 = static_cast<float>(y1 + length * std::sin(angle * kMeasuresDegToRad));
}

bool cGeometry::PointInArcRange(const GeoArc& arc, const GeoPoint& P) const
{
    const float s = arc.StartAngle;
    float e = arc.EndAngle;
    if (e < s)
        e += 360;
    if (s == e)
        return true; // a full circle
    float a = DirectionAngle(arc.Center, P);
    if (a < s)
        a += 360;
    else if (a - 360 >= s)
        a -= 360; // a start below 0
    return s <= a && a <= e;
}

void cGeometry::PointInBox(const GeoLine& box, const GeoPoint& P, int16_t& result) const
{
    result = box.P1.X <= P.X && P.X <= box.P2.X && box.P1.Y <= P.Y && P.Y <= box.P2.Y ? -1 : 0;
}

float cGeometry::QuadrantOfAngle(float angle) const
{
    const float a = NormalizeAngle(angle);
    // The sine at three decimals: the whole number of thousandths, in
    // double, as written with "0.000" and read back.
    const long long sine = std::llround(1000.0 * std::sin(a * kMeasuresDegToRad));
    if (sine == 0)
        return -1;
    if (sine == 1000)
        return -2;
    if (a > 0 && a < 90)
        return 0;
    if (a > 90 && a < 180)
        return 90;
    if (a > 180 && a < 270)
        return 180;
    if (a > 270 && a < 360)
        return 270;
    return 0;
}
