// The stroke-font builder: the order and cleaning of a glyph's segments,
// and the font file built from glyph block files through the block walk.
#include "InterpControl.h"
#include "ScriptedInputBox.h"

#include "control/common/LibMath.h"
#include "control/construct/StrokeFontBuilder.h"
#include "control/construct/StrokeFontFile.h"
#include "control/view/cModSxd3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

using Seg = std::array<float, 4>; // x1, y1, x2, y2 (z 0)

std::string BuilderSegments(const std::vector<Seg>& segs)
{
    LibMath::Settings s;
    std::string out;
    for (const Seg& g : segs)
        out += LibMath::PackSingles6(s, g[0], g[1], 0, g[2], g[3], 0);
    return out;
}

std::vector<Seg> BuilderBack(const std::string& buffer)
{
    LibMath::Settings s;
    std::string flat = buffer;
    StrokeFontBuilder::MakeTwoDim(s, flat);
    std::vector<Seg> out;
    for (const StrokeFont::Segment& g : StrokeFontBuilder::FlatSegments(s, flat))
        out.push_back({g.x1, g.y1, g.x2, g.y2});
    return out;
}

TEST(StrokeFontBuilder, DuplicatesGoAndTouchingSegmentsFollow)
{
    const Seg a{0, 0, 1, 0}, far{5, 5, 6, 6}, up{1, 0, 1, 1};
    const struct {
        const char* what;
        std::vector<Seg> in, out;
    } cases[] = {
        {"twice", {a, a}, {a}},
        {"reversed", {a, {1, 0, 0, 0}}, {a}},
        {"zero length", {a, {3, 3, 3, 3}}, {a}},
        {"horizontal on a longer one", {{0, 0, 10, 0}, {2, 0, 5, 0}}, {{0, 0, 10, 0}, {2, 0, 5, 0}}},
        {"inside a longer one", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"the shorter first", {{2, 2, 5, 5}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"two never reordered", {a, {2, 2, 1, 0}}, {a, {2, 2, 1, 0}}},
        {"third at the end of the first", {a, far, up}, {a, up, far}},
        {"third at the start of the first", {a, far, {0, 1, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 1}, far}},
    };
    LibMath::Settings s;
    for (const auto& k : cases) {
        std::string buffer = BuilderSegments(k.in);
        StrokeFontBuilder::TaxiNomisi(s, buffer);
        EXPECT_EQ(BuilderBack(buffer), k.out) << k.what;
    }
}

// A glyph block file: header item (base point in the stored range) and the
// records of the lines drawn in a scratch control.
struct GlyphFiles {
    InterpControl c;
    std::string folder;
    std::vector<std::string> lines; // framed line records
    GlyphFiles()
    {
        folder = c.data.path().toStdString() + "/glyphs/";
        std::filesystem::create_directories(folder);
        // Two lines written by the store, taken from its page.
        c.Nav().Add_Line(10, 20, 0, 11, 20, 0, 1, 1, 0, 0, {});
        c.Nav().Add_Line(11, 20, 0, 11, 22, 0, 1, 1, 0, 0, {});
        const std::vector<uint8_t>& page = c.Store().sxdarr;
        size_t at = 0;
        for (int i = 0; i < 2; ++i) {
            const size_t L = page[at] | (page[at + 1] << 8);
            lines.emplace_back(reinterpret_cast<const char*>(page.data()) + at, L);
            at += L;
        }
    }
    void Write(const std::string& name, float baseX, float baseY, const std::vector<std::string>& records)
    {
        LibMath::Settings s;
        std::string header = "KLO block]" + std::string(1, '\0') + LibMath::PackSingles6(s, 0, 0, 0, 0, 0, 0) +
                             LibMath::PackSingles6(s, 0, baseX, 0, baseY, 0, 0);
        std::string b = LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header;
        for (const std::string& r : records)
            b += LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(r.size())) + r;
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc) << b;
    }
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST(StrokeFontBuilder, AFontFromGlyphBlockFiles)
{
    GlyphFiles g;
    ASSERT_EQ(g.lines.size(), 2u);
    cModSxd3& s3 = *g.c.In().Parts().ModSxd3;
    const std::string font = g.folder + "F.OPT";

    // No glyph files: the table alone, every entry 0.
    ASSERT_TRUE(s3.Makefonts(0, 255, g.folder, font, {}));
    const std::string empty = g.Read(font);
    ASSERT_EQ(empty.size(), 1026u);
    EXPECT_EQ(empty.substr(2), std::string(1024, '\0'));

    // Glyph 65, drawn twice over itself, and glyph 0 (" .BLK").
    g.Write("65.BLK", 10, 20, {g.lines[0], g.lines[1], g.lines[0]});
    g.Write(" .BLK", 11, 20, {g.lines[1]});
    // A record longer than the bytes left ends the file's reading.
    g.Write("66.BLK", 0, 0, {g.lines[0]});
    {
        std::string cut = g.Read(g.folder + "66.BLK");
        cut.resize(cut.size() - 3);
        std::ofstream(g.folder + "66.BLK", std::ios::binary | std::ios::trunc) << cut;
    }
    ASSERT_TRUE(s3.Makefonts(0, 255, g.folder, font, {}));
    StrokeFont::Reader r;
    ASSERT_TRUE(r.OpenFile(font));
    EXPECT_EQ(r.Glyph(65), (std::vector<StrokeFont::Segment>{{0, 0, 1, 0}, {1, 0, 1, 2}}));
    EXPECT_EQ(r.Glyph(0), (std::vector<StrokeFont::Segment>{{0, 0, 0, 2}}));
    EXPECT_TRUE(r.Glyph(66).empty());
    EXPECT_EQ(r.Entry(66), -1);
    EXPECT_EQ(StrokeFontBuilder::GlyphFileName("f/", 65), "f/65.BLK");
    EXPECT_EQ(StrokeFontBuilder::GlyphFileName("f/", 0), "f/ .BLK");
}

