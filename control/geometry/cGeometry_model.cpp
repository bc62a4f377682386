// The routines of the geometry model itself: lookups of a block and a
// layer by name, record swaps, the pen of a picture box, the arc cosine.
#include "control/geometry/GeoPictureBox.h"
#include "control/geometry/cGeometry.h"

#include <cmath>
#include <utility>

int16_t cGeometry::FindBlock(const GeoDrawing& drawing, const GeoInsert& insert) const
{
    for (size_t i = 0; i < drawing.size() && i <= 32767; ++i)
        if (drawing[i].Name == insert.BlockName)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t cGeometry::FindLayer(const std::vector<GeoLayer>& layers, const QString& name) const
{
    for (size_t i = 0; i < layers.size() && i <= 32767; ++i)
        if (layers[i].Name == name)
            return static_cast<int16_t>(i);
    return -1;
}

void cGeometry::SwapEntityRefs(GeoEntityRef& a, GeoEntityRef& b) const { std::swap(a, b); }

void cGeometry::SwapPoints(GeoPoint& a, GeoPoint& b) const { std::swap(a, b); }

void cGeometry::ApplyPen(GeoPictureBox& box, const GeoLayer& pen) const
{
    box.DrawMode(pen.DrawMode);
    box.ForeColor(pen.Color);
    box.DrawWidth(pen.DrawWidth);
    box.DrawStyle(pen.DrawStyle);
}

double cGeometry::ArcCos(float x) const
{
    // The formula divides by zero at the ends, where IEEE infinities give
    // exactly 0 and pi; outside [-1, 1] the root is not a number.
    if (x == 1)
        return 0;
    if (x == -1)
        return 4 * std::atan(1.0);
    const double v = x;
    return std::atan(-v / std::sqrt(1 - v * v)) + 2 * std::atan(1.0);
}

GeoLine cGeometry::MakeLineFromXY(float x1, float y1, float x2, float y2) const { return MakeLine(x1, y1, x2, y2); }
