// Drawing records onto a recorded picture box: the shared pen, points,
// ellipses by turns and by segments, texts and their fonts, lines, faces,
// polylines and splines.
#include "control/geometry/cGeometry.h"
#include "tests/control/GeometryTestRecords.h"
#include "tests/control/RecordingPictureBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Compares whole names, so counting "Line" leaves out the "LineTo" calls. The tests rely on this
// to tell a face's sides from a polyline's strokes.
int DrawTestCount(const RecordingPictureBox& box, const std::string& name)
{
    const auto names = box.Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Hands back a reference into box.calls, so use it before the box records anything more or goes
// away. If the name is missing, the test is marked failed but runs on with an empty record.
const RecordingPictureBox::Call& DrawTestFirst(const RecordingPictureBox& box, const std::string& name)
{
    for (const auto& c : box.calls)
        if (c.name == name)
            return c;
    // Static, because the reference returned below has to outlive this call.
    static const RecordingPictureBox::Call none;
    ADD_FAILURE() << "no " << name;
    return none;
}

// The ellipse a 5, b 4 about the origin along x (foci at -3 and 3).
GeoEllipse DrawTestEllipse(float start, float end, int16_t segments)
{
    // The shared record supplies the shape. The pen values set here differ from one another, so a
    // test can tell which field reached which call.
    GeoEllipse E = GeoTestEllipse54(start, end, segments);
    E.Attr.Color = 0x123456;
    E.Attr.DrawWidth = 2;
    E.Attr.DrawStyle = 1;
    return E;
}

} // namespace

TEST(GeometryDraw, APointTakesTheArgumentsOrItsOwnPenAndIsDrawnWithYNegated)
{
    struct Case {
        int32_t colour;
        int16_t width;
        double wantColour, wantWidth;
    };
    // Colour -1 and width 0 mean "use the record's own pen", which gives 255 and 4. Any other
    // pair, here 0xFF00 and 2, wins over the record. Style has no argument and comes from the
    // record both times.
    for (const Case& c : {Case{-1, 0, 255, 4}, Case{0xFF00, 2, 0xFF00, 2}}) {
        cGeometry g;
        RecordingPictureBox box;
        GeoPoint P;
        P.X = 3;
        P.Y = 7;
        P.Attr.Color = 255;
        P.Attr.DrawWidth = 4;
        P.Attr.DrawStyle = 2;
        g.DrawPointEntity(box, P, 7, c.colour, c.width);
        // The three pen settings must come before the PSet, since they apply to what is drawn
        // after them. The colour is not among them: it travels as the third argument of PSet.
        EXPECT_EQ(box.Names(), (std::vector<std::string>{"DrawWidth", "DrawMode", "DrawStyle", "PSet"}));
        EXPECT_EQ(box.calls[0].args[0], c.wantWidth);
        EXPECT_EQ(box.calls[1].args[0], 7);
        EXPECT_EQ(box.calls[2].args[0], 2);
        EXPECT_EQ(box.calls[3].args, (std::vector<double>{3, -7, c.wantColour}));
    }
}

TEST(GeometryDraw, PointArraysDrawEachElementAndAnEmptyOneNothing)
{
    cGeometry g;
    RecordingPictureBox box;
    // With no elements not even the pen is set, so the box's own state stays as it was.
    g.DrawPointEntities(box, {}, 13, -1, 0);
    EXPECT_TRUE(box.calls.empty());
    std::vector<GeoPoint> points(3);
    points[1].Attr.Color = 9;
    g.DrawPointEntities(box, points, 13, -1, 0);
    EXPECT_EQ(DrawTestCount(box, "PSet"), 3);
    // Each point makes four calls, DrawWidth, DrawMode, DrawStyle and PSet, so the PSets sit at 3,
    // 7 and 11. Index 7 belongs to points[1], the one with colour 9.
    EXPECT_EQ(box.calls[7].args[2], 9);
}

