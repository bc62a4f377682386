// The point step: counting, the base point and the chain, the three-point
// input, the first-point table in its order, the end of the step, the
// explode-range subroutines and the follow-up queue.
#include "InterpControl.h"

#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/store/cModSxd1.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The branches of the point step recorded with the points they saw.
struct PointBranches : KeloActionInterpreter {
    using KeloActionInterpreter::KeloActionInterpreter;
    // The base point and the new point as they stand when the branch is called, before the step
    // moves the base point on. The defaulted comparison lets a test compare whole lists.
    struct Seen {
        std::string branch;
        float firstX, firstY, newX, newY;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // What each recorded branch returns. Normal lets the step run to its end; AtOnce makes it
    // leave right after the branch.
    PointEnd answer = PointEnd::Normal;
    std::vector<std::string> Branches() const
    {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.branch);
        return out;
    }
    PointEnd Take(const char* branch, KeloActionState& a)
    {
        seen.push_back({branch, a.FirstX, a.FirstY, a.NewX, a.NewY});
        return answer;
    }
    PointEnd SegmentPoint(KeloActionState& a) override { return Take("Segment", a); }
    PointEnd EllipsePoint(KeloActionState& a) override { return Take("Ellipse", a); }
    PointEnd PolygonPoint(KeloActionState& a) override { return Take("Polygon", a); }
    PointEnd ThirdPoint(KeloActionState& a) override { return Take("Third", a); }
    PointEnd TwoPointEdit(KeloActionState& a) override { return Take("TwoPoint", a); }
    PointEnd DwgImportPoint(KeloActionState& a) override { return Take("DwgIn", a); }
    PointEnd DxfOutPoint(KeloActionState& a) override { return Take("DxfOut", a); }
    PointEnd BlockInsertPoint(KeloActionState& a) override { return Take("Block", a); }
    PointEnd DimensionLinePoint(KeloActionState& a) override { return Take("DimLine", a); }
    PointEnd OffsetCopyPoint(KeloActionState& a) override { return Take("Offset", a); }
    PointEnd TrianglePoint(KeloActionState& a) override { return Take("Triangle", a); }
    PointEnd AnglePoint(KeloActionState& a) override { return Take("Angle", a); }
    PointEnd TextPoint(KeloActionState& a) override { return Take("Text", a); }
    PointEnd VertexPickPoint(KeloActionState& a) override { return Take("VertexPick", a); }
    PointEnd PointElement(KeloActionState& a) override { return Take("Point", a); }
};

// The recording interpreter works on the control's own parts but is not handed to the control:
// tests call its PointStep directly, so no pick, queue or mouse handling runs around it.
struct PointFixture {
    InterpControl c;
    PointBranches steps{c.In().Parts()};
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();

    PointFixture()
    {
        // The input counters and modes start from 0, so a test sets only the ones its case needs.
        sxd.lineon = 0;
        sxd.firstsec = 0;
        a.pointOn = a.LineCnt = a.points3On = a.ArcOn = 0;
        a.NoCross = 0;
    }
    void Click(float x, float y, float z = 0)
    {
        a.NewX = x;
        a.NewY = y;
        a.newz = z;
        steps.PointStep();
    }
};

} // namespace

TEST(InterpPointStep, ALineChainsItsSegments)
{
    PointFixture f;
    f.sxd.lineon = 1; // Line: drawing input of segments
    f.Click(1, 2, 3);
    // The first click calls no branch: it only becomes the base point and the start of the chain.
    EXPECT_TRUE(f.steps.seen.empty());
    EXPECT_EQ(f.a.FirstX, 1.0f);
    EXPECT_EQ(f.a.FirstZ, 3.0f);
    EXPECT_EQ(f.sxd.LineStartX, 1.0f);
    EXPECT_EQ(f.sxd.LineStartY, 2.0f);
    EXPECT_EQ(f.sxd.LineStartZ, 3.0f);
    f.Click(4, 5);
    f.Click(7, 8);
    // The second segment starts at (4, 5), where the first one ended: the base point moves only
    // after the branch has seen the old one.
    EXPECT_EQ(f.steps.seen, (std::vector<PointBranches::Seen>{{"Segment", 1, 2, 4, 5}, {"Segment", 4, 5, 7, 8}}));
    // firstsec is back at 1 after each segment, so the next click counts as a second point again,
    // while LineCnt goes on counting all three clicks.
    EXPECT_EQ(f.sxd.firstsec, 1);
    EXPECT_EQ(f.a.LineCnt, 3);
    // The chain start stays where the line began.
    EXPECT_EQ(f.sxd.LineStartX, 1.0f);
    EXPECT_FALSE(f.c.Dim().WriteTohDC);
}

