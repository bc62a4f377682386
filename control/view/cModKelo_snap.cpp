// The walk's extents of a segment and the intersection snap's search among
// the candidates the pick collected.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

void cModKelo::CaseLineMinMaxXYZ(int16_t& first, float& minX, float& maxX, float& minY, float& maxY, float& minZ,
                                 float& maxZ, float x1, float y1, float z1, float x2, float y2, float z2)
{
    for (const auto& [x, y, z] : {std::array{x1, y1, z1}, std::array{x2, y2, z2}}) {
        // A point of a damaged record that is no number, or infinite, would
        // leave extents no zoom can show: it is left out.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            continue;
        if (first == 0) {
            minX = maxX = x;
            minY = maxY = y;
            minZ = maxZ = z;
            first = 1;
        }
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
// more whole vertices), else its own segment; none when the arrays do not
// hold it. Read in place, one side at a time.
class SegmentsOf {
public:
    SegmentsOf(size_t k, const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
               const std::vector<float>& y2, const std::vector<std::string>& outline, const LibMath::Settings& s)
        : s_(s)
    {
        if (k < outline.size() && outline[k].size() >= 16) {
            poly_ = outline[k];
            count_ = poly_.size() / 8 - 1;
        } else if (k < x1.size() && k < y1.size() && k < x2.size() && k < y2.size()) {
            own_ = {x1[k], y1[k], x2[k], y2[k]};
            count_ = 1;
        }
    }
    size_t Count() const { return count_; }
    Seg At(size_t j) const
    {
        if (poly_.empty())
            return own_;
        return {Real(j, 0), Real(j, 1), Real(j + 1, 0), Real(j + 1, 1)};
    }

private:
    float Real(size_t v, size_t part) const { return LibMath::Bin4ToSingle(s_, poly_.substr(8 * v + 4 * part, 4)); }
    const LibMath::Settings& s_;
    std::string_view poly_;
    Seg own_{};
    size_t count_ = 0;
};

// Whether the segment's box, widened by margin, meets the box: a crossing
// that lies on the segment and in the box needs it.
bool SnapSegmentMeetsBox(const Seg& g, float minX, float minY, float maxX, float maxY, float margin)
{
    return std::max(g.x1, g.x2) + margin >= minX && std::min(g.x1, g.x2) - margin <= maxX &&
           std::max(g.y1, g.y2) + margin >= minY && std::min(g.y1, g.y2) - margin <= maxY;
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
    // The crossing test takes a point up to a ten-thousandth off a segment
    // as on it: pairs whose boxes cannot hold such a point in the pick box
    // are passed over before any crossing is worked out.
    const float margin = 1e-3f + 1e-6f * std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY),
                                                   std::fabs(maxY)});
    const LibMath::Settings& s = parts_.Conversion();
    cGeomLib local;
    cGeomLib* geom = parts_.GeomLib;
    if (!geom)
        geom = &local;
    std::vector<Seg> newest;
    const SegmentsOf tested(static_cast<size_t>(CandCount), x1, y1, x2, y2, outline, s);
    for (size_t j = 0; j < tested.Count(); ++j)
        if (const Seg a = tested.At(j); SnapSegmentMeetsBox(a, minX, minY, maxX, maxY, margin))
            newest.push_back(a);
    if (newest.empty())
        return;
    // The first pair that meets in the pick box gives the point.
    auto meets = [&](const Seg& b, int16_t k) {
        if (!SnapSegmentMeetsBox(b, minX, minY, maxX, maxY, margin))
            return false;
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
            return true;
        }
        return false;
    };
    const size_t held = std::min({x1.size(), y1.size(), x2.size(), y2.size()});
    for (int16_t k = 1; k < CandCount; ++k) {
        const auto at = static_cast<size_t>(k);
        if (at < outline.size() && outline[at].size() >= 16) {
            const SegmentsOf cutting(at, x1, y1, x2, y2, outline, s);
            for (size_t j = 0; j < cutting.Count(); ++j)
                if (meets(cutting.At(j), k))
                    return;
        } else if (at < held && meets({x1[at], y1[at], x2[at], y2[at]}, k)) {
            return;
        }
    }
}
