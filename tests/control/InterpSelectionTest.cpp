// The selection commands, their arming, LastSv, MakeSv and Select_All, and
// the size routine of a parked array.
#include "InterpControl.h"
#include "TestUtil.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Runs selection commands on a fresh control and checks the selection strings, flags and redraw
// requests they leave; further tests call the geometry and list routines behind them directly.
// Most command tests set the state, call Run and read the state back through the references, which
// are bound to c, so c must stay the first member. Run skips the command queue; the tests of
// refusal and cancelling fill energbuf and call Step instead. The box tests hold the fast answer
// against clipping, and the last ones cover the drag, the trim, the walk's start and the
// select-all list file.
struct SelectionFixture {
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    SelectionFixture() { c.Steps().runSelection = true; }
    KeloActionSteps::StepEnd Run(int16_t action)
    {
        // The steps take the command from energty, not from a parameter. 77, 78 and 85 belong to
        // the arming step, the others used here to the command step; mode is a local, so whatever
        // a step writes to it is dropped.
        a.energty = action;
        int16_t mode = 1;
        return action == 77 || action == 78 || action == 85 ? c.Steps().SelectionArming(mode)
                                                             : c.Steps().SelectionCommands(mode);
    }
};

} // namespace

TEST(InterpSelection, WindowSelectionsRememberTheirCommand)
{
    // Both commands leave the same state except for inwinsel, which only 27 sets. The prompt in
    // entolmsg is kept in selectm.
    for (int16_t action : {21, 27}) {
        SelectionFixture f;
        f.a.entolmsg = "Command:Win";
        f.a.OsnapOn = 3;
        EXPECT_EQ(f.Run(action), KeloActionSteps::StepEnd::End);
        EXPECT_EQ(f.a.oldcmnd, action);
        EXPECT_EQ(f.sxd.inwinsel, action == 27 ? 1 : 0);
        EXPECT_EQ(f.a.zoomon, 2);
        EXPECT_EQ(f.sxd.selecton, 3);
        EXPECT_EQ(f.a.OsnapOn, 0);
        EXPECT_EQ(f.a.CmdArmed, 0);
        EXPECT_EQ(f.a.selectm, "Command:Win");
    }
}

TEST(InterpSelection, SelectPlusThenTheToggleEndsInSelectMinus)
{
    SelectionFixture f;
    f.sxd.SelectAdd = 0;
    // The command rewrites energty: 28 leaves 30 there, and running 30 flips SelectAdd from 1 to 0
    // and leaves 29.
    f.Run(28);
    EXPECT_EQ(f.sxd.SelectAdd, 1);
    EXPECT_EQ(f.a.energty, 30);
    f.Run(30);
    EXPECT_EQ(f.sxd.SelectAdd, 0);
    EXPECT_EQ(f.a.energty, 29);
    EXPECT_EQ(f.a.delcmnd, 1);
}

TEST(InterpSelection, RefusedCommandsChangeNothing)
{
    // Select- while Trim runs; Select and WinSel with the whole drawing
    // selected; Unselect with nothing selected; LastSv with no last vertex
    // selection; Select_All on an empty drawing; MakeSv with two records.
    struct Case {
        int16_t action;
        std::function<void(SelectionFixture&)> set;
    };
    // The codes follow the order of the list above: 29, then 4 and 21, then 22, 77, 85 and 78.
    // Each address takes three bytes, so "abcdef" counts as two records.
    const std::vector<Case> cases{
        {29, [](SelectionFixture& f) { f.sxd.extendon = 1; }},
        {4, [](SelectionFixture& f) { f.sxd.SelectStr = f.a.AllSp + "abcdef"; }},
        {21, [](SelectionFixture& f) { f.sxd.SelectStr = f.a.AllSp + "abcdef"; }},
        {22, [](SelectionFixture&) {}},
        {77, [](SelectionFixture&) {}},
        {85, [](SelectionFixture& f) { f.sxd.LastRec.clear(); }},
        {78, [](SelectionFixture& f) { f.sxd.SelectStr = "abcdef"; }},
    };
    for (const Case& k : cases) {
        SelectionFixture f;
        MessageLinks& messages = f.c.Messages();
        // Starts at 1 because a Select- that went through would leave 0.
        f.sxd.SelectAdd = 1;
        k.set(f);
        // Read after the case has set its state, so it is the selection that the refusal has to
        // leave alone.
        const std::string selection = f.sxd.SelectStr;
        f.a.energbuf = Queue({k.action});
        f.c.Step();
        // Exactly one message, number 20, whatever the reason for the refusal.
        EXPECT_EQ(messages.shown, std::vector<int16_t>{20}) << k.action;
        EXPECT_EQ(f.sxd.SelectAdd, 1) << k.action;
        EXPECT_EQ(f.sxd.SelectStr, selection) << k.action;
        EXPECT_EQ(f.sxd.selecton, 0) << k.action;
    }
}

