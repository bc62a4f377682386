/*
 * Turns bytes into hexadecimal digit characters through a table of all 256 digit pairs, which the
 * first call that needs it builds.
 */
#include "control/common/LibHex.h"

#include <array>
#include <stdexcept>

namespace LibHex {

namespace {

// "00" to "FF", two bytes a value, built once.
const std::array<uint8_t, 512>& DigitPairs()
{
    static const std::array<uint8_t, 512> table = [] {
        static const char digits[] = "0123456789ABCDEF";
        std::array<uint8_t, 512> t{};
        for (int v = 0; v < 256; ++v) {
            t[static_cast<size_t>(2 * v)] = static_cast<uint8_t>(digits[v >> 4]);
            t[static_cast<size_t>(2 * v + 1)] = static_cast<uint8_t>(digits[v & 15]);
        }
        return t;
    }();
    return table;
}

} // namespace

void BytesToHexAscii(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, int32_t count)
{
    if (count <= 0)
        return;
    const size_t n = static_cast<size_t>(count);
    if (n > input.size())
        throw std::out_of_range("BytesToHexAscii: fewer bytes than the count");
    // A longer output keeps its size and its bytes past 2 x count, so the caller must go by count.
    if (output.size() < 2 * n)
        output.resize(2 * n);
    const auto& t = DigitPairs();
    for (size_t k = 0; k < n; ++k) {
        // Byte 0x2F (47) takes table entries 94 and 95, "2" and "F".
        output[2 * k] = t[2 * size_t{input[k]}];
        output[2 * k + 1] = t[2 * size_t{input[k]} + 1];
    }
}

} // namespace LibHex
