/*
 * Joins the drawing and view side of one KeloInstance to the parts that do the work: its stores,
 * its command support, its raster and its surface. Constructing a ViewLinks registers it, its
 * raster and its painter with the instance, and destroying it takes them out again, so calls
 * arrive here only in between. Many methods just adapt arguments before passing them on: they
 * reorder them, narrow them, add the instance index or drop outputs the caller has no use for.
 * Dashed lines and point markers are worked out here, on a surface whose pen width is shared and
 * therefore put back after use. ViewPainter serves the painters the same way and adds the SVG and
 * DXF outputs.
 */
#include "control/view/ViewLinks.h"

#include "control/common/cSVG.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloEngine.h"
#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/common/prgNew1.h"
#include "control/render/PrgRest_render.h"
#include "control/render/prgSxd4_regions.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/view/prgSxd4_dxfshape.h"

#include <cmath>
#include <cstdlib>

// The painter is handed a reference to raster_. Members are built in the order the class declares
// them, not in the order of this list, so raster_ has to stay declared ahead of painter_ if the
// painter's constructor is to use it.
ViewLinks::ViewLinks(KeloInstance& instance) : in_(instance), raster_(instance.Parts()), painter_(instance, raster_)
{
    // From here on the instance holds plain addresses of this object and its members. The object
    // must therefore stay at one place in memory until its destructor has run; a copy or a move
    // would not carry the registrations along.
    in_.Raster(&raster_);
    in_.Links(this);
    in_.FastDraw(this);
    in_.Store2().Painter(&painter_);
}

// The body runs before the members are destroyed, so raster_ and painter_ still exist while the
// instance lets go of them.
ViewLinks::~ViewLinks()
{
    in_.Links(nullptr);
    in_.FastDraw(nullptr);
    // The raster is taken out only if it is still this object's own, so one installed later by
    // someone else stays. The links, the fast draw and the painter are cleared without such a
    // test: a successor on the same instance has to be constructed after this object is gone, or
    // it would lose those three.
    in_.Store2().Painter(nullptr);
    if (in_.Parts().ModSxd3 == &raster_)
        in_.Raster(nullptr);
}

void ViewLinks::SxdWindowSize() { in_.Store().SxdWindowSize(); }

void ViewLinks::SxdLngPoint(float x, float y, int32_t& px, int32_t& py) { in_.Store().SxdLngPoint(x, y, px, py); }

void ViewLinks::ShowObjects() { in_.Store().ShowObjects(0); }

void ViewLinks::getdspentolimsg(int16_t& command, std::string& enterm)
{
    in_.Store().getdspentolimsg(command, enterm);
}

void ViewLinks::ShowMessage(int16_t n) { in_.Store1().ShowMessage(n); }

std::string ViewLinks::GiveMeBlock(const std::string& name)
{
    std::string path;
    in_.Store1().GiveMeBlock(name, path);
    return path;
}

void ViewLinks::KillBlockFiles(std::string_view name)
{
    // KillBlockFiles is given a string of its own, as the view passed in is read-only and need not
    // end in a null.
    std::string fl(name);
    in_.Commands().KillBlockFiles(fl);
}

bool ViewLinks::GetBlocksRange(const std::string& path, float& minX, float& minY, float& minZ, float& maxX,
                               float& maxY, float& maxZ, float& baseX, float& baseY)
{
    // Starts at 0, so a length the call leaves unset counts as a missing file and the method
    // returns false.
    int64_t length = 0;
    LibFileIO::FileLenVar(path, length);
    if (length <= 0)
        return false; // missing or empty: nothing to read, the outputs stay
    // Filled by the call below and then dropped, since the links' interface reports a base point
    // in x and y only.
    float baseZ = 0;
    // The store takes each maximum before its minimum, the reverse of this method's own order. All
    // are floats, so the compiler would not notice a swapped pair.
    in_.Store1().GetBlocksRange(path, maxX, minX, maxY, minY, maxZ, minZ, baseX, baseY, baseZ);
    return true;
}

bool ViewLinks::PolygonsRelation(const std::vector<float>& ax, const std::vector<float>& ay,
                                 const std::vector<float>& bx, const std::vector<float>& by, int16_t& relation)
{
    // The caller's value goes in as the starting value and is written back only on success. When
    // the routine returns false, relation keeps what it held.
    int32_t found = relation;
    if (!prgSxd4::PolygonsRelation(ax, ay, bx, by, found, in_.klIndex()))
        return false;
    relation = static_cast<int16_t>(found);
    return true;
}

