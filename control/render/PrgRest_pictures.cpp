#include "control/render/PrgRest_pictures.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMemory.h"
#include "control/common/LibMetafile.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/frmDialog.h"
#include "control/common/prgGlobals.h"
#include "control/render/prgSxd4_patterns.h"
#include "platform/forms/WindowHandles.h"
#include "platform/media/Media.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace PrgRest {

namespace {

// 1-based position of the next 0x00 0x21 0xF9 at or after start; 0 when none.
size_t NextMarker(const std::vector<uint8_t>& b, size_t start)
{
    for (size_t p = std::max<size_t>(start, 1); p + 2 <= b.size(); ++p)
        if (b[p - 1] == 0x00 && b[p] == 0x21 && b[p + 1] == 0xF9)
            return p;
    return 0;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& head, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
    ok = ok && (size == 0 || std::fwrite(data, 1, size, f) == size);
    return std::fclose(f) == 0 && ok;
}

// The control's dialog form, made on first use; its window is the parent of
// the video device.
long DialogWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    static thread_local QPointer<frmDialog> dialog;
    if (!dialog)
        dialog = new frmDialog();
    return forms::WindowHandle(dialog.data());
}

// The pixels a picture made of bitmaps alone needs to show all it holds
// when it is stretched over its box: for each bitmap the part of the
// window extent it covers, in the bitmap's own pixels. False for a picture
// that draws anything else or sets its mapping otherwise (its detail is
// the box's), and for records that do not fit the bytes.
bool OwnRasterSize(std::span<const uint8_t> mf, int32_t nMapMode, int64_t& width, int64_t& height)
{
    if (nMapMode != gdi::MM_ANISOTROPIC)
        return false;
    auto word = [&mf](size_t at) { return static_cast<int16_t>(mf[at] | mf[at + 1] << 8); };
    int64_t extX = 0, extY = 0;
    width = height = 0;
    bool bitmaps = false;
    for (size_t at = 18; at + 6 <= mf.size();) {
        const uint64_t words =
            static_cast<uint16_t>(word(at)) | static_cast<uint64_t>(static_cast<uint16_t>(word(at + 2))) << 16;
        const uint16_t fn = static_cast<uint16_t>(word(at + 4));
        if (fn == 0x0000) // the closing record
            break;
        if (words < 3 || words * 2 > mf.size() - at)
            return false;
        const size_t params = at + 6, count = static_cast<size_t>(words) * 2 - 6;
        switch (fn) {
        case 0x0103: // SetMapMode
            if (count < 2 || word(params) != gdi::MM_ANISOTROPIC)
                return false;
            break;
        case 0x020C: { // SetWindowExt: y, x
            if (count < 4)
                return false;
            const int64_t y = std::abs(int64_t(word(params))), x = std::abs(int64_t(word(params + 2)));
            if (x == 0 || y == 0 || ((extX != 0 || extY != 0) && (x != extX || y != extY)))
                return false;
            extX = x;
            extY = y;
            break;
        }
        case 0x020B: // SetWindowOrg
        case 0x0107: // SetStretchBltMode
        case 0x0201: // SetBkColor
        case 0x0102: // SetBkMode
        case 0x0209: // SetTextColor
        case 0x0104: // SetROP2
            break;
        case 0x0F43:   // StretchDIB
        case 0x0B41:   // DIBStretchBlt
        case 0x0940: { // DIBBitBlt
            // After the raster operation (and the colour usage of StretchDIB):
            // the source size (not for DIBBitBlt), then the destination's.
            const size_t skip = fn == 0x0F43 ? 6 : 4;
            const bool stretched = fn != 0x0940;
            const size_t dest = params + skip + (stretched ? 8 : 4);
            if (count < skip + (stretched ? 16 : 12) + 40 || extX == 0)
                return false;
            const int64_t destH = std::abs(int64_t(word(dest))), destW = std::abs(int64_t(word(dest + 2)));
            const int64_t srcH = stretched ? std::abs(int64_t(word(params + skip))) : destH;
            const int64_t srcW = stretched ? std::abs(int64_t(word(params + skip + 2))) : destW;
            if (destW == 0 || destH == 0)
                return false;
            width = std::max(width, (extX * srcW + destW - 1) / destW);
            height = std::max(height, (extY * srcH + destH - 1) / destH);
            bitmaps = true;
            break;
        }
        default:
            return false;
        }
        at += static_cast<size_t>(words) * 2;
    }
    return bitmaps && width > 0 && height > 0;
}

} // namespace

bool IsGifFile(const std::string& path)
{
    if (!LibFileIO::FileExists(path))
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char head[3] = {};
    const size_t got = std::fread(head, 1, 3, f);
    std::fclose(f);
    return got == 3 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F';
}

