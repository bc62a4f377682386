// The cubic spline's tridiagonal solver against the dense inversion it
// replaced, kept here as the reference.
#include "VertexTestUtil.h"

#include "vertex/modVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace klVertex;

// The former solver: the n x n matrix inverted by Gaussian elimination in
// singles (without pivoting, applied to the identity), then multiplied by
// the right-hand sides. With trim set, the terms whose other factor is an
// exact zero are skipped: subtracting f·0 leaves a single unchanged, so
// the results are the full loops' in O(n²) instead of O(n³).
void Dense(const SplineSystem& S, std::vector<float>& dx, std::vector<float>& dy, bool trim)
{
    const size_t n = S.n;
    auto at = [n](std::vector<float>& m, size_t r, size_t c) -> float& { return m[r * (n + 1) + c]; };
    std::vector<float> a((n + 1) * (n + 1), 0), w(a.size(), 0), x(a.size(), 0);
    for (size_t i = 1; i <= n; ++i) {
        at(a, i, i) = S.diag[i];
        if (i > 1)
            at(a, i, i - 1) = S.sub[i];
        if (i < n)
            at(a, i, i + 1) = S.super[i];
        at(w, i, i) = 1;
    }
    for (size_t k = 1; k < n; ++k)
        for (size_t i = k + 1; i <= (trim ? k + 1 : n); ++i) {
            const float f = Div(at(a, i, k), at(a, k, k));
            if (f == 0)
                continue;
            for (size_t j = k + 1; j <= (trim ? k + 1 : n); ++j)
                at(a, i, j) = Sng(at(a, i, j) - static_cast<double>(f) * at(a, k, j));
            for (size_t j = 1; j <= (trim ? k : n); ++j)
                at(w, i, j) = Sng(at(w, i, j) - static_cast<double>(f) * at(w, k, j));
        }
    if (!trim) {
        for (size_t c = 1; c <= n; ++c)
            for (size_t i = n; i >= 1; --i) {
                for (size_t j = n; j >= i + 1; --j)
                    at(w, i, c) = Sng(at(w, i, c) - static_cast<double>(at(a, i, j)) * at(x, j, c));
                at(x, i, c) = Div(at(w, i, c), at(a, i, i));
            }
    } else {
        // The columns are independent: taken row by row, with the one term
        // of a(i, i + 1), each element gets the same operations.
        for (size_t i = n; i >= 1; --i)
            for (size_t c = 1; c <= n; ++c) {
                if (i < n)
                    at(w, i, c) = Sng(at(w, i, c) - static_cast<double>(at(a, i, i + 1)) * at(x, i + 1, c));
                at(x, i, c) = Div(at(w, i, c), at(a, i, i));
            }
    }
    dx.assign(n + 1, 0);
    dy.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        float sx = 0, sy = 0;
        for (size_t k = 1; k <= n; ++k) {
            sx = Sng(sx + static_cast<double>(at(x, i, k)) * S.rx[k]);
            sy = Sng(sy + static_cast<double>(at(x, i, k)) * S.ry[k]);
        }
        dx[i] = sx;
        dy[i] = sy;
    }
}

void DenseFull(const SplineSystem& S, std::vector<float>& dx, std::vector<float>& dy) { Dense(S, dx, dy, false); }
void DenseTrimmed(const SplineSystem& S, std::vector<float>& dx, std::vector<float>& dy) { Dense(S, dx, dy, true); }

std::string Spline(const std::string& points, float kind, SplineSolver solve)
{
    std::string sel = points;
    int16_t rl = 8;
    float status = 0;
    VertexCubicSpline(sel, rl, kind, status, solve);
    return status == 1 ? sel : std::string();
}

std::vector<std::pair<float, float>> RandomWalk(size_t n, uint32_t seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> step(-50, 50);
    std::vector<std::pair<float, float>> p;
    float x = 500, y = 500;
    for (size_t i = 0; i < n; ++i) {
        p.emplace_back(x, y);
        x += step(g);
        y += step(g);
        if (i % 97 == 5)
            p.emplace_back(x, y); // a repeated vertex: its chord becomes 0.001
    }
    p.resize(n);
    return p;
}

// Every coordinate within 1e-5 of the reference's, relative to the larger
// of its own size and the extent of the vertex set.
void ExpectClose(const std::string& got, const std::string& want, float extent, const std::string& what)
{
    const auto g = Segments(got), w = Segments(want);
    ASSERT_EQ(g.size(), w.size()) << what;
    ASSERT_FALSE(w.empty()) << what;
    double worst = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        const float a[] = {g[i].x1, g[i].y1, g[i].x2, g[i].y2}, b[] = {w[i].x1, w[i].y1, w[i].x2, w[i].y2};
        for (int k = 0; k < 4; ++k)
            worst = std::max(worst, std::fabs(static_cast<double>(a[k]) - b[k]) / std::max(std::fabs(b[k]), extent));
    }
    EXPECT_LE(worst, 1e-5) << what;
}

float Extent(const std::vector<std::pair<float, float>>& p)
{
    float lo = p[0].first, hi = lo;
    for (const auto& [x, y] : p)
        lo = std::min({lo, x, y}), hi = std::max({hi, x, y});
    return std::max(hi - lo, 1.0f);
}

} // namespace

TEST(VertexSpline, TrimmedReferenceEqualsTheFullInversion)
{
    for (size_t n : {2u, 3u, 9u, 40u})
        for (float kind : {1.0f, 2.0f}) {
            const std::string sel = Selection(RandomWalk(n, static_cast<uint32_t>(n)));
            EXPECT_EQ(Spline(sel, kind, DenseTrimmed), Spline(sel, kind, DenseFull)) << n << " " << kind;
        }
}

TEST(VertexSpline, ThomasSolverMatchesTheDenseInversion)
{
    const std::vector<std::vector<std::pair<float, float>>> samples = {
        {{0, 0}, {10, 0}},                    // two vertices: a straight segment
        {{0, 0}, {5, 5}, {10, 0}},            // three vertices: 30 records
        {{0, 0}, {4, 3}, {4, 3}, {9, -2}},    // a repeated vertex
        {{-3, 1}, {2, 7}, {8, 2}, {15, 9}, {20, 0}},
    };
    for (size_t s = 0; s < samples.size(); ++s)
        for (float kind : {1.0f, 2.0f}) {
            const std::string sel = Selection(samples[s]);
            ExpectClose(Spline(sel, kind, nullptr), Spline(sel, kind, DenseTrimmed), Extent(samples[s]),
                        "sample " + std::to_string(s) + " kind " + std::to_string(kind));
        }
    for (size_t n : {3u, 4u, 17u, 250u, 3200u})
        for (float kind : {1.0f, 2.0f}) {
            const auto p = RandomWalk(n, static_cast<uint32_t>(n * 7 + 1));
            const std::string sel = Selection(p);
            ExpectClose(Spline(sel, kind, nullptr), Spline(sel, kind, DenseTrimmed), Extent(p),
                        std::to_string(n) + " vertices kind " + std::to_string(kind));
        }
}
