// The text renderer in the control's stroke fonts: its stroke route, its
// modes (measure, pick test, DXF, SVG and SWF), the font cache and its
// switches, the text geometry and the text records its measure builds.
// Fonts are written by the tests with the font writer; the strokes go to a
// recording painter.
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "TestInstance.h"
#include "TextLinks.h"
#include "WalkFixture.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cAddString.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/construct/StrokeFontFile.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/ViewLinks.h"
#include "platform/win32/Cursor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The painters' calls the renderer makes.
struct TextPainter : NullPainterCalls {
    // The value the renderer receives as where. The tests use 0 for the screen, 3 for the fast
    // lines and 1 for output that is not the screen.
    int16_t pass = 0;
    struct Line {
        float x1, y1, x2, y2;
        int32_t colour;
        float width;
        char kind; // 'L' SxdLine, 'D' DXFLine, 'S' SVG, 'W' SWF
        // Only DXFLine passes z values; the other calls leave both at 0.
        float z1 = 0, z2 = 0;
    };
    std::vector<Line> lines;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, colour, 0, 'L'});
    }
    // This call carries no colour or width, so both are recorded as 0.
    void DXFLine(float x1, float y1, float z1, float x2, float y2, float z2) override
    {
        lines.push_back({x1, y1, x2, y2, 0, 0, 'D', z1, z2});
    }
    // The width arrives as a whole number here and as a float in SwfAddLine; storing both as float
    // lets one check serve the two exports.
    void SvgAddLine(const std::string&, float x1, float y1, float x2, float y2, int32_t colour, int16_t width) override
    {
        lines.push_back({x1, y1, x2, y2, colour, float(width), 'S'});
    }
    void SwfAddLine(float x1, float y1, float x2, float y2, int32_t colour, float width) override
    {
        lines.push_back({x1, y1, x2, y2, colour, width, 'W'});
    }
    void GetCurrentGraphClretc(int16_t& where, int16_t& SelClr, int16_t& SelPoi, int16_t& DrawPax,
                               int16_t& DrawStyle, int16_t& BakRnd) override
    {
        // The base fills all six outputs first and only where is replaced, so the order of these
        // two lines matters.
        NullPainterCalls::GetCurrentGraphClretc(where, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd);
        where = pass;
    }
    // A fixed width of 3, which the export test expects to find in its recorded lines.
    int16_t DrawWidth() override { return 3; }
};

using Seg = StrokeFont::Segment;

// Glyphs whose strokes tell them apart: A two, B three, "." one, code 128
// (the Greek capital alpha of the DOS page) one.
StrokeFont::Glyphs TestGlyphs()
{
    // The differing stroke counts let a test tell from a total what was drawn: "AB" gives 2 + 3 =
    // 5. Lower-case letters and Z are left out on purpose of the counts, since a character without
    // a glyph adds nothing.
    return {{'A', {{0, 0, 0.1f, 0.2f}, {0.1f, 0.2f, 0.2f, 0}}},
            {'B', {{0, 0, 0, 0.2f}, {0, 0.2f, 0.1f, 0.1f}, {0.1f, 0.1f, 0, 0}}},
            {'.', {{0.05f, 0, 0.05f, 0.01f}}},
            {128, {{0, 0, 0.15f, 0.15f}}}};
}

