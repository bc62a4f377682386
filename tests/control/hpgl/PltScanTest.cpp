// The plot scan over bytes: commands, coordinates, pens, pages, labels and
// how a file may end, reported into a recording receiver.
#include "PltInstance.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

struct ScanResult {
    bool whole = false;
    PltRecorder rec;
    PltScanSetup setup;
};

// Scans the bytes with plotter unit 0.025 and the given pen handling and
// placement (none by default).
ScanResult ScanPlot(const std::string& bytes, int16_t penonoff = 1, const LibMath::Matrix* placement = nullptr,
                    float bigx = 0, float bigy = 0)
{
    ScanResult r;
    cGeomLib geom;
    r.setup.placement = LibMath::Matrix(3, 3);
    geom.IdentityMatrix(r.setup.placement);
    if (placement) {
        r.setup.placement = *placement;
        r.setup.applied = true;
    }
    r.setup.penonoff = penonoff;
    r.setup.bigx = bigx;
    r.setup.bigy = bigy;
    PltScan scan(bytes, r.setup, geom, r.rec);
    r.whole = scan.Run();
    return r;
}

using ScanLines = std::vector<std::array<float, 4>>;

ScanLines LinesOf(const PltRecorder& rec)
{
    ScanLines out;
    for (const PltRecorder::Line& l : rec.lines)
        out.push_back({l.x1, l.y1, l.x2, l.y2});
    return out;
}

void ExpectScanLines(const ScanLines& got, const ScanLines& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(got[i][j], want[i][j], 1e-5) << what << " line " << i << " value " << j;
}

