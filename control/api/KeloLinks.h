// The engine links of a control instance: the view's links object, with
// what the drawing API layer answers itself: the control's window handle
// and the undo flags. The control owns it.
#pragma once

#include "control/view/ViewLinks.h"

class cKeloNav;

class KeloLinks : public ViewLinks {
public:
    KeloLinks(KeloInstance& instance, cKeloNav& nav) : ViewLinks(instance), nav_(nav) {}

    int32_t hwnd() override;
    bool UndoRecorderOn() override;
    void SetUndoRecorderOn(bool on) override;
    bool ContinueUndo() override;

private:
    cKeloNav& nav_;
};
