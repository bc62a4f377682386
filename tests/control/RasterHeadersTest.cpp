// The image-header reader of the movie export: kinds, sizes and depths of
// files written by netpbm and of header bytes made here.
#include "PngFiles.h"

#include "control/exchange/raster/clsImage.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <array>

namespace {

using pngfiles::Bytes;

// The order is type, width, height, depth, file size. HeaderBytes relies on it: it compares the
// first four places with a case's header and the fifth with the number of bytes handed in.
std::array<int32_t, 5> HeaderOf(const clsImage& i)
{
    return {i.ImageType(), i.Width(), i.Height(), i.Depth(), i.FileSize()};
}

// Each call reads into a new clsImage, so a property that stays unset shows the value of a fresh
// object and not one left by an earlier case.
std::array<int32_t, 5> HeaderOfBytes(const Bytes& b)
{
    clsImage i;
    i.ReadImageBytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    return HeaderOf(i);
}

// The casts keep the low 16 bits: 640 is 0x0280, so this gives 80 02 and HeaderBE16 gives 02 80.
Bytes HeaderLE16(int v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
Bytes HeaderBE16(int v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

// A TIFF of one directory at offset 8 with the given (tag, type, value)
// entries, in either byte order.
Bytes HeaderTiff(bool intel, const std::vector<std::array<int, 3>>& entries)
{
    auto u16 = [intel](int v) { return intel ? HeaderLE16(v) : HeaderBE16(v); };
    // The bytes are laid low first and turned round for MM. The parameter is unsigned, so the
    // shifts never meet a sign bit.
    auto u32 = [intel](uint32_t v) {
        Bytes b = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                   static_cast<uint8_t>(v >> 24)};
        if (!intel)
            std::reverse(b.begin(), b.end());
        return b;
    };
    Bytes t = intel ? Bytes{'I', 'I', 42, 0} : Bytes{'M', 'M', 0, 42};
    // The directory offset 8 is right because the byte-order mark, the 42 and the offset itself
    // fill exactly eight bytes; the entry count comes next.
    t = pngfiles::Concat({t, u32(8), u16(static_cast<int>(entries.size()))});
    for (const auto& [tag, type, value] : entries) {
        // The value field takes four bytes whatever the type. Shorter values stand at its front in
        // the file's byte order, so 5 as type 3 in an MM file is 00 05 00 00.
        Bytes v = type == 1   ? Bytes{static_cast<uint8_t>(value), 0, 0, 0}
                  : type == 3 ? pngfiles::Concat({u16(value), Bytes{0, 0}})
                              : u32(static_cast<uint32_t>(value));
        // The count is fixed at 1, which lets each value lie in its own 12-byte entry instead of
        // behind an offset.
        t = pngfiles::Concat({t, u16(tag), u16(type), u32(1), v});
    }
    // The first four zeros stand where TIFF keeps the offset of the next directory, so the chain
    // ends here.
    return pngfiles::Concat({t, Bytes(16, 0)});
}

} // namespace

TEST(ImageHeaders, FilesWrittenByNetpbm)
{
    QTemporaryDir dir;
    // Two colours: the writers that can store them in one bit do.
    QByteArray ppm = "P6\n37 23\n255\n";
    // The explicit length 3 is needed: the red pixel holds zero bytes, and without it the
    // QByteArray would end after the first byte.
    for (int i = 0; i < 37 * 23; ++i)
        ppm += QByteArray(i % 3 ? "\x10\x80\xf0" : "\xff\x00\x00", 3);
    struct Tool {
        const char* program;
        int32_t type, depth;
        QStringList args;
    };
    // The same picture gives different depths because each format stores it in its own way: 1 for
    // the GIF, 24 for the JPEG.
    for (const Tool& t : {Tool{"pamtogif", 1, 1, {}}, Tool{"pnmtojpeg", 2, 24, {}}, Tool{"pnmtopng", 3, 8, {}},
                          Tool{"ppmtobmp", 4, 1, {}}, Tool{"ppmtobmp", 4, 1, {"-os2"}},
                          Tool{"ppmtobmp", 4, 24, {"-os2", "-bpp", "24"}}, Tool{"ppmtopcx", 5, 1, {}},
                          Tool{"pamtotiff", 6, 8, {}}}) {
        const QByteArray out = pngfiles::Netpbm(t.program, ppm, t.args);
        clsImage i;
        // Every tool's output gets the same neutral name, so the type can come only from the
        // contents.
        i.ReadImageInfo(pngfiles::Save(dir, "n.bin", Bytes(out.begin(), out.end())));
        EXPECT_EQ(HeaderOf(i), (std::array<int32_t, 5>{t.type, 37, 23, t.depth, static_cast<int32_t>(out.size())}))
            << t.program << " " << t.args.join(' ').toStdString();
    }
}

TEST(ImageHeaders, HeaderBytes)
{
    // The APP0 length of 4 counts its own two bytes, so the first frame of a case starts at offset
    // 8.
    const Bytes soi = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};
    // JPEG stores the height before the width, high byte first. A width of 40,000 is 9C 40, which
    // would turn negative if read as a signed 16-bit number.
    auto frame = [](uint8_t marker, int w, int h) {
        return Bytes{0xFF, marker, 0x00, 0x11, 0x08, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                     static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), 0x03};
    };
    const Bytes tail(12, 0);
    Bytes bigApp = {0xFF, 0xE1, 0x90, 0x00}; // 36,864 bytes, over 32,767
    // The segment length does not count the two marker bytes, hence the 2. The filler 0x41 never
    // looks like the start of a marker.
    bigApp.resize(2 + 0x9000, 0x41);
    Bytes png5 = pngfiles::Concat({pngfiles::Signature(), pngfiles::Ihdr(64, 48, 8, 5)});
    Bytes bmpTopDown = {'B', 'M'};
    bmpTopDown.resize(18, 0);
    // The height at offset 22 is FFFFFED4, which is -300 as a signed number and is expected back
    // as 300. The last byte is the low half of the bit count.
    bmpTopDown = pngfiles::Concat({bmpTopDown, Bytes{0x50, 0, 0, 0}, Bytes{0xD4, 0xFE, 0xFF, 0xFF}, Bytes{0, 0, 32}});
    Bytes bmpCoreCut = {'B', 'M'};
    bmpCoreCut.resize(14, 0);
    // Header size 12 means 16-bit dimensions: the width 80 is whole, but only one byte of the
    // height is there. The expected height is 0, not 44.
    bmpCoreCut = pngfiles::Concat({bmpCoreCut, Bytes{12, 0, 0, 0}, Bytes{0x50, 0, 0x2C}});
    struct Case {
        const char* name;
        Bytes bytes;
        std::array<int32_t, 4> header; // type, width, height, depth
    };
    const std::vector<Case> cases = {
        {"one byte", {10}, {0, 0, 0, 0}},
        {"two bytes", {'B', 'M'}, {0, 0, 0, 0}},
        {"any file starting with 10 is PCX", {10, 0, 0, 0}, {5, 0, 0, 0}},
        {"JPEG 40,000 wide", pngfiles::Concat({soi, frame(0xC0, 40000, 30), tail}), {2, 40000, 30, 24}},
        {"progressive JPEG", pngfiles::Concat({soi, frame(0xC2, 7, 9), tail}), {2, 7, 9, 24}},
        {"frame markers 197..207 are skipped",
         pngfiles::Concat({soi, frame(0xC5, 1, 1), frame(0xCF, 2, 2), frame(0xC1, 5, 6), tail}),
         {2, 5, 6, 24}},
        {"a long APP segment first", pngfiles::Concat({soi, bigApp, frame(0xC0, 11, 12), tail}), {2, 11, 12, 24}},
        {"PNG colour type 5 goes on to the JPEG scan", pngfiles::Concat({png5, soi, frame(0xC0, 3, 4), tail}),
         {2, 3, 4, 24}},
        {"BMP top-down", bmpTopDown, {4, 80, 300, 32}},
        {"BMP 12-byte header cut inside its height", bmpCoreCut, {4, 80, 0, 0}},
        {"TIFF II", HeaderTiff(true, {{256, 3, 640}, {257, 4, 480}, {258, 3, 8}}), {6, 640, 480, 8}},
        {"TIFF MM", HeaderTiff(false, {{256, 4, 70000}, {257, 3, 5}, {258, 1, 1}}), {6, 70000, 5, 1}},
        {"TIFF without bits per sample", HeaderTiff(true, {{256, 3, 640}, {257, 3, 480}}), {0, 0, 0, 0}},
        {"TIFF MM without bits per sample", HeaderTiff(false, {{256, 3, 640}, {257, 3, 480}}), {0, 0, 0, 0}},
        {"GIF cut inside its height", {'G', 'I', 'F', '8', '9', 'a', 0x60, 0xEA, 0x02}, {1, 60000, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto h = HeaderOfBytes(c.bytes);
        EXPECT_EQ((std::array<int32_t, 4>{h[0], h[1], h[2], h[3]}), c.header) << c.name;
        // The size has to be right even for bytes whose type stays 0.
        EXPECT_EQ(h[4], static_cast<int32_t>(c.bytes.size())) << c.name;
    }

    // A missing file leaves every property as it was.
    QTemporaryDir dir;
    // The same object is used for both reads; a second one would have nothing to keep.
    clsImage i;
    i.ReadImageInfo(pngfiles::Save(dir, "j.bin", pngfiles::Concat({soi, frame(0xC0, 7, 9), tail})));
    const auto before = HeaderOf(i);
    i.ReadImageInfo(dir.path().toStdString() + "/none.jpg");
    EXPECT_EQ(HeaderOf(i), before);
    // Without this the comparison above would also hold if the first read had found nothing.
    EXPECT_EQ(before[0], 2);
}
