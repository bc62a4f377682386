/*
 * Holds the store's reset values and record patching, the decoding of selection ranges, the
 * growing and shrinking of the selection string, and the undo ring kept in a work file. UndoBuffer
 * is the way into the ring: it settles pause, recording and the on/off setting first, then pushes
 * through UndoStore, reads the top entry itself, or drops the ring through UndoDeactivate. The
 * entries from UndoOldest to UndoTop are the live ones, and UndoLimit is the highest number that
 * fits before the oldest must go. The ring starts with the first push after a deactivation.
 * NearResetSxdData also leaves the status bytes that ReenableRec later writes into records.
 */
#include "control/store/cModSxd1.h"

#include "control/cad/cXmem.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <cmath>

namespace {

// Also the last slot number before UndoNextSlot wraps to 1. It is handed to the stream as an
// int16_t, so it must stay below 32768.
constexpr int32_t kUndoMax = 3000;
// The stream refuses larger records; such an entry is not pushed at all.
constexpr size_t kUndoEntryMax = 65000;

// The kind is signed: a negative one marks an entry that continues the step before it. A single
// byte is read as unsigned, and an empty entry gives 0.
int16_t KindOf(const std::string& entry)
{
    if (entry.size() >= 2)
        return LibMath::Bin2ToInt(std::string_view(entry).substr(0, 2));
    return entry.empty() ? int16_t(0) : static_cast<int16_t>(static_cast<uint8_t>(entry[0]));
}

// Only the low 16 bits of the number enter the key, so entry 65537 gets the key of entry 1. Keys
// of live entries still differ, since at most kUndoMax of them exist at a time.
std::string UndoKey(int32_t n)
{
    return std::string("\x01") + "C" + LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(n & 0xFFFF)));
}

} // namespace

// ---- Store reset and records ------------------------------------------------------------

void cModSxd1::NearResetSxdData(int16_t& LayerNo, std::string& sxdheader, float& objpoi, float& aasxdar,
                                int16_t& nonew, int16_t& arxcc, int16_t& telch, std::string& BFKill, int16_t& BLKlen,
                                int16_t& StartPos, int16_t& aaChange, std::string& chr1, std::string& chr0,
                                std::string& chrS, int32_t& oldlastrec)
{
    cKeloProp* prop = parts_.KeloProp;
    LayerNo = prop ? prop->LayerPen() : int16_t(0);
    sxdheader.assign(5, '\0');
    objpoi = 1;
    aasxdar = 1;
    nonew = 1;
    arxcc = 91;
    telch = 93;
    BFKill.clear();
    BLKlen = 68;
    StartPos = 22;
    aaChange = 0;
    chr1 = std::string(1, '\x01');
    chr0 = std::string(1, '\0');
    // The length is given because the third byte is zero; without it the string would end after
    // two bytes.
    chrS = std::string("\x01\x01\x00\x01", 4);
    chrS_ = chrS;
    oldlastrec = 0;
}

// Patches the record in place and never lengthens it: status bytes go to offsets 3 to 6, the
// marker value to the four bytes from StartPos + 2. With the reset's StartPos of 22 that is
// offsets 24 to 27. A record that ends earlier is patched only as far as it reaches.
void cModSxd1::ReenableRec(int16_t StartPos, std::string& ObjWrite)
{
    // chrS_ has its four bytes only once NearResetSxdData has run; until then the same default is
    // used.
    const std::string status = chrS_.size() == 4 ? chrS_ : std::string("\x01\x01\x00\x01", 4);
    for (size_t i = 0; i < 4 && 3 + i < ObjWrite.size(); ++i)
        ObjWrite[3 + i] = status[i];
    const std::string unmeasured = LibMath::SingleToBin4(parts_.Conversion(), -10000000.0f);
    const auto at = static_cast<size_t>(std::max<int32_t>(StartPos, 0) + 2);
    for (size_t i = 0; i < 4 && at + i < ObjWrite.size(); ++i)
        ObjWrite[at + i] = unmeasured[i];
}

// arxiobj counts from 1. A start outside the buffer or a length of 0 or less gives an empty
// record, and a record that runs past the end is cut: in 100 bytes, start 91 and length 20 give
// the last 10 bytes.
void cModSxd1::ObjectRecord(std::span<const uint8_t> bdwb, int32_t arxiobj, int32_t LeObj, std::string& ObjRec)
{
    ObjRec.clear();
    if (arxiobj < 1 || LeObj <= 0 || static_cast<size_t>(arxiobj) > bdwb.size())
        return;
    const size_t from = static_cast<size_t>(arxiobj) - 1;
    const size_t n = std::min(static_cast<size_t>(LeObj), bdwb.size() - from);
    ObjRec.assign(reinterpret_cast<const char*>(bdwb.data() + from), n);
}

