// The vertex selection tools, the vertex pick with the API's point request,
// and the vertex command protocol against the real vertex library (or a
// scripted one in its place) and the real store.
#include "InterpControl.h"
#include "InterpVertex.h"

#include "control/common/LibGen.h"
#include "control/common/VertexFiles.h"
#include "control/public/KeloPublic.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <stdlib.h>

namespace {

using VertexPoints = std::vector<std::pair<float, float>>;

// True when no vertex library was registered and a Bezier request was
// answered all the same, with its segment string.
bool BezierInAFreshProcess()
{
    // The library is asked for before anything here has used it, so a true result means some
    // earlier code in this process had registered it, and the function then returns false at its
    // end. The object is let go at once, as only the answer counts.
    std::unique_ptr<com::Object> none;
    const bool registered = com::Create("klVertex.cVertex", none).Ok();
    none.reset();
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal. It returns null on failure, and the function then ends with
    // nothing to remove.
    char pattern[] = "/tmp/vertexload.XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made)
        return false;
    const std::string work = std::string(made) + "/";
    std::string selection, line;
    // Three points as raw x, y pairs: six floats of 4 bytes make a selection of 24 bytes, which is
    // three points at the 8 bytes each that WriteRequest is told below.
    for (float v : {0.0f, 0.0f, 10.0f, 20.0f, 20.0f, 0.0f}) {
        char b[4];
        std::memcpy(b, &v, 4);
        selection.append(b, 4);
    }
    // Each step runs only when the one before it succeeded, so ReadAnswer never looks at a control
    // file the library was not called for. The directory is removed on every outcome, and the
    // error_code overload keeps a failed removal from throwing.
    const bool written = VertexFiles::WriteRequest(work, 509, line, selection, 8);
    const bool called = written && VertexFiles::CallVertex(false, 1032, work + VertexFiles::kControlFile);
    VertexFiles::Answer a;
    const bool read = called && VertexFiles::ReadAnswer(work + VertexFiles::kControlFile, a);
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return !registered && read && a.status == 1 && a.kind == 2;
}

// Each item of a control as a row: its type, its geometry and, for a text,
// the text in brackets.
std::vector<std::string> VertexItemRows(cKelo& k)
{
    // The arrays run in parallel and are used from index 1; slot 0 holds no item, so a control
    // with 38 items fills 39 slots.
    cKelo::LongArr all, types;
    k.GetAllHandlesArr(all);
    cKelo::VariantArr props, data;
    EXPECT_TRUE(k.GetProperties(all, types, props, data));
    std::vector<std::string> out;
    for (size_t i = 1; i < all.size(); ++i) {
        std::string row = std::to_string(types[i]);
        // std::to_string prints six decimals, so two rows compare equal when their coordinates
        // agree to that many places. A smaller drift does not show.
        for (const rt::Variant& v : data[i].arrayItems())
            row += " " + std::to_string(v.toDouble());
        if (types[i] == 6)
            row += " [" + k.GetText(all[i]) + "]";
        out.push_back(row);
    }
    return out;
}

} // namespace

// AddInVertexSel changes both the state and the selection it is given, so the first table is one
// continuing run and its rows depend on their order. Row three starts at y = 5.00005 against a
// stored 5: it is taken as the same point, the stored 5 stays, and only (9, 9) is added. Row four
// meets neither of the last two points, which empties the selection and sets state 2.
TEST(InterpVertexTools, AddInVertexSelGrowsThePathOrAbandonsIt)
{
    VertexFixture f;
    struct Case {
        float x1, y1, x2, y2;
        VertexPoints after;
        int16_t state;
    };
    // One path built segment by segment: exact ends, an end within the
    // tolerance, then a segment that continues nothing.
    const std::vector<Case> path{
        {0, 0, 5, 0, {{0, 0}, {5, 0}}, 0},
        {5, 0, 5, 5, {{0, 0}, {5, 0}, {5, 5}}, 0},
        {5, 5.00005f, 9, 9, {{0, 0}, {5, 0}, {5, 5}, {9, 9}}, 0},
        {20, 20, 30, 30, {}, 2},
        {0, 0, 1, 1, {}, 2}, // ignored once abandoned
    };
    std::string sel;
    int16_t state = 0;
    for (const Case& k : path) {
        f.kelo.AddInVertexSel(state, sel, 8, k.x1, k.y1, k.x2, k.y2);
        EXPECT_EQ(f.Points(sel), k.after) << k.x1 << "," << k.y1;
        EXPECT_EQ(state, k.state);
    }
    // Five calls, one message: the segment that breaks the path shows it, and the call after that
    // returns without showing it again.
    EXPECT_EQ(f.messages.shown, std::vector<int16_t>{29});

    // A segment touching the point before the last; on one point A the
    // segment meets A as P and (0, 0) as Q.
    const std::vector<std::tuple<VertexPoints, Case>> more{
        {{{0, 0}, {5, 0}}, {0, 0, 0, 7, {{0, 0}, {5, 0}, {0, 7}}, 0}},
        {{{3, 4}}, {8, 8, 0, 0, {{3, 4}, {8, 8}}, 0}},
        {{{3, 4}}, {3, 4, 1, 1, {{3, 4}, {1, 1}}, 0}},
        {{{3, 4}}, {7, 7, 8, 8, {}, 2}},
    };
    // These rows stand alone: each gets a new selection and a state of 0. In the first, the path
    // (0, 0), (5, 0) meets a segment that starts at (0, 0). The path is not reordered; (5, 0)
    // stays and the far end (0, 7) goes behind it.
    for (const auto& [start, k] : more) {
        std::string s = f.Selection(start);
        int16_t st = 0;
        f.kelo.AddInVertexSel(st, s, 8, k.x1, k.y1, k.x2, k.y2);
        EXPECT_EQ(f.Points(s), k.after) << k.x1 << "," << k.y1;
        EXPECT_EQ(st, k.state);
    }
}

