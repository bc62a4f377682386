// The engine's events come back with the listener's answers.
#include "control/common/cGeomLib.h"
#include "control/common/cModEvents.h"
#include "control/common/prgGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Answers every event by changing its by-reference arguments.
class Answering : public cModEvents::Events {
public:
    // Each handler adds its event's id here, so a test can tell which events arrived and how
    // often.
    std::vector<int32_t> raised;
    std::vector<float> lines{0, 1}; // what SetExternalLines puts in every array

    void SetExternalLines(std::string& key, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1,
                          std::vector<float>& x2, std::vector<float>& y2, std::vector<float>& z2) override
    {
        raised.push_back(cModEvents::SetExternalLines_Id);
        // Appending, not assigning, shows both directions at once: "K!" can only come back if the
        // listener received "K" and its change was kept.
        key += "!";
        // All six arrays get the same content and therefore the same length. Arrays of unequal
        // length cannot be produced through this listener.
        for (auto* a : {&x1, &y1, &z1, &x2, &y2, &z2})
            *a = lines;
    }
    void SelectedPoints(std::string& id, int32_t& n, std::vector<float>& x, std::vector<float>&,
                        std::vector<float>&) override
    {
        raised.push_back(cModEvents::SelectedPoints_Id);
        id = "seen";
        n = 7;
        // Adds to what the caller passed in. An array that starts with one element comes back with
        // two, which also shows that its content reached the listener.
        x.push_back(1);
    }
    void RePaint() override { raised.push_back(cModEvents::RePaint_Id); }
    void DirectSetEvents() override { raised.push_back(cModEvents::DirectSetEvents_Id); }
    // Every argument gets a value different from the one the test raises with, so an argument that
    // is not handed back shows up.
    void BeforeClick(int16_t& button, int16_t& shift, int32_t& x, int32_t& y, KeloClickType& type,
                     bool& cancel) override
    {
        raised.push_back(cModEvents::BeforeClick_Id);
        button = 2;
        shift = 1;
        x = 10;
        y = 20;
        type = Point_ct;
        cancel = true;
    }
    void BeforeCopy(float& dx, float& dy, bool& cancel) override { Before(cModEvents::BeforeCopy_Id, dx, dy, cancel); }
    void BeforeMove(float& dx, float& dy, bool& cancel) override { Before(cModEvents::BeforeMove_Id, dx, dy, cancel); }
    // Only the first two numbers are changed, through the shared helper. The unnamed parameter
    // stays as it was raised, and the same holds for the scale and mirror handlers below.
    void BeforeRotate(float& a, float& x, float&, bool& cancel) override
    {
        Before(cModEvents::BeforeRotate_Id, a, x, cancel);
    }
    void BeforeScale(float& sx, float& sy, float&, float&, bool& cancel) override
    {
        Before(cModEvents::BeforeScale_Id, sx, sy, cancel);
    }
    void BeforeMirror(float& x1, float& y1, float&, float&, bool& cancel) override
    {
        Before(cModEvents::BeforeMirror_Id, x1, y1, cancel);
    }
    void BeforeTransform(LibMath::Matrix& m, bool& cancel) override
    {
        raised.push_back(cModEvents::BeforeTransform_Id);
        m(1, 1) = 9;
        cancel = true;
    }
    void PrintingPage(int32_t& now, int32_t& max) override
    {
        raised.push_back(cModEvents::PrintingPage_Id);
        now = 3;
        max = 4;
    }
    void UserOsnap(int32_t&, float&, float&, float&, float&, float& x, float& y, bool& none) override
    {
        raised.push_back(cModEvents::UserOsnap_Id);
        x = 5;
        y = 6;
        none = true;
    }

private:
    // Common answer of the handlers that set two numbers and cancel. 1.5 and 2.5 have exact float
    // values, so the tests can compare them with ==.
    void Before(int32_t id, float& a, float& b, bool& cancel)
    {
        raised.push_back(id);
        a = 1.5f;
        b = 2.5f;
        cancel = true;
    }
};

} // namespace

