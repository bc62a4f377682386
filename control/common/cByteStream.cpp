#include "control/common/cByteStream.h"

#include "control/common/StreamSupport.h"

namespace {

const std::vector<uint8_t> kNoData{0};

void NormaliseEmpty(std::vector<uint8_t>& v)
{
    if (v.size() <= 1)
        v = kNoData;
}

} // namespace

cByteStream::cByteStream() = default;

int32_t cByteStream::RowOf(int32_t lHandle) const
{
    if (!enabled_ || lHandle == 0)
        return 0;
    if (lHandle > 0 && lHandle <= loadedRows_)
        return lHandle; // a loaded row: handle i is row i, and no row before it
    const auto it = firstRow_.find(lHandle);
    return it == firstRow_.end() ? 0 : it->second;
}

void cByteStream::Append(int32_t lHandle, const std::vector<uint8_t>& v)
{
    if (rows_.empty())
        rows_.reserve(20000);
    rows_.push_back(Row{lHandle, v});
    firstRow_.emplace(lHandle, static_cast<int32_t>(rows_.size()));
}

void cByteStream::Clear()
{
    rows_.clear();
    rows_.shrink_to_fit();
    firstRow_.clear();
    loadedRows_ = 0;
}

bool cByteStream::ReplaceData(int32_t lHandle, const std::vector<uint8_t>& v)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0)
        return false;
    rows_[static_cast<size_t>(row - 1)].bytes = v.empty() ? kNoData : v;
    return true;
}

bool cByteStream::PushData(int32_t lHandle, std::vector<uint8_t>& v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    NormaliseEmpty(v);
    if (const int32_t row = RowOf(lHandle); row != 0)
        rows_[static_cast<size_t>(row - 1)].bytes = v;
    else
        Append(lHandle, v);
    return true;
}

bool cByteStream::PushNewData(int32_t lHandle, std::vector<uint8_t>& v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    NormaliseEmpty(v);
    Append(lHandle, v);
    return true;
}

bool cByteStream::PopData(int32_t lHandle, std::vector<uint8_t>& v)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0)
        return false;
    v = rows_[static_cast<size_t>(row - 1)].bytes;
    return v.size() > 1;
}

bool cByteStream::DeleteData(int32_t lHandle)
{
    const int32_t row = RowOf(lHandle);
    if (row == 0)
        return false;
    rows_[static_cast<size_t>(row - 1)].bytes = kNoData;
    return true;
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
    return row != 0 && rows_[static_cast<size_t>(row - 1)].bytes.size() > 1;
}

// ---- The byte stream section ----------------------------------------------------------

bool cByteStream::CheckSaveData(const std::vector<int32_t>& lExistHandles) const
{
    if (!enabled_ || lExistHandles.size() > static_cast<size_t>(INT32_MAX))
        return false;
    // The upper bound is a 2-byte field.
    for (size_t i = 1; i < lExistHandles.size(); ++i)
        if (const int32_t row = RowOf(lExistHandles[i]);
            row != 0 && rows_[static_cast<size_t>(row - 1)].bytes.size() > 32768)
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
        const int32_t row = RowOf(lExistHandles[i]);
        // A listed handle without a row is saved as a row without data.
        const std::vector<uint8_t>& b = row != 0 ? rows_[static_cast<size_t>(row - 1)].bytes : kNoData;
        const size_t upper = b.empty() ? 0 : b.size() - 1;
        payload += StreamSupport::Int16Bytes(static_cast<int16_t>(upper));
        if (upper != 0)
            payload.append(reinterpret_cast<const char*>(b.data()), b.size());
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
    rows_.reserve(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        int16_t upper = 0;
        std::string data;
        if (!in.Int16(upper) || upper < 0 || (upper != 0 && !in.Bytes(static_cast<size_t>(upper) + 1, data)))
            return false; // the rows read whole stay
        Row r;
        r.handle = i;
        r.bytes = upper == 0 ? kNoData : std::vector<uint8_t>(data.begin(), data.end());
        rows_.push_back(std::move(r));
        loadedRows_ = i;
    }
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
