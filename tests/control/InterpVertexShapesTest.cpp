// The vertex commands over outlines as users draw them, handed over by the
// control to the real vertex library and read back as the items it made:
// a room of 12 corners with four reflex corners in both windings, with a
// collinear, a repeated and a closing vertex, two vertices, a crossing
// outline, a site plan in millimetres far from the origin and a detail a
// thousand times smaller. Every expected value is worked out by hand.
#include "InterpControl.h"
#include "InterpVertex.h"
#include "ScriptedInputBox.h"

#include "control/common/VertexFiles.h"
#include "control/common/prgNew1.h"
#include "control/store/cModSxd1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using RoomPoints = std::vector<std::pair<float, float>>;

// 8 x 9 less two 2 x 2 notches, counter-clockwise; reflex corners at (6,3),
// (6,5), (3,7) and (1,7). Area 64, perimeter 42, centroid
// ((72·4 - 4·7 - 4·2) / 64, (72·4.5 - 4·4 - 4·8) / 64) = (3.9375, 4.3125).
const RoomPoints kRoom{{0, 0}, {8, 0}, {8, 3}, {6, 3}, {6, 5}, {8, 5},
                       {8, 9}, {3, 9}, {3, 7}, {1, 7}, {1, 9}, {0, 9}};

RoomPoints Reversed(RoomPoints p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

RoomPoints Scaled(const RoomPoints& p, float k, float dx = 0, float dy = 0)
{
    RoomPoints out;
    for (const auto& [x, y] : p)
        out.emplace_back(x * k + dx, y * k + dy);
    return out;
}

// The items of the drawing: type, then the numbers of its geometry.
struct ShapeItem {
    int32_t type = 0;
    std::vector<double> v;
    std::string text;
};

std::vector<ShapeItem> ShapeItems(cKelo& k)
{
    cKelo::LongArr all, types;
    k.GetAllHandlesArr(all);
    std::vector<ShapeItem> out;
    if (all.size() < 2)
        return out;
    cKelo::VariantArr props, data;
    EXPECT_TRUE(k.GetProperties(all, types, props, data));
    for (size_t i = 1; i < all.size(); ++i) {
        ShapeItem item;
        item.type = types[i];
        for (const rt::Variant& v : data[i].arrayItems())
            item.v.push_back(v.toDouble());
        if (item.type == 6)
            item.text = k.GetText(all[i]);
        out.push_back(item);
    }
    return out;
}

// The points a polyline item runs through: its first start, then every end.
RoomPoints PathOf(const ShapeItem& item)
{
    RoomPoints out;
    for (size_t at = 0; at + 6 <= item.v.size(); at += 6) {
        if (at == 0)
            out.emplace_back(static_cast<float>(item.v[0]), static_cast<float>(item.v[1]));
        out.emplace_back(static_cast<float>(item.v[at + 3]), static_cast<float>(item.v[at + 4]));
    }
    return out;
}

void ExpectPoints(const RoomPoints& got, const RoomPoints& want, const std::string& what, float tol = 1e-4f)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, tol) << what << " point " << i;
        EXPECT_NEAR(got[i].second, want[i].second, tol) << what << " point " << i;
    }
}

// One command through the control's hand-over; the parameter line after it.
std::string RunVertex(VertexFixture& f, int16_t command, const RoomPoints& points, std::string line = "")
{
    f.kelo.VertexEnergeia(command, line, f.Selection(points), 8, 1, {});
    return line;
}

// A corner on the first wall, at x 4 (moved up by y when offset).
RoomPoints WithWallCorner(RoomPoints p, float y = 0)
{
    p.insert(p.begin() + 1, {4.f, y});
    return p;
}

struct Room {
    const char* what;
    RoomPoints points;
    float area, length; // area 0: no area (status 0)
    float cx, cy;
};

std::vector<Room> Rooms()
{
    RoomPoints closed = kRoom;
    closed.push_back(kRoom.front());
    // A corner on a straight wall and a corner clicked twice.
    RoomPoints extra = kRoom;
    extra.insert(extra.begin() + 1, {4, 0});
    extra.insert(extra.begin() + 8, {8, 9});
    return {
        {"room", kRoom, 64, 42, 3.9375f, 4.3125f},
        {"room clockwise", Reversed(kRoom), 64, 42, 3.9375f, 4.3125f},
        {"room closed", closed, 64, 42, 3.9375f, 4.3125f},
        {"room with a collinear and a repeated corner", extra, 64, 42, 3.9375f, 4.3125f},
        {"site plan in mm", Scaled(kRoom, 1000, 500000, 4000000), 64e6f, 42000, 503937.5f, 4004312.5f},
        {"detail", Scaled(kRoom, 0.001f), 64e-6f, 0.042f, 0.0039375f, 0.0043125f},
        {"two vertices", {{0, 0}, {3, 4}}, 0, 5, 0, 0},
        {"bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, 0, 8 + 8 * std::sqrt(2.0f), 0, 0},
    };
}

} // namespace

