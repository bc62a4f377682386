// The record walk: its frame (start, set-up, page loop, scan range, end of
// a page, end of the walk), the record scan of one page (search, property
// part, head, filters) and the kind dispatch with the segment reading.
#include "control/view/SxdWalk.h"
#include "control/view/WalkParts.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloEngine.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/cModEvents.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_pick.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr uint8_t arxcc = 91;            // "["
constexpr int16_t clippos = 0, visPos = 1, zompos = 2, selpos = 3, newpos = 4, kindPos = 5;
constexpr uint16_t StartPos = 22;        // geometry from the "[" on
constexpr uint32_t MaxBytes = 64000;
constexpr int16_t AnyByte = 254;

// The page routines of the foundation refuse a position outside their
// buffer with std::out_of_range; inside the walk that is a refused step
// like any other.
template <class F> void Bridge(F&& f)
{
    try {
        f();
    } catch (const std::out_of_range& e) {
        throw rt::Error(9, QString::fromUtf8(e.what()));
    }
}

// Out of line, so that the page readers stay small enough to inline.
[[noreturn]] void OutsidePage() { throw rt::Error(9, "walk: position outside the page"); }

} // namespace

SxdWalk::SxdWalk(KeloInstance& instance)
    : in(instance), s(instance.Store()), s1(instance.Store1()), s2(instance.Store2()), dim(instance.Dim()),
      prop(instance.Prop()), kelo(instance.Commands())
{
}

// ---- Page access ------------------------------------------------------------------------------

std::span<uint8_t> SxdWalk::Page() { return std::span<uint8_t>(s.sxdarr); }

inline uint8_t SxdWalk::Byte(uint32_t position)
{
    const std::vector<uint8_t>& page = s.sxdarr;
    if (position < 1 || position > page.size())
        OutsidePage();
    return page[position - 1];
}

inline uint16_t SxdWalk::Word(uint32_t position)
{
    // Both bytes in the page, or the error of the first one outside.
    const std::vector<uint8_t>& page = s.sxdarr;
    if (position < 1 || position >= page.size())
        OutsidePage();
    return static_cast<uint16_t>(page[position - 1] | page[position] << 8);
}

std::string SxdWalk::Bytes(uint32_t position, uint32_t count)
{
    if (count == 0)
        return {};
    if (position < 1 || position - 1 + static_cast<uint64_t>(count) > s.sxdarr.size())
        throw rt::Error(9, "walk: text outside the page");
    return std::string(reinterpret_cast<const char*>(s.sxdarr.data() + position - 1), count);
}

inline bool SxdWalk::ReadSinglesFast(std::array<float, 7>& v)
{
    // The store's reader takes each Single through the instance's number
    // format; an IEEE page holds them as they are. A segment not wholly in
    // the page goes to the reader, which refuses it.
    const std::vector<uint8_t>& page = s.sxdarr;
    if (!IeeeSingles || SegPos < 1 || static_cast<size_t>(SegPos) - 1 + 24 > page.size())
        return false;
    std::memcpy(v.data() + 1, page.data() + SegPos - 1, 24);
    return true;
}

void SxdWalk::MarkByte(uint32_t position, int16_t value)
{
    if (position < 1 || position > 65535)
        throw rt::Error(9, "walk: position outside the page");
    Bridge([&] { prgNew1::BytePutMidArrMark(drawtrans, Page(), static_cast<int16_t>(position), value); });
}

void SxdWalk::RefreshPage()
{
    // The buffer may have been reloaded or moved by the last call.
    if (s.sxdarr.size() < static_cast<size_t>(cModSxd::BufferBytes))
        s.sxdarr.resize(cModSxd::BufferBytes, 0);
}

bool SxdWalk::SwapToLastPage()
{
    return s1.SwapSxdPages(s.sxdarr, static_cast<float>(PageNo), s.aasxdar);
}

void SxdWalk::SwapBackToWalkedPage()
{
    const auto walked = static_cast<float>(PageNo);
    if (s.aasxdar != walked) {
        RefreshPage();
        s1.SwapSxdPages(s.sxdarr, s.aasxdar, walked);
    }
    RefreshPage();
}

void SxdWalk::AddJob(std::unique_ptr<WalkReceiver> r)
{
    receivers_.push_back(r.get());
    jobs_.push_back(std::move(r));
}

WalkExit SxdWalk::ToReceivers(WalkExit (WalkReceiver::*stage)(SxdWalk&))
{
    if (DrawOnly) {
        WalkExit e = WalkExit::GoOn;
        if (stage == &WalkReceiver::Segment)
            Resume([&] { e = draw_.Segment(*this); });
        return e;
    }
    for (WalkReceiver* r : receivers_) {
        WalkExit e = WalkExit::GoOn;
        Resume([&] { e = (r->*stage)(*this); });
        if (e != WalkExit::GoOn)
            return e;
    }
    return WalkExit::GoOn;
}

// ---- The walk ---------------------------------------------------------------------------------

void SxdWalk::Run(int16_t whichKind)
{
    which = whichKind;
    s.WalkErrors = 0;
    Start();
    if (ended_)
        return;
    Setup();
    if (!ended_)
        PageLoop();
    if (!ended_)
        Close();
    LastClose();
    s.WalkErrors = errors;
}

