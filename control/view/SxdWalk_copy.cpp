// The record copy step of the walk: the copy of the current record is
// rebuilt in sObjStr (moved by the drag displacement, or offset, or with
// the new geometry of a property rewrite) and committed to the copy file
// of show mode 2 at the record's end.
//
// A property rewrite marks the record it replaces erased before its copy
// is committed; a copy that is left out (too long, or a refused write)
// shows its record again, so nothing is lost. The records whose copies
// went to the buffer are listed in cModSxd::CopySources for the closing
// step, which shows again those whose items were not written.
#include "control/view/SxdWalk.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/runtime/Runtime.h"

namespace {

constexpr int16_t copyVisPos = 1, copySelpos = 3, copyKindPos = 5;
constexpr uint16_t CopyStartPos = 22;

// Builds the copy of w's current record in w.sObjStr.
void BuildCopy(SxdWalk& w, int16_t colour)
{
    cModSxd& s = w.s;
    const cKeloDim& dim = w.dim;
    const std::span<uint8_t> page(s.sxdarr);
    const uint32_t base = w.RecBase;
    std::string set;
    w.s1.GetObjSet(static_cast<int32_t>(base) + copyKindPos, page, set);
    const int32_t sourceSel = static_cast<int32_t>(base) + copySelpos;
    const int32_t k = w.in.klIndex();
    cAddString& b = w.sObjStr;
    if (w.ItemKind == 9) {
        // A data record has no geometry: its copy is its head (and the
        // property part the commit adds), taken once.
        if (b.Length() == 0) {
            b.AddString(std::string{'\x01', '\x01', static_cast<char>(dim.SetProperty ? 0 : 1), '\x01',
                                    static_cast<char>(w.ItemKind)} +
                        set);
            if (!dim.SetProperty)
                prgNew1::BytePutMidArrMark(w.drawtrans, page, static_cast<int16_t>(sourceSel), 0);
        }
    } else if (w.IsShape == 1) {
        prgSxd4::MakeShapeRecordFromArrays(b, set, w.ItemKind, sourceSel, page, s.x1dist, s.y1dist, w.drawtrans,
                                           w.ShapeX, w.ShapeY, w.ShapeZ, w.ShapeFill, w.ShapeType, k);
    } else if (w.IsXpl == 1) {
        prgSxd4::MakeXPolylineRecord(b, set, w.ItemKind, sourceSel, page, s.x1dist, s.y1dist, w.drawtrans, w.XplX,
                                     w.XplY, w.XplZ, k);
    } else {
        LibMath::Matrix own(3, 3);
        int16_t dim3 = 0, trans = 0, ok = 0;
        const bool ellipse = w.is_arc == 1 && w.is_text == 0;
        if (ellipse && dim.SetProperty)
            w.s2.GetBlockTrans(w.trans_bl, own, dim3, trans, s.BLKlen, ok);
        if (ellipse && dim.SetProperty && trans == 0) {
            // The new points (and transform) of the rewrite, not the page's.
            if (w.BLKT2.RowsUpper() < 3 || w.BLKT2.ColsUpper() < 3) {
                w.BLKT2 = LibMath::Matrix(3, 3);
                LibMath::MatIdentity(w.BLKT2);
            }
            prgSxd4::MakeBlockInsertRecord(b, set, w.ItemKind, s.telch, ok != 0 ? dim3 : 3,
                                           prgSxd4::MatrixIsTransform(w.BLKT2) ? 1 : 0, s.x1dist, s.y1dist,
                                           w.xyz1.data(), w.DefPts[0].data(), w.DefPts[1].data(), w.DefPts[2].data(),
                                           w.DefPts[3].data(), w.BLKT2, k);
        } else {
            // The block part of an insert, ellipse or text: its separator
            // is one before the name field.
            uint32_t separator = 0;
            if (w.ItemKind == 4) {
                separator = base + CopyStartPos + 24u;
            } else if (w.ItemKind == 5) {
                separator = base + CopyStartPos + 72u;
            } else if (w.ItemKind == 6) {
                const uint32_t at = base + CopyStartPos + 108u; // the text's length, 1-based
                if (at + 1 > page.size())
                    throw rt::Error(9, "copy: text outside the page");
                separator = at + 2u + static_cast<uint32_t>(page[at - 1] | page[at] << 8);
            }
            // A block-like copy ends where the record's property part
            // starts: the commit adds the copy's own.
            const int32_t length = static_cast<int32_t>(w.PropStart) - w.RecPos + 1;
            w.s1.PushDrawForCopy(s.OffsetOn, s.OffsetD, b, set, page, length, w.RecPos, CopyStartPos,
                                 static_cast<int32_t>(separator), s.x1dist, s.y1dist, w.ItemKind, w.drawtrans, 0,
                                 sourceSel, w.xyz1.data(), w.DefPts[3].data(), w.DefPts[4].data(),
                                 w.DefPts[5].data(), w.DefPts[6].data(), w.is_line, w.is_block, w.is_text, s.BLKlen,
                                 colour);
        }
    }
    if (b.Length() == 0)
        return;
    w.CopyBase = static_cast<uint16_t>(base);
    w.CopyProps = dim.SetProperty && w.UseNewProps != 0 ? w.NewProps : w.PropArr;
    if (w.is_arc == 1 && s.mirroron == 0 && s.StayOld == 0) {
        // An ellipse, arc or text copy is shown at once, framed as the
        // store frames a record.
        const std::string copy = b.CurString();
        const std::string frame = LibMath::IntToBin2(static_cast<int16_t>(copy.size() + 4)) + "[" + copy + "]";
        w.s1.ShowSxdRecord(frame, w.TestColour, -1, {});
    }
}

} // namespace

