// The painter's shape fill by its pixels on an image DC: vertex rules, the
// flag words, brush, hatch, bit-row, vector and hatch-pattern fills, the
// selection stripes, pictures with their animation frames, and videos.
#include "FillInstance.h"

#include "control/common/LibMath.h"
#include "control/common/LibMetafile.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cMemStream.h"
#include "control/render/cGraphics.h"
#include "control/store/prgSxd4_file.h"
#include "platform/media/Media.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

// The indexes below must map to these colours in the palette that FillInstance sets up, because
// the tests draw with RedIndex and GreenIndex but compare pixels with FillRed and Green. A
// different palette entry would break nearly every pixel check here.
constexpr gdi::COLORREF FillWhite = gdi::RGB(255, 255, 255), FillRed = gdi::RGB(255, 0, 0), Green = gdi::RGB(0, 255, 0);
constexpr int16_t RedIndex = 1, GreenIndex = 3;

// Builds the one-based arrays the painter reads: element 0 is a filler and the first vertex sits
// at index 1. V({10, 90, 90, 10}) therefore has five elements and stands for four vertices, which
// is why callers pass size() - 1 as the count.
std::vector<float> V(std::initializer_list<float> values)
{
    std::vector<float> v{0.0f};
    v.insert(v.end(), values);
    return v;
}

// The corners run from (10, 10) to the right, down and back to the left, without repeating the
// first one, so closing the fourth side is left to the painter. With the border on, the outline
// lies on 10 and 90, and most checks stay a pixel or two inside it.
const std::vector<float> BoxX = V({10, 90, 90, 10}), BoxY = V({10, 10, 90, 90});

// The base class is built first, so parts exists before g takes it. The canvas owns its 100 x 100
// image DC and starts with a white background colour, which is what the checks for untouched
// pixels compare against.
struct Canvas : FillInstance {
    gdi::HDC dc = gdi::CreateImageDC(100, 100);
    cGraphics g{parts};
    Canvas()
    {
        g.hDC(dc);
        g.BackColor(static_cast<int32_t>(FillWhite));
    }
    // The DC is taken out of g before it is deleted, so the painter does not hold a handle that is
    // gone.
    ~Canvas()
    {
        g.hDC(0);
        gdi::DeleteDC(dc);
    }
    // The count comes from x alone, so both arrays must have the same length. The fill is passed
    // by reference because the painter may write to it, as it does with an unknown type. The
    // selected and erase switches are 0 for off and -1 for on, and a result of 0 means that the
    // fill was refused or failed.
    int16_t Fill(KeloFill_t& f, const std::vector<float>& x, const std::vector<float>& y, int16_t style = 0,
                 int16_t selected = 0, int16_t erase = 0, int32_t shapeType = 0)
    {
        return g.mFillPolygon(x, y, static_cast<int32_t>(x.size() - 1), f, shapeType, RedIndex, 1, style, selected,
                              erase);
    }
    gdi::COLORREF At(int x, int y) { return gdi::GetPixel(dc, x, y); }
    // Both corners are included: 0 to 99 in each direction covers 100 x 100 = 10000 pixels, and 12
    // to 88 covers 77 x 77.
    int Count(gdi::COLORREF c, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += At(x, y) == c;
        return n;
    }
};

// Lines and set bits come out red and the colour behind them green, so a test can tell pattern,
// pattern background and untouched white apart. The hatch index keeps its default, and tests that
// need another one set it on the result.
KeloFill_t FillOf(uint8_t type, int32_t flags = 0, std::string pattern = {})
{
    KeloFill_t f;
    f.iType = type;
    f.iInForeColor = RedIndex;
    f.iInBackColor = GreenIndex;
    f.lFlags = flags;
    f.sPattern = std::move(pattern);
    return f;
}

} // namespace

TEST(ShapeFill, FlagsCountsAndVertexRules)
{
    Canvas c;
    // This flag word makes the painter return 0 without changing a pixel. The in-progress mark in
    // dim has to be down on this early way out as well, since a mark left up would outlast the
    // call.
    KeloFill_t both = FillOf(Solid_f, 0x1800);
    EXPECT_EQ(c.Fill(both, BoxX, BoxY), 0);
    EXPECT_EQ(c.Count(FillWhite, 0, 0, 99, 99), 10000);
    EXPECT_FALSE(c.dim->IsFillPolygon);

    // One corner and the anchor leave no outline.
    KeloFill_t symbol = FillOf(ExVector_f);
    // The last vertex of a symbol shape is its anchor and not a corner, so two vertices leave one
    // corner, which is too few for an outline.
    EXPECT_EQ(c.Fill(symbol, V({10, 50}), V({10, 50})), 0);

    // A point shape of one vertex is a border segment of no length.
    KeloFill_t solid = FillOf(Solid_f);
    // The border of a point goes through links as a segment whose two ends are the same vertex, so
    // checking x1 of the start and y2 of the end covers both ends.
    EXPECT_NE(c.Fill(solid, V({50}), V({40}), 1, 0, 0, Point_s), 0);
    ASSERT_EQ(c.links.segments.size(), 1u);
    EXPECT_EQ(c.links.segments[0].x1, 50);
    EXPECT_EQ(c.links.segments[0].y2, 40);

    // A fill type the painter does not know is solid, and written back as 0.
    KeloFill_t unknown = FillOf(9);
    EXPECT_NE(c.Fill(unknown, BoxX, BoxY), 0);
    EXPECT_EQ(unknown.iType, 0);
    EXPECT_EQ(c.At(50, 50), FillRed);
}

TEST(ShapeFill, ARepeatedClosingVertexIsDroppedUnlessDrawnAsPolyline)
{
    Canvas c;
    // A repeated vertex leaves no trace in the pixels, so the test counts the snap objects that
    // the painter registers while snapping is on.
    c.prop->AutoOSnap(1);
    auto snaps = std::make_shared<cAutoOSnap>();
    c.prop->oAutoOSnap = snaps;
    const std::vector<float> x = V({10, 90, 90, 10}), y = V({10, 10, 90, 10});
    KeloFill_t closed = FillOf(No_f);
    c.Fill(closed, x, y);
    // The fourth vertex (10, 10) equals the first, so three are left. The counter is not reset
    // between the two fills: the polyline keeps all four vertices and brings it to 3 + 4 = 7.
    EXPECT_EQ(snaps->m_MaxOsnapObjects, 3);
    KeloFill_t open = FillOf(No_f, fPolylineOn);
    c.Fill(open, x, y);
    EXPECT_EQ(snaps->m_MaxOsnapObjects, 3 + 4);
}

TEST(ShapeFill, BorderOffFillsOnlyInsideAndDrawsNoOutline)
{
    Canvas c;
    const std::vector<float> x = V({10, 90, 10}), y = V({10, 10, 90});
    KeloFill_t f = FillOf(Solid_f, fBorderOff);
    ASSERT_NE(c.Fill(f, x, y), 0);
    const std::vector<gdi::Point> pts{{10, 10}, {90, 10}, {10, 90}};
    // The region is built from the same three corners, so it settles which edge pixels belong to
    // the triangle. Any painted pixel that it does not contain must have come from a border or
    // from a fill that was not clipped.
    const gdi::HRGN inside = gdi::CreatePolygonRgn(pts, gdi::WINDING);
    int outside = 0;
    for (int py = 0; py < 100; ++py)
        for (int px = 0; px < 100; ++px)
            if (!gdi::PtInRegion(inside, px, py) && c.At(px, py) != FillWhite)
                ++outside;
    gdi::DeleteObject(inside);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(c.At(20, 20), FillRed);
    EXPECT_EQ(c.At(11, 50), FillRed); // the fill, not a border in another colour
}

TEST(ShapeFill, SelectedPatternGetsStripesEightPixelsApartTextShapesNone)
{
    Canvas c;
    // Eight bytes of 0xFF set every bit of the pattern, so the inside is plain red and any other
    // colour on it must be a stripe.
    KeloFill_t f = FillOf(Pattern_f, 0, std::string(8, '\xFF'));
    ASSERT_NE(c.Fill(f, BoxX, BoxY, 0, -1), 0);
    const auto stripe = static_cast<gdi::COLORREF>(c.prop->GetPalColorHdc(c.prop->ColorBackgroundIndex()));
    // If the stripe colour were the fill's red, the row check below could not tell a stripe from
    // the fill, so the test stops here in that case.
    ASSERT_NE(stripe, FillRed);
    // Rows 11, 19, 27 and so on up to 83 are stripes. The first lies one pixel below the top edge
    // at 10, and all other rows down to 89 must keep the pattern.
    for (int y = 11; y < 90; ++y)
        EXPECT_EQ(c.At(50, y) == stripe, (y - 11) % 8 == 0) << y;

    Canvas t;
    KeloFill_t text = FillOf(Text_f, 0, "text");
    t.Fill(text, BoxX, BoxY, 0, -1);
    EXPECT_EQ(t.Count(stripe, 12, 11, 88, 11), 0);
}

