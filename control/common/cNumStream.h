// One variant value and one z-order number per entity handle, with an
// enabled flag per row and a sort of the rows by z-order.
#pragma once

#include "platform/runtime/Variant.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class cNumStream {
public:
    // Rows 0..MaxItems of (0, handle, z-order); row 0 and, for an empty
    // stream, the only row hold zeros. Returns MaxItems.
    int32_t GetHandles(std::vector<std::array<int32_t, 3>>& lHandles) const;
    int32_t MaxItems() const { return static_cast<int32_t>(rows_.size()); }
    bool ReplaceData(int32_t lHandle, int32_t zOrder, const rt::Variant& v);
    bool PushData(int32_t lHandle, int32_t zOrder, const rt::Variant& v);
    bool PopData(int32_t lHandle, int32_t& zOrder, rt::Variant& v);
    bool DeleteData(int32_t lHandle);
    bool DeleteAllData();
    bool SetEnabledData(int32_t lHandle, bool fStatus);
    bool DisableAll();
    bool ExistData(int32_t lHandle, int32_t& llen);
    // Sorts the rows by z-order (ascending).
    bool ShortAllData();
    bool ExistStream() const { return !rows_.empty(); }

private:
    struct Row {
        int32_t handle = 0;
        int32_t zOrder = 0;
        int32_t valueType = 0;
        int32_t byteLength = 0;
        int16_t enabled = -1;
        rt::Variant value;
    };
    int32_t RowOf(int32_t lHandle) const;
    void Set(Row& r, int32_t zOrder, const rt::Variant& v);
    void Sort(int32_t low, int32_t high);
    void Reindex();

    std::vector<Row> rows_;
    std::unordered_map<int32_t, int32_t> firstRow_;
};
