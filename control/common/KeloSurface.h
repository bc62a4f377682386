// The drawing surface of a control instance as the engine's painters see
// it: the device primitives that draw in pixels with a palette colour
// index, the surface's pen, raster operation and size, and the pixel
// resolution that turns line widths into device pixels. The drawing API
// object of the instance (cKeloNav) implements it; the engine hands it out
// through KeloEngine::Surface (SurfaceOf below KeloEngine).
//
// Booleans are 16-bit: -1 True, 0 False. A primitive answers False when it
// was held back (drawing frozen, or copy-pen drawing while AutoRedraw is
// off) and True otherwise, whether or not a painter drew.
#pragma once

#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <string>
#include <vector>

class cKeloDim;
class cKeloProp;

// What the line routine already found for a line of instance klIndex: its
// settings object and the palette colour of the line's index on them. The
// layers below take them instead of looking them up once more per line;
// the surface adds the instance's state object (dim) on the way down.
struct LineInk {
    int32_t klIndex = 0;
    cKeloProp* prop = nullptr;
    int32_t colour = 0;
    cKeloDim* dim = nullptr;
};

class KeloSurface {
public:
    virtual ~KeloSurface() = default;

    // True only while the drawing is printed into an outside device
    // context: circles are then drawn as polygons.
    int16_t m_NoApiCircle = 0;

    // ---- The surface -------------------------------------------------------------
    // Drawable size in pixels, at least 12 each.
    virtual int32_t ScaleWidth() = 0;
    virtual int32_t ScaleHeight() = 0;
    // The raster operation (R2_ codes; 13 copy pen, 10 not-xor pen).
    virtual int32_t DrawMode() = 0;
    virtual void DrawMode(int32_t value) = 0;
    // Pen colour (RGB), pen width in pixels and pen style.
    virtual int32_t ForeColor() = 0;
    virtual void ForeColor(int32_t value) = 0;
    virtual int32_t pWidth() = 0;
    virtual void pWidth(int32_t value) = 0;
    virtual int32_t DrawStyle() = 0;
    virtual void DrawStyle(int32_t value) = 0;
    // The device context the control draws on.
    virtual int32_t hDC() = 0;
    // Recomputes PixelResolution for drawing on the device context hdc.
    virtual void SetPixelRes(int32_t& hdc) = 0;
    // Device pixels per unit of line width; 0: widths are pixels.
    virtual float PixelResolution() = 0;
    virtual void PixelResolution(float value) = 0;
    // A point in drawing units to surface pixels (the engine's mapping).
    virtual void SingleToLong(float x, float y, int32_t& px, int32_t& py) = 0;
    // Clears the surface for a full repaint.
    virtual void Cls() = 0;

    // ---- Device primitives (pixels of the surface) ----------------------------------
    virtual int16_t mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) = 0;
    // The pen colour set to ink.colour (when it differs), then mLine, with
    // the settings and colour found (ink.prop set): the same drawing and
    // effects, a shorter road on the surfaces that have one.
    virtual int16_t mInkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel,
                             const LineInk& ink)
    {
        if (ForeColor() != ink.colour)
            ForeColor(ink.colour);
        return mLine(x1, y1, x2, y2, atr, fIsSel);
    }
    // From the device's current point.
    virtual int16_t mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) = 0;
    virtual int16_t mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel) = 0;
    // A circle set pixel by pixel.
    virtual int16_t mNoFilledCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel) = 0;
    virtual int16_t mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel,
                                 int16_t fillatr) = 0;
    virtual int16_t mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel) = 0;
    virtual int16_t mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                                  int16_t fillatr) = 0;
    // A wide line given as its closed outline.
    virtual int16_t mPlayWidthLine(const rt::OneBased<int32_t>& xV, const rt::OneBased<int32_t>& yV, int16_t atr,
                                   int16_t iPaxos, int16_t fIsSel) = 0;
    virtual int16_t mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel) = 0;
    // A text of lTxtHeight pixels at (xPos, yPos); wFormat 0 writes it at
    // the point, other values are DrawText flags for the box (bx1, by1)-(bx2, by2).
    virtual int16_t mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos,
                          int32_t lTxtHeight, int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight,
                          int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int16_t atr,
                          int16_t fIsSel, int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2) = 0;
    // The extent in pixels (dX, dY) of a text in the device font that mText
    // would make of the same data; False when the device cannot measure it.
    virtual bool TextExtentPoint(const std::string& sText, const std::string& sFontName, int32_t TxtHeight,
                                 int32_t TxtWidth, int32_t TxtEscapement, int32_t TxtWeight, int16_t fItalic,
                                 int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int32_t& dX,
                                 int32_t& dY) = 0;
    // Fills the whole surface with one RGB colour.
    virtual void ColorCls(int32_t crColor) = 0;
};
