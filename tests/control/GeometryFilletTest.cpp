// Fillets of two lines and of a selection, ends moved onto a boundary,
// the end move by kind, and ends joined at crossings; the references of a
// selection follow the records they name.
#include "control/geometry/cGeometry.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

GeoLine FilletLine(float x1, float y1, float x2, float y2) { return cGeometry().MakeLine(x1, y1, x2, y2); }

std::vector<float> FilletEnds(const GeoLine& L) { return {L.P1.X, L.P1.Y, L.P2.X, L.P2.Y}; }

void FilletExpectNear(const std::vector<float>& seen, const std::vector<float>& expected, double within)
{
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], within) << "value " << i;
}



// Whether the point is an end of one of the set's lines.
bool FilletEndsALine(const GeoBlock& set, const GeoPoint& P)
{
    const cGeometry g;
    for (const GeoLine& L : set.Lines)
        if (g.Distance(L.P1, P) < 1e-3 || g.Distance(L.P2, P) < 1e-3)
            return true;
    return false;
}

} // namespace

TEST(GeometryFillet, FilletTwoLines)
{
    const cGeometry g;
    {
        // The corner of a line ending there and one starting there.
        GeoBlock set;
        set.Lines = {FilletLine(-5, 0, 0, 0), FilletLine(0, 0, 5, 5)};
        set.Lines[0].Attr.Color = 11;
        set.Lines[1].Attr.Color = 22;
        GeoEntityRef a{QStringLiteral("Line"), 0}, b{QStringLiteral("Line"), 1};
        int16_t ea = 1, eb = 0;
        g.FilletTwoLines(set, a, ea, b, eb, 0, 0, 1);
        EXPECT_EQ(std::make_tuple(a.Index, ea, b.Index, eb), std::make_tuple(int16_t(1), int16_t(0), int16_t(0), int16_t(1)));
        ASSERT_EQ(set.Arcs.size(), 1u);
        const GeoArc& arc = set.Arcs[0];
        FilletExpectNear({arc.Center.X, arc.Center.Y, arc.Radius}, {-0.41421f, 1, 1}, 1e-4);
        EXPECT_NEAR(g.Distance(arc.Center, g.MakePoint(0, 0)), 1.0824, 1e-4); // d
        EXPECT_NEAR(arc.StartAngle, 270, 1e-3);
        EXPECT_NEAR(arc.EndAngle, 315, 1e-3);
        EXPECT_EQ(arc.Attr.Color, 22);
        FilletExpectNear(FilletEnds(set.Lines[1]), {0.29289f, 0.29289f, 5, 5}, 1e-4);
        FilletExpectNear(FilletEnds(set.Lines[0]), {-5, 0, -0.41421f, 0}, 1e-4);
    }
    {
        // At right angles, both starting at the corner: no exchange.
        GeoBlock set;
        set.Lines = {FilletLine(0, 0, 10, 0), FilletLine(0, 0, 0, 10)};
        GeoEntityRef a{QStringLiteral("Line"), 0}, b{QStringLiteral("Line"), 1};
        int16_t ea = 0, eb = 0;
        g.FilletTwoLines(set, a, ea, b, eb, 0, 0, 2);
        EXPECT_EQ(std::make_tuple(a.Index, ea, b.Index, eb), std::make_tuple(int16_t(0), int16_t(0), int16_t(1), int16_t(0)));
        ASSERT_EQ(set.Arcs.size(), 1u);
        FilletExpectNear({set.Arcs[0].Center.X, set.Arcs[0].Center.Y}, {2, 2}, 1e-4);
        EXPECT_NEAR(set.Arcs[0].StartAngle, 180, 1e-3);
        EXPECT_NEAR(set.Arcs[0].EndAngle, 270, 1e-3);
        FilletExpectNear(FilletEnds(set.Lines[0]), {2, 0, 10, 0}, 1e-4);
        FilletExpectNear(FilletEnds(set.Lines[1]), {0, 2, 0, 10}, 1e-4);
    }
    {
        // Parallel lines have no fillet, whether they leave the corner the
        // same way or opposite ways (one line going on from the other).
        const struct {
            GeoLine a, b;
            int16_t ea, eb;
        } parallels[] = {{FilletLine(0, 0, 10, 0), FilletLine(0, 1, 10, 1), 0, 0},
                         {FilletLine(-5, 0, 0, 0), FilletLine(0, 0, 5, 0), 1, 0},
                         {FilletLine(0, 0, 0, 5), FilletLine(0, 0, 0, -5), 0, 0},
                         {FilletLine(0, 0, 10, 0), FilletLine(10, 1, 0, 1), 0, 0}};
        for (const auto& c : parallels) {
            GeoBlock set;
            set.Lines = {c.a, c.b};
            const GeoBlock before = set;
            GeoEntityRef a{QStringLiteral("Line"), 0}, b{QStringLiteral("Line"), 1};
            int16_t ea = c.ea, eb = c.eb;
            g.FilletTwoLines(set, a, ea, b, eb, 0, 0, 1);
            EXPECT_EQ(GeoTestBlockFields(set), GeoTestBlockFields(before)) << c.b.P2.X << ", " << c.b.P2.Y;
        }
    }
}

