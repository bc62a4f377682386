#include "control/cad/cXmem.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr size_t kEntry = 10;
constexpr uint32_t kMaxRecord = 65000;

uint16_t U16(int16_t v) { return static_cast<uint16_t>(v); }

// A count given as a real, taken as unsigned 16-bit.
uint16_t CountOf(float count)
{
    const double r = std::nearbyint(static_cast<double>(count));
    if (!(r >= -32768.0 && r <= 65535.0))
        return 0;
    return static_cast<uint16_t>(static_cast<int32_t>(r) & 0xFFFF);
}

// The first position at or after pos that a single holds exactly: the index
// keeps positions as singles, so a record never starts where its entry
// could not name it.
int64_t SinglePosition(int64_t pos)
{
    float f = static_cast<float>(pos);
    if (static_cast<int64_t>(f) < pos)
        f = std::nextafter(f, INFINITY);
    return static_cast<int64_t>(f);
}

} // namespace

cXmem::cXmem(const KeloParts& parts) : parts_(parts) {}

int32_t cXmem::klIndex() { return parts_.klIndex; }

void cXmem::InstallXmem()
{
    int16_t answer = 0;
    GetXmem(answer);
    installed_ = answer >= 2 ? 1 : 0;
    if (answer == -1 || answer == 255)
        installed_ = 0;
    handleList_.clear();
}

size_t cXmem::BlockSize(int32_t handle) const
{
    auto it = blocks_.find(handle);
    return it == blocks_.end() ? 0 : it->second.size();
}

int16_t cXmem::KillXmemHandle(int32_t handle)
{
    if (handleList_.empty() || handle == 0 || installed_ == 0)
        return 0;
    const std::string key = LibMath::LongToBin4HiFirst(handle);
    for (size_t i = 0; i + 4 <= handleList_.size(); i += 4) {
        if (handleList_.compare(i, 4, key) == 0) {
            int32_t h = handle;
            int16_t erk = 0;
            closeXmem(h, erk);
            return erk == 0 ? -1 : 0;
        }
    }
    return 0;
}

void cXmem::closeXmem(int32_t& xhandle, int16_t& erk)
{
    if (installed_ == 0) {
        erk = 2;
        return;
    }
    if (handleList_.empty())
        return;
    auto it = blocks_.find(xhandle);
    if (it == blocks_.end()) {
        erk = 1;
    } else {
        blocks_.erase(it);
        erk = 0;
        Unlist(xhandle);
    }
    xhandle = 0;
}

void cXmem::CloseAllXmem()
{
    if (installed_ == 0 || handleList_.empty())
        return;
    for (size_t i = 0; i + 4 <= handleList_.size(); i += 4)
        blocks_.erase(LibMath::Bin4HiFirstToLong(std::string_view(handleList_).substr(i, 4)));
    handleList_.clear();
}

bool cXmem::moveFromToXmem(int16_t energ, int32_t xhandle, float xdoffs, float count, std::span<uint8_t> memory,
                           int16_t& /*erk*/, int16_t iStrPos)
{
    auto it = blocks_.find(xhandle);
    if (it == blocks_.end())
        return false;
    std::vector<uint8_t>& block = it->second;
    const double off = std::nearbyint(static_cast<double>(xdoffs));
    if (!(off >= 0))
        return false;
    const size_t n = CountOf(count);
    // Bytes on the block side and on the memory side of the copy.
    size_t blockBytes = n, memoryBytes = n;
    int16_t mode = 0;
    if (iStrPos == 1) { // memory: two-byte characters; block: bytes
        memoryBytes = 2 * n;
        mode = energ == 0 ? 1 : 2;
    } else if (iStrPos == 2) { // memory: bytes; block: two-byte characters
        blockBytes = 2 * n;
        mode = energ == 0 ? 2 : 1;
    } else if (iStrPos == 3) {
        blockBytes = memoryBytes = 2 * n;
    }
    if (off + static_cast<double>(blockBytes) > static_cast<double>(block.size()) || memoryBytes > memory.size())
        return false;
    const auto o = static_cast<size_t>(off);
    const LibMath::Settings& s = parts_.Conversion();
    const auto cnt = static_cast<int16_t>(n);
    std::span<uint8_t> blockSide(block.data() + o, blockBytes);
    std::span<uint8_t> memorySide = memory.first(memoryBytes);
    if (energ == 0)
        LibMemory::CopyMemoryConv(s, cnt, memorySide, blockSide, iStrPos == 3 ? 3 : mode);
    else
        LibMemory::CopyMemoryConv(s, cnt, blockSide, memorySide, iStrPos == 3 ? 3 : mode);
    return true;
}

