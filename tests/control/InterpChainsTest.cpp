// Chains of editing commands over the real engine: several commands undone
// and redone in turn, a zoom undone and redone, the zoom stack and the
// parked selection at their limits, arrays of one position or none, the
// copies of an Array or an Offset undone and redone whole, and a paste of an
// empty clipboard.
#include "InterpFiles.h"
#include "ScriptedInputBox.h"

#include "control/api/cKeloNav.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloProp.h"
#include "control/common/KeloFill_t.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"

#include <algorithm>
#include <map>

namespace {

struct ChainControl : FilesControl {
    cKeloNav& nav = c.Nav();
    ChainControl()
    {
        float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
        c.k.Shell().SetBoundsZoom(x1, y1, x2, y2);
        c.In().Store1().ClearUndo();
        c.Steps().runSelection = true;
        c.Steps().runRedrawWalk = true;
    }
    // A command through the API with the rest it queues.
    void Command(int16_t command)
    {
        nav.Command(command);
        for (int i = 0; i < 40 && (!a.energbuf.empty() || nav.Command() != 0); ++i)
            nav.Action();
    }
    int32_t Add(float x1, float y1, float x2, float y2) { return nav.Add_Line(x1, y1, 0, x2, y2, 0, 3, 1, 0, 0, {}); }
};

} // namespace

