// The block walk: the record frame of block data of version 1.0 and 2.0,
// nested inserts queued with their composed transform (each slot whole),
// the identity transform skipped, a single record drawn with its own
// transform only, and the jobs: a pick hit ends the walk, two crossing
// lines move the pick box onto their crossing, selected shapes in the
// selection colour, a styled polyline drawn once, a record whose x is no
// number skipped alone, the 3D elevation of a nested level.
#include "GuiApp.h"
#include "TestInstance.h"
#include "WalkFixture.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cSVG.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/BlockWalk.h"
#include "control/view/ViewLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The SVG elements a walk writes.
struct SvgRecorder : cSVG {
    // One entry for each call, in call order, so a test can compare the whole sequence; the
    // coordinates are dropped.
    std::vector<std::string> items;
    bool AddLine(const std::string& key, float, float, float, float, int32_t, int16_t) override
    {
        items.push_back("line " + key);
        return true;
    }
    void PushPolyLineVertices(int32_t counter, float, float, float, float) override
    {
        items.push_back("vertex " + std::to_string(counter));
    }
    bool AddKeloPolyline(const std::string& key, int32_t, int16_t) override
    {
        items.push_back("polyline " + key);
        return true;
    }
};

// Stands in for the view. The drawing calls it overrides are appended to one list under a short
// name, so a test can count them by kind and read the coordinates and colour the walk passed on.
struct Recording : ViewLinks {
    using ViewLinks::ViewLinks;
    SvgRecorder svg;
    // The recorder is a member, so the pointer is good for as long as this object lives.
    cSVG* oSVG() override { return &svg; }
    void NearDXFline(float x1, float y1, float, float x2, float y2, float, int16_t, int16_t colour,
                     int16_t) override
    {
        calls.push_back({"dxf line", {x1, y1, x2, y2}, colour});
    }
    // A polyline end brings no coordinates, so its entry has an empty v; check `what` before
    // indexing v.
    void SetDxfPolyLine(int16_t, int16_t, int16_t, int16_t colour, int16_t) override
    {
        calls.push_back({"dxf polyline", {}, colour});
    }
    struct Call {
        std::string what;
        std::vector<float> v;
        int16_t colour = 0;
    };
    std::vector<Call> calls;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        calls.push_back({"line", {x1, y1, x2, y2}, colour});
    }
    // Kept under names other than "line", so Count("line") does not include these calls: style 0
    // is "under", any other style "lineEx".
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t, int16_t style) override
    {
        calls.push_back({style == 0 ? "under" : "lineEx", {x1, y1, x2, y2}, colour});
    }
    // v holds a single number here, the count of points, not a coordinate. `result` is an output
    // and reads -1 after each call.
    void DrawStyleShape(const std::vector<float>& x, const std::vector<float>&, int16_t colour, int16_t, int16_t,
                        int16_t, const LibMath::Matrix&, int16_t, int16_t, int16_t& result) override
    {
        calls.push_back({"styled", {static_cast<float>(x.size())}, colour});
        result = -1;
    }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
    // The comparison adds 0 or 1, and the name must match whole: "line" does not count "dxf line".
    size_t Count(const std::string& what) const
    {
        size_t n = 0;
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }
};

// The outline painters' segments and the 3D writer.
struct Painted : NullPainterCalls {
    std::vector<std::array<float, 4>> lines;
    std::vector<float> elevations;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t) override { lines.push_back({x1, y1, x2, y2}); }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t, int16_t, int16_t) override
    {
        lines.push_back({x1, y1, x2, y2});
    }
    // A circle is kept as a segment of no length at its centre; the radius is lost.
    void SxdCircle(float x, float y, float, int16_t) override { lines.push_back({x, y, x, y}); }
    void Write3Dxyz(int16_t, float, float, float, float, float, float, float elevation, float, int16_t, int16_t,
                    int16_t, int16_t) override
    {
        elevations.push_back(elevation);
    }
};

// Keeps from each polygon fill the colours and flags that tell a selected shape from a plain one;
// the points are not kept.
struct FillEngine : FakeEngine {
    struct Fill {
        int16_t fore, border;
        bool selected, erase;
    };
    std::vector<Fill> fills;
    bool mFillPolygon(const rt::OneBased<float>&, const rt::OneBased<float>&, int32_t, const KeloFill_t& fill, int32_t,
                      int16_t border, int32_t, int16_t, bool selected, bool erase) override
    {
        fills.push_back({fill.iInForeColor, border, selected, erase});
        return true;
    }
};

