// The drawing API layer of one control instance: the facade through which
// the shell, the public members and the engine reach the instance's
// drawing. Here: the drawing surface and its pen, the pixel resolution of
// line widths, the device primitives the renderer draws through and the
// clearing of the surface, the command road to the interpreter with the
// Array repeat and the drawing-file switch, the cancels every direct edit
// calls first, the three bounds rectangles and the print target.
//
// One object per instance, made with the instance's other engine objects
// and kept in the instance registry (prgGlobals::oKeloNav); it reaches its
// siblings there under its own klIndex. It is also the instance's engine
// as the foundation sees it (KeloEngine): the command write and the
// filled-polygon primitive of the shape recorder are its members.
// Booleans of the automation interface are 16-bit, True = -1.
#pragma once

#include "control/common/KeloSurface.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

class KeloInterpreter;
class InterpreterStandIn;

// The move of an engine action in drawing units.
struct KeloMove_t {
    float xDist = 0;
    float yDist = 0;
};

class cKeloNav : public KeloEngineShapes, public KeloSurface {
public:
    cKeloNav();
    ~cKeloNav() override;
    cKeloNav(const cKeloNav&) = delete;
    cKeloNav& operator=(const cKeloNav&) = delete;

    // ---- Public variables ------------------------------------------------------
    // The interpreter or one of its prompts runs: the shell's timer does not
    // step the engine.
    bool fFormOn = false;
    // (m_NoApiCircle, circles drawn as polygons during output to a foreign
    // DC, is the surface's.)

    // ---- The interpreter -----------------------------------------------------------
    // The instance's command interpreter; the stand-in until one is set.
    KeloInterpreter& Interpreter();
    // null puts the stand-in back.
    void Interpreter(KeloInterpreter* interpreter);

