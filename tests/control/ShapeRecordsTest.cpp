/*
 * Checks the store's shape records, record copies and matrix helpers against exact bytes and
 * offsets, then sends shapes through the recorder with the same codec. Vertex runs are 1-based
 * throughout: V puts the padding slot in front, and expected runs are built with it too. The codec
 * functions take the index of a store instance, so a test changes that instance's settings or
 * links before it calls them. Where a test hangs a local object into the instance, it takes the
 * pointer out again at the end, because the local is destroyed before the instance.
 */
#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cMemStream.h"
#include "control/store/prgSxd4_shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Answers the text and measuring calls with fixed values. askedHeight starts at -1, so a test can
// tell which line height was asked for, if any; the width is 7 whatever the text.
struct ShapeLinks : LinksStandIn {
    std::string text;
    float askedHeight = -1;
    int16_t GetPatternStringTextData(const std::string&, std::string& t, std::string&, int32_t&, int32_t&, int16_t&,
                                     int16_t&, int16_t&) override
    {
        t = text;
        // The answer is -1 for an empty text too, so a caller has to look at the text itself to
        // notice that there is none.
        return -1;
    }
    bool MeasureTextVectors(const std::string&, const std::string&, float height, int16_t, int16_t, float& width,
                            float& textHeight) override
    {
        askedHeight = height;
        width = 7;
        textHeight = height;
        return true;
    }
};

// An engine with the store's shape codec; it records what the recorder replays.
struct CodecEngine : KeloEngineShapes {
    std::vector<int32_t> drawn;
    std::vector<float> lastX;
    void SetLayerOff(const std::vector<int16_t>&) override {}
    void GetLayerOff(std::vector<int16_t>& s) override { s.assign(256, 0); }
    int16_t LayerOffVal(int16_t) override { return 0; }
    void SetLineStylesData(const LineStylesData_t&) override {}
    void ResetScreen() override {}
    void ReloadMessages(int32_t) override {}
    void Command(int32_t) override {}
    int32_t GetKeloStatus(KeloStatus_t&) override { return -1; }
    std::string GetLastRecStr() override { return {}; }
    bool mFillPolygon(const rt::OneBased<float>& x, const rt::OneBased<float>&, int32_t n, const KeloFill_t& fill,
                      int32_t, int16_t, int32_t, int16_t, bool, bool) override
    {
        // Packs z-order and vertex count into one number: z-order 4 with 3 vertices gives 403.
        // This stays readable only below 100 vertices.
        drawn.push_back(fill.zOrder * 100 + n);
        lastX = x.Padded();
        return true;
    }
};

// The base is fully built before sl is linked in, and sl is destroyed before the base destructor
// runs, so the destructor here must put the base's own links back.
struct Shapes : StoreInstance {
    ShapeLinks sl;
    Shapes() { sxd->Links(&sl); }
    ~Shapes() { sxd->Links(&links); } // these links go before the store closes
};

std::vector<float> V(std::initializer_list<float> values)
{
    std::vector<float> v = {0};
    v.insert(v.end(), values);
    return v;
}

KeloFill_t Fill(uint8_t type, std::string pattern = {})
{
    KeloFill_t f;
    f.iType = type;
    f.iInForeColor = 3;
    f.iInBackColor = -2;
    // 70000 is 0x00011170 and needs both words of a long, so a swapped word order shows in the
    // bytes.
    f.lHatchIndex = 70000;
    f.zOrder = 4;
    // Bit 15 is the sign bit of the low word; it must come back as 32768 and not spill into the
    // high word.
    f.lFlags = 1 << 15;
    f.sPattern = std::move(pattern);
    return f;
}

float SingleAt(const std::string& s, size_t at)
{
    float v = 0;
    // Copied bytewise because offsets such as 51 are not aligned for a float.
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

} // namespace

