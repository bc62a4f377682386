// The control's event interface __cKelo: 42 events, dispatch ids 1 to 42,
// every argument by reference. A host receives them as C++ callbacks (a
// KeloEvents it installs) and, late-bound, through the sinks connected to
// the control's connection point (com::EventSink, by dispatch id). Both
// run synchronously, the callback first: what either writes into an
// argument (a cancel flag, a distance, a snapped point) is what the
// control reads when the raiser returns.
//
// Arrays: handle lists are used from index 1 (element 0 unfilled), as the
// control keeps them; a sink receives the whole array as a Variant array
// (Long 8195, Single 8196), the 3 x 3 transform as nine Singles row by
// row. A data object reaches a sink as the array of its file names.
#pragma once

#include "control/common/LibMath.h"
#include "control/common/cModEvents.h"
#include "platform/com/Dispatch.h"

#include <cstdint>
#include <string>
#include <vector>

class QMimeData;

// The kind of an automatic object snap.
enum KeloOSnapType : int32_t {
    None_o = 0,
    Endpoint_o = 1,
    Midpoint_o = 2,
    Nearest_o = 3,
    Perpendicular_o = 4,
    Intersection_o = 5,
    Tangent_o = 6,
    Quadrant_o = 7,
    Node_o = 8,
    User_o = 9,
};

// The interface id of __cKelo.
inline constexpr const char* IID___cKelo = "{1763AE04-D1D5-4D96-8C1F-47680818B829}";

// One event of the interface: its dispatch id, name and argument count.
struct KeloEventInfo {
    int32_t dispId;
    const char* name;
    int argCount;
};
// The events in the order of the interface's member table (the OLE events
// first, then 1-22, 41, 42, 23-34); hosts bind by id.
const std::vector<KeloEventInfo>& KeloEventTable();

