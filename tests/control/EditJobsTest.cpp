// The walk's edit jobs: the extend, trim, fillet, break and restore passes;
// the transformation of the selection in the closing step; the edit
// commands (Pedit, Divide, Explode, Measure); and the engine members they
// call. Records are laid into the page buffer byte by byte or written by
// the store's writers; the drawing calls are recorded by the links.
#include "GuiApp.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "TestUtil.h"
#include "WalkFixture.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the drawing links during a walk. Line calls are kept in the order they arrive,
// with their four coordinates and colour, and messages by number, so a test can ask whether a
// segment was erased, redrawn or left alone.
struct Recording : ViewLinks {
    using ViewLinks::ViewLinks;
    struct Call {
        std::string what;
        std::vector<float> v;
        int16_t colour = 0;
    };
    std::vector<Call> calls;
    std::vector<int16_t> messages;
    // Off by default, so a recorded line goes no further. The capture test needs it on, because
    // the memory lines are filled by the base class's line routine.
    bool passThrough = false; // the line routine draws (and captures) too
    // The call is recorded first and forwarded only on request, so the recording is the same in
    // both modes.
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        calls.push_back({"line", {x1, y1, x2, y2}, colour});
        if (passThrough)
            ViewLinks::SxdLine(x1, y1, x2, y2, colour);
    }
    // Kept under another name than the plain lines, so ColoursOf does not count these calls. The
    // last two arguments are dropped.
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t, int16_t) override
    {
        calls.push_back({"lineEx", {x1, y1, x2, y2}, colour});
    }
    void ShowMessage(int16_t n) override { messages.push_back(n); }
    // A fixed size of 800 by 600 keeps the walk's results independent of a real window.
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
    // Calls that draw the segment (either way round).
    std::vector<int16_t> ColoursOf(float x1, float y1, float x2, float y2) const
    {
        std::vector<int16_t> out;
        // Coordinates are compared exactly, without a tolerance, so callers pass values that a
        // float holds exactly. The colours come out in drawing order: front() is the first drawing
        // of the segment, and an empty result means it was not drawn as a plain line.
        for (const Call& c : calls)
            if (c.what == "line" && ((c.v == std::vector<float>{x1, y1, x2, y2}) ||
                                     (c.v == std::vector<float>{x2, y2, x1, y1})))
                out.push_back(c.colour);
        return out;
    }
};

// What the memory lines and the outline painters draw.
struct Painted : NullPainterCalls {
    // The colour is stored as a fifth float, so one array comparison checks the place and the
    // colour together.
    std::vector<std::array<float, 5>> lines;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, float(colour)});
    }
};

// Gives the walk a recording surface and notes the border colour of each polygon fill. Shapes are
// drawn through mFillPolygon and not through the line links, so this is where their erasing and
// redrawing shows.
struct FillEngine : FakeEngine {
    RecordingSurface surface;
    KeloSurface& Surface() override { return surface; }
    std::vector<int16_t> borders; // the colour of each shape drawn
    // Only the border colour is kept, and the true result tells the caller that the polygon was
    // drawn.
    bool mFillPolygon(const rt::OneBased<float>&, const rt::OneBased<float>&, int32_t, const KeloFill_t&, int32_t,
                      int16_t border, int32_t, int16_t, bool, bool) override
    {
        borders.push_back(border);
        return true;
    }
};

// PackSingles4 packs four singles at a time, so each value goes in first place and the 4 bytes in
// front are kept. Six values give the 24 bytes of one segment.
std::string Reals(const LibMath::Settings& s, std::initializer_list<float> v)
{
    std::string out;
    for (float f : v)
        out += LibMath::PackSingles4(s, f, 0, 0, 0).substr(0, 4);
    return out;
}

// A framed record: length, "[", status 1 1 0 1, kind, layer, colour, width,
// style, elevation, height, plane, handle, the geometry, "]".
std::string EditRecord(uint8_t kind, const std::string& rest, uint8_t colour = 3)
{
    // The length 5 must be given: the literal has a zero byte in it, and without the length the
    // string would end there.
    std::string body = std::string("[\x01\x01\x00\x01", 5);
    body += static_cast<char>(kind);
    body += '\0';
    body += static_cast<char>(colour);
    body += static_cast<char>(1);
    body += '\0';
    body += std::string(12, '\0');
    body += rest + "]";
    // The length counts its own two bytes and is stored low byte first. A line has 22 bytes of
    // head, 24 of geometry and the closing bracket, 47 in all, so its length is 49, stored as 31
    // 00 in hex.
    const auto len = static_cast<uint16_t>(body.size() + 2);
    return std::string{static_cast<char>(len & 0xFF), static_cast<char>(len >> 8)} + body;
}