// Each test gets its own instance, folders and fonts. The folders are declared before the
// instance, so they are destroyed after it and its files can still be closed.
struct StrokeText : ::testing::Test {
    QTemporaryDir program, work, options, data;
    RecordingEngine engine; // a surface for the texts in Windows fonts
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<TextTestLinks> links;
    TextPainter painter;
    cModSxd2* s2 = nullptr;
    cKeloProp* prop = nullptr;
    cKeloDim* dim = nullptr;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        // The links refer to the instance, so they are made after it and released before it in
        // TearDown.
        links = std::make_unique<TextTestLinks>(*in);
        s2 = &in->Store2();
        prop = &in->Prop();
        dim = &in->Dim();
        s2->Painter(&painter);
        // Font and message files are looked for in the options folder, and the files named by
        // "@F:" texts in the data folder.
        dim->sDirOpt(options.path().toStdString());
        dim->sDataDir(data.path().toStdString());
        // Quality -1 together with Windows fonts switched off sends a text in font 1 down the
        // stroke route, the starting point of most tests here.
        prop->PltTextQuality(-1);
        prop->WinFontsEnabled(0);
        // A view far larger than the texts at (10, 20), so no character is skipped for lying
        // outside it unless a test narrows it.
        s2->minx1 = -100, s2->miny1 = -100, s2->maxx1 = 100, s2->maxy1 = 100;
        for (int n : {0, 1, 3})
            WriteFont(n, TestGlyphs());
    }
    void TearDown() override
    {
        // The painter is a member of the fixture and the store holds a pointer to it, so it is
        // detached before the instance goes.
        s2->Painter(nullptr);
        links.reset();
        in.reset();
    }
    // An existing file is replaced. The stream closes at the end of the statement, so the font is
    // complete on disk before the next draw.
    void WriteFont(int n, const StrokeFont::Glyphs& glyphs)
    {
        std::ofstream(StrokeFont::FileName(dim->sDirOpt(), n), std::ios::binary) << StrokeFont::Write(glyphs);
    }
    // One call with the walk's usual arguments at (10, 20), scale 1, the
    // default cell, colour 3, no transform.
    struct Call {
        std::string text;
        int16_t font = 1;
        int16_t colour = 3;
        // With 1 the call returns the text's extents in box and paints nothing.
        int16_t measure = 0;
        int16_t dxf = 0;
        float scaleX = 1;
        int16_t transform = 0;
        LibMath::Matrix matrix = Identity();
        // Input and output in the order x1, y1, x2, y2: measuring writes it and a pick test reads
        // it.
        std::array<float, 4> box{0, 0, 0, 0};
    };
    static LibMath::Matrix Identity()
    {
        // MatIdentity fills a matrix that must already have its 3 by 3 size.
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return m;
    }
    // Takes the call by reference because the renderer answers through it: the extents come back
    // in box and the result of a pick test in colour.
    void Draw(Call& c)
    {
        // The renderer gets named variables for these values, set anew in each call, so nothing it
        // writes to them carries over to the next draw.
        float x = 10, y = 20, sy = 1, cw = 0.2f, ch = 0.3f;
        int16_t fast = 0, align = 0;
        s2->SxdText(c.dxf, c.text, c.box[0], c.box[1], c.box[2], c.box[3], x, y, c.scaleX, sy, cw, ch, c.colour,
                    c.font, c.transform, c.matrix, c.measure, fast, 0, align, "id");
    }
    size_t Drawn(const std::string& text, int16_t font = 1)
    {
        // Only the strokes of this text are counted. They stay in painter.lines afterwards, where
        // the tests look at their coordinates.
        painter.lines.clear();
        Call c;
        c.text = text;
        c.font = font;
        Draw(c);
        return painter.lines.size();
    }
};

// ---- Stroke route ---------------------------------------------------------------------------------

TEST_F(StrokeText, LinesAreCutAtCarriageReturnsUnlessOneStepTakesTheWholeText)
{
    const struct {
        const char* text;
        bool winFonts;
        int16_t font;
        size_t strokes;
    } cases[] = {
        {"AB\r", false, 1, 5}, // A two strokes, B three
        {"AB", false, 1, 0},   // characters after the last carriage return are not drawn
        {"AB\r", true, 248, 5}, // a forced stroke font takes the whole text as one line
        {"AB", true, 248, 5},
        {"AB\r", true, 1, 0},  // a Windows font: its own route draws it
    };
    for (const auto& c : cases) {
        // The switch takes -1 for on and 0 for off.
        prop->WinFontsEnabled(c.winFonts ? -1 : 0);
        EXPECT_EQ(Drawn(c.text, c.font), c.strokes) << c.text << " " << c.font;
    }
}

TEST_F(StrokeText, EachLineStartsOneStepFurtherAtTheSameX)
{
    for (bool topLeft : {false, true}) {
        prop->OriginTopLeft(topLeft ? -1 : 0);
        ASSERT_EQ(Drawn("A\rB\r"), 5u);
        // A has two strokes, so index 2 is the first stroke of B, which starts at B's own origin.
        const auto& firstOfB = painter.lines[2];
        EXPECT_FLOAT_EQ(painter.lines[0].x1, 10);
        EXPECT_FLOAT_EQ(painter.lines[0].y1, 20);
        EXPECT_FLOAT_EQ(firstOfB.x1, 10);
        // The step is the cell height of 0.3. It goes down from 20 to 19.7 when y grows upwards
        // and to 20.3 when the origin is at the top left.
        EXPECT_FLOAT_EQ(firstOfB.y1, topLeft ? 20.3f : 19.7f) << topLeft;
    }
}

TEST_F(StrokeText, ScaleZeroIsOneAndACharacterWithoutGlyphStillAdvances)
{
    painter.lines.clear();
    Call one;
    one.text = "AZA\r";
    Draw(one);
    const auto byOne = painter.lines;
    painter.lines.clear();
    Call zero = one;
    // A horizontal scale of 0 must not collapse the text: each stroke has to start at the same x
    // as with scale 1.
    zero.scaleX = 0;
    Draw(zero);
    ASSERT_EQ(painter.lines.size(), byOne.size());
    ASSERT_EQ(byOne.size(), 4u); // Z has no glyph: nothing drawn for it
    for (size_t i = 0; i < byOne.size(); ++i)
        EXPECT_FLOAT_EQ(painter.lines[i].x1, byOne[i].x1);
    // The origins are 10, 10.2 and 10.4, as Z takes its cell although it draws nothing.
    EXPECT_FLOAT_EQ(byOne[2].x1, 10.4f); // the second A two cells on
}

