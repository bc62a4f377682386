/*
 * Hands each engine event to the one installed listener as a direct virtual call, so the listener
 * has finished before the raising method returns. The arguments pass through by reference, and the
 * same variables carry the answer back. With no listener, or one that keeps an empty default, they
 * come back as the raiser set them, so a raiser must give flags and values a meaningful start.
 * Only the external-lines event does more: it checks and completes the arrays after the listener
 * has filled them.
 */
#include "control/common/cModEvents.h"

#include "control/common/cGeomLib.h"
#include "control/common/LibMath.h"

// ---- A listener's defaults: the arguments stay as raised --------------------------------

void cModEvents::Events::SetExternalLines(std::string&, std::vector<float>&, std::vector<float>&,
                                          std::vector<float>&, std::vector<float>&, std::vector<float>&,
                                          std::vector<float>&)
{
}
void cModEvents::Events::SelectedPoints(std::string&, int32_t&, std::vector<float>&, std::vector<float>&,
                                        std::vector<float>&)
{
}
void cModEvents::Events::RePaint() {}
void cModEvents::Events::DirectSetEvents() {}
// Leaving the flag untouched means the raiser's own starting value decides: preset to false, the
// click goes on as if nobody had listened.
void cModEvents::Events::BeforeClick(int16_t&, int16_t&, int32_t&, int32_t&, KeloClickType&, bool&) {}
void cModEvents::Events::BeforeCopy(float&, float&, bool&) {}
void cModEvents::Events::BeforeMove(float&, float&, bool&) {}
void cModEvents::Events::BeforeRotate(float&, float&, float&, bool&) {}
void cModEvents::Events::BeforeScale(float&, float&, float&, float&, bool&) {}
void cModEvents::Events::BeforeMirror(float&, float&, float&, float&, bool&) {}
void cModEvents::Events::BeforeTransform(LibMath::Matrix&, bool&) {}
void cModEvents::Events::PrintingPage(int32_t&, int32_t&) {}
void cModEvents::Events::UserOsnap(int32_t&, float&, float&, float&, float&, float&, float&, bool&) {}

// ---- Raising -------------------------------------------------------------------------------

cModEvents::cModEvents(const KeloParts& parts) : parts_(parts) {}

// Read through the reference on each call, so the KeloParts object must outlive this one.
int32_t cModEvents::klIndex() { return parts_.klIndex; }

void cModEvents::RaiseEventRepaint()
{
    if (listener_)
        listener_->RePaint();
}

void cModEvents::RaiseEventBeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y,
                                       KeloClickType& ClickType, bool& fCancel)
{
    if (listener_)
        listener_->BeforeClick(Button, Shift, X, Y, ClickType, fCancel);
}

// Nothing is checked after the call: the count and the array lengths come back just as the
// listener left them.
void cModEvents::RaiseEventSelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1,
                                          std::vector<float>& y1, std::vector<float>& z1)
{
    if (listener_)
        listener_->SelectedPoints(SelectId, lPointNumber, x1, y1, z1);
}

void cModEvents::RaiseEventDirectSetEvents()
{
    if (listener_)
        listener_->DirectSetEvents();
}

void cModEvents::RaiseEventBeforeCopy(float& cDx, float& cDy, bool& fCancel)
{
    if (listener_)
        listener_->BeforeCopy(cDx, cDy, fCancel);
}

void cModEvents::RaiseEventBeforeMove(float& mDx, float& mDy, bool& fCancel)
{
    if (listener_)
        listener_->BeforeMove(mDx, mDy, fCancel);
}

void cModEvents::RaiseEventBeforeRotate(float& RotAngle, float& rx, float& ry, bool& fCancel)
{
    if (listener_)
        listener_->BeforeRotate(RotAngle, rx, ry, fCancel);
}

void cModEvents::RaiseEventBeforeScale(float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel)
{
    if (listener_)
        listener_->BeforeScale(ScaleX, ScaleY, sX, sY, fCancel);
}

void cModEvents::RaiseEventBeforeMirror(float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel)
{
    if (listener_)
        listener_->BeforeMirror(mirX1, mirY1, mirX2, mirY2, fCancel);
}

void cModEvents::RaiseEventBeforeTransform(LibMath::Matrix& TransArray3x3, bool& fCancel)
{
    if (listener_)
        listener_->BeforeTransform(TransArray3x3, fCancel);
}

// The tidying below also runs when nobody listens, on whatever the caller passed in, so the six
// arrays always come back equally long and never empty.
void cModEvents::RaiseEventGetExternalData(std::string& sKey, std::vector<float>& x1, std::vector<float>& y1,
                                           std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2,
                                           std::vector<float>& z2)
{
    if (listener_)
        listener_->SetExternalLines(sKey, x1, y1, z1, x2, y2, z2);
    const size_t n = x1.size();
    const bool same = y1.size() == n && z1.size() == n && x2.size() == n && y2.size() == n && z2.size() == n;
    // Lines start at index 1, so a length of 1 holds extents but no line. This test must stay
    // ahead of the reads of element 0, which an empty array does not have.
    if (n < 2 || !same) {
        // No lines, or arrays the walk could not read in step: none.
        for (std::vector<float>* a : {&x1, &y1, &z1, &x2, &y2, &z2})
            a->assign(1, 0.0f);
        return;
    }
    // Both x and y must differ; z is not looked at. Corners (0,0) and (10,5) are kept, while (0,3)
    // and (10,3) have equal y and go on to the geometry library.
    if (x1[0] != x2[0] && y1[0] != y2[0])
        return; // element 0 is a box: the item's extents as given
    cGeomLib* geom = parts_.GeomLib;
    cGeomLib own; // an instance without its library (a test, a reader) uses its own
    int16_t r = 0;
    (geom ? geom : &own)->ProcessLineArrays(x1, y1, z1, x2, y2, z2, r);
}

void cModEvents::RaiseEventPrintingPage(int32_t& lNowPage, int32_t& lMaxPage)
{
    if (listener_)
        listener_->PrintingPage(lNowPage, lMaxPage);
}

void cModEvents::RaiseEventUserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m,
                                     float& sely2m, float& NewX, float& NewY, bool& fNoResult)
{
    // When the event is held back for handle 0, NewX, NewY and fNoResult keep the raiser's values,
    // so fNoResult has to be set before raising.
    if (listener_ && SelectedHandle != 0)
        listener_->UserOsnap(SelectedHandle, selx1m, sely1m, selx2m, sely2m, NewX, NewY, fNoResult);
}
