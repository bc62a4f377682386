// Styled outlines: a line style laid along a whole ellipse or polyline
// instead of restarting on every side. The outline is unrolled onto a
// straight line, the pattern centred on it (both ends carry half the
// remainder), and every dash mapped back onto the outline.
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/store/prgSxd4_store.h"

#include <cmath>

// Draws dashes along a curve by working in distances from its start. Both outline methods take the
// pattern length from the shared style table, count the whole repeats that fit, and hand
// LayPattern a callback that receives the start and end distance of a piece. The callback turns
// distances into points, by angle for an ellipse and by side for a polyline, and applies the
// matrix last if asked. A result of 0 means nothing was drawn, -1 that the outline is done.
void cModSxd2::DegreesToXY(float CenterX, float CenterY, float theta, float radiusX, float radiusY, float& x,
                           float& y)
{
    static thread_local cGeomLib geom;
    float s1 = 0, s2 = 0;
    // The signs work out to x = CenterX + radiusX sin(theta) and y = CenterY - radiusY cos(theta):
    // 0 degrees is the point at CenterY - radiusY, 90 degrees the one at CenterX + radiusX.
    geom.SinDeg(-theta, s1);
    geom.SinDeg(theta + 90, s2);
    x = CenterX - radiusX * s1;
    y = CenterY - radiusY * s2;
}

int16_t cModSxd2::DrawStyleEllipse(float xc, float yc, float aR, float bR, int16_t nVert, int16_t atr, int16_t pax,
                                   int16_t iDrawStyle, int16_t iTrans, const LibMath::Matrix& mat2d)
{
    if (LtypeCount == 0)
        GetLtype();
    const int16_t s = iDrawStyle;
    // Styles count from 1, and this check must come before the style indexes LtypeLength.
    if (s > LtypeCount || s < 1)
        return 0;
    cGeomLib& geom = NeedPart(parts_.GeomLib);
    float T = 0;
    geom.EllipsePerimeter(aR, bR, T);
    const float P = LtypeLength[static_cast<size_t>(s)] * LtypeScale;
    if (P <= 0 || T <= 0 || nVert <= 0)
        return 0; // a pattern of no length draws plain
    // A perimeter of 100 and a pattern of 30 give 3 repeats and a rest of 5 at each end.
    const double n = std::floor(double(T) / P);
    const auto rest = static_cast<float>((double(T) - double(P) * n) / 2);
    // Degrees per unit of perimeter: with T = 720 a dash from 10 to 20 spans 5 to 10 degrees.
    // Equal lengths become equal angles, which is exact for a circle and approximate for a
    // flattened ellipse.
    const float u = 360 / T;
    const float L = T / nVert;
    if (L == 0)
        return 0;
    // Bounds the work for a tiny pattern: on a perimeter of 100 pixels, more than 118 repeats are
    // refused.
    if (n + 2 > double(prgSxd4::DistToPixelsX(T, klIndex())) + 20)
        return 0;
    PainterCalls& p = Painter();
    auto chord = [&](float a, float b) {
        float ax = 0, ay = 0, bx = 0, by = 0;
        DegreesToXY(xc, yc, a, aR, bR, ax, ay);
        DegreesToXY(xc, yc, b, aR, bR, bx, by);
        if (iTrans != 0) {
            LibMath::TransformPoint(ax, ay, mat2d);
            LibMath::TransformPoint(bx, by, mat2d);
        }
        p.SxdLineEx(ax, ay, bx, by, atr, pax, 0);
    };
    LayPattern(s, n, rest, [&](float x1, float x2) {
        const float d = x2 - x1;
        if (d <= L) {
            chord(u * x1, u * x2);
            return;
        }
        // A dash longer than L is split so that it follows the curve: with L = 4 a dash of 10
        // becomes two chords of 4 and a last one of 2.
        const auto m = static_cast<int64_t>(std::floor(double(d) / L));
        for (int64_t i = 1; i <= m; ++i)
            chord(u * (x1 + float(i - 1) * L), u * (x1 + float(i) * L));
        if (static_cast<float>(float(m) * L) < d)
            chord(u * (x1 + float(m) * L), u * x2);
    });
    return -1;
}

