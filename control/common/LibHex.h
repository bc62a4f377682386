// Bytes to hexadecimal ASCII digits, for the picture data of RTF files.
#pragma once

#include <cstdint>
#include <vector>

namespace LibHex {

// Writes the upper-case digit pairs of bytes 0 .. count - 1 of the input to
// output positions 0 .. 2 x count - 1 (the output grows when it is
// shorter). std::out_of_range when the input holds fewer than count bytes.
void BytesToHexAscii(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, int32_t count);

} // namespace LibHex
