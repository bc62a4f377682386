// Closed outlines compared on the screen regions of the current view: an
// outline's region and the point-in-region test with a one-pixel margin,
// the relation of two outlines and whether two outlines' regions meet. The
// view's engine links answer SxdLinks::PolygonsRelation and
// SxdLinks::OutlinesMeet with these.
//
// Outlines are two arrays x, y with vertices 1..n (index 0 carries none),
// closed from n back to 1. Regions are platform/gdi regions in screen
// pixels of the current view; the caller deletes the ones it is given.
#pragma once

#include "control/store/prgSxd4_polygons.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

namespace prgSxd4 {

// The outline's screen region (winding fill); 0 for fewer than 2 vertices.
gdi::HRGN PolygonRegion(const std::vector<float>& x, const std::vector<float>& y, int32_t klIndex);
// True when the pixel or one of its eight neighbours lies in the region.
bool PointInRegionNear(gdi::HRGN region, int32_t px, int32_t py);
// The relation of the second outline to the first (KeloPolygonsComp);
// True when one was found. Below a view scale of 1 the geometry library
// answers; otherwise regions of the current view decide, to a pixel. A
// first outline of fewer than two vertices, unless both are the same,
// gives False.
bool PolygonsRelation(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                      const std::vector<float>& y2, int32_t& relation, int32_t klIndex);
// Whether the screen regions of the two outlines overlap; False as well
// when a region cannot be made.
bool RegionsMeet(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                 const std::vector<float>& by, int32_t klIndex);

} // namespace prgSxd4
