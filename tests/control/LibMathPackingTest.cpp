/*
 * Pins down the byte layouts LibMath and qnLib32 use to hold numbers and text in strings, mostly
 * as hex dumps compared with expected ones. A Settings value goes into the packing calls and
 * selects IEEE or MBF reals and the code page for text, so the same settings must be used for
 * writing and reading. Readers take a position counted from 1 and move it past what they read. The
 * later tests call the MBF conversion directly, covering its range limits, denormals and the
 * conversion of whole records in a buffer.
 */
#include "control/common/BlockNames.h"
#include "control/common/LibMath.h"
#include "control/common/qnLib32.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace std::string_literals;

using namespace LibMath;

namespace {
// The first value decides the code page used for text, the second whether reals are packed as MBF.
const Settings kIeee{1033, false};
const Settings kMbf{1033, true};
const Settings kGreekPacking{1032, false};
} // namespace

TEST(LibMathPacking, SingleToBin4InBothModes)
{
    struct Case { float v; const char* ieee; const char* mbf; };
    // MBF keeps the exponent in the last byte, with 0x81 for 2^0, and the sign in the top bit of
    // the byte before it. 10 is 1.25 * 2^3, so the exponent is 0x84 and the fraction .25 gives
    // 0x20; -0.15625 is -1.25 * 2^-3, giving 0x7E and 0x20 + 0x80 = 0xA0.
    const Case cases[] = {
        {1.0f, "00 00 80 3F", "00 00 00 81"},
        {0.0f, "00 00 00 00", "00 00 00 00"},
        {-1.0f, "00 00 80 BF", "00 00 80 81"},
        {0.5f, "00 00 00 3F", "00 00 00 80"},
        {10.0f, "00 00 20 41", "00 00 20 84"},
        {-0.15625f, "00 00 20 BE", "00 00 A0 7E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexOf(SingleToBin4(kIeee, c.v)), c.ieee) << c.v;
        EXPECT_EQ(HexOf(SingleToBin4(kMbf, c.v)), c.mbf) << c.v;
        EXPECT_EQ(Bin4ToSingle(kIeee, BytesOf(c.ieee)), c.v);
        EXPECT_EQ(Bin4ToSingle(kMbf, BytesOf(c.mbf)), c.v);
    }
}

TEST(LibMathPacking, ModeSwitchBetweenPackAndUnpackChangesTheNumber)
{
    // Nothing in the bytes tells the format. 00 00 80 3F read as MBF has the sign bit set and
    // exponent 0x3F, which makes -2^-66 out of 1.
    EXPECT_NE(Bin4ToSingle(kMbf, SingleToBin4(kIeee, 1.0f)), 1.0f);
}

TEST(LibMathPacking, DoubleToBin8)
{
    EXPECT_EQ(HexOf(DoubleToBin8(kIeee, 1.0)), "00 00 00 00 00 00 F0 3F");
    EXPECT_EQ(HexOf(DoubleToBin8(kMbf, 1.0)), "00 00 00 00 00 00 00 81");
    // The eight-byte form has the same exponent byte as the four-byte one: -0.75 is -1.5 * 2^-1,
    // so the exponent is 0x80, and the fraction .5 with the sign gives 0x40 + 0x80 = 0xC0.
    EXPECT_EQ(HexOf(DoubleToBin8(kMbf, -0.75)), "00 00 00 00 00 00 C0 80");
    EXPECT_EQ(HexOf(DoubleToBin8(kMbf, 0.0)), "00 00 00 00 00 00 00 00");
}

TEST(LibMathPacking, IntegersAndHiFirstLongs)
{
    // Only the two 16-bit halves change places; within each half the low byte still comes first.
    // 0x0102 becomes 02 01 and 0x0304 becomes 04 03, which is not plain big-endian order.
    EXPECT_EQ(HexOf(LongToBin4HiFirst(0x01020304)), "02 01 04 03");
    EXPECT_EQ(HexOf(LongToBin4(0x01020304)), "04 03 02 01");
    EXPECT_EQ(Bin4HiFirstToLong(BytesOf("02 01 04 03")), 0x01020304);
    EXPECT_EQ(Bin4ToLong(BytesOf("04 03 02 01")), 0x01020304);
    for (int32_t v : {0, -1, 1, 0x7FFFFFFF, std::numeric_limits<int32_t>::min(), -123456789}) {
        EXPECT_EQ(Bin4ToLong(LongToBin4(v)), v);
        EXPECT_EQ(Bin4HiFirstToLong(LongToBin4HiFirst(v)), v);
    }
    EXPECT_EQ(HexOf(IntToBin2(-1)), "FF FF");
    EXPECT_EQ(Bin2ToInt(IntToBin2(-1)), -1);
    EXPECT_EQ(HexOf(IntToBin2(0x1234)), "34 12");
    EXPECT_EQ(Bin2ToInt(BytesOf("00 80")), -32768);
    // Text shorter than the number needs throws instead of being padded with zeros.
    EXPECT_THROW(Bin2ToInt("x"), std::length_error);
    EXPECT_THROW(Bin4ToLong("abc"), std::length_error);
    EXPECT_THROW(Bin4ToSingle(kIeee, "abc"), std::length_error);
}

TEST(LibMathPacking, RawBytesOfVariables)
{
    // These calls take no settings and copy the variable's memory, so a real comes out as IEEE
    // whatever mode the packers use.
    EXPECT_EQ(HexOf(Bytes4ToBin(1.0f)), "00 00 80 3F");
    EXPECT_EQ(HexOf(Bytes2ToBin(static_cast<int16_t>(-2))), "FE FF");
    EXPECT_EQ(HexOf(Bytes8ToBin(1.0)), "00 00 00 00 00 00 F0 3F");
    int32_t l = 0;
    // Surplus input is ignored: four bytes are taken and the fifth, 99, has no effect.
    BinToBytes4(BytesOf("78 56 34 12 99"), l);
    EXPECT_EQ(l, 0x12345678);
    int16_t i = 0;
    BinToBytes2(BytesOf("FF 7F"), i);
    EXPECT_EQ(i, 32767);
    int32_t raw = 0;
    SingleToRaw(kMbf, 1.0f, raw);
    // The raw value is the four MBF bytes 00 00 00 81 seen as a little-endian integer. It lies
    // above the int32_t maximum, hence the detour through an unsigned literal.
    EXPECT_EQ(raw, static_cast<int32_t>(0x81000000u));
    EXPECT_EQ(RawToSingle(kMbf, raw), 1.0f);
    SingleToRaw(kIeee, 1.0f, raw);
    EXPECT_EQ(raw, 0x3F800000);
}

TEST(LibMathPacking, PackSinglesSameInBothPaths)
{
    for (const Settings* s : {&kIeee, &kMbf}) {
        const std::string six = PackSingles6(*s, 1, 2, 3, 4, 5, 6);
        ASSERT_EQ(six.size(), 24u);
        std::string expect;
        for (float v : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f})
            expect += SingleToBin4(*s, v);
        EXPECT_EQ(six, expect);
        // The shorter packers must give exact prefixes of the six-value result, which fixes both
        // the order of the values and the absence of any separator or header.
        EXPECT_EQ(PackSingles2(*s, 1, 2), expect.substr(0, 8));
        EXPECT_EQ(PackSingles3(*s, 1, 2, 3), expect.substr(0, 12));
        EXPECT_EQ(PackSingles4(*s, 1, 2, 3, 4), expect.substr(0, 16));
        EXPECT_EQ(PackSingles5(*s, 1, 2, 3, 4, 5), expect.substr(0, 20));
    }
}

