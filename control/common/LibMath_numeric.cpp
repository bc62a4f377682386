// The numeric toolkit of the drawing engine: table trigonometry, tolerance
// tests, the engine's own rounding, 3x3 row-vector transforms and a sort.
// Single-precision steps are kept in float on purpose: geometry compares
// against results the drawing files already hold.
#include "control/common/LibMath.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace LibMath {
namespace {

constexpr double kDegToRad = 0.017453292519943;
constexpr double kRadToDeg = 57.2957795130824;

// Per thread: they affect no file, only speed and scratch space.
struct TrigTables {
    bool built = false;
    float cosT[361] = {};
    float sinT[361] = {};
};
thread_local TrigTables t_trig;
thread_local Matrix t_temp;
thread_local bool t_tempExists = false;

float One(bool b) { return b ? 1.0f : 0.0f; }

// Whole degrees 0..360 from the table (built on first use), any other
// angle computed directly.
float TrigDeg(float angle, const float (&table)[361], double (*fn)(double))
{
    if (!t_trig.built)
        BuildTrigTables();
    if (angle >= 0 && angle <= 360 && std::trunc(angle) == angle)
        return table[static_cast<size_t>(angle)];
    return static_cast<float>(fn(static_cast<double>(angle) * kDegToRad));
}

template <class T> void OrderPair(T& lo, T& hi)
{
    if (lo > hi)
        std::swap(lo, hi);
}

template <class T> void MaxMin(T a, T b, T& max, T& min)
{
    max = a > b ? a : b;
    min = a > b ? b : a;
}

template <class T> T Clamp(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }

template <class T> float InRect(T x, T y, T x1, T y1, T x2, T y2)
{
    OrderPair(x1, x2);
    OrderPair(y1, y2);
    return One(x >= x1 && x <= x2 && y >= y1 && y <= y2);
}

} // namespace

// ---- Angles ----------------------------------------------------------------

void BuildTrigTables()
{
    for (float a = 0; a <= 360; a += 1) {
        const auto i = static_cast<size_t>(a);
        t_trig.cosT[i] = static_cast<float>(std::cos(static_cast<double>(a) * kDegToRad));
        t_trig.sinT[i] = static_cast<float>(std::sin(static_cast<double>(a) * kDegToRad));
    }
    t_trig.built = true;
}

float CosDeg(float angle) { return TrigDeg(angle, t_trig.cosT, [](double r) { return std::cos(r); }); }

float SinDeg(float angle) { return TrigDeg(angle, t_trig.sinT, [](double r) { return std::sin(r); }); }

float AtnDeg(float value) { return static_cast<float>(std::atan(static_cast<double>(value)) * kRadToDeg); }

void PolarPoint(float x0, float y0, float radius, float angle, float& x, float& y)
{
    x = x0 + radius * CosDeg(angle);
    y = y0 + radius * SinDeg(angle);
}

// ---- Tolerances and comparisons -------------------------------------------
// Strictly below, compared in single precision: 0.0001 as a single is not
// near zero at four places.

float NearZero3(float v) { return One(std::fabs(v) < 0.001f); }
float NearZero4(float v) { return One(std::fabs(v) < 0.0001f); }
float NearZero5(float v) { return One(std::fabs(v) < 0.00001f); }
float NearZero6(float v) { return One(std::fabs(v) < 0.000001f); }

float SamePoint4(float x1, float y1, float x2, float y2)
{
    return One(NearZero4(x1 - x2) == 1 && NearZero4(y1 - y2) == 1);
}

bool SamePointExact(float x1, float y1, float x2, float y2) { return x1 == x2 && y1 == y2; }

float PtInRectL(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return InRect(x, y, x1, y1, x2, y2);
}

float PtInRectS(float x, float y, float x1, float y1, float x2, float y2) { return InRect(x, y, x1, y1, x2, y2); }

