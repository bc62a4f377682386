// Breaking an entity at a point into two pieces (the first keeps its place,
// the second goes behind the last of its kind), exploding curves into lines
// and dividing an entity into equal parts marked by points.
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

namespace {

// The record at the index; rt::Error 9 outside the array.
template <class T>
T& BreakRecord(std::vector<T>& items, int16_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        throw rt::Error(9);
    return items[static_cast<size_t>(index)];
}

int16_t BreakUpper(size_t size) { return static_cast<int16_t>(static_cast<int>(size) - 1); }

// A whole circle (a sweep of exactly 360) is opened opposite the break, so
// that both pieces meet there; then the first piece ends and the second
// starts at the break.
template <class T>
void BreakAngles(const cGeometry& g, std::vector<T>& items, int16_t index, float theta)
{
    T& record = BreakRecord(items, index);
    if (record.EndAngle - record.StartAngle == 360.0f) {
        record.StartAngle = g.NormalizeAngle(theta + 180);
        record.EndAngle = g.NormalizeAngle(theta + 540);
    }
    T second = record;
    second.StartAngle = theta;
    record.EndAngle = theta;
    items.push_back(std::move(second));
}

// The first segment of the vertices that holds the point (1..n), 0 for none.
size_t BreakSegmentHolding(const cGeometry& g, const std::vector<GeoPoint>& V, const GeoPoint& P)
{
    for (size_t i = 1; i < V.size(); ++i)
        if (g.PointOnLine(g.MakeLineFromXY(V[i - 1].X, V[i - 1].Y, V[i].X, V[i].Y), P))
            return i;
    return 0;
}

// Appends the lines between consecutive vertices behind the set's lines,
// each with the Attr of what they came from.
void BreakAppendChain(GeoBlock& set, const std::vector<GeoPoint>& V, const GeoLayer& attr)
{
    for (size_t i = 0; i + 1 < V.size(); ++i) {
        GeoLine L;
        L.P1 = V[i];
        L.P2 = V[i + 1];
        L.Attr = attr;
        set.Lines.push_back(L);
    }
}

} // namespace

void cGeometry::BreakLine(GeoBlock& set, int16_t index, const GeoPoint& P) const
{
    GeoLine& line = BreakRecord(set.Lines, index);
    GeoLine second = line;
    line.P2 = P;
    second.P1 = P;
    set.Lines.push_back(second);
}

void cGeometry::BreakArc(GeoBlock& set, int16_t index, const GeoPoint& P) const
{
    const GeoArc& arc = BreakRecord(set.Arcs, index);
    BreakAngles(*this, set.Arcs, index, AngleOfPoints(arc.Center, P));
}

void cGeometry::BreakEllipse(GeoBlock& set, int16_t index, const GeoPoint& P) const
{
    const GeoEllipse& E = BreakRecord(set.Ellipses, index);
    BreakAngles(*this, set.Ellipses, index, EccentricAngle(AngleOfPoints(EllipseCentre(E), P), E));
}

bool cGeometry::BreakPolyLine(GeoBlock& set, int16_t index, const GeoPoint& P) const
{
    GeoPolyLine& poly = BreakRecord(set.PolyLines, index);
    const size_t i = BreakSegmentHolding(*this, poly.Points, P);
    if (i == 0)
        return false;
    // The first piece ends at the point, the second runs from it on.
    GeoPolyLine second = poly;
    second.Points.assign(poly.Points.begin() + static_cast<std::ptrdiff_t>(i), poly.Points.end());
    second.Points.insert(second.Points.begin(), P);
    poly.Points.resize(i);
    poly.Points.push_back(P);
    set.PolyLines.push_back(std::move(second));
    return true;
}

bool cGeometry::BreakSpline(GeoBlock& set, int16_t index, const GeoPoint& P) const
{
    if (index < 0 || static_cast<size_t>(index) >= set.Splines.size())
        return false;
    GeoPolyLine outline = SplineToPolyLine(set.Splines[static_cast<size_t>(index)]);
    if (BreakSegmentHolding(*this, outline.Points, P) == 0)
        return false;
    RemoveEntity(set, QStringLiteral("Spline"), index);
    set.PolyLines.push_back(std::move(outline));
    return BreakPolyLine(set, BreakUpper(set.PolyLines.size()), P);
}

void cGeometry::ExplodePolyLine(GeoBlock& set, int16_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= set.PolyLines.size())
        return;
    const GeoPolyLine poly = set.PolyLines[static_cast<size_t>(index)];
    BreakAppendChain(set, poly.Points, poly.Attr);
    RemoveEntity(set, QStringLiteral("PolyLine"), index);
}

