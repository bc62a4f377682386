#include "control/construct/StrokeFontBuilder.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cGeomLib.h"
#include "control/construct/BlockFileRuns.h"
#include "control/construct/StrokeFontFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// x1, y1, z1, x2, y2, z2.
using FontSeg = std::array<float, 6>;

std::vector<FontSeg> FontUnpack(const LibMath::Settings& set, const std::string& buffer)
{
    std::vector<FontSeg> out;
    const size_t n = buffer.size() / 24;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        FontSeg s{};
        for (size_t i = 0; i < 6; ++i)
            s[i] = LibMath::Bin4ToSingle(set, std::string_view(buffer).substr(24 * k + 4 * i, 4));
        out.push_back(s);
    }
    return out;
}

std::string FontPack(const LibMath::Settings& set, const std::vector<FontSeg>& segs)
{
    std::string out;
    out.reserve(24 * segs.size());
    for (const FontSeg& s : segs)
        out += LibMath::PackSingles6(set, s[0], s[1], s[2], s[3], s[4], s[5]);
    return out;
}

bool FontNear(float a, float b) { return LibMath::NearZero4(a - b) != 0; }

bool FontSamePoint(float x1, float y1, float x2, float y2) { return FontNear(x1, x2) && FontNear(y1, y2); }

void FontReverse(FontSeg& s)
{
    std::swap(s[0], s[3]);
    std::swap(s[1], s[4]);
    std::swap(s[2], s[5]);
}

// Whether segment j is a copy of segment i, lies within it, or has no
// length; when the contained one is i, the two change places first so that
// the longer stays at i.
bool FontDuplicate(cGeomLib& g, std::vector<FontSeg>& segs, size_t i, size_t j)
{
    FontSeg& a = segs[i];
    FontSeg& b = segs[j];
    if (FontSamePoint(b[0], b[1], b[3], b[4]))
        return true;
    if ((FontSamePoint(a[0], a[1], b[0], b[1]) && FontSamePoint(a[3], a[4], b[3], b[4])) ||
        (FontSamePoint(a[0], a[1], b[3], b[4]) && FontSamePoint(a[3], a[4], b[0], b[1])))
        return true;
    float A = 0, B = 0, C = 0, A2 = 0, B2 = 0, C2 = 0;
    g.LineEquation(a[0], a[1], a[3], a[4], A, B, C);
    g.LineEquation(b[0], b[1], b[3], b[4], A2, B2, C2);
    const auto on = [](float p, float q, float r, float x, float y) { return LibMath::NearZero4(p * x + q * y + r) != 0; };
    if (!(on(A, B, C, b[0], b[1]) && on(A, B, C, b[3], b[4]) && on(A2, B2, C2, a[0], a[1]) &&
          on(A2, B2, C2, a[3], a[4])))
        return false;
    float da = 0, db = 0;
    g.Distance(a[0], a[1], a[3], a[4], da);
    g.Distance(b[0], b[1], b[3], b[4], db);
    const bool iShorter = db > da;
    const FontSeg& ref = iShorter ? b : a;
    const FontSeg& shorter = iShorter ? a : b;
    const float minX = std::min(ref[0], ref[3]), maxX = std::max(ref[0], ref[3]);
    const float minY = std::min(ref[1], ref[4]), maxY = std::max(ref[1], ref[4]);
    // Strictly inside in x and in y: a piece lying on a horizontal or
    // vertical segment is kept.
    const auto inside = [&](float x, float y) { return x > minX && x < maxX && y > minY && y < maxY; };
    if (!inside(shorter[0], shorter[1]) || !inside(shorter[3], shorter[4]))
        return false;
    if (iShorter)
        std::swap(a, b);
    return true;
}

} // namespace

void StrokeFontBuilder::PassRuzaduLine(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2)
{
    x1 -= BaseX, y1 -= BaseY, z1 -= BaseZ;
    x2 -= BaseX, y2 -= BaseY, z2 -= BaseZ;
    Buffer += LibMath::PackSingles6(set_, x1, y1, z1, x2, y2, z2);
}

void StrokeFontBuilder::LoadOnlyLinesFile(std::string& fileName, const RecordWalk& walk)
{
    if (fileName.empty() || LibFileIO::FileMissing(fileName) != 0)
        return;
    BaseX = BaseY = BaseZ = 0;
    WalkBlockFileRuns(set_, fileName, BaseX, BaseY, BaseZ, [&](std::vector<uint8_t>& records, size_t good) {
        std::vector<int16_t> words(records.size() / 2);
        std::memcpy(words.data(), records.data(), 2 * words.size());
        if (walk)
            walk(words, static_cast<uint16_t>(good));
    });
    fileName.clear();
}