void SxdWalk::Start()
{
    if (s.objpoi == 0)
        s.ResetSxdData();
    if (dim.sKeloFile.empty()) {
        ended_ = true; // no drawing: no page and no closing steps
        // A count asked of no drawing is no item, not the count mode's flag.
        if (dim.GetKloHandles != 0 && dim.CheckHandle == 0)
            dim.GetKloHandles = 0;
        return;
    }
    dim.fHandlesJob = false;
    dim.EraseRePaintedHandles();
    // The first walk after a load resets the marks of every page; the
    // handle renumbering of that walk is the handle jobs' part.
    if (s.nonew == 1)
        fBeginFile = -1;
    prgSxd4::CheckHandlesJob(in.klIndex());
    fCancelWalk = 0;
    RestBlock.clear();
    Tmat2d = LibMath::Matrix();
    if (s.endpointon != 0 && !dim.RePaintOn && !dim.fHandlesJob) {
        SavedBox[0] = s.selx1m;
        SavedBox[1] = s.sely1m;
        SavedBox[2] = s.selx2m;
        SavedBox[3] = s.sely2m;
    }
    drawtrans = 0;
    firstdr = 0;
    selectcnt = 0;
    ExplodeStr.clear();
    undostr.clear();
    extnds.clear();
}

void SxdWalk::Setup()
{
    drawing_ = !dim.RePaintOn && !dim.fHandlesJob;
    if (drawing_) {
        Resume([&] {
            kelo.NearZoomRefresh(s.zx1, s.zy1, s.zx2, s.zy2, s.wdminx, s.wdminy, s.wdmaxx, s.wdmaxy, s.refreshz,
                                 s.BlockRefresh, s.ZoomBox, s.PrevZoomX2, s.PrevZoomY2);
        });
        if (s.ExtentsOn == 1) // a drawing without segments keeps extents of 0
            s.dminx = s.dmaxx = s.dminy = s.dmaxy = s.dminz = s.dmaxz = 0;
        if (s.BlockOn != 0 && s.eraseon == 1) {
            s.dmaxx1 = s.dmaxy1 = s.dmaxz1 = -ze;
            s.dminx1 = s.dminy1 = s.dminz1 = ze;
        }
        cModKelo::NearDiafora1(bufmin, bufmax, ze, otiinsel, nowzoom, slemaz, maxselect, Matchange, s.Matrch,
                               s.refrxyz, s.SelectStr, s.SelectStr2);
        // A rotation or scaling takes its angle or factors from the drag.
        if (s.onlyselect != 0)
            s1.NearOnlySelect(s.OrthoOn, s.scaleon, s.ActionState.scaleequ, s.rotateon, s.RotX, s.RotY, s.x1dist,
                              s.y1dist, s.ScaleX, s.ScaleY, s.theta);
        if (s.onlyselect > 1 && !(Matchange != 0 && s.StayOld != 1))
            Resume([&] { s.OpenWalkOutput(s.onlyselect); });
    }
    mat2d = LibMath::Matrix(3, 3);
    LibMath::MatIdentity(mat2d);
    const bool job = dim.fHandlesJob || dim.RePaintOn;
    if (s.refreshz != 0 && Matchange != 0 && s.lineon == 2 && s.firstsec == 1 && s.onlyselect == 0 &&
        s.MultiOn == 0 && !job) {
        Matchange = 0;
        if (s.mirroron == 0)
            s.transtart = 1;
    }
    if (s.clipon == 1 && !job) {
        savedSelecton_ = s.selecton;
        s.selecton = 4;
        s.mselect = 1;
        s.selectoff = 1;
    }
    cModKelo::NearSel1(AllSel, s.SelectStr, llnff, s.RangeSel, RangeI1, RangeR1, RangeI2, RangeR2, s.SelectAll,
                       s.mselect, prgSxd4::AllSelectMarker());
    bool allowed = true;
    prgSxd4::FastCacheAllowed(allowed, s.onlyselect, in.klIndex());
    FastOk = allowed ? -1 : 0;
    if (dim.CheckHandle != 0 && AllSel == 2) {
        dim.CheckHandle = -1; // everything is selected: no page is needed
        ended_ = true;
        return;
    }
    const WalkPattern p = ChooseWalkPattern(dim, s, which);
    Pattern = p.bytes;
    SelOnly = p.SelOnly;
    TestAll = p.TestAll;
    if (p.Fnd != 0)
        cModKelo::NearFndStr(Pattern, nowzoom);
    if (dim.AutoAction && s.eraseon == 1)
        s.noselected = 0;
    // The job's receivers, chosen once. The jobs on handles, selections,
    // exports and edits join here as they land; until then a walk that
    // draws hands its records to the drawing by kind.
    receivers_.clear();
    jobs_.clear();
    // Each family of jobs adds its receivers here, in walk order.
    ChooseHandleJobs(*this);
    ChoosePickJobs(*this);
    ChooseSelectedJobs(*this);
    ChooseSaveCopyJobs(*this);
    ChooseEditJobs(*this);
    if (!dim.fHandlesJob || dim.RedrawHandles)
        receivers_.push_back(&draw_);
    receivers_.insert(receivers_.begin(), extra_.begin(), extra_.end());
    // The page of the buffer is parked once; the walk loads every other.
    RefreshPage();
    if (s.SaveSxddata(s.aasxdar, s.sxdarr))
        ++PagesSaved;
    BufPage = static_cast<int32_t>(std::lround(s.aasxdar));
    // A screen refresh collects the snap candidates of what it draws anew.
    if (s.refreshz == 1 && prop.oAutoOSnap)
        prop.oAutoOSnap->ClearOSnapObjects();
    PageReset = s.nonew == 1 && !dim.CntHandles && !dim.NewHandles ? 1 : 0;
}

