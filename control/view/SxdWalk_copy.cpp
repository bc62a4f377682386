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
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_shapes.h"

namespace {

constexpr int16_t visPos = 1, selpos = 3, kindPos = 5;
constexpr uint16_t StartPos = 22;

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
    const std::span<uint8_t> page = Page();
    if (s.fCopyDone != 0) {
        // Measure, dimension and angle commands turn each segment into a
        // dimension instead of a copy.
        if (is_block == 0 && IsShape == 0) {
            s.Links().PutOneDim(LibMath::PackSingles4(prgGlobals::SettingsOf(in.klIndex()), xyz1[1], xyz1[2], xyz1[4],
                                                      xyz1[5]),
                                s.OffsetD, s.x1dist, s.y1dist);
            sObjStr.BeginAdd();
        }
        RefreshPage();
        return;
    }
    std::string set;
    s1.GetObjSet(RecBase + kindPos, page, set);
    const int32_t sourceSel = RecBase + selpos;
    const int32_t k = in.klIndex();
    if (ItemKind == 9) {
        // A data record has no geometry: its copy is its head (and the
        // property part the commit adds), taken once.
        if (sObjStr.Length() == 0) {
            sObjStr.AddString(std::string{'\x01', '\x01', static_cast<char>(dim.SetProperty ? 0 : 1), '\x01',
                                          static_cast<char>(ItemKind)} +
                              set);
            if (!dim.SetProperty)
                MarkByte(static_cast<uint32_t>(sourceSel), 0);
        }
    } else if (IsShape == 1) {
        prgSxd4::MakeShapeRecordFromArrays(sObjStr, set, ItemKind, sourceSel, page, s.x1dist, s.y1dist, drawtrans,
                                           ShapeX, ShapeY, ShapeZ, ShapeFill, ShapeType, k);
    } else if (IsXpl == 1) {
        prgSxd4::MakeXPolylineRecord(sObjStr, set, ItemKind, sourceSel, page, s.x1dist, s.y1dist, drawtrans, XplX,
                                     XplY, XplZ, k);
    } else {
        LibMath::Matrix own(3, 3);
        int16_t dim3 = 0, trans = 0, ok = 0;
        if (is_arc == 1 && is_text == 0 && dim.SetProperty)
            s2.GetBlockTrans(trans_bl, own, dim3, trans, s.BLKlen, ok);
        if (is_arc == 1 && is_text == 0 && dim.SetProperty && trans == 0) {
            // The new points (and transform) of the rewrite, not the page's.
            if (BLKT2.RowsUpper() < 3 || BLKT2.ColsUpper() < 3) {
                BLKT2 = LibMath::Matrix(3, 3);
                LibMath::MatIdentity(BLKT2);
            }
            prgSxd4::MakeBlockInsertRecord(sObjStr, set, ItemKind, s.telch, ok != 0 ? dim3 : 3,
                                           prgSxd4::MatrixIsTransform(BLKT2) ? 1 : 0, s.x1dist, s.y1dist,
                                           xyz1.data(), DefPts[0].data(), DefPts[1].data(), DefPts[2].data(),
                                           DefPts[3].data(), BLKT2, k);
        } else {
            // The block part of an insert, ellipse or text: its separator
            // is one before the name field.
            uint32_t separator = 0;
            if (ItemKind == 4)
                separator = RecBase + StartPos + 24u;
            else if (ItemKind == 5)
                separator = RecBase + StartPos + 72u;
            else if (ItemKind == 6)
                separator = RecBase + StartPos + 108u + 2u + Word(RecBase + StartPos + 108u);
            // A block-like copy ends where the record's property part
            // starts: the commit adds the copy's own.
            const int32_t length = static_cast<int32_t>(PropStart) - RecPos + 1;
            s1.PushDrawForCopy(s.OffsetOn, s.OffsetD, sObjStr, set, page, length, RecPos, StartPos,
                               static_cast<int32_t>(separator), s.x1dist, s.y1dist, ItemKind, drawtrans, 0, sourceSel,
                               xyz1.data(), DefPts[3].data(), DefPts[4].data(), DefPts[5].data(), DefPts[6].data(),
                               is_line, is_block, is_text, s.BLKlen, colour);
        }
    }
    if (sObjStr.Length() != 0) {
        CopyBase = RecBase;
        CopyProps = dim.SetProperty && UseNewProps != 0 ? NewProps : PropArr;
        if (is_arc == 1 && s.mirroron == 0 && s.StayOld == 0) {
            // An ellipse, arc or text copy is shown at once, framed as the
            // store frames a record.
            const std::string body = sObjStr.CurString();
            const std::string frame = LibMath::IntToBin2(static_cast<int16_t>(body.size() + 4)) + "[" + body + "]";
            s1.ShowSxdRecord(frame, TestColour, -1, {});
        }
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
        MarkByte(static_cast<uint32_t>(CopyBase) + visPos, 1);
    }
}