TEST(InterpSelection, UnselectOfAVertexSelectionTakesItsMarksAway)
{
    SelectionFixture f;
    f.sxd.VertexSel = "vertex";
    f.a.LVSel = "last";
    f.a.SelectV = 1;
    // Starts with no request, so the 2 below comes from the command. Dropping an object selection
    // asks for 3 instead, as the next test shows.
    f.sxd.drawchange = 0;
    EXPECT_EQ(f.Run(22), KeloActionSteps::StepEnd::End);
    EXPECT_EQ(f.c.Steps().Members().back(), "ShowVertices");
    EXPECT_EQ(f.a.SelectV, 0);
    EXPECT_TRUE(f.sxd.VertexSel.empty());
    // The remembered selection goes too, so LastSv has nothing to bring back after an Unselect.
    EXPECT_TRUE(f.a.LVSel.empty());
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    EXPECT_EQ(f.sxd.drawchange, 2);
}

TEST(InterpSelection, UnselectDropsTheObjectSelection)
{
    SelectionFixture f;
    f.sxd.SelectStr = "abc";
    f.Run(22);
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    EXPECT_EQ(f.sxd.drawchange, 3);
}

TEST(InterpSelection, AnArmedCommandWaitingIsCancelledAndTheNewOneQueued)
{
    SelectionFixture f;
    // A transformation armed and waiting for its second point.
    f.sxd.SelectStr = "abc";
    f.a.CmdArmed = 1;
    // Together with firstsec 1 this is the state of a command that has its first point and waits
    // for the next.
    f.sxd.lineon = 2;
    f.sxd.firstsec = 1;
    f.sxd.drawchange = 0;
    f.a.energbuf = Queue({23});
    f.c.Step();
    EXPECT_EQ(f.a.CmdArmed, 0);
    EXPECT_EQ(f.sxd.eraseon, 0);
    // The step is used up by the cancel: 23 is still in the queue and eraseon is still 0, so the
    // Erase is left for a later step.
    EXPECT_EQ(f.a.energbuf, Queue({23}));
    const std::vector<std::string> members = f.c.Steps().Members();
    EXPECT_NE(std::find(members.begin(), members.end(), "RunningCommandCancel"), members.end());
    // The queue reaches the Erase: it arms and runs.
    f.sxd.SelectStr = "abc";
    // EraseUndoRedo is called directly here, so energty is set by hand instead of being taken from
    // the queue.
    f.a.energty = 23;
    int16_t mode = 1;
    f.c.Steps().EraseUndoRedo(mode);
    EXPECT_EQ(f.sxd.eraseon, 1);
    EXPECT_EQ(f.sxd.drawchange, 2);
}

TEST(InterpSelection, SelectAllTakesTheRangeOfTheWholeDrawing)
{
    SelectionFixture f;
    // Must not be empty: with an empty LastRec the command is refused.
    f.sxd.LastRec = "xyz";
    f.sxd.aasxdar = 2;
    f.sxd.objpoi = 40001; // a position above 32,767 keeps its low 16 bits
    EXPECT_EQ(f.Run(85), KeloActionSteps::StepEnd::End);
    // The marker is followed by two three-byte addresses, (1, 1) and (2, 40000). The end is objpoi
    // less one, and 40000 - 65536 = -25536 in 16 bits. The first address needs its explicit length
    // because it contains a zero byte.
    EXPECT_EQ(f.sxd.SelectStr, f.a.AllSp + std::string("\x01\x01\x00", 3) + "\x02" + LibMath::IntToBin2(-25536));
    EXPECT_EQ(f.a.SelRecs, 3);
    EXPECT_EQ(f.sxd.SelectAll, 1);
    EXPECT_EQ(f.sxd.drawchange, 1);
}

