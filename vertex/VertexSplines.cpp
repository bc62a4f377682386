// Curves through or along the vertices of a polyline: cubic splines
// (CSpline1, CSpline2), the open quadratic B-spline, the Bezier curve and
// the closed cubic B-spline. Each returns a chain of line records through
// its sampled points; the arithmetic is single precision as the curves the
// drawings already hold were made.
#include "vertex/modVertex.h"

#include "platform/runtime/Runtime.h"

#include <cmath>
#include <vector>

namespace klVertex {
namespace {

// Coordinates start at 0, and VertexOBSpline relies on that when it sums a curve point into a
// fresh Pt.
struct Pt {
    float x = 0, y = 0;
};

// Entry 0 of the result is a filler, so p[i] is vertex i under the same 1-based numbering that
// ReadVertexXY and the formulas below use.
std::vector<Pt> ReadPoints(const std::string& sel, int16_t rl, int32_t n)
{
    std::vector<Pt> p(static_cast<size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i)
        ReadVertexXY(sel, rl, n, i, p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y);
    return p;
}

// Joins neighbours into segments, so k points give k - 1 records and fewer than two points give an
// empty text. Callers start their list with one dummy element to fill index 0.
std::string Chain(const std::vector<Pt>& q) // q from index 1
{
    std::string out;
    for (size_t m = 2; m < q.size(); ++m)
        out += PackSegment(q[m - 1].x, q[m - 1].y, 0, q[m].x, q[m].y, 0);
    return out;
}

// Runs a handler body whose run-time errors end it with status 0.
template <class F> void StatusZeroOnError(float& status, F f)
{
    // Only rt::Error is turned into status 0; other exceptions pass through. The bodies assign sel
    // as their last step, so a caught error leaves the selection as it was.
    try {
        f();
    } catch (const rt::Error&) {
        status = 0; // the curve could not be formed: the command answers with status 0
    }
}

} // namespace

// The Thomas algorithm in double: forward elimination of the sub-diagonal,
// then back substitution, both right-hand sides at once, in O(n). The
// system is strictly diagonally dominant (an inner row's diagonal is twice
// the sum of the other two; the end rows have 1 against 0.5, 4 against 2),
// so no pivot is zero.
void SolveSplineSystem(const SplineSystem& sys, std::vector<float>& dx, std::vector<float>& dy)
{
    const size_t n = sys.n;
    std::vector<double> c(n + 1, 0), px(n + 1, 0), py(n + 1, 0);
    double pivot = sys.diag[1];
    // Rows are eliminated in order without exchange, so a zero pivot cannot be worked around and
    // ends as the runtime's division by zero. The system must have at least one row.
    if (pivot == 0)
        throw rt::Error(11);
    c[1] = sys.super[1] / pivot;
    px[1] = sys.rx[1] / pivot;
    py[1] = sys.ry[1] / pivot;
    for (size_t i = 2; i <= n; ++i) {
        const double a = sys.sub[i];
        pivot = sys.diag[i] - a * c[i - 1];
        if (pivot == 0)
            throw rt::Error(11);
        // The last row has no right neighbour; its super entry is not read.
        c[i] = i < n ? sys.super[i] / pivot : 0;
        px[i] = (sys.rx[i] - a * px[i - 1]) / pivot;
        py[i] = (sys.ry[i] - a * py[i - 1]) / pivot;
    }
    // Runs upward from the last row, whose px and py are already the solution. The unsigned index
    // stops at 0, which is the unused entry.
    for (size_t i = n - 1; i >= 1; --i) {
        px[i] -= c[i] * px[i + 1];
        py[i] -= c[i] * py[i + 1];
    }
    dx.assign(n + 1, 0);
    dy.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        // Only the finished tangents are narrowed to single; one beyond that range raises error 6
        // here.
        dx[i] = Sng(px[i]);
        dy[i] = Sng(py[i]);
    }
}

