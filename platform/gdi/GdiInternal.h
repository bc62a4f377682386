#pragma once
// The handle table and the records shared by the DC code and the metafile
// recorder and player.
#include "platform/gdi/Gdi.h"

#include <QPainterPath>
#include <QRegion>
#include <map>
#include <functional>
#include <memory>
#include <optional>

namespace gdi::detail {

enum class ObjKind { Pen, Brush, Font, Bitmap, Region, Placeholder };

struct Object {
    ObjKind kind = ObjKind::Placeholder;
    bool stock = false;
    int style = 0;                       // pen or brush style
    int width = 0;                       // pen width
    COLORREF colour = 0;
    int hatch = 0;
    LogFont font;
    std::shared_ptr<QImage> image;       // a bitmap's pixels; a pattern brush's tile
    bool mono = false;                   // 1 bit a pixel: black clear bits, white set ones
    QRegion region;                      // device pixels
};

struct State {
    int mapMode = MM_TEXT;
    Point windowOrg, viewportOrg;
    Size windowExt{1, 1}, viewportExt{1, 1};
    int stretchMode = BLACKONWHITE;
    COLORREF bkColour = RGB(255, 255, 255);
    COLORREF textColour = 0;
    int bkMode = OPAQUE;
    uint32_t textAlign = 0;
    int rop2 = R2_COPYPEN;
    int polyFill = ALTERNATE;
    Point current;
    HGDIOBJ pen = 0, brush = 0, font = 0, bitmap = 0;
    std::optional<QRegion> clip;         // device pixels
};

struct Recorder {
    std::vector<uint8_t> records;        // the records after the header
    std::vector<HGDIOBJ> table;          // object table: handle per index, 0 free
    uint32_t maxRecordWords = 3;
    int32_t count = 0;
};

enum class DcKind { Memory, Painter, Recorder };

struct Dc {
    DcKind kind = DcKind::Memory;
    State st;
    std::vector<State> saved;
    QPainter* painter = nullptr;         // DcKind::Painter: the creator's
    int technology = DT_RASDISPLAY;
    int dpiX = 96, dpiY = 96;
    std::unique_ptr<Recorder> rec;       // DcKind::Recorder
    HBITMAP owned = 0;                   // the memory DC's own bitmap, deleted with it
    int32_t hwnd = 0;                    // a window DC: its window
    std::function<void()> drawn;         // a window DC: told once when drawing starts changing it
    bool drawnTold = false;              // ... until the window has taken its pixels (ImageOf)
    std::shared_ptr<QImage> overlay;     // a window DC: the inverting marks, XORed over the surface
    bool pathOpen = false;               // between BeginPath and EndPath
    std::optional<QPainterPath> path;    // device pixels
};

int32_t NewHandle();
Dc* FindDc(HDC hdc);
Object* FindObject(HGDIOBJ h);
HGDIOBJ AddObject(Object o);

// Writes one record (function and parameter bytes) into a metafile DC.
void Emit(Dc& d, uint16_t function, const std::vector<uint8_t>& params);
// Little-endian parameter builder.
struct Params {
    std::vector<uint8_t> b;
    Params& w16(int v);                  // clamped to the 16-bit range
    Params& w32(uint32_t v);
    Params& bytes(std::span<const uint8_t> s);
};

// The DIB (header, colour table, rows) of a whole image, 24 bits bottom-up.
std::vector<uint8_t> ImageToDib(const QImage& image);
// Reads a packed DIB from a record: header, colour table and rows.
bool ParseDib(std::span<const uint8_t> dib, QImage& out, bool& topDown);
// Draws a part of an image (pixels) onto a logical box of the DC; a
// metafile DC records it as a stretched DIB.
bool DrawImagePart(Dc& d, int x, int y, int width, int height, const QImage& image, QRect part, uint32_t rop);

// The union of the rectangles (in any order, overlapping or not).
QRegion RegionOfRects(std::vector<QRect> rects);
// The DC's clip (none: no clip); a recorder records it.
void SetClip(Dc& d, const std::optional<QRegion>& clip);
// Makes a region the DC's clip as a metafile gives it, in logical units: a
// recorder records it, any other DC takes it through its mapping.
int SelectLogicalClip(HDC hdc, HRGN region);

// Metafile record functions.
enum Fn : uint16_t {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_REALIZEPALETTE = 0x0035, META_SETPALENTRIES = 0x0037,
    META_CREATEPALETTE = 0x00F7, META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103, META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105, META_SETPOLYFILLMODE = 0x0106, META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108, META_RESTOREDC = 0x0127, META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B, META_SELECTCLIPREGION = 0x012C, META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E, META_RESIZEPALETTE = 0x0139, META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149, META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209, META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C, META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F, META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213, META_MOVETO = 0x0214, META_OFFSETCLIPRGN = 0x0220, META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231, META_SELECTPALETTE = 0x0234, META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325, META_SCALEWINDOWEXT = 0x0410, META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415, META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419, META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F, META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436, META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548, META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D, META_ESCAPE = 0x0626,
    META_CREATEREGION = 0x06FF, META_ARC = 0x0817, META_PIE = 0x081A, META_CHORD = 0x0830,
    META_BITBLT = 0x0922, META_DIBBITBLT = 0x0940, META_EXTTEXTOUT = 0x0A32, META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41, META_SETDIBTODEV = 0x0D33, META_STRETCHDIB = 0x0F43,
};

} // namespace gdi::detail
