// The engine's line-style table and its file, the dash walk, the DXF LTYPE
// table, point markers, the grid and snap, and the transformation preview
// list.
#include "PaintView.h"

#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteAll(const QString& path, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

const std::string ResourcePath = std::string(TAV_SOURCE_DIR) + "/resources/optklo/lType.OPT";

struct Styles : PaintView {
    void UseResource() { WriteAll(options.filePath("lType.OPT"), ReadAll(ResourcePath)); }
    // The line-type table DxfStyles writes into a file of its own; empty
    // when the file cannot be opened.
    std::string DxfTable()
    {
        const std::string path = options.filePath("out.dxf").toStdString();
        int16_t f = 0, err = 0;
        LibFileIO::GetFreeFile(f);
        LibFileIO::OpenBinary(1, path, f, err, 0);
        if (err != 0)
            return {};
        s2->DxfStyles(f);
        LibFileIO::CloseFile(f);
        return ReadAll(path);
    }
};

} // namespace

TEST_F(Styles, TheResourceGivesTheEightDefaultStyles)
{
    UseResource();
    s2->GetLtype();
    ASSERT_EQ(s2->LtypeCount, 8);
    std::vector<std::string> defaults;
    ASSERT_EQ(PrgRest::DefaultLineStyles(defaults), 8);
    for (int16_t i = 1; i <= 8; ++i) {
        std::string name;
        std::vector<float> values;
        const int16_t k = PrgRest::ParseLineStyle(defaults[static_cast<size_t>(i)], name, values);
        EXPECT_EQ(s2->LtypeNames[static_cast<size_t>(i)], name);
        ASSERT_EQ(s2->LtypeElementCount[static_cast<size_t>(i)], k) << name;
        for (int16_t j = 1; j <= k; ++j)
            EXPECT_FLOAT_EQ(s2->LtypeElements(i, j), values[static_cast<size_t>(j)]) << name;
    }
    EXPECT_EQ(s2->LtypeNames[1], "DASHED");
    EXPECT_FLOAT_EQ(s2->LtypeLength[1], 0.75f);
    EXPECT_EQ(s2->LtypeNames[5], "DOT");
    EXPECT_FLOAT_EQ(s2->LtypeElements(5, 1), 0);
    EXPECT_FLOAT_EQ(s2->LtypeElements(5, 2), -0.25f);
    // Byte for byte: counts, name and element lines, six empty lines.
    const std::string bytes = ReadAll(ResourcePath);
    EXPECT_EQ(bytes.substr(0, 25), "8\r\n6\r\nDASHED\r\n0.5,-0.25\r\n");
    const std::string tail = "DIVIDE\r\n0.5,-0.25,0,-0.25,0,-0.25\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_EQ(bytes.size(), 246u);
}

TEST_F(Styles, NamesAreTrimmedAndUpperCasedAndATrailingCommaAddsADot)
{
    WriteAll(options.filePath("LTYPE.opt"), "1\r\n2\r\n dashed \r\n0.5,-0.25,\r\n");
    s2->GetLtype();
    ASSERT_EQ(s2->LtypeCount, 1);
    EXPECT_EQ(s2->LtypeNames[1], "DASHED");
    ASSERT_EQ(s2->LtypeElementCount[1], 3);
    EXPECT_FLOAT_EQ(s2->LtypeElements(1, 3), 0);
    // The line was longer than announced: the table grew.
    EXPECT_GE(s2->LtypeElements.ColsUpper(), 3);
}

// An element no Single holds reads as 0, as the settings store reads it:
// the pattern keeps a finite length.
TEST_F(Styles, AnElementNoSingleHoldsIsADot)
{
    for (const char* big : {"1e39", "-1e300", "1e999"}) {
        WriteAll(options.filePath("ltype.opt"), std::string("1\r\n2\r\nBIG\r\n") + big + ",-0.25\r\n");
        s2->GetLtype();
        ASSERT_EQ(s2->LtypeCount, 1) << big;
        ASSERT_EQ(s2->LtypeElementCount[1], 2) << big;
        EXPECT_EQ(s2->LtypeElements(1, 1), 0.0f) << big;
        EXPECT_EQ(s2->LtypeLength[1], 0.25f) << big;
    }
}

