// The back buffer of a control instance's view: a memory DC with a bitmap
// of the drawing area, compatible with the control's window DC, and an
// inner painter bound to it. While the view is rebuilt the drawing API
// sends each primitive here first; Redraw copies the finished picture to
// the window in one blit.
//
// The buffer takes primitives only in the grid mode (cKeloProp.GridMaskPen)
// and in copy-pen mode (13). A forwarder returns -1 while the buffer is
// unlocked (cleared and not yet shown: the window is not drawn on) and 0
// otherwise (the caller draws on the window as well).
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/KeloFill_t.h"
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

    // Defined with the shape fills.
    int16_t mFillPolygon(const std::vector<float>& lpPointX, const std::vector<float>& lpPointY, int32_t nCount,
                         KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr, int32_t lBrdWidth,
                         int16_t shBrdStyle, int16_t fIsSel, int16_t fToDel);
    int16_t mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                  int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic, int16_t fUnderline,
                  int16_t fStrikeOut, int32_t lCharSet, int16_t atr, int16_t fIsSel, int32_t wFormat, int32_t bx1,
                  int32_t by1, int32_t bx2, int32_t by2);
    int16_t mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel);
    // mLine with the line's settings, colour and state found
    // (KeloSurface::mInkLine); inline, as every line of a redraw takes it.
    int16_t mInkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel,
                     const LineInk& ink)
    {
        if (!BufferMode() || atr < 0 || !EnsureBuffer())
            return 0;
        oBMPGraph->mInkLine(x1, y1, x2, y2, atr, fIsSel, ink);
        return Unlocked();
    }
    int16_t mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel);
    int16_t mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel);
    int16_t mNoFilledCircle(int32_t xc, int32_t yc, int32_t r, int16_t atr, int16_t fIsSel);
    int16_t mPlayWidthLine(const std::vector<int32_t>& xV, const std::vector<int32_t>& yV, int16_t atr,
                           int16_t iPaxos, int16_t fIsSel);
    int16_t mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel, int16_t fillatr);
    int16_t mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel);
    int16_t mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                          int16_t fillatr);
    int16_t mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel);
    int16_t mPlayMetafile(gdi::HMETAFILE& hMetafile, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

private:
    int16_t CreateBuffer();
    void ReleaseBuffer();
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