TEST(InterpVertexTools, PointsSegmentsAndTheClosingPoint)
{
    VertexFixture f;
    const std::string square = f.Selection({{0, 0}, {5, 0}, {5, 5}});
    // Values no point of the square has, so that an output left untouched can be told from one
    // that was written. Index 4 of three points answers 0 and writes nothing, while a hit answers
    // -1.
    float x = 42, y = 43;
    EXPECT_EQ(f.kelo.GiveMeVPoint(square, 8, 4, x, y), 0);
    EXPECT_EQ((std::pair{x, y}), (std::pair{42.0f, 43.0f})) << "left as they were";
    // The size argument is 0 here instead of 8, and the third point is still found at (5, 5).
    EXPECT_EQ(f.kelo.GiveMeVPoint(square, 0, 3, x, y), -1);
    EXPECT_EQ((std::pair{x, y}), (std::pair{5.0f, 5.0f}));
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    f.kelo.GiveMeVline(square, 8, 3, 3, x1, y1, x2, y2);
    EXPECT_EQ((std::array<float, 4>{x1, y1, x2, y2}), (std::array<float, 4>{5, 5, 0, 0})) << "the last closes";
    // With a single point the wrap leads back to the same point, so the line has no length but
    // both of its ends are still written.
    f.kelo.GiveMeVline(f.Selection({{2, 3}}), 8, 1, 1, x1, y1, x2, y2);
    EXPECT_EQ((std::array<float, 4>{x1, y1, x2, y2}), (std::array<float, 4>{2, 3, 2, 3}));

    struct Case {
        VertexPoints in, out;
    };
    // A last point that repeats the first is dropped, because the path closes by itself. The
    // comparison has a tolerance: a y of 0.00001 counts as the first point and goes, a y of 0.001
    // is a point of its own and stays.
    for (const Case& k : std::vector<Case>{
             {{{0, 0}, {5, 0}, {5, 5}, {0, 0.00001f}}, {{0, 0}, {5, 0}, {5, 5}}},
             {{{0, 0}, {5, 0}, {5, 5}, {0, 0}}, {{0, 0}, {5, 0}, {5, 5}}},
             {{{0, 0}, {5, 0}, {5, 5}}, {{0, 0}, {5, 0}, {5, 5}}},
             {{{0, 0}, {5, 0}, {5, 5}, {0, 0.001f}}, {{0, 0}, {5, 0}, {5, 5}, {0, 0.001f}}},
         }) {
        std::string s = f.Selection(k.in);
        f.kelo.CheckClosedVertex(s, 8);
        EXPECT_EQ(f.Points(s), k.out) << k.in.size();
    }

    // Undo takes one point off the end. Taking the only point leaves an empty string, which is a
    // valid selection, and of two points the first remains.
    std::string one = f.Selection({{1, 1}}), two = f.Selection({{1, 1}, {2, 2}});
    f.kelo.UndoLastVertexSel(one, 8, 0, 1);
    EXPECT_TRUE(one.empty());
    f.kelo.UndoLastVertexSel(two, 8, 0, 1);
    EXPECT_EQ(f.Points(two), (VertexPoints{{1, 1}}));
}

TEST(InterpVertexTools, AFullSegmentStringEndsTheBuilding)
{
    VertexFixture f;
    // A segment takes six singles, or 24 bytes, so 9600 bytes is the length of 400 segments. The
    // filler is no real geometry; the test relies on the length alone.
    std::string sel(9600, 's');
    int16_t state = 1;
    float seg[7] = {0, 1, 2, 0, 3, 4, 0};
    f.kelo.NearMakeVert(1, state, sel, 8, seg);
    EXPECT_TRUE(sel.empty());
    EXPECT_EQ(state, 2);
    EXPECT_EQ(f.messages.shown, std::vector<int16_t>{12});
    // Once abandoned, further segments are ignored.
    f.kelo.NearMakeVert(1, state, sel, 8, seg);
    EXPECT_TRUE(sel.empty());
}

TEST(InterpVertexTools, AFailedAreaOrLengthBeepsAndLeavesZero)
{
    VertexFixture f;
    const std::string one = f.Selection({{1, 1}});
    // Both results start at 7, so the zeros below prove that they were written and not merely left
    // alone.
    float area = 7, length = 7;
    f.kelo.EmbadoVertex(1, one, 8, area, {});
    EXPECT_EQ(area, 0.0f);
    f.kelo.MhkosVertexSel(1, "", 8, 0, length, 0, {});
    EXPECT_EQ(length, 0.0f);
    // The one beep comes from the area of a single point. The empty length adds none, and neither
    // call opens a message box.
    EXPECT_EQ(f.beeps, 1) << "an empty selection measures nothing and does not beep";
    EXPECT_TRUE(f.Boxes().empty());
    // The area of a square reaches the status line and the message box.
    f.kelo.EmbadoVertex(1, f.Selection({{0, 0}, {5, 0}, {5, 5}, {0, 5}}), 8, area, {});
    EXPECT_EQ(area, 25.0f);
    EXPECT_EQ(f.Boxes(), std::vector<std::string>{"Area = 25"});
    // "Message:" has 8 characters and "Area = 25" has 9, so the first 17 are compared and whatever
    // follows them in the status line is left open.
    EXPECT_EQ(f.c.State().OldComH.substr(0, 17), "Message:Area = 25");
}

