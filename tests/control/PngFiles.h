#pragma once
// PNG files for the decoder's tests: chunks put together byte by byte (the
// CRCs by zlib), deflate streams made by zlib, images written and read back
// by libpng as the reference, and a picture box the decoder paints into.
#include "control/exchange/png/cLoadPNG.h"
#include "control/exchange/raster/PictureBoxTarget.h"
#include "platform/forms/PictureBox.h"
#include "tests/support/TestApp.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace pngfiles {

using Bytes = std::vector<uint8_t>;

inline void PutU32(Bytes& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

inline Bytes Signature()
{
    return {137, 80, 78, 71, 13, 10, 26, 10};
}

inline Bytes Chunk(const char* type, const Bytes& data)
{
    Bytes b;
    PutU32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // zlib answers its initial value for a null buffer, whatever the crc so
    // far: an empty chunk (IEND) keeps the type's crc.
    if (!data.empty())
        crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    PutU32(b, static_cast<uint32_t>(crc));
    return b;
}

inline Bytes Ihdr(uint32_t w, uint32_t h, int depth, int type, int interlace = 0)
{
    Bytes d;
    PutU32(d, w);
    PutU32(d, h);
    d.push_back(static_cast<uint8_t>(depth));
    d.push_back(static_cast<uint8_t>(type));
    d.push_back(0);
    d.push_back(0);
    d.push_back(static_cast<uint8_t>(interlace));
    return Chunk("IHDR", d);
}

inline Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A zlib stream (header, deflate data, Adler-32).
inline Bytes Deflated(const Bytes& raw, int level = 6, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
    Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

// Signature, IHDR, the given chunks, one IDAT of the filtered rows, IEND.
inline Bytes File(const Bytes& ihdr, const Bytes& filtered, const Bytes& before = {})
{
    return Concat({Signature(), ihdr, before, Chunk("IDAT", Deflated(filtered)), Chunk("IEND", {})});
}

// What libpng writes: rows packed as PNG stores them (depths below 8
// several pixels a byte, 16-bit samples big-endian).
struct Spec {
    int width = 1, height = 1, depth = 8, type = 0, interlace = 0;
    int filter = PNG_FILTER_NONE;
    std::vector<Bytes> rows;
    Bytes palette;  // RGB triplets
    Bytes trns;     // palette alphas, or the key (grey: 1 value, RGB: 3 values) in trnsKey
    std::vector<uint16_t> trnsKey;
    bool bkgd = false;
};

inline void PngWriteToBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

inline void PngFlushNothing(png_structp) {}

inline Bytes WriteWithLibpng(const Spec& s)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWriteToBytes, PngFlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), s.depth, s.type,
                 s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, s.filter);
    std::vector<png_color> colours;
    for (size_t i = 0; i + 2 < s.palette.size(); i += 3)
        colours.push_back({s.palette[i], s.palette[i + 1], s.palette[i + 2]});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_color_16 key{};
    if (s.type == 0 && !s.trnsKey.empty())
        key.gray = s.trnsKey[0];
    if (s.type == 2 && s.trnsKey.size() == 3)
        key.red = s.trnsKey[0], key.green = s.trnsKey[1], key.blue = s.trnsKey[2];
    if (!s.trns.empty() || !s.trnsKey.empty())
        png_set_tRNS(png, info, s.trns.empty() ? nullptr : s.trns.data(), static_cast<int>(s.trns.size()), &key);
    if (s.bkgd) {
        png_color_16 b{};
        b.index = 0;
        b.gray = static_cast<png_uint_16>((1u << s.depth) - 1);
        b.red = b.green = b.blue = static_cast<png_uint_16>((1u << s.depth) - 1);
        png_set_bKGD(png, info, &b);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& r : s.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct PngReadSource {
    const Bytes* bytes;
    size_t at;
};

inline void PngReadFromBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* src = static_cast<PngReadSource*>(png_get_io_ptr(png));
    if (src->at + size > src->bytes->size())
        png_error(png, "short");
    std::memcpy(data, src->bytes->data() + src->at, size);
    src->at += size;
}

// libpng's decode as 8-bit RGBA: expanded, cut to 8 bits, grey as RGB, tRNS
// as alpha, alpha 255 where the image has none.
inline QImage ReadWithLibpng(const Bytes& file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    QImage out;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    PngReadSource src{&file, 0};
    png_set_read_fn(png, &src, PngReadFromBytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_tRNS_to_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int w = static_cast<int>(png_get_image_width(png, info));
    const int h = static_cast<int>(png_get_image_height(png, info));
    Bytes pixels(static_cast<size_t>(w) * h * 4);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y)
        rows.push_back(pixels.data() + static_cast<size_t>(y) * w * 4);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    out = QImage(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.scanLine(y), rows[static_cast<size_t>(y)], static_cast<size_t>(w) * 4);
    return out;
}

// What a netpbm tool writes for the input (empty when it cannot run).
inline QByteArray Netpbm(const char* program, const QByteArray& input, const QStringList& args = {})
{
    QProcess p;
    p.start(QString::fromLatin1(program), args);
    EXPECT_TRUE(p.waitForStarted()) << program << " (netpbm, scripts/install-deps.sh)";
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << program;
    EXPECT_EQ(p.exitCode(), 0) << program;
    return p.readAllStandardOutput();
}

inline std::string Save(const QTemporaryDir& dir, const std::string& name, const Bytes& bytes)
{
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The settings of one decode, as the control's callers make them.
struct Paint {
    bool alpha = false, trans = false;
    int32_t ownColour = 0;
    bool backgroundIsBox = false;
};

// A box sized to the picture, painted in place at 0, 0; the persistent
// image afterwards (a null image when nothing was painted).
inline QImage Decode(const std::string& path, const Paint& how, cLoadPNG& png, int boxWidth = -1, int boxHeight = -1)
{
    testsupport::App();
    forms::PictureBox box;
    box.setFrameShape(QFrame::NoFrame);
    PictureBoxTarget target(box);
    png.ReadImageInfo(path);
    box.resize(boxWidth >= 0 ? boxWidth : std::max(png.ImageWidth(), 1),
               boxHeight >= 0 ? boxHeight : std::max(png.ImageHeight(), 1));
    png.SetPicBox(&target);
    bool inPlace = true, sw = true;
    int32_t x = 0, y = 0;
    png.SetToBkgrnd(inPlace, x, y);
    if (how.backgroundIsBox)
        png.SetBackgroundPicture(&target);
    png.SetAlpha(how.alpha ? -1 : 0);
    png.SetTrans(how.trans ? -1 : 0);
    png.SetOwnBkgndColor(sw, how.ownColour);
    png.OpenPNG(path);
    return box.Picture().isNull() ? QImage() : box.Picture().convertToFormat(QImage::Format_RGB32);
}

inline QImage Decode(const std::string& path, const Paint& how = {})
{
    cLoadPNG png;
    return Decode(path, how, png);
}

} // namespace pngfiles
