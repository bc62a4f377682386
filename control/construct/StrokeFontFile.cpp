/*
 * Turns per-character segment lists into the bytes of a font file and reads them back. Writing
 * grows one string: a zeroed table comes first, then each glyph item is appended and its start
 * offset patched into the table. A Reader has to be loaded, from bytes or from a path, before it
 * is asked for glyphs. Both loaders end in ReadTable, which fills the offsets that Entry hands out
 * and Glyph follows. Reads go through ReadAt, so one bounds test serves memory and stream alike.
 */
#include "control/construct/StrokeFontFile.h"

#include "control/common/LibMath.h"

#include <cmath>
#include <stdexcept>

namespace StrokeFont {
namespace {

// Font reals are MBF in every file; a settings value of its own keeps any
// instance's real format untouched.
const LibMath::Settings& Mbf()
{
    static const LibMath::Settings s{1033, true};
    return s;
}

uint16_t Word(const char* p)
{
    // The casts through uint8_t keep a byte above 127 from being sign-extended into the high half.
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

void PutWord(std::string& out, size_t at, uint16_t v)
{
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

} // namespace

std::string FileName(std::string_view optionsFolder, int fontNumber)
{
    std::string name(optionsFolder);
    if (!name.empty() && name.back() != '/' && name.back() != '\\')
        name += '/';
    return name + "S" + std::to_string(fontNumber) + ".OPT";
}

std::string Write(const Glyphs& glyphs)
{
    std::string out(kTableLength, '\0');
    PutWord(out, 0, kTableLength);
    for (const auto& [code, segments] : glyphs) {
        if (code < 0 || code > 255)
            continue;
        const size_t length = 2 + 16 * segments.size();
        // At most 4095 segments fit a glyph: 2 + 16 * 4095 = 65522, while 4096 would need 65538
        // and overflow the 16-bit length.
        if (length > 0xFFFF || out.size() + length > (1u << 24))
            throw std::length_error("stroke font too large");
        // Taken before anything is appended, since the current size is where this item starts; the
        // first glyph lands at 1026. Code 65 has its entry at byte 2 + 4 * 65 = 262.
        const auto position = static_cast<float>(out.size());
        out.replace(2 + 4 * code, 4, LibMath::SingleToBin4(Mbf(), position));
        out.append(2, '\0');
        PutWord(out, out.size() - 2, static_cast<uint16_t>(length));
        for (const Segment& s : segments)
            out += LibMath::PackSingles4(Mbf(), s.x1, s.y1, s.x2, s.y2);
    }
    return out;
}

bool Reader::LoadBytes(std::string bytes)
{
    file_.close();
    inMemory_ = true;
    bytes_ = std::move(bytes);
    size_ = static_cast<int64_t>(bytes_.size());
    return ReadTable();
}

bool Reader::OpenFile(const std::string& path)
{
    bytes_.clear();
    inMemory_ = false;
    file_.close();
    file_.clear();
    file_.open(path, std::ios::binary);
    size_ = 0;
    // After a failed open the size stays 0, so ReadAt refuses the table and ReadTable returns
    // false.
    if (file_) {
        file_.seekg(0, std::ios::end);
        size_ = static_cast<int64_t>(file_.tellg());
    }
    return ReadTable();
}

bool Reader::ReadAt(int64_t position, int64_t count, std::string& out)
{
    if (position < 0 || count < 0 || position + count > size_)
        return false;
    if (inMemory_) {
        out.assign(bytes_, static_cast<size_t>(position), static_cast<size_t>(count));
        return true;
    }
    out.assign(static_cast<size_t>(count), '\0');
    // Error bits left by an earlier failed read would make the seek and the read fail as well.
    file_.clear();
    file_.seekg(position);
    file_.read(out.data(), count);
    return static_cast<bool>(file_);
}

bool Reader::ReadTable()
{
    entries_.assign(256, -1);
    isFont_ = false;
    std::string table;
    if (!ReadAt(0, kTableLength, table) || Word(table.data()) != kTableLength)
        return false;
    for (int c = 0; c < 256; ++c) {
        const float v = LibMath::Bin4ToSingle(Mbf(), std::string_view(table).substr(2 + 4 * c, 4));
        // A position is a whole number that leaves room for a length word.
        if (v > 0 && v == std::floor(v) && v + 2 <= static_cast<float>(size_))
            entries_[c] = static_cast<int64_t>(v);
    }
    isFont_ = true;
    return true;
}

int64_t Reader::Entry(int code) const
{
    if (!isFont_ || code < 0 || code > 255)
        return -1;
    return entries_[code];
}

std::vector<Segment> Reader::Glyph(int code)
{
    std::vector<Segment> out;
    const int64_t at = Entry(code);
    std::string word;
    if (at < 0 || !ReadAt(at, 2, word))
        return out;
    const int length = Word(word.data());
    std::string data;
    if (length < 2 || !ReadAt(at + 2, length - 2, data))
        return out;
    // Bytes after the last whole 16 are dropped: a length of 40 leaves 38 data bytes and gives two
    // segments.
    const size_t k = data.size() / 16;
    out.reserve(k);
    for (size_t i = 0; i < k; ++i) {
        const std::string_view s = std::string_view(data).substr(16 * i, 16);
        out.push_back({LibMath::Bin4ToSingle(Mbf(), s.substr(0, 4)), LibMath::Bin4ToSingle(Mbf(), s.substr(4, 4)),
                       LibMath::Bin4ToSingle(Mbf(), s.substr(8, 4)), LibMath::Bin4ToSingle(Mbf(), s.substr(12, 4))});
    }
    return out;
}

} // namespace StrokeFont