TEST(ShapeRecords, OneVertexPointShape)
{
    Shapes in;
    const std::string rec = prgSxd4::EncodeShapeRecord(Fill(0), V({2}), V({3}), V({0}), 9, in.index);
    // 53 fixed bytes plus 12 for one vertex, with no pattern.
    EXPECT_EQ(rec.size(), 65u);
    EXPECT_EQ(rec.substr(0, 12), rec.substr(12, 12));
    // In order: type 0, colours 3 and -2, hatch 70000 as words 0001 and 1170, z-order 4, flags
    // 0x8000, shape type 9, one vertex, pattern length 0. Longs go high word first, with the low
    // byte first in each word.
    EXPECT_EQ(HexOf(rec.substr(24, 27)),
              "00 03 00 FE FF 01 00 70 11 00 00 04 00 00 00 00 80 00 00 09 00 00 00 01 00 00 00");
    EXPECT_EQ(prgSxd4::EncodeShapeRecord(Fill(0), V({}), V({}), V({}), 9, in.index), "");
}

TEST(ShapeRecords, AnchorIsLeftOutOfTheExtents)
{
    Shapes in;
    const std::string rec = prgSxd4::EncodeShapeRecord(Fill(ExVector_f), V({0, 4, 4, 0, 50}), V({0, 0, 2, 2, 60}),
                                                       V({0, 0, 0, 0, 0}), 1, in.index);
    // Offsets 12 and 16 hold the largest x and y. The last vertex (50, 60) would have made them 50
    // and 60.
    EXPECT_EQ(SingleAt(rec, 12), 4);
    EXPECT_EQ(SingleAt(rec, 16), 2);
    EXPECT_EQ(SingleAt(rec, 51 + 16), 50); // all five vertices in the run
}

TEST(ShapeRecords, MbfExtentsIeeeRunsAndRoundTrip)
{
    Shapes in;
    // Must be set before encoding. It changes only how the extents are packed; the vertex runs
    // stay IEEE, and decoding, which takes no index, gets its vertices back unchanged.
    in.settings.mbfMode = true;
    const KeloFill_t fill = Fill(1, "pat");
    const std::string rec =
        prgSxd4::EncodeShapeRecord(fill, V({1, 5, 3}), V({2, 6, 1}), V({0, 0, 9}), 7, in.index);
    EXPECT_EQ(HexOf(rec.substr(0, 4)), "00 00 00 81"); // 1.0 in MBF
    // The runs start at 51 plus the 3 bytes of "pat".
    EXPECT_EQ(SingleAt(rec, 54), 1);                   // x(1), IEEE
    const std::vector<uint8_t> page(rec.begin(), rec.end());
    KeloFill_t back;
    std::vector<float> x, y, z;
    int32_t type = 0;
    EXPECT_EQ(prgSxd4::DecodeShapeRecord(page, 0, back, x, y, z, type), 3);
    EXPECT_EQ(x, V({1, 5, 3}));
    EXPECT_EQ(y, V({2, 6, 1}));
    EXPECT_EQ(z, V({0, 0, 9}));
    EXPECT_EQ(type, 7);
    EXPECT_EQ(back.sPattern, "pat");
    EXPECT_EQ(back.lHatchIndex, 70000);
    EXPECT_EQ(back.iInBackColor, -2);
    EXPECT_EQ(back.lFlags, 1 << 15);
}

TEST(ShapeRecords, TheRecorderFilesAndReplaysThroughTheCodec)
{
    Shapes in;
    CodecEngine engine;
    engine.klIndex = in.index;
    in.parts.Engine = &engine;
    in.dim->StartShapeRecorder();
    KeloFill_t high = Fill(0), low = Fill(0);
    low.zOrder = 1;
    EXPECT_TRUE(in.dim->PushShape(V({0, 1, 1}), V({0, 0, 1}), 3, high, 1, 2, 3, 0, false));
    EXPECT_TRUE(in.dim->PushShape(V({0, 1}), V({0, 0}), 2, low, 1, 2, 3, 0, true));
    in.dim->FinishShapeRecorder();
    // The low shape was filed second but is drawn first: 1 * 100 + 2, then 4 * 100 + 3. lastX
    // therefore holds the run of the high one.
    EXPECT_EQ(engine.drawn, (std::vector<int32_t>{102, 403}));
    EXPECT_EQ(engine.lastX, V({0, 1, 1}));
    KeloEngine::RecordedShape out;
    EXPECT_EQ(engine.DecodeRecordedShape(std::string(25, '\x01'), out), 0);
    // A recorded shape cut at any byte is refused.
    const std::string whole = prgSxd4::EncodeShapeRecord(Fill(1, "ab"), V({1, 2}), V({3, 4}), V({0, 0}), 1,
                                                         in.index) +
                              std::string(24, '\0') + "\x01";
    // 53 + 2 + 24 = 79 record bytes and the 25-byte trailer make 104; the closing 01 is the
    // selection byte.
    ASSERT_EQ(engine.DecodeRecordedShape(whole, out), 2);
    EXPECT_TRUE(out.selected);
    for (size_t cut = 0; cut < whole.size(); ++cut)
        ASSERT_EQ(engine.DecodeRecordedShape(whole.substr(0, cut), out), 0) << cut;
    // The local engine is destroyed before the instance, so the instance must not keep pointing at
    // it.
    in.parts.Engine = &in.engine;
}