TEST(InterpVertexShapes, AreaLengthAndCentroidOfRooms)
{
    for (const Room& r : Rooms()) {
        VertexFixture f;
        const float tol = std::max(std::fabs(r.area), std::fabs(r.length)) * 1e-6f;
        const std::string area = RunVertex(f, 512, r.points);
        if (r.area == 0) {
            EXPECT_TRUE(area.empty()) << r.what;
        } else {
            ASSERT_EQ(area.size(), 4u) << r.what;
            EXPECT_NEAR(LibMath::Bin4ToSingle(f.conv, area), r.area, tol) << r.what;
        }
        const std::string length = RunVertex(f, 513, r.points);
        ASSERT_EQ(length.size(), 4u) << r.what;
        EXPECT_NEAR(LibMath::Bin4ToSingle(f.conv, length), r.length, tol) << r.what;

        EXPECT_EQ(RunVertex(f, 504, r.points), r.area == 0 ? "" : "XYZ") << r.what;
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        if (r.area == 0) {
            EXPECT_TRUE(items.empty()) << r.what;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << r.what;
        ASSERT_EQ(items[0].v.size(), 3u) << r.what << ": a point";
        EXPECT_NEAR(items[0].v[0], r.cx, std::fabs(r.cx) * 1e-6) << r.what;
        EXPECT_NEAR(items[0].v[1], r.cy, std::fabs(r.cy) * 1e-6) << r.what;
    }
}

// Every corner moves along its bisector so that both walls stay half a
// unit away: the four reflex corners too. The path starts at the moved
// second vertex and is closed.
TEST(InterpVertexShapes, OffsetCopiesOfARoomInsideAndOutside)
{
    const RoomPoints inner{{0.5f, 0.5f}, {7.5f, 0.5f}, {7.5f, 2.5f}, {5.5f, 2.5f}, {5.5f, 5.5f}, {7.5f, 5.5f},
                           {7.5f, 8.5f}, {3.5f, 8.5f}, {3.5f, 6.5f}, {0.5f, 6.5f}, {0.5f, 8.5f}, {0.5f, 8.5f}};
    const RoomPoints outer{{-0.5f, -0.5f}, {8.5f, -0.5f}, {8.5f, 3.5f}, {6.5f, 3.5f}, {6.5f, 4.5f}, {8.5f, 4.5f},
                           {8.5f, 9.5f}, {2.5f, 9.5f}, {2.5f, 7.5f}, {1.5f, 7.5f}, {1.5f, 9.5f}, {-0.5f, 9.5f}};
    struct Case {
        const char* what;
        RoomPoints points;
        int16_t command;
        RoomPoints moved; // where each vertex goes, in the order given
    };
    for (const Case& k : std::vector<Case>{
             {"inside", kRoom, 501, inner},
             {"outside", kRoom, 502, outer},
             {"inside, clockwise", Reversed(kRoom), 501, Reversed(inner)},
             {"outside, clockwise", Reversed(kRoom), 502, Reversed(outer)},
             {"outside, in mm", Scaled(kRoom, 1000), 502, Scaled(outer, 1000)},
             {"inside, a corner on a wall", WithWallCorner(kRoom), 501, WithWallCorner(inner, 0.5f)},
         }) {
        VertexFixture f;
        const float d = k.what == std::string("outside, in mm") ? 500.f : 0.5f;
        const std::string line = std::string(1, static_cast<char>(k.command - 500)) +
                                 prgNew1::VarToText(rt::Variant(d));
        RunVertex(f, k.command, k.points, line);
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), 1u) << k.what << ": one polyline";
        RoomPoints want(k.moved.begin() + 1, k.moved.end());
        want.push_back(k.moved[0]);
        want.push_back(k.moved[1]);
        ExpectPoints(PathOf(items[0]), want, k.what, d * 1e-4f);
    }
}

TEST(InterpVertexShapes, BorderAndRadiateOfARoom)
{
    for (const RoomPoints& room : {kRoom, Reversed(kRoom)}) {
        VertexFixture f;
        RunVertex(f, 503, room);
        RunVertex(f, 505, room);
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), 2u);
        ExpectPoints(PathOf(items[0]), {{0, 0}, {0, 9}, {8, 9}, {8, 0}, {0, 0}}, "border", 0);
        // One ray from the centroid to each corner, in the order given.
        ASSERT_EQ(items[1].v.size(), 6 * room.size());
        for (size_t i = 0; i < room.size(); ++i) {
            const std::vector<double> ray(items[1].v.begin() + static_cast<std::ptrdiff_t>(6 * i),
                                          items[1].v.begin() + static_cast<std::ptrdiff_t>(6 * i + 6));
            EXPECT_EQ(ray, (std::vector<double>{3.9375, 4.3125, 0, room[i].first, room[i].second, 0})) << i;
        }
    }
}

