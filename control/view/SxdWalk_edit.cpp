// The walk's jobs on selected records that change or preview them: the
// extend, trim, fillet, break and restore passes over lines; the drag
// preview and the copy of the selection; Pedit, Divide, Explode, Measure and
// the vertex selection; and the closing step of every record while one of
// them runs, which transforms the selection (move, rotate, mirror, scale,
// stretch, a given matrix) or draws the record by kind.
//
// Records written while a record is treated (explode lines, divide marks)
// go to the store's last page; the walk's page is swapped back before the
// record ends. A record an explode replaces is marked erased only after all
// that replaces it was written: a refused write keeps it visible, and what
// was written stays in the explode range, so one undo removes it.
#include "control/view/SxdWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_pick.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <array>
#include <memory>

namespace {

constexpr uint16_t EditStartPos = 22;
constexpr int16_t editVisPos = 1;
constexpr int16_t PreviewLimit = 250;
constexpr int32_t MaxChanged = 300; // lines one pass walk changes

// The ten values of the engine's current pen.
struct Pen {
    int16_t layer = 0, colour = 0, width = 0, style = 0, point = 0, ptype = 0, drawPax = 0, drawStyle = 0;
    float elevation = 0, height = 0;
    void Get(cModSxd& s)
    {
        s.GetPalette1(layer, colour, width, style, elevation, height, point, ptype, drawPax, drawStyle);
    }
    void Set(cModSxd& s) const
    {
        s.SetPalette1(layer, colour, width, style, elevation, height, point, ptype, drawPax, drawStyle);
    }
};

// Saves the pen into saved and sets it from the record in hand.
void SetPenFromRecord(SxdWalk& w, Pen& saved)
{
    saved.Get(w.s);
    w.s.SetPalette1(w.ItemLayer, w.ItemColor, w.s.DrawPax, w.s.DrawStyle, w.zstathm[0], w.zstathm[1], saved.point,
                    saved.ptype, w.s.DrawPax, w.s.DrawStyle);
}

std::string Pack4(SxdWalk& w, float a, float b, float c, float d)
{
    return LibMath::PackSingles4(w.in.Parts().Conversion(), a, b, c, d);
}

// The 0-based index of the name field of a block-like record in the page.
size_t BlockNamePos(SxdWalk& w)
{
    const uint32_t base = static_cast<uint32_t>(w.RecBase) + EditStartPos;
    if (w.ItemKind == 4)
        return base + 24;
    if (w.ItemKind == 5)
        return base + 72;
    const uint32_t sep = base + 108;
    if (sep + 1 > w.s.sxdarr.size())
        throw rt::Error(9, "walk: text part outside the page");
    const uint16_t L = static_cast<uint16_t>(w.s.sxdarr[sep - 1] | w.s.sxdarr[sep] << 8);
    return sep + 2u + L;
}

void MarkErased(SxdWalk& w)
{
    if (static_cast<size_t>(w.RecBase) + editVisPos > w.s.sxdarr.size())
        throw rt::Error(9, "walk: record outside the page");
    prgNew1::BytePutMidArrMark(w.drawtrans, w.s.sxdarr, static_cast<int16_t>(w.RecBase + editVisPos), 0);
}

// Overwrites the record's address in a list selection with code 0.
void BlankAddress(SxdWalk& w)
{
    if (w.AllSel != 0 || w.SelIndex < 1)
        return;
    const size_t at = static_cast<size_t>(w.SelIndex - 1) * static_cast<size_t>(w.llnff);
    if (at + static_cast<size_t>(w.llnff) <= w.s.SelectStr.size())
        w.s.SelectStr.replace(at, static_cast<size_t>(w.llnff), static_cast<size_t>(w.llnff), '\0');
}

void XplBox(SxdWalk& w, int16_t colour)
{
    SxdLinks& l = w.s.Links();
    const float x1 = w.xyz1[1], y1 = w.xyz1[2], x2 = w.xyz1[4], y2 = w.xyz1[5];
    l.SxdLine(x1, y1, x1, y2, colour);
    l.SxdLine(x1, y2, x2, y2, colour);
    l.SxdLine(x2, y2, x2, y1, colour);
    l.SxdLine(x2, y1, x1, y1, colour);
}

// ---- Extend, trim, fillet, break and restore ---------------------------------------------------

class LinePassJob : public WalkReceiver {
public:
    explicit LinePassJob(SxdWalk& w);
    WalkExit Segment(SxdWalk& w) override;
    void WalkEnd(SxdWalk& w) override;

private:
    void Cut(SxdWalk& w);
    float ix1 = 0, iy1 = 0, ix2 = 0, iy2 = 0;
    std::string &extnds, &undostr; // the walk's
    Pen saved_;
    bool penSet_ = false;
    float z1_ = 0, z2_ = 0;
    std::vector<std::string> props_;
    bool cutWalk_ = false;
};

LinePassJob::LinePassJob(SxdWalk& w) : extnds(w.extnds), undostr(w.undostr)
{
    cModSxd& s = w.s;
    cutWalk_ = s.refrxyz == 3;
    if (s.extendoff == 1 && s.extendon != 0)
        w.kelo.NearExtendixiy(s.extstr, ix1, iy1, ix2, iy2, s.chx1, s.chy1, s.chx2, s.chy2, s.olddxy1, s.olddxy2,
                              w.ze);
}

WalkExit LinePassJob::Segment(SxdWalk& w)
{
    cModSxd& s = w.s;
    w.SelIndex = 0;
    if (!s.SelectStr.empty())
        w.SelectionTest();
    if (w.SelIndex <= 0)
        return WalkExit::GoOn;
    // Lines and points only; polylines only while trim runs.
    if (w.IsShape || w.IsExternal || w.is_block || (w.is_line == 2 && s.extendon != 2) || s.refrxyz == -3 ||
        w.AllSel == 2 || w.ItemKind == 9)
        return WalkExit::NextRecord;
    // The first 300 are changed; the message tells once that the rest are not.
    if (w.firstdr >= MaxChanged) {
        if (w.firstdr == MaxChanged)
            s.Links().ShowMessage(13);
        ++w.firstdr;
        return WalkExit::NextSegment;
    }
    SxdLinks& links = s.Links();
    float Changed = 0;
    auto& v = w.xyz1;
    const std::array<float, 4> OldSeg{v[1], v[2], v[4], v[5]};
    cGeomLib g;
    if (s.refrxyz == 1) {
        if (w.firstdr == 0)
            undostr.clear();
        w.kelo.NearRefrxyz1(v.data(), s.BakRnd, s.oldxyz, w.SelIndex, w.ItemColor, Changed);
        w.WriteBack();
        ++w.firstdr;
    } else if (s.refrxyz == 3) {
        Cut(w);
        return WalkExit::NextSegment;
    } else if (s.refrxyz == 2) {
        ++w.firstdr;
        if (w.firstdr == 1) {
            float t = 0;
            g.FilletLines(s.flx11, s.fly11, s.flx12, s.fly12, s.fletx1, s.flety1, s.flx21, s.fly21, s.flx22, s.fly22,
                          s.fletx2, s.flety2, t);
            if (t == -1) {
                Changed = 1;
                ++s.extcnt;
            }
            undostr.clear();
        }
        Changed = s.extcnt != 0 && w.firstdr < 3 && (w.SelIndex == 1 || w.SelIndex == 2) ? 1.0f : 0.0f;
        if (Changed == 1) {
            links.SxdLine(v[1], v[2], v[4], v[5], s.BakRnd);
            if (w.SelIndex == 1) {
                v[1] = s.flx11, v[2] = s.fly11, v[4] = s.flx12, v[5] = s.fly12;
            } else {
                v[1] = s.flx21, v[2] = s.fly21, v[4] = s.flx22, v[5] = s.fly22;
            }
            links.SxdLine(v[1], v[2], v[4], v[5], w.ItemColor);
            w.WriteBack();
        }
    } else if (s.extendon == 1) {
        float t = 0;
        g.ExtendToSegment(v[1], v[2], v[4], v[5], ix1, iy1, ix2, iy2, t);
        if (t == -1)
            Changed = 1;
    } else if (s.extendon == 2) {
        float cx1 = ix1, cy1 = iy1, cx2 = ix2, cy2 = iy2, t = 0;
        g.TrimAtSegment(cx1, cy1, cx2, cy2, v[1], v[2], v[4], v[5], s.fletx1, s.flety1, t);
        if (t == -1) {
            Changed = 1;
            cModSxd1::NearTrimLines(cx1, cy1, cx2, cy2, ix1, iy1, ix2, iy2, s.olddxy1, s.olddxy2, s.chx1, s.chy1,
                                    s.chx2, s.chy2);
        }
    }
    if (Changed != 1)
        return WalkExit::NextSegment;
    if (s.refrxyz == 0) {
        if (s.extendon == 1) {
            links.SxdLine(OldSeg[0], OldSeg[1], OldSeg[2], OldSeg[3], s.BakRnd);
            w.WriteBack();
            links.SxdLine(v[1], v[2], v[4], v[5], s.SelPoi);
        }
        if (w.firstdr == 0)
            undostr.clear();
        ++s.extcnt;
        ++w.firstdr;
    }
    if (s.refrxyz == 0 && s.extendon == 2) {
        // The entry restores the line to trim; the cut walk that follows
        // takes the nearest cut points.
        extnds = s.firstff;
        s.flx21 = s.chx1, s.fly21 = s.chy1, s.flx22 = s.chx2, s.fly22 = s.chy2;
        undostr = Pack4(w, s.flx11, s.fly11, s.flx12, s.fly12);
    } else {
        const size_t at = static_cast<size_t>(w.SelIndex - 1) * 3;
        if (at + 3 <= s.SelectStr.size())
            w.s2.addinselstr(extnds, std::string_view(s.SelectStr).substr(at, 3), w.bufmin, w.bufmax);
        w.s2.addinselstr(undostr, Pack4(w, OldSeg[0], OldSeg[1], OldSeg[2], OldSeg[3]), w.bufmin, w.bufmax);
    }
    return WalkExit::NextSegment;
}

void LinePassJob::Cut(SxdWalk& w)
{
    cModSxd& s = w.s;
    SxdLinks& links = s.Links();
    auto& v = w.xyz1;
    links.SxdLine(v[1], v[2], v[4], v[5], s.BakRnd);
    const bool first = s.olddxy1 != w.ze, second = s.olddxy2 != w.ze;
    if (first && second) {
        if (s.BreakOff == 1) {
            extnds = s.SelectStr;
            w.firstdr = 1;
            undostr = Pack4(w, v[1], v[2], v[4], v[5]);
        }
        // The kept first piece runs from the line start to the nearer cut.
        float f = 0;
        cGeomLib().PointOnSegment(v[1], v[2], s.flx22, s.fly22, s.flx21, s.fly21, f);
        if (f != 1) {
            std::swap(s.flx21, s.flx22);
            std::swap(s.fly21, s.fly22);
        }
        s.ExtBoxX1 = s.flx22, s.ExtBoxY1 = s.fly22, s.ExtBoxX2 = v[4], s.ExtBoxY2 = v[5];
        v[4] = s.flx21;
        v[5] = s.fly21;
        s.refrxyz = -3;
        z1_ = v[3];
        z2_ = v[6];
        props_ = w.PropArr;
        if (!penSet_) {
            SetPenFromRecord(w, saved_);
            penSet_ = true;
        }
        links.SxdLine(s.ExtBoxX1, s.ExtBoxY1, s.ExtBoxX2, s.ExtBoxY2, w.ItemColor);
        // A break from the line's start leaves nothing before the first cut:
        // the line keeps the part after the second instead of becoming a
        // line of no length, and no piece is added.
        const bool rest = s.ExtBoxX1 != s.ExtBoxX2 || s.ExtBoxY1 != s.ExtBoxY2;
        if (s.BreakOff == 1 && v[1] == v[4] && v[2] == v[5] && rest) {
            v[1] = s.ExtBoxX1, v[2] = s.ExtBoxY1, v[4] = s.ExtBoxX2, v[5] = s.ExtBoxY2;
            s.ExtBoxX1 = s.ExtBoxX2, s.ExtBoxY1 = s.ExtBoxY2;
        }
    } else if (first) {
        v[1] = s.flx21;
        v[2] = s.fly21;
    } else if (second) {
        v[4] = s.flx22;
        v[5] = s.fly22;
    }
    links.SxdLine(v[1], v[2], v[4], v[5], w.ItemColor);
    w.WriteBack();
}

void LinePassJob::WalkEnd(SxdWalk& w)
{
    cModSxd& s = w.s;
    // The walk's end made the kind-13 entry of the pass (NearMatchange).
    if (s.refrxyz == -3) {
        const bool piece = s.ExtBoxX1 != s.ExtBoxX2 || s.ExtBoxY1 != s.ExtBoxY2;
        if (s.extendon == 2 || (s.BreakOff == 1 && piece))
            w.s1.NewDrawLine(-3, s.ExtBoxX1, s.ExtBoxY1, z1_, s.ExtBoxX2, s.ExtBoxY2, z2_, props_, false);
        s.refrxyz = 0;
    }
    if (penSet_) {
        saved_.Set(s);
        s.DrawPax = s.WidthPen;
        s.DrawStyle = s.LineStyle;
    }
    if (cutWalk_ && s.StretchOn == 0) {
        // After a cut the picked line and the count are spent.
        s.firstff.clear();
        s.extcnt = 0;
    }
}

// ---- Selected records: preview, copy, edit commands and the closing step ------------------------

class SelectionJob : public WalkReceiver {
public:
    explicit SelectionJob(SxdWalk& w);
    WalkExit Segment(SxdWalk& w) override;
    void RecordEnd(SxdWalk& w) override;

private:
    WalkExit Preview(SxdWalk& w, int16_t& C);
    WalkExit PreviewTail(SxdWalk& w, int16_t& C);
    WalkExit Edit(SxdWalk& w, int16_t& C);
    WalkExit Explode(SxdWalk& w, int16_t& C);
    WalkExit Closing(SxdWalk& w, int16_t C);
    WalkExit EndOfRecord(SxdWalk& w);
    void Consume(SxdWalk& w, int16_t& C, bool markNow);
    void SwapToLast(SxdWalk& w);
    void SwapBackNow(SxdWalk& w);
    bool WroteLine(SxdWalk& w, float x1, float y1, float z1, float x2, float y2, float z2);