void cXmem::openXmem(int32_t Kbytes, int32_t& xhandle, int16_t& erk) { openXmem(Kbytes, {}, xhandle, erk); }

void cXmem::openXmem(int32_t Kbytes, std::span<const uint8_t> front, int32_t& xhandle, int16_t& erk)
{
    if (installed_ == 0) {
        erk = 2;
        return;
    }
    try {
        const size_t size = BlockBytes(Kbytes);
        std::vector<uint8_t> block;
        block.reserve(size);
        front = front.first(std::min(front.size(), size));
        block.assign(front.begin(), front.end());
        block.resize(size, 0);
        AddBlock(std::move(block), xhandle, erk);
    } catch (const std::bad_alloc&) {
        erk = 1;
        xhandle = 0;
    }
}

void cXmem::openXmem(int32_t Kbytes, std::vector<uint8_t>&& buffer, size_t used, int32_t& xhandle, int16_t& erk)
{
    if (installed_ == 0) {
        erk = 2;
        return;
    }
    const size_t had = buffer.size();
    try {
        const size_t size = BlockBytes(Kbytes);
        buffer.resize(std::min(used, std::min(had, size)));
        buffer.resize(size, 0);
        AddBlock(std::move(buffer), xhandle, erk);
    } catch (const std::bad_alloc&) {
        erk = 1;
        xhandle = 0;
    }
    if (erk == 0)
        buffer.clear();
    else
        buffer.resize(had, 0); // not taken: the caller keeps its bytes
}

size_t cXmem::BlockBytes(int32_t Kbytes) { return Kbytes > 0 ? (static_cast<size_t>(Kbytes) + 1) & ~size_t(1) : 0; }

void cXmem::AllocXmem(int32_t& size)
{
    try {
        int32_t handle = 0;
        int16_t erk = 1;
        AddBlock(std::vector<uint8_t>(BlockBytes(size), 0), handle, erk, false);
        size = handle;
    } catch (const std::bad_alloc&) {
        size = -1;
    } catch (const std::length_error&) {
        size = -1;
    }
}

void cXmem::DeallocXmem(int32_t& handle)
{
    auto it = blocks_.find(handle);
    if (it == blocks_.end())
        return; // not a block: the handle stays non-zero
    blocks_.erase(it);
    // A listed block leaves the list with it, so that no entry names a
    // released block.
    Unlist(handle);
    handle = 0;
}

void cXmem::Unlist(int32_t handle)
{
    const std::string key = LibMath::LongToBin4HiFirst(handle);
    std::string kept;
    for (size_t i = 0; i + 4 <= handleList_.size(); i += 4)
        if (handleList_.compare(i, 4, key) != 0)
            kept += handleList_.substr(i, 4);
    handleList_ = kept;
}

void cXmem::AddBlock(std::vector<uint8_t>&& block, int32_t& xhandle, int16_t& erk, bool listed)
{
    if (++nextHandle_ <= 0)
        nextHandle_ = 1;
    while (blocks_.count(nextHandle_))
        ++nextHandle_;
    blocks_.emplace(nextHandle_, std::move(block)); // may throw std::bad_alloc
    erk = 0;
    xhandle = nextHandle_;
    if (listed)
        handleList_ += LibMath::LongToBin4HiFirst(xhandle);
}

