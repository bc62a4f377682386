// Breaking an entity at a point into two pieces (the first keeps its place,
// the second goes behind the last of its kind), exploding curves into lines
// and dividing an entity into equal parts marked by points.
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <iterator>

namespace {

// The record at the index; rt::Error 9 outside the array.
template <class T>
T& BreakRecord(std::vector<T>& items, int16_t index)
{
    T* record = GeoRecordAt(items, index);
    if (!record)
        throw rt::Error(9);
    return *record;
}

// The upper index of an array; one past 32767 has no 16-bit value, and the
// runtime's overflow (error 6) is raised rather than a wrapped index that
// names another record.
int16_t BreakUpper(size_t size)
{
    if (size > 32768)
        throw rt::Error(6);
    return static_cast<int16_t>(static_cast<int>(size) - 1);
}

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
// Replaces the record by the lines between consecutive vertices of its
// outline, appended behind the set's lines with the record's Attr; an index
// outside the array changes nothing.
template <class T, class Outline>
void BreakExplode(const cGeometry& g, GeoBlock& set, std::vector<T>& items, int16_t index, const char* kind,
                  const Outline& outline)
{
    const T* record = GeoRecordAt(items, index);
    if (!record)
        return;
    const GeoLayer attr = record->Attr;
    const std::vector<GeoPoint> V = outline(*record);
    for (size_t i = 0; i + 1 < V.size(); ++i) {
        GeoLine L;
        L.P1 = V[i];
        L.P2 = V[i + 1];
        L.Attr = attr;
        set.Lines.push_back(L);
    }
    g.RemoveEntity(set, QString::fromLatin1(kind), index);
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
    const GeoSpline* S = GeoRecordAt(set.Splines, index);
    if (!S)
        return false;
    GeoPolyLine outline = SplineToPolyLine(*S);
    if (BreakSegmentHolding(*this, outline.Points, P) == 0)
        return false;
    RemoveEntity(set, QStringLiteral("Spline"), index);
    set.PolyLines.push_back(std::move(outline));
    return BreakPolyLine(set, BreakUpper(set.PolyLines.size()), P);
}

void cGeometry::ExplodePolyLine(GeoBlock& set, int16_t index) const
{
    BreakExplode(*this, set, set.PolyLines, index, "PolyLine", [](const GeoPolyLine& p) { return p.Points; });
}

void cGeometry::ExplodeSpline(GeoBlock& set, int16_t index) const
{
    BreakExplode(*this, set, set.Splines, index, "Spline",
                 [this](const GeoSpline& s) { return SplineToPolyLine(s).Points; });
}

void cGeometry::ExplodeEllipse(GeoBlock& set, int16_t index) const
{
    BreakExplode(*this, set, set.Ellipses, index, "Ellipse",
                 [this](const GeoEllipse& e) { return EllipseToPolyLine(e).Points; });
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
    static const QString measured[] = {QStringLiteral("Line"), QStringLiteral("Arc"), QStringLiteral("Ellipse"),
                                       QStringLiteral("Spline"), QStringLiteral("PolyLine")};
    if (std::find(std::begin(measured), std::end(measured), ref.Kind) == std::end(measured))
        return;
    // Only a kind that is divided works out the count n + 1.
    if (n == 32767)
        throw rt::Error(6); // the count n + 1 has no 16-bit value
    std::vector<GeoPoint> pts;
    if (!MeasureEqualParts(set, ref, n, pts))
        throw rt::Error(9); // no such record, or a curve without two points
    AppendPoints(pts, set.Points);
}
