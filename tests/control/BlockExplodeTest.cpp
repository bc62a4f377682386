// The explode of a block insert's records by the block walk: lines turned
// with the insert on the current layer in their own colour, width and
// style; a long polyline split at 400 segments; a nested insert copied with
// the product transform and its stored box mapped into the drawing; an
// ellipse copied with the
// no-point sentinel; the chunk keeping its handles; Explode_Block writing
// lines as one-segment polylines.
#include "GuiApp.h"
#include "TestInstance.h"
#include "WalkFixture.h"

#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/BlockWalk.h"
#include "control/view/ViewLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct QuietLinks : ViewLinks {
    using ViewLinks::ViewLinks;
    void SxdLine(float, float, float, float, int16_t) override {}
    void SxdLineEx(float, float, float, float, int16_t, int16_t, int16_t) override {}
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
};

std::string Reals(std::initializer_list<float> v) { return IeeeReals(v); }

std::string Word(size_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF)}; }

// A framed record with its head: kind, layer, colour, width, style, handle.
std::string Record(uint8_t kind, const std::string& rest, uint8_t colour = 3, uint8_t width = 1, uint8_t style = 0,
                   int32_t handle = 0x010203)
{
    std::string body = std::string("[\x01\x01\x00\x01", 5);
    body += static_cast<char>(kind);
    body += '\x02'; // layer 2 in the block
    body += static_cast<char>(colour);
    body += static_cast<char>(width);
    body += static_cast<char>(style);
    body += Reals({0, 0}) + std::string(1, '\0');
    body += {static_cast<char>(handle >> 16), static_cast<char>(handle >> 8), static_cast<char>(handle)};
    body += rest + "]";
    return Word(body.size() + 2) + body;
}

std::string Transform(const LibMath::Matrix& m)
{
    std::string t{'\0', '\x01'};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            t += Reals({m(r, c)});
    return t + std::string(28, '\0') + std::string(1, '\0');
}

LibMath::Matrix Move(float dx, float dy)
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    m(3, 1) = dx;
    m(3, 2) = dy;
    return m;
}

struct BlockExplode : ::testing::Test {
    QTemporaryDir program, work;
    FakeEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<QuietLinks> links;
    cModSxd* s = nullptr;
    std::vector<int16_t> chunk;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        links = std::make_unique<QuietLinks>(*in);
        s = &in->Store();
        ReadyWalkStore(*s);
        s->ShowFather = 1;
        s->ExplodeOn[0] = 1;
        s->LayerNo = 7; // the current layer
        s->ExplodeStr.clear();
    }
    void TearDown() override
    {
        s->DropRestQueue();
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    void Block(const LibMath::Matrix& m)
    {
        s->BLKT2 = m;
        s->BLKtrans = 1;
        s->BLKdim3 = 0;
        s->ParentBL = Transform(m) + "]";
        s->GetBlocksTransform();
    }
    void Walk(const std::vector<std::string>& records)
    {
        std::string all;
        for (const std::string& r : records)
            all += r;
        const auto n = static_cast<uint16_t>(all.size());
        chunk.assign(all.size() / 2 + 6, 0);
        LibMemory::PutStrInIntArr(chunk, 1, n, all);
        int16_t cclrb = 3;
        s->ShowBlocks(chunk, n, cclrb, 0, 1, n, {}, 0, 1.0f, 0, std::string());
    }
    std::string ChunkBytes(size_t from, size_t count)
    {
        const auto bytes = LibMemory::BytesOf(chunk);
        return std::string(reinterpret_cast<const char*>(bytes.data()) + from, count);
    }
    static uint16_t Offset(const std::string& a)
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(a[1]) | static_cast<uint8_t>(a[2]) << 8);
    }
    // The records written, from the explode range.
    std::vector<std::string> Written()
    {
        std::vector<std::string> out;
        if (s->ExplodeStr.size() < 6)
            return out;
        uint16_t p = Offset(s->ExplodeStr.substr(0, 3));
        const uint16_t last = Offset(s->ExplodeStr.substr(3, 3));
        while (p <= last && p > 0) {
            const uint16_t len = static_cast<uint16_t>(s->sxdarr[p - 1] | s->sxdarr[p] << 8);
            out.emplace_back(reinterpret_cast<const char*>(s->sxdarr.data()) + p - 1, len);
            p = static_cast<uint16_t>(p + len);
        }
        return out;
    }
    static float RealAt(const std::string& r, size_t at)
    {
        float f = 0;
        std::memcpy(&f, r.data() + at, 4);
        return f;
    }
};

// Frame offsets: length 0-1, "[" 2, status 3-6, kind 7, layer 8, colour 9,
// width 10, style 11, handle 21-23, geometry from 24.

TEST_F(BlockExplode, ARotatedInsertsLinesAreWrittenTurnedOnTheCurrentLayerInTheirOwnPen)
{
    LibMath::Matrix m(3, 3);
    int16_t st = 0;
    LibMath::MatRotateAbout(90, 0, 0, st, m);
    Block(m);
    Walk({Record(2, Reals({1, 0, 0, 2, 0, 0}), 5, 2, 3)});
    const auto w = Written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][7], 2);
    EXPECT_EQ(std::vector<int>({w[0][8], w[0][9], w[0][10], w[0][11]}), std::vector<int>({7, 5, 2, 3}));
    EXPECT_NEAR(RealAt(w[0], 24), 0, 1e-5);
    EXPECT_NEAR(RealAt(w[0], 28), 1, 1e-5);
    EXPECT_NEAR(RealAt(w[0], 36), 0, 1e-5);
    EXPECT_NEAR(RealAt(w[0], 40), 2, 1e-5);
}

