// Moving an entity's end to a point, kind by kind (a polyline trimmed at a
// point on it, extended to one off it; a spline through its polyline), and
// the first entity a circle about a pick point meets.
#include "control/common/LibGen.h"
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using EditXY = std::vector<std::pair<float, float>>;

// Keeps coordinates alone, so a comparison ignores pens and other attributes. Floats are compared
// exactly, which works because the expected vertices are copied or set rather than computed.
EditXY EditVertices(const GeoPolyLine& P)
{
    EditXY out;
    for (const GeoPoint& p : P.Points)
        out.emplace_back(p.X, p.Y);
    return out;
}


GeoPoint EditPoint(float x, float y) { return cGeometry().MakePoint(x, y); }

// One record of every kind the end members edit.
GeoBlock EditSet()
{
    // Builds a new set with the same values on each call, so a test can change one and compare it
    // with a second call. Each kind has exactly one entity, which makes index 0 the only valid
    // one.
    GeoBlock set;
    set.Points = GeoTestPoints({{1, 2}});
    set.Points[0].Attr.Color = 42;
    set.Lines = {cGeometry().MakeLine(0, 0, 10, 0)};
    set.Arcs = {GeoTestArc(0, 0, 5, 0, 90)};
    set.Ellipses = {GeoTestEllipse54(0, 360, 32)};
    set.Splines.resize(1);
    set.Splines[0].Points = GeoTestPoints({{0, 0}, {5, 5}, {10, 0}});
    // A staircase whose third segment runs from (10, 10) to (20, 10). The trim tests below use
    // (15, 10), the middle of that segment.
    set.PolyLines = {GeoTestPolyLine({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}})};
    return set;
}

