// The drawing API layer of one control instance: the facade through which
// the shell, the public members and the engine reach the instance's
// drawing. Here: the drawing surface and its pen, the pixel resolution of
// line widths, the device primitives the renderer draws through and the
// clearing of the surface, the command road to the interpreter with the
// Array repeat and the drawing-file switch, the cancels every direct edit
// calls first, the three bounds rectangles and the print target.
//
// One object per instance, made by the control with the instance's parts
// (KeloParts::KeloNav); it reaches its siblings through them. It is also the instance's engine
// as the foundation sees it (KeloEngine): the command write and the
// filled-polygon primitive of the shape recorder are its members.
// Booleans of the automation interface are 16-bit, True = -1.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/KeloSurface.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/common/LibMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/OneBased.h"
#include "platform/runtime/Variant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt {
class Error;
}

class KeloInterpreter;
class InterpreterStandIn;

// The move of an engine action in drawing units.
struct KeloMove_t {
    float xDist = 0;
    float yDist = 0;
};

// ---- Parameters and results of the direct engine actions and item members ----------
struct KeloRotate_t {
    float RotX = 0, RotY = 0; // centre
    float theta = 0;          // degrees
};
struct KeloMirror_t {
    float mirX1 = 0, mirY1 = 0, mirX2 = 0, mirY2 = 0; // two points of the mirror line
};
struct KeloScale_t {
    float sclx1 = 0, scly1 = 0; // base point
    float sclx2 = 0, scly2 = 0; // factors along x and y
};
struct KeloAttributes_t;
struct KeloStretch_t;
class cSVG;
class cDrawing2Swf;

// The parameter of a direct engine action: a parameter record as its bytes
// (IEEE reals, least significant byte first), the texts of a Block action
// or a transform matrix (3 x 3 from 1). Empty for the other actions.
struct KeloActionParam {
    std::string bytes;
    rt::OneBased<std::string> texts;
    LibMath::Matrix matrix;
    static KeloActionParam Of(const KeloMove_t& r);
    static KeloActionParam Of(const KeloRotate_t& r);
    static KeloActionParam Of(const KeloMirror_t& r);
    static KeloActionParam Of(const KeloScale_t& r);
};

// Alignment bits of AlignItem (KeloAlignConstants).
enum KeloAlignConstants : int32_t {
    None_a = 0,
    Top_a = 1,
    Bottom_a = 2,
    Left_a = 4,
    Right_a = 8,
    Center_a = 16,
    Middle_a = 32,
};

class cKeloNav : public KeloEngineShapes, public KeloSurface {
public:
    explicit cKeloNav(const KeloParts& parts);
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
    // The instance's command interpreter: the one set, else the one the
    // installed maker (KeloInterpreter::Make) gives, made once; the stand-in
    // where no maker is installed.
    KeloInterpreter& Interpreter();
    // null puts the made interpreter (or the stand-in) back.
    void Interpreter(KeloInterpreter* interpreter);