TEST_F(StrokeText, AnEmptyTextDrawsNothingAndLoadsNoFont)
{
    EXPECT_EQ(Drawn(""), 0u);
    // Neither a loaded font nor a font number is left behind, so the empty text returned before
    // any file was opened.
    EXPECT_EQ(s2->Loaded, 0);
    EXPECT_EQ(s2->FontNo, 0);
}

TEST_F(StrokeText, BoxCharactersAreMadeFromTheCellOthersWithoutGlyphDrawNothing)
{
    // The test font has no glyph for 176, so the four strokes can only come from the cell of 0.2
    // by 0.3.
    ASSERT_EQ(Drawn("\xB0\r"), 4u); // 176: the cell's outline
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Both ends of each stroke enter the extents, since an outline's strokes may run in either
    // direction.
    for (const auto& l : painter.lines)
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    EXPECT_FLOAT_EQ(minX, 10);
    EXPECT_FLOAT_EQ(maxX, 10.2f);
    EXPECT_FLOAT_EQ(minY, 20);
    EXPECT_FLOAT_EQ(maxY, 20.3f);
    // 175 and 224 are the codes on either side of the box-drawing range of 176 to 223. With no
    // glyph in the font they must not be taken for box characters.
    EXPECT_EQ(Drawn("\xAF\r"), 0u); // 175
    EXPECT_EQ(Drawn("\xE0\r"), 0u); // 224
}

TEST_F(StrokeText, EqualNeighboursFetchTheirGlyphOnce)
{
    // Only the glyph of the character just before is reused. "ABA" therefore reads A twice, and a
    // carriage return starts afresh, so "AA" on two lines takes two reads.
    const struct {
        const char* text;
        int32_t fetches;
    } cases[] = {{"AAA\r", 1}, {"ABA\r", 3}, {"AA\rAA\r", 2}};
    for (const auto& c : cases) {
        Drawn("A\r"); // the font is loaded before counting
        // The difference is taken because the counter runs on through all draws.
        const int32_t before = s2->GlyphReads;
        Drawn(c.text);
        EXPECT_EQ(s2->GlyphReads - before, c.fetches) << c.text;
    }
}

TEST_F(StrokeText, OnScreenCharactersOutsideTheWidenedViewAreNotFetched)
{
    // The right edge of 10.3 is widened by one cell of 0.2 to 10.5, so the fourth character at
    // 10.6 is the only one outside.
    s2->minx1 = 0, s2->miny1 = 0, s2->maxx1 = 10.3f, s2->maxy1 = 30;
    // Origins 10, 10.2, 10.4, 10.6: the view widened by one cell ends at 10.5.
    for (int16_t pass : {0, 1}) {
        painter.pass = pass;
        Drawn("A\r");
        const int32_t before = s2->GlyphReads;
        const size_t strokes = Drawn("ABAB\r");
        // On the screen A, B and A are read and give 2 + 3 + 2 = 7 strokes. In pass 1 the last B
        // is read too, which makes 4 reads and 10 strokes.
        EXPECT_EQ(s2->GlyphReads - before, pass == 0 ? 3 : 4) << pass;
        EXPECT_EQ(strokes, pass == 0 ? 7u : 10u) << pass;
    }
}

TEST_F(StrokeText, EscStopsTheTextOnTheScreenOnly)
{
    // Loads the font before the key is down.
    Drawn("A\r");
    win32::FakeCursor keys;
    for (int16_t pass : {0, 1}) {
        painter.pass = pass;
        // 27 is the code of the Esc key. It is held down during the draw and released after it, so
        // each pass starts from the same state.
        keys.Press(27);
        EXPECT_EQ(Drawn("AB\r"), pass == 0 ? 0u : 5u) << pass;
        keys.Release(27);
    }
}

TEST_F(StrokeText, ALineOfMoreThan32767CharactersIsDrawnWhole)
{
    Call c;
    // 40000 characters are more than a signed 16-bit counter can hold, whose largest value is
    // 32767.
    c.text = std::string(40000, 'A') + "\r";
    c.measure = 1;
    Draw(c);
    // The last A starts at 10 + 0.2 * 39999 and its right foot lies 0.2 further on, at 8010. The
    // tolerance leaves room for single-precision rounding at that size.
    EXPECT_NEAR(c.box[2], 10 + 0.2 * 39999 + 0.2, 0.01);
}