bool ViewLinks::OutlinesMeet(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                             const std::vector<float>& by)
{
    // The free routines of prgSxd4 and PrgRest have no object to work on, so they are passed the
    // instance's index instead.
    return prgSxd4::RegionsMeet(ax, ay, bx, by, in_.klIndex());
}

bool ViewLinks::MeasureTextVectors(const std::string& text, const std::string& fontName, float height, int16_t bold,
                                   int16_t italic, float& width, float& textHeight)
{
    return PrgRest::MeasureTextVectors(text, fontName, height, bold, italic, width, textHeight, in_.klIndex());
}

void ViewLinks::MakeWriteText(cAddString& builder, int16_t style, const std::string& text, float x, float y, float z,
                              float xScale, float yScale, float cellWidth, float cellHeight, int16_t transformFlag,
                              const LibMath::Matrix& matrix, const std::vector<std::string>& properties,
                              int16_t drawStyle)
{
    cModSxd2& s2 = in_.Store2();
    // One working copy serves both the measuring and the writing, which leaves the caller's const
    // matrix untouched.
    LibMath::Matrix m = matrix;
    // The renderer measures the text as the record will hold it.
    const cModSxd1::TextMeasure measure = [&](const std::string& part, float& x1, float& y1, float& x2, float& y2) {
        // Set afresh for each part measured, so nothing SxdText might write into these arguments
        // carries over to the next part. Only the box x1, y1, x2, y2 goes back to the caller; the
        // matrix m is the one thing shared between the calls.
        int16_t dxf = 0, colour = 0, font = style, measureOn = 1, fast = 0, align = 0, transform = transformFlag;
        float px = x, py = y, sx = xScale, sy = yScale, cw = cellWidth, ch = cellHeight;
        s2.SxdText(dxf, part, x1, y1, x2, y2, px, py, sx, sy, cw, ch, colour, font, transform, m, measureOn, fast, 0,
                   align, std::string());
    };
    // The measure callback captures this method's locals by reference, so it may be used only
    // while this call runs and must not be kept.
    in_.Store1().MakeWriteText(builder, style, text, x, y, z, xScale, yScale, cellWidth, cellHeight,
                               in_.Store().telch, transformFlag, m, properties, drawStyle, measure);
}

int16_t ViewLinks::GetPatternStringTextData(const std::string& pattern, std::string& text, std::string& fontName,
                                            int32_t& charSet, int32_t& weight, int16_t& italic, int16_t& underline,
                                            int16_t& strikeOut)
{
    return in_.Store2().GetPatternStringTextData(pattern, text, fontName, charSet, weight, italic, underline,
                                                 strikeOut);
}

void ViewLinks::CloseSxdFonts() { in_.Store2().CloseSxdFonts(); }

int16_t ViewLinks::GiveMeTextAsciiFile(const std::string& text, std::string& asciifl, int16_t& TStyle,
                                       std::string& sFontName, int16_t& fItalic, int16_t& fUnderline,
                                       int16_t& fStrikeOut, int16_t& fBold, int32_t& lCharSet, int32_t& lStart)
{
    return in_.Commands().GiveMeTextAsciiFile(text, asciifl, TStyle, sFontName, fItalic, fUnderline, fStrikeOut,
                                              fBold, lCharSet, lStart);
}

void ViewLinks::ShowUnTransfEllipse(float xc, float yc, float xr, float yr, float x1, float y1, float x2, float y2,
                                    int16_t colour, int16_t width, int16_t style)
{
    in_.Store2().ShowUnTransfEllipse(xc, yc, xr, yr, x1, y1, x2, y2, colour, width, style, 0, {});
}

void ViewLinks::ShowExternalLines(const std::vector<float>& x1, const std::vector<float>& y1,
                                  const std::vector<float>& z1, const std::vector<float>& x2,
                                  const std::vector<float>& y2, const std::vector<float>& z2, int16_t colour,
                                  int16_t width, int16_t style)
{
    prgSxd4::ShowExternalLines(x1, y1, z1, x2, y2, z2, colour, width, style, in_.klIndex());
}

void ViewLinks::GetSelectBoxBounds(float& x1, float& y1, float& x2, float& y2)
{
    in_.Store().GetSelectBoxBounds(x1, y1, x2, y2);
}

