// Texts in a Windows font: drawn by the device with their alignment and
// placeholder boxes, measured and pick-tested by the device's extents,
// written as native text elements, and turned into outline strokes. The
// device is a recording surface (8 pixels a drawing unit, 8 pixels a
// character of extent); the writers are a recording painter.
#include "GuiApp.h"
#include "RecordingSurface.h"
#include "SurfaceEngine.h"
#include "TestInstance.h"
#include "TextLinks.h"
#include "WalkFixture.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/construct/StrokeFontFile.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/view/SxdWalk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct WinTextPainter : NullPainterCalls {
    int16_t pass = 0;
    struct Line {
        char kind; // 'L' SxdLine, 'E' SxdLineEx, 'D' DXFLine, 'S' SVG, 'W' SWF
        float x1, y1, x2, y2;
        int16_t colour, width, style;
    };
    struct Text {
        char kind; // 'D' DXF, 'S' SVG, 'W' SWF, 'P' plotter label
        std::string text, style;
        float x, y, height, angle, spacing;
    };
    std::vector<Line> lines;
    std::vector<Text> texts;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.push_back({'L', x1, y1, x2, y2, colour, 0, 0});
    }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style) override
    {
        lines.push_back({'E', x1, y1, x2, y2, colour, width, style});
    }
    void DXFLine(float x1, float y1, float, float x2, float y2, float) override
    {
        lines.push_back({'D', x1, y1, x2, y2, 0, 0, 0});
    }
    void SvgAddLine(const std::string&, float x1, float y1, float x2, float y2, int32_t, int16_t) override
    {
        lines.push_back({'S', x1, y1, x2, y2, 0, 0, 0});
    }
    void DxfTEXT(float x, float y, float, float height, float angle, std::string& style,
                 const std::string& text) override
    {
        texts.push_back({'D', text, style, x, y, height, angle, 0});
    }
    void SvgAddText(const std::string&, const std::string& text, const std::string&, float x, float y, float size,
                    bool, bool, float angle, int32_t, int16_t) override
    {
        texts.push_back({'S', text, "", x, y, size, angle, 0});
    }
    void SwfAddText(const std::string& text, const std::string&, float x, float y, float height, float angle, int32_t,
                    bool, bool) override
    {
        texts.push_back({'W', text, "", x, y, height, angle, 0});
    }
    void SetPLTText(const std::string& text, float x, float y, float height, float spacing, float angle,
                    int16_t) override
    {
        texts.push_back({'P', text, "", x, y, height, angle, spacing});
    }
    void GetCurrentGraphClretc(int16_t& where, int16_t& SelClr, int16_t& SelPoi, int16_t& DrawPax,
                               int16_t& DrawStyle, int16_t& BakRnd) override
    {
        NullPainterCalls::GetCurrentGraphClretc(where, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd);
        where = pass;
    }
    size_t Count(char kind) const
    {
        size_t n = 0;
        for (const Line& l : lines)
            n += l.kind == kind;
        return n;
    }
};

