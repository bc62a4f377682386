// Curves from a point list: the natural cubic spline and the spline under
// tension through the points, and the open uniform B-spline with the
// points as control points. The parameter u runs from 0 to 1, the points
// sit at u = j / n and result point i is taken at u = i / m.
//
// Work arrays of the spline solvers are 1-based (index p + 1 belongs to
// point p) and hold x and y together in GeoPoint elements, so values there
// are 4-byte; weights and diagonals are double.
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

void CurvesSetXY(GeoPoint& target, double x, double y)
{
    target.X = static_cast<float>(x);
    target.Y = static_cast<float>(y);
}

// Sets both ends (point 0 and point n) and reports whether the inner
// result points remain to be computed: not for an empty list, one point
// (every result point is it) or a result of one element.
bool CurvesEnds(const std::vector<GeoPoint>& points, std::vector<GeoPoint>& result)
{
    if (points.empty() || result.empty())
        return false;
    if (points.size() == 1) {
        for (GeoPoint& r : result)
            CurvesSetXY(r, points[0].X, points[0].Y);
        return false;
    }
    // A result of one element (m = 0) holds point 0 alone.
    CurvesSetXY(result.front(), points.front().X, points.front().Y);
    if (result.size() == 1)
        return false;
    CurvesSetXY(result.back(), points.back().X, points.back().Y);
    return result.size() > 2;
}

// The segment of u among n: from point s - 1 to point s.
int CurvesSegment(double u, int n) { return std::min(static_cast<int>(std::floor(n * u)) + 1, n); }

// The second differences of the inner points, times the factor, 1-based.
std::vector<GeoPoint> CurvesSecondDifferences(const std::vector<GeoPoint>& P, double factor)
{
    const size_t n = P.size() - 1;
    std::vector<GeoPoint> rhs(n); // 1..n-1
    for (size_t p = 1; p < n; ++p)
        CurvesSetXY(rhs[p], (double(P[p + 1].X) - 2.0 * P[p].X + P[p - 1].X) * factor,
                    (double(P[p + 1].Y) - 2.0 * P[p].Y + P[p - 1].Y) * factor);
    return rhs;
}

} // namespace

void cGeometry::SplineCurvePoints(const GeoSpline& spline, std::vector<GeoPoint>& result) const
{
    if (spline.Points.empty()) {
        result.clear();
        return;
    }
    const size_t u = spline.Points.size() - 1;
    if (u > 1) {
        // The samples grow with the square of the vertices: some thousands
        // of vertices ask for gigabytes. Beyond what the whole 2 GB address
        // space of the control's process would hold, or when the memory is
        // not there, the curve is the runtime's "Out of memory", which the
        // callers' error traps pass over like any failing record, never an
        // allocation failure that ends the program.
        constexpr size_t kMostSamples = (size_t(1) << 31) / sizeof(GeoPoint);
        const size_t samples = u * u + 16;
        if (samples > kMostSamples)
            throw rt::Error(7);
        try {
            result.assign(samples, GeoPoint{});
        } catch (const std::bad_alloc&) {
            result.clear();
            throw rt::Error(7);
        }
        CubicSplinePoints(spline.Points, result);
    } else {
        result.assign(1, GeoPoint{});
        CurvesSetXY(result[0], spline.Points[0].X, spline.Points[0].Y);
    }
}

void cGeometry::SolveTridiagonal(const std::vector<double>& sub, const std::vector<double>& diagonal,
                                 const std::vector<double>& super, const std::vector<GeoPoint>& rhs,
                                 std::vector<GeoPoint>& solution, int s) const
{
    // Only what every array holds takes part.
    const auto fits = [s](size_t size) { return size >= static_cast<size_t>(s) + 1; };
    if (s < 1 || !fits(sub.size()) || !fits(diagonal.size()) || !fits(super.size()) || !fits(rhs.size()) ||
        !fits(solution.size()))
        return;
    std::vector<double> gamma(static_cast<size_t>(s) + 1, 0.0);
    double beta = diagonal[1];
    if (beta == 0)
        return;
    CurvesSetXY(solution[1], rhs[1].X / beta, rhs[1].Y / beta);
    for (size_t j = 2; j <= static_cast<size_t>(s); ++j) {
        gamma[j] = super[j - 1] / beta;
        beta = diagonal[j] - sub[j] * gamma[j];
        if (beta == 0)
            return;
        CurvesSetXY(solution[j], (rhs[j].X - sub[j] * solution[j - 1].X) / beta,
                    (rhs[j].Y - sub[j] * solution[j - 1].Y) / beta);
    }
    for (size_t j = static_cast<size_t>(s) - 1; j >= 1; --j)
        CurvesSetXY(solution[j], solution[j].X - gamma[j + 1] * solution[j + 1].X,
                    solution[j].Y - gamma[j + 1] * solution[j + 1].Y);
}