TEST(InterpChains, SeveralCommandsAreUndoneAndRedoneInTurn)
{
    ChainControl f;
    std::vector<std::map<int32_t, std::string>> states{LiveRecords(f.sxd)};
    const int32_t h1 = f.Add(0, 0, 10, 0);
    states.push_back(LiveRecords(f.sxd));
    const int32_t h2 = f.Add(0, 5, 10, 5);
    states.push_back(LiveRecords(f.sxd));
    KeloMove_t m;
    m.xDist = 3, m.yDist = 1;
    cKeloNav::Handles_t one{0, h1};
    f.nav.MoveItems(one, m);
    states.push_back(LiveRecords(f.sxd));
    cKeloNav::Handles_t two{0, h2};
    f.nav.SelectItems(two, 0);
    f.Command(23);
    states.push_back(LiveRecords(f.sxd));
    for (size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << i;
    for (size_t i = states.size() - 1; i > 0; --i) {
        f.Command(24);
        EXPECT_EQ(LiveRecords(f.sxd), states[i - 1]) << "undo to " << i - 1;
    }
    // Nothing left: the message, and the drawing stays.
    f.c.Messages().shown.clear();
    f.Command(24);
    EXPECT_EQ(LiveRecords(f.sxd), states[0]);
    EXPECT_EQ(f.c.Messages().shown, std::vector<int16_t>{7});
    // Redo gives back what the last Undo took, once.
    f.Command(25);
    EXPECT_EQ(LiveRecords(f.sxd), states[1]);
    f.c.Messages().shown.clear();
    f.Command(25);
    EXPECT_EQ(LiveRecords(f.sxd), states[1]);
    EXPECT_EQ(f.c.Messages().shown, std::vector<int16_t>{7});
    // Undo and Redo in turn along the chain.
    f.Command(24);
    EXPECT_EQ(LiveRecords(f.sxd), states[0]);
    f.Command(25);
    EXPECT_EQ(LiveRecords(f.sxd), states[1]);
}

TEST(InterpChains, AZoomIsUndoneAndRedoneWhenZoomUndoIsOn)
{
    ChainControl f;
    f.Add(10, 10, 20, 15);
    f.Command(51);
    ASSERT_EQ(f.a.ZoomUndoOn, 1);
    const std::array<float, 4> before{f.sxd.zx1, f.sxd.zy1, f.sxd.zx2, f.sxd.zy2};
    f.Command(32);
    const std::array<float, 4> extents{f.sxd.zx1, f.sxd.zy1, f.sxd.zx2, f.sxd.zy2};
    ASSERT_NE(extents, before);
    f.Command(24);
    EXPECT_EQ((std::array<float, 4>{f.sxd.zx1, f.sxd.zy1, f.sxd.zx2, f.sxd.zy2}), before);
    f.Command(25);
    EXPECT_EQ((std::array<float, 4>{f.sxd.zx1, f.sxd.zy1, f.sxd.zx2, f.sxd.zy2}), extents);
}

TEST(InterpChains, TheViewKeysAndPreviousStayInsideTheZoomStack)
{
    ChainControl f;
    f.Add(0, 0, 100, 75);
    f.Command(32);
    for (int i = 0; i < 130; ++i)
        f.Command(-72);
    EXPECT_LE(f.sxd.ZoomStackIdx, 100);
    EXPECT_GE(f.sxd.ZoomStackIdx, 1);
    for (int i = 0; i < 130; ++i)
        f.Command(26);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
    f.c.Messages().shown.clear();
    f.Command(3);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
}

TEST(InterpChains, ASelectionParksAndComesBackAtAnyLength)
{
    ChainControl f;
    cModSxd1& sxd1 = f.c.In().Store1();
    for (size_t n : {size_t(3), size_t(32766), size_t(32769), size_t(70000)}) {
        std::string text(n, '\0');
        for (size_t i = 0; i < n; ++i)
            text[i] = static_cast<char>(i * 7 + 1);
        std::string key;
        sxd1.PushSelectStr(text, key);
        ASSERT_EQ(key.size(), 7u) << n;
        std::string back;
        EXPECT_TRUE(sxd1.PopSelectStr(key, back)) << n;
        EXPECT_EQ(back, text) << n;
        // A key is popped once.
        std::string again = "x";
        sxd1.PopSelectStr(key, again);
        EXPECT_TRUE(again.empty()) << n;
    }
}

// An Array of one position, or with no column or no row (a count of 0 or
// below), copies nothing, whether its points come through the point step
// or through the program: no array is left running with the selection, so
// the next Undo takes back the change before it.
TEST(InterpChains, AnArrayOfOnePositionOrNoneCopiesNothing)
{
    struct Case {
        const char *x, *y;
        size_t records;
    };
    for (const bool program : {false, true}) {
        for (const Case& k : {Case{"1", "1", 1}, Case{"0", "0", 1}, Case{"2", "0", 1}, Case{"0", "2", 1},
                              Case{"0", "5", 1}, Case{"-5", "9", 1}, Case{"3", "0", 1}, Case{"1", "2", 2},
                              Case{"2", "1", 2}}) {
            SCOPED_TRACE(std::string(k.x) + " x " + k.y + (program ? ", points of the program" : ""));
            ChainControl f;
            ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
            f.Line(0, 0, 1, 0);
            box.Ok({k.x, k.y});
            f.Run({60});
            if (f.sxd.MultiOn != 0) {
                for (auto [x, y] : {std::pair<float, float>{0, 0}, {2, 3}}) {
                    if (!program) {
                        f.Point(x, y);
                        continue;
                    }
                    cDirect& d = f.c.In().Direct();
                    d.Direct_X = x, d.Direct_Y = y, d.Direct_Z = 0;
                    d.SetCoordinate = true;
                    f.nav.Action();
                }
                for (int i = 0; i < 40 && !f.a.energbuf.empty(); ++i)
                    f.c.Step();
            }
            EXPECT_EQ(f.sxd.MultiOn, 0);
            EXPECT_EQ(f.Records().size(), k.records);
            EXPECT_TRUE(f.a.energbuf.empty());
            EXPECT_FALSE(f.c.In().Direct().MultiOn);
            const auto made = LiveRecords(f.sxd);
            f.Add(5, 5, 6, 6);
            f.Command(24);
            EXPECT_EQ(LiveRecords(f.sxd), made) << "one Undo takes the line added last back";
        }
    }
}

TEST(InterpChains, APasteOfAnEmptyClipboardAddsNothing)
{
    ChainControl f;
    f.Add(0, 0, 1, 1);
    const auto before = LiveRecords(f.sxd);
    cKelo::LongArr none{0};
    float x = 0, y = 0;
    const std::vector<uint8_t> block = f.c.k.Copy_Kelo(none, x, y);
    rt::Variant handles;
    for (const std::vector<uint8_t>& clip : {block, std::vector<uint8_t>{}}) {
        float px = 3, py = 4;
        EXPECT_FALSE(f.c.k.Paste_Kelo(px, py, clip, handles));
        EXPECT_EQ(LiveRecords(f.sxd), before);
        EXPECT_EQ(f.c.Dim().CopyKELO, 0);
    }
    // The drawing still takes commands.
    f.Add(5, 5, 6, 6);
    EXPECT_EQ(LiveRecords(f.sxd).size(), 2u);
}

TEST(InterpChains, ANewChangeAfterAnUndoEndsTheRedoHistory)
{
    ChainControl f;
    f.Add(0, 0, 10, 0);
    f.Command(24);
    EXPECT_TRUE(LiveRecords(f.sxd).empty());
    f.Add(0, 5, 10, 5);
    const auto now = LiveRecords(f.sxd);
    f.c.Messages().shown.clear();
    f.Command(25);
    EXPECT_EQ(LiveRecords(f.sxd), now);
    EXPECT_EQ(f.c.Messages().shown, std::vector<int16_t>{7});
}

TEST(InterpChains, TheCopiesOfAnArrayOrAnOffsetAreUndoneAndRedoneWhole)
{
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        int16_t action;
        std::vector<std::pair<float, float>> points;
        size_t records;
    };
    for (const Case& k : {Case{"array", {"3", "2"}, 60, {{0, 0}, {2, 3}}, 6}, Case{"offset", {"2"}, 61, {{1, 5}}, 2}}) {
        SCOPED_TRACE(k.what);
        ChainControl f;
        ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
        f.Line(0, 0, 1, 0);
        f.c.In().Store1().ClearUndo();
        const auto before = LiveRecords(f.sxd);
        box.Ok(k.answers);
        f.Run({k.action});
        for (auto [x, y] : k.points)
            f.Point(x, y);
        for (int i = 0; i < 40 && !f.a.energbuf.empty(); ++i)
            f.c.Step();
        f.Command(1);
        const auto after = LiveRecords(f.sxd);
        ASSERT_EQ(after.size(), k.records);
        f.Command(24);
        EXPECT_EQ(LiveRecords(f.sxd), before);
        f.Command(25);
        EXPECT_EQ(LiveRecords(f.sxd), after);
        f.Command(24);
        EXPECT_EQ(LiveRecords(f.sxd), before);
    }
}