// Packs each number as its four raw bytes in the machine's own byte order, so six numbers, the two
// end points of a line, take 24 bytes.
std::string Reals(std::initializer_list<float> v)
{
    std::string out;
    for (float f : v) {
        char b[4];
        std::memcpy(b, &f, 4);
        out.append(b, 4);
    }
    return out;
}

// Two bytes, low byte first: 300 (0x012C) becomes 2C 01. The braces build the string from a
// character list, so a zero byte is kept. Values above 65535 lose their upper part.
std::string Word(size_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF)}; }

// A framed record: length, "[", status 1 1 0 1, kind, layer, colour, width,
// style, elevation, height, plane, handle, the rest, the property part
// (two zero bytes and the rows, the last nearest the "]") when props is
// given, then "]".
std::string Record(uint8_t kind, const std::string& rest, uint8_t style = 0, uint8_t colour = 3, float elevation = 0,
                   const std::vector<std::string>* props = nullptr)
{
    // The length 5 is given because the status holds a zero byte, at which a plain C string would
    // end.
    std::string body = std::string("[\x01\x01\x00\x01", 5);
    body += static_cast<char>(kind);
    body += '\0';
    body += static_cast<char>(colour);
    body += '\x01';
    body += static_cast<char>(style);
    body += Reals({elevation, 0});
    // With these four bytes the head is 22 bytes long, "[" included. After the two length bytes
    // the rest therefore starts at offset 24, and the kind stands at offset 7.
    body += std::string(1, '\0') + std::string(3, '\0');
    body += rest;
    // A null pointer and an empty list differ: null writes no property part, an empty list writes
    // the two zero bytes without rows.
    if (props) {
        body += std::string(2, '\0');
        // Each row is followed by its length, the "*" counted, so rows can be read backwards from
        // the "]": "ab" becomes "*ab" and then 03 00.
        for (const std::string& p : *props)
            body += "*" + p + Word(p.size() + 1);
    }
    body += "]";
    // The length counts its own two bytes. A line has 2 + 22 + 24 + 1 = 49 bytes.
    return Word(body.size() + 2) + body;
}

// Yields 67 bytes: a zero, the kind, nine reals row by row (36 bytes), then 29 zero bytes. The "]"
// that completes the part to 68 is left to the caller.
std::string Transform(const LibMath::Matrix& m, uint8_t kind = 1)
{
    std::string t{'\0', static_cast<char>(kind)};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            t += Reals({m(r, c)});
    return t + std::string(28, '\0') + std::string(1, '\0');
}

// The shift stands in row 3, so a point is taken as a row vector multiplied from the left. The
// matrix indices start at 1.
LibMath::Matrix Move(float dx, float dy)
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    m(3, 1) = dx;
    m(3, 2) = dy;
    return m;
}

// The name is padded with blanks, or cut, to exactly 8 bytes. Without properties the "]" that
// Record appends closes the transform part; with them that one comes after the rows, so an extra
// "]" is written here.
std::string Insert(const std::string& name, const LibMath::Matrix& m, const std::vector<std::string>* props = nullptr)
{
    std::string n = name;
    n.resize(8, ' ');
    // The transform part ends with its "]"; a property part follows it.
    return Record(4, Reals({0, 0, 0, 1, 1, 0}) + "]" + n + Transform(m) + (props ? "]" : ""), 0, 3, 0, props);
}

