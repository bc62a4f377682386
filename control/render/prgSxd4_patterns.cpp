#include "control/render/prgSxd4_patterns.h"

#include "control/common/LibMetafile.h"
#include "control/common/cGeomLib.h"
#include "control/common/prgGlobals.h"
#include "control/render/prgNew2.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace prgSxd4 {

namespace {

// More lines, dashes or cells than this in one repaint come only from
// damaged or absurd patterns; what would go beyond it is refused rather
// than drawn for ever.
constexpr double kMaxPieces = 500'000;
// Solid lines this close (device pixels, measured across them) leave no
// pixel free between them at any angle; denser ones are thinned to it.
constexpr double kSolidLineSpacing = 0.7;

// Takes n pieces from what the repaint has left (the call's own count when
// the mapping carries none); false when they are more.
bool TakePieces(const DeviceMapping& d, double& own, double n)
{
    double& used = d.pieces ? *d.pieces : own;
    if (!std::isfinite(n) || used + n > kMaxPieces)
        return false;
    used += n;
    return true;
}

// How far the device moves for one drawing unit near a point: pixels in x
// and y for a unit along x (xx, yx) and along y (xy, yy).
struct Linear {
    double xx = 0, xy = 0, yx = 0, yy = 0;
};

// Measured over a distance long enough that whole pixels do not blur it;
// each try grows the distance at most a thousandfold, so no probe lands
// far outside the device.
Linear LinearPart(const DeviceMapping& d, double cx, double cy, double size)
{
    double L = size > 0 && std::isfinite(size) ? size : 1;
    Linear m;
    for (int i = 0; i < 8; ++i) {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        WorldToDevice(d, static_cast<float>(cx), static_cast<float>(cy), x0, y0);
        WorldToDevice(d, static_cast<float>(cx + L), static_cast<float>(cy), x1, y1);
        WorldToDevice(d, static_cast<float>(cx), static_cast<float>(cy + L), x2, y2);
        m = {(double(x1) - x0) / L, (double(x2) - x0) / L, (double(y1) - y0) / L, (double(y2) - y0) / L};
        const double reach = std::max(std::fabs(double(x1) - x0) + std::fabs(double(y1) - y0),
                                      std::fabs(double(x2) - x0) + std::fabs(double(y2) - y0));
        if (reach >= 1024)
            break;
        L *= reach >= 1 ? 2048 / reach : 1024;
    }
    return m;
}

// The whole numbers from lo to hi that k divides, and one more beyond
// each end when k is above 1, so that thinned lines reach the box's edges
// as the lines they stand for did: the first and how many.
void Multiples(double lo, double hi, double k, double& first, double& count)
{
    if (k > 1) {
        lo -= k;
        hi += k;
    }
    first = std::ceil(lo / k) * k;
    count = first > hi ? 0 : std::floor((hi - first) / k) + 1;
}

double Sgn(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

void Dot(const DeviceMapping& d, double x, double y, int32_t colour)
{
    int32_t px = 0, py = 0;
    WorldToDevice(d, static_cast<float>(x), static_cast<float>(y), px, py);
    gdi::SetPixelV(d.hdc, px, py, static_cast<gdi::COLORREF>(colour));
}

void Segment(const DeviceMapping& d, double x1, double y1, double x2, double y2, int32_t colour)
{
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    WorldToDevice(d, static_cast<float>(x1), static_cast<float>(y1), ax, ay);
    WorldToDevice(d, static_cast<float>(x2), static_cast<float>(y2), bx, by);
    if (ax == bx && ay == by) {
        gdi::SetPixelV(d.hdc, ax, ay, static_cast<gdi::COLORREF>(colour));
        return;
    }
    gdi::MoveToEx(d.hdc, ax, ay);
    gdi::LineTo(d.hdc, bx, by);
}

// How far the box's corners reach from (ox, oy) along the direction a and
// across it: behind and ahead, to the right and to the left. Measured from
// (ox, oy) itself, or, for a part of a box that need not hold it, from the
// nearest corner (a reach behind may then be negative: the part begins
// ahead).
struct Reach {
    double eMinus = 0, ePlus = 0, cMinus = 0, cPlus = 0;
};
Reach ReachOf(const float (&cx)[4], const float (&cy)[4], double ox, double oy, double ca, double sa,
              bool fromOrigin = true)
{
    Reach r;
    for (int i = 0; i < 4; ++i) {
        const double u = (cx[i] - ox) * ca + (cy[i] - oy) * sa;
        const double v = -(cx[i] - ox) * sa + (cy[i] - oy) * ca;
        if (i == 0 && !fromOrigin) {
            r = {-u, u, -v, v};
            continue;
        }
        r.eMinus = std::max(r.eMinus, -u);
        r.ePlus = std::max(r.ePlus, u);
        r.cMinus = std::max(r.cMinus, -v);
        r.cPlus = std::max(r.cPlus, v);
    }
    return r;
}

// The part of the world box (min x, min y)-(max x, max y) that the picture
// shows, a few pixels wider: false on a metafile or any device without a
// picture of pixels, where the whole box is drawn. The device mapping is
// affine; it is measured near the view itself, so that a box far larger
// than the view does not blur it. An empty part leaves min above max.
bool SeenPart(const DeviceMapping& d, float& minX, float& minY, float& maxX, float& maxY)
{
    int64_t pixelsX = 0, pixelsY = 0;
    if (!PixelPictureSize(d.hdc, pixelsX, pixelsY))
        return false;
    const double width = double(pixelsX), height = double(pixelsY);
    constexpr double margin = 8;
    const double corners[4][2] = {{-margin, -margin}, {width + margin, -margin}, {-margin, height + margin},
                                  {width + margin, height + margin}};
    double wx = (double(minX) + maxX) / 2, wy = (double(minY) + maxY) / 2;
    double loX = 0, loY = 0, hiX = 0, hiY = 0;
    for (int pass = 0; pass < 3; ++pass) {
        // The point as the mapping takes it, in single precision.
        wx = static_cast<float>(wx);
        wy = static_cast<float>(wy);
        const Linear lin = LinearPart(d, wx, wy, 1);
        const double det = lin.xx * lin.yy - lin.xy * lin.yx;
        if (!std::isfinite(det) || det == 0)
            return false;
        int32_t x0 = 0, y0 = 0;
        WorldToDevice(d, static_cast<float>(wx), static_cast<float>(wy), x0, y0);
        auto world = [&](double X, double Y, double& x, double& y) {
            const double dX = X - x0, dY = Y - y0;
            x = wx + (lin.yy * dX - lin.xy * dY) / det;
            y = wy + (-lin.yx * dX + lin.xx * dY) / det;
        };
        for (int i = 0; i < 4; ++i) {
            double x = 0, y = 0;
            world(corners[i][0], corners[i][1], x, y);
            loX = i == 0 ? x : std::min(loX, x);
            hiX = i == 0 ? x : std::max(hiX, x);
            loY = i == 0 ? y : std::min(loY, y);
            hiY = i == 0 ? y : std::max(hiY, y);
        }
        if (!std::isfinite(loX) || !std::isfinite(hiX) || !std::isfinite(loY) || !std::isfinite(hiY))
            return false;
        // Measure again at the view's middle.
        world(width / 2, height / 2, wx, wy);
    }
    minX = static_cast<float>(std::max<double>(minX, loX));
    maxX = static_cast<float>(std::min<double>(maxX, hiX));
    minY = static_cast<float>(std::max<double>(minY, loY));
    maxY = static_cast<float>(std::min<double>(maxY, hiY));
    return true;
}

} // namespace

bool PixelPictureSize(gdi::HDC hdc, int64_t& width, int64_t& height)
{
    width = gdi::GetDeviceCaps(hdc, gdi::HORZRES);
    height = gdi::GetDeviceCaps(hdc, gdi::VERTRES);
    return width > 0 && height > 0 && !LibMetafile::IsMetafileDC(hdc) && gdi::GetMapMode(hdc) == gdi::MM_TEXT;
}

std::vector<gdi::Point> PolygonInBox(std::span<const gdi::Point> points, int64_t minX, int64_t minY, int64_t maxX,
                                     int64_t maxY)
{
    std::vector<gdi::Point> out(points.begin(), points.end());
    const double lo[2] = {double(minX), double(minY)}, hi[2] = {double(maxX), double(maxY)};
    bool beyond = false;
    for (const gdi::Point& p : points)
        beyond = beyond || p.x < lo[0] || p.x > hi[0] || p.y < lo[1] || p.y > hi[1];
    if (!beyond)
        return out;
    // Cut against each side of the box in turn; a cut keeps the winding of
    // every point inside the box.
    std::vector<std::array<double, 2>> poly, next;
    for (const gdi::Point& p : points)
        poly.push_back({double(p.x), double(p.y)});
    for (int axis = 0; axis < 2; ++axis)
        for (const bool upper : {false, true}) {
            const double edge = upper ? hi[axis] : lo[axis];
            auto inside = [&](const std::array<double, 2>& p) { return upper ? p[axis] <= edge : p[axis] >= edge; };
            next.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const auto& a = poly[i];
                const auto& b = poly[(i + 1) % poly.size()];
                if (inside(a))
                    next.push_back(a);
                if (inside(a) != inside(b)) {
                    const double t = (edge - a[axis]) / (b[axis] - a[axis]);
                    std::array<double, 2> c{};
                    c[axis] = edge;
                    c[1 - axis] = a[1 - axis] + t * (b[1 - axis] - a[1 - axis]);
                    next.push_back(c);
                }
            }
            poly.swap(next);
        }
    out.clear();
    // Nothing of it in the box: an outline of no area, whose region is
    // empty (no region at all would clip nothing).
    if (poly.size() < 3)
        return std::vector<gdi::Point>(3, gdi::Point{static_cast<int32_t>(lo[0]), static_cast<int32_t>(lo[1])});
    for (const auto& p : poly)
        out.push_back({static_cast<int32_t>(std::nearbyint(p[0])), static_cast<int32_t>(std::nearbyint(p[1]))});
    return out;
}

