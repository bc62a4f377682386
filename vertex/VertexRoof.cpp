// The plan lines of a hipped roof over a closed outline, pass by pass:
// hips from the corners along their bisectors to an inner outline, ridges
// where the shrinking outline collapses.
#include "vertex/modVertex.h"

#include <vector>

namespace klVertex {
namespace {

// Bisector points and the auxiliary side point lie this far out; they only
// define lines.
constexpr float kStep = 5;

void RoofDropVertexTest(OutFile& out, float px, float py, float ax, float ay, float bx, float by, int16_t& flag)
{
    flag = 0;
    if (LibMath::SamePoint4(ax, ay, bx, by) == 1) {
        if (LibMath::SamePoint4(px, py, ax, ay) == 1 || LibMath::SamePoint4(px, py, bx, by) == 1)
            flag = 1;
        return;
    }
    double a, b, c;
    LineCoefficientsD(ax, ay, bx, by, a, b, c);
    if (NearZero3(a * px + b * py + c)) {
        WriteLineRecord(out, ax, ay, 0, px, py, 0);
        flag = 1;
    }
}

struct P {
    float x = 0, y = 0;
};

P Along(P p, float angle)
{
    return {Sng(p.x + static_cast<double>(kStep) * LibMath::CosDeg(angle)),
            Sng(p.y + static_cast<double>(kStep) * LibMath::SinDeg(angle))};
}

} // namespace

void VertexRoof(OutFile& out, std::string& sel, int16_t& rl, float& status)
{
    status = 0;
    int32_t n = 0;
    if (sel.empty() || !RecordCount(sel, rl, n) || n < 3)
        return;
    // Each pass should shrink the outline; one that keeps going past as many
    // passes as the first outline had corners is not converging.
    const int32_t maxPasses = n;
    int32_t pass = 1;
    // The first outline has the caller's records; every inner one is built
    // here of 8-byte records (x, y) and is read as such, whatever the
    // caller's record length: read with longer records it lost corners and
    // the ridges with them, with shorter ones it doubled at every pass.
    int16_t recLen = rl;
    for (;;) {
        RecordCount(sel, recLen, n);
        std::string inner;
        bool restart = false;
        if (!(n < 3 && pass != 1)) {
            std::vector<P> R(static_cast<size_t>(n) + 1), V(static_cast<size_t>(n) + 1);
            std::vector<float> D(static_cast<size_t>(n) + 1, 0);
            for (int32_t k = 1; k <= n; ++k)
                ReadVertexXY(sel, recLen, n, k, V[static_cast<size_t>(k)].x, V[static_cast<size_t>(k)].y);
            for (int32_t k = 1; k <= n && !restart; ++k) {
                const P p = V[static_cast<size_t>(k)], a = V[static_cast<size_t>(k == 1 ? n : k - 1)],
                        b = V[static_cast<size_t>(k == n ? 1 : k + 1)];
                int16_t flag = 0;
                RoofDropVertexTest(out, p.x, p.y, a.x, a.y, b.x, b.y, flag);
                if (flag == 1) {
                    const size_t len = static_cast<size_t>(recLen);
                    sel.erase(static_cast<size_t>(k - 1) * len, len);
                    restart = true;
                    break;
                }
                float a1 = DirectionAngle(a.x, a.y, p.x, p.y), a2 = DirectionAngle(b.x, b.y, p.x, p.y);
                if (a1 < a2)
                    std::swap(a1, a2);
                R[static_cast<size_t>(k)] = Along(p, a2 + (a1 - a2) / 2);
            }
            if (restart)
                continue;
            int32_t best = 0;
            float bestD = 0;
            for (int32_t k = 1; k <= n; ++k) {
                const int32_t j = k == n ? 1 : k + 1;
                const P p1 = V[static_cast<size_t>(k)], p2 = V[static_cast<size_t>(j)];
                const P rk = R[static_cast<size_t>(k)], rj = R[static_cast<size_t>(j)];
                float x = 0, y = 0;
                int16_t flag = 0;
                IntersectLines(p1.x, p1.y, rk.x, rk.y, p2.x, p2.y, rj.x, rj.y, x, y, flag);
                if (flag == 0 || PointInPolygon(x, y, sel, recLen) != 1)
                    continue;
                R[static_cast<size_t>(k)] = {x, y};
                D[static_cast<size_t>(k)] = PointDistance(p1.x, p1.y, x, y);
                if (best == 0 || D[static_cast<size_t>(k)] < bestD) {
                    best = k;
                    bestD = D[static_cast<size_t>(k)];
                }
            }
            if (best == 0) {
                if (pass == 1)
                    return;
            } else {
                for (int32_t step = 0; step < n; ++step) {
                    const int32_t k = (best - 1 + step) % n + 1, j = k == n ? 1 : k + 1;
                    const P p1 = V[static_cast<size_t>(k)], p2 = V[static_cast<size_t>(j)];
                    const P rk = R[static_cast<size_t>(k)], rj = R[static_cast<size_t>(j)];
                    WriteLineRecord(out, p1.x, p1.y, 0, rk.x, rk.y, 0);
                    const P q = Along(rk, DirectionAngle(p2.x, p2.y, p1.x, p1.y));
                    float x = 0, y = 0;
                    int16_t flag = 0;
                    IntersectLines(q.x, q.y, rk.x, rk.y, p2.x, p2.y, rj.x, rj.y, x, y, flag);
                    if (flag != 0) {
                        inner += Pack(x) + Pack(y);
                        R[static_cast<size_t>(j)] = {x, y};
                    }
                }
            }
        }
        if (inner.empty()) {
            status = 1;
            return;
        }
        sel = std::move(inner);
        recLen = 8;
        if (++pass > maxPasses)
            return;
    }
}

} // namespace klVertex