// Hatch lines along the walls and through the reflex corners: a line that
// runs along a wall meets it nowhere, a corner on the line counts once,
// and the even-odd rule gives the pieces.
TEST(InterpVertexShapes, HatchOfARoom)
{
    using Piece = std::array<float, 4>;
    const std::vector<Piece> vertical{{0, 0, 0, 9}, {1, 0, 1, 7}, {2, 0, 2, 7}, {3, 0, 3, 7},
                                      {4, 0, 4, 9}, {5, 0, 5, 9}, {6, 0, 6, 3}, {6, 5, 6, 9},
                                      {7, 0, 7, 3}, {7, 5, 7, 9}, {8, 0, 8, 3}, {8, 5, 8, 9}};
    const std::vector<Piece> horizontal{{0, 0, 8, 0}, {0, 1, 8, 1}, {0, 2, 8, 2}, {0, 3, 6, 3}, {0, 4, 6, 4},
                                        {0, 5, 6, 5}, {0, 6, 8, 6}, {0, 7, 1, 7}, {3, 7, 8, 7}, {0, 8, 1, 8},
                                        {3, 8, 8, 8}, {0, 9, 1, 9}, {3, 9, 8, 9}};
    const std::vector<Piece> outside{{1, 7, 1, 9}, {2, 7, 2, 9}, {3, 7, 3, 9}, {6, 3, 6, 5}, {7, 3, 7, 5}, {8, 3, 8, 5}};
    // Border 3: the box sides, then the walls, then the lines.
    std::vector<Piece> bordered{{0, 0, 0, 9}, {0, 9, 8, 9}, {8, 9, 8, 0}, {8, 0, 0, 0}};
    for (size_t i = 0; i < kRoom.size(); ++i) {
        const auto& a = kRoom[i];
        const auto& b = kRoom[(i + 1) % kRoom.size()];
        bordered.push_back({a.first, a.second, b.first, b.second});
    }
    bordered.insert(bordered.end(), vertical.begin(), vertical.end());
    struct Case {
        const char* what;
        RoomPoints points;
        float theta;
        int16_t in;
        std::vector<Piece> pieces;
        int16_t border = 0;
    };
    RoomPoints closed = kRoom;
    closed.push_back(kRoom.front());
    for (const Case& k : std::vector<Case>{
             {"vertical", kRoom, 90, 1, vertical},
             {"vertical, clockwise", Reversed(kRoom), 90, 1, vertical},
             {"vertical, closed", closed, 90, 1, vertical},
             {"horizontal", kRoom, 0, 1, horizontal},
             {"horizontal at 180", Reversed(kRoom), 180, 1, horizontal},
             {"vertical, outside", kRoom, 270, 0, outside},
             {"vertical, bordered", kRoom, 90, 1, bordered, 3},
         }) {
        VertexFixture f;
        std::string line, mask;
        f.kelo.MakeHatchAsciiFile(1, k.theta, k.in, k.border, line, mask);
        RunVertex(f, 511, k.points, line);
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), k.pieces.size()) << k.what;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].v, (std::vector<double>{k.pieces[i][0], k.pieces[i][1], 0, k.pieces[i][2],
                                                       k.pieces[i][3], 0}))
                << k.what << " piece " << i;
    }
}

// Labels outside the room, also at its reflex corners: the first of the
// candidates up-right, up-left and down-right that lies outside.
TEST(InterpVertexShapes, NumbersAndLettersOfARoom)
{
    const RoomPoints at{{-0.2f, 0.2f}, {8.2f, 0.2f}, {8.2f, 3.2f}, {6.2f, 3.2f}, {6.2f, 4.8f}, {8.2f, 5.2f},
                        {8.2f, 9.2f}, {3.2f, 9.2f}, {2.8f, 7.2f}, {1.2f, 7.2f}, {1.2f, 9.2f}, {0.2f, 9.2f}};
    // No letter files in the current folder: the Greek ones shipped beside
    // the library (the capitals of code page 737 from byte 128 on).
    const std::filesystem::path kept = std::filesystem::current_path();
    for (const int16_t command : {518, 519}) {
        VertexFixture f;
        std::filesystem::current_path(f.c.Dim().sWorkDir());
        RunVertex(f, command, kRoom);
        std::filesystem::current_path(kept);
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), at.size()) << command;
        for (size_t i = 0; i < at.size(); ++i) {
            const std::string label = command == 518 ? std::to_string(i + 1) : std::string(1, static_cast<char>(128 + i));
            EXPECT_EQ(items[i].text, label) << command << " " << i;
            ASSERT_GE(items[i].v.size(), 9u);
            EXPECT_FLOAT_EQ(static_cast<float>(items[i].v[6]), at[i].first) << command << " " << i;
            EXPECT_FLOAT_EQ(static_cast<float>(items[i].v[7]), at[i].second) << command << " " << i;
        }
    }
    // 24 Greek letters: the 25th corner of a long outline gets two Alphas,
    // the 48th Alpha and Omega.
    RoomPoints zigzag;
    for (int i = 0; i < 48; ++i)
        zigzag.emplace_back(static_cast<float>(i), static_cast<float>(i % 2));
    VertexFixture f;
    std::filesystem::current_path(f.c.Dim().sWorkDir());
    RunVertex(f, 519, zigzag);
    std::filesystem::current_path(kept);
    const std::vector<ShapeItem> items = ShapeItems(f.c.k);
    ASSERT_EQ(items.size(), 48u);
    EXPECT_EQ(items[23].text, "\x97");
    EXPECT_EQ(items[24].text, "\x80\x80");
    EXPECT_EQ(items[47].text, "\x80\x97");
}

