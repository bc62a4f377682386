// The DXF reader's writing walk: items by kind, block references expanded,
// texts, and what every item carries.
#include "DxfInstance.h"

#include "control/common/cACADIn.h"
#include "control/exchange/Exchange.h"
#include "platform/com/Com.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Lines = std::vector<std::string>;

// Header extents (0, 0)-(100, 100): the file's coordinates are the items'.
Lines WriteHeader()
{
    // Groups go in as pairs of code and value, so a list must always have an even number of
    // strings; one string missing would shift every pair after it. Tests that need other extents,
    // or none, build their own file without this helper.
    return {"0", "SECTION", "2",       "HEADER", "9",   "$EXTMIN", "10",  "0", "20",
            "0", "9",       "$EXTMAX", "10",     "100", "20",      "100", "0", "ENDSEC"};
}

Lines WritePoint(float x, float y, const std::string& colour = "1")
{
    return {"0", "POINT", "8", "0", "62", colour, "10", DxfNum(x), "20", DxfNum(y), "30", "0"};
}

// Expected points are compared with exact float equality, so they suit only values the walk
// reaches without rounding; cases that turn or mirror points round them first.
std::array<float, 3> WriteAt(float x, float y, float z = 0)
{
    return {x, y, z};
}

TEST(DxfWrite, SolidIsAFilledOutline)
{
    DxfInstance t;
    // The corners come in the file as (0, 0), (1, 0), (0, 1), (1, 1), with the last two crosswise.
    // The item must have them swapped, (1, 1) before (0, 1), or the outline would cross itself.
    const Lines solid = {"0", "SOLID", "8", "0",  "62", "4",  "10", "0",  "20", "0",  "11",
                         "1", "21",    "0", "12", "0",  "22", "1",  "13", "1",  "23", "1"};
    const Lines triangle = {"0", "SOLID", "62", "2", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1"};
    // Two corners enclose nothing, so this entity gives no item: three SOLIDs go in and two shapes
    // come out, without the import failing.
    const Lines two = {"0", "SOLID", "10", "0", "20", "0", "11", "1", "21", "0"};
    ASSERT_TRUE(t.Import(WriteHeader() + DxfEntities(solid + triangle + two)));
    ASSERT_EQ(t.Items().size(), 2u);
    const DxfItem& s = t.Items()[0];
    EXPECT_EQ(s.kind, "shape");
    EXPECT_EQ(s.pts, (std::vector<std::array<float, 3>>{WriteAt(0, 0), WriteAt(1, 0), WriteAt(1, 1), WriteAt(0, 1)}));
    EXPECT_EQ(s.fill.iType, 0);
    EXPECT_EQ(s.fill.iInForeColor, 4);
    EXPECT_EQ(s.fill.iInBackColor, 0);
    EXPECT_EQ(s.fill.lHatchIndex, 0);
    EXPECT_EQ(s.fill.sPattern, "");
    EXPECT_EQ(s.fill.zOrder, 0);
    EXPECT_EQ(s.fill.lFlags, 0);
    EXPECT_EQ(s.shapeType, 0);
    EXPECT_EQ(s.colour, 4);
    // The item holds the switch as it stood while the shape was being made. It must be on here and
    // off again on the control once the import is over, which the last line of the test checks.
    EXPECT_TRUE(s.extractOff);
    EXPECT_GT(s.handle, 0);
    // Three corners: the third is the fourth too, a triangle.
    EXPECT_EQ(t.Items()[1].pts,
              (std::vector<std::array<float, 3>>{WriteAt(0, 0), WriteAt(1, 0), WriteAt(0, 1), WriteAt(0, 1)}));
    EXPECT_TRUE(t.Items()[1].extractOff);
    EXPECT_FALSE(t.in.Dim().ExtractOff);
}

TEST(DxfWrite, ClosedLightPolylineRepeatsItsFirstVertex)
{
    DxfInstance t;
    // Bit 1 of group 70 closes the polyline, so three vertices give four points. The bulges in the
    // 42 groups add no points: the segments between the vertices stay straight.
    const Lines lw = {"0",  "LWPOLYLINE", "8",  "0", "90", "3", "70", "1", "10", "0", "20", "0",
                      "42", "0.5",        "10", "4", "20", "0", "42", "1", "10", "4", "20", "3"};
    ASSERT_TRUE(t.Import(WriteHeader() + DxfEntities(lw)));
    ASSERT_EQ(t.Items().size(), 1u);
    EXPECT_EQ(t.Items()[0].kind, "polyline");
    EXPECT_EQ(t.Items()[0].pts,
              (std::vector<std::array<float, 3>>{WriteAt(0, 0), WriteAt(4, 0), WriteAt(4, 3), WriteAt(0, 0)}));
    EXPECT_GT(t.Items()[0].handle, 0);
}

TEST(DxfWrite, ArcsAreCounterClockwiseSegmentsEndingAtTheirEndAngle)
{
    struct Case {
        float a0, a1;
        size_t minSegments, maxSegments;
        float step; // degrees between the first two points
        float cross; // an angle some segment end lies on (-1: none asked)
    };
    // A step is 5 degrees where the sweep is long enough: 0 to 90 gives 90 / 5 = 18 segments, and
    // 350 to 10 runs on through 0, a sweep of 20 degrees in 4 segments. The 2 degrees from 10 to
    // 12 still get 18 segments, of 2 / 18 = 1/9 degree. That step has no exact float value, so one
    // segment more is accepted there.
    const Case cases[] = {
        {0, 90, 18, 18, 5, 45},
        {350, 10, 4, 4, 5, 0},
        {10, 12, 18, 19, 1.0f / 9, -1},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        const Lines arc = {"0",  "ARC", "8",  "0",  "10",         "50", "20",
                           "50", "40",  "10", "50", DxfNum(k.a0), "51", DxfNum(k.a1)};
        ASSERT_TRUE(t.Import(WriteHeader() + DxfEntities(arc)));
        ASSERT_EQ(t.Items().size(), 1u);
        const DxfItem& it = t.Items()[0];
        ASSERT_EQ(it.kind, "lines");
        // The points come in pairs, a start and an end for each segment, so a joint between two
        // segments is in the list twice.
        const size_t n = it.pts.size() / 2;
        EXPECT_GE(n, k.minSegments) << k.a0;
        EXPECT_LE(n, k.maxSegments) << k.a0;
        // atan2 answers from -180 to 180, while the cases count from 0 to 360: a point at 350
        // degrees comes back as -10 and is brought to 350.
        auto angle = [&](const std::array<float, 3>& p) {
            const double a = std::atan2(p[1] - 50.0, p[0] - 50.0) * 180 / 3.14159265358979;
            return a < 0 ? a + 360 : a;
        };
        EXPECT_NEAR(angle(it.pts[0]), k.a0, 1e-3);
        // Adding 360 before fmod keeps the difference positive even if the first step passes 0.
        // For the arc from 350 the first end is at 355, and 355 - 350 + 360 = 365 leaves 5.
        EXPECT_NEAR(std::fmod(angle(it.pts[1]) - k.a0 + 360, 360), k.step, 1e-3);
        for (size_t i = 1; i < n; ++i)
            EXPECT_EQ(it.pts[2 * i], it.pts[2 * i - 1]) << "segments join";
        // This comparison is exact, unlike those of the angles: the last point has to be worked
        // out from the end angle itself. Adding up steps would leave it slightly off, and arcs
        // would not meet the lines drawn to their ends.
        EXPECT_EQ(it.pts.back()[0], LibMath::CosDeg(k.a1) * 10 + 50);
        EXPECT_EQ(it.pts.back()[1], LibMath::SinDeg(k.a1) * 10 + 50);
        // A point on the 0 degree axis can come out a hair below it and read as almost 360, so the
        // angle is also compared with a full turn added.
        if (k.cross >= 0) {
            bool met = false;
            for (const auto& p : it.pts)
                met = met || std::fabs(angle(p) - k.cross) < 1e-3 || std::fabs(angle(p) - k.cross - 360) < 1e-3;
            EXPECT_TRUE(met) << k.a0;
        }
        EXPECT_GT(it.handle, 0);
    }
}

TEST(DxfWrite, BlockReferences)
{
    // The points of all items of a case are put in one list, so a case fixes the order of the
    // items and their number along with the places.
    struct Case {
        const char* what;
        Lines blocks, entities;
        std::vector<std::array<float, 2>> points; // of the items, in order
    };
    const Lines unitLine = DxfLine(0, 0, 1, 1);
    // Points are taken relative to the block's base point, scaled, turned, then moved. For the
    // base point case, (3, 1) less (2, 1) is (1, 0), times 3 is (3, 0), turned by 90 is (0, 3),
    // and at (10, 5) it lands on (10, 8). In the nested case B's point goes to (2, 0) inside A, is
    // turned to (0, 2) and ends at (10, 2). The point (7, 7) behind a faulty entity shows that the
    // walk passes over it and goes on.
    const Case cases[] = {
        {"rotated 90 at (10, 5)", DxfBlock("P", 0, 0, WritePoint(1, 0)), DxfInsert("P", 10, 5, 90), {{10, 6}}},
        {"41 = 2 alone", DxfBlock("L", 0, 0, unitLine), DxfInsert("L", 0, 0, 0, {"41", "2"}), {{0, 0}, {2, 1}}},
        // A scale left out is 1, as CAD programs leave out a scale of 1.
        {"42 = 2 alone", DxfBlock("L", 0, 0, unitLine), DxfInsert("L", 0, 0, 0, {"42", "2"}), {{0, 0}, {1, 2}}},
        {"41 = 3, 42 = 2", DxfBlock("L", 0, 0, unitLine), DxfInsert("L", 0, 0, 0, {"41", "3", "42", "2"}),
         {{0, 0}, {3, 2}}},
        {"nested",
         DxfBlock("B", 0, 0, WritePoint(1, 0)) + DxfBlock("A", 0, 0, DxfInsert("B", 1, 0)),
         DxfInsert("A", 10, 0, 90),
         {{10, 2}}},
        {"the base point lands on the insertion point",
         DxfBlock("Q", 2, 1, WritePoint(2, 1) + WritePoint(3, 1)),
         DxfInsert("Q", 10, 5, 90, {"41", "3"}),
         {{10, 5}, {10, 8}}},
        {"a block inserting itself",
         DxfBlock("S", 0, 0, WritePoint(1, 1) + DxfInsert("S", 5, 5)),
         DxfInsert("S", 0, 0) + WritePoint(7, 7),
         {{1, 1}, {7, 7}}},
        {"A to B to A",
         DxfBlock("A", 0, 0, WritePoint(1, 1) + DxfInsert("B", 0, 0)) +
             DxfBlock("B", 0, 0, WritePoint(2, 2) + DxfInsert("A", 0, 0)),
         DxfInsert("A", 0, 0) + WritePoint(7, 7),
         {{1, 1}, {2, 2}, {7, 7}}},
        {"a block nobody defines",
         DxfBlock("P", 0, 0, WritePoint(1, 0)),
         DxfInsert("X", 3, 3) + WritePoint(7, 7),
         {{7, 7}}},
        {"a reference of two points at its first",
         DxfBlock("P", 0, 0, WritePoint(1, 0)),
         {"0", "INSERT", "2", "P", "10", "4", "20", "4", "11", "9", "21", "9"},
         {{5, 4}}},
        {"a LINE with one point", {}, Lines{"0", "LINE", "10", "1", "20", "1"} + WritePoint(7, 7), {{7, 7}}},
        // The groups of an entity the reader passes over are not the block's
        // header: they do not move its base point.
        {"a block starting with an entity passed over",
         DxfBlock("M", 0, 0,
                  Lines{"0", "MTEXT", "8", "0", "10", "5", "20", "6", "30", "0", "40", "1", "1", "Note"} +
                      WritePoint(1, 0)),
         DxfInsert("M", 10, 5),
         {{11, 5}}},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        ASSERT_TRUE(t.Import(WriteHeader() + DxfBlocks(k.blocks) + DxfEntities(k.entities))) << k.what;
        // Rounding to four decimals removes what the cosine of 90 degrees leaves behind, so that
        // whole lists can be compared for equality. The third coordinate is not looked at.
        std::vector<std::array<float, 2>> got;
        for (const DxfItem& it : t.Items())
            for (const auto& p : it.pts)
                got.push_back({std::round(p[0] * 1e4f) / 1e4f, std::round(p[1] * 1e4f) / 1e4f});
        EXPECT_EQ(got, k.points) << k.what;
    }
}

// An arc of a block inserted mirrored keeps the part of the circle it had:
// a door's quarter swing stays a quarter, on the mirrored side, and does
// not become the other three quarters of its circle.
TEST(DxfWrite, ArcOfAMirroredBlockKeepsItsSweep)
{
    struct Case {
        const char* what;
        Lines extra; // groups of the INSERT
        float from, to; // the arc's angles about the insertion point
    };
    // Mirroring x takes an angle a to 180 - a, so 0 to 90 becomes 90 to 180. Mirroring y takes it
    // to -a, which is 270 to 360. Both together add 180 and are a plain turn, so the direction of
    // the arc stays as it was.
    const Case cases[] = {
        {"not mirrored", {}, 0, 90},
        {"41 = -1", {"41", "-1"}, 90, 180},
        {"42 = -1", {"41", "1", "42", "-1"}, 270, 360},
        {"41 = 42 = -1 (a half turn)", {"41", "-1", "42", "-1"}, 180, 270},
    };
    const Lines arc = {"0", "ARC", "8", "0", "10", "0", "20", "0", "40", "10", "50", "0", "51", "90"};
    for (const Case& k : cases) {
        DxfInstance t;
        ASSERT_TRUE(t.Import(WriteHeader() + DxfBlocks(DxfBlock("DOOR", 0, 0, arc)) +
                             DxfEntities(DxfInsert("DOOR", 50, 50, 0, k.extra))))
            << k.what;
        ASSERT_EQ(t.Items().size(), 1u) << k.what;
        const DxfItem& it = t.Items()[0];
        ASSERT_EQ(it.kind, "lines") << k.what;
        // A quarter in steps of 5 degrees is 18 segments of two points. Had the ends been taken
        // the wrong way round, the sweep would be 270 degrees and the count 54 segments.
        EXPECT_EQ(it.pts.size(), 2u * 18) << k.what;
        for (const auto& p : it.pts) {
            double a = std::atan2(p[1] - 50.0, p[0] - 50.0) * 180 / 3.14159265358979;
            // Angles are brought into the range of the case before they are compared: for 270 to
            // 360, atan2 gives -90 at the start and 0 at the end, which become 270 and 360.
            if (a < k.from - 1e-3)
                a += 360;
            EXPECT_GE(a, k.from - 1e-3) << k.what;
            EXPECT_LE(a, k.to + 1e-3) << k.what;
        }
    }
}

// An entity drawn in its own plane seen from below (extrusion 0, 0, -1, as
// a CAD program writes an arc, a circle, a polyline of its own plane, a
// text or a block reference it mirrored) has its points in that plane: x
// runs the other way. Lines, points and 3D polylines are in world
// coordinates whatever they carry.
TEST(DxfWrite, EntitiesSeenFromBelowAreMirrored)
{
    // These groups stand behind the geometry in some cases and ahead of the vertices in both
    // polylines of their own plane, so the reader may not depend on their position within the
    // entity.
    const Lines below = {"210", "0", "220", "0", "230", "-1"};
    const Lines above = {"210", "0", "220", "0", "230", "1"};
    struct Case {
        const char* what;
        Lines entities;
        // Each case gives one item, so these lists also check the number of items. A circle or a
        // text has a single point, which is then both first and last.
        std::vector<std::array<float, 2>> first, last; // first and last point of each item
    };
    // The arc shows that mirroring also swaps the ends. In its own plane it runs from (32, 10) to
    // (30, 12); mirrored these are (-32, 10) and (-30, 12), and as arcs are written
    // counter-clockwise it now starts at (-30, 12). In the block reference both the insertion
    // point and the block's contents are mirrored: 20 becomes -20, and the line's end at 1 goes to
    // -21. Group 70 = 8 marks the polyline that is left alone.
    const Case cases[] = {
        {"circle", Lines{"0", "CIRCLE", "8", "0", "10", "30", "20", "10", "40", "2"} + below, {{-30, 10}}, {{-30, 10}}},
        {"arc",
         Lines{"0", "ARC", "8", "0", "10", "30", "20", "10", "40", "2", "50", "0", "51", "90"} + below,
         {{-30, 12}},
         {{-32, 10}}},
        {"light polyline",
         Lines{"0", "LWPOLYLINE", "8", "0", "90", "3", "70", "0"} + below +
             Lines{"10", "0", "20", "0", "10", "1", "20", "0", "10", "1", "20", "1"},
         {{0, 0}},
         {{-1, 1}}},
        {"polyline of its own plane",
         Lines{"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "70", "0"} + below +
             Lines{"0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "1", "20", "0", "0", "VERTEX", "10",
                   "1", "20", "1", "0", "SEQEND"},
         {{0, 0}},
         {{-1, 1}}},
        {"3D polyline",
         Lines{"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "70", "8"} + below +
             Lines{"0", "VERTEX", "10", "0", "20", "0", "70", "32", "0", "VERTEX", "10", "1", "20", "1", "70", "32",
                   "0", "SEQEND"},
         {{0, 0}},
         {{1, 1}}},
        {"text", Lines{"0", "TEXT", "8", "0", "10", "5", "20", "6", "40", "1", "1", "T"} + below, {{-5, 6}}, {{-5, 6}}},
        {"block reference", DxfInsert("DOOR", 20, 10) + below, {{-20, 10}}, {{-21, 10}}},
        {"line", DxfLine(1, 1, 2, 2) + below, {{1, 1}}, {{2, 2}}},
        {"seen from above", Lines{"0", "CIRCLE", "8", "0", "10", "30", "20", "10", "40", "2"} + above, {{30, 10}}, {{30, 10}}},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        ASSERT_TRUE(t.Import(WriteHeader() + DxfBlocks(DxfBlock("DOOR", 0, 0, DxfLine(0, 0, 1, 0))) +
                             DxfEntities(k.entities)))
            << k.what;
        std::vector<std::array<float, 2>> first, last;
        for (const DxfItem& it : t.Items()) {
            first.push_back({std::round(it.pts.front()[0] * 1e4f) / 1e4f, std::round(it.pts.front()[1] * 1e4f) / 1e4f});
            last.push_back({std::round(it.pts.back()[0] * 1e4f) / 1e4f, std::round(it.pts.back()[1] * 1e4f) / 1e4f});
        }
        // A mirrored 0 may come out as -0, which compares equal to 0, so the expected values need
        // no sign there.
        EXPECT_EQ(first, k.first) << k.what;
        EXPECT_EQ(last, k.last) << k.what;
    }
}

TEST(DxfWrite, NestingStopsAtItsDepth)
{
    Lines blocks;
    // Each block holds one point and a reference to the next, so the number of items equals the
    // number of levels entered. The chain has to stay longer than kMaxNesting: otherwise the count
    // would show where the chain ends and not where the limit is.
    for (int i = 0; i < 40; ++i)
        blocks = blocks +
            DxfBlock("B" + std::to_string(i), 0, 0,
                     WritePoint(static_cast<float>(i), 0) + DxfInsert("B" + std::to_string(i + 1), 0, 0));
    DxfInstance t;
    // Reaching the limit is no failure: the import still answers True and keeps what the outer
    // levels gave.
    ASSERT_TRUE(t.Import(WriteHeader() + DxfBlocks(blocks) + DxfEntities(DxfInsert("B0", 0, 0))));
    EXPECT_EQ(t.Items().size(), AcadIn::kMaxNesting);
}

TEST(DxfWrite, DimensionBlockTakesItsColourAndOnlyMoves)
{
    // The line has colour 5 and the point colour 6, both different from the dimension's 3, so the
    // colour of an item tells whether it came from the block or from the entity that refers to it.
    const Lines blocks =
        DxfBlock("*D1", 0, 0, DxfLine(0, 0, 1, 0) + Lines{"62", "5"}) + DxfBlock("*U2", 0, 0, WritePoint(1, 1, "6"));
    // Groups 50 and 41 would turn and stretch an INSERT, but for the DIMENSION only the point in
    // 12 and 22 counts: (0, 0)-(1, 0) moves by (2, 3) to (2, 3)-(3, 3). The INSERT of *U2 does
    // turn: (1, 1) becomes (-1, 1) and, moved by (1, 1), lands on (0, 2).
    const Lines entities = Lines{"0",  "DIMENSION", "8",  "0", "2",  "*D1", "62", "3", "50", "90", "41", "2",
                                 "10", "7",         "20", "7", "11", "8",   "21", "8", "12", "2",  "22", "3"} +
        DxfInsert("*U2", 1, 1, 90);
    DxfInstance t;
    ASSERT_TRUE(t.Import(WriteHeader() + DxfBlocks(blocks) + DxfEntities(entities)));
    ASSERT_EQ(t.Items().size(), 2u);
    EXPECT_EQ(t.Items()[0].kind, "line");
    EXPECT_EQ(t.Items()[0].pts, (std::vector<std::array<float, 3>>{WriteAt(2, 3), WriteAt(3, 3)}));
    EXPECT_EQ(t.Items()[0].colour, 3);
    // An INSERT of an anonymous block (a CAD program's dynamic block) is
    // turned and scaled as it says, and its entities keep their colours, as
    // any other INSERT's.
    EXPECT_EQ(t.Items()[1].pts, (std::vector<std::array<float, 3>>{WriteAt(0, 2)}));
    EXPECT_EQ(t.Items()[1].colour, 6);

    // A dimension without a group 12 (the points of its definition in 10,
    // 11, 13 and 14): its block is drawn where it stands, not moved by the
    // first point of its extension lines.
    {
        DxfInstance t2;
        // The points in 10, 11, 13 and 14 are all away from the origin, so taking any of them as
        // the displacement would show in the result.
        const Lines dim{"0",  "DIMENSION", "8",  "0", "2",  "*D1", "10", "15", "20", "8",  "11",
                        "10", "21",        "8",  "70", "32", "13", "5", "23", "5",  "14", "15", "24", "5"};
        ASSERT_TRUE(t2.Import(WriteHeader() + DxfBlocks(blocks) + DxfEntities(dim)));
        ASSERT_EQ(t2.Items().size(), 1u);
        EXPECT_EQ(t2.Items()[0].pts, (std::vector<std::array<float, 3>>{WriteAt(0, 0), WriteAt(1, 0)}));
    }

    // Leaving out dimensions also leaves out the INSERT of *U2, the anonymous block: of the three
    // entities only the point at (7, 7) is written.
    DxfInstance off;
    off.noDimension = true;
    ASSERT_TRUE(off.Import(WriteHeader() + DxfBlocks(blocks) + DxfEntities(entities + WritePoint(7, 7))));
    ASSERT_EQ(off.Items().size(), 1u);
    EXPECT_EQ(off.Items()[0].pts[0], WriteAt(7, 7));

    // Without blocks one item remains of the same three entities, so a DIMENSION and an INSERT are
    // not both drawn from their blocks here.
    DxfInstance noBlocks;
    noBlocks.noBlock = true;
    ASSERT_TRUE(noBlocks.Import(WriteHeader() + DxfBlocks(blocks) + DxfEntities(entities + WritePoint(7, 7))));
    EXPECT_EQ(noBlocks.Items().size(), 1u);
}

TEST(DxfWrite, InsertWithAttributesGivesItsBlockAndTheirTexts)
{
    const Lines attrib1 = {"0",  "ATTRIB", "8", "0", "10", "1",    "20", "1",
                           "40", "0.2",    "1", "X", "2",  "TAG1", "70", "0"};
    const Lines attrib2 = {"0",  "ATTRIB", "8", "0", "10", "2",    "20", "2",
                           "40", "0.2",    "1", "Y", "2",  "TAG2", "70", "0"};
    // Group 66 = 1 announces the ATTRIB entities that follow the INSERT up to SEQEND. The point
    // behind SEQEND shows that the walk takes up the ordinary entities again.
    const Lines entities =
        DxfInsert("B", 10, 10, 0, {"66", "1"}) + attrib1 + attrib2 + Lines{"0", "SEQEND", "8", "0"} + WritePoint(7, 7);
    DxfInstance t;
    ASSERT_TRUE(t.Import(WriteHeader() + DxfBlocks(DxfBlock("B", 0, 0, DxfLine(0, 0, 1, 0))) + DxfEntities(entities)));
    ASSERT_EQ(t.Items().size(), 4u);
    EXPECT_EQ(t.Items()[0].kind, "line");
    EXPECT_EQ(t.Items()[0].pts, (std::vector<std::array<float, 3>>{WriteAt(10, 10), WriteAt(11, 10)}));
    EXPECT_EQ(t.Items()[1].text, "X");
    // An attribute's position is already that of the drawing: it stays at (1, 1) and is not moved
    // by the insertion point (10, 10), unlike the line of the block.
    EXPECT_EQ(t.Items()[1].pts[0], WriteAt(1, 1));
    EXPECT_EQ(t.Items()[2].text, "Y");
    EXPECT_EQ(t.Items()[3].kind, "point");
}

TEST(DxfWrite, Texts)
{
    // The scale is the height over 0.2: a height of 0.4 gives 2, and a height of 0 counts as 1.
    // Codes are read from left to right, so %%%d is a percent sign followed by d, not a percent
    // sign followed by a degree sign. Only the small letter is a code here: %%D stays as it is.
    struct Case {
        const char* value;
        const char* height;
        const char* angle;
        std::string text;
        float scale;
        int32_t lcid = 1033;
    };
    // The file's bytes are in the control's code page; the item gets UTF-8.
    const Case cases[] = {
        {"45%%d", "0.2", "0", "45\u00B0", 1.0f},
        {"%%p0.5", "0", "0",
         "\u00B1"
         "0.5",
         1.0f},
        {"%%%d", "0.4", "0", "%d", 2.0f},
        {"%%D", "0.2", "30", "%%D", 1.0f},
        {"\xD0\xDF\xED\xE1\xEA\xE1\xF2 45%%d", "0.2", "0", "\u03A0\u03AF\u03BD\u03B1\u03BA\u03B1\u03C2 45\u00B0", 1.0f,
         1032},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        // The language has to be set before the import, since it decides how the bytes of the text
        // are decoded; the Greek case needs 1032 for its bytes to become those letters.
        t.in.Parts().Settings->currentLcid = k.lcid;
        // These settings differ from what the item is expected to carry. The item must come out
        // plain, with charset -1 and a scale that ignores the 0.3, and the control must have its
        // own font settings back afterwards.
        t.in.Prop().TextInitHeight(0.3f);
        t.in.Prop().FontBold(-1);
        t.in.Prop().FontCharset(161);
        // The width factor in 41, the alignment in 72 and the second point in 11 and 21 have no
        // effect: both scales are equal, and the text stands at the point in 10 and 20.
        const Lines text = {"0", "TEXT",  "8",  "0",     "10", "3",   "20", "4", "30", "2", "40", k.height,
                            "1", k.value, "50", k.angle, "41", "0.8", "72", "1", "11", "9", "21", "9"};
        ASSERT_TRUE(t.Import(WriteHeader() + DxfEntities(text)));
        ASSERT_EQ(t.Items().size(), 1u);
        const DxfItem& it = t.Items()[0];
        EXPECT_EQ(it.text, k.text);
        EXPECT_EQ(it.pts[0], WriteAt(3, 4, 2));
        EXPECT_FLOAT_EQ(it.sx, k.scale) << k.value;
        EXPECT_FLOAT_EQ(it.sy, k.scale) << k.value;
        EXPECT_EQ(it.font, 1);
        EXPECT_EQ(it.bold, 0);
        EXPECT_EQ(it.italic, 0);
        EXPECT_EQ(it.underline, 0);
        EXPECT_EQ(it.strike, 0);
        EXPECT_EQ(it.charset, -1);
        EXPECT_EQ(t.in.Prop().FontBold(), -1);
        EXPECT_EQ(t.in.Prop().FontCharset(), 161);
        if (std::string(k.angle) == "0") {
            EXPECT_EQ(it.flag, 0);
        } else {
            // Turned about its insertion point.
            EXPECT_EQ(it.flag, 1);
            // The point one unit to the right of the insertion point (3, 4) is sent through the
            // item's matrix. Turned by 30 degrees about (3, 4) it must land on about (3.866, 4.5);
            // a turn about the origin would put it elsewhere.
            float x = 4, y = 4;
            LibMath::TransformPointMul(x, y, it.m);
            EXPECT_NEAR(x, 3 + std::cos(30 * 3.14159265 / 180), 1e-5);
            EXPECT_NEAR(y, 4 + std::sin(30 * 3.14159265 / 180), 1e-5);
        }
    }
    DxfInstance off;
    off.noText = true;
    ASSERT_TRUE(
        off.Import(WriteHeader() + DxfEntities(Lines{"0", "TEXT", "10", "1", "20", "1", "1", "A"} + WritePoint(7, 7))));
    ASSERT_EQ(off.Items().size(), 1u);
    EXPECT_EQ(off.Items()[0].kind, "point");
}

// A text of a few hundred thousand codes has them replaced in one pass
// over it, as quickly as a text of that size is read (the text the reader
// hands on is kept, not drawn).
TEST(DxfWrite, LongTextOfCodes)
{
    struct TextKept : NavTarget {
        using NavTarget::NavTarget;
        std::string text;
        int32_t Add_Text(const std::string& sText, float, float, float, float, float, int16_t, const LibMath::Matrix&,
                         int16_t, int16_t, int16_t, int16_t, int16_t, const Props&) override
        {
            text = sText;
            return 1;
        }
    };
    // Each round adds seven characters with two codes, which makes 1.4 million characters and
    // 400000 codes. The percent sign that %%% leaves must not be read again as the start of
    // another code, so replacing one kind of code after another over the whole text could give a
    // different result.
    std::string value, text;
    for (int i = 0; i < 200000; ++i) {
        value += "%%%d%%p";
        text += "%d\u00B1";
    }
    DxfInstance t;
    TextKept target(t.in.Parts());
    // The reader is called directly with the bytes of the file, so that the target above can take
    // the place of the one that draws.
    AcadIn reader;
    const Lines file = WriteHeader() + DxfEntities(Lines{"0", "TEXT", "10", "1", "20", "1", "40", "0.2", "1", value});
    reader.ImportDXFBytes(DxfLines(file), 0, 0, 0, DxfOptions{}, 1, target);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing both texts, each of
    // several hundred thousand characters.
    EXPECT_TRUE(target.text == text);
}

TEST(DxfWrite, EveryItemOnTheLayerOfNewItemsInOneRange)
{
    DxfInstance t;
    // The entities name layers A and B or none at all, and the items must all be on 7 regardless:
    // the layer comes from the control's property and not from group 8.
    t.in.Prop().LayerPen(7);
    const Lines all = DxfLine(0, 0, 1, 1, "A") + Lines{"0", "CIRCLE", "8", "B", "10", "5", "20", "5", "40", "2"} +
        Lines{"0", "ARC", "10", "5", "20", "5", "40", "2", "50", "0", "51", "180"} + WritePoint(3, 3) +
        Lines{"0", "SOLID", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1"} +
        Lines{"0", "LWPOLYLINE", "70", "0", "10", "0", "20", "0", "10", "5", "20", "5", "10", "9", "20", "1"} +
        Lines{"0", "TEXT", "10", "1", "20", "1", "40", "0.3", "1", "AB"};
    EXPECT_TRUE(t.in.Store().GetExplodeStr().empty());
    ASSERT_TRUE(t.Import(WriteHeader() + DxfEntities(all)));
    ASSERT_EQ(t.Items().size(), 7u);
    std::vector<std::string> kinds;
    // These take the records of the first and the last item that has a handle. The control's
    // explode string, empty before the import, must then be exactly these two joined, which marks
    // everything written as one range.
    std::string first, last;
    for (const DxfItem& it : t.Items()) {
        kinds.push_back(it.kind);
        EXPECT_EQ(it.layer, 7) << it.kind;
        EXPECT_EQ(it.width, 1) << it.kind;
        EXPECT_EQ(it.style, 0) << it.kind;
        EXPECT_EQ(it.props, (cKeloNav::Props{"k=v"})) << it.kind;
        // Redrawing is off while items are being made and must be back at -1 after the import, as
        // the end of the test checks.
        EXPECT_EQ(it.autoRedraw, 0) << it.kind;
        if (it.handle != 0) {
            if (first.empty())
                first = it.lastRec;
            last = it.lastRec;
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"line", "circle", "lines", "point", "shape", "polyline", "text"}));
    EXPECT_EQ(t.in.Store().GetExplodeStr(), first + last);
    // If both records were the same, the check above could pass without a range that spans several
    // items.
    EXPECT_NE(first, last);
    EXPECT_EQ(t.in.Prop().AutoRedraw(), -1);
}

TEST(DxfWrite, CreatorErrorEndsTheImportWithItsSwitchesBack)
{
    // The second item raises: the first stays written, the import answers
    // False, the shape switch and AutoRedraw are back as they were.
    DxfInstance t;
    // The hook throws from inside the making of the item, which is the path on which the switches
    // are most easily left changed. The error must not leave Import: it becomes the answer False.
    t.reader.onItem = [](const DxfItem& it) {
        if (it.kind == "shape")
            throw rt::Error(6);
    };
    const Lines solid = {"0", "SOLID", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1"};
    EXPECT_FALSE(t.Import(WriteHeader() + DxfEntities(WritePoint(1, 1) + solid + WritePoint(2, 2))));
    // The item that raised is in the list too, as it is recorded before the hook runs. The point
    // at (2, 2) is missing, because the walk does not go on after an error.
    ASSERT_EQ(t.Items().size(), 2u);
    EXPECT_GT(t.Items()[0].handle, 0);
    EXPECT_TRUE(t.Items()[1].extractOff);
    EXPECT_FALSE(t.in.Dim().ExtractOff);
    EXPECT_EQ(t.in.Prop().AutoRedraw(), -1);
}

// Every number of a file fits a Single, yet what the walks make of them
// may not: far extents, a placement, a scaled block, an arc's points. Such
// an import ends as the runtime's overflow ends it, before an item of no
// place is written; the items before it stay.
TEST(DxfWrite, PlacementBeyondASingleEndsTheImport)
{
    // A harmless point comes first in the files, so the number of items written tells how far the
    // import got before it ended.
    const Lines first = WritePoint(1, 1);
    const Lines farCircles = {"0", "CIRCLE", "8", "0", "10", "3e38", "20", "0", "40", "1",
                              "0", "CIRCLE", "8", "0", "10", "-3e38", "20", "0", "40", "1"};
    const Lines bigArc = {"0", "ARC", "8", "0", "10", "3e38", "20", "0", "40", "3e38", "50", "0", "51", "90"};
    const Lines farHeader = {"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "-3e38", "20", "0",
                             "9", "$EXTMAX", "10", "0", "20", "0", "0", "ENDSEC"};
    struct Case {
        const char* name;
        Lines file;
        float insX;
        size_t written;
    };
    // A Single ends near 3.4e38. The circles lie 6e38 apart, and without a header the extents are
    // measured before anything is written, so not even the first point appears. The same holds for
    // an insertion at 3e38 with extents that begin at -3e38. The others fail at their own entity,
    // after one item: 1e10 * 1e30 = 1e40, 3e38 * 10 = 3e39, and an arc point at 3e38 + 3e38 =
    // 6e38.
    const Case cases[] = {
        {"measured extents", DxfEntities(first + farCircles), 0, 0},
        {"placement", farHeader + DxfEntities(first), 3e38f, 0},
        {"scaled block", WriteHeader() + DxfBlocks(DxfBlock("B", 0, 0, DxfLine(0, 0, 1e10f, 0))) +
                             DxfEntities(first + DxfInsert("B", 0, 0, 0, {"41", "1e30", "42", "1e30"})),
         0, 1},
        {"scaled radius", WriteHeader() + DxfBlocks(DxfBlock("C", 0, 0, {"0", "CIRCLE", "8", "0", "10", "0", "20", "0",
                                                                          "40", "3e38"})) +
                              DxfEntities(first + DxfInsert("C", 0, 0, 0, {"41", "10", "42", "10"})),
         0, 1},
        {"arc points", WriteHeader() + DxfEntities(first + bigArc), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfInstance t;
        EXPECT_FALSE(t.Import(c.file, c.insX, 0));
        EXPECT_EQ(t.Items().size(), c.written);
        for (const DxfItem& it : t.Items()) {
            // The radius is checked as well as the points, since a scaled circle can have a finite
            // centre and a radius that is not.
            EXPECT_TRUE(std::isfinite(it.r));
            for (const auto& p : it.pts)
                EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        }
        EXPECT_EQ(t.in.Prop().AutoRedraw(), -1);
    }
}

TEST(DxfWrite, ReaderIsMadeAndRegisteredAsThePublicClass)
{
    // With no maker the reader reads nothing.
    cACADIn::Make() = nullptr;
    // The path names a file in the source tree, so that False comes from the lack of a maker and
    // not from a file that cannot be found.
    EXPECT_FALSE(
        cACADIn::New()->ImportDXFFile(std::string(TAV_SOURCE_DIR) + "/tests/fuzz/seeds/fuzz_control_dxf/kinds.dxf", 0,
                                      0, 0, "", {}, false, false, false, 1));
    // The makers installed replace none put in first.
    exchange::InstallFactories();
    ASSERT_TRUE(cACADIn::Make());
    EXPECT_NE(dynamic_cast<AcadIn*>(cACADIn::New().get()), nullptr);
    // The maker is shared by the whole process. This one builds the base class, so the failed cast
    // below shows that installing again has left it in place.
    cACADIn::Make() = [] { return std::make_unique<cACADIn>(); };
    exchange::InstallFactories();
    EXPECT_EQ(dynamic_cast<AcadIn*>(cACADIn::New().get()), nullptr);
    // The maker has to be cleared before installing, as one already present is kept. Without this
    // the steps below, and tests that run later in the same process, would get the base class,
    // which reads nothing.
    cACADIn::Make() = nullptr;
    exchange::InstallFactories();

    DxfInstance t;
    const std::string file = t.Write(DxfLines(WriteHeader() + DxfEntities(DxfLine(1, 2, 3, 4))));
    // The class must be registered before Create can find it. The name is spelled out there and
    // not taken from the constant, so a change of the public name makes the test fail.
    ASSERT_TRUE(com::Register(exchange::kACADInProgId, exchange::kACADInClsid, &exchange::MakeACADIn).Ok());
    std::unique_ptr<com::Object> object;
    ASSERT_TRUE(com::Create("Kelo.cACADIn", object).Ok());
    // The arguments go by position, in the order of ImportDXFFile's parameters. The first, the
    // path, and the last, the number of the control's instance, are replaced further down.
    std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(file)),
                                  rt::Variant(0.0f),
                                  rt::Variant(0.0f),
                                  rt::Variant(0.0f),
                                  rt::Variant(""),
                                  rt::Variant::Array(8, {rt::Variant("a")}),
                                  rt::Variant(false),
                                  rt::Variant(false),
                                  rt::Variant(false),
                                  rt::Variant(t.k)};
    rt::Variant result;
    const int32_t before = t.LastHandle();
    ASSERT_TRUE(object->Invoke(exchange::kImportDXFFileId, args, result).Ok());
    EXPECT_TRUE(result.toBool());
    // One handle more means that the single line of the file reached the control whose number was
    // passed.
    EXPECT_EQ(t.LastHandle(), before + 1);
    args[0] = rt::Variant("missing.dxf");
    // A file that cannot be read is an answer and not an error: the call itself succeeds and its
    // result is False.
    ASSERT_TRUE(object->Invoke(exchange::kImportDXFFileId, args, result).Ok());
    EXPECT_FALSE(result.toBool());
    // A number without an instance is the runtime's error 91.
    args[0] = rt::Variant(QString::fromStdString(file));
    args[9] = rt::Variant(0);
    // The low 16 bits, 0x5B, are 91. The cast is needed because the constant lies above the
    // largest int32_t, so the number compared is negative.
    EXPECT_EQ(object->Invoke(exchange::kImportDXFFileId, args, result).number, static_cast<int32_t>(0x800A005B));
}

} // namespace
