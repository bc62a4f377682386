/*
 * Low-level routines over record pages, packed record addresses and reals in Microsoft Binary
 * Format (MBF). A page is a chain of records that each begin with a two-byte length; several
 * searches and updates step through it with one shared walker, while direct reads and writes check
 * their 1-based position first. The conversions to MBF share one routine for both precisions.
 * Calls share no state, results go out by reference, and a failed range check raises
 * std::out_of_range.
 */
#include "control/common/qnLib32.h"

#include "platform/runtime/CodePage.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace qnLib32 {
namespace {

// Reads the low 16 bits as unsigned, so that a position above 32767 survives a signed parameter:
// -32768 stands for 32768 and -1 for 65535.
uint32_t U16(int32_t v) { return static_cast<uint16_t>(v); }

// Compares by subtraction, because offset + count could wrap around for huge values and pass the
// test.
void Need(std::span<const uint8_t> buf, size_t offset, size_t count, const char* what)
{
    if (offset > buf.size() || count > buf.size() - offset)
        throw std::out_of_range(std::string(what) + ": outside the buffer");
}

// Low byte first, with no check of its own: both i and i + 1 must lie inside the page.
unsigned Len(std::span<const uint8_t> page, size_t i) { return page[i] | page[i + 1] << 8; }

// Calls f(position, length) for each well-formed record from start on;
// stops at a zero length, at a record that would run past the page, or
// when f returns false.
template <class F> void WalkRecords(std::span<const uint8_t> page, uint32_t start, F f)
{
    uint32_t p = start < 1 ? 1 : start;
    while (p + 1 <= page.size()) {
        unsigned len = Len(page, p - 1);
        // The length includes its own two bytes, so a record of 6 bytes at position 1 is followed
        // by one at 7. Lengths below 4 end the walk, which also keeps a zero length from looping
        // forever.
        if (len < 4 || p - 1 + len > page.size())
            return;
        if (!f(p, len))
            return;
        p += len;
    }
}

// Writes the largest MBF magnitude: exponent and mantissa bits all set, the sign in the top bit of
// the byte before the last. A positive single becomes FF FF 7F FF.
void SaturateBytes(std::span<uint8_t> out, bool negative)
{
    for (size_t i = 0; i + 1 < out.size(); ++i)
        out[i] = 0xFF;
    out[out.size() - 2] = negative ? 0xFF : 0x7F;
    out[out.size() - 1] = 0xFF;
}

// Common IEEE -> MBF step: mantissaBits is 24 (single) or 56 (double).
bool ToMbf(double v, int mantissaBits, std::span<uint8_t> out)
{
    // Cleared first, so the early returns for NaN, zero and too small values leave an MBF zero. Of
    // these only NaN is reported as false.
    std::fill(out.begin(), out.end(), uint8_t{0});
    if (std::isnan(v))
        return false;
    const bool negative = std::signbit(v);
    if (std::isinf(v)) {
        SaturateBytes(out, negative);
        return false;
    }
    if (v == 0)
        return true;
    int k = 0;
    const double f = std::frexp(std::fabs(v), &k); // |v| = f * 2^k, f in [0.5, 1)
    // MBF keeps the exponent with 128 added, for a mantissa in [0.5, 1): 1.0 is 0.5 * 2^1 and gets
    // 129. An exponent byte of 0 means zero, hence the limits 1 to 255.
    const int e = k + 128;
    if (e <= 0)
        return true; // below the smallest MBF magnitude: zero
    if (e > 255) {
        SaturateBytes(out, negative);
        return false;
    }
    uint64_t m = static_cast<uint64_t>(std::ldexp(f, mantissaBits)); // exact: the value has fewer bits
    const size_t n = out.size() - 1;
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(m >> (8 * i));
    // The top mantissa bit is always 1 and therefore not stored; the sign takes its place. As
    // singles, 1.0 gives 00 00 00 81 and -1.0 gives 00 00 80 81.
    out[n - 1] = static_cast<uint8_t>((out[n - 1] & 0x7F) | (negative ? 0x80 : 0));
    out[n] = static_cast<uint8_t>(e);
    return true;
}

} // namespace

