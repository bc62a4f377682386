// The walk's drawing of each segment: the fast draw path for records that
// need no selection handling, the extents walk, and the repaint path; what
// none of them takes is drawn by kind (selected records in the selection
// look) until the pick and edit steps take it.
#include "control/view/SxdWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_jobs.h"

#include <cmath>

namespace {

constexpr float DrawNoCoordinates = -10000000.0f;

// A segment through the 3D output (its polyline continued after the first).
void Segment3D(SxdWalk& w, float ax, float ay, float az, float bx, float by, float bz)
{
    w.s2.Painter().Write3Dxyz(w.poly_on, ax, ay, az, bx, by, bz, w.zstathm[0], w.zstathm[1], w.now_plane,
                              w.ItemColor, w.s.DrawPax, w.s.DrawStyle);
    if (w.poly_on == 1 && w.is_line == 2)
        w.poly_on = 2;
}

} // namespace

WalkExit DrawReceiver::Segment(SxdWalk& w)
{
    cModSxd& s = w.s;
    cKeloDim& dim = w.dim;
    if (w.SegStart == static_cast<uint16_t>(w.RecBase + 22))
        StyledCount = 0; // a new record
    dim.RepaintedHandle(w.RecHandle);
    const auto& p = w.xyz1;
    const bool threeD = s.D3[0] == 1;
    // The fast draw path: no selection work for this record.
    if (!dim.GetClipHandles && w.TestEachSel != 1 && s.mselect == 0 && w.Visible != 0) {
        DirectDrawn = -1;
        if (w.IsShape == 1) {
            w.ShapeFillFast();
            return WalkExit::NextRecord;
        }
        if (w.is_text == 1 && s.NewTextOn == 1) {
            // The texts written since the last redraw of new texts: drawn,
            // and their extents found, without the selection handling.
            s.fDrawText = 1;
            w.DrawByKind(w.ItemColor);
            s.fDrawText = 0;
            return WalkExit::NextRecord;
        }
        if (w.is_block == 1) {
            if (dim.RedrawHandles && dim.ShowClr != -1)
                w.s2.KillFastLines(static_cast<int16_t>(w.PageNo), static_cast<int16_t>(w.RecPos));
            w.DrawByKind(w.ItemColor);
            return w.is_text == 1 && s.fDrawText == 0 ? WalkExit::NextRecord : WalkExit::NextSegment;
        }
        if (w.IsExternal == 1) {
            prgSxd4::ShowExternalLines(w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, w.ItemColor, s.DrawPax, s.DrawStyle,
                                       w.in.klIndex());
            return WalkExit::NextRecord;
        }
        if (w.IsXpl == 1) {
            if (!threeD) {
                w.DrawByKind(w.ItemColor); // its vertices with the record's width and style
                return WalkExit::NextSegment;
            }
            for (int32_t i = 1; i < w.XplUb; ++i) {
                const auto a = static_cast<size_t>(i), b = a + 1;
                Segment3D(w, w.XplX[a], w.XplY[a], w.XplZ[a], w.XplX[b], w.XplY[b], w.XplZ[b]);
            }
            return WalkExit::NextSegment;
        }
        if (threeD) {
            Segment3D(w, p[1], p[2], p[3], p[4], p[5], p[6]);
            return WalkExit::NextSegment;
        }
        // The style first: the kind flags were just written one by one, and
        // a test of two of them together, read as one word, waits for those
        // writes on every plain line.
        if (s.DrawStyle != 0 && w.is_line == 2 && w.poly_on == 1 && !dim.WriteToSVG && !dim.WriteToSWF &&
            s.DxfOutOn == 0) {
            // Collected and drawn once at the record's end, so that the
            // style's pattern runs on across the corners.
            ++StyledCount;
            w.kelo.PushPolyLineVertices(StyledCount, p[1], p[2], p[3], p[4], p[5], p[6], w.ItemColor, s.DrawPax,
                                        s.DrawStyle);
            return WalkExit::NextSegment;
        }
        s.Links().SxdLine(p[1], p[2], p[4], p[5], w.ItemColor);
        return WalkExit::NextSegment;
    }
    // The extents walk draws nothing.
    if (s.ExtentsOn != 0) {
        if (p[1] == DrawNoCoordinates && w.is_block == 1) {
            w.DrawByKind(w.ItemColor); // measures the record through its contents
        } else if (std::fabs(p[1]) != -DrawNoCoordinates && s.ExtentsOn == 1) {
            cModKelo::CaseLineMinMaxXYZ(ExtentsFirst, s.dminx, s.dmaxx, s.dminy, s.dmaxy, s.dminz, s.dmaxz, p[1],
                                        p[2], p[3], p[4], p[5], p[6]);
        }
        return WalkExit::NextSegment;
    }
    if (dim.RePaintOn) {
        w.SelIndex = 0;
        w.SelectionTest();
        int16_t C = w.ItemColor;
        if (w.SelIndex != 0) {
            if (w.prop.SelectEnabled() == 0)
                w.DrawByKind(s.BakRnd);
            C = dim.MyColorAndStyle ? w.ItemColor : s.SelPoi;
        }
        w.DrawByKind(C);
        return WalkExit::NextSegment;
    }
    // What the pick and edit steps will take: erased records are left, the
    // rest drawn in their colour, selected ones in the selection look.
    if (w.Visible == 0)
        return WalkExit::NextRecord;
    int16_t C = dim.RedrawHandles ? dim.GetDrawHandleClr(w.ItemColor) : w.ItemColor;
    // Output to a file or printer draws selected items in their own look.
    if (w.TestEachSel == 1 && !dim.MyColorAndStyle) {
        w.SelIndex = 0;
        w.SelectionTest();
        if (w.SelIndex != 0)
            C = s.SelPoi;
    }
    w.DrawByKind(C);
    return WalkExit::NextSegment;
}

void DrawReceiver::WalkEnd(SxdWalk& w)
{
    if (DirectDrawn == -1)
        w.dim.ShapeWasSelected = false;
}
