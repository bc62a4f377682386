// The construction members of the engine over a real instance: transform
// strings of block inserts, block files, the Before events and grids of a
// transformation, the close of explode, Pedit, stretch and divide, arcs and
// circles by points, the temporary records of a polyline being drawn, the
// previews that draw through the view, parked selections and the instance
// accessors. The view's line calls are recorded by the links, the outline
// painters' by a PainterCalls recorder.
#include "GuiApp.h"
#include "RecordingSurface.h"
#include "SurfaceEngine.h"
#include "WalkFixture.h"

#include "tests/support/ErrorOf.h"

#include "control/cad/cXmem.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/ViewLinks.h"
#include "control/view/cModSxd3.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the view is asked to draw, and the messages and record extents the
// engine asks for.
struct ConstrLinks : ViewLinks {
    using ViewLinks::ViewLinks;
    // One recorded view call: the tag says which of the two line calls it was, followed by both
    // ends and the colour. The two trailing width and style arguments of the extended call are not
    // kept.
    struct Line {
        std::string what;
        std::array<float, 4> v;
        int16_t colour;
    };
    std::vector<Line> lines;
    std::vector<int16_t> messages;
    std::vector<std::array<float, 4>> ellipses; // centre and radii
    // The extents each run of records gives (one a call, in turn).
    std::vector<std::array<float, 6>> borders;
    // Doubles as the index of the next extents to hand out and the count of runs answered. A test
    // sets it back to 0 to replay the same extents for a second read.
    size_t borderCalls = 0;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.push_back({"line", {x1, y1, x2, y2}, colour});
    }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t, int16_t) override
    {
        lines.push_back({"lineEx", {x1, y1, x2, y2}, colour});
    }
    void ShowUnTransfEllipse(float xc, float yc, float xr, float yr, float, float, float, float, int16_t, int16_t,
                             int16_t) override
    {
        ellipses.push_back({xc, yc, xr, yr});
    }
    void ShowMessage(int16_t n) override { messages.push_back(n); }
    bool GetMemoryBorder(std::vector<uint8_t>&, const LibMath::Matrix&, float& x1, float& y1, float& z1, float& x2,
                         float& y2, float& z2) override
    {
        // Once the list has run out the outputs stay untouched and the counter stands still, so
        // borderCalls counts successful answers and not attempts.
        if (borderCalls >= borders.size())
            return false;
        // Each entry is ordered minimum x, y, z and then maximum x, y, z, which is not the order
        // in which the engine's own range calls return their values.
        const auto& b = borders[borderCalls++];
        x1 = b[0], y1 = b[1], z1 = b[2], x2 = b[3], y2 = b[4], z2 = b[5];
        return true;
    }
    // A fixed drawing area of 800 by 600, so previews do not depend on a real window.
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
};

// The outline painters' calls: segments drawn and sides tested; the pick
// state answers from a list (1 when it runs out).
struct ConstrPainter : NullPainterCalls {
    std::vector<std::array<float, 5>> drawn;
    std::vector<std::array<float, 4>> tested;
    // Entry i answers for the i-th side tested, so a test must clear `tested` together with
    // setting new answers, or the old sides shift the index.
    std::vector<int16_t> selectAnswers;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        drawn.push_back({x1, y1, x2, y2, float(colour)});
    }
    bool SxdSelectLine(float x1, float y1, float x2, float y2, int16_t) override
    {
        tested.push_back({x1, y1, x2, y2});
        return true;
    }
    int16_t GiveSelect() override
    {
        // The answer belongs to the side tested last. With no side tested yet the unsigned
        // subtraction wraps to the largest size_t, which is past the end of the list and so gives
        // the default 1.
        const size_t i = tested.size() - 1;
        return i < selectAnswers.size() ? selectAnswers[i] : int16_t(1);
    }
};

// The Before events the host sees; cancels those it is told to.
struct ConstrHost : cModEvents::Events {
    std::vector<std::string> raised;
    bool cancel = false;
    void BeforeMove(float&, float&, bool& fCancel) override { Raise("move", fCancel); }
    void BeforeRotate(float&, float&, float&, bool& fCancel) override { Raise("rotate", fCancel); }
    void BeforeScale(float&, float&, float&, float&, bool& fCancel) override { Raise("scale", fCancel); }
    void BeforeMirror(float&, float&, float&, float&, bool& fCancel) override { Raise("mirror", fCancel); }
    void BeforeTransform(LibMath::Matrix&, bool& fCancel) override { Raise("transform", fCancel); }
    // The name is recorded before the cancel decision, so cancelled events are listed too. The
    // flag is only ever raised here; a false is left as the engine passed it.
    void Raise(const char* what, bool& fCancel)
    {
        raised.push_back(what);
        if (cancel)
            fCancel = true;
    }
};

// Packs the reals in list order at four bytes each, with no count and no separator: nine values
// give the 36 matrix bytes of a transform string.
std::string ConstrReals(const LibMath::Settings& s, std::initializer_list<float> v)
{
    std::string out;
    for (float f : v)
        out += LibMath::SingleToBin4(s, f);
    return out;
}

// The points of a segment string (24 bytes a segment: the later point, then
// the earlier one).
struct ArcSegment {
    float qx, qy, px, py;
};
std::vector<ArcSegment> ArcSegments(const LibMath::Settings& s, const std::string& poly)
{
    std::vector<ArcSegment> out;
    // Only whole 24-byte segments are read; a shorter tail is dropped, which is why tests that
    // care about the exact length check poly.size() themselves.
    for (size_t at = 0; at + 24 <= poly.size(); at += 24) {
        // Reads the k-th real of the current segment. Numbers 2 and 5, the third real of each
        // point, are skipped because the arcs here are compared in the plane.
        auto r = [&](size_t k) { return LibMath::Bin4ToSingle(s, std::string_view(poly).substr(at + 4 * k, 4)); };
        out.push_back({r(0), r(1), r(3), r(4)});
    }
    return out;
}

// A block-file item: its length counting its own two bytes, then the bytes.
std::string BlockItem(const std::string& data)
{
    // Two data bytes give the length 4. The length is a signed 16-bit number, so the data may be
    // at most 32,765 bytes long.
    return LibMath::IntToBin2(static_cast<int16_t>(data.size() + 2)) + data;
}

// A line record as a block file holds it: length, "[", status, kind 2, pen,
// a 12-byte head, the handle, the segment, "]".
std::string BlockLineRecord(const LibMath::Settings& s, float x1, float y1, float x2, float y2)
{
    // The explicit length 6 is needed because the literal holds a zero byte, at which a plain C
    // string would end. The body comes to 6 + 4 + 12 + 3 + 24 + 1 = 50 bytes.
    std::string body = std::string("[\x01\x01\x00\x01\x02", 6) + std::string(4, '\0') + std::string(12, '\0') +
                       std::string(3, '\0') + ConstrReals(s, {x1, y1, 0, x2, y2, 0}) + "]";
    // The stored length is 52, the 50 bytes of the body and the two of the length itself, which is
    // also the size() of the returned string that the run headers use.
    return LibMath::IntToBin2(static_cast<int16_t>(body.size() + 2)) + body;
}

