// Showing an entity set in a picture box: the view window, the drawing of
// a whole set or of one entity highlighted with its grips, and the entity
// under a point.
#include "control/geometry/GeoPictureBox.h"
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

// Drawing walks the arrays of a block kind by kind through ViewPainter, which hands each record to
// its Draw method and goes down into inserts by placing their block and drawing that as a set.
// Picking walks the same kinds in the same order, but tests each record against a small box about
// the point and stops at the first hit. In both, a record that raises an error is skipped through
// ViewResume. Both depend on the scale that SetViewWindow gives the box, since the pick box is
// measured in pixels and converted by it.
constexpr int16_t kViewCopyPen = 13;
constexpr int16_t kViewInvertPen = 6;
constexpr int32_t kViewInsertHighlight = 8355839; // red 255, green 127, blue 127
// PickEntity accepts a crossing only with this value in Attr.Color, which marks a point lying on
// both items.
constexpr int32_t kViewOnBoth = 0xFF0000;

// Runs one record's step; a step that raises an error is passed over and
// the caller goes on with the next record.
template <class Step>
void ViewResume(const Step& step)
{
    // Only rt::Error is swallowed; other exceptions, such as a failed allocation, still reach the
    // caller. Whatever the step did before it failed stays done.
    try {
        step();
    } catch (const rt::Error&) {
    }
}

// Draws sets and inserts; the blocks on the current insert path are not
// entered again, so a block that inserts itself is drawn once.
struct ViewPainter {
    // The painter holds references only, so it must not outlive the call that makes it.
    const cGeometry& g;
    GeoPictureBox& box;
    const GeoDrawing& drawing;
    // The names of the blocks being drawn at this moment, outermost first, used as a stack.
    std::vector<QString> path;

    void Insert(const GeoInsert& insert, int16_t mode, int32_t colour, int16_t width)
    {
        // If A inserts B and B inserts A, the path is A, B when the inner A comes up, and that
        // insert is refused. Two inserts of B side by side are both drawn, because the name is
        // popped after each.
        if (std::find(path.begin(), path.end(), insert.BlockName) != path.end())
            return;
        // PlaceInsert works on a copy, so the insert in the drawing stays as it is. Element 0 of
        // its result is the placed block; nested inserts are still looked up in the full drawing.
        GeoInsert placing = insert;
        GeoDrawing placed = g.PlaceInsert(drawing, placing);
        // In inverting mode the texts of placed blocks are left out, at every nesting depth
        // because nested inserts come through here too. Texts of the outermost set are still
        // drawn.
        if (mode == kViewInvertPen)
            placed[0].Texts.clear();
        // The name goes on only after PlaceInsert has succeeded, and Set catches each record's
        // rt::Error itself, so such an error cannot leave a stale name on the path.
        path.push_back(insert.BlockName);
        Set(placed[0], mode, colour, width);
        path.pop_back();
    }

    // One record by kind; any other kind or an index outside its array
    // draws nothing.
    void Entity(GeoBlock& set, const GeoEntityRef& ref, int16_t mode, int32_t colour, int16_t width)
    {
        if (ref.Index >= 0)
            Entity(set, ref.Kind, static_cast<size_t>(ref.Index), mode, colour, width);
    }

    // The record by its place in its array, which for a long list lies past
    // what a 16-bit index names.
    void Entity(GeoBlock& set, const QString& kind, size_t i, int16_t mode, int32_t colour, int16_t width)
    {
        // The pointer leads into the set itself, not to a copy. Arcs and texts are passed on
        // through non-const pointers, which is why the set must be modifiable.
        auto at = [i](auto& items) { return i < items.size() ? &items[i] : nullptr; };
        if (kind == QLatin1String("Point")) {
            if (const GeoPoint* p = at(set.Points))
                g.DrawPointEntity(box, *p, mode, colour, width);
        } else if (kind == QLatin1String("Line")) {
            if (const GeoLine* l = at(set.Lines))
                g.DrawLineEntity(box, *l, mode, colour, width);
        } else if (kind == QLatin1String("Arc")) {
            if (GeoArc* a = at(set.Arcs))
                g.DrawArc(box, *a, mode, colour, width);
        } else if (kind == QLatin1String("Ellipse")) {
            if (const GeoEllipse* e = at(set.Ellipses))
                g.DrawEllipseBySegments(box, *e, mode, colour, width);
        } else if (kind == QLatin1String("Spline")) {
            if (const GeoSpline* s = at(set.Splines))
                g.DrawSplineEntity(box, *s, mode, colour, width);
        } else if (kind == QLatin1String("PolyLine")) {
            if (const GeoPolyLine* p = at(set.PolyLines))
                g.DrawPolyLineEntity(box, *p, mode, colour, width);
        } else if (kind == QLatin1String("Text")) {
            if (GeoText* t = at(set.Texts))
                g.DrawTextEntity(box, *t, mode, colour);
        } else if (kind == QLatin1String("Face")) {
            if (const GeoFace* f = at(set.Faces))
                g.DrawFaceEntity(box, *f, mode, colour, width);
        } else if (kind == QLatin1String("Insert")) {
            // This closes the recursion: Insert calls Set, which comes back here for nested
            // inserts until a block name repeats on the path or no inserts are left.
            if (const GeoInsert* n = at(set.Inserts))
                Insert(*n, mode, colour, width);
        }
    }

