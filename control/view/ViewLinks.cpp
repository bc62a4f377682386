#include "control/view/ViewLinks.h"

#include "control/instance/KeloInstance.h"
#include "control/common/prgNew1.h"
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

void ViewLinks::ShowObjects() { in_.Store().ShowObjects(0); }

void ViewLinks::MakeSelectStr(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi, int16_t seladd,
                              std::string& selectStr, std::string& work, int32_t& bncnrt)
{
    int32_t count = 0;
    prgNew1::MakeSelectStr(selecton, clippos, selpos, nowi, in_.Store().sxdarr, selectStr, count, work, seladd,
                           bncnrt);
}
