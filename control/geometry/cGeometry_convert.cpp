// Conversions of one entity into others: arcs into lines, lines into
// points, arcs, ellipses and splines into polylines, reversed lines.
#include "control/geometry/cGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kConvertDegToRad = cGeometry::kPi / 180;

// The count of outline chords an ellipse of the class has.
constexpr int kConvertDefaultSegments = 32;

} // namespace

GeoPoint cGeometry::EllipseEccentricPoint(const EllipseShape& e, double t) const
{
    GeoPoint P;
    if (!(e.a > 0)) {
        P.X = e.centre.X;
        P.Y = e.centre.Y;
        return P;
    }
    const double a = e.a, b = e.b, phi = e.rho * kConvertDegToRad, cosT = std::cos(t);
    const double rho = std::sqrt(b * b + (a * a - b * b) * cosT * cosT);
    const double psi = std::atan(b * std::tan(t) / a);
    const double s = a * cosT > 0 ? 1 : a * cosT < 0 ? -1 : 0;
    P.X = static_cast<float>(e.centre.X + s * rho * std::cos(psi + phi));
    P.Y = static_cast<float>(e.centre.Y + s * rho * std::sin(psi + phi));
    return P;
}

void cGeometry::ExplodeArc(GeoBlock& set, int16_t index) const
{
    if (index < 0 || size_t(index) >= set.Arcs.size())
        return;
    const GeoArc& arc = set.Arcs[size_t(index)];
    const GeoPolyLine outline = ArcToPolyLine(arc);
    // The base index is taken once: the new lines go behind the existing.
    for (size_t i = 0; i + 1 < outline.Points.size(); ++i) {
        GeoLine L;
        L.P1 = outline.Points[i];
        L.P2 = outline.Points[i + 1];
        L.Attr = arc.Attr;
        set.Lines.push_back(L);
    }
    RemoveEntity(set, QStringLiteral("Arc"), index);
}

void cGeometry::ExplodeLine(GeoBlock& set, int16_t index) const
{
    if (index < 0 || size_t(index) >= set.Lines.size())
        return;
    const GeoLine& line = set.Lines[size_t(index)];
    GeoPoint first = line.P1, second = line.P2;
    first.Attr = line.Attr;
    second.Attr = line.Attr;
    set.Points.push_back(first);
    set.Points.push_back(second);
    RemoveEntity(set, QStringLiteral("Line"), index);
}

GeoPolyLine cGeometry::SplineToPolyLine(const GeoSpline& S) const
{
    GeoPolyLine P;
    SplineCurvePoints(S, P.Points);
    P.Attr = S.Attr;
    return P;
}

GeoPolyLine cGeometry::EllipseToPolyLine(const GeoEllipse& E) const
{
    GeoPolyLine P;
    P.Attr = E.Attr;
    float s = E.StartAngle, end = E.EndAngle;
    if (end < s)
        end += 360;
    if (!std::isfinite(s) || !std::isfinite(end))
        return P;
    const int segments = E.Segments < 1 ? kConvertDefaultSegments : E.Segments;
    const auto d = static_cast<float>((double(end) - s) / segments);
    const EllipseShape e = ShapeOfEllipse(E);
    auto vertex = [&](float t) { P.Points.push_back(EllipseEccentricPoint(e, t * kConvertDegToRad)); };
    float last = s;
    // At most one pass a segment and the start: a step too small to move
    // the 4-byte angle cannot hold the loop.
    float t = s;
    for (int pass = 0; pass <= segments && t <= end; ++pass) {
        vertex(t);
        last = t;
        if (!(d > 0))
            break; // equal angles: one vertex
        t += d;
    }
    if (last < end)
        vertex(end);
    return P;
}

GeoLine cGeometry::ReverseLine(const GeoLine& L) const
{
    GeoLine R = L;
    R.P1 = L.P2;
    R.P2 = L.P1;
    return R;
}

GeoPolyLine cGeometry::ArcToPolyLine(const GeoArc& A) const
{
    GeoPolyLine P;
    P.Attr = A.Attr;
    const double start = A.StartAngle;
    double end = A.EndAngle;
    if (end < start)
        end += 360;
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(A.Radius))
        return P;
    // More than a turn is the same curve as one turn from the start.
    if (end - start > 360)
        end = start + 360;
    const double sweep = end - start;
    const int n = std::max(1, static_cast<int>(std::nearbyint(sweep / 8)));
    auto vertex = [&](double angle) {
        GeoPoint v;
        v.X = static_cast<float>(A.Center.X + A.Radius * std::cos(angle * kConvertDegToRad));
        v.Y = static_cast<float>(A.Center.Y + A.Radius * std::sin(angle * kConvertDegToRad));
        P.Points.push_back(v);
    };
    for (int i = 0; i <= n; ++i)
        vertex(start + i * sweep / n);
    vertex(end);
    return P;
}
