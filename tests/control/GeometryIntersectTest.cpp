// Crossings of two entities through the dispatch over their kinds (each
// cell against the solver it names), the polyline pairs with their end
// segments extended, and the crossings of a selection.
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace {

using IntersectPoints = std::vector<std::tuple<float, float, int32_t>>;

// Keeps position and colour, since the colour carries the kind of crossing. In the expectations
// below 0xFF0000 marks a point on both entities, 0xFF00 one on the line but only on the polyline's
// extension, and 0xFFFF one on the extensions of both lines.
IntersectPoints IntersectSeen(const std::vector<GeoPoint>& pts)
{
    IntersectPoints out;
    for (const GeoPoint& p : pts)
        out.emplace_back(p.X, p.Y, p.Attr.Color);
    return out;
}

GeoLine IntersectLine(float x1, float y1, float x2, float y2) { return cGeometry().MakeLine(x1, y1, x2, y2); }



// Two of every curve kind, all crossing near the origin, and one record of
// every other kind.
GeoBlock IntersectSet()
{
    GeoBlock set;
    set.Lines = {IntersectLine(-10, -1, 10, 1), IntersectLine(-1, -10, 1, 10)};
    // The circle's radius 4.5 lies between the ellipse's half axes 4 and 5, so these two cross as
    // well.
    set.Arcs = {GeoTestArc(0, 0, 4.5f, 0, 360), GeoTestArc(2, 0, 3, 30, 300)};
    // The same shape as GeoTestEllipse54 gives, turned by 90 degrees: foci (0, -3) and (0, 3),
    // through (0, 5). The two ellipses therefore cross each other.
    GeoEllipse upright;
    upright.Focus1.Y = -3;
    upright.Focus2.Y = 3;
    upright.OnCurve.Y = 5;
    upright.EndAngle = 360;
    upright.Segments = 32;
    set.Ellipses = {GeoTestEllipse54(0, 360, 32), upright};
    set.Splines = {GeoTestSpline({{-8, -4}, {0, 4}, {8, -4}}), GeoTestSpline({{-8, 4}, {0, -4}, {8, 4}})};
    set.PolyLines = {GeoTestPolyLine({{-9, -2}, {0, 2}, {9, -2}}), GeoTestPolyLine({{-9, 2}, {0, -2}, {9, 2}})};
    // The other kinds get one record each, so a reference with index 0 is valid and a refusal by
    // the dispatch comes from the kind alone.
    set.Points = GeoTestPoints({{0, 0}});
    set.Texts.resize(1);
    set.Faces.resize(1);
    set.Inserts.resize(1);
    return set;
}

} // namespace

