#include "control/common/cHandle.h"

#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"

cHandle::cHandle(const KeloParts& parts) : oKeys(parts), oExtraData(parts), parts_(parts), newHandles_(1, 0) {}

int32_t cHandle::klIndex() { return parts_.klIndex; }

void cHandle::ResetHandle()
{
    StopFollowing();
    counter_.count = 0;
    oKeys.DeleteAllData();
    oExtraData.DeleteAllData();
    oMetafile.DeleteAllData();
}

int32_t cHandle::NoNewHandle()
{
    if (!Pause && counter_.count >= MaxHandle && !overflowShown_) {
        overflowShown_ = true;
        LibGen::ShowMessage("Handle memory overflow", "Kelo Control Error", LibGen::MsgCritical);
    }
    return 0;
}

void cHandle::ListNewHandle()
{
    if (newHandles_.capacity() < 20001)
        newHandles_.reserve(20001); // room for 20,000 before the list first grows
    newHandles_.resize(static_cast<size_t>(lNewHandles)); // the list as counted, then this handle
    newHandles_.push_back(counter_.count);
}

int32_t cHandle::NewHandleRows()
{
    // The streams that follow the count take the handle's row with its
    // increment; each other one is given it as before.
    const int32_t h = ++counter_.count;
    if (!oKeys.Follows(counter_))
        oKeys.PushNewData(h, {});
    if (!oExtraData.Follows(counter_))
        oExtraData.PushNewData(h, {});
    if (!oMetafile.Follows(counter_))
        oMetafile.PushNewData(h, noPicture_);
    // Those whose rows now run to h follow from the next handle on.
    oKeys.Follow(counter_);
    oExtraData.Follow(counter_);
    oMetafile.Follow(counter_);
    return h;
}

void cHandle::StopFollowing()
{
    oKeys.StopFollowing();
    oExtraData.StopFollowing();
    oMetafile.StopFollowing();
}

std::string cHandle::sHandle(int32_t h)
{
    const auto u = static_cast<uint32_t>(h);
    return {static_cast<char>(u >> 16 & 0xFF), static_cast<char>(u >> 8 & 0xFF), static_cast<char>(u & 0xFF)};
}

bool cHandle::SetNewHandles(const std::vector<int32_t>& Handles, bool fAuto)
{
    newHandles_ = Handles.empty() ? std::vector<int32_t>(1, 0) : Handles;
    lNewHandles = Handles.empty() ? 0 : static_cast<int32_t>(Handles.size() - 1);
    if (lNewHandles == 0)
        return false;
    fUser = !fAuto;
    return true;
}

bool cHandle::GetNewHandles(std::vector<int32_t>& Handles)
{
    if (lNewHandles == 0)
        return false;
    Handles.assign(newHandles_.begin(), newHandles_.begin() + lNewHandles + 1);
    Handles[0] = 0;
    EraseNewHandles();
    return true;
}

void cHandle::EraseNewHandles()
{
    newHandles_.assign(1, 0);
    lNewHandles = 0;
}
