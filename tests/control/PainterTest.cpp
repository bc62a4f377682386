// The painter: print factor and margins, pens, points, wide lines, pixel
// circles, device colours, metafiles in a box, and texts.
#include "RenderInstance.h"

#include "control/render/cGraphics.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws into a metafile recording that can be read back as a list of records. g is built from the
// base's parts, which exist before it. A test does its drawing first and calls Records once at the
// end, since that takes the recording away from g.
struct Painter : RenderInstance {
    cGraphics g{parts};
    gdi::HDC rec = gdi::CreateMetaFile();
    Painter() { g.hDC(rec); }
    ~Painter()
    {
        g.hDC(0);
        if (rec)
            gdi::DeleteMetaFile(gdi::CloseMetaFile(rec));
    }
    std::vector<MetaRecord> Records()
    {
        g.hDC(0);
        const gdi::HDC dc = rec;
        // With rec at 0 the destructor leaves the context alone, so it is not closed a second time
        // after RecordsOf had it.
        rec = 0;
        return RecordsOf(dc);
    }
};

// The point a MOVETO record moved to: (x, y).
std::pair<int, int> MovedTo(const std::vector<MetaRecord>& recs)
{
    // These records hold their parameters last one first, so y is words[0] and x is words[1].
    // -99999 does not fit in a 16-bit word, so a missing move cannot be taken for a real point.
    const auto moves = Only(recs, kMoveTo);
    return moves.empty() ? std::pair{-99999, -99999} : std::pair{int(moves[0].words[1]), int(moves[0].words[0])};
}

std::pair<int, int> PolygonXRange(const MetaRecord& polygon)
{
    // words[0] is the number of points and the pairs follow, x at 1 + 2i and y at 2 + 2i. The
    // limits start crossed over, so a polygon without points gives a lower end above the upper
    // one.
    int lo = 1 << 30, hi = -(1 << 30);
    for (int i = 0; i < polygon.words[0]; ++i) {
        lo = std::min<int>(lo, polygon.words[static_cast<size_t>(1 + 2 * i)]);
        hi = std::max<int>(hi, polygon.words[static_cast<size_t>(1 + 2 * i)]);
    }
    return {lo, hi};
}

std::pair<int, int> PolygonYRange(const MetaRecord& polygon)
{
    int lo = 1 << 30, hi = -(1 << 30);
    for (int i = 0; i < polygon.words[0]; ++i) {
        lo = std::min<int>(lo, polygon.words[static_cast<size_t>(2 + 2 * i)]);
        hi = std::max<int>(hi, polygon.words[static_cast<size_t>(2 + 2 * i)]);
    }
    return {lo, hi};
}

} // namespace

TEST(Painter, PrintFactorScalesPointsRoundingHalvesToEvenAndMarginsFollow)
{
    // A factor of 0 or less is replaced by 1, and the transform stays off.
    for (float bad : {0.0f, -2.0f}) {
        cGraphics g{KeloParts::None()};
        g.PrintFactor(bad);
        EXPECT_EQ(g.PrintFactor(), 1.0f);
        EXPECT_FALSE(g.PrintTransformOn());
    }
    struct Case {
        float factor;
        int left, top, x, y, wantX, wantY;
    };
    // The factor scales the point and the margins are added unscaled: 10 * 2 + 5 = 25 and 20 * 2 +
    // 7 = 47. With 1.5 the point (1, 3) becomes (1.5, 4.5), and halves go to the even neighbour,
    // giving (2, 4).
    for (const Case c : {Case{2.0f, 5, 7, 10, 20, 25, 47}, Case{1.5f, 0, 0, 1, 3, 2, 4}}) {
        Painter p;
        p.g.PrintFactor(c.factor);
        EXPECT_TRUE(p.g.PrintTransformOn());
        p.g.LeftMargin(c.left);
        p.g.TopMargin(c.top);
        p.g.mLine(c.x, c.y, c.x, c.y, 1, 0);
        EXPECT_EQ(MovedTo(p.Records()), std::pair(c.wantX, c.wantY)) << c.factor;
    }
}

