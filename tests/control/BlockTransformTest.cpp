// Block transforms of records: the 27 values of the property jobs, the
// transform part written and read, a nested insert's transform composed
// with its parent's, the identity test of the block walk, the measured
// boxes of arcs and texts, the walk's extents of a segment, the
// intersection snap among candidates, and the view's links answering the
// store's block path and polygon relation.
#include "GuiApp.h"
#include "TestInstance.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/cAddString.h"
#include "control/common/LibMath.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_blocktransform.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/ViewLinks.h"
#include "platform/runtime/Runtime.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills a 3 by 3 matrix row by row through its 1-based indices. The list must hold nine values, as
// the iterator is not checked against its end. A move stands in the third row, since points are
// multiplied from the left as row vectors.
LibMath::Matrix Mat(std::initializer_list<float> rows)
{
    LibMath::Matrix m(3, 3);
    auto it = rows.begin();
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            m(r, c) = *it++;
    return m;
}

void ExpectMatrix(const LibMath::Matrix& m, std::initializer_list<float> rows, float tol = 0)
{
    // The bounds are asserted before the elements are read. A failure here leaves only this
    // helper, not the test that called it. With the default tolerance of 0 the values must match
    // exactly.
    ASSERT_EQ(m.RowsUpper(), 3);
    ASSERT_EQ(m.ColsUpper(), 3);
    auto it = rows.begin();
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            EXPECT_NEAR(m(r, c), *it++, tol) << r << "," << c;
}

// Copies the four bytes out, because a real in a record can start at an offset that is not aligned
// for a float. The caller keeps at + 4 within the buffer.
float Real(const std::vector<uint8_t>& b, size_t at)
{
    float v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// An insert-like record part: 8 name bytes at namePos, then 68 transform bytes.
struct Part {
    // The filler 0x55 shows which bytes a call has left alone. With the name at 10, the transform
    // takes bytes 18 to 85 and leaves 34 filler bytes behind it.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(120, 0x55);
    size_t namePos = 10;
};

} // namespace

TEST(BlockTransform, PackLaysSegmentPointsAndMatrixByRowsAndUnpackGivesThemBack)
{
    // Element 0 of the segment and of the points is unused. The inputs are numbered 1 to 27 in the
    // order expected in the output, so out[i] must be i + 1: six segment values, four points of
    // three, then the nine matrix values.
    const float seg[7] = {0, 1, 2, 3, 4, 5, 6};
    const float p[4][4] = {{0, 7, 8, 9}, {0, 10, 11, 12}, {0, 13, 14, 15}, {0, 16, 17, 18}};
    const LibMath::Matrix m = Mat({19, 20, 21, 22, 23, 24, 25, 26, 27});
    std::vector<float> out;
    prgSxd4::PackBlockTransform(seg, p[0], p[1], p[2], p[3], m, out);
    ASSERT_EQ(out.size(), 27u);
    for (size_t i = 0; i < 27; ++i)
        EXPECT_EQ(out[i], static_cast<float>(i + 1)) << i;

    float seg2[7] = {}, q[4][4] = {};
    LibMath::Matrix m2;
    ASSERT_TRUE(prgSxd4::UnpackBlockTransform(out, seg2, q[0], q[1], q[2], q[3], m2));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(seg2[i], seg[i]);
    for (int k = 0; k < 4; ++k)
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(q[k][i], p[k][i]);
    ExpectMatrix(m2, {19, 20, 21, 22, 23, 24, 25, 26, 27});

    // Too few values: nothing changes.
    out.resize(26);
    // The marker would be overwritten by 1 if the call copied anything before it checked the
    // count.
    seg2[1] = -1;
    EXPECT_FALSE(prgSxd4::UnpackBlockTransform(out, seg2, q[0], q[1], q[2], q[3], m2));
    EXPECT_EQ(seg2[1], -1);

    // A smaller matrix is completed from the identity.
    LibMath::Matrix small(2, 2);
    small(1, 1) = 2, small(1, 2) = 3, small(2, 1) = 4, small(2, 2) = 5;
    prgSxd4::PackBlockTransform(seg, p[0], p[1], p[2], p[3], small, out);
    // The matrix begins at index 18, after 6 + 12 values. Its missing third row and column come
    // from the identity, giving 2 3 0, 4 5 0 and 0 0 1.
    EXPECT_EQ(std::vector<float>(out.begin() + 18, out.end()), (std::vector<float>{2, 3, 0, 4, 5, 0, 0, 0, 1}));
}

