#include "quotation/clientbook/EndProgram.h"
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()>& Override()
{
    static std::function<void()> action;
    return action;
}
} // namespace

void EndProgram()
{
    if (Override()) {
        Override()();
        return;
    }
    std::fflush(nullptr);
    // At once: no window closes, no unload handler runs.
    std::_Exit(0);
}

void SetEndProgramForTests(std::function<void()> action) { Override() = std::move(action); }