TEST(RecordCopies, ShapeCopySelectionAndXPolylineKeys)
{
    Shapes in;
    cMemStream coords;
    in.parts.CoordinatesMem = &coords;
    cAddString b;
    b.MaxBytes(32000);
    std::vector<uint8_t> page(100, 1);
    int16_t changed = 0;
    const std::string set(16, 's');
    EXPECT_TRUE(prgSxd4::MakeShapeRecordFromArrays(b, set, 7, 6, page, 10, 0, changed, V({0, 1}), V({0, 1}),
                                                   V({0, 0}), Fill(0), 1, in.index));
    EXPECT_EQ(HexOf(b.CurString().substr(0, 5)), "01 01 01 01 07");
    // An ordinary copy takes the selection over: its third byte stays 1 while the source's byte in
    // the page is cleared and changed is set. With SetProperty on, as below, it is the other way
    // round: the copy gets 0 and the page keeps its 1.
    EXPECT_EQ(page[5], 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(SingleAt(b.CurString(), 21 + 51), 10); // moved x(1)

    in.dim->SetProperty = true;
    page[5] = 1;
    prgSxd4::MakeShapeRecordFromArrays(b, set, 7, 6, page, 0, 0, changed, V({0, 1}), V({0, 1}), V({0, 0}), Fill(0),
                                       1, in.index);
    EXPECT_EQ(b.CurString()[2], 0);
    EXPECT_EQ(page[5], 1);

    std::string keys[2];
    for (auto& key : keys) {
        EXPECT_TRUE(prgSxd4::MakeXPolylineRecord(b, set, 10, 6, page, 0, 0, changed, V({1, 2}), V({1, 2}),
                                                 V({0, 0}), in.index));
        key = b.CurString().substr(21 + 24 + 2, 43);
    }
    // Two copies of the same vertices get keys of their own.
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[0].substr(0, 3), "XPL");
    in.parts.CoordinatesMem = nullptr;
}

