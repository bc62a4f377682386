// The command support's helpers of the walk's line-edit passes and edit
// commands: the boundary of an extend or trim pass, the kind-13 undo entry
// of a line edit, the restore of one segment, the vertex selection and the
// polyline text of an explode.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

// Takes the ends for an extend or trim pass from extstr, which holds x1, y1, x2, y2 as four 4-byte
// singles. A text that is not empty but shorter than 16 bytes leaves ix1 to iy2 as they came in,
// yet the cut points are still set from them and both olddxy values still become ze.
void cModKelo::NearExtendixiy(const std::string& extstr, float& ix1, float& iy1, float& ix2, float& iy2, float& chx1,
                              float& chy1, float& chx2, float& chy2, float& olddxy1, float& olddxy2, float ze)
{
    // Without an extension segment the pass keeps its ends and cut points.
    if (extstr.empty())
        return;
    const LibMath::Settings& st = parts_.Conversion();
    if (extstr.size() >= 16) {
        int16_t at = 1;
        LibMath::ReadBinSingles4(st, extstr, at, ix1, iy1, ix2, iy2);
    }
    chx1 = ix1;
    chy1 = iy1;
    chx2 = ix2;
    chy2 = iy2;
    olddxy1 = ze;
    olddxy2 = ze;
}

// Closes one pass of a line edit and decides where its collected undo text goes: to the undo
// buffer, into a redo text, or nowhere when neither branch below applies.
void cModKelo::NearMatchange(int16_t firstdr, int16_t StretchOn, int16_t matchange, int16_t& transdone,
                             int16_t eraseon, int16_t BlockOn, std::string& undostr, std::string& redostr,
                             std::string& extnds, int16_t extendoff, int16_t extendon, int16_t& redoon,
                             int16_t& refrxyz, int16_t BreakOff, std::string& oldxyz, float bufmin, float bufmax,
                             int16_t& RedoPush)
{
    if (StretchOn != 0 || firstdr == 0)
        return; // the stretch closes itself; nothing handled, nothing to close
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    if (matchange != 0) {
        transdone = 1;
        sxd.EraseSelStr();
    }
    if (BlockOn == 0 && eraseon != 0)
        sxd.EraseSelStr();
    if (undostr.empty())
        return;
    // The entry is the kind 13, the byte length of extnds, extnds itself, then the text gathered
    // so far. The length must stay directly before extnds, as it tells where the old text begins.
    undostr = LibMath::IntToBin2(13) + LibMath::IntToBin2(static_cast<int16_t>(extnds.size())) + extnds + undostr;
    if (BreakOff == 1 || (redoon == 1 && refrxyz == 1) || (extendoff == 1 && extendon != 0) || refrxyz == 2) {
        int16_t push = 1;
        NeedPart(parts_.ModSxd1).UndoBuffer(push, undostr);
        extnds.clear();
        redoon = 0;
        // After a break, refrxyz and the selection text stay as they are; otherwise a pending 1 or
        // 2 is used up here.
        if (BreakOff != 1 && refrxyz > 0) {
            refrxyz = 0;
            sxd.EraseSelStr();
        }
    } else if (refrxyz == 1) {
        // A restore keeps what it replaced for the redo.
        refrxyz = 0;
        oldxyz.clear();
        redostr.clear();
        sxd.EraseSelStr();
        // redostr is built from the finished entry, so this has to run after the kind 13 header is
        // added and before undostr is cleared. RedoPush is raised only when addinselstr succeeds.
        if (NeedPart(parts_.ModSxd2)
                .addinselstr(redostr, undostr, static_cast<int32_t>(bufmin), static_cast<int32_t>(bufmax)))
            RedoPush = 1;
    }
    // Cleared on each path that built an entry, so that a later call cannot put a second header
    // before the same text.
    undostr.clear();
}

void cModKelo::NearRefrxyz1(float* seg, int16_t BakRnd, const std::string& oldxyz, int16_t position, int16_t colour,
                            float& changed)
{
    // Positions count from 1, 16 bytes each: position 2 starts at byte 16 and needs 32 bytes in
    // oldxyz. Position 0 wraps around here, which is harmless because the test below returns
    // before the value is used.
    const size_t from = (static_cast<size_t>(position) - 1) * 16;
    if (position < 1 || from + 16 > oldxyz.size())
        return;
    SxdLinks& links = SxdLinksOf(parts_);
    // The segment is painted over in BakRnd while seg still has its present ends; after the read
    // below they are gone. Only x and y are restored, seg[3] and seg[6] keep their values.
    links.SxdLine(seg[1], seg[2], seg[4], seg[5], BakRnd);
    int16_t at = 1;
    LibMath::ReadBinSingles4(parts_.Conversion(), std::string_view(oldxyz).substr(from, 16), at, seg[1],
                             seg[2], seg[4], seg[5]);
    links.SxdLine(seg[1], seg[2], seg[4], seg[5], colour);
    changed = 1.0f;
}

void cModKelo::NearMakeVert(int16_t PTaxiNomisi, int16_t& MakeVertOn, std::string& VertexSel, int16_t VertRec,
                            const float* seg)
{
    if (PTaxiNomisi != 1) {
        AddInVertexSel(MakeVertOn, VertexSel, VertRec, seg[1], seg[2], seg[4], seg[5]);
        return;
    }
    // The value 2 marks a chain that has failed: later segments are passed by, so the message
    // appears once and VertexSel stays empty.
    if (MakeVertOn == 2)
        return;
    int16_t ok = 0;
    NeedPart(parts_.ModSxd2).AddInPolyline(VertexSel, seg[1], seg[2], seg[3], seg[4], seg[5],
                                                                     seg[6], ok);
    if (ok != 1) {
        SxdLinksOf(parts_).ShowMessage(12);
        VertexSel.clear();
        MakeVertOn = 2;
    }
}

void cModKelo::NearExplodeBpolyStr(std::string& polyStr, int16_t ExplodeOn, const std::vector<std::string>& props)
{
    if (!polyStr.empty() && ExplodeOn == 1) {
        NeedPart(parts_.ModSxd1).NewDrawPolyLine(0, polyStr, props);
        NeedPart(parts_.ModSxd).MainExplodeStr();
    }
    // Emptied even when nothing was exploded, so one polyline's text does not run into the next.
    polyStr.clear();
}