TEST_F(Styles, BadCountsOrACutFileLoadNothing)
{
    for (const std::string& text : {std::string("abc\r\n2\r\nA\r\n1,-1\r\n"), std::string("300\r\n2\r\n"),
                                    std::string("1.5\r\n2\r\nA\r\n1,-1\r\n"), std::string("2\r\n2\r\nA\r\n1,-1\r\n"),
                                    std::string("-1\r\n2\r\n")}) {
        WriteAll(options.filePath("ltype.opt"), text);
        s2->LtypeCount = 0;
        s2->GetLtype();
        EXPECT_EQ(s2->LtypeCount, 0) << text;
    }
}

TEST_F(Styles, NamesOfStyles)
{
    EXPECT_EQ(s2->sLineStyleName(1), ""); // no file: no table
    UseResource();
    EXPECT_EQ(s2->sLineStyleName(0), "");
    EXPECT_EQ(s2->sLineStyleName(1), "DASHED");
    EXPECT_EQ(s2->sLineStyleName(9), "CONTINUOUS");
}

TEST_F(Styles, SetLineStylesDataRewritesTheFileFoundAndKeepsItOnFailure)
{
    WriteAll(options.filePath("LType.Opt"), "0\r\n1\r\n");
    SetStyles({{0.5f, -0.25f}});
    EXPECT_EQ(QDir(options.path()).entryList(QDir::Files), QStringList{"LType.Opt"});
    EXPECT_EQ(ReadAll(options.filePath("LType.Opt").toStdString()), "1\r\n2\r\n\r\n\r\n");
    EXPECT_EQ(s2->LtypeCount, 1);
    EXPECT_FLOAT_EQ(s2->LtypeLength[1], 0.75f);

    // A file that cannot be replaced: the error reaches the caller.
    QFile::remove(options.filePath("LType.Opt"));
    ASSERT_TRUE(QDir(options.path()).mkdir("ltype.opt"));
    EXPECT_THROW(SetStyles({{1.0f}}), rt::Error);
    EXPECT_TRUE(QFileInfo(options.filePath("ltype.opt")).isDir());
}

TEST_F(Styles, TheDashWalkCentresThePattern)
{
    UseResource();
    s2->GetLtype();
    s2->SetLtypeScale(1, 0);
    std::vector<std::array<float, 4>> pieces;
    auto record = [&](float a, float b, float c, float d) { pieces.push_back({a, b, c, d}); };
    ASSERT_TRUE(s2->DashWalk(1, 0, 0, 10, 0, 80, record));
    ASSERT_EQ(pieces.size(), 15u);
    EXPECT_FLOAT_EQ(pieces[0][0], 0);
    EXPECT_FLOAT_EQ(pieces[0][2], 0.125f);
    EXPECT_FLOAT_EQ(pieces[1][0], 0.125f);
    EXPECT_FLOAT_EQ(pieces[1][2], 0.625f);
    EXPECT_NEAR(pieces[14][0], 9.875f, 1e-4);
    EXPECT_NEAR(pieces[14][2], 10, 1e-4);
    for (const auto& p : pieces)
        EXPECT_FLOAT_EQ(p[1], 0);

    pieces.clear();
    EXPECT_FALSE(s2->DashWalk(1, 0, 0, 0.5f, 0, 4, record));          // shorter than a pattern
    EXPECT_FALSE(s2->DashWalk(1, 0, 0, 20000000, 0, 32767, record));  // over 10,000,000
    EXPECT_FALSE(s2->DashWalk(1, 0, 0, 1000, 0, 1000, record));       // 1,333 patterns on 1,020 px
    EXPECT_TRUE(pieces.empty());
    // A pattern of no length draws solid.
    SetStyles({{0.0f, 0.0f}});
    EXPECT_FALSE(s2->DashWalk(1, 0, 0, 10, 0, 80, record));
}

