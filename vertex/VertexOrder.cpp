// Chaining a set of segments (Taxis) and breaking segments at their
// crossings (P_Break). Both work on a segment string of 24-byte records.
#include "vertex/modVertex.h"

#include <cmath>
#include <utility>

namespace klVertex {
namespace {

// Six 4-byte singles make a record, x, y and z of one end and then of the other, so the second end
// begins 12 bytes in.
constexpr size_t kRec = 24;
// Pieces stop being added past this length (333 segments).
constexpr size_t kBreakLimit = 8000;

struct Seg {
    float x1, y1, z1, x2, y2, z2;
};

Seg ReadSeg(const std::string& s, size_t i) // i from 1
{
    // The position handed over counts bytes from 1, so record 2 is read from 25, while Start and
    // End give offsets from 0, 24 and 36 for that record.
    float p = static_cast<float>((i - 1) * kRec + 1);
    Seg g{};
    ReadSixReals(s, p, g.x1, g.y1, g.z1, g.x2, g.y2, g.z2);
    return g;
}

bool Near(float ax, float ay, float bx, float by) { return LibMath::SamePoint4(ax, ay, bx, by) == 1; }

// Swaps the two 12-byte ends, heights included, so the segment runs the other way over the same
// ground. The first end is saved before it is overwritten.
void Reverse(std::string& s, size_t i)
{
    const size_t at = (i - 1) * kRec;
    const std::string first = s.substr(at, 12);
    s.replace(at, 12, s, at + 12, 12);
    s.replace(at + 12, 12, first);
}

// Copies the x and y bytes of one end onto another end.
void CopyXY(std::string& s, size_t from, size_t to) { s.replace(to, 8, s.substr(from, 8)); }

size_t Start(size_t i) { return (i - 1) * kRec; }
size_t End(size_t i) { return (i - 1) * kRec + 12; }

bool OnLine(float a, float b, float c, float x, float y)
{
    return LibMath::NearZero4(Sng(static_cast<double>(a) * x + static_cast<double>(b) * y + c)) == 1;
}

// Phase 1: the first record j that is degenerate, repeats an earlier one or
// is covered by a longer collinear one; the records may change places so
// that the longer stays first. 0 when there is none.
size_t FindRemovable(std::string& s, size_t m)
{
    for (size_t i = 1; i < m; ++i) {
        for (size_t j = i + 1; j <= m; ++j) {
            Seg a = ReadSeg(s, i), b = ReadSeg(s, j);
            if (Near(b.x1, b.y1, b.x2, b.y2) || (Near(a.x1, a.y1, b.x1, b.y1) && Near(a.x2, a.y2, b.x2, b.y2)) ||
                (Near(a.x1, a.y1, b.x2, b.y2) && Near(a.x2, a.y2, b.x1, b.y1)))
                return j;
            float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
            LineCoefficients(a.x1, a.y1, a.x2, a.y2, a1, b1, c1);
            LineCoefficients(b.x1, b.y1, b.x2, b.y2, a2, b2, c2);
            // Collinear means that both ends of each segment lie on the line of the other. A pair
            // failing one of the four tests is left alone.
            if (!(OnLine(a1, b1, c1, b.x1, b.y1) && OnLine(a1, b1, c1, b.x2, b.y2) && OnLine(a2, b2, c2, a.x1, a.y1) &&
                  OnLine(a2, b2, c2, a.x2, a.y2)))
                continue;
            const bool exchanged = PointDistance(a.x1, a.y1, a.x2, a.y2) < PointDistance(b.x1, b.y1, b.x2, b.y2);
            if (exchanged)
                std::swap(a, b);
            float bx1 = a.x1, by1 = a.y1, bx2 = a.x2, by2 = a.y2;
            LibMath::OrderRectS(bx1, by1, bx2, by2);
            auto inside = [&](float x, float y) { return x > bx1 && x < bx2 && y > by1 && y < by2; };
            if (inside(b.x1, b.y1) && inside(b.x2, b.y2)) {
                // Only the local copies were swapped so far. The caller erases record j, so the
                // longer one has to move to i first, or it would be the one lost.
                if (exchanged) {
                    const std::string ri = s.substr(Start(i), kRec);
                    s.replace(Start(i), kRec, s, Start(j), kRec);
                    s.replace(Start(j), kRec, ri);
                }
                return j;
            }
        }
    }
    return 0;
}

} // namespace

// Works in place in two stages: removable records are erased until none is found, then each record
// pulls a later one that meets it into the place right behind it.
void VertexOrder(std::string& s)
{
    for (;;) {
        const size_t m = s.size() / kRec;
        const size_t j = FindRemovable(s, m);
        if (j == 0)
            break;
        // Erasing shifts the later records down, so the count and the search start afresh. Every
        // round drops one record, which ends the loop.
        s.erase(Start(j), kRec);
    }
    const size_t m = s.size() / kRec;
    for (size_t i = 1; i < m; ++i) {
        for (size_t j = i + 2; j <= m; ++j) {
            const Seg a = ReadSeg(s, i), b = ReadSeg(s, j);
            if (Near(a.x1, a.y1, b.x1, b.y1)) {
                // In all four cases the joint's x and y are copied from i to j, turning a near
                // match into an exact one while j keeps its own z. The copy comes before the
                // reversals, because its offsets name the ends as they lie now.
                CopyXY(s, Start(i), Start(j));
                Reverse(s, i);
            } else if (Near(a.x1, a.y1, b.x2, b.y2)) {
                CopyXY(s, Start(i), End(j));
                Reverse(s, i);
                Reverse(s, j);
            } else if (Near(a.x2, a.y2, b.x1, b.y1)) {
                CopyXY(s, End(i), Start(j));
            } else if (Near(a.x2, a.y2, b.x2, b.y2)) {
                CopyXY(s, End(i), End(j));
                Reverse(s, j);
            } else {
                continue;
            }
            // As j is beyond i + 1, erasing it leaves the insertion place unmoved: with i = 1 and
            // j = 4, the order 1 2 3 4 becomes 1 4 2 3. The next i is then the record just moved.
            const std::string rj = s.substr(Start(j), kRec);
            s.erase(Start(j), kRec);
            s.insert(Start(i + 1), rj);
            break;
        }
    }
}

void VertexBreak(std::string& s)
{
    size_t m = static_cast<size_t>(std::nearbyint(static_cast<double>(s.size()) / kRec));
    if (m < 2)
        return;
    for (size_t i = 1; i <= m; ++i) {
        for (size_t j = i + 1; j <= m; ++j) {
            const Seg a = ReadSeg(s, i), b = ReadSeg(s, j);
            auto same = [](float px, float py, float qx, float qy) { return LibMath::SamePointExact(px, py, qx, qy); };
            if (same(a.x1, a.y1, b.x1, b.y1) || same(a.x1, a.y1, b.x2, b.y2) || same(a.x2, a.y2, b.x1, b.y1) ||
                same(a.x2, a.y2, b.x2, b.y2))
                continue;
            if (!BoxesOverlap(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2))
                continue;
            float x = 0, y = 0;
            int16_t flag = 0;
            IntersectSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, x, y, flag);
            if (flag != 2)
                continue;
            if ((Near(x, y, a.x1, a.y1) || Near(x, y, a.x2, a.y2)) && (Near(x, y, b.x1, b.y1) || Near(x, y, b.x2, b.y2)))
                continue;
            if (same(x, y, a.x1, a.y1) || same(x, y, a.x2, a.y2))
                continue;
            // Each segment gets its own height at the crossing, since two lines that cross in plan
            // may pass at different z.
            const float za = InterpolateZ(a.x1, a.y1, a.z1, a.x2, a.y2, a.z2, x, y);
            const float zb = InterpolateZ(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, x, y);
            // The first halves stay in their records and the second halves go to the end, so no
            // other record moves. Segments (0,0)-(2,2) and (0,2)-(2,0) crossing at (1,1) become
            // four records that share that point exactly, which the test for common ends then
            // passes over.
            s.replace(Start(i), kRec, PackSegment(a.x1, a.y1, a.z1, x, y, za));
            s += PackSegment(x, y, za, a.x2, a.y2, a.z2);
            s.replace(Start(j), kRec, PackSegment(b.x1, b.y1, b.z1, x, y, zb));
            s += PackSegment(x, y, zb, b.x2, b.y2, b.z2);
            // The larger count lets both loops reach the appended halves, which may cross further
            // segments.
            m = static_cast<size_t>(std::nearbyint(static_cast<double>(s.size()) / kRec));
            if (s.size() > kBreakLimit)
                return;
            j = i; // the shortened record is examined again from i + 1 on
        }
    }
}

} // namespace klVertex