// For each pair of kinds the dispatch must give the same return value and the same points as a
// direct call of the solver. Mixed pairs appear in both orders with the same call, as the dispatch
// has to swap the arguments where needed.
TEST(GeometryIntersect, EveryCellCallsItsSolverWithItsArguments)
{
    const cGeometry g;
    const GeoBlock set = IntersectSet();
    const GeoLine &L = set.Lines[0], &L1 = set.Lines[1];
    const GeoArc &A = set.Arcs[0], &A1 = set.Arcs[1];
    const GeoSpline &S = set.Splines[0], &S1 = set.Splines[1];
    const GeoPolyLine &P = set.PolyLines[0], &P1 = set.PolyLines[1];
    using Direct = std::function<int16_t(std::vector<GeoPoint>&)>;
    // Returns a copy. The solvers for ellipse with arc and ellipse with ellipse need a variable
    // they may change, and the set itself is const.
    auto E = [&](int i) { return set.Ellipses[static_cast<size_t>(i)]; };
    // The argument order in the lambdas is part of what is tested. For two ellipses the second of
    // the pair goes first, a = E(1) and b = E(0); swapping them could change the order of the
    // points.
    const struct {
        const char *first, *second;
        Direct direct;
    } cells[] = {
        {"Line", "Line", [&](auto& r) { return g.SegmentIntersection(L, L1, r); }},
        {"Line", "Arc", [&](auto& r) { return g.LineArcIntersection(L, A, r); }},
        {"Line", "Ellipse", [&](auto& r) { return g.LineEllipseIntersection(L, E(0), r); }},
        {"Line", "Spline", [&](auto& r) { return g.SplineLineIntersection(S, L, r); }},
        {"Line", "PolyLine", [&](auto& r) { return g.PolyLineLineIntersection(P, L, r); }},
        {"Arc", "Line", [&](auto& r) { return g.LineArcIntersection(L, A, r); }},
        {"Arc", "Arc", [&](auto& r) { return g.CircleCircleIntersection(A, A1, r); }},
        {"Arc", "Ellipse", [&](auto& r) { GeoEllipse e = E(0); return g.EllipseArcIntersection(e, A, r); }},
        {"Arc", "Spline", [&](auto& r) { return g.SplineArcIntersection(S, A, r); }},
        {"Arc", "PolyLine", [&](auto& r) { return g.PolyLineArcIntersection(P, A, r); }},
        {"Ellipse", "Line", [&](auto& r) { return g.LineEllipseIntersection(L, E(0), r); }},
        {"Ellipse", "Arc", [&](auto& r) { GeoEllipse e = E(0); return g.EllipseArcIntersection(e, A, r); }},
        {"Ellipse", "Ellipse", [&](auto& r) { GeoEllipse a = E(1), b = E(0); return g.EllipseEllipseIntersection(a, b, r); }},
        {"Ellipse", "Spline", [&](auto& r) { return g.SplineEllipseIntersection(S, E(0), r); }},
        {"Ellipse", "PolyLine", [&](auto& r) { return g.PolyLineEllipseIntersection(P, E(0), r); }},
        {"Spline", "Line", [&](auto& r) { return g.SplineLineIntersection(S, L, r); }},
        {"Spline", "Arc", [&](auto& r) { return g.SplineArcIntersection(S, A, r); }},
        {"Spline", "Ellipse", [&](auto& r) { return g.SplineEllipseIntersection(S, E(0), r); }},
        {"Spline", "Spline", [&](auto& r) { return g.SplineSplineIntersection(S, S1, r); }},
        {"Spline", "PolyLine", [&](auto& r) { return g.PolyLineSplineIntersection(P, S, r); }},
        {"PolyLine", "Line", [&](auto& r) { return g.PolyLineLineIntersection(P, L, r); }},
        {"PolyLine", "Arc", [&](auto& r) { return g.PolyLineArcIntersection(P, A, r); }},
        {"PolyLine", "Ellipse", [&](auto& r) { return g.PolyLineEllipseIntersection(P, E(0), r); }},
        {"PolyLine", "Spline", [&](auto& r) { return g.PolyLineSplineIntersection(P, S, r); }},
        {"PolyLine", "PolyLine", [&](auto& r) { return g.PolyLinePolyLineIntersection(P, P1, r); }},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(std::string(cell.first) + " x " + cell.second);
        // A pair of one kind takes records 0 and 1, so that an entity is not crossed with itself;
        // mixed pairs take record 0 of each.
        const bool same = std::string(cell.first) == cell.second;
        // The list for the dispatch starts with a foreign point, which must be gone afterwards.
        std::vector<GeoPoint> direct, dispatched = GeoTestPoints({{99, 99}});
        const int16_t expected = cell.direct(direct);
        EXPECT_GE(expected, 0); // the fixture's entities do cross
        EXPECT_EQ(g.EntityIntersection(set, {QString::fromLatin1(cell.first), 0},
                                       {QString::fromLatin1(cell.second), static_cast<int16_t>(same ? 1 : 0)},
                                       dispatched),
                  expected);
        // Exact comparison of floats is right here, because both lists come from the same solver
        // with the same arguments.
        EXPECT_EQ(IntersectSeen(dispatched), IntersectSeen(direct));
    }
    // The ellipse solvers' range adjustments stay out of the set.
    EXPECT_EQ(GeoTestBlockFields(set), GeoTestBlockFields(IntersectSet()));
}

