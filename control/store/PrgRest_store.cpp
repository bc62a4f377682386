/*
 * Grows running extents from single values, segments or whole point arrays, and shifts boxes or
 * clips lines against given limits. Results go back through reference parameters, so the order of
 * the maximum and minimum arguments matters in each call. The functions at the end read a matrix
 * from packed singles and reach an instance's parts through its klIndex.
 */
#include "control/store/PrgRest_store.h"

#include "control/common/LibMath.h"

namespace PrgRest {

void UpdateMinMax(float value, float& max, float& min)
{
    if (value > max)
        max = value;
    // The negated test also lets a NaN into min; since no comparison with NaN holds, the next
    // value then replaces it.
    if (!(value >= min))
        min = value;
}

void UpdateMinMaxL(int32_t value, int32_t& max, int32_t& min)
{
    if (value > max)
        max = value;
    if (!(value >= min))
        min = value;
}

void UpdateMinMaxLong(int32_t x, int32_t y, int32_t& maxX, int32_t& minX, int32_t& maxY, int32_t& minY)
{
    UpdateMinMaxL(x, maxX, minX);
    UpdateMinMaxL(y, maxY, minY);
}

void UpdateBoundsBySegment(float& minX, float& maxX, float& minY, float& maxY, float& minZ, float& maxZ, float x1,
                           float y1, float z1, float x2, float y2, float z2)
{
    UpdateMinMax3(x1, y1, z1, maxX, minX, maxY, minY, maxZ, minZ);
    UpdateMinMax3(x2, y2, z2, maxX, minX, maxY, minY, maxZ, minZ);
}

int16_t GetArraysExtents(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                         float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ)
{
    const size_t n = x.empty() ? 0 : x.size() - 1;
    // Element 0 is unused, so a size of 4 means three points; y and z must reach the same last
    // index.
    if (n == 0 || y.size() <= n || z.size() <= n)
        return 0;
    // Seeding from the first point makes the result independent of what the caller's variables
    // held.
    minX = maxX = x[1];
    minY = maxY = y[1];
    minZ = maxZ = z[1];
    for (size_t i = 1; i <= n; ++i)
        UpdateMinMax3(x[i], y[i], z[i], maxX, minX, maxY, minY, maxZ, minZ);
    return -1;
}

void ResetExtents(float& a, float& b, float& c, float& d, float& e, float& f, float v)
{
    // With a large positive v, a, c and e serve as maxima and b, d and f as minima, so the first
    // value added replaces both.
    a = c = e = -v;
    b = d = f = v;
}

void KeepBoxInLimits(float& x1, float& y1, float& x2, float& y2, float lx1, float lx2, float ly1, float ly2)
{
    LibMath::OrderRectS(x1, y1, x2, y2);
    LibMath::OrderRectS(lx1, ly1, lx2, ly2);
    if (x1 < lx1) {
        // The far edge moves first because it still needs the old x1; the size is kept.
        x2 = x2 - x1 + lx1;
        x1 = lx1;
    }
    // Tested last, so the upper limit wins for a box wider than the limits: 0 to 30 in 5 to 20
    // becomes 5 to 35, then -10 to 20.
    if (x2 > lx2) {
        x1 = lx2 - (x2 - x1);
        x2 = lx2;
    }
    if (y1 < ly1) {
        y2 = y2 - y1 + ly1;
        y1 = ly1;
    }
    if (y2 > ly2) {
        y1 = ly2 - (y2 - y1);
        y2 = ly2;
    }
}

void FourValuesSet(int16_t a, int16_t b, int16_t c, int16_t d, int16_t& flag)
{
    flag = (a != -1 && b != -1 && c != -1 && d != -1) ? 1 : 0;
}

void ClipLine(float minX, float minY, float maxX, float maxY, float& x1, float& y1, float& x2, float& y2,
              int16_t& result)
{
    ClipSelectLine(0, 0, minX, minY, maxX, maxY, x1, y1, x2, y2, result);
}

} // namespace PrgRest

#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/store/cModSxd.h"

#include <cmath>

namespace PrgRest {

void StringToMatrix(LibMath::Matrix& m, const std::string& text, int16_t& flag, const LibMath::Settings& s)
{
    const int32_t rows = m.RowsUpper(), cols = m.ColsUpper();
    int32_t near = 0;
    size_t at = 0;
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= cols; ++c) {
            // A text that is too short leaves the remaining elements at their earlier values, and
            // these still count in the identity test.
            if (at + 4 <= text.size())
                m(r, c) = LibMath::Bin4ToSingle(s, std::string_view(text).substr(at, 4));
            at += 4;
            const float ideal = r == c ? 1.0f : 0.0f;
            if (std::fabs(m(r, c) - ideal) < 0.0001f)
                ++near;
        }
    // Every element must be near its ideal, 16 of 16 for a 4 x 4 matrix; otherwise flag keeps the
    // caller's value.
    if (rows > 0 && cols > 0 && near == rows * cols) {
        flag = 0;
        LibMath::MatIdentity(m);
    }
}

void SetMouseType(float mouseType, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (cKeloDim* dim = parts.KeloDim)
        dim->MouseType = mouseType;
    if (cModSxd* sxd = parts.ModSxd)
        sxd->Links().Mouseins();
}

std::string TrimCommandText(std::string& text, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    prgNew1::RTrimInPlace(text);
    return LibGen::UCaseInPlace(parts.Conversion(), text);
}

} // namespace PrgRest
