// The stroke-font builder's work: the straight segments of each glyph (a
// block file named after its character code) collected, their duplicates
// removed and the rest ordered into chains, z dropped, and the glyphs
// written as a stroke-font file. The drawing control's command (cModSxd3)
// asks for the file name and hands the records of a glyph's block file to
// the record walk, which gives their segments back through PassRuzaduLine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace LibMath {
struct Settings;
}

class StrokeFontBuilder {
public:
    explicit StrokeFontBuilder(const LibMath::Settings& settings) : set_(settings) {}

    // The segment buffer: 24 bytes a segment, x1, y1, z1, x2, y2, z2.
    std::string Buffer;
    // The base point of the glyph being read, taken off every segment.
    float BaseX = 0, BaseY = 0, BaseZ = 0;

    // The walk of one run of records (the records in a buffer of whole
    // words, `length` bytes of them), which calls PassRuzaduLine for each
    // straight segment.
    using RecordWalk = std::function<void(std::vector<int16_t>& records, uint16_t length)>;

    // One segment less the base point (its arguments are changed in place).
    void PassRuzaduLine(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2);
    // The segments of one glyph's block file into the buffer; the name is
    // emptied afterwards. Nothing for a missing or empty file.
    void LoadOnlyLinesFile(std::string& fileName, const RecordWalk& walk);
    // Duplicates removed, then chained: a segment touching segment i (two
    // or more places on) is turned to start where i ends and moved right
    // after it.
    void TaxiNomisi(std::string& passtring) const;
    // 24-byte segments into 16-byte x1, y1, x2, y2 ones.
    void MakeTwoDim(std::string& passtring) const;
    // The glyphs of codes first..last from folder + code text + ".BLK"
    // into the font file, written beside it and renamed in when complete
    // (a failed build keeps the old file). False when nothing was written.
    bool Makefonts(float first, float last, const std::string& folder, const std::string& fontFile,
                   const RecordWalk& walk);

private:
    const LibMath::Settings& set_;
};
