// The entities of a set that an axis-aligned box touches or encloses, kind
// by kind; an insert by the entities of its block placed as it places them,
// nested inserts followed by name through the drawing.
#include "control/geometry/cGeometry.h"

#include "control/common/LibGen.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <string>

namespace {

bool BoxSelectHolds(const cGeometry& g, const GeoLine& box, const GeoPoint& P)
{
    int16_t inside = 0;
    g.PointInBox(box, P, inside);
    return inside != 0;
}

// A whole circle or ellipse: a sweep of a turn, or none (equal angles).
bool BoxSelectWhole(float start, float end)
{
    const float sweep = end - start;
    return sweep == 360 || sweep == 0;
}

// A curve the box touches has an end in the box or crosses a side of it.
// The centre alone decides only for a whole circle or ellipse: of an arc
// about a point of the box, all may lie outside it.
bool BoxSelectArc(const cGeometry& g, const GeoLine& box, const GeoArc& A)
{
    const double twice = 2.0 * A.Radius;
    if (BoxSelectWhole(A.StartAngle, A.EndAngle) && BoxSelectHolds(g, box, A.Center) &&
        double(box.P2.X) - box.P1.X > twice && double(box.P2.Y) - box.P1.Y > twice)
        return true;
    if (BoxSelectHolds(g, box, g.PointOnArcAt(A, A.StartAngle)) || BoxSelectHolds(g, box, g.PointOnArcAt(A, A.EndAngle)))
        return true;
    return g.BoxCrossesArc(box, A);
}

bool BoxSelectEllipse(const cGeometry& g, const GeoLine& box, const GeoEllipse& E)
{
    if (BoxSelectWhole(E.StartAngle, E.EndAngle) && BoxSelectHolds(g, box, g.EllipseCentre(E))) {
        int16_t inside = 0;
        g.EllipseInsideBox(box, E, inside);
        if (inside == -1)
            return true;
    }
    if (BoxSelectHolds(g, box, g.EllipsePointAtAngle(E, E.StartAngle)) ||
        BoxSelectHolds(g, box, g.EllipsePointAtAngle(E, E.EndAngle)))
        return true;
    return g.BoxCrossesEllipse(box, E);
}

bool BoxSelectChain(const cGeometry& g, const GeoLine& box, const std::vector<GeoPoint>& V)
{
    for (size_t j = 0; j + 1 < V.size(); ++j)
        if (g.LineTouchesWindow(g.MakeLineFromXY(V[j].X, V[j].Y, V[j + 1].X, V[j + 1].Y), box))
            return true;
    return false;
}

// Lists the entities of the set the box touches (all of them into hits, or
// with hits null only whether there is one). Blocks being expanded on the
// current path are named in path: an insert of one of them is not touched
// through that path.
bool BoxSelectSet(const cGeometry& g, const GeoLine& box, const GeoBlock& set, const GeoDrawing& drawing,
                  std::vector<QString>& path, GeoEntityList* hits)
{
    bool any = false;
    // One kind's loop: a test that raises an error is reported, and the
    // selection goes on with the next entity.
    auto run = [&](const char* kind, const auto& items, const auto& touched) {
        const QString name = QString::fromLatin1(kind);
        // An entity past index 32767 has no 16-bit index to be listed by (a
        // wrapped index would name another entity); whether anything is
        // touched looks at them all.
        for (size_t i = 0; i < items.size() && (!hits || i <= 32767); ++i) {
            if (any && !hits)
                return;
            bool hit = false;
            try {
                hit = touched(items[i]);
            } catch (const rt::Error& err) {
                LibGen::ShowMessage(std::to_string(err.Number()) + " - " + err.Description().toStdString(), "", 0);
            }
            if (!hit)
                continue;
            any = true;
            if (hits)
                hits->push_back({name, static_cast<int16_t>(i)});
        }
    };
    run("Point", set.Points, [&](const GeoPoint& p) { return BoxSelectHolds(g, box, p); });
    run("Line", set.Lines, [&](const GeoLine& l) { return g.LineTouchesWindow(l, box); });
    run("Arc", set.Arcs, [&](const GeoArc& a) { return BoxSelectArc(g, box, a); });
    run("Ellipse", set.Ellipses, [&](const GeoEllipse& e) { return BoxSelectEllipse(g, box, e); });
    run("Spline", set.Splines, [&](const GeoSpline& s) { return g.SplineTouchesBox(s, box) != 0; });
    run("PolyLine", set.PolyLines, [&](const GeoPolyLine& p) { return BoxSelectChain(g, box, p.Points); });
    run("Text", set.Texts, [&](const GeoText& t) {
        return g.LineTouchesWindow(g.PointAtAngle(t.Angle, t.Position, t.WidthFactor, 0), box);
    });
    run("Face", set.Faces, [&](const GeoFace& f) { return BoxSelectChain(g, box, {f.V1, f.V2, f.V3, f.V1}); });
    run("Insert", set.Inserts, [&](const GeoInsert& insert) {
        if (std::find(path.begin(), path.end(), insert.BlockName) != path.end())
            return false;
        GeoInsert placing = insert;
        const GeoDrawing placed = g.PlaceInsert(drawing, placing);
        path.push_back(insert.BlockName);
        const bool touched = BoxSelectSet(g, box, placed[0], drawing, path, nullptr);
        path.pop_back();
        return touched;
    });
    return any;
}

} // namespace

void cGeometry::SelectInBox(GeoLine& box, const GeoDrawing& drawing, int16_t block, GeoEntityList& result) const
{
    if (box.P1.X > box.P2.X)
        SwapValues(box.P1.X, box.P2.X);
    if (box.P1.Y > box.P2.Y)
        SwapValues(box.P1.Y, box.P2.Y);
    result.clear();
    if (block < 0 || static_cast<size_t>(block) >= drawing.size())
        return;
    const GeoBlock& set = drawing[static_cast<size_t>(block)];
    std::vector<QString> path{set.Name};
    BoxSelectSet(*this, box, set, drawing, path, &result);
}
