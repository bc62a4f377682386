// The shape recorder of the run-time state: filed shapes are drawn lowest
// z-order first once the recording ends. The engine here carries a shape
// codec of its own that writes and reads the drawing file's shape record.
#include "TestInstance.h"

#include "control/common/cMemStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The drawing file's shape record: extents, fill descriptor, shape type,
// vertex count, pattern, the x, y and z runs, two zero bytes; a recorded
// shape adds the recorder's 25-byte trailer.
class ShapeEngine : public FakeEngine {
public:
    // One call of mFillPolygon, copied from its arguments, so a test sees what the replay passed
    // on after decoding.
    struct Drawn {
        int32_t tag = 0; // the hatch index tells the shapes apart
        int16_t colour = 0;
        int32_t width = 0;
        int16_t style = 0;
        bool selected = false;
        bool deleteFlag = true;
    };
    std::vector<Drawn> drawn;
    std::vector<std::string> decoded; // every packed text the replay read

    // Runs are 1-based: slot 0 is padding, so four floats hold three vertices. With no vertex, or
    // a y or z run shorter than x, the result is an empty string.
    std::string EncodeShapeRecord(const KeloFill_t& fill, const std::vector<float>& x, const std::vector<float>& y,
                                  const std::vector<float>& z, int32_t shapeType) override
    {
        const int32_t n = x.empty() ? 0 : static_cast<int32_t>(x.size()) - 1;
        if (n < 1 || y.size() < x.size() || z.size() < x.size())
            return {};
        // For ExVector_f the last vertex stays out of the extents while the runs below still carry
        // all n: with n = 5 the limits cover vertices 1 to 4.
        const int32_t m = fill.iType == ExVector_f && n > 1 ? n - 1 : n;
        float lo[3] = {x[1], y[1], z[1]}, hi[3] = {x[1], y[1], z[1]};
        for (size_t i = 1; i <= static_cast<size_t>(m); ++i) {
            const float v[3] = {x[i], y[i], z[i]};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], v[a]);
                hi[a] = std::max(hi[a], v[a]);
            }
        }
        // The six singles fill 24 bytes, which puts the type at offset 24, the colours at 25 and
        // 27, the five longs from 29, the pattern length at 49 and the pattern at 51.
        // DecodeRecordedShape reads by these offsets, so both must change together.
        std::string s = LibMath::PackSingles6(LibMath::Settings{}, lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        s += static_cast<char>(fill.iType);
        s += LibMath::IntToBin2(fill.iInForeColor) + LibMath::IntToBin2(fill.iInBackColor);
        for (int32_t v : {fill.lHatchIndex, fill.zOrder, fill.lFlags, shapeType, n})
            s += LibMath::LongToBin4HiFirst(v);
        s += LibMath::IntToBin2(static_cast<int16_t>(fill.sPattern.size())) + fill.sPattern;
        for (const std::vector<float>* run : {&x, &y, &z})
            s.append(reinterpret_cast<const char*>(run->data() + 1), 4 * static_cast<size_t>(n));
        return s + std::string(2, '\0');
    }

    int32_t DecodeRecordedShape(std::string_view s, RecordedShape& out) override
    {
        decoded.emplace_back(s);
        // 25 is the trailer and 53 a record without pattern or vertices: 51 bytes up to the
        // pattern plus the two closing zeros. Any longer text can be read up to offset 50, which
        // the two length fields need.
        if (s.size() <= 25 + 53)
            return 0;
        const std::string_view rec = s.substr(0, s.size() - 25), tail = s.substr(s.size() - 25);
        const int32_t n = LibMath::Bin4HiFirstToLong(rec.substr(45, 4));
        // The length is written as a signed 16-bit value; the cast brings back one above 32767, so
        // 40000, stored as -25536, reads as 40000.
        const size_t L = static_cast<uint16_t>(LibMath::Bin2ToInt(rec.substr(49, 2)));
        // n is tested first because a negative count would turn huge as size_t. With n = 3 and a
        // 2-byte pattern the record needs at least 53 + 2 + 36 = 91 bytes.
        if (n < 1 || rec.size() < 53 + L + 12 * static_cast<size_t>(n))
            return 0;
        out.fill.iType = static_cast<uint8_t>(rec[24]);
        out.fill.iInForeColor = LibMath::Bin2ToInt(rec.substr(25, 2));
        out.fill.iInBackColor = LibMath::Bin2ToInt(rec.substr(27, 2));
        out.fill.lHatchIndex = LibMath::Bin4HiFirstToLong(rec.substr(29, 4));
        out.fill.zOrder = LibMath::Bin4HiFirstToLong(rec.substr(33, 4));
        out.fill.lFlags = LibMath::Bin4HiFirstToLong(rec.substr(37, 4));
        out.shapeType = LibMath::Bin4HiFirstToLong(rec.substr(41, 4));
        out.fill.sPattern = std::string(rec.substr(51, L));
        size_t at = 51 + L;
        for (std::vector<float>* run : {&out.x, &out.y, &out.z}) {
            // The extra slot restores the padding at 0, so decoded runs are indexed from 1 like
            // the filed ones.
            run->assign(static_cast<size_t>(n) + 1, 0.0f);
            std::memcpy(run->data() + 1, rec.data() + at, 4 * static_cast<size_t>(n));
            at += 4 * static_cast<size_t>(n);
        }
        // The trailer holds four singles in bytes 0 to 15, then the border colour at 16, width at
        // 18, style at 22 and the selection byte at 24.
        for (size_t i = 0; i < 4; ++i)
            out.reals[i] = LibMath::Bin4ToSingle(LibMath::Settings{}, tail.substr(4 * i, 4));
        out.borderColour = LibMath::Bin2ToInt(tail.substr(16, 2));
        out.borderWidth = LibMath::Bin4HiFirstToLong(tail.substr(18, 4));
        out.borderStyle = LibMath::Bin2ToInt(tail.substr(22, 2));
        out.selected = tail[24] == 1;
        return n;
    }

    bool mFillPolygon(const rt::OneBased<float>&, const rt::OneBased<float>&, int32_t, const KeloFill_t& fill, int32_t,
                      int16_t colour, int32_t width, int16_t style, bool selected, bool deleteFlag) override
    {
        drawn.push_back({fill.lHatchIndex, colour, width, style, selected, deleteFlag});
        return true;
    }
};

