// Editing a selection at its crossings: fillets of the crossing lines,
// ends moved onto a boundary entity, ends joined where listed entities
// cross, and the move of one end by kind.
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

constexpr int32_t kFilletOnBoth = 0xFF0000;
constexpr int32_t kFilletOnFirst = 0xFF;
constexpr int32_t kFilletOnSecond = 0xFF00;
constexpr int32_t kFilletOnNeither = 0xFFFF;

bool FilletIs(const GeoEntityRef& ref, const char* kind) { return ref.Kind == QLatin1String(kind); }

int16_t FilletUpper(size_t size) { return static_cast<int16_t>(static_cast<int>(size) - 1); }

// Lowers by one every reference of the kind above the index, except the
// one that names the entity being edited.
void FilletLower(GeoEntityList& refs, const GeoEntityRef* self, GeoEntityRef* extra, const QString& kind,
                 int16_t above)
{
    auto lower = [&](GeoEntityRef& r) {
        if (&r != self && r.Kind == kind && r.Index > above)
            --r.Index;
    };
    for (GeoEntityRef& r : refs)
        lower(r);
    if (extra)
        lower(*extra);
}

} // namespace

void cGeometry::SetEntityEnd(GeoBlock& set, GeoEntityRef& ref, int16_t end, const GeoPoint& P) const
{
    if (FilletIs(ref, "Line")) {
        SetLineEnd(set, ref.Index, end, P);
    } else if (FilletIs(ref, "Arc")) {
        SetArcEnd(set, ref.Index, end, P);
    } else if (FilletIs(ref, "Ellipse")) {
        SetEllipseEnd(set, ref.Index, end, P);
    } else if (FilletIs(ref, "Spline")) {
        const int16_t k = SetSplineEnd(set, ref.Index, end, P);
        if (k >= 0)
            ref = {QStringLiteral("PolyLine"), k};
    } else if (FilletIs(ref, "PolyLine")) {
        SetPolyLineEnd(set, ref.Index, end, P);
    }
}

void cGeometry::MoveEndKeepingRefs(GeoBlock& set, GeoEntityList& refs, GeoEntityRef& ref, GeoEntityRef* extra,
                                   int16_t end, const GeoPoint& P) const
{
    // A spline leaves its array; a polyline trimmed at its start leaves its
    // place for the last one. The other references follow, and the moved
    // entity's reference names where it stands afterwards.
    // They follow only once the move is made: a move that raises (an index
    // past 32767) has changed nothing.
    bool trimmedStart = false, leaves = false;
    if (FilletIs(ref, "Spline") && GeoRecordAt(set.Splines, ref.Index) && (end == 0 || end == 1)) {
        leaves = true;
    } else if (FilletIs(ref, "PolyLine") && end == 0) {
        if (const GeoPolyLine* p = GeoRecordAt(set.PolyLines, ref.Index))
            for (size_t i = 1; i < p->Points.size() && !trimmedStart; ++i)
                trimmedStart = PointOnLine(LineFromPoints(p->Points[i - 1], p->Points[i]), P);
        leaves = trimmedStart;
    }
    const QString kind = ref.Kind;
    const int16_t index = ref.Index;
    SetEntityEnd(set, ref, end, P);
    if (leaves)
        FilletLower(refs, &ref, extra, kind, index);
    if (trimmedStart)
        ref.Index = FilletUpper(set.PolyLines.size());
}

