// The engine's segment primitives in drawing units and its current pen:
// every segment, point and circle drawn through the engine reaches the
// line or circle routine here with the current view and pen.
#include "control/store/cModSxd.h"

#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd2.h"

namespace {

// DrawPax and DrawStyle as they were, whatever the line routine did.
struct KeepPen {
    int16_t& pax;
    int16_t& style;
    // Copied through the two references above when the object is built, so the references must
    // stay declared first: members initialise in declaration order.
    int16_t savedPax = pax, savedStyle = style;
    // Runs on every way out of the scope, an exception from the line routine included, so a
    // borrowed pen can't leak into later segments.
    ~KeepPen()
    {
        pax = savedPax;
        style = savedStyle;
    }
};

} // namespace

void cModSxd::SxdLine(float sx1, float sy1, float sx2, float sy2, int16_t atr)
{
    int32_t iStack = 1;
    NeedPart(parts_.ModSxd2)
        .NearSxdLine(sx1, sy1, sx2, sy2, atr, Minx, Miny, Maxx, Maxy, xminv, yminv, xmaxv, ymaxv, minscrx, minscry,
                     Xhorind, synt, scrwy, pointW, where, inwinsel, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd,
                     iStack);
}

// Draws one segment with a pen of its own by lending it to the shared pen fields, which SxdLine
// reads.
void cModSxd::SxdLineEx(float sx1, float sy1, float sx2, float sy2, int16_t atr, int16_t drPax, int16_t drStyle)
{
    // Must come before the two assignments; built after them it would save the borrowed pen and
    // restore that.
    KeepPen keep{DrawPax, DrawStyle};
    DrawPax = drPax;
    DrawStyle = drStyle;
    SxdLine(sx1, sy1, sx2, sy2, atr);
}

// A point is a line whose two ends coincide, so it takes the same route as a segment. With pStyle
// -1 and pPax 3 it is drawn in the current style at width 3, and then both fields return to their
// former values.
void cModSxd::SxdPoint(float sx1, float sy1, int16_t atr, int16_t pStyle, int16_t pPax)
{
    KeepPen keep{DrawPax, DrawStyle};
    if (pStyle != -1)
        DrawStyle = pStyle;
    if (pPax != -1)
        DrawPax = pPax;
    SxdLine(sx1, sy1, sx1, sy1, atr);
}

void cModSxd::SxdCircle(float cx, float cy, float r, int16_t atr)
{
    int32_t iStack = 1;
    NeedPart(parts_.ModSxd2)
        .NearSxdCircle(cx, cy, r, atr, Minx, Miny, Maxx, Maxy, xminv, yminv, xmaxv, ymaxv, minscrx, minscry,
                       Xhorind, synt, scrwy, pointW, where, inwinsel, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd,
                       iStack);
}

// Tests against the pick box, not the view's extents as drawing does. ShowBlocks may move that box
// to an intersection or an arc's range, so the result depends on earlier snaps.
bool cModSxd::SxdSelectLine(float sx1, float sy1, float sx2, float sy2, int16_t atr)
{
    return NeedPart(parts_.ModSxd2)
        .FastNearsxdselectline(sx1, sy1, sx2, sy2, atr, selx1m, sely1m, selx2m, sely2m, selxc, selyc, mselect,
                               icx1, icy1, icx2, icy2, intersecon, selecton, inwinsel);
}

// Takes its values in the same order as SetPalette1, so the pair can save and restore the pen
// around other work. Text style, text scale and line type scale are not part of it.
void cModSxd::GetPalette1(int16_t& LayerNo1, int16_t& GrClr1, int16_t& GrPax1, int16_t& GrStyle1, float& GrSthZ1a,
                          float& GrSthZ2a, int16_t& GrPnt1, int16_t& GrPtype1, int16_t& DrawPax1,
                          int16_t& DrawStyle1)
{
    LayerNo1 = LayerNo;
    GrClr1 = ColorPenIndex;
    GrPax1 = WidthPen;
    GrStyle1 = LineStyle;
    GrSthZ1a = Elevation3D;
    GrSthZ2a = Height3D;
    GrPnt1 = PointFlag;
    GrPtype1 = PointStyle;
    DrawPax1 = DrawPax;
    DrawStyle1 = DrawStyle;
}

// Sets the fields only; unlike RefreshPenProperties it does not pass layer, colour and width on to
// ModSxd2.
void cModSxd::SetPalette1(int16_t LayerNo1, int16_t GrClr1, int16_t GrPax1, int16_t GrStyle1, float GrSthZ1a,
                          float GrSthZ2a, int16_t GrPnt1, int16_t GrPtype1, int16_t DrawPax1, int16_t DrawStyle1)
{
    LayerNo = LayerNo1;
    ColorPenIndex = GrClr1;
    WidthPen = GrPax1;
    LineStyle = GrStyle1;
    Elevation3D = GrSthZ1a;
    Height3D = GrSthZ2a;
    PointFlag = GrPnt1;
    PointStyle = GrPtype1;
    DrawPax = DrawPax1;
    DrawStyle = DrawStyle1;
}

// Returns the former width so that the caller can put it back: at width 1, a call with 5 returns
// 1, and a call with 1 restores it.
int16_t cModSxd::SetDrawWidth(int16_t drPax)
{
    const int16_t was = DrawPax;
    DrawPax = drPax;
    return was;
}

void cModSxd::GetCurrentGraphClretc(int16_t& wh, int16_t& sclr, int16_t& spoi, int16_t& pax, int16_t& styl,
                                    int16_t& bkr)
{
    wh = where;
    sclr = SelClr;
    spoi = SelPoi;
    pax = DrawPax;
    styl = DrawStyle;
    bkr = BakRnd;
}

void cModSxd::RefreshPenProperties()
{
    NeedPart(parts_.KeloProp)
        .ReadPenProperties(ColorPenIndex, WidthPen, LineStyle, Elevation3D, Height3D, TextStyleNo, TextScale,
                           LtypeScl, PointStyle);
    // Follows the read so that drawing takes up the width and style just read, replacing a width
    // left by SetDrawWidth.
    DrawPax = WidthPen;
    DrawStyle = LineStyle;
    NeedPart(parts_.ModSxd2).SetCurLCW(LayerNo, ColorPenIndex, WidthPen);
}

// Reloads the pen settings, layer included, but leaves DrawPax and DrawStyle alone, so segments
// keep their present width and style until those are set too.
void cModSxd::RefreshStyle()
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    WidthPen = prop.WidthPen();
    ColorPenIndex = prop.ColorPenIndex();
    LineStyle = prop.LineStyle();
    PointStyle = prop.PointStyle();
    LayerNo = prop.LayerPen();
    TextScale = prop.TextScale();
    TextStyleNo = prop.FontNumber();
    Elevation3D = prop.Elevation3D();
    Height3D = prop.Height3D();
}
