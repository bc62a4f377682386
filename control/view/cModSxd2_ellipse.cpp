// The ellipse renderer: the entry that decides what an ellipse item does in
// the running job (draw, pick, extents, export, divide), and the outline
// generator that sends its polygon sides to that job.
#include "control/store/cModSxd2.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Starting value for an empty box: minimums begin at +Far and maximums at -Far, so the first point
// replaces both. This holds only while coordinates stay within plus or minus ten million.
constexpr float Far = 10000000.0f;
constexpr double Pi = 3.14159265358979;

// Tests only the 2x2 part against the identity, within the tolerance of NearZero4. The shift in
// row 3 is ignored, because the caller adds it to the centre itself. A matrix that scales x by 2
// fails on m(1, 1) - 1 = 1.
bool PureTranslation(const LibMath::Matrix& m)
{
    return LibMath::NearZero4(m(1, 1) - 1) == 1 && LibMath::NearZero4(m(2, 2) - 1) == 1 &&
           LibMath::NearZero4(m(2, 1)) == 1 && LibMath::NearZero4(m(1, 2)) == 1;
}

// The difference of two 16-bit pixel values taken as unsigned, brought back
// into -32768..32767.
int16_t Wrapped(int16_t a, int16_t b)
{
    // For a = -30000 and b = 30000 the unsigned values are 35536 and 30000, which gives 5536 where
    // plain arithmetic gives -60000.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b)));
}

} // namespace