// A room drawn in millimetres, dimensioned in metres with the Greek
// decimal comma and in millimetres with grouped thousands; a triangle's
// area in Greek with the shipped letters.
TEST(InterpVertexShapes, DimensionsAndTriangleAreaInUnitsAndLocales)
{
    const std::vector<std::string> metres{"8,00", "3,00", "2,00", "2,00", "2,00", "4,00",
                                          "5,00", "2,00", "2,00", "2,00", "1,00", "9,00"};
    struct Case {
        int32_t lcid;
        float factor;
        int32_t unit;
        std::vector<std::string> texts;
    };
    for (const Case& k : std::vector<Case>{
             {1032, 0.001f, 0, metres},
             {1033, 1, 0, {"8,000.00", "3,000.00", "2,000.00", "2,000.00", "2,000.00", "4,000.00", "5,000.00",
                           "2,000.00", "2,000.00", "2,000.00", "1,000.00", "9,000.00"}},
             {1032, 0.1f, 3, {"8,00E+02", "3,00E+02", "2,00E+02", "2,00E+02", "2,00E+02", "4,00E+02", "5,00E+02",
                              "2,00E+02", "2,00E+02", "2,00E+02", "1,00E+02", "9,00E+02"}},
         }) {
        VertexFixture f;
        f.c.In().Parts().Settings->currentLcid = k.lcid;
        f.c.Prop().DimFactor(k.factor);
        f.c.Prop().DimUnitFormat(k.unit);
        const std::string path = f.c.Dim().sWorkDir() + VertexFiles::kDimFile;
        f.kelo.MakeDimDedomena(path, 0, 0, 500);
        RunVertex(f, 514, Scaled(kRoom, 1000), path);
        std::vector<std::string> texts;
        for (const ShapeItem& item : ShapeItems(f.c.k))
            if (item.type == 6)
                texts.push_back(item.text);
        EXPECT_EQ(texts, k.texts) << k.lcid << " " << k.factor;
    }

    VertexFixture f;
    f.c.In().Parts().Settings->currentLcid = 1032;
    const std::filesystem::path kept = std::filesystem::current_path();
    std::filesystem::current_path(f.c.Dim().sWorkDir());
    RunVertex(f, 520, {{0, 0}, {3000, 0}, {3000, 4000}});
    std::filesystem::current_path(kept);
    std::vector<std::string> texts;
    for (const ShapeItem& item : ShapeItems(f.c.k))
        texts.push_back(item.text);
    const std::string A = "\x80", B = "\x81", C = "\x82", word = "\x84\xA3\x99\x98\x9B\xE6";
    EXPECT_EQ(texts, (std::vector<std::string>{A, B, C, A + "=3.000,000, " + B + "=4.000,000, " + C + "=5.000,000",
                                               "T=(" + A + "+" + B + "+" + C + ")/2=6.000,000",
                                               word + "=\xFB(T*(T-" + A + ")*(T-" + B + ")*(T-" + C +
                                                   "))=6.000.000,000"}));
}

