// The control's life as its container drives it: creation, the property
// bag, paint, resize and termination; drawing sessions and their working
// folders; the 10 ms engine tick, the engine step, the animation step and
// the event pump; the relays of the engine's events; the bounds members and
// the bracket around item-creating members.
//
// One per control (cKelo holds it and forwards its automation members
// here). It reaches the foundation's objects through the instance and
// everything else through its host (KeloShellHost). Events go out through
// Raise: the host's C++ callbacks and the connected sinks.
#pragma once

#include "control/common/cModEvents.h"
#include "control/shell/KeloShellHost.h"
#include "control/shell/cKelo_events.h"
#include "platform/com/Dispatch.h"
#include "platform/com/PropertyBag.h"

#include <cstdint>
#include <string>
#include <vector>

class KeloShell : public cModEvents::Events {
public:
    explicit KeloShell(KeloShellHost& host) : host_(host) {}
    KeloShell(const KeloShell&) = delete;
    KeloShell& operator=(const KeloShell&) = delete;

    KeloEventSource Raise;

    // ---- Instance state shared by the shell's routines --------------------------------
    bool fSessionOn = false;
    bool fMouseWasOver = false;
    bool fMouseMoved = false;
    bool fStepBusy = false;
    // A click handled while a step ran (the step waits for the button to
    // come up and lets the release and the click through meanwhile): its
    // hiding and arming of the snap point waits for the step to end.
    bool fSnapArmAfterStep = false;
    bool fErasingArrays = false;
    bool fApiAdding = false;
    bool fDragOn = false;
    bool fCursorLoaded = false;
    bool fLensRender = false;
    bool fFullBars = false;
    std::string sLastSelectStr;
    struct State {
        bool fLensBusy = false;
        int32_t lAnimFrame = 0;
        float xMinZoomSeen = 0, yMinZoomSeen = 0, xMaxZoomSeen = 0, yMaxZoomSeen = 0;
    } mState;
    // While True the pump raises no NewUserItems (long imports, dimensions).
    bool HoldNewUserItemsOn = false;

    // ---- Lifecycle -----------------------------------------------------------------------
    // Creation once the instance exists: hidden boxes placed, view state reset.
    void Initialize();
    void ResetState();
    void InitProperties();
    void ReadProperties(const com::PropertyBag& bag);
    void WriteProperties(com::PropertyBag& bag);
    void Paint();
    void Resize();
    // Ends an open drawing and the session; the host then releases the
    // instance. Running it twice does nothing more.
    void Terminate();
    bool Terminated() const { return terminated_; }
    int32_t BackColor();
    void BackColor(int32_t colour);
    bool AutoRedraw();
    void AutoRedraw(bool on);
    int32_t ForeColor();
    void ForeColor(int32_t colour);

    // ---- Properties kept in the property bag ----------------------------------------------
    // Until their own members land, a let stores the setting and a get reads
    // it back: the pen and font ones in the settings store, the others here
    // or in the drawing API object.
    int16_t ScrollBars() const { return ScrollBars_; }
    void ScrollBars(int16_t value);
    bool Enabled();
    void Enabled(bool on);
    bool UndoRecorderOn();
    void UndoRecorderOn(bool on);
    bool PauseKeloEvents() const { return PauseKeloEvents_; }
    void PauseKeloEvents(bool on);
    int32_t BorderStyle() const { return BorderStyle_; }
    void BorderStyle(int32_t value);
    bool LockEdit() const { return LockEdit_; }
    void LockEdit(bool on);
    bool IsChanged();
    void IsChanged(bool on);
    // The pen and font properties by bag key ("PenColor" .. "FontSize"). A
    // pen or font let goes to the control's dispatch entry of that name (the
    // public lets, once installed; names without regard to case); Language,
    // and every key without an entry, to the stand-in, which stores the setting and, without a session,
    // sends the change notice.
    rt::Variant PenOrFont(const char* key);
    void PenOrFont(const char* key, const rt::Variant& value);
    void PenOrFontStandIn(const char* key, const rt::Variant& value);

    // ---- Sessions --------------------------------------------------------------------------
    bool StartKelo(const std::string& sFileName = std::string());
    std::string filename();
    void filename(const std::string& sFileName);
    void EndKelo();
    void DirsSet(const std::string& sDirOpt, const std::string& sDirData, const std::string& sDirLib,
                 const std::string& sDirCom);
    void DirsGet(std::string& sDirOpt, std::string& sDirData, std::string& sDirLib, std::string& sDirCom);
    bool PauseKelo();
    void PauseKelo(bool on);
    bool ContinueUndo();
    void ContinueUndo(bool on);

    // ---- Timer, engine step, animation, event pump -----------------------------------------
    void Timer1_Timer();
    void StepEngine(bool& fFromMouse);
    void AnimateFrames();
    struct POINTAPI {
        int32_t x = 0, y = 0;
    };
    bool CursorOutsidePolygon(int32_t nPoints, const std::vector<POINTAPI>& aPoints);
    bool PumpEvents();
    bool GetKeloEvents() { return PumpEvents(); }
    void UpdateMousePointer();
    // Erases the engine's work arrays with the event pump run once.
    void EraseEngineArrays();

