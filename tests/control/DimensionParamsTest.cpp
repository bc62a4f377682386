// Dimension parameters and angle texts: the five angular formats, the angle
// text of an angular dimension, the state handed to callers and the
// vertex library's 22-line parameter file read back by its reader.
#include "TestInstance.h"

#include "control/common/LibFileIO.h"
#include "control/construct/KeloAngularUnitFormat.h"
#include "control/common/VertexFiles.h"
#include "control/common/prgNew1.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks the angle texts and dimension state of cModSxd1 against a test instance and two stores
// built by hand instead of a started control. Settings go in through the instance's property
// object, SetDimensionProperties takes them over, and MakeAngleText gives the finished text. The
// file test sends one set of values along two ways, through GetDimensionData and the parser and
// through GetDimensionParam, and checks what comes out of both.
struct DimensionParams : ::testing::Test {
    // Must stay the first member: members are built in this order and both stores take t.parts.
    TestInstance t;
    cModSxd2 s2{t.parts};
    cModSxd1 s1{t.parts};
    void SetUp() override { t.parts.ModSxd2 = &s2; }
    // Expected numbers come from the formatter under the fixture's settings, so the cases fix no
    // decimal sign of their own.
    std::string Number(float decimals, float v)
    {
        std::string out;
        return prgNew1::RoundFormatNumber(t.settings, decimals, v, out);
    }
};

