// Shape outlines, picking and window selection, the window pass over a page
// with IEEE and with MBF reals, the traversal's job tests, and curves made
// through the vertex library's work files.
#include "StoreInstance.h"

#include "control/common/LibMath.h"
#include "control/common/VertexFiles.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cGeomLib.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/render/prgSxd4_regions.h"
#include "control/store/prgSxd4_pick.h"
#include "platform/com/Com.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <cstring>

namespace {

// World coordinates are pixels; the pick box is a box the test sets: in
// window mode a segment answers when it lies wholly in the box, otherwise
// when some of it lies in the box.
struct PickLinks : LinksStandIn {
    // The store's index, set by PickInstance, so that OutlinesMeet asks RegionsMeet about the same
    // store as the test's own calls.
    int32_t klIndex = 0;
    bool OutlinesMeet(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                      const std::vector<float>& by) override
    {
        return prgSxd4::RegionsMeet(ax, ay, bx, by, klIndex);
    }
    // The box must be given lower corner first: with bx1 above bx2 no point counts as inside, and
    // window mode would refuse every segment.
    float bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    bool window = false;
    // Segments in the order they were drawn, as x1, y1, x2, y2. It grows until a test clears it.
    std::vector<std::array<float, 4>> drawn;

    // World and pixel coordinates are the same here apart from rounding. lrint goes to the nearest
    // whole number and, in the default rounding mode, takes halves to the even one, so 2.5 gives
    // 2.
    void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) override
    {
        px = static_cast<int32_t>(std::lrint(x));
        py = static_cast<int32_t>(std::lrint(y));
    }
    // Answers 0 for a miss. Window mode gives -1 for a hit; otherwise the answer is whatever
    // ClipSegmentToBox leaves in ok, so callers should test for non-zero and not for one value.
    int32_t SxdSelectLine(float x1, float y1, float x2, float y2, int32_t) override
    {
        // The edges belong to the box, so a segment ending exactly on bx2 or by2 still counts as
        // inside.
        auto in = [&](float x, float y) { return x >= bx1 && x <= bx2 && y >= by1 && y <= by2; };
        if (window)
            return in(x1, y1) && in(x2, y2) ? -1 : 0;
        cGeomLib g;
        int16_t ok = 0;
        g.ClipSegmentToBox(bx1, by1, bx2, by2, x1, y1, x2, y2, 0, ok);
        return ok;
    }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t, int16_t, int16_t) override
    {
        drawn.push_back({x1, y1, x2, y2});
    }
};

// A store whose links are replaced by PickLinks for the length of a test, so hit answers come from
// the box and drawn lines are recorded.
struct PickInstance : StoreInstance {
    PickLinks pick;
    PickInstance()
    {
        pick.klIndex = index;
        sxd->Links(&pick);
    }
    ~PickInstance() { sxd->Links(&links); } // these links go before the store closes
    void Box(float x1, float y1, float x2, float y2)
    {
        pick.bx1 = x1;
        pick.by1 = y1;
        pick.bx2 = x2;
        pick.by2 = y2;
    }
};

// Builds a coordinate array that counts from 1: element 0 is a filler, and the vertex count is
// size() - 1. PickV({}) therefore has one element and no vertex.
std::vector<float> PickV(std::initializer_list<float> values)
{
    std::vector<float> v{0.0f};
    v.insert(v.end(), values);
    return v;
}

KeloFill_t Fill(uint8_t type)
{
    KeloFill_t f;
    f.iType = type;
    return f;
}

// Runs the selection on a solid fill with the vertex count taken from x. The box corners are
// references because the call may move them, as the midpoint snap does, so callers that need the
// old box pass copies.
bool Select(PickInstance& k, const std::vector<float>& x, const std::vector<float>& y, int16_t endpoint,
            int16_t inwinsl, float& bx1, float& by1, float& bx2, float& by2)
{
    // The links answer from their own copy of the box and not from the arguments below, so box and
    // mode have to be set before the call.
    k.Box(bx1, by1, bx2, by2);
    k.pick.window = inwinsl == 1;
    return prgSxd4::ShapeInSelectWindow(Fill(Solid_f), 0, bx1, by1, bx2, by2, 0, endpoint, inwinsl,
                                        static_cast<int16_t>(x.size() - 1), x, y, Solid_f, k.index);
}

// Four corners without a repeated closing vertex; the side from (0, 10) back to (0, 0) is implied.
const std::vector<float> SquareX = PickV({0, 10, 10, 0}), SquareY = PickV({0, 0, 10, 10});

} // namespace

