// Crossings of two entities of a set through one dispatch over their
// kinds, the polyline pairs, and every crossing of a selection.
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

namespace {

constexpr int32_t kIntersectOnBoth = 0xFF0000;
constexpr int32_t kIntersectOnFirst = 0xFF;

// The record a reference names; an index outside its array is the
// subscript error.
template <class Records>
auto IntersectRecord(const Records& items, int16_t index) -> decltype(items[0])
{
    const auto* record = GeoRecordAt(items, index);
    if (!record)
        throw rt::Error(9);
    return *record;
}

// The segments of a polyline, segment i at index i - 1, with an empty Attr.
std::vector<GeoLine> IntersectSegments(const cGeometry& g, const GeoPolyLine& P)
{
    std::vector<GeoLine> segments;
    for (size_t i = 1; i < P.Points.size(); ++i)
        segments.push_back(g.LineFromPoints(P.Points[i - 1], P.Points[i]));
    return segments;
}

// Whether segment i (1..m) has no length (a vertex given twice).
bool IntersectWithoutLength(const GeoPolyLine& P, size_t i)
{
    return SamePlace(P.Points[i - 1], P.Points[i]);
}

// Whether a crossing of segment i (1..m) of the polyline counts: a point
// on the segment always does; off it only on the first or last segment
// (first and last of those with a length), and there only on the near side
// of the end segment's mid-perpendicular.
bool IntersectKeeps(const cGeometry& g, const GeoPolyLine& P, size_t i, size_t first, size_t last,
                    const GeoPoint& at)
{
    if (at.Attr.Color == kIntersectOnBoth || at.Attr.Color == kIntersectOnFirst)
        return true;
    if (i != first && i != last)
        return false;
    if (i == first && g.Distance(P.Points[i - 1], at) > g.Distance(P.Points[i], at))
        return false;
    if (i == last && g.Distance(P.Points[i], at) > g.Distance(P.Points[i - 1], at))
        return false;
    return true;
}

// The count code of a list: its upper index. A list holds at most the
// 32,767 points a 16-bit count reaches.
constexpr size_t kIntersectMaxPoints = 32767;

int16_t IntersectCount(const std::vector<GeoPoint>& pts) { return static_cast<int16_t>(static_cast<int>(pts.size()) - 1); }

// Appends the points of a pair's result up to its count code, while the
// list has room.
void IntersectAppend(std::vector<GeoPoint>& pts, const std::vector<GeoPoint>& found, int16_t n)
{
    for (int16_t k = 0; k <= n && static_cast<size_t>(k) < found.size() && pts.size() < kIntersectMaxPoints; ++k)
        pts.push_back(found[static_cast<size_t>(k)]);
}

// The points of one segment's pair operation that count, appended.
template <class Cross>
int16_t IntersectWalk(const cGeometry& g, const GeoPolyLine& P, std::vector<GeoPoint>& pts, const Cross& cross)
{
    pts.clear();
    const std::vector<GeoLine> segments = IntersectSegments(g, P);
    // A vertex given twice makes a segment without length: it has no line,
    // and what a solver made of it would be crossings of some line through
    // the vertex, kept as the polyline's extension. The polyline's ends are
    // the first and last segments with a length.
    size_t first = 1, last = segments.size();
    while (first <= last && IntersectWithoutLength(P, first))
        ++first;
    while (last > first && IntersectWithoutLength(P, last))
        --last;
    std::vector<GeoPoint> found;
    for (size_t i = first; i <= last; ++i) {
        if (IntersectWithoutLength(P, i))
            continue;
        const int16_t n = cross(segments[i - 1], found);
        for (int16_t k = 0; k <= n && static_cast<size_t>(k) < found.size() && pts.size() < kIntersectMaxPoints; ++k)
            if (IntersectKeeps(g, P, i, first, last, found[static_cast<size_t>(k)]))
                pts.push_back(found[static_cast<size_t>(k)]);
    }
    return IntersectCount(pts);
}

} // namespace