TEST(InterpSelection, LastSvBringsBackTheDroppedVertexSelection)
{
    SelectionFixture f;
    f.a.LVSel = "vertices";
    EXPECT_EQ(f.Run(77), KeloActionSteps::StepEnd::End);
    EXPECT_EQ(f.sxd.VertexSel, "vertices");
    // The selection moves rather than being copied, so a second LastSv would be refused.
    EXPECT_TRUE(f.a.LVSel.empty());
    EXPECT_EQ(f.a.SelectV, 1);
    EXPECT_EQ(f.sxd.lineon, 2);
    EXPECT_EQ(f.a.pointOn, 1);
    EXPECT_EQ(f.c.Steps().Members().back(), "ShowVertices");
}

TEST(InterpSelection, MakeSvStartsVertexInputOnlyWithAVertexSelection)
{
    for (bool made : {false, true}) {
        SelectionFixture f;
        f.sxd.SelectStr = "abc";
        // One record of three bytes; with two the command is refused.
        f.a.SelRecs = 1;
        // The test puts the vertex selection there beforehand. MakeVertexSelection is asked for in
        // both rounds, but vertex input starts only if VertexSel is filled afterwards.
        if (made)
            f.sxd.VertexSel = "v";
        f.Run(78);
        const std::vector<std::string> members = f.c.Steps().Members();
        EXPECT_NE(std::find(members.begin(), members.end(), "MakeVertexSelection"), members.end());
        EXPECT_EQ(f.a.SelectV, made ? 1 : 0);
        EXPECT_EQ(f.sxd.lineon, made ? 2 : 0);
    }
}

TEST(InterpSelection, TheCancelOfAnEmptySelectionLeavesTheRedrawRequest)
{
    SelectionFixture f;
    std::string empty;
    // 5 is neither of the requests that Unselect makes (2 and 3), so a write by the cancel would
    // be seen.
    int16_t drawchange = 5, flcnt = 1, refreshz = 1;
    NeedPart(f.c.In().Parts().ModSxd1).CancelSelectStr(empty, drawchange, flcnt, refreshz);
    EXPECT_EQ(drawchange, 5);
}

TEST(InterpSelection, TheArraySizeKeepsSixteenBits)
{
    struct Case {
        size_t elements;
        int16_t bytes;
        float count;
    };
    // Element 0 is not counted: 11 elements give a count of 10 and 20 bytes. For 20001 the 40000
    // bytes wrap to -25536 while the float count stays 20000. An empty array gives 0, not -1.
    for (const Case& k : std::vector<Case>{{0, 0, 0}, {1, 0, 0}, {11, 20, 10}, {20001, -25536, 20000}}) {
        // Filled with 7 so that the expected zeros must really be written.
        int16_t bytes = 7;
        float count = 7;
        cModSxd1::ArrayDiastBytes(std::vector<int16_t>(k.elements), bytes, count);
        EXPECT_EQ(bytes, k.bytes) << k.elements;
        EXPECT_EQ(count, k.count) << k.elements;
    }
}

TEST(InterpSelection, BoxTestsOfTheSelectionBox)
{
    struct Case {
        float b[4], s[4];
        int16_t psalidisi;
    };
    // The answer 2 means that neither diagonal of s meets box b. In the second case (-4, 8)-(8,
    // 20) passes above the corner (0, 10), while (-4, 20)-(8, 8) ends inside the box.
    for (const Case& k : std::vector<Case>{
             {{10, 10, 0, 0}, {2, 2, 3, 3}, 1},       // a box in any corner order
             {{0, 0, 10, 10}, {-4, 8, 8, 20}, 1},     // only the second diagonal crosses
             {{0, 0, 10, 10}, {20, 20, 30, 30}, 2}}) {
        float s[4] = {k.s[0], k.s[1], k.s[2], k.s[3]};
        EXPECT_EQ(cModKelo::CheckPsalidisi(k.b[0], k.b[1], k.b[2], k.b[3], s[0], s[1], s[2], s[3]), k.psalidisi)
            << k.s[0];
    }
    struct Boxes {
        float b[4];
        int16_t touches;
    };
    // The third box has no corner inside the first one and still touches it, since it runs right
    // through from x = -5 to 15.
    for (const Boxes& k : std::vector<Boxes>{{{20, 20, 30, 30}, 0}, {{2, 2, 3, 3}, 1}, {{-5, 4, 15, 6}, 1}}) {
        EXPECT_EQ(cModSxd1::SxdSelectBox(0, 0, 10, 10, k.b[0], k.b[1], k.b[2], k.b[3]), k.touches) << k.b[0];
    }
    // The store's box test asks the links, which answer for real now.
    SelectionFixture f;
    // This form answers -1 for a touch, where SxdSelectBox answers 1; both use 0 for apart.
    EXPECT_EQ(prgSxd4::SelectBoxTouchesBox(0, 0, 10, 10, 5, 5, 15, 15, f.c.In().Parts().klIndex), -1);
    EXPECT_EQ(prgSxd4::SelectBoxTouchesBox(0, 0, 10, 10, 20, 20, 30, 30, f.c.In().Parts().klIndex), 0);
}

