// The scroll bars: where the zoom window lies in the drawing area, on a
// fixed scale of 0 to 65536 a bar, and the user's scrolling turned into a
// new zoom window. The update quantises the window to whole scroll steps;
// the bar the user did not touch keeps its page and value until the next
// update that is not a scroll's, so that the rounding cannot make it creep.
#include "control/shell/KeloShell.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kRange = 65536;

// Every step of these routines is guarded on its own: a failing one (an
// engine call, a step whose divisor is 0 or whose result is no finite
// number) is skipped with its results left as they were.
struct Skip {};

template <class F> void Guarded(F&& f)
{
    try {
        f();
    } catch (const rt::Error&) {
    } catch (const Skip&) {
    }
}

double Div(double a, double b)
{
    if (b == 0)
        throw Skip{};
    const double r = a / b;
    if (!std::isfinite(r))
        throw Skip{};
    return r;
}

// Rounding to a whole number, halves to even; a value that fits no Long is
// a failed step.
double R(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int32_t>::max())
        throw Skip{};
    return rt::RoundHalfEven(v);
}

struct BarValues {
    int32_t max = 0, page = 0, small = 0, large = 0, value = 0;
    bool ok = true; // false: a step failed, the bar keeps its values
};

constexpr BarValues kFull{65536, 65535, 1, 2, 1, true};

} // namespace

void KeloShell::SetupScrollBars()
{
    Guarded([&] { host_.SetIndex(); });
    const int16_t style = ScrollBars_ >= 0 && ScrollBars_ <= 3 ? ScrollBars_ : 0;
    lVScrollValue = 0;
    lHScrollValue = 0;
    fSyncVBar = true;
    fSyncHBar = true;
    fFullBars = false;
    Guarded([&] {
        if (KeloScrollBars* bars = host_.Scroll1()) {
            bars->SetBars(style);
            bars->AttachTo(host_.hwnd());
        }
    });
    Guarded([&] { UpdateScrollBars(); });
    Guarded([&] { host_.NavScale(SurfaceWidth(), SurfaceHeight()); });
}

void KeloShell::UpdateScrollBars()
{
    Guarded([&] { host_.SetIndex(); });
    KeloInstance* in = host_.Instance();
    if (!in || in->Prop().AutoRedraw() == 0 || in->Dim().PauseZoomEvents)
        return;
    KeloScrollBars* bars = host_.Scroll1();
    float dminx = 0, dminy = 0, dmaxx = 0, dmaxy = 0, zx1 = 0, zy1 = 0, zx2 = 0, zy2 = 0, xStep = 0, yStep = 0;
    double W = 0, H = 0, zw = 0, zh = 0;
    bool fCorner = false;
    if (fSessionOn)
        Guarded([&] {
            host_.GetScrollData(dminx, dminy, dmaxx, dmaxy, zx1, zy1, zx2, zy2, xStep, yStep);
            LibMath::OrderRectS(dminx, dminy, dmaxx, dmaxy);
            LibMath::OrderRectS(zx1, zy1, zx2, zy2);
            W = std::fabs(double(dmaxx) - dminx);
            H = std::fabs(double(dmaxy) - dminy);
            zw = std::fabs(double(zx2) - zx1);
            zh = std::fabs(double(zy2) - zy1);
            fCorner = std::fabs(double(zx1) - dminx) < 0.000001 && std::fabs(double(dmaxy) - zy2) < 0.000001;
        });
    const bool originTopLeft = in->Prop().OriginTopLeft() != 0;

    // One bar's values; the step's u is 65536 over the area in whole steps.
    auto values = [&](double area, double window, double step, bool horizontal) {
        BarValues b;
        if (std::fabs(window - area) < 0.0001 || fCorner || !fSessionOn || fFullBars)
            return kFull;
        if (step == 0)
            return b;
        b.ok = false;
        Guarded([&] {
            const double s = std::fabs(step);
            const float u = static_cast<float>(Div(kRange, R(Div(area, s))));
            b.max = 65536;
            b.page = static_cast<int32_t>(std::max(1.0, R(u * R(Div(window, horizontal ? step : s)) - 1)));
            b.small = static_cast<int32_t>(R(u));
            b.large = b.page;
            double v = 0;
            if (horizontal) {
                v = std::fabs(double(dmaxx) - zx2) < 0.0001 ? 65536.0 - b.page
                                                             : R(u * R(Div(std::fabs(double(zx1) - dminx), step)));
            } else if (!originTopLeft) {
                v = std::fabs(double(dminy) - zy1) < 0.0001 ? 65536.0 - b.page
                                                             : R(u * R(Div(std::fabs(double(dmaxy) - zy2), s)));
            } else {
                v = R((65536.0 - b.page) - u * R(Div(std::fabs(double(dmaxy) - zy2), s)));
            }
            b.value = static_cast<int32_t>(std::max(1.0, v));
            b.ok = true;
        });
        return b;
    };
    const BarValues hv = values(W, zw, xStep, true);
    const BarValues vv = values(H, zh, yStep, false);

    bool skipH = false, skipV = false;
    if (!fFullBars && !fCorner) {
        skipH = fSyncVBar && !fSyncHBar;
        skipV = !fSyncVBar && fSyncHBar;
    }
    fSyncVBar = true;
    fSyncHBar = true;
    fFullBars = false;
    if (!bars)
        return;

    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    };
    if ((ScrollBars_ == 2 || ScrollBars_ == 3) && vv.ok) {
        Guarded([&] {
            bars->VMin(0);
            bars->VMax(vv.max);
            bars->VSmallChange(vv.small);
            bars->VLargeChange(vv.large);
        });
        if (!skipV)
            Guarded([&] {
                bars->VPage(std::min(vv.page, vv.max));
                fScrolling = true;
                Clear clear{fScrolling};
                bars->VValue(vv.value);
                if (bars->VValue() >= bars->VMax())
                    bars->VValue(bars->VMax() - 1);
                if (bars->VValue() <= bars->VMin())
                    bars->VValue(bars->VMin() + 1);
                lVScrollValue = bars->VValue();
            });
    }
    if ((ScrollBars_ == 1 || ScrollBars_ == 3) && hv.ok) {
        Guarded([&] {
            bars->HMin(0);
            bars->HMax(hv.max);
            bars->HSmallChange(hv.small);
            bars->HLargeChange(hv.large);
        });
        if (!skipH)
            Guarded([&] {
                bars->HPage(std::min(hv.page, hv.max));
                fScrolling = true;
                Clear clear{fScrolling};
                bars->HValue(hv.value);
                if (bars->HValue() >= bars->HMax())
                    bars->HValue(bars->HMax() - 1);
                if (bars->HValue() <= bars->HMin())
                    bars->HValue(bars->HMin() + 1);
                lHScrollValue = bars->HValue();
            });
    }
}

