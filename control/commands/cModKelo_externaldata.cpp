// The section part of another drawing or block file merged into the
// control's own stores: pictures, metafiles, extended-polyline vertices and
// block files the stores lack, and the keys of its records.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"
#include "control/common/cHandle.h"
#include "control/common/cMemStream.h"
#include "control/common/cStrStream.h"
#include "control/common/prgGlobals.h"
#include "control/store/prgSxd4_file.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The entries of a section whose ids the store has not got yet; ids stay
// as they are. False when the section does not read whole.
bool MergeEntries(cMemStream& target, std::string_view bytes, size_t& used)
{
    cMemStream read;
    if (!read.LoadPayload(bytes, used))
        return false;
    for (int32_t i = 1; i <= read.MaxItems(); ++i) {
        const cMemStream::Entry* e = read.EntryAt(i);
        int32_t length = 0;
        if (e && !e->id.empty() && !target.ExistData(e->id, length))
            target.AddData(e->id, e->value);
    }
    return true;
}

// Row i of the other file's key table belongs to its i-th record: to the
// handle lLastHandle + i, or, for a block, all of them as one key block of
// the insert (lLastHandle + 1), numbered by the records' places (an explode
// gives the i-th record's item the i-th handle). A saved drawing's rows go
// by handle number (row i is handle i's, as the drawing opens): a table of
// as many rows as the file's highest handle goes back to the places of the
// records that carry them; one of another count has its rows in record
// order, as files were written before.
bool MergeKeys(cStrStream& keys, std::string_view bytes, size_t& used, int32_t lLastHandle, bool block,
               std::string_view file, const std::vector<int32_t>& places)
{
    cStrStream read;
    read.Enabled(true);
    if (!read.LoadPayload(bytes, used))
        return false;
    std::vector<int32_t> place;
    if (block) {
        const std::vector<int32_t> handles = prgSxd4::RecordHandles(file);
        const int32_t highest = *std::max_element(handles.begin(), handles.end());
        if (highest > 0 && highest == read.MaxItems()) {
            place.assign(static_cast<size_t>(highest) + 1, 0);
            for (size_t i = handles.size() - 1; i >= 1; --i) // the first record of a handle counts
                place[static_cast<size_t>(handles[i])] = static_cast<int32_t>(i);
        }
    }
    std::string joined;
    for (int32_t row = 1; row <= read.MaxItems(); ++row) {
        const int32_t at = place.empty() ? row : place[static_cast<size_t>(row)];
        std::string texts[2];
        read.PopData(row, texts[0]);
        read.PopBlockData(row, texts[1]);
        for (const std::string& t : texts) {
            if (t.empty() || at == 0)
                continue;
            if (block) {
                cStrStream::AddKeyBlockEntry(joined, at, t);
                continue;
            }
            // A row whose record the paste left out, or past its records,
            // would give its key to a later item.
            const int32_t place = places.empty() ? row
                                  : static_cast<size_t>(row) < places.size() ? places[static_cast<size_t>(row)]
                                                                              : 0;
            if (place > 0)
                keys.PushData(lLastHandle + place, t);
        }
    }
    if (block && !joined.empty())
        keys.PushData(lLastHandle + 1, joined);
    return true;
}

} // namespace

int16_t cModKelo::GetExternalData(const std::string& sFile, int32_t lLastHandle, int16_t fIsBlock,
                                  const std::vector<int32_t>& places)
{
    cMemStream& blocks = NeedPart(parts_.BlocksMem);
    if (!LibFileIO::FileExists(sFile)) {
        // A block the drawing holds but the disk lost is written back first.
        const std::string key = prgSxd4::BlockStreamKey(sFile);
        int32_t size = 0;
        rt::Variant v;
        if (key.empty() || !blocks.ExistData(key, size) || !blocks.PopData(key, v))
            return 0;
        const QByteArray b = v.toBytes();
        if (!LibMemory::SaveBytesToFile(sFile, std::vector<uint8_t>(b.begin(), b.end())))
            return 0;
    }
    std::vector<uint8_t> file;
    if (!LibMemory::LoadFileBytes(sFile, file) || file.empty())
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    struct Section {
        std::string_view marker;
        cMemStream* KeloParts::*store; // null: the key table
    };
    const Section sections[] = {
        {std::string_view("\\BMP\x01", 5), &KeloParts::BMPMem},
        {std::string_view("\\WMF\x01", 5), &KeloParts::WMFMem},
        {std::string_view("\\COORDINATES\x01", 13), &KeloParts::CoordinatesMem},
        {std::string_view("\\KEYS\x01", 6), nullptr},
        {std::string_view("\\BLOCKS\x01", 8), &KeloParts::BlocksMem},
    };
    constexpr std::string_view end("\\ENDHEADER\0", 11);
    constexpr size_t window = 20;
    size_t i = 0;
    while (i + window <= bytes.size()) {
        if (bytes[i] != '\\') {
            ++i;
            continue;
        }
        const std::string_view at = bytes.substr(i, window);
        if (at.substr(0, end.size()) == end)
            return -1;
        bool read = false;
        for (const Section& s : sections) {
            if (at.substr(0, s.marker.size()) != s.marker)
                continue;
            const size_t from = i + s.marker.size();
            size_t used = 0;
            if (s.store)
                read = MergeEntries(NeedPart(parts_.*s.store), bytes.substr(from), used);
            else
                read = MergeKeys(NeedPart(parts_.Handle).oKeys, bytes.substr(from), used,
                                 lLastHandle, fIsBlock != 0, bytes, places);
            if (read)
                i = from + used; // the scan goes on behind the section
            break;
        }
        if (!read)
            ++i; // a damaged section is passed over like any other byte
    }
    return 0;
}
