// The record walk: the search pattern of each job, the frame (pages saved
// and loaded, the view pre-pass, the select-all early end), the record
// scan (property part, layer and window filters, malformed geometry,
// errors resumed, MBF pages), the drawing by kind, the selection test, the
// write-back and the page's selection step. Records are laid into the page
// buffer byte by byte; the drawing calls are recorded by the links.
#include "GuiApp.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "TestUtil.h"
#include "WalkRecords.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/cModEvents.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"
#include "platform/runtime/Runtime.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The drawing calls that reach the links.
struct Recording : ViewLinks {
    using ViewLinks::ViewLinks;
    // One drawing call as a test reads it back. v holds the coordinates in argument order, x1 y1
    // x2 y2 for a line and x, y pairs for a styled shape; width and style stay 0 for a plain line,
    // which has neither.
    struct Call {
        std::string what;
        std::vector<float> v;
        int16_t colour = 0, width = 0, style = 0;
    };
    std::vector<Call> calls;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        calls.push_back({"line", {x1, y1, x2, y2}, colour});
    }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style) override
    {
        calls.push_back({"lineEx", {x1, y1, x2, y2}, colour, width, style});
    }
    // The vertex arrays count from 1, so entry 0 is passed over, and y is read at the indexes of x
    // and must be at least as long. The base is not called, so result has to be given its value
    // here.
    void DrawStyleShape(const std::vector<float>& x, const std::vector<float>& y, int16_t colour, int16_t width,
                        int16_t lineStyle, int16_t, const LibMath::Matrix&, int16_t, int16_t, int16_t& result) override
    {
        std::vector<float> v;
        for (size_t i = 1; i < x.size(); ++i) {
            v.push_back(x[i]);
            v.push_back(y[i]);
        }
        calls.push_back({"styled", v, colour, width, lineStyle});
        result = -1;
    }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
    // The names are compared whole, so a count of "line" does not take in "lineEx".
    size_t Count(const std::string& what) const
    {
        size_t n = 0;
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }
};

// The filled-polygon primitive, recorded; the device primitives on a
// recording surface.
struct FillEngine : FakeEngine {
    // The segment primitives of the view end here when no Recording stands in front of them; the
    // MBF test reads its pixels from this surface.
    RecordingSurface surface;
    KeloSurface& Surface() override { return surface; }
    struct Fill {
        uint8_t type;
        int16_t fore, border;
        bool selected, erase;
    };
    std::vector<Fill> fills;
    // The fields are copied at the moment of the call, because the walk changes the type in its
    // fill for an erase and puts it back afterwards. A kept reference would show the later value.
    bool mFillPolygon(const rt::OneBased<float>&, const rt::OneBased<float>&, int32_t, const KeloFill_t& fill, int32_t,
                      int16_t border, int32_t, int16_t, bool selected, bool erase) override
    {
        fills.push_back({fill.iType, fill.iInForeColor, border, selected, erase});
        return true;
    }
};

// What the walk hands its receivers.
struct Recorder : WalkReceiver {
    // A copy of the walk's place when the receiver was called. The walk's own fields move on with
    // the next record, and the pattern can differ from page to page.
    struct Seen {
        int32_t page;
        uint16_t pos;
        int16_t kind;
        std::string pattern;
    };
    std::vector<Seen> records, segments;
    // An empty hook means GoOn, which lets the walk do its own drawing of the segment. A hook that
    // returns NextSegment keeps that drawing out, so that a test sees the draws it asked for and
    // no others.
    std::function<WalkExit(SxdWalk&)> onSegment;
    std::function<void(SxdWalk&)> onPageEnd;
    // Answers GoOn for every record, so this receiver does not shorten the walk at record level; a
    // test that wants to step in does so by segment or at the page end.
    WalkExit Record(SxdWalk& w) override
    {
        records.push_back({w.PageNo, w.RecPos, w.ItemKind, w.Pattern});
        return WalkExit::GoOn;
    }
    // The segment is noted before the hook runs, so it counts whatever the hook answers.
    WalkExit Segment(SxdWalk& w) override
    {
        segments.push_back({w.PageNo, w.RecPos, w.ItemKind, w.Pattern});
        return onSegment ? onSegment(w) : WalkExit::GoOn;
    }
    // Called while the clip marks are still in the page. After the walk the start markers stand in
    // their place again, so a test that wants the marks must read them here.
    void PageEnd(SxdWalk& w) override
    {
        if (onPageEnd)
            onPageEnd(w);
    }
};

// Fixture with a fresh instance, store and set of links for each test, so that job flags a test
// leaves set, such as selecton or refreshz, do not reach the next one. Tests lay a page, set the
// flags of a job, run a new SxdWalk and look at the page, the links and the walk's counters.
struct Walk : ::testing::Test {
    QTemporaryDir program, work;
    FillEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Recording> links;
    cModSxd* s = nullptr;
    // Left at its defaults, this encodes reals in IEEE form; the MBF tests use a second Settings
    // with mbfMode set.
    LibMath::Settings ieee;

