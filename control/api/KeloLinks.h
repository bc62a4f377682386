// The engine links of a control instance: the view's links object, with
// what the drawing API layer answers itself: the control's window handle,
// the undo flags, arcs, the item edits, the redraw of a page in memory and
// the mouse. The control owns it.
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
    // The movie export in progress (cKeloNav::PrintToSWF); none otherwise.
    cDrawing2Swf* oSWF() override;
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
    // The handle list of the next job walk: the interpreter's (SetInHandles).
    bool SetInHandles(const std::vector<int32_t>& handles) override;

    // The redraw of a page in memory (cKeloNav::RedrawMemory).
    void RedrawMemory(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float zx1, float zy1, float zx2,
                      float zy2) override;
    // The extents of a page in memory (cKeloNav::GetMemoryBorder).
    bool GetMemoryBorder(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float& xMin, float& yMin,
                         float& zMin, float& xMax, float& yMax, float& zMax) override;

    // The mouse (KeloLinks_mouse.cpp): the pointer in the control's client
    // pixels and the mouse-over test (-1 inside).
    void MousePosition(int32_t& x, int32_t& y) override;
    int16_t fMouseIsOver(int32_t x, int32_t y) override;
    // The mouse services installed again: the interpreter's.
    void Mouseins() override;
    // Esc among the control's keys: the interpreter's.
    bool SeeForCancel() override;
    // The SVG writer of the output that runs (cKeloNav::oSVG); null otherwise.
    cSVG* oSVG() override;

private:
    cKeloNav& nav_;
};
