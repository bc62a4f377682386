#include "control/store/cModSxd.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd1.h"
#include "control/common/prgGlobals.h"
#include "control/store/PrgRest_store.h"
#include "platform/runtime/Runtime.h"
#include "control/store/cModSxd2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

int64_t Whole(float v)
{
    // Positions and counts are whole already: only others are rounded.
    if (v >= -8388608.0f && v <= 8388608.0f) {
        const auto whole = static_cast<int64_t>(v);
        if (static_cast<float>(whole) == v)
            return whole;
    }
    return static_cast<int64_t>(std::llround(static_cast<double>(v)));
}

// A page buffer holding front at its start and zeros behind it, with room
// for the block a full page is parked in, so that it moves there whole. The
// front is written once, not cleared first.
std::vector<uint8_t> FreshPage(std::span<const uint8_t> front)
{
    std::vector<uint8_t> page;
    page.reserve(cModSxd::PageBytes + 1000);
    page.assign(front.begin(), front.end());
    page.resize(cModSxd::BufferBytes, 0);
    return page;
}

// A common record framed at out, as NearWriteSxdObject frames it: its
// length count (low byte first), the opening byte, the body, the closing
// byte. A body of 16 bytes or more is copied in pieces of 16 bytes, the last
// one ending at the body's end: a record's few dozen bytes without a call to
// the library's copy.
void StoreFrameCommon(uint8_t* out, int64_t count, int16_t open, std::string_view body, int16_t close)
{
    out[0] = static_cast<uint8_t>(count & 0xFF);
    out[1] = static_cast<uint8_t>(count >> 8 & 0xFF);
    out[2] = static_cast<uint8_t>(open);
    const size_t n = body.size();
    if (n >= 16) {
        for (size_t i = 0; i + 16 < n; i += 16)
            std::memcpy(out + 3 + i, body.data() + i, 16);
        std::memcpy(out + 3 + n - 16, body.data() + n - 16, 16);
    } else if (n > 0) {
        std::memcpy(out + 3, body.data(), n);
    }
    out[3 + n] = static_cast<uint8_t>(close);
}

} // namespace

cModSxd::cModSxd(const KeloParts& parts) : parts_(parts)
{
    Builder.MaxBytes(32000);
}

int32_t cModSxd::klIndex() { return parts_.klIndex; }

SxdLinks& cModSxd::Links()
{
    if (!links_)
        throw rt::Error(91);
    return *links_;
}

SxdLinks& SxdLinksOf(int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    return SxdLinksOf(parts);
}

SxdLinks& SxdLinksOf(const KeloParts& parts)
{
    return NeedPart(parts.ModSxd).Links();
}

SxdCommandCalls& cModSxd::Kelo()
{
    return NeedPart(parts_.ModKelo);
}

void cModSxd::EnsureLayerFlags()
{
    if (MaxLayer == 0 || LayerOff.size() != 256) {
        MaxLayer = 255;
        LayerOff.assign(256, 0);
        LayerLock.assign(256, 0);
        LayerNonPrintable.assign(256, 0);
    }
}

// ---- Store ---------------------------------------------------------------------------

void cModSxd::NewPageBuffer()
{
    sxdarr = FreshPage({});
}

void cModSxd::ResetSxdData()
{
    if (MaxLayer == 0)
        EnsureLayerFlags();
    kMaxBytes = PageBytes;
    NewPageBuffer();
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->NearResetSxdData(LayerNo, sxdheader, objpoi, aasxdar, nonew, arxcc, telch, BFKill, BLKlen, StartPos,
                             aaChange, chr1, chr0, chrS, oldlastrec);
    if (cKeloDim* dim = parts_.KeloDim) {
        dim->fZmAllChange = false;
        dim->ResetOn = true;
    }
}

void cModSxd::OpenSxdFiles()
{
    maxHandle = 1;
    sxdhndl.assign(2, 0);
    sxdfile.assign(2, std::string());
    cKeloDim* dim = parts_.KeloDim;
    sxdfile[1] = (dim ? dim->sWorkDir() : std::string()) + "sxd" + "1" + ".tmp";
    LibFileIO::KillFile(sxdfile[1]);
    int16_t err = 0;
    int16_t fileNumber = 0;
    LibFileIO::OpenBinary(2, sxdfile[1], fileNumber, err, 0);
    sxdhndl[1] = err == 0 ? fileNumber : int16_t(0);
    Kelo().NearLshow0(*this, wasopen, LShow);
    if (cHandle* h = parts_.Handle)
        h->ResetHandle();
}

