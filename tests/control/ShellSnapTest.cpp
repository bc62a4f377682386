// The automatic object snap: the nearest snap point of the candidates near
// the cursor, the approach distance, the container's veto and kind, and the
// marker's colour and place. One drawing unit a pixel, y upwards from pixel
// row 400 (the fake host's conversion).
#include "tests/support/TestApp.h"

#include "ShellHost.h"

#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "platform/forms/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SnapLog : KeloEvents {
    std::vector<KeloOSnapType> kinds;
    std::vector<std::pair<float, float>> points;
    std::function<void(KeloOSnapType&, bool&)> answer;
    void AutoOSnapType(KeloOSnapType& kind, float& X, float& Y, bool& fCancel) override
    {
        kinds.push_back(kind);
        points.emplace_back(X, Y);
        if (answer)
            answer(kind, fCancel);
    }
};

OsnapObject Line(float x1, float y1, float x2, float y2)
{
    OsnapObject o;
    o.ObjectType = Line_i;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.Minx = std::min(x1, x2), o.Maxx = std::max(x1, x2), o.Miny = std::min(y1, y2), o.Maxy = std::max(y1, y2);
    return o;
}

OsnapObject Circle(float x, float y, float r)
{
    OsnapObject o;
    o.ObjectType = Ellipse_i;
    o.x1 = x, o.y1 = y, o.aR = o.bR = r;
    o.Minx = x - r, o.Maxx = x + r, o.Miny = y - r, o.Maxy = y + r;
    return o;
}

OsnapObject Node(float x, float y)
{
    OsnapObject o;
    o.ObjectType = Point_i;
    o.x1 = o.Minx = o.Maxx = x;
    o.y1 = o.Miny = o.Maxy = y;
    return o;
}

struct Snap : ShellControl {
    QTemporaryDir data;
    SnapLog log;
    std::shared_ptr<cAutoOSnap> store = std::make_shared<cAutoOSnap>();
    explicit Snap(int32_t bits)
    {
        OpenNamed(data.path().toStdString());
        shell->Raise.SetListener(&log);
        cModSxd& sxd = in->Store();
        sxd.horind = 1;
        sxd.scrwx = sxd.scrwy = 100;
        sxd.ZoomDx = sxd.ZoomDy = 100; // the approach of 20 pixels is 20 units
        in->Prop().AutoOSnap(bits);
        in->Prop().oAutoOSnap = store;
        host.status.lineon = -1;
    }
    ~Snap() { in->Prop().oAutoOSnap.reset(); }
    void Add(const OsnapObject& o) { store->SetOSnapObject(o); }
    // The cursor at a drawing point.
    bool At(float x, float y) { return shell->TrackAutoOSnap(int32_t(x), int32_t(400 - y)); }
    forms::Shape& Marker() { return host.Shape1(); }
};

std::unique_ptr<Snap> MakeSnap(int32_t bits)
{
    testsupport::App();
    return std::make_unique<Snap>(bits);
}

TEST(ShellSnap, CrossingSegmentsOfferTheirCrossingOnlyWithTheIntersectionBit)
{
    auto t = MakeSnap(16);
    t->Add(Line(0, 0, 100, 100));
    t->Add(Line(0, 100, 100, 0));
    EXPECT_TRUE(t->At(55, 52));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Intersection_o});
    EXPECT_FLOAT_EQ(t->store->AutoOsnapX, 50);
    EXPECT_FLOAT_EQ(t->store->AutoOsnapY, 50);
    EXPECT_TRUE(t->store->AutoOSnapVisible);
    EXPECT_FALSE(t->Marker().isHidden());

    t->in->Prop().AutoOSnap(1); // ends only
    t->log.kinds.clear();
    EXPECT_FALSE(t->At(55, 52));
    EXPECT_TRUE(t->log.kinds.empty());
    EXPECT_TRUE(t->Marker().isHidden());
    EXPECT_FALSE(t->store->AutoOSnapVisible);
    EXPECT_TRUE(t->At(95, 90));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Endpoint_o});
    EXPECT_FLOAT_EQ(t->store->AutoOsnapX, 100);
    EXPECT_FLOAT_EQ(t->store->AutoOsnapY, 100);
}

TEST(ShellSnap, TheCursorOnThePointShowsNothingAndThePointAtExactlyTheApproachDoes)
{
    auto t = MakeSnap(1 | 128);
    t->Add(Line(0, 0, 200, 0));
    EXPECT_FALSE(t->At(0, 0)); // on the end itself
    EXPECT_FALSE(t->store->AutoOSnapVisible);
    EXPECT_TRUE(t->log.kinds.empty());

    auto u = MakeSnap(128);
    u->Add(Node(30, 0));
    EXPECT_FALSE(u->At(9, 0)); // 21 units away
    EXPECT_TRUE(u->Marker().isHidden());
    EXPECT_TRUE(u->At(10, 0)); // exactly 20
    EXPECT_EQ(u->log.kinds, std::vector<KeloOSnapType>{Node_o});
}

