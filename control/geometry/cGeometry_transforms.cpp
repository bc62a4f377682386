// The entity transforms kind by kind: each takes a record and returns a
// moved, turned or scaled copy; the input is never changed. A defining
// point keeps its own Attr; every other field is copied unchanged unless
// the kind says otherwise (arcs and texts turn their angles).
#include "control/geometry/cGeometry.h"

namespace {

// The vertices of a spline or polyline, each transformed; the copy never
// shares the input's array.
template <class Record, class Step>
Record TransformsVertices(const Record& input, Step step)
{
    Record r = input;
    for (size_t i = 0; i < input.Points.size(); ++i)
        r.Points[i] = step(input.Points[i]);
    return r;
}

template <class Step>
GeoFace TransformsFace(const GeoFace& input, Step step)
{
    GeoFace r = input;
    r.V1 = step(input.V1);
    r.V2 = step(input.V2);
    r.V3 = step(input.V3);
    return r;
}

} // namespace

GeoPoint cGeometry::ScalePoint(const GeoPoint& P, float sx, float sy) const
{
    GeoPoint r = P;
    r.X = P.X * sx;
    r.Y = P.Y * sy;
    return r;
}

GeoLine cGeometry::ScaleLine(const GeoLine& L, float sx, float sy) const
{
    GeoLine r = L;
    r.P1 = ScalePoint(L.P1, sx, sy);
    r.P2 = ScalePoint(L.P2, sx, sy);
    return r;
}

GeoArc cGeometry::TranslateArc(const GeoArc& A, float dx, float dy) const
{
    GeoArc r = A;
    r.Center = TranslatePoint(A.Center, dx, dy);
    return r;
}

GeoArc cGeometry::RotateArc(const GeoArc& A, const GeoPoint& centre, float angle) const
{
    GeoArc r = A;
    r.Center = RotatePoint(A.Center, centre, angle);
    r.StartAngle = NormalizeAngle(A.StartAngle + angle);
    // A whole circle keeps its whole turn: each angle brought into range on
    // its own would make the two equal, a circle without length.
    if (A.EndAngle - A.StartAngle == 360.0f)
        r.EndAngle = r.StartAngle + 360;
    else
        r.EndAngle = NormalizeAngle(A.EndAngle + angle);
    return r;
}

GeoEllipse cGeometry::TranslateEllipse(const GeoEllipse& E, float dx, float dy) const
{
    GeoEllipse r = E;
    r.Focus1 = TranslatePoint(E.Focus1, dx, dy);
    r.Focus2 = TranslatePoint(E.Focus2, dx, dy);
    r.OnCurve = TranslatePoint(E.OnCurve, dx, dy);
    return r;
}

GeoEllipse cGeometry::RotateEllipse(const GeoEllipse& E, const GeoPoint& centre, float angle) const
{
    GeoEllipse r = E;
    r.Focus1 = RotatePoint(E.Focus1, centre, angle);
    r.Focus2 = RotatePoint(E.Focus2, centre, angle);
    r.OnCurve = RotatePoint(E.OnCurve, centre, angle);
    return r;
}

GeoSpline cGeometry::TranslateSpline(const GeoSpline& S, float dx, float dy) const
{
    return TransformsVertices(S, [&](const GeoPoint& p) { return TranslatePoint(p, dx, dy); });
}

GeoPolyLine cGeometry::TranslatePolyLine(const GeoPolyLine& P, float dx, float dy) const
{
    return TransformsVertices(P, [&](const GeoPoint& p) { return TranslatePoint(p, dx, dy); });
}

GeoSpline cGeometry::RotateSpline(const GeoSpline& S, const GeoPoint& centre, float angle) const
{
    return TransformsVertices(S, [&](const GeoPoint& p) { return RotatePoint(p, centre, angle); });
}

GeoPolyLine cGeometry::RotatePolyLine(const GeoPolyLine& P, const GeoPoint& centre, float angle) const
{
    return TransformsVertices(P, [&](const GeoPoint& p) { return RotatePoint(p, centre, angle); });
}

GeoSpline cGeometry::ScaleSpline(const GeoSpline& S, float sx, float sy) const
{
    return TransformsVertices(S, [&](const GeoPoint& p) { return ScalePoint(p, sx, sy); });
}

GeoPolyLine cGeometry::ScalePolyLine(const GeoPolyLine& P, float sx, float sy) const
{
    return TransformsVertices(P, [&](const GeoPoint& p) { return ScalePoint(p, sx, sy); });
}

GeoFace cGeometry::TranslateFace(const GeoFace& F, float dx, float dy) const
{
    return TransformsFace(F, [&](const GeoPoint& p) { return TranslatePoint(p, dx, dy); });
}

GeoFace cGeometry::RotateFace(const GeoFace& F, const GeoPoint& centre, float angle) const
{
    return TransformsFace(F, [&](const GeoPoint& p) { return RotatePoint(p, centre, angle); });
}

GeoFace cGeometry::ScaleFace(const GeoFace& F, float sx, float sy) const
{
    return TransformsFace(F, [&](const GeoPoint& p) { return ScalePoint(p, sx, sy); });
}

GeoText cGeometry::TranslateText(const GeoText& T, float dx, float dy) const
{
    GeoText r = T;
    r.Position = TranslatePoint(T.Position, dx, dy);
    return r;
}

GeoText cGeometry::RotateText(const GeoText& T, const GeoPoint& centre, float angle) const
{
    GeoText r = T;
    r.Position = RotatePoint(T.Position, centre, angle);
    r.Angle = T.Angle + angle;
    return r;
}

GeoText cGeometry::ScaleText(const GeoText& T, float sx, float sy) const
{
    GeoText r = T;
    r.Position = ScalePoint(T.Position, sx, sy);
    return r;
}
