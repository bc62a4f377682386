#pragma once
// Device contexts, drawing objects, bitmaps and Windows metafiles, on Qt.
//
// The drawing code keeps the handle-based calls it was written against:
// device contexts, pens, brushes, fonts, bitmaps and metafiles are 32-bit
// handles into a table of this thread (0 is no handle; handles are never
// reused). A device context draws with QPainter on the bitmap selected into
// it (a memory DC), on a painter its creator holds (a printer page), or
// records Windows metafile records (a metafile DC).
//
// Coordinates are logical units mapped to the device by the map mode, the
// window and viewport origins and extents, as GDI maps them. Colours are
// COLORREF values 0x00BBGGRR. Text arguments are code-page bytes; the font's
// character set picks the page (161 Greek: 1253, 0 Western: 1252).
//
// Metafiles are our own: the recorder writes, and the player reads, the
// standard 16-bit metafile records (state, objects, clip regions, drawing,
// text, DIBs).
// Metafile bytes come from outside, so the player checks every size, index
// and count against the bytes it holds and stops with false on a bad record.
#include <QImage>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace gdi {

using HDC = int32_t;
using HGDIOBJ = int32_t;
using HBITMAP = int32_t;
using HMETAFILE = int32_t;
using HRGN = int32_t;
using COLORREF = uint32_t;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};
struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
};
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// A colour stored the GDI way (blue in the high byte) as Qt takes it; the
// fourth byte is ignored, so a negative stored value decodes to its low three.
QColor QtColour(COLORREF c);

// ---- Constants ------------------------------------------------------------------
enum MapMode : int { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC,
                     MM_ANISOTROPIC };
enum DeviceCap : int { TECHNOLOGY = 2, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };
enum Technology : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };
enum StretchMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFill : int { ALTERNATE = 1, WINDING = 2 };
enum Rop2 : int { R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT, R2_XORPEN,
                  R2_NOTMASKPEN, R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN, R2_COPYPEN, R2_MERGEPENNOT,
                  R2_MERGEPEN, R2_WHITE };
constexpr uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                   NOTSRCCOPY = 0x00330008, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049,
                   DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
enum PenStyle : int { PS_SOLID = 0, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME };
enum BrushStyle : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3 };
enum ObjectType : int { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_REGION = 8 };
enum RegionKind : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum RegionCombine : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum DrawTextFormat : uint32_t { DT_LEFT = 0, DT_TOP = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4,
                                 DT_BOTTOM = 8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100,
                                 DT_CALCRECT = 0x400 };
