// The engine links of a control: the view's links object, with what the
// shell and the drawing API layer answer themselves: the control's window
// handle, the surface size and the undo flags of the API layer.
#pragma once

#include "control/view/ViewLinks.h"

class cKelo;
class cKeloNav;

class KeloLinks : public ViewLinks {
public:
    KeloLinks(KeloInstance& instance, cKelo& control, cKeloNav& nav)
        : ViewLinks(instance), control_(control), nav_(nav)
    {
    }

    int32_t hwnd() override;
    int32_t ScaleWidth() override;
    int32_t ScaleHeight() override;
    bool UndoRecorderOn() override;
    void SetUndoRecorderOn(bool on) override;
    bool ContinueUndo() override;

private:
    cKelo& control_;
    cKeloNav& nav_;
};
