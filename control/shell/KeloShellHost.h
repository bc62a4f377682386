// What the shell's lifecycle, sessions, timer, event pump, relays and
// bounds ask of the control around them: its window (timer, pointer,
// property notices), the drawing API object (cKeloNav), the command
// interpreter and the view, and the other shell routines (command
// dispatcher, lens, scroll bars, input). cKelo implements it (cKeloHost;
// what is not built yet is a named stand-in there); tests fake it. The
// foundation's objects are reached directly through the instance
// (KeloInstance).
#pragma once

#include "platform/runtime/OneBased.h"
#include "platform/runtime/Variant.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeloInstance;
class cGeometry;
struct KeloStatus_t;
struct KeloStretch_t;
namespace forms {
class Shape;
}
class KeloScrollBars;
class PicControl;

class KeloShellHost {
public:
    virtual ~KeloShellHost() = default;

    // ---- The instance ------------------------------------------------------------------
    virtual void SetIndex() = 0;
    // The instance's objects; nullptr while they could not be made.
    virtual KeloInstance* Instance() = 0;

    // ---- The drawing API object (cKeloNav) -------------------------------------------
    virtual int32_t NavCommand() = 0;
    // Stores the command and runs one interpreter step.
    virtual void NavCommand(int32_t command) = 0;
    virtual bool fFormOn() = 0;
    virtual void fFormOn(bool on) = 0;
    virtual bool ContinueUndo() = 0;
    virtual void ContinueUndo(bool on) = 0;
    virtual bool Enabled() = 0;
    virtual void Enabled(bool on) = 0;
    virtual bool UndoRecorderOn() = 0;
    virtual void UndoRecorderOn(bool on) = 0;
    virtual bool OtherHasFocus() = 0;
    virtual bool MouseIsOver() = 0;
    virtual bool MouseIsStop() = 0;
    virtual void GetMouseXY(int32_t& x, int32_t& y) = 0;
    virtual bool ActionInProgress() = 0;
    virtual std::string NavFilename() = 0;
    virtual void NavFilename(const std::string& name) = 0;
    virtual void ClearScreen() = 0;
    virtual int32_t NavBackColor() = 0;
    virtual void NavBackColor(int32_t colour) = 0;
    virtual int32_t NavForeColor() = 0;
    virtual void NavForeColor(int32_t colour) = 0;
    virtual void SetPen(int16_t style, int16_t width, int32_t colour) = 0;
    // Top, Left, Width, Height (twips) and the surface in pixels less one.
    virtual void NavSurface(int32_t top, int32_t left, int32_t width, int32_t height, int32_t scaleWidth,
                            int32_t scaleHeight) = 0;
    virtual int32_t NavWidth() = 0;
    virtual void NavWidth(int32_t twips) = 0;
    virtual int32_t NavHeight() = 0;
    virtual void NavHeight(int32_t twips) = 0;
    virtual void DeleteNowMarkRegion() = 0;
    virtual void RefreshSelectRegion(bool force) = 0;
    virtual void AbortPrinting() = 0;
    virtual int32_t PrintDevice() = 0;
    virtual bool BoundsSelectedItems_Get(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax,
                                         float& zMax) = 0;
    virtual void BoundsDrawing_Calc() = 0;
    virtual void BoundsStretch_Set(float xMin, float yMin, float xMax, float yMax) = 0;
    // The drawing extents (xMin..zMax), the drawing area (xMinKlo..zMaxKlo)
    // and the zoom window of cKeloNav.
    virtual void GetDrawingExtents(float (&b)[6]) = 0;
    virtual void SetDrawingExtents(const float (&b)[6]) = 0;
    virtual void GetDrawingArea(float (&b)[6]) = 0;
    virtual void SetDrawingArea(const float (&b)[6]) = 0;
    virtual void GetZoomWindow(float& xMin, float& yMin, float& xMax, float& yMax) = 0;
    virtual void SetZoomWindow(float xMin, float yMin, float xMax, float yMax) = 0;
    // The instance's surface device context (for the animation frames).
    virtual int32_t hDC() = 0;
    virtual int32_t hwnd() = 0;
    // The public hwnd: 0 while the drawing API object does not exist, else
    // the stored window handle, which the read also hands to that object.
    virtual int32_t PublicHwnd() { return hwnd(); }

