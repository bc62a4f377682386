// The frame the public members share: make current, guard, instance check,
// the API action around the forward, the pen defaults.
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/prgSxd4_store.h"
#include "platform/forms/Dispatch.h"
#include "platform/runtime/Runtime.h"

#include <string>

bool cKelo::ItemFrame(const char* member, FrameSteps steps, const std::function<void()>& body)
{
    SetIndex();
    if (steps.guard && !(shell_->fSessionOn && shell_->Enabled()))
        return false;
    if (steps.instanceCheck && klIndex_ == 0)
        return false;
    bool done = false;
    // An error of the member's own work goes to the host's error handler, as
    // one of a tick does; the member then answers its neutral result.
    forms::Dispatch((std::string("cKelo.") + member).c_str(), [&] {
        if (!steps.bracket) {
            body();
            done = true;
            return;
        }
        shell_->BeginApiAction();
        try {
            body();
        } catch (...) {
            // The end of the API action runs on every path: the interpreter
            // must not stay stopped.
            shell_->EndApiAction();
            throw;
        }
        shell_->EndApiAction();
        done = true;
    });
    return done;
}

void cKelo::PenDefaults(Pen& pen, bool pointItem)
{
    int16_t lineStyle = pointItem ? int16_t(0) : pen.iStyle;
    int16_t pointStyle = pointItem ? pen.iStyle : int16_t(0);
    prgSxd4::DefaultPenValues(pen.iClr, pen.iWidth, lineStyle, pointStyle, pen.iLayer, klIndex_);
    pen.iStyle = pointItem ? pointStyle : lineStyle;
}