// The start returned is a position counted from 1: the first character after the font string. It
// is 0 when the text has no font string or names a file.
TEST_F(StrokeText, TheCommandSupportSplitsAFontDescriptorAndAFileReference)
{
    cModKelo& kelo = in->Commands();
    // Style 5, italic and bold on, underline and strikeout off, character set 161; the split below
    // has to return these values.
    const std::string font = prgSxd4::MakeTextFontString(5, -1, 0, 0, -1, 161);
    // "@F:" is accepted in either case and the file name ends before the carriage return. The last
    // text begins with the byte 1 that opens a font string but never closes it, so it counts as
    // plain text.
    const struct {
        std::string text;
        int16_t found, style;
        std::string file;
        int32_t start;
    } cases[] = {
        {font + "AB\r", -1, 5, "", static_cast<int32_t>(font.size()) + 1},
        {font + "@F:notes.txt\r", -1, 5, "notes.txt", 0},
        {"@f:notes.txt\r", 0, 1, "notes.txt", 0},
        {"AB\r", 0, 1, "", 0},
        {"\x01unclosed", 0, 1, "", 0},
    };
    for (const auto& c : cases) {
        // The old name must be cleared when the text refers to no file.
        std::string file = "old", name;
        // Style 1 goes in as the default and has to come back unchanged when no font string is
        // found.
        int16_t style = 1, italic = 0, underline = 0, strikeOut = 0, bold = 0;
        int32_t charSet = 0, start = 0;
        EXPECT_EQ(kelo.GiveMeTextAsciiFile(c.text, file, style, name, italic, underline, strikeOut, bold, charSet,
                                           start),
                  c.found)
            << c.text;
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(start, c.start);
        if (c.found == -1) {
            EXPECT_EQ(italic, -1);
            EXPECT_EQ(bold, -1);
            EXPECT_EQ(charSet, 161);
        }
    }
}

// ---- Modes ----------------------------------------------------------------------------------------

TEST_F(StrokeText, MeasuringGivesTheStrokesExtentsAndBlanksLeaveTheBox)
{
    Call blanks;
    blanks.text = "   \r";
    blanks.measure = 1;
    // Numbers that no measurement of this text could give, so an untouched box can be recognised.
    blanks.box = {1, 2, 3, 4};
    Draw(blanks);
    EXPECT_EQ(blanks.box, (std::array<float, 4>{1, 2, 3, 4}));
    // The copy starts with the box (1, 2, 3, 4). The result must replace it: merging with it would
    // leave 1 and 2 as the lower corner.
    Call ab = blanks;
    ab.text = "AB\r";
    Draw(ab);
    EXPECT_FLOAT_EQ(ab.box[0], 10);
    EXPECT_FLOAT_EQ(ab.box[1], 20);
    // B starts at 10.2 and its strokes reach 0.1 to the right, so the box ends at 10.3. It follows
    // the strokes, not the cells, which would end at 10.4.
    EXPECT_FLOAT_EQ(ab.box[2], 10.3f);
    EXPECT_FLOAT_EQ(ab.box[3], 20.2f);
    EXPECT_TRUE(painter.lines.empty());
}

TEST_F(StrokeText, APickTestTakesTheStoredBoxWithoutFetchingAGlyph)
{
    // Loads the font beforehand, so the reads counted below belong to the pick test alone.
    Drawn("A\r");
    // The stored box is (10, 20) to (10.3, 20.2). The first selection lies inside it, the second
    // only overlaps its lower corner and still hits, and the third misses.
    const struct {
        std::array<float, 4> selection;
        int16_t answer;
    } cases[] = {{{10.1f, 20.1f, 10.2f, 20.2f}, -2}, {{0, 0, 10.1f, 20.1f}, -2}, {{11, 21, 12, 22}, -1}};
    for (const auto& c : cases) {
        // This call takes both x values first and then both y values, while the selection is
        // stored as x1, y1, x2, y2.
        s2->passelxym(c.selection[0], c.selection[2], c.selection[1], c.selection[3], 0);
        const int32_t before = s2->GlyphReads;
        Call pick;
        pick.text = "AB\r";
        // Colour -1 asks for a pick test instead of a drawing. It comes back as -2 on a hit and
        // stays -1 on a miss.
        pick.colour = -1;
        pick.box = {10, 20, 10.3f, 20.2f};
        painter.lines.clear();
        Draw(pick);
        EXPECT_EQ(pick.colour, c.answer);
        EXPECT_EQ(s2->GlyphReads, before);
        EXPECT_TRUE(painter.lines.empty());
    }
}

TEST_F(StrokeText, ExportsGetTheStrokesWithZeroZOrThePaletteColourAndWidth)
{
    Call dxf;
    dxf.text = "A\r";
    dxf.dxf = 1;
    painter.lines.clear();
    Draw(dxf);
    ASSERT_EQ(painter.lines.size(), 2u);
    for (const auto& l : painter.lines) {
        EXPECT_EQ(l.kind, 'D');
        EXPECT_EQ(l.z1, 0);
        EXPECT_EQ(l.z2, 0);
    }
    // One export is switched on and the other off in each round, so the recorded kind shows which
    // call the strokes took.
    for (bool svg : {true, false}) {
        dim->WriteToSVG = svg;
        dim->WriteToSWF = !svg;
        EXPECT_EQ(Drawn("A\r"), 2u);
        for (const auto& l : painter.lines) {
            EXPECT_EQ(l.kind, svg ? 'S' : 'W');
            // The exports receive the palette's colour value for colour 3, not the number 3
            // itself.
            EXPECT_EQ(l.colour, prop->GetPalColorHdc(3));
            EXPECT_EQ(l.width, 3);
        }
    }
    dim->WriteToSVG = dim->WriteToSWF = false;
}

