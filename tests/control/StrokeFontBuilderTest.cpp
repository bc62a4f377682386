// The stroke-font builder's segment work: duplicates removed, chains
// ordered, z dropped, and the font file written from the glyph block files
// of a folder, read back by the font reader.
#include "control/common/LibMath.h"
#include "control/construct/StrokeFontBuilder.h"
#include "control/construct/StrokeFontFile.h"

#include <QTemporaryDir>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using BuilderSeg = std::array<float, 4>; // x1, y1, x2, y2 (z 0)

std::string BuilderPack(const LibMath::Settings& set, const std::vector<BuilderSeg>& segs)
{
    std::string out;
    for (const BuilderSeg& s : segs)
        out += LibMath::PackSingles6(set, s[0], s[1], 0, s[2], s[3], 0);
    return out;
}

std::vector<BuilderSeg> BuilderUnpack(const LibMath::Settings& set, const std::string& buffer)
{
    std::vector<BuilderSeg> out;
    for (size_t k = 0; k + 24 <= buffer.size(); k += 24) {
        const std::string_view b(buffer.data() + k, 24);
        out.push_back({LibMath::Bin4ToSingle(set, b.substr(0, 4)), LibMath::Bin4ToSingle(set, b.substr(4, 4)),
                       LibMath::Bin4ToSingle(set, b.substr(12, 4)), LibMath::Bin4ToSingle(set, b.substr(16, 4))});
    }
    return out;
}

std::string BuilderFileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace

TEST(StrokeFontBuilder, DuplicatesGoAndChainsAreOrdered)
{
    LibMath::Settings set;
    StrokeFontBuilder b(set);
    const struct {
        const char* what;
        std::vector<BuilderSeg> in, out;
    } cases[] = {
        {"drawn twice, the same and reversed", {{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 0, 1, 0}, {1, 1, 1, 0}},
         {{0, 0, 1, 0}, {1, 0, 1, 1}}},
        {"a zero-length segment", {{0, 0, 1, 0}, {2, 2, 2, 2}}, {{0, 0, 1, 0}}},
        {"a short horizontal piece on a longer one is kept", {{0, 0, 4, 0}, {1, 0, 2, 0}},
         {{0, 0, 4, 0}, {1, 0, 2, 0}}},
        {"a slanted piece inside a longer one goes", {{0, 0, 4, 4}, {1, 1, 2, 2}}, {{0, 0, 4, 4}}},
        {"the longer takes the shorter's place", {{1, 1, 2, 2}, {0, 0, 4, 4}}, {{0, 0, 4, 4}}},
        {"two segments are never reordered", {{0, 0, 1, 0}, {5, 5, 6, 6}}, {{0, 0, 1, 0}, {5, 5, 6, 6}}},
        {"the third starting at the first's end comes second", {{0, 0, 1, 0}, {5, 5, 6, 6}, {1, 0, 1, 1}},
         {{0, 0, 1, 0}, {1, 0, 1, 1}, {5, 5, 6, 6}}},
        {"ending at the first's end: turned", {{0, 0, 1, 0}, {5, 5, 6, 6}, {1, 1, 1.00005f, 0}},
         {{0, 0, 1, 0}, {1, 0, 1, 1}, {5, 5, 6, 6}}},
        {"touching the first's start: the first turned", {{0, 0, 1, 0}, {5, 5, 6, 6}, {0, 0, 0, 1}},
         {{1, 0, 0, 0}, {0, 0, 0, 1}, {5, 5, 6, 6}}},
    };
    for (const auto& c : cases) {
        std::string buffer = BuilderPack(set, c.in);
        b.TaxiNomisi(buffer);
        EXPECT_EQ(BuilderUnpack(set, buffer), c.out) << c.what;
    }
    // z dropped: 24-byte segments become x1, y1, x2, y2.
    std::string two = LibMath::PackSingles6(set, 1, 2, 3, 4, 5, 6);
    b.MakeTwoDim(two);
    EXPECT_EQ(two, LibMath::PackSingles4(set, 1, 2, 4, 5));
    // The base point comes off both ends.
    b.Buffer.clear();
    b.BaseX = 10, b.BaseY = 20, b.BaseZ = 1;
    float x1 = 11, y1 = 22, z1 = 1, x2 = 13, y2 = 24, z2 = 2;
    b.PassRuzaduLine(x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(b.Buffer, LibMath::PackSingles6(set, 1, 2, 0, 3, 4, 1));
}

TEST(StrokeFontBuilder, TheFontIsBuiltFromTheGlyphFilesOfTheFolder)
{
    LibMath::Settings set;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string font = folder + "S9.OPT";
    StrokeFontBuilder b(set);
    std::vector<std::string> asked;
    int walks = 0;
    const auto walk = [&](std::vector<int16_t>&, uint16_t) {
        ++walks;
        float x1 = 1, y1 = 2, z1 = 0, x2 = 3, y2 = 2, z2 = 0;
        b.PassRuzaduLine(x1, y1, z1, x2, y2, z2);
    };
    // No glyph files: the table alone, every entry 0.
    ASSERT_TRUE(b.Makefonts(0, 255, folder, font, walk));
    const std::string empty = BuilderFileBytes(font);
    ASSERT_EQ(empty.size(), 1026u);
    EXPECT_EQ(empty.substr(2), std::string(1024, '\0'));
    EXPECT_EQ(walks, 0);

    // Glyph 65: a header with base point (1, 0, 0) and one run of records;
    // code 0 is looked up as " .BLK".
    const auto glyph = [&](const std::string& name) {
        std::string header = "KLO]" + std::string(1, '\0') + std::string(24, '\0') +
                             LibMath::PackSingles6(set, 9, 1, 9, 0, 0, 0);
        // One record the run check takes: length, "[", kind 2 at byte 7, "]".
        std::string record(26, '\0');
        record[0] = 26, record[2] = '[', record[7] = 2, record[25] = ']';
        std::string file = LibMath::IntToBin2(int16_t(header.size() + 2)) + header + LibMath::IntToBin2(4) +
                           LibMath::IntToBin2(int16_t(record.size())) + record;
        std::ofstream(folder + name, std::ios::binary) << file;
    };
    glyph("65.BLK");
    glyph(" .BLK");
    ASSERT_TRUE(b.Makefonts(0, 255, folder, font, walk));
    EXPECT_TRUE(b.Buffer.empty());
    StrokeFont::Reader r;
    ASSERT_TRUE(r.OpenFile(font));
    EXPECT_EQ(r.Glyph(65), (std::vector<StrokeFont::Segment>{{0, 2, 2, 2}}));
    EXPECT_EQ(r.Glyph(0), (std::vector<StrokeFont::Segment>{{0, 2, 2, 2}}));
    EXPECT_TRUE(r.Glyph(66).empty());
    // A name that cannot be written leaves nothing behind and says so.
    EXPECT_FALSE(b.Makefonts(0, 255, folder, folder + "missing/S9.OPT", walk));
    EXPECT_FALSE(b.Makefonts(0, 255, folder, "", walk));
}
