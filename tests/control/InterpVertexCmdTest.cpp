// The vertex commands on the interpreter's side and the measuring and
// dimension commands, run as actions of the control's own interpreter over
// the real store, walk and vertex library (or a scripted one), with the
// parameter dialogs answered by a scripted input box.
#include "InterpControl.h"
#include "InterpVertex.h"
#include "ScriptedInputBox.h"

#include "control/common/VertexFiles.h"
#include "control/store/cModSxd1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using VertexPoints = std::vector<std::pair<float, float>>;
const VertexPoints kVertexCmdSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}};

struct VertexCmdFixture : VertexFixture {
    ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    // What the scripted library was handed, one request a command.
    std::vector<VertexFiles::Request> handed;
    struct Pen {
        int16_t GrPtype, DrawStyle;
    };
    std::vector<Pen> pens;

    VertexCmdFixture()
    {
        c.Prop().DialogEnabled(-1);
        a.DivGrStyle = 5;
    }
    // The copy walk of the measure commands over the selection: a
    // dimension 2 away on the side of (5, 5) for each selected line.
    void MeasureWalk()
    {
        sxd.fCopyDone = 1;
        sxd.OffsetD = 2;
        sxd.x1dist = 5, sxd.y1dist = 5;
        sxd.savefile = c.Dim().sWorkDir() + "gtemp.tmp";
        sxd.onlyselect = 2;
        sxd.ShowObjects(0);
        sxd.savefile.clear();
        sxd.fCopyDone = 0;
    }
    // A library that records what it is handed and answers with status 0.
    void Recording()
    {
        Script([this](const VertexFiles::Request& r) {
            handed.push_back(r);
            pens.push_back({a.GrPtype, sxd.DrawStyle});
            VertexFiles::Answer answer;
            answer.hasLine = true;
            return answer;
        });
    }
    // One step of the control's own interpreter with the action queued.
    void Run(int16_t action)
    {
        a.energbuf = Queue({action});
        int16_t mode = 1;
        Interp().KeloAction(mode);
    }
    // The queued actions run one a step.
    void RunQueue()
    {
        for (int i = 0; i < 4 && !a.energbuf.empty(); ++i) {
            int16_t mode = 1;
            Interp().KeloAction(mode);
        }
    }
    // Records made through the API; the last one or all of them selected.
    std::string Polyline(const VertexPoints& points)
    {
        cKeloNav::Floats x, y, z;
        for (const auto& [px, py] : points) {
            x.Add(px);
            y.Add(py);
            z.Add(0);
        }
        EXPECT_NE(c.Nav().Add_PolyLine(x, y, z, 1, 0, 0, 0, {}), 0);
        return sxd.GetLastRecStr();
    }
    std::string Circle(float r)
    {
        EXPECT_NE(c.Nav().Add_Circle(0, 0, 0, r, 1, 0, 0, 0, {}), 0);
        return sxd.GetLastRecStr();
    }
    // The addresses selected, each record's selection mark set as a pick
    // sets it.
    void Select(const std::string& addresses, int16_t kind = 0)
    {
        sxd.SelectStr = addresses;
        for (size_t at = 0; at + 3 <= addresses.size(); at += 3) {
            const size_t pos = static_cast<uint8_t>(addresses[at + 1]) | (static_cast<uint8_t>(addresses[at + 2]) << 8);
            sxd.sxdarr[pos + 4] = 1;
        }
        c.Dim().KindSelected = kind;
    }
    bool Unable() const { return std::find(messages.shown.begin(), messages.shown.end(), 20) != messages.shown.end(); }
};

} // namespace