namespace {

// The box test as the walk defines it: box A against both diagonals of box
// B, then B against A's, each by clipping.
int16_t SelectionBoxByClips(const float a[4], const float b[4])
{
    // Both directions are needed. With A = (1, 5)-(2, 6) inside B = (0, 0)-(10, 10), both
    // diagonals of B miss A, but those of A lie within B, so only the second call finds the touch.
    return cModKelo::CheckPsalidisi(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]) != 2 ||
                   cModKelo::CheckPsalidisi(b[0], b[1], b[2], b[3], a[0], a[1], a[2], a[3]) != 2
               ? 1
               : 0;
}

} // namespace

TEST(InterpSelection, TheBoxTestAnswersAsTheClipsOnEdgesAndRandomBoxes)
{
    struct Case {
        const char* what;
        float a[4], b[4];
        int16_t touches;
    };
    // The expected answers are written by hand, with edges belonging to the box: a box starting at
    // x = 10 touches one ending there, and one starting at the next float above 10 does not.
    const Case cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, 0},
        {"inside", {0, 0, 10, 10}, {2, 2, 3, 3}, 1},
        {"crossing", {0, 0, 10, 10}, {-5, 4, 15, 6}, 1},
        {"crossing, reversed corners", {10, 10, 0, 0}, {15, 6, -5, 4}, 1},
        {"shared right edge, outside", {0, 0, 10, 10}, {10, 2, 20, 8}, 1},
        {"shared edge line, apart along it", {0, 0, 10, 10}, {10, 12, 20, 20}, 0},
        {"corners touching", {0, 0, 10, 10}, {10, 10, 20, 20}, 1},
        {"corners touching, reversed", {10, 10, 0, 0}, {20, 20, 10, 10}, 1},
        {"same box", {0, 0, 10, 10}, {0, 0, 10, 10}, 1},
        {"same box, reversed", {0, 0, 10, 10}, {10, 10, 0, 0}, 1},
        {"shared left edge, inside", {0, 0, 10, 10}, {0, 2, 5, 8}, 1},
        {"zero-width box through", {0, 0, 10, 10}, {5, -5, 5, 15}, 1},
        {"zero-width box on the edge", {0, 0, 10, 10}, {10, -5, 10, 15}, 1},
        {"zero-width box beside", {0, 0, 10, 10}, {11, -5, 11, 15}, 0},
        {"zero-height box inside", {0, 0, 10, 10}, {2, 5, 8, 5}, 1},
        {"point inside", {0, 0, 10, 10}, {5, 5, 5, 5}, 1},
        {"point on a corner", {0, 0, 10, 10}, {10, 0, 10, 0}, 1},
        {"point beside", {0, 0, 10, 10}, {10.5f, 5, 10.5f, 5}, 0},
        {"two points", {5, 5, 5, 5}, {5, 5, 5, 5}, 1},
        {"negative zero", {-0.0f, 0, 10, 10}, {0, -0.0f, -5, -5}, 1},
        {"a hair apart", {0, 0, 10, 10}, {std::nextafter(10.0f, 11.0f), 0, 20, 10}, 0},
        {"a hair over", {0, 0, 10, 10}, {std::nextafter(10.0f, 9.0f), 0, 20, 10}, 1},
    };
    // The clips are checked against the table first, since the random boxes below have only them
    // to compare with. The fast test is then asked both ways round, as touching must not depend on
    // the order of the boxes.
    for (const Case& k : cases) {
        EXPECT_EQ(SelectionBoxByClips(k.a, k.b), k.touches) << k.what;
        EXPECT_EQ(cModSxd1::SxdSelectBox(k.a[0], k.a[1], k.a[2], k.a[3], k.b[0], k.b[1], k.b[2], k.b[3]), k.touches)
            << k.what;
        EXPECT_EQ(cModSxd1::SxdSelectBox(k.b[0], k.b[1], k.b[2], k.b[3], k.a[0], k.a[1], k.a[2], k.a[3]), k.touches)
            << k.what << " (swapped)";
    }
    // Random boxes of any size and order, and boxes whose coordinates equal
    // or lie next to the other's, so that edges a hair apart or over occur.
    uint32_t seed = 11;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The shift drops the
        // low bits, the least random ones of such a generator, and leaves 24 bits, which a float
        // holds exactly.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 200000; ++i) {
        float a[4], b[4];
        // The scale goes by i % 3 and the choice of near coordinates by i % 2, so six rounds in a
        // row cover every scale both with and without them.
        const float scale = i % 3 == 0 ? 100.0f : i % 3 == 1 ? 1e6f : 1e-3f;
        for (int j = 0; j < 4; ++j) {
            // The quotient lies in 0 to 1, so the coordinates are spread around zero within half
            // the scale on either side.
            a[j] = (static_cast<float>(next()) / static_cast<float>(1u << 24) - 0.5f) * scale;
            b[j] = (static_cast<float>(next()) / static_cast<float>(1u << 24) - 0.5f) * scale;
        }
        if (i % 2 == 1)
            for (int j = 0; j < 4; ++j) {
                // j & 1 keeps x with x and y with y; the random bit picks which of A's two corners
                // to take. For j = 3 this is a[1] or a[3].
                const float near = a[(j & 1) + 2 * (next() & 1)];
                switch (next() % 4) {
                case 0: b[j] = near; break;
                // The sum only gives the direction: the result is the very next float above near,
                // whatever the scale.
                case 1: b[j] = std::nextafter(near, near + scale); break;
                case 2: b[j] = std::nextafter(near, near - scale); break;
                default: break;
                }
            }
        // ASSERT stops at the first difference, so a fault does not print up to 200000 failures.
        // The coordinates are printed for use as a new case in the table.
        ASSERT_EQ(cModSxd1::SxdSelectBox(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]), SelectionBoxByClips(a, b))
            << a[0] << ' ' << a[1] << ' ' << a[2] << ' ' << a[3] << " / " << b[0] << ' ' << b[1] << ' ' << b[2]
            << ' ' << b[3];
    }
}