// The crossings with circles come from the control's own geometry class,
// which walks the first circle in chords of 3.6 degrees.
TEST(ShellSnap, TwoCirclesGiveTheNearerCrossing)
{
    auto t = MakeSnap(16);
    t->Add(Circle(0, 0, 10));
    t->Add(Circle(10, 0, 10));
    EXPECT_TRUE(t->At(5, 6));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Intersection_o});
    EXPECT_NEAR(t->store->AutoOsnapX, 5, 0.01);
    EXPECT_NEAR(t->store->AutoOsnapY, 8.660254f, 0.01);
    t->log.kinds.clear();
    EXPECT_TRUE(t->At(5, -6));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Intersection_o});
    EXPECT_NEAR(t->store->AutoOsnapY, -8.660254f, 0.01);
}

TEST(ShellSnap, ASegmentAcrossACircleGivesItsCrossing)
{
    auto t = MakeSnap(16);
    t->Add(Circle(0, 0, 10));
    t->Add(Line(-30, 0, 5, 0)); // crosses at (-10, 0) only
    EXPECT_TRUE(t->At(-12, 3));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Intersection_o});
    EXPECT_FLOAT_EQ(t->store->AutoOsnapX, -10);
    EXPECT_NEAR(t->store->AutoOsnapY, 0, 1e-5);
    t->log.kinds.clear();
    EXPECT_FALSE(t->At(12, 3)); // where the segment's line would cross, it does not reach
    EXPECT_TRUE(t->log.kinds.empty());
}

TEST(ShellSnap, TheNearestPointOfACircleIsOnTheLineFromTheCursorToTheStart)
{
    auto t = MakeSnap(4);
    t->host.hasStart = true;
    t->host.start[0] = -100, t->host.start[1] = 0;
    t->Add(Circle(0, 0, 50));
    EXPECT_TRUE(t->At(-49, 0));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Nearest_o});
    EXPECT_FLOAT_EQ(t->store->AutoOsnapX, -50);
    EXPECT_NEAR(t->store->AutoOsnapY, 0, 1e-5);
}

TEST(ShellSnap, AFootOffTheSegmentIsNeverOffered)
{
    auto t = MakeSnap(4);
    t->Add(Line(0, 0, 10, 0));
    EXPECT_FALSE(t->At(15, 3));
    EXPECT_TRUE(t->log.kinds.empty());
    EXPECT_TRUE(t->At(5, 3));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Nearest_o});
    EXPECT_FLOAT_EQ(t->store->AutoOsnapX, 5);
    EXPECT_FLOAT_EQ(t->store->AutoOsnapY, 0);
}

TEST(ShellSnap, NothingIsTrackedWhileNoLineOrPointIsEntered)
{
    auto t = MakeSnap(1);
    t->Add(Line(0, 0, 100, 0));
    EXPECT_TRUE(t->At(5, 5));
    t->host.status.lineon = 0;
    EXPECT_FALSE(t->At(95, 5));
    EXPECT_FLOAT_EQ(t->store->AutoOsnapX, 0); // the marker stays where it was
    EXPECT_TRUE(t->store->AutoOSnapVisible);
    t->host.status.lineon = -1;
    t->host.statusOk = false; // no session or not enabled
    EXPECT_FALSE(t->At(95, 5));
    EXPECT_TRUE(t->store->AutoOSnapVisible);
}

TEST(ShellSnap, TheContainerCancelsOrRecoloursTheMarker)
{
    auto t = MakeSnap(1);
    t->Add(Line(0, 0, 100, 0));
    EXPECT_TRUE(t->At(5, 5));
    t->log.answer = [](KeloOSnapType&, bool& fCancel) { fCancel = true; };
    EXPECT_FALSE(t->At(5, 6));
    EXPECT_TRUE(t->Marker().isHidden());
    EXPECT_FALSE(t->store->AutoOSnapVisible);

    // Kind, then its colour (RGB, red in the low byte): 12 red; a kind
    // outside the palette takes its first entry, black.
    const std::pair<int32_t, long> cases[] = {{12, 0x0000FF}, {99, 0x000000}, {-3, 0x000000}};
    for (const auto& [kind, colour] : cases) {
        t->log.answer = [k = kind](KeloOSnapType& type, bool&) { type = static_cast<KeloOSnapType>(k); };
        t->host.backColor = 0xFFFFFF;
        EXPECT_TRUE(t->At(5, 5)) << kind;
        EXPECT_EQ(t->Marker().FillColor(), colour) << kind;
        EXPECT_TRUE(t->store->AutoOSnapVisible);
    }
}