float PtInMinMaxL(int32_t x, int32_t y, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    return One(xMin <= x && x <= xMax && yMin <= y && y <= yMax);
}

namespace {
// A variant as a number by the runtime's conversion; none for Null and for
// what does not convert.
std::optional<double> VarNumber(const rt::Variant& v)
{
    if (v.isNull())
        return std::nullopt;
    try {
        return v.toDouble();
    } catch (const rt::Error&) {
        return std::nullopt; // not a number: the test fails, as the callers expect
    }
}
} // namespace

float PtInMinMaxV(const rt::Variant& x, const rt::Variant& y, const rt::Variant& xMin, const rt::Variant& yMin,
                  const rt::Variant& xMax, const rt::Variant& yMax)
{
    const auto px = VarNumber(x), py = VarNumber(y), x1 = VarNumber(xMin), y1 = VarNumber(yMin),
               x2 = VarNumber(xMax), y2 = VarNumber(yMax);
    if (!px || !py || !x1 || !y1 || !x2 || !y2)
        return 0;
    return One(*x1 <= *px && *px <= *x2 && *y1 <= *py && *py <= *y2);
}

// ---- Rounding, limits, remainders ------------------------------------------
// Fractions round to the nearest whole number with halves to even, as the
// engine always did: an exact half of a positive value is dropped.

void RoundPosSingle(float& x)
{
    if (!(x > 0))
        return;
    const double fl = std::floor(static_cast<double>(x));
    x = static_cast<float>(fl + std::nearbyint(static_cast<double>(x) - fl));
}

void RoundSingleDecimals(float& x, float decimals)
{
    if (!(x > 0))
        return;
    if (decimals == 0) {
        RoundPosSingle(x);
        return;
    }
    const auto p = static_cast<float>(std::pow(10.0, static_cast<double>(decimals)));
    float t = p * x;
    // Past the single's range the value has no digit left to round there:
    // it stays as it is rather than becoming infinity over infinity.
    if (!std::isfinite(t))
        return;
    RoundPosSingle(t);
    x = t / p;
}

void RoundDouble(double& x)
{
    const double s = x > 0 ? 1 : x < 0 ? -1 : 0;
    const double a = std::fabs(x);
    const double fl = std::floor(a);
    x = s * (fl + std::nearbyint(a - fl));
}

void RoundDoubleDecimals(double& x, float decimals)
{
    const double s = x > 0 ? 1 : x < 0 ? -1 : 0;
    x = std::fabs(x);
    if (decimals != 0) {
        const double p = std::pow(10.0, static_cast<double>(decimals));
        double t = p * x;
        if (std::isfinite(t)) {
            RoundDouble(t);
            x = t / p;
        }
    } else {
        RoundDouble(x);
    }
    x = s * x;
}

float CeilTol(float x)
{
    if (!(x > 0))
        return x;
    const float fl = std::floor(x);
    if (NearZero6(x - fl) == 0 && fl < x)
        return fl + 1;
    return x;
}

float ClampToInt16Range(float x) { return x < -32767 ? -32767 : x > 32767 ? 32767 : x; }

float FloorModS(float a, float b)
{
    if (b == 0)
        return 0;
    return static_cast<float>(static_cast<double>(a) - static_cast<double>(b) * std::floor(static_cast<double>(a) / b));
}

void ModOrDivisor(float a, float b, float& out)
{
    out = FloorModS(a, b);
    if (b != 0 && out == 0)
        out = b;
}

void CeilQuotient(float a, float b, float& out)
{
    if (a <= b) {
        out = 1;
        return;
    }
    if (b == 0) {
        out = 0; // no block length: no block holds the position
        return;
    }
    const float q = static_cast<float>(std::floor(static_cast<double>(a) / b));
    float m;
    ModOrDivisor(a, b, m);
    out = m == b ? q : q + 1;
}

// ---- Ordering and small utilities -------------------------------------------

