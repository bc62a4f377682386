/*
 * Builds device-independent bitmaps from raw pixels and paints them, next to small helpers for
 * links, GUIDs, system colours and twips. Callers first load a colour table, then create a bitmap,
 * which copies the table as it stands at that moment; later palette changes do not reach it. The
 * new bitmap waits as the single pending one until it is painted or replaced. Tables and pending
 * bitmap are kept per thread, so palette, creation and painting calls must run on the same thread.
 */
#include "control/common/LibApi.h"

#include "platform/win32/Services.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>

namespace LibApi {

namespace {

// The module state of one control thread.
struct Tables {
    // Four bytes an entry: 2, 16 and 256 colours. The sizes never change, and the zero fill makes
    // a table black until it is set.
    std::vector<uint8_t> mono = std::vector<uint8_t>(8, 0);
    std::vector<uint8_t> pal16 = std::vector<uint8_t>(64, 0);
    std::vector<uint8_t> pal256 = std::vector<uint8_t>(1024, 0);
    gdi::HBITMAP pending = 0;
};

Tables& S()
{
    thread_local Tables tables;
    return tables;
}

// Stores blue, green, red and a zero byte, the order of a DIB colour table, although callers pass
// red first. The caller keeps i within the table.
void SetEntry(std::vector<uint8_t>& table, size_t i, uint8_t r, uint8_t g, uint8_t b)
{
    table[4 * i] = b;
    table[4 * i + 1] = g;
    table[4 * i + 2] = r;
    table[4 * i + 3] = 0;
}

void FillFromTriplets(std::vector<uint8_t>& table, const std::vector<uint8_t>& triplets)
{
    const size_t entries = table.size() / 4;
    std::fill(table.begin(), table.end(), 0);
    // Only whole triplets count, and entries without one stay black: 10 bytes fill entries 0 to 2,
    // since entry 3 would need byte 11.
    for (size_t i = 0; i < entries && 3 * i + 2 < triplets.size(); ++i)
        SetEntry(table, i, triplets[3 * i], triplets[3 * i + 1], triplets[3 * i + 2]);
}

// Takes ownership of the bitmap and deletes the one held before; passing 0 just releases it.
void SetPending(gdi::HBITMAP bitmap)
{
    if (S().pending)
        gdi::DeleteObject(S().pending);
    S().pending = bitmap;
}

void CreatePaletted(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                    int32_t colorsUsed, uint16_t bits, const std::vector<uint8_t>& table)
{
    gdi::BitmapInfo info;
    info.width = width;
    // A negative height marks rows stored from the top down; a positive one means the bottom row
    // comes first.
    info.height = topDown ? -height : height;
    info.bitCount = bits;
    info.clrUsed = static_cast<uint32_t>(std::max(colorsUsed, 0));
    // A count of 0 or less takes the whole table, a larger one is capped at its size. For 8 bits,
    // 100 colours copy 400 bytes and 0 copies all 1024.
    const size_t used = info.clrUsed ? std::min<size_t>(info.clrUsed, table.size() / 4) : table.size() / 4;
    info.colors.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(4 * used));
    SetPending(gdi::CreateDIBitmap(0, info, pixels));
}

std::string Encoded(const std::string& value, const QByteArray& keep = {})
{
    return QUrl::toPercentEncoding(QString::fromUtf8(value), keep).toStdString();
}

int32_t TwipsPerPixel(bool x)
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const double dpi = screen ? (x ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    // A twip is 1/1440 inch, so 96 dpi gives 15 and 120 dpi gives 12. Without a screen 96 dpi is
    // assumed, and the result is rounded to whole twips.
    return dpi > 0 ? static_cast<int32_t>(std::lround(1440.0 / dpi)) : 15;
}

} // namespace

void OpenDocument(const std::string& fileOrLink)
{
    if (fileOrLink.empty())
        return;
    win32::OpenDocument(QString::fromStdString(fileOrLink));
}

void OpenMailTo(const std::string& address, const std::string& subject, const std::string& body,
                const std::string& cc, const std::string& bcc)
{
    // The @ stays readable in the address; in the other fields it is percent-encoded, as are & and
    // ?, which would otherwise split the link.
    std::string link = "mailto:" + Encoded(address, "@");
    const std::pair<const char*, const std::string*> parts[] = {
        {"Subject", &subject}, {"Body", &body}, {"CC", &cc}, {"BCC", &bcc}};
    bool first = true;
    for (const auto& [name, value] : parts) {
        if (value->empty())
            continue;
        // The first field present follows a question mark, later ones an ampersand, so skipping
        // empty fields never leaves a stray separator.
        link += (first ? "?" : "&") + std::string(name) + "=" + Encoded(*value);
        first = false;
    }
    win32::OpenDocument(QString::fromStdString(link));
}