    // ---- Surface, pens and pixel resolution --------------------------------------
    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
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
    // One step when no command waits: a step the interpreter has yet to take
    // (an offset's point given just before) makes its items before a member
    // notes the handle counter to tell its own new items by.
    void ActionIfIdle();
    // One step of the shell's timer or mouse handling, then the work put off
    // during it (StepEnded). The step counts as running for its whole time:
    // the container's calls while it waits for the button (its Click
    // handler's queries) free the interpreter lock when they end, so the
    // lock alone does not tell that the step still has to select what was
    // clicked.
    void ShellStep(int16_t& mode);
    // The end of an interpreter step, given the step's mode: the work a
    // member put off because it came while a step was running (see
    // Add_KeloBlock) is done once no step runs any more, and dropped when
    // the step left the drawing (-1).
    void StepEnded(int16_t mode);
    // Work of the container that needs what a running step has still to do
    // (the container's Click comes while the step waits for the button to
    // come up, before the step selects what was clicked): run at once when
    // no step runs, else when the step has ended, as StepEnded runs the
    // work put off by the members; dropped like it.
    void AfterStep(std::function<void()> work);
    const std::string& KeyCode() const { return KeyCode_; }
    void KeyCode(const std::string& value);
    const std::string& filename() const { return filename_; }
    void filename(const std::string& sFileName);
    // Names the drawing the engine still shows after a switch it refused,
    // without loading anything.
    void KeepFilename(const std::string& sFileName) { filename_ = sFileName; }
    int16_t ActionInProgress();
    int16_t isSelected();
    int16_t IsSelectedItem(int32_t& Handle);
    void Cancel();
    void SmallCancel();
    // The undo recorder: while it is on, the records written widen one
    // range, pushed as one Create entry when it is switched off.
    int16_t UndoRecorderOn() const { return UndoRecorderOn_; }
    void UndoRecorderOn(int16_t value);
    // Sets the flag alone (the undo ring switches the recorder off so).
    void SetUndoRecorderOn(int16_t value) { UndoRecorderOn_ = value; }