struct Recorder {
    TestInstance k;
    ShapeEngine engine;
    cKeloDim& dim = *k.dim;

    Recorder() { k.parts.Engine = &engine; }

    // A triangle with that z-order, tagged through its hatch index.
    bool Push(int32_t zOrder, int32_t tag, bool selected = false, int16_t colour = 0, int32_t width = 0,
              int16_t style = 0)
    {
        KeloFill_t fill;
        fill.zOrder = zOrder;
        fill.lHatchIndex = tag;
        const std::vector<float> x{0, 0, 4, 0}, y{0, 0, 0, 3};
        return dim.PushShape(x, y, 3, fill, 7, colour, width, style, selected);
    }
    std::vector<int32_t> DrawnTags() const
    {
        std::vector<int32_t> tags;
        for (const ShapeEngine::Drawn& d : engine.drawn)
            tags.push_back(d.tag);
        return tags;
    }
};

} // namespace

TEST(ShapeRecorder, DrawsLowestZOrderFirst)
{
    struct Case {
        std::vector<int32_t> zOrders;
        std::vector<int32_t> tags; // filing positions 1.. in drawing order
    };
    // In the first case z-orders 5, 1, 3 belong to tags 1, 2, 3; sorted upwards they are 1, 3, 5,
    // which gives tags 2, 3, 1.
    const Case cases[] = {
        {{5, 1, 3}, {2, 3, 1}},
        {{4, 4, 4, 4}, {1, 2, 3, 4}}, // equal z-orders keep the filing order
    };
    for (const Case& c : cases) {
        Recorder r;
        cMemStream frames; // animation frames of the old picture go
        // The stream needs an entry, or finding it gone after the recording would prove nothing.
        frames.PushNewData("[1]", rt::Variant("frame"));
        r.k.parts.RedrawMem = &frames;

        r.dim.StartShapeRecorder();
        for (size_t i = 0; i < c.zOrders.size(); ++i)
            EXPECT_TRUE(r.Push(c.zOrders[i], static_cast<int32_t>(i) + 1));
        EXPECT_TRUE(r.engine.drawn.empty()); // nothing drawn while filing
        r.dim.FinishShapeRecorder();

        EXPECT_EQ(r.DrawnTags(), c.tags);
        EXPECT_FALSE(r.engine.drawn.front().deleteFlag);
        EXPECT_FALSE(frames.ExistStream());
        EXPECT_FALSE(r.dim.ShapeRecorderOn);
    }
}