std::string NewGUIDString(bool noBraces, bool noDashes)
{
    QString s = win32::GuidString(win32::NewGuid());
    // Braces are cut by position, as the first and last character, so this must come before
    // anything else changes the ends.
    if (noBraces)
        s = s.mid(1, s.size() - 2);
    if (noDashes)
        s.remove('-');
    return s.toStdString();
}

int32_t SysColorByIndex(int16_t value)
{
    // Indexes are offset by 256: 256 asks for system colour 0 and 271 for colour 15. Values below
    // 256 give 0.
    return value < 256 ? 0 : static_cast<int32_t>(win32::GetSysColor(value - 256));
}

void SetMonoPalette(int16_t mode)
{
    auto& t = S().mono;
    // Mode 0 gives white then black, mode 1 black then white, and any other mode black for both.
    const uint8_t first = mode == 0 ? 255 : 0, second = mode == 1 ? 255 : 0;
    SetEntry(t, 0, first, first, first);
    SetEntry(t, 1, second, second, second);
}

void SetMonoPaletteRGB(const std::vector<uint8_t>& bytes)
{
    // Anything but exactly two triplets falls back to black and white.
    if (bytes.size() != 6) {
        SetMonoPalette(1);
        return;
    }
    SetEntry(S().mono, 0, bytes[0], bytes[1], bytes[2]);
    SetEntry(S().mono, 1, bytes[3], bytes[4], bytes[5]);
}

void SetPalette16(const std::vector<uint8_t>& triplets)
{
    FillFromTriplets(S().pal16, triplets);
}

void SetPalette256(const std::vector<uint8_t>& triplets)
{
    FillFromTriplets(S().pal256, triplets);
}

// Builds an even grey ramp, files it in a table where the depth has one, and returns it as red,
// green, blue triplets. The 256-colour table is cleared first in every case, even when the depth
// is refused or the ramp goes elsewhere.
std::vector<uint8_t> MakeGrayPalette(int16_t bits, int16_t flag)
{
    auto& t256 = S().pal256;
    std::fill(t256.begin(), t256.end(), 0);
    if (bits != 16 && (bits < 1 || bits > 8))
        return {};
    const size_t n = bits == 16 ? 256 : size_t{1} << bits;
    // The step is rounded to a whole number, so some ramps end below white: 2 bits give step 85
    // and reach 255, 3 bits give step 36 and end at 252.
    const auto step = static_cast<int>(std::nearbyint(255.0 / static_cast<double>(n - 1)));
    std::vector<uint8_t> entries(4 * n, 0), triplets(3 * n);
    for (size_t i = 0; i < n; ++i) {
        const auto g = static_cast<uint8_t>(std::min<size_t>(i * static_cast<size_t>(step), 255));
        SetEntry(entries, i, g, g, g);
        triplets[3 * i] = triplets[3 * i + 1] = triplets[3 * i + 2] = g;
    }
    std::vector<uint8_t>* target = nullptr;
    // Depths 3, 5, 6, 7 and 16 have no target and only return their triplets. With flag -1 the
    // 1-bit and 4-bit ramps go to the start of the 256-colour table.
    switch (bits) {
    case 1: target = flag == -1 ? &t256 : nullptr; break;
    case 2: case 8: target = &t256; break;
    case 4: target = flag == -1 ? &t256 : &S().pal16; break;
    default: break;
    }
    if (target)
        std::copy(entries.begin(), entries.end(), target->begin());
    return triplets;
}

// Returns a copy in the stored blue, green, red, zero layout, so changing it leaves the table
// alone; other sizes give an empty list.
std::vector<uint8_t> PaletteTable(int entries)
{
    switch (entries) {
    case 2: return S().mono;
    case 16: return S().pal16;
    case 256: return S().pal256;
    default: return {};
    }
}

void CreateDIB1(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                int32_t colorsUsed)
{
    CreatePaletted(pixels, width, height, topDown, colorsUsed, 1, S().mono);
}

void CreateDIB4(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                int32_t colorsUsed)
{
    CreatePaletted(pixels, width, height, topDown, colorsUsed, 4, S().pal16);
}

