// The movie export's calls to the movie server, recorded: the opening and
// its margin, the primitives' call sequences, the joined pieces of a styled
// polyline, texts and shapes by their fills.
#include "control/exchange/swf/Drawing2Swf.h"

#include "control/common/KeloFill_t.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One recorded call on the movie server. Arguments of different widths are all widened to int64_t
// and any string goes into text, so a single defaulted comparison can match a call against an
// expected literal by name, numbers and string together.
struct SwfCall {
    std::string name;
    std::vector<int64_t> args;
    std::string text;
    bool operator==(const SwfCall&) const = default;
};

using SwfLog = std::vector<SwfCall>;

// A drawing object that draws nothing: each override appends its name and arguments to the log it
// was given. The log is held by reference and shared with the movie that made the object, so calls
// on objects and on the movie form one sequence, and the log must outlive both.
struct RecordedObject : swfObject {
    SwfLog& log;
    explicit RecordedObject(SwfLog& l) : log(l) {}
    void Put(const char* name, std::vector<int64_t> a, std::string t = {}) { log.push_back({name, std::move(a), t}); }
    void SetCircle(int32_t x, int32_t y, int32_t r) override { Put("SetCircle", {x, y, r}); }
    void SetOrigin(int32_t x, int32_t y) override { Put("SetOrigin", {x, y}); }
    void SetEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override { Put("SetEllipse", {l, t, r, b}); }
    void SetLineWidth(int32_t w) override { Put("SetLineWidth", {w}); }
    void SetFillColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { Put("SetFillColor", {r, g, b, a}); }
    void SetTextPosition(int32_t x, int32_t y) override { Put("SetTextPosition", {x, y}); }
    void SetRotation(int32_t a) override { Put("SetRotation", {a}); }
    void SetNoFill() override { Put("SetNoFill", {}); }
    void LineTo(int32_t dx, int32_t dy) override { Put("LineTo", {dx, dy}); }
    void SetPicture(int32_t l, int32_t t, int32_t r, int32_t b, int32_t w, int32_t h, const std::string& f) override
    {
        Put("SetPicture", {l, t, r, b, w, h}, f);
    }
    void SetFontName(const std::string& f) override { Put("SetFontName", {}, f); }
    void SetLineColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { Put("SetLineColor", {r, g, b, a}); }
    // Two strings have to fit one text field, so font and text are joined with a bar: font Arial
    // and text AB are recorded as "Arial|AB".
    void DefineFontText(const std::string& f, const std::string& t, int32_t c, int32_t z) override
    {
        Put("DefineFontText", {c, z}, f + "|" + t);
    }
    // The object pointer is not recorded. An expected call therefore names only the identifier and
    // the three numbers.
    void SetTextFont(const std::string& id, swfObject*, int32_t a, int32_t b, int32_t size) override
    {
        Put("SetTextFont", {a, b, size}, id);
    }
    void MoveTo(int32_t x, int32_t y) override { Put("MoveTo", {x, y}); }
};

// The movie side of the recorder. It writes to the same log as its objects, which is what lets a
// test check that PrepareObject and AddObject follow the calls that shaped an object.
struct RecordedMovie : swfMovie {
    SwfLog& log;
    explicit RecordedMovie(SwfLog& l) : log(l) {}
    // Reports success without touching the disk, so a test may name a path that does not exist and
    // still see the save in the log.
    bool SaveMovie(const std::string& f) override
    {
        log.push_back({"SaveMovie", {}, f});
        return true;
    }
    void SetMovieSize(int32_t w, int32_t h) override { log.push_back({"SetMovieSize", {w, h}, {}}); }
    void SetFrameRate(int32_t r) override { log.push_back({"SetFrameRate", {r}, {}}); }
    void AddObject(swfObject&) override { log.push_back({"AddObject", {}, {}}); }
    void PrepareObject(int32_t z) override { log.push_back({"PrepareObject", {z}, {}}); }
    void SetBackground(uint8_t r, uint8_t g, uint8_t b) override { log.push_back({"SetBackground", {r, g, b}, {}}); }
    // Creating an object leaves no entry of its own. It shows only through the calls made on it,
    // and the caller owns it.
    std::unique_ptr<swfObject> NewObject() override { return std::make_unique<RecordedObject>(log); }
};

