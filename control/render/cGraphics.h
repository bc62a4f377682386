// The painter: draws the engine's device primitives (lines, circles,
// ellipses, points, wide lines, styled borders, texts, metafiles) onto one
// device context at a time, in pixels, with the palette colours of its
// control instance, an optional print factor and margins. It owns the pen
// it keeps selected between calls and the brushes and fonts of each call.
//
// Every instance has three: the screen painter on the control's window DC,
// the device painter for printers, metafiles and outside DCs, and the
// inner painter of the back buffer. Booleans are -1 and 0; drawing members
// give -1 when they drew and 0 when they did not. Colours arrive as palette
// indexes (negative: nothing is drawn); texts are UTF-8 and reach the DC as
// bytes of the instance's code page.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/render/prgNew2.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

class cGeomLib;
class cKeloDim;
class cKeloProp;
struct LineInk;

class cGraphics {
public:
    explicit cGraphics(const KeloParts& parts);
    ~cGraphics();
    cGraphics(const cGraphics&) = delete;
    cGraphics& operator=(const cGraphics&) = delete;

    int32_t LeftMargin() const { return LeftMargin_; }
    void LeftMargin(int32_t v) { LeftMargin_ = v; }
    int32_t TopMargin() const { return TopMargin_; }
    void TopMargin(int32_t v) { TopMargin_ = v; }
    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    // Greater than 0; 1.0 (and any value not above 0) switches the print
    // transform off.
    float PrintFactor() const { return PrintFactor_; }
    void PrintFactor(float value);
    bool PrintTransformOn() const { return PrintTransformOn_; }

    // A text of lTxtHeight pixels at (xPos, yPos) in the RGB colour lColor;
    // wFormat 0 writes it at the point, other values are DrawText flags for
    // the box width and height of (bx1, by1)-(bx2, by2). sText comes back
    // as its trip through the code page.
    int16_t mDrawText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                      int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic, int16_t fUnderline,
                      int16_t fStrikeOut, int32_t lCharSet, int32_t lColor, int16_t atr, int16_t fIsSel,
                      int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2);
    // The colour the device shows: black for every colour on a printer
    // while printing all black, unchanged on a metafile.
    int32_t GethDCNearestColor(gdi::HDC& myHdc, int32_t lColor);
    // The extent of the text in such a font (no print factor, no size rules).
    int16_t mTextDxDy(std::string& sText, std::string& sFontName, int32_t TxtHeight, int32_t TxtEscapement,
                      int32_t TxtWeight, int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet,
                      int32_t& dX, int32_t& dY);

    int32_t pWidth() const { return pWidth_; }
    void pWidth(int32_t value);
    int32_t ForeColor() const { return ForeColor_; }
    void ForeColor(int32_t value);
    int32_t DrawStyle() const { return DrawStyle_; }
    void DrawStyle(int32_t value);
    int32_t BackColor();
    void BackColor(int32_t value);
    // A pen of exactly these values; the stored style, width and colour stay.
    void SetCurrentPen(int32_t lDrawStyle, int32_t lDrawWidth, int32_t lForeColor);
    int32_t Left() const { return Left_; }
    void Left(int32_t v) { Left_ = v; }
    int32_t Top() const { return Top_; }
    void Top(int32_t v) { Top_ = v; }
    int32_t DrawMode();
    void DrawMode(int32_t value);
    int32_t ScaleWidth() const { return ScaleWidth_; }
    void ScaleWidth(int32_t v) { ScaleWidth_ = v; }
    int32_t ScaleHeight() const { return ScaleHeight_; }
    void ScaleHeight(int32_t v) { ScaleHeight_ = v; }
    gdi::HDC hDC() const { return hDC_; }
    // 0 detaches (the DC gets its own pen and brush back); another handle
    // attaches the painter to that DC.
    void hDC(gdi::HDC value);

    // Clears the drawing area: tiled with the picture file when it can be
    // (else sWMFFile is emptied) or filled with the background colour.
    // A clear, like a new DC, starts a repaint: while it runs
    // (cKeloDim::RePaintOn) the pattern fills count their pieces against
    // one limit; a shape drawn outside a repaint counts alone.
    int16_t Cls(std::string& sWMFFile);
    int16_t ColorCls(int32_t crColor);
    // A filled outline (vertices from index 1) with its border; defined
    // with the shape fills.
    // A fill type the painter does not know is drawn solid and written back
    // as 0 into the descriptor.
    int16_t mFillPolygon(const std::vector<float>& lpPointX, const std::vector<float>& lpPointY, int32_t nCount,
                         KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr, int32_t lBrdWidth,
                         int16_t shBrdStyle, int16_t fIsSel, int16_t fToDel);
    // A shape's border segment in drawing units; 1 when the engine drew it styled.
    int16_t mLineS(float x1, float y1, float x2, float y2, int16_t shBrdClr, int16_t shBrdWidth, int16_t shBrdStyle,
                   int16_t fIsSel, int16_t fToDel);
    // A shape's outline in drawing units (points from index 1); 1.
    int16_t mPolygonS(int32_t nCount, const std::vector<float>& lpPointX, const std::vector<float>& lpPointY,
                      int16_t shBrdClr, int16_t shBrdWidth, int16_t shBrdStyle, int16_t fIsSel, int16_t fClosed);
    // A text in the palette colour atr; lTxtWidth is not used.
    int16_t mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                  int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic, int16_t fUnderline,
                  int16_t fStrikeOut, int32_t lCharSet, int16_t atr, int16_t fIsSel, int32_t wFormat, int32_t bx1,
                  int32_t by1, int32_t bx2, int32_t by2);
    int16_t mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel);
    // mLine with the line's settings, colour and state found (KeloSurface::mInkLine).
    int16_t mInkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel,
                     const LineInk& ink);
    int16_t mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel);
    int16_t mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel);
    // A wide line given as its closed outline (points from index 1).
    int16_t mPlayWidthLine(const std::vector<int32_t>& xV, const std::vector<int32_t>& yV, int16_t atr,
                           int16_t iPaxos, int16_t fIsSel);
    int16_t mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel, int16_t fillatr);
    int16_t mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel);
    int16_t mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                          int16_t fillatr);
    int16_t mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel);
    // The metafile in the box, its window square on the box's larger side.
    int16_t mPlayMetafile(gdi::HMETAFILE& hMetafile, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);
    // Plays the AVI held in the bytes in a child window of the window hwnd,
    // over the box (xMin, yMin)-(xMax, yMax) of its client area, through a
    // temporary file in the work folder. The other arguments are accepted
    // and not used. Always 1: a video that cannot play is still counted.
    int32_t PlayByteAVI(gdi::HDC hdc, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t pScaleWidth,
                        int32_t pScaleHeight, const std::vector<uint8_t>& myByte, int32_t nMapMode, int32_t lMax,
                        int16_t fFileFill, int16_t fTransparent, int32_t hwnd);
    // Stops every video this painter plays and deletes its temporary file.
    void ClearAVIVideos();
    // A circle pixel by pixel (dotted when selected), skipping pixels
    // outside the drawing area.
    int16_t mNoFilledCircle(int32_t xc, int32_t yc, int32_t r, int16_t atr, int16_t fIsSel);

    // The text of a text shape, line by line downwards from (x, y); for the
    // shape filler.
    int16_t mPatternText(const std::string& sPattern, float& x, float& y, float height, float width, float angle,
                         int16_t fIsSel, int16_t atr);

    // The videos played since the last clear (files from index 1).
    std::vector<std::string> AviFiles{std::string()};
    int32_t AviCount = 0;

