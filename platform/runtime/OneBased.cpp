/*
 * Keeps the throw out of the OneBased template, whose header then needs no Error type.
 */
#include "platform/runtime/OneBased.h"
#include "platform/runtime/Runtime.h"

namespace rt {

void RaiseSubscriptOutOfRange()
{
    throw Error(9);
}

} // namespace rt
