// Texts per entity handle, one row per handle with two text columns: the
// item keys ("\KEYS": column 0 the key, column 1 key blocks) and the items'
// extra data ("\EXTRADATA"). Rows are saved in the order of the handles
// listed by the drawing-file writer and come back as handles 1 to n, so
// that after a load row i belongs to item i.
//
// Texts are binary strings (code-page bytes), written unchanged; keys are
// compared without regard to case under the instance's code page.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/StreamSupport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class cStrStream {
public:
    explicit cStrStream(const KeloParts& parts = KeloParts::None());

    // While False every member but MaxItems and ExistStream does nothing.
    bool Enabled() const { return enabled_; }
    void Enabled(bool value)
    {
        loadedRows_.Own();
        enabled_ = value;
    }
    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    int32_t MaxItems() const { return loadedRows_.Get() + static_cast<int32_t>(addedHandles_.size()); }

    bool ReplaceData(int32_t lHandle, std::string_view v);
    // A text that begins with the character 1 is a key block (column 1).
    bool PushData(int32_t lHandle, std::string_view v);
    bool PushNewData(int32_t lHandle, std::string_view v)
    {
        // A new handle's empty row in handle order, the commonest by far,
        // is only counted (see Append).
        if (enabled_ && v.empty() && addedHandles_.empty() && lHandle == loadedRows_.Get() + 1 && lHandle != 0) {
            ++loadedRows_.Own();
            return true;
        }
        return PushNewRow(lHandle, v);
    }
    // The handle allocator's own streams: while a stream can count the
    // next handle's empty row (enabled, its rows in handle order up to the
    // owner's count) it follows the count from here on (see CountedRows).
    void Follow(StreamSupport::RowCounter& owner)
    {
        if (enabled_ && addedHandles_.empty())
            loadedRows_.Follow(owner);
    }
    bool Follows(const StreamSupport::RowCounter& owner) const { return loadedRows_.Follows(owner); }
    void StopFollowing() { loadedRows_.Own(); }
    bool PopData(int32_t lHandle, std::string& v);
    bool PopBlockData(int32_t lHandle, std::string& v);
    bool DeleteData(int32_t lHandle); // the key becomes "0"; the row stays
    bool DeleteAllData();
    bool ExistData(int32_t lHandle);
    bool ExistStream() const { return MaxItems() != 0; }

    // Handle lists are used from index 1; index 0 holds nothing. An empty
    // result is the single element 0.
    bool SaveData(int16_t iFr, const std::vector<int32_t>& lExistHandles);
    bool LoadData(int16_t iFr);
    int32_t GetHandlesByKey(std::string_view sKey, std::vector<int32_t>& lHandles);
    // The two switches are the runtime's Booleans: -1 True, 0 False; a
    // whole-word switch of any other value matches nothing.
    int32_t FindHandlesArrByKey(std::string_view sString, std::vector<int32_t>& lHandles, int16_t fFindWholeWordOnly,
                                int16_t fMatchCase);
    std::string GetHandleKey(int32_t lHandle);
    // The host's key or extra data of an item: a text longer than the
    // drawing file takes (MaxSavedText) is refused, the row keeps its text.
    bool SetHandleKey(int32_t lHandle, std::string_view sNewKey);
    int32_t GetHandlesArrByKeyArr(const std::vector<std::string>& sKeys, std::vector<int32_t>& lHandles);
    bool GetKeyArrByHandlesArr(const std::vector<int32_t>& lHandles, std::vector<std::string>& sKeys);

    // The longest text the section's 16-bit count can carry.
    static constexpr size_t MaxSavedText = 32767;
    // Adds one entry to a key block (Chr(1), the item's place, "=" and its
    // key) while the block stays a text the drawing file can carry; false,
    // the block left as it was, for an entry past that.
    static bool AddKeyBlockEntry(std::string& block, int32_t place, std::string_view key);
    // Whether SaveData can write the rows of those handles (no text longer
    // than 32,767 characters): the drawing-file writer asks before it
    // writes the section's marker.
    bool CheckSaveData(const std::vector<int32_t>& lExistHandles) const;

    // The string stream section as bytes (also carried by the clipboard
    // block). A save checks every text first and writes nothing when one is
    // longer than 32,767 characters.
    bool SavePayload(const std::vector<int32_t>& lExistHandles, std::string& payload) const;
    bool LoadPayload(std::string_view bytes, size_t& used);

private:
    size_t Columns() const { return static_cast<size_t>(lastColumn_) + 1; }
    // Row row's text of that column (rows are 1-based). Rows past the
    // texts kept are rows of empty texts (a new handle's row), kept only
    // once one of their texts is set.
    std::string_view Text(int32_t row, size_t column) const
    {
        const size_t i = static_cast<size_t>(row - 1) * Columns() + column;
        return i < texts_.Count() ? texts_.At(i) : std::string_view();
    }
    bool SetText(int32_t row, size_t column, std::string_view v)
    {
        const size_t i = static_cast<size_t>(row - 1) * Columns() + column;
        if (i >= texts_.Count() && (v.empty() || !KeepRowsTo(row)))
            return v.empty();
        return texts_.Set(i, v);
    }
    // Keeps the empty texts of the rows up to row.
    bool KeepRowsTo(int32_t row);
    int32_t HandleOf(int32_t row) const
    {
        const int32_t loaded = loadedRows_.Get();
        return row <= loaded ? row : addedHandles_[static_cast<size_t>(row - loaded - 1)];
    }
    int32_t RowOf(int32_t lHandle) const; // 1-based; 0 when none
    bool Append(int32_t lHandle, std::string_view v);
    bool PushNewRow(int32_t lHandle, std::string_view v); // PushNewData's other rows
    void Clear();
    std::string Upper(std::string_view text);

    bool enabled_ = true;
    const KeloParts& parts_;
    int16_t lastColumn_ = 1; // every row has lastColumn_ + 1 texts
    StreamSupport::Cells texts_; // row by row, column by column
    // Rows 1..loadedRows_ hold handles 1..n (a load, and rows appended for
    // handles in that order, as new handles come): their handle is their
    // row, so they keep no handle and make no map entry. Every change of
    // the rows but a followed count's increment goes through Own.
    StreamSupport::CountedRows loadedRows_;
    std::vector<int32_t> addedHandles_; // of the rows after the loaded ones
    std::unordered_map<int32_t, int32_t> firstRow_;
};
