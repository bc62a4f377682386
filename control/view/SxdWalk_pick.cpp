// The pick step of the record walk: clip handles, select all, the pick and
// its outcome, the intersection search and the one-record object snap.
#include "control/view/SxdWalk_pick.h"

#include "control/commands/cModKelo.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/common/LibMath.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_pick.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <stdexcept>

namespace {

constexpr int16_t pickClippos = 0, pickSelpos = 3;
constexpr int32_t ClipRoom = 200; // the clip lists' first size

bool LayerFlag(const std::vector<int16_t>& flags, int16_t layer)
{
    const auto i = static_cast<size_t>(static_cast<uint16_t>(layer));
    return i < flags.size() && flags[i] == 1;
}

} // namespace

void ChoosePickJobs(SxdWalk& w)
{
    if (w.dim.GetClipHandles || w.s.mselect != 0)
        w.AddJob(std::make_unique<PickJob>(w));
}

PickJob::PickJob(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (s.intersecon == 1) {
        CandX1.assign(IntersecMax + 1, 0);
        CandY1.assign(IntersecMax + 1, 0);
        CandX2.assign(IntersecMax + 1, 0);
        CandY2.assign(IntersecMax + 1, 0);
        CandOutline.assign(IntersecMax + 1, std::string());
    }
    if (s.endpointon == 9) {
        // The user snap hands the container the box it was asked with; the
        // segment test replaces the engine's box by the hit segment.
        s.OsnapUserX1 = s.selx1m;
        s.OsnapUserY1 = s.sely1m;
        s.OsnapUserX2 = s.selx2m;
        s.OsnapUserY2 = s.sely2m;
    }
}

WalkExit PickJob::Record(SxdWalk&)
{
    RecordHit = MarkCleared = SecondPass = 0;
    FirstOfRecord = 1;
    return WalkExit::GoOn;
}

void PickJob::WalkEnd(SxdWalk& w)
{
    // The lists keep only the handles found (entry 0 unused).
    if (!w.dim.GetClipHandles)
        return;
    cModSxd& s = w.s;
    const size_t n = ClipCount > 0 ? static_cast<size_t>(ClipCount) + 1 : 0;
    s.ClipHandles.resize(n, 0);
    s.zOrder.resize(n, 0);
}

void PickJob::Mark(SxdWalk& w, int16_t offset, int16_t value)
{
    const uint32_t position = static_cast<uint32_t>(w.RecBase) + static_cast<uint32_t>(offset);
    if (position < 1 || position > 65535)
        throw rt::Error(9, "walk: position outside the page");
    if (offset == pickClippos)
        w.ClipMarked = true;
    try {
        prgNew1::BytePutMidArrMark(w.drawtrans, std::span<uint8_t>(w.s.sxdarr), static_cast<int16_t>(position),
                                   value);
    } catch (const std::out_of_range& e) {
        throw rt::Error(9, QString::fromUtf8(e.what()));
    }
}

WalkExit PickJob::Segment(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (!w.dim.GetClipHandles && s.mselect == 0)
        return WalkExit::GoOn; // the jobs on selected records take it
    if (s.ExtentsOn != 0 || w.dim.RePaintOn)
        return WalkExit::GoOn; // the extents walk and the repaint path come first
    if (w.Visible == 0)
        return WalkExit::NextRecord;
    if (w.dim.GetClipHandles)
        return ClipJob(w);
    if (s.mselect == -1)
        return SelectAll(w);
    return Pick(w);
}

// ---- Clip handles --------------------------------------------------------------------------------

void PickJob::Append(SxdWalk& w, int32_t z)
{
    if (!w.dim.GetClipHandles)
        return;
    cModSxd& s = w.s;
    if (ClipCount == 0) {
        s.ClipHandles.resize(ClipRoom + 1, 0);
        s.zOrder.resize(ClipRoom + 1, 0);
    }
    ++ClipCount;
    if (ClipCount > ClipRoom) {
        s.ClipHandles.resize(static_cast<size_t>(ClipCount) + 1, 0);
        s.zOrder.resize(static_cast<size_t>(ClipCount) + 1, 0);
    }
    s.ClipHandles[static_cast<size_t>(ClipCount)] = w.RecHandle;
    s.zOrder[static_cast<size_t>(ClipCount)] = z;
}