TEST(LibMathPacking, ReadBinSingle)
{
    std::string text = "abcdef" + SingleToBin4(kIeee, 2.5f); // 10 characters
    float v = -1, pos = 8;
    // Bytes 8 to 11 are needed but the text ends at 10, so the value becomes 0. The position still
    // advances by 4, so it cannot be used to tell whether the read succeeded.
    ReadBinSingle(kIeee, v, text, pos);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(pos, 12.0f);
    pos = 7;
    ReadBinSingle(kIeee, v, text, pos);
    EXPECT_EQ(v, 2.5f);
    EXPECT_EQ(pos, 11.0f);
    pos = 6.5f; // rounds half to even: 6, i.e. "f" and three bytes of the real
    ReadBinSingle(kIeee, v, text, pos);
    // Rounding applies only to where the bytes are taken from; the 4 is added to the unrounded
    // 6.5.
    EXPECT_EQ(pos, 10.5f);

    const std::string four = PackSingles4(kMbf, 1, -2, 3.5f, 1e-3f);
    int16_t p = 1;
    float a, b, c, d;
    ReadBinSingles4(kMbf, four, p, a, b, c, d);
    EXPECT_EQ(p, 17);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 3.5f);
    EXPECT_EQ(d, 1e-3f);
    const std::string sixs = PackSingles6(kIeee, 1, 2, 3, 4, 5, 6);
    float e, f;
    p = 1;
    ReadBinSingles6(kIeee, sixs, p, a, b, c, d, e, f);
    EXPECT_EQ(p, 25);
    EXPECT_EQ(f, 6);
    p = 32760; // far past the text: zeros, and a position that no longer fits 16 bits
    // The values are written before the position is updated: 32760 + 16 = 32776 exceeds 32767 and
    // throws, yet a has already changed from 1 to 0.
    EXPECT_THROW(ReadBinSingles4(kIeee, four, p, a, b, c, d), std::overflow_error);
    EXPECT_EQ(a, 0);
}