// A device value held at the end of the Long range (a print factor of a
// billion, a far pixel) stays there when the margins are added: the line
// still runs towards that end, not round to the other.
TEST(Painter, MarginsKeepAPointHeldAtTheEndOfTheDeviceRangeThere)
{
    struct Case {
        float factor;
        int margin, x, y, wantX, wantY;
    };
    // 3 * 1e9 is held at 2147483647 and a margin of 100 leaves it there; the 16-bit record shows
    // that as 32767. In the third case y is held at -2147483648, and the margin of 2147483647
    // brings it to -1. In the last two cases only x is near an end, and y is plainly 5 + 100 or 5
    // - 100.
    for (const Case c : {Case{1e9f, 100, 3, 3, 32767, 32767}, Case{1e9f, -100, -3, -3, -32768, -32768},
                         Case{1e9f, 2147483647, 3, -3, 32767, -1}, Case{1, 100, 2147483600, 5, 32767, 105},
                         Case{1, -100, -2147483600, 5, -32768, -95}}) {
        Painter p;
        p.g.PrintFactor(c.factor);
        p.g.LeftMargin(c.margin);
        p.g.TopMargin(c.margin);
        EXPECT_EQ(p.g.mLine(0, 0, c.x, c.y, 1, 0), -1);
        const auto to = Only(p.Records(), kLineTo);
        ASSERT_EQ(to.size(), 1u);
        EXPECT_EQ(std::pair(int(to[0].words[1]), int(to[0].words[0])), std::pair(c.wantX, c.wantY))
            << c.factor << " " << c.margin << " " << c.x;
    }
}

TEST(Painter, PenWidthStaysPositiveAndPropertyChangesRebuildTheStoredPen)
{
    Painter p;
    for (int w : {0, -3}) {
        p.g.pWidth(w);
        EXPECT_EQ(p.g.pWidth(), 1);
    }
    const gdi::HDC dc = gdi::CreateImageDC(10, 10);
    p.g.hDC(dc);
    p.g.SetCurrentPen(gdi::PS_DOT, 3, gdi::RGB(255, 0, 0));
    gdi::LogPen pen;
    // GetObject returns the number of bytes it stored, and a LOGPEN has 16.
    ASSERT_EQ(gdi::GetObject(gdi::GetCurrentObject(dc, gdi::OBJ_PEN), pen), 16);
    EXPECT_EQ(pen.width, 3);
    // ForeColor builds the pen from the stored properties, so the dotted pen of width 3 from
    // SetCurrentPen is gone: the new one is solid and 1 wide, the width pWidth was left at above.
    p.g.ForeColor(gdi::RGB(0, 0, 255));
    ASSERT_EQ(gdi::GetObject(gdi::GetCurrentObject(dc, gdi::OBJ_PEN), pen), 16);
    EXPECT_EQ(pen.style, gdi::PS_SOLID);
    EXPECT_EQ(pen.width, 1);
    EXPECT_EQ(pen.colour, gdi::RGB(0, 0, 255));
    // g lets go of the context before it is deleted, or it would keep a handle to something that
    // no longer exists.
    p.g.hDC(0);
    gdi::DeleteDC(dc);
}

TEST(Painter, WidePointsAreFilledCirclesOfHalfTheWidthRoundedToEven)
{
    // Half of 3 is 1.5 and half of 5 is 2.5; both go to the even 2, so the two widths give the
    // same circle of radius 2 around (20, 30). The stored width must read the same after the call.
    for (int width : {3, 5}) {
        Painter p;
        p.g.pWidth(width);
        EXPECT_EQ(p.g.mPSet(20, 30, 1, 0), -1);
        EXPECT_EQ(p.g.pWidth(), width);
        const auto ellipses = Only(p.Records(), kEllipse);
        ASSERT_EQ(ellipses.size(), 1u);
        // bottom, right, top, left
        EXPECT_EQ(ellipses[0].words, (std::vector<int16_t>{32, 22, 28, 18})) << width;
    }
}

