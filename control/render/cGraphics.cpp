/*
 * Draws lines, circles, polygons, metafiles and texts on a GDI device context. hDC() binds the
 * device and remembers the pen and brush found in it, and ReleaseDevice puts them back, so drawing
 * comes between the two. The pixel methods take a palette index, have Prepare or Ink put a pen of
 * that colour in, turn their points into device points and call GDI. Flags are -1 for true, and a
 * result of 0 says that nothing was drawn. The methods in drawing units go through the SxdLinks of
 * the same parts, and very small text ends up as a plain line.
 */
#include "control/render/cGraphics.h"

#include "control/common/KeloSurface.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/render/cBackBitmap.h"
#include "control/render/prgNew2.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Reals become whole numbers by rounding to the nearest, halves to even;
// a device value past the range of a Long (a print factor of a billion,
// a text of a million letters) is held at its end, and what is no number
// is 0.
int32_t CLng(double v) { return prgNew2::NearestLong(v); }

gdi::COLORREF Ref(int32_t colour)
{
    // Only the low 24 bits (blue, green, red) are passed on, so a negative Long such as -1 becomes
    // 0xFFFFFF and no flag in the high byte reaches GDI.
    return static_cast<gdi::COLORREF>(colour) & 0xFFFFFF;
}

// The number of characters of a UTF-8 text.
int32_t CharCount(const std::string& text)
{
    int32_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a letter stored in
    // two bytes adds 1.
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The face name as code-page bytes, at most 31 (the record's 32 bytes end
// with a zero); a longer name loses whole characters from its end.
std::string FaceBytes(const LibMath::Settings& s, std::string name)
{
    std::string bytes = LibMath::StrConvLCID(s, name, 128);
    // The limit applies to the converted bytes and not to the UTF-8 length, so the name is cut at
    // its end and converted anew until it fits.
    while (bytes.size() > 31 && !name.empty()) {
        do
            name.pop_back();
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80);
        // The lead byte goes together with its continuation bytes; left alone it would be a broken
        // character in the next conversion.
        if (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0xC0)
            name.pop_back();
        bytes = LibMath::StrConvLCID(s, name, 128);
    }
    return bytes.substr(0, 31);
}

} // namespace

cGraphics::cGraphics(const KeloParts& parts)
    : parts_(parts)
{
}

cGraphics::~cGraphics()
{
    // This selects the old pen and brush into the device, so the device must still exist here, or
    // have been unbound before with hDC(0).
    ReleaseDevice();
    PrintTransformOn_ = false;
    PrintFactor_ = 1.0f;
    PrintMatrix_ = LibMath::Matrix();
    ClearAVIVideos();
}

int32_t cGraphics::klIndex()
{ return parts_.klIndex; }

cGeomLib& cGraphics::Geom()
{
    // The shared geometry object is preferred; without one, the painters of a thread use one
    // object of that thread, so the reference stays good after the return.
    if (cGeomLib* g = parts_.GeomLib)
        return *g;
    thread_local cGeomLib own;
    return own;
}

// ---- Device binding -------------------------------------------------------------------------

void cGraphics::hDC(gdi::HDC value)
{
    if (value == 0) {
        ReleaseDevice();
        return;
    }
    // Binding the same device again keeps the current pen; going on would take the painter's own
    // pen for the device's original one.
    if (value == hDC_)
        return;
    hDC_ = value;
    PatternPieces_ = 0;
    penMade_ = false;
    // These two belong to the device: ReleaseDevice selects them again, and MakePen checks against
    // the pen so as never to delete it.
    hOldPen_ = gdi::GetCurrentObject(value, gdi::OBJ_PEN);
    hOldBrush_ = gdi::GetCurrentObject(value, gdi::OBJ_BRUSH);
    DetectDeviceKind(value);
    gdi::SetBkMode(value, gdi::OPAQUE);
}

void cGraphics::ReleaseDevice()
{
    // The originals go back in first, because GDI does not properly delete a pen or brush that is
    // still selected in a device.
    if (hDC_) {
        if (hOldPen_)
            gdi::SelectObject(hDC_, hOldPen_);
        if (hOldBrush_)
            gdi::SelectObject(hDC_, hOldBrush_);
    }
    if (hBrush_ && hBrush_ != hOldBrush_)
        gdi::DeleteObject(hBrush_);
    if (hPen_ && hPen_ != hOldPen_)
        gdi::DeleteObject(hPen_);
    // Cleared handles make a second call harmless: with hDC_ at 0 as well, there is nothing left
    // to select or delete.
    hBrush_ = hPen_ = 0;
    penMade_ = false;
    hDC_ = 0;
}

int32_t cGraphics::DetectDeviceKind(gdi::HDC dc)
{
    // Technology 0, a plotter in GDI, counts as a printer like the raster printers do. The two
    // flags decide how GethDCNearestColor maps colours, so they are set anew at each binding.
    const int technology = gdi::GetDeviceCaps(dc, gdi::TECHNOLOGY);
    IsMetafileDC_ = technology == gdi::DT_METAFILE;
    IsPrinterDC_ = technology == 0 || technology == gdi::DT_RASPRINTER;
    return technology;
}

// ---- Pens and colours -----------------------------------------------------------------------

void cGraphics::MakePen(int32_t style, int32_t width, int32_t colour)
{
    if (!hDC_)
        return;
    gdi::HDC dc = hDC_;
    // A GDI pen cannot be changed once made, so every change of style, width or colour comes here
    // and builds a whole new one.
    const gdi::HGDIOBJ pen = gdi::CreatePen(style, width, Ref(GethDCNearestColor(dc, colour)));
    const gdi::HGDIOBJ replaced = gdi::SelectObject(hDC_, pen);
    // The pen just replaced is out of the device and can be deleted, unless it is the device's
    // own, which ReleaseDevice still needs.
    if (replaced && replaced != pen && replaced != hOldPen_)
        gdi::DeleteObject(replaced);
    hPen_ = pen;
    penMade_ = true;
    // The colour asked for is kept, not the nearest one the device gave, because PenIs compares it
    // with ForeColor_, which is also unmapped.
    penColour_ = colour;
}