struct WinText : ::testing::Test {
    QTemporaryDir program, work, options;
    RecordingEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<TextTestLinks> links;
    WinTextPainter painter;
    cModSxd* s = nullptr;
    cModSxd2* s2 = nullptr;
    cKeloProp* prop = nullptr;
    cKeloDim* dim = nullptr;
    RecordingSurface& surface = engine.surface;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        links = std::make_unique<TextTestLinks>(*in);
        s = &in->Store();
        s2 = &in->Store2();
        prop = &in->Prop();
        dim = &in->Dim();
        ReadyWalkStore(*s);
        s2->Painter(&painter);
        dim->sDirOpt(options.path().toStdString());
        prop->PltTextQuality(-1);
        prop->WinFontsEnabled(-1);
        prop->FontName("Arial");
        prop->AutoRedraw(-1);
        s2->minx1 = -100, s2->miny1 = -100, s2->maxx1 = 100, s2->maxy1 = 100;
        // A stroke font for the measurement that falls back to the strokes.
        const StrokeFont::Glyphs glyphs = {{'A', {{0, 0, 0.1f, 0.2f}, {0.1f, 0.2f, 0.2f, 0}}}};
        for (int n : {0, 1})
            std::ofstream(StrokeFont::FileName(dim->sDirOpt(), n), std::ios::binary) << StrokeFont::Write(glyphs);
    }
    void TearDown() override
    {
        s2->Painter(nullptr);
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    static LibMath::Matrix Identity()
    {
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return m;
    }
    // One call at (X, Y), cell 1 x 1 at scale 1, colour 3, font 1.
    struct Call {
        std::string text = "AB\r";
        float X = 0, Y = 0;
        std::array<float, 4> box{0, 0, 0, 0};
        float scaleY = 1;
        int16_t colour = 3, measure = 0, dxf = 0, transform = 0, align = 0, fast = 0;
        LibMath::Matrix matrix = Identity();
    };
    void Draw(Call& c)
    {
        float sx = 1, cw = 1, ch = 1;
        int16_t font = 1;
        s2->SxdText(c.dxf, c.text, c.box[0], c.box[1], c.box[2], c.box[3], c.X, c.Y, sx, c.scaleY, cw, ch, c.colour,
                    font, c.transform, c.matrix, c.measure, c.fast, 0, c.align, "id");
    }
    void Clear()
    {
        painter.lines.clear();
        painter.texts.clear();
        surface.calls.clear();
        surface.texts.clear();
        surface.colorClears.clear();
    }
};

// ---- Alignment and lines ------------------------------------------------------------------------

TEST_F(WinText, AlignmentShiftsALineInsideItsStoredBox)
{
    const struct {
        int16_t align;
        float boxX2;
        float x1;
    } cases[] = {
        {16, 10, 3},          // (10 - 4) / 2
        {8, 10, 6},           // 10 - 4
        {0, 10, 0},           // no alignment
        {16, -10000000, 0},   // a box not known: no shift
    };
    for (const auto& k : cases) {
        Call c;
        c.text = "ABCD\r"; // 4 characters of 8 pixels: 4 units
        c.measure = 1;
        c.align = k.align;
        c.box = {0, 0, k.boxX2, 0};
        Draw(c);
        EXPECT_FLOAT_EQ(c.box[0], k.x1) << k.align << " " << k.boxX2;
        EXPECT_FLOAT_EQ(c.box[2], k.x1 + 4) << k.align; // measured: characters by the cell width
    }
}

TEST_F(WinText, AnEmptyLineIsOneBlankAndATextWithoutFinalReturnGetsOne)
{
    surface.answer = 0; // not drawn: each line shows its cell box
    Call c;
    c.text = "A\r\rB";
    c.box = {-1, -5, 5, 5};
    Draw(c);
    EXPECT_EQ(surface.texts, (std::vector<std::string>{"A", " ", "B"}));
    ASSERT_EQ(painter.Count('L'), 18u); // three outlines of four sides and two lines to the centre
    // The blank's cell box: one cell wide, one line step down.
    const auto& side = painter.lines[6 + 2]; // its third side, P3 to P4
    EXPECT_FLOAT_EQ(side.x1, 1);
    EXPECT_FLOAT_EQ(side.x2, 1);
    EXPECT_FLOAT_EQ(side.y1, 0);
    EXPECT_FLOAT_EQ(side.y2, -1);
}

// ---- Device route -----------------------------------------------------------------------------------

TEST_F(WinText, TheDeviceGetsEscapementWeightAndAlignmentCode)
{
    prop->FontBold(-1);
    const struct {
        float angle;
        int16_t align;
        int32_t escapement, code;
    } cases[] = {{0, 0, 0, 0}, {30, 8, 300, 2}, {90, 16, 900, 1}, {45, 4, 450, 0}};
    for (const auto& k : cases) {
        Clear();
        Call c;
        c.transform = 1;
        int16_t done = 0;
        LibMath::MatRotateAbout(k.angle, 0, 0, done, c.matrix);
        c.align = k.align;
        c.box = {-1, -5, 5, 5};
        Draw(c);
        const auto calls = surface.Of("mText");
        ASSERT_EQ(calls.size(), 1u) << k.angle;
        EXPECT_EQ(calls[0].args[4], k.escapement) << k.angle;
        EXPECT_EQ(calls[0].args[5], 800);
        EXPECT_EQ(calls[0].args[6], k.code) << k.align;
        EXPECT_EQ(surface.fonts[0], "Arial");
        EXPECT_EQ(painter.Count('L'), 0u) << "drawn: no placeholder";
    }
}