// ---- Vertex pick and the point request ------------------------------------------------------

TEST(InterpVertexPick, APointRequestReportsEveryPointAndEndsWithTheLast)
{
    struct Case {
        int32_t count;
        std::vector<int32_t> events; // n of each event
    };
    for (const Case& k : std::vector<Case>{{1, {1}}, {3, {1, 2, 3}}}) {
        VertexFixture f;
        ASSERT_TRUE(f.Request("req", k.count, false));
        for (int32_t i = 1; i <= k.count; ++i)
            f.Click(static_cast<float>(i), static_cast<float>(10 * i));
        // Each click raises one event that carries the number of points so far: a request for
        // three gives 1, 2, 3, and the third event is also the final one.
        std::vector<int32_t> ns;
        for (const VertexEvents::Event& e : f.events.raised)
            ns.push_back(e.n);
        EXPECT_EQ(ns, k.events) << k.count;
        const VertexEvents::Event& last = f.events.raised.back();
        EXPECT_EQ(last.id, "req");
        EXPECT_FALSE(last.selectingWhenRaised) << "the request ends before the final event";
        // The arrays handed to the event count from 1. For three points x is 0, 1, 2, 3 and y is
        // 0, 10, 20, 30, with slot 0 present but always zero, hence the size of count + 1.
        ASSERT_EQ(last.x.size(), static_cast<size_t>(k.count) + 1);
        EXPECT_EQ(last.x[0], 0.0f);
        EXPECT_EQ(last.y[0], 0.0f);
        for (int32_t i = 1; i <= k.count; ++i) {
            EXPECT_EQ(last.x[static_cast<size_t>(i)], static_cast<float>(i));
            EXPECT_EQ(last.y[static_cast<size_t>(i)], static_cast<float>(10 * i));
        }
        for (float z : last.z)
            EXPECT_EQ(z, 0.0f);
        // After the last point the control is back out of pick mode with an empty selection, so
        // the points live on only in the event's own arrays.
        EXPECT_FALSE(f.c.Dim().SelectPoints);
        EXPECT_TRUE(f.c.Store().VertexSel.empty());
        EXPECT_EQ(f.c.State().SelectV, 0);
        EXPECT_FALSE(f.c.Dim().fExitAction);
    }
}

TEST(InterpVertexPick, OrthoAppliesUnlessTheRequestTakesFreePoints)
{
    for (bool free : {false, true}) {
        VertexFixture f;
        // Ortho holds the smaller of the two moves, measured from the previous point. From (0, 0)
        // to (5, 1) the move is 5 across and 1 up, so y stays 0 and (5, 0) is stored. From there
        // (5.5, 7) is 0.5 across and 7 up, so x stays 5 and (5, 7) results. A request for free
        // points keeps all three as clicked, even with ortho on.
        f.c.Store().OrthoOn = 1;
        ASSERT_TRUE(f.Request("o", 3, free));
        f.Click(0, 0);
        f.Click(5, 1);
        f.Click(5.5f, 7);
        const VertexEvents::Event& last = f.events.raised.back();
        ASSERT_EQ(last.n, 3);
        const VertexPoints got{{last.x[1], last.y[1]}, {last.x[2], last.y[2]}, {last.x[3], last.y[3]}};
        const VertexPoints want = free ? VertexPoints{{0, 0}, {5, 1}, {5.5f, 7}} : VertexPoints{{0, 0}, {5, 0}, {5, 7}};
        EXPECT_EQ(got, want) << free;
    }
}

TEST(InterpVertexPick, ACancelEndsTheRequestWithoutAFinalEvent)
{
    VertexFixture f;
    ASSERT_TRUE(f.Request("c", 3, false));
    f.Click(1, 1);
    // The event of the first click is counted before the cancel, so the same count of 1 afterwards
    // means that the cancel itself raised nothing.
    ASSERT_EQ(f.events.raised.size(), 1u);
    f.c.State().energbuf = Queue({1});
    int16_t mode = 1;
    f.Interp().KeloAction(mode);
    EXPECT_EQ(f.events.raised.size(), 1u);
    EXPECT_FALSE(f.c.Dim().SelectPoints);
    EXPECT_EQ(f.c.Dim().PointsToSelect, 0);
}

TEST(InterpVertexPick, APointThatDoesNotFitIsNotAdded)
{
    VertexFixture f;
    f.c.State().SelectV = 1;
    f.c.Store().StartPointInput();
    // SelectV is set again after StartPointInput, so that the clicks below find it at 1 whatever
    // that call leaves in it.
    f.c.State().SelectV = 1;
    // A point takes 8 bytes. The first fills the buffer exactly and is accepted; the second would
    // need 16, so okaddv goes to 0 and the selection keeps its one point.
    f.c.State().bufmin = f.c.State().bufmax = 8; // room for one point
    f.Click(1, 1);
    EXPECT_EQ(f.c.State().okaddv, 1);
    f.Click(2, 2);
    EXPECT_EQ(f.c.State().okaddv, 0);
    EXPECT_EQ(f.Points(f.c.Store().VertexSel), (VertexPoints{{1, 1}}));
    EXPECT_TRUE(f.events.raised.empty()) << "Selectv raises no event";
}

