// The line work the shape fill draws inside a shape's clip region: AutoCAD
// hatch lines and symbol cells, worked out in drawing units and mapped to
// the device the way the painter maps vertices (view pixels, the print
// matrix while printing, then the margins). Colours are RGB values.
#pragma once

#include "control/common/LibMath.h"
#include "control/render/prgSxd4_fill.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <span>
#include <vector>

namespace prgSxd4 {

// What the drawings need of the painter.
struct DeviceMapping {
    gdi::HDC hdc = 0;
    bool printTransformOn = false;
    const LibMath::Matrix* printMatrix = nullptr;
    int32_t leftMargin = 0, topMargin = 0;
    int32_t klIndex = 0;
    // The pieces (lines, dashes, cells) the painter has drawn since its
    // last clear; null: each drawing counts its own.
    double* pieces = nullptr;
};

// x and y through the matrix, each rounded to the nearest whole number
// (halves to even).
void TransformDevicePoint(int32_t& x, int32_t& y, const LibMath::Matrix& m, int32_t klIndex);
// A point in drawing units on the device.
void WorldToDevice(const DeviceMapping& d, float x, float y, int32_t& px, int32_t& py);
// The colour unchanged on a metafile DC, else the device's nearest.
int32_t DeviceNearestColor(gdi::HDC hdc, int32_t colour);
// A solid rectangle from (x, y) to (x + width, y + height); False with no
// DC or when the fill fails.
bool FillRectSolid(gdi::HDC hdc, int32_t colour, int32_t x, int32_t y, int32_t width, int32_t height);

// The size of a picture of pixels under the text mapping (no metafile, in
// MM_TEXT, of a positive size), where a fill need draw only what reaches
// into it; False on any other device, which takes the whole fill.
bool PixelPictureSize(gdi::HDC hdc, int64_t& width, int64_t& height);

// How far past what it is measured against an outline may reach before
// its region is made from it cut (pixels).
constexpr int64_t kRegionMargin = 1024;
// The polygon cut to the box (min x, min y)-(max x, max y), pixels: the
// region of the cut polygon is that of the polygon inside the box (where
// an edge is cut, its pixels may move by one). Made from the whole of a
// turned outline seen close up, spanning tens of thousands of rows, a
// region took the platform seconds to a minute, and one past 65,535
// pixels came out empty. A polygon within the box is given back as it is;
// one wholly outside becomes an outline of no area.
std::vector<gdi::Point> PolygonInBox(std::span<const gdi::Point> points, int64_t minX, int64_t minY, int64_t maxX,
                                     int64_t maxY);
// The outline a clip region of a polygon of device points is made from:
// on a picture of pixels, cut to the picture and the margin around it;
// elsewhere the points unchanged.
std::vector<gdi::Point> PolygonOnPicture(gdi::HDC hdc, std::span<const gdi::Point> points);

// Takes n pattern pieces from what the repaint has left; false when they
// are more than it can draw (nothing is taken then).
bool TakePatternPieces(const DeviceMapping& d, double n);

// The hatch lines over the world box (min x, min y)-(max x, max y). A
// negative scale fits |scale| periods of the longest line period across
// the box (measured about its centre) and is rewritten. Pieces below a
// pixel are not drawn one by one: such a dash is a dot, a line whose whole
// period is below a pixel one stroke, and solid lines closer than a pixel
// are thinned. False when a line spacing, the scale or all dashes of a line
// are 0, or when the lines would be more than the repaint can draw.
bool DrawHatchPatternLines(const DeviceMapping& d, const HatchPattern& pattern, float minX, float minY, float maxX,
                           float maxY, float rotation, float& scale, int32_t patternColour);
// The symbol cells anchored at (anchorX, anchorY). False when one cell
// size is 0 while the other is not, or the cells would be more than the
// repaint can draw.
bool DrawExVectorPattern(const DeviceMapping& d, const ExVectorPattern& pattern, float minX, float minY, float maxX,
                         float maxY, bool stretchX, bool stretchY, float anchorX, float anchorY, float rotation,
                         float scale, int32_t backgroundColour, int32_t patternColour);

} // namespace prgSxd4