// The roof of an L-shaped room in either winding: six hips, the first from
// the corner nearest to its bisectors' meeting; the next pass drops the
// corners that lie on a line with their neighbours and writes the ridge of
// the first one it meets. Taxis and P_Break over the walls of the room.
TEST(InterpVertexShapes, RoofOrderAndBreakOfWalls)
{
    using Lines = std::vector<std::array<float, 4>>;
    const RoomPoints L{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    struct RoofCase {
        RoomPoints points;
        Lines lines;
    };
    for (const RoofCase& k : std::vector<RoofCase>{
             {L,
              {{10, 0, 8, 2}, {10, 4, 8, 2}, {4, 4, 2, 2}, {4, 10, 2, 8}, {0, 10, 2, 8}, {0, 0, 2, 2}, {8, 2, 8, 2},
               {2, 2, 2, 8}}},
             {{{0, 10}, {4, 10}, {4, 4}, {10, 4}, {10, 0}, {0, 0}},
              {{0, 10, 2, 8}, {4, 10, 2, 8}, {4, 4, 2, 2}, {10, 4, 8, 2}, {10, 0, 8, 2}, {0, 0, 2, 2}, {2, 8, 2, 8},
               {2, 2, 8, 2}}},
         }) {
        VertexFixture f;
        RunVertex(f, 515, k.points);
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), k.lines.size());
        for (size_t i = 0; i < items.size(); ++i) {
            // A line of no length reads back as a point.
            const std::vector<double>& v = items[i].v;
            ASSERT_TRUE(v.size() == 6 || v.size() == 3) << i;
            const size_t end = v.size() == 6 ? 3 : 0;
            const std::array<float, 4> got{static_cast<float>(v[0]), static_cast<float>(v[1]),
                                           static_cast<float>(v[end]), static_cast<float>(v[end + 1])};
            for (size_t c = 0; c < 4; ++c)
                EXPECT_NEAR(got[c], k.lines[i][c], 1e-4) << "line " << i;
        }
    }

    // Walls given out of order, one twice (turned round) and a click of no
    // length: the repeat and the dot go, the third wall moves up behind the
    // first; the one pass examines no record that already follows.
    VertexFixture f;
    const LibMath::Settings& s = f.conv;
    auto wall = [&](float x1, float y1, float x2, float y2) { return LibMath::PackSingles6(s, x1, y1, 0, x2, y2, 0); };
    std::string info;
    int16_t command = 516;
    f.kelo.VertexEnergeia(command, info,
                          wall(0, 0, 8, 0) + wall(6, 3, 8, 3) + wall(8, 0, 0, 0) + wall(8, 0, 8, 3) + wall(5, 5, 5, 5) +
                              wall(6, 3, 6, 5),
                          8, 1, {});
    std::vector<ShapeItem> items = ShapeItems(f.c.k);
    ASSERT_EQ(items.size(), 1u);
    ExpectPoints(PathOf(items[0]), {{0, 0}, {8, 0}, {8, 3}, {8, 3}, {6, 5}}, "taxis", 0);
    EXPECT_EQ(items[0].v, (std::vector<double>{0, 0, 0, 8, 0, 0, 8, 0, 0, 8, 3, 0, 6, 3, 0, 8, 3, 0, 6, 3, 0, 6, 5, 0}));

    // The walls of the room and a line across it at y 4: the two walls it
    // crosses and the line are cut, the pieces appended in the order cut.
    VertexFixture g;
    std::string walls;
    for (size_t i = 0; i < kRoom.size(); ++i) {
        const auto& a = kRoom[i];
        const auto& b = kRoom[(i + 1) % kRoom.size()];
        walls += wall(a.first, a.second, b.first, b.second);
    }
    walls += wall(-1, 4, 9, 4);
    command = 517;
    info.clear();
    g.kelo.VertexEnergeia(command, info, walls, 8, 1, {});
    Lines want;
    for (size_t i = 0; i < kRoom.size(); ++i) {
        const auto& a = kRoom[i];
        const auto& b = kRoom[(i + 1) % kRoom.size()];
        want.push_back({a.first, a.second, b.first, b.second});
    }
    want[3] = {6, 3, 6, 4};
    want[11] = {0, 9, 0, 4};
    for (const auto& l : Lines{{-1, 4, 0, 4}, {6, 4, 6, 5}, {6, 4, 9, 4}, {0, 4, 0, 0}, {0, 4, 6, 4}})
        want.push_back(l);
    items = ShapeItems(g.c.k);
    ASSERT_EQ(items.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(items[i].v, (std::vector<double>{want[i][0], want[i][1], 0, want[i][2], want[i][3], 0})) << i;
}

