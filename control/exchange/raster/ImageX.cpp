/*
 * Converts JPG and BMP files into each other through exchangeable converter functions, and decodes
 * PCX files in memory. Both JPG and BMP directions share Convert, which puts a result in place
 * only once it is complete. A PCX file takes a longer path: its bytes become top-down pixel rows,
 * the rows are painted into a picture box, and the variant without a box argument reads the box's
 * image back and saves it as BMP.
 */
#include "control/exchange/raster/ImageX.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"
#include "control/exchange/raster/FrmImageX.h"
#include "control/exchange/raster/klImageX.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/win32/SaveFile.h"

#include <QFile>
#include <QImage>

#include <algorithm>

namespace {

constexpr size_t kPcxHeader = 128;
// A marker byte and 256 three-byte colours: 1 + 768.
constexpr size_t kPcxPalette = 769;
constexpr int64_t kPcxMaxPixelBytes = int64_t(1) << 28;
// The most pixels a device-independent bitmap may paint: a larger picture
// would be answered as painted while its box stayed blank.
constexpr int64_t kPcxMaxPixels = int64_t(1) << 26;

// Low byte first. There is no bounds check, so the caller must have made sure that at + 1 lies
// inside the file.
uint16_t PcxWord(const std::vector<uint8_t>& f, size_t at) { return static_cast<uint16_t>(f[at] | f[at + 1] << 8); }

} // namespace

ImageX::ImageX()
    : ConvertJPGtoBMP([](const std::string& a, const std::string& b) { return klImageX::ConvertJPGtoBMP(a, b); }),
      ConvertBMPtoJPG([](const std::string& a, const std::string& b) { return klImageX::ConvertBMPtoJPG(a, b); })
{
}

bool ImageX::Convert(const std::string& source, const std::string& target,
                     const std::function<bool(const std::string&, const std::string&)>& convert)
{
    if (target.empty() || !LibFileIO::FileExists(source) || !convert)
        return false;
    // Written beside the target and renamed in: a target left from before
    // never counts as converted.
    win32::ReplacingFile file(target);
    if (file.Error() != 0)
        return false;
    // The converter receives only a path and opens the file by itself, so the descriptor is closed
    // first.
    file.CloseDescriptor();
    // A converter that reports success but leaves an empty file counts as failed.
    if (!convert(source, file.TempPath()) || QFile(QString::fromStdString(file.TempPath())).size() <= 0) {
        file.Discard();
        return false;
    }
    return file.Commit() == 0;
}

bool ImageX::JPG2BMP(const std::string& sJPGFile, const std::string& sBMPFile)
{
    return Convert(sJPGFile, sBMPFile, ConvertJPGtoBMP);
}

bool ImageX::BMP2JPG(const std::string& sBMPFile, const std::string& sJPGFile)
{
    return Convert(sBMPFile, sJPGFile, ConvertBMPtoJPG);
}

bool ImageX::IsPCX(const std::string& sFile)
{
    QFile f(QString::fromStdString(sFile));
    if (sFile.empty() || !f.open(QIODevice::ReadOnly))
        return false;
    char first = 0;
    // Only the first byte is tested, so DecodePCX may still refuse a file accepted here.
    return f.read(&first, 1) == 1 && static_cast<uint8_t>(first) == 10;
}