    // The links are built on the instance and the walk later gets the instance alone, so the links
    // must be in place before a test makes its walk. The store pointer s is borrowed from the
    // instance.
    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Dim().sWorkDir(work.path().toStdString());
        in->Engine(&engine);
        links = std::make_unique<Recording>(*in);
        s = &in->Store();
        ReadyForWalks(*s, in->Dim());
    }
    // The files are closed while the store still exists, and the links go before the instance they
    // were built on. After this s points at nothing.
    void TearDown() override
    {
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    // Returns the position p of each record. From there p+1 is the start marker '[', p+2 the
    // visible byte, p+3 the window byte, p+4 the selected byte and p+5 the new byte. A window
    // selection puts its clip mark, 0 or 1, over the start marker until the page end.
    std::vector<uint16_t> Lay(const std::vector<std::string>& records) { return LayRecords(*s, records); }
    // A record of kind 2 with two points of three reals each, z being 0. The tests give each line
    // another x1, so the first recorded coordinate tells which line was drawn.
    std::string Line(float x1, float y1, float x2, float y2, uint8_t layer = 0)
    {
        return Record(2, Reals(ieee, {x1, y1, 0, x2, y2, 0}), 0, layer);
    }
    // An address takes three bytes, so a selection string is a row of such triples and its length
    // divided by 3 is the number of records.
    std::string Address(uint16_t pos, uint8_t page = 1) { return WalkAddress(pos, page); }
    // The receiver has to be added before the run starts. Without one the walk still draws, taking
    // its segments directly.
    void Run(SxdWalk& w, WalkReceiver* r = nullptr)
    {
        if (r)
            w.AddReceiver(r);
        w.Run(0);
    }
    // Runs the walk with a receiver that notes where the geometry ends.
    uint16_t RunNotingGeomEnd(SxdWalk& w)
    {
        Recorder r;
        // Stays 0 if no segment is reached; with several segments the last one counts. The hook
        // answers GoOn so that the drawing still takes place and the caller can count lines as
        // well.
        uint16_t geomEnd = 0;
        r.onSegment = [&](SxdWalk& v) {
            geomEnd = v.GeomEnd;
            return WalkExit::GoOn;
        };
        Run(w, &r);
        return geomEnd;
    }
};

// ---- Job record ---------------------------------------------------------------------------------

TEST_F(Walk, EachJobChoosesItsPattern)
{
    struct Case {
        const char* name;
        std::function<void(cKeloDim&, cModSxd&)> set;
        int16_t which;
        std::string pattern;
    };
    // The pattern is matched from the start marker on: 5B is '[', then come the visible, window
    // and selected bytes. Restore, for example, asks for 5B 00, a start marker with the visible
    // byte at 0, and so finds erased records.
    const std::vector<Case> cases = {
        {"repaint", [](cKeloDim& d, cModSxd&) { d.RePaintOn = true; }, 0, "5B 01"},
        {"new handles", [](cKeloDim& d, cModSxd&) { d.NewHandles = true; }, 0, "5B"},
        {"restore", [](cKeloDim&, cModSxd& m) { m.eraseon = 2; }, 0, "5B 00"},
        {"selection work", [](cKeloDim&, cModSxd& m) { m.InfoOn = 1; }, 0, "5B 01 FE 01"},
        {"drawchange 3", [](cKeloDim&, cModSxd& m) { m.drawchange = 3; }, 0, "5B 01 01 01"},
        {"which", [](cKeloDim&, cModSxd&) {}, 7, "5B 01 01 FE FE 07"},
        {"repaint wins over new handles",
         [](cKeloDim& d, cModSxd&) {
             d.RePaintOn = true;
             d.NewHandles = true;
         },
         0, "5B 01"},
    };
    for (const Case& c : cases) {
        cKeloDim& d = in->Dim();
        // All flags are cleared before each case, because some win over others. If RePaintOn were
        // left from the first case, "new handles" would give 5B 01 instead of 5B.
        d.RePaintOn = d.NewHandles = false;
        s->eraseon = s->InfoOn = s->drawchange = 0;
        c.set(d, *s);
        EXPECT_EQ(HexOf(ChooseWalkPattern(d, *s, c.which).bytes), c.pattern) << c.name;
    }
}

// Three walks over one page with the same receiver. Its records are cleared between them, so the
// size of 1 speaks for the latest walk alone.
TEST_F(Walk, ZoomRefreshAndWindowSelectionSetTheirPatternsPerPage)
{
    Lay({Line(10, 10, 20, 20)});
    Recorder r;
    SxdWalk plain(*in);
    Run(plain, &r);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(HexOf(r.records[0].pattern), "5B 01 01"); // the pick walks' own pattern

    r.records.clear();
    s->refreshz = 1;
    SxdWalk zoom(*in);
    Run(zoom, &r);
    s->refreshz = 0;
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(HexOf(r.records[0].pattern), "5B 01 01");

    r.records.clear();
    // A window selection searches for clip marks in place of start markers. The line from 10,10 to
    // 20,20 lies in the box from 0 to 50, so its marker becomes 1 and the pattern 01 01 01 finds
    // it.
    s->selecton = 2;
    s->selectoff = 1;
    s->SetSelectBoxBounds(0, 0, 50, 50);
    SxdWalk window(*in);
    Run(window, &r);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(HexOf(r.records[0].pattern), "01 01 01");
    EXPECT_EQ(s->sxdarr[2], '['); // start markers restored at the page end
}

// ---- Frame --------------------------------------------------------------------------------------

TEST_F(Walk, AOnePageStoreIsSavedOnceAndNeverLoaded)
{
    Lay({Line(1, 1, 2, 2), Line(3, 3, 4, 4)});
    SxdWalk w(*in);
    Run(w);
    // One save is the base count of a walk that changes nothing. Other tests rely on this: a walk
    // that alters the page gives 2.
    EXPECT_EQ(w.PagesSaved, 1);
    EXPECT_EQ(w.PagesLoaded, 0);
    EXPECT_EQ(links->Count("line"), 2u);
    EXPECT_EQ(s->WalkErrors, 0);
}

