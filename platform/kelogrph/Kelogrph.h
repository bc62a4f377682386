// The text-outline library: the outline of a text in an installed font as
// straight segments, in whole units of 1/10,000 of the height unit the
// caller asks for. A call makes the outline and keeps it; the second call
// copies it out, four values per segment (x1, y1, x2, y2), y upwards.
//
// Texts and font names are UTF-8. The outline needs the application's font
// database: without a QGuiApplication no outline is made (count 0).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelogrph {

// size: the height of the text's em box in the output units (height
// x 10,000); spacing: the advance of each character as a factor of its own
// (1.04 widens by 4 %); weight 100..900 (400 normal, 800 bold); italic 1;
// quality 0 coarse, 1 medium, 2 fine flattening of the curves (other
// values as 1); flags: none defined, pass 0. x, y: where the baseline
// starts, in output units. Returns the number of segments (0 for an empty
// text or no font database).
int32_t grCreateTextVectors(float x, float y, std::string_view text, std::string_view fontName, int32_t size,
                            float spacing, int32_t weight, int32_t italic, int32_t quality, int32_t flags);
// Copies the last outline's segments, as many whole segments as fit the
// buffer; the rest of the buffer is left as it was.
void grGetVectors(std::span<int32_t> buffer);

} // namespace kelogrph
