// What the shell's routines ask of the control, answered by the control
// widget, its drawing API object and its engine. A member whose code is not
// built yet is a named stand-in in Shell_StandIns.cpp that answers failure
// or nothing, until the code that builds it replaces it there.
#pragma once

#include "control/shell/KeloShellHost.h"

#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <vector>

// Carries the shell's requests back to the control through the KeloShellHost interface, so that
// the shell's routines need not know the widget. A call goes through the reference k_ to the
// control's drawing API object, its instance, its shell or its own child widgets, and the answer
// comes back as a return value or in reference arguments. The input members that need a drawing
// session test first that one is open and that the control accepts input; if not, they return
// false and leave the arguments as they were. What the host keeps for itself is the cursor
// picture, the extra lenses and the cover label.
class cKelo;

class cKeloHost : public KeloShellHost {
public:
    // Only binds the reference, so MakeShell can create the host before the shell, which is
    // constructed from it. Members that go through k_.Shell() need the shell to be built by then.
    explicit cKeloHost(cKelo& control) : k_(control) {}

    void SetIndex() override;
    KeloInstance* Instance() override;
    int32_t NavCommand() override;
    // Read and write share one name here and in the pairs below: without an argument the value is
    // read, with one it is set.
    void NavCommand(int32_t command) override;
    bool fFormOn() override;
    void fFormOn(bool on) override;
    bool ContinueUndo() override;
    void ContinueUndo(bool on) override;
    bool Enabled() override;
    void Enabled(bool on) override;
    bool UndoRecorderOn() override;
    void UndoRecorderOn(bool on) override;
    bool OtherHasFocus() override;
    bool MouseIsOver() override;
    bool MouseIsStop() override;
    void GetMouseXY(int32_t& x, int32_t& y) override;
    bool ActionInProgress() override;
    std::string NavFilename() override;
    void NavFilename(const std::string& name) override;
    void ClearScreen() override;
    int32_t NavBackColor() override;
    void NavBackColor(int32_t colour) override;
    int32_t NavForeColor() override;
    void NavForeColor(int32_t colour) override;
    void SetPen(int16_t style, int16_t width, int32_t colour) override;
    // The top comes before the left here, unlike the x-before-y order of the other members; six
    // integers in the wrong order still compile.
    void NavSurface(int32_t top, int32_t left, int32_t width, int32_t height, int32_t scaleWidth,
                    int32_t scaleHeight) override;
    int32_t NavWidth() override;
    void NavWidth(int32_t twips) override;
    int32_t NavHeight() override;
    void NavHeight(int32_t twips) override;
    void DeleteNowMarkRegion() override;
    void RefreshSelectRegion(bool force) override;
    void AbortPrinting() override;
    int32_t PrintDevice() override;
    bool BoundsSelectedItems_Get(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax,
                                 float& zMax) override;
    void BoundsDrawing_Calc() override;
    void BoundsStretch_Set(float xMin, float yMin, float xMax, float yMax) override;
    // The array is passed by reference with its length in the type, so an array of another size is
    // refused when compiling.
    void GetDrawingExtents(float (&b)[6]) override;
    void SetDrawingExtents(const float (&b)[6]) override;
    void GetDrawingArea(float (&b)[6]) override;
    void SetDrawingArea(const float (&b)[6]) override;
    void GetZoomWindow(float& xMin, float& yMin, float& xMax, float& yMax) override;
    void SetZoomWindow(float xMin, float yMin, float xMax, float yMax) override;
    int32_t hDC() override;
    int32_t hwnd() override;
    int32_t PublicHwnd() override;
    // The mode is a reference, so the implementation can change the caller's variable.
    void KeloAction(int16_t& mode) override;
    bool GetScrollChange() override;
    int16_t GetPolyLnOn() override;
    void RefreshGrid() override;
    void StartEngine() override;
    void TelosExe() override;
    void EraseArrays() override;
    // Both x values come first here, while SetZoomWindow takes xMin, yMin, xMax, yMax. For a
    // window from (0, 0) to (100, 50) the arguments are 0, 100, 0, 50 here and 0, 0, 100, 50
    // there; a mix-up compiles without a message.
    void SetNewZoomBounds(float xMin, float xMax, float yMin, float yMax) override;
    void DispatchCommand(int32_t command) override;
    void CloseMagnifier() override;
    void DrawMagnifier(int16_t index) override;
    void ResetScrollState() override;
    void MarkNewBounds() override;
    void UpdateScrollBars() override;
    // Goes straight back to the shell's own AbortDrag, so the state of the drag stays in the
    // shell.
    void AbortDrag() override;
    int16_t MouseInRgn() override;
    int16_t MouseRgnPointer(int16_t grip) override;
    void RedrawShapes() override;
    bool isSelected() override;
    rt::OneBased<int32_t> SelectedHandles() override;
    int32_t PasteAtPoint(float x, float y) override;
    bool PrintBox(float x1, float y1, float x2, float y2, bool fSelected) override;
    bool TimerEnabled() override;
    void TimerEnabled(bool on) override;
    int32_t TimerInterval() override;
    void TimerInterval(int32_t ms) override;
    void SetPointer(int16_t pointer, Cursor picture) override;
    bool LoadSelectCursor(const std::string& file) override;
    void ShowError(const std::string& description, const char* title) override;
    void PropertyChanged(const char* name) override;
    void SurfaceBackColor(int32_t colour) override;
    int32_t ControlWidth() override;
    int32_t ControlHeight() override;
    int32_t ScaleWidthPixels() override;
    int32_t ScaleHeightPixels() override;
    void PlaceHiddenBoxes(bool withPicTemp) override;
    // Input, drags and the automatic object snap.
    bool DragRgn(int16_t grip, int32_t& dx, int32_t& dy, bool& fNewMousePos) override;
    // Asks the interpreter without the session test of its neighbours; 0 is also the answer when
    // there is no drawing API object.
    int32_t GetOSnapStatus() override;
    // The store works on a padded plain vector, so the handles are copied out and the list is
    // rebuilt from that vector after the call. This happens also when the store answers false, so
    // the caller's list may differ after a failure; only without a session is it left alone.
    bool StretchItems(rt::OneBased<int32_t>& handles, const KeloStretch_t& box) override;
    bool SelectItems(rt::OneBased<int32_t>& handles, int32_t itemType) override;
    // True says that a session was open and the status was asked for; on false the structure still
    // holds what the caller put there.
    bool GetKeloStatus(KeloStatus_t& status) override;
    // On false xL and yL keep their earlier values, so test the result before using them.
    bool SingleToLong(float xS, float yS, int32_t& xL, int32_t& yL) override;
    // Answered by the instance's store, not by the drawing API object; false can mean no session
    // or the store's own refusal.
    bool GetLineStartPoint(float& x, float& y, float& z) override;
    // Makes a new object at each call, and the caller owns it.
    std::unique_ptr<cGeometry> NewGeometry() override;
    forms::Shape& Shape1() override;

