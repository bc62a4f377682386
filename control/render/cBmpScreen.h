// The back buffer of a control instance's view: a memory DC with a bitmap
// of the drawing area, compatible with the control's window DC, and an
// inner painter bound to it. While the view is rebuilt the drawing API
// sends each primitive here first; Redraw copies the finished picture to
// the window in one blit.
//
// The buffer takes primitives (Take) only in the grid mode
// (cKeloProp.GridMaskPen) and in copy-pen mode (13). Take returns -1 while
// the buffer is unlocked (cleared and not yet shown: the window is not drawn
// on) and 0 otherwise (the caller draws on the window as well).
#pragma once

#include "control/common/KeloParts.h"

#include "control/render/cGraphics.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cBmpScreen {
public:
    explicit cBmpScreen(const KeloParts& parts);
    ~cBmpScreen();
    cBmpScreen(const cBmpScreen&) = delete;
    cBmpScreen& operator=(const cBmpScreen&) = delete;

    // The inner painter.
    std::unique_ptr<cGraphics> oBMPGraph;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    void UnLockBMP(int16_t v) { UnLockBMP_ = v; }
    int16_t UnLockBMP() const { return UnLockBMP_; }
    int32_t pWidth() const { return pWidth_; }
    void pWidth(int32_t v);
    int32_t ForeColor() const { return ForeColor_; }
    void ForeColor(int32_t v);
    int32_t DrawStyle() const { return DrawStyle_; }
    void SetCurrentPen(int32_t lDrawStyle, int32_t lDrawWidth, int32_t lForeColor);
    void DrawStyle(int32_t v);
    int32_t BackColor() const { return BackColor_; }
    void BackColor(int32_t v);
    int32_t Left() const { return Left_; }
    void Left(int32_t v);
    int32_t Top() const { return Top_; }
    void Top(int32_t v);
    int32_t DrawMode() const { return DrawMode_; }
    void DrawMode(int32_t v);
    int32_t ScaleWidth() const { return ScaleWidth_; }
    void ScaleWidth(int32_t v);
    int32_t ScaleHeight() const { return ScaleHeight_; }
    void ScaleHeight(int32_t v);
    gdi::HDC hDC() const { return hDC_; }
    // A new window DC rebuilds the buffer; the same one does nothing.
    void hDC(gdi::HDC v);
    gdi::HDC MemDC() const { return MemDC_; }
    void MemDC(gdi::HDC v);

    // Copies the buffer to the window: -1 and locked, or 0.
    int16_t Redraw();
    // Copies the buffer into the picture's DC at the view's origin; -1.
    int16_t SaveToPicture(gdi::HDC pictureDC, double pictureWidth, double pictureHeight);
    // Rebuilds the buffer at the current size and clears it: -1 and unlocked.
    int16_t Cls(std::string& sWMFFile);
    int16_t ColorCls(int32_t crColor);

    // Hands one primitive to the inner painter (the painter's own members,
    // called on it by draw) when the buffer takes it: in its modes, in a
    // colour (atr not below 0; a primitive without one passes 0) and with a
    // buffer it can build. -1 while the buffer is unlocked (the window is not
    // drawn on), else 0; 0 as well when the buffer does not take it.
    // Inline, as every line of a redraw takes it.
    template <class Draw> int16_t Take(int16_t atr, Draw draw)
    {
        if (!BufferMode() || atr < 0 || !EnsureBuffer())
            return 0;
        draw(*oBMPGraph);
        return Unlocked();
    }

private:
    // A new DC for the buffer; with keepBitmap, a bitmap of the right size
    // is kept (cleared to black, as a new one is) instead of made again.
    int16_t CreateBuffer(bool keepBitmap = false);
    void ReleaseBuffer(gdi::HGDIOBJ keep = 0);
    void SyncPainter();
    int32_t GetGridMaskPen();
    // Inline, with copy pen first: every primitive asks, and the usual case
    // needs no look at the properties.
    bool BufferMode() { return DrawMode_ == gdi::R2_COPYPEN || DrawMode_ == GetGridMaskPen(); }
    // A missing buffer built; false when it cannot be.
    bool EnsureBuffer() { return MemDC_ || CreateBuffer() != 0; }
    int16_t Unlocked() const { return UnLockBMP_ == -1 ? -1 : 0; }

    const KeloParts& parts_;
    gdi::HDC hDC_ = 0, MemDC_ = 0;
    int32_t ScaleWidth_ = 0, ScaleHeight_ = 0;
    int32_t DrawMode_ = 13;
    int32_t Left_ = 0, Top_ = 0;
    int32_t ForeColor_ = 0, BackColor_ = 0;
    int32_t pWidth_ = 1, DrawStyle_ = 0;
    int16_t UnLockBMP_ = 0;
    gdi::HBITMAP hBitmap_ = 0;
    int32_t SavedDC_ = 0;
    gdi::HGDIOBJ hOldPen_ = 0, hOldBrush_ = 0, hOldBitmap_ = 0;
};