// Works by narrowing the job down. Extents of an untransformed item are answered at once, simple
// matrices are folded into the centre and radii, and items outside the window are dropped; what is
// left goes to ShowPolygonEllipse or MakeShowPolygon. The reference arguments are working storage:
// centre, radii and Atransf may come back changed, elx1 to ely2 are read as the item's box when
// ArcRange is 0 and filled as the result when it is 1, and atr becomes -2 on a hit.
void cModSxd2::SxdEllipse(float& Bsx1, float& Bsy1, float& BaRc, float& BbRc, float& Becx1, float& Becy1,
                          float& Becx2, float& Becy2, int16_t& atr, int16_t& pax, int16_t& iDrawStyle, float& elx1,
                          float& ely1, float& elx2, float& ely2, int16_t& Atransf, const LibMath::Matrix& mat2,
                          int16_t& ArcRange, int16_t& DivideArc, int16_t& DxfOutOn, const Props& sProperties,
                          const std::string& sKey)
{
    LibMath::OrderRectS(Becx1, Becy1, Becx2, Becy2);
    PainterCalls& p = Painter();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    int16_t where = 0, SelClr = 0, SelPoi = 0, BakRnd = 0;
    p.GetCurrentGraphClretc(where, SelClr, SelPoi, CurPax, CurStyl, BakRnd);
    PolyOn3D = 0;
    DivEll = 0;
    // The side count sets the angular step: 72 sides give 5 degrees each, 60 sides give 6.
    float n = (D3On != 0 || where == 1 || where == 3) ? 72.0f : 60.0f;

    // Extents of an untransformed ellipse are its ordered box, so no outline has to be generated.
    if (ArcRange == 1 && Atransf == 0) {
        elx1 = Becx1;
        ely1 = Becy1;
        elx2 = Becx2;
        ely2 = Becy2;
        return;
    }
    // A nonzero DivideArc replaces the side count and is read as unsigned, so -1 means 65535
    // parts. A count of 1 ends the call, since one part divides nothing. DivEll = 1 also gets the
    // item past the window test below.
    if (DivideArc != 0) {
        n = static_cast<float>(static_cast<uint16_t>(DivideArc));
        if (n < 2)
            return;
        DivEll = 1;
    }
    // Clearing Atransf here sends the item down the cheaper untransformed branch, so the centre
    // and radii must already include the matrix by then.
    if (Atransf == 1) {
        if (PureTranslation(mat2)) {
            Atransf = 0;
            Bsx1 += mat2(3, 1);
            Bsy1 += mat2(3, 2);
            if (ArcRange == 1) {
                elx1 = Becx1 + mat2(3, 1);
                ely1 = Becy1 + mat2(3, 2);
                elx2 = Becx2 + mat2(3, 1);
                ely2 = Becy2 + mat2(3, 2);
                // Under rotation with even scaling a circle stays a circle, so moving the centre
                // and one rim point is enough. With scale 2, centre (10, 0) and radius 5 become
                // (20, 0) and rim (30, 0), hence radius 10.
                return;
            }
        } else if (LibMath::NearZero4(BaRc - BbRc) == 1 && ArcRange == 0) {
            float cx = Bsx1, cy = Bsy1, px = Bsx1 + BaRc, py = Bsy1;
            LibMath::TransformPoint(cx, cy, mat2);
            LibMath::TransformPoint(px, py, mat2);
            const auto r = static_cast<float>(std::hypot(double(px) - cx, double(py) - cy));
            Bsx1 = cx;
            Bsy1 = cy;
            BaRc = r;
            BbRc = r;
            Atransf = 0;
        }
    }
    if (ArcRange == 0) {
        LibMath::OrderRectS(elx1, ely1, elx2, ely2);
        // Boxes that only touch the window edge count as visible. The comparison needs both
        // corners in order, which is why elx1 to ely2 are sorted first.
        const bool visible = elx2 >= minx1 && ely2 >= miny1 && elx1 <= maxx1 && ely1 <= maxy1;
        // A DXF, SVG or movie file takes the whole drawing, not what the
        // window shows.
        const bool exportPass =
            (DxfOutOn == 1 && !dim.RePaintOn && !dim.fHandlesJob) || dim.WriteToSVG || dim.WriteToSWF;
        // An outline asked for its area or perimeter is measured whatever
        // the window shows.
        const bool measured = MakeVertOn == 3 || MakeVertOn == 4;
        if (!visible && DivEll == 0 && where == 0 && !exportPass && !measured)
            return;
    } else {
        // The extents of a transformed ellipse start as an inverted box that ShowPolygonEllipse
        // widens side by side.
        elx1 = Far;
        ely1 = Far;
        elx2 = -Far;
        ely2 = -Far;
    }
    if (atr == -1)
        LibMath::OrderRectS(selx1m, sely1m, selx2m, sely2m);

    // The radii are converted to pixels from the window's corner, not from the ellipse's centre,
    // which may lie far outside the window. The y difference is taken the other way round, so it
    // is positive when pixel y falls as drawing y rises.
    float ax = minx1, ay = miny1, bx = minx1 + BaRc, by = miny1 + BbRc;
    int16_t p0x = 0, p0y = 0, p1x = 0, p1y = 0;
    sxd.SxdIntPoint(ax, ay, p0x, p0y);
    sxd.SxdIntPoint(bx, by, p1x, p1y);
    const int16_t rx = Wrapped(p1x, p0x), ry = Wrapped(p0y, p1y);

    // Shared ending of both branches. The clip flag must be dropped so that it does not affect the
    // next shape. After a hit DivEll keeps its value, otherwise it is cleared.
    auto afterOutline = [&] {
        ElClipOn = 0;
        if (atr == -2 && OnlyCircleOn == 1)
            sxd.SetSelmxy(Bsx1, Bsy1, BaRc, BbRc);
        if (atr != -2)
            DivEll = 0;
    };
    auto clipOn = [&] {
        ElClipOn = 1;
        ElClipX1 = elx1;
        ElClipY1 = ely1;
        ElClipX2 = elx2;
        ElClipY2 = ely2;
    };
    // Dummies for the extents arguments: with noRange at 0 the generator leaves the four floats
    // untouched.
    int16_t noRange = 0;
    float ex2 = 0, ex1 = 0, ey2 = 0, ey1 = 0;

    if (Atransf == 0) {
        // The export comes first and does not end the call; the normal drawing pass below still
        // runs.
        if ((DxfOutOn == 1 && !dim.RePaintOn && !dim.fHandlesJob) || dim.WriteToSVG || dim.WriteToSWF) {
            if (BaRc == BbRc) {
                if (DxfOutOn == 1) {
                    p.dxfCIRCLE(Bsx1, Bsy1, 0, BaRc);
                } else if (dim.WriteToSVG) {
                    p.SvgAddCircle(sKey, Bsx1, Bsy1, BaRc, -1, prop.GetPalColorHdc(atr), p.DrawWidth());
                } else if (dim.WriteToSWF) {
                    const int32_t colour = prop.GetPalColorHdc(atr);
                    p.SwfAddCircle(Bsx1, Bsy1, BaRc, colour, colour, static_cast<float>(p.DrawWidth()), true);
                }
            } else {
                // Mode -1 makes the generator send its sides to DXFLine and skip drawing. It must
                // go back to 0 before the pass below, or that pass would draw nothing.
                MakeVertOn = -1;
                ShowPolygonEllipse(Bsx1, Bsy1, BaRc, BbRc, Atransf, mat2, n, atr, pax, iDrawStyle, sProperties, sKey,
                                   noRange, ex2, ex1, ey2, ey1);
                MakeVertOn = 0;
            }
        }
        clipOn();
        // The radii are compared in pixels, so an ellipse whose radii round to the same pixel
        // count takes the circle route.
        if (iDrawStyle != 0 || rx != ry || dim.WMFExport) {
            ShowPolygonEllipse(Bsx1, Bsy1, BaRc, BbRc, Atransf, mat2, n, atr, pax, iDrawStyle, sProperties, sKey,
                               noRange, ex2, ex1, ey2, ey1);
        } else {
            // A copy is passed, so BaRc keeps its value whatever the callee does.
            float r = BaRc;
            MakeShowPolygon(0, 0, Bsx1, Bsy1, 0, 0, r, n, atr, sProperties, sKey);
        }
        afterOutline();
        return;
    }

    // One radius of at least a pixel is enough, so a flat ellipse is still generated.
    if (rx > 0 || ry > 0) {
        clipOn();
        // Unlike the untransformed branch, this one makes a single pass: with mode -1 the sides go
        // to the DXF output and are not drawn.
        const bool dxfLines = DxfOutOn == 1;
        if (dxfLines)
            MakeVertOn = -1;
        ShowPolygonEllipse(Bsx1, Bsy1, BaRc, BbRc, Atransf, mat2, n, atr, pax, iDrawStyle, sProperties, sKey,
                           ArcRange, elx2, elx1, ely2, ely1);
        if (dxfLines)
            MakeVertOn = 0;
        afterOutline();
    } else if (atr == -1 && LibMath::PtInRectS(Bsx1, Bsy1, selx1m, sely1m, selx2m, sely2m) != 0) {
        atr = -2; // smaller than a pixel: only its centre is tested
    }
}