// Opens a fresh instance for each test, with a recording view, a fake engine and an identity block
// transform. Tests set the store's fields directly, build records with the helpers above and look
// at what was recorded. `s` and `s2` point into the instance and own nothing.
struct BlockWalkTest : ::testing::Test {
    QTemporaryDir program, work;
    FillEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Recording> links;
    Painted painted;
    cModSxd* s = nullptr;
    cModSxd2* s2 = nullptr;
    std::vector<std::string> noProps;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        links = std::make_unique<Recording>(*in);
        s = &in->Store();
        s2 = &in->Store2();
        ReadyWalkStore(*s);
        // Kind 0 makes Block put the identity in place, so a test that sets no matrix of its own
        // sees its coordinates unchanged.
        Block(LibMath::Matrix(3, 3), 0);
        s->ShowFather = 1;
    }
    void TearDown() override
    {
        // A test may end with inserts still queued, so the queue is dropped while the store still
        // exists.
        s->DropRestQueue();
        // The painter is a member of the fixture that the store only points to; it is detached
        // before the instance goes.
        s2->Painter(nullptr);
        s->CloseSxdFiles(1);
        // The view was built on the instance, so it is released first.
        links.reset();
        in.reset();
    }
    // The insert being walked: its matrix and transform text.
    void Block(const LibMath::Matrix& m, int16_t kind = 1)
    {
        // An empty matrix or one with fewer than three rows is replaced by a shift of zero, which
        // is the identity.
        s->BLKT2 = m.Empty() || m.RowsUpper() < 3 ? Move(0, 0) : m;
        if (kind == 0)
            LibMath::MatIdentity(s->BLKT2);
        s->BLKtrans = kind;
        s->BLKdim3 = 0;
        s->ParentBL = Transform(s->BLKT2, static_cast<uint8_t>(kind)) + "]";
        // Takes no arguments and works from the fields set above, so it has to come last. It may
        // also change them: a matrix close enough to the identity sets BLKtrans back to 0.
        s->GetBlocksTransform();
    }
    // Joins the records without separators, since each starts with its own length. The byte count
    // goes into 16 bits, so a chunk must stay below 65536 bytes; the array gets spare words past
    // the data, for 49 bytes 24 + 6 = 30.
    std::vector<int16_t> Chunk(const std::vector<std::string>& records, uint16_t& n)
    {
        std::string all;
        for (const std::string& r : records)
            all += r;
        n = static_cast<uint16_t>(all.size());
        std::vector<int16_t> c(all.size() / 2 + 6, 0);
        LibMemory::PutStrInIntArr(c, 1, n, all);
        return c;
    }
    // Walks the whole chunk once through the store. The colour is that of the insert, not of the
    // records; the pick tests pass -1.
    void Walk(const std::vector<std::string>& records, int16_t colour, float version = 1,
              const std::vector<std::string>& props = {}, const std::string& key = std::string())
    {
        uint16_t n = 0;
        std::vector<int16_t> c = Chunk(records, n);
        int16_t cclrb = colour;
        s->ShowBlocks(c, n, cclrb, 0, 1, n, props, 0, version, 0, key);
    }
    std::string Line(float x1, float y1, float x2, float y2, const std::vector<std::string>* props = nullptr)
    {
        return Record(2, Reals({x1, y1, 0, x2, y2, 0}), 0, 3, 0, props);
    }
};

} // namespace

// ---- Frame ------------------------------------------------------------------------------------------

TEST_F(BlockWalkTest, Version1EndsTheGeometryAtTheBracketVersion2AtTheTwoZeroBytes)
{
    // Two segments of six numbers each; the end of the first, (10, 0), is repeated as the start of
    // the second.
    const std::string seg2 = Reals({0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 10, 0});
    Walk({Record(3, seg2)}, 3, 1.0f);
    EXPECT_EQ(links->Count("line"), 2u);

    // The same polyline with a property part: its rows are no geometry.
    links->calls.clear();
    const std::vector<std::string> props = {"first", "ab"};
    uint16_t n = 0;
    std::vector<int16_t> c = Chunk({Record(3, seg2, 0, 3, 0, &props)}, n);
    int16_t cclrb = 3;
    // Built by hand instead of through Walk, because the test needs the BlockWalk object to add a
    // receiver to it.
    BlockNearArgs args{.bdwb = c, .tbytes = n, .cclrb = cclrb, .mBLKT2 = s->BLKT2, .BLKdim3 = s->BLKdim3,
                       .BLKtrans = s->BLKtrans, .RestBlock = s->RestBlock, .ParentBL = s->ParentBL,
                       .Tmat2d = s->Tmat2d, .sObjStr = s->Builder, .asisobj = s->asisobj,
                       .ExpodeFlag = s->ExpodeFlag, .ExplodeStr = s->ExplodeStr, .LastRec = s->LastRec,
                       .Rnm = s->Rnm, .Rest = s->Rest, .Stathm = s->Stathm, .bap1end = n, .mselect = s->mselect,
                       .sProperties1 = noProps, .BlockVer = 2.0f, .sKey = std::string()};
    struct Rows : BlockReceiver {
        std::vector<std::string> rows;
        // The rows are copied as each record ends, since the test looks at them after the run.
        // With one record in the chunk they are that record's.
        void RecordEnd(BlockWalk& w) override { rows = w.PropArr; }
    } seen;
    BlockWalk walk(*in, args);
    walk.AddReceiver(&seen);
    walk.Run();
    EXPECT_EQ(links->Count("line"), 2u);
    // Two rows and an unused place 0, as the rows are numbered from 1.
    ASSERT_EQ(seen.rows.size(), 3u);
    EXPECT_EQ(seen.rows[1], "ab"); // row 1 is the one nearest the "]"
    EXPECT_EQ(seen.rows[2], "first");
}

