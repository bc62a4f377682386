// The save and copy modes of the walk: the save receiver of show mode 3,
// which writes each page's records in runs without scanning them; the
// commit of show mode 2, which hands each rebuilt record to the copy file;
// and their closing at the end of the walk.
#include "control/view/SxdWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgNew1.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"

#include <cmath>
#include <exception>
#include <functional>
#include <string_view>

namespace {

constexpr int16_t saveCopyClippos = 0, saveCopyVisPos = 1;
constexpr int16_t saveCopyArxcc = 91;
constexpr int32_t SaveCopyMaxBytes = 64000;
constexpr size_t SaveCopyHandleAt = 18; // the record body's 3-byte handle (body bytes 19 to 21)

// Show mode 3: the page goes to the file in runs of whole records, between
// the run and gap patterns of the save (a drawing, or a block defined from
// the selection).
class SaveReceiver : public WalkReceiver {
public:
    void PageEnd(SxdWalk& w) override
    {
        cModSxd& s = w.s;
        const std::span<uint8_t> page(s.sxdarr);
        if (s.BlockOn != 0) {
            if (s.SelectStr.empty())
                return;
            w.drawtrans = 1; // the start markers are put back below
            if (w.AllSel == 0) {
                // Only the selected records of the page keep "[".
                LibMemory::ResetDrawPos(page, saveCopyClippos, 1);
                int16_t first = -1, last = 0;
                prgNew1::FindStartEndContSelect(static_cast<int16_t>(w.PageNo), first, last, page,
                                                static_cast<int32_t>(s.SelectStr.size() / 3), s.SelectStr);
                if (first == 0) {
                    LibMemory::ResetDrawPos(page, saveCopyClippos, saveCopyArxcc);
                    return;
                }
            }
        } else {
            // A drawing file holds "[" in front of every record body: the
            // reader refuses anything else there. The byte is also the walks'
            // pick and window mark; one left behind by an earlier walk would
            // otherwise be copied into the file and make it unreadable (and
            // hide an erased record from the gap search below).
            LibMemory::ResetDrawPos(page, saveCopyClippos, saveCopyArxcc);
            w.drawtrans = 1; // and the store keeps the page as written
        }
        int32_t end = 1;
        cModKelo::NearSvSxd(static_cast<int16_t>(w.PageNo), s.aasxdar, end, s.objpoi, 1, SaveCopyMaxBytes, page);
        s.SavePageRuns(page, w.findok, w.finddel, end);
        if (s.BlockOn != 0)
            LibMemory::ResetDrawPos(page, saveCopyClippos, saveCopyArxcc);
    }
};

int32_t SaveCopyHandleOf(std::string_view body)
{
    if (body.size() < SaveCopyHandleAt + 3)
        return 0;
    const auto byte = [&body](size_t i) { return static_cast<int32_t>(static_cast<uint8_t>(body[i])); };
    return byte(SaveCopyHandleAt) << 16 | byte(SaveCopyHandleAt + 1) << 8 | byte(SaveCopyHandleAt + 2);
}

// The key of an extended polyline's vertex array; empty for any other
// record.
std::string SaveCopyXplKey(std::string_view body)
{
    size_t at = 0, n = 0;
    return prgSxd4::XPolylineKeyAt(body, at, n) ? std::string(body.substr(at + 2, n)) : std::string();
}

// Show mode 2: the record rebuilt in sObjStr goes to the copy file after
// every record and once more at the page's end.
class CopyReceiver : public WalkReceiver {
public:
    void RecordEnd(SxdWalk& w) override { w.CommitCopy(); }
    void PageEnd(SxdWalk& w) override { w.CommitCopy(); }
};

// The first count bytes of an open file.
std::string FileBytes(int16_t fileNumber, int64_t count)
{
    std::vector<int16_t> words(static_cast<size_t>((count + 1) / 2) + 1, 0);
    int64_t at = 0;
    LibFileIO::ReadBytesAt(fileNumber, at, words, static_cast<int32_t>(count));
    const auto bytes = LibMemory::BytesOf(words);
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(count));
}

