// The shapes the point step builds: segments and polylines, ellipses and
// circles, walls, circles and arcs through three points, the triangle of
// the vertex library and the angle arc with its text; the polyline drawing
// of the vertex protocol.
#include "InterpControl.h"

#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The vertex library's command as the interpreter hands it over.
struct ShapesSteps : KeloActionInterpreter {
    using KeloActionInterpreter::KeloActionInterpreter;
    // Holds the arguments of one call for later checks. The array passed as the last parameter is
    // not kept.
    struct Vertex {
        int32_t energty;
        std::string VertInfo, VertexSel;
        int16_t VertRec, atr;
    };
    std::vector<Vertex> vertex;
    // Takes the place of the library call, so no vertex work is done and the test sees exactly
    // what the point step handed over.
    void VertexEnergeia(int32_t energty, const std::string& VertInfo, const std::string& VertexSel, int16_t VertRec,
                        int16_t atr, const rt::OneBased<std::string>&) override
    {
        vertex.push_back({energty, VertInfo, VertexSel, VertRec, atr});
    }
};

// Segments drawn through the engine's line primitive.
struct ShapesPainter : NullPainterCalls {
    struct Line {
        float x1, y1, x2, y2;
        int16_t colour;
        // Lets whole lists of segments be compared with EXPECT_EQ. The comparison of the floats is
        // exact, which suits the small whole coordinates used here.
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, colour});
    }
};

struct ShapesFixture {
    // The control must be declared first: the steps are built from its parts, and the references
    // below bind to objects inside it. Members are destroyed in reverse order, so it also outlives
    // them.
    InterpControl c;
    ShapesSteps steps{c.In().Parts()};
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    cModSxd1& sxd1 = NeedPart(c.In().Parts().ModSxd1);
    int beeps = 0;
    ShapesFixture()
    {
        c.Nav().Interpreter(&steps);
        // Drops what the start may have left in the undo list, so that UndoKinds reports only
        // entries made by the test's own clicks.
        sxd1.ClearUndo();
        // The handler is kept by LibGen and captures this fixture. The destructor must take it out
        // again, or a later beep would call into an object that no longer exists.
        LibGen::SetBeepHandler([this] { ++beeps; });
    }
    ~ShapesFixture()
    {
        LibGen::SetBeepHandler(nullptr);
        c.Nav().Interpreter(nullptr);
    }
    // Feeds one point straight to the point step: the coordinates go into the state first, because
    // PointStep takes no arguments and reads them from there.
    void Click(float x, float y, float z = 0)
    {
        a.NewX = x;
        a.NewY = y;
        a.newz = z;
        steps.PointStep();
    }
    // Drawing input of a shape: lineon 1 and the shape's ArcOn.
    void Input(int16_t ArcOn, int16_t points3On = 0)
    {
        sxd.lineon = 1;
        // With firstsec at 0, the next click counts as the first point of the shape. A segment or
        // arc that continues a polyline leaves 1 here instead.
        sxd.firstsec = 0;
        a.pointOn = 0;
        a.ArcOn = ArcOn;
        a.points3On = points3On;
    }
    // The body of the record written last: from its head bytes on.
    std::string LastBody()
    {
        // A record's position is a three-byte string: first the number of its block, then a 16-bit
        // offset with the low byte first.
        const std::string at = sxd.GetLastRecStr();
        // The bytes are read from the block now in sxdarr, so a position in another block, or one
        // of the wrong length, gives an empty string. Callers check the size before they index
        // into the result.
        if (at.size() != 3 || static_cast<uint8_t>(at[0]) != static_cast<uint8_t>(sxd.aasxdar))
            return {};
        // The casts to uint8_t keep bytes above 127 from turning negative. The bytes 2C and 01,
        // for example, give 0x2C + 0x01 * 256 = 300.
        const size_t pos = static_cast<uint8_t>(at[1]) | (static_cast<uint8_t>(at[2]) << 8);
        const size_t len = sxd.sxdarr[pos - 1] | (sxd.sxdarr[pos] << 8);
        // The stored length counts four bytes that are not part of the body, so a length of 100
        // gives a body of 96 bytes.
        return std::string(reinterpret_cast<const char*>(sxd.sxdarr.data()) + pos + 2, len - 4);
    }
    float SingleAt(const std::string& body, size_t at)
    {
        // Uses the conversion settings of the running control, the same ones the tests pass to
        // PackSingles, so that both sides agree on how a single is stored.
        return LibMath::Bin4ToSingle(c.In().Parts().Conversion(), std::string_view(body).substr(at, 4));
    }
    std::vector<int16_t> UndoKinds()
    {
        return DrainUndoKinds(sxd1);
    }
};

