// The line renderer's copy of the view box, the shown window and the
// selection box.
#include "control/store/cModSxd2.h"

void cModSxd2::PassMinScrView(int32_t xminv, int32_t xmaxv, int32_t yminv, int32_t ymaxv, float minx, float miny,
                              float maxx, float maxy)
{
    xminv1 = xminv;
    xmaxv1 = xmaxv;
    yminv1 = yminv;
    ymaxv1 = ymaxv;
    minx1 = minx;
    miny1 = miny;
    maxx1 = maxx;
    maxy1 = maxy;
}

void cModSxd2::passelxym(float x1, float x2, float y1, float y2, int16_t onlyCircle)
{
    selx1m = x1;
    selx2m = x2;
    sely1m = y1;
    sely2m = y2;
    OnlyCircleOn = onlyCircle;
}
