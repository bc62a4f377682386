/*
 * Records drawings as Windows metafiles, stores them on disk or the clipboard behind a placeable
 * header, and reads and plays them back; a few printer lookups stand beside this. Both output
 * paths replay the source through RecordCopy into a fresh recording, then join the results of
 * PlaceableHeader and BytesOf. A bitmap takes a longer way: ImageToWMFFile selects it into a DC,
 * BitmapToWMFFile records the stretch, and SaveAsPlaceableWMF records that again. Nothing is kept
 * between calls, and temporary handles are deleted before returning.
 */
#include "control/common/LibMetafile.h"
#include "platform/print/Printers.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Services.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <fstream>

namespace LibMetafile {

namespace {

// Low byte first whatever the host's byte order; the caller must have sized b to at least at + 2
// bytes.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The 22-byte placeable header of a box 0,0 .. width + 1, height + 1 at
// 1440 units per inch; the checksum is the XOR of its first ten words.
std::vector<uint8_t> PlaceableHeader(int32_t width, int32_t height)
{
    // The sum is taken in 64 bits so the largest int32_t cannot overflow, then held to the signed
    // 16-bit range of the field: 99 gives 100, 40000 gives 32767.
    const auto edge = [](int32_t v) {
        return static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int64_t>(int64_t{v} + 1, -32768, 32767)));
    };
    // Fields not written below, the left and top edges among them, keep these zeros.
    std::vector<uint8_t> h(22, 0);
    Put16(h, 0, static_cast<uint16_t>(PlaceableKey & 0xFFFF));
    Put16(h, 2, static_cast<uint16_t>(PlaceableKey >> 16));
    Put16(h, 10, edge(width));
    Put16(h, 12, edge(height));
    Put16(h, 14, 1440);
    // Must come after the other fields, since it covers bytes 0 to 19. For 99 x 199 the non-zero
    // words CDD7, 9AC6, 0064, 00C8 and 05A0 (hex) give 521D.
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<uint16_t>(h[i] | (h[i + 1] << 8));
    Put16(h, 20, sum);
    return h;
}

// A copy of the source recorded in the map mode, with the window extent
// when asked; 0 when the source cannot be played.
gdi::HMETAFILE RecordCopy(gdi::HMETAFILE source, int32_t width, int32_t height, int32_t mapMode, bool extent)
{
    const gdi::HDC rec = gdi::CreateMetaFile();
    // The mode goes in before the extent, because GDI ignores a window extent under the
    // fixed-scale map modes.
    gdi::SetMapMode(rec, mapMode);
    if (extent)
        gdi::SetWindowExtEx(rec, width, height);
    const bool played = gdi::PlayMetaFile(rec, source);
    // Closed before the result is looked at, so the recording DC ends on both paths; a copy from a
    // failed play is then deleted. The source stays the caller's.
    const gdi::HMETAFILE copy = gdi::CloseMetaFile(rec);
    if (!played) {
        gdi::DeleteMetaFile(copy);
        return 0;
    }
    return copy;
}

// The bytes of a metafile; empty when it has none or they cannot be fetched whole.
std::vector<uint8_t> BytesOf(gdi::HMETAFILE metafile)
{
    // The first call, without a buffer, only asks for the size; the second must deliver exactly
    // that many bytes.
    const uint32_t size = gdi::GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<uint8_t> bytes(size);
    if (size == 0 || gdi::GetMetaFileBitsEx(metafile, size, bytes.data()) != size)
        return {};
    return bytes;
}

// The first n bytes of a file; fewer when it is shorter or missing.
std::vector<uint8_t> FirstBytes(std::string_view path, size_t n)
{
    std::ifstream in{std::string(path), std::ios::binary};
    std::vector<uint8_t> b(n);
    if (!in)
        return {};
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
    // Cut to what was really read, so callers can tell a short file by the size.
    b.resize(static_cast<size_t>(in.gcount()));
    return b;
}

bool StartsWithKey(const std::vector<uint8_t>& b)
{
    // The size test guards the four reads. The top byte is widened to unsigned first, as 0x9A
    // shifted by 24 does not fit a signed int.
    return b.size() >= 4 && (b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24)) == PlaceableKey;
}

} // namespace

