#include "control/store/prgSxd4_store.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd.h"

#include <cmath>
#include <utility>

namespace prgSxd4 {

namespace {

bool PropertiesOn(int32_t klIndex)
{
    cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, klIndex);
    return dim && dim->Properties_On;
}

constexpr size_t kPropertyLimit = 16000;

// Rounds one value to its step; True when it changed.
bool RoundOne(float& v, float step)
{
    if (step == 0 || !std::isfinite(v))
        return false;
    const double s = step;
    const double c = std::floor(static_cast<double>(v) / s) * s;
    const double d = c + s;
    const double x = v;
    if (x == c || x == d)
        return false;
    const double r = std::fabs(x - c) < std::fabs(d - x) ? c : d;
    const auto nv = static_cast<float>(r);
    const bool changed = nv != v;
    v = nv;
    return changed;
}

} // namespace

std::string AllSelectMarker() { return std::string("\x00\xFF\xFF", 3); }

int32_t PropertiesLength(const std::vector<std::string>& props, int32_t klIndex)
{
    if (!PropertiesOn(klIndex))
        return 0;
    int32_t total = 0;
    for (size_t i = 1; i < props.size(); ++i)
        total += static_cast<int32_t>(props[i].size()) + 3;
    return total;
}

void AddRecordProperties(cAddString& builder, const std::vector<std::string>& props, int32_t klIndex)
{
    if (!PropertiesOn(klIndex))
        return;
    const std::string endMark(2, '\0');
    std::string part;
    for (size_t i = 1; i < props.size(); ++i) {
        if (static_cast<size_t>(builder.Length()) + props[i].size() > kPropertyLimit) {
            builder.AddString(endMark);
            return;
        }
        part = "*" + props[i] +
               LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(props[i].size() + 1))) + part;
    }
    // The part goes whole or not at all: when the record with all of it
    // would pass the builder, only the end mark is written.
    if (!builder.AddString(endMark + part))
        builder.AddString(endMark);
}

void DefaultPenValues(int16_t& colour, int16_t& width, int16_t& lineStyle, int16_t& pointStyle, int16_t& layer,
                      int32_t klIndex)
{
    if (cKeloProp* prop = prgGlobals::EntryOf(prgGlobals::oKeloProp, klIndex)) {
        if (colour == -1)
            colour = prop->ColorPenIndex();
        if (width == -1)
            width = prop->WidthPen();
        if (lineStyle == -1)
            lineStyle = prop->LineStyle();
        if (pointStyle == -1)
            pointStyle = prop->PointStyle();
        if (layer == -1)
            layer = prop->LayerPen();
    }
    auto inByte = [](int16_t v) { return v >= 0 && v <= 255; };
    if (width < 1 || width > 255)
        width = 1;
    for (int16_t* v : {&lineStyle, &pointStyle, &layer, &colour})
        if (!inByte(*v))
            *v = 0;
}

std::string MakeTextFontString(int32_t style, int16_t italic, int16_t underline, int16_t strikeOut, int16_t bold,
                               int32_t charSet)
{
    const std::string b1(1, '\x01'), b2(1, '\x02');
    auto flag = [](int16_t v) { return std::string(v == -1 ? "1" : "0"); };
    if (style < 1 || style > 255)
        style = 1;
    cAddString s;
    s.Add6Strings(b1, b2, std::to_string(style), b2, flag(italic), b2);
    s.Add6Strings(flag(underline), b2, flag(strikeOut), b2, flag(bold), b2);
    s.Add3Strings(std::to_string(charSet), b2, b1);
    return s.CurString();
}

bool RoundToStep(float& x, float& y, float stepX, float stepY)
{
    const bool cx = RoundOne(x, stepX);
    const bool cy = RoundOne(y, stepY);
    return cx || cy;
}