private:
    int16_t BuildPrintMatrix();
    // Inline: every line takes two.
    void ToDevicePoint(int32_t& x, int32_t& y)
    {
        if (rawPoints_)
            return;
        if (PrintTransformOn_)
            ScaleToDevice(x, y);
        x = prgNew2::MarginShifted(x, LeftMargin_);
        y = prgNew2::MarginShifted(y, TopMargin_);
    }
    void ScaleToDevice(int32_t& a, int32_t& b);
    // The pen in colour c and the selection's style.
    void Ink(int32_t c, int16_t fIsSel);
    // The line once its pen is set: to device pixels, in the crosshair's
    // style while the crosshair is on.
    int16_t PlainLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, cKeloProp* prop, const cKeloDim* dim);
    int16_t mWidthLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t iPaxos, int16_t fIsSel);
    int32_t DetectDeviceKind(gdi::HDC dc);
    void ReleaseDevice();
    void SetPixelClipped(gdi::HDC dc, int64_t x, int64_t y, int32_t colour);
    void PlotPixel(gdi::HDC dc, int32_t x, int32_t y, int32_t colour);

    void MakePen(int32_t style, int32_t width, int32_t colour);
    bool PenIs(int32_t c) const;
    // A selected item is drawn dotted; anything else solid.
    void SelectionStyle(int16_t fIsSel);
    // What every pixel primitive does first (device, colour, pen); false when
    // nothing is to be drawn.
    bool Prepare(int16_t atr, int16_t fIsSel);
    // The same, handing back the instance's properties it looked up (lines
    // come by the hundred thousand: one lookup serves the whole line).
    bool Prepare(int16_t atr, int16_t fIsSel, cKeloProp*& prop);
    void SolidAfter(int16_t fIsSel);
    int16_t EllipseBox(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                       int16_t fillatr, bool solid);
    int16_t SmallText(const std::string& sText, int32_t xPos, int32_t yPos, int32_t h, int32_t lTxtEscapement,
                      int16_t atr, int16_t fIsSel, int32_t wFormat, int32_t bx1, int32_t bx2);
    int16_t DeviceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel);
    int16_t DeviceWidthLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t width,
                            int16_t fIsSel, bool transform);
    int16_t DevicePoint(int32_t x, int32_t y, int16_t atr, int16_t fIsSel, bool transform);
    gdi::LogFont FontRecord(const std::string& sFontName, int32_t height, int32_t width, int32_t escapement,
                            int32_t weight, int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut,
                            int32_t lCharSet);
    cGeomLib& Geom();

    const KeloParts& parts_;
    gdi::HDC hDC_ = 0;
    int32_t ScaleWidth_ = 0, ScaleHeight_ = 0;
    int32_t DrawMode_ = 13;
    int32_t Left_ = 0, Top_ = 0;
    int32_t ForeColor_ = 0, BackColor_ = 0;
    int32_t pWidth_ = 1, DrawStyle_ = 0;
    gdi::HGDIOBJ hPen_ = 0, hBrush_ = 0, hOldPen_ = 0, hOldBrush_ = 0;
    bool penMade_ = false;    // a pen of this painter is in the device...
    int32_t penColour_ = 0;   // ...of this colour
    float PrintFactor_ = 1.0f;
    bool PrintTransformOn_ = false;
    LibMath::Matrix PrintMatrix_;
    int32_t LeftMargin_ = 0, TopMargin_ = 0;
    bool IsPrinterDC_ = false, IsMetafileDC_ = false;
    bool rawPoints_ = false;             // points are device points already (small texts)
    double PatternPieces_ = 0;           // pattern pieces drawn in this repaint
};
