/*
 * Checks LibMath's arithmetic, number texts, plane transforms, matrices and row sorting against
 * hand-computed results, often as tables of cases run in a loop. Many of the functions change
 * their arguments in place, so a test sets up variables, calls, and compares the same variables
 * afterwards. Matrices, point lists and sort rows count from index 1; where a vector is used,
 * element 0 is filler. The product functions work as a chain: one call leaves its result in a
 * shared temporary, the next fetches it, and a status passed through both decides whether anything
 * happens.
 */
#include "control/common/LibMath.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace LibMath;

TEST(LibMathNumeric, TrigTablesAndDirectAngles)
{
    // The expected values are computed in double and narrowed to float last, and the comparison is
    // exact. Doing the sum in float, or using a longer value of pi, could change the last bit and
    // fail here.
    EXPECT_EQ(CosDeg(90), static_cast<float>(std::cos(90 * 0.017453292519943)));
    EXPECT_NE(CosDeg(90), 0.0f); // the table value, not an exact zero
    EXPECT_EQ(SinDeg(30), static_cast<float>(std::sin(30 * 0.017453292519943)));
    EXPECT_EQ(CosDeg(90.5f), static_cast<float>(std::cos(90.5 * 0.017453292519943)));
    EXPECT_EQ(CosDeg(-90), static_cast<float>(std::cos(-90 * 0.017453292519943)));
    EXPECT_EQ(SinDeg(450), static_cast<float>(std::sin(450 * 0.017453292519943)));
    EXPECT_NEAR(AtnDeg(1), 45.0f, 1e-5f);
    float x, y;
    // Starting at (1, 1), a distance of 2 at angle 0 gives x = 1 + 2 * 1 = 3 and y = 1 + 2 * 0 =
    // 1, so exact comparison is possible.
    PolarPoint(1, 1, 2, 0, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
}

TEST(LibMathNumeric, ToleranceTestsAreStrict)
{
    struct Case { float v; float z3, z4, z5, z6; };
    // The limits themselves do not count as near zero. The float 0.0001f is slightly smaller than
    // the double 0.0001, so a limit held in double would accept it where the table expects 0; the
    // same goes for 0.000001f.
    const Case cases[] = {
        {0.0f, 1, 1, 1, 1},
        {0.0001f, 1, 0, 0, 0},
        {0.00009f, 1, 1, 0, 0},
        {-0.00009f, 1, 1, 0, 0},
        {0.001f, 0, 0, 0, 0},
        {0.0000005f, 1, 1, 1, 1},
        {0.000001f, 1, 1, 1, 0},
        {0.00000099f, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearZero3(c.v), c.z3) << c.v;
        EXPECT_EQ(NearZero4(c.v), c.z4) << c.v;
        EXPECT_EQ(NearZero5(c.v), c.z5) << c.v;
        EXPECT_EQ(NearZero6(c.v), c.z6) << c.v;
    }
    EXPECT_EQ(SamePoint4(1, 1, 1.00005f, 0.99995f), 1);
    EXPECT_EQ(SamePoint4(1, 1, 1.0002f, 1), 0);
    EXPECT_TRUE(SamePointExact(1, 2, 1, 2));
    // 2.0000002f is the next float above 2, so even the smallest possible difference makes the
    // points unequal.
    EXPECT_FALSE(SamePointExact(1, 2, 1, 2.0000002f));
}

TEST(LibMathNumeric, RectangleTests)
{
    // The corners come in descending order and the point still counts as inside, and the next case
    // shows that the edge belongs to the rectangle.
    EXPECT_EQ(PtInRectL(5, 5, 10, 10, 0, 0), 1);
    EXPECT_EQ(PtInRectL(10, 0, 10, 10, 0, 0), 1);
    EXPECT_EQ(PtInRectL(11, 0, 10, 10, 0, 0), 0);
    EXPECT_EQ(PtInRectS(0.5f, -0.5f, 1, 0, 0, -1), 1);
    EXPECT_EQ(PtInMinMaxL(5, 5, 10, 10, 0, 0), 0); // given reversed: no reordering here
    EXPECT_EQ(PtInMinMaxL(5, 5, 0, 0, 10, 10), 1);
    EXPECT_EQ(PtInMinMaxV(5.0, 5.0, 0.0, 0.0, 10.0, 10.0), 1);
    EXPECT_EQ(PtInMinMaxV(rt::Variant::Null(), 5.0, 0.0, 0.0, 10.0, 10.0), 0);
    EXPECT_EQ(PtInMinMaxV("5", 5.0, 0.0, 0.0, 10.0, 10.0), 1);
    // The result tells the two readings apart: 2.5 lies within 0 to 10, while a comma taken as a
    // digit separator would give 25 and a result of 0.
    EXPECT_EQ(PtInMinMaxV("2,5", 5.0, 0.0, 0.0, 10.0, 10.0), 1); // texts read in the regional format
    EXPECT_EQ(PtInMinMaxV("x", 5.0, 0.0, 0.0, 10.0, 10.0), 0);
    EXPECT_EQ(PtInMinMaxV(rt::Variant(), 5.0, 0.0, 0.0, 10.0, 10.0), 1); // Empty counts as 0
    int32_t cx = 20, cy = -5;
    ClampPtL(cx, cy, 10, 10, 0, 0);
    EXPECT_EQ(cx, 10);
    EXPECT_EQ(cy, 0);
    float fx = 5, fy = 5;
    // The return value tells whether the point was moved: false for (5, 5), which is inside, and
    // true below, where x goes from -1 to 0.
    EXPECT_FALSE(ClampPtS(fx, fy, 0, 0, 10, 10));
    fx = -1;
    EXPECT_TRUE(ClampPtS(fx, fy, 10, 10, 0, 0));
    EXPECT_EQ(fx, 0);
}

TEST(LibMathNumeric, RoundingTable)
{
    struct SCase { float v; float decimals; float expect; };
    // A half goes down, so 2.5 gives 2 and 3.5 gives 3, and negative singles come back unrounded.
    // 1.35f times 10 in single precision is exactly 13.5, hence 1.3. In the last two cases 10^40,
    // and 1e9 times 10^30, exceed the largest float.
    const SCase singles[] = {
        {2.5f, 0, 2}, {3.5f, 0, 3}, {4.5f, 0, 4}, {2.51f, 0, 3}, {-2.7f, 0, -2.7f}, {0.0f, 0, 0},
        {1.25f, 1, 1.2f}, {1.35f, 1, 1.3f}, {1.36f, 1, 1.4f}, {12.3456f, 2, 12.35f}, {-1.25f, 1, -1.25f},
        // More decimals than a single holds digits: nothing to round.
        {12.5f, 40, 12.5f}, {1e9f, 30, 1e9f},
    };
    for (const auto& c : singles) {
        float v = c.v;
        RoundSingleDecimals(v, c.decimals);
        EXPECT_EQ(v, c.expect) << c.v << " / " << c.decimals;
    }
    struct DCase { double v; float decimals; double expect; };
    // Doubles, unlike singles, are rounded below zero too, with a half going towards zero: -0.375
    // at two decimals is -37.5, which becomes -37 and then -0.37. With 300 decimals 1e10 would
    // scale to 1e310, beyond a double, and the value must stay as it is.
    const DCase doubles[] = {
        {-2.5, 0, -2}, {-2.6, 0, -3}, {2.5, 0, 2}, {3.5, 0, 3}, {-3.5, 0, -3},
        {0.125, 2, 0.12}, {-0.375, 2, -0.37}, {-0.376, 2, -0.38}, {1234.5678, 2, 1234.57}, {0.0, 3, 0.0},
        {1e10, 300, 1e10}, {-2.5, 320, -2.5},
    };
    for (const auto& c : doubles) {
        double v = c.v;
        RoundDoubleDecimals(v, c.decimals);
        EXPECT_DOUBLE_EQ(v, c.expect) << c.v << " / " << c.decimals;
    }
    double d = -7.5; // an exact half is always dropped
    RoundDouble(d);
    EXPECT_EQ(d, -7);
    d = -7.51;
    RoundDouble(d);
    EXPECT_EQ(d, -8);
}

TEST(LibMathNumeric, CeilingsLimitsRemainders)
{
    // A value a hair above a whole number is returned as it came, neither raised to 4 nor snapped
    // to 3. Negative input is also returned unchanged.
    EXPECT_EQ(CeilTol(std::nextafter(3.0f, 4.0f)), std::nextafter(3.0f, 4.0f));
    EXPECT_EQ(CeilTol(3.2f), 4);
    EXPECT_EQ(CeilTol(3.0f), 3);
    EXPECT_EQ(CeilTol(-3.2f), -3.2f);
    // The lower limit is -32767, not the -32768 an int16_t can hold, so the range is symmetric.
    // Values inside it keep their fraction.
    EXPECT_EQ(ClampToInt16Range(-40000), -32767);
    EXPECT_EQ(ClampToInt16Range(40000), 32767);
    EXPECT_EQ(ClampToInt16Range(12.5f), 12.5f);
    EXPECT_EQ(FloorModS(-1, 360), 359);
    EXPECT_EQ(FloorModS(370, 360), 10);
    // The result takes the sign of the divisor: 5 / -3 rounds down to -2, and 5 - (-2 * -3) = -1.
    // A divisor of 0 yields 0 instead of an error.
    EXPECT_EQ(FloorModS(5, -3), -1);
    EXPECT_EQ(FloorModS(5, 0), 0);
    struct Case { float a, b, mod, quot; };
    // The two results belong together: a = (quot - 1) * b + mod. For 9 and 3 that is 2 * 3 + 3, so
    // an exact multiple gives the divisor and not 0; for 10 and 3 it is 3 * 3 + 1.
    const Case cases[] = {{9, 3, 3, 3}, {10, 3, 1, 4}, {2, 3, 2, 1}, {3, 3, 3, 1}, {11, 10, 1, 2}, {20, 10, 10, 2}};
    for (const auto& c : cases) {
        float m, q;
        ModOrDivisor(c.a, c.b, m);
        CeilQuotient(c.a, c.b, q);
        EXPECT_EQ(m, c.mod) << c.a << ' ' << c.b;
        EXPECT_EQ(q, c.quot) << c.a << ' ' << c.b;
    }
}

TEST(LibMathNumeric, NumberTexts)
{
    struct Case { float v; const char* text; const char* zero; };
    // Texts carry up to seven significant digits, so 999999.95f, stored as 999999.9375, ends in
    // .9. Only negative fractions lose the zero before the point, and the two functions differ
    // only for zero, including -0.0f.
    const Case cases[] = {
        {0.5f, "0.5", "0.5"}, {-0.5f, "-.5", "-.5"}, {0.0f, " ", "0"}, {12.25f, "12.25", "12.25"},
        {-3.0f, "-3", "-3"}, {1234567.0f, "1234567", "1234567"}, {12345678.0f, "1.234568E+07", "1.234568E+07"},
        {0.1f, "0.1", "0.1"}, {1.0f / 3, "0.3333333", "0.3333333"},
        {-0.0f, " ", "0"}, {0.1f + 0.2f, "0.3", "0.3"}, {999999.95f, "999999.9", "999999.9"},
        {0.0001f, "0.0001", "0.0001"}, {-1e-5f, "-1E-05", "-1E-05"}, {-0.025f, "-.025", "-.025"},
        {1e7f, "1E+07", "1E+07"}, {std::numeric_limits<float>::max(), "3.402823E+38", "3.402823E+38"},
    };
    // The point whatever numeric locale the host process runs under.
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "el_GR.UTF-8"}) {
        // A locale that is not installed makes setlocale return null, and its round is skipped.
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        for (const auto& c : cases) {
            EXPECT_EQ(NumText(c.v), c.text) << locale << ' ' << c.v;
            EXPECT_EQ(NumTextZero(c.v), c.zero) << locale << ' ' << c.v;
        }
    }
    std::setlocale(LC_NUMERIC, kept.c_str());
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-12), "-12");
    EXPECT_EQ(NumText(std::numeric_limits<float>::quiet_NaN()), " ");
}

