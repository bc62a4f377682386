#include "control/common/cByteStream.h"

#include "control/common/StreamSupport.h"

#include <algorithm>

namespace {

const std::vector<uint8_t> kNoData{0};

void NormaliseEmpty(std::vector<uint8_t>& v)
{
    if (v.size() <= 1)
        v = kNoData;
}

// How a row keeps an array: the one-byte array holding 0, the commonest by
// far, takes no bytes.
std::string_view KeptForm(const std::vector<uint8_t>& v)
{
    if (v.empty() || (v.size() == 1 && v[0] == 0))
        return {};
    return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
}

// The array a kept row stands for.
void ArrayOf(std::string_view kept, std::vector<uint8_t>& v)
{
    if (kept.empty())
        v = kNoData;
    else
        v.assign(reinterpret_cast<const uint8_t*>(kept.data()), reinterpret_cast<const uint8_t*>(kept.data()) + kept.size());
}

size_t ArraySize(std::string_view kept) { return kept.empty() ? 1 : kept.size(); }

} // namespace

cByteStream::cByteStream() = default;

int32_t cByteStream::RowOf(int32_t lHandle) const
{
    if (!enabled_ || lHandle == 0)
        return 0;
    if (lHandle > 0 && lHandle <= loadedRows_.Get())
        return lHandle; // a loaded row: handle i is row i, and no row before it
    const auto it = firstRow_.find(lHandle);
    return it == firstRow_.end() ? 0 : it->second;
}

bool cByteStream::Keep(int32_t row, const std::vector<uint8_t>& v)
{
    const std::string_view kept = KeptForm(v);
    const auto i = static_cast<size_t>(row - 1);
    if (i >= rows_.Count()) {
        if (kept.empty())
            return true; // a row without data stays one
        rows_.AddReservedEmpty(i + 1 - rows_.Count());
    }
    return rows_.Set(i, kept);
}

bool cByteStream::Append(int32_t lHandle, const std::vector<uint8_t>& v)
{
    int32_t& loadedRows = loadedRows_.Own();
    if (const std::string_view kept = KeptForm(v); !kept.empty()) {
        const size_t before = rows_.Count();
        if (before == 0)
            rows_.Reserve(20000, 0);
        rows_.AddReservedEmpty(static_cast<size_t>(MaxItems()) - before);
        if (!rows_.Add(kept)) {
            rows_.Truncate(before);
            return false;
        }
    }
    const int32_t row = MaxItems() + 1;
    if (addedRows_ == 0 && lHandle == row) {
        ++loadedRows; // the next handle in its row: found by its number
    } else {
        ++addedRows_;
        firstRow_.emplace(lHandle, row);
    }
    return true;
}

void cByteStream::Clear()
{
    rows_.Clear();
    firstRow_.clear();
    loadedRows_.Own() = 0;
    addedRows_ = 0;
}

bool cByteStream::ReplaceData(int32_t lHandle, const std::vector<uint8_t>& v)
{
    const int32_t row = RowOf(lHandle);
    return row != 0 && Keep(row, v);
}

bool cByteStream::PushData(int32_t lHandle, std::vector<uint8_t>& v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    NormaliseEmpty(v);
    if (const int32_t row = RowOf(lHandle); row != 0)
        return Keep(row, v);
    return Append(lHandle, v);
}

bool cByteStream::PushNewRow(int32_t lHandle, std::vector<uint8_t>& v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    NormaliseEmpty(v);
    return Append(lHandle, v);
}

bool cByteStream::PopData(int32_t lHandle, std::vector<uint8_t>& v)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0)
        return false;
    ArrayOf(Kept(row), v);
    return v.size() > 1;
}

bool cByteStream::DeleteData(int32_t lHandle)
{
    const int32_t row = RowOf(lHandle);
    return row != 0 && Keep(row, kNoData);
}