bool CsIEEEtoMBF(float value, std::span<uint8_t, 4> out) { return ToMbf(value, 24, out); }

bool CdIEEEtoMBF(double value, std::span<uint8_t, 8> out) { return ToMbf(value, 56, out); }

// An exponent byte of 0 means zero whatever the other bytes hold. Otherwise the unstored top
// mantissa bit is put back and the value scaled: 00 00 00 81 gives 2^23 * 2^(129 - 128 - 24) = 1.
// The largest exponent, 255, stays below 2^127, so the result cannot overflow.
float CsMBFtoIEEE(std::span<const uint8_t, 4> in)
{
    const int e = in[3];
    if (e == 0)
        return 0.0f;
    const uint32_t m = in[0] | in[1] << 8 | (in[2] & 0x7Fu) << 16 | 0x800000u;
    const double mag = std::ldexp(static_cast<double>(m), e - 128 - 24);
    // The double holds the value exactly; narrowing rounds half to even
    // where the IEEE single needs a denormal.
    const float f = static_cast<float>(mag);
    return (in[2] & 0x80) ? -f : f;
}

// Converts the first four singles of each 22-byte item in place and leaves its last 6 bytes alone.
// The whole range is checked before the first write. A second run over the same buffer would
// misread the converted values as MBF.
void CTransIEEE(int16_t count, std::span<uint8_t> buffer)
{
    const size_t n = U16(count);
    Need(buffer, 0, n * 22, "CTransIEEE");
    for (size_t i = 0; i < n; ++i) {
        for (size_t r = 0; r < 4; ++r) {
            uint8_t* p = buffer.data() + i * 22 + r * 4;
            const uint32_t bits = std::bit_cast<uint32_t>(CsMBFtoIEEE(std::span<const uint8_t, 4>(p, 4)));
            for (int b = 0; b < 4; ++b)
                p[b] = static_cast<uint8_t>(bits >> (8 * b));
        }
    }
}

// Wraps at 16 bits instead of overflowing: 32767 + 1 gives -32768. The operands come by value, so
// r may be one of them, as in IncInteger.
void AddInteger(int16_t& r, int16_t a, int16_t b) { r = static_cast<int16_t>(static_cast<uint16_t>(U16(a) + U16(b))); }

void IncInteger(int16_t& x, int16_t d) { AddInteger(x, x, d); }

