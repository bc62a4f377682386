// Number and byte packing. Integers are always little-endian; reals follow
// the instance's MBF mode. The host is little-endian like the files.
#include "control/common/LibMath.h"

#include "platform/runtime/CodePage.h"
#include "control/common/qnLib32.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

// RawBytes and the BinToBytes routines copy the host's memory as it is; their layout matches the
// one LongToBin4 builds by shifts only on such a host.
static_assert(std::endian::native == std::endian::little, "the byte layouts assume a little-endian host");

namespace LibMath {
namespace {

// Runs before the bytes are read, so a short text leaves the caller's variable unchanged. A longer
// text passes, and its rest is ignored.
void NeedLength(std::string_view text, size_t n, const char* what)
{
    if (text.size() < n)
        throw std::length_error(std::string(what) + ": binary string too short");
}

// The cast matters where char is signed: 0xFF would widen to -1 and set all the higher bits when
// the bytes are joined.
uint8_t Byte(std::string_view t, size_t i) { return static_cast<uint8_t>(t[i]); }

std::string RawBytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// Writes exactly 4 bytes, so out needs that much room; memcpy lets it point anywhere in a string,
// aligned or not.
void FillSingle(const Settings& s, float v, char* out)
{
    if (s.mbfMode) {
        uint8_t b[4];
        qnLib32::CsIEEEtoMBF(v, b); // values MBF cannot hold come out saturated
        std::memcpy(out, b, 4);
    } else {
        std::memcpy(out, &v, 4);
    }
}

// Undoes FillSingle under the same mode. It checks no length: callers make sure that 4 bytes are
// there.
float ReadSingle(const Settings& s, const char* in)
{
    uint8_t b[4];
    std::memcpy(b, in, 4);
    if (s.mbfMode)
        return qnLib32::CsMBFtoIEEE(b);
    float v;
    std::memcpy(&v, b, 4);
    return v;
}

std::string Pack(const Settings& s, std::initializer_list<float> values)
{
    // One preallocated buffer of the final length, filled in argument order.
    std::string out(values.size() * 4, ' ');
    size_t at = 0;
    for (float v : values) {
        FillSingle(s, v, out.data() + at);
        at += 4;
    }
    return out;
}

} // namespace

int CodePageOf(const Settings& s) { return rt::AnsiCodePageOf(s.currentLcid); }

// Mode 64 turns code-page bytes into UTF-8, mode 128 UTF-8 into code-page bytes.
std::string StrConvLCID(const Settings& s, std::string_view value, int32_t mode)
{
    if (mode == 64)
        return rt::CodePage::Get(CodePageOf(s)).BytesToUtf8(value);
    if (mode == 128)
        return rt::CodePage::Get(CodePageOf(s)).Utf8ToBytes(value);
    throw std::invalid_argument("StrConvLCID: mode must be 64 or 128");
}

namespace {

// The bytes read back unchanged as UTF-8 and hold no replacement
// character: a host's text, not the code page's.
bool RecordIsUtf8(std::string_view bytes)
{
    // Bytes that are not UTF-8 decode to the replacement character: a lone 0xC1, the Greek capital
    // alpha of code page 1253, is therefore taken as the code page's.
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return !text.contains(QChar::ReplacementCharacter) && text.toUtf8() == QByteArrayView(bytes.data(), bytes.size());
}

} // namespace

// Gives UTF-8 from either kind of record. UTF-8 is tried first, so the bytes 0xCE 0x91 are one
// capital alpha whatever the code page.
std::string RecordText(const Settings& s, std::string_view bytes)
{
    if (RecordIsUtf8(bytes))
        return std::string(bytes);
    return StrConvLCID(s, bytes, 64);
}

// The way back to code-page bytes. Plain ASCII is the same in both forms and needs no conversion;
// other bytes that are not UTF-8 are taken to be in the code page already.
std::string RecordBytes(const Settings& s, std::string_view bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return std::string(bytes);
    if (RecordIsUtf8(bytes))
        return StrConvLCID(s, bytes, 128);
    return std::string(bytes);
}

// Makes one raw byte without any code page, so the result has exactly one character whenever it
// returns.
std::string ChrCP(int32_t code)
{
    if (code < 0 || code > 255)
        throw std::overflow_error("ChrCP: code outside 0..255");
    return std::string(1, static_cast<char>(code));
}

// An empty text gives 0, just as a text starting with a zero byte does.
int AscCP(std::string_view text) { return text.empty() ? 0 : Byte(text, 0); }

// These four write the host's own layout and ignore the MBF mode; SingleToBin4 and DoubleToBin8
// follow it.
std::string Bytes8ToBin(double v) { return RawBytes(&v, 8); }
std::string Bytes4ToBin(int32_t v) { return RawBytes(&v, 4); }
std::string Bytes4ToBin(float v) { return RawBytes(&v, 4); }
std::string Bytes2ToBin(int16_t v) { return RawBytes(&v, 2); }

void BinToBytes4(std::string_view text, int32_t& dest)
{
    NeedLength(text, 4, "BinToBytes4");
    std::memcpy(&dest, text.data(), 4);
}

void BinToBytes4(std::string_view text, float& dest)
{
    NeedLength(text, 4, "BinToBytes4");
    std::memcpy(&dest, text.data(), 4);
}

void BinToBytes2(std::string_view text, int16_t& dest)
{
    NeedLength(text, 2, "BinToBytes2");
    std::memcpy(&dest, text.data(), 2);
}

std::string IntToBin2(int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

int16_t Bin2ToInt(std::string_view text)
{
    NeedLength(text, 2, "Bin2ToInt");
    // The bytes 0x34 0x12 give 4660; 0xFF 0xFF gives 65535, which the cast turns into -1.
    return static_cast<int16_t>(Byte(text, 0) | Byte(text, 1) << 8);
}

std::string LongToBin4(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
}

int32_t Bin4ToLong(std::string_view text)
{
    NeedLength(text, 4, "Bin4ToLong");
    // The top byte is made unsigned before the shift, since 0x80 moved up 24 bits does not fit a
    // signed int.
    return static_cast<int32_t>(Byte(text, 0) | Byte(text, 1) << 8 | Byte(text, 2) << 16 |
                                static_cast<uint32_t>(Byte(text, 3)) << 24);
}

// The high word comes first, but each word keeps its low byte first: 0x11223344 is written as 22
// 11 44 33. Bin4HiFirstToLong expects this mixed order.
std::string LongToBin4HiFirst(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u >> 16), static_cast<char>(u >> 24), static_cast<char>(u), static_cast<char>(u >> 8)};
}