gdi::HMETAFILE LoadWMFFile(std::string_view path)
{
    std::vector<uint8_t> bytes;
    if (!LibFileIO::FileExists(path) || !LibMemory::LoadFileBytes(std::string(path), bytes))
        return 0;
    // Without the key the metafile is taken from byte 0. A file that has the key but ends inside
    // the header is refused, which also keeps subspan within range.
    const size_t start = StartsWithKey(bytes) ? 22 : 0;
    if (bytes.size() < start)
        return 0;
    return gdi::SetMetaFileBitsEx(std::span<const uint8_t>(bytes).subspan(start));
}

bool SaveAsPlaceableWMF(std::string_view path, gdi::HMETAFILE source, int32_t width, int32_t height,
                        int32_t mapMode)
{
    // A zero width or height leaves the extent out of the recording, yet the header is still
    // written, with an edge of 1 for the zero side.
    const gdi::HMETAFILE copy = RecordCopy(source, width, height, mapMode, width != 0 && height != 0);
    if (!copy)
        return false;
    std::vector<uint8_t> file = PlaceableHeader(width, height);
    const std::vector<uint8_t> bytes = BytesOf(copy);
    gdi::DeleteMetaFile(copy);
    if (bytes.empty())
        return false;
    file.insert(file.end(), bytes.begin(), bytes.end());
    // SaveFile reports success as 0. The lambda writes header and metafile in one piece to the
    // temporary name it is handed.
    const bool saved = win32::SaveFile(
        path, [&](const std::string& temp) { return LibMemory::SaveBytesToFile(temp, file); }) == 0;
    return saved && LibFileIO::FileExists(path);
}

bool IsRIFFBytes(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == 'F';
}

bool IsRIFFFile(std::string_view path)
{
    const std::vector<uint8_t> b = FirstBytes(path, 4);
    return b.size() == 4 && IsRIFFBytes(b);
}

bool IsPNGFile(std::string_view path)
{
    const std::vector<uint8_t> b = FirstBytes(path, 4);
    return b.size() == 4 && b[0] == 137 && b[1] == 80 && b[2] == 78;
}

bool IsPlaceableWMFFile(std::string_view path)
{
    // All 22 header bytes must be present, so a file cut off after the key does not count.
    const std::vector<uint8_t> b = FirstBytes(path, 22);
    return b.size() == 22 && StartsWithKey(b);
}

bool MetafileToClipboard(gdi::HMETAFILE metafile, int32_t width, int32_t height, int32_t mapMode, int32_t)
{
    if (!metafile)
        return false;
    const gdi::HMETAFILE copy = RecordCopy(metafile, width, height, mapMode, true);
    if (!copy)
        return false;
    const std::vector<uint8_t> bytes = BytesOf(copy);
    gdi::DeleteMetaFile(copy);
    if (bytes.empty())
        return false;
    // QByteArray copies the bytes here, so the picture does not depend on the vector's lifetime.
    win32::MetafilePicture picture{mapMode, width, height,
                                   QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()))};
    // Same layout as SaveAsPlaceableWMF writes: header first, then the bits of the same copy.
    const std::vector<uint8_t> header = PlaceableHeader(width, height);
    QByteArray file(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    file += picture.bits;
    return win32::SetClipboardMetafilePicture(picture, file);
}

bool ImageToWMFFile(std::string_view path, const QImage& image, int32_t mapMode)
{
    const int32_t w = image.width(), h = image.height();
    const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(image);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    bool ok = false;
    if (bitmap != 0 && dc != 0) {
        // The previous object is kept and selected back afterwards, because a bitmap must not be
        // deleted while a DC still holds it.
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, bitmap);
        ok = BitmapToWMFFile(path, dc, 0, 0, w, h, 0, 0, w, h, mapMode, gdi::SRCCOPY);
        gdi::SelectObject(dc, old);
    }
    if (dc != 0)
        gdi::DeleteDC(dc);
    if (bitmap != 0)
        gdi::DeleteObject(bitmap);
    return ok;
}

