// A spline's crossings with lines, arcs, ellipses and other splines
// through its curve points, its box test, and the picture-box drawing of
// lines, faces, polylines and splines.
#include "control/geometry/GeoPictureBox.h"
#include "control/geometry/cGeometry.h"

namespace {

// Each spline operation here first has SplineCurvePoints turn the record into curve points and
// then works on those points or on the straight chords between them, so crossings, box test and
// drawing share one approximation. The crossing methods pass the chords and a callback for one
// chord to ChordCrossings, or two chord lists to PairChordCrossings, and return the result
// unchanged. The drawing methods call DrawPen before anything is painted and negate Y on the way
// to the box.
constexpr int32_t kSplineOnFirst = 0xFF;
// The two marks tell ChordCrossings which argument of the intersection call was the spline's
// chord, the first or the second.
constexpr int32_t kSplineOnSecond = 0xFF00;

} // namespace

std::vector<GeoLine> cGeometry::SplineSegments(const GeoSpline& S) const
{
    std::vector<GeoPoint> curve;
    SplineCurvePoints(S, curve);
    std::vector<GeoLine> segments;
    // Starting at 1 keeps the loop from running for no points or one point; otherwise n points
    // give n - 1 segments, 4 points giving 3.
    for (size_t i = 1; i < curve.size(); ++i)
        segments.push_back(MakeLine(curve[i - 1].X, curve[i - 1].Y, curve[i].X, curve[i].Y));
    return segments;
}

// Segment 1 (index 0) and the last segment count as extended.
int16_t cGeometry::SplineLineIntersection(const GeoSpline& S, const GeoLine& L, std::vector<GeoPoint>& pts) const
{
    // The chord is the second argument of SegmentIntersection, hence kSplineOnSecond. Whoever
    // swaps the arguments must swap the mark too.
    return ChordCrossings(
        SplineSegments(S), 0, kSplineOnSecond,
        [&](const GeoLine& segment, std::vector<GeoPoint>& found) { SegmentIntersection(L, segment, found); }, pts);
}

int16_t cGeometry::SplineArcIntersection(const GeoSpline& S, const GeoArc& A, std::vector<GeoPoint>& pts) const
{
    // Here the chord goes first, so the mark is kSplineOnFirst.
    return ChordCrossings(
        SplineSegments(S), 0, kSplineOnFirst,
        [&](const GeoLine& segment, std::vector<GeoPoint>& found) { LineArcIntersection(segment, A, found); }, pts);
}

int16_t cGeometry::SplineEllipseIntersection(const GeoSpline& S, const GeoEllipse& E,
                                             std::vector<GeoPoint>& pts) const
{
    return ChordCrossings(
        SplineSegments(S), 0, kSplineOnFirst,
        [&](const GeoLine& segment, std::vector<GeoPoint>& found) { LineEllipseIntersection(segment, E, found); },
        pts);
}

int16_t cGeometry::SplineSplineIntersection(const GeoSpline& A, const GeoSpline& B, std::vector<GeoPoint>& pts) const
{
    return PairChordCrossings(SplineSegments(A), SplineSegments(B), pts);
}

int16_t cGeometry::SplineTouchesBox(const GeoSpline& S, const GeoLine& box) const
{
    std::vector<GeoPoint> curve;
    SplineCurvePoints(S, curve);
    // One curve point inside is enough and ends the search. The answer is -1 for yes and 0 for no,
    // so callers should compare with 0, not with 1.
    for (const GeoPoint& P : curve) {
        int16_t inside = 0;
        PointInBox(box, P, inside);
        if (inside)
            return -1;
    }
    return 0;
}

void cGeometry::DrawLineEntity(GeoPictureBox& box, const GeoLine& L, int16_t drawMode, int32_t colour,
                               int16_t width) const
{
    // DrawPen returns the colour to paint with, which replaces the argument. Y is negated because
    // the box counts downwards: a point at Y 5 is drawn at -5.
    colour = DrawPen(box, L.Attr, drawMode, colour, width);
    box.Line(L.P1.X, -L.P1.Y, L.P2.X, -L.P2.Y, colour);
}

void cGeometry::DrawFaceEntity(GeoPictureBox& box, const GeoFace& F, int16_t drawMode, int32_t colour,
                               int16_t width) const
{
    colour = DrawPen(box, F.Attr, drawMode, colour, width);
    box.Line(F.V1.X, -F.V1.Y, F.V2.X, -F.V2.Y, colour);
    box.Line(F.V2.X, -F.V2.Y, F.V3.X, -F.V3.Y, colour);
    box.Line(F.V3.X, -F.V3.Y, F.V1.X, -F.V1.Y, colour);
}

void cGeometry::DrawPolyLineEntity(GeoPictureBox& box, const GeoPolyLine& P, int16_t drawMode, int32_t colour,
                                   int16_t width) const
{
    // Leaving before DrawPen keeps the box's pen untouched and protects the read of Points[0]
    // below.
    if (P.Points.empty())
        return;
    colour = DrawPen(box, P.Attr, drawMode, colour, width);
    // PSet gives LineTo its starting place; a polyline of one point is drawn as just this dot.
    box.PSet(P.Points[0].X, -P.Points[0].Y, colour);
    for (size_t i = 1; i < P.Points.size(); ++i)
        box.LineTo(P.Points[i].X, -P.Points[i].Y, colour);
}

void cGeometry::DrawSplineEntity(GeoPictureBox& box, const GeoSpline& S, int16_t drawMode, int32_t colour,
                                 int16_t width) const
{
    std::vector<GeoPoint> curve;
    SplineCurvePoints(S, curve);
    if (curve.size() < 2)
        return; // no segment to draw
    colour = DrawPen(box, S.Attr, drawMode, colour, width);
    // The start is set without painting a dot, and each LineTo goes on from where the last one
    // ended.
    box.CurrentX(curve[0].X);
    box.CurrentY(-curve[0].Y);
    for (size_t i = 1; i < curve.size(); ++i)
        box.LineTo(curve[i].X, -curve[i].Y, colour);
}
