/*
 * Turns glyph drawings into a stroke font file. Makefonts has its callback fill a buffer of packed
 * segments for each character code, then cleans and chains them, drops z, and gathers the flat
 * segments for StrokeFont::Write. The buffer changes layout on the way: 24 bytes a segment up to
 * MakeTwoDim, 16 after it, so the steps cannot change places. Packing and unpacking must use the
 * same settings.
 */
#include "control/construct/StrokeFontBuilder.h"

#include "control/construct/BlockFileRuns.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "platform/win32/SaveFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace StrokeFontBuilder {

namespace {

using Seg = std::array<float, 6>; // x1, y1, z1, x2, y2, z2
constexpr size_t SegBytes = 24;

bool BuilderNear(float a, float b) { return LibMath::NearZero4(a - b) == 1; }
// Compares x and y alone, so points that differ only in z count as the same.
bool BuilderSamePoint(float x1, float y1, float x2, float y2) { return BuilderNear(x1, x2) && BuilderNear(y1, y2); }

std::vector<Seg> BuilderUnpack(const LibMath::Settings& s, const std::string& buffer)
{
    std::vector<Seg> out;
    // Leftover bytes too few for a whole segment are dropped. The read position is 1-based, and
    // the inner loop relies on ReadBinSingle to move it on.
    for (size_t at = 0; at + SegBytes <= buffer.size(); at += SegBytes) {
        Seg g{};
        float pos = static_cast<float>(at) + 1;
        for (float& v : g)
            LibMath::ReadBinSingle(s, v, buffer, pos);
        out.push_back(g);
    }
    return out;
}

std::string BuilderPack(const LibMath::Settings& s, const std::vector<Seg>& segs)
{
    std::string out;
    for (const Seg& g : segs)
        out += LibMath::PackSingles6(s, g[0], g[1], g[2], g[3], g[4], g[5]);
    return out;
}

void BuilderReverse(Seg& g)
{
    std::swap(g[0], g[3]);
    std::swap(g[1], g[4]);
    std::swap(g[2], g[5]);
}

// Both ends of b on the line of a (its normalised equation within 0.0001).
bool BuilderOnLine(const Seg& a, const Seg& b)
{
    cGeomLib geometry;
    float A = 0, B = 0, C = 0;
    geometry.LineEquation(a[0], a[1], a[3], a[4], A, B, C);
    // Because the equation is normalised, each sum is the distance of an end from the line,
    // whatever the length of a.
    return LibMath::NearZero4(A * b[0] + B * b[1] + C) == 1 && LibMath::NearZero4(A * b[3] + B * b[4] + C) == 1;
}

// The ends of inner strictly inside the box of outer, in x and in y.
bool BuilderInside(const Seg& outer, const Seg& inner)
{
    // Sorting the ends makes the test independent of the direction in which outer was drawn. For
    // outer (0,0)-(10,10), inner (2,2)-(8,8) passes.
    const float x0 = std::min(outer[0], outer[3]), x1 = std::max(outer[0], outer[3]);
    const float y0 = std::min(outer[1], outer[4]), y1 = std::max(outer[1], outer[4]);
    const auto in = [&](float x, float y) { return x0 < x && x < x1 && y0 < y && y < y1; };
    return in(inner[0], inner[1]) && in(inner[3], inner[4]);
}

float BuilderLength(const Seg& g)
{
    cGeomLib geometry;
    float d = 0;
    geometry.Distance(g[0], g[1], g[3], g[4], d);
    return d;
}

// One removal of phase 1; false when nothing was removed.
bool BuilderRemoveOne(std::vector<Seg>& segs)
{
    // Returns after the first erase, since a, b and the indices no longer fit the shortened list;
    // the caller starts the scan again. Each true result makes the list one shorter, so that
    // repetition ends.
    for (size_t i = 0; i + 1 < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size(); ++j) {
            Seg& a = segs[i];
            Seg& b = segs[j];
            // Segment b goes when it is a mere point, or when it has the same two ends as a in
            // either direction.
            bool remove = BuilderSamePoint(b[0], b[1], b[3], b[4]) ||
                          (BuilderSamePoint(a[0], a[1], b[0], b[1]) && BuilderSamePoint(a[3], a[4], b[3], b[4])) ||
                          (BuilderSamePoint(a[0], a[1], b[3], b[4]) && BuilderSamePoint(a[3], a[4], b[0], b[1]));
            // The line test is made both ways because it is not symmetric: the ends of a short
            // segment can lie within tolerance of a long line while the long segment's ends stand
            // far from the short one's line.
            if (!remove && BuilderOnLine(a, b) && BuilderOnLine(b, a)) {
                const bool iLonger = BuilderLength(a) >= BuilderLength(b);
                if (iLonger ? BuilderInside(a, b) : BuilderInside(b, a)) {
                    // The longer stays at position i.
                    if (!iLonger)
                        std::swap(a, b);
                    remove = true;
                }
            }
            if (remove) {
                segs.erase(segs.begin() + static_cast<std::ptrdiff_t>(j));
                return true;
            }
        }
    return false;
}

} // namespace

// The six coordinates are changed in the caller's variables as well as packed, so passing the same
// variables again would subtract the base a second time.
void PassRuzaduLine(const LibMath::Settings& s, std::string& buffer, const float base[3], float& x1, float& y1,
                    float& z1, float& x2, float& y2, float& z2)
{
    x1 -= base[0];
    y1 -= base[1];
    z1 -= base[2];
    x2 -= base[0];
    y2 -= base[1];
    z2 -= base[2];
    buffer += LibMath::PackSingles6(s, x1, y1, z1, x2, y2, z2);
}