// Gives each test a fresh instance with recording links and helpers to lay, select and read
// records. Positions are 1-based throughout: the record at position p starts at index p - 1 of the
// page buffer, so its length is at p - 1 and p, its first status byte at p + 2, its selection mark
// at p + 4, its kind at p + 6 and its colour at p + 8.
struct Edit : ::testing::Test {
    QTemporaryDir program, work;
    FillEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Recording> links;
    cModSxd* s = nullptr;
    // The default number settings. The same object is used for packing expected bytes and for
    // reading records back, so both sides agree on the format of a single.
    LibMath::Settings ieee;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        // The links hold a reference to the instance, so they are made after it and released
        // before it.
        links = std::make_unique<Recording>(*in);
        s = &in->Store();
        ReadyWalkStore(*s);
        s->nonew = 0;
        // Background 0 and pen 9 differ from the colour 3 that EditRecord gives by default, so a
        // recorded colour tells whether a line was erased, drawn with the pen or drawn in the
        // record's own colour.
        s->BakRnd = 0;
        s->ColorPenIndex = 9;
        in->Dim().sKeloFile = "plan";
    }
    void TearDown() override
    {
        // Some tests install a painter that lives in the test body and is gone by now, so the
        // store's pointer to it must be cleared before anything else runs. The files are then
        // closed while the instance still exists.
        in->Store2().Painter(nullptr);
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    std::vector<uint16_t> Lay(const std::vector<std::string>& records)
    {
        // Clearing the whole buffer also removes records and selection marks of an earlier round,
        // which the tests that call Lay in a loop count on.
        s->sxdarr.assign(cModSxd::BufferBytes, 0);
        std::vector<uint16_t> at;
        size_t p = 1;
        for (const std::string& r : records) {
            at.push_back(static_cast<uint16_t>(p));
            // Position p is 1-based, hence index p - 1.
            std::copy(r.begin(), r.end(), s->sxdarr.begin() + static_cast<std::ptrdiff_t>(p - 1));
            p += r.size();
        }
        // The first free position, where the store's writers go on. Two lines of 49 bytes lie at 1
        // and 50 and leave objpoi at 99. Tests compare it before and after a walk to see whether a
        // record was added.
        s->objpoi = static_cast<float>(p);
        return at;
    }
    std::string Line(float x1, float y1, float x2, float y2, float z = 0)
    {
        // One elevation serves both ends. The order is x1, y1, z, x2, y2, z, the same order in
        // which Seg returns them.
        return EditRecord(2, Reals(ieee, {x1, y1, z, x2, y2, z}));
    }
    std::string Poly(std::initializer_list<float> xy)
    {
        std::vector<float> v(xy);
        std::string g;
        // A polyline stores whole segments, so an inner vertex is written twice, as the end of one
        // side and the start of the next. Three points give two segments, 48 bytes. A single point
        // gives none.
        for (size_t i = 0; i + 3 < v.size(); i += 2)
            g += Reals(ieee, {v[i], v[i + 1], 0, v[i + 2], v[i + 3], 0});
        return EditRecord(3, g);
    }
    static std::string Address(uint16_t pos, uint8_t page = 1)
    {
        // Three bytes: the page, then the position with its low byte first. Position 50 on page 1
        // is 01 32 00 in hex.
        return std::string{static_cast<char>(page), static_cast<char>(pos & 0xFF), static_cast<char>(pos >> 8)};
    }
    static uint16_t Offset(const std::string& address)
    {
        // The page byte is ignored. The casts to uint8_t are needed because char may be signed: a
        // byte of 80 hex or more would otherwise be extended with ones and spoil the position.
        return static_cast<uint16_t>(static_cast<uint8_t>(address[1]) | static_cast<uint8_t>(address[2]) << 8);
    }
    // x1, y1, z1, x2, y2, z2 of the record at the position.
    std::array<float, 6> Seg(uint16_t pos)
    {
        // The geometry starts after the 2 length bytes and the 22 bytes of head, that is at index
        // p - 1 + 24 = p + 23. For a polyline this reads the first side, for an ellipse its box.
        std::array<float, 6> v{};
        for (size_t i = 0; i < 6; ++i)
            v[i] = LibMath::Bin4ToSingle(
                ieee, std::string(reinterpret_cast<const char*>(s->sxdarr.data()) + pos + 23 + 4 * i, 4));
        return v;
    }
    // The first status byte: 1 as laid by EditRecord, 0 once a command has erased the record. The
    // record's bytes stay in the buffer, so its other fields can still be read.
    uint8_t VisibleAt(uint16_t pos) { return s->sxdarr[pos + 2]; }
    uint8_t KindAt(uint16_t pos) { return s->sxdarr[pos + 6]; }
    // The selection: the addresses, and the records' selection marks.
    void Select(const std::vector<uint16_t>& at)
    {
        // Sets both halves of a selection, the address list and the mark in the record. The list
        // is replaced, but marks set by an earlier call stay until Lay clears the buffer.
        s->SelectStr.clear();
        for (uint16_t p : at) {
            s->SelectStr += Address(p);
            s->sxdarr[p + 4] = 1;
        }
    }
    // The records from one address to another, both included.
    std::vector<uint16_t> Range(const std::string& range)
    {
        // The text is two addresses, the first and the last record. The loop steps from one to the
        // next by the stored length. Only positions are compared, so both must be on the same
        // page. Fewer than six bytes give an empty result.
        std::vector<uint16_t> out;
        if (range.size() < 6)
            return out;
        uint16_t p = Offset(range.substr(0, 3));
        const uint16_t last = Offset(range.substr(3, 3));
        while (p <= last && p > 0) {
            out.push_back(p);
            p = static_cast<uint16_t>(p + (s->sxdarr[p - 1] | s->sxdarr[p] << 8));
        }
        return out;
    }
    std::string PopUndo()
    {
        // Operation 2 takes the newest entry off the undo store and hands it back through the
        // string; operation 1 puts one on. Calling this repeatedly goes back in time, so a test
        // reads the continuation of a command first and the entry it continues after that.
        std::string entry;
        int16_t op = 2;
        in->Store1().UndoBuffer(op, entry);
        return entry;
    }
    void Walk()
    {
        // A new walk object is made for each call, so whatever one pass leaves for the next has to
        // be in the store.
        SxdWalk w(*in);
        w.Run(0);
    }
    // The records an explode wrote: its close continues the erase entry
    // with their range (kind -18) and spends the collected range.
    std::vector<uint16_t> ExplodedRecords()
    {
        // To be called once after an explode walk, since it takes the newest undo entry. An entry
        // with nothing after its 2-byte kind gives an empty list, so callers check the size before
        // they index it.
        EXPECT_TRUE(s->ExplodeStr.empty());
        EXPECT_EQ(s->ExplodeOn[0], 0);
        const std::string entry = PopUndo();
        EXPECT_EQ(entry.substr(0, 2), LibMath::IntToBin2(-18));
        return entry.size() > 2 ? Range(entry.substr(2)) : std::vector<uint16_t>{};
    }
};

void Near(const std::array<float, 6>& v, std::array<float, 4> want)
{
    // Indices 2 and 5, the elevations, are left out. Tests that care about z compare the whole Seg
    // result.
    EXPECT_NEAR(v[0], want[0], 1e-4);
    EXPECT_NEAR(v[1], want[1], 1e-4);
    EXPECT_NEAR(v[3], want[2], 1e-4);
    EXPECT_NEAR(v[4], want[3], 1e-4);
}

// ---- Engine members ------------------------------------------------------------------------------

TEST_F(Edit, StretchOfASegmentByWindowAndByCode)
{
    // The first argument chooses the mode. Mode 1 tests the ends against the window: from (0,
    // 0)-(10, 0) only the second end lies in (5, -1)-(20, 1), so it moves by (2, 3) to (12, 3) and
    // the code is 2. Mode 2 obeys the code it is given and ignores the window: code 1 moves the
    // first end. Mode 0 moves both ends, whatever the window and the code.
    cModSxd1& s1 = in->Store1();
    float a = 0, b = 0, c = 0, d = 0;
    std::string code;
    s1.FindStretchXY(1, 5, -1, 20, 1, 0, 0, 10, 0, a, b, c, d, 2, 3, code);
    EXPECT_EQ(std::make_tuple(a, b, c, d, code), std::make_tuple(0.f, 0.f, 12.f, 3.f, std::string(1, '\2')));
    s1.FindStretchXY(1, 50, 50, 60, 60, 0, 0, 10, 0, a, b, c, d, 2, 3, code);
    EXPECT_EQ(code, std::string(1, '\0')); // no end inside: code 0
    code = std::string(1, '\1');
    s1.FindStretchXY(2, 50, 50, 60, 60, 0, 0, 10, 0, a, b, c, d, 2, 3, code);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(2.f, 3.f, 10.f, 0.f));
    s1.FindStretchXY(0, 0, 0, 0, 0, 0, 0, 10, 0, a, b, c, d, 1, 1, code);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(1.f, 1.f, 11.f, 1.f));
}