// Finds a tangent at each vertex by solving one tridiagonal system, then samples a cubic between
// each pair of neighbours. The parameter of a span is its chord length. A count outside 2 to 3200
// leaves sel unchanged with status 0.
void VertexCubicSpline(std::string& sel, int16_t& rl, float kind, float& status, SplineSolver solve)
{
    if (!solve)
        solve = SolveSplineSystem;
    status = 0;
    int32_t n = 0;
    if (!RecordCount(sel, rl, n) || n < 2 || n > 3200)
        return;
    StatusZeroOnError(status, [&] {
        const size_t N = static_cast<size_t>(n);
        const std::vector<Pt> P = ReadPoints(sel, rl, n);
        // T[i] is the chord length from vertex i - 1 to vertex i, so T[1] stays unused.
        std::vector<float> T(N + 1, 0);
        for (size_t i = 2; i <= N; ++i) {
            const double dx = static_cast<double>(P[i].x) - P[i - 1].x, dy = static_cast<double>(P[i].y) - P[i - 1].y;
            T[i] = Sng(std::sqrt(Sng(dx * dx + dy * dy)));
            // Coincident neighbours would give a zero span, and the span length is a divisor in
            // the right-hand sides and in the coefficients below.
            if (T[i] == 0)
                T[i] = 0.001f;
        }
        SplineSystem S;
        S.n = N;
        S.sub.assign(N + 1, 0);
        S.diag.assign(N + 1, 0);
        S.super.assign(N + 1, 0);
        S.rx.assign(N + 1, 0);
        S.ry.assign(N + 1, 0);
        // Each inner row demands that the second derivatives of the two cubics meeting at vertex i
        // agree. With only two vertices there is no inner row and the end rows alone decide the
        // curve.
        for (size_t i = 2; i < N; ++i) {
            S.sub[i] = T[i + 1];
            S.diag[i] = Sng(2 * (static_cast<double>(T[i]) + T[i + 1]));
            S.super[i] = T[i];
        }
        // For kind 1 the end rows stay at 1 · d = 0, which yields the zero end tangents.
        S.diag[1] = 1;
        S.diag[N] = 1;
        // Free ends: these rows state that the second derivative vanishes at the first and last
        // vertex. For two vertices both tangents come out as chord / T[2], a straight line at even
        // speed.
        if (kind != 1) {
            S.super[1] = 0.5f;
            S.sub[N] = 2;
            S.diag[N] = 4;
            S.rx[1] = Div((static_cast<double>(P[2].x) - P[1].x) * 3, 2.0 * T[2]);
            S.ry[1] = Div((static_cast<double>(P[2].y) - P[1].y) * 3, 2.0 * T[2]);
            S.rx[N] = Div((static_cast<double>(P[N].x) - P[N - 1].x) * 6, T[N]);
            S.ry[N] = Div((static_cast<double>(P[N].y) - P[N - 1].y) * 6, T[N]);
        }
        for (size_t i = 2; i < N; ++i) {
            const double ti = T[i], tn = T[i + 1];
            S.rx[i] = Div((ti * ti * (static_cast<double>(P[i + 1].x) - P[i].x) +
                           tn * tn * (static_cast<double>(P[i].x) - P[i - 1].x)) * 3,
                          ti * tn);
            S.ry[i] = Div((ti * ti * (static_cast<double>(P[i + 1].y) - P[i].y) +
                           tn * tn * (static_cast<double>(P[i].y) - P[i - 1].y)) * 3,
                          ti * tn);
        }
        std::vector<float> Dx, Dy;
        solve(S, Dx, Dy);
        std::vector<Pt> Q(1);
        for (size_t k = 1; k < N; ++k) {
            const double t = T[k + 1];
            // Coefficients of the cubic in s for x (row 0) and y (row 1), with column 0 unused. At
            // s = 0 it gives p0 with slope d0, at s = t it gives p1 with slope d1, so adjoining
            // spans share point and tangent.
            float B[2][5];
            for (int c = 0; c < 2; ++c) {
                const double p0 = c == 0 ? P[k].x : P[k].y, p1 = c == 0 ? P[k + 1].x : P[k + 1].y;
                const std::vector<float>& D = c == 0 ? Dx : Dy;
                const double d0 = D[k], d1 = D[k + 1];
                B[c][1] = Sng(p0);
                B[c][2] = Sng(d0);
                B[c][3] = Sng(3 / (t * t) * (p1 - p0) - (2 * d0 + d1) / t);
                B[c][4] = Sng(-2 / (t * t * t) * (p1 - p0) + (d0 + d1) / (t * t));
            }
            // Sample 0 of a later span is sample 15 of the one before, so only the first span
            // emits it; otherwise zero-length records would appear. Three vertices give 16 + 15 =
            // 31 points and 30 segments.
            for (int m = k == 1 ? 0 : 1; m <= 15; ++m) {
                const double s = Sng(m * t / 15);
                Pt q;
                q.x = Sng(B[0][1] + B[0][2] * s + B[0][3] * s * s + B[0][4] * s * s * s);
                q.y = Sng(B[1][1] + B[1][2] * s + B[1][3] * s * s + B[1][4] * s * s * s);
                Q.push_back(q);
            }
        }
        // Packing can still raise an error, so the chain is complete before status and sel change.
        std::string out = Chain(Q);
        status = 1;
        sel = std::move(out);
    });
}

