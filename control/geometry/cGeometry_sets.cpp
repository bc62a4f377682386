// Operations on whole sets and entity lists: deleting, copying and
// re-attributing listed entities, joining two entities into a polyline,
// placing and expanding inserts, and the extents of a block or a list.
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <set>

namespace {

constexpr int16_t kSetsListMark = -99;

// The Attr of the record the reference names; null for none.
template <class Block>
auto SetsAttrOf(Block& set, const GeoEntityRef& ref) -> decltype(&set.Name, &set.Points[0].Attr)
{
    const QString& k = ref.Kind;
    auto attr = [](auto* record) -> decltype(&set.Points[0].Attr) { return record ? &record->Attr : nullptr; };
    if (k == QLatin1String("Point"))
        return attr(GeoRecordAt(set.Points, ref.Index));
    if (k == QLatin1String("Line"))
        return attr(GeoRecordAt(set.Lines, ref.Index));
    if (k == QLatin1String("Arc"))
        return attr(GeoRecordAt(set.Arcs, ref.Index));
    if (k == QLatin1String("Ellipse"))
        return attr(GeoRecordAt(set.Ellipses, ref.Index));
    if (k == QLatin1String("Spline"))
        return attr(GeoRecordAt(set.Splines, ref.Index));
    if (k == QLatin1String("PolyLine"))
        return attr(GeoRecordAt(set.PolyLines, ref.Index));
    if (k == QLatin1String("Text"))
        return attr(GeoRecordAt(set.Texts, ref.Index));
    if (k == QLatin1String("Face"))
        return attr(GeoRecordAt(set.Faces, ref.Index));
    if (k == QLatin1String("Insert"))
        return attr(GeoRecordAt(set.Inserts, ref.Index));
    return nullptr;
}

// The points an entity gives to a join: a point itself, a line its ends,
// the other curves the vertices of their outlines.
std::vector<GeoPoint> SetsJoinPoints(const cGeometry& g, const GeoBlock& set, const GeoEntityRef& ref)
{
    const QString& k = ref.Kind;
    if (k == QLatin1String("Point")) {
        if (const GeoPoint* p = GeoRecordAt(set.Points, ref.Index))
            return {*p};
    } else if (k == QLatin1String("Line")) {
        if (const GeoLine* l = GeoRecordAt(set.Lines, ref.Index))
            return {l->P1, l->P2};
    } else if (k == QLatin1String("Arc")) {
        if (const GeoArc* a = GeoRecordAt(set.Arcs, ref.Index))
            return g.ArcToPolyLine(*a).Points;
    } else if (k == QLatin1String("Ellipse")) {
        if (const GeoEllipse* e = GeoRecordAt(set.Ellipses, ref.Index))
            return g.EllipseToPolyLine(*e).Points;
    } else if (k == QLatin1String("Spline")) {
        if (const GeoSpline* sp = GeoRecordAt(set.Splines, ref.Index))
            return g.SplineToPolyLine(*sp).Points;
    } else if (k == QLatin1String("PolyLine")) {
        if (const GeoPolyLine* p = GeoRecordAt(set.PolyLines, ref.Index))
            return p->Points;
    }
    return {};
}

// A placed entity takes the insert's Attr but keeps its own pen.
void SetsPlacedAttr(GeoLayer& attr, const GeoLayer& insert)
{
    GeoLayer placed = insert;
    placed.Color = attr.Color;
    placed.DrawWidth = attr.DrawWidth;
    placed.DrawStyle = attr.DrawStyle;
    attr = placed;
}

template <class T>
void SetsAppend(const std::vector<T>& source, std::vector<T>& target)
{
    target.insert(target.end(), source.begin(), source.end());
}

// The extents grow from the first point measured.
struct SetsExtents {
    bool any = false;
    float minX = 32000, minY = 32000, maxX = -32000, maxY = -32000;
    void Add(const GeoPoint& p)
    {
        if (!any) {
            minX = maxX = p.X;
            minY = maxY = p.Y;
            any = true;
            return;
        }
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    GeoLine Line(const cGeometry& g) const { return g.MakeLineFromXY(minX, minY, maxX, maxY); }
};


// Adds the ends of every line the set's lines, arcs, ellipses, splines and
// polylines explode into (the vertices of their outlines; one vertex makes
// no line), with points too when asked; with marked, only what carries the
// list mark.
void SetsMeasure(const cGeometry& g, const GeoBlock& set, bool marked, bool points, SetsExtents& extents)
{
    auto counts = [marked](const GeoLayer& attr) { return !marked || attr.Mark == kSetsListMark; };
    auto chain = [&](const std::vector<GeoPoint>& vertices, const GeoLayer& attr) {
        if (vertices.size() >= 2 && counts(attr))
            for (const GeoPoint& p : vertices)
                extents.Add(p);
    };
    if (points)
        for (const GeoPoint& p : set.Points)
            if (counts(p.Attr))
                extents.Add(p);
    for (const GeoLine& l : set.Lines)
        chain({l.P1, l.P2}, l.Attr);
    for (const GeoArc& a : set.Arcs)
        chain(g.ArcToPolyLine(a).Points, a.Attr);
    for (const GeoEllipse& e : set.Ellipses)
        chain(g.EllipseToPolyLine(e).Points, e.Attr);
    for (const GeoSpline& s : set.Splines)
        chain(g.SplineToPolyLine(s).Points, s.Attr);
    for (const GeoPolyLine& p : set.PolyLines)
        chain(p.Points, p.Attr);
}

// The placed geometry of an insert into the target, nested inserts expanded
// through their placed copies, found by name in the drawing. A block met
// again on its own expansion path (one inserting itself, directly or
// through others) is not expanded again.
void SetsCollect(const cGeometry& g, const GeoDrawing& drawing, const GeoInsert& insert, GeoBlock& target,
                 std::vector<QString>& path)
{
    if (std::find(path.begin(), path.end(), insert.BlockName) != path.end())
        return;
    GeoInsert placing = insert;
    const GeoDrawing placed = g.PlaceInsert(drawing, placing);
    const GeoBlock& b = placed[0];
    SetsAppend(b.Points, target.Points);
    SetsAppend(b.Lines, target.Lines);
    SetsAppend(b.Ellipses, target.Ellipses);
    SetsAppend(b.Arcs, target.Arcs);
    SetsAppend(b.Splines, target.Splines);
    SetsAppend(b.PolyLines, target.PolyLines);
    SetsAppend(b.Texts, target.Texts);
    path.push_back(insert.BlockName);
    for (const GeoInsert& nested : b.Inserts)
        SetsCollect(g, drawing, nested, target, path);
    path.pop_back();
}

} // namespace

void cGeometry::DeleteListedEntities(const GeoEntityList& list, GeoBlock& set) const
{
    GeoEntityList pending = list;
    for (size_t i = 0; i < pending.size(); ++i) {
        const GeoEntityRef& ref = pending[i];
        // Only a record that is there is removed: a bad entry removes nothing
        // (nor does a face, which the removal does not know).
        if (!SetsAttrOf(set, ref) || ref.Kind == QLatin1String("Face"))
            continue;
        RemoveEntity(set, ref.Kind, ref.Index);
        // The later entries follow their records down; one naming the record
        // just removed (an entity listed twice) names none now, not the
        // record that moved into its place.
        for (size_t j = i + 1; j < pending.size(); ++j) {
            if (pending[j].Kind != ref.Kind)
                continue;
            if (pending[j].Index > ref.Index)
                --pending[j].Index;
            else if (pending[j].Index == ref.Index)
                pending[j].Index = -1;
        }
    }
}

float cGeometry::TotalLength(const GeoBlock& set) const
{
    float sum = 0;
    for (const GeoLine& l : set.Lines)
        sum += LineLength(l);
    for (const GeoArc& a : set.Arcs)
        sum += ArcLength(a);
    for (const GeoEllipse& e : set.Ellipses)
        sum += EllipseArcLength(e);
    // A spline whose curve cannot be sampled adds nothing, as a failing
    // step of the sum is passed over.
    for (const GeoSpline& s : set.Splines) {
        try {
            sum += SplineLength(s);
        } catch (const rt::Error&) {
        }
    }
    for (const GeoPolyLine& p : set.PolyLines)
        sum += PolyLineLength(p);
    return sum;
}

GeoLayer cGeometry::GetListAttributes(const GeoEntityList& list, const GeoBlock& set) const
{
    if (list.empty())
        return {};
    const GeoLayer* attr = SetsAttrOf(set, list[0]);
    return attr ? *attr : GeoLayer();
}

void cGeometry::SetListAttributes(const GeoEntityList& list, GeoBlock& set, const GeoLayer& attr) const
{
    for (const GeoEntityRef& ref : list)
        if (GeoLayer* a = SetsAttrOf(set, ref))
            *a = attr;
}

void cGeometry::JoinToPolyLine(GeoBlock& set, const GeoEntityRef& A, const GeoEntityRef& B) const
{
    GeoPolyLine joined;
    joined.Points = SetsJoinPoints(*this, set, A);
    // Only a point repeating the last one is left out. (Left out when it
    // shared its X or its Y alone, a second line at a right angle or going
    // straight on vanished from the joined polyline.)
    for (const GeoPoint& p : SetsJoinPoints(*this, set, B))
        if (joined.Points.empty() || !SamePlace(p, joined.Points.back()))
            joined.Points.push_back(p);
    if (const GeoLayer* attr = SetsAttrOf(set, A))
        joined.Attr = *attr;
    // Each removal takes the record it names: of one kind the greater index
    // goes first, and an entity joined with itself goes once.
    const bool sameKind = A.Kind == B.Kind;
    const GeoEntityRef& first = sameKind && B.Index > A.Index ? B : A;
    const GeoEntityRef& second = &first == &A ? B : A;
    const bool firstThere = SetsAttrOf(set, first) != nullptr;
    const bool secondThere = SetsAttrOf(set, second) != nullptr;
    if (firstThere)
        RemoveEntity(set, first.Kind, first.Index);
    if (secondThere && !(sameKind && A.Index == B.Index))
        RemoveEntity(set, second.Kind, second.Index);
    set.PolyLines.push_back(std::move(joined));
}

void cGeometry::CopyEntity(const GeoBlock& source, const GeoEntityRef& ref, GeoBlock& target) const
{
    const GeoBlock& s = source;
    auto copy = [&](auto& from, auto& to) {
        if (const auto* record = GeoRecordAt(from, ref.Index)) {
            auto value = *record; // before the target grows: source and target may be one set
            to.push_back(std::move(value));
        }
    };
    const QString& k = ref.Kind;
    if (k == QLatin1String("Point"))
        copy(s.Points, target.Points);
    else if (k == QLatin1String("Line"))
        copy(s.Lines, target.Lines);
    else if (k == QLatin1String("Arc"))
        copy(s.Arcs, target.Arcs);
    else if (k == QLatin1String("Ellipse"))
        copy(s.Ellipses, target.Ellipses);
    else if (k == QLatin1String("Spline"))
        copy(s.Splines, target.Splines);
    else if (k == QLatin1String("PolyLine"))
        copy(s.PolyLines, target.PolyLines);
    else if (k == QLatin1String("Text"))
        copy(s.Texts, target.Texts);
    else if (k == QLatin1String("Insert"))
        copy(s.Inserts, target.Inserts);
}

GeoLine cGeometry::NormalAtMiddle(const GeoLine& L, float length) const
{
    return PointAtAngle(AngleOfLine(L) + 90, LineMidpoint(L), length, 0);
}

GeoDrawing cGeometry::PlaceInsert(const GeoDrawing& drawing, GeoInsert& insert) const
{
    if (insert.ScaleX == 0)
        insert.ScaleX = 1;
    if (insert.ScaleY == 0)
        insert.ScaleY = 1;
    GeoDrawing placed(std::max<size_t>(drawing.size(), 1));
    GeoBlock& out = placed[0];
    out.Name = insert.BlockName;
    const int16_t b = FindBlock(drawing, insert);
    if (b < 0)
        return placed;
    const GeoBlock& block = drawing[static_cast<size_t>(b)];
    const float sx = insert.ScaleX, sy = insert.ScaleY, angle = insert.Angle;
    const float dx = insert.Position.X, dy = insert.Position.Y;
    const GeoPoint origin;
    const bool unscaled = sx == 1 && sy == 1;
    auto place = [&](auto record, auto scale, auto turn, auto move) {
        record = move(turn(scale(record)));
        SetsPlacedAttr(record.Attr, insert.Attr);
        return record;
    };
    auto polyline = [&](GeoPolyLine p) {
        return place(
            std::move(p), [&](const GeoPolyLine& r) { return ScalePolyLine(r, sx, sy); },
            [&](const GeoPolyLine& r) { return RotatePolyLine(r, origin, angle); },
            [&](const GeoPolyLine& r) { return TranslatePolyLine(r, dx, dy); });
    };
    for (const GeoPoint& p : block.Points)
        out.Points.push_back(place(
            p, [&](const GeoPoint& r) { return ScalePoint(r, sx, sy); },
            [&](const GeoPoint& r) { return RotatePoint(r, origin, angle); },
            [&](const GeoPoint& r) { return TranslatePoint(r, dx, dy); }));
    for (const GeoLine& l : block.Lines)
        out.Lines.push_back(place(
            l, [&](const GeoLine& r) { return ScaleLine(r, sx, sy); },
            [&](const GeoLine& r) { return RotateLine(r, origin, angle); },
            [&](const GeoLine& r) { return TranslateLine(r, dx, dy); }));
    // Arcs and ellipses keep their kind only unscaled; else their outlines
    // are placed.
    for (const GeoArc& a : block.Arcs) {
        if (unscaled)
            out.Arcs.push_back(place(
                a, [](const GeoArc& r) { return r; }, [&](const GeoArc& r) { return RotateArc(r, origin, angle); },
                [&](const GeoArc& r) { return TranslateArc(r, dx, dy); }));
        else
            out.PolyLines.push_back(polyline(ArcToPolyLine(a)));
    }
    for (const GeoEllipse& e : block.Ellipses) {
        if (unscaled)
            out.Ellipses.push_back(place(
                e, [](const GeoEllipse& r) { return r; },
                [&](const GeoEllipse& r) { return RotateEllipse(r, origin, angle); },
                [&](const GeoEllipse& r) { return TranslateEllipse(r, dx, dy); }));
        else
            out.PolyLines.push_back(polyline(EllipseToPolyLine(e)));
    }
    for (const GeoSpline& s : block.Splines)
        out.Splines.push_back(place(
            s, [&](const GeoSpline& r) { return ScaleSpline(r, sx, sy); },
            [&](const GeoSpline& r) { return RotateSpline(r, origin, angle); },
            [&](const GeoSpline& r) { return TranslateSpline(r, dx, dy); }));
    for (const GeoPolyLine& p : block.PolyLines)
        out.PolyLines.push_back(polyline(p));
    for (const GeoText& t : block.Texts)
        out.Texts.push_back(place(
            t, [&](const GeoText& r) { return ScaleText(r, sx, sy); },
            [&](const GeoText& r) { return RotateText(r, origin, angle); },
            [&](const GeoText& r) { return TranslateText(r, dx, dy); }));
    for (const GeoInsert& i : block.Inserts) {
        GeoInsert nested = MoveInsert(RotateInsert(ScaleInsert(i, sx, sy), origin, angle), dx, dy);
        nested.Attr = insert.Attr;
        out.Inserts.push_back(std::move(nested));
    }
    return placed;
}

void cGeometry::MergeBlocks(const GeoDrawing& source, GeoDrawing& target) const
{
    if (source.empty() || target.empty())
        return;
    const GeoBlock from = source[0]; // source and target may be one drawing
    GeoBlock& to = target[0];
    SetsAppend(from.Points, to.Points);
    SetsAppend(from.Lines, to.Lines);
    SetsAppend(from.Ellipses, to.Ellipses);
    SetsAppend(from.Arcs, to.Arcs);
    SetsAppend(from.Splines, to.Splines);
    SetsAppend(from.PolyLines, to.PolyLines);
    SetsAppend(from.Texts, to.Texts);
    SetsAppend(from.Inserts, to.Inserts);
}

void cGeometry::CollectInsertGeometry(const GeoDrawing& drawing, const GeoInsert& insert, GeoBlock& target) const
{
    std::vector<QString> path;
    SetsCollect(*this, drawing, insert, target, path);
}

void cGeometry::ExplodeInsertInPlace(GeoDrawing& drawing, int16_t block, int16_t index) const
{
    if (block < 0 || static_cast<size_t>(block) >= drawing.size())
        return;
    const GeoInsert* insert = GeoRecordAt(drawing[static_cast<size_t>(block)].Inserts, index);
    if (!insert)
        return;
    GeoBlock geometry;
    CollectInsertGeometry(drawing, *insert, geometry);
    GeoBlock& into = drawing[static_cast<size_t>(block)];
    RemoveEntity(into, QStringLiteral("Insert"), index);
    SetsAppend(geometry.Points, into.Points);
    SetsAppend(geometry.Lines, into.Lines);
    SetsAppend(geometry.Ellipses, into.Ellipses);
    SetsAppend(geometry.Arcs, into.Arcs);
    SetsAppend(geometry.Splines, into.Splines);
    SetsAppend(geometry.PolyLines, into.PolyLines);
    SetsAppend(geometry.Texts, into.Texts);
}

GeoLine cGeometry::BlockExtents(const GeoDrawing& drawing, int16_t block) const
{
    SetsExtents extents;
    if (block >= 0 && static_cast<size_t>(block) < drawing.size()) {
        // The block placed at the origin, unscaled and unturned, its curves
        // measured by the lines they explode into; points and texts count
        // for nothing.
        GeoInsert atOrigin;
        atOrigin.BlockName = drawing[static_cast<size_t>(block)].Name;
        GeoBlock scratch;
        CollectInsertGeometry(drawing, atOrigin, scratch);
        SetsMeasure(*this, scratch, false, false, extents);
    }
    return extents.Line(*this);
}

GeoLine cGeometry::ListExtents(const GeoEntityList& list, const GeoDrawing& drawing, int16_t block) const
{
    SetsExtents extents;
    if (list.empty() || block < 0 || static_cast<size_t>(block) >= drawing.size())
        return extents.Line(*this);
    // The listed entities are marked in a copy of the drawing; the geometry
    // placed by a marked insert carries its mark. What is measured is what
    // the marked entities explode into: points, and the ends of lines.
    GeoDrawing work = drawing;
    GeoBlock& set = work[static_cast<size_t>(block)];
    for (const GeoEntityRef& ref : list)
        if (GeoLayer* attr = SetsAttrOf(set, ref))
            attr->Mark = kSetsListMark;
    GeoBlock placed;
    for (const GeoInsert& insert : set.Inserts)
        CollectInsertGeometry(work, insert, placed);
    SetsMeasure(*this, set, true, true, extents);
    SetsMeasure(*this, placed, true, true, extents);
    return extents.Line(*this);
}

GeoLine cGeometry::BlockListExtents(const GeoDrawing& drawing, int16_t block) const
{
    GeoEntityList all;
    if (block >= 0 && static_cast<size_t>(block) < drawing.size())
        ListEntities(drawing[static_cast<size_t>(block)], all);
    return ListExtents(all, drawing, block);
}
