// Raw buffer work of the drawing control. Memory handed around as an
// address word pair elsewhere is a span over the caller's buffer here:
// the routines check every offset and count against it and throw
// std::out_of_range instead of touching memory outside. Arrays of 16-bit
// and 32-bit integers are taken as byte buffers from their element 0
// (little-endian, as the record pages are laid out).
//
// 16-bit character buffers hold UTF-16 units, low byte first; the copy
// modes 1 and 2 convert between them and code-page bytes.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace LibMemory {

// ---- Addresses ----------------------------------------------------------------
void SplitAddress(int32_t value, int16_t& high, int16_t& low);
void SetAddressWords(int16_t& high, int16_t& low, int32_t value);
// The buffer from an unsigned 16-bit / a 32-bit offset on.
std::span<uint8_t> AddWordOffset(std::span<uint8_t> base, int16_t offset);
std::span<uint8_t> AddLongOffset(std::span<uint8_t> base, int32_t offset);

// ---- Copy ---------------------------------------------------------------------------
// mode 0: count bytes; 1: count 16-bit characters to count code-page bytes;
// 2: count code-page bytes to count 16-bit characters; 3: 2 x count bytes;
// any other mode: nothing. count is unsigned 16-bit.
void CopyMemoryConv(const LibMath::Settings& s, int16_t count, std::span<const uint8_t> source,
                    std::span<uint8_t> destination, int16_t mode);

// ---- Binary strings in array buffers (1-based byte position p, count n) ---
void PutStrInLongArr(std::vector<int32_t>& arr, float p, float n, std::string_view text);
void PutStrInIntArr(std::vector<int16_t>& arr, float p, float n, std::string_view text);
void GetStrFromLongArr(const std::vector<int32_t>& arr, float p, float n, std::string& text);
void GetStrFromIntArr(const std::vector<int16_t>& arr, float p, float n, std::string& text);

// ---- Items of a file image (0-based position, advanced) ----------------------
// Bytes missing at the end of the image are left out (partial result);
// the position advances as if they had been there. ReadLenStrFromLongArr
// raises nothing: a position at the 32-bit end stays and gives the empty text.
void ReadLenStrFromLongArr(std::span<const uint8_t> bytes, int32_t& position, std::string& text);
void ReadBytesFromLongArr(std::span<const uint8_t> bytes, int32_t& position, std::vector<int16_t>& dest,
                          int32_t count);

// ---- Buffer access ------------------------------------------------------------------
void HasValue(int32_t& position, int32_t count, std::span<const uint8_t> buf, int16_t& found);
// Positions unsigned 16-bit, 1 = the first byte (the walks' page positions).
void WordGetMidArr(std::span<const uint8_t> buf, int16_t position, int16_t& result);
void LongGetMidArr(std::span<const uint8_t> buf, int16_t position, int32_t& result); // hi-first long
void ByteGetMidArr(std::span<const uint8_t> buf, int16_t position, int16_t& result);
void BytePutMidArr(std::span<uint8_t> buf, int16_t position, int16_t value);
void ResetDrawPos(std::span<uint8_t> page, int16_t statusByte, int16_t value);
void FilChar(int32_t count, int16_t offset, std::span<uint8_t> buf, int16_t characterCode); // 0-based offset
void InStrMem(int32_t& position, std::span<const uint8_t> pattern, std::span<const uint8_t> buffer);

// ---- Whole files ----------------------------------------------------------------------
// The bytes as the whole file: a new file is made with O_EXCL, an existing
// plain file is written in place (never deleted and made again); a link
// or anything but a plain file at the name is left as it is and refused.
bool SaveBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes);
// A new temporary file as GetTempFileName makes it, written through the
// descriptor that created it; its path, or an empty text (nothing left).
std::string SaveBytesToTempFile(std::string_view prefix, std::string& folder, const std::vector<uint8_t>& bytes);
bool LoadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// ---- Colours ---------------------------------------------------------------------------
// The RGB value (0x00BBGGRR) of an OLE colour: a plain colour as it is, a
// palette-index or palette-relative colour as GDI takes it, 0x800000nn the
// system colour nn from the host's table; -1 when it stands for nothing.
// The palette is not looked at (the control passes 0).
int32_t TranslateColor(int32_t colour, int32_t palette);

// Byte views of the integer arrays.
std::span<uint8_t> BytesOf(std::vector<int16_t>& arr);
std::span<const uint8_t> BytesOf(const std::vector<int16_t>& arr);
std::span<uint8_t> BytesOf(std::vector<int32_t>& arr);
std::span<const uint8_t> BytesOf(const std::vector<int32_t>& arr);

} // namespace LibMemory