TEST(ShellSnap, AMarkerTheColourOfTheBackgroundIsInvertedAndCentredOnThePoint)
{
    auto t = MakeSnap(2);
    t->host.backColor = 0x008000; // palette entry 2, the midpoint's
    t->Add(Line(0, 0, 40, 0));
    EXPECT_TRUE(t->At(22, 3));
    EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{Midpoint_o});
    EXPECT_EQ(t->Marker().FillColor(), 0xFF7FFF); // (255, 127, 255)
    EXPECT_EQ(t->Marker().geometry(), QRect(20 - 6, 400 - 6, 12, 12));
    EXPECT_FALSE(t->Marker().isHidden());
}

TEST(ShellSnap, TheStartPointItselfIsNotOfferedButItsPerpendicularFootIs)
{
    auto t = MakeSnap(1 | 8);
    t->host.hasStart = true;
    t->host.start[0] = 0, t->host.start[1] = 0;
    t->Add(Line(0, 0, 100, 0));
    t->Add(Line(50, -100, 50, 100));
    EXPECT_FALSE(t->At(3, 2)); // the nearest end is the start point
    EXPECT_FALSE(t->store->AutoOSnapVisible);
    EXPECT_TRUE(t->At(45, 10)); // the foot from the start point on the upright
    EXPECT_EQ(t->log.kinds.back(), Perpendicular_o);
    EXPECT_FLOAT_EQ(t->store->AutoOsnapX, 50);
    EXPECT_FLOAT_EQ(t->store->AutoOsnapY, 0);
}

TEST(ShellSnap, AClickHidesTheMarkerAndKeepsThePointArmed)
{
    auto t = MakeSnap(1);
    t->Add(Line(0, 0, 100, 0));
    EXPECT_TRUE(t->At(5, 5));
    t->store->AutoOSnapVisible = false;
    t->shell->Click();
    EXPECT_TRUE(t->Marker().isHidden());
    EXPECT_TRUE(t->store->AutoOSnapVisible);
    // An explicit snap command in force: the move hides the marker too.
    EXPECT_TRUE(t->At(5, 5));
    t->host.osnapStatus = 2;
    int16_t b = 0, s = 0;
    float x = 6, y = 395;
    t->shell->MouseMove(b, s, x, y);
    EXPECT_TRUE(t->Marker().isHidden());
    EXPECT_EQ(t->log.kinds.size(), 2u);
}

// A click let through while a step waits for the button to come up arms
// nothing yet: that step takes the click's own point first.
TEST(ShellSnap, AClickDuringAStepArmsThePointOnlyAfterTheStep)
{
    auto t = MakeSnap(1);
    t->Add(Line(0, 0, 100, 0));
    EXPECT_TRUE(t->At(5, 5));
    t->store->AutoOSnapVisible = false;
    t->shell->fStepBusy = true;
    t->shell->Click();
    EXPECT_FALSE(t->store->AutoOSnapVisible);
    EXPECT_TRUE(t->shell->fSnapArmAfterStep);
    t->shell->fStepBusy = false;
}

} // namespace

namespace {

OsnapObject Ellipse(float x, float y, float a, float b, float angle)
{
    OsnapObject o;
    o.ObjectType = Ellipse_i;
    o.x1 = x, o.y1 = y, o.aR = a, o.bR = b, o.Angle = angle;
    const float r = std::max(a, b);
    o.Minx = x - r, o.Maxx = x + r, o.Miny = y - r, o.Maxy = y + r;
    return o;
}

// The four quadrant points of an ellipse, turned with it about its centre,
// and its centre as a middle.
TEST(ShellSnap, QuadrantsTurnWithTheEllipseAndTheCentreIsAMiddle)
{
    struct Case {
        float angle, cursorX, cursorY;
        int32_t bits;
        KeloOSnapType kind;
        float x, y;
    };
    const std::vector<Case> cases{
        {0, 142, 103, 64, Quadrant_o, 140, 100},  // right: centre + aR
        {0, 98, 126, 64, Quadrant_o, 100, 125},   // top: centre + bR
        {0, 62, 98, 64, Quadrant_o, 60, 100},     // left
        {90, 97, 137, 64, Quadrant_o, 100, 140},  // the right one turned up
        {90, 72, 101, 64, Quadrant_o, 75, 100},   // the top one turned left
        {0, 104, 103, 2 | 64, Midpoint_o, 100, 100},
    };
    for (const Case& c : cases) {
        auto t = MakeSnap(c.bits);
        t->Add(Ellipse(100, 100, 40, 25, c.angle));
        EXPECT_TRUE(t->At(c.cursorX, c.cursorY)) << c.angle << " " << c.cursorX;
        EXPECT_EQ(t->log.kinds, std::vector<KeloOSnapType>{c.kind}) << c.angle << " " << c.cursorX;
        EXPECT_NEAR(t->store->AutoOsnapX, c.x, 1e-3) << c.angle << " " << c.cursorX;
        EXPECT_NEAR(t->store->AutoOsnapY, c.y, 1e-3) << c.angle << " " << c.cursorX;
    }
}

} // namespace
