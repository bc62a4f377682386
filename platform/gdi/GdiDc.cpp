// Device contexts and objects: the handle table, the mapping of logical
// units to device pixels, drawing with QPainter, and the recording of the
// same calls on a metafile DC.
#include "platform/gdi/GdiInternal.h"
#include "platform/runtime/CodePage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace gdi {
namespace detail {

namespace {

// Lines and pixels come by the hundred thousand: opening a painter for each
// costs more than drawing it. One painter of this thread stays open on the
// image drawn last, with the clip, mix mode and pen it was given, until a
// drawing goes to another image or any other drawing call needs a painter
// of its own. Its lines wait in a list (lines below) that is painted before
// any DC or bitmap is looked at, so reading the image in between sees every
// line.
struct OpenPainter {
    std::shared_ptr<QImage> image; // destroyed after the painter
    QPainter painter;
    // These two mirror what the painter was last told, not what the DC wants. OpenPainterFor
    // compares them with the DC's state and calls Qt only on a difference, so code that changes
    // the painter's clip or mix mode must change them as well.
    std::optional<QRegion> clip;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    const Dc* dc = nullptr;        // the DC and bitmap it was opened for
    HGDIOBJ bitmap = 0;
    bool mixed = false;
    int rop2 = 0;
    HGDIOBJ pen = 0;               // the DC pen the painter holds; 0: none
    int mapMode = 0;               // and the mapping it was scaled by
    Size windowExt, viewportExt;
    bool pixelPen = false;         // the painter holds a pixel colour
    COLORREF pixel = 0;
    // Lines of a run drawn with the painter's pen, not yet painted: Qt
    // paints a list of lines for about the cost of one line's set-up each.
    // They are painted (FlushLines) before anything else may use the
    // painter, change its state or look at any DC or bitmap.
    std::vector<QLine> lines;
};

// One table per thread holds DCs and objects, numbered from the same counter. A handle of a DC
// therefore cannot also name an object on that thread, and a handle made on another thread is
// looked up in a different table, where it means something else or nothing.
struct Table {
    int32_t next = 0x100;                // handles below stand for nothing
    std::unordered_map<int32_t, std::unique_ptr<Dc>> dcs;
    std::unordered_map<int32_t, Object> objects;
    std::map<int, HGDIOBJ> stock;
    OpenPainter open;                    // ends before the images go
    // The two DCs found last: lines come in runs, and a line to a back
    // buffer asks its window DC's mix mode in between.
    HDC lastHdc = 0, prevHdc = 0;
    // These point into the DCs that dcs owns. A Dc stays at its address while the map grows,
    // because the map holds it by unique_ptr, but DeleteDC has to clear both slots before it
    // erases the entry.
    Dc* lastDc = nullptr;
    Dc* prevDc = nullptr;
};

Table& T()
{
    thread_local Table table;
    return table;
}

OpenPainter& Open()
{
    return T().open;
}

} // namespace

// The counter just goes up, and a deleted handle's number is not given out again. LineFrom relies
// on this when it takes an unchanged pen handle to mean an unchanged pen.
int32_t NewHandle()
{
    return T().next++;
}

namespace {

// FindDc past the two DCs found last; apart, so that the common case stays
// a few instructions.
[[gnu::noinline]] Dc* FindDcInTable(Table& t, HDC hdc)
{
    // A handle that is not in the table leaves the two remembered DCs as they were, so a bad
    // handle does not push a useful one out.
    auto it = t.dcs.find(hdc);
    if (it == t.dcs.end())
        return nullptr;
    // The last DC moves to the second place and the new one takes the first. With lookups A, B, A,
    // B the first two come here and leave last = B and prev = A; the next two are answered by the
    // callers' comparisons. Those hits do not reorder the pair, so a third DC pushes out whichever
    // stands in prev.
    t.prevHdc = t.lastHdc;
    t.prevDc = t.lastDc;
    t.lastHdc = hdc;
    t.lastDc = it->second.get();
    return t.lastDc;
}

// The lines a run left waiting, painted; before the painter is used for
// anything else, its state changed or a DC or bitmap looked at.
inline void FlushLines(OpenPainter& o)
{
    // The painter must still be active and hold the pen of the waiting lines, so this runs before
    // setPen, a clip or mode change, or end. Clearing the list keeps its memory for the next run.
    if (!o.lines.empty()) [[unlikely]] {
        o.painter.drawLines(o.lines.data(), static_cast<int>(o.lines.size()));
        o.lines.clear();
    }
}

// FindDc without painting the waiting lines: for the line run itself and
// for questions about a DC's state that no line changes.
inline Dc* FindDcInRun(HDC hdc)
{
    Table& t = T();
    // Zero is what an empty slot holds, so a zero handle skips both comparisons and goes to the
    // table, which has no such key as handles start at 0x100.
    if (hdc != 0 && hdc == t.lastHdc)
        return t.lastDc;
    if (hdc != 0 && hdc == t.prevHdc)
        return t.prevDc;
    return FindDcInTable(t, hdc);
}

} // namespace

// The returned pointer stays good until DeleteDC on the same handle; looking up or creating
// further DCs does not move it. StretchBlt depends on that when it holds two of them.
Dc* FindDc(HDC hdc)
{
    Table& t = T();
    FlushLines(t.open);
    if (hdc != 0 && hdc == t.lastHdc)
        return t.lastDc;
    if (hdc != 0 && hdc == t.prevHdc)
        return t.prevDc;
    return FindDcInTable(t, hdc);
}

// The pointer refers to the map's own element. Adding other objects does not move it, so a caller
// may keep it across AddObject, but not across DeleteObject of that handle.
Object* FindObject(HGDIOBJ h)
{
    FlushLines(T().open);
    auto it = T().objects.find(h);
    return it == T().objects.end() ? nullptr : &it->second;
}

HGDIOBJ AddObject(Object o)
{
    const int32_t h = NewHandle();
    T().objects.emplace(h, std::move(o));
    return h;
}

// Writes a signed 16-bit word, low byte first. Values outside the range are held at its ends
// instead of wrapping: 40000 becomes 32767 and is stored as FF 7F, while -2 is stored as FE FF.
Params& Params::w16(int v)
{
    const int c = std::clamp(v, -32768, 32767);
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
    return *this;
}

// Low byte first, whatever the byte order of the machine: 0x00112233 is stored as 33 22 11 00.
Params& Params::w32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

// The padding looks at the length of the whole buffer, not of the bytes just added. Words written
// before a call keep the buffer even, so what follows the bytes, such as the position in TextOutA,
// starts on a word again.
Params& Params::bytes(std::span<const uint8_t> s)
{
    b.insert(b.end(), s.begin(), s.end());
    if (b.size() % 2)
        b.push_back(0);
    return *this;
}

// The DC must have a recorder, so callers check its kind first. A record is its length in 16-bit
// words, the function number and the parameters; the length counts its own two words and the
// function's one. Parameters of 2 bytes give 3 + 1 = 4 words; 5 bytes round up to 3 words, giving
// 6, and a zero byte is added below to match.
void Emit(Dc& d, uint16_t function, const std::vector<uint8_t>& params)
{
    Recorder& r = *d.rec;
    const uint32_t words = 3 + static_cast<uint32_t>((params.size() + 1) / 2);
    Params head;
    head.w32(words);
    head.b.push_back(static_cast<uint8_t>(function & 0xFF));
    head.b.push_back(static_cast<uint8_t>(function >> 8));
    r.records.insert(r.records.end(), head.b.begin(), head.b.end());
    r.records.insert(r.records.end(), params.begin(), params.end());
    if (params.size() % 2)
        r.records.push_back(0);
    r.maxRecordWords = std::max(r.maxRecordWords, words);
    ++r.count;
}

// Builds a packed DIB: a 40-byte header, no colour table, then 24-bit rows from the bottom up. A
// 3-pixel row needs 9 bytes and takes 12, as DibRowBytes rounds to 4.
std::vector<uint8_t> ImageToDib(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    const int64_t row = DibRowBytes(w, 24);
    Params p;
    p.w32(40).w32(static_cast<uint32_t>(w)).w32(static_cast<uint32_t>(h)).w16(1).w16(24).w32(0);
    p.w32(static_cast<uint32_t>(row * h)).w32(0).w32(0).w32(0).w32(0);
    std::vector<uint8_t> out = std::move(p.b);
    const size_t start = out.size();
    // The zero fill supplies the padding at the end of the rows; the loop below writes just the
    // three bytes of each pixel.
    out.resize(start + static_cast<size_t>(row * h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(h - 1 - y));
        uint8_t* dst = out.data() + start + static_cast<size_t>(row * y);
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = static_cast<uint8_t>(qBlue(line[x]));
            dst[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
            dst[3 * x + 2] = static_cast<uint8_t>(qRed(line[x]));
        }
    }
    return out;
}

namespace {

// Does not check its range: the caller must know that at + 3 is inside the span. ParseDib makes
// sure of 40 bytes first and reads no further than offset 35.
uint32_t Rd32(std::span<const uint8_t> s, size_t at)
{
    return static_cast<uint32_t>(s[at]) | (static_cast<uint32_t>(s[at + 1]) << 8) |
           (static_cast<uint32_t>(s[at + 2]) << 16) | (static_cast<uint32_t>(s[at + 3]) << 24);
}

} // namespace

// Splits a packed DIB into header, colour table and pixel rows and gives them to DibToImage. The
// data comes from outside, so each size is compared with what is there before anything is read by
// it. On failure out is left as it was, though topDown may already be set.
bool ParseDib(std::span<const uint8_t> dib, QImage& out, bool& topDown)
{
    if (dib.size() < 40)
        return false;
    const uint32_t headerSize = Rd32(dib, 0);
    // Headers longer than 40 bytes are accepted: the extra fields are not read, and the colour
    // table is looked for after the length the header itself gives.
    if (headerSize < 40 || headerSize > dib.size())
        return false;
    BitmapInfo info;
    info.width = static_cast<int32_t>(Rd32(dib, 4));
    info.height = static_cast<int32_t>(Rd32(dib, 8));
    const uint16_t planes = static_cast<uint16_t>(dib[12] | (dib[13] << 8));
    info.bitCount = static_cast<uint16_t>(dib[14] | (dib[15] << 8));
    const uint32_t compression = Rd32(dib, 16);
    info.clrUsed = Rd32(dib, 32);
    if (planes != 1 || compression != 0)
        return false;
    size_t colours = 0;
    if (info.bitCount <= 8) {
        // A count of zero stands for a full table: 2 entries at 1 bit, 16 at 4 bits, 256 at 8
        // bits. Above 8 bits no table is expected and the rows follow the header directly.
        colours = info.clrUsed ? info.clrUsed : (1u << std::min<uint16_t>(info.bitCount, 8));
        if (colours > 256)
            return false;
    }
    const size_t tableEnd = headerSize + 4 * colours;
    // This has to come before the table is copied and before subspan, both of which would run past
    // the data with a table end beyond it.
    if (tableEnd > dib.size())
        return false;
    info.colors.assign(dib.begin() + static_cast<std::ptrdiff_t>(headerSize),
                       dib.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    topDown = info.height < 0;
    return DibToImage(info, dib.subspan(tableEnd), out);
}

} // namespace detail

using namespace detail;

// Held per thread, like the handle table: a thread that has not called SetDefaultCodePage works
// with 1253 whatever others have chosen.
static thread_local int defaultCodePage = 1253;

// Charsets that are not listed use the thread's default page. The page is looked up whenever text
// is drawn or measured, not when the font is made, so a change of the default also reaches fonts
// created earlier.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 161: return 1253;
    case 162: return 1254;
    case 204: return 1251;
    case 238: return 1250;
    case 186: return 1257;
    default: return defaultCodePage;
    }
}

// ---- Mapping -----------------------------------------------------------------------------------