void ViewLinks::SetSelectBoxBounds(float x1, float y1, float x2, float y2)
{
    in_.Store().SetSelectBoxBounds(x1, y1, x2, y2);
}

void ViewLinks::GetSelectBoxData(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY, int16_t& halfSize)
{
    // Places for outputs the links do not report; of the store's data only the pixel bounds and
    // the half size reach the caller.
    int16_t colour = 0, mode = 0, on = 0;
    float aspect = 0;
    in_.Store().GetSelectBoxData(minX, minY, maxX, maxY, colour, mode, halfSize, on, aspect);
}

void ViewLinks::SxdMouseXY(int32_t px, int32_t py, float& x, float& y)
{
    // Pixel positions reach the view's conversion as 16-bit values.
    auto xm = static_cast<int16_t>(static_cast<uint16_t>(px));
    // Only the low 16 bits survive, read as a signed number: -1 stays -1, while 40000 becomes
    // -25536. Positions therefore have to lie within -32768 to 32767 to come through unchanged.
    auto ym = static_cast<int16_t>(static_cast<uint16_t>(py));
    float flag = 0;
    in_.Store().SxdMouseXY(xm, ym, x, y, flag);
}

void ViewLinks::MakeSelectStr(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi, int16_t seladd,
                              std::string& selectStr, std::string& work, int32_t& bncnrt)
{
    // Required by MakeSelectStr but not passed back; the caller receives selectStr, work and
    // bncnrt.
    int32_t count = 0;
    prgNew1::MakeSelectStr(selecton, clippos, selpos, nowi, in_.Store().sxdarr, selectStr, count, work, seladd,
                           bncnrt);
}

void ViewLinks::DrawStyleShape(const std::vector<float>& x, const std::vector<float>& y, int16_t colour, int16_t width,
                               int16_t lineStyle, int16_t transform, const LibMath::Matrix& matrix, int16_t shape,
                               int16_t closed, int16_t& result)
{
    result = in_.Store2().DrawStyleShape(x, y, colour, width, lineStyle, transform, matrix, shape, closed);
}

// The builder is the store's own, which the side writer appends to.
void ViewLinks::MakeShowPolygon(cAddString& /*builder*/, int16_t boxOn, float x1, float y1, float x2, float y2,
                                float radius, int16_t vertexCount)
{
    int16_t colour = 0;
    in_.Store2().MakeShowPolygon(boxOn, 1, x1, y1, x2, y2, radius, vertexCount, colour, {}, std::string());
}

std::string ViewLinks::GetRedoStr() { return in_.Store().GetRedoStr(); }

void ViewLinks::EraseRedoStr()
{
    // KillRedoStr runs on every call, whatever the flags say. ContUndo then acts as a one-time
    // pass: with ContUndo at 1, this call sets it to 0 and leaves CurRedoStr and RedoRest alone,
    // and the next call clears both unless RedoGroupNext is set. While RedoGroupNext is set, the
    // two strings are kept on each call.
    cModSxd& s = in_.Store();
    in_.Commands().KillRedoStr(s.redostr, s.RedoPush);
    if (s.ContUndo != 0) {
        s.ContUndo = 0;
    } else if (!s.RedoGroupNext) {
        s.CurRedoStr.clear();
        s.RedoRest.clear();
    }
}

void ViewLinks::EraseClipHandlesArr() { in_.Store().EraseClipHandlesArr(); }

void ViewLinks::GetClipHandlesArr(std::vector<int32_t>& handles, std::vector<int32_t>& zOrders)
{
    in_.Store().GetClipHandlesArr(handles, zOrders);
}

int32_t ViewLinks::ScaleWidth() { return SurfaceOf(in_.Parts()).ScaleWidth(); }

int32_t ViewLinks::ScaleHeight() { return SurfaceOf(in_.Parts()).ScaleHeight(); }

void ViewLinks::SxdLine(float x1, float y1, float x2, float y2, int16_t colour)
{
    in_.Store().SxdLine(x1, y1, x2, y2, colour);
}

void ViewLinks::SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style)
{
    in_.Store().SxdLineEx(x1, y1, x2, y2, colour, width, style);
}

int32_t ViewLinks::SxdSelectLine(float x1, float y1, float x2, float y2, int32_t attribute)
{
    // The store answers with a bool, the links with -1 for true and 0 for false. The attribute is
    // cut to 16 bits on the way.
    return in_.Store().SxdSelectLine(x1, y1, x2, y2, static_cast<int16_t>(attribute)) ? -1 : 0;
}