    // The lens array, the picture boxes, the scroll bars and the mouse.
    int16_t LensCount() override;
    PicControl* Lens(int16_t index) override;
    // Indexes from 1 up are the loaded lenses; element 0 is made by MakeShell and belongs to the
    // control.
    PicControl* LoadLens(int16_t index) override;
    void UnloadLens(int16_t index) override;
    QImage BackPicture(int32_t w, int32_t h) override;
    void Cover(const QImage& picture) override;
    void HideSnapMarker() override;
    int16_t MousePointer() override;
    double TwipsPerPixelX() override;
    double TwipsPerPixelY() override;
    void GetNavScale(int32_t& width, int32_t& height) override;
    void NavScale(int32_t width, int32_t height) override;
    bool LongToSingle(int32_t xL, int32_t yL, float& xS, float& yS) override;
    KeloScrollBars* Scroll1() override;
    void GetScrollData(float& dminx, float& dminy, float& dmaxx, float& dmaxy, float& zx1, float& zy1, float& zx2,
                       float& zy2, float& xStep, float& yStep) override;

    // Printing, the clipboard, point selection, dropped files and pictures:
    // the control's public members (cKelo::PublicCalls).
    bool PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xMin, float yMin,
                        float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends,
                        bool fPrinterDialogOn) override;
    // fSelected stands before the bounds here but after them in PrintToPrinter. Bool and float
    // convert into each other silently, so arguments in the other member's order can still
    // compile.
    bool CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin, float xMax,
                         float yMax, float sScale) override;
    int32_t PasteFromClipboard(float xBase, float yBase, float dX, float dY, int32_t zOrder, int16_t iLayer,
                               int32_t nMapMode) override;
    bool SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, bool fBoxOn,
                      bool fNoSnapAndOrtho) override;
    void ImportDropped(const std::string& kind, const std::string& file, float x, float y,
                       rt::OneBased<int32_t>& Handles) override;
    int32_t Add_Picture(const rt::OneBased<std::string>& files, float x1, float y1, float x2, float y2) override;
    bool GetPictureSize(const std::string& file, float& w, float& h) override;
    bool LetMember(const char* name, const rt::Variant& value) override;

    // The Qt cursor of a pointer number (0-15; 99 the picture).
    static Qt::CursorShape CursorOf(int16_t pointer);

private:
    cKelo& k_;
    QPixmap selectCursor_;
    // Lens elements 1.. (element 0 is the control's own).
    std::vector<QPointer<PicControl>> lenses_;
    // A QPointer does not own the label and turns null when Qt deletes it, for instance together
    // with its parent, so test it before use.
    QPointer<QLabel> cover_;
};