void StrokeFontBuilder::TaxiNomisi(std::string& passtring) const
{
    std::vector<FontSeg> segs = FontUnpack(set_, passtring);
    if (segs.size() <= 1)
        return;
    cGeomLib g;
    // Duplicates: every removal starts the search again from the beginning.
    for (bool removed = true; removed;) {
        removed = false;
        for (size_t i = 0; i + 1 < segs.size() && !removed; ++i)
            for (size_t j = i + 1; j < segs.size(); ++j)
                if (FontDuplicate(g, segs, i, j)) {
                    segs.erase(segs.begin() + static_cast<std::ptrdiff_t>(j));
                    removed = true;
                    break;
                }
    }
    // Chains: the segment right after i is not examined.
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
        FontSeg& a = segs[i];
        for (size_t j = i + 2; j < segs.size(); ++j) {
            FontSeg& b = segs[j];
            int contact = 0;
            if (FontSamePoint(b[0], b[1], a[0], a[1]))
                contact = 1, b[0] = a[0], b[1] = a[1];
            else if (FontSamePoint(b[3], b[4], a[0], a[1]))
                contact = 2, b[3] = a[0], b[4] = a[1];
            else if (FontSamePoint(b[0], b[1], a[3], a[4]))
                contact = 3, b[0] = a[3], b[1] = a[4];
            else if (FontSamePoint(b[3], b[4], a[3], a[4]))
                contact = 4, b[3] = a[3], b[4] = a[4];
            if (contact == 0)
                continue;
            if (contact == 1 || contact == 2)
                FontReverse(a);
            if (contact == 2 || contact == 4)
                FontReverse(b);
            const FontSeg moved = b;
            segs.erase(segs.begin() + static_cast<std::ptrdiff_t>(j));
            segs.insert(segs.begin() + static_cast<std::ptrdiff_t>(i + 1), moved);
            break;
        }
    }
    passtring = FontPack(set_, segs);
}

void StrokeFontBuilder::MakeTwoDim(std::string& passtring) const
{
    std::string out;
    for (const FontSeg& s : FontUnpack(set_, passtring))
        out += LibMath::PackSingles4(set_, s[0], s[1], s[3], s[4]);
    passtring = out;
}

bool StrokeFontBuilder::Makefonts(float first, float last, const std::string& folder, const std::string& fontFile,
                                  const RecordWalk& walk)
{
    if (fontFile.empty() || !std::isfinite(first) || !std::isfinite(last))
        return false;
    StrokeFont::Glyphs glyphs;
    const auto from = static_cast<int32_t>(std::nearbyint(first)), to = static_cast<int32_t>(std::nearbyint(last));
    for (int32_t c = std::max(from, 0); c <= std::min(to, 255); ++c) {
        Buffer.clear();
        std::string name = folder + LibMath::NumText(float(c)) + ".BLK";
        LoadOnlyLinesFile(name, walk);
        if (!Buffer.empty())
            TaxiNomisi(Buffer);
        if (Buffer.empty())
            continue;
        MakeTwoDim(Buffer);
        std::vector<StrokeFont::Segment>& glyph = glyphs[c];
        for (size_t k = 0; k + 16 <= Buffer.size(); k += 16) {
            const std::string_view s(Buffer.data() + k, 16);
            glyph.push_back({LibMath::Bin4ToSingle(set_, s.substr(0, 4)), LibMath::Bin4ToSingle(set_, s.substr(4, 4)),
                             LibMath::Bin4ToSingle(set_, s.substr(8, 4)), LibMath::Bin4ToSingle(set_, s.substr(12, 4))});
        }
    }
    Buffer.clear();
    // Written beside the font and renamed in when whole: a failed build
    // keeps the font that was there.
    const std::string bytes = StrokeFont::Write(glyphs);
    const std::string beside = fontFile + ".~new";
    if (!LibMemory::SaveBytesToFile(beside, std::vector<uint8_t>(bytes.begin(), bytes.end())))
        return false;
    if (std::rename(beside.c_str(), fontFile.c_str()) != 0) {
        std::remove(beside.c_str());
        return false;
    }
    return true;
}