TEST_F(DimensionParams, AnglesInTheFiveFormats)
{
    // One byte here, the form DimAngleToText returns; MakeAngleText below gives the degree sign as
    // UTF-8.
    const std::string deg = "\xB0";
    // Spacing is part of the expectation: a minute or second other than 0 has two blanks before
    // it, a 0 has one. Formats 7 and -1 lie outside the five and give an empty text.
    const struct {
        float angle, decimals;
        int32_t format;
        std::string text;
    } cases[] = {
        {0, 2, Decimal_Degrees, " " + deg},
        {30.125f, 2, Decimal_Degrees, Number(2, 30.125f) + deg},
        {30.125f, -3, Decimal_Degrees, Number(0, 30.125f) + deg}, // negative decimals count 0
        {180, 2, Radians, Number(2, 3.14159265f) + "r"},
        {90, 0, Gradians, Number(0, 100) + "g"},
        {7, 2, 7, ""},
        {7, 2, -1, ""},
        {45, 2, Decimal_Degrees_Minutes_Seconds, "45" + deg + " 0' 0\""},
        {12.5f, 2, Decimal_Degrees_Minutes_Seconds, "12" + deg + "  30' 0\""},
        {10.25f, 2, Decimal_Degrees_Minutes_Seconds, "10" + deg + "  15' 0\""},
        // Minutes and seconds truncated: 10.2 is 10° 11' 59" in single precision.
        {10.2f, 2, Decimal_Degrees_Minutes_Seconds, "10" + deg + "  11'  59\""},
        {90, 2, Gradians_Minutes_Seconds, "100g 0' 0\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s1.DimAngleToText(c.angle, c.decimals, c.format), c.text) << c.angle << " " << c.format;
    // The cases above would also pass if Number gave nothing on both sides; four characters, as in
    // 3.14, show that it formats.
    EXPECT_EQ(Number(2, 3.14159265f).size(), 4u);
}

TEST_F(DimensionParams, TheAngleTextOfADimensionTakesTheSettings)
{
    cKeloProp& p = *t.prop;
    // The factor multiplies the angle before formatting: 22.5 * 2 = 45, shown with one decimal.
    p.AngleFactor(2);
    p.AngleDefText(" deg");
    p.DimDecimal(1);
    p.DimTextFont(3);
    p.DimTextScale(1.5f);
    p.DimAngularUnitFormat(Decimal_Degrees);
    // Called again after each change of the format, before the next text is made.
    s1.SetDimensionProperties();
    std::string text;
    int16_t style = 0;
    float sx = 0, sy = 0;
    s1.MakeAngleText(22.5f, text, style, sx, sy);
    EXPECT_EQ(text, Number(1, 45) + "° deg\r"); // UTF-8, as a text item holds it
    EXPECT_EQ(style, 3);
    EXPECT_EQ(sx, 1.5f);
    EXPECT_EQ(sy, 1.5f);
    // A format outside the five: the angle text and CR only.
    p.DimAngularUnitFormat(7);
    s1.SetDimensionProperties();
    s1.MakeAngleText(22.5f, text, style, sx, sy);
    EXPECT_EQ(text, " deg\r");
}

TEST_F(DimensionParams, TheParameterFileHas22LinesAndReadsBack)
{
    cKeloProp& p = *t.prop;
    p.DimScale(1);
    // A flag set as -1 comes back as 1, here in tad and for DimTextVerticalToLine in both the file
    // and vert.
    p.DimTextAbove(-1);
    p.DimArrowSize(0.25f);
    // The comma shows that a text line is written without quotes and read whole, not split into
    // fields.
    p.DimDefText("a,b");
    p.DimFactor(2.5f);
    p.DimArrowType(2);
    p.DimTextVerticalToLine(-1);
    p.DimUnitFormat(3);
    p.DimFractionalTick(16);
    p.DimAngularUnitFormat(Radians);
    p.TextInitWidth(0.3f);
    p.TextInitHeight(0.4f);
    const std::string path = t.programDir.filePath("~DimVert.tmp").toStdString();
    int16_t file = 0, error = 0;
    LibFileIO::OpenBinary(2, path, file, error, 0);
    ASSERT_EQ(error, 0);
    s1.GetDimensionData(file, 12.5f, -3, 0.75f);
    // Closed before the file is read back, so that no written line can still be pending.
    LibFileIO::CloseFile(file);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // Stops the test here if lines are lacking, as the checks below index up to 21.
    ASSERT_EQ(lines.size(), 23); // 22 lines and what follows the last line end
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_EQ(lines[0], " 1\r");
    EXPECT_EQ(lines[1], " 1\r");
    EXPECT_EQ(lines[12], "a,b\r");
    // A positive number has a blank where a negative one has its minus sign, as the next line
    // shows with -3.
    EXPECT_EQ(lines[15], " 12.5\r");
    EXPECT_EQ(lines[16], "-3\r");
    const VertexFiles::DimParams d = VertexFiles::ParseDimParams(bytes.toStdString());
    EXPECT_EQ(d.DimArrowSize, 0.25f);
    // 0.3 has no exact binary form, so equality here means that the written digits are enough to
    // give the same single back.
    EXPECT_EQ(d.WidthFactor, 0.3f);
    EXPECT_EQ(d.HeightFactor, 0.4f);
    EXPECT_EQ(d.DimDefText, "a,b");
    EXPECT_EQ(d.DimFactor, 2.5f);
    EXPECT_EQ(d.DimArrowType, 2);
    EXPECT_EQ(d.DirectionX, 12.5f);
    EXPECT_EQ(d.DirectionY, -3.0f);
    EXPECT_EQ(d.Offset, 0.75f);
    EXPECT_EQ(d.DimTextVerticalToLine, 1);
    EXPECT_EQ(d.DimUnitFormat, 3);
    EXPECT_EQ(d.DimFractionalTick, 16.0f);
    EXPECT_EQ(d.DimAngularUnitFormat, Radians);

    // The same state, handed to a caller.
    float scale = 0, asz = 0, tsz = 0, exe = 0, exo = 0, txtScl = 0, dakr = 0, synt = 0, angSynt = 0, wx = 0, hy = 0;
    int16_t tad = 0, tih = 0, tstyle = 0, arrow = 0, vert = 0;
    std::string dimT, angT;
    s1.GetDimensionParam(scale, tad, tih, asz, tsz, exe, exo, tstyle, txtScl, dakr, dimT, synt, angT, angSynt, arrow, wx,
                         hy, vert);
    EXPECT_EQ(tad, 1);
    // Not set in this test, so this is the value a fresh instance gives.
    EXPECT_EQ(tih, 0);
    EXPECT_EQ(asz, 0.25f);
    EXPECT_EQ(dimT, "a,b");
    EXPECT_EQ(synt, 2.5f);
    EXPECT_EQ(arrow, 2);
    EXPECT_EQ(wx, 0.3f);
    EXPECT_EQ(hy, 0.4f);
    EXPECT_EQ(vert, 1);
}

} // namespace
