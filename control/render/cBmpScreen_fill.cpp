// The shape fill of the back buffer, kept apart from the other forwarders:
// it links only where the painter's shape fill is built.
#include "control/render/cBmpScreen.h"

int16_t cBmpScreen::mFillPolygon(const std::vector<float>& lpPointX, const std::vector<float>& lpPointY,
                                 int32_t nCount, KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr,
                                 int32_t lBrdWidth, int16_t shBrdStyle, int16_t fIsSel, int16_t fToDel)
{
    if (!EnsureBuffer() || !BufferMode())
        return 0;
    oBMPGraph->mFillPolygon(lpPointX, lpPointY, nCount, mFillType, ShapeType, shBrdClr, lBrdWidth, shBrdStyle, fIsSel,
                            fToDel);
    return Unlocked();
}