    int16_t MatrixBuilt = 0, MatrixOk = 1, ProductOk = 1;
    int16_t PreviewCount = 0, CopySeen = 0, EraseCount = 0;
    int16_t SwapBack = 0, Zread = 1;
    int32_t RecordSeen = -1; // RecPos of the record the per-record values belong to
    int32_t PageSeen = -1;
    bool markAtEnd_ = false, writeFailed_ = false, firstVertexPoly_ = true;
    std::string rangeBefore_;
    LibMath::Matrix BLKT2 = LibMath::Matrix(3, 3);
    int16_t BLKdim3 = 3, BLKtrans = 0;
};

SelectionJob::SelectionJob(SxdWalk&) {}

bool SelectionJob::WroteLine(SxdWalk& w, float x1, float y1, float z1, float x2, float y2, float z2)
{
    const std::string before = w.s.LastRec;
    const float pages = w.s.aasxdar, next = w.s.objpoi;
    w.s1.NewDrawLine(0, x1, y1, z1, x2, y2, z2, w.PropArr, false);
    // A refused record leaves the last address and the free position as they were.
    const bool wrote = w.s.LastRec != before || w.s.aasxdar != pages || w.s.objpoi != next;
    if (!wrote) {
        writeFailed_ = true;
        return false;
    }
    cModSxd1::MakeExplodeStr(w.s.ExplodeStr, w.s.LastRec);
    return true;
}

void SelectionJob::SwapToLast(SxdWalk& w)
{
    SwapBack = 1;
    w.SwapToLastPage();
}

void SelectionJob::SwapBackNow(SxdWalk& w)
{
    if (SwapBack != 1)
        return;
    SwapBack = 0;
    w.SwapBackToWalkedPage();
}

WalkExit SelectionJob::EndOfRecord(SxdWalk& w)
{
    SwapBackNow(w);
    return WalkExit::NextSegment;
}

void SelectionJob::RecordEnd(SxdWalk& w)
{
    SwapBackNow(w);
    if (markAtEnd_) {
        markAtEnd_ = false;
        // Everything that replaces the record was written: it goes.
        if (!writeFailed_)
            MarkErased(w);
    }
    writeFailed_ = false;
}

void SelectionJob::Consume(SxdWalk& w, int16_t& C, bool markNow)
{
    cModSxd& s = w.s;
    if (w.AllSel == 2) {
        ++EraseCount;
        int16_t add = 1;
        w.kelo.AddDelEraseSel(add, s.SelectAllPoi, EraseCount, static_cast<int16_t>(w.PageNo),
                              w.RecPos);
    }
    C = s.ColorPenIndex;
    s.DrawPax = s.WidthPen;
    s.DrawStyle = s.LineStyle;
    if (markNow)
        MarkErased(w);
    else
        markAtEnd_ = true;
}

WalkExit SelectionJob::Segment(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (w.dim.RePaintOn || s.ExtentsOn != 0)
        return WalkExit::GoOn;
    if (PageSeen != w.PageNo || RecordSeen != w.RecPos) {
        PageSeen = w.PageNo;
        RecordSeen = w.RecPos;
        Zread = 1;
    }
    int16_t C = w.ItemColor;
    w.SelIndex = 0;
    if (!s.SelectStr.empty())
        w.SelectionTest();
    if (w.SelIndex > 0) {
        const WalkExit e = s.onlyselect != 0 ? Preview(w, C) : Edit(w, C);
        if (e != WalkExit::GoOn)
            return e;
    }
    return Closing(w, C);
}

// ---- Drag preview and copy ------------------------------------------------------------------------

WalkExit SelectionJob::Preview(SxdWalk& w, int16_t& C)
{
    cModSxd& s = w.s;
    // A stretch leaves what it cannot stretch alone.
    if (s.StretchOn != 0 && s.moveon == 1 && (w.is_block == 1 || w.is_line == 2 || w.AllSel == 2)) {
        BlankAddress(w);
        w.DrawByKind(C);
        return EndOfRecord(w);
    }
    if (s.onlyselect == 1) {
        ++PreviewCount;
        if (s.moveon == 1 || s.scaleon == 1 || s.rotateon == 1) {
            if (s.transtart == 1) {
                // Capture phase: the painters append to the memory lines.
                if (PreviewCount == 1) {
                    if (cMemStream* cache = w.in.Parts().RedrawMem)
                        cache->DeleteAllData();
                    w.s2.EraseMemLines();
                    s.where = 2;
                    int16_t op = 0, atr = 0;
                    float a = 0, b = 0, c = 0, d = 0;
                    w.s2.ShowMemLines(op, a, b, c, d, atr, w.mat2d, s.horind, s.minscrx, s.minscry, s.synt);
                }
                if (w.IsShape == 1 || w.is_block == 1)
                    w.DrawByKind(s.BakRnd);
                else if (w.IsXpl == 1)
                    XplBox(w, s.BakRnd);
                else
                    s.Links().SxdLine(w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], s.BakRnd);
                w.drawtrans = 0;
                return EndOfRecord(w);
            }
            if (PreviewCount > PreviewLimit)
                return EndOfRecord(w);
        } else if (PreviewCount > PreviewLimit) {
            w.drawtrans = 1; // the page is written back at its end
            return WalkExit::EndOfWalk;
        }
        C = s.Stclr;
        return PreviewTail(w, C);
    }
    if (s.onlyselect == 2) {
        ++CopySeen;
        const bool rewrite = w.dim.SetProperty;
        if (rewrite && CopySeen == 1) {
            // A property rewrite is undone as one erase of the selection.
            w.s1.PutUndoString(1, s.SelectStr, s.ContRedo);
        }
        if (s.StayOld == 1) {
            // The copy stays where the record is; the record itself goes
            // on to the transformation.
            const float kx = s.x1dist, ky = s.y1dist;
            s.x1dist = 0;
            s.y1dist = 0;
            w.RecordCopy(C);
            if (w.is_line == 1)
                w.CommitCopy();
            s.x1dist = kx;
            s.y1dist = ky;
        }
        if (s.TranformOn == 1 || s.moveon == 1 || s.scaleon == 1 || s.rotateon == 1 || s.mirroron == 1) {
            if (s.moveon == 1) {
                s.ScaleX = s.x1dist;
                s.ScaleY = s.y1dist;
            }
            return WalkExit::GoOn; // the transformation step moves the record
        }
        if (s.OffsetOn == 1 && (w.is_line == 2 || w.is_block == 1 || w.IsShape == 1)) {
            w.DrawByKind(w.ItemColor);
            return EndOfRecord(w);
        }
        if (w.is_block == 1) {
            w.DrawByKind(w.ItemColor);
            C = s.BakRnd;
            w.TestColour = s.MultiOn == 1 || rewrite ? w.ItemColor : s.SelPoi; // the copy's look
        } else {
            if (w.IsXpl == 1 || w.IsShape == 1) {
                w.DrawByKind(w.ItemColor);
            } else {
                if (rewrite) // the look before the property change goes
                    s.Links().SxdLine(w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], s.BakRnd);
                s.Links().SxdLine(w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], w.ItemColor);
            }
            C = s.MultiOn == 1 || w.dim.SetProperty ? w.ItemColor : s.SelPoi;
        }
        w.RecordCopy(C);
        // The copy with the new properties replaces the record; the copy's
        // commit puts it back when the copy was left out.
        if (rewrite)
            MarkErased(w);
    }
    return PreviewTail(w, C);
}