TEST(InterpSelection, TheBoxTestsShortCutsAgreeWithTheClips)
{
    // Boxes on a coarse grid, so that shared edges and corners occur.
    const float v[] = {-2, 0, 3, 5, 8, 10, 12};
    uint32_t seed = 7;
    auto pick = [&] {
        seed = seed * 1664525u + 1013904223u;
        // Only seven values for eight coordinates, so at least two are equal in each round.
        return v[(seed >> 16) % std::size(v)];
    };
    for (int i = 0; i < 20000; ++i) {
        // Declarators are evaluated from left to right, so the draws have a fixed order. As
        // arguments of one call their order would be left to the compiler.
        const float a0 = pick(), a1 = pick(), a2 = pick(), a3 = pick();
        const float b0 = pick(), b1 = pick(), b2 = pick(), b3 = pick();
        // The same rule as in SelectionBoxByClips: a touch if either direction leaves something of
        // a diagonal.
        const int16_t clips = cModKelo::CheckPsalidisi(a0, a1, a2, a3, b0, b1, b2, b3) != 2 ||
                                      cModKelo::CheckPsalidisi(b0, b1, b2, b3, a0, a1, a2, a3) != 2
                                  ? 1
                                  : 0;
        ASSERT_EQ(cModSxd1::SxdSelectBox(a0, a1, a2, a3, b0, b1, b2, b3), clips)
            << a0 << ' ' << a1 << ' ' << a2 << ' ' << a3 << " / " << b0 << ' ' << b1 << ' ' << b2 << ' ' << b3;
    }
}

// ---- The drag's preview transformation, the walk's start and its selection list ---------------------

namespace {

// The flags and the drag dx, dy go in; the last four are expected back. x1dist is what dx holds
// after the call, since it is passed by reference and may be rewritten.
struct DragCase {
    const char* what;
    int16_t scaleon, rotateon, scaleequ, ortho;
    float dx, dy;
    float theta, scaleX, scaleY, x1dist;
};

} // namespace