void MaxMinL(int32_t a, int32_t b, int32_t& max, int32_t& min) { MaxMin(a, b, max, min); }
void MaxMinS(float a, float b, float& max, float& min) { MaxMin(a, b, max, min); }
void MaxMinSV(float a, float b, float& max, float& min) { MaxMin(a, b, max, min); }

void OrderRectL(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    OrderPair(x1, x2);
    OrderPair(y1, y2);
}

void OrderRectS(float& x1, float& y1, float& x2, float& y2)
{
    OrderPair(x1, x2);
    OrderPair(y1, y2);
}

void ClampPtL(int32_t& x, int32_t& y, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    OrderRectL(x1, y1, x2, y2);
    x = Clamp(x, x1, x2);
    y = Clamp(y, y1, y2);
}

bool ClampPtS(float& x, float& y, float x1, float y1, float x2, float y2)
{
    OrderRectS(x1, y1, x2, y2);
    const float nx = Clamp(x, x1, x2);
    const float ny = Clamp(y, y1, y2);
    const bool moved = nx != x || ny != y;
    x = nx;
    y = ny;
    return moved;
}

void SwapVariants(rt::Variant& a, rt::Variant& b) { std::swap(a, b); }
void SwapInts(int16_t& a, int16_t& b) { std::swap(a, b); }
void SwapLongs(int32_t& a, int32_t& b) { std::swap(a, b); }

void CopyRect4(float& a1, float& b1, float& c1, float& d1, float a2, float b2, float c2, float d2)
{
    a1 = a2;
    b1 = b2;
    c1 = c2;
    d1 = d2;
}

void ClearInt(int16_t& v) { v = 0; }

int32_t SafeCLng(const rt::Variant& v)
{
    try {
        return v.toLong(); // halves to even; Null, overflow and non-numbers raise
    } catch (const rt::Error&) {
        return 0;      // any failed conversion gives 0, as the callers expect
    }
}

// ---- Number texts ----------------------------------------------------------

namespace {
// The single's decimal text as the engine writes numbers: 7 significant
// digits, exponent form for very large or small magnitudes, "." as the
// decimal point and no zero in front of the point.
std::string SingleText(float x)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(x));
    std::string s = buf;
    // The C library writes the host's decimal comma when its numeric locale
    // says so; these texts end up in file names and stored labels.
    for (char& c : s)
        if (c == ',')
            c = '.';
    const size_t z = s.find("0.");
    if (z != std::string::npos && (z == 0 || (z == 1 && s[0] == '-')))
        s.erase(z, 1);
    return s;
}
} // namespace

std::string NumText(float x)
{
    if (x > 0) {
        const std::string s = SingleText(x);
        return x < 1 ? "0" + s : s;
    }
    if (x < 0)
        return SingleText(x);
    return " ";
}

std::string NumTextZero(float x) { return x == 0 ? "0" : NumText(x); }

std::string IntText(int16_t v) { return NumTextZero(static_cast<float>(v)); }

// ---- Matrices ----------------------------------------------------------------

Matrix::Matrix(int32_t rowsUpper, int32_t colsUpper)
    : rows_(rowsUpper < 0 ? 0 : rowsUpper), cols_(colsUpper < 0 ? 0 : colsUpper),
      data_(static_cast<size_t>(rows_ + 1) * static_cast<size_t>(cols_ + 1), 0.0f)
{
}

float& Matrix::operator()(int32_t r, int32_t c)
{
    if (data_.empty() || r < 0 || c < 0 || r > rows_ || c > cols_)
        throw std::out_of_range("Matrix: index outside the bounds");
    return data_[static_cast<size_t>(r) * static_cast<size_t>(cols_ + 1) + static_cast<size_t>(c)];
}

float Matrix::operator()(int32_t r, int32_t c) const { return const_cast<Matrix&>(*this)(r, c); }

