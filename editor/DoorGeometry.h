#pragma once
// A door opening from two picked points, without any window: the leaf from
// the hinge P2 and the swing, a quarter circle about the hinge from the
// other jamb P1 to the leaf's free end. The direction is the side-panel
// box ticked: 16 left, 17 right, 18 up, 19 down.

namespace ruzadu::DoorGeometry {

struct Point {
    float x = 0, y = 0;
};

struct Door {
    bool leaf = false;                     // false: nothing is drawn at all
    Point leafFrom, leafTo;
    bool arc = false;
    Point arcStart, arcEnd, centre;        // counterclockwise from the start
};

enum Direction { Left = 16, Right = 17, Up = 18, Down = 19 };

// The door for P1 = (x1, y1), P2 = (x2, y2). A leaf of length 0 (the two
// points level for a door turning up or down, above each other for one
// turning left or right, or the same point) gives no door.
Door Make(float x1, float y1, float x2, float y2, int direction);

} // namespace ruzadu::DoorGeometry