TEST(Painter, AWideLineFillsItsOutlineWithoutTheClosingRepeat)
{
    Painter p;
    // Element 0 is not part of the outline. Elements 1 to 7 go round it and end on (10, 10) again,
    // so 8 less the unused element and the repeat makes the 6 polygon points expected.
    const std::vector<int32_t> xV = {0, 10, 12, 12, 10, 8, 8, 10}, yV = {0, 10, 10, 50, 50, 50, 10, 10};
    EXPECT_EQ(p.g.mPlayWidthLine(xV, yV, 1, 4, 0), -1);
    // Four elements are too few for an outline: the answer is 0 and no second polygon is recorded.
    const std::vector<int32_t> shortX = {0, 1, 2, 1}, shortY = {0, 1, 2, 1};
    EXPECT_EQ(p.g.mPlayWidthLine(shortX, shortY, 1, 4, 0), 0);
    const auto polygons = Only(p.Records(), kPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].words[0], 6);
}

TEST(Painter, AWideLineOfNoLengthIsADotOfHalfItsWidthRoundedDown)
{
    struct Case {
        int16_t width;
        int16_t half;
    } cases[] = {{5, 2}, {4, 2}, {-3, -2}};
    // -3 / 2 is -1.5 and goes down to -2, not towards zero to -1. The box of that dot is then
    // turned over, with its bottom at 28 and its top at 32.
    for (const Case& c : cases) {
        Painter p;
        // All eight points are the same, which is what makes the line one of no length.
        const std::vector<int32_t> xV(8, 20), yV(8, 30);
        EXPECT_EQ(p.g.mPlayWidthLine(xV, yV, 1, c.width, 0), -1);
        const auto ellipses = Only(p.Records(), kEllipse);
        ASSERT_EQ(ellipses.size(), 2u) << c.width;
        // bottom, right, top, left
        EXPECT_EQ(ellipses[0].words,
                  (std::vector<int16_t>{int16_t(30 + c.half), int16_t(20 + c.half), int16_t(30 - c.half),
                                        int16_t(20 - c.half)}))
            << c.width;
    }
}

TEST(Painter, PixelCirclesSetSinglePixelsInsideTheDrawingAreaOnly)
{
    RenderInstance inst;
    cGraphics g{inst.parts};
    const gdi::HDC dc = gdi::CreateImageDC(30, 30);
    g.hDC(dc);
    // The scale values are the last column and row open to drawing, so columns 15 to 29 have to
    // stay white although the bitmap contains them.
    g.ScaleWidth(14);
    g.ScaleHeight(29);
    auto inked = [&](int fromX, int toX) {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = fromX; x <= toX; ++x)
                n += gdi::GetPixel(dc, x, y) != gdi::RGB(255, 255, 255);
        return n;
    };
    // A radius of 1 inks a single pixel, while a radius of 0 further down is refused with 0.
    EXPECT_EQ(g.mNoFilledCircle(5, 5, 1, 1, 0), -1);
    EXPECT_EQ(inked(0, 29), 1);
    // Around column 14 a radius of 6 spans columns 8 to 20, so the right half falls outside the
    // drawing area and must be left out.
    EXPECT_EQ(g.mNoFilledCircle(14, 15, 6, 1, 0), -1);
    EXPECT_GT(inked(8, 14), 5);
    EXPECT_EQ(inked(15, 29), 0);
    EXPECT_EQ(g.mNoFilledCircle(5, 5, 0, 1, 0), 0);
    g.hDC(0);
    gdi::DeleteDC(dc);
}