TEST(ShapePicking, WindowSelectionNeedsEverySideCrossingOne)
{
    PickInstance k;
    struct Case {
        float bx1, by1, bx2, by2;
        int16_t inwinsl;
        bool selected;
    } cases[] = {
        {-1, -1, 11, 11, 1, true},  // every side in the window
        {-1, -1, 11, 1, 1, false},  // only the bottom side
        {-1, -1, 11, 1, 0, true},   // crossing: one side is enough
        {20, 20, 30, 30, 0, false}, // far away
    };
    // The second and third cases share one box, which holds the side y = 0 but cuts the two
    // upright sides at y = 1. Only the mode differs, and it turns the answer from false to true.
    for (const Case& c : cases) {
        float x1 = c.bx1, y1 = c.by1, x2 = c.bx2, y2 = c.by2;
        EXPECT_EQ(Select(k, SquareX, SquareY, 0, c.inwinsl, x1, y1, x2, y2), c.selected) << c.bx2 << " " << c.by2;
    }
}

TEST(ShapePicking, BoxesOnTheEdgeAndDegenerateOutlines)
{
    PickInstance k;
    // Outlines without area: four vertices on one spot, and three on the line y = 0. They can be
    // hit on their sides, but inside picking must not find an area in them.
    const std::vector<float> dotX = PickV({5, 5, 5, 5}), dotY = PickV({5, 5, 5, 5});
    const std::vector<float> flatX = PickV({0, 5, 10}), flatY = PickV({0, 0, 0});
    const std::vector<float> none = PickV({});
    struct Case {
        const char* name;
        const std::vector<float>&x, &y;
        float bx1, by1, bx2, by2;
        int16_t inwinsl;
        bool inside;
        bool selected;
    } cases[] = {
        {"a box on the right side", SquareX, SquareY, 10, 4, 12, 6, 0, false, true},
        {"a box on the top right corner", SquareX, SquareY, 10, 10, 12, 12, 0, false, true},
        {"a box just off the right side", SquareX, SquareY, 10.01f, 4, 12, 6, 0, false, false},
        {"a window equal to the bounds", SquareX, SquareY, 0, 0, 10, 10, 1, false, true},
        {"a window one side short", SquareX, SquareY, 0, 0, 10, 9.99f, 1, false, false},
        {"an outline of one point, picked on it", dotX, dotY, 4, 4, 6, 6, 0, false, true},
        {"an outline of one point, picked beside it", dotX, dotY, 6, 6, 7, 7, 0, false, false},
        {"an outline of one point, inside picking", dotX, dotY, 6, 6, 7, 7, 0, true, false},
        {"a flat outline, picked on it", flatX, flatY, 4, -1, 6, 1, 0, false, true},
        {"a flat outline, inside picking above it", flatX, flatY, 4, 1, 6, 2, 0, true, false},
        {"a flat outline, windowed", flatX, flatY, -1, -1, 11, 1, 1, false, true},
        {"no vertex", none, none, -100, -100, 100, 100, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, off as well as on, because the store is shared by the whole loop and
        // the property would carry over.
        k.prop->SelectInsideShapeOn(c.inside ? -1 : 0);
        float x1 = c.bx1, y1 = c.by1, x2 = c.bx2, y2 = c.by2;
        EXPECT_EQ(Select(k, c.x, c.y, 0, c.inwinsl, x1, y1, x2, y2), c.selected);
        // The area test is called directly here, so the pick box is set again and window mode,
        // which Select may have left on, is turned off.
        k.Box(c.bx1, c.by1, c.bx2, c.by2);
        k.pick.window = false;
        // The area test never answers for an outline it cannot close.
        if (c.x.size() < 2) {
            // Only the "no vertex" case gets here: its arrays hold just the filler element, so
            // their size is 1.
            EXPECT_FALSE(prgSxd4::ShapeRegionTouchesBox(Fill(Solid_f), 0, c.bx1, c.by1, c.bx2, c.by2, 0, c.x, c.y,
                                                       k.index));
        }
    }
    // A count past what the arrays hold is cut to them.
    float x1 = 20, y1 = 20, x2 = 30, y2 = 30;
    k.Box(x1, y1, x2, y2);
    // The count says 40 where the arrays hold 4 vertices. The box lies clear of the square, so a
    // hit could only come from reading beyond the real corners.
    EXPECT_FALSE(prgSxd4::ShapeInSelectWindow(Fill(Solid_f), 0, x1, y1, x2, y2, 0, 0, 0, 40, SquareX, SquareY,
                                              Solid_f, k.index));
    EXPECT_FALSE(
        prgSxd4::ShapeRegionTouchesBox(Fill(Solid_f), 0, 20, 20, 30, 30, 40, SquareX, SquareY, k.index));
}

TEST(ShapePicking, InsideClickPicksTheAreaButNotTheNotch)
{
    PickInstance k;
    k.prop->SelectInsideShapeOn(-1);
    // An L shape: the square from 0 to 10 with its upper right part, beyond (4, 4), cut away.
    const std::vector<float> x = PickV({0, 10, 10, 4, 4, 0}), y = PickV({0, 0, 4, 4, 10, 10});
    // This small box touches no side, so only the area can make it a hit.
    float a1 = 1, b1 = 1, a2 = 1.5f, b2 = 1.5f;
    EXPECT_TRUE(Select(k, x, y, 0, 0, a1, b1, a2, b2));
    // The point (8, 8) is within the outline's bounds but outside the L, so a test on the bounds
    // alone would wrongly select it.
    float n1 = 8, m1 = 8, n2 = 8.5f, m2 = 8.5f;
    EXPECT_FALSE(Select(k, x, y, 0, 0, n1, m1, n2, m2));
}

// A turned outline seen close up, its corners far past the view: a box
// inside it meets its area, a box beside it does not.
TEST(ShapePicking, TheAreaOfATurnedOutlineFarPastTheViewMeetsABoxInsideIt)
{
    PickInstance k;
    const std::vector<float> boxX = PickV({5, 6, 6, 5}), boxY = PickV({5, 5, 6, 6});
    for (const float r : {40.0f, 1e5f, 1e8f}) {
        // A diamond holding the points where |x| + |y| is at most r. The far corner of the small
        // box gives 6 + 6 = 12, inside even for r = 40.
        const std::vector<float> x = PickV({0, r, 0, -r}), y = PickV({-r, 0, r, 0});
        // The box lies wholly in the diamond and no sides cross, so the answer has to come from
        // containment. It is asked both ways round, since either outline may be the outer one.
        EXPECT_TRUE(prgSxd4::RegionsMeet(x, y, boxX, boxY, k.index)) << r;
        EXPECT_TRUE(prgSxd4::RegionsMeet(boxX, boxY, x, y, k.index)) << r;
        // The nearest corner gives r + r, twice the diamond's limit. At 1e8 a float cannot hold r
        // + 1, which rounds back to r, so this outline shrinks to a single point there.
        const std::vector<float> besideX = PickV({r, r + 1, r + 1, r}), besideY = PickV({r, r, r + 1, r + 1});
        EXPECT_FALSE(prgSxd4::RegionsMeet(x, y, besideX, besideY, k.index)) << r;
    }
}

TEST(ShapePicking, MidpointSnapMovesTheBoxAroundAnInnerPoint)
{
    PickInstance k;
    k.prop->SelectInsideShapeOn(-1);
    float x1 = 4, y1 = 4, x2 = 6, y2 = 6;
    ASSERT_TRUE(Select(k, SquareX, SquareY, 2, 0, x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(x2 - x1, 2);
    EXPECT_FLOAT_EQ(y2 - y1, 2);
    // The box keeps its width of 2, so x1 + 1 is its centre. The centre must lie strictly within
    // the square; the exact point is left open.
    EXPECT_GT(x1 + 1, 0);
    EXPECT_LT(x1 + 1, 10);
    EXPECT_GT(y1 + 1, 0);
    EXPECT_LT(y1 + 1, 10);
}

TEST(ShapePicking, TheAnchorOfASymbolFillIsNoPartOfTheOutline)
{
    PickInstance k;
    // The fifth vertex, (100, 100), is the anchor. Four segments remain for the square, the
    // closing one included, and none may start or end at x = 100.
    const std::vector<float> x = PickV({0, 10, 10, 0, 100}), y = PickV({0, 0, 10, 10, 100});
    prgSxd4::DrawShapeOutline(Fill(ExVector_f), 0, x, y, 5, 1, 1, 0, k.index);
    ASSERT_EQ(k.pick.drawn.size(), 4u);
    for (const auto& s : k.pick.drawn)
        EXPECT_TRUE(s[0] != 100 && s[2] != 100);
    // A repeated closing vertex is drawn once; a one-vertex point shape is a dot.
    k.pick.drawn.clear();
    // The fourth vertex repeats the first, so three sides are expected; closing the outline once
    // more would add a fourth of no length.
    prgSxd4::DrawShapeOutline(Fill(Solid_f), 0, PickV({0, 10, 10, 0}), PickV({0, 0, 10, 0}), 4, 1, 1, 0, k.index);
    EXPECT_EQ(k.pick.drawn.size(), 3u);
    k.pick.drawn.clear();
    // The dot is recorded as a segment that starts and ends at the same point.
    prgSxd4::DrawShapeOutline(Fill(Solid_f), Point_s, PickV({3}), PickV({4}), 1, 1, 1, 0, k.index);
    ASSERT_EQ(k.pick.drawn.size(), 1u);
    EXPECT_EQ(k.pick.drawn[0], (std::array<float, 4>{3, 4, 3, 4}));
}

TEST(ShapePicking, SnapCandidatesOnlyWhileTheCrossHairIsNotDrawn)
{
    PickInstance k;
    k.prop->AutoOSnap(1);
    auto snaps = std::make_shared<cAutoOSnap>();
    k.prop->oAutoOSnap = snaps;
    EXPECT_TRUE(prgSxd4::AddPolygonOSnapObjects(SquareX, SquareY, 4, k.index));
    // One candidate for each side. The list counts from 0, unlike the vertex arrays, so entry 3 is
    // the side starting at the fourth vertex, (0, 10).
    ASSERT_EQ(snaps->m_MaxOsnapObjects, 4);
    EXPECT_EQ(snaps->Objects()[3].x1, 0);
    EXPECT_EQ(snaps->Objects()[3].y1, 10);
    EXPECT_EQ(snaps->Objects()[3].ObjectType, Line_i);
    k.dim->CrossHairOn = true;
    EXPECT_FALSE(prgSxd4::AddPolygonOSnapObjects(SquareX, SquareY, 4, k.index));
    // The refused call must leave the earlier candidates as they were, neither adding to them nor
    // clearing them.
    EXPECT_EQ(snaps->m_MaxOsnapObjects, 4);
}

namespace {

// A page of records: length, "[", status bytes, kind, layer, ..., geometry
// from "[" + 22, "]". Reals IEEE or MBF.
struct PageBuilder {
    std::vector<uint8_t> bytes;
    bool mbf = false;
    // Appends one record. The reals come in sixes, x, y, z of a segment's two ends, so a polyline
    // repeats the shared vertex at the start of its next segment.
    void Record(uint8_t kind, uint8_t live, std::initializer_list<float> reals)
    {
        // Length word, "[", 21 header bytes, reals and "]". Six reals give 2 + 1 + 21 + 24 + 1 =
        // 49. The length counts its own two bytes, so adding it to a record's start leads to the
        // next one.
        const size_t length = 2 + 1 + 21 + 4 * reals.size() + 1;
        bytes.push_back(static_cast<uint8_t>(length & 0xFF));
        bytes.push_back(static_cast<uint8_t>(length >> 8));
        bytes.push_back('[');
        std::vector<uint8_t> head(21, 0);
        head[0] = live;
        head[4] = kind;
        bytes.insert(bytes.end(), head.begin(), head.end());
        for (float v : reals) {
            uint8_t b[4];
            // Only the reals differ between the two formats. Both take four bytes, so records
            // start at the same offsets in either page.
            if (mbf)
                qnLib32::CsIEEEtoMBF(v, std::span<uint8_t, 4>(b, 4));
            else
                std::memcpy(b, &v, 4);
            bytes.insert(bytes.end(), b, b + 4);
        }
        bytes.push_back(']');
    }
    void Build()
    {
        Record(2, 1, {0, 0, 0, 20, 20, 0});                  // crosses the window
        Record(2, 0, {0, 0, 0, 20, 20, 0});                  // crosses it but is not live
        Record(3, 1, {50, 50, 0, 60, 50, 0, 60, 50, 0, 5, 5, 0}); // its second segment crosses
        Record(1, 1, {80, 80, 0, 80, 80, 0});                // far away
        Record(6, 1, {4, 4, 0, 6, 6, 0});                    // a text box inside
        Record(6, 1, {-10000000, 0, 0, 0, 0, 0});            // extents not measured yet
        // Four zero bytes after the last record make a length read there come out as 0.
        bytes.resize(bytes.size() + 4, 0);
    }
};

} // namespace

TEST(PageWalk, IeeeAndMbfPagesGiveTheSameHitsAndMarks)
{
    StoreInstance k;
    PageBuilder ieee, mbf;
    mbf.mbf = true;
    ieee.Build();
    mbf.Build();
    const std::vector<int16_t> layers(256, 0);
    // The hit counts start at -1, so a walk that left them unwritten could not pass for one that
    // found nothing.
    int16_t hits1 = -1, first1 = 0, end1 = 0, hits2 = -1, first2 = 0, end2 = 0;
    prgSxd4::PageSegmentIntersections(hits1, 0, 1, 0, 1, first1, end1, ieee.bytes, 2, 22, layers, layers, 2, 2, 12,
                                      12, 0, k.index);
    LibMath::Settings s;
    // The window corners are packed as MBF too, in the same format as the reals of the page they
    // are compared with.
    s.mbfMode = true;
    prgNew1::RefreshZoom(hits2, 0, 1, 0, 1, first2, end2, mbf.bytes, 2, 22, 0,
                         LibMath::PackSingles4(s, 2, 2, 12, 12));
    EXPECT_EQ(hits1, 4);
    EXPECT_EQ(hits2, hits1);
    EXPECT_EQ(first2, first1);
    EXPECT_EQ(end2, end1);
    EXPECT_EQ(first1, 1);
    // The zoom flags written: records 1, 3, 5 and 6; never the record that is not live.
    std::vector<uint8_t> marks1, marks2;
    for (size_t pos = 0, r = 0; r < 6; ++r) {
        // Skips the length word, "[" and the first status byte, which holds the live flag; the
        // second status byte is the mark.
        marks1.push_back(ieee.bytes[pos + 2 + 2]);
        marks2.push_back(mbf.bytes[pos + 2 + 2]);
        // The length is stored low byte first. The shift binds tighter than the or, so this is low
        // | (high << 8). One position serves both pages because their records are equally long.
        pos += ieee.bytes[pos] | ieee.bytes[pos + 1] << 8;
    }
    EXPECT_EQ(marks1, (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(marks2, marks1);
}

// The window that takes only what lies wholly inside it (mode 3) marks a
// polyline only when every segment lies in the box; touching the box with
// a segment that reaches out of it is not enough. The crossing window
// (mode 1) marks it either way, for the record scan to decide.
TEST(PageWalk, TheInsideWindowMarksAPolylineOnlyWhollyInside)
{
    StoreInstance k;
    const std::vector<int16_t> layers(256, 0);
    struct Case {
        const char* what;
        float bx2;
        int16_t mode;
        int16_t hits;
    };
    const Case cases[] = {
        {"inside, all of it in the window", 91, 3, 1},
        {"inside, its end on the window's edge", 90, 3, 1},
        {"inside, its last segment reaching out", 85, 3, 0},
        {"inside, its last segment only touching the edge", 80, 3, 0},
        {"crossing, its last segment reaching out", 85, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, since the walk writes its mark into the page and an old mark
        // would spoil the next check.
        PageBuilder page;
        // Two segments, (70, 10) to (80, 20) and on to (90, 10). The window spans 69 to bx2 and 9
        // to 21, so bx2 alone decides: at 85 the last segment leaves the box, at 90 it ends on the
        // edge.
        page.Record(3, 1, {70, 10, 0, 80, 20, 0, 80, 20, 0, 90, 10, 0});
        page.bytes.resize(page.bytes.size() + 4, 0);
        int16_t hits = -1, first = 0, end = 0;
        prgSxd4::PageSegmentIntersections(hits, 1, c.mode, 0, 1, first, end, page.bytes, 2, 22, layers, layers, 69, 9,
                                          c.bx2, 21, 0, k.index);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(page.bytes[2 + 2], c.hits == 1 ? 1 : 0);
    }
}

TEST(TraversalJobs, FilterFitScaleAndSorting)
{
    StoreInstance k;
    // 6 is 2 + 4, bits 1 and 2, and kinds 2 and 3 are to pass: the bit number is one below the
    // kind.
    k.dim->SelectFilter = 6;
    for (int kind = 1; kind <= 10; ++kind)
        EXPECT_EQ(PrgRest::PassSelectFilter(kind, k.index), kind == 2 || kind == 3) << kind;
    // The smaller ratio wins: 100 / 200 = 0.5 against 50 / 50 = 1. A width of zero must give 0 and
    // not a division by zero.
    EXPECT_FLOAT_EQ(prgSxd4::GetFitScale(100, 50, 200, 50), 0.5f);
    EXPECT_FLOAT_EQ(prgSxd4::GetFitScale(100, 50, 0, 50), 0.0f);
    std::vector<float> out;
    // The result is the number of distinct values, 3, without the filler that out also carries at
    // index 0.
    EXPECT_EQ(PrgRest::SortUniqueSingles(PickV({3, 1, 3, 2}), out), 3);
    EXPECT_EQ(out, PickV({1, 2, 3}));
    k.dim->GetAttr = true;
    prgSxd4::CheckHandlesJob(k.index);
    EXPECT_TRUE(k.dim->fHandlesJob);
}

TEST(TraversalJobs, ArrayHasItemsReadsTheUpperBound)
{
    // Makes an array counting from 0, so n items have the upper bound n - 1. Only a bound above 0
    // counts as having items, which is why a single item gives false.
    auto items = [](size_t n) { return rt::Variant::Array(12, std::vector<rt::Variant>(n, rt::Variant(1))); };
    const struct {
        rt::Variant value;
        bool has;
    } cases[] = {
        {items(3), true},                 // upper bound 2
        {items(2), true},                 // upper bound 1
        {items(1), false},                // upper bound 0
        {items(0), false},                // no bound to read
        {rt::Variant(QByteArray("ab")), true},
        {rt::Variant(QByteArray("a")), false},
        {rt::Variant(QByteArray()), false},
        {rt::Variant(7), false},          // no array at all
        {rt::Variant(), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PrgRest::ArrayHasItems(cases[i].value), cases[i].has) << i;
}

namespace {

// The vertex library's side: answers kind 2 with two blocks of two records.
std::string g_request;
class FakeVertex : public com::Object {
public:
    // Takes the control file's path as its first argument, keeps the request for the test, writes
    // the records where the request says and puts its answer in the control file.
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override
    {
        // Other calls get a default result code and leave result untouched.
        if (dispId != 0x60030001)
            return {};
        const std::string control = args[0].toBytes().toStdString();
        // The request must be read before the answer is saved, because both use the same file.
        VertexFiles::LoadFile(control, g_request);
        const VertexFiles::Request r = VertexFiles::ParseRequest(g_request);
        std::string records;
        // Eight points of x, y, z. A record is two points, 24 bytes, so a block of two records is
        // the 48 in the answer, and the file holds 96 bytes in two blocks.
        for (float v : {1.f, 2.f, 0.f, 3.f, 4.f, 0.f, 3.f, 4.f, 0.f, 5.f, 6.f, 0.f, 10.f, 20.f, 0.f, 30.f, 40.f, 0.f,
                        30.f, 40.f, 0.f, 50.f, 60.f, 0.f})
            records.append(reinterpret_cast<const char*>(&v), 4);
        VertexFiles::SaveFile(r.selectionPath, records);
        VertexFiles::SaveFile(control, " 1\r\n 2\r\n 48\r\nnext\r\n");
        result = rt::Variant(true);
        return {};
    }
};

} // namespace

TEST(VertexCurves, RequestFileAndEveryBlockOfTheAnswer)
{
    StoreInstance k;
    ASSERT_TRUE(com::Register("klVertex.cVertex", "{6C1D3A2E-0000-4000-8000-00000000C0DE}",
                              [] { return static_cast<com::Object*>(new FakeVertex); })
                    .Ok());
    std::vector<float> xo, yo, zo;
    // Command 6 is refused, and no control file may be left behind.
    EXPECT_FALSE(prgSxd4::RunCurveCommand(6, PickV({0, 1}), PickV({0, 1}), xo, yo, zo, k.index));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(k.Work("~vert1.tmp"))));

    ASSERT_TRUE(prgSxd4::RunCurveCommand(1, PickV({0, 1}), PickV({0, 1}), xo, yo, zo, k.index));
    const std::string lines = " 506\r\n 8\r\n 16\r\n" + k.Work("~vert2.tmp") + "\r\n\r\n";
    EXPECT_EQ(g_request, lines);
    // Within a block the second record starts where the first ended, and that shared point appears
    // once: 1, 3, 5 from the first block, then 10, 30, 50 from the second.
    EXPECT_EQ(xo, PickV({1, 3, 5, 10, 30, 50}));
    EXPECT_EQ(yo, PickV({2, 4, 6, 20, 40, 60}));
    // Six points and the filler element make seven.
    EXPECT_EQ(zo, std::vector<float>(7, 0.0f));
    // The selection file has to be gone once the curve has been read back.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(k.Work("~vert2.tmp"))));
}