bool SnapToGrid(float& x, float& y, int32_t klIndex)
{
    cKeloProp* prop = prgGlobals::EntryOf(prgGlobals::oKeloProp, klIndex);
    if (!prop || prop->SnapOn() != -1)
        return false;
    if (prop->SnapStepX() == 0 || prop->SnapStepY() == 0) {
        // A zero step switches snapping off for the instance.
        prop->SnapStepX(0);
        prop->SnapStepY(0);
        prop->SnapOn(0);
        return false;
    }
    float nx = x, ny = y;
    if (!RoundToStep(nx, ny, prop->SnapStepX(), prop->SnapStepY()))
        return false;
    x = nx;
    y = ny;
    return true;
}

bool SnapStretchBox(KeloStretch_t& box, int32_t klIndex)
{
    cKeloProp* prop = prgGlobals::EntryOf(prgGlobals::oKeloProp, klIndex);
    if (!prop || prop->SnapOn() != -1)
        return false;
    float n1x = box.xNewMin, n1y = box.yNewMin, n2x = box.xNewMax, n2y = box.yNewMax;
    SnapToGrid(n1x, n1y, klIndex);
    SnapToGrid(n2x, n2y, klIndex);
    const double dw = (static_cast<double>(box.xNewMax) - box.xNewMin) - (static_cast<double>(box.xOldMax) - box.xOldMin);
    const double dh = (static_cast<double>(box.yNewMax) - box.yNewMin) - (static_cast<double>(box.yOldMax) - box.yOldMin);
    if (std::fabs(dw) > 0.0001 || std::fabs(dh) > 0.0001) {
        bool any = false;
        if (box.xNewMin != box.xOldMin) {
            box.xNewMin = n1x;
            any = true;
        }
        if (box.yNewMin != box.yOldMin) {
            box.yNewMin = n1y;
            any = true;
        }
        if (box.xNewMax != box.xOldMax) {
            box.xNewMax = n2x;
            any = true;
        }
        if (box.yNewMax != box.yOldMax) {
            box.yNewMax = n2y;
            any = true;
        }
        if (!any)
            return false;
    } else {
        const float dx = box.xNewMin - box.xOldMin;
        const float dy = box.yNewMin - box.yOldMin;
        const float w = std::fabs(box.xOldMax - box.xOldMin);
        const float h = std::fabs(box.yOldMax - box.yOldMin);
        if (dx < 0) {
            box.xNewMin = n1x;
            box.xNewMax = n1x + w;
        } else if (dx > 0) {
            box.xNewMax = n2x;
            box.xNewMin = n2x - w;
        }
        if (dy < 0) {
            box.yNewMin = n1y;
            box.yNewMax = n1y + h;
        } else if (dy > 0) {
            box.yNewMax = n2y;
            box.yNewMin = n2y - h;
        }
        if (dx == 0 && dy == 0)
            return false;
    }
    LibMath::OrderRectS(box.xNewMin, box.yNewMin, box.xNewMax, box.yNewMax);
    return true;
}

void GetScreenMetrics(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2, int32_t& xminv, int32_t& yminv,
                      int32_t& xmaxv, int32_t& ymaxv, int32_t klIndex)
{
    cModSxd* sxd = prgGlobals::EntryOf(prgGlobals::oModSxd, klIndex);
    const int32_t w = sxd ? sxd->Links().ScaleWidth() : 0;
    const int32_t h = sxd ? sxd->Links().ScaleHeight() : 0;
    tx1 = 0;
    ty1 = 0;
    // Halves go to the even neighbour, as the runtime rounded.
    tx2 = static_cast<int32_t>(std::nearbyint(w / 8.0));
    ty2 = static_cast<int32_t>(std::nearbyint(h / 8.0));
    xminv = 0;
    yminv = 0;
    xmaxv = w;
    ymaxv = h;
}

void EnsureMinMaxSpan(float& maxX, float& minX, float& maxY, float& minY, float& maxZ, float& minZ)
{
    for (auto [mx, mn] : {std::pair<float*, float*>{&maxX, &minX}, {&maxY, &minY}, {&maxZ, &minZ}}) {
        if (!(*mx > *mn))
            std::swap(*mx, *mn);
        if (std::fabs(*mx - *mn) < 0.0001f) {
            *mx += 10;
            *mn -= 10;
        }
    }
}

} // namespace prgSxd4
