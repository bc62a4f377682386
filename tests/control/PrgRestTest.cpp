// Extents, segment clipping and the box test of the polygon helpers.
#include "control/common/PrgRest.h"
#include "control/common/prgSxd4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ClipCase {
    int16_t crossing, insideOnly;
    float x1, y1, x2, y2;
    int16_t result;
    float cx1, cy1, cx2, cy2; // the segment afterwards
};

TEST(PrgRest, ClipSelectLineAgainstTheBox0To10)
{
    const ClipCase cases[] = {
        {0, 0, -5, 5, 15, 5, 1, 0, 5, 10, 5},     // clipped to the box
        {0, 0, -5, -5, -1, 20, 2, -5, -5, -1, 20}, // wholly left: unchanged
        {0, 0, 0, 0, 10, 0, 1, 0, 0, 10, 0},      // on the box edge: inside
        {0, 0, -3, 0, -3, 10, 2, -3, 0, -3, 10},  // vertical, left: no division
        {0, 1, 5, 5, 15, 5, 2, 5, 5, 15, 5},      // inside only, one end out
        {1, 0, -5, 5, 15, 5, 3, 0, 5, 15, 5},     // crossing, no end inside: 3 after one step
        {1, 0, 5, 5, 6, 6, 3, 5, 5, 6, 6},        // crossing, an end inside
        {0, 0, -5, 15, 15, -5, 1, 0, 10, 10, 0},  // diagonal through two corners
        {0, 0, -1e30f, -1e30f, 1e30f, 1e30f, 1, 0, 0, 10, 10},      // far-out ends, no Single overflow
        {0, 0, -1e20f, -3e20f, 1e20f, 3e20f, 1, 0, 0, 10.f / 3, 10}, // y = 3x
    };
    for (const ClipCase& c : cases) {
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        int16_t result = 0;
        PrgRest::ClipSelectLine(c.crossing, c.insideOnly, 0, 0, 10, 10, x1, y1, x2, y2, result);
        EXPECT_EQ(result, c.result) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_FLOAT_EQ(x1, c.cx1);
        EXPECT_FLOAT_EQ(y1, c.cy1);
        EXPECT_FLOAT_EQ(x2, c.cx2);
        EXPECT_FLOAT_EQ(y2, c.cy2);
    }
}

TEST(PrgRest, ClipEndpointLeavesThePointWhenTheDifferenceIsZero)
{
    float x = -5, y = 3;
    PrgRest::ClipEndpoint(0, 0, 10, 10, 1, x, y, -5, 8); // left, but no x difference
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 3);
    PrgRest::ClipEndpoint(0, 0, 10, 10, 8, x, y, 5, 5); // above bit: along the line to y max
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_FLOAT_EQ(x, 30);
    float nx = NAN, ny = 5, ex = 5, ey = 5;
    int16_t result = 0;
    PrgRest::ClipSelectLine(0, 0, 0, 0, 10, 10, nx, ny, ex, ey, result); // ends, whatever comes
    EXPECT_TRUE(result == 1 || result == 2);
}

TEST(PrgRest, UpdateMinMaxWidensPerAxis)
{
    float maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
    PrgRest::UpdateMinMax2(3, -2, maxX, minX, maxY, minY);
    EXPECT_EQ(maxX, 3);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxY, 0);
    EXPECT_EQ(minY, -2);
    PrgRest::UpdateMinMax3(-1, 4, 7, maxX, minX, maxY, minY, maxZ, minZ);
    EXPECT_EQ(minX, -1);
    EXPECT_EQ(maxY, 4);
    EXPECT_EQ(maxZ, 7);
    EXPECT_EQ(minZ, 0);
}

TEST(PrgSxd4, PointOutsideBoxCountsOnlyADifferenceOf00001OrMore)
{
    struct {
        float x, y;
        bool outside;
    } cases[] = {{5, 5, false},       {10, 10, false},      {10.00005f, 5, false}, {-0.00005f, 5, false},
                 {10.0002f, 5, true}, {5, -0.0002f, true}, {5, 11, true},         {-1, -1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(prgSxd4::PointOutsideBox(c.x, c.y, 0, 0, 10, 10), c.outside) << c.x << "," << c.y;
}

} // namespace

TEST(PrgRest, DefaultTablesAndLineStyleTexts)
{
    std::vector<int32_t> palette;
    EXPECT_EQ(PrgRest::DefaultPalette(palette), 15);
    EXPECT_EQ(palette, (std::vector<int32_t>{16777215, 255, 65535, 65280, 16776960, 16711680, 16711935, 0, 8421504,
                                             12632256, 76, 4940, 9804, 14668, 19532, 19513}));
    std::vector<std::string> styles;
    EXPECT_EQ(PrgRest::DefaultLineStyles(styles), 8);
    EXPECT_EQ(styles[5], "DOT, 0, -0.25");

    EXPECT_TRUE(PrgRest::HasComma("a,"));
    EXPECT_FALSE(PrgRest::HasComma("a"));
    std::string name = "x", rest = "y";
    EXPECT_FALSE(PrgRest::SplitAtFirstComma(",A", name, rest));
    EXPECT_EQ(name + rest, "");
    EXPECT_TRUE(PrgRest::SplitAtFirstComma("A,", name, rest));
    EXPECT_EQ(name, "A");
    EXPECT_EQ(rest, "");

    struct Case {
        const char* text;
        int16_t count;
        const char* name;
        std::vector<float> values;
    };
    const Case cases[] = {
        {"", 0, "-", {}},
        {"A", 0, "-", {}},
        {"A, ", 0, "-", {}}, // the closing comma adds no piece
        {" dashed , 0.5, x, ,-0.25 , ", 4, "DASHED", {0, 0.5f, 0, 0, -0.25f}},
        {"B,1e1,,2,", 3, "B", {0, 10, 0, 2}},
        // each length is the leading number of its piece
        {"C,0.5mm,-.25 x,1 .5", 3, "C", {0, 0.5f, -0.25f, 1.5f}},
    };
    for (const Case& c : cases) {
        std::string n = "-";
        std::vector<float> v;
        EXPECT_EQ(PrgRest::ParseLineStyle(c.text, n, v), c.count) << c.text;
        EXPECT_EQ(n, c.name) << c.text;
        EXPECT_EQ(v, c.values) << c.text;
    }
}
