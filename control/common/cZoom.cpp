/*
 * Fits a window of drawing coordinates to a device raster with one scale for both axes, and
 * converts points and lengths either way. SetZoomFactor stores scale, window and device size;
 * NormalizeZoom stores a scale and a widened window but leaves the device size as it was. MapPoint
 * works from the scale, the minimum corner and the device height, PointToSingle from the window
 * and device sizes, so SetZoomFactor has to run first. The length conversions go through these
 * point conversions.
 */
#include "control/common/cZoom.h"

#include <cmath>
#include <limits>

namespace {

// The nearest Long, a half to the even neighbour; false when the value is
// not finite or does not fit.
bool ZoomToLong(double v, int32_t& out)
{
    if (!std::isfinite(v))
        return false;
    const double r = std::nearbyint(v);
    // The range is checked before the cast, because casting a double that does not fit int32_t is
    // undefined.
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(r);
    return true;
}

} // namespace

void cZoom::OrderCorners(float& x1, float& y1, float& x2, float& y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

float cZoom::FitScale(float& x1, float& y1, float& x2, float& y2, int32_t width, int32_t height)
{
    // A window without width or height would divide by zero, so it gets scale 1 and its corners
    // stay unordered.
    if (x1 == x2 || y1 == y2)
        return 1.0f;
    OrderCorners(x1, y1, x2, y2);
    const float dx = x2 - x1, dy = y2 - y1;
    const float sx = static_cast<float>(width) / dx, sy = static_cast<float>(height) / dy;
    // The smaller ratio keeps the whole window on the device: 10 by 10 units on 200 by 100 give 20
    // and 10, so 10.
    return sx < sy ? sx : sy;
}

void cZoom::StoreWindow(float x1, float y1, float x2, float y2)
{
    xZoomMin = x1, yZoomMin = y1, xZoomMax = x2, yZoomMax = y2;
    WindowWidth = x2 - x1;
    WindowHeight = y2 - y1;
}

void cZoom::SetZoomFactor(int32_t ScWidth, int32_t ScHeight, float x1, float y1, float x2, float y2)
{
    fZoom = FitScale(x1, y1, x2, y2, ScWidth, ScHeight);
    DeviceWidth = ScWidth;
    DeviceHeight = ScHeight;
    StoreWindow(x1, y1, x2, y2);
}

void cZoom::NormalizeZoom(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy)
{
    if (zx1 == zx2 || zy1 == zy2)
        return;
    OrderCorners(zx1, zy1, zx2, zy2);
    const float w = zx2 - zx1, h = zy2 - zy1;
    const float a = static_cast<float>(scrwx) / w, b = static_cast<float>(scrwy) / h;
    const float scale = a < b ? a : b;
    const float sw = w * scale, sh = h * scale;
    // A window of 10 by 5 on 200 by 200 has scale 20 and covers 200 by 100, so kx = 1, ky = 2 and
    // its height grows to 10.
    const float kx = static_cast<float>(scrwx) / sw, ky = static_cast<float>(scrwy) / sh;
    // The window grows from its minimum corner.
    const float grownH = h * ky, grownW = w * kx;
    zy2 = zy1 + grownH;
    zx2 = zx1 + grownW;
    OrderCorners(zx1, zy1, zx2, zy2);
    fZoom = scale;
    StoreWindow(zx1, zy1, zx2, zy2);
}

void cZoom::PointToLong(float x1, float y1, int32_t& xl1, int32_t& yl1) { MapPoint(x1, y1, xl1, yl1); }

bool cZoom::MapPoint(float x1, float y1, int32_t& xl1, int32_t& yl1)
{
    if (fZoom == 0)
        fZoom = 1;
    const float dx = x1 - xZoomMin;
    const float tx = dx * fZoom;
    ZoomToLong(tx, xl1);
    const float dy = y1 - yZoomMin;
    const float t = dy * fZoom;
    if (OriginDownLeft)
        return ZoomToLong(t, yl1);
    // Device y counts down from the top here: height 100 and t = 30 give 70.
    return ZoomToLong(static_cast<double>(DeviceHeight) - static_cast<double>(t), yl1);
}

void cZoom::PointToSingle(int32_t xl1, int32_t yl1, float& x1, float& y1) const
{
    if (DeviceWidth == 0 || DeviceHeight == 0)
        return;
    const float fx = static_cast<float>(xl1) / static_cast<float>(DeviceWidth);
    const float px = fx * WindowWidth;
    const float x = px + xZoomMin;
    const float fy = static_cast<float>(yl1) / static_cast<float>(DeviceHeight);
    const float py = fy * WindowHeight;
    const float y = yZoomMax - py;
    if (std::isfinite(x))
        x1 = x;
    if (std::isfinite(y))
        y1 = y;
}

float cZoom::LongToSingle(int32_t lDiast) const
{
    float xa = 0, ya = 0, xb = 0, yb = 0;
    PointToSingle(0, 0, xa, ya);
    // Ten times the length is measured and divided by 10 again; a product outside the Long range
    // gives 0.
    const double ten = 10.0 * lDiast;
    if (ten < std::numeric_limits<int32_t>::min() || ten > std::numeric_limits<int32_t>::max())
        return 0;
    PointToSingle(0, static_cast<int32_t>(ten), xb, yb);
    const float dx = xa - xb, dy = ya - yb;
    const float d = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    return d / 10;
}

int32_t cZoom::SingleToLong(float Diast)
{
    // A length whose tenfold value overflows gives 0.
    const float ten = 10 * Diast;
    if (!std::isfinite(ten))
        return 0;
    int32_t xa = 0, ya = 0, xb = 0, yb = 0;
    // The length is measured along y: an end mapped past the Long range
    // gives no length (a circle so large would otherwise come out as a
    // small one measured from an end left at 0).
    if (!MapPoint(0, 0, xa, ya) || !MapPoint(0, ten, xb, yb))
        return 0;
    // With fZoom 2, height 100, yZoomMin 0 and y downwards, a length of 1.23 has its ends at 100
    // and 75; 25 / 10 = 2.5 rounds to the even 2.
    const double dx = static_cast<double>(xa) - xb, dy = static_cast<double>(ya) - yb;
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy) / 10);
    int32_t out = 0;
    ZoomToLong(d, out);
    return out;
}
