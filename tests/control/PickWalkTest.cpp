// The walk's pick step: point and window picks with their marks, select
// all, the clip lists, the snap filters, the extended polyline's hit
// segment, the boundary and two-line picks; the object snap: intersections
// among the candidates (lines, an ellipse's outline, the break filter, the
// candidate limit) and the user snap event.
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "WalkFixture.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/view/SxdWalk.h"
#include "control/view/SxdWalk_pick.h"
#include "control/view/ViewLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The segments drawn, with their colours.
struct Drawn : ViewLinks {
    using ViewLinks::ViewLinks;
    struct Call {
        float x1, y1, x2, y2;
        int16_t colour;
    };
    std::vector<Call> calls;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        calls.push_back({x1, y1, x2, y2, colour});
    }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
    size_t InColour(int16_t c) const
    {
        size_t n = 0;
        for (const Call& k : calls)
            n += k.colour == c;
        return n;
    }
};

// A test's look at the page and the pick state at stages of the walk.
struct Probe : WalkReceiver {
    std::function<void(SxdWalk&)> onRecord, onPageEnd, onWalkEnd;
    WalkExit Record(SxdWalk& w) override
    {
        if (onRecord)
            onRecord(w);
        return WalkExit::GoOn;
    }
    void PageEnd(SxdWalk& w) override
    {
        if (onPageEnd)
            onPageEnd(w);
    }
    void WalkEnd(SxdWalk& w) override
    {
        if (onWalkEnd)
            onWalkEnd(w);
    }
};

struct Snap : cModEvents::Events {
    int calls = 0;
    int32_t handle = 0;
    float box[4] = {};
    bool noResult = false;
    float nx = 0, ny = 0;
    void UserOsnap(int32_t& SelectedHandle, float& x1, float& y1, float& x2, float& y2, float& NewX, float& NewY,
                   bool& fNoResult) override
    {
        ++calls;
        handle = SelectedHandle;
        box[0] = x1, box[1] = y1, box[2] = x2, box[3] = y2;
        NewX = nx;
        NewY = ny;
        fNoResult = noResult;
    }
};

struct PickWalk : ::testing::Test {
    QTemporaryDir program, work;
    RecordingEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Drawn> links;
    cModSxd* s = nullptr;
    const std::vector<std::string> none;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        links = std::make_unique<Drawn>(*in);
        s = &in->Store();
        ReadyWalkStore(*s);
        s->nonew = 0;
        in->Dim().sKeloFile = "plan";
        s->SelClr = 9;
        s->BakRnd = 0;
    }
    void TearDown() override
    {
        in->Events().SetListener(nullptr);
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    int32_t Line(float x1, float y1, float x2, float y2, int16_t layer = 0)
    {
        return s->Direct_SxdLine(x1, y1, 0, x2, y2, 0, 3, 1, 0, layer, none, false);
    }
    int32_t Ellipse(float cx, float cy, float r)
    {
        return s->Direct_SxdEllipse(cx - r, cy - r, 0, cx + r, cy + r, 0, cx, cy, 0, r, r, 0, 4, 1, 0, 0, none);
    }
    // Positions of the records of the page in the buffer.
    std::vector<uint16_t> Positions() const
    {
        std::vector<uint16_t> at;
        for (uint32_t p = 1; p + 1 < static_cast<uint32_t>(s->objpoi);) {
            const uint16_t len = static_cast<uint16_t>(s->sxdarr[p - 1] | s->sxdarr[p] << 8);
            if (len == 0)
                break;
            at.push_back(static_cast<uint16_t>(p));
            p += len;
        }
        return at;
    }
    static std::string Address(uint16_t pos, uint8_t page = 1)
    {
        return std::string{static_cast<char>(page), static_cast<char>(pos & 0xFF), static_cast<char>(pos >> 8)};
    }
    void Box(float x1, float y1, float x2, float y2) { s->SetSelectBoxBounds(x1, y1, x2, y2); }
    std::vector<float> BoxNow() const { return {s->selx1m, s->sely1m, s->selx2m, s->sely2m}; }
    // A walk with the test's own pick job, whose candidates the test reads.
    std::unique_ptr<PickJob> WalkWithJob()
    {
        SxdWalk w(*in);
        auto job = std::make_unique<PickJob>(w);
        w.AddReceiver(job.get());
        w.Run(0);
        return job;
    }
    // A pick walk with one record wanted (object snap).
    void OneRecord(int16_t snapKind)
    {
        s->selecton = 1;
        s->selectoff = 0;
        s->mselect = 1;
        s->endpointon = snapKind;
        s->intersecon = snapKind == 5 ? 1 : 0;
    }
    // A point pick that adds to or removes from the selection.
    void PointPick(int16_t add)
    {
        s->selecton = 2;
        s->selectoff = 1;
        s->mselect = 1;
        s->SelectAdd = add;
    }
    void Walk(WalkReceiver* extra = nullptr)
    {
        links->calls.clear();
        SxdWalk w(*in);
        if (extra)
            w.AddReceiver(extra);
        w.Run(0);
        EXPECT_EQ(s->WalkErrors, 0);
    }
};

