#include "control/common/prgGlobals.h"

#include "platform/runtime/Runtime.h"

namespace prgGlobals {
namespace {

template <class F> void ForEachArray(F f)
{
    f(oInstance);
    f(oGeomLib);
    f(oBlocksMem);
    f(oCoordinatesMem);
    f(oWMFMem);
    f(oBMPMem);
    f(oRedrawMem);
    f(oModEvents);
    f(oKeloProp);
    f(oKeloDim);
    f(oHandle);
    f(oEngine);
    f(oDirect);
    f(oMouse);
    f(oCtrlEnterFocus);
    f(oSettings);
    f(oXmem);
    f(oModKelo);
    f(oModSxd);
    f(oModSxd1);
    f(oModSxd2);
    f(oModSxd3);
    f(oGraphics);
    f(oDevGraphics);
    f(oBmpScreen);
    f(oKlMarkRegion);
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