    // ---- Surface, pens and pixel resolution --------------------------------------
    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }
    int16_t Enabled() const { return Enabled_; }
    void Enabled(int16_t value) { Enabled_ = value; }
    int16_t ContinueUndo() const { return ContinueUndo_; }
    void ContinueUndo(int16_t value) { ContinueUndo_ = value; }
    int32_t hwnd() const { return hwnd_; }
    void hwnd(int32_t value) { hwnd_ = value; }
    int32_t Left() const { return Left_; }
    void Left(int32_t value);
    int32_t Top() const { return Top_; }
    void Top(int32_t value);
    int32_t Width() const { return Width_; }
    void Width(int32_t value) { Width_ = value; }
    int32_t Height() const { return Height_; }
    void Height(int32_t value) { Height_ = value; }
    // Never below 12.
    int32_t ScaleWidth() override { return ScaleWidth_; }
    void ScaleWidth(int32_t value);
    int32_t ScaleHeight() override { return ScaleHeight_; }
    void ScaleHeight(int32_t value);
    // The read asks the DC for its raster operation (0 without a DC).
    int32_t DrawMode() override;
    void DrawMode(int32_t value) override;
    gdi::HDC hDC() override { return hDC_; }
    // The painters take the new DC, then the pixel resolution is computed
    // for it; each step goes on when one before it failed.
    void hDC(gdi::HDC value);
    void SetPixelRes(gdi::HDC& dc) override;
    int32_t pWidth() override { return pWidth_; }
    void pWidth(int32_t value) override;
    int32_t ForeColor() override { return ForeColor_; }
    void ForeColor(int32_t value) override;
    int32_t DrawStyle() override { return DrawStyle_; }
    void DrawStyle(int32_t value) override;
    void SetPen(int32_t& lDrawStyle, int32_t& lDrawWidth, int32_t& lForeColor);
    int32_t BackColor() const { return BackColor_; }
    void BackColor(int32_t value);
    float PixelResolution() override { return PixelResolution_; }
    void PixelResolution(float value) override { PixelResolution_ = value; }
    // A point in drawing units to surface pixels, through the view's mapping.
    void SingleToLong(float x, float y, int32_t& px, int32_t& py) override;

    // ---- Command, engine action and drawing file -----------------------------------
    int32_t Command() const { return Command_; }
    void Command(int32_t command) override;
    // One interpreter step, then the Array repeat the step prepared.
    void Action();
    const std::string& KeyCode() const { return KeyCode_; }
    void KeyCode(const std::string& value);
    const std::string& filename() const { return filename_; }
    void filename(const std::string& sFileName);
    int16_t ActionInProgress();
    int16_t isSelected();
    int16_t IsSelectedItem(int32_t& Handle);
    void Cancel();
    void SmallCancel();
    // Undo recorder switch (the recorder itself comes with the direct
    // engine actions).
    int16_t UndoRecorderOn() const { return UndoRecorderOn_; }
    void SetUndoRecorderOn(int16_t value) { UndoRecorderOn_ = value; }
    // Runs one engine command on the given items. Until the direct engine
    // actions are built it runs nothing and answers False.
    virtual bool DoKeloAction(const std::vector<int32_t>& InHandles, const KeloMove_t& vIn, int32_t myAction);

    // ---- Device primitives (pixels on the drawing target) --------------------------
    // False when the drawing is frozen, or held back in copy-pen mode
    // while automatic redraw is off; True otherwise.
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
                  int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic, int16_t fUnderline,
                  int16_t fStrikeOut, int32_t lCharSet, int16_t atr, int16_t fIsSel, int32_t wFormat, int32_t bx1,
                  int32_t by1, int32_t bx2, int32_t by2) override;
    // Vertices at 1..nCount; a shape the painter cannot fill is drawn as
    // its outline.
    bool mFillPolygon(const std::vector<float>& lpPointX, const std::vector<float>& lpPointY, int32_t nCount,
                      const KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr, int32_t lBrdWidth,
                      int16_t shBrdStyle, bool fIsSel, bool fToDel) override;
    // Clears the surface for a full repaint (the redraw cache always).
    void Cls() override;
    void ColorCls(int32_t crColor);
    // Clears the screen painter with the background colour or the tile
    // picture; a picture that exists but cannot be tiled is dropped from
    // the settings.
    void ClearScreen();

    // ---- Bounds: extents, drawing area, zoom window --------------------------------
    // A read fetches the whole rectangle from the engine first; a write
    // fetches it, changes one coordinate and writes it back.
    float xMin();
    void xMin(float v);
    float yMin();
    void yMin(float v);
    float zMin();
    void zMin(float v);
    float xMax();
    void xMax(float v);
    float yMax();
    void yMax(float v);
    float zMax();
    void zMax(float v);
    float xMinKlo();
    void xMinKlo(float v);
    float yMinKlo();
    void yMinKlo(float v);
    float zMinKlo();
    void zMinKlo(float v);
    float xMaxKlo();
    void xMaxKlo(float v);
    float yMaxKlo();
    void yMaxKlo(float v);
    float zMaxKlo();
    void zMaxKlo(float v);
    float xMinZoom();
    void xMinZoom(float v);
    float yMinZoom();
    void yMinZoom(float v);
    float xMaxZoom();
    void xMaxZoom(float v);
    float yMaxZoom();
    void yMaxZoom(float v);
    void BoundsDrawing_Calc();
    int16_t BoundsSelectedItems_Get(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    void GetDrawingZoomBounds();
    void SetDrawingZoomBounds();
    void GetDrawingKeloBounds();
    void SetDrawingKeloBounds();

    // ---- Print target ----------------------------------------------------------------
    gdi::HDC PrintDevice() const { return PrintDevice_; }
    void PrintDevice(gdi::HDC h);
    int32_t PrintWidth() const { return PrintWidth_; }
    void PrintWidth(int32_t v) { PrintWidth_ = v; }
    int32_t PrintHeight() const { return PrintHeight_; }
    void PrintHeight(int32_t v) { PrintHeight_ = v; }
    float PrintFactor() const { return PrintFactor_; }
    // 1.0 for any value not above 0, NaN and the infinities included.
    void PrintFactor(float v);
    // The printing device when one is set, else the control's DC.
    gdi::HDC myHdc() const { return PrintDevice_ != 0 ? PrintDevice_ : hDC_; }
    int16_t AbortPrinting();
    // The printer DC of a printer job in progress (set by the job).
    gdi::HDC hPrinterDC() const { return hPrinterDC_; }
    void hPrinterDC(gdi::HDC h) { hPrinterDC_ = h; }

    // ---- The engine as the foundation sees it -----------------------------------------
    void SetLayerOff(const std::vector<int16_t>& states) override;
    void GetLayerOff(std::vector<int16_t>& states) override;
    int16_t LayerOffVal(int16_t layer) override;
    // The view keeps the tables and rewrites the options folder's line-style file.
    void SetLineStylesData(const LineStylesData_t& data) override;
    void ResetScreen() override;
    // The message texts come with the message-text cache: nothing yet.
    void ReloadMessages(int32_t /*klIndex*/) override {}
    // The interpreter's status record: all modes off until it is built.
    int32_t GetKeloStatus(KeloStatus_t& status) override;
    std::string GetLastRecStr() override;
    // The object-snap store comes with the automatic object snap: none yet.
    std::shared_ptr<cAutoOSnap> NewAutoOSnap() override { return nullptr; }
    // The painters draw through this object.
    KeloSurface& Surface() override { return *this; }

    // ---- Printing and the outputs to a device context, metafile and clipboard ------------
    // The window (or the extents, all 0, or the zoom window, all -1) on a
    // printer's pages at UnitMM millimetres a unit, or fitted to one page;
    // sPrinterName may be a device string (count, page range, own DCs).
    int16_t PrintToPrinter(std::string& sPrinterName, int32_t& klPaperSize, float UnitMM, float xKeloMin,
                           float yKeloMin, float xKeloMax, float yKeloMax, int16_t& fSelected, int16_t fLandScape,
                           int16_t fExtends, int16_t fPrinterDialogOn);
    // Completes a zero width or height from the aspect of the extents.
    void CheckWidthAndHeight(int32_t& lWidth, int32_t& lHeight);
    int16_t PrintTohDC(gdi::HDC& hDCToPrint, int32_t& lWidth, int32_t& lHeight, int16_t& fSelected, int32_t& lLeft,
                       int32_t& lTop, float& xMin, float& yMin, float& xMax, float& yMax, float& sScale);
    int16_t PrintToWMF(std::string& sMetaFile, int32_t lWidth, int32_t lHeight, int16_t& fSelected, float& xMin,
                       float& yMin, float& xMax, float& yMax, float& sScale);
    int16_t CopyToClipboard(int32_t lWidth, int32_t lHeight, int16_t& fSelected, float& xMin, float& yMin,
                            float& xMax, float& yMax, float& sScale);

private:
    void SaveDCObjects();
    void RestoreDCObjects();
    void ActionIfIdle();
    bool CopyForArray(const std::vector<int32_t>& Handles, float dx, float dy);
    void GetDrawingBounds();
    void SetDrawingBounds();
    // Steps 1 to 3 of every primitive: False when nothing may be drawn.
    bool MayDraw(bool repaintRecord);
    // The primitive's road through the back bitmap and the painter.
    template <class F> int16_t Draw(bool repaintRecord, F call);

    int32_t klIndex_ = 0;
    std::string KeyCode_;
    int32_t Command_ = 0;
    gdi::HDC hDC_ = 0;
    int32_t hwnd_ = 0;
    int32_t ForeColor_ = 0, BackColor_ = 0;
    int32_t ScaleWidth_ = 12, ScaleHeight_ = 12;
    int32_t DrawMode_ = 13;
    int32_t DrawStyle_ = 0, pWidth_ = 1;
    int32_t Left_ = 0, Top_ = 0, Width_ = 0, Height_ = 0;
    int32_t PrintWidth_ = 0, PrintHeight_ = 0;
    std::string filename_;
    float xMin_ = 0, yMin_ = 0, zMin_ = 0, xMax_ = 0, yMax_ = 0, zMax_ = 0;
    float xMinKlo_ = 0, yMinKlo_ = 0, zMinKlo_ = 0, xMaxKlo_ = 0, yMaxKlo_ = 0, zMaxKlo_ = 0;
    float xMinZoom_ = 0, yMinZoom_ = 0, xMaxZoom_ = 0, yMaxZoom_ = 0;
    float PixelResolution_ = 0;
    bool fActionBusy_ = false;
    int16_t ContinueUndo_ = 0;
    int16_t Enabled_ = -1;
    int16_t UndoRecorderOn_ = 0;
    gdi::HDC PrintDevice_ = 0;
    float PrintFactor_ = 0;
    gdi::HGDIOBJ savedPen_ = 0, savedBrush_ = 0;
    int32_t savedBkMode_ = 0;
    gdi::HDC hPrinterDC_ = 0;
    KeloInterpreter* interpreter_ = nullptr;
    std::unique_ptr<InterpreterStandIn> standIn_;
};
