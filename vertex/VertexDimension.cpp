// Linear dimensions on the sides of a vertex selection, written as line,
// arc and text records of the output file.
#include "vertex/modVertex.h"

#include "vertex/modFormatText.h"

#include "platform/runtime/Runtime.h"

#include <cmath>
#include <utility>

namespace klVertex {
namespace {

// Draws a linear dimension for each side of a closed vertex ring, or for the one side between two
// vertices. In a ring, two candidate lines are made, one on either side of the edge, and the one
// that meets the neighbouring edges less often is kept; the two-vertex case goes by a reference
// point instead. SideWriter then writes the dimension line, end marks, extension lines and text.
// Its Write sets K_, theta_, P1_ and P2_ before it calls EndMark and Extension, which read them.
struct P2 {
    float x = 0, y = 0;
};

P2 Along(P2 p, float r, float angle)
{
    return {Sng(p.x + static_cast<double>(r) * LibMath::CosDeg(angle)),
            Sng(p.y + static_cast<double>(r) * LibMath::SinDeg(angle))};
}

void PolarOffsetPoint(float x, float y, float distance, float angle, float added, float& ox, float& oy)
{
    const P2 p = Along({x, y}, distance, angle + added);
    ox = p.x;
    oy = p.y;
}

float Sign(double v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// Gives the shift that moves the side by offset towards h. The size of each component comes from
// the slope, its sign from where h lies relative to its foot on the side: for (0, 0)-(10, 0),
// offset 2 and h (5, 3) the foot is (5, 0) and the shift (0, 2). With h on the line both signs are
// 0, and Write draws nothing.
void ReferenceSideOffset(P2 v1, P2 v2, float offset, P2 h, float& ox, float& oy)
{
    const bool vertical = LibMath::NearZero4(v1.x - v2.x) == 1;
    const bool horizontal = !vertical && LibMath::NearZero4(v1.y - v2.y) == 1;
    float mx = 0, my = 0;
    if (vertical) {
        mx = offset;
        my = 0;
    } else if (horizontal) {
        mx = 0;
        my = offset;
    } else {
        const float a = LibMath::AtnDeg(Div(static_cast<double>(v2.y) - v1.y, static_cast<double>(v2.x) - v1.x));
        mx = Sng(static_cast<double>(offset) * LibMath::SinDeg(std::fabs(a)));
        my = Sng(static_cast<double>(offset) * LibMath::CosDeg(std::fabs(a)));
    }
    double fx, fy;
    if (v1.x == v2.x && v1.y == v2.y) {
        fx = v1.x;
        fy = v1.y;
    } else if (vertical) {
        fx = v1.x;
        fy = h.y;
    } else if (horizontal) {
        fx = h.x;
        fy = v1.y;
    } else {
        const double dx = static_cast<double>(v2.x) - v1.x, dy = static_cast<double>(v2.y) - v1.y;
        // u is not limited to 0..1, so h may lie beyond the ends of the side.
        const double u = ((h.x - v1.x) * dx + (h.y - v1.y) * dy) / (dx * dx + dy * dy);
        fx = v1.x + u * dx;
        fy = v1.y + u * dy;
    }
    ox = Sign(h.x - fx) * mx;
    oy = Sign(h.y - fy) * my;
}

// Counts how often the line through c1 and c2 meets the two neighbouring edges. For a square, a
// line just outside one side misses both, while one just inside crosses both, so the lower score
// marks the outer candidate.
float ScoreOffsetSide(int32_t side, P2 c1, P2 c2, const std::string& sel, int16_t rl, int32_t n)
{
    float score = 0;
    if (n == 0)
        return score;
    // The neighbours wrap around the ring: side 1 of 4 has sides 4 and 2, side 4 has 3 and 1.
    for (int32_t other : {side - 1 < 1 ? n : side - 1, side + 1 > n ? 1 : side + 1}) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
        int16_t flag = 0;
        ReadEdge(sel, rl, n, other, x1, y1, x2, y2);
        IntersectLines(c1.x, c1.y, c2.x, c2.y, x1, y1, x2, y2, x, y, flag);
        if (flag != 0)
            CountIfOnSegment(x1, y1, x2, y2, x, y, score);
    }
    return score;
}

class SideWriter {
public:
    SideWriter(OutFile& out, DimSettings& s) : out_(out), s_(s) {}

    void Write(bool polygon, P2 v1, P2 v2, float offset, P2 ref, P2 c1, P2 c2);

private:
    void Line(P2 a, P2 b) { WriteLineRecord(out_, a.x, a.y, 0, b.x, b.y, 0); }
    void EndMark(P2 p);
    void Extension(P2 p, P2 base, float r, int side, bool zeroLength);

