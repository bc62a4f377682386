// The mouse and the pick box as the record store's routines ask for them,
// answered by the drawing API layer and the engine's view.
#include "control/api/KeloLinks.h"

#include "control/api/cKeloNav.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"

namespace {

cModSxd& Sxd(cKeloNav& nav) { return NeedPart(nav.Parts().ModSxd); }

} // namespace

void KeloLinks::MousePosition(int32_t& x, int32_t& y) { nav_.GetMouseXY(x, y); }

int16_t KeloLinks::fMouseIsOver(int32_t x, int32_t y) { return nav_.fMouseIsOver(x, y) ? -1 : 0; }

void KeloLinks::GetSelectBoxBounds(float& x1, float& y1, float& x2, float& y2)
{
    Sxd(nav_).GetSelectBoxBounds(x1, y1, x2, y2);
}

void KeloLinks::SetSelectBoxBounds(float x1, float y1, float x2, float y2)
{
    Sxd(nav_).SetSelectBoxBounds(x1, y1, x2, y2);
}

void KeloLinks::GetSelectBoxData(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY, int16_t& halfSize)
{
    int16_t colour = 0, mode = 0, on = 0;
    float aspect = 0;
    Sxd(nav_).GetSelectBoxData(minX, minY, maxX, maxY, colour, mode, halfSize, on, aspect);
}

void KeloLinks::SxdMouseXY(int32_t px, int32_t py, float& x, float& y)
{
    // Pixel positions reach the view's conversion as 16-bit values.
    int16_t xm = static_cast<int16_t>(static_cast<uint16_t>(px));
    int16_t ym = static_cast<int16_t>(static_cast<uint16_t>(py));
    float flag = 0;
    Sxd(nav_).SxdMouseXY(xm, ym, x, y, flag);
}
