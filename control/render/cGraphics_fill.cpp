// The painter's shape fill: the filled area, pattern, picture or text of one
// shape and its outline, with the selection stripes. Everything it changes
// on the DC and on the painter's pen is put back before it returns, also
// when a step fails midway.
#include "control/render/cGraphics.h"

#include "control/common/LibGen.h"
#include "control/common/LibMetafile.h"
#include "control/common/StreamSupport.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/render/PrgRest_pictures.h"
#include "control/render/prgNew2.h"
#include "control/render/prgSxd4_fill.h"
#include "control/render/prgSxd4_patterns.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_pick.h"
#include "control/store/prgSxd4_shapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The two kinds whose pattern string is read by ReadShapeExtents and not taken whole as a name.
// Their outline is drawn only for a deletion, and they play their picture with n + 1 points and no
// clipping to the polygon.
bool IsImage(uint8_t t)
{
    return t == ImageBMP_f || t == ImageWMF_f;
}

// Kinds painted by a GDI brush over the polygon. They need no closing point, so their point array
// holds n entries, while the other kinds get one more for the outline back to the start.
bool IsBrushFill(uint8_t t)
{
    return t == Solid_f || t == Pattern_f || t == ExVectorSolid_f;
}

// The angle in degrees (0 to 360) of (x, y) seen from (xc, yc).
float FindRealAngle(float x, float y, float xc, float yc)
{
    float angle = 0;
    cModSxd1::FindRealAngle(x, y, xc, yc, angle);
    return angle;
}

// A picture named by a fill: its store, key, placement and bytes.
struct Picture {
    std::string name;
    int32_t mapMode = 0;
    bool clip = false;
    // Set only when the store delivered at least one byte; playPicture does nothing while it is
    // false.
    bool loaded = false;
    std::vector<uint8_t> bytes;
};

} // namespace