    // The order of the kinds is the painting order, so inserts are painted last, over the set's
    // own records. Each record has its own ViewResume, and one bad record does not stop the rest.
    void Set(GeoBlock& set, int16_t mode, int32_t colour, int16_t width)
    {
        auto each = [&](const char* kind, size_t count) {
            const QString name = QString::fromLatin1(kind);
            for (size_t i = 0; i < count; ++i)
                ViewResume([&] { Entity(set, name, i, mode, colour, width); });
        };
        each("Point", set.Points.size());
        each("Line", set.Lines.size());
        each("Arc", set.Arcs.size());
        each("Ellipse", set.Ellipses.size());
        each("Spline", set.Splines.size());
        each("PolyLine", set.PolyLines.size());
        each("Text", set.Texts.size());
        each("Face", set.Faces.size());
        each("Insert", set.Inserts.size());
    }
};

bool ViewHasSet(const GeoDrawing& sets, int16_t index)
{
    // An empty drawing has no valid index. For a bad one CentreViewOnSet raises an error, while
    // the other callers return without drawing or report no result.
    return index >= 0 && static_cast<size_t>(index) < sets.size();
}

} // namespace

void cGeometry::SetViewWindow(GeoLine& window, GeoPictureBox& box) const
{
    // The caller's window is put in order in place, P1 becoming the lower left corner, even when
    // the scale is then left alone.
    if (window.P2.X < window.P1.X)
        SwapValues(window.P1.X, window.P2.X);
    if (window.P2.Y < window.P1.Y)
        SwapValues(window.P1.Y, window.P2.Y);
    // A window without width or height, or a box without size, keeps the
    // scale as it was.
    if (window.P1.X == window.P2.X || window.P1.Y == window.P2.Y || !(box.Width() > 0) || !(box.Height() > 0))
        return;
    // The top is the negated upper Y because drawing negates Y: a window from Y 10 to 30 starts at
    // -30, not at 10.
    box.ScaleLeft(window.P1.X);
    box.ScaleTop(-window.P2.Y);
    const float w = static_cast<float>(std::fabs(double(window.P2.X) - window.P1.X));
    const float h = static_cast<float>(std::fabs(double(window.P2.Y) - window.P1.Y));
    // The window's longer side sets the scale and the box's proportions give the other, so a unit
    // is equally long both ways. A window 30 wide and 40 high in a 200 by 100 box gets height 40
    // and width 200 / 100 * 40 = 80. The side set first is read back for the second, so the order
    // matters.
    if (h >= w) {
        box.ScaleHeight(h);
        box.ScaleWidth(static_cast<float>(double(box.Width()) / box.Height() * box.ScaleHeight()));
    } else {
        box.ScaleWidth(w);
        box.ScaleHeight(static_cast<float>(double(box.Height()) / box.Width() * box.ScaleWidth()));
    }
}

void cGeometry::CentreViewOnSet(const GeoDrawing& sets, int16_t index, GeoLine& window, GeoPictureBox& box) const
{
    if (!ViewHasSet(sets, index))
        throw rt::Error(9);
    const GeoLine extents = BlockListExtents(sets, index);
    const float cx = static_cast<float>(extents.P1.X + (double(extents.P2.X) - extents.P1.X) / 2);
    const float cy = static_cast<float>(extents.P1.Y + (double(extents.P2.Y) - extents.P1.Y) / 2);
    const double halfWidth = box.ScaleWidth() / 2.0, halfHeight = box.ScaleHeight() / 2.0;
    // The new window has the box's present scale size, centred on the extents. With extents from X
    // 10 to 30 and a scale width of 100, the centre is 20 and the window runs from -30 to 70.
    window = MakeLineFromXY(static_cast<float>(cx - halfWidth), static_cast<float>(cy - halfHeight),
                            static_cast<float>(cx + halfWidth), static_cast<float>(cy + halfHeight));
    SetViewWindow(window, box);
}