TEST_F(Edit, TheRunningMatrixIsBuiltOnceAndInsertTransformsComposed)
{
    // The flag `built` guards the matrix. The first call makes a move by (5, 6), which lands in
    // the third row, and sets the flag. The second asks for something else with the flag still set
    // and must leave the matrix as it is, since a walk asks again for later records.
    cModSxd1& s1 = in->Store1();
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    int16_t built = 0, ok = 1;
    s1.GetSxdTransFormation(built, ok, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 6, m, 0, LibMath::Matrix());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(std::make_tuple(m(3, 1), m(3, 2)), std::make_tuple(5.f, 6.f));
    s1.GetSxdTransFormation(built, ok, 1, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 1, 1, m, 0, LibMath::Matrix());
    EXPECT_EQ(m(3, 1), 5.f); // built already: nothing changes

    // A block part: 8 name bytes then the transform part.
    std::vector<uint8_t> buf(100, 0);
    std::string trans;
    LibMath::Matrix id(3, 3);
    LibMath::MatIdentity(id);
    int16_t kind = 0;
    s1.SetBlockTrans(buf, 0, trans, id, 3, kind, 68);
    struct Case {
        int16_t mirror, scale, move, rotate;
        int16_t range;
    };
    // The range result is 1 for a turn or a mirror and 0 for a scale or a move. Each round starts
    // from its own copy of the transform part, so the cases do not pile up.
    for (const Case c : {Case{0, 0, 0, 1, 1}, Case{1, 0, 0, 0, 1}, Case{0, 1, 0, 0, 0}, Case{0, 0, 1, 0, 0}}) {
        std::string t = trans;
        LibMath::Matrix B;
        int16_t dim3 = 0, bt = 0, drawtrans = 0, range = 0;
        s1.SetBlocksParam(buf, 0, t, B, dim3, bt, 68, c.mirror, c.scale, c.move, c.rotate, 90, 0, 0, 0, 0, 1, 1, 2, 2,
                          0, LibMath::Matrix(), drawtrans, range);
        EXPECT_EQ(range, c.range);
        EXPECT_EQ(drawtrans, 1);
        EXPECT_EQ(bt, 1);
    }
    // A turn by 90 degrees takes (x, y) to (-y, x). The corners (1, 0), (2, 0), (2, 1), (1, 1)
    // become (0, 1), (0, 2), (-1, 2), (-1, 1), so the new box is (-1, 1)-(0, 2), with its lower
    // corner first although the corners changed places.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    LibMath::Matrix r(3, 3);
    int16_t st = 0;
    LibMath::MatRotateAbout(90, 0, 0, st, r);
    float c[8] = {1, 0, 2, 0, 2, 1, 1, 1};
    cModSxd1::TransFindBoxMinMaxXY(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], x0, y0, x1, y1, r);
    EXPECT_NEAR(x0, -1, 1e-5);
    EXPECT_NEAR(y0, 1, 1e-5);
    EXPECT_NEAR(x1, 0, 1e-5);
    EXPECT_NEAR(y1, 2, 1e-5);
}

// ---- Passes --------------------------------------------------------------------------------------

TEST_F(Edit, ExtendPushesOneKind13EntryWithTheOldSegment)
{
    // For an extend, extstr holds the edge to reach, four singles for x1, y1, x2, y2, and the
    // selection holds the lines to lengthen. The edge stands at x = 3, so the line grows from (1,
    // 0) to (3, 0).
    const auto at = Lay({Line(0, 0, 1, 0)});
    Select({at[0]});
    s->extendon = 1;
    s->extendoff = 1;
    s->extstr = LibMath::PackSingles4(ieee, 3, -1, 3, 1);
    Walk();
    Near(Seg(at[0]), {0, 0, 3, 0});
    EXPECT_EQ(s->extcnt, 1);
    const std::string entry = PopUndo();
    // Kind 13, then the byte length of the address list (3 for one record), then the address
    // itself: page 1, position 1. The old segment follows as four singles without z.
    EXPECT_EQ(HexOf(entry.substr(0, 7)), "0D 00 03 00 01 01 00");
    EXPECT_EQ(entry.substr(7), LibMath::PackSingles4(ieee, 0, 0, 1, 0));
    // The old segment is first drawn in the background colour to erase it, and the new one in the
    // selection colour, because the line stays selected.
    EXPECT_EQ(links->ColoursOf(0, 0, 1, 0).front(), s->BakRnd);
    EXPECT_EQ(links->ColoursOf(0, 0, 3, 0).front(), s->SelPoi);
}

TEST_F(Edit, ATrimCrossingNoEdgeChangesNothing)
{
    // In a trim the roles are swapped: the selection holds the cutting edges, firstff and extstr
    // the line to cut, and fletx1, flety1 the picked point. The edge at x = 20 misses the line,
    // which ends at 10, so no crossing is counted and no undo entry may be pushed.
    const auto at = Lay({Line(0, 0, 10, 0), Line(20, -1, 20, 1)});
    Select({at[1]});
    s->firstff = Address(at[0]);
    s->flx11 = 0, s->fly11 = 0, s->flx12 = 10, s->fly12 = 0;
    s->fletx1 = 5, s->flety1 = 0;
    s->extendon = 2;
    s->extendoff = 1;
    s->extstr = LibMath::PackSingles4(ieee, 0, 0, 10, 0);
    const int32_t undo = in->Store1().UndoTop;
    Walk();
    EXPECT_EQ(s->extcnt, 0);
    EXPECT_EQ(in->Store1().UndoTop, undo);
    Near(Seg(at[0]), {0, 0, 10, 0});
}

TEST_F(Edit, TrimBetweenTwoEdgesCutsOutThePickedPart)
{
    // The edges cross at x = 3, 7 and 8 and the pick is at 5. The nearest crossing on each side
    // bounds the cut, so 3 to 7 goes and the crossing at 8 has no effect, although it is counted.
    const auto at = Lay({Line(0, 0, 10, 0), Line(3, -1, 3, 1), Line(7, -1, 7, 1), Line(8, -1, 8, 1)});
    Select({at[1], at[2], at[3]});
    s->firstff = Address(at[0]);
    s->SelectStr2 = s->firstff;
    s->flx11 = 0, s->fly11 = 0, s->flx12 = 10, s->fly12 = 0;
    s->fletx1 = 5, s->flety1 = 0;
    s->extendon = 2;
    s->extendoff = 1;
    s->extstr = LibMath::PackSingles4(ieee, 0, 0, 10, 0);
    Walk();
    ASSERT_EQ(s->extcnt, 3);
    // The collecting walk already pushes the entry with the whole old line, before anything is
    // cut. It is taken off here only to be looked at and must go back, because the entry of the
    // cut walk continues it.
    const std::string pass = PopUndo();
    EXPECT_EQ(pass.substr(0, 7), LibMath::IntToBin2(13) + LibMath::IntToBin2(3) + Address(at[0]));
    EXPECT_EQ(pass.substr(7), LibMath::PackSingles4(ieee, 0, 0, 10, 0));
    int16_t op = 1;
    std::string back = pass;
    in->Store1().UndoBuffer(op, back);

    // The cut walk over the line to trim.
    s->extendoff = 0;
    s->refrxyz = 3;
    Walk();
    Near(Seg(at[0]), {0, 0, 3, 0});
    // The old record keeps the part up to the first cut. The part behind the second cut is a new
    // record at the end of the page, so its address is in LastRec.
    const uint16_t piece = Offset(s->LastRec);
    EXPECT_GT(piece, at[3]);
    Near(Seg(piece), {7, 0, 10, 0});
    EXPECT_EQ(LibMath::Bin2ToInt(PopUndo().substr(0, 2)), -3); // continues the trim's entry
    EXPECT_TRUE(s->SelectStr.empty());
    EXPECT_TRUE(s->firstff.empty());
    EXPECT_EQ(s->extcnt, 0);
}

TEST_F(Edit, BreakAtOnePointAndCutPointsGivenBackwards)
{
    struct Case {
        float bx1, bx2;
        std::array<float, 4> first, second;
    };
    // Equal points at x = 4 split the line without a gap. The points 7 and 3 come in the wrong
    // order and must be sorted along the line first, so that 0 to 3 and 7 to 10 remain.
    for (const Case& c : {Case{4, 4, {0, 0, 4, 0}, {4, 0, 10, 0}}, Case{7, 3, {0, 0, 3, 0}, {7, 0, 10, 0}}}) {
        const auto at = Lay({Line(0, 0, 10, 0)});
        s->SelectStr = s->firstff = Address(at[0]);
        s->BreakOn = s->BreakOff = 1;
        s->ExtBoxX1 = c.bx1, s->ExtBoxY1 = 0, s->ExtBoxX2 = c.bx2, s->ExtBoxY2 = 0;
        Walk();
        Near(Seg(at[0]), c.first);
        const uint16_t piece = Offset(s->LastRec);
        ASSERT_GT(piece, at[0]);
        Near(Seg(piece), c.second);
        EXPECT_EQ(s->refrxyz, 0);
        // The newest entry has a negative kind: it records the added piece and continues the entry
        // below it, which holds the old line. Both have to be undone together to get the line
        // back.
        EXPECT_EQ(LibMath::Bin2ToInt(PopUndo().substr(0, 2)), -3);
        const std::string entry = PopUndo();
        EXPECT_EQ(entry, LibMath::IntToBin2(13) + LibMath::IntToBin2(3) + Address(at[0]) +
                             LibMath::PackSingles4(ieee, 0, 0, 10, 0));
        // The store is shared by the rounds, so the break is switched off before the next line is
        // laid.
        s->BreakOn = s->BreakOff = 0;
    }
}

