// The walk's steps on the current record: the drawing by kind, the shape
// drawing and the fast path's shape fill, the selection test and the
// write-back of a changed record.
#include "control/view/SxdWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/render/prgSxd4_fill.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_pick.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/runtime/Runtime.h"

#include <QByteArray>

#include <cstring>

namespace {

// The filled-polygon primitive of the instance's engine; True when it drew.
bool FillPolygon(const KeloParts& parts, const std::vector<float>& x, const std::vector<float>& y, int32_t n,
                 const KeloFill_t& fill, int32_t type, int16_t border, int32_t width, int16_t style, bool selected,
                 bool erase)
{
    KeloEngine* engine = parts.Engine;
    return engine && engine->mFillPolygon(rt::OneBased<float>::FromPadded(x), rt::OneBased<float>::FromPadded(y), n,
                                          fill, type, border, width, style, selected, erase);
}

} // namespace

void SxdWalk::DrawByKind(int16_t C)
{
    if (ItemKind == 9)
        return; // data records are never drawn
    if (is_block == 1) {
        // Inserts, ellipses and texts are drawn by the block-like drawing.
        TestColour = C;
        BlockLikeDrawing(*this);
        return;
    }
    if (IsShape == 1) {
        ShapeDrawing(C);
        return;
    }
    SxdLinks& links = s.Links();
    if (IsExternal == 1) {
        prgSxd4::ShowExternalLines(x1, y1, z1, x2, y2, z2, C == s.SelPoi ? s.SelClr : C, s.DrawPax, s.DrawStyle,
                                   in.klIndex());
        return;
    }
    if (IsXpl == 1) {
        if (s.DrawStyle != 0) {
            Tmat2d = LibMath::Matrix(3, 3);
            int16_t result = 0;
            links.DrawStyleShape(XplX, XplY, C, s.DrawPax, s.DrawStyle, 0, Tmat2d, 0, 0, result);
        } else {
            for (int32_t i = 1; i < XplUb; ++i) {
                const auto a = static_cast<size_t>(i), b = a + 1;
                links.SxdLineEx(XplX[a], XplY[a], XplX[b], XplY[b], C, s.DrawPax, s.DrawStyle);
            }
        }
        return;
    }
    if (!dim.WriteToSVG && s.DrawStyle != 0 && poly_on == 1 && s.DxfOutOn == 0 && !dim.WriteToSWF) {
        SelIndex = 0;
        if (TestEachSel == 1)
            SelectionTest();
        if (SelIndex == 0 && s.selectoff == 0) {
            // Collected in the record's own colour and drawn once with its
            // style at the end of the record, so the pattern runs on across
            // the corners.
            ++PolySegCount;
            kelo.PushPolyLineVertices(PolySegCount, xyz1[1], xyz1[2], xyz1[3], xyz1[4], xyz1[5], xyz1[6], ItemColor,
                                      s.DrawPax, s.DrawStyle);
            return;
        }
    }
    links.SxdLine(xyz1[1], xyz1[2], xyz1[4], xyz1[5], C);
}

void SxdWalk::ShapeDrawing(int16_t C)
{
    if (ShapeCount <= 0)
        return;
    const auto n = static_cast<int16_t>(ShapeCount);
    if (!prgSxd4::ShapeRegionTouchesBox(ShapeFill, ShapeType, s.Minx, s.Miny, s.Maxx, s.Maxy, n, ShapeX, ShapeY,
                                        in.klIndex()) &&
        s.where != 2)
        return;
    const bool keptRecorder = dim.ShapeRecorderOn;
    const uint8_t keptType = ShapeFill.iType;
    const int16_t keptFore = ShapeFill.iInForeColor;
    SelectedFlag = 0;
    const auto layer = static_cast<size_t>(static_cast<uint16_t>(ItemLayer));
    if (layer < s.LayerLock.size() && s.LayerLock[layer] == 1 && C == s.SelPoi)
        C = ItemColor; // a selected shape on a locked layer keeps its colour
    int16_t F = ShapeFill.iInForeColor, O = C;
    bool erase = false;
    if (C == ItemColor) {
        O = ItemColor;
    } else if (C == s.SelPoi) {
        if (dim.SelectionColorOn) {
            F = s.SelClr;
            O = s.SelClr;
        } else {
            O = ItemColor;
        }
        SelectedFlag = -1;
    } else if (C == s.BakRnd) {
        dim.ShapeRecorderOn = false;
        dim.ShapeWasSelected = true;
        F = s.BakRnd;
        O = s.BakRnd;
        erase = true;
        if (prgSxd4::ShapeHasAreaFill(ShapeFill) == -1)
            ShapeFill.iType = ShapeFill.iType == 7 ? 253 : 0;
    }
    // Any other colour outlines the shape in it and keeps the fill colour;
    // only the shape drawn in the background colour is erased.
    EraseFlag = erase ? -1 : 0;
    ShapeFill.iInForeColor = F;
    bool drew = false;
    // The capture of a drag's preview list takes the outline only.
    if (s.where != 2) {
        Resume([&] {
            drew = FillPolygon(in.Parts(), ShapeX, ShapeY, ShapeCount, ShapeFill, ShapeType, O, s.DrawPax,
                               s.DrawStyle, SelectedFlag != 0, erase);
        });
    }
    dim.ShapeRecorderOn = keptRecorder;
    ShapeFill.iInForeColor = keptFore;
    ShapeFill.iType = keptType;
    if ((ShapeFill.iType != 255 && s.where == 2) || O == s.BakRnd || !drew)
        prgSxd4::DrawShapeOutline(ShapeFill, ShapeType, ShapeX, ShapeY, ShapeCount, O, s.DrawPax, s.DrawStyle,
                                  in.klIndex());
}