void SxdWalk::PageLoop()
{
    const auto last = static_cast<int32_t>(std::lround(s.aasxdar));
    ViewSkipOn = ViewSkipAllowed();
    IeeeSingles = !in.Parts().Conversion().mbfMode;
    DrawOnly = receivers_.size() == 1 && receivers_[0] == &draw_;
    for (PageNo = 1; PageNo <= last; ++PageNo) {
        ScanPos = 1;
        ScanEnd = MaxBytes + 1;
        hits = 0;
        WinFilter = 0;
        ClipMarked = false;
        if (PageNo != BufPage) {
            RefreshPage();
            if (s.LoadSxddata(static_cast<float>(PageNo), s.sxdarr))
                ++PagesLoaded;
            BufPage = PageNo;
        }
        Flow f = Flow::Go;
        Resume([&] { f = ScanRange(); });
        if (f == Flow::Go && s.onlyselect != 3)
            ScanPage();
        if (ended_)
            return;
        PageEnd();
        if (walkDone_)
            return;
    }
}

SxdWalk::Flow SxdWalk::ScanRange()
{
    const std::span<uint8_t> page = Page();
    auto wholePage = [] { return Flow::Go; };
    if (dim.CntHandles || dim.NewHandles) {
        Bridge([&] { LibMemory::ResetDrawPos(page, zompos, 1); });
        return wholePage();
    }
    if (s.nonew == 1) {
        // The first walk after a load resets the marks of each page before
        // its first search, so that marks saved with the file (a window byte
        // of an old view, a clip mark) hide no record from it.
        if (PageReset == 1) {
            int16_t request = 1;
            Bridge([&] {
                cModKelo::ResetDrawPositions(page, newpos, selpos, zompos, clippos, arxcc, request, drawtrans);
            });
        }
        return wholePage();
    }
    if (dim.RePaintOn)
        return wholePage();
    if (s.refreshz == 1) {
        drawtrans = 1;
        if (s.ZoomStackIdx != 1 || s.ZoomBox == 1) {
            // Only the records the view window touches keep their window byte.
            Bridge([&] { LibMemory::ResetDrawPos(page, zompos, 0); });
            if (!WindowPass(zompos, 0, s.Minx, s.Miny, s.Maxx, s.Maxy))
                return Flow::EndPage;
        } else {
            Bridge([&] { LibMemory::ResetDrawPos(page, zompos, 1); });
        }
        Pattern = PatternBytes({arxcc, 1, 1});
        return Flow::Go;
    }
    const bool windowSelection =
        s.selecton != 0 && s.selectoff == 1 && s.extendon == 0 && s.ExtentsOn == 0;
    if (!windowSelection) {
        if (nowzoom == 1) {
            int16_t first = 0, lastRec = 0;
            Bridge([&] { prgNew1::FindStartEndCont(page, zompos, 1, first, lastRec); });
            if (first == 0)
                return Flow::EndPage;
            ScanPos = static_cast<uint16_t>(first);
            ScanEnd = static_cast<uint32_t>(static_cast<uint16_t>(lastRec)) + Word(static_cast<uint16_t>(lastRec));
        } else if (!s.SelectStr.empty() && otiinsel == 1) {
            int32_t a = 1, b = static_cast<int32_t>(MaxBytes);
            if (AllSel != 0) {
                cModSxd1::FindBasicStartEndContSelect(static_cast<int16_t>(PageNo), a, b, RangeI1, RangeR1, RangeI2,
                                                      RangeR2);
            } else {
                int16_t first = 0, lastRec = 0;
                Bridge([&] {
                    prgNew1::FindStartEndContSelect(static_cast<int16_t>(PageNo), first, lastRec, page,
                                                    static_cast<int32_t>(s.SelectStr.size() / 3), s.SelectStr);
                });
                a = static_cast<uint16_t>(first);
                b = static_cast<uint16_t>(lastRec);
            }
            if (a == 0)
                return Flow::EndPage;
            ScanPos = static_cast<uint16_t>(a);
            ScanEnd = static_cast<uint32_t>(b) + (b > 0 && static_cast<uint32_t>(b) < MaxBytes ? Word(b) : 1);
        }
        return Flow::Go;
    }
    // A window selection: the records the select box touches (wholly inside
    // with inwinsel) get 1 over their start marker.
    float bx1 = std::min(s.selx1m, s.selx2m), bx2 = std::max(s.selx1m, s.selx2m);
    float by1 = std::min(s.sely1m, s.sely2m), by2 = std::max(s.sely1m, s.sely2m);
    const bool any = WindowPass(clippos, s.inwinsel == 1 ? 1 : 0, bx1, by1, bx2, by2);
    if (s.clipon == 1) {
        drawtrans = 1; // the copy window only marks
        return Flow::EndPage;
    }
    Pattern = PatternBytes({1, 1, 1});
    slemaz = 1;
    drawtrans = 1;
    return any ? Flow::Go : Flow::EndPage;
}