// A turned shape seen close up: its fill clipped to the polygon still
// covers what of it the picture shows, however far its corners lie.
TEST(ShapeFill, ClippedFillsOfATurnedShapeFarPastThePictureStillShow)
{
    // With r = 40 the shape is a diamond inside the picture: (15, 15) is 35 + 35 = 70 away from
    // the centre and (99, 50) is 49 away, both more than 40, so both stay white. With the larger
    // values the diamond covers the whole picture and the same pixels must be red, although the
    // corners are far outside what a 16-bit coordinate can hold.
    for (const float r : {40.0f, 1e5f, 1e8f}) {
        Canvas c;
        KeloFill_t f = FillOf(Solid_f, fBorderOff);
        ASSERT_NE(c.Fill(f, V({50, 50 + r, 50, 50 - r}), V({50 - r, 50, 50 + r, 50})), 0) << r;
        EXPECT_EQ(c.At(50, 50), FillRed) << r;
        EXPECT_EQ(c.At(15, 15), r > 40 ? FillRed : FillWhite) << r;
        EXPECT_EQ(c.At(99, 50), r > 40 ? FillRed : FillWhite) << r;
    }
}

TEST(ShapeFill, HatchBrushBitRowsAndErasing)
{
    Canvas c;
    KeloFill_t cross = FillOf(Pattern_f);
    // With an empty pattern string the hatch index picks the brush, and the pattern bytes used
    // elsewhere are not involved.
    cross.lHatchIndex = gdi::HS_CROSS;
    ASSERT_NE(c.Fill(cross, BoxX, BoxY), 0);
    bool fullRow = false, fullColumn = false;
    // The scan looks for some full row and some full column of 60 red pixels instead of naming a
    // position, so the test does not depend on where the brush pattern starts.
    for (int i = 20; i < 80; ++i) {
        fullRow = fullRow || c.Count(FillRed, 20, i, 79, i) == 60;
        fullColumn = fullColumn || c.Count(FillRed, i, 20, i, 79) == 60;
    }
    EXPECT_TRUE(fullRow && fullColumn);
    EXPECT_GT(c.Count(Green, 20, 20, 79, 79), 1000);

    // Twelve rows: the first eight repeat, the last four are not used.
    Canvas rows;
    KeloFill_t twelve = FillOf(Pattern_f, 0, std::string(8, '\xFF') + std::string(4, '\0'));
    ASSERT_NE(rows.Fill(twelve, BoxX, BoxY), 0);
    // If all twelve rows repeated, the 60 rows checked would hold five rounds with eight red rows
    // each, which makes 40. Only a period of eight gives 60.
    EXPECT_EQ(rows.Count(FillRed, 50, 20, 50, 79), 60);

    // Erasing a solid shape fills it, whatever its flags and border say.
    Canvas erase;
    KeloFill_t solid = FillOf(Solid_f, fBackgroundOn);
    // The same flags are drawn twice, here with erase on and further down with it off. Without
    // erasing, the background flag leaves a solid shape's inside white, so the red here can come
    // only from the erase switch.
    ASSERT_NE(erase.Fill(solid, BoxX, BoxY, 1, 0, -1), 0);
    EXPECT_EQ(erase.At(50, 50), FillRed);
    KeloFill_t kept = FillOf(Solid_f, fBackgroundOn);
    Canvas outline;
    outline.Fill(kept, BoxX, BoxY, 1, 0, 0);
    EXPECT_EQ(outline.At(50, 50), FillWhite);
}