// An Array ended before its last copy (Cancel, or another command given
// while its copies are placed) leaves the copies it made as one undo step:
// one Undo takes them back and leaves the source and what was drawn
// before it.
TEST(InterpChains, TheCopiesOfAnArrayEndedPartWayAreUndoneWhole)
{
    for (const int16_t ending : {int16_t(1), int16_t(5)}) {
        SCOPED_TRACE(ending);
        ChainControl f;
        f.c.Steps().runLines = true;
        ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
        f.Add(50, 50, 60, 50);
        f.Line(0, 0, 1, 0);
        const auto before = LiveRecords(f.sxd);
        box.Ok({"3", "3"});
        f.Run({60});
        f.Point(0, 0);
        f.Point(2, 3);
        for (int i = 0; i < 6 && !f.a.energbuf.empty(); ++i)
            f.c.Step();
        ASSERT_EQ(f.sxd.MultiOn, 33) << "the array is still placing its copies";
        const size_t placed = f.Records().size() - before.size();
        ASSERT_GT(placed, 0u);
        f.Run({ending});
        EXPECT_EQ(f.sxd.MultiOn, 0);
        EXPECT_EQ(f.Records().size(), before.size() + placed) << "the copies made stay";
        f.Command(1);
        f.Command(24);
        EXPECT_EQ(LiveRecords(f.sxd), before);
    }
}

// What an Undo takes back need not be in view: a line drawn and then
// left outside the window by a zoom goes with its Undo, and each Undo
// after it takes back the step before, as without the zoom.
TEST(InterpChains, AnUndoTakesBackALineTheViewNoLongerShows)
{
    ChainControl f;
    f.Add(0, 0, 10, 0);
    const auto first = LiveRecords(f.sxd);
    f.Add(50, 50, 60, 60);
    float x1 = 0, y1 = 0, x2 = 20, y2 = 15;
    f.c.k.Shell().SetBoundsZoom(x1, y1, x2, y2);
    f.Command(31);
    f.Command(24);
    EXPECT_EQ(LiveRecords(f.sxd), first);
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    f.Command(24);
    EXPECT_TRUE(LiveRecords(f.sxd).empty());
}

// A dimension given to one selected line is placed by the Offset's side
// point; one Undo takes all its records back, the line stays, and Redo
// draws them again.
TEST(InterpChains, ADimensionPlacedAtTheOffsetsSidePointIsUndoneWhole)
{
    ChainControl f;
    f.c.Steps().runVertex = true;
    ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
    f.Line(0, 0, 10, 0);
    f.c.In().Store1().ClearUndo();
    const auto before = LiveRecords(f.sxd);
    box.Ok({"0.5"});
    f.Run({79});
    for (int i = 0; i < 10 && !f.a.energbuf.empty(); ++i)
        f.c.Step();
    ASSERT_EQ(f.sxd.OffsetOn, 1) << "the side point is asked";
    f.Point(5, 3);
    for (int i = 0; i < 10 && !f.a.energbuf.empty(); ++i)
        f.c.Step();
    f.Command(1);
    const auto drawn = LiveRecords(f.sxd);
    ASSERT_GT(drawn.size(), before.size()) << "the dimension is drawn";
    f.Command(24);
    EXPECT_EQ(LiveRecords(f.sxd), before);
    f.Command(25);
    EXPECT_EQ(LiveRecords(f.sxd), drawn);
}

// An item of data (properties, no geometry) comes back with a redone
// addition and an undone erase as any other item does, turn after turn,
// alone or erased together with a line.
TEST(InterpChains, AnItemOfDataComesBackWithUndoAndRedo)
{
    struct Case {
        bool erase;    // added, then erased through the API; else only added
        bool withLine; // a line erased with it
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        ChainControl f;
        cKeloNav::Props props;
        props.Add("circuit=3");
        std::map<int32_t, std::string> before = LiveRecords(f.sxd);
        cKeloNav::Handles_t items{f.nav.Add_Data(props)};
        ASSERT_NE(items[1], 0);
        if (c.withLine)
            items.Add(f.Add(0, 0, 10, 0));
        std::map<int32_t, std::string> after = LiveRecords(f.sxd);
        ASSERT_EQ(after.size(), c.withLine ? 2u : 1u);
        if (c.erase) {
            before = after;
            ASSERT_TRUE(f.nav.DeleteItems(items));
            after = LiveRecords(f.sxd);
            ASSERT_TRUE(after.empty());
        }
        for (int turn = 0; turn < 2; ++turn) {
            f.Command(24);
            EXPECT_EQ(LiveRecords(f.sxd), before) << c.erase << c.withLine << " undo " << turn;
            f.Command(25);
            EXPECT_EQ(LiveRecords(f.sxd), after) << c.erase << c.withLine << " redo " << turn;
        }
    }
}