int32_t ViewLinks::SxdSelectLine(float x1, float y1, float x2, float y2, int16_t colour, int16_t /*pixels*/)
{
    // The pixel width has no counterpart in the store's routine and is ignored, so this overload
    // gives the same answer as the one above for the same colour.
    return in_.Store().SxdSelectLine(x1, y1, x2, y2, colour) ? -1 : 0;
}

int16_t ViewLinks::DrawFWidth(int16_t width) { return in_.Store2().DrawFWidth(width); }

void ViewLinks::KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t fIsSel)
{
    raster_.KeloLine(x1, y1, x2, y2, colour, fIsSel);
}

void ViewLinks::NearShowLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t pixels,
                             int16_t fIsSel)
{
    // The clip window comes from the store's current xminv to ymaxv at the moment of the call,
    // whereas DashLine uses the window carried in its SxdLineCall.
    const cModSxd& s = in_.Store();
    in_.Store2().NearShowLine(pixels, fIsSel, x1, y1, x2, y2, colour, s.xminv, s.yminv, s.xmaxv, s.ymaxv);
}

void ViewLinks::GetLtype() { in_.Store2().GetLtype(); }

// Clears the ground at iStack 1, then lets DashWalk cut the segment into dashes, each sent through
// call.Piece. If DashWalk returns false, the segment is drawn whole by NearShowLine instead.
void ViewLinks::DashLine(SxdLineCall& call)
{
    cModSxd2& e = call.sxd2;
    if (call.iStack == 1) {
        // What lay under the segment is cleared first (not under a filled
        // polygon's outline).
        KeloSurface& surface = SurfaceOf(in_.Parts());
        // The pen width belongs to the surface and outlasts this call, so it is remembered here
        // and put back after the clearing line. That line is as wide as the segment's own width,
        // or 1 when fNoWidth is 1, and is drawn in the background colour.
        const int32_t width = surface.pWidth();
        surface.pWidth(e.fNoWidth == 1 ? 1 : call.w);
        if (!in_.Dim().IsFillPolygon)
            raster_.KeloLine(call.px1, call.py1, call.px2, call.py2, call.BakRnd, 0);
        surface.pWidth(width);
    }
    // The length is measured in pixels while the end points handed to DashWalk are the float
    // coordinates. A segment 300 pixels across and 400 down gives 500.
    const auto pixels = static_cast<float>(std::hypot(static_cast<float>(call.px2 - call.px1),
                                                      static_cast<float>(call.py2 - call.py1)));
    if (!e.DashWalk(call.DrawStyle, call.sx1, call.sy1, call.sx2, call.sy2, pixels,
                    [&call](float x1, float y1, float x2, float y2) { call.Piece(x1, y1, x2, y2); }))
        e.NearShowLine(call.w, call.fIsSel, call.px1, call.py1, call.px2, call.py2, call.c, call.xminv, call.yminv,
                       call.xmaxv, call.ymaxv);
}

// Draws a marker at the segment's first point; the second point is not used. Type 0 is a plain
// dot, and the other types are built by PointMarker from an optional circle and a list of strokes.
void ViewLinks::PointLine(SxdLineCall& call)
{
    cModSxd2& e = call.sxd2;
    KeloSurface& surface = SurfaceOf(in_.Parts());
    const int32_t width = surface.pWidth();
    const int16_t w = e.fNoWidth == 1 ? int16_t(1) : call.w;
    const int16_t type = call.DrawStyle;
    if (type == 0) {
        surface.pWidth(w);
        if (call.w < 2) {
            raster_.KeloLine(call.px1, call.py1, call.px1, call.py1, call.c, call.fIsSel);
        } else {
            // The pen goes back to 1 because KeloWidthLine receives the width as an argument. Both
            // ends are the same point, so the line is a dot of that width.
            surface.pWidth(1);
            raster_.KeloWidthLine(call.px1, call.py1, call.px1, call.py1, call.c, call.w, call.fIsSel);
        }
        // This branch returns early and so has to restore the pen width itself.
        surface.pWidth(width);
        return;
    }
    const float R = e.PointMarkerRadius(call.pointW);
    // Put back after the strokes, so that a change to pointW while the pieces are drawn does not
    // reach the caller.
    const float saved = call.pointW;
    const cModSxd2::MarkerFigure figure = cModSxd2::PointMarker(type, call.sx1, call.sy1, R);
    if (figure.circle != 0) {
        // R divided by the square root of 2, so that the point (Rs, Rs) lies at distance R from
        // the origin. For R = 10, Rs is about 7.07.
        const auto Rs = static_cast<float>(std::sqrt(double(R) * R / 2));
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Converting the origin as well and taking the difference removes the view's offset,
        // leaving only its scale. The absolute value is needed because an axis may run the other
        // way in pixels, and x and y are kept apart since their scales may differ.
        surface.SingleToLong(0, 0, x0, y0);
        surface.SingleToLong(Rs, Rs, x1, y1);
        const int32_t rx = std::abs(x1 - x0), ry = std::abs(y1 - y0);
        surface.pWidth(w);
        // A figure with circle at 2 is filled in the segment's colour; any other value except 0
        // draws just the outline.
        if (figure.circle == 2)
            raster_.KeloEllipseSolid(call.px1, call.py1, rx, ry, call.c, call.fIsSel, call.c);
        else
            raster_.KeloEllipse(call.px1, call.py1, rx, ry, call.c, call.fIsSel);
        surface.pWidth(width);
    }
    // The strokes are drawn with or without a circle, and after it, so they lie on top of a filled
    // one. An empty list draws nothing.
    for (const auto& s : figure.strokes)
        call.Piece(s[0], s[1], s[2], s[3]);
    call.pointW = saved;
}