// A break from the line's start leaves nothing before the first cut: the
// line keeps the rest, no line of no length stays and no piece is added.
TEST_F(Edit, ABreakFromTheLineStartShortensTheLine)
{
    for (const auto& [bx1, bx2] : {std::pair{0.f, 4.f}, std::pair{4.f, 0.f}}) {
        SCOPED_TRACE(bx1);
        const auto at = Lay({Line(0, 0, 10, 0)});
        s->SelectStr = s->firstff = Address(at[0]);
        s->BreakOn = s->BreakOff = 1;
        s->ExtBoxX1 = bx1, s->ExtBoxY1 = 0, s->ExtBoxX2 = bx2, s->ExtBoxY2 = 0;
        // The walk must leave this position alone. The part from 4 to 10 goes into the old record,
        // so a single kind 13 entry is enough and no continuation may stand above it.
        const float end = s->objpoi;
        Walk();
        Near(Seg(at[0]), {4, 0, 10, 0});
        EXPECT_EQ(s->objpoi, end) << "no piece was written";
        EXPECT_EQ(s->refrxyz, 0);
        EXPECT_EQ(PopUndo(), LibMath::IntToBin2(13) + LibMath::IntToBin2(3) + Address(at[0]) +
                                  LibMath::PackSingles4(ieee, 0, 0, 10, 0));
        s->BreakOn = s->BreakOff = 0;
    }
}

TEST_F(Edit, AFilletChangesAtMostTheFirstTwoLines)
{
    // The first line runs along y = 0 and the second along x = 10, so they meet at (10, 0). Each
    // keeps the end nearer its pick and takes the meeting point for the other: (5, 0) becomes (10,
    // 0), and (10, 1) becomes (10, 0). The third line is selected too, but must stay as it is.
    const auto at = Lay({Line(0, 0, 5, 0), Line(10, 1, 10, 10), Line(20, 20, 30, 30)});
    Select({at[0], at[1], at[2]});
    s->flx11 = 0, s->fly11 = 0, s->flx12 = 5, s->fly12 = 0;
    s->flx21 = 10, s->fly21 = 1, s->flx22 = 10, s->fly22 = 10;
    s->fletx1 = 1, s->flety1 = 0, s->fletx2 = 10, s->flety2 = 8;
    s->refrxyz = 2;
    Walk();
    Near(Seg(at[0]), {0, 0, 10, 0});
    Near(Seg(at[1]), {10, 0, 10, 10});
    Near(Seg(at[2]), {20, 20, 30, 30});
    EXPECT_EQ(s->extcnt, 1);
    EXPECT_EQ(s->refrxyz, 0);
    const std::string entry = PopUndo();
    // The address list is 6 bytes long, two records, which shows that the third selected line was
    // not noted.
    EXPECT_EQ(entry.substr(0, 10), LibMath::IntToBin2(13) + LibMath::IntToBin2(6) + Address(at[0]) + Address(at[1]));
}

TEST_F(Edit, APassChangesAtMost300LinesAndSaysSoOnce)
{
    // The lines lie at y = 0 to 399 and the edge at x = 3 runs from y = -1 to 500, so it could
    // serve all 400. Only the limit holds the count at 300, and the 100 lines left over still give
    // a single message.
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
        lines.push_back(Line(0, float(i), 1, float(i)));
    const auto at = Lay(lines);
    Select(at);
    s->extendon = 1;
    s->extendoff = 1;
    s->extstr = LibMath::PackSingles4(ieee, 3, -1, 3, 500);
    Walk();
    int changed = 0;
    for (uint16_t p : at)
        changed += Seg(p)[3] == 3;
    EXPECT_EQ(changed, 300);
    EXPECT_EQ(std::count(links->messages.begin(), links->messages.end(), 13), 1);
}

TEST_F(Edit, PolylinesChangeOnlyByTrim)
{
    // The edge at x = 3 would reach the polyline's sides as well. Its bytes are compared as a
    // whole, while the plain line behind it does change, which shows that the pass ran.
    const auto at = Lay({Poly({0, 0, 1, 0, 1, 1}), Line(0, 5, 1, 5)});
    Select({at[0], at[1]});
    const std::vector<uint8_t> before(s->sxdarr.begin(), s->sxdarr.begin() + at[1]);
    s->extendon = 1;
    s->extendoff = 1;
    s->extstr = LibMath::PackSingles4(ieee, 3, -10, 3, 10);
    Walk();
    EXPECT_EQ(std::vector<uint8_t>(s->sxdarr.begin(), s->sxdarr.begin() + at[1]), before);
    Near(Seg(at[1]), {0, 5, 3, 5});
}

TEST_F(Edit, ARestoreWalkPutsOldSegmentsBackAndKeepsTheRedo)
{
    // oldxyz holds the segments to put back, four singles for each record in the order of the
    // selection. The current segments are saved in redostr before they are overwritten, in the
    // layout of a kind 13 entry, and the undo store stays as it was.
    const auto at = Lay({Line(0, 0, 3, 0), Line(0, 1, 4, 1)});
    Select({at[0], at[1]});
    s->oldxyz = LibMath::PackSingles4(ieee, 0, 0, 1, 0) + LibMath::PackSingles4(ieee, 0, 1, 2, 1);
    s->refrxyz = 1;
    const int32_t undo = in->Store1().UndoTop;
    Walk();
    Near(Seg(at[0]), {0, 0, 1, 0});
    Near(Seg(at[1]), {0, 1, 2, 1});
    EXPECT_EQ(in->Store1().UndoTop, undo);
    EXPECT_EQ(s->redostr, LibMath::IntToBin2(13) + LibMath::IntToBin2(6) + s->SelectStr.substr(0, 0) +
                              Address(at[0]) + Address(at[1]) + LibMath::PackSingles4(ieee, 0, 0, 3, 0) +
                              LibMath::PackSingles4(ieee, 0, 1, 4, 1));
}

// ---- Transformation ------------------------------------------------------------------------------

TEST_F(Edit, ARotationWritesTheTurnedLineAndOneUndoEntry)
{
    // Matrch is 1 for a turn or a mirror and 2 for a move in these tests. The turn by 90 degrees
    // about the origin takes (1, 0) to (0, 1) and (2, 0) to (0, 2).
    const auto at = Lay({Line(1, 0, 2, 0)});
    Select({at[0]});
    s->Matrch = 1;
    s->rotateon = 1;
    s->theta = 90;
    const int32_t undo = in->Store1().UndoTop;
    Walk();
    Near(Seg(at[0]), {0, 1, 0, 2});
    EXPECT_EQ(in->Store1().UndoTop, undo + 1);
}