// A point past the coordinates the store keeps (a program's, a macro's) is
// no point: neither counted nor kept as the base point, so that no record
// reaches past every number the drawing's limits can hold.
TEST(InterpPointStep, APointTheStoreCannotKeepIsNotTaken)
{
    // Still a finite float (the largest is about 3.4e38), so a test for infinity alone would let
    // it through. The NaN case needs its own care, as each ordering comparison with NaN is false.
    const float far = 3e38f;
    for (const auto& [x, y, z] : {std::tuple{far, 0.0f, 0.0f}, std::tuple{0.0f, -far, 0.0f},
                                  std::tuple{0.0f, 0.0f, far}, std::tuple{std::nanf(""), 0.0f, 0.0f}}) {
        PointFixture f;
        f.sxd.lineon = 1;
        f.Click(1, 2);
        // Set so that the 0 checked below shows that a refused point uses up the flag as well.
        f.a.NoCross = 1;
        f.Click(x, y, z);
        EXPECT_TRUE(f.steps.seen.empty()) << x << " " << y << " " << z;
        EXPECT_EQ(f.sxd.firstsec, 1);
        EXPECT_EQ(f.a.LineCnt, 1);
        EXPECT_EQ(f.a.FirstX, 1.0f);
        EXPECT_EQ(f.a.FirstY, 2.0f);
        EXPECT_EQ(f.a.NoCross, 0);
        // The next point goes on from the base point.
        f.Click(4, 5);
        EXPECT_EQ(f.steps.seen, (std::vector<PointBranches::Seen>{{"Segment", 1, 2, 4, 5}}));
    }
}

TEST(InterpPointStep, APointCommandTakesEveryClickAtOnce)
{
    PointFixture f;
    f.c.Store().StartPointInput(); // Point
    f.Click(1, 1);
    f.Click(2, 2);
    EXPECT_EQ(f.steps.Branches(), (std::vector<std::string>{"Point", "Point"}));
    // firstsec stays 0, so each click is a first point again, and pointOn stays 1, so the command
    // goes on until something else ends it.
    EXPECT_EQ(f.sxd.firstsec, 0);
    EXPECT_EQ(f.a.LineCnt, 0); // not counted for one-point commands
    EXPECT_EQ(f.a.pointOn, 1);
}

TEST(InterpPointStep, ThreePointInputBuildsOnlyAtTheThird)
{
    PointFixture f;
    f.sxd.lineon = 1;
    f.a.ArcOn = 1;
    f.a.points3On = 1;
    f.Click(1, 1);
    f.Click(2, 5);
    EXPECT_TRUE(f.steps.seen.empty());
    // The second click is kept in Secndx and Secndy and leaves the base point alone. The third
    // branch therefore sees (1, 1) as base and (3, 3) as new point, with (2, 5) waiting beside
    // them.
    EXPECT_EQ(f.a.Secndx, 2.0f);
    EXPECT_EQ(f.a.Secndy, 5.0f);
    EXPECT_EQ(f.a.FirstX, 1.0f);
    f.Click(3, 3);
    EXPECT_EQ(f.steps.seen, (std::vector<PointBranches::Seen>{{"Third", 1, 1, 3, 3}}));
    EXPECT_EQ(f.a.points3On, 0);
}

TEST(InterpPointStep, APointNoBranchWantsChangesOnlyTheCountersAndTheBasePoint)
{
    struct Case {
        int16_t lineon, firstsec, ArcOn;
        // Traced for the click at (5, 6) with the base point at 9: firstsec goes 3 to 4 and 2 to 3
        // with the base point kept. Without point input firstsec stays 1 and the base point moves
        // to 5. LineCnt goes from 4 to 5 each time.
        int16_t firstsecAfter;
        float firstXAfter;
    };
    // A fourth point; a second point without point input (the chain goes
    // on); a third point of a two-point input.
    for (const Case& k : std::vector<Case>{{1, 3, 1, 4, 9}, {0, 1, 0, 1, 5}, {1, 2, 0, 3, 9}}) {
        PointFixture f;
        f.sxd.lineon = k.lineon;
        f.sxd.firstsec = k.firstsec;
        f.a.ArcOn = k.ArcOn;
        f.a.LineCnt = 4;
        f.a.FirstX = f.a.FirstY = 9;
        f.sxd.LineStartX = 9;
        const std::string queue = f.a.energbuf;
        f.Click(5, 6);
        EXPECT_TRUE(f.steps.seen.empty()) << k.lineon << k.firstsec;
        EXPECT_EQ(f.sxd.firstsec, k.firstsecAfter);
        EXPECT_EQ(f.a.FirstX, k.firstXAfter);
        EXPECT_EQ(f.a.LineCnt, 5);
        EXPECT_EQ(f.sxd.LineStartX, 9.0f);
        EXPECT_EQ(f.sxd.lineon, k.lineon);
        EXPECT_EQ(f.a.energbuf, queue);
    }
}

