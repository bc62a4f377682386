// Texts in the record walk of a control instance: written by the store's
// text writer, drawn, picked and measured by the walk through the stroke
// fonts, their extents written back into their records; and a turned text
// shape refitted to its text.
#include "GuiApp.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "TextLinks.h"
#include "WalkFixture.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cModEvents.h"
#include "control/construct/StrokeFontFile.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"
#include "control/render/cGraphics.h"
#include "platform/gdi/Gdi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The strokes the painters draw, kept besides their drawing.
struct WalkTextPainter : ViewPainter {
    using ViewPainter::ViewPainter;
    // Each entry holds x1, y1, x2, y2 and the colour, in the order of the calls.
    std::vector<std::array<float, 5>> lines;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, float(colour)});
        ViewPainter::SxdLine(x1, y1, x2, y2, colour);
    }
};

// Gives the instance a recording surface to draw on; the rest of the engine stays the fake one.
struct WalkTextEngine : FakeEngine {
    RecordingSurface surface;
    KeloSurface& Surface() override { return surface; }
};

// Counts the snap events and keeps the handle of the last one. It answers that it has no result,
// so a pick seen in the tests does not come from a point it supplied.
struct UserSnap : cModEvents::Events {
    int calls = 0;
    int32_t handle = 0;
    void UserOsnap(int32_t& SelectedHandle, float&, float&, float&, float&, float& NewX, float& NewY,
                   bool& fNoResult) override
    {
        ++calls;
        handle = SelectedHandle;
        NewX = NewY = 0;
        fNoResult = true;
    }
};

// Opens a whole instance for each test and puts the test's painter into the store. The engine and
// the directories are declared before the instance and so outlive it; the painter and the links
// are built on the instance and must go before it.
struct TextWalk : ::testing::Test {
    QTemporaryDir program, work, options;
    WalkTextEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<TextTestLinks> links;
    std::unique_ptr<WalkTextPainter> painter;
    cModSxd* s = nullptr;
    cModSxd2* s2 = nullptr;
    cKeloDim* dim = nullptr;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        dim = &in->Dim();
        links = std::make_unique<TextTestLinks>(*in);
        painter = std::make_unique<WalkTextPainter>(*in, NeedPart(in->Parts().ModSxd3));
        s = &in->Store();
        s2 = &in->Store2();
        // The store gets a bare pointer while the fixture owns the painter, so TearDown must take
        // it back before the painter is destroyed.
        s2->Painter(painter.get());
        ReadyWalkStore(*s);
        s->nonew = 0;
        dim->sKeloFile = "plan";
        s->SelClr = 9;
        s->BakRnd = 0;
        dim->FastLinesOn = false;
        dim->sDirOpt(options.path().toStdString());
        in->Prop().PltTextQuality(-1);
        in->Prop().WinFontsEnabled(0);
        in->Prop().AutoRedraw(0);
        // A: two strokes, B: three.
        const StrokeFont::Glyphs glyphs = {{'A', {{0, 0, 0.1f, 0.2f}, {0.1f, 0.2f, 0.2f, 0}}},
                                           {'B', {{0, 0, 0, 0.2f}, {0, 0.2f, 0.1f, 0.1f}, {0.1f, 0.1f, 0, 0}}}};
        // The font directory is set above, since the file name is made from it. The stream is a
        // temporary that closes at the end of this statement, so the font is complete on disk
        // before a test writes its first text.
        std::ofstream(StrokeFont::FileName(dim->sDirOpt(), 1), std::ios::binary) << StrokeFont::Write(glyphs);
    }
    void TearDown() override
    {
        // A listener set by a test is a local of its body and is already gone here, so it is
        // detached before closing the store could raise an event.
        in->Events().SetListener(nullptr);
        s2->Painter(nullptr);
        s->CloseSxdFiles(1);
        painter.reset();
        links.reset();
        in.reset();
    }
    // "AB" at (x, y), scale 10 so that its strokes span some pixels.
    int32_t Text(float x, float y, int16_t layer = 5)
    {
        // The identity matrix leaves the text unturned. Of the numbers after it, 3 is the colour
        // and 2 the pen value that the pick test finds again in LastTextColor and LastTextPax.
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return s->Direct_SxdText("AB\r", x, y, 0, 10, 10, 0, m, 1, 3, 2, 0, layer, {});
    }
    // Bytes 1 and 2 of LastRec hold the position, low byte first: 34 12 gives 0x1234. The casts
    // keep a byte above 7F from spreading its sign over the result.
    size_t LastPos() const { return static_cast<uint8_t>(s->LastRec[1]) | static_cast<uint8_t>(s->LastRec[2]) << 8; }
    // The six reals of the extents segment of the text record at pos (its
    // geometry 22 bytes after its "[").
    std::array<float, 6> Extents(size_t pos) const
    {
        // The "[" stands at pos + 1, which makes the 22 bytes after it pos + 23. Six reals of four
        // bytes are 24 bytes; in the result, 0 and 1 are the lower left corner, 3 and 4 the upper
        // right one.
        std::array<float, 6> v{};
        const std::string b(s->sxdarr.begin() + static_cast<std::ptrdiff_t>(pos + 23),
                            s->sxdarr.begin() + static_cast<std::ptrdiff_t>(pos + 23 + 24));
        for (size_t i = 0; i < 6; ++i)
            v[i] = LibMath::Bin4ToSingle(in->Parts().Conversion(), std::string_view(b).substr(4 * i, 4));
        return v;
    }
    std::array<float, 12> Corners(size_t pos) const
    {
        // The corners begin 60 bytes after the extents: four groups of three reals, 48 bytes in
        // all.
        std::array<float, 12> v{};
        const size_t at = pos + 23 + 60;
        const std::string b(s->sxdarr.begin() + static_cast<std::ptrdiff_t>(at),
                            s->sxdarr.begin() + static_cast<std::ptrdiff_t>(at + 48));
        for (size_t i = 0; i < 12; ++i)
            v[i] = LibMath::Bin4ToSingle(in->Parts().Conversion(), std::string_view(b).substr(4 * i, 4));
        return v;
    }
    void Walk()
    {
        // Cleared first, so that the strokes counted afterwards come from this walk alone.
        painter->lines.clear();
        SxdWalk w(*in);
        w.Run(0);
        EXPECT_EQ(s->WalkErrors, 0);
    }
};