int32_t Bin4HiFirstToLong(std::string_view text)
{
    NeedLength(text, 4, "Bin4HiFirstToLong");
    return static_cast<int32_t>(Byte(text, 2) | Byte(text, 3) << 8 | Byte(text, 0) << 16 |
                                static_cast<uint32_t>(Byte(text, 1)) << 24);
}

std::string SingleToBin4(const Settings& s, float v)
{
    std::string out(4, ' ');
    FillSingle(s, v, out.data());
    return out;
}

float Bin4ToSingle(const Settings& s, std::string_view text)
{
    NeedLength(text, 4, "Bin4ToSingle");
    return ReadSingle(s, text.data());
}

std::string DoubleToBin8(const Settings& s, double v)
{
    if (!s.mbfMode)
        return RawBytes(&v, 8);
    uint8_t b[8];
    qnLib32::CdIEEEtoMBF(v, b);
    return RawBytes(b, 8);
}

// Raw is the bit pattern, not a rounded number: 1.0 gives 0x3F800000 outside MBF mode. RawToSingle
// restores the value only under the same mode.
void SingleToRaw(const Settings& s, float v, int32_t& raw)
{
    char b[4];
    FillSingle(s, v, b);
    std::memcpy(&raw, b, 4);
}

float RawToSingle(const Settings& s, int32_t raw)
{
    char b[4];
    std::memcpy(b, &raw, 4);
    return ReadSingle(s, b);
}

// Packs in MBF whatever an instance's mode is. The caller provides 4 bytes at out for each value.
void PackSinglesMbf(char* out, std::initializer_list<float> values)
{
    for (float v : values) {
        uint8_t b[4];
        qnLib32::CsIEEEtoMBF(v, b); // values MBF cannot hold come out saturated
        std::memcpy(out, b, 4);
        out += 4;
    }
}

