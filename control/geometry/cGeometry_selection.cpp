// Moving, turning and scaling a selection of one entity set, in place or as
// copies appended to each kind's array. Every entry afterwards names the
// entity it transformed into.
#include "control/geometry/cGeometry.h"

#include <type_traits>

namespace {

constexpr size_t kSelectionMaxIndex = 32767;

// Transforms entry ref of items: in place, or appended as a copy that the
// entry then names. The copy is computed before the array grows, since a
// growing vector may move its elements. False when the index lies outside
// the array or a copy would have no index; a transform without a member
// for the record's kind passes the entry over.
template <class T, class F>
bool SelectionPut(std::vector<T>& items, GeoEntityRef& ref, bool copy, const F& transform)
{
    if constexpr (!std::is_invocable_v<const F&, const T&>) {
        return true;
    } else {
        if (ref.Index < 0 || static_cast<size_t>(ref.Index) >= items.size())
            return false;
        T result = transform(items[static_cast<size_t>(ref.Index)]);
        if (!copy) {
            items[static_cast<size_t>(ref.Index)] = std::move(result);
            return true;
        }
        if (items.size() > kSelectionMaxIndex)
            return false;
        items.push_back(std::move(result));
        ref.Index = static_cast<int16_t>(items.size() - 1);
        return true;
    }
}

template <class F>
bool SelectionDispatch(GeoBlock& set, GeoEntityRef& ref, bool copy, const F& transform)
{
    const QString& k = ref.Kind;
    if (k == QLatin1String("Point"))
        return SelectionPut(set.Points, ref, copy, transform);
    if (k == QLatin1String("Line"))
        return SelectionPut(set.Lines, ref, copy, transform);
    if (k == QLatin1String("Arc"))
        return SelectionPut(set.Arcs, ref, copy, transform);
    if (k == QLatin1String("Ellipse"))
        return SelectionPut(set.Ellipses, ref, copy, transform);
    if (k == QLatin1String("Spline"))
        return SelectionPut(set.Splines, ref, copy, transform);
    if (k == QLatin1String("PolyLine"))
        return SelectionPut(set.PolyLines, ref, copy, transform);
    if (k == QLatin1String("Text"))
        return SelectionPut(set.Texts, ref, copy, transform);
    if (k == QLatin1String("Insert"))
        return SelectionPut(set.Inserts, ref, copy, transform);
    if (k == QLatin1String("Face"))
        return SelectionPut(set.Faces, ref, copy, transform);
    return true;
}

struct SelectionMover {
    const cGeometry& g;
    float dx, dy;
    GeoPoint operator()(const GeoPoint& r) const { return g.TranslatePoint(r, dx, dy); }
    GeoLine operator()(const GeoLine& r) const { return g.TranslateLine(r, dx, dy); }
    GeoArc operator()(const GeoArc& r) const { return g.TranslateArc(r, dx, dy); }
    GeoEllipse operator()(const GeoEllipse& r) const { return g.TranslateEllipse(r, dx, dy); }
    GeoSpline operator()(const GeoSpline& r) const { return g.TranslateSpline(r, dx, dy); }
    GeoPolyLine operator()(const GeoPolyLine& r) const { return g.TranslatePolyLine(r, dx, dy); }
    GeoText operator()(const GeoText& r) const { return g.TranslateText(r, dx, dy); }
    GeoInsert operator()(const GeoInsert& r) const { return g.MoveInsert(r, dx, dy); }
    GeoFace operator()(const GeoFace& r) const { return g.TranslateFace(r, dx, dy); }
};

struct SelectionTurner {
    const cGeometry& g;
    const GeoPoint& centre;
    float angle;
    GeoPoint operator()(const GeoPoint& r) const { return g.RotatePoint(r, centre, angle); }
    GeoLine operator()(const GeoLine& r) const { return g.RotateLine(r, centre, angle); }
    GeoArc operator()(const GeoArc& r) const { return g.RotateArc(r, centre, angle); }
    GeoEllipse operator()(const GeoEllipse& r) const { return g.RotateEllipse(r, centre, angle); }
    GeoSpline operator()(const GeoSpline& r) const { return g.RotateSpline(r, centre, angle); }
    GeoPolyLine operator()(const GeoPolyLine& r) const { return g.RotatePolyLine(r, centre, angle); }
    GeoText operator()(const GeoText& r) const { return g.RotateText(r, centre, angle); }
    GeoInsert operator()(const GeoInsert& r) const { return g.RotateInsert(r, centre, angle); }
    GeoFace operator()(const GeoFace& r) const { return g.RotateFace(r, centre, angle); }
};

// Arcs and ellipses have no scaling of their own: ScaleSelection turns them
// into polylines first.
struct SelectionScaler {
    const cGeometry& g;
    float sx, sy;
    GeoPoint operator()(const GeoPoint& r) const { return g.ScalePoint(r, sx, sy); }
    GeoLine operator()(const GeoLine& r) const { return g.ScaleLine(r, sx, sy); }
    GeoSpline operator()(const GeoSpline& r) const { return g.ScaleSpline(r, sx, sy); }
    GeoPolyLine operator()(const GeoPolyLine& r) const { return g.ScalePolyLine(r, sx, sy); }
    GeoText operator()(const GeoText& r) const { return g.ScaleText(r, sx, sy); }
    GeoInsert operator()(const GeoInsert& r) const { return g.ScaleInsert(r, sx, sy); }
    GeoFace operator()(const GeoFace& r) const { return g.ScaleFace(r, sx, sy); }
};

// Replaces entry i's arc or ellipse (of items, named kind) by the polyline
// outline, scaled in place or as an added copy; the entry then names the
// scaled polyline. Later entries of the kind with a greater index are
// lowered by one, so that each still names its record after the removal.
template <class T, class Outline>
void SelectionScaleCurve(const cGeometry& g, GeoBlock& set, std::vector<T>& items, GeoEntityList& selection,
                         size_t i, bool copy, float sx, float sy, const Outline& outline)
{
    GeoEntityRef& ref = selection[i];
    const int16_t index = ref.Index;
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return;
    const size_t needed = set.PolyLines.size() + (copy ? 2 : 1);
    if (needed - 1 > kSelectionMaxIndex)
        return;
    set.PolyLines.push_back(outline(items[static_cast<size_t>(index)]));
    const size_t c = set.PolyLines.size() - 1;
    const QString kind = ref.Kind;
    g.RemoveEntity(set, kind, index);
    GeoPolyLine scaled = g.ScalePolyLine(set.PolyLines[c], sx, sy);
    size_t target = c;
    if (copy) {
        set.PolyLines.push_back(std::move(scaled));
        target = set.PolyLines.size() - 1;
    } else {
        set.PolyLines[c] = std::move(scaled);
    }
    ref.Kind = QStringLiteral("PolyLine");
    ref.Index = static_cast<int16_t>(target);
    for (size_t j = i + 1; j < selection.size(); ++j)
        if (selection[j].Kind == kind && selection[j].Index > index)
            --selection[j].Index;
}

} // namespace

