// The stroke-font file: one binary file a font number, whose glyphs are
// lists of straight segments. Items are a 16-bit little-endian length that
// counts its own two bytes, then the data. The first item is the glyph
// table (length 1026: 256 entries of one 4-byte real each, the file
// position of the glyph item of that character code, 0 for none); each
// glyph item holds k segments of four 4-byte reals x1, y1, x2, y2. Every
// real of the file is in Microsoft Binary Format, whatever the drawing's
// own real format is.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace StrokeFont {

struct Segment {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Segment&) const = default;
};

using Glyphs = std::map<int, std::vector<Segment>>;

constexpr int kTableLength = 1026;

// The options folder (with or without its closing separator) + "S" + the
// font number in decimal + ".OPT".
std::string FileName(std::string_view optionsFolder, int fontNumber);

// The whole file: the table item with the final entries, then one glyph
// item a code in ascending order. Codes outside 0..255 are left out; the
// file must stay below the largest position a 4-byte real holds exactly.
std::string Write(const Glyphs& glyphs);

// Reads a font from its bytes in memory or item by item from the open
// file; both give the same segments. The file is checked where it is read:
// a first item whose length is not 1026 makes it no font; a table entry
// that is not a whole number inside the file, or a glyph item that runs
// past the end or is shorter than its length word, gives that code no
// segments. Nothing outside the file's bytes is read.
class Reader {
public:
    bool LoadBytes(std::string bytes);
    bool OpenFile(const std::string& path);
    bool IsFont() const { return isFont_; }
    // The position of the code's glyph item, or -1 for no glyph.
    int64_t Entry(int code) const;
    std::vector<Segment> Glyph(int code);

private:
    bool ReadTable();
    bool ReadAt(int64_t position, int64_t count, std::string& out);

    bool isFont_ = false;
    bool inMemory_ = true;
    std::string bytes_;
    std::ifstream file_;
    int64_t size_ = 0;
    std::vector<int64_t> entries_;
};

} // namespace StrokeFont