TEST(InterpVertexPick, GetSelectedPointsAnswersDuringARequestOnly)
{
    VertexFixture f;
    ASSERT_TRUE(f.Request("g", 5, false));
    // Three of the five points are given, so the request is still open when the points are asked
    // for. The answer is the count, 3, while the arrays have four elements because slot 0 is
    // unused.
    for (float v : {1.0f, 2.0f, 3.0f})
        f.Click(v, v + 10);
    cKelo::SingleArr x, y, z;
    ASSERT_EQ(f.c.k.GetSelectedPoints(x, y, z), 3);
    EXPECT_EQ(x, (cKelo::SingleArr{0, 1, 2, 3}));
    EXPECT_EQ(y, (cKelo::SingleArr{0, 11, 12, 13}));
    // The fifth click completes the request and clears the selection, and from then on
    // GetSelectedPoints answers 0.
    f.Click(4, 4);
    f.Click(5, 5);
    EXPECT_FALSE(f.c.Dim().SelectPoints);
    EXPECT_EQ(f.c.k.GetSelectedPoints(x, y, z), 0);
}

// ---- The protocol ---------------------------------------------------------------------------

TEST(InterpVertexProtocol, TheRequestFileLineByLine)
{
    VertexFixture f;
    const std::string work = f.c.Dim().sWorkDir();
    struct Case {
        int16_t command;
        std::string param, selection, line5;
        bool selectionFile;
    };
    const std::string two = f.Selection({{1, 2}, {3, -4}});
    // A library that cannot be created: the request stays for the next one.
    f.NoLibrary();
    // The parameter line depends on the command: 515 with an empty parameter gets the path of
    // ~vertex.tmp, 516 leaves it empty, and 514 passes the caller's text through. The row with the
    // empty selection comes last on purpose of order: the rows before it have left a ~vert2.tmp
    // behind, so its absence then shows that an old selection file does not survive a request
    // without one.
    for (const Case& k : std::vector<Case>{
             {515, "", two, work + "~vertex.tmp", true},
             {516, "", two, "", true},
             {514, "dims", two, "dims", true},
             {512, "", "", "", false},
         }) {
        std::string param = k.param;
        int16_t command = k.command;
        const std::string before = f.c.Store().GetLastRecStr();
        f.kelo.VertexEnergeia(command, param, k.selection, 8, 0, {});
        EXPECT_EQ(param, k.line5) << "the request value kept: " << k.command;
        // Five lines, each ended by CR LF: the command, the point size, the length of the
        // selection in bytes, the path of the selection file and the parameter. Numbers carry a
        // leading space. Two points under command 515 give " 515", " 8", " 16" and then the two
        // paths.
        EXPECT_EQ(f.Read(work + "~vert1.tmp"), " " + std::to_string(k.command) + "\r\n 8\r\n " +
                                                   std::to_string(k.selection.size()) + "\r\n" + work +
                                                   "~vert2.tmp\r\n" + k.line5 + "\r\n")
            << k.command;
        EXPECT_EQ(std::filesystem::exists(work + "~vert2.tmp"), k.selectionFile) << k.command;
        if (k.selectionFile) {
            EXPECT_EQ(f.Read(work + "~vert2.tmp"), k.selection);
        }
        EXPECT_EQ(f.c.Store().GetLastRecStr(), before) << "nothing stored";
        EXPECT_FALSE(f.c.Dim().WriteTohDC);
    }
}

TEST(InterpVertexProtocol, AnAreaAnswersFourCharactersOrNothing)
{
    VertexFixture f;
    struct Case {
        VertexPoints points;
        std::string info;
    };
    const LibMath::Settings& s = f.conv;
    // The triangle has area 4 * 2 / 2 = 4, and it comes back as the 4 bytes of a single, not as
    // digits. One point has no area, and the parameter is then emptied rather than left at
    // "before".
    for (const Case& k : std::vector<Case>{{{{0, 0}, {4, 0}, {4, 2}}, LibMath::SingleToBin4(s, 4)},
                                           {{{1, 1}}, ""}}) {
        int16_t command = 512;
        std::string info = "before";
        f.kelo.VertexEnergeia(command, info, f.Selection(k.points), 8, 0, {});
        EXPECT_EQ(info, k.info) << k.points.size();
    }
}