// The curve items of a cable route over the room's corners, made by the
// vertex library: the record counts, where each curve starts and ends, the
// cubic splines through every corner, and z 0 throughout.
TEST(InterpVertexShapes, CurvesOverTheRoomsCorners)
{
    struct Case {
        int32_t kind;
        RoomPoints points;
        size_t records;
        std::pair<float, float> first, last;
        bool throughCorners;
    };
    RoomPoints twice = kRoom; // a corner clicked twice: a chord of 0.001
    twice.insert(twice.begin() + 4, kRoom[3]);
    for (const Case& k : std::vector<Case>{
             {506, kRoom, 15 * 11, {0, 0}, {0, 9}, true},
             {507, kRoom, 15 * 11, {0, 0}, {0, 9}, true},
             {507, Reversed(kRoom), 15 * 11, {0, 9}, {0, 0}, true},
             {506, twice, 15 * 12, {0, 0}, {0, 9}, true},
             {508, kRoom, 19, {0, 0}, {0, 9}, false},
             {509, kRoom, 119, {0, 0}, {0, 9}, false},
             {509, {{0, 0}, {19, 0}}, 19, {0, 0}, {19, 0}, false},
             {510, kRoom, 240, {4, 0}, {4, 0}, false}, // from the midpoint of the first wall, closed
             {510, Scaled(kRoom, 1000, 500000, 4000000), 240, {504000, 4000000}, {504000, 4000000}, false},
         }) {
        VertexFixture f;
        cKeloNav::Floats x, y, z;
        for (const auto& [px, py] : k.points) {
            x.Add(px);
            y.Add(py);
            z.Add(7);
        }
        ASSERT_NE(f.c.Nav().Add_Curve(x, y, z, 1, 1, 0, 0, {}, k.kind), 0) << k.kind;
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), 1u) << k.kind;
        const std::vector<double>& v = items[0].v;
        ASSERT_EQ(v.size(), 6 * k.records) << k.kind;
        const float tol = std::fabs(k.first.second) > 1000 ? 0.5f : 1e-4f;
        EXPECT_NEAR(v[0], k.first.first, tol) << k.kind;
        EXPECT_NEAR(v[1], k.first.second, tol) << k.kind;
        EXPECT_NEAR(v[v.size() - 3], k.last.first, tol) << k.kind;
        EXPECT_NEAR(v[v.size() - 2], k.last.second, tol) << k.kind;
        for (size_t r = 0; r < k.records; ++r) {
            EXPECT_EQ(v[6 * r + 2], 0) << k.kind << " record " << r;
            EXPECT_EQ(v[6 * r + 5], 0) << k.kind << " record " << r;
        }
        if (k.throughCorners)
            for (size_t c = 1; c < k.points.size(); ++c) {
                EXPECT_NEAR(v[6 * (15 * c - 1) + 3], k.points[c].first, 1e-3) << k.kind << " corner " << c;
                EXPECT_NEAR(v[6 * (15 * c - 1) + 4], k.points[c].second, 1e-3) << k.kind << " corner " << c;
            }
        if (k.points.size() == 2) { // evenly along the segment
            for (size_t r = 0; r < k.records; ++r)
                EXPECT_NEAR(v[6 * r], static_cast<double>(r), 1e-4) << r;
        }
    }
}

// The room drawn as a closed polyline and selected, the command given with
// its dialog answered as a user would: the vertex selection made from the
// polyline drops the closing point, so the commands see the 12 corners.
TEST(InterpVertexShapes, CommandsOnASelectedClosedRoom)
{
    struct Case {
        int16_t command;
        std::vector<std::string> typed; // the dialog's answers
        size_t items;                    // made by the command
        RoomPoints path;                 // of the first item made, when it is a polyline
    };
    for (const Case& k : std::vector<Case>{
             {501, {"0.5"}, 1, {{7.5f, 0.5f}, {7.5f, 2.5f}, {5.5f, 2.5f}, {5.5f, 5.5f}, {7.5f, 5.5f}, {7.5f, 8.5f},
                                {3.5f, 8.5f}, {3.5f, 6.5f}, {0.5f, 6.5f}, {0.5f, 8.5f}, {0.5f, 8.5f}, {0.5f, 0.5f},
                                {7.5f, 0.5f}}},
             {503, {}, 1, {{0, 0}, {0, 9}, {8, 9}, {8, 0}, {0, 0}}},
             {511, {"1", "90", "1", "0", ""}, 12, {}},
             {505, {}, 1, {}},
             {504, {}, 1, {}},
             {75, {}, 0, {}},
             {67, {}, 0, {}},
         }) {
        VertexFixture f;
        ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
        f.c.Prop().DialogEnabled(-1);
        cModSxd& sxd = f.c.Store();
        cKeloNav::Floats x, y, z;
        for (size_t i = 0; i <= kRoom.size(); ++i) {
            x.Add(kRoom[i % kRoom.size()].first);
            y.Add(kRoom[i % kRoom.size()].second);
            z.Add(0);
        }
        ASSERT_NE(f.c.Nav().Add_PolyLine(x, y, z, 1, 0, 0, 0, {}), 0);
        const std::string address = sxd.GetLastRecStr();
        sxd.SelectStr = address;
        sxd.sxdarr[(static_cast<uint8_t>(address[1]) | (static_cast<uint8_t>(address[2]) << 8)) + 4] = 1;
        f.c.Dim().KindSelected = 3;
        if (!k.typed.empty())
            box.Ok(k.typed);
        f.c.State().energbuf = Queue({k.command});
        for (int step = 0; step < 4 && !f.c.State().energbuf.empty(); ++step) {
            int16_t mode = 1;
            f.Interp().KeloAction(mode);
        }
        f.c.Store().ShowObjects(0); // the redraw that ends a measure
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), 1 + k.items) << k.command;
        if (!k.path.empty())
            ExpectPoints(PathOf(items[1]), k.path, std::to_string(k.command));
        if (k.command == 504) {
            EXPECT_EQ(items[1].v, (std::vector<double>{3.9375, 4.3125, 0})) << "the centroid";
        }
        if (k.command == 75 || k.command == 67) {
            EXPECT_EQ(f.Boxes(), std::vector<std::string>{k.command == 75 ? "Area = 64" : "Distance = 42"});
        }
        if (k.command == 505) {
            EXPECT_EQ(items[1].v.size(), 6 * kRoom.size()) << "one ray a corner, none to the closing point";
        }
    }
}