void ViewLinks::PushPreviewLine(float x1, float y1, float x2, float y2)
{
    // Named variables rather than literals, in the form ShowMemLines is called with; whatever it
    // may leave in them is dropped.
    int16_t mode = 1, colour = 0;
    in_.Store2().ShowMemLines(mode, x1, y1, x2, y2, colour, LibMath::Matrix(), 0, 0, 0, 0);
}

// ---- The painters' calls --------------------------------------------------------------------

void ViewPainter::SxdLine(float x1, float y1, float x2, float y2, int16_t colour)
{
    in_.Store().SxdLine(x1, y1, x2, y2, colour);
}

void ViewPainter::SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style)
{
    in_.Store().SxdLineEx(x1, y1, x2, y2, colour, width, style);
}

void ViewPainter::SxdCircle(float x, float y, float radius, int16_t colour) { in_.Store().SxdCircle(x, y, radius, colour); }

bool ViewPainter::SxdSelectLine(float x1, float y1, float x2, float y2, int16_t colour)
{
    // Passes the store's bool on as it is, unlike the links' methods of the same name, which turn
    // it into -1 or 0.
    return in_.Store().SxdSelectLine(x1, y1, x2, y2, colour);
}

int16_t ViewPainter::GiveSelect() { return in_.Store().mselect; }

void ViewPainter::GetCurrentGraphClretc(int16_t& where, int16_t& SelClr, int16_t& SelPoi, int16_t& DrawPax,
                                        int16_t& DrawStyle, int16_t& BakRnd)
{
    in_.Store().GetCurrentGraphClretc(where, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd);
}

int16_t ViewPainter::DrawWidth() { return in_.Store().DrawWidth(); }

bool ViewPainter::NoApiCircle()
{
    // The engine is tested first, so the surface is not asked for when there is none; the answer
    // is then false.
    return in_.Parts().Engine && SurfaceOf(in_.Parts()).m_NoApiCircle != 0;
}

int32_t ViewPainter::DrawMode() { return SurfaceOf(in_.Parts()).DrawMode(); }

void ViewPainter::DrawMode(int32_t mode) { SurfaceOf(in_.Parts()).DrawMode(mode); }

void ViewPainter::KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t fIsSel)
{
    raster_.KeloLine(x1, y1, x2, y2, colour, fIsSel);
}

void ViewPainter::KeloPSet(int32_t x, int32_t y, int16_t colour, int16_t fIsSel)
{
    // The raster's point routine is given 16-bit positions, so x and y must lie within -32768 to
    // 32767 or they wrap.
    raster_.KeloPSet(static_cast<int16_t>(x), static_cast<int16_t>(y), colour, fIsSel);
}

// Looked up anew on each call, so a change of the links or of their SVG object takes effect at
// once. The result is null when the store has no links or the links have no SVG, and the SVG
// methods below then do nothing.
cSVG* ViewPainter::Svg() { return in_.Store().HasLinks() ? in_.Store().Links().oSVG() : nullptr; }