WalkExit SelectionJob::PreviewTail(SxdWalk& w, int16_t& C)
{
    cModSxd& s = w.s;
    // What the tail draws is shown: the capture of an earlier walk ends
    // here for every preview, a stretch's too, which draws no list and
    // would otherwise keep every later line off the window.
    if (s.where == 2)
        s.where = 0;
    if (s.scaleon == 1 || s.rotateon == 1 || s.TranformOn == 1 || (s.StretchOn == 0 && s.moveon == 1)) {
        bool draw = true;
        if (s.scaleon == 1 || s.rotateon == 1 || s.TranformOn == 1) {
            w.s1.GetSxdTransFormation(MatrixBuilt, MatrixOk, s.rotateon, 0, s.scaleon, 0, s.theta, s.RotX, s.RotY,
                                      s.mirX1, s.mirY1, s.mirX2, s.mirY2, s.ScaleX, s.ScaleY, w.mat2d, s.TranformOn,
                                      s.TransArr);
            draw = MatrixOk == 1;
        } else {
            w.mat2d(3, 1) = s.x1dist;
            w.mat2d(3, 2) = s.y1dist;
        }
        if (draw) {
            s.DrawStyle = s.LineStyle;
            s.where = 0;
            int16_t op = 2;
            float a = 0, b = 0, c = 0, d = 0;
            w.s2.ShowMemLines(op, a, b, c, d, C, w.mat2d, s.horind, s.minscrx, s.minscry, s.synt);
            return WalkExit::EndOfWalk;
        }
    } else if (w.IsShape == 1) {
        prgSxd4::ShowMovedShapeOutline(w.ShapeFill, w.ShapeX, w.ShapeY, w.ShapeCount, C, s.x1dist, s.y1dist,
                                       w.in.klIndex());
        return EndOfRecord(w);
    } else {
        float nx1 = 0, ny1 = 0, nx2 = 0, ny2 = 0;
        std::string code = s.StretchOn == 1 ? std::string(1, '\0') : std::string();
        w.s1.FindStretchXY(s.StretchOn, s.selx1, s.sely1, s.selx2, s.sely2, w.xyz1[1], w.xyz1[2], w.xyz1[4],
                           w.xyz1[5], nx1, ny1, nx2, ny2, s.x1dist, s.y1dist, code);
        if (w.is_block == 0 && w.IsXpl == 0) {
            if (s.OffsetOn != 1)
                s.Links().SxdLine(nx1, ny1, nx2, ny2, C);
        } else {
            if (w.ItemKind == 4 && C == s.BakRnd) {
                C = s.SelPoi;
                s.PendingBlockBox = {1, nx1, ny1, nx2, ny2};
            }
            if (!w.dim.SetProperty && C != s.BakRnd && s.StretchOn == 0) {
                float r = 0;
                w.s2.MakeShowPolygon(1, 0, nx1, ny1, nx2, ny2, r, 0, C, w.PropArr, std::string());
            }
        }
    }
    // A line and a shape have one segment: their record ends here, with
    // the end steps, so that a copy taken of them is committed.
    return EndOfRecord(w);
}