namespace {

struct Scale {
    double sx, sy;
};

// Device pixels per logical unit on each axis, with the sign giving the direction. A window extent
// of zero, which a metafile DC may hold, counts as scale 1 instead of dividing by zero. In
// isotropic mode both axes take the smaller size and keep their own sign: a window of 100 by 100
// on a viewport of 200 by -50 gives 2 and -0.5, hence 0.5 and -0.5.
Scale ScaleOf(const State& s)
{
    double sx = s.windowExt.cx ? static_cast<double>(s.viewportExt.cx) / s.windowExt.cx : 1.0;
    double sy = s.windowExt.cy ? static_cast<double>(s.viewportExt.cy) / s.windowExt.cy : 1.0;
    if (s.mapMode == MM_ISOTROPIC) {
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
    return {sx, sy};
}

// Takes off the window origin, scales, then adds the viewport origin. With window origin 10, scale
// 2 and viewport origin 5, a logical x of 30 becomes (30 - 10) * 2 + 5 = 45.
QPointF DevF(const State& s, double x, double y)
{
    const Scale k = ScaleOf(s);
    return {(x - s.windowOrg.x) * k.sx + s.viewportOrg.x, (y - s.windowOrg.y) * k.sy + s.viewportOrg.y};
}

// Points are rounded to the nearest pixel one by one, halves away from zero. Two boxes that share
// a logical edge therefore share its device edge too, with neither gap nor overlap, which would
// not hold if widths were scaled and rounded.
QPoint Dev(const State& s, double x, double y)
{
    const QPointF p = DevF(s, x, y);
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

// A point of whole logical units; one unit a pixel (the usual case) needs
// no arithmetic in double. Inline in the line run, twice a line.
[[gnu::always_inline]] inline QPoint Dev(const State& s, int x, int y)
{
    // Equal extents give ScaleOf a scale of 1 on both axes, in isotropic mode as well, so just the
    // origins remain: window origin 10 and viewport origin 4 turn 25 into 19. The sum is formed in
    // 64 bits and cannot wrap; a result that does not fit an int goes the long way below.
    if (s.windowExt.cx == s.viewportExt.cx && s.windowExt.cy == s.viewportExt.cy && s.windowExt.cx != 0 &&
        s.windowExt.cy != 0) {
        const int64_t dx = int64_t{x} - s.windowOrg.x + s.viewportOrg.x;
        const int64_t dy = int64_t{y} - s.windowOrg.y + s.viewportOrg.y;
        if (dx == static_cast<int>(dx) && dy == static_cast<int>(dy))
            return {static_cast<int>(dx), static_cast<int>(dy)};
    }
    return Dev(s, static_cast<double>(x), static_cast<double>(y));
}

// A logical box as the device pixels it covers: right and bottom excluded.
QRect DevRect(const State& s, int l, int t, int r, int b)
{
    // The corners are put in order after mapping, since a negative scale or a box given backwards
    // swaps them. With a y scale of -1, top 10 and bottom 30 become -10 and -30, which gives a
    // device top of -30 and a height of 20.
    const QPoint a = Dev(s, l, t), c = Dev(s, r, b);
    return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                 QSize(std::abs(c.x() - a.x()), std::abs(c.y() - a.y())));
}

// The rectangle a shape is drawn on: Qt strokes one pixel beyond a
// rectangle's size, GDI stays inside the box (and fills one pixel less
// without a pen).
QRect ShapeBox(const State& s, int l, int t, int r, int b)
{
    // A box from 0 to 10 is passed to Qt as 9 by 9, whose outline then covers pixels 0 to 9. An
    // empty box stays at size zero instead of turning negative.
    const QRect box = DevRect(s, l, t, r, b);
    return QRect(box.topLeft(), QSize(std::max(box.width() - 1, 0), std::max(box.height() - 1, 0)));
}

// Sets the extents that go with a mode: so many logical units to the inch on the window side, the
// DC's dots per inch on the viewport side, with y negative so that it runs upwards. In MM_TWIPS at
// 96 dots, 1440 units make 96 pixels, so 15 units are one pixel and y = 1440 maps to -96.
void FixedExtents(Dc& d, int mode)
{
    int units = 0;
    switch (mode) {
    case MM_LOMETRIC: units = 254; break;
    case MM_HIMETRIC: units = 2540; break;
    case MM_LOENGLISH: units = 100; break;
    case MM_HIENGLISH: units = 1000; break;
    case MM_TWIPS: units = 1440; break;
    default: break;
    }
    if (mode == MM_TEXT) {
        d.st.windowExt = {1, 1};
        d.st.viewportExt = {1, 1};
    } else if (units) {
        d.st.windowExt = {units, units};
        d.st.viewportExt = {d.dpiX, -d.dpiY};
    } else if (mode == MM_ISOTROPIC) {
        // Isotropic mode starts out like MM_LOMETRIC, 254 units to the inch, but SetExt may change
        // its extents afterwards. Anisotropic mode matches no branch and keeps the extents it
        // finds.
        d.st.windowExt = {254, 254};
        d.st.viewportExt = {d.dpiX, -d.dpiY};
    }
}

bool ScalableMode(const State& s)
{
    return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC;
}

QColor Colour(COLORREF c)
{
    return QtColour(c);
}

// Qt keeps red in the third byte and a COLORREF in the lowest, so the channels are packed anew.
// The alpha byte is dropped, which GetPixel counts on after its XOR with the overlay.
COLORREF ColourRef(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Null for painter and metafile DCs, and for a memory DC whose selected bitmap has been deleted.
// The lookup paints waiting lines first, so the pixels are up to date when the caller reads them.
QImage* Surface(Dc& d)
{
    if (d.kind != DcKind::Memory)
        return nullptr;
    Object* b = FindObject(d.st.bitmap);
    return b && b->image ? b->image.get() : nullptr;
}

// These three modes undo themselves when the same thing is drawn twice. They can therefore live on
// an overlay that starts black and is XORed over the surface later, with the same result as
// drawing on the surface directly.
bool Inverting(int rop2)
{
    return rop2 == R2_NOT || rop2 == R2_XORPEN || rop2 == R2_NOTXORPEN;
}

// A window DC about to change tells its window once, so that the window
// repaints; the window takes the pixels (ImageOf) before it is told again.
inline void Touched(Dc& d)
{
    // The flag is set before the call, so a callback that itself draws on this DC does not get
    // called again from inside.
    if (d.hwnd != 0 && !d.drawnTold && d.drawn) [[unlikely]] {
        d.drawnTold = true;
        d.drawn();
    }
}

// Where a drawing goes: a window's inverting marks on its overlay, the
// rest on the surface.
QImage* DrawSurface(Dc& d, bool mixed)
{
    // The window is told before the pixels change. A callback should note that a repaint is due
    // and fetch the image later; taken at once it would show the state before this drawing.
    Touched(d);
    if (mixed && d.overlay && Inverting(d.st.rop2))
        return d.overlay.get();
    return Surface(d);
}

// The surface as the window shows it: the overlay XORed over it.
QImage Composed(Dc& d)
{
    const QImage* img = Surface(d);
    if (!img)
        return QImage();
    QImage out = img->convertToFormat(QImage::Format_RGB32);
    // Without an overlay of the same size there is nothing to line up pixel by pixel, and the
    // surface is returned alone.
    if (!d.overlay || d.overlay->size() != out.size())
        return out;
    // Black overlay pixels leave the surface alone. An inverting mark of FFFFFF over a surface
    // pixel of 123456 shows EDCBA9. The mask keeps the XOR out of the alpha byte, which is set to
    // opaque.
    for (int y = 0; y < out.height(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* mask = reinterpret_cast<const QRgb*>(d.overlay->constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            dst[x] = 0xFF000000u | ((dst[x] ^ mask[x]) & 0x00FFFFFFu);
    }
    return out;
}

// Maps a GDI mix mode to Qt's raster operation, with the pen as source and the image as
// destination. R2_NOP has no counterpart and would fall into the default and draw, so the callers
// that draw on images return before they get here.
QPainter::CompositionMode Rop2Mode(int rop2)
{
    switch (rop2) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Used for image blits. SRCCOPY and raster codes not listed replace the destination with the
// source.
QPainter::CompositionMode RopMode(uint32_t rop)
{
    switch (rop) {
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_Source;
    }
}

// The image a drawing goes to, shared so that a painter left open on it
// keeps it alive.
std::shared_ptr<QImage> SharedDrawSurface(Dc& d, bool mixed)
{
    // The same choice as in DrawSurface, but giving the shared owner and telling the window
    // nothing. The two must agree: OpenPainterFor compares their results and gives up on a
    // mismatch.
    if (mixed && d.overlay && Inverting(d.st.rop2))
        return d.overlay;
    if (d.kind != DcKind::Memory)
        return nullptr;
    Object* b = FindObject(d.st.bitmap);
    return b ? b->image : nullptr;
}

// Closes the shared painter in the order Qt needs: waiting lines first, while it is active, then
// end, then the image. Call it before another painter begins on an image, as Qt allows one at a
// time, and before an image is replaced or a DC is deleted. The remembered clip and mode are left;
// they are reset when a painter begins.
void EndOpenPainter()
{
    OpenPainter& o = Open();
    FlushLines(o);
    if (o.painter.isActive())
        o.painter.end();
    o.image.reset();
    o.dc = nullptr;
    o.pen = 0;
    o.pixelPen = false;
}

// The open painter for a drawing on the DC's memory image, its clip and
// mix mode set; nullptr when the DC has no image (callers then take Paint).
// The same DC drawing on the same bitmap in the same way: the same image.
// (o.dc is set only while the painter is active: EndOpenPainter clears it.)
inline bool StillOpenFor(const OpenPainter& o, const Dc& d, bool mixed)
{
    // The rop2 is compared because it sets the composition mode and also decides between overlay
    // and surface. The clip is compared by value. The pen is left out, as LineFrom and PixelOn
    // each check what the painter holds before drawing.
    return o.dc == &d && o.bitmap == d.st.bitmap && o.mixed == mixed && o.rop2 == d.st.rop2 && o.clip == d.st.clip;
}

QPainter* OpenPainterFor(Dc& d, bool mixed)
{
    OpenPainter& o = Open();
    // Needed even when the painter can stay as it is: the caller gets it to change the pen, which
    // must not affect lines already waiting.
    FlushLines(o);
    if (StillOpenFor(o, d, mixed)) {
        Touched(d);
        return &o.painter;
    }
    QImage* target = DrawSurface(d, mixed);
    if (!target || target->isNull())
        return nullptr;
    // Another DC on the same bitmap, or the same DC with a new clip or mix mode, keeps the painter
    // and only has the differences applied below. A different target image means ending it and
    // beginning anew.
    if (!o.painter.isActive() || o.image.get() != target) {
        std::shared_ptr<QImage> img = SharedDrawSurface(d, mixed);
        if (img.get() != target)
            return nullptr;
        EndOpenPainter();
        // When begin fails, EndOpenPainter has already cleared the record, so the next drawing
        // does not mistake the painter for an open one.
        if (!o.painter.begin(img.get()))
            return nullptr;
        o.image = std::move(img);
        o.painter.setRenderHint(QPainter::Antialiasing, false);
        // A painter just begun has no clip and draws in SourceOver; the record is set to match, so
        // that the comparisons below apply whatever the DC wants beyond that.
        o.clip.reset();
        o.mode = QPainter::CompositionMode_SourceOver;
    }
    if (d.st.clip != o.clip) {
        if (d.st.clip)
            o.painter.setClipRegion(*d.st.clip, Qt::ReplaceClip);
        else
            o.painter.setClipping(false);
        o.clip = d.st.clip;
    }
    const QPainter::CompositionMode mode = mixed ? Rop2Mode(d.st.rop2) : QPainter::CompositionMode_SourceOver;
    if (mode != o.mode) {
        o.painter.setCompositionMode(mode);
        o.mode = mode;
    }
    // Written last, once the painter really is in this state. From here on StillOpenFor answers
    // yes until the DC's bitmap, clip or mix mode changes.
    o.dc = &d;
    o.bitmap = d.st.bitmap;
    o.mixed = mixed;
    o.rop2 = d.st.rop2;
    return &o.painter;
}

// Runs fn with a painter on the DC's device, in device pixels, with the
// DC's clip and, when mixed, its mix mode; false when the DC has nothing to
// draw on or a path is being made.
template <class F> bool Paint(Dc& d, F&& fn, bool mixed = true)
{
    // Comes first, ahead of the early returns: the waiting lines must land before this drawing,
    // and a second painter could not begin on an image that still has one.
    EndOpenPainter();
    if (d.pathOpen)
        return false;
    // R2_NOP changes no pixel, so the call succeeds without a painter. A painter DC ignores mix
    // modes altogether and goes on.
    if (mixed && d.st.rop2 == R2_NOP && d.kind != DcKind::Painter)
        return true;
    QPainter local;
    QPainter* p = nullptr;
    if (d.kind == DcKind::Painter) {
        if (!d.painter || !d.painter->isActive())
            return false;
        // The painter belongs to the caller who made the DC. Its state is saved here and restored
        // after fn, so clip, pen and transforms set while drawing do not leak out.
        p = d.painter;
        p->save();
    } else {
        QImage* img = DrawSurface(d, mixed);
        if (!img || img->isNull() || !local.begin(img))
            return false;
        p = &local;
    }
    p->setRenderHint(QPainter::Antialiasing, false);
    // The clip region is in device pixels. On a borrowed painter it is intersected, to respect a
    // clip its owner has set; a painter of our own has none and takes it as it is.
    if (d.st.clip)
        p->setClipRegion(*d.st.clip, d.kind == DcKind::Painter ? Qt::IntersectClip : Qt::ReplaceClip);
    p->setCompositionMode(mixed && d.kind != DcKind::Painter ? Rop2Mode(d.st.rop2)
                                                              : QPainter::CompositionMode_SourceOver);
    fn(*p);
    if (d.kind == DcKind::Painter)
        p->restore();
    return true;
}

// Turns the DC's pen into a Qt pen in device pixels. The width follows the x scale; one pixel or
// less becomes 0, Qt's pen that stays one pixel wide. At 96/1440 pixels a unit, width 20 gives
// 1.33 and so a thin pen, width 45 gives 3. Dashes apply to thin pens; wider ones are solid with
// round ends. A pen that is missing or deleted draws nothing.
QPen PenOf(Dc& d)
{
    const Object* o = FindObject(d.st.pen);
    if (!o || o->kind != ObjKind::Pen || o->style == PS_NULL)
        return QPen(Qt::NoPen);
    const Scale k = ScaleOf(d.st);
    const int w = static_cast<int>(std::lround(std::abs(o->width * k.sx)));
    QPen pen(Colour(o->colour));
    pen.setWidth(w <= 1 ? 0 : w);
    if (w > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        switch (o->style) {
        case PS_DASH: pen.setStyle(Qt::DashLine); break;
        case PS_DOT: pen.setStyle(Qt::DotLine); break;
        case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
        case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    return pen;
}

// Made afresh at each use, because a monochrome pattern depends on the DC's colours at that
// moment. A handle that is not a brush, or no longer exists, fills nothing.
QBrush BrushOf(Dc& d, HGDIOBJ brush)
{
    const Object* o = FindObject(brush);
    if (!o || o->kind != ObjKind::Brush || o->style == BS_NULL)
        return QBrush(Qt::NoBrush);
    if (o->style == BS_PATTERN && o->image) {
        if (!o->mono)
            return QBrush(*o->image);
        // A monochrome pattern takes the DC's colours: clear bits the text
        // colour, set bits the background colour.
        QImage tile = *o->image;
        // Set bits are stored white and clear bits black, so a colour other than zero marks a set
        // bit. Writing to the tile detaches it from the brush's image, which stays black and white
        // for the next DC.
        const QRgb fore = Colour(d.st.textColour).rgb(), back = Colour(d.st.bkColour).rgb();
        for (int y = 0; y < tile.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
            for (int x = 0; x < tile.width(); ++x)
                line[x] = (line[x] & 0x00FFFFFFu) ? back : fore;
        }
        return QBrush(tile);
    }
    if (o->style == BS_HATCHED) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The array follows the order of the hatch numbers 0 to 5, and the clamp keeps the index
        // inside it.
        return QBrush(Colour(o->colour), hatches[std::clamp(o->hatch, 0, 5)]);
    }
    return QBrush(Colour(o->colour));
}

QBrush BrushOf(Dc& d)
{
    return BrushOf(d, d.st.brush);
}

void PrepareShape(Dc& d, QPainter& p)
{
    const QPen pen = PenOf(d);
    const QBrush brush = BrushOf(d);
    p.setPen(pen);
    p.setBrush(brush);
    // The background shows only in the gaps of a styled pen and of a hatch
    // or pattern. Qt's opaque mode strokes solid outlines another way too,
    // an ellipse a pixel short of its box: it is asked for only where it
    // has gaps to fill.
    const bool gaps = (pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen) ||
                      (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush);
    p.setBackgroundMode(d.st.bkMode == OPAQUE && gaps ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(Colour(d.st.bkColour));
}

// The common start of calls that a metafile keeps: finds the DC, passes it back and, on a
// recorder, writes the record. False means just that the handle is unknown. Setters go on to
// change the state on a recorder too; drawing calls must test the kind and stop there.
bool Record(HDC hdc, Dc*& d, uint16_t fn, const Params& p)
{
    d = FindDc(hdc);
    if (!d)
        return false;
    if (d->kind == DcKind::Recorder)
        Emit(*d, fn, p.b);
    return true;
}

// The font as Qt draws it at the DC's scale.
QFont FontOf(Dc& d, const LogFont& lf)
{
    // The face name is kept as bytes and decoded with the code page of the font's own charset.
    QFont f(lf.faceName.empty() ? QStringLiteral("Sans Serif")
                                : rt::CodePage::Get(CodePageOfCharset(lf.charSet)).BytesToText(lf.faceName));
    const Scale k = ScaleOf(d.st);
    // Heights past any page keep a hostile metafile from rasterising
    // glyphs of millions of pixels.
    double h = std::min(std::abs(lf.height * k.sy), 16384.0);
    // A height of zero asks for the default size, taken as 16 pixels whatever the scale.
    if (lf.height == 0)
        h = 16;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(h))));
    // A positive height is that of the whole character cell, a negative one that of the letters
    // alone. For a cell, the font is set at h, measured and scaled by the ratio: if a 20-pixel
    // font measures 25 from ascent to descent, 20 * 20 / 25 makes it 16.
    if (lf.height > 0) {
        const double cell = QFontMetricsF(f).height();
        if (cell > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(h * h / cell))));
    }
    // Weight 0 stands for no preference and becomes 400; others are held to 100 to 900, inside the
    // range Qt accepts.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight ? lf.weight : 400, 100, 900)));
    f.setItalic(lf.italic != 0);
    f.setUnderline(lf.underline != 0);
    f.setStrikeOut(lf.strikeOut != 0);
    return f;
}

void DefaultObjects(State& s)
{
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(SYSTEM_FONT);
}

HDC AddDc(std::unique_ptr<Dc> d)
{
    const int32_t h = NewHandle();
    T().dcs.emplace(h, std::move(d));
    return h;
}

} // namespace

// ---- Device contexts ---------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC)
{
    // The DC passed in is not looked at. The new one starts with a 1 by 1 bitmap of its own so
    // that it has a surface before the caller selects one; DeleteDC frees whatever owned names.
    auto d = std::make_unique<Dc>();
    DefaultObjects(d->st);
    d->st.bitmap = d->owned = CreateBitmapFromImage(QImage(1, 1, QImage::Format_RGB32));
    return AddDc(std::move(d));
}

HDC CreateImageDC(int width, int height, COLORREF fill)
{
    const HDC h = CreateCompatibleDC(0);
    QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    img.fill(Colour(fill));
    const HBITMAP own = CreateBitmapFromImage(img);
    // SelectObject answers with the 1 by 1 bitmap the DC was born with, which nothing else refers
    // to, so it is deleted at once and the new bitmap takes its place as the owned one.
    DeleteObject(SelectObject(h, own));
    FindDc(h)->owned = own;
    return h;
}

// The painter is borrowed: the DC keeps a plain pointer and does not end or delete it, so it has
// to outlive its use through this DC. A resolution of zero or less is taken as 96.
HDC CreatePainterDC(QPainter* painter, int technology, int dpiX, int dpiY)
{
    auto d = std::make_unique<Dc>();
    d->kind = DcKind::Painter;
    d->painter = painter;
    d->technology = technology;
    d->dpiX = dpiX > 0 ? dpiX : 96;
    d->dpiY = dpiY > 0 ? dpiY : 96;
    DefaultObjects(d->st);
    return AddDc(std::move(d));
}

// No default objects are selected here, unlike the other kinds of DC. The object slots stay empty
// until the recorded program selects something, so that nothing gets into the metafile that the
// caller did not ask for.
HDC CreateMetaFile()
{
    auto d = std::make_unique<Dc>();
    d->kind = DcKind::Recorder;
    d->technology = DT_METAFILE;
    d->rec = std::make_unique<Recorder>();
    return AddDc(std::move(d));
}

bool DeleteDC(HDC hdc)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return false;
    // The open painter remembers this DC by address. Were it left open, a new DC given the same
    // memory could pass for the old one in StillOpenFor.
    EndOpenPainter();
    const HBITMAP owned = d->owned;
    if (T().lastHdc == hdc) {
        T().lastHdc = 0;
        T().lastDc = nullptr;
    }
    if (T().prevHdc == hdc) {
        T().prevHdc = 0;
        T().prevDc = nullptr;
    }
    T().dcs.erase(hdc);
    // After the erase, so that DeleteObject no longer meets this DC in its walk over the table.
    // Bitmaps the caller selected are the caller's to delete.
    if (owned)
        DeleteObject(owned);
    return true;
}

// Sizes come from the painter's device or from the selected bitmap. A metafile DC has neither and
// reports 0 for both, as do index values not listed.
int GetDeviceCaps(HDC hdc, int index)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return 0;
    switch (index) {
    case TECHNOLOGY: return d->technology;
    case LOGPIXELSX: return d->dpiX;
    case LOGPIXELSY: return d->dpiY;
    case HORZRES:
    case VERTRES: {
        if (d->kind == DcKind::Painter && d->painter && d->painter->device())
            return index == HORZRES ? d->painter->device()->width() : d->painter->device()->height();
        const QImage* img = Surface(*d);
        return img ? (index == HORZRES ? img->width() : img->height()) : 0;
    }
    default: return 0;
    }
}