// The Triangle command's last step hands the clicked point, the chosen
// base and the two side lengths to the vertex library, which draws the two
// new sides: a base of 5 m drawn in millimetres with sides of 3 m and 4 m.
TEST(InterpVertexShapes, TriangleOnABaseThroughTheControl)
{
    struct Case {
        const char* what;
        float px, py, ax, ay, bx, by, b, a;
        std::vector<std::array<float, 4>> lines;
    };
    for (const Case& k : std::vector<Case>{
             {"above", 2500, 1000, 0, 0, 5000, 0, 3000, 4000, {{0, 0, 1800, 2400}, {1800, 2400, 5000, 0}}},
             // Below: the vertex above turned about the base's midpoint.
             {"below", 2500, -1000, 0, 0, 5000, 0, 3000, 4000, {{0, 0, 3200, -2400}, {3200, -2400, 5000, 0}}},
             {"no triangle", 2500, 1000, 0, 0, 5000, 0, 3000, 9000, {}},
         }) {
        VertexFixture f;
        f.kelo.Maketriangle(k.px, k.py, k.ax, k.ay, k.bx, k.by, k.b, k.a, 1, {});
        const std::vector<ShapeItem> items = ShapeItems(f.c.k);
        ASSERT_EQ(items.size(), k.lines.size()) << k.what;
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_EQ(items[i].v.size(), 6u) << k.what;
            EXPECT_NEAR(items[i].v[0], k.lines[i][0], 0.01) << k.what << " " << i;
            EXPECT_NEAR(items[i].v[1], k.lines[i][1], 0.01) << k.what << " " << i;
            EXPECT_NEAR(items[i].v[3], k.lines[i][2], 0.01) << k.what << " " << i;
            EXPECT_NEAR(items[i].v[4], k.lines[i][3], 0.01) << k.what << " " << i;
        }
    }
}

// The items of one side with the control's default dimension style: the
// bottom wall of the room, 8 long, one unit below it. Text "8.00" in the
// line (4 characters of width 0.2: 0.8 long, half of it 0.4 as the gap),
// arrow size 0.2 around it, ticks of 0.1 at 45 degrees, the outer
// extension 0.1 away from the wall, the inner one 0.2 toward it and its end
// 0.3 toward it as a point.
TEST(InterpVertexShapes, OneSideOfADimensionedRoom)
{
    VertexFixture f;
    const std::string path = f.c.Dim().sWorkDir() + VertexFiles::kDimFile;
    f.kelo.MakeDimDedomena(path, 0, 0, 1);
    RunVertex(f, 514, kRoom, path);
    const std::vector<ShapeItem> items = ShapeItems(f.c.k);
    ASSERT_EQ(items.size(), 11 * kRoom.size());
    const float t = 0.1f * std::sqrt(0.5f);
    const std::vector<std::vector<float>> want{
        {0, -1, 0, 3.6f, -1, 0},   {4.4f, -1, 0, 8, -1, 0},     {t, -1 + t, 0, -t, -1 - t, 0},
        {8 + t, -1 + t, 0, 8 - t, -1 - t, 0},                   {0, -1.1f, 0, 0, -1, 0},
        {8, -1.1f, 0, 8, -1, 0},   {0, -0.8f, 0, 0, -1, 0},     {8, -0.8f, 0, 8, -1, 0},
        {0, -0.7f, 0},             {8, -0.7f, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(items[i].v.size(), want[i].size()) << i;
        for (size_t c = 0; c < want[i].size(); ++c)
            EXPECT_NEAR(items[i].v[c], want[i][c], 1e-5) << i << " " << c;
    }
    EXPECT_EQ(items[10].type, 6);
    EXPECT_EQ(items[10].text, "8.00");
    EXPECT_NEAR(items[10].v[6], 3.8, 1e-5) << "the text starts one arrow size after the gap's start";
    EXPECT_NEAR(items[10].v[7], -1, 1e-5);
}

// A drawing of the first version keeps its reals in the old binary format:
// the selection goes over in it, the library is told so, and the offset
// room, its area and its length come back the same.
TEST(InterpVertexShapes, AnOldDrawingsRealsGoBothWays)
{
    VertexFixture f;
    f.c.In().Parts().Settings->mbfMode = true;
    const std::string area = RunVertex(f, 512, kRoom);
    ASSERT_EQ(area.size(), 4u);
    EXPECT_EQ(LibMath::Bin4ToSingle(f.conv, area), 64);
    EXPECT_EQ(LibMath::SingleToBin4(f.conv, 64), area);
    const std::string length = RunVertex(f, 513, kRoom);
    EXPECT_EQ(LibMath::Bin4ToSingle(f.conv, length), 42);
    RunVertex(f, 502, kRoom, std::string(1, '\2') + " .5");
    const std::vector<ShapeItem> items = ShapeItems(f.c.k);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].v.size(), 6 * kRoom.size());
    EXPECT_NEAR(items[0].v[0], 8.5, 1e-5);
    EXPECT_NEAR(items[0].v[1], -0.5, 1e-5);
    f.c.In().Parts().Settings->mbfMode = false;
}