// ---- Edit commands ------------------------------------------------------------------------------

WalkExit SelectionJob::Edit(SxdWalk& w, int16_t& C)
{
    cModSxd& s = w.s;
    auto& v = w.xyz1;
    const bool explode = s.ExplodeOn[0] == 1;
    // Pedit: lines join the polyline being built.
    if (s.PeditOn == 1 && w.is_line == 1 && w.is_block == 0) {
        int16_t ok = 0;
        w.s2.AddInPolyline(s.BpolyStr, v[1], v[2], v[3], v[4], v[5], v[6], ok);
        if (ok == 1)
            Consume(w, C, true);
        else
            BlankAddress(w);
        return WalkExit::GoOn;
    }
    // Divide: marks along a line; an ellipse is divided as it is drawn.
    if (s.DivideOn == 1 && w.IsPoint == 0 &&
        ((w.is_line == 1 && w.is_block == 0) || (w.is_arc == 1 && w.is_text == 0))) {
        SwapToLast(w);
        if (w.is_line == 1) {
            const int16_t style = s.DrawStyle;
            s.DrawStyle = s.DivideStyle;
            w.s1.DivideLine(0, s.ExplodeStr, v[1], v[2], v[3], v[4], v[5], v[6], s.DivideCount, s.ColorPenIndex,
                            w.PropArr);
            s.DrawStyle = style;
        }
        return WalkExit::GoOn;
    }
    if (explode && ((w.is_line == 2 && s.fTextCmd113 == 0) || (w.is_block == 1 && w.is_arc == 0) || w.IsShape == 1))
        return Explode(w, C);
    if (s.MeasureOn == 1 && w.IsPoint == 0 && (w.is_block == 0 || (w.is_arc == 1 && w.is_text == 0))) {
        if (w.is_block == 0) {
            float d = 0;
            cGeomLib().Distance(v[1], v[2], v[4], v[5], d);
            s.MeasureD += d;
        } else {
            s.MakeVertOn = 4;
            w.s2.SetMakeVertEllipse(s.MakeVertOn, s.VertRec);
        }
        return WalkExit::GoOn;
    }
    if (s.MakeVertOn != 0 && (w.is_line == 2 || w.IsShape == 1 || (w.is_arc == 1 && w.is_text == 0 && s.PTaxiNomisi == 0))) {
        if (w.is_line == 2) {
            w.DrawByKind(C);
            if (s.PTaxiNomisi == 1 && firstVertexPoly_) {
                firstVertexPoly_ = false;
                w.s1.PutUndoString(1, s.SelectStr, s.ContRedo);
                MarkErased(w);
            }
            w.kelo.NearMakeVert(s.PTaxiNomisi, s.MakeVertOn, s.VertexSel, s.VertRec, v.data());
            return EndOfRecord(w);
        }
        if (w.IsShape == 1) {
            prgSxd4::VertexArraysToString(s.VertexSel, w.ShapeCount, w.ShapeX, w.ShapeY,
                                          static_cast<int16_t>(w.ShapeType), w.in.klIndex());
            return WalkExit::NextRecord;
        }
        s.MakeVertOn = 3;
        w.s2.SetMakeVertEllipse(s.MakeVertOn, s.VertRec);
        return WalkExit::GoOn;
    }
    if (w.is_line == 2 && ((s.fTextCmd113 == 1 && explode) || s.PeditOn == 1))
        s.fMakeTriangle = 1;
    if (s.PeditOn == 1 || explode || s.DivideOn == 1) {
        BlankAddress(w);
        SwapBack = 0;
    }
    if (w.Matchange == 0 && !explode && s.PeditOn != 1 && s.DivideOn != 1 && s.MeasureOn != 1)
        C = w.dim.MyColorAndStyle ? w.ItemColor : s.SelPoi;
    return WalkExit::GoOn;
}