TEST(cModEvents, EveryEventBringsItsAnswerBack)
{
    cModEvents ev(KeloParts::None());
    Answering host;
    ev.SetListener(&host);

    int16_t button = 1, shift = 0;
    int32_t x = 0, y = 0;
    KeloClickType type = Select_ct;
    bool cancel = false;
    ev.RaiseEventBeforeClick(button, shift, x, y, type, cancel);
    EXPECT_TRUE(button == 2 && shift == 1 && x == 10 && y == 20 && type == Point_ct && cancel);

    using Raise = void (cModEvents::*)(float&, float&, bool&);
    // Copy and move have the same signature, so one loop over member pointers covers both. The
    // variables are declared inside the loop, so an answer from the first event cannot pass for
    // one from the second.
    for (Raise r : {&cModEvents::RaiseEventBeforeCopy, &cModEvents::RaiseEventBeforeMove}) {
        float a = 0, b = 0;
        bool c = false;
        (ev.*r)(a, b, c);
        EXPECT_TRUE(a == 1.5f && b == 2.5f && c);
    }
    float a = 0, b = 0, c = 0, d = 0;
    bool stop = false;
    ev.RaiseEventBeforeRotate(a, b, c, stop);
    EXPECT_TRUE(a == 1.5f && b == 2.5f && stop);
    stop = false;
    // An assignment yields the variable itself, so a = 0 resets the last answer and still binds to
    // the reference parameter. Without the reset, the 1.5 and 2.5 of the rotate event would
    // satisfy the check.
    ev.RaiseEventBeforeScale(a = 0, b = 0, c, d, stop);
    EXPECT_TRUE(a == 1.5f && b == 2.5f && stop);
    stop = false;
    ev.RaiseEventBeforeMirror(a = 0, b = 0, c, d, stop);
    EXPECT_TRUE(a == 1.5f && b == 2.5f && stop);
    LibMath::Matrix m(3, 3);
    stop = false;
    ev.RaiseEventBeforeTransform(m, stop);
    EXPECT_TRUE(m(1, 1) == 9 && stop);

    std::string id = "id";
    int32_t n = 0;
    // One element each, so that the listener's push_back gives a size of 2 and not 1.
    std::vector<float> px{0}, py{0}, pz{0};
    ev.RaiseEventSelectedPoints(id, n, px, py, pz);
    EXPECT_TRUE(id == "seen" && n == 7 && px.size() == 2);
    int32_t now = 0, max = 0;
    ev.RaiseEventPrintingPage(now, max);
    EXPECT_TRUE(now == 3 && max == 4);
    ev.RaiseEventRepaint();
    ev.RaiseEventDirectSetEvents();

    // Any handle but 0 would do. With 0 the event is not raised at all, and id 13 or whichever
    // belongs to it would be absent from the final list.
    int32_t handle = 4;
    float nx = 0, ny = 0;
    bool none = false;
    ev.RaiseEventUserOsnap(handle, a, b, c, d, nx, ny, none);
    EXPECT_TRUE(nx == 5 && ny == 6 && none);

    std::string key = "K";
    std::vector<float> x1, y1, z1, x2, y2, z2;
    // This call reaches the listener as SetExternalLines; the two names differ. The arrays may be
    // empty when it is raised.
    ev.RaiseEventGetExternalData(key, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(key, "K!");

    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= 13; ++i)
        ids.push_back(i);
    // Sorting removes the order of the calls above. Equality with 1 to 13 then means that each of
    // the thirteen events was raised exactly once and that their ids have no gap or duplicate. A
    // new event needs a call here and a higher upper limit.
    std::sort(host.raised.begin(), host.raised.end());
    EXPECT_EQ(host.raised, ids);
}

TEST(cModEvents, UserOsnapWithoutHandleRaisesNothing)
{
    cModEvents ev(KeloParts::None());
    Answering host;
    ev.SetListener(&host);
    int32_t handle = 0;
    // Six different values, so that a changed argument or two exchanged ones would be noticed.
    float a = 1, b = 2, c = 3, d = 4, nx = 5, ny = 6;
    bool none = false;
    ev.RaiseEventUserOsnap(handle, a, b, c, d, nx, ny, none);
    EXPECT_TRUE(host.raised.empty());
    EXPECT_TRUE(a == 1 && b == 2 && c == 3 && d == 4 && nx == 5 && ny == 6 && !none);
}

TEST(cModEvents, ExternalLinesAreTidied)
{
    const std::vector<float> zero{0};
    // "None" has one fixed form, a single zero element, even when the answer was empty. In the
    // last row element 0 is 3 on both sides and encloses nothing, so it is replaced by the extents
    // of elements 1 and up: the smallest value 1 goes into x1, the largest 2 into x2.
    const struct {
        std::vector<float> answer; // every array
        // Left empty when the row needs no second raise. Otherwise it is the shorter y1 for the
        // run by hand below.
        std::vector<float> unequalY1;
        std::vector<float> x1, x2;
    } cases[] = {
        {{0}, {}, zero, zero},             // upper bound 0: none
        {{}, {}, zero, zero},              // not dimensioned: none
        {{0, 1, 2}, {0, 1}, zero, zero},   // unequal lengths: none
        {{3, 1, 2}, {}, {1, 1, 2}, {2, 1, 2}}, // element 0 no box: the extents
    };
    for (const auto& c : cases) {
        cModEvents ev(KeloParts::None());
        Answering host;
        host.lines = c.answer;
        ev.SetListener(&host);
        std::string key = "K";
        std::vector<float> x1, y1, z1, x2, y2, z2;
        ev.RaiseEventGetExternalData(key, x1, y1, z1, x2, y2, z2);
        if (!c.unequalY1.empty()) {
            // answered again by hand: y1 shorter than the rest
            x1 = x2 = z1 = z2 = y2 = c.answer;
            y1 = c.unequalY1;
            // With the listener still set, its answer would overwrite the unequal arrays. The
            // result also shows that the length check runs when nobody listens.
            ev.SetListener(nullptr);
            ev.RaiseEventGetExternalData(key, x1, y1, z1, x2, y2, z2);
        }
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(x2, c.x2);
    }

    // A box in element 0 stays as the container gave it; nobody listening
    // leaves the arrays as raised.
    cModEvents ev(KeloParts::None());
    std::string key = "K";
    // Element 0 is a box from 0 to 9 around a line from 5 to 6. Recomputed extents would be 5 and
    // 6, so the 0 and 9 expected below show that a real box is kept.
    std::vector<float> x1{0, 5}, y1{0, 5}, z1{0, 0}, x2{9, 6}, y2{9, 6}, z2{0, 0};
    ev.RaiseEventGetExternalData(key, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(x1, (std::vector<float>{0, 5}));
    EXPECT_EQ(x2, (std::vector<float>{9, 6}));
}

TEST(cModEvents, TakesItsInstanceFromItsParts)
{
    // The number is the parts', not the current instance's: an object never
    // looks its instance up.
    KeloParts parts;
    parts.klIndex = 7;
    // The current index is set to 3, different from the 7 in the parts and from the 0 expected
    // without an instance, so a lookup through the global would fail both checks.
    prgGlobals::CurrentIndex = 3;
    cModEvents made(parts);
    EXPECT_EQ(made.klIndex(), 7);
    EXPECT_EQ(cModEvents(KeloParts::None()).klIndex(), 0);
    // The index is global and outlives this test, so it is put back for the tests that run after
    // it in the same process.
    prgGlobals::CurrentIndex = 0;
}