// Records the message boxes shown while it lives.
struct EditMessages {
    std::vector<std::string> shown;
    EditMessages()
    {
        // The handler is shared by the whole program and holds a pointer to this object, so the
        // object must stay where it is and take the handler down again in its destructor.
        LibGen::SetMessageHandler([this](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
    }
    ~EditMessages() { LibGen::SetMessageHandler(nullptr); }
};

} // namespace

TEST(GeometryEdit, EndsOfPointsLinesArcsAndEllipses)
{
    const cGeometry g;
    GeoBlock set = EditSet();
    GeoPoint P = EditPoint(7, 8);
    P.Attr.Color = 99;
    g.SetPointPosition(set, 0, 0, P);
    // A moved point takes over the coordinates alone: its colour stays 42 although P carries 99.
    EXPECT_EQ(std::make_tuple(set.Points[0].X, set.Points[0].Y, set.Points[0].Attr.Color), std::make_tuple(7.f, 8.f, 42));

    g.SetLineEnd(set, 0, 0, P);
    GeoTestFields copied, given;
    copied.Add("P1", set.Lines[0].P1);
    given.Add("P1", P);
    // A line end, unlike a point, is replaced by the whole given point, attributes included, so
    // all fields are compared.
    EXPECT_EQ(copied.out, given.out);
    g.SetLineEnd(set, 0, 1, EditPoint(-3, 4));
    EXPECT_EQ(std::make_pair(set.Lines[0].P2.X, set.Lines[0].P2.Y), std::make_pair(-3.f, 4.f));
    EXPECT_EQ(set.Lines[0].P1.X, 7);

    // The new angle is the direction from the centre to the given point, and the distance does not
    // matter: (0, 3) and (0, -9) are both off the radius of 5. Points left of or below the centre
    // must give 180 and 270, not negative angles. Start may become equal to end, as in the first
    // case, and is not put right.
    const struct {
        const char* what;
        int16_t end;
        GeoPoint at;
        float start, finish;
    } arcs[] = {
        {"start straight above the centre", 0, EditPoint(0, 3), 90, 90},
        {"end left of the centre", 1, EditPoint(-2, 0), 0, 180},
        {"end below the centre", 1, EditPoint(0, -9), 0, 270},
    };
    for (const auto& c : arcs) {
        SCOPED_TRACE(c.what);
        GeoBlock one = EditSet();
        g.SetArcEnd(one, 0, c.end, c.at);
        EXPECT_NEAR(one.Arcs[0].StartAngle, c.start, 1e-4);
        EXPECT_NEAR(one.Arcs[0].EndAngle, c.finish, 1e-4);
    }

    for (int16_t end : {int16_t(0), int16_t(1)}) {
        GeoBlock one = EditSet();
        // On the ellipse, as 9/25 + 10.24/16 = 1. Its eccentric angle has cosine 3/5 and sine
        // 3.2/4, about 53.13 degrees, while the plain direction from the centre is about 46.8. The
        // difference shows which of the two is stored.
        const GeoPoint on = EditPoint(3, 3.2f);
        const float expected = g.EccentricAngleOfPoint(one.Ellipses[0], on);
        g.SetEllipseEnd(one, 0, end, on);
        EXPECT_NEAR(end == 0 ? one.Ellipses[0].StartAngle : one.Ellipses[0].EndAngle, expected, 1e-4);
        // The end that was not moved must keep its value from EditSet, 360 for the end angle or 0
        // for the start angle.
        EXPECT_NEAR(end == 0 ? one.Ellipses[0].EndAngle : one.Ellipses[0].StartAngle, end == 0 ? 360 : 0, 1e-4);
        // An expected angle of 0 would equal the start angle already there, and the check above
        // would pass even if nothing had been set.
        EXPECT_GT(expected, 0);
    }
}

TEST(GeometryEdit, AnEndSelectorOtherThanZeroOrOneOrAnIndexOutsideChangesNothing)
{
    const cGeometry g;
    using Member = std::function<void(GeoBlock&, int16_t, int16_t, const GeoPoint&)>;
    const struct {
        const char* what;
        // One signature for all five members; the index that SetSplineEnd returns is dropped here.
        Member member;
    } members[] = {
        {"line", [&](GeoBlock& s, int16_t i, int16_t e, const GeoPoint& p) { g.SetLineEnd(s, i, e, p); }},
        {"arc", [&](GeoBlock& s, int16_t i, int16_t e, const GeoPoint& p) { g.SetArcEnd(s, i, e, p); }},
        {"ellipse", [&](GeoBlock& s, int16_t i, int16_t e, const GeoPoint& p) { g.SetEllipseEnd(s, i, e, p); }},
        {"spline", [&](GeoBlock& s, int16_t i, int16_t e, const GeoPoint& p) { g.SetSplineEnd(s, i, e, p); }},
        {"polyline", [&](GeoBlock& s, int16_t i, int16_t e, const GeoPoint& p) { g.SetPolyLineEnd(s, i, e, p); }},
    };
    // The first two calls have a valid index with a wrong end selector, the last two a valid
    // selector with an index just past either end of the one-entity arrays.
    const struct {
        int16_t index, end;
    } calls[] = {{0, 2}, {0, -1}, {1, 0}, {-1, 1}};
    for (const auto& m : members)
        for (const auto& c : calls) {
            SCOPED_TRACE(std::string(m.what) + " index " + std::to_string(c.index) + " end " + std::to_string(c.end));
            GeoBlock set = EditSet();
            m.member(set, c.index, c.end, EditPoint(3, 3));
            // Compares the whole set and not just the kind being edited: a refused spline edit,
            // for example, must not leave a polyline behind.
            EXPECT_EQ(GeoTestBlockFields(set), GeoTestBlockFields(EditSet()));
        }
}

TEST(GeometryEdit, PolyLineEndsTrimAtAPointOnItOrMoveToOneOffIt)
{
    const cGeometry g;
    // A second polyline behind the edited one, so the results show how the order in the set
    // changes.
    const GeoPolyLine other = GeoTestPolyLine({{-1, -1}, {-2, -2}});
    const struct {
        const char* what;
        int16_t end;
        GeoPoint at;
        std::vector<EditXY> expected;
    } cases[] = {
        {"end 1 on the third segment: the end piece goes", 1, EditPoint(15, 10),
         {{{0, 0}, {10, 0}, {10, 10}, {15, 10}}, EditVertices(other)}},
        {"end 0 on the third segment: the end piece stays, last", 0, EditPoint(15, 10),
         {EditVertices(other), {{15, 10}, {20, 10}, {20, 20}}}},
        {"end 1 off the polyline: the last vertex moves", 1, EditPoint(30, 30),
         {{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {30, 30}}, EditVertices(other)}},
        {"end 0 off the polyline: the first vertex moves", 0, EditPoint(-5, 1),
         {{{-5, 1}, {10, 0}, {10, 10}, {20, 10}, {20, 20}}, EditVertices(other)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeoBlock set;
        set.PolyLines = {EditSet().PolyLines[0], other};
        // A trim breaks the polyline at the point and deletes one piece. For end 1 the front piece
        // stays at its index. For end 0 the front piece is deleted and the kept one is last in the
        // set, so index 0 now names `other`; a caller must not go on using the old index after
        // such a trim.
        g.SetPolyLineEnd(set, 0, c.end, c.at);
        std::vector<EditXY> seen;
        for (const GeoPolyLine& p : set.PolyLines)
            seen.push_back(EditVertices(p));
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(GeometryEdit, SplineEndsGoThroughItsPolyLine)
{
    const cGeometry g;
    const GeoSpline spline = EditSet().Splines[0];
    // With 0 and 2 polylines in front, the returned index has to be 0 and 2, the place where the
    // spline's outline is added.
    for (size_t before : {size_t(0), size_t(2)}) {
        for (int16_t end : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(std::to_string(before) + " polylines before, end " + std::to_string(end));
            GeoBlock set;
            set.Splines = {spline, spline};
            // Makes the second spline different from the first, so the check for Y 7 below shows
            // that the edited spline was removed and not its neighbour.
            set.Splines[1].Points[1].Y = 7;
            set.PolyLines.assign(before, GeoTestPolyLine({{1, 1}, {2, 2}}));
            // Away from the outline, so the end vertex moves to this point and nothing is trimmed.
            const GeoPoint off = EditPoint(12, -3);
            EXPECT_EQ(g.SetSplineEnd(set, 0, end, off), static_cast<int16_t>(before));
            // What SetPolyLineEnd makes of the spline's polyline.
            GeoBlock expected;
            // The remaining spline is copied from the result, so the field comparison below tests
            // the polylines; which spline remained is checked separately. The empty case is
            // covered so that a wrong result fails the ASSERT and does not read past the end.
            expected.Splines = {set.Splines.empty() ? GeoSpline{} : set.Splines[0]};
            expected.PolyLines.assign(before, GeoTestPolyLine({{1, 1}, {2, 2}}));
            expected.PolyLines.push_back(g.SplineToPolyLine(spline));
            g.SetPolyLineEnd(expected, static_cast<int16_t>(before), end, off);
            ASSERT_EQ(set.Splines.size(), 1u);
            EXPECT_EQ(set.Splines[0].Points[1].Y, 7);
            EXPECT_EQ(GeoTestBlockFields(set), GeoTestBlockFields(expected));
            // The end asked for, first or last vertex, must have arrived at the given X.
            EXPECT_EQ(end == 0 ? set.PolyLines.back().Points.front().X : set.PolyLines.back().Points.back().X, 12);
        }
    }
}

// An end move that would leave a polyline past index 32767 (the spline's
// outline, or the piece a trim splits off, behind a full polyline array)
// raises overflow before it changes anything, as a break does: wrapped, the
// spline's outline was reported as a failure though the spline was gone, and
// the trimmed-off end piece stayed in the set.
TEST(GeometryEdit, EndMovesPastTheLastSixteenBitPolyLineRaiseOverflowAndChangeNothing)
{
    const cGeometry g;
    const GeoPolyLine filler = GeoTestPolyLine({{100, 100}, {101, 100}});
    const GeoPolyLine outline = g.SplineToPolyLine(EditSet().Splines[0]);
    // The middle of the outline's first segment. A point on the outline makes the edit a trim,
    // which needs room for a second piece.
    const GeoPoint onOutline = EditPoint((outline.Points[0].X + outline.Points[1].X) / 2,
                                         (outline.Points[0].Y + outline.Points[1].Y) / 2);
    // With n polylines the next index is n. At 32768 the outline itself is already one too far. At
    // 32767 the outline still fits, but its cut-off piece would be 32768. In the last case the
    // kept piece is added at 32769 and moves down to 32768 once the front piece is deleted, still
    // too high.
    const struct {
        const char* what;
        size_t polylines;
        bool spline;
        int16_t end;
        GeoPoint at;
    } cases[] = {
        {"spline outline at index 32768", 32768, true, 1, EditPoint(12, -3)},
        {"spline outline trimmed, its end piece at 32768", 32767, true, 1, onOutline},
        {"polyline end piece at 32768", 32768, false, 1, EditPoint(15, 10)},
        {"polyline start trimmed, the kept piece last at 32768", 32769, false, 0, EditPoint(15, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeoBlock set = EditSet();
        // The staircase from EditSet stays at index 0; fillers are added behind it up to the
        // wanted count.
        set.PolyLines.resize(c.polylines, filler);
        const GeoBlock before = set;
        try {
            if (c.spline)
                g.SetSplineEnd(set, 0, c.end, c.at);
            else
                g.SetPolyLineEnd(set, 0, c.end, c.at);
            // Reached when neither call raised an error, which would otherwise go unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 6);
        }
        // The spline must still be there as well: the limit has to be checked before the spline is
        // turned into a polyline and removed.
        EXPECT_EQ(set.Splines.size(), before.Splines.size());
        EXPECT_EQ(set.PolyLines.size(), before.PolyLines.size());
        EXPECT_EQ(EditVertices(set.PolyLines[0]), EditVertices(before.PolyLines[0]));
        EXPECT_EQ(EditVertices(set.PolyLines.back()), EditVertices(before.PolyLines.back()));
    }
    // The last index that has a value is still used: the spline's outline
    // there, and a start trim whose kept piece ends up there.
    GeoBlock set = EditSet();
    // The outline goes to index 32767, the highest a 16-bit result can return, so this edit must
    // succeed.
    set.PolyLines.resize(32767, filler);
    EXPECT_EQ(g.SetSplineEnd(set, 0, 1, EditPoint(12, -3)), 32767);
    EXPECT_TRUE(set.Splines.empty());
    EXPECT_EQ(set.PolyLines.back().Points.back().X, 12);
    // Now 32768 polylines are there. The break adds its second piece at 32768, but deleting the
    // front piece at index 0 moves it down to 32767, so the final index is what counts for the
    // limit.
    g.SetPolyLineEnd(set, 0, 0, EditPoint(15, 10));
    ASSERT_EQ(set.PolyLines.size(), 32768u);
    EXPECT_EQ(EditVertices(set.PolyLines.back()), (EditXY{{15, 10}, {20, 10}, {20, 20}}));
}

TEST(GeometryEdit, PickingPointsAndLinesInTheAperture)
{
    EditMessages messages;
    const cGeometry g;
    const GeoPoint pick = EditPoint(0, 0);
    // The aperture has radius 1 about the origin. A point must be strictly nearer than that, so
    // (1, 0) is missed and (0, 0.999) is found. A line must cross the circle; one that lies wholly
    // inside has no crossing and is missed. Points are searched before lines, so the point wins
    // when both fit.
    const struct {
        const char* what;
        std::function<void(GeoBlock&)> fill;
        const char* kind;
    } cases[] = {
        {"point at exactly the aperture", [](GeoBlock& s) { s.Points = GeoTestPoints({{1, 0}}); }, "none"},
        {"point within it", [](GeoBlock& s) { s.Points = GeoTestPoints({{0, 0.999f}}); }, "Point"},
        {"point and line: the point",
         [](GeoBlock& s) {
             s.Lines = {cGeometry().MakeLine(-5, 0.5f, 5, 0.5f)};
             // The first point is out of reach, so the right answer is index 1 and a fixed index
             // of 0 would fail.
             s.Points = GeoTestPoints({{9, 9}, {0.5f, 0.5f}});
         },
         "Point"},
        {"line through the circle", [](GeoBlock& s) { s.Lines = {cGeometry().MakeLine(-5, 0.5f, 5, 0.5f)}; }, "Line"},
        {"line wholly inside", [](GeoBlock& s) { s.Lines = {cGeometry().MakeLine(-0.5f, 0, 0.5f, 0)}; }, "none"},
        {"faces and inserts are not searched",
         [](GeoBlock& s) {
             s.Faces.resize(1);
             s.Faces[0].V2.X = 5;
             s.Faces[0].V3.Y = 5;
             s.Inserts.resize(1);
         },
         "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeoBlock set;
        c.fill(set);
        // Values no pick would produce here. If nothing is picked, both the reference and the hit
        // point must come back untouched.
        GeoEntityRef found{QStringLiteral("kept"), 5};
        GeoPoint hit = EditPoint(-7, -7);
        const bool picked = std::string(c.kind) != "none";
        // The result is -1 for a pick and 0 for none, not 1 and 0.
        EXPECT_EQ(g.PickEntityInAperture(1, set, pick, found, hit), picked ? -1 : 0);
        EXPECT_EQ(found.Kind, picked ? QString::fromLatin1(c.kind) : QStringLiteral("kept"));
        if (!picked) {
            EXPECT_EQ(std::make_tuple(found.Index, hit.X, hit.Y), std::make_tuple(int16_t(5), -7.f, -7.f));
        } else if (found.Kind == QLatin1String("Point")) {
            EXPECT_EQ(found.Index, static_cast<int16_t>(set.Points.size() - 1));
            // For a point the hit is the pick position itself, not the coordinates of the point
            // that was found.
            EXPECT_EQ(std::make_pair(hit.X, hit.Y), std::make_pair(0.f, 0.f));
        } else {
            // The first crossing marked on both.
            std::vector<GeoPoint> pts;
            // Rebuilds the aperture circle to find the crossings independently. A line can cross
            // it twice; the hit has to be the first in the order LineArcIntersection returns them,
            // marked with colour 0xFF0000.
            GeoArc circle = GeoTestArc(0, 0, 1, 0, 360);
            g.LineArcIntersection(set.Lines[0], circle, pts);
            ASSERT_FALSE(pts.empty());
            EXPECT_EQ(std::make_tuple(hit.X, hit.Y, hit.Attr.Color), std::make_tuple(pts[0].X, pts[0].Y, 0xFF0000));
        }
    }
    // A pick that finds nothing is a normal result and must not bring up a message box.
    EXPECT_TRUE(messages.shown.empty());
}

TEST(GeometryEdit, PickingCurvesAndTexts)
{
    EditMessages messages;
    const cGeometry g;
    GeoText text;
    text.WidthFactor = 10;
    text.Height = 1; // a circle of radius 4
    // The arc case is a bare touch: (0, 5.5) is 5.5 from the centre, equal to radius 5 plus
    // aperture 0.5, and the two meet at (0, 5), the arc's own end. That counts as a pick. For
    // texts the circle of radius 4 decides instead of the aperture: 3.9 above or below is picked,
    // 4.1 is not. In the last case the first text lies at Y 50, so index 1 is expected.
    const struct {
        const char* kind;
        std::function<void(GeoBlock&)> fill;
        float x, y;
        bool picked;
    } cases[] = {
        {"Arc", [](GeoBlock& s) { s.Arcs = {GeoTestArc(0, 0, 5, 0, 90)}; }, 0, 5.5f, true},
        {"Ellipse", [](GeoBlock& s) { s.Ellipses = {GeoTestEllipse54(0, 360, 32)}; }, 5, 0.5f, true},
        {"Spline", [](GeoBlock& s) { s.Splines = {EditSet().Splines[0]}; }, 0, 0.5f, true},
        {"PolyLine", [](GeoBlock& s) { s.PolyLines = {EditSet().PolyLines[0]}; }, 10, 5, true},
        {"Text", [&](GeoBlock& s) { s.Texts = {text}; }, 5, 3.9f, true},
        {"Text", [&](GeoBlock& s) { s.Texts = {text}; }, 5, 4.1f, false},
        {"Text", [&](GeoBlock& s) { s.Texts = {text, text}; s.Texts[0].Position.Y = 50; }, 5, -3.9f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        GeoBlock set;
        c.fill(set);
        GeoEntityRef found{QStringLiteral("kept"), 5};
        GeoPoint hit;
        EXPECT_EQ(g.PickEntityInAperture(0.5f, set, EditPoint(c.x, c.y), found, hit), c.picked ? -1 : 0);
        if (!c.picked) {
            EXPECT_EQ(found.Kind, QStringLiteral("kept"));
            continue;
        }
        EXPECT_EQ(found.Kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(found.Index, static_cast<int16_t>(found.Kind == QLatin1String("Text") ? set.Texts.size() - 1 : 0));
        EXPECT_EQ(hit.Attr.Color, 0xFF0000);
        // The hit lies on the circle that was used for the search: 4 from the pick point for a
        // text, the aperture of 0.5 for the other kinds.
        const float radius = found.Kind == QLatin1String("Text") ? 4.f : 0.5f;
        EXPECT_NEAR(g.Distance(hit, EditPoint(c.x, c.y)), radius, found.Kind == QLatin1String("Ellipse") ? 0.05 : 1e-3);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST(GeometryEdit, AnApertureOfNoSizePicksNothing)
{
    const cGeometry g;
    GeoBlock set = EditSet();
    // A point exactly at the pick position, which any usable aperture would find.
    set.Points = GeoTestPoints({{0, 0}});
    // NaN fails every ordered comparison, so a plain test for "zero or less" would let it through;
    // infinity passes a test for "greater than zero". Both need to be refused as well.
    for (float aperture : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(aperture);
        GeoEntityRef found{QStringLiteral("kept"), 5};
        GeoPoint hit = EditPoint(-7, -7);
        EXPECT_EQ(g.PickEntityInAperture(aperture, set, EditPoint(0, 0), found, hit), 0);
        EXPECT_EQ(std::make_tuple(found.Kind, found.Index, hit.X), std::make_tuple(QStringLiteral("kept"), int16_t(5), -7.f));
    }
}

// The aperture pick names its entity by a 16-bit index: a point past index
// 32767 inside the circle is not picked; its index wrapped round named
// point 5, which lies far away.
TEST(GeometryEdit, TheAperturePickNamesNoEntityPastTheLastIndex)
{
    const cGeometry g;
    GeoBlock set;
    set.Points.assign(70000, EditPoint(100, 100));
    // 65541 is 65536 + 5, so cut to 16 bits it would read as index 5, one of the points far away
    // at (100, 100).
    set.Points[65541] = EditPoint(1, 1);
    GeoEntityRef found{QStringLiteral("none"), -7};
    GeoPoint hit;
    EXPECT_EQ(g.PickEntityInAperture(0.5f, set, EditPoint(1, 1), found, hit), 0);
    EXPECT_EQ(found.Kind, QStringLiteral("none"));
    // The last index that fits is still found; the search has to stop after 32767 and not before
    // it.
    set.Points[32767] = EditPoint(1, 1);
    EXPECT_EQ(g.PickEntityInAperture(0.5f, set, EditPoint(1, 1), found, hit), -1);
    EXPECT_EQ(found.Index, 32767);
}