TEST_F(BlockWalkTest, NestedInsertsAreQueuedWholeInOrderWithInnerTimesOuter)
{
    Block(Move(10, 5));
    // Version 2.0: every record carries a property part.
    const std::vector<std::string> none, props = {"a longer property row"};
    // `none` gives the line and the first insert an empty property part, while the second insert
    // carries a row, which must not get into its slot.
    Walk({Line(0, 0, 1, 0, &none), Insert("INNER", Move(1, 2), &none), Insert("OTHER", Move(3, 4), &props)}, 3,
         2.0f);
    // The block's own line is drawn now; the nested blocks wait.
    ASSERT_EQ(links->Count("line"), 1u);
    EXPECT_FLOAT_EQ(links->calls[0].v[0], 10);
    EXPECT_FLOAT_EQ(links->calls[0].v[1], 5);
    // Two entries for each queued insert.
    ASSERT_EQ(s->RestBlock.size(), 4u);
    const std::string rest = in->Dim().sWorkDir() + "~rest.tmp";
    EXPECT_TRUE(LibFileIO::FileExists(rest));

    // Inner shift plus the block's own (10, 5): 1 + 10 and 2 + 5, then 3 + 10 and 4 + 5.
    const float want[2][2] = {{11, 7}, {13, 9}};
    const char* names[2] = {"INNER   ", "OTHER   "};
    for (int k = 0; k < 2; ++k) {
        std::string record;
        float elevation = -1;
        // Slots come out in the order they were queued, so INNER is first.
        ASSERT_TRUE(s->TakeRestSlot(record, elevation)) << k;
        // Length field to the transform part's end: nothing cut, nothing padded.
        ASSERT_EQ(record.size(), 2u + 1 + 21 + 24 + 1 + 8 + 68) << k;
        // 2 + 1 + 21 + 24 + 1 = 49 bytes stand before the name, and the transform part follows its
        // 8 bytes at 57.
        EXPECT_EQ(record.substr(49, 8), names[k]);
        LibMath::Matrix m;
        int16_t dim = 0, kind = 0, ok = 0;
        s2->GetBlockTrans(record.substr(57), m, dim, kind, 68, ok);
        ASSERT_EQ(ok, 1);
        EXPECT_FLOAT_EQ(m(3, 1), want[k][0]) << k;
        EXPECT_FLOAT_EQ(m(3, 2), want[k][1]) << k;
        EXPECT_FLOAT_EQ(elevation, 0);
    }
    // The last slot closed the queue and took its file with it.
    EXPECT_TRUE(s->RestBlock.empty());
    EXPECT_FALSE(LibFileIO::FileExists(rest));
}

TEST_F(BlockWalkTest, AMatrixWithin00001OfTheIdentityIsNoTransform)
{
    // Both entries are off by half the limit of 0.0001, one in the shift and one in the scale.
    LibMath::Matrix m = Move(0.00005f, 0);
    m(1, 1) = 1.00005f;
    Block(m);
    EXPECT_EQ(s->btrns, 0);
    EXPECT_EQ(s->BLKtrans, 0);
    // Compared exactly: the matrix must have become the true identity, not merely stayed near it.
    EXPECT_EQ(s->Tmat2d(1, 1), 1.0f);
    EXPECT_EQ(s->Tmat2d(3, 1), 0.0f);
    Walk({Line(1.5f, 2.25f, 3, 4)}, 3);
    ASSERT_EQ(links->Count("line"), 1u);
    // Exact again; had the small shift been applied, 1.5 would have come out as about 1.50005.
    EXPECT_EQ(links->calls[0].v, (std::vector<float>{1.5f, 2.25f, 3, 4}));

    // The counterpart: a shift well over the limit stays a transform.
    Block(Move(2, 0));
    EXPECT_EQ(s->btrns, 1);
}