void MatIdentity(Matrix& m)
{
    for (int32_t i = 1; i <= m.RowsUpper(); ++i)
        for (int32_t j = 1; j <= m.ColsUpper(); ++j)
            m(i, j) = i == j ? 1.0f : 0.0f;
}

void MatRotateAbout(float angle, float cx, float cy, int16_t& status, Matrix& m)
{
    if (m.Empty())
        m = Matrix(3, 3);
    MatIdentity(m);
    const float c = CosDeg(angle), s = SinDeg(angle);
    m(1, 1) = c;
    m(1, 2) = s;
    m(2, 1) = -s;
    m(2, 2) = c;
    m(3, 1) = cx - cx * c + cy * s;
    m(3, 2) = cy - cy * c - cx * s;
    m(3, 3) = 1;
    status = 1;
}

void TransformPoint(float& x, float& y, const Matrix& m)
{
    if (m.RowsUpper() < 3 || m.ColsUpper() < 2)
        return; // too small to be a transform: the point stays
    const float nx = m(1, 1) * x + m(2, 1) * y + m(3, 1);
    const float ny = m(1, 2) * x + m(2, 2) * y + m(3, 2);
    x = nx;
    y = ny;
}

void TransformPointMul(float& x, float& y, const Matrix& m)
{
    Matrix p(1, 3);
    p(1, 1) = x;
    p(1, 2) = y;
    p(1, 3) = 1;
    int16_t status = 0;
    MatMulToTemp(p, m, status);
    MatStoreTemp(p, status);
    if (status == 1) {
        x = p(1, 1);
        y = p(1, 2);
    }
}

void TransformPoints(std::vector<float>& x, std::vector<float>& y, const Matrix& m)
{
    if (x.size() < 2)
        return;
    if (y.size() < x.size())
        throw std::out_of_range("TransformPoints: fewer y than x values");
    for (size_t i = 1; i < x.size(); ++i)
        TransformPointMul(x[i], y[i], m);
}

float TransformLengthX(float length, const Matrix& m)
{
    float x0 = 0, y0 = 0;
    TransformPoint(x0, y0, m);
    float px = std::fabs(length), py = y0;
    TransformPoint(px, py, m);
    return std::fabs(px - x0);
}

float TransformLengthY(float length, const Matrix& m)
{
    float x0 = 0, y0 = 0;
    TransformPoint(x0, y0, m);
    float px = x0, py = std::fabs(length);
    TransformPoint(px, py, m);
    return std::fabs(py - y0);
}

void MatMulToTemp(const Matrix& a, const Matrix& b, int16_t& status)
{
    if (status == -1)
        return;
    status = 0;
    if (a.ColsUpper() != b.RowsUpper() || a.Empty() || b.Empty()) {
        status = -1;
        return;
    }
    t_temp = Matrix(a.RowsUpper(), b.ColsUpper());
    t_tempExists = true;
    for (int32_t i = 1; i <= a.RowsUpper(); ++i)
        for (int32_t j = 1; j <= b.ColsUpper(); ++j)
            for (int32_t k = 1; k <= a.ColsUpper(); ++k)
                t_temp(i, j) = t_temp(i, j) + a(i, k) * b(k, j);
    status = 1;
}

void MatStoreTemp(Matrix& m, int16_t status)
{
    Matrix temp = std::move(t_temp);
    const bool had = t_tempExists;
    t_temp = Matrix();
    t_tempExists = false;
    if (status != 1 || !had)
        return;
    if (m.Empty())
        m = Matrix(temp.RowsUpper(), temp.ColsUpper());
    if (m.RowsUpper() < temp.RowsUpper() || m.ColsUpper() < temp.ColsUpper())
        throw std::out_of_range("MatStoreTemp: target matrix smaller than the product");
    for (int32_t i = 1; i <= temp.RowsUpper(); ++i)
        for (int32_t j = 1; j <= temp.ColsUpper(); ++j)
            m(i, j) = temp(i, j);
}

