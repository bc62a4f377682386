// The view's named stand-ins: the members of the engine links whose code is
// not built yet, and those the drawing API layer answers (KeloLinks), as
// the view alone answers them. Each answers failure or nothing, never
// success; the code that builds a member replaces its stand-in here.
#include "control/view/ViewLinks.h"
#include "control/view/cModSxd2_text.h"

// ---- Answered by the drawing API layer ----------------------------------------------------------

// The control's window: the view alone has none.
int32_t ViewLinks::hwnd() { return 0; }

// The undo recorder and the continued undo belong to the drawing API object.
bool ViewLinks::UndoRecorderOn() { return false; }
void ViewLinks::SetUndoRecorderOn(bool /*on*/) {}
bool ViewLinks::ContinueUndo() { return false; }

// The redraw of a page in memory is the drawing API's analysis walk.
void ViewLinks::RedrawMemory(std::vector<uint8_t>& /*page*/, const LibMath::Matrix& /*matrix*/, float /*zx1*/,
                             float /*zy1*/, float /*zx2*/, float /*zy2*/)
{
}

// The SVG writer of an output is the drawing API object's: the view alone
// has none.
cSVG* ViewLinks::oSVG() { return nullptr; }

// The extents of records in memory come from the drawing API object: none.
bool ViewLinks::GetMemoryBorder(std::vector<uint8_t>& /*page*/, const LibMath::Matrix& /*matrix*/, float& /*xMin*/,
                                float& /*yMin*/, float& /*zMin*/, float& /*xMax*/, float& /*yMax*/, float& /*zMax*/)
{
    return false;
}

// Arcs through three points are built by the drawing API object: no segments.
void ViewLinks::MakeArc3Points(int16_t /*mode*/, float /*xc*/, float /*yc*/, float /*radius*/, float /*x1*/,
                               float /*y1*/, float /*x2*/, float /*y2*/, float /*xr*/, float /*yr*/, float /*zr*/,
                               int16_t /*resolution*/, int16_t /*colour*/, int16_t /*width*/, int16_t /*style*/,
                               int16_t /*layer*/, std::string& segments)
{
    segments.clear();
}

// Item moves and transforms run through the drawing API's engine actions:
// nothing moves.
bool ViewLinks::MoveItems(const std::vector<int32_t>& /*handles*/, float /*dx*/, float /*dy*/) { return false; }
bool ViewLinks::TransformItems(const std::vector<int32_t>& /*handles*/, const LibMath::Matrix& /*matrix*/,
                               bool /*transformStay*/)
{
    return false;
}

// The pointer is the control's: none over a view alone.
void ViewLinks::MousePosition(int32_t& x, int32_t& y) { x = y = 0; }
int16_t ViewLinks::fMouseIsOver(int32_t /*x*/, int32_t /*y*/) { return 0; }

// ---- Not built yet --------------------------------------------------------------------------------

// Wait for the command interpreter's block files: none are renamed.
void ViewLinks::RenBBLFiles() {}

// Waits for the command interpreter's status line: the text is not shown.
void ViewLinks::sxdputmhn(std::string_view /*text*/) {}

// Waits for the command interpreter's own fast memory of shapes and texts:
// there is none to clear (the store's block cache is cleared by the store).
void ViewLinks::KillAllFastMem() {}

// Waits for the command interpreter's mouse services: nothing is reinstalled.
void ViewLinks::Mouseins() {}

// Waits for the SWF writer: there is none.
cDrawing2Swf* ViewLinks::oSWF() { return nullptr; }

// ---- Answered by the drawing API layer through its interpreter ----------------------------------

// The handle list of a job walk is the interpreter's: a view alone refuses it.
bool ViewLinks::SetInHandles(const std::vector<int32_t>& /*handles*/) { return false; }