TEST_F(WinText, AHugeTextFillsTheSurfaceInsteadOfReachingTheDevice)
{
    Call c;
    c.scaleY = 3000; // 24,000 pixels high
    c.box = {-1, -5, 5, 5};
    Draw(c);
    EXPECT_TRUE(surface.Of("mText").empty());
    EXPECT_EQ(surface.colorClears, std::vector<int32_t>{prop->GetPalColorHdc(3)});
    EXPECT_EQ(painter.Count('L'), 0u);
}

TEST_F(WinText, PlaceholdersFollowTheDeviceByPass)
{
    dim->FastLinesOn = true;
    const struct {
        int16_t pass, answer;
        size_t texts, placeholderLines;
    } cases[] = {
        {0, -1, 1, 0}, // drawn
        {0, 0, 1, 6},  // not drawn: outline and the two lines to its centre
        {2, -1, 1, 6}, // memory lines: the placeholder is what is captured
        {3, 0, 1, 0},  // fast lines: never a placeholder after the device
    };
    for (const auto& k : cases) {
        Clear();
        painter.pass = k.pass;
        surface.answer = k.answer;
        Call c;
        c.box = {-1, -5, 5, 5};
        Draw(c);
        EXPECT_EQ(surface.Of("mText").size(), k.texts) << k.pass << " " << k.answer;
        EXPECT_EQ(painter.Count('L'), k.placeholderLines) << k.pass << " " << k.answer;
    }
}

TEST_F(WinText, AMirroringMatrixBuildsTheCellFromItsBottom)
{
    for (bool mirror : {false, true}) {
        Clear();
        Call c;
        c.transform = 1;
        if (mirror)
            c.matrix(1, 1) = -1;
        c.box = {-5, -5, 5, 5};
        Draw(c);
        const auto calls = surface.Of("mText");
        ASSERT_EQ(calls.size(), 1u);
        // The reference point: the cell's top, or its bottom when mirrored.
        float x = 0, y = mirror ? -0.18f : 0.82f;
        int32_t px = 0, py = 0;
        s->SxdLngPoint(x, y, px, py);
        EXPECT_EQ(calls[0].args[0], px) << mirror;
        EXPECT_EQ(calls[0].args[1], py) << mirror;
    }
}

TEST_F(WinText, TheFastLinePassCachesATextWithTheItemsColour)
{
    dim->FastLinesOn = true;
    painter.pass = 3;
    s2->SetItemColor(12);
    Call c;
    c.box = {-1, -5, 5, 5};
    c.align = 16;
    Draw(c);
    ASSERT_EQ(s2->FastTexts.size(), 1u);
    const auto& cached = s2->FastTexts.begin()->second;
    ASSERT_EQ(cached.size(), 1u);
    TextPattern_t r;
    s2->ReadTextPatternString(cached[0], r);
    EXPECT_EQ(r.Text, "AB");
    EXPECT_EQ(r.FontName, "Arial");
    EXPECT_EQ(r.Reserved1, 12);
    EXPECT_EQ(r.Reserved2, 16);
    EXPECT_FLOAT_EQ(r.Reals[2], 5); // the stored box
    EXPECT_FLOAT_EQ(r.Reals[6], 1); // the line step after the matrix
    s2->KillAllFastMem();
    EXPECT_TRUE(s2->FastTexts.empty());

    // Without the fast lines the placeholder is drawn instead of the text.
    dim->FastLinesOn = false;
    Clear();
    Draw(c);
    EXPECT_TRUE(surface.Of("mText").empty());
    EXPECT_EQ(painter.Count('L'), 6u);
    EXPECT_TRUE(s2->FastTexts.empty());
}