std::string PackSingles2(const Settings& s, float a, float b) { return Pack(s, {a, b}); }
std::string PackSingles3(const Settings& s, float a, float b, float c) { return Pack(s, {a, b, c}); }
std::string PackSingles4(const Settings& s, float a, float b, float c, float d) { return Pack(s, {a, b, c, d}); }
std::string PackSingles5(const Settings& s, float a, float b, float c, float d, float e)
{
    return Pack(s, {a, b, c, d, e});
}
std::string PackSingles6(const Settings& s, float a, float b, float c, float d, float e, float f)
{
    return Pack(s, {a, b, c, d, e, f});
}

// Position counts from 1: in a text of 8 bytes, position 5 reads the last four. Where fewer than 4
// bytes are left the value is 0, yet position still moves on by 4, so a series of reads keeps its
// places.
void ReadBinSingle(const Settings& s, float& value, std::string_view text, float& position)
{
    value = 0;
    if (!(position + 3 > static_cast<float>(text.size()))) {
        const double p = std::nearbyint(static_cast<double>(position)); // halves to even
        // Keeps positions below 1 from reaching before the text. The end is tested again in
        // double, because a float does not hold every whole number past 16,777,216.
        if (p >= 1 && p + 3 <= static_cast<double>(text.size()))
            value = ReadSingle(s, text.data() + static_cast<size_t>(p) - 1);
    }
    position += 4;
}

namespace {
// Counts in float as ReadBinSingle does, then stores the position back: four values from position
// 1 leave it at 17.
void ReadBinSinglesAt(const Settings& s, std::string_view text, int16_t& position, std::initializer_list<float*> values)
{
    float p = position;
    for (float* v : values)
        ReadBinSingle(s, *v, text, p);
    const double r = std::nearbyint(static_cast<double>(p));
    // Thrown after the values are filled in, while position still holds its old value.
    if (r > 32767)
        throw std::overflow_error("ReadBinSingles: position past 32767");
    position = static_cast<int16_t>(r);
}
} // namespace

void ReadBinSingles4(const Settings& s, std::string_view text, int16_t& position, float& a, float& b, float& c,
                     float& d)
{
    ReadBinSinglesAt(s, text, position, {&a, &b, &c, &d});
}

void ReadBinSingles6(const Settings& s, std::string_view text, int16_t& position, float& a, float& b, float& c,
                     float& d, float& e, float& f)
{
    ReadBinSinglesAt(s, text, position, {&a, &b, &c, &d, &e, &f});
}

void SplitLongWords(int32_t v, int16_t& high, int16_t& low)
{
    const auto u = static_cast<uint32_t>(v);
    // 0x0001FFFF gives high 1 and low -1.
    high = static_cast<int16_t>(u >> 16);
    low = static_cast<int16_t>(u & 0xFFFF);
}

void JoinLongWords(int16_t high, int16_t low, int32_t& v)
{
    // Low goes through uint16_t first; otherwise the sign bits of a negative low word would
    // overwrite the high word. High 1 and low -1 give 131071.
    v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 | static_cast<uint16_t>(low));
}

void SplitRGB(int32_t colour, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& fourth)
{
    const auto u = static_cast<uint32_t>(colour);
    // Red is the lowest byte: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF and fourth 0.
    red = static_cast<uint8_t>(u);
    green = static_cast<uint8_t>(u >> 8);
    blue = static_cast<uint8_t>(u >> 16);
    fourth = static_cast<uint8_t>(u >> 24);
}

// Reads the 16 bits as unsigned, so -1 gives 65535; a float holds all these values exactly.
float UIntToSingle(int16_t v) { return v >= 0 ? v : static_cast<float>(v + 65536); }

int16_t SingleToInt16Wrap(float x)
{
    double v = x;
    // Takes off 65536 once: 40000 becomes -25536 and 65535 becomes -1, which UIntToSingle turns
    // back, while 100000 leaves 34464 and throws.
    if (v > 32767)
        v -= 65536;
    v = std::nearbyint(v);
    // Written as a negated range test so that NaN, which fails every comparison, throws too.
    if (!(v >= -32768 && v <= 32767))
        throw std::overflow_error("SingleToInt16Wrap: value does not fit 16 bits");
    return static_cast<int16_t>(v);
}

} // namespace LibMath
