// The copy of one record in the walk's copy mode (copies, multiple copies,
// offsets, the property rewrite) and the parallel offset of a segment.
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr size_t kNameField = 8; // the name field before the transform part

float Sgn(float v)
{
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// The 12 bytes of one point (x, y, z from index 1) moved by (dx, dy).
std::string MovedPoint(const LibMath::Settings& set, const float* p, float dx, float dy)
{
    return LibMath::PackSingles6(set, p[1] + dx, p[2] + dy, p[3], 0, 0, 0).substr(0, 12);
}

} // namespace

void cModSxd1::ParallelFromDistance(float x1, float y1, float x2, float y2, float OffsetD, float& PdistX,
                                    float& PdistY)
{
    PdistX = 0;
    PdistY = 0;
    if (std::fabs(x1 - x2) < 0.0001f) {
        PdistX = OffsetD;
        return;
    }
    if (std::fabs(y1 - y2) < 0.0001f) {
        PdistY = OffsetD;
        return;
    }
    float A = 0, B = 0, C = 0;
    cGeomLib().LineEquation(x1, y1, x2, y2, A, B, C);
    if (std::fabs(A) + std::fabs(B) == 0)
        return;
    const float angle = B != 0 ? static_cast<float>(std::atan(-double(A) / B) * 180.0 / std::numbers::pi) : 90.0f;
    PdistX = LibMath::SinDeg(std::fabs(angle)) * OffsetD;
    PdistY = LibMath::CosDeg(std::fabs(angle)) * OffsetD;
}

void cModSxd1::OffsetLinePoint(float x1, float y1, float x2, float y2, float OffsetD, float x1dist, float y1dist,
                               float& dx, float& dy)
{
    float px = 0, py = 0, fx = 0, fy = 0;
    ParallelFromDistance(x1, y1, x2, y2, OffsetD, px, py);
    cGeomLib().PerpendicularFoot(x1dist, y1dist, x1, y1, x2, y2, fx, fy);
    dx = Sgn(x1dist - fx) * px;
    dy = Sgn(y1dist - fy) * py;
}

void cModSxd1::PushDrawForCopy(int16_t OffsetOn, float OffsetD, cAddString& sObjStr, const std::string& ObjIdent,
                               std::span<uint8_t> sxdarr, int32_t recordLength, int32_t recordPosition, int16_t spos,
                               int32_t apoblock, float x1dist, float y1dist, int16_t kindline, int16_t& drawtrans,
                               int16_t mhden, int32_t selcpos, const float* xyz1, const float* xyzE2,
                               const float* xyzE3, const float* xyzE4, const float* xyzE5, int16_t /*IsLine*/,
                               int16_t isBlock, int16_t IsText, int16_t BLKlen, int16_t colour)
{
    const LibMath::Settings& set = parts_.Conversion();
    cModSxd2* s2 = parts_.ModSxd2;
    cModSxd2 own(parts_);
    if (!s2)
        s2 = &own;
    const cKeloDim* dim = parts_.KeloDim;
    const bool setProperty = dim && dim->SetProperty;
    float dx = x1dist, dy = y1dist;
    if (OffsetOn != 0) {
        OffsetLinePoint(xyz1[1], xyz1[2], xyz1[4], xyz1[5], OffsetD, x1dist, y1dist, dx, dy);
        if (dx == 0 && dy == 0) {
            sObjStr.BeginAdd(); // a side point on the line: no copy
            return;
        }
        if (cModSxd* sxd = parts_.ModSxd)
            sxd->Links().SxdLine(xyz1[1] + dx, xyz1[2] + dy, xyz1[4] + dx, xyz1[5] + dy, colour);
    }
    // Live, shown, selected unless properties are being set, new; the kind.
    const std::string start{'\x01', '\x01', static_cast<char>(setProperty ? 0 : 1), '\x01',
                            static_cast<char>(static_cast<uint8_t>(kindline))};
    if (isBlock == 1)
        sObjStr.BeginAdd();
    else if (sObjStr.Length() == 0)
        sObjStr.AddString(start + ObjIdent);
    // The copy is selected, its source no longer is.
    if (!setProperty)
        prgNew1::BytePutMidArrMark(drawtrans, sxdarr, static_cast<int16_t>(selcpos), mhden);
    // A polyline's segments come one by one into the same record. They are
    // not held to the 9,600 characters of the polyline collector, which
    // counts the record's head too: a stored polyline may hold more
    // segments than that (up to 1,200 vertices), and its copy, its paste or
    // the rewrite of its properties lost its last segments without a word.
    // The copy is whole, or the commit of the copy leaves it out whole.
    s2->AddObjXYZdist2(sObjStr, xyz1, dx, dy, 0);
    if (isBlock != 1)
        return;

    // A block-like record is copied whole from its page: its transform is
    // moved in the source for the copy and then put back byte for byte.
    const size_t namePos = static_cast<size_t>(apoblock);
    const size_t partAt = namePos + kNameField;
    const auto partLen = static_cast<size_t>(BLKlen);
    if (apoblock < 1 || partAt + partLen > sxdarr.size())
        throw rt::Error(9, "copy: block part outside the page");
    const std::string saved(reinterpret_cast<const char*>(sxdarr.data()) + partAt, partLen);
    LibMath::Matrix M(3, 3);
    int16_t dim3 = 0, trans = 0, ok = 0;
    s2->GetBlockTrans(saved, M, dim3, trans, BLKlen, ok);
    if (ok == 0)
        dim3 = 3; // no transform part yet: the identity
    M(3, 1) += x1dist;
    M(3, 2) += y1dist;
    trans = 1;
    std::string text;
    std::string copy;
    try {
        SetBlockTrans(sxdarr, namePos, text, M, dim3, trans, BLKlen);
        ObjectRecord(sxdarr, recordPosition, recordLength, copy);
    } catch (...) {
        std::memcpy(sxdarr.data() + partAt, saved.data(), partLen);
        throw;
    }
    std::memcpy(sxdarr.data() + partAt, saved.data(), partLen);
    if (copy.size() < 4) {
        sObjStr.BeginAdd();
        return;
    }
    std::string body = copy.substr(3, copy.size() - 4); // without the length, "[" and "]"
    const size_t head = std::min({start.size(), body.size(), static_cast<size_t>(std::max<int16_t>(spos - 1, 0))});
    body.replace(0, head, start, 0, head);
    auto put = [&body](size_t at, const std::string& bytes) {
        if (at + bytes.size() <= body.size())
            body.replace(at, bytes.size(), bytes);
    };
    const size_t geometry = static_cast<size_t>(std::max<int16_t>(spos, 1)) - 1;
    put(geometry, sObjStr.CurString());
    if (IsText == 1) {
        const float* corners[4] = {xyzE2, xyzE3, xyzE4, xyzE5};
        for (size_t i = 0; i < 4; ++i)
            put(geometry + 60 + 12 * i, MovedPoint(set, corners[i], x1dist, y1dist));
    }
    sObjStr.BeginAdd();
    sObjStr.AddString(body);
}
