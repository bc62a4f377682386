// Whether lines, arcs, ellipses and polylines cross the sides of a window,
// whether a line touches it, and in which zone a disc reaches into it.
#include "control/geometry/cGeometry.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

TEST(GeometryWindow, SidesCrossedByEachKind)
{
    const cGeometry g;
    const GeoLine window = g.MakeLine(0, 0, 10, 10);
    const GeoLine turned = g.MakeLine(10, 10, 0, 0); // the same window, corners exchanged
    struct LineRow {
        GeoLine line;
        bool crosses, touches;
    };
    const LineRow lines[] = {
        {g.MakeLine(2, 2, 8, 3), false, true},
        {g.MakeLine(-5, 5, 5, 5), true, true},
        {g.MakeLine(-5, -5, -1, 20), false, false},
        {g.MakeLine(10, 10, 20, 20), true, true},
        {g.MakeLine(-5, 12, 15, 12), false, false},
        {g.MakeLine(-5, 5, 15, 5), true, true},
    };
    for (const LineRow& r : lines) {
        for (const GeoLine& w : {window, turned}) {
            EXPECT_EQ(g.BoxCrossesLine(w, r.line), r.crosses) << r.line.P1.X << "," << r.line.P1.Y;
            EXPECT_EQ(g.LineTouchesWindow(r.line, w), r.touches) << r.line.P1.X << "," << r.line.P1.Y;
        }
    }

    struct ArcRow {
        GeoArc arc;
        bool crosses;
    };
    const ArcRow arcs[] = {
        {GeoTestArc(5, 5, 3, 0, 360), false},
        {GeoTestArc(5, 5, 6, 0, 360), true},
        {GeoTestArc(5, 5, 6, 0, 90), true},
        {GeoTestArc(5, 5, 6, 37, 53), false},   // only the part beyond the upper right corner
        {GeoTestArc(5, 5, 6, 130, 140), false}, // only the part inside by the upper left corner
        {GeoTestArc(30, 30, 2, 0, 360), false},
    };
    for (const ArcRow& r : arcs)
        EXPECT_EQ(g.BoxCrossesArc(window, r.arc), r.crosses) << r.arc.Radius << " " << r.arc.EndAngle;

    GeoEllipse crossing = GeoTestEllipse54(0, 360, 32); // a 5, b 4 about (0, 0): through the left side
    GeoEllipse inside = g.MakeEllipse(5, 5, 3, 2, 0);
    GeoEllipse away = g.MakeEllipse(30, 30, 3, 2, 0);
    EXPECT_TRUE(g.BoxCrossesEllipse(window, crossing));
    EXPECT_FALSE(g.BoxCrossesEllipse(window, inside));
    EXPECT_FALSE(g.BoxCrossesEllipse(window, away));

    EXPECT_FALSE(g.BoxCrossesPolyline(window, GeoTestPoints({{5, -5}})));
    EXPECT_TRUE(g.BoxCrossesPolyline(window, GeoTestPoints({{5, -5}, {5, 5}})));
    EXPECT_TRUE(g.BoxCrossesPolyline(window, GeoTestPoints({{-5, -5}, {-5, 5}, {5, 5}})));
    EXPECT_FALSE(g.BoxCrossesPolyline(window, GeoTestPoints({{2, 2}, {8, 8}, {2, 8}})));
}

TEST(GeometryWindow, DiscReachesTheWindowByZone)
{
    const cGeometry g;
    const GeoLine window = g.MakeLine(0, 0, 10, 10);
    struct Row {
        float x, y, r;
        int16_t zone;
        bool reaches;
    };
    const Row rows[] = {
        {-1, 5, 2, 6, true},    {-2, 5, 2, 6, false},   {5, 5, 2, 9, true},    {12, 12, 3, 1, true},
        {-1, -1, 1.5, 5, true}, {12, 5, 3, 3, true},    {12, 5, 2, 3, false},  {5, 13, 2, 7, false},
        {-1, 5, 1, 6, false},   {12, -2, 3, 2, true},   {12, -2, 2.8f, 2, false}, {-2, 12, 3, 4, true},
        {5, -1, 1, 8, false},   {5, -1, 1.5, 8, true},  {-2, -2, 2.8f, 5, false}, {5, 11, 2, 7, true},
    };
    for (const Row& r : rows) {
        int16_t zone = 0;
        EXPECT_EQ(g.CircleReachesBox(window, GeoTestArc(r.x, r.y, r.r, 0, 360), zone), r.reaches)
            << r.x << "," << r.y << " r " << r.r;
        EXPECT_EQ(zone, r.zone) << r.x << "," << r.y << " r " << r.r;
    }
}

TEST(GeometryWindow, OnlyTheRadiusSquareIsRoundedToFourBytes)
{
    // Each radius squared rounds to the 4-byte real that the corner's
    // squared distance would round to, yet lies above the distance itself:
    // the disc reaches into the window.
    const cGeometry g;
    const GeoLine window = g.MakeLine(0, 0, 10, 10);
    struct Row {
        float x, y, r;
        int16_t zone;
        bool reaches;
    };
    const Row rows[] = {
        {10.1f, 10.4f, 0.412310302f, 1, true},
        {10.1f, -4, 4.00124979f, 2, true},
        {-4, 10.1f, 4.00124979f, 4, true},
        {-4, -3.9f, 5.58659124f, 5, true},
        {-4, -3.9f, 5.58659029f, 5, false},
    };
    for (const Row& r : rows) {
        int16_t zone = 0;
        EXPECT_EQ(g.CircleReachesBox(window, GeoTestArc(r.x, r.y, r.r, 0, 360), zone), r.reaches)
            << r.x << "," << r.y << " r " << r.r;
        EXPECT_EQ(zone, r.zone) << r.x << "," << r.y << " r " << r.r;
    }
}