// ---- The keyed record file --------------------------------------------------------
//
// The index table lives in memory from the open to the close: a data call
// looks its key up there and changes its entry there; the changed entries
// go to the file together at the close (or Flush). Records appended at the
// end of the file gather in memory and go to the file in blocks: when 64 KB
// are waiting, when a read needs them, and at the close. The file after the
// close holds the bytes it held when every call wrote its record and the
// whole table at once; a write that fails fails the call that made it.

namespace {
constexpr size_t kTailBlock = 65536;
}

cXmem::~cXmem()
{
    if (fileNumber_ != 0) {
        Flush();
        LibFileIO::CloseFile(fileNumber_);
    }
}

bool cXmem::Flush()
{
    if (fileNumber_ == 0)
        return true;
    const bool tail = FlushTail();
    return FlushTable() && tail;
}

bool cXmem::FlushTable()
{
    if (dirtyFrom_ >= dirtyTo_)
        return true;
    const size_t from = dirtyFrom_, to = std::min(dirtyTo_, index_.size());
    dirtyFrom_ = SIZE_MAX;
    dirtyTo_ = 0;
    // Written in pieces the file routines take (a count of 16 bits).
    for (size_t at = from; at < to; at += 32768) {
        const size_t n = std::min<size_t>(32768, to - at);
        if (!FileWrite(static_cast<int64_t>(at), std::span<const uint8_t>(index_.data() + at, n))) {
            indexLoaded_ = false; // the next call takes the table from the file again
            return false;
        }
    }
    return true;
}

bool cXmem::FlushTail()
{
    if (tail_.empty())
        return true;
    const int64_t at = tailStart_;
    std::vector<uint8_t> bytes;
    bytes.swap(tail_);
    tailStart_ = -1;
    // Written in pieces the file routines take (a count of 16 bits).
    for (size_t done = 0; done < bytes.size(); done += 32768) {
        const size_t n = std::min<size_t>(32768, bytes.size() - done);
        if (!FileWrite(at + static_cast<int64_t>(done), std::span<const uint8_t>(bytes.data() + done, n)))
            return false;
    }
    return true;
}

bool cXmem::PutRecord(int64_t pos, std::span<const uint8_t> in)
{
    int64_t length = 0;
    if (!FileLength(length))
        return false;
    if (pos >= length) { // at or past the end: waits in memory
        if (tail_.empty())
            tailStart_ = length;
        tail_.resize(static_cast<size_t>(pos - tailStart_), 0); // a gap reads as zeros, as the file's would
        tail_.insert(tail_.end(), in.begin(), in.end());
        return tail_.size() < kTailBlock || FlushTail();
    }
    if (!tail_.empty() && pos >= tailStart_) { // inside the waiting bytes
        const auto off = static_cast<size_t>(pos - tailStart_);
        if (off + in.size() > tail_.size())
            tail_.resize(off + in.size(), 0);
        std::copy(in.begin(), in.end(), tail_.begin() + static_cast<std::ptrdiff_t>(off));
        return true;
    }
    if (!tail_.empty() && pos + static_cast<int64_t>(in.size()) > tailStart_ && !FlushTail())
        return false;
    return FileWrite(pos, in);
}

bool cXmem::FileRead(int64_t pos, std::span<uint8_t> out)
{
    if (out.empty())
        return true;
    try {
        int16_t err = 0;
        LibFileIO::ReadBlockAt(parts_.Conversion(), fileNumber_, pos, err, out,
                               static_cast<int16_t>(out.size()), 0);
        return err == 0;
    } catch (const LibFileIO::FileError&) {
        return false;
    }
}

bool cXmem::FileWrite(int64_t pos, std::span<const uint8_t> in)
{
    if (in.empty())
        return true;
    bool ok = false;
    try {
        int16_t err = 0;
        LibFileIO::WriteBlockAt(parts_.Conversion(), fileNumber_, pos, err, in,
                                static_cast<int16_t>(in.size()), 0);
        ok = err == 0;
    } catch (const LibFileIO::FileError&) {
        ok = false;
    }
    if (ok && fileLength_ >= 0)
        fileLength_ = std::max(fileLength_, pos + static_cast<int64_t>(in.size()));
    else if (!ok)
        fileLength_ = -1; // a failed write may have left part of its bytes: ask the file again
    return ok;
}