// One page is walked twice with a different ZoomStackIdx. At 1 both lines are drawn and the
// cleared window byte is set to 1 again; at 2 the line from 500 to 600 is out of view and drops
// out.
TEST_F(Walk, ZoomRefreshAtTheFirstStackPositionDrawsAllWithoutThePrePass)
{
    const auto at = Lay({Line(10, 10, 20, 20), Line(500, 500, 600, 600)});
    s->sxdarr[at[1] + 3] = 0; // window byte of the far line cleared
    s->refreshz = 1;
    s->ZoomStackIdx = 1;
    SxdWalk w(*in);
    Run(w);
    EXPECT_EQ(links->Count("line"), 2u);
    EXPECT_EQ(s->sxdarr[at[1] + 3], 1);

    // Further in the stack the pre-pass keeps the records in view.
    links->calls.clear();
    // The window byte of the far line is 1 after the first walk, so it is this walk's own view
    // test that leaves the line out, not a mark from before.
    s->ZoomStackIdx = 2;
    SxdWalk inView(*in);
    Run(inView);
    ASSERT_EQ(links->Count("line"), 1u);
    EXPECT_EQ(links->calls[0].v[0], 10);

    // A page with nothing in the view ends without a record search.
    Lay({Line(500, 500, 600, 600)});
    links->calls.clear();
    SxdWalk none(*in);
    Run(none);
    EXPECT_EQ(none.Searches, 0);
    EXPECT_TRUE(links->calls.empty());
    s->refreshz = 0;
}

// Question and answer share one field: CheckHandle goes in as 77 and comes back as -1. The early
// end comes before the page work, so even the one save of an ordinary walk is absent.
TEST_F(Walk, CheckHandleWithSelectAllAnswersWithoutAPage)
{
    Lay({Line(1, 1, 2, 2)});
    s->SetAllSelectStr();
    in->Dim().CheckHandle = 77;
    SxdWalk w(*in);
    Run(w);
    EXPECT_EQ(in->Dim().CheckHandle, -1);
    EXPECT_EQ(w.PagesLoaded, 0);
    EXPECT_EQ(w.PagesSaved, 0);
    EXPECT_EQ(w.Searches, 0);
}

TEST_F(Walk, TheFirstWalkAfterALoadResetsTheMarksOfItsPages)
{
    const auto at = Lay({Line(1, 1, 2, 2), Line(3, 3, 4, 4)});
    // The three marks are set to the opposite of what the reset leaves, so that the values found
    // afterwards can come from the reset alone.
    for (uint16_t p : at) {
        s->sxdarr[p + 4] = 1; // selected
        s->sxdarr[p + 5] = 1; // new
        s->sxdarr[p + 3] = 0; // out of the window
    }
    // Makes the next walk count as the first after a load. The walk sets it back to 0, so the
    // reset happens once and later marks survive.
    s->nonew = 1;
    SxdWalk w(*in);
    Run(w);
    for (uint16_t p : at)
        EXPECT_EQ(std::make_tuple(s->sxdarr[p + 1], s->sxdarr[p + 3], s->sxdarr[p + 4], s->sxdarr[p + 5]),
                  std::make_tuple(uint8_t{'['}, uint8_t{1}, uint8_t{0}, uint8_t{0}));
    // One save above the base count, since the reset changed the page.
    EXPECT_EQ(w.PagesSaved, 2);
    EXPECT_EQ(s->nonew, 0);
}

TEST_F(Walk, ARestoreWalkVisitsOnlyErasedRecords)
{
    const auto at = Lay({Line(1, 1, 2, 2), Line(3, 3, 4, 4)});
    s->sxdarr[at[1] + 2] = 0; // erased
    s->eraseon = 2;
    Recorder r;
    SxdWalk w(*in);
    Run(w, &r);
    s->eraseon = 0;
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0].pos, at[1]);
}

// ---- Scan ----------------------------------------------------------------------------------------

TEST_F(Walk, AStoreReadOutsideThePageIsAnErrorTheStepCounts)
{
    // Coordinates are returned from index 1: x in xyz[1] and y in xyz[2]. Four elements are
    // therefore needed for one point.
    float xyz[4] = {};
    EXPECT_THROW(in->Store2().getsxdXYZpoints(s->sxdarr, 64000, xyz), rt::Error);

    // An arc whose defining points would lie past the page buffer, after a
    // line and a data record that fills the page up to it.
    const std::string arc = Record(5, Reals(ieee, {1, 1, 0, 2, 2, 0}));
    const std::string line = Line(1, 1, 2, 2);
    // A record is 25 bytes longer than its data, so this length makes line, filler and arc come to
    // exactly 64000 bytes. The arc then ends at the last byte, and reading more points than it
    // holds runs past the page.
    const std::string filler = Record(9, std::string(64000 - arc.size() - line.size() - 25, '\0'));
    Lay({line, filler, arc});
    ASSERT_EQ(s->objpoi, 64001);
    Recorder r;
    SxdWalk w(*in);
    EXPECT_NO_THROW(Run(w, &r));
    // At least one error is asked for, not an exact number, because the test is about the error
    // being counted and the walk resumed.
    EXPECT_GE(s->WalkErrors, 1);
    EXPECT_EQ(links->Count("line"), 1u);
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().kind, 5); // reached, refused, and the walk went on to its end
}