void cGeometry::FilletTwoLines(GeoBlock& set, GeoEntityRef& first, int16_t& firstEnd, GeoEntityRef& second,
                               int16_t& secondEnd, float x, float y, float radius) const
{
    const GeoLine* L1 = GeoRecordAt(set.Lines, first.Index);
    const GeoLine* L2 = GeoRecordAt(set.Lines, second.Index);
    if (!L1 || !L2)
        return;
    // Each direction pointing from the corner along its line.
    float a1 = AngleOfLine(*L1), a2 = AngleOfLine(*L2);
    if (firstEnd == 1)
        a1 = NormalizeAngle(a1 + 180);
    if (secondEnd == 1)
        a2 = NormalizeAngle(a2 + 180);
    if ((a2 < a1) != (std::fabs(double(a2) - a1) > 180)) {
        SwapValues(a1, a2);
        SwapValues(first.Index, second.Index);
        SwapValues(firstEnd, secondEnd);
    }
    const float h = static_cast<float>((double(a2) - a1) / 2);
    const double sine = std::sin(h * kPi / 180);
    // Parallel lines have no fillet: directions the same (h 0) or opposite
    // (h 90, one line going straight on from the other, whose arc would
    // start and end at the corner, a whole circle).
    if (std::fabs(sine) < 1e-6 || std::fabs(std::cos(h * kPi / 180)) < 1e-6)
        return;
    // A radius that is not a number, or infinite, has no centre: the lines
    // would take ends that are not numbers.
    if (!std::isfinite(radius))
        return;
    const float d = static_cast<float>(radius / sine);
    GeoArc arc;
    PolarPointFromXY(a1 + h, x, y, d, arc.Center);
    arc.Radius = radius;
    arc.StartAngle = a1 + h + 90;
    arc.EndAngle = a1 + h - 90;
    arc.Attr = set.Lines[static_cast<size_t>(first.Index)].Attr;

    // Each line ends at its tangent point, the arc's end there. The line
    // touches the circle by construction, so the tangent point is the foot
    // of the perpendicular from the centre: the crossing solver would split
    // it into two points a rounding apart, or miss it.
    auto tangent = [&](int16_t line) {
        const GeoLine& L = set.Lines[static_cast<size_t>(line)];
        const double dx = double(L.P2.X) - L.P1.X, dy = double(L.P2.Y) - L.P1.Y;
        const double length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0 ? ((double(arc.Center.X) - L.P1.X) * dx + (double(arc.Center.Y) - L.P1.Y) * dy) / length2 : 0;
        return MakePoint(static_cast<float>(L.P1.X + t * dx), static_cast<float>(L.P1.Y + t * dy));
    };
    const GeoPoint T1 = tangent(first.Index);
    const GeoPoint T2 = tangent(second.Index);
    // A fillet of radius 0 is the corner itself: the lines end there and no
    // arc is added (one of radius 0 would be a dot in the drawing, made again
    // for the reversed pair of a selection, whose crossing still lies on both).
    if (radius == 0) {
        SetLineEnd(set, first.Index, firstEnd, T1);
        SetLineEnd(set, second.Index, secondEnd, T2);
        return;
    }
    // The arc runs from the tangent point on the second line to the one on
    // the first; its angles are set before it joins the arcs, whose last
    // index may lie past what a 16-bit index names.
    arc.EndAngle = DirectionAngle(arc.Center, T1);
    arc.StartAngle = DirectionAngle(arc.Center, T2);
    set.Arcs.push_back(arc);
    SetLineEnd(set, first.Index, firstEnd, T1);
    SetLineEnd(set, second.Index, secondEnd, T2);
}

void cGeometry::FilletSelection(GeoBlock& set, GeoEntityList& selection, float radius) const
{
    // The lines of the selection, and those every other entity explodes into.
    size_t b = set.Lines.size();
    GeoEntityList lines;
    for (size_t s = 0; s < selection.size(); ++s) {
        const GeoEntityRef ref = selection[s];
        if (FilletIs(ref, "Line")) {
            lines.push_back(ref);
            continue;
        }
        const size_t arcs = set.Arcs.size(), ellipses = set.Ellipses.size(), splines = set.Splines.size(),
                     polylines = set.PolyLines.size();
        try {
            ExplodeEntity(set, ref);
        } catch (const rt::Error&) {
            // An entity that does not explode adds no lines.
        }
        // An exploded entity left its array: the later entries of its kind
        // above it move down with the records.
        const bool removed = arcs != set.Arcs.size() || ellipses != set.Ellipses.size() ||
                             splines != set.Splines.size() || polylines != set.PolyLines.size();
        if (removed)
            for (size_t later = s + 1; later < selection.size(); ++later)
                if (selection[later].Kind == ref.Kind && selection[later].Index > ref.Index)
                    --selection[later].Index;
        // A line past index 32767 has no 16-bit index to be named by (a
        // wrapped index would name another line).
        for (size_t i = b; i < set.Lines.size() && i <= 32767; ++i)
            lines.push_back({QStringLiteral("Line"), static_cast<int16_t>(i)});
        b = set.Lines.size();
    }
    // Every ordered pair crossing on both segments; once filleted, a pair's
    // lines end at the tangent points and no longer cross on both.
    std::vector<GeoPoint> pts;
    for (size_t u = 0; u < lines.size(); ++u)
        for (size_t w = 0; w < lines.size(); ++w) {
            const GeoLine* A = GeoRecordAt(set.Lines, lines[u].Index);
            const GeoLine* B = GeoRecordAt(set.Lines, lines[w].Index);
            if (!A || !B || SegmentIntersection(*A, *B, pts) == -1 || pts[0].Attr.Color != kFilletOnBoth)
                continue;
            // The pair's own copies of the references: an exchange inside
            // the fillet leaves the list of lines as it is.
            const GeoPoint X = pts[0];
            GeoEntityRef first = lines[u], second = lines[w];
            int16_t e1 = std::max<int16_t>(0, NearestPointIndex(X, EntityEndPoints(set, first)));
            int16_t e2 = std::max<int16_t>(0, NearestPointIndex(X, EntityEndPoints(set, second)));
            try {
                FilletTwoLines(set, first, e1, second, e2, X.X, X.Y, radius);
            } catch (const rt::Error&) {
                // A pair that fails is passed over.
            }
        }
}