TEST_F(Edit, AMoveRedrawsOrErasesTheOriginalsAndSkipsTheRest)
{
    // The record moves by (10, 0) in both rounds. StayOld changes only what is drawn at the old
    // place: with 1 the line is drawn again in its own colour 3, with 0 it is erased in the
    // background colour.
    for (int16_t stay : {1, 0}) {
        const auto at = Lay({Line(1, 1, 2, 2), Line(5, 5, 6, 6)});
        links->calls.clear();
        Select({at[0]});
        s->Matrch = 2;
        s->moveon = 1;
        s->ScaleX = 10, s->ScaleY = 0;
        s->StayOld = stay;
        Walk();
        Near(Seg(at[0]), {11, 1, 12, 2});
        Near(Seg(at[1]), {5, 5, 6, 6});
        EXPECT_EQ(links->ColoursOf(1, 1, 2, 2), std::vector<int16_t>{stay == 1 ? int16_t(3) : s->BakRnd});
        EXPECT_EQ(links->ColoursOf(11, 1, 12, 2), std::vector<int16_t>{3});
        EXPECT_TRUE(links->ColoursOf(5, 5, 6, 6).empty()); // not selected: not drawn
    }
}

TEST_F(Edit, AStretchMovesOnlyLineEndsInsideTheWindow)
{
    // Only the end (10, 0) lies in the window (8, -1)-(20, 20), so it moves by (2, 1) to (12, 1).
    // The polyline's points are all inside the window too, but a stretch does not touch polylines.
    const auto at = Lay({Line(0, 0, 10, 0), Line(0, 5, 1, 5), Poly({9, 9, 10, 10, 11, 9})});
    Select({at[0], at[1], at[2]});
    const std::vector<uint8_t> poly(s->sxdarr.begin() + at[2], s->sxdarr.begin() + at[2] + 60);
    s->Matrch = 2;
    s->moveon = 1;
    s->StretchOn = 1;
    s->selx1 = 8, s->sely1 = -1, s->selx2 = 20, s->sely2 = 20;
    s->ScaleX = 2, s->ScaleY = 1;
    Walk();
    Near(Seg(at[0]), {0, 0, 12, 1});
    Near(Seg(at[1]), {0, 5, 1, 5});
    EXPECT_EQ(std::vector<uint8_t>(s->sxdarr.begin() + at[2], s->sxdarr.begin() + at[2] + 60), poly);
    // The close makes the move back one undo entry (kind 20): the flags of
    // which ends moved, then the opposite offsets; the selection is spent.
    EXPECT_TRUE(s->UndofsStr.empty());
    EXPECT_EQ(s->StretchOn, 0);
    EXPECT_TRUE(s->SelectStr.empty());
    const std::string entry = PopUndo();
    // The count 2 is the number of flag bytes, one for each line: 02 for the second end moved, 00
    // for none. The polyline gets no flag, though its address stays in the list. The offsets are
    // the negative of the move, so replaying the entry takes it back.
    EXPECT_EQ(entry, LibMath::IntToBin2(20) + LibMath::IntToBin2(2) + std::string("\x02\x00", 2) +
                         LibMath::SingleToBin4(ieee, -2) + LibMath::SingleToBin4(ieee, -1) + Address(at[0]) +
                         Address(at[1]) + Address(at[2]));

    // Replayed: exactly the recorded ends, whatever the window.
    Select({at[0], at[1], at[2]});
    // Mode 2 takes the ends from the flags: 01 moves the first end of the first line, 03 both ends
    // of the second. The window is set far away so that a test against it would move nothing. The
    // move by (2, 1) is still set from before.
    s->StretchOn = 2;
    s->UndofsStr = std::string("\x01\x03", 2);
    s->selx1 = s->sely1 = 100, s->selx2 = s->sely2 = 200;
    Walk();
    Near(Seg(at[0]), {2, 1, 12, 1});
    Near(Seg(at[1]), {2, 6, 3, 6});

    // With select all nothing is stretched.
    s->StretchOn = 1;
    // The window now covers every end, so an unchanged line shows that the select all prevented
    // the stretch and not the window.
    s->selx1 = -100, s->sely1 = -100, s->selx2 = 100, s->sely2 = 100;
    s->SetAllSelectStr();
    Walk();
    Near(Seg(at[0]), {2, 1, 12, 1});
}

// ---- Edit commands ------------------------------------------------------------------------------