void AddLong(int32_t& r, int32_t a, int32_t b)
{
    r = static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Overwrites part of a target that already has its full size, and never lengthens it. writePos is
// 0-based and moves on for the next call: "abc" written at 4 leaves it at 7.
void AppendStrC(std::string_view text, std::string& target, size_t& writePos)
{
    if (writePos > target.size() || text.size() > target.size() - writePos)
        throw std::out_of_range("AppendStrC: outside the target text");
    target.replace(writePos, text.size(), text);
    writePos += text.size();
}

void InstrLongArrC(int32_t start, std::span<const int32_t> elements, int32_t count, int32_t value,
                   int32_t& index)
{
    index = 0;
    if (count < 0 || static_cast<size_t>(count) > elements.size())
        throw std::out_of_range("InstrLongArrC: count beyond the array");
    for (int32_t i = start < 1 ? 1 : start; i <= count; ++i) {
        if (elements[static_cast<size_t>(i - 1)] == value) {
            index = i;
            return;
        }
    }
}

namespace {
// Only the text before the first zero byte is recoded; the rest stays as it is. Putting the head
// back relies on an unchanged length, which holds as both Greek code pages use one byte a letter.
void RecodeToZero(int from, int to, std::string& text)
{
    const size_t end = text.find('\0');
    std::string head = text.substr(0, end);
    rt::Recode(from, to, head);
    text.replace(0, head.size(), head);
}
} // namespace

void CDosGreek(std::string& text) { RecodeToZero(1253, 737, text); }

void CWinGreek(std::string& text) { RecodeToZero(737, 1253, text); }

namespace {
// The span index of a 1-based page position with count bytes from it.
size_t At(std::span<const uint8_t> buf, int32_t position, size_t count, const char* what)
{
    // Turns a 1-based position into a span index after the 16-bit view, so -1 means position 65535
    // and index 65534.
    const size_t p = U16(position);
    if (p < 1)
        throw std::out_of_range(std::string(what) + ": position 0");
    Need(buf, p - 1, count, what);
    return p - 1;
}
} // namespace

void WordGetMidArrC(std::span<const uint8_t> buf, int32_t position, int16_t& value)
{
    value = static_cast<int16_t>(Len(buf, At(buf, position, 2, "WordGetMidArrC")));
}

void ByteGetMidArrC(std::span<const uint8_t> buf, int32_t position, int16_t& value)
{
    value = buf[At(buf, position, 1, "ByteGetMidArrC")];
}

// Only the low byte is stored: -1 is written as 255 and 300 as 44.
void BytePutMidArrC(std::span<uint8_t> buf, int32_t position, int16_t value)
{
    buf[At(buf, position, 1, "BytePutMidArrC")] = static_cast<uint8_t>(value);
}

// Unlike the positions elsewhere, offset counts from 0. A count of zero or less does nothing.
void FilCharC(int32_t count, int32_t offset, std::span<uint8_t> buf, int16_t character)
{
    if (count <= 0)
        return;
    Need(buf, static_cast<size_t>(U16(offset)), static_cast<size_t>(count), "FilCharC");
    std::memset(buf.data() + U16(offset), static_cast<uint8_t>(character), static_cast<size_t>(count));
}

// position is the 1-based start on entry and the place of the match on return, 0 when there is
// none.
void InstrC(int32_t& position, std::span<const uint8_t> pattern, std::span<const uint8_t> buffer)
{
    const size_t start = position < 1 ? 1 : static_cast<size_t>(position);
    position = 0;
    // An empty pattern matches at the start itself, even just behind the end: in 5 bytes, start 6
    // gives 6 and start 7 gives 0.
    if (start > buffer.size() + (pattern.empty() ? 0 : 1))
        return;
    if (pattern.empty()) {
        position = static_cast<int32_t>(start);
        return;
    }
    for (size_t i = start - 1; i + pattern.size() <= buffer.size(); ++i) {
        if (std::memcmp(buffer.data() + i, pattern.data(), pattern.size()) == 0) {
            position = static_cast<int32_t>(i + 1);
            return;
        }
    }
}

// Moves position to the last byte of the last well-formed record within the first count bytes:
// records of 6 and 8 bytes from position 1 give 14. Without a record, found is 0 and position
// stays.
void HasValueC(int32_t& position, int32_t count, std::span<const uint8_t> page, int16_t& found)
{
    const auto view = page.first(std::min(page.size(), static_cast<size_t>(count < 0 ? 0 : count)));
    found = 0;
    uint32_t last = 0;
    WalkRecords(view, position < 1 ? 1u : static_cast<uint32_t>(position), [&](uint32_t p, unsigned len) {
        last = p + len - 1;
        return true;
    });
    if (last != 0) {
        found = 1;
        position = static_cast<int32_t>(last);
    }
}

void ResetDrawPosC(std::span<uint8_t> page, int16_t statusByte, int16_t value)
{
    // statusByte counts from behind the length field, so the lengths the walk steps by are never
    // overwritten. Records too short to have that byte are skipped.
    const unsigned at = 2 + U16(statusByte);
    WalkRecords(page, 1, [&](uint32_t p, unsigned len) {
        if (at < len)
            page[p - 1 + at] = static_cast<uint8_t>(value);
        return true;
    });
}

void AsmSxdVal(int16_t position, int16_t& p2, int16_t& p3, int16_t& p4, int16_t& p5, int16_t& p6,
               int16_t& p7, int16_t& p8, int16_t& p9)
{
    int16_t* outs[] = {&p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9};
    for (int k = 2; k <= 9; ++k)
        AddInteger(*outs[k - 2], position, static_cast<int16_t>(k));
}

void AscGetDrawValsC(int16_t, std::span<const uint8_t> page, int16_t kindPosition, int16_t& kind,
                     int16_t& layer, int16_t& colour, int16_t& width, int16_t& style, int32_t& handle)
{
    const size_t i = U16(kindPosition);
    if (i < 1)
        throw std::out_of_range("AscGetDrawValsC: position 0");
    Need(page, i - 1, 17, "AscGetDrawValsC");
    DrawValsAt(page.data() + i - 1, kind, layer, colour, width, style, handle);
}

// Gives the positions of the first and last record whose status byte equals value, both 0 when
// none does. Records between the two need not match.
void FindStartEndContC(std::span<const uint8_t> page, int16_t statusByte, int16_t value, int32_t& first,
                       int32_t& last)
{
    first = last = 0;
    const unsigned at = 2 + U16(statusByte);
    WalkRecords(page, 1, [&](uint32_t p, unsigned len) {
        if (at < len && page[p - 1 + at] == static_cast<uint8_t>(value)) {
            if (first == 0)
                first = static_cast<int32_t>(p);
            last = static_cast<int32_t>(p);
        }
        return true;
    });
}

// On a miss size is 0 and found keeps the caller's value.
void DrawFastInstrC(int16_t code, int16_t start, std::span<const uint8_t> page, int16_t& found,
                    std::span<const uint8_t> pattern, int16_t& size)
{
    size = 0;
    uint32_t at = 0, len = 0;
    if (FindPatternRecord(page, U16(start), pattern, static_cast<uint8_t>(code), at, len)) {
        found = static_cast<int16_t>(at);
        size = static_cast<int16_t>(len);
    }
}

void FindStrRecordC(std::span<const uint8_t> selection, int32_t count, int16_t pageNumber,
                    int16_t position, int16_t& found)
{
    found = 0;
    if (count <= 0)
        return;
    Need(selection, 0, static_cast<size_t>(count) * 3, "FindStrRecordC");
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        const uint8_t* a = selection.data() + 3 * i;
        // An address is the page byte followed by the position, low byte first: page 2, position
        // 300 is 02 2C 01.
        if (a[0] == static_cast<uint8_t>(pageNumber) && static_cast<uint32_t>(a[1] | a[2] << 8) == U16(position)) {
            found = static_cast<int16_t>(i + 1); // the address's 1-based position
            return;
        }
    }
}

