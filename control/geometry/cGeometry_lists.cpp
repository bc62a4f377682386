// Entity lists and record operations of the geometry model: the list of a
// set's entities by kind and index, merged lists, appended record arrays,
// removals, the record builders, the insert transforms and an arc as an
// ellipse.
#include "control/geometry/cGeometry.h"

namespace {

// Appends copies of the source's records behind the target's last one. The
// source is copied first, so that an array appended to itself doubles.
template <class T>
void ListsAppend(const std::vector<T>& source, std::vector<T>& target)
{
    const std::vector<T> copy = source;
    target.insert(target.end(), copy.begin(), copy.end());
}

// Removes element index: the later ones move down one place and the last
// place goes; an index above the upper bound drops the last element. A
// negative index or an empty array changes nothing.
template <class T>
void ListsRemoveAt(std::vector<T>& items, int16_t index)
{
    if (index < 0 || items.empty())
        return;
    for (size_t i = static_cast<size_t>(index) + 1; i < items.size(); ++i)
        items[i - 1] = std::move(items[i]);
    items.pop_back();
}

// A record past index 32767 has no 16-bit index to be named by: it is not
// listed (a wrapped index would name another record).
template <class T>
void ListsRefs(const std::vector<T>& items, const char* kind, GeoEntityList& list)
{
    const QString name = QString::fromLatin1(kind);
    for (size_t i = 0; i < items.size() && i <= 32767; ++i)
        list.push_back({name, static_cast<int16_t>(i)});
}

} // namespace

void cGeometry::ListEntities(const GeoBlock& set, GeoEntityList& list) const
{
    list.clear();
    ListsRefs(set.Points, "Point", list);
    ListsRefs(set.Lines, "Line", list);
    ListsRefs(set.Arcs, "Arc", list);
    ListsRefs(set.Ellipses, "Ellipse", list);
    ListsRefs(set.Splines, "Spline", list);
    ListsRefs(set.PolyLines, "PolyLine", list);
    ListsRefs(set.Texts, "Text", list);
    ListsRefs(set.Inserts, "Insert", list);
}

void cGeometry::MergeEntityLists(const GeoEntityList& source, GeoEntityList& target) const
{
    ListsAppend(source, target);
    // A later entry naming the same entity as an earlier one stands for nothing.
    static const QString blank = QStringLiteral("BLANK");
    for (size_t e = 0; e + 1 < target.size(); ++e)
        for (size_t d = e + 1; d < target.size(); ++d)
            if (target[d].Kind == target[e].Kind && target[d].Index == target[e].Index)
                target[d].Kind = blank;
}

void cGeometry::AppendPoints(const std::vector<GeoPoint>& source, std::vector<GeoPoint>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendLines(const std::vector<GeoLine>& source, std::vector<GeoLine>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendArcs(const std::vector<GeoArc>& source, std::vector<GeoArc>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendEllipses(const std::vector<GeoEllipse>& source, std::vector<GeoEllipse>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendSplines(const std::vector<GeoSpline>& source, std::vector<GeoSpline>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendPolyLines(const std::vector<GeoPolyLine>& source, std::vector<GeoPolyLine>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendTexts(const std::vector<GeoText>& source, std::vector<GeoText>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendInserts(const std::vector<GeoInsert>& source, std::vector<GeoInsert>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::AppendFaces(const std::vector<GeoFace>& source, std::vector<GeoFace>& target) const
{
    ListsAppend(source, target);
}

void cGeometry::ClearEntitySets(GeoDrawing& sets) const { sets.clear(); }

GeoPoint cGeometry::MakePoint(float x, float y) const
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

GeoLine cGeometry::LineFromPoints(const GeoPoint& P1, const GeoPoint& P2) const
{
    GeoLine L;
    L.P1 = P1;
    L.P2 = P2;
    return L;
}

GeoInsert cGeometry::MoveInsert(const GeoInsert& insert, float dx, float dy) const
{
    GeoInsert r = insert;
    r.Position.X = insert.Position.X + dx;
    r.Position.Y = insert.Position.Y + dy;
    return r;
}

GeoInsert cGeometry::RotateInsert(const GeoInsert& insert, const GeoPoint& centre, float angle) const
{
    GeoInsert r = insert;
    r.Angle = insert.Angle + angle;
    r.Position = RotatePoint(insert.Position, centre, angle);
    return r;
}

GeoInsert cGeometry::ScaleInsert(const GeoInsert& insert, float sx, float sy) const
{
    GeoInsert r = insert;
    r.ScaleX = insert.ScaleX * sx;
    r.ScaleY = insert.ScaleY * sy;
    r.Position.X = insert.Position.X * sx;
    r.Position.Y = insert.Position.Y * sy;
    return r;
}

GeoEllipse cGeometry::ArcToEllipse(const GeoArc& arc) const
{
    GeoEllipse E;
    E.Focus1 = arc.Center;
    E.Focus2 = arc.Center;
    E.OnCurve = MakePoint(arc.Center.X + arc.Radius, arc.Center.Y);
    if (arc.StartAngle == 0 && arc.EndAngle == 360.0f) {
        E.StartAngle = 0;
        E.EndAngle = 360;
    } else {
        // The eccentric angles of a circle count from the direction of its
        // equal foci, 270 degrees: the arc's angles are turned with them.
        E.StartAngle = EccentricAngle(arc.StartAngle, E);
        E.EndAngle = EccentricAngle(arc.EndAngle, E);
    }
    E.Segments = 32;
    E.Attr = arc.Attr;
    return E;
}

void cGeometry::RemoveEntity(GeoBlock& set, const QString& kind, int16_t index) const
{
    if (kind == QLatin1String("Point"))
        ListsRemoveAt(set.Points, index);
    else if (kind == QLatin1String("Line"))
        ListsRemoveAt(set.Lines, index);
    else if (kind == QLatin1String("Arc"))
        ListsRemoveAt(set.Arcs, index);
    else if (kind == QLatin1String("Ellipse"))
        ListsRemoveAt(set.Ellipses, index);
    else if (kind == QLatin1String("Spline"))
        ListsRemoveAt(set.Splines, index);
    else if (kind == QLatin1String("PolyLine"))
        ListsRemoveAt(set.PolyLines, index);
    else if (kind == QLatin1String("Text"))
        ListsRemoveAt(set.Texts, index);
    else if (kind == QLatin1String("Insert"))
        ListsRemoveAt(set.Inserts, index);
}

void cGeometry::RemoveEntityRef(GeoEntityList& list, int16_t position) const { ListsRemoveAt(list, position); }
