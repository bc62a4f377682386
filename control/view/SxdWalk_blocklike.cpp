// The block-like drawing of the walk: ellipses and arcs, texts and block
// inserts, drawn (or pick-tested, or measured) in TestColour. An insert or
// text is shown from its fast-lines cache when it has one, else recorded
// into a new one while it is drawn; an insert's block file is read in
// chunks of whole records, each checked and handed to the block walk, and
// the nested inserts the block walk queued are walked after it, level by
// level, with Esc polled between chunks. Extents found on the way are
// written back into the record.
#include "control/view/SxdWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/view/WalkParts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

namespace {

constexpr float NoCoordinates = -10000000.0f;
constexpr uint16_t BlockLikeStartPos = 22;

// The record's key from the handle key store: the id of every element an
// SVG output writes for the ellipse, text or insert (its contents
// included). Only that output reads it; other walks skip the look-up.
std::string BlockLikeSvgId(SxdWalk& w)
{
    return w.dim.WriteToSVG ? w.in.Handles().oKeys.GetHandleKey(w.RecHandle) : std::string();
}

// The block file's bytes (ReadBlockFileBytes); the keys of a block known
// only to the drawing belong to this insert.
bool BlockBytes(SxdWalk& w, const std::string& path, std::string& bytes, bool& inStore)
{
    return ReadBlockFileBytes(w.in, path, w.RecHandle, bytes, inStore);
}

// Reads one block file chunk by chunk into the block walk. False when the
// walk must not go on with queued inserts (cancel, pick hit, a bad block).
bool WalkBlockFile(SxdWalk& w, const std::string& path)
{
    cModSxd& s = w.s;
    std::string bytes;
    bool inStore = false;
    if (!BlockBytes(w, path, bytes, inStore))
        return true; // a file that cannot be read gives no items
    const auto settings = w.in.Parts().Conversion();
    float version = 0;
    const auto header = [&](std::string_view text) {
        version = prgSxd4::ParseDrawingVersion(text);
        // A version-1.0 block is read only in MBF mode.
        return !(version == 1.0f && !settings.mbfMode);
    };
    return prgSxd4::WalkBlockRuns(bytes, inStore, header, [&](std::string_view run) {
        const auto chunkLen = static_cast<uint16_t>(run.size());
        // Esc between chunks cancels the rest of the walk's blocks.
        if (SeeForCancel(&w.in.Store()) == 1)
            w.fCancelWalk = 1;
        if (w.fCancelWalk == 1) {
            w.WalkCancelled = 1;
            return false;
        }
        // Whole records only: a damaged block is not drawn.
        bool whole = false;
        if (prgSxd4::CheckRunRecords(run, whole) != run.size() || !whole)
            return false;
        std::vector<int16_t> chunk(static_cast<size_t>(chunkLen / 2) + 6, 0);
        std::memcpy(chunk.data(), run.data(), run.size());
        // Every record shows: start marker back and visible.
        const std::span<uint8_t> cb = LibMemory::BytesOf(chunk);
        LibMemory::ResetDrawPos(cb.first(chunkLen + 2u), 0, s.arxcc);
        LibMemory::ResetDrawPos(cb.first(chunkLen + 2u), 1, 1);
        // Extents gathered while handles are given, after a load, for the
        // last command's records redrawn, or for the extents of an insert.
        if (w.dim.PutHandles || s.nonew == 1 || s.RedrawListOn == 1 || s.ExtentsOn == 2) {
            ++w.ChunkCount;
            s.NewBlRange = 1;
            if (w.ChunkCount == 1) {
                s.dmaxx1 = s.dmaxy1 = NoCoordinates;
                s.dminx1 = s.dminy1 = -NoCoordinates;
            }
        }
        s.ShowBlocks(chunk, chunkLen, w.TestColour, 0, 1, chunkLen, w.PropArr, 0, version, w.fBeginFile,
                     BlockLikeSvgId(w));
        if (w.TestColour == -1 && s.mselect == 0) {
            s.blkfile = w.blkfl; // the pick hit a record of the block
            return false;
        }
        return true;
    });
}

// The block an insert record names (the record from its length field on):
// the name as the record holds it, the block's full path (empty when the
// file is missing) and the transform text. False when the part cannot be
// read.
bool InsertBlockOf(SxdWalk& w, std::span<const uint8_t> record, std::string& name, std::string& path,
                   std::string& transform)
{
    cModSxd& s = w.s;
    path.clear();
    if (record.size() < qnLib32::kInsertNameOffset + 8)
        return false;
    name.assign(8, ' ');
    transform.assign(static_cast<size_t>(s.BLKlen), ' ');
    int16_t kind = 0;
    try {
        prgNew1::GetBlocksParam(record, 8, name, s.BLKlen, transform, 0, kind);
    } catch (const std::exception&) {
        return false;
    }
    std::string trimmed = name;
    prgNew1::RTrimInPlace(trimmed);
    trimmed.erase(std::find(trimmed.begin(), trimmed.end(), '\0'), trimmed.end());
    if (!trimmed.empty())
        w.s1.GiveMeBlock(trimmed, path);
    int32_t size = 0;
    if (!path.empty())
        w.kelo.BlockLibExist(path, size);
    if (size == 0)
        path.clear();
    return true;
}

// The next queued nested insert: its block path and transform; false when
// the queue is spent.
bool NextQueued(SxdWalk& w, std::string& path)
{
    cModSxd& s = w.s;
    while (!s.RestBlock.empty()) {
        std::string record;
        float elevation = 0;
        if (!s.TakeRestSlot(record, elevation))
            return false;
        // The queued insert's elevation goes to the painters with the
        // height of the record in hand.
        w.s2.Set3dStatus(s.D3[0], elevation, w.zstathm[1], w.now_plane);
        s.ShowFather = 0;
        std::string name, transform;
        if (!InsertBlockOf(w, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(record.data()), record.size()),
                           name, path, transform))
            continue;
        // A block inside itself would be queued again at every level.
        const std::vector<std::string>& chain = w.s2.RestTakenChain;
        if (!path.empty() && std::find(chain.begin(), chain.end(), path) != chain.end())
            continue;
        int16_t ok = 0;
        w.s2.GetBlockTrans(transform, s.BLKT2, s.BLKdim3, s.BLKtrans, s.BLKlen, ok);
        s.ParentBL = transform;
        if (!path.empty()) {
            w.s2.RestChain = chain;
            w.s2.RestChain.push_back(path);
            return true;
        }
    }
    return false;
}

