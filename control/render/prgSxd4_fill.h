// The fill descriptor of a shape as the painter reads it: the pattern flag
// bits, whether a fill covers an area, and the decoders of the hatch and
// symbol pattern strings. Pattern strings are binary strings: singles as
// LibMath::SingleToBin4 writes them (MBF in MBF mode), integers 2 bytes
// low byte first, longs hi-first.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prgSxd4 {

// Each output -1 when its bit (15 .. 11) is set in lFlags, else 0.
void GetShapeFlagBits(int32_t lFlags, int16_t& b15, int16_t& b14, int16_t& b13, int16_t& b12, int16_t& b11);
// -1 when an erased or highlighted shape shows as an area, else 0.
int16_t ShapeHasAreaFill(const KeloFill_t& fill);

// A decoded hatch pattern; lines 1..L (element 0 unused).
struct HatchPattern {
    std::string name, description;
    float rotation = 0, scale = 0;
    int32_t lineCount = 0;
    std::vector<float> angle, originX, originY, offsetX, offsetY;
    std::vector<std::vector<float>> dashes;
};
// -1 when decoded with at least one line; 0 for an empty string, no lines,
// or a string shorter than its counts announce (out not to be used).
int16_t DecodeVectorHatchPattern(const LibMath::Settings& s, std::string_view text, HatchPattern& out);

// A decoded symbol pattern; elements 1..E (element 0 unused).
struct ExVectorPattern {
    std::string name, description;
    float rotation = 0, scale = 0, startX = 0, startY = 0;
    float originX = 0, originY = 0, cellWidth = 0, cellHeight = 0;
    int32_t elementCount = 0;
    std::vector<int16_t> kind;
    std::vector<int32_t> penColour, penWidth, penStyle, fillColour;
    std::vector<std::vector<float>> coordinates;
};
int16_t DecodeExVectorPattern(const LibMath::Settings& s, std::string_view text, ExVectorPattern& out);

// The rows of a bit-row pattern: the codes of its first 8 characters.
std::vector<uint8_t> PatternBitRows(std::string_view pattern);

// A text shape's box (corners 1..4 in x and y, element 0 unused) holds its
// text between the top corner, which the control draws the text down from,
// and the baseline corner: corners 1 and 2, the other way round in a
// mirrored box. originTopLeft: drawing y grows downwards. 1 or 2; 1 for a
// box of fewer than four corners.
size_t TextShapeTopCorner(const std::vector<float>& x, const std::vector<float>& y, bool originTopLeft);
// The other of the two, where a text placed by its baseline starts.
inline size_t TextShapeBaselineCorner(const std::vector<float>& x, const std::vector<float>& y, bool originTopLeft)
{
    return 3 - TextShapeTopCorner(x, y, originTopLeft);
}

} // namespace prgSxd4