WalkExit PickJob::ClipJob(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (w.IsShape == 1) {
        s.mselect = 0;
        if (w.ShapeCount > 0 &&
            prgSxd4::ShapeInSelectWindow(w.ShapeFill, w.ShapeType, s.selx1m, s.sely1m, s.selx2m, s.sely2m, 0, 0, 0,
                                         static_cast<int16_t>(w.ShapeCount), w.ShapeX, w.ShapeY, w.ShapeFill.iType,
                                         w.in.klIndex()))
            Append(w, w.ShapeFill.zOrder);
        return WalkExit::NextRecord;
    }
    if (w.is_block == 1) {
        s.mselect = 1;
        BlockLikeTest(w);
        // A cache entry, an ellipse or a text answers a hit with -2; an
        // insert walked through its block file answers it by taking the pick.
        if (w.TestColour == -2 || s.mselect == 0)
            Append(w, 0);
        w.TestColour = w.ItemColor;
        s.mselect = 0;
        return WalkExit::NextRecord;
    }
    s.mselect = 0;
    cGeomLib local;
    cGeomLib* geom = w.in.Parts().GeomLib;
    if (!geom)
        geom = &local;
    int16_t hit = 0;
    geom->SegmentsCross(s.selx1m, s.sely1m, s.selx2m, s.sely2m, w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], 1, hit);
    if (hit == -1 && s.SxdSelectLine(w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], w.ItemColor)) {
        Append(w, 0);
        return WalkExit::NextRecord;
    }
    return WalkExit::NextSegment;
}

// ---- Select all ----------------------------------------------------------------------------------

WalkExit PickJob::SelectAll(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (LayerFlag(s.LayerOff, w.ItemLayer) || LayerFlag(s.LayerLock, w.ItemLayer)) {
        w.DrawByKind(w.ItemColor);
        return WalkExit::NextSegment;
    }
    Mark(w, pickSelpos, 1);
    if (FirstOfRecord == 1) {
        ++w.selectcnt; // a record counts once, whatever its segments
        FirstOfRecord = 0;
    }
    w.DrawByKind(s.SelPoi);
    return WalkExit::NextSegment;
}

// ---- Pick ------------------------------------------------------------------------------------------

void PickJob::EllipseOf(SxdWalk& w, float& cx, float& cy, float& rx, float& ry, int16_t& trans, LibMath::Matrix& m)
{
    cx = w.DefPts[0][1];
    cy = w.DefPts[0][2];
    rx = w.DefPts[1][1];
    ry = w.DefPts[1][2];
    m = LibMath::Matrix(3, 3);
    int16_t dim3 = 0, ok = 0;
    trans = 0;
    w.s2.GetBlockTrans(w.trans_bl, m, dim3, trans, w.s.BLKlen, ok);
    if (ok == 0)
        trans = 0;
}

void PickJob::BlockLikeTest(SxdWalk& w)
{
    w.TestColour = -1;
    if (w.ItemKind != 5) {
        w.DrawByKind(-1); // inserts and texts: the block-like drawing tests them
        return;
    }
    // An ellipse or arc is tested by the ellipse painter on its outline.
    cModSxd& s = w.s;
    w.s2.passelxym(s.selx1m, s.selx2m, s.sely1m, s.sely2m, s.OnlyCircleOn);
    float cx = 0, cy = 0, rx = 0, ry = 0;
    int16_t trans = 0;
    LibMath::Matrix m;
    EllipseOf(w, cx, cy, rx, ry, trans, m);
    float ex1 = w.DefPts[2][1], ey1 = w.DefPts[2][2], ex2 = w.DefPts[3][1], ey2 = w.DefPts[3][2];
    float bx1 = w.xyz1[1], by1 = w.xyz1[2], bx2 = w.xyz1[4], by2 = w.xyz1[5];
    int16_t atr = -1, pax = s.DrawPax, style = s.DrawStyle, range = 0, divide = 0, dxf = 0;
    w.s2.SxdEllipse(cx, cy, rx, ry, ex1, ey1, ex2, ey2, atr, pax, style, bx1, by1, bx2, by2, trans, m, range, divide,
                    dxf, w.PropArr, std::string());
    if (atr == -2) {
        w.TestColour = -2;
        s.mselect = 0;
    }
}

WalkExit PickJob::Pick(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (w.is_text == 1 && s.selecton == 1 && s.endpointon != 9)
        return WalkExit::NextRecord;
    if (s.OnlyPointOn == 1 && w.ItemKind != 1 && w.ItemKind != 4)
        return WalkExit::NextRecord;
    if (s.OnlyCircleOn == 1 && w.ItemKind != 5 && w.ItemKind != 4)
        return WalkExit::NextRecord;

    if (w.IsShape == 1) {
        if (w.ShapeCount > 0 &&
            prgSxd4::ShapeInSelectWindow(w.ShapeFill, w.ShapeType, s.selx1m, s.sely1m, s.selx2m, s.sely2m,
                                         s.intersecon, s.endpointon, s.inwinsel, static_cast<int16_t>(w.ShapeCount),
                                         w.ShapeX, w.ShapeY, w.ShapeFill.iType, w.in.klIndex()))
            s.mselect = 0;
    } else if (w.IsXpl == 1) {
        for (int32_t i = 1; i < w.XplUb; ++i) {
            const auto a = static_cast<size_t>(i), b = a + 1;
            if (s.SxdSelectLine(w.XplX[a], w.XplY[a], w.XplX[b], w.XplY[b], w.ItemColor)) {
                // The segment hit is the one in hand from here on.
                w.xyz1 = {0, w.XplX[a], w.XplY[a], w.XplZ[a], w.XplX[b], w.XplY[b], w.XplZ[b]};
                s.mselect = 0;
                break;
            }
        }
    } else if (w.is_block == 1) {
        BlockLikeTest(w);
        w.TestColour = w.ItemColor;
    } else if (w.IsExternal == 1) {
        int32_t segment = 0;
        if (prgSxd4::SelectExternalLines(s.inwinsel, w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, segment, w.in.klIndex()))
            s.mselect = 0;
    } else {
        s.SxdSelectLine(w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], w.ItemColor);
    }

    if (s.intersecon != 0) {
        if (s.mselect == 0)
            return Intersection(w);
        return WalkExit::NextSegment;
    }
    return Outcome(w);
}