bool SplitAnimatedGif(const std::string& path, std::vector<std::string>& files, std::string folder)
{
    if (!LibFileIO::FileExists(path))
        return false;
    files.assign(1, std::string());
    auto giveUp = [&] {
        files.assign(2, std::string());
        files[1] = path;
        return false;
    };
    std::vector<uint8_t> b;
    if (!LibMemory::LoadFileBytes(path, b))
        return giveUp();
    const size_t p1 = NextMarker(b, 1);
    if (p1 == 0)
        return giveUp();
    // The header runs up to and including the 0x21 of the first marker.
    const std::vector<uint8_t> header(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(p1 + 1));
    size_t start = p1 + 3;
    // Writes the chunk from the label 0xF9 (position start - 1) through
    // position last as frame k; from the second frame on the frame must be
    // placed at (0, 0).
    auto frame = [&](size_t k, size_t last) {
        const std::string name = LibGen::GetTempFileName("~gif", folder);
        if (name.empty())
            return false;
        LibFileIO::KillFile(name);
        const size_t from = start - 2; // 0-based index of the label
        if (!WriteBytes(name, header, b.data() + from, last - from))
            return false;
        files.push_back(name);
        if (k >= 2) {
            // The image descriptor follows the 8-byte extension: left at
            // bytes 9-10, top at 11-12 of the chunk.
            if (from + 12 > last)
                return false;
            const int left = b[from + 8] + 256 * b[from + 9];
            const int top = b[from + 10] + 256 * b[from + 11];
            if (left != 0 || top != 0)
                return false;
        }
        return true;
    };
    size_t k = 1;
    for (;; ++k) {
        const size_t p = NextMarker(b, start);
        if (p == 0)
            break;
        if (!frame(k, p + 1))
            return giveUp();
        start = p + 3;
    }
    if (k == 1)
        return giveUp();
    // The last frame: its label to the end of the file.
    if (!frame(k, b.size()))
        return giveUp();
    return true;
}

bool GetAviVideoSize(const std::string& path, int32_t& width, int32_t& height)
{
    if (!LibMetafile::IsRIFFFile(path))
        return false;
    const std::string h = std::to_string(DialogWindow());
    media::mciSendString("open \"" + path + "\" Type avivideo Alias video1 parent " + h + " Style 1073741824");
    std::string answer;
    media::mciSendString("Where video1 destination", &answer);
    media::mciSendString("close video1");
    // Four numbers: left, top, width, height.
    const size_t b1 = answer.find(' ');
    const size_t b2 = b1 == std::string::npos ? b1 : answer.find(' ', b1 + 1);
    const size_t b3 = b2 == std::string::npos ? b2 : answer.find(' ', b2 + 1);
    if (b3 == std::string::npos)
        return false;
    const std::string w = answer.substr(b2 + 1, b3 - b2 - 1), hh = answer.substr(b3 + 1);
    char* end = nullptr;
    const long wv = std::strtol(w.c_str(), &end, 10);
    if (end == w.c_str())
        return false;
    const long hv = std::strtol(hh.c_str(), &end, 10);
    if (end == hh.c_str() || wv <= 0 || hv <= 0)
        return false;
    width = static_cast<int32_t>(wv);
    height = static_cast<int32_t>(hv);
    return true;
}