TEST(BlockTransform, SetBlockTransWritesTheWholePartAfterTheNameField)
{
    cModSxd1 s1{KeloParts::None()};
    Part p;
    // A quarter turn followed by a move of (10, 20): the point (1, 0) goes to (0, 1) and then to
    // (10, 21).
    LibMath::Matrix m = Mat({0, 1, 0, -1, 0, 0, 10, 20, 1});
    int16_t kind = 1;
    std::string text;
    s1.SetBlockTrans(p.bytes, p.namePos, text, m, 0, kind, 68);
    ASSERT_EQ(text.size(), 68u);
    // Seen from here, byte 0 is the dimension, byte 1 the kind, bytes 2 to 37 the nine reals by
    // rows, bytes 38 to 66 zeros, and byte 67 the closing bracket.
    const size_t at = p.namePos + 8;
    EXPECT_EQ(p.bytes[at - 1], 0x55); // the name field is untouched
    EXPECT_EQ(p.bytes[at], 0);
    EXPECT_EQ(p.bytes[at + 1], 1);
    const float want[9] = {0, 1, 0, -1, 0, 0, 10, 20, 1};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(Real(p.bytes, at + 2 + 4 * i), want[i]) << i;
    for (size_t i = at + 38; i < at + 67; ++i)
        EXPECT_EQ(p.bytes[i], 0) << i;
    EXPECT_EQ(p.bytes[at + 67], ']');
    EXPECT_EQ(p.bytes[at + 68], 0x55);
    // The text handed back is the same 68 bytes as in the record, so either one can be given to
    // GetBlockTrans.
    EXPECT_EQ(std::string(p.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          p.bytes.begin() + static_cast<std::ptrdiff_t>(at + 68)),
              text);

    // Within 0.0001 of the identity: the exact identity, kind 0.
    LibMath::Matrix near = Mat({1.00005f, 0, 0, 0, 0.99995f, 0, 0.00005f, 0, 1});
    // The kind goes in as 1 and is passed by reference; the call itself lowers it to 0 once it has
    // recognised the identity.
    kind = 1;
    s1.SetBlockTrans(p.bytes, p.namePos, text, near, 0, kind, 68);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(Real(p.bytes, at + 2), 1.0f);
    // 24 bytes past the first real is the seventh one, row 3 column 1, where 0.00005 went in.
    EXPECT_EQ(Real(p.bytes, at + 2 + 24), 0.0f);
}

TEST(BlockTransform, SetBlockTransRefusesAPartThatDoesNotFitAndWritesNothing)
{
    cModSxd1 s1{KeloParts::None()};
    Part p;
    const auto before = p.bytes;
    LibMath::Matrix m = Mat({2, 0, 0, 0, 2, 0, 0, 0, 1});
    int16_t kind = 1;
    std::string text;
    // The name would start at 50 and the part would end at 50 + 8 + 68 = 126, past the 120 bytes
    // there are.
    EXPECT_THROW(s1.SetBlockTrans(p.bytes, p.bytes.size() - 70, text, m, 0, kind, 68), rt::Error);
    // Here the place is good but the stated length of 40 is too small for a whole part.
    EXPECT_THROW(s1.SetBlockTrans(p.bytes, p.namePos, text, m, 0, kind, 40), rt::Error);
    // Both refusals come before the first byte is written, so a caller that catches the error
    // still has its record intact.
    EXPECT_EQ(p.bytes, before);
}

