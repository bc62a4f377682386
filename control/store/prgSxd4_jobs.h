// What the traversal asks before and during its walk (pending handle jobs,
// whether the fast caches may be used, the selection filter), the segments
// of external items (drawn, picked, selected, written to DXF), the fit scale
// of a print, curves made by the vertex library, and sorting of reals.
// Segment arrays are used from index 1 (x1, y1, z1, x2, y2, z2; the count
// is the upper bound of x1).
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace prgSxd4 {

// Raises fHandlesJob when a handle job is set; never lowers it.
void CheckHandlesJob(int32_t klIndex);
// allowed: False while properties or SVG are written, or the traversal's
// file mode is 1 or 2.
void FastCacheAllowed(bool& allowed, int16_t fileMode, int32_t klIndex);

using Segments = std::vector<float>;
void ShowExternalLines(const Segments& x1, const Segments& y1, const Segments& z1, const Segments& x2,
                       const Segments& y2, const Segments& z2, int16_t colour, int16_t width, int16_t style,
                       int32_t klIndex);
// Hits go to index count of the four outputs (grown as needed); the count
// stops at limit.
void PickExternalLines(const Segments& x1, const Segments& y1, const Segments& z1, const Segments& x2,
                       const Segments& y2, const Segments& z2, int16_t limit, int16_t& count, Segments& ox1,
                       Segments& oy1, Segments& ox2, Segments& oy2, int32_t klIndex);
// Mode 0: the first segment that answers (segment its number); mode 1:
// every segment must answer (segment 0). Other modes: False.
bool SelectExternalLines(int16_t mode, const Segments& x1, const Segments& y1, const Segments& z1,
                         const Segments& x2, const Segments& y2, const Segments& z2, int32_t& segment,
                         int32_t klIndex);
// False when there is no segment.
bool WriteExternalLinesDxf(const Segments& x1, const Segments& y1, const Segments& z1, const Segments& x2,
                           const Segments& y2, const Segments& z2, int16_t layer, int16_t colour, int16_t style,
                           int32_t klIndex);

// 0 when a size is 0; else the smaller of the two ratios.
float GetFitScale(float targetWidth, float targetHeight, float width, float height);

// Curve types 1..5 (vertex commands 506..510) through the points x, y
// (1..n); the curve's points come back in xo, yo, with zo all 0.
bool RunCurveCommand(int16_t curveType, const std::vector<float>& x, const std::vector<float>& y,
                     std::vector<float>& xo, std::vector<float>& yo, std::vector<float>& zo, int32_t klIndex);
// One exchange with the vertex library through the work folder's files.
// A result of kind 2 gives the points of every block of records (first
// points, and the second point of each block's last record) at 1..n.
bool RunVertexCurve(int16_t command, std::string& parameterLine, const std::string& vertexString,
                    int16_t recordLength, std::vector<float>& x, std::vector<float>& y, int32_t klIndex);

} // namespace prgSxd4

namespace PrgRest {

bool PassSelectFilter(int32_t kind, int32_t klIndex);
void QuickSortSingles(std::vector<float>& v, int32_t first, int32_t last);
// in: 1..n; out: the distinct values ascending at 1..k; returns k (at most
// 32,767, however many out holds).
int16_t SortUniqueSingles(const std::vector<float>& in, std::vector<float>& out);
bool ArrayHasItems(const rt::Variant& v);

} // namespace PrgRest