std::vector<gdi::Point> PolygonOnPicture(gdi::HDC hdc, std::span<const gdi::Point> points)
{
    int64_t width = 0, height = 0;
    if (points.empty() || !PixelPictureSize(hdc, width, height))
        return std::vector<gdi::Point>(points.begin(), points.end());
    return PolygonInBox(points, -kRegionMargin, -kRegionMargin, width - 1 + kRegionMargin, height - 1 + kRegionMargin);
}

bool TakePatternPieces(const DeviceMapping& d, double n)
{
    double own = 0;
    return TakePieces(d, own, n);
}

void TransformDevicePoint(int32_t& x, int32_t& y, const LibMath::Matrix& m, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cGeomLib own;
    cGeomLib* g = parts.GeomLib;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    (g ? g : &own)->TransformPoint(fx, fy, m);
    x = prgNew2::NearestLong(fx);
    y = prgNew2::NearestLong(fy);
}

void WorldToDevice(const DeviceMapping& d, float x, float y, int32_t& px, int32_t& py)
{
    cModSxd* sxd = prgGlobals::PartsOf(d.klIndex).ModSxd;
    if (sxd)
        sxd->Links().SxdLngPoint(x, y, px, py);
    else {
        px = prgNew2::NearestLong(x);
        py = prgNew2::NearestLong(y);
    }
    if (d.printTransformOn && d.printMatrix)
        TransformDevicePoint(px, py, *d.printMatrix, d.klIndex);
    px = prgNew2::MarginShifted(px, d.leftMargin);
    py = prgNew2::MarginShifted(py, d.topMargin);
}