bool cXmem::FileLength(int64_t& length)
{
    if (!tail_.empty()) {
        length = tailStart_ + static_cast<int64_t>(tail_.size());
        return true;
    }
    if (fileLength_ < 0) {
        try {
            LibFileIO::OpenFileLength(fileNumber_, fileLength_);
        } catch (const LibFileIO::FileError&) {
            fileLength_ = -1;
            return false;
        }
    }
    length = fileLength_;
    return true;
}

uint32_t cXmem::KeyAt(size_t entry) const
{
    uint32_t k = 0;
    std::memcpy(&k, index_.data() + entry, 4);
    return k;
}

bool cXmem::EntryIsFree(size_t entry) const
{
    for (size_t k = 0; k < kEntry; ++k)
        if (index_[entry + k] != 0)
            return false;
    return true;
}

// Forget and Remember take an entry out of the lookups and put it in again
// as its bytes say: SetEntry changes the bytes between the two.
void cXmem::Forget(size_t entry)
{
    const size_t n = entry / kEntry;
    if (EntryIsFree(entry)) {
        free_[n / 64] &= ~(uint64_t(1) << (n % 64));
        --freeCount_;
        return;
    }
    const uint32_t key = KeyAt(entry);
    const auto it = byKey_.find(key);
    if (it == byKey_.end())
        return;
    if (--it->second.count == 0) {
        byKey_.erase(it);
        return;
    }
    if (it->second.lowest != entry)
        return;
    // The lowest of a key named twice goes: the next one is looked for.
    size_t next = SIZE_MAX;
    for (size_t e = entry + kEntry; e + kEntry <= index_.size() && next == SIZE_MAX; e += kEntry)
        if (KeyAt(e) == key && !EntryIsFree(e))
            next = e;
    it->second.lowest = next;
}

void cXmem::Remember(size_t entry)
{
    const size_t n = entry / kEntry;
    if (EntryIsFree(entry)) {
        free_[n / 64] |= uint64_t(1) << (n % 64);
        ++freeCount_;
        return;
    }
    KeyEntries& k = byKey_[KeyAt(entry)];
    k.lowest = k.count == 0 ? entry : std::min(k.lowest, entry);
    ++k.count;
}

void cXmem::ForgetAll()
{
    byKey_.clear();
    free_.assign((index_.size() / kEntry + 63) / 64, 0);
    freeCount_ = 0;
}

size_t cXmem::LowestFree() const
{
    for (size_t w = 0; w < free_.size(); ++w)
        if (free_[w] != 0)
            return (w * 64 + static_cast<size_t>(std::countr_zero(free_[w]))) * kEntry;
    return SIZE_MAX;
}

void cXmem::SetEntry(size_t entry, const uint8_t* bytes)
{
    Forget(entry);
    std::memcpy(index_.data() + entry, bytes, kEntry);
    Remember(entry);
}

bool cXmem::LoadIndex(size_t tableBytes)
{
    if (indexLoaded_ && index_.size() == tableBytes)
        return true;
    if (indexLoaded_ && !FlushTable()) // a table read again at another size reads the changes too
        return false;
    indexLoaded_ = false;
    dirtyFrom_ = SIZE_MAX;
    dirtyTo_ = 0;
    index_.assign(tableBytes, 0);
    ForgetAll();
    if (!FileRead(0, index_))
        return false;
    for (size_t e = 0; e + kEntry <= index_.size(); e += kEntry)
        Remember(e);
    indexLoaded_ = true;
    return true;
}