TEST(InterpVertexCommands, TheParameterOfTheCopiesAndOfHatch)
{
    struct Case {
        int16_t command;
        std::vector<std::string> typed; // empty: the dialog cancelled
        std::string line;               // the parameter line handed over
    };
    for (const Case& k : std::vector<Case>{
             {502, {"2.5"}, std::string(1, '\2') + " 2.5"},
             {501, {"0.5"}, std::string(1, '\1') + " .5"},
             {502, {}, ""},
             {511, {}, ""},
             {503, {}, ""},
             {550, {}, "~vertex.tmp"}, // from 515 on a parameter file of the work folder
         }) {
        VertexCmdFixture f;
        f.Recording();
        f.sxd.VertexSel = f.Selection(kVertexCmdSquare);
        const bool asks = k.command == 501 || k.command == 502 || k.command == 511;
        if (!k.typed.empty())
            f.box.Ok(k.typed);
        else
            f.box.Esc();
        f.a.delcmnd = 0;
        f.Run(k.command);
        EXPECT_EQ(f.a.delcmnd, 1) << k.command;
        EXPECT_TRUE(f.a.VertInfo.empty()) << k.command;
        EXPECT_FALSE(std::filesystem::exists(f.c.Dim().sWorkDir() + "hatch.tmp")) << k.command;
        if (asks && k.typed.empty()) {
            EXPECT_TRUE(f.handed.empty()) << "a cancelled dialog hands nothing over: " << k.command;
            continue;
        }
        ASSERT_EQ(f.handed.size(), 1u) << k.command;
        EXPECT_EQ(f.handed[0].command, k.command);
        const std::string want = k.command >= 515 ? f.c.Dim().sWorkDir() + k.line : k.line;
        EXPECT_EQ(f.handed[0].parameterLine, want) << k.command;
        EXPECT_EQ(f.handed[0].byteCount, 32.0f);
        EXPECT_EQ(f.sxd.VertexSel, f.Selection(kVertexCmdSquare)) << "picked by hand, it stays: " << k.command;
    }
}

TEST(InterpVertexCommands, WhereTheVertexSelectionComesFrom)
{
    struct Case {
        int16_t command;
        int records;   // selected polylines
        bool picked;   // vertices picked by hand
        bool handed;   // the library was called
        bool unable;   // message 20
        bool keptVertices;
    };
    for (const Case& k : std::vector<Case>{
             {516, 2, false, false, true, false},
             {503, 0, false, false, true, false},
             {503, 1, false, true, false, false},
             {516, 0, true, true, false, false},
             {517, 0, true, true, false, false},
             {505, 0, true, true, false, true},
         }) {
        VertexCmdFixture f;
        f.Recording();
        std::string sel;
        for (int i = 0; i < k.records; ++i)
            sel += f.Polyline({{0, 0}, {4, static_cast<float>(i)}, {4, 4}});
        f.Select(sel, 3);
        if (k.picked) {
            f.sxd.VertexSel = f.Selection(kVertexCmdSquare);
            f.a.SelectV = 1;
        }
        f.Run(k.command);
        EXPECT_EQ(!f.handed.empty(), k.handed) << k.command << " " << k.records;
        EXPECT_EQ(f.Unable(), k.unable) << k.command << " " << k.records;
        EXPECT_EQ(!f.sxd.VertexSel.empty(), k.keptVertices) << k.command << " " << k.records;
        if (k.records == 1 && k.handed) {
            EXPECT_EQ(f.handed[0].byteCount, 24.0f) << "three vertices made from the polyline";
        }
        EXPECT_EQ(f.a.TmpVertSel, 0);
    }
}

TEST(InterpVertexCommands, CentroidDrawsWithTheDividePenAndGivesItBack)
{
    VertexCmdFixture f;
    f.Recording();
    f.a.GrPtype = 2;
    f.sxd.DrawStyle = 3;
    f.sxd.VertexSel = f.Selection(kVertexCmdSquare);
    f.Run(504);
    ASSERT_EQ(f.pens.size(), 1u);
    EXPECT_EQ(f.pens[0].GrPtype, 5);
    EXPECT_EQ(f.pens[0].DrawStyle, 5);
    EXPECT_EQ(f.a.GrPtype, 2);
    EXPECT_EQ(f.sxd.DrawStyle, 3);
}

TEST(InterpVertexCommands, HatchWritesOneUndoEntryAndAFailureStillEnds)
{
    VertexCmdFixture f;
    f.sxd.VertexSel = f.Selection(kVertexCmdSquare);
    f.box.Ok({"1", "45", "1", "0", ""});
    const size_t before = f.RecordCount();
    f.Run(511);
    EXPECT_GT(f.RecordCount(), before) << "the hatch lines";
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{18});
    EXPECT_FALSE(std::filesystem::exists(f.c.Dim().sWorkDir() + "hatch.tmp"));

    // A library that cannot be created: the after-steps run all the same.
    f.NoLibrary();
    f.a.delcmnd = 0;
    f.Run(503);
    EXPECT_TRUE(f.a.VertInfo.empty());
    EXPECT_EQ(f.a.delcmnd, 1);
}

// ---- Measuring and dimensions ---------------------------------------------------------------------

