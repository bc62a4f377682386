/*
 * Feeds raw deflate data to Inflate::Run and compares what it leaves in the buffer, since Run
 * replaces its input with the output. Small streams are put together bit by bit: InflateBits packs
 * the bits, InflateCanonical derives Huffman codes from their lengths, and InflateDynamicHeader
 * uses both to open a dynamic block. This allows streams an ordinary compressor would not write,
 * such as refused codes or impossible distances. Larger data comes from zlib, with its header
 * removed. InflateMessages must be alive while Run works, because it collects the messages through
 * the handler in LibGen.
 */
#include "control/exchange/png/Inflate.h"
#include "PngFiles.h"

#include "control/common/LibGen.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using pngfiles::Bytes;

// Deflate bits, least significant first; Huffman codes go most significant
// bit first.
class InflateBits {
public:
    // For block headers and other plain numbers: Put(2, 2) writes 0, then 1.
    void Put(uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i)
            Bit((value >> i) & 1);
    }
    // For Huffman codes, distance codes included: Code(1, 5) writes 0, 0, 0, 0, 1.
    void Code(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bit((code >> i) & 1);
    }
    // A symbol of the fixed literal/length code.
    void Fixed(int symbol)
    {
        // The four ranges are set by the deflate format. 'A' (65) becomes 0x71 in 8 bits, the end
        // of block 256 seven zero bits, and 285 becomes 0xC5 in 8 bits.
        if (symbol < 144)
            Code(0x30 + symbol, 8);
        else if (symbol < 256)
            Code(0x190 + symbol - 144, 9);
        else if (symbol < 280)
            Code(symbol - 256, 7);
        else
            Code(0xC0 + symbol - 280, 8);
    }
    Bytes bytes;

private:
    void Bit(uint32_t b)
    {
        // A new byte starts as zero, so the unused high bits of the last one are already valid
        // padding.
        if (count_ % 8 == 0)
            bytes.push_back(0);
        bytes.back() |= static_cast<uint8_t>(b << (count_ % 8));
        ++count_;
    }
    int count_ = 0;
};

// The canonical codes of the lengths.
std::vector<uint32_t> InflateCanonical(const std::vector<int>& lengths)
{
    // Index 16 leaves room for lengths up to 16; a longer one would write past the arrays.
    int counts[17] = {};
    for (int l : lengths)
        ++counts[l];
    // Length 0 means the symbol has no code. Counting those symbols would shift the first code of
    // every length.
    counts[0] = 0;
    uint32_t next[17] = {};
    // The first code of a length follows the last code of the length before, with a bit appended.
    // Lengths {2, 1, 2} give next[1] = 0 and next[2] = 2, hence the codes 10, 0 and 11.
    for (int l = 1; l <= 16; ++l)
        next[l] = (next[l - 1] + static_cast<uint32_t>(counts[l - 1])) << 1;
    std::vector<uint32_t> codes(lengths.size());
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s])
            codes[s] = next[lengths[s]]++;
    return codes;
}

// A dynamic block header whose code-length code gives every one of the 19
// symbols a code (4 bits for 0-12, 5 for 13-18), then the given length
// symbols one by one. Returns the literal/length and distance codes.
struct InflateDynamic {
    std::vector<int> lit, dist;
    std::vector<uint32_t> litCodes, distCodes;
};