constexpr size_t kShapesHead = 21; // head bytes of a record

} // namespace

TEST(InterpShapes, EllipsesByTheirTwoPoints)
{
    struct Case {
        int16_t CentRadOn;
        float x2, y2;
        bool written;
        float xc, yc, a, b;
    };
    // The first click is always (0, 0). With CentRadOn 1 it is the centre, and (3, 4) gives the
    // radius sqrt(9 + 16) = 5. With 2 the clicks are the ends of a diameter, so the centre is
    // (1.5, 2) and the radius 2.5. Two equal points have no size and write nothing.
    for (const Case& k : std::vector<Case>{{0, 4, 0, true, 0, 0, 4, 4},
                                           {0, 0, 0, false, 0, 0, 0, 0},
                                           {1, 3, 4, true, 0, 0, 5, 5},
                                           {2, 3, 4, true, 1.5f, 2, 2.5f, 2.5f}}) {
        ShapesFixture f;
        f.Input(1);
        f.a.CentRadOn = k.CentRadOn;
        const std::string before = f.sxd.GetLastRecStr();
        f.Click(0, 0);
        f.Click(k.x2, k.y2);
        EXPECT_EQ(f.sxd.lineon, 0) << "the command ends";
        if (!k.written) {
            EXPECT_EQ(f.sxd.GetLastRecStr(), before);
            EXPECT_TRUE(f.UndoKinds().empty());
            continue;
        }
        const std::string body = f.LastBody();
        ASSERT_GT(body.size(), kShapesHead + 48) << k.CentRadOn;
        EXPECT_EQ(body[4], 5);
        // The centre starts at byte 21 + 24 = 45 and the two half axes at 57 and 61. The last one
        // ends before byte 65, well inside the size asserted above.
        const size_t centre = kShapesHead + 24;
        EXPECT_EQ(f.SingleAt(body, centre), k.xc) << k.CentRadOn;
        EXPECT_EQ(f.SingleAt(body, centre + 4), k.yc);
        EXPECT_EQ(f.SingleAt(body, centre + 12), k.a);
        EXPECT_EQ(f.SingleAt(body, centre + 16), k.b);
        EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
    }
}

