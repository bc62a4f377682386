/*
 * Turns text into line segments, measures them, builds the outline parallel to a polygon and tests
 * a point against a circle. MeasureTextVectors has no text code of its own: it takes the segments
 * from GetTextVectors and folds their end points into a box. The two geometry functions get their
 * angle, sine and distance routines through GeomOf, so an instance's own library is used where
 * there is one. Results go back in arrays that the callee sizes itself, with element 0 left at 0.
 */
#include "control/render/PrgRest_render.h"

#include "control/common/PrgRest.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "platform/kelogrph/Kelogrph.h"

#include <cmath>
#include <limits>

namespace {

// The caller supplies local as the fallback for an instance without a library. The result may
// refer to it, so local has to live as long as the reference is used.
cGeomLib& GeomOf(int32_t klIndex, cGeomLib& local)
{
    cGeomLib* g = prgGlobals::PartsOf(klIndex).GeomLib;
    return g ? *g : local;
}

} // namespace

namespace PrgRest {

int32_t GetTextVectors(std::string sText, std::string sFontName, float height, int16_t fBold, int16_t fItalic,
                       std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& x2,
                       std::vector<float>& y2, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // Only one trailing carriage return goes: "AB\r" becomes "AB", while "AB\r\n" stays as it is
    // because its last character is the line feed.
    if (!sText.empty() && sText.back() == '\r')
        sText.pop_back();
    cKeloProp* prop = parts.KeloProp;
    if (sFontName.empty())
        sFontName = prop ? prop->FontName() : std::string("Arial");
    const int32_t italic = fItalic == -1 ? 1 : 0;
    const int32_t weight = fBold == -1 ? 800 : 400;
    int32_t quality = prop ? prop->PltTextQuality() : 1;
    if (quality < 0 || quality > 2)
        quality = 1;
    // The library takes the height as a whole number of 1/10000 units, so 2.5 becomes 25000. NaN,
    // infinity and values beyond int32_t become 0, since casting them would be undefined.
    const double scaled = std::nearbyint(static_cast<double>(height) * 10000.0); // halves to even
    const int32_t size =
        std::isfinite(scaled) && std::fabs(scaled) < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(scaled)
                                                                                         : 0;
    int32_t n = kelogrph::grCreateTextVectors(0, 0, sText, sFontName, size, 1.04f, weight, italic, quality, 0);
    // At least one segment must come back, because MeasureTextVectors reads element 1 without
    // asking. The zero-filled buffer supplies the four segments.
    if (n <= 0)
        n = 4;
    std::vector<int32_t> buffer(static_cast<size_t>(n) * 4, 0);
    // This call names no text or handle, so it relies on the grCreateTextVectors call just before
    // it; keep the two together.
    kelogrph::grGetVectors(buffer);
    const auto count = static_cast<size_t>(n);
    x1.assign(count + 1, 0.0f);
    y1.assign(count + 1, 0.0f);
    x2.assign(count + 1, 0.0f);
    y2.assign(count + 1, 0.0f);
    for (size_t i = 1; i <= count; ++i) {
        // Segment i takes four numbers from 4 * (i - 1), so segment 3 is read from 8 to 11. The
        // division by 10000 undoes the scaling of the height.
        const size_t at = 4 * (i - 1);
        x1[i] = static_cast<float>(buffer[at]) / 10000.0f;
        y1[i] = static_cast<float>(buffer[at + 1]) / 10000.0f;
        x2[i] = static_cast<float>(buffer[at + 2]) / 10000.0f;
        y2[i] = static_cast<float>(buffer[at + 3]) / 10000.0f;
    }
    return n;
}

bool MeasureTextVectors(const std::string& sText, const std::string& sFontName, float height, int16_t fBold,
                        int16_t fItalic, float& width, float& textHeight, int32_t klIndex)
{
    const float h = height * 0.6f;
    std::vector<float> x1, y1, x2, y2;
    const int32_t n = GetTextVectors(sText, sFontName, h, fBold, fItalic, x1, y1, x2, y2, klIndex);
    // The box starts from a real point, not from 0, so an outline away from the origin is not
    // stretched to reach it.
    float maxX = x1[1], minX = x1[1], maxY = y1[1], minY = y1[1];
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        UpdateMinMax2(x1[i], y1[i], maxX, minX, maxY, minY);
        UpdateMinMax2(x2[i], y2[i], maxX, minX, maxY, minY);
    }
    width = std::fabs(maxX - minX);
    textHeight = std::fabs(maxY - minY);
    return true;
}