TEST(GeometryIntersect, KindsWithoutCrossingsAnswerNothingAndKeepTheList)
{
    const cGeometry g;
    const GeoBlock set = IntersectSet();
    // Each kind is tried as second and as first entity. The answer is -1 both times, and the point
    // already in the list must stay, unlike after a pair that has a solver.
    for (const char* other : {"Point", "Text", "Face", "Insert", "BLANK"}) {
        SCOPED_TRACE(other);
        const GeoEntityRef line{QStringLiteral("Line"), 0}, ref{QString::fromLatin1(other), 0};
        std::vector<GeoPoint> pts = GeoTestPoints({{7, 8}});
        EXPECT_EQ(g.EntityIntersection(set, line, ref, pts), -1);
        EXPECT_EQ(g.EntityIntersection(set, ref, line, pts), -1);
        EXPECT_EQ(IntersectSeen(pts), (IntersectPoints{{7.f, 8.f, 0}}));
    }
}

TEST(GeometryIntersect, TwoLinesParallelOrCrossing)
{
    const cGeometry g;
    GeoBlock set;
    set.Lines = {IntersectLine(0, 0, 10, 0), IntersectLine(0, 1, 10, 1), IntersectLine(5, -5, 5, 5)};
    std::vector<GeoPoint> pts;
    EXPECT_EQ(g.EntityIntersection(set, {"Line", 0}, {"Line", 1}, pts), -1);
    // The return value is the last index of the points, not their number: 0 stands for one
    // crossing and -1 for none.
    EXPECT_EQ(g.EntityIntersection(set, {"Line", 0}, {"Line", 2}, pts), 0);
    EXPECT_EQ(IntersectSeen(pts), (IntersectPoints{{5.f, 0.f, 0xFF0000}}));
    // A reference outside its array is the subscript error.
    EXPECT_THROW(g.EntityIntersection(set, {"Line", 0}, {"Line", 3}, pts), rt::Error);
}

