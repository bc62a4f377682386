// The stroke-font file, the fonts the control carries, their extraction into
// the options folder and the box-drawing characters.
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"
#include "control/construct/PrgRest_options.h"
#include "control/construct/StrokeFontFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using StrokeFont::Segment;

namespace {

// Gives each byte as two upper-case digits with one blank between bytes, so the length word 1026
// reads "02 04". The loop variable is unsigned because a byte of 0x80 or more in a signed char
// would make c >> 4 a negative index into the digits.
std::string Hex(std::string_view bytes)
{
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// Takes ints so that values above 127 such as 0x80 can be listed without a narrowing error. Zero
// bytes are kept, which a string built from a plain literal would lose.
std::string Bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

// Overwrites two bytes in place, low byte first: 1026 becomes 02 04. The string must already reach
// at + 1, since nothing is appended here.
void PutWord(std::string& s, size_t at, int v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The glyph table begins after the two-byte length word and has four bytes per code, so code 33
// lies at 2 + 4 * 33 = 134. Exactly four bytes are replaced, which leaves everything behind the
// entry where it was.
void PutEntry(std::string& s, int code, float position)
{
    s.replace(2 + 4 * code, 4, LibMath::SingleToBin4(LibMath::Settings{1033, true}, position));
}

// The stream is a temporary that is flushed and closed at the end of its statement, so a reader
// can open the returned path at once.
std::string WriteTemp(const QTemporaryDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads every code from memory and from the file and checks both agree.
std::map<int, std::vector<Segment>> ReadBoth(const QTemporaryDir& dir, const std::string& bytes)
{
    // The two load results are compared as well, so bytes refused from memory must also be refused
    // from the file. Only codes with segments enter the map: a code without an entry and one whose
    // item is empty both stay out of it.
    StrokeFont::Reader mem, file;
    EXPECT_EQ(mem.LoadBytes(bytes), file.OpenFile(WriteTemp(dir, "font.opt", bytes)));
    std::map<int, std::vector<Segment>> out;
    for (int c = 0; c < 256; ++c) {
        const auto a = mem.Glyph(c);
        EXPECT_EQ(a, file.Glyph(c)) << "code " << c;
        if (!a.empty())
            out[c] = a;
    }
    return out;
}

} // namespace

// Checks the offsets of the written file by hand first and then reads it back, so a mistake shared
// by writer and reader would still show in the raw bytes.
TEST(StrokeFontFile, LayoutOfAWrittenFont)
{
    StrokeFont::Glyphs g;
    g[33] = {{0.0667f, 0.2f, 0.0667f, 0.0571f}, {0.0667f, 0.0286f, 0.0667f, 0.0f}};
    g[65] = {{-0.02f, -0.074f, 0.1f, 0.2f}};
    g[66] = {};
    const std::string bytes = StrokeFont::Write(g);
    // The first item's length is 2 + 256 * 4 = 1026, or 0x0402, stored low byte first. It counts
    // its own two bytes.
    EXPECT_EQ(Hex(bytes.substr(0, 2)), "02 04");
    EXPECT_EQ(Hex(bytes.substr(134, 4)), "00 40 00 8B"); // 1026 in MBF
    // Code 33 has two segments of 16 bytes each, and with the length word that makes 34, or 0x22.
    EXPECT_EQ(Hex(bytes.substr(1026, 2)), "22 00");
    // The table is followed by the items of 33 (2 + 2 * 16), 65 (2 + 16) and 66 (the length word
    // alone).
    EXPECT_EQ(bytes.size(), 1026u + 34 + 18 + 2);

    QTemporaryDir dir;
    const auto read = ReadBoth(dir, bytes);
    ASSERT_EQ(read.size(), 2u); // 66 has an item of length 2: no segments
    EXPECT_EQ(read.at(33), g[33]);
    EXPECT_EQ(read.at(65), g[65]); // negative coordinates come back
    StrokeFont::Reader r;
    ASSERT_TRUE(r.LoadBytes(bytes));
    // A glyph given without segments still gets an entry, which sets it apart from a code that has
    // none, whose entry reads -1.
    EXPECT_GT(r.Entry(66), 0);
    EXPECT_TRUE(r.Glyph(66).empty());
    // The separator is added only where the folder does not already end with one.
    EXPECT_EQ(StrokeFont::FileName("/opt/", 0), "/opt/S0.OPT");
    EXPECT_EQ(StrokeFont::FileName("/opt", 12), "/opt/S12.OPT");
}

TEST(StrokeFontFile, ZeroEntriesAndBadInput)
{
    QTemporaryDir dir;
    std::string empty(1026, '\0');
    // Without this word the 1026 zero bytes would not pass as a font; with it they are a valid one
    // that has no glyphs.
    PutWord(empty, 0, 1026);
    EXPECT_TRUE(ReadBoth(dir, empty).empty());

    // An MBF zero with mantissa bytes set is still no glyph.
    std::string zeroish = empty + Bytes({0x12, 0x00}) + std::string(16, '\0');
    // The exponent is the last of the four bytes, and 0 there makes the number zero whatever the
    // other three hold. A well-formed 18-byte item follows the table, so the missing glyph is due
    // to the entry and not to missing data.
    zeroish.replace(2 + 4 * 40, 4, Bytes({0x80, 0x88, 0x08, 0x00}));
    StrokeFont::Reader r;
    ASSERT_TRUE(r.LoadBytes(zeroish));
    EXPECT_EQ(r.Entry(40), -1);

    // A first item of another length is no font.
    std::string short_table = empty;
    // Only the length word differs from the accepted font above; the file is still 1026 bytes
    // long.
    PutWord(short_table, 0, 1024);
    EXPECT_FALSE(r.LoadBytes(short_table));
    EXPECT_TRUE(r.Glyph(33).empty());
    // The length word reads 0x0202 = 514 here, and the file is also shorter than a table.
    EXPECT_FALSE(r.LoadBytes(std::string(100, '\x02')));
    EXPECT_FALSE(r.OpenFile(dir.filePath("missing.opt").toStdString()));

    // An entry far outside the file, one that is no whole number, and an
    // item claiming more bytes than remain: no segments, nothing read past
    // the end.
    std::string bad = empty;
    // The file ends at 2000, the bound that the entries below are measured against.
    bad.resize(2000, '\0');
    PutEntry(bad, 33, 1000000.0f);
    PutEntry(bad, 34, 1500.5f);
    // The length word at 1980 claims 40 bytes, which would end at 2020, 20 past the end.
    PutEntry(bad, 35, 1980.0f);
    PutWord(bad, 1980, 40);
    PutEntry(bad, 36, 1998.0f); // the length word fits, its data would not
    // The item would need the bytes 1998 to 2015, of which only the two of its length word exist.
    PutWord(bad, 1998, 18);
    PutEntry(bad, 37, 1026.0f);
    PutWord(bad, 1026, 1); // below its own two bytes
    EXPECT_TRUE(ReadBoth(dir, bad).empty());
}

// The first bytes of the shipped font 1: its "!" is the first glyph item,
// two vertical strokes.
TEST(StrokeFontFile, ShippedFont1BeginsWithItsExclamationMark)
{
    const std::string bytes = PrgRest::OptionFileBytes("S1.OPT");
    ASSERT_GT(bytes.size(), 1026u + 34u);
    // The same four bytes as in the written font above: the first item follows the table directly,
    // at 1026.
    EXPECT_EQ(Hex(bytes.substr(2 + 4 * 33, 4)), "00 40 00 8B");
    EXPECT_EQ(Hex(bytes.substr(1026, 2)), "22 00");
    StrokeFont::Reader r;
    ASSERT_TRUE(r.LoadBytes(bytes));
    EXPECT_EQ(r.Entry(33), 1026);
    const auto g = r.Glyph(33);
    ASSERT_EQ(g.size(), 2u);
    // The wanted values are rounded to four decimals, hence the tolerance of 0.0001 below.
    const float want[2][4] = {{0.0667f, 0.2f, 0.0667f, 0.0571f}, {0.0667f, 0.0286f, 0.0667f, 0}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(g[i].x1, want[i][0], 0.0001f) << i;
        EXPECT_NEAR(g[i].y1, want[i][1], 0.0001f) << i;
        EXPECT_NEAR(g[i].x2, want[i][2], 0.0001f) << i;
        EXPECT_NEAR(g[i].y2, want[i][3], 0.0001f) << i;
    }
}

TEST(StrokeFontFile, ShippedFonts)
{
    // The codes that have a glyph in each of the nine fonts: 94 + 48 + 10 + 8 = 160. The gap from
    // 176 to 223 is the box-drawing range, whose strokes are computed from the cell and not read
    // from a font.
    std::set<int> codes;
    for (int c = 33; c <= 126; ++c)
        codes.insert(c);
    for (int c = 128; c <= 175; ++c)
        codes.insert(c);
    for (int c = 224; c <= 233; ++c)
        codes.insert(c);
    for (int c : {241, 242, 243, 246, 247, 248, 251, 253})
        codes.insert(c);
    ASSERT_EQ(codes.size(), 160u);

    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE("font " + std::to_string(n));
        const std::string bytes = PrgRest::OptionFileBytes("S" + std::to_string(n) + ".OPT");
        ASSERT_GT(bytes.size(), 1026u);
        EXPECT_EQ(Hex(bytes.substr(0, 2)), "02 04");
        StrokeFont::Reader r;
        ASSERT_TRUE(r.LoadBytes(bytes));
        // These four fonts have strokes that begin left of the cell's origin and reach further
        // right, so they get wider limits for x.
        const bool wide = n == 2 || n == 3 || n == 6 || n == 7;
        const float lo = wide ? -0.0221f : -0.0001f, hi = wide ? 0.1671f : 0.1334f;
        // Collects the highest y of E, H and T. These letters should reach the cap height of 0.2
        // in all nine fonts, and the check after the loop catches a font that is too tall as well
        // as one too short.
        float capTop = 0;
        for (int c = 0; c < 256; ++c) {
            const auto g = r.Glyph(c);
            // A code outside the set must have no entry at all; an empty item would not do.
            if (!codes.count(c)) {
                EXPECT_EQ(r.Entry(c), -1) << c;
                continue;
            }
            ASSERT_FALSE(g.empty()) << c;
            EXPECT_LE(g.size(), 38u) << c;
            for (const Segment& s : g) {
                for (float x : {s.x1, s.x2}) {
                    EXPECT_GE(x, lo) << c;
                    EXPECT_LE(x, hi) << c;
                }
                for (float y : {s.y1, s.y2})
                    EXPECT_GE(y, -0.0741f) << c;
                if (c == 'E' || c == 'H' || c == 'T')
                    capTop = std::max({capTop, s.y1, s.y2});
            }
        }
        EXPECT_NEAR(capTop, 0.2f, 0.002f);
    }
}

TEST(StrokeFontFile, ExtractOptionFiles)
{
    QTemporaryDir dir;
    // The subfolder does not exist yet, so the extraction has to create it.
    const fs::path folder = fs::path(dir.path().toStdString()) / "optkelo";
    ASSERT_TRUE(PrgRest::ExtractOptionFiles(folder.string()));
    for (const std::string& name : PrgRest::OptionFileNames())
        EXPECT_EQ(ReadAll(folder / name), PrgRest::OptionFileBytes(name)) << name;
    EXPECT_EQ(PrgRest::OptionFileNames().size(), 30u);
    // The letter files are the ones the vertex library reads.
    EXPECT_EQ(ReadAll(folder / "ALPHA2.OPT"), ReadAll(fs::path(TAV_SOURCE_DIR) / "resources/optklo/alpha2.opt"));
    // The four command tables are one file; the message files are the
    // shipped ones.
    const std::string table = ReadAll(folder / "SXDM1.OPT");
    EXPECT_EQ(table.size(), 2147u);
    EXPECT_EQ(table.substr(0, 7), " 174 \r\n");
    // The table ends with the byte 0x1A, the end-of-file mark of DOS text files, which the
    // extraction must keep.
    EXPECT_EQ(table.back(), '\x1a');
    for (const char* name : {"SXDM2.OPT", "SXDM3.OPT", "SXDM4.OPT"})
        EXPECT_EQ(ReadAll(folder / name), table) << name;
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(ReadAll(folder / ("MSG" + std::to_string(n) + ".OPT")),
                  ReadAll(fs::path(TAV_SOURCE_DIR) / ("resources/optklo/msg" + std::to_string(n) + ".opt")));

    // A file of that name in any case stays as it is, and no second one appears.
    QTemporaryDir again;
    const fs::path f2(again.path().toStdString());
    // The lower-case name differs from the extracted "S3.OPT" only in case. The check that no
    // "S3.OPT" exists needs a file system that tells case apart; "S4.OPT" shows that the other
    // files are still written.
    std::ofstream(f2 / "s3.opt") << "mine";
    ASSERT_TRUE(PrgRest::ExtractOptionFiles(f2.string()));
    EXPECT_EQ(ReadAll(f2 / "s3.opt"), "mine");
    EXPECT_FALSE(fs::exists(f2 / "S3.OPT"));
    EXPECT_TRUE(fs::exists(f2 / "S4.OPT"));
}

// Segments are compared by index, so the order of a character's strokes counts as well as their
// ends: 195 must give its horizontal stroke before the vertical one.
TEST(BoxDrawing, SegmentsByCode)
{
    const LibMath::Settings mbf{1033, true};
    struct Case {
        std::vector<int> codes;
        std::vector<Segment> segs;
    };
    // A cell of 0.2 by 0.3 with its middle at (0.1, 0.15). The quarter height 0.075 is used by
    // code 256 alone, whose outline starts that far below the cell's origin.
    const float xw = 0.2f, yw = 0.3f, hx = 0.1f, hy = 0.15f, qy = 0.075f;
    const std::vector<Case> cases = {
        {{175, 224, 0, 300}, {}},
        {{179, 186}, {{hx, 0, hx, yw}}},
        {{196, 205}, {{0, hy, xw, hy}}},
        {{218, 201, 213, 214}, {{hx, 0, hx, hy}, {hx, hy, xw, hy}}},
        {{191, 183, 184, 187}, {{hx, 0, hx, hy}, {hx, hy, 0, hy}}},
        {{192, 200, 211, 212}, {{hx, yw, hx, hy}, {hx, hy, xw, hy}}},
        {{217, 188, 189, 190}, {{hx, yw, hx, hy}, {hx, hy, 0, hy}}},
        {{197, 206, 215, 216}, {{hx, 0, hx, yw}, {0, hy, xw, hy}}},
        {{194, 203, 209, 210}, {{hx, 0, hx, hy}, {0, hy, xw, hy}}},
        {{193, 202, 207, 208}, {{hx, yw, hx, hy}, {0, hy, xw, hy}}},
        {{195, 204, 198, 199}, {{hx, hy, xw, hy}, {hx, 0, hx, yw}}},
        {{180, 181, 182, 185}, {{hx, hy, 0, hy}, {hx, 0, hx, yw}}},
        {{176, 177, 178}, {{0, 0, xw, 0}, {0, 0, 0, yw}, {0, yw, xw, yw}, {xw, 0, xw, yw}}},
        {{256}, {{0, -qy, xw, -qy}, {0, -qy, 0, yw}, {0, yw, xw, yw}, {xw, -qy, xw, yw}}},
        {{219, 220, 221, 222, 223}, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    std::set<int> seen;
    for (const Case& c : cases) {
        for (int code : c.codes) {
            SCOPED_TRACE("code " + std::to_string(code));
            seen.insert(code);
            // Both outputs start with leftovers, so a code without strokes must set the count to 0
            // and empty the string, not just leave them alone.
            int16_t ling = 99;
            std::string segs = "old";
            EXPECT_EQ(cModSxd1::SpecialSxdChars(static_cast<int16_t>(code), xw, yw, ling, segs), 0);
            ASSERT_EQ(ling, static_cast<int16_t>(c.segs.size()));
            ASSERT_EQ(segs.size(), 16 * c.segs.size());
            for (size_t i = 0; i < c.segs.size(); ++i) {
                // A stroke takes 16 bytes here, x1, y1, x2 and y2 as four-byte MBF singles without
                // z, so stroke 1 begins at byte 16.
                const std::string_view s = std::string_view(segs).substr(16 * i, 16);
                const Segment got{LibMath::Bin4ToSingle(mbf, s.substr(0, 4)), LibMath::Bin4ToSingle(mbf, s.substr(4, 4)),
                                  LibMath::Bin4ToSingle(mbf, s.substr(8, 4)),
                                  LibMath::Bin4ToSingle(mbf, s.substr(12, 4))};
                EXPECT_FLOAT_EQ(got.x1, c.segs[i].x1);
                EXPECT_FLOAT_EQ(got.y1, c.segs[i].y1);
                EXPECT_FLOAT_EQ(got.x2, c.segs[i].x2);
                EXPECT_FLOAT_EQ(got.y2, c.segs[i].y2);
            }
        }
    }
    for (int code = 176; code <= 223; ++code)
        EXPECT_TRUE(seen.count(code)) << code; // every box-drawing code has a row
}