TEST(Painter, APixelCircleSeenCloseUpKeepsTheArcThatCrossesTheDrawingArea)
{
    RenderInstance inst;
    cGraphics g{inst.parts};
    const gdi::HDC dc = gdi::CreateImageDC(100, 100);
    g.hDC(dc);
    g.ScaleWidth(99);
    g.ScaleHeight(99);
    // The circle's rightmost point at (50, 50): near it the arc runs down
    // column 50 through every row.
    for (int32_t r : {46341, 100000, 2000000000}) {
        // 46341 is the smallest whole number whose square, 2147488281, is beyond a 32-bit integer.
        // Fifty rows from its rightmost point that arc has moved by 50 * 50 / (2 * 46341), about
        // 0.03 pixel, so it stays in column 50, and larger radii bend even less. Each radius
        // starts on a white bitmap, or the counts would add up.
        gdi::PatBlt(dc, 0, 0, 100, 100, gdi::WHITENESS);
        EXPECT_EQ(g.mNoFilledCircle(50 - r, 50, r, 1, 0), -1);
        int inColumn = 0, elsewhere = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (gdi::GetPixel(dc, x, y) != gdi::RGB(255, 255, 255))
                    ++(x == 50 ? inColumn : elsewhere);
        EXPECT_EQ(inColumn, 100) << r;
        EXPECT_EQ(elsewhere, 0) << r;
    }
    g.hDC(0);
    gdi::DeleteDC(dc);
}

TEST(Painter, PrintersPrintingAllBlackGetBlackAndMetafilesTheColourAsItIs)
{
    RenderInstance inst;
    inst.prop->PrintAllBlackOn(-1);
    inst.dim->IsPrinting = true;
    QImage page(20, 20, QImage::Format_RGB32);
    QPainter painter(&page);
    gdi::HDC printer = gdi::CreatePainterDC(&painter, gdi::DT_RASPRINTER, 300, 300);
    cGraphics g{inst.parts};
    g.hDC(printer);
    // The printer context turns the red into 0, which is black. Under the same settings the
    // metafile context below gives the colour back unchanged.
    EXPECT_EQ(g.GethDCNearestColor(printer, gdi::RGB(200, 10, 10)), 0);
    g.hDC(0);
    gdi::HDC rec = gdi::CreateMetaFile();
    g.hDC(rec);
    EXPECT_EQ(g.GethDCNearestColor(rec, gdi::RGB(200, 10, 10)), static_cast<int32_t>(gdi::RGB(200, 10, 10)));
    g.hDC(0);
    gdi::DeleteMetaFile(gdi::CloseMetaFile(rec));
    // The printer context was made on painter, so it is deleted while painter and page still
    // exist.
    gdi::DeleteDC(printer);
}

TEST(Painter, AMetafileIsPlayedInASquareWindowEndingAtTheBoxCorner)
{
    Painter p;
    const gdi::HDC src = gdi::CreateMetaFile();
    gdi::Rectangle(src, 0, 0, 10, 10);
    gdi::HMETAFILE mf = gdi::CloseMetaFile(src);
    // The box corner is (200, 150) and the sides are 100, so the window origin is 200 - 100 = 100
    // across and 150 - 100 = 50 down.
    EXPECT_EQ(p.g.mPlayMetafile(mf, 200, 150, 100, 100), -1);
    const auto recs = p.Records();
    const auto ext = Only(recs, kWindowExt), org = Only(recs, kWindowOrg);
    ASSERT_FALSE(ext.empty());
    ASSERT_FALSE(org.empty());
    EXPECT_EQ(ext[0].words, (std::vector<int16_t>{100, 100}));
    EXPECT_EQ(org[0].words, (std::vector<int16_t>{150 - 100, 200 - 100}));   // y, x
    gdi::HMETAFILE none = 0;
    EXPECT_EQ(p.g.mPlayMetafile(none, 0, 0, 1, 1), 0);
    gdi::DeleteMetaFile(mf);
}

// ---- Texts ----------------------------------------------------------------------------------

namespace {

// Draws unturned text of weight 400 in a box whose left edge is 0, so wFormat aligns between 0 and
// bx2. The strings are taken by value, which gives mText variables of its own to work on even when
// a test passes literals. 161 is the Windows character set number for Greek.
int16_t Text(cGraphics& g, std::string text, int32_t x, int32_t y, int32_t height, int32_t wFormat = 0,
             int32_t charSet = 161, std::string font = "Sans", int32_t bx2 = 0)
{
    return g.mText(text, font, x, y, height, 0, 0, 400, 0, 0, 0, charSet, 1, 0, wFormat, 0, 0, bx2, 0);
}

} // namespace