TEST_F(Edit, PeditTakesLinesAndBlanksTheOthers)
{
    // The two lines share the point (1, 0), so they can be joined. The polyline between them is
    // selected as well, but it is not taken and must stay visible.
    const auto at = Lay({Line(0, 0, 1, 0), Poly({0, 0, 1, 1, 2, 0}), Line(1, 0, 2, 0)});
    Select({at[0], at[1], at[2]});
    s->PeditOn = 1;
    Walk();
    // The close writes the joined lines as one polyline and makes the
    // erase of the lines taken (the polyline's address blanked) its undo
    // entry; the collected text and the selection are spent.
    EXPECT_TRUE(s->BpolyStr.empty());
    EXPECT_TRUE(s->SelectStr.empty());
    EXPECT_EQ(s->PeditOn, 0);
    const uint16_t joined = Offset(s->LastRec);
    ASSERT_EQ(KindAt(joined), 3);
    EXPECT_EQ(Seg(joined), (std::array<float, 6>{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(PopUndo().substr(0, 2), LibMath::IntToBin2(-3));
    // The polyline's address is replaced by three zero bytes and not removed, so the other
    // addresses keep their places in the list. The entry lies below the one for the new polyline,
    // which continues it.
    EXPECT_EQ(PopUndo(), LibMath::IntToBin2(1) + Address(at[0]) + std::string(3, '\0') + Address(at[2]));
    EXPECT_EQ(VisibleAt(at[0]), 0);
    EXPECT_EQ(VisibleAt(at[1]), 1);
    EXPECT_EQ(s->fMakeTriangle, 1);
}

TEST_F(Edit, DivideWritesTheMarksBetweenTheParts)
{
    // A line of length 8 in 4 parts gets marks at 2, 4 and 6: n parts need n - 1 marks. One part
    // needs none, so nothing is written and message 19 is shown.
    for (int16_t parts : {1, 4}) {
        const auto at = Lay({Line(0, 0, 8, 0)});
        const float end = s->objpoi;
        Select({at[0]});
        s->ExplodeStr.clear();
        s->DivideOn = 1;
        s->DivideCount = parts;
        links->messages.clear();
        Walk();
        // The walk's end closes the command and spends the selection.
        EXPECT_EQ(s->DivideOn, 0);
        EXPECT_TRUE(s->SelectStr.empty());
        EXPECT_TRUE(s->ExplodeStr.empty());
        if (parts == 1) {
            EXPECT_EQ(s->objpoi, end);
            EXPECT_EQ(links->messages, std::vector<int16_t>{19}) << "nothing to divide";
            continue;
        }
        EXPECT_TRUE(links->messages.empty());
        // The marks are one undo entry (kind 18, the range written).
        const std::string entry = PopUndo();
        // Two bytes of kind and two addresses of three bytes: the first and the last mark.
        ASSERT_EQ(entry.size(), 8u);
        EXPECT_EQ(entry.substr(0, 2), std::string("\x12\x00", 2));
        const auto marks = Range(entry.substr(2));
        ASSERT_EQ(marks.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const auto v = Seg(marks[k]);
            EXPECT_EQ(v[0], 2.f * float(k + 1));
            EXPECT_EQ(v[0], v[3]); // zero length
        }
        EXPECT_EQ(VisibleAt(at[0]), 1);
    }
}

TEST_F(Edit, ExplodingAShapeWritesItsClosedOutlineInThePreviousPen)
{
    Lay({Line(50, 50, 51, 51)});
    // Element 0 of the coordinate lists is not used, so the shape has the four vertices (0, 0),
    // (4, 0), (4, 3) and (0, 3). The record gives no side back to the start, so the explode has to
    // add the fourth line itself.
    const std::vector<float> x{0, 0, 4, 4, 0}, y{0, 0, 0, 3, 3}, z{0, 0, 0, 0, 0};
    KeloFill_t fill;
    // The shape is written with pen 3 and exploded with pen 9. That way the colour on the screen,
    // the pen's, can be told from the colour in the new records, the shape's, and the last check
    // shows that the pen is put back.
    s->ColorPenIndex = 3;
    s->Direct_SxdShape(x, y, z, 3, 1, 0, 0, {}, fill, 0, false);
    s->ColorPenIndex = 9;
    const std::string shape = s->LastRec;
    const uint16_t pos = Offset(shape);
    ASSERT_EQ(KindAt(pos), 7);
    ASSERT_EQ(s->sxdarr[pos + 8], 3);
    links->calls.clear();
    Select({pos});
    s->ExplodeOn[0] = 1;
    s->ExplodeStr.clear();
    Walk();
    const auto lines = ExplodedRecords();
    ASSERT_EQ(lines.size(), 4u);
    Near(Seg(lines[0]), {0, 0, 4, 0});
    Near(Seg(lines[3]), {0, 3, 0, 0}); // back to vertex 1
    EXPECT_EQ(links->ColoursOf(0, 3, 0, 0), std::vector<int16_t>{9});
    EXPECT_EQ(s->sxdarr[lines[0] + 8], 3); // the shape's colour
    EXPECT_EQ(VisibleAt(pos), 0);
    EXPECT_EQ(s->ColorPenIndex, 9);
}

TEST_F(Edit, ExplodingAnExtendedPolylineWritesItsSidesWithTheirZ)
{
    Lay({Line(50, 50, 51, 51)});
    // Element 0 is unused again. The three vertices have elevations 5, 6 and 7, and the two lines
    // must take the elevation of their own ends. Unlike a shape, the polyline is open and gets no
    // closing line.
    const std::vector<float> x{0, 0, 1, 2}, y{0, 0, 1, 0}, z{0, 5, 6, 7};
    ASSERT_NE(s->Direct_SxdXPolyLine(x, y, z, 3, 1, 0, 0, {}), -1);
    const std::string xpl = s->LastRec;
    ASSERT_EQ(KindAt(Offset(xpl)), 10);
    Select({Offset(xpl)});
    s->ExplodeOn[0] = 1;
    s->ExplodeStr.clear();
    Walk();
    const auto lines = ExplodedRecords();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Seg(lines[0]), (std::array<float, 6>{0, 0, 5, 1, 1, 6}));
    EXPECT_EQ(Seg(lines[1]), (std::array<float, 6>{1, 1, 6, 2, 0, 7}));
    EXPECT_EQ(VisibleAt(Offset(xpl)), 0);
}

TEST_F(Edit, ExplodeBlockLeavesPolylinesAndAsksForAnotherWalk)
{
    const auto at = Lay({Poly({0, 0, 1, 1, 2, 0})});
    Select({at[0]});
    s->ExplodeOn[0] = 1;
    // With this flag set the explode passes over a polyline that it would take apart without it,
    // as the next test does with the same record. The polyline stays visible, and fMakeTriangle is
    // the request for the next walk.
    s->fTextCmd113 = 1;
    Walk();
    EXPECT_EQ(s->fMakeTriangle, 1);
    EXPECT_EQ(VisibleAt(at[0]), 1);
    EXPECT_TRUE(s->ExplodeStr.empty());
}

TEST_F(Edit, ExplodingAPolylineWritesOneLinePerSegment)
{
    const auto at = Lay({Poly({0, 0, 1, 1, 2, 0})});
    Select({at[0]});
    s->ExplodeOn[0] = 1;
    s->ExplodeStr.clear();
    Walk();
    const auto lines = ExplodedRecords();
    ASSERT_EQ(lines.size(), 2u);
    Near(Seg(lines[1]), {1, 1, 2, 0});
    EXPECT_EQ(VisibleAt(at[0]), 0);
}

TEST_F(Edit, MeasureSumsLineLengths)
{
    // The lengths are 5 (the sides 3 and 4) and 2. The sum is read from the message shown during
    // the walk, because MeasureD is back to 0 when the walk ends.
    const auto at = Lay({Line(0, 0, 3, 4), Line(0, 0, 0, 2)});
    Select({at[0], at[1]});
    s->MeasureOn = 1;
    s->MeasureD = 0;
    EXPECT_EQ(WalkShownDistance(WalkMessages([&] { Walk(); })), 7);
    // The walk's end spent the measure and the selection.
    EXPECT_EQ(s->MeasureOn, 0);
    EXPECT_EQ(s->MeasureD, 0);
    EXPECT_TRUE(s->SelectStr.empty());
}

TEST_F(Edit, ASelectAllWalkListsTheRecordsItConsumes)
{
    const auto at = Lay({Line(0, 0, 1, 0), Line(1, 0, 2, 0)});
    Select(at);
    s->SetAllSelectStr();
    s->PeditOn = 1;
    // The counter starts at 0 and names the file: the walk raises it to 1 and writes ~Sel1.tmp.
    // The file holds the plain addresses of the records taken, three bytes each, one after the
    // other.
    s->SelectAllPoi = 0;
    Walk();
    EXPECT_EQ(s->SelectAllPoi, 1);
    QFile f(QString::fromStdString(in->Dim().sWorkDir() + "~Sel1.tmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), Address(at[0]) + Address(at[1]));
}

// ---- Drag preview and copy ----------------------------------------------------------------------

TEST_F(Edit, AStretchDragLeavesPolylinesAloneAndDrawsThemUnchanged)
{
    // With onlyselect at 1 the walk draws a preview. The displacement comes from x1dist and y1dist
    // and the preview colour from Stclr, so 14 marks what the drag drew, while 3 is a record drawn
    // as it stands.
    const auto at = Lay({Line(0, 0, 10, 0), Poly({9, 9, 10, 10, 11, 9})});
    Select({at[0], at[1]});
    s->onlyselect = 1;
    s->moveon = 1;
    s->StretchOn = 1;
    s->selx1 = 8, s->sely1 = -1, s->selx2 = 20, s->sely2 = 20;
    s->x1dist = 2, s->y1dist = 1;
    s->Stclr = 14;
    Walk();
    // The polyline's address becomes three zero bytes, so later steps of the drag leave it alone
    // while the line keeps its place in the list.
    EXPECT_EQ(s->SelectStr, Address(at[0]) + std::string(3, '\0'));
    EXPECT_EQ(links->ColoursOf(9, 9, 10, 10), std::vector<int16_t>{3});
    EXPECT_EQ(links->ColoursOf(0, 0, 12, 1), std::vector<int16_t>{14}); // only the end in the window
    EXPECT_EQ(s->onlyselect, 0);
}

TEST_F(Edit, AStretchDragThatFindsNothingSelectedCancelsAtTheNextStep)
{
    // With a selection the drag goes on; without one nothing can stretch and
    // the next step of the interpreter runs the running-command cancel.
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        const auto at = Lay({Line(0, 0, 10, 0)});
        s->SelectStr.clear();
        if (selected)
            Select({at[0]});
        s->ActionState.CancelOn = 0;
        s->onlyselect = 1;
        s->moveon = 1;
        s->StretchOn = 1;
        s->selx1 = 8, s->sely1 = -1, s->selx2 = 20, s->sely2 = 20;
        s->x1dist = 2, s->y1dist = 1;
        Walk();
        // The walk does not cancel by itself. It leaves 2 in CancelOn for the next step to act on,
        // so the value is set to 0 before each round.
        EXPECT_EQ(s->ActionState.CancelOn, selected ? 0 : 2);
        EXPECT_EQ(s->onlyselect, 0);
    }
}

TEST_F(Edit, TheCaptureWalkFillsTheMemoryLinesTheNextDrawsThemMovedAndStops)
{
    Painted painted;
    // From here on the store points at this local object; TearDown takes it out again.
    in->Store2().Painter(&painted);
    links->passThrough = true;
    const auto at = Lay({Line(1, 1, 2, 2), Line(3, 3, 4, 4), Line(50, 50, 60, 60)});
    Select({at[0], at[1]});
    s->onlyselect = 1;
    s->moveon = 1;
    // Turns the first walk into a capture: the selected lines are erased from the picture in the
    // background colour and kept as memory lines, and nothing is painted in the new place yet. The
    // walk then clears the flag, so the next one paints from memory.
    s->transtart = 1;
    Walk();
    EXPECT_EQ(in->Store2().MemLinesCount, 2);
    EXPECT_EQ(links->ColoursOf(1, 1, 2, 2), std::vector<int16_t>{s->BakRnd});
    EXPECT_TRUE(painted.lines.empty());
    EXPECT_EQ(s->transtart, 0);

    // The records are not captured again. The memory lines are moved by (5, -1), so (1, 1)-(2, 2)
    // is painted at (6, 0)-(7, 1). Had the walk gone on to the second selected record, the set
    // would have been painted twice, giving four lines.
    links->calls.clear();
    s->onlyselect = 1;
    s->x1dist = 5, s->y1dist = -1;
    s->Stclr = 14;
    Walk();
    ASSERT_EQ(painted.lines.size(), 2u); // once: the walk stopped at the first selected record
    EXPECT_EQ(painted.lines[0], (std::array<float, 5>{6, 0, 7, 1, 14}));
    EXPECT_EQ(painted.lines[1], (std::array<float, 5>{8, 2, 9, 3, 14}));
    EXPECT_TRUE(links->ColoursOf(50, 50, 60, 60).empty());
    EXPECT_EQ(s->where, 0);
}

TEST_F(Edit, AMirrorDragPreviewsAtMost250Records)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 260; ++i)
        lines.push_back(Line(0, float(i), 1, float(i)));
    const auto at = Lay(lines);
    Select(at);
    s->onlyselect = 1;
    s->mirroron = 1;
    s->Stclr = 14;
    s->x1dist = 0.5f;
    // The walk object is made here instead of by Walk() because its page counter is read after the
    // run.
    SxdWalk w(*in);
    w.Run(0);
    EXPECT_EQ(w.PagesSaved, 2); // parked before the loop, written back at the end
    size_t previewed = 0;
    // Colour 14 is used by the preview alone, so counting it leaves out other drawing. Ten of the
    // 260 selected lines have no preview.
    for (const auto& c : links->calls)
        previewed += c.colour == 14;
    EXPECT_EQ(previewed, 250u);
}

TEST_F(Edit, AShapeInAPlainPreviewIsItsMovedOutline)
{
    Lay({Line(50, 50, 51, 51)});
    const std::vector<float> x{0, 0, 4, 4}, y{0, 0, 0, 3}, z{0, 0, 0, 0};
    KeloFill_t fill;
    s->Direct_SxdShape(x, y, z, 3, 1, 0, 0, {}, fill, 0, false);
    // The shape has the vertices (0, 0), (4, 0) and (4, 3), moved by (10, 1) to (10, 1), (14, 1)
    // and (14, 4). The preview draws plain lines and must add the side from the last vertex back
    // to the first.
    Select({Offset(s->LastRec)});
    links->calls.clear();
    s->onlyselect = 1;
    s->Stclr = 14;
    s->x1dist = 10, s->y1dist = 1;
    Walk();
    EXPECT_EQ(links->ColoursOf(10, 1, 14, 1), std::vector<int16_t>{14});
    EXPECT_EQ(links->ColoursOf(14, 4, 10, 1), std::vector<int16_t>{14}); // closed
}

// ---- Block inserts ----------------------------------------------------------------------------

struct EditInsert : Edit {
    // An insert of block B1 (a block file of a few bytes) with its box
    // (0, 0)-(2, 1) and the identity transform.
    // The block file holds the bytes given (a few bytes of no block by default).
    std::string Insert(const std::string& blockFile = "block file")
    {
        // The block file is written to the path the store itself gives for the name, so the walk
        // finds it there. Opening it for writing replaces the contents left by an earlier call.
        std::string path;
        in->Store1().GiveMeBlock("B1", path);
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(blockFile.data(), static_cast<qint64>(blockFile.size()));
        f.close();
        // The transform part starts with two zero bytes for no transform yet, followed by the nine
        // singles of the identity matrix. The name in front of it is padded with blanks to eight
        // bytes.
        std::string t{'\0', '\0'};
        for (float v : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f})
            t += Reals(ieee, {v});
        t += std::string(28, '\0') + std::string(1, '\0');
        return EditRecord(4, Reals(ieee, {0, 0, 0, 2, 1, 0}) + "]" + std::string("B1      ") + t + "]");
    }
};