enum HatchStyle : int { HS_HORIZONTAL = 0, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };
enum TextAlign : uint32_t { TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
                            TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum ExtTextOpt : uint32_t { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
enum StockObject : int { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                         NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13 };

// ---- Device contexts --------------------------------------------------------
// A memory DC like the screen (technology 1, 96 dots per inch) holding a
// 1 x 1 bitmap until another is selected. hdc is not looked at.
HDC CreateCompatibleDC(HDC hdc);
// A memory DC with a bitmap of its own, width x height, filled with a colour.
HDC CreateImageDC(int width, int height, COLORREF fill = RGB(255, 255, 255));
// A DC drawing through a painter that the caller has begun and keeps alive
// until DeleteDC (a printer page: technology 2 and the printer's resolution).
HDC CreatePainterDC(QPainter* painter, int technology, int dpiX, int dpiY);
// The DC of a window: a memory DC over the window's surface image
// (width x height, filled with a colour) with an overlay image beside it.
// Drawing in the mix modes that invert (R2_NOT, R2_XORPEN, R2_NOTXORPEN)
// goes on the overlay, which starts black and is shown XORed over the
// surface, so that the same drawing done twice leaves the window as it
// was; every other drawing and every blit goes on the surface. The window
// handle names the window for GetClientRect.
HDC CreateWindowDC(int32_t hwnd, int width, int height, COLORREF fill = RGB(255, 255, 255));
// Called once when a drawing starts changing a window DC, and again only
// after the window has taken the DC's pixels with ImageOf: the window's cue
// to repaint. False for a DC that is not a window's.
bool SetWindowDCDrawn(HDC hdc, std::function<void()> drawn);
// The logical dots per inch a window DC reports (LOGPIXELSX/Y); a window DC
// starts at 96. False for any other DC or a value not above 0.
bool SetWindowDCResolution(HDC hdc, int dpiX, int dpiY);
// A new size for the window's surface and overlay (contents dropped).
bool ResizeWindowDC(HDC hdc, int width, int height, COLORREF fill = RGB(255, 255, 255));
// The overlay of a window DC (a null image for any other DC).
QImage OverlayOf(HDC hdc);
// The client rectangle (0, 0, width, height) of a window that has a DC.
bool GetClientRect(int32_t hwnd, Rect& rect);
bool DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
// The pixels of the bitmap selected into a memory DC; for a window DC the
// surface with the overlay over it, as the window shows them; a null image
// otherwise.
QImage ImageOf(HDC hdc);

// ---- Bitmaps ----------------------------------------------------------------
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap of width x height from rows of bits (each row a whole number of
// 2-byte words, as CreateBitmap reads them). Only 1 plane of 1 bit per pixel
// is taken: a set bit is white, a clear one black, and a pattern brush made
// of it paints clear bits in the DC's text colour and set bits in its
// background colour. 0 for any other format or too few bytes.
HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, std::span<const uint8_t> bits);
HBITMAP CreateBitmapFromImage(const QImage& image);
QImage BitmapImage(HBITMAP bitmap);             // a null image for no bitmap

// A device-independent bitmap's description: the 40-byte header's values
// and the colour table (4 bytes an entry: blue, green, red, 0). A negative
// height means rows top-down; otherwise the rows run bottom-up. Each row
// takes a whole number of 4-byte words.
struct BitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;              // 1, 4, 8, 16, 24 or 32
    uint32_t clrUsed = 0;
    std::vector<uint8_t> colors;
};
int64_t DibRowBytes(int32_t width, int bitCount);
// The pixels the description and bytes make; false for a description it
// cannot show or bytes shorter than width, height and row size ask.
bool DibToImage(const BitmapInfo& info, std::span<const uint8_t> bits, QImage& out);
// CreateDIBitmap with CBM_INIT and DIB_RGB_COLORS; 0 when DibToImage fails.
HBITMAP CreateDIBitmap(HDC hdc, const BitmapInfo& info, std::span<const uint8_t> bits);

// ---- State --------------------------------------------------------------------
int SaveDC(HDC hdc);                            // the new depth, 0 on failure
bool RestoreDC(HDC hdc, int saved);             // negative: relative to the top
int SetMapMode(HDC hdc, int mode);              // the previous mode, 0 on failure
int GetMapMode(HDC hdc);
bool SetWindowExtEx(HDC hdc, int x, int y, Size* old = nullptr);
bool SetViewportExtEx(HDC hdc, int x, int y, Size* old = nullptr);
bool SetWindowOrgEx(HDC hdc, int x, int y, Point* old = nullptr);
bool SetViewportOrgEx(HDC hdc, int x, int y, Point* old = nullptr);
bool OffsetWindowOrgEx(HDC hdc, int dx, int dy);
bool OffsetViewportOrgEx(HDC hdc, int dx, int dy);
bool ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom);
bool ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom);
Size GetWindowExt(HDC hdc);
Size GetViewportExt(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);       // the previous mode, 0 on failure
int GetStretchBltMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);  // the previous colour, CLR_INVALID on failure
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
uint32_t SetTextAlign(HDC hdc, uint32_t align);
// The 16 mix modes R2_BLACK .. R2_WHITE apply to lines, shapes, pixels of
// lines and PaintRgn on raster DCs; SetPixel, FillRect, PatBlt and the blits
// are not mixed. Printer pages draw every mode as R2_COPYPEN.
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
// The colour the device shows for a colour: all of them on our 32-bit
// surfaces. CLR_INVALID for no DC.
COLORREF GetNearestColor(HDC hdc, COLORREF colour);
bool IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);

