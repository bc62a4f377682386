// Points and segments appended to the record builder of a copy.
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"

namespace {

constexpr int32_t kPolylineChars = 9600; // a polyline record holds at most 400 segments

} // namespace

// Coordinates sit in xyz[1] to xyz[3]; element 0 is never read, so the array must hold at least
// four floats.
void cModSxd2::AddObjXYZdist(cAddString& builder, const float* xyz, float dx, float dy, float dz)
{
    builder.AddString(LibMath::PackSingles3(parts_.Conversion(), xyz[1] + dx, xyz[2] + dy, xyz[3] + dz));
}

void cModSxd2::AddObjXYZdist2(cAddString& builder, const float* xyz, float dx, float dy, float dz)
{
    builder.AddString(LibMath::PackSingles6(parts_.Conversion(), xyz[1] + dx, xyz[2] + dy, xyz[3] + dz,
                                            xyz[4] + dx, xyz[5] + dy, xyz[6] + dz));
}

void cModSxd2::AddInPolylineAddstr(cAddString& builder, float x1, float y1, float z1, float x2, float y2, float z2,
                                   int16_t& ok)
{
    const std::string segment = LibMath::PackSingles6(parts_.Conversion(), x1, y1, z1, x2, y2, z2);
    // The length is tested first, so a segment that would pass the limit never reaches AddString.
    // At 9600 / 400 = 24 characters a segment, the 400th in an empty builder just fits and the
    // 401st gives 0.
    ok = builder.Length() + static_cast<int32_t>(segment.size()) <= kPolylineChars && builder.AddString(segment)
             ? int16_t(1)
             : int16_t(0);
}