TEST_F(StrokeText, GreekTextLooksUpTheDosCodePage)
{
    // The capital alpha as a Greek control keeps it without a font string
    // (the DOS byte) and as a host hands it over (UTF-8): the same letter,
    // code 128 of the DOS page, either way. Without the Greek language the
    // host's letter is the code page's byte 193, a box-drawing character.
    in->Settings().currentLcid = 1032;
    const struct {
        const char* text;
        int16_t language;
        size_t strokes;
    } cases[] = {
        {"\x80\r", 30, 1},
        {"\xCE\x91\r", 30, 1},
        {"\xCE\x91\r", 1, 2},
    };
    // The stroke's end tells the letter from a box character: the test font's alpha ends at 10 +
    // 0.15. Byte 193 is drawn as two strokes made from the cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.language);
        prop->Language(c.language);
        ASSERT_EQ(Drawn(c.text), c.strokes);
        if (c.strokes == 1)
            EXPECT_FLOAT_EQ(painter.lines[0].x2, 10.15f);
        else
            EXPECT_NE(painter.lines[0].x2, 10.15f);
    }
}

// ---- Fonts ----------------------------------------------------------------------------------------

TEST_F(StrokeText, TheFont0SwitchDrawsFont0OnScreenAndInTheFastLinesOnly)
{
    // 137 is the command that switches font 0 on. The text below asks for font 3, so the font
    // number left after the draw shows whether the switch took effect.
    int16_t on = 137, changed = 0;
    s2->Font0OnOff(on, changed);
    for (int16_t pass : {0, 3, 1}) {
        painter.pass = pass;
        Drawn("A\r", 3);
        EXPECT_EQ(s2->FontNo, pass == 1 ? 3 : 0) << pass;
    }
}

TEST_F(StrokeText, FontChoiceByQualityAndWindowsFonts)
{
    // The first row draws A's two strokes from font 3, which the number 250 stands for. In the
    // other two rows nothing is drawn and the font number stays 0.
    const struct {
        int16_t winFonts, quality, font;
        size_t strokes;
        int16_t loaded, fontNo;
    } cases[] = {
        {-1, -1, 250, 2, 1, 3}, // stroke font 3 forced although Windows fonts are on
        {0, 1, 1, 0, 0, 0},     // no Windows font, no stroke font loaded: nothing
        {-1, 1, 1, 0, 0, 0},    // quality other than -1 loads no font
    };
    for (const auto& c : cases) {
        // Closes the font of the row before; otherwise Loaded and FontNo could still show that
        // one.
        s2->CloseSxdFonts();
        prop->WinFontsEnabled(c.winFonts);
        prop->PltTextQuality(c.quality);
        EXPECT_EQ(Drawn("A\r", c.font), c.strokes) << c.font;
        EXPECT_EQ(s2->Loaded, c.loaded);
        EXPECT_EQ(s2->FontNo, c.fontNo);
    }
}

TEST_F(StrokeText, FontFilesAreFoundInAnyLetterCaseAndBadOnesDrawNothing)
{
    const std::string good = StrokeFont::Write(TestGlyphs());
    // The glyph table ends at byte 1026, so a file of 600 bytes is refused. In the file cut by
    // three bytes only the item of code 128 at the end is damaged, so the font loads and A is
    // drawn.
    const struct {
        const char* name;
        std::string bytes;
        size_t strokes;
        int16_t loaded;
    } cases[] = {
        {"s1.opt", good, 2, 1},                        // copied from a system that ignores case
        {"S1.Opt", good, 2, 1},
        {"S1.OPT", good.substr(0, 600), 0, 0},         // cut inside the glyph table
        {"S1.OPT", good.substr(0, good.size() - 3), 2, 1}, // the last glyph cut: "A" still whole
        {"S1.OPT", std::string(2000, '\xFF'), 0, 0},   // no font at all
        {"S1.OPT", std::string(), 0, 0},
    };
    const std::filesystem::path folder = dim->sDirOpt();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes font 1 under each spelling, recognised by a name of six characters whose second
        // is "1". A copy left from SetUp or an earlier row could otherwise be found instead of the
        // file under test.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().size() == 6 && (e.path().filename().string()[1] == '1'))
                std::filesystem::remove(e.path());
        std::ofstream(folder / c.name, std::ios::binary) << c.bytes;
        // A font that is already loaded would hide the new file, so it is closed to make the next
        // draw read from disk.
        s2->CloseSxdFonts();
        EXPECT_EQ(Drawn("A\r", 1), c.strokes);
        EXPECT_EQ(s2->Loaded, c.loaded);
    }
}