WalkExit SelectionJob::Explode(SxdWalk& w, int16_t& C)
{
    cModSxd& s = w.s;
    auto& v = w.xyz1;
    // The replaced record goes at its end, once what replaces it was written.
    Consume(w, C, false);
    if (w.is_block == 1 && w.ItemKind == 4)
        prgSxd4::PushKeysFromBlock(w.RecHandle, w.in.klIndex());
    const int16_t keptColour = C;
    if (w.is_line == 2 && Zread == 1) {
        // The elevation and height of the lines come from the record, read
        // once while its page is in the buffer.
        Zread = 2;
        w.kelo.Zet3d(s.sxdarr, w.RecBase, static_cast<int16_t>(EditStartPos), 12, 1, w.zstathm, w.now_plane);
    }
    SwapToLast(w);
    Pen saved;
    if (w.IsXpl == 1) {
        SetPenFromRecord(w, saved);
        C = w.ItemColor;
        for (int32_t i = 1; i < w.XplUb; ++i) {
            const auto a = static_cast<size_t>(i), b = a + 1;
            if (WroteLine(w, w.XplX[a], w.XplY[a], w.XplZ[a], w.XplX[b], w.XplY[b], w.XplZ[b]))
                s.Links().SxdLineEx(w.XplX[a], w.XplY[a], w.XplX[b], w.XplY[b], C, s.DrawPax, s.DrawStyle);
        }
        saved.Set(s);
        return EndOfRecord(w);
    }
    if (w.is_line == 2) {
        SetPenFromRecord(w, saved);
        WroteLine(w, v[1], v[2], v[3], v[4], v[5], v[6]);
        C = w.ItemColor;
        saved.Set(s);
        return WalkExit::GoOn;
    }
    if (w.IsShape == 1) {
        w.DrawByKind(s.BakRnd);
        SetPenFromRecord(w, saved);
        const auto n = static_cast<size_t>(w.ShapeCount);
        for (size_t i = 1; i <= n; ++i) {
            const size_t j = i == n ? 1 : i + 1;
            if (j >= w.ShapeX.size() || i >= w.ShapeX.size())
                break;
            const float za = i < w.ShapeZ.size() ? w.ShapeZ[i] : 0, zb = j < w.ShapeZ.size() ? w.ShapeZ[j] : 0;
            if (WroteLine(w, w.ShapeX[i], w.ShapeY[i], za, w.ShapeX[j], w.ShapeY[j], zb))
                s.Links().SxdLine(w.ShapeX[i], w.ShapeY[i], w.ShapeX[j], w.ShapeY[j], saved.colour);
        }
        saved.Set(s);
        if (writeFailed_)
            w.DrawByKind(w.ItemColor); // kept: shown again
        return EndOfRecord(w);
    }
    // A block insert is exploded while the closing step draws it; it goes
    // only when that wrote something.
    rangeBefore_ = s.ExplodeStr;
    C = keptColour;
    return WalkExit::GoOn;
}