TEST(GeometryDraw, EllipsesByTurnsAndBySegmentsCountTheirPoints)
{
    struct Case {
        float start, end;
        int16_t segments;
        bool byTurns;
        int psets, lines;
    };
    // By turns, 0 to 360 runs t from 0 to 1 by 0.01: 101 values, the first a PSet and the other
    // 100 LineTo. By segments, 32 segments give one PSet and 32 LineTo. An empty range (30 to 30)
    // still marks one point by turns but nothing by segments, and a segment count of zero or less
    // draws nothing.
    const Case cases[] = {
        {30, 30, 32, true, 1, 0},   {30, 30, 32, false, 0, 0}, {0, 360, 32, true, 1, 100},
        {0, 360, 32, false, 1, 32}, {0, 360, 0, false, 0, 0},  {0, 360, -3, false, 0, 0},
    };
    for (const Case& c : cases) {
        cGeometry g;
        RecordingPictureBox box;
        const GeoEllipse E = DrawTestEllipse(c.start, c.end, c.segments);
        if (c.byTurns) {
            // Variables rather than literals, because DrawEllipseByTurns writes the colour it
            // settled on back to its caller.
            int16_t mode = 13;
            int32_t colour = -1;
            g.DrawEllipseByTurns(box, E, mode, colour);
        } else {
            g.DrawEllipseBySegments(box, E, 13, -1, 0);
        }
        EXPECT_EQ(DrawTestCount(box, "PSet"), c.psets) << c.start << " " << c.end << " " << c.byTurns;
        EXPECT_EQ(DrawTestCount(box, "LineTo"), c.lines) << c.start << " " << c.end << " " << c.byTurns;
    }
}

TEST(GeometryDraw, AWholeEllipseByTurnsStartsAtTheTurnedAndMovedMajorVertex)
{
    cGeometry g;
    RecordingPictureBox box;
    // Foci (10, 20) and (10, 26): centre (10, 23), axis upwards, a = 5.
    GeoEllipse E = DrawTestEllipse(0, 360, 32);
    E.Focus1 = g.MakePoint(10, 20);
    E.Focus2 = g.MakePoint(10, 26);
    // The distances from (10, 28) to the foci are 8 and 2; their sum 10 is 2a, so a = 5. The foci
    // lie 3 from the centre, which leaves b = 4. The curve starts at the centre plus a along the
    // axis, (10, 28), recorded as (10, -28).
    E.OnCurve = g.MakePoint(10, 28);
    int16_t mode = 6;
    // Asks for the record's colour; after the call the variable holds that colour instead of -1.
    int32_t colour = -1;
    g.DrawEllipseByTurns(box, E, mode, colour);
    EXPECT_EQ(colour, 0x123456); // written back to the caller
    const auto& first = DrawTestFirst(box, "PSet");
    EXPECT_NEAR(first.args[0], 10, 1e-4);
    EXPECT_NEAR(first.args[1], -28, 1e-4);
    EXPECT_EQ(first.args[2], 0x123456);
    EXPECT_EQ(box.calls[0].args[0], 2); // the record's width
    EXPECT_EQ(box.calls[1].args[0], 6);
}

TEST(GeometryDraw, AnEllipseRangeOverZeroRunsTheTurnsPastOne)
{
    cGeometry g;
    RecordingPictureBox box;
    int16_t mode = 13;
    int32_t colour = 1;
    // The end angle is below the start, so a whole turn is added to it: 300/360 = 0.833 up to
    // 60/360 + 1 = 1.167. Without that the range would be empty or run backwards.
    g.DrawEllipseByTurns(box, DrawTestEllipse(300, 60, 32), mode, colour);
    // t from 0.833 to 1.167 by 0.01: 34 values.
    EXPECT_EQ(DrawTestCount(box, "PSet"), 1);
    EXPECT_EQ(DrawTestCount(box, "LineTo"), 33);
    // The angles differ from the ellipse drawn above, but foci and curve point are the same, so
    // this shape gives the same points for a given turn.
    const EllipseShape e = g.ShapeOfEllipse(DrawTestEllipse(0, 360, 32));
    // The 34th value is 0.833 + 33 * 0.01 = 1.163, which is the same place on the curve as 0.163.
    const GeoPoint first = g.EllipseTurnPoint(e, 0.833f), last = g.EllipseTurnPoint(e, 0.163f);
    const auto& pset = DrawTestFirst(box, "PSet");
    EXPECT_NEAR(pset.args[0], first.X, 1e-4);
    EXPECT_NEAR(pset.args[1], -first.Y, 1e-4);
    EXPECT_NEAR(box.calls.back().args[0], last.X, 1e-3);
    EXPECT_NEAR(box.calls.back().args[1], -last.Y, 1e-3);
    // A colour other than -1 is kept, so the caller gets back its own 1 and not the record's
    // 0x123456.
    EXPECT_EQ(colour, 1);
}