    OutFile& out_;
    DimSettings& s_;
    float K_ = 0, theta_ = 0;
    P2 P1_, P2_;
};

void SideWriter::EndMark(P2 p)
{
    const float K = K_, th = theta_;
    if (s_.DimArrowType == 2) {
        const float h = K / 2;
        WriteArcRecord(out_, {p.x - h, p.y - h, 0, p.x + h, p.y + h, 0, p.x, p.y, 0, h, h, 0});
    } else if (s_.DimArrowType == 0) {
        Line(Along(p, K, th + 45), Along(p, K, th + 225));
    } else {
        P2 e1 = Along(p, K, th + 45), e2 = Along(p, K, th - 45);
        float x = 0, y = 0;
        int16_t flag = 0;
        // The barbs at plus and minus 45 degrees suit the end P1_, from which theta_ points along
        // the line. At P2_ they would lie beyond it, so the line joining their tips misses the
        // dimension line and they are turned back.
        IntersectSegments(e1.x, e1.y, e2.x, e2.y, P1_.x, P1_.y, P2_.x, P2_.y, x, y, flag);
        if (flag != 2) {
            e1 = Along(p, K, th + 135);
            e2 = Along(p, K, th + 225);
        }
        Line(e1, p);
        Line(p, e2);
    }
}

// Goes r from p at a right angle to the dimension line: with side 1 towards base, with side 0 away
// from it. The first try is kept if its count of lying between base and p equals side; otherwise
// the opposite direction is taken without a second test.
void SideWriter::Extension(P2 p, P2 base, float r, int side, bool zeroLength)
{
    P2 e = Along(p, r, theta_ + 90);
    float count = 0;
    CountIfOnSegment(base.x, base.y, p.x, p.y, e.x, e.y, count);
    if (static_cast<int>(count) != side)
        e = Along(p, r, theta_ + 270);
    if (zeroLength)
        Line(e, e);
    else
        Line(e, p);
}

void SideWriter::Write(bool polygon, P2 v1, P2 v2, float offset, P2 ref, P2 c1, P2 c2)
{
    const float sc = s_.DimScale;
    const float T = Sng(static_cast<double>(s_.DimTextScale) * sc);
    const float cw = Sng(static_cast<double>(s_.WidthFactor) * T);
    const float ch = Sng(static_cast<double>(s_.HeightFactor) * T);
    if (ch == 0)
        return;
    float A = Sng(static_cast<double>(s_.DimArrowSize) * sc);
    K_ = Sng(static_cast<double>(s_.DimTickSize) * sc);
    const float Eo = Sng(static_cast<double>(s_.DimOutExtLines) * sc);
    const float Ei = Sng(static_cast<double>(s_.DimInExtLines) * sc);

    const float len = PointDistance(v1.x, v1.y, v2.x, v2.y);
    // The denominator is passed by reference and may be changed in s_, which VertexDimension reads
    // back after the call.
    std::string text = modFormatText::FormatLengthByUnit(Sng(static_cast<double>(len) * s_.DimFactor), s_.DimDecimal,
                                                         s_.DimUnitFormat, s_.DimFractionalTick) +
                       s_.DimDefText;
    const float L = Sng(0.5 * static_cast<double>(text.size()) * cw);

    if (polygon) {
        P1_ = c1;
        P2_ = c2;
    } else {
        float ox = 0, oy = 0;
        ReferenceSideOffset(v1, v2, offset, ref, ox, oy);
        if (ox == 0 && oy == 0)
            return;
        P1_ = {v1.x + ox, v1.y + oy};
        P2_ = {v2.x + ox, v2.y + oy};
    }
    theta_ = DirectionAngle(P2_.x, P2_.y, P1_.x, P1_.y);
    // Turns the line so that its text does not run upside down: 180 becomes 0 and 270 becomes 90.
    // v1 and v2 are swapped too, so that each extension line still belongs to its own vertex.
    if (theta_ > 90 && theta_ <= 270) {
        std::swap(P1_, P2_);
        std::swap(v1, v2);
        theta_ = DirectionAngle(P2_.x, P2_.y, P1_.x, P1_.y);
    }
    const float theta0 = theta_;
    // A short side gets a smaller gap beside the text: with length 6 and A = 4, A becomes 2.
    if (!(len / 2 > A))
        A = len / 3;

    bool above = s_.DimTextAbove == 1;
    float seg = 0, segEnd = 0;
    if (!above) {
        const float sA = std::fabs(LibMath::SinDeg(theta_));
        // Level text on a sloping line needs only the stretch that the line takes to cross the
        // text height, and at most the text width L.
        float g = (LibMath::NearZero4(sA) == 0 && s_.DimTextHorizontal == 1) ? Div(ch, sA) : L;
        if (g > L)
            g = L;
        // Length 20, gap 6 and A = 2 leave stubs of 5 at each end: the line breaks from 5 to 15
        // and the text starts at 7. A negative stub means no room, and the text goes above the
        // line.
        seg = Sng((static_cast<double>(len) - g - 2.0 * A) / 2);
        if (seg < 0) {
            seg = segEnd = 0;
            above = true;
        } else {
            segEnd = Sng(static_cast<double>(seg) + g + 2.0 * A);
            if (segEnd > len) {
                seg = segEnd = 0;
                above = true;
            }
        }
    }
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    int16_t flag = 0;
    P2 M;
    MidPoint(P1_.x, P1_.y, P2_.x, P2_.y, M.x, M.y);
    P2 q;
    if (!above) {
        Line(P1_, Along(P1_, seg, theta_));
        Line(Along(P1_, segEnd, theta_), P2_);
        q = Along(P1_, Sng(static_cast<double>(seg) + A), theta_);
        if (s_.DimTextHorizontal == 1 && theta_ != 0)
            q = {M.x - L / 2, M.y - ch / 2};
    } else {
        Line(P1_, P2_);
        const float t1 = L / 2, t2 = ch / 3;
        const float r = Sng(std::sqrt(static_cast<double>(t1) * t1 + static_cast<double>(t2) * t2));
        // From the midpoint this goes half the text width back along the line and a third of the
        // text height off it; r is the diagonal of those two steps.
        q = Along(M, r, LibMath::AtnDeg(Div(t1, t2)) + 90 + theta_);
        if (s_.DimTextHorizontal == 1 && theta_ != 0)
            q = {M.x - L - ch / 3, M.y - ch / 2};
    }
    if (K_ != 0) {
        EndMark(P1_);
        EndMark(P2_);
    }
    if (Eo != 0) {
        Extension(P1_, v1, Eo, 0, false);
        Extension(P2_, v2, Eo, 0, false);
    }
    if (Ei != 0) {
        Extension(P1_, v1, Ei, 1, false);
        Extension(P2_, v2, Ei, 1, false);
        // These records have both ends at one point, K_ further along than the inner extension's
        // end.
        Extension(P1_, v1, Ei + K_, 1, true);
        Extension(P2_, v2, Ei + K_, 1, true);
    }
    if (s_.DimTextHorizontal == 0 && theta_ != 0) {
        LibMath::MatRotateAbout(theta_, q.x, q.y, flag, m);
        flag = 1;
    }
    if (s_.DimTextVerticalToLine == 1) {
        float theta2 = theta0 + 90;
        if (theta2 >= 180)
            theta2 -= 180;
        const float t1 = L / 2, t2 = ch / 3;
        const float r = Sng(std::sqrt(static_cast<double>(t1) * t1 + static_cast<double>(t2) * t2));
        q = Along(M, r, 90 + theta2);
        if (!above) {
            if (theta0 == 90)
                q = {q.x - ch / 2, q.y - ch};
            else if (theta0 == 0)
                q = {q.x + ch, q.y - ch / 2};
        } else {
            if (theta0 == 90) {
                q = {q.x, q.y - ch};
                // The added blanks are not in L, which was measured before, so they shift the
                // visible text without changing its computed position.
                text = "  " + text;
            } else if (theta0 == 0) {
                q = {q.x + ch, q.y};
                text = " " + text;
            } else {
                text = " " + text;
            }
        }
        LibMath::MatRotateAbout(theta2, q.x, q.y, flag, m);
        flag = 1;
    }
    WriteTextRecord(out_, s_.DimTextFont, text, q.x, q.y, 0, T, T, flag, m);
}

} // namespace

void VertexDimension(OutFile& out, const std::string& sel, int16_t& rl, float offset, float refX, float refY,
                     float& status)
{
    status = 0;
    int32_t n = 0;
    if (sel.empty() || !RecordCount(sel, rl, n))
        return;
    // Two vertices make one open side, not a ring of two; a single vertex has no side and ends
    // with status 1 and nothing written.
    const int32_t sides = n >= 3 ? n : (n == 2 ? 1 : 0);
    try {
        for (int32_t i = 1; i <= sides; ++i) {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ReadEdge(sel, rl, n, i, x1, y1, x2, y2);
            const float dx = x1 - x2;
            // A vertical side takes 90 directly, as the slope would divide by zero. The slope is
            // the same whichever way the side runs.
            const float s = dx == 0 ? 90 : LibMath::AtnDeg(Div(static_cast<double>(y1) - y2, dx));
            P2 a1, a2, b1, b2;
            PolarOffsetPoint(x1, y1, offset, s, 90, a1.x, a1.y);
            PolarOffsetPoint(x2, y2, offset, s, 90, a2.x, a2.y);
            PolarOffsetPoint(x1, y1, offset, s, -90, b1.x, b1.y);
            PolarOffsetPoint(x2, y2, offset, s, -90, b2.x, b2.y);
            const float score1 = ScoreOffsetSide(i, a1, a2, sel, rl, n);
            const float score2 = ScoreOffsetSide(i, b1, b2, sel, rl, n);
            // On a tie the second candidate is taken, the one at minus 90 degrees to the slope.
            const bool first = score1 < score2;
            // Every side starts from the settings as read.
            DimSettings settings = State().dim;
            SideWriter(out, settings).Write(sides != 1, {x1, y1}, {x2, y2}, offset, {refX, refY}, first ? a1 : b1,
                                            first ? a2 : b2);
            // The denominator correction (0 or less becomes 2) is kept.
            State().dim.DimFractionalTick = settings.DimFractionalTick;
        }
    } catch (const rt::Error&) {
        return; // a side that cannot be dimensioned ends the command with status 0; written items stay
    }
    status = 1;
}

} // namespace klVertex