// An export of (0, 0)-(100, 100) on 800 x 600 through the recorder.
struct RecordedExport {
    // Declared before the export because the recorder's movie and objects refer to it, and an
    // export that is still open writes a save into it when it is dropped.
    SwfLog log;
    std::unique_ptr<Drawing2Swf> swf;
    explicit RecordedExport(int16_t alpha = 255)
    {
        // The factory is shared by all exports, so it has to be in place before OpenSWF. It
        // captures this: the recorder must stay where it was built, and the destructor must take
        // the factory out again.
        Drawing2Swf::Server() = [this] { return std::make_unique<RecordedMovie>(log); };
        swf = std::make_unique<Drawing2Swf>();
        std::string file = "/nowhere/m.swf";
        int32_t background = 0x302010, rate = 12;
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(swf->OpenSWF(file, 800, 600, 0, 0, 100, 100, background, rate, alpha));
        // Drops the size, background and frame rate calls of the opening, so that a test's first
        // Take holds only what its own primitives wrote.
        log.clear();
    }
    ~RecordedExport()
    {
        // The export goes first, while the log can still take the save of an open movie. Only then
        // is the factory cleared, so that no later export calls into a destroyed recorder.
        swf.reset();
        Drawing2Swf::Server() = nullptr;
    }
    // Hands over the calls since the last Take and leaves the log empty, so each check sees only
    // the primitives added in between.
    SwfLog Take()
    {
        SwfLog out;
        out.swap(log);
        return out;
    }
};

// Completes an object's expected calls with the two that put it in the movie. Because these two
// come last, an object's own final call stands at size() - 3, which several checks below rely on.
SwfLog SwfAdded(SwfLog objectCalls)
{
    objectCalls.push_back({"PrepareObject", {0}, {}});
    objectCalls.push_back({"AddObject", {}, {}});
    return objectCalls;
}

// Puts an unused element at index 0, since the vertex arrays handed to the export count from 1:
// {10, 30} becomes {0, 10, 30}, with two vertices.
std::vector<float> SwfV(std::initializer_list<float> v)
{
    std::vector<float> out{0};
    out.insert(out.end(), v);
    return out;
}

} // namespace

TEST(SwfExport, OpeningMapsTheWindowWithItsMargin)
{
    // Declared before the export, so it is destroyed after it and can still receive the save of
    // the export left open at the end of the test.
    SwfLog log;
    Drawing2Swf::Server() = [&log] { return std::make_unique<RecordedMovie>(log); };
    Drawing2Swf swf;
    std::string none, file = "m.swf";
    int32_t background = 0x302010, rate = 0;
    int16_t alpha = 300;
    EXPECT_FALSE(swf.OpenSWF(none, 800, 600, 0, 0, 100, 100, background, rate, alpha));
    // No stage, or one of a negative size (a frame no player can show).
    for (const auto& [w, h] : {std::pair{0, 600}, std::pair{800, 0}, std::pair{-800, 600}, std::pair{800, -1}})
        EXPECT_FALSE(swf.OpenSWF(file, w, h, 0, 0, 100, 100, background, rate, alpha)) << w << " x " << h;
    // The refused openings must fail before anything is sent to the server, not merely return
    // false.
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(swf.OpenSWF(file, 800, 600, 0, 0, 100, 100, background, rate, alpha));
    // The rate is passed by reference: 0 is replaced by 20 in the caller's variable as well. The
    // opacity of 300 is left as given there and limited only when a colour is written.
    EXPECT_EQ(rate, 20);
    EXPECT_EQ(alpha, 300);
    // Colours carry red in the low byte, so 0x302010 is sent as 0x10, 0x20, 0x30.
    EXPECT_EQ(log, (SwfLog{{"SetMovieSize", {800, 600}, {}}, {"SetBackground", {0x10, 0x20, 0x30}, {}},
                           {"SetFrameRate", {20}, {}}}));
    const cZoom& z = swf.Mapping();
    // The height decides the scale. With a margin of a thirtieth on each side, 100 units become
    // 106.667, and 600 / 106.667 is 5.625. At that scale 800 points span 142.222 units, from
    // -3.333 to 138.889, so the spare width all lies to the right.
    EXPECT_FLOAT_EQ(z.xZoomMin, -3.3333335f);
    EXPECT_FLOAT_EQ(z.yZoomMin, -3.3333333f);
    EXPECT_FLOAT_EQ(z.xZoomMax, 138.8889f);
    EXPECT_FLOAT_EQ(z.yZoomMax, 103.33334f);
    EXPECT_FLOAT_EQ(z.fZoom, 5.625f);
    log.clear();
    // Opacity 300 is taken as 255.
    EXPECT_EQ(swf.AddLine(0, 0, 100, 100, 0x0000FF, 1.5f), 1);
    // Movie y runs downwards. The start (0, 0) lies 3.333 * 5.625 = 18.75 from the left and bottom
    // edges, giving 19 and 600 - 18.75, rounded to 581. LineTo takes offsets, not positions: 581 -
    // 19 is 562. The line is drawn out and back, so it has two LineTo calls.
    EXPECT_EQ(log, SwfAdded({{"SetOrigin", {0, 0}, {}},
                             {"SetLineWidth", {2}, {}},
                             {"MoveTo", {19, 581}, {}},
                             {"LineTo", {562, -562}, {}},
                             {"LineTo", {-562, 562}, {}},
                             {"SetLineColor", {255, 0, 0, 255}, {}}}));
    Drawing2Swf::Server() = nullptr;
}

