#pragma once
// The instance the routines called with a number read their settings from:
// one with the defaults and no engine objects, registered once per thread.

#include "control/common/KeloParts.h"
#include "control/common/prgGlobals.h"

inline const KeloParts& FuzzParts()
{
    thread_local KeloParts parts;
    if (parts.klIndex == 0) {
        prgGlobals::AddInstance();
        parts.klIndex = prgGlobals::InstanceCount;
        prgGlobals::Register(parts);
    }
    return parts;
}
