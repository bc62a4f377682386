// The control's real object graph (cKelo with its instance, drawing API
// object, engine links and host; no test links): each link member whose
// code exists reaches it, and each stand-in answers failure or nothing.
#include "KeloShellAccess.h"
#include "control/api/cKeloNav.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/PrgRest_render.h"
#include "control/render/cBmpScreen.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"
#include "control/store/cModSxd.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/TestApp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

// The control's host, for these tests.

namespace {

// The application and scripted message boxes, before the control is made.
struct ScriptedApp {
    ScriptedApp()
    {
        testsupport::App();
        forms::Script::Begin();
    }
    ~ScriptedApp() { forms::Script::End(); }
};

// One control as a container makes it, with a new drawing open.
struct RealControl : ScriptedApp {
    RealControl()
    {
        KeloInstance& in = *control.Instance();
        in.Dim().sKeloFile = "plan";
        in.Store().OpenSxdFiles();
        in.Store().LOADsxdFile("plan");
        // A view of 400 x 300 pixels over (0, 0)-(100, 75).
        Nav().ScaleWidth(400);
        Nav().ScaleHeight(300);
        cModSxd& s = in.Store();
        s.horind = 1;
        s.ResetScreen();
        float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
        s.ZoomRange(x1, y1, x2, y2);
    }
    KeloInstance& In() { return *control.Instance(); }
    SxdLinks& Links() { return In().Store().Links(); }
    cKeloNav& Nav() { return *control.Nav(); }
    // The control's pixels: its surface and its back buffer.
    std::pair<QImage, QImage> Pixels()
    {
        return {gdi::ImageOf(control.hDC()), gdi::ImageOf(In().BackBuffer().MemDC())};
    }
    cKelo control;
};

const std::vector<float> squareX{0, 0, 10, 10, 0}, squareY{0, 0, 0, 10, 10};
const std::vector<float> overlapX{0, 5, 15, 15, 5}, overlapY{0, 5, 5, 15, 15};

} // namespace

TEST(KeloGraph, TextsAreMeasuredAsTheRenderLayerMeasuresThem)
{
    RealControl c;
    float width = 0, height = 0, rWidth = 0, rHeight = 0;
    EXPECT_TRUE(c.Links().MeasureTextVectors("Hx", "", 10, 0, 0, width, height));
    EXPECT_TRUE(PrgRest::MeasureTextVectors("Hx", "", 10, 0, 0, rWidth, rHeight, c.In().klIndex()));
    EXPECT_FLOAT_EQ(width, rWidth);
    EXPECT_FLOAT_EQ(height, rHeight);
    EXPECT_NEAR(width, 6.948, 0.001);
    EXPECT_NEAR(height, 4.128, 0.001);
}

TEST(KeloGraph, OverlappingOutlinesMeet)
{
    RealControl c;
    EXPECT_TRUE(c.Links().OutlinesMeet(squareX, squareY, overlapX, overlapY));
    const std::vector<float> farX{0, 500, 510, 510, 500}, farY{0, 500, 500, 510, 510};
    EXPECT_FALSE(c.Links().OutlinesMeet(squareX, squareY, farX, farY));
}

TEST(KeloGraph, ACircleAddedWithAutoRedrawIsDrawnAtOnce)
{
    RealControl c;
    c.In().Prop().AutoRedraw(-1);
    const auto before = c.Pixels();
    const cKeloNav::Props noProps; // no properties
    ASSERT_GT(c.Nav().Add_Circle(50, 40, 0, 20, 3, 1, 0, 0, noProps), 0);
    const auto after = c.Pixels();
    EXPECT_TRUE(after.first != before.first || after.second != before.second);
}