// ---- Ranges and selection ----------------------------------------------------------------

void cModSxd1::FindRangeSel(std::string_view range, int16_t& RangeI1, float& RangeR1, int16_t& RangeI2,
                            float& RangeR2)
{
    // A range is six bytes: one byte and a two-byte number for the start, then the same for the
    // end. A shorter one is filled with zeros, so the fixed offsets below stay inside the string.
    std::string r(range.substr(0, 6));
    r.resize(6, '\0');
    RangeI1 = static_cast<uint8_t>(r[0]);
    RangeR1 = LibMath::UIntToSingle(LibMath::Bin2ToInt(std::string_view(r).substr(1, 2)));
    RangeI2 = static_cast<uint8_t>(r[3]);
    RangeR2 = LibMath::UIntToSingle(LibMath::Bin2ToInt(std::string_view(r).substr(4, 2)));
}

// Narrows ap1 and ap1end, which the caller has preset to the full extent of nowi. For a range from
// 2/10 to 5/40, nowi 2 sets only ap1 to 10, nowi 3 changes neither, nowi 5 sets only ap1end to 40,
// and nowi 6 sets both to 0.
void cModSxd1::FindBasicStartEndContSelect(int16_t nowi, int32_t& ap1, int32_t& ap1end, int16_t RangeI1,
                                           float RangeR1, int16_t RangeI2, float RangeR2)
{
    if (nowi < RangeI1 || nowi > RangeI2) {
        ap1 = 0;
        ap1end = 0;
    } else if (nowi == RangeI1) {
        ap1 = static_cast<int32_t>(RangeR1);
        if (RangeI2 == RangeI1)
            ap1end = static_cast<int32_t>(RangeR2);
    } else if (nowi == RangeI2) {
        ap1end = static_cast<int32_t>(RangeR2);
    }
}

// Lets MakeSelectStr fill work with bncnrt bytes, three to a selected record, then adds them to
// SelectStr when seladd is 1 or takes that many bytes off its end otherwise.
void cModSxd1::MakeSelectString(int32_t scnrt, int16_t llnff, std::string& SelectStr, int16_t selecton,
                                int16_t clippos, int16_t selpos, int16_t nowi, int16_t seladd, int32_t& bncnrt,
                                int32_t maxselect, int32_t& selectcnt, int32_t bufmin, int32_t bufmax)
{
    if (llnff <= 0)
        return;
    SxdLinks& links = SxdLinksOf(parts_);
    std::string work;
    work.reserve(static_cast<size_t>(std::max<int32_t>(scnrt, 0)) * static_cast<size_t>(llnff) + 2u * llnff);
    bncnrt = 0;
    links.MakeSelectStr(selecton, clippos, selpos, nowi, seladd, SelectStr, work, bncnrt);
    int32_t f = bncnrt / 3;
    // Cuts the addition to the room left. With maxselect 100, selectcnt 98 and bncnrt 15, f falls
    // from 5 to 2 and bncnrt to 2 * llnff. The message comes only on the call that reaches the
    // limit, not on later ones when the selection is already full.
    if (seladd == 1 && selectcnt + f > maxselect) {
        const bool wasFull = selectcnt == maxselect;
        f = std::max(maxselect - selectcnt, 0);
        bncnrt = f * llnff;
        if (!wasFull)
            links.ShowMessage(15);
    }
    selectcnt += f;
    if (bncnrt == 0)
        return;
    if (seladd == 1) {
        cModSxd2* s2 = parts_.ModSxd2;
        const std::string piece = work.substr(0, static_cast<size_t>(bncnrt));
        const bool taken = s2 ? s2->addinselstr(SelectStr, piece, bufmin, bufmax) : false;
        if (!taken)
            LibGen::TripleBeep();
    } else {
        // The min keeps the unsigned subtraction from going below zero when more bytes are to go
        // than the string has.
        SelectStr.resize(SelectStr.size() - std::min(SelectStr.size(), static_cast<size_t>(bncnrt)));
    }
}

// ---- Undo ring -----------------------------------------------------------------------------

std::string cModSxd1::UndoFile()
{
    cKeloDim* dim = parts_.KeloDim;
    return (dim ? dim->sWorkDir() : std::string()) + "KLO" + ".tmp";
}