void SxdWalk::ShapeFillFast()
{
    if (ShapeCount <= 0)
        return;
    const bool print = s.fPrintZm != 0;
    const float bx1 = print ? s.PrintMinX : s.Minx, by1 = print ? s.PrintMinY : s.Miny;
    const float bx2 = print ? s.PrintMaxX : s.Maxx, by2 = print ? s.PrintMaxY : s.Maxy;
    if (prgSxd4::ShapeRegionTouchesBox(ShapeFill, ShapeType, bx1, by1, bx2, by2, static_cast<int16_t>(ShapeCount),
                                       ShapeX, ShapeY, in.klIndex()))
        FillPolygon(in.Parts(), ShapeX, ShapeY, ShapeCount, ShapeFill, ShapeType, ItemColor, s.DrawPax, s.DrawStyle,
                    false, false);
}

void SxdWalk::SelectionTest()
{
    if (AllSel == 0) {
        int16_t found = 0;
        prgNew1::FindStrRecord(s.SelectStr, SelCount, static_cast<int16_t>(PageNo), static_cast<int16_t>(RecPos), found);
        SelIndex = found;
        return;
    }
    if (PageNo < RangeI1 || PageNo > RangeI2)
        return;
    const float p = static_cast<float>(RecPos);
    const bool inside = (p >= RangeR1 || PageNo != RangeI1) && (p <= RangeR2 || PageNo != RangeI2);
    SelIndex = inside ? 1 : 0;
}

void SxdWalk::WriteBack()
{
    if (s.NewBlRange == -1)
        return;
    if (s.NewBlRange == 2)
        s.NewBlRange = -1; // the extents of a block-like record are written once
    RefreshPage();
    const std::span<uint8_t> page = Page();
    if (IsShape == 1) {
        if (!prgSxd4::PutShapeRecordInPage(page, ShapePos - 1u, ShapeFill, ShapeX, ShapeY, ShapeZ, ShapeType,
                                           in.klIndex()))
            throw rt::Error(9, "walk: the shape does not fit its record");
    } else {
        if (IsXpl == 1) {
            // All x, then all y, then all z, element 0 included.
            const auto n = static_cast<size_t>(XplUb) + 1;
            QByteArray bytes(static_cast<qsizetype>(12 * n), '\0');
            std::memcpy(bytes.data(), XplX.data(), 4 * n);
            std::memcpy(bytes.data() + 4 * n, XplY.data(), 4 * n);
            std::memcpy(bytes.data() + 8 * n, XplZ.data(), 4 * n);
            if (cMemStream* store = in.Parts().CoordinatesMem)
                store->ReplaceData(XplKey, rt::Variant(bytes));
        }
        s2.putsxdXYZpoints2(page, static_cast<uint16_t>(SegStart - 1), xyz1.data());
        if (is_arc == 1) {
            const int count = is_text == 1 ? 7 : 4;
            for (int i = 0; i < count; ++i)
                s2.putsxdXYZpoints(page, static_cast<uint16_t>(DefPos[static_cast<size_t>(i)]),
                                   DefPts[static_cast<size_t>(i)].data());
        }
    }
    MarkByte(RecBase + 2u, 1);
    drawtrans = 1; // the page is saved at its end
    if (firstdr == 1 && s.redoon == 0 && s.extendon == 0 && s.refrxyz == 0 && s.StretchOn == 0)
        s1.MakeUndoStrTranformation(s.SelectStr, s.rotateon, s.theta, s.RotX, s.RotY, s.mirroron, s.mirX1, s.mirY1,
                                    s.mirX2, s.mirY2, s.scaleon, s.ScaleX, s.ScaleY, s.moveon, s.StayOld,
                                    s.TranformOn, s.TransArr);
}