// Whether c is the stored ForeColor and the pen in the device is of c. The
// stored colour alone does not tell: it may be left over from the previous
// device (a newly bound one has no pen of this painter yet), or
// SetCurrentPen put a pen of another colour in without storing it; an item
// of that colour would then be drawn with whatever pen is in the device.
bool cGraphics::PenIs(int32_t c) const
{
    return c == ForeColor_ && penMade_ && penColour_ == c;
}

void cGraphics::pWidth(int32_t value)
{
    // A width of 0 or less is stored as 1, so mPSet and later pens can count on at least one
    // pixel.
    pWidth_ = value <= 0 ? 1 : value;
    MakePen(DrawStyle_, pWidth_, ForeColor_);
}

void cGraphics::ForeColor(int32_t value)
{
    // With no device bound the value is only stored, as MakePen then does nothing; the next pen
    // made from the stored values picks it up.
    ForeColor_ = value;
    MakePen(DrawStyle_, pWidth_, ForeColor_);
}

void cGraphics::DrawStyle(int32_t value)
{
    DrawStyle_ = value;
    MakePen(DrawStyle_, pWidth_, ForeColor_);
}

void cGraphics::SetCurrentPen(int32_t lDrawStyle, int32_t lDrawWidth, int32_t lForeColor)
{
    // The stored style, width and colour stay as they were, so the next call of one of the setters
    // returns to them.
    MakePen(lDrawStyle, lDrawWidth, lForeColor);
}

int32_t cGraphics::BackColor()
{
    // The device has the last word: its colour overwrites the stored one, so after a set this can
    // return the nearest colour instead of the one asked for.
    if (hDC_)
        BackColor_ = static_cast<int32_t>(gdi::GetBkColor(hDC_));
    return BackColor_;
}

void cGraphics::BackColor(int32_t value)
{
    BackColor_ = value;
    if (hDC_) {
        gdi::HDC dc = hDC_;
        gdi::SetBkColor(hDC_, Ref(GethDCNearestColor(dc, value)));
    }
}

int32_t cGraphics::DrawMode()
{
    if (hDC_)
        DrawMode_ = gdi::GetROP2(hDC_);
    return DrawMode_;
}

void cGraphics::DrawMode(int32_t value)
{
    DrawMode_ = value;
    // The mode needs a bound device to take effect, since hDC() does not apply a stored one.
    // PlotPixel reads it back from the device to decide how a pixel is set.
    if (hDC_)
        gdi::SetROP2(hDC_, value);
}

int32_t cGraphics::GethDCNearestColor(gdi::HDC& myHdc, int32_t lColor)
{
    const cKeloProp* prop = parts_.KeloProp;
    const cKeloDim* dim = parts_.KeloDim;
    // While printing with all-black on, every colour becomes 0, which is black. This is tested
    // first, so pens, brushes, texts and pixels all follow it.
    if (IsPrinterDC_ && prop && prop->PrintAllBlackOn() && dim && dim->IsPrinting)
        return 0;
    // A metafile records the colour unchanged, since the device that will play it is not known
    // while recording.
    if (IsMetafileDC_)
        return lColor;
    return static_cast<int32_t>(gdi::GetNearestColor(myHdc, Ref(lColor)));
}

// ---- Print transform ------------------------------------------------------------------------

void cGraphics::PrintFactor(float value)
{
    // A factor of 0, below 0 or not a number becomes 1, and 1 switches the transform off
    // altogether, so ScaleToDevice then leaves its values untouched.
    PrintFactor_ = value > 0 ? value : 1.0f;
    if (PrintFactor_ == 1.0f) {
        PrintTransformOn_ = false;
        PrintMatrix_ = LibMath::Matrix();
        return;
    }
    if (BuildPrintMatrix() == -1) {
        PrintTransformOn_ = true;
        return;
    }
    // When the matrix cannot be built, factor, matrix and flag go back together to the unscaled
    // state, so that they never disagree.
    PrintMatrix_ = LibMath::Matrix();
    PrintTransformOn_ = false;
    PrintFactor_ = 1.0f;
}

int16_t cGraphics::BuildPrintMatrix()
{
    PrintMatrix_ = LibMath::Matrix(3, 3);
    int16_t built = 0;
    int32_t aux = 0;
    // The call reports success through built; any value but 0 is turned into the -1 that
    // PrintFactor tests for.
    Geom().ScaleMatrix(PrintFactor_, PrintFactor_, 0, 0, built, PrintMatrix_, aux);
    return built != 0 ? -1 : 0;
}

void cGraphics::ScaleToDevice(int32_t& a, int32_t& b)
{
    // The pair need not be a point: mDrawText passes a text height and width through here to scale
    // them by the print factor.
    if (!PrintTransformOn_)
        return;
    auto fa = static_cast<float>(a), fb = static_cast<float>(b);
    Geom().TransformPoint(fa, fb, PrintMatrix_);
    a = CLng(fa);
    b = CLng(fb);
}

// ---- Clearing -------------------------------------------------------------------------------

int16_t cGraphics::ColorCls(int32_t crColor)
{
    if (!hDC_)
        return 0;
    PatternPieces_ = 0;
    gdi::HDC dc = hDC_;
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(Ref(GethDCNearestColor(dc, crColor)));
    // FillRect leaves out the right and bottom edge, hence the + 1: with Left_ 0 and ScaleWidth_
    // 799 the columns 0 to 799 are filled.
    const bool ok =
        gdi::FillRect(hDC_, {Left_, Top_, Left_ + ScaleWidth_ + 1, Top_ + ScaleHeight_ + 1}, brush);
    gdi::DeleteObject(brush);
    return ok ? -1 : 0;
}

int16_t cGraphics::Cls(std::string& sWMFFile)
{
    if (!hDC_)
        return 0;
    PatternPieces_ = 0;
    ClearAVIVideos();
    const int32_t back = BackColor();
    if (LibFileIO::FileExists(sWMFFile)) {
        cBackBitmap tile;
        tile.filename(sWMFFile);
        if (tile.TileArea(hDC_, 0, 0, ScaleWidth_ + 1, ScaleHeight_ + 1))
            return -1;
        // The string is the caller's own: a picture that exists but cannot be tiled is dropped
        // from it, while the name of a file not found is left as it is.
        sWMFFile.clear();
    }
    return ColorCls(back);
}