void ViewPainter::SvgAddCircle(const std::string& id, float x, float y, float radius, int32_t fill, int32_t stroke,
                               int16_t width)
{
    if (cSVG* svg = Svg())
        svg->AddCircle(id, x, y, radius, fill, stroke, width);
}

void ViewPainter::SvgPushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2)
{
    if (cSVG* svg = Svg())
        svg->PushPolyLineVertices(counter, x1, y1, x2, y2);
}

void ViewPainter::SvgAddKeloPolyline(const std::string& id, int32_t stroke, int16_t width)
{
    if (cSVG* svg = Svg())
        svg->AddKeloPolyline(id, stroke, width);
}

void ViewPainter::SvgAddLine(const std::string& id, float x1, float y1, float x2, float y2, int32_t colour,
                             int16_t width)
{
    if (cSVG* svg = Svg())
        svg->AddLine(id, x1, y1, x2, y2, colour, width);
}

// ---- The DXF writer of the command support ----------------------------------------------

void ViewPainter::SetDxfStyle(int16_t style) { in_.Commands().SetDxfStyle(style); }

void ViewPainter::DXFLine(float x1, float y1, float z1, float x2, float y2, float z2)
{
    in_.Commands().DXFLine(x1, y1, z1, x2, y2, z2);
}

void ViewPainter::dxfCIRCLE(float x, float y, float z, float radius) { in_.Commands().dxfCIRCLE(x, y, z, radius); }

void ViewPainter::Write3Dxyz(int16_t polyState, float x1, float y1, float z1, float x2, float y2, float z2,
                             float elevation, float height, int16_t plane, int16_t colour, int16_t width,
                             int16_t style)
{
    in_.Commands().Write3Dxyz(polyState, x1, y1, z1, x2, y2, z2, elevation, height, plane, colour, width, style);
}

// A segment of the plot mode goes into the command support's record file.
void ViewLinks::PushPlotLine(float x1, float y1, float x2, float y2, int16_t width, int16_t style, int16_t colour)
{
    in_.Commands().PushPlotLine(x1, y1, x2, y2, width, style, colour);
}

void ViewPainter::DxfTEXT(float x, float y, float z, float height, float angle, std::string& style,
                          const std::string& text)
{
    in_.Commands().DxfTEXT(x, y, z, height, angle, style, text);
}

void ViewPainter::SvgAddText(const std::string& id, const std::string& text, const std::string& font, float x,
                             float y, float size, bool bold, bool italic, float angle, int32_t colour, int16_t width)
{
    if (cSVG* svg = Svg())
        svg->AddText(id, text, font, x, y, size, bold, italic, angle, colour, width);
}

// The links' line has no suppress flag; the colour it leaves is the colour.
void ViewLinks::NearDXFline(float x1, float y1, float z1, float x2, float y2, float z2, int16_t layer, int16_t colour,
                            int16_t style)
{
    // The layer moves to the front, and the 0 after it stands for the suppress flag.
    in_.Commands().NearDXFline(layer, 0, x1, y1, z1, x2, y2, z2, colour, colour, style);
}

void ViewLinks::SetDxfLayer(int16_t layer) { in_.Commands().SetDxfLayer(layer); }

void ViewLinks::SetDxfColor(int16_t colour) { in_.Commands().SetDxfColor(colour); }

void ViewLinks::SetDxfStyle(int16_t style) { in_.Commands().SetDxfStyle(style); }

void ViewLinks::DxfPolygon(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z)
{
    in_.Commands().DxfPolygon(x, y, z);
}

void ViewLinks::SetDxfPolyLine(int16_t isBlock, int16_t width, int16_t layer, int16_t colour, int16_t drawColour)
{
    in_.Commands().SetDxfPolyLine(isBlock, width, layer, colour, drawColour);
}

void ViewLinks::ExportShapeToDxf(int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                                 const std::vector<float>& z, const KeloFill_t& fill, int16_t layer,
                                 int16_t blockLike, int16_t drawColour, int16_t colour, int16_t style)
{
    // colour and drawColour change places here: the links take drawColour first, the export
    // routine colour first. Both are int16_t, so a mix-up would compile without a word.
    prgSxd4::ExportShapeToDxf(count, x, y, z, fill, layer, blockLike, colour, drawColour, style, in_.klIndex());
}

int16_t ViewLinks::SxdSelectBox(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                                float by2)
{
    // A static routine working on the two boxes alone; neither the instance nor the current
    // selection plays a part.
    return cModSxd1::SxdSelectBox(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
}
