#include "control/common/prgGlobals.h"

#include "platform/runtime/Runtime.h"

namespace prgGlobals {
namespace {

// The 24 arrays in their declared order, then the adapter's own.
template <class F> void ForEachArray(F f)
{
    f(oGeomLib);
    f(oMouse);
    f(oKeloNav);
    f(oHandle);
    f(oKeloProp);
    f(oKeloDim);
    f(oDirect);
    f(oBlocksMem);
    f(oCoordinatesMem);
    f(oWMFMem);
    f(oBMPMem);
    f(oRedrawMem);
    f(oModKelo);
    f(oModLb1);
    f(oModSxd);
    f(oModEvents);
    f(oModSxd1);
    f(oModSxd2);
    f(oModSxd3);
    f(oXmem);
    f(oBmpScreen);
    f(oKlMarkRegion);
    f(oGraphics);
    f(oPrintGraphics);
    f(oInstance);
    f(oEngine);
    f(oSettings);
    f(oCtrlEnterFocus);
}

} // namespace

void AddInstance()
{
    ++InstanceCount;
    ResizeRegistry(InstanceCount);
}

void ResizeRegistry(int32_t n)
{
    if (n < 0)
        return;
    ForEachArray([n](auto& array) {
        if (array.size() < static_cast<size_t>(n) + 1)
            array.resize(static_cast<size_t>(n) + 1, nullptr);
    });
}

void ClearInstanceSlots(int32_t& i)
{
    const int32_t index = i;
    ForEachArray([index](auto& array) {
        if (index >= 0 && static_cast<size_t>(index) < array.size())
            array[static_cast<size_t>(index)] = nullptr;
    });
}

KeloInstance& InstanceOf(int32_t klIndex)
{
    return Need(oInstance, klIndex);
}

void NoObject()
{
    throw rt::Error(91);
}

const LibMath::Settings& SettingsOf(int32_t klIndex)
{
    static const LibMath::Settings defaults;
    const LibMath::Settings* s = EntryOf(oSettings, klIndex);
    return s ? *s : defaults;
}

} // namespace prgGlobals