TEST(InterpVertexProtocol, PolylineResultsAreWholeRecordsWithTheirUndoKinds)
{
    VertexFixture f;
    // Taxis over ten segments answers one segment string of 240 bytes.
    std::string segments;
    // PackSingles6 makes 24 bytes per segment, so ten segments are the 240 bytes that the answer
    // names as its value, the size of one record.
    for (int i = 0; i < 10; ++i)
        segments += LibMath::PackSingles6(f.conv, static_cast<float>(i), 0, 0, static_cast<float>(i + 1), 0, 0);
    f.Spy();
    int16_t command = 516;
    std::string info;
    f.kelo.VertexEnergeia(command, info, segments, 8, 3, {});
    ASSERT_EQ(f.spy.answerValue, 240.0f);
    EXPECT_EQ(f.spy.answerSelection.size(), 240u);
    // All ten segments form one record, so there is one undo entry and not ten. The selection file
    // the answer came in is gone once it has been read.
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{-3});
    EXPECT_EQ(f.LastBody()[4], 3) << "one polyline";
    EXPECT_FALSE(std::filesystem::exists(f.c.Dim().sWorkDir() + "~vert2.tmp"));

    // Border of a square: one polyline, a creation (3).
    f.c.In().Store1().ClearUndo();
    command = 503;
    f.kelo.VertexEnergeia(command, info, f.Selection({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 8, 3, {});
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
}

TEST(InterpVertexProtocol, TheAnswerOfAScriptedLibrary)
{
    VertexFixture f;
    const std::string work = f.c.Dim().sWorkDir();
    const std::string typed = work + "~vertex.tmp";
    struct Case {
        const char* what;
        VertexFiles::Answer answer;
        std::string resultFile, selectionFile;
        std::string info;                  // the parameter line afterwards
        std::vector<int16_t> undo;         // undo kinds stored
        size_t records;                    // records stored
    };
    // Kind 4 answers with its value alone; every other kind used here also has a line, which for
    // kinds 3 and 5 is the path of a result file.
    auto answer = [](float status, float kind, float value, std::string line) {
        VertexFiles::Answer a;
        a.status = status;
        a.kind = kind;
        a.value = value;
        a.hasLine = kind != 4;
        a.line = std::move(line);
        return a;
    };
    const std::string seg = LibMath::PackSingles6(f.conv, 0, 0, 0, 1, 0, 0);
    // For kind 2 the value is the record size in bytes. The first row holds 24 + 24 + 3 bytes at
    // size 24: two records, and the last 3 bytes are dropped. The undo kinds read latest first, so
    // the first record was a creation (3) and the second -3. Kinds 3 and 5 store a record here
    // without any undo kind. In the last row the first line is whole and is kept, while the second
    // stops at "x" and is not stored.
    const std::vector<Case> cases{
        {"kind 2: a tail shorter than a record is no record", answer(1, 2, 24, ""), "", seg + seg + "xyz", "", {-3, 3},
         2},
        {"kind 2 with value 0 stores nothing", answer(1, 2, 0, ""), "", seg, "", {}, 0},
        {"kind 2 with a negative value stores nothing", answer(1, 2, -24, ""), "", seg, "", {}, 0},
        {"status 0 stores nothing", answer(0, 2, 24, "line"), "", seg, "line", {}, 0},
        {"kind 4, status 0", answer(0, 4, 3, ""), "", "", "", {}, 0},
        {"kind 3", answer(1, 3, 0, work + "h.tmp"), " 0\r\n 0\r\n 0\r\n 1\r\n 1\r\n 0\r\n", "", "", {}, 1},
        {"kind 3 without its file", answer(1, 3, 0, work + "none.tmp"), "", "", "", {}, 0},
        {"kind 5: a line at elevation 7, a token 9 skipped",
         answer(1, 5, 0, typed), "9\r\n1\r\n 0\r\n 0\r\n 5\r\n 10\r\n 0\r\n 7\r\n", "", typed, {}, 1},
        {"kind 5: a broken tail keeps the whole records before it",
         answer(1, 5, 0, typed), "1\r\n 0\r\n 0\r\n 0\r\n 1\r\n 1\r\n 0\r\n1\r\n 2\r\n x\r\n", "", typed, {}, 1},
    };
    for (const Case& k : cases) {
        f.c.In().Store1().ClearUndo();
        const size_t before = f.RecordCount();
        // The script plays the library's part: it puts the files in place before it returns,
        // because the control reads them as soon as the call comes back. It refers to the row by
        // reference, so it may be run only within this pass of the loop.
        f.Script([&](const VertexFiles::Request&) {
            if (!k.selectionFile.empty())
                VertexFiles::SaveFile(work + "~vert2.tmp", k.selectionFile);
            if (!k.resultFile.empty())
                VertexFiles::SaveFile(k.answer.line, k.resultFile);
            return k.answer;
        });
        int16_t command = 501;
        // The parameter goes in as "p", and no row expects it back: once an answer is read, its
        // line replaces the parameter, or an empty text does.
        std::string info = "p";
        f.kelo.VertexEnergeia(command, info, f.Selection({{0, 0}, {1, 1}}), 8, 2, {});
        EXPECT_EQ(info, k.info) << k.what;
        EXPECT_EQ(f.UndoKinds(), k.undo) << k.what; // the latest first
        EXPECT_EQ(f.RecordCount() - before, k.records) << k.what;
        // Result files are used up: a path named by the answer no longer exists afterwards, even
        // where the status or the content gave fewer records than the file had lines.
        if (!k.resultFile.empty()) {
            EXPECT_FALSE(std::filesystem::exists(k.answer.line)) << k.what;
        }
    }
    // The typed line: both ends at elevation 7.
    f.Script([&](const VertexFiles::Request&) {
        VertexFiles::SaveFile(typed, "9\r\n1\r\n 0\r\n 0\r\n 5\r\n 10\r\n 0\r\n 7\r\n");
        return answer(1, 5, 0, typed);
    });
    int16_t command = 515;
    std::string info;
    f.kelo.VertexEnergeia(command, info, f.Selection({{0, 0}, {1, 1}}), 8, 2, {});
    const std::string body = f.LastBody();
    // After the head come six singles, x, y, z of the start and then of the end, 4 bytes apart.
    // The file's third number, 5, appears in neither end; both take their elevation from the last
    // number, 7.
    ASSERT_GE(body.size(), kVertexHead + 24);
    EXPECT_EQ((std::array<float, 6>{f.SingleAt(body, kVertexHead), f.SingleAt(body, kVertexHead + 4),
                                    f.SingleAt(body, kVertexHead + 8), f.SingleAt(body, kVertexHead + 12),
                                    f.SingleAt(body, kVertexHead + 16), f.SingleAt(body, kVertexHead + 20)}),
              (std::array<float, 6>{0, 0, 7, 10, 0, 7}));
    EXPECT_EQ(info, typed) << "kind 5 keeps the file's path";
}

TEST(InterpVertexProtocol, TheAnswerIsReadOnlyWhenTheCallAnswersTrue)
{
    // True is -1: a library that answers the number is understood alike.
    VertexFixture f;
    const struct {
        const char* what;
        rt::Variant returned;
        bool read;
    } cases[] = {
        {"True", rt::Variant(true), true},
        {"the number -1", rt::Variant(int16_t{-1}), true},
        {"the Long -1", rt::Variant(-1L), true},
        {"False", rt::Variant(false), false},
        {"the number 1", rt::Variant(int16_t{1}), false},
        {"nothing", rt::Variant(), false},
    };
    // The answer is the same in every row, status 1, kind 4, value 2, so only what the call
    // returns decides. If it is read, the parameter becomes the 4 bytes of the single 2; otherwise
    // it is still "p".
    for (const auto& k : cases) {
        f.Script([](const VertexFiles::Request&) {
            VertexFiles::Answer a;
            a.status = 1;
            a.kind = 4;
            a.value = 2;
            return a;
        });
        VertexScriptResult() = k.returned;
        int16_t command = 512;
        std::string info = "p";
        f.kelo.VertexEnergeia(command, info, f.Selection({{0, 0}, {1, 1}}), 8, 2, {});
        EXPECT_EQ(info, k.read ? LibMath::SingleToBin4(f.conv, 2) : std::string("p")) << k.what;
    }
}

TEST(InterpVertexProtocol, CollectedRecordsAreHandedOutNotStored)
{
    VertexFixture f;
    const std::string work = f.c.Dim().sWorkDir();
    const std::string dims = work + VertexFiles::kDimFile;
    // The request is checked inside the call, where its values are at hand. Only EXPECT macros
    // work here: an ASSERT returns without a value, and this lambda has to return an answer.
    f.Script([&](const VertexFiles::Request& r) {
        EXPECT_EQ(r.command, 514);
        EXPECT_EQ(r.parameterLine, dims);
        VertexFiles::LineWriter w;
        VertexFiles::AppendLineRecord(w, 0, 0, 0, 10, 0, 0);
        VertexFiles::AppendTextRecord(w, 1, "10", 5, 1, 0, 1, 1, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1});
        VertexFiles::SaveFile(dims, w.Bytes());
        VertexFiles::Answer a;
        a.status = 1;
        a.kind = 5;
        a.hasLine = true;
        a.line = dims;
        return a;
    });
    const std::string last = f.c.Store().GetLastRecStr();
    // Emptied first, so that an empty ExplodeStr afterwards shows that collecting added no range.
    f.c.Store().ExplodeStr.clear();
    std::string sel, collected;
    f.kelo.PutOneDim(sel, collected, 0, 0, 10, 0, 1, 2, 0, 0, {});
    EXPECT_EQ(f.c.Store().GetLastRecStr(), last) << "nothing stored";
    EXPECT_TRUE(f.c.Store().ExplodeStr.empty()) << "the explode range is unchanged";
    EXPECT_EQ(sel, LibMath::PackSingles4(f.conv, 0, 0, 10, 0));
    // Two items: the line record, the text record one character shorter.
    ASSERT_GE(collected.size(), 4u);
    // The collected string is a chain of items, each a two-byte length followed by that many
    // bytes. The size is checked before the second length is read, since substr throws when its
    // start lies past the end.
    const auto first = static_cast<size_t>(LibMath::Bin2ToInt(collected.substr(0, 2)));
    ASSERT_GE(collected.size(), 2 + first + 2);
    const auto second = static_cast<size_t>(LibMath::Bin2ToInt(collected.substr(2 + first, 2)));
    // The two lengths and their prefixes account for the whole string, so there is no third item
    // and no loose tail. The type stands at offset 4 of a record, which is 2 + 4 in the string
    // because of the prefix.
    EXPECT_EQ(collected.size(), 2 + first + 2 + second);
    EXPECT_EQ(collected[2 + 4], 2) << "a line record";
    EXPECT_EQ(collected[2 + first + 2 + 4], 6) << "a text record";
    // Collecting is a mode of the control and has to be off with its buffer empty afterwards;
    // otherwise the next command would add its records to the buffer instead of the store.
    EXPECT_EQ(f.kelo.fCollectRecords, 0);
    EXPECT_TRUE(f.kelo.sCollectedRecords.empty());
    EXPECT_EQ(f.c.Store().CollectOn, 0);
}