WalkExit PickJob::Outcome(SxdWalk& w)
{
    cModSxd& s = w.s;
    int16_t C = s.SelPoi;
    if (s.SelectAdd != 1) {
        C = w.ItemColor;
        s.SelText.clear();
    }
    if (SecondPass == 1) {
        if (C == s.SelPoi)
            w.DrawByKind(s.BakRnd);
        w.DrawByKind(C);
        s.mselect = 1;
        return WalkExit::NextSegment;
    }
    if (PickHits == 1 && s.selecton == 2) {
        // A point pick takes only the first record it meets.
        Mark(w, pickClippos, 0);
        s.mselect = 1;
        return WalkExit::NextRecord;
    }
    const bool boundary = s.extendon == 1 || s.extendon == 2;
    if (s.mselect != 0) {
        if (!boundary && s.selecton > 1 && (w.ItemKind == 2 || RecordHit == 0)) {
            Mark(w, pickClippos, 0);
            MarkCleared = 1;
        }
        return WalkExit::NextSegment;
    }
    // A hit.
    const float x1 = w.xyz1[1], y1 = w.xyz1[2], x2 = w.xyz1[4], y2 = w.xyz1[5];
    if (s.extendon == 2 && w.ItemKind != 2) {
        s.mselect = 1; // trim cuts lines only
        return WalkExit::NextSegment;
    }
    if (s.SelectAdd == 1) {
        w.dim.KindSelected = w.ItemKind;
        if (w.dim.KindSelected == 2) {
            s.TmpX1 = x1;
            s.TmpY1 = y1;
            s.TmpX2 = x2;
            s.TmpY2 = y2;
        }
    }
    if (w.ItemKind == 2 && s.selecton == 2)
        cModKelo::NearSelct2(s.flcnt, s.firstff, static_cast<int16_t>(w.PageNo), w.RecPos, s.fletx1, s.flety1,
                             s.fletx2, s.flety2, s.selxc, s.selyc, s.flx11, s.fly11, s.flx12, s.fly12, s.flx21,
                             s.fly21, s.flx22, s.fly22, x1, y1, x2, y2);
    if (boundary) {
        s.extstr = LibMath::PackSingles4(w.in.Parts().Conversion(), x1, y1, x2, y2);
        w.selectcnt = 1;
        w.drawtrans = 1;
        return WalkExit::EndOfWalk;
    }
    if (s.selecton == 1) {
        OneRecordSnap(w);
        w.drawtrans = 1;
        return WalkExit::EndOfWalk;
    }
    int16_t mark = 1;
    bool selected = false;
    if (!s.SelectStr.empty()) {
        w.SelIndex = 0;
        w.SelectionTest();
        selected = w.SelIndex != 0;
    }
    if (s.selecton == 2 && ((selected && s.SelectAdd == 1) || (!selected && s.SelectAdd == 0)))
        mark = 0;
    if (w.ItemKind == 2 || MarkCleared == 1)
        Mark(w, pickClippos, mark);
    // The page's selection rebuild adds only records whose selection byte
    // is 0 and removes only those whose byte is 1; dropping the selection
    // string leaves the bytes as they were, so a record once selected would
    // never be taken again. The byte is made to say what the string says.
    if (mark == 1)
        Mark(w, pickSelpos, selected ? 1 : 0);
    s.mselect = 1; // later records are still tested
    if (mark == 0 && s.selecton == 2)
        return WalkExit::NextRecord;
    if (s.SelectAdd == 1)
        w.dim.LastSelectHandle = w.RecHandle;
    ++PickHits;
    RecordHit = 1;
    if (w.ItemKind == 3 && s.inwinsel == 0) {
        // A polyline taken by a window with the item filter is walked once
        // more, so that all of its segments show selected.
        if (w.WinFilter == 1 && SecondPass == 0) {
            SecondPass = 1;
            w.RestartSegments = true;
        }
        return WalkExit::EndOfRecord;
    }
    if (C == s.SelPoi)
        w.DrawByKind(s.BakRnd);
    w.DrawByKind(C);
    return WalkExit::NextSegment;
}

