// The ellipse renderer and its outline generator, styled outlines, regular
// polygons and boxes, the vertex collector and the polygon record.
#include "PaintView.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cAutoOSnap.h"
#include "control/store/cModSxd1.h"

#include <cmath>
#include <limits>

namespace {

// Fixture for drawing ellipses, styled outlines, polygons and boxes through s2. Tests read the
// result from rec, whose lists grow with each draw, so a second count in the same test needs a
// clear first. An attribute of -1 asks for a pick instead of a drawing, and it comes back as -2
// when the outline is caught.
struct Ellipses : PaintView {
    // Points are multiplied as rows, so a shift belongs in row 3: m(3, 1) moves x and m(3, 2)
    // moves y.
    LibMath::Matrix Identity()
    {
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return m;
    }
    // An ellipse drawn through the entry; returns atr afterwards.
    int16_t Draw(float x, float y, float a, float b, int16_t atr = 3, int16_t style = 0, int16_t divide = 0,
                 int16_t transf = 0, LibMath::Matrix m = {}, int16_t range = 0)
    {
        // A default argument cannot call a non-static member function, so the empty matrix stands
        // for "no transform given" and is filled in here.
        if (m.Empty())
            m = Identity();
        // The box corners go in with the greater one first. For (10, 10) with radii 4 and 2 they
        // are (14, 12) and (6, 8), which lets ExtentsMode see that they come back in ascending
        // order.
        float bx1 = x + a, by1 = y + b, bx2 = x - a, by2 = y - b;
        ex1 = bx1, ey1 = by1, ex2 = bx2, ey2 = by2;
        int16_t pax = 1, dxf = 0;
        // SxdEllipse changes atr and the four extents in place. The extents are members so that a
        // test can still read them after the call, and atr is handed back as the result.
        s2->SxdEllipse(x, y, a, b, bx1, by1, bx2, by2, atr, pax, style, ex1, ey1, ex2, ey2, transf, m, range, divide,
                       dxf, {}, "k");
        return atr;
    }
    float ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0;
};

} // namespace

// The number of sides depends on the mode: 60 in plain drawing, 72 with where at 1 or with D3On
// set.
TEST_F(Ellipses, SidesAndCulling)
{
    Draw(50, 40, 10, 5);
    EXPECT_EQ(rec.lines.size(), 60u);
    rec.lines.clear();
    rec.where = 1;
    Draw(50, 40, 10, 5);
    EXPECT_EQ(rec.lines.size(), 72u);
    rec.lines.clear();
    rec.where = 0;
    s2->D3On = 1;
    Draw(50, 40, 10, 5);
    EXPECT_EQ(rec.lines.size(), 72u);
    // The 3D counter rises with the sides, 72 for 72, so no side went out by the flat route alone.
    EXPECT_EQ(rec.d3, 72);
    s2->D3On = 0;

    // Wholly outside the shown window: skipped in plain drawing only.
    rec.lines.clear();
    // The ellipse spans 490 to 510 and 395 to 405, far from the shown window.
    Draw(500, 400, 10, 5);
    EXPECT_TRUE(rec.lines.empty());
    rec.where = 2;
    Draw(500, 400, 10, 5);
    EXPECT_EQ(rec.lines.size(), 60u); // kept for the capture
    rec.lines.clear();
    rec.where = 0;
    // The culling must not swallow a division: with divide at 4 the same far ellipse still yields
    // its four points.
    Draw(500, 400, 10, 5, 3, 0, 4);
    EXPECT_EQ(rec.lines.size(), 4u); // the division still marks its points
}