void TaxiNomisi(const LibMath::Settings& s, std::string& passtring)
{
    std::vector<Seg> segs = BuilderUnpack(s, passtring);
    if (segs.size() <= 1)
        return;
    while (BuilderRemoveOne(segs)) {
    }
    // Chaining: the first segment from i + 2 on that touches segment i
    // follows it, turned so that it starts where segment i ends.
    for (size_t i = 0; i + 1 < segs.size(); ++i)
        for (size_t j = i + 2; j < segs.size(); ++j) {
            Seg& a = segs[i];
            Seg& b = segs[j];
            // An odd contact means b touches with its start, an even one with its end; 1 and 2
            // touch the start of a, 3 and 4 its end.
            int contact = 0;
            if (BuilderSamePoint(b[0], b[1], a[0], a[1]))
                contact = 1;
            else if (BuilderSamePoint(b[3], b[4], a[0], a[1]))
                contact = 2;
            else if (BuilderSamePoint(b[0], b[1], a[3], a[4]))
                contact = 3;
            else if (BuilderSamePoint(b[3], b[4], a[3], a[4]))
                contact = 4;
            if (contact == 0)
                continue;
            const size_t iEnd = contact <= 2 ? 0 : 3;   // the point of i touched
            const size_t jEnd = contact % 2 == 1 ? 0 : 3;
            // Copies the point of a, z included, so that the joined ends are equal and not merely
            // near. This must come before the turns below, as both offsets refer to the segments
            // as they still lie.
            for (size_t k = 0; k < 3; ++k)
                b[jEnd + k] = a[iEnd + k];
            // With a = (0,0)-(5,0) and b = (0,0)-(0,5) the contact is 1: a is turned to
            // (5,0)-(0,0), and b can follow from (0,0) as it is.
            if (iEnd == 0)
                BuilderReverse(a);
            if (jEnd == 3)
                BuilderReverse(b);
            // b refers into the vector, so its value is saved before the erase. As j is greater
            // than i + 1, the erase does not shift the place of the insert.
            const Seg moved = b;
            segs.erase(segs.begin() + static_cast<std::ptrdiff_t>(j));
            segs.insert(segs.begin() + static_cast<std::ptrdiff_t>(i + 1), moved);
            break;
        }
    passtring = BuilderPack(s, segs);
}

// Goes from 24 to 16 bytes a segment, so 48 bytes become 32. It must run once only: a second pass
// would read the 16-byte items as 24-byte ones.
void MakeTwoDim(const LibMath::Settings& s, std::string& passtring)
{
    std::string out;
    for (const Seg& g : BuilderUnpack(s, passtring))
        out += LibMath::PackSingles4(s, g[0], g[1], g[3], g[4]);
    passtring = out;
}

// Expects the 16-byte layout that MakeTwoDim leaves; bytes after the last whole segment are
// ignored.
std::vector<StrokeFont::Segment> FlatSegments(const LibMath::Settings& s, const std::string& passtring)
{
    std::vector<StrokeFont::Segment> out;
    for (size_t at = 0; at + 16 <= passtring.size(); at += 16) {
        StrokeFont::Segment g;
        float pos = static_cast<float>(at) + 1;
        LibMath::ReadBinSingle(s, g.x1, passtring, pos);
        LibMath::ReadBinSingle(s, g.y1, passtring, pos);
        LibMath::ReadBinSingle(s, g.x2, passtring, pos);
        LibMath::ReadBinSingle(s, g.y2, passtring, pos);
        out.push_back(g);
    }
    return out;
}

bool ReadGlyphBlock(const LibMath::Settings& s, const std::string& path, float base[3],
                    std::vector<std::string>& records)
{
    records.clear();
    bool groups = false;
    float x = 0, y = 0, z = 0;
    const bool read = WalkBlockFileRuns(
        s, path, x, y, z,
        [&](std::vector<uint8_t>& run, size_t good) {
            // Only the first good bytes are records; the buffer behind them is larger.
            records.emplace_back(reinterpret_cast<const char*>(run.data()), good);
        },
        &groups);
    // Without its base point a glyph would land off its cell: it is not
    // taken at all.
    if (!read || !groups) {
        records.clear();
        return false;
    }
    // base is written only on success, so after a false result it still holds what the caller put
    // there.
    base[0] = x;
    base[1] = y;
    base[2] = z;
    return true;
}

std::string GlyphFileName(const std::string& folder, int code)
{
    // The folder is joined as it stands, so it must already end with its separator.
    return folder + LibMath::NumText(static_cast<float>(code)) + ".BLK";
}

bool Makefonts(const LibMath::Settings& s, int first, int last, const std::string& folder,
               const std::string& fontFile, const std::function<void(const std::string&, std::string&)>& collect)
{
    StrokeFont::Glyphs glyphs;
    // Both ends of the range are included. A code whose buffer stays empty gets no entry in
    // glyphs.
    for (int code = first; code <= last; ++code) {
        std::string buffer;
        collect(GlyphFileName(folder, code), buffer);
        if (!buffer.empty())
            TaxiNomisi(s, buffer);
        if (buffer.empty())
            continue;
        MakeTwoDim(s, buffer);
        glyphs[code] = FlatSegments(s, buffer);
    }
    std::string bytes;
    try {
        bytes = StrokeFont::Write(glyphs);
    } catch (const std::length_error&) {
        // A glyph of more segments than its item's 16-bit length counts
        // (4,095) makes no font: nothing is written, the old file stays.
        return false;
    }
    // The name is typed as the control's paths are, a backslash separating
    // its folders as "/" does; its glyph files were looked up so too.
    std::string target = fontFile;
    std::replace(target.begin(), target.end(), '\\', '/');
    return win32::SaveBytes(target, bytes) == 0;
}

} // namespace StrokeFontBuilder