TEST_F(Walk, PropertyPartsEndTheGeometry)
{
    // A polyline is stored as pairs of points with the shared vertex written twice: 0,0 to 1,1 and
    // 1,1 to 2,0. At 12 bytes a point that makes 48 bytes and two lines.
    const std::string two = Reals(ieee, {0, 0, 0, 1, 1, 0, 1, 1, 0, 2, 0, 0});
    // Version 1: no property part, the "]" ends the geometry.
    Lay({Record(3, two)});
    SxdWalk v1(*in);
    Run(v1);
    EXPECT_EQ(links->Count("line"), 2u);
    EXPECT_TRUE(v1.PropArr.empty());

    // An empty property part: the geometry ends 2 bytes before the "]".
    links->calls.clear();
    in->Dim().Properties_On = true;
    const auto at = Lay({Record(3, two + std::string(2, '\0'))});
    SxdWalk v2(*in);
    const uint16_t geomEnd = RunNotingGeomEnd(v2);
    EXPECT_EQ(links->Count("line"), 2u);
    EXPECT_TRUE(v2.PropArr.empty());
    const uint16_t bracket = static_cast<uint16_t>(at[0] + Record(3, two + std::string(2, '\0')).size() - 1);
    EXPECT_EQ(geomEnd, bracket - 2);
    EXPECT_EQ(s->WalkErrors, 0);
}

TEST_F(Walk, APropertyPartIsReadFromTheBracketBackToItsZeroLength)
{
    // Two rows, each a byte, its text and its length (text + 1), nearest
    // the "]" first; the zero length before them ends the geometry.
    const std::string two = Reals(ieee, {0, 0, 0, 1, 1, 0, 1, 1, 0, 2, 0, 0});
    // Read from the end: length 3 gives the 2 letters AB and their leading byte, length 4 gives
    // CDE, and length 0 stops. The part is 13 bytes long. The strings are built with explicit
    // sizes because a plain literal would end at its zero byte.
    const std::string props = std::string(2, '\0') + "#CDE" + std::string("\x04\0", 2) + "#AB" +
                              std::string("\x03\0", 2);
    in->Dim().Properties_On = true;
    const auto at = Lay({Record(3, two + props)});
    SxdWalk w(*in);
    // The end lies after the 48 bytes of points, with none of the 13 property bytes counted as
    // geometry. Otherwise they would be read as part of a third segment.
    EXPECT_EQ(RunNotingGeomEnd(w), at[0] + 2 + 22 + two.size());
    EXPECT_EQ(links->Count("line"), 2u);
    // The texts are kept only where the fast cache is off.
    const std::vector<std::string> rows =
        w.FastOk == 0 ? std::vector<std::string>{"", "AB", "CDE"} : std::vector<std::string>{"", "", ""};
    // Entry 0 is unused, so two rows make three entries, with the row nearest the "]" at 1.
    EXPECT_EQ(w.PropArr, rows);
    EXPECT_EQ(s->WalkErrors, 0);
}

TEST_F(Walk, TheSearchPassesErasedRecordsAndEndsThePageAtABrokenLength)
{
    std::string erased = Line(3, 3, 4, 4);
    erased[3] = '\0'; // its visible byte
    // A start marker whose length of 3 is too short for a record. The search steps by lengths, so
    // it cannot find its way to what follows, and the line at 7 is not reached.
    const std::string broken("\x03\0[", 3);
    // A repaint scans the whole page; with and without a receiver of its
    // own (the drawing alone takes its segments straight from the walk).
    for (bool recorder : {false, true}) {
        SCOPED_TRACE(recorder);
        links->calls.clear();
        Lay({Line(1, 1, 2, 2), erased, Line(5, 5, 6, 6), broken, Line(7, 7, 8, 8)});
        Recorder r;
        SxdWalk w(*in);
        in->Dim().RePaintOn = true;
        Run(w, recorder ? &r : nullptr);
        ASSERT_EQ(links->Count("line"), 2u);
        EXPECT_EQ(links->calls[0].v[0], 1);
        EXPECT_EQ(links->calls[1].v[0], 5);
        // Two searches find the lines at 1 and 5, passing the erased record without a search of
        // its own; the third meets the broken length and ends the page.
        EXPECT_EQ(w.Searches, 3);
        EXPECT_EQ(s->WalkErrors, 0);
    }
}

TEST_F(Walk, LayerOffIsNotDrawn)
{
    Lay({Line(1, 1, 2, 2, 4), Line(3, 3, 4, 4, 5)});
    // Indexed by layer number, one entry for each value of the layer byte; a value other than 0
    // switches that layer off.
    std::vector<int16_t> off(256, 0);
    off[4] = 1;
    s->SetLayerOff(off);
    SxdWalk w(*in);
    Run(w);
    ASSERT_EQ(links->Count("line"), 1u);
    EXPECT_EQ(links->calls[0].v[0], 3);
}

TEST_F(Walk, AFilterRejectingLinesLeavesTheirClipMarkZero)
{
    // Both records lie inside the box, so the filter alone decides between them.
    const auto at = Lay({Line(10, 10, 20, 20), Record(3, Reals(ieee, {10, 10, 0, 20, 20, 0, 20, 20, 0, 30, 10, 0}))});
    s->selecton = 2;
    s->selectoff = 1;
    s->SetSelectBoxBounds(0, 0, 50, 50);
    in->Dim().SelectFilter = 4; // polylines only
    Recorder r;
    std::vector<int> clip;
    // The marks have to be read now: after the walk both bytes hold '[' again and the difference
    // is gone.
    r.onPageEnd = [&](SxdWalk& w) {
        clip = {w.s.sxdarr[at[0] + 1], w.s.sxdarr[at[1] + 1]};
    };
    SxdWalk w(*in);
    Run(w, &r);
    EXPECT_EQ(clip, (std::vector<int>{0, 1}));
    EXPECT_EQ(HexOf(s->SelectStr), HexOf(Address(at[1])));
    EXPECT_EQ(in->Dim().SelectFilter, 0); // the filter is spent
    EXPECT_EQ(s->sxdarr[at[0] + 1], '['); // until the page reset
}