// An insert whose cache entry was just dropped was not read when the walk
// took it (its cache would have shown it): its block part is read now, so
// that it is drawn from its block.
void ReadUncachedInsert(SxdWalk& w)
{
    if (w.is_arc == 1 || w.noexist == 1 || !w.BlockPath.empty())
        return;
    const std::span<const uint8_t> page(w.s.sxdarr);
    if (w.RecPos < 1 || w.RecPos > page.size())
        return;
    if (InsertBlockOf(w, page.subspan(w.RecPos - 1u), w.blkfl, w.BlockPath, w.trans_bl)) {
        w.ParentBL = w.trans_bl;
        w.s2.Set3dStatus(w.s.D3[0], w.zstathm[0], w.zstathm[1], w.now_plane);
    }
}

// The box a copy's preview left for this insert goes, drawn in the
// background colour on the screen only.
void ErasePendingBox(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (s.PendingBlockBox.on != 1)
        return;
    const int16_t kept = s.where;
    if (s.where == 3)
        s.where = 0;
    float r = 0;
    int16_t c = s.BakRnd;
    w.s2.MakeShowPolygon(1, 0, s.PendingBlockBox.x1, s.PendingBlockBox.y1, s.PendingBlockBox.x2,
                         s.PendingBlockBox.y2, r, 0, c, w.PropArr, std::string());
    s.where = kept;
    s.PendingBlockBox.on = 0;
}

void DrawInsert(SxdWalk& w)
{
    cModSxd& s = w.s;
    std::string path = w.BlockPath;
    s.ParentBL = w.ParentBL;
    s.ShowFather = 1;
    int16_t ok = 0;
    w.s2.GetBlockTrans(w.ParentBL, s.BLKT2, s.BLKdim3, s.BLKtrans, s.BLKlen, ok);
    if (ok == 0)
        return;
    if (s.ExtentsOn == 2)
        s.NewBlRange = 1;
    ErasePendingBox(w);
    w.ChunkCount = 0;
    w.s2.RestChain = {path};
    for (;;) {
        if (w.WalkCancelled == 1 && s.LShow == 0)
            break; // later inserts of a cancelled walk are not drawn
        int16_t BlockRf = 0;
        int32_t fileSize = 0;
        int16_t listFile = w.BlockListFile;
        w.s1.NearBlock1(w.TestColour, s.BakRnd, s.SelPoi, s.SelClr, path, fileSize, s.LShow, listFile, BlockRf);
        w.BlockListFile = listFile;
        s.GetBlocksTransform();
        const bool goOn = fileSize != 0 ? WalkBlockFile(w, path) : true;
        if (!goOn) {
            if (!s.RestBlock.empty())
                s.DropRestQueue();
            break;
        }
        if (s.RestBlock.empty() || !NextQueued(w, path))
            break;
    }
    if (!s.RestBlock.empty())
        s.DropRestQueue();
    w.s2.RestChain.clear();
    if (s.NewBlRange == 1) {
        std::vector<float> seg(w.xyz1.begin(), w.xyz1.end());
        cModSxd1::SetNewblockrange(seg, s.dminx1, s.dminy1, s.dmaxx1, s.dmaxy1, -NoCoordinates, s.NewBlRange);
        std::copy(seg.begin(), seg.end(), w.xyz1.begin());
        w.WriteBack();
    }
}