TEST(KeloGraph, ItemsDoNotMoveWhileTheInterpreterCannotMoveThem)
{
    RealControl c;
    const cKeloNav::Props noProps; // no properties
    const int32_t h = c.Nav().Add_Circle(50, 50, 0, 20, 3, 1, 0, 0, noProps);
    ASSERT_GT(h, 0);
    std::vector<int32_t> handles{0, h};
    EXPECT_FALSE(c.Links().MoveItems(handles, 5, 5));
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    EXPECT_FALSE(c.Links().TransformItems(handles, m, false));
    cKeloNav::Handles_t items{h};
    EXPECT_FALSE(c.Nav().RotateItems(items, KeloRotate_t{0, 0, 90}, false));
    EXPECT_FALSE(c.Nav().MoveItems(items, KeloMove_t{5, 5}));
}

// The members the drawing API layer answers reach it through the links.
TEST(KeloGraph, TheDrawingApiAnswersItsLinkMembers)
{
    RealControl c;
    EXPECT_EQ(c.Links().hwnd(), c.Nav().hwnd());
    c.Nav().UndoRecorderOn(-1);
    EXPECT_TRUE(c.Links().UndoRecorderOn());
    c.Links().SetUndoRecorderOn(false);
    EXPECT_EQ(c.Nav().UndoRecorderOn(), 0);
    std::string segments;
    c.Links().MakeArc3Points(-2, 0, 0, 10, 10, 0, -10, 0, 0, 10, 0, 12, 3, 1, 0, 0, segments);
    EXPECT_FALSE(segments.empty());
    // The extents of records in memory come from the analysis walk.
    std::vector<uint8_t> page(64, 0);
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    float v[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(c.Links().GetMemoryBorder(page, m, v[0], v[1], v[2], v[3], v[4], v[5]));
}

// Every stand-in of the links and the host answers failure or nothing.
TEST(KeloGraph, StandInsAnswerFailure)
{
    RealControl c;
    SxdLinks& l = c.Links();
    KeloShellHost& host = KeloShellAccess::Host(c.control);
    float f1 = 0, f2 = 0;
    const struct {
        const char* member;
        std::function<bool()> failed;
    } cases[] = {
        {"SetInHandles", [&] { return !l.SetInHandles({0, 1}); }},
        {"oSVG", [&] { return l.oSVG() == nullptr; }},
        {"oSWF", [&] { return l.oSWF() == nullptr; }},
        {"host PrintToPrinter",
         [&] { return !host.PrintToPrinter("", 0, 1, 0, 0, 10, 10, false, false, false, false); }},
        {"host PrintBox", [&] { return !host.PrintBox(0, 0, 10, 10, false); }},
        {"host CopyToClipboard", [&] { return !host.CopyToClipboard(10, 10, false, 0, 0, 10, 10, 1); }},
        {"host PasteFromClipboard", [&] { return host.PasteFromClipboard(0, 0, 0, 0, 0, 0, 0) == 0; }},
        {"host SelectPoints", [&] { return !host.SelectPoints("id", 1, false, false); }},
        {"host Add_Picture", [&] { return host.Add_Picture({"a.bmp"}, 0, 0, 10, 10) == 0; }},
        {"host GetPictureSize", [&] { return !host.GetPictureSize("a.bmp", f1, f2); }},
        {"host GetPolyLnOn", [&] { return host.GetPolyLnOn() == 0; }},
    };
    for (const auto& t : cases)
        EXPECT_TRUE(t.failed()) << t.member;
    rt::OneBased<int32_t> dropped;
    host.ImportDropped("KLO", "a.klo", 0, 0, dropped);
    EXPECT_TRUE(dropped.empty());
}

// The host's members whose code exists reach it.
TEST(KeloGraph, TheHostAnswersFromTheEngine)
{
    RealControl c;
    KeloShellHost& host = KeloShellAccess::Host(c.control);
    EXPECT_TRUE(host.SelectedHandles().empty());
    c.In().Dim().fScrollchange = true;
    EXPECT_TRUE(host.GetScrollChange());
    EXPECT_FALSE(host.GetScrollChange());
}
