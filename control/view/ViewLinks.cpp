#include "control/view/ViewLinks.h"

#include "control/common/KeloEngine.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"

ViewLinks::ViewLinks(KeloInstance& instance) : in_(instance)
{
    raster_.klIndex(in_.klIndex());
    prgGlobals::oModSxd3[static_cast<size_t>(in_.klIndex())] = &raster_;
    in_.Links(this);
    in_.FastDraw(this);
}

ViewLinks::~ViewLinks()
{
    in_.Links(nullptr);
    in_.FastDraw(nullptr);
    if (prgGlobals::EntryOf(prgGlobals::oModSxd3, in_.klIndex()) == &raster_)
        prgGlobals::oModSxd3[static_cast<size_t>(in_.klIndex())] = nullptr;
}

void ViewLinks::SxdWindowSize() { in_.Store().SxdWindowSize(); }

void ViewLinks::SxdLngPoint(float x, float y, int32_t& px, int32_t& py) { in_.Store().SxdLngPoint(x, y, px, py); }

int32_t ViewLinks::ScaleWidth() { return SurfaceOf(in_.klIndex()).ScaleWidth(); }

int32_t ViewLinks::ScaleHeight() { return SurfaceOf(in_.klIndex()).ScaleHeight(); }

void ViewLinks::SxdLine(float x1, float y1, float x2, float y2, int16_t colour)
{
    in_.Store().SxdLine(x1, y1, x2, y2, colour);
}

void ViewLinks::SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style)
{
    in_.Store().SxdLineEx(x1, y1, x2, y2, colour, width, style);
}

int32_t ViewLinks::SxdSelectLine(float x1, float y1, float x2, float y2, int32_t attribute)
{
    return in_.Store().SxdSelectLine(x1, y1, x2, y2, static_cast<int16_t>(attribute)) ? -1 : 0;
}

int32_t ViewLinks::SxdSelectLine(float x1, float y1, float x2, float y2, int16_t colour, int16_t /*pixels*/)
{
    return in_.Store().SxdSelectLine(x1, y1, x2, y2, colour) ? -1 : 0;
}

int16_t ViewLinks::DrawFWidth(int16_t width) { return in_.Store2().DrawFWidth(width); }

void ViewLinks::KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t fIsSel)
{
    raster_.KeloLine(x1, y1, x2, y2, colour, fIsSel);
}

void ViewLinks::NearShowLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t pixels,
                             int16_t fIsSel)
{
    const cModSxd& s = in_.Store();
    in_.Store2().NearShowLine(pixels, fIsSel, x1, y1, x2, y2, colour, s.xminv, s.yminv, s.xmaxv, s.ymaxv);
}