int32_t DeviceNearestColor(gdi::HDC hdc, int32_t colour)
{
    if (LibMetafile::IsMetafileDC(hdc))
        return colour;
    return static_cast<int32_t>(gdi::GetNearestColor(hdc, static_cast<gdi::COLORREF>(colour)));
}

bool FillRectSolid(gdi::HDC hdc, int32_t colour, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (hdc == 0)
        return false;
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(DeviceNearestColor(hdc, colour)));
    const gdi::HGDIOBJ old = gdi::SelectObject(hdc, brush);
    const bool ok = gdi::FillRect(hdc, gdi::Rect{x, y, x + width, y + height}, brush);
    if (old)
        gdi::SelectObject(hdc, old);
    gdi::DeleteObject(brush);
    return ok;
}

bool DrawHatchPatternLines(const DeviceMapping& d, const HatchPattern& pattern, float minX, float minY, float maxX,
                           float maxY, float rotation, float& scale, int32_t patternColour)
{
    const size_t lines = static_cast<size_t>(std::max(pattern.lineCount, 0));
    if (pattern.angle.size() <= lines || pattern.dashes.size() <= lines)
        return false;
    const double cxm = (double(minX) + maxX) / 2, cym = (double(minY) + maxY) / 2;
    const float cx[4] = {minX, maxX, maxX, minX}, cy[4] = {minY, minY, maxY, maxY};
    std::vector<float> angle(pattern.angle), ox(pattern.originX), oy(pattern.originY);
    if (rotation != 0) {
        LibMath::Matrix m(3, 3);
        int16_t status = 0;
        LibMath::MatRotateAbout(rotation, 0, 0, status, m);
        for (size_t i = 1; i <= lines; ++i) {
            angle[i] += rotation;
            LibMath::TransformPointMul(ox[i], oy[i], m);
        }
    }
    if (scale < 0) {
        // Fit: |scale| periods of the longest period across the box, the
        // box measured about its own centre.
        double period = 0, extent = 0;
        for (size_t i = 1; i <= lines; ++i) {
            double p = 0;
            for (float dash : pattern.dashes[i])
                p += std::fabs(dash);
            if (pattern.dashes[i].empty())
                p = pattern.offsetY[i];
            period = std::max(period, p);
            const Reach r = ReachOf(cx, cy, cxm, cym, LibMath::CosDeg(angle[i]), LibMath::SinDeg(angle[i]));
            extent = std::max({extent, r.eMinus + r.ePlus, r.cMinus + r.cPlus});
        }
        const double fit = extent / (std::fabs(double(scale)) * period);
        if (!std::isfinite(fit) || fit == 0)
            return false;
        scale = static_cast<float>(fit);
    }
    const double f = scale;
    if (f == 0)
        return false;
    // Pieces shorter than a pixel are not drawn one by one: a dash below a
    // pixel is the dot it shows as; a line whose whole period is below a
    // pixel shows as one stroke; solid lines closer than a pixel are thinned.
    const Linear lin = LinearPart(d, cxm, cym, std::max(double(maxX) - minX, double(maxY) - minY));
    // The lines keep their places, measured from the whole box, and are
    // drawn across the part of it that the picture shows: a box seen close
    // up would otherwise need more pieces than a repaint may draw, and its
    // hatch would vanish.
    float sMinX = minX, sMinY = minY, sMaxX = maxX, sMaxY = maxY;
    const bool part = SeenPart(d, sMinX, sMinY, sMaxX, sMaxY);
    if (part && (sMinX > sMaxX || sMinY > sMaxY))
        return true;
    const float seenX[4] = {sMinX, sMaxX, sMaxX, sMinX}, seenY[4] = {sMinY, sMinY, sMaxY, sMaxY};
    const double det = std::fabs(lin.xx * lin.yy - lin.xy * lin.yx);
    double own = 0;
    for (size_t i = 1; i <= lines; ++i) {
        const double a = angle[i];
        const double ca = LibMath::CosDeg(static_cast<float>(a)), sa = LibMath::SinDeg(static_cast<float>(a));
        const double Ox = ox[i] * f + cxm, Oy = oy[i] * f + cym;
        const Reach r = ReachOf(seenX, seenY, Ox, Oy, ca, sa, !part);
        auto rot = [&](double u, double v, double& x, double& y) {
            x = u * ca - v * sa;
            y = u * sa + v * ca;
        };
        const double dy = pattern.offsetY[i], dx = pattern.offsetX[i];
        const double spacing = dy * f;
        if (spacing == 0)
            return false;
        // Pixels per drawing unit along the line and across it.
        const double along = std::hypot(lin.xx * ca + lin.xy * sa, lin.yx * ca + lin.yy * sa);
        const double across = along > 0 ? det / along : 0;
        const double spacingPixels = std::fabs(spacing) * across;
        // Of solid lines every k-th by index, so that the lines drawn stay
        // where they were from one repaint to the next.
        const double k = spacingPixels > 0 && spacingPixels < kSolidLineSpacing
                             ? std::floor(kSolidLineSpacing / spacingPixels)
                             : 1;
        const std::vector<float>& dashes = pattern.dashes[i];
        if (!dashes.empty()) {
            double T = 0;
            for (float dash : dashes)
                T += std::fabs(dash * f);
            if (T == 0)
                return false;
            const double n0 = std::floor(-(Sgn(dy) * 0.5 + r.cMinus / spacing));
            const double n1 = std::floor(Sgn(dy) * 0.5 + r.cPlus / spacing);
            const double s0 = std::floor(-r.eMinus / T - 0.5), s1 = std::floor(r.ePlus / T + 0.5);
            const bool drawn = std::any_of(dashes.begin(), dashes.end(), [](float dash) { return dash >= 0; });
            if (drawn && T * along < 1) {
                // Every pixel along the line gets a dash: one stroke from
                // the first period's start to the last one's end.
                double first = 0, count = 0;
                Multiples(std::min(n0, n1), std::max(n0, n1), k, first, count);
                if (!TakePieces(d, own, count))
                    return false;
                const double sLo = std::min(s0, s1), sHi = std::max(s0, s1);
                for (double m = 0; m < count; ++m) {
                    const double N = first + m * k;
                    const double g = dx * N * f;
                    const double G = T * std::nearbyint(g / T);
                    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    rot(g + T * sLo - G, dy * N * f, x1, y1);
                    rot(g + T * (sHi + 1) - G, dy * N * f, x2, y2);
                    Segment(d, x1 + Ox, y1 + Oy, x2 + Ox, y2 + Oy, patternColour);
                }
                continue;
            }
            if (!TakePieces(d, own,
                            (std::fabs(n1 - n0) + 1) * (std::fabs(s1 - s0) + 1) * static_cast<double>(dashes.size())))
                return false;
            const double nStep = n1 >= n0 ? 1 : -1, sStep = s1 >= s0 ? 1 : -1;
            for (double N = n0;; N += nStep) {
                const double g = dx * N * f;
                const double G = T * std::nearbyint(g / T);
                for (double S = s0;; S += sStep) {
                    double x = 0, y = 0;
                    rot(g + T * S - G, dy * N * f, x, y);
                    x += Ox;
                    y += Oy;
                    for (float dash : dashes) {
                        const double length = std::fabs(dash * f);
                        double ex = 0, ey = 0;
                        rot(length, 0, ex, ey);
                        ex += x;
                        ey += y;
                        if (dash >= 0) {
                            if (length * along < 1)
                                Dot(d, x, y, patternColour);
                            else
                                Segment(d, x, y, ex, ey, patternColour);
                        }
                        x = ex;
                        y = ey;
                    }
                    if (S == s1)
                        break;
                }
                if (N == n1)
                    break;
            }
        } else {
            // Lines without dashes cover the box whichever way the spacing
            // points.
            const double a0 = std::nearbyint(-r.cMinus / spacing), a1 = std::nearbyint(r.cPlus / spacing);
            double first = 0, count = 0;
            Multiples(std::min(a0, a1), std::max(a0, a1), k, first, count);
            if (!TakePieces(d, own, count))
                return false;
            for (double m = 0; m < count; ++m) {
                const double N = first + m * k;
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                rot(-r.eMinus, spacing * N, x1, y1);
                rot(r.ePlus, spacing * N, x2, y2);
                Segment(d, x1 + Ox, y1 + Oy, x2 + Ox, y2 + Oy, patternColour);
            }
        }
    }
    return true;
}

