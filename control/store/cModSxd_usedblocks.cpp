// The clean-up of the block folder once a drawing is loaded: the block
// files that no record uses go, with their \BLOCKS entries, so that the next
// save forgets them. The list of the files to keep is made from the records
// themselves, every page and every nested block, not from what a display
// happened to draw: a block it skipped (a frozen or hidden layer, outside the
// view, inside another block) would otherwise be gone from the next save.
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint8_t UsedBlocksInsertKind = 4;
constexpr size_t UsedBlocksKindAt = 7;  // length word, "[", four head bytes
constexpr size_t UsedBlocksNameLength = 8;
constexpr size_t UsedBlocksSmallestRecord = 4;

// The block names of the insert records of one buffer of records (a page,
// or a run of a block file). False when the records do not follow each
// other whole up to the end mark or the buffer's end.
bool UsedBlocksOfRecords(std::string_view records, std::vector<std::string>& names)
{
    size_t r = 0;
    while (r + 2 <= records.size()) {
        const size_t L = static_cast<uint8_t>(records[r]) | static_cast<size_t>(static_cast<uint8_t>(records[r + 1])) << 8;
        if (L < UsedBlocksSmallestRecord)
            return true; // the end of the records, as the walk reads it
        if (L > records.size() - r)
            return false;
        if (L > UsedBlocksKindAt && static_cast<uint8_t>(records[r + UsedBlocksKindAt]) == UsedBlocksInsertKind) {
            if (L < qnLib32::kInsertNameOffset + UsedBlocksNameLength)
                return false;
            std::string name(records.substr(r + qnLib32::kInsertNameOffset, UsedBlocksNameLength));
            name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
            prgNew1::RTrimInPlace(name);
            if (!name.empty())
                names.push_back(name);
        }
        r += L;
    }
    return true;
}

// The block names of the inserts of a block file's bytes, read as the walk
// reads them. False for bytes the walk would stop in.
bool UsedBlocksOfBlockBytes(const std::string& bytes, bool inStore, std::vector<std::string>& names)
{
    return prgSxd4::WalkBlockRuns(
        bytes, inStore, [](std::string_view) { return true; },
        [&](std::string_view run) {
            bool whole = false;
            return prgSxd4::CheckRunRecords(run, whole) == run.size() && whole && UsedBlocksOfRecords(run, names);
        });
}

} // namespace

bool cModSxd::ListUsedBlockFiles(const std::string& listFile, std::vector<std::string>& keys)
{
    cModSxd1* s1 = parts_.ModSxd1;
    cMemStream* blocks = parts_.BlocksMem;
    cKeloDim* dim = parts_.KeloDim;
    if (!s1 || !blocks || !dim)
        return false;
    std::vector<std::string> names;
    // Every page, the buffer ending as it began (on the last page).
    const float last = aasxdar;
    if (last >= 1) {
        if (!SaveSxddata(last, sxdarr))
            return false;
        float inBuffer = last;
        // However the reading ends, the buffer goes back to the last page.
        struct BackToLast {
            cModSxd& s;
            float last;
            float& inBuffer;
            ~BackToLast()
            {
                if (inBuffer != last) {
                    try {
                        s.LoadSxddata(last, s.sxdarr);
                    } catch (...) {
                    }
                }
            }
        } back{*this, last, inBuffer};
        for (float page = 1; page <= last; ++page) {
            if (page != inBuffer) {
                if (!LoadSxddata(page, sxdarr))
                    return false;
                inBuffer = page;
            }
            const std::string_view records(reinterpret_cast<const char*>(sxdarr.data()), sxdarr.size());
            if (!UsedBlocksOfRecords(records, names))
                return false;
        }
        if (inBuffer != last) {
            if (!LoadSxddata(last, sxdarr))
                return false;
            inBuffer = last;
        }
    }
    // Each block once, its nested blocks after it.
    std::set<std::string> listed;
    std::vector<std::string> paths;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string path;
        s1->GiveMeBlock(names[i], path);
        if (path.empty())
            return false; // a name the folder rules cannot place: keep all
        const std::string key = prgSxd4::BlockStreamKey(path);
        if (!listed.insert(key.empty() ? path : key).second)
            continue;
        paths.push_back(path);
        keys.push_back(key);
        std::string bytes;
        const bool inStore = prgSxd4::StoredBlockBytes(*blocks, key, bytes);
        if (!inStore) {
            // From the block folder, else from the library, where the
            // display takes it from when it draws the insert.
            std::string file = prgSxd4::FindFileNoCase(path);
            if (!LibFileIO::FileExists(file) && !dim->sLibDir().empty())
                file = prgSxd4::FindFileNoCase(dim->sLibDir() + names[i] + ".BLK");
            std::vector<uint8_t> disk;
            if (!LibMemory::LoadFileBytes(file, disk))
                return false; // a used block that cannot be read: nothing is cleaned
            bytes.assign(disk.begin(), disk.end());
        }
        if (!UsedBlocksOfBlockBytes(bytes, inStore, names))
            return false;
    }
    std::ofstream out(listFile, std::ios::binary | std::ios::app);
    for (const std::string& p : paths)
        out << p << "\r\n";
    out.flush();
    return static_cast<bool>(out);
}

void cModSxd::KeepUsedBlockFiles()
{
    cKeloDim* dim = parts_.KeloDim;
    cModSxd1* s1 = parts_.ModSxd1;
    if (LShow < 1 || !dim || !s1 || dim->sKeloFile.empty() || dim->sWorkDir().empty())
        return;
    const std::string list = dim->sWorkDir() + "~block.tmp";
    bool listed = false;
    std::vector<std::string> keys;
    // A drawing that carries no block has none to forget: its pages are not
    // read again (a plan of lines loads as fast as before).
    const cMemStream* carried = parts_.BlocksMem;
    if (carried && carried->MaxItems() > 0) {
        try {
            listed = ListUsedBlockFiles(list, keys);
        } catch (const std::exception&) {
            listed = false;
        }
    }
    if (!listed) {
        // No block carried, or the uses not known for sure: every block
        // file and every \BLOCKS entry stays, and the list is off until the
        // next load.
        LibFileIO::KillFile(list);
        LShow = 0;
        return;
    }
    s1->KillNoKlBlkFiles();
    // A used block known only to the drawing has no file in the folder
    // until it is drawn; the folder may then have gone empty, which takes
    // every entry with it. The list is the drawing's own: its entries stay.
    if (cMemStream* blocks = parts_.BlocksMem)
        for (const std::string& key : keys)
            if (!key.empty())
                blocks->SetEnabledData(key, true);
    LShow = 0;
}
