// Rows of points along a polyline or spline, the dispatcher that measures
// any entity of a set (adding the points, or placing copies of a selection
// at them), a spline's length and the key points of an entity.
#include "control/geometry/cGeometry.h"

#include <cmath>

namespace {

constexpr double kMeasureDegToRad = cGeometry::kPi / 180;
constexpr int32_t kMeasureMark = 0xFF0000;

} // namespace

void cGeometry::MeasurePolyLine(const GeoPolyLine& P, const GeoPoint& start, float spacing, int16_t count,
                                const GeoPoint& direction, std::vector<GeoPoint>& pts,
                                std::vector<float>& angles) const
{
    pts.clear();
    angles.clear();
    GeoPoint first = start;
    first.Attr.Color = kMeasureMark;
    first.Attr.DrawWidth = 3;
    const std::vector<GeoPoint>& V = P.Points;
    // A vertex given twice makes a segment without length, which has no
    // direction to walk by: the start segment is one with a length.
    size_t k = 0;
    for (size_t j = 1; j < V.size() && k == 0; ++j)
        if (!SamePlace(V[j - 1], V[j]) && PointOnLine(MakeLineFromXY(V[j - 1].X, V[j - 1].Y, V[j].X, V[j].Y), start))
            k = j;
    if (k == 0) {
        // A start on no segment: nothing to walk along.
        pts.push_back(first);
        angles.push_back(0);
        return;
    }
    const float sigma0 = AngleOfLine(MakeLineFromXY(V[k - 1].X, V[k - 1].Y, V[k].X, V[k].Y));
    pts.push_back(first);
    angles.push_back(sigma0);
    const double delta = DirectionDifference(sigma0, start, direction);
    const bool backward = delta >= 90 || delta <= -90;

    const int wanted = count;
    GeoPoint current = first;
    auto room = [&] { return static_cast<int>(pts.size()) <= wanted - 1; };
    auto place = [&](const GeoPoint& from, float distance, float angle) {
        const double a = angle * kMeasureDegToRad;
        pts.push_back(MarkedPoint(from.X + distance * std::cos(a), from.Y + distance * std::sin(a)));
        angles.push_back(angle);
        current = pts.back();
    };

    // The first leg runs along the start segment to its end on the side of
    // the walk: forward to V(k), backward to V(k - 1) the other way round.
    const GeoPoint& legEnd = backward ? V[k - 1] : V[k];
    float sigma = sigma0;
    if (backward) {
        sigma = sigma0 + 180;
        if (sigma >= 360)
            sigma -= 360;
    }
    const float legLength = Distance(start, legEnd);
    float walked = 0;
    while (walked + spacing < legLength && room()) {
        place(current, spacing, sigma);
        walked += spacing;
    }
    float rest = spacing - Distance(current, legEnd);

    auto segment = [&](const GeoPoint& A, const GeoPoint& B) {
        // Past a segment without length the walk keeps its direction.
        if (!SamePlace(A, B))
            sigma = AngleOfPoints(A, B);
        const float length = Distance(A, B);
        if (rest >= length || !room()) {
            rest -= length;
            current = B;
            return;
        }
        place(A, rest, sigma);
        while (Distance(current, B) > spacing && room())
            place(current, spacing, sigma);
        rest = spacing - Distance(current, B);
    };
    if (backward) {
        for (size_t j = k - 1; j >= 1; --j)
            segment(V[j], V[j - 1]);
    } else {
        for (size_t j = k; j + 1 < V.size(); ++j)
            segment(V[j], V[j + 1]);
    }
    // Past the last vertex the row runs straight on.
    current = backward ? V.front() : V.back();
    if (room())
        place(current, rest, sigma);
    while (room())
        place(current, spacing, sigma);
}