TEST_F(BlockWalkTest, ASingleRecordIsDrawnWithItsOwnTransformOnly)
{
    s2->Painter(&painted);
    // Start and end are the same point, (25, 20), so this is a full circle of radius 5 about (20,
    // 20).
    s->Direct_SxdEllipse(25, 20, 0, 25, 20, 0, 20, 20, 0, 5, 5, 0, 3, 1, 0, 0, {});
    // The store leaves the new record in sxdarr with its length in the first two bytes, low byte
    // first.
    const auto len = static_cast<size_t>(s->sxdarr[0] | s->sxdarr[1] << 8);
    const std::string record(reinterpret_cast<const char*>(s->sxdarr.data()), len);
    ASSERT_GT(len, 100u);
    EXPECT_EQ(record[7], 5);
    // Drops whatever creating the circle painted, so that the lines checked come from
    // ShowSxdRecord.
    painted.lines.clear();
    Block(Move(50, 0)); // a block's matrix left in place by the walk
    in->Store1().ShowSxdRecord(record, 3, -1, {});
    ASSERT_FALSE(painted.lines.empty());
    for (const auto& l : painted.lines) {
        // The circle runs from x = 15 to 25. With the block's shift of 50 added it would lie
        // between 65 and 75, far outside these bounds.
        EXPECT_LT(l[0], 26);
        EXPECT_GT(l[0], 14);
    }
}

// ---- Jobs ------------------------------------------------------------------------------------------

TEST_F(BlockWalkTest, APickHitEndsTheBlockWalk)
{
    // A box around (5, 0), which is on the first line and far from the other two at y = 50 and 60.
    s->selx1m = 4, s->sely1m = -1, s->selx2m = 6, s->sely2m = 1;
    s->mselect = 1;
    std::vector<std::string> records = {Line(0, 0, 10, 0), Line(0, 50, 10, 50), Line(0, 60, 10, 60)};
    uint16_t n = 0;
    std::vector<int16_t> c = Chunk(records, n);
    int16_t cclrb = -1;
    BlockNearArgs args{.bdwb = c, .tbytes = n, .cclrb = cclrb, .mBLKT2 = s->BLKT2, .BLKdim3 = s->BLKdim3,
                       .BLKtrans = s->BLKtrans, .RestBlock = s->RestBlock, .ParentBL = s->ParentBL,
                       .Tmat2d = s->Tmat2d, .sObjStr = s->Builder, .asisobj = s->asisobj,
                       .ExpodeFlag = s->ExpodeFlag, .ExplodeStr = s->ExplodeStr, .LastRec = s->LastRec,
                       .Rnm = s->Rnm, .Rest = s->Rest, .Stathm = s->Stathm, .bap1end = n, .mselect = s->mselect,
                       .sProperties1 = noProps, .sKey = std::string()};
    BlockWalk walk(*in, args);
    walk.Run();
    // Set to 1 before the walk, the flag is back at 0 once something is hit.
    EXPECT_EQ(s->mselect, 0);
    EXPECT_EQ(walk.Records, 1); // the later records are not visited
    EXPECT_EQ(links->Count("line"), 0u);
}

TEST_F(BlockWalkTest, TwoLinesCrossingInABlockMoveThePickBoxCornerToTheCrossing)
{
    // The shift puts the first two lines at (10, 5)-(20, 15) and (10, 15)-(20, 5), which cross at
    // (15, 10), inside the pick box. The third runs along y = 10 through the same point.
    Block(Move(10, 5));
    s->intersecon = 1;
    s->selx1m = 14, s->sely1m = 9, s->selx2m = 16, s->sely2m = 11;
    // The order differs from the fields above: both x values first, then both y values.
    s2->passelxym(14, 16, 9, 11, 0);
    s->mselect = 1;
    Walk({Line(0, 0, 10, 10), Line(0, 10, 10, 0), Line(0, 5, 10, 5)}, -1);
    EXPECT_EQ(s->intersecoff, 1);
    // The corner has moved from (14, 9) to the crossing.
    EXPECT_NEAR(s->selx1m, 15, 1e-4);
    EXPECT_NEAR(s->sely1m, 10, 1e-4);
}