void cModSxd::CloseSxdFiles(int16_t fClear)
{
    if (wasopen == 0)
        return;
    Kelo().NearCloseSxdFiles(*this, sxdhndl, sxdfile, maxHandle, yesxms, objpoi, sxdheader, wasopen, ContRedo,
                              ContUndo, BFKill, LVSel, aaChange, MaxLayer, LayerNo, filelabel, SelectAllPoi);
    if (fClear == 0)
        PrgRest::ResetExtents(dminx, dmaxx, dminy, dmaxy, dminz, dmaxz, 0);
    sxdarr.clear();
    sxdhndl.clear();
    sxdfile.clear();
    LayerOff.clear();
    LayerLock.clear();
    LayerNonPrintable.clear();
    for (cMemStream* m : {parts_.BlocksMem, parts_.CoordinatesMem, parts_.WMFMem, parts_.BMPMem})
        if (m)
            m->DeleteAllData();
    if (cModSxd2* s2 = parts_.ModSxd2)
        s2->KillAllFastMem();
    if (!closingAlone_)
        Links().KillAllFastMem();
    if (fClear == 0)
        if (cKeloDim* dim = parts_.KeloDim)
            dim->Properties_On = false;
}

void cModSxd::CloseSxdFilesAlone()
{
    struct Alone {
        bool& flag;
        ~Alone() { flag = false; }
    } alone{closingAlone_};
    closingAlone_ = true;
    CloseSxdFiles(0);
}

bool cModSxd::DestroyKeloDrawing()
{
    if (objpoi == 0)
        return false;
    objpoi = 0;
    Links().ClearAllData();
    // The view's clear leaves the store reset, open and empty; links that
    // clear nothing leave it as it was, to be closed and opened here.
    if (objpoi == 0 || wasopen == 0) {
        CloseSxdFiles(0);
        OpenSxdFiles();
    }
    return true;
}

void cModSxd::NoteLastRec(int64_t page, int64_t position)
{
    // The address of the record just written: page, then the position low
    // byte first.
    const auto low16 = static_cast<uint16_t>(position);
    if (LastRec.size() != 3)
        LastRec.resize(3);
    char* last = LastRec.data();
    last[0] = static_cast<char>(page);
    last[1] = static_cast<char>(low16 & 0xFF);
    last[2] = static_cast<char>(low16 >> 8);
}

bool cModSxd::QuickCommitFrom()
{
    // objpoi, the page end and the page number as whole numbers, where they
    // are: a position of 1 or more, as a commit needs; a page end and a page
    // number within 16 bits, else 0 (no record fits a page end of 0).
    const float from = objpoi, end = kMaxBytes, pageFloat = aasxdar;
    const int64_t position = from >= 1.0f && from < 65536.0f ? static_cast<int64_t>(from) : 0;
    const int64_t pageEnd = end >= 1.0f && end < 65536.0f ? static_cast<int64_t>(end) : 0;
    const int64_t page = pageFloat >= 1.0f && pageFloat < 65536.0f ? static_cast<int64_t>(pageFloat) : 0;
    if (position < 1 || static_cast<float>(position) != from || static_cast<float>(pageEnd) != end ||
        static_cast<float>(page) != pageFloat)
        return false;
    fastObjpoi_ = std::bit_cast<uint32_t>(from);
    fastPosition_ = position;
    fastMaxBytes_ = std::bit_cast<uint32_t>(end);
    fastPageEnd_ = pageEnd;
    fastAasxdar_ = std::bit_cast<uint32_t>(pageFloat);
    fastPage_ = page;
    return true;
}