TEST(InterpShapes, WallsAndThreePointCircles)
{
    struct Case {
        int16_t WallKind;
        float width;
        float x3, y3;
        bool written;
    };
    // Wall3p_c with its third point on the line; Wall with a width next to
    // nothing; a proper wall; three collinear points; a circle.
    for (const Case& k : std::vector<Case>{{2, 0, 8, 0, false},
                                           {1, 0.00005f, 2, 2, false},
                                           {1, 1, 2, 3, true},
                                           {0, 0, 8, 0, false},
                                           {0, 0, 2, 2, true}}) {
        ShapesFixture f;
        f.Input(1, 1);
        f.a.WallKind = k.WallKind;
        f.a.kWallWidth = k.width;
        const std::string before = f.sxd.GetLastRecStr();
        f.Click(0, 0);
        f.Click(4, 0);
        f.Click(k.x3, k.y3);
        EXPECT_EQ(f.sxd.lineon, 0) << "the command ends";
        if (!k.written) {
            EXPECT_EQ(f.sxd.GetLastRecStr(), before) << k.WallKind << " " << k.x3;
            continue;
        }
        EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
        // For a circle it is enough that one record was written; the comparison below fits only
        // the closed outline of a wall.
        if (k.WallKind == 0)
            continue;
        // One closed polyline P1-P2-P3-P4-P1 at z 0, offset towards (2, 3).
        const std::string body = f.LastBody();
        EXPECT_EQ(body[4], 3);
        const LibMath::Settings& s = f.c.In().Parts().Conversion();
        // Each side is packed as two points of three singles, 24 bytes. The width 1 moves the line
        // y = 0 up to y = 1, so the corners run (0, 0), (4, 0), (4, 1), (0, 1) and back to the
        // start.
        const std::string sides = LibMath::PackSingles6(s, 0, 0, 0, 4, 0, 0) + LibMath::PackSingles6(s, 4, 0, 0, 4, 1, 0) +
                                  LibMath::PackSingles6(s, 4, 1, 0, 0, 1, 0) + LibMath::PackSingles6(s, 0, 1, 0, 0, 0, 0);
        EXPECT_NE(body.find(sides), std::string::npos);
        // A fifth segment would start again at (0, 0), so its first two packed zeros would follow
        // the four sides directly. Their absence shows that the outline stops there.
        EXPECT_EQ(body.find(sides + LibMath::PackSingles2(s, 0, 0)), std::string::npos) << "exactly four segments";
    }
}

// A wall whose first two points are the same has no direction: whatever its
// width, and wherever the third point lies, it writes nothing. Nor does a
// wall wider than the coordinates the store keeps (its width asked).
TEST(InterpShapes, AWallWithoutLengthOrTooWideWritesNothing)
{
    // In the first two rows the second click repeats the first at (1, 1), for each wall kind. In
    // the third the points differ, and only the width of 3e38 stops the wall: it still fits a
    // float but not the store.
    for (const auto& [kind, width, x2] : {std::tuple{int16_t(1), 2.0f, 1.0f}, std::tuple{int16_t(2), 2.0f, 1.0f},
                                          std::tuple{int16_t(1), 3e38f, 4.0f}}) {
        ShapesFixture f;
        f.Input(1, 1);
        f.a.WallKind = kind;
        f.a.kWallWidth = width;
        const std::string before = f.sxd.GetLastRecStr();
        f.Click(1, 1);
        f.Click(x2, 1);
        f.Click(5, 5);
        EXPECT_EQ(f.sxd.lineon, 0) << "the command ends";
        EXPECT_EQ(f.sxd.GetLastRecStr(), before) << kind;
        EXPECT_TRUE(f.UndoKinds().empty()) << kind;
    }
}

TEST(InterpShapes, SegmentsOfAPolyline)
{
    ShapesFixture f;
    f.Input(0);
    f.a.polyLnOn = 1;
    f.a.polyStr.clear();
    f.Click(0, 0);
    f.Click(1, 0);
    // One segment is two points of three four-byte singles: 2 * 3 * 4 = 24. The first click alone
    // completes no segment, so the two clicks add just one.
    EXPECT_EQ(f.a.polyStr.size(), 24u);
    EXPECT_TRUE(f.UndoKinds().empty()) << "a polyline's segment has no undo entry of its own";

    // A full polyline: message 12, a new Polyline queued.
    f.a.polyStr.assign(9590, 'p');
    f.a.energbuf.clear();
    f.a.delcmnd = 0;
    f.Click(2, 0);
    // Only the first 28 characters are compared, which is exactly the length of the expected
    // message. What follows it in OldComH does not matter here.
    EXPECT_EQ(f.a.OldComH.substr(0, 28), "Message:Too Big Polyline ...");
    EXPECT_EQ(f.a.energbuf, Queue({6}));
    EXPECT_EQ(f.a.delcmnd, 1);
    EXPECT_EQ(f.a.polyStr.size(), 9590u);
}