TEST_F(Walk, GeometryPastItsEndEndsTheWalk)
{
    // A line with one and a half segments, then a good line.
    Lay({Record(2, Reals(ieee, {1, 1, 0, 2, 2, 0, 3, 3, 0})), Line(5, 5, 6, 6)});
    Recorder r;
    SxdWalk w(*in);
    Run(w, &r);
    // The first segment takes 24 of the 36 bytes and is drawn. The second would need 48, and
    // running out ends the whole walk, not just the record, so the good line after it is not
    // visited.
    EXPECT_EQ(r.records.size(), 1u);
    EXPECT_EQ(links->Count("line"), 1u);
    EXPECT_EQ(links->calls[0].v[0], 1);
}

TEST_F(Walk, AnMbfPageDrawsThePixelsOfItsIeeeCopy)
{
    // Through the view's own segment primitives down to the surface.
    struct Plain : ViewLinks {
        using ViewLinks::ViewLinks;
    };
    // The Recording catches the line calls before they become pixels, so it has to give way to
    // links that keep the view's own drawing. It is released first so that the instance has one
    // set of links at a time.
    links.reset();
    auto plain = std::make_unique<Plain>(*in);
    s->DrawPax = 1;
    // Halves, quarters and eighths are exact in both formats, so any difference in the pixels
    // comes from the reading and not from rounding.
    const std::vector<float> v = {1.5f, -2.25f, 0, 30.125f, 40.5f, 0};
    auto lineIn = [&](const LibMath::Settings& st) {
        return Record(2, Reals(st, {v[0], v[1], v[2], v[3], v[4], v[5]}));
    };
    // Hands over the arguments recorded so far and empties the surface, so that the second walk's
    // pixels are not added to the first's.
    auto pixels = [&] {
        std::vector<std::vector<int32_t>> out;
        for (const RecordingSurface::Call& c : engine.surface.calls)
            out.push_back(c.args);
        engine.surface.calls.clear();
        return out;
    };
    Lay({lineIn(ieee)});
    SxdWalk a(*in);
    Run(a);
    const auto ieeePixels = pixels();

    LibMath::Settings mbf;
    mbf.mbfMode = true;
    // The instance must be told as well: the local Settings encodes the record, while the walk
    // reads the page by the mode of the instance.
    in->Settings().mbfMode = true;
    Lay({lineIn(mbf)});
    SxdWalk b(*in);
    Run(b);
    in->Settings().mbfMode = false;
    // Without this check, two walks that draw nothing would compare as equal.
    EXPECT_FALSE(ieeePixels.empty());
    EXPECT_EQ(pixels(), ieeePixels);
    plain.reset();
    links = std::make_unique<Recording>(*in);
}

TEST_F(Walk, TheRedrawOfTheLastRecordsShowsOnlyThem)
{
    const auto at = Lay({Line(1, 1, 2, 2), Line(3, 3, 4, 4), Line(5, 5, 6, 6)});
    // The selection names the first line and the redraw the second. The redraw uses its own list,
    // so the line at 1 stays undrawn and the selection is the same afterwards.
    s->SelectStr = Address(at[0]);
    s->RedrawLastObjects(Address(at[1]));
    ASSERT_EQ(links->Count("line"), 1u);
    EXPECT_EQ(links->calls[0].v[0], 3);
    EXPECT_EQ(links->calls[0].colour, 3); // in its own colour
    EXPECT_EQ(s->RedrawListOn, 0);
    EXPECT_EQ(HexOf(s->SelectStr), HexOf(Address(at[0])));
}

TEST_F(Walk, AnInsertWithoutItsBlockFileIsLeftAsItIs)
{
    QTemporaryDir data;
    in->Dim().sDataDir(data.path().toStdString());
    // The block name is filled up with spaces to eight characters. The data directory is new and
    // empty, so no file of that name can be found.
    const std::string blockPart = "]" + std::string("NOSUCH  ") + std::string(68, '\0');
    const auto at = Lay({Record(4, Reals(ieee, {1, 1, 0, 2, 2, 0}) + blockPart), Line(3, 3, 4, 4)});
    // A copy of the whole page, so that a change to any byte of either record shows.
    const std::vector<uint8_t> before = s->sxdarr;
    Recorder r;
    SxdWalk w(*in);
    Run(w, &r);
    EXPECT_EQ(s->sxdarr, before); // not erased, the page unchanged
    EXPECT_EQ(s->sxdarr[at[0] + 2], 1);
    EXPECT_EQ(w.PagesSaved, 1);
    EXPECT_EQ(r.segments.size(), 1u); // only the line reaches the drawing
    EXPECT_EQ(links->Count("line"), 1u);
}

