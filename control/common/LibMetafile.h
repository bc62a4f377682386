// Windows metafiles as files and on the clipboard, picture types by their
// first bytes, a bitmap area recorded as a metafile, a metafile played into
// a box, and the default-printer entry. Handles are platform/gdi handles;
// every handle returned belongs to the caller.
#pragma once

#include "platform/gdi/Gdi.h"

class QImage;

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LibMetafile {

// The key that opens a placeable metafile file.
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;

// The metafile in the file (after its 22-byte placeable header when it has
// one); 0 when the file cannot be read or holds no metafile.
gdi::HMETAFILE LoadWMFFile(std::string_view path);
// Writes the placeable header for width x height and a copy of the source
// recorded in the map mode (with the window extent width x height when
// neither is 0). The file is replaced only when every write succeeded.
bool SaveAsPlaceableWMF(std::string_view path, gdi::HMETAFILE source, int32_t width, int32_t height,
                        int32_t mapMode);

bool IsRIFFFile(std::string_view path);
bool IsRIFFBytes(const std::vector<uint8_t>& bytes);
bool IsPNGFile(std::string_view path);
bool IsPlaceableWMFFile(std::string_view path);

// The clipboard gets a copy (window extent width x height) as a metafile
// picture, and as a placeable file for other programs. The owner window is
// not needed here.
bool MetafileToClipboard(gdi::HMETAFILE metafile, int32_t width, int32_t height, int32_t mapMode,
                         int32_t ownerWindow);
// Records the source rectangle stretched onto the destination rectangle and
// saves it as a placeable metafile of the destination's size.
bool BitmapToWMFFile(std::string_view path, gdi::HDC source, int32_t xDest, int32_t yDest, int32_t wDest,
                     int32_t hDest, int32_t xSrc, int32_t ySrc, int32_t wSrc, int32_t hSrc, int32_t mapMode,
                     uint32_t rop);
// The whole image at its own size as a placeable metafile.
bool ImageToWMFFile(std::string_view path, const QImage& image, int32_t mapMode);
bool IsMetafileDC(gdi::HDC hdc);
// Plays the metafile with window and viewport extents (x2 - x1, y2 - y1) and
// both origins at 0,0; the DC's state is restored after.
bool PlayMetafileInRect(gdi::HDC hdc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, gdi::HMETAFILE metafile,
                        int32_t mapMode);
// A placeable metafile played over a width x height bitmap (map mode 8),
// written as the BMP file `bmp` (any file of that name goes first); false
// when the metafile cannot be read or the bitmap not written.
bool PlaceableWMFToBmpFile(const std::string& wmf, const std::string& bmp, int32_t width, int32_t height);

// The printer name of a default-printer entry "name,driver,port": the text
// before the first comma; rt::Error 5 for an entry without a comma.
std::string PrinterNameOfEntry(std::string_view entry);
// The default-printer entry, at most 127 characters; empty when none.
std::string GetDefaultPrinterEntry();
// The default printer opened: its handle (platform/print), 0 when there is
// none or it cannot be opened; its name goes to *name when given.
int32_t OpenDefaultPrinter(std::string* name = nullptr);
// The printer of the name opened, or with an empty name the default one
// (the name filled in); True when a handle was obtained.
bool OpenPrinterByName(std::string& name, int32_t& handle);
// The print dialog: a printer DC (platform/print's, ended by
// print::DeletePrinterDC), 0 when cancelled. The owner window is not needed
// here.
gdi::HDC PrintDialogDC(int32_t ownerWindow);

} // namespace LibMetafile