TEST_F(EditInsert, RotatingOrMirroringAnInsertEmptiesTheBlockRange)
{
    for (int16_t mirror : {0, 1}) {
        const auto at = Lay({Insert()});
        Select({at[0]});
        // All four limits start at 5, a value the walk has to replace. It leaves the maxima at
        // -1e7 and the minima at 1e7, an inverted and so empty range that the next box can widen
        // from.
        s->dmaxx1 = s->dminx1 = s->dmaxy1 = s->dminy1 = 5;
        s->Matrch = 1;
        s->rotateon = mirror == 0 ? 1 : 0;
        s->mirroron = mirror;
        s->theta = 90;
        // The mirror axis runs from (0, 0) to (0, 1), the y axis. It is set in both rounds, but
        // without mirroron it has no effect.
        s->mirX1 = 0, s->mirY1 = 0, s->mirX2 = 0, s->mirY2 = 1;
        Walk();
        EXPECT_EQ(std::make_tuple(s->dmaxx1, s->dminx1, s->dmaxy1, s->dminy1),
                  std::make_tuple(-1e7f, 1e7f, -1e7f, 1e7f));
        // The insert's transform took the turn (kind 1).
        const size_t part = at[0] - 1 + 2 + 22 + 24 + 1 + 8;
        // The transform part begins after the length (2 bytes), the head (22), the box (24), a
        // bracket (1) and the name (8). The byte checked is the second of its two leading bytes,
        // both 0 as laid.
        EXPECT_EQ(s->sxdarr[part + 1], 1);
    }
}

TEST_F(EditInsert, AnInsertCopyIsPreviewedAsItsMovedBoxAndRemembered)
{
    Painted painted;
    in->Store2().Painter(&painted);
    const auto at = Lay({Insert()});
    Select({at[0]});
    // The value 2 previews a copy, where 1 is used for the drags above. The insert's box (0,
    // 0)-(2, 1) moved by (10, 5) is (10, 5)-(12, 6). It is drawn through the painter, not the
    // links, and kept in PendingBlockBox.
    s->onlyselect = 2;
    s->x1dist = 10, s->y1dist = 5;
    Walk();
    EXPECT_EQ(s->PendingBlockBox.on, 1);
    EXPECT_EQ(std::make_tuple(s->PendingBlockBox.x1, s->PendingBlockBox.y1, s->PendingBlockBox.x2,
                              s->PendingBlockBox.y2),
              std::make_tuple(10.f, 5.f, 12.f, 6.f));
    ASSERT_FALSE(painted.lines.empty());
    EXPECT_EQ(painted.lines[0][4], s->SelPoi);
}