// Calls SxdEllipse with no transform, extents or DXF request. Centre and radii are taken by value,
// so changes to them stay here, while atr still carries a hit back to the caller.
void cModSxd2::ShowUnTransfEllipse(float xc, float yc, float aaR, float bbR, float& ecx1, float& ecy1, float& ecx2,
                                   float& ecy2, int16_t& atr, int16_t& iDrawPax, int16_t& iDrawStyle,
                                   int16_t DivideArc, const Props& sProperties)
{
    // The identity is needed even though transf is 0, because the snap code in ShowPolygonEllipse
    // examines the matrix without looking at that flag.
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    float bx1 = ecx1, by1 = ecy1, bx2 = ecx2, by2 = ecy2;
    int16_t transf = 0, range = 0, dxf = 0;
    SxdEllipse(xc, yc, aaR, bbR, bx1, by1, bx2, by2, atr, iDrawPax, iDrawStyle, ecx1, ecy1, ecx2, ecy2, transf, m,
               range, DivideArc, dxf, sProperties, std::string());
}

// Walks the outline once and hands each side to whichever consumers the mode fields select:
// extents, DXF lines, vertex list, SVG or SWF, division points or drawing and picking. There is no
// early return, because the snap setting saved at the top must be restored at the end.
void cModSxd2::ShowPolygonEllipse(float& fx, float& fy, float& aR, float& bR, int16_t& DoTrans,
                                  const LibMath::Matrix& mat2, float& nber, int16_t& atr, int16_t& pax,
                                  int16_t& iDrawStyle, const Props& sProperties, const std::string& sKey,
                                  int16_t& ArcRange, float& elx2, float& elx1, float& ely2, float& ely1)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    PainterCalls& p = Painter();
    const int32_t saved = prop.AutoOSnap();
    int32_t sides = 0; // sides handed to the SVG or SWF writer

    // A zero radius would divide by zero in k1 or k2, so such an ellipse yields no sides.
    if (nber >= 2 && aR != 0 && bR != 0) {
        if (pax == 0)
            pax = 1;
        const float step = 360 / nber;
        const float c = LibMath::CosDeg(step), s = LibMath::SinDeg(step);
        // These factors turn a plain rotation into a step along the ellipse, so sine and cosine
        // are needed only once. With aR = 2, bR = 1 and 4 sides, c = 0, k1 = 2 and k2 = 0.5, and
        // the points run (2, 0), (0, 1), (-2, 0), (0, -1) and back to (2, 0).
        const float k1 = aR / bR * s, k2 = bR / aR * s;
        float x = aR, y = 0;
        if (MakeVertOn == 3) {
            // A transformed outline encloses its own area times the
            // matrix's change of area.
            const double scale =
                DoTrans == 1 ? std::fabs(double(mat2(1, 1)) * mat2(2, 2) - double(mat2(1, 2)) * mat2(2, 1)) : 1.0;
            EllpseArea = static_cast<float>(aR * Pi * bR * scale);
        } else if (MakeVertOn == 4)
            EllpseArea = static_cast<float>((aR + bR) * Pi);
        // The loop starts at 2, so 60 sides give last = 61 and exactly 60 passes.
        const auto last = static_cast<int32_t>(rt::RoundHalfEven(double(nber) + 1));
        int16_t styled = 0;
        bool generate = true;
        if (atr != -1 && iDrawStyle != 0 && MakeVertOn != -1) {
            styled = DrawStyleEllipse(fx, fy, aR, bR, static_cast<int16_t>(rt::RoundHalfEven(nber)), atr, pax,
                                      iDrawStyle, DoTrans, mat2);
            // A result of -1 skips the loop only when nobody else needs the sides. Otherwise they
            // are still generated, and the nonzero result just keeps them from being drawn a
            // second time.
            if (styled == -1 && ArcRange == 0 && MakeVertOn == 0 && !dim.WriteToSVG && !dim.WriteToSWF && DivEll == 0)
                generate = false;
        }
        if (generate) {
            if (saved != 0) {
                // The ellipse is registered once as a whole, before snapping is switched off for
                // its sides.
                if (!dim.CrossHairOn && prop.oAutoOSnap) {
                    OsnapObject o;
                    o.x1 = fx;
                    o.y1 = fy;
                    o.aR = aR;
                    o.bR = bR;
                    o.ObjectType = Ellipse_i;
                    o.Minx = fx - aR;
                    o.Miny = fy - bR;
                    o.Maxx = fx + aR;
                    o.Maxy = fy + bR;
                    if (prgSxd4::MatrixIsTransform(mat2)) {
                        o.Angle = prgSxd4::GetMatrixRotation(mat2, klIndex());
                        // The box is built from the four transformed corners of the plain box, so
                        // it can be larger than the rotated ellipse.
                        const float cx[4] = {fx - aR, fx - aR, fx + aR, fx + aR};
                        const float cy[4] = {fy - bR, fy + bR, fy + bR, fy - bR};
                        o.Minx = o.Miny = Far;
                        o.Maxx = o.Maxy = -Far;
                        for (int i = 0; i < 4; ++i) {
                            float tx = cx[i], ty = cy[i];
                            LibMath::TransformPoint(tx, ty, mat2);
                            PrgRest::UpdateMinMax2(tx, ty, o.Maxx, o.Minx, o.Maxy, o.Miny);
                        }
                        LibMath::TransformPoint(o.x1, o.y1, mat2);
                    }
                    prop.oAutoOSnap->SetOSnapObject(o);
                }
                prop.AutoOSnap(0); // no candidate per side
            }
            cModKelo& kelo = KeloInstance::Of(klIndex()).Commands();
            const LibMath::Settings& cp = parts_.Conversion();
            for (int32_t i = 2; i <= last; ++i) {
                // The step works on offsets from the centre in the untransformed frame; the centre
                // and matrix are applied to copies, so they never feed back into the next step.
                const float xn = x * c - k1 * y, yn = x * k2 + y * c;
                float x1 = fx + x, y1 = fy + y, x2 = fx + xn, y2 = fy + yn;
                if (DoTrans == 1) {
                    LibMath::TransformPoint(x1, y1, mat2);
                    LibMath::TransformPoint(x2, y2, mat2);
                }
                if (ArcRange == 1) {
                    // The extents are those of the polygon's corners, so they can fall slightly
                    // short of the true curve.
                    PrgRest::UpdateMinMax2(x1, y1, elx2, elx1, ely2, ely1);
                    PrgRest::UpdateMinMax2(x2, y2, elx2, elx1, ely2, ely1);
                }
                if (MakeVertOn == -1) {
                    p.SetDxfStyle(iDrawStyle);
                    if (ArcRange != 1)
                        p.DXFLine(x1, y1, 0, x2, y2, 0);
                    // The continue skips the advance at the end of the loop, so it has to be done
                    // here.
                    x = xn;
                    y = yn;
                    continue;
                }
                if (MakeVertOn != 0) {
                    kelo.AddInVertexSel(MakeVertOn, NewVrt, VRec, x1, y1, x2, y2);
                } else if (dim.WriteToSVG) {
                    // Sides are numbered from 1, and a count above zero later tells that there is
                    // a polyline to write.
                    ++sides;
                    p.SvgPushPolyLineVertices(sides, x1, y1, x2, y2);
                } else if (dim.WriteToSWF) {
                    ++sides;
                    p.SwfPushPolyLineVertices(sides, x1, y1, x2, y2);
                }
                // Each division point is a line of zero length at the start of a side. Four parts
                // give four points, the first at the right end of the ellipse before any
                // transform.
                if (DivEll == 1) {
                    NeedPart(parts_.ModSxd1)
                        .NewDrawLine(0, x1, y1, 0, x1, y1, 0, sProperties, false);
                    NeedPart(parts_.ModSxd).MainExplodeStr();
                    p.SxdLine(x1, y1, x1, y1, atr);
                } else if (DivEll == 2) {
                    // Only the start of each side is stored, x before y, since its end is the
                    // start of the next one.
                    ExpEllStr += LibMath::SingleToBin4(cp, x1) + LibMath::SingleToBin4(cp, y1);
                } else if (styled == 0) {
                    PolygonDrawOrSelect(x1, y1, x2, y2, atr);
                }
                // One side hit settles the pick, so the remaining sides are not tested.
                if (atr == -2)
                    break;
                x = xn;
                y = yn;
            }
        }
    }
    prop.AutoOSnap(saved);
    if (dim.WriteToSVG && sides > 0)
        p.SvgAddKeloPolyline(sKey, prop.GetPalColorHdc(atr), p.DrawWidth());
    else if (dim.WriteToSWF && sides > 0)
        p.SwfAddKeloPolyline(prop.GetPalColorHdc(atr), static_cast<float>(p.DrawWidth()));
}