bool SxdWalk::WindowPass(int16_t markPos, int16_t inside, float bx1, float by1, float bx2, float by2)
{
    // The box test (window flag 1); mode 3 takes a polyline only when all
    // of it lies inside.
    const int16_t windowMode = 1, mode = inside == 1 ? 3 : 1;
    int16_t first = 0, endPos = 0;
    hits = 0;
    const std::span<uint8_t> page = Page();
    const auto& settings = in.Parts().Conversion();
    Bridge([&] {
        if (settings.mbfMode) {
            prgNew1::RefreshZoom(hits, windowMode, mode, markPos, visPos, first, endPos, page, markPos, StartPos,
                                 dim.Properties_On ? 1 : 0, LibMath::PackSingles4(settings, bx1, by1, bx2, by2));
        } else {
            prgSxd4::PageSegmentIntersections(hits, windowMode, mode, markPos, visPos, first, endPos, page, markPos,
                                              StartPos, s.LayerOff, s.LayerLock, bx1, by1, bx2, by2, 0,
                                              in.klIndex());
        }
    });
    if (hits == 0)
        return false;
    ScanPos = static_cast<uint16_t>(first);
    ScanEnd = static_cast<uint16_t>(endPos);
    return true;
}

void SxdWalk::ScanPage()
{
    // Page-scan set-up.
    SelCount = static_cast<int32_t>(s.SelectStr.size() / 3);
    TestEachSel = (Matchange != 0 || s.drawchange == 3 || SelCount > 0 || s.ExtentsOn != 0 || TestAll != 0) ? 1 : 0;
    WinFilter = (s.selecton > 1 && hits > 0 && s.selectoff == 1 && s.extendon == 0 && s.clipon == 0) ? 1 : 0;
    while (!ended_ && !walkDone_) {
        ++Searches;
        if (!FindRecord())
            return;
        const Flow f = OneRecord();
        if (f == Flow::EndWalk) {
            walkDone_ = true;
            return;
        }
        ScanPos = static_cast<uint16_t>(static_cast<uint32_t>(RecPos) + RecLen);
        if (f == Flow::EndPage || ScanPos >= ScanEnd || ScanPos < RecPos)
            return;
    }
}

inline bool SxdWalk::FindRecord()
{
    // The store's page search in place (no bridge, no 16-bit positions); a
    // record found at or past ScanEnd is not taken.
    const std::vector<uint8_t>& page = s.sxdarr;
    uint32_t at = 0, len = 0;
    if (!qnLib32::FindPatternRecord(page, ScanPos, {reinterpret_cast<const uint8_t*>(Pattern.data()), Pattern.size()},
                                    static_cast<uint8_t>(AnyByte), at, len) ||
        at >= ScanEnd)
        return false;
    RecPos = static_cast<uint16_t>(at);
    RecLen = static_cast<uint16_t>(len);
    return true;
}

SxdWalk::Flow SxdWalk::OneRecord()
{
    if (s.sxdarr.size() < static_cast<size_t>(cModSxd::BufferBytes))
        RefreshPage();
    RecBase = static_cast<uint16_t>(RecPos + 2);
    GeomEnd = static_cast<uint16_t>(static_cast<uint32_t>(RecPos) + RecLen - 1);
    Flow f = Flow::Go;
    Resume([&] { f = PropertyPart(); });
    PropStart = GeomEnd;
    if (f != Flow::Go)
        return f;
    Resume([&] { f = Head(); });
    if (f != Flow::Go)
        return f;
    // The drawing receiver answers nothing at records.
    switch (DrawOnly ? WalkExit::GoOn : ToReceivers(&WalkReceiver::Record)) {
    case WalkExit::GoOn:
        break;
    case WalkExit::EndOfPage:
        return Flow::EndPage;
    case WalkExit::EndOfWalk:
        return Flow::EndWalk;
    case WalkExit::EndOfRecord:
        return RecordEnd(true);
    default:
        return Flow::NextRecord;
    }
    Resume([&] { f = Filters(); });
    if (f != Flow::Go)
        return f;
    if (ItemKind == 2)
        is_line = 1; // a line needs nothing more of the dispatch
    else
        Resume([&] { f = Dispatch(); });
    if (f != Flow::Go)
        return f;
    return Segments();
}

inline SxdWalk::Flow SxdWalk::PropertyPart()
{
    if (!dim.Properties_On && !dim.WriteToSVG)
        return Flow::Go; // the "]" ends the geometry
    uint32_t end = GeomEnd - 2u;
    const uint32_t floor = static_cast<uint32_t>(RecBase) + StartPos;
    // Most records have no property part: their first length ends it.
    if (end < floor || Word(end) < 1 || end < floor + Word(end) + 2u) {
        GeomEnd = static_cast<uint16_t>(end);
        PropArr.clear();
        return Flow::Go;
    }
    std::vector<std::string> rows;
    while (end >= floor) {
        const uint16_t L = Word(end);
        if (L < 1)
            break;
        if (end < floor + L + 2u)
            break; // a length reaching into the geometry: not a property part
        rows.push_back(FastOk == 0 && L > 1 ? Bytes(end - L + 1, L - 1u) : std::string());
        end -= L + 2u;
    }
    GeomEnd = static_cast<uint16_t>(end);
    PropArr.assign(1, std::string());
    PropArr.insert(PropArr.end(), rows.begin(), rows.end());
    return Flow::Go;
}