TEST(GeometryFillet, FilletSelection)
{
    const cGeometry g;
    const GeoEntityList twoLines{{QStringLiteral("Line"), 0}, {QStringLiteral("Line"), 1}};
    const struct {
        const char* what;
        GeoLine a, b;
        size_t arcs;
    } pairs[] = {
        {"meeting at a corner", FilletLine(-5, 0, 0, 0), FilletLine(0, 0, 5, 5), 1},
        {"crossing in their interiors: one arc, not two", FilletLine(-5, 0, 5, 0), FilletLine(0, -5, 0, 5), 1},
        {"parallel", FilletLine(0, 0, 10, 0), FilletLine(0, 1, 10, 1), 0},
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.what);
        GeoBlock set;
        set.Lines = {c.a, c.b};
        GeoEntityList selection = twoLines;
        g.FilletSelection(set, selection, 1);
        ASSERT_EQ(set.Arcs.size(), c.arcs);
        for (const GeoArc& arc : set.Arcs) {
            EXPECT_TRUE(FilletEndsALine(set, g.PointOnArcAt(arc, arc.StartAngle)));
            EXPECT_TRUE(FilletEndsALine(set, g.PointOnArcAt(arc, arc.EndAngle)));
        }
    }

    // A fillet of radius 0 is the corner itself: both lines end at their
    // crossing, and no arc is added (an arc of radius 0 is a dot, made
    // again by the reversed pair, whose crossing still lies on both).
    const struct {
        GeoLine a, b;
        float length; // of both lines afterwards
    } corners[] = {{FilletLine(-5, 0, 5, 0), FilletLine(0, -5, 0, 5), 10},
                   {FilletLine(0, 0, 10, 0), FilletLine(0, 0, 0, 10), 20}};
    for (const auto& [a, b, length] : corners) {
        GeoBlock set;
        set.Lines = {a, b};
        GeoEntityList selection = twoLines;
        g.FilletSelection(set, selection, 0);
        EXPECT_TRUE(set.Arcs.empty());
        ASSERT_EQ(set.Lines.size(), 2u);
        EXPECT_TRUE(FilletEndsALine(set, g.MakePoint(0, 0)));
        EXPECT_NEAR(g.LineLength(set.Lines[0]) + g.LineLength(set.Lines[1]), length, 1e-4);
    }

    // A radius that is not a number, or is infinite, places no arc: the
    // lines keep their ends (they took ends that were not numbers).
    for (const float radius : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        GeoBlock set;
        set.Lines = {FilletLine(-5, 0, 0, 0), FilletLine(0, 0, 5, 5)};
        const GeoBlock before = set;
        GeoEntityList selection = twoLines;
        g.FilletSelection(set, selection, radius);
        EXPECT_EQ(GeoTestBlockFields(set), GeoTestBlockFields(before)) << radius;
    }

    // A set already holding 32768 arcs: the new arc stands past the last
    // 16-bit index, and its ends are set all the same (they stayed at the
    // far side of the circle, the arc bulging away from the corner).
    {
        GeoBlock set;
        set.Arcs.assign(32768, GeoTestArc(100, 100, 1, 0, 90));
        set.Lines = {FilletLine(-5, 0, 0, 0), FilletLine(0, 0, 5, 5)};
        GeoEntityList selection = twoLines;
        g.FilletSelection(set, selection, 1);
        ASSERT_EQ(set.Arcs.size(), 32769u);
        const GeoArc& arc = set.Arcs.back();
        EXPECT_TRUE(FilletEndsALine(set, g.PointOnArcAt(arc, arc.StartAngle)));
        EXPECT_TRUE(FilletEndsALine(set, g.PointOnArcAt(arc, arc.EndAngle)));
    }

    // An arc exploded into chords past line index 32767: those chords have
    // no 16-bit index; wrapped round they named lines 0 and 1, which cross
    // and were filleted though not selected.
    {
        GeoBlock set;
        set.Lines.assign(65536, FilletLine(1000, 1000, 1001, 1000));
        set.Lines[0] = FilletLine(-5, 0, 5, 0);
        set.Lines[1] = FilletLine(0, -5, 0, 5);
        set.Arcs = {GeoTestArc(500, 500, 1, 0, 90)};
        GeoEntityList selection{{QStringLiteral("Arc"), 0}};
        g.FilletSelection(set, selection, 1);
        EXPECT_TRUE(set.Arcs.empty());
        FilletExpectNear(FilletEnds(set.Lines[0]), {-5, 0, 5, 0}, 0);
        FilletExpectNear(FilletEnds(set.Lines[1]), {0, -5, 0, 5}, 0);
    }

    // A line and an arc crossing it: the arc becomes its chords, and every
    // new arc ends on two lines of the selection.
    GeoBlock mixed;
    mixed.Lines = {FilletLine(-10, 3, 10, 3)};
    mixed.Arcs = {GeoTestArc(0, 0, 5, 0, 180)};
    const size_t chords = g.ArcToPolyLine(mixed.Arcs[0]).Points.size() - 1;
    GeoEntityList selection{{QStringLiteral("Line"), 0}, {QStringLiteral("Arc"), 0}};
    g.FilletSelection(mixed, selection, 0.2f);
    EXPECT_EQ(mixed.Lines.size(), 1 + chords);
    ASSERT_FALSE(mixed.Arcs.empty());
    for (const GeoArc& arc : mixed.Arcs) {
        EXPECT_FLOAT_EQ(arc.Radius, 0.2f);
        EXPECT_TRUE(FilletEndsALine(mixed, g.PointOnArcAt(arc, arc.StartAngle)));
        EXPECT_TRUE(FilletEndsALine(mixed, g.PointOnArcAt(arc, arc.EndAngle)));
    }

    // Two arcs and a line: the second arc's entry follows it down when the
    // first is exploded, so both become their chords.
    GeoBlock arcs;
    arcs.Lines = {FilletLine(100, 100, 101, 100)};
    arcs.Arcs = {GeoTestArc(0, 0, 3, 0, 90), GeoTestArc(20, 0, 4, 0, 90)};
    const size_t both = g.ArcToPolyLine(arcs.Arcs[0]).Points.size() - 1 + g.ArcToPolyLine(arcs.Arcs[1]).Points.size() - 1;
    GeoEntityList three{{QStringLiteral("Arc"), 0}, {QStringLiteral("Arc"), 1}, {QStringLiteral("Line"), 0}};
    g.FilletSelection(arcs, three, 0.1f);
    EXPECT_EQ(arcs.Lines.size(), 1 + both);
    for (const GeoArc& arc : arcs.Arcs)
        EXPECT_FLOAT_EQ(arc.Radius, 0.1f);
    EXPECT_EQ(three[1].Index, 0);
}

