// The command support's helpers of the pick walk: the two-line pick, the
// outline of an ellipse for the intersection snap and its one-record
// nearest and endpoint snap.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"

#include <string_view>

// Keeps the pick point and the ends of the first two lines picked, chosen by flcnt. A third or
// later call only raises the count.
void cModKelo::NearSelct2(int16_t& flcnt, std::string& firstff, int16_t page, uint16_t offset, float& fletx1,
                          float& flety1, float& fletx2, float& flety2, float selxc, float selyc, float& flx11,
                          float& fly11, float& flx12, float& fly12, float& flx21, float& fly21, float& flx22,
                          float& fly22, float x1, float y1, float x2, float y2)
{
    if (flcnt == 0) {
        // Three bytes name the first line's record: the low byte of page, then offset with its low
        // byte first. Page 2 with offset 0x1234 gives 02 34 12.
        firstff = std::string{static_cast<char>(static_cast<uint8_t>(page)), static_cast<char>(offset & 0xFF),
                              static_cast<char>(offset >> 8)};
        fletx1 = selxc;
        flety1 = selyc;
        flx11 = x1;
        fly11 = y1;
        flx12 = x2;
        fly12 = y2;
    } else if (flcnt == 1) {
        fletx2 = selxc;
        flety2 = selyc;
        flx21 = x1;
        fly21 = y1;
        flx22 = x2;
        fly22 = y2;
    }
    ++flcnt;
}

// Draws the ellipse with the polygon recorder on, to get its outline as 8-byte vertices, x then y.
// In mode 1 the outline is tested against the pick and emptied, and mselect becomes 0 on a hit or
// 1 on a miss; in other modes the outline is left for the caller and mselect is not touched.
void cModKelo::MiniNearExpEllipse(int16_t mode, int16_t& mselect, std::string& outline, float cx, float cy,
                                  float rx, float ry, int16_t BLKtrans, const LibMath::Matrix& BLKT2,
                                  float& vertexCount, const std::vector<std::string>& props, const std::string& key)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    cModSxd2& s2 = NeedPart(parts_.ModSxd2);
    std::string unused;
    s2.SetPolygDivIsOn(2, unused);
    float fx = cx, fy = cy, aR = rx, bR = ry, nber = s.ArcResolution >= 2 ? s.ArcResolution : 72;
    float ex2 = 0, ex1 = 0, ey2 = 0, ey1 = 0;
    int16_t trans = BLKtrans, atr = 0, pax = 1, style = 0, range = 0;
    const int16_t keptVert = s2.MakeVertOn;
    // Vertex making is switched off while the outline is generated, and the caller's setting is
    // put back afterwards.
    s2.MakeVertOn = 0;
    s2.ShowPolygonEllipse(fx, fy, aR, bR, trans, BLKT2, nber, atr, pax, style, props, key, range, ex2, ex1, ey2, ey1);
    s2.MakeVertOn = keptVert;
    s2.SetPolygDivIsOn(0, outline); // the recorder off, its vertices out
    // The generator records the first vertex of each side; the ring is
    // closed here so that its last side takes part too.
    if (outline.size() >= 16)
        outline += outline.substr(0, 8);
    // The closing vertex is counted: four recorded vertices grow from 32 to 40 bytes, giving a
    // count of 5 and four sides.
    vertexCount = static_cast<float>(outline.size() / 8);
    if (mode != 1)
        return;
    mselect = 1;
    const LibMath::Settings& cp = parts_.Conversion();
    const std::string_view o = outline;
    // Vertices count from 0 here, and part is 0 for x or 1 for y: the y of vertex 2 is at byte 20.
    auto at = [&](size_t v, size_t part) { return LibMath::Bin4ToSingle(cp, o.substr(8 * v + 4 * part, 4)); };
    // Comparing v + 1 with the count, rather than subtracting 1 from it, keeps an empty outline
    // from wrapping around; the loop is then skipped and mselect stays 1.
    for (size_t v = 0; v + 1 < outline.size() / 8; ++v) {
        if (s.SxdSelectLine(at(v, 0), at(v, 1), at(v + 1, 0), at(v + 1, 1), 0)) {
            mselect = 0;
            break;
        }
    }
    outline.clear();
}

void cModKelo::SelectMthNear1(float& bx1, float& by1, float& bx2, float& by2, float& selxc, float& selyc,
                              float sx1, float sy1, float sx2, float sy2, int16_t& mselect, float cx, float cy,
                              float rx, float ry, int16_t BLKtrans, const LibMath::Matrix& BLKT2, float& vertexCount,
                              const std::vector<std::string>& props)
{
    LibMath::CopyRect4(bx1, by1, bx2, by2, sx1, sy1, sx2, sy2);
    std::string outline;
    MiniNearExpEllipse(1, mselect, outline, cx, cy, rx, ry, BLKtrans, BLKT2, vertexCount, props, std::string());
    // A miss on the outline falls back to the middle of the box: corners 0, 0 and 10, 4 give 5, 2.
    // mselect is 0 on return either way, so the caller cannot tell the two cases apart by it.
    if (mselect == 1) {
        mselect = 0;
        selxc = (bx1 + bx2) / 2;
        selyc = (by1 + by2) / 2;
    }
}