TEST_F(BlockExplode, APolylineOf500SegmentsBecomesRecordsOf400And100)
{
    Block(Move(1, 0));
    std::string g;
    for (int i = 0; i < 500; ++i)
        g += Reals({float(i), 0, 0, float(i + 1), 0, 0});
    Walk({Record(3, g)});
    const auto w = Written();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0][7], 3);
    EXPECT_EQ(w[0].size() - 25, 400u * 24);
    EXPECT_EQ(w[1].size() - 25, 100u * 24);
    EXPECT_FLOAT_EQ(RealAt(w[1], 24), 401); // moved with the insert
}

TEST_F(BlockExplode, ANestedInsertIsWrittenWithTheProductTransformAndTheChunkKeepsItsHandles)
{
    Block(Move(10, 5));
    std::string name = "INNER";
    name.resize(8, ' ');
    const std::string inner = Record(4, Reals({3, 4, 0, 5, 6, 0}) + "]" + name + Transform(Move(1, 2)));
    Walk({inner});
    const auto w = Written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][7], 4);
    EXPECT_EQ(w[0][8], 2); // an insert keeps its own layer
    // Its stored box goes with it into the drawing's coordinates.
    EXPECT_FLOAT_EQ(RealAt(w[0], 24), 13);
    EXPECT_FLOAT_EQ(RealAt(w[0], 28), 9);
    LibMath::Matrix t;
    int16_t dim = 0, kind = 0, ok = 0;
    in->Store2().GetBlockTrans(w[0].substr(24 + 24 + 1 + 8), t, dim, kind, 68, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_FLOAT_EQ(t(3, 1), 11);
    EXPECT_FLOAT_EQ(t(3, 2), 7);
    EXPECT_NE(w[0].substr(21, 3), std::string("\x01\x02\x03", 3)); // a new handle
    EXPECT_EQ(ChunkBytes(21, 3), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(s->ExpodeFlag, 1);
}

// The box a nested insert keeps is the one of its place in the drawing:
// the stored box's corners through the outer insert's transform, its
// elevation as stored.
TEST_F(BlockExplode, ANestedInsertsBoxIsMappedIntoTheDrawing)
{
    struct Case {
        const char* name;
        std::array<float, 6> m; // rows 1 and 2 (columns 1, 2) and row 3 (columns 1, 2)
        std::array<float, 4> box; // x1, y1, x2, y2 written
    };
    for (const Case& k : {Case{"none", {1, 0, 0, 1, 0, 0}, {3, 4, 5, 6}},
                          Case{"mirrored and scaled", {-2, 0, 0, 1, 10, 5}, {0, 9, 4, 11}},
                          Case{"turned by 90", {0, 1, -1, 0, 100, 0}, {94, 3, 96, 5}},
                          Case{"scaled unevenly and turned", {0, 3, -2, 0, 0, 0}, {-12, 9, -8, 15}}}) {
        SCOPED_TRACE(k.name);
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        m(1, 1) = k.m[0], m(1, 2) = k.m[1], m(2, 1) = k.m[2], m(2, 2) = k.m[3], m(3, 1) = k.m[4], m(3, 2) = k.m[5];
        Block(m);
        s->ExplodeStr.clear();
        std::string name = "INNER";
        name.resize(8, ' ');
        Walk({Record(4, Reals({3, 4, 7, 5, 6, 8}) + "]" + name + Transform(Move(1, 2)))});
        s->DropRestQueue();
        const auto w = Written();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_NEAR(RealAt(w[0], 24), k.box[0], 1e-5);
        EXPECT_NEAR(RealAt(w[0], 28), k.box[1], 1e-5);
        EXPECT_FLOAT_EQ(RealAt(w[0], 32), 7);
        EXPECT_NEAR(RealAt(w[0], 36), k.box[2], 1e-5);
        EXPECT_NEAR(RealAt(w[0], 40), k.box[3], 1e-5);
        EXPECT_FLOAT_EQ(RealAt(w[0], 44), 8);
    }
}

TEST_F(BlockExplode, AnEllipseCopyCarriesTheNoPointSentinel)
{
    Block(Move(2, 0));
    in->Prop().AutoRedraw(0); // the record alone: no surface to draw it on
    s->Direct_SxdEllipse(25, 20, 0, 25, 20, 0, 20, 20, 0, 5, 5, 0, 3, 1, 0, 0, {});
    const auto len = static_cast<size_t>(s->sxdarr[0] | s->sxdarr[1] << 8);
    const std::string ellipse(reinterpret_cast<const char*>(s->sxdarr.data()), len);
    s->ExplodeStr.clear();
    Walk({ellipse});
    const auto w = Written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][7], 5);
    EXPECT_EQ(RealAt(w[0], 24), -10000000.0f);
    EXPECT_EQ(w[0][8], 7); // on the current layer
}

TEST_F(BlockExplode, ExplodeBlockWritesEveryLineAsAOneSegmentPolyline)
{
    Block(Move(0, 0.5f));
    s->fTextCmd113 = 1;
    Walk({Record(2, Reals({1, 0, 0, 2, 0, 0})), Record(2, Reals({3, 0, 0, 4, 0, 0}))});
    const auto w = Written();
    ASSERT_EQ(w.size(), 2u);
    for (const std::string& r : w) {
        EXPECT_EQ(r[7], 3);
        EXPECT_EQ(r.size() - 25, 24u);
    }
}

} // namespace
