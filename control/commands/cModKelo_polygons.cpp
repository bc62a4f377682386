// What the outline painters ask of the command support: the vertex
// collector of the measuring and vertex commands and the four-corner box.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

// Grows a chain of points from the segments handed in, one point per call after the first. The
// points are packed as pairs of singles, 4 bytes each, so a point takes 8 bytes. MakeVertOn 2
// means the chain broke, and further calls then do nothing.
void cModKelo::AddInVertexSel(int16_t& MakeVertOn, std::string& vertices, int16_t /*VRec*/, float x1, float y1,
                              float x2, float y2)
{
    if (MakeVertOn == 2)
        return;
    const LibMath::Settings& s = parts_.Conversion();
    // The first segment gives both its ends, in the order received.
    if (vertices.empty()) {
        vertices = LibMath::PackSingles4(s, x1, y1, x2, y2);
        return;
    }
    // P, the point before the last, and Q, the last; on a one-point
    // selection P is that point and Q reads as (0, 0).
    std::string tail = vertices.size() >= 16 ? vertices.substr(vertices.size() - 16) : vertices;
    tail.resize(16, '\0');
    const std::string_view t(tail);
    const float ax = LibMath::Bin4ToSingle(s, t.substr(0, 4)), ay = LibMath::Bin4ToSingle(s, t.substr(4, 4));
    const float bx = LibMath::Bin4ToSingle(s, t.substr(8, 4)), by = LibMath::Bin4ToSingle(s, t.substr(12, 4));
    auto exact = [&](float x, float y) { return (x == ax && y == ay) || (x == bx && y == by); };
    auto near = [&](float x, float y) {
        return LibMath::SamePoint4(x, y, ax, ay) != 0 || LibMath::SamePoint4(x, y, bx, by) != 0;
    };
    // Exact matches of either end are tried before near ones, so that a close neighbour does not
    // win over the true joint. The end that did not match is the new point: with P (0, 0) and Q
    // (10, 0), the segment (10, 5) to (10, 0) matches Q by its second end and adds (10, 5).
    if (exact(x1, y1)) {
        vertices += LibMath::PackSingles2(s, x2, y2);
    } else if (exact(x2, y2)) {
        vertices += LibMath::PackSingles2(s, x1, y1);
    } else if (near(x1, y1)) {
        vertices += LibMath::PackSingles2(s, x2, y2);
    } else if (near(x2, y2)) {
        vertices += LibMath::PackSingles2(s, x1, y1);
    } else {
        // A segment touching neither point drops the whole chain, not just itself.
        MakeVertOn = 2;
        vertices.clear();
        if (cModSxd* sxd = parts_.ModSxd; sxd && sxd->HasLinks())
            sxd->Links().ShowMessage(29);
    }
}

// ekind 0 only paints the four sides, 1 only stores them as separate lines, and 2 paints them and
// stores one polyline. atr serves the painting and sProperties the polyline alone.
void cModKelo::ShowSaveParallilogrammo(int16_t ekind, float x1, float y1, float x2, float y2, float x3, float y3,
                                       float x4, float y4, int16_t atr, const std::vector<std::string>& sProperties)
{
    // The first corner is repeated at the end so that side i always runs from i to i + 1 and the
    // fourth closes the box.
    const float x[5] = {x1, x2, x3, x4, x1}, y[5] = {y1, y2, y3, y4, y1};
    if (ekind == 0 || ekind == 2) {
        PainterCalls& p = NeedPart(parts_.ModSxd2).Painter();
        for (int i = 0; i < 4; ++i)
            p.SxdLine(x[i], y[i], x[i + 1], y[i + 1], atr);
    }
    if (ekind == 2) {
        const LibMath::Settings& s = parts_.Conversion();
        std::string poly;
        // Each side is packed with both its ends and z 0, so each corner appears twice: 24 singles
        // for the box.
        for (int i = 0; i < 4; ++i)
            poly += LibMath::PackSingles6(s, x[i], y[i], 0, x[i + 1], y[i + 1], 0);
        NeedPart(parts_.ModSxd1).NewDrawPolyLine(3, poly, sProperties);
    } else if (ekind == 1) {
        cModSxd1& s1 = NeedPart(parts_.ModSxd1);
        for (int i = 0; i < 4; ++i)
            s1.WriteLinesPoints(x[i], y[i], 0, x[i + 1], y[i + 1], 0);
    }
}
