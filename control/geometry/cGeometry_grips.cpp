// The characteristic points of an entity — its two ends, or every point a
// user could grab it by — and the small queries that go with them: the
// nearest point of a list, a polyline's length and a sign.
#include "control/geometry/cGeometry.h"

namespace {

// Grip and end points are shown in cyan (red in the low byte), solid, 3 wide.
constexpr int32_t kGripsColour = 0xFFFF00;

void GripsMark(std::vector<GeoPoint>& points)
{
    for (GeoPoint& p : points) {
        p.Attr.Color = kGripsColour;
        p.Attr.DrawStyle = 0;
        p.Attr.DrawWidth = 3;
    }
}

// The first and last of a vertex list; none for an empty one.
std::vector<GeoPoint> GripsEnds(const std::vector<GeoPoint>& vertices)
{
    if (vertices.empty())
        return {};
    return {vertices.front(), vertices.back()};
}

} // namespace

std::vector<GeoPoint> cGeometry::EntityEndPoints(const GeoBlock& set, const GeoEntityRef& ref) const
{
    std::vector<GeoPoint> out;
    const QString& kind = ref.Kind;
    if (kind == QLatin1String("Point")) {
        if (const GeoPoint* p = GeoRecordAt(set.Points, ref.Index))
            out = {*p};
    } else if (kind == QLatin1String("Line")) {
        if (const GeoLine* l = GeoRecordAt(set.Lines, ref.Index))
            out = {l->P1, l->P2};
    } else if (kind == QLatin1String("Arc")) {
        if (const GeoArc* a = GeoRecordAt(set.Arcs, ref.Index))
            out = {PointOnArcAt(*a, a->StartAngle), PointOnArcAt(*a, a->EndAngle)};
    } else if (kind == QLatin1String("Ellipse")) {
        if (const GeoEllipse* e = GeoRecordAt(set.Ellipses, ref.Index))
            out = {EllipsePointAtAngle(*e, e->StartAngle), EllipsePointAtAngle(*e, e->EndAngle)};
    } else if (kind == QLatin1String("Spline")) {
        if (const GeoSpline* s = GeoRecordAt(set.Splines, ref.Index))
            out = GripsEnds(s->Points);
    } else if (kind == QLatin1String("PolyLine")) {
        if (const GeoPolyLine* p = GeoRecordAt(set.PolyLines, ref.Index))
            out = GripsEnds(p->Points);
    } else if (kind == QLatin1String("Text")) {
        if (const GeoText* t = GeoRecordAt(set.Texts, ref.Index))
            out = {t->Position};
    } else if (kind == QLatin1String("Insert")) {
        if (const GeoInsert* i = GeoRecordAt(set.Inserts, ref.Index))
            out = {i->Position};
    }
    GripsMark(out);
    return out;
}

std::vector<GeoPoint> cGeometry::EntityGrips(const GeoBlock& set, const GeoEntityRef& ref) const
{
    std::vector<GeoPoint> out;
    const QString& kind = ref.Kind;
    if (kind == QLatin1String("Arc")) {
        if (const GeoArc* a = GeoRecordAt(set.Arcs, ref.Index))
            out = {a->Center, PointOnArcAt(*a, a->StartAngle), PointOnArcAt(*a, a->EndAngle)};
    } else if (kind == QLatin1String("Ellipse")) {
        if (const GeoEllipse* e = GeoRecordAt(set.Ellipses, ref.Index))
            out = {e->Focus1, e->Focus2, e->OnCurve, EllipsePointAtAngle(*e, e->StartAngle),
                   EllipsePointAtAngle(*e, e->EndAngle)};
    } else if (kind == QLatin1String("Spline")) {
        if (const GeoSpline* s = GeoRecordAt(set.Splines, ref.Index))
            out = s->Points;
    } else if (kind == QLatin1String("PolyLine")) {
        if (const GeoPolyLine* p = GeoRecordAt(set.PolyLines, ref.Index))
            out = p->Points;
    } else {
        // Points, lines, texts and inserts are grabbed by their ends.
        return EntityEndPoints(set, ref);
    }
    GripsMark(out);
    return out;
}

int16_t cGeometry::NearestPointIndex(const GeoPoint& P, const std::vector<GeoPoint>& points) const
{
    if (points.empty())
        return -1;
    int16_t best = 0;
    float bestDistance = Distance(P, points[0]);
    for (size_t i = 1; i < points.size() && i <= 32767; ++i) {
        const float d = Distance(P, points[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int16_t>(i);
        }
    }
    return best;
}

float cGeometry::PolyLineLength(const GeoPolyLine& P) const
{
    float sum = 0;
    for (size_t i = 1; i < P.Points.size(); ++i)
        sum += Distance(P.Points[i - 1], P.Points[i]);
    return sum;
}

int16_t cGeometry::SignOf(double value) const
{
    if (value > 0)
        return 1;
    return value < 0 ? -1 : 0;
}
