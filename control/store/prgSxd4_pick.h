// The outlines of filled shapes for the traversal: drawing an outline and
// its drag preview, its sides as object-snap candidates and as picked
// segments, the window, crossing and inside tests, and the window pass over
// the records of one page. Vertex arrays are used from index 1; boxes are in
// drawing units with bx1 <= bx2 and by1 <= by2. An ExVector_f shape's last
// vertex is its anchor and no part of its outline.
#pragma once

#include "control/common/KeloFill_t.h"

#include <cstdint>
#include <span>
#include <vector>

namespace prgSxd4 {

using Vertices = std::vector<float>;

void DrawShapeOutline(const KeloFill_t& fill, int32_t shapeType, const Vertices& x, const Vertices& y, int32_t n,
                      int16_t colour, int16_t width, int16_t style, int32_t klIndex);
void ShowMovedShapeOutline(const KeloFill_t& fill, const Vertices& x, const Vertices& y, int32_t n, int16_t colour,
                           float dx, float dy, int32_t klIndex);
// Every side as a candidate of the automatic object snap; nothing while it
// is off or the cross-hair is being drawn (False then).
bool AddPolygonOSnapObjects(const Vertices& x, const Vertices& y, int32_t n, int32_t klIndex);
// Sides under the pick box go to index count of the outputs (grown as
// needed); the collection stops silently at limit.
void PickPolylineSegments(const KeloFill_t& fill, int16_t n, const Vertices& x, const Vertices& y, int16_t limit,
                          int16_t& count, Vertices& x1s, Vertices& y1s, Vertices& x2s, Vertices& y2s,
                          int32_t klIndex);
bool ShapeRegionTouchesBox(const KeloFill_t& fill, int32_t shapeType, float bx1, float by1, float bx2, float by2,
                           int16_t n, const Vertices& x, const Vertices& y, int32_t klIndex);
// In midpoint snap mode (endpoint 2) a shape found by its inside test
// moves the box to a 2 x 2 box around its snap point.
bool ShapeInSelectWindow(const KeloFill_t& fill, int32_t shapeType, float& bx1, float& by1, float& bx2, float& by2,
                         int16_t intersec, int16_t endpoint, int16_t inwinsl, int16_t n, const Vertices& x,
                         const Vertices& y, int16_t fillType, int32_t klIndex);

// The window pass over a page whose reals are IEEE (the walk of
// qnLib32::PageWindowWalk): layers 0..255 of layerOff, and of layerLock
// while skipLocked, are passed over.
void PageSegmentIntersections(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                              int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos,
                              int16_t geometryPos, const std::vector<int16_t>& layerOff,
                              const std::vector<int16_t>& layerLock, float bx1, float by1, float bx2, float by2,
                              int16_t skipLocked, int32_t klIndex);

} // namespace prgSxd4