TEST(GeometryFillet, MoveEndsToBoundaryOfLines)
{
    const cGeometry g;
    const struct {
        const char* what;
        GeoLine line;
        GeoPoint pick;
        std::vector<float> expected;
    } cases[] = {
        {"the far end from the pick point moves", FilletLine(0, 0, 10, 0), g.MakePoint(2, 1), {0, 0, 5, 0}},
        {"from the other side", FilletLine(0, 0, 10, 0), g.MakePoint(8, 1), {5, 0, 10, 0}},
        {"wholly beyond: the nearer end extends", FilletLine(6, -3, 8, 3), g.MakePoint(0, 0), {5, -6, 8, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeoBlock set;
        set.Lines = {FilletLine(-1, -1, -2, -2), c.line, FilletLine(5, -10, 5, 10)};
        set.Texts.resize(1);
        set.Inserts.resize(1);
        GeoEntityList selection{{QStringLiteral("Text"), 0}, {QStringLiteral("Line"), 1}, {QStringLiteral("Insert"), 0}};
        GeoEntityRef boundary{QStringLiteral("Line"), 2};
        GeoBlock expected = set;
        g.MoveEndsToBoundary(set, selection, boundary, c.pick);
        ASSERT_EQ(set.Lines.size(), 3u); // the temporary line is gone
        FilletExpectNear(FilletEnds(set.Lines[1]), c.expected, 1e-4);
        set.Lines[1] = expected.Lines[1];
        EXPECT_EQ(GeoTestBlockFields(set), GeoTestBlockFields(expected));
    }

    // A set already holding 32768 lines: a temporary line behind them has no
    // 16-bit index (it wrapped negative and was written far outside the
    // lines); the ends are found all the same and the lines stay as many.
    GeoBlock big;
    big.Lines.assign(32768, FilletLine(1000, 1000, 1001, 1000));
    big.Lines[0] = FilletLine(0, 0, 10, 0);
    big.Lines[1] = FilletLine(5, -10, 5, 10);
    GeoEntityList one{{QStringLiteral("Line"), 0}};
    GeoEntityRef wall{QStringLiteral("Line"), 1};
    g.MoveEndsToBoundary(big, one, wall, g.MakePoint(8, 1));
    ASSERT_EQ(big.Lines.size(), 32768u);
    FilletExpectNear(FilletEnds(big.Lines[0]), {5, 0, 10, 0}, 1e-4);
    FilletExpectNear(FilletEnds(big.Lines[32767]), {1000, 1000, 1001, 1000}, 0);
}

TEST(GeometryFillet, MoveEndsToBoundaryOfSplinesAndPolyLines)
{
    const cGeometry g;
    // No lines at all: the temporary line stands at 0 and goes again.
    GeoBlock set;
    set.Arcs = {GeoTestArc(0, 0, 5, 0, 360)};
    set.Splines = {GeoTestSpline({{0, 0}, {4, 1}, {10, 0}}), GeoTestSpline({{0, 2}, {4, 3}, {10, 2}})};
    set.PolyLines = {GeoTestPolyLine({{0, -1}, {10, -1}})};
    GeoEntityList selection{{QStringLiteral("Spline"), 0}, {QStringLiteral("PolyLine"), 0}, {QStringLiteral("Spline"), 1}};
    GeoEntityRef boundary{QStringLiteral("Arc"), 0};
    g.MoveEndsToBoundary(set, selection, boundary, g.MakePoint(1, 0));
    EXPECT_TRUE(set.Lines.empty());
    EXPECT_TRUE(set.Splines.empty());
    ASSERT_EQ(set.PolyLines.size(), 3u);
    // Each entry names its own record, cut at the circle of radius 5.
    const struct {
        float firstY;
    } expected[] = {{0}, {-1}, {2}};
    for (size_t i = 0; i < selection.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(selection[i].Kind, QStringLiteral("PolyLine"));
        const GeoPolyLine* p = GeoRecordAt(set.PolyLines, selection[i].Index);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->Points.front().X, 0, 1e-4);
        EXPECT_NEAR(p->Points.front().Y, expected[i].firstY, 1e-4);
        EXPECT_NEAR(g.Distance(p->Points.back(), g.MakePoint(0, 0)), 5, 1e-3);
    }
}

TEST(GeometryFillet, SetEntityEndByKind)
{
    const cGeometry g;
    auto fresh = [] {
        GeoBlock set;
        set.Lines = {FilletLine(0, 0, 10, 0)};
        set.Arcs = {GeoTestArc(0, 0, 5, 0, 90)};
        set.Ellipses = {GeoTestEllipse54(0, 360, 32)};
        set.PolyLines = {GeoTestPolyLine({{0, 0}, {10, 0}, {10, 10}})};
        set.Splines = {GeoTestSpline({{0, 0}, {5, 5}, {10, 0}})};
        set.Texts.resize(1);
        return set;
    };
    const GeoPoint P = g.MakePoint(-3, 4);
    const struct {
        const char* kind;
        int16_t end;
        std::function<std::vector<float>(const GeoBlock&)> seen;
        std::vector<float> expected;
    } cases[] = {
        {"Line", 0, [](const GeoBlock& s) { return FilletEnds(s.Lines[0]); }, {-3, 4, 10, 0}},
        {"Line", 1, [](const GeoBlock& s) { return FilletEnds(s.Lines[0]); }, {0, 0, -3, 4}},
        {"Arc", 0, [](const GeoBlock& s) { return std::vector<float>{s.Arcs[0].StartAngle, s.Arcs[0].EndAngle}; },
         {g.DirectionAngle(g.MakePoint(0, 0), P), 90}},
        {"Arc", 1, [](const GeoBlock& s) { return std::vector<float>{s.Arcs[0].StartAngle, s.Arcs[0].EndAngle}; },
         {0, g.DirectionAngle(g.MakePoint(0, 0), P)}},
        {"Ellipse", 0,
         [](const GeoBlock& s) { return std::vector<float>{s.Ellipses[0].StartAngle, s.Ellipses[0].EndAngle}; },
         {g.EccentricAngleOfPoint(GeoTestEllipse54(0, 360, 32), P), 360}},
        {"Ellipse", 1,
         [](const GeoBlock& s) { return std::vector<float>{s.Ellipses[0].StartAngle, s.Ellipses[0].EndAngle}; },
         {0, g.EccentricAngleOfPoint(GeoTestEllipse54(0, 360, 32), P)}},
        {"PolyLine", 0, [](const GeoBlock& s) { return std::vector<float>{s.PolyLines[0].Points[0].X, s.PolyLines[0].Points[0].Y}; },
         {-3, 4}},
        {"PolyLine", 1, [](const GeoBlock& s) { return std::vector<float>{s.PolyLines[0].Points[2].X, s.PolyLines[0].Points[2].Y}; },
         {-3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " end " + std::to_string(c.end));
        GeoBlock set = fresh();
        GeoEntityRef ref{QString::fromLatin1(c.kind), 0};
        g.SetEntityEnd(set, ref, c.end, P);
        FilletExpectNear(c.seen(set), c.expected, 1e-4);
        EXPECT_EQ(ref.Kind, QString::fromLatin1(c.kind));
    }
    // A spline: the reference names the polyline that replaced it.
    GeoBlock set = fresh();
    GeoEntityRef spline{QStringLiteral("Spline"), 0};
    g.SetEntityEnd(set, spline, 1, P);
    EXPECT_TRUE(set.Splines.empty());
    EXPECT_EQ(std::make_pair(spline.Kind, spline.Index), std::make_pair(QStringLiteral("PolyLine"), int16_t(1)));
    EXPECT_EQ(std::make_pair(set.PolyLines[1].Points.back().X, set.PolyLines[1].Points.back().Y), std::make_pair(-3.f, 4.f));
    for (const char* kind : {"Text", "BLANK"}) {
        SCOPED_TRACE(kind);
        GeoBlock untouched = fresh();
        GeoEntityRef ref{QString::fromLatin1(kind), 0};
        g.SetEntityEnd(untouched, ref, 0, P);
        EXPECT_EQ(GeoTestBlockFields(untouched), GeoTestBlockFields(fresh()));
        EXPECT_EQ(ref.Kind, QString::fromLatin1(kind));
    }
}

TEST(GeometryFillet, JoinEndsAtIntersections)
{
    const cGeometry g;
    {
        GeoBlock set;
        set.Lines = {FilletLine(-5, 0, 1, 0), FilletLine(0, -5, 0, 1), FilletLine(20, 20, 30, 20)};
        GeoEntityList list{{QStringLiteral("Line"), 0}, {QStringLiteral("Line"), 1}, {QStringLiteral("Line"), 2}};
        g.JoinEndsAtIntersections(set, list);
        FilletExpectNear(FilletEnds(set.Lines[0]), {-5, 0, 0, 0}, 1e-5);
        FilletExpectNear(FilletEnds(set.Lines[1]), {0, -5, 0, 0}, 1e-5);
        FilletExpectNear(FilletEnds(set.Lines[2]), {20, 20, 30, 20}, 0); // crosses nothing
    }
    {
        // A line and an arc crossing near their ends meet at the crossing.
        GeoBlock set;
        set.Arcs = {GeoTestArc(0, 0, 5, 0, 90)};
        set.Lines = {FilletLine(4, -1, 4, 3.5f)};
        GeoEntityList list{{QStringLiteral("Arc"), 0}, {QStringLiteral("Line"), 0}};
        g.JoinEndsAtIntersections(set, list);
        FilletExpectNear(FilletEnds(set.Lines[0]), {4, -1, 4, 3}, 1e-4);
        const GeoPoint start = g.PointOnArcAt(set.Arcs[0], set.Arcs[0].StartAngle);
        FilletExpectNear({start.X, start.Y, set.Arcs[0].EndAngle}, {4, 3, 90}, 1e-4);
    }
    {
        // A spline joined with a line ends as a polyline named by its entry;
        // the other spline's and polyline's entries still name their own.
        GeoBlock set;
        set.Splines = {GeoTestSpline({{0, 0}, {4, 1}, {10, 0}}), GeoTestSpline({{50, 50}, {54, 51}, {60, 50}})};
        set.PolyLines = {GeoTestPolyLine({{-2, 8}, {2, -8}, {9, -8}}), GeoTestPolyLine({{70, 70}, {80, 70}})};
        set.Lines = {FilletLine(8, -10, 8, 10)};
        GeoEntityList list{{QStringLiteral("Spline"), 0}, {QStringLiteral("Spline"), 1}, {QStringLiteral("PolyLine"), 0},
                           {QStringLiteral("PolyLine"), 1}, {QStringLiteral("Line"), 0}};
        g.JoinEndsAtIntersections(set, list);
        ASSERT_EQ(set.Splines.size(), 1u);
        EXPECT_EQ(std::make_pair(list[1].Kind, list[1].Index), std::make_pair(QStringLiteral("Spline"), int16_t(0)));
        EXPECT_EQ(set.Splines[0].Points[0].X, 50);
        ASSERT_EQ(list[0].Kind, QStringLiteral("PolyLine"));
        const GeoPolyLine* joined = GeoRecordAt(set.PolyLines, list[0].Index);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->Points.front().X, 0);
        EXPECT_NEAR(joined->Points.back().X, 8, 1e-3);
        const GeoPolyLine* far = GeoRecordAt(set.PolyLines, list[3].Index);
        ASSERT_NE(far, nullptr);
        EXPECT_EQ(far->Points.front().X, 70);
        const GeoPolyLine* crossed = GeoRecordAt(set.PolyLines, list[2].Index);
        ASSERT_NE(crossed, nullptr);
        EXPECT_EQ(list[2].Kind, QStringLiteral("PolyLine"));
        EXPECT_NEAR(crossed->Points.back().X, 8, 1e-3);
    }
}