// Gauss-Jordan with partial pivoting (largest magnitude in the column), so
// matrices with a zero on the diagonal, such as a mirror about y = x,
// invert correctly. Each row is first divided by its largest magnitude, so
// that a pivot can be judged against 1 whatever the units: elimination in
// floating point leaves rounding noise where a singular matrix has an exact
// 0, and a pivot that small means singular too. A singular matrix leaves M
// as it was.
bool MatInvert(Matrix& m)
{
    const int32_t n = m.RowsUpper();
    if (n != m.ColsUpper() || m.Empty())
        return false;
    if (n == 0)
        return true; // nothing from index 1 on: nothing to invert
    const auto N = static_cast<size_t>(n);
    // Entries are singles: a pivot within their precision of 0 is 0.
    constexpr double kSingular = std::numeric_limits<float>::epsilon();
    std::vector<double> a(N * 2 * N, 0.0);
    auto at = [&](size_t r, size_t c) -> double& { return a[r * 2 * N + c]; };
    for (size_t i = 0; i < N; ++i) {
        double rowMax = 0;
        for (size_t j = 0; j < N; ++j) {
            at(i, j) = m(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1));
            rowMax = std::max(rowMax, std::fabs(at(i, j)));
        }
        if (!(rowMax > 0) || !std::isfinite(rowMax))
            return false;
        // inverse(D M) D = inverse(M) for the row scaling D.
        for (size_t j = 0; j < N; ++j)
            at(i, j) /= rowMax;
        at(i, N + i) = 1.0 / rowMax;
    }
    for (size_t p = 0; p < N; ++p) {
        size_t best = p;
        for (size_t r = p + 1; r < N; ++r)
            if (std::fabs(at(r, p)) > std::fabs(at(best, p)))
                best = r;
        if (!(std::fabs(at(best, p)) > kSingular * static_cast<double>(N)))
            return false;
        if (best != p)
            for (size_t c = 0; c < 2 * N; ++c)
                std::swap(at(p, c), at(best, c));
        const double piv = at(p, p);
        for (size_t c = 0; c < 2 * N; ++c)
            at(p, c) /= piv;
        for (size_t r = 0; r < N; ++r) {
            if (r == p || at(r, p) == 0.0)
                continue;
            const double f = at(r, p);
            for (size_t c = 0; c < 2 * N; ++c)
                at(r, c) -= f * at(p, c);
        }
    }
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < N; ++j)
            if (!std::isfinite(static_cast<float>(at(i, N + j))))
                return false;
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < N; ++j)
            m(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1)) = static_cast<float>(at(i, N + j));
    return true;
}

// ---- Sorting -----------------------------------------------------------------

namespace {
void SortRange(std::vector<SortRow>& t, int32_t first, int32_t last)
{
    const auto m = static_cast<int32_t>(std::nearbyint((static_cast<double>(first) + last) / 2));
    const int32_t pivot = t[static_cast<size_t>(m)].col2;
    int32_t i = first, j = last;
    while (i <= j) {
        while (t[static_cast<size_t>(i)].col2 < pivot && i < last)
            ++i;
        while (t[static_cast<size_t>(j)].col2 > pivot && j > first)
            --j;
        if (i <= j) {
            if (t[static_cast<size_t>(i)].col2 != t[static_cast<size_t>(j)].col2)
                std::swap(t[static_cast<size_t>(i)], t[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
    }
    if (first < j)
        SortRange(t, first, j);
    if (i < last)
        SortRange(t, i, last);
}
} // namespace

void QuickSortByCol2(std::vector<SortRow>& t, int32_t first, int32_t last)
{
    if (first >= last)
        return;
    if (first < 1 || static_cast<size_t>(last) >= t.size())
        throw std::out_of_range("QuickSortByCol2: rows outside the table");
    SortRange(t, first, last);
}

} // namespace LibMath