TEST(PainterText, FixedAndMinimumSizesKeepTheTextsBottom)
{
    struct Case {
        int fixed, least, height, wantHeight, wantY;
    };
    // The bottom, y + height, stays where it was: 100 + 20 - 12 = 108 for the fixed size and 100 +
    // 4 - 6 = 98 for the minimum. A height of 10 is already above the minimum of 6 and changes
    // nothing.
    for (const Case c : {Case{12, 0, 20, 12, 108}, Case{0, 6, 4, 6, 98}, Case{0, 6, 10, 10, 100}}) {
        Painter p;
        p.prop->FixedSizeText(c.fixed);
        p.prop->MinTextSize(c.least);
        EXPECT_EQ(Text(p.g, "Ab", 50, 100, c.height), -1);
        const auto recs = p.Records();
        const auto fonts = Only(recs, kCreateFont), texts = Only(recs, kTextOut);
        ASSERT_EQ(fonts.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(fonts[0].words[0], c.wantHeight);
        // count, the bytes (one word), y, x
        EXPECT_EQ(texts[0].words[2], c.wantY);
        EXPECT_EQ(texts[0].words[3], 50);
    }
}

TEST(PainterText, TextsOfThreePixelsOrLessAreLinesOfTheirLength)
{
    struct Case {
        int height, wantEnd, wantHalf;
    };
    // Ten characters become a bar 12 long at height 3 and 6 long at height 2. It reaches half the
    // height to either side of y, 1.5 rounded to 2 or exactly 1, and no font is created for it.
    for (const Case c : {Case{3, 12, 2}, Case{2, 6, 1}}) {
        Painter p;
        EXPECT_EQ(Text(p.g, "abcdefghij", 0, 0, c.height), -1);
        const auto recs = p.Records();
        ASSERT_EQ(Only(recs, kCreateFont).size(), 0u);
        const auto polygons = Only(recs, kPolygon);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(PolygonXRange(polygons[0]), std::pair(0, c.wantEnd));
        EXPECT_EQ(PolygonYRange(polygons[0]), std::pair(-c.wantHalf, c.wantHalf));
    }
    Painter blank;
    // Blanks count as drawn and answer -1, but put no mark into the recording.
    EXPECT_EQ(Text(blank.g, "     ", 0, 0, 2), -1);
    const auto recs = blank.Records();
    for (uint16_t drawing : {kPolygon, kEllipse, kLineTo, kTextOut})
        EXPECT_TRUE(Only(recs, drawing).empty());
}

TEST(PainterText, ASmallTurnedTextIsALineTurnedAsItsLettersWouldRun)
{
    // Escapements turn against the clock on the screen, whose y grows
    // downwards: a text at 90 degrees runs upwards, as its font draws it.
    struct Case {
        int escapement, wantX, wantY;
    };
    // Escapements are in tenths of a degree and the line is 5 long from (100, 100). At 450 both
    // shifts are 5 * 0.707 = 3.54, rounded to 4, and y goes up the screen, which gives (104, 96).
    for (const Case c : {Case{900, 100, 95}, Case{2700, 100, 105}, Case{1800, 95, 100}, Case{450, 104, 96}}) {
        Painter p;
        std::string text = "abcdefghij", font = "Sans";
        EXPECT_EQ(p.g.mText(text, font, 100, 100, 1, 0, c.escapement, 400, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0), -1);
        const auto recs = p.Records();
        const auto lines = Only(recs, kLineTo);
        ASSERT_EQ(lines.size(), 1u) << c.escapement;
        EXPECT_EQ(MovedTo(recs), std::pair(100, 100)) << c.escapement;
        EXPECT_EQ(std::pair(int(lines[0].words[1]), int(lines[0].words[0])), std::pair(c.wantX, c.wantY))
            << c.escapement;
    }
}

TEST(PainterText, SmallTextsAlignInTheirBoxByTheFormat)
{
    struct Case {
        int format, shift;
    };
    // The box is 100 wide and the text 40. Format 1 centres it at (100 - 40) / 2 = 30, format 2
    // sets it to the right at 100 - 40 = 60, and format 5 leaves it at the left edge.
    for (const Case c : {Case{1, 30}, Case{2, 60}, Case{5, 0}}) {
        Painter p;
        p.prop->TextInitWidth(2.0f / 3.0f);   // 20 characters of 2 pixels: 40 pixels
        EXPECT_EQ(Text(p.g, std::string(20, 'x'), 0, 0, 2, c.format, 161, "Sans", 100), -1);
        const auto polygons = Only(p.Records(), kPolygon);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(PolygonXRange(polygons[0]), std::pair(c.shift, c.shift + 40)) << c.format;
    }
}

// Device values near the ends of the Long range (a print factor of a
// billion, a far point, a long text, a wide box) are held there: the text
// still answers as drawn.
TEST(PainterText, SmallTextsNearTheEndsOfTheDeviceRangeAreHeldThere)
{
    struct Case {
        float factor;
        int x, height, escapement, format, bx1, bx2, fixed;
    };
    // The first case has 647 pixels left before 2147483647, fewer than a thousand characters take
    // at height 3. Where the factor is huge a fixed size of 1 to 3 is set, as a height of 5 times
    // a billion would not be a small text.
    for (const Case c : {Case{1, 2147483000, 3, 0, 0, 0, 0, 0}, Case{1, -2147483000, 2, 0, 2, 0, 2147483647, 0},
                         Case{1, 0, 3, 0, 1, -2147483647, 2147483647, 0}, Case{1, 2147483600, 1, 900, 0, 0, 0, 0},
                         Case{1e9f, 5, 0, 0, 0, 0, 0, 3}, Case{1e20f, 5, 0, 0, 0, 0, 0, 2},
                         Case{1e9f, -7, 0, 450, 0, 0, 0, 1}}) {
        Painter p;
        p.g.PrintFactor(c.factor);
        p.prop->FixedSizeText(c.fixed);
        std::string text(1000, 'x'), font = "Sans";
        EXPECT_EQ(p.g.mText(text, font, c.x, 100, c.height, 0, c.escapement, 400, 0, 0, 0, 161, 1, 0, c.format,
                            c.bx1, 0, c.bx2, 0),
                  -1)
            << c.factor << " " << c.x;
    }
}

// Likewise a text drawn with a font: a far point, a tall text or a wide box
// near the ends of the Long range gives a text box held there, not one
// that wraps round to the other end.
TEST(PainterText, FontTextsNearTheEndsOfTheDeviceRangeAreHeldThere)
{
    struct Case {
        int x, y, height, format, bx1, bx2, by1, by2, fixed;
    };
    // In the second case y + height would be 4294966000, and in the third the box is 4294967294
    // wide, both beyond 32 bits. The last has its bottom at -2147483000 + 2147483000 = 0, so the
    // fixed size of 10 puts its top at -10. The test asks for the answer -1, not for the places.
    for (const Case c : {Case{25402661, 100, 20, 1, 0, 2136007900, 0, 0, 0},
                         Case{2147483000, 2147483000, 2147483000, 0, 0, 0, 0, 0, 0},
                         Case{0, 2147483000, 20, 2, -2147483647, 2147483647, -2147483647, 2147483647, 0},
                         Case{5, -2147483000, 2147483000, 0, 0, 0, 0, 0, 10}}) {
        Painter p;
        p.prop->FixedSizeText(c.fixed);
        std::string text = "Ab", font = "Sans";
        EXPECT_EQ(p.g.mText(text, font, c.x, c.y, c.height, 0, 0, 400, 0, 0, 0, 161, 1, 0, c.format, c.bx1, c.by1,
                            c.bx2, c.by2),
                  -1)
            << c.x << " " << c.y;
    }
}

TEST(PainterText, TheFontRecordTakesCharacterSetOneForMinusOneAndCutsLongFaceNames)
{
    Painter p;
    // Set before the texts are drawn, since the face name is stored in the code page of this
    // locale.
    p.settings.currentLcid = 1032;
    const std::string longName(40, 'N');
    Text(p.g, "Ab", 0, 0, 20, 0, -1, longName);
    // The name has 34 bytes in UTF-8 but 32 characters. Cutting it to 31 bytes before the
    // conversion would leave 29 characters; the 31 expected below show that it is converted first
    // and cut afterwards.
    Text(p.g, "Ab", 0, 0, 20, 0, 0, "\xce\x91\xce\x92" + std::string(30, 'x'));   // Greek, then Latin
    const auto fonts = Only(p.Records(), kCreateFont);
    ASSERT_EQ(fonts.size(), 2u);
    // Five 16-bit words fill the first 10 bytes, then come italic, underline, strikeout and the
    // character set. The face name starts at byte 18 and has room for 31 characters and a closing
    // zero.
    EXPECT_EQ(fonts[0].bytes[10 + 3], 1);                 // character set
    auto face = [](const MetaRecord& r) { return std::string(reinterpret_cast<const char*>(&r.bytes[18])); };
    EXPECT_EQ(face(fonts[0]), std::string(31, 'N'));
    EXPECT_EQ(face(fonts[1]).size(), 31u);
    EXPECT_EQ(static_cast<uint8_t>(face(fonts[1])[0]), 0xC1);   // Alpha in the instance's page
}

TEST(PainterText, PatternTextStacksItsLinesDownwards)
{
    Painter p;
    float x = 10, y = 50;
    EXPECT_EQ(p.g.mPatternText("pattern", x, y, 40, 0, 0, 0, 1), -1);
    // The call moves y on past what it drew: two lines of 40 / 2 = 20 take it from 50 to 90 and
    // stand at 50 and 70.
    EXPECT_EQ(y, 90);
    const auto recs = p.Records();
    const auto texts = Only(recs, kTextOut), fonts = Only(recs, kCreateFont);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].words[2], 50);
    EXPECT_EQ(texts[1].words[2], 70);
    for (const MetaRecord& f : fonts)
        EXPECT_EQ(f.words[0], 20);
}

