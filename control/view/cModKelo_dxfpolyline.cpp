// The styled polyline collector of the command support: the segments of one
// polyline record gathered while the walk reads them, then drawn with their
// style running on across the corners, or written to the DXF file as one
// POLYLINE where they make a chain.
#include "control/commands/cModKelo.h"

#include "control/common/cKeloProp.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"

void cModKelo::PushPolyLineVertices(int16_t counter, float x1, float y1, float z1, float x2, float y2, float z2,
                                    int16_t colour, int16_t width, int16_t style)
{
    if (counter < 1)
        return;
    if (counter == 1) {
        polyColour_ = colour;
        polyWidth_ = width;
        polyStyle_ = style;
    }
    poly_.Push(counter, x1, y1, z1, x2, y2, z2);
}

int16_t cModKelo::IsContPolyline() { return poly_.Chain() ? -1 : 0; }

void cModKelo::ShowPolylineByStyle(int16_t backgroundColour)
{
    const int32_t n = poly_.Count();
    if (n < 1)
        return;
    struct Emptied {
        PolylinePieces& p;
        ~Emptied() { p.Clear(); } // whatever the drawing does
    } emptied{poly_};
    SxdLinks& links = SxdLinksOf(parts_);
    if (IsContPolyline() == 0) {
        for (int32_t i = 1; i <= n; ++i) {
            const PolylinePieces::Piece& r = poly_.At(i);
            links.SxdLineEx(r.x1, r.y1, r.x2, r.y2, polyColour_, polyWidth_, polyStyle_);
        }
        return;
    }
    // The path once in the background without a style, then once with its
    // style, so the pattern runs on across the corners.
    std::vector<float> x, y;
    poly_.Points(x, y);
    for (int32_t i = 1; i <= n; ++i) {
        const PolylinePieces::Piece& r = poly_.At(i);
        links.SxdLineEx(r.x1, r.y1, r.x2, r.y2, backgroundColour, polyWidth_, 0);
    }
    // No snap candidates from the styled path; the switch comes back on any exit.
    struct SnapOff {
        cKeloProp* prop;
        int32_t kept;
        explicit SnapOff(cKeloProp* p) : prop(p), kept(p ? p->AutoOSnap() : 0)
        {
            if (prop)
                prop->AutoOSnap(0);
        }
        ~SnapOff()
        {
            if (prop)
                prop->AutoOSnap(kept);
        }
        SnapOff(const SnapOff&) = delete;
        SnapOff& operator=(const SnapOff&) = delete;
    } off(parts_.KeloProp);
    int16_t result = 0;
    links.DrawStyleShape(x, y, polyColour_, polyWidth_, polyStyle_, 0, LibMath::Matrix(3, 3), 0, 0, result);
}

void cModKelo::SetDxfPolyLine(int16_t suppress, int16_t /*width*/, int16_t layer, int16_t& colour,
                              int16_t drawColour)
{
    const int32_t n = poly_.Count();
    if (n < 1)
        return;
    struct Emptied {
        PolylinePieces& p;
        ~Emptied() { p.Clear(); }
    } emptied{poly_};
    SetDxfLayer(layer);
    SetDxfColor(colour);
    SetDxfStyle(polyStyle_);
    bool cont = IsContPolyline() != 0;
    if (suppress == 0) {
        // Out of order: a ring from segment 1 is still one polyline.
        if (!cont && n >= 2)
            cont = poly_.Join();
        if (cont && parts_.KeloProp && parts_.KeloProp->OnlyLinesACADExportOn() != 0) {
            for (int32_t d = 1; d < n; ++d) {
                const PolylinePieces::Piece &a = poly_.At(d), &b = poly_.At(d + 1);
                DXFLine(a.x1, a.y1, a.z1, b.x1, b.y1, b.z1);
            }
            const PolylinePieces::Piece& last = poly_.At(n);
            DXFLine(last.x1, last.y1, last.z1, last.x2, last.y2, last.z2);
        } else if (cont && dxfFile_ != 0) {
            const std::string style = parts_.ModSxd2 ? parts_.ModSxd2->sLineStyleName(polyStyle_) : std::string();
            const size_t start = DxfEntityStart();
            DxfLine("  0");
            DxfLine("POLYLINE");
            PutDXFLayerStyleColor(dxfLayer_, style);
            DxfLine("  66");
            DxfLine("    1");
            for (int32_t d = 1; d <= n + 1; ++d) {
                const PolylinePieces::Piece& p = poly_.At(d <= n ? d : n);
                DxfLine("  0");
                DxfLine("VERTEX");
                PutDXFLayerStyleColor(dxfLayer_, style);
                if (d <= n)
                    DXfxyz1(p.x1, p.y1, p.z1);
                else
                    DXfxyz1(p.x2, p.y2, p.z2);
            }
            DxfLine("  0");
            DxfLine("SEQEND");
            DxfEntityEnd(start);
        } else if (!cont) {
            for (int32_t i = 1; i <= n; ++i) {
                const PolylinePieces::Piece& p = poly_.At(i);
                NearDXFline(layer, suppress, p.x1, p.y1, p.z1, p.x2, p.y2, p.z2, colour, drawColour, polyStyle_);
            }
        }
    }
    colour = drawColour;
}
