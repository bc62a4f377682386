// The geometry class's own small CAD model, apart from the control's
// drawing records: nine kinds of entity, the attribute part they share,
// blocks holding one array per kind, and lists naming entities by kind and
// index.
//
// Reals are 4-byte (float), Integer fields 16-bit, Long fields 32-bit;
// flags are -1 (true) and 0 in 16-bit fields. An empty vector is an array
// that was never dimensioned. Field order is part of the model: later
// readers and writers go through the fields in the order written here.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The attribute part of every record (its `Attr`), and the record of the
// layer table.
struct GeoLayer {
    int16_t Mark = 0;  // work mark: -99 marks listed entities while their extents are measured
    QString Name;      // layer name
    int32_t Color = 0; // RGB colour; on the solvers' result points a status code
    int16_t DrawWidth = 0;
    int16_t DrawStyle = 0; // pen style 0..4
    int16_t DrawMode = 0;  // raster mode of picture-box drawing
    QString FontName;
    int16_t Frozen = 0;
    int16_t Locked = 0;
    int16_t Off = 0;
};

struct GeoPoint {
    float X = 0, Y = 0;
    GeoLayer Attr;
};

// Whether two points lie at the same place, whatever their attributes.
inline bool SamePlace(const GeoPoint& a, const GeoPoint& b) { return a.X == b.X && a.Y == b.Y; }

struct GeoLine {
    GeoPoint P1, P2;
    GeoLayer Attr;
};

// A circle has StartAngle 0 and EndAngle 360; an arc runs counter-clockwise
// from StartAngle to EndAngle, an EndAngle below StartAngle meaning
// EndAngle + 360.
struct GeoArc {
    GeoPoint Center;
    float Radius = 0, StartAngle = 0, EndAngle = 0;
    GeoLayer Attr;
};

// An ellipse by its foci and one point of its curve; StartAngle and
// EndAngle are eccentric angles in degrees (0 and 360: the whole curve);
// Segments is the number of outline chords (32 for ellipses the class makes).
struct GeoEllipse {
    GeoPoint Focus1, Focus2, OnCurve;
    float StartAngle = 0, EndAngle = 0;
    int16_t Segments = 0;
    GeoLayer Attr;
};

struct GeoSpline {
    std::vector<GeoPoint> Points; // the defining points
    GeoLayer Attr;
};

struct GeoPolyLine {
    std::vector<GeoPoint> Points; // the vertices in order
    GeoLayer Attr;
};

// WidthFactor is 1 for texts read from DXF; drawing a text on a picture box
// overwrites it with the printed width, which selection and picking then
// take as the length of the text's base line.
struct GeoText {
    GeoPoint Position;
    float Height = 0, Angle = 0;
    QString Text;
    float WidthFactor = 0;
    GeoLayer Attr;
};

// An instance of the block named BlockName.
struct GeoInsert {
    QString BlockName;
    float ScaleX = 0, ScaleY = 0, Angle = 0;
    GeoPoint Position;
    GeoLayer Attr;
};

struct GeoFace {
    GeoPoint V1, V2, V3;
    GeoLayer Attr;
};

// An entity set. A drawing is a vector of blocks: element 0 the model
// space, the others the block definitions that inserts name.
struct GeoBlock {
    QString Name;
    std::vector<GeoPoint> Points;
    std::vector<GeoLine> Lines;
    std::vector<GeoArc> Arcs;
    std::vector<GeoEllipse> Ellipses;
    std::vector<GeoSpline> Splines;
    std::vector<GeoPolyLine> PolyLines;
    std::vector<GeoText> Texts;
    std::vector<GeoInsert> Inserts;
    std::vector<GeoFace> Faces;
};

using GeoDrawing = std::vector<GeoBlock>;

// One entry of an entity list. Kind is one of "Point", "Line", "Arc",
// "Ellipse", "Spline", "PolyLine", "Text", "Face", "Insert", compared
// exactly; routines that dispatch by kind ignore any other text.
struct GeoEntityRef {
    QString Kind;
    int16_t Index = 0; // into the block's array of that kind
};

using GeoEntityList = std::vector<GeoEntityRef>;

// The record at an entity index of one kind's array; null outside it.
template <class Records>
auto GeoRecordAt(Records& items, int16_t index) -> decltype(&items[0])
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return nullptr;
    return &items[static_cast<size_t>(index)];
}