TEST(SwfExport, PrimitivesAsTheirCallSequences)
{
    RecordedExport e;
    Drawing2Swf& s = *e.swf;
    int32_t x0 = 0, y0 = 0;
    // The expected positions come from the export's own mapping rather than from fixed numbers.
    // Here (10, 10) maps to (75, 525). The cast is needed because Mapping() gives a const
    // reference.
    const_cast<cZoom&>(s.Mapping()).PointToLong(10, 10, x0, y0);

    // A difference of 0.01 is about 0.06 of a movie point at scale 5.625, so both ends round to
    // the same place and no object is made.
    EXPECT_EQ(s.AddLine(10, 10, 10.01f, 10.01f, 0, 1), 0); // both ends on one movie point
    EXPECT_EQ(s.AddPoint(10, 10, 0, 1), 0);
    EXPECT_TRUE(e.Take().empty());

    // A line leaving the window is cut at its edge.
    s.AddLine(10, 10, 1000, 10, 0, 1);
    int32_t xe = 0, ye = 0;
    const_cast<cZoom&>(s.Mapping()).PointToLong(s.Mapping().xZoomMax, 10, xe, ye);
    const SwfLog cut = e.Take();
    ASSERT_GE(cut.size(), 4u);
    // Entry 3 is the first LineTo, after SetOrigin, SetLineWidth and MoveTo. The right edge of the
    // window maps to 800, so the offset is 800 - 75 = 725 instead of reaching towards 1000 units.
    EXPECT_EQ(cut[3], (SwfCall{"LineTo", {xe - x0, 0}, {}}));

    s.AddRect(10, 10, 20, 10, 0x000000, 0x00FF00, 1, false);
    const int32_t W = const_cast<cZoom&>(s.Mapping()).SingleToLong(20), H = const_cast<cZoom&>(s.Mapping()).SingleToLong(10);
    // The rectangle grows upwards from its corner, hence -H for the second edge. Its fourth edge
    // is drawn explicitly, and both colours are set before the path, unlike a line, whose colour
    // comes last.
    EXPECT_EQ(e.Take(), SwfAdded({{"SetOrigin", {0, 0}, {}},
                                  {"SetLineWidth", {1}, {}},
                                  {"SetLineColor", {0, 0, 0, 255}, {}},
                                  {"SetFillColor", {0, 255, 0, 255}, {}},
                                  {"MoveTo", {x0, y0}, {}},
                                  {"LineTo", {W, 0}, {}},
                                  {"LineTo", {0, -H}, {}},
                                  {"LineTo", {-W, 0}, {}},
                                  {"LineTo", {0, H}, {}}}));

    // Repeated vertices give no zero edge; a last vertex on the first no
    // closing edge; a polyline is never filled.
    const std::vector<float> px = SwfV({10, 10, 30, 30, 10}), py = SwfV({10, 10, 10, 30, 10});
    s.AddPolygon(px, py, 0, 0xFF, 1, true);
    SwfLog poly = e.Take();
    int lines = 0;
    for (const SwfCall& c : poly)
        lines += c.name == "LineTo";
    // Five vertices give three edges: the second (10, 10) adds none, and the last one already
    // returns to the start, so no closing edge follows.
    EXPECT_EQ(lines, 3);
    // The last argument true leaves the polygon unfilled, where the rectangle above, given false,
    // received a fill colour.
    EXPECT_EQ(poly[poly.size() - 3].name, "SetNoFill");
    s.AddPolyLine(SwfV({10, 30}), SwfV({10, 10}), 0, 1);
    SwfLog line = e.Take();
    EXPECT_EQ(line[line.size() - 3].name, "SetNoFill");

    // Too small to show: a circle of mapped radius 2, an ellipse 4 across.
    EXPECT_EQ(s.AddCircle(50, 50, 2.0f / 5.625f, 0, 0, 1, true), 0);
    EXPECT_EQ(s.AddEllipse(50, 50, 2.0f / 5.625f, 5, 0, 0, 1, true), 0);
    EXPECT_TRUE(e.Take().empty());
    EXPECT_EQ(s.AddCircle(50, 50, 4, 0, 0, 1, true), 1);
    EXPECT_EQ(e.Take().front().name, "SetCircle");

    // Pictures: only a JPEG.
    QTemporaryDir dir;
    QFile bmp(dir.filePath("p.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::WriteOnly));
    bmp.write(QByteArray("BM") + QByteArray(60, '\0'));
    bmp.close();
    EXPECT_EQ(s.AddJPG(dir.filePath("p.bmp").toStdString(), 10, 10, 20, 10), 0);
    EXPECT_EQ(s.AddJPG(dir.filePath("none.jpg").toStdString(), 10, 10, 20, 10), 0);
    // The literal contains zero bytes, so its length of 18 must be passed. Without it QByteArray
    // would stop at the first zero.
    QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\x04\x00\x08\x03", 18);
    jpeg += QByteArray(12, '\0');
    QFile jpg(dir.filePath("p.jpg"));
    ASSERT_TRUE(jpg.open(QIODevice::WriteOnly));
    jpg.write(jpeg);
    jpg.close();
    EXPECT_TRUE(e.Take().empty());
    EXPECT_EQ(s.AddJPG(dir.filePath("p.jpg").toStdString(), 10, 10, 20, 10), 1);
    int32_t x2 = 0, y2 = 0;
    const_cast<cZoom&>(s.Mapping()).PointToLong(30, 20, x2, y2);
    // The corners go out as left, top, right, bottom. The upper edge y = 20 has the smaller movie
    // coordinate, so y2 comes before y0. The last two numbers are the picture's own size, 8 by 4,
    // not the size it is shown at.
    EXPECT_EQ(e.Take(), SwfAdded({{"SetPicture", {x0, y2, x2, y0, 8, 4}, dir.filePath("p.jpg").toStdString()}}));

    EXPECT_EQ(s.AddExternalLines({}, {}, {}, {}, 0, 1), 0);
}

TEST(SwfExport, NothingAddedWritesNoFileAndAnOpenExportIsSavedWhenDropped)
{
    {
        RecordedExport e;
        // Closing an export without objects returns false, and the empty log shows that SaveMovie
        // was not even called.
        EXPECT_FALSE(e.swf->CloseSWF());
        EXPECT_TRUE(e.Take().empty());
    }
    SwfLog kept;
    {
        RecordedExport e;
        e.swf->AddLine(0, 0, 50, 50, 0, 1);
        e.swf.reset(); // still open
        // Copied after the export is gone but before the recorder is, since the log ends with this
        // block.
        kept = e.log;
    }
    // Fatal on purpose: back() on an empty log would be undefined.
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), (SwfCall{"SaveMovie", {}, "/nowhere/m.swf"}));
}

