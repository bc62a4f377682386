// Record-store routines of the engine module: the whole-drawing marker,
// the property part of a record, pen defaults of new items, the text font
// string, snapping to the grid, the screen layout and extents spans.
// klIndex is the instance whose settings, state and store are used.
#pragma once

#include "control/common/prgSxd4.h"

#include <cstdint>
#include <string>
#include <vector>

class cAddString;

// The box of a grip drag before and after it.
struct KeloStretch_t {
    float xOldMin = 0, yOldMin = 0, xOldMax = 0, yOldMax = 0;
    float xNewMin = 0, yNewMin = 0, xNewMax = 0, yNewMax = 0;
};

namespace prgSxd4 {

// The address 0, 255, 255 that stands for the whole drawing.
std::string AllSelectMarker();
// props[1..n] (element 0 unused). Sum of (length + 3); 0 while the drawing
// keeps no properties.
int32_t PropertiesLength(const std::vector<std::string>& props, int32_t klIndex);
// Appends the property part: nothing while the drawing keeps no
// properties; the two zero bytes alone when a property would take the
// record past 16,000 characters or the whole part would not fit the builder.
void AddRecordProperties(cAddString& builder, const std::vector<std::string>& props, int32_t klIndex);

// -1 stands for the control's current value; then widths outside 1..255
// become 1, the others outside 0..255 become 0.
void DefaultPenValues(int16_t& colour, int16_t& width, int16_t& lineStyle, int16_t& pointStyle, int16_t& layer,
                      int32_t klIndex);
// style outside 1..255 is written 1; attributes True (-1) as "1".
std::string MakeTextFontString(int32_t style, int16_t italic, int16_t underline, int16_t strikeOut, int16_t bold,
                               int32_t charSet);

bool RoundToStep(float& x, float& y, float stepX, float stepY);
bool SnapToGrid(float& x, float& y, int32_t klIndex);
bool SnapStretchBox(KeloStretch_t& box, int32_t klIndex);
void GetScreenMetrics(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2, int32_t& xminv, int32_t& yminv,
                      int32_t& xmaxv, int32_t& ymaxv, int32_t klIndex);
void EnsureMinMaxSpan(float& maxX, float& minX, float& maxY, float& minY, float& maxZ, float& minZ);

} // namespace prgSxd4