std::vector<std::array<GeoPoint, 4>> cGeometry::CubicSplineCoefficients(const std::vector<GeoPoint>& P, int N) const
{
    const int n = std::min(N, static_cast<int>(P.size())) - 1;
    if (n < 1)
        return {};
    const double h = 1.0 / n;
    // The second derivatives M at the points: 0 at both ends (natural).
    const int size = n - 1;
    const std::vector<double> ones(static_cast<size_t>(n), 1.0), fours(static_cast<size_t>(n), 4.0);
    const std::vector<GeoPoint> rhs = CurvesSecondDifferences(std::vector<GeoPoint>(P.begin(), P.begin() + n + 1),
                                                              6 / (h * h));
    std::vector<GeoPoint> inner(static_cast<size_t>(n));
    SolveTridiagonal(ones, fours, ones, rhs, inner, size);
    std::vector<GeoPoint> M(static_cast<size_t>(n) + 1); // M[p] of point p
    for (int p = 1; p < n; ++p)
        M[static_cast<size_t>(p)] = inner[static_cast<size_t>(p)];
    std::vector<std::array<GeoPoint, 4>> table(static_cast<size_t>(n) + 1);
    for (int s = 1; s <= n; ++s) {
        const GeoPoint &A = P[static_cast<size_t>(s) - 1], &B = P[static_cast<size_t>(s)];
        const GeoPoint &ML = M[static_cast<size_t>(s) - 1], &MR = M[static_cast<size_t>(s)];
        std::array<GeoPoint, 4>& c = table[static_cast<size_t>(s)];
        CurvesSetXY(c[0], A.X, A.Y);
        CurvesSetXY(c[1], (double(B.X) - A.X) / h - h * (MR.X + 2.0 * ML.X) / 6,
                    (double(B.Y) - A.Y) / h - h * (MR.Y + 2.0 * ML.Y) / 6);
        CurvesSetXY(c[2], ML.X / 2.0, ML.Y / 2.0);
        CurvesSetXY(c[3], (double(MR.X) - ML.X) / (6 * h), (double(MR.Y) - ML.Y) / (6 * h));
    }
    return table;
}

void cGeometry::CubicSplinePoints(const std::vector<GeoPoint>& points, std::vector<GeoPoint>& result) const
{
    if (!CurvesEnds(points, result))
        return;
    const int n = static_cast<int>(points.size()) - 1;
    const auto m = static_cast<int>(result.size()) - 1;
    const std::vector<std::array<GeoPoint, 4>> table = CubicSplineCoefficients(points, n + 1);
    for (int i = 1; i < m; ++i) {
        const double u = double(i) / m;
        const int s = CurvesSegment(u, n);
        const double e = u - double(s - 1) / n;
        const std::array<GeoPoint, 4>& c = table[static_cast<size_t>(s)];
        CurvesSetXY(result[static_cast<size_t>(i)],
                    c[0].X + c[1].X * e + c[2].X * std::pow(e, 2) + c[3].X * std::pow(e, 3),
                    c[0].Y + c[1].Y * e + c[2].Y * std::pow(e, 2) + c[3].Y * std::pow(e, 3));
    }
}

std::vector<GeoPoint> cGeometry::TensionSplineMoments(const std::vector<GeoPoint>& P, int N, double sigma) const
{
    const int n = std::min(N, static_cast<int>(P.size())) - 1;
    std::vector<GeoPoint> z(static_cast<size_t>(std::max(n, 0)) + 2); // z(1..n+1)
    if (n < 1)
        return z;
    const double h = 1.0 / n;
    const double sh = HyperbolicSine(sigma * h), ch = HyperbolicCosine(sigma * h);
    const std::vector<double> off(static_cast<size_t>(n), 1 / h - sigma / sh),
        diagonal(static_cast<size_t>(n), 2 * sigma * ch / sh - 2 / h);
    const std::vector<GeoPoint> rhs =
        CurvesSecondDifferences(std::vector<GeoPoint>(P.begin(), P.begin() + n + 1), sigma * sigma / h);
    std::vector<GeoPoint> inner(static_cast<size_t>(n));
    SolveTridiagonal(off, diagonal, off, rhs, inner, n - 1);
    for (int p = 1; p < n; ++p)
        z[static_cast<size_t>(p) + 1] = inner[static_cast<size_t>(p)];
    return z;
}