TEST(GeometryDraw, EllipsesBySegmentsEndAtTheEndAngleAndFlatOnesDrawNothing)
{
    cGeometry g;
    RecordingPictureBox box;
    g.DrawEllipseBySegments(box, DrawTestEllipse(0, 360, 32), 13, -1, 0);
    ASSERT_FALSE(box.calls.empty());
    // At 360 degrees the curve is back at the major vertex, centre plus a along x, which is (5,
    // 0).
    EXPECT_NEAR(box.calls.back().args[0], 5, 1e-4);
    EXPECT_NEAR(box.calls.back().args[1], 0, 1e-4);
    RecordingPictureBox flat;
    GeoEllipse E = DrawTestEllipse(0, 360, 32);
    // Both foci and the curve point now coincide, so the distances to the foci add up to 0 and
    // there is no axis to draw along.
    E.OnCurve = E.Focus1; // a = 0
    E.Focus2 = E.Focus1;
    g.DrawEllipseBySegments(flat, E, 13, -1, 0);
    int16_t mode = 13;
    int32_t colour = -1;
    g.DrawEllipseByTurns(flat, E, mode, colour);
    // Counts drawing calls and leaves pen settings out, so either routine may set the pen before
    // it finds the ellipse flat.
    EXPECT_EQ(DrawTestCount(flat, "PSet") + DrawTestCount(flat, "LineTo"), 0);
}

TEST(GeometryDraw, ATextSelectsItsFontPrintsAboveItsPointAndRestoresTheFont)
{
    struct Case {
        float height, angle;
        QString fontName;
        double wantHeight, wantWidth, wantEscapement;
        QString wantFace;
    };
    // The width is three quarters of the height, both passed as negatives: 20 gives -20 and -15. A
    // height as small as 0.2 gives -1 and -1, not 0. The angle becomes whole tenths of a degree:
    // 30.25 gives 302 and -45.5 gives -455. An empty font name falls back to "Arial Black".
    const Case cases[] = {
        {20, 30.25f, "Arial", -20, -15, 302, "Arial"},
        {0.2f, 0, "", -1, -1, 0, "Arial Black"},
        {20, -45.5f, "Courier", -20, -15, -455, "Courier"},
    };
    for (const Case& c : cases) {
        cGeometry g;
        RecordingPictureBox box;
        // A face that none of the cases uses, so the restoring SelectFont at the end can be
        // recognised by it.
        box.font.FaceName = "Old";
        GeoText T;
        T.Position = g.MakePoint(4, 6);
        T.Height = c.height;
        T.Angle = c.angle;
        T.Text = "ABC";
        T.Attr.FontName = c.fontName;
        T.Attr.Color = 77;
        // T is changed by the call: it gets back the face really used and the measured width, both
        // checked below.
        g.DrawTextEntity(box, T, 10, -1);
        // The new font has to be selected before Print and the old one put back after it;
        // otherwise later output on the same box would keep this text's font. Print has no colour
        // argument here, so ForeColor carries the colour.
        EXPECT_EQ(box.Names(), (std::vector<std::string>{"DrawMode", "SelectFont", "ForeColor", "CurrentX", "CurrentY",
                                                         "Print", "SelectFont"}));
        const auto& font = box.calls[1];
        EXPECT_EQ(font.args, (std::vector<double>{c.wantHeight, c.wantWidth, c.wantEscapement, 0, 0}))
            << c.height;
        EXPECT_EQ(font.text, c.wantFace);
        EXPECT_EQ(T.Attr.FontName, c.wantFace);
        EXPECT_EQ(box.calls[0].args[0], 10);
        EXPECT_EQ(box.calls[2].args[0], 77);
        EXPECT_EQ(box.calls[3].args[0], 4);
        // Printing starts one text height above the insertion point. For height 20 at Y 6 that is
        // 26, recorded as -26.
        EXPECT_FLOAT_EQ(float(box.calls[4].args[0]), -(6 + c.height));
        EXPECT_EQ(box.calls[5].text, "ABC");
        EXPECT_EQ(T.WidthFactor, 3); // the double's TextWidth: a unit a character
        EXPECT_EQ(box.calls[6].text, "Old");
        EXPECT_EQ(box.font.FaceName, "Old");
    }
}