// Shows again the records at the addresses (3 bytes each: page, 16-bit
// position) whose copies did not reach the store: their visible byte
// becomes 1 in their page. The buffer holds the last page before and after.
void ShowAgain(cModSxd& s, std::string_view addresses)
{
    if (addresses.empty())
        return;
    cModSxd1* s1 = s.Parts().ModSxd1;
    const float last = s.aasxdar;
    const auto fit = [&s] {
        if (s.sxdarr.size() < static_cast<size_t>(cModSxd::BufferBytes))
            s.sxdarr.resize(cModSxd::BufferBytes, 0);
    };
    for (size_t i = 0; i + 3 <= addresses.size(); i += 3) {
        const auto page = static_cast<float>(static_cast<uint8_t>(addresses[i]));
        const auto pos = static_cast<uint16_t>(static_cast<uint8_t>(addresses[i + 1]) |
                                               static_cast<uint8_t>(addresses[i + 2]) << 8);
        const bool other = page != last;
        if (other && (!s1 || !s1->SwapSxdPages(s.sxdarr, last, page)))
            continue;
        fit();
        int16_t changed = 0;
        prgNew1::BytePutMidArrMark(changed, std::span<uint8_t>(s.sxdarr), static_cast<int16_t>(pos + 2 + saveCopyVisPos), 1);
        if (other) {
            s1->SwapSxdPages(s.sxdarr, page, last);
            fit();
        }
    }
}

// A copy written to the store is an item of its own: it takes the next
// handle (given) in place of its source's. The source's handle; a body
// too short to hold one is left as it is.
int32_t SaveCopyTakeHandle(cHandle* handles, std::string& body, int32_t& given)
{
    given = 0;
    if (body.size() < SaveCopyHandleAt + 3)
        return 0;
    const int32_t source = SaveCopyHandleOf(body);
    given = handles ? handles->NewHandle() : 0;
    body.replace(SaveCopyHandleAt, 3, cHandle::sHandle(given), 0, 3);
    return source;
}

} // namespace

void ChooseSaveCopyJobs(SxdWalk& w)
{
    if (w.s.onlyselect == 3) {
        cModKelo::NearBLockOnlyselect(w.s.BlockOn, w.AllSel, w.findok, w.finddel);
        w.AddJob(std::make_unique<SaveReceiver>());
    } else if (w.s.onlyselect == 2) {
        w.sObjStr.BeginAdd();
        w.s.CopySources.clear();
        w.s.CopyHandles.clear();
        w.AddJob(std::make_unique<CopyReceiver>());
    }
}