void CreateDIB8(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                int32_t colorsUsed)
{
    CreatePaletted(pixels, width, height, topDown, colorsUsed, 8, S().pal256);
}

void CreateDIBTrueColor(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                        int16_t mode)
{
    // An unknown mode leaves the pending bitmap in place.
    if (mode != 0 && mode != 1)
        return;
    // 24-bit rows are padded to 4 bytes: the array is taken whole (a pixel
    // count cut would lose the last row's padding).
    gdi::BitmapInfo info;
    info.width = width;
    info.height = topDown ? -height : height;
    info.bitCount = mode == 0 ? 32 : 24;
    SetPending(gdi::CreateDIBitmap(0, info, pixels));
}

QImage PendingBitmap()
{
    return gdi::BitmapImage(S().pending);
}

// Paints the pending bitmap stretched over the target and then releases it, so a second call draws
// nothing until another is created. The scale modes are switched for measuring and put back at the
// end.
void PaintDIB(int32_t imageWidth, int32_t imageHeight, PaintTarget& target, int16_t resize, int32_t x, int32_t y,
              int16_t background)
{
    constexpr int16_t Twips = 1, Pixels = 3;
    target.Cls();
    const bool form = target.IsForm();
    int16_t containerMode = 0;
    if (!form) {
        containerMode = target.ContainerScaleMode();
        target.SetContainerScaleMode(Twips);
    }
    const int16_t ownMode = target.ScaleMode();
    // Outer size and inner scale size are compared below, so both must be in twips.
    target.SetScaleMode(Twips);
    if (resize == -1) {
        float w = static_cast<float>(imageWidth), h = static_cast<float>(imageHeight);
        PixelsToTwips(w, h);
        // A background target keeps its size, and the picture is drawn at its own pixel size.
        if (background == 0) {
            target.SetHeight(h);
            target.SetWidth(w);
        }
    }
    int32_t destW = imageWidth, destH = imageHeight;
    if (background == 0) {
        // Outer and inner height differ only with a border. With height 1530 and inner height 1500
        // at 15 twips a pixel, the picture is drawn 102 pixels high and the box grows to 1560.
        if (target.Height() != target.ScaleHeight()) {
            // A border: draw on the outer size, then grow the box by its
            // border so that its inner area gets the former outer size.
            float w = target.Width(), h = target.Height();
            TwipsToPixels(w, h);
            destW = static_cast<int32_t>(w);
            destH = static_cast<int32_t>(h);
            target.SetHeight(target.Height() + (target.Height() - target.ScaleHeight()));
            target.SetWidth(target.Width() + (target.Width() - target.ScaleWidth()));
        } else {
            // Without a border the inner size is read directly in pixels, which avoids a
            // conversion.
            target.SetScaleMode(Pixels);
            destW = static_cast<int32_t>(target.ScaleWidth());
            destH = static_cast<int32_t>(target.ScaleHeight());
        }
    }
    if (S().pending) {
        const gdi::HDC dc = target.hDC();
        const gdi::HDC mem = gdi::CreateCompatibleDC(dc);
        const gdi::HGDIOBJ old = gdi::SelectObject(mem, S().pending);
        gdi::StretchBlt(dc, x, y, destW, destH, mem, 0, 0, imageWidth, imageHeight, gdi::SRCCOPY);
        // The bitmap must leave the memory context before it is deleted, because GDI does not
        // delete a bitmap that is still selected.
        gdi::SelectObject(mem, old);
        gdi::DeleteDC(mem);
        SetPending(0);
    }
    if (!form)
        target.SetContainerScaleMode(containerMode);
    target.SetScaleMode(ownMode);
    target.SetPictureToImage();
}

int32_t TwipsPerPixelX()
{
    return TwipsPerPixel(true);
}

int32_t TwipsPerPixelY()
{
    return TwipsPerPixel(false);
}

void PixelsToTwips(float& width, float& height)
{
    width *= static_cast<float>(TwipsPerPixelX());
    height *= static_cast<float>(TwipsPerPixelY());
}

void TwipsToPixels(float& width, float& height)
{
    // Rounds to whole pixels, with halves going to the even number in the default rounding mode:
    // at 15 twips a pixel, 38 twips become 3 pixels.
    width = std::nearbyint(width / static_cast<float>(TwipsPerPixelX()));
    height = std::nearbyint(height / static_cast<float>(TwipsPerPixelY()));
}

} // namespace LibApi
