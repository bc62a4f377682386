/*
 * Decodes a raw deflate stream held in a byte vector and replaces that vector with the result. Run
 * resets the state, reads the three header bits of each block and then either copies stored bytes
 * or fills two look-up tables and decodes symbols through them. The readers share one 64-bit
 * buffer that runs ahead of the block under way, so a stored block must first hand whole bytes
 * back to the input. The output buffer has its full size from the start and doubles as the window
 * that matches copy from.
 */
#include "control/exchange/png/Inflate.h"

#include "control/common/LibGen.h"

#include <array>
#include <cstdint>

namespace {

// The code-length order and the base values and extra bits of RFC 1951;
// the distance tables go on past code 29 with codes 30 and 31, which the
// decoder accepts.
constexpr std::array<uint8_t, 19> InflateLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                        11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr std::array<uint16_t, 29> InflateLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                        15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> InflateLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Code 31 with its 14 extra bits all set gives 49153 + 16383 = 65536, which no longer fits 16
// bits.
constexpr std::array<uint32_t, 32> InflateDistBase = {
    1,    2,    3,    4,    5,    7,     9,     13,    17,    25,    33,    49,    65,    97,    129,   193,
    257,  385,  513,  769,  1025, 1537,  2049,  3073,  4097,  6145,  8193,  12289, 16385, 24577, 32769, 49153};
constexpr std::array<uint8_t, 32> InflateDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                      7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

} // namespace

