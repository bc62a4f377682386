// Segments appended to a polyline text by the walk's edit jobs (Pedit, the
// ordered vertex selection, the explode of a block's polylines).
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"

void cModSxd2::AddInPolyline(std::string& text, float x1, float y1, float z1, float x2, float y2, float z2,
                             int16_t& ok)
{
    // 4000 and 9600: a polyline record holds at most 400 segments.
    addinselstr(text, LibMath::PackSingles6(parts_.Conversion(), x1, y1, z1, x2, y2, z2), 4000, 9600,
                ok);
}