bool cModSxd::WriteSxdObject()
{
    // The commonest commit first: a common record (mode 0) of 16 bytes or
    // more that fits on the page in use, framed straight onto it, without a
    // call. Every other case, and any doubt (positions or a page end that
    // are not whole, a short page buffer), takes the general way, which
    // writes the same bytes.
    if (asisobj != 0 || CollectOn != 0 || Builder.Refused() || !parts_.ModKelo || LastRec.size() != 3)
        return CommitRecord();
    const std::string_view content = Builder.View();
    // objpoi, the page end and the page number are known as whole numbers
    // while they hold the bits the last quick commit saw (equal bits, equal
    // values): the next record does not wait for their conversion.
    if (((std::bit_cast<uint32_t>(objpoi) ^ fastObjpoi_) | (std::bit_cast<uint32_t>(kMaxBytes) ^ fastMaxBytes_) |
         (std::bit_cast<uint32_t>(aasxdar) ^ fastAasxdar_)) != 0 &&
        !QuickCommitFrom())
        return CommitRecord();
    // The position is 1 or more: a record that ends on the page is no
    // longer than the page.
    const int64_t position = fastPosition_;
    const int64_t count = static_cast<int64_t>(content.size()) + 4;
    if (content.size() < 16 || position + count - 1 > fastPageEnd_ ||
        static_cast<size_t>(position - 1 + count) > sxdarr.size())
        return CommitRecord();
    StoreFrameCommon(sxdarr.data() + (position - 1), count, arxcc, content, telch);
    // LastRec holds three bytes (checked above): the page, then the
    // position low byte first, as NoteLastRec writes them.
    char* last = LastRec.data();
    last[0] = static_cast<char>(fastPage_);
    last[1] = static_cast<char>(position & 0xFF);
    last[2] = static_cast<char>(position >> 8 & 0xFF);
    // objpoi + count, exact for positions of a page.
    fastPosition_ = position + count;
    objpoi = static_cast<float>(fastPosition_);
    fastObjpoi_ = std::bit_cast<uint32_t>(objpoi);
    Builder.BeginAdd();
    return true;
}

bool cModSxd::CommitRecord()
{
    // The builder is started afresh (BeginAdd) on every way out.
    if (Builder.Refused() && asisobj != 1) {
        // A piece did not fit: the record is incomplete and no part of it
        // may reach a page.
        Builder.BeginAdd();
        if (asisobj == 2)
            asisobj = 0;
        return false;
    }
    if (Builder.Length() == 0 && asisobj == 0)
        return true;
    if (objpoi == 0)
        ResetSxdData();
    SxdCommandCalls& kelo = Kelo();
    // The collected bytes stay in the builder until the record is on its
    // page: nothing below adds to it.
    const std::string_view content = Builder.View();
    if (CollectOn == 1) {
        kelo.SetObjPointsStr(content);
        Builder.BeginAdd();
        return true;
    }
    const int16_t mode = asisobj;
    const std::span<const uint8_t> framed = framed_.data() ? framed_ : std::span<const uint8_t>(dwb);
    std::string km;
    int64_t count = 0;
    if (mode == 0) {
        // The common record is framed straight onto its page below: the
        // length (low byte first), the opening byte, the body, the closing
        // byte, as NearWriteSxdObject frames it.
        count = static_cast<int64_t>(content.size()) + 4;
    } else {
        float bytes = 0;
        std::string objp(content);
        kelo.NearWriteSxdObject(asisobj, objp, arxcc, telch, km, bytes, svbytes);
        if (mode == 3)
            km = content;
        count = Whole(bytes);
    }
    const int64_t pageEnd = Whole(kMaxBytes);
    bool fits = mode >= 0 && mode <= 3 && count > 0 && count <= pageEnd;
    if (mode == 1)
        fits = fits && static_cast<size_t>(svoffset) + static_cast<size_t>(count) <= framed.size();
    else if (mode != 0)
        fits = fits && km.size() == static_cast<size_t>(count);
    if (!fits) {
        Builder.BeginAdd();
        return count == 0 && mode == 1; // an empty piece is no failure
    }
    if (Whole(objpoi) + count - 1 > pageEnd) {
        if (Whole(aasxdar) >= 255) {
            // No page number is left: the record is refused rather than
            // overwriting a parked page.
            Links().ShowMessage(67);
            LibGen::Beep();
            Builder.BeginAdd();
            return false;
        }
        // The full page goes whole to a new block where it can (no copy);
        // the store goes on with a cleared page either way.
        if (!kelo.NearParkSxddata(aasxdar, sxdarr, sxdhndl, yesxms, sxdheader, kMaxBytes)) {
            Builder.BeginAdd();
            return false;
        }
        // A page that moved whole leaves none: the next one is built below
        // around the record that opens it.
        if (!sxdarr.empty())
            std::fill(sxdarr.begin(), sxdarr.end(), uint8_t(0));
        objpoi = 1;
        aasxdar += 1;
        if (aasxdar > 252)
            Links().ShowMessage(67);
        sxdheader.append(5, '\0');
    }
    const int64_t position = Whole(objpoi);
    const auto at = static_cast<size_t>(position - 1);
    if (mode == 0) {
        if (sxdarr.empty() && at == 0)
            sxdarr = FreshPage({});
        StoreFrameCommon(sxdarr.data() + at, count, arxcc, content, telch);
    } else {
        const std::span<const uint8_t> record =
            mode == 1 ? framed.subspan(svoffset, static_cast<size_t>(count))
                      : std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(km.data()), km.size());
        if (sxdarr.empty() && at == 0)
            sxdarr = FreshPage(record);
        else
            std::copy(record.begin(), record.end(), sxdarr.begin() + static_cast<std::ptrdiff_t>(at));
    }
    NoteLastRec(Whole(aasxdar), position);
    objpoi += static_cast<float>(count);
    Builder.BeginAdd();
    return true;
}