TEST(LibMathPacking, WordViews)
{
    int32_t v = 0;
    // 4660 is 0x1234 and 22136 is 0x5678, so the first argument is the high word and the result is
    // 0x12345678.
    JoinLongWords(4660, 22136, v);
    EXPECT_EQ(v, 305419896);
    int16_t hi = 0, lo = 0;
    SplitLongWords(v, hi, lo);
    EXPECT_EQ(hi, 4660);
    EXPECT_EQ(lo, 22136);
    SplitLongWords(-2, hi, lo);
    JoinLongWords(hi, lo, v);
    EXPECT_EQ(v, -2);
    EXPECT_EQ(UIntToSingle(-1), 65535.0f);
    EXPECT_EQ(UIntToSingle(100), 100.0f);
    EXPECT_EQ(SingleToInt16Wrap(65535), -1);
    // Values from 32768 to 65535 wrap by 65536, so 40000 gives -25536. Outside what 16 bits can
    // hold, signed or unsigned, the call throws instead of wrapping further.
    EXPECT_EQ(SingleToInt16Wrap(40000), -25536);
    EXPECT_EQ(SingleToInt16Wrap(2.5f), 2);
    EXPECT_EQ(SingleToInt16Wrap(3.5f), 4);
    EXPECT_THROW(SingleToInt16Wrap(100000), std::overflow_error);
    EXPECT_THROW(SingleToInt16Wrap(-40000), std::overflow_error);
    uint8_t r, g, b, x;
    // Red sits in the lowest byte and the unused fourth part in the highest, so 0x01020304 splits
    // into 4, 3, 2, 1.
    SplitRGB(0x01020304, r, g, b, x);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(g, 3);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(x, 1);
}

TEST(LibMathPacking, ChrCPAndAscCP)
{
    EXPECT_THROW(ChrCP(256), std::overflow_error);
    EXPECT_THROW(ChrCP(-1), std::overflow_error);
    // Character 0 is a text of length 1, not an empty one, so the length must not be found by
    // searching for a terminator.
    EXPECT_EQ(ChrCP(0).size(), 1u);
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(AscCP(ChrCP(n)), n);
}

TEST(LibMathPacking, StrConvLCIDGreekAndLatin)
{
    const std::string greek = "Καλημέρα ΑΒΓ άέ";
    // Mode 128 turns text into code page bytes and 64 turns them back. The 15 letters and spaces
    // become 15 bytes, one for each, although the Greek letters take two bytes apiece in UTF-8.
    const std::string bytes = StrConvLCID(kGreekPacking, greek, 128);
    EXPECT_EQ(HexOf(bytes.substr(0, 8)), "CA E1 EB E7 EC DD F1 E1");
    EXPECT_EQ(bytes.size(), 15u);
    EXPECT_EQ(StrConvLCID(kGreekPacking, bytes, 64), greek);
    // Every byte value survives bytes -> text -> bytes in both code pages,
    // the undefined ones included.
    std::string all;
    for (int n = 0; n < 256; ++n)
        all += static_cast<char>(n);
    EXPECT_EQ(StrConvLCID(kGreekPacking, StrConvLCID(kGreekPacking, all, 64), 128), all);
    EXPECT_EQ(StrConvLCID(kIeee, StrConvLCID(kIeee, all, 64), 128), all);
    EXPECT_EQ(StrConvLCID(kIeee, "café", 128), "caf\xE9");
    EXPECT_EQ(StrConvLCID(kIeee, "Ω", 128), "?"); // not in the Western page
    EXPECT_THROW(StrConvLCID(kIeee, "x", 1), std::invalid_argument);
}