// Switches the division mode. A call with 0 also hands over the points gathered so far; with
// another value expEllStr is left alone. The buffer is emptied either way, so the copy must come
// first. SxdEllipse resets DivEll on entry, so a mode set here does not survive a call to it.
void cModSxd2::SetPolygDivIsOn(int16_t divEll, std::string& expEllStr)
{
    if (divEll == 0)
        expEllStr = ExpEllStr;
    ExpEllStr.clear();
    DivEll = divEll;
}

// Prepares a measuring or vertex-collecting run: call this, generate the outline, then fetch the
// result with GetAreaEllipse. Modes 3 and 4 fill EllpseArea with area and perimeter.
void cModSxd2::SetMakeVertEllipse(int16_t makeVertOn, int16_t vRec)
{
    MakeVertOn = makeVertOn;
    VRec = vRec;
    NewVrt.clear();
    EllpseArea = 0; // never the value of the outline measured before
}

// Ends the run begun by SetMakeVertEllipse. Resetting MakeVertOn keeps later outlines from adding
// vertices. A second call returns the same area but an empty vertex string.
void cModSxd2::GetAreaEllipse(float& area, std::string& newVrt)
{
    area = EllpseArea;
    newVrt = NewVrt;
    MakeVertOn = 0;
    NewVrt.clear();
}