    // ---- Command interpreter and view ------------------------------------------------
    virtual void KeloAction(int16_t& mode) = 0;
    virtual bool GetScrollChange() = 0;
    virtual int16_t GetPolyLnOn() = 0;
    virtual void RefreshGrid() = 0;
    // cModKelo.StartKelo: the engine's start with its first interpreter run.
    virtual void StartEngine() = 0;
    virtual void TelosExe() = 0;
    virtual void EraseArrays() = 0;
    virtual void SetNewZoomBounds(float xMin, float xMax, float yMin, float yMax) = 0;

    // ---- The other shell routines ------------------------------------------------------
    // The command dispatcher (the control's Command property without frame).
    virtual void DispatchCommand(int32_t command) = 0;
    virtual void CloseMagnifier() = 0;
    virtual void DrawMagnifier(int16_t index) = 0;
    // The scroll bars: both marked for recomputation, the newly-set-bounds
    // flag cleared; then the update.
    virtual void ResetScrollState() = 0;
    virtual void MarkNewBounds() = 0;
    virtual void UpdateScrollBars() = 0;
    virtual void AbortDrag() = 0;
    virtual int16_t MouseInRgn() = 0;
    virtual int16_t MouseRgnPointer(int16_t grip) = 0;
    // RedrawItems of every shape (item type 7) in its own colour.
    virtual void RedrawShapes() = 0;
    virtual bool isSelected() = 0;
    // The selected handles (z-sorting off).
    virtual rt::OneBased<int32_t> SelectedHandles() = 0;
    virtual int32_t PasteAtPoint(float x, float y) = 0;
    // PrintToPrinter of the box through the print dialog, paper 0, at the
    // settings' print unit and extents setting.
    virtual bool PrintBox(float x1, float y1, float x2, float y2, bool fSelected) = 0;

    // ---- The control's window -----------------------------------------------------------
    enum class Cursor { Default, Pan, Dynamic, None, Any, Hourglass };
    virtual bool TimerEnabled() = 0;
    virtual void TimerEnabled(bool on) = 0;
    virtual int32_t TimerInterval() = 0;
    virtual void TimerInterval(int32_t ms) = 0;
    // Pointer 0 default, 11 hourglass, 99 custom with one of the pictures,
    // any other a standard pointer number.
    virtual void SetPointer(int16_t pointer, Cursor picture) = 0;
    // Loads the select-cursor file into Pic_Any; False when it cannot.
    virtual bool LoadSelectCursor(const std::string& file) = 0;
    // A routine's error in a message box: the description, the critical-stop
    // icon and the routine's name as title.
    virtual void ShowError(const std::string& description, const char* title) = 0;
    // The property-changed notice to the container.
    virtual void PropertyChanged(const char* name) = 0;
    // The surface's own background colour.
    virtual void SurfaceBackColor(int32_t colour) = 0;
    // The control's size in twips and its surface in pixels.
    virtual int32_t ControlWidth() = 0;
    virtual int32_t ControlHeight() = 0;
    virtual int32_t ScaleWidthPixels() = 0;
    virtual int32_t ScaleHeightPixels() = 0;
    // Places the hidden picture boxes beyond the edges (PicTemp too unless
    // the lens is open).
    virtual void PlaceHiddenBoxes(bool withPicTemp) = 0;

