// The drawing surface of a control instance until its drawing API object
// takes over: draws the device primitives with the instance's painters.
// Copy-pen drawing (mode 13) goes into the back buffer's picture; every
// other raster operation (the rubber bands and marks) goes to the screen
// painter on the control's window DC, whose inverting modes land on the
// window's overlay.
//
// The surface's pen, raster operation and size are passed on to the back
// buffer and the screen painter as they change.
#pragma once

#include "control/common/KeloSurface.h"

#include <cstdint>
#include <string>
#include <vector>

class KeloInstance;

class ViewSurface : public KeloSurface {
public:
    explicit ViewSurface(KeloInstance& instance);
    ViewSurface(const ViewSurface&) = delete;
    ViewSurface& operator=(const ViewSurface&) = delete;

    int32_t ScaleWidth() override { return ScaleWidth_; }
    int32_t ScaleHeight() override { return ScaleHeight_; }
    // Below 12 becomes 12.
    void ScaleWidth(int32_t value);
    void ScaleHeight(int32_t value);
    int32_t DrawMode() override { return DrawMode_; }
    void DrawMode(int32_t value) override;
    int32_t ForeColor() override { return ForeColor_; }
    void ForeColor(int32_t value) override;
    int32_t pWidth() override { return pWidth_; }
    void pWidth(int32_t value) override;
    int32_t DrawStyle() override { return DrawStyle_; }
    void DrawStyle(int32_t value) override;
    int32_t hDC() override { return hDC_; }
    // Binds the back buffer and the screen painter to the window DC.
    void hDC(int32_t value);
    void SetPixelRes(int32_t& hdc) override;
    float PixelResolution() override { return PixelResolution_; }
    void PixelResolution(float value) override { PixelResolution_ = value; }
    void SingleToLong(float x, float y, int32_t& px, int32_t& py) override;
    void Cls() override;

    int16_t mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) override;
    int16_t mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) override;
    int16_t mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel) override;
    int16_t mNoFilledCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel) override;
    int16_t mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel,
                         int16_t fillatr) override;
    int16_t mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel) override;
    int16_t mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                          int16_t fillatr) override;
    int16_t mPlayWidthLine(const std::vector<int32_t>& xV, const std::vector<int32_t>& yV, int16_t atr,
                           int16_t iPaxos, int16_t fIsSel) override;
    int16_t mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel) override;
    int16_t mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                  int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic,
                  int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int16_t atr, int16_t fIsSel,
                  int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2) override;

private:
    // Runs draw on the back buffer (copy pen) or the screen painter (any
    // other mode); False when drawing is held back.
    template <class F> int16_t Draw(F&& draw);

    KeloInstance& in_;
    int32_t ScaleWidth_ = 12, ScaleHeight_ = 12;
    int32_t DrawMode_ = 13;
    int32_t ForeColor_ = 0, pWidth_ = 1, DrawStyle_ = 0;
    int32_t hDC_ = 0;
    float PixelResolution_ = 0;
};