// ---- Pixel primitives -----------------------------------------------------------------------

void cGraphics::SelectionStyle(int16_t fIsSel)
{
    // A selected item is dotted. Otherwise the pen is rebuilt only if the stored style is not
    // already solid (0), which saves a new GDI pen for each plain item.
    if (fIsSel == -1)
        DrawStyle(gdi::PS_DOT);
    else if (DrawStyle_ != 0)
        DrawStyle(gdi::PS_SOLID);
}

bool cGraphics::Prepare(int16_t atr, int16_t fIsSel)
{
    cKeloProp* prop = nullptr;
    return Prepare(atr, fIsSel, prop);
}

bool cGraphics::Prepare(int16_t atr, int16_t fIsSel, cKeloProp*& prop)
{
    // Without a device, or with a negative palette index, nothing is drawn and prop stays as the
    // caller set it. Without a KeloProp the colour is 0.
    if (!hDC_ || atr < 0)
        return false;
    prop = parts_.KeloProp;
    Ink(prop ? prop->GetPalColorHdc(atr) : 0, fIsSel);
    return true;
}

inline void cGraphics::Ink(int32_t c, int16_t fIsSel)
{
    // The colour comes first and the style second, since the style change builds its pen from the
    // stored ForeColor_. A run of items in one colour reuses the pen already in the device.
    if (!PenIs(c))
        ForeColor(c);
    SelectionStyle(fIsSel);
}

void cGraphics::SolidAfter(int16_t fIsSel)
{
    // Called at the end by the methods that do not leave the dotted pen behind. mLine does leave
    // it, and the SelectionStyle of the next item turns it solid.
    if (fIsSel == -1)
        DrawStyle(gdi::PS_SOLID);
}

// Inline in both roads of a line.
inline int16_t cGraphics::PlainLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, cKeloProp* prop,
                                   const cKeloDim* dim)
{
    ToDevicePoint(x1, y1);
    ToDevicePoint(x2, y2);
    // The cross hair style is for the screen only and lasts for this one line: the style read
    // before it is set again afterwards, so the caller's pen survives.
    const bool crossHair = prop && dim && dim->CrossHairOn && !dim->IsPrinting;
    const int32_t style = DrawStyle_;
    if (crossHair)
        DrawStyle(prop->CrossHairStyle());
    gdi::MoveLine(hDC_, x1, y1, x2, y2);
    if (crossHair)
        DrawStyle(style);
    return -1;
}

int16_t cGraphics::mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    cKeloProp* prop = nullptr;
    if (!Prepare(atr, fIsSel, prop))
        return 0;
    return PlainLine(x1, y1, x2, y2, prop, prop ? parts_.KeloDim : nullptr);
}

int16_t cGraphics::mInkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel,
                            const LineInk& ink)
{
    // What this painter would look up itself only when it serves the
    // instance the ink was found for.
    if (!ink.prop || !ink.dim || ink.klIndex != parts_.klIndex)
        return mLine(x1, y1, x2, y2, atr, fIsSel);
    if (!hDC_ || atr < 0)
        return 0;
    // Ink does here what Prepare does for mLine, but with the colour already found, which saves
    // the palette lookup for each line of a series.
    Ink(ink.colour, fIsSel);
    return PlainLine(x1, y1, x2, y2, ink.prop, ink.dim);
}

int16_t cGraphics::mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    if (!Prepare(atr, fIsSel))
        return 0;
    // The line starts at the device's current position, which GDI then moves to the new end, so
    // calls in a row make a connected path.
    ToDevicePoint(x2, y2);
    gdi::LineTo(hDC_, x2, y2);
    SolidAfter(fIsSel);
    return -1;
}

int16_t cGraphics::EllipseBox(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                              int16_t fillatr, bool solid)
{
    if (!Prepare(atr, fIsSel))
        return 0;
    // The two corners are converted and not the radii, so a scaling of the points scales the size
    // too. Centre 100, 100 with radii 20 and 10 gives the box 80, 90 to 120, 110.
    int32_t l = x11 - aR, t = y11 - bR, r = x11 + aR, b = y11 + bR;
    ToDevicePoint(l, t);
    ToDevicePoint(r, b);
    bool ok = false;
    if (solid) {
        cKeloProp* prop = parts_.KeloProp;
        gdi::HDC dc = hDC_;
        // The fill has its own palette index, while the outline uses the pen that Prepare made
        // from atr.
        hBrush_ = gdi::CreateSolidBrush(Ref(GethDCNearestColor(dc, prop ? prop->GetPalColorHdc(fillatr) : 0)));
        const gdi::HGDIOBJ old = gdi::SelectObject(hDC_, hBrush_);
        ok = gdi::Ellipse(hDC_, l, t, r, b);
        if (old && old != hBrush_)
            gdi::SelectObject(hDC_, old);
        // The old brush is back in the device by now, so this one can go; the handle is zeroed to
        // keep ReleaseDevice from deleting it a second time.
        gdi::DeleteObject(hBrush_);
        hBrush_ = 0;
    } else {
        ok = gdi::Ellipse(hDC_, l, t, r, b);
    }
    SolidAfter(fIsSel);
    return ok ? -1 : 0;
}

int16_t cGraphics::mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel)
{
    return EllipseBox(x11, y11, aR, aR, atr, fIsSel, 0, false);
}

int16_t cGraphics::mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel,
                                int16_t fillatr)
{
    return EllipseBox(x11, y11, aR, aR, atr, fIsSel, fillatr, true);
}

int16_t cGraphics::mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel)
{
    return EllipseBox(x11, y11, aR, bR, atr, fIsSel, 0, false);
}

int16_t cGraphics::mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                                 int16_t fillatr)
{
    return EllipseBox(x11, y11, aR, bR, atr, fIsSel, fillatr, true);
}