inline SxdWalk::Flow SxdWalk::Head()
{
    // The head's values read in place, as prgNew1::AscGetDrawVals reads them.
    const std::vector<uint8_t>& page = s.sxdarr;
    const uint32_t at = static_cast<uint16_t>(RecBase + kindPos);
    if (at < 1 || at - 1 > page.size() || page.size() - (at - 1) < 17)
        OutsidePage();
    qnLib32::DrawValsAt(page.data() + at - 1, ItemKind, ItemLayer, ItemColor, s.DrawPax, s.DrawStyle, RecHandle);
    s2.SetItemColor(ItemColor);
    dim.CurrentColor = ItemColor;
    if (dim.GetAttr || s.D3[0] == 1 || s.ChangeText[0] == 1 || s.fChangeFont == 1)
        Resume([&] { kelo.Zet3d(Page(), RecBase, static_cast<int16_t>(StartPos), 12, 1, zstathm, now_plane); });
    // Per-record reset.
    is_line = IsPoint = poly_on = IsXpl = IsShape = is_block = is_arc = is_text = IsExternal = 0;
    s.NewBlRange = 0;
    PolySegCount = 0;
    return Flow::Go;
}

// A change, its undo and its redo each take one row of the change file
// for every selected record, whatever its layer: the undo reads back the
// rows of records the change put on a hidden layer (a copy into an
// apartment that is not shown), and a record on a hidden layer that one of
// the walks passed by would shift the rows of the records after it. A
// hidden record's row keeps it as it is (see the property change job).
// Likewise the restore of an erase gives back every record it erased,
// whatever its layer now, and the erase of an undone addition or of a
// redone erase takes every record it lists: the step is spent by the walk,
// and a record it passed by would stand against it once its layer is shown
// again. A user's own erase keeps to what is shown. A hidden
// record is restored or erased without being drawn (see the restore and
// erase jobs).
inline bool SxdWalk::HiddenRecordTakenBack()
{
    const bool undoErase = s.eraseon == 1 && (s.noselected == 1 || s.RedoErase);
    if ((s.ChangeOn == 0 && s.eraseon != 2 && !undoErase) || s.SelectStr.empty())
        return false;
    SelIndex = 0;
    SelectionTest();
    return SelIndex != 0;
}

inline SxdWalk::Flow SxdWalk::Filters()
{
    const auto layer = static_cast<size_t>(static_cast<uint16_t>(ItemLayer));
    auto flag = [layer](const std::vector<int16_t>& v) { return layer < v.size() ? v[layer] : int16_t(0); };
    if (flag(s.LayerNonPrintable) == 1 && dim.IsPrinting)
        return Flow::NextRecord;
    if (flag(s.LayerOff) == 1 && !dim.GetAttr && !HiddenRecordTakenBack()) {
        // The window pre-pass of a drawing in the old real format marks
        // whatever the box touches, hidden or not: a record no one sees is
        // left out of the page's selection step, as the other pass leaves
        // it unmarked.
        if (slemaz == 1)
            MarkByte(RecBase + clippos, 0);
        return Flow::NextRecord;
    }
    if (dim.RedrawHandles && dim.ItemType != 0 && ItemKind != dim.ItemType && ItemKind != 4)
        return Flow::NextRecord;
    if (WinFilter == 1 && !PrgRest::PassSelectFilter(ItemKind, in.klIndex())) {
        MarkByte(RecBase + clippos, 0); // the page's selection step leaves it out
        return Flow::NextRecord;
    }
    // Without a selection the pattern alone names the records: a dropped
    // selection leaves its records marked, and this walk draws them back.
    if (SelOnly == 1 && !s.SelectStr.empty()) {
        SelIndex = 0;
        SelectionTest();
        if (SelIndex == 0)
            return Flow::NextRecord;
    }
    return Flow::Go;
}