bool cByteStream::DeleteAllData()
{
    if (!enabled_)
        return false;
    Clear();
    return true;
}

bool cByteStream::ExistData(int32_t lHandle)
{
    const int32_t row = RowOf(lHandle);
    return row != 0 && ArraySize(Kept(row)) > 1;
}

// ---- The byte stream section ----------------------------------------------------------

bool cByteStream::CheckSaveData(const std::vector<int32_t>& lExistHandles) const
{
    if (!enabled_ || lExistHandles.size() > static_cast<size_t>(INT32_MAX))
        return false;
    // The upper bound is a 2-byte field.
    for (size_t i = 1; i < lExistHandles.size(); ++i)
        if (const int32_t row = RowOf(lExistHandles[i]); row != 0 && ArraySize(Kept(row)) > 32768)
            return false;
    return true;
}

bool cByteStream::SavePayload(const std::vector<int32_t>& lExistHandles, std::string& payload) const
{
    payload.clear();
    if (!CheckSaveData(lExistHandles)) // every row before the first byte
        return false;
    const size_t n = lExistHandles.empty() ? 0 : lExistHandles.size() - 1;
    payload += StreamSupport::Int32Bytes(static_cast<int32_t>(n));
    for (size_t i = 1; i <= n; ++i) {
        // A listed handle without a row is saved as a row without data.
        const int32_t row = RowOf(lExistHandles[i]);
        const std::string_view b = row != 0 ? Kept(row) : std::string_view();
        const size_t upper = ArraySize(b) - 1;
        payload += StreamSupport::Int16Bytes(static_cast<int16_t>(upper));
        if (upper != 0)
            payload += b;
    }
    return true;
}

bool cByteStream::LoadPayload(std::string_view bytes, size_t& used)
{
    if (!enabled_)
        return false;
    Clear();
    StreamSupport::Reader in(bytes);
    int32_t count = 0;
    if (!in.Int32(count) || count < 0 || static_cast<size_t>(count) > in.Left() / 2)
        return false;
    // Rows without data are kept only where a row after them has data. At
    // the first array, room for every row the count gives; the arrays take
    // at most what the upper bounds leave. The rows read whole stay when a
    // later one is cut.
    const size_t room = rows_.Room();
    size_t arrayBytes = 0;
    int32_t& loadedRows = loadedRows_.Own();
    for (; loadedRows < count; ++loadedRows) {
        // Rows without data, passed at once.
        loadedRows += static_cast<int32_t>(in.SkipZeroCounts(static_cast<size_t>(count - loadedRows)));
        if (loadedRows == count)
            break;
        int16_t upper = 0;
        std::string_view data; // upper bound 0: a row without data
        if (!in.Int16(upper) || upper < 0 ||
            (upper != 0 && !in.View(static_cast<size_t>(upper) + 1, data)) || (arrayBytes += data.size()) > room)
            break;
        if (data.empty())
            continue;
        if (rows_.Count() == 0) {
            const size_t rowsAfter = 2 * static_cast<size_t>(count - loadedRows - 1);
            rows_.Reserve(static_cast<size_t>(count), data.size() + in.Left() - std::min(in.Left(), rowsAfter));
        }
        rows_.AddReservedEmpty(static_cast<size_t>(loadedRows) - rows_.Count());
        rows_.AddReserved(data);
    }
    rows_.Fit();
    if (loadedRows < count)
        return false;
    used = in.Used();
    return true;
}

bool cByteStream::SaveData(int16_t iFr, const std::vector<int32_t>& lExistHandles)
{
    std::string payload;
    return SavePayload(lExistHandles, payload) && StreamSupport::WriteAtCurrent(iFr, payload);
}

bool cByteStream::LoadData(int16_t iFr)
{
    if (!enabled_)
        return false;
    return StreamSupport::LoadAtCurrent(iFr, [this](std::string_view bytes, size_t& used) { return LoadPayload(bytes, used); });
}