TEST_F(WinText, TheRecordWalkCachesItsTextWithTheRecordsColour)
{
    s->nonew = 0;
    dim->sKeloFile = "plan";
    dim->FastLinesOn = true;
    LibMath::Matrix m = Identity();
    s->Direct_SxdText("AB\r", 10, 20, 0, 1, 1, 0, m, 1, 12, 2, 0, 5, {});
    s2->SetItemColor(0);
    painter.pass = 3;
    SxdWalk w(*in);
    w.Run(0);
    ASSERT_EQ(s2->FastTexts.size(), 1u);
    ASSERT_EQ(s2->FastTexts.begin()->second.size(), 1u);
    TextPattern_t r;
    s2->ReadTextPatternString(s2->FastTexts.begin()->second[0], r);
    EXPECT_EQ(r.Text, "AB");
    EXPECT_EQ(r.Reserved1, 12);
}

TEST_F(WinText, AFailedExtentIsAHitForThePickAndTheStrokesForTheMeasure)
{
    surface.extentOk = false;
    Call pick;
    pick.colour = -1;
    pick.transform = 1; // an untransformed text is picked by its stored box
    Draw(pick);
    EXPECT_EQ(pick.colour, -2);

    Call measure;
    measure.text = "A\r";
    measure.measure = 1;
    Draw(measure);
    EXPECT_EQ(measure.box, (std::array<float, 4>{0, 0, 0.2f, 0.2f})); // the stroke glyph's extent

    // With the device's extent the pick tests the text's corners.
    surface.extentOk = true;
    for (const auto& [x, hit] : {std::pair{0.5f, true}, std::pair{50.0f, false}}) {
        s->SetSelectBoxBounds(x, 0.5f, x + 0.2f, 0.6f);
        Call c = pick;
        c.colour = -1;
        Draw(c);
        EXPECT_EQ(c.colour, hit ? -2 : -1) << x;
    }
}

// ---- Export ---------------------------------------------------------------------------------------------

TEST_F(WinText, ExportsWriteTextElementsOrOutlineLines)
{
    dim->WriteToSVG = true;
    prop->PltTextQuality(0);
    prop->VectorTextExportOn(-1);
    Call c;
    c.text = "AB\rCD\r";
    Draw(c);
    EXPECT_GT(painter.Count('S'), 0u);
    EXPECT_TRUE(painter.texts.empty());

    Clear();
    prop->VectorTextExportOn(0);
    Draw(c);
    ASSERT_EQ(painter.texts.size(), 2u);
    EXPECT_EQ(painter.Count('S'), 0u);
    EXPECT_EQ(painter.texts[0].kind, 'S');
    EXPECT_EQ(painter.texts[1].text, "CD");
    EXPECT_FLOAT_EQ(painter.texts[0].height, 1); // the whole line step
    EXPECT_FLOAT_EQ(painter.texts[1].y, -1);
    dim->WriteToSVG = false;

    Clear();
    prop->PltTextQuality(-1);
    c.dxf = 1;
    c.scaleY = 3;
    c.X = 10;
    c.Y = 20;
    // A slot without a face is the store's face, the table's STANDARD.
    Draw(c);
    ASSERT_FALSE(painter.texts.empty());
    EXPECT_EQ(painter.texts[0].style, "STANDARD");
    Clear();
    prop->SetFontName(1, "Courier New", 161);
    Draw(c);
    ASSERT_EQ(painter.texts.size(), 2u);
    const auto& t = painter.texts[0];
    EXPECT_EQ(t.kind, 'D');
    EXPECT_EQ(t.style, "FONT1");
    EXPECT_EQ(t.text, "AB");
    EXPECT_FLOAT_EQ(t.height, 2); // 2/3 of the line step 3
    EXPECT_FLOAT_EQ(t.x, 10);
    EXPECT_FLOAT_EQ(t.y, 20.4f); // 0.2 x height at 90 degrees
    EXPECT_FLOAT_EQ(painter.texts[1].y, 17.4f);
}

