// Our own build of the native helper routines that the drawing control
// calls on raw buffers: MBF/IEEE conversion, wrapping arithmetic, buffer
// access, the Greek code-page recoding and the record-page walks.
//
// Buffers are spans instead of addresses; every routine checks offsets and
// counts against the span and throws std::out_of_range rather than touch
// memory outside it. Offsets, counts and positions are unsigned 16-bit
// values held in signed 16-bit variables, as the callers keep them.
//
// Page layout walked here: records lie end to end from page position 1;
// each starts with its 2-byte little-endian total length, then "[", four
// status bytes, kind, layer, colour, width, style, ..., the 3-byte handle
// at "[" + 19; a length of 0 ends the page. Page positions are 1-based (the
// byte at span index p - 1). A "status-byte number" n names the byte at
// "[" + n (0 the clip mark, 1 live, 2 zoom, 3 selection, 4 new).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qnLib32 {

// ---- Microsoft Binary Format reals -------------------------------------
// MBF single: bytes 0-2 mantissa (low first, bit 7 of byte 2 the sign),
// byte 3 the exponent biased by 129 with the leading 1 implied; exponent 0
// is zero. The double form has 7 mantissa bytes and the exponent in byte 7.
// IEEE values too small for MBF become 0; values too large, infinities and
// NaN cannot be held: the result is then the largest MBF magnitude with the
// value's sign (0 for NaN) and the routine returns false.
bool CsIEEEtoMBF(float value, std::span<uint8_t, 4> out);
bool CdIEEEtoMBF(double value, std::span<uint8_t, 8> out);
// Every MBF single fits an IEEE single (small ones as denormals).
float CsMBFtoIEEE(std::span<const uint8_t, 4> in);

// In each of the first count 22-byte fast-line items, the four leading
// reals from MBF to IEEE in place.
void CTransIEEE(int16_t count, std::span<uint8_t> buffer);

// ---- Wrapping arithmetic ------------------------------------------------
void AddInteger(int16_t& r, int16_t a, int16_t b);
void IncInteger(int16_t& x, int16_t d);
void AddLong(int32_t& r, int32_t a, int32_t b);

// Copies all bytes of text into target at the 0-based write position and
// advances the position past them.
void AppendStrC(std::string_view text, std::string& target, size_t& writePos);

// elements[0] is element 1. index = first element from start to count that
// equals value, else 0.
void InstrLongArrC(int32_t start, std::span<const int32_t> elements, int32_t count, int32_t value,
                   int32_t& index);

// Recode a text in place from code page 1253 to 737 (CDosGreek) or back
// (CWinGreek). The text ends at its first zero byte, as the native text
// would; characters the target page lacks become '?'.
void CDosGreek(std::string& text);
void CWinGreek(std::string& text);

// ---- Buffer access ---------------------------------------------------------
// Positions are the page positions the walks use (1 = the first byte), the
// same as those of AsmSxdVal, AscGetDrawValsC and FindStartEndContC: a byte
// written at a walk position is the byte the other bridges read there.
void WordGetMidArrC(std::span<const uint8_t> buf, int32_t position, int16_t& value); // low byte first
void ByteGetMidArrC(std::span<const uint8_t> buf, int32_t position, int16_t& value);
void BytePutMidArrC(std::span<uint8_t> buf, int32_t position, int16_t value);
// FilCharC takes a 0-based offset (the callers clear a page from an offset).
void FilCharC(int32_t count, int32_t offset, std::span<uint8_t> buf, int16_t character);
// position in: 1-based byte where the search starts; out: 1-based byte of
// the first occurrence at or after it, 0 when none; an empty pattern is
// found at the start position itself while that lies inside the buffer.
void InstrC(int32_t& position, std::span<const uint8_t> pattern, std::span<const uint8_t> buffer);
// The last used byte position of a record page: the 1-based position of
// the last byte of the last record found walking from position (1 when 0
// or less) within the first count bytes; found = 1 when there was a record.
void HasValueC(int32_t& position, int32_t count, std::span<const uint8_t> page, int16_t& found);
// Status byte statusByte of every record of the page set to value.
void ResetDrawPosC(std::span<uint8_t> page, int16_t statusByte, int16_t value);

// ---- Page walks ---------------------------------------------------------
// Sets the k-th argument (k = 2..9) to position + k: with the position of
// a record's "[", they are the positions of its head bytes 2 to 9.
void AsmSxdVal(int16_t position, int16_t& p2, int16_t& p3, int16_t& p4, int16_t& p5, int16_t& p6,
               int16_t& p7, int16_t& p8, int16_t& p9);

// Kind, layer, colour, width and style from the kind position on, and the
// 3-byte handle (most significant first) at kind position + 14.
void AscGetDrawValsC(int16_t mode, std::span<const uint8_t> page, int16_t kindPosition, int16_t& kind,
                     int16_t& layer, int16_t& colour, int16_t& width, int16_t& style, int32_t& handle);
// The same decode from b = the kind byte, for callers that checked the 17
// bytes themselves (the walk's record head).
inline void DrawValsAt(const uint8_t* b, int16_t& kind, int16_t& layer, int16_t& colour, int16_t& width,
                       int16_t& style, int32_t& handle)
{
    kind = b[0];
    layer = b[1];
    colour = b[2];
    width = b[3];
    style = b[4];
    handle = b[14] << 16 | b[15] << 8 | b[16];
}