TEST_F(StrokeText, SmallFontsAreReadWholeLargeOnesGlyphByGlyphAlike)
{
    StrokeFont::Glyphs big = TestGlyphs();
    // A hundred glyphs of 2 + 40 * 16 = 642 bytes each add 64200 bytes, which takes the file past
    // 50000.
    for (int code = 150; code < 250; ++code)
        big[code] = std::vector<Seg>(40, Seg{0, 0, 1, 1});
    WriteFont(4, big);
    ASSERT_GT(StrokeFont::Write(big).size(), 50000u);
    // Whether the process holds the font file open.
    const auto open = [&](int n) {
        // Each entry of /proc/self/fd links to an open file of this process, so a link to the
        // font's path means the file is held open. This relies on Linux.
        const std::filesystem::path file = StrokeFont::FileName(dim->sDirOpt(), n);
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec))
            if (std::filesystem::read_symlink(fd.path(), ec) == file)
                return true;
        return false;
    };
    Drawn("AB.\r", 1);
    // The small font is held in memory and its file is closed after loading, whereas the large one
    // below keeps its file open and reads glyphs from it.
    EXPECT_EQ(s2->InMemory, 1);
    EXPECT_FALSE(open(1));
    // A copy, because the next call to Drawn clears the recorded lines.
    const auto small = painter.lines;
    Drawn("AB.\r", 4);
    EXPECT_EQ(s2->InMemory, 0);
    EXPECT_TRUE(open(4));
    EXPECT_EQ(s2->Loaded, 1);
    ASSERT_EQ(painter.lines.size(), small.size());
    for (size_t i = 0; i < small.size(); ++i)
        EXPECT_FLOAT_EQ(painter.lines[i].y2, small[i].y2);
    // Closing must release the file handle as well as reset the three state fields.
    s2->CloseSxdFonts();
    EXPECT_EQ(s2->Loaded, 0);
    EXPECT_EQ(s2->FontNo, 0);
    EXPECT_EQ(s2->InMemory, 0);
    EXPECT_FALSE(open(4));
}

TEST_F(StrokeText, AFileTextDrawsItsLinesAndAMissingFileItsNameAndMessage)
{
    std::ofstream(data.filePath("lines.txt").toStdString(), std::ios::binary) << "A   \nB\n";
    // The line feeds of the file end its lines, unlike the carriage returns of a text. The blanks
    // after A add no strokes, which leaves 2 + 3 = 5.
    ASSERT_EQ(Drawn("@F:lines.txt\r"), 5u);
    EXPECT_FLOAT_EQ(painter.lines[2].x1, 10);
    EXPECT_FLOAT_EQ(painter.lines[2].y1, 19.7f); // B on the next line
    // A missing file: its name, then " ... not found" with its three dots.
    EXPECT_EQ(Drawn("@F:AB\r"), 8u);
    // The name fills two cells from 10 to 10.4, so a last stroke beyond that belongs to the
    // message.
    EXPECT_GT(painter.lines.back().x1, 10.4f); // the dots after the name
}

TEST_F(StrokeText, AMissingFileTakesItsMessageFromTheLanguagesMessageFile)
{
    // Message 8 of each language's file; the Greek file is in the DOS code
    // page, whose capital alpha is code 128.
    auto writeMessages = [&](const char* name, const std::string& eighth) {
        // The file starts with a line holding the number of messages, followed by one quoted
        // message per line. The first seven are fillers that put the tested one in eighth place.
        std::string bytes = " 8 \r\n";
        for (int k = 1; k < 8; ++k)
            bytes += "\"x\"\r\n";
        bytes += "\"" + eighth + "\"\r\n";
        std::ofstream(options.filePath(name).toStdString(), std::ios::binary) << bytes;
    };
    // Language 1 reads msg2.opt and language 30 reads msg1.opt. The lower-case names are found as
    // well.
    writeMessages("msg2.opt", " BA.");
    writeMessages("msg1.opt", " \x80.");
    // The name AB gives 5 strokes in both rows. " BA." adds 3 + 2 + 1 for 11 in all, and the Greek
    // alpha with its dot adds 2 for 7.
    const struct {
        int32_t language;
        size_t strokes; // A 2, B 3, the dot 1, the Greek alpha 1
    } cases[] = {{1, 2 + 3 + 3 + 2 + 1}, {30, 2 + 3 + 1 + 1}};
    for (const auto& c : cases) {
        prop->Language(c.language);
        // Changing the language alone is not relied on here: the messages are loaded again before
        // the draw, so the text comes from the file just written.
        PrgRest::ReloadMessages(s2->klIndex());
        EXPECT_EQ(Drawn("@F:AB\r"), c.strokes) << c.language;
    }
    std::string none;
    PrgRest::GetMessageText(-1, none, s2->klIndex()); // the other tests find no message file
    prop->Language(1);
}

// ---- Switches ---------------------------------------------------------------------------------------