// The ellipse, arc or text's own transform, as the painters take it. False
// when it cannot be read or places the record in 3D: nothing is drawn.
bool OwnTransform(SxdWalk& w)
{
    cModSxd& s = w.s;
    s.ParentBL = w.ParentBL;
    int16_t ok = 0;
    w.s2.GetBlockTrans(w.ParentBL, s.BLKT2, s.BLKdim3, s.BLKtrans, s.BLKlen, ok);
    return ok != 0 && s.BLKdim3 == 0;
}

// One drawing of the ellipse or arc; the Divide command's pass (markers in
// the pen's colour and point type) comes before the drawing in its own
// colour, and a pass that finds missing extents before both.
void EllipsePasses(SxdWalk& w)
{
    cModSxd& s = w.s;
    w.EllRangeState = 0;
    if (!w.dim.RePaintOn && w.xyz1[1] == NoCoordinates) {
        w.EllRangeState = 1;
        w.ArcRange = 1;
    }
    int16_t divide = 0, kept = w.TestColour, keptStyle = s.DrawStyle;
    if (s.DivideOn == 1) {
        divide = s.DivideCount;
        w.TestColour = s.ColorPenIndex;
        s.DrawPax = s.WidthPen;
        s.DrawStyle = s.LineStyle;
        keptStyle = s.DrawStyle;
        s.DrawStyle = s.DivideStyle;
    }
    for (;;) {
        // The painter may move the centre and radii it is given for a
        // transform; the record keeps its own.
        auto p3 = w.DefPts[0], p4 = w.DefPts[1], p5 = w.DefPts[2], p6 = w.DefPts[3];
        int16_t transformed = s.BLKtrans;
        w.s2.SxdEllipse(p3[1], p3[2], p4[1], p4[2], p5[1], p5[2], p6[1], p6[2], w.TestColour, s.DrawPax, s.DrawStyle,
                        w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], transformed, s.BLKT2, w.ArcRange, divide,
                        s.DxfOutOn, w.PropArr, BlockLikeSvgId(w));
        if (w.EllRangeState == 1 && w.ArcRange == 1) {
            w.ArcRange = 0; // the pass that found the extents is followed by the drawing
            w.EllRangeState = 2;
        } else if (s.DivideOn == 1 && divide != 0) {
            divide = 0; // the division is followed by the ellipse itself
            w.TestColour = kept;
            s.DrawStyle = keptStyle;
        } else {
            break;
        }
    }
    // What the drawing measured: the outline and area of a vertex
    // selection, or the perimeter Measure adds up. Only an ellipse the
    // painter was asked to measure hands anything over.
    if (s.MakeVertOn == 3 && w.s2.MakeVertOn == 3) {
        float area = 0;
        w.s2.GetAreaEllipse(area, s.VertexSel);
    } else if (s.MakeVertOn == 4 && s.MeasureOn == 1 && w.s2.MakeVertOn == 4) {
        float area = 0;
        std::string scratch;
        w.s2.GetAreaEllipse(area, scratch);
        s.MeasureD += area;
        s.MakeVertOn = 0;
    }
}