TEST(InterpPointStep, TheCrosshairAndTheDeviceContextAtItsEnds)
{
    struct Case {
        int16_t NoCross;
        PointBranches::PointEnd answer;
        // A normal step calls the crosshair twice, and not at all with NoCross at 1. With AtOnce
        // the step leaves after the first call, before its closing part, so WriteTohDC is still
        // true.
        size_t crosshairs;
        bool writeToHdc;
    };
    for (const Case& k : std::vector<Case>{{0, PointBranches::PointEnd::Normal, 2, false},
                                           {1, PointBranches::PointEnd::Normal, 0, false},
                                           {0, PointBranches::PointEnd::AtOnce, 1, true}}) {
        PointFixture f;
        f.c.Store().StartPointInput();
        f.a.NoCross = k.NoCross;
        f.steps.answer = k.answer;
        f.c.Dim().KlMouseX = 17;
        f.c.Dim().KlMouseY = 19;
        f.sxd.CrossHairCalls.clear();
        f.Click(1, 1);
        EXPECT_EQ(f.sxd.CrossHairCalls.size(), k.crosshairs) << k.NoCross;
        for (const auto& call : f.sxd.CrossHairCalls) {
            // The crosshair is called with the mouse position, not with the point (1, 1) that was
            // clicked.
            EXPECT_EQ(call[0], 17);
            EXPECT_EQ(call[1], 19);
        }
        EXPECT_EQ(f.a.NoCross, 0);
        EXPECT_EQ(f.c.Dim().WriteTohDC, k.writeToHdc);
    }
}

TEST(InterpPointStep, TheFirstPointGoesToTheFirstJobInOrder)
{
    struct Case {
        // Words for the modes switched on together. Each case sets the job expected to win along
        // with modes that rank below it, so changing the order of the tests in the step shows up
        // here.
        const char* flags;
        std::string branch;
        // 0 for the last two jobs: they are done with one point, so the next click is a first
        // point again.
        int16_t firstsecAfter;
    };
    for (const Case& k : std::vector<Case>{{"dwg block", "DwgIn", 1},
                                           {"dxf block offset", "DxfOut", 1},
                                           {"block offset triangle", "Block", 1},
                                           {"offset dim2 triangle", "DimLine", 1},
                                           {"offset triangle", "Offset", 1},
                                           {"triangle angle", "Triangle", 1},
                                           {"angle text", "Angle", 1},
                                           {"text selectv", "Text", 1},
                                           {"selectv", "VertexPick", 0},
                                           {"", "Point", 0}}) {
        PointFixture f;
        f.c.Store().StartPointInput();
        const std::string flags = k.flags;
        // A plain substring search: "triangle" contains "angle", so a triangle case switches
        // AngleOn on too. The results still hold because Triangle is asked before Angle.
        const auto has = [&](const char* w) -> int16_t { return flags.find(w) != std::string::npos ? 1 : 0; };
        f.a.DwgInOn = has("dwg");
        f.sxd.DxfOutOn = has("dxf");
        f.sxd.BlockOn = has("block");
        f.sxd.OffsetOn = has("offset");
        f.a.DimOn = has("dim2") ? 2 : 0;
        f.a.TriangleOn = has("triangle");
        f.a.AngleOn = has("angle");
        f.a.textOn = has("text");
        f.a.SelectV = has("selectv");
        f.Click(3, 4);
        EXPECT_EQ(f.steps.Branches(), std::vector<std::string>{k.branch}) << k.flags;
        EXPECT_EQ(f.sxd.firstsec, k.firstsecAfter) << k.flags;
    }
}