// The C++ callbacks of __cKelo (the name __cKelo itself is reserved in
// C++). A host overrides what it handles.
class KeloEvents {
public:
    virtual ~KeloEvents() = default;
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void KeyPress(int16_t& /*KeyAscii*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void SelectChange(int32_t& /*LastSelectedHandle*/) {}
    virtual void NewUserItems(std::vector<int32_t>& /*NewHandles*/) {}
    virtual void MouseDown(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseUp(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseMove(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void DrawingRepainted(std::vector<int32_t>& /*pHandles*/) {}
    virtual void HitTest(float& /*X*/, float& /*Y*/, int16_t& /*HitResult*/) {}
    virtual void ZoomChange(float& /*xMin*/, float& /*yMin*/, float& /*xMax*/, float& /*yMax*/) {}
    virtual void PrintingPage(int32_t& /*lNowPage*/, int32_t& /*lMaxPage*/) {}
    virtual void SelectRegionStretch(std::vector<int32_t>& /*StretchHandles*/, float& /*xOldMin*/, float& /*yOldMin*/, float& /*xOldMax*/, float& /*yOldMax*/, float& /*xNewMin*/, float& /*yNewMin*/, float& /*xNewMax*/, float& /*yNewMax*/, bool& /*fCancel*/) {}
    virtual void SetExternalLines(std::string& /*sName*/, std::vector<float>& /*x1*/, std::vector<float>& /*y1*/, std::vector<float>& /*z1*/, std::vector<float>& /*x2*/, std::vector<float>& /*y2*/, std::vector<float>& /*z2*/) {}
    virtual void SelectedPoints(std::string& /*SelectId*/, int32_t& /*lPointNumber*/, std::vector<float>& /*x1*/, std::vector<float>& /*y1*/, std::vector<float>& /*z1*/) {}
    virtual void BeforeClick(int16_t& /*Button*/, int16_t& /*Shift*/, int32_t& /*X*/, int32_t& /*Y*/, KeloClickType& /*ClickType*/, bool& /*fCancel*/) {}
    virtual void BeforeCopy(std::vector<int32_t>& /*lHandles*/, float& /*cDx*/, float& /*cDy*/, bool& /*fCancel*/) {}
    virtual void BeforeMove(std::vector<int32_t>& /*lHandles*/, float& /*mDx*/, float& /*mDy*/, bool& /*fCancel*/) {}
    virtual void BeforeRotate(std::vector<int32_t>& /*lHandles*/, float& /*RotAngle*/, float& /*rx*/, float& /*ry*/, bool& /*fCancel*/) {}
    virtual void BeforeScale(std::vector<int32_t>& /*lHandles*/, float& /*ScaleX*/, float& /*ScaleY*/, float& /*sX*/, float& /*sY*/, bool& /*fCancel*/) {}
    virtual void BeforeMirror(std::vector<int32_t>& /*lHandles*/, float& /*mirX1*/, float& /*mirY1*/, float& /*mirX2*/, float& /*mirY2*/, bool& /*fCancel*/) {}
    virtual void BeforeTransform(std::vector<int32_t>& /*lHandles*/, LibMath::Matrix& /*TransArray3x3*/, bool& /*fCancel*/) {}
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void EnterFocus() {}
    virtual void ExitFocus() {}
    virtual void Hide() {}
    virtual void Show() {}
    virtual void MouseOut() {}
    virtual void MouseIn() {}
    virtual void MouseStop() {}
    virtual void Change() {}
    virtual void Paint() {}
    virtual void Resize() {}
    virtual void OLECompleteDrag(int32_t& /*Effect*/, bool& /*fCancel*/) {}
    virtual void OLEDragOver(QMimeData*& /*Data*/, int32_t& /*Effect*/, int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/, int16_t& /*State*/, bool& /*fCancel*/) {}
    virtual void OLEGiveFeedback(int32_t& /*Effect*/, bool& /*DefaultCursors*/, bool& /*fCancel*/) {}
    virtual void OLESetData(QMimeData*& /*Data*/, int16_t& /*DataFormat*/, bool& /*fCancel*/) {}
    virtual void OLEStartDrag(QMimeData*& /*Data*/, int32_t& /*AllowedEffects*/, bool& /*fCancel*/) {}
    virtual void OLEDragDrop(QMimeData*& /*Data*/, int32_t& /*Effect*/, int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/, bool& /*fCancel*/) {}
    virtual void UserOsnap(int32_t& /*SelectedHandle*/, float& /*selx1m*/, float& /*sely1m*/, float& /*selx2m*/, float& /*sely2m*/, float& /*NewX*/, float& /*NewY*/, bool& /*fNoResult*/) {}
    virtual void AutoOSnapType(KeloOSnapType& /*OSnapType*/, float& /*X*/, float& /*Y*/, bool& /*fCancel*/) {}
};

// The raiser the control holds: each member calls the installed callbacks,
// then the connected sinks, and leaves their answers in the arguments.
class KeloEventSource {
public:
    void SetListener(KeloEvents* listener) { listener_ = listener; }
    KeloEvents* Listener() const { return listener_; }
    com::ConnectionPoint& Sinks() { return sinks_; }

    void KeyDown(int16_t& KeyCode, int16_t& Shift);
    void KeyPress(int16_t& KeyAscii);
    void KeyUp(int16_t& KeyCode, int16_t& Shift);
    void SelectChange(int32_t& LastSelectedHandle);
    void NewUserItems(std::vector<int32_t>& NewHandles);
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void DrawingRepainted(std::vector<int32_t>& pHandles);
    void HitTest(float& X, float& Y, int16_t& HitResult);
    void ZoomChange(float& xMin, float& yMin, float& xMax, float& yMax);
    void PrintingPage(int32_t& lNowPage, int32_t& lMaxPage);
    void SelectRegionStretch(std::vector<int32_t>& StretchHandles, float& xOldMin, float& yOldMin, float& xOldMax, float& yOldMax, float& xNewMin, float& yNewMin, float& xNewMax, float& yNewMax, bool& fCancel);
    void SetExternalLines(std::string& sName, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2, std::vector<float>& z2);
    void SelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1);
    void BeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y, KeloClickType& ClickType, bool& fCancel);
    void BeforeCopy(std::vector<int32_t>& lHandles, float& cDx, float& cDy, bool& fCancel);
    void BeforeMove(std::vector<int32_t>& lHandles, float& mDx, float& mDy, bool& fCancel);
    void BeforeRotate(std::vector<int32_t>& lHandles, float& RotAngle, float& rx, float& ry, bool& fCancel);
    void BeforeScale(std::vector<int32_t>& lHandles, float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel);
    void BeforeMirror(std::vector<int32_t>& lHandles, float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel);
    void BeforeTransform(std::vector<int32_t>& lHandles, LibMath::Matrix& TransArray3x3, bool& fCancel);
    void Click();
    void DblClick();
    void EnterFocus();
    void ExitFocus();
    void Hide();
    void Show();
    void MouseOut();
    void MouseIn();
    void MouseStop();
    void Change();
    void Paint();
    void Resize();
    void OLECompleteDrag(int32_t& Effect, bool& fCancel);
    void OLEDragOver(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, int16_t& State, bool& fCancel);
    void OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors, bool& fCancel);
    void OLESetData(QMimeData*& Data, int16_t& DataFormat, bool& fCancel);
    void OLEStartDrag(QMimeData*& Data, int32_t& AllowedEffects, bool& fCancel);
    void OLEDragDrop(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, bool& fCancel);
    void UserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m, float& sely2m, float& NewX, float& NewY, bool& fNoResult);
    void AutoOSnapType(KeloOSnapType& OSnapType, float& X, float& Y, bool& fCancel);
private:
    KeloEvents* listener_ = nullptr;
    com::ConnectionPoint sinks_{IID___cKelo};
};
