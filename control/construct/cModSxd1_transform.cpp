// The running transformation of the selection and what the walk's edit
// jobs ask of it: the matrix built once per walk, a block-like record's
// transform composed with it, the stretch of a segment's ends, a text box's
// transformed extents, the division marks of a line, the nearest cut points
// of a trim and the renewed copy of an exploded ellipse, arc or text.
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"

#include <cmath>

namespace {

// Builds the matrix of the first flag that is on; ok is the builder's flag.
void BuildRunning(cGeomLib& g, int16_t& ok, int16_t rotateon, int16_t mirroron, int16_t scaleon, int16_t moveon,
                  float theta, float RotX, float RotY, float mirX1, float mirY1, float mirX2, float mirY2,
                  float ScaleX, float ScaleY, LibMath::Matrix& m, int16_t TranformOn,
                  const LibMath::Matrix& TransArr, bool& any)
{
    int32_t aux = 0;
    any = true;
    if (rotateon == 1) {
        g.RotateMatrix(theta, RotX, RotY, ok, m, aux);
    } else if (mirroron == 1) {
        g.MirrorMatrix(mirX1, mirY1, mirX2, mirY2, ok, m, aux);
    } else if (scaleon == 1) {
        g.ScaleMatrix(ScaleX, ScaleY, RotX, RotY, ok, m, aux);
    } else if (moveon == 1) {
        g.MoveMatrix(ScaleX, ScaleY, ok, m, aux);
    } else if (TranformOn == 1) {
        // The given matrix, completed from the identity where it is smaller.
        LibMath::Matrix c(3, 3);
        LibMath::MatIdentity(c);
        for (int32_t r = 1; r <= 3 && r <= TransArr.RowsUpper(); ++r)
            for (int32_t k = 1; k <= 3 && k <= TransArr.ColsUpper(); ++k)
                c(r, k) = TransArr(r, k);
        m = c;
        ok = 1;
    } else {
        any = false;
    }
}

} // namespace

void cModSxd1::GetSxdTransFormation(int16_t& built, int16_t& ok, int16_t rotateon, int16_t mirroron, int16_t scaleon,
                                    int16_t moveon, float theta, float RotX, float RotY, float mirX1, float mirY1,
                                    float mirX2, float mirY2, float ScaleX, float ScaleY, LibMath::Matrix& mat2d,
                                    int16_t TranformOn, const LibMath::Matrix& TransArr)
{
    if (built != 0)
        return;
    built = 1;
    cGeomLib g;
    bool any = false;
    BuildRunning(g, ok, rotateon, mirroron, scaleon, moveon, theta, RotX, RotY, mirX1, mirY1, mirX2, mirY2, ScaleX,
                 ScaleY, mat2d, TranformOn, TransArr, any);
}

void cModSxd1::SetBlocksParam(std::span<uint8_t> buffer, size_t namePos, std::string& transBl, LibMath::Matrix& BLKT2,
                              int16_t& BLKdim3, int16_t& BLKtrans, int16_t BLKlen, int16_t mirroron, int16_t scaleon,
                              int16_t moveon, int16_t rotateon, float theta, float RotX, float RotY, float mirX1,
                              float mirY1, float mirX2, float mirY2, float ScaleX, float ScaleY, int16_t TranformOn,
                              const LibMath::Matrix& TransArr, int16_t& drawtrans, int16_t& NewBlRange)
{
    cModSxd2 own(parts_);
    cModSxd2* s2 = parts_.ModSxd2;
    if (!s2)
        s2 = &own;
    int16_t read = 0;
    s2->GetBlockTrans(transBl, BLKT2, BLKdim3, BLKtrans, BLKlen, read);
    if (read == 0) {
        // An insert without a transform part starts from the identity.
        BLKdim3 = 3;
        BLKtrans = 0;
    }
    cGeomLib g;
    LibMath::Matrix T(3, 3);
    LibMath::MatIdentity(T);
    int16_t ok = 0;
    bool any = false;
    BuildRunning(g, ok, rotateon, mirroron, scaleon, moveon, theta, RotX, RotY, mirX1, mirY1, mirX2, mirY2, ScaleX,
                 ScaleY, T, TranformOn, TransArr, any);
    if (any && ok == 1) {
        int16_t u = 0;
        g.MultiplyMatrices(BLKT2, T, u);
        if (u == 1)
            g.GetProductMatrix(BLKT2, u);
        BLKtrans = 1;
    }
    // A transformation that turns, shears or flips the insert's axes (a
    // rotation, a mirror, a given matrix, a scale by a negative factor)
    // leaves a box that two moved corners no longer give: the insert's box
    // is gathered anew while it is drawn.
    const bool axesKept = ok == 1 && T(1, 2) == 0 && T(2, 1) == 0 && T(1, 1) > 0 && T(2, 2) > 0;
    if (any && (rotateon == 1 || (rotateon != 1 && mirroron == 1) || !axesKept))
        NewBlRange = 1;
    SetBlockTrans(buffer, namePos, transBl, BLKT2, BLKdim3, BLKtrans, BLKlen);
    drawtrans = 1;
}

