// Constructions: the polar point, the arc through three points, the angle
// at a vertex and the polyline of a Bezier spline.
#include "control/geometry/cGeometry.h"

#include <cmath>

// Builds points, arcs, angles and polylines from given points, with angles in degrees. The polar
// functions share one calculation, the arc and the vertex angle are worked out from directions
// between points, and the spline conversion takes its vertices from BezierSamples.
void cGeometry::PolarPointFromPoint(float angle, const GeoPoint& base, float distance, GeoPoint& result) const
{
    PolarPointFromXY(angle, base.X, base.Y, distance, result);
}

void cGeometry::PolarPointFromXY(float angle, float x, float y, float distance, GeoPoint& result) const
{
    const double r = angle * kPi / 180;
    // Resets the whole record, so nothing it held before, its Attr included, survives.
    result = GeoPoint{};
    result.X = static_cast<float>(x + distance * std::cos(r));
    result.Y = static_cast<float>(y + distance * std::sin(r));
}

void cGeometry::ArcFrom3Points(const std::vector<GeoPoint>& points, GeoArc& arc) const
{
    if (points.size() < 3)
        return;
    GeoPoint centre;
    // Collinear or coincident points have no circle: the arc stays as it was.
    if (CircleCentreFrom3Points(points[0], points[1], points[2], centre) != 0)
        return;
    arc.Center = centre;
    arc.Radius = Distance(centre, points[0]);
    float start = DirectionAngle(centre, points[0]);
    float end = DirectionAngle(centre, points[2]);
    float middle = DirectionAngle(centre, points[1]);
    // Lifts end and middle past start so they compare on one scale: start 350, end 20, middle 5
    // become 350, 380, 365. EndAngle may thus be stored above 360.
    if (end < start)
        end += 360;
    if (middle < start)
        middle += 360;
    // If the middle point is not on the way from start to end, the arc must run the other way
    // round: 10, 90 with middle 200 becomes 90 to 10.
    if (!IsBetween(middle, start, end, true))
        SwapValues(start, end);
    arc.StartAngle = start;
    arc.EndAngle = end;
}

float cGeometry::AngleAtVertex(const GeoPoint& P, const GeoPoint& Q, const GeoPoint& R) const
{
    const GeoLine toR = MakeLine(Q.X, Q.Y, R.X, R.Y), toP = MakeLine(Q.X, Q.Y, P.X, P.Y);
    float angle = 0;
    // A line between coincident points has no direction, so the first two cases use the other line
    // alone.
    if (SamePlace(P, Q))
        angle = AngleOfLine(toR);
    else if (SamePlace(Q, R))
        angle = AngleOfLine(toP);
    else if (SamePlace(R, P))
        angle = AngleOfLine(toR);
    else
        angle = AngleOfLine(toR) - AngleOfLine(toP);
    return NormalizeAngle(angle);
}

void cGeometry::BezierSplineToPolyline(const GeoSpline& S, GeoPolyLine& result) const
{
    result.Points.clear();
    // An empty spline raises error 9 here, before back() is reached, but result.Points is already
    // cleared.
    for (const GeoPoint& s : BezierSamples(S.Points)) {
        GeoPoint v;
        v.X = s.X;
        v.Y = s.Y;
        result.Points.push_back(v);
    }
    GeoPoint last;
    last.X = S.Points.back().X;
    last.Y = S.Points.back().Y;
    result.Points.push_back(last);
    result.Attr = S.Attr;
}
