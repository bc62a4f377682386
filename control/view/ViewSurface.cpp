/*
 * Keeps one control's drawing state (size, raster operation, colour, pen, DC) and sends each
 * device primitive to one of two painters. The setters store a value here and push it to both the
 * back buffer and the screen painter, so either can take the next call. Every primitive passes its
 * painter call as a lambda to Draw, which decides whether to draw and where. Binding a DC also
 * recomputes the pixel resolution from the device and, for the surface's own DC, from the zoom.
 */
#include "control/view/ViewSurface.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cBmpScreen.h"
#include "control/render/cGraphics.h"
#include "control/store/cModSxd.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cmath>

ViewSurface::ViewSurface(KeloInstance& instance) : in_(instance) {}

void ViewSurface::ScaleWidth(int32_t value)
{
    // The painters get the clamped value, not the argument: 5 arrives as 12 in all three places.
    ScaleWidth_ = std::max(value, 12);
    in_.BackBuffer().ScaleWidth(ScaleWidth_);
    in_.Painter().ScaleWidth(ScaleWidth_);
}

void ViewSurface::ScaleHeight(int32_t value)
{
    ScaleHeight_ = std::max(value, 12);
    in_.BackBuffer().ScaleHeight(ScaleHeight_);
    in_.Painter().ScaleHeight(ScaleHeight_);
}

void ViewSurface::DrawMode(int32_t value)
{
    DrawMode_ = value;
    in_.BackBuffer().DrawMode(value);
    in_.Painter().DrawMode(value);
}

void ViewSurface::ForeColor(int32_t value)
{
    // An unchanged value is not forwarded. A first call with the default 0 therefore sends nothing
    // to the painters.
    if (value == ForeColor_)
        return;
    ForeColor_ = value;
    in_.BackBuffer().ForeColor(value);
    in_.Painter().ForeColor(value);
}

void ViewSurface::pWidth(int32_t value)
{
    if (value == pWidth_)
        return;
    pWidth_ = value;
    in_.BackBuffer().pWidth(value);
    in_.Painter().pWidth(value);
}

void ViewSurface::DrawStyle(int32_t value)
{
    if (value == DrawStyle_)
        return;
    DrawStyle_ = value;
    in_.BackBuffer().DrawStyle(value);
    in_.Painter().DrawStyle(value);
}

void ViewSurface::hDC(int32_t value)
{
    // Must be set before SetPixelRes, which compares its argument with hDC_ to recognise the
    // surface's own DC.
    hDC_ = value;
    in_.BackBuffer().hDC(value);
    in_.Painter().hDC(value);
    SetPixelRes(value);
}

// Works out the width in device pixels of a pen given in millimetres. Each early return either
// leaves the old resolution in place or stores one that needs no zoom factor.
void ViewSurface::SetPixelRes(int32_t& hdc)
{
    const float pw = in_.Prop().PixelWidth_MM();
    if (pw == 0)
        return;
    // Millimetres to pixels at 25.4 mm per inch: 0.25 mm at 96 dpi gives about 0.94.
    float res = pw * static_cast<float>(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSX)) / 25.4f;
    // A device that reports no dpi gives 0 here, so the surface's own DC is asked instead.
    if (res == 0)
        res = pw * static_cast<float>(gdi::GetDeviceCaps(hDC_, gdi::LOGPIXELSX)) / 25.4f;
    if (!in_.Dim().DrawingBMPOn)
        return;
    // Another device that is not a metafile takes the plain resolution; the surface's own DC and
    // metafiles go on to the zoom scaling.
    if (hdc != hDC_ && gdi::GetDeviceCaps(hdc, gdi::TECHNOLOGY) != gdi::DT_METAFILE) {
        PixelResolution_ = res;
        return;
    }
    if (in_.Prop().ShowRealPixelWidth() == 0) {
        PixelResolution_ = 0;
        return;
    }
    float zx1 = 0, zx2 = 0, zy1 = 0, zy2 = 0, ax1 = 0, ax2 = 0, ay1 = 0, ay2 = 0, az1 = 0, az2 = 0;
    in_.Store().GetZoomBounds(zx1, zx2, zy1, zy2);
    in_.Store().GetKeloBounds(ax1, ax2, ay1, ay2, az1, az2);
    const float zoomExtent = std::max(std::fabs(zx2 - zx1), std::fabs(zy2 - zy1));
    const float areaExtent = std::max(std::fabs(ax2 - ax1), std::fabs(ay2 - ay1));
    // The longer sides are compared. An area 200 wide zoomed to 50 gives a factor of 4, so 0.94
    // becomes about 3.8; a zero zoom extent gives 1 and avoids the division.
    PixelResolution_ = res * (zoomExtent != 0 ? std::fabs(areaExtent / zoomExtent) : 1.0f);
}