TEST_F(BlockWalkTest, ShapesOfASelectedBlockAreFilledInTheSelectionColour)
{
    KeloFill_t fill;
    fill.iType = 1;
    fill.iInForeColor = 9;
    s->Direct_SxdShape({0, 10, 20, 20, 10}, {0, 10, 10, 20, 20}, {0, 0, 0, 0, 0}, 3, 1, 0, 0, {}, fill, 0, true);
    const auto len = static_cast<size_t>(s->sxdarr[0] | s->sxdarr[1] << 8);
    const std::string shape(reinterpret_cast<const char*>(s->sxdarr.data()), len);
    in->Dim().SelectionColorOn = true;
    s->SelClr = 12;
    // Creating the shape may have filled it already; just the walk's fills are to be counted.
    engine.fills.clear();
    // The insert's colour equal to SelPoi is what marks the block as selected; SelClr, here 12, is
    // then used for both fill and border.
    Walk({shape}, s->SelPoi);
    ASSERT_EQ(engine.fills.size(), 1u);
    EXPECT_EQ(engine.fills[0].fore, 12);
    EXPECT_EQ(engine.fills[0].border, 12);
    EXPECT_TRUE(engine.fills[0].selected);

    // Drawn in another colour: outlined in it, the fill kept.
    engine.fills.clear();
    Walk({shape}, 5);
    ASSERT_EQ(engine.fills.size(), 1u);
    EXPECT_EQ(engine.fills[0].fore, 9);
    EXPECT_EQ(engine.fills[0].border, 5);
    EXPECT_FALSE(engine.fills[0].selected);
}

TEST_F(BlockWalkTest, AStyledPolylineIsDrawnOnceAnUnstyledOneSegmentBySegment)
{
    // Three segments, so the plain polyline gives three lines, while style 2 hands the whole to
    // one styled call.
    const std::string segs = Reals({0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 10, 0, 10, 10, 0, 0, 10, 0});
    Walk({Record(3, segs, 2)}, 3);
    EXPECT_EQ(links->Count("line"), 0u);
    EXPECT_EQ(links->Count("styled"), 1u);

    links->calls.clear();
    Walk({Record(3, segs, 0)}, 3);
    EXPECT_EQ(links->Count("line"), 3u);
}

TEST_F(BlockWalkTest, ARecordWhoseXIsNoNumberIsSkippedAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Walk({Line(0, 0, 1, 1), Line(nan, 0, 1, 1), Line(2, 2, 3, 3)}, 3);
    ASSERT_EQ(links->Count("line"), 2u);
    EXPECT_EQ(links->calls[0].v[0], 0);
    // The third line is still reached, so the walk steps over the bad record by its length.
    EXPECT_EQ(links->calls[1].v[0], 2);
}

TEST_F(BlockWalkTest, ANestedLevelsElevationIsComputedPerStepAndNeverStoredBack)
{
    s2->Painter(&painted);
    s2->D3On = 1;
    s2->D3BaseZ = 10; // the top-level insert's
    s2->D3Z1 = 3;     // the queued insert's
    s->ShowFather = 0;
    const std::string segs = Reals({0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0});
    Walk({Record(3, segs, 0, 3, 2)}, 3);
    // For each of the two segments 10 + 3 + the record's own 2 = 15. If the sum were written back
    // to D3Z1, the second step would come out higher.
    EXPECT_EQ(painted.elevations, (std::vector<float>{15, 15}));
    EXPECT_EQ(s2->D3Z1, 3);
}

TEST_F(BlockWalkTest, ThePenIsTheSameAfterTheWalk)
{
    s->LayerNo = 4;
    s->ColorPenIndex = 7;
    s->DrawStyle = 0;
    // The record brings style 5 and colour 11 and the insert colour 3, so a pen left behind by
    // either would show.
    Walk({Record(2, Reals({0, 0, 0, 1, 1, 0}), 5, 11)}, 3);
    EXPECT_EQ(s->LayerNo, 4);
    EXPECT_EQ(s->ColorPenIndex, 7);
    EXPECT_EQ(s->DrawStyle, 0);
}

