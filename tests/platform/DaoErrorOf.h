#pragma once
// The engine's error number a call throws, or 0 when it succeeds.
#include "platform/dao/Dao.h"
#include <functional>

inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const dao::Error& e) {
        return e.Number();
    }
    return 0;
}