void cModKelo::NearOnlySelectMth(cModSxd& s, int16_t Matchange)
{
    s.LastObjs.clear();
    if (s.onlyselect == 3) {
        s.CloseSaveOutput();
        return;
    }
    if (s.onlyselect != 2)
        return;
    if (parts_.KeloDim && parts_.KeloDim->CopyKELO == 2 && Matchange == 0) {
        // A paste: the walk copied nothing; the clipboard's records are
        // written instead (a transform of the same action, the move of
        // the pasted records, pastes nothing again).
        if (s.thandle != 0) {
            LibFileIO::CloseFile(s.thandle);
            s.thandle = 0;
            LibFileIO::KillFile(s.savefile);
        }
        PasteKELOClip(s);
        return;
    }
    // The records a property rewrite erased, one per record item of the
    // copy file: those whose items do not become records are shown again.
    std::string sources, again;
    sources.swap(s.CopySources);
    size_t met = 0; // record items met in the file
    const auto showRest = [&] {
        if (3 * met < sources.size())
            again += sources.substr(3 * met);
        ShowAgain(s, again);
    };
    if (s.thandle == 0 || (Matchange != 0 && s.StayOld != 1)) { // no copy file, or a transformation in place
        showRest();
        return;
    }
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const int16_t fn = s.thandle;
    try {
        if (!s.bufferstr.empty())
            LibFileIO::WriteLenString(fn, s.tposit, s.bufferstr);
    } catch (const std::exception&) {
        s.bufferstr.clear();
    }
    const std::string path = s.savefile;
    if (dim.CopyKELO == 1) {
        // The control's own clipboard: the record items, then the sections
        // of the copied items, each from a file of its own.
        const std::string items = FileBytes(fn, s.tposit);
        LibFileIO::CloseFile(fn);
        s.thandle = 0;
        dim.CopyKELOClipboard = rt::Variant(QByteArray(items.data(), static_cast<qsizetype>(items.size())));
        LibFileIO::KillFile(path);
        // The sections of the copy before must not ride along with these
        // records when this copy's sections cannot be written.
        dim.CopyKELOClipboardExtra = rt::Variant(QByteArray());
        int16_t again = 0, err = 0;
        LibFileIO::OpenBinary(2, path, again, err, 0);
        if (err == 0) {
            int64_t pos = 0;
            // The section rows go with the copied records in the order of
            // the copy: a paste gives its records handles in that order and
            // the i-th row to the i-th of them. The walk's handle list is
            // the caller's and is gone by now.
            std::vector<int32_t> handles(1, 0);
            std::vector<std::string> ids(1, std::string());
            prgSxd4::EachCopyRecord(items, [&](std::string_view body) {
                handles.push_back(SaveCopyHandleOf(body));
                if (std::string id = SaveCopyXplKey(body); !id.empty())
                    ids.push_back(std::move(id));
            });
            if (prgSxd4::WriteDrawingSections(again, pos, handles, ids, 0, klIndex())) {
                const std::string extra = FileBytes(again, pos);
                dim.CopyKELOClipboardExtra =
                    rt::Variant(QByteArray(extra.data(), static_cast<qsizetype>(extra.size())));
            }
            LibFileIO::CloseFile(again);
        }
        LibFileIO::KillFile(path);
        s.EraseSelStr();
        showRest();
        return;
    }
    // The copies become new records of the store, selected as a range.
    const std::string items = FileBytes(fn, s.tposit);
    LibFileIO::CloseFile(fn);
    s.thandle = 0;
    LibFileIO::KillFile(path);
    s.EraseSelStr();
    // A property rewrite stays the item it replaces, handle and all.
    const bool ownHandles = !dim.SetProperty;
    std::string first, last;
    int32_t refused = 0;
    prgSxd4::EachCopyRecord(items, [&](std::string_view record) {
        std::string body(record);
        int32_t given = 0;
        const int32_t fromHandle = ownHandles ? SaveCopyTakeHandle(parts_.Handle, body, given) : 0;
        s.Builder.BeginAdd();
        s.Builder.AddString(body);
        const size_t source = 3 * met++;
        if (!s.WriteSxdObject()) {
            ++refused;
            if (source + 3 <= sources.size())
                again += sources.substr(source, 3);
            return;
        }
        if (ownHandles)
            s.CopyHandles.push_back({fromHandle, given});
        if (first.empty())
            first = s.LastRec;
        last = s.LastRec;
    });
    showRest();
    RefusedPiecesMsg(s, refused);
    if (first.empty())
        return;
    s.SelectStr = prgSxd4::AllSelectMarker() + first + last;
    if (s.MultiOn == 0) {
        s.LastObjs = s.SelectStr;
        const bool keepOld = s.StayOld == 1 || dim.SetProperty;
        if (cModSxd1* s1 = parts_.ModSxd1)
            s1->PutNowUndoString(keepOld ? int16_t(-3) : int16_t(3), s.SelectStr);
        if (keepOld)
            s.EraseSelStr();
    }
}

void cModSxd::TakeCopyHandles()
{
    if (CopyHandles.empty() || InHandles.size() < 2)
        return;
    if (Handles.size() < InHandles.size())
        Handles.resize(InHandles.size(), 0);
    for (size_t r = 1; r < InHandles.size(); ++r) {
        const int32_t h = InHandles[r];
        if (h == 0 || Handles[r] != 0)
            continue;
        for (const CopyHandle& c : CopyHandles) {
            if (c.source == h) {
                Handles[r] = c.copy;
                break;
            }
        }
        if (Handles[r] != 0)
            continue;
        for (const CopyHandle& c : CopyHandles) {
            if (c.copy == h) {
                Handles[r] = h;
                break;
            }
        }
    }
}