int16_t cGeometry::EntityIntersection(const GeoBlock& set, const GeoEntityRef& first, const GeoEntityRef& second,
                                      std::vector<GeoPoint>& pts) const
{
    enum { kLine, kArc, kEllipse, kSpline, kPolyLine, kNone };
    auto kindOf = [](const QString& kind) {
        if (kind == QLatin1String("Line"))
            return kLine;
        if (kind == QLatin1String("Arc"))
            return kArc;
        if (kind == QLatin1String("Ellipse"))
            return kEllipse;
        if (kind == QLatin1String("Spline"))
            return kSpline;
        if (kind == QLatin1String("PolyLine"))
            return kPolyLine;
        return kNone;
    };
    const int a = kindOf(first.Kind), b = kindOf(second.Kind);
    if (a == kNone || b == kNone)
        return -1;
    const int16_t i = first.Index, j = second.Index;
    // The records are copies: the ellipse solvers adjust the ranges of
    // their arguments, which must not reach the set.
    switch (a * 5 + b) {
    case kLine * 5 + kLine:
        return SegmentIntersection(IntersectRecord(set.Lines, i), IntersectRecord(set.Lines, j), pts);
    case kLine * 5 + kArc:
        return LineArcIntersection(IntersectRecord(set.Lines, i), IntersectRecord(set.Arcs, j), pts);
    case kLine * 5 + kEllipse:
        return LineEllipseIntersection(IntersectRecord(set.Lines, i), IntersectRecord(set.Ellipses, j), pts);
    case kLine * 5 + kSpline:
        return SplineLineIntersection(IntersectRecord(set.Splines, j), IntersectRecord(set.Lines, i), pts);
    case kLine * 5 + kPolyLine:
        return PolyLineLineIntersection(IntersectRecord(set.PolyLines, j), IntersectRecord(set.Lines, i), pts);
    case kArc * 5 + kLine:
        return LineArcIntersection(IntersectRecord(set.Lines, j), IntersectRecord(set.Arcs, i), pts);
    case kArc * 5 + kArc:
        return CircleCircleIntersection(IntersectRecord(set.Arcs, i), IntersectRecord(set.Arcs, j), pts);
    case kArc * 5 + kEllipse: {
        GeoEllipse E = IntersectRecord(set.Ellipses, j);
        return EllipseArcIntersection(E, IntersectRecord(set.Arcs, i), pts);
    }
    case kArc * 5 + kSpline:
        return SplineArcIntersection(IntersectRecord(set.Splines, j), IntersectRecord(set.Arcs, i), pts);
    case kArc * 5 + kPolyLine:
        return PolyLineArcIntersection(IntersectRecord(set.PolyLines, j), IntersectRecord(set.Arcs, i), pts);
    case kEllipse * 5 + kLine:
        return LineEllipseIntersection(IntersectRecord(set.Lines, j), IntersectRecord(set.Ellipses, i), pts);
    case kEllipse * 5 + kArc: {
        GeoEllipse E = IntersectRecord(set.Ellipses, i);
        return EllipseArcIntersection(E, IntersectRecord(set.Arcs, j), pts);
    }
    case kEllipse * 5 + kEllipse: {
        GeoEllipse E2 = IntersectRecord(set.Ellipses, j), E1 = IntersectRecord(set.Ellipses, i);
        return EllipseEllipseIntersection(E2, E1, pts);
    }
    case kEllipse * 5 + kSpline:
        return SplineEllipseIntersection(IntersectRecord(set.Splines, j), IntersectRecord(set.Ellipses, i), pts);
    case kEllipse * 5 + kPolyLine:
        return PolyLineEllipseIntersection(IntersectRecord(set.PolyLines, j), IntersectRecord(set.Ellipses, i),
                                           pts);
    case kSpline * 5 + kLine:
        return SplineLineIntersection(IntersectRecord(set.Splines, i), IntersectRecord(set.Lines, j), pts);
    case kSpline * 5 + kArc:
        return SplineArcIntersection(IntersectRecord(set.Splines, i), IntersectRecord(set.Arcs, j), pts);
    case kSpline * 5 + kEllipse:
        return SplineEllipseIntersection(IntersectRecord(set.Splines, i), IntersectRecord(set.Ellipses, j), pts);
    case kSpline * 5 + kSpline:
        return SplineSplineIntersection(IntersectRecord(set.Splines, i), IntersectRecord(set.Splines, j), pts);
    case kSpline * 5 + kPolyLine:
        return PolyLineSplineIntersection(IntersectRecord(set.PolyLines, j), IntersectRecord(set.Splines, i), pts);
    case kPolyLine * 5 + kLine:
        return PolyLineLineIntersection(IntersectRecord(set.PolyLines, i), IntersectRecord(set.Lines, j), pts);
    case kPolyLine * 5 + kArc:
        return PolyLineArcIntersection(IntersectRecord(set.PolyLines, i), IntersectRecord(set.Arcs, j), pts);
    case kPolyLine * 5 + kEllipse:
        return PolyLineEllipseIntersection(IntersectRecord(set.PolyLines, i), IntersectRecord(set.Ellipses, j),
                                           pts);
    case kPolyLine * 5 + kSpline:
        return PolyLineSplineIntersection(IntersectRecord(set.PolyLines, i), IntersectRecord(set.Splines, j), pts);
    default:
        return PolyLinePolyLineIntersection(IntersectRecord(set.PolyLines, i), IntersectRecord(set.PolyLines, j),
                                            pts);
    }
}