TEST(InterpMeasure, DimOverVertices)
{
    // Two picked vertices: straight to the offset step, no dialog.
    {
        VertexCmdFixture f;
        f.sxd.VertexSel = f.Selection({{0, 0}, {5, 0}});
        f.a.Arrdst = 1.5f;
        f.a.energbuf.clear();
        f.a.energbuf = Queue({79});
        int16_t mode = 1;
        // The offset step that follows is the Offset command's: only its
        // queueing is checked here.
        f.Interp().KeloAction(mode);
        EXPECT_TRUE(f.box.calls.empty());
        EXPECT_EQ(f.a.DimOn, 2);
        EXPECT_EQ(f.sxd.OffsetD, 1.5f);
    }
    // Three vertices and the dialog cancelled: nothing drawn.
    {
        VertexCmdFixture f;
        f.sxd.VertexSel = f.Selection({{0, 0}, {5, 0}, {5, 5}});
        f.box.Esc();
        const size_t before = f.RecordCount();
        f.Run(79);
        EXPECT_EQ(f.box.calls.size(), 1u);
        EXPECT_EQ(f.RecordCount(), before);
        EXPECT_TRUE(f.UndoKinds().empty());
    }
    // Accepted: the dimension drawn along the path, one undo entry.
    {
        VertexCmdFixture f;
        f.sxd.VertexSel = f.Selection({{0, 0}, {5, 0}, {5, 5}});
        f.box.Ok({"1"});
        const size_t before = f.RecordCount();
        f.Run(79);
        EXPECT_GT(f.RecordCount(), before);
        EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{18});
    }
}

TEST(InterpMeasure, AreaOfACircleAtOnceAndOfAPolylineInTwoSteps)
{
    {
        VertexCmdFixture f;
        f.Select(f.Circle(2), 5);
        f.Run(75);
        const std::vector<std::string> boxes = f.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].substr(0, 13), "Area = 12.566");
        EXPECT_TRUE(f.a.energbuf.empty()) << "the command ends";
    }
    // The box speaks the language of the control: the Greek message file's
    // text is shown in Greek letters, not as its raw bytes.
    struct LanguageCase {
        int16_t language;
        const char* shown;
    };
    for (const LanguageCase& k : {LanguageCase{30, "Εμβαδόν = 3.141593"}, LanguageCase{1, "Area = 3.141593"}}) {
        VertexCmdFixture f;
        f.c.Prop().Language(k.language);
        f.Select(f.Circle(1), 5);
        f.Run(75);
        EXPECT_EQ(f.Boxes(), std::vector<std::string>{k.shown}) << k.language;
        f.c.Prop().Language(1);
    }
    {
        VertexCmdFixture f;
        f.Select(f.Polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}), 3);
        f.Run(75);
        EXPECT_TRUE(f.Boxes().empty()) << "nothing in the first step";
        EXPECT_EQ(f.a.energbuf, Queue({75}));
        f.RunQueue();
        EXPECT_EQ(f.Boxes(), std::vector<std::string>{"Area = 12"});
        EXPECT_TRUE(f.sxd.VertexSel.empty()) << "made by the command, let go";
    }
}

// The area and the perimeter of a circle or an ellipse come from the walk
// whatever the window shows: one beyond the shown window, or smaller than a
// pixel, is measured all the same, and never takes the value of the one
// measured before it.
TEST(InterpMeasure, CirclesAndEllipsesOutOfSightAreMeasuredToo)
{
    struct Case {
        const char* what;
        int16_t command; // 75 Area, 67 Measure
        float x, a, b;   // centre (x, x) and semi-axes
        const char* shown;
    };
    const Case cases[] = {
        {"circle beyond the window, area", 75, 500, 10, 10, "Area = 314.1593"},
        {"ellipse beyond the window, area", 75, 500, 10, 5, "Area = 157.0796"},
        {"circle smaller than a pixel, area", 75, 0, 0.01f, 0.01f, "Area = .0003141593"},
        {"circle beyond the window, perimeter", 67, 500, 10, 10, "Distance = 62.8319"},
        {"ellipse beyond the window, perimeter", 67, -500, 10, 5, "Distance = 47.1239"},
        {"circle smaller than a pixel, perimeter", 67, 0, 0.01f, 0.01f, "Distance = .0628"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VertexCmdFixture f;
        // One in sight measured first: its value must not be taken again.
        f.Select(f.Circle(2), 5);
        f.Run(k.command);
        ASSERT_EQ(f.Boxes().size(), 1u);
        EXPECT_NE(f.c.Nav().Add_Ellipse(k.x, k.x, 0, k.a, k.b, 1, 0, 0, 0, {}), 0);
        f.Select(f.sxd.GetLastRecStr(), 5);
        f.Run(k.command);
        const std::vector<std::string> boxes = f.Boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], k.shown);
    }
    // Its outline as a vertex selection, the same.
    VertexCmdFixture f;
    EXPECT_NE(f.c.Nav().Add_Circle(500, 500, 0, 10, 1, 0, 0, 0, {}), 0);
    f.Select(f.sxd.GetLastRecStr(), 5);
    f.Run(78); // MakeSv
    EXPECT_EQ(f.a.SelectV, 1);
    const auto outline = f.Points(f.sxd.VertexSel);
    EXPECT_GE(outline.size(), 8u);
    for (const auto& [x, y] : outline)
        EXPECT_NEAR(std::hypot(x - 500, y - 500), 10, 0.01);
}