TEST_F(Styles, DotsOfTheDotStyle)
{
    UseResource();
    s2->GetLtype();
    s2->SetLtypeScale(1, 0);
    std::vector<std::array<float, 4>> pieces;
    ASSERT_TRUE(s2->DashWalk(5, 0, 0, 0, 1.1f, 100, [&](float a, float b, float c, float d) {
        pieces.push_back({a, b, c, d});
    }));
    // Half of 0.1 at each end, four dots 0.25 apart between them.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_NEAR(pieces[0][3], 0.05f, 1e-5);
    EXPECT_NEAR(pieces[1][1], 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(pieces[1][1], pieces[1][3]);
    EXPECT_NEAR(pieces[2][1], 0.30f, 1e-5);
    EXPECT_NEAR(pieces[0][0], 0, 1e-6);
}

TEST_F(Styles, TheDxfLineTypeTable)
{
    UseResource();
    s2->SetLtypeScale(1, 0);
    const std::string text = DxfTable();
    ASSERT_FALSE(text.empty());
    s2->DxfStyles(0); // no file: nothing written, nothing raised
    EXPECT_EQ(text.substr(0, 42), "  0\r\nTABLE\r\n  2\r\nLTYPE\r\n 70\r\n    25\r\n  0\r\n");
    EXPECT_NE(text.find("  2\r\nCONTINUOUS\r\n  70\r\n    0\r\n  3\r\nSolid line\r\n  72\r\n    65\r\n  73\r\n"
                        "    0\r\n  40\r\n 0.0\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("  2\r\nDASHED\r\n  70\r\n     0\r\n  3\r\n\r\n  72\r\n     65\r\n  73\r\n     2\r\n"
                        "  40\r\n0.7500000\r\n  49\r\n0.5000000\r\n  49\r\n-0.2500000\r\n  0\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("CENTER\r\n  70\r\n     0\r\n  3\r\n\r\n  72\r\n     65\r\n  73\r\n     4\r\n  40\r\n2\r\n"
                        "  49\r\n1.25\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("DOT\r\n  70\r\n     0\r\n  3\r\n\r\n  72\r\n     65\r\n  73\r\n     2\r\n  40\r\n"
                        "0.2500000\r\n  49\r\n0.0\r\n  49\r\n-0.2500000\r\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), "  0\r\nENDTAB\r\n");
}

// A style of 32,767 elements, the most its count can say, is walked and
// written whole.
TEST_F(Styles, AStyleOfTheMostElementsACountCanSay)
{
    std::string elements = "1";
    for (int i = 1; i < 32767; ++i)
        elements += ",1";
    WriteAll(options.filePath("ltype.opt"), "1\r\n32767\r\nLONG\r\n" + elements + "\r\n");
    s2->GetLtype();
    ASSERT_EQ(s2->LtypeCount, 1);
    ASSERT_EQ(s2->LtypeElementCount[1], 32767);
    s2->SetLtypeScale(1, 0);

    size_t pieces = 0;
    ASSERT_TRUE(s2->DashWalk(1, 0, 0, 40000, 0, 80, [&](float, float, float, float) { ++pieces; }));
    EXPECT_EQ(pieces, 32769u); // half the rest at each end, one pattern between

    const std::string text = DxfTable();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("LONG\r\n  70\r\n     0\r\n  3\r\n\r\n  72\r\n     65\r\n  73\r\n     32767\r\n"
                        "  40\r\n32767\r\n  49\r\n1.0000000\r\n"),
              std::string::npos);
    size_t dashes = 0;
    for (size_t at = text.find("  49\r\n"); at != std::string::npos; at = text.find("  49\r\n", at + 1))
        ++dashes;
    EXPECT_EQ(dashes, 32767u);
    EXPECT_EQ(text.substr(text.size() - 13), "  0\r\nENDTAB\r\n");
}

// A line of more elements than a count can say gives its style none, as
// the settings store reads such a text: the style draws solid, and the
// element table is never sized by it.
TEST_F(Styles, ALineOfMoreElementsThanACountCanSayGivesNone)
{
    for (const int elements : {32768, 65537}) {
        std::string line = "1";
        for (int i = 1; i < elements; ++i)
            line += ",1";
        WriteAll(options.filePath("ltype.opt"), "2\r\n2\r\nLONG\r\n" + line + "\r\nDASHED\r\n0.5,-0.25\r\n");
        s2->GetLtype();
        ASSERT_EQ(s2->LtypeCount, 2) << elements;
        EXPECT_EQ(s2->LtypeElementCount[1], 0) << elements;
        EXPECT_EQ(s2->LtypeLength[1], 0.0f) << elements;
        EXPECT_EQ(s2->LtypeElements.ColsUpper(), 2) << elements;
        EXPECT_EQ(s2->LtypeElementCount[2], 2) << elements;
        EXPECT_FLOAT_EQ(s2->LtypeLength[2], 0.75f) << elements;
        s2->SetLtypeScale(1, 0);
        EXPECT_FALSE(s2->DashWalk(1, 0, 0, 100000, 0, 80000, [](float, float, float, float) {})) << elements;
    }
}

TEST(RealToText, DxfNumbers)
{
    EXPECT_EQ(PrgRest::RealToText(0), "0.0");
    EXPECT_EQ(PrgRest::RealToText(0.75f), "0.7500000");
    EXPECT_EQ(PrgRest::RealToText(-0.25f), "-0.2500000");
    EXPECT_EQ(PrgRest::RealToText(1), "1.0000000");
    EXPECT_EQ(PrgRest::RealToText(2), "2");
    EXPECT_EQ(PrgRest::RealToText(-1.25f), "-1.25");
}

TEST(FindRealAngle, Quadrants)
{
    struct Case {
        float x, y, angle;
    } cases[] = {{1, 0, 0}, {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 2, 90}, {0, -2, 270}};
    for (const Case& c : cases) {
        float a = -1;
        cModSxd1::FindRealAngle(c.x, c.y, 0, 0, a);
        EXPECT_NEAR(a, c.angle, 1e-4) << c.x << "," << c.y;
    }
}

// ---- Point markers -----------------------------------------------------------------------

TEST(PointMarkers, StrokesOfEveryType)
{
    struct Case {
        int16_t type;
        size_t strokes;
        int16_t circle;
    } cases[] = {{1, 2, 0},  {2, 2, 0},  {3, 4, 0},  {4, 6, 0},  {5, 6, 0},  {6, 4, 0},  {7, 3, 0},  {8, 3, 0},
                 {9, 3, 0},  {10, 3, 0}, {11, 6, 0}, {12, 0, 1}, {13, 2, 1}, {14, 4, 0}, {15, 4, 0}, {16, 0, 2},
                 {17, 2, 0}, {-1, 2, 0}};
    const cModSxd2::MarkerFigure diagonal = cModSxd2::PointMarker(1, 0, 0, 1);
    for (const Case& c : cases) {
        const cModSxd2::MarkerFigure f = cModSxd2::PointMarker(c.type, 0, 0, 1);
        EXPECT_EQ(f.strokes.size(), c.strokes) << c.type;
        EXPECT_EQ(f.circle, c.circle) << c.type;
    }
    for (int16_t t : {17, -1}) {
        const cModSxd2::MarkerFigure f = cModSxd2::PointMarker(t, 0, 0, 1);
        for (size_t i = 0; i < 2; ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(f.strokes[i][k], diagonal.strokes[i][k]);
    }
    // Type 1: from 225 to 45 degrees, then from -45 to 135.
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(diagonal.strokes[0][0], -h, 1e-5);
    EXPECT_NEAR(diagonal.strokes[0][3], h, 1e-5);
    EXPECT_NEAR(diagonal.strokes[1][0], h, 1e-5);
    EXPECT_NEAR(diagonal.strokes[1][1], -h, 1e-5);
}

TEST(PointMarkers, StrokesRunFromTheSecondAngleToTheFirst)
{
    struct Stroke {
        float a, b;
    };
    struct Case {
        int16_t type;
        bool small; // at R / sqrt 2
        std::vector<Stroke> strokes;
    } cases[] = {{6, true, {{180, 90}, {90, 0}, {0, 270}, {270, 180}}},
                 {7, true, {{180, 90}, {90, 0}, {0, 180}}},
                 {10, true, {{90, 0}, {0, 270}, {270, 90}}},
                 {14, false, {{135, 45}, {45, 225}, {225, -45}, {-45, 135}}},
                 {15, false, {{135, -45}, {-45, 45}, {45, 225}, {225, 135}}}};
    const float R = 2, Rs = std::sqrt(2.0f);
    for (const Case& c : cases) {
        const cModSxd2::MarkerFigure f = cModSxd2::PointMarker(c.type, 1, 1, R);
        ASSERT_EQ(f.strokes.size(), c.strokes.size()) << c.type;
        const float r = c.small ? Rs : R;
        for (size_t i = 0; i < c.strokes.size(); ++i) {
            const double b = c.strokes[i].b * 3.14159265358979 / 180, a = c.strokes[i].a * 3.14159265358979 / 180;
            EXPECT_NEAR(f.strokes[i][0], 1 + r * std::cos(b), 1e-4) << c.type << " " << i;
            EXPECT_NEAR(f.strokes[i][1], 1 + r * std::sin(b), 1e-4) << c.type << " " << i;
            EXPECT_NEAR(f.strokes[i][2], 1 + r * std::cos(a), 1e-4) << c.type << " " << i;
            EXPECT_NEAR(f.strokes[i][3], 1 + r * std::sin(a), 1e-4) << c.type << " " << i;
        }
    }
}

TEST(PointMarkers, TheCrossOfTypeFiveEndsOnItsSquare)
{
    const cModSxd2::MarkerFigure f = cModSxd2::PointMarker(5, 10, 20, 2);
    ASSERT_EQ(f.strokes.size(), 6u);
    const float side = 2 * std::sqrt(0.5f); // the square's sides lie at +-R / sqrt 2
    // Stroke (90, -90): from the bottom side to the top side.
    EXPECT_NEAR(f.strokes[4][1], 20 - side, 1e-5);
    EXPECT_NEAR(f.strokes[4][3], 20 + side, 1e-5);
    // Stroke (0, 180): from the left side to the right side.
    EXPECT_NEAR(f.strokes[5][0], 10 - side, 1e-5);
    EXPECT_NEAR(f.strokes[5][2], 10 + side, 1e-5);
    EXPECT_NEAR(f.strokes[0][0], 10 - side, 1e-5); // the square's left side
}

TEST_F(PaintView, FixedAndLeastMarkerSizes)
{
    in->Prop().FixedSizePoint(5);
    for (float zoom : {8.0f, 2.0f, 40.0f}) {
        Zoom(zoom);
        const float R = s2->PointMarkerRadius(0.01f);
        EXPECT_EQ(prgSxd4::DistToPixelsX(R, in->klIndex()), 5) << zoom;
    }
    in->Prop().FixedSizePoint(0);
    in->Prop().MinPointSize(3);
    Zoom(8);
    EXPECT_EQ(prgSxd4::DistToPixelsX(s2->PointMarkerRadius(0.1f), in->klIndex()), 3); // 0.8 px lifted
    EXPECT_FLOAT_EQ(s2->PointMarkerRadius(1), 1);                                    // 8 px kept
}

// ---- Grid and snap -------------------------------------------------------------------------

TEST_F(PaintView, GridLinesStayTwoPixelsApart)
{
    float sx = 0, sy = 0.1f, x1 = 0, y1 = 0, x2 = 100, y2 = 75;
    int16_t colour = 3;
    s2->ShowSxdGriD(sx, sy, colour, x1, y1, x2, y2);
    EXPECT_TRUE(rec.pixelLines.empty());

    sx = 0.1f;
    in->Prop().GridLinesOn(-1);
    rec.drawMode = 13;
    s2->ShowSxdGriD(sx, sy, colour, x1, y1, x2, y2);
    ASSERT_GE(rec.pixelLines.size(), 3u);
    // Every 0.2: pixels 0, 1.6 -> 2, 3.2 -> 3 (0.1 would give 1, 0.3 would give 5).
    EXPECT_EQ(rec.pixelLines[0][0], 0);
    EXPECT_EQ(rec.pixelLines[1][0], 2);
    EXPECT_EQ(rec.pixelLines[2][0], 3);
    EXPECT_NEAR(double(rec.pixelLines.size()), 501 + 376, 2);
    EXPECT_EQ(rec.drawMode, 13); // the raster operation is restored
    EXPECT_FALSE(in->Dim().GridIsDrawingNow);

    rec.pixelLines.clear();
    in->Prop().GridLinesOn(0);
    s2->ShowSxdGriD(sx, sy, colour, x1, y1, x2, y2);
    EXPECT_TRUE(rec.pixelLines.empty());
    EXPECT_NEAR(double(rec.dots), 501.0 * 376, 1000);
}

// A zoom to a flat window (the limits of a drawing whose items are all on
// hidden layers) keeps the view but leaves the zoom window flat: the grid is
// still drawn over what is shown.
TEST_F(PaintView, TheGridCoversTheShownWindowAfterAFlatZoomWasRefused)
{
    s->GridOn = 1;
    s->ActionState.GridDX = s->ActionState.GridDY = 10;
    s->ActionState.GridClr = 2;
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat);
        float zx1 = 0, zy1 = 0, zx2 = flat ? 0 : s->Maxx, zy2 = flat ? 0 : s->Maxy;
        s->ZoomRange(zx1, zy1, zx2, zy2);
        s->zx1 = zx1, s->zy1 = zy1, s->zx2 = zx2, s->zy2 = zy2;
        rec.pixelLines.clear();
        s->RefreshActionGrid();
        // Lines every 10 units over 100 by 75: 11 upright, 8 across.
        EXPECT_EQ(rec.pixelLines.size(), 11u + 8u);
    }
}

TEST_F(PaintView, NoGridWithoutAScaleOrWithStepsTooSmallForTheCoordinates)
{
    int16_t colour = 1;
    float sx = 1, sy = 1, x1 = 0, y1 = 0, x2 = 100, y2 = 75;
    s->synt = 0;
    s2->ShowSxdGriD(sx, sy, colour, x1, y1, x2, y2);
    EXPECT_TRUE(rec.pixelLines.empty());
    Zoom(8);
    float tiny = 1e-30f, far1 = 1e30f, far2 = 1.0001e30f;
    s->Minx = far1;
    s2->ShowSxdGriD(tiny, tiny, colour, far1, far1, far2, far2);
    EXPECT_TRUE(rec.pixelLines.empty());
}

// A drawing of huge coordinates shown whole (a plot file's numbers far out of
// range) puts 10^28 units on 800 pixels: a grid of step 1 is drawn no denser
// than a pixel a place, and the redraw ends, in lines and in dots.
TEST_F(PaintView, AWindowFarWiderThanItsGridStepsStillEndsItsGrid)
{
    Zoom(8e-26f);
    int16_t colour = 1;
    for (int16_t linesOn : {int16_t(-1), int16_t(0)}) {
        in->Prop().GridLinesOn(linesOn);
        rec.pixelLines.clear();
        rec.dots = 0;
        float sx = 1, sy = 1, x1 = 0, y1 = 0, x2 = 1e28f, y2 = 7.5e27f;
        s2->ShowSxdGriD(sx, sy, colour, x1, y1, x2, y2);
        if (linesOn != 0) {
            ASSERT_GE(rec.pixelLines.size(), 2u);
            EXPECT_LE(rec.pixelLines.size(), 801u + 601u);
            EXPECT_GE(rec.pixelLines[1][0] - rec.pixelLines[0][0], 2);
        } else {
            EXPECT_GT(rec.dots, 0);
            EXPECT_LE(rec.dots, 801 * 601);
        }
    }
}

// A step below 0 or not a number (typed into the grid dialog, or set by the
// host) draws no grid, as a step of 0 does, in lines and in dots alike.
TEST_F(PaintView, NoGridForAStepBelowZeroOrNotANumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<std::array<float, 2>, 5> steps{{{-1, 1}, {1, -1}, {-1, -1}, {nan, 1}, {1, nan}}};
    int16_t colour = 1;
    for (int16_t linesOn : {int16_t(-1), int16_t(0)}) {
        in->Prop().GridLinesOn(linesOn);
        for (const auto& step : steps) {
            float sx = step[0], sy = step[1], x1 = 0, y1 = 0, x2 = 100, y2 = 75;
            rec.pixelLines.clear();
            rec.dots = 0;
            s2->ShowSxdGriD(sx, sy, colour, x1, y1, x2, y2);
            EXPECT_TRUE(rec.pixelLines.empty()) << sx << " " << sy;
            EXPECT_EQ(rec.dots, 0) << sx << " " << sy;
            EXPECT_FLOAT_EQ(x2, 100);
        }
    }
}

TEST_F(PaintView, SnapToTheGrid)
{
    in->Prop().SnapOn(-1);
    in->Prop().SnapStepX(1);
    in->Prop().SnapStepY(1);
    int16_t flag = 1, maa = -5;
    float sx = 1, sy = 1, x = 2.3f, y = 4.6f;
    s2->StrogSnap(flag, sx, sy, x, y, maa);
    EXPECT_EQ(maa, 1);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 5);
    s2->StrogSnap(flag, sx, sy, x, y, maa);
    EXPECT_EQ(maa, 0);
    sy = 0;
    x = 2.3f;
    s2->StrogSnap(flag, sx, sy, x, y, maa);
    EXPECT_EQ(flag, 0);
    EXPECT_FLOAT_EQ(x, 2.3f);
}