bool DrawExVectorPattern(const DeviceMapping& d, const ExVectorPattern& pattern, float minX, float minY, float maxX,
                         float maxY, bool stretchX, bool stretchY, float anchorX, float anchorY, float rotation,
                         float scale, int32_t backgroundColour, int32_t patternColour)
{
    LibMath::OrderRectS(minX, minY, maxX, maxY);
    const float f = scale <= 0 ? 1.0f : scale;
    LibMath::Matrix m(3, 3);
    bool transform = MakeRotationScaleMatrix(rotation, f, m, d.klIndex);
    m(3, 1) += anchorX;
    m(3, 2) += anchorY;
    if (anchorX != 0 || anchorY != 0)
        transform = true;
    float cw = pattern.cellWidth, ch = pattern.cellHeight;
    if (cw == 0 && ch == 0)
        cw = ch = 1;
    const double W = double(cw) * f, H = double(ch) * f;
    if (W == 0 || H == 0)
        return false;
    auto dist = [&](float x, float y) {
        return std::hypot(double(x) - anchorX, double(y) - anchorY);
    };
    const double kx = std::max(LibMath::CeilTol(static_cast<float>(dist(minX, minY) / W)),
                               LibMath::CeilTol(static_cast<float>(dist(maxX, maxY) / W))) + 1.0;
    const double ky = std::max(LibMath::CeilTol(static_cast<float>(dist(maxX, minY) / H)),
                               LibMath::CeilTol(static_cast<float>(dist(minX, maxY) / H))) + 1.0;
    const size_t elements = static_cast<size_t>(std::max(pattern.elementCount, 0));
    if (!std::isfinite(kx) || !std::isfinite(ky) || pattern.kind.size() <= elements ||
        pattern.coordinates.size() <= elements)
        return false;
    const int32_t Kx = static_cast<int32_t>(std::min(std::fabs(kx), 1e9)),
                  Ky = static_cast<int32_t>(std::min(std::fabs(ky), 1e9));
    // Column j (row k) stands at the offset sgn(j) (|j| - 1) cells: 1, 0
    // and -1 all at the anchor's own.
    auto offset = [](int32_t j, float cell, float origin) {
        const int32_t s = j > 0 ? 1 : (j < 0 ? -1 : 0);
        return static_cast<float>(s * (std::abs(j) - 1)) * cell + origin;
    };
    // The indices from -K to K (or 1 alone) whose offsets lie from lo to hi
    // cells.
    auto indices = [](int32_t K, bool one, double lo, double hi) {
        std::vector<int32_t> out;
        auto take = [&](int64_t from, int64_t to) {
            for (int64_t j = from; j <= to; ++j)
                out.push_back(static_cast<int32_t>(j));
        };
        if (one) {
            if (lo <= 0 && 0 <= hi)
                out.push_back(1);
            return out;
        }
        const int64_t a = static_cast<int64_t>(std::max(std::floor(lo), -2e9)),
                      b = static_cast<int64_t>(std::min(std::ceil(hi), 2e9));
        take(std::max<int64_t>(-K, a - 1), std::min<int64_t>(-1, b - 1));  // offsets j + 1
        if (a <= 0 && 0 <= b)
            take(0, 0);
        take(std::max<int64_t>(1, a + 1), std::min<int64_t>(K, b + 1));    // offsets j - 1
        return out;
    };
    // Only the cells that reach into the part of the box the picture shows:
    // the seen part taken back into the pattern's own units, widened by the
    // symbol's reach and a cell on each side.
    double uLo = -1e300, uHi = 1e300, vLo = -1e300, vHi = 1e300;
    float sMinX = minX, sMinY = minY, sMaxX = maxX, sMaxY = maxY;
    if (SeenPart(d, sMinX, sMinY, sMaxX, sMaxY)) {
        if (sMinX > sMaxX || sMinY > sMaxY)
            return true;
        const double m11 = transform ? m(1, 1) : 1, m12 = transform ? m(1, 2) : 0, m21 = transform ? m(2, 1) : 0,
                     m22 = transform ? m(2, 2) : 1, m31 = transform ? m(3, 1) : 0, m32 = transform ? m(3, 2) : 0;
        const double det = m11 * m22 - m21 * m12;
        if (std::isfinite(det) && det != 0) {
            double eMinX = 0, eMaxX = 0, eMinY = 0, eMaxY = 0;
            for (size_t i = 1; i <= elements; ++i) {
                const std::vector<float>& e = pattern.coordinates[i];
                if (pattern.kind[i] == 3 && e.size() >= 3) {
                    const double rx = std::fabs(e[2]), ry = e.size() >= 4 ? std::fabs(e[3]) : rx;
                    eMinX = std::min(eMinX, e[0] - rx);
                    eMaxX = std::max(eMaxX, e[0] + rx);
                    eMinY = std::min(eMinY, e[1] - ry);
                    eMaxY = std::max(eMaxY, e[1] + ry);
                } else {
                    for (size_t c = 0; c + 1 < e.size(); c += 2) {
                        eMinX = std::min<double>(eMinX, e[c]);
                        eMaxX = std::max<double>(eMaxX, e[c]);
                        eMinY = std::min<double>(eMinY, e[c + 1]);
                        eMaxY = std::max<double>(eMaxY, e[c + 1]);
                    }
                }
            }
            const float wx[4] = {sMinX, sMaxX, sMaxX, sMinX}, wy[4] = {sMinY, sMinY, sMaxY, sMaxY};
            for (int c = 0; c < 4; ++c) {
                const double x = ((wx[c] - m31) * m22 - (wy[c] - m32) * m21) / det;
                const double y = (-(wx[c] - m31) * m12 + (wy[c] - m32) * m11) / det;
                uLo = c == 0 ? x : std::min(uLo, x);
                uHi = c == 0 ? x : std::max(uHi, x);
                vLo = c == 0 ? y : std::min(vLo, y);
                vHi = c == 0 ? y : std::max(vHi, y);
            }
            auto cells = [](double lo, double hi, double origin, double eLo, double eHi, double cell, double& a,
                            double& b) {
                a = (lo - origin - eHi) / cell;
                b = (hi - origin - eLo) / cell;
                if (a > b)
                    std::swap(a, b);
                a -= 1;
                b += 1;
            };
            double a = 0, b = 0;
            cells(uLo, uHi, pattern.originX, eMinX, eMaxX, cw, a, b);
            uLo = a;
            uHi = b;
            cells(vLo, vHi, pattern.originY, eMinY, eMaxY, ch, a, b);
            vLo = a;
            vHi = b;
            if (!std::isfinite(uLo) || !std::isfinite(uHi) || !std::isfinite(vLo) || !std::isfinite(vHi))
                uLo = vLo = -1e300, uHi = vHi = 1e300;
        }
    }
    const double colCount = stretchX ? 1 : 2 * double(Kx) + 1, rowCount = stretchY ? 1 : 2 * double(Ky) + 1;
    const double seenCols = std::min(colCount, uHi - uLo + 3), seenRows = std::min(rowCount, vHi - vLo + 3);
    double counted = 0;
    if (!TakePieces(d, counted, seenCols * seenRows * static_cast<double>(std::max<size_t>(elements, 1))))
        return false;
    const std::vector<int32_t> cols = indices(Kx, stretchX, uLo, uHi), rows = indices(Ky, stretchY, vLo, vHi);
    cGeomLib own;
    cGeomLib* gl = prgGlobals::PartsOf(d.klIndex).GeomLib;
    cGeomLib& g = gl ? *gl : own;
    auto toView = [&](float x, float y, int32_t& px, int32_t& py) {
        if (transform)
            g.TransformPoint(x, y, m);
        cModSxd* sxd = prgGlobals::PartsOf(d.klIndex).ModSxd;
        if (sxd)
            sxd->Links().SxdLngPoint(x, y, px, py);
        else {
            px = static_cast<int32_t>(std::lrint(x));
            py = static_cast<int32_t>(std::lrint(y));
        }
    };
    auto toDevice = [&](int32_t& px, int32_t& py) {
        if (d.printTransformOn && d.printMatrix)
            TransformDevicePoint(px, py, *d.printMatrix, d.klIndex);
        px += d.leftMargin;
        py += d.topMargin;
    };
    for (size_t i = 1; i <= elements; ++i) {
        const std::vector<float>& e = pattern.coordinates[i];
        const size_t c = e.size();
        if (c == 0)
            continue;
        const int16_t kind = pattern.kind[i];
        const int32_t penColour =
            DeviceNearestColor(d.hdc, pattern.penColour[i] == -1 ? patternColour : pattern.penColour[i]);
        const gdi::HGDIOBJ pen = gdi::CreatePen(pattern.penStyle[i], pattern.penWidth[i],
                                                static_cast<gdi::COLORREF>(penColour));
        const gdi::HGDIOBJ oldPen = gdi::SelectObject(d.hdc, pen);
        gdi::HGDIOBJ brush = 0, oldBrush = 0;
        if ((kind == 2 && pattern.fillColour[i] != -1 && c % 2 == 0) || kind == 3) {
            const int32_t fill = pattern.fillColour[i] == -1 ? backgroundColour : pattern.fillColour[i];
            brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(DeviceNearestColor(d.hdc, fill)));
            oldBrush = gdi::SelectObject(d.hdc, brush);
        }
        for (const int32_t j : cols) {
            const float X0 = offset(j, cw, pattern.originX);
            for (const int32_t k : rows) {
                const float Y0 = offset(k, ch, pattern.originY);
                if ((kind == 1 || kind == 2) && c % 2 == 0) {
                    std::vector<gdi::Point> pts(c / 2);
                    for (size_t p = 0; p < pts.size(); ++p) {
                        toView(X0 + e[2 * p], Y0 + e[2 * p + 1], pts[p].x, pts[p].y);
                        toDevice(pts[p].x, pts[p].y);
                    }
                    if (kind == 1) {
                        if (c <= 2) {
                            gdi::SetPixelV(d.hdc, pts[0].x, pts[0].y, static_cast<gdi::COLORREF>(penColour));
                        } else {
                            gdi::MoveToEx(d.hdc, pts[0].x, pts[0].y);
                            for (size_t p = 1; p < pts.size(); ++p)
                                gdi::LineTo(d.hdc, pts[p].x, pts[p].y);
                        }
                    } else if (brush) {
                        gdi::Polygon(d.hdc, pts);
                    }
                } else if (kind == 3 && c >= 3) {
                    int32_t px = 0, py = 0;
                    toView(X0 + e[0], Y0 + e[1], px, py);
                    int32_t rx = DistToPixelsX(e[2] * f, d.klIndex);
                    int32_t ry = c == 3 ? rx : DistToPixelsY(e[3] * f, d.klIndex);
                    if (rx == 0)
                        rx = 1;
                    if (ry == 0)
                        ry = 1;
                    int32_t x1 = px - rx, y1 = py - ry, x2 = px + rx, y2 = py + ry;
                    toDevice(x1, y1);
                    toDevice(x2, y2);
                    gdi::Ellipse(d.hdc, x1, y1, x2, y2);
                }
            }
        }
        if (brush) {
            gdi::SelectObject(d.hdc, oldBrush);
            gdi::DeleteObject(brush);
        }
        gdi::SelectObject(d.hdc, oldPen);
        gdi::DeleteObject(pen);
    }
    return true;
}

} // namespace prgSxd4
