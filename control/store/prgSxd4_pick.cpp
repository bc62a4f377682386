/*
 * Pairs the vertices of a filled shape into outline sides, then draws them, offers them for
 * snapping or tests them against a box, for the instance given by klIndex. The drawing, picking
 * and window functions first let OutlineCount settle how many vertices count, and Next or
 * ForEachSide then walks from vertex to vertex. ShapeInSelectWindow works from cheap to costly:
 * bounds, then sides, then ShapeRegionTouchesBox for a box lying inside a shape. Geometry flags
 * and side picks report yes as -1, so they are compared with -1. The page pass stands apart: it
 * packs its arguments for the qnLib32 walk.
 */
#include "control/store/prgSxd4_pick.h"

#include "control/common/cAutoOSnap.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/common/qnLib32.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_polygons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace prgSxd4 {

namespace {

// The instance's geometry library, or one of our own when it has none.
class Geom {
public:
    explicit Geom(int32_t klIndex) : g_(prgGlobals::PartsOf(klIndex).GeomLib) {}
    // Chosen at each call instead of storing a pointer to own_, so a copied Geom never points into
    // the object it was copied from.
    cGeomLib* operator->() { return g_ ? g_ : &own_; }

private:
    cGeomLib* g_;
    cGeomLib own_;
};

// The vertex count of the outline: the anchor of ExVector_f is left out.
// Never more than the arrays hold.
int32_t OutlineCount(const KeloFill_t& fill, int32_t n, const Vertices& x, const Vertices& y)
{
    // Index 0 is unused, so arrays of 6 elements hold 5 vertices: n = 9 gives 5, or 4 for
    // ExVector_f. Empty arrays give 0, and ExVector_f then gives -1, so callers must test for less
    // than 1 before they cast the result to size_t.
    const int32_t held = static_cast<int32_t>(std::min(x.size(), y.size())) - 1;
    n = std::min(n, std::max(held, 0));
    return fill.iType == ExVector_f ? n - 1 : n;
}

bool Same(Geom& g, const Vertices& x, const Vertices& y, size_t a, size_t b)
{
    // Stays 0 unless the library sets it, so an untouched flag reads as "not the same".
    int16_t f = 0;
    g->PointsCoincide(x[a], y[a], x[b], y[b], f);
    return f == -1;
}

// A side: vertex i to i + 1, or the closing one from m back to 1.
size_t Next(size_t i, size_t m)
{
    return i == m ? 1 : i + 1;
}

// The sides of an outline of m vertices: a lone vertex is a dot, two are a
// single line, more are closed back to vertex 1.
void ForEachSide(int32_t m, const std::function<void(size_t, size_t)>& side)
{
    // m must not be negative: the size_t cast in the loop would turn it into a huge count. Zero
    // visits nothing.
    if (m == 1)
        side(1, 1);
    else if (m == 2)
        side(1, 2);
    else
        for (size_t i = 1; i <= static_cast<size_t>(m); ++i)
            side(i, Next(i, static_cast<size_t>(m)));
}

bool SegmentInBox(Geom& g, float bx1, float by1, float bx2, float by2, float x1, float y1, float x2, float y2)
{
    int16_t ok = 0;
    g->ClipSegmentToBox(bx1, by1, bx2, by2, x1, y1, x2, y2, 0, ok);
    return ok == -1;
}

bool Near(float a, float b)
{
    // An absolute tolerance in drawing units; it does not grow with the size of the coordinates.
    return std::fabs(a - b) < 0.0001f;
}

bool BoundsMeetBox(const Vertices& x, const Vertices& y, int32_t n, float bx1, float by1, float bx2, float by2)
{
    // Callers pass n with the anchor of an ExVector_f shape still counted. That can only widen the
    // bounds, so this quick rejection never drops a shape whose outline reaches the box.
    n = std::min(n, static_cast<int32_t>(std::min(x.size(), y.size())) - 1);
    if (n < 1)
        return false;
    Vertices ox(x.begin(), x.begin() + n + 1), oy(y.begin(), y.begin() + n + 1);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!VertexArraysBounds(ox, oy, minX, minY, maxX, maxY))
        return false;
    // Two ranges overlap when each starts before the other ends; Near lets mere touching count. A
    // shape ending at x = 10 still meets a box starting at 10.00005.
    return (minX <= bx2 || Near(minX, bx2)) && (minY <= by2 || Near(minY, by2)) && (bx1 <= maxX || Near(bx1, maxX)) &&
           (by1 <= maxY || Near(by1, maxY));
}

