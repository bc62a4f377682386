// The jobs of the block walk: which receivers a chunk gets, the drawing in
// the insert's colour with the block extents, the pick test with its
// intersection candidates, and the 3D segment output (the exports are in
// BlockWalk_export.cpp).
#include "control/view/BlockWalk.h"
#include "control/view/cModSxd3.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"
#include "control/instance/KeloInstance.h"
#include "control/render/prgSxd4_fill.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_pick.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/view/cModSxd3.h"

void ChooseBlockJobs(BlockWalk& w)
{
    const int16_t c = w.a.cclrb;
    if (c == -3) {
        w.AddJob(std::make_unique<BlockLineCollector>());
        return;
    }
    // 3D output goes with the pick and the drawing, before either.
    if (w.s2.D3On == 1)
        w.AddJob(std::make_unique<Block3DReceiver>());
    if (c == -1) {
        w.AddJob(std::make_unique<BlockPickReceiver>());
        return;
    }
    w.AddJob(std::make_unique<BlockDrawReceiver>());
    if (w.dim.WriteToSVG || w.dim.WriteToSWF || w.v.DxfOutOn1 == 1)
        w.AddJob(std::make_unique<BlockExportReceiver>());
    // Each family of block jobs adds its receivers here.
    ChooseBlockExplodeJobs(w);
}

// ---- Drawing ------------------------------------------------------------------------------------

void BlockWalk::ShapeDrawing(int16_t C)
{
    if (ShapeCount <= 0)
        return;
    const auto n = static_cast<int16_t>(ShapeCount);
    if (!prgSxd4::ShapeRegionTouchesBox(ShapeFill, ShapeType, s2.minx1, s2.miny1, s2.maxx1, s2.maxy1, n, ShapeX,
                                        ShapeY, in.klIndex()) &&
        v.where1 != 2)
        return;
    const bool keptRecorder = dim.ShapeRecorderOn;
    const uint8_t keptType = ShapeFill.iType;
    const int16_t keptFore = ShapeFill.iInForeColor;
    SelectedFlag = 0;
    EraseFlag = 0;
    // The same colours as a shape of the drawing: its own colour outlines
    // it, the selected look fills it in the selection colour (when that is
    // on), the background erases it; any other colour outlines it in that
    // colour and keeps the fill.
    int16_t F = ShapeFill.iInForeColor, O = C;
    if (C == ItemColor) {
        O = ItemColor;
    } else if (C == SelPoi) {
        if (dim.SelectionColorOn) {
            F = SelClr;
            O = SelClr;
        } else {
            O = ItemColor;
        }
        SelectedFlag = -1;
    } else if (C == BakRnd) {
        dim.ShapeRecorderOn = false;
        dim.ShapeWasSelected = true;
        F = BakRnd;
        O = BakRnd;
        EraseFlag = -1;
        if (prgSxd4::ShapeHasAreaFill(ShapeFill) == -1)
            ShapeFill.iType = ShapeFill.iType == 7 ? 253 : 0;
    }
    ShapeFill.iInForeColor = F;
    bool filled = false;
    KeloEngine* engine = in.Parts().Engine;
    if (engine && v.where1 != 2) // the capture of a drag's preview list takes the outline only
        filled = engine->mFillPolygon(rt::OneBased<float>::FromPadded(ShapeX), rt::OneBased<float>::FromPadded(ShapeY),
                                      ShapeCount, ShapeFill, ShapeType, O, ItemWidth, ItemStyle,
                                      SelectedFlag != 0, EraseFlag != 0);
    const bool ownFill = ShapeFill.iType == 255;
    dim.ShapeRecorderOn = keptRecorder;
    ShapeFill.iInForeColor = keptFore;
    ShapeFill.iType = keptType;
    // A fill in a colour other than the background is the whole drawing.
    if ((ownFill || v.where1 != 2) && filled && O != BakRnd)
        return;
    prgSxd4::DrawShapeOutline(ShapeFill, ShapeType, ShapeX, ShapeY, ShapeCount, O, ItemWidth, ItemStyle,
                              in.klIndex());
}

WalkExit BlockDrawReceiver::Step(BlockWalk& w)
{
    const int16_t C = w.a.cclrb;
    if (w.IsShape) {
        w.ShapeDrawing(C);
    }
    if (w.a.NewBlRange == 1)
        w.WidenExtents(w.SegMat[1], w.SegMat[2], w.xyz1[3], w.SegMat[3], w.SegMat[4], w.xyz1[6]);
    if (w.IsShape)
        return WalkExit::GoOn;
    if (w.IsXpl) {
        // An extended polyline keeps its own colour, even drawn selected.
        for (int32_t i = 1; i < w.XplUb; ++i) {
            const auto p = static_cast<size_t>(i), q = p + 1;
            w.s.Links().SxdLine(w.XplX[p], w.XplY[p], w.XplX[q], w.XplY[q], w.ItemColor);
        }
        return WalkExit::GoOn;
    }
    if (w.dim.WriteToSVG || w.dim.WriteToSWF || w.ItemStyle == 0 || w.poly_on != 1 || w.v.DxfOutOn1 != 0) {
        w.s.Links().SxdLine(w.SegMat[1], w.SegMat[2], w.SegMat[3], w.SegMat[4], C);
        return WalkExit::GoOn;
    }
    // A styled polyline is drawn once, after its last segment, so its
    // pattern runs on across the corners.
    ++w.PolyCount;
    w.kelo.PushPolyLineVertices(w.PolyCount, w.SegMat[1], w.SegMat[2], 0, w.SegMat[3], w.SegMat[4], 0, C,
                                w.ItemWidth, w.ItemStyle);
    return WalkExit::GoOn;
}