// Works in fixed stages: check the points, choose colours and pen, prepare the brush or decode the
// pattern, map the vertices to device pixels, draw fill and outline, lay the pattern or picture
// over them, put the DC back, and last draw the selection stripes. The local Restore object covers
// every way out, so an early return or an exception needs no cleanup of its own. Gives -1 when the
// last drawing step succeeded, otherwise 0.
int16_t cGraphics::mFillPolygon(const std::vector<float>& lpPointX, const std::vector<float>& lpPointY,
                                int32_t nCount, KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr,
                                int32_t lBrdWidth, int16_t shBrdStyle, int16_t fIsSel, int16_t fToDel)
{
    const int32_t idx = klIndex();
    cKeloDim* dim = parts_.KeloDim;
    cKeloProp* prop = parts_.KeloProp;
    cModSxd* sxd = parts_.ModSxd;
    // Raised before the points are checked, since the Restore destructor clears it on every way
    // out, early returns included.
    if (dim)
        dim->IsFillPolygon = true;

    // Whatever happens below, the DC and the pen are as they were when the
    // call returns (a selected shape leaves DrawStyle at 0).
    struct Restore {
        cGraphics& g;
        cKeloDim* dim;
        gdi::HDC dc;
        // The painter's values on entry, read by the constructor before anything is changed.
        int32_t drawStyle, foreColor, width, backColor;
        // Each mark is set just before its state is first changed and cleared once the normal path
        // has put it back. The destructor therefore undoes only what is still outstanding.
        bool penTaken = false, backTaken = false;
        int oldFillMode = 0;
        gdi::HGDIOBJ oldBrush = 0;
        gdi::HGDIOBJ bitmap = 0;
        bool textColourTaken = false;
        gdi::COLORREF oldTextColour = 0;
        int savedDepth = 0; // SaveDC levels still to undo
        std::vector<gdi::HRGN> regions;
        // Every brush made during the call is owned here, including the one also held in hBrush_,
        // so none may be deleted elsewhere.
        std::vector<gdi::HGDIOBJ> brushes;

        Restore(cGraphics& painter, cKeloDim* state, gdi::HDC device)
            : g(painter), dim(state), dc(device), drawStyle(painter.DrawStyle()), foreColor(painter.ForeColor()),
              width(painter.pWidth()), backColor(painter.BackColor())
        {
        }
        Restore(const Restore&) = delete;
        Restore& operator=(const Restore&) = delete;
        // The order matters: the saved DC levels are undone first, which drops the clip, and the
        // old brush is selected again before the brushes are deleted, because GDI does not delete
        // an object that is still selected into a DC.
        ~Restore()
        {
            while (savedDepth > 0) {
                gdi::RestoreDC(dc, -1);
                --savedDepth;
            }
            for (gdi::HRGN r : regions)
                gdi::DeleteObject(r);
            // SetPolyFillMode gives the earlier mode, which is never 0 on success, so 0 can stand
            // for "nothing to put back".
            if (oldFillMode)
                gdi::SetPolyFillMode(dc, oldFillMode);
            if (penTaken) {
                if (g.ForeColor() != foreColor)
                    g.ForeColor(foreColor);
                g.pWidth(width);
                g.DrawStyle(drawStyle);
            }
            if (bitmap)
                gdi::DeleteObject(bitmap);
            if (textColourTaken)
                gdi::SetTextColor(dc, oldTextColour);
            if (backTaken)
                g.BackColor(backColor);
            if (oldBrush)
                gdi::SelectObject(dc, oldBrush);
            for (gdi::HGDIOBJ b : brushes)
                gdi::DeleteObject(b);
            if (dim)
                dim->IsFillPolygon = false;
        }
    } restore(*this, dim, hDC_);

    // Without a DC, or with a negative border colour, nothing is drawn, not even the fill. The pen
    // has not been touched yet, so only the flag in dim has to be undone.
    if (hDC_ == 0 || shBrdClr < 0)
        return 0;
    const int32_t ub = LibGen::SafeUBoundSingle(lpPointX);
    int32_t n = ub;
    // The count must equal the upper bound of the x array exactly: a count of 4 needs indexes 0 to
    // 4, with 0 unused. The y array may be longer but not shorter. A single point is accepted only
    // for Point_s.
    if (nCount != n || n < 1 || (n < 2 && ShapeType != Point_s) ||
        LibGen::SafeUBoundSingle(lpPointY) < n)
        return 0;
    const uint8_t type = mFillType.iType;
    float anchorX = 0, anchorY = 0;
    // These two kinds carry their anchor as the last point, which is not a vertex. Five points
    // given mean four vertices and one anchor, and at least two vertices must remain.
    if (type == ExVectorSolid_f || type == ExVector_f) {
        anchorX = lpPointX[static_cast<size_t>(n)];
        anchorY = lpPointY[static_cast<size_t>(n)];
        --n;
        if (n < 2)
            return 0;
    }
    int16_t b15 = 0, b14 = 0, b13 = 0, b12 = 0, b11 = 0;
    prgSxd4::GetShapeFlagBits(mFillType.lFlags, b15, b14, b13, b12, b11);
    const bool stretchX = b15 != 0, stretchY = b14 != 0, background = b13 != 0, borderOff = b12 != 0,
               polyline = b11 != 0;
    // A polyline is drawn only as its border segments, so with the border off there would be
    // nothing left to draw.
    if (borderOff && polyline)
        return 0;
    cGeomLib& geom = Geom();
    // A last point that coincides with the first is dropped, because the drawing below closes the
    // outline itself. A square given as five points goes on with n = 4, while two coinciding
    // points leave one and the call gives 0. Polylines keep their last point, since nothing closes
    // them.
    if (!polyline && ShapeType != Point_s && n >= 2) {
        int16_t same = 0;
        geom.PointsCoincide(lpPointX[1], lpPointY[1], lpPointX[static_cast<size_t>(n)],
                            lpPointY[static_cast<size_t>(n)], same);
        if (same == -1)
            --n;
        if (n < 2)
            return 0;
    }

    try {
        // Without the instance's properties every palette index becomes colour 0, which is black.
        auto pal = [&](int16_t index) { return prop ? prop->GetPalColorHdc(index) : 0; };
        gdi::HDC dc = hDC_;
        // All three colours are fixed here, while BackColor still has its value from entry; the
        // Pattern_f case below changes it. A deletion uses the background colour in place of the
        // fill's own, and a border that is off takes the background colour too, so a pen stroke
        // that still happens blends in.
        const int32_t fore = GethDCNearestColor(dc, pal(mFillType.iInForeColor));
        const int32_t back = GethDCNearestColor(dc, fToDel ? BackColor() : pal(mFillType.iInBackColor));
        const int32_t border = GethDCNearestColor(dc, borderOff ? BackColor() : pal(shBrdClr));
        const int16_t width16 = static_cast<int16_t>(lBrdWidth);
        // The pen is never thinner than one pixel when there is no sxd to work out the width.
        auto drawWidth = [&](int16_t w) { return sxd ? sxd->Links().DrawFWidth(w) : std::max<int16_t>(w, 1); };

        restore.penTaken = true;
        if (ForeColor() != border)
            ForeColor(border);
        pWidth(drawWidth(width16));
        // Style 2 is GDI's dotted pen, the mark of a selected shape; anything else is drawn solid.
        if (fIsSel)
            DrawStyle(2);
        else if (DrawStyle() != 0)
            DrawStyle(0);

        // A brush still held from earlier is deleted first, since the switch below overwrites the
        // handle and it would otherwise leak.
        if (hBrush_) {
            gdi::DeleteObject(hBrush_);
            hBrush_ = 0;
        }

        const LibMath::Settings& settings = parts_.Conversion();
        prgSxd4::HatchPattern hatch;
        prgSxd4::ExVectorPattern symbols;
        bool hatchOk = false, symbolsOk = false;
        std::vector<int32_t> vx, vy;
        int32_t vectorPoints = 0, stepX = 0, stepY = 0;
        Picture picture;
        // Follows the descriptor's kind, except that an unknown kind becomes Solid_f here. All
        // drawing below goes by drawType, while type keeps the value that came in.
        uint8_t drawType = type;
        switch (type) {
        case Pattern_f: {
            restore.backTaken = true;
            const std::vector<uint8_t> rows = prgSxd4::PatternBitRows(mFillType.sPattern);
            if (!rows.empty()) {
                // Each row a 16-bit word whose low byte holds the row's bits.
                std::vector<uint8_t> bits;
                // CreateBitmap expects every scan line to fill whole 16-bit words, so an 8-pixel
                // row needs a padding byte. A row of 0xAA becomes the two bytes AA 00; without the
                // padding two rows would be read as one.
                for (uint8_t r : rows) {
                    bits.push_back(r);
                    bits.push_back(0);
                }
                restore.bitmap = gdi::CreateBitmap(8, static_cast<int>(rows.size()), 1, 1, bits);
                hBrush_ = gdi::CreatePatternBrush(restore.bitmap);
                // The colours look swapped but are right: with a monochrome pattern brush GDI
                // paints the 1 bits in the background colour and the 0 bits in the text colour. So
                // set bits show fore and clear bits show back.
                BackColor(fore);
                restore.oldTextColour = gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(back));
                restore.textColourTaken = true;
            } else {
                // With no bit rows the descriptor's hatch index picks a GDI hatch instead. Its
                // lines take the brush colour, and the gaps take the background colour when the
                // DC's background mode is opaque.
                hBrush_ = gdi::CreateHatchBrush(mFillType.lHatchIndex, static_cast<gdi::COLORREF>(fore));
                BackColor(back);
            }
            break;
        }
        case No_f:
        case Text_f:
            break;
        // The decoders give -1 on success. If decoding fails, the flag stays false and the shape
        // gets its outline but no pattern.
        case PatACAD_f:
            hatchOk = prgSxd4::DecodeVectorHatchPattern(settings, mFillType.sPattern, hatch) == -1;
            break;
        case ExVector_f:
            symbolsOk = prgSxd4::DecodeExVectorPattern(settings, mFillType.sPattern, symbols) == -1;
            break;
        case Vector_f:
            // Gives the number of points decoded, stored from index 1. Fewer than two make no
            // line, and the pattern is then skipped.
            vectorPoints = prgSxd4::DecodeVectorPattern(mFillType.sPattern, vx, vy, stepX, stepY, idx);
            break;
        // Here the whole pattern string is the picture's name, and the picture is clipped to the
        // polygon.
        case BMP_f:
        case WMF_f:
            picture.name = mFillType.sPattern;
            picture.mapMode = gdi::MM_ANISOTROPIC;
            picture.clip = true;
            break;
        case ImageBMP_f:
        // The string holds extents besides the name; they are read only because the reader hands
        // them back, and are not used for drawing here. The map mode comes from the hatch index
        // field.
        case ImageWMF_f: {
            float extents[6] = {};
            prgSxd4::ReadShapeExtents(mFillType.sPattern, picture.name, extents, idx);
            picture.mapMode = mFillType.lHatchIndex;
            break;
        }
        default:
            if (type != Solid_f && type != ExVectorSolid_f) {
                mFillType.iType = Solid_f;
                drawType = Solid_f;
            }
            hBrush_ = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(fore));
            break;
        }
        // Ownership passes to restore. For that reason both ways out of the try block set hBrush_
        // to 0; otherwise a later fill would delete the same handle again.
        if (hBrush_)
            restore.brushes.push_back(hBrush_);

        const bool brushFill = IsBrushFill(drawType);
        // Shapes of one or two points are drawn as a line and need no brush in the DC.
        if (brushFill && n >= 3 && hBrush_)
            restore.oldBrush = gdi::SelectObject(dc, hBrush_);
        // The extra entry for the other kinds is the place of the closing point, which is filled
        // in just before the outline is drawn.
        std::vector<gdi::Point> pts(static_cast<size_t>(brushFill ? n : n + 1));

        // Called with n as reduced above, so neither the anchor nor a repeated last point is
        // counted.
        prgSxd4::AddPolygonOSnapObjects(lpPointX, lpPointY, n, idx);

        // Two boxes are gathered together: one in device pixels, for pictures, tiles and stripes,
        // and one in drawing units, for the symbol and hatch painters, which do their own mapping
        // through DeviceMapping.
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        float wMinX = 0, wMinY = 0, wMaxX = 0, wMaxY = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const size_t k = static_cast<size_t>(i);
            int32_t px = 0, py = 0;
            if (sxd)
                sxd->Links().SxdLngPoint(lpPointX[k], lpPointY[k], px, py);
            // Applies the print factor and then the margins, so pts and the pixel box can go to
            // GDI as they are and must not be mapped again.
            ToDevicePoint(px, py);
            pts[k - 1] = {px, py};
            if (i == 1) {
                minX = maxX = px;
                minY = maxY = py;
                wMinX = wMaxX = lpPointX[k];
                wMinY = wMaxY = lpPointY[k];
            } else {
                minX = std::min(minX, px);
                maxX = std::max(maxX, px);
                minY = std::min(minY, py);
                maxY = std::max(maxY, py);
                wMinX = std::min(wMinX, lpPointX[k]);
                wMaxX = std::max(wMaxX, lpPointX[k]);
                wMinY = std::min(wMinY, lpPointY[k]);
                wMaxY = std::max(wMaxY, lpPointY[k]);
            }
        }
        // Winding mode also fills the inside of outlines that run over themselves in one
        // direction. The clip regions below are made with the same mode, so fill and clip cover
        // the same area.
        restore.oldFillMode = gdi::SetPolyFillMode(dc, gdi::WINDING);

        bool stripes = false;
        // Decides whether a selected shape gets stripes over its area. Brush patterns and pictures
        // do; solid and empty fills only without the background flag; vector patterns and texts do
        // not, and show the selection by their dotted pen.
        switch (drawType) {
        case Pattern_f:
        case BMP_f:
        case WMF_f:
        case ImageBMP_f:
        case ImageWMF_f:
            stripes = true;
            break;
        case Solid_f:
        case ExVectorSolid_f:
        case No_f:
            stripes = !background;
            break;
        default:
            stripes = false;
        }

        // Exactly the n vertices, without the closing entry. It points into pts, which must not be
        // resized from here on.
        const std::span<const gdi::Point> polygon(pts.data(), static_cast<size_t>(n));
        // A clip region of the polygon, kept until the matching release.
        auto clipToPolygon = [&] {
            const gdi::HRGN rgn = gdi::CreatePolygonRgn(prgSxd4::PolygonOnPicture(dc, polygon), gdi::WINDING);
            restore.regions.push_back(rgn);
            // Only a save that worked is counted, so each RestoreDC has a SaveDC to undo. The
            // region handle stays in restore, because GDI keeps its own copy for the clip.
            if (gdi::SaveDC(dc))
                ++restore.savedDepth;
            gdi::SelectClipRgn(dc, rgn);
        };
        auto releaseClip = [&] {
            if (restore.savedDepth > 0) {
                gdi::RestoreDC(dc, -1);
                --restore.savedDepth;
            }
        };
        // Draws all of pts, closing point included, in another pen colour and sets the pen back
        // afterwards.
        auto polylineIn = [&](int32_t colour) {
            const int32_t saved = ForeColor();
            ForeColor(colour);
            const bool ok = gdi::Polyline(dc, pts);
            ForeColor(saved);
            return ok;
        };
        // Passes on the vertices in drawing units, not pts, because mPolygonS does its own
        // mapping; device points would be scaled twice.
        auto styledOutline = [&](bool closed) {
            return mPolygonS(n, lpPointX, lpPointY, shBrdClr, width16, shBrdStyle, fIsSel, closed ? -1 : 0);
        };
        // The polygon filled by the current brush, or its styled outline
        // (drawn over the plain polygon when no background is set).
        auto filledWithBorder = [&]() -> int32_t {
            // With border style 0 and no background flag one Polygon call does both jobs, filling
            // with the selected brush and stroking with the selected pen. A styled border needs
            // two steps, and a deletion without the flag always takes the single call. With the
            // flag set only the outline is drawn here.
            if ((!fToDel && shBrdStyle != 0) || background) {
                if (shBrdStyle != 0 && !background)
                    gdi::Polygon(dc, polygon);
                return styledOutline(true);
            }
            return gdi::Polygon(dc, polygon) ? 1 : 0;
        };

        // Holds the outcome of the latest drawing step only: each step overwrites it, so a failure
        // followed by a success counts as drawn.
        int32_t result = 0;
        // Plays the loaded picture into the pixel box. Bytes that unpack into several files are an
        // animation: its first file is drawn now, and all of them are put in the redraw cache when
        // animation is on. Anything else is played as it came.
        auto playPicture = [&](int32_t count) {
            if (!picture.loaded)
                return;
            std::vector<uint8_t> bytes = picture.bytes;
            rt::OneBased<rt::Variant> files;
            int32_t fileCount = 0;
            if (prgSxd4::UnpackAAFFromBytes(picture.bytes, files, fileCount) && fileCount >= 1) {
                cMemStream* cache = parts_.RedrawMem;
                if (prop && prop->AnimationOn() && cache) {
                    cache->ExtraMemData(rt::Variant(fileCount));
                    // With the file number in front, the key names picture and place. File 1 of
                    // "sky" in the box 10, 20, 110, 220 gets "[1][SKY]1020110220". Upper case
                    // makes spellings that differ only in case share an entry.
                    const std::string place = std::string("][") +
                                              StreamSupport::UpperBytes(picture.name, LibMath::CodePageOf(settings)) + "]" +
                                              std::to_string(minX) + std::to_string(minY) + std::to_string(maxX) +
                                              std::to_string(maxY);
                    for (int32_t i = 1; i <= fileCount; ++i) {
                        const std::string key = "[" + std::to_string(i) + place;
                        int32_t length = 0;
                        // A file already cached for this place is kept, so a redraw does not add
                        // it again.
                        if (cache->ExistData(key, length))
                            continue;
                        QByteArray entry = files[i].toBytes();
                        // Trailer: box, points, clip flag, map mode, count.
                        auto put = [&entry](int32_t v) {
                            // Writes four bytes, lowest first: 300 becomes 2C 01 00 00. For four
                            // points the trailer has 4 + 8 + 3 = 15 numbers, or 60 bytes. The
                            // point count stands last, so its size can be worked out from the end
                            // of the entry.
                            for (int s = 0; s < 32; s += 8)
                                entry.append(static_cast<char>((static_cast<uint32_t>(v) >> s) & 0xFF));
                        };
                        put(minX);
                        put(minY);
                        put(maxX);
                        put(maxY);
                        for (int32_t p = 0; p < count; ++p) {
                            put(pts[static_cast<size_t>(p)].x);
                            put(pts[static_cast<size_t>(p)].y);
                        }
                        put(picture.clip ? 1 : 0);
                        put(picture.mapMode);
                        put(count);
                        cache->PushData(key, rt::Variant(entry));
                    }
                }
                const QByteArray first = files[1].toBytes();
                bytes.assign(first.begin(), first.end());
            }
            const int16_t transparent = prop ? prop->TransparentPicOn() : 0;
            const std::vector<gdi::Point> placed(pts.begin(), pts.begin() + std::min<ptrdiff_t>(count, static_cast<ptrdiff_t>(pts.size())));
            // RIFF data is a video and goes to the media player, which reports success even if it
            // cannot play. Without sxd the parent window handle is 0.
            if (LibMetafile::IsRIFFBytes(bytes))
                result = PlayByteAVI(dc, minX, minY, maxX, maxY, ScaleWidth(), ScaleHeight(), bytes, picture.mapMode,
                                     count, picture.clip ? -1 : 0, transparent, sxd ? sxd->Links().hwnd() : 0);
            else
                result = PrgRest::PlayMetafileInRegion(dc, minX, minY, maxX, maxY, ScaleWidth(), ScaleHeight(), bytes,
                                                       picture.mapMode, count, placed, picture.clip ? -1 : 0,
                                                       transparent, idx)
                             ? -1
                             : 0;
        };
        // Looks the name up in the bitmap or the metafile store, each with its own form of key. A
        // missing store, key or content is no error: the picture stays unloaded and the shape
        // keeps just its outline.
        auto loadPicture = [&] {
            if (picture.name.empty())
                return;
            const bool bitmap = drawType == BMP_f || drawType == ImageBMP_f;
            cMemStream* store = bitmap ? parts_.BMPMem : parts_.WMFMem;
            const std::string key =
                bitmap ? prgSxd4::BitmapStreamKey(picture.name) : prgSxd4::MetafileStreamKey(picture.name);
            int32_t length = 0;
            rt::Variant v;
            if (!store || !store->ExistData(key, length) || !store->PopData(key, v))
                return;
            const QByteArray b = v.toBytes();
            picture.bytes.assign(b.begin(), b.end());
            picture.loaded = !picture.bytes.empty();
        };

        if (drawType == Text_f) {
            // The throw ends in the catch below, so a text shape with too few corners gives 0 with
            // the DC put back.
            if (ub < 4 || n < 4)
                throw std::range_error("a text shape needs its four corners");
            // The text runs from corner 1 towards corner 4, so this is the direction of corner 4
            // seen from corner 1.
            float a4 = FindRealAngle(lpPointX[4], lpPointY[4], lpPointX[1], lpPointY[1]);
            const bool topLeft = prop && prop->OriginTopLeft() != 0;
            // With the origin at the top left y grows downwards, which mirrors the angle: 30
            // becomes 330. An angle of 0 gives 360 and is brought back to 0.
            if (topLeft) {
                a4 = 360 - a4;
                if (a4 >= 360)
                    a4 -= 360;
            }
            // The box measured in view pixels: the text painter scales the
            // height by the print factor itself, and the margins only move.
            gdi::Point view[4] = {};
            for (size_t i = 1; i <= 4; ++i)
                if (sxd)
                    sxd->Links().SxdLngPoint(lpPointX[i], lpPointY[i], view[i - 1].x, view[i - 1].y);
            const double L = std::hypot(double(view[1].x) - view[0].x, double(view[1].y) - view[0].y);
            // The side from the first corner to the second is the text's
            // height, as the box was fitted to it, at every angle.
            const int32_t h = prgNew2::NearestLong(L);
            // The side from corner 1 to corner 4 is the width. Corners (0,0), (0,20), (100,20),
            // (100,0) in view pixels give height 20 and width 100.
            const int32_t w =
                prgNew2::NearestLong(std::hypot(double(view[3].x) - view[0].x, double(view[3].y) - view[0].y));
            // The origin, vertex 2 or 1, as the view point already mapped.
            const gdi::Point& o = view[prgSxd4::TextShapeTopCorner(lpPointX, lpPointY, topLeft) - 1];
            float fx = static_cast<float>(o.x), fy = static_cast<float>(o.y);
            const int32_t minText = prop ? prop->MinTextSize() : 0;
            // The minimum is held at 0 while the text is drawn, because its size comes from the
            // box, and is set back right after.
            if (prop)
                prop->MinTextSize(0);
            result = mPatternText(mFillType.sPattern, fx, fy, static_cast<float>(h), static_cast<float>(w), a4,
                                  fIsSel, shBrdClr);
            if (prop)
                prop->MinTextSize(minText);
            if (!borderOff)
                for (size_t i = 1; i <= 4; ++i) {
                    // Corner 4 joins back to corner 1, which closes the frame.
                    const size_t j = i == 4 ? 1 : i + 1;
                    result = mLineS(lpPointX[i], lpPointY[i], lpPointX[j], lpPointY[j], shBrdClr, width16,
                                    shBrdStyle, fIsSel, fToDel);
                }
        } else if (n == 1 || n == 2) {
            // A single point is drawn as a line from the point to itself. The fill kind plays no
            // part for such short shapes.
            result = mLineS(lpPointX[1], lpPointY[1], lpPointX[static_cast<size_t>(n)],
                            lpPointY[static_cast<size_t>(n)], shBrdClr, width16, shBrdStyle, fIsSel, fToDel);
        } else if (polyline) {
            // Draws n - 1 segments and none from the last point back to the first; a polyline gets
            // no fill.
            for (size_t i = 1; i < static_cast<size_t>(n); ++i)
                result = mLineS(lpPointX[i], lpPointY[i], lpPointX[i + 1], lpPointY[i + 1], shBrdClr, width16,
                                shBrdStyle, fIsSel, fToDel);
        } else {
            // Outlines and pictures first, then the brush fills.
            if (!brushFill) {
                if (fToDel || !IsImage(drawType)) {
                    pts[static_cast<size_t>(n)] = pts[0];
                    // With the border off nothing is drawn, yet the step counts as done, so a
                    // shape without a pattern still reports -1.
                    if (borderOff)
                        result = 1;
                    else if (!fToDel && shBrdStyle != 0) {
                        // The plain outline in the back colour goes under the styled one, so the
                        // gaps of its dashes show that colour. ExVector_f gets its styled outline
                        // unclosed.
                        polylineIn(back);
                        result = styledOutline(drawType != ExVector_f);
                    } else
                        result = gdi::Polyline(dc, pts) ? 1 : 0;
                }
                // The image kinds are played at once. BMP_f and WMF_f are only loaded here and
                // played further down, over the outline just drawn.
                if (!picture.name.empty()) {
                    loadPicture();
                    if (IsImage(drawType))
                        playPicture(n + 1);
                }
            } else if (borderOff) {
                // FillRect uses no pen, so no edge appears. It fills the whole box, and the clip
                // cuts that down to the polygon.
                clipToPolygon();
                result = gdi::FillRect(dc, gdi::Rect{minX, minY, maxX, maxY}, hBrush_) ? 1 : 0;
                releaseClip();
            } else if (drawType == Pattern_f || (drawType == Solid_f && fToDel)) {
                // These cases use the plain pen border and ignore the border style.
                result = gdi::Polygon(dc, polygon) ? 1 : 0;
            } else {
                result = filledWithBorder();
            }

            // Then the pattern over the fill.
            const bool vectorType = drawType == Vector_f || drawType == PatACAD_f || drawType == ExVector_f;
            if (drawType == BMP_f || drawType == WMF_f) {
                playPicture(n);
            } else if (vectorType && (vectorPoints >= 2 || hatchOk || symbolsOk) && prop && prop->PatternsOn()) {
                // Tiles, symbols and hatch lines overrun the shape, and the clip cuts them off at
                // its edge.
                clipToPolygon();
                const int32_t savedFore = ForeColor();
                int32_t patternBack = BackColor();
                if (background) {
                    // Polygon strokes its edge with the pen as well, so with the border off the
                    // pen takes the back colour and the edge cannot be told from the fill.
                    if (borderOff)
                        ForeColor(back);
                    patternBack = back;
                    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(back));
                    restore.brushes.push_back(brush);
                    const gdi::HGDIOBJ old = gdi::SelectObject(dc, brush);
                    // For a styled border the area is first painted with pen and brush both in the
                    // back colour, then the styled outline goes on top; otherwise a solid edge
                    // would show through the dashes.
                    if (!fToDel && shBrdStyle != 0) {
                        const int32_t f = ForeColor();
                        ForeColor(back);
                        gdi::Polygon(dc, polygon);
                        ForeColor(f);
                        result = styledOutline(true);
                    } else
                        result = gdi::Polygon(dc, polygon) ? 1 : 0;
                    gdi::SelectObject(dc, old);
                }
                ForeColor(fore);
                int32_t patternColour = fore;
                // In a repaint every pattern counts against one limit; a shape
                // drawn on its own counts alone and leaves the next repaint a
                // whole limit.
                if (!dim || !dim->RePaintOn)
                    PatternPieces_ = 0;
                // The piece counter is handed over by address, so what this shape uses up still
                // counts for the next shapes of the same repaint.
                prgSxd4::DeviceMapping map{dc, PrintTransformOn_, &PrintMatrix_, LeftMargin_, TopMargin_, idx,
                                           &PatternPieces_};
                if (drawType == Vector_f) {
                    // The steps are lengths: the print factor scales them,
                    // the margins (which only move the page) do not. The
                    // points go through the painter's point mapping, then
                    // are made relative to the pattern's smallest corner.
                    int32_t sx = stepX, sy = stepY;
                    ScaleToDevice(sx, sy);
                    std::vector<gdi::Point> vp;
                    for (int32_t i = 1; i <= vectorPoints; ++i) {
                        int32_t px = vx[static_cast<size_t>(i)], py = vy[static_cast<size_t>(i)];
                        ToDevicePoint(px, py);
                        vp.push_back({px, py});
                    }
                    // vp cannot be empty: for Vector_f this branch is reached only with at least
                    // two decoded points.
                    int32_t pMinX = vp[0].x, pMaxX = vp[0].x, pMinY = vp[0].y, pMaxY = vp[0].y;
                    for (const gdi::Point& p : vp) {
                        pMinX = std::min(pMinX, p.x);
                        pMaxX = std::max(pMaxX, p.x);
                        pMinY = std::min(pMinY, p.y);
                        pMaxY = std::max(pMaxY, p.y);
                    }
                    for (gdi::Point& p : vp) {
                        p.x -= pMinX;
                        p.y -= pMinY;
                    }
                    // A step of 0 means the pattern's own extent, so the tiles join edge to edge:
                    // points from 5 to 25 give a step of 20. The sign of a step is dropped,
                    // because the loops only count upwards.
                    const int64_t tx = std::llabs(sx != 0 ? int64_t(sx) : int64_t(pMaxX) - pMinX);
                    const int64_t ty = std::llabs(sy != 0 ? int64_t(sy) : int64_t(pMaxY) - pMinY);
                    // A pattern with no extent and no step would tile without end.
                    if (tx > 0 && ty > 0) {
                        // On a picture only the tiles that reach into it are
                        // drawn (a shape seen close up spans far more tiles
                        // than the view shows), on the same grid from the
                        // polygon's corner; a pen's width of slack keeps the
                        // edge tiles.
                        int64_t x0 = minX, y0 = minY, x1 = maxX, y1 = maxY;
                        int64_t width = 0, height = 0;
                        if (prgSxd4::PixelPictureSize(dc, width, height)) {
                            const int64_t slack = int64_t(pWidth()) + 1;
                            auto first = [](int64_t from, int64_t step, int64_t reach, int64_t edge) {
                                // The first from + i step (i >= 0) whose tile reaches edge.
                                const int64_t gap = edge - reach - from;
                                // Rounds the gap up to whole steps, which keeps the tiles on their
                                // grid. From -100 with step 8, reach 6 and edge -2 the gap is 92,
                                // so 12 steps lead to -4; that tile spans -4 to 2, while the one
                                // before ended at -6.
                                return gap <= 0 ? from : from + (gap + step - 1) / step * step;
                            };
                            x0 = first(minX, tx, int64_t(pMaxX) - pMinX, -slack);
                            y0 = first(minY, ty, int64_t(pMaxY) - pMinY, -slack);
                            x1 = std::min<int64_t>(maxX, width - 1 + slack);
                            y1 = std::min<int64_t>(maxY, height - 1 + slack);
                        }
                        // Counted as double, since the product of columns and rows can exceed 64
                        // bits. A range of 100 by 40 with steps of 20 gives 6 * 3 = 18 tiles. An
                        // empty range gives 0 and the loops then draw nothing.
                        const double tiles = x1 < x0 || y1 < y0
                                                 ? 0
                                                 : (double(x1 - x0) / double(tx) + 1) * (double(y1 - y0) / double(ty) + 1);
                        // Asked before the first tile, so a pattern over the limit is left out
                        // whole and not broken off halfway. The exception ends the fill with 0.
                        if (!prgSxd4::TakePatternPieces(map, tiles * double(vp.size() / 2)))
                            throw std::range_error("the tiles are more than a repaint can draw");
                        // The 64-bit counters cannot overflow when a large step is added near the
                        // end of the int range.
                        for (int64_t X = x0; X <= x1; X += tx)
                            for (int64_t Y = y0; Y <= y1; Y += ty)
                                for (size_t p = 0; p + 1 < vp.size(); p += 2) {
                                    // Points are taken in pairs, each pair one separate line; an
                                    // odd point at the end is ignored.
                                    gdi::MoveToEx(dc, static_cast<int>(X + vp[p].x), static_cast<int>(Y + vp[p].y));
                                    result = gdi::LineTo(dc, static_cast<int>(X + vp[p + 1].x),
                                                         static_cast<int>(Y + vp[p + 1].y))
                                                 ? 1
                                                 : 0;
                                }
                    }
                } else if (drawType == ExVector_f) {
                    // A deletion draws the symbols in the back colour, which here is the painter's
                    // background, so they vanish into it.
                    if (fToDel)
                        patternColour = back;
                    if (!prgSxd4::DrawExVectorPattern(map, symbols, wMinX, wMinY, wMaxX, wMaxY, stretchX, stretchY,
                                                      anchorX, anchorY, symbols.rotation, symbols.scale, patternBack,
                                                      patternColour))
                        throw std::range_error("the symbol cells cannot be counted");
                    result = 1;
                } else if (StreamSupport::UpperBytes(hatch.name, LibMath::CodePageOf(settings)) == "SOLID") {
                    // A hatch named SOLID in any case is no line pattern: the polygon is filled
                    // with a brush in the pattern colour.
                    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(patternColour));
                    restore.brushes.push_back(brush);
                    const gdi::HGDIOBJ old = gdi::SelectObject(dc, brush);
                    result = filledWithBorder();
                    gdi::SelectObject(dc, old);
                } else {
                    if (fToDel)
                        patternColour = back;
                    // Hatch lines have their own width, not the border's; the pen's width from
                    // entry comes back after the pattern.
                    pWidth(drawWidth(1));
                    float scale = hatch.scale;
                    if (!prgSxd4::DrawHatchPatternLines(map, hatch, wMinX, wMinY, wMaxX, wMaxY, hatch.rotation, scale,
                                                        patternColour))
                        throw std::range_error("the hatch lines cannot be measured");
                    result = 1;
                }
                ForeColor(savedFore);
                releaseClip();
            }
        }

        // Pen, fill mode, text colour, background and brush as they were.
        restore.penTaken = false;
        // The normal path puts everything back here, ahead of the stripes, and clears each mark as
        // it goes. With penTaken cleared the destructor leaves the pen alone, so the style of 0
        // set at the end for a selected shape survives.
        gdi::SetPolyFillMode(dc, restore.oldFillMode);
        restore.oldFillMode = 0;
        if (ForeColor() != restore.foreColor)
            ForeColor(restore.foreColor);
        pWidth(restore.width);
        DrawStyle(restore.drawStyle);
        if (restore.textColourTaken) {
            gdi::SetTextColor(dc, restore.oldTextColour);
            restore.textColourTaken = false;
        }
        if (restore.backTaken) {
            BackColor(restore.backColor);
            restore.backTaken = false;
        }
        // Once the old brush is selected again, the fill's brush is free for the destructor to
        // delete.
        if (restore.oldBrush) {
            gdi::SelectObject(dc, restore.oldBrush);
            restore.oldBrush = 0;
        }

        if (fIsSel && stripes) {
            clipToPolygon();
            const int16_t stripe = prop ? prop->ColorBackgroundIndex() : 256;
            // The box is in device pixels already: no print factor and no
            // margins a second time.
            rawPoints_ = true;
            // On a picture only the rows that reach into it, in the places
            // the whole box gives them: a shape seen close up spans billions
            // of rows, and a stripe for each froze the view for minutes.
            int64_t first = int64_t(minY) + 1, last = int64_t(maxY) - 1;
            int64_t width = 0, height = 0;
            if (prgSxd4::PixelPictureSize(dc, width, height)) {
                const int64_t slack = int64_t(pWidth()) + 1;
                // Moves the first row in by whole multiples of 8, so the stripes do not shift as
                // the view scrolls. From -100 with a slack of 2 the start becomes 4, still on the
                // grid, since -4 would lie outside.
                if (first < -slack)
                    first += (-slack - first + 7) / 8 * 8;
                last = std::min(last, height - 1 + slack);
            }
            // One solid line every 8 pixels, kept one pixel inside the box: minY 10 and maxY 40
            // give rows 11, 19, 27 and 35. A box too low for a row leaves the loop empty.
            for (int64_t y = first; y <= last; y += 8)
                mLine(minX + 1, static_cast<int32_t>(y), maxX - 1, static_cast<int32_t>(y), stripe, 0);
            // Has to be cleared again, or later lines of this painter would miss the print factor
            // and margins.
            rawPoints_ = false;
            releaseClip();
        }
        if (fIsSel)
            DrawStyle(0);
        hBrush_ = 0;
        // Turns the mixed results of the steps, 1 or -1, into the painter's -1 for drawn.
        return result != 0 ? -1 : 0;
    } catch (const std::exception&) {
        // A step that cannot be done ends the fill: nothing more is drawn.
        hBrush_ = 0;
        // What was drawn before the failure stays on the DC; the destructor then undoes the clip,
        // pen, colours and brush still marked as taken.
        return 0;
    }
}
