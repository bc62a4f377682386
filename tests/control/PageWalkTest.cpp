/*
 * Builds small pages of length-framed records in memory and checks the helpers that walk them,
 * search them by a status byte, read their head values and write marks. Record and Page lay the
 * bytes down and remember where the records start; the tests pass those starts to prgNew1, qnLib32
 * and LibMemory and compare the answers. Positions handed to the helpers count from 1 while the
 * byte vector counts from 0, so position n is bytes[n - 1]. Further tests cover wrapping integers,
 * array search, string appending and Greek code pages, and the last one feeds seeded random pages
 * to the helpers.
 */
#include "control/common/LibMemory.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One entity record framed as it lies in a page: length, "[", four status
// bytes, kind, layer, colour, width, style, elevation, height, plane flag,
// the handle (most significant byte first), then some geometry, "]".
std::string Record(uint8_t live, uint8_t sel, uint8_t kind, uint8_t layer, uint32_t handle,
                   const std::string& geometry = std::string(24, 'g'))
{
    std::string body;
    body += static_cast<char>(live);
    body += '\x01';
    body += static_cast<char>(sel);
    body += '\x01';
    body += static_cast<char>(kind);
    body += static_cast<char>(layer);
    body += '\x07'; // colour
    body += '\x02'; // width
    body += '\x03'; // style
    body += std::string(9, '\0');
    // Three shifted bytes keep the low 24 bits: 0x010203 is stored as 01 02 03, and higher bits of
    // a handle would be dropped.
    body += static_cast<char>(handle >> 16);
    body += static_cast<char>(handle >> 8);
    body += static_cast<char>(handle);
    body += geometry;
    // The length counts its own two bytes and both brackets. With the default geometry the body is
    // 9 + 9 + 3 + 24 = 45 bytes, so the record is 49 long.
    const size_t len = body.size() + 4;
    return std::string{static_cast<char>(len & 0xFF), static_cast<char>(len >> 8)} + "[" + body + "]";
}

// A zeroed page with the 1-based starts of its records. The zeros behind the last record read as
// length 0, which ends a walk; the records together have to fit in the 400 bytes.
struct Page {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(400, 0);
    std::vector<int16_t> positions;
    void Add(const std::string& rec)
    {
        // The next free offset comes from the stored length of the last record. After one default
        // record that is 1 - 1 + 49 = 49, so the second gets position 50.
        size_t at = 0;
        if (!positions.empty())
            at = static_cast<size_t>(positions.back()) - 1 + (bytes[static_cast<size_t>(positions.back()) - 1] |
                                                               bytes[static_cast<size_t>(positions.back())] << 8);
        std::copy(rec.begin(), rec.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        positions.push_back(static_cast<int16_t>(at + 1));
    }
};

// Default records at positions 1, 50 and 99, the last one ending at byte 147. The first status
// byte is set in records one and three, the third status byte in record three alone, so the two
// searches give different answers.
Page ThreePage()
{
    Page p;
    p.Add(Record(1, 0, 2, 5, 0x010203));
    p.Add(Record(0, 0, 3, 6, 0x000001)); // erased
    p.Add(Record(1, 1, 4, 7, 0xFFFFFE));
    return p;
}

} // namespace

TEST(PageWalk, DrawFastInstrWalksMatchingRecords)
{
    Page p = ThreePage();
    // The pattern is compared from the opening bracket on, behind the two length bytes, so its
    // second byte meets the first status byte.
    const std::string live = "[\x01";
    std::vector<int16_t> found;
    int16_t start = 1, pos = 0, size = 0;
    for (;;) {
        prgNew1::DrawFastInstr(254, start, p.bytes, pos, live, 2, size);
        if (size == 0)
            break;
        found.push_back(pos);
        // A size of 0 means no further match; otherwise the search resumes right behind the record
        // found, here at 1 + 49 = 50.
        start = static_cast<int16_t>(pos + size);
    }
    EXPECT_EQ(found, (std::vector<int16_t>{p.positions[0], p.positions[2]}));

    // The one-byte wildcard pattern finds every record in turn.
    found.clear();
    start = 1;
    for (;;) {
        prgNew1::DrawFastInstr(254, start, p.bytes, pos, "\xFE", 1, size);
        if (size == 0)
            break;
        found.push_back(pos);
        start = static_cast<int16_t>(pos + size);
    }
    EXPECT_EQ(found, p.positions);
}