TEST(LibMathNumeric, SafeCLngAndSwaps)
{
    // Halves go to the even neighbour here, so 3.5 gives 4 where RoundDoubleDecimals gives 3. Text
    // that is no number, Null, and 1e12, which exceeds 32 bits, all yield 0 without throwing.
    EXPECT_EQ(SafeCLng(2.5), 2);
    EXPECT_EQ(SafeCLng(3.5), 4);
    EXPECT_EQ(SafeCLng(-2.5), -2);
    EXPECT_EQ(SafeCLng("42"), 42);
    EXPECT_EQ(SafeCLng("x42"), 0);
    EXPECT_EQ(SafeCLng(1e12), 0);
    EXPECT_EQ(SafeCLng(rt::Variant::Null()), 0);
    rt::Variant a = 1.0, b = "t";
    SwapVariants(a, b);
    EXPECT_EQ(a.toString(), "t");
    EXPECT_EQ(b.toDouble(), 1.0);
    int32_t x1 = 5, y1 = 6, x2 = 1, y2 = 2;
    OrderRectL(x1, y1, x2, y2);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y2, 6);
    int32_t mx, mn;
    MaxMinL(3, -4, mx, mn);
    EXPECT_EQ(mx, 3);
    EXPECT_EQ(mn, -4);
}

