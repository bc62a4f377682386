// The path data and points lists of a document read, the outlines handed
// to a recording shape maker.
#include "control/exchange/svg/SvgFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct PathsRecorder : SvgFile {
    std::vector<std::vector<std::pair<float, float>>> shapes;
    int32_t ImportShape(const std::vector<float>& x, const std::vector<float>& y, int32_t, int32_t, float) override
    {
        std::vector<std::pair<float, float>> pts;
        for (size_t i = 1; i < x.size(); ++i)
            pts.emplace_back(x[i], y[i]);
        shapes.push_back(pts);
        return pts.size() >= 2 ? static_cast<int32_t>(shapes.size()) : 0;
    }
    // The path's outlines read with the origin at the top left, or with the
    // y axis up; the handle list given back.
    std::vector<int32_t> Import(const std::string& data, bool topLeft = true)
    {
        OriginTopLeft(topLeft);
        int32_t fill = 0, stroke = 0;
        float width = 0;
        std::vector<int32_t> handles;
        ImportPathToKelo(data, fill, stroke, width, handles);
        return handles;
    }
};

using PathsPoints = std::vector<std::pair<float, float>>;

} // namespace

TEST(SvgPaths, OutlinesOfPathData)
{
    struct Case {
        const char* data;
        std::vector<PathsPoints> shapes;
    };
    const Case cases[] = {
        // A comma and a blank leave an empty argument: the pairs shift.
        {"M 10, 20 L 30, 40", {{{10, 0}, {30, 0}}}},
        {"M0 0 L1 0 M5 5 L6 5", {{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}}}},
        {"M0 0 L1 0 m5 5 l1 0", {{{0, 0}, {1, 0}}, {{6, 5}, {7, 5}}}},
        // The curve's arguments are passed over: the next relative command
        // goes on from where the curve began.
        {"M0 0 L2 0 C 3 3 4 4 5 5 l0 2", {{{0, 0}, {2, 0}, {2, 2}}}},
        // An elliptical arc repeats its start; "Z" closes from there.
        {"M0 0 L4 0 A 2 1 0 0 1 8 0 Z", {{{0, 0}, {4, 0}, {4, 0}, {0, 0}}}},
        {"M1 2", {{{1, 2}}}},
        {"M0 0 H5 V3 h-5 z", {{{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 0}}}},
        {"M0-1L2-3", {{{0, -1}, {2, -3}}}},
        {"M1e1 2E-1 L 1e 1 0", {{{10, .2f}, {10, 0}}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        PathsRecorder f;
        const std::vector<int32_t> handles = f.Import(c.data);
        EXPECT_EQ(f.shapes, c.shapes) << c.data;
        ASSERT_EQ(handles.size(), c.shapes.size() + 1) << c.data;
        EXPECT_EQ(handles[0], 0);
    }
}

TEST(SvgPaths, CircularArcEndsAtItsEndPoint)
{
    PathsRecorder f;
    f.Import("M 10 0 A 10 10 0 0 1 0 10");
    ASSERT_EQ(f.shapes.size(), 1u);
    const PathsPoints& p = f.shapes[0];
    // The start, then the arc's points without its copy of the start: the
    // control's 72 sectors of a circle.
    ASSERT_EQ(p.size(), 72u);
    EXPECT_EQ(p.front(), std::make_pair(10.0f, 0.0f));
    EXPECT_NEAR(p.back().first, 0, 1e-4);
    EXPECT_NEAR(p.back().second, 10, 1e-4);
    // About the centre (0, 0): the shorter way, as the flags ask.
    for (const auto& [x, y] : p)
        EXPECT_NEAR(std::hypot(x, y), 10, 1e-3);
    // With the y axis up the outline is mapped: y negated.
    PathsRecorder up;
    up.Import("M 1 2 L 3 4", false);
    ASSERT_EQ(up.shapes.size(), 1u);
    EXPECT_EQ(up.shapes[0], (PathsPoints{{1, -2}, {3, -4}}));
}

// Circular arcs by their flags: the centre, and the angle turned from the
// start to the end (growing angles with the file's y axis down are the way
// of a set sweep flag). A radius too small to reach grows to half the
// distance; an arc that ends where it starts draws nothing.
TEST(SvgPaths, CircularArcsFollowBothFlags)
{
    struct Case {
        const char* data;
        float xc, yc, turned; // degrees
    };
    const Case cases[] = {
        {"M 10 0 A 10 10 0 0 0 0 10", 10, 10, -90},
        {"M 10 0 A 10 10 0 0 1 0 10", 0, 0, 90},
        {"M 10 0 A 10 10 0 1 0 0 10", 0, 0, -270},
        {"M 10 0 A 10 10 0 1 1 0 10", 10, 10, 270},
        {"M 10 0 a 10 10 0 1 1 -10 10", 10, 10, 270},
        {"M 0 0 A 5 5 0 0 1 10 0", 5, 0, 180},
        {"M 0 0 A 1 1 0 1 0 10 0", 5, 0, -180},
        {"M 0 0 A -5 -5 0 0 0 10 0", 5, 0, -180},
    };
    for (const Case& c : cases) {
        PathsRecorder f;
        f.Import(c.data);
        ASSERT_EQ(f.shapes.size(), 1u) << c.data;
        const PathsPoints& p = f.shapes[0];
        ASSERT_EQ(p.size(), 72u) << c.data;
        const double r = std::hypot(p.front().first - c.xc, p.front().second - c.yc);
        double turned = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(std::hypot(p[i].first - c.xc, p[i].second - c.yc), r, 1e-3) << c.data << " " << i;
            if (i == 0)
                continue;
            double step = std::atan2(p[i].second - c.yc, p[i].first - c.xc) -
                          std::atan2(p[i - 1].second - c.yc, p[i - 1].first - c.xc);
            step = std::remainder(step, 2 * M_PI);
            turned += step;
        }
        EXPECT_NEAR(turned * 180 / M_PI, c.turned, 1e-2) << c.data;
    }
    // Starting where it ends: nothing of the arc, the line goes on.
    PathsRecorder f;
    f.Import("M 1 1 A 5 5 0 0 1 1 1 L 2 2");
    EXPECT_EQ(f.shapes, (std::vector<PathsPoints>{{{1, 1}, {2, 2}}}));
}

TEST(SvgPaths, PointsLists)
{
    struct Case {
        const char* text;
        PathsPoints points;
    };
    const Case cases[] = {
        {"1,2 3,4", {{1, 2}, {3, 4}}},
        {"1, 2  3,4", {{1, 2}, {3, 4}}},
        {"1,2\r\n3,4\t5,6", {{1, 2}, {3, 4}, {5, 6}}},
        // Numbers separated by blanks alone make no points.
        {"1 2 3 4", {}},
        {"1,2,3 4,5", {{4, 5}}},
        {"", {}},
    };
    SvgFile f;
    f.OriginTopLeft(true);
    for (const Case& c : cases) {
        std::vector<float> x, y;
        EXPECT_EQ(f.ParsePointList(c.text, x, y), static_cast<int32_t>(c.points.size())) << c.text;
        PathsPoints got;
        for (size_t i = 1; i < x.size(); ++i)
            got.emplace_back(x[i], y[i]);
        EXPECT_EQ(got, c.points) << c.text;
    }
}