// The vertices 1..m, or a copy shorter or longer by whole vertices.
void Prefix(const Vertices& v, size_t m, Vertices& out)
{
    // Index 0 is copied too, so vertex numbers stay the same and a following push_back lands at m
    // + 1. v must hold more than m elements.
    out.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m + 1));
}

} // namespace

void DrawShapeOutline(const KeloFill_t& fill, int32_t shapeType, const Vertices& x, const Vertices& y, int32_t n,
                      int16_t colour, int16_t width, int16_t style, int32_t klIndex)
{
    Geom g(klIndex);
    int32_t m = OutlineCount(fill, n, x, y);
    if (shapeType != Point_s) {
        if (m < 2)
            return;
        // A repeated closing vertex is not drawn twice.
        if (Same(g, x, y, static_cast<size_t>(m), 1))
            --m;
    } else if (m < 1)
        return;
    SxdLinks& links = SxdLinksOf(klIndex);
    auto side = [&](size_t a, size_t b) {
        // Fresh copies for each side, so nothing the call does to its arguments can reach the next
        // side.
        int16_t c = colour, w = width, s = style;
        links.SxdLineEx(x[a], y[a], x[b], y[b], c, w, s);
    };
    ForEachSide(m, side);
}

void ShowMovedShapeOutline(const KeloFill_t& fill, const Vertices& x, const Vertices& y, int32_t n, int16_t colour,
                           float dx, float dy, int32_t klIndex)
{
    if (n < 2)
        return;
    const int32_t m = OutlineCount(fill, n, x, y);
    if (m < 1)
        return;
    SxdLinks& links = SxdLinksOf(klIndex);
    // The offset is applied on the way to the line call; the shape's own vertices stay where they
    // are.
    auto side = [&](size_t a, size_t b) { links.SxdLine(x[a] + dx, y[a] + dy, x[b] + dx, y[b] + dy, colour); };
    ForEachSide(m, side);
}

bool AddPolygonOSnapObjects(const Vertices& x, const Vertices& y, int32_t n, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    const cKeloDim* dim = parts.KeloDim;
    n = std::min<int32_t>(n, static_cast<int32_t>(std::min(x.size(), y.size())) - 1);
    // Needs at least two vertices, and both the snap setting and its object: the setting may be on
    // while no object exists to take the candidates.
    if (n <= 1 || !prop || prop->AutoOSnap() == 0 || !prop->oAutoOSnap || (dim && dim->CrossHairOn))
        return false;
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        const size_t j = Next(i, static_cast<size_t>(n));
        OsnapObject o;
        o.x1 = x[i];
        o.y1 = y[i];
        o.x2 = x[j];
        o.y2 = y[j];
        o.Minx = std::min(o.x1, o.x2);
        o.Maxx = std::max(o.x1, o.x2);
        o.Miny = std::min(o.y1, o.y2);
        o.Maxy = std::max(o.y1, o.y2);
        // Exact comparison, without the tolerance of Same. For (0,0), (4,0), (4,3), (0,0) the
        // closing side from 4 to 1 has no length and is offered as a point.
        o.ObjectType = (o.x1 == o.x2 && o.y1 == o.y2) ? Point_i : Line_i;
        prop->oAutoOSnap->SetOSnapObject(o);
    }
    return true;
}

void PickPolylineSegments(const KeloFill_t& fill, int16_t n, const Vertices& x, const Vertices& y, int16_t limit,
                          int16_t& count, Vertices& x1s, Vertices& y1s, Vertices& x2s, Vertices& y2s,
                          int32_t klIndex)
{
    const int32_t m = OutlineCount(fill, n, x, y);
    if (m < 1)
        return;
    SxdLinks& links = SxdLinksOf(klIndex);
    // With two vertices the way back from 2 to 1 would report the same line twice.
    const size_t sides = m == 2 ? 1 : static_cast<size_t>(m);
    for (size_t i = 1; i <= sides; ++i) {
        const size_t j = m == 1 ? 1 : Next(i, static_cast<size_t>(m));
        if (links.SxdSelectLine(x[i], y[i], x[j], y[j], 0) != -1)
            continue;
        // Checked only after a hit and before counting it, so count never passes limit here.
        // Segments already collected by earlier calls stay, and new ones follow them.
        if (count >= limit)
            return;
        ++count;
        const size_t at = static_cast<size_t>(count);
        // With count now 4, an array of 4 elements grows to 5 so that index 4 exists; longer
        // arrays keep their size.
        for (Vertices* out : {&x1s, &y1s, &x2s, &y2s})
            if (out->size() <= at)
                out->resize(at + 1, 0.0f);
        x1s[at] = x[i];
        y1s[at] = y[i];
        x2s[at] = x[j];
        y2s[at] = y[j];
    }
}