namespace {
// Builds a matrix from literal rows, writing from index (1, 1). The first row sets the column
// count, so there must be at least one row and no later row may be longer.
Matrix Make(std::initializer_list<std::initializer_list<float>> rows)
{
    Matrix m(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows.begin()->size()));
    int32_t r = 1;
    for (const auto& row : rows) {
        int32_t c = 1;
        for (float v : row)
            m(r, c++) = v;
        ++r;
    }
    return m;
}
} // namespace

TEST(LibMathNumeric, RotateAndTransform)
{
    Matrix m;
    int16_t status = 0;
    // A quarter turn about (1, 1) takes (2, 1), one unit to the right of the centre, to (1, 2),
    // one unit above it. Tolerances are needed below because the cosine of 90 degrees is not an
    // exact zero.
    MatRotateAbout(90, 1, 1, status, m);
    EXPECT_EQ(status, 1);
    float x = 2, y = 1;
    TransformPoint(x, y, m);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 2, 1e-6);
    float x2 = 2, y2 = 1;
    TransformPointMul(x2, y2, m);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    std::vector<float> xs = {0, 2, 1}, ys = {0, 1, 2};
    TransformPoints(xs, ys, m);
    EXPECT_NEAR(xs[2], 0, 1e-6);
    EXPECT_NEAR(ys[2], 1, 1e-6);
    EXPECT_EQ(xs[0], 0); // index 0 is no point
    std::vector<float> shortY = {0};
    EXPECT_THROW(TransformPoints(xs, shortY, m), std::out_of_range);

    const Matrix scale = Make({{2, 0, 0}, {0, 3, 0}, {5, 7, 1}});
    // A length is scaled but not shifted, and its sign is dropped: |-4| * 2 = 8, with the offset 5
    // in the third row left out.
    EXPECT_EQ(TransformLengthX(-4, scale), 8);
    EXPECT_EQ(TransformLengthY(2, scale), 6);
    float px = 1, py = 1;
    TransformPoint(px, py, Matrix(2, 2)); // too small: unchanged
    EXPECT_EQ(px, 1);
}