TEST(BlockTransform, GetBlockTransReadsWhatSetBlockTransWrote)
{
    cModSxd1 s1{KeloParts::None()};
    cModSxd2 s2{KeloParts::None()};
    Part p;
    LibMath::Matrix m = Mat({0.5f, 0, 0, 0, 3, 0, -4, 7, 1});
    int16_t kind = 1;
    std::string text;
    s1.SetBlockTrans(p.bytes, p.namePos, text, m, 0, kind, 68);
    LibMath::Matrix back;
    // The outputs start at 9 to show that the call sets them.
    int16_t dim = 9, kind2 = 9, ok = 0;
    s2.GetBlockTrans(text, back, dim, kind2, 68, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(dim, 0);
    EXPECT_EQ(kind2, 1);
    ExpectMatrix(back, {0.5f, 0, 0, 0, 3, 0, -4, 7, 1});

    // A 3D part reports its dimension byte.
    text[0] = 1;
    s2.GetBlockTrans(text, back, dim, kind2, 68, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(dim, 1);

    // Not a transform: too short, or a value that is not finite.
    struct Bad {
        const char* what;
        std::string text;
    };
    // The value replaced below is the seventh real, at 2 + 4 * 6 = 26, so eight good values do not
    // save the part.
    std::string nan = text;
    const float q = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(nan.data() + 2 + 4 * 6, &q, 4);
    // The short text has 37 bytes, one fewer than the two head bytes and the nine reals of four
    // bytes need.
    for (const Bad& b : {Bad{"empty", ""}, Bad{"short", text.substr(0, 37)}, Bad{"nan", nan}}) {
        // A refused part must also clear what the previous read left: the outputs become 0 and the
        // matrix the identity, so a caller that ignores ok works with no transform instead of an
        // old one.
        dim = 5, kind2 = 5, ok = 5;
        s2.GetBlockTrans(b.text, back, dim, kind2, 68, ok);
        EXPECT_EQ(ok, 0) << b.what;
        EXPECT_EQ(dim, 0) << b.what;
        EXPECT_EQ(kind2, 0) << b.what;
        ExpectMatrix(back, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    }

    // The block colours pass on unchanged.
    int16_t c = 3, bak = 0, selPoi = 1, selClr = 12;
    cModSxd2::BlockColor(c, bak, selPoi, selClr);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(bak, 0);
    EXPECT_EQ(selPoi, 1);
    EXPECT_EQ(selClr, 12);
}

// MakeChildsBlock multiplies the child's matrix by the parent's, writes the product over the
// child's part in the record and returns it as text. The parent's own matrix, dimension and kind
// come back separately for the caller to go on with.
TEST(BlockTransform, MakeChildsBlockComposesChildThenParentAndLeavesTheParentsMatrix)
{
    cModSxd1 s1{KeloParts::None()};
    cModSxd2 s2{KeloParts::None()};
    Part child, parentPart;
    std::string childText, parentText;
    LibMath::Matrix scale = Mat({2, 0, 0, 0, 2, 0, 0, 0, 1});
    LibMath::Matrix move = Mat({1, 0, 0, 0, 1, 0, 10, 5, 1});
    int16_t kind = 1;
    s1.SetBlockTrans(child.bytes, child.namePos, childText, scale, 0, kind, 68);
    kind = 1;
    s1.SetBlockTrans(parentPart.bytes, parentPart.namePos, parentText, move, 0, kind, 68);

    LibMath::Matrix BLKT2;
    // The 7s must give way to the parent's values, 0 and 1.
    int16_t dim = 7, trans = 7;
    std::string out;
    s1.MakeChildsBlock(child.bytes, child.namePos, parentText, out, BLKT2, dim, trans, 68);
    ExpectMatrix(BLKT2, {1, 0, 0, 0, 1, 0, 10, 5, 1});
    EXPECT_EQ(dim, 0);
    EXPECT_EQ(trans, 1);
    LibMath::Matrix composed;
    int16_t cDim = 0, cKind = 0, ok = 0;
    s2.GetBlockTrans(out, composed, cDim, cKind, 68, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(cKind, 1);
    // Scaled first, then moved: (1, 1) lands on (12, 7).
    ExpectMatrix(composed, {2, 0, 0, 0, 2, 0, 10, 5, 1});
    // 18 is the name position plus its 8 bytes, and 86 is 18 + 68.
    EXPECT_EQ(std::string(child.bytes.begin() + 18, child.bytes.begin() + 86), out);

    // No parent transform: the child stays as it was, the parent's values
    // are the identity and 0.
    Part alone;
    std::string aloneText;
    kind = 1;
    s1.SetBlockTrans(alone.bytes, alone.namePos, aloneText, scale, 0, kind, 68);
    const auto before = alone.bytes;
    // An empty parent text is a valid input and throws nothing; out still receives the child's own
    // transform, so the caller can use it in both cases.
    s1.MakeChildsBlock(alone.bytes, alone.namePos, "", out, BLKT2, dim, trans, 68);
    EXPECT_EQ(alone.bytes, before);
    EXPECT_EQ(out, aloneText);
    ExpectMatrix(BLKT2, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(trans, 0);

    // A parent of kind 0 (the identity) composes nothing either.
    LibMath::Matrix id = Mat({1, 0, 0, 0, 1, 0, 0, 0, 1});
    // SetBlockTrans writes a whole part for the identity too, so this parent text is not empty; it
    // is its kind of 0 that stops the product.
    kind = 0;
    s1.SetBlockTrans(parentPart.bytes, parentPart.namePos, parentText, id, 0, kind, 68);
    s1.MakeChildsBlock(alone.bytes, alone.namePos, parentText, out, BLKT2, dim, trans, 68);
    EXPECT_EQ(alone.bytes, before);

    // A part past the buffer is refused.
    EXPECT_THROW(s1.MakeChildsBlock(alone.bytes, alone.bytes.size() - 10, parentText, out, BLKT2, dim, trans, 68),
                 rt::Error);
}

TEST(BlockTransform, GetBlocksTransformInsideMakesANearIdentityExact)
{
    struct Case {
        const char* what;
        LibMath::Matrix m;
        int16_t trans;
    };
    // The largest difference in the first case is 0.00009, just under the limit of 0.0001. The
    // 0.001 of the second case is over it and keeps the matrix as given.
    for (const Case& c : {Case{"near", Mat({1.00005f, 0.00002f, 0, 0, 1, 0, 0.00009f, 0, 1}), 0},
                          Case{"scale", Mat({1.001f, 0, 0, 0, 1, 0, 0, 0, 1}), 1},
                          Case{"move", Mat({1, 0, 0, 0, 1, 0, 0.5f, 0, 1}), 1}}) {
        LibMath::Matrix BLKT2 = c.m, T;
        // Starting trans at 1 makes the 0 of the first case a result of the call; the 9 in btrns
        // shows that it is set as well.
        int16_t trans = 1, btrns = 9;
        cModSxd1::GetBlocksTransformInside(3, 3, BLKT2, 0, trans, 68, T, btrns);
        EXPECT_EQ(trans, c.trans) << c.what;
        EXPECT_EQ(btrns, c.trans) << c.what;
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t col = 1; col <= 3; ++col) {
                // The rounded matrix is expected both in T and back in BLKT2, so later products do
                // not pick up the small differences again.
                const float want = c.trans == 0 ? (r == col ? 1.0f : 0.0f) : c.m(r, col);
                EXPECT_EQ(T(r, col), want) << c.what;
                EXPECT_EQ(BLKT2(r, col), want) << c.what;
            }
    }
}

TEST(BlockTransform, ArcAndTextRangesAreWrittenIntoTheRecord)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Centre (5, -2) with radii 3 and 1.5 gives x from 5 - 3 to 5 + 3 and y from -2 - 1.5 to -2 +
    // 1.5.
    cModSxd1::MakeRealEllipseRange(5, -2, 3, 1.5f, x1, y1, x2, y2);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(y1, -3.5f);
    EXPECT_EQ(x2, 8);
    EXPECT_EQ(y2, -0.5f);

    cModSxd1 s1{KeloParts::None()};
    cModSxd2 s2{KeloParts::None()};
    std::vector<uint8_t> page(300, 0);
    const float seg[7] = {0, 1, 2, 3, 4, 5, 6};
    const float p5[4] = {0, 2, -3.5f, 0}, p6[4] = {0, 8, -0.5f, 0};
    // The six segment values go to bytes 10 to 33 and the two corners to 100 and 112, each point
    // taking 12 bytes.
    s1.MakeNowArcRange(page, 10, 100, 112, seg, p5, p6);
    float got[4] = {};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Real(page, 10 + 4 * static_cast<size_t>(i)), seg[i + 1]);
    // Points are read back into elements 1 to 3, so got needs four elements.
    s2.getsxdXYZpoints(page, 100, got);
    EXPECT_EQ(got[1], 2);
    EXPECT_EQ(got[2], -3.5f);
    s2.getsxdXYZpoints(page, 112, got);
    EXPECT_EQ(got[1], 8);
    EXPECT_EQ(got[2], -0.5f);

    // An offset past the page writes nothing at all.
    const auto before = page;
    // Only the last offset is bad, as 295 + 12 = 307 passes the 300 bytes of the page. The segment
    // at 40 and the corner at 100 would fit, so all offsets have to be checked before the first
    // write.
    EXPECT_THROW(s1.MakeNowArcRange(page, 40, 100, 295, seg, p5, p6), rt::Error);
    EXPECT_EQ(page, before);

    float p6t[4] = {0, 0, 0, 9}, p7[4] = {0, 0, 0, 8}, p8[4] = {0, 0, 0, 7}, p9[4] = {0, 0, 0, 6};
    const uint16_t pos[4] = {150, 162, 174, 186};
    // The box runs from (-1, -2) to (4, 3). The points take its corners in the order low-low,
    // high-high, low-high, high-low.
    const float box[7] = {0, -1, -2, 0, 4, 3, 0};
    s1.MakeNowTextRange(page, 120, pos, box, p6t, p7, p8, p9);
    // The third value of each row is the point's own height, 9, 8, 7 or 6, and not the 0 held in
    // the box.
    const float want[4][3] = {{-1, -2, 9}, {4, 3, 8}, {-1, 3, 7}, {4, -2, 6}};
    for (size_t k = 0; k < 4; ++k) {
        s2.getsxdXYZpoints(page, pos[k], got);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(got[i + 1], want[k][i]) << k << "," << i;
    }
    // The corners are also stored in the points passed in, with their heights kept, so the caller
    // can go on with them after the write.
    EXPECT_EQ(p8[1], -1);
    EXPECT_EQ(p8[2], 3);
    EXPECT_EQ(p8[3], 7);
}

TEST(WalkHelpers, CaseLineMinMaxStartsAtTheFirstPointThenWidens)
{
    // While first is 0 the old limits are ignored; otherwise the maxima of 99 would survive. The
    // call then sets it to 1, and from there on the limits can only widen.
    int16_t first = 0;
    float mnx = 99, mxx = 99, mny = 99, mxy = 99, mnz = 99, mxz = 99;
    cModKelo::CaseLineMinMaxXYZ(first, mnx, mxx, mny, mxy, mnz, mxz, 5, 6, 7, 3, 8, 7);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(std::vector<float>({mnx, mxx, mny, mxy, mnz, mxz}), (std::vector<float>{3, 5, 6, 8, 7, 7}));
    // The new points are (10, -1, 0) and (4, 7, 20): x grows up to 10, y down to -1, and z in both
    // directions.
    cModKelo::CaseLineMinMaxXYZ(first, mnx, mxx, mny, mxy, mnz, mxz, 10, -1, 0, 4, 7, 20);
    EXPECT_EQ(std::vector<float>({mnx, mxx, mny, mxy, mnz, mxz}), (std::vector<float>{3, 10, -1, 8, 0, 20}));
}

TEST(WalkHelpers, InterSectionNearFindsTheNewestCandidateCrossingAnEarlierOneInTheBox)
{
    cModKelo kelo{KeloParts::None()};
    const LibMath::Settings ieee;
    // Candidate 1 lies apart, 2 crosses 3 at (5, 5).
    std::vector<float> x1 = {0, 20, 0, 0}, y1 = {0, 20, 0, 10}, x2 = {0, 30, 10, 10}, y2 = {0, 20, 10, 0};
    std::vector<std::string> outline(4);
    float x = 0, y = 0;
    int16_t result = -1, other = -1;
    // The last four values are the box as low x, high x, low y, high y. The search is for the
    // candidate numbered 3, and other names the earlier one it crosses.
    kelo.InterSectionNear(x1, y1, x2, y2, outline, 3, 1, x, y, result, other, 4, 6, 4, 6);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(other, 2);
    EXPECT_NEAR(x, 5, 1e-5);
    EXPECT_NEAR(y, 5, 1e-5);

    // The crossing outside the box does not count; one candidate finds nothing.
    kelo.InterSectionNear(x1, y1, x2, y2, outline, 3, 1, x, y, result, other, 6, 8, 6, 8);
    // A result of 0 means no crossing; the point from the previous call is not to be read then.
    EXPECT_EQ(result, 0);
    kelo.InterSectionNear(x1, y1, x2, y2, outline, 1, 1, x, y, result, other, -100, 100, -100, 100);
    EXPECT_EQ(result, 0);

    // An outline takes part side by side: a square around (5, 5) of half
    // side 2 against the line y = 5 (candidate 2 now horizontal).
    x1 = {0, 0, 0}, y1 = {0, 5, 0}, x2 = {0, 10, 0}, y2 = {0, 5, 0};
    outline.assign(3, "");
    // The first corner is repeated at the end to close the square, which gives five pairs of
    // 4-byte reals.
    for (auto [vx, vy] : {std::pair{3.0f, 3.0f}, {7.0f, 3.0f}, {7.0f, 7.0f}, {3.0f, 7.0f}, {3.0f, 3.0f}})
        outline[2] += LibMath::SingleToBin4(ieee, vx) + LibMath::SingleToBin4(ieee, vy);
    // The square meets the line at x = 3 and at x = 7. The box, x 6 to 8 and y 4 to 6, lets only
    // the second one count.
    kelo.InterSectionNear(x1, y1, x2, y2, outline, 2, 5, x, y, result, other, 6, 8, 4, 6);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(other, 1);
    EXPECT_NEAR(x, 7, 1e-5);
    EXPECT_NEAR(y, 5, 1e-5);
}

namespace {

// An instance with its view links, working in two temporary directories that belong to the test.
// The engine is handed over as a pointer, so it is a member declared before the instance and
// outlives it.
struct Linked : ::testing::Test {
    QTemporaryDir program, work;
    FakeEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<ViewLinks> links;

    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Dim().sWorkDir(work.path().toStdString());
        in->Engine(&engine);
        links = std::make_unique<ViewLinks>(*in);
        in->Dim().sKeloFile = "plan";
    }
    void TearDown() override
    {
        // The links were built on the instance and must go before it.
        links.reset();
        in.reset();
    }
};

} // namespace

TEST_F(Linked, TheStoreAsksTheBlockPathOfTheStore)
{
    std::string want;
    // No such file has been made: the path is derived from the name and does not depend on the
    // block being there.
    in->Store1().GiveMeBlock("DOOR", want);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(in->Store().Links().GiveMeBlock("DOOR"), want);
    // A name that leads out of the directory gets an empty answer, just like an empty name.
    EXPECT_EQ(in->Store().Links().GiveMeBlock("../DOOR"), "");
    EXPECT_EQ(in->Store().Links().GiveMeBlock(""), "");
}

TEST_F(Linked, ATextBoxWhollyInsideTheSelectBoxCrossesIt)
{
    // No side of the text box meets a side of the select box; only the
    // polygon relation sees one inside the other.
    EXPECT_EQ(prgSxd4::TextBoxCrossesSelectBox(4, 4, 6, 4, 6, 5, 4, 5, 0, 0, 10, 10, in->klIndex()), -1);
    // The reverse case, a select box wholly inside the text box, counts as well.
    EXPECT_EQ(prgSxd4::TextBoxCrossesSelectBox(0, 0, 10, 0, 10, 10, 0, 10, 4, 4, 6, 6, in->klIndex()), -1);
    EXPECT_EQ(prgSxd4::TextBoxCrossesSelectBox(20, 20, 26, 20, 26, 25, 20, 25, 0, 0, 10, 10, in->klIndex()), 0);
    int16_t relation = -1;
    // The coordinate arrays leave element 0 unused and repeat the first corner at the end, so a
    // rectangle takes six values. For these two, which lie apart, the relation is 2.
    EXPECT_TRUE(in->Store().Links().PolygonsRelation({0, 0, 10, 10, 0, 0}, {0, 0, 0, 10, 10, 0},
                                                    {0, 20, 26, 26, 20, 20}, {0, 20, 20, 25, 25, 20}, relation));
    EXPECT_EQ(relation, 2);
}

TEST_F(Linked, NearBlock1ListsEachBlockWhileTheListIsOn)
{
    std::string door, gone;
    in->Store1().GiveMeBlock("DOOR", door);
    in->Store1().GiveMeBlock("GONE", gone);
    ASSERT_FALSE(door.empty());
    {
        std::ofstream f(door, std::ios::binary);
        f << "0123456789";
    }
    const std::string list = in->Dim().sWorkDir() + "~block.tmp";

    // With lShow at 0 the call just measures the file: blockRf keeps its 2 and no list file is
    // created.
    int16_t colour = 4, bak = 0, selPoi = 1, selClr = 12, listFile = 0, blockRf = 2, lShow = 0;
    int32_t size = -1;
    in->Store1().NearBlock1(colour, bak, selPoi, selClr, door, size, lShow, listFile, blockRf);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(lShow, 0);
    EXPECT_EQ(blockRf, 2);
    EXPECT_FALSE(LibFileIO::FileExists(list));

    // A 1 asks for a list: the first call opens the file and each call adds one to lShow, so it
    // ends at 1 plus the number of blocks listed.
    lShow = 1;
    in->Store1().NearBlock1(colour, bak, selPoi, selClr, door, size, lShow, listFile, blockRf);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(lShow, 2);
    EXPECT_EQ(blockRf, 0);
    ASSERT_NE(listFile, 0);
    // A block without a file has size 0 but is listed all the same, and the colours are left as
    // they were.
    in->Store1().NearBlock1(colour, bak, selPoi, selClr, gone, size, lShow, listFile, blockRf);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(lShow, 3);
    EXPECT_EQ(colour, 4);
    // The list has to be closed before it is read, or its last lines could still be waiting in a
    // buffer.
    LibFileIO::CloseFile(listFile);
    std::ifstream f(list, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, door + "\r\n" + gone + "\r\n");
}

TEST_F(Linked, TheBlocksListedDuringAWalkAreKeptByTheCleanUp)
{
    std::string door, other;
    in->Store1().GiveMeBlock("DOOR", door);
    in->Store1().GiveMeBlock("OTHER", other);
    for (const std::string& p : {door, other}) {
        std::ofstream f(p, std::ios::binary);
        f << "KLO";
    }
    int16_t colour = 4, bak = 0, selPoi = 1, selClr = 12, listFile = 0, blockRf = 0, lShow = 1;
    int32_t size = 0;
    // Only DOOR is listed. OTHER lies in the same place but is not named during the walk.
    in->Store1().NearBlock1(colour, bak, selPoi, selClr, door, size, lShow, listFile, blockRf);
    ASSERT_EQ(lShow, 2);
    // The clean-up deletes block files that the list does not name, so a walk has to list each
    // block it still needs before this call. It also closes and removes the list and sets both
    // lShow and its file number to 0.
    in->Commands().NearLshowRefrTxtArc(lShow, listFile);
    EXPECT_EQ(lShow, 0);
    EXPECT_EQ(listFile, 0);
    EXPECT_TRUE(LibFileIO::FileExists(door));
    EXPECT_FALSE(LibFileIO::FileExists(other));
    EXPECT_FALSE(LibFileIO::FileExists(in->Dim().sWorkDir() + "~block.tmp"));
}

namespace {

// The items of a copy file: each a 16-bit length (counting itself) and its text.
std::vector<std::string> CopyItems(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> items;
    for (size_t at = 0; at + 2 <= b.size();) {
        // The casts keep bytes above 127 from becoming negative. The length is low byte first and
        // must be at least 2, since it counts its own two bytes and the loop moves on by it.
        const size_t len = static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
        items.push_back(b.substr(at + 2, len - 2));
        at += len;
    }
    return items;
}

std::string RecordItem(const std::string& record)
{
    // Unlike the length of an item, this one does not count itself: 600 characters give the bytes
    // 0x58 0x02 and 602 bytes in all.
    return std::string{static_cast<char>(record.size() & 0xFF), static_cast<char>(record.size() >> 8)} + record;
}

} // namespace

TEST_F(Linked, CopiesGoToTheCopyFileInItemsOfWholeRecords)
{
    const std::string path = in->Dim().sWorkDir() + "gtemp.tmp";
    int16_t file = 0, error = 0;
    LibFileIO::OpenBinary(2, path, file, error, 0);
    ASSERT_EQ(error, 0);
    int64_t pos = 0;
    std::string buffer;
    const std::vector<std::string> props(1);
    cAddString b;
    // Each call starts the builder afresh, so a record holds just its own n characters; buffer and
    // pos carry over from one call to the next.
    auto copy = [&](size_t n, char c) {
        b.BeginAdd();
        b.AddString(std::string(n, c));
        return in->Store1().SetNewDrawCopy(22, b, buffer, 4000, 9600, file, pos, props);
    };
    EXPECT_FALSE(in->Store1().SetNewDrawCopy(22, b, buffer, 4000, 9600, file, pos, props)); // nothing built
    // Three records of 600 stay in the buffer; the fourth passes 2,000.
    for (char c : {'a', 'b', 'c'})
        EXPECT_TRUE(copy(600, c));
    // 3 * 602 = 1,806 is still below the limit, so pos stays at 0; the fourth record makes it
    // 2,408 and all four are written as one item.
    EXPECT_EQ(buffer.size(), 3u * 602);
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(copy(600, 'd'));
    EXPECT_TRUE(buffer.empty());
    // 9,627 bytes or more are never copied; 9,626 do not fit behind one
    // waiting record, which is written alone first.
    EXPECT_TRUE(copy(100, 'e'));
    EXPECT_FALSE(copy(9627, 'x'));
    // The refusal of the long record has not disturbed the one that was waiting.
    EXPECT_EQ(buffer, RecordItem(std::string(100, 'e')));
    EXPECT_TRUE(copy(9626, 'f'));
    // The long record now waits in its turn, although it is well over 2,000 bytes by itself.
    EXPECT_EQ(buffer, RecordItem(std::string(9626, 'f')));
    // A write that fails leaves the record out and the buffer as it was.
    EXPECT_FALSE(in->Store1().SetNewDrawCopy(22, (b.BeginAdd(), b.AddString("g"), b), buffer, 4000, 9600, 999, pos,
                                            props));
    EXPECT_EQ(buffer, RecordItem(std::string(9626, 'f')));
    LibFileIO::CloseFile(file);

    const auto items = CopyItems(path);
    // The record of 9,626 bytes is still in the buffer and not in the file; a caller has to write
    // out what is left there at the end.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], RecordItem(std::string(600, 'a')) + RecordItem(std::string(600, 'b')) +
                            RecordItem(std::string(600, 'c')) + RecordItem(std::string(600, 'd')));
    EXPECT_EQ(items[1], RecordItem(std::string(100, 'e')));
}