// The offsets from a record's "[" of the marks the pick writes.
constexpr int clipOffset = 0, selOffset = 3;

uint8_t Mark(const cModSxd& s, uint16_t pos, int offset) { return s.sxdarr[static_cast<size_t>(pos) + 1 + offset]; }

// ---- Point and window picks ---------------------------------------------------------------------

TEST_F(PickWalk, APointPickOverTwoOverlappingLinesTakesOnlyTheFirst)
{
    Line(0, 0, 10, 10);
    Line(0, 0, 10, 10);
    const auto at = Positions();
    ASSERT_EQ(at.size(), 2u);
    PointPick(1);
    Box(4, 4, 6, 6);
    std::vector<int> marks;
    Probe probe;
    probe.onPageEnd = [&](SxdWalk& w) {
        marks = {Mark(w.s, at[0], clipOffset), Mark(w.s, at[1], clipOffset)};
    };
    Walk(&probe);
    EXPECT_EQ(marks, (std::vector<int>{1, 0}));
    EXPECT_EQ(s->SelectStr, Address(at[0]));
    EXPECT_EQ(s->mselect, 0); // something was taken
    // Only the first is highlighted: erased, then drawn selected.
    EXPECT_EQ(links->InColour(s->SelPoi), 1u);
    EXPECT_EQ(links->InColour(s->BakRnd), 1u);
    EXPECT_EQ(in->Dim().KindSelected, 2);
    EXPECT_EQ(s->TmpX2, 10);
    EXPECT_EQ(s->flcnt, 1); // the first line of a two-line command
    EXPECT_EQ(s->firstff, Address(at[0]));
    EXPECT_NEAR(s->fletx1, 5, 1e-5);
}

// A pick that runs while a screen refresh is asked walks every record in
// the view, not those a window pass marked: the marks it writes over the
// start markers are put back at the page's end all the same, or every
// later walk would find no record.
TEST_F(PickWalk, APickDuringARefreshLeavesEveryStartMarker)
{
    for (int16_t selecton : {1, 2}) {
        s->ResetSxdData();
        Line(0, 0, 10, 0);
        Line(0, 5, 10, 5);
        Line(0, 9, 10, 9);
        const auto at = Positions();
        ASSERT_EQ(at.size(), 3u);
        PointPick(1);
        s->selecton = selecton;
        s->refreshz = 1;
        Box(4, 4, 6, 6);
        Walk();
        s->refreshz = 0;
        for (uint16_t p : at)
            EXPECT_EQ(Mark(*s, p, clipOffset), '[') << "selecton " << selecton << ", record at " << p;
    }
}

