// What the keyed store and the handle streams share: writing and reading a
// section payload at the current position of a file opened by number,
// a bounds-checked reader over payload bytes, and the text rules of their
// ids and keys (blanks-only trimming, upper case under a code page).
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace StreamSupport {

// Writes the bytes at the file's current position and leaves the position
// after them. False when the file is not open or the write fails.
bool WriteAtCurrent(int16_t fileNumber, std::string_view bytes);
// Reads from the file's current position to its end; start receives that
// position. False when the file is not open or cannot be read.
bool ReadRest(int16_t fileNumber, std::string& bytes, int64_t& start);
// Moves the file's current position.
void MoveTo(int16_t fileNumber, int64_t position);

// Little-endian fields of a payload.
std::string Int16Bytes(int16_t v);
std::string Int32Bytes(int32_t v);

// Reads little-endian fields off payload bytes; every read checks the bytes
// left first, and a short read takes nothing.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    size_t Left() const { return bytes_.size() - at_; }
    size_t Used() const { return at_; }
    bool Int16(int16_t& v);
    bool Int32(int32_t& v);
    bool Bytes(size_t n, std::string& out);

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The bytes the runtime counts for a value: two per character of a text,
// one per element of a byte array, other kinds as the text they convert to.
int32_t ByteLengthOf(const rt::Variant& v);

// Removes blanks (code 32) at both ends; other low bytes stay, as binary
// ids hold them.
std::string TrimBlanks(std::string_view text);
// Upper case of code-page bytes, character by character under that page (a
// character whose capital the page lacks stays as it is).
std::string UpperBytes(std::string_view bytes, int codePage);

} // namespace StreamSupport