// A record's text is UTF-8 as a host hands it over, or bytes of the code
// page as the engine's own boxes and older drawings keep it (DOS Greek for a
// Greek drawing's texts written without a Windows font): a Windows font gets
// every one of them as the program's own text.
TEST_F(WinText, EveryRecordTextReachesTheWindowsFontAsTheProgramsText)
{
    in->Settings().currentLcid = 1032;
    dim->WriteToSVG = true;
    prop->PltTextQuality(0);
    prop->VectorTextExportOn(0);
    const struct {
        int32_t language;
        const char* text;
    } cases[] = {{1, "Κα\r"}, {1, "\xCA\xE1\r"}, {30, "\x89\x98\r"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        prop->Language(k.language);
        Clear();
        Call c;
        c.text = k.text;
        Draw(c);
        ASSERT_EQ(painter.texts.size(), 1u);
        EXPECT_EQ(painter.texts[0].text, "Κα");
        // A plotter label goes into the plot file in the code page.
        dim->WriteToSVG = false;
        painter.pass = 1;
        prop->PltVectorTextOn(0);
        Clear();
        Draw(c);
        ASSERT_EQ(painter.texts.size(), 1u);
        EXPECT_EQ(painter.texts[0].kind, 'P');
        EXPECT_EQ(painter.texts[0].text, "\xCA\xE1");
        painter.pass = 0;
        dim->WriteToSVG = true;
    }
    prop->Language(1);
    dim->WriteToSVG = false;
    // The width the geometry reports is that of the same letters.
    const auto width = [&](std::string text) {
        int16_t font = 1, on = 1;
        float b[4] = {}, x = 0, y = 0, sx = 1, sy = 1, cw = 0, ch = 0, tx, ty, th, ta, tw = 0;
        s2->GetTextGeometry(text, font, b[0], b[1], b[2], b[3], x, y, sx, sy, cw, ch, on, Identity(), tx, ty, th, ta,
                            tw);
        return tw;
    };
    EXPECT_GT(width("Κα\r"), 0);
    EXPECT_FLOAT_EQ(width("\xCA\xE1\r"), width("Κα\r"));
}

// A text file's lines are in the instance's code page (1253 here) and the
// "not found" line is the message's text: a Windows font gets both as the
// program's own text (UTF-8), Greek letters as Greek letters.
TEST_F(WinText, AFileTextReachesTheWindowsFontAsTheProgramsText)
{
    in->Settings().currentLcid = 1032;
    dim->sDataDir(options.path().toStdString());
    std::ofstream(options.filePath("greek.txt").toStdString(), std::ios::binary) << "\xCA\xE1\r\n\xE3\xE5\xE9\xE1\r\n";
    dim->WriteToSVG = true;
    prop->PltTextQuality(0);
    prop->VectorTextExportOn(0);
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"@F:greek.txt\r", {"Κα", "γεια"}},
        {"@F:none.txt\r", {"none.txt δεν βρέθηκε ..."}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        Clear();
        Call c;
        c.text = k.text;
        Draw(c);
        std::vector<std::string> got;
        for (const auto& t : painter.texts)
            got.push_back(t.text);
        EXPECT_EQ(got, k.lines);
    }
    dim->WriteToSVG = false;
}

// ---- Outline route --------------------------------------------------------------------------------------

TEST_F(WinText, OutlinesArePlottedLabelledOrStrokedAndMeasuredWider)
{
    prop->PltTextQuality(1);
    painter.pass = 1;
    prop->PltVectorTextOn(0);
    Call c;
    c.text = "AB\rCD\r";
    c.scaleY = 2;
    Draw(c);
    ASSERT_EQ(painter.texts.size(), 2u);
    EXPECT_EQ(painter.texts[0].kind, 'P');
    EXPECT_FLOAT_EQ(painter.texts[0].height, 1.2f); // 0.6 x F
    EXPECT_FLOAT_EQ(painter.texts[0].spacing, 2);
    EXPECT_FLOAT_EQ(painter.texts[1].y, -2);

    Clear();
    prop->PltVectorTextOn(-1);
    Draw(c);
    EXPECT_TRUE(painter.texts.empty());
    ASSERT_GT(painter.Count('E'), 0u);
    for (const auto& l : painter.lines) {
        EXPECT_EQ(l.kind, 'E');
        EXPECT_EQ(l.width, 1);
        EXPECT_EQ(l.style, 0);
    }

    // The measure: at quality 0, the box a hundredth wider each way up.
    painter.pass = 0;
    Call m;
    m.measure = 1;
    Draw(m);
    EXPECT_EQ(prop->PltTextQuality(), 1);
    EXPECT_GT(m.box[2], m.box[0]);
    EXPECT_GT(m.box[3], m.box[1]);
}

} // namespace
