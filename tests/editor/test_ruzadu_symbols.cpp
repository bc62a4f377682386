// The selection copied into a layer and the wall bands, on the recording
// object: the calls and the bands' corners.
#include "platform/forms/MenuItem.h"
#include "tests/editor/RuzaduFixture.h"
#include <cmath>

namespace ruzadutest {
namespace {

using ruzadu::State;

class RuzaduSymbolsTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Start() { return StartCleared("2"); }
};

TEST_F(RuzaduSymbolsTest, TheSelectionIsCopiedOverItselfIntoTheLayer)
{
    auto& w = Start();
    rec.selectedCount = 3;
    rec.handleCount = 3;
    rec.bounds[0] = 2;
    rec.bounds[1] = 3;
    w.CopySelectionToLayer(203);
    const std::vector<std::string> order = {"GetSelectedHandlesArr [1]", "GetBoundsSelectedItems 0 0 0 0 0 0",
                                            "Copy_Kelo [4] 2 3", "Paste_Kelo 0 0 ", "ChangeLayer [4] 203"};
    long at = -1;
    for (const std::string& call : order) {
        long i = -1;
        for (size_t j = 0; j < rec.calls.size() && i < 0; ++j)
            if (rec.calls[j].rfind(call, 0) == 0) i = long(j);
        EXPECT_GT(i, at) << call;
        at = i;
    }
    EXPECT_EQ(w.CopyBlock, QByteArray("block"));
    EXPECT_TRUE(rec.layerStates.empty());
    EXPECT_TRUE(Prompts(forms::Prompt::Balloon).empty());

    // Busy, or nothing selected: nothing happens, nothing is shown.
    for (int selected : {3, 0}) {
        rec.Clear();
        rec.selectedCount = selected;
        {
            std::unique_ptr<forms::Hourglass> busy(selected ? new forms::Hourglass : nullptr);
            w.CopySelectionToLayer(203);
        }
        EXPECT_TRUE(rec.Starting("Copy_Kelo").empty());
        EXPECT_TRUE(rec.Starting("ChangeLayer").empty());
        EXPECT_TRUE(Prompts(forms::Prompt::Balloon).empty());
    }
}

TEST_F(RuzaduSymbolsTest, NewItemsBecomeSolidBandsOnTheLayerDrawnInto)
{
    auto& w = Start();
    State().CurrentPenLayer = 204;
    w.WallBaseCount = 10;
    rec.handleCount = 14;
    rec.items[11] = {2, {0, 5, 0, 10, 5, 0}, {0, 5, 0, 10, 5, 0}};
    rec.items[12] = {2, {4, 8, 0, 4, 0, 0}, {4, 0, 0, 4, 8, 0}};
    rec.items[13] = {2, {0, 8, 0, 6, 2, 0}, {0, 2, 0, 6, 8, 0}};
    rec.items[14] = {3, {}, {1, 1, 0, 3, 2, 0}};
    w.LinesToWalls();
    ASSERT_EQ(rec.shapes.size(), 4u);
    const auto near = [](const std::vector<std::pair<float, float>>& got,
                         const std::vector<std::pair<float, float>>& want) {
        for (size_t i = 0; i < want.size(); ++i)
            if (std::abs(got[i].first - want[i].first) > 1e-4 || std::abs(got[i].second - want[i].second) > 1e-4)
                return false;
        return true;
    };
    EXPECT_TRUE(near(rec.shapes[0], {{0, 5}, {0, 3}, {10, 3}, {10, 5}}));
    EXPECT_TRUE(near(rec.shapes[1], {{4, 0}, {6, 0}, {6, 8}, {4, 8}}));
    // A falling line: the band lies along the line, 2 from it.
    const float d = 2 / std::sqrt(2.0f);
    EXPECT_TRUE(near(rec.shapes[2], {{0, 8}, {-d, 8 - d}, {6 - d, 2 - d}, {6, 2}}));
    // Any other item: over the diagonal of its extents.
    const float t = 2 / std::sqrt(5.0f);
    EXPECT_TRUE(near(rec.shapes[3], {{1, 1}, {1 + t, 1 - 2 * t}, {3 + t, 2 - 2 * t}, {3, 2}}));
    // Solid, hatch 5, colours 0, colour index 1, width 1, style 0, the pen layer.
    for (const std::string& args : rec.shapeArgs) EXPECT_EQ(args, "0 5 0 0  0 0 1 1 0 204 0");
    EXPECT_EQ(rec.Starting("DeleteItems").size(), 4u);

    // No new item, or fewer items than when the command began: nothing changes.
    for (int32_t count : {10, 8}) {
        rec.Clear();
        rec.shapes.clear();
        rec.handleCount = count;
        w.LinesToWalls();
        EXPECT_TRUE(rec.shapes.empty());
        EXPECT_TRUE(rec.Starting("DeleteItems").empty());
    }
}

// The wall bands on the real control: the items it holds afterwards.
class RuzaduRealSymbolsTest : public RuzaduTest {
protected:
    // The floor plan with apartment 203 shown, so that its items count.
    ruzadu::SX_kentrikh& Start()
    {
        HandOver("2");
        JobDatabase();
        auto& w = StartReal();
        State().LayerStatus[203] = 0;
        EXPECT_TRUE(ruzadu::KeloCalls::SetLayers(*w.Kelo, State().LayerNames, State().LayerStatus));
        return w;
    }
    int32_t Line(float x1, float y1, float x2, float y2, int16_t layer = 0)
    {
        ruzadu::KeloCalls::ItemPen pen;
        pen.layer = layer;
        return ruzadu::KeloCalls::Add_Line(*window->Kelo, x1, y1, 0, x2, y2, 0, pen);
    }
    struct Item {
        int32_t type = 0;
        std::vector<float> data;
        int16_t layer = -1;
    };
    Item Get(int32_t h)
    {
        Item it;
        int16_t colour = 0, width = 0, style = 0;
        EXPECT_TRUE(ruzadu::KeloCalls::GetProperties(*window->Kelo, h, it.type, it.data));
        EXPECT_TRUE(ruzadu::KeloCalls::GetAttributes(*window->Kelo, h, colour, width, style, it.layer));
        return it;
    }
};

TEST_F(RuzaduRealSymbolsTest, TwoNewLinesBecomeBandsOnTheRealControl)
{
    auto& w = Start();
    State().CurrentPenLayer = 203;
    for (int i = 0; i < 10; ++i) Line(100 + i, 100, 100 + i, 110);
    w.WallBaseCount = 10;
    const std::vector<int32_t> before = AllHandles();
    ASSERT_EQ(before.size(), 10u);
    Line(0, 5, 10, 5, 0);
    Line(4, 0, 4, 8, 0);
    w.LinesToWalls();
    const std::vector<int32_t> all = AllHandles();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), all.begin()));
    // Each band lies beside its line, 2 wide: (0, 3)-(10, 5) and (4, 0)-(6, 8).
    const float boxes[2][4] = {{0, 3, 10, 5}, {4, 0, 6, 8}};
    for (size_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const Item it = Get(all[10 + b]);
        EXPECT_EQ(it.type, 7);
        EXPECT_EQ(it.layer, 203);
        std::vector<int32_t> one{0, all[10 + b]};
        ASSERT_TRUE(ruzadu::KeloCalls::SelectItems(*w.Kelo, one));
        float box[6] = {};
        ASSERT_TRUE(ruzadu::KeloCalls::GetBoundsSelectedItems(*w.Kelo, box[0], box[1], box[2], box[3], box[4], box[5]));
        EXPECT_NEAR(box[0], boxes[b][0], 1e-4);
        EXPECT_NEAR(box[1], boxes[b][1], 1e-4);
        EXPECT_NEAR(box[3], boxes[b][2], 1e-4);
        EXPECT_NEAR(box[4], boxes[b][3], 1e-4);
    }
}

