// The repaint walk passes by lines and polylines wholly outside the view:
// what it leaves (the primitives the surface receives with their pens, the
// last repainted handle, the fast path's mark, errors) is what the
// segment-by-segment drawing leaves, which a links class of its own (that
// the walk does not trust with the pass) still does.
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "WalkRecords.h"

#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/view/ViewLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Derived links that add nothing: the walk draws every segment with them.
struct PlainLinks : ViewLinks {
    using ViewLinks::ViewLinks;
};

struct Item {
    uint8_t kind;
    std::vector<std::array<float, 4>> segs; // x1, y1, x2, y2
    uint8_t colour = 1, width = 1, style = 0;
};

// The drawing: (0, 0)-(200, 150); the view shows
// (50, 40)-(150, 115) or whatever the case asks.
const std::vector<Item>& Items()
{
    static const std::vector<Item> items = {
        {2, {{60, 50, 90, 70}}},                          // inside
        {2, {{5, 5, 40, 30}}, 2},                         // left and below
        {2, {{160, 5, 190, 140}}, 3},                     // right
        {2, {{10, 120, 190, 145}}, 4},                    // above
        {2, {{10, 60, 190, 80}}, 5},                      // across, both ends outside
        {2, {{30, 10, 60, 100}}, 6},                      // one end inside
        {2, {{5, 100, 45, 140}}, 2, 5},                   // outside, wide
        {2, {{170, 20, 195, 60}}, 3, 1, 2},               // outside, styled
        {3, {{5, 5, 20, 30}, {20, 30, 45, 10}}, 4},       // polyline outside
        {3, {{5, 5, 60, 60}, {60, 60, 100, 90}}, 5},      // polyline reaching in
        {3, {{160, 5, 180, 30}, {180, 30, 195, 9}}, 6, 1, 3}, // styled polyline outside
        {1, {{10, 10, 10, 10}}, 7},                       // a point outside
        {2, {{190, 140, 199, 149}}, 2},                   // outside, the last record
    };
    return items;
}

struct Outcome {
    std::vector<std::tuple<std::string, std::vector<int32_t>, int, int, int32_t, int32_t, int32_t>> calls;
    int32_t repaintedHandle = 0;
    bool shapeWasSelected = true;
    int32_t errors = 0;
};

Outcome Repaint(bool plain, float x1, float x2, float y1, float y2)
{
    QTemporaryDir program, work, data;
    RecordingSurface surface;
    surface.width = 200;
    surface.height = 150;
    SurfaceEngine engine;
    engine.surface = &surface;
    Outcome out;
    auto in = std::make_unique<KeloInstance>(program.path().toStdString());
    in->Engine(&engine);
    in->Dim().sWorkDir(work.path().toStdString());
    in->Dim().sDataDir(data.path().toStdString());
    std::unique_ptr<ViewLinks> links = plain ? std::make_unique<PlainLinks>(*in) : std::make_unique<ViewLinks>(*in);
    cModSxd& s = in->Store();
    NewPlan(s, in->Dim());
    int32_t handle = 0;
    for (const Item& item : Items()) {
        s.Builder.BeginAdd();
        s.Builder.AddString(RecordBody(item.kind, item.colour, item.width, item.style, ++handle, item.segs));
        s.WriteSxdObject();
    }
    float a = 0, b = 200, c = 0, d = 150;
    s.SetNewZoomBounds(a, b, c, d); // the first walk after the load
    surface.calls.clear();
    in->Dim().ShapeWasSelected = true;
    s.SetNewZoomBounds(x1, x2, y1, y2);
    for (const RecordingSurface::Call& k : surface.calls)
        out.calls.emplace_back(k.name, k.args, k.atr, k.fIsSel, k.foreColor, k.width, k.mode);
    out.repaintedHandle = in->Dim().RepaintedHandle();
    out.shapeWasSelected = in->Dim().ShapeWasSelected;
    out.errors = s.WalkErrors;
    s.CloseSxdFiles(1);
    links.reset();
    in.reset();
    return out;
}

struct View {
    const char* name;
    float x1, x2, y1, y2;
};

class RepaintOutsideView : public ::testing::TestWithParam<View> {};

TEST_P(RepaintOutsideView, LeavesWhatTheSegmentBySegmentDrawingLeaves)
{
    GuiApp();
    const View v = GetParam();
    const Outcome passed = Repaint(false, v.x1, v.x2, v.y1, v.y2);
    const Outcome drawn = Repaint(true, v.x1, v.x2, v.y1, v.y2);
    EXPECT_TRUE(passed.calls == drawn.calls);
    EXPECT_EQ(passed.calls.empty(), std::string(v.name) == "empty");
    EXPECT_EQ(passed.repaintedHandle, drawn.repaintedHandle);
    EXPECT_EQ(drawn.repaintedHandle, static_cast<int32_t>(Items().size())); // the last record's
    EXPECT_EQ(passed.shapeWasSelected, drawn.shapeWasSelected);
    EXPECT_FALSE(drawn.shapeWasSelected); // the fast path was taken
    EXPECT_EQ(passed.errors, drawn.errors);
}

INSTANTIATE_TEST_SUITE_P(Views, RepaintOutsideView,
                         ::testing::Values(View{"middle", 50, 150, 40, 115}, View{"corner", 0, 40, 0, 30},
                                           View{"empty", 400, 500, 400, 475}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
