/*
 * Frames drawing records, splits a block of them where a page fills up, moves pages between a
 * buffer and their storage, and clears everything away when the drawing closes. Pages count from 1
 * and each has five bytes in sxdheader: a tag and a four-byte memory handle. Tag 0 means no place
 * yet, 1 a block of extended memory, 2 the page file. Saving sets the tag, and loading and closing
 * follow it, so the header has to stay together with the open handles it describes. Work on the
 * drawing store itself goes through the SxdStoreCalls object passed in.
 */
#include "control/commands/cModKelo.h"

#include "control/cad/cXmem.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cKeloDim.h"

#include <algorithm>
#include <cmath>

namespace {

// A page number or size given as a real.
int64_t Whole(float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v))); }

// Page sizes travel as the unsigned 16-bit counts of the block routines.
int16_t Count16(int64_t n) { return static_cast<int16_t>(static_cast<uint16_t>(n)); }

} // namespace

cModKelo::cModKelo(const KeloParts& parts) : parts_(parts) {}

int32_t cModKelo::klIndex() { return parts_.klIndex; }

// asisobj picks the form: 0 and 2 build a framed record in km and empty Objp, while 1 and 3 leave
// both alone and only report a byte count. Other values change nothing.
void cModKelo::NearWriteSxdObject(int16_t& asisobj, std::string& Objp, int16_t arxcc, int16_t telch, std::string& km,
                                  float& bytes, uint16_t svbytes)
{
    switch (asisobj) {
    case 0: {
        // The length counts the whole record: two length bytes, the arxcc byte, the body and the
        // telch byte. A body of 10 bytes gives 14.
        const auto L = static_cast<int32_t>(Objp.size()) + 4;
        km = LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(L))) +
             static_cast<char>(arxcc) + Objp + static_cast<char>(telch);
        Objp.clear();
        bytes = static_cast<float>(L);
        break;
    }
    case 1:
        bytes = static_cast<float>(svbytes);
        break;
    case 2: {
        // This form has no closing telch byte, so a body of 10 bytes gives a length of 13. asisobj
        // goes back to 0 for the caller.
        asisobj = 0;
        km = static_cast<char>(arxcc) + Objp;
        km = LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(km.size() + 2))) + km;
        Objp.clear();
        bytes = static_cast<float>(km.size());
        break;
    }
    case 3:
        bytes = static_cast<float>(Objp.size());
        break;
    default:
        break;
    }
}

// Writes the block in one or two parts. WriteSxdObject takes no arguments, so asisobj, svoffset
// and svbytes must describe the part before each call. With room for 100 bytes and records of 60
// and 90, the first call has offset 0 and 60 bytes, the second offset 60 and 90 bytes.
bool cModKelo::NearWriteSxdArrayObject(SxdStoreCalls& store, uint16_t tbytes, int16_t& asisobj, float& objpoi,
                                       float kMaxBytes, uint16_t& svoffset, uint16_t& svbytes,
                                       std::span<const uint8_t> dwb, int16_t arxcc)
{
    (void)arxcc; // the finder matches any record from its "["
    if (objpoi == 0)
        store.ResetSxdData();
    // objpoi counts as the next free position from 1, hence the + 1: a page of 1000 with objpoi at
    // 901 has room for 100 bytes.
    const int64_t room = Whole(kMaxBytes) - Whole(objpoi) + 1;
    int64_t remaining = tbytes;
    svoffset = 0;
    svbytes = 0;
    asisobj = 1;
    int64_t start = 1;
    bool ok = true;
    bool frontDone = false;
    // Cut to what dwb really holds, so a tbytes beyond it cannot lead the walk past the end.
    const std::span<const uint8_t> block = dwb.first(std::min<size_t>(dwb.size(), tbytes));
    // The records from the front, one after the other, as the finder takes
    // them with its wildcard code (any record of a length of 4 or more that
    // ends inside the block), until what is left fits the room: walked here
    // in one pass, because a load cuts nearly every run of its file so.
    while (remaining > room) {
        // start counts from 1, and both length bytes must lie inside the block before they are
        // read.
        if (start < 1 || start > 65535 || static_cast<size_t>(start) + 1 > block.size())
            break;
        // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300.
        const int64_t len = block[static_cast<size_t>(start) - 1] | block[static_cast<size_t>(start)] << 8;
        // A length of 0 would keep the walk on the same spot for ever, and one past the block's
        // end would cut inside a record.
        if (len < 4 || start - 1 + len > static_cast<int64_t>(block.size()))
            break;
        remaining -= len;
        svbytes = static_cast<uint16_t>(svbytes + len);
        start += len;
        if (remaining <= room) {
            ok = store.WriteSxdObject() && ok;
            // Set only after the front part is written, since that part starts at offset 0.
            svoffset = static_cast<uint16_t>(start - 1);
            frontDone = true;
        }
    }
    // The walk may have added up some records before it stopped. Dropping that sum makes the step
    // below write all tbytes from offset 0.
    if (!frontDone) // no cut found: the block goes whole
        svbytes = 0;
    if (tbytes >= svbytes && ok) {
        // From here svbytes is the rest behind the cut. It is 0 when the front part took the whole
        // block, and then no second write follows. A failed first write skips this step too.
        svbytes = static_cast<uint16_t>(tbytes - svbytes);
        if (svbytes > 0)
            ok = store.WriteSxdObject() && ok;
    }
    asisobj = 0;
    return ok;
}