TEST(PltScan, PenMovesBecomeLinesInDrawingUnits)
{
    struct Case {
        std::string plot;
        ScanLines lines;
    };
    const Case cases[] = {
        {"PU100,100;PD200,100,200,200;", {{2.5f, 2.5f, 5, 2.5f}, {5, 2.5f, 5, 5}}},
        {"PU0,0;PR;PD40,0,0,40;", {{0, 0, 1, 0}, {1, 0, 1, 1}}},
        // Absolute again after relative.
        {"PR;PD40,0;PA;PD40,40;", {{0, 0, 1, 0}, {1, 0, 1, 1}}},
        // A pen-down move before any pen-up starts at the origin.
        {"PD40,0;", {{0, 0, 1, 0}}},
        // Pen up moves draw nothing; a pen state without points only sets it.
        {"PU40,0;PD;PA80,0;", {{1, 0, 2, 0}}},
        // Lower-case commands are not recognised.
        {"pu100,100;pd200,100;", {}},
        // Line ends and tabs inside commands are skipped.
        {"P\r\nD4\t0,0;", {{0, 0, 1, 0}}},
        // Blanks and plus signs separate.
        {"PD 40 +40;", {{0, 0, 1, 1}}},
        // Circles, input windows and speeds change nothing.
        {"CI5;IP0,0,100,100;VS10;PD40,0;", {{0, 0, 1, 0}}},
        // A coordinate no Single holds drops its point.
        {"PD" + std::string(41, '9') + ",0;PD40,0;", {{0, 0, 1, 0}}},
        {"PD40,0,-" + std::string(41, '9') + ",0,40,40;", {{0, 0, 1, 0}, {1, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        const ScanResult r = ScanPlot(c.plot);
        EXPECT_TRUE(r.whole) << c.plot;
        ExpectScanLines(LinesOf(r.rec), c.lines, c.plot);
    }
}

TEST(PltScan, PlacementTurnsScalesAndMovesButNotTheFirstStart)
{
    PltImport import;
    LibMath::Matrix m;
    bool applied = false;
    import.PlacementMatrix(10, 0, 2, 90, m, applied);
    ASSERT_TRUE(applied);
    // (4, 0) plotter units: 0.1 mm, twice, turned a quarter, moved by 10.
    const ScanResult r = ScanPlot("PD4,0;", 1, &m);
    ExpectScanLines(LinesOf(r.rec), {{0, 0, 10, 0.2f}}, "placed");
    // Scale 1, no angle, no offset: nothing applies.
    import.PlacementMatrix(0, 0, 1, 0, m, applied);
    EXPECT_FALSE(applied);
    import.PlacementMatrix(0, 3, 1, 0, m, applied);
    EXPECT_TRUE(applied);
    const ScanResult moved = ScanPlot("PU0,0;PD40,0;", 1, &m);
    ExpectScanLines(LinesOf(moved.rec), {{0, 3, 1, 3}}, "moved");
}

TEST(PltScan, NextPageMovesByTheExtentsAndAppliesThePlacement)
{
    const ScanResult r = ScanPlot("PD40,-40;PG;PD80,80;");
    // Page 2's point (2, 2) is moved by (bigx 1, smally -1).
    ExpectScanLines(LinesOf(r.rec), {{0, 0, 1, -1}, {1, -1, 3, 1}}, "pages");
    EXPECT_FLOAT_EQ(r.setup.placement(3, 1), 1);
    EXPECT_FLOAT_EQ(r.setup.placement(3, 2), -1);
    EXPECT_TRUE(r.setup.applied);
}

TEST(PltScan, PenHandlingChoosesLinesAndExtents)
{
    struct Case {
        int16_t penonoff;
        size_t lines;
        float smallx, bigx, smally, bigy;
    };
    // Page 1 reaches (1, -1), page 2 (2, 2) before its move; the caller's
    // maxima start at (0.5, 0.25).
    const Case cases[] = {
        {0, 0, 0, 2, -1, 2},
        {1, 2, 0, 1, -1, 0.25f},
        {2, 0, 0, 0.5f, 0, 0.25f},
        {-1, 0, 0, 0.5f, 0, 0.25f},
    };
    for (const Case& c : cases) {
        const ScanResult r = ScanPlot("PD40,-40;PG;PD80,80;LBA\x03", c.penonoff, nullptr, 0.5f, 0.25f);
        EXPECT_TRUE(r.whole);
        EXPECT_EQ(r.rec.lines.size(), c.lines) << c.penonoff;
        // Labels whatever the pen handling.
        EXPECT_EQ(r.rec.labels.size(), 1u) << c.penonoff;
        EXPECT_FLOAT_EQ(r.setup.smallx, c.smallx) << c.penonoff;
        EXPECT_FLOAT_EQ(r.setup.bigx, c.bigx) << c.penonoff;
        EXPECT_FLOAT_EQ(r.setup.smally, c.smally) << c.penonoff;
        EXPECT_FLOAT_EQ(r.setup.bigy, c.bigy) << c.penonoff;
    }
}

TEST(PltScan, PenNumberIsOneCharacter)
{
    struct Case {
        std::string plot;
        int16_t pen;
    };
    const Case cases[] = {{"SP12;PD40,0;", 1}, {"SP3;PD40,0;", 3}, {"SPX;PD40,0;", 0}, {"PD40,0;", 0},
                          {"SP7;SP;PD40,0;", 0}};
    for (const Case& c : cases) {
        const ScanResult r = ScanPlot(c.plot);
        ASSERT_EQ(r.rec.lines.size(), 1u) << c.plot;
        EXPECT_EQ(r.rec.lines[0].pen, c.pen) << c.plot;
    }
    const ScanResult label = ScanPlot("SP4;LBA\x03");
    ASSERT_EQ(label.rec.labels.size(), 1u);
    EXPECT_EQ(label.rec.labels[0].pen, 4);
}

TEST(PltScan, LabelsTakeSizeDirectionAndTheirText)
{
    struct Case {
        std::string plot;
        std::vector<std::string> texts;
        float h, angle;
    };
    const Case cases[] = {
        {"SI0.2,0.3;LBHi\x03", {"Hi"}, 2.76f, 0},
        {"LBHi\x03", {"Hi"}, 0, 0},
        {"DI0,1;LBA\x03", {"A"}, 0, 90},
        {"DI-1,0;LBA\x03", {"A"}, 0, 180},
        {"DI1,-1;LBA\x03", {"A"}, 0, 315},
        {"DI1,1;LBA\x03", {"A"}, 0, 45},
        {"DI0,-2;LBA\x03", {"A"}, 0, 270},
        // Without numbers the direction and size stay.
        {"DI0,1;DI;SI0,0.5;SI;LBA\x03", {"A"}, 4.6f, 90},
        // Blanks only: nothing.
        {"LB   \x03", {}, 0, 0},
        // Line ends and tabs are dropped; the end of the file ends a label.
        {"LBA\r\nB\tC\x03LBDE", {"ABC", "DE"}, 0, 0},
        // A letter ending the second number starts the next command.
        {"DI0,1LBA\x03", {"A"}, 0, 90},
        {"SI0.2,0.3LBA\x03", {"A"}, 2.76f, 0},
    };
    for (const Case& c : cases) {
        const ScanResult r = ScanPlot(c.plot);
        EXPECT_TRUE(r.whole) << c.plot;
        ASSERT_EQ(r.rec.labels.size(), c.texts.size()) << c.plot;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(r.rec.labels[i].text, c.texts[i]) << c.plot;
            EXPECT_NEAR(r.rec.labels[i].h, c.h, 1e-5) << c.plot;
            EXPECT_NEAR(r.rec.labels[i].angle, c.angle, 1e-4) << c.plot;
        }
    }
}

TEST(PltScan, LabelStandsAtTheCurrentPointAndEndsTheNextLine)
{
    LibMath::Matrix m(3, 3);
    cGeomLib geom;
    geom.IdentityMatrix(m);
    m(3, 1) = 10;
    const ScanResult r = ScanPlot("PU40,40;LBA\x03PD80,40;", 1, &m);
    ASSERT_EQ(r.rec.labels.size(), 1u);
    EXPECT_FLOAT_EQ(r.rec.labels[0].x, 11);
    EXPECT_FLOAT_EQ(r.rec.labels[0].y, 1);
    ExpectScanLines(LinesOf(r.rec), {{11, 1, 12, 1}}, "after label");
}

TEST(PltScan, HowTheFileEndsDecidesTheAnswer)
{
    struct Case {
        std::string plot;
        bool whole;
        ScanLines lines;
    };
    const Case cases[] = {
        // A plot ending with separators only is whole.
        {"PU100,100;PD200,100;PU;", true, {{2.5f, 2.5f, 5, 2.5f}}},
        {"PD40,0;SP0;", true, {{0, 0, 1, 0}}},
        {"PD40,0;PU", true, {{0, 0, 1, 0}}},
        {"PD40,0;\r\n", true, {{0, 0, 1, 0}}},
        {"PD40,0\r\n", true, {{0, 0, 1, 0}}},
        {"DI0,1;", true, {}},
        {"IP0,0,10,10;", true, {}},
        // Cut inside a number: the items before stay.
        {"PD40,0,8", false, {{0, 0, 1, 0}}},
        {"PD40,0,80,", false, {{0, 0, 1, 0}}},
        // A one-character second number at the end is dropped, a longer
        // one taken without its last character.
        {"PD40,0,80,4", false, {{0, 0, 1, 0}}},
        {"PD40,0,80,41", false, {{0, 0, 1, 0}, {1, 0, 2, 0.1f}}},
        {"PD4", false, {}},
        {"DI0,1", false, {}},
        // Inside an input window's list.
        {"PD40,0;IP0,0,10", false, {{0, 0, 1, 0}}},
        // Right after a command letter the parameter reader found.
        {"PD40,0;P", false, {{0, 0, 1, 0}}},
        {"PD40,0P", false, {{0, 0, 1, 0}}},
        {"DI0,1P", false, {}},
    };
    for (const Case& c : cases) {
        const ScanResult r = ScanPlot(c.plot);
        EXPECT_EQ(r.whole, c.whole) << c.plot;
        ExpectScanLines(LinesOf(r.rec), c.lines, c.plot);
    }
}

TEST(PltScan, BeepsWhenThePenOrSizeCommandEndsTheFile)
{
    struct Case {
        std::string plot;
        int beeps;
    };
    const Case cases[] = {{"PD40,0;SP", 1}, {"SI", 1}, {"SP1", 0}, {"SP1;", 0}, {"PU", 0}};
    for (const Case& c : cases) {
        const ScanResult r = ScanPlot(c.plot);
        EXPECT_EQ(r.rec.beeps, c.beeps) << c.plot;
        EXPECT_TRUE(r.whole) << c.plot;
    }
}

} // namespace
