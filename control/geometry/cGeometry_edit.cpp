// Moving the end of an entity to a point (trimming or extending it), and
// the first entity of a set that a circle about a point crosses.
#include "control/geometry/cGeometry.h"

#include "control/common/LibGen.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

constexpr int32_t kEditOnBoth = 0xFF0000;

bool EditEndSelector(int16_t end) { return end == 0 || end == 1; }

// The first point of a solver's answer marked on both objects.
bool EditFirstOnBoth(int16_t upper, const std::vector<GeoPoint>& pts, GeoPoint& hit)
{
    for (int16_t k = 0; k <= upper && static_cast<size_t>(k) < pts.size(); ++k)
        if (pts[static_cast<size_t>(k)].Attr.Color == kEditOnBoth) {
            hit = pts[static_cast<size_t>(k)];
            return true;
        }
    return false;
}

// Whether an end moved to the point trims the polyline: the point lies on
// one of its segments, where the break splits it.
bool EditTrims(const cGeometry& g, const GeoPolyLine& p, const GeoPoint& P)
{
    for (size_t i = 1; i < p.Points.size(); ++i)
        if (g.PointOnLine(g.MakeLineFromXY(p.Points[i - 1].X, p.Points[i - 1].Y, p.Points[i].X, p.Points[i].Y), P))
            return true;
    return false;
}

// A polyline the move would leave, or name, past index 32767 has no 16-bit
// index: the runtime's overflow (error 6) is raised before anything
// changes, as a break raises it, rather than a wrapped index that names
// nothing or another record.
void EditNeedsIndex(size_t index)
{
    if (index > 32767)
        throw rt::Error(6);
}

} // namespace

void cGeometry::SetPointPosition(GeoBlock& set, int16_t index, int16_t /*end*/, const GeoPoint& P) const
{
    if (GeoPoint* point = GeoRecordAt(set.Points, index)) {
        point->X = P.X;
        point->Y = P.Y;
    }
}

void cGeometry::SetLineEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const
{
    GeoLine* line = GeoRecordAt(set.Lines, index);
    if (!line || !EditEndSelector(end))
        return;
    (end == 0 ? line->P1 : line->P2) = P;
}

void cGeometry::SetArcEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const
{
    GeoArc* arc = GeoRecordAt(set.Arcs, index);
    if (!arc || !EditEndSelector(end))
        return;
    (end == 0 ? arc->StartAngle : arc->EndAngle) = DirectionAngle(arc->Center, P);
}

void cGeometry::SetEllipseEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const
{
    GeoEllipse* ellipse = GeoRecordAt(set.Ellipses, index);
    if (!ellipse || !EditEndSelector(end))
        return;
    const float angle = EccentricAngleOfPoint(*ellipse, P);
    (end == 0 ? ellipse->StartAngle : ellipse->EndAngle) = angle;
}

int16_t cGeometry::SetSplineEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const
{
    const GeoSpline* spline = GeoRecordAt(set.Splines, index);
    if (!spline || !EditEndSelector(end))
        return -1;
    GeoPolyLine outline = SplineToPolyLine(*spline);
    // The outline's own index, and that of the end piece a trim of end 1
    // splits off and removes.
    EditNeedsIndex(set.PolyLines.size() + (end == 1 && EditTrims(*this, outline, P) ? 1 : 0));
    RemoveEntity(set, QStringLiteral("Spline"), index);
    set.PolyLines.push_back(std::move(outline));
    const auto k = static_cast<int16_t>(set.PolyLines.size() - 1);
    SetPolyLineEnd(set, k, end, P);
    return k;
}

void cGeometry::SetPolyLineEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const
{
    GeoPolyLine* polyline = GeoRecordAt(set.PolyLines, index);
    if (!polyline || polyline->Points.empty() || !EditEndSelector(end))
        return;
    // A point on a segment trims: the polyline is broken there and the
    // piece beyond the moved end goes (the end piece is the last polyline).
    // End 1 names the end piece, appended at the array's size; end 0 leaves
    // it last, one lower.
    if (EditTrims(*this, *polyline, P))
        EditNeedsIndex(set.PolyLines.size() - (end == 0 ? 1 : 0));
    if (BreakPolyLine(set, index, P)) {
        RemoveEntity(set, QStringLiteral("PolyLine"),
                     end == 0 ? index : static_cast<int16_t>(set.PolyLines.size() - 1));
        return;
    }
    // Off the polyline, the end vertex moves to the point.
    (end == 0 ? polyline->Points.front() : polyline->Points.back()) = P;
}

int16_t cGeometry::PickEntityInAperture(float aperture, const GeoBlock& set, const GeoPoint& pick, GeoEntityRef& found,
                                        GeoPoint& hit) const
{
    // No circle of no size is searched.
    if (!(aperture > 0) || !std::isfinite(aperture))
        return 0;
    GeoArc circle;
    circle.Center = pick;
    circle.Radius = aperture;
    circle.StartAngle = 0;
    circle.EndAngle = 360;

    bool picked = false;
    std::vector<GeoPoint> pts;
    // One kind's records in order until the first hit; an error is shown
    // and the search goes on with the next record. A record past index
    // 32767 has no 16-bit index to be named by.
    auto each = [&](const char* kind, const auto& items, const auto& test) {
        for (size_t i = 0; i < items.size() && i <= 32767 && !picked; ++i) {
            try {
                GeoPoint at;
                if (!test(items[i], at))
                    continue;
                picked = true;
                found.Kind = QString::fromLatin1(kind);
                found.Index = static_cast<int16_t>(i);
                hit = at;
            } catch (const rt::Error& err) {
                LibGen::ShowMessage(err.Description().toStdString(), "", 0);
            }
        }
    };
    each("Point", set.Points, [&](const GeoPoint& P, GeoPoint& at) {
        if (!(Distance(P, pick) < circle.Radius))
            return false;
        at = pick;
        return true;
    });
    each("Line", set.Lines, [&](const GeoLine& L, GeoPoint& at) {
        return EditFirstOnBoth(LineArcIntersection(L, circle, pts), pts, at);
    });
    each("Arc", set.Arcs, [&](const GeoArc& A, GeoPoint& at) {
        return EditFirstOnBoth(CircleCircleIntersection(A, circle, pts), pts, at);
    });
    each("Ellipse", set.Ellipses, [&](const GeoEllipse& E, GeoPoint& at) {
        GeoEllipse ellipse = E; // the solver adjusts its range
        return EditFirstOnBoth(EllipseArcIntersection(ellipse, circle, pts), pts, at);
    });
    each("Spline", set.Splines, [&](const GeoSpline& S, GeoPoint& at) {
        return EditFirstOnBoth(SplineArcIntersection(S, circle, pts), pts, at);
    });
    each("PolyLine", set.PolyLines, [&](const GeoPolyLine& P, GeoPoint& at) {
        return EditFirstOnBoth(PolyLineArcIntersection(P, circle, pts), pts, at);
    });
    each("Text", set.Texts, [&](const GeoText& T, GeoPoint& at) {
        // A text widens the circle to its own size, for the texts after it too.
        circle.Radius = static_cast<float>((double(T.Height) + 1) * 2);
        const GeoLine base = PointAtAngle(T.Angle, T.Position, T.WidthFactor, 0);
        return EditFirstOnBoth(LineArcIntersection(base, circle, pts), pts, at);
    });
    return picked ? -1 : 0;
}
