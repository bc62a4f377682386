// The colour texts of SVG both ways, the keyword palette against an
// independent table (Qt's named colours), and stroke widths.
#include "control/exchange/svg/SvgFile.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Red sits in the lowest byte: (1, 2, 3) gives 0x030201.
int32_t ColorsRgb(int r, int g, int b) { return r | g << 8 | b << 16; }

} // namespace

TEST(SvgColors, TextsToColours)
{
    struct Case {
        const char* text;
        int32_t rgb;
    };
    // Text that cannot be read gives 0, the same as black, and only none gives -1. A percent sign
    // is passed over, so 50% is 50 and not half of 255; 300 is cut to 255; halves go to the even
    // number, 2.5 to 2 and 3.5 to 4. A hex pair is read up to its first wrong digit, so 1Z is 1
    // and ZZ is 0.
    const Case cases[] = {
        {" AliceBlue ", ColorsRgb(240, 248, 255)},
        {"NONE", -1},
        {"transparent", 0},
        {"red2", 0},
        {"", 0},
        {"yellowgreen", ColorsRgb(154, 205, 50)},
        {"rgb(255,0,0)", ColorsRgb(255, 0, 0)},
        {"rgb( 10 , 20 , 30 )", ColorsRgb(10, 20, 30)},
        {"rgb(50%,0,0)", ColorsRgb(50, 0, 0)},
        {"rgb(300,0,0)", ColorsRgb(255, 0, 0)},
        {"rgb(2.5,3.5,0)", ColorsRgb(2, 4, 0)},
        {"rgb(1,2)", 0},
        {"rgb()", 0},
        {"rgb(1,2,3", 0},
        {"rgb(-1,2,3)", 0},
        {"#F00", ColorsRgb(255, 0, 0)},
        {"#FF0000", ColorsRgb(255, 0, 0)},
        {"#0a0B0c", ColorsRgb(10, 11, 12)},
        {"#FF00", 0},
        {"#ZZ0000", 0},
        {"#1Z0000", ColorsRgb(1, 0, 0)},
    };
    SvgFile f;
    for (const Case& c : cases)
        EXPECT_EQ(f.lColorByName(c.text), c.rgb) << c.text;
}

TEST(SvgColors, ColoursToTexts)
{
    SvgFile f;
    // Cyan has the same value, but the keyword that comes first in the table is written; fuchsia
    // and gray win over magenta and grey in the same way.
    EXPECT_EQ(f.sSVGColor(ColorsRgb(0, 255, 255)), "aqua");
    EXPECT_EQ(f.sSVGColor(ColorsRgb(255, 0, 255)), "fuchsia");
    EXPECT_EQ(f.sSVGColor(ColorsRgb(128, 128, 128)), "gray");
    EXPECT_EQ(f.sSVGColor(-1), "none");
    EXPECT_EQ(f.sSVGColor(ColorsRgb(1, 2, 3)), "rgb(1,2,3)");
    EXPECT_EQ(f.sSVGColor(0), "black");
    // Every keyword reads back as its own value and writes back as the
    // first keyword of that value.
    std::vector<int32_t> colours;
    ASSERT_TRUE(f.GetPalette(colours));
    // Keywords are numbered from 1; entry 0 of the palette belongs to none.
    for (int32_t i = 1; i <= 147; ++i) {
        const int32_t v = colours[static_cast<size_t>(i)];
        EXPECT_EQ(f.lColorByName(cSVG::KeywordName(i)), v) << i;
        // Compares values rather than names, since cyan comes back as aqua.
        EXPECT_EQ(f.lColorByName(f.sSVGColor(v)), v) << i;
    }
}

TEST(SvgColors, KeywordTableAgreesWithAnIndependentOne)
{
    std::vector<int32_t> colours;
    SvgFile f;
    ASSERT_TRUE(f.GetPalette(colours));
    ASSERT_EQ(colours.size(), 148u);
    EXPECT_EQ(colours[0], 0);
    EXPECT_STREQ(cSVG::KeywordName(1), "aliceblue");
    EXPECT_STREQ(cSVG::KeywordName(147), "yellowgreen");
    EXPECT_EQ(colours[1], ColorsRgb(240, 248, 255));
    EXPECT_EQ(colours[147], ColorsRgb(154, 205, 50));
    std::set<int32_t> distinct;
    for (int32_t i = 1; i <= 147; ++i) {
        const QColor q = QColor::fromString(QLatin1String(cSVG::KeywordName(i)));
        ASSERT_TRUE(q.isValid()) << cSVG::KeywordName(i);
        EXPECT_EQ(colours[static_cast<size_t>(i)], ColorsRgb(q.red(), q.green(), q.blue())) << cSVG::KeywordName(i);
        distinct.insert(colours[static_cast<size_t>(i)]);
    }
    // Nine values have two names: seven pairs spelt gray and grey, aqua with cyan, and fuchsia
    // with magenta. 147 - 9 = 138.
    EXPECT_EQ(distinct.size(), 138u);
}

TEST(SvgColors, StrokeWidthUnderTwoPixelsIsTheStrokeScale)
{
    SvgFile f;
    // A frame as a reader sets it: 10 cm over a view box 100 wide.
    f.SVGWidth = f.SVGHeight = 10;
    f.ViewMaxX = f.ViewMaxY = 100;
    f.StrokeScale = 0.2822222f;
    // By the formula below, 0.1 comes to about 0.27 pixels, so the least width of one stroke scale
    // is used, as for an empty text.
    EXPECT_EQ(f.lStrokeWidthByName("0.1"), f.StrokeScale);
    EXPECT_EQ(f.lStrokeWidthByName(""), f.StrokeScale);
    // sqrt(2) x 0.1 x 10 x 567 / 15 / 2 = 26.7: 26 pixels.
    EXPECT_FLOAT_EQ(f.lStrokeWidthByName("10"), 26 * f.StrokeScale);
    // A frame that was never set gives width 0 instead of an error.
    SvgFile empty;
    EXPECT_EQ(empty.lStrokeWidthByName("10"), 0.0f);
}