TEST(StrokeFontBuilder, AGlyphFileIsReadUpToItsFirstDamage)
{
    GlyphFiles g;
    cModSxd3& s3 = *g.c.In().Parts().ModSxd3;
    const std::string font = g.folder + "F.OPT";
    // A run of a good record and a damaged one (its closing byte lost),
    // then a good run: only the record before the damage is taken.
    std::string damaged = g.lines[1];
    damaged.back() = 'x';
    g.Write("67.BLK", 10, 20, {g.lines[0] + damaged, g.lines[1]});
    // A header without the groups that hold the base point: the glyph
    // would land off its cell, so none is taken.
    {
        LibMath::Settings s;
        const std::string header = "KLO block";
        const std::string& r = g.lines[0];
        const std::string b = LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header +
                              LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(r.size())) + r;
        std::ofstream(g.folder + "68.BLK", std::ios::binary | std::ios::trunc) << b;
    }
    ASSERT_TRUE(s3.Makefonts(0, 255, g.folder, font, {}));
    StrokeFont::Reader r;
    ASSERT_TRUE(r.OpenFile(font));
    EXPECT_EQ(r.Glyph(67), (std::vector<StrokeFont::Segment>{{0, 0, 1, 0}}));
    EXPECT_EQ(r.Entry(68), -1);

    LibMath::Settings s;
    float base[3] = {7, 7, 7};
    std::vector<std::string> records{"old"};
    EXPECT_FALSE(StrokeFontBuilder::ReadGlyphBlock(s, g.folder + "68.BLK", base, records));
    EXPECT_TRUE(records.empty());
    EXPECT_FALSE(StrokeFontBuilder::ReadGlyphBlock(s, g.folder + "none.BLK", base, records));
    ASSERT_TRUE(StrokeFontBuilder::ReadGlyphBlock(s, g.folder + "67.BLK", base, records));
    EXPECT_EQ(records, std::vector<std::string>{g.lines[0]});
    EXPECT_EQ(base[0], 10);
    EXPECT_EQ(base[1], 20);
}

