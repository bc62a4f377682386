// The fill descriptor of a filled shape, as the control's members and the
// shape records take it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// iType values (KeloFillType).
enum KeloFillType : uint8_t {
    Solid_f = 0,
    Pattern_f = 1,
    No_f = 2,
    Vector_f = 3,
    BMP_f = 4,
    WMF_f = 5,
    PatACAD_f = 6,
    ExVector_f = 7,
};

struct KeloFill_t {
    uint8_t iType = 0;
    int16_t iInForeColor = 0; // palette indexes
    int16_t iInBackColor = 0;
    int32_t lHatchIndex = 0;
    std::string sPattern;
    int32_t zOrder = 0;
    int32_t lFlags = 0;
};

// How many of a shape's count vertices make its outline: the last vertex of
// an extended vector fill is its pattern's anchor, no corner.
inline size_t OutlineVertexCount(const KeloFill_t& fill, size_t count)
{
    return fill.iType == ExVector_f && count > 0 ? count - 1 : count;
}

// Fill types that only the engine uses: the text shape, and the kinds the
// traversal and the image shapes pass to the fill.
constexpr uint8_t Text_f = 8;
constexpr uint8_t ExVectorSolid_f = 253;
constexpr uint8_t ImageBMP_f = 254;
constexpr uint8_t ImageWMF_f = 255;

// Bits of the pattern flags word lFlags.
constexpr int32_t fStretchXOn = 0x8000;
constexpr int32_t fStretchYOn = 0x4000;
constexpr int32_t fBackgroundOn = 0x2000;
constexpr int32_t fBorderOff = 0x1000;
constexpr int32_t fPolylineOn = 0x0800;

// The figure a shape was made as (KeloShapeType), stored with the shape; a
// point shape may have a single vertex. Picture shapes store their fill
// type (254, 255) as their shape type.
enum KeloShapeType : int32_t {
    Any_s = 0,
    Rectangle_s = 1,
    Circle_s = 2,
    Ellipse_s = 3,
    RegularPolygon_s = 4,
    Arc_s = 5,
    Line_s = 6,
    Polyline_s = 7,
    Text_s = 8,
    Point_s = 9,
};

// How a shape's given points become its outline (KeloPolylineType): the
// points themselves, or the curve through them of vertex commands 506..510.
enum KeloPolylineType : int16_t {
    Polyline_pt = 0,
    CSpline1_pt = 1,
    CSpline2_pt = 2,
    OBSpline_pt = 3,
    Bezier_pt = 4,
    CBSpline_pt = 5,
};