TEST(ShapeRecorder, The1001stShapeGrowsTheTableKeepingItsRows)
{
    Recorder r;
    r.dim.StartShapeRecorder();
    // Z-orders fall from 4999 to 4000 as the tags rise, and shape 1001 gets 0. The drawing order
    // is then the exact reverse of the filing order, so a row lost or mixed up in the growth
    // shows.
    for (int32_t i = 1; i <= 1000; ++i)
        r.Push(5000 - i, i);
    EXPECT_EQ(r.dim.ShapeCapacity(), 1000);
    r.Push(0, 1001);
    EXPECT_EQ(r.dim.ShapeCapacity(), 2000);
    EXPECT_EQ(r.dim.ShapeTableRows(), 2001u);

    r.dim.FinishShapeRecorder();
    // Every row survived the growth: all 1001 drawn, the last filed first.
    ASSERT_EQ(r.engine.drawn.size(), 1001u);
    for (size_t i = 0; i < 1001; ++i)
        EXPECT_EQ(r.engine.drawn[i].tag, 1001 - static_cast<int32_t>(i));
}

TEST(ShapeRecorder, TrailerCarriesTheBorderAndTheSelection)
{
    for (const bool selected : {false, true}) {
        Recorder r;
        r.dim.StartShapeRecorder();
        // Both numbers have unlike parts so that a wrong byte or word order shows: 258 is 0x0102
        // and 65539 is 0x00010003.
        ASSERT_TRUE(r.Push(0, 1, selected, 258, 65539, 1));
        r.dim.FinishShapeRecorder();

        ASSERT_EQ(r.engine.decoded.size(), 1u);
        const std::string& packed = r.engine.decoded[0];
        ASSERT_GT(packed.size(), 25u);
        std::string trailer(16, '\0');
        // The colour goes low byte first, 02 01. The width goes high word first, but each word low
        // byte first: 01 00, then 03 00. The explicit length 8 is needed because the literal
        // contains zero bytes, which would otherwise end it early.
        trailer += std::string("\x02\x01"
                               "\x01\x00\x03\x00"
                               "\x01\x00",
                               8);
        trailer += static_cast<char>(selected ? 1 : 0);
        EXPECT_EQ(packed.substr(packed.size() - 25), trailer);

        ASSERT_EQ(r.engine.drawn.size(), 1u);
        const ShapeEngine::Drawn& d = r.engine.drawn[0];
        EXPECT_EQ(d.selected, selected);
        EXPECT_EQ(d.colour, 258);
        EXPECT_EQ(d.width, 65539);
        EXPECT_EQ(d.style, 1);
    }
}

TEST(ShapeRecorder, FilingMarksAShapeSelectedUnlessRepaintsArePaused)
{
    for (const bool paused : {false, true}) {
        Recorder r;
        r.dim.ShapeWasSelected = true;
        r.dim.StartShapeRecorder();
        EXPECT_FALSE(r.dim.ShapeWasSelected);
        r.dim.PauseRepainted = paused;
        // The shape is pushed with selected = false, so the flag follows PauseRepainted and not
        // the shape's own selection.
        r.Push(1, 1);
        EXPECT_EQ(r.dim.ShapeWasSelected, !paused);
    }
}

TEST(ShapeRecorder, AShapeThatEncodesToNothingIsSkipped)
{
    Recorder r;
    r.dim.StartShapeRecorder();
    EXPECT_TRUE(r.Push(3, 1));
    // Only the padding slot, so n is 0 and the encoder returns an empty string.
    const std::vector<float> none{0};
    EXPECT_FALSE(r.dim.PushShape(none, none, 0, KeloFill_t{}, 0, 0, 0, 0, false));
    EXPECT_TRUE(r.Push(2, 3));
    // The refused shape still takes a filing position. The replay passes over it and draws z-order
    // 2 (tag 3) before z-order 3 (tag 1).
    EXPECT_EQ(r.dim.ShapeCount(), 3);
    r.dim.FinishShapeRecorder();
    EXPECT_EQ(r.DrawnTags(), (std::vector<int32_t>{3, 1}));
}

TEST(ShapeRecorder, FinishingWithNothingFiledDrawsNothingAndKeepsNothing)
{
    Recorder r;
    EXPECT_FALSE(r.Push(1, 1)); // not started: nowhere to file
    r.dim.StartShapeRecorder();
    EXPECT_TRUE(r.dim.ShapeRecorderOn);
    EXPECT_TRUE(r.dim.HasShapeStore());
    r.dim.FinishShapeRecorder();
    EXPECT_TRUE(r.engine.drawn.empty());
    EXPECT_FALSE(r.dim.ShapeRecorderOn);
    // Finishing gives up the table and the store even when no shape was filed, and a replay asked
    // for afterwards answers false.
    EXPECT_EQ(r.dim.ShapeTableRows(), 0u);
    EXPECT_EQ(r.dim.ShapeCapacity(), 0);
    EXPECT_FALSE(r.dim.HasShapeStore());
    EXPECT_FALSE(r.dim.PlayAllShapes());
}