// With four sides the corners fall on 0, 90, 180 and 270 degrees, so they can be checked exactly:
// (2, 0), (0, 3), (-2, 0), (0, -3).
TEST_F(Ellipses, FourSidesThroughTheAxisPoints)
{
    float fx = 0, fy = 0, a = 2, b = 3, n = 4, e = 0;
    int16_t tr = 0, atr = 1, pax = 0, style = 0, range = 0;
    s2->ShowPolygonEllipse(fx, fy, a, b, tr, Identity(), n, atr, pax, style, {}, "", range, e, e, e, e);
    ASSERT_EQ(rec.lines.size(), 4u);
    // A pen width of 0 is raised to 1 in the caller's own variable.
    EXPECT_EQ(pax, 1);
    const float want[4][2] = {{2, 0}, {0, 3}, {-2, 0}, {0, -3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(rec.lines[i].x1, want[i][0], 1e-5);
        EXPECT_NEAR(rec.lines[i].y1, want[i][1], 1e-5);
    }
    // The last side has to end where the first began, or the outline would stay open.
    EXPECT_NEAR(rec.lines[3].x2, 2, 1e-5);
    EXPECT_NEAR(rec.lines[3].y2, 0, 1e-5);
}

// Three ways of collecting while the outline is walked: mode 3 gives the area and the vertices,
// mode 4 the perimeter, and SetPolygDivIsOn the string for exploding. The mode is set before the
// walk and the result fetched after it.
TEST_F(Ellipses, AreaPerimeterAndExplodeString)
{
    float fx = 0, fy = 0, a = 2, b = 3, n = 60, e = 0;
    int16_t tr = 0, atr = 1, pax = 1, style = 0, range = 0;
    s2->SetMakeVertEllipse(3, 0);
    s2->ShowPolygonEllipse(fx, fy, a, b, tr, Identity(), n, atr, pax, style, {}, "", range, e, e, e, e);
    float area = 0;
    std::string vertices;
    s2->GetAreaEllipse(area, vertices);
    // This is pi * 2 * 3, the area of the true ellipse. The 60 sided polygon inscribed in it would
    // give only about 18.815, so the value cannot be a sum over the sides.
    EXPECT_NEAR(area, 18.8495559, 1e-5);
    EXPECT_EQ(vertices.size(), 16u + 59 * 8); // both ends of the first side, then one end a side
    // Collecting is over by now, so the next measurement must call SetMakeVertEllipse again before
    // it draws.
    EXPECT_EQ(s2->MakeVertOn, 0);
    s2->SetMakeVertEllipse(4, 0);
    s2->ShowPolygonEllipse(fx, fy, a, b, tr, Identity(), n, atr, pax, style, {}, "", range, e, e, e, e);
    s2->GetAreaEllipse(area, vertices);
    // The perimeter is taken as pi * (a + b), here pi * 5. That is exact for a circle and an
    // approximation otherwise: the true length for radii 2 and 3 is about 15.865.
    EXPECT_NEAR(area, 15.7079632, 1e-5);

    std::string exploded;
    s2->SetPolygDivIsOn(2, exploded);
    s2->ShowPolygonEllipse(fx, fy, a, b, tr, Identity(), n, atr, pax, style, {}, "", range, e, e, e, e);
    // The mode goes back to 0 before the string is checked, which also keeps later outlines from
    // being collected.
    s2->SetPolygDivIsOn(0, exploded);
    // Sixty sides of 8 bytes. The string has no extra starting point, unlike the vertices above
    // with their 488 bytes.
    EXPECT_EQ(exploded.size(), 480u);
}

// The area of a transformed ellipse is the one of the outline it draws:
// its own area times the matrix's change of area, whatever the turn or
// mirror.
TEST_F(Ellipses, TheAreaOfATransformedEllipseIsTheDrawnOnes)
{
    struct Case {
        const char* name;
        float m11, m12, m21, m22;
        double area;
    };
    const double own = 18.8495559; // radii 2 and 3
    // The factor is the size of the determinant without its sign. The turn gives 0 * 0 - 1 * -1 =
    // 1, the mirror -1 and so still 1, the scalings 4 and 6, and the shear 1 * 1 - 0.5 * 0 = 1.
    for (const Case& k : {Case{"turned", 0, 1, -1, 0, own}, Case{"mirrored", -1, 0, 0, 1, own},
                          Case{"scaled by 2", 2, 0, 0, 2, 4 * own}, Case{"scaled by 2 and 3", 2, 0, 0, 3, 6 * own},
                          Case{"sheared", 1, 0.5f, 0, 1, own}}) {
        LibMath::Matrix m = Identity();
        // The shift by 5 in row 3 is there to show that moving the ellipse leaves its area alone.
        m(1, 1) = k.m11, m(1, 2) = k.m12, m(2, 1) = k.m21, m(2, 2) = k.m22, m(3, 1) = 5;
        float fx = 0, fy = 0, a = 2, b = 3, n = 60, e = 0;
        // The matrix counts only with tr at 1.
        int16_t tr = 1, atr = 1, pax = 1, style = 0, range = 0;
        s2->SetMakeVertEllipse(3, 0);
        s2->ShowPolygonEllipse(fx, fy, a, b, tr, m, n, atr, pax, style, {}, "", range, e, e, e, e);
        float area = 0;
        std::string vertices;
        s2->GetAreaEllipse(area, vertices);
        EXPECT_NEAR(area, k.area, 1e-4) << k.name;
    }
}

// A pick walks the sides in order and must stop at the first one caught; going on could only
// repeat the hit.
TEST_F(Ellipses, APickStopsAtTheSideItCaught)
{
    // The recorder reports a hit at the fifth side tested.
    rec.hitAt = 5;
    float fx = 50, fy = 40, a = 10, b = 5, n = 60, e = 0;
    int16_t tr = 0, atr = -1, pax = 1, style = 0, range = 0;
    s2->ElClipOn = 1;
    // The clip box holds the whole ellipse, 40 to 60 by 35 to 45, so no side is dropped before it
    // reaches the pick test.
    s2->ElClipX1 = 0;
    s2->ElClipY1 = 0;
    s2->ElClipX2 = 100;
    s2->ElClipY2 = 75;
    s2->ShowPolygonEllipse(fx, fy, a, b, tr, Identity(), n, atr, pax, style, {}, "", range, e, e, e, e);
    EXPECT_EQ(atr, -2);
    // Five tests and not 60: the walk ended with the hit.
    EXPECT_EQ(rec.selects, 5);
    s2->ElClipOn = 0;
}

// The ellipse is offered to the snap as one object, although it is drawn as 60 segments that could
// have registered one by one.
TEST_F(Ellipses, OneSnapCandidateOfTypeFive)
{
    in->Prop().oAutoOSnap = std::make_shared<cAutoOSnap>();
    in->Prop().AutoOSnap(7);
    Draw(50, 40, 10, 5);
    ASSERT_EQ(in->Prop().oAutoOSnap->Objects().size(), 1u);
    const OsnapObject& o = in->Prop().oAutoOSnap->Objects()[0];
    EXPECT_EQ(o.ObjectType, 5);
    // The candidate carries the bounding box: 50 - 10 on the left and 40 + 5 at the top.
    EXPECT_FLOAT_EQ(o.Minx, 40);
    EXPECT_FLOAT_EQ(o.Maxy, 45);
    // The caller's snap mode must be the same after the drawing as before it.
    EXPECT_EQ(in->Prop().AutoOSnap(), 7);
    EXPECT_EQ(rec.lines.size(), 60u);
}

// With range at 1 the call reports the box of the ellipse through the four extents, with or
// without a matrix.
TEST_F(Ellipses, ExtentsMode)
{
    // Without a transform: the first box, in order.
    Draw(10, 10, 4, 2, 3, 0, 0, 0, {}, 1);
    // The corners went in as (14, 12) and (6, 8) and return with the smaller one first.
    EXPECT_FLOAT_EQ(ex1, 6);
    EXPECT_FLOAT_EQ(ey1, 8);
    EXPECT_FLOAT_EQ(ex2, 14);
    EXPECT_FLOAT_EQ(ey2, 12);
    // A translation moves it.
    LibMath::Matrix m = Identity();
    m(3, 1) = 5;
    m(3, 2) = -1;
    Draw(10, 10, 4, 2, 3, 0, 0, 1, m, 1);
    // The first box moved by (5, -1): 6 + 5 = 11 and 8 - 1 = 7.
    EXPECT_FLOAT_EQ(ex1, 11);
    EXPECT_FLOAT_EQ(ey1, 7);
    EXPECT_FLOAT_EQ(ex2, 19);
    EXPECT_FLOAT_EQ(ey2, 11);
    // A quarter turn: the extents of the turned polygon.
    int16_t status = 0;
    // The turn replaces whatever m held, so the shift set above plays no part in the next box.
    LibMath::MatRotateAbout(90, 0, 0, status, m);
    Draw(10, 10, 4, 2, 3, 0, 0, 1, m, 1);
    // A quarter turn takes (x, y) to (-y, x). The centre goes to (-10, 10) and the radii change
    // places, which gives -10 - 2 and -10 + 2 in x, and 10 - 4 and 10 + 4 in y.
    EXPECT_NEAR(ex1, -12, 1e-3);
    EXPECT_NEAR(ex2, -8, 1e-3);
    EXPECT_NEAR(ey1, 6, 1e-3);
    EXPECT_NEAR(ey2, 14, 1e-3);
}

// Equal radii are drawn with one circle call, even under a matrix, as long as no line style asks
// for separate sides.
TEST_F(Ellipses, CirclesStayCircles)
{
    LibMath::Matrix m = Identity();
    m(1, 1) = 2; // x scaled by 2
    Draw(10, 10, 1, 1, 3, 0, 0, 1, m);
    ASSERT_EQ(rec.circles.size(), 1u);
    // The centre passes through the matrix, x going from 10 to 20, and the radius grows from 1 to
    // 2 with it.
    EXPECT_FLOAT_EQ(rec.circles[0][0], 20);
    EXPECT_FLOAT_EQ(rec.circles[0][2], 2);
    EXPECT_TRUE(rec.lines.empty());
    // A styled circle (no table here: plain sides) is a polygon of 60 sides.
    rec.circles.clear();
    Draw(10, 10, 1, 1, 3, 2);
    EXPECT_TRUE(rec.circles.empty());
    EXPECT_EQ(rec.lines.size(), 60u);
}

TEST_F(Ellipses, DivisionMarkers)
{
    Draw(50, 40, 10, 5, 3, 0, 1);
    // A division into one part has no dividing points, and the ellipse itself is not drawn either.
    EXPECT_TRUE(rec.lines.empty());
    Draw(50, 40, 10, 5, 3, 0, 4);
    ASSERT_EQ(rec.lines.size(), 4u);
    // A marker is a segment of length 0, so both of its ends are the same point.
    for (const auto& l : rec.lines) {
        EXPECT_FLOAT_EQ(l.x1, l.x2);
        EXPECT_FLOAT_EQ(l.y1, l.y2);
    }
    EXPECT_FALSE(s->GetExplodeStr().empty());
    // The division lasts for one drawing. Left set, it would turn the next ellipse into markers
    // too.
    EXPECT_EQ(s2->DivEll, 0);
}

// In SVG output equal radii give one circle element. Unequal ones push their sides as points, 60
// of them, and close with a single polyline.
TEST_F(Ellipses, SvgCircleAndPolyline)
{
    in->Dim().WriteToSVG = true;
    Draw(10, 10, 2, 2);
    EXPECT_EQ(rec.svgCircles, 1);
    EXPECT_EQ(rec.svgFill, -1);
    EXPECT_EQ(rec.svgPolylines, 0);
    Draw(10, 10, 3, 2);
    EXPECT_EQ(rec.svgPushes, 60);
    EXPECT_EQ(rec.svgPolylines, 1);
    // Still the count of the first drawing: the ellipse did not go out as a circle as well.
    EXPECT_EQ(rec.svgCircles, 1);
    in->Dim().WriteToSVG = false;
}

// With the last argument of passelxym at 1, a caught ellipse leaves its own measures in the
// selection box in place of corners: first the centre (50, 40), then the radii (10, 5).
TEST_F(Ellipses, APickedCircleReportsItselfInOnlyCircleMode)
{
    s2->passelxym(0, 100, 0, 75, 1);
    rec.hitAt = 1;
    EXPECT_EQ(Draw(50, 40, 10, 5, -1), -2);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    s->GetSelectBoxBounds(x1, y1, x2, y2);
    EXPECT_FLOAT_EQ(x1, 50);
    EXPECT_FLOAT_EQ(y1, 40);
    EXPECT_FLOAT_EQ(x2, 10);
    EXPECT_FLOAT_EQ(y2, 5);
}

// DXF output keeps a circle as one entity and breaks an ellipse into 60 lines. The calls go
// straight to SxdEllipse because Draw passes dxf as 0.
TEST_F(Ellipses, DxfCircleAndLines)
{
    LibMath::Matrix m = Identity();
    float x = 10, y = 10, a = 2, b = 2, bx1 = 8, by1 = 8, bx2 = 12, by2 = 12, e1 = 8, f1 = 8, e2 = 12, f2 = 12;
    int16_t atr = 3, pax = 1, style = 0, tr = 0, range = 0, divide = 0, dxf = 1;
    s2->SxdEllipse(x, y, a, b, bx1, by1, bx2, by2, atr, pax, style, e1, f1, e2, f2, tr, m, range, divide, dxf, {}, "");
    ASSERT_EQ(rec.dxfCircles.size(), 1u);
    EXPECT_FLOAT_EQ(rec.dxfCircles[0][2], 2);
    EXPECT_TRUE(rec.dxfLines.empty());
    // Radii 2 and 1 are no longer a circle, so the same call now has to write lines.
    b = 1;
    s2->SxdEllipse(x, y, a, b, bx1, by1, bx2, by2, atr, pax, style, e1, f1, e2, f2, tr, m, range, divide, dxf, {}, "");
    EXPECT_EQ(rec.dxfLines.size(), 60u);
    // The vertex mode must be off again after the export, or the next outline would still be
    // collected.
    EXPECT_EQ(s2->MakeVertOn, 0);
    // While the walk repaints, no DXF output.
    rec.dxfLines.clear();
    in->Dim().RePaintOn = true;
    s2->SxdEllipse(x, y, a, b, bx1, by1, bx2, by2, atr, pax, style, e1, f1, e2, f2, tr, m, range, divide, dxf, {}, "");
    EXPECT_TRUE(rec.dxfLines.empty());
    in->Dim().RePaintOn = false;
}

// Under a shear, with radii of 0.01 and 0.02, the pick is decided by the centre against the box
// from 9 to 10 in both directions. The point (10, 10) lies on the corner of the box and counts as
// inside; (11, 10) is outside and leaves the attribute at -1.
TEST_F(Ellipses, ASmallTransformedEllipseIsOnlyPickedByItsCentre)
{
    LibMath::Matrix m = Identity();
    m(2, 1) = 0.5f; // a shear
    s2->passelxym(9, 10, 9, 10, 0);
    EXPECT_EQ(Draw(10, 10, 0.01f, 0.02f, -1, 0, 0, 1, m), -2);
    EXPECT_EQ(Draw(11, 10, 0.01f, 0.02f, -1, 0, 0, 1, m), -1);
}

// ---- Styled outlines ---------------------------------------------------------------------------

TEST_F(Ellipses, DegreesToXY)
{
    float x = 0, y = 0;
    cModSxd2::DegreesToXY(10, 20, 0, 3, 2, x, y);
    EXPECT_NEAR(x, 10, 1e-5);
    EXPECT_NEAR(y, 18, 1e-5);
    cModSxd2::DegreesToXY(10, 20, 90, 3, 2, x, y);
    EXPECT_NEAR(x, 13, 1e-5);
    EXPECT_NEAR(y, 20, 1e-5);
}

TEST_F(Ellipses, StyledCircleOpensWithADotAtItsLowestPoint)
{
    // A positive length is a dash and a negative one a gap. Style 1 repeats after 1 unit and style
    // 2 after 3.
    SetStyles({{0.5f, -0.5f}, {1.0f, -2.0f}});
    // The radius makes the perimeter 10, so style 1 fits exactly ten times.
    const float r = static_cast<float>(10 / (2 * 3.14159265358979));
    // A result of -1 means the outline is done; 0 means nothing was drawn and the caller has to
    // draw it plain.
    EXPECT_EQ(s2->DrawStyleEllipse(0, 0, r, r, 60, 3, 1, 1, 0, Identity()), -1);
    ASSERT_FALSE(rec.linesEx.empty());
    // The first piece has length 0: a dot at angle 0, the lowest point.
    EXPECT_NEAR(rec.linesEx[0].x1, 0, 1e-4);
    EXPECT_NEAR(rec.linesEx[0].y1, -r, 1e-4);
    EXPECT_FLOAT_EQ(rec.linesEx[0].x1, rec.linesEx[0].x2);
    // The pieces are already cut to the pattern, so they go out solid. Passing the style on would
    // have them dashed a second time.
    EXPECT_EQ(rec.linesEx[0].style, 0);
    // Ten dashes of 0.5, each longer than a side (10 / 60): chords of a side.
    const size_t pieces = rec.linesEx.size();
    // A side is about 0.167 long, so a dash of 0.5 covers three of them and becomes three chords.
    // Ten dashes give 30 pieces, and two more pieces are added, one of them the opening dot.
    EXPECT_EQ(pieces, 2 + 10 * 3u);

    // Pattern 3 on perimeter 10: a dash of 0.5 opens the outline.
    rec.linesEx.clear();
    // Three patterns of 3 fill 9 of the 10 units. Half of the remaining 1 opens the outline, which
    // is why the first dash is 0.5 long and not 1.
    EXPECT_EQ(s2->DrawStyleEllipse(0, 0, r, r, 60, 3, 1, 2, 0, Identity()), -1);
    float first = 0;
    // The opening dash is again spread over three chords. A chord is a little shorter than its
    // arc, hence the wide tolerance.
    for (size_t i = 0; i < 3; ++i)
        first += std::hypot(rec.linesEx[i].x2 - rec.linesEx[i].x1, rec.linesEx[i].y2 - rec.linesEx[i].y1);
    EXPECT_NEAR(first, 0.5, 0.01);
    EXPECT_EQ(s2->DrawStyleEllipse(0, 0, r, r, 60, 3, 1, 3, 0, Identity()), 0); // beyond the table
}

// The point arrays count from 1 and element 0 is only a filler, so four entries describe three
// points and two sides.
TEST_F(Ellipses, ShapeDashesBendRoundCornersAndBothEndsGetDots)
{
    SetStyles({{3.0f, -1.0f}});
    // An open polyline (0,0)-(4,0)-(4,4): 8 long, pattern 4, two patterns, rest 0.
    const std::vector<float> x = {0, 0, 4, 4}, y = {0, 0, 0, 4};
    EXPECT_EQ(s2->DrawStyleShape(x, y, 2, 1, 1, 0, Identity(), 0, 0), -1);
    // dot, dash 0..3, dash 4..7 bent round the corner (two pieces), dot, end dots.
    ASSERT_EQ(rec.linesEx.size(), 7u);
    EXPECT_NEAR(rec.linesEx[1].x2, 3, 1e-5);
    EXPECT_NEAR(rec.linesEx[2].x1, 4, 1e-5); // second dash starts on the corner...
    EXPECT_NEAR(rec.linesEx[2].y1, 0, 1e-5);
    EXPECT_NEAR(rec.linesEx[3].y2, 3, 1e-5); // ...and goes up the second side
    EXPECT_FLOAT_EQ(rec.linesEx[5].x1, 0);
    EXPECT_FLOAT_EQ(rec.linesEx[5].x2, 0);
    EXPECT_FLOAT_EQ(rec.linesEx[6].x1, 4);
    EXPECT_FLOAT_EQ(rec.linesEx[6].y1, 4);

    // A closed shape whose last point is its first is not extended.
    rec.linesEx.clear();
    const std::vector<float> cx = {0, 0, 4, 4, 0, 0}, cy = {0, 0, 0, 4, 4, 0};
    // The last two arguments are -1 for a closed shape; the open one above passed 0.
    EXPECT_EQ(s2->DrawStyleShape(cx, cy, 2, 1, 1, 0, Identity(), -1, -1), -1);
    EXPECT_FLOAT_EQ(rec.linesEx.back().x1, 0);
    EXPECT_FLOAT_EQ(rec.linesEx.back().y1, 0);
    EXPECT_EQ(cx.size(), 6u);
    // Without its closing point the shape is closed by a copy of the first:
    // the same outline, the same dashes.
    const auto closedDashes = rec.linesEx;
    rec.linesEx.clear();
    EXPECT_EQ(s2->DrawStyleShape({0, 0, 4, 4, 0}, {0, 0, 0, 4, 4}, 2, 1, 1, 0, Identity(), -1, -1), -1);
    ASSERT_EQ(rec.linesEx.size(), closedDashes.size());
    for (size_t i = 0; i < closedDashes.size(); ++i) {
        EXPECT_FLOAT_EQ(rec.linesEx[i].x2, closedDashes[i].x2) << i;
        EXPECT_FLOAT_EQ(rec.linesEx[i].y2, closedDashes[i].y2) << i;
    }
    // Not styled: nothing drawn, the caller draws it plain.
    EXPECT_EQ(s2->DrawStyleShape(x, y, 2, 1, 5, 0, Identity(), 0, 0), 0);
    // One point after the filler makes no side, so there is nothing to style.
    EXPECT_EQ(s2->DrawStyleShape({0, 1}, {0, 1}, 2, 1, 1, 0, Identity(), 0, 0), 0);
}

// The pattern is 0.002 long on an outline of 2, which would mean a thousand repeats. The sides are
// drawn whole instead, yet the result is still -1, so the caller must not draw them again.
TEST_F(Ellipses, ATinyShapeIsDrawnPlain)
{
    SetStyles({{0.001f, -0.001f}});
    const std::vector<float> x = {0, 0, 1, 1}, y = {0, 0, 0, 1};
    EXPECT_EQ(s2->DrawStyleShape(x, y, 2, 1, 1, 0, Identity(), 0, 0), -1);
    ASSERT_EQ(rec.linesEx.size(), 4u); // two plain sides and the end dots
    EXPECT_FLOAT_EQ(rec.linesEx[0].x2, 1);
}

// ---- Polygons and boxes ---------------------------------------------------------------------------

TEST_F(Ellipses, BoxesAndPolygons)
{
    float r = 0;
    int16_t atr = 2;
    // First argument 1: a box between the opposite corners (1, 2) and (5, 5), walked up the left
    // side first.
    s2->MakeShowPolygon(1, 0, 5, 5, 1, 2, r, 4, atr, {}, "");
    ASSERT_EQ(rec.lines.size(), 4u);
    const float corners[4][2] = {{1, 2}, {1, 5}, {5, 5}, {5, 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rec.lines[i].x1, corners[i][0]);
        EXPECT_FLOAT_EQ(rec.lines[i].y1, corners[i][1]);
    }

    rec.lines.clear();
    r = 1;
    s2->MakeShowPolygon(0, 0, 0, 0, 3, 4, r, 6, atr, {}, "");
    // The radius is the distance between the two points, 5 for (3, 4), and it replaces the 1 that
    // was passed in.
    EXPECT_FLOAT_EQ(r, 5);
    ASSERT_EQ(rec.lines.size(), 6u);
    EXPECT_NEAR(rec.lines[5].x2, 5, 1e-4);
    EXPECT_NEAR(rec.lines[5].y2, 0, 1e-4);

    // Both points are the same here, so the radius of 1 is kept. The perimeter is 2 * pi to float
    // accuracy, so it comes from the radius and not from adding up sides.
    s2->SetMakeVertEllipse(4, 0);
    r = 1;
    s2->MakeShowPolygon(0, 0, 0, 0, 0, 0, r, 1, atr, {}, "");
    float area = 0;
    std::string v;
    s2->GetAreaEllipse(area, v);
    EXPECT_FLOAT_EQ(area, 6.28318530717958f);
}

TEST_F(Ellipses, ApiCircleAndErasing)
{
    s2->ElClipOn = 1;
    float r = 2;
    int16_t atr = 3;
    // With ElClipOn set and 60 sides, the outline goes out as one circle call and no segments.
    s2->MakeShowPolygon(0, 0, 10, 10, 0, 0, r, 60, atr, {}, "");
    EXPECT_EQ(rec.circles.size(), 1u);
    EXPECT_TRUE(rec.lines.empty());
    rec.bakRnd = 3; // the background colour: erased as a circle and a polygon
    s2->MakeShowPolygon(0, 0, 10, 10, 0, 0, r, 60, atr, {}, "");
    EXPECT_EQ(rec.circles.size(), 2u);
    EXPECT_EQ(rec.lines.size(), 60u);
    s2->ElClipOn = 0;
}

// The centre and the second point coincide, so the radius stays 2 and the polygon lies well inside
// the pick box. The hit at the third side ends the walk with five sides untested.
TEST_F(Ellipses, APolygonPickStopsAtTheThirdSide)
{
    s2->ElClipOn = 1;
    s2->ElClipX1 = -100;
    s2->ElClipY1 = -100;
    s2->ElClipX2 = 100;
    s2->ElClipY2 = 100;
    rec.hitAt = 3;
    float r = 2;
    int16_t atr = -1;
    s2->MakeShowPolygon(0, 0, 0, 0, 0, 0, r, 8, atr, {}, "");
    EXPECT_EQ(atr, -2);
    EXPECT_EQ(rec.selects, 3);
    s2->ElClipOn = 0;
}

// The cursor is at (5, 0). The right and bottom sides meet there and are left out, because the
// cross hair already covers them.
TEST_F(Ellipses, RubberBandBoxLeavesTheCursorSidesToTheCrossHair)
{
    s2->ShowRectWithCross(0, 10, 5, 0, 1);
    ASSERT_EQ(rec.lines.size(), 2u);
    EXPECT_FLOAT_EQ(rec.lines[0].x1, 0); // left
    EXPECT_FLOAT_EQ(rec.lines[0].x2, 0);
    EXPECT_FLOAT_EQ(rec.lines[1].y1, 10); // top
    EXPECT_FLOAT_EQ(rec.lines[1].y2, 10);
}

// The polygon record is checked by its traces in the store: the last record string changes and
// objpoi moves on with each write.
TEST_F(Ellipses, WriteSxdPolygonWritesItsRecord)
{
    const float before = s->objpoi;
    const std::string lastBefore = s->GetLastRecStr();
    s->WriteSxdPolygon(0, 0, 0, 1, 0, 1, 6, {});
    EXPECT_NE(s->GetLastRecStr(), lastBefore);
    EXPECT_GT(s->objpoi, before);
    s->WriteSxdPolygon(1, 0, 0, 2, 3, 0, 0, {});
    EXPECT_GT(s->objpoi, before + 1);
}

// The collector chains segments into one run of points, 8 bytes a point. The first segment stores
// both ends, and a later one adds only the end that is new, whichever way round it is given.
TEST_F(Ellipses, TheVertexCollector)
{
    cModKelo& kelo = in->Commands();
    int16_t mode = 1;
    std::string v;
    kelo.AddInVertexSel(mode, v, 0, 0, 0, 1, 0);
    EXPECT_EQ(v.size(), 16u);
    kelo.AddInVertexSel(mode, v, 0, 1, 0, 1, 1); // starts on the last point
    EXPECT_EQ(v.size(), 24u);
    kelo.AddInVertexSel(mode, v, 0, 2, 2, 1, 1); // ends on it
    EXPECT_EQ(v.size(), 32u);
    kelo.AddInVertexSel(mode, v, 0, 7, 7, 8, 8); // joins nothing
    // A segment that does not touch the last point breaks the chain: the mode turns to 2 and the
    // points are dropped. From then on even a segment that could start a chain is refused.
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(v.empty());
    kelo.AddInVertexSel(mode, v, 0, 0, 0, 1, 0);
    EXPECT_TRUE(v.empty());
}

// A pattern length, scale, segment end or radius that is not a number cannot
// be laid: the outline is left to the caller, who draws it solid.
TEST_F(Ellipses, LengthsThatAreNoNumbersDrawSolid)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> x = {0, 0, 4, 4}, y = {0, 0, 0, 4};
    int drawn = 0;
    auto piece = [&](float, float, float, float) { ++drawn; };
    // Twelve combinations, of which only the scale 1 with the dash 0.5 can be laid.
    for (const float scale : {nan, inf, -inf, 1.0f}) {
        for (const float dash : {nan, inf, 0.5f}) {
            SetStyles({{dash, -0.5f}});
            s2->SetLtypeScale(scale, 0);
            const bool layable = std::isfinite(scale) && std::isfinite(dash);
            rec.linesEx.clear();
            EXPECT_EQ(s2->DrawStyleEllipse(0, 0, 2, 2, 60, 3, 1, 1, 0, Identity()), layable ? -1 : 0) << scale << dash;
            EXPECT_EQ(s2->DrawStyleShape(x, y, 2, 1, 1, 0, Identity(), 0, 0), layable ? -1 : 0) << scale << dash;
            // DashWalk answers with true or false, where the two drawing calls answer with -1 or
            // 0.
            EXPECT_EQ(s2->DashWalk(1, 0, 0, 10, 0, 100, piece), layable) << scale << dash;
            if (!layable) {
                // A refusal has to come before the first piece: the caller then draws the outline
                // solid, and stray dashes would lie under it.
                EXPECT_TRUE(rec.linesEx.empty());
            }
        }
    }
    // The loop ended with the scale at 1 and this pattern is sound, so only the bad lengths below
    // can cause a refusal.
    SetStyles({{0.5f, -0.5f}});
    for (const float bad : {nan, inf}) {
        EXPECT_EQ(s2->DrawStyleEllipse(0, 0, bad, 2, 60, 3, 1, 1, 0, Identity()), 0);
        // The bad value is the x of the second point; element 0 is the filler again.
        EXPECT_EQ(s2->DrawStyleShape({0, 0, bad}, {0, 0, 4}, 2, 1, 1, 0, Identity(), 0, 0), 0);
        EXPECT_FALSE(s2->DashWalk(1, 0, 0, bad, 0, 100, piece));
        EXPECT_FALSE(s2->DashWalk(1, bad, 0, 10, 0, 100, piece));
    }
}