// One drawing of the text: its extents are found anew when it has none,
// when it is redrawn as a new or the last written text, or when a
// transformation runs.
void TextPass(SxdWalk& w)
{
    cModSxd& s = w.s;
    if ((!w.dim.RePaintOn && w.xyz1[1] == NoCoordinates) || (s.NewTextOn == 1 && s.fDrawText == 1)) {
        s.fDrawText = 2;
        w.ArcRange = 1;
    }
    if (s.fDrawText == 1 &&
        (std::string(1, static_cast<char>(w.PageNo)) + LibMath::IntToBin2(static_cast<int16_t>(w.RecPos)) ==
             s.LastRec ||
         s.RedrawListOn == 1)) {
        s.fDrawText = 2;
        w.ArcRange = 1;
    }
    if (w.ArcRange == 1 && s.fDrawText == 2) {
        w.xyz1[1] = w.xyz1[2] = -NoCoordinates;
        w.xyz1[4] = w.xyz1[5] = NoCoordinates;
    }
    if (s.NoTextOn != 0 && w.ArcRange != 1)
        return;
    auto text = [&](int16_t& range) {
        auto p3 = w.DefPts[0], p4 = w.DefPts[1], p5 = w.DefPts[2];
        int16_t transformed = s.BLKtrans, font = w.FontNo, style = s.DrawStyle;
        w.s2.SxdText(s.DxfOutOn, w.TextStr, w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5], p3[1], p3[2], p4[1], p4[2],
                     p5[1], p5[2], w.TestColour, font, transformed, s.BLKT2, range, s.FastTextOn, 0, style, BlockLikeSvgId(w));
    };
    if (w.Matchange == 1) {
        int16_t extents = 1;
        text(extents);
        s.fDrawText = 2;
    }
    text(w.ArcRange);
}

void DrawArcOrText(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (!OwnTransform(w))
        return;
    // The stored box, for a text routine that gathers none.
    const std::array<float, 4> stored{w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5]};
    for (int pass = 0; pass < 2; ++pass) {
        if (pass > 0 && w.TestColour == -1)
            w.s2.passelxym(s.selx1m, s.selx2m, s.sely1m, s.sely2m, s.OnlyCircleOn);
        if (w.is_text == 1)
            TextPass(w);
        else
            EllipsePasses(w);
        if (w.ArcRange != 1)
            break;
        w.ArcRange = 0; // a caller asked for the extents: now the drawing
    }
    if (w.is_text == 1 && !(w.xyz1[1] <= w.xyz1[4] && w.xyz1[2] <= w.xyz1[5])) {
        w.xyz1[1] = stored[0];
        w.xyz1[2] = stored[1];
        w.xyz1[4] = stored[2];
        w.xyz1[5] = stored[3];
    }
    // A hit: the pick is taken, and a picked text is remembered with its pen
    // unless a text change runs. The clip-handles job takes the -2 itself.
    if (w.TestColour == -2 && !w.dim.GetClipHandles) {
        s.mselect = 0;
        w.TestColour = -1;
        if (w.is_text == 1 && s.ChangeText[0] == 0) {
            if (s.SelText != w.TextStr)
                s.SelText = w.TextStr;
            s.LastFont = w.FontNo;
            s.LastTextLayer = w.ItemLayer;
            s.LastTextColor = w.ItemColor;
            s.LastTextPax = s.DrawPax;
        }
    }
}

} // namespace