void BlockDrawReceiver::RecordEnd(BlockWalk& w)
{
    if (w.ItemKind != 3 || w.PolyCount == 0)
        return;
    if (!w.dim.WriteToSVG && !w.dim.WriteToSWF && w.ItemStyle != 0 && w.v.DxfOutOn1 == 0)
        w.kelo.ShowPolylineByStyle(w.BakRnd);
}

// ---- Pick ------------------------------------------------------------------------------------

WalkExit BlockPickReceiver::Step(BlockWalk& w)
{
    cModSxd& s = w.s;
    w.a.mselect = 1;
    if (w.IsShape) {
        float bx1 = std::min(s.selx1m, s.selx2m), bx2 = std::max(s.selx1m, s.selx2m);
        float by1 = std::min(s.sely1m, s.sely2m), by2 = std::max(s.sely1m, s.sely2m);
        if (prgSxd4::ShapeInSelectWindow(w.ShapeFill, w.ShapeType, bx1, by1, bx2, by2, w.v.intersecon1,
                                         w.v.endpoint1, w.v.inwinsel1, static_cast<int16_t>(w.ShapeCount), w.ShapeX,
                                         w.ShapeY, static_cast<int16_t>(w.ShapeFill.iType), w.in.klIndex())) {
            w.a.mselect = 0;
            s.selx1m = bx1; // a midpoint snap moves the box onto the shape
            s.sely1m = by1;
            s.selx2m = bx2;
            s.sely2m = by2;
        }
    } else if (w.IsXpl) {
        for (int32_t i = 1; i < w.XplUb && w.a.mselect == 1; ++i) {
            const auto p = static_cast<size_t>(i), q = p + 1;
            if (s.SxdSelectLine(w.XplX[p], w.XplY[p], w.XplX[q], w.XplY[q], -1))
                w.a.mselect = 0;
        }
    } else if (s.SxdSelectLine(w.SegMat[1], w.SegMat[2], w.SegMat[3], w.SegMat[4], -1)) {
        w.a.mselect = 0;
    }
    if (w.a.mselect == 1)
        return WalkExit::NextSegment;
    if (w.v.intersecon1 == 0)
        return WalkExit::EndOfWalk; // the caller reads the hit
    if (w.ItemKind < 4 || w.IsShape) {
        ++w.CandCount;
        if (w.CandCount > w.IntersecMax)
            return WalkExit::EndOfWalk; // too many candidates: no intersection
        if (w.IsShape) {
            --w.CandCount;
            prgSxd4::PickPolylineSegments(w.ShapeFill, static_cast<int16_t>(w.ShapeCount), w.ShapeX, w.ShapeY,
                                          w.IntersecMax, w.CandCount, w.CandX1, w.CandY1, w.CandX2, w.CandY2,
                                          w.in.klIndex());
        } else {
            const auto k = static_cast<size_t>(w.CandCount);
            w.CandX1[k] = w.SegMat[1];
            w.CandY1[k] = w.SegMat[2];
            w.CandX2[k] = w.SegMat[3];
            w.CandY2[k] = w.SegMat[4];
        }
        float x = 0, y = 0;
        int16_t result = 0, other = 0;
        if (w.CandOutline.size() < w.CandX1.size())
            w.CandOutline.resize(w.CandX1.size());
        w.kelo.InterSectionNear(w.CandX1, w.CandY1, w.CandX2, w.CandY2, w.CandOutline, w.CandCount, 1.0f, x, y,
                                result, other, w.s2.selx1m, w.s2.selx2m, w.s2.sely1m, w.s2.sely2m);
        if (result == 2) {
            w.s2.IntersectionFound = 1;
            w.s2.HitSegment[0] = x;
            w.s2.HitSegment[1] = y;
            return WalkExit::EndOfWalk;
        }
    }
    // No crossing yet: the pick goes on looking.
    w.a.mselect = 1;
    w.a.cclrb = -1;
    return WalkExit::NextSegment;
}

// ---- 3D -------------------------------------------------------------------------------------------

WalkExit Block3DReceiver::Step(BlockWalk& w)
{
    if (w.ItemKind < 1 || w.ItemKind > 3)
        return WalkExit::GoOn;
    w.s2.Painter().Write3Dxyz(w.poly_on, w.SegMat[1], w.SegMat[2], w.xyz1[3], w.SegMat[3], w.SegMat[4], w.xyz1[6],
                              w.StepElevation(), w.s2.D3Z2, w.RecPlane, w.ItemColor, w.ItemWidth, w.ItemStyle);
    if (w.poly_on == 1)
        w.poly_on = 2;
    return WalkExit::GoOn;
}

// ---- The font builder's line collection -------------------------------------------------------

WalkExit BlockLineCollector::Step(BlockWalk& w)
{
    // Lines and the sides of polylines, as stored (the glyph's base point
    // is taken off by the builder).
    if (w.ItemKind != 2 && w.ItemKind != 3)
        return WalkExit::GoOn;
    float x1 = w.xyz1[1], y1 = w.xyz1[2], z1 = w.xyz1[3], x2 = w.xyz1[4], y2 = w.xyz1[5], z2 = w.xyz1[6];
    NeedPart(w.in.Parts().ModSxd3).PassRuzaduLine(x1, y1, z1, x2, y2, z2);
    return WalkExit::GoOn;
}
