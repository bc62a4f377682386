// One byte array per entity handle: the items' picture bytes
// ("\METARECORDS"). The one-byte array holding 0 stands for no data.
// Rows are saved in the order of the listed handles and come back as the
// handles 1 to n.
#pragma once

#include "control/common/StreamSupport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class cByteStream {
public:
    cByteStream();

    bool Enabled() const { return enabled_; }
    void Enabled(bool value)
    {
        loadedRows_.Own();
        enabled_ = value;
    }
    int32_t MaxItems() const { return loadedRows_.Get() + addedRows_; }

    bool ReplaceData(int32_t lHandle, const std::vector<uint8_t>& v);
    // An array of one element, or none, becomes the one-byte array holding
    // 0, also in the caller's variable.
    bool PushData(int32_t lHandle, std::vector<uint8_t>& v);
    bool PushNewData(int32_t lHandle, std::vector<uint8_t>& v)
    {
        // A new handle without data in handle order, the commonest by far,
        // is only counted (see Append).
        if (enabled_ && v.size() == 1 && v[0] == 0 && addedRows_ == 0 && lHandle == loadedRows_.Get() + 1 &&
            lHandle != 0) {
            ++loadedRows_.Own();
            return true;
        }
        return PushNewRow(lHandle, v);
    }
    // The handle allocator's own stream: while it can count the next
    // handle's row without data (enabled, its rows in handle order up to
    // the owner's count) it follows the count from here on (see
    // CountedRows).
    void Follow(StreamSupport::RowCounter& owner)
    {
        if (enabled_ && addedRows_ == 0)
            loadedRows_.Follow(owner);
    }
    bool Follows(const StreamSupport::RowCounter& owner) const { return loadedRows_.Follows(owner); }
    void StopFollowing() { loadedRows_.Own(); }
    // True only when the row holds data (more than one element).
    bool PopData(int32_t lHandle, std::vector<uint8_t>& v);
    bool DeleteData(int32_t lHandle);
    bool DeleteAllData();
    bool ExistData(int32_t lHandle);
    bool ExistStream() const { return MaxItems() != 0; }

    bool SaveData(int16_t iFr, const std::vector<int32_t>& lExistHandles);
    bool LoadData(int16_t iFr);

    // Whether SaveData can write the rows of those handles (no upper bound
    // above 32,767): the drawing-file writer asks before its marker.
    bool CheckSaveData(const std::vector<int32_t>& lExistHandles) const;

    // The byte stream section as bytes. A save checks every array first and
    // writes nothing when one has an upper bound above 32,767.
    bool SavePayload(const std::vector<int32_t>& lExistHandles, std::string& payload) const;
    bool LoadPayload(std::string_view bytes, size_t& used);

private:
    int32_t RowOf(int32_t lHandle) const;
    // The row's array as kept: empty for the one-byte array holding 0.
    std::string_view Kept(int32_t row) const
    {
        const auto i = static_cast<size_t>(row - 1);
        return i < rows_.Count() ? rows_.At(i) : std::string_view();
    }
    bool Keep(int32_t row, const std::vector<uint8_t>& v);
    bool Append(int32_t lHandle, const std::vector<uint8_t>& v);
    bool PushNewRow(int32_t lHandle, std::vector<uint8_t>& v); // PushNewData's other rows
    void Clear();

    bool enabled_ = true;
    // Row i at i - 1, up to the last row that was given data: the rows
    // after it hold none (most items have no picture), so they keep nothing.
    StreamSupport::Cells rows_;
    std::unordered_map<int32_t, int32_t> firstRow_;
    // Rows 1..loadedRows_ hold handles 1..n (a load, and rows appended for
    // handles in that order, as new handles come): their handle is their
    // row, so they make no map entry. Every change of them but a followed
    // count's increment goes through Own.
    StreamSupport::CountedRows loadedRows_;
    int32_t addedRows_ = 0; // the rows after them, each in firstRow_
};
