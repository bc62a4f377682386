// Hatch lines at a spacing and an angle, inside or outside an outline.
#include "vertex/modVertex.h"

#include "control/common/PrgRest.h"
#include "control/common/prgNew1.h"

#include <cmath>
#include <utility>
#include <vector>

namespace klVertex {
namespace {

// Lines beyond this many mean a spacing far too small for the outline.
constexpr long kMaxHatchLines = 100000;

struct Hatch {
    OutFile& out;
    const std::string& outPath;
    const std::string& sel;
    int16_t rl;
    int32_t n;
    int16_t Hin, Hbrd;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    float& status;
    int lineCount = 0;

    void Piece(float x1, float y1, float x2, float y2)
    {
        if (x1 == x2 && y1 == y2)
            return;
        if (status == 0) {
            out.Open(outPath);
            status = 1;
        }
        VertexFiles::AppendSegment(out.W(), {x1, y1, 0, x2, y2, 0});
    }

    // Whether the hatch line from (x1, y1) to (x2, y2) only touches the
    // outline at its vertex (px, py): both edges there leave the vertex to
    // the same side of the line, neither lying along it. Such a vertex is
    // met twice, once by each edge, and the two crossings must both count
    // for the even-odd rule to stay right beyond it.
    bool TouchesAtVertex(float x1, float y1, float x2, float y2, float px, float py) const
    {
        const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
        const double len = std::hypot(dx, dy);
        if (len == 0)
            return false;
        // The distance of (qx, qy) from the line through the vertex, signed
        // by the side it lies on.
        auto side = [&](float vx, float vy, float qx, float qy) {
            return (dx * (static_cast<double>(qy) - vy) - dy * (static_cast<double>(qx) - vx)) / len;
        };
        for (int32_t i = 1; i <= n; ++i) {
            float vx = 0, vy = 0;
            ReadVertexXY(sel, rl, n, i, vx, vy);
            if (LibMath::SamePoint4(vx, vy, px, py) != 1)
                continue;
            float ax = 0, ay = 0, bx = 0, by = 0;
            ReadVertexXY(sel, rl, n, i == 1 ? n : i - 1, ax, ay);
            ReadVertexXY(sel, rl, n, i == n ? 1 : i + 1, bx, by);
            const double sa = side(vx, vy, ax, ay), sb = side(vx, vy, bx, by);
            return std::fabs(sa) > 0.0001 && std::fabs(sb) > 0.0001 && (sa > 0) == (sb > 0);
        }
        return false;
    }