int16_t cGeometry::PolyLineLineIntersection(const GeoPolyLine& P, const GeoLine& L, std::vector<GeoPoint>& pts) const
{
    // Of a line only its one crossing counts, and only when there is one.
    return IntersectWalk(*this, P, pts, [&](const GeoLine& segment, std::vector<GeoPoint>& found) {
        const int16_t n = SegmentIntersection(segment, L, found);
        return static_cast<int16_t>(n == 0 ? 0 : -1);
    });
}

int16_t cGeometry::PolyLineArcIntersection(const GeoPolyLine& P, const GeoArc& A, std::vector<GeoPoint>& pts) const
{
    return IntersectWalk(*this, P, pts, [&](const GeoLine& segment, std::vector<GeoPoint>& found) {
        return LineArcIntersection(segment, A, found);
    });
}

int16_t cGeometry::PolyLineEllipseIntersection(const GeoPolyLine& P, const GeoEllipse& E,
                                               std::vector<GeoPoint>& pts) const
{
    return IntersectWalk(*this, P, pts, [&](const GeoLine& segment, std::vector<GeoPoint>& found) {
        return LineEllipseIntersection(segment, E, found);
    });
}

int16_t cGeometry::PolyLineSplineIntersection(const GeoPolyLine& P, const GeoSpline& S,
                                              std::vector<GeoPoint>& pts) const
{
    pts.clear();
    std::vector<GeoPoint> found;
    for (const GeoLine& segment : IntersectSegments(*this, P)) {
        IntersectAppend(pts, found, SplineLineIntersection(S, segment, found));
    }
    return IntersectCount(pts);
}

int16_t cGeometry::PolyLinePolyLineIntersection(const GeoPolyLine& A, const GeoPolyLine& B,
                                                std::vector<GeoPoint>& pts) const
{
    // Each polyline's segments as lines against the other polyline: a
    // crossing found from both sides is there twice.
    std::vector<GeoPoint> all, found;
    for (const GeoLine& segment : IntersectSegments(*this, A))
        IntersectAppend(all, found, PolyLineLineIntersection(B, segment, found));
    for (const GeoLine& segment : IntersectSegments(*this, B))
        IntersectAppend(all, found, PolyLineLineIntersection(A, segment, found));
    pts = std::move(all);
    return IntersectCount(pts);
}

void cGeometry::SelectionIntersections(const GeoBlock& set, const GeoEntityList& refs, std::vector<GeoPoint>& pts,
                                       bool onBoth) const
{
    // A failing pair ends the run; what was found until then is kept. A run
    // that finds nothing leaves the list as it was.
    std::vector<GeoPoint> all, found;
    try {
        for (size_t i = 0; i < refs.size(); ++i)
            for (size_t j = i + 1; j < refs.size(); ++j) {
                const int16_t n = EntityIntersection(set, refs[i], refs[j], found);
                for (int16_t k = 0; k <= n && static_cast<size_t>(k) < found.size(); ++k)
                    if (!onBoth || found[static_cast<size_t>(k)].Attr.Color == kIntersectOnBoth)
                        all.push_back(found[static_cast<size_t>(k)]);
            }
    } catch (const rt::Error&) {
    }
    if (!all.empty())
        pts = std::move(all);
}