// ---- Objects ------------------------------------------------------------------
struct LogFont {
    int32_t height = 0;                 // < 0 character height, > 0 cell height
    int32_t width = 0;
    int32_t escapement = 0;             // tenths of a degree, counter-clockwise
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 1;
    uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::string faceName;               // code-page bytes, at most 31
};
HGDIOBJ CreatePen(int style, int width, COLORREF colour);
HGDIOBJ CreateSolidBrush(COLORREF colour);
HGDIOBJ CreateHatchBrush(int hatch, COLORREF colour);
// A brush that repeats the bitmap (copied), aligned on the device origin.
HGDIOBJ CreatePatternBrush(HBITMAP bitmap);
HGDIOBJ CreateFontIndirect(const LogFont& font);
HGDIOBJ GetStockObject(int which);
// Pens, brushes, fonts and, into a memory DC, bitmaps; a region selected
// into a DC becomes its clip region (as SelectClipRgn) and gives the
// region kind. The previous object, 0 on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// The pen, brush, font or bitmap (OBJ_*) selected into the DC; 0 for none.
HGDIOBJ GetCurrentObject(HDC hdc, int type);
bool DeleteObject(HGDIOBJ object);              // stock objects stay
// The 24-byte BITMAP record of a bitmap (type 0, width, height, bytes a
// row in whole words, 1 plane, bits a pixel).
struct Bitmap {
    int32_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthBytes = 0;
    uint16_t planes = 1;
    uint16_t bitsPixel = 0;
};
// The record of a bitmap: its size in bytes (24), 0 for what is no bitmap.
int GetObject(HGDIOBJ object, Bitmap& out);
// The 16-byte LOGPEN record of a pen: style, width, colour.
struct LogPen {
    int32_t style = 0;
    int32_t width = 0;
    COLORREF colour = 0;
};
int GetObject(HGDIOBJ object, LogPen& out);

// ---- Regions (device pixels) ----------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);  // right and bottom excluded
// The pixels inside the outline by the fill mode (ALTERNATE or WINDING);
// 0 for fewer than 2 points.
HRGN CreatePolygonRgn(std::span<const Point> points, int fillMode);
// dst = a op b (RGN_COPY takes a); the kind of the result, RGN_ERROR when
// a handle is no region.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
bool PtInRegion(HRGN region, int x, int y);
// The rectangles of a region, top to bottom (for tests and recorders).
std::vector<Rect> RegionRects(HRGN region);
// Copies the region as the DC's clip (0 removes the clip); the kind of the
// new clip, RGN_ERROR for a bad handle. A metafile DC records the region
// (its pixels taken as the metafile's logical units) and the player makes
// it the clip through the mapping of the DC it plays into; a removed clip
// is recorded as a region over every coordinate a metafile can hold.
int SelectClipRgn(HDC hdc, HRGN region);
// Fills the region with the DC's brush in its mix mode.
bool PaintRgn(HDC hdc, HRGN region);
// Fills the rectangle (right and bottom excluded) with the brush; neither
// the DC's brush nor its mix mode takes part. A metafile DC with a clip
// region records the part of the rectangle inside it as polygons (no pen),
// so that readers which ignore clip regions show the same area.
bool FillRect(HDC hdc, const Rect& rect, HGDIOBJ brush);

// ---- Paths --------------------------------------------------------------------
// Between BeginPath and EndPath the text calls and Polygon add their
// outlines to the DC's path instead of drawing; other drawing calls draw
// nothing and fail. PathToRegion turns the closed path into a region (the
// glyphs' insides) and discards it; 0 when there is no closed path.
bool BeginPath(HDC hdc);
bool EndPath(HDC hdc);
HRGN PathToRegion(HDC hdc);

// ---- Drawing ------------------------------------------------------------------
bool MoveToEx(HDC hdc, int x, int y, Point* old = nullptr);
bool LineTo(HDC hdc, int x, int y);
// MoveToEx to (x1, y1), then LineTo (x2, y2), with one look for the DC:
// the road of every line the engine draws.
bool MoveLine(HDC hdc, int x1, int y1, int x2, int y2);
bool Rectangle(HDC hdc, int left, int top, int right, int bottom);
bool Ellipse(HDC hdc, int left, int top, int right, int bottom);
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
bool Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Polygon(HDC hdc, std::span<const Point> points);
bool Polyline(HDC hdc, std::span<const Point> points);
bool PolyPolygon(HDC hdc, std::span<const Point> points, std::span<const int32_t> counts);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
bool SetPixelV(HDC hdc, int x, int y, COLORREF colour);
// One pixel drawn in the DC's mix mode, as a line's pixel is: on a window DC
// in an inverting mode it goes on the overlay, so that drawing it twice
// takes it away again. Recorded as SetPixel.
bool SetPixelMixed(HDC hdc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC hdc, int x, int y);       // CLR_INVALID outside the bitmap
bool PatBlt(HDC hdc, int x, int y, int width, int height, uint32_t rop);
bool TextOutA(HDC hdc, int x, int y, std::string_view text);
// dx: the advance of each character (logical units), empty for the font's own.
bool ExtTextOutA(HDC hdc, int x, int y, uint32_t options, const Rect* rect, std::string_view text,
                 std::span<const int32_t> dx = {});