TEST(InterpMeasure, CommandsThatNeedTheirSelection)
{
    struct Case {
        int16_t command;
        int records;
        int16_t flcnt;
        bool unable;
    };
    for (const Case& k : std::vector<Case>{
             {65, 0, 0, true},  // Divide with nothing selected
             {79, 0, 0, true},  // Dim with nothing selected
             {79, 2, 0, true},  // Dim with two records
             {86, 2, 0, true},  // Info with two
             {80, 1, 2, true},  // Ang with one record
             {80, 2, 1, true},  // Ang with one picked line
             {80, 2, 2, false}, // Ang: the angle waits for its point
         }) {
        VertexCmdFixture f;
        std::string sel;
        for (int i = 0; i < k.records; ++i)
            sel += f.Polyline({{0, 0}, {4, static_cast<float>(i)}});
        f.Select(sel, 3);
        f.sxd.flcnt = k.flcnt;
        f.Run(k.command);
        EXPECT_EQ(f.Unable(), k.unable) << k.command << " " << k.records;
        if (!k.unable) {
            EXPECT_EQ(f.a.AngleOn, 1);
            EXPECT_EQ(f.sxd.lineon, 2);
            EXPECT_EQ(f.a.pointOn, 1);
        }
    }
}

TEST(InterpMeasure, DivideMeasureAndInfo)
{
    // Divide with one part only cancels the selection.
    {
        VertexCmdFixture f;
        f.Select(f.Polyline({{0, 0}, {4, 0}}), 3);
        f.box.Ok({"1"});
        f.Run(65);
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        EXPECT_EQ(f.sxd.DivideOn, 0);
        EXPECT_FALSE(f.Unable());
    }
    // Divide a selected line in four: the redraw of the step writes the
    // three marks as one undo entry and spends the selection.
    {
        VertexCmdFixture f;
        EXPECT_NE(f.c.Nav().Add_Line(0, 0, 0, 8, 0, 0, 1, 0, 0, 0, {}), 0);
        f.Select(f.sxd.GetLastRecStr(), 2);
        f.c.In().Store1().ClearUndo();
        const size_t before = f.RecordCount();
        f.box.Ok({"4"});
        f.Run(65);
        EXPECT_EQ(f.RecordCount(), before + 3);
        EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{18});
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        EXPECT_TRUE(f.sxd.ExplodeStr.empty());
        EXPECT_EQ(f.sxd.DivideOn, 0);
        EXPECT_FALSE(f.Unable());
    }
    // Measure over picked vertices: the length along them, nothing drawn.
    {
        VertexCmdFixture f;
        f.sxd.VertexSel = f.Selection({{0, 0}, {3, 0}, {3, 4}});
        const size_t before = f.RecordCount();
        f.Run(67);
        EXPECT_EQ(f.Boxes(), std::vector<std::string>{"Distance = 12"}) << "the closed path";
        EXPECT_EQ(f.RecordCount(), before);
        // A fraction with a point, whatever the locale (two points: one side).
        f.sxd.VertexSel = f.Selection({{0, 0}, {1.25f, 0}});
        f.Run(67);
        EXPECT_EQ(f.Boxes().back(), "Distance = 1.25");
        // In Greek the box shows the Greek message file's text in Greek.
        f.c.Prop().Language(30);
        f.sxd.VertexSel = f.Selection({{0, 0}, {1.25f, 0}});
        f.Run(67);
        EXPECT_EQ(f.Boxes().back(), "Απόσταση = 1.25");
        f.c.Prop().Language(1);
    }
    // Measure over selected objects: the command leaves the mode to the
    // redraw of its step, whose walk sums the lengths and shows the total
    // in the runtime's number form (a blank for the sign, a point), on the
    // status line and in a box, whatever the locale.
    for (const bool lines : {true, false}) {
        VertexCmdFixture f;
        f.c.In().Parts().Settings->currentLcid = 1032; // Greek: a comma in its own numbers
        std::string sel;
        if (lines) {
            EXPECT_NE(f.c.Nav().Add_Line(0, 0, 0, 3, 4, 0, 1, 0, 0, 0, {}), 0);
            sel += f.sxd.GetLastRecStr();
            EXPECT_NE(f.c.Nav().Add_Line(10, 0, 0, 10, 1.25f, 0, 1, 0, 0, 0, {}), 0);
            sel += f.sxd.GetLastRecStr();
        } else {
            sel = f.Polyline({{0, 0}, {6, 0}, {6, 2.5f}});
        }
        f.Select(sel, lines ? 2 : 3);
        f.Run(67);
        const std::string shown = lines ? "Distance = 6.25" : "Distance = 8.5";
        EXPECT_EQ(f.Boxes(), std::vector<std::string>{shown});
        const std::string& line = f.c.State().OldComH;
        EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "Message:" + shown);
        EXPECT_EQ(f.sxd.MeasureOn, 0) << "spent by the walk that measured";
        EXPECT_EQ(f.sxd.MeasureD, 0);
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        // The next redraw measures nothing again.
        f.sxd.ShowObjects(0);
        EXPECT_EQ(f.Boxes().size(), 1u);
    }
    // Info on one record: the next redraw shows it.
    {
        VertexCmdFixture f;
        f.Select(f.Polyline({{0, 0}, {6, 0}}), 3);
        f.Run(86);
        ASSERT_EQ(f.Boxes().size(), 1u);
        EXPECT_NE(f.Boxes()[0].find("/L0"), std::string::npos);
    }
}