namespace {

// The window pushed back inside the area, each edge by itself: a window
// pushed against the far edge becomes narrower.
void KeepInside(float b[6], float& zx1, float& zy1, float& zx2, float& zy2)
{
    if (zx1 < b[0])
        zx1 = b[0];
    if (zy1 < b[1])
        zy1 = b[1];
    if (zx2 > b[3])
        zx2 = b[3];
    if (zy2 > b[4])
        zy2 = b[4];
}

// One scroll of a bar: the other bar is left as it is at the next update,
// the window moved to the bar's value (the edge the bar's start faces) and
// kept inside the area, the engine told. Nothing while an update or another
// scroll writes the bars.
void Scroll(KeloShell& shell, KeloShellHost& host, bool horizontal)
{
    Guarded([&] { host.SetIndex(); });
    if (shell.fScrolling)
        return;
    shell.fScrolling = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{shell.fScrolling};
    shell.fSyncVBar = !horizontal;
    shell.fSyncHBar = horizontal;
    KeloScrollBars* bars = host.Scroll1();
    KeloInstance* in = host.Instance();
    if (!bars || !in)
        return;
    Guarded([&] {
        float b[6];
        host.GetDrawingArea(b);
        float zx1 = 0, zy1 = 0, zx2 = 0, zy2 = 0;
        host.GetZoomWindow(zx1, zy1, zx2, zy2);
        if (horizontal) {
            const float W = b[3] - b[0], zw = zx2 - zx1;
            zx1 = static_cast<float>(bars->HValue() / kRange) * W + b[0];
            zx2 = zx1 + zw;
        } else {
            const float H = b[4] - b[1], zh = zy2 - zy1;
            const float share = static_cast<float>(bars->VValue() / kRange);
            if (in->Prop().OriginTopLeft() == 0) {
                zy2 = b[4] - share * H;
                zy1 = zy2 - zh;
            } else {
                zy1 = share * H + b[1];
                zy2 = zy1 + zh;
            }
        }
        KeepInside(b, zx1, zy1, zx2, zy2);
        host.SetNewZoomBounds(zx1, zx2, zy1, zy2);
    });
    Guarded([&] {
        if (horizontal)
            shell.lHScrollValue = bars->HValue();
        else
            shell.lVScrollValue = bars->VValue();
    });
}

} // namespace

void KeloShell::Scroll1_HScroll()
{
    Scroll(*this, host_, true);
}

void KeloShell::Scroll1_HChange()
{
    Scroll(*this, host_, true);
}

void KeloShell::Scroll1_VScroll()
{
    Scroll(*this, host_, false);
}

void KeloShell::Scroll1_VChange()
{
    Scroll(*this, host_, false);
}