    // ---- Surface and bounds -----------------------------------------------------------------
    int32_t Width();
    void Width(int32_t twips);
    int32_t Height();
    void Height(int32_t twips);
    int32_t SurfaceWidth();
    int32_t SurfaceHeight();
    void CalcBoundsDrawing();
    bool GetBoundsSelectedItems(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    bool SetBoundsStretch(float& xMin, float& yMin, float& xMax, float& yMax);
    bool GetBoundsDrawing(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    bool SetBoundsDrawing(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    bool GetBoundsKelo(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    bool SetBoundsKelo(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    bool GetBoundsZoom(float& zxMin, float& zyMin, float& zxMax, float& zyMax);
    bool SetBoundsZoom(float& zxMin, float& zyMin, float& zxMax, float& zyMax);
    void BeginApiAction();
    void EndApiAction();

    // ---- Command property, command dispatcher, magnifier lens, scroll bars --------------
    // (KeloShell_command.cpp, KeloShell_scroll.cpp.) The Command property:
    // the read gives the engine's pending command; the write runs the
    // control's own numbers and hands the others to the dispatcher.
    int32_t Command();
    void Command(int32_t c);
    void DispatchCommand(int32_t c);
    bool CopySelectionPicture();
    int32_t PasteAtPoint(float x, float y);
    void OpenMagnifier();
    void DrawMagnifier(int16_t index);
    void CloseMagnifier();
    // The lens elements' events (pixels of the control's surface).
    void PicGotoZoom(int16_t Index, int32_t picX, int32_t picY, int32_t picWidth, int32_t picHeight);
    void PicMouseButton(int16_t Index, int16_t Button, int16_t Shift);
    bool fScrolling = false;
    bool fSyncHBar = true;
    bool fSyncVBar = true;
    int32_t lHScrollValue = 0;
    int32_t lVScrollValue = 0;
    void SetupScrollBars();
    void UpdateScrollBars();
    void Scroll1_HScroll();
    void Scroll1_HChange();
    void Scroll1_VScroll();
    void Scroll1_VChange();

    // ---- Relays of the engine's events (the control's oModEventsC) -----------------------
    void SetExternalLines(std::string& sKey, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1,
                          std::vector<float>& x2, std::vector<float>& y2, std::vector<float>& z2) override;
    void SelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1,
                        std::vector<float>& y1, std::vector<float>& z1) override;
    void RePaint() override;
    void DirectSetEvents() override;
    void BeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y, KeloClickType& ClickType,
                     bool& fCancel) override;
    void BeforeCopy(float& cDx, float& cDy, bool& fCancel) override;
    void BeforeMove(float& mDx, float& mDy, bool& fCancel) override;
    void BeforeRotate(float& RotAngle, float& rx, float& ry, bool& fCancel) override;
    void BeforeScale(float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel) override;
    void BeforeMirror(float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel) override;
    void BeforeTransform(LibMath::Matrix& TransArray3x3, bool& fCancel) override;
    void PrintingPage(int32_t& lNowPage, int32_t& lMaxPage) override;
    void UserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m, float& sely2m, float& NewX,
                   float& NewY, bool& fNoResult) override;

    // ---- Keyboard and mouse input, pan, dynamic zoom and grip drags --------------------------
    // The window's notifications; the arguments go to the events by
    // reference, so a container's changes steer what the handler does next.
    // Buttons 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4; pixels.
    void EnterFocus();
    void ExitFocus();
    void Hide();
    void Show();
    void HitTest(float& X, float& Y, int16_t& HitResult);
    void KeyDown(int16_t& KeyCode, int16_t& Shift);
    void KeyPress(int16_t& KeyAscii);
    void KeyUp(int16_t& KeyCode, int16_t& Shift);
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Click();
    void DblClick();
    // The drag: begun on a left press (pan, dynamic zoom or a grip), ended
    // at the release, abandoned by a plain move or when the mouse leaves.
    void BeginDrag(float& X, float& Y);
    void EndDrag(float& X, float& Y);
    void AbortDrag();
    bool IsDragging();
    void ResetDrag();
    int16_t iDragRegion = -1;
    int32_t lDragNowX = 0, lDragNowY = 0, lDragLastX = 0, lDragLastY = 0;
    // The automatic object snap at (x, y) pixels: True when the marker was
    // shown on a snap point.
    bool TrackAutoOSnap(int32_t x, int32_t y);
    // The snap marker hidden, with the point armed or disarmed.
    void HideSnapMarker(bool armed);

    // ---- Automation ------------------------------------------------------------------------
    // The entries of these members in the control's dispatch table.
    void AddDispatchMembers(com::DispatchTable& table);

    // ---- OLE drag and drop, picture loading ------------------------------------------------
    // The drop mode of the control's window (numbered property 129); 0
    // refuses drops. The control starts no drag: the relays of the drag
    // source's notifications are called only by whoever runs one.
    int16_t OLEDropMode = 0;
    void UserControl_OLECompleteDrag(int32_t& Effect);
    void UserControl_OLEDragOver(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
                                 float& Y, int16_t& State);
    void UserControl_OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors);
    void UserControl_OLESetData(QMimeData*& Data, int16_t& DataFormat);
    void UserControl_OLEStartDrag(QMimeData*& Data, int32_t& AllowedEffects);
    // Raises OLEDragDrop, then imports the dropped files at the drop point
    // (pixels of the control) by their final extension, pictures last.
    void UserControl_OLEDragDrop(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
                                 float& Y);
    // The size in millimetres of a picture or video file; False (sizes
    // untouched) when it cannot be read.
    bool LoadTempPicture(const std::string& sFile, float& aWidth, float& aHeight);

private:
    bool Guard();          // session open and enabled
    bool RelayGuard();     // Guard and events not paused
    void EndTemporary();   // IsChanged False, lock closed, folder removed
    void ViewSurface();    // the control's size handed to cKeloNav
    // The pan or dynamic-zoom step and the grip-drag step of a move; the
    // grip step answers False when it ended without moving anything.
    void PanStep(float X, float Y, bool keptStopTimerOn);
    bool GripStep(float X, float Y);

    KeloShellHost& host_;
    int16_t ScrollBars_ = 3;
    bool PauseKeloEvents_ = false;
    int32_t BorderStyle_ = 0;
    bool LockEdit_ = false;
    bool terminated_ = false;
};