    // ---- Device primitives (pixels on the drawing target) --------------------------
    // False when the drawing is frozen, or held back in copy-pen mode
    // while automatic redraw is off; True otherwise.
    int16_t mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) override;
    int16_t mInkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel,
                     const LineInk& ink) override;
    int16_t mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) override;
    int16_t mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel) override;
    int16_t mNoFilledCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel) override;
    int16_t mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel,
                         int16_t fillatr) override;
    int16_t mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel) override;
    int16_t mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                          int16_t fillatr) override;
    int16_t mPlayWidthLine(const rt::OneBased<int32_t>& xV, const rt::OneBased<int32_t>& yV, int16_t atr,
                           int16_t iPaxos, int16_t fIsSel) override;
    int16_t mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel) override;
    int16_t mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                  int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic, int16_t fUnderline,
                  int16_t fStrikeOut, int32_t lCharSet, int16_t atr, int16_t fIsSel, int32_t wFormat, int32_t bx1,
                  int32_t by1, int32_t bx2, int32_t by2) override;
    // nCount vertices; a shape the painter cannot fill is drawn as its
    // outline.
    bool mFillPolygon(const rt::OneBased<float>& x, const rt::OneBased<float>& y, int32_t nCount,
                      const KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr, int32_t lBrdWidth,
                      int16_t shBrdStyle, bool fIsSel, bool fToDel) override;
    // Clears the surface for a full repaint (the redraw cache always).
    void Cls() override;
    void ColorCls(int32_t crColor) override;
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
    // The four zoom members written as one window: one zoom, one entry on
    // the zoom stack (four writes would zoom to each mix of old and new).
    void ZoomWindow(float xMin, float yMin, float xMax, float yMax);
    // The six drawing-area members written as one area (one at a time, a
    // first write beside an area of no size would be refused).
    void KeloArea(float xMin, float yMin, float zMin, float xMax, float yMax, float zMax);
    // The six drawing extents written as one box, for the same reason.
    void DrawingExtents(float xMin, float yMin, float zMin, float xMax, float yMax, float zMax);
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

    // ---- Items: creation, properties, direct actions, attributes, nodes, outlines ------
    // Handle lists, property lists and vertex arrays are one-based arrays;
    // the store below still takes them padded (Padded / FromPadded at the
    // call). Geometry is x, y, z triples of 4-byte reals.
    using Props = rt::OneBased<std::string>;
    using Floats = rt::OneBased<float>;
    using Handles_t = rt::OneBased<int32_t>;
    using PropLists = rt::OneBased<Props>;
    using DataLists = rt::OneBased<Floats>;

    // Item creation: the handle of the new item, 0 when none was made.
    int32_t Add_Point(float x1, float y1, float z1, int16_t iClr, int16_t iWidth, int16_t iPointStyle,
                      int16_t iLayer, const Props& sProperties);
    int32_t Add_ExternalLines(const std::string& sKey, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                              const Props& sProperties);
    int32_t Add_Line(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                     int16_t iStyle, int16_t iLayer, const Props& sProperties);
    int32_t Add_Data(const Props& sProperties);
    bool Add_Dim(float x1, float y1, float x2, float y2, float OffsetD, float xDir, float yDir,
                 const Props& sProperties, Handles_t& RetHandles, int16_t iClr, int16_t iWidth, int16_t iStyle,
                 int16_t iLayer);
    int32_t Add_BlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2, const Floats& y2,
                           const Floats& z2, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                           const Props& sProperties);
    int32_t Add_PolyLine(const Floats& x1, const Floats& y1, const Floats& z1, int16_t iClr, int16_t iWidth,
                         int16_t iStyle, int16_t iLayer, const Props& sProperties);
    int32_t Add_Ellipse(float xc1, float yc1, float zc1, float aR, float bR, int16_t iClr, int16_t iWidth,
                        int16_t iStyle, int16_t iLayer, const Props& sProperties);
    int32_t Add_Circle(float xc1, float yc1, float zc1, float r, int16_t iClr, int16_t iWidth, int16_t iStyle,
                       int16_t iLayer, const Props& sProperties);
    int32_t Add_Arc(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc, float zC,
                    int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& sProperties);
    int32_t Add_Text(const std::string& sText, float X, float Y, float z, float scalX, float scalY, int16_t iTrns,
                     const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr, int16_t iWidth, int16_t iStyle,
                     int16_t iLayer, const Props& sProperties);
    int32_t Add_Shape(const Floats& xV, const Floats& yV, const Floats& zV, KeloFill_t& mShape,
                      const Props& sProperties, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                      int32_t ShapeType);
    int32_t Add_Curve(const Floats& x1, const Floats& y1, const Floats& z1, int16_t iClr, int16_t iWidth,
                      int16_t iStyle, int16_t iLayer, const Props& sProperties, int32_t CurveType);
    int32_t Add_Culbe(const Floats& x1, const Floats& y1, const Floats& z1, int16_t iClr, int16_t iWidth,
                      int16_t iStyle, int16_t iLayer, const Props& sProperties, int32_t CurveType);
    int32_t Add_KeloBlock(const std::string& sKloFile, const std::string& sBlockName, float x1, float y1, float z1,
                          const Props& sProperties, float sScale, float sAngle);
    bool Add_DXF(const std::string& sDxfFile, const std::string& sDxfLayers, float X, float Y, float z,
                 const Props& sProperties, bool fNoText, bool fNoBlock, bool fNoDimension, int16_t iType,
                 Handles_t& RetHandles);
    bool Add_SVG(const std::string& sSVGFile, float X, float Y, float z, const Props& sProperties,
                 Handles_t& RetHandles);

    // Item properties, selection and transforms.
    bool GetProperties(const Handles_t& Handles, rt::OneBased<int32_t>& iType, PropLists& sProperies,
                       DataLists& vData);
    bool SetProperties(Handles_t& Handles, const rt::OneBased<int32_t>& iType, const PropLists& sProperies,
                       const DataLists& vData, bool fKlSelect);
    float SnapToStepX();
    float SnapToStepY();
    bool SnapToStepStatus();
    bool SnapToStepSet(float stepX, float stepY);
    // -1 when the list cannot be made now; else the count.
    int32_t GetHandlesUnderSelectCursor(Handles_t& Handles, bool fzSort);
    int32_t GetHandlesUnderArea(Handles_t& Handles, float xMin, float yMin, float xMax, float yMax, bool fzSort);
    bool RedrawItems(const Handles_t& Handles, int16_t iClr, int32_t ItemType);
    bool GetBoundsSelectBox(float& xMinSel, float& yMinSel, float& xMaxSel, float& yMaxSel);
    void BoundsStretch_Set(float xMin, float yMin, float xMax, float yMax);
    bool SelectItems(Handles_t Handles, int32_t myItemType);
    bool StretchItems(const Handles_t& Handles, const KeloStretch_t& StretchParam);
    bool MoveItems(Handles_t& Handles, const KeloMove_t& MoveParam);
    // With stay the items stay and Handles receives the copies.
    bool RotateItems(Handles_t& Handles, const KeloRotate_t& RotateParam, bool fRotateStay);
    bool MirrorItems(Handles_t& Handles, const KeloMirror_t& MirrorParam, bool fMirrorStay);
    bool ScaleItems(Handles_t& Handles, const KeloScale_t& ScaleParam, bool fScaleStay);
    bool TransformItems(Handles_t& Handles, const LibMath::Matrix& TransArr33, bool fTransformStay);
    bool DeleteItems(Handles_t& Handles);

    // Direct engine actions, alignment, undo queries.
    // Runs one engine command on the items; OutHandles receives the
    // handles it made and fNewHandles tells whether there are any;
    // errCode 2 for a refusal. vOut is not written.
    virtual bool DoKeloAction(const Handles_t& InHandles, const KeloActionParam& vIn, int32_t myAction,
                              bool& fNewHandles, Handles_t& OutHandles, rt::Variant& vOut, int32_t& errCode);
    bool AlignItem(float& xMin, float& yMin, float& xMax, float& yMax, int32_t myHandle, int32_t Align);
    bool FitToKelo();
    int32_t CurrentUndo(int16_t& UndoType);
    int32_t CurrentRedo(int16_t& RedoType);
    bool DeleteAllItems();

    // Attributes, extra data and shape fills.
    std::string GetHandleExtraData(int32_t lHandle);
    bool SetHandleExtraData(int32_t lHandle, const std::string& sExtraData);
    bool GetAttributes(const Handles_t& h, rt::OneBased<KeloAttributes_t>& klAttr);
    bool SetAttributes(Handles_t& h, int16_t iAttrType, const rt::Variant& vVal);
    bool GetShapeFillData(int32_t hShape, uint8_t& Fill_iType, int32_t& Fill_lHatchIndex, int16_t& Fill_iInForeColor,
                          int16_t& Fill_iInBackColor, std::string& Fill_sPattern, int32_t& Fill_zOrder,
                          int32_t& Fill_lFlags);
    bool SwapHandles(int32_t h1, int32_t h2);
    int32_t ChangeShapeFillData(int32_t hShape, uint8_t Fill_iType, int32_t Fill_lHatchIndex,
                                int16_t Fill_iInForeColor, int16_t Fill_iInBackColor, const std::string& Fill_sPattern,
                                int32_t Fill_zOrder, int32_t Fill_lFlags, float sScaleX, float sScaleY);
    static int32_t CreatePatternFlags(bool fStretchXOn, bool fStretchYOn, bool fBackgroundOn, bool fBorderOff,
                                      bool fPolylineOn);

    // Nodes, closed polygons and memory drawings.
    bool GetAllNodes(Floats& xNode, Floats& yNode);
    bool GetClosedPolygons(const Handles_t& InHandles, Handles_t& polyHandles);
    bool TextExtentPoint(const std::string& sText, const std::string& sFontName, int32_t TxtHeight, int32_t TxtWidth,
                         int32_t TxtEscapement, int32_t TxtWeight, int16_t fItalic, int16_t fUnderline,
                         int16_t fStrikeOut, int32_t lCharSet, int32_t& dX, int32_t& dY) override;
    void GetMyWindowRect(int32_t& mLeft, int32_t& mTop, int32_t& mRight, int32_t& mBottom);
    bool RedrawMemory(std::vector<uint8_t>& sxdarr, LibMath::Matrix& mat3x3, float zx1, float zy1, float zx2,
                      float zy2);
    bool GetMemoryBorder(std::vector<uint8_t>& sxdarr, LibMath::Matrix& mat3x3, float& xMin, float& yMin,
                         float& zMin, float& xMax, float& yMax, float& zMax);

    // Inside (method 1) or outside (2) outlines of closed items at a distance.
    bool CreateInOutLinePolygon(const Handles_t& Handles, int32_t method, float Distance);

    // ---- Mouse state, coordinate conversion, selection region and grips ---------------
    // (cKeloNav_mouse.cpp, cKeloNav_region.cpp.) The drawing-to-pixel
    // conversion is SingleToLong above; as a public member it answers True.
    // 1 left, 2 right, 4 middle, added.
    int16_t MouseButton();
    // The pointer in drawing units, snapped to the grid while lines are
    // drawn; X and Y are written only on success.
    int16_t CurrentXY(float& X, float& Y);
    // False (xS, yS untouched) outside -32768..32767 or outside the view.
    int16_t LongToSingle(int32_t xL, int32_t yL, float& xS, float& yS);
    // 21 equal polls of the engine's mouse in a row with no button down.
    int16_t MouseIsStop();
    int16_t MouseIsOver();
    void GetMouseXY(int32_t& X, int32_t& Y);
    // Another window (or a grip of the selection region) has the mouse.
    int16_t OtherHasFocus();
    // True when the pixel position lies in the control's window, no child
    // covering it (the engine's mouse-over test).
    bool fMouseIsOver(int32_t x, int32_t y);
    // The engine's mouse poll, function 3: buttons (1 left, 2 right, 3
    // both) and the position; False when it could not answer.
    virtual bool PollMouse(int16_t& buttons, int32_t& x, int32_t& y);

    void RefreshSelectRegion(int16_t& DoRefr);
    void DeleteNowMarkRegion();
    void DeleteOldMarkRegion();
    // The grip 0..8 under the mouse, -1 for none.
    int16_t MouseInRgn();
    int32_t MouseRgnPointer(int16_t& iRgn);
    // One drag step of a grip by DragX, DragY pixels (DragY towards growing
    // drawing y); fNewMousePos True when the pointer was put elsewhere.
    int16_t DragRgn(int16_t DragPoint, int32_t& DragX, int32_t& DragY, int16_t& fNewMousePos);
    int16_t SetSelectRegionBoundingBox(float xMin, float yMin, float xMax, float yMax);
    int16_t GetSelectRegionBorders(float& xMin, float& yMin, float& xMax, float& yMax);
    void Draw_Line(float x1, float y1, float x2, float y2, int16_t iClr, int16_t iWidth, int16_t iStyle);
    int16_t FileSaveAs(const std::string& sDir, const std::string& sNewFile);
    int32_t GetSelectedPoints(Floats& x, Floats& y, Floats& z);
    int32_t SetSelectedPoints(Floats& x, Floats& y, Floats& z);

    // ---- The engine as the foundation sees it -----------------------------------------
    void SetLayerOff(const std::vector<int16_t>& states) override;
    void GetLayerOff(std::vector<int16_t>& states) override;
    int16_t LayerOffVal(int16_t layer) override;
    // The view keeps the tables and rewrites the options folder's line-style file.
    void SetLineStylesData(const LineStylesData_t& data) override;
    void ResetScreen() override;
    // The message texts read again in the instance's language.
    void ReloadMessages(int32_t klIndex) override;
    // The interpreter's status record (all modes off until it is built).
    int32_t GetKeloStatus(KeloStatus_t& status) override;
    std::string GetLastRecStr() override;
    // The painters draw through this object.
    KeloSurface& Surface() override { return *this; }
    // The record walker of control/xml.
    std::shared_ptr<AnalyzeWalker> NewAnalyze() override;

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
    // Every file output writes a new file beside its target and renames it
    // in only when its writer succeeded: a failure keeps the old file.
    int16_t PrintToSVG(std::string& sSVGFile, float WidthCm, float HeightCm, int16_t& fSelected, float& xMin,
                       float& yMin, float& xMax, float& yMax);
    int16_t PrintToSWF(std::string& sSwfFile, int32_t lWidth, int32_t lHeight, int32_t& lFrameRate,
                       int16_t& fSelected, float& xMin, float& yMin, float& xMax, float& yMax, int16_t& Alpha);
    int16_t PrintToFile(std::string& sPrintFile, std::string& sFileType, float& xMin, float& yMin, float& xMax,
                        float& yMax);
    int16_t PrintToDXF(std::string& sDxfFile, int16_t& fSelected, float& xBase, float& yBase, float& zBase,
                       int16_t& iType);
    // The writer of an SWF output in progress; empty otherwise (oSVG is the
    // SVG import's and output's).
    std::shared_ptr<cDrawing2Swf> oSWF;
    // The SVG writer of the output, or reader of the import, that runs;
    // empty otherwise.
    std::unique_ptr<cSVG> oSVG;

    // Where the run-time errors go of the steps a routine passes over to go
    // on with its next one (the control shows them in its host's error
    // box); without a handler they are not shown.
    void StepErrorHandler(std::function<void(const rt::Error&)> handler) { stepError_ = std::move(handler); }