// Huffman codes arrive with their first bit in the lowest place of the bit buffer, so a table
// index needs the code mirrored: 110 with n = 3 becomes 011.
uint32_t Inflate::ReverseBits(uint32_t code, int32_t n)
{
    uint32_t r = 0;
    for (int32_t i = 0; i < n; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

int32_t Inflate::CreateCodes(const uint8_t* lengths, int32_t count, Table& table)
{
    // Indexed by code length, so lengths must be 0 to 15. The callers keep to this with three-bit
    // fields, symbols below 16 and the fixed lengths.
    std::array<int32_t, 16> counts{};
    table.entries.clear();
    table.minLength = 16;
    table.maxLength = 0;
    for (int32_t s = 0; s < count; ++s) {
        const int32_t l = lengths[s];
        ++counts[static_cast<size_t>(l)];
        if (l > table.maxLength)
            table.maxLength = l;
        if (l > 0 && l < table.minLength)
            table.minLength = l;
    }
    // Counts the codes still free at each length. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2 = 0,
    // a complete code; a single length of 1 leaves 1.
    int32_t left = 1;
    for (int32_t l = 1; l <= table.maxLength; ++l) {
        left = left * 2 - counts[static_cast<size_t>(l)];
        if (left < 0)
            return left;
    }
    table.entries.assign(size_t{1} << table.maxLength, Entry{});
    std::array<uint32_t, 17> next{};
    // Symbols of length 0 have no code; left in the count they would shift the first code of every
    // length.
    counts[0] = 0;
    // The first code of each length follows the last one of the length before, with a zero
    // appended. Lengths 1, 2, 2 start at 0 and at binary 10, giving the codes 0, 10 and 11.
    for (size_t l = 1; l <= 15; ++l)
        next[l] = (next[l - 1] + static_cast<uint32_t>(counts[l - 1])) << 1;
    // Each code is placed at its bit-reversed value and repeated at every
    // index whose low bits it is, so that one look-up with the longest
    // length finds it; the codes being a prefix code, no index is claimed
    // twice.
    for (int32_t s = 0; s < count; ++s) {
        const int32_t l = lengths[s];
        if (l == 0)
            continue;
        const uint32_t at = ReverseBits(next[static_cast<size_t>(l)]++, l);
        // With a longest length of 3, the code 10 reverses to 1 and fills the indices 1 and 5.
        for (size_t i = at; i < table.entries.size(); i += size_t{1} << l)
            table.entries[i] = Entry{static_cast<uint16_t>(l), static_cast<uint16_t>(s)};
    }
    return left;
}

void Inflate::InitInflate(int64_t capacity)
{
    // Indices 0 to the capacity.
    capacity_ = capacity;
    // The extra byte is why the bounds elsewhere read outPos_ > capacity_ and capacity_ + 1.
    output_.assign(static_cast<size_t>(capacity) + 1, 0);
    lit_ = {};
    dist_ = {};
    outPos_ = 0;
    bytePos_ = 0;
    bitBuffer_ = 0;
    bitCount_ = 0;
}

// Bytes past the end of the input count as zero bits. The buffer takes as
// many whole bytes as fit (a stored block gives back those it did not use).
inline void Inflate::NeedBits(int32_t n)
{
    if (bitCount_ >= n)
        return;
    const size_t size = input_->size();
    if (bytePos_ + 8 <= size) {
        const uint8_t* p = input_->data() + bytePos_;
        uint64_t word = 0;
        for (int i = 7; i >= 0; --i)
            word = word << 8 | p[i];
        // At most seven bytes are taken, which keeps the mask's shift below 64. With 5 bits held,
        // 58 / 8 = 7 bytes go in and 61 bits are held.
        const int32_t bytes = (63 - bitCount_) / 8;
        bitBuffer_ |= (word & ((uint64_t{1} << (8 * bytes)) - 1)) << bitCount_;
        bytePos_ += static_cast<size_t>(bytes);
        bitCount_ += 8 * bytes;
        return;
    }
    // Near the end of the input the bytes are taken singly. Once they run out bitCount_ may stay
    // below n, and the zeros above it stand in for the missing bits.
    while (bitCount_ <= 56 && bytePos_ < size) {
        bitBuffer_ |= static_cast<uint64_t>((*input_)[bytePos_++]) << bitCount_;
        bitCount_ += 8;
    }
}

inline uint32_t Inflate::GetBits(int32_t n)
{
    NeedBits(n);
    if (bitCount_ < n)
        bitCount_ = n; // the missing bits are the zeros above the buffer's
    const uint32_t v = static_cast<uint32_t>(bitBuffer_ & ((uint64_t{1} << n) - 1));
    DropBits(n);
    return v;
}

inline void Inflate::DropBits(int32_t n)
{
    bitBuffer_ >>= n;
    // A symbol decoded from the zeros past the input can be longer than the bits held, so the
    // count stops at zero instead of going negative.
    bitCount_ = bitCount_ > n ? bitCount_ - n : 0;
}

inline int32_t Inflate::ReadSymbol(const Table& table)
{
    // The look-up sees maxLength bits, but just the found code's own length is dropped; the rest
    // stays for the next read.
    NeedBits(table.maxLength);
    const Entry e = table.entries[static_cast<size_t>(bitBuffer_ & ((uint64_t{1} << table.maxLength) - 1))];
    if (e.length == 0)
        return -1;
    DropBits(e.length);
    return e.symbol;
}

// A byte due beyond the last index is not written: the output is cut back
// to the capacity and decoding ends.
bool Inflate::Put(uint8_t byte)
{
    if (outPos_ > capacity_) {
        outPos_ = capacity_;
        return false;
    }
    output_[static_cast<size_t>(outPos_++)] = byte;
    return true;
}

// Both kinds of Huffman block leave their tables in lit_ and dist_, so DecodeHuffmanBlock needs no
// case for either. The fixed tables are copied there, since a later dynamic block overwrites these
// members.
bool Inflate::CreateStaticTrees()
{
    if (!staticBuilt_) {
        std::array<uint8_t, 288> lengths{};
        // Symbols 286 and 287 are needed for a complete code: 24 codes of 7 bits, 152 of 8 and 112
        // of 9 take 96 + 304 + 112 = 512 of 512 places.
        for (size_t s = 0; s < 288; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        if (CreateCodes(lengths.data(), 288, staticLit_) != 0)
            return false;
        std::array<uint8_t, 32> distances;
        // All 32 codes are filled in, as 30 would leave a balance of 2 and be refused.
        distances.fill(5);
        if (CreateCodes(distances.data(), 32, staticDist_) != 0)
            return false;
        staticBuilt_ = true;
        ++staticBuilds_;
    }
    lit_ = staticLit_;
    dist_ = staticDist_;
    return true;
}

int32_t Inflate::CreateDynamicTrees()
{
    const int32_t hlit = static_cast<int32_t>(GetBits(5));
    const int32_t hdist = static_cast<int32_t>(GetBits(5));
    const int32_t hclen = static_cast<int32_t>(GetBits(4));
    std::array<uint8_t, 19> codeLengths{};
    // At most 15 + 4 = 19 lengths are sent; those left out stay 0, meaning no code.
    for (int32_t i = 0; i < hclen + 4; ++i)
        codeLengths[InflateLengthOrder[static_cast<size_t>(i)]] = static_cast<uint8_t>(GetBits(3));
    Table lengthCode;
    if (CreateCodes(codeLengths.data(), 19, lengthCode) != 0)
        return -1;
    // The largest fields give 31 + 257 + 31 + 1 = 320, exactly the size of the array below.
    const int32_t total = hlit + 257 + hdist + 1;
    std::array<uint8_t, 288 + 32> lengths{};
    int32_t n = 0;
    // Literal and distance lengths form one sequence, so a repeat may run across the border
    // between them.
    while (n < total) {
        const int32_t symbol = ReadSymbol(lengthCode);
        if (symbol < 0)
            return -1;
        if (symbol < 16) {
            lengths[static_cast<size_t>(n++)] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        int32_t repeat = 0;
        if (symbol == 16) {
            if (n == 0)
                return -5;
            value = lengths[static_cast<size_t>(n - 1)];
            repeat = 3 + static_cast<int32_t>(GetBits(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int32_t>(GetBits(3));
        } else {
            repeat = 11 + static_cast<int32_t>(GetBits(7));
        }
        // Checked before writing, as this also keeps the repeat inside the array.
        if (n + repeat > total)
            return -6;
        while (repeat-- > 0)
            lengths[static_cast<size_t>(n++)] = value;
    }
    if (CreateCodes(lengths.data(), hlit + 257, lit_) != 0)
        return -1;
    // The balance is passed on as it is; Run takes anything but 0 as a refusal, so an incomplete
    // distance code counts as one too.
    return CreateCodes(lengths.data() + hlit + 257, hdist + 1, dist_);
}

// False when decoding ends inside the block.
bool Inflate::DecodeHuffmanBlock()
{
    for (;;) {
        const int32_t symbol = ReadSymbol(lit_);
        if (symbol < 0)
            return false;
        if (symbol < 256) {
            if (outPos_ > capacity_) {
                outPos_ = capacity_;
                return false;
            }
            output_[static_cast<size_t>(outPos_++)] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == 256)
            return true;
        const size_t i = static_cast<size_t>(symbol - 257);
        if (i >= InflateLengthBase.size())
            return false; // 286 and 287 have no length
        // Symbol 270 has index 13, base 23 and two extra bits; extra bits of value 2 make the
        // length 25.
        const int32_t length = InflateLengthBase[i] + static_cast<int32_t>(GetBits(InflateLengthExtra[i]));
        const int32_t d = ReadSymbol(dist_);
        if (d < 0)
            return false;
        const int64_t distance =
            InflateDistBase[static_cast<size_t>(d)] + GetBits(InflateDistExtra[static_cast<size_t>(d)]);
        if (distance > outPos_)
            return false;
        // The whole match fits, up to and including index capacity_, so the copy needs no check
        // for each byte.
        if (outPos_ + length <= capacity_ + 1) {
            // Byte by byte: a copy may overlap what it writes.
            uint8_t* out = output_.data();
            // Distance 1 with length 5 repeats the last byte five times, as each step reads what
            // the step before wrote.
            for (int64_t from = outPos_ - distance, k = 0; k < length; ++k)
                out[outPos_++] = out[from++];
            continue;
        }
        // The match crosses the end: Put writes what fits, and its refusal ends the decoding.
        for (int32_t k = 0; k < length; ++k)
            if (!Put(output_[static_cast<size_t>(outPos_ - distance)]))
                return false;
    }
}

bool Inflate::CopyStoredBlock()
{
    const std::vector<uint8_t>& in = *input_;
    // The bits of whole bytes still in the buffer go back to the input; the
    // rest of the byte under way is dropped.
    while (bitCount_ >= 8) {
        --bytePos_;
        bitCount_ -= 8;
    }
    // The size is tested first because size() - 1 would wrap on an empty input.
    if (in.size() < 5 || bytePos_ + 4 > in.size() - 1)
        return false;
    const size_t len = in[bytePos_] | (in[bytePos_ + 1] << 8);
    bytePos_ += 4; // NLEN is not checked
    if (bytePos_ + len > in.size() || outPos_ + static_cast<int64_t>(len) > capacity_ + 1)
        return false;
    std::copy(in.begin() + static_cast<std::ptrdiff_t>(bytePos_),
              in.begin() + static_cast<std::ptrdiff_t>(bytePos_ + len),
              output_.begin() + static_cast<std::ptrdiff_t>(outPos_));
    outPos_ += static_cast<int64_t>(len);
    bytePos_ += len;
    // Clears the leftover bits of the byte under way, so the next header starts on a whole byte.
    bitBuffer_ = 0;
    bitCount_ = 0;
    return true;
}

int32_t Inflate::Run(std::vector<uint8_t>& data, int32_t& expectedSize)
{
    expectedSize = expectedSize > INT32_MAX - 100 ? INT32_MAX : expectedSize + 100;
    input_ = &data;
    InitInflate(expectedSize < 0 ? 0 : expectedSize);
    for (;;) {
        // Past the end of the input these read as 0 and 0, a stored block that CopyStoredBlock
        // refuses, so a stream without a final block still ends the loop.
        const uint32_t final = GetBits(1);
        const uint32_t type = GetBits(2);
        if (type == 0) {
            if (!CopyStoredBlock())
                break;
        } else if (type == 3) {
            break;
        } else {
            const bool built = type == 1 ? CreateStaticTrees() : CreateDynamicTrees() == 0;
            if (!built) {
                LibGen::ShowMessage("Error in tree creation (Static)", "", 0);
                lit_ = {};
                dist_ = {};
                output_ = {};
                input_ = nullptr;
                return -1;
            }
            if (!DecodeHuffmanBlock())
                break;
        }
        if (final == 1)
            break;
    }
    output_.resize(static_cast<size_t>(outPos_));
    // The caller's vector was the input until here and may be replaced only now that decoding is
    // over.
    data = std::move(output_);
    output_ = {};
    lit_ = {};
    dist_ = {};
    input_ = nullptr;
    return 0;
}