SxdWalk::Flow SxdWalk::Dispatch()
{
    switch (ItemKind) {
    case 2:
        is_line = 1;
        break;
    case 1:
        IsPoint = 1;
        break;
    case 3:
    case 10:
        if (!BeginPolylineRecord(ItemKind, is_line, poly_on, PolySegCount, IsXpl,
                                 [&] { return ReadXpl(static_cast<uint16_t>(RecBase + StartPos + 24)); }))
            return Flow::NextRecord;
        break;
    case 7:
        IsShape = 1;
        ShapeCount = 0;
        if (!dim.GetAttr && (!dim.fHandlesJob || dim.RedrawHandles) && prop.ShapeZorderOn() != 0 && !recorder_) {
            dim.StartShapeRecorder();
            recorder_ = true;
        }
        break;
    case 4:
        GeomEnd = static_cast<uint16_t>(RecBase + StartPos + 24);
        is_block = 1;
        FastLines();
        if (noexist == 1) {
            RestBlock.clear();
            s.DrawStyle = 0;
            ReadBlockPart(GeomEnd);
            std::string name = blkfl;
            prgNew1::RTrimInPlace(name);
            name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
            BlockPath.clear();
            if (!name.empty()) {
                s1.GiveMeBlock(name, BlockPath);
                int32_t size = 0;
                if (!BlockPath.empty())
                    kelo.BlockLibExist(BlockPath, size);
                if (size == 0)
                    BlockPath.clear();
            }
            ParentBL = trans_bl;
            s2.Set3dStatus(s.D3[0], zstathm[0], zstathm[1], now_plane);
            RefreshPage();
            // A missing block file leaves its insert as it is: not drawn,
            // not erased, the page unchanged.
            if (BlockPath.empty()) {
                is_block = 0;
                return Flow::NextRecord;
            }
        } else {
            // Drawn from its cached lines, the insert still needs its own
            // name and transform: a move or turn composes with them, and the
            // walk's last ones are another insert's. Its block is found only
            // if its cache entry goes.
            ReadBlockPart(GeomEnd);
            BlockPath.clear();
        }
        break;
    case 5:
        is_arc = 1;
        is_block = 1;
        RestBlock.clear();
        GeomEnd = static_cast<uint16_t>(RecBase + StartPos + 72);
        ReadBlockPart(GeomEnd);
        ParentBL = trans_bl;
        s2.Set3dStatus(s.D3[0], zstathm[0], zstathm[1], now_plane);
        RefreshPage();
        break;
    case 6: {
        if (s.NoTextOn == 1) {
            // Texts not shown are not taken by a window either.
            if (slemaz == 1)
                MarkByte(RecBase + clippos, 0);
            return Flow::NextRecord;
        }
        is_arc = 1;
        is_block = 1;
        is_text = 1;
        GeomEnd = static_cast<uint16_t>(RecBase + StartPos + 108);
        FastLines();
        RestBlock.clear();
        const uint16_t L = Word(GeomEnd);
        TextStr = Bytes(GeomEnd + 2u, L);
        ReadBlockPart(static_cast<uint16_t>(GeomEnd + 2u + L));
        FontNo = LibMath::Bin2ToInt((blkfl + std::string(2, '\0')).substr(0, 2));
        ParentBL = trans_bl;
        RefreshPage();
        break;
    }
    case 8:
        IsExternal = 1;
        ReadExternal(static_cast<uint16_t>(RecBase + StartPos + 24));
        break;
    case 9:
        if (dim.SetProperty || (s.eraseon == 1 && Selected())) {
            // The erase job's own walks keep its undo entry and count.
            if (!dim.SetProperty && !dim.fHandlesJob && !dim.RePaintOn)
                EraseDataRecord();
            else
                MarkByte(RecBase + visPos, 0);
            RecordCopy();
        } else if (s.eraseon == 2 && s.ChangeOn == 0 && !dim.fHandlesJob && !dim.RePaintOn && Selected()) {
            RestoreDataRecord();
        }
        if (s.onlyselect == 2)
            RecordCopy();
        if (!dim.GetAttr)
            return Flow::NextRecord;
        break;
    default:
        break;
    }
    return Flow::Go;
}

bool SxdWalk::Selected()
{
    SelIndex = 0;
    SelectionTest();
    return SelIndex != 0;
}

void SxdWalk::FastLines()
{
    FastLinesOk = (!dim.WriteToSVG && !dim.WriteToSWF && dim.FastLinesOn && s.where == 0 && s.DxfOutOn == 0 &&
                   s.ExplodeOn[0] == 0 && s.D3[0] == 0 && s.intersecon == 0 && s.NewTextOn == 0 &&
                   s.endpointon != 9)
                      ? 1
                      : 0;
    if (FastLinesOk != 1 || s.fDrawText != 0)
        noexist = 1;
    else
        s2.ExistFastLines(s.mselect, static_cast<int16_t>(PageNo), static_cast<int16_t>(RecPos), noexist);
}

void SxdWalk::ReadBlockPart(uint16_t separator)
{
    // The name field lies one past the separator; the routine reads it at
    // the insert layout's offset from the span's start.
    const size_t nameIndex = separator; // 0-based index of position separator + 1
    if (nameIndex < qnLib32::kInsertNameOffset)
        throw rt::Error(9, "walk: block part outside the record");
    const std::span<const uint8_t> from = Page().subspan(nameIndex - qnLib32::kInsertNameOffset);
    std::string name(8, ' '), transform(static_cast<size_t>(s.BLKlen), ' ');
    int16_t kind = 0;
    Bridge([&] { prgNew1::GetBlocksParam(from, 8, name, s.BLKlen, transform, 0, kind); });
    blkfl = name;
    trans_bl = transform;
}

bool SxdWalk::ReadXpl(uint16_t at)
{
    const uint16_t L = Word(at);
    XplKey = Bytes(at + 2u, L);
    return ReadXplVertices(in.Parts(), XplKey, XplX, XplY, XplZ, XplUb);
}