TEST_F(Walk, ExternalLinesTakeTheContainersSegmentsAndStoreTheirExtentsInThePagesFormat)
{
    // Stands for the container program that supplies the lines. Entry 0 is not drawn and here
    // spans the whole, 0,0 to 10,20; entries 1 and 2 are the segments 0,0 to 5,5 and 5,5 to 10,20.
    // For a key other than "pipe" the arrays are left alone.
    struct Container : cModEvents::Events {
        void SetExternalLines(std::string& key, std::vector<float>& x1, std::vector<float>& y1,
                              std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2,
                              std::vector<float>& z2) override
        {
            if (key != "pipe")
                return;
            x1 = {0, 0, 5};
            y1 = {0, 0, 5};
            z1 = {0, 0, 0};
            x2 = {10, 5, 10};
            y2 = {20, 5, 20};
            z2 = {0, 0, 0};
        }
    } container;
    // The listener is a local object, so it is taken off again before the test ends.
    in->Events().SetListener(&container);
    LibMath::Settings mbf;
    mbf.mbfMode = true;
    in->Settings().mbfMode = true;
    const std::string keyPart = std::string("\x04\x00", 2) + "pipe";
    // The extents are laid as zeros, so the 10 and 20 read back later must have been written by
    // the walk.
    const auto at = Lay({Record(8, Reals(mbf, {0, 0, 0, 0, 0, 0}) + keyPart)});
    SxdWalk w(*in);
    Run(w);
    in->Events().SetListener(nullptr);
    float xyz[4] = {};
    // The second point starts 12 bytes after the first. It is read before mbfMode is switched off,
    // because the same bytes read as IEEE would give other numbers.
    in->Store2().getsxdXYZpoints(s->sxdarr, static_cast<uint16_t>(at[0] + 1 + 22 + 12), xyz);
    in->Settings().mbfMode = false;
    EXPECT_EQ(xyz[1], 10);
    EXPECT_EQ(xyz[2], 20);
    ASSERT_EQ(links->Count("lineEx"), 2u);
    EXPECT_EQ(links->calls[1].v, (std::vector<float>{5, 5, 10, 20}));
    EXPECT_EQ(w.PagesSaved, 2); // the page keeps the new extents
}

// ---- Drawing by kind ---------------------------------------------------------------------------

