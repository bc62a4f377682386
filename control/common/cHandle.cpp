/*
 * Counts entity handles upward and opens a row for each in the key, extra-data and picture
 * streams. NewHandle tries the inline QuickHandle first; what that declines comes to NextHandle,
 * which pushes the missing rows itself and then lets the streams follow counter_, so that later
 * handles can go the quick way. Code that sets the count directly must stop the following first.
 * The new-handles list is separate from the streams, and the quick way appends to it only while
 * its size is lNewHandles + 1.
 */
#include "control/common/cHandle.h"

#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"

#include <algorithm>
#include <stdexcept>

cHandle::cHandle(const KeloParts& parts) : oKeys(parts), oExtraData(parts), parts_(parts)
{
    ListRoom(1);
    list_[0] = 0;
    listSize_ = 1;
}

int32_t cHandle::klIndex() { return parts_.klIndex; }

void cHandle::ResetHandle()
{
    // Must come before the count drops to 0: a stream still following would see its own row count
    // change with it.
    StopFollowing();
    counter_.count = 0;
    oKeys.DeleteAllData();
    oExtraData.DeleteAllData();
    oMetafile.DeleteAllData();
}

int32_t cHandle::NextHandle()
{
    // With the count at 15,999,999 the last handle, 16,000,000, is still given; the next call is
    // refused. A pause returns 0 without the message.
    if (Pause || counter_.count >= MaxHandle) {
        if (!Pause && !overflowShown_) {
            overflowShown_ = true;
            LibGen::ShowMessage("Handle memory overflow", "Kelo Control Error", LibGen::MsgCritical);
        }
        return 0;
    }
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
    const cKeloDim* dim = parts_.KeloDim;
    if (dim && dim->AutoAction) {
        fUser = false;
        return h;
    }
    ++lNewHandles;
    ListNewHandle();
    fUser = true;
    return h;
}

void cHandle::ListNewHandle()
{
    if (listRoom_ < 20001)
        ListRoom(20001); // room for 20,000 before the list first grows
    // The list as counted (zeros where it was shorter), then this handle.
    const auto counted = static_cast<size_t>(lNewHandles);
    // A negative lNewHandles turns into a huge size here and is refused before any room is asked
    // for.
    if (counted > std::vector<int32_t>().max_size())
        throw std::length_error("cHandle: the new-handles list cannot hold that many");
    if (counted > listRoom_)
        ListRoom(std::max(counted, 2 * listSize_));
    if (counted > listSize_)
        std::fill(list_.get() + listSize_, list_.get() + counted, 0);
    // With lNewHandles now 3, entries 0 to 2 stay and the new handle goes to index 3; a longer
    // list is cut.
    listSize_ = counted;
    if (listSize_ == listRoom_)
        ListRoom(2 * listRoom_);
    list_[listSize_++] = counter_.count;
}

void cHandle::ListRoom(size_t room)
{
    if (room <= listRoom_)
        return;
    auto more = std::make_unique_for_overwrite<int32_t[]>(room);
    std::copy(list_.get(), list_.get() + listSize_, more.get());
    list_ = std::move(more);
    listRoom_ = room;
}

void cHandle::StopFollowing()
{
    oKeys.StopFollowing();
    oExtraData.StopFollowing();
    oMetafile.StopFollowing();
}

std::string cHandle::sHandle(int32_t h)
{
    // 70,000 is hex 011170 and gives the bytes 01, 11 and 70; bits above the lowest 24 are
    // dropped.
    const auto u = static_cast<uint32_t>(h);
    return {static_cast<char>(u >> 16 & 0xFF), static_cast<char>(u >> 8 & 0xFF), static_cast<char>(u & 0xFF)};
}

bool cHandle::SetNewHandles(const std::vector<int32_t>& Handles, bool fAuto)
{
    if (Handles.empty()) {
        list_[0] = 0;
        listSize_ = 1;
    } else {
        if (Handles.size() > listRoom_) {
            listSize_ = 0; // nothing of the old list is kept
            ListRoom(Handles.size());
        }
        std::copy(Handles.begin(), Handles.end(), list_.get());
        listSize_ = Handles.size();
    }
    // {0, 5, 7} counts as 2 handles and {0} as none, since element 0 is not a handle.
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
    Handles.assign(list_.get(), list_.get() + lNewHandles + 1);
    Handles[0] = 0;
    EraseNewHandles();
    return true;
}

void cHandle::EraseNewHandles()
{
    list_[0] = 0;
    listSize_ = 1;
    lNewHandles = 0;
}