// ---- Object snap ----------------------------------------------------------------------------------

WalkExit PickJob::Intersection(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (s.intersecoff == 1 && w.ItemKind == 4) {
        w.drawtrans = 1;
        return WalkExit::EndOfWalk;
    }
    ++CandCount;
    if (CandCount > IntersecMax) {
        w.drawtrans = 1; // too many candidates: no snap point
        return WalkExit::EndOfWalk;
    }
    const auto k = static_cast<size_t>(CandCount);
    if (w.ItemKind == 5) {
        float cx = 0, cy = 0, rx = 0, ry = 0;
        int16_t trans = 0;
        LibMath::Matrix m;
        EllipseOf(w, cx, cy, rx, ry, trans, m);
        w.kelo.MiniNearExpEllipse(0, s.mselect, CandOutline[k], cx, cy, rx, ry, trans, m, OutlineCount, w.PropArr,
                                  std::string());
    }
    if (w.IsShape == 1) {
        --CandCount;
        prgSxd4::PickPolylineSegments(w.ShapeFill, static_cast<int16_t>(w.ShapeCount), w.ShapeX, w.ShapeY,
                                      IntersecMax, CandCount, CandX1, CandY1, CandX2, CandY2, w.in.klIndex());
    } else if (w.IsExternal == 1) {
        --CandCount;
        prgSxd4::PickExternalLines(w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, IntersecMax, CandCount, CandX1, CandY1,
                                   CandX2, CandY2, w.in.klIndex());
    } else {
        CandX1[k] = s.icx1;
        CandY1[k] = s.icy1;
        CandX2[k] = s.icx2;
        CandY2[k] = s.icy2;
    }
    if (!s.SelectStr.empty() && s.BreakOn == 1) {
        w.SelIndex = 0;
        w.SelectionTest();
        if (w.SelIndex != 0)
            SelCand = CandCount;
    }
    float x = 0, y = 0;
    int16_t result = 0, other = 0;
    w.kelo.InterSectionNear(CandX1, CandY1, CandX2, CandY2, CandOutline, CandCount, OutlineCount, x, y, result,
                            other, s.selx1m, s.selx2m, s.sely1m, s.sely2m);
    // During a break only a crossing with the line being broken counts.
    if (result == 2 && (s.BreakOn != 1 || SelCand == other || SelCand == CandCount)) {
        s.selx1m = x;
        s.sely1m = y;
        s.intersecoff = 1;
        w.drawtrans = 1;
        return WalkExit::EndOfWalk;
    }
    s.mselect = 1;
    return WalkExit::NextSegment;
}

void PickJob::OneRecordSnap(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (s.endpointon == 9) {
        // A record without a handle raises nothing: the box stays as the
        // segment test left it rather than snapping to the outputs' (0, 0).
        int32_t handle = w.RecHandle;
        if (handle == 0)
            return;
        float NewX = 0, NewY = 0;
        bool fNoResult = false;
        w.in.Events().RaiseEventUserOsnap(handle, s.OsnapUserX1, s.OsnapUserY1, s.OsnapUserX2, s.OsnapUserY2, NewX,
                                          NewY, fNoResult);
        if (!fNoResult) {
            s.selx1m = NewX;
            s.sely1m = NewY;
        }
        return;
    }
    if (w.ItemKind != 5)
        return; // the segment test put the hit segment into the box
    if (s.endpointon == 2) {
        s.selx1m = w.xyz1[1];
        s.sely1m = w.xyz1[2];
        s.selx2m = w.xyz1[4];
        s.sely2m = w.xyz1[5];
    } else if (s.endpointon == 1 || s.endpointon == 3) {
        float cx = 0, cy = 0, rx = 0, ry = 0;
        int16_t trans = 0;
        LibMath::Matrix m;
        EllipseOf(w, cx, cy, rx, ry, trans, m);
        w.kelo.SelectMthNear1(s.selx1m, s.sely1m, s.selx2m, s.sely2m, s.selxc, s.selyc, w.SavedBox[0],
                              w.SavedBox[1], w.SavedBox[2], w.SavedBox[3], s.mselect, cx, cy, rx, ry, trans, m,
                              OutlineCount, w.PropArr);
    }
}

// ---- The clip lists ---------------------------------------------------------------------------------

void cModSxd::GetClipHandlesArr(std::vector<int32_t>& handles, std::vector<int32_t>& zOrders)
{
    handles = ClipHandles;
    zOrders = zOrder;
}

void cModSxd::EraseClipHandlesArr()
{
    ClipHandles.clear();
    zOrder.clear();
}