TEST_F(PickWalk, PickingWhatAlreadyIsAsAskedWritesMarkZeroAndDrawsNothing)
{
    struct Case {
        int16_t add;
        bool firstSelected;
    };
    // Adding a selected record; removing one that is not selected.
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        s->ResetSxdData();
        Line(0, 0, 10, 10);
        Line(50, 50, 60, 60);
        const auto at = Positions();
        const std::string selection = Address(at[c.firstSelected ? 0 : 1]);
        s->SelectStr = selection;
        PointPick(c.add);
        Box(4, 4, 6, 6);
        int mark = -1;
        Probe probe;
        probe.onPageEnd = [&](SxdWalk& w) { mark = Mark(w.s, at[0], clipOffset); };
        Walk(&probe);
        EXPECT_EQ(mark, 0) << c.add;
        EXPECT_TRUE(links->calls.empty()) << c.add;
        EXPECT_EQ(s->SelectStr, selection) << c.add;
    }
}

TEST_F(PickWalk, ARecordLeftOutOfTheSelectionCanBeTakenAgain)
{
    // Each step: keep the selection or start from an empty one (a plain
    // pick drops the earlier selection first), pick at a point (selecton 2)
    // or by a window (3), adding or removing; then the selection expected.
    struct Step {
        bool keep;
        int16_t selecton, add;
        float x1, y1, x2, y2;
        std::vector<size_t> selected;
    };
    const Step atA{false, 2, 1, 4.75f, 4.75f, 5.25f, 5.25f, {0}};
    const Step atB{false, 2, 1, 54.75f, 54.75f, 55.25f, 55.25f, {1}};
    const Step window{false, 3, 1, -1, -1, 70, 70, {0, 1}};
    const Step addA{true, 2, 1, 4.75f, 4.75f, 5.25f, 5.25f, {1, 0}};
    const Step removeA{true, 2, 0, 4.75f, 4.75f, 5.25f, 5.25f, {}};
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    for (const Case& c : std::vector<Case>{
             {"A, B, A again", {atA, atB, atA, atB}},
             {"a window after picks", {atA, atB, window}},
             {"A after a window", {window, atA}},
             {"removed, then added again", {atA, removeA, atA}},
             {"B, then A added to it", {atA, atB, addA}},
         }) {
        s->ResetSxdData();
        s->nonew = 0;
        Line(0, 0, 10, 10);
        Line(50, 50, 60, 60);
        const auto at = Positions();
        ASSERT_EQ(at.size(), 2u);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& k = c.steps[i];
            if (!k.keep)
                s->SelectStr.clear();
            PointPick(k.add);
            s->selecton = k.selecton;
            Box(k.x1, k.y1, k.x2, k.y2);
            Walk();
            std::string expected;
            for (size_t r : k.selected)
                expected += Address(at[r]);
            EXPECT_EQ(s->SelectStr, expected) << c.name << ", step " << i;
            if (k.add == 1) {
                EXPECT_EQ(s->mselect, 0) << c.name << ", step " << i << ": something was taken";
            }
        }
    }
}

TEST_F(PickWalk, AWindowTakesEveryRecordItMeets)
{
    Line(1, 1, 9, 9);
    Line(1, 9, 9, 1);
    Line(50, 50, 60, 60);
    const auto at = Positions();
    PointPick(1);
    s->selecton = 3;
    Box(0, 0, 10, 10);
    Walk();
    EXPECT_EQ(s->SelectStr, Address(at[0]) + Address(at[1]));
    EXPECT_EQ(links->InColour(s->SelPoi), 2u);
    EXPECT_EQ(s->mselect, 0);
    EXPECT_EQ(s->flcnt, 0); // the two-line pick is the point pick's
}

