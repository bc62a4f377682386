#pragma once
// The 27 values that stand for an ellipse, arc or text in the property
// jobs: the first segment, the four defining points and the block
// transform of the record.

#include "control/common/LibMath.h"

#include <cstddef>
#include <vector>

namespace prgSxd4 {

inline constexpr size_t kBlockTransformValues = 27;

// out[0..26]: the segment x1, y1, z1, x2, y2, z2 (seg 1..6), the four
// points x, y, z (each 1..3), then the 3 x 3 matrix row by row. A matrix
// smaller than 3 x 3 is completed from the identity.
void PackBlockTransform(const float* seg, const float* p1, const float* p2, const float* p3, const float* p4,
                        const LibMath::Matrix& m, std::vector<float>& out);
// The reverse. False, and nothing changed, when in holds fewer than 27
// values; m becomes a 3 x 3 matrix.
bool UnpackBlockTransform(const std::vector<float>& in, float* seg, float* p1, float* p2, float* p3, float* p4,
                          LibMath::Matrix& m);

} // namespace prgSxd4
