#pragma once
// The number of the runtime error a call raises, 0 when it raises none.
#include "platform/runtime/Runtime.h"

#include <functional>

namespace testsupport {

inline int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

} // namespace testsupport
