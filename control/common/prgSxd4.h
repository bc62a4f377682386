// Box tests of the polygon helpers.
#pragma once

namespace prgSxd4 {

// True when the point lies outside the box on some side by 0.0001 or more
// (a difference within 0.0001 counts as on the edge).
bool PointOutsideBox(float x, float y, float minX, float minY, float maxX, float maxY);

} // namespace prgSxd4