namespace {

// Whether the number stands in the bytes as a four-byte real at some place.
bool StandsInChunk(const std::string& bytes, float value)
{
    // Tries every byte offset, not just multiples of four, since the reals in a record are not
    // aligned. Adding 4 on the left keeps the test right for fewer than four bytes, where size() -
    // 4 would wrap.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        float f;
        std::memcpy(&f, bytes.data() + i, 4);
        // NaN is unequal to itself and needs its own test.
        if (f == value || (std::isnan(f) && std::isnan(value)))
            return true;
    }
    return false;
}

} // namespace

TEST_F(BlockWalkTest, DamagedChunksEndWithoutHarm)
{
    // A cut record, a length past the chunk, an arc whose transform lies
    // past its frame, a circle, an insert and a text too short for their
    // parts, a chunk of 0xFF: nothing is drawn and nothing is queued.
    const std::string line = Line(0, 0, 1, 1);
    // The first case keeps a length field of 49 with 20 bytes present, the second claims 4000. The
    // arc is 73 bytes long, while a whole arc record has its transform part at offset 105.
    const std::vector<std::string> refused = {
        line.substr(0, 20),
        Word(4000) + line.substr(2),
        Record(5, Reals({0, 0, 0, 1, 1, 0, 5, 5, 0, 1, 1, 0})),
        Record(6, Reals({0, 0, 0})),
        Record(4, Reals({0, 0, 0, 1, 1, 0}) + "]AB"),
        Record(7, "xyz"),
        std::string(300, '\xFF'),
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        links->calls.clear();
        // Each case is walked both ways: version 1 with a drawing colour, version 2 with -1.
        Walk({refused[i]}, 3, 1.0f);
        Walk({refused[i]}, -1, 2.0f);
        EXPECT_EQ(links->calls.size(), 0u) << "case " << i;
        EXPECT_TRUE(s->RestBlock.empty()) << "case " << i;
        s->DropRestQueue();
    }
    // Two lines about an insert, with bytes changed all through: what is
    // drawn is no more than the chunk's two lines in each walk, and made of
    // numbers that stand in the chunk (nothing is read from outside it);
    // afterwards a sound line is drawn as before.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::string r = line + Insert("X", Move(1, 1)) + line;
        // Starting at 2 leaves the first length field whole, so the walk gets into the damaged
        // record. The step runs from 3 to 9 bytes with the seed, and the new bytes depend on the
        // seed alone, so a failing seed can be repeated.
        for (size_t i = 2; i < r.size(); i += 3 + seed % 7)
            r[i] = static_cast<char>((r[i] * 31 + seed * 17) & 0xFF);
        links->calls.clear();
        Walk({r}, 3, 1.0f);
        Walk({r}, -1, 2.0f);
        EXPECT_LE(links->calls.size(), 4u) << "seed " << seed;
        // The fixture's transform is the identity, so a drawn coordinate must equal a stored one
        // bit for bit; with a shift this check would not hold.
        for (const Recording::Call& c : links->calls)
            for (float v : c.v)
                EXPECT_TRUE(StandsInChunk(r, v)) << "seed " << seed << ": " << c.what << " at " << v;
        // A damaged insert may still have been queued; it must not reach the next seed.
        s->DropRestQueue();
        links->calls.clear();
        Walk({line}, 3, 1.0f);
        ASSERT_EQ(links->calls.size(), 1u) << "seed " << seed;
        EXPECT_EQ(links->calls[0].what, "line");
        EXPECT_EQ(links->calls[0].v, (std::vector<float>{0, 0, 1, 1})) << "seed " << seed;
    }
}

