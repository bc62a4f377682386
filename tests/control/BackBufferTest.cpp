// The back buffer: which mix modes it takes, its lock, its size and the
// copy to the window.
#include "RenderInstance.h"

#include "control/render/cBmpScreen.h"

#include <gtest/gtest.h>

namespace {

struct Buffer : RenderInstance {
    gdi::HDC window = gdi::CreateWindowDC(5, 40, 30);
    cBmpScreen b{parts};
    Buffer()
    {
        // The scales are the last coordinates, not the counts: 39 and 29 go with a window of 40 by
        // 30.
        b.ScaleWidth(39);
        b.ScaleHeight(29);
        b.DrawMode(gdi::R2_COPYPEN);
        b.hDC(window);
    }
    ~Buffer()
    {
        // The buffer lets go of the window before the DC is deleted; this body runs while b is
        // still alive.
        b.hDC(0);
        gdi::DeleteDC(window);
    }
    QImage Pixels() const { return gdi::ImageOf(b.MemDC()); }
};

// The painter's own primitives as the buffer takes them (palette colour 1).
int16_t BufferLine(cBmpScreen& b, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The answer is the buffer's, not the primitive's: -1 or 0 from Take, which decides whether
    // the lambda runs at all.
    return b.Take(1, [&](cGraphics& g) { g.mLine(x1, y1, x2, y2, 1, 0); });
}
int16_t BufferLineTo(cBmpScreen& b, int32_t x2, int32_t y2)
{
    return b.Take(1, [&](cGraphics& g) { g.mLineTo(x2, y2, 1, 0); });
}

} // namespace

TEST(BackBuffer, OtherMixModesReachNeitherTheBufferNorItsResults)
{
    Buffer f;
    std::string none;
    ASSERT_EQ(f.b.Cls(none), -1);
    // The clear has to come first, under the copy mode of the fixture, so that there is a bitmap
    // to compare with afterwards.
    const QImage before = f.Pixels();
    f.b.DrawMode(gdi::R2_NOTXORPEN);
    EXPECT_EQ(BufferLine(f.b, 0, 0, 30, 20), 0);
    EXPECT_EQ(f.b.Take(1, [](cGraphics& g) { g.mCircle(10, 10, 5, 1, 0); }), 0);
    EXPECT_EQ(f.b.Take(1, [](cGraphics& g) { g.mPSet(3, 3, 1, 0); }), 0);
    EXPECT_EQ(f.b.Take(1, [](cGraphics& g) { g.mEllipse(10, 10, 5, 3, 1, 0); }), 0);
    EXPECT_EQ(f.b.Cls(none), 0);
    EXPECT_EQ(f.Pixels(), before);
}

TEST(BackBuffer, TheGridModeIsNineOnWhiteAndFifteenOnAnyOtherBackground)
{
    struct Case {
        int32_t back;
        int mode;
        int16_t want;
    };
    for (const Case c : {Case{0xFFFFFF, 9, -1}, Case{0xFFFFFF, 15, 0}, Case{0x808080, 15, -1}, Case{0x808080, 9, 0}}) {
        Buffer f;
        // The back colour is set before the clear and the mode after it: the same mode is taken or
        // refused depending on that colour.
        f.prop->BackColor(c.back);
        std::string none;
        ASSERT_EQ(f.b.Cls(none), -1);
        f.b.DrawMode(c.mode);
        EXPECT_EQ(BufferLine(f.b, 0, 0, 30, 20), c.want) << c.back << " " << c.mode;
    }
}

TEST(BackBuffer, ClearedTheBufferAloneIsDrawnOnUntilItIsShown)
{
    Buffer f;
    std::string none;
    ASSERT_EQ(f.b.Cls(none), -1);
    EXPECT_EQ(f.b.UnLockBMP(), -1);
    EXPECT_EQ(BufferLine(f.b, 0, 5, 39, 5), -1);
    EXPECT_EQ(BufferLineTo(f.b, 10, 20), -1);
    // The green covers both lines drawn before, so the green pixel found in the window below can
    // only come from this clear and the Redraw.
    EXPECT_EQ(f.b.ColorCls(0x00FF00), -1);
    ASSERT_EQ(f.b.Redraw(), -1);
    // Redraw has ended the unlocked state. Asking does not bring it back, as the next line drawn
    // still answers 0.
    EXPECT_EQ(f.b.UnLockBMP(), 0);
    EXPECT_EQ(gdi::GetPixel(f.window, 20, 20), gdi::RGB(0, 255, 0));
    EXPECT_EQ(BufferLine(f.b, 0, 5, 39, 5), 0);
    EXPECT_EQ(BufferLineTo(f.b, 10, 20), 0);
    // A 0 is therefore ambiguous: here the line is in the buffer, while for a refused mix mode
    // nothing is drawn.
    EXPECT_NE(gdi::GetPixel(f.b.MemDC(), 20, 5), gdi::RGB(0, 255, 0));   // drawn all the same
    // Locked, a clear of one colour fills and answers 0.
    EXPECT_EQ(f.b.ColorCls(0x0000FF), 0);
    EXPECT_EQ(gdi::GetPixel(f.b.MemDC(), 20, 20), gdi::RGB(255, 0, 0));
}

TEST(BackBuffer, EveryClearRebuildsTheBitmapAtTheViewSizeAndTheSameWindowKeepsIt)
{
    Buffer f;
    std::string none;
    f.b.ScaleWidth(799);
    f.b.ScaleHeight(599);
    ASSERT_EQ(f.b.Cls(none), -1);
    gdi::Bitmap bmp;
    // The size is asserted so that the fields of bmp are known to be filled before they are read.
    ASSERT_EQ(gdi::GetObject(gdi::GetCurrentObject(f.b.MemDC(), gdi::OBJ_BITMAP), bmp), 24);
    EXPECT_EQ(bmp.width, 800);
    EXPECT_EQ(bmp.height, 600);
    const gdi::HDC mem = f.b.MemDC();
    // Handing over the same window again must not replace the memory DC, since the painter
    // oBMPGraph draws on that very handle.
    f.b.hDC(f.window);
    EXPECT_EQ(f.b.MemDC(), mem);
    EXPECT_EQ(f.b.oBMPGraph->hDC(), mem);
}

TEST(BackBuffer, WithoutAWindowOrAViewThereIsNoBuffer)
{
    RenderInstance inst;
    cBmpScreen b{inst.parts};
    b.DrawMode(gdi::R2_COPYPEN);
    std::string none;
    EXPECT_EQ(b.Cls(none), 0);
    EXPECT_EQ(BufferLine(b, 0, 0, 1, 1), 0);
    EXPECT_EQ(b.Redraw(), 0);
    EXPECT_EQ(b.MemDC(), 0);
}

TEST(BackBuffer, APrimitiveWithoutAColourIsNotHandedOn)
{
    Buffer f;
    std::string none;
    ASSERT_EQ(f.b.Cls(none), -1);
    bool drawn = false;
    // A colour of -1 means none, and the primitive is not called; 0 is a colour like the others
    // and is drawn.
    EXPECT_EQ(f.b.Take(-1, [&](cGraphics&) { drawn = true; }), 0);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(f.b.Take(0, [&](cGraphics&) { drawn = true; }), -1);
    EXPECT_TRUE(drawn);
}