void cGeometry::TensionSplinePoints(const std::vector<GeoPoint>& points, int16_t sigma,
                                    std::vector<GeoPoint>& result) const
{
    if (sigma == 0) {
        CubicSplinePoints(points, result); // the limit of no tension
        return;
    }
    if (!CurvesEnds(points, result))
        return;
    const int n = static_cast<int>(points.size()) - 1;
    const auto m = static_cast<int>(result.size()) - 1;
    const double h = 1.0 / n, sg = sigma, shh = HyperbolicSine(sg * h);
    const std::vector<GeoPoint> z = TensionSplineMoments(points, n + 1, sg);
    for (int i = 1; i < m; ++i) {
        const double u = double(i) / m;
        const int s = CurvesSegment(u, n);
        const double dR = double(s) / n - u, dL = u - double(s - 1) / n;
        const GeoPoint &PL = points[static_cast<size_t>(s) - 1], &PR = points[static_cast<size_t>(s)];
        const GeoPoint &ZL = z[static_cast<size_t>(s)], &ZR = z[static_cast<size_t>(s) + 1];
        const double wR = HyperbolicSine(sg * dR) / shh, wL = HyperbolicSine(sg * dL) / shh;
        auto value = [&](double pl, double pr, double zl, double zr) {
            zl /= sg * sg;
            zr /= sg * sg;
            return dR * (pl - zl) / h + zl * wR + dL * (pr - zr) / h + zr * wL;
        };
        CurvesSetXY(result[static_cast<size_t>(i)], value(PL.X, PR.X, ZL.X, ZR.X), value(PL.Y, PR.Y, ZL.Y, ZR.Y));
    }
}

std::vector<double> cGeometry::BSplineBasis(int n, double x, int k) const
{
    if (n < 0)
        return {};
    k = std::clamp(k, 1, n + 1);
    // Open uniform knots t(0..n+k+1).
    std::vector<double> t(static_cast<size_t>(n + k) + 2);
    for (int j = 0; j <= n + k + 1; ++j)
        t[static_cast<size_t>(j)] = j < k ? 0 : j <= n ? j - k + 1 : n - k + 2;
    std::vector<double> N(static_cast<size_t>(n) + 2, 0.0);
    for (int j = 0; j <= n; ++j)
        N[static_cast<size_t>(j)] = t[static_cast<size_t>(j)] <= x && x < t[static_cast<size_t>(j) + 1] ? 1 : 0;
    // A term whose knot span is empty counts as 0.
    auto term = [](double num, double den) { return den == 0 ? 0.0 : num / den; };
    for (int f = 2; f <= k; ++f) {
        std::vector<double> next(static_cast<size_t>(n) + 2, 0.0);
        for (int j = 0; j <= n; ++j) {
            const auto J = static_cast<size_t>(j), F = static_cast<size_t>(f);
            next[J] = term((x - t[J]) * N[J], t[J + F - 1] - t[J]) + term((t[J + F] - x) * N[J + 1], t[J + F] - t[J + 1]);
        }
        N = std::move(next);
    }
    return N;
}

void cGeometry::BSplinePoints(const std::vector<GeoPoint>& points, int16_t k, std::vector<GeoPoint>& result) const
{
    if (!CurvesEnds(points, result))
        return;
    const int n = static_cast<int>(points.size()) - 1;
    const int order = std::clamp<int>(k, 1, n + 1);
    const auto m = static_cast<int>(result.size()) - 1;
    for (int i = 1; i < m; ++i) {
        const double x = double(i) / m * (n - order + 2);
        const std::vector<double> N = BSplineBasis(n, x, order);
        float px = 0, py = 0; // accumulated in 4-byte reals
        for (int j = 0; j <= n; ++j) {
            px = static_cast<float>(px + N[static_cast<size_t>(j)] * points[static_cast<size_t>(j)].X);
            py = static_cast<float>(py + N[static_cast<size_t>(j)] * points[static_cast<size_t>(j)].Y);
        }
        CurvesSetXY(result[static_cast<size_t>(i)], px, py);
    }
}

double cGeometry::HyperbolicCosine(double x) const { return (std::exp(x) + std::exp(-x)) / 2; }

double cGeometry::HyperbolicSine(double x) const { return (std::exp(x) - std::exp(-x)) / 2; }