bool ShapeRegionTouchesBox(const KeloFill_t& fill, int32_t shapeType, float bx1, float by1, float bx2, float by2,
                           int16_t n, const Vertices& x, const Vertices& y, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // A set bitmap handle answers yes before any geometry is looked at, even for a shape without
    // vertices.
    if (const cKeloDim* dim = parts.KeloDim; dim && dim->BitmapHandle != 0)
        return true;
    Geom g(klIndex);
    const int32_t m = OutlineCount(fill, n, x, y);
    if (m < (shapeType == Point_s ? 1 : 2))
        return false;
    if (m == 1)
        return SegmentInBox(g, bx1, by1, bx2, by2, x[1], y[1], x[1], y[1]);
    if (m == 2)
        return SegmentInBox(g, bx1, by1, bx2, by2, x[1], y[1], x[2], y[2]);
    if (!BoundsMeetBox(x, y, n, bx1, by1, bx2, by2))
        return false;
    const size_t mm = static_cast<size_t>(m);
    // A side reaching into the box settles it. What remains is mainly a box lying wholly inside
    // the outline, which the closed ring below is built for.
    for (size_t i = 1; i <= mm; ++i) {
        const size_t j = Next(i, mm);
        if (SegmentInBox(g, bx1, by1, bx2, by2, x[i], y[i], x[j], y[j]))
            return true;
    }
    // The closed outline. An ExVector_f outline whose last corner repeats
    // the first keeps the anchor behind it, as the vertex arrays hold it.
    Vertices cx, cy;
    // The polygon tests get a ring whose last vertex repeats the first: a triangle becomes 1, 2,
    // 3, 1. An outline already closed must not get a second copy.
    if (!Same(g, x, y, mm, 1)) {
        Prefix(x, mm, cx);
        Prefix(y, mm, cy);
        cx.push_back(x[1]);
        cy.push_back(y[1]);
    } else if (fill.iType == ExVector_f) {
        // Index mm + 1 exists, because OutlineCount limited the count to the arrays before taking
        // the anchor off.
        Prefix(x, mm + 1, cx);
        Prefix(y, mm + 1, cy);
    } else {
        Prefix(x, mm, cx);
        Prefix(y, mm, cy);
    }
    // The box as a closed ring of five vertices, with a filler at index 0 to match the vertex
    // arrays.
    const Vertices boxX{0, bx1, bx1, bx2, bx2, bx1}, boxY{0, by1, by2, by2, by1, by1};
    float px = 0, py = 0;
    int16_t ok = 0;
    g->PolygonInnerPoint(cx, cy, px, py, ok);
    if (ok == -1) {
        if (g->PointInPolygon(px, py, boxX, boxY) == -1)
            return true;
        // Spokes from the inner point to the vertices find a box that lies inside the shape but
        // away from that point.
        for (size_t i = 1; i <= mm; ++i)
            if (SegmentInBox(g, bx1, by1, bx2, by2, px, py, x[i], y[i]))
                return true;
    }
    if (SxdLinksOf(klIndex).OutlinesMeet(cx, cy, boxX, boxY))
        return true;
    // Last resort for a box between the spokes. In a square from 0 to 100 with inner point
    // (50,50), a box from (70,40) to (72,42) misses the sides and the diagonals, but its centre
    // (71,41) lies inside.
    float mx = 0, my = 0;
    g->MidPoint(bx1, by1, bx2, by2, mx, my);
    return g->PointInPolygon(mx, my, cx, cy) == -1;
}