void SxdWalk::ReadExternal(uint16_t at)
{
    const uint16_t L = Word(at);
    std::string key = Bytes(at + 2u, L);
    x1.clear();
    y1.clear();
    z1.clear();
    x2.clear();
    y2.clear();
    z2.clear();
    in.Events().RaiseEventGetExternalData(key, x1, y1, z1, x2, y2, z2);
    if (x1.empty() || y1.empty() || z1.empty() || x2.empty() || y2.empty() || z2.empty())
        return; // the container gave nothing: nothing is drawn
    xyz1 = {0, x1[0], y1[0], z1[0], x2[0], y2[0], z2[0]};
    // The stored extents follow the container's data, in the page's own
    // number format.
    const std::span<uint8_t> page = Page();
    s2.putsxdXYZpoints2(page, static_cast<uint16_t>(RecBase + StartPos - 1), xyz1.data());
    drawtrans = 1;
}

SxdWalk::Flow SxdWalk::Segments()
{
    if (dim.GetAttr)
        return RecordEnd(true); // the attribute job reads no geometry
    if (ViewSkipOn && SkipOutsideView())
        return RecordEnd(true);
    Visible = Byte(RecBase + visPos);
    SegPos = static_cast<uint16_t>(RecBase + StartPos);
    RestartSegments = false;
    const bool oneSegment = IsShape || is_block || IsExternal || IsXpl || ItemKind == 9;
    for (;;) {
        if (SegPos == GeomEnd)
            break;
        // Geometry that runs past its end is not walked past (nor read
        // beyond it): the walk ends as after its last page.
        if (GeomEnd < SegPos || static_cast<uint32_t>(SegPos) + 24 > GeomEnd)
            return Flow::EndWalk;
        SegStart = SegPos;
        bool read = false;
        if (ReadSinglesFast(xyz1)) {
            read = true;
        } else {
            Resume([&] {
                const std::span<uint8_t> page = Page();
                std::array<float, 7> v = xyz1;
                s2.getsxdXYZpoints(page, static_cast<uint16_t>(SegPos - 1), v.data());
                s2.getsxdXYZpoints(page, static_cast<uint16_t>(SegPos - 1 + 12), v.data() + 3);
                xyz1 = v;
                read = true;
            });
        }
        SegPos = static_cast<uint16_t>(SegPos + 24);
        if (!read && !IsExternal) {
            if (oneSegment)
                break;
            continue;
        }
        if (IsShape && ShapeCount == 0) {
            Resume([&] {
                ShapePos = static_cast<uint16_t>(RecBase + StartPos);
                KeloFill_t fill;
                std::vector<float> x, y, z;
                int32_t type = 0;
                const int32_t n = prgSxd4::DecodeShapeRecord(Page(), ShapePos - 1u, fill, x, y, z, type);
                if (n > 0) {
                    ShapeFill = fill;
                    ShapeX = std::move(x);
                    ShapeY = std::move(y);
                    ShapeZ = std::move(z);
                    ShapeType = type;
                    ShapeCount = n;
                    RegisterPictures();
                }
            });
        }
        if (IsPoint) {
            xyz1[4] = xyz1[1];
            xyz1[5] = xyz1[2];
            xyz1[6] = xyz1[3];
        }
        if (is_arc == 1) {
            Resume([&] {
                int16_t cn = static_cast<int16_t>(RecBase + StartPos + 12);
                std::array<std::array<float, 4>, 7> p{};
                std::array<int16_t, 7> at{};
                s2.DiabasmaXYZ(Page(), cn, 12, at[0], at[1], at[2], at[3], at[4], at[5], at[6], p[0].data(),
                               p[1].data(), p[2].data(), p[3].data(), p[4].data(), p[5].data(), p[6].data(),
                               is_text);
                DefPts = p;
                DefPos = at;
            });
        }
        WalkExit e = WalkExit::GoOn;
        if (DrawOnly)
            Resume([&] { e = draw_.Segment(*this); });
        else
            e = ToReceivers(&WalkReceiver::Segment);
        if (e == WalkExit::NextRecord)
            return Flow::NextRecord;
        if (e == WalkExit::EndOfPage)
            return Flow::EndPage;
        if (e == WalkExit::EndOfWalk)
            return Flow::EndWalk;
        if (e == WalkExit::EndOfRecord && RestartSegments) {
            RestartSegments = false;
            SegPos = static_cast<uint16_t>(RecBase + StartPos);
            continue;
        }
        if (e == WalkExit::EndOfRecord || oneSegment)
            break;
    }
    return RecordEnd(true);
}

void SxdWalk::RegisterPictures()
{
    // Only the walk after a load that renumbers the handles registers the
    // pictures the fills use (with the stores' exist check).
    if (fBeginFile != -1 || !dim.GetHandles)
        return;
    RegisterFillPictures(in, ShapeFill);
}

inline SxdWalk::Flow SxdWalk::RecordEnd(bool endSteps)
{
    if (endSteps) {
        // After the last segment of a polyline its collected styled
        // segments are drawn once (the exports close theirs with them).
        if (ItemKind == 3 && s.DxfOutOn != 1 && !dim.WriteToSVG && !dim.WriteToSWF && s.DrawStyle != 0)
            Resume([&] { kelo.ShowPolylineByStyle(s.BakRnd); });
        if (!DrawOnly)
            for (WalkReceiver* r : receivers_)
                Resume([&] { r->RecordEnd(*this); });
    }
    return Flow::Go;
}