TEST(LibMathNumeric, ProductChainStopsAtFirstFailure)
{
    const Matrix a = Make({{1, 2}, {3, 4}});
    const Matrix b = Make({{5, 6, 7}, {8, 9, 10}});
    int16_t status = 0;
    MatMulToTemp(a, b, status);
    EXPECT_EQ(status, 1);
    Matrix out;
    MatStoreTemp(out, status);
    EXPECT_EQ(out.RowsUpper(), 2);
    EXPECT_EQ(out.ColsUpper(), 3);
    // Row 1 of a times column 1 of b: 1 * 5 + 2 * 8 = 21. The last element is 3 * 7 + 4 * 10 = 61.
    EXPECT_EQ(out(1, 1), 21);
    EXPECT_EQ(out(2, 3), 61);

    MatMulToTemp(b, b, status); // 2x3 times 2x3: sizes do not fit
    EXPECT_EQ(status, -1);
    Matrix keep = Make({{9}});
    // With status at -1 the store must leave its target alone, so a failed product cannot
    // overwrite a good matrix further down the chain.
    MatStoreTemp(keep, status);
    EXPECT_EQ(keep(1, 1), 9);
    MatMulToTemp(a, a, status); // -1 on entry: nothing happens
    EXPECT_EQ(status, -1);
}