// Drops the whole ring. UndoTop keeps its old value; it is UndoActive at 0 that makes later reads
// come back empty, and UndoStore numbers from 1 again.
void cModSxd1::UndoDeactivate()
{
    const std::string file = UndoFile();
    if (cXmem* xmem = parts_.Xmem) {
        int16_t sbytes = 0, apy = 4;
        xmem->Stream(file, {}, sbytes, UndoKey(UndoTop), apy, 0);
    }
    UndoActive = 0;
    LibFileIO::KillFile(file);
}

// The end of a push: numbers the entry and writes it. An entry
// the stream does not take gives its number back.
bool cModSxd1::UndoStore(const std::string& entry)
{
    cXmem* xmem = parts_.Xmem;
    // The stream takes its file's name when it opens; the calls on its
    // records and index after that need none.
    if (UndoActive == 0) {
        const std::string file = UndoFile();
        UndoTop = 0;
        LibFileIO::KillFile(file);
        if (xmem) {
            int16_t n = kUndoMax, apy = 8;
            xmem->Stream(file, {}, n, "", apy, 0);
            n = 0;
            apy = 3;
            xmem->Stream(file, {}, n, "", apy, 0);
        }
        UndoActive = 1;
        UndoOldest = 1;
        UndoLimit = kUndoMax;
        UndoNextSlot = 1;
    }
    // The size limit also keeps the length within the 16 bits it is passed in below.
    if (entry.size() > kUndoEntryMax || !xmem)
        return false;
    // Raised before the write because the key is made from the new number.
    ++UndoTop;
    // The ring is full, so the oldest entry gives up its slot. At the first overflow UndoTop is
    // 3001: slot 1 is freed, UndoNextSlot becomes 2, UndoOldest 2 and UndoLimit 3001. UndoLimit
    // stays UndoOldest + 2999, so both must move together.
    if (UndoTop > UndoLimit) {
        int16_t slot = static_cast<int16_t>(UndoNextSlot), apy = 9;
        xmem->Stream({}, {}, slot, "", apy, 0);
        UndoNextSlot = UndoNextSlot + 1 > kUndoMax ? 1 : UndoNextSlot + 1;
        ++UndoOldest;
        ++UndoLimit;
    }
    std::string buffer = entry; // the stream's transfer buffer (a short entry needs no allocation)
    const std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size());
    // A length above 32767 travels as a negative number: 40000 becomes -25536. UndoBuffer turns it
    // back through uint16_t when it reads the entry.
    int16_t sbytes = static_cast<int16_t>(static_cast<uint16_t>(entry.size()));
    int16_t apy = 1;
    xmem->Stream({}, bytes, sbytes, UndoKey(UndoTop), apy, 0);
    if (apy != 0) {
        --UndoTop;
        return false;
    }
    return true;
}

