// The pixel size and kind of picture files from their headers, on files
// written by netpbm and on header bytes made here.
#include "PngFiles.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using pngfiles::Bytes;

// One file and what its header should give: type 0 is unknown, 1 GIF, 2 JPEG, 3 PNG and 4 BMP, and
// a size that cannot be read is expected as 0.
struct ImageInfoCase {
    const char* name;
    Bytes bytes;
    int32_t type, width, height;
};

// Each call overwrites the same h.bin, and a fresh cLoadPNG reads it, so no size or type can carry
// over from the case before.
void ImageInfoCheck(const QTemporaryDir& dir, const ImageInfoCase& c)
{
    cLoadPNG png;
    png.ReadImageInfo(pngfiles::Save(dir, "h.bin", c.bytes));
    EXPECT_EQ(png.ImageType(), c.type) << c.name;
    EXPECT_EQ(png.ImageWidth(), c.width) << c.name;
    EXPECT_EQ(png.ImageHeight(), c.height) << c.name;
    EXPECT_EQ(png.FileSize(), static_cast<int32_t>(c.bytes.size())) << c.name;
}

// Lowest byte first, as BMP stores its sizes: 70000 is 0x00011170 and gives 70 11 01 00.
Bytes ImageInfoLE(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

} // namespace

TEST(ImageInfo, FilesWrittenByNetpbm)
{
    QTemporaryDir dir;
    // A 37 x 23 picture of four colours.
    QByteArray ppm = "P6\n37 23\n255\n";
    // The colours contain zero bytes, so the QByteArray below needs the explicit length 3; without
    // it a colour would end at its first zero.
    static const char* const colours[4] = {"\xff\x00\x00", "\x00\xff\x00", "\x00\x00\xff", "\x10\x20\x30"};
    for (int i = 0; i < 37 * 23; ++i)
        ppm += QByteArray(colours[i % 4], 3);
    struct Tool {
        const char* program;
        int32_t type;
    };
    for (const Tool& t : {Tool{"pnmtopng", 3}, Tool{"ppmtobmp", 4}, Tool{"pamtogif", 1}, Tool{"pnmtojpeg", 2}}) {
        const QByteArray out = pngfiles::Netpbm(t.program, ppm);
        ImageInfoCheck(dir, {t.program, Bytes(out.begin(), out.end()), t.type, 37, 23});
    }
}

TEST(ImageInfo, HeaderBytes)
{
    QTemporaryDir dir;
    // The file stops after IHDR, so the size must come from the header alone. Both numbers are
    // chosen large, and 70000 does not fit in 16 bits.
    Bytes png70000 = pngfiles::Concat({pngfiles::Signature(), pngfiles::Ihdr(70000, 40000, 8, 2)});
    Bytes bmpTopDown = {'B', 'M'};
    // Pads up to offset 18, where the width starts. The header length at 14 stays 0, so it is not
    // taken for the 12-byte header.
    bmpTopDown.resize(18, 0);
    // A negative height marks rows stored from the top; -300 is written as D4 FE FF FF and must be
    // reported as 300.
    for (const Bytes& part : {ImageInfoLE(70000), ImageInfoLE(static_cast<uint32_t>(-300))})
        bmpTopDown.insert(bmpTopDown.end(), part.begin(), part.end());
    // The older bitmap header of 12 bytes holds 16-bit sizes: width 37 at
    // 18, height 23 at 20, then planes 1 and 24 bits (as ppmtobmp -os2).
    const Bytes bmpCore = {'B', 'M', 0x2A, 0x0A, 0, 0, 0, 0, 0, 0, 0x1A, 0, 0, 0, 12, 0,
                           0,   0,   37,   0,    23, 0, 1, 0, 24, 0};
    const Bytes jpegHead = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};
    // In an SOF segment the height precedes the width: 0x9C40 is 40000 and 0x0030 is 48.
    const Bytes sof = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x9C, 0x40, 0x00, 0x30, 0x03};
    const Bytes jpegLate = pngfiles::Concat({jpegHead, sof});
    const Bytes jpeg = pngfiles::Concat({jpegHead, sof, Bytes(10, 0)});
    // The width 0xEA60 is 60000; only the low byte of the height is there, so 2 is expected.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x60, 0xEA, 0x02};
    const std::vector<ImageInfoCase> cases = {
        {"PNG 70000 x 40000", png70000, 3, 70000, 40000},
        {"BMP top-down", bmpTopDown, 4, 70000, 300},
        {"BMP with the 12-byte header", bmpCore, 4, 37, 23},
        {"any file starting BM", {'B', 'M', 'x'}, 4, 0, 0},
        {"JPEG whose SOF lies in its last 10 bytes", jpegLate, 0, 0, 0},
        {"JPEG", jpeg, 2, 48, 40000},
        {"GIF cut inside its height", gif, 1, 60000, 2},
        {"nothing known", {1, 2, 3}, 0, 0, 0},
    };
    for (const ImageInfoCase& c : cases)
        ImageInfoCheck(dir, c);
}