bool cModSxd::WriteSxdArrayObject(uint16_t tbytes) { return CommitFramed(dwb, tbytes); }

bool cModSxd::WriteSxdArrayObject(std::span<const uint8_t> records)
{
    return CommitFramed(records, static_cast<uint16_t>(records.size()));
}

int64_t cModSxd::PageRoom() const
{
    // A store not set up yet is set up with a whole empty page.
    return objpoi == 0 ? PageBytes : Whole(kMaxBytes) - Whole(objpoi) + 1;
}

bool cModSxd::WriteCheckedRun(std::span<const uint8_t> run, size_t cut)
{
    framed_ = run;
    asisobj = 1;
    svoffset = 0;
    bool ok = true;
    if (cut > 0 && cut < run.size()) {
        svbytes = static_cast<uint16_t>(cut);
        ok = WriteSxdObject();
        svoffset = static_cast<uint16_t>(cut);
    }
    if (ok) {
        svbytes = static_cast<uint16_t>(run.size() - svoffset);
        ok = svbytes == 0 || WriteSxdObject();
    }
    asisobj = 0;
    framed_ = {};
    return ok;
}

bool cModSxd::CommitFramed(std::span<const uint8_t> from, uint16_t tbytes)
{
    framed_ = from;
    const bool ok = Kelo().NearWriteSxdArrayObject(*this, tbytes, asisobj, objpoi, kMaxBytes, svoffset, svbytes, from, arxcc);
    framed_ = {};
    return ok;
}

bool cModSxd::SaveSxddata(float aard, std::vector<uint8_t>& buffer)
{
    return Kelo().NearSaveSxddata(aard, buffer, sxdhndl, yesxms, sxdheader, kMaxBytes);
}

bool cModSxd::LoadSxddata(float aard, std::vector<uint8_t>& buffer)
{
    return Kelo().NearLoadSxddata(aard, buffer, sxdhndl, sxdheader, kMaxBytes);
}

bool cModSxd::fResetOn()
{
    cKeloDim* dim = &NeedPart(parts_.KeloDim);
    const bool on = dim->ResetOn;
    dim->ResetOn = false;
    return on;
}

// ---- Layer flags -------------------------------------------------------------------------

void cModSxd::SetLayerOff(const std::vector<int16_t>& myLayerOff)
{
    if (myLayerOff.size() != 256)
        return;
    EnsureLayerFlags();
    for (size_t i = 0; i < 256; ++i) {
        LayerOff[i] = (myLayerOff[i] & 1) ? 1 : 0;
        LayerLock[i] = (myLayerOff[i] & 2) ? 1 : 0;
        LayerNonPrintable[i] = (myLayerOff[i] & 4) ? 1 : 0;
    }
}

void cModSxd::GetLayerOff(std::vector<int16_t>& myLayerOff)
{
    if (myLayerOff.size() != 256)
        myLayerOff.assign(256, 0);
    EnsureLayerFlags();
    for (size_t i = 0; i < 256; ++i)
        myLayerOff[i] = static_cast<int16_t>((LayerOff[i] == 1 ? 1 : 0) + (LayerLock[i] == 1 ? 2 : 0) +
                                             (LayerNonPrintable[i] == 1 ? 4 : 0));
}