bool cXmem::WriteTable(size_t entry, bool changed)
{
    int64_t length = 0;
    bool ok = FileLength(length);
    if (ok && length < static_cast<int64_t>(index_.size())) {
        ok = FlushTail() && FileWrite(0, index_); // a file shorter than its table gets the whole table, as it always did
        dirtyFrom_ = SIZE_MAX;
        dirtyTo_ = 0;
    } else if (ok && changed) {
        dirtyFrom_ = std::min(dirtyFrom_, entry);
        dirtyTo_ = std::max(dirtyTo_, entry + kEntry);
    }
    if (!ok) {
        indexLoaded_ = false; // the next call takes the table from the file again
        dirtyFrom_ = SIZE_MAX;
        dirtyTo_ = 0;
    }
    return ok;
}

// The lowest entry with the key; free entries have the key 0.
size_t cXmem::FindKey(uint32_t key) const
{
    const auto it = byKey_.find(key);
    size_t found = it == byKey_.end() ? SIZE_MAX : it->second.lowest;
    if (key == 0 && freeCount_ > 0)
        found = std::min(found, LowestFree());
    return found;
}

void cXmem::StreamClose()
{
    index_.clear();
    tail_.clear();
    tailStart_ = -1;
    dirtyFrom_ = SIZE_MAX;
    dirtyTo_ = 0;
    byKey_.clear();
    free_.clear();
    freeCount_ = 0;
    fileNumber_ = 0;
    capacity_ = 0;
    fileLength_ = -1;
    indexLoaded_ = false;
}