void cModSxd1::FindStretchXY(int16_t StretchOn, float selx1, float sely1, float selx2, float sely2, float x1,
                             float y1, float x2, float y2, float& xe1, float& ye1, float& xe2, float& ye2,
                             float xDist, float yDist, std::string& code)
{
    xe1 = x1;
    ye1 = y1;
    xe2 = x2;
    ye2 = y2;
    bool first = false, second = false;
    if (StretchOn == 0) {
        first = second = true;
    } else if (StretchOn == 1) {
        first = LibMath::PtInRectS(x1, y1, selx1, sely1, selx2, sely2) != 0;
        second = LibMath::PtInRectS(x2, y2, selx1, sely1, selx2, sely2) != 0;
        code = std::string(1, static_cast<char>((first ? 1 : 0) | (second ? 2 : 0)));
    } else if (StretchOn == 2) {
        const int c = code.empty() ? 0 : static_cast<uint8_t>(code[0]);
        if (c == 1 || c == 2 || c == 3) {
            first = (c & 1) != 0;
            second = (c & 2) != 0;
        }
    }
    if (first) {
        xe1 = x1 + xDist;
        ye1 = y1 + yDist;
    }
    if (second) {
        xe2 = x2 + xDist;
        ye2 = y2 + yDist;
    }
}

void cModSxd1::TransFindBoxMinMaxXY(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3, float& x4,
                                    float& y4, float& minx, float& miny, float& maxx, float& maxy,
                                    const LibMath::Matrix& M)
{
    float* xs[4] = {&x1, &x2, &x3, &x4};
    float* ys[4] = {&y1, &y2, &y3, &y4};
    for (int i = 0; i < 4; ++i)
        LibMath::TransformPoint(*xs[i], *ys[i], M);
    minx = maxx = *xs[0];
    miny = maxy = *ys[0];
    for (int i = 1; i < 4; ++i) {
        minx = std::min(minx, *xs[i]);
        maxx = std::max(maxx, *xs[i]);
        miny = std::min(miny, *ys[i]);
        maxy = std::max(maxy, *ys[i]);
    }
}

void cModSxd1::DivideLine(int16_t Oshow, std::string& ExplodeStr, float x1, float y1, float z1, float x2, float y2,
                          float z2, int16_t DivideCount, int16_t GrClr, const std::vector<std::string>& props)
{
    (void)GrClr; // the marks are shown in colour 0, whatever the pen
    if (DivideCount < 2)
        return;
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    const double n = DivideCount;
    const double dx = (double(x2) - x1) / n, dy = (double(y2) - y1) / n, dz = (double(z2) - z1) / n;
    for (int16_t k = 1; k < DivideCount; ++k) {
        const auto px = static_cast<float>(x1 + k * dx), py = static_cast<float>(y1 + k * dy);
        const auto pz = static_cast<float>(z1 + k * dz);
        if (Oshow == 0) {
            NewDrawLine(0, px, py, pz, px, py, pz, props, false);
            MakeExplodeStr(ExplodeStr, sxd.LastRec);
        }
        sxd.Links().SxdLine(px, py, px, py, 0);
    }
}

void cModSxd1::NearTrimLines(float cx1, float cy1, float cx2, float cy2, float bx1, float by1, float bx2, float by2,
                             float& olddxy1, float& olddxy2, float& chx1, float& chy1, float& chx2, float& chy2)
{
    // The trim moved one end of the copy to a cut point: for each end of
    // the line to trim, the cut point nearest to it so far is kept. A piece
    // that still starts at the line's start was cut at its end; any other
    // piece counts as cut at its start.
    auto dist = [](float ax, float ay, float bx, float by) {
        return static_cast<float>(std::hypot(double(ax) - bx, double(ay) - by));
    };
    if (cx1 == bx1 && cy1 == by1) {
        const float d = dist(cx2, cy2, bx2, by2);
        if (olddxy2 > d) {
            olddxy2 = d;
            chx2 = cx2;
            chy2 = cy2;
        }
    } else {
        const float d = dist(cx1, cy1, bx1, by1);
        if (olddxy1 > d) {
            olddxy1 = d;
            chx1 = cx1;
            chy1 = cy1;
        }
    }
}

std::string cModSxd1::ExplodeArcText(int16_t StartPos, std::span<uint8_t> buffer, int32_t position, int32_t length,
                                     size_t namePos, LibMath::Matrix& matrix, int16_t BLKdim3, int16_t& BLKtrans,
                                     int16_t BLKlen, std::string& text, int16_t ExplodeOn, int16_t layer)
{
    SetBlockTrans(buffer, namePos, text, matrix, BLKdim3, BLKtrans, BLKlen);
    std::string frame;
    ObjectRecord(buffer, position, length, frame);
    ReenableRec(StartPos, frame);
    // Length (2), "[", four status bytes, kind, then the layer byte.
    constexpr size_t layerAt = 8;
    if (ExplodeOn == 1 && frame.size() > layerAt)
        frame[layerAt] = static_cast<char>(static_cast<uint8_t>(layer));
    return frame;
}