// Samples 20 points of the curve, which starts at the first vertex and ends at the last. The
// vertices between them only attract it.
void VertexOBSpline(std::string& sel, int16_t& rl, float& status)
{
    status = 0;
    int32_t n = 0;
    if (!RecordCount(sel, rl, n) || n < 3 || n > 18)
        return;
    StatusZeroOnError(status, [&] {
        // The order of the basis, one more than the degree, hence quadratic pieces.
        const int c = 3;
        const std::vector<Pt> P = ReadPoints(sel, rl, n);
        // OpenUniformKnots(n, c)
        std::vector<float> x(static_cast<size_t>(n + c) + 1, 0);
        // The first three knots are equal and so are the last three, which ties the curve to its
        // end vertices. For n = 4 the knots 1 to 7 are 0, 0, 0, 1, 2, 2, 2 and tmax is 2.
        for (int i = 2; i <= n + c; ++i)
            x[static_cast<size_t>(i)] = x[static_cast<size_t>(i - 1)] + ((i > c && i < n + 2) ? 1.0f : 0.0f);
        const float tmax = x[static_cast<size_t>(n + c)];
        std::vector<Pt> Q(1);
        for (int j = 0; j <= 19; ++j) {
            const float t = Sng(static_cast<double>(j) * tmax / 19);
            // BSplineBasis(c, t, n): the Cox-de Boor recursion.
            std::vector<float> N(static_cast<size_t>(n + c) + 1, 0);
            // Half-open spans put a t below tmax in exactly one of them; spans between equal knots
            // are empty and stay 0.
            for (int i = 1; i <= n + c - 1; ++i)
                N[static_cast<size_t>(i)] = (x[static_cast<size_t>(i)] <= t && t < x[static_cast<size_t>(i + 1)]) ? 1.0f : 0.0f;
            for (int k = 2; k <= c; ++k) {
                // Works in place: going upward, N[I + 1] still holds the value of the lower order
                // when N[I] is replaced. Reversing the loop would mix orders.
                for (int i = 1; i <= n + c - k; ++i) {
                    const auto I = static_cast<size_t>(i), K = static_cast<size_t>(k);
                    // Testing the weight first avoids 0 / 0 at repeated knots, where Div would
                    // raise error 11.
                    const float d = N[I] != 0 ? Div((static_cast<double>(t) - x[I]) * N[I], static_cast<double>(x[I + K - 1]) - x[I]) : 0;
                    const float e = N[I + 1] != 0
                                        ? Div((static_cast<double>(x[I + K]) - t) * N[I + 1], static_cast<double>(x[I + K]) - x[I + 1])
                                        : 0;
                    N[I] = d + e;
                }
            }
            // At the end parameter no half-open span matches and all weights are 0, so without
            // this the last point would fall on the origin instead of the last vertex.
            if (t == x[static_cast<size_t>(n + c)])
                N[static_cast<size_t>(n)] = 1;
            // BSplineCurvePoint
            Pt q;
            for (int i = 1; i <= n; ++i) {
                q.x = Sng(q.x + static_cast<double>(N[static_cast<size_t>(i)]) * P[static_cast<size_t>(i)].x);
                q.y = Sng(q.y + static_cast<double>(N[static_cast<size_t>(i)]) * P[static_cast<size_t>(i)].y);
            }
            Q.push_back(q);
        }
        std::string out = Chain(Q);
        status = 1;
        sel = std::move(out);
    });
}