TEST_F(StrokeText, SwitchesAndTheirChangedFlags)
{
    // 137 switches on, while 138 and 0 both switch off. The changed flag is 1 only if the state
    // really differs afterwards, so switching on what is already on gives 0.
    const struct {
        int16_t before, command, after, changed;
    } cases[] = {{1, 137, 1, 0}, {1, 138, 0, 1}, {0, 137, 1, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        // The flag starts at -5, a value that is never expected, so the call has to write it even
        // when nothing changes.
        int16_t command = c.command, changed = -5;
        s2->Font0On = c.before;
        s2->Font0OnOff(command, changed);
        EXPECT_EQ(s2->Font0On, c.after) << c.command;
        EXPECT_EQ(changed, c.changed);
        // The width switch has the same rules with its commands three higher, 140 for on and 141
        // for off; 0 stays 0 for both.
        command = static_cast<int16_t>(c.command == 0 ? 0 : c.command + 3); // 140, 141
        s2->fNoWidth = c.before;
        s2->NoPaxosOnOff(command, changed);
        EXPECT_EQ(s2->fNoWidth, c.after) << command;
        EXPECT_EQ(changed, c.changed);
    }
    int16_t on = 140, changed = 0;
    s2->NoPaxosOnOff(on, changed);
    // With widths switched off a line width of 5 is drawn as 1.
    EXPECT_EQ(s2->DrawFWidth(5), 1);
}

// ---- Geometry ---------------------------------------------------------------------------------------

TEST_F(StrokeText, TextGeometryFromTheMatrixAndTheCell)
{
    prop->TextInitHeight(0.3f);
    prop->TextInitWidth(0.2f);
    // The height is the cell height times the vertical scale, 0.3 * 2 = 0.6 in the first row. The
    // width is 0.2 per character and counts the carriage return, so "ABC" gives 0.6 and "ABC" with
    // its return 0.8.
    const struct {
        const char* text;
        float angle, scaleY;
        int16_t quality;
        float height, textAngle, width;
    } cases[] = {
        {"ABC", 0, 2, -1, 0.6f, 0, 0.6f},
        {"ABC\r", 0, 1, -1, 0.3f, 0, 0.8f},
        {"ABC", 90, 1, -1, 0.3f, 90, 0.6f},
        {"ABC", 0, 1, 1, 0.3f, 0, 0.6f}, // no carriage return: the width per character
    };
    for (const auto& c : cases) {
        prop->PltTextQuality(c.quality);
        LibMath::Matrix m(3, 3);
        int16_t ok = 0;
        // The rotation is about the origin and not about the text, so it moves the text's position
        // too. That is why the position is compared with (1, 2) only for angle 0.
        LibMath::MatRotateAbout(c.angle, 0, 0, ok, m);
        std::string text = c.text;
        int16_t font = 1, transform = 1;
        float b[4] = {}, x = 1, y = 2, sx = 1, sy = c.scaleY, cw = 0.2f, ch = 0.3f;
        float tx = 0, ty = 0, h = 0, a = 0, w = 0;
        s2->GetTextGeometry(text, font, b[0], b[1], b[2], b[3], x, y, sx, sy, cw, ch, transform, m, tx, ty, h, a, w);
        EXPECT_NEAR(h, c.height, 1e-5) << c.text;
        EXPECT_NEAR(a, c.textAngle, 1e-3) << c.text;
        EXPECT_NEAR(w, c.width, 1e-5) << c.text;
        if (c.angle == 0) {
            EXPECT_FLOAT_EQ(tx, 1);
            EXPECT_FLOAT_EQ(ty, 2);
        }
    }
}

// ---- Records ------------------------------------------------------------------------------------------

TEST_F(StrokeText, TextBoxesAndTheirCorners)
{
    const LibMath::Matrix m = Identity();
    float x1, y1, z1, x2, y2, z2;
    // The width leaves out one character: "A" alone is 0 wide, but still one cell of 0.3 high.
    cModSxd1::GetTextBorder("A", 1, 2, 3, 1, 1, 0.2f, 0.3f, m, x1, y1, z1, x2, y2, z2);
    EXPECT_FLOAT_EQ(x2 - x1, 0);
    EXPECT_FLOAT_EQ(y2 - y1, 0.3f);
    EXPECT_FLOAT_EQ(z1, 3);
    EXPECT_FLOAT_EQ(z2, 3);
    // Characters count, in the code page's bytes or in a host's UTF-8 alike.
    for (const char* text : {"ABC\rD\r", "\xC1\xE2\xE3\rD\r", "Αβγ\rD\r"}) {
        cModSxd1::GetTextBorder(text, 1, 2, 0, 2, 1, 0.2f, 0.3f, m, x1, y1, z1, x2, y2, z2);
        // Each text has six characters including its two carriage returns, and five of them count:
        // 5 * 0.2 at scale 2 gives 2.0. The two lines make the height 0.6.
        EXPECT_FLOAT_EQ(x2 - x1, 2 * 0.2f * 5) << text;
        EXPECT_FLOAT_EQ(y2 - y1, 0.6f) << text;
    }
    // The corners through a rotation by 90 degrees: the extents of the turned box.
    LibMath::Matrix r(3, 3);
    int16_t ok = 0;
    LibMath::MatRotateAbout(90, 0, 0, ok, r);
    float mx, my, Mx, My;
    // The four corners of a 2 by 1 box as x, y pairs: (0, 0), (2, 1), (0, 1) and (2, 0). The array
    // is overwritten by the call.
    float c[8] = {0, 0, 2, 1, 0, 1, 2, 0};
    cModSxd1::TransFindBoxMinMaxXY(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], mx, my, Mx, My, r);
    // The corners themselves are turned: (2, 1) is now (-1, 2).
    EXPECT_NEAR(c[2], -1, 1e-5);
    EXPECT_NEAR(c[3], 2, 1e-5);
    // The turned corners are (0, 0), (-1, 2), (-1, 0) and (0, 2), so the extents run from (-1, 0)
    // to (0, 2).
    EXPECT_NEAR(mx, -1, 1e-5);
    EXPECT_NEAR(my, 0, 1e-5);
    EXPECT_NEAR(Mx, 0, 1e-5);
    EXPECT_NEAR(My, 2, 1e-5);
}