TEST(InterpShapes, AnArcInsideAPolylineGoesOnFromItsEnd)
{
    ShapesFixture f;
    // The arc is entered without running command 43, so the test sets by hand the switches that
    // command leaves: ArcOn, points3On and TojoOn at 1, with newPolyL 0 for a polyline already
    // begun.
    f.Input(1, 1);
    f.a.TojoOn = 1;
    f.a.polyLnOn = 1;
    f.a.newPolyL = 0;
    f.a.polyStr.clear();
    f.a.ArcPoints = 72;
    f.a.BAKaasxdar = f.sxd.aasxdar;
    f.a.BAKobjpoi = f.sxd.objpoi;
    f.Click(0, 0);
    f.Click(4, 0);
    f.Click(2, 2);
    EXPECT_FALSE(f.a.polyStr.empty());
    // The arc ends at the second click, (4, 0); the third, (2, 2), only fixes its bend. The next
    // segment therefore has to start from (4, 0), with firstsec 1 to say that its start is known.
    EXPECT_EQ(f.a.FirstX, 4.0f);
    EXPECT_EQ(f.a.FirstY, 0.0f);
    EXPECT_EQ(f.sxd.firstsec, 1);
    EXPECT_EQ(f.a.ArcOn, 0);
    EXPECT_EQ(f.a.TojoOn, 0);
    EXPECT_EQ(f.a.polyLnOn, 1);
    EXPECT_EQ(f.sxd.lineon, 1);
}

TEST(InterpShapes, TheTriangleGoesToTheVertexLibrary)
{
    ShapesFixture f;
    f.c.Store().StartPointInput();
    f.a.TriangleOn = 1;
    // Every number in this test is different, so a swapped pair of coordinates or sides would show
    // in the packed string.
    f.sxd.TmpX1 = 1, f.sxd.TmpY1 = 2, f.sxd.TmpX2 = 3, f.sxd.TmpY2 = 4;
    f.a.TriA1 = 5, f.a.TriA2 = 6;
    f.a.GrClr = 7;
    f.Click(9, 8);
    ASSERT_EQ(f.steps.vertex.size(), 1u);
    const ShapesSteps::Vertex& v = f.steps.vertex[0];
    const LibMath::Settings& s = f.c.In().Parts().Conversion();
    EXPECT_EQ(v.energty, 521);
    EXPECT_TRUE(v.VertInfo.empty()) << "the output goes to the work folder's ~vertex.tmp";
    EXPECT_EQ(v.VertRec, 0);
    EXPECT_EQ(v.atr, 7);
    // The order is the clicked point, the two ends of the line and then the two sides: eight
    // singles in 32 bytes. The receiver gets no field names, so this order is the contract.
    EXPECT_EQ(v.VertexSel, LibMath::PackSingles6(s, 9, 8, 1, 2, 3, 4) + LibMath::PackSingles2(s, 5, 6));
    EXPECT_EQ(f.sxd.lineon, 0);
    EXPECT_EQ(f.a.NoCross, 0) << "the point step's end took the request back";
}