TEST(InterpSelection, TheDragGivesTheScaleOrTheAngleOfThePreview)
{
    // Angles are in degrees over the full circle: (-1, 1) gives 135 and (-1, -1) gives 225. A
    // vertical drag while rotating returns dx as 1E-07 instead of 0. Free scaling takes each axis
    // by itself, with 0.0001 for a zero drag; equal scaling uses the length, so (3, 4) gives 5 for
    // both.
    const DragCase cases[] = {
        {"rotate down", 0, 1, 0, 0, 0, -3, 270, 1, 1, 1E-07f},
        {"rotate up left", 0, 1, 0, 0, -1, 1, 135, 1, 1, -1},
        {"rotate down left", 0, 1, 0, 0, -1, -1, 225, 1, 1, -1},
        {"scale ortho", 1, 0, 0, 1, 0, 5, 0, 5, 5, 0},
        {"scale free", 1, 0, 0, 0, 0, 5, 0, 0.0001f, 5, 0},
        {"scale equal", 1, 0, 1, 0, 3, 4, 0, 5, 5, 3},
    };
    for (const auto& k : cases) {
        // A new control for each case, because the second half of the round leaves AutoAction on.
        InterpControl c;
        cModSxd1& s1 = c.In().Store1();
        int16_t ortho = k.ortho, scaleon = k.scaleon, scaleequ = k.scaleequ, rotateon = k.rotateon;
        float rx = 2, ry = 2, dx = k.dx, dy = k.dy, sx = 1, sy = 1, theta = 0;
        s1.NearOnlySelect(ortho, scaleon, scaleequ, rotateon, rx, ry, dx, dy, sx, sy, theta);
        EXPECT_FLOAT_EQ(theta, k.theta) << k.what;
        EXPECT_FLOAT_EQ(sx, k.scaleX) << k.what;
        EXPECT_FLOAT_EQ(sy, k.scaleY) << k.what;
        EXPECT_FLOAT_EQ(dx, k.x1dist) << k.what;
        // An API call supplies them itself: nothing changes.
        c.Dim().AutoAction = true;
        // Values that none of the drags above produces, so a change would show. dx is set again
        // because the first call may have rewritten it.
        theta = 33, sx = sy = 7, dx = k.dx;
        s1.NearOnlySelect(ortho, scaleon, scaleequ, rotateon, rx, ry, dx, dy, sx, sy, theta);
        EXPECT_EQ(theta, 33);
        EXPECT_EQ(sx, 7);
        EXPECT_EQ(dx, k.dx);
    }
}

TEST(InterpSelection, TheTrimKeepsTheNearestCutOfEachEnd)
{
    // The line to trim runs (0, 0)-(10, 0); each case gives the piece the
    // cut left and what was kept before: distance and point of each end.
    const struct {
        const char* what;
        std::array<float, 4> piece;
        float old1, old2;
        // A point still at -1, -1 was not written. The starting distance 100 is longer than the
        // whole line, so the first cut at an end is always nearer.
        std::array<float, 6> kept; // olddxy1, chx1, chy1, olddxy2, chx2, chy2 afterwards
    } cases[] = {
        {"the end moved", {0, 0, 6, 0}, 100, 100, {100, -1, -1, 4, 6, 0}},
        {"the start moved", {3, 0, 10, 0}, 100, 100, {3, 3, 0, 100, -1, -1}},
        {"a cut no nearer keeps the earlier one", {3, 0, 10, 0}, 3, 100, {3, -1, -1, 100, -1, -1}},
        {"the piece starts at the start: its end, even the line's own", {0, 0, 10, 0}, 100, 100,
         {100, -1, -1, 0, 10, 0}},
        {"a piece not from the start is its start's cut only", {2, 0, 8, 0}, 100, 100, {2, 2, 0, 100, -1, -1}},
    };
    for (const auto& k : cases) {
        // For the piece (0, 0)-(6, 0) the start has not moved, so its end counts: 10 - 6 = 4 is
        // below 100 and (6, 0) is kept. In the third case the distance 3 is not below the earlier
        // 3, so the older point stays.
        float old1 = k.old1, old2 = k.old2, chx1 = -1, chy1 = -1, chx2 = -1, chy2 = -1;
        cModSxd1::NearTrimLines(k.piece[0], k.piece[1], k.piece[2], k.piece[3], 0, 0, 10, 0, old1, old2, chx1, chy1,
                                chx2, chy2);
        EXPECT_EQ((std::array<float, 6>{old1, chx1, chy1, old2, chx2, chy2}), k.kept) << k.what;
    }
}