TEST(PageWalk, CorruptLengthsEndTheWalk)
{
    Page p = ThreePage();
    // FF 7F is a length of 32767. The walk has to answer with size 0 instead of reporting a record
    // that sticks out of the 400 bytes.
    p.bytes[static_cast<size_t>(p.positions[1]) - 1] = 0xFF; // runs past the page
    p.bytes[static_cast<size_t>(p.positions[1])] = 0x7F;
    int16_t pos = 0, size = 0;
    prgNew1::DrawFastInstr(254, p.positions[1], p.bytes, pos, "\xFE", 1, size);
    EXPECT_EQ(size, 0);
    std::vector<uint8_t> tiny = {0x03, 0x00};
    prgNew1::DrawFastInstr(254, 1, tiny, pos, "\xFE", 1, size);
    EXPECT_EQ(size, 0);
}

TEST(PageWalk, HeadValuesAndHandle)
{
    Page p = ThreePage();
    int16_t p2, p3, p4, p5, p6, p7, p8, p9;
    // The bracket lies two past the record's start, at 101 for the third record. AsmSxdVal counts
    // from there, which makes p2 103, p5 (the kind byte) 106 and p9 110.
    const int16_t bracket = static_cast<int16_t>(p.positions[2] + 2);
    qnLib32::AsmSxdVal(bracket, p2, p3, p4, p5, p6, p7, p8, p9);
    EXPECT_EQ(p2, bracket + 2);
    EXPECT_EQ(p9, bracket + 9);
    int16_t kind, layer, colour, width, style;
    int32_t handle;
    prgNew1::AscGetDrawVals(300, p.bytes, p5, kind, layer, colour, width, style, handle);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(layer, 7);
    EXPECT_EQ(colour, 7);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(style, 3);
    EXPECT_EQ(handle, 0xFFFFFE);
    // The last handle byte lies 16 behind the kind byte, and 395 + 16 = 411 is outside the page.
    EXPECT_THROW(prgNew1::AscGetDrawVals(300, p.bytes, 395, kind, layer, colour, width, style, handle),
                 std::out_of_range);
}