TEST(InterpVertexProtocol, CentroidStoresADotThroughTheThreeCallsInOrder)
{
    VertexFixture f;
    f.Spy();
    int16_t command = 504;
    std::string info;
    f.kelo.VertexEnergeia(command, info, f.Selection({{0, 0}, {4, 0}, {4, 2}, {0, 2}}), 8, 3, {});
    EXPECT_EQ(info, "XYZ");
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
    const std::string body = f.LastBody();
    ASSERT_GE(body.size(), kVertexHead + 24);
    // The rectangle is 4 by 2, so its centroid is (2, 1). The dot is a line of no length: start
    // and end hold the same x and y. The offsets 8 and 20, the two z values, are passed over.
    EXPECT_EQ((std::array<float, 4>{f.SingleAt(body, kVertexHead), f.SingleAt(body, kVertexHead + 4),
                                    f.SingleAt(body, kVertexHead + 12), f.SingleAt(body, kVertexHead + 16)}),
              (std::array<float, 4>{2, 1, 2, 1}));
    EXPECT_EQ(f.spy.calls, (std::vector<int32_t>{0x60030000, 0x60030002, 0x60030001}));
}

TEST(InterpVertexProtocol, DimensionsOfTheStoreAndTheApi)
{
    VertexFixture f;
    // The parameter file: line 2 follows DimTextAbove.
    for (int16_t above : {-1, 0}) {
        f.c.Prop().DimTextAbove(above);
        const std::string path = f.c.Dim().sWorkDir() + "d.tmp";
        f.kelo.MakeDimDedomena(path, 1, 2, 3);
        const std::string bytes = f.Read(path);
        std::vector<std::string> lines;
        // Each pass moves past one CR LF. The assertion stops the test when a line has no end,
        // which also keeps npos out of the next position.
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(lines.size(), 22u);
        EXPECT_EQ(lines[1], above ? " 1" : " 0");
        EXPECT_EQ(lines[15], " 1");
        EXPECT_EQ(lines[16], " 2");
        EXPECT_EQ(lines[17], " 3");
    }
    // The store's dimension writer: records and one range entry (the
    // direction point says on which side the dimension line lies).
    f.c.In().Store1().ClearUndo();
    std::vector<int32_t> handles;
    ASSERT_TRUE(f.c.Store().Direct_SxdDim(0, 0, 10, 0, 2, 5, 5, 1, 0, 0, 0, {}, handles));
    EXPECT_GT(handles.size(), 1u);
    // The dimension consists of several records, yet it leaves a single undo entry of kind 18, so
    // that it is undone as a whole.
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{18});
    // The API's: the new handles.
    cKeloNav::Handles_t made;
    ASSERT_TRUE(f.c.Nav().Add_Dim(0, 5, 10, 5, 2, 5, 10, {}, made, 1, 0, 0, 0));
    EXPECT_GT(made.UBound(), 0);
}

