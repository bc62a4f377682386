#include "control/view/ViewLinks.h"

#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"

ViewLinks::ViewLinks(KeloInstance& instance) : in_(instance), painter_(instance)
{
    in_.Links(this);
    in_.FastDraw(this);
    in_.Store2().Painter(&painter_);
}

ViewLinks::~ViewLinks()
{
    in_.Links(nullptr);
    in_.FastDraw(nullptr);
    in_.Store2().Painter(nullptr);
}

void ViewLinks::SxdWindowSize() { in_.Store().SxdWindowSize(); }

void ViewLinks::SxdLngPoint(float x, float y, int32_t& px, int32_t& py) { in_.Store().SxdLngPoint(x, y, px, py); }

void ViewLinks::DrawStyleShape(const std::vector<float>& x, const std::vector<float>& y, int16_t colour, int16_t width,
                               int16_t lineStyle, int16_t transform, const LibMath::Matrix& matrix, int16_t shape,
                               int16_t closed, int16_t& result)
{
    result = in_.Store2().DrawStyleShape(x, y, colour, width, lineStyle, transform, matrix, shape, closed);
}

// The builder is the store's own, which the side writer appends to.
void ViewLinks::MakeShowPolygon(cAddString& /*builder*/, int16_t boxOn, float x1, float y1, float x2, float y2,
                                float radius, int16_t vertexCount)
{
    int16_t colour = 0;
    in_.Store2().MakeShowPolygon(boxOn, 1, x1, y1, x2, y2, radius, vertexCount, colour, {}, std::string());
}