bool PlayMetafileInRegion(gdi::HDC hDC, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t, int32_t,
                          const std::vector<uint8_t>& myByte, int32_t nMapMode, int32_t nPoints,
                          const std::vector<gdi::Point>& lpPoints, int16_t fClip, int16_t fTransparent,
                          int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    const size_t n = myByte.size();
    size_t o = 22;
    auto word = [&](size_t at) { return static_cast<uint16_t>(myByte[at] | myByte[at + 1] << 8); };
    if (n > 22) {
        const uint32_t key = static_cast<uint32_t>(word(0)) | static_cast<uint32_t>(word(2)) << 16;
        if (key != LibMetafile::PlaceableKey)
            o = 0;
        if (o + 18 < n) {
            const uint16_t type = word(o), headerWords = word(o + 2);
            if (headerWords != 9 || (type != 1 && type != 2))
                return false;
        }
    } else {
        o = 0;
    }
    const gdi::HMETAFILE metafile = gdi::SetMetaFileBitsEx(std::span<const uint8_t>(myByte).subspan(o));
    if (metafile == 0)
        return false;
    const int saved = gdi::SaveDC(hDC);
    gdi::HRGN region = 0;
    if (fClip == -1) {
        const size_t count = std::min(lpPoints.size(), static_cast<size_t>(std::max(nPoints, 0)));
        region = gdi::CreatePolygonRgn(
            prgSxd4::PolygonOnPicture(hDC, std::span<const gdi::Point>(lpPoints.data(), count)), gdi::WINDING);
        if (region)
            gdi::SelectClipRgn(hDC, region);
    }
    // Whether the device is a picture of pixels, taken before the mapping
    // changes.
    int64_t width = 0, height = 0;
    const bool pixels = prgSxd4::PixelPictureSize(hDC, width, height);
    gdi::SetMapMode(hDC, nMapMode);
    bool result = false;
    const int64_t w = int64_t(xMax) - xMin, h = int64_t(yMax) - yMin;
    cKeloDim* dim = parts.KeloDim;
    const bool capture = dim && dim->BitmapHandle != 0;
    // The part of the box that lies on the picture (all of it on other
    // devices): a shape seen close up spans far more pixels than the view
    // shows, and a canvas of its whole box costs seconds and gigabytes. Its
    // pixels are those of the whole canvas, the metafile played shifted.
    int64_t vx = xMin, vy = yMin, vw = w, vh = h;
    if (!capture && pixels && (nMapMode == gdi::MM_TEXT || nMapMode == gdi::MM_ANISOTROPIC)) {
        vx = std::max<int64_t>(xMin, 0);
        vy = std::max<int64_t>(yMin, 0);
        vw = std::min<int64_t>(xMax, width) - vx;
        vh = std::min<int64_t>(yMax, height) - vy;
    }
    // A box wholly beside the picture still plays, so that its result tells
    // whether the metafile plays; nothing of it is copied.
    const bool beside = vw <= 0 || vh <= 0;
    if (beside)
        vw = vh = 1;
    // On a device that is no picture of pixels (a metafile being recorded)
    // the canvas goes in as one bitmap: a picture made of bitmaps stretched
    // over a large box needs no more pixels than its bitmaps hold, and a
    // canvas of the whole box would record hundreds of megabytes of a small
    // picture. The canvas is then stretched over the box.
    int64_t cw = vw, ch = vh;
    int64_t ownW = 0, ownH = 0;
    if (!capture && !pixels && vw == w && vh == h &&
        OwnRasterSize(std::span<const uint8_t>(myByte).subspan(o), nMapMode, ownW, ownH)) {
        cw = std::min(cw, ownW);
        ch = std::min(ch, ownH);
    }
    if (w > 0 && h > 0 && vw > 0 && vh > 0 && vw <= 32767 && vh <= 32767 && w <= INT32_MAX && h <= INT32_MAX) {
        const gdi::HDC canvas = gdi::CreateImageDC(static_cast<int>(cw), static_cast<int>(ch), gdi::GetBkColor(hDC));
        bool played = false;
        if (canvas && gdi::SaveDC(canvas) != 0) {
            // As LibMetafile::PlayMetafileInRect plays it into a canvas of
            // the whole box, with the canvas's corner moved to (vx, vy); a
            // canvas of the picture's own size takes the whole picture.
            gdi::SetMapMode(canvas, nMapMode);
            if (cw != vw || ch != vh) {
                gdi::SetViewportExtEx(canvas, static_cast<int>(cw), static_cast<int>(ch));
                gdi::SetWindowExtEx(canvas, static_cast<int>(cw), static_cast<int>(ch));
                gdi::SetViewportOrgEx(canvas, 0, 0);
            } else {
                gdi::SetViewportExtEx(canvas, static_cast<int>(w), static_cast<int>(h));
                gdi::SetWindowExtEx(canvas, static_cast<int>(w), static_cast<int>(h));
                gdi::SetViewportOrgEx(canvas, static_cast<int>(xMin - vx), static_cast<int>(yMin - vy));
            }
            gdi::SetWindowOrgEx(canvas, 0, 0);
            played = gdi::PlayMetaFile(canvas, metafile);
            gdi::RestoreDC(canvas, -1);
        }
        if (played) {
            uint32_t rop = gdi::SRCCOPY;
            if (fTransparent != 0) {
                const cKeloProp* prop = parts.KeloProp;
                rop = prop && prop->BackColor() == 0 ? gdi::SRCINVERT : gdi::SRCAND;
            }
            result = beside || gdi::StretchBlt(hDC, static_cast<int>(vx), static_cast<int>(vy), static_cast<int>(vw),
                                               static_cast<int>(vh), canvas, 0, 0, static_cast<int>(cw),
                                               static_cast<int>(ch), rop);
            if (capture) {
                // Elements (x + 1, y + 1) hold pixel (x, y); row 0 and column 0 stay 0.
                const size_t cols = static_cast<size_t>(w) + 1, rows = static_cast<size_t>(h) + 1;
                dim->BitmapWidth = static_cast<int32_t>(w);
                dim->BitmapHeight = static_cast<int32_t>(h);
                dim->BitmapPix.assign(cols * rows, 0);
                for (size_t y = 0; y < static_cast<size_t>(h); ++y)
                    for (size_t x = 0; x < static_cast<size_t>(w); ++x)
                        dim->BitmapPix[(y + 1) * cols + x + 1] = static_cast<int32_t>(
                            gdi::GetPixel(canvas, static_cast<int>(x), static_cast<int>(y)));
                dim->BitmapHandle = 0;
            }
        }
        if (canvas)
            gdi::DeleteDC(canvas);
    }
    gdi::DeleteMetaFile(metafile);
    if (region)
        gdi::DeleteObject(region);
    if (saved)
        gdi::RestoreDC(hDC, -1);
    return result;
}

} // namespace PrgRest
