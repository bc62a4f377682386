/*
 * Flattens a segment, four points and a matrix into one row of floats and rebuilds them from it.
 * Both functions walk the values in the same order, so a change to one must be mirrored in the
 * other.
 */
#include "control/store/prgSxd4_blocktransform.h"

namespace prgSxd4 {

void PackBlockTransform(const float* seg, const float* p1, const float* p2, const float* p3, const float* p4,
                        const LibMath::Matrix& m, std::vector<float>& out)
{
    out.clear();
    out.reserve(kBlockTransformValues);
    // The arrays count from 1: seg needs seven elements, a point four, and element 0 is not
    // touched.
    for (int i = 1; i <= 6; ++i)
        out.push_back(seg[i]);
    for (const float* p : {p1, p2, p3, p4})
        for (int i = 1; i <= 3; ++i)
            out.push_back(p[i]);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            const bool inside = r <= m.RowsUpper() && c <= m.ColsUpper();
            out.push_back(inside ? m(r, c) : (r == c ? 1.0f : 0.0f));
        }
}

bool UnpackBlockTransform(const std::vector<float>& in, float* seg, float* p1, float* p2, float* p3, float* p4,
                          LibMath::Matrix& m)
{
    // Tested before the first write, so a short row leaves the outputs unchanged; surplus values
    // are ignored.
    if (in.size() < kBlockTransformValues)
        return false;
    size_t at = 0;
    for (int i = 1; i <= 6; ++i)
        seg[i] = in[at++];
    for (float* p : {p1, p2, p3, p4})
        for (int i = 1; i <= 3; ++i)
            p[i] = in[at++];
    LibMath::Matrix out(3, 3);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            out(r, c) = in[at++];
    m = out;
    return true;
}

} // namespace prgSxd4
