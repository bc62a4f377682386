// The walk's extents of a segment and the intersection snap's search among
// the candidates the pick collected.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"

#include <algorithm>
#include <array>
#include <string_view>

void cModKelo::CaseLineMinMaxXYZ(int16_t& first, float& minX, float& maxX, float& minY, float& maxY, float& minZ,
                                 float& maxZ, float x1, float y1, float z1, float x2, float y2, float z2)
{
    if (first == 0) {
        minX = maxX = x1;
        minY = maxY = y1;
        minZ = maxZ = z1;
        first = 1;
    }
    for (const auto& [x, y, z] : {std::array{x1, y1, z1}, std::array{x2, y2, z2}}) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
}

namespace {

struct Seg {
    float x1, y1, x2, y2;
};

// The segments of candidate k: its outline's sides when it has one (two or
// more whole vertices), else its own segment.
std::vector<Seg> SegmentsOf(size_t k, const std::vector<float>& x1, const std::vector<float>& y1,
                            const std::vector<float>& x2, const std::vector<float>& y2,
                            const std::vector<std::string>& outline, const LibMath::Settings& s)
{
    std::vector<Seg> out;
    if (k < outline.size() && outline[k].size() >= 16) {
        const std::string_view o = outline[k];
        const size_t n = o.size() / 8;
        auto at = [&](size_t v, size_t part) { return LibMath::Bin4ToSingle(s, o.substr(8 * v + 4 * part, 4)); };
        for (size_t v = 0; v + 1 < n; ++v)
            out.push_back({at(v, 0), at(v, 1), at(v + 1, 0), at(v + 1, 1)});
        return out;
    }
    if (k < x1.size() && k < y1.size() && k < x2.size() && k < y2.size())
        out.push_back({x1[k], y1[k], x2[k], y2[k]});
    return out;
}

} // namespace

void cModKelo::InterSectionNear(const std::vector<float>& x1, const std::vector<float>& y1,
                                const std::vector<float>& x2, const std::vector<float>& y2,
                                const std::vector<std::string>& outline, int16_t CandCount, float /*vertexCount*/,
                                float& x, float& y, int16_t& result, int16_t& other, float bx1, float bx2,
                                float by1, float by2)
{
    result = 0;
    if (CandCount < 2)
        return;
    const float minX = std::min(bx1, bx2), maxX = std::max(bx1, bx2);
    const float minY = std::min(by1, by2), maxY = std::max(by1, by2);
    const LibMath::Settings& s = parts_.Conversion();
    cGeomLib local;
    cGeomLib* geom = parts_.GeomLib;
    if (!geom)
        geom = &local;
    const auto newest = SegmentsOf(static_cast<size_t>(CandCount), x1, y1, x2, y2, outline, s);
    for (int16_t k = 1; k < CandCount; ++k) {
        for (const Seg& b : SegmentsOf(static_cast<size_t>(k), x1, y1, x2, y2, outline, s))
            for (const Seg& a : newest) {
                float px = 0, py = 0;
                int16_t kind = 0;
                geom->SegmentCrossKind(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py, kind);
                // 2 at an end, 3 across both, 4 overlapping: the segments meet.
                if (kind < 2 || px < minX || px > maxX || py < minY || py > maxY)
                    continue;
                x = px;
                y = py;
                other = k;
                result = 2;
                return;
            }
    }
}