void SxdWalk::RecordCopy()
{
    RecordCopy(ItemColor);
}

void SxdWalk::RecordCopy(int16_t colour)
{
    if (dim.RePaintOn || (dim.fHandlesJob && !dim.SetProperty))
        return;
    // A copy another record left in the builder is committed first.
    if (sObjStr.Length() != 0 && CopyBase != RecBase)
        CommitCopy();
    ++CopyCount;
    if (s.fCopyDone != 0) {
        // Measure, dimension and angle commands turn each segment into a
        // dimension instead of a copy.
        if (is_block == 0 && IsShape == 0) {
            // The dimension's records are appended to the last page; the
            // walk's own page comes back afterwards, also when writing them
            // failed.
            struct Back {
                SxdWalk& w;
                ~Back() { w.SwapBackToWalkedPage(); }
            };
            if (SwapToLastPage()) {
                const Back back{*this};
                s.Links().PutOneDim(LibMath::PackSingles4(in.Parts().Conversion(), xyz1[1], xyz1[2], xyz1[4],
                                                          xyz1[5]),
                                    s.OffsetD, s.x1dist, s.y1dist);
            }
            sObjStr.BeginAdd();
        }
        RefreshPage();
        return;
    }
    try {
        BuildCopy(*this, colour);
    } catch (...) {
        sObjStr.BeginAdd(); // no half-built copy is ever committed
        throw;
    }
    RefreshPage();
}

void SxdWalk::CommitCopy()
{
    if (sObjStr.Length() == 0)
        return;
    if (dim.RePaintOn || s.onlyselect != 2 || (s.moveon != 0 && s.StayOld != 1)) {
        sObjStr.BeginAdd(); // nothing takes copies in this walk
        return;
    }
    const bool copied = s1.SetNewDrawCopy(s.StartPos, sObjStr, s.bufferstr, static_cast<int32_t>(bufmin),
                                          static_cast<int32_t>(bufmax), s.thandle, s.tposit, CopyProps);
    sObjStr.BeginAdd();
    if (!dim.SetProperty || CopyBase == 0)
        return;
    if (copied) {
        const auto at = static_cast<uint16_t>(CopyBase - 2);
        s.CopySources += static_cast<char>(PageNo);
        s.CopySources += static_cast<char>(at & 0xFF);
        s.CopySources += static_cast<char>(at >> 8);
    } else {
        // The record the copy was to replace stays.
        MarkByte(static_cast<uint32_t>(CopyBase) + copyVisPos, 1);
    }
}