// Weights all vertices by the Bernstein polynomials of degree n - 1. There is no StatusZeroOnError
// here, so a run-time error leaves the function as an exception, with status 0 and sel unchanged.
void VertexBezier(std::string& sel, int16_t& rl, float& status)
{
    status = 0;
    int32_t n = 0;
    if (!RecordCount(sel, rl, n) || n < 2 || n > 3200)
        return;
    const std::vector<Pt> P = ReadPoints(sel, rl, n);
    // Ten points per vertex, both ends included: 4 vertices give 40 points and 39 segments, with t
    // = j / 39.
    const int32_t M = 10 * n;
    std::vector<Pt> Q(1);
    if (n <= 35) {
        // Single-precision factorials hold up to 34!, enough for the
        // weights of up to 35 vertices.
        LibMath::Matrix V(n, 3), W(1, n), R(1, 3);
        for (int32_t i = 1; i <= n; ++i) {
            V(i, 1) = P[static_cast<size_t>(i)].x;
            V(i, 2) = P[static_cast<size_t>(i)].y;
        }
        for (int32_t j = 0; j < M; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(M - 1);
            for (int32_t i = 1; i <= n; ++i)
                W(1, i) = BernsteinWeight(static_cast<float>(n - 1), static_cast<float>(i - 1), t);
            int16_t st = 0;
            // One row of weights times the vertex table gives one curve point; the product must be
            // stored from the temporary into R before it is read.
            LibMath::MatMulToTemp(W, V, st);
            LibMath::MatStoreTemp(R, st);
            Q.push_back({R(1, 1), R(1, 2)});
        }
    } else {
        // From 36 vertices on the weights are formed in double precision,
        // through logarithms, so that none overflows.
        const int32_t deg = n - 1;
        // Logarithms of the binomial coefficients do not depend on t, so they are formed once for
        // all samples.
        std::vector<double> lnC(static_cast<size_t>(n));
        for (int32_t i = 0; i <= deg; ++i)
            lnC[static_cast<size_t>(i)] = std::lgamma(deg + 1.0) - std::lgamma(i + 1.0) - std::lgamma(deg - i + 1.0);
        for (int32_t j = 0; j < M; ++j) {
            const double t = static_cast<double>(static_cast<float>(j) / static_cast<float>(M - 1));
            double sx = 0, sy = 0;
            for (int32_t i = 0; i <= deg; ++i) {
                double w;
                // At the ends a logarithm is minus infinity and its product with 0 would be NaN,
                // so the weights are set directly.
                if (t == 0)
                    w = i == 0 ? 1 : 0;
                else if (t == 1)
                    w = i == deg ? 1 : 0;
                else
                    w = std::exp(lnC[static_cast<size_t>(i)] + i * std::log(t) + (deg - i) * std::log1p(-t));
                sx += w * P[static_cast<size_t>(i + 1)].x;
                sy += w * P[static_cast<size_t>(i + 1)].y;
            }
            Q.push_back({Sng(sx), Sng(sy)});
        }
    }
    std::string out = Chain(Q);
    status = 1;
    sel = std::move(out);
}

// Samples a uniform cubic B-spline around a ring of control points. The curve generally passes
// near the vertices, not through them.
void VertexCBSpline(std::string& sel, int16_t& rl, float& status)
{
    status = 0;
    int32_t n = 0;
    if (!RecordCount(sel, rl, n) || n < 3 || n > 3200)
        return;
    StatusZeroOnError(status, [&] {
        const std::vector<Pt> P = ReadPoints(sel, rl, n);
        std::vector<Pt> C(1);
        for (int32_t i = 1; i <= n; ++i) {
            const Pt& a = P[static_cast<size_t>(i)];
            C.push_back(a);
            // Up to 12 vertices, side midpoints become extra control points, which pulls the curve
            // closer to the polygon. The last vertex pairs with the first, so 4 vertices give 8
            // control points.
            if (n <= 12) {
                const Pt& b = P[static_cast<size_t>(i == n ? 1 : i + 1)];
                Pt mid;
                MidPoint(a.x, a.y, b.x, b.y, mid.x, mid.y);
                C.push_back(mid);
            }
        }
        const size_t m = C.size() - 1;
        // Wraps 1-based indices round the ring: with m = 8, at(9) is C[1]. The index must be at
        // least 1, as it is unsigned.
        auto at = [&](size_t i) { return C[(i - 1) % m + 1]; };
        std::vector<Pt> Q(1);
        for (size_t i = 2; i <= m + 1; ++i) {
            // Stops at t = 0.9, because t = 1 is the next span's first point.
            for (int j = 0; j <= 9; ++j) {
                const double t = static_cast<float>(j) / 10.0f;
                const double t2 = t * t, t3 = t2 * t;
                // The four weights sum to 1 for every t; at t = 0 they are 1/6, 2/3, 1/6 and 0.
                const double b0 = -t3 / 6 + t2 / 2 - t / 2 + 1.0 / 6, b1 = t3 / 2 - t2 + 2.0 / 3,
                             b2 = -t3 / 2 + t2 / 2 + t / 2 + 1.0 / 6, b3 = t3 / 6;
                const Pt c0 = at(i - 1), c1 = at(i), c2 = at(i + 1), c3 = at(i + 2);
                Q.push_back({Sng(b0 * c0.x + b1 * c1.x + b2 * c2.x + b3 * c3.x),
                             Sng(b0 * c0.y + b1 * c1.y + b2 * c2.y + b3 * c3.y)});
            }
        }
        // Repeats the very first sample, (C1 + 4 C2 + C3) / 6, so the chain closes. In all there
        // are 10 m segments, 80 for 4 vertices.
        Q.push_back({Sng((static_cast<double>(C[1].x) + 4.0 * at(2).x + at(3).x) / 6),
                     Sng((static_cast<double>(C[1].y) + 4.0 * at(2).y + at(3).y) / 6)});
        std::string out = Chain(Q);
        status = 1;
        sel = std::move(out);
    });
}

} // namespace klVertex