int16_t cGraphics::mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel)
{
    if (!hDC_ || atr < 0)
        return 0;
    // A wide point is a filled circle, drawn with a pen of width 1 so that the outline adds
    // nothing to it. Width 5 gives radius 2 and width 3 also gives 2, as halves round to even. The
    // circle converts the point itself, so it is passed on unconverted.
    if (pWidth_ >= 2) {
        const int32_t width = pWidth_;
        pWidth(1);
        mCircleSolid(x11, y11, CLng(width / 2.0), atr, fIsSel, atr);
        pWidth(width);
        return -1;
    }
    cKeloProp* prop = parts_.KeloProp;
    ToDevicePoint(x11, y11);
    gdi::HDC dc = hDC_;
    PlotPixel(hDC_, x11, y11, GethDCNearestColor(dc, prop ? prop->GetPalColorHdc(atr) : 0));
    return -1;
}

int16_t cGraphics::mPlayWidthLine(const std::vector<int32_t>& xV, const std::vector<int32_t>& yV, int16_t atr,
                                  int16_t iPaxos, int16_t fIsSel)
{
    if (!Prepare(atr, fIsSel))
        return 0;
    cKeloProp* prop = parts_.KeloProp;
    const bool roundCaps = prop && prop->RoundEndCapOn();
    // The points count from 1 and entry 0 is not used, hence the - 1. A last point equal to the
    // first is dropped, because Polygon closes the outline itself: six entries with point 5 equal
    // to point 1 leave n = 4.
    int32_t n = static_cast<int32_t>(std::min(xV.size(), yV.size())) - 1;
    if (n >= 1 && xV[static_cast<size_t>(n)] == xV[1] && yV[static_cast<size_t>(n)] == yV[1])
        --n;
    // Fewer than three corners enclose no area; the dotted pen set by Prepare is still taken back
    // before leaving.
    if (n < 3) {
        SolidAfter(fIsSel);
        return 0;
    }
    // Half the width rounded down, below zero as well.
    const int32_t h = static_cast<int32_t>(std::floor(iPaxos / 2.0));
    std::vector<gdi::Point> points;
    for (int32_t i = 1; i <= n; ++i) {
        int32_t x = xV[static_cast<size_t>(i)], y = yV[static_cast<size_t>(i)];
        ToDevicePoint(x, y);
        points.push_back({x, y});
    }
    gdi::HDC dc = hDC_;
    const gdi::COLORREF colour = Ref(GethDCNearestColor(dc, prop ? prop->GetPalColorHdc(atr) : 0));
    // A selected line is hatched instead of filled, and its outline is already dotted by Prepare.
    hBrush_ = fIsSel == -1 ? gdi::CreateHatchBrush(gdi::HS_FDIAGONAL, colour) : gdi::CreateSolidBrush(colour);
    const gdi::HGDIOBJ old = gdi::SelectObject(hDC_, hBrush_);
    bool ok = gdi::Polygon(hDC_, points);
    // Points 1 and 4 falling together call for circles even when round caps are off. Each circle
    // has the radius h around its point, so width 5 gives h = 2.
    const bool dot = xV.size() > 4 && yV.size() > 4 && xV[1] == xV[4] && yV[1] == yV[4];
    if (dot || roundCaps) {
        for (size_t at : {size_t{1}, size_t{4}}) {
            if (at >= xV.size() || at >= yV.size())
                continue;
            // The sums are made in double because a corner near the end of the Long range would
            // overflow; CLng then holds the value at that end.
            int32_t l = CLng(double(xV[at]) - h), t = CLng(double(yV[at]) - h), r = CLng(double(xV[at]) + h),
                    b = CLng(double(yV[at]) + h);
            ToDevicePoint(l, t);
            ToDevicePoint(r, b);
            ok = gdi::Ellipse(hDC_, l, t, r, b);
        }
    }
    if (old && old != hBrush_)
        gdi::SelectObject(hDC_, old);
    gdi::DeleteObject(hBrush_);
    hBrush_ = 0;
    SolidAfter(fIsSel);
    return ok ? -1 : 0;
}

int16_t cGraphics::mWidthLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t iPaxos,
                              int16_t fIsSel)
{
    // The polygon is worked out from the points as given; its corners are converted later in
    // mPlayWidthLine, so they must not be converted here as well.
    std::vector<int32_t> xV, yV;
    if (!prgNew2::WideLinePolygon(x1, y1, x2, y2, iPaxos, xV, yV, parts_))
        return 0;
    return mPlayWidthLine(xV, yV, atr, iPaxos, fIsSel);
}