bool OffsetPolygonOutline(float distance, int16_t method, const std::vector<float>& X, const std::vector<float>& Y,
                          std::vector<float>& OX, std::vector<float>& OY, std::vector<float>& OZ, int32_t klIndex)
{
    // n is the last usable index, taken from the shorter array: five elements give vertices 1 to
    // 4.
    size_t n = X.empty() ? 0 : X.size() - 1;
    if (Y.size() < X.size())
        n = Y.empty() ? 0 : Y.size() - 1;
    // A repeated closing vertex would give a corner with an edge of no length. The comparison is
    // exact, so a nearly equal last point counts as a vertex.
    if (n > 0 && X[n] == X[1] && Y[n] == Y[1])
        --n;
    if (n <= 2)
        return false;
    cGeomLib local;
    cGeomLib& geom = GeomOf(klIndex, local);
    // The inside test sees the polygon without its repeated closing vertex.
    const std::vector<float> px(X.begin(), X.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    const std::vector<float> py(Y.begin(), Y.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    // X and Y are still read in the loop below, so the output arrays must not be the same objects
    // as the inputs.
    OX.assign(n + 2, 0.0f);
    OY.assign(n + 2, 0.0f);
    OZ.assign(n + 2, 0.0f);
    for (size_t i = 1; i <= n; ++i) {
        const size_t next = i == n ? 1 : i + 1;
        const size_t prev = i == 1 ? n : i - 1;
        float a1 = 0, a2 = 0;
        geom.AngleOfPoint(X[next], Y[next], X[i], Y[i], a1);
        geom.AngleOfPoint(X[prev], Y[prev], X[i], Y[i], a2);
        // After this, a1 is where the smaller angle between the two edges starts and d is its
        // size. Directions 10 and 350 give d = 340, which becomes 20 with a1 = 350; half of it
        // leads to 360, wrapped to 0.
        if (a1 > a2)
            std::swap(a1, a2);
        float d = a2 - a1;
        if (d > 180) {
            d = 360 - d;
            std::swap(a1, a2);
        }
        const float half = d / 2;
        float s = 0;
        geom.SinDeg(half, s);
        // Going distance / sin(half) along the bisector puts the point at distance from both
        // edges: for a right angle and distance 1 that is 1.414. A zero sine leaves the vertex
        // where it is.
        const float k = s == 0 ? 0.0f : distance / s;
        float b = a1 + half;
        if (b >= 360)
            b -= 360;
        auto place = [&](float angle, float& qx, float& qy) {
            float c = 0, sn = 0;
            geom.CosDeg(angle, c);
            geom.SinDeg(angle, sn);
            qx = c * k + X[i];
            qy = sn * k + Y[i];
        };
        float qx = 0, qy = 0;
        place(b, qx, qy);
        const bool inside = geom.PointInPolygon(qx, qy, px, py) == -1;
        // The bisector of the smaller angle points out of the polygon at a reflex corner, so the
        // side is tested and not assumed. For the square (0,0) to (4,4) at distance 1, corner
        // (0,0) first gives (1,1); method 2 turns 45 into 225 and gives (-1,-1).
        if ((method == 2 && inside) || (method == 1 && !inside)) {
            b -= 180;
            if (b < 0)
                b += 360;
            place(b, qx, qy);
        }
        OX[i] = qx;
        OY[i] = qy;
    }
    OX[n + 1] = OX[1];
    OY[n + 1] = OY[1];
    return true;
}

bool PointWithinRadius(float x, float y, float xc, float yc, float r, int32_t klIndex)
{
    // The enclosing square rules out far points before the distance is computed. The final test is
    // strict: (3,4) around (0,0) with r = 5 passes here but gives false.
    if (x < xc - r || x > xc + r || y < yc - r || y > yc + r)
        return false;
    cGeomLib local;
    float d = 0;
    GeomOf(klIndex, local).Distance(x, y, xc, yc, d);
    return d < r;
}

} // namespace PrgRest