TEST(RecordCopies, OneVertexCopiesLieOnTheirSourceAndPointListsSplit)
{
    Shapes in;
    cAddString b;
    b.MaxBytes(32000);
    std::vector<uint8_t> page(100, 1);
    int16_t changed = 0;
    const std::string set(16, 's');
    // A lone vertex is not moved: the copy is built on the source and the answer is False.
    EXPECT_FALSE(prgSxd4::MakeShapeRecordFromArrays(b, set, 7, 6, page, 10, 5, changed, V({2}), V({3}), V({0}),
                                                    Fill(0), 9, in.index));
    // A 21-byte head, the 5 leading bytes and the 16 of the set, stands before the 65-byte
    // one-vertex record.
    EXPECT_EQ(b.CurString().size(), 21u + 65u);
    EXPECT_EQ(SingleAt(b.CurString(), 21 + 51), 2);
    EXPECT_EQ(SingleAt(b.CurString(), 21 + 55), 3);
    std::vector<float> x = V({2}), y = V({3});
    EXPECT_FALSE(prgSxd4::OffsetVertexArrays(x, y, 1, 1));
    EXPECT_EQ(x, V({2}));

    struct Case {
        std::vector<float> xyz;
        bool ok;
        int32_t n;
        std::array<float, 6> extents; // min x, y, z, max x, y, z
    };
    // The list runs x, y, z per vertex: the last case is (5, -1, 0) and (-2, 4, 7), and each axis
    // is compared by itself, so the minimum mixes both vertices into (-2, -1, 0).
    const Case cases[] = {
        {V({}), false, 0, {}},
        {V({1, 2, 3}), true, 1, {1, 2, 3, 1, 2, 3}},
        {V({5, -1, 0, -2, 4, 7}), true, 2, {-2, -1, 0, 5, 4, 7}},
    };
    for (const Case& c : cases) {
        int32_t n = 0;
        std::vector<float> sx, sy, sz;
        std::array<float, 6> e{};
        EXPECT_EQ(prgSxd4::SplitXYZWithExtents(n, sx, sy, sz, c.xyz, e[0], e[1], e[2], e[3], e[4], e[5]), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(sx.size(), static_cast<size_t>(c.n) + 1);
        EXPECT_EQ(e, c.extents);
    }
}

TEST(Matrices, NearIdentityPacksExactly)
{
    Shapes in;
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    // Both values lie within 0.0001 of the identity. Packing snaps them to exactly 0 and 1, and
    // does so in the caller's matrix as well as in the bytes.
    m(1, 2) = 0.00005f;
    m(2, 2) = 1.00009f;
    const std::string s = prgSxd4::MatrixToBinaryString(m, in.index);
    EXPECT_EQ(HexOf(s), "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F 00 00 00 00 00 00 00 00 00 "
                        "00 00 00 00 00 80 3F");
    EXPECT_EQ(m(1, 2), 0.0f);
    // False here means that the matrix read is the identity, not that reading failed; likewise
    // angle 0 with scale 1 below gives False and scale 2 gives True.
    EXPECT_FALSE(prgSxd4::BinaryStringToMatrix(s, m, in.index));
    EXPECT_FALSE(prgSxd4::MakeRotationScaleMatrix(0, 1, m, in.index));
    EXPECT_TRUE(prgSxd4::MakeRotationScaleMatrix(0, 2, m, in.index));
    EXPECT_TRUE(prgSxd4::MatrixIsTransform(m));
    EXPECT_FALSE(prgSxd4::MatrixIsTransform(LibMath::Matrix(3, 2)));
}

TEST(Matrices, VectorPatternPointCounts)
{
    Shapes in;
    LibMath::Matrix id(3, 3);
    LibMath::MatIdentity(id);
    const std::string head = prgSxd4::MatrixToBinaryString(id, in.index) + LibMath::PackSingles2({}, 1, 1);
    std::vector<int32_t> px, py;
    int32_t sx = 0, sy = 0;
    ASSERT_EQ(head.size(), 44u);
    // The matrix takes 36 bytes and the two singles 8, so none of these lengths reaches a first
    // point.
    for (size_t len = 37; len <= 44; ++len)
        EXPECT_EQ(prgSxd4::DecodeVectorPattern(head.substr(0, len), px, py, sx, sy, in.index), 0) << len;
    // Four singles are the points (0, 0) and (2, 2), hence the count 2; px is 1-based, so px[2] is
    // the second point. The three points further down give 0.
    EXPECT_EQ(prgSxd4::DecodeVectorPattern(head + LibMath::PackSingles4({}, 0, 0, 2, 2), px, py, sx, sy, in.index),
              2);
    EXPECT_EQ(px[2], 5); // the stand-in view maps 2 units to 5 pixels
    EXPECT_EQ(prgSxd4::DecodeVectorPattern(head + LibMath::PackSingles6({}, 0, 0, 2, 2, 3, 3), px, py, sx, sy,
                                           in.index),
              0);
}

TEST(Matrices, TextShapeFitsItsLineHeight)
{
    Shapes in;
    // Two lines in a box 10 high leave 5 for each, the height asked for. The measured width 7 then
    // moves the right edge, vertices 3 and 4, from 3 to 7, while the height stays 10.
    in.sl.text = "ab\rcd";
    std::vector<float> x = V({0, 0, 3, 3}), y = V({0, 10, 10, 0});
    EXPECT_TRUE(prgSxd4::FitTextShape(x, y, Fill(8), in.index));
    EXPECT_FLOAT_EQ(in.sl.askedHeight, 5);
    EXPECT_NEAR(x[4], 7, 1e-5);
    EXPECT_NEAR(x[3], 7, 1e-5);
    EXPECT_NEAR(y[3], 10, 1e-5);
    in.sl.text.clear();
    EXPECT_FALSE(prgSxd4::FitTextShape(x, y, Fill(8), in.index));
}
