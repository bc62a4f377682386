// The entity-handle allocator of one control instance: handles 1 to
// 16,000,000 (they fit the three bytes a record keeps), the per-handle rows
// of the key, extra-data and picture streams that each new handle opens, and
// the list of handles made by the user since the container last took it.
// One allocator per instance, reached through its parts (KeloParts::Handle).
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/cByteStream.h"
#include "control/common/cKeloDim.h"
#include "control/common/cStrStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cHandle {
public:
    int32_t lNewHandles = 0; // handles in the new-handles list
    bool fUser = false;      // the last handle was made by a user action
    bool Pause = false;      // while set no handle is given out
    cStrStream oKeys;        // "\KEYS": column 0 the key, column 1 key blocks
    cStrStream oExtraData;   // "\EXTRADATA"
    cByteStream oMetafile;   // "\METARECORDS"

    explicit cHandle(const KeloParts& parts);
    cHandle(const cHandle&) = delete;
    cHandle& operator=(const cHandle&) = delete;

    static constexpr int32_t MaxHandle = 16000000;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    int32_t Handle() const { return counter_.count; }
    void Handle(int32_t value)
    {
        StopFollowing();
        counter_.count = value;
    }
    // Counter 0 and every stream row removed; the new-handles list stays.
    void ResetHandle();
    // The next handle with its stream rows, or 0: while paused, and past
    // the limit (the first time with the host's message).
    int32_t NewHandle()
    {
        int32_t h = 0;
        return QuickHandle(h) ? h : NextHandle();
    }
    // NewHandle's commonest case, inline and without a call for every
    // record written: True with the handle in h; False, with nothing
    // changed, where NewHandle must take its general way. While the three
    // streams follow the count (their rows run to the last handle, see
    // CountedRows) the new handle's empty rows come with its increment, and
    // it joins the new-handles list where that has room.
    bool QuickHandle(int32_t& h)
    {
        if (Pause || counter_.count >= MaxHandle || counter_.streams != 3)
            return false;
        const int32_t next = counter_.count + 1;
        const cKeloDim* dim = parts_.KeloDim;
        if (dim && dim->AutoAction) {
            counter_.count = next;
            fUser = false;
            h = next;
            return true;
        }
        const auto listed = static_cast<size_t>(lNewHandles) + 1;
        if (lNewHandles < 0 || listSize_ != listed || listed >= listRoom_)
            return false;
        counter_.count = next;
        lNewHandles = static_cast<int32_t>(listed);
        list_[listed] = next;
        listSize_ = listed + 1;
        fUser = true;
        h = next;
        return true;
    }
    // The three record bytes of a handle, most significant first.
    static std::string sHandle(int32_t h);
    // Handles at 1..n. An empty list gives False.
    bool SetNewHandles(const std::vector<int32_t>& Handles, bool fAuto);
    // Hands the list over (index 0 holds nothing) and empties it; False,
    // with Handles untouched, when it is empty.
    bool GetNewHandles(std::vector<int32_t>& Handles);
    void EraseNewHandles();

private:
    int32_t NextHandle();    // NewHandle's every case
    void ListNewHandle();    // the handle into the new-handles list, grown
    void ListRoom(size_t room); // room for that many entries, those kept stay
    void StopFollowing();    // each stream keeps its own count of rows
    const KeloParts& parts_;
    // count: the last handle given out. The streams above that follow it
    // (see CountedRows) refer to it; declared after them it goes first,
    // which is safe as a stream reads nothing of it as it goes.
    StreamSupport::RowCounter counter_;
    // The new-handles list, index 0 unused: listSize_ entries in room for
    // listRoom_. Kept by hand rather than in a vector, so that the quick way
    // appends with a store, without a vector's growth inline.
    std::unique_ptr<int32_t[]> list_;
    size_t listSize_ = 0;
    size_t listRoom_ = 0;
    bool overflowShown_ = false;
    std::vector<uint8_t> noPicture_{0}; // a new handle's picture row: no data
};