TEST(InterpMeasure, TheCopyWalkTurnsASelectedLineIntoADimension)
{
    VertexCmdFixture f;
    EXPECT_NE(f.c.Nav().Add_Line(0, 0, 0, 10, 0, 0, 1, 0, 0, 0, {}), 0);
    f.Select(f.sxd.GetLastRecStr(), 2);
    const size_t before = f.RecordCount();
    // A dimension, not a copy: the offset and the side the line goes to.
    f.MeasureWalk();
    EXPECT_GT(f.RecordCount(), before + 1) << "the dimension's lines and its text";
    EXPECT_EQ(f.sxd.CollectOn, 0);
}

// The dimension of a line on an earlier page goes to the end of the
// drawing: the page the walk is on keeps its records, and every page still
// holds whole records after the walk.
TEST(InterpMeasure, ADimensionOfALineOnAnEarlierPageLeavesThatPageWhole)
{
    for (const bool nearlyFull : {false, true}) {
        VertexCmdFixture f;
        EXPECT_NE(f.c.Nav().Add_Line(0, 0, 0, 10, 0, 0, 1, 0, 0, 0, {}), 0);
        const std::string first = f.sxd.GetLastRecStr();
        // The line's page fills up; the last page is nearly full too in
        // the second case, so the dimension starts a page of its own.
        for (int i = 0; f.sxd.aasxdar < 2 || (nearlyFull && f.sxd.objpoi < 63900); ++i)
            ASSERT_NE(f.c.Nav().Add_Line(20, float(i), 0, 30, float(i), 0, 1, 0, 0, 0, {}), 0);
        const float pagesBefore = f.sxd.aasxdar;
        // Every page's records: whole ones, counted.
        const auto records = [&f](std::vector<size_t>& perPage) {
            perPage.clear();
            const auto last = static_cast<int>(f.sxd.aasxdar);
            for (int p = 1; p <= last; ++p) {
                std::vector<uint8_t> page = f.sxd.sxdarr;
                if (p != last) {
                    EXPECT_TRUE(f.sxd.LoadSxddata(float(p), page));
                }
                size_t n = 0, pos = 1;
                for (;;) {
                    ASSERT_LE(pos + 1, page.size());
                    const size_t len = page[pos - 1] | page[pos] << 8;
                    if (len == 0)
                        break;
                    ASSERT_GE(len, 6u) << "page " << p << " at " << pos;
                    ASSERT_LE(pos - 1 + len, 64000u) << "page " << p << " at " << pos;
                    ASSERT_EQ(page[pos + 1], '[') << "page " << p << " at " << pos;
                    ASSERT_EQ(page[pos + len - 2], ']') << "page " << p << " at " << pos;
                    ++n;
                    pos += len;
                }
                perPage.push_back(n);
            }
        };
        std::vector<size_t> before, after;
        records(before);
        // The line is selected on its own page, which the buffer no longer
        // holds.
        std::vector<uint8_t> page1 = f.sxd.sxdarr;
        ASSERT_TRUE(f.sxd.LoadSxddata(1, page1));
        page1[static_cast<uint8_t>(first[1]) + 4] = 1;
        ASSERT_TRUE(f.sxd.SaveSxddata(1, page1));
        f.sxd.SelectStr = first;
        f.c.Dim().KindSelected = 2;
        f.MeasureWalk();
        records(after);
        ASSERT_GE(after.size(), before.size());
        EXPECT_EQ(after[0], before[0]) << "the line's page keeps its records";
        size_t added = 0;
        for (size_t p = 0; p < after.size(); ++p) {
            const size_t had = p < before.size() ? before[p] : 0;
            ASSERT_GE(after[p], had) << "page " << p + 1;
            added += after[p] - had;
        }
        EXPECT_GT(added, 1u) << "the dimension's lines and its text";
        EXPECT_LT(added, 20u) << "no page is copied over another";
        EXPECT_EQ(f.sxd.aasxdar > pagesBefore, nearlyFull);
    }
}