QColor QtColour(COLORREF c)
{
    // A COLORREF holds red in the lowest byte, then green, then blue, so 0x0000FF is pure red.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Taking a window DC's image re-arms its notification: the next drawing calls the drawn callback
// once more. Such a DC gives surface and overlay combined, others the bitmap alone.
QImage ImageOf(HDC hdc)
{
    Dc* d = FindDc(hdc);
    if (d && d->overlay) {
        d->drawnTold = false;
        return Composed(*d);
    }
    const QImage* img = d ? Surface(*d) : nullptr;
    return img ? *img : QImage();
}

HDC CreateWindowDC(int32_t hwnd, int width, int height, COLORREF fill)
{
    const HDC h = CreateImageDC(width, height, fill);
    Dc* d = FindDc(h);
    d->hwnd = hwnd;
    QImage overlay(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    // Black is the neutral overlay: XORed over the surface it changes nothing.
    overlay.fill(Qt::black);
    d->overlay = std::make_shared<QImage>(std::move(overlay));
    return h;
}

bool SetWindowDCDrawn(HDC hdc, std::function<void()> drawn)
{
    Dc* d = FindDc(hdc);
    if (!d || d->hwnd == 0)
        return false;
    d->drawn = std::move(drawn);
    // Cleared so that the new callback hears of the next drawing even if the previous one had
    // already been told.
    d->drawnTold = false;
    return true;
}

// Later calls of SetMapMode compute their extents from the new resolution. A mode that is already
// set keeps the extents it has, as nothing is recomputed here.
bool SetWindowDCResolution(HDC hdc, int dpiX, int dpiY)
{
    Dc* d = FindDc(hdc);
    if (!d || !d->overlay || dpiX <= 0 || dpiY <= 0)
        return false;
    d->dpiX = dpiX;
    d->dpiY = dpiY;
    return true;
}

// Gives the window DC a fresh surface and overlay of the new size. Nothing of the old picture is
// carried over: the surface starts in the fill colour and the overlay without marks, so the window
// has to draw again. A size of zero or less is refused and changes nothing.
bool ResizeWindowDC(HDC hdc, int width, int height, COLORREF fill)
{
    Dc* d = FindDc(hdc);
    if (!d || !d->overlay || width <= 0 || height <= 0)
        return false;
    EndOpenPainter(); // the overlay is replaced in place
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        return false;
    img.fill(Colour(fill));
    const HBITMAP own = CreateBitmapFromImage(img);
    const HBITMAP old = d->owned;
    // Only when the DC still draws on its own bitmap is the new one selected; a bitmap chosen by
    // the caller stays. This must come before the old one is deleted, or the DC would be left with
    // a dead handle.
    if (d->st.bitmap == old)
        d->st.bitmap = own;
    d->owned = own;
    DeleteObject(old);
    QImage overlay(width, height, QImage::Format_RGB32);
    overlay.fill(Qt::black);
    *d->overlay = std::move(overlay);
    return true;
}

QImage OverlayOf(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d && d->overlay ? *d->overlay : QImage();
}

// The client area is the size of the bitmap selected in that window's DC. The search covers the
// DCs of the calling thread, so a window whose DC was made on another is not found.
bool GetClientRect(int32_t hwnd, Rect& rect)
{
    if (hwnd == 0)
        return false;
    for (auto& [h, dc] : T().dcs) {
        if (dc->hwnd != hwnd || !dc->overlay)
            continue;
        const QImage* img = Surface(*dc);
        if (!img)
            return false;
        rect = {0, 0, img->width(), img->height()};
        return true;
    }
    return false;
}

// -1 tells a DC that does not record from a metafile that is still empty.
int32_t RecordCount(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d && d->rec ? d->rec->count : -1;
}

// ---- Bitmaps -----------------------------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        return 0;
    img.fill(Qt::black);
    return CreateBitmapFromImage(img);
}

// Images are stored in one format, 32 bits a pixel, so the code that reads bitmap rows as QRgb
// needs no other case. A null image gives handle 0.
HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return 0;
    Object o;
    o.kind = ObjKind::Bitmap;
    o.image = std::make_shared<QImage>(image.convertToFormat(QImage::Format_RGB32));
    return AddObject(std::move(o));
}

QImage BitmapImage(HBITMAP bitmap)
{
    const Object* o = FindObject(bitmap);
    return o && o->kind == ObjKind::Bitmap ? *o->image : QImage();
}

// Rows of a DIB are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which
// makes 4 units or 16 bytes. The product is formed in 64 bits, so a large width cannot overflow
// it.
int64_t DibRowBytes(int32_t width, int bitCount)
{
    return ((static_cast<int64_t>(width) * bitCount + 31) / 32) * 4;
}

// Unpacks uncompressed DIB rows of 1 to 32 bits a pixel into an RGB32 image. The result goes to
// out at the very end, so a refused DIB leaves it untouched.
bool DibToImage(const BitmapInfo& info, std::span<const uint8_t> bits, QImage& out)
{
    const int bpp = info.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    // A negative height marks rows stored from the top. INT32_MIN is refused because it has no
    // positive counterpart in 32 bits.
    if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN)
        return false;
    const int64_t w = info.width, h = std::abs(static_cast<int64_t>(info.height));
    const int64_t row = DibRowBytes(info.width, bpp);
    // At most 2^26 pixels, about 67 million, and enough bytes for the full rows. Both are tested
    // before the image is allocated and before a row is read, so the loop below needs no checks of
    // its own.
    if (w * h > (int64_t{1} << 26) || static_cast<int64_t>(bits.size()) < row * h)
        return false;
    const size_t entries = info.colors.size() / 4;
    auto paletteColour = [&](uint32_t i) -> QRgb {
        // Pixels may name a colour beyond a shortened table; they come out black instead of being
        // read from outside it. Entries are four bytes, blue first, the last one unused.
        if (i >= entries)
            return qRgb(0, 0, 0);
        const uint8_t* c = info.colors.data() + 4 * i;
        return qRgb(c[2], c[1], c[0]);
    };
    QImage img(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (img.isNull())
        return false;
    const bool topDown = info.height < 0;
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* src = bits.data() + row * y;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(topDown ? y : h - 1 - y)));
        for (int64_t x = 0; x < w; ++x) {
            switch (bpp) {
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 7 - 2 =
            // 5. At 4 bits the left pixel of a pair is likewise the upper half of the byte.
            case 1: line[x] = paletteColour((src[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: line[x] = paletteColour((src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
            case 8: line[x] = paletteColour(src[x]); break;
            case 16: {
                const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
                // Five bits per channel, widened so that 31 becomes 255 exactly; 16 becomes 131.
                line[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24: line[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            default: line[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]); break;
            }
        }
    }
    out = std::move(img);
    return true;
}

HBITMAP CreateDIBitmap(HDC, const BitmapInfo& info, std::span<const uint8_t> bits)
{
    QImage img;
    return DibToImage(info, bits, img) ? CreateBitmapFromImage(img) : 0;
}

// ---- State -------------------------------------------------------------------------------------

int SaveDC(HDC hdc)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_SAVEDC, Params()))
        return 0;
    // The number returned is the depth after saving, counted from 1, and is what RestoreDC takes.
    // The drawing state is copied; an open path belongs to the DC itself and is not saved with it.
    d->saved.push_back(d->st);
    return static_cast<int>(d->saved.size());
}

bool RestoreDC(HDC hdc, int saved)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return false;
    const int depth = static_cast<int>(d->saved.size());
    // A negative number counts back from the newest save, a positive one names it. With three
    // saves, -1 gives 3 and -3 gives 1. Returning to save 2 drops saves 2 and 3 and leaves a depth
    // of 1.
    const int target = saved < 0 ? depth + saved + 1 : saved;   // the save to return to
    if (saved == 0 || target < 1 || target > depth)
        return false;
    // Recorded with the number as the caller gave it, and after the checks, so a refused call
    // leaves no record. That is why Record is not used here.
    if (d->kind == DcKind::Recorder)
        Emit(*d, META_RESTOREDC, Params().w16(saved).b);
    // Objects selected since stay alive; the DC takes its earlier ones back.
    d->st = d->saved[static_cast<size_t>(target - 1)];
    d->saved.resize(static_cast<size_t>(target - 1));
    return true;
}

int SetMapMode(HDC hdc, int mode)
{
    Dc* d = nullptr;
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC || !Record(hdc, d, META_SETMAPMODE, Params().w16(mode)))
        return 0;
    const int old = d->st.mapMode;
    // Choosing the mode already in force keeps its extents, which matters in isotropic mode where
    // they may have been set by hand. Anisotropic mode takes over the extents of the mode before
    // it.
    if (mode != MM_ANISOTROPIC && mode != old)
        FixedExtents(*d, mode);
    d->st.mapMode = mode;
    return old;
}

int GetMapMode(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d ? d->st.mapMode : 0;
}

namespace {

// The window and the viewport extents take a new size the same way; a metafile records it whatever the mode.
bool SetExt(HDC hdc, uint16_t fn, bool window, int x, int y, Size* old)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return false;
    Size& e = window ? d->st.windowExt : d->st.viewportExt;
    if (old)
        *old = e;
    // Parameters go into the record last first, y before x, as in the other calls that take
    // positions. A recorder takes the extents in any mode, even zero, because the mapping is
    // decided when the metafile is played.
    if (d->kind == DcKind::Recorder) {
        Emit(*d, fn, Params().w16(y).w16(x).b);
        e = {x, y};
        return true;
    }
    // In the modes with fixed units the call succeeds without changing anything, and old has still
    // been filled in.
    if (!ScalableMode(d->st))
        return true;
    if (x == 0 || y == 0)
        return false;
    e = {x, y};
    return true;
}

