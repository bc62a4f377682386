#include "control/exchange/png/cLoadPNG.h"

#include "control/common/LibApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

namespace {

using PngBytes = std::vector<uint8_t>;

// The whole file, or false when it cannot be read.
bool LoadPngFile(const std::string& path, PngBytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return true;
}

// Readers that see 0 beyond the buffer, so that a short file reads its
// missing fields as 0.
uint32_t PngByteAt(const PngBytes& b, size_t i)
{
    return i < b.size() ? b[i] : 0;
}

uint32_t PngU16LE(const PngBytes& b, size_t i)
{
    return PngByteAt(b, i) | PngByteAt(b, i + 1) << 8;
}

uint32_t PngU16BE(const PngBytes& b, size_t i)
{
    return PngByteAt(b, i) << 8 | PngByteAt(b, i + 1);
}

uint32_t PngU32LE(const PngBytes& b, size_t i)
{
    return PngU16LE(b, i) | PngU16LE(b, i + 2) << 16;
}

uint32_t PngU32BE(const PngBytes& b, size_t i)
{
    return PngU16BE(b, i) << 16 | PngU16BE(b, i + 2);
}

// A size a Long holds; anything beyond is no size.
int32_t PngSize(int64_t v)
{
    return v >= 0 && v <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(v) : 0;
}

uint32_t PngBigEndian(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

int32_t PngRGB(int32_t r, int32_t g, int32_t b)
{
    return r | g << 8 | b << 16;
}

std::string PngTwoDigits(uint32_t v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02u", v);
    return text;
}

} // namespace

cLoadPNG::cLoadPNG(const LibMath::Settings& settings) : settings_(settings) {}

void cLoadPNG::SetOwnBkgndColor(bool& /*sw*/, int32_t colour)
{
    ownBackground_ = colour;
}

void cLoadPNG::SetToBkgrnd(bool& flag, int32_t& x, int32_t& y)
{
    inPlace_ = flag;
    x_ = x;
    y_ = y;
}

void cLoadPNG::ReadImageInfo(const std::string& path)
{
    imageWidth_ = imageHeight_ = fileSize_ = imageType_ = 0;
    PngBytes b;
    if (!LoadPngFile(path, b))
        return;
    fileSize_ = PngSize(static_cast<int64_t>(b.size()));
    const int64_t size = static_cast<int64_t>(b.size());
    if (PngByteAt(b, 0) == 137 && PngByteAt(b, 1) == 80 && PngByteAt(b, 2) == 78) {
        imageType_ = 3;
        imageWidth_ = PngSize(PngU32BE(b, 16));
        imageHeight_ = PngSize(PngU32BE(b, 20));
    } else if (PngByteAt(b, 0) == 71 && PngByteAt(b, 1) == 73 && PngByteAt(b, 2) == 70) {
        imageType_ = 1;
        imageWidth_ = static_cast<int32_t>(PngU16LE(b, 6));
        imageHeight_ = static_cast<int32_t>(PngU16LE(b, 8));
    } else if (PngByteAt(b, 0) == 66 && PngByteAt(b, 1) == 77) {
        imageType_ = 4;
        if (PngU32LE(b, 14) == 12) {
            // The older 12-byte header holds 16-bit sizes, the height right
            // after the width; read as 32 bits they run into each other.
            imageWidth_ = static_cast<int32_t>(PngU16LE(b, 18));
            imageHeight_ = static_cast<int32_t>(PngU16LE(b, 20));
            return;
        }
        imageWidth_ = PngSize(static_cast<int32_t>(PngU32LE(b, 18)));
        // A top-down bitmap stores its height negated.
        imageHeight_ = PngSize(std::abs(static_cast<int64_t>(static_cast<int32_t>(PngU32LE(b, 22)))));
    }
    if (imageType_ != 0)
        return;
    int64_t i = 0;
    while (i < size - 10 && !(b[static_cast<size_t>(i)] == 255 && b[static_cast<size_t>(i + 1)] == 216 &&
                              b[static_cast<size_t>(i + 2)] == 255))
        ++i;
    if (i >= size - 10)
        return;
    i += 2;
    while (i < size - 10) {
        const size_t at = static_cast<size_t>(i);
        if (b[at] == 255 && b[at + 1] != 255) {
            const uint8_t marker = b[at + 1];
            if (marker >= 192 && marker <= 195) {
                imageType_ = 2;
                imageHeight_ = static_cast<int32_t>(PngU16BE(b, at + 5));
                imageWidth_ = static_cast<int32_t>(PngU16BE(b, at + 7));
                return;
            }
            i += 1 + PngU16BE(b, at + 2); // lengths are unsigned: the walk always moves on
        } else {
            ++i;
        }
    }
}

void cLoadPNG::AppendText(std::string& to, const uint8_t* data, size_t size)
{
    to += LibMath::StrConvLCID(settings_, std::string_view(reinterpret_cast<const char*>(data), size), 64);
    to += LibMath::ChrCP(0);
}

void cLoadPNG::ReadIHDR(const uint8_t* data, size_t size)
{
    // Fields the chunk does not hold read 0.
    width_ = size >= 4 ? static_cast<int32_t>(PngBigEndian(data)) : 0;
    height_ = size >= 8 ? static_cast<int32_t>(PngBigEndian(data + 4)) : 0;
    bitDepth_ = size >= 9 ? data[8] : 0;
    colorType_ = size >= 10 ? data[9] : 0;
    compression_ = size >= 11 ? data[10] : 0;
    filter_ = size >= 12 ? data[11] : 0;
    interlacing_ = size >= 13 ? data[12] : 0;
}

void cLoadPNG::ReadTIME(const uint8_t* data, size_t size)
{
    auto at = [&](size_t i) -> uint32_t { return i < size ? data[i] : 0; };
    const int16_t year = static_cast<int16_t>(at(0) << 8 | at(1));
    modiTime_ = PngTwoDigits(at(3)) + "." + PngTwoDigits(at(2)) + "." + std::to_string(year) + " " +
                PngTwoDigits(at(4)) + ":" + PngTwoDigits(at(5)) + ":" + PngTwoDigits(at(6));
}

void cLoadPNG::ReadBKGD()
{
    const PngBytes& d = background_;
    if (colorType_ == 0 || colorType_ == 4) {
        bkgdColor_ = 0;
        if (d.size() != 2)
            return;
        const uint32_t v = PngU16BE(d, 0);
        if (bitDepth_ == 16) {
            // Every 16-bit level has a grey: its high byte.
            const int32_t g = static_cast<int32_t>(v >> 8);
            bkgdColor_ = PngRGB(g, g, g);
        } else if (bitDepth_ >= 1 && bitDepth_ <= 8 && v <= (1u << bitDepth_) - 1) {
            const PngBytes ramp = LibApi::MakeGrayPalette(static_cast<int16_t>(bitDepth_), 0);
            if (3 * v + 2 < ramp.size())
                bkgdColor_ = PngRGB(ramp[3 * v], ramp[3 * v + 1], ramp[3 * v + 2]);
        }
    } else if (colorType_ == 2 || colorType_ == 6) {
        bkgdColor_ = 0;
        if (d.size() != 6 || (bitDepth_ != 8 && bitDepth_ != 16))
            return;
        const double top = std::pow(2.0, bitDepth_) - 1;
        auto level = [&](size_t i) {
            const double v = std::nearbyint(PngU16BE(d, i) / top * 255.0); // halves to even
            return static_cast<int32_t>(std::min(v, 255.0));
        };
        bkgdColor_ = PngRGB(level(0), level(2), level(4));
    } else if (colorType_ == 3) {
        bkgdColor_ = 0;
        if (d.size() != 1)
            return;
        const size_t i = d[0];
        if (3 * i + 2 < palette_.size())
            bkgdColor_ = PngRGB(palette_[3 * i], palette_[3 * i + 1], palette_[3 * i + 2]);
    }
}

void cLoadPNG::ReadZTXt(const uint8_t* data, size_t size)
{
    size_t keyword = 0;
    while (keyword < size && data[keyword] != 0)
        ++keyword;
    AppendText(zText_, data, keyword);
    // Past the zero byte, the method byte and the two bytes of the zlib
    // header, none of them checked.
    const size_t from = keyword + 4;
    PngBytes text = from < size ? PngBytes(data + from, data + size) : PngBytes();
    // Twelve times the compressed size, bounded like the image data.
    const int64_t twelveTimes = 12 * (static_cast<int64_t>(text.size()) - 1);
    int32_t expected = static_cast<int32_t>(std::min<int64_t>(twelveTimes, int64_t{1} << 28));
    inflate_.Run(text, expected);
    AppendText(zText_, text.data(), text.size());
}

int32_t cLoadPNG::OpenPNG(const std::string& path)
{
    try {
        hasBKGDChunk_ = false;
        haveTransparence_ = false;
        workingDepth_ = 0;
        compressed_.clear();
        PngBytes file;
        static const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
        if (!LoadPngFile(path, file) || file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
            errorNumber_ = 1;
            return 0;
        }
        size_t at = 8;
        for (;;) {
            // Lengths are unsigned 32-bit; the data must end before the
            // file's last byte.
            if (at + 8 > file.size()) {
                errorNumber_ = 3;
                return 0;
            }
            const uint64_t length = PngBigEndian(file.data() + at);
            const std::string type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
            const uint64_t first = at + 8;
            if (first + 1 + length > file.size()) {
                errorNumber_ = 3;
                return 0;
            }
            const uint8_t* data = file.data() + first;
            const size_t size = static_cast<size_t>(length);
            at = static_cast<size_t>(first + length + 4); // the CRC is not checked
            if (type == "IHDR") {
                ReadIHDR(data, size);
            } else if (type == "PLTE") {
                palette_.assign(data, data + size);
            } else if (type == "IDAT") {
                compressed_.insert(compressed_.end(), data, data + size);
            } else if (type == "IEND") {
                break;
            } else if (type == "bKGD") {
                background_.assign(data, data + size);
                ReadBKGD();
                hasBKGDChunk_ = true;
            } else if (type == "gAMA") {
                gamma_ = size >= 4 ? PngBigEndian(data) : 0;
            } else if (type == "tEXt") {
                AppendText(text_, data, size);
            } else if (type == "zTXt") {
                ReadZTXt(data, size);
            } else if (type == "tIME") {
                ReadTIME(data, size);
            } else if (type == "tRNS") {
                transparency_.assign(data, data + size);
                haveTransparence_ = true;
            }
        }
        if (compressed_.empty()) {
            errorNumber_ = 4;
            return 0;
        }
        DecodeImage();
    } catch (...) {
        // A picture that cannot be decoded paints nothing; the caller goes on.
    }
    return 0;
}

bool cLoadPNG::HeaderIsDecodable() const
{
    if (width_ <= 0 || height_ <= 0 || compression_ != 0 || (interlacing_ != 0 && interlacing_ != 1))
        return false;
    const int32_t d = bitDepth_;
    bool depthAllowed = false;
    switch (colorType_) {
    case 0: depthAllowed = d == 1 || d == 2 || d == 4 || d == 8 || d == 16; break;
    case 3: depthAllowed = d == 1 || d == 2 || d == 4 || d == 8; break;
    case 2:
    case 4:
    case 6: depthAllowed = d == 8 || d == 16; break;
    default: break;
    }
    if (!depthAllowed)
        return false;
    // The bitmap services hold at most 2^26 pixels: a larger picture could
    // never be painted, so its buffers are not made either.
    if (int64_t{width_} * height_ > (int64_t{1} << 26))
        return false;
    const int64_t filtered = RowBytes() * height_ + (interlacing_ == 1 ? height_ : 0);
    return filtered <= (int64_t{1} << 28);
}

void cLoadPNG::DecodeImage()
{
    haveAlpha_ = false;
    if (!HeaderIsDecodable()) {
        errorNumber_ = 2;
        return;
    }
    // The passes of an interlaced image each round their rows up to whole
    // bytes and give every row a filter byte: with few bits a pixel they
    // hold more than the plain rows, and a buffer sized for those would cut
    // off the last pass.
    int64_t filtered = RowBytes() * height_ + (interlacing_ == 1 ? height_ : 0);
    if (interlacing_ == 1)
        filtered = std::max(filtered, InterlacedBytes());
    int32_t expected = static_cast<int32_t>(filtered);
    PngBytes data(compressed_.size() > 2 ? compressed_.begin() + 2 : compressed_.end(), compressed_.end());
    // A refused stream leaves its compressed bytes, which are no pixels:
    // the image's rows are then zeros.
    if (inflate_.Run(data, expected) != 0)
        data.clear();
    PngBytes image = interlacing_ == 0 ? UnfilterImage(data) : Deinterlace(data);
    data = {};
    ConvertAndPaint(std::move(image));
}