// Lays the text out in the rectangle by the DT_ flags (left, centre or
// right; with DT_SINGLELINE top, vertical centre or bottom; lines broken at
// line feeds, and at blanks with DT_WORDBREAK; clipped to the rectangle
// unless DT_NOCLIP). DT_CALCRECT only measures: the rectangle's right and
// bottom become those of the text. Returns the height of the text, 0 on
// failure.
int DrawTextA(HDC hdc, std::string_view text, Rect& rect, uint32_t format);
// The text at (x, y) in the brush's colour through a half-tone screen
// (GrayString without an output function; width and height 0 measure the
// text). The brush is not selected.
bool GrayStringA(HDC hdc, HGDIOBJ brush, std::string_view text, int x, int y, int width = 0, int height = 0);
// Width and height of the text in the DC's font, logical units.
bool GetTextExtentPoint32A(HDC hdc, std::string_view text, Size& size);
// The code page that character sets without one of their own (1,
// DEFAULT_CHARSET, and the unknown ones) stand for in this thread: the
// instance's code page (1253 until set).
void SetDefaultCodePage(int codePage);
int DefaultCodePage();
// The code page of a character set (161 Greek: 1253, 0 Western: 1252, ...;
// the default page for the others).
int CodePageOfCharset(int charset);

// ---- Pictures -----------------------------------------------------------------
// The picture in a file as a bitmap the caller deletes: BMP, ICO, CUR, GIF
// (first frame), JPEG and PNG through QImage, and placeable Windows
// metafiles played by our own player at 96 dots per inch. 0 with a reason
// in *error when the file cannot be read as a picture.
HBITMAP LoadPicture(std::string_view path, std::string* error = nullptr);

// ---- Blits --------------------------------------------------------------------
// From a memory DC; into a metafile DC they are recorded as a stretched DIB.
bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, uint32_t rop);
bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                uint32_t rop);
bool StretchDIBits(HDC dst, int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc,
                   std::span<const uint8_t> bits, const BitmapInfo& info, uint32_t rop);

// ---- Metafiles ----------------------------------------------------------------
// A metafile DC recording into memory (technology 5).
HDC CreateMetaFile();
// Ends the recording: the metafile handle (0 when hdc records nothing) and
// the DC is gone.
HMETAFILE CloseMetaFile(HDC hdc);
// The metafile's bytes (its 18-byte header and records): with data null the
// size; otherwise up to size bytes copied, their count returned.
uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, uint8_t* data);
// A metafile over a copy of the bytes; 0 unless they start with a plain
// metafile header (type 1 memory or 2 disk, header size 9 words).
HMETAFILE SetMetaFileBitsEx(std::span<const uint8_t> bytes);
bool DeleteMetaFile(HMETAFILE metafile);
// Plays the records into the DC (into a metafile DC they are recorded
// again). Records the player does not know are skipped; a damaged record
// ends the play with false. The DC gets back the objects it had selected
// and its clip, and saves the metafile made without restoring are undone.
bool PlayMetaFile(HDC hdc, HMETAFILE metafile);
// How many records a metafile DC has recorded so far; -1 for another DC.
int32_t RecordCount(HDC hdc);

// Drawing that is not made of GDI calls (a text layout's pages): runs draw
// with a painter on the DC's device in device pixels, inside the DC's clip;
// false for a metafile DC or a DC with nothing to draw on.
bool PaintDevice(HDC hdc, const std::function<void(QPainter&)>& draw);

} // namespace gdi