TEST_F(BlockWalkTest, SvgWritesEachLineAndEachPolylineOnceDxfInTheInsertsColour)
{
    Block(Move(10, 0));
    const std::string segs = Reals({0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0});
    in->Dim().WriteToSVG = true;
    Walk({Line(0, 0, 1, 1), Record(3, segs, 2), Line(2, 2, 3, 3)}, 3, 1, {}, "K");
    // The styled polyline gives one vertex entry per segment and then a single closing entry, with
    // no separate lines.
    EXPECT_EQ(links->svg.items,
              (std::vector<std::string>{"line K", "vertex 1", "vertex 2", "polyline K", "line K"}));
    EXPECT_EQ(links->Count("styled"), 0u); // the writer takes the polyline, drawn plain
    in->Dim().WriteToSVG = false;

    links->calls.clear();
    s->DxfOutOn = 1;
    Walk({Line(0, 0, 1, 1), Record(3, segs)}, 6);
    // Reset before the ASSERT lines, which leave the test at once when they fail.
    s->DxfOutOn = 0;
    ASSERT_EQ(links->Count("dxf line"), 1u);
    ASSERT_EQ(links->Count("dxf polyline"), 1u);
    for (const auto& c : links->calls) {
        if (c.what == "dxf line") {
            // The insert's colour 6 takes the place of the record's own 3, and the start x is 0 +
            // 10.
            EXPECT_EQ(c.colour, 6);
            EXPECT_FLOAT_EQ(c.v[0], 10);
        }
    }
}

TEST_F(BlockWalkTest, AMidpointSnapOnAnArcMovesThePickBoxOntoItsRange)
{
    in->Prop().AutoRedraw(0); // the record alone: no surface to draw it on
    // Half a circle about (20, 20) from (15, 20) to (25, 20); the pick box below surrounds the
    // second end point.
    s->Direct_SxdEllipse(15, 20, 0, 25, 20, 0, 20, 20, 0, 5, 5, 0, 3, 1, 0, 0, {});
    const auto len = static_cast<size_t>(s->sxdarr[0] | s->sxdarr[1] << 8);
    const std::string arc(reinterpret_cast<const char*>(s->sxdarr.data()), len);
    s->endpointon = 2;
    s->selx1m = 24, s->sely1m = 19, s->selx2m = 26, s->sely2m = 21;
    s2->passelxym(24, 26, 19, 21, 0);
    s->mselect = 1;
    Walk({Line(0, 60, 10, 60), arc, Line(0, 70, 10, 70)}, -1);
    EXPECT_EQ(s->mselect, 0);
    EXPECT_EQ(s2->HitSegmentOk, 1);
    // The pick box is now the arc's range (its end points here).
    EXPECT_EQ((std::vector<float>{s->selx1m, s->sely1m, s->selx2m, s->sely2m}), (std::vector<float>{15, 20, 25, 20}));
}

TEST_F(BlockWalkTest, AnItemTypeDrawsOnlyThatKindAndStillQueuesInserts)
{
    in->Dim().RedrawHandles = true;
    // Matches the kind byte of the polyline, so its one segment is the only line counted and the
    // record of kind 2 is passed over.
    in->Dim().ItemType = 3;
    const std::string segs = Reals({0, 0, 0, 1, 0, 0});
    Walk({Line(0, 0, 1, 1), Record(3, segs), Insert("INNER", Move(1, 2))}, 3);
    in->Dim().RedrawHandles = false;
    in->Dim().ItemType = 0;
    EXPECT_EQ(links->Count("line"), 1u);
    // One insert, two entries: the filter does not hold back nested blocks.
    EXPECT_EQ(s->RestBlock.size(), 2u);
}

TEST_F(BlockWalkTest, AnArcWithA3DTransformIsNotDrawn)
{
    s2->Painter(&painted);
    s->Direct_SxdEllipse(15, 20, 0, 25, 20, 0, 20, 20, 0, 5, 5, 0, 3, 1, 0, 0, {});
    const auto len = static_cast<size_t>(s->sxdarr[0] | s->sxdarr[1] << 8);
    std::string arc(reinterpret_cast<const char*>(s->sxdarr.data()), len);
    painted.lines.clear();
    // Drawn unchanged first, to show that the empty result further down comes from the changed
    // byte.
    Walk({arc}, 3);
    EXPECT_FALSE(painted.lines.empty());
    painted.lines.clear();
    // Length field, "[", the rest of the head, 72 bytes of geometry and 9 more give offset 105.
    // Overwriting in place keeps the record's length valid.
    arc[2 + 1 + 21 + 72 + 9] = 1; // the transform part's first byte
    Walk({arc}, 3);
    EXPECT_TRUE(painted.lines.empty());
}
