// The engine's dimension state, the dimension parameter file and angle
// texts, on a started control.
#include "InterpControl.h"

#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/common/VertexFiles.h"
#include "control/common/prgNew1.h"
#include "control/construct/KeloAngularUnitFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numbers>

namespace {

// Runs the dimension texts and state through a whole started control, so that the store, the
// number settings and the properties are the ones the control wired together. Each test starts a
// control of its own, sets properties on it and asks Store1 for the result. The angle test changes
// the locale near its end, so what follows that change expects Greek number signs. The degree sign
// here is the single byte DimAngleToText returns, while the texts of MakeAngleText are compared as
// UTF-8.
const std::string Deg = "\xB0";

TEST(DimensionTexts, AnglesInTheFiveFormats)
{
    InterpControl c;
    cModSxd1& s = c.In().Store1();
    std::string pi2, hundred;
    // Formatted with the control's own conversion settings, so that the two expected numbers
    // follow its decimal sign.
    prgNew1::RoundFormatNumber(c.In().Parts().Conversion(), 2, static_cast<float>(std::numbers::pi), pi2);
    prgNew1::RoundFormatNumber(c.In().Parts().Conversion(), 0, 100, hundred);
    const struct {
        float angle, decimals;
        int32_t format;
        std::string text;
    } cases[] = {
        {0, 2, Decimal_Degrees, " " + Deg},
        {180, 2, Radians, pi2 + "r"},
        {90, 0, Gradians, hundred + "g"},
        {90, 2, 7, ""},
        {45, 2, Decimal_Degrees_Minutes_Seconds, "45" + Deg + " 0' 0\""},
        {12.5f, 2, Decimal_Degrees_Minutes_Seconds, "12" + Deg + "  30' 0\""},
        {10.25f, 2, Decimal_Degrees_Minutes_Seconds, "10" + Deg + "  15' 0\""},
        {90, 2, Gradians_Minutes_Seconds, "100g 0' 0\""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(s.DimAngleToText(k.angle, k.decimals, k.format), k.text) << k.angle << " " << k.format;
    // Negative decimals count as 0; the next check shows that decimals do change this angle's
    // text, so the equality is not empty.
    EXPECT_EQ(s.DimAngleToText(12.345f, -2, Decimal_Degrees), s.DimAngleToText(12.345f, 0, Decimal_Degrees));
    EXPECT_NE(s.DimAngleToText(12.345f, 2, Decimal_Degrees), s.DimAngleToText(12.345f, 0, Decimal_Degrees));
    // More decimals than a single holds: the angle itself, with that many
    // decimals, never a text of no number.
    EXPECT_EQ(s.DimAngleToText(12.5f, 40, Decimal_Degrees), "12.5" + std::string(39, '0') + Deg);
    // 1e9 is exact in a single, so the 30 decimals are true zeros; the whole part is still grouped
    // in threes.
    EXPECT_EQ(s.DimAngleToText(1e9f, 30, Decimal_Degrees), "1,000,000,000." + std::string(30, '0') + Deg);

    // The angle text of an angular dimension.
    c.Prop().DimAngularUnitFormat(7);
    c.Prop().AngleDefText("<");
    c.Prop().DimTextFont(3);
    c.Prop().DimTextScale(2.5f);
    s.SetDimensionProperties();
    std::string text;
    int16_t style = 0;
    float sx = 0, sy = 0;
    s.MakeAngleText(30, text, style, sx, sy);
    // Format 7 gives no number, which leaves the angle text and the closing CR.
    EXPECT_EQ(text, "<\r");
    EXPECT_EQ(style, 3);
    EXPECT_EQ(sx, 2.5f);
    EXPECT_EQ(sy, 2.5f);
    c.Prop().DimAngularUnitFormat(Decimal_Degrees_Minutes_Seconds);
    c.Prop().AngleFactor(2);
    s.SetDimensionProperties();
    // The factor 2 turns 22.5 into 45, which has no minutes or seconds left.
    s.MakeAngleText(22.5f, text, style, sx, sy);
    EXPECT_EQ(text, "45° 0' 0\"<\r"); // UTF-8, as a text item holds it

    // On a Greek system, with a Greek angle text, in each format: the
    // program's own text, the decimal comma of the locale.
    c.In().Settings().currentLcid = 1032;
    c.Prop().AngleDefText(" μοίρες");
    c.Prop().AngleFactor(1);
    c.Prop().DimDecimal(2);
    // Whole degrees go down, not towards 0: -45.25 is -46 plus 0.75, hence 45 minutes. Minutes and
    // seconds of gradians are hundredths: 0.5 degrees is 0.5556 g, so 55 minutes and, from the
    // remaining 0.56, 55 seconds; sixtieths would give 33 and 20.
    const struct {
        int32_t format;
        float angle;
        std::string text;
    } greek[] = {
        {Decimal_Degrees, 1234.5f, "1.234,50° μοίρες\r"},
        {Decimal_Degrees_Minutes_Seconds, -45.25f, "-46°  45' 0\" μοίρες\r"},
        {Gradians, 100, "111,11g μοίρες\r"},
        {Gradians_Minutes_Seconds, 0.5f, "0g  55'  55\" μοίρες\r"},
        {Radians, 90, "1,57r μοίρες\r"},
    };
    for (const auto& k : greek) {
        c.Prop().DimAngularUnitFormat(k.format);
        // Repeated in each round, so that the format just set is taken over before the text is
        // made.
        s.SetDimensionProperties();
        s.MakeAngleText(k.angle, text, style, sx, sy);
        EXPECT_EQ(text, k.text) << k.format;
    }
}

TEST(DimensionTexts, TheParameterFileHas22Lines)
{
    InterpControl c;
    cModSxd1& s = c.In().Store1();
    c.Prop().DimScale(1);
    c.Prop().DimTextAbove(-1);
    c.Prop().DimDefText("a,b");
    c.Prop().DimFractionalTick(16);
    c.Prop().DimAngularUnitFormat(Radians);
    // This and the 0.5 below are exact in binary, so their lines can be compared as plain text.
    c.Prop().TextInitWidth(0.25f);
    c.Prop().TextInitHeight(0.5f);
    const std::string path = c.Dim().sWorkDir() + VertexFiles::kDimFile;
    int16_t file = 0;
    // OpenForOutput reports success as -1, and the handle comes back in file.
    ASSERT_EQ(PrgRest::OpenForOutput(path, file), -1);
    s.GetDimensionData(file, 12.5f, -3, 0.75f);
    LibFileIO::CloseFile(file);
    // Binary, so that the CR LF pairs arrive as written on any platform.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    // A line counts only with its CR LF: a rest without one ends the test, and an empty line would
    // be kept as an empty entry.
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], " 1");
    EXPECT_EQ(lines[1], " 1");
    // Numbers below 1 are written without a 0 before the point, after the blank that stands for
    // the plus sign.
    EXPECT_EQ(lines[10], " .25");
    EXPECT_EQ(lines[11], " .5");
    EXPECT_EQ(lines[12], "a,b");
    EXPECT_EQ(lines[15], " 12.5");
    EXPECT_EQ(lines[16], "-3");
    EXPECT_EQ(lines[17], " .75");
    EXPECT_EQ(lines[20], " 16");
    // The last line holds the angular format as its number; Radians is 4.
    EXPECT_EQ(lines[21], " 4");
    const VertexFiles::DimParams d = VertexFiles::ParseDimParams(bytes);
    EXPECT_EQ(d.DimDefText, "a,b");
    EXPECT_EQ(d.WidthFactor, 0.25f);
    EXPECT_EQ(d.DirectionX, 12.5f);
    EXPECT_EQ(d.DirectionY, -3);
    EXPECT_EQ(d.Offset, 0.75f);
    EXPECT_EQ(d.DimAngularUnitFormat, Radians);
    // Set for this file, which has the unit lines at its end.
    EXPECT_TRUE(d.hasUnitLines);
}

TEST(DimensionTexts, TheStateFollowsTheSettings)
{
    InterpControl c;
    cModSxd1& s = c.In().Store1();
    c.Prop().DimTextHorizontal(-1);
    c.Prop().DimTextVerticalToLine(0);
    c.Prop().DimArrowSize(0.4f);
    c.Prop().DimDecimal(3);
    c.Prop().AngleDefText("deg");
    // Left without values, so the checks below rest on GetDimensionParam filling them.
    float scale, asz, tsz, exe, exo, txtScl, dakr, synt, angSynt, wx, hy;
    int16_t tad, tih, style, arrow, vert;
    std::string dimT, angT;
    // No call of SetDimensionProperties comes first here: the settings above must reach the caller
    // without it.
    s.GetDimensionParam(scale, tad, tih, asz, tsz, exe, exo, style, txtScl, dakr, dimT, synt, angT, angSynt, arrow,
                        wx, hy, vert);
    EXPECT_EQ(tih, 1);
    EXPECT_EQ(vert, 0);
    EXPECT_EQ(asz, 0.4f);
    EXPECT_EQ(dakr, 3);
    EXPECT_EQ(angT, "deg");
    // Compared with the property itself, as this test sets no text size and should not depend on
    // the default.
    EXPECT_EQ(wx, c.Prop().TextInitWidth());
    EXPECT_EQ(hy, c.Prop().TextInitHeight());
    // The stored state holds the flag as 1 too, so the change from -1 is not made only for the
    // caller.
    EXPECT_EQ(s.DimState.DimTextHorizontal, 1);
}

} // namespace
