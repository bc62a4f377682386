#include "control/view/ViewLinks.h"

#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

ViewLinks::ViewLinks(KeloInstance& instance) : in_(instance)
{
    in_.Links(this);
    in_.FastDraw(this);
}

ViewLinks::~ViewLinks()
{
    in_.Links(nullptr);
    in_.FastDraw(nullptr);
}

void ViewLinks::SxdWindowSize() { in_.Store().SxdWindowSize(); }

void ViewLinks::SxdLngPoint(float x, float y, int32_t& px, int32_t& py) { in_.Store().SxdLngPoint(x, y, px, py); }