bool BitmapToWMFFile(std::string_view path, gdi::HDC source, int32_t xDest, int32_t yDest, int32_t wDest,
                     int32_t hDest, int32_t xSrc, int32_t ySrc, int32_t wSrc, int32_t hSrc, int32_t mapMode,
                     uint32_t rop)
{
    const gdi::HDC rec = gdi::CreateMetaFile();
    // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining their
    // colours.
    gdi::SetStretchBltMode(rec, gdi::COLORONCOLOR);
    const bool copied = gdi::StretchBlt(rec, xDest, yDest, wDest, hDest, source, xSrc, ySrc, wSrc, hSrc, rop);
    const gdi::HMETAFILE recorded = gdi::CloseMetaFile(rec);
    // The map mode is applied only in this second recording. The first one is deleted below
    // whether or not the save worked.
    const bool saved = copied && SaveAsPlaceableWMF(path, recorded, wDest, hDest, mapMode);
    gdi::DeleteMetaFile(recorded);
    return saved;
}

bool IsMetafileDC(gdi::HDC hdc)
{
    return gdi::GetDeviceCaps(hdc, gdi::TECHNOLOGY) == gdi::DT_METAFILE;
}

bool PlaceableWMFToBmpFile(const std::string& wmf, const std::string& bmp, int32_t width, int32_t height)
{
    const gdi::HMETAFILE metafile = LoadWMFFile(wmf);
    if (!metafile)
        return false;
    const gdi::HDC dc = gdi::CreateImageDC(width, height);
    const bool played = dc && PlayMetafileInRect(dc, 0, 0, width, height, metafile, 8);
    // The picture is fetched while the DC still exists; a null image carries any earlier failure
    // to the return line.
    const QImage drawn = played ? gdi::ImageOf(dc) : QImage();
    if (dc)
        gdi::DeleteDC(dc);
    gdi::DeleteMetaFile(metafile);
    // Runs even when playing failed, so an old BMP of that name is gone then too; it stays only
    // when the metafile could not be loaded.
    LibFileIO::KillFile(bmp);
    return !drawn.isNull() && drawn.save(QString::fromStdString(bmp), "BMP") && LibFileIO::FileExists(bmp);
}

bool PlayMetafileInRect(gdi::HDC hdc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, gdi::HMETAFILE metafile,
                        int32_t mapMode)
{
    // Without a saved state nothing is changed, since the mode, extents and origins set below
    // could not be undone.
    if (gdi::SaveDC(hdc) == 0)
        return false;
    const int32_t w = x2 - x1, h = y2 - y1;
    gdi::SetMapMode(hdc, mapMode);
    // Equal viewport and window extents make one logical unit one device unit in the modes that
    // accept extents, such as 8.
    gdi::SetViewportExtEx(hdc, w, h);
    gdi::SetWindowExtEx(hdc, w, h);
    gdi::SetViewportOrgEx(hdc, 0, 0);
    gdi::SetWindowOrgEx(hdc, 0, 0);
    const bool played = gdi::PlayMetaFile(hdc, metafile);
    // -1 means the most recently saved state, which also undoes settings the metafile itself
    // changed.
    gdi::RestoreDC(hdc, -1);
    return played;
}

std::string PrinterNameOfEntry(std::string_view entry)
{
    // "Office,driver,port" gives "Office"; an entry starting with a comma gives an empty name
    // rather than an error.
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos)
        throw rt::Error(5);
    return std::string(entry.substr(0, comma));
}

std::string GetDefaultPrinterEntry()
{
    // The limit counts UTF-16 units before the conversion, so the UTF-8 text may be longer than
    // 127 bytes.
    return print::DefaultPrinterEntry().left(127).toStdString();
}

int32_t OpenDefaultPrinter(std::string* name)
{
    const std::string entry = GetDefaultPrinterEntry();
    if (entry.empty()) return 0;
    try {
        const std::string printer = PrinterNameOfEntry(entry);
        // Set before opening, so the caller has the name even when the printer then fails to open.
        if (name) *name = printer;
        return print::OpenPrinter(QString::fromStdString(printer));
    } catch (const rt::Error&) {
        return 0;   // an entry without a comma names no printer
    }
}

bool OpenPrinterByName(std::string& name, int32_t& handle)
{
    // Cleared first, so a failure never leaves an earlier handle in the caller's variable.
    handle = 0;
    if (!name.empty()) {
        handle = print::OpenPrinter(QString::fromStdString(name));
        if (handle == 0) return false;
    } else {
        handle = OpenDefaultPrinter(&name);
    }
    return handle != 0;
}

gdi::HDC PrintDialogDC(int32_t /*ownerWindow*/)
{
    return print::PrintDialogDC(nullptr);
}

} // namespace LibMetafile