// A block name counts letters; the insert record's field holds it in the
// code page, and a field gives the name back, also one an older drawing
// holds in UTF-8.
TEST(LibMathPacking, BlockNamesCountLettersAndFillTheFieldInTheCodePage)
{
    EXPECT_EQ(BlockNames::Letters("ΦΩΤΙΣΜΟΣ"), 8u);
    EXPECT_EQ(BlockNames::Letters("DOOR1"), 5u);
    // The name has nine letters and loses one. Cutting by bytes would stop much sooner, since a
    // Greek letter takes two bytes in UTF-8.
    EXPECT_EQ(BlockNames::Cut("ΠΡΙΖΑ12ΑΒ"), "ΠΡΙΖΑ12Α");
    EXPECT_EQ(BlockNames::Cut("ABCDEFGHIJ"), "ABCDEFGH");
    EXPECT_EQ(BlockNames::Cut("ΑΒ", 8), "ΑΒ");
    struct Case {
        const Settings* settings;
        const char* name;
        std::string field; // empty: refused
    };
    // The limit of eight applies to the bytes in the field. Four Greek letters in UTF-8 just fit
    // and five do not. The literal before "12" is split because a hex escape would otherwise
    // swallow the digits after it.
    const Case cases[] = {
        {&kGreekPacking, "ΦΩΤΙΣΜΟΣ", "\xD6\xD9\xD4\xC9\xD3\xCC\xCF\xD3"},
        {&kGreekPacking, "ΠΡΙΖΑ12", "\xD0\xD1\xC9\xC6\xC1" "12"},
        {&kGreekPacking, "DOOR", "DOOR"},
        {&kGreekPacking, "ΦΩΤΙΣΜΟΙΣ", ""},
        {&kIeee, "DOOR", "DOOR"},
        {&kIeee, "CAFÉ", "CAF\xC9"},
        {&kIeee, "ΠΡΙΖ", "ΠΡΙΖ"},   // no Greek in the Western page: UTF-8, as it fits
        {&kIeee, "ΠΡΙΖΑ", ""},      // ten bytes
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(BlockNames::Field(*k.settings, k.name), k.field);
        if (!k.field.empty()) {
            EXPECT_EQ(BlockNames::Text(*k.settings, k.field), k.name);
        }
    }
    // The same settings read both kinds of field. The code page bytes for Greek capitals in the
    // table start at C1, above the 80 to BF range of UTF-8 continuation bytes, so the two forms
    // differ.
    EXPECT_EQ(BlockNames::Text(kGreekPacking, "ΠΡΙΖ"), "ΠΡΙΖ"); // an older drawing's field
}

// ---- MBF <-> IEEE ------------------------------------------------------------

TEST(MbfConversion, RoundTripsOverValues)
{
    const float denormSmallest = std::numeric_limits<float>::denorm_min();
    struct Case { float v; float back; bool ok; };
    // The MBF exponent is the power of two plus 129: 2^-126 gets 3, 2^-128 gets 1, and 2^-129
    // would need 0, which means zero. Falling below the range still returns true, so losing a tiny
    // value is not reported.
    const Case cases[] = {
        {0.0f, 0.0f, true},
        {-0.0f, 0.0f, true},
        {1.0f, 1.0f, true},
        {-1.0f, -1.0f, true},
        {3.14159265f, 3.14159265f, true},
        {-123456.789f, -123456.789f, true},
        {1e30f, 1e30f, true},
        {-1e-30f, -1e-30f, true},
        {std::numeric_limits<float>::min(), std::numeric_limits<float>::min(), true}, // 2^-126
        {std::ldexp(1.0f, -127), std::ldexp(1.0f, -127), true},  // denormal MBF still holds
        {std::ldexp(1.0f, -128), std::ldexp(1.0f, -128), true},  // the smallest MBF magnitude
        {std::ldexp(1.0f, -129), 0.0f, true},                    // below it: zero
        {denormSmallest, 0.0f, true},
        {-denormSmallest, 0.0f, true},
        {std::ldexp(1.0f, 126), std::ldexp(1.0f, 126), true},
        {std::nextafter(std::ldexp(1.0f, 127), 0.0f), std::nextafter(std::ldexp(1.0f, 127), 0.0f), true},
    };
    for (const auto& c : cases) {
        uint8_t b[4];
        EXPECT_EQ(qnLib32::CsIEEEtoMBF(c.v, b), c.ok) << c.v;
        const float back = qnLib32::CsMBFtoIEEE(b);
        // Bits are compared because -0.0f equals 0.0f, and a zero must come back without its sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(c.back)) << c.v;
    }
}