bool SetOrg(HDC hdc, uint16_t fn, bool window, int x, int y, Point* old)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, fn, Params().w16(y).w16(x)))
        return false;
    // Origins can be moved in any mapping mode, unlike the extents, which is why there is no test
    // of the mode here.
    Point& o = window ? d->st.windowOrg : d->st.viewportOrg;
    if (old)
        *old = o;
    o = {x, y};
    return true;
}

bool OffsetOrg(HDC hdc, uint16_t fn, bool window, int dx, int dy)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, fn, Params().w16(dy).w16(dx)))
        return false;
    Point& o = window ? d->st.windowOrg : d->st.viewportOrg;
    o.x += dx;
    o.y += dy;
    return true;
}

} // namespace

bool SetWindowExtEx(HDC hdc, int x, int y, Size* old)
{
    return SetExt(hdc, META_SETWINDOWEXT, true, x, y, old);
}

bool SetViewportExtEx(HDC hdc, int x, int y, Size* old)
{
    return SetExt(hdc, META_SETVIEWPORTEXT, false, x, y, old);
}

bool SetWindowOrgEx(HDC hdc, int x, int y, Point* old)
{
    return SetOrg(hdc, META_SETWINDOWORG, true, x, y, old);
}

bool SetViewportOrgEx(HDC hdc, int x, int y, Point* old)
{
    return SetOrg(hdc, META_SETVIEWPORTORG, false, x, y, old);
}

bool OffsetWindowOrgEx(HDC hdc, int dx, int dy)
{
    return OffsetOrg(hdc, META_OFFSETWINDOWORG, true, dx, dy);
}

bool OffsetViewportOrgEx(HDC hdc, int dx, int dy)
{
    return OffsetOrg(hdc, META_OFFSETVIEWPORTORG, false, dx, dy);
}

namespace {

bool ScaleExt(HDC hdc, uint16_t fn, bool window, int xNum, int xDenom, int yNum, int yDenom)
{
    Dc* d = nullptr;
    // Zero denominators are refused before Record, so they reach neither the metafile nor the
    // division below.
    if (xDenom == 0 || yDenom == 0 || !Record(hdc, d, fn, Params().w16(yDenom).w16(yNum).w16(xDenom).w16(xNum)))
        return false;
    if (d->kind != DcKind::Recorder && !ScalableMode(d->st))
        return true;
    Size& e = window ? d->st.windowExt : d->st.viewportExt;
    // Multiplied in 64 bits and then divided, with the fraction dropped: 254 * 1 / 3 gives 84. An
    // extent that would shrink to zero is refused below, as it would leave no scale to compute.
    const Size n{static_cast<int32_t>(static_cast<int64_t>(e.cx) * xNum / xDenom),
                 static_cast<int32_t>(static_cast<int64_t>(e.cy) * yNum / yDenom)};
    if (n.cx == 0 || n.cy == 0)
        return false;
    e = n;
    return true;
}

} // namespace

bool ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom)
{
    return ScaleExt(hdc, META_SCALEWINDOWEXT, true, xNum, xDenom, yNum, yDenom);
}

bool ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom)
{
    return ScaleExt(hdc, META_SCALEVIEWPORTEXT, false, xNum, xDenom, yNum, yDenom);
}

Size GetWindowExt(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d ? d->st.windowExt : Size{};
}

Size GetViewportExt(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d ? d->st.viewportExt : Size{};
}

int SetStretchBltMode(HDC hdc, int mode)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_SETSTRETCHBLTMODE, Params().w16(mode)))
        return 0;
    // Any value is stored. StretchBlt and BlitImage compare it with the modes they treat specially
    // and handle the rest as plain copying.
    return std::exchange(d->st.stretchMode, mode);
}

int GetStretchBltMode(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d ? d->st.stretchMode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour)
{
    Dc* d = nullptr;
    // The top byte is cut off, so a stored colour cannot be mistaken for CLR_INVALID when it is
    // returned later.
    if (!Record(hdc, d, META_SETBKCOLOR, Params().w32(colour & 0xFFFFFF)))
        return CLR_INVALID;
    return std::exchange(d->st.bkColour, colour & 0xFFFFFF);
}

COLORREF GetBkColor(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d ? d->st.bkColour : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    Dc* d = nullptr;
    if ((mode != TRANSPARENT && mode != OPAQUE) || !Record(hdc, d, META_SETBKMODE, Params().w16(mode)))
        return 0;
    return std::exchange(d->st.bkMode, mode);
}

COLORREF SetTextColor(HDC hdc, COLORREF colour)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_SETTEXTCOLOR, Params().w32(colour & 0xFFFFFF)))
        return CLR_INVALID;
    return std::exchange(d->st.textColour, colour & 0xFFFFFF);
}

uint32_t SetTextAlign(HDC hdc, uint32_t align)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_SETTEXTALIGN, Params().w16(static_cast<int>(align & 0xFFFF))))
        return 0xFFFFFFFF;
    return std::exchange(d->st.textAlign, align);
}

int SetROP2(HDC hdc, int rop2)
{
    Dc* d = nullptr;
    // The lookup in Record paints the waiting lines, which still belong to the old mode. The open
    // painter is not changed here: StillOpenFor sees the new number at the next drawing.
    if (rop2 < 1 || rop2 > 16 || !Record(hdc, d, META_SETROP2, Params().w16(rop2)))
        return 0;
    return std::exchange(d->st.rop2, rop2);
}

int SetPolyFillMode(HDC hdc, int mode)
{
    Dc* d = nullptr;
    if ((mode != ALTERNATE && mode != WINDING) || !Record(hdc, d, META_SETPOLYFILLMODE, Params().w16(mode)))
        return 0;
    return std::exchange(d->st.polyFill, mode);
}

bool IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_INTERSECTCLIPRECT, Params().w16(bottom).w16(right).w16(top).w16(left)))
        return false;
    // A metafile DC keeps its clip in logical units. Others convert the box to device pixels now,
    // so a later change of mapping does not move the clip.
    const QRegion r(d->kind == DcKind::Recorder
                        ? QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                                QSize(std::abs(right - left), std::abs(bottom - top)))
                        : DevRect(d->st, left, top, right, bottom));
    // The clip can only shrink here: a clip from 0 to 100 cut with 50 to 150 leaves 50 to 100.
    // With no clip set, the box becomes the clip.
    d->st.clip = d->st.clip ? d->st.clip->intersected(r) : r;
    return true;
}

// ---- Objects -----------------------------------------------------------------------------------

HGDIOBJ CreatePen(int style, int width, COLORREF colour)
{
    Object o;
    o.kind = ObjKind::Pen;
    // Only the low four bits are used, held to the numbers 0 to 6. Nothing changes a pen after
    // this, which the open painter relies on.
    o.style = std::clamp(style & 0xF, 0, 6);
    o.width = std::max(width, 0);
    o.colour = colour & 0xFFFFFF;
    return AddObject(std::move(o));
}

HGDIOBJ CreateSolidBrush(COLORREF colour)
{
    Object o;
    o.kind = ObjKind::Brush;
    o.colour = colour & 0xFFFFFF;
    return AddObject(std::move(o));
}

HGDIOBJ CreateHatchBrush(int hatch, COLORREF colour)
{
    Object o;
    o.kind = ObjKind::Brush;
    o.style = BS_HATCHED;
    o.hatch = std::clamp(hatch, 0, 5);
    o.colour = colour & 0xFFFFFF;
    return AddObject(std::move(o));
}

HGDIOBJ CreateFontIndirect(const LogFont& font)
{
    Object o;
    o.kind = ObjKind::Font;
    o.font = font;
    // Leaves room for the closing zero in a 32-byte face name.
    if (o.font.faceName.size() > 31)
        o.font.faceName.resize(31);
    return AddObject(std::move(o));
}

// Stock objects are made at their first use on a thread and then shared: asking again gives the
// same handle. The stock mark makes DeleteObject accept them without removing them, so other DCs
// that use one are not affected.
HGDIOBJ GetStockObject(int which)
{
    auto it = T().stock.find(which);
    if (it != T().stock.end())
        return it->second;
    Object o;
    switch (which) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: {
        static const int greys[] = {255, 192, 128, 64, 0};
        o.kind = ObjKind::Brush;
        // The stock numbers of the five brushes run from 0 to 4 in the order of the array, from
        // white to black, and serve as its index.
        o.colour = RGB(greys[which], greys[which], greys[which]);
        break;
    }
    case NULL_BRUSH: o.kind = ObjKind::Brush; o.style = BS_NULL; break;
    case WHITE_PEN: o.kind = ObjKind::Pen; o.colour = RGB(255, 255, 255); break;
    case BLACK_PEN: o.kind = ObjKind::Pen; break;
    case NULL_PEN: o.kind = ObjKind::Pen; o.style = PS_NULL; break;
    case SYSTEM_FONT: o.kind = ObjKind::Font; o.font.height = 16; o.font.weight = 700; break;
    default: return 0;
    }
    o.stock = true;
    const HGDIOBJ h = AddObject(std::move(o));
    T().stock[which] = h;
    return h;
}

namespace {

// The create record of an object as a metafile holds it.
void EmitCreate(Dc& d, const Object& o)
{
    // Bitmaps and regions write nothing here: SelectObject refuses bitmaps on a metafile DC, and
    // regions are recorded by RecordClip.
    Params p;
    switch (o.kind) {
    case ObjKind::Pen:
        p.w16(o.style).w16(o.width).w16(0).w32(o.colour);
        Emit(d, META_CREATEPENINDIRECT, p.b);
        break;
    case ObjKind::Brush:
        p.w16(o.style).w32(o.colour).w16(o.hatch);
        Emit(d, META_CREATEBRUSHINDIRECT, p.b);
        break;
    case ObjKind::Font: {
        const LogFont& f = o.font;
        p.w16(f.height).w16(f.width).w16(f.escapement).w16(f.orientation).w16(f.weight);
        const uint8_t flags[] = {f.italic, f.underline, f.strikeOut, f.charSet,
                                 f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily};
        p.b.insert(p.b.end(), std::begin(flags), std::end(flags));
        std::vector<uint8_t> face(f.faceName.begin(), f.faceName.end());
        // The name ends in a zero byte, and bytes() then evens out the length: "Arial" with its
        // zero adds 6 bytes to the 18 before it, 24 in all.
        face.push_back(0);
        p.bytes(face);
        Emit(d, META_CREATEFONTINDIRECT, p.b);
        break;
    }
    default: break;
    }
}

} // namespace

// Puts the object in the slot of its kind and returns the one it replaces, so the caller can put
// that back. Regions are handed to SelectClipRgn and answer with the kind of the region, not with
// a handle. Bitmaps go into memory DCs alone.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    Dc* d = FindDc(hdc);
    Object* o = FindObject(object);
    if (!d || !o || o->kind == ObjKind::Placeholder)
        return 0;
    if (o->kind == ObjKind::Region)
        return SelectClipRgn(hdc, object);
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case ObjKind::Pen: slot = &d->st.pen; break;
    case ObjKind::Brush: slot = &d->st.brush; break;
    case ObjKind::Font: slot = &d->st.font; break;
    default:
        if (d->kind != DcKind::Memory)
            return 0;
        slot = &d->st.bitmap;
        break;
    }
    if (d->kind == DcKind::Recorder) {
        Recorder& r = *d->rec;
        // A metafile names objects by their place in its table, not by handle. The first selection
        // writes the create record; later ones find the object here and write just the selection.
        auto it = std::find(r.table.begin(), r.table.end(), object);
        if (it == r.table.end()) {
            EmitCreate(*d, *o);
            // A player puts a created object in the lowest free place, so this must pick the same
            // one or the numbers would drift apart. With the table holding A, 0, C, a new object
            // takes place 1; with no gap it goes to the end.
            it = std::find(r.table.begin(), r.table.end(), HGDIOBJ{0});
            if (it == r.table.end()) {
                r.table.push_back(object);
                it = r.table.end() - 1;
            } else {
                *it = object;
            }
        }
        Emit(*d, META_SELECTOBJECT, Params().w16(static_cast<int>(it - r.table.begin())).b);
    }
    // A metafile DC starts with no objects: it answers with the object itself.
    const HGDIOBJ old = *slot;
    *slot = object;
    return old ? old : object;
}

// A DC that still has the object selected keeps its handle, which no longer finds anything: such a
// pen or brush then draws nothing. Select another object before deleting one in use.
bool DeleteObject(HGDIOBJ object)
{
    Object* o = FindObject(object);
    if (!o)
        return false;
    if (o->stock)
        return true;
    // The shared painter may be open on this very image and would keep it alive, with its lines
    // waiting.
    if (o->kind == ObjKind::Bitmap)
        EndOpenPainter();
    // Each metafile DC that holds the object gets a delete record, and the place becomes free for
    // the next one created. Without it a player's table would keep the object and later numbers
    // would not match.
    for (auto& [h, dc] : T().dcs) {
        if (!dc->rec)
            continue;
        auto& table = dc->rec->table;
        auto it = std::find(table.begin(), table.end(), object);
        if (it != table.end()) {
            Emit(*dc, META_DELETEOBJECT, Params().w16(static_cast<int>(it - table.begin())).b);
            *it = 0;
        }
    }
    T().objects.erase(object);
    return true;
}

// ---- Drawing -----------------------------------------------------------------------------------

bool MoveToEx(HDC hdc, int x, int y, Point* old)
{
    // Lines come by the hundred thousand: parameters are built only for a recorder.
    Dc* d = FindDcInRun(hdc);
    if (!d)
        return false;
    if (d->kind == DcKind::Recorder)
        Emit(*d, META_MOVETO, Params().w16(y).w16(x).b);
    if (old)
        *old = d->st.current;
    // Waiting lines were turned into device pixels when they were added, so moving the current
    // point does not disturb them and the run need not be painted.
    d->st.current = {x, y};
    return true;
}

