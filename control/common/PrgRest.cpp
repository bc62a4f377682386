#include "control/common/PrgRest.h"

namespace PrgRest {
namespace {

void Widen(float value, float& max, float& min)
{
    if (value > max)
        max = value;
    if (!(value >= min))
        min = value;
}

} // namespace

void UpdateMinMax2(float x, float y, float& maxX, float& minX, float& maxY, float& minY)
{
    Widen(x, maxX, minX);
    Widen(y, maxY, minY);
}

void UpdateMinMax3(float x, float y, float z, float& maxX, float& minX, float& maxY, float& minY, float& maxZ,
                   float& minZ)
{
    Widen(x, maxX, minX);
    Widen(y, maxY, minY);
    Widen(z, maxZ, minZ);
}

void ClipOutcode(float minX, float minY, float maxX, float maxY, int16_t& code, float x, float y)
{
    code = 0;
    if (x < minX)
        code = 1;
    else if (x > maxX)
        code = 4;
    if (y < minY)
        code |= 2;
    else if (y > maxY)
        code |= 8;
}

void ClipEndpoint(float minX, float minY, float maxX, float maxY, int16_t code, float& x1, float& y1, float x2,
                  float y2)
{
    if (code == 0)
        return;
    const float dx = x2 - x1, dy = y2 - y1;
    if (code & 1) {
        if (dx != 0) {
            y1 = y1 + (minX - x1) * dy / dx;
            x1 = minX;
        }
    } else if (code & 2) {
        if (dy != 0) {
            x1 = x1 + (minY - y1) * dx / dy;
            y1 = minY;
        }
    } else if (code & 4) {
        if (dx != 0) {
            y1 = y1 + (maxX - x1) * dy / dx;
            x1 = maxX;
        }
    } else if (code & 8) {
        if (dy != 0) {
            x1 = x1 + (maxY - y1) * dx / dy;
            y1 = maxY;
        }
    }
}

void ClipSelectLine(int16_t crossing, int16_t insideOnly, float minX, float minY, float maxX, float maxY, float& x1,
                    float& y1, float& x2, float& y2, int16_t& result)
{
    // Every step puts one end on a box edge, so four steps settle any
    // segment of finite values; the bound only guards against values that
    // never settle (NaN, infinities), which count as outside.
    for (int step = 0; step < 16; ++step) {
        int16_t c1 = 0, c2 = 0;
        ClipOutcode(minX, minY, maxX, maxY, c1, x1, y1);
        ClipOutcode(minX, minY, maxX, maxY, c2, x2, y2);
        if (insideOnly == 1 && (c1 != 0 || c2 != 0)) {
            result = 2;
            return;
        }
        if (crossing != 0 && (c1 == 0 || c2 == 0)) {
            result = 3;
            return;
        }
        if (c1 == 0 && c2 == 0) {
            result = 1;
            return;
        }
        if ((c1 & c2) != 0) {
            result = 2;
            return;
        }
        if (c1 != 0)
            ClipEndpoint(minX, minY, maxX, maxY, c1, x1, y1, x2, y2);
        else
            ClipEndpoint(minX, minY, maxX, maxY, c2, x2, y2, x1, y1);
    }
    result = 2;
}

} // namespace PrgRest
