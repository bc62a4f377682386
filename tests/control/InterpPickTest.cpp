// The pick step: a failed pick, the object-snap resolution and its
// messages, the macro click's pick box, a plain pick against Shift and
// Ctrl.
#include "InterpControl.h"

#include "control/common/LibGen.h"
#include "control/common/cKeloProp.h"
#include "control/common/cModEvents.h"

#include <gtest/gtest.h>

namespace {

// The pick pass replaced by what a test says it found; the point step
// recorded with its point.
struct PickSteps : KeloActionInterpreter {
    using KeloActionInterpreter::KeloActionInterpreter;
    std::function<void(cModSxd&)> found;
    bool realPass = false; // the pick walk over the store runs
    struct Pass {
        float x1, y1, x2, y2;
        std::string SelectStr;
    };
    // Each entry is taken before the pass body runs, so it holds the box and the selection string
    // as PickProcessing handed them over, not what the walk or found leaves in the store.
    std::vector<Pass> passes;
    std::vector<std::pair<float, float>> points;
    void PickPass() override
    {
        cModSxd& s = NeedPart(Parts().ModSxd);
        passes.push_back({s.selx1m, s.sely1m, s.selx2m, s.sely2m, s.SelectStr});
        if (realPass)
            KeloActionInterpreter::PickPass();
        if (found)
            found(s);
    }
    // Only notes the point and does not call the base step, so neither the base point nor firstsec
    // moves here. An empty points list means the snap ended before the point step.
    void PointStep() override
    {
        const KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
        points.emplace_back(a.NewX, a.NewY);
    }
};

// Puts PickSteps in place of the control's interpreter, over the same parts. The member order
// matters: steps, a and sxd are all built from c, so c has to stay first.
struct PickFixture {
    InterpControl c;
    PickSteps steps{c.In().Parts()};
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    int beeps = 0;
    PickFixture()
    {
        LibGen::SetBeepHandler([this] { ++beeps; });
        c.Nav().Interpreter(&steps);
        sxd.selecton = 1;
        sxd.selectoff = 1;
    }
    ~PickFixture()
    {
        // steps is destroyed before c, so the control has to drop its pointer to it here. The beep
        // handler holds this and would otherwise outlive the fixture.
        c.Nav().Interpreter(nullptr);
        LibGen::SetBeepHandler(nullptr);
    }
    // A snap pick during line input with the box around (x, y).
    void SnapPick(int16_t OsnapOn, float x, float y)
    {
        sxd.lineon = 1;
        a.OsnapOn = OsnapOn;
        steps.MacroClickPickBox(x, y);
        steps.PickProcessing();
    }
    std::string Status() const
    {
        const std::string& line = a.OldComH;
        // On an empty or all-blank line find_last_not_of returns npos, and npos + 1 wraps to 0,
        // which gives an empty string.
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
};

} // namespace

TEST(InterpPick, AMacroClickTestsAHalfUnitBoxAroundItsPoint)
{
    PickFixture f;
    f.sxd.selectoff = 0;
    f.steps.MacroClickPickBox(10, 20);
    EXPECT_EQ(f.sxd.selectoff, 1);
    f.steps.PickProcessing();
    ASSERT_EQ(f.steps.passes.size(), 1u);
    const PickSteps::Pass& p = f.steps.passes[0];
    // 10 and 20, each less and plus 0.25. Quarters are exact in binary, so the floats can be
    // compared for equality.
    EXPECT_EQ(std::vector<float>({p.x1, p.y1, p.x2, p.y2}), (std::vector<float>{9.75f, 19.75f, 10.25f, 20.25f}));
    // Nothing under it.
    EXPECT_EQ(f.Status(), "Message:no select ...");
    EXPECT_EQ(f.sxd.mselect, 0);
    EXPECT_EQ(f.beeps, 1);
}

TEST(InterpPick, SnapsThatFindNothingPlaceNoPoint)
{
    struct Case {
        int16_t OsnapOn, firstsec;
        std::function<void(cModSxd&)> found;
        std::string status; // "" : the status line untouched
    };
    const auto hitWithout = [](cModSxd& s) { s.mselect = 0; };
    // The circle found around the base point: no tangent from inside it.
    const auto circleAtBase = [](cModSxd& s) {
        s.mselect = 0;
        s.selx1m = 0, s.sely1m = 0, s.selx2m = 5, s.sely2m = 5;
    };
    for (const Case& k : std::vector<Case>{{5, 1, hitWithout, "Message:no intersec ..."},
                                           {6, 1, circleAtBase, "Message:no tanget ..."},
                                           {4, 0, hitWithout, ""}}) {
        PickFixture f;
        f.sxd.firstsec = k.firstsec;
        f.a.FirstX = f.a.FirstY = 0;
        f.sxd.intersecon = k.OsnapOn == 5 ? 1 : 0;
        f.steps.found = k.found;
        // Emptied so that a status of "" proves nothing was written; text left from the start of
        // the control would spoil that check.
        f.a.OldComH.clear();
        f.SnapPick(k.OsnapOn, 1, 1);
        EXPECT_TRUE(f.steps.points.empty()) << k.OsnapOn;
        EXPECT_EQ(f.a.OsnapOn, 0) << k.OsnapOn;
        EXPECT_EQ(f.Status(), k.status) << k.OsnapOn;
        EXPECT_EQ(f.beeps, k.status.empty() ? 0 : 1) << k.OsnapOn;
    }
}

TEST(InterpPick, SnapsThatFindTheirPoint)
{
    struct Case {
        int16_t OsnapOn;
        float x, y;
    };
    // The pass leaves the segment (0, 0)-(4, 0); the pick point (3, 0.1);
    // the base point (2, 5).
    for (const Case& k : std::vector<Case>{{1, 4, 0}, {2, 2, 0}, {4, 2, 0}, {9, 0, 0}}) {
        PickFixture f;
        f.sxd.firstsec = 1;
        f.a.FirstX = 2, f.a.FirstY = 5;
        f.steps.found = [](cModSxd& s) {
            s.mselect = 0;
            s.selx1m = 0, s.sely1m = 0, s.selx2m = 4, s.sely2m = 0;
            // The pick point lies 0.1 off the segment while the expected y is 0 in each case, so a
            // step that merely passed the pick point on would fail.
            s.selxc = 3, s.selyc = 0.1f;
        };
        f.SnapPick(k.OsnapOn, 3, 0);
        ASSERT_EQ(f.steps.points.size(), 1u) << k.OsnapOn;
        // Traced on the segment: snap 1 takes the end nearer to x = 3 (4 is 1 away, 0 is 3 away),
        // snap 2 the middle (0 + 4) / 2 = 2, snap 4 the foot of the perpendicular from (2, 5).
        // Snap 9 ends at (0, 0), with no listener set to answer it.
        EXPECT_EQ(f.steps.points[0], std::make_pair(k.x, k.y)) << k.OsnapOn;
        EXPECT_EQ(f.a.OsnapOn, 0);
    }
}

// The container's answer to the user snap.
struct PickUserSnap : cModEvents::Events {
    std::vector<int32_t> asked;
    void UserOsnap(int32_t& handle, float&, float&, float&, float&, float& x, float& y, bool&) override
    {
        asked.push_back(handle);
        x = 7, y = 8;
    }
};

TEST(InterpPick, TheUserSnapOverALineAsksTheContainerForThePoint)
{
    PickFixture f;
    PickUserSnap events;
    NeedPart(f.c.In().Parts().ModEvents).SetListener(&events);
    // This is the one test here that runs the real walk, so it gives the layer tables 256 zero
    // entries first.
    f.sxd.LayerLock.assign(256, 0);
    f.sxd.LayerOff.assign(256, 0);
    const int32_t line = f.sxd.Direct_SxdLine(0, 0, 0, 4, 0, 0, 3, 1, 0, 0, {}, false);
    ASSERT_GT(line, 0);
    f.steps.realPass = true;
    f.sxd.firstsec = 1;
    f.SnapPick(9, 3, 0);
    // The listener is a local that is destroyed before the fixture, so it is taken out before the
    // control is torn down.
    NeedPart(f.c.In().Parts().ModEvents).SetListener(nullptr);
    EXPECT_EQ(events.asked, std::vector<int32_t>{line});
    ASSERT_EQ(f.steps.points.size(), 1u);
    EXPECT_EQ(f.steps.points[0], std::make_pair(7.f, 8.f));
}

TEST(InterpPick, APlainPickReplacesTheSelectionShiftOrCtrlAdds)
{
    struct Case {
        int vk; // 0: no key
        std::string seenByThePass;
    };
    for (const Case& k : std::vector<Case>{{0, ""}, {win32::VK_SHIFT, "abc"}, {win32::VK_CONTROL, "abc"}}) {
        PickFixture f;
        f.c.Prop().SelectContinuousOn(0);
        f.sxd.SelectAdd = 1;
        f.sxd.selecton = 2;
        f.sxd.SelectStr = "abc";
        if (k.vk)
            f.c.cursor.Press(k.vk);
        f.steps.found = [](cModSxd& s) { s.mselect = 0; };
        f.steps.MacroClickPickBox(1, 1);
        f.steps.PickProcessing();
        if (k.vk)
            f.c.cursor.Release(k.vk);
        ASSERT_EQ(f.steps.passes.size(), 1u);
        // The string was recorded at the start of the pass, so "" shows that a pick without a key
        // empties the selection before the walk, not after it.
        EXPECT_EQ(f.steps.passes[0].SelectStr, k.seenByThePass) << k.vk;
        EXPECT_EQ(f.sxd.selecton, 2) << "pick selection stays on";
    }
}

TEST(InterpPick, EveryPickOfBreakAsksForBreakAgain)
{
    for (int16_t breakOn : {1, 0}) {
        InterpControl c;
        KeloActionState& a = c.State();
        c.Store().selecton = 2;
        c.Store().selectoff = 1;
        c.Store().lineon = 0;
        c.Store().BreakOn = breakOn;
        a.klikx = 70, a.kliky = 80;
        a.dragon = a.dragoff = a.zoomon = 0;
        a.oldenergty = 39;
        a.energbuf.clear();
        c.Store().drawchange = 0;
        c.Step();
        // The number queued again is the one in oldenergty: 39 comes back while BreakOn is 1, and
        // with BreakOn 0 the queue stays empty.
        EXPECT_EQ(a.energbuf, breakOn == 1 ? Queue({39}) : std::string()) << breakOn;
    }
}
