#include "editor/DoorGeometry.h"

#include <cmath>

namespace ruzadu::DoorGeometry {

Door Make(float x1, float y1, float x2, float y2, int direction)
{
    Door d;
    const float dy = std::fabs(y2 - y1), dx = std::fabs(x2 - x1);
    // The leaf stands square to the opening and is as long as the opening
    // is wide along the other axis; a leaf of no length is no door.
    float length = 0;
    switch (direction) {
    case Left: d.leafTo = {x2 - dy, y2}; length = dy; break;
    case Right: d.leafTo = {x2 + dy, y2}; length = dy; break;
    case Up: d.leafTo = {x2, y2 + dx}; length = dx; break;
    case Down: d.leafTo = {x2, y2 - dx}; length = dx; break;
    default: return d;
    }
    if (!(length > 0)) return d;
    d.leaf = true;
    d.leafFrom = {x2, y2};
    d.centre = {x2, y2};

    const Point p1{x1, y1};
    const auto arc = [&d](Point start, Point end) {
        d.arc = true;
        d.arcStart = start;
        d.arcEnd = end;
    };
    if (dy > dx) {
        // An opening along y: the swing turns towards the side of the leaf.
        const Point far{direction == Left ? x1 - dy : x1 + dy, y2};
        if (direction == Left) y1 > y2 ? arc(p1, far) : arc(far, p1);
        else if (direction == Right) y1 > y2 ? arc(far, p1) : arc(p1, far);
    } else if (dy < dx) {
        if (direction == Up) x1 > x2 ? arc(p1, {x2, y2 + dx}) : arc({x2, y1 + dx}, p1);
        else if (direction == Down) x1 > x2 ? arc({x2, y2 - dx}, p1) : arc(p1, {x2, y1 - dx});
    }
    return d;
}

} // namespace ruzadu::DoorGeometry