namespace {

// LineTo on a DC found.
bool LineFrom(Dc* d, int x, int y)
{
    if (!d)
        return false;
    if (d->kind == DcKind::Recorder)
        Emit(*d, META_LINETO, Params().w16(y).w16(x).b);
    // The current point moves on before anything can fail or return early, so the next line starts
    // from here even when this one draws nothing.
    const Point from = d->st.current;
    d->st.current = {x, y};
    if (d->kind == DcKind::Recorder)
        return true;
    if (d->kind == DcKind::Memory && !d->pathOpen) {
        if (d->st.rop2 == R2_NOP)
            return true;
        // A run of lines on one DC finds its painter open without a call.
        OpenPainter& o = Open();
        // With the painter still open the window is told here, as OpenPainterFor would do. Without
        // a usable image the line falls through to Paint below, as it does for painter DCs.
        if (QPainter* p = StillOpenFor(o, *d, true) ? (Touched(*d), &o.painter) : OpenPainterFor(*d, true)) {
            // Pens are never changed once made and handles never come back,
            // so the handle and the mapping's scale name the pen.
            const State& st = d->st;
            // The pen's width depends on the scale, which ScaleOf takes from the mode and the
            // extents. The origins have no part in it, so moving them does not force a new pen.
            if (o.pixelPen || o.pen != st.pen || o.mapMode != st.mapMode || o.windowExt.cx != st.windowExt.cx ||
                o.viewportExt.cx != st.viewportExt.cx || o.windowExt.cy != st.windowExt.cy ||
                o.viewportExt.cy != st.viewportExt.cy) {
                FlushLines(o);
                p->setPen(PenOf(*d));
                o.pen = st.pen;
                o.mapMode = st.mapMode;
                o.windowExt = st.windowExt;
                o.viewportExt = st.viewportExt;
                o.pixelPen = false;
            }
            // A pen change above paints the waiting lines first (PenOf
            // looks the pen up); these wait for the run's end.
            o.lines.emplace_back(Dev(st, from.x, from.y), Dev(st, x, y));
            // Bounds the memory of a long run; a run that is shorter is painted by the next lookup
            // through FindDc or FindObject.
            if (o.lines.size() >= 1024)
                FlushLines(o);
            return true;
        }
    }
    return Paint(*d, [&](QPainter& p) {
        p.setPen(PenOf(*d));
        p.drawLine(Dev(d->st, from.x, from.y), Dev(d->st, x, y));
    });
}

} // namespace

bool LineTo(HDC hdc, int x, int y)
{
    return LineFrom(FindDcInRun(hdc), x, y);
}

// The same as MoveToEx followed by LineTo, records included, with one lookup of the DC instead of
// two.
bool MoveLine(HDC hdc, int x1, int y1, int x2, int y2)
{
    Dc* d = FindDcInRun(hdc);
    if (!d)
        return false;
    if (d->kind == DcKind::Recorder)
        Emit(*d, META_MOVETO, Params().w16(y1).w16(x1).b);
    d->st.current = {x1, y1};
    return LineFrom(d, x2, y2);
}

bool Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_RECTANGLE, Params().w16(bottom).w16(right).w16(top).w16(left)))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& p) {
        PrepareShape(*d, p);
        const QRect r = ShapeBox(d->st, left, top, right, bottom);
        if (p.pen().style() == Qt::NoPen)
            p.fillRect(r, p.brush());
        else
            p.drawRect(r);
    });
}

bool Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_ELLIPSE, Params().w16(bottom).w16(right).w16(top).w16(left)))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& p) {
        PrepareShape(*d, p);
        p.drawEllipse(ShapeBox(d->st, left, top, right, bottom));
    });
}

bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_ROUNDRECT,
                Params().w16(height).w16(width).w16(bottom).w16(right).w16(top).w16(left)))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& p) {
        PrepareShape(*d, p);
        const Scale k = ScaleOf(d->st);
        // GDI gives the full width and height of the corner ellipse, Qt wants its radii: a width
        // of 20 at scale 1 becomes a radius of 10.
        p.drawRoundedRect(ShapeBox(d->st, left, top, right, bottom), std::abs(width * k.sx) / 2,
                          std::abs(height * k.sy) / 2);
    });
}

namespace {

enum class ArcKind { Arc, Pie, Chord };

bool ArcShape(HDC hdc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    Dc* d = nullptr;
    const uint16_t fn = kind == ArcKind::Arc ? META_ARC : kind == ArcKind::Pie ? META_PIE : META_CHORD;
    if (!Record(hdc, d, fn, Params().w16(ye).w16(xe).w16(ys).w16(xs).w16(b).w16(r).w16(t).w16(l)))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& p) {
        PrepareShape(*d, p);
        // The two points need not lie on the ellipse: they give directions from the centre of the
        // box, and the angles below are all that is taken from them.
        const QRect box = ShapeBox(d->st, l, t, r, b);
        const QPointF c = QRectF(box).center(), s = DevF(d->st, xs, ys), e = DevF(d->st, xe, ye);
        // Device y runs downwards, so it is negated to get angles that grow anticlockwise. For a
        // centre of (50, 50), a start at (100, 50) is 0 degrees and an end at (50, 0) is 90.
        const double a1 = std::atan2(-(s.y() - c.y()), s.x() - c.x()) * 180 / std::numbers::pi;
        double span = std::atan2(-(e.y() - c.y()), e.x() - c.x()) * 180 / std::numbers::pi - a1;
        // The arc runs anticlockwise from start to end. From 90 to 0 degrees the difference is
        // -90, which becomes 270; equal directions give 360, the whole ellipse.
        if (span <= 0)
            span += 360;
        // Qt counts in sixteenths of a degree, so a span of 90 degrees is passed as 1440.
        const int qa = static_cast<int>(std::lround(a1 * 16)), qs = static_cast<int>(std::lround(span * 16));
        if (kind == ArcKind::Arc)
            p.drawArc(box, qa, qs);
        else if (kind == ArcKind::Pie)
            p.drawPie(box, qa, qs);
        else
            p.drawChord(box, qa, qs);
    });
}

Params PointParams(std::span<const Point> pts)
{
    Params p;
    for (const Point& pt : pts)
        p.w16(pt.x).w16(pt.y);
    return p;
}

QPolygon DevPolygon(const State& s, std::span<const Point> pts)
{
    QPolygon poly;
    poly.reserve(static_cast<int>(pts.size()));
    for (const Point& pt : pts)
        poly << Dev(s, pt.x, pt.y);
    return poly;
}

} // namespace

bool Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(hdc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}

bool Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(hdc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}

bool Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(hdc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

namespace {

// A polygon or a polyline: the count of points, then the points; two at the least.
bool RecordPoints(HDC hdc, uint16_t fn, std::span<const Point> points, Dc*& d)
{
    // The count is stored in a signed 16-bit word, which sets the upper limit. Refused before the
    // DC is looked up, so nothing is recorded and d stays as the caller set it.
    if (points.size() < 2 || points.size() > 32767)
        return false;
    Params p;
    p.w16(static_cast<int>(points.size()));
    const Params pts = PointParams(points);
    p.b.insert(p.b.end(), pts.b.begin(), pts.b.end());
    return Record(hdc, d, fn, p);
}

} // namespace

bool Polygon(HDC hdc, std::span<const Point> points)
{
    // While a path is being made the polygon joins it, in device pixels and closed by repeating
    // its first point. It is neither drawn nor recorded.
    if (Dc* open = FindDc(hdc); open && open->pathOpen && open->path && points.size() >= 2) {
        QPolygon poly = DevPolygon(open->st, points);
        poly << poly.first();
        open->path->addPolygon(poly);
        return true;
    }
    Dc* d = nullptr;
    if (!RecordPoints(hdc, META_POLYGON, points, d))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& q) {
        PrepareShape(*d, q);
        q.drawPolygon(DevPolygon(d->st, points), d->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    });
}

bool Polyline(HDC hdc, std::span<const Point> points)
{
    Dc* d = nullptr;
    if (!RecordPoints(hdc, META_POLYLINE, points, d))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& q) {
        q.setPen(PenOf(*d));
        q.drawPolyline(DevPolygon(d->st, points));
    });
}

bool PolyPolygon(HDC hdc, std::span<const Point> points, std::span<const int32_t> counts)
{
    // The counts must add up to exactly the points given, or the slices taken below would run past
    // the end. The sum is kept in 64 bits so that large counts cannot wrap round to a matching
    // total.
    int64_t total = 0;
    for (int32_t c : counts) {
        if (c < 2)
            return false;
        total += c;
    }
    if (counts.empty() || total != static_cast<int64_t>(points.size()) || total > 32767)
        return false;
    Params p;
    p.w16(static_cast<int>(counts.size()));
    for (int32_t c : counts)
        p.w16(c);
    const Params pts = PointParams(points);
    p.b.insert(p.b.end(), pts.b.begin(), pts.b.end());
    Dc* d = nullptr;
    if (!Record(hdc, d, META_POLYPOLYGON, p))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& q) {
        PrepareShape(*d, q);
        // The polygons go into one path so that the fill rule sees them together: under ALTERNATE
        // a square inside another leaves a hole, which separate drawing would fill.
        QPainterPath path;
        path.setFillRule(d->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        size_t at = 0;
        for (int32_t c : counts) {
            QPolygon poly = DevPolygon(d->st, points.subspan(at, static_cast<size_t>(c)));
            poly << poly.first();
            path.addPolygon(poly);
            at += static_cast<size_t>(c);
        }
        q.drawPath(path);
    });
}

namespace {

// One pixel, set as it is (mixed false) or drawn in the DC's mix mode.
COLORREF PixelOn(HDC hdc, int x, int y, COLORREF colour, bool mixed)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return CLR_INVALID;
    if (d->kind == DcKind::Recorder)
        Emit(*d, META_SETPIXEL, Params().w32(colour & 0xFFFFFF).w16(y).w16(x).b);
    if (d->kind == DcKind::Recorder)
        return colour;
    const QPoint at = Dev(d->st, x, y);
    if (d->kind == DcKind::Memory && !d->pathOpen) {
        // Tested here because the result has to say whether the pixel was set; the painter would
        // drop it without a word.
        if (d->st.clip && !d->st.clip->contains(at))
            return CLR_INVALID;
        if (mixed && d->st.rop2 == R2_NOP)
            return colour & 0xFFFFFF;
        if (QPainter* p = OpenPainterFor(*d, mixed)) {
            OpenPainter& o = Open();
            // A run of pixels in one colour sets the pen once. The flag tells LineFrom that its
            // own pen is gone, so the next line sets it again.
            if (!o.pixelPen || o.pixel != (colour & 0xFFFFFF)) {
                p->setPen(Colour(colour));
                o.pixelPen = true;
                o.pixel = colour & 0xFFFFFF;
                o.pen = 0;
            }
            p->drawPoint(at);
            return colour & 0xFFFFFF;
        }
    }
    // For painter DCs, or when no shared painter could be had. The flag is set from inside the
    // drawing, so it stays false both when the point is clipped and when Paint does not run it.
    bool inside = false;
    Paint(
        *d,
        [&](QPainter& p) {
            if (!d->st.clip || d->st.clip->contains(at)) {
                p.setPen(Colour(colour));
                p.drawPoint(at);
                inside = true;
            }
        },
        mixed);
    return inside ? (colour & 0xFFFFFF) : CLR_INVALID;
}

} // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    return PixelOn(hdc, x, y, colour, false);
}

bool SetPixelMixed(HDC hdc, int x, int y, COLORREF colour)
{
    return PixelOn(hdc, x, y, colour, true) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* d = FindDc(hdc);
    const QImage* img = d ? Surface(*d) : nullptr;
    if (!img)
        return CLR_INVALID;
    // The overlay is XORed in, so a window reads as it is shown, marks included. A point outside
    // the image gives CLR_INVALID; the clip is not consulted for reading.
    const QPoint at = Dev(d->st, x, y);
    if (!img->valid(at))
        return CLR_INVALID;
    QRgb c = img->pixel(at);
    if (d->overlay && d->overlay->valid(at))
        c ^= d->overlay->pixel(at);
    return ColourRef(c);
}

bool PatBlt(HDC hdc, int x, int y, int width, int height, uint32_t rop)
{
    Dc* d = nullptr;
    if (!Record(hdc, d, META_PATBLT, Params().w32(rop).w16(height).w16(width).w16(y).w16(x)))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    // Painted with mixed false: the raster code alone decides how pixels combine, and the DC's
    // ROP2 does not count. A negative width or height is put right by DevRect.
    return Paint(*d, [&](QPainter& p) {
        const QRect r = DevRect(d->st, x, y, x + width, y + height);
        switch (rop) {
        case BLACKNESS: p.fillRect(r, Qt::black); break;
        case WHITENESS: p.fillRect(r, Qt::white); break;
        // The operation looks at the destination alone, so the black passed to fillRect has no
        // effect on the result.
        case DSTINVERT:
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
            p.fillRect(r, Qt::black);
            break;
        case PATINVERT:
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(r, BrushOf(*d));
            break;
        default: p.fillRect(r, BrushOf(*d)); break;
        }
    }, false);
}

