// The stroke-font builder's work that needs no window: the segments of one
// glyph collected from its block file (24-byte segments, six 4-byte reals
// x1, y1, z1, x2, y2, z2 in the instance's real format), freed of
// duplicates and chained, made flat, and the font file written through
// StrokeFont::Write.
#pragma once

#include "control/construct/StrokeFontFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace LibMath {
struct Settings;
}

namespace StrokeFontBuilder {

// One segment less the base point, appended to the buffer.
void PassRuzaduLine(const LibMath::Settings& s, std::string& buffer, const float base[3], float& x1, float& y1,
                    float& z1, float& x2, float& y2, float& z2);
// Duplicates removed (zero length, the same segment either way round, a
// collinear segment lying strictly inside a longer one), then each segment
// followed by one that touches it, when one further on does.
void TaxiNomisi(const LibMath::Settings& s, std::string& passtring);
// The 24-byte segments as 16-byte x1, y1, x2, y2 segments.
void MakeTwoDim(const LibMath::Settings& s, std::string& passtring);
// The 16-byte segments as the font file's segments.
std::vector<StrokeFont::Segment> FlatSegments(const LibMath::Settings& s, const std::string& passtring);

// A glyph block file: its base point (the header item's 2nd, 4th and 6th
// real of the second group of six after "]" and byte 0) and its runs of
// whole records, read by the block file walk (BlockFileRuns.h): a run whose
// length reaches past the bytes left, or a damaged record, ends the reading
// there. False (no records) when the file is missing, empty, or its header
// has no base point.
bool ReadGlyphBlock(const LibMath::Settings& s, const std::string& path, float base[3],
                    std::vector<std::string>& records);

// The glyph block file of a code in a folder: folder + the code as
// LibMath::NumText writes it + ".BLK" (code 0: " .BLK").
std::string GlyphFileName(const std::string& folder, int code);

// Builds the font of codes first..last: each glyph's segments come from
// collect(path of its block file, buffer) and are ordered and made flat.
// The file is written beside fontFile and renamed in place only when
// whole; False (the old file kept) otherwise.
bool Makefonts(const LibMath::Settings& s, int first, int last, const std::string& folder,
               const std::string& fontFile, const std::function<void(const std::string&, std::string&)>& collect);

} // namespace StrokeFontBuilder