// The buffer is only read here; its storage is never offered to the memory block.
bool cModKelo::NearSaveSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                               int16_t yesxms, std::string& sxdheader, float kMaxBytes)
{
    return SavePage(aard, sxdarr, nullptr, sxdhndl, yesxms, sxdheader, kMaxBytes);
}

// Offers the vector itself to a newly opened memory block, which saves a copy. After a successful
// call the caller must not count on the old contents of sxdarr.
bool cModKelo::NearParkSxddata(float aard, std::vector<uint8_t>& sxdarr, const std::vector<int16_t>& sxdhndl,
                               int16_t yesxms, std::string& sxdheader, float kMaxBytes)
{
    return SavePage(aard, sxdarr, &sxdarr, sxdhndl, yesxms, sxdheader, kMaxBytes);
}

// Tries extended memory first when yesxms is 1 and falls back to the page file. The header entry
// changes only after the bytes are stored, so a failed save leaves it as it was. A page tagged 2
// goes straight to the file on later saves.
bool cModKelo::SavePage(float aard, std::span<uint8_t> sxdarr, std::vector<uint8_t>* taken,
                        const std::vector<int16_t>& sxdhndl, int16_t yesxms, std::string& sxdheader, float kMaxBytes)
{
    const int64_t page = Whole(aard);
    const int64_t size = Whole(kMaxBytes);
    // Page 3 has its entry at bytes 10 to 14. For page 0 the unsigned offset wraps and p + 5 comes
    // out as 0, which would pass the size test, so page < 1 has to be tested as well.
    const auto p = static_cast<size_t>((page - 1) * 5);
    if (page < 1 || p + 5 > sxdheader.size() || size <= 0 || static_cast<size_t>(size) > sxdarr.size()) {
        LibGen::TripleBeep();
        return false;
    }
    if (yesxms == 1) {
        cXmem* xmem = parts_.Xmem;
        int32_t handle = 0;
        bool opened = false;
        int16_t erk = 0;
        const std::span<const uint8_t> bytes = sxdarr.first(static_cast<size_t>(size));
        if (xmem && sxdheader[p] == '\0') {
            // A new block takes the page as it opens.
            if (taken) {
                xmem->openXmem(static_cast<int32_t>(size + 1000), std::move(*taken), static_cast<size_t>(size),
                               handle, erk);
                // The move and file steps below read through sxdarr, so it must point at the
                // vector's present storage.
                sxdarr = std::span<uint8_t>(*taken); // not taken: its bytes may have moved
            } else
                xmem->openXmem(static_cast<int32_t>(size + 1000), bytes, handle, erk);
            opened = erk == 0 && handle != 0;
            if (!opened)
                handle = 0;
        } else if (xmem && sxdheader[p] == '\x01') {
            handle = LibMath::Bin4HiFirstToLong(std::string_view(sxdheader).substr(p + 1, 4));
        }
        // A block just opened already holds the page, and the buffer may have been given away, so
        // only an older block is filled by a move.
        if (handle != 0 && (opened || xmem->moveFromToXmem(0, handle, 0, static_cast<float>(size), sxdarr, erk, 0))) {
            // Five bytes replace five, which keeps the entries of all other pages at their
            // offsets.
            sxdheader.replace(p, 5, std::string(1, '\x01') + LibMath::LongToBin4HiFirst(handle));
            return true;
        }
    }
    // The page file's number stands in element 1; 0 or a missing element means there is no file to
    // write to.
    const int16_t fileNumber = sxdhndl.size() > 1 ? sxdhndl[1] : int16_t(0);
    bool written = fileNumber != 0;
    if (written) {
        try {
            int16_t err = 0;
            // Pages lie end to end: with a size of 1000, page 3 starts at byte 2000. Saving and
            // loading must therefore use the same kMaxBytes.
            LibFileIO::WriteBlockAt(parts_.Conversion(), fileNumber, (page - 1) * size, err,
                                    sxdarr.first(static_cast<size_t>(size)), Count16(size), 0);
            written = err == 0;
        } catch (const LibFileIO::FileError&) {
            written = false;
        }
    }
    if (!written) {
        LibGen::TripleBeep();
        return false;
    }
    sxdheader.replace(p, 5, std::string(1, '\x02') + std::string(4, '\0'));
    return true;
}

