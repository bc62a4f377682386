/*
 * Moves bytes between open files and memory in chunks, and packs, measures, trims and upper-cases
 * texts. A load reads everything to the end of the file, hands it to the caller's function and
 * then sets the position back by what that function used. In Cells, a string that needs new space
 * goes through Outside, then MakeRoom, then to the end of the buffer; the order matters because
 * MakeRoom may compact, which replaces the buffer. unused_ counts the bytes left behind, and
 * compaction brings it back to 0.
 */
#include "control/common/StreamSupport.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "platform/runtime/CodePage.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <vector>

namespace StreamSupport {
namespace {

// The file helpers move at most 65,535 bytes per call; stay well below.
constexpr size_t kChunk = 32767;

} // namespace

bool WriteAtCurrent(int16_t fileNumber, std::string_view bytes)
{
    const LibMath::Settings plain; // copy mode 0 converts nothing
    try {
        // The chunk size is also the largest int16_t, so the length cast below cannot overflow.
        // 70,000 bytes go out as 32,767, 32,767 and 4,466; an empty input makes no call at all.
        for (size_t at = 0; at < bytes.size(); at += kChunk) {
            const size_t n = std::min(kChunk, bytes.size() - at);
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
            LibFileIO::WriteBlock(plain, fileNumber, std::span<const uint8_t>(p, n), static_cast<int16_t>(n), 0);
        }
    } catch (const std::exception&) {
        return false; // not open, or the write failed: the caller reports False
    }
    return true;
}

namespace {

// Reads from the file's current position to its end; start receives that
// position. False when the file is not open or cannot be read.
bool ReadRest(int16_t fileNumber, std::string& bytes, int64_t& start)
{
    bytes.clear();
    const LibMath::Settings plain;
    try {
        int16_t err = 0;
        int64_t length = 0, at = 0;
        LibFileIO::SeekFile(fileNumber, 0, 1, err, start);
        if (err != 0)
            return false;
        // The length is found by seeking to the end, so the position must go back to start before
        // reading.
        LibFileIO::SeekFile(fileNumber, 0, 2, err, length);
        LibFileIO::SeekFile(fileNumber, start, 0, err, at);
        // A position beyond the end of the file is no error: it succeeds with no bytes.
        if (err != 0 || length < start)
            return err == 0;
        const auto total = static_cast<size_t>(length - start);
        bytes.resize(total);
        for (size_t done = 0; done < total; done += kChunk) {
            const size_t n = std::min(kChunk, total - done);
            auto* p = reinterpret_cast<uint8_t*>(bytes.data() + done);
            LibFileIO::ReadBlock(plain, fileNumber, std::span<uint8_t>(p, n), static_cast<int16_t>(n), 0);
        }
    } catch (const std::exception&) {
        // Bytes read before the failure are dropped, so a caller never sees part of a payload.
        bytes.clear();
        return false;
    }
    return true;
}

void MoveTo(int16_t fileNumber, int64_t position)
{
    int16_t err = 0;
    int64_t at = 0;
    LibFileIO::SeekFile(fileNumber, position, 0, err, at);
}

} // namespace

bool LoadAtCurrent(int16_t fileNumber, const std::function<bool(std::string_view bytes, size_t& used)>& load)
{
    std::string bytes;
    int64_t start = 0;
    if (!ReadRest(fileNumber, bytes, start))
        return false;
    size_t used = 0;
    if (!load(bytes, used))
        return false;
    // The read ran to the end of the file, so the position is worked out afresh: a start of 100
    // with 40 bytes used gives 140.
    MoveTo(fileNumber, start + static_cast<int64_t>(used));
    return true;
}

std::string Int16Bytes(int16_t v) { return LibMath::IntToBin2(v); }
std::string Int32Bytes(int32_t v) { return LibMath::LongToBin4(v); }

size_t ZeroCounts(std::string_view bytes, size_t max)
{
    // Long stretches go by blocks through memcmp, which compares with the
    // widest vectors the processor has; the rest a word at a time.
    alignas(64) static constexpr char zeros[256] = {};
    // Only whole counts are looked at: 7 bytes with a max of 10 give a limit of 6.
    const size_t limit = 2 * std::min(bytes.size() / 2, max);
    const char* p = bytes.data();
    size_t i = 0;
    while (i + sizeof zeros <= limit && std::memcmp(p + i, zeros, sizeof zeros) == 0)
        i += sizeof zeros;
    for (uint64_t w[4]; i + 32 <= limit; i += 32) {
        std::memcpy(w, p + i, 32);
        if ((w[0] | w[1] | w[2] | w[3]) != 0)
            break;
    }
    for (uint64_t word = 0; i + 8 <= limit; i += 8) {
        std::memcpy(&word, p + i, 8);
        if (word != 0)
            break;
    }
    // Finishes byte by byte, either the short tail or the word that stopped the loop above.
    while (i < limit && p[i] == 0)
        ++i;
    // Halving drops a count whose first byte alone is 0: the bytes 0, 0, 0, 1 stop at i = 3 and
    // give 1.
    return i / 2;
}

bool Reader::Bytes(size_t n, std::string& out)
{
    if (Left() < n)
        return false;
    out.assign(bytes_.substr(at_, n));
    at_ += n;
    return true;
}

// ---- Cells ----------------------------------------------------------------------------

namespace {

constexpr size_t kMaxCellBytes = std::numeric_limits<uint32_t>::max();
// Room left behind is taken back only past this much, so that small stores
// never copy themselves over.
constexpr size_t kCompactAbove = 64 * 1024;

} // namespace

std::string_view Cells::Outside(std::string_view v, std::string& copy) const
{
    // A string of this store is copied first: making room may move it.
    const std::less<const char*> before;
    // std::less orders pointers into unrelated buffers, which a plain < does not promise.
    if (!v.empty() && !before(v.data(), bytes_.data()) && before(v.data(), bytes_.data() + bytes_.size())) {
        copy.assign(v);
        return copy;
    }
    return v;
}

bool Cells::MakeRoom(size_t n)
{
    if (n <= Room())
        return true;
    Compact();
    return n <= Room();
}

// Copies the strings in cell order into a fresh buffer. Only their places change, and views handed
// out by At before this no longer hold.
void Cells::Compact()
{
    std::string kept;
    kept.reserve(bytes_.size() - unused_);
    for (Cell& c : cells_) {
        const auto at = static_cast<uint32_t>(kept.size());
        kept.append(bytes_, c.at, c.size);
        c.at = at;
    }
    bytes_ = std::move(kept);
    unused_ = 0;
}

bool Cells::Add(std::string_view v)
{
    if (v.empty()) {
        cells_.push_back(Cell{});
        return true;
    }
    std::string copy;
    v = Outside(v, copy);
    if (!MakeRoom(v.size()))
        return false;
    // The place is the buffer's size before the append, so the cell has to be made first.
    cells_.push_back(Cell{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(v.size())});
    bytes_.append(v);
    return true;
}

// A string that fits is overwritten where it lies; a longer one is appended and its old bytes
// become unused. When there is no room the old string stays as it was, since its cell is changed
// only after MakeRoom succeeds.
bool Cells::Set(size_t i, std::string_view v)
{
    Cell& c = cells_[i];
    if (v.size() <= c.size) {
        // memmove, because v may be a view of this same store and overlap the place written.
        // Putting 4 bytes over 10 adds 6 to unused_.
        if (!v.empty())
            std::memmove(bytes_.data() + c.at, v.data(), v.size());
        unused_ += c.size - v.size();
        c.size = static_cast<uint32_t>(v.size());
        return true;
    }
    std::string copy;
    v = Outside(v, copy);
    if (!MakeRoom(v.size()))
        return false;
    unused_ += cells_[i].size;
    cells_[i] = Cell{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(v.size())};
    bytes_.append(v);
    // Both tests must hold: 100,000 unused bytes in a buffer of 150,000 are taken back, 60,000 in
    // one of 70,000 are not.
    if (unused_ > kCompactAbove && unused_ > bytes_.size() / 2)
        Compact();
    return true;
}

void Cells::Reserve(size_t count, size_t bytes)
{
    cells_.reserve(cells_.size() + count);
    // Capping at Room keeps an oversized estimate from asking for more than 32-bit places can
    // reach.
    bytes_.reserve(bytes_.size() + std::min(bytes, Room()));
}

// Unused bytes still count as taken here; MakeRoom compacts when they are what stands in the way.
size_t Cells::Room() const { return kMaxCellBytes - bytes_.size(); }

void Cells::Fit()
{
    // With 8 bytes a cell this allows 8,192 spare cells, the same 64 KiB of slack as the buffer
    // below.
    if (cells_.capacity() - cells_.size() > kCompactAbove / sizeof(Cell))
        cells_.shrink_to_fit();
    if (bytes_.capacity() - bytes_.size() > kCompactAbove)
        bytes_.shrink_to_fit();
}

void Cells::Truncate(size_t count)
{
    if (count >= cells_.size())
        return;
    // The dropped strings' bytes stay in the buffer until a compaction, so they are counted as
    // unused before their cells go.
    for (size_t i = count; i < cells_.size(); ++i)
        unused_ += cells_[i].size;
    cells_.resize(count);
}

void Cells::Clear()
{
    cells_.clear();
    // clear alone would keep the capacity.
    cells_.shrink_to_fit();
    bytes_.clear();
    bytes_.shrink_to_fit();
    unused_ = 0;
}

int32_t ByteLengthOf(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::Variant::Type::Empty:
    case rt::Variant::Type::Null: return 0;
    case rt::Variant::Type::Bytes: return static_cast<int32_t>(v.rawBytes().size());
    case rt::Variant::Type::String: return static_cast<int32_t>(2 * v.rawString().size());
    // Numbers and other kinds are measured by their text: one that converts to four characters
    // counts 8.
    default: return static_cast<int32_t>(2 * v.toText().size());
    }
}

