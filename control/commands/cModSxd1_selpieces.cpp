// Selection pieces of the walk kept free of the interface: the size of an
// array parked with a selection, the box tests of a selection box, and the
// preview transformation a drag gives.
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd1.h"

#include <algorithm>
#include <cmath>

void cModSxd1::ArrayDiastBytes(const std::vector<int16_t>& values, int16_t& bytes, float& count)
{
    if (values.empty()) {
        bytes = 0;
        count = 0;
        return;
    }
    const auto upper = static_cast<int64_t>(values.size()) - 1;
    count = static_cast<float>(upper);
    // Stored as 16 bits, as the parking routines read it.
    bytes = static_cast<int16_t>(static_cast<uint16_t>(std::llround(2.0 * static_cast<double>(upper))));
}

int16_t cModKelo::CheckPsalidisi(float bx1, float by1, float bx2, float by2, float x1, float y1, float x2, float y2)
{
    LibMath::OrderRectS(bx1, by1, bx2, by2);
    // Both clips work on copies: the caller's values stay.
    float cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    int16_t answer = 2;
    PrgRest::ClipLine(bx1, by1, bx2, by2, cx1, cy1, cx2, cy2, answer);
    if (answer == 2) {
        cx1 = x1, cy1 = y2, cx2 = x2, cy2 = y1;
        PrgRest::ClipLine(bx1, by1, bx2, by2, cx1, cy1, cx2, cy2, answer);
    }
    return answer;
}

namespace {

// A corner of box b strictly inside the ordered box a: a diagonal of b ends
// inside a, so the clip would find it visible.
bool SelPiecesCornerInside(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2)
{
    const auto in = [&](float x, float y) { return x > ax1 && x < ax2 && y > ay1 && y < ay2; };
    return in(bx1, by1) || in(bx1, by2) || in(bx2, by1) || in(bx2, by2);
}

// Boxes neither apart nor plainly meeting: an edge of one lies on the line
// of an edge of the other. Rare, so kept out of line: the quick test then
// needs no frame and saves no registers.
[[gnu::noinline]] int16_t SelPiecesOnEdgeLines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1,
                                               float bx2, float by2)
{
    const float oax1 = std::min(ax1, ax2), oax2 = std::max(ax1, ax2), oay1 = std::min(ay1, ay2),
                oay2 = std::max(ay1, ay2), obx1 = std::min(bx1, bx2), obx2 = std::max(bx1, bx2),
                oby1 = std::min(by1, by2), oby2 = std::max(by1, by2);
    if (SelPiecesCornerInside(oax1, oay1, oax2, oay2, obx1, oby1, obx2, oby2) ||
        SelPiecesCornerInside(obx1, oby1, obx2, oby2, oax1, oay1, oax2, oay2))
        return 1;
    if (cModKelo::CheckPsalidisi(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2) != 2)
        return 1;
    return cModKelo::CheckPsalidisi(bx1, by1, bx2, by2, ax1, ay1, ax2, ay2) != 2 ? 1 : 0;
}

// Four floats and four lanes of comparison masks, worked on at once.
using SelPiecesQuad = float __attribute__((vector_size(16)));
using SelPiecesMask = int32_t __attribute__((vector_size(16)));

} // namespace

int16_t cModSxd1::SxdSelectBox(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                               float by2)
{
    // The plain cases first, with the answer the clips would give: boxes
    // strictly apart touch nowhere. Boxes whose open insides meet, with no
    // edge of one on the line of the other's edge, touch: either a corner
    // lies strictly inside the other box or they cross, and then a diagonal
    // of the narrower one runs through the other. Only the rest (shared
    // edge lines) is clipped.
    // Both boxes go through each step side by side, lanes (x1, y1) of A and
    // (x1, y1) of B, with masks instead of branches: on boxes in no
    // particular order a branch on "apart" is mispredicted about half the
    // time, which costs more than all the comparisons. The one branch left
    // (neither apart nor meeting) goes the same way almost always.
    const SelPiecesQuad first = {ax1, ay1, bx1, by1}, second = {ax2, ay2, bx2, by2};
    // Ordered as std::min and std::max order them.
    const SelPiecesQuad lo = second < first ? second : first; // A x1, y1, B x1, y1
    const SelPiecesQuad hi = first < second ? second : first; // A x2, y2, B x2, y2
    const SelPiecesQuad loOther = __builtin_shufflevector(lo, lo, 2, 3, 0, 1); // B's lows beside A's
    const SelPiecesQuad hiOther = __builtin_shufflevector(hi, hi, 2, 3, 0, 1);
    // Lane by lane: A's high before B's low, B's high before A's low.
    const SelPiecesMask beyond = hi < loOther;
    // Lane by lane: the low of the other before the high, and neither end on
    // the line of the other's.
    const SelPiecesMask within = (loOther < hi) & (lo != loOther) & (hi != hiOther);
    const SelPiecesMask apartXY = beyond | __builtin_shufflevector(beyond, beyond, 2, 3, 0, 1);
    const SelPiecesMask meetXY = within & __builtin_shufflevector(within, within, 2, 3, 0, 1);
    const int32_t apart = apartXY[0] | apartXY[1];
    const int32_t meet = meetXY[0] & meetXY[1];
    if ((apart | meet) == 0) [[unlikely]]
        return SelPiecesOnEdgeLines(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
    return static_cast<int16_t>(meet & 1);
}

void cModSxd1::NearOnlySelect(int16_t& OrthoOn, int16_t& scaleon, int16_t& scaleequ, int16_t& rotateon, float& RotX,
                              float& RotY, float& x1dist, float& y1dist, float& ScaleX, float& ScaleY, float& theta)
{
    if (cKeloDim* dim = parts_.KeloDim; dim && dim->AutoAction)
        return; // the API call gave the factors or the angle
    if (scaleon == 1) {
        if (scaleequ == 1) {
            ScaleX = ScaleY = static_cast<float>(std::sqrt(double(x1dist) * x1dist + double(y1dist) * y1dist));
        } else {
            ScaleX = std::fabs(x1dist);
            ScaleY = std::fabs(y1dist);
            if (OrthoOn == 1) {
                if (ScaleY == 0)
                    ScaleY = ScaleX;
                if (ScaleX == 0)
                    ScaleX = ScaleY;
            }
        }
        // A factor of nothing would flatten the preview for good.
        if (LibMath::NearZero4(ScaleX) == 1)
            ScaleX = 0.0001f;
        if (LibMath::NearZero4(ScaleY) == 1)
            ScaleY = 0.0001f;
    } else if (rotateon == 1) {
        if (x1dist == 0)
            x1dist = 1E-07f;
        const float t = LibMath::AtnDeg(std::fabs(y1dist / x1dist));
        const bool right = x1dist + RotX >= RotX, up = y1dist + RotY >= RotY;
        theta = right && up ? t : !right && up ? 180 - t : !right ? 180 + t : 360 - t;
    }
}