TEST(SaveMode, PatternsOfTheRunsAndTheEndOfAPage)
{
    struct Case {
        int16_t blockOn, allSel;
        std::string ok, gap;
    };
    // Without blockOn the second flag makes no difference; with it, allSel swaps the roles of the
    // bracket and the 1. The brace lists keep the zero bytes, at which a plain literal would end.
    for (const Case& c : {Case{0, 0, {'[', '\x01'}, {'[', '\0'}}, Case{0, 1, {'[', '\x01'}, {'[', '\0'}},
                          Case{1, 0, "[", {'\x01'}}, Case{1, 1, {'\x01', '\0'}, "["}}) {
        std::string ok = "?", gap = "?";
        cModKelo::NearBLockOnlyselect(c.blockOn, c.allSel, ok, gap);
        EXPECT_EQ(ok, c.ok) << c.blockOn << c.allSel;
        EXPECT_EQ(gap, c.gap) << c.blockOn << c.allSel;
    }

    // Two records of 10 and 6 bytes, then nothing.
    std::vector<uint8_t> page(64, 0);
    page[0] = 10;
    page[10] = 6;
    int32_t pos = -1;
    // Positions count from 1. The records start at 1 and 1 + 10 = 11, and the zero length found at
    // 11 + 6 = 17 ends the page.
    cModKelo::NearSvSxd(2, 3, pos, 99, 1, 64, page);
    EXPECT_EQ(pos, 17);
    // When the first two numbers are equal the lengths are not followed: the fourth argument is
    // the answer, or 1 if it is 0.
    cModKelo::NearSvSxd(3, 3, pos, 99, 1, 64, page);
    EXPECT_EQ(pos, 99);
    cModKelo::NearSvSxd(3, 3, pos, 0, 1, 64, page);
    EXPECT_EQ(pos, 1);
    std::vector<uint8_t> empty(64, 0);
    // A page whose first length is already zero ends at its first position.
    cModKelo::NearSvSxd(1, 3, pos, 99, 1, 64, empty);
    EXPECT_EQ(pos, 1);
}