// The length text is one line of the parameter file: a line break in it
// would end that line early and shift every line after it, and the
// library, reading a word where the length factor stands, drew nothing.
TEST(InterpVertexProtocol, ALineBreakInTheLengthTextKeepsTheParameterFileWhole)
{
    VertexFixture f;
    // Made before the length text is changed, this dimension gives the number of handles each
    // later one has to reach.
    cKeloNav::Handles_t plain;
    ASSERT_TRUE(f.c.Nav().Add_Dim(0, 5, 10, 5, 2, 5, 10, {}, plain, 1, 0, 0, 0));
    ASSERT_GT(plain.UBound(), 0);
    const struct {
        const char* text;
        const char* read; // as the library reads it back
    } cases[] = {{" m\n", " m"}, {"a\nb", "a b"}, {"a\r\nb", "a  b"}, {"a\rb", "a b"}};
    // A break inside the text becomes a space for each character, so "a\r\nb" reads back with two
    // spaces. A break at the end goes: " m\n" reads back as " m".
    for (const auto& k : cases) {
        f.c.Prop().DimDefText(k.text);
        const std::string path = f.c.Dim().sWorkDir() + "d.tmp";
        f.kelo.MakeDimDedomena(path, 1, 2, 3);
        const std::string bytes = f.Read(path);
        // CR and LF are counted apart, so a lone one of either kind left in the text would show as
        // 23 instead of 22.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 22) << k.read;
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 22) << k.read;
        const VertexFiles::DimParams d = VertexFiles::ParseDimParams(bytes);
        EXPECT_EQ(d.DimDefText, k.read);
        EXPECT_EQ(d.DirectionX, 1);
        EXPECT_EQ(d.Offset, 3);
        cKeloNav::Handles_t made;
        ASSERT_TRUE(f.c.Nav().Add_Dim(0, 5, 10, 5, 2, 5, 10, {}, made, 1, 0, 0, 0)) << k.read;
        EXPECT_EQ(made.UBound(), plain.UBound()) << k.read;
    }
}

TEST(InterpVertexProtocol, TheApisCurvesReachTheLibrary)
{
    VertexFixture f;
    const cKeloNav::Floats x{0, 10, 20, 30}, y{0, 20, 20, 0};
    const size_t before = f.RecordCount();
    // The first curve goes through the real library and has to leave exactly one record behind;
    // the second is made under the spy, to count the requests and calls behind one curve.
    EXPECT_NE(f.c.Nav().Add_Curve(x, y, y, 5, 1, 0, 2, {}, 509), 0);
    EXPECT_EQ(f.RecordCount(), before + 1);
    // One request, the three calls in order.
    f.Spy();
    f.c.Nav().Add_Curve(x, y, y, 5, 1, 0, 2, {}, 509);
    EXPECT_EQ(f.spy.calls, (std::vector<int32_t>{0x60030000, 0x60030002, 0x60030001}));
    EXPECT_EQ(f.spy.requests, 1);
}

