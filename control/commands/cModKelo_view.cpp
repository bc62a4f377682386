// The view's screen layout and the drawing mode of the crosshair.
#include "control/commands/cModKelo.h"

#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"
#include "control/store/prgSxd4_store.h"

#include <cmath>

void cModKelo::CalcSxdScreen(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2, float& horind, int32_t& xminv,
                             int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv, int32_t& scrwx, int32_t& scrwy,
                             int32_t& minscrx, int32_t& minscry)
{
    prgSxd4::GetScreenMetrics(tx1, ty1, tx2, ty2, xminv, yminv, xmaxv, ymaxv, klIndex());
    // horind is the caller's variable, so a zero is replaced there too, and the division below
    // never sees it.
    if (horind == 0)
        horind = 1;
    // Halves go to the even neighbour, as the runtime rounded.
    const double w = std::nearbyint(static_cast<double>(xmaxv - xminv) / horind);
    // A cast of a value beyond the int32_t range is undefined, so an overflowing or NaN width
    // becomes 0.
    scrwx = std::fabs(w) < 2147483647.0 ? static_cast<int32_t>(w) : 0;
    scrwy = ymaxv - yminv;
    minscrx = xminv;
    const cKeloProp* prop = parts_.KeloProp;
    // With a top-left origin the vertical start is yminv; otherwise, or when KeloProp is null, it
    // is yminv + scrwy, which equals ymaxv.
    minscry = prop && prop->OriginTopLeft() != 0 ? yminv : yminv + scrwy;
}

void cModKelo::OverwriteDrawMode(int16_t mode)
{
    if (mode != 0 && mode != 1)
        return;
    NeedPart(parts_.KeloDim).CrossHairOn = mode == 1;
    SurfaceOf(parts_).DrawMode(mode == 1 ? 10 : 13);
}