// ---- Transformation preview list -------------------------------------------------------------

TEST_F(PaintView, ThePreviewListThinsOutLargeSelections)
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    m(3, 1) = 10; // a move by 10 along x
    int16_t atr = 2;
    for (int32_t n : {3000, 4499, 4500, 7500}) {
        int16_t mode = 0;
        float a = 0, b = 0, c = 1, d = 1;
        s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
        mode = 1;
        for (int32_t k = 0; k < n; ++k) {
            a = float(k);
            s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
        }
        rec.lines.clear();
        mode = 2;
        s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
        const size_t expected = n <= 4499 ? size_t(n) : size_t((n + 1) / 2);
        EXPECT_EQ(rec.lines.size(), expected) << n;
        EXPECT_FLOAT_EQ(rec.lines[0].x1, 10);
        if (n > 4499) {
            EXPECT_FLOAT_EQ(rec.lines[1].x1, 12);
        }
        s2->EraseMemLines();
        EXPECT_EQ(s2->MemLinesCount, 0);
        EXPECT_EQ(s2->MemLinesOn, 0);
    }
}

TEST_F(PaintView, ThePreviewListGrows)
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    int16_t atr = 1, mode = 1;
    float a = 0, b = 0, c = 0, d = 0;
    s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
    EXPECT_EQ(s2->MemLinesCapacity, 1001); // appended without a start
    s2->EraseMemLines();
    s2->EraseMemLines();
    EXPECT_EQ(s2->MemLinesCount, 0);
    mode = 0;
    s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
    EXPECT_EQ(s2->MemLinesCapacity, 5000);
    mode = 2;
    s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
    EXPECT_TRUE(rec.lines.empty());
    mode = 1;
    for (int k = 0; k < 5001; ++k)
        s2->ShowMemLines(mode, a, b, c, d, atr, m, 1, 0, 0, 8);
    EXPECT_EQ(s2->MemLinesCapacity, 6001);
    EXPECT_EQ(s2->MemLinesCount, 5001);
}

// With no options folder the line styles live in the work folder's
// "~OPTKELO/"; nothing is ever written into the process's current folder,
// and with no folder at all the table is kept without a file.
TEST_F(Styles, WithoutAnOptionsFolderTheStylesGoToTheWorkFolder)
{
    QTemporaryDir work, current;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    in->Dim().sDirOpt("");
    in->Dim().sWorkDir(work.path().toStdString());
    SetStyles({{0.5f, -0.25f}});
    EXPECT_EQ(ReadAll(work.filePath("~OPTKELO/ltype.opt").toStdString()), "1\r\n2\r\n\r\n\r\n");
    s2->LtypeCount = 0;
    s2->GetLtype();
    EXPECT_EQ(s2->LtypeCount, 1);

    // No folder at all: the table is taken, no file written anywhere.
    in->Dim().sWorkDir("");
    EXPECT_NO_THROW(SetStyles({{1.0f, -1.0f}}));
    EXPECT_FLOAT_EQ(s2->LtypeLength[1], 2.0f);
    EXPECT_EQ(ReadAll(work.filePath("~OPTKELO/ltype.opt").toStdString()), "1\r\n2\r\n\r\n\r\n");
    EXPECT_TRUE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QDir::setCurrent(before);
}