void BlockLikeDrawing(SxdWalk& w)
{
    cModSxd& s = w.s;
    const int16_t savedWhere = s.where;
    const bool plainEllipse = w.is_text == 0 && w.ItemKind == 5;
    const std::array<float, 6> storedText{w.xyz1[1], w.xyz1[2], w.xyz1[3], w.xyz1[4], w.xyz1[5], w.xyz1[6]};
    bool done = false;
    if (w.FastLinesOk == 1 && !plainEllipse &&
        (s.where == 2 ||
         (w.TestColour == -1 &&
          (s.OnlyPointOn == 1 || s.OnlyCircleOn == 1 || s.endpointon == 2 || s.inwinsel != 0)))) [[unlikely]] {
        // The capture of a drag's preview list takes the record through the
        // painters: its cached lines would go to the screen, not into the
        // list. A snap to points, to circles or to middles tests the block's
        // own records: the cached lines are neither points nor circles, and
        // a circle's centre, radii and box are not in them. So does a window
        // that takes only what lies inside it: the cache takes any line that
        // crosses the box. An insert the walk took as cached is read from
        // its block.
        ReadUncachedInsert(w);
    } else if (w.FastLinesOk == 1 && !plainEllipse) {
        if (s.BlockOn != 0 || s.RefrTxtArc[0] == 1 ||
            (w.Matchange != 0 && w.TestColour != s.BakRnd && w.TestColour != -1)) {
            w.s2.KillFastLines(static_cast<int16_t>(w.PageNo), static_cast<int16_t>(w.RecPos));
            ReadUncachedInsert(w);
        }
        const bool useCache = s.BlockOn == 0 && !(w.is_text == 1 && (s.NoTextOn == 1 || s.FastTextOn == 1));
        if (useCache) {
            const bool pick = w.TestColour == -1;
            w.s2.ShowFastLines(s.where, static_cast<int16_t>(w.PageNo), static_cast<int16_t>(w.RecPos),
                               pick ? s.selx1m : s.Minx, pick ? s.selx2m : s.Maxx, pick ? s.sely1m : s.Miny,
                               pick ? s.sely2m : s.Maxy, w.TestColour, s.SelPoi, s.SelClr, s.BakRnd, 0, w.Tmat2d,
                               s.horind, s.minscrx, s.minscry, s.synt);
            // Recording: an insert whose cache went after the walk took it
            // (a redraw in a given colour drops it) has its block read now.
            if (s.where == 3)
                ReadUncachedInsert(w);
            if (w.TestColour == -2 && w.dim.GetClipHandles) {
                done = true; // the caller takes the -2
            } else if (s.where == 0) {
                done = true;
                if (w.TestColour == -2) {
                    w.TestColour = -1;
                    if (w.is_text == 1)
                        done = false; // tested again so that a picked text is remembered
                    else
                        s.mselect = 0;
                }
                if (done) {
                    s.where = savedWhere;
                    return;
                }
            } else if (s.where == 3 && w.TestColour == -1) {
                // A pick test records nothing into the new entry.
                w.s2.CloseFastLines();
                w.s2.KillFastLines(static_cast<int16_t>(w.PageNo), static_cast<int16_t>(w.RecPos));
                s.where = 0;
            }
        }
    }
    if (!done) {
        if (w.TestColour == -1)
            w.s2.passelxym(s.selx1m, s.selx2m, s.sely1m, s.sely2m, s.OnlyCircleOn);
        if (w.is_arc == 1) {
            DrawArcOrText(w);
        } else {
            DrawInsert(w);
            if (w.TestColour == -2 && !w.dim.GetClipHandles) {
                s.mselect = 0;
                w.TestColour = -1;
            }
        }
    }
    // End steps, also after a cancel: the capture is closed and where put back.
    if (s.where == 3)
        w.s2.CloseFastLines();
    s.where = savedWhere;
    if (w.is_arc == 0)
        s.Tmat2d = LibMath::Matrix();
    // Extents found by this drawing go back into the record.
    if (w.EllRangeState == 2) {
        auto& p3 = w.DefPts[0];
        auto& p4 = w.DefPts[1];
        auto& p5 = w.DefPts[2];
        auto& p6 = w.DefPts[3];
        cModSxd1::MakeRealEllipseRange(p3[1], p3[2], p4[1], p4[2], p5[1], p5[2], p6[1], p6[2]);
        w.s1.MakeNowArcRange(std::span<uint8_t>(s.sxdarr), static_cast<uint16_t>(w.SegStart - 1),
                             static_cast<uint16_t>(w.DefPos[2]), static_cast<uint16_t>(w.DefPos[3]), w.xyz1.data(),
                             p5.data(), p6.data());
        w.in.Dim().IsChanged = true;
        w.drawtrans = 1;
        w.EllRangeState = 0;
    } else if (w.is_text == 1 && s.fDrawText == 2) {
        // Only extents the text routine found, and only when they or the
        // four corners built from them differ from what the record holds: a
        // text left unmeasured keeps its own. A new text's corners are still
        // zero though its box is right; a move or turn works on the corners,
        // so they must be the box's before one.
        s.fDrawText = 0;
        const auto corners = cModSxd1::TextBoxCorners(w.xyz1[1], w.xyz1[2], w.xyz1[4], w.xyz1[5]);
        bool cornersDiffer = false;
        for (size_t k = 0; k < 4; ++k)
            cornersDiffer = cornersDiffer || w.DefPts[3 + k][1] != corners[k][0] || w.DefPts[3 + k][2] != corners[k][1];
        const bool boxDiffers = std::memcmp(w.xyz1.data() + 1, storedText.data(), 6 * sizeof(float)) != 0;
        if (w.xyz1[1] != NoCoordinates && (boxDiffers || cornersDiffer)) {
            const uint16_t pos[4] = {static_cast<uint16_t>(w.DefPos[3]), static_cast<uint16_t>(w.DefPos[4]),
                                     static_cast<uint16_t>(w.DefPos[5]), static_cast<uint16_t>(w.DefPos[6])};
            w.s1.MakeNowTextRange(std::span<uint8_t>(s.sxdarr), static_cast<uint16_t>(w.SegStart - 1), pos,
                                  w.xyz1.data(), w.DefPts[3].data(), w.DefPts[4].data(), w.DefPts[5].data(),
                                  w.DefPts[6].data());
            // Corners filled in for a box that stays are no change of the drawing.
            if (boxDiffers)
                w.in.Dim().IsChanged = true;
            w.drawtrans = 1;
        }
    }
}