TEST(InterpPointStep, TheExplodeRangeIsPushedAndRedrawn)
{
    struct Case {
        int16_t action;
        std::string range;
        int16_t kind; // 0: nothing pushed
    };
    // The length is given because the bytes contain zeros; without it the string would end at the
    // first one.
    const std::string range = std::string("\x01\x01\x00\x01\x20\x00", 6);
    for (const Case& k : std::vector<Case>{{517, range, -18}, {511, range, 18}, {79, "", 0}}) {
        PointFixture f;
        cModSxd1& sxd1 = NeedPart(f.c.In().Parts().ModSxd1);
        // Emptied so that the entry read back below can only come from this call.
        sxd1.ClearUndo();
        f.sxd.ExplodeStr = k.range;
        f.a.energty = k.action;
        f.a.sLastObjs = "old";
        f.steps.NewRecordsUndoRedraw(f.a);
        int16_t op = 2;
        std::string entry;
        sxd1.UndoBuffer(op, entry);
        if (k.kind == 0) {
            EXPECT_TRUE(entry.empty()) << k.action;
            EXPECT_EQ(f.a.sLastObjs, "old");
            continue;
        }
        EXPECT_EQ(entry, LibMath::IntToBin2(k.kind) + k.range) << k.action;
        // The range replaces "old" instead of being added to it.
        EXPECT_EQ(f.a.sLastObjs, f.a.AllSp + k.range);
        // The range is used up, so a later call does not push the same records again.
        EXPECT_TRUE(f.sxd.ExplodeStr.empty());
    }
}

TEST(InterpPointStep, FollowUpActionsAreQueuedLowByteFirst)
{
    PointFixture f;
    f.a.energbuf.clear();
    for (int16_t action : {4, 6, 31, 62})
        f.steps.QueueFollowUp(f.a, action);
    EXPECT_EQ(f.a.energbuf, Queue({4, 6, 31, 62}));
    // Checked against literal bytes as well, so the byte order does not rest on the Queue helper
    // alone: action 4 is 04 00.
    EXPECT_EQ(f.a.energbuf.substr(0, 2), std::string("\x04\x00", 2));
}

TEST(InterpPointStep, APointGivenWithoutTheMouseIsNotFollowedByTheLastClick)
{
    // Line's first point clicked, the second typed, clicked by a macro or
    // given through the API: one segment, and the click is not taken again.
    enum class Given { Typed, MacroClick, Api };
    for (Given given : {Given::Typed, Given::MacroClick, Given::Api}) {
        InterpControl c;
        RecordingSteps& steps = c.Steps();
        steps.runLines = true;
        KeloActionState& a = c.State();
        a.energbuf = Queue({5});
        c.Step();
        a.klikx = 100, a.kliky = 100, a.lineoff = 1;
        c.Step();
        ASSERT_EQ(c.Store().firstsec, 1);
        // The same target for all three ways: "@5,0" is relative to the base point, while the
        // other two take the absolute x and y.
        const float x = a.FirstX + 5, y = a.FirstY;
        const std::string macro = c.data.path().toStdString() + "/given.mcr";
        QFile f(QString::fromStdString(macro));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written for the API case too, but MacroFile is not set there, so the point comes from
        // Direct_X and Direct_Y alone.
        f.write(given == Given::Typed ? "@5,0\r\n" : "_MCLK\r\n");
        f.close();
        if (given == Given::Api) {
            cDirect& direct = NeedPart(c.In().Parts().Direct);
            direct.Direct_X = x, direct.Direct_Y = y, direct.Direct_Z = 0;
            direct.SetCoordinate = true;
        } else {
            a.entryX = x, a.entryY = y;
            a.MacroFile = macro;
        }
        steps.StandInCalls.clear();
        // Two steps on purpose: a click still waiting after the given point would be taken in the
        // second one and raise the PointStep count to 2.
        c.Step();
        c.Step();
        const std::vector<std::string> ran = steps.Members();
        EXPECT_EQ(std::count(ran.begin(), ran.end(), "PointStep"), 1) << static_cast<int>(given);
        EXPECT_EQ(a.FirstX, x) << static_cast<int>(given);
        EXPECT_EQ(a.FirstY, y) << static_cast<int>(given);
        EXPECT_EQ(a.LineCnt, 2) << static_cast<int>(given);
        // The waiting click is dropped together with the given point.
        EXPECT_EQ(a.lineoff, 0) << static_cast<int>(given);
    }
}