// Page positions of the first and the last record whose status byte
// statusByte equals value; both 0 when none.
void FindStartEndContC(std::span<const uint8_t> page, int16_t statusByte, int16_t value, int32_t& first,
                       int32_t& last);

// From the record at page position start on, the first record whose bytes
// from its "[" on match the pattern (pattern bytes equal to code match any
// value): found = its position, size = its length. size 0 when no record
// is left. Positions are unsigned 16-bit.
void DrawFastInstrC(int16_t code, int16_t start, std::span<const uint8_t> page, int16_t& found,
                    std::span<const uint8_t> pattern, int16_t& size);

// The search of DrawFastInstrC, inline for the walk's page scan: from start
// on, stopping at a length under 4 or at a record running past the page.
// True with found and size set when a record matches.
inline bool FindPatternRecord(std::span<const uint8_t> page, uint32_t start, std::span<const uint8_t> pattern,
                              uint8_t wild, uint32_t& found, uint32_t& size)
{
    const size_t end = page.size();
    const size_t n = pattern.size();
    uint32_t p = start < 1 ? 1u : start;
    while (p + 1 <= end) {
        const uint32_t len = page[p - 1] | page[p] << 8;
        if (len < 4 || p - 1 + len > end)
            return false;
        if (2 + n <= len) {
            const uint8_t* r = page.data() + p + 1;
            size_t i = 0;
            while (i < n && (pattern[i] == wild || pattern[i] == r[i]))
                ++i;
            if (i == n) {
                found = p;
                size = len;
                return true;
            }
        }
        p += len;
    }
    return false;
}

// found = the 1-based position of page/position among the first count 3-byte
// addresses of the selection string (page, offset low first), else 0.
void FindStrRecordC(std::span<const uint8_t> selection, int32_t count, int16_t pageNumber,
                    int16_t position, int16_t& found);

// Smallest and largest offset among the selection's addresses on this
// page, 0 and 0 when none. With start = -1 on entry the page is given and
// the clip mark of each selected record of the page gets "[" back.
void FindStartEndContSelectC(int16_t pageNumber, int16_t& start, int16_t& end, std::span<uint8_t> page,
                             int32_t count, std::span<const uint8_t> selection);

// record: an insert record from its length field on. Its block name field
// follows the box and its "]" (record offset kInsertNameOffset): the first
// nameLength bytes there go into name, the next transformLength bytes into
// transform, and the transform kind (the transform part's second byte)
// into kind.
inline constexpr size_t kInsertNameOffset = 2 + 1 + 18 + 3 + 24 + 1; // length, "[", head, handle, box, "]"
void GetBlocksParamC(std::span<const uint8_t> record, int16_t nameLength, std::span<uint8_t> name,
                     int16_t transformLength, std::span<uint8_t> transform, int16_t dimension, int16_t& kind);

} // namespace qnLib32

namespace qnLib32 {

// ---- Window pass over a page ---------------------------------------------
// Marks the records of a page that answer the box (bx1, by1)-(bx2, by2):
// status-byte numbers markPos (and markPosA in mode 3) set to 1, hits
// counted, firstPos / endPos the position of the first hit and the end of
// the last. Records whose byte at livePos is 0 are passed over; so are
// records of a layer whose layerOff entry is not 0, or whose layerLock
// entry is not 0 while skipLocked is (empty layer spans test nothing).
// The geometry begins at "[" + geometryPos; polylines end at their "]" or,
// with propertiesOn, where their property part opens. Reals are MBF when
// mbf is set, else IEEE. Bytes a record claims beyond the page are not read:
// the walk ends there. In mode 3 (the window that takes only what lies
// wholly inside it) a segment answers the box only with both ends in it.
struct PageWindow {
    float bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    std::span<const int16_t> layerOff;
    std::span<const int16_t> layerLock;
    int16_t skipLocked = 0;
    int16_t geometryPos = 22;
    bool propertiesOn = false;
    bool mbf = false;
};
void PageWindowWalk(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                    int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos,
                    const PageWindow& w);

// The walk for pages whose reals are MBF: the window is four MBF singles
// (16 bytes, as PackSingles4 writes them in MBF mode); geometryPos and
// propertiesOn as above; no layer tests. A window text shorter than 16
// bytes marks nothing (hits 0).
void RefreshZoomC(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                  int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos, int16_t geometryPos,
                  int16_t propertiesOn, std::span<const uint8_t> window);

} // namespace qnLib32

namespace qnLib32 {

// ---- Selection step of a page ----------------------------------------------
// Over the records whose status byte clippos is 1: adding (seladd 1) writes
// the address (page nowi, position low first) of each one whose status
// byte selpos is 0 into scratch and sets that byte 1, bncnrt the bytes
// written; removing takes the address of each one whose byte is 1 out of
// the first count addresses of selection (the rest moves up, keeping its
// order), sets the byte 0, and bncnrt is the bytes freed at the end.
void MakeSelectStrC(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi, std::span<uint8_t> page,
                    std::span<uint8_t> selection, int32_t& count, std::span<uint8_t> scratch, int16_t seladd,
                    int32_t& bncnrt);

} // namespace qnLib32