void cGeometry::DrawEntitySet(GeoPictureBox& box, GeoDrawing& sets, int16_t index, int16_t drawMode, int32_t colour,
                              int16_t width) const
{
    if (!ViewHasSet(sets, index))
        return;
    GeoBlock& set = sets[static_cast<size_t>(index)];
    // The path starts with the set's own name, so an insert of this very block inside it is not
    // drawn.
    ViewPainter painter{*this, box, sets, {set.Name}};
    painter.Set(set, drawMode, colour, width);
}

void cGeometry::DrawEntityHighlighted(GeoPictureBox& box, GeoDrawing& sets, int16_t index, const GeoEntityRef& ref,
                                      int32_t colour) const
{
    if (!ViewHasSet(sets, index))
        return;
    GeoBlock& set = sets[static_cast<size_t>(index)];
    ViewPainter painter{*this, box, sets, {set.Name}};
    const int32_t pen = ref.Kind == QLatin1String("Insert") ? kViewInsertHighlight : colour;
    ViewResume([&] { painter.Entity(set, ref, kViewCopyPen, pen, 0); });
    // The grips are a separate step, so they appear even when drawing the entity failed. An error
    // at one grip drops the grips after it.
    ViewResume([&] {
        // The grips keep their own marking.
        for (const GeoPoint& grip : EntityGrips(set, ref))
            DrawPointEntity(box, grip, kViewCopyPen, -1, 0);
    });
}

void cGeometry::DrawInsert(GeoPictureBox& box, const GeoInsert& insert, const GeoDrawing& drawing, int16_t drawMode,
                           int32_t colour, int16_t width) const
{
    // No set encloses this insert, so the path starts empty and the first block is never refused.
    ViewPainter painter{*this, box, drawing, {}};
    ViewResume([&] { painter.Insert(insert, drawMode, colour, width); });
}