TEST_F(RuzaduRealSymbolsTest, TheSelectionIsCopiedOverItselfIntoTheLayerOnTheRealControl)
{
    auto& w = Start();
    Line(0, 0, 10, 0);
    Line(10, 0, 10, 5);
    const std::vector<int32_t> before = AllHandles();
    ASSERT_EQ(before.size(), 2u);
    std::vector<int32_t> selected{0, before[0], before[1]};
    ASSERT_TRUE(ruzadu::KeloCalls::SelectItems(*w.Kelo, selected));
    w.CopySelectionToLayer(203);
    EXPECT_TRUE(Prompts(forms::Prompt::Balloon).empty());
    const std::vector<int32_t> all = AllHandles();
    ASSERT_EQ(all.size(), 4u);
    // The two copies lie over their originals, on the layer, with new handles.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Item original = Get(all[i]), copy = Get(all[2 + i]);
        EXPECT_NE(all[2 + i], all[i]);
        EXPECT_EQ(original.layer, 0);
        EXPECT_EQ(copy.layer, 203);
        EXPECT_EQ(copy.type, original.type);
        ASSERT_EQ(copy.data.size(), original.data.size());
        for (size_t j = 0; j < copy.data.size(); ++j) EXPECT_NEAR(copy.data[j], original.data[j], 1e-4) << j;
    }
}

// A copy into an apartment that is not shown is taken back by Undo as any
// other: the first step puts the copies back on their own layer, the second
// removes them.
TEST_F(RuzaduRealSymbolsTest, ACopyIntoAHiddenLayerIsUndone)
{
    auto& w = Start();
    State().LayerStatus[203] = 1;
    ASSERT_TRUE(ruzadu::KeloCalls::SetLayers(*w.Kelo, State().LayerNames, State().LayerStatus));
    Line(0, 0, 10, 0);
    Line(10, 0, 10, 5);
    const std::vector<int32_t> before = AllHandles();
    ASSERT_EQ(before.size(), 2u);
    std::vector<int32_t> selected{0, before[0], before[1]};
    ASSERT_TRUE(ruzadu::KeloCalls::SelectItems(*w.Kelo, selected));
    w.CopySelectionToLayer(203);
    std::vector<int32_t> all = AllHandles();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(Get(all[2]).layer, 203);
    w.Entry("Menu_Undo")->trigger();
    all = AllHandles();
    ASSERT_EQ(all.size(), 4u);
    for (size_t i = 2; i < 4; ++i) EXPECT_EQ(Get(all[i]).layer, 0) << i;
    w.Entry("Menu_Undo")->trigger();
    EXPECT_EQ(AllHandles(), before);
}

} // namespace
} // namespace ruzadutest