TEST_F(TextWalk, AWrittenTextHoldsItsMeasuredBoxAndIsDrawnByTheWalk)
{
    Text(10, 20);
    // At scale 10 the A is 2 wide and the B 1, so the box runs from x 10 to 13. The strokes are
    // 0.2 high, which takes y from 20 to 22. The walk then draws 2 strokes for A and 3 for B.
    const auto box = Extents(LastPos());
    EXPECT_FLOAT_EQ(box[0], 10);
    EXPECT_FLOAT_EQ(box[1], 20);
    EXPECT_FLOAT_EQ(box[3], 13);
    EXPECT_FLOAT_EQ(box[4], 22);
    Walk();
    EXPECT_EQ(painter->lines.size(), 5u);
}

TEST_F(TextWalk, TheWalkKeepsTheColourOfTheItemItDraws)
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    s->Direct_SxdText("AB\r", 10, 20, 0, 10, 10, 0, m, 1, 12, 2, 0, 5, {});
    // Another colour is set before the walk, so the 12 found afterwards must come from the drawn
    // record and not from writing it.
    s2->SetItemColor(0);
    Walk();
    EXPECT_EQ(s2->ItemColor, 12);
    EXPECT_EQ(dim->CurrentColor, 12);
}

TEST_F(TextWalk, APickReachesATextAndRemembersItsPen)
{
    for (bool fastLines : {false, true}) {
        dim->FastLinesOn = fastLines;
        // The text of the first pass is still in the store during the second one. Placing the new
        // text at x 40 keeps the old one out of its select box.
        const float x = fastLines ? 40.0f : 10.0f;
        Text(x, 20, 7);
        Walk(); // drawn once (with the fast lines: recorded)
        // The remembered values are cleared after the drawing, so that the pick itself has to fill
        // them.
        s->LastTextLayer = s->LastTextColor = s->LastTextPax = 0;
        s->selecton = 2;
        s->selectoff = 1;
        s->mselect = 1;
        s->SelectAdd = 1;
        // The first stroke of A runs from (x, 20) to (x + 1, 22). The box surrounds its middle, (x
        // + 0.5, 21).
        s->SetSelectBoxBounds(x + 0.4f, 20.8f, x + 0.6f, 21.2f); // on the first stroke of A
        Walk();
        EXPECT_EQ(s->mselect, 0) << fastLines;
        EXPECT_EQ(s->LastTextLayer, 7);
        EXPECT_EQ(s->LastTextColor, 3);
        EXPECT_EQ(s->LastTextPax, 2);
    }
}

TEST_F(TextWalk, OnlyTheUserSnapTakesATextInAOneRecordPick)
{
    const int32_t handle = Text(10, 20);
    UserSnap snap;
    in->Events().SetListener(&snap);
    // Both kinds use the same box on the first stroke of A. Kind 1 passes over the text and leaves
    // mselect at 1; kind 9 raises the user snap and clears it, even though the listener reports no
    // result.
    for (int16_t kind : {1, 9}) {
        s->selecton = 1;
        s->selectoff = 0;
        s->mselect = 1;
        s->endpointon = kind;
        s->intersecon = 0;
        s->SetSelectBoxBounds(10.4f, 20.8f, 10.6f, 21.2f);
        Walk();
        EXPECT_EQ(s->mselect, kind == 9 ? 0 : 1) << kind;
    }
    // One call for two walks: kind 1 did not raise the event at all.
    EXPECT_EQ(snap.calls, 1);
    EXPECT_EQ(snap.handle, handle);
}

