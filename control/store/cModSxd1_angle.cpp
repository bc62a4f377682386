// The angle of a point seen from another, as the painters and the dash walk
// take it.
#include "control/store/cModSxd1.h"

#include <cmath>

void cModSxd1::FindRealAngle(float x, float y, float xc, float yc, float& angle)
{
    const double dx = double(x) - xc, dy = double(y) - yc;
    if (std::fabs(dx) < 1e-6) {
        angle = dy < 0 ? 270.0f : 90.0f;
        return;
    }
    const double a = std::fabs(std::atan(dy / dx)) * 180.0 / 3.14159265358979323846;
    if (dx > 0 && dy >= 0)
        angle = static_cast<float>(a);
    else if (dx < 0 && dy >= 0)
        angle = static_cast<float>(180 - a);
    else if (dx < 0)
        angle = static_cast<float>(180 + a);
    else
        angle = static_cast<float>(360 - a);
}