// The record the text writer builds, byte by byte.
TEST_F(StrokeText, MakeWriteTextBuildsTheTextRecord)
{
    // Prepares the store before any record is built; CloseSxdFiles at the end of the test is its
    // counterpart.
    ReadyWalkStore(in->Store());
    const LibMath::Settings& s = in->Parts().Conversion();
    for (bool props : {false, true}) {
        dim->Properties_On = props;
        cAddString b;
        b.BeginAdd();
        links->MakeWriteText(b, 1, "AB\r", 10, 20, 5, 1, 1, 0.2f, 0.3f, 0, Identity(), {}, 0);
        const std::string r = b.CurString();
        // The smallest length is 211 bytes: head 5 + 16, numbers 60 + 48, text length 2, text 3
        // and tail 77. Stopping here keeps the substr calls below within the string.
        ASSERT_GE(r.size(), 5u + 16 + 60 + 48 + 2 + 3 + 77);
        EXPECT_EQ(r.substr(0, 5), std::string("\x01\x01\x00\x01\x06", 5));
        size_t at = 5 + 16; // the head: pen, elevation and height, plane, handle
        // The first six singles are the measured extents of the strokes, so this record also shows
        // that the writer ran the renderer's measure. The box ends at 10.3 and 20.2 with z 0
        // although the text lies at height 5.
        EXPECT_EQ(r.substr(at, 24), LibMath::PackSingles6(s, 10, 20, 0, 10.3f, 20.2f, 0));
        EXPECT_EQ(r.substr(at + 24, 24), LibMath::PackSingles6(s, 10, 20, 5, 1, 1, 5));
        // PackSingles4 packs four numbers, but the record holds only three of them here, hence the
        // cut to 12 bytes.
        EXPECT_EQ(r.substr(at + 48, 12), LibMath::PackSingles4(s, 0.2f, 0.3f, 5, 0).substr(0, 12));
        EXPECT_EQ(r.substr(at + 60, 48), std::string(48, '\0'));
        at += 108;
        // The text's length as a 16-bit word, low byte first; the 3 includes the carriage return.
        EXPECT_EQ(r.substr(at, 2), std::string("\x03\x00", 2));
        EXPECT_EQ(r.substr(at + 2, 3), "AB\r");
        at += 5;
        EXPECT_EQ(r.substr(at, 9), "]" + std::string("\x01\x00", 2) + "      ");
        EXPECT_EQ(r.substr(at + 75, 2), std::string("\0]", 2));
        // The tail is 77 bytes long and ends the record. With properties switched on, three more
        // bytes follow it, the last of which is a bracket.
        EXPECT_EQ(r.size(), at + 77 + (props ? 2 + 1 : 0));
        if (props) {
            EXPECT_EQ(r.back(), ']');
        }
    }
    dim->Properties_On = false;
    // A first byte 1 becomes a blank; with Windows fonts the style's font
    // string leads the text.
    cAddString b;
    // BeginAdd starts the builder over, so the same object can be used for the next record and
    // offsets count from 0 again.
    b.BeginAdd();
    // The literal is split because "\x01A" would be read as the single byte 0x1A. The blank
    // replaces the leading 1, the byte that opens a font string, so the length stays 3.
    links->MakeWriteText(b, 2, "\x01" "A\r", 10, 20, 0, 1, 1, 0.2f, 0.3f, 0, Identity(), {}, 0);
    EXPECT_EQ(b.CurString().substr(5 + 16 + 108, 5), std::string("\x03\x00 A\r", 5));
    prop->WinFontsEnabled(-1);
    b.BeginAdd();
    links->MakeWriteText(b, 2, "A\r", 10, 20, 0, 1, 1, 0.2f, 0.3f, 0, Identity(), {}, 0);
    const std::string font = prgSxd4::MakeTextFontString(2, prop->FontItalic(), prop->FontUnderline(),
                                                         prop->FontStrikethrough(), prop->FontBold(),
                                                         prop->FontCharset());
    // The extra 2 skips the text's length word; the font string and the two bytes of the text come
    // directly after it.
    EXPECT_EQ(b.CurString().substr(5 + 16 + 108 + 2, font.size() + 2), font + "A\r");
    in->Store().CloseSxdFiles(1);
}

} // namespace