// A window over an item on a hidden layer leaves it out of the selection,
// in a drawing of IEEE numbers and in one of the old real format alike (an
// erase of the selection would remove what the user cannot see), and every
// record keeps its start marker.
TEST_F(PickWalk, AWindowLeavesOutWhatLiesOnAHiddenLayer)
{
    for (const bool mbf : {false, true}) {
        in->Settings().mbfMode = mbf;
        s->ResetSxdData();
        s->nonew = 0;
        Line(1, 1, 9, 9);
        Line(2, 2, 8, 8, 3); // hidden
        const auto at = Positions();
        ASSERT_EQ(at.size(), 2u);
        s->LayerOff.assign(256, 0);
        s->LayerLock.assign(256, 0);
        s->LayerOff[3] = 1;
        s->SelectStr.clear();
        PointPick(1);
        s->selecton = 3;
        Box(0, 0, 10, 10);
        Walk();
        EXPECT_EQ(s->SelectStr, Address(at[0])) << mbf;
        EXPECT_EQ(Mark(*s, at[0], clipOffset), '[') << mbf;
        EXPECT_EQ(Mark(*s, at[1], clipOffset), '[') << mbf;
    }
    in->Settings().mbfMode = false;
}

// Texts that are not shown are not taken by a window either; shown, they are.
TEST_F(PickWalk, AWindowLeavesOutTextsWhileTextsAreNotShown)
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    Line(1, 1, 9, 9);
    ASSERT_GT(s->Direct_SxdText("ab", 4, 5, 0, 1, 1, 0, m, 1, 1, 1, 0, 0, none), 0);
    const auto at = Positions();
    ASSERT_EQ(at.size(), 2u);
    for (const int16_t hidden : {1, 0}) {
        s->NoTextOn = hidden;
        s->SelectStr.clear();
        PointPick(1);
        s->selecton = 3;
        Box(0, 0, 10, 10);
        Walk();
        EXPECT_EQ(s->SelectStr, hidden ? Address(at[0]) : Address(at[0]) + Address(at[1])) << hidden;
        EXPECT_EQ(Mark(*s, at[1], clipOffset), '[') << hidden;
    }
}

TEST_F(PickWalk, AWindowDrawsEverySegmentOfAPolylineItTakesSelected)
{
    const std::vector<float> x{0, 1, 2, 3, 4}, y{0, 1, 0, 1, 0}, z(5, 0); // vertices 1..4
    ASSERT_GT(s->Direct_SxdPolyLine(x, y, z, 3, 1, 0, 0, none), 0);
    const auto at = Positions();
    PointPick(1);
    s->selecton = 3;
    Box(-1, -1, 10, 10);
    Walk();
    EXPECT_EQ(s->SelectStr, Address(at[0]));
    // Its three segments, each erased and then drawn selected.
    EXPECT_EQ(links->InColour(s->SelPoi), 3u);
    EXPECT_EQ(links->InColour(s->BakRnd), 3u);
    EXPECT_EQ(s->mselect, 0);
}

TEST_F(PickWalk, SelectAllSkipsHiddenAndLockedLayersAndCountsAPolylineOnce)
{
    Line(0, 0, 10, 10);
    const std::vector<float> x{0, 1, 2, 3, 4}, y{0, 1, 0, 1, 0}, z(5, 0); // vertices 1..4
    ASSERT_GT(s->Direct_SxdPolyLine(x, y, z, 3, 1, 0, 0, none), 0);
    Line(0, 0, 5, 5, 2); // locked
    Line(0, 0, 5, 5, 3); // hidden
    const auto at = Positions();
    ASSERT_EQ(at.size(), 4u);
    s->LayerLock.assign(256, 0);
    s->LayerOff.assign(256, 0);
    s->LayerLock[2] = 1;
    s->LayerOff[3] = 1;
    s->SetAllSelectStr();
    s->SelectAll = 1;
    int32_t counted = -1;
    Probe probe;
    probe.onWalkEnd = [&](SxdWalk& w) { counted = w.selectcnt; };
    Walk(&probe);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(Mark(*s, at[0], selOffset), 1);
    EXPECT_EQ(Mark(*s, at[1], selOffset), 1);
    EXPECT_EQ(Mark(*s, at[2], selOffset), 0);
    EXPECT_EQ(Mark(*s, at[3], selOffset), 0);
    // The polyline's three segments and the line are drawn selected, the
    // locked line in its own colour.
    EXPECT_EQ(links->InColour(s->SelPoi), 4u);
    EXPECT_EQ(links->InColour(3), 1u);
    EXPECT_EQ(s->mselect, 0);
    EXPECT_EQ(s->SelectAll, 0);
}

