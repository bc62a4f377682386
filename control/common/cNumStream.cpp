/*
 * Keeps rows in a vector and finds them through a map from handle to row number. Row numbers count
 * from 1, so 0 can mean "no such row", and each vector access subtracts 1. Deleting a row only
 * blanks and disables it, which keeps the other row numbers valid; sorting moves rows, so the map
 * is rebuilt afterwards. An enabled flag of -1 means on and 0 means off.
 */
#include "control/common/cNumStream.h"

#include "control/common/StreamSupport.h"

#include <cmath>
#include <utility>

int32_t cNumStream::RowOf(int32_t lHandle) const
{
    if (lHandle == 0)
        return 0;
    const auto it = firstRow_.find(lHandle);
    return it == firstRow_.end() ? 0 : it->second;
}

void cNumStream::Set(Row& r, int32_t zOrder, const rt::Variant& v)
{
    // Handle and enabled flag stay as they are, so new data does not switch a disabled row back
    // on.
    r.zOrder = zOrder;
    r.valueType = v.VarType();
    r.byteLength = StreamSupport::ByteLengthOf(v);
    r.value = v;
}

void cNumStream::Reindex()
{
    firstRow_.clear();
    // emplace keeps an entry that is already there, so the first row of a handle wins.
    for (size_t i = 0; i < rows_.size(); ++i)
        firstRow_.emplace(rows_[i].handle, static_cast<int32_t>(i + 1));
}

int32_t cNumStream::GetHandles(std::vector<std::array<int32_t, 3>>& lHandles) const
{
    lHandles.assign(1, {0, 0, 0});
    for (const Row& r : rows_)
        lHandles.push_back({0, r.handle, r.zOrder});
    return MaxItems();
}

bool cNumStream::ReplaceData(int32_t lHandle, int32_t zOrder, const rt::Variant& v)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0)
        return false;
    // Unlike PushData, this also writes into a disabled row, which stays disabled.
    Set(rows_[static_cast<size_t>(row - 1)], zOrder, v);
    return true;
}

bool cNumStream::PushData(int32_t lHandle, int32_t zOrder, const rt::Variant& v)
{
    if (lHandle == 0)
        return false;
    if (const int32_t row = RowOf(lHandle); row != 0) {
        Row& r = rows_[static_cast<size_t>(row - 1)];
        // A deleted or disabled handle still owns its row, so a push is refused until
        // SetEnabledData turns the row on again.
        if (r.enabled != -1)
            return false;
        Set(r, zOrder, v);
        return true;
    }
    if (rows_.empty())
        rows_.reserve(20000);
    Row r;
    r.handle = lHandle;
    Set(r, zOrder, v);
    rows_.push_back(std::move(r));
    // Taken after push_back, the size is the new row's 1-based number.
    firstRow_.emplace(lHandle, static_cast<int32_t>(rows_.size()));
    return true;
}

bool cNumStream::PopData(int32_t lHandle, int32_t& zOrder, rt::Variant& v)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0 || rows_[static_cast<size_t>(row - 1)].enabled != -1)
        return false;
    zOrder = rows_[static_cast<size_t>(row - 1)].zOrder;
    v = rows_[static_cast<size_t>(row - 1)].value;
    return true;
}

bool cNumStream::DeleteData(int32_t lHandle)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0 || rows_[static_cast<size_t>(row - 1)].enabled != -1)
        return false;
    Row& r = rows_[static_cast<size_t>(row - 1)];
    // The row stays in place with an integer 0 as its value. MaxItems still counts it, and it
    // sorts with z-order 0.
    r.enabled = 0;
    r.value = rt::Variant(0);
    r.valueType = 3;
    r.byteLength = 0;
    r.zOrder = 0;
    return true;
}

bool cNumStream::DeleteAllData()
{
    rows_.clear();
    rows_.shrink_to_fit();
    firstRow_.clear();
    return true;
}

bool cNumStream::SetEnabledData(int32_t lHandle, bool fStatus)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0)
        return false;
    // Enabling a deleted row brings back the blank value, not the old data.
    rows_[static_cast<size_t>(row - 1)].enabled = fStatus ? -1 : 0;
    return true;
}

bool cNumStream::DisableAll()
{
    for (Row& r : rows_)
        r.enabled = 0;
    return true;
}

bool cNumStream::ExistData(int32_t lHandle, int32_t& llen)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0 || rows_[static_cast<size_t>(row - 1)].enabled != -1)
        return false;
    llen = rows_[static_cast<size_t>(row - 1)].byteLength;
    return true;
}

bool cNumStream::ShortAllData()
{
    if (rows_.empty())
        return false;
    Sort(1, MaxItems());
    // Must follow the sort, or the map would lead handles to other handles' rows.
    Reindex();
    return true;
}

// Quicksort with the middle row as pivot; rows of equal z-order are not
// exchanged. The larger part is taken by the loop, so the depth stays
// logarithmic; the two parts are disjoint, so the order of work does not
// change the result.
void cNumStream::Sort(int32_t low, int32_t high)
{
    auto z = [this](int32_t i) { return rows_[static_cast<size_t>(i - 1)].zOrder; };
    while (low < high) {
        // The sum is formed in double, so it cannot overflow, and a half rounds to the even row in
        // the default rounding mode: rows 1 to 4 give 2.5 and so row 2, rows 3 to 4 give 3.5 and
        // so row 4.
        const int32_t pivot = z(static_cast<int32_t>(std::nearbyint((static_cast<double>(low) + high) / 2)));
        int32_t i = low, j = high;
        do {
            while (z(i) < pivot && i < high)
                ++i;
            while (pivot < z(j) && j > low)
                --j;
            if (i <= j) {
                if (z(i) != z(j))
                    std::swap(rows_[static_cast<size_t>(i - 1)], rows_[static_cast<size_t>(j - 1)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Compares the sizes of the parts low to j and i to high. The smaller one recurses, and
        // the bounds are narrowed to the other for the next round.
        if (j - low < high - i) {
            if (low < j)
                Sort(low, j);
            low = i;
        } else {
            if (i < high)
                Sort(i, high);
            high = j;
        }
    }
}
