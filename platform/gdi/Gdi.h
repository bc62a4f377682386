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
// standard 16-bit metafile records (state, objects, drawing, text, DIBs).
// Metafile bytes come from outside, so the player checks every size, index
// and count against the bytes it holds and stops with false on a bad record.
#include <QImage>
#include <cstdint>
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

// ---- Constants ------------------------------------------------------------------
enum MapMode : int { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC,
                     MM_ANISOTROPIC };
enum DeviceCap : int { TECHNOLOGY = 2, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };
enum Technology : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };
enum StretchMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFill : int { ALTERNATE = 1, WINDING = 2 };
enum Rop2 : int { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_NOP = 11, R2_COPYPEN = 13,
                  R2_WHITE = 16 };
constexpr uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                   NOTSRCCOPY = 0x00330008, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049,
                   DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
enum PenStyle : int { PS_SOLID = 0, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME };
enum BrushStyle : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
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
bool DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
// The pixels of the bitmap selected into a memory DC; a null image otherwise.
QImage ImageOf(HDC hdc);

// ---- Bitmaps ----------------------------------------------------------------
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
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
COLORREF SetTextColor(HDC hdc, COLORREF colour);
uint32_t SetTextAlign(HDC hdc, uint32_t align);
int SetROP2(HDC hdc, int rop2);
int SetPolyFillMode(HDC hdc, int mode);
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
HGDIOBJ CreateFontIndirect(const LogFont& font);
HGDIOBJ GetStockObject(int which);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // the previous object, 0 on failure
bool DeleteObject(HGDIOBJ object);              // stock objects stay

// ---- Drawing ------------------------------------------------------------------
bool MoveToEx(HDC hdc, int x, int y, Point* old = nullptr);
bool LineTo(HDC hdc, int x, int y);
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
COLORREF GetPixel(HDC hdc, int x, int y);       // CLR_INVALID outside the bitmap
bool PatBlt(HDC hdc, int x, int y, int width, int height, uint32_t rop);
bool TextOutA(HDC hdc, int x, int y, std::string_view text);
// dx: the advance of each character (logical units), empty for the font's own.
bool ExtTextOutA(HDC hdc, int x, int y, uint32_t options, const Rect* rect, std::string_view text,
                 std::span<const int32_t> dx = {});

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
// ends the play with false. The DC gets back the objects it had selected,
// and saves the metafile made without restoring are undone.
bool PlayMetaFile(HDC hdc, HMETAFILE metafile);
// How many records a metafile DC has recorded so far; -1 for another DC.
int32_t RecordCount(HDC hdc);

} // namespace gdi
