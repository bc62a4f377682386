#include "control/common/cStrStream.h"

#include "control/common/StreamSupport.h"
#include "control/common/prgGlobals.h"

namespace {

constexpr char kKeyBlock = '\x01';

void EmptyResult(std::vector<int32_t>& handles) { handles.assign(1, 0); }

} // namespace

cStrStream::cStrStream() : klIndex_(prgGlobals::CurrentIndex) {}

int32_t cStrStream::klIndex() { return prgGlobals::IndexOrCurrent(klIndex_); }

int32_t cStrStream::RowOf(int32_t lHandle) const
{
    if (lHandle == 0)
        return 0;
    if (lHandle > 0 && lHandle <= loadedRows_)
        return lHandle; // a loaded row: handle i is row i, and no row before it
    const auto it = firstRow_.find(lHandle);
    return it == firstRow_.end() ? 0 : it->second;
}

void cStrStream::Append(int32_t lHandle, std::string_view v)
{
    if (rows_.empty())
        rows_.reserve(20000);
    Row r;
    r.handle = lHandle;
    r.columns.resize(static_cast<size_t>(lastColumn_) + 1);
    if (!v.empty() && v.front() == kKeyBlock) {
        if (r.columns.size() > 1)
            r.columns[1] = v;
    } else {
        r.columns[0] = v;
    }
    rows_.push_back(std::move(r));
    firstRow_.emplace(lHandle, static_cast<int32_t>(rows_.size()));
}

void cStrStream::Clear()
{
    rows_.clear();
    rows_.shrink_to_fit();
    firstRow_.clear();
    loadedRows_ = 0;
}

std::string cStrStream::Upper(std::string_view text)
{
    return StreamSupport::UpperBytes(text, LibMath::CodePageOf(prgGlobals::SettingsOf(klIndex())));
}

bool cStrStream::ReplaceData(int32_t lHandle, std::string_view v)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    if (row == 0)
        return false;
    rows_[static_cast<size_t>(row - 1)].columns[0] = v;
    return true;
}

bool cStrStream::PushData(int32_t lHandle, std::string_view v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    const int32_t row = RowOf(lHandle);
    if (row == 0) {
        Append(lHandle, v);
        return true;
    }
    auto& columns = rows_[static_cast<size_t>(row - 1)].columns;
    if (!v.empty() && v.front() == kKeyBlock) {
        if (columns.size() < 2)
            return false; // a loaded stream without a block column
        columns[1] = v;
    } else {
        columns[0] = v;
    }
    return true;
}

bool cStrStream::PushNewData(int32_t lHandle, std::string_view v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    Append(lHandle, v);
    return true;
}

bool cStrStream::PopData(int32_t lHandle, std::string& v)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    if (row == 0)
        return false;
    v = rows_[static_cast<size_t>(row - 1)].columns[0];
    return true;
}

bool cStrStream::PopBlockData(int32_t lHandle, std::string& v)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    if (row == 0)
        return false;
    const auto& columns = rows_[static_cast<size_t>(row - 1)].columns;
    v = columns.size() > 1 ? columns[1] : std::string();
    return true;
}

bool cStrStream::DeleteData(int32_t lHandle)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    if (row == 0)
        return false;
    rows_[static_cast<size_t>(row - 1)].columns[0] = "0";
    return true;
}

bool cStrStream::DeleteAllData()
{
    if (!enabled_)
        return false;
    Clear();
    return true;
}

bool cStrStream::ExistData(int32_t lHandle) { return enabled_ && RowOf(lHandle) != 0; }

// ---- Finding handles by key ------------------------------------------------------------

int32_t cStrStream::GetHandlesByKey(std::string_view sKey, std::vector<int32_t>& lHandles)
{
    if (!enabled_)
        return 0;
    EmptyResult(lHandles);
    const std::string key = Upper(StreamSupport::TrimBlanks(sKey));
    for (const Row& r : rows_)
        if (Upper(StreamSupport::TrimBlanks(r.columns[0])) == key)
            lHandles.push_back(r.handle);
    return static_cast<int32_t>(lHandles.size() - 1);
}

int32_t cStrStream::FindHandlesArrByKey(std::string_view sString, std::vector<int32_t>& lHandles,
                                        int16_t fFindWholeWordOnly, int16_t fMatchCase)
{
    if (!enabled_)
        return 0;
    EmptyResult(lHandles);
    const std::string word = fMatchCase == -1 ? std::string(sString) : Upper(sString);
    if (word.empty() || (fFindWholeWordOnly != -1 && fFindWholeWordOnly != 0))
        return 0;
    for (const Row& r : rows_) {
        std::string text = StreamSupport::TrimBlanks(r.columns[0]);
        if (fMatchCase != -1)
            text = Upper(text);
        if (text.empty() || text.size() < word.size())
            continue;
        bool match = false;
        if (fFindWholeWordOnly == 0) {
            match = text.find(word) != std::string::npos;
        } else if (text == word) {
            match = true;
        } else if (const size_t at = text.find(word); at != std::string::npos) {
            // Only the first occurrence is tried.
            const size_t after = at + word.size();
            match = (at == 0 || text[at - 1] == ' ') && (after == text.size() || text[after] == ' ');
        }
        if (match)
            lHandles.push_back(r.handle);
    }
    return static_cast<int32_t>(lHandles.size() - 1);
}

