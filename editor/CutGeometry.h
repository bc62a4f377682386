#pragma once
// The pieces a line keeps when a cutting line is drawn over part of it,
// without any window. The cutting line's end points are projected onto the
// line; the piece from the line's start to the nearer projection and the
// piece from the farther one to its end remain. The start is the left end
// (the upper one of a vertical line). Projections are held to the line,
// and a piece of no length is left out.
#include <vector>

namespace ruzadu::CutGeometry {

struct Point {
    float x = 0, y = 0, z = 0;
};

struct Piece {
    Point from, to;
};

// The line from a to b, the cutting line from c1 to c2 (z not used); the
// pieces lie at the line's higher z.
std::vector<Piece> Pieces(Point a, Point b, Point c1, Point c2);

} // namespace ruzadu::CutGeometry