TEST_F(Walk, APolylineIsDrawnBySegmentsOrOnceWithItsStyle)
{
    // Three segments as six points. The styled drawing joins them into four vertices, so the style
    // can run on around the corners instead of starting afresh at each segment.
    const std::string three = Reals(ieee, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0});
    Lay({Record(3, three, 0)});
    SxdWalk solid(*in);
    Run(solid);
    EXPECT_EQ(links->Count("line"), 3u);
    EXPECT_EQ(links->Count("styled"), 0u);

    links->calls.clear();
    Lay({Record(3, three, 2)});
    SxdWalk styled(*in);
    Run(styled);
    EXPECT_EQ(links->Count("line"), 0u);
    ASSERT_EQ(links->Count("styled"), 1u);
    EXPECT_EQ(links->calls.back().what, "styled"); // after its last segment
    EXPECT_EQ(links->calls.back().style, 2);
    EXPECT_EQ(links->calls.back().v, (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
    // The vertices are gathered in rows while the segments pass. They have to be empty after the
    // draw, or the next polyline would begin with old points.
    EXPECT_EQ(in->Commands().PolyRowCount(), 0);
}

TEST_F(Walk, AnExtendedPolylineOfNVerticesGivesNMinusOneLines)
{
    // Entry 0 is unused, so these are four vertices, 1,5 to 4,8, and three lines.
    const std::vector<float> x = {0, 1, 2, 3, 4}, y = {0, 5, 6, 7, 8}, z = {0, 0, 0, 0, 0};
    const std::string key = "XPL-walk";
    // The record carries just the key and the extents; the vertices are looked up in the
    // coordinates memory under that key. This is why the loop below can spoil the entry without
    // laying the page again.
    in->CoordinatesMem().AddData(key, rt::Variant(prgSxd4::CoordinatesBytes(x, y, z)));
    const std::string keyPart = std::string{static_cast<char>(key.size()), '\0'} + key;
    Lay({Record(10, Reals(ieee, {1, 5, 0, 4, 8, 0}) + keyPart)});
    SxdWalk w(*in);
    Run(w);
    ASSERT_EQ(links->Count("lineEx"), 3u);
    EXPECT_EQ(links->calls[0].v, (std::vector<float>{1, 5, 2, 6}));

    // An entry that is no whole number of vertices, or holds one, is skipped.
    for (const QByteArray& bad : {prgSxd4::CoordinatesBytes(x, y, z).left(50),
                                  prgSxd4::CoordinatesBytes({0, 1}, {0, 1}, {0, 0})}) {
        links->calls.clear();
        in->CoordinatesMem().ReplaceData(key, rt::Variant(bad));
        SxdWalk skip(*in);
        Run(skip);
        EXPECT_TRUE(links->calls.empty());
        // A bad entry is passed over by a check and not by a raised error, so the count stays at
        // 0.
        EXPECT_EQ(s->WalkErrors, 0);
    }
}

TEST_F(Walk, ErasingAnAreaFillDrawsTheEraseFillAndTheRecordKeepsItsType)
{
    // Pairs of the stored type and the type the erase draws: 7 is drawn as 253 and 1 as 0.
    for (auto [type, drawn] : {std::pair<uint8_t, uint8_t>{7, 253}, {1, 0}}) {
        KeloFill_t fill;
        fill.iType = type;
        fill.iInForeColor = 6;
        // Entry 0 is unused; the other four are the corners of a square from 10,10 to 20,20.
        const std::vector<float> x = {0, 10, 20, 20, 10}, y = {0, 10, 10, 20, 20}, z(5, 0);
        const std::string shape = prgSxd4::EncodeShapeRecord(fill, x, y, z, 0, in->klIndex());
        ASSERT_FALSE(shape.empty());
        const auto at = Lay({Record(7, shape)});
        const uint8_t typeByte = s->sxdarr[at[0] + 2 + 22 + 24 - 1];
        engine.fills.clear();
        s->BakRnd = 15;
        Recorder r;
        // Draws the shape in the background colour and then in its own, as a change on the screen
        // does. NextSegment keeps the walk from adding a third fill.
        r.onSegment = [&](SxdWalk& w) {
            w.DrawByKind(w.s.BakRnd);
            w.DrawByKind(w.ItemColor);
            return WalkExit::NextSegment;
        };
        SxdWalk w(*in);
        Run(w, &r);
        ASSERT_EQ(engine.fills.size(), 2u);
        EXPECT_EQ(engine.fills[0].type, drawn);
        EXPECT_EQ(engine.fills[0].fore, 15);
        EXPECT_TRUE(engine.fills[0].erase);
        EXPECT_EQ(engine.fills[1].type, type); // the walk's copy is put back
        EXPECT_FALSE(engine.fills[1].erase);  // only the erased shape is
        EXPECT_EQ(engine.fills[1].fore, 6);
        // The erase type is put into the walk's copy of the fill; the type byte in the page has to
        // stay, or the record would keep the erase fill for good.
        EXPECT_EQ(s->sxdarr[at[0] + 2 + 22 + 24 - 1], typeByte);
    }
}

TEST_F(Walk, AShapeInAnotherColourIsOutlinedInItAndKeepsItsFill)
{
    KeloFill_t fill;
    fill.iInForeColor = 6;
    const std::vector<float> x = {0, 10, 20, 20, 10}, y = {0, 10, 10, 20, 20}, z(5, 0);
    Lay({Record(7, prgSxd4::EncodeShapeRecord(fill, x, y, z, 0, in->klIndex()))});
    Recorder r;
    r.onSegment = [&](SxdWalk& w) {
        // A colour that is neither the background nor the shape's own goes to the border, while
        // the inner colour stays 6 and the fill is no erase.
        w.DrawByKind(9);
        return WalkExit::NextSegment;
    };
    SxdWalk w(*in);
    Run(w, &r);
    ASSERT_EQ(engine.fills.size(), 1u);
    EXPECT_EQ(engine.fills[0].border, 9);
    EXPECT_EQ(engine.fills[0].fore, 6);
    EXPECT_FALSE(engine.fills[0].erase);
}

TEST_F(Walk, BothEndsOfARangeAreSelected)
{
    const auto at = Lay({Line(1, 1, 2, 2), Line(3, 3, 4, 4), Line(5, 5, 6, 6), Line(7, 7, 8, 8)});
    // With RangeSel set, the two addresses are the ends of a range and not two single records. The
    // ends are neighbours here, so the test is exactly whether both are included.
    s->SelectStr = Address(at[1]) + Address(at[2]);
    s->RangeSel = 1;
    std::vector<int> sel;
    Recorder r;
    r.onSegment = [&](SxdWalk& w) {
        // Cleared for each record, so that a hit on the one before is not taken for a hit on this
        // one.
        w.SelIndex = 0;
        w.SelectionTest();
        sel.push_back(w.SelIndex);
        return WalkExit::NextSegment;
    };
    SxdWalk w(*in);
    Run(w, &r);
    EXPECT_EQ(w.AllSel, 1);
    EXPECT_EQ(sel, (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(Walk, WriteBackWithTheBlockRangeSpentWritesNothing)
{
    Lay({Line(1, 1, 2, 2)});
    const std::vector<uint8_t> before = s->sxdarr;
    Recorder r;
    int16_t spent = -1;
    r.onSegment = [&](SxdWalk& w) {
        w.xyz1[1] = 50;
        // The hook reads spent by reference, so one receiver serves both walks: -1 makes WriteBack
        // leave the page alone, 0 lets the new x of 50 through.
        w.s.NewBlRange = spent;
        w.WriteBack();
        return WalkExit::NextSegment;
    };
    SxdWalk w(*in);
    Run(w, &r);
    EXPECT_EQ(s->sxdarr, before);
    EXPECT_EQ(w.PagesSaved, 1); // not marked changed

    spent = 0;
    SxdWalk changed(*in);
    Run(changed, &r);
    float xyz[4] = {};
    // The first record is at position 1, so its start marker is at 2 and its first point 22 bytes
    // further on.
    in->Store2().getsxdXYZpoints(s->sxdarr, 2 + 22, xyz);
    EXPECT_EQ(xyz[1], 50);
    // The write marks the page as changed, which adds a save to the one of the first walk.
    EXPECT_EQ(changed.PagesSaved, 2);
}

// ---- The page's selection step -----------------------------------------------------------------

TEST_F(Walk, MakeSelectStrAddsAndRemovesMarkedRecords)
{
    const auto at = Lay({Line(1, 1, 2, 2), Line(3, 3, 4, 4), Line(5, 5, 6, 6), Line(7, 7, 8, 8)});
    for (uint16_t p : {at[1], at[3]})
        s->sxdarr[p + 1] = 1; // clip marks
    std::string sel, work;
    // Starts at -1 so that the 0 expected from the second call must have been set by it.
    int32_t count = 0, bytes = -1;
    // When adding, the addresses of records with a clip mark that are not yet selected go to work,
    // and bytes says how much of it counts: two records, 6 bytes. The call sets their selected
    // bytes; joining work to the selection is left to the caller.
    prgNew1::MakeSelectStr(2, 0, 3, 1, s->sxdarr, sel, count, work, 1, bytes);
    EXPECT_EQ(bytes, 6);
    EXPECT_EQ(HexOf(work.substr(0, 6)), HexOf(Address(at[1]) + Address(at[3])));
    EXPECT_EQ(s->sxdarr[at[1] + 4], 1);
    EXPECT_EQ(s->sxdarr[at[3] + 4], 1);
    EXPECT_EQ(s->sxdarr[at[0] + 4], 0);

    sel = work.substr(0, 6);
    // The same marks again add nothing, since both records are already selected; no address is
    // entered twice.
    prgNew1::MakeSelectStr(2, 0, 3, 1, s->sxdarr, sel, count, work, 1, bytes);
    EXPECT_EQ(bytes, 0);

    // Takes the clip mark off the fourth record, so that the removal concerns the second one
    // alone.
    s->sxdarr[at[3] + 1] = '[';
    prgNew1::MakeSelectStr(2, 0, 3, 1, s->sxdarr, sel, count, work, 0, bytes);
    EXPECT_EQ(bytes, 3);
    // When removing, the addresses that stay are moved to the front and bytes is the surplus at
    // the end, which the caller cuts off: 6 less 3 leaves the address of the fourth record.
    sel.resize(sel.size() - static_cast<size_t>(bytes));
    EXPECT_EQ(HexOf(sel), HexOf(Address(at[3])));
    EXPECT_EQ(s->sxdarr[at[1] + 4], 0);
}

} // namespace

// ---- Damaged records ---------------------------------------------------------------------------

namespace {

// A record whose length field is replaced, keeping the bytes it had.
std::string WithLength(std::string r, uint16_t length)
{
    // The length is stored low byte first.
    r[0] = static_cast<char>(length & 0xFF);
    r[1] = static_cast<char>(length >> 8);
    return r;
}

} // namespace

// Each damaged record stands between two good lines and goes through five jobs, with properties
// off and on: 13 kinds with 10 kinds of damage make 130 cases and 1300 walks. A walk that hangs
// would show as a test that does not end.
TEST_F(Walk, DamagedRecordsNeverStopTheProgramOrHangTheWalk)
{
    const std::string seg = Reals(ieee, {1, 1, 0, 2, 2, 0});
    const std::string longProps = seg + std::string("\xF0\xFF", 2); // a property length far past the record
    // The length is 48, more than the 24 bytes of points before it, so going back by it passes the
    // start of the geometry.
    const std::string backProps = seg + std::string("\x30\x00", 2); // one that reaches into the head
    struct Case {
        std::string name;
        std::string record;
    };
    std::vector<Case> cases;
    for (const uint8_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 255}) {
        // The first case of this kind, so that the loop at the end adds the kind to the new names
        // and not a second time to earlier ones.
        const size_t from = cases.size();
        cases.push_back({"no geometry", Record(kind, "")});
        cases.push_back({"part of a point", Record(kind, seg.substr(0, 5))});
        cases.push_back({"one point", Record(kind, seg.substr(0, 12))});
        cases.push_back({"a segment", Record(kind, seg)});
        cases.push_back({"a long property length", Record(kind, longProps)});
        cases.push_back({"a property length into the head", Record(kind, backProps)});
        // The bytes of the record stay complete and the length field alone is wrong, so what
        // follows is still in the page but cannot be reached by stepping.
        cases.push_back({"length 1", WithLength(Record(kind, seg), 1)});
        cases.push_back({"length 2", WithLength(Record(kind, seg), 2)});
        cases.push_back({"length of the head only", WithLength(Record(kind, seg), 10)});
        cases.push_back({"length past the page", WithLength(Record(kind, seg), 0xFFFF)});
        for (size_t i = from; i < cases.size(); ++i)
            cases[i].name += ", kind " + std::to_string(kind);
    }
    for (const bool props : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (props ? " with properties" : ""));
            in->Dim().Properties_On = props;
            // A drawing, a repaint, a window selection, a point pick and a
            // copy of all three records.
            for (int job = 0; job < 5; ++job) {
                SCOPED_TRACE(job);
                links->calls.clear();
                // Good records about it: with properties on, each with its
                // empty property part.
                const std::string tail = props ? std::string(2, '\0') : std::string();
                const auto at = Lay({Record(2, Reals(ieee, {1, 1, 0, 2, 2, 0}) + tail), c.record,
                                     Record(2, Reals(ieee, {5, 5, 0, 6, 6, 0}) + tail)});
                in->Dim().RePaintOn = job == 1;
                // The point pick shares the setup of the window selection and then replaces its
                // box.
                if (job == 2 || job == 3) {
                    s->selecton = 2;
                    s->selectoff = 1;
                    s->SetSelectBoxBounds(0, 0, 50, 50);
                }
                if (job == 3) {
                    s->mselect = 1;
                    s->SelectAdd = 1;
                    // A small box around 1.5,1.5, the middle of the first line, which therefore is
                    // hit.
                    s->SetSelectBoxBounds(1.4f, 1.4f, 1.6f, 1.6f);
                }
                if (job == 4) {
                    // All three records are selected, the damaged one too, so the copy has to read
                    // it instead of passing it by.
                    s->SelectStr = Address(at[0]) + Address(at[1]) + Address(at[2]);
                    s->savefile = work.path().toStdString() + "/gtemp.tmp";
                    s->onlyselect = 2;
                    s->x1dist = 10, s->y1dist = 5;
                }
                Recorder r;
                SxdWalk w(*in);
                EXPECT_NO_THROW(Run(w, &r));
                // The first good line must be drawn first whatever comes after it. The last line
                // is not asked for, since some damage ends the page or the walk.
                if (job < 2) {
                    ASSERT_GE(links->Count("line"), 1u);
                    EXPECT_EQ(links->calls[0].v[0], 1);
                }
                // The walks share one instance, so the settings of a job are taken back here;
                // otherwise a selection or copy would carry over into the next case.
                s->SelectStr.clear();
                s->savefile.clear();
                s->onlyselect = 0;
                s->mselect = 0;
                s->SelectAdd = 1;
                s->selecton = 0;
                s->selectoff = 0;
                in->Dim().RePaintOn = false;
            }
        }
    }
}