void ViewSurface::SingleToLong(float x, float y, int32_t& px, int32_t& py) { in_.Store().SxdLngPoint(x, y, px, py); }

void ViewSurface::Cls()
{
    // Runs even when the clearing below is held back by the freeze or by AutoRedraw.
    in_.RedrawMem().DeleteAllData();
    const cKeloDim& dim = in_.Dim();
    if (dim.FreezeDraw || (DrawMode_ == gdi::R2_COPYPEN && in_.Prop().AutoRedraw() == 0))
        return;
    std::string tile = in_.Prop().TilePictureFile();
    cBmpScreen& back = in_.BackBuffer();
    back.hDC(hDC_);
    back.ScaleHeight(ScaleHeight_);
    back.ScaleWidth(ScaleWidth_);
    back.DrawMode(DrawMode_);
    // The screen painter clears only when bitmap drawing is off or the back buffer's Cls returns
    // false.
    if (dim.DrawingBMPOn && back.Cls(tile))
        return;
    in_.Painter().Cls(tile);
}

// The lambda must compile for both painters, hence the auto& parameters in the callers. The result
// -1 means the call was passed on, not that the painter succeeded; 0 means nothing was called.
template <class F> int16_t ViewSurface::Draw(F&& draw)
{
    if (in_.Dim().FreezeDraw)
        return 0;
    // AutoRedraw 0 holds back copy-pen drawing only; other modes still reach the screen painter.
    // Copy pen goes there too while bitmap drawing is off.
    if (DrawMode_ == gdi::R2_COPYPEN) {
        if (in_.Prop().AutoRedraw() == 0)
            return 0;
        if (in_.Dim().DrawingBMPOn) {
            draw(in_.BackBuffer());
            return -1;
        }
    }
    draw(in_.Painter());
    return -1;
}

int16_t ViewSurface::mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    // Capturing by reference is sound because Draw runs the lambda before it returns.
    return Draw([&](auto& p) { p.mLine(x1, y1, x2, y2, atr, fIsSel); });
}

int16_t ViewSurface::mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    // Only the end point is passed, so the start depends on the painter that receives the call.
    return Draw([&](auto& p) { p.mLineTo(x2, y2, atr, fIsSel); });
}

int16_t ViewSurface::mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel)
{
    return Draw([&](auto& p) { p.mCircle(x11, y11, aR, atr, fIsSel); });
}

int16_t ViewSurface::mNoFilledCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel)
{
    return Draw([&](auto& p) { p.mNoFilledCircle(x11, y11, aR, atr, fIsSel); });
}

int16_t ViewSurface::mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel,
                                  int16_t fillatr)
{
    return Draw([&](auto& p) { p.mCircleSolid(x11, y11, aR, atr, fIsSel, fillatr); });
}

int16_t ViewSurface::mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel)
{
    return Draw([&](auto& p) { p.mEllipse(x11, y11, aR, bR, atr, fIsSel); });
}

int16_t ViewSurface::mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                                   int16_t fillatr)
{
    return Draw([&](auto& p) { p.mEllipseSolid(x11, y11, aR, bR, atr, fIsSel, fillatr); });
}

int16_t ViewSurface::mPlayWidthLine(const std::vector<int32_t>& xV, const std::vector<int32_t>& yV, int16_t atr,
                                    int16_t iPaxos, int16_t fIsSel)
{
    return Draw([&](auto& p) { p.mPlayWidthLine(xV, yV, atr, iPaxos, fIsSel); });
}

int16_t ViewSurface::mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel)
{
    return Draw([&](auto& p) { p.mPSet(x11, y11, atr, fIsSel); });
}

int16_t ViewSurface::mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos,
                           int32_t lTxtHeight, int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight,
                           int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int16_t atr,
                           int16_t fIsSel, int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2)
{
    // Both strings go on as non-const references, so the painter could alter the caller's copies;
    // a held-back call leaves them untouched.
    return Draw([&](auto& p) {
        p.mText(sText, sFontName, xPos, yPos, lTxtHeight, lTxtWidth, lTxtEscapement, lTxtWeight, fItalic,
                fUnderline, fStrikeOut, lCharSet, atr, fIsSel, wFormat, bx1, by1, bx2, by2);
    });
}