void cGeometry::MeasureSpline(const GeoSpline& S, const GeoPoint& start, float spacing, int16_t count,
                              const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const
{
    MeasurePolyLine(SplineToPolyLine(S), start, spacing, count, direction, pts, angles);
}

float cGeometry::SplineLength(const GeoSpline& S) const { return PolyLineLength(SplineToPolyLine(S)); }

void cGeometry::MeasureEntity(GeoBlock& set, const GeoEntityRef& ref, const GeoPoint& start, float spacing,
                              int16_t count, const GeoPoint& direction, int16_t placeCopies, GeoPoint& base,
                              GeoEntityList& selection, int16_t turn) const
{
    std::vector<GeoPoint> pts;
    std::vector<float> angles;
    const QString& kind = ref.Kind;
    if (kind == QLatin1String("Line")) {
        if (const GeoLine* l = GeoRecordAt(set.Lines, ref.Index))
            MeasureLine(*l, start, spacing, count, direction, pts, angles);
    } else if (kind == QLatin1String("Arc")) {
        if (const GeoArc* a = GeoRecordAt(set.Arcs, ref.Index))
            MeasureArc(*a, start, spacing, count, direction, pts, angles);
    } else if (kind == QLatin1String("Ellipse")) {
        if (const GeoEllipse* e = GeoRecordAt(set.Ellipses, ref.Index))
            MeasureEllipse(*e, start, spacing, count, direction, pts, angles);
    } else if (kind == QLatin1String("Spline")) {
        if (const GeoSpline* s = GeoRecordAt(set.Splines, ref.Index))
            MeasureSpline(*s, start, spacing, count, direction, pts, angles);
    } else if (kind == QLatin1String("PolyLine")) {
        if (const GeoPolyLine* p = GeoRecordAt(set.PolyLines, ref.Index))
            MeasurePolyLine(*p, start, spacing, count, direction, pts, angles);
    }
    if (placeCopies == 0) {
        set.Points.insert(set.Points.end(), pts.begin(), pts.end());
        return;
    }
    // Each point gets a copy of the copy before it, moved by the step between
    // the points and, with the turn flag, turned by the change of direction
    // (a copy at point 0 has no direction before it and is not turned).
    const size_t from = !pts.empty() && pts[0].X == base.X && pts[0].Y == base.Y ? 1 : 0;
    for (size_t i = from; i < pts.size(); ++i) {
        MoveSelection(set, selection, pts[i].X - base.X, pts[i].Y - base.Y, -1);
        base = pts[i];
        if (turn != 0 && i > 0)
            RotateSelection(set, selection, angles[i] - angles[i - 1], pts[i], 0);
    }
}

bool cGeometry::MeasureEqualParts(const GeoBlock& set, const GeoEntityRef& ref, int16_t parts,
                                  std::vector<GeoPoint>& pts) const
{
    // Each kind from its start towards the point one step along it, at its
    // length over the parts, for parts + 1 points.
    std::vector<float> angles;
    const auto count = static_cast<int16_t>(parts + 1);
    const QString& kind = ref.Kind;
    if (kind == QLatin1String("Line")) {
        const GeoLine* l = GeoRecordAt(set.Lines, ref.Index);
        if (!l)
            return false;
        MeasureLine(*l, l->P1, LineLength(*l) / parts, count, l->P2, pts, angles);
    } else if (kind == QLatin1String("Arc")) {
        const GeoArc* a = GeoRecordAt(set.Arcs, ref.Index);
        if (!a)
            return false;
        MeasureArc(*a, PointOnArcAt(*a, a->StartAngle), ArcLength(*a) / parts, count,
                   PointOnArcAt(*a, a->StartAngle + 1), pts, angles);
    } else if (kind == QLatin1String("Ellipse")) {
        const GeoEllipse* e = GeoRecordAt(set.Ellipses, ref.Index);
        if (!e)
            return false;
        MeasureEllipse(*e, EllipsePointAtAngle(*e, e->StartAngle), EllipseArcLength(*e) / parts, count,
                       EllipsePointAtAngle(*e, e->StartAngle + 1), pts, angles);
    } else if (kind == QLatin1String("Spline")) {
        const GeoSpline* s = GeoRecordAt(set.Splines, ref.Index);
        if (!s || s->Points.empty())
            return false;
        const GeoPolyLine outline = SplineToPolyLine(*s);
        if (outline.Points.size() < 2)
            return false;
        MeasureSpline(*s, s->Points[0], SplineLength(*s) / parts, count, outline.Points[1], pts, angles);
    } else if (kind == QLatin1String("PolyLine")) {
        const GeoPolyLine* p = GeoRecordAt(set.PolyLines, ref.Index);
        if (!p || p->Points.size() < 2)
            return false;
        MeasurePolyLine(*p, p->Points[0], PolyLineLength(*p) / parts, count, p->Points[1], pts, angles);
    } else {
        return false;
    }
    return true;
}

void cGeometry::EntityKeyPoints(const GeoBlock& set, const GeoEntityRef& ref, std::vector<GeoPoint>& points) const
{
    if (ref.Kind == QLatin1String("Insert")) {
        if (const GeoInsert* i = GeoRecordAt(set.Inserts, ref.Index)) {
            GeoPoint at = i->Position;
            at.Attr.Color = kMeasureMark;
            at.Attr.DrawWidth = 3;
            points = {at};
        }
        return;
    }
    // The start, the middle along the entity and the end.
    std::vector<GeoPoint> found;
    if (MeasureEqualParts(set, ref, 2, found))
        points = std::move(found);
}
