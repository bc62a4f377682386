// The drawing surface of the view: reached through the engine, drawing
// copy-pen primitives into the back buffer and the other raster operations
// onto the window's overlay, and its pen passed on to the painters.
#include "GuiApp.h"
#include "RecordingSurface.h"
#include "TestInstance.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cBmpScreen.h"
#include "control/render/cGraphics.h"
#include "control/store/NullLinks.h"
#include "control/store/cModSxd.h"
#include "control/view/ViewSurface.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs ViewSurface on a real KeloInstance with a 60 by 40 window and judges it by return values,
// settings read back, and pixel differences between images taken before and after a call. The
// Surface fixture builds instance, window and surface anew for each test, starting in copy-pen
// mode. A drawing call is expected to answer -1 when it drew and 0 when it was held back.
// SurfaceOf is tested apart from the fixture, with SurfaceEngine placed in the engine table
// prgGlobals::oEngine.
struct SurfaceEngine : FakeEngine {
    KeloSurface* surface = nullptr;
    // With no surface set the call falls through to the base, the case behind the first
    // EXPECT_THROW of SurfaceOf's test.
    KeloSurface& Surface() override { return surface ? *surface : FakeEngine::Surface(); }
};

struct Surface : ::testing::Test {
    QTemporaryDir program;
    // Declared before the instance that is given their addresses, so they outlive it.
    NullLinks links;
    NullFastLinesDraw fast;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<ViewSurface> s;
    gdi::HDC window = 0;
    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Links(&links);
        in->FastDraw(&fast);
        window = gdi::CreateWindowDC(7, 60, 40);
        s = std::make_unique<ViewSurface>(*in);
        s->ScaleWidth(60);
        s->ScaleHeight(40);
        s->DrawMode(gdi::R2_COPYPEN);
        s->hDC(window);
        s->Cls();
    }
    void TearDown() override
    {
        // The surface goes first because it was built on *in; the window is deleted last, after
        // back buffer and painter have had their handles set to 0.
        s.reset();
        in->BackBuffer().hDC(0);
        in->Painter().hDC(0);
        in.reset();
        gdi::DeleteDC(window);
    }
    QImage Back() const { return gdi::ImageOf(in->BackBuffer().MemDC()); }
    QImage Overlay() const { return gdi::OverlayOf(window); }
    // Counts differing pixels over a's size, so b must be at least as large.
    static int Changed(const QImage& a, const QImage& b)
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
};

} // namespace

TEST(SurfaceOf, IsTheEnginesSurfaceAndRaises91WithoutOne)
{
    TestInstance t;
    SurfaceEngine engine;
    prgGlobals::oEngine[static_cast<size_t>(t.index)] = &engine;
    EXPECT_THROW(SurfaceOf(t.index), rt::Error);
    RecordingSurface rec;
    engine.surface = &rec;
    EXPECT_EQ(&SurfaceOf(t.index), &rec);
    prgGlobals::oEngine[static_cast<size_t>(t.index)] = nullptr;
    EXPECT_THROW(SurfaceOf(t.index), rt::Error);
    // The local engine is destroyed before t, so the table must not be left pointing at it.
    prgGlobals::oEngine[static_cast<size_t>(t.index)] = &t.engine;
}

TEST_F(Surface, CopyPenDrawsIntoTheBackBufferOtherModesOnTheOverlay)
{
    const QImage back0 = Back(), over0 = Overlay();
    EXPECT_EQ(s->mLine(2, 2, 50, 30, 1, 0), -1);
    // The line spans 48 columns, so 20 is a loose lower bound that does not depend on exact
    // rasterising.
    EXPECT_GT(Changed(back0, Back()), 20);
    EXPECT_EQ(Changed(over0, Overlay()), 0);

    const QImage back1 = Back();
    s->DrawMode(gdi::R2_NOTXORPEN);
    EXPECT_EQ(s->mLine(2, 30, 50, 2, 1, 0), -1);
    EXPECT_EQ(Changed(back1, Back()), 0);
    EXPECT_GT(Changed(over0, Overlay()), 20);
}

TEST_F(Surface, FrozenOrHeldBackDrawingAnswersFalseAndDrawsNothing)
{
    const QImage back0 = Back();
    in->Dim().FreezeDraw = true;
    EXPECT_EQ(s->mLine(2, 2, 50, 30, 1, 0), 0);
    EXPECT_EQ(s->mPSet(3, 3, 1, 0), 0);
    in->Dim().FreezeDraw = false;
    in->Prop().AutoRedraw(0);
    EXPECT_EQ(s->mCircle(20, 20, 5, 1, 0), 0);
    // One comparison covers all three refused calls above.
    EXPECT_EQ(Changed(back0, Back()), 0);
    // an inverting mode still draws while AutoRedraw is off
    s->DrawMode(gdi::R2_NOTXORPEN);
    EXPECT_EQ(s->mLine(2, 30, 50, 2, 1, 0), -1);
}

TEST_F(Surface, PenAndSizeReachTheBackBufferAndThePainter)
{
    s->ForeColor(0x0000FF);
    s->pWidth(3);
    s->ScaleWidth(5);
    // The 5 comes back raised to 12, and the back buffer and painter hold the raised value too.
    EXPECT_EQ(s->ScaleWidth(), 12);
    EXPECT_EQ(in->BackBuffer().ScaleWidth(), 12);
    EXPECT_EQ(in->Painter().ScaleWidth(), 12);
    EXPECT_EQ(in->BackBuffer().ForeColor(), 0x0000FF);
    EXPECT_EQ(in->Painter().ForeColor(), 0x0000FF);
    EXPECT_EQ(in->BackBuffer().pWidth(), 3);
    EXPECT_EQ(in->Painter().pWidth(), 3);
}

TEST_F(Surface, PixelResolutionFollowsTheRealWidthSettings)
{
    // A starting value other than 0 tells "kept" apart from "set to 0".
    s->PixelResolution(2.5f);
    in->Prop().PixelWidth_MM(0);
    s->SetPixelRes(window);
    EXPECT_FLOAT_EQ(s->PixelResolution(), 2.5f); // no pixel width: kept
    in->Prop().PixelWidth_MM(0.25f);
    s->SetPixelRes(window);
    EXPECT_FLOAT_EQ(s->PixelResolution(), 0); // real widths not shown
    in->Prop().ShowRealPixelWidth(-1);
    in->Store().wdminx = 0;
    in->Store().wdmaxx = 1000;
    in->Store().zx1 = 0;
    in->Store().zx2 = 250;
    s->SetPixelRes(window);
    // 0.25 mm at 96 pixels per 25.4 mm is about 0.945 pixels; the zoom of 1000 / 250 = 4 makes it
    // about 3.78.
    EXPECT_NEAR(s->PixelResolution(), 0.25 * 96 / 25.4 * 4, 1e-4);
}
