// A shape record as DXF entities: a text shape as TEXT and its border, one
// vertex as POINT, two as LINE, more as SOLIDs under a solid fill and the
// closed outline.
#pragma once

#include "control/common/KeloFill_t.h"

#include <cstdint>
#include <vector>

namespace prgSxd4 {

// Vertices 1..n of the arrays (slot 0 unused; n is cut to the shortest
// array). The caller's colour := drawColour where a line or outline is
// written (NearDXFline, cModKelo::DxfShapePolyline); a text or point shape
// leaves it alone. Nothing while no DXF file is open.
void ExportShapeToDxf(int32_t n, const std::vector<float>& x, const std::vector<float>& y,
                      const std::vector<float>& z, const KeloFill_t& fill, int16_t layer, int16_t suppress,
                      int16_t& colour, int16_t drawColour, int16_t style, int32_t klIndex);

} // namespace prgSxd4