TEST(PainterText, MeasuringGivesTheExtentAndTheTextAfterItsTripThroughTheCodePage)
{
    RenderInstance inst;
    cGraphics g{inst.parts};
    const gdi::HDC dc = gdi::CreateImageDC(10, 10);
    g.hDC(dc);
    std::string text = "Wide", font = "Sans";
    int32_t dx = 0, dy = 0;
    EXPECT_EQ(g.mTextDxDy(text, font, 20, 0, 400, 0, 0, 0, -1, dx, dy), -1);
    // The extent depends on the font the machine supplies, so only lower bounds are asked for.
    EXPECT_GT(dx, 20);
    EXPECT_GT(dy, 10);
    std::string empty;
    // An empty text answers 0 and sets dx to 0, so the width measured before does not linger.
    EXPECT_EQ(g.mTextDxDy(empty, font, 20, 0, 400, 0, 0, 0, -1, dx, dy), 0);
    EXPECT_EQ(dx, 0);
    g.hDC(0);
    gdi::DeleteDC(dc);
}

TEST(PainterText, ASelectedDitheredTextShowsAHatchThroughItsGlyphsAndLeavesNoClip)
{
    RenderInstance inst;
    inst.prop->SelectTextDitherOn(-1);
    cGraphics g{inst.parts};
    const gdi::HDC dc = gdi::CreateImageDC(80, 40);
    g.hDC(dc);
    g.ScaleWidth(79);
    g.ScaleHeight(39);
    std::string text = "HH", font = "Sans";
    // The -1 before the format marks the text as selected, where the Text helper passes 0;
    // together with SelectTextDitherOn it brings the hatch.
    EXPECT_EQ(g.mText(text, font, 5, 5, 30, 0, 0, 700, 0, 0, 0, 161, 1, -1, 0, 0, 0, 0, 0), -1);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            inked += gdi::GetPixel(dc, x, y) != gdi::RGB(255, 255, 255);
    EXPECT_GT(inked, 10);
    // Clearing to black must reach the corner (79, 39), which lies away from the letters; with the
    // glyph clip still set it would stay white.
    EXPECT_EQ(g.ColorCls(0), -1);                         // the clip is gone
    EXPECT_EQ(gdi::GetPixel(dc, 79, 39), 0u);
    g.hDC(0);
    gdi::DeleteDC(dc);
}
