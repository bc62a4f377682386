#include "control/common/cStrStream.h"

#include "control/common/StreamSupport.h"
#include "control/common/LibMath.h"

#include <algorithm>

namespace {

constexpr char kKeyBlock = '\x01';

void EmptyResult(std::vector<int32_t>& handles) { handles.assign(1, 0); }

} // namespace

cStrStream::cStrStream(const KeloParts& parts) : parts_(parts) {}

int32_t cStrStream::klIndex() { return parts_.klIndex; }

int32_t cStrStream::RowOf(int32_t lHandle) const
{
    if (lHandle == 0)
        return 0;
    if (lHandle > 0 && lHandle <= loadedRows_.Get())
        return lHandle; // a loaded row: handle i is row i, and no row before it
    const auto it = firstRow_.find(lHandle);
    return it == firstRow_.end() ? 0 : it->second;
}

bool cStrStream::KeepRowsTo(int32_t row)
{
    if (texts_.Count() == 0)
        texts_.Reserve(20000 * std::min<size_t>(Columns(), 2), 0);
    const size_t first = texts_.Count();
    while (texts_.Count() < static_cast<size_t>(row) * Columns())
        if (!texts_.Add({})) {
            texts_.Truncate(first);
            return false;
        }
    return true;
}

bool cStrStream::Append(int32_t lHandle, std::string_view v)
{
    int32_t& loadedRows = loadedRows_.Own();
    // A row of empty texts is kept as none (Text): a new handle's row costs
    // nothing until a text of it is set.
    const size_t here = !v.empty() && v.front() == kKeyBlock ? 1 : 0; // a key block without its column is dropped
    if (!v.empty() && here < Columns()) {
        const size_t first = texts_.Count();
        if (!KeepRowsTo(MaxItems() + 1) || !texts_.Set(static_cast<size_t>(MaxItems()) * Columns() + here, v)) {
            texts_.Truncate(first);
            return false;
        }
    }
    if (addedHandles_.empty() && lHandle == loadedRows + 1) {
        ++loadedRows; // the next handle in its row: found by its number
        return true;
    }
    if (addedHandles_.empty())
        addedHandles_.reserve(20000);
    addedHandles_.push_back(lHandle);
    firstRow_.emplace(lHandle, MaxItems());
    return true;
}

void cStrStream::Clear()
{
    texts_.Clear();
    addedHandles_.clear();
    addedHandles_.shrink_to_fit();
    firstRow_.clear();
    loadedRows_.Own() = 0;
}

std::string cStrStream::Upper(std::string_view text)
{
    // A host sets its keys as UTF-8, an older drawing's keys are bytes of
    // the code page: both are compared as the program's text, so that a
    // Greek key matches its capitals as a Latin one does.
    std::string upper;
    return StreamSupport::UpperUtf8(LibMath::RecordText(parts_.Conversion(), text), upper) ? upper : std::string(text);
}

bool cStrStream::ReplaceData(int32_t lHandle, std::string_view v)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    return row != 0 && SetText(row, 0, v);
}

bool cStrStream::PushData(int32_t lHandle, std::string_view v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    const int32_t row = RowOf(lHandle);
    if (row == 0)
        return Append(lHandle, v);
    if (!v.empty() && v.front() == kKeyBlock) {
        if (Columns() < 2)
            return false; // a loaded stream without a block column
        return SetText(row, 1, v);
    }
    return SetText(row, 0, v);
}

bool cStrStream::PushNewRow(int32_t lHandle, std::string_view v)
{
    if (!enabled_ || lHandle == 0)
        return false;
    return Append(lHandle, v);
}

bool cStrStream::PopData(int32_t lHandle, std::string& v)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    if (row == 0)
        return false;
    v = Text(row, 0);
    return true;
}

bool cStrStream::PopBlockData(int32_t lHandle, std::string& v)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    if (row == 0)
        return false;
    v = Columns() > 1 ? Text(row, 1) : std::string_view();
    return true;
}

