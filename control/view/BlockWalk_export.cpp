// The outputs of the block walk: after a record of the block is drawn it
// goes to the SWF or SVG writer of the drawing API, or to the DXF writer of
// the command support, in the block's coordinates. Lines and points are
// written one by one; a polyline's segments are collected and written once
// at the end of its record; an extended polyline is one element.
#include "control/view/BlockWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/cDrawing2Swf.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cSVG.h"
#include "control/instance/KeloInstance.h"
#include "control/store/SxdLinks.h"

namespace {

// SWF and SVG take the records while no handle job and no repaint runs;
// the DXF walk takes them otherwise.
bool ToMovieOrSvg(const BlockWalk& w)
{
    return w.dim.fHandlesJob || w.dim.RePaintOn || w.v.DxfOutOn1 != 1;
}

} // namespace

WalkExit BlockExportReceiver::Record(BlockWalk& w)
{
    // The DXF colour of a block's records is the insert's colour.
    if (!w.dim.fHandlesJob && !w.dim.RePaintOn && w.v.DxfOutOn1 == 1) {
        SxdLinks& links = w.s.Links();
        links.SetDxfColor(w.a.cclrb);
        links.SetDxfStyle(w.ItemStyle);
    }
    return WalkExit::GoOn;
}

WalkExit BlockExportReceiver::Step(BlockWalk& w)
{
    SxdLinks& links = w.s.Links();
    const float x1 = w.SegMat[1], y1 = w.SegMat[2], x2 = w.SegMat[3], y2 = w.SegMat[4];
    const bool pointOrLine = w.ItemKind == 1 || w.ItemKind == 2;
    if (ToMovieOrSvg(w)) {
        if (w.dim.RePaintOn)
            return WalkExit::GoOn;
        cDrawing2Swf* swf = w.dim.WriteToSWF ? links.oSWF() : nullptr;
        cSVG* svg = !w.dim.WriteToSWF && w.dim.WriteToSVG ? links.oSVG() : nullptr;
        if (!swf && !svg)
            return WalkExit::GoOn;
        const int32_t rgb = w.prop.GetPalColorHdc(w.ItemColor);
        const std::string& key = w.a.sKey;
        if (w.IsXpl) {
            if (swf)
                swf->AddPolyLine(w.XplX, w.XplY, rgb, static_cast<float>(w.ItemWidth));
            else
                svg->AddPolyLine(key, w.XplX, w.XplY, rgb, w.ItemWidth);
            return WalkExit::EndOfRecord;
        }
        if (w.IsShape) {
            if (swf)
                swf->AddKeloShape(w.ShapeX, w.ShapeY, w.ShapeFill, rgb, static_cast<float>(w.ItemWidth));
            else
                svg->AddKeloShape(key, w.ShapeX, w.ShapeY, w.ShapeFill, rgb, w.ItemWidth, w.in.klIndex());
        } else if (w.ItemKind == 1) {
            if (swf)
                swf->AddPoint(x1, y1, rgb, static_cast<float>(w.ItemWidth));
            else
                svg->AddPoint(key, x1, y1, rgb, w.ItemWidth);
        } else if (w.ItemKind == 2) {
            if (swf)
                swf->AddLine(x1, y1, x2, y2, rgb, static_cast<float>(w.ItemWidth));
            else
                svg->AddLine(key, x1, y1, x2, y2, rgb, w.ItemWidth);
        } else if (w.ItemKind == 3) {
            ++w.PolyCount;
            if (swf)
                swf->PushPolyLineVertices(w.PolyCount, x1, y1, x2, y2);
            else
                svg->PushPolyLineVertices(w.PolyCount, x1, y1, x2, y2);
        }
        return pointOrLine ? WalkExit::EndOfRecord : WalkExit::GoOn;
    }
    // The DXF walk, in the insert's colour.
    const int16_t drawColour = w.a.cclrb;
    if (w.IsShape) {
        links.ExportShapeToDxf(w.ShapeCount, w.ShapeX, w.ShapeY, w.ShapeZ, w.ShapeFill, w.ItemLayer, 0, w.ItemColor,
                               drawColour, w.ItemStyle);
    } else if (w.IsXpl) {
        links.SetDxfLayer(w.ItemLayer);
        links.SetDxfColor(w.ItemColor);
        links.SetDxfStyle(w.ItemStyle);
        links.DxfPolygon(w.XplX, w.XplY, w.XplZ);
        return WalkExit::EndOfRecord;
    } else if (w.ItemKind == 3) {
        ++w.PolyCount;
        w.kelo.PushPolyLineVertices(w.PolyCount, x1, y1, 0, x2, y2, 0, w.ItemColor, w.ItemWidth, w.ItemStyle);
    } else if (pointOrLine) {
        links.NearDXFline(x1, y1, w.xyz1[3], x2, y2, w.xyz1[6], w.ItemLayer, drawColour, w.ItemStyle);
    }
    return WalkExit::GoOn;
}

void BlockExportReceiver::RecordEnd(BlockWalk& w)
{
    if (w.ItemKind != 3 || w.PolyCount == 0)
        return;
    SxdLinks& links = w.s.Links();
    if (w.v.DxfOutOn1 == 1) {
        links.SetDxfPolyLine(0, w.ItemWidth, w.ItemLayer, w.a.cclrb, w.ItemColor);
        return;
    }
    const int32_t rgb = w.prop.GetPalColorHdc(w.ItemColor);
    if (w.dim.WriteToSVG) {
        if (cSVG* svg = links.oSVG())
            svg->AddKeloPolyline(w.a.sKey, rgb, w.ItemWidth);
    } else if (w.dim.WriteToSWF) {
        if (cDrawing2Swf* swf = links.oSWF())
            swf->AddKeloPolyline(rgb, static_cast<float>(w.ItemWidth));
    }
}