std::string cStrStream::GetHandleKey(int32_t lHandle)
{
    std::string key;
    PopData(lHandle, key);
    return key;
}

bool cStrStream::SetHandleKey(int32_t lHandle, std::string_view sNewKey) { return ReplaceData(lHandle, sNewKey); }

int32_t cStrStream::GetHandlesArrByKeyArr(const std::vector<std::string>& sKeys, std::vector<int32_t>& lHandles)
{
    if (!enabled_)
        return 0;
    EmptyResult(lHandles);
    const size_t m = sKeys.empty() ? 0 : sKeys.size() - 1;
    if (m == 0 || m > 32767)
        return 0; // a longer key list counts as empty
    std::vector<std::string> keys;
    for (size_t i = 1; i <= m; ++i)
        keys.push_back(Upper(StreamSupport::TrimBlanks(sKeys[i])));
    for (const Row& r : rows_) {
        const std::string key = Upper(StreamSupport::TrimBlanks(r.columns[0]));
        for (const std::string& k : keys)
            if (k == key) {
                lHandles.push_back(r.handle);
                break;
            }
    }
    return static_cast<int32_t>(lHandles.size() - 1);
}

bool cStrStream::GetKeyArrByHandlesArr(const std::vector<int32_t>& lHandles, std::vector<std::string>& sKeys)
{
    if (!enabled_ || lHandles.size() < 2)
        return false;
    sKeys.assign(lHandles.size(), std::string());
    for (size_t i = 1; i < lHandles.size(); ++i)
        if (const int32_t row = RowOf(lHandles[i]); row != 0)
            sKeys[i] = rows_[static_cast<size_t>(row - 1)].columns[0];
    return true;
}

// ---- The string stream section ------------------------------------------------------

bool cStrStream::CheckSaveData(const std::vector<int32_t>& lExistHandles) const
{
    if (!enabled_ || lExistHandles.size() > static_cast<size_t>(INT32_MAX))
        return false;
    for (size_t i = 1; i < lExistHandles.size(); ++i)
        if (const int32_t row = RowOf(lExistHandles[i]); row != 0)
            for (const std::string& t : rows_[static_cast<size_t>(row - 1)].columns)
                if (t.size() > 32767)
                    return false;
    return true;
}

bool cStrStream::SavePayload(const std::vector<int32_t>& lExistHandles, std::string& payload) const
{
    payload.clear();
    if (!CheckSaveData(lExistHandles)) // every text before the first byte
        return false;
    const size_t n = lExistHandles.empty() ? 0 : lExistHandles.size() - 1;
    const size_t columns = static_cast<size_t>(lastColumn_) + 1;
    payload += StreamSupport::Int32Bytes(static_cast<int32_t>(n));
    if (n == 0)
        return true;
    payload += StreamSupport::Int16Bytes(lastColumn_);
    for (size_t i = 1; i <= n; ++i) {
        const int32_t row = RowOf(lExistHandles[i]);
        for (size_t c = 0; c < columns; ++c) {
            // A listed handle without a row gets an empty row, keeping the
            // rows in step with the items.
            const std::string* t = nullptr;
            if (row != 0 && c < rows_[static_cast<size_t>(row - 1)].columns.size())
                t = &rows_[static_cast<size_t>(row - 1)].columns[c];
            payload += StreamSupport::Int16Bytes(t ? static_cast<int16_t>(t->size()) : int16_t(0));
            if (t)
                payload += *t;
        }
    }
    return true;
}

bool cStrStream::LoadPayload(std::string_view bytes, size_t& used)
{
    if (!enabled_)
        return false;
    Clear();
    StreamSupport::Reader in(bytes);
    int32_t count = 0;
    if (!in.Int32(count) || count < 0)
        return false;
    if (count == 0) {
        used = in.Used();
        return true;
    }
    int16_t last = 0;
    if (!in.Int16(last) || last < 0)
        return false;
    // Every row holds at least a 2-byte count per column: check before
    // making room for the rows.
    const size_t columns = static_cast<size_t>(last) + 1;
    if (static_cast<size_t>(count) > in.Left() / (2 * columns))
        return false;
    lastColumn_ = last;
    rows_.reserve(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        Row r;
        r.handle = i;
        r.columns.resize(columns);
        for (std::string& t : r.columns) {
            int16_t n = 0;
            if (!in.Int16(n) || n < 0 || !in.Bytes(static_cast<size_t>(n), t))
                return false; // the rows read whole stay
        }
        rows_.push_back(std::move(r));
        loadedRows_ = i;
    }
    used = in.Used();
    return true;
}

bool cStrStream::SaveData(int16_t iFr, const std::vector<int32_t>& lExistHandles)
{
    std::string payload;
    return SavePayload(lExistHandles, payload) && StreamSupport::WriteAtCurrent(iFr, payload);
}

bool cStrStream::LoadData(int16_t iFr)
{
    if (!enabled_)
        return false;
    return StreamSupport::LoadAtCurrent(iFr, [this](std::string_view bytes, size_t& used) { return LoadPayload(bytes, used); });
}
