// Small geometry of the rendering layer and the start-up check of the
// locale: the outline of a wide line, the line through two points and the
// reach of a polygon along and across a hatch direction, and the locale id
// every byte <-> text conversion of an instance uses.
//
// Angles are degrees, counter-clockwise in a y-up frame (0 along +x).
#pragma once

#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace prgNew2 {

// The nearest whole number (halves to even) of a device value, held to the
// range of a Long (a print factor of a billion, a wide line at the range's
// end); a value that is no number is 0.
int32_t NearestLong(double v);

// A device value moved by a margin, held to the range of a Long like the
// value itself: a point held at the range's end stays at that end instead
// of coming round to the other.
inline int32_t MarginShifted(int32_t v, int32_t margin)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + margin, INT32_MIN, INT32_MAX));
}

// The closed outline (points 1..7, index 0 unused and 0) of a band of the
// width whose middle line is the segment, with square ends: start, one
// side, end, other side, start again. Always true.
bool WideLinePolygon(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t width, std::vector<int32_t>& xV,
                     std::vector<int32_t>& yV, const KeloParts& parts);

// a x + b y + c = 0 through the two points; a coefficient below 0.05 in
// size becomes 0.
void LineCoefficients(float x1, float y1, float x2, float y2, double& a, double& b, double& c);
// The foot of the perpendicular from P on the line through the two points;
// rt::Error 11 when the points differ by less than 0.05 both ways.
void ProjectPointOnLine(float px, float py, float x1, float y1, float x2, float y2, float& fx, float& fy);
// The side of Q seen along the ray from O through P: 1, -1, or 0 on it.
int16_t TurnSign(float px, float py, float ox, float oy, float qx, float qy);
double PointDistance(float x1, float y1, float x2, float y2);
// (x0, y0) plus (dx, dy) turned by the angle.
void RotateOffset(float x0, float y0, float dx, float dy, float angle, float& x, float& y);
// How far the polygon (vertices from index 1, two at least) reaches from
// the base point back and ahead along the angle and to either side of it.
void HatchReach(float x0, float y0, float angle, const std::vector<float>& X, const std::vector<float>& Y, float& back,
                float& ahead, float& backAcross, float& aheadAcross);

// The locale id of the system: the language the program holds its byte
// texts in (win32::SetNonUnicodeLanguage) when it set one, else from the
// first of LC_ALL, LC_CTYPE and LANG that is set, by its language (el 1032,
// it 1040, fr 1036, any other 1033).
int32_t GetSystemDefaultLCID();
// One byte through text and back in the instance's code page.
using ByteRoundTrip = std::function<std::string(const LibMath::Settings&, std::string_view)>;
// Sets the instance's locale id: the system's, unless the environment's
// legacy character set shows other characters for the same bytes (then a
// message, and 1033) or a byte does not survive the round trip (1033).
void CheckRegionalSettings(int32_t klIndex, const ByteRoundTrip& trip = nullptr);

} // namespace prgNew2