// Needs at least 257 literal/length entries and one distance entry, because the header stores the
// counts less 257 and less 1. Non-empty lengthSymbols replace the real lengths in the stream,
// while the returned codes still follow lit and dist.
InflateDynamic InflateDynamicHeader(InflateBits& bits, bool final, const std::vector<int>& lit,
                                    const std::vector<int>& dist, const std::vector<int>& lengthSymbols = {})
{
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::vector<int> cl(19);
    // Thirteen codes of 4 bits and six of 5 fill the code space exactly: 13/16 + 6/32 = 1.
    for (int s = 0; s < 19; ++s)
        cl[static_cast<size_t>(s)] = s <= 12 ? 4 : 5;
    const std::vector<uint32_t> clCodes = InflateCanonical(cl);
    bits.Put(final ? 1 : 0, 1);
    bits.Put(2, 2);
    bits.Put(static_cast<uint32_t>(lit.size() - 257), 5);
    bits.Put(static_cast<uint32_t>(dist.size() - 1), 5);
    // The count of code-length entries is stored less 4, so 15 announces all 19.
    bits.Put(15, 4);
    for (int i = 0; i < 19; ++i)
        bits.Put(static_cast<uint32_t>(cl[static_cast<size_t>(order[i])]), 3);
    std::vector<int> symbols = lengthSymbols;
    // Lengths 0 to 15 are their own symbols, so no repeat symbols (16 to 18) are needed, nor the
    // extra bits that would follow them.
    if (symbols.empty()) {
        symbols = lit;
        symbols.insert(symbols.end(), dist.begin(), dist.end());
    }
    for (int s : symbols)
        bits.Code(clCodes[static_cast<size_t>(s)], cl[static_cast<size_t>(s)]);
    return {lit, dist, InflateCanonical(lit), InflateCanonical(dist)};
}

struct InflateMessages {
    InflateMessages()
    {
        LibGen::SetMessageHandler([this](const std::string& m, const std::string&, int32_t style) {
            texts.push_back(m);
            styles.push_back(style);
        });
    }
    // The handler holds this object's address, so it has to be removed before the vectors go away.
    ~InflateMessages() { LibGen::SetMessageHandler({}); }
    std::vector<std::string> texts;
    std::vector<int32_t> styles;
};

// Takes both arguments by value, so the caller's stream can be run again and the change Run makes
// to the expected size stays here. Pass an Inflate to keep its state across runs.
Bytes InflateRun(Bytes data, int32_t expected, Inflate* with = nullptr)
{
    Inflate own;
    Inflate& i = with ? *with : own;
    i.Run(data, expected);
    return data;
}