void cGraphics::SetPixelClipped(gdi::HDC dc, int64_t x, int64_t y, int32_t colour)
{
    // Both limits belong to the drawing area. The test runs on 64-bit values, so the casts below
    // can no longer lose anything.
    if (x >= 0 && x <= ScaleWidth_ && y >= 0 && y <= ScaleHeight_)
        PlotPixel(dc, static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
}

// A pixel set on the device ignores the mix mode: in an inverting mode (the
// rubber bands and marks that follow the pointer, drawn twice to go away)
// the pixel is inverted as the lines' pixels are, so that the second
// drawing takes it away again instead of leaving it on the drawing.
void cGraphics::PlotPixel(gdi::HDC dc, int32_t x, int32_t y, int32_t colour)
{
    const int mode = gdi::GetROP2(dc);
    if (mode == gdi::R2_NOT || mode == gdi::R2_XORPEN || mode == gdi::R2_NOTXORPEN)
        gdi::SetPixelMixed(dc, x, y, Ref(colour));
    else
        gdi::SetPixelV(dc, x, y, Ref(colour));
}

int16_t cGraphics::mNoFilledCircle(int32_t xc, int32_t yc, int32_t r, int16_t atr, int16_t fIsSel)
{
    if (!hDC_ || atr < 0 || r <= 0)
        return 0;
    // A selected circle looks dotted because only every second step is drawn. Only the centre goes
    // through ToDevicePoint; r is used as it is, in pixels.
    const int64_t step = fIsSel == -1 ? 2 : 1;
    ToDevicePoint(xc, yc);
    cKeloProp* prop = parts_.KeloProp;
    const int32_t colour = prop ? prop->GetPalColorHdc(atr) : 0;
    auto set = [&](int64_t x, int64_t y) { SetPixelClipped(hDC_, x, y, colour); };
    if (r == 1) {
        set(xc, yc);
        return -1;
    }
    // r² in double: a circle seen close up is tens of thousands of pixels
    // wide, beyond what a Long squares.
    const double q = static_cast<double>(r) * r;
    // The y that belongs to x on the circle: for r = 10 and x = 6 the root is 8, and 8.5 rounds to
    // the even 8; for x = 7 it is 7.14, and 7.64 gives 8. x must not pass r, or the root would be
    // of a negative number.
    const auto f = [q](int64_t x) {
        return static_cast<int64_t>(std::nearbyint(std::sqrt(q - static_cast<double>(x) * static_cast<double>(x)) + 0.5));
    };
    set(xc, int64_t{yc} + r);
    set(xc, int64_t{yc} - r);
    set(int64_t{xc} + r, yc);
    set(int64_t{xc} - r, yc);
    // The octant's steps x = 1, 1 + step, ... run while x stays below its y;
    // k steps are taken (x = 1 + k step is the first that does not), and the
    // last y is that of the last step or of the one that ended the run.
    const auto xAt = [step](int64_t k) { return 1 + k * step; };
    // A step beyond r ends the run (its y would be that of no pixel).
    const auto ends = [&](int64_t i) { return xAt(i) > r || xAt(i) >= f(xAt(i)); };
    // A binary search finds the first step that ends the run; it works because x grows while y
    // falls, so once a step ends the run all later ones do too. The upper bound lies beyond r and
    // so always ends it. For r = 10 and step 1, x = 7 still has y = 8, but x = 8 has y = 6, so k =
    // 7.
    int64_t lo = 0, hi = (r - 1) / step + 1;
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (ends(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    const int64_t k = lo;
    // For r = 10, x = 8 is not below f(7) = 8, so the y of the last step, 8, is kept for the four
    // diagonal pixels set at the end.
    const int64_t lastY = k == 0 || xAt(k) < f(xAt(k - 1)) ? f(xAt(k)) : f(xAt(k - 1));
    // Only the steps that can set a pixel inside the drawing area are
    // taken: one of xc ± x or yc ± x must lie in it. A circle many times
    // the window's size is then as quick as a small one.
    std::vector<std::pair<int64_t, int64_t>> spans = {{-int64_t{xc}, int64_t{ScaleWidth_} - xc},
                                                      {int64_t{xc} - ScaleWidth_, xc},
                                                      {-int64_t{yc}, int64_t{ScaleHeight_} - yc},
                                                      {int64_t{yc} - ScaleHeight_, yc}};
    // The spans may overlap. Sorting them by their start and carrying next along takes each step
    // once; in an inverting mode a step drawn twice would wipe out its own pixels.
    std::sort(spans.begin(), spans.end());
    int64_t next = 0; // the first step not yet taken
    for (const auto& [from, to] : spans) {
        // Offsets become step numbers, rounded up at the start and down at the end: with step 2,
        // the span 6 to 10 gives steps 3 to 4, that is x = 7 and x = 9.
        int64_t first = std::max(next, from <= 1 ? int64_t{0} : (from - 1 + step - 1) / step);
        const int64_t last = to < 1 ? -1 : std::min(k - 1, (to - 1) / step);
        for (int64_t i = first; i <= last; ++i) {
            // One step gives eight pixels, by mirroring at both axes and swapping x and y; so x
            // has to run only up to the diagonal.
            const int64_t x = xAt(i), y = f(x);
            set(xc + x, yc + y);
            set(xc - x, yc + y);
            set(xc + x, yc - y);
            set(xc - x, yc - y);
            set(xc + y, yc + x);
            set(xc - y, yc + x);
            set(xc + y, yc - x);
            set(xc - y, yc - x);
        }
        next = std::max(next, last + 1);
    }
    set(xc + lastY, yc + lastY);
    set(xc - lastY, yc + lastY);
    set(xc + lastY, yc - lastY);
    set(xc - lastY, yc - lastY);
    return -1;
}

// ---- Shapes in drawing units ----------------------------------------------------------------

int16_t cGraphics::mLineS(float x1, float y1, float x2, float y2, int16_t shBrdClr, int16_t shBrdWidth,
                          int16_t shBrdStyle, int16_t fIsSel, int16_t fToDel)
{
    if (!hDC_)
        return 0;
    SelectionStyle(fIsSel);
    SxdLinks& links = SxdLinksOf(parts_);
    // The border style is drawn only for an item neither selected nor being deleted; the others
    // get the plain pixel line below. This road returns 1 and the other what mLine returns, so a
    // caller should test for 0 and not for -1.
    if (shBrdStyle != 0 && fIsSel != -1 && fToDel != -1) {
        int16_t clr = shBrdClr, width = shBrdWidth, style = shBrdStyle;
        links.SxdLineEx(x1, y1, x2, y2, clr, width, style);
        return 1;
    }
    int32_t px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    links.SxdLngPoint(x1, y1, px1, py1);
    links.SxdLngPoint(x2, y2, px2, py2);
    const int16_t result = mLine(px1, py1, px2, py2, shBrdClr, fIsSel);
    // The dots are left out when the line spans 4 pixels or less in both directions.
    if (fIsSel == -1 && shBrdWidth > 1 && (std::abs(px1 - px2) > 4 || std::abs(py1 - py2) > 4)) {
        // Three dots in the background colour mark a selected wide border.
        cGeomLib& geom = Geom();
        float mx = 0, my = 0, q1x = 0, q1y = 0, q2x = 0, q2y = 0;
        // The middle first, then the middle of each half: for x from 0 to 8 the dots stand at 4, 2
        // and 6. Each is a line whose two ends are the same point.
        geom.MidPoint(x1, y1, x2, y2, mx, my);
        geom.MidPoint(x1, y1, mx, my, q1x, q1y);
        geom.MidPoint(x2, y2, mx, my, q2x, q2y);
        const cKeloProp* prop = parts_.KeloProp;
        for (auto [px, py] : {std::pair{mx, my}, std::pair{q1x, q1y}, std::pair{q2x, q2y}}) {
            int16_t clr = prop ? prop->ColorBackgroundIndex() : 256, width = 1, style = shBrdStyle;
            links.SxdLineEx(px, py, px, py, clr, width, style);
        }
    }
    return result;
}

int16_t cGraphics::mPolygonS(int32_t nCount, const std::vector<float>& lpPointX, const std::vector<float>& lpPointY,
                             int16_t shBrdClr, int16_t shBrdWidth, int16_t shBrdStyle, int16_t fIsSel,
                             int16_t fClosed)
{
    if (!hDC_)
        return 0;
    SelectionStyle(fIsSel);
    if (nCount <= 1)
        return 0;
    SxdLinks& links = SxdLinksOf(parts_);
    if (shBrdStyle != 0) {
        int16_t result = 0;
        links.DrawStyleShape(lpPointX, lpPointY, shBrdClr, shBrdWidth, shBrdStyle, 0, LibMath::Matrix(), -1, fClosed,
                             result);
        // Only -1 says that the styled shape was drawn; after any other answer the border is drawn
        // segment by segment below.
        if (result == -1)
            return 1;
    }
    // The points count from 1, so the last usable index is the size less one: nCount 5 with
    // vectors of four entries gives n = 3.
    const auto n = static_cast<size_t>(std::min<int64_t>(nCount, static_cast<int64_t>(
                                                                     std::min(lpPointX.size(), lpPointY.size())) - 1));
    // Two points make a single segment, as a second one would only run back over it. With n = 3
    // the segments are 1-2, 2-3 and 3-1, the last point being joined to the first.
    const size_t segments = nCount == 2 ? 1 : n;
    for (size_t i = 1; i <= segments && i <= n; ++i) {
        const size_t j = i == n ? 1 : i + 1;
        int16_t clr = shBrdClr, width = shBrdWidth, style = shBrdStyle;
        links.SxdLineEx(lpPointX[i], lpPointY[i], lpPointX[j], lpPointY[j], clr, width, style);
    }
    return 1;
}

// ---- Metafiles ------------------------------------------------------------------------------

int16_t cGraphics::mPlayMetafile(gdi::HMETAFILE& hMetafile, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    if (hMetafile == 0 || !hDC_)
        return 0;
    gdi::SaveDC(hDC_);
    LibMath::OrderRectL(xMin, yMin, xMax, yMax);
    // The window is a square on the longer side, set against the right and lower edge: a box of 0
    // to 200 by 0 to 100 gives s = 200 and the origin 0, -100.
    const int32_t s = std::max(xMax - xMin, yMax - yMin);
    // The mapping mode must come first, since GDI ignores window extents in its fixed modes. All
    // of it is undone by RestoreDC below.
    gdi::SetMapMode(hDC_, gdi::MM_ANISOTROPIC);
    gdi::SetWindowExtEx(hDC_, s, s);
    gdi::SetWindowOrgEx(hDC_, xMax - s, yMax - s);
    // A viewport is in device units, so none is set when the target is itself a metafile; the
    // device that plays it sets its own.
    if (gdi::GetDeviceCaps(hDC_, gdi::TECHNOLOGY) != gdi::DT_METAFILE) {
        gdi::SetViewportExtEx(hDC_, ScaleWidth_, ScaleHeight_);
        gdi::SetViewportOrgEx(hDC_, 0, 0);
    }
    const bool played = gdi::PlayMetaFile(hDC_, hMetafile);
    gdi::RestoreDC(hDC_, -1);
    return played ? -1 : 0;
}

// ---- Texts ----------------------------------------------------------------------------------

gdi::LogFont cGraphics::FontRecord(const std::string& sFontName, int32_t height, int32_t width, int32_t escapement,
                                   int32_t weight, int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut,
                                   int32_t lCharSet)
{
    gdi::LogFont lf;
    lf.height = height;
    lf.width = width;
    lf.escapement = escapement;
    lf.orientation = 0;
    lf.weight = weight;
    lf.italic = fItalic == -1 ? 1 : 0;
    lf.underline = fUnderline == -1 ? 1 : 0;
    lf.strikeOut = fStrikeOut == -1 ? 1 : 0;
    // -1 stands for the default character set, 1 in GDI. Both callers turn away anything outside
    // -1 to 255 first, so the cast cannot wrap to another set.
    lf.charSet = static_cast<uint8_t>(lCharSet == -1 ? 1 : lCharSet);
    lf.faceName = FaceBytes(parts_.Conversion(), sFontName);
    return lf;
}

int16_t cGraphics::mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                         int32_t, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic, int16_t fUnderline,
                         int16_t fStrikeOut, int32_t lCharSet, int16_t atr, int16_t fIsSel, int32_t wFormat,
                         int32_t bx1, int32_t by1, int32_t bx2, int32_t by2)
{
    // The unnamed parameter after the height has no effect: mDrawText works out the letter width
    // from the height and TextWidthToHeightFactor.
    if (!hDC_ || atr < 0)
        return 0;
    cKeloProp* prop = parts_.KeloProp;
    const int32_t c = prop ? prop->GetPalColorHdc(atr) : 0;
    if (!PenIs(c))
        ForeColor(c);
    return mDrawText(sText, sFontName, xPos, yPos, lTxtHeight, lTxtEscapement, lTxtWeight, fItalic, fUnderline,
                     fStrikeOut, lCharSet, c, atr, fIsSel, wFormat, bx1, by1, bx2, by2);
}

int16_t cGraphics::mDrawText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos,
                             int32_t lTxtHeight, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic,
                             int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int32_t lColor, int16_t atr,
                             int16_t fIsSel, int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2)
{
    const cKeloProp* prop = parts_.KeloProp;
    const cKeloDim* dim = parts_.KeloDim;
    if (!prop || !hDC_)
        return 0;
    int32_t w = CLng(static_cast<double>(prop->TextWidthToHeightFactor()) * lTxtHeight);
    if (sFontName.empty() || sText.empty())
        return 0;
    // A character set that does not fit the font record's byte draws nothing.
    if (lCharSet < -1 || lCharSet > 255)
        return 0;
    const LibMath::Settings& settings = parts_.Conversion();
    gdi::SetDefaultCodePage(rt::AnsiCodePageOf(settings.currentLcid));
    // The text goes to code-page bytes for the ANSI calls and back again, so the caller's string
    // ends up holding what the code page could represent.
    const std::string ansi = LibMath::StrConvLCID(settings, sText, 128);
    sText = LibMath::StrConvLCID(settings, ansi, 64);

    ToDevicePoint(xPos, yPos);
    // The width was taken from the unscaled height above, so both must be scaled here, together
    // and once; the tests on sizes below then compare device heights.
    ScaleToDevice(lTxtHeight, w);
    int32_t h = 0, cw = 0;
    // The shifts and the text box in double: a far point, a tall text or a
    // wide box near the ends of the device range passes them when added.
    if (const int32_t fixed = prop->FixedSizeText(); fixed > 0) {
        h = fixed;
        // The top moves so that the lower edge stays put: at y 100, height 20 and a fixed size of
        // 12 give y 108, and both end at 120. The width cw stays 0, which lets GDI choose one to
        // suit the height.
        yPos = CLng(static_cast<double>(yPos) + lTxtHeight - fixed);
    } else if (const int32_t least = prop->MinTextSize(); least <= 0 || lTxtHeight >= least) {
        h = lTxtHeight;
        cw = w;
    } else {
        h = least;
        // The same shift goes upwards here: height 5 at y 100 with a least size of 8 gives y 97,
        // so the lower edge stays at 105.
        yPos = CLng(static_cast<double>(yPos) + lTxtHeight - least);
    }
    // Letters of three pixels or less cannot be read, so a line takes their place and no font is
    // made.
    if (h <= 3)
        return SmallText(sText, xPos, yPos, h, lTxtEscapement, atr, fIsSel, wFormat, bx1, bx2);

    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(
        FontRecord(sFontName, h, cw, lTxtEscapement, lTxtWeight, fItalic, fUnderline, fStrikeOut, lCharSet));
    if (!font)
        return 0;
    gdi::HDC dc = hDC_;
    const gdi::COLORREF colour = Ref(GethDCNearestColor(dc, lColor));
    const gdi::COLORREF oldText = gdi::SetTextColor(hDC_, colour);
    const gdi::HGDIOBJ oldFont = gdi::SelectObject(hDC_, font);
    const int oldMode = gdi::GetBkMode(hDC_);
    if (oldMode != gdi::TRANSPARENT)
        gdi::SetBkMode(hDC_, gdi::TRANSPARENT);
    // Only the size of the caller's box counts, not its position: it is hung at xPos, yPos and
    // made at least one text height tall.
    gdi::Rect box{xPos, yPos, CLng(xPos + std::fabs(static_cast<double>(bx2) - bx1)),
                  CLng(yPos + std::max(std::fabs(static_cast<double>(by2) - by1), static_cast<double>(lTxtHeight)))};
    auto output = [&] {
        if (wFormat == 0)
            gdi::TextOutA(hDC_, xPos, yPos, ansi);
        else
            gdi::DrawTextA(hDC_, ansi, box, static_cast<uint32_t>(wFormat));
    };
    if (fIsSel != -1) {
        const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(colour);
        const gdi::HGDIOBJ oldBrush = gdi::SelectObject(hDC_, brush);
        output();
        if (oldBrush && oldBrush != brush)
            gdi::SelectObject(hDC_, oldBrush);
        gdi::DeleteObject(brush);
    } else {
        // The hatch is made from the glyph outlines, which needs the plain TextOut road (wFormat
        // 0), and it is left out when printing.
        const bool dither = wFormat == 0 && prop->SelectTextDitherOn() && !(dim && dim->IsPrinting);
        if (dither) {
            gdi::SaveDC(hDC_);
            gdi::BeginPath(hDC_);
        }
        gdi::HGDIOBJ screen = 0;
        // Level, unformatted text is drawn just once, further down. Turned or formatted text is
        // drawn in full here first, and a brush in the back colour is made for the grey pass that
        // may follow when wFormat is 0.
        if (wFormat == 0 && lTxtEscapement == 0) {
            screen = gdi::CreateSolidBrush(colour);
        } else {
            output();
            screen = gdi::CreateSolidBrush(Ref(BackColor()));
        }
        if (wFormat == 0) {
            if (prop->PltTextQuality() == -1)
                gdi::GrayStringA(hDC_, screen, ansi, xPos, yPos);
            else
                gdi::TextOutA(hDC_, xPos, yPos, ansi);
        }
        gdi::DeleteObject(screen);
        if (dither) {
            // The glyphs become the clip, and a cross hatch in the text's
            // colour shows through them.
            gdi::EndPath(hDC_);
            // What was output since BeginPath went into the path and not onto the device. The
            // region can be made only after EndPath has closed the recording.
            const gdi::HRGN glyphs = gdi::PathToRegion(hDC_);
            gdi::SelectClipRgn(hDC_, glyphs);
            const gdi::HGDIOBJ hatch = gdi::CreateHatchBrush(gdi::HS_DIAGCROSS, colour);
            gdi::Rect client{0, 0, ScaleWidth_ + 1, ScaleHeight_ + 1};
            const int32_t window = SxdLinksOf(parts_).hwnd();
            if (window)
                gdi::GetClientRect(window, client);
            const gdi::HGDIOBJ oldBrush = gdi::SelectObject(hDC_, hatch);
            gdi::FillRect(hDC_, client, hatch);
            if (oldBrush && oldBrush != hatch)
                gdi::SelectObject(hDC_, oldBrush);
            gdi::DeleteObject(hatch);
            // This takes off the clip set since SaveDC; without it all later drawing would show
            // only inside these glyphs.
            gdi::RestoreDC(hDC_, -1);
            gdi::DeleteObject(glyphs);
        }
    }
    if (oldFont && oldFont != font)
        gdi::SelectObject(hDC_, oldFont);
    gdi::DeleteObject(font);
    // The text colour and the background mode are put back only if reading the old ones had
    // worked: CLR_INVALID, and 0 for the mode, mean that it failed.
    if (oldText != gdi::CLR_INVALID)
        gdi::SetTextColor(hDC_, oldText);
    if (oldMode != gdi::TRANSPARENT && oldMode != 0)
        gdi::SetBkMode(hDC_, oldMode);
    return -1;
}

int16_t cGraphics::SmallText(const std::string& sText, int32_t xPos, int32_t yPos, int32_t h, int32_t lTxtEscapement,
                             int16_t atr, int16_t fIsSel, int32_t wFormat, int32_t bx1, int32_t bx2)
{
    // A text of blanks counts as drawn, though nothing appears; otherwise it would leave a line
    // where there are no letters.
    if (sText.find_first_not_of(' ') == std::string::npos)
        return -1;
    const cKeloProp* prop = parts_.KeloProp;
    const int32_t count = CharCount(sText);
    int32_t x2 = 0, y2 = 0;
    if (lTxtEscapement != 0) {
        // An escapement turns against the clock on the device, whose y grows
        // downwards: the line runs where the font would put the letters.
        float fx = 0, fy = 0;
        LibMath::PolarPoint(static_cast<float>(xPos), static_cast<float>(yPos), count / 2.0f,
                            -lTxtEscapement / 10.0f, fx, fy);
        x2 = CLng(fx);
        y2 = CLng(fy);
    } else {
        y2 = yPos;
        // The length is guessed from the number of letters: with an initial width of 0.2, ten
        // letters at h = 3 give 12 pixels and at h = 2 give 6.
        const double k = h == 3 ? 2 : 1.5;
        x2 = CLng(xPos + static_cast<double>(prop ? prop->TextInitWidth() : 0.2f) * count * h * k);
    }
    // The points are device points already: no print factor, no margins.
    rawPoints_ = true;
    int16_t result = 0;
    if (x2 == xPos && y2 == yPos) {
        result = mPSet(xPos, yPos, atr, fIsSel);
    } else {
        const auto p = static_cast<int16_t>(std::max(h, 1));
        // In double: a box or a line near the ends of the device range
        // passes them when subtracted or shifted.
        double d = 0;
        const double bw = std::fabs(static_cast<double>(bx2) - bx1), len = static_cast<double>(x2) - xPos;
        // Formats 1 and 2 centre the line and set it to the right, like the GDI flags of those
        // values: a line of 40 in a box of 100 shifts by 30 or by 60.
        if (wFormat == 1)
            d = std::nearbyint((bw - len) / 2.0);
        else if (wFormat == 2)
            d = bw - len;
        const int32_t from = CLng(xPos + d), to = CLng(x2 + d);
        result = p == 1 ? mLine(from, yPos, to, y2, atr, fIsSel) : mWidthLine(from, yPos, to, y2, atr, p, fIsSel);
    }
    // Each way through the code above ends here. An early return added in between would leave the
    // flag on, and later items would be drawn with their points unconverted.
    rawPoints_ = false;
    return result;
}

int16_t cGraphics::mTextDxDy(std::string& sText, std::string& sFontName, int32_t TxtHeight, int32_t TxtEscapement,
                             int32_t TxtWeight, int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut,
                             int32_t lCharSet, int32_t& dX, int32_t& dY)
{
    // Cleared first, so each failing exit leaves a size of 0 by 0.
    dX = dY = 0;
    const cKeloProp* prop = parts_.KeloProp;
    // The size is measured at the height given, without the print factor or the fixed and least
    // sizes of mDrawText. With no KeloProp the width is 0 and GDI chooses it.
    const int32_t w = CLng(static_cast<double>(prop ? prop->TextWidthToHeightFactor() : 0.0f) * TxtHeight);
    if (sFontName.empty() || sText.empty() || !hDC_ || lCharSet < -1 || lCharSet > 255)
        return 0;
    const LibMath::Settings& settings = parts_.Conversion();
    gdi::SetDefaultCodePage(rt::AnsiCodePageOf(settings.currentLcid));
    const std::string ansi = LibMath::StrConvLCID(settings, sText, 128);
    sText = LibMath::StrConvLCID(settings, ansi, 64);
    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(
        FontRecord(sFontName, TxtHeight, w, TxtEscapement, TxtWeight, fItalic, fUnderline, fStrikeOut, lCharSet));
    if (!font)
        return 0;
    const gdi::HGDIOBJ old = gdi::SelectObject(hDC_, font);
    gdi::Size size;
    int16_t result = 0;
    if (gdi::GetTextExtentPoint32A(hDC_, ansi, size)) {
        dX = size.cx;
        dY = size.cy;
        result = -1;
    }
    if (old && old != font)
        gdi::SelectObject(hDC_, old);
    gdi::DeleteObject(font);
    return result;
}

int16_t cGraphics::mPatternText(const std::string& sPattern, float& x, float& y, float height, float, float angle,
                                int16_t fIsSel, int16_t atr)
{
    if (!hDC_)
        return 0;
    // Fonts take tenths of a degree, and one full turn at most is taken off: 45 gives 450, and 370
    // gives 3700 and then 100.
    int32_t e = CLng(static_cast<double>(angle) * 10);
    if (e > 3600)
        e -= 3600;
    std::string text, fontName;
    int32_t charSet = 0, weight = 0;
    int16_t italic = 0, underline = 0, strikeOut = 0;
    SxdLinksOf(parts_).GetPatternStringTextData(sPattern, text, fontName, charSet, weight, italic, underline,
                                                strikeOut);
    if (text.empty() || height == 0)
        return 0;
    std::vector<std::string> lines(1);
    for (char c : text) {
        // Only a carriage return breaks a line. One at the very end opens an empty line, which is
        // dropped below so that it takes no share of the height.
        if (c == '\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    // The height is that of the whole block: 30 over three lines gives 10 each. The text is not
    // empty here, so there is at least one line to divide by.
    const int32_t lh = CLng(static_cast<double>(height) / static_cast<float>(lines.size()));
    int16_t result = 0;
    for (std::string& line : lines) {
        result = mText(line, fontName, CLng(x), CLng(y), lh, 0, e, weight, italic, underline, strikeOut, charSet, atr,
                       fIsSel, 0, 0, 0, 0, 0);
        // y is the caller's variable and ends one line height past the start of the last line,
        // ready for a text below; it advances by the rounded height, the same one the line was
        // drawn with.
        y += static_cast<float>(lh);
    }
    // The answer is that of the last line only.
    return result;
}