TEST(InterpShapes, TheAngleArcAndItsTextAreOneUndoStep)
{
    for (bool meet : {true, false}) {
        ShapesFixture f;
        f.c.Store().StartPointInput();
        f.a.AngleOn = 1;
        f.a.ArcPoints = 72;
        // Two lines from the origin, or two parallel ones.
        f.sxd.flx11 = 0, f.sxd.fly11 = 0, f.sxd.flx12 = 10, f.sxd.fly12 = 0;
        // When they meet, the second line runs from (0, 0) to (0, 10), at a right angle to the
        // first. Otherwise it runs from (0, 5) to (10, 5), parallel to it, so there is no corner
        // for an arc: one beep and no record.
        f.sxd.flx21 = 0, f.sxd.fly21 = meet ? 0 : 5, f.sxd.flx22 = meet ? 0 : 10, f.sxd.fly22 = meet ? 10 : 5;
        const std::string before = f.sxd.GetLastRecStr();
        f.Click(3, 3, 2);
        if (!meet) {
            EXPECT_EQ(f.beeps, 1);
            EXPECT_EQ(f.sxd.GetLastRecStr(), before);
            EXPECT_TRUE(f.UndoKinds().empty());
            continue;
        }
        EXPECT_EQ(f.beeps, 0);
        // The list runs from the newest entry back, so the text stands before the arc. The
        // negative sign ties the text to the entry before it, so one undo takes back both.
        EXPECT_EQ(f.UndoKinds(), (std::vector<int16_t>{-3, 3})) << "arc (3), then its text (-3)";
        const std::string text = f.LastBody();
        ASSERT_GT(text.size(), 5u);
        EXPECT_EQ(text[4], 6);
        // The angle in the dimension settings' format: 90 with the degree sign.
        EXPECT_NE(text.find("90"), std::string::npos);
        EXPECT_NE(text.find('\xB0'), std::string::npos);
        EXPECT_EQ(f.sxd.lineon, 0);
    }
}

TEST(InterpShapes, APolylineOfTheVertexProtocolIsDrawnSegmentBySegment)
{
    InterpControl c;
    ShapesPainter painter;
    cModSxd2& sxd2 = NeedPart(c.In().Parts().ModSxd2);
    // The engine keeps only a pointer to its painter. The old one is put back at the end because
    // the local painter is destroyed before the control is.
    PainterCalls* previous = &sxd2.Painter();
    sxd2.Painter(&painter);
    const LibMath::Settings& s = c.In().Parts().Conversion();
    // The second segment ends at z 5, yet the expected lines hold only x and y: the height plays
    // no part in what is drawn.
    const std::string three = LibMath::PackSingles6(s, 0, 0, 0, 1, 0, 0) + LibMath::PackSingles6(s, 1, 0, 0, 1, 1, 5) +
                              LibMath::PackSingles6(s, 1, 1, 0, 0, 1, 0);
    c.In().Commands().ShowPolyLine(three, 4);
    EXPECT_EQ(painter.lines, (std::vector<ShapesPainter::Line>{{0, 0, 1, 0, 4}, {1, 0, 1, 1, 4}, {1, 1, 0, 1, 4}}));
    painter.lines.clear();
    c.In().Commands().ShowPolyLine("", 4);
    EXPECT_TRUE(painter.lines.empty());
    sxd2.Painter(previous);
}

TEST(InterpShapes, TheAngleTextIsShownAsSoonAsItIsWritten)
{
    ShapesFixture f;
    std::vector<std::string> shown; // the records each redraw of the last objects showed
    // The hook runs on each redraw but notes only those limited to a list of records, where
    // RedrawListOn is 1. SelectStr is copied at that moment, since it may be changed afterwards.
    f.c.Messages().walk = [&] {
        if (f.sxd.RedrawListOn == 1)
            shown.push_back(f.sxd.SelectStr);
    };
    f.c.Store().StartPointInput();
    f.a.AngleOn = 1;
    f.a.ArcPoints = 72;
    f.sxd.flx11 = 0, f.sxd.fly11 = 0, f.sxd.flx12 = 10, f.sxd.fly12 = 0;
    f.sxd.flx21 = 0, f.sxd.fly21 = 0, f.sxd.flx22 = 0, f.sxd.fly22 = 10;
    f.Click(3, 3);
    const std::string text = f.LastBody();
    ASSERT_GT(text.size(), 5u);
    ASSERT_EQ(text[4], 6);
    // Exactly one such redraw is expected, and it names only the record written last, which the
    // checks above have shown to be the text.
    EXPECT_EQ(shown, std::vector<std::string>{f.sxd.GetLastRecStr()});
    EXPECT_EQ(f.sxd.lineon, 0);
    EXPECT_EQ(f.a.AngleOn, 0);
}