void cGeometry::ExplodeSpline(GeoBlock& set, int16_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= set.Splines.size())
        return;
    const GeoSpline& S = set.Splines[static_cast<size_t>(index)];
    BreakAppendChain(set, SplineToPolyLine(S).Points, S.Attr);
    RemoveEntity(set, QStringLiteral("Spline"), index);
}

void cGeometry::ExplodeEllipse(GeoBlock& set, int16_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= set.Ellipses.size())
        return;
    const GeoEllipse& E = set.Ellipses[static_cast<size_t>(index)];
    BreakAppendChain(set, EllipseToPolyLine(E).Points, E.Attr);
    RemoveEntity(set, QStringLiteral("Ellipse"), index);
}

void cGeometry::BreakEntity(GeoBlock& set, GeoEntityList& list, GeoEntityRef& ref, const GeoPoint& P) const
{
    const QString& kind = ref.Kind;
    if (kind == QLatin1String("Line")) {
        BreakLine(set, ref.Index, P);
        ref.Index = BreakUpper(set.Lines.size());
    } else if (kind == QLatin1String("Arc")) {
        BreakArc(set, ref.Index, P);
        ref.Index = BreakUpper(set.Arcs.size());
    } else if (kind == QLatin1String("Ellipse")) {
        BreakEllipse(set, ref.Index, P);
        ref.Index = BreakUpper(set.Ellipses.size());
    } else if (kind == QLatin1String("Spline")) {
        // The list then names the first piece, the reference the second.
        if (!BreakSpline(set, ref.Index, P))
            return;
        const GeoEntityRef first{QStringLiteral("PolyLine"), BreakUpper(set.PolyLines.size() - 1)};
        list.assign(1, first);
        ref = {QStringLiteral("PolyLine"), BreakUpper(set.PolyLines.size())};
    } else if (kind == QLatin1String("PolyLine")) {
        if (BreakPolyLine(set, ref.Index, P))
            ref.Index = BreakUpper(set.PolyLines.size());
    }
}

void cGeometry::ExplodeEntity(GeoBlock& set, const GeoEntityRef& ref) const
{
    const QString& kind = ref.Kind;
    if (kind == QLatin1String("Arc"))
        ExplodeArc(set, ref.Index);
    else if (kind == QLatin1String("Ellipse"))
        ExplodeEllipse(set, ref.Index);
    else if (kind == QLatin1String("Spline"))
        ExplodeSpline(set, ref.Index);
    else if (kind == QLatin1String("PolyLine"))
        ExplodePolyLine(set, ref.Index);
}

void cGeometry::DivideEntity(GeoBlock& set, const GeoEntityRef& ref, int16_t n) const
{
    if (n < 1)
        return;
    if (n == 32767)
        throw rt::Error(6); // the count n + 1 has no 16-bit value
    const auto count = static_cast<int16_t>(n + 1);
    std::vector<GeoPoint> pts;
    std::vector<float> angles;
    const QString& kind = ref.Kind;
    if (kind == QLatin1String("Line")) {
        const GeoLine& L = BreakRecord(set.Lines, ref.Index);
        MeasureLine(L, L.P1, LineLength(L) / n, count, L.P2, pts, angles);
    } else if (kind == QLatin1String("Arc")) {
        const GeoArc& A = BreakRecord(set.Arcs, ref.Index);
        MeasureArc(A, PointOnArcAt(A, A.StartAngle), ArcLength(A) / n, count, PointOnArcAt(A, A.StartAngle + 1), pts,
                   angles);
    } else if (kind == QLatin1String("Ellipse")) {
        const GeoEllipse& E = BreakRecord(set.Ellipses, ref.Index);
        MeasureEllipse(E, EllipsePointAtAngle(E, E.StartAngle), EllipseArcLength(E) / n, count,
                       EllipsePointAtAngle(E, E.StartAngle + 1), pts, angles);
    } else if (kind == QLatin1String("Spline")) {
        const GeoSpline& S = BreakRecord(set.Splines, ref.Index);
        const GeoPolyLine outline = SplineToPolyLine(S);
        if (S.Points.empty() || outline.Points.size() < 2)
            throw rt::Error(9);
        MeasureSpline(S, S.Points[0], SplineLength(S) / n, count, outline.Points[1], pts, angles);
    } else if (kind == QLatin1String("PolyLine")) {
        const GeoPolyLine& P = BreakRecord(set.PolyLines, ref.Index);
        if (P.Points.size() < 2)
            throw rt::Error(9);
        MeasurePolyLine(P, P.Points[0], PolyLineLength(P) / n, count, P.Points[1], pts, angles);
    }
    AppendPoints(pts, set.Points);
}