namespace {

// Draws text at a logical point by the DC's alignment, font and colours,
// or adds its outlines to the path the DC is making; textPen, when given,
// replaces the text colour.
void PaintText(Dc& d, QPainter* painter, int x, int y, std::string_view bytes, std::span<const int32_t> dx,
               uint32_t options, const Rect* rect, const QPen* textPen = nullptr)
{
    // The painter may be null just while a path is being made; the empty painter below exists to
    // bind the reference and is not drawn with in that case.
    QPainterPath* path = d.pathOpen && d.path ? &*d.path : nullptr;
    QPainter none;
    QPainter& p = painter ? *painter : none;
    const Object* fo = FindObject(d.st.font);
    const LogFont lf = fo && fo->kind == ObjKind::Font ? fo->font : LogFont{};
    const QFont font = FontOf(d, lf);
    const QString text = rt::CodePage::Get(CodePageOfCharset(lf.charSet)).BytesToText(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const Scale k = ScaleOf(d.st);
    if (rect && !path) {
        const QRect r = DevRect(d.st, rect->left, rect->top, rect->right, rect->bottom);
        // Opaque fills the rectangle with the background colour, whatever the length of the text.
        // Clipping is intersected with the clip in force and lasts until Paint is done with its
        // painter.
        if (options & ETO_OPAQUE)
            p.fillRect(r, Colour(d.st.bkColour));
        if (options & ETO_CLIPPED)
            p.setClipRect(r, Qt::IntersectClip);
    }
    if (!path)
        p.setFont(font);
    const QFontMetricsF fm(font);
    double advance = 0;
    std::vector<double> steps;
    // The distance from one character to the next, in pixels. Given distances are logical and are
    // scaled; characters beyond the end of dx take the font's own width. With dx of 10 and 12 and
    // three characters, the third is measured.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double step = static_cast<size_t>(i) < dx.size() ? std::abs(dx[static_cast<size_t>(i)] * k.sx)
                                                                  : fm.horizontalAdvance(text[i]);
        steps.push_back(step);
        advance += step;
    }
    const bool useCurrent = d.st.textAlign & TA_UPDATECP;
    const QPointF at = useCurrent ? DevF(d.st, d.st.current.x, d.st.current.y) : DevF(d.st, x, y);
    // The horizontal alignment is kept in the bits masked by 6. The text starts at the point, half
    // its width before it or its whole width before it.
    double ox = 0;
    switch (d.st.textAlign & 6) {
    case TA_CENTER: ox = -advance / 2; break;
    case TA_RIGHT: ox = -advance; break;
    default: break;
    }
    // Qt places text by its baseline, so this is how far the baseline lies below the given point:
    // the ascent for top alignment, nothing for baseline, minus the descent for bottom.
    // TA_BASELINE contains the TA_BOTTOM bit and has to be tested first, with all its bits.
    double oy = fm.ascent();
    if ((d.st.textAlign & TA_BASELINE) == TA_BASELINE)
        oy = 0;
    else if (d.st.textAlign & TA_BOTTOM)
        oy = -fm.descent();
    if (path) {
        QTransform t;
        t.translate(at.x(), at.y());
        // Escapement counts tenths of a degree anticlockwise, Qt turns clockwise in whole ones:
        // 900 becomes -90. The rotation is about the given point, so alignment offsets turn with
        // the text.
        if (lf.escapement)
            t.rotate(-lf.escapement / 10.0);
        double cx = ox;
        for (qsizetype i = 0; i < text.size(); ++i) {
            QPainterPath glyph;
            glyph.addText(QPointF(cx, oy), font, QString(text[i]));
            path->addPath(t.map(glyph));
            cx += steps[static_cast<size_t>(i)];
        }
    } else {
        p.save();
        p.translate(at);
        if (lf.escapement)
            p.rotate(-lf.escapement / 10.0);
        // In opaque mode the text's own cell is filled behind it, unless an opaque rectangle was
        // asked for.
        if (d.st.bkMode == OPAQUE && !(options & ETO_OPAQUE))
            p.fillRect(QRectF(ox, oy - fm.ascent(), advance, fm.height()), Colour(d.st.bkColour));
        p.setPen(textPen ? *textPen : QPen(Colour(d.st.textColour)));
        double cx = ox;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Drawn one by one so that the steps computed above hold; a whole string would be
            // spaced by Qt.
            p.drawText(QPointF(cx, oy), QString(text[i]));
            cx += steps[static_cast<size_t>(i)];
        }
        p.restore();
    }
    // With TA_UPDATECP, left-aligned text moves the current point past its end, converted back to
    // logical units: 60 pixels at a scale of 2 move it by 30.
    if (useCurrent && (d.st.textAlign & 6) == TA_LEFT && k.sx != 0)
        d.st.current.x += static_cast<int32_t>(std::lround(advance / k.sx));
}

} // namespace

bool TextOutA(HDC hdc, int x, int y, std::string_view text)
{
    if (text.size() > 32767)
        return false;
    Params p;
    p.w16(static_cast<int>(text.size()));
    p.bytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    p.w16(y).w16(x);
    Dc* d = FindDc(hdc);
    // With a path open the text goes into it as outlines and returns before Record, so a metafile
    // gets no record of it.
    if (d && d->pathOpen) {
        PaintText(*d, nullptr, x, y, text, {}, 0, nullptr);
        return true;
    }
    if (!Record(hdc, d, META_TEXTOUT, p))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& q) { PaintText(*d, &q, x, y, text, {}, 0, nullptr); });
}

bool ExtTextOutA(HDC hdc, int x, int y, uint32_t options, const Rect* rect, std::string_view text,
                 std::span<const int32_t> dx)
{
    if (text.size() > 32767)
        return false;
    Params p;
    p.w16(y).w16(x).w16(static_cast<int>(text.size())).w16(static_cast<int>(options & 0xFFFF));
    // The rectangle is in the record only when an option makes use of it; a reader can tell from
    // the options whether to expect it.
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED)))
        p.w16(rect->left).w16(rect->top).w16(rect->right).w16(rect->bottom);
    p.bytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    // The record has one distance for each byte of text, so a shorter list is filled up with
    // zeros.
    if (!dx.empty())
        for (size_t i = 0; i < text.size(); ++i)
            p.w16(i < dx.size() ? dx[i] : 0);
    const Rect* r = rect && (options & (ETO_OPAQUE | ETO_CLIPPED)) ? rect : nullptr;
    Dc* d = FindDc(hdc);
    if (d && d->pathOpen) {
        PaintText(*d, nullptr, x, y, text, dx, options, r);
        return true;
    }
    if (!Record(hdc, d, META_EXTTEXTOUT, p))
        return false;
    if (d->kind == DcKind::Recorder)
        return true;
    return Paint(*d, [&](QPainter& q) { PaintText(*d, &q, x, y, text, dx, options, r); });
}

// ---- Blits -------------------------------------------------------------------------------------

namespace {

// Draws an image's part onto a logical box of a raster DC.
bool BlitImage(Dc& d, int x, int y, int width, int height, const QImage& src, QRect part, uint32_t rop)
{
    // Both corners are mapped, so a negative size or an upward y axis shows as a corner that has
    // changed sides, and the image is mirrored to match.
    const QPoint a = Dev(d.st, x, y), b = Dev(d.st, x + width, y + height);
    const bool mirrorX = b.x() < a.x(), mirrorY = b.y() < a.y();
    const QRect target(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                       QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    // A part copied one to one onto another image (a back buffer shown in
    // its window) is drawn straight from its source: a copy of the part
    // first would cost a fresh image of that size for every blit. A blit
    // within one image, mirrored or stretched, or onto a painter that may
    // scale it, draws from a copy.
    const bool direct = !mirrorX && !mirrorY && target.size() == part.size() && d.kind != DcKind::Painter;
    QImage piece;
    if (!direct) {
        piece = src.copy(part);
        if (piece.isNull())
            return false;
        if (mirrorX || mirrorY)
            piece = piece.mirrored(mirrorX, mirrorY);
    }
    if (target.isEmpty())
        return true;
    return Paint(
        d,
        [&](QPainter& p) {
            // Stretched images are smoothed in HALFTONE mode alone; other modes take the nearest
            // pixel.
            p.setRenderHint(QPainter::SmoothPixmapTransform, d.st.stretchMode == HALFTONE);
            p.setCompositionMode(RopMode(rop));
            const QPaintDevice* device = p.device();
            // Compares the pixel memory, not the QImage objects, to find out that source and
            // destination are the same. Then an overlapping move would read pixels it had just
            // written, so a copy of the part is taken.
            const bool sameImage = device && device->devType() == QInternal::Image &&
                                   static_cast<const QImage*>(device)->constBits() == src.constBits();
            if (!direct)
                p.drawImage(target, piece);
            else if (sameImage)
                p.drawImage(target, src.copy(part));
            else
                p.drawImage(target.topLeft(), src, part);
        },
        false);
}

bool RecordDib(Dc& d, int x, int y, int width, int height, const std::vector<uint8_t>& dib, int srcW, int srcH,
               int xSrc, int ySrc, uint32_t rop)
{
    Params p;
    p.w32(rop).w16(0).w16(srcH).w16(srcW).w16(ySrc).w16(xSrc).w16(height).w16(width).w16(y).w16(x);
    p.bytes(dib);
    Emit(d, META_STRETCHDIB, p.b);
    return true;
}

} // namespace

// The way into the drawing of images shared by StretchBlt and StretchDIBits. A metafile gets a DIB
// holding just the part in use, so the source position in its record is 0, 0. A part wholly
// outside the image draws nothing and returns false.
bool detail::DrawImagePart(Dc& d, int x, int y, int width, int height, const QImage& image, QRect part,
                           uint32_t rop)
{
    part = part.intersected(image.rect());
    if (part.isEmpty())
        return false;
    if (d.kind == DcKind::Recorder)
        return RecordDib(d, x, y, width, height, ImageToDib(image.copy(part)), part.width(), part.height(), 0, 0,
                         rop);
    return BlitImage(d, x, y, width, height, image, part, rop);
}

namespace {

// A part shrunk to w x h (neither above the part's size) the way the two
// monochrome stretch modes shrink: each destination pixel is the bitwise
// AND (BLACKONWHITE: dark wins) or OR (WHITEONBLACK: light wins) of the
// source pixels that fall on it, so thin lines survive the shrinking.
QImage StretchCombined(const QImage& part, int w, int h, bool andMode)
{
    const QImage in = part.convertToFormat(QImage::Format_ARGB32);
    QImage out(w, h, QImage::Format_ARGB32);
    for (int dy = 0; dy < h; ++dy) {
        // The source rows are shared out without gaps or overlap: 10 rows on 4 lines give rows
        // 0-1, 2-4, 5-6 and 7-9. The max guarantees each line at least one row, and the products
        // are formed in 64 bits.
        const int y0 = static_cast<int>(int64_t(dy) * in.height() / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(int64_t(dy + 1) * in.height() / h));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(dy));
        for (int dx = 0; dx < w; ++dx) {
            const int x0 = static_cast<int>(int64_t(dx) * in.width() / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(int64_t(dx + 1) * in.width() / w));
            // Starts from the value that leaves the first pixel unchanged: all ones for AND, zero
            // for OR.
            QRgb acc = andMode ? 0xFFFFFFFFu : 0u;
            for (int yy = y0; yy < y1; ++yy) {
                const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(yy));
                for (int xx = x0; xx < x1; ++xx)
                    acc = andMode ? (acc & src[xx]) : (acc | src[xx]);
            }
            line[dx] = acc;
        }
    }
    return out;
}

} // namespace

bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                uint32_t rop)
{
    Dc* d = FindDc(dst);
    Dc* s = FindDc(src);
    // The source must be a memory DC with a bitmap. It is its bare surface that is copied, without
    // the marks on a window's overlay.
    const QImage* img = s ? Surface(*s) : nullptr;
    if (!d || !img)
        return false;
    // The source box goes through the source DC's own mapping, independent of the destination's,
    // and is cut to what the image has.
    const QPoint a = Dev(s->st, xSrc, ySrc), b = Dev(s->st, xSrc + wSrc, ySrc + hSrc);
    const QRect part = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())))
                           .intersected(img->rect());
    const int mode = d->st.stretchMode;
    if ((mode == BLACKONWHITE || mode == WHITEONBLACK) && d->kind != DcKind::Recorder && !part.isEmpty()) {
        // Shrinking combines the pixels that meet; enlarging copies the
        // nearest ones, as every other mode but HALFTONE does.
        const QPoint ta = Dev(d->st, x, y), tb = Dev(d->st, x + width, y + height);
        const int tw = std::abs(tb.x() - ta.x()), th = std::abs(tb.y() - ta.y());
        if (tw > 0 && th > 0 && (tw < part.width() || th < part.height())) {
            // Only an axis that shrinks is combined. A part of 100 by 10 for a box of 50 by 20
            // becomes 50 by 10 here, and the height is then enlarged by the ordinary drawing.
            const QImage small = StretchCombined(img->copy(part), std::min(tw, part.width()),
                                                 std::min(th, part.height()), mode == BLACKONWHITE);
            return DrawImagePart(*d, x, y, width, height, small, small.rect(), rop);
        }
    }
    return DrawImagePart(*d, x, y, width, height, *img, part, rop);
}

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, uint32_t rop)
{
    return StretchBlt(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

bool StretchDIBits(HDC dst, int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc,
                   std::span<const uint8_t> bits, const BitmapInfo& info, uint32_t rop)
{
    Dc* d = FindDc(dst);
    QImage img;
    if (!d || !DibToImage(info, bits, img))
        return false;
    // DIB rows count from the bottom unless they run top-down.
    const int top = info.height < 0 ? ySrc : img.height() - ySrc - hSrc;
    return DrawImagePart(*d, x, y, width, height, img, QRect(xSrc, top, wSrc, hSrc), rop);
}

} // namespace gdi

// ---- Objects and state added for the drawing control ------------------------------------------

namespace gdi {

HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, std::span<const uint8_t> bits)
{
    if (planes != 1 || bitsPerPixel != 1 || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return 0;
    // Rows here are rounded to 16 bits, not to 32 as in a DIB, and run from the top: a width of 17
    // takes 4 bytes.
    const size_t row = static_cast<size_t>((width + 15) / 16) * 2;
    if (bits.size() < row * static_cast<size_t>(height))
        return 0;
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uint8_t* src = bits.data() + row * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x)
            line[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    Object o;
    o.kind = ObjKind::Bitmap;
    // The pixels are stored at 32 bits like others, white for set bits and black for clear ones.
    // This mark is what lets BrushOf give them the DC's colours and GetObject report one bit a
    // pixel.
    o.mono = true;
    o.image = std::make_shared<QImage>(std::move(img));
    return AddObject(std::move(o));
}

HGDIOBJ CreatePatternBrush(HBITMAP bitmap)
{
    const Object* b = FindObject(bitmap);
    if (!b || b->kind != ObjKind::Bitmap || !b->image || b->image->isNull())
        return 0;
    Object o;
    o.kind = ObjKind::Brush;
    o.style = BS_PATTERN;
    o.mono = b->mono;
    // The brush has an image of its own, so drawing on the bitmap or deleting it afterwards does
    // not change the brush.
    o.image = std::make_shared<QImage>(*b->image);
    return AddObject(std::move(o));
}

HGDIOBJ GetCurrentObject(HDC hdc, int type)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return 0;
    switch (type) {
    case OBJ_PEN: return d->st.pen;
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_FONT: return d->st.font;
    case OBJ_BITMAP: return d->kind == DcKind::Memory ? d->st.bitmap : 0;
    default: return 0;
    }
}

int GetObject(HGDIOBJ object, Bitmap& out)
{
    const Object* o = FindObject(object);
    if (!o || o->kind != ObjKind::Bitmap || !o->image)
        return 0;
    out = Bitmap{};
    out.width = o->image->width();
    out.height = o->image->height();
    out.bitsPixel = o->mono ? 1 : 32;
    // Reported as the caller sees the bitmap, not as it is stored: 17 pixels take 4 bytes a row
    // when monochrome, 68 otherwise.
    out.widthBytes = o->mono ? (out.width + 15) / 16 * 2 : out.width * 4;
    return 24;
}

int GetObject(HGDIOBJ object, LogPen& out)
{
    const Object* o = FindObject(object);
    if (!o || o->kind != ObjKind::Pen)
        return 0;
    out = {o->style, o->width, o->colour};
    return 16;
}

int GetBkMode(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d ? d->st.bkMode : 0;
}

COLORREF GetTextColor(HDC hdc)
{
    Dc* d = FindDc(hdc);
    return d ? d->st.textColour : CLR_INVALID;
}

int GetROP2(HDC hdc)
{
    // Asking for the mix mode leaves the waiting lines alone, so a program that does so between
    // two lines does not break up the run.
    Dc* d = FindDcInRun(hdc);
    return d ? d->st.rop2 : 0;
}

COLORREF GetNearestColor(HDC hdc, COLORREF colour)
{
    // With 24-bit colour any colour is its own nearest, so just the top byte is dropped.
    return FindDcInRun(hdc) ? (colour & 0xFFFFFF) : CLR_INVALID;
}

bool SetPixelV(HDC hdc, int x, int y, COLORREF colour)
{
    return SetPixel(hdc, x, y, colour) != CLR_INVALID;
}

// ---- Regions ----------------------------------------------------------------------------------

namespace {

// Answers null for handles of another kind as well as unknown ones, so callers need a single test.
Object* RegionObject(HRGN h)
{
    Object* o = FindObject(h);
    return o && o->kind == ObjKind::Region ? o : nullptr;
}

HRGN AddRegion(QRegion r)
{
    Object o;
    o.kind = ObjKind::Region;
    o.region = std::move(r);
    return AddObject(std::move(o));
}

int KindOf(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners may come in any order. Equal edges give an empty region, which still has a handle
    // and can be used as the target of CombineRgn.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return AddRegion(QRegion(left, top, right - left, bottom - top));
}

HRGN CreatePolygonRgn(std::span<const Point> points, int fillMode)
{
    if (points.size() < 2)
        return 0;
    QPolygon poly;
    poly.reserve(static_cast<int>(points.size()));
    for (const Point& p : points)
        poly << QPoint(p.x, p.y);
    return AddRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode)
{
    Object* od = RegionObject(dst);
    const Object* oa = RegionObject(a);
    // RGN_COPY does not use b, so its handle may be anything; it is pointed at a to pass the test
    // below.
    const Object* ob = mode == RGN_COPY ? oa : RegionObject(b);
    if (!od || !oa || !ob)
        return RGN_ERROR;
    // Built apart from the target, so that dst may be the same region as a or b. An unknown mode
    // returns before the target is touched.
    QRegion r;
    switch (mode) {
    case RGN_AND: r = oa->region.intersected(ob->region); break;
    case RGN_OR: r = oa->region.united(ob->region); break;
    case RGN_XOR: r = oa->region.xored(ob->region); break;
    case RGN_DIFF: r = oa->region.subtracted(ob->region); break;
    case RGN_COPY: r = oa->region; break;
    default: return RGN_ERROR;
    }
    od->region = std::move(r);
    return KindOf(od->region);
}

bool PtInRegion(HRGN region, int x, int y)
{
    const Object* o = RegionObject(region);
    return o && o->region.contains(QPoint(x, y));
}

std::vector<Rect> RegionRects(HRGN region)
{
    std::vector<Rect> out;
    // Qt's right and bottom name the last pixel inside, hence the 1 added: a rectangle at 0 of
    // width 10 has right() 9 and is given out as 0 to 10.
    if (const Object* o = RegionObject(region))
        for (const QRect& r : o->region)
            out.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return out;
}

namespace {

// The metafile record of a region object: a 22-byte head (chain link 0,
// object type 6, object count 0, the object's size in bytes, the number of
// scans, the most coordinates in one scan, the bounding box left, top,
// right, bottom), then one scan per band of rows: its coordinate count, its
// top and bottom, the left-right pairs of its spans and the count again.
// Right and bottom are excluded, as in every region.
std::vector<uint8_t> RegionParams(const QRegion& region)
{
    struct Band {
        int top, bottom;
        std::vector<int> xs;
    };
    std::vector<Band> bands;
    for (const QRect& r : region) {
        const int top = r.top(), bottom = r.top() + r.height();
        // Qt hands out the rectangles from the top down, and those side by side share top and
        // bottom, so comparing with the last band is enough to group them.
        if (bands.empty() || bands.back().top != top || bands.back().bottom != bottom)
            bands.push_back({top, bottom, {}});
        bands.back().xs.push_back(r.left());
        bands.back().xs.push_back(r.left() + r.width());
    }
    size_t size = 22, widest = 0;
    for (const Band& b : bands) {
        // Four words besides the coordinates: the count twice, top and bottom. One band with two
        // spans has 4 coordinates and takes 16 bytes, which makes 38 with the head.
        size += 8 + 2 * b.xs.size();
        widest = std::max(widest, b.xs.size());
    }
    const QRect box = region.boundingRect();
    Params p;
    // The size field has 16 bits; a larger region keeps its scans and its
    // record size, which is what readers walk by.
    p.w16(0).w16(6).w32(0).w16(static_cast<int>(std::min<size_t>(size, 0x7FFF)));
    p.w16(static_cast<int>(std::min<size_t>(bands.size(), 0x7FFF))).w16(static_cast<int>(widest));
    p.w16(box.left()).w16(box.top()).w16(box.left() + box.width()).w16(box.top() + box.height());
    for (size_t i = 0; i < bands.size() && i < 0x7FFF; ++i) {
        const Band& b = bands[i];
        p.w16(static_cast<int>(b.xs.size())).w16(b.top).w16(b.bottom);
        for (int x : b.xs)
            p.w16(x);
        p.w16(static_cast<int>(b.xs.size()));
    }
    return p.b;
}

// Records the region as the clip: created in a free slot of the object
// table, selected, and deleted at once (the DC keeps a copy, as it does of
// every clip region).
void RecordClip(Dc& d, const QRegion& region)
{
    Recorder& r = *d.rec;
    // The lowest free place, as in SelectObject, because a player will put the region there.
    auto it = std::find(r.table.begin(), r.table.end(), HGDIOBJ{0});
    if (it == r.table.end()) {
        r.table.push_back(0);
        it = r.table.end() - 1;
    }
    const int slot = static_cast<int>(it - r.table.begin());
    *it = -1;                            // taken until the delete below
    Emit(d, META_CREATEREGION, RegionParams(region));
    Emit(d, META_SELECTCLIPREGION, Params().w16(slot).b);
    Emit(d, META_DELETEOBJECT, Params().w16(slot).b);
    r.table[static_cast<size_t>(slot)] = 0;
}

} // namespace

QRegion detail::RegionOfRects(std::vector<QRect> rects)
{
    // United pairwise, so that many rectangles in any order cost n log n.
    std::vector<QRegion> parts;
    parts.reserve(rects.size());
    for (const QRect& r : rects)
        if (!r.isEmpty())
            parts.emplace_back(r);
    // Each round halves the number of parts, and an odd one moves on unchanged: 5 become 3, then
    // 2, then 1.
    while (parts.size() > 1) {
        std::vector<QRegion> next;
        next.reserve(parts.size() / 2 + 1);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return parts.empty() ? QRegion() : parts.front();
}

// Selects a region given in logical units: it is mapped to device pixels first, where
// SelectClipRgn takes the coordinates as they are. On a metafile DC the two are the same, since
// its clip stays logical.
int detail::SelectLogicalClip(HDC hdc, HRGN region)
{
    Dc* d = FindDc(hdc);
    const Object* o = RegionObject(region);
    if (!d || !o)
        return RGN_ERROR;
    if (d->kind == DcKind::Recorder)
        return SelectClipRgn(hdc, region);
    // A metafile selects the same few regions again and again (a clip for
    // each part of a drawing): the regions mapped last are kept with the
    // mapping they went through.
    struct Mapped {
        QRegion logical, device;
        int mapMode = 0;
        Point windowOrg, viewportOrg;
        Size windowExt, viewportExt;
        bool used = false;
    };
    thread_local std::array<Mapped, 4> mappedLast;
    thread_local size_t mappedNext = 0;
    const State& st = d->st;
    // The numbers are compared before the regions, which may hold many rectangles. The region is
    // compared by its content and not by handle, so one changed by CombineRgn is not taken for the
    // old one.
    for (const Mapped& m : mappedLast)
        if (m.used && m.mapMode == st.mapMode && m.windowOrg.x == st.windowOrg.x && m.windowOrg.y == st.windowOrg.y &&
            m.viewportOrg.x == st.viewportOrg.x && m.viewportOrg.y == st.viewportOrg.y &&
            m.windowExt.cx == st.windowExt.cx && m.windowExt.cy == st.windowExt.cy &&
            m.viewportExt.cx == st.viewportExt.cx && m.viewportExt.cy == st.viewportExt.cy && m.logical == o->region) {
            d->st.clip = m.device;
            return KindOf(*d->st.clip);
        }
    // Each rectangle through the DC's mapping, kept well inside the range
    // of device coordinates whatever the mapping.
    auto dev = [&](double x, double y) {
        const QPointF p = DevF(d->st, x, y);
        constexpr double limit = 1 << 29;
        return QPoint(static_cast<int>(std::lround(std::clamp(p.x(), -limit, limit))),
                      static_cast<int>(std::lround(std::clamp(p.y(), -limit, limit))));
    };
    std::vector<QRect> rects;
    for (const QRect& r : o->region) {
        // Mapping may flip an axis, so the corners are put in order again. Rectangles that shrink
        // to nothing are dropped by RegionOfRects.
        const QPoint a = dev(r.left(), r.top()), b = dev(r.left() + r.width(), r.top() + r.height());
        rects.emplace_back(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    }
    d->st.clip = RegionOfRects(std::move(rects));
    // The four places are used in turn, so the fifth mapping replaces the first.
    Mapped& m = mappedLast[mappedNext++ % mappedLast.size()];
    m = {o->region, *d->st.clip, st.mapMode, st.windowOrg, st.viewportOrg, st.windowExt, st.viewportExt, true};
    return KindOf(*d->st.clip);
}

// Takes the coordinates unmapped: device pixels on a drawing DC, logical units on a metafile DC.
// Region 0 removes the clip and reports SIMPLEREGION. The DC keeps a copy, so the region may be
// changed or deleted afterwards.
int SelectClipRgn(HDC hdc, HRGN region)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return RGN_ERROR;
    const Object* o = region == 0 ? nullptr : RegionObject(region);
    if (region != 0 && !o)
        return RGN_ERROR;
    const std::optional<QRegion> clip = o ? std::optional<QRegion>(o->region) : std::nullopt;
    detail::SetClip(*d, clip);
    return clip ? KindOf(*clip) : SIMPLEREGION;
}

void detail::SetClip(Dc& d, const std::optional<QRegion>& clip)
{
    // A metafile has no record that removes the clip: it gets one that
    // covers every coordinate it can hold. Its DC keeps the clip in its
    // logical units, for the fills recorded under it.
    if (d.kind == DcKind::Recorder)
        RecordClip(d, clip ? *clip : QRegion(-32768, -32768, 65535, 65535));
    // On a drawing DC this is all there is to do: the painters read the clip at the next drawing.
    d.st.clip = clip;
}

bool PaintRgn(HDC hdc, HRGN region)
{
    Dc* d = FindDc(hdc);
    const Object* o = RegionObject(region);
    if (!d || !o)
        return false;
    if (d->kind == DcKind::Recorder) {
        // Recorded as the rectangles of the region, filled with the brush.
        for (const QRect& r : o->region)
            PatBlt(hdc, r.left(), r.top(), r.width(), r.height(), PATCOPY);
        return true;
    }
    const QRegion rgn = o->region;
    // The region's rectangles are filled as device pixels, without mapping, and in the DC's mix
    // mode, unlike FillRect, which ignores it.
    return Paint(*d, [&](QPainter& p) {
        const QBrush brush = BrushOf(*d);
        p.setBackgroundMode(d->st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(Colour(d->st.bkColour));
        for (const QRect& r : rgn)
            p.fillRect(r, brush);
    });
}

namespace {

// A fill under a clip region is recorded as the area it covers, outlined
// (polygons without a pen): readers that ignore clip regions or PatBlt
// still show it where it belongs. False when the outlines have more
// corners than a record holds; the caller then records the rectangle and
// relies on the recorded clip.
bool RecordClippedFill(HDC hdc, const QRegion& area, HGDIOBJ brush)
{
    // An empty area means the fill is wholly clipped away: it counts as recorded, with nothing
    // written.
    if (area.isEmpty())
        return true;
    QPainterPath path;
    path.addRegion(area);
    std::vector<Point> pts;
    std::vector<int32_t> counts;
    for (const QPolygonF& outline : path.simplified().toSubpathPolygons()) {
        // Outlines come closed, with the first corner repeated at the end, while a metafile
        // polygon closes itself. The repeat is dropped, and what has fewer than three corners then
        // covers no area.
        qsizetype n = outline.size();
        if (n > 1 && outline.first() == outline.last())
            --n;
        if (n < 3)
            continue;
        for (qsizetype i = 0; i < n; ++i)
            pts.push_back({static_cast<int32_t>(std::lround(outline[i].x())),
                           static_cast<int32_t>(std::lround(outline[i].y()))});
        counts.push_back(static_cast<int32_t>(n));
        if (pts.size() > 32767)
            return false;
    }
    if (counts.empty())
        return true;
    // The fill is recorded as a polygon of the DC, so its brush, pen and fill mode are borrowed
    // and put back afterwards. ALTERNATE keeps holes in the area open.
    const HGDIOBJ oldBrush = SelectObject(hdc, brush);
    const HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    const int oldMode = SetPolyFillMode(hdc, ALTERNATE);
    const bool ok = PolyPolygon(hdc, pts, counts);
    SetPolyFillMode(hdc, oldMode);
    // On a metafile DC with nothing selected, SelectObject answers with the new object itself.
    // Such an answer is no earlier selection and is not restored.
    for (HGDIOBJ old : {oldPen, oldBrush})
        if (old && old != GetStockObject(NULL_PEN) && old != brush)
            SelectObject(hdc, old);
    return ok;
}

} // namespace

bool FillRect(HDC hdc, const Rect& rect, HGDIOBJ brush)
{
    Dc* d = FindDc(hdc);
    const Object* o = FindObject(brush);
    if (!d || !o || o->kind != ObjKind::Brush)
        return false;
    if (d->kind == DcKind::Recorder) {
        // The clip of a metafile DC is in logical units, like the rectangle, so the two can be
        // intersected directly.
        if (d->st.clip) {
            const QRect box(QPoint(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom)),
                            QSize(std::abs(rect.right - rect.left), std::abs(rect.bottom - rect.top)));
            if (RecordClippedFill(hdc, d->st.clip->intersected(box), brush))
                return true;
        }
        const HGDIOBJ old = SelectObject(hdc, brush);
        const bool ok = PatBlt(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
        if (old && old != brush)
            SelectObject(hdc, old);
        return ok;
    }
    return Paint(
        *d,
        [&](QPainter& p) {
            p.setBackgroundMode(d->st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
            p.setBackground(Colour(d->st.bkColour));
            // The brush is used without being selected, so the DC's own stays in place; a
            // monochrome pattern still takes the DC's colours.
            p.fillRect(DevRect(d->st, rect.left, rect.top, rect.right, rect.bottom), BrushOf(*d, brush));
        },
        false);
}

// ---- Paths ------------------------------------------------------------------------------------

bool BeginPath(HDC hdc)
{
    // Drops a path made earlier and starts an empty one. While it is open, polygons and text on
    // the DC are collected in it, and Paint refuses to draw.
    Dc* d = FindDc(hdc);
    if (!d)
        return false;
    d->pathOpen = true;
    d->path = QPainterPath();
    return true;
}

bool EndPath(HDC hdc)
{
    Dc* d = FindDc(hdc);
    if (!d || !d->pathOpen)
        return false;
    d->pathOpen = false;
    return true;
}

HRGN PathToRegion(HDC hdc)
{
    Dc* d = FindDc(hdc);
    // The path must have been ended with EndPath first. It is used up here: a second call finds
    // none and returns 0.
    if (!d || d->pathOpen || !d->path)
        return 0;
    QRegion r;
    // XOR lets overlapping polygons cancel, so an inner outline leaves a hole. The path was
    // collected in device pixels, and so is the region.
    for (const QPolygonF& poly : d->path->toFillPolygons())
        r = r.xored(QRegion(poly.toPolygon(), Qt::OddEvenFill));
    d->path.reset();
    return AddRegion(std::move(r));
}

// ---- Text ---------------------------------------------------------------------------------------

void SetDefaultCodePage(int codePage)
{
    defaultCodePage = codePage;
}

int DefaultCodePage()
{
    return defaultCodePage;
}

namespace {

struct TextMetrics {
    QFont font;
    double lineHeight = 0;               // logical units
    double scaleX = 1;
    const rt::CodePage* page = nullptr;
    double Width(std::string_view bytes) const
    {
        const QString t = page->BytesToText(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        // Measured in pixels at the DC's scale and divided back, so the result compares directly
        // with logical widths. A scale of zero counts as 1.
        return QFontMetricsF(font).horizontalAdvance(t) / (scaleX ? std::abs(scaleX) : 1.0);
    }
};

TextMetrics MetricsOf(Dc& d)
{
    // Builds the font as PaintText does, so that the widths used for breaking lines are those of
    // the text drawn.
    const Object* fo = FindObject(d.st.font);
    const LogFont lf = fo && fo->kind == ObjKind::Font ? fo->font : LogFont{};
    TextMetrics m;
    m.font = FontOf(d, lf);
    const Scale k = ScaleOf(d.st);
    m.scaleX = k.sx;
    m.lineHeight = QFontMetricsF(m.font).height() / (k.sy ? std::abs(k.sy) : 1.0);
    m.page = &rt::CodePage::Get(CodePageOfCharset(lf.charSet));
    return m;
}

// The lines of a DrawText call: broken at line feeds (a carriage return
// before one is dropped) and, with word breaks, at blanks to fit the width.
std::vector<std::string> TextLines(std::string_view text, uint32_t format, const TextMetrics& m, double width)
{
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        std::string one;
        // Line ends vanish without a blank in their place: "a", a line feed and "b" become "ab".
        for (char c : text)
            if (c != '\r' && c != '\n')
                one += c;
        paragraphs.push_back(std::move(one));
    } else {
        std::string cur;
        for (char c : text) {
            if (c == '\n') {
                if (!cur.empty() && cur.back() == '\r')
                    cur.pop_back();
                paragraphs.push_back(std::move(cur));
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.empty() && cur.back() == '\r')
            cur.pop_back();
        // Whatever follows the last line feed is a line too, even when empty, so text ending in
        // one has an empty last line and empty text has one line.
        paragraphs.push_back(std::move(cur));
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE))
        return paragraphs;
    std::vector<std::string> lines;
    for (const std::string& para : paragraphs) {
        std::string line;
        size_t at = 0;
        // Words are added as long as the line fits. If "aaa bbb" fits but "aaa bbb ccc" does not,
        // the lines are "aaa bbb" and "ccc". A single word wider than the box stays whole on its
        // own line. The comparison includes the end position, so an empty paragraph still yields a
        // line; blanks at the start of a line are lost.
        while (at <= para.size()) {
            size_t end = para.find(' ', at);
            if (end == std::string::npos)
                end = para.size();
            const std::string word = para.substr(at, end - at);
            const std::string tryLine = line.empty() ? word : line + ' ' + word;
            if (!line.empty() && m.Width(tryLine) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = tryLine;
            }
            at = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

int DrawTextA(HDC hdc, std::string_view text, Rect& rect, uint32_t format)
{
    Dc* d = FindDc(hdc);
    if (!d || text.size() > 32767)
        return 0;
    const TextMetrics m = MetricsOf(*d);
    const double boxWidth = rect.right - rect.left;
    const std::vector<std::string> lines = TextLines(text, format, m, boxWidth);
    const int lineHeight = static_cast<int>(std::lround(m.lineHeight));
    const int height = lineHeight * static_cast<int>(lines.size());
    // Measuring only: right and bottom of the rectangle are set to what the text needs, and
    // nothing is drawn or recorded.
    if (format & DT_CALCRECT) {
        double widest = 0;
        for (const std::string& l : lines)
            widest = std::max(widest, m.Width(l));
        rect.right = rect.left + static_cast<int>(std::ceil(widest));
        rect.bottom = rect.top + height;
        return height;
    }
    int top = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            top = rect.bottom - lineHeight;
        else if (format & DT_VCENTER)
            top = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    }
    // The DC's own text alignment takes no part: each line from its top-left.
    const uint32_t align = d->st.textAlign;
    // Set in the state directly and not through SetTextAlign, so a metafile gets no record of the
    // change. It also switches off TA_UPDATECP, which would place the lines at the current point.
    d->st.textAlign = TA_LEFT | TA_TOP;
    const uint32_t options = (format & DT_NOCLIP) ? 0u : static_cast<uint32_t>(ETO_CLIPPED);
    bool ok = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double w = m.Width(lines[i]);
        int x = rect.left;
        // A line of 40 in a box of 100 starts 30 from the left.
        if (format & DT_CENTER)
            x = rect.left + static_cast<int>(std::lround((boxWidth - w) / 2));
        else if (format & DT_RIGHT)
            x = rect.right - static_cast<int>(std::lround(w));
        const int y = top + lineHeight * static_cast<int>(i);
        // The call stands before the && so that the remaining lines are still drawn after one has
        // failed.
        ok = ExtTextOutA(hdc, x, y, options, &rect, lines[i]) && ok;
    }
    d = FindDc(hdc);
    d->st.textAlign = align;
    // Zero reports failure, so a success returns at least 1 even when the height rounds to
    // nothing.
    return ok ? std::max(height, 1) : 0;
}

bool GrayStringA(HDC hdc, HGDIOBJ brush, std::string_view text, int x, int y, int, int)
{
    Dc* d = FindDc(hdc);
    const Object* b = FindObject(brush);
    if (!d || !b || b->kind != ObjKind::Brush || text.size() > 32767)
        return false;
    if (d->pathOpen) {
        PaintText(*d, nullptr, x, y, text, {}, 0, nullptr);
        return true;
    }
    // A metafile gets ordinary text in the brush's colour, between two records that set the text
    // colour and put it back.
    if (d->kind == DcKind::Recorder) {
        const COLORREF old = SetTextColor(hdc, b->colour);
        const bool ok = TextOutA(hdc, x, y, text);
        SetTextColor(hdc, old);
        return ok;
    }
    // Grey: the glyphs through a half-tone screen of the brush's colour.
    const QPen screen(QBrush(Colour(b->colour), Qt::Dense4Pattern), 0);
    const uint32_t align = d->st.textAlign;
    const int mode = d->st.bkMode;
    // Changed in the state for the time of the drawing, so that the text starts at its top-left
    // and no background is filled behind the screened glyphs. Both are put back whether or not it
    // was drawn.
    d->st.textAlign = TA_LEFT | TA_TOP;
    d->st.bkMode = TRANSPARENT;
    const bool ok = Paint(*d, [&](QPainter& q) { PaintText(*d, &q, x, y, text, {}, 0, nullptr, &screen); });
    d->st.textAlign = align;
    d->st.bkMode = mode;
    return ok;
}

bool GetTextExtentPoint32A(HDC hdc, std::string_view text, Size& size)
{
    Dc* d = FindDc(hdc);
    if (!d)
        return false;
    // Computed without drawing, in logical units, from the same metrics as DrawTextA; line feeds
    // are not treated as line ends here.
    const TextMetrics m = MetricsOf(*d);
    size.cx = static_cast<int32_t>(std::lround(m.Width(text)));
    size.cy = static_cast<int32_t>(std::lround(m.lineHeight));
    return true;
}

// ---- Pictures ---------------------------------------------------------------------------------

namespace {

uint16_t U16(const QByteArray& b, int at)
{
    // The bytes go through uint8_t because char may be signed, which would spread the sign into
    // the upper bits. The caller makes sure both bytes exist.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

int16_t S16(const QByteArray& b, int at)
{
    return static_cast<int16_t>(U16(b, at));
}

// A placeable metafile played at 96 dots per inch onto white.
HBITMAP PictureOfMetafile(const QByteArray& bytes, std::string* error)
{
    auto fail = [&](const char* why) -> HBITMAP {
        if (error)
            *error = why;
        return 0;
    };
    // The 22 bytes of the placeable header and the 18 of the metafile header that follows are the
    // least there can be, and cover the fixed offsets read below.
    if (bytes.size() < 22 + 18)
        return fail("Invalid picture");
    const int left = S16(bytes, 6), top = S16(bytes, 8), right = S16(bytes, 10), bottom = S16(bytes, 12);
    const int inch = U16(bytes, 14);
    if (inch == 0 || right == left || bottom == top)
        return fail("Invalid picture");
    // The box is in units of which inch make an inch: a width of 2880 at 1440 to the inch is 2
    // inches, or 192 pixels. The size is limited to 2^26 pixels before an image is made for it.
    const int64_t w = std::llround(std::abs(right - left) * 96.0 / inch);
    const int64_t h = std::llround(std::abs(bottom - top) * 96.0 / inch);
    if (w < 1 || h < 1 || w * h > (int64_t{1} << 26))
        return fail("Invalid picture");
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const HMETAFILE mf = SetMetaFileBitsEx(std::span(data + 22, static_cast<size_t>(bytes.size() - 22)));
    if (!mf)
        return fail("Invalid picture");
    const HDC dc = CreateImageDC(static_cast<int>(w), static_cast<int>(h));
    // The mode has to come first, as SetExt ignores extents in the fixed modes. Origin and extents
    // then lay the metafile's box exactly over the image.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, left, top);
    SetWindowExtEx(dc, right - left, bottom - top);
    SetViewportExtEx(dc, static_cast<int>(w), static_cast<int>(h));
    const bool played = PlayMetaFile(dc, mf);
    // The picture is copied out before the DC goes, as DeleteDC frees the bitmap it was drawn on.
    // DC and metafile are released whether or not the playing succeeded.
    const HBITMAP bmp = played ? CreateBitmapFromImage(ImageOf(dc)) : 0;
    DeleteDC(dc);
    DeleteMetaFile(mf);
    return bmp ? bmp : fail("Invalid picture");
}

// The picture in the bytes. A file cut short leaves the rows it lost
// unwritten by the reader: the picture is made and cleared before it is
// read, so those rows come out white (the first colour of a picture with a
// palette) and never as whatever the memory held before.
QImage ReadPicture(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QImage img;
    const QSize size = reader.size();
    const QImage::Format kind = reader.imageFormat();
    if (size.isValid() && kind != QImage::Format_Invalid) {
        // Within the reader's own limit, so that a header asking for a huge
        // picture is refused by the reader, not cleared here first.
        const qint64 depth = QImage::toPixelFormat(kind).bitsPerPixel();
        // The bytes the picture will take, formed in 64 bits: 1000 by 1000 at 32 bits is
        // 4,000,000. The limit is in megabytes. Above it img stays null and is left to the reader.
        const qint64 need = qint64(size.width()) * size.height() * depth / 8;
        if (need <= qint64(QImageReader::allocationLimit()) * 1024 * 1024) {
            img = QImage(size, kind);
            if (img.depth() <= 8)
                img.fill(0);
            else
                img.fill(Qt::white);
        }
    }
    if (!reader.read(&img))
        return QImage();
    return img;
}

} // namespace

HBITMAP LoadPicture(std::string_view path, std::string* error)
{
    QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "File not found";
        return 0;
    }
    const QByteArray bytes = file.readAll();
    // Placeable metafiles are known by their first four bytes and played by the code here; other
    // files go to Qt's reader, which finds out the format itself.
    if (bytes.size() >= 4 && static_cast<uint8_t>(bytes[0]) == 0xD7 && static_cast<uint8_t>(bytes[1]) == 0xCD &&
        static_cast<uint8_t>(bytes[2]) == 0xC6 && static_cast<uint8_t>(bytes[3]) == 0x9A)
        return PictureOfMetafile(bytes, error);
    QImage img;
    // Icons and cursors share one reader; a cursor is named as an icon.
    const bool cursor = bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 2 && bytes[3] == 0;
    if (cursor) {
        QByteArray asIcon = bytes;
        asIcon[2] = 1;
        img = ReadPicture(asIcon, "ICO");
    } else {
        img = ReadPicture(bytes, nullptr);
    }
    if (img.isNull()) {
        if (error)
            *error = "Invalid picture";
        return 0;
    }
    // Has to happen before CreateBitmapFromImage, whose format has no alpha: transparent parts
    // would otherwise show whatever colour lies under them.
    if (img.hasAlphaChannel()) {
        // Transparent parts show white, as on a cleared picture.
        QImage flat(img.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, img);
        // Ended before the image is assigned, so that no painter is active on it when it is
        // shared.
        p.end();
        img = flat;
    }
    return CreateBitmapFromImage(img);
}

bool PaintDevice(HDC hdc, const std::function<void(QPainter&)>& draw)
{
    Dc* d = FindDc(hdc);
    if (!d || d->kind == DcKind::Recorder || !draw) return false;
    // Hands the caller a painter in device pixels with the DC's clip applied, smoothing on and the
    // mix mode left out. Logical units are not mapped. It is valid during the call alone, and
    // nothing is drawn while a path is open.
    return Paint(*d, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        draw(p);
    }, false);
}

} // namespace gdi