namespace {

// Packs a Single into the four bytes the pattern strings use, under default settings. Whole
// numbers go through another helper that puts the high byte first, so the two must not be swapped
// when a pattern is put together.
std::string FillSingle(float v)
{
    return LibMath::SingleToBin4(LibMath::Settings{}, v);
}

// A vector pattern under the identity matrix: its steps across and up,
// then its segments (x1, y1, x2, y2 each).
std::string IdentityVectorPattern(float stepX, float stepY, std::initializer_list<float> segments)
{
    // The string holds nine Singles for the matrix (36 bytes), two for the steps (8 bytes) and 16
    // bytes for each segment. No segment count is written, so the length has to tell the reader
    // how many there are.
    std::string v;
    for (float m : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        v += FillSingle(m);
    v += FillSingle(stepX) + FillSingle(stepY);
    for (float p : segments)
        v += FillSingle(p);
    return v;
}

} // namespace

TEST(ShapeFill, VectorTilesRepeatEveryPatternWidthAndSolidHatchFills)
{
    Canvas c;
    // Identity matrix, steps 0, two segments: a corner 10 x 10.
    std::string v = IdentityVectorPattern(0, 0, {0, 0, 10, 0, 0, 0, 0, 10});
    KeloFill_t vector = FillOf(Vector_f, 0, v);
    ASSERT_NE(c.Fill(vector, BoxX, BoxY), 0);
    // Steps of 0 fall back to the size of the pattern, here 10 x 10, so the corner repeats from
    // the box's edge at 10 and its lines land on 10, 20, 30 and so on. Pixel (35, 35) lies in the
    // middle of a tile.
    EXPECT_EQ(c.At(30, 35), FillRed);   // a vertical line every 10 px from x = 10
    EXPECT_EQ(c.At(35, 30), FillRed);   // a horizontal one every 10 px from y = 10
    EXPECT_EQ(c.At(35, 35), FillWhite);

    Canvas s;
    // The order is name length, name, a Long of 0, rotation 0, scale 1, line count 1, then the
    // five Singles of that line with a spacing of 1, and a dash count of 0. Every one of the 60 x
    // 60 = 3600 pixels checked must be red.
    const std::string solid = LibMath::LongToBin4HiFirst(5) + "SOLID" + LibMath::LongToBin4HiFirst(0) + FillSingle(0) +
                              FillSingle(1) + LibMath::LongToBin4HiFirst(1) + FillSingle(0) + FillSingle(0) + FillSingle(0) +
                              FillSingle(0) + FillSingle(1) + LibMath::LongToBin4HiFirst(0);
    KeloFill_t hatch = FillOf(PatACAD_f, 0, solid);
    ASSERT_NE(s.Fill(hatch, BoxX, BoxY), 0);
    EXPECT_EQ(s.Count(FillRed, 20, 20, 79, 79), 3600);
}

// Margins move a vector-filled shape on the page and leave its tiling
// alone: the tiles keep the pattern's steps (or its width, for steps of 0).
TEST(ShapeFill, VectorTilesKeepTheirStepsUnderMargins)
{
    struct Case {
        float stepX, stepY;
    };
    // The first case takes the steps from the pattern's width. The second uses steps of 16 and 12,
    // which are larger than the 10 x 10 drawing and differ between the axes, so a mix-up of the
    // two would show.
    for (const Case k : {Case{0, 0}, Case{16, 12}}) {
        std::string v = IdentityVectorPattern(k.stepX, k.stepY, {0, 0, 10, 0, 0, 0, 0, 10});
        Canvas plain, moved;
        moved.g.LeftMargin(5);
        moved.g.TopMargin(3);
        KeloFill_t a = FillOf(Vector_f, 0, v), b = FillOf(Vector_f, 0, v);
        ASSERT_NE(plain.Fill(a, BoxX, BoxY), 0);
        ASSERT_NE(moved.Fill(b, BoxX, BoxY), 0);
        int differ = 0;
        // Each inner pixel of the plain canvas is compared with the one 5 to the right and 3 down
        // on the moved canvas. The largest position read is (94, 92), which is still on the
        // picture.
        for (int y = 11; y <= 89; ++y)
            for (int x = 11; x <= 89; ++x)
                differ += plain.At(x, y) != moved.At(x + 5, y + 3);
        EXPECT_EQ(differ, 0) << k.stepX;
        // Two blank canvases would also agree, so this makes sure that the pattern was drawn at
        // all.
        EXPECT_GT(plain.Count(FillRed, 11, 11, 89, 89), 100) << k.stepX;
    }
}

// The selection stripes of a shape drawn with margins or a print factor lie
// where they lie without them, moved or scaled with the shape.
TEST(ShapeFill, SelectionStripesFollowTheShapeUnderMarginsAndPrintFactor)
{
    Canvas plain;
    KeloFill_t a = FillOf(Solid_f);
    ASSERT_NE(plain.Fill(a, V({10, 40, 40, 10}), V({10, 10, 40, 40}), 0, -1), 0);
    // Row 11 is the first stripe row below the top edge at 10. The colour is read from the plain
    // picture, and the check after it makes sure that it is not just the fill.
    const gdi::COLORREF stripe = plain.At(25, 11);
    ASSERT_NE(stripe, FillRed);
    struct Case {
        float factor;
        int left, top;
    };
    // The cases cover margins alone, a factor alone and both together. In the last one the margins
    // are added after scaling and are not scaled themselves: the left edge is 10 * 2 + 4 = 24 and
    // the top is 10 * 2 + 6 = 26.
    for (const Case k : {Case{1, 5, 3}, Case{2, 0, 0}, Case{2, 4, 6}}) {
        Canvas moved;
        moved.g.PrintFactor(k.factor);
        moved.g.LeftMargin(k.left);
        moved.g.TopMargin(k.top);
        KeloFill_t b = FillOf(Solid_f);
        ASSERT_NE(moved.Fill(b, V({10, 40, 40, 10}), V({10, 10, 40, 40}), 0, -1), 0);
        // Stripes start a pixel below the top and repeat every 8 pixels,
        // from the left edge to the right one.
        const int left = static_cast<int>(10 * k.factor) + k.left, top = static_cast<int>(10 * k.factor) + k.top;
        // With factor 2 and margins 4 and 6 the right edge is 84, stripes are due on rows 27 and
        // 35, and columns 25 to 82 give 84 - 24 - 2 = 58 pixels. The stripe distance stays at 8
        // pixels and does not grow with the factor, so row 31 has none.
        const int right = static_cast<int>(40 * k.factor) + k.left;
        for (int y : {top + 1, top + 9})
            EXPECT_EQ(moved.Count(stripe, left + 1, y, right - 2, y), right - left - 2) << k.factor << " " << y;
        EXPECT_EQ(moved.Count(stripe, left + 1, top + 5, right - 2, top + 5), 0) << k.factor;
    }
}

// A selected shape seen close up reaches billions of rows past the picture:
// its stripes on the picture lie on the rows the whole shape gives them.
TEST(ShapeFill, SelectionStripesOfAShapeFarPastThePictureKeepTheirRows)
{
    struct Case {
        float top, bottom;
    };
    // Both large values fit into 32 bits, but the height of the last shape, 4.2 billion rows, does
    // not. Stepping through its stripes from the top would also take far too long, so the first
    // visible row has to be worked out.
    for (const Case k : {Case{10, 90}, Case{10, 2.1e9f}, Case{-2.1e9f, 90}, Case{-2.1e9f, 2.1e9f}}) {
        Canvas c;
        KeloFill_t f = FillOf(Solid_f);
        ASSERT_NE(c.Fill(f, BoxX, V({k.top, k.top, k.bottom, k.bottom}), 0, -1), 0) << k.top;
        const auto stripe = static_cast<gdi::COLORREF>(c.prop->GetPalColorHdc(c.prop->ColorBackgroundIndex()));
        // For a top of 10 the first stripe is row 11, so rows 27 and 35 are striped. For a top of
        // -2100000000 it is row -2099999999, which puts the visible stripes on rows 25, 33 and so
        // on. Starting again from the picture's edge would give other rows.
        const int64_t first = std::lrint(k.top) + 1;
        for (int y = 20; y < 80; ++y)
            EXPECT_EQ(c.At(50, y) == stripe, ((y - first) % 8 + 8) % 8 == 0) << k.top << " " << y;
    }
}

// A vector-filled shape seen close up reaches far past the picture: only
// the tiles that reach into it are drawn, on the grid of the whole shape,
// and a tiling the repaint cannot afford is refused rather than drawn for
// ever.
TEST(ShapeFill, VectorTilesPastThePictureAreLeftOutAndTooManyRefused)
{
    std::string v = IdentityVectorPattern(0, 0, {0, 0, 10, 0, 0, 0, 0, 10});
    Canvas near, far;
    KeloFill_t small = FillOf(Vector_f, 0, v), huge = FillOf(Vector_f, 0, v);
    ASSERT_NE(near.Fill(small, BoxX, BoxY), 0);
    // Ten million tiles each way, the grid still on every tenth pixel.
    ASSERT_NE(far.Fill(huge, V({-1e8f, 90, 90, -1e8f}), V({-1e8f, -1e8f, 90, 90})), 0);
    // Counted in steps of 10 from -100000000, the grid passes through 0, so column 0 and row 0
    // carry lines. The small shape starts at 10 and lies on the same grid, which is why the two
    // red counts further down can be compared directly.
    EXPECT_EQ(far.At(0, 35), FillRed);
    EXPECT_EQ(far.At(35, 0), FillRed);
    EXPECT_EQ(far.At(35, 35), FillWhite);
    EXPECT_EQ(far.Count(FillRed, 11, 11, 89, 89), near.Count(FillRed, 11, 11, 89, 89));

    // A step of one pixel over a large picture: a million tiles.
    std::string dense = IdentityVectorPattern(1, 1, {0, 0, 1, 0});
    Canvas big;
    // The shape is 1080 pixels wide and high, so a step of 1 needs about 1080 x 1080 = 1166400
    // tiles, all of them on this picture. Leaving out invisible tiles cannot reduce the work, and
    // the fill has to be refused before it draws.
    gdi::HDC wide = gdi::CreateImageDC(1100, 1100);
    big.g.hDC(wide);
    KeloFill_t fine = FillOf(Vector_f, 0, dense);
    EXPECT_EQ(big.Fill(fine, V({10, 1090, 1090, 10}), V({10, 10, 1090, 1090})), 0);
    EXPECT_EQ(gdi::GetPixel(wide, 500, 500), FillWhite);
    EXPECT_FALSE(big.dim->IsFillPolygon);
    // The canvas gets its own DC back before the large one is deleted, so g is not left with a
    // deleted handle.
    big.g.hDC(big.dc);
    gdi::DeleteDC(wide);
}

TEST(ShapeFill, AFailedHatchPutsTheDcBack)
{
    Canvas c;
    c.g.ForeColor(static_cast<int32_t>(Green));
    // The brush and the green pen colour are noted before the fill, because a hatch that fails
    // half way has already had the chance to change both.
    const gdi::HGDIOBJ brush = gdi::GetCurrentObject(c.dc, gdi::OBJ_BRUSH);
    // A hatch line with a spacing of 0 cannot be drawn.
    const std::string flat = LibMath::LongToBin4HiFirst(1) + "F" + LibMath::LongToBin4HiFirst(0) + FillSingle(0) +
                             FillSingle(1) + LibMath::LongToBin4HiFirst(1) + FillSingle(0) + FillSingle(0) + FillSingle(0) +
                             FillSingle(0) + FillSingle(0) + LibMath::LongToBin4HiFirst(0);
    KeloFill_t hatch = FillOf(PatACAD_f, 0, flat);
    EXPECT_EQ(c.Fill(hatch, BoxX, BoxY), 0);
    EXPECT_FALSE(c.dim->IsFillPolygon);
    EXPECT_EQ(c.g.ForeColor(), static_cast<int32_t>(Green));
    EXPECT_EQ(gdi::GetCurrentObject(c.dc, gdi::OBJ_BRUSH), brush);
    // Row 95 is below the box, so a clip to the polygon that was left behind would hide this line.
    // LineTo leaves out its end point, so the line covers columns 0 to 98, which is 99 pixels, and
    // their green shows that the pen is back too.
    gdi::MoveToEx(c.dc, 0, 95);
    gdi::LineTo(c.dc, 99, 95); // outside the shape: no clip left behind
    EXPECT_EQ(c.Count(Green, 0, 95, 98, 95), 99);
}

namespace {

// Pixels of the image that are not white and lie outside the region.
int SpilledPixels(const QImage& img, gdi::HRGN inside)
{
    // Image pixels are tested against the region without any scaling, so the image must be as
    // large as the picture for which the region was made.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255) && !gdi::PtInRegion(inside, x, y) ? 1 : 0;
    return n;
}

} // namespace

TEST(ShapeFill, BorderOffOnAMetafileKeepsItsClipWhenSavedPlayedAndConverted)
{
    Canvas c;
    const std::vector<float> x = V({10, 90, 10}), y = V({10, 10, 90});
    const gdi::HDC rec = gdi::CreateMetaFile();
    // A second painter records into the metafile, because the canvas's own one is tied to its
    // image DC. It shares the parts but has its own state, so its background colour is set again.
    cGraphics g{c.parts};
    g.hDC(rec);
    g.BackColor(static_cast<int32_t>(FillWhite));
    KeloFill_t f = FillOf(Solid_f, fBorderOff);
    ASSERT_NE(g.mFillPolygon(x, y, 3, f, 0, RedIndex, 1, 0, 0, 0), 0);
    // The painter lets go of the recording DC before CloseMetaFile ends it and turns it into a
    // metafile handle.
    g.hDC(0);
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
    QTemporaryDir dir;
    const std::string wmf = dir.path().toStdString() + "/triangle.wmf";
    ASSERT_TRUE(LibMetafile::SaveAsPlaceableWMF(wmf, mf, 100, 100, gdi::MM_ANISOTROPIC));
    // From here on the file is all that is left of the drawing, so the checks below see what was
    // saved and not the recording in memory.
    gdi::DeleteMetaFile(mf);

    const std::vector<gdi::Point> pts{{10, 10}, {90, 10}, {10, 90}};
    const gdi::HRGN inside = gdi::CreatePolygonRgn(pts, gdi::WINDING);
    // Played back from the file into a box of its size.
    const gdi::HMETAFILE back = LibMetafile::LoadWMFFile(wmf);
    ASSERT_NE(back, 0);
    const gdi::HDC dc = gdi::CreateImageDC(100, 100);
    ASSERT_TRUE(LibMetafile::PlayMetafileInRect(dc, 0, 0, 100, 100, back, gdi::MM_ANISOTROPIC));
    const QImage played = gdi::ImageOf(dc);
    EXPECT_EQ(SpilledPixels(played, inside), 0);
    // The long side of the triangle runs along x + y = 100. The points (20, 20) and (60, 30) add
    // up to 40 and 90 and lie inside, while (70, 70) adds up to 140 and must be untouched.
    EXPECT_EQ(played.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(played.pixel(60, 30), qRgb(255, 0, 0));
    EXPECT_EQ(played.pixel(70, 70), qRgb(255, 255, 255));
    gdi::DeleteMetaFile(back);
    gdi::DeleteDC(dc);

    // Converted by an outside reader (the install script installs it). It
    // ignores clip regions and stretches what it draws over its picture, so
    // the triangle's right angle is the picture's top left corner and its
    // long side the diagonal; its drawing is smoothed along the edges.
    const QString converter = QStandardPaths::findExecutable("wmf2svg");
    // Without the converter the test fails and is not skipped, so a machine that lacks it cannot
    // pass unnoticed.
    ASSERT_FALSE(converter.isEmpty()) << "wmf2svg (libwmf-bin) is not installed";
    const QString svg = dir.path() + "/triangle.svg";
    QProcess run;
    run.start(converter, {"-o", svg, QString::fromStdString(wmf)});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    const QSize size = renderer.defaultSize();
    ASSERT_GT(size.width(), 50);
    QImage drawn(size, QImage::Format_RGB32);
    // The new image has undefined contents, and what the SVG does not paint keeps the colour below
    // it. White is needed for the comparison with white further down.
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        renderer.render(&p);
    }
    // Divided by width times height, the condition reads px / width + py / height > 1 + 2 /
    // height, so a pixel counts when it lies more than two rows below the diagonal. On a 100 x 100
    // picture that means px + py > 102. The two rows leave room for smoothed edges.
    int spilled = 0;
    for (int py = 0; py < size.height(); ++py)
        for (int px = 0; px < size.width(); ++px)
            if (px * size.height() + py * size.width() > size.width() * size.height() + 2 * size.width() &&
                drawn.pixel(px, py) != qRgb(255, 255, 255))
                ++spilled;
    EXPECT_EQ(spilled, 0);
    // The samples are taken at fractions of the picture because its size is the converter's
    // choice. They add up to 2/5 and 4/5, both below 1, and so lie on the filled side of the
    // diagonal.
    EXPECT_EQ(drawn.pixel(size.width() / 5, size.height() / 5), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(size.width() * 3 / 5, size.height() / 5), qRgb(255, 0, 0));
    gdi::DeleteObject(inside);
}

namespace {

// A bundle of three metafiles (red, green, blue) in the \WMF store under
// "ANIM", and the redraw cache.
struct PictureCanvas : Canvas {
    // The parts keep plain pointers to these two stores, so the painter reads pictures from the
    // first and leaves animation frames in the second. Tests look into the second directly to see
    // what was cached.
    cMemStream wmf, redraw;
    PictureCanvas()
    {
        parts.WMFMem = &wmf;
        parts.RedrawMem = &redraw;
        rt::OneBased<std::string> files;
        int i = 0;
        for (gdi::COLORREF colour : {FillRed, Green, gdi::RGB(0, 0, 255)}) {
            const std::vector<uint8_t> b = FilledMetafile(colour);
            files.Add(Work("f" + std::to_string(++i) + ".wmf"));
            // The list is one-based, so UBound is the path just added. The file object goes out of
            // scope at the end of each round and closes, which writes its bytes out before the
            // packer reads them.
            QFile f(QString::fromStdString(files[files.UBound()]));
            f.open(QIODevice::WriteOnly);
            f.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
        }
        const std::string bundle = Work("anim.aaf");
        EXPECT_TRUE(prgSxd4::PackFilesToAAF(files, bundle));
        QFile f(QString::fromStdString(bundle));
        f.open(QIODevice::ReadOnly);
        // The bundle is stored under the key made from the bare name, so a fill whose pattern is
        // "ANIM" finds it. Its first picture is the red one, which the tests use to recognise the
        // first frame.
        wmf.PushData(prgSxd4::MetafileStreamKey("ANIM"), rt::Variant(f.readAll()));
    }
};

} // namespace

TEST(PictureFill, MissingPictureLeavesTheOutlineAndBundlesLeaveFrames)
{
    PictureCanvas c;
    KeloFill_t missing = FillOf(WMF_f, 0, "NONE");
    c.Fill(missing, BoxX, BoxY);
    EXPECT_EQ(c.At(50, 50), FillWhite);
    EXPECT_NE(c.At(50, 10), FillWhite);

    // With animation off, a bundle is drawn as its first picture and leaves nothing in the redraw
    // cache. This has to run before animation is turned on, as the cache is empty only until then.
    c.prop->AnimationOn(0);
    KeloFill_t anim = FillOf(WMF_f, 0, "ANIM");
    ASSERT_NE(c.Fill(anim, BoxX, BoxY), 0);
    EXPECT_EQ(c.At(50, 50), FillRed);
    EXPECT_EQ(c.redraw.MaxItems(), 0);

    c.prop->AnimationOn(-1);
    // The second pass draws the same shape again and must replace its three frames. If it added
    // them, the cache would hold six entries.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_NE(c.Fill(anim, BoxX, BoxY), 0);
        ASSERT_EQ(c.redraw.MaxItems(), 3);
    }
    EXPECT_EQ(c.redraw.ExtraMemData().toLong(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(c.redraw.EntryAt(i)->id.rfind("[" + std::to_string(i) + "][ANIM]", 0), 0u);
    // The trailer: 2 x 4 + 7 Longs, the last one the point count.
    const QByteArray entry = c.redraw.EntryAt(1)->value.toBytes();
    ASSERT_GE(entry.size(), 60);
    const auto* tail = reinterpret_cast<const uint8_t*>(entry.constData()) + entry.size() - 60;
    // Puts four bytes together with the lowest first, k being the index of the Long. The trailer
    // has 15 Longs, so it starts 60 bytes before the end and its last index is 14. The size check
    // above keeps the pointer inside the entry.
    auto longAt = [tail](int k) { return tail[4 * k] | tail[4 * k + 1] << 8 | tail[4 * k + 2] << 16 | tail[4 * k + 3] << 24; };
    EXPECT_EQ(longAt(0), 10);  // min x of the box
    EXPECT_EQ(longAt(12), 1);  // clipped
    EXPECT_EQ(longAt(13), 8);  // played anisotropic
    EXPECT_EQ(longAt(14), 4);
}

TEST(Videos, EachPlayOpensTheNextAliasAndClsClosesThemAll)
{
    FillInstance k;
    cGraphics g{k.parts};
    const gdi::HDC dc = gdi::CreateImageDC(50, 50);
    g.hDC(dc);
    std::vector<std::string> sent;
    // The test compares command strings, so playback is off and an observer collects each command.
    // The observer holds a reference to the local list and must be removed before the test
    // returns.
    media::SetPlayback(false);
    media::SetCommandObserver([&](const std::string& s) { sent.push_back(s); });
    const std::vector<uint8_t> none;
    // The box is given by its corners, while the put command takes a width and height: 110 - 10 =
    // 100 and 70 - 20 = 50. Each play sends three commands (open, put, play), so two plays give
    // six.
    EXPECT_EQ(g.PlayByteAVI(dc, 10, 20, 110, 70, 0, 0, none, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(g.PlayByteAVI(dc, 0, 0, 5, 5, 0, 0, none, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(g.AviCount, 2);
    ASSERT_EQ(sent.size(), 6u);
    // The text searched for is 38 characters long, so finding it at size - 38 means that the open
    // command ends with it. What comes before is not compared.
    EXPECT_EQ(sent[0].find("Alias video1 parent 0 Style 1073741824"), sent[0].size() - 38);
    EXPECT_EQ(sent[1], "put video1 window at 10 20 100 50");
    EXPECT_EQ(sent[2], "play video1");
    EXPECT_EQ(sent[5], "play video2");
    // The names are copied before Cls, so the test can still look for the files afterwards. The
    // list is one-based like the aliases: entry 1 belongs to video1.
    const std::vector<std::string> files = g.AviFiles;
    for (int i = 1; i <= 2; ++i)
        EXPECT_TRUE(QFile::exists(QString::fromStdString(files[static_cast<size_t>(i)])));
    sent.clear();
    std::string tile;
    g.Cls(tile);
    EXPECT_EQ(sent, (std::vector<std::string>{"close video1", "close video2"}));
    for (int i = 1; i <= 2; ++i)
        EXPECT_FALSE(QFile::exists(QString::fromStdString(files[static_cast<size_t>(i)])));
    sent.clear();
    // After Cls the numbering starts again, so the next video is video1 and not video3.
    g.PlayByteAVI(dc, 0, 0, 5, 5, 0, 0, none, 0, 0, 0, 0, 0);
    EXPECT_EQ(sent[2], "play video1");
    // The last video is closed while the observer is still set and the DC still exists. After that
    // the observer, the DC link and the DC go in this order.
    g.ClearAVIVideos();
    media::SetCommandObserver(nullptr);
    g.hDC(0);
    gdi::DeleteDC(dc);
}

namespace {

std::string HatchLong(int32_t v)
{
    return LibMath::LongToBin4HiFirst(v);
}

// One hatch line of angle 0 through the origin, lines `spacing` apart,
// with the dashes given; rotation and scale of the whole pattern.
std::string OneLineHatch(float rotation, float scale, float spacing, std::initializer_list<float> dashes)
{
    // The string starts with the name length, the name, a Long of 0, the rotation, the scale and
    // the number of lines. Five Singles for the line follow, with the spacing last.
    std::string s = HatchLong(1) + "L" + HatchLong(0) + FillSingle(rotation) + FillSingle(scale) + HatchLong(1);
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, spacing})
        s += FillSingle(v);
    // The dash count comes before the dashes, and a count of 0 stands for an unbroken line.
    // Positive lengths are drawn and negative ones are gaps.
    s += HatchLong(static_cast<int32_t>(dashes.size()));
    for (float d : dashes)
        s += FillSingle(d);
    return s;
}

// A symbol pattern of one polyline element (pen colour: the fill's).
std::string OneTickSymbols(float scale, float cellW, float cellH, std::initializer_list<float> coords)
{
    // The cell size follows the scale, and then come the element count and the element itself. Its
    // kind takes two bytes with the low one first, and the string is built with an explicit length
    // because the zero byte would otherwise end it. The count before the coordinates is of numbers
    // and not of points: {2, 2, 2, 8} gives 4.
    std::string s = FillSingle(0) + FillSingle(0) + HatchLong(1) + "S" + HatchLong(0) + std::string(2, '\0');
    for (float v : {0.0f, scale, 0.0f, 0.0f, cellW, cellH})
        s += FillSingle(v);
    s += HatchLong(1);
    s += std::string("\x01\x00", 2) + HatchLong(-1) + HatchLong(1) + HatchLong(0) + HatchLong(-1);
    s += HatchLong(static_cast<int32_t>(coords.size()));
    for (float c : coords)
        s += FillSingle(c);
    return s;
}

} // namespace

TEST(ShapeFillPixels, BitRowsPutBitSevenLeftAndRepeatEveryRowCount)
{
    Canvas c;
    // Two rows of pattern bytes: the first has only its highest bit set and the second is empty.
    // Even picture rows therefore show one red pixel in eight and odd rows are all green. Columns
    // 16, 24 and so on are red although the box starts at 10, so the pattern is aligned with the
    // picture and not with the shape.
    KeloFill_t left = FillOf(Pattern_f, 0, std::string(1, '\x80') + std::string(1, '\0'));
    ASSERT_NE(c.Fill(left, BoxX, BoxY), 0);
    for (int x = 16; x < 80; ++x) {
        EXPECT_EQ(c.At(x, 32) == FillRed, x % 8 == 0) << x;
        EXPECT_EQ(c.At(x, 33), Green) << x;
    }
}

TEST(ShapeFillPixels, HatchStylesHorizontalAndVerticalShowTheBackColourBetween)
{
    for (int style : {0, 1}) {
        Canvas c;
        KeloFill_t f = FillOf(Pattern_f);
        f.lHatchIndex = style;
        ASSERT_NE(c.Fill(f, BoxX, BoxY), 0);
        // The hatch lines run every 8 pixels.
        std::vector<int> lines;
        int across = 0;
        for (int i = 20; i < 80; ++i) {
            const int along = style == 0 ? c.Count(FillRed, 20, i, 79, i) : c.Count(FillRed, i, 20, i, 79);
            if (along == 60)
                lines.push_back(i);
            // Counts full lines in the other direction, which must stay at 0. This tells a
            // horizontal or vertical hatch from a crossed one.
            across += (style == 0 ? c.Count(FillRed, i, 20, i, 79) : c.Count(FillRed, 20, i, 79, i)) == 60;
        }
        ASSERT_GE(lines.size(), 7u) << style;
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i] - lines[i - 1], 8) << style;
        EXPECT_EQ(across, 0) << style;
        // The 60 positions scanned hold at most eight hatch lines, which leaves at least 52 x 60 =
        // 3120 green pixels.
        EXPECT_GT(c.Count(Green, 20, 20, 79, 79), 3000) << style;
    }
}

TEST(ShapeFillPixels, VectorBackgroundFillsTheBackColourUnderThePattern)
{
    Canvas c;
    std::string v = IdentityVectorPattern(0, 0, {0, 0, 10, 0, 0, 0, 0, 10});
    KeloFill_t vector = FillOf(Vector_f, fBackgroundOn, v);
    ASSERT_NE(c.Fill(vector, BoxX, BoxY), 0);
    // Without the background flag the same pattern leaves (35, 35) white. With it, the gaps are
    // green, the lines stay on top and nothing is painted outside the shape.
    EXPECT_EQ(c.At(30, 35), FillRed);
    EXPECT_EQ(c.At(35, 35), Green);
    EXPECT_EQ(c.At(5, 5), FillWhite);
}

TEST(ShapeFillPixels, HatchLinesSpacingRotationAndDashes)
{
    Canvas h;
    KeloFill_t flat = FillOf(PatACAD_f, 0, OneLineHatch(0, 1, 10, {}));
    ASSERT_NE(h.Fill(flat, BoxX, BoxY), 0);
    for (int y = 20; y <= 80; y += 10)
        EXPECT_EQ(h.Count(FillRed, 20, y, 79, y), 60) << y;
    EXPECT_EQ(h.Count(FillRed, 20, 35, 79, 35), 0);

    Canvas r;
    KeloFill_t turned = FillOf(PatACAD_f, 0, OneLineHatch(90, 1, 10, {}));
    ASSERT_NE(r.Fill(turned, BoxX, BoxY), 0);
    EXPECT_EQ(r.Count(FillRed, 30, 20, 30, 79), 60);
    EXPECT_EQ(r.Count(FillRed, 35, 20, 35, 79), 0);

    Canvas d;
    KeloFill_t dashed = FillOf(PatACAD_f, 0, OneLineHatch(0, 1, 10, {5, -5}));
    ASSERT_NE(d.Fill(dashed, BoxX, BoxY), 0);
    // The dashes have a period of 5 + 5 = 10 pixels. They are drawn from 50 to 55 and again from
    // 60, with gaps from 45 to 50 and from 55 to 60.
    EXPECT_EQ(d.At(52, 50), FillRed);
    EXPECT_EQ(d.At(57, 50), FillWhite);
    EXPECT_EQ(d.At(62, 50), FillRed);
    EXPECT_EQ(d.At(47, 50), FillWhite);

    Canvas s;
    KeloFill_t scaled = FillOf(PatACAD_f, 0, OneLineHatch(0, 2, 10, {}));
    ASSERT_NE(s.Fill(scaled, BoxX, BoxY), 0);
    // A scale of 2 turns the spacing of 10 into 20. The lines lie on 10, 30, 50 and 70, counted
    // from the shape's box and not from the picture's row 0, so row 40 stays free.
    EXPECT_EQ(s.Count(FillRed, 20, 30, 79, 30), 60);
    EXPECT_EQ(s.Count(FillRed, 20, 40, 79, 40), 0);
}

TEST(ShapeFillPixels, HatchesThatCannotBeMeasuredFail)
{
    // The first pattern has a scale of 0 and the second has dashes that add up to 0, so neither
    // gives a length to step by. Both decode, but the fill must return 0 and take its in-progress
    // mark down.
    for (const std::string& bad : {OneLineHatch(0, 0, 10, {}), OneLineHatch(0, 1, 10, {0, 0})}) {
        Canvas c;
        KeloFill_t f = FillOf(PatACAD_f, 0, bad);
        EXPECT_EQ(c.Fill(f, BoxX, BoxY), 0);
        EXPECT_FALSE(c.dim->IsFillPolygon);
    }
}

TEST(ShapeFillPixels, PatternsThatDoNotDecodeLeaveTheOutline)
{
    // Six numbers make one and a half segments. The other cases cut a string inside its header,
    // drop the last four bytes, give a negative name length or consist of three bytes. Unlike a
    // pattern that cannot be measured, these must still return a nonzero result and draw the red
    // outline round an empty inside.
    std::string v = IdentityVectorPattern(0, 0, {0, 0, 10, 0, 0, 0});
    const std::string hatch = OneLineHatch(0, 1, 10, {5, -5});
    const std::string symbols = OneTickSymbols(1, 20, 20, {2, 2, 2, 8});
    const struct {
        uint8_t type;
        std::string pattern;
    } cases[] = {
        {Vector_f, v},
        {Vector_f, v.substr(0, 36)},
        {PatACAD_f, hatch.substr(0, hatch.size() - 4)},
        {PatACAD_f, HatchLong(-3)},
        {ExVector_f, symbols.substr(0, symbols.size() - 4)},
        {ExVector_f, std::string(3, '\xFF')},
    };
    for (const auto& k : cases) {
        Canvas c;
        KeloFill_t f = FillOf(k.type, 0, k.pattern);
        // Symbol shapes need a fifth vertex as anchor. Without it, one corner of the box would be
        // taken for the anchor and the outline check would fail for the wrong reason.
        const std::vector<float> x = k.type == ExVector_f ? V({10, 90, 90, 10, 50}) : BoxX;
        const std::vector<float> y = k.type == ExVector_f ? V({10, 10, 90, 90, 50}) : BoxY;
        EXPECT_NE(c.Fill(f, x, y), 0) << int(k.type) << " " << k.pattern.size();
        EXPECT_EQ(c.Count(FillWhite, 12, 12, 88, 88), 77 * 77) << int(k.type) << " " << k.pattern.size();
        EXPECT_EQ(c.At(50, 10), FillRed) << int(k.type);
    }
}

TEST(ShapeFillPixels, SymbolCellsScaleZeroIsOneAndStretchLeavesOneCell)
{
    Canvas c;
    KeloFill_t f = FillOf(ExVector_f, 0, OneTickSymbols(0, 20, 20, {2, 2, 2, 8}));
    const std::vector<float> x = V({10, 90, 90, 10, 50}), y = V({10, 10, 90, 90, 50});
    ASSERT_NE(c.Fill(f, x, y), 0);
    // The cells are laid out from the anchor at (50, 50), so the line from (2, 2) to (2, 8) covers
    // (52, 52) to (52, 58). With cells of 20 x 20 it repeats at (72, 55) and (32, 35). The scale
    // of 0 in this pattern acts as 1.
    EXPECT_EQ(c.At(52, 55), FillRed);
    EXPECT_EQ(c.At(72, 55), FillRed);
    EXPECT_EQ(c.At(32, 35), FillRed);
    EXPECT_EQ(c.At(62, 55), FillWhite);

    Canvas one;
    KeloFill_t once = FillOf(ExVector_f, fStretchXOn | fStretchYOn, OneTickSymbols(1, 20, 20, {2, 2, 2, 8}));
    ASSERT_NE(one.Fill(once, x, y), 0);
    EXPECT_EQ(one.At(52, 55), FillRed);
    EXPECT_EQ(one.At(72, 55), FillWhite);
    EXPECT_EQ(one.At(52, 75), FillWhite);
    EXPECT_EQ(one.At(32, 55), FillWhite);

    Canvas bad;
    KeloFill_t narrow = FillOf(ExVector_f, 0, OneTickSymbols(1, 0, 20, {2, 2, 2, 8}));
    // A cell of width 0 leaves no step from one symbol to the next, so the fill is refused.
    EXPECT_EQ(bad.Fill(narrow, x, y), 0);
}

TEST(ShapeFillPixels, TransparentPictureOnALightBackgroundKeepsWhatIsUnderIt)
{
    PictureCanvas c;
    c.prop->TransparentPicOn(-1);
    c.prop->BackColor(static_cast<int32_t>(FillWhite));
    // A green square under the shape; the red picture ANDed over it is black.
    const gdi::HGDIOBJ green = gdi::CreateSolidBrush(Green);
    // The green square gives the picture something to be combined with. Red and green share no
    // bits, so ANDing them gives black, while a plain copy would give red, as the second canvas
    // shows.
    gdi::FillRect(c.dc, gdi::Rect{0, 0, 100, 100}, green);
    gdi::DeleteObject(green);
    c.prop->AnimationOn(0);
    KeloFill_t anim = FillOf(WMF_f, 0, "ANIM");
    ASSERT_NE(c.Fill(anim, BoxX, BoxY), 0);
    EXPECT_EQ(c.At(50, 50), gdi::RGB(0, 0, 0));

    PictureCanvas k;
    k.prop->TransparentPicOn(0);
    k.prop->AnimationOn(0);
    KeloFill_t plain = FillOf(WMF_f, 0, "ANIM");
    ASSERT_NE(k.Fill(plain, BoxX, BoxY), 0);
    EXPECT_EQ(k.At(50, 50), FillRed);
}

TEST(ShapeFillPixels, PicturesOfBadBytesDrawTheOutlineOnly)
{
    // The samples are plain words, zero bytes, and the four bytes that ShapeIsPlaceable looks for
    // followed by nonsense. The last one passes a check of the first bytes alone and has to be
    // caught further on.
    for (const QByteArray& junk : {QByteArray("not a picture at all, just some words"), QByteArray(30, '\0'),
                                   QByteArray("\xD7\xCD\xC6\x9A" + QByteArray(40, '\x01'))}) {
        PictureCanvas c;
        c.prop->AnimationOn(0);
        c.wmf.PushData(prgSxd4::MetafileStreamKey("JUNK"), rt::Variant(junk));
        KeloFill_t f = FillOf(WMF_f, 0, "JUNK");
        c.Fill(f, BoxX, BoxY);
        EXPECT_EQ(c.Count(FillWhite, 12, 12, 88, 88), 77 * 77);
        EXPECT_EQ(c.At(50, 10), FillRed);
    }
}

namespace {

// The fonts (height, escapement) and text positions a text shape records
// on a metafile DC, in order.
struct TextRecords {
    std::vector<std::pair<int, int>> fonts;
    std::vector<std::pair<int, int>> origins;
    std::vector<std::string> texts;
};

TextRecords RecordTextShape(FillInstance& k, const std::vector<float>& x, const std::vector<float>& y,
                            const std::string& text, int32_t flags = fBorderOff, float printFactor = 1)
{
    // The text to paint is handed over in links.patternText, while the string in the fill stays
    // the same for every call.
    k.links.patternText = text;
    cGraphics g{k.parts};
    g.PrintFactor(printFactor);
    const gdi::HDC rec = gdi::CreateMetaFile();
    g.hDC(rec);
    KeloFill_t f = FillOf(Text_f, flags, "pattern");
    EXPECT_NE(g.mFillPolygon(x, y, static_cast<int32_t>(x.size() - 1), f, 0, RedIndex, 1, 0, 0, 0), 0);
    g.hDC(0);
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
    // The first call with no buffer returns the size, and the second one copies the bytes.
    std::vector<uint8_t> b(gdi::GetMetaFileBitsEx(mf, 0, nullptr));
    gdi::GetMetaFileBitsEx(mf, static_cast<uint32_t>(b.size()), b.data());
    gdi::DeleteMetaFile(mf);
    auto u16 = [&b](size_t at) { return static_cast<int>(static_cast<int16_t>(b[at] | b[at + 1] << 8)); };
    TextRecords out;
    // The records start after the 18-byte metafile header. Each begins with its size in 16-bit
    // words, as four bytes, and its function number, as two. A size below 3 cannot cover these six
    // bytes, and a size of 0 would keep the loop in place, so both end it, as does the closing
    // record with function 0.
    for (size_t at = 18; at + 6 <= b.size();) {
        const size_t words = static_cast<size_t>(u16(at) & 0xFFFF) | static_cast<size_t>(u16(at + 2) & 0xFFFF) << 16;
        const int fn = u16(at + 4) & 0xFFFF;
        if (words < 3 || fn == 0)
            break;
        const size_t p = at + 6;
        // This is the record that creates a font. Height, width and escapement follow each other
        // as 16-bit values, so the escapement is four bytes after the height.
        if (fn == 0x02FB) {
            out.fonts.emplace_back(u16(p), u16(p + 4));
        } else if (fn == 0x0521) {
            // A text record holds the length, the characters padded to an even number, then y and
            // after it x. For one character the position starts at p + 2 + 1 + 1. The pair is
            // stored as x, y, which is why the two reads look swapped.
            const size_t n = static_cast<size_t>(u16(p));
            out.texts.emplace_back(reinterpret_cast<const char*>(&b[p + 2]), n);
            const size_t q = p + 2 + n + n % 2;
            out.origins.emplace_back(u16(q + 2), u16(q));
        }
        at += words * 2;
    }
    return out;
}

} // namespace

TEST(ShapeFillPixels, TextShapesPaintTheirHeightAngleAndOrigin)
{
    FillInstance k;
    k.prop->OriginTopLeft(0);
    k.prop->FixedSizeText(0);
    k.prop->MinTextSize(9);
    // Baseline along x, height side straight: the height is the side's length.
    const TextRecords flat = RecordTextShape(k, V({10, 10, 90, 90}), V({50, 20, 20, 50}), "AB");
    // The side from (10, 50) to (10, 20) is 30 pixels long and gives the font height. The text
    // starts at the first corner, and the minimum text size set above must come out of the
    // painting unchanged.
    ASSERT_EQ(flat.fonts.size(), 1u);
    EXPECT_EQ(flat.fonts[0], std::make_pair(30, 0));
    ASSERT_EQ(flat.origins.size(), 1u);
    EXPECT_EQ(flat.origins[0], std::make_pair(10, 50));
    EXPECT_EQ(k.prop->MinTextSize(), 9);

    // Two lines share the height and stack downwards.
    const TextRecords two = RecordTextShape(k, V({10, 10, 90, 90}), V({50, 10, 10, 50}), "A\rB");
    // The carriage return splits the text into two lines. They share the side of 50 - 10 = 40
    // pixels, so each is 20 high and the second starts at 50 + 20 = 70.
    ASSERT_EQ(two.fonts.size(), 2u);
    EXPECT_EQ(two.fonts[0], std::make_pair(20, 0));
    ASSERT_EQ(two.origins.size(), 2u);
    EXPECT_EQ(two.origins[0], std::make_pair(10, 50));
    EXPECT_EQ(two.origins[1], std::make_pair(10, 70));

    // A turned box keeps the height of its side from the first corner to
    // the second, whichever way it is turned and whichever side that is
    // on; the angle goes as tenths.
    struct Turn {
        double baseline, side;
        int escapement;
    };
    // In each case the side is at a right angle to the baseline, on one side of it or the other.
    // The angle expected is that of the baseline in tenths of a degree, brought into one full
    // turn: -30 becomes 330 and then 3300.
    for (const Turn t : {Turn{30, 120, 300}, Turn{30, -60, 300}, Turn{-30, -120, 3300}, Turn{60, -30, 600}}) {
        const double rad = 3.14159265358979 / 180;
        const float bx = static_cast<float>(80 * std::cos(t.baseline * rad)),
                    by = static_cast<float>(80 * std::sin(t.baseline * rad));
        const float sx = static_cast<float>(20 * std::cos(t.side * rad)),
                    sy = static_cast<float>(20 * std::sin(t.side * rad));
        const std::vector<float> x = V({40, 40 + sx, 40 + sx + bx, 40 + bx});
        const std::vector<float> y = V({50, 50 + sy, 50 + sy + by, 50 + by});
        const TextRecords turned = RecordTextShape(k, x, y, "AB");
        ASSERT_EQ(turned.fonts.size(), 1u) << t.baseline << " " << t.side;
        // The expected height is measured between rounded corners, because the painter works in
        // whole pixels. A side of 20 at 120 degrees ends at (30, 67), which is 10 and 17 away from
        // the first corner: 19.7, rounded to 20.
        const double L = std::hypot(std::lrint(x[2]) - 40.0, std::lrint(y[2]) - 50.0);
        EXPECT_EQ(turned.fonts[0].first, static_cast<int>(std::nearbyint(L))) << t.baseline << " " << t.side;
        EXPECT_EQ(turned.fonts[0].second, t.escapement) << t.baseline << " " << t.side;
    }

    // A print factor scales the text once, as it scales the box.
    const TextRecords printed = RecordTextShape(k, V({10, 10, 90, 90}), V({50, 20, 20, 50}), "AB", fBorderOff, 2);
    // The height of 30 becomes 60 and the origin (10, 50) becomes (20, 100). A factor applied to
    // both the box and the font would give a height of 120.
    ASSERT_EQ(printed.fonts.size(), 1u);
    EXPECT_EQ(printed.fonts[0], std::make_pair(60, 0));
    ASSERT_EQ(printed.origins.size(), 1u);
    EXPECT_EQ(printed.origins[0], std::make_pair(20, 100));

    // With the origin at the top left the same box starts from its second
    // corner.
    k.prop->OriginTopLeft(-1);
    const TextRecords top = RecordTextShape(k, V({10, 10, 90, 90}), V({50, 20, 20, 50}), "AB");
    ASSERT_EQ(top.fonts.size(), 1u);
    EXPECT_EQ(top.fonts[0], std::make_pair(30, 0));
    ASSERT_EQ(top.origins.size(), 1u);
    EXPECT_EQ(top.origins[0], std::make_pair(10, 20));
}

namespace {

// A symbol pattern of one element of the kind, pen -1, fill colour given.
std::string OneElementSymbols(int16_t kind, int32_t fillColour, std::initializer_list<float> coords)
{
    // The layout is that of OneTickSymbols with the cell fixed at 20 x 20 and the scale at 1. The
    // kind is split by hand with its low byte first, and the fill colour is the last Long before
    // the coordinates, where -1 means none.
    std::string s = FillSingle(0) + FillSingle(0) + HatchLong(1) + "S" + HatchLong(0) + std::string(2, '\0');
    for (float v : {0.0f, 1.0f, 0.0f, 0.0f, 20.0f, 20.0f})
        s += FillSingle(v);
    s += HatchLong(1);
    s += std::string(1, static_cast<char>(kind & 0xFF)) + std::string(1, static_cast<char>(kind >> 8));
    s += HatchLong(-1) + HatchLong(1) + HatchLong(0) + HatchLong(fillColour);
    s += HatchLong(static_cast<int32_t>(coords.size()));
    for (float c : coords)
        s += FillSingle(c);
    return s;
}

} // namespace

TEST(ShapeFillPixels, SymbolSolidDropsTheAnchorAndImagesCoverTheirBox)
{
    // The anchor of a symbol shape is not a corner of its solid fill.
    Canvas c;
    KeloFill_t solid = FillOf(ExVectorSolid_f);
    // The fifth vertex (99, 0) lies outside the square, up and to the right. The square is filled
    // and the pixel near the anchor stays white.
    ASSERT_NE(c.Fill(solid, V({10, 90, 90, 10, 99}), V({10, 10, 90, 90, 0})), 0);
    EXPECT_EQ(c.At(50, 50), FillRed);
    EXPECT_EQ(c.At(95, 5), FillWhite);

    // An image shape is stretched over the box of a triangle, not clipped.
    PictureCanvas p;
    p.prop->AnimationOn(0);
    // For image shapes 24 bytes come before the picture's name, and the hatch index carries the
    // mapping mode. The point (80, 80) is outside the triangle but inside its box, so it is red
    // only if the picture is not clipped to the triangle.
    KeloFill_t image = FillOf(ImageWMF_f, 0, std::string(24, '\0') + "ANIM");
    image.lHatchIndex = gdi::MM_ANISOTROPIC;
    ASSERT_NE(p.Fill(image, V({10, 90, 10}), V({10, 10, 90})), 0);
    EXPECT_EQ(p.At(80, 80), FillRed);
    EXPECT_EQ(p.At(95, 95), FillWhite);

    // Image strings too short for their extents, or naming nothing.
    for (const std::string& bad : {std::string(10, '\0'), std::string(24, '\0'), std::string(24, '\0') + "NONE"}) {
        PictureCanvas q;
        KeloFill_t f = FillOf(ImageWMF_f, 0, bad);
        q.Fill(f, BoxX, BoxY);
        // Not even an outline is drawn here, unlike a picture fill with an unknown name, which
        // still draws its border.
        EXPECT_EQ(q.Count(FillWhite, 0, 0, 99, 99), 10000) << bad.size();
    }
}

TEST(ShapeFillPixels, SymbolCirclesAndPolygons)
{
    const std::vector<float> x = V({10, 90, 90, 10, 50}), y = V({10, 10, 90, 90, 50});
    // A circle of radius 0 is one pixel wide, in the fill colour given.
    Canvas dot;
    KeloFill_t circle = FillOf(ExVector_f, 0, OneElementSymbols(3, static_cast<int32_t>(Green), {5, 5, 0}));
    ASSERT_NE(dot.Fill(circle, x, y), 0);
    // The circle is centred at (5, 5) in the cell, which is (55, 55) on the picture. The square
    // checked has 4 x 4 = 16 pixels, so what is not white belongs to the dot. The next cell
    // repeats it 20 pixels to the right, at (75, 55).
    const int inCell = 16 - dot.Count(FillWhite, 53, 53, 56, 56);
    EXPECT_GE(inCell, 1);
    EXPECT_LE(inCell, 4);
    EXPECT_EQ(dot.Count(FillWhite, 57, 57, 70, 70), 14 * 14);
    EXPECT_LT(dot.Count(FillWhite, 73, 53, 76, 56), 16);

    // A polygon without a fill colour is skipped.
    Canvas none;
    KeloFill_t open = FillOf(ExVector_f, 0, OneElementSymbols(2, -1, {2, 2, 8, 2, 8, 8}));
    ASSERT_NE(none.Fill(open, x, y), 0);
    EXPECT_EQ(none.Count(FillWhite, 12, 12, 88, 88), 77 * 77);

    Canvas filled;
    KeloFill_t tri = FillOf(ExVector_f, 0, OneElementSymbols(2, static_cast<int32_t>(Green), {2, 2, 12, 2, 12, 12}));
    ASSERT_NE(filled.Fill(tri, x, y), 0);
    // The triangle lies on (52, 52), (62, 52) and (62, 62), so it covers the part to the right of
    // the diagonal. The point (60, 55) is 8 across and 3 down and inside, while (54, 60) is 2
    // across and 8 down and outside.
    EXPECT_EQ(filled.At(60, 55), Green);
    EXPECT_EQ(filled.At(54, 60), FillWhite);
}

TEST(ShapeFillPixels, PolylineFlagDrawsOpenSidesAndBorderOffHidesTheOutline)
{
    // Each of these types must drop its fill when the polyline flag is set and draw three sides of
    // 81 pixels. The left side is checked from 20 to 80 only, because its end pixels belong to the
    // top and bottom sides.
    for (uint8_t type : std::initializer_list<uint8_t>{Solid_f, Pattern_f, No_f, ExVectorSolid_f}) {
        Canvas c;
        KeloFill_t f = FillOf(type, fPolylineOn, type == Pattern_f ? std::string(8, '\xFF') : std::string());
        const std::vector<float> x = type == ExVectorSolid_f ? V({10, 90, 90, 10, 0}) : BoxX;
        const std::vector<float> y = type == ExVectorSolid_f ? V({10, 10, 90, 90, 0}) : BoxY;
        ASSERT_NE(c.Fill(f, x, y), 0) << int(type);
        EXPECT_EQ(c.Count(FillRed, 10, 10, 90, 10), 81) << int(type);
        EXPECT_EQ(c.Count(FillRed, 90, 10, 90, 90), 81) << int(type);
        EXPECT_EQ(c.Count(FillRed, 10, 90, 90, 90), 81) << int(type);
        EXPECT_EQ(c.Count(FillRed, 10, 20, 10, 80), 0) << int(type);  // no closing side
        EXPECT_EQ(c.At(50, 50), FillWhite) << int(type);
    }
    for (uint8_t type : std::initializer_list<uint8_t>{Pattern_f, ExVectorSolid_f}) {
        Canvas c;
        // With all bits clear the pattern paints only green, so any red pixel would come from a
        // border. The other type fills with red itself, so the count of red is checked for the
        // pattern alone.
        KeloFill_t f = FillOf(type, fBorderOff, type == Pattern_f ? std::string(8, '\0') : std::string());
        const std::vector<float> x = type == ExVectorSolid_f ? V({10, 90, 90, 10, 0}) : BoxX;
        const std::vector<float> y = type == ExVectorSolid_f ? V({10, 10, 90, 90, 0}) : BoxY;
        ASSERT_NE(c.Fill(f, x, y), 0) << int(type);
        EXPECT_EQ(c.At(50, 50), type == Pattern_f ? Green : FillRed) << int(type);
        EXPECT_EQ(c.Count(FillRed, 10, 95, 90, 95), 0) << int(type);
        EXPECT_EQ(c.At(95, 50), FillWhite) << int(type);
        if (type == Pattern_f) {
            EXPECT_EQ(c.Count(FillRed, 0, 0, 99, 99), 0);
        }
    }
}

TEST(ShapeFillPixels, FittedHatchAndStripesOnlyWithoutBackground)
{
    // A scale of -4 fits four line periods across the box.
    Canvas fit;
    // The box is 80 pixels high, so four periods are 20 pixels each and the lines fall on 30, 50
    // and 70, with row 40 between two of them. The spacing of 1 in the pattern counts only as one
    // period.
    KeloFill_t fitted = FillOf(PatACAD_f, 0, OneLineHatch(0, -4, 1, {}));
    ASSERT_NE(fit.Fill(fitted, BoxX, BoxY), 0);
    for (int y : {30, 50, 70})
        EXPECT_EQ(fit.Count(FillRed, 20, y, 79, y), 60) << y;
    EXPECT_EQ(fit.Count(FillRed, 20, 40, 79, 40), 0);

    // Selected solid shapes get stripes unless the background flag is set;
    // the pen is left solid either way.
    const auto stripeOf = [](Canvas& c) {
        return static_cast<gdi::COLORREF>(c.prop->GetPalColorHdc(c.prop->ColorBackgroundIndex()));
    };
    Canvas plain;
    KeloFill_t solid = FillOf(Solid_f);
    ASSERT_NE(plain.Fill(solid, BoxX, BoxY, 0, -1), 0);
    EXPECT_EQ(plain.At(50, 11), stripeOf(plain));
    EXPECT_EQ(plain.At(50, 19), stripeOf(plain));
    EXPECT_EQ(plain.At(50, 15), FillRed);
    EXPECT_EQ(plain.g.DrawStyle(), 0);
    Canvas back;
    KeloFill_t kept = FillOf(Solid_f, fBackgroundOn);
    back.Fill(kept, BoxX, BoxY, 0, -1);
    // The background flag keeps the stripes off row 11, where the plain canvas has its first one.
    EXPECT_EQ(back.Count(stripeOf(back), 12, 11, 88, 11), 0);
    EXPECT_EQ(back.g.DrawStyle(), 0);
}

TEST(ShapeFillPixels, OddHatchIndexesAndFarVerticesDoNotBreakTheFill)
{
    // Hatch styles run from 0 to 5, so these values lie below, just above and far beyond the
    // range. The result is left open: what counts is that the call ends, clears its mark and
    // paints nothing at (5, 5).
    for (int32_t style : {-1, 6, 99, 1 << 30}) {
        Canvas c;
        KeloFill_t f = FillOf(Pattern_f);
        f.lHatchIndex = style;
        c.Fill(f, BoxX, BoxY);
        EXPECT_FALSE(c.dim->IsFillPolygon) << style;
        EXPECT_EQ(c.At(5, 5), FillWhite) << style;
    }
    const float far = 1e30f, nan = std::nanf("");
    for (uint8_t type : std::initializer_list<uint8_t>{Solid_f, Pattern_f, Vector_f, PatACAD_f, ExVector_f, Text_f}) {
        // The value 1e30 does not fit any integer coordinate, and NaN makes every ordered
        // comparison false, so range checks written either way are tried. It is put into the x of
        // the second vertex and the y of the third, while the fifth vertex stays ordinary and
        // serves as the anchor for the symbol type.
        for (float v : {far, -far, nan}) {
            Canvas c;
            std::string pattern;
            if (type == PatACAD_f)
                pattern = OneLineHatch(0, 1, 10, {5, -5});
            else if (type == ExVector_f)
                pattern = OneTickSymbols(1, 20, 20, {2, 2, 2, 8});
            KeloFill_t f = FillOf(type, 0, pattern);
            c.Fill(f, V({10, v, 90, 10, 50}), V({10, 10, v, 90, 50}));
            EXPECT_FALSE(c.dim->IsFillPolygon);
        }
    }
}