// The first byte holds the final bit and block type 0, the rest being padding. The block fills
// whole bytes, so blocks can simply be joined. The length field has 16 bits, which limits the
// payload to 65535 bytes.
Bytes InflateStored(const Bytes& payload, bool final, uint16_t nlen)
{
    Bytes b = {static_cast<uint8_t>(final ? 1 : 0), static_cast<uint8_t>(payload.size()),
               static_cast<uint8_t>(payload.size() >> 8), static_cast<uint8_t>(nlen), static_cast<uint8_t>(nlen >> 8)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

uint16_t InflateNlen(size_t n)
{
    // The complement cut to 16 bits: 3 gives 0xFFFC.
    return static_cast<uint16_t>(~n);
}

} // namespace

TEST(Inflate, StoredBlocks)
{
    const Bytes a = {1, 2, 3}, b = {4, 5, 6, 7};
    const Bytes two =
        pngfiles::Concat({InflateStored(a, false, InflateNlen(3)), InflateStored(b, true, InflateNlen(4))});
    EXPECT_EQ(InflateRun(two, 7), (Bytes{1, 2, 3, 4, 5, 6, 7}));
    // An empty final stored block gives an empty array.
    EXPECT_TRUE(InflateRun(InflateStored({}, true, 0xFFFF), 10).empty());
    // A wrong NLEN does not stop the copy.
    EXPECT_EQ(InflateRun(InflateStored(b, true, 1234), 4), b);
}

TEST(Inflate, FixedBlocksLiteralsAndCopies)
{
    InflateBits one;
    // Final bit 1, then block type 1 (fixed codes) in two bits; symbol 256 ends the block.
    one.Put(1, 1), one.Put(1, 2), one.Fixed('A'), one.Fixed(256);
    EXPECT_EQ(InflateRun(one.bytes, 1), Bytes{'A'});

    // A literal and a copy of 258 at distance 1: 259 equal bytes.
    InflateBits run;
    // Symbol 285 is length 258 without extra bits, and distance code 0 is distance 1. The copy
    // overlaps itself: each byte read is the one just written.
    run.Put(1, 1), run.Put(1, 2), run.Fixed('z'), run.Fixed(285), run.Code(0, 5), run.Fixed(256);
    EXPECT_EQ(InflateRun(run.bytes, 259), Bytes(259, 'z'));
}

TEST(Inflate, OutputIsCutAtTheCapacityAndNoLaterBlockIsRead)
{
    InflateMessages messages;
    InflateBits bits;
    // The final bit is 0, so a decoder that went on after the cut would reach the next block. This
    // one alone would yield 259 bytes.
    bits.Put(0, 1), bits.Put(1, 2), bits.Fixed('q'), bits.Fixed(285), bits.Code(0, 5), bits.Fixed(256);
    // The next block would be refused, so reading it would show.
    InflateDynamicHeader(bits, true, std::vector<int>(257, 9), {1});
    const Bytes out = InflateRun(bits.bytes, 0); // capacity 100
    EXPECT_EQ(out, Bytes(100, 'q'));
    EXPECT_TRUE(messages.texts.empty());
}

// The output has the indices 0 to the capacity: a stream of capacity + 1
// bytes comes back whole; one byte more is cut back to the capacity, and a
// stored block that would pass the last index is not copied.
TEST(Inflate, TheLastIndexOfTheOutputIsTheCapacity)
{
    struct Case {
        size_t bytes;
        bool stored;
        // Stored and coded data differ at 102 bytes: coded output is cut back to 100, while a
        // stored block is left out as a whole.
        size_t want;
    } const cases[] = {{100, false, 100}, {101, false, 101}, {102, false, 100}, {300, false, 100},
                       {100, true, 100},  {101, true, 101},  {102, true, 0}};
    for (const Case& c : cases) {
        Bytes data;
        if (c.stored) {
            data = InflateStored(Bytes(c.bytes, 'q'), true, InflateNlen(c.bytes));
        } else {
            InflateBits bits;
            bits.Put(1, 1), bits.Put(1, 2);
            for (size_t i = 0; i < c.bytes; ++i)
                bits.Fixed('q');
            bits.Fixed(256);
            data = bits.bytes;
        }
        EXPECT_EQ(InflateRun(data, 0), Bytes(c.want, 'q')) << c.bytes << (c.stored ? " stored" : " fixed");
    }
}

TEST(Inflate, RefusedCodesLeaveTheDataAndShowTheMessageOnce)
{
    // Literal/length code: 0-254 of 8 bits, 255 and 256 of 9 (complete).
    std::vector<int> lit(257, 8);
    // 255/256 + 2/512 = 1, so this code is sound and the refusal must come from the distance code
    // or the length symbols.
    lit[255] = lit[256] = 9;
    struct Case {
        const char* name;
        std::vector<int> dist;
        std::vector<int> symbols;
    };
    // Symbol 16 repeats the previous length, and at the start there is none.
    std::vector<int> startsWith16 = {16};
    const std::vector<Case> cases = {{"single one-bit distance code", {1}, {}},
                                     {"code lengths starting with 16", {1, 1}, startsWith16}};
    for (const Case& c : cases) {
        InflateMessages messages;
        InflateBits bits;
        InflateDynamicHeader(bits, true, lit, c.dist, c.symbols);
        // Supplies bits to read after the header, among them the two count bits that belong to
        // symbol 16.
        bits.Put(0, 16);
        Bytes data = bits.bytes;
        const Bytes before = data;
        int32_t expected = 10;
        Inflate inflate;
        EXPECT_EQ(inflate.Run(data, expected), -1) << c.name;
        EXPECT_EQ(data, before) << c.name;
        // Run takes the size by reference and leaves it raised by 100, even when it refuses the
        // data.
        EXPECT_EQ(expected, 110) << c.name;
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Error in tree creation (Static)"}) << c.name;
        EXPECT_EQ(messages.styles, std::vector<int32_t>{0}) << c.name;
    }
}

TEST(Inflate, TheFixedTablesAreBuiltOncePerObject)
{
    InflateBits bits;
    bits.Put(1, 1), bits.Put(1, 2), bits.Fixed('x'), bits.Fixed(256);
    Inflate inflate;
    // Both runs must share this object, since the count of builds is kept per object.
    EXPECT_EQ(InflateRun(bits.bytes, 1, &inflate), Bytes{'x'});
    EXPECT_EQ(InflateRun(bits.bytes, 1, &inflate), Bytes{'x'});
    EXPECT_EQ(inflate.StaticBuilds(), 1);
}

TEST(Inflate, DataItCannotFollowEndsWithTheOutputSoFar)
{
    // A distance of 2 after one byte.
    InflateBits before;
    // Symbol 257 is a copy of length 3 and distance code 1 is distance 2, but only 'A' has been
    // written. The 'B' after it would show up if decoding went on.
    before.Put(1, 1), before.Put(1, 2), before.Fixed('A'), before.Fixed(257), before.Code(1, 5), before.Fixed('B'),
        before.Fixed(256);
    EXPECT_EQ(InflateRun(before.bytes, 10), Bytes{'A'});

    // HLIT 30: symbol 286 of a complete 287-symbol code ends decoding.
    std::vector<int> lit(287, 8);
    // Symbols 0 to 224 keep 8 bits and the other 62 get 9: 225/256 + 62/512 = 1.
    for (size_t s = 225; s < 287; ++s)
        lit[s] = 9;
    InflateBits wide;
    const InflateDynamic d = InflateDynamicHeader(wide, true, lit, {1, 1});
    for (int s : {int('A'), 286, int('B'), 256})
        wide.Code(d.litCodes[static_cast<size_t>(s)], lit[static_cast<size_t>(s)]);
    EXPECT_EQ(InflateRun(wide.bytes, 10), Bytes{'A'});

    // A dynamic block of the same code decodes its literals.
    InflateBits plain;
    // The same code without symbol 286, which shows that the symbol ended the run above and not
    // the table.
    const InflateDynamic p = InflateDynamicHeader(plain, true, lit, {1, 1});
    for (int s : {int('A'), int('B'), 256})
        plain.Code(p.litCodes[static_cast<size_t>(s)], lit[static_cast<size_t>(s)]);
    EXPECT_EQ(InflateRun(plain.bytes, 10), (Bytes{'A', 'B'}));
}

namespace {

Bytes InflateSample(size_t size, bool text)
{
    Bytes b(size);
    // Seeded from the size and the kind, so every run of the test gets the same bytes.
    std::mt19937 rng(static_cast<uint32_t>(size) + (text ? 7u : 3u));
    static const char words[] = "the quick brown fox jumps over the lazy dog; cables, boxes and switches ";
    // Text steps through the words with a little jitter and so compresses; the modulus leaves out
    // the terminating zero.
    for (size_t i = 0; i < size; ++i)
        b[i] = text ? static_cast<uint8_t>(words[(i * 7 + rng() % 3) % (sizeof words - 1)])
                    : static_cast<uint8_t>(rng());
    return b;
}

} // namespace

TEST(Inflate, EveryZlibStreamInflatesToItsInput)
{
    struct Mode {
        int level, strategy;
    };
    // Level 0 gives stored blocks, Z_FIXED the fixed codes, Z_HUFFMAN_ONLY no copies and Z_RLE
    // only copies at distance 1.
    const Mode modes[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY}, {6, Z_DEFAULT_STRATEGY},
                          {9, Z_DEFAULT_STRATEGY}, {6, Z_FIXED},            {6, Z_HUFFMAN_ONLY},
                          {6, Z_RLE}};
    // One object serves all the streams, so anything left over from one run would spoil the next.
    Inflate inflate;
    // 64 KiB is one byte more than a stored block can hold, so level 0 has to split it.
    for (size_t size : {size_t{0}, size_t{1}, size_t{64} << 10, size_t{5} << 20})
        for (bool text : {true, false}) {
            const Bytes input = InflateSample(size, text);
            for (const Mode& m : modes) {
                const Bytes z = pngfiles::Deflated(input, m.level, m.strategy);
                // The Adler-32 stays at the end, so Run has to stop at the final block and not
                // treat those four bytes as data.
                Bytes data(z.begin() + 2, z.end()); // less the zlib header
                int32_t expected = static_cast<int32_t>(size);
                ASSERT_EQ(inflate.Run(data, expected), 0);
                ASSERT_TRUE(data == input) << size << (text ? " text" : " random") << " level " << m.level
                                           << " strategy " << m.strategy << ": " << data.size() << " bytes";
            }
        }
}