// Tag 1 reads from extended memory; any other tag, 0 included, reads from the page file. On
// failure it beeps and sxdarr keeps its old contents.
bool cModKelo::NearLoadSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                               const std::string& sxdheader, float kMaxBytes)
{
    const int64_t page = Whole(aard);
    const int64_t size = Whole(kMaxBytes);
    const auto p = static_cast<size_t>((page - 1) * 5);
    bool ok = page >= 1 && size > 0 && static_cast<size_t>(size) <= sxdarr.size() && p + 5 <= sxdheader.size();
    // Read into a side buffer first: the page buffer only ever receives a
    // whole page that was really read. The buffer is kept between loads; a
    // read fills all of it unless the size lies beyond a 16-bit count, and
    // then the part it leaves must read as 0.
    thread_local std::vector<uint8_t> side;
    std::span<uint8_t> bytes;
    if (ok) {
        if (side.size() < static_cast<size_t>(size))
            side.resize(static_cast<size_t>(size));
        // The side buffer grows but never shrinks, so it can be longer than this page and only its
        // front part is used.
        bytes = std::span<uint8_t>(side).first(static_cast<size_t>(size));
        if (size > 0xFFFF)
            std::fill(bytes.begin(), bytes.end(), uint8_t(0));
    }
    if (ok && sxdheader[p] == '\x01') {
        cXmem* xmem = parts_.Xmem;
        int16_t erk = 0;
        ok = xmem && xmem->moveFromToXmem(1, LibMath::Bin4HiFirstToLong(std::string_view(sxdheader).substr(p + 1, 4)),
                                          0, static_cast<float>(size), bytes, erk, 0);
    } else if (ok) {
        const int16_t fileNumber = sxdhndl.size() > 1 ? sxdhndl[1] : int16_t(0);
        try {
            int64_t length = 0;
            LibFileIO::OpenFileLength(fileNumber, length);
            int16_t err = 0;
            // The file must reach the end of the page, not just its start: page 3 of size 1000
            // needs 3000 bytes.
            ok = fileNumber != 0 && length >= page * size;
            if (ok)
                LibFileIO::ReadBlockAt(parts_.Conversion(), fileNumber, (page - 1) * size, err, bytes,
                                       Count16(size), 0);
            ok = ok && err == 0;
        } catch (const LibFileIO::FileError&) {
            ok = false;
        }
    }
    if (!ok) {
        LibGen::TripleBeep();
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), sxdarr.begin());
    return true;
}