// Each test gets a fresh instance working in its own temporary folders. The raw pointers s and s1
// are borrowed from the instance and are valid only while `in` lives.
struct Construct : ::testing::Test {
    QTemporaryDir program, work;
    RecordingEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<ConstrLinks> links;
    ConstrPainter painter;
    cModSxd* s = nullptr;
    cModSxd1* s1 = nullptr;
    // Default settings, used to encode and decode the expected bytes independently of the instance
    // under test.
    LibMath::Settings ieee;
    const std::vector<std::string> noProps{""};

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        // The links hold a reference to the instance, so they are built after it and released
        // before it in TearDown.
        links = std::make_unique<ConstrLinks>(*in);
        // The store keeps a pointer to the fixture's recorder, which TearDown takes back before
        // the instance closes.
        in->Store2().Painter(&painter);
        s = &in->Store();
        s1 = &in->Store1();
        ReadyWalkStore(*s);
        in->Dim().sKeloFile = "plan";
    }
    void TearDown() override
    {
        // A listener is usually a local of the test body and is already gone when TearDown runs,
        // so it is detached first, before closing the files could raise an event.
        in->Events().SetListener(nullptr);
        in->Store2().Painter(nullptr);
        // The files are closed while both the links and the instance still exist; after that the
        // links go first because they refer to the instance.
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    // Takes the newest undo entry off the buffer, so a test that wrote two entries reads them back
    // in reverse order. The operation number is passed by reference and therefore needs a
    // variable.
    std::string PopUndo()
    {
        std::string entry;
        int16_t op = 2;
        s1->UndoBuffer(op, entry);
        return entry;
    }
    std::string File(const std::string& name, const std::string& bytes)
    {
        const std::string path = work.filePath(QString::fromStdString(name)).toStdString();
        // Binary mode keeps bytes such as 0x0A from being translated. The stream is a temporary
        // that closes at the end of this statement, so the contents are on disk before the path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A block file: the header text, "]", a zero byte and the two groups.
    std::string BlockHeader(std::array<float, 6> extents, std::array<float, 6> stored)
    {
        // The zero byte is appended as a character, since inside the literal it would cut the text
        // short. With 16 bytes of text, 48 of reals and the length word the item is 66 bytes long.
        std::string h = std::string("KELO 2.0 block]") + '\0';
        for (float f : extents)
            h += LibMath::SingleToBin4(ieee, f);
        for (float f : stored)
            h += LibMath::SingleToBin4(ieee, f);
        return BlockItem(h);
    }
};

// ---- Transform strings ---------------------------------------------------------------------

TEST_F(Construct, TransformStringsAreSixtyEightBytesAndANearIdentityIsStoredExact)
{
    // A moved matrix: dimension, kind, nine reals row by row, 28 zero
    // bytes, a zero byte and "]".
    std::vector<uint8_t> buf(120, 0xEE);
    // Moves sit in row 3 of the matrix, so they come out as the seventh and eighth real of the
    // packed string: 4 and -2.
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    m(3, 1) = 4;
    m(3, 2) = -2;
    m(1, 2) = 0.5f;
    std::string text;
    int16_t kind = 1;
    // The position 10 is not where the string lands: it is written 8 bytes further on, at indices
    // 18 to 85, as the copy compared below shows.
    s1->SetBlockTrans(buf, 10, text, m, 3, kind, 68);
    ASSERT_EQ(text.size(), 68u);
    EXPECT_EQ(text[0], '\x03');
    EXPECT_EQ(text[1], '\x01');
    EXPECT_EQ(text.substr(2, 36), ConstrReals(ieee, {1, 0.5f, 0, 0, 1, 0, 4, -2, 1}));
    EXPECT_EQ(text.substr(38, 28), std::string(28, '\0'));
    EXPECT_EQ(text.substr(66), std::string("\0]", 2));
    EXPECT_EQ(std::string(buf.begin() + 18, buf.begin() + 86), text);
    // The 0xEE fill on both sides of the 68 bytes must survive; a string one byte too long or
    // misplaced would overwrite one of these two.
    EXPECT_EQ(buf[17], 0xEE);
    EXPECT_EQ(buf[86], 0xEE);

    // Within 0.0001 of the identity: the exact identity with kind 0.
    LibMath::Matrix near(3, 3);
    // The two deviations, 0.00005 on the diagonal and 0.00009 in the move, are both below the
    // 0.0001 limit but would be visible in the packed bytes if they were not snapped.
    LibMath::MatIdentity(near);
    near(1, 1) = 1.00005f;
    near(3, 2) = 0.00009f;
    std::string packed;
    int16_t flag = 1;
    // The matrix and the flag are changed in place as well as packed. The text is 64 bytes here,
    // the nine reals and 28 zeros, without the two leading and two closing bytes that
    // SetBlockTrans adds.
    s1->MakeTransString(near, packed, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(near(1, 1), 1.0f);
    EXPECT_EQ(near(3, 2), 0.0f);
    EXPECT_EQ(packed, ConstrReals(ieee, {1, 0, 0, 0, 1, 0, 0, 0, 1}) + std::string(28, '\0'));
}

TEST_F(Construct, RunningTransformationsOfAnInsert)
{
    // An untransformed insert rotated by 0 degrees stays the exact identity
    // with kind 0; scaling and moving leave the block range, rotating and
    // mirroring ask for a new one, and so does any transformation that
    // turns, shears or flips the insert's axes: its box can no longer be
    // taken from two corners.
    const struct {
        // The name labels the failing row; rotate to move are the request flags, and exactly one
        // of them or `transform` is 1 in each row.
        const char* name;
        int16_t rotate, mirror, scale, move;
        float theta, scaleX, scaleY;
        int16_t transform; // 1: the given matrix below
        std::array<float, 4> m; // its rows 1 and 2, columns 1 and 2
        // The expected results: the kind byte stored with the insert, and whether its range must
        // be worked out anew.
        int16_t kind, newRange;
    } cases[] = {
        {"rotate 0", 1, 0, 0, 0, 0, 2, 3, 0, {}, 0, 1},
        {"rotate 90", 1, 0, 0, 0, 90, 2, 3, 0, {}, 1, 1},
        {"mirror", 0, 1, 0, 0, 0, 2, 3, 0, {}, 1, 1},
        {"scale", 0, 0, 1, 0, 0, 2, 3, 0, {}, 1, 0},
        {"scale flipping x", 0, 0, 1, 0, 0, -1, 1, 0, {}, 1, 1},
        {"scale flipping y", 0, 0, 1, 0, 0, 2, -3, 0, {}, 1, 1},
        {"move", 0, 0, 0, 1, 0, 2, 3, 0, {}, 1, 0},
        {"given scale", 0, 0, 0, 0, 0, 2, 3, 1, {2, 0, 0, 3}, 1, 0},
        {"given turn by 45", 0, 0, 0, 0, 0, 2, 3, 1, {0.70710678f, 0.70710678f, -0.70710678f, 0.70710678f}, 1, 1},
        {"given shear", 0, 0, 0, 0, 0, 2, 3, 1, {1, 0.5f, 0, 1}, 1, 1},
        {"given flip", 0, 0, 0, 0, 0, 2, 3, 1, {1, 0, 0, -1}, 1, 1},
    };
    // Every row starts from a fresh identity insert, so no row inherits the matrix or the kind
    // left by the one before it.
    for (const auto& c : cases) {
        std::vector<uint8_t> buf(100, 0);
        LibMath::Matrix id(3, 3);
        LibMath::MatIdentity(id);
        std::string t;
        int16_t kind = 0;
        s1->SetBlockTrans(buf, 0, t, id, 3, kind, 68);
        LibMath::Matrix B(3, 3), given(3, 3);
        LibMath::MatIdentity(given);
        // Rows that do not give a matrix put zeros here, which does no harm because the call below
        // passes `given` only when transform is 1.
        given(1, 1) = c.m[0], given(1, 2) = c.m[1], given(2, 1) = c.m[2], given(2, 2) = c.m[3];
        int16_t dim3 = 0, bt = 0, drawtrans = 0, newRange = 0;
        // The call updates three things that must agree: the string t, the matrix and kind
        // returned to the caller, and the request for a new range. Scale factors are passed in
        // every row and count only where the scale flag is on.
        s1->SetBlocksParam(buf, 0, t, B, dim3, bt, 68, c.mirror, c.scale, c.move, c.rotate, c.theta, 0, 0, 0, 0, 0,
                           1, c.scaleX, c.scaleY, c.transform, c.transform == 1 ? given : LibMath::Matrix(3, 3),
                           drawtrans, newRange);
        // The kind is held twice, as byte 1 of the string and in bt; if the two drifted apart, a
        // later read of the record would treat the insert differently from the running command.
        EXPECT_EQ(t[1], char(c.kind)) << c.name;
        EXPECT_EQ(bt, c.kind) << c.name;
        EXPECT_EQ(newRange, c.newRange) << c.name;
        EXPECT_EQ(drawtrans, 1) << c.name;
        // Scale factors 2 and 3 are passed with this row too, so an exact identity also shows that
        // a rotation does not pick them up.
        if (c.kind == 0) {
            EXPECT_EQ(t.substr(2, 36), ConstrReals(ieee, {1, 0, 0, 0, 1, 0, 0, 0, 1})) << c.name;
        }
    }
}

// An insert inside another insert takes on the transformation of its parent. With a parent of kind
// 0 there is nothing to combine, so the child's bytes must come through bit for bit.
TEST_F(Construct, ANestedInsertUnderAnUntransformedParentKeepsItsMatrixAndKind)
{
    std::vector<uint8_t> buf(100, 0);
    LibMath::Matrix child(3, 3);
    LibMath::MatIdentity(child);
    child(3, 1) = 7;
    std::string childText;
    int16_t kind = 1;
    s1->SetBlockTrans(buf, 0, childText, child, 3, kind, 68);
    // A copy of the whole buffer, so that a write outside the 68 bytes of the string would be
    // noticed as well.
    const std::string before(buf.begin(), buf.end());

    LibMath::Matrix id(3, 3);
    LibMath::MatIdentity(id);
    std::string parent;
    int16_t pk = 0;
    std::vector<uint8_t> pbuf(100, 0);
    s1->SetBlockTrans(pbuf, 0, parent, id, 3, pk, 68);
    // The kind byte must really be 0, or the rest of the test would exercise the combining of two
    // matrices instead.
    ASSERT_EQ(parent[1], '\0');
    LibMath::Matrix out(3, 3);
    int16_t dim3 = 0, bt = 0;
    std::string got;
    s1->MakeChildsBlock(buf, 0, parent, got, out, dim3, bt, 68);
    EXPECT_EQ(std::string(buf.begin(), buf.end()), before);
    EXPECT_EQ(got, childText);
    EXPECT_EQ(bt, 0); // the parent's kind comes back
}

TEST_F(Construct, RecordIdentityAndEllipseRange)
{
    std::vector<uint8_t> page(40);
    // Each byte equals its own index, so the values in the result tell directly which part of the
    // page was copied.
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<uint8_t>(i);
    std::string set;
    // Sixteen bytes are taken from index 5 on, that is 5 to 20.
    s1->GetObjSet(5, page, set);
    ASSERT_EQ(set.size(), 16u);
    EXPECT_EQ(static_cast<uint8_t>(set[0]), 5);
    EXPECT_EQ(static_cast<uint8_t>(set[15]), 20);
    // Sixteen bytes from index 30 would need the page to reach index 45, but it ends at 39. The
    // call throws and does not return a shortened identity.
    EXPECT_THROW(s1->GetObjSet(30, page, set), std::out_of_range);

    // An empty transform string reads as no transform: 0, and the identity
    // of kind 0 rather than what the matrix held before.
    LibMath::Matrix m(3, 3);
    m(2, 3) = 9;
    // The outputs start with values that are all wrong for the expected result, so a call that
    // simply left them alone would fail.
    int16_t dim3 = 7, kind = 5, read = 1;
    in->Store2().GetBlockTrans("", m, dim3, kind, 68, read);
    EXPECT_EQ(read, 0);
    EXPECT_EQ((std::array<float, 4>{m(1, 1), m(2, 3), m(3, 3), float(kind)}), (std::array<float, 4>{1, 0, 1, 0}));

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Centre (5, 6) with radii 2 and 1 gives the corners 5 - 2, 6 - 1 and 5 + 2, 6 + 1.
    cModSxd1::MakeRealEllipseRange(5, 6, 2, 1, x1, y1, x2, y2);
    EXPECT_EQ((std::array<float, 4>{x1, y1, x2, y2}), (std::array<float, 4>{3, 5, 7, 7}));
}

// ---- Block files -------------------------------------------------------------------------------

TEST_F(Construct, AHeaderOnlyBlockGivesItsHeaderExtentsOrItsStoredRange)
{
    // The extents go maximum before minimum for x, y and z: 9 and 1, 8 and 2, 3 and -3. In the
    // second group the base point (5, 6) takes the second and fourth places; the other places are
    // zero, so the header extents are returned.
    const std::string plain = File("plain.klb", BlockHeader({9, 1, 8, 2, 3, -3}, {0, 5, 0, 6, 0, 0}));
    // The same header extents, but the second group is filled in. It then replaces all six
    // extents, while its second and fourth values still serve as the base point.
    const std::string kept = File("kept.klb", BlockHeader({9, 1, 8, 2, 3, -3}, {20, 5, 30, 6, 4, 1}));
    float v[9] = {};
    EXPECT_EQ(s1->GetBlocksRange(plain, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), 0);
    EXPECT_EQ((std::vector<float>(v, v + 9)), (std::vector<float>{9, 1, 8, 2, 3, -3, 5, 6, 0}));
    float w[9] = {};
    // The return value 1 and the ninth output both report that the stored range was used; in the
    // plain block above both are 0.
    EXPECT_EQ(s1->GetBlocksRange(kept, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]), 1);
    EXPECT_EQ((std::vector<float>(w, w + 9)), (std::vector<float>{20, 5, 30, 6, 4, 1, 5, 6, 1}));
}

TEST_F(Construct, AMissingOrEmptyBlockFileLeavesTheOutputs)
{
    const std::string empty = File("empty.klb", "");
    // A file of no bytes, a name that does not exist and an empty path are all answered alike,
    // with 0 and no exception.
    for (const std::string& path : {empty, work.filePath("none.klb").toStdString(), std::string()}) {
        // Nine different values, so that a cleared or swapped output would show.
        float v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        EXPECT_EQ(s1->GetBlocksRange(path, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), 0) << path;
        EXPECT_EQ((std::vector<float>(v, v + 9)), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << path;
    }
}

TEST_F(Construct, BlockRecordsGiveTheExtentsUntilARunPassesTheFile)
{
    const std::string header = BlockHeader({9, 1, 8, 2, 0, 0}, {0, 5, 0, 6, 0, 0});
    const std::string r1 = BlockLineRecord(ieee, 0, 0, 1, 1), r2 = BlockLineRecord(ieee, 2, 2, 3, 3);
    // The third extents are far larger than the others and must never be handed out; if the
    // oversized run were measured, they would show in the result.
    links->borders = {{1, 2, 0, 3, 4, 0}, {-5, 1, 0, 2, 9, 0}, {100, 100, 0, 200, 200, 0}};
    // Two runs that fit, then one claiming more than the file holds.
    const std::string whole = header + BlockItem(LibMath::IntToBin2(int16_t(r1.size()))) + r1 +
                              BlockItem(LibMath::IntToBin2(int16_t(r2.size()))) + r2 +
                              BlockItem(LibMath::IntToBin2(int16_t(r1.size() + 10))) + r1;
    const std::string path = File("runs.klb", whole);
    float v[9] = {};
    // The result -1 says that extents were found in records. The damaged end of the file does not
    // take that back.
    EXPECT_EQ(s1->GetBlockBorder(path, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), -1);
    EXPECT_EQ(links->borderCalls, 2u);
    // The two runs are merged side by side: the smaller minimum from each axis, -5 and 1, and the
    // larger maximum, 3 and 9. The base point (5, 6) still comes from the header.
    EXPECT_EQ((std::vector<float>(v, v + 8)), (std::vector<float>{-5, 1, 0, 3, 9, 0, 5, 6}));

    // The records' extents stand: GetBlocksRange does not read the header.
    links->borderCalls = 0;
    float w[9] = {};
    EXPECT_EQ(s1->GetBlocksRange(path, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]), 0);
    // The same extents as above, now in the maximum-first order of GetBlocksRange: x from 3 down
    // to -5, y from 9 down to 1.
    EXPECT_EQ((std::vector<float>{w[0], w[1], w[2], w[3]}), (std::vector<float>{3, -5, 9, 1}));

    // A run whose record is damaged: the records before it stand.
    std::string broken = r2;
    // The last byte of a record is its closing \"]\"; replacing it leaves the length correct, so
    // only the check of the end mark can notice the damage.
    broken.back() = 'x';
    links->borderCalls = 0;
    const std::string damaged = File("damaged.klb", header + BlockItem(LibMath::IntToBin2(int16_t(r1.size()))) + r1 +
                                                        BlockItem(LibMath::IntToBin2(int16_t(broken.size()))) +
                                                        broken);
    float d[9] = {};
    EXPECT_EQ(s1->GetBlockBorder(damaged, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8]), -1);
    // The damaged record is rejected before its extents are asked for, so the links are called for
    // the first run alone.
    EXPECT_EQ(links->borderCalls, 1u);
    EXPECT_EQ((std::vector<float>{d[0], d[1], d[3], d[4]}), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(Construct, AHeaderWithoutItsMarkGivesNoBasePoint)
{
    // The twelve reals follow the text directly, without the \"]\" and the zero byte by which
    // their start is found.
    std::string h = "KELO 2.0 block" + ConstrReals(ieee, {9, 1, 8, 2, 0, 0, 0, 5, 0, 6, 0, 0});
    const std::string path = File("nomark.klb", BlockItem(h));
    float v[9] = {1, 1, 1, 1, 1, 1, 7, 7, 7};
    EXPECT_EQ(s1->GetBlocksRange(path, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), 0);
    // The preset sevens must survive: without the mark no base point is made up from whatever
    // bytes stand at the usual place.
    EXPECT_EQ((std::vector<float>{v[6], v[7], v[8]}), (std::vector<float>{7, 7, 7}));
}

TEST_F(Construct, TheViewsLinkGivesTheBlocksRangeInItsOrder)
{
    const std::string path = File("base.klb", BlockHeader({9, 1, 8, 2, 3, -3}, {0, 5, 0, 6, 0, 0}));
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0, bx = 0, by = 0;
    // ConstrLinks does not override this call, so the implementation in ViewLinks runs and goes
    // through to the store.
    ViewLinks& l = *links;
    EXPECT_TRUE(l.GetBlocksRange(path, minX, minY, minZ, maxX, maxY, maxZ, bx, by));
    // The header's 9, 1, 8, 2, 3, -3 is regrouped as all minima and then all maxima. Callers of
    // the two functions must not mix up the orders, since every argument is a float and the
    // compiler would not object.
    EXPECT_EQ((std::vector<float>{minX, minY, minZ, maxX, maxY, maxZ, bx, by}),
              (std::vector<float>{1, 2, -3, 9, 8, 3, 5, 6}));
    EXPECT_FALSE(l.GetBlocksRange(work.filePath("none.klb").toStdString(), minX, minY, minZ, maxX, maxY, maxZ, bx,
                                  by));
}

// ---- Transformations ----------------------------------------------------------------------------

TEST_F(Construct, BeforeTransformationAsksTheHostForTheFirstFlagOn)
{
    // The host outlives the calls in this test only; the fixture's TearDown detaches it.
    ConstrHost host;
    in->Events().SetListener(&host);
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    // The columns stand in the order in which the flags are examined, so the event expected is
    // that of the leftmost 1 in each row. With all five on, only the rotation is announced.
    const struct {
        int16_t rotate, mirror, scale, move, matrix;
        const char* raised;
    } cases[] = {
        {1, 1, 1, 1, 1, "rotate"}, {0, 1, 1, 1, 1, "mirror"}, {0, 0, 1, 1, 0, "scale"},
        {0, 0, 0, 1, 1, "move"},   {0, 0, 0, 0, 1, "transform"},
    };
    struct Values {
        float theta = 30, rx = 0, ry = 0, mx1 = 0, my1 = 0, mx2 = 1, my2 = 1, sx = 2, sy = 2;
    };
    const auto ask = [&](int16_t rotate, int16_t mirror, int16_t scale, int16_t move, int16_t matrix, Values& v) {
        return s1->BeforeTransformation(rotate, mirror, scale, move, v.theta, v.rx, v.ry, v.mx1, v.my1, v.mx2, v.my2,
                                        v.sx, v.sy, matrix, m);
    };
    for (const auto& c : cases) {
        for (bool cancel : {false, true}) {
            host.raised.clear();
            host.cancel = cancel;
            Values v;
            // -1 lets the transformation go on and 0 stops it, so the result can be used directly
            // as a condition.
            EXPECT_EQ(ask(c.rotate, c.mirror, c.scale, c.move, c.matrix, v), cancel ? 0 : -1) << c.raised;
            EXPECT_EQ(host.raised, std::vector<std::string>{c.raised});
        }
    }
    host.raised.clear();
    Values none{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // With no flag on there is nobody to ask, and the answer is to go on.
    EXPECT_EQ(ask(0, 0, 0, 0, 0, none), -1);
    // Pausing the events means going on without asking, not cancelling. The host still has cancel
    // set from the last case above, so an event slipping through would turn the result into 0.
    in->Dim().PauseRaiseEvents = true;
    Values paused{30, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ask(1, 0, 0, 0, 0, paused), -1);
    EXPECT_TRUE(host.raised.empty());
    in->Dim().PauseRaiseEvents = false;
}

TEST_F(Construct, WhatTheHostChangesInABeforeEventIsWhatTheTransformationTakes)
{
    // Each event hands the interpreter's own fields: a host that moves the
    // centre, turns the angle, shifts the axis, the factors or the matrix
    // changes the transformation that follows.
    struct Changer : cModEvents::Events {
        void BeforeMove(float& dx, float& dy, bool&) override { dx += 1, dy += 2; }
        void BeforeRotate(float& a, float& rx, float& ry, bool&) override { a = 90, rx = 5, ry = 6; }
        void BeforeScale(float& sx, float& sy, float& x, float& y, bool&) override { sx = 3, sy = 4, x = 7, y = 8; }
        void BeforeMirror(float& x1, float& y1, float& x2, float& y2, bool&) override { x1 = 1, y1 = 2, x2 = 3, y2 = 4; }
        void BeforeTransform(LibMath::Matrix& t, bool&) override { t(1, 3) = 9; }
    } host;
    in->Events().SetListener(&host);
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    // These variables are shared by all the calls below, so each call starts from what the host
    // left in the one before.
    float theta = 30, rx = 0, ry = 0, mx1 = 0, my1 = 0, mx2 = 0, my2 = 0, sx = 2, sy = 2;
    const auto ask = [&](int16_t rotate, int16_t mirror, int16_t scale, int16_t move, int16_t matrix) {
        return s1->BeforeTransformation(rotate, mirror, scale, move, theta, rx, ry, mx1, my1, mx2, my2, sx, sy, matrix,
                                        m);
    };
    EXPECT_EQ(ask(1, 0, 0, 0, 0), -1);
    EXPECT_EQ(std::vector<float>({theta, rx, ry}), std::vector<float>({90, 5, 6}));
    EXPECT_EQ(ask(0, 1, 0, 0, 0), -1);
    EXPECT_EQ(std::vector<float>({mx1, my1, mx2, my2}), std::vector<float>({1, 2, 3, 4}));
    EXPECT_EQ(ask(0, 0, 1, 0, 0), -1);
    // The scale event's centre is handed over in rx and ry, the same pair that holds the centre of
    // a rotation; the 5 and 6 from above are therefore replaced.
    EXPECT_EQ(std::vector<float>({sx, sy, rx, ry}), std::vector<float>({3, 4, 7, 8}));
    EXPECT_EQ(ask(0, 0, 0, 1, 0), -1);
    // A move has no variables of its own and travels in sx and sy. They held 3 and 4 after the
    // scaling, and the host adds 1 and 2, which gives 4 and 6.
    EXPECT_EQ(std::vector<float>({sx, sy}), std::vector<float>({4, 6}));
    EXPECT_EQ(ask(0, 0, 0, 0, 1), -1);
    EXPECT_EQ(m(1, 3), 9);
    in->Events().SetListener(nullptr);
}

TEST_F(Construct, ParallelDistancesAndOffsetsOnTheLine)
{
    float px = -1, py = -1;
    // The result is an offset and not a point: the line x = 3 at distance 2 gives (2, 0), whereas
    // points on a parallel would have x = 1 or 5.
    cModSxd1::ParallelFromDistance(3, 0, 3, 10, 2, px, py);
    EXPECT_EQ((std::array<float, 2>{px, py}), (std::array<float, 2>{2, 0}));
    cModSxd1::ParallelFromDistance(0, 4, 10, 4, 2, px, py);
    EXPECT_EQ((std::array<float, 2>{px, py}), (std::array<float, 2>{0, 2}));

    // A side point on the segment: no copy.
    cAddString b;
    b.AddString("old");
    const float xyz[7] = {0, 0, 0, 0, 10, 0, 0};
    int16_t drawtrans = 0;
    std::vector<uint8_t> page(100, 0);
    // The buffer b is emptied even though nothing is copied, so the caller never sees the drawing
    // data of an earlier call, and drawtrans stays 0 as there is nothing to draw.
    s1->PushDrawForCopy(1, 2, b, std::string(16, '\0'), page, 0, 0, 23, 0, 5, 0, 2, drawtrans, 0, 10, xyz, xyz, xyz,
                        xyz, xyz, 1, 0, 0, 68, 3);
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(drawtrans, 0);
}

TEST_F(Construct, MultipleCopyGrid)
{
    float bx = 0, by = 0, dx = 0, dy = 0;
    // From (1, 2) to (1, 7) the step is 0 by 5. A step of 0 would lay all the columns on top of
    // one another, so the other direction's 5 is used for both.
    cModSxd1::MultiBDxy(1, 2, 1, 7, bx, by, dx, dy); // a purely vertical step
    EXPECT_EQ((std::array<float, 4>{bx, by, dx, dy}), (std::array<float, 4>{1, 2, 5, 5}));
    cModSxd1::MultiBDxy(1, 2, 4, 2, bx, by, dx, dy);
    EXPECT_EQ((std::array<float, 2>{dx, dy}), (std::array<float, 2>{3, 3}));

    float fx = 0, fy = 0, nx = 0, ny = 0;
    // Three columns at a spacing of 5 and two rows at 4 from (1, 2): the far corner is 1 + 2 * 5 =
    // 11 and 2 + 1 * 4 = 6, as a count of n has n - 1 gaps.
    cModSxd1::MultiFirstNewXY(fx, fy, nx, ny, 1, 2, 3, 2, 5, 4);
    EXPECT_EQ((std::array<float, 4>{fx, fy, nx, ny}), (std::array<float, 4>{1, 2, 11, 6}));

    // Two columns, two rows: (1,1) (2,1) (1,2) (2,2), then done.
    int16_t on = 1;
    float cx = 1, cy = 1;
    std::vector<std::array<float, 2>> seen;
    // The size limit keeps a counter that never reports its end from hanging the test.
    while (on == 1 && seen.size() < 10) {
        seen.push_back({cx, cy});
        cModSxd1::MultiCount(on, cx, cy, 2, 2);
    }
    EXPECT_EQ(seen, (std::vector<std::array<float, 2>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(on, 0);
}

TEST_F(Construct, StretchAndDivideOfASegment)
{
    float a = 0, b = 0, c = 0, d = 0;
    std::string code = "x";
    // Neither end of the segment (0, 0) to (10, 0) lies between 50 and 60, so both ends are
    // returned unchanged and the code becomes a single zero byte.
    s1->FindStretchXY(1, 50, 50, 60, 60, 0, 0, 10, 0, a, b, c, d, 2, 3, code);
    EXPECT_EQ((std::array<float, 4>{a, b, c, d}), (std::array<float, 4>{0, 0, 10, 0}));
    EXPECT_EQ(code, std::string(1, '\0'));

    std::string range;
    const float before = s->objpoi;
    // Dividing into one part has no inner points, so no record is written and the write position
    // stays.
    s1->DivideLine(0, range, 0, 0, 0, 8, 4, 0, 1, 5, noProps);
    EXPECT_EQ(s->objpoi, before);
    EXPECT_TRUE(range.empty());
    links->lines.clear();
    // Four parts of (0, 0) to (8, 4) have three inner points, (2, 1), (4, 2) and (6, 3); each is
    // stored as a line that starts and ends there.
    s1->DivideLine(0, range, 0, 0, 0, 8, 4, 0, 4, 5, noProps);
    ASSERT_EQ(range.size(), 6u);
    // Three zero-length lines, one after the other from the old end.
    const auto first = static_cast<uint16_t>(uint8_t(range[1]) | uint8_t(range[2]) << 8);
    const auto last = static_cast<uint16_t>(uint8_t(range[4]) | uint8_t(range[5]) << 8);
    EXPECT_EQ(first, static_cast<uint16_t>(before));
    // Positions count from 1 and the array from 0, so the record's length word lies at first - 1
    // and first.
    const uint16_t len = static_cast<uint16_t>(s->sxdarr[first - 1] | s->sxdarr[first] << 8);
    // The last address is the start of the third record, hence two record lengths after the first.
    EXPECT_EQ(last, first + 2 * len);
    ASSERT_EQ(links->lines.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(links->lines[k].v, (std::array<float, 4>{2.f * (k + 1), float(k + 1), 2.f * (k + 1), float(k + 1)}));
        EXPECT_EQ(links->lines[k].colour, 0);
    }
}

// ---- The close of explode, Pedit, stretch and divide -------------------------------------------

TEST_F(Construct, ClosingEntriesOfTheEditPasses)
{
    // One address in the selection and two in the range, three bytes each.
    const std::string sel = std::string("\x01\x10\x00", 3), range = std::string("\x01\x20\x00\x01\x40\x00", 6);
    struct Flags {
        // One flag per edit pass. They are passed by reference, as the engine clears the flag of
        // the pass it has closed.
        int16_t explode = 0, pedit = 0, stretch = 0, divide = 0;
    };
    // Runs one close with its own copies of the strings and returns what the call left in
    // `explode`. The move handed over is (2.5, -1).
    auto close = [&](Flags f, std::string selection, std::string explode, std::string flags, int16_t& transdone) {
        s->SelectStr = selection;
        std::string poly;
        int16_t contRedo = 0;
        s1->ExplPedStreDiv(f.explode, selection, explode, contRedo, f.pedit, poly, flags, f.stretch, 1, 0, 2.5f,
                           -1, f.divide, 1, transdone, noProps);
        // The flags must all be back at 0, or the same pass would be closed a second time.
        EXPECT_EQ(f.explode + f.pedit + f.stretch + f.divide, 0);
        return explode;
    };
    int16_t done = 0;
    // Explode: the selection as kind 1, then the range continued as -18.
    EXPECT_TRUE(close({1, 0, 0, 0}, sel, range, "", done).empty());
    // 0xEE 0xFF is -18 with the low byte first. This entry was written last and so is popped
    // first, followed by the selection it belongs to.
    EXPECT_EQ(PopUndo(), std::string("\xEE\xFF", 2) + range);
    EXPECT_EQ(PopUndo(), std::string("\x01\x00", 2) + sel);
    EXPECT_TRUE(s->SelectStr.empty());
    // Divide: kind 18 and the range.
    close({0, 0, 0, 1}, sel, range, "", done);
    EXPECT_EQ(PopUndo(), std::string("\x12\x00", 2) + range);
    // Stretch: kind 20, the flags' length, the flags, the move back, the selection.
    const std::string flags("\x01\x00\x03", 3);
    close({0, 0, 1, 0}, sel, "", flags, done);
    EXPECT_EQ(done, 1);
    // The undo entry holds the opposite of the move, -2.5 and 1 instead of 2.5 and -1. The flags'
    // length, 3, is stored in front because flags and selection both vary in size and would
    // otherwise run together.
    EXPECT_EQ(PopUndo(), std::string("\x14\x00\x03\x00", 4) + flags + ConstrReals(ieee, {-2.5f, 1}) + sel);

    // Nothing to do: messages 16 to 19 and no entry.
    std::string entry;
    // Operation 4 answers through its own argument with a number that must be the same before and
    // after the four empty passes.
    int16_t depth = 4;
    s1->UndoBuffer(depth, entry);
    links->messages.clear();
    close({1, 0, 0, 0}, sel, "", "", done);
    close({0, 1, 0, 0}, "", "", "", done);
    done = 0;
    // Flags of nothing but zero bytes mean that no end was moved, which counts as nothing to do
    // although the string is not empty.
    close({0, 0, 1, 0}, sel, "", std::string(2, '\0'), done);
    EXPECT_EQ(done, 1);
    close({0, 0, 0, 1}, "", range, "", done);
    EXPECT_EQ(links->messages, (std::vector<int16_t>{16, 17, 18, 19}));
    int16_t depthAfter = 4;
    s1->UndoBuffer(depthAfter, entry);
    EXPECT_EQ(depthAfter, depth);
}

// ---- Arcs, circles and ellipses -----------------------------------------------------------------

struct ArcCase {
    float sx, sy, ex, ey, nx, ny, points;
};

TEST_F(Construct, ArcStepsAndDirections)
{
    // The mode is both request and result: it goes in as -2 and comes back as 1 on success, so the
    // callers must set it again before each build.
    auto build = [&](float sx, float sy, float ex, float ey, float nx, float ny, float points, int16_t& mode) {
        std::string poly;
        s1->MakeArc3Points(0, 0, 0, 10, sx, sy, ex, ey, nx, ny, points, poly, mode, 1, noProps);
        return ArcSegments(ieee, poly);
    };
    // The angle of a point about the origin in degrees, from 0 up to 360.
    auto angle = [](float x, float y) {
        float a = 0;
        cModSxd1::FindRealAngle(x, y, 0, 0, a);
        return a;
    };
    // A full turn with count 0: 72 segments of 5 degrees.
    int16_t mode = -2;
    auto full = build(10, 0, 10, 0, 0, 10, 0, mode);
    ASSERT_EQ(full.size(), 72u);
    EXPECT_EQ(mode, 1);
    for (const auto& seg : full) {
        float d = angle(seg.qx, seg.qy) - angle(seg.px, seg.py);
        // The step from 355 to 0 degrees comes out as -355; adding a full turn makes it the same 5
        // as the others.
        if (d < 0)
            d += 360;
        EXPECT_NEAR(d, 5, 1e-3);
    }
    // Later point first: the first segment ends at the start.
    EXPECT_EQ((std::array<float, 2>{full[0].px, full[0].py}), (std::array<float, 2>{10, 0}));

    // Three degrees with 72: steps of 3 / 18 degrees.
    const float e3x = 10 * LibMath::CosDeg(3), e3y = 10 * LibMath::SinDeg(3);
    mode = -2;
    auto small = build(10, 0, e3x, e3y, 10 * LibMath::CosDeg(1.5f), 10 * LibMath::SinDeg(1.5f), 72, mode);
    ASSERT_GE(small.size(), 18u);
    // Adding up rounded steps may stop just short of the end, in which case one short closing
    // segment is added, so 18 and 19 are both right.
    ASSERT_LE(small.size(), 19u);
    EXPECT_NEAR(angle(small[0].qx, small[0].qy), 3.0f / 18, 1e-3);

    // A third point outside the start-end range: across 0 degrees.
    const float s10x = 10 * LibMath::CosDeg(10), s10y = 10 * LibMath::SinDeg(10);
    mode = -2;
    // The arc from 10 to 350 degrees has to pass through (10, 0). On the short way x never falls
    // below 10 * cos 10, about 9.85; the long way round would pass x = -10.
    auto across = build(s10x, s10y, s10x, -s10y, 10, 0, 72, mode);
    ASSERT_FALSE(across.empty());
    for (const auto& seg : across)
        EXPECT_GT(seg.qx, 9) << seg.qy;

    // The last point on the end exactly: no closing segment and none of no length.
    mode = -2;
    // 90 degrees in steps of 5 is exactly 18 segments, so an extra one would be the closing
    // segment of no length.
    auto exact = build(10, 0, 10 * LibMath::CosDeg(90), 10 * LibMath::SinDeg(90), 7, 7, 72, mode);
    EXPECT_EQ(exact.size(), 18u);
    for (const auto& seg : exact)
        EXPECT_FALSE(seg.px == seg.qx && seg.py == seg.qy);
}

TEST_F(Construct, ArcModes)
{
    // Mode -1: the construction lines, the arc drawn, nothing built or written.
    const float before = s->objpoi;
    std::string poly;
    float points = 4;
    int16_t mode = -1;
    s1->MakeArc3Points(0, 0, 0, 10, 10, 0, 0, 10, 7, 7, points, poly, mode, 2, noProps);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(poly.empty());
    EXPECT_EQ(s->objpoi, before);
    ASSERT_GE(links->lines.size(), 5u);
    // In order: the centre as a line of no length, the centre to the start, the centre to the end,
    // and the chord from start to end.
    const std::vector<std::array<float, 4>> construction = {{0, 0, 0, 0}, {0, 0, 10, 0}, {0, 0, 0, 10}, {10, 0, 0, 10}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(links->lines[i].v, construction[i]);

    // Mode -4 draws only; mode 0 writes a line record per segment too.
    links->lines.clear();
    mode = -4;
    s1->MakeArc3Points(0, 0, 0, 10, 10, 0, 0, 10, 7, 7, points, poly, mode, 2, noProps);
    EXPECT_TRUE(poly.empty());
    const size_t drawn = links->lines.size();
    EXPECT_GT(drawn, 0u);
    mode = 0;
    s1->MakeArc3Points(0, 0, 0, 10, 10, 0, 0, 10, 7, 7, points, poly, mode, 2, noProps);
    // The string gets 24 bytes for each segment that the draw-only pass showed, so the preview and
    // the stored arc consist of the same steps.
    EXPECT_EQ(poly.size(), 24 * drawn);
    EXPECT_GT(s->objpoi, before);

    // A step too small to move a single's angle: the loop ends after
    // ArcPoints + 1 points and the arc closes on its end.
    const float a0x = 10 * LibMath::CosDeg(350), a0y = 10 * LibMath::SinDeg(350);
    // Near 350 neighbouring single values are about 0.00003 apart. Splitting 0.001 degree into
    // hundreds of steps gives steps that vanish when added, so a loop waiting for the end angle
    // would never finish.
    const float a1x = 10 * LibMath::CosDeg(350.001f), a1y = 10 * LibMath::SinDeg(350.001f);
    std::string tiny;
    float fine = 4000;
    mode = -2;
    s1->MakeArc3Points(0, 0, 0, 10, a0x, a0y, a1x, a1y, 10 * LibMath::CosDeg(350.0005f),
                       10 * LibMath::SinDeg(350.0005f), fine, tiny, mode, 2, noProps);
    EXPECT_EQ(mode, 1);
    const auto tinySegs = ArcSegments(ieee, tiny);
    ASSERT_FALSE(tinySegs.empty());
    EXPECT_LE(tinySegs.size(), 2u);

    // The 401st segment is refused.
    std::string many;
    float thousand = 1000;
    mode = -2;
    s1->MakeArc3Points(0, 0, 0, 10, 10, 0, 10, 0, 0, 10, thousand, many, mode, 2, noProps);
    // A refusal is reported as mode 0 instead of 1. The 400 segments already built, 400 * 24 =
    // 9600 bytes, stay in the string.
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(many.size(), 9600u);
}

TEST_F(Construct, TheCentreModeBuildsTheArcOfTheThreePointMode)
{
    // A quarter turn about (0, 0); the third point lies near the centre.
    std::string threePoint, centred;
    // The two modes count differently: 72 belongs to a whole turn, which leaves 18 segments for a
    // quarter, while 19 is the number of points on the arc itself, with 18 segments between them.
    float points = 72, centrePoints = 19;
    int16_t mode = -2;
    s1->MakeArc3Points(0, 0, 0, 10, 10, 0, 0, 10, 7.07f, 7.07f, points, threePoint, mode, 1, noProps);
    mode = -2;
    // The last argument, 1, selects the centre mode. The third point then is not on the arc, and
    // (0.2, -0.2) is near enough to the centre to be accepted.
    s1->MakeArc3Points(0, 0, 0, 10, 10, 0, 0, 10, 0.2f, -0.2f, centrePoints, centred, mode, 1, noProps, -1, -1, 1);
    EXPECT_EQ(mode, 1);
    const auto a = ArcSegments(ieee, threePoint), b = ArcSegments(ieee, centred);
    ASSERT_EQ(a.size(), 18u);
    ASSERT_EQ(b.size(), 18u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].qx, b[i].qx, 1e-3) << i;
        EXPECT_NEAR(a[i].qy, b[i].qy, 1e-3) << i;
    }
    EXPECT_EQ((std::array<float, 2>{b[0].px, b[0].py}), (std::array<float, 2>{10, 0}));
}

TEST_F(Construct, CirclesAnglesEllipsesAndSnapPoints)
{
    cGeomLib g;
    float xc = 0, yc = 0, r = 0;
    int16_t ok = 0;
    // The points (0, 0), (2, 0) and (1, 1) lie on the circle about (1, 0) with radius 1; success
    // is reported as -1.
    g.CircleFrom3Points(0, 0, 2, 0, 1, 1, xc, yc, r, ok);
    ASSERT_EQ(ok, -1);
    float fx = 0, fy = 0, aR = 0, bR = 0, b[4] = {};
    // The circle is returned as an ellipse with two equal radii, followed by its box from (0, -1)
    // to (2, 1).
    cModSxd1::MakeCircle3Points(xc, yc, r, fx, fy, aR, bR, b[0], b[1], b[2], b[3]);
    EXPECT_EQ((std::vector<float>{fx, fy, aR, bR, b[0], b[1], b[2], b[3]}),
              (std::vector<float>{1, 0, 1, 1, 0, -1, 2, 1}));
    // Three points on one line: no circle, nothing drawn.
    float points = 0;
    s1->ShowArc3Points(0, 1, 0, 0, 1, 1, 2, 2, 3, 1, 0, points, 0, noProps);
    EXPECT_TRUE(links->lines.empty());
    EXPECT_TRUE(links->ellipses.empty());
    // A circle preview: the chord, the centre and the circle.
    s1->ShowArc3Points(0, 1, 0, 0, 2, 0, 1, 1, 3, 1, 0, points, 0, noProps);
    ASSERT_EQ(links->lines.size(), 2u);
    EXPECT_EQ(links->lines[0].v, (std::array<float, 4>{0, 0, 2, 0}));
    EXPECT_EQ(links->lines[1].v, (std::array<float, 4>{1, 0, 1, 0}));
    EXPECT_EQ(links->ellipses, (std::vector<std::array<float, 4>>{{1, 0, 1, 1}}));

    // Angles run from 0 up to 360, so straight down is 270 and not -90. A point on the centre
    // itself has no direction and gives 90, the same as straight up.
    const struct {
        float x, y, want;
    } angles[] = {{0, -5, 270}, {0, 5, 90}, {0, 0, 90}, {5, 0, 0}, {-5, 0, 180}};
    for (const auto& c : angles) {
        float a = -1;
        cModSxd1::FindRealAngle(c.x, c.y, 0, 0, a);
        EXPECT_EQ(a, c.want) << c.x << "," << c.y;
    }

    float cx = 0, cy = 0, ra = 0, rb = 0, e[4] = {};
    // The second point is level with the centre and 4 away from it, and both radii come out as 4.
    cModSxd1::MakeEllipse(0, 2, 3, 6, 3, cx, cy, ra, rb, e[0], e[1], e[2], e[3]);
    EXPECT_EQ((std::vector<float>{cx, cy, ra, rb}), (std::vector<float>{2, 3, 4, 4}));

    // Mode 1 takes the nearer end, and at equal distance, as from (5, 3), the second one. Mode 2
    // takes the middle. Mode 3 keeps a point that lies on the segment and gives (0, 0) for one
    // beside it. Modes 0 and 7 leave the outputs at their preset -7.
    const struct {
        int16_t mode;
        float x1, y1, x2, y2, kx, ky, wantX, wantY;
    } snaps[] = {
        {0, 0, 0, 10, 0, 1, 0, -7, -7},  {1, 0, 0, 10, 0, 2, 1, 0, 0},   {1, 0, 0, 10, 0, 5, 3, 10, 0},
        {2, 0, 0, 10, 0, 1, 1, 5, 0},    {3, 0, 0, 10, 0, 4, 0, 4, 0},   {3, 0, 0, 10, 0, 4, 1, 0, 0},
        {1, 3, 3, 3, 3, 9, 9, 3, 3},     {7, 0, 0, 10, 0, 1, 0, -7, -7},
    };
    for (const auto& c : snaps) {
        float nx = -7, ny = -7;
        cModSxd1::endpointmth(c.mode, c.x1, c.y1, c.x2, c.y2, c.kx, c.ky, nx, ny);
        EXPECT_EQ((std::array<float, 2>{nx, ny}), (std::array<float, 2>{c.wantX, c.wantY})) << c.mode << " " << c.kx;
    }
}

// ---- Polylines being drawn ----------------------------------------------------------------------

TEST_F(Construct, FinishingAPolylineClearsItsRecordsToThePagesEnd)
{
    s->sxdarr.assign(cModSxd::BufferBytes, 0xAA);
    // Three temporary records of 51 bytes begin at position 101, so the write position is 254 and
    // has to return to 101.
    float page = 1, startPage = 1, objpoi = 101 + 3 * 51, startAt = 101, maxBytes = cModSxd::PageBytes;
    s1->SetNewPolyline(page, startPage, objpoi, startAt, maxBytes, s->sxdarr);
    EXPECT_EQ(objpoi, 101);
    EXPECT_EQ(page, 1);
    // Position 101 is index 100, so index 99 is the last byte of the data before the polyline and
    // must be kept.
    for (size_t i : {0u, 99u})
        EXPECT_EQ(s->sxdarr[i], 0xAA) << i;
    for (size_t i : {100u, 200u, 63999u, 64007u})
        EXPECT_EQ(s->sxdarr[i], 0) << i;
}

// A back step lowers the write position by one record of 51 bytes and zeroes exactly that record;
// the bytes checked on either side guard against being off by one.
TEST_F(Construct, ABackStepClearsTheLastTemporaryRecord)
{
    // Three segments from position 101 of the first page.
    s->sxdarr.assign(cModSxd::BufferBytes, 0xAA);
    float page = 1, startPage = 1, objpoi = 101 + 3 * 51, startAt = 101, maxBytes = cModSxd::PageBytes;
    s1->DeleteLastPolylineLine(2, page, startPage, objpoi, startAt, maxBytes, s->sxdarr);
    EXPECT_EQ(objpoi, 101 + 2 * 51);
    EXPECT_EQ(s->sxdarr[100 + 101], 0xAA);
    // The third record covers indices 202 to 252: the write position drops from 254 to 203, which
    // is index 202.
    for (size_t i = 102; i <= 152; ++i)
        ASSERT_EQ(s->sxdarr[100 + i], 0) << i;
    EXPECT_EQ(s->sxdarr[100 + 153], 0xAA);

    // After a page change: the last record of the current page.
    s->sxdarr.assign(cModSxd::BufferBytes, 0xBB);
    // The polyline started on page 1 at position 101, but on a later page its records begin at
    // position 1, so the start position no longer limits the step back.
    page = 2;
    objpoi = 1 + 2 * 51;
    s1->DeleteLastPolylineLine(40, page, startPage, objpoi, startAt, maxBytes, s->sxdarr);
    EXPECT_EQ(objpoi, 52);
    EXPECT_EQ(s->sxdarr[50], 0xBB);
    for (size_t i = 51; i <= 101; ++i)
        ASSERT_EQ(s->sxdarr[i], 0) << i;
    EXPECT_EQ(s->sxdarr[102], 0xBB);

    // No record of the polyline before the write position: nothing.
    page = 1;
    // Only 20 bytes lie between the start and the write position, less than one record, so
    // stepping back would cut into data from before the polyline.
    objpoi = 101 + 20;
    s1->DeleteLastPolylineLine(0, page, startPage, objpoi, startAt, maxBytes, s->sxdarr);
    EXPECT_EQ(objpoi, 121);
}

TEST_F(Construct, FourSidedOutlinesDrawnOrTested)
{
    // Colour -1 asks for a pick test instead of drawing. The variable also carries the answer: -2
    // for a hit, unchanged when no side is hit.
    int16_t colour = -1;
    painter.selectAnswers = {0};
    s1->ShowParallilogrammo(0, 0, 10, 0, 10, 5, 0, 5, colour);
    EXPECT_EQ(colour, -2);
    // The first side already answers 0, a hit, so the other three are not tested.
    EXPECT_EQ(painter.tested.size(), 1u);

    painter.tested.clear();
    painter.selectAnswers = {1, 1, 1, 1};
    colour = -1;
    s1->ShowParallilogrammo(0, 0, 10, 0, 10, 5, 0, 5, colour);
    EXPECT_EQ(colour, -1);
    EXPECT_EQ(painter.tested.size(), 4u);

    // An ordinary colour draws the four sides through the same painter and tests none.
    colour = 4;
    s1->ShowParallilogrammo(0, 0, 10, 0, 10, 5, 0, 5, colour);
    // Copied before the recorder is cleared, so that the outline drawn by the command object can
    // be compared with it side by side.
    const auto drawn = painter.drawn;
    painter.drawn.clear();
    in->Commands().ShowSaveParallilogrammo(0, 0, 0, 10, 0, 10, 5, 0, 5, 4, noProps);
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn, painter.drawn);
    // The fourth side runs from the last corner back to the first and so closes the outline.
    EXPECT_EQ(drawn[3], (std::array<float, 5>{0, 5, 0, 0, 4}));
}

// ---- Parked selections and the accessors -----------------------------------------------------------

TEST_F(Construct, AParkedSelectionComesBackWholeFromMemoryOrTheSpillFile)
{
    // The pattern contains zero bytes and is far longer than a 16-bit length can express, so
    // neither a C string nor the key's length field alone could bring it back whole.
    std::string text(100000, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>((i * 7) & 0xFF);
    // First with no memory blocks to be had (the spill file), then with them.
    for (bool memory : {false, true}) {
        if (memory)
            in->Xmem().InstallXmem();
        std::string key;
        s1->PushSelectStr(text, key);
        ASSERT_EQ(key.size(), 7u) << memory;
        const QStringList spilled = QDir(work.path()).entryList({"push*.tmp"}, QDir::Files);
        EXPECT_EQ(spilled, memory ? QStringList() : QStringList{"push1.tmp"});
        std::string back;
        EXPECT_TRUE(s1->PopSelectStr(key, back));
        EXPECT_TRUE(back == text) << memory;
        // Taking the selection back also deletes the spill file, so nothing is left in the working
        // folder.
        EXPECT_TRUE(QDir(work.path()).entryList({"push*.tmp"}, QDir::Files).isEmpty());
        // Given back once: the key names nothing now.
        EXPECT_FALSE(s1->PopSelectStr(key, back));
        EXPECT_TRUE(back.empty());
    }
    std::string key, back;
    s1->PushSelectStr("", key);
    EXPECT_TRUE(s1->PopSelectStr(key, back));
    EXPECT_TRUE(back.empty());
    // A key that is not seven bytes long is refused.
    EXPECT_FALSE(s1->PopSelectStr("short", back));
}

TEST_F(Construct, AnEmptySelectionIsNotParkedAndAnEmptyKeyGivesAnEmptySelection)
{
    // Nothing to park: the key is empty, no block and no spill file taken;
    // with the store installed and without it.
    for (bool memory : {false, true}) {
        if (memory)
            in->Xmem().InstallXmem();
        // Seven characters, as long as a real key, so a key that was not cleared would later be
        // taken for a valid one.
        std::string key = "stale!!";
        s1->PushSelectStr("", key);
        EXPECT_TRUE(key.empty()) << memory;
        EXPECT_TRUE(QDir(work.path()).entryList({"push*.tmp"}, QDir::Files).isEmpty()) << memory;
        std::string back = "left";
        s1->PopSelectStr("", back);
        EXPECT_TRUE(back.empty()) << memory;
    }
    // 10,922 addresses: the longest selection the key's length describes.
    std::string text(32766, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>((i * 13 + 5) & 0xFF);
    std::string key, back;
    s1->PushSelectStr(text, key);
    ASSERT_EQ(key.size(), 7u);
    // The last two bytes of the key hold the length with the low byte first: 0x7FFE is 32,766.
    EXPECT_EQ(key.substr(5), std::string("\xFE\x7F", 2));
    EXPECT_TRUE(s1->PopSelectStr(key, back));
    EXPECT_TRUE(back == text);
}

TEST_F(Construct, TheEngineObjectsGiveTheirInstancesNumber)
{
    const int32_t k = in->Parts().klIndex;
    // The number must differ from 0, or the comparisons below would also hold for objects tied to
    // no instance.
    ASSERT_NE(k, 0);
    EXPECT_EQ(in->Store1().klIndex(), k);
    EXPECT_EQ(in->Store2().klIndex(), k);
    ASSERT_NE(in->Parts().ModSxd3, nullptr);
    EXPECT_EQ(in->Parts().ModSxd3->klIndex(), k);
    // Objects of no instance stay at 0, whatever instance is current; the
    // number 0 names no instance.
    prgGlobals::CurrentIndex = k;
    // Built while a real instance is the current one, to show that the number comes from the parts
    // handed over and not from the global index.
    cModSxd1 alone(KeloParts::None());
    EXPECT_EQ(alone.klIndex(), 0);
    EXPECT_EQ(testsupport::ErrorOf([] { prgGlobals::PartsOf(0); }), 91);
}

} // namespace