void cGeometry::MoveEndsToBoundary(GeoBlock& set, GeoEntityList& selection, GeoEntityRef& boundary,
                                   const GeoPoint& pick) const
{
    // A line from the pick point to each end of an entity tells whether that
    // end lies beyond the boundary. It is crossed with a copy of the boundary
    // in a set of its own: behind the drawing's lines it would need an index
    // that a set of 32768 lines has not (a 16-bit index wraps negative).
    GeoLine probe;
    probe.P1 = pick;
    const GeoEntityRef probeRef{QStringLiteral("Line"), 0};
    const GeoEntityRef probeBoundary{boundary.Kind, static_cast<int16_t>(FilletIs(boundary, "Line") ? 1 : 0)};

    const bool boundaryCurve = FilletIs(boundary, "Arc") || FilletIs(boundary, "Ellipse");
    const bool boundaryChain =
        FilletIs(boundary, "Line") || FilletIs(boundary, "Spline") || FilletIs(boundary, "PolyLine");
    std::vector<GeoPoint> I, J;
    for (GeoEntityRef& E : selection) {
        try {
            if (EntityIntersection(set, E, boundary, I) == -1 || I.empty())
                continue;
            const std::vector<GeoPoint> ends = EntityEndPoints(set, E);
            GeoBlock probeSet;
            probeSet.Lines = {probe};
            CopyEntity(set, boundary, probeSet);
            std::vector<int16_t> D;
            for (int16_t v = 0; v < 2 && static_cast<size_t>(v) < ends.size(); ++v) {
                probeSet.Lines[0].P2 = ends[static_cast<size_t>(v)];
                const int16_t n = EntityIntersection(probeSet, probeRef, probeBoundary, J);
                for (int16_t k = 0; k <= n && static_cast<size_t>(k) < J.size(); ++k)
                    if (J[static_cast<size_t>(k)].Attr.Color == kFilletOnBoth)
                        D.push_back(v);
            }
            auto lastMarked = [&](const auto& qualifies) {
                size_t k = 0;
                for (size_t i = 0; i < I.size(); ++i)
                    if (qualifies(I[i].Attr.Color))
                        k = i;
                return I[k];
            };
            if (D.size() == 1) {
                const GeoPoint at = lastMarked([](int32_t c) { return c == kFilletOnBoth; });
                MoveEndKeepingRefs(set, selection, E, &boundary, D[0], at);
            } else if (D.size() == 2) {
                const size_t d0 = static_cast<size_t>(D[0]), d1 = static_cast<size_t>(D[1]);
                const int16_t v = Distance(pick, ends[d0]) >= Distance(pick, ends[d1]) ? D[1] : D[0];
                const bool curve = FilletIs(E, "Arc") || FilletIs(E, "Ellipse");
                // The crossing on the boundary's extension or off the curve.
                const GeoPoint at = lastMarked([&](int32_t c) {
                    if (boundaryChain)
                        return c == kFilletOnFirst;
                    if (boundaryCurve)
                        return c == kFilletOnNeither || (curve && c == kFilletOnSecond);
                    return false;
                });
                MoveEndKeepingRefs(set, selection, E, &boundary, v, at);
            }
        } catch (const rt::Error&) {
            // An entity that cannot be intersected is left as it is.
        }
    }
}

void cGeometry::JoinEndsAtIntersections(GeoBlock& set, GeoEntityList& list) const
{
    std::vector<GeoPoint> pts;
    for (size_t e = 0; e + 1 < list.size(); ++e)
        for (size_t d = e + 1; d < list.size(); ++d) {
            try {
                const std::vector<GeoPoint> endsE = EntityEndPoints(set, list[e]);
                const std::vector<GeoPoint> endsD = EntityEndPoints(set, list[d]);
                const int16_t n = EntityIntersection(set, list[e], list[d], pts);
                const std::vector<GeoPoint> crossings(pts.begin(),
                                                      pts.begin() + std::min<ptrdiff_t>(n + 1, ptrdiff_t(pts.size())));
                for (const GeoPoint& p : crossings) {
                    if (p.Attr.Color != kFilletOnBoth)
                        continue;
                    const int16_t iE = NearestPointIndex(p, endsE), iD = NearestPointIndex(p, endsD);
                    if (iE >= 0)
                        MoveEndKeepingRefs(set, list, list[e], nullptr, iE, p);
                    if (iD >= 0)
                        MoveEndKeepingRefs(set, list, list[d], nullptr, iD, p);
                }
            } catch (const rt::Error&) {
                // A pair that cannot be intersected is passed over.
            }
        }
}
