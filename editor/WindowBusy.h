#pragma once
// The window's mouse pointer as its busy flag: a handler that must not run
// twice begins with
//     WindowBusy busy; if (!busy) return;
// which sets the hourglass and puts the normal pointer back on every way
// out of the handler; while it is set, such handlers return at once.
#include "platform/forms/Forms.h"

namespace ruzadu {

class WindowBusy {
public:
    WindowBusy() = default;
    explicit operator bool() const { return bool(hourglass_); }
    static bool IsBusy() { return forms::IsHourglass(); }
    WindowBusy(const WindowBusy&) = delete;
    WindowBusy& operator=(const WindowBusy&) = delete;

private:
    forms::Hourglass hourglass_;
};

} // namespace ruzadu