// Pedit and Explode through the interpreter: the redraw of the step walks
// the selection for real and its end writes the result as one undo step
// (the erase of the originals, continued by what was written).
TEST(InterpEditJoin, PeditJoinsLinesAndExplodeBreaksAPolyline)
{
    const auto offsetOf = [](const std::string& address, size_t at = 0) {
        return static_cast<size_t>(static_cast<uint8_t>(address[at + 1]) |
                                   (static_cast<uint8_t>(address[at + 2]) << 8));
    };
    {
        VertexCmdFixture f;
        EXPECT_NE(f.c.Nav().Add_Line(0, 0, 0, 1, 0, 0, 1, 0, 0, 0, {}), 0);
        std::string lines = f.sxd.GetLastRecStr();
        EXPECT_NE(f.c.Nav().Add_Line(1, 0, 0, 2, 1, 0, 1, 0, 0, 0, {}), 0);
        lines += f.sxd.GetLastRecStr();
        f.Select(lines, 2);
        f.c.In().Store1().ClearUndo();
        const size_t before = f.RecordCount();
        f.Run(55);
        EXPECT_EQ(f.RecordCount(), before + 1);
        const size_t joined = offsetOf(f.sxd.GetLastRecStr());
        EXPECT_EQ(f.sxd.sxdarr[joined + 6], 3) << "one polyline";
        const std::string body = f.LastBody();
        ASSERT_GE(body.size(), 21u + 48u);
        EXPECT_EQ(f.SingleAt(body, 21 + 24 + 12), 2.f) << "through the second line's end";
        EXPECT_EQ(f.SingleAt(body, 21 + 24 + 16), 1.f);
        for (size_t at : {size_t(0), size_t(3)})
            EXPECT_EQ(f.sxd.sxdarr[offsetOf(lines, at) + 2], 0) << "the lines are erased";
        EXPECT_EQ(f.UndoKinds(), (std::vector<int16_t>{-3, 1})) << "one erase entry, continued by the polyline";
        EXPECT_TRUE(f.sxd.BpolyStr.empty());
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        EXPECT_EQ(f.sxd.PeditOn, 0);
    }
    {
        VertexCmdFixture f;
        const std::string poly = f.Polyline({{0, 0}, {4, 0}, {4, 3}});
        f.Select(poly, 3);
        f.c.In().Store1().ClearUndo();
        const size_t before = f.RecordCount();
        f.Run(54);
        EXPECT_EQ(f.RecordCount(), before + 2);
        EXPECT_EQ(f.sxd.sxdarr[offsetOf(poly) + 2], 0) << "the polyline is erased";
        EXPECT_EQ(f.sxd.sxdarr[offsetOf(f.sxd.GetLastRecStr()) + 6], 2) << "line records";
        EXPECT_EQ(f.UndoKinds(), (std::vector<int16_t>{-18, 1})) << "one erase entry, continued by the lines";
        EXPECT_TRUE(f.sxd.ExplodeStr.empty());
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        EXPECT_EQ(f.sxd.ExplodeOn[0], 0);
    }
}
