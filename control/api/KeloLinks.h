// The engine links of a control instance: the view's links object, with
// what the drawing API layer answers itself: the control's window handle
// and the undo flags. The control owns it.
#pragma once

#include "control/view/ViewLinks.h"

class cKeloNav;

class KeloLinks : public ViewLinks {
public:
    KeloLinks(KeloInstance& instance, cKeloNav& nav) : ViewLinks(instance), nav_(nav)
    {
        lineClass_ = &typeid(KeloLinks); // no SxdLine of its own
    }

    int32_t hwnd() override;
    bool UndoRecorderOn() override;
    void SetUndoRecorderOn(bool on) override;
    bool ContinueUndo() override;

    // Arcs, and the item edits of the drawing API.
    void MakeArc3Points(int16_t mode, float xc, float yc, float radius, float x1, float y1, float x2, float y2,
                        float xr, float yr, float zr, int16_t resolution, int16_t colour, int16_t width,
                        int16_t style, int16_t layer, std::string& segments) override;
    bool MoveItems(const std::vector<int32_t>& handles, float dx, float dy) override;
    bool TransformItems(const std::vector<int32_t>& handles, const LibMath::Matrix& matrix,
                        bool transformStay) override;

    // The mouse and the pick box (KeloLinks_mouse.cpp): the pointer in the
    // control's client pixels, the mouse-over test (-1 inside), the
    // engine's selection box and view box with the pick half size, and
    // pixels to drawing units through the view's mapping.
    void MousePosition(int32_t& x, int32_t& y) override;
    int16_t fMouseIsOver(int32_t x, int32_t y) override;
    void GetSelectBoxBounds(float& x1, float& y1, float& x2, float& y2) override;
    void SetSelectBoxBounds(float x1, float y1, float x2, float y2) override;
    void GetSelectBoxData(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY, int16_t& halfSize) override;
    void SxdMouseXY(int32_t px, int32_t py, float& x, float& y) override;

private:
    cKeloNav& nav_;
};
