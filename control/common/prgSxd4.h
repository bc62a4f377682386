// Box tests of the polygon helpers; the record range of an undo entry.
#pragma once

#include <string>
#include <string_view>

namespace prgSxd4 {

// True when the point lies outside the box on some side by 0.0001 or more
// (a difference within 0.0001 counts as on the edge).
bool PointOutsideBox(float x, float y, float minX, float minY, float maxX, float maxY);

// A record range: the first and the latest record address (3 characters
// each). An empty range becomes the address twice; otherwise characters 4
// to 6 become the address. (cModSxd1::MakeExplodeStr; the shape recorder
// of the foundation keeps its own range with it.)
void MakeRecordRange(std::string& range, std::string_view address);

} // namespace prgSxd4
