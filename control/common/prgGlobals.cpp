/*
 * Keeps a per-thread table from instance number to that instance's parts, which AddInstance grows,
 * Register fills, ClearInstanceSlots empties and the lookups read, with number 0 left unused.
 */
#include "control/common/prgGlobals.h"

#include "platform/runtime/Runtime.h"

namespace prgGlobals {

void AddInstance()
{
    ++InstanceCount;
    ResizeRegistry(InstanceCount);
}

void ResizeRegistry(int32_t n)
{
    // The table never shrinks here; n = 2 needs three entries, 0 to 2, and new ones start as null.
    if (n >= 0 && oParts.size() < static_cast<size_t>(n) + 1)
        oParts.resize(static_cast<size_t>(n) + 1, nullptr);
}

void Register(const KeloParts& parts)
{
    if (parts.klIndex <= 0 || parts.klIndex > InstanceCount)
        throw rt::Error(5);
    ResizeRegistry(InstanceCount);
    // Only the address is kept, so the parts must outlive the entry or be cleared first.
    oParts[static_cast<size_t>(parts.klIndex)] = &parts;
}

void ClearInstanceSlots(int32_t i)
{
    if (i >= 0 && static_cast<size_t>(i) < oParts.size())
        oParts[static_cast<size_t>(i)] = nullptr;
}

const KeloParts& PartsOf(int32_t klIndex)
{
    const KeloParts* p =
        klIndex > 0 && static_cast<size_t>(klIndex) < oParts.size() ? oParts[static_cast<size_t>(klIndex)] : nullptr;
    if (!p)
        NoPart();
    return *p;
}

const KeloParts* CurrentParts()
{
    const int32_t k = CurrentIndex;
    return k > 0 && static_cast<size_t>(k) < oParts.size() ? oParts[static_cast<size_t>(k)] : nullptr;
}

KeloInstance& InstanceOf(int32_t klIndex)
{
    return NeedPart(PartsOf(klIndex).Instance);
}

const LibMath::Settings& SettingsOf(int32_t klIndex)
{
    return PartsOf(klIndex).Conversion();
}

} // namespace prgGlobals