// ---- Clip handles -----------------------------------------------------------------------------------

TEST_F(PickWalk, TheClipListsHold200AndThe201stGrowsThemToExactly201)
{
    std::vector<int32_t> handles{0};
    for (int i = 0; i < 201; ++i)
        handles.push_back(Line(1, 1 + 0.01f * static_cast<float>(i), 9, 9));
    Line(50, 50, 60, 60); // outside the box
    Box(0, 0, 10, 10);
    in->Dim().GetClipHandles = true;
    std::vector<size_t> sizes;
    size_t beforeCut = 0;
    Probe probe;
    probe.onRecord = [&](SxdWalk& w) { sizes.push_back(w.s.ClipHandles.size()); };
    probe.onWalkEnd = [&](SxdWalk& w) { beforeCut = w.s.ClipHandles.size(); };
    Walk(&probe);
    in->Dim().GetClipHandles = false;
    ASSERT_EQ(sizes.size(), 202u);
    EXPECT_EQ(sizes[0], 0u);
    EXPECT_EQ(sizes[1], 201u);   // room for 200 from the first find
    EXPECT_EQ(sizes[200], 201u); // still 200 before the 201st
    EXPECT_EQ(sizes[201], 202u); // exactly 201 after it
    EXPECT_EQ(beforeCut, 202u);
    std::vector<int32_t> found, z;
    links->GetClipHandlesArr(found, z);
    EXPECT_EQ(found, handles);
    EXPECT_EQ(z, std::vector<int32_t>(202, 0));
    EXPECT_TRUE(links->calls.empty()); // a clip walk draws nothing
    links->EraseClipHandlesArr();
    s->GetClipHandlesArr(found, z);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(z.empty());
}

TEST_F(PickWalk, AClipWalkFindingNothingLeavesTheListsEmpty)
{
    Line(50, 50, 60, 60);
    Box(0, 0, 10, 10);
    in->Dim().GetClipHandles = true;
    Walk();
    in->Dim().GetClipHandles = false;
    EXPECT_TRUE(s->ClipHandles.empty());
}

// ---- Snap filters and the segment in hand --------------------------------------------------------

TEST_F(PickWalk, NodeSnapTestsOnlyPointsAndTangentSnapOnlyEllipses)
{
    Line(0, 0, 10, 10);
    ASSERT_GT(s->Direct_SxdPoint(5, 5, 0, 3, 1, 0, 0, none), 0);
    Ellipse(5, 8, 3); // its outline passes (5, 5)
    struct Case {
        int16_t snap, onlyPoint, onlyCircle;
        std::vector<float> box;
    };
    const Case cases[] = {
        {8, 1, 0, {5, 5, 5, 5}}, // the point, not the line before it
        {6, 0, 1, {5, 8, 3, 3}}, // the ellipse painter gives centre and radii
        {3, 0, 0, {0, 0, 10, 10}}, // no filter: the line, first in the page
    };
    for (const Case& c : cases) {
        OneRecord(c.snap);
        s->OnlyPointOn = c.onlyPoint;
        s->OnlyCircleOn = c.onlyCircle;
        Box(4, 4, 6, 6);
        Walk();
        EXPECT_EQ(s->mselect, 0) << c.snap;
        EXPECT_EQ(BoxNow(), c.box) << c.snap;
    }
    s->OnlyPointOn = s->OnlyCircleOn = 0;
}