// Hatch lines at an angle: every piece runs from wall to wall through the
// room's inside, and the room drawn either way round gets the same pieces.
TEST(InterpVertexShapes, SlopedHatchStaysInsideTheRoom)
{
    const auto inside = [](double x, double y) {
        const bool notch1 = x > 6 && y > 3 && y < 5, notch2 = x > 1 && x < 3 && y > 7;
        return x > 0 && x < 8 && y > 0 && y < 9 && !notch1 && !notch2;
    };
    const auto onWall = [](double x, double y) {
        for (size_t i = 0; i < kRoom.size(); ++i) {
            const auto& a = kRoom[i];
            const auto& b = kRoom[(i + 1) % kRoom.size()];
            const double lo = std::min(a.first, b.first), hi = std::max(a.first, b.first);
            const double bottom = std::min(a.second, b.second), top = std::max(a.second, b.second);
            if (x > lo - 1e-3 && x < hi + 1e-3 && y > bottom - 1e-3 && y < top + 1e-3)
                return true;
        }
        return false;
    };
    for (const float theta : {30.f, 45.f, 135.f, 160.f}) {
        std::vector<std::vector<double>> pieces[2];
        for (int way = 0; way < 2; ++way) {
            VertexFixture f;
            std::string line, mask;
            f.kelo.MakeHatchAsciiFile(0.45f, theta, 1, 0, line, mask);
            RunVertex(f, 511, way == 0 ? kRoom : Reversed(kRoom), line);
            for (const ShapeItem& item : ShapeItems(f.c.k)) {
                ASSERT_EQ(item.v.size(), 6u);
                pieces[way].push_back(item.v);
                EXPECT_TRUE(inside((item.v[0] + item.v[3]) / 2, (item.v[1] + item.v[4]) / 2)) << theta;
                EXPECT_TRUE(onWall(item.v[0], item.v[1])) << theta << " " << item.v[0] << "," << item.v[1];
                EXPECT_TRUE(onWall(item.v[3], item.v[4])) << theta << " " << item.v[3] << "," << item.v[4];
            }
        }
        EXPECT_GT(pieces[0].size(), 20u) << theta;
        EXPECT_EQ(pieces[0], pieces[1]) << theta;
    }
}

// The Triangle command's click on the side of the chosen line, through the
// point step: the two sides are drawn as one undo step.
TEST(InterpVertexShapes, TheTriangleClickDrawsTwoSides)
{
    VertexFixture f;
    cModSxd& sxd = f.c.Store();
    KeloActionState& a = f.c.State();
    sxd.StartPointInput();
    a.TriangleOn = 1;
    sxd.TmpX1 = 0, sxd.TmpY1 = 0, sxd.TmpX2 = 5000, sxd.TmpY2 = 0;
    a.TriA1 = 3000, a.TriA2 = 4000;
    f.Click(2500, 1000);
    const std::vector<ShapeItem> items = ShapeItems(f.c.k);
    ASSERT_EQ(items.size(), 2u);
    const std::vector<std::vector<double>> want{{0, 0, 0, 1800, 2400, 0}, {1800, 2400, 0, 5000, 0, 0}};
    for (size_t i = 0; i < 2; ++i)
        for (size_t c = 0; c < 6; ++c)
            EXPECT_NEAR(items[i].v[c], want[i][c], 0.01) << i << " " << c;
    const std::vector<int16_t> undo = f.UndoKinds();
    EXPECT_EQ(undo.size(), 1u) << "one undo step";
}