bool ImageX::DecodePCX(const std::vector<uint8_t>& f, PCXImage& image)
{
    image = PCXImage{};
    // The size test comes first because the header fields below are read without further checks.
    if (f.size() < kPcxHeader || f[0] != 10 || f[1] == 3 || f[3] != 8)
        return false;
    const int xMin = PcxWord(f, 4), yMin = PcxWord(f, 6), xMax = PcxWord(f, 8), yMax = PcxWord(f, 10);
    const int planes = f[65];
    const int64_t bytesPerLine = PcxWord(f, 66);
    if (xMax < xMin || yMax < yMin || (planes != 1 && planes != 3))
        return false;
    // Both corners are inclusive: 0 to 639 makes 640 pixels.
    image.Width = xMax - xMin + 1;
    image.Height = yMax - yMin + 1;
    image.BitCount = static_cast<uint8_t>(planes * 8);
    const int64_t rowBytes = image.RowBytes();
    const int64_t lineBytes = planes * bytesPerLine;
    // The width and the bytes per line are independent header fields, so a narrow picture can
    // still claim very long lines; both products are bounded before anything is allocated.
    if (rowBytes * image.Height > kPcxMaxPixelBytes || lineBytes * image.Height > kPcxMaxPixelBytes ||
        int64_t(image.Width) * image.Height > kPcxMaxPixels)
        return false;
    if (planes == 1) {
        if (f.size() < kPcxHeader + kPcxPalette)
            return false;
        // The palette is the file's last 769 bytes. Its red, green, blue triples become four-byte
        // entries in the order blue, green, red, zero.
        const size_t at = f.size() - kPcxPalette;
        if (f[at] != 12)
            return false;
        image.Palette.assign(1024, 0);
        for (size_t i = 0; i < 256; ++i) {
            image.Palette[4 * i] = f[at + 3 * i + 3];
            image.Palette[4 * i + 1] = f[at + 3 * i + 2];
            image.Palette[4 * i + 2] = f[at + 3 * i + 1];
        }
    }
    // Zeros stand in for whatever a short file does not supply; decoding still succeeds.
    image.Pixels.assign(static_cast<size_t>(rowBytes * image.Height), 0);
    size_t d = kPcxHeader;
    const size_t end = f.size();

    if (planes == 1) {
        for (int64_t y = 0; y < image.Height && d < end; ++y) {
            uint8_t* row = image.Pixels.data() + y * rowBytes;
            int64_t x = 0;
            while (x < lineBytes && d < end) {
                const uint8_t b = f[d];
                // The low six bits are the run length: 197 followed by 7 gives five 7s. A count of
                // 0 writes nothing, yet d still moves on, so the loop ends.
                if (b >= 192) {
                    // A run never passes the end of its scan line.
                    const int64_t n = std::min<int64_t>(b & 63, lineBytes - x);
                    const uint8_t value = d + 1 < end ? f[d + 1] : 0;
                    // Bytes beyond the width are padding: they are not stored, but x counts them
                    // so that the next row starts at the right place.
                    for (int64_t k = x; k < x + n && k < image.Width; ++k)
                        row[k] = value;
                    x += n;
                    d += 2;
                } else {
                    if (x < image.Width)
                        row[x] = b;
                    ++x;
                    ++d;
                }
            }
        }
        return true;
    }

    // Three planes: the coded data as one stream of scan lines, then each
    // pixel from the red, green and blue parts of its line.
    std::vector<uint8_t> e(static_cast<size_t>(lineBytes * image.Height), 0);
    size_t at = 0;
    // Unlike the single-plane case, a run here may continue into the next line.
    while (d < end && at < e.size()) {
        const uint8_t b = f[d];
        if (b >= 192) {
            const uint8_t value = d + 1 < end ? f[d + 1] : 0;
            for (int k = 0; k < (b & 63) && at < e.size(); ++k)
                e[at++] = value;
            d += 2;
        } else {
            e[at++] = b;
            ++d;
        }
    }
    for (int64_t y = 0; y < image.Height; ++y) {
        uint8_t* row = image.Pixels.data() + y * rowBytes;
        // With 4 bytes per line, pixel x = 2 of row y = 1 has base 12 + 2 = 14: red at 14, green
        // at 18, blue at 22, stored blue first. Stopping at bytesPerLine keeps x out of the next
        // plane; pixels further right stay black.
        for (int64_t x = 0; x < image.Width && x < bytesPerLine; ++x) {
            const size_t base = static_cast<size_t>(lineBytes * y + x);
            row[3 * x] = e[base + 2 * static_cast<size_t>(bytesPerLine)];
            row[3 * x + 1] = e[base + static_cast<size_t>(bytesPerLine)];
            row[3 * x + 2] = e[base];
        }
    }
    return true;
}

void ImageX::DrawDIB(gdi::HDC hdc, const PCXImage& image)
{
    gdi::BitmapInfo info;
    info.width = image.Width;
    info.height = -image.Height; // rows top down
    info.bitCount = image.BitCount;
    if (image.BitCount == 8)
        info.colors = image.Palette;
    gdi::StretchDIBits(hdc, 0, 0, image.Width, image.Height, 0, 0, image.Width, image.Height, image.Pixels, info,
                       gdi::SRCCOPY);
}

void ImageX::PaintImage(forms::PictureBox& box, const PCXImage& image)
{
    box.SetPicture(QImage());
    const int frame = 2 * box.frameWidth();
    // The frame takes room on both sides, so it is added for the inner area to match the image.
    // Sizing comes before drawing.
    box.resize(image.Width + frame, image.Height + frame);
    box.Cls();
    DrawDIB(box.hDC(), image);
    box.update();
}

bool ImageX::PCX2BMP(const std::string& sPCXFile, const std::string& sBMPFile, forms::PictureBox& box)
{
    std::vector<uint8_t> bytes;
    // This variant only paints; the BMP name just has to be non-empty.
    if (sBMPFile.empty() || !LibFileIO::FileExists(sPCXFile) || !LibMemory::LoadFileBytes(sPCXFile, bytes))
        return false;
    PCXImage image;
    if (!DecodePCX(bytes, image))
        return false;
    PaintImage(box, image);
    return true;
}

bool ImageX::PCX2BMP(const std::string& sPCXFile, const std::string& sBMPFile)
{
    FrmImageX form;
    form.Picture1AutoSize = true;
    if (!PCX2BMP(sPCXFile, sBMPFile, *form.Picture1))
        return false;
    const QImage painted = form.Picture1->Image();
    // An existing target is removed only after the decode has succeeded, so a refused PCX leaves
    // it untouched.
    LibFileIO::KillFile(sBMPFile);
    return !painted.isNull() &&
           painted.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(sBMPFile), "BMP");
}