// Undoes what an open drawing holds, in an order that matters: handles, names and counts are used
// for the cleaning up before they are reset. maxHandle itself is left unchanged.
void cModKelo::NearCloseSxdFiles(SxdStoreCalls& store, std::vector<int16_t>& sxdhndl, std::vector<std::string>& sxdfile,
                                 float& maxHandle, int16_t yesxms, float& objpoi, std::string& sxdheader,
                                 int16_t& wasopen, int16_t& ContRedo, int16_t& ContUndo, std::string& BFKill,
                                 int16_t& LVSel, int16_t& aaChange, int16_t& MaxLayer, int16_t& LayerNo,
                                 int16_t& filelabel, int16_t& SelectAllPoi)
{
    // Element 0 is passed over. Each file is closed before it is deleted, and the zeroed handle
    // keeps a second call from closing it again.
    for (int64_t i = 1; i <= Whole(maxHandle); ++i) {
        const auto k = static_cast<size_t>(i);
        if (k < sxdhndl.size() && sxdhndl[k] != 0) {
            LibFileIO::CloseFile(sxdhndl[k]);
            sxdhndl[k] = 0;
        }
        if (k < sxdfile.size())
            LibFileIO::KillFile(sxdfile[k]);
    }
    // The memory handles are read from the header here, so this has to run before the header is
    // cleared.
    if (!sxdheader.empty() && yesxms == 1) {
        if (cXmem* xmem = parts_.Xmem) {
            for (size_t p = 0; p + 5 <= sxdheader.size(); p += 5) {
                if (sxdheader[p] != '\x01')
                    continue;
                int32_t handle = LibMath::Bin4HiFirstToLong(std::string_view(sxdheader).substr(p + 1, 4));
                int16_t erk = 0;
                xmem->closeXmem(handle, erk);
            }
        }
    }
    sxdheader.clear();
    objpoi = 0;
    filelabel = 0;
    store.ClearUndo();
    ContUndo = 0;
    ContRedo = 0;
    // BFKill is a row of eight-character entries; a shorter remainder at the end is ignored.
    for (size_t i = 0; i + 8 <= BFKill.size(); i += 8)
        store.KillBlockFiles(std::string_view(BFKill).substr(i, 8));
    BFKill.clear();
    cKeloDim* dim = parts_.KeloDim;
    const std::string work = dim ? dim->sWorkDir() : std::string();
    // With an empty work folder the names and patterns below would apply to the current directory,
    // so no file is deleted then.
    if (!work.empty()) {
        // aaChange is the number of the last change file, which is why it is set to 0 only further
        // down.
        for (int32_t n = 1; n <= aaChange; ++n) {
            const std::string change = work + "~CH" + std::to_string(n) + ".tmp";
            if (LibFileIO::FileExists(change))
                LibFileIO::KillFile(change);
        }
        LibFileIO::KillFile(work + "~SEL*.tmp");
        LibFileIO::KillFile(work + "~Sel*.tmp");
    }
    SelectAllPoi = 0;
    if (!work.empty())
        LibFileIO::KillFile(work + "~*.tmp");
    MaxLayer = 0;
    LayerNo = 0;
    aaChange = 0;
    store.EraseRedoStr();
    store.sxdputmhn("@");
    LVSel = 0;
    wasopen = 0;
    store.CloseSxdFonts();
}

// A drawing on A: or B: leaves LShow at 0 and skips RenBBLFiles. An empty name, as when there is
// no KeloDim, counts as any other place. wasopen becomes 1 either way.
void cModKelo::NearLshow0(SxdStoreCalls& store, int16_t& wasopen, int16_t& LShow)
{
    wasopen = 1;
    LShow = 0;
    cKeloDim* dim = parts_.KeloDim;
    const std::string file = dim ? dim->sKeloFile : std::string();
    if (file.size() > 1 && (file.starts_with("A:") || file.starts_with("B:")))
        return;
    LShow = 1;
    store.RenBBLFiles();
}

void cModKelo::ResetDrawPositions(std::span<uint8_t> page, int16_t newpos, int16_t selpos, int16_t zompos,
                                  int16_t clippos, int16_t arxcc, int16_t& inonew, int16_t& drawtrans)
{
    LibMemory::ResetDrawPos(page, newpos, 0);
    LibMemory::ResetDrawPos(page, selpos, 0);
    LibMemory::ResetDrawPos(page, zompos, 1);
    LibMemory::ResetDrawPos(page, clippos, arxcc);
    inonew = 0;
    drawtrans = 1;
}