// ---- Closing step ---------------------------------------------------------------------------------

WalkExit SelectionJob::Closing(SxdWalk& w, int16_t C)
{
    cModSxd& s = w.s;
    if (w.Visible == 0)
        return WalkExit::NextRecord;
    if (w.Matchange == 0) {
        if (!w.dim.UserHandles)
            w.DrawByKind(C);
        if (markAtEnd_ && w.is_block == 1 && s.ExplodeStr == rangeBefore_)
            markAtEnd_ = false; // nothing of the insert was written: it stays
        return EndOfRecord(w);
    }
    const int16_t Old = s.StayOld == 1 ? w.ItemColor : s.BakRnd;
    if (w.is_block == 1 && w.SelIndex > 0) {
        w.DrawByKind(Old);
        w.ParentBL = w.trans_bl;
        w.s1.SetBlocksParam(s.sxdarr, BlockNamePos(w), w.ParentBL, BLKT2, BLKdim3, BLKtrans, s.BLKlen, s.mirroron,
                            s.scaleon, s.moveon, s.rotateon, s.theta, s.RotX, s.RotY, s.mirX1, s.mirY1, s.mirX2,
                            s.mirY2, s.ScaleX, s.ScaleY, s.TranformOn, s.TransArr, w.drawtrans, s.NewBlRange);
        w.trans_bl = w.ParentBL;
        if (w.is_arc == 1)
            s.NewBlRange = 0;
        if (s.NewBlRange == 1)
            PrgRest::ResetExtents(s.dmaxx1, s.dminx1, s.dmaxy1, s.dminy1, s.dmaxz1, s.dminz1, w.ze);
    }
    if (w.SelIndex <= 0)
        return EndOfRecord(w); // not selected: neither drawn nor changed
    ++w.firstdr;
    w.s1.GetSxdTransFormation(MatrixBuilt, MatrixOk, s.rotateon, s.mirroron, s.scaleon, s.moveon, s.theta, s.RotX,
                              s.RotY, s.mirX1, s.mirY1, s.mirX2, s.mirY2, s.ScaleX, s.ScaleY, w.mat2d, s.TranformOn,
                              s.TransArr);
    if (s.StretchOn != 0 && s.moveon == 1 &&
        (w.is_block == 1 || w.is_line == 2 || w.IsShape == 1 || w.AllSel == 2))
        return WalkExit::NextRecord;
    if (MatrixOk != 1)
        return EndOfRecord(w);
    auto& v = w.xyz1;
    float n1x = v[1], n1y = v[2], n2x = v[4], n2y = v[5];
    if (w.is_arc == 1) {
        ProductOk = 1;
    } else if (s.StretchOn == 1 || s.StretchOn == 2) {
        const auto at = static_cast<size_t>(w.SelIndex - 1);
        if (s.UndofsStr.size() <= at)
            s.UndofsStr.resize(at + 1, '\0');
        std::string code(1, s.UndofsStr[at]);
        w.s1.FindStretchXY(s.StretchOn, s.selx1, s.sely1, s.selx2, s.sely2, v[1], v[2], v[4], v[5], n1x, n1y, n2x,
                           n2y, s.ScaleX, s.ScaleY, code);
        if (s.StretchOn == 1 && !code.empty())
            s.UndofsStr[at] = code[0];
        ProductOk = 1;
    } else {
        LibMath::Matrix rows(2, 3);
        rows(1, 1) = v[1], rows(1, 2) = v[2], rows(1, 3) = 1;
        rows(2, 1) = v[4], rows(2, 2) = v[5], rows(2, 3) = 1;
        cGeomLib g;
        g.MultiplyMatrices(rows, w.mat2d, ProductOk);
        if (ProductOk == 1)
            g.GetProductMatrix(rows, ProductOk);
        if (ProductOk == 1) {
            n1x = rows(1, 1), n1y = rows(1, 2), n2x = rows(2, 1), n2y = rows(2, 2);
        }
    }
    if (ProductOk != 1)
        return EndOfRecord(w);
    SxdLinks& links = s.Links();
    if (w.IsShape == 1)
        w.DrawByKind(Old);
    else if (w.IsXpl == 1)
        XplBox(w, Old);
    else if (w.is_block == 0)
        links.SxdLine(v[1], v[2], v[4], v[5], Old);
    if (w.is_arc == 0) {
        v[1] = n1x, v[2] = n1y, v[4] = n2x, v[5] = n2y;
    }
    if (w.IsShape == 1) {
        prgSxd4::TransformVertexArrays(w.ShapeX, w.ShapeY, w.mat2d);
        if (w.ShapeType == 8) {
            // A text shape is fitted to its text again and shown by the
            // next drawing; here it only takes its new extents.
            prgSxd4::FitTextShape(w.ShapeX, w.ShapeY, w.ShapeFill, w.in.klIndex());
            PrgRest::GetArraysExtents(w.ShapeX, w.ShapeY, w.ShapeZ, v[1], v[2], v[3], v[4], v[5], v[6]);
        } else {
            w.DrawByKind(w.ItemColor);
        }
    } else if (w.IsXpl == 1) {
        prgSxd4::TransformVertexArrays(w.XplX, w.XplY, w.mat2d);
        PrgRest::GetArraysExtents(w.XplX, w.XplY, w.XplZ, v[1], v[2], v[3], v[4], v[5], v[6]);
        w.DrawByKind(w.ItemColor);
    } else if (w.is_block == 1) {
        // A moved ellipse or arc measures its box anew while it is drawn,
        // so that the record no longer holds the box of its old place.
        if (w.is_arc == 1 && w.is_text == 0)
            w.ArcRange = 1;
        // A text's corners move with it (the write-back stores them), and
        // its box is theirs. A text saved before its corners were ever
        // written has them all at 0: they are its stored box's.
        if (w.is_text == 1) {
            auto& p = w.DefPts;
            if (std::all_of(p.begin() + 3, p.begin() + 7, [](const auto& c) { return c[1] == 0 && c[2] == 0; })) {
                const auto corners = cModSxd1::TextBoxCorners(v[1], v[2], v[4], v[5]);
                for (size_t k = 0; k < 4; ++k)
                    p[3 + k][1] = corners[k][0], p[3 + k][2] = corners[k][1];
            }
            cModSxd1::TransFindBoxMinMaxXY(p[3][1], p[3][2], p[4][1], p[4][2], p[5][1], p[5][2], p[6][1], p[6][2],
                                           v[1], v[2], v[4], v[5], w.mat2d);
        }
        w.DrawByKind(C);
    } else {
        links.SxdLine(v[1], v[2], v[4], v[5], C);
    }
    w.WriteBack();
    return EndOfRecord(w);
}

} // namespace