bool cGeometry::PickEntity(GeoPictureBox& box, const GeoDrawing& sets, int16_t index, float x, float y,
                           GeoEntityRef& ref, GeoPoint& at) const
{
    if (!ViewHasSet(sets, index))
        return false;
    const GeoBlock& set = sets[static_cast<size_t>(index)];
    // The pick box: 10 by 10 pixels about the point.
    const float h = std::fabs(box.ScaleX(10)) / 2, v = std::fabs(box.ScaleY(10)) / 2;
    // x and y are drawing coordinates, compared directly with the records, not the negated Y used
    // for painting. If 10 pixels measure 5 units, h is 2.5 and x = 100 gives 97.5 to 102.5.
    const float left = x - h, right = x + h, bottom = y - v, top = y + v;
    const GeoLine sides[4] = {MakeLineFromXY(left, bottom, right, bottom), MakeLineFromXY(left, top, right, top),
                              MakeLineFromXY(left, bottom, left, top), MakeLineFromXY(right, bottom, right, top)};
    const GeoLine window = MakeLineFromXY(left, bottom, right, top);

    // The first crossing marked on both of the sides' crossings with a curve.
    auto crossing = [&](const auto& cross, GeoPoint& found) {
        std::vector<GeoPoint> pts;
        for (const GeoLine& side : sides) {
            const int16_t n = cross(side, pts);
            // n is an upper index, not a count: 0 means one crossing and -1 none. The size test
            // guards against an index beyond the list.
            for (int16_t k = 0; k <= n && static_cast<size_t>(k) < pts.size(); ++k)
                if (pts[static_cast<size_t>(k)].Attr.Color == kViewOnBoth) {
                    found = pts[static_cast<size_t>(k)];
                    return true;
                }
        }
        return false;
    };
    // One kind's records in order; a record whose test raises an error is
    // passed over.
    bool hit = false;
    // An entity past index 32767 has no 16-bit index to be named by.
    auto each = [&](const char* kind, const auto& items, const auto& test) {
        // Once hit is set, the remaining records and all later kinds are skipped, so the order of
        // the calls below is the priority: a point wins over a line running through it.
        for (size_t i = 0; i < items.size() && i <= 32767 && !hit; ++i)
            ViewResume([&] {
                // Starting from the caller's value means that a test which sets no point, as for
                // inserts, leaves at unchanged on a hit.
                GeoPoint found = at;
                if (!test(items[i], found))
                    return;
                // The outputs are written only after the test has succeeded, so ref and at keep
                // their old values when nothing is picked.
                hit = true;
                ref.Kind = QString::fromLatin1(kind);
                ref.Index = static_cast<int16_t>(i);
                at = found;
            });
    };
    // A point has no length to cross a side, so it is tested by lying within the window.
    each("Point", set.Points, [&](const GeoPoint& P, GeoPoint& found) {
        int16_t inside = 0;
        PointInBox(window, P, inside);
        if (inside != 0)
            found = P;
        return inside != 0;
    });
    each("Line", set.Lines, [&](const GeoLine& L, GeoPoint& found) {
        return crossing([&](const GeoLine& side, std::vector<GeoPoint>& pts) {
            return SegmentIntersection(side, L, pts); }, found);
    });
    each("Arc", set.Arcs, [&](const GeoArc& A, GeoPoint& found) {
        return crossing([&](const GeoLine& side, std::vector<GeoPoint>& pts) {
            return LineArcIntersection(side, A, pts); }, found);
    });
    each("Ellipse", set.Ellipses, [&](const GeoEllipse& E, GeoPoint& found) {
        return crossing([&](const GeoLine& side, std::vector<GeoPoint>& pts) {
            return LineEllipseIntersection(side, E, pts); }, found);
    });
    each("Spline", set.Splines, [&](const GeoSpline& S, GeoPoint& found) {
        return crossing([&](const GeoLine& side, std::vector<GeoPoint>& pts) {
            return SplineLineIntersection(S, side, pts); }, found);
    });
    each("PolyLine", set.PolyLines, [&](const GeoPolyLine& P, GeoPoint& found) {
        return crossing([&](const GeoLine& side, std::vector<GeoPoint>& pts) {
            return PolyLineLineIntersection(P, side, pts); }, found);
    });
    each("Text", set.Texts, [&](const GeoText& T, GeoPoint& found) {
        // A text is tested by one line built from its angle, position and WidthFactor, not by its
        // letters. The point reported is its Position, wherever along the line it was picked.
        if (!LineTouchesWindow(PointAtAngle(T.Angle, T.Position, T.WidthFactor, 0), window))
            return false;
        found = T.Position;
        return true;
    });
    each("Face", set.Faces, [&](const GeoFace& F, GeoPoint& found) {
        // Repeating V1 at the end closes the outline, so k = 0, 1, 2 gives the edges V1-V2, V2-V3
        // and V3-V1. V1 is reported whichever edge was touched.
        const GeoPoint* corners[4] = {&F.V1, &F.V2, &F.V3, &F.V1};
        for (int k = 0; k < 3; ++k)
            if (LineTouchesWindow(
                    MakeLineFromXY(corners[k]->X, corners[k]->Y, corners[k + 1]->X, corners[k + 1]->Y), window)) {
                found = F.V1;
                return true;
            }
        return false;
    });
    each("Insert", set.Inserts, [&](const GeoInsert& insert, GeoPoint&) {
        // The placed block is selected as one more set of the drawing, so
        // that its nested inserts find their blocks by name.
        GeoInsert placing = insert;
        // The whole drawing is copied for each insert tested, which is costly, but inserts come
        // last and only when nothing else was hit.
        GeoDrawing work = sets;
        // Appending at the end leaves the indices of the other sets as they were, and the placed
        // block is then the last one.
        work.push_back(PlaceInsert(sets, placing)[0]);
        GeoLine pickBox = window;
        GeoEntityList found;
        SelectInBox(pickBox, work, static_cast<int16_t>(work.size() - 1), found);
        return HasElements(found);
    });
    return hit;
}

std::optional<GeoLine> cGeometry::SweepSetExtents(const GeoDrawing& sets, int16_t index) const
{
    if (!ViewHasSet(sets, index))
        return std::nullopt;
    GeoEntityList all;
    ListEntities(sets[static_cast<size_t>(index)], all);
    // The extents are asked for only when the set lists at least one entity.
    if (all.empty())
        return std::nullopt;
    const GeoLine e = BlockListExtents(sets, index);
    // Corners in the wrong order do not describe an area, so they count as no extents.
    if (e.P1.X > e.P2.X || e.P1.Y > e.P2.Y)
        return std::nullopt;
    // Rounding outwards keeps everything inside: 1.2 to 3.7 becomes 1 to 4, and a lower edge of
    // -1.2 becomes -2.
    return MakeLineFromXY(std::floor(e.P1.X), std::floor(e.P1.Y), std::ceil(e.P2.X), std::ceil(e.P2.Y));
}