TEST(InterpSelection, TheWalksStartReadsTheFormOfTheSelection)
{
    const std::string all = std::string(prgSxd4::AllSelectMarker());
    const struct {
        std::string select;
        int16_t rangeSel, selectAll;
        int16_t allSel, mselect;
    } cases[] = {
        {std::string("\x01\x0A\x00\x01\x14\x00", 6), 0, 0, 0, 5},  // two addresses, no range: a list
        {std::string("\x01\x0A\x00\x02\x14\x00", 6), 1, 0, 1, 5},  // a range of two
        {all + std::string("\x01\x0A\x00\x02\x14\x00", 6), 0, 1, 2, -1}, // everything, a pick running
        {all + std::string("\x01\x0A\x00\x02\x14\x00", 6), 0, 0, 2, 5},
        {std::string("\x01\x0A\x00", 3), 1, 0, 0, 5},
    };
    // An address is one byte and a 16-bit position, low byte first: 01 0A 00 is (1, 10) and 02 14
    // 00 is (2, 20). The lengths are explicit because of the zero bytes. The last case shows that
    // a single address is no range even with rangeSel set.
    for (const auto& k : cases) {
        // mselect starts at 5 and becomes -1 only where the marker and selectAll come together;
        // allSel starts at 9, which is no valid answer.
        int16_t allSel = 9, llnff = 3, i1 = 0, i2 = 0, mselect = 5;
        float r1 = 0, r2 = 0;
        cModKelo::NearSel1(allSel, k.select, llnff, k.rangeSel, i1, r1, i2, r2, k.selectAll, mselect, all);
        EXPECT_EQ(allSel, k.allSel) << k.select.size() << " " << k.rangeSel;
        EXPECT_EQ(mselect, k.mselect);
        // The bounds are read only for a range or for everything; with allSel 0 they are not
        // checked.
        if (k.allSel != 0) {
            EXPECT_EQ(i1, 1);
            EXPECT_EQ(r1, 10);
            EXPECT_EQ(i2, 2);
            EXPECT_EQ(r2, 20);
        }
    }
}

TEST(InterpSelection, TheSelectAllListHoldsEachAddressOnceAndEndsWithItsLastEntry)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    const std::string dir = c.Dim().sWorkDir();
    // The first argument goes both ways: 1 adds an entry, 0 looks one up and comes back as 1 if it
    // is not listed. It is therefore set again before each call.
    int16_t poi = 0, add = 1;
    kelo.AddDelEraseSel(add, poi, 1, 1, 10);
    add = 1;
    kelo.AddDelEraseSel(add, poi, 2, 1, 10); // the same address again: not repeated
    EXPECT_EQ(poi, 1);
    const std::string file = dir + "/~Sel1.tmp";
    ASSERT_TRUE(std::filesystem::exists(file));
    // One entry of three bytes, although two adds were made.
    EXPECT_EQ(std::filesystem::file_size(file), 3u);

    // (1, 5) cannot follow (1, 10): not listed.
    int16_t check = 0;
    kelo.AddDelEraseSel(check, poi, 1, 1, 5);
    EXPECT_EQ(check, 1);
    EXPECT_TRUE(std::filesystem::exists(file));
    // (1, 10) is the last entry: found, and the list goes.
    check = 0;
    kelo.AddDelEraseSel(check, poi, 1, 1, 10);
    EXPECT_EQ(check, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(poi, 0);
    // No list at all: not listed.
    check = 0;
    kelo.AddDelEraseSel(check, poi, 1, 1, 10);
    EXPECT_EQ(check, 1);

    // An entry goes after the last whole one: a cut one is written over.
    add = 1;
    kelo.AddDelEraseSel(add, poi, 1, 1, 10);
    {
        // The block closes the stream, so the two stray bytes are in the file before the next add
        // opens it.
        std::ofstream cut(file, std::ios::binary | std::ios::app);
        cut.write("\x02\x07", 2);
    }
    add = 1;
    // The file now has five bytes, one whole entry and a cut one, so the new entry starts at byte
    // 3 and the length becomes 6. The position 0x0304 has two different bytes, which makes the
    // low-first order 04 03 visible.
    kelo.AddDelEraseSel(add, poi, 2, 2, 0x0304);
    // Binary mode matters here: the entry holds the byte 0x0A, a line feed, which text mode may
    // translate.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x01\x0A\x00\x02\x04\x03", 6));
}