void ChooseEditJobs(SxdWalk& w)
{
    cModSxd& s = w.s;
    const bool rewrite = w.dim.SetProperty && s.onlyselect == 2;
    if ((w.dim.fHandlesJob && !rewrite) || w.dim.RePaintOn || s.onlyselect == 3)
        return;
    // A break cuts the picked line at the break points.
    if (s.BreakOff == 1) {
        s.refrxyz = 3;
        s.olddxy1 = s.olddxy2 = 1.0f;
        s.flx21 = s.ExtBoxX1, s.fly21 = s.ExtBoxY1, s.flx22 = s.ExtBoxX2, s.fly22 = s.ExtBoxY2;
    }
    if (s.refrxyz == 3 && !s.firstff.empty() && s.SelectStr != s.firstff) {
        // The cut works on the picked line only.
        s.SelectStr = s.firstff;
        cModKelo::NearSel1(w.AllSel, s.SelectStr, w.llnff, s.RangeSel, w.RangeI1, w.RangeR1, w.RangeI2, w.RangeR2,
                           s.SelectAll, s.mselect, prgSxd4::AllSelectMarker());
    }
    if ((s.extendoff == 1 && s.extendon != 0) || s.refrxyz != 0) {
        if (s.refrxyz != 3)
            s.extcnt = 0;
        w.AddJob(std::make_unique<LinePassJob>(w));
        return;
    }
    if (w.Matchange != 0 || s.onlyselect == 1 || s.onlyselect == 2 || s.PeditOn != 0 || s.DivideOn != 0 ||
        s.ExplodeOn[0] != 0 || s.MeasureOn != 0 || s.MakeVertOn != 0)
        w.AddJob(std::make_unique<SelectionJob>(w));
}
