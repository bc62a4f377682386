// Text outlines, the parallel outline of a polygon and the radius test of
// the rendering layer. Arrays are used from index 1; klIndex selects the
// instance's settings and geometry library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PrgRest {

// The outline of a text as n segments (x1, y1, x2, y2 from index 1) at the
// scale of height; bold and italic count only as -1. A text that gives no
// outline yields four segments at 0.
int32_t GetTextVectors(std::string sText, std::string sFontName, float height, int16_t fBold, int16_t fItalic,
                       std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& x2,
                       std::vector<float>& y2, int32_t klIndex);
// Width and height of the outline made at 0.6 of height. Always True.
bool MeasureTextVectors(const std::string& sText, const std::string& sFontName, float height, int16_t fBold,
                        int16_t fItalic, float& width, float& textHeight, int32_t klIndex);
// The outline at distance inside (method 1) or outside (2) the closed
// polygon X, Y; OX, OY, OZ become 0..n + 1, closed. False (nothing
// written) for fewer than three vertices.
bool OffsetPolygonOutline(float distance, int16_t method, const std::vector<float>& X, const std::vector<float>& Y,
                          std::vector<float>& OX, std::vector<float>& OY, std::vector<float>& OZ, int32_t klIndex);
// True when (x, y) lies closer than r to (xc, yc).
bool PointWithinRadius(float x, float y, float xc, float yc, float r, int32_t klIndex);

} // namespace PrgRest