void cXmem::Stream(std::string_view sfil, std::span<uint8_t> memory, int16_t& sbytes, std::string_view ident,
                   int16_t& apy, int16_t isStr)
{
    if (disabled_ != 0)
        return;
    int16_t mode = apy;
    bool reading = true;
    if (mode == 5) {
        mode = 0;
        reading = false;
    }
    if (mode == 8) {
        capacity_ = static_cast<float>(U16(sbytes));
        apy = 0;
        return;
    }
    if (mode == 7)
        mode = 3;
    if (capacity_ == 0)
        capacity_ = 200;
    // The table size is a 16-bit quantity: at most 6,553 entries.
    const size_t tableBytes = (static_cast<size_t>(capacity_) * kEntry) & 0xFFFF;
    const LibMath::Settings& s = parts_.Conversion();
    bool failed = false;

    if (mode == 3) {
        if (fileNumber_ != 0) {
            Flush(); // the file being left gets its records and its table
            LibFileIO::CloseFile(fileNumber_);
        }
        const float capacity = capacity_;
        StreamClose();
        capacity_ = capacity;
        index_.assign(tableBytes, 0);
        ForgetAll();
        int16_t err = 0;
        bool created = false;
        if (!LibFileIO::FileExists(sfil)) {
            int16_t fn = 0;
            LibFileIO::OpenBinary(2, sfil, fn, err, 0);
            if (fn != 0 && err == 0) {
                fileNumber_ = fn;
                failed = !FileWrite(0, index_);
                created = !failed;
                LibFileIO::CloseFile(fn);
                fileNumber_ = 0;
            }
        }
        int16_t fn = 0;
        err = 0;
        LibFileIO::OpenBinary(2, sfil, fn, err, 1);
        if (fn == 0 || err != 0) {
            disabled_ = -1;
        } else {
            fileNumber_ = fn;
            fileLength_ = -1;
            if (created) {
                // The new file holds the empty table: nothing to read back.
                for (size_t e = 0; e + kEntry <= index_.size(); e += kEntry)
                    Remember(e);
                indexLoaded_ = true;
            } else {
                LoadIndex(tableBytes); // a failure here fails the first call that needs the table
            }
        }
        apy = failed ? 6 : 0;
        return;
    }
    if (mode == 4) {
        const bool flushed = Flush();
        if (fileNumber_ != 0)
            LibFileIO::CloseFile(fileNumber_);
        StreamClose();
        apy = flushed ? 0 : 6;
        return;
    }
    if (fileNumber_ == 0) {
        apy = 6;
        return;
    }
    if (mode == 9) {
        if (!LoadIndex(tableBytes)) {
            apy = 6;
            return;
        }
        const auto n = static_cast<size_t>(U16(sbytes));
        size_t entry = 0;
        if (n >= 1 && n * kEntry <= index_.size()) {
            const uint8_t zero[kEntry] = {};
            entry = (n - 1) * kEntry;
            SetEntry(entry, zero);
        }
        apy = WriteTable(entry, n >= 1 && n * kEntry <= index_.size()) ? 0 : 6;
        return;
    }
    if (mode == 6) {
        if (!LoadIndex(tableBytes)) {
            apy = 6;
            return;
        }
        const size_t need = isStr == 1 ? 2 * tableBytes : tableBytes;
        if (need > memory.size()) {
            apy = 6;
            return;
        }
        LibMemory::CopyMemoryConv(s, static_cast<int16_t>(tableBytes), index_, memory, isStr == 1 ? 2 : 0);
        apy = 0;
        return;
    }

    // Data operations: find the key in the table.
    if (!LoadIndex(tableBytes)) {
        apy = 6;
        return;
    }
    std::string key(ident.substr(0, 4));
    key.resize(4, '\0');
    uint32_t keyBits = 0;
    std::memcpy(&keyBits, key.data(), 4);
    size_t found = FindKey(keyBits);
    int64_t position = 0;
    int64_t fileLength = 0;
    if (!FileLength(fileLength)) {
        apy = 6;
        return;
    }
    if (found == SIZE_MAX) {
        if (mode == 0) {
            apy = 1;
            return;
        }
        if (mode != 1 && mode != 2) {
            apy = 0;
            return;
        }
        if (freeCount_ == 0) {
            apy = 3;
            return;
        }
        found = LowestFree();
        position = SinglePosition(fileLength);
        if (sbytes == 0) {
            apy = 4;
            return;
        }
    } else {
        if (mode == 2) {
            apy = 2;
            return;
        }
        const std::string_view entry(reinterpret_cast<const char*>(index_.data() + found), kEntry);
        position = static_cast<int64_t>(std::llround(LibMath::Bin4ToSingle(s, entry.substr(4, 4))));
        const int16_t stored = LibMath::Bin2ToInt(entry.substr(8, 2));
        if (mode == 1) {
            // Lengths compare unsigned: a record that grows moves to the end.
            if (U16(sbytes) > U16(stored))
                position = SinglePosition(fileLength);
            if (sbytes == 0) {
                apy = 4;
                return;
            }
        } else if (mode == 0) {
            sbytes = stored;
        }
    }
    if (U16(sbytes) > kMaxRecord) {
        apy = 5;
        return;
    }
    const size_t n = U16(sbytes);
    const size_t memoryBytes = isStr == 1 ? 2 * n : n;
    if (mode == 0 && reading) {
        if (memoryBytes > memory.size() || position < 0) {
            apy = 6;
            return;
        }
        std::vector<uint8_t> bytes(n, 0);
        if ((!tail_.empty() && position + static_cast<int64_t>(n) > tailStart_ && !FlushTail()) ||
            !FileRead(position, bytes) || position + static_cast<int64_t>(n) > fileLength) {
            apy = 6;
            return;
        }
        LibMemory::CopyMemoryConv(s, sbytes, bytes, memory, isStr == 1 ? 2 : 0);
    } else if (mode == 1 || mode == 2) {
        if (memoryBytes > memory.size() || position < 0) {
            apy = 6;
            return;
        }
        std::vector<uint8_t> converted;
        std::span<const uint8_t> bytes = memory.first(n); // bytes go as they are
        if (isStr == 1) {
            converted.resize(n);
            LibMemory::CopyMemoryConv(s, sbytes, memory, converted, 1);
            bytes = converted;
        }
        if (!PutRecord(position, bytes)) {
            apy = 6;
            return;
        }
    }
    const std::string entry = key + LibMath::SingleToBin4(s, static_cast<float>(position)) + LibMath::IntToBin2(sbytes);
    const bool changed = std::memcmp(index_.data() + found, entry.data(), kEntry) != 0;
    if (changed)
        SetEntry(found, reinterpret_cast<const uint8_t*>(entry.data()));
    apy = WriteTable(found, changed) ? 0 : 6;
}
