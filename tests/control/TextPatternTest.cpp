// Text-pattern strings: the byte layout of the fixed part, the name and the
// text, the flags as they read back, and strings whose lengths do not fit.
#include "TestInstance.h"

#include "control/store/cModSxd2.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The store part is built from the instance's parts, so t must stay declared before s2: it is then
// made first and destroyed last.
struct TextPatterns : ::testing::Test {
    TestInstance t;
    cModSxd2 s2{t.parts};
};

std::string PatternBytes(std::initializer_list<int> v)
{
    std::string s;
    for (int b : v)
        s += static_cast<char>(b);
    return s;
}

TEST_F(TextPatterns, EmptyTextAndNameGiveTheFixedPartAlone)
{
    // The fixed part takes 62 bytes, and with every argument empty or zero each of them is zero.
    const std::string p = s2.CreateTextPatternString("", "", 0, 0, 0, 0, 0);
    EXPECT_EQ(p, std::string(62, '\0'));
}

TEST_F(TextPatterns, FieldsStandAtTheirPlaces)
{
    // 62 fixed bytes, 5 of the name and 2 of the text make 69.
    const std::string p = s2.CreateTextPatternString("AB", "Arial", 161, 800, -1, 0, 0);
    ASSERT_EQ(p.size(), 69u);
    // Each number stands in the upper two of its four bytes, low byte first: the weight 800 is
    // 0x320 and gives 00 00 20 03, the character set 161 gives 00 00 A1 00.
    const struct {
        size_t at; // 1-based
        std::string bytes;
    } fields[] = {
        {1, PatternBytes({0, 0, 5, 0})},    {5, PatternBytes({0, 0, 2, 0})},    {9, std::string(36, '\0')},
        {45, PatternBytes({0, 0, 0x20, 3})}, {51, PatternBytes({0, 0, 0, 0})}, {55, PatternBytes({0, 0, 0xA1, 0})},
        {59, PatternBytes({0, 0, 0, 0})},   {63, "Arial"},              {68, "AB"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(p.substr(f.at - 1, f.bytes.size()), f.bytes) << f.at;
    EXPECT_NE(p.substr(48, 2), PatternBytes({0, 0})); // italic stored non-zero

    std::string text, font;
    int32_t charSet = 0, weight = 0;
    // The two flags start at 5, so a reader that left them untouched would fail the checks for 0
    // below.
    int16_t italic = 0, underline = 5, strikeOut = 5;
    EXPECT_EQ(s2.GetPatternStringTextData(p, text, font, charSet, weight, italic, underline, strikeOut), -1);
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(font, "Arial");
    EXPECT_EQ(charSet, 161);
    EXPECT_EQ(weight, 800);
    EXPECT_EQ(italic, -1);
    EXPECT_EQ(underline, 0);
    EXPECT_EQ(strikeOut, 0);
}

TEST_F(TextPatterns, AnyNonZeroFlagReadsBackAsMinusOneAndTheRecordRoundTrips)
{
    TextPattern_t r;
    r.FontName = "Courier New";
    r.Text = "x\ry";
    r.Reals = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The flags hold 1, 7 and 0 to show that reading keeps just zero or non-zero: the first two
    // come back as -1. The two reserved values must return unchanged, sign included.
    r.Weight = 400;
    r.Italic = 1;
    r.Underline = 7;
    r.StrikeOut = 0;
    r.CharSet = 0;
    r.Reserved1 = 3;
    r.Reserved2 = -2;
    std::string p;
    // The writer returns the length of the string: the fixed part, 11 bytes of name and 3 of text,
    // the return inside the text counting as one.
    EXPECT_EQ(s2.MakeTextPatternString(p, r), static_cast<int32_t>(62 + 11 + 3));
    TextPattern_t back;
    ASSERT_EQ(s2.ReadTextPatternString(p, back), -1);
    EXPECT_EQ(back.Italic, -1);
    EXPECT_EQ(back.Underline, -1);
    EXPECT_EQ(back.StrikeOut, 0);
    EXPECT_EQ(back.Reals, r.Reals);
    EXPECT_EQ(back.Reserved1, 3);
    EXPECT_EQ(back.Reserved2, -2);
    EXPECT_EQ(back.FontName, r.FontName);
    EXPECT_EQ(back.Text, r.Text);
}

TEST_F(TextPatterns, LengthsThatDoNotFitTheStringDecodeNothing)
{
    std::string good = s2.CreateTextPatternString("ABCDEFGH", "", 0, 0, 0, 0, 0); // 70 bytes
    ASSERT_EQ(good.size(), 70u);
    // The negative lengths need a check of their own, because their sums would fit the 70 bytes:
    // -1 for the name with 8 for the text gives 62 - 1 + 8 = 69, and 1 with -1 gives 62. The text
    // length 9 gives 71, one too many.
    const struct {
        std::string name, text;
    } lengths[] = {
        {PatternBytes({0, 0, 0xE8, 3}), PatternBytes({0, 0, 8, 0})},      // N 1,000
        {PatternBytes({0, 0, 0, 0}), PatternBytes({0, 0, 9, 0})},         // T one past the end
        {PatternBytes({0xFF, 0xFF, 0xFF, 0xFF}), PatternBytes({0, 0, 8, 0})}, // N negative
        {PatternBytes({0, 0, 1, 0}), PatternBytes({0xFF, 0xFF, 0xFF, 0xFF})}, // T negative
    };
    for (const auto& l : lengths) {
        std::string bad = good;
        bad.replace(0, 4, l.name);
        bad.replace(4, 4, l.text);
        // Old contents show that a refused string empties both results instead of leaving what the
        // caller had.
        std::string text = "old", font = "old";
        int32_t charSet = 1, weight = 1;
        int16_t italic = 1, underline = 1, strikeOut = 1;
        EXPECT_EQ(s2.GetPatternStringTextData(bad, text, font, charSet, weight, italic, underline, strikeOut), 0);
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(font.empty());
    }
    // One byte less than the fixed part is refused before any length can matter.
    std::string text, font;
    int32_t charSet = 0, weight = 0;
    int16_t italic = 0, underline = 0, strikeOut = 0;
    EXPECT_EQ(s2.GetPatternStringTextData(good.substr(0, 61), text, font, charSet, weight, italic, underline,
                                          strikeOut),
              0);
}

TEST_F(TextPatterns, TheTextCellIsTheSettingsInitialCell)
{
    t.prop->TextInitWidth(0.25f);
    t.prop->TextInitHeight(0.5f);
    // The style number has no influence on the cell, whether it is 0, 1 or 250.
    for (int16_t style : {0, 1, 250}) {
        float w = 0, h = 0;
        s2.InfoTextStyle(style, w, h);
        EXPECT_FLOAT_EQ(w, 0.25f);
        EXPECT_FLOAT_EQ(h, 0.5f);
    }
}

} // namespace