// A glyph's item counts its bytes in 16 bits: 4,095 segments at most. A
// glyph drawn with more (a few long polylines) is no font to write; the
// command ends without a crash and the file already there stays.
TEST(StrokeFontBuilder, AGlyphBeyondWhatItsItemHoldsWritesNoFont)
{
    const std::string folder = ::testing::TempDir() + "bigglyph" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(folder);
    const std::string font = folder + "F.OPT";
    std::ofstream(font, std::ios::binary | std::ios::trunc) << "old";
    LibMath::Settings s;
    for (const size_t count : {size_t(4095), size_t(4096)}) {
        bool made = false;
        EXPECT_NO_THROW(made = StrokeFontBuilder::Makefonts(
                            s, 65, 65, folder, font, [&](const std::string&, std::string& buffer) {
                                // Parallel strokes that touch nowhere: none is dropped or moved.
                                std::vector<Seg> segs;
                                for (size_t i = 0; i < count; ++i)
                                    segs.push_back({static_cast<float>(i), 0, static_cast<float>(i), 1});
                                buffer = BuilderSegments(segs);
                            }))
            << count;
        std::ifstream in(font, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (count == 4095) {
            EXPECT_TRUE(made);
            EXPECT_EQ(bytes.size(), 1026u + 2 + 16 * 4095);
            std::ofstream(font, std::ios::binary | std::ios::trunc) << "old";
        } else {
            EXPECT_FALSE(made);
            EXPECT_EQ(bytes, "old");
        }
    }
    std::filesystem::remove_all(folder);
}

// The control's own block member writes its files as "<name>.blk": a glyph
// is found whatever the letter case of its file's name.
TEST(StrokeFontBuilder, GlyphFilesAreFoundInAnyLetterCase)
{
    GlyphFiles g;
    cModSxd3& s3 = *g.c.In().Parts().ModSxd3;
    const std::string font = g.folder + "F.OPT";
    g.Write("65.blk", 10, 20, {g.lines[0]});
    g.Write("66.Blk", 10, 20, {g.lines[1]});
    ASSERT_TRUE(s3.Makefonts(0, 255, g.folder, font, {}));
    StrokeFont::Reader r;
    ASSERT_TRUE(r.OpenFile(font));
    EXPECT_EQ(r.Glyph(65), (std::vector<StrokeFont::Segment>{{0, 0, 1, 0}}));
    EXPECT_EQ(r.Glyph(66), (std::vector<StrokeFont::Segment>{{1, 0, 1, 2}}));
    EXPECT_TRUE(r.Glyph(67).empty());
}

TEST(StrokeFontBuilder, TheCommandAsksTheFontFile)
{
    GlyphFiles g;
    ScriptedInputBox& box = AttachScriptedBox(g.c.In().Store1());
    cModSxd3& s3 = *g.c.In().Parts().ModSxd3;
    int16_t delcmnd = 0;
    // Refused and empty names write nothing.
    for (const char* typed : {"A*", "   "}) {
        box.Ok({typed});
        s3.MakeSxdFontFile(0, delcmnd, {});
        EXPECT_EQ(delcmnd, 1);
    }
    EXPECT_EQ(box.calls.back().items[1], "Font File: " + std::string(20, ' ') + "_");
    EXPECT_FALSE(std::filesystem::exists("A*"));

    // A name of two folder levels takes its glyphs from the first.
    const std::string first = "dlgfonts" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(first + "sub");
    g.folder = first;
    g.Write("65.BLK", 10, 20, {g.lines[0]});
    g.folder = first + "sub/";
    g.Write("66.BLK", 10, 20, {g.lines[0]});
    box.Ok({first + "sub/F.OPT"});
    s3.MakeSxdFontFile(0, delcmnd, {});
    StrokeFont::Reader r;
    const bool read = r.OpenFile(first + "sub/F.OPT");
    std::filesystem::remove_all(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(r.Glyph(65), (std::vector<StrokeFont::Segment>{{0, 0, 1, 0}}));
    EXPECT_TRUE(r.Glyph(66).empty());
}

// A name typed with the "\" separator of the control's own paths: the
// font lands in the folder its glyphs came from, not in a file of the
// current folder whose name holds a backslash.
TEST(StrokeFontBuilder, ATypedBackslashSeparatesFoldersLikeASlash)
{
    GlyphFiles g;
    ScriptedInputBox& box = AttachScriptedBox(g.c.In().Store1());
    cModSxd3& s3 = *g.c.In().Parts().ModSxd3;
    int16_t delcmnd = 0;
    const std::string first = "bsfonts" + std::to_string(::getpid());
    std::filesystem::create_directories(first);
    g.folder = first + "/";
    g.Write("65.BLK", 10, 20, {g.lines[0]});
    box.Ok({first + "\\F.OPT"});
    s3.MakeSxdFontFile(0, delcmnd, {});
    StrokeFont::Reader r;
    const bool read = r.OpenFile(first + "/F.OPT");
    const bool stray = std::filesystem::exists(first + "\\F.OPT");
    std::filesystem::remove(first + "\\F.OPT");
    std::filesystem::remove_all(first);
    EXPECT_FALSE(stray);
    ASSERT_TRUE(read);
    EXPECT_EQ(r.Glyph(65), (std::vector<StrokeFont::Segment>{{0, 0, 1, 0}}));
}

} // namespace
