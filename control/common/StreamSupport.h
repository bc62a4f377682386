// What the keyed store and the handle streams share: writing and reading a
// section payload at the current position of a file opened by number,
// a bounds-checked reader over payload bytes, and the text rules of their
// ids and keys (blanks-only trimming, upper case under a code page).
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace StreamSupport {

// Writes the bytes at the file's current position and leaves the position
// after them. False when the file is not open or the write fails.
bool WriteAtCurrent(int16_t fileNumber, std::string_view bytes);
// Reads a section payload from the file's current position: load gets the
// bytes to the end of the file and sets used to the bytes it took; when it
// succeeds the position moves to just after them. False when the file cannot
// be read or load fails (the position is then left where the read put it).
bool LoadAtCurrent(int16_t fileNumber, const std::function<bool(std::string_view bytes, size_t& used)>& load);

// Little-endian fields of a payload.
std::string Int16Bytes(int16_t v);
std::string Int32Bytes(int32_t v);

// How many two-byte counts of 0 open bytes, at most max: the empty texts
// and rows that make up most of a drawing's handle sections, passed eight
// bytes at a time instead of a count at a time.
size_t ZeroCounts(std::string_view bytes, size_t max);

// Reads little-endian fields off payload bytes; every read checks the bytes
// left first, and a short read takes nothing.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    size_t Left() const { return bytes_.size() - at_; }
    size_t Used() const { return at_; }
    bool Int16(int16_t& v)
    {
        if (Left() < 2)
            return false;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes_.data() + at_);
        v = static_cast<int16_t>(p[0] | p[1] << 8);
        at_ += 2;
        return true;
    }
    bool Int32(int32_t& v)
    {
        if (Left() < 4)
            return false;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes_.data() + at_);
        v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
        at_ += 4;
        return true;
    }
    bool Bytes(size_t n, std::string& out);
    // Passes the counts of 0 that come next, at most max, and answers how many.
    size_t SkipZeroCounts(size_t max)
    {
        const size_t n = ZeroCounts(bytes_.substr(at_), max);
        at_ += 2 * n;
        return n;
    }
    // The next n bytes where they lie, without a copy.
    bool View(size_t n, std::string_view& out)
    {
        if (Left() < n)
            return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// Byte strings kept end to end in one buffer, each found by its place and
// length: a stream of many short rows costs 8 bytes a string instead of a
// string object and an allocation each, and a load copies its texts in one
// sweep. A string changed in place that no longer fits moves to the end; the
// room strings leave behind is taken back once it outweighs what is in use.
// Places and lengths are 32-bit: a store that would pass 4 GiB refuses the
// string (Add and Set return False).
class Cells {
public:
    size_t Count() const { return cells_.size(); }
    std::string_view At(size_t i) const
    {
        const Cell c = cells_[i];
        return std::string_view(bytes_.data() + c.at, c.size);
    }
    bool Add(std::string_view v);
    bool Set(size_t i, std::string_view v);
    // Makes room for count more strings of up to bytes bytes in all (never
    // past 4 GiB). A load reserves once, then adds its strings with
    // AddReserved, keeping their sum within Room() itself, and at its end
    // gives back with Fit what it reserved in vain.
    void Reserve(size_t count, size_t bytes);
    size_t Room() const;
    void Fit();
    void AddReserved(std::string_view v)
    {
        cells_.push_back(Cell{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(v.size())});
        if (!v.empty())
            bytes_.append(v.data(), v.size());
    }
    // count empty strings (an empty string's place is never read).
    void AddReservedEmpty(size_t count) { cells_.resize(cells_.size() + count); }
    // Drops the strings from count on.
    void Truncate(size_t count);
    // Empties the store and gives its memory back.
    void Clear();

private:
    struct Cell {
        uint32_t at = 0;
        uint32_t size = 0;
    };
    std::string_view Outside(std::string_view v, std::string& copy) const;
    bool MakeRoom(size_t n);
    void Compact();

    std::vector<Cell> cells_;
    std::string bytes_;
    size_t unused_ = 0; // bytes no string holds any more
};

// The count of handles an owner gave out, and how many streams follow it
// (see CountedRows).
struct RowCounter {
    int32_t count = 0;
    int32_t streams = 0;
};

// The number n of a stream's rows 1..n that hold handles 1..n in order.
// The stream keeps n itself, or follows an owner's count (Follow) while its
// rows run to the owner's last handle: each handle the owner gives out then
// brings its row, as its increment, instead of the stream counting it. Any
// other change takes n back first (Own), and the stream follows no more. A
// copy keeps a number of its own; a stream reads nothing of its owner as it
// goes.
class CountedRows {
public:
    CountedRows() = default;
    CountedRows(const CountedRows& other) : own_(other.Get()) {}
    CountedRows& operator=(const CountedRows& other)
    {
        const int32_t n = other.Get();
        Own() = n;
        return *this;
    }
    int32_t Get() const { return owner_ ? owner_->count : own_; }
    int32_t& Own()
    {
        if (owner_) {
            own_ = owner_->count;
            --owner_->streams;
            owner_ = nullptr;
        }
        return own_;
    }
    bool Follows(const RowCounter& owner) const { return owner_ == &owner; }
    // Follows owner from now on where n is its count.
    void Follow(RowCounter& owner)
    {
        if (owner_ != &owner && Get() == owner.count) {
            Own();
            owner_ = &owner;
            ++owner.streams;
        }
    }

private:
    int32_t own_ = 0;
    RowCounter* owner_ = nullptr;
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
// Upper case of a UTF-8 text letter by letter, in any script (byte by byte
// a letter's second byte could turn into another letter); false, with
// nothing written, when the bytes are no UTF-8.
bool UpperUtf8(std::string_view utf8, std::string& upper);

} // namespace StreamSupport