void FindStartEndContSelectC(int16_t pageNumber, int16_t& start, int16_t& end, std::span<uint8_t> page,
                             int32_t count, std::span<const uint8_t> selection)
{
    // start carries the marking request in, so it must be read before it is cleared for the
    // result.
    const bool mark = start == -1;
    start = end = 0;
    if (count <= 0)
        return;
    Need(selection, 0, static_cast<size_t>(count) * 3, "FindStartEndContSelectC");
    uint32_t lo = 0, hi = 0;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        const uint8_t* a = selection.data() + 3 * i;
        if (a[0] != static_cast<uint8_t>(pageNumber))
            continue;
        const uint32_t off = a[1] | a[2] << 8;
        if (off == 0)
            continue;
        if (lo == 0 || off < lo)
            lo = off;
        if (off > hi)
            hi = off;
        // off is 1-based, so index off + 1 is the record's third byte, right behind its length. An
        // address beyond the page is not marked but still widens the range.
        if (mark && off + 2 <= page.size())
            page[off + 1] = '[';
    }
    start = static_cast<int16_t>(lo);
    end = static_cast<int16_t>(hi);
}

// Name and transform lie back to back in the record. All three ranges are checked before anything
// is copied, so a failed check leaves the outputs unchanged.
void GetBlocksParamC(std::span<const uint8_t> record, int16_t nameLength, std::span<uint8_t> name,
                     int16_t transformLength, std::span<uint8_t> transform, int16_t, int16_t& kind)
{
    const size_t nl = U16(nameLength), tl = U16(transformLength);
    Need(record, kInsertNameOffset, nl + tl, "GetBlocksParamC");
    const auto at = record.subspan(kInsertNameOffset);
    Need(name, 0, nl, "GetBlocksParamC name");
    Need(transform, 0, tl, "GetBlocksParamC transform");
    std::copy_n(at.begin(), nl, name.begin());
    std::copy_n(at.begin() + static_cast<std::ptrdiff_t>(nl), tl, transform.begin());
    // The kind is the second byte of the transform; with a shorter transform it keeps the caller's
    // value.
    if (tl >= 2)
        kind = at[nl + 1];
}

} // namespace qnLib32