TEST(LibMathNumeric, InverseTable)
{
    struct Case { Matrix m; bool ok; };
    std::vector<Case> cases;
    cases.push_back({Make({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), true});
    // The zero at (1, 1) cannot serve as a pivot, so inversion has to exchange rows and still
    // deliver the result in the right order.
    cases.push_back({Make({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}), true}); // mirror about y = x
    cases.push_back({Make({{2, 0, 0}, {0, 4, 0}, {3, -8, 1}}), true});
    cases.push_back({Make({{0, 2}, {3, 0}}), true});
    cases.push_back({Make({{1, 2}, {2, 4}}), false}); // singular
    cases.push_back({Make({{0, 0}, {0, 0}}), false});
    // Singular, but elimination in floating point leaves a pivot of rounding
    // noise instead of an exact 0: still singular, M left as it was.
    cases.push_back({Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), false});
    cases.push_back({Make({{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}}), false});
    cases.push_back({Make({{1000, 2000, 0}, {3, 6, 0}, {5, 5, 1}}), false});
    cases.push_back({Make({{1e-3f, 2e-3f}, {2e-3f, 4e-3f}}), false});
    // Small or unevenly scaled, but invertible.
    cases.push_back({Make({{1e-3f, 0, 0}, {0, 1e-3f, 0}, {5e-3f, 5e-3f, 1}}), true});
    // Pivots of 1000 and 0.001 meet in one matrix. A test for singularity must accept the small
    // one and still reject the rounding noise of the cases above.
    cases.push_back({Make({{1000, 0, 0}, {0, 0.001f, 0}, {2, 3, 1}}), true});
    for (auto& c : cases) {
        const Matrix before = c.m;
        Matrix inv = c.m;
        ASSERT_EQ(MatInvert(inv), c.ok);
        const int32_t n = before.RowsUpper();
        for (int32_t i = 1; i <= n; ++i) {
            for (int32_t j = 1; j <= n; ++j) {
                if (!c.ok) {
                    EXPECT_EQ(inv(i, j), before(i, j));
                    continue;
                }
                // An inverse is verified by multiplying it with the untouched copy, which must
                // give the identity matrix. MatInvert works in place, so that copy has to be taken
                // first.
                float sum = 0;
                for (int32_t k = 1; k <= n; ++k)
                    sum += before(i, k) * inv(k, j);
                EXPECT_NEAR(sum, i == j ? 1 : 0, 1e-6) << i << ',' << j;
            }
        }
    }
    Matrix mirror = Make({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(MatInvert(mirror));
    EXPECT_EQ(mirror(1, 2), 1);
    EXPECT_EQ(mirror(2, 1), 1);
    EXPECT_EQ(mirror(1, 1), 0);
    Matrix none(0, 0); // dimensioned, but no element from index 1: nothing to do
    EXPECT_TRUE(MatInvert(none));
    Matrix undimensioned;
    EXPECT_FALSE(MatInvert(undimensioned));
    Matrix nonSquare(2, 3);
    nonSquare(1, 1) = 7;
    EXPECT_FALSE(MatInvert(nonSquare));
    EXPECT_EQ(nonSquare(1, 1), 7);
}

TEST(LibMathNumeric, QuickSortByColumnTwo)
{
    std::vector<SortRow> t = {{0, 0}, {10, 3}, {20, 1}, {30, 2}};
    // Both bounds are inclusive, and whole rows move with their key: key 1 arrives at the front
    // together with its 20.
    QuickSortByCol2(t, 1, 3);
    EXPECT_EQ(t[1].col2, 1);
    EXPECT_EQ(t[1].col1, 20);
    EXPECT_EQ(t[2].col1, 30);
    EXPECT_EQ(t[3].col1, 10);

    // One filler row makes the data run from 1 to 500. The keys lie between -50 and 50, so 500
    // rows are bound to contain many duplicates.
    std::vector<SortRow> big(1);
    for (int i = 0; i < 500; ++i)
        big.push_back({i, (i * 7919) % 101 - 50});
    QuickSortByCol2(big, 1, 500);
    for (size_t i = 2; i < big.size(); ++i)
        EXPECT_LE(big[i - 1].col2, big[i].col2);

    std::vector<SortRow> equal = {{0, 0}, {1, 5}, {2, 5}, {3, 5}};
    QuickSortByCol2(equal, 1, 3);
    EXPECT_EQ(equal[1].col1, 1); // equal keys are never exchanged
    EXPECT_EQ(equal[3].col1, 3);
    EXPECT_THROW(QuickSortByCol2(equal, 1, 4), std::out_of_range);
}
