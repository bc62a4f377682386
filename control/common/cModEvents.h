// The engine's event source: engine code raises the control's item events
// through the one cModEvents of its control instance, and the control, which
// installs itself as the listener, passes them on to its container. Every
// argument is by reference, and the call is synchronous: what the listener
// writes (a cancel flag, a point, lines) is what the raiser reads next.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/LibMath.h"

#include <cstdint>
#include <string>
#include <vector>

// What a click asked for by the engine is for.
enum KeloClickType : int32_t {
    None_ct = 0,
    Select_ct = 1,
    ZoomWindowCorner_ct = 2,
    SelectWindowCorner_ct = 3,
    LineVertex_ct = 4,
    Point_ct = 5,
};

class cModEvents {
public:
    // Dispatch ids of the event interface.
    enum DispId : int32_t {
        SetExternalLines_Id = 1,
        SelectedPoints_Id = 2,
        RePaint_Id = 3,
        DirectSetEvents_Id = 4,
        BeforeClick_Id = 5,
        BeforeCopy_Id = 6,
        BeforeMove_Id = 7,
        BeforeRotate_Id = 8,
        BeforeScale_Id = 9,
        BeforeMirror_Id = 10,
        BeforeTransform_Id = 11,
        PrintingPage_Id = 12,
        UserOsnap_Id = 13,
    };

    // The event interface. A listener overrides what it handles; the others
    // leave their arguments as the raiser passed them. Arrays are used from
    // index 1; element 0 of the line arrays holds the item's extents.
    class Events {
    public:
        virtual ~Events() = default;
        virtual void SetExternalLines(std::string& sKey, std::vector<float>& x1, std::vector<float>& y1,
                                      std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2,
                                      std::vector<float>& z2);
        virtual void SelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1,
                                    std::vector<float>& y1, std::vector<float>& z1);
        virtual void RePaint();
        virtual void DirectSetEvents();
        virtual void BeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y, KeloClickType& ClickType,
                                 bool& fCancel);
        virtual void BeforeCopy(float& cDx, float& cDy, bool& fCancel);
        virtual void BeforeMove(float& mDx, float& mDy, bool& fCancel);
        virtual void BeforeRotate(float& RotAngle, float& rx, float& ry, bool& fCancel);
        virtual void BeforeScale(float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel);
        virtual void BeforeMirror(float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel);
        virtual void BeforeTransform(LibMath::Matrix& TransArray3x3, bool& fCancel);
        virtual void PrintingPage(int32_t& lNowPage, int32_t& lMaxPage);
        virtual void UserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m, float& sely2m,
                               float& NewX, float& NewY, bool& fNoResult);
    };

    explicit cModEvents(const KeloParts& parts);

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    // The control installs itself; nullptr: nobody listens.
    void SetListener(Events* listener) { listener_ = listener; }

    void RaiseEventRepaint();
    void RaiseEventBeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y, KeloClickType& ClickType,
                               bool& fCancel);
    void RaiseEventSelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1,
                                  std::vector<float>& y1, std::vector<float>& z1);
    void RaiseEventDirectSetEvents();
    void RaiseEventBeforeCopy(float& cDx, float& cDy, bool& fCancel);
    void RaiseEventBeforeMove(float& mDx, float& mDy, bool& fCancel);
    void RaiseEventBeforeRotate(float& RotAngle, float& rx, float& ry, bool& fCancel);
    void RaiseEventBeforeScale(float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel);
    void RaiseEventBeforeMirror(float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel);
    void RaiseEventBeforeTransform(LibMath::Matrix& TransArray3x3, bool& fCancel);
    // Raises SetExternalLines, then tidies the answer: no lines, or arrays
    // of unequal length, give six one-element arrays holding 0; when element
    // 0 is not a box (equal x or equal y at its ends) the geometry library
    // sets it to the lines' extents.
    void RaiseEventGetExternalData(std::string& sKey, std::vector<float>& x1, std::vector<float>& y1,
                                   std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2,
                                   std::vector<float>& z2);
    void RaiseEventPrintingPage(int32_t& lNowPage, int32_t& lMaxPage);
    // Raises nothing for the handle 0.
    void RaiseEventUserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m, float& sely2m,
                             float& NewX, float& NewY, bool& fNoResult);

private:
    const KeloParts& parts_;
    Events* listener_ = nullptr;
};
