#pragma once
// What the reader and the writer share: the byte tables of the single-byte
// code pages, taken once from the runtime's codec.
#include <array>

namespace rtf::detail {

// The characters of the bytes 0x80 to 0xFF of a Windows code page, as the
// runtime's codec reads them. Built on first use and kept for the process.
const std::array<char16_t, 128>& HighHalf(int codePage);

// The byte of code page 1253 that holds c, or -1 when the page lacks it.
int ByteOf1253(char16_t c);

} // namespace rtf::detail