TEST(PageWalk, StatusBytesFirstLastAndReset)
{
    Page p = ThreePage();
    int16_t first = -1, last = -1;
    // The second argument picks a byte by its distance from the opening bracket, the third is the
    // value sought. The answers are the starts of the outermost matching records, or 0 and 0 when
    // none matches.
    prgNew1::FindStartEndCont(p.bytes, 1, 1, first, last); // live records
    EXPECT_EQ(first, p.positions[0]);
    EXPECT_EQ(last, p.positions[2]);
    prgNew1::FindStartEndCont(p.bytes, 3, 1, first, last); // selected
    EXPECT_EQ(first, p.positions[2]);
    EXPECT_EQ(last, p.positions[2]);
    LibMemory::ResetDrawPos(p.bytes, 3, 0);
    prgNew1::FindStartEndCont(p.bytes, 3, 1, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    // Distance 0 is the bracket itself, so this replaces the '[' of all three records with 1.
    LibMemory::ResetDrawPos(p.bytes, 0, 1); // clip marks
    for (int16_t pos : p.positions)
        EXPECT_EQ(p.bytes[static_cast<size_t>(pos) + 1], 1);
    int32_t used = 1;
    int16_t any = 0;
    LibMemory::HasValue(used, 400, p.bytes, any);
    EXPECT_EQ(any, 1);
    EXPECT_EQ(used, p.positions[2] + 49 - 1); // the last byte of the last record
    int16_t changed = 0;
    prgNew1::BytePutMidArrMark(changed, p.bytes, 10, 0x5B);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(p.bytes[9], 0x5B); // position 10 is the tenth byte
}

TEST(PageWalk, MarkWrittenAtAWalkPositionIsFoundByTheOtherBridges)
{
    // The walk takes the positions of a record's head bytes from AsmSxdVal
    // and hands them to every bridge: a selection mark written at the third
    // status byte's position is the selection that FindStartEndCont sees.
    Page p = ThreePage();
    int16_t p2, p3, p4, p5, p6, p7, p8, p9, changed = 0;
    qnLib32::AsmSxdVal(static_cast<int16_t>(p.positions[1] + 2), p2, p3, p4, p5, p6, p7, p8, p9);
    prgNew1::BytePutMidArrMark(changed, p.bytes, p3, 1);
    int16_t first = 0, last = 0;
    // The second record is erased and still counts: the search looks at the one status byte asked
    // for and not at the live byte.
    prgNew1::FindStartEndCont(p.bytes, 3, 1, first, last);
    EXPECT_EQ(first, p.positions[1]);
    EXPECT_EQ(last, p.positions[2]);
    int16_t kind = 0, layer, colour, width, style, sel = 0;
    int32_t handle;
    prgNew1::AscGetDrawVals(300, p.bytes, p5, kind, layer, colour, width, style, handle);
    LibMemory::ByteGetMidArr(p.bytes, p5, sel);
    EXPECT_EQ(sel, kind);
    LibMemory::ByteGetMidArr(p.bytes, p3, sel);
    EXPECT_EQ(sel, 1);
    // The handle's three bytes at head byte 9 + 10, 11, 12.
    int16_t h1 = 0, h2 = 0, h3 = 0;
    LibMemory::ByteGetMidArr(p.bytes, static_cast<int16_t>(p9 + 10), h1);
    LibMemory::ByteGetMidArr(p.bytes, static_cast<int16_t>(p9 + 11), h2);
    LibMemory::ByteGetMidArr(p.bytes, static_cast<int16_t>(p9 + 12), h3);
    EXPECT_EQ(h1 << 16 | h2 << 8 | h3, handle);
    // A mark cleared the same way is gone again.
    prgNew1::BytePutMidArrMark(changed, p.bytes, p3, 0);
    prgNew1::FindStartEndCont(p.bytes, 3, 1, first, last);
    EXPECT_EQ(first, p.positions[2]);
}

TEST(PageWalk, SelectionStrings)
{
    Page p = ThreePage();
    // A selection entry takes three bytes, the page number and then the position with its low byte
    // first.
    auto addr = [](uint8_t page, int16_t off) {
        return std::string{static_cast<char>(page), static_cast<char>(off & 0xFF), static_cast<char>(off >> 8)};
    };
    // The positions are not in rising order and one entry belongs to page 2, so a lookup must
    // compare the page too and cannot rely on sorting.
    const std::string sel = addr(2, 500) + addr(1, p.positions[2]) + addr(1, p.positions[0]);
    int16_t found = -1;
    prgNew1::FindStrRecord(sel, 3, 1, p.positions[2], found);
    EXPECT_NE(found, 0);
    prgNew1::FindStrRecord(sel, 3, 1, p.positions[1], found);
    EXPECT_EQ(found, 0);
    prgNew1::FindStrRecord("", 0, 1, 1, found);
    EXPECT_EQ(found, 0);
    // The second argument is the number of entries: four would need 12 bytes and the string has 9.
    EXPECT_THROW(prgNew1::FindStrRecord(sel, 4, 1, 1, found), std::out_of_range);

    LibMemory::ResetDrawPos(p.bytes, 0, 1);
    int16_t start = 0, end = 0;
    prgNew1::FindStartEndContSelect(1, start, end, p.bytes, 3, sel);
    EXPECT_EQ(start, p.positions[0]);
    EXPECT_EQ(end, p.positions[2]);
    EXPECT_EQ(p.bytes[static_cast<size_t>(p.positions[0]) + 1], 1); // not marked without -1
    // start is read as well as written. With -1 on entry the selected records get '[' back at
    // distance 0; with the 0 used above the call only searches.
    start = -1;
    prgNew1::FindStartEndContSelect(1, start, end, p.bytes, 3, sel);
    EXPECT_EQ(p.bytes[static_cast<size_t>(p.positions[0]) + 1], '[');
    EXPECT_EQ(p.bytes[static_cast<size_t>(p.positions[1]) + 1], 1);
    EXPECT_EQ(p.bytes[static_cast<size_t>(p.positions[2]) + 1], '[');
    start = 5;
    prgNew1::FindStartEndContSelect(3, start, end, p.bytes, 3, sel);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST(PageWalk, BlockParameters)
{
    // An insert record as the page holds it: the box, "]", the block name
    // and the transform part; the reader hands the record from its length on.
    const std::string trans = std::string("\x00\x01", 2) + std::string(36, 'm') + std::string(30, '\0');
    // In this record the inner "]" is at offset 48, the name at 49 to 56 and the transform at 57
    // to 124.
    const std::string rec = Record(1, 0, 4, 0, 0x000102, std::string(24, 'b') + "]" + "BLOCK1  " + trans);
    Page p;
    p.Add(rec);
    const auto record = std::span<const uint8_t>(p.bytes).subspan(static_cast<size_t>(p.positions[0]) - 1);
    ASSERT_EQ(record[qnLib32::kInsertNameOffset - 1], ']');
    std::string name(8, ' '), t(68, ' ');
    int16_t kind = 0;
    prgNew1::GetBlocksParam(record, 8, name, 68, t, 0, kind);
    EXPECT_EQ(name, "BLOCK1  ");
    EXPECT_EQ(t, trans);
    EXPECT_EQ(kind, 1);
    // The only record starts at offset 0, so these page bytes are its name. Zero bytes come out as
    // blanks.
    std::fill(p.bytes.begin() + 49, p.bytes.begin() + 57, 0);
    prgNew1::GetBlocksParam(record, 8, name, 68, t, 0, kind);
    EXPECT_EQ(name, "        ");
    // The transform ends at offset 124, so 125 bytes are needed and a span of 100 throws.
    EXPECT_THROW(prgNew1::GetBlocksParam(record.first(100), 8, name, 68, t, 0, kind), std::out_of_range);
}

TEST(NativeHelpers, ArithmeticAndSearches)
{
    int16_t r = 0;
    qnLib32::AddInteger(r, 32767, 1);
    EXPECT_EQ(r, -32768);
    qnLib32::IncInteger(r, -1);
    EXPECT_EQ(r, 32767);
    int32_t l = 0;
    qnLib32::AddLong(l, 0x7FFFFFFF, 1);
    EXPECT_EQ(l, static_cast<int32_t>(0x80000000u));
    const int32_t arr[] = {5, 7, 9, 7};
    int32_t idx = -1;
    qnLib32::InstrLongArrC(1, arr, 4, 7, idx);
    EXPECT_EQ(idx, 2);
    // Start and result both count from 1 over the whole array, so searching from element 3 answers
    // 4 and not 2.
    qnLib32::InstrLongArrC(3, arr, 4, 7, idx);
    EXPECT_EQ(idx, 4);
    qnLib32::InstrLongArrC(1, arr, 3, 8, idx);
    EXPECT_EQ(idx, 0);
    EXPECT_THROW(qnLib32::InstrLongArrC(1, arr, 5, 8, idx), std::out_of_range);
    std::string target(6, ' ');
    size_t w = 0;
    qnLib32::AppendStrC("ab", target, w);
    qnLib32::AppendStrC("cd", target, w);
    EXPECT_EQ(target, "abcd  ");
    EXPECT_EQ(w, 4u);
    // w is the next free place and the target keeps its size: 4 + 3 = 7 places would be needed and
    // there are 6.
    EXPECT_THROW(qnLib32::AppendStrC("xyz", target, w), std::out_of_range);
}

TEST(NativeHelpers, GreekCodePages)
{
    const LibMath::Settings greek{1032, false};
    // Here 128 turns the text into the locale's code page, one byte a letter, and 64 turns it
    // back; the two Greek helpers change those bytes in place.
    std::string t = LibMath::StrConvLCID(greek, "Αθήνα ωραία ΐ", 128);
    qnLib32::CDosGreek(t);
    EXPECT_EQ(HexOf(t), "80 9F E3 A4 98 20 E0 A8 98 E5 98 20 3F"); // ΐ is not in the DOS page
    qnLib32::CWinGreek(t);
    EXPECT_EQ(LibMath::StrConvLCID(greek, t, 64), "Αθήνα ωραία ?");
    std::string z = std::string("\xC1\x00\xC1", 3); // the text ends at its zero byte
    qnLib32::CDosGreek(z);
    EXPECT_EQ(HexOf(z), "80 00 C1");
}

TEST(PageWalk, CorruptPagesGiveResultsOrClearErrors)
{
    // Pages of random bytes, of sizes down to nothing: every walk ends inside
    // the page, and a position outside it is reported, never read.
    uint32_t seed = 12345;
    // The seed is fixed, so the pages are the same on each run and a failure can be repeated.
    auto next = [&seed] { return static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); };
    for (size_t size : {0u, 1u, 2u, 3u, 5u, 24u, 64u, 401u}) {
        for (int round = 0; round < 50; ++round) {
            std::vector<uint8_t> page(size);
            for (uint8_t& b : page)
                b = round % 2 ? next() : static_cast<uint8_t>(next() % 40); // small lengths walk further
            int16_t pos = 0, len = 0, first = 0, last = 0, found = 0, start = -1, end = 0;
            for (int16_t at = 1; at <= static_cast<int16_t>(size) + 1; ++at) {
                prgNew1::DrawFastInstr(254, at, page, pos, "[\x01", 2, len);
                if (len != 0) {
                    EXPECT_GE(pos, at);
                    EXPECT_LE(static_cast<size_t>(pos) - 1 + static_cast<uint16_t>(len), size);
                }
            }
            prgNew1::FindStartEndCont(page, 3, 1, first, last);
            LibMemory::ResetDrawPos(page, static_cast<int16_t>(next() % 40), 1);
            int32_t used = 1;
            // The limit is 10 more than the page holds, so HasValue has to stop at the page's end
            // by itself. On an empty page used may stay at 1.
            LibMemory::HasValue(used, static_cast<int32_t>(size) + 10, page, found);
            EXPECT_LE(static_cast<size_t>(used), std::max<size_t>(size, 1));
            const std::string sel = {1, static_cast<char>(next()), static_cast<char>(next() % 2)};
            prgNew1::FindStartEndContSelect(1, start, end, page, 1, sel);
            int16_t kind, layer, colour, width, style;
            int32_t handle;
            const auto kindAt = static_cast<int16_t>(next());
            // Starts from 1 to size - 16 must be read and others must throw; for a page of 24
            // bytes that is 1 to 8.
            if (static_cast<size_t>(kindAt) + 16 <= size && kindAt >= 1)
                prgNew1::AscGetDrawVals(300, page, kindAt, kind, layer, colour, width, style, handle);
            else
                EXPECT_THROW(prgNew1::AscGetDrawVals(300, page, kindAt, kind, layer, colour, width, style, handle),
                             std::out_of_range);
        }
    }
}
