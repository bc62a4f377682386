// The library's geometry helpers and length texts, called directly.
#include "VertexTestUtil.h"

#include "vertex/modFormatText.h"
#include "vertex/modVertex.h"

#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace klVertex;

// Checks the geometry and length-text helpers one call at a time, with small inputs whose results
// can be worked out by hand. Vertex lists are packed by Selection, and results come back through
// reference arguments, so the tests declare plain variables and reuse them from call to call. The
// length-text test also writes the locale into the shared State() before it formats, as the text
// depends on it.
TEST(VertexHelpers, EdgesIntersectionsAndDirections)
{
    const std::string tri = Selection({{0, 0}, {3, 0}, {3, 4}});
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ReadEdge(tri, 8, 3, 3, x1, y1, x2, y2);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y1, 4);
    EXPECT_EQ(x2, 0); // the ring closes on vertex 1
    // With a single vertex, edge 1 closes on its own start, so both ends are (7, 8).
    ReadEdge(Selection({{7, 8}}), 8, 1, 1, x1, y1, x2, y2);
    EXPECT_EQ(x2, 7);
    EXPECT_EQ(y2, 8);

    float x = 0, y = 0;
    int16_t flag = 9;
    IntersectLines(0, 0, 1, 0, 1, 0, 2, 0, x, y, flag); // collinear, shared end
    EXPECT_EQ(flag, 0);
    // The lines cross at (2, 0), past the first segment's end at x = 1: flag 1, yet the point is
    // still returned. Flag 2 below means that it lies on both segments.
    IntersectSegments(0, 0, 1, 0, 2, -1, 2, 1, x, y, flag); // meet beyond the first's end
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(x, 2);
    IntersectSegments(0, 0, 4, 0, 2, -1, 2, 1, x, y, flag);
    EXPECT_EQ(flag, 2);

    // The angle runs from the second point to the first: from (1, 1) to (0, 0) is down and left,
    // hence 225. Coinciding points have no direction and give 90.
    EXPECT_EQ(DirectionAngle(0, 0, 1, 1), 225);
    EXPECT_EQ(DirectionAngle(1, 1, 0, 0), 45);
    EXPECT_EQ(DirectionAngle(2, 2, 2, 2), 90);
    EXPECT_EQ(DirectionAngle(0, 0, 0, 1), 270);
}