TEST_F(TextWalk, NewTextsAreDrawnByTheRedrawOfNewTexts)
{
    Text(10, 20);
    EXPECT_EQ(s->NewTextFlag, 1);
    // A stale box: the new text's drawing measures it again.
    const size_t pos = LastPos();
    const auto measured = Extents(pos);
    const std::string stale = LibMath::PackSingles6(in->Parts().Conversion(), 0, 0, 0, 1, 1, 0);
    // Overwrites the 24 bytes of the extents in place, so the record keeps its length and its
    // position stays valid.
    std::copy(stale.begin(), stale.end(), s->sxdarr.begin() + static_cast<std::ptrdiff_t>(pos + 23));
    painter->lines.clear();
    EXPECT_TRUE(s->RedrawNewText());
    EXPECT_EQ(painter->lines.size(), 5u);
    EXPECT_EQ(Extents(pos), measured);
    EXPECT_EQ(s->NewTextFlag, 0);
    EXPECT_EQ(s->fDrawText, 0);
}

TEST_F(TextWalk, AnEmptyBoxIsWrittenBackOnceWithItsCorners)
{
    Text(10, 20);
    const size_t pos = LastPos();
    const auto measured = Extents(pos);
    // The box as a record without extents holds it.
    const std::string none = LibMath::PackSingles6(in->Parts().Conversion(), -10000000, -10000000, 0, -10000000,
                                                   -10000000, 0);
    std::copy(none.begin(), none.end(), s->sxdarr.begin() + static_cast<std::ptrdiff_t>(pos + 23));
    // Writing the text may have marked the drawing as changed. Cleared here, the flag shows what
    // the walk does.
    dim->IsChanged = false;
    Walk();
    EXPECT_TRUE(dim->IsChanged);
    EXPECT_EQ(Extents(pos), measured);
    const auto c = Corners(pos);
    // The third real of each group is left out. For a box from (10, 20) to (13, 22) the order is
    // (10, 20), (13, 22), (10, 22), (13, 20): two opposite corners, then the other two.
    const std::array<float, 8> corners{c[0], c[1], c[3], c[4], c[6], c[7], c[9], c[10]};
    EXPECT_EQ(corners, (std::array<float, 8>{measured[0], measured[1], measured[3], measured[4], measured[0],
                                             measured[4], measured[3], measured[1]}));
    // With the box filled in, a second walk must neither mark a change nor alter a byte; otherwise
    // each redraw would leave the drawing modified.
    const std::vector<uint8_t> page = s->sxdarr;
    dim->IsChanged = false;
    Walk();
    EXPECT_FALSE(dim->IsChanged);
    EXPECT_EQ(s->sxdarr, page);
}

TEST_F(TextWalk, ATurnedTextShapeIsRefittedToItsText)
{
    // A shape of height 2 turned by 90 degrees: its first side runs from
    // (0, 0) to (-2, 0), its text along +y.
    std::vector<float> x{0, 0, -2, -2, 0, 0}, y{0, 0, 0, 1, 1, 0};
    KeloFill_t fill;
    fill.sPattern = s2->CreateTextPatternString("AB", "", 161, 400, 0, 0, 0);
    ASSERT_TRUE(prgSxd4::FitTextShape(x, y, fill, in->klIndex()));
    float width = 0, height = 0;
    // The expected width is measured at height 2, the length of the shape's first side.
    ASSERT_TRUE(links->MeasureTextVectors("AB", "", 2, 0, 0, width, height));
    ASSERT_GT(width, 0);
    // Points 3 and 4 held y 1 and move along the text direction to y = width, while their x stays,
    // so the shape keeps its height.
    EXPECT_NEAR(x[4], 0, 1e-4);
    EXPECT_NEAR(y[4], width, 1e-4);
    EXPECT_NEAR(x[3], -2, 1e-4);
    EXPECT_NEAR(y[3], width, 1e-4);
    // A pattern whose lengths do not fit gives no text to fit.
    fill.sPattern.replace(0, 4, std::string("\x00\x00\xE8\x03", 4));
    EXPECT_FALSE(prgSxd4::FitTextShape(x, y, fill, in->klIndex()));
}

// A shape's pattern text reaches the painter through the view's reader of
// text-pattern strings: one that does not decode draws nothing.
TEST_F(TextWalk, ThePainterDrawsAPatternTextOnlyWhenItDecodes)
{
    cGraphics g{in->Parts()};
    gdi::HDC rec = gdi::CreateMetaFile();
    g.hDC(rec);
    std::string pattern = s2->CreateTextPatternString("A\rB", "Sans", 161, 400, 0, 0, 0);
    float x = 10, y = 50;
    EXPECT_EQ(g.mPatternText(pattern, x, y, 40, 0, 0, 0, 1), -1);
    EXPECT_EQ(y, 90); // two lines of 20
    // The length 4 is needed: the literal begins with a zero byte and would otherwise give an
    // empty string. E8 03 is 0x3E8, or 1,000.
    pattern.replace(0, 4, std::string("\x00\x00\xE8\x03", 4)); // a name of 1,000 bytes
    y = 50;
    EXPECT_EQ(g.mPatternText(pattern, x, y, 40, 0, 0, 0, 1), 0);
    EXPECT_EQ(y, 50);
    // The metafile is detached from the painter before it is closed and deleted, so g does not
    // keep a handle that is no longer valid.
    g.hDC(0);
    gdi::DeleteMetaFile(gdi::CloseMetaFile(rec));
}

} // namespace