void SxdWalk::PageEnd()
{
    if (WinFilter == 1 && s.mselect != -1) {
        Resume([&] {
            int32_t bncnrt = 0;
            s1.MakeSelectString(hits, llnff, s.SelectStr, s.selecton, clippos, selpos, static_cast<int16_t>(PageNo),
                                s.SelectAdd, bncnrt, maxselect, selectcnt, static_cast<int32_t>(bufmin),
                                static_cast<int32_t>(bufmax));
        });
        RefreshPage();
    }
    for (WalkReceiver* r : receivers_)
        Resume([&] { r->PageEnd(*this); });
    if (slemaz == 1 || ClipMarked) {
        Resume([&] { Bridge([&] { LibMemory::ResetDrawPos(Page(), clippos, arxcc); }); });
        drawtrans = 1;
    }
    ClipMarked = false;
    if (drawtrans != 0 && s.ZoomBox != 1) {
        if (s.SaveSxddata(static_cast<float>(PageNo), s.sxdarr))
            ++PagesSaved;
        drawtrans = 0;
    }
}

void SxdWalk::Close()
{
    if (drawing_) {
        if (s.intersecon == 1)
            s.mselect = 0;
        // The extents walk picks nothing: a window selection still waiting
        // for its corners is not ended by it.
        if (s.selecton > 1 && s.refreshz == 0 && s.ExtentsOn == 0)
            s.mselect = selectcnt == 0 ? 1 : 0;
        if (s.clipon == 1) {
            s.selecton = savedSelecton_;
            s.mselect = 0;
            s.selectoff = 0;
        }
    }
    mat2d = LibMath::Matrix();
    if (drawing_ && !s.SelectStr.empty() &&
        std::all_of(s.SelectStr.begin(), s.SelectStr.end(), [](char c) { return c == '\0'; }))
        s.EraseSelStr();
    const auto last = static_cast<int32_t>(std::lround(s.aasxdar));
    if (BufPage != last || s.ZoomBox == 1) {
        RefreshPage();
        if (s.LoadSxddata(s.aasxdar, s.sxdarr))
            ++PagesLoaded;
        BufPage = last;
    }
    if (dim.CheckHandle == 0 && dim.GetKloHandles == 0 && drawing_) {
        if (s.ChangeText[0] != 0) {
            s.EraseSelStr();
            s.ChangeText[0] = 0;
            s.fChangeFont = 0;
        }
        Resume([&] { kelo.NearOnlySelectMth(s, Matchange); });
        if (s.fCopyDone == 0)
            s.LastObjs.clear();
        // A transformation or an erase that handled records drops the
        // selection; a line edit's undo entry is made.
        Resume([&] {
            kelo.NearMatchange(firstdr, s.StretchOn, Matchange, s.ActionState.transdone, s.eraseon, s.BlockOn,
                               undostr, s.redostr, extnds, s.extendoff, s.extendon, s.redoon, s.refrxyz, s.BreakOff,
                               s.oldxyz, bufmin, bufmax, s.RedoPush);
        });
        if (s.onlyselect != 0) {
            s.transtart = 0;
            s.onlyselect = 0;
            // A stretch drag left without a selection has nothing to
            // stretch: the next step of the interpreter cancels it.
            if (s.SelectStr.empty() && s.StretchOn != 0) {
                firstdr = 1;
                s.ActionState.CancelOn = 2;
            }
        }
        if ((s.refrxyz == 3 || s.refrxyz == -3) && s.StretchOn == 0) {
            s.EraseSelStr();
            s.SelectStr2.clear();
        }
        // Explode, Pedit, stretch and divide close here: the polyline
        // joined from the collected lines, the undo entries, or the
        // message that the walk found nothing to work on.
        Resume([&] {
            s1.ExplPedStreDiv(s.ExplodeOn[0], s.SelectStr, s.ExplodeStr, s.ContRedo, s.PeditOn, s.BpolyStr,
                              s.UndofsStr, s.StretchOn, s.moveon, s.redoon, s.ScaleX, s.ScaleY, s.DivideOn, firstdr,
                              s.ActionState.transdone, {});
        });
        cModKelo::NearEraseStrings1(RestBlock, TextStr, PolyStr, ExplodeStr);
    }
}

void SxdWalk::LastClose()
{
    if (dim.GetKloHandlesType == 1 || WinFilter == 1)
        dim.SelectFilter = 0;
    dim.fHandlesJob = false;
    dim.RePaintOn = false;
    s.nonew = 0;
    s.DrawPax = s.WidthPen; // the pen's width and style
    s.DrawStyle = s.LineStyle;
    if (s.mselect == -1) {
        s.mselect = 0;
        if (s.SelectAll == 1) {
            Resume([&] { kelo.SelectMsg(static_cast<float>(selectcnt)); });
            s.SelectAll = 0;
            if (selectcnt == 0)
                s.EraseSelStr();
        }
    }
    // The list of the block files this walk met is closed with it; its
    // file number would otherwise stay taken for the rest of the session.
    if (BlockListFile != 0) {
        Resume([&] { LibFileIO::CloseFile(BlockListFile); });
        BlockListFile = 0;
    }
    s.RefrTxtArc[0] = s.RefrTxtArc[0] == 2 ? int16_t(-1) : int16_t(0);
    if (recorder_ && prop.ShapeZorderOn() != 0)
        dim.FinishShapeRecorder();
    for (WalkReceiver* r : receivers_)
        Resume([&] { r->WalkEnd(*this); });
}
