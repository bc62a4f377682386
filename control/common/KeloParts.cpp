/*
 * Covers absent parts: missing conversion settings fall back to one shared constant object, while
 * a missing required part raises error 91.
 */
#include "control/common/KeloParts.h"

#include "control/common/LibMath.h"
#include "platform/runtime/Runtime.h"

const LibMath::Settings& KeloParts::Conversion() const
{
    static const LibMath::Settings defaults;
    return Settings ? *Settings : defaults;
}

const KeloParts& KeloParts::None()
{
    static const KeloParts none;
    return none;
}

void NoPart()
{
    throw rt::Error(91);
}