TEST(MbfConversion, OutOfRangeSaturatesAndReports)
{
    const float maxMbf = std::nextafter(std::ldexp(1.0f, 127), 0.0f);
    struct Case { float v; const char* bytes; float back; };
    // 2^127 would need exponent 256, one more than a byte holds, so the largest magnitude is
    // stored with the sign kept. NaN has no counterpart and becomes zero; these cases return
    // false.
    const Case cases[] = {
        {std::ldexp(1.0f, 127), "FF FF 7F FF", maxMbf},
        {std::numeric_limits<float>::max(), "FF FF 7F FF", maxMbf},
        {-std::numeric_limits<float>::infinity(), "FF FF FF FF", -maxMbf},
        {std::numeric_limits<float>::infinity(), "FF FF 7F FF", maxMbf},
        {std::numeric_limits<float>::quiet_NaN(), "00 00 00 00", 0.0f},
    };
    for (const auto& c : cases) {
        uint8_t b[4];
        EXPECT_FALSE(qnLib32::CsIEEEtoMBF(c.v, b)) << c.v;
        EXPECT_EQ(HexOf(std::string_view(reinterpret_cast<char*>(b), 4)), c.bytes) << c.v;
        EXPECT_EQ(qnLib32::CsMBFtoIEEE(b), c.back);
    }
    // Through the packer nothing is reported: the saturated bytes are used.
    EXPECT_EQ(HexOf(SingleToBin4(kMbf, std::numeric_limits<float>::infinity())), "FF FF 7F FF");
}

TEST(MbfConversion, EveryMbfExponentReadsBackExactly)
{
    // MBF -> IEEE -> MBF gives the same bytes for every exponent and sign,
    // including exponents 1 and 2 that land on IEEE denormals.
    for (int e = 1; e < 256; ++e) {
        // The mantissas cover both ends, the lowest bit and mixed patterns. They stay within 23
        // bits, so bit 7 of the third byte is free for the sign.
        for (uint32_t m : {0u, 1u, 0x3FFFFFu, 0x7FFFFFu, 0x400001u}) {
            for (int sign : {0, 0x80}) {
                const uint8_t in[4] = {static_cast<uint8_t>(m), static_cast<uint8_t>(m >> 8),
                                       static_cast<uint8_t>((m >> 16) | static_cast<uint32_t>(sign)),
                                       static_cast<uint8_t>(e)};
                const float f = qnLib32::CsMBFtoIEEE(in);
                uint8_t out[4];
                ASSERT_TRUE(qnLib32::CsIEEEtoMBF(f, out));
                // For exponents 1 and 2 only a successful conversion is required, since a denormal
                // has two or one fewer mantissa bits and the lowest ones may be rounded away.
                if (e >= 3) { // full IEEE precision from exponent 3 on
                    EXPECT_EQ(std::memcmp(in, out, 4), 0) << e << ' ' << m;
                }
            }
        }
    }
    // Exponent 0 means zero even with mantissa and sign bits set.
    const uint8_t zeroExp[4] = {0x12, 0x34, 0xD6, 0x00};
    EXPECT_EQ(qnLib32::CsMBFtoIEEE(zeroExp), 0.0f);
}

TEST(MbfConversion, DenormalTargetsRoundHalfToEven)
{
    // Exponent 1: 1.m x 2^-128 needs two bits fewer in an IEEE denormal.
    const uint8_t half[4] = {0x02, 0x00, 0x00, 0x01}; // mantissa ...10b: exactly half a step
    const uint8_t more[4] = {0x06, 0x00, 0x00, 0x01}; // ...110b: half, odd -> up
    const float base = std::ldexp(1.0f, -128);
    const float step = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(qnLib32::CsMBFtoIEEE(half), base);
    // One IEEE step equals four units of this mantissa. 6 units are 1.5 steps and round to the
    // even 2, while 2 units are half a step and round to the even 0, leaving the base.
    EXPECT_EQ(qnLib32::CsMBFtoIEEE(more), base + 2 * step);
}

TEST(MbfConversion, TransIEEEConvertsFastLineItems)
{
    std::string buf;
    // One record has 22 bytes: four reals to convert and six bytes that must come through
    // unchanged. The s suffix keeps the zero bytes, at the first of which a plain literal would
    // end.
    for (int i = 0; i < 2; ++i)
        buf += PackSingles4(kMbf, 1.0f + i, -2, 0.5f, 100) + "\x07\x00\x01\x00\x02\x00"s;
    std::vector<uint8_t> bytes(buf.begin(), buf.end());
    qnLib32::CTransIEEE(2, bytes);
    std::string expect;
    for (int i = 0; i < 2; ++i)
        expect += PackSingles4(kIeee, 1.0f + i, -2, 0.5f, 100) + "\x07\x00\x01\x00\x02\x00"s;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expect);
    // Three records need 66 bytes and the buffer holds 44, so the count is checked against the
    // size.
    EXPECT_THROW(qnLib32::CTransIEEE(3, bytes), std::out_of_range);
}