int16_t cModSxd::LayerOffVal(int16_t layer)
{
    if (layer < 0 || layer > 255 || LayerOff.size() != 256)
        return 0;
    const auto i = static_cast<size_t>(layer);
    return (LayerOff[i] | LayerLock[i] | LayerNonPrintable[i]) != 0 ? 1 : 0;
}

// ---- Extents and ranges ----------------------------------------------------------------------

void cModSxd::FindSxdMaxMinXYZ()
{
    SxdLinks& links = Links(); // before anything changes
    ExtentsOn = 1;
    links.ShowObjects();
    ExtentsOn = 0;
    PrgRest::UpdateBoundsBySegment(wdminx, wdmaxx, wdminy, wdmaxy, wdminz, wdmaxz, dminx, dminy, dminz, dmaxx, dmaxy,
                                   dmaxz);
}

void cModSxd::MainExplodeStr() { cModSxd1::MakeExplodeStr(ExplodeStr, LastRec); }

int32_t cModSxd::LastSelectStrHandle()
{
    if (SelectStr.empty())
        return 0;
    cKeloDim* dim = parts_.KeloDim;
    return dim ? dim->LastSelectHandle : 0;
}

void cModSxd::ClearUndo()
{
    // The drawing's files close: its undo entries and the undo recorder's
    // range name its records, and none of them may be undone in the next
    // drawing. So the ring is emptied even while undo is paused or the
    // recorder runs (when the ring's own clear does nothing).
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->ClearUndoRing();
    if (cKeloDim* dim = parts_.KeloDim)
        dim->UndoRec_Delete();
}

// ---- Handle queries ------------------------------------------------------------------------

int32_t cModSxd::GetMaxHandles()
{
    cKeloDim* dim = &NeedPart(parts_.KeloDim);
    SxdLinks& links = Links(); // before anything changes
    dim->GetKloHandles = 1;
    const bool exitAction = dim->fExitAction;
    dim->fExitAction = true;
    links.ShowObjects();
    const int32_t n = dim->GetKloHandles;
    dim->GetKloHandles = 0;
    dim->fExitAction = exitAction;
    return n;
}

int32_t cModSxd::GetAllHandles(std::vector<int32_t>& handles, int16_t iType, bool fzSort)
{
    cKeloDim* dim = parts_.KeloDim;
    if (!dim) {
        handles.assign(1, 0);
        return 0;
    }
    SxdLinks& links = Links(); // before anything changes
    dim->fExitAction = true;
    dim->GetKloHandlesType = iType;
    const int32_t n = std::max<int32_t>(GetMaxHandles(), 0);
    handles.assign(static_cast<size_t>(n) + 1, 0);
    if (n > 0) {
        HandlesArr.assign(static_cast<size_t>(n) + 1, 0);
        ZOrderArr.assign(static_cast<size_t>(n) + 1, 0);
        SortZOrder = fzSort && n >= 2 ? 1 : 0;
        dim->GetKloHandles = 2;
        links.ShowObjects();
        SortZOrder = 0;
        std::vector<size_t> order(static_cast<size_t>(n));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i + 1;
        if (fzSort && n > 1)
            std::stable_sort(order.begin(), order.end(),
                             [this](size_t a, size_t b) { return ZOrderArr[a] < ZOrderArr[b]; });
        for (size_t i = 0; i < order.size(); ++i)
            handles[i + 1] = HandlesArr[order[i]];
        HandlesArr.clear();
        ZOrderArr.clear();
    }
    dim->GetKloHandles = 0;
    dim->GetKloHandlesType = 0;
    dim->fExitAction = false;
    return n;
}

bool cModSxd::MakeHandleSelectStr(const std::vector<int32_t>& myHandle)
{
    cKeloDim* dim = parts_.KeloDim;
    if (myHandle.size() <= 1 || !dim)
        return false;
    SxdLinks& links = Links(); // before anything changes
    dim->fExitAction = true;
    dim->CntHandles = true;
    InHandles = myHandle; // the walk's handle list
    Handles = myHandle;
    links.ShowObjects();
    dim->CntHandles = false;
    InHandles.clear();
    dim->LastSelectHandle = SelectStr.empty() ? 0 : myHandle.back();
    dim->fExitAction = false;
    return !SelectStr.empty();
}

void cModSxd::SetSxdCancel()
{
    const bool busy = ActionState.energty != 0 || selecton != 0 || ExtentsOn != 0 || LShow != 0;
    SxdCancel = busy ? 0 : 1;
}