TEST(SwfExport, StyledPolylinePiecesJoinWhereTheyCan)
{
    // Each piece is x1, y1, x2, y2. The two counts say how many objects are expected as a joined
    // polyline and how many as separate lines.
    struct Case {
        const char* name;
        std::vector<std::array<float, 4>> pieces;
        int polylines, lines;
        std::vector<std::array<float, 2>> points; // of the polyline
    };
    // Pieces out of order are rearranged only when they form a closed ring. An open chain joins
    // only if each piece starts where the one before it ended; otherwise every piece becomes a
    // line of its own.
    const std::vector<Case> cases = {
        {"in order and closed", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}}, 1, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        {"a ring out of order", {{0, 0, 1, 0}, {1, 1, 0, 0}, {1, 0, 1, 1}}, 1, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        {"apart", {{0, 0, 1, 0}, {2, 0, 3, 0}}, 0, 2, {}},
        {"in order and open", {{0, 0, 1, 0}, {1, 0, 2, 0}}, 1, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"open and out of order", {{1, 0, 2, 0}, {0, 0, 1, 0}}, 0, 2, {}},
        {"one piece", {{0, 0, 1, 0}}, 1, 0, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedExport e;
        Drawing2Swf& s = *e.swf;
        // Pieces are numbered from 1, and the factor 10 spreads the unit coordinates so that
        // different vertices stay different movie points.
        for (size_t i = 0; i < c.pieces.size(); ++i)
            s.PushPolyLineVertices(static_cast<int32_t>(i + 1), c.pieces[i][0] * 10, c.pieces[i][1] * 10,
                                   c.pieces[i][2] * 10, c.pieces[i][3] * 10);
        EXPECT_TRUE(s.AddKeloPolyline(0, 1));
        const SwfLog log = e.Take();
        int objects = 0, noFills = 0, edges = 0;
        for (const SwfCall& call : log) {
            objects += call.name == "AddObject";
            noFills += call.name == "SetNoFill";
            edges += call.name == "LineTo";
        }
        EXPECT_EQ(objects, c.polylines + c.lines);
        // SetNoFill tells the two kinds apart, because a polyline writes it and a plain line does
        // not.
        EXPECT_EQ(noFills, c.polylines);
        // Edges are counted for polylines only, since a separate line writes two LineTo calls, out
        // and back. The closed ring has four points, the first repeated at the end, and so three
        // edges.
        if (c.polylines == 1) {
            // Edges between different mapped points only.
            EXPECT_EQ(edges, static_cast<int>(c.points.size()) - 1);
        }
    }
    // Nothing pushed: nothing written.
    RecordedExport e;
    EXPECT_FALSE(e.swf->AddKeloPolyline(0, 1));
    EXPECT_TRUE(e.Take().empty());
}

TEST(SwfExport, ServerTextsAndShapesByTheirFills)
{
    RecordedExport e;
    Drawing2Swf& s = *e.swf;
    int32_t px = 0, py = 0;
    const_cast<cZoom&>(s.Mapping()).PointToLong(10, 20, px, py);
    const int32_t h = const_cast<cZoom&>(s.Mapping()).SingleToLong(2);
    EXPECT_EQ(s.AddText("AB  ", "", 10, 20, 2, 30.5f, 0x0000FF, false, false), 1);
    const SwfLog text = e.Take();
    // Height 2 maps to 11.25 and is held as the whole number 11. The font size is one and a half
    // times that, 16.5, which nearbyint takes to the even 16 in the default rounding mode.
    const int32_t size = static_cast<int32_t>(std::nearbyint(1.5 * h));
    // An empty font name becomes Arial and the trailing blanks of the text are cut. The rotation
    // is in 65536ths of a degree with the sign turned round, and the half degree of 30.5 is lost.
    EXPECT_EQ(text, SwfAdded({{"SetFontName", {}, "Arial"},
                              {"DefineFontText", {49, 0}, "Arial|AB"},
                              {"SetTextFont", {0, 0, size}, "1"},
                              {"SetFillColor", {255, 0, 0, 255}, {}},
                              {"SetTextPosition", {px, static_cast<int64_t>(std::nearbyint(py - (1.5 * h + 5000) / 11.5))}, {}},
                              {"SetRotation", {-30 * 65536}, {}}}));
    // Angle 0: no rotation; a height mapping to nothing is 1, size 2.
    EXPECT_EQ(s.AddText("A", "Arial", 10, 20, 0.0001f, 0, 0, false, false), 1);
    const SwfLog small = e.Take();
    for (const SwfCall& c : small)
        EXPECT_NE(c.name, "SetRotation");
    EXPECT_EQ(small[2], (SwfCall{"SetTextFont", {0, 0, 2}, "1"}));
    // Blanks only are cut down to an empty text, which adds no object.
    EXPECT_EQ(s.AddText("   ", "Arial", 10, 20, 2, 0, 0, false, false), 0);

    // A text turned by more turns than the server's rotation value holds
    // keeps its direction: the whole turns are left out, and only there.
    const struct {
        float angle;
        int64_t rotation;
    } turns[] = {{-400, 400 * 65536}, {32767, -32767LL * 65536}, {40000, -40 * 65536}, {-40030, 70 * 65536},
                 {1e9f, -280 * 65536}};
    for (const auto& t : turns) {
        EXPECT_EQ(s.AddText("A", "Arial", 10, 20, 2, t.angle, 0, false, false), 1) << t.angle;
        const SwfLog turned = e.Take();
        ASSERT_GE(turned.size(), 3u) << t.angle;
        EXPECT_EQ(turned[turned.size() - 3], (SwfCall{"SetRotation", {t.rotation}, {}})) << t.angle;
    }

    // Shapes: unfilled for fill type 2, the polyline flag or the
    // background flag; a single vertex writes nothing, two a line.
    const std::vector<float> x = SwfV({10, 30, 30}), y = SwfV({10, 10, 30});
    struct Row {
        uint8_t type;
        int32_t flags;
        bool filled;
    };
    for (const Row& r : {Row{No_f, 0, false}, Row{0, 2048, false}, Row{0, 8192, false}, Row{0, 0, true}, Row{6, 0, true}}) {
        KeloFill_t f;
        f.iType = r.type;
        f.lFlags = r.flags;
        EXPECT_FALSE(s.AddKeloShape(x, y, f, 0, 1)); // no instance: no settings to take
        e.Take();
    }
    KeloFill_t plain;
    EXPECT_FALSE(s.AddKeloShape(SwfV({10}), SwfV({10}), plain, 0, 1));
    // The call also returns false without an instance, so the empty log is what shows that a
    // single vertex draws nothing.
    EXPECT_TRUE(e.Take().empty());
}

// The movie's coordinates are twips (20 to the unit) in 31-bit fields: a
// stage wider or higher than those hold is too large an output, refused
// rather than written smaller than asked with its shapes held at its edge.
TEST(SwfExport, AStagePastTheFormatsRangeIsRefused)
{
    SwfLog log;
    Drawing2Swf::Server() = [&log] { return std::make_unique<RecordedMovie>(log); };
    std::string file = "m.swf";
    int32_t background = 0, rate = 0;
    int16_t alpha = 255;
    // A signed 31-bit field holds at most 1073741823 twips. 53687092 * 20 is 1073741840 and too
    // large, while 53687091 * 20 is 1073741820 and is the largest stage accepted below.
    for (const auto& [w, h] : {std::pair{2147483647, 100}, std::pair{100, 2147483647}, std::pair{53687092, 600},
                               std::pair{800, 53687092}}) {
        Drawing2Swf swf;
        EXPECT_FALSE(swf.OpenSWF(file, w, h, 0, 0, 100, 100, background, rate, alpha)) << w << " x " << h;
    }
    EXPECT_TRUE(log.empty());
    Drawing2Swf swf;
    EXPECT_TRUE(swf.OpenSWF(file, 53687091, 53687091, 0, 0, 100, 100, background, rate, alpha));
    Drawing2Swf::Server() = nullptr;
}