private:
    // The rule of the routines that go on with their next step when one
    // fails: the step's run-time error goes to the step-error handler.
    void Step(const std::function<void()>& step);
    // The output window's conventions: all 0 takes the drawing's extents, all
    // -1 the zoom window. True when the window was given as it is.
    bool OutputWindow(float& xMin, float& yMin, float& xMax, float& yMax);
    void SaveDCObjects();
    void RestoreDCObjects();
    bool CopyForArray(const Handles_t& Handles, float dx, float dy);
    void GetDrawingBounds();
    void SetDrawingBounds();
    // Steps 1 to 3 of every primitive: False when nothing may be drawn.
    bool MayDraw(bool repaintRecord);
    // The primitive's road through the back bitmap (when it takes the
    // colour atr) and the painter; a line with its ink found takes the ink's
    // settings and gets the state object; windowToo draws on the window
    // whatever the back bitmap answers.
    template <class F>
    int16_t Draw(bool repaintRecord, int16_t atr, F call, LineInk* ink = nullptr, bool windowToo = false);
    // Draw speed: MayDraw with the instance's dimensions and (when given)
    // settings looked up once.
    bool MayDraw(cKeloDim& dim, bool repaintRecord, cKeloProp* prop = nullptr);

    const KeloParts& parts_;
    std::function<void(const rt::Error&)> stepError_;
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
    bool fShellStep_ = false;
    // A step runs: the interpreter's own lock or an Action under way.
    bool StepRunning();
    std::vector<std::function<void()>> afterStep_;
    int16_t ContinueUndo_ = 0;
    int16_t Enabled_ = -1;
    int16_t UndoRecorderOn_ = 0;
    // The handles made above before, in order; False when none.
    bool NewHandlesSince(int32_t before, Handles_t& made);
    // An item edit through DoKeloAction, its stay setting (when setStay is
    // given) set to stay for the call and put back to keptStay, then
    // SmallCancel. With stay a success puts the copies made, when there are
    // any, into Handles.
    bool RunItemAction(Handles_t& Handles, const KeloActionParam& param, int32_t action, bool stay,
                       const std::function<void(int16_t)>& setStay, int16_t keptStay);
    gdi::HDC PrintDevice_ = 0;
    float PrintFactor_ = 0;
    gdi::HGDIOBJ savedPen_ = 0, savedBrush_ = 0;
    int32_t savedBkMode_ = 0;
    gdi::HDC hPrinterDC_ = 0;
    KeloInterpreter* interpreter_ = nullptr;
    std::unique_ptr<KeloInterpreter> made_;
    std::unique_ptr<InterpreterStandIn> standIn_;
};