TEST_F(PickWalk, AHitOnAnExtendedPolylineLeavesThatSegmentInHand)
{
    const std::vector<float> x{0, 0, 10, 10, 0}, y{0, 0, 0, 10, 10}, z{0, 0, 0, 0, 0};
    ASSERT_GT(s->Direct_SxdXPolyLine(x, y, z, 3, 1, 0, 0, none), 0);
    // A boundary pick keeps the segment in hand as the boundary.
    PointPick(1);
    s->selectoff = 0;
    s->extendon = 1;
    Box(9, 4, 11, 6);
    std::array<float, 7> inHand{};
    Probe probe;
    probe.onWalkEnd = [&](SxdWalk& w) { inHand = w.xyz1; };
    Walk(&probe);
    s->extendon = 0;
    EXPECT_EQ(std::vector<float>(inHand.begin() + 1, inHand.end()), std::vector<float>({10, 0, 0, 10, 10, 0}));
    const auto& cp = prgGlobals::SettingsOf(in->klIndex());
    EXPECT_EQ(s->extstr, LibMath::PackSingles4(cp, 10, 0, 10, 10));
    EXPECT_EQ(s->mselect, 0); // the boundary was found
}

TEST_F(PickWalk, ATrimPickPassesOverWhatIsNotALine)
{
    ASSERT_GT(s->Direct_SxdPoint(5, 5, 0, 3, 1, 0, 0, none), 0);
    Line(0, 0, 10, 10);
    PointPick(1);
    s->selectoff = 0;
    s->extendon = 2;
    Box(4, 4, 6, 6);
    Walk();
    s->extendon = 0;
    const auto& cp = prgGlobals::SettingsOf(in->klIndex());
    EXPECT_EQ(s->extstr, LibMath::PackSingles4(cp, 0, 0, 10, 10));
}

// ---- Intersection snap --------------------------------------------------------------------------

TEST_F(PickWalk, TwoLinesCrossingInTheBoxGiveTheirCrossing)
{
    Line(0, 0, 10, 10);
    Line(0, 10, 10, 0);
    OneRecord(5);
    Box(4, 4, 6, 6);
    const auto job = WalkWithJob();
    ASSERT_EQ(job->CandCount, 2);
    EXPECT_EQ(std::vector<float>({job->CandX1[1], job->CandY1[1], job->CandX2[1], job->CandY2[1]}),
              std::vector<float>({0, 0, 10, 10}));
    EXPECT_EQ(std::vector<float>({job->CandX1[2], job->CandY1[2], job->CandX2[2], job->CandY2[2]}),
              std::vector<float>({0, 10, 10, 0}));
    EXPECT_NEAR(s->selx1m, 5, 1e-4);
    EXPECT_NEAR(s->sely1m, 5, 1e-4);
    EXPECT_EQ(s->intersecoff, 1);
    EXPECT_EQ(s->mselect, 0);
}

TEST_F(PickWalk, ALineAcrossAnEllipseMeetsItsOutline)
{
    Ellipse(10, 5, 5);
    Line(12, 0, 18, 10); // crosses the outline near (15, 5) but not at a vertex
    OneRecord(5);
    Box(14, 3, 17, 7);
    const auto job = WalkWithJob();
    ASSERT_EQ(job->CandCount, 2);
    EXPECT_GE(job->CandOutline[1].size(), 8u * 72);
    EXPECT_TRUE(job->CandOutline[2].empty());
    EXPECT_EQ(s->intersecoff, 1);
    // On the line and (to the outline's chords) on the circle.
    const float x = s->selx1m, y = s->sely1m;
    EXPECT_NEAR((y - 0) / 10, (x - 12) / 6, 1e-4);
    EXPECT_NEAR(std::hypot(x - 10, y - 5), 5, 0.01);
}

TEST_F(PickWalk, DuringABreakOnlyCrossingsWithTheSelectedLineCount)
{
    Line(0, 0, 10, 10);
    Line(0, 10, 10, 0);
    Line(0, 5.5f, 10, 5.5f);
    const auto at = Positions();
    for (int16_t breakOn : {0, 1}) {
        OneRecord(5);
        s->intersecoff = 0;
        s->BreakOn = breakOn;
        s->SelectStr = Address(at[2]);
        Box(4, 4, 6, 6);
        Walk();
        s->BreakOn = 0;
        s->SelectStr.clear();
        const float want = breakOn == 1 ? 5.5f : 5;
        EXPECT_NEAR(s->selx1m, want, 1e-4) << breakOn;
        EXPECT_NEAR(s->sely1m, want, 1e-4) << breakOn;
    }
}