TEST_F(EditInsert, MeasureAddsNothingForAnInsert)
{
    const auto at = Lay({Insert(), Line(0, 0, 0, 2)});
    Select({at[0], at[1]});
    s->MeasureOn = 1;
    s->MeasureD = 0;
    // The line alone gives 2; the insert is selected too, but its box must not count.
    EXPECT_EQ(WalkShownDistance(WalkMessages([&] { Walk(); })), 2);
}

TEST_F(Edit, ATurnedTextShapeTakesNewExtentsAndIsNotRedrawn)
{
    // Type 8 is the text shape and 0 an ordinary one. The same shape is turned in both rounds, so
    // only the drawing may differ.
    for (int32_t type : {8, 0}) {
        Lay({Line(50, 50, 51, 51)});
        const std::vector<float> x{0, 1, 3, 3, 1}, y{0, 0, 0, 1, 1}, z{0, 0, 0, 0, 0};
        KeloFill_t fill;
        s->ColorPenIndex = 3; // without the direct flag the shape takes the pen's colour
        s->Direct_SxdShape(x, y, z, 3, 1, 0, 0, {}, fill, type, false);
        const uint16_t pos = Offset(s->LastRec);
        Select({pos});
        engine.borders.clear();
        s->Matrch = 1;
        s->rotateon = 1;
        s->theta = 90;
        Walk();
        KeloFill_t f;
        std::vector<float> nx, ny, nz;
        int32_t t = 0;
        // The geometry starts at index p - 1 + 24, as in Seg, and the decoded lists are 1-based
        // like those given to the writer. The turn takes vertex 1 from (1, 0) to (0, 1) and vertex
        // 3 from (3, 1) to (-1, 3).
        ASSERT_EQ(prgSxd4::DecodeShapeRecord(s->sxdarr, pos - 1u + 24u, f, nx, ny, nz, t), 4) << type;
        EXPECT_NEAR(nx[1], 0, 1e-5);
        EXPECT_NEAR(ny[1], 1, 1e-5);
        EXPECT_NEAR(nx[3], -1, 1e-5);
        EXPECT_NEAR(ny[3], 3, 1e-5);
        // The old look erased; a text shape is not drawn again here.
        EXPECT_EQ(engine.borders, type == 8 ? std::vector<int16_t>{0} : std::vector<int16_t>({0, 3})) << type;
    }
}

TEST_F(Edit, MeasureOfAnEllipseAddsItsPerimeter)
{
    Lay({Line(0, 0, 0, 2)});
    Select({1});
    // The radii are 5 and 5, so this ellipse is a circle with a perimeter of 10 pi. The writer
    // does not select its record, so the mark and the address are added by hand below. With the
    // line of length 2 the total is about 33.416.
    s->Direct_SxdEllipse(25, 20, 0, 25, 20, 0, 20, 20, 0, 5, 5, 0, 3, 1, 0, 0, {});
    const uint16_t pos = Offset(s->LastRec);
    s->sxdarr[pos + 4] = 1;
    s->SelectStr += s->LastRec;
    s->MeasureOn = 1;
    s->MeasureD = 0;
    EXPECT_NEAR(WalkShownDistance(WalkMessages([&] { Walk(); })), 2 + 10 * 3.14159265, 1e-3);
}

// A block file of version 2.0 holding the records (with empty property parts).
std::string BlockFile(const std::string& records)
{
    // The length in front of an item counts its own two bytes: the 16 characters of the version
    // text give 18. The second item holds the byte count of the records, which then follow without
    // a length of their own around them.
    auto item = [](const std::string& data) {
        const auto L = static_cast<uint16_t>(data.size() + 2);
        return std::string{static_cast<char>(L & 0xFF), static_cast<char>(L >> 8)} + data;
    };
    const auto n = static_cast<uint16_t>(records.size());
    return item("KLO v.2.0 block]") + item(std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}) +
           records;
}

TEST_F(EditInsert, AnExplodedInsertGoesOnlyWhenItsRecordsWereWritten)
{
    // A block that gives nothing: the insert stays.
    auto at = Lay({Insert()});
    // The default file holds no valid block, so the explode gets no records. Erasing the insert
    // all the same would lose it with nothing in its place.
    Select({at[0]});
    s->ExplodeOn[0] = 1;
    s->ExplodeStr.clear();
    Walk();
    EXPECT_TRUE(s->ExplodeStr.empty());
    EXPECT_EQ(VisibleAt(at[0]), 1);

    // A block with a line: the line is written, then the insert goes.
    in->BlocksMem().DeleteAllData();
    const std::string line = EditRecord(2, Reals(ieee, {1, 0, 0, 2, 0, 0}) + std::string(2, '\0'), 5);
    // Both rounds use the block name B1. The block memory is emptied before this, because
    // otherwise the contents read in the first round could be used in place of the new file.
    at = Lay({Insert(BlockFile(line))});
    Select({at[0]});
    s->ExplodeOn[0] = 1;
    s->ExplodeStr.clear();
    Walk();
    const auto written = ExplodedRecords();
    ASSERT_EQ(written.size(), 1u);
    Near(Seg(written[0]), {1, 0, 2, 0});
    // The written line keeps the colour 5 it has in the block, not the insert's 3 or the pen's 9.
    EXPECT_EQ(s->sxdarr[written[0] + 8], 5);
    EXPECT_EQ(VisibleAt(at[0]), 0);
}

} // namespace

TEST_F(Edit, ATransformedEllipseTakesTheBoxOfItsNewPlace)
{
    struct Case {
        int16_t move;
        float a, b; // the displacement, or the angle about the origin
        std::array<float, 4> box;
    };
    // The ellipse has its centre at (20, 20) and the box (15, 15)-(25, 25). The move adds 100 to
    // x. The turn takes the centre to (-20, 20), so the box becomes (-25, 15)-(-15, 25). Turning
    // the two stored corners alone would give (-15, 15) and (-25, 25), with the larger x first;
    // the record must hold the lower corner first.
    for (const Case& c : {Case{1, 100, 0, {115, 15, 125, 25}}, Case{0, 90, 0, {-25, 15, -15, 25}}}) {
        Lay({Line(0, 0, 0, 2)});
        s->Direct_SxdEllipse(15, 15, 0, 25, 25, 0, 20, 20, 0, 5, 5, 0, 3, 1, 0, 0, {});
        const uint16_t pos = Offset(s->LastRec);
        s->SelectStr = s->LastRec;
        s->sxdarr[pos + 4] = 1;
        s->Matrch = c.move == 1 ? 2 : 1;
        s->moveon = c.move;
        s->rotateon = c.move == 1 ? 0 : 1;
        // The values a and b are put into the fields of both transformations; moveon and rotateon
        // decide which of them the walk uses.
        s->ScaleX = c.a, s->ScaleY = c.b;
        s->theta = c.a, s->RotX = 0, s->RotY = 0;
        Walk();
        const auto v = Seg(pos);
        EXPECT_NEAR(v[0], c.box[0], 1e-3);
        EXPECT_NEAR(v[1], c.box[1], 1e-3);
        EXPECT_NEAR(v[3], c.box[2], 1e-3);
        EXPECT_NEAR(v[4], c.box[3], 1e-3);
    }
}