    void Line(bool sloped, float x1, float y1, float x2, float y2)
    {
        int16_t result = 0;
        PrgRest::ClipSelectLine(0, 0, xmin, ymin, xmax, ymax, x1, y1, x2, y2, result);
        if (result == 2)
            return;
        if (lineCount == 0 && (Hbrd == 1 || Hbrd == 3)) {
            Piece(xmin, ymin, xmin, ymax);
            Piece(xmin, ymax, xmax, ymax);
            Piece(xmax, ymax, xmax, ymin);
            Piece(xmax, ymin, xmin, ymin);
        }
        std::vector<std::pair<float, float>> cross;
        for (int32_t i = 1; i <= n; ++i) {
            float ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0, x = 0, y = 0;
            int16_t flag = 0;
            ReadEdge(sel, rl, n, i, ex1, ey1, ex2, ey2);
            IntersectSegments(x1, y1, x2, y2, ex1, ey1, ex2, ey2, x, y, flag);
            if (flag == 2)
                cross.emplace_back(x, y);
            if (lineCount == 0 && Hbrd > 1)
                Piece(ex1, ey1, ex2, ey2);
        }
        ++lineCount;
        const size_t f = Hin == 1 ? 1 : 0;
        if (cross.size() > 1) {
            // Exchange sort, smaller first: by x along sloped lines, by y
            // along vertical ones.
            auto key = [&](const std::pair<float, float>& p) { return sloped ? p.first : p.second; };
            for (size_t i = 0; i + 1 < cross.size(); ++i)
                for (size_t j = i + 1; j < cross.size(); ++j)
                    if (key(cross[j]) < key(cross[i]))
                        std::swap(cross[i], cross[j]);
            for (size_t i = 0; i + 1 < cross.size(); ++i) {
                if (LibMath::SamePoint4(cross[i].first, cross[i].second, cross[i + 1].first, cross[i + 1].second) != 1)
                    continue;
                if (TouchesAtVertex(x1, y1, x2, y2, cross[i].first, cross[i].second))
                    // Both crossings stay, made exactly equal so that the
                    // empty piece between them is not written.
                    cross[i + 1] = cross[i];
                else
                    cross.erase(cross.begin() + static_cast<std::ptrdiff_t>(i + 1));
            }
            const size_t k = cross.size();
            if (k > 1) {
                for (size_t p = f; p <= k; p += 2) {
                    if (p == 0)
                        Piece(x1, y1, cross[0].first, cross[0].second);
                    else if (p < k)
                        Piece(cross[p - 1].first, cross[p - 1].second, cross[p].first, cross[p].second);
                    else
                        Piece(cross[k - 1].first, cross[k - 1].second, x2, y2);
                }
                return;
            }
        }
        if (Hin == 0)
            Piece(x1, y1, x2, y2);
    }
};

// The number of values from `from` to `to` in steps of `step` as single
// precision counts them; -1 when a step does not advance or there are
// more than the limit.
long CountSteps(float from, float to, float step)
{
    long count = 0;
    for (float v = from; v <= to; ) {
        if (++count > kMaxHatchLines)
            return -1;
        const float next = v + step;
        if (!(next > v))
            return -1;
        v = next;
    }
    return count;
}

} // namespace

void VertexHatch(OutFile& out, const std::string& outPath, std::string& sel, int16_t& rl, float Hdist, float Htheta,
                 int16_t Hin, int16_t Hbrd, std::string HMask, float& status)
{
    status = 0;
    int32_t n = 0;
    if (sel.empty() || !RecordCount(sel, rl, n) || n <= 2)
        return;
    if (LastRecordRepeatsFirst(sel, rl, n))
        --n;
    if (n <= 2)
        return;
    prgNew1::RTrimInPlace(HMask);
    if (HMask.find_first_not_of("10") != std::string::npos)
        HMask.clear();
    Hatch h{out, outPath, sel, rl, n, Hin, Hbrd, 0, 0, 0, 0, status};
    VertexBounds(sel, rl, n, h.xmin, h.ymin, h.xmax, h.ymax);
    float a = Htheta;
    if (a >= 180)
        a -= 180;
    if (a > 90)
        a -= 180;
    size_t maskPos = 0;
    auto drawn = [&] {
        if (HMask.empty())
            return true;
        maskPos = maskPos >= HMask.size() ? 1 : maskPos + 1;
        return HMask[maskPos - 1] == '1';
    };
    // A spacing of 0, or one that single precision cannot add, would never
    // end the loop: such a hatch gives nothing.
    if (Hdist == 0)
        return;
    if (a != 90 && LibMath::NearZero4(a - 90) == 0) {
        const float s = LibMath::SinDeg(a), c = LibMath::CosDeg(a);
        const float l = std::fabs(Div(static_cast<double>(h.xmax - h.xmin) * s, c));
        const float t = std::fabs(Div(Hdist, c));
        const float from = h.ymin - l;
        if (CountSteps(from, h.ymax, t) < 0)
            return;
        for (float y = from; y <= h.ymax; y += t) {
            const bool draw = drawn();
            if (!draw)
                continue;
            if (a < 0)
                h.Line(true, h.xmin, y + l, h.xmax, y);
            else
                h.Line(true, h.xmin, y, h.xmax, y + l);
        }
    } else {
        if (Hdist < 0) {
            // A downward loop from xmin to xmax runs only when they are equal.
            if (h.xmin == h.xmax && drawn())
                h.Line(false, h.xmin, h.ymin, h.xmin, h.ymax);
            return;
        }
        if (CountSteps(h.xmin, h.xmax, Hdist) < 0)
            return;
        for (float x = h.xmin; x <= h.xmax; x += Hdist) {
            if (drawn())
                h.Line(false, x, h.ymin, x, h.ymax);
        }
    }
}

} // namespace klVertex