TEST_F(PickWalk, TheEleventhCandidateEndsTheWalkWithoutAPoint)
{
    for (int i = 0; i < 10; ++i)
        Line(4.1f + 0.15f * static_cast<float>(i), 0, 4.1f + 0.15f * static_cast<float>(i), 10); // parallel
    Line(0, 5, 10, 5); // would cross them all
    OneRecord(5);
    Box(4, 4, 6, 6);
    const auto job = WalkWithJob();
    EXPECT_EQ(job->CandCount, 11);
    EXPECT_EQ(s->intersecoff, 0);
    EXPECT_EQ(std::vector<float>({s->selx1m, s->sely1m}), std::vector<float>({4, 4}));
}

// ---- User snap -------------------------------------------------------------------------------------

TEST_F(PickWalk, TheUserSnapTakesTheContainersPointUnlessItGivesNone)
{
    const int32_t handle = Line(0, 0, 10, 10);
    Snap snap;
    in->Events().SetListener(&snap);
    snap.nx = 7, snap.ny = 8;
    OneRecord(9);
    Box(4, 4, 6, 6);
    Walk();
    EXPECT_EQ(snap.calls, 1);
    EXPECT_EQ(snap.handle, handle);
    EXPECT_EQ(std::vector<float>(snap.box, snap.box + 4), std::vector<float>({4, 4, 6, 6}));
    EXPECT_EQ(BoxNow(), std::vector<float>({7, 8, 10, 10}));

    snap.noResult = true;
    OneRecord(9);
    Box(4, 4, 6, 6);
    Walk();
    EXPECT_EQ(snap.calls, 2);
    EXPECT_EQ(BoxNow(), std::vector<float>({0, 0, 10, 10}));
}

TEST_F(PickWalk, ARecordWithoutAHandleRaisesNoUserSnap)
{
    Line(0, 0, 10, 10);
    const auto at = Positions();
    for (int k = 19; k <= 21; ++k)
        s->sxdarr[static_cast<size_t>(at[0]) + 1 + static_cast<size_t>(k)] = 0;
    Snap snap;
    in->Events().SetListener(&snap);
    OneRecord(9);
    Box(4, 4, 6, 6);
    Walk();
    EXPECT_EQ(snap.calls, 0);
    EXPECT_EQ(s->mselect, 0);
    EXPECT_EQ(BoxNow(), std::vector<float>({0, 0, 10, 10}));
}

// ---- Command support -------------------------------------------------------------------------------

TEST(PickSupport, TwoLinePicksFillFirstThenSecondLine)
{
    int16_t flcnt = 0;
    std::string firstff;
    float p[4] = {}, l[8] = {};
    auto pick = [&](int16_t page, uint16_t offset, float px, float py, float x1, float y1, float x2, float y2) {
        cModKelo::NearSelct2(flcnt, firstff, page, offset, p[0], p[1], p[2], p[3], px, py, l[0], l[1], l[2], l[3],
                             l[4], l[5], l[6], l[7], x1, y1, x2, y2);
    };
    pick(2, 0x1234, 1, 2, 10, 11, 12, 13);
    EXPECT_EQ(flcnt, 1);
    EXPECT_EQ(firstff, std::string("\x02\x34\x12", 3));
    pick(3, 7, 3, 4, 20, 21, 22, 23);
    pick(4, 9, 5, 6, 30, 31, 32, 33); // a third changes nothing but the count
    EXPECT_EQ(flcnt, 3);
    EXPECT_EQ(firstff, std::string("\x02\x34\x12", 3));
    EXPECT_EQ(std::vector<float>(p, p + 4), std::vector<float>({1, 2, 3, 4}));
    EXPECT_EQ(std::vector<float>(l, l + 8), std::vector<float>({10, 11, 12, 13, 20, 21, 22, 23}));
}

} // namespace