void cGeometry::MoveSelection(GeoBlock& set, GeoEntityList& selection, float dx, float dy, int16_t copy) const
{
    const SelectionMover mover{*this, dx, dy};
    for (GeoEntityRef& ref : selection)
        if (!SelectionDispatch(set, ref, copy != 0, mover))
            return;
}

void cGeometry::RotateSelection(GeoBlock& set, GeoEntityList& selection, float angle, const GeoPoint& centre,
                                int16_t copy) const
{
    const SelectionTurner turner{*this, centre, angle};
    for (GeoEntityRef& ref : selection)
        if (!SelectionDispatch(set, ref, copy != 0, turner))
            return;
}

void cGeometry::ScaleSelection(GeoBlock& set, GeoEntityList& selection, float sx, float sy, const GeoPoint& base,
                               int16_t copy) const
{
    const GeoPoint scaledBase = ScalePoint(base, sx, sy);
    const SelectionScaler scaler{*this, sx, sy};
    for (size_t i = 0; i < selection.size(); ++i) {
        const QString& k = selection[i].Kind;
        if (k == QLatin1String("Arc"))
            SelectionScaleCurve(*this, set, set.Arcs, selection, i, copy != 0, sx, sy,
                                [this](const GeoArc& a) { return ArcToPolyLine(a); });
        else if (k == QLatin1String("Ellipse"))
            SelectionScaleCurve(*this, set, set.Ellipses, selection, i, copy != 0, sx, sy,
                                [this](const GeoEllipse& e) { return EllipseToPolyLine(e); });
        else
            SelectionDispatch(set, selection[i], copy != 0, scaler); // a failing entry is passed over
    }
    MoveSelection(set, selection, base.X - scaledBase.X, base.Y - scaledBase.Y, 0);
}
