// Closed outlines compared by their geometry: bounds and their tests, the
// equality of two outlines, the distance of a point from a line and the
// chaining of segments into one outline. (The tests on screen regions of
// the current view are the painters', control/render/prgSxd4_regions.h.)
//
// Outlines are two arrays x, y with vertices 1..n (index 0 carries none),
// closed from n back to 1. Two reals are equal when they differ by less
// than 0.0001.
#pragma once

#include "control/common/prgSxd4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cGeomLib;

namespace prgSxd4 {

// The relation of a second outline to a first.
enum KeloPolygonsComp : int32_t { In_p = 1, Out_p = 2, Cross_p = 3, ExtContact_p = 4 };

// The vertex count n of an outline (the shorter array less its index 0).
size_t VertexCount(const std::vector<float>& x, const std::vector<float>& y);
// The instance's geometry library, or one of this thread's own when it has none.
cGeomLib& GeomOf(int32_t klIndex);
// Bounds of vertices 1..n; False when there is none.
bool VertexArraysBounds(const std::vector<float>& x, const std::vector<float>& y, float& minX, float& minY,
                        float& maxX, float& maxY);
// True when the bounds of the two outlines are apart by 0.0001 or more;
// False when they meet or either has no vertex.
bool BoundsApart(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                 const std::vector<float>& y2);
// The same vertex count and equal vertices in the same order.
bool SamePolygon(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                 const std::vector<float>& y2);
// Distance of the point from the line through the two points.
float PointLineDistance(float x1, float y1, float x2, float y2, float px, float py, int32_t klIndex);
// Segments of six values each (x1, y1, z1, x2, y2, z2) from index 1,
// chained into one closed outline (x, y, z from index 1; the first vertex
// repeated at the end when the last segment does not start there). False
// when none, when a single one has no length, or when one does not start
// where the one before ended.
bool LinesToVertexArrays(const std::vector<float>& segments, std::vector<float>& x, std::vector<float>& y,
                         std::vector<float>& z);

} // namespace prgSxd4