// Operation 1 pushes entry, 2 takes the top entry off into entry, 3 drops the ring, and 4 reads
// the top entry without taking it and returns its number in operation, or 0 when there is none.
// During UndoPause neither argument changes.
void cModSxd1::UndoBuffer(int16_t& operation, std::string& entry)
{
    cKeloDim* dim = parts_.KeloDim;
    cKeloProp* prop = parts_.KeloProp;
    if (dim && dim->UndoPause)
        return;
    SxdLinks& links = SxdLinksOf(parts_);
    const bool undoOn = !prop || prop->UndoRedoOn() != 0;

    if (links.UndoRecorderOn() && undoOn) {
        // An empty entry leaves the recording open and ends the call, whatever the operation.
        if (entry.empty())
            return;
        const int16_t kind = KindOf(entry);
        if (kind == 3 || kind == -3) {
            // A copy's entry names all the records it wrote, as a range
            // after the whole-drawing marker or as a list: the recording
            // starts at the first of them.
            if (dim) {
                const std::string marker = prgSxd4::AllSelectMarker();
                std::string_view first = std::string_view(entry).substr(2);
                if (first.substr(0, marker.size()) == marker)
                    first.remove_prefix(marker.size());
                dim->UndoRec_Add(first.substr(0, 3));
            }
            return;
        }
        // An entry of another kind ends the recording. The collected records go in as one entry
        // first, so the entry in hand gets the later number and is undone before them.
        const std::string range = dim ? dim->UndoRec_Get() : std::string();
        if (!range.empty()) {
            std::string made = LibMath::IntToBin2(links.ContinueUndo() ? int16_t(-3) : int16_t(3)) +
                               prgSxd4::AllSelectMarker() + range;
            links.EraseRedoStr();
            UndoStore(made);
        }
        links.SetUndoRecorderOn(false);
        if (dim)
            dim->UndoRec_Delete();
    }

    if (operation == 1 || operation == 2) {
        // Nothing to undo: leaves before the drawing is marked as changed.
        if (operation == 2 && UndoTop == 0) {
            entry.clear();
            return;
        }
        if (dim) {
            dim->DrawingChange = true;
            dim->IsChanged = true;
        }
    }

    // With undo switched off, a ring left from before is dropped too, and nothing is pushed or
    // read.
    if (!undoOn) {
        if (UndoActive == 1)
            UndoDeactivate();
        return;
    }

    switch (operation) {
    case 1: {
        // ContRedo 2: the interpreter redoes an entry that continued its
        // step, and the first entry recorded for it continues the step
        // again, whichever routine records it (PutUndoString takes the
        // flag itself).
        cModSxd* sxd = parts_.ModSxd;
        const bool redoGoesOn = sxd && sxd->ContRedo == 2;
        if (redoGoesOn)
            sxd->ContRedo = 0;
        // Negating the kind ties the entry to the step before it, 24 becoming -24. A kind that is
        // already negative stays, or the mark would be lost.
        if ((links.ContinueUndo() || redoGoesOn) && entry.size() >= 2) {
            const int16_t kind = KindOf(entry);
            if (kind > 0)
                entry.replace(0, 2, LibMath::IntToBin2(static_cast<int16_t>(-kind)));
        }
        links.EraseRedoStr();
        UndoStore(entry);
        break;
    }
    case 2:
    case 4: {
        cXmem* xmem = parts_.Xmem;
        if (UndoTop < UndoOldest || UndoActive != 1 || !xmem) {
            entry.clear();
            if (operation == 4)
                operation = 0;
            return;
        }
        const std::string file = UndoFile();
        // Read in two calls: the first, with no buffer, brings the length in sbytes, and the
        // second fills a buffer of that size.
        int16_t sbytes = 0, apy = 5;
        xmem->Stream(file, {}, sbytes, UndoKey(UndoTop), apy, 0);
        if (apy != 0) {
            if (operation == 2)
                entry.clear();
            sbytes = 0;
        }
        if (sbytes == 0)
            return;
        std::vector<uint8_t> buffer(static_cast<uint16_t>(sbytes), 0);
        apy = 0;
        xmem->Stream(file, buffer, sbytes, UndoKey(UndoTop), apy, 0);
        if (apy != 0) {
            if (operation == 2)
                entry.clear();
        } else {
            entry.assign(buffer.begin(), buffer.end());
        }
        if (operation == 4) {
            operation = static_cast<int16_t>(UndoTop);
        } else {
            // Taking an entry only lowers UndoTop. Once it falls below UndoOldest the ring is
            // empty and its file is deleted; the next push starts a new one.
            --UndoTop;
            if (UndoTop < UndoOldest)
                UndoDeactivate();
        }
        break;
    }
    case 3:
        if (UndoActive == 1)
            UndoDeactivate();
        break;
    default:
        break;
    }
}

void cModSxd1::ClearUndo()
{
    int16_t operation = 3;
    std::string entry;
    UndoBuffer(operation, entry);
}

// ---- Small routines ------------------------------------------------------------------------------

bool cModSxd1::SwapSxdPages(std::vector<uint8_t>& buffer, float current, float wanted)
{
    // The current page is saved before the same buffer takes the wanted one. If the save fails,
    // nothing is loaded, so the unsaved page stays in the buffer.
    if (current == wanted)
        return true;
    cModSxd* sxd = &NeedPart(parts_.ModSxd);
    if (!sxd->SaveSxddata(current, buffer))
        return false;
    return sxd->LoadSxddata(wanted, buffer);
}

void cModSxd1::Let4Integer(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t value)
{
    a = b = c = d = value;
}

// A rotation, mirroring, scaling or general transformation outranks a move: with rotateon and
// moveon both 1 the result is 1, not 2.
void cModSxd1::Nearmatrch(int16_t& matrch, int16_t rotateon, int16_t mirroron, int16_t scaleon, int16_t moveon,
                          int16_t TranformOn)
{
    if (TranformOn == 1 || rotateon == 1 || mirroron == 1 || scaleon == 1)
        matrch = 1;
    else if (moveon == 1)
        matrch = 2;
    else
        matrch = 0;
}