TEST(GeometryIntersect, PolyLineWithALineCountsItsEndSegmentsExtended)
{
    const cGeometry g;
    // The first segment runs along y = 0 and the last along x = 10. An end segment is extended
    // only at the polyline's free end, so x = -5 and y = 12 meet it, but x = 12 beyond the inner
    // corner does not.
    const GeoPolyLine corner = GeoTestPolyLine({{0, 0}, {10, 0}, {10, 10}});
    // One segment is first and last at the same time, so neither side counts as extended: x = 2
    // crosses it, while x = 13 and x = -3 do not.
    const GeoPolyLine single = GeoTestPolyLine({{0, 0}, {10, 0}});
    const struct {
        const char* what;
        // A reference, so the polylines above must live as long as the table.
        const GeoPolyLine& polyline;
        GeoLine line;
        std::vector<std::pair<float, float>> expected;
    } cases[] = {
        {"extension before vertex 0", corner, IntersectLine(-5, -5, -5, 5), {{-5, 0}}},
        {"extension beyond vertex 1 of the first segment", corner, IntersectLine(12, -5, 12, 5), {}},
        {"far half of the first segment", corner, IntersectLine(7, -5, 7, 5), {{7, 0}}},
        {"on the last segment", corner, IntersectLine(5, 5, 15, 5), {{10, 5}}},
        {"extension beyond the last vertex", corner, IntersectLine(20, 12, 0, 12), {{10, 12}}},
        {"one segment, off its midpoint", single, IntersectLine(2, -1, 2, 1), {{2, 0}}},
        // Both end conditions hold for one segment: nothing off it counts.
        {"one segment, beyond its end", single, IntersectLine(13, -1, 13, 1), {}},
        {"one segment, before its start", single, IntersectLine(-3, -1, -3, 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GeoPoint> pts = GeoTestPoints({{99, 99}});
        // No crossing gives -1, from an expected size of 0. The solver empties the list in that
        // case too, so the point (99, 99) must not show up in seen.
        EXPECT_EQ(g.PolyLineLineIntersection(c.polyline, c.line, pts), static_cast<int16_t>(c.expected.size()) - 1);
        std::vector<std::pair<float, float>> seen;
        for (const GeoPoint& p : pts)
            seen.emplace_back(p.X, p.Y);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(GeometryIntersect, PolyLineWithAnArcOrAnEllipseKeepsPointsOnMiddleSegmentsOnly)
{
    const cGeometry g;
    // Only the middle segment, x = 10 from y = 0 to 10, is within reach of the circles below; the
    // segments on y = 0 and y = 10 are at least 5 away from both centres.
    const GeoPolyLine zigzag = GeoTestPolyLine({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    std::vector<GeoPoint> pts;
    // The circle about (13, 5) of radius 4 meets the middle segment at
    // y = 5 -+ sqrt(7); the one about (13, 15) meets its line only above it.
    EXPECT_EQ(g.PolyLineArcIntersection(zigzag, GeoTestArc(13, 5, 4, 0, 360), pts), 1);
    ASSERT_EQ(pts.size(), 2u);
    // The smaller and the larger Y are compared separately, so the test does not depend on the
    // order in which the two points come.
    EXPECT_NEAR(std::min(pts[0].Y, pts[1].Y), 5 - std::sqrt(7.0), 1e-4);
    EXPECT_NEAR(std::max(pts[0].Y, pts[1].Y), 5 + std::sqrt(7.0), 1e-4);
    // The line x = 10 meets this circle at about y = 12.35 and 17.65, both past the segment's end
    // at 10. The list still holds two points from the call before and must come back empty.
    EXPECT_EQ(g.PolyLineArcIntersection(zigzag, GeoTestArc(13, 15, 4, 0, 360), pts), -1);
    EXPECT_TRUE(pts.empty());
    // The ellipse with foci (-3, 0), (3, 0) through (5, 0) moved to x = 10:
    // the middle segment crosses it at (10, 4) only; (10, -4) lies below it.
    GeoEllipse E = GeoTestEllipse54(0, 360, 32);
    // Both foci and the point on the curve move together, which keeps the shape: centre (10, 0),
    // half axes 5 and 4.
    E.Focus1.X += 10, E.Focus2.X += 10, E.OnCurve.X += 10;
    const GeoPolyLine upright = GeoTestPolyLine({{-20, 20}, {-20, 0}, {10, 0}, {10, 10}, {30, 10}});
    // First segment: x = -20 misses; (10 - 5, 0) and (15, 0) on the
    // segment from (-20, 0) to (10, 0): only (5, 0); the third: (10, 4).
    EXPECT_EQ(g.PolyLineEllipseIntersection(upright, E, pts), 1);
    ASSERT_EQ(pts.size(), 2u);
    // The points follow the order of the segments, so the crossing on y = 0 comes before the one
    // on x = 10.
    EXPECT_NEAR(pts[0].X, 5, 1e-3);
    EXPECT_NEAR(pts[0].Y, 0, 1e-3);
    EXPECT_NEAR(pts[1].X, 10, 1e-3);
    EXPECT_NEAR(pts[1].Y, 4, 1e-3);
}

TEST(GeometryIntersect, ARepeatedVertexAddsNoCrossing)
{
    // A vertex given twice makes a segment without length: it has no line,
    // and its crossings (of whatever line the solver takes for it) are none.
    const cGeometry g;
    const GeoArc circle = GeoTestArc(0, 0, 5, 0, 360);
    GeoEllipse ellipse = GeoTestEllipse54(0, 360, 32);
    const GeoLine upright = IntersectLine(0, -10, 0, 10);
    // The repeated vertex stands at the start, at the end and in the middle. In each case the line
    // y = 0 is what remains once the segment without length is left out.
    for (const GeoPolyLine& P : {GeoTestPolyLine({{0, 0}, {0, 0}, {10, 0}}), GeoTestPolyLine({{10, 0}, {0, 0}, {0, 0}}),
                                 GeoTestPolyLine({{-10, 0}, {0, 0}, {0, 0}, {10, 0}})}) {
        SCOPED_TRACE(P.Points.size());
        // Only the third polyline starts left of the origin. It runs through the whole circle and
        // crosses it at x = -5 and 5; the other two start or end at the centre and cross it once.
        const bool both = P.Points.front().X < 0;
        std::vector<GeoPoint> pts;
        g.PolyLineArcIntersection(P, circle, pts);
        EXPECT_EQ(IntersectSeen(pts), both ? (IntersectPoints{{-5.f, 0.f, 0xFF0000}, {5.f, 0.f, 0xFF0000}})
                                           : (IntersectPoints{{5.f, 0.f, 0xFF0000}}));
        g.PolyLineEllipseIntersection(P, ellipse, pts);
        EXPECT_EQ(pts.size(), both ? 2u : 1u);
        for (const GeoPoint& p : pts)
            EXPECT_EQ(p.Y, 0);
        // The crossing at a shared vertex comes from each segment holding it.
        g.PolyLineLineIntersection(P, upright, pts);
        // In the third polyline two segments with length meet at (0, 0), so the point is listed
        // twice. In the others one such segment holds it, and the repeated vertex adds nothing.
        EXPECT_EQ(IntersectSeen(pts), both ? (IntersectPoints{{0.f, 0.f, 0xFF0000}, {0.f, 0.f, 0xFF0000}})
                                           : (IntersectPoints{{0.f, 0.f, 0xFF0000}}));
    }
    // The end segments are those with a length: the polyline extended past
    // its repeated first vertex meets a line there.
    std::vector<GeoPoint> pts;
    // The segment of no length must not take the role of first segment. The one along y = 0 has
    // it, and its extension reaches the line at x = -3.
    const GeoPolyLine repeatedFirst = GeoTestPolyLine({{0, 0}, {0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(g.PolyLineLineIntersection(repeatedFirst, IntersectLine(-3, -5, -3, 5), pts), 0);
    EXPECT_EQ(IntersectSeen(pts), (IntersectPoints{{-3.f, 0.f, 0xFF00}}));
    // The same at the other end: the segment along x = 10 is the last one with a length, and its
    // extension reaches y = 13.
    const GeoPolyLine repeatedLast = GeoTestPolyLine({{0, 0}, {10, 0}, {10, 10}, {10, 10}});
    EXPECT_EQ(g.PolyLineLineIntersection(repeatedLast, IntersectLine(5, 13, 15, 13), pts), 0);
    EXPECT_EQ(IntersectSeen(pts), (IntersectPoints{{10.f, 13.f, 0xFF00}}));
}

TEST(GeometryIntersect, PolyLinePairsAndSplines)
{
    const cGeometry g;
    const GeoPolyLine A = GeoTestPolyLine({{0, 0}, {10, 0}, {10, 10}});
    const GeoPolyLine B = GeoTestPolyLine({{5, -5}, {5, 5}});
    std::vector<GeoPoint> pts;
    // The polylines cross at one place, but the crossing is found once from each side, so the same
    // point comes twice and the last index is 1.
    EXPECT_EQ(g.PolyLinePolyLineIntersection(A, B, pts), 1);
    EXPECT_EQ(IntersectSeen(pts), (IntersectPoints{{5.f, 0.f, 0xFF0000}, {5.f, 0.f, 0xFF0000}}));

    // Every point of the spline's crossings with each segment, as they come.
    const GeoSpline S = GeoTestSpline({{-8, -4}, {0, 4}, {8, -4}});
    // Short segments to the left of the spline's start at x = -8, so that crossings fall on
    // extensions instead of on the pieces themselves.
    const GeoPolyLine shortOne = GeoTestPolyLine({{-10, 1}, {-9, 1}, {-9, 0}});
    std::vector<GeoPoint> expected, one;
    // Builds the expected list by hand, segment after segment, with the solver for a spline and a
    // line.
    for (size_t i = 1; i < shortOne.Points.size(); ++i) {
        g.SplineLineIntersection(S, g.LineFromPoints(shortOne.Points[i - 1], shortOne.Points[i]), one);
        expected.insert(expected.end(), one.begin(), one.end());
    }
    ASSERT_FALSE(expected.empty());
    // Makes sure the case is worth testing: at least one point is not on both entities. The
    // polyline solver must hand it on all the same, where the arc and ellipse solvers would drop
    // it.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](const GeoPoint& p) { return p.Attr.Color != 0xFF0000; }));
    EXPECT_EQ(g.PolyLineSplineIntersection(shortOne, S, pts), static_cast<int16_t>(expected.size()) - 1);
    EXPECT_EQ(IntersectSeen(pts), IntersectSeen(expected));
}

TEST(GeometryIntersect, TwoCombsCrossingMoreThanACountHoldsKeepTheFirstThatFit)
{
    // Each of the 130 steep teeth of one polyline crosses each of the 130
    // flat teeth of the other: 16,900 crossings, found from both sides.
    const cGeometry g;
    GeoPolyLine upright, flat;
    // 131 vertices make 130 segments. The steep ones run between y = -1 and 200 and so pass all
    // the flat ones, which lie between y = 0 and 130; the same holds with the axes exchanged.
    for (int i = 0; i <= 130; ++i) {
        upright.Points.push_back(g.MakePoint(static_cast<float>(i), i % 2 == 0 ? -1.0f : 200.0f));
        flat.Points.push_back(g.MakePoint(i % 2 == 0 ? -1.0f : 200.0f, static_cast<float>(i)));
    }
    std::vector<GeoPoint> pts;
    // From both sides there would be 2 x 16,900 = 33,800 points, more than a signed 16-bit count
    // can hold. The list stops at 32767 points, whose last index is 32766.
    EXPECT_EQ(g.PolyLinePolyLineIntersection(upright, flat, pts), 32766);
    EXPECT_EQ(pts.size(), 32767u);
    GeoBlock set;
    set.PolyLines = {upright, flat};
    // The selection must keep to the same limit when it collects the points of its pairs.
    g.SelectionIntersections(set, {{"PolyLine", 0}, {"PolyLine", 1}}, pts, true);
    EXPECT_EQ(pts.size(), 32767u);
}

TEST(GeometryIntersect, SelectionIntersectionsByPairs)
{
    const cGeometry g;
    GeoBlock set;
    // Three lines crossing each other: (0, 1) at (0, 0), (0, 2) at (4, 0),
    // (1, 2) at (2, 2).
    set.Lines = {IntersectLine(-10, 0, 10, 0), IntersectLine(-5, -5, 5, 5), IntersectLine(6, -2, 0, 4)};
    const GeoEntityList all{{"Line", 0}, {"Line", 1}, {"Line", 2}};
    std::vector<GeoPoint> pts = GeoTestPoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    g.SelectionIntersections(set, all, pts, true);
    // The points come in the order of the pairs (0, 1), (0, 2), (1, 2). All five old points are
    // gone, although only three new ones were found.
    EXPECT_EQ(IntersectSeen(pts), (IntersectPoints{{0.f, 0.f, 0xFF0000}, {4.f, 0.f, 0xFF0000}, {2.f, 2.f, 0xFF0000}}));

    // Short pieces of the same lines cross only on their extensions.
    GeoBlock pieces;
    pieces.Lines = {IntersectLine(-10, 0, -9, 0), IntersectLine(-5, -5, -4, -4), IntersectLine(6, -2, 5.5f, -1.5f)};
    // The flag decides whether a crossing has to lie on both entities. Without it the three
    // crossings of the extended lines are listed; with it none is left.
    const struct {
        bool onBoth;
        size_t expected;
    } runs[] = {{false, 3}, {true, 0}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.onBoth);
        std::vector<GeoPoint> old = GeoTestPoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
        g.SelectionIntersections(pieces, all, old, run.onBoth);
        if (run.expected == 0) {
            // With nothing found, the old points stay in the list instead of being cleared.
            EXPECT_EQ(IntersectSeen(old), IntersectSeen(GeoTestPoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}})));
        } else {
            EXPECT_EQ(IntersectSeen(old), (IntersectPoints{{0.f, 0.f, 0xFFFF}, {4.f, 0.f, 0xFFFF}, {2.f, 2.f, 0xFFFF}}));
        }
    }

    // Two crossings found replace five old points; a failing pair ends the
    // run with what came before it.
    const GeoEntityList twoAndBad{{"Line", 1}, {"Line", 2}, {"Line", 0}, {"Line", 9}};
    GeoBlock two;
    two.Lines = {IntersectLine(-10, 0, 10, 0), IntersectLine(-5, -5, 5, 5), IntersectLine(-10, 1, 10, 1)};
    pts = GeoTestPoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    // The failing reference does not throw out of this call, unlike in EntityIntersection; the
    // points found before it are delivered.
    g.SelectionIntersections(two, twoAndBad, pts, true);
    EXPECT_EQ(IntersectSeen(pts), (IntersectPoints{{1.f, 1.f, 0xFF0000}, {0.f, 0.f, 0xFF0000}}));
}
