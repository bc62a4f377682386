// The transform lists of a document read, folded into the walk's matrix.
#include "control/exchange/svg/SvgFile.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

LibMath::Matrix TransformIdentity()
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    return m;
}

// The point through the matrix, row-vector convention.
std::pair<float, float> TransformApply(const LibMath::Matrix& m, float x, float y)
{
    return {m(1, 1) * x + m(2, 1) * y + m(3, 1), m(1, 2) * x + m(2, 2) * y + m(3, 2)};
}

} // namespace

TEST(SvgTransform, TranslateThenRotateTurnsAboutTheOwnOriginThenMoves)
{
    SvgFile f;
    f.OriginTopLeft(true);
    LibMath::Matrix m = TransformIdentity();
    ASSERT_TRUE(f.AnalyzeTransform("translate(10,20) rotate(30)", m));
    // With y down, as in the file, the turn keeps its sign.
    const double a = 30 * M_PI / 180;
    for (const auto& [px, py] : {std::pair{1.0f, 0.0f}, std::pair{0.0f, 2.0f}, std::pair{-3.0f, 5.0f}}) {
        const auto [x, y] = TransformApply(m, px, py);
        EXPECT_NEAR(x, 10 + px * std::cos(a) - py * std::sin(a), 1e-4);
        EXPECT_NEAR(y, 20 + px * std::sin(a) + py * std::cos(a), 1e-4);
    }
}

TEST(SvgTransform, ListsReadAsTheyAreWritten)
{
    struct Case {
        const char* text;
        bool changed;
        float m11, m21, m31, m12, m22, m32; // the matrix after, from the identity
    };
    const Case cases[] = {
        // One value: nothing, though it is cut from the list.
        {"translate(5)", false, 1, 0, 0, 0, 1, 0},
        {"translate(5) translate(1, 2)", true, 1, 0, 1, 0, 1, 2},
        // The three-value scale keeps the values of the one before.
        {"scale(2,3) scale(1 2 3)", true, 4, 0, 0, 0, 9, 0},
        {"scale(2)", true, 2, 0, 0, 0, 2, 0},
        {"scale(1,1)", false, 1, 0, 0, 0, 1, 0},
        {"scale(0)", false, 1, 0, 0, 0, 1, 0},
        // A keyword with no "(" after it is passed over.
        {"SCALE(2,2) rotate", true, 2, 0, 0, 0, 2, 0},
        {"rotate", false, 1, 0, 0, 0, 1, 0},
        {"translate(1,2", false, 1, 0, 0, 0, 1, 0},
        {"skewX(45)", true, 1, 1, 0, 0, 1, 0},
        {"skewY(45)", true, 1, 0, 0, 1, 1, 0},
        {"matrix(1,2,3,4,5,6)", true, 1, 3, 5, 2, 4, 6},
        {"matrix(1 2 3 4 5)", false, 1, 0, 0, 0, 1, 0},
        {"", false, 1, 0, 0, 0, 1, 0},
        // A product the drawing could not keep is not taken: a slant of a
        // quarter turn, scales beyond a Single together, a written-out
        // matrix beyond the largest coordinate; what came before stays.
        {"skewX(90)", false, 1, 0, 0, 0, 1, 0},
        {"scale(2) skewY(-90)", true, 2, 0, 0, 0, 2, 0},
        {"scale(1e20) scale(1e20)", true, 1e20f, 0, 0, 0, 1e20f, 0},
        {"matrix(1e31,0,0,1,0,0)", false, 1, 0, 0, 0, 1, 0},
        {"translate(1e30,0) translate(1e30,0)", true, 1, 0, 1e30f, 0, 1, 0},
    };
    SvgFile f;
    f.OriginTopLeft(true);
    for (const Case& c : cases) {
        LibMath::Matrix m = TransformIdentity();
        EXPECT_EQ(f.AnalyzeTransform(c.text, m), c.changed) << c.text;
        const float got[] = {m(1, 1), m(2, 1), m(3, 1), m(1, 2), m(2, 2), m(3, 2)};
        const float want[] = {c.m11, c.m21, c.m31, c.m12, c.m22, c.m32};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[k], want[k], 1e-5) << c.text << " element " << k;
    }
}

