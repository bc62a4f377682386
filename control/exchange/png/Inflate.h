// The PNG decoder's own reader of deflate data: stored, fixed-Huffman and
// dynamic-Huffman blocks into an output of a capacity fixed in advance.
//
// It differs from a general inflater on purpose: every Huffman code of a
// block must be complete (a lone one-bit distance code is refused), the
// output never grows (decoding stops at the capacity), and the distance
// codes 30 and 31 are decoded (bases 32769 and 49153, 14 extra bits).
// The output's indices run from 0 to the capacity, so a stream of capacity
// + 1 bytes comes back whole; a byte due beyond the last index ends
// decoding with exactly the capacity's bytes. Data it cannot follow ends
// decoding with the output so far: a distance reaching before the start of
// the output, the literal/length symbols 286 and 287, a stored block not
// all in the input or too large for the output.
// Nothing is read outside the input or written outside the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Inflate {
public:
    // The caller's data is replaced by the output, trimmed to the bytes
    // produced; the capacity is expectedSize + 100 and the caller's variable
    // is raised by 100. When a Huffman code is refused the message
    // "Error in tree creation (Static)" goes to the host's message handler
    // and the data is left as it was. The result is 0 for a decode that
    // ended, -1 for a refused code.
    int32_t Run(std::vector<uint8_t>& data, int32_t& expectedSize);

    // How often this object built its fixed-Huffman tables (at most once).
    int32_t StaticBuilds() const { return staticBuilds_; }

    struct Entry {
        uint16_t length = 0; // code length at this index, 0 for none
        uint16_t symbol = 0;
    };
    // A decoding table indexed by the next bits of the input (least
    // significant first); every index below 2^maxLength whose low bits
    // hold a code finds that code's length and symbol.
    struct Table {
        std::vector<Entry> entries;
        int32_t minLength = 16;
        int32_t maxLength = 0;
    };
    // The canonical codes of the given lengths (symbols 0 to size - 1).
    // Returns the Kraft balance: 0 for a complete code, above 0 for an
    // incomplete one, below 0 for an over-subscribed one (the table is then
    // left empty).
    static int32_t CreateCodes(const uint8_t* lengths, int32_t count, Table& table);
    static uint32_t ReverseBits(uint32_t code, int32_t n);

private:
    void InitInflate(int64_t capacity);
    // The bit readers run for every symbol: always inlined.
    [[gnu::always_inline]] inline void NeedBits(int32_t n);
    [[gnu::always_inline]] inline uint32_t GetBits(int32_t n);
    [[gnu::always_inline]] inline void DropBits(int32_t n);
    [[gnu::always_inline]] inline int32_t ReadSymbol(const Table& table);
    bool CreateStaticTrees();
    int32_t CreateDynamicTrees();
    bool DecodeHuffmanBlock();
    bool CopyStoredBlock();
    bool Put(uint8_t byte);

    // The run of one call.
    const std::vector<uint8_t>* input_ = nullptr;
    size_t bytePos_ = 0;
    uint64_t bitBuffer_ = 0;
    int32_t bitCount_ = 0;
    std::vector<uint8_t> output_;
    int64_t capacity_ = 0;
    int64_t outPos_ = 0;
    Table lit_, dist_;
    // Kept for every later fixed block of this object.
    Table staticLit_, staticDist_;
    bool staticBuilt_ = false;
    int32_t staticBuilds_ = 0;
};