TEST(VertexHelpers, PointInPolygonAndSelfIntersection)
{
    const std::string unit = Selection({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const struct {
        float x, y;
        int16_t inside;
    } cases[] = {{0.5f, 0.5f, 1}, {2, 0.5f, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {1, 0, 0}, {0.99f, 0.01f, 1}};
    for (const auto& c : cases) {
        int16_t rl = 8;
        EXPECT_EQ(PointInPolygon(c.x, c.y, unit, rl), c.inside) << c.x << "," << c.y;
    }
    int16_t rl = 0;
    EXPECT_EQ(PointInPolygon(0.5f, 0.5f, unit, rl), 1);
    EXPECT_EQ(rl, 8); // 0 becomes 8 in the caller's variable
    EXPECT_EQ(SelfIntersects(4, unit, 8), 0);
    // Same corners in another order: the edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5,
    // 0.5).
    EXPECT_EQ(SelfIntersects(4, Selection({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), 8), 1);
}

TEST(VertexHelpers, FactorialAndWeights)
{
    EXPECT_EQ(Factorial(0), 1);
    // The fraction is dropped, not rounded: 3.7 below gives 3! = 6, where rounding would give 4! =
    // 24.
    EXPECT_EQ(Factorial(0.5f), 1);
    EXPECT_EQ(Factorial(3.7f), 6);
    EXPECT_EQ(Binomial(4, 2), 6);
    EXPECT_FLOAT_EQ(BernsteinWeight(2, 1, 0.5f), 0.5f);
    EXPECT_EQ(BernsteinWeight(3, 0, 0), 1); // 0 to the power 0 is 1
}

TEST(FormatText, LengthsByUnitFormat)
{
    const struct {
        float value, decimals;
        int32_t unit;
        float denominator;
        int32_t lcid;
        const char* text;
    } cases[] = {
        {2.125f, 2, 0, 0, 1033, "2.12"},
        {2.125f, 2, 0, 0, 1032, "2,12"},
        {1234.5f, 0, 0, 0, 1033, "1,234"},
        {0, 2, 0, 0, 1033, " "},
        {30.5f, 2, 1, 0, 1033, "2' - 6.50\""},
        {6.5f, 2, 1, 0, 1033, "6.50\""},
        {24, 2, 1, 0, 1033, "2' "},
        {35.75f, 2, 1, 0, 1033, "2' - 11.75\""},
        {-3, 2, 1, 0, 1033, ""},
        {30.5f, 2, 2, 16, 1033, "2' - 6 1/2\""},
        {6.75f, 2, 2, 16, 1033, " 6 3/4\""},
        {0.5f, 2, 2, 16, 1033, " 1/2\""},
        {24, 2, 2, 16, 1033, "2' "},
        {24.01f, 2, 2, 16, 1033, "2"},
        {24.5f, 2, 2, 16, 1033, "2'  1/2\""},
        {0.01f, 2, 2, 16, 1033, "\""},
        {0, 2, 2, 16, 1033, "0'"},
        {1234.5f, 2, 3, 0, 1033, "1.23E+03"},
        {7, 1, 3, 0, 1033, "7.0E+00"},
        {0.05f, 2, 3, 0, 1033, "0.05E+00"},
        {0, 2, 3, 0, 1033, " E+00"},
        {6.5f, 2, 4, 8, 1033, " 6 1/2\""},
        {0.375f, 3, 4, 8, 1033, " 3/8\""},
        {0.5f, 2, 4, 12, 1033, " 3/6\""},
        {0.25f, 2, 4, 12, 1033, " 3/12\""},
        // The numerator is taken from the single-precision product: 0.7 and
        // 0.9 are just below their decimals, but ten times them is 7 and 9.
        {0.7f, 2, 4, 10, 1033, " 7/10\""},
        {0.9f, 2, 4, 10, 1033, " 9/10\""},
        {0, 2, 4, 8, 1033, "0\""},
        {5, 2, 7, 0, 1033, ""},
    };
    for (const auto& c : cases) {
        State().settings.currentLcid = c.lcid;
        // The unit and denominator are passed as variables, since the function can store a
        // corrected denominator back.
        int32_t unit = c.unit;
        float den = c.denominator;
        EXPECT_EQ(modFormatText::FormatLengthByUnit(c.value, c.decimals, unit, den), c.text)
            << c.value << " unit " << c.unit;
    }
    State().settings.currentLcid = 1033;
    int32_t unit = modFormatText::Fractional_u;
    float den = 0;
    EXPECT_EQ(modFormatText::FormatLengthByUnit(0.5f, 2, unit, den), " 1/2\"");
    EXPECT_EQ(den, 2); // stored back

    // 10^decimals, or the length times it, beyond the single range is the
    // runtime's overflow in every unit format, never a "NaN" text.
    for (int32_t format = 0; format <= 4; ++format) {
        // The first pair fails on the power itself, as 10^40 is beyond a single; in the second
        // 10^30 still fits, but 1e10 times it does not.
        for (const auto& [value, decimals] : {std::pair{3.14f, 40.0f}, {1e10f, 30.0f}}) {
            unit = format;
            // Set again for each call, so that a value stored back by one cannot affect the next.
            den = 16;
            try {
                modFormatText::FormatLengthByUnit(value, decimals, unit, den);
                ADD_FAILURE() << "format " << format << " decimals " << decimals;
            } catch (const rt::Error& e) {
                EXPECT_EQ(e.Number(), 6);
            }
        }
        unit = format;
        EXPECT_NO_THROW(modFormatText::FormatLengthByUnit(0, 40, unit, den)); // zero is not rounded
    }
}

} // namespace