// A list of a hundred thousand transforms is read as quickly as it is long,
// each in its turn; a keyword formed where one is cut out is read too.
TEST(SvgTransform, LongListsAndKeywordsJoinedByACut)
{
    SvgFile f;
    f.OriginTopLeft(true);
    std::string list;
    for (int i = 0; i < 100000; ++i)
        list += i % 2 ? "translate(1, 2) " : "TRANSLATE(1,2)";
    LibMath::Matrix m = TransformIdentity();
    ASSERT_TRUE(f.AnalyzeTransform(list, m));
    EXPECT_FLOAT_EQ(m(3, 1), 100000);
    EXPECT_FLOAT_EQ(m(3, 2), 200000);

    m = TransformIdentity();
    ASSERT_TRUE(f.AnalyzeTransform("transtranslate(1,2)late(3,4) x", m));
    EXPECT_FLOAT_EQ(m(3, 1), 4);
    EXPECT_FLOAT_EQ(m(3, 2), 6);
}

TEST(SvgTransform, RotationCentreWithBlanksReadsOneNumber)
{
    SvgFile f;
    f.OriginTopLeft(true);
    cGeomLib geom;
    struct Case {
        const char* text;
        float angle;
    };
    for (const Case& c : {Case{"rotate(30 10 20)", 301020}, Case{"rotate(30,10,20)", 30}}) {
        LibMath::Matrix m = TransformIdentity(), expected(3, 3);
        ASSERT_TRUE(f.AnalyzeTransform(c.text, m));
        int16_t built = 0;
        int32_t aux = 0;
        geom.RotateMatrix(c.angle, 0, 0, built, expected, aux);
        for (int r = 1; r <= 3; ++r)
            for (int k = 1; k <= 3; ++k)
                EXPECT_NEAR(m(r, k), expected(r, k), 1e-5) << c.text;
    }
}

TEST(SvgTransform, NamedTransformsAreTheirMatricesWithEitherOrigin)
{
    SvgFile f; // y grows upwards in the drawing
    LibMath::Matrix m = TransformIdentity();
    ASSERT_TRUE(f.AnalyzeTransform("translate(3,4)", m));
    EXPECT_FLOAT_EQ(m(3, 1), 3);
    EXPECT_FLOAT_EQ(m(3, 2), -4);
    // A matrix written out does what the transform it spells does: an
    // editor's text placed by matrix(1 0 0 1 x y) stays upright at x.
    const struct {
        const char* named;
        const char* matrix;
    } same[] = {
        {"translate(5,6)", "matrix(1,0,0,1,5,6)"},
        {"scale(2,3)", "matrix(2 0 0 3 0 0)"},
        {"rotate(30)", "matrix(0.8660254,0.5,-0.5,0.8660254,0,0)"},
        {"skewX(30)", "matrix(1,0,0.57735027,1,0,0)"},
        {"skewY(30)", "matrix(1,0.57735027,0,1,0,0)"},
        {"translate(5,6) rotate(30)", "matrix(0.8660254,0.5,-0.5,0.8660254,5,6)"},
    };
    // With either origin: with y down, as in the file, turns and slants
    // keep their sign, and the matrix is taken as written.
    for (bool topLeft : {false, true}) {
        f.OriginTopLeft(topLeft);
        for (const auto& c : same) {
            LibMath::Matrix named = TransformIdentity(), written = TransformIdentity();
            ASSERT_TRUE(f.AnalyzeTransform(c.named, named)) << c.named;
            ASSERT_TRUE(f.AnalyzeTransform(c.matrix, written)) << c.matrix;
            for (int r = 1; r <= 3; ++r)
                for (int k = 1; k <= 3; ++k)
                    EXPECT_NEAR(written(r, k), named(r, k), 1e-5)
                        << c.matrix << " element " << r << k << (topLeft ? " top left" : "");
        }
    }
}