bool ShapeInSelectWindow(const KeloFill_t& fill, int32_t shapeType, float& bx1, float& by1, float& bx2, float& by2,
                         int16_t intersec, int16_t endpoint, int16_t inwinsl, int16_t n, const Vertices& x,
                         const Vertices& y, int16_t fillType, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    const cKeloProp* prop = parts.KeloProp;
    const bool inside = prop && prop->SelectInsideShapeOn() != 0;
    const int32_t m = OutlineCount(fill, n, x, y);
    if (m <= 0)
        return false;
    if (!BoundsMeetBox(x, y, std::min<int32_t>(n, static_cast<int32_t>(std::min(x.size(), y.size())) - 1), bx1, by1,
                       bx2, by2))
        return false;
    Geom g(klIndex);
    SxdLinks& links = SxdLinksOf(klIndex);
    const size_t mm = static_cast<size_t>(m);
    // The side test is not handed the box; bx1 to by2 serve only the bounds, text and inside
    // tests.
    auto hit = [&](size_t a, size_t b) { return links.SxdSelectLine(x[a], y[a], x[b], y[b], 0) == -1; };
    // Skips the side tests when the inside test alone can answer. With inwinsl 1 the sides must be
    // tested, since all of them have to be hit.
    const bool insideOnly = intersec == 0 && endpoint == 0 && inside && inwinsl != 1;
    if (!insideOnly) {
        bool decided = false, answer = false;
        if (m <= 2) {
            // A miss with inwinsl 0 stays undecided, which leaves midpoint snap its chance at the
            // inside test below.
            if (hit(1, m == 1 ? 1 : 2)) {
                if (inwinsl == 0 || inwinsl == 1) {
                    decided = true;
                    answer = true;
                }
            } else if (inwinsl == 1) {
                decided = true;
            }
        } else {
            // Text counts as hit when the box centre or one of its corners lies in the outline.
            // This comes before the sides and applies whatever inwinsl is.
            if (fillType == Text_f && endpoint == 0) {
                Vertices ox, oy;
                Prefix(x, mm, ox);
                Prefix(y, mm, oy);
                float mx = 0, my = 0;
                g->MidPoint(bx1, by1, bx2, by2, mx, my);
                const float px[] = {mx, bx1, bx2, bx1, bx2}, py[] = {my, by1, by2, by2, by1};
                for (int k = 0; k < 5; ++k)
                    if (g->PointInPolygon(px[k], py[k], ox, oy) == -1)
                        return true;
            }
            // With inwinsl 0 the first hit answers yes; with 1 the first miss answers no. Hits of
            // yes, no, yes on a triangle give true at side 1 for 0, and false at side 2 for 1.
            for (size_t i = 1; i <= mm && !decided; ++i) {
                const bool h = hit(i, Next(i, mm));
                if (h && inwinsl == 0) {
                    decided = true;
                    answer = true;
                } else if (!h && inwinsl == 1) {
                    decided = true;
                }
            }
            if (!decided && inwinsl == 1) {
                decided = true;
                answer = true;
            }
        }
        if (decided)
            return answer;
        // Undecided sides mean no, except in midpoint snap, where the shape may still be found by
        // its inside.
        if (endpoint != 2)
            return false;
    }
    if (!inside || !ShapeRegionTouchesBox(fill, shapeType, bx1, by1, bx2, by2, n, x, y, klIndex))
        return false;
    if (endpoint == 2) {
        float px = 0, py = 0;
        if (m == 2) {
            g->MidPoint(x[1], y[1], x[2], y[2], px, py);
        } else {
            Vertices cx, cy;
            Prefix(x, mm, cx);
            Prefix(y, mm, cy);
            cx.push_back(x[1]);
            cy.push_back(y[1]);
            int16_t ok = 0;
            g->PolygonInnerPoint(cx, cy, px, py, ok);
            if (ok != -1)
                return false;
        }
        // The box is assigned only here, just before success, so a failed inner point leaves the
        // caller's box alone. A snap point of (10,20) gives 9 to 11 by 19 to 21.
        bx1 = px - 1;
        by1 = py - 1;
        bx2 = px + 1;
        by2 = py + 1;
    }
    return true;
}

void PageSegmentIntersections(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                              int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos,
                              int16_t geometryPos, const std::vector<int16_t>& layerOff,
                              const std::vector<int16_t>& layerLock, float bx1, float by1, float bx2, float by2,
                              int16_t skipLocked, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    qnLib32::PageWindow w;
    w.bx1 = bx1;
    w.by1 = by1;
    w.bx2 = bx2;
    w.by2 = by2;
    w.layerOff = layerOff;
    w.layerLock = layerLock;
    w.skipLocked = skipLocked;
    w.geometryPos = geometryPos;
    const cKeloDim* dim = parts.KeloDim;
    // Without a dimension object the properties count as off.
    w.propertiesOn = dim && dim->Properties_On;
    // Tells the walk that the page's reals are IEEE; a page in the MBF form must not come through
    // here.
    w.mbf = false;
    // hits, firstPos and endPos are passed straight on, so the walk's results reach the caller
    // through them.
    qnLib32::PageWindowWalk(hits, windowMode, mode, markPosA, livePos, firstPos, endPos, page, markPos, w);
}

} // namespace prgSxd4