bool cStrStream::DeleteData(int32_t lHandle)
{
    const int32_t row = enabled_ ? RowOf(lHandle) : 0;
    return row != 0 && SetText(row, 0, "0");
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
    for (int32_t row = 1; row <= MaxItems(); ++row)
        if (Upper(StreamSupport::TrimBlanks(Text(row, 0))) == key)
            lHandles.push_back(HandleOf(row));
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
    for (int32_t row = 1; row <= MaxItems(); ++row) {
        std::string text = StreamSupport::TrimBlanks(Text(row, 0));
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
            lHandles.push_back(HandleOf(row));
    }
    return static_cast<int32_t>(lHandles.size() - 1);
}

std::string cStrStream::GetHandleKey(int32_t lHandle)
{
    std::string key;
    PopData(lHandle, key);
    return key;
}

bool cStrStream::SetHandleKey(int32_t lHandle, std::string_view sNewKey)
{
    // A text the file cannot take would fail every save of the drawing.
    return sNewKey.size() <= MaxSavedText && ReplaceData(lHandle, sNewKey);
}

bool cStrStream::AddKeyBlockEntry(std::string& block, int32_t place, std::string_view key)
{
    // A longer block would fail every save of the drawing.
    const std::string head = kKeyBlock + std::to_string(place) + "=";
    if (block.size() + head.size() + key.size() > MaxSavedText)
        return false;
    block += head;
    block += key;
    return true;
}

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
    for (int32_t row = 1; row <= MaxItems(); ++row) {
        const std::string key = Upper(StreamSupport::TrimBlanks(Text(row, 0)));
        for (const std::string& k : keys)
            if (k == key) {
                lHandles.push_back(HandleOf(row));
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
            sKeys[i] = Text(row, 0);
    return true;
}

// ---- The string stream section ------------------------------------------------------

bool cStrStream::CheckSaveData(const std::vector<int32_t>& lExistHandles) const
{
    if (!enabled_ || lExistHandles.size() > static_cast<size_t>(INT32_MAX))
        return false;
    for (size_t i = 1; i < lExistHandles.size(); ++i)
        if (const int32_t row = RowOf(lExistHandles[i]); row != 0)
            for (size_t c = 0; c < Columns(); ++c)
                if (Text(row, c).size() > MaxSavedText)
                    return false;
    return true;
}

bool cStrStream::SavePayload(const std::vector<int32_t>& lExistHandles, std::string& payload) const
{
    payload.clear();
    if (!CheckSaveData(lExistHandles)) // every text before the first byte
        return false;
    const size_t n = lExistHandles.empty() ? 0 : lExistHandles.size() - 1;
    payload += StreamSupport::Int32Bytes(static_cast<int32_t>(n));
    if (n == 0)
        return true;
    payload += StreamSupport::Int16Bytes(lastColumn_);
    for (size_t i = 1; i <= n; ++i) {
        // A listed handle without a row gets an empty row, keeping the
        // rows in step with the items.
        const int32_t row = RowOf(lExistHandles[i]);
        for (size_t c = 0; c < Columns(); ++c) {
            const std::string_view t = row != 0 ? Text(row, c) : std::string_view();
            payload += StreamSupport::Int16Bytes(static_cast<int16_t>(t.size()));
            payload += t;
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
    // Empty texts are kept only where a text after them needs their place
    // (Text answers the rest): a drawing whose items have no keys keeps
    // none. At the first text, room for every row the count gives; the
    // texts take at most what the counts leave. A row cut short and the
    // rows after it are dropped; the rows read whole stay.
    const size_t cells = static_cast<size_t>(count) * columns;
    const size_t room = texts_.Room();
    size_t cell = 0, textBytes = 0;
    for (; cell < cells; ++cell) {
        cell += in.SkipZeroCounts(cells - cell); // empty texts, passed at once
        if (cell == cells)
            break;
        int16_t n = 0;
        std::string_view t;
        if (!in.Int16(n) || n < 0 || !in.View(static_cast<size_t>(n), t) || (textBytes += t.size()) > room)
            break;
        if (t.empty())
            continue;
        if (texts_.Count() == 0)
            texts_.Reserve(cells, in.Left() + t.size());
        while (texts_.Count() < cell)
            texts_.AddReserved({});
        texts_.AddReserved(t);
    }
    texts_.Truncate(cell - cell % columns);
    texts_.Fit();
    loadedRows_.Own() = static_cast<int32_t>(cell / columns);
    if (cell < cells)
        return false;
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