std::string TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    // A text of blanks alone, or an empty one, ends here, so the search from the back below always
    // finds something.
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool UpperUtf8(std::string_view utf8, std::string& upper)
{
    // Checked first because fromUtf8 puts replacement characters in place of bad bytes instead of
    // failing.
    if (!QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())).isValidUtf8())
        return false;
    QString t = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Each character maps to a single one, so a letter whose capital takes two, such as ß, stays
    // as it is.
    for (QChar& c : t)
        c = c.toUpper();
    upper = t.toStdString();
    return true;
}

std::string UpperBytes(std::string_view bytes, int codePage)
{
    // One table per page, built on first use (pages are few).
    thread_local std::map<int, std::array<uint8_t, 256>> tables;
    // The tables belong to the thread, so no lock is needed.
    auto it = tables.find(codePage);
    if (it == tables.end()) {
        const rt::CodePage& cp = rt::CodePage::Get(codePage);
        std::array<uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char32_t c = cp.ToChar(static_cast<uint8_t>(b));
            const char32_t u = QChar::toUpper(c);
            // Each byte starts out as itself and changes only when a capital is found that the
            // page can hold.
            t[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
            if (u != c) {
                const uint8_t back = cp.ToByte(u);
                // Mapping the byte back shows whether it really stands for the capital; if it does
                // not, the letter is left alone.
                if (cp.ToChar(back) == u) // the page holds the capital
                    t[static_cast<size_t>(b)] = back;
            }
        }
        it = tables.emplace(codePage, t).first;
    }
    std::string out(bytes);
    // The cast to uint8_t keeps bytes above 127 from becoming negative indexes where char is
    // signed.
    for (char& ch : out)
        ch = static_cast<char>(it->second[static_cast<uint8_t>(ch)]);
    return out;
}

} // namespace StreamSupport