    // ---- Lens elements, picture boxes, public members and the scroll bars --------------
    // What the command dispatcher, the lens and the scroll bars ask of the
    // control. The answers here are a control without them: no lens, no
    // picture, no bars, and public members that refuse.
    // The lens array PicControl: element 0 always exists; LoadLens makes
    // the element at that index (null when it cannot).
    virtual int16_t LensCount() { return 1; }
    virtual PicControl* Lens(int16_t /*index*/) { return nullptr; }
    virtual PicControl* LoadLens(int16_t /*index*/) { return nullptr; }
    virtual void UnloadLens(int16_t /*index*/) {}
    // Pic_Temp: the back bitmap copied into a picture of w x h pixels.
    virtual QImage BackPicture(int32_t /*w*/, int32_t /*h*/) { return {}; }
    // PicTemp laid over the whole control with the picture; a null picture
    // hides it again.
    virtual void Cover(const QImage& /*picture*/) {}
    // Hides the marker of the automatic object snap (Shape1 and the snap's
    // own marker).
    virtual void HideSnapMarker() {}
    // The pointer the control shows (0 default, 99 custom).
    virtual int16_t MousePointer() { return 0; }
    // Twips of a screen pixel (1440 / the screen's logical resolution).
    virtual double TwipsPerPixelX() { return 15; }
    virtual double TwipsPerPixelY() { return 15; }
    // The engine's surface size in pixels (cKeloNav.ScaleWidth, ScaleHeight).
    virtual void GetNavScale(int32_t& width, int32_t& height) { width = height = 0; }
    virtual void NavScale(int32_t /*width*/, int32_t /*height*/) {}
    // The control's public members of printing, the clipboard and point
    // selection.
    virtual bool PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xMin,
                                float yMin, float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends,
                                bool fPrinterDialogOn) = 0;
    virtual bool CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin, float xMax,
                                 float yMax, float sScale) = 0;
    // The first new handle, 0 when nothing was pasted.
    virtual int32_t PasteFromClipboard(float xBase, float yBase, float dX, float dY, int32_t zOrder, int16_t iLayer,
                                       int32_t nMapMode) = 0;
    virtual bool SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, bool fBoxOn,
                              bool fNoSnapAndOrtho) = 0;
    // Pixels to drawing units (the control's LongToSingle).
    virtual bool LongToSingle(int32_t /*xL*/, int32_t /*yL*/, float& /*xS*/, float& /*yS*/) { return false; }
    // The scroll-bar object Scroll1; null when it could not be made.
    virtual KeloScrollBars* Scroll1() { return nullptr; }
    // The engine's drawing area, zoom window and scroll steps.
    virtual void GetScrollData(float& dminx, float& dminy, float& dmaxx, float& dmaxy, float& zx1, float& zy1,
                               float& zx2, float& zy2, float& xStep, float& yStep)
    {
        dminx = dminy = dmaxx = dmaxy = zx1 = zy1 = zx2 = zy2 = xStep = yStep = 0;
    }

    // ---- Input, drags and the automatic object snap ------------------------------------
    // One grip-drag step of the selection region by dx, dy pixels (dy
    // positive towards growing drawing y); fNewMousePos comes back True when
    // the step put the mouse pointer itself. True when a grip 0..8 was moved.
    virtual bool DragRgn(int16_t grip, int32_t& dx, int32_t& dy, bool& fNewMousePos) = 0;
    // The mode of an explicit object-snap command in force, 0 when none.
    virtual int32_t GetOSnapStatus() = 0;
    // The selected items stretched from the old box to the new one, and
    // selected again.
    virtual bool StretchItems(rt::OneBased<int32_t>& handles, const KeloStretch_t& box) = 0;
    virtual bool SelectItems(rt::OneBased<int32_t>& handles, int32_t itemType) = 0;
    // The interpreter's mode flags; False without a session or while the
    // control is not enabled.
    virtual bool GetKeloStatus(KeloStatus_t& status) = 0;
    // Drawing units to control pixels; False when not converted.
    virtual bool SingleToLong(float xS, float yS, int32_t& xL, int32_t& yL) = 0;
    // The first point of a line being entered.
    virtual bool GetLineStartPoint(float& x, float& y, float& z) = 0;
    // A geometry object for one snap search.
    virtual std::unique_ptr<cGeometry> NewGeometry() = 0;
    // The snap marker on the control window.
    virtual forms::Shape& Shape1() = 0;

    // ---- Dropped files: the public import members -------------------------------------
    // The import a dropped file's extension selects (kind "KLO", "DXF",
    // "DWG", "SHP", "PLT", "PCX", "SVG", "TXT", "RTF" or "XML") at the drop
    // point; an import that made items puts their handles into Handles.
    virtual void ImportDropped(const std::string& kind, const std::string& file, float x, float y,
                               rt::OneBased<int32_t>& Handles) = 0;
    // Add_Picture of the files into the box (x1, y1)-(x2, y2): the handle, 0 when none.
    virtual int32_t Add_Picture(const rt::OneBased<std::string>& files, float x1, float y1, float x2, float y2) = 0;
    // GetPictureSize: a picture's size in drawing units; False when unknown.
    virtual bool GetPictureSize(const std::string& file, float& w, float& h) = 0;

    // ---- The control's dispatch table ----------------------------------------------------
    // Lets the property of that name through the control's dispatch entry
    // (whatever layer installed it); False when the control has no such
    // entry. The member's error is raised again.
    virtual bool LetMember(const char* /*name*/, const rt::Variant& /*value*/) { return false; }
};