TEST(GeometryDraw, LinesFacesAndPolyLinesDrawTheirChains)
{
    cGeometry g;
    GeoLine L = g.MakeLine(1, 2, 3, 4);
    L.Attr.DrawWidth = 5;
    RecordingPictureBox lineBox;
    // Colour and width are decided separately: 0xFF overrides the record's colour, while width 0
    // still takes the record's 5.
    g.DrawLineEntity(lineBox, L, 13, 0xFF, 0);
    EXPECT_EQ(lineBox.Names(), (std::vector<std::string>{"DrawWidth", "DrawMode", "DrawStyle", "Line"}));
    EXPECT_EQ(lineBox.calls[0].args[0], 5);
    EXPECT_EQ(lineBox.calls[3].args, (std::vector<double>{1, -2, 3, -4, 0xFF}));

    GeoFace F;
    F.V1 = g.MakePoint(0, 0);
    F.V2 = g.MakePoint(1, 0);
    F.V3 = g.MakePoint(0, 1);
    F.Attr.Color = 3;
    RecordingPictureBox faceBox;
    g.DrawFaceEntity(faceBox, F, 13, -1, 1);
    // An ASSERT, because the checks below index calls 3 to 5, which follow one round of pen
    // settings shared by all three sides.
    ASSERT_EQ(DrawTestCount(faceBox, "Line"), 3);
    EXPECT_EQ(faceBox.calls[3].args, (std::vector<double>{0, 0, 1, 0, 3}));
    EXPECT_EQ(faceBox.calls[4].args, (std::vector<double>{1, 0, 0, -1, 3}));
    // The third side returns to V1 and closes the face. A negated zero Y is -0, which compares
    // equal to 0.
    EXPECT_EQ(faceBox.calls[5].args, (std::vector<double>{0, -1, 0, 0, 3}));

    GeoPolyLine P;
    // A single vertex has no segment, so it shows up as one point and no line.
    P.Points = {g.MakePoint(2, 3)};
    RecordingPictureBox polyBox;
    g.DrawPolyLineEntity(polyBox, P, 13, -1, 0);
    EXPECT_EQ(DrawTestCount(polyBox, "PSet"), 1);
    EXPECT_EQ(DrawTestCount(polyBox, "LineTo"), 0);
    P.Points.push_back(g.MakePoint(5, 6));
    P.Points.push_back(g.MakePoint(7, 8));
    RecordingPictureBox polyBox3;
    g.DrawPolyLineEntity(polyBox3, P, 13, -1, 0);
    EXPECT_EQ(DrawTestCount(polyBox3, "LineTo"), 2);
    // Three vertices make one PSet and two LineTo, so the last call reaches (7, 8). The colour is
    // 0 because -1 asks for the record's own and the record was left at its default.
    EXPECT_EQ(polyBox3.calls.back().args, (std::vector<double>{7, -8, 0}));
}

TEST(GeometryDraw, ASplineIsDrawnFromItsFirstCurvePointWithoutAPoint)
{
    cGeometry g;
    GeoSpline S;
    S.Points = {g.MakePoint(0, 0), g.MakePoint(1, 1), g.MakePoint(2, 0)};
    RecordingPictureBox box;
    g.DrawSplineEntity(box, S, 13, -1, 0);
    EXPECT_EQ(DrawTestCount(box, "PSet"), 0);
    EXPECT_EQ(DrawTestCount(box, "LineTo"), 19);
    // The curve starts by moving the current position to its first point, where polylines and
    // ellipses use a PSet; the LineTo calls then go on from there.
    EXPECT_EQ(DrawTestFirst(box, "CurrentX").args[0], 0);
    EXPECT_NEAR(box.calls.back().args[0], 2, 1e-4);
    // The last stroke ends on the last of the three given points, (2, 0).
    EXPECT_NEAR(box.calls.back().args[1], 0, 1e-4);

    // Two points are too few for a spline, and the box then gets no call at all, pen settings
    // included.
    S.Points.pop_back();
    RecordingPictureBox two;
    g.DrawSplineEntity(two, S, 13, -1, 0);
    EXPECT_TRUE(two.calls.empty());
}