// A program that loaded only the control (the drawing editor does) has no
// vertex library registered: its first command loads the library, so that
// curves and dimensions are made there too. Run in a process of its own,
// where no test has loaded the library yet.
TEST(InterpVertexProtocol, TheFirstCommandLoadsTheLibraryWhenNoneIsLoaded)
{
    // The threadsafe style runs the test program anew for the statement below. The default style
    // only forks, and the child would inherit a library that an earlier test had loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The result travels as the exit code, 0 for true. _Exit leaves at once, without running the
    // destructors of static objects.
    EXPECT_EXIT(std::_Exit(BezierInAFreshProcess() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(InterpVertexTools, TheBoxTestAndThePathStoredAsOnePolyline)
{
    VertexFixture f;
    struct Case {
        float bx1, by1, bx2, by2, x1, y1, x2, y2;
        int16_t answer;
    };
    // In the second row the diagonal from (-4, 8) to (8, 20) is the line y = x + 12, which passes
    // above the box. The other one, from (-4, 20) to (8, 8), ends inside it, so the answer is 1.
    // Testing one diagonal alone would answer 2.
    for (const Case& k : std::vector<Case>{
             {10, 10, 0, 0, 2, 2, 3, 3, 1},     // inside, the box given the other way round
             {0, 0, 10, 10, -4, 8, 8, 20, 1},   // the second diagonal crosses
             {0, 0, 10, 10, 20, 20, 30, 40, 2}, // far away
         }) {
        // x1 goes in as a variable and is compared afterwards, because the test has to leave the
        // caller's coordinate as it was.
        float x1 = k.x1;
        EXPECT_EQ(cModKelo::CheckPsalidisi(k.bx1, k.by1, k.bx2, k.by2, x1, k.y1, k.x2, k.y2), k.answer) << k.x1;
        EXPECT_EQ(x1, k.x1);
    }
    // The closed path as one polyline of three segments, a creation.
    const size_t before = f.RecordCount();
    f.kelo.PeditVertexSel(f.Selection({{0, 0}, {5, 0}, {5, 5}}), 8, {});
    EXPECT_EQ(f.RecordCount(), before + 1);
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
    const std::string body = f.LastBody();
    ASSERT_EQ(body[4], 3) << "a polyline";
    f.kelo.PeditVertexSel("", 8, {});
    EXPECT_EQ(f.RecordCount(), before + 1) << "nothing for an empty selection";
}

// A drawing of linear dimensions (horizontal, vertical, aligned) and of the
// five curve items, made through the public members, saved and opened
// again three times: its records and texts stay as made, and the file
// stays the same bytes.
TEST(InterpVertexProtocol, DimensionsAndCurvesStayPutOverSavesAndOpenings)
{
    VertexFixture f;
    cKelo& k = f.c.k;
    struct D {
        float x1, y1, x2, y2, off, xd, yd;
    };
    // The measured lengths are 100 for the horizontal one, 50 for the vertical one and, for the
    // aligned one, the root of 30 * 30 + 40 * 40, again 50. These are the texts expected further
    // down.
    for (D d : {D{0, 0, 100, 0, 10, 50, 20}, D{0, 0, 0, 50, 10, -20, 25}, D{0, 0, 30, 40, 5, 0, 40}}) {
        rt::Variant handles;
        cKelo::Pen pen;
        ASSERT_TRUE(k.Add_Dim(d.x1, d.y1, d.x2, d.y2, d.off, d.xd, d.yd, handles, rt::Variant(), pen));
        EXPECT_EQ(handles.arrayItems().size(), 12u); // 0..11: ten lines and marks, one text
    }
    using Curve = int32_t (cKelo::*)(cKelo::Floats&, cKelo::Floats&, cKelo::Floats&, const rt::Variant&, cKelo::Pen&);
    // The five members share one signature and are called through a pointer. They take the
    // coordinates and the pen by reference, so each call gets new ones and cannot pass a change on
    // to the next.
    for (Curve c : {&cKelo::Add_Bezier, &cKelo::Add_CSpline1, &cKelo::Add_CSpline2, &cKelo::Add_OBSpline,
                    &cKelo::Add_CBSpline}) {
        cKelo::Floats x{0, 10, 20, 30}, y{0, 20, 20, 0}, z{0, 0, 0, 0};
        cKelo::Pen pen;
        EXPECT_GT((k.*c)(x, y, z, rt::Variant(), pen), 0);
    }
    const std::vector<std::string> made = VertexItemRows(k);
    // Three dimensions of eleven items each and five curves of one item: 33 + 5 = 38.
    ASSERT_EQ(made.size(), 38u);
    std::vector<std::string> texts;
    // Only a text row ends in a bracket; the others end in the last digit of a number.
    for (const std::string& row : made)
        if (row.back() == ']')
            texts.push_back(row.substr(row.find('[')));
    EXPECT_EQ(texts, (std::vector<std::string>{"[100.00]", "[50.00]", "[50.00]"}));
    // Saved as a copy, then opened by a control of its own and saved
    // again, three times: from the first opening on, the file is the same.
    ASSERT_TRUE(k.SaveAs("round"));
    const std::string first = f.Read(f.c.Dim().sDataDir() + "round.KLO");
    ASSERT_FALSE(first.empty());
    std::string last = first;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        InterpControl again(false);
        {
            // The inner block closes the stream, so the file is completely written before
            // StartKelo opens it.
            std::ofstream out(again.drawing + ".KLO", std::ios::binary);
            out << last;
        }
        ASSERT_TRUE(again.k.StartKelo(again.drawing));
        EXPECT_EQ(VertexItemRows(again.k), made);
        ASSERT_TRUE(again.k.SaveAs("round"));
        const std::string bytes = f.Read(again.Dim().sDataDir() + "round.KLO");
        // The first round compares the items only, since its input was saved by the control that
        // made the drawing. From the second round on, both files come from an opened drawing and
        // must match byte for byte. EXPECT_TRUE prints just the message on failure, not the binary
        // content.
        if (round > 1) {
            EXPECT_TRUE(bytes == last) << "the file changed";
        }
        last = bytes;
    }
    // The drawing as an XML document, read back into another control: the
    // same items, the same texts.
    KeloPublic::Install(); // the members the reader calls by name
    std::string xmlFile = f.c.Dim().sDataDir() + "round.xml";
    ASSERT_TRUE(k.PrintToXML(xmlFile));
    InterpControl read;
    float x = 0, y = 0, z = 0;
    rt::Variant handles;
    ASSERT_TRUE(read.k.Add_XML(xmlFile, x, y, z, handles));
    const std::vector<std::string> back = VertexItemRows(read.k);
    // The sizes have to agree before the loop, which uses the same index in both lists.
    ASSERT_EQ(back.size(), made.size());
    std::vector<std::string> readTexts;
    for (size_t i = 0; i < back.size(); ++i) {
        // Only the part up to the first space is compared, which is the type. With the texts
        // below, that is all that is checked after the XML round trip; the coordinates are not.
        EXPECT_EQ(back[i].substr(0, back[i].find(' ')), made[i].substr(0, made[i].find(' '))) << i;
        if (back[i].back() == ']')
            readTexts.push_back(back[i].substr(back[i].find('[')));
    }
    EXPECT_EQ(readTexts, texts);
}