int16_t cModSxd2::DrawStyleShape(const std::vector<float>& xV, const std::vector<float>& yV, int16_t atr,
                                 int16_t pax, int16_t iDrawStyle, int16_t iTrans, const LibMath::Matrix& mat2d,
                                 int16_t fShape, int16_t fClosed)
{
    if (LtypeCount == 0)
        GetLtype();
    const int16_t s = iDrawStyle;
    if (s > LtypeCount || s < 1)
        return 0;
    // Working copies, since closing the outline changes the points. Points count from 1; element 0
    // is not used.
    std::vector<float> x = xV, y = yV;
    if (y.size() < x.size())
        y.resize(x.size(), 0.0f);
    if (x.size() < 3) // fewer than two points from index 1
        return 0;
    size_t n = x.size() - 1;
    cGeomLib& geom = NeedPart(parts_.GeomLib);
    // The flags use -1 for true. A closed shape whose end is away from its start gains a closing
    // side; with fClosed unset the last point is moved onto the first and the count stays.
    if (fShape == -1) {
        int16_t same = 0;
        geom.PointsCoincide(x[n], y[n], x[1], y[1], same);
        if (fClosed == -1 && same != -1) {
            x.resize(n + 1);
            // y may be longer than x; cutting it makes the pushed value land at n + 1 in both.
            y.resize(n + 1);
            x.push_back(x[1]);
            y.push_back(y[1]);
            ++n;
        } else if (fClosed != -1) {
            x[n] = x[1];
            y[n] = y[1];
        }
    }
    // Entry i describes the side from point i to point i + 1, so n points fill entries 1 to n - 1.
    std::vector<float> side(n + 1, 0.0f), dir(n + 1, 0.0f);
    float T = 0;
    for (size_t i = 2; i <= n; ++i) {
        geom.Distance(x[i - 1], y[i - 1], x[i], y[i], side[i - 1]);
        T += side[i - 1];
        geom.AngleOfPoint(x[i], y[i], x[i - 1], y[i - 1], dir[i - 1]);
    }
    const float P = LtypeLength[static_cast<size_t>(s)] * LtypeScale;
    if (T == 0 || P <= 0)
        return 0; // nothing to lay, or a pattern of no length: plain
    PainterCalls& p = Painter();
    auto segment = [&](float ax, float ay, float bx, float by) {
        if (iTrans != 0) {
            LibMath::TransformPoint(ax, ay, mat2d);
            LibMath::TransformPoint(bx, by, mat2d);
        }
        p.SxdLineEx(ax, ay, bx, by, atr, pax, 0);
    };
    const double reps = std::floor(double(T) / P);
    const auto rest = static_cast<float>((double(T) - double(P) * reps) / 2);
    // Too dense a pattern is replaced here by the plain sides, and the result is still -1; the
    // ellipse returns 0 in that case.
    if (reps + 2 > double(prgSxd4::DistToPixelsX(T, klIndex())) + 20) {
        for (size_t i = 2; i <= n; ++i)
            segment(x[i - 1], y[i - 1], x[i], y[i]);
    } else {
        // The side holding position v and the offset into it.
        auto locate = [&](float v, size_t& at, float& offset) {
            float acc = 0;
            for (size_t i = 1; i < n; ++i) {
                const float before = acc;
                acc += side[i];
                // With sides of 30 and 50, position 45 is side 2, offset 15; position 30 stays on
                // side 1 as its end.
                if (acc >= v) {
                    at = i;
                    offset = v - before;
                    return true;
                }
            }
            return false;
        };
        LayPattern(s, reps, rest, [&](float x1, float x2) {
            size_t iS = 0, iE = 0;
            float oS = 0, oE = 0;
            if (!locate(x1, iS, oS) || !locate(x2, iE, oE))
                return;
            float sx = 0, sy = 0, ex = 0, ey = 0;
            LibMath::PolarPoint(x[iS], y[iS], oS, dir[iS], sx, sy);
            LibMath::PolarPoint(x[iE], y[iE], oE, dir[iE], ex, ey);
            if (iS == iE) {
                segment(sx, sy, ex, ey);
                return;
            }
            // A dash over corners bends with the outline: from side 2 to side 5 it takes the rest
            // of 2, all of 3 and 4, and the start of 5.
            segment(sx, sy, x[iS + 1], y[iS + 1]);
            for (size_t k = iS + 1; k < iE; ++k)
                segment(x[k], y[k], x[k + 1], y[k + 1]);
            segment(x[iE], y[iE], ex, ey);
        });
    }
    // Zero-length segments at both end points, sent after either branch, since the pattern may
    // leave a gap there.
    segment(x[1], y[1], x[1], y[1]);
    segment(x[n], y[n], x[n], y[n]);
    return -1;
}
