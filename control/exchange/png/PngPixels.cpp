// The conversion stage of the PNG decoder: the plain image becomes the
// layout of a device-independent bitmap (palette indices or grey levels
// with a colour table, or blue-green-red pixels), transparency and alpha are
// blended over the background, and the bitmap is painted into the picture
// box through LibApi's tables and pending bitmap. 16-bit samples are cut to
// their high byte; no colour management is applied.
#include "control/exchange/png/cLoadPNG.h"

#include "control/common/LibApi.h"
#include "platform/gdi/Gdi.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// Bitmap rows are rounded up to whole 32-bit words: 5 pixels of 24 bits need 15 bytes and take 16.
int64_t PixelsRowBytes(int64_t bits, int64_t w)
{
    return (bits * w + 31) / 32 * 4;
}

} // namespace

// PNG stores the high byte of a sample first, so the even bytes are kept. Working in place is
// possible because the read position never falls behind the write position.
void cLoadPNG::ReduceTo8Bit(Bytes& image)
{
    const size_t n = image.size() / 2;
    for (size_t i = 0; i < n; ++i)
        image[i] = image[2 * i];
    image.resize(n);
}

// Walks the image as one run of triples, so it must come before PadRows; padding bytes would shift
// the triples of later rows.
void cLoadPNG::SwapRGB(Bytes& image)
{
    for (size_t i = 0; i + 2 < image.size(); i += 3)
        std::swap(image[i], image[i + 2]);
}

void cLoadPNG::SwapRGBA(Bytes& image)
{
    for (size_t i = 0; i + 3 < image.size(); i += 4)
        std::swap(image[i], image[i + 2]);
}

// RowBytes supplies the length of the present rows and depends on workingDepth_, so that member
// must describe the image as it stands before the call. Five grey pixels of 8 bits go from rows of
// 5 bytes to rows of 8.
void cLoadPNG::PadRows(Bytes& image, int32_t depth) const
{
    const int64_t from = RowBytes() - 1, to = PixelsRowBytes(depth, width_);
    if (from == to || depth == 32)
        return;
    Bytes out(static_cast<size_t>(to * height_), 0);
    const int64_t size = static_cast<int64_t>(image.size());
    const int64_t copied = std::min(from, to);
    for (int64_t y = 0; y < height_; ++y) {
        // A row cut short by the end of the data is copied as far as it goes, and a row wholly
        // beyond it gives 0 rather than a negative count.
        const int64_t held = std::max<int64_t>(0, std::min(copied, size - y * from));
        std::memcpy(out.data() + y * to, image.data() + y * from, static_cast<size_t>(held));
    }
    image = std::move(out);
}

// Gives each two-bit sample its own byte and pads the rows in the same step, so no PadRows
// follows. RowBytes must still yield the packed length here, hence workingDepth_ may be set to 8
// only afterwards.
void cLoadPNG::Expand2Bit(Bytes& image) const
{
    const int64_t from = RowBytes() - 1, to = PixelsRowBytes(8, width_);
    Bytes out(static_cast<size_t>(to * height_), 0);
    const int64_t size = static_cast<int64_t>(image.size());
    for (int64_t y = 0; y < height_; ++y)
        for (int64_t x = 0; x < width_; ++x) {
            const int64_t at = y * from + x / 4;
            // The leftmost pixel sits in the top bits: the byte 0x1B yields 0, 1, 2, 3.
            if (at < size)
                out[static_cast<size_t>(y * to + x)] = (image[static_cast<size_t>(at)] >> (6 - 2 * (x % 4))) & 3;
        }
    image = std::move(out);
}

// The grey value goes into all three colour bytes, so the result needs no swap of red and blue.
void cLoadPNG::ExpandGrayAlpha(Bytes& image)
{
    Bytes out(image.size() / 2 * 4);
    for (size_t i = 0; 2 * i + 1 < image.size(); ++i) {
        out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = image[2 * i];
        out[4 * i + 3] = image[2 * i + 1];
    }
    image = std::move(out);
}

void cLoadPNG::FlipRows(Bytes& image, int64_t rowSize) const
{
    // Short data is filled up with zero rows first, so both halves of each swap exist. With an odd
    // height the middle row stays in place.
    image.resize(static_cast<size_t>(rowSize * height_), 0);
    for (int64_t top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.begin() + top * rowSize, image.begin() + (top + 1) * rowSize,
                         image.begin() + bottom * rowSize);
}

// Index i gives blue, green, red of palette entry i and the tRNS alpha of
// i; an index beyond the palette is black and opaque.
cLoadPNG::Bytes cLoadPNG::ApplyPaletteTransparency(const Bytes& image, int32_t depth, const Bytes& palette,
                                                   const Bytes& alpha) const
{
    // The input rows must already be padded for the given depth, while the output is four bytes a
    // pixel without padding, as FlipRows and BlendWithBackground are then told.
    const int64_t row = PixelsRowBytes(depth, width_), w = width_;
    Bytes out(static_cast<size_t>(w * 4 * height_), 0);
    const int64_t size = static_cast<int64_t>(image.size());
    for (int64_t y = 0; y < height_; ++y)
        for (int64_t x = 0; x < w; ++x) {
            size_t i = 0;
            const int64_t at = y * row + (depth == 1 ? x / 8 : depth == 4 ? x / 2 : x);
            // A pixel the data does not reach keeps index 0 and takes the first palette entry.
            if (at < size) {
                const uint8_t v = image[static_cast<size_t>(at)];
                // The leftmost pixel is in the high bits. At depth 4, x = 3 reads the low half of
                // byte 1; at depth 1 it reads bit 4 of byte 0.
                i = depth == 1 ? (v >> (7 - x % 8)) & 1 : depth == 4 ? (x % 2 ? v & 15 : v >> 4) : v;
            }
            uint8_t* p = out.data() + (y * w + x) * 4;
            if (3 * i + 2 < palette.size()) {
                p[0] = palette[3 * i + 2];
                p[1] = palette[3 * i + 1];
                p[2] = palette[3 * i];
                // The alpha list may be shorter than the palette; the entries after its end are
                // opaque.
                p[3] = i < alpha.size() ? alpha[i] : 255;
            } else {
                p[3] = 255;
            }
        }
    return out;
}

// PNG's colour key: a pixel is transparent when each of its samples equals
// the tRNS sample, compared at the image's own depth (16-bit samples before
// they are cut to their high bytes).
std::vector<bool> cLoadPNG::ColorKeyMatches(const Bytes& image) const
{
    // One flag a pixel, row after row without padding. The image must still be in red, green, blue
    // order and unpadded, so the call comes before SwapRGB and PadRows.
    std::vector<bool> keyed(static_cast<size_t>(int64_t{width_} * height_), false);
    if (transparency_.size() < 6)
        return keyed;
    // The key samples take two bytes each at every depth. For 8-bit images a key sample above 255
    // therefore matches nothing.
    const uint32_t key[3] = {uint32_t{transparency_[0]} << 8 | transparency_[1],
                             uint32_t{transparency_[2]} << 8 | transparency_[3],
                             uint32_t{transparency_[4]} << 8 | transparency_[5]};
    const size_t sample = bitDepth_ == 16 ? 2 : 1;
    for (size_t i = 0; i < keyed.size() && (i + 1) * 3 * sample <= image.size(); ++i) {
        bool same = true;
        for (size_t c = 0; c < 3 && same; ++c) {
            const uint8_t* s = image.data() + (i * 3 + c) * sample;
            same = (sample == 2 ? uint32_t{s[0]} << 8 | s[1] : s[0]) == key[c];
        }
        keyed[i] = same;
    }
    return keyed;
}

// The pixels come from padded 24-bit rows, whereas the flags are indexed without padding, hence
// the two different offsets.
cLoadPNG::Bytes cLoadPNG::ApplyColorKey(const Bytes& image, const std::vector<bool>& keyed) const
{
    const int64_t row = PixelsRowBytes(24, width_), w = width_;
    Bytes out(static_cast<size_t>(w * 4 * height_), 0);
    for (int64_t y = 0; y < height_; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const uint8_t* s = image.data() + y * row + 3 * x;
            uint8_t* p = out.data() + (y * w + x) * 4;
            p[0] = s[0], p[1] = s[1], p[2] = s[2];
            p[3] = keyed[static_cast<size_t>(y * w + x)] ? 0 : 255;
        }
    return out;
}

void cLoadPNG::FillBackground(Bytes& buffer, int32_t colour, int64_t rowSize)
{
    // The colour carries red in its lowest byte and the bitmap wants blue first: 0x0000FF is
    // written as 0, 0, 255.
    const uint8_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (r == g && g == b) {
        std::fill(buffer.begin(), buffer.end(), r);
        return;
    }
    for (int64_t at = 0; at + rowSize <= static_cast<int64_t>(buffer.size()); at += rowSize)
        for (int64_t x = 0; x + 3 <= rowSize; x += 3) {
            buffer[static_cast<size_t>(at + x)] = b;
            buffer[static_cast<size_t>(at + x + 1)] = g;
            buffer[static_cast<size_t>(at + x + 2)] = r;
        }
}

// Expects bottom-up rows of blue, green, red and alpha without padding, and leaves bottom-up,
// padded 24-bit rows. Callers must run FlipRows first, then paint at depth 24 with topDown false.
void cLoadPNG::BlendWithBackground(Bytes& image)
{
    const int64_t w = width_, h = height_, s = PixelsRowBytes(24, w);
    Bytes back(static_cast<size_t>(h * s), 0);
    if (!backgroundPicture_) {
        // A value of 0 in ownBackground_ counts as not set, so bkgdColor_ is used in its place.
        FillBackground(back, ownBackground_ != 0 ? ownBackground_ : bkgdColor_, s);
    } else {
        // Each step may fail on its own; the blend then takes what the
        // buffer holds (zeros where nothing was read).
        LibApi::PaintTarget& picture = *backgroundPicture_;
        // A picture smaller than the image grows to it, in twips, + 100.
        using Get = float (LibApi::PaintTarget::*)() const;
        using Set = void (LibApi::PaintTarget::*)(float);
        // Scale mode 3 measures in pixels, so sizes are multiplied by unit to compare them in
        // twips. At 15 twips a pixel, an image 200 wide needs 3000; a picture of 150 pixels has
        // 2250 and is set to 3100 / 15, about 207. Each call catches its own failure, so a width
        // that cannot be set does not stop the height or the reading of pixels.
        auto widen = [&](Get get, Set set, int32_t twipsPerPixel, int64_t pixels) {
            try {
                const float unit = picture.ContainerScaleMode() == 3 ? float(twipsPerPixel) : 1.0f;
                const float need = float(twipsPerPixel) * float(pixels);
                if ((picture.*get)() * unit < need)
                    (picture.*set)((need + 100) / unit);
            } catch (...) {
            }
        };
        widen(&LibApi::PaintTarget::Width, &LibApi::PaintTarget::SetWidth, LibApi::TwipsPerPixelX(), w);
        widen(&LibApi::PaintTarget::Height, &LibApi::PaintTarget::SetHeight, LibApi::TwipsPerPixelY(), h);
        try {
            // The conversion gives four bytes a pixel whatever the source format, which the cast
            // of the scan line to QRgb below relies on.
            const QImage pixels = gdi::ImageOf(picture.hDC()).convertToFormat(QImage::Format_RGB32);
            for (int64_t r = 0; r < h; ++r) {
                // With h = 10 and y_ = 5, buffer row 0 is read from picture row 14. Rows and
                // columns outside the picture stay zero, that is black.
                const int64_t y = y_ + (h - 1 - r); // bottom-up
                if (y < 0 || y >= pixels.height())
                    continue;
                const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(static_cast<int>(y)));
                for (int64_t c = 0; c < w; ++c) {
                    const int64_t x = x_ + c;
                    if (x < 0 || x >= pixels.width())
                        continue;
                    uint8_t* p = back.data() + r * s + 3 * c;
                    p[0] = static_cast<uint8_t>(qBlue(line[x]));
                    p[1] = static_cast<uint8_t>(qGreen(line[x]));
                    p[2] = static_cast<uint8_t>(qRed(line[x]));
                }
            }
        } catch (...) {
        }
    }
    // Pixels missing from the data get alpha 0 and so show the background.
    image.resize(static_cast<size_t>(w * 4 * h), 0);
    const uint8_t* src = image.data();
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c, src += 4) {
            uint8_t* p = back.data() + r * s + 3 * c;
            const int32_t a = src[3];
            for (int k = 0; k < 3; ++k) {
                // The ends are handled apart so that opaque pixels and the background come through
                // unchanged. Between them the division is by 256 with 255 added first: 200 over
                // 100 at alpha 128 gives 38555 / 256 = 150. The largest sum is 65280, which yields
                // 255 and fits a byte.
                if (a == 255)
                    p[k] = src[k];
                else if (a != 0)
                    p[k] = static_cast<uint8_t>((src[k] * a + (255 - a) * p[k] + 255) / 256);
            }
        }
    image = std::move(back);
}

void cLoadPNG::Paint(const Bytes& image, int32_t depth, bool topDown)
{
    if (!picBox_)
        return;
    // The flag is -1 for rows stored from the top down and 0 for bottom-up ones; it has to match
    // whether FlipRows has run.
    const int16_t down = topDown ? -1 : 0;
    switch (depth) {
    case 1:
        if (colorType_ == 3) {
            // Two entries exactly; an entry the palette lacks is black.
            const size_t kept = std::min<size_t>(6, palette_.size());
            Bytes two(palette_.begin(), palette_.begin() + static_cast<std::ptrdiff_t>(kept));
            two.resize(6, 0);
            LibApi::SetMonoPaletteRGB(two);
        } else {
            LibApi::SetMonoPalette(1);
        }
        LibApi::CreateDIB1(image, width_, height_, down, 0);
        break;
    case 4:
        // Grey images hand over no palette here, as ConvertAndPaint has already called
        // MakeGrayPalette for them.
        if (colorType_ != 0)
            LibApi::SetPalette16(palette_);
        LibApi::CreateDIB4(image, width_, height_, down, 0);
        break;
    case 8:
        if (colorType_ != 0 && colorType_ != 4)
            LibApi::SetPalette256(palette_);
        LibApi::CreateDIB8(image, width_, height_, down, 0);
        break;
    case 24: LibApi::CreateDIBTrueColor(image, width_, height_, down, 1); break;
    case 32: LibApi::CreateDIBTrueColor(image, width_, height_, down, 0); break;
    // Leaves before PaintDIB, since no bitmap was created for such a depth.
    default: return;
    }
    LibApi::PaintDIB(width_, height_, *picBox_, -1, x_, y_, inPlace_ ? -1 : 0);
}

// Each colour type brings the image to a depth that Paint knows and records its row order in
// topDown. The order of steps matters throughout, because PadRows and Expand2Bit measure the rows
// by workingDepth_, which is changed along the way.
void cLoadPNG::ConvertAndPaint(Bytes image)
{
    const int64_t w = width_;
    const bool transparency = haveTransparence_ && setTrans_;
    const bool interlaced = interlacing_ == 1;
    const int16_t bits = static_cast<int16_t>(bitDepth_);
    int32_t depth = 0;
    bool topDown = true, viaPalette = false;
    switch (colorType_) {
    case 0:
        if (bitDepth_ == 16) {
            ReduceTo8Bit(image);
            LibApi::MakeGrayPalette(8, 0);
            // Set after the samples are cut and before PadRows, which would otherwise reckon with
            // rows of two bytes a sample.
            workingDepth_ = 8;
            PadRows(image, 8);
        } else if (bitDepth_ == 2) {
            LibApi::MakeGrayPalette(2, 0);
            if (interlaced) {
                // Deinterlace has already given each sample its own byte, so the rows are measured
                // at 8 bits and Expand2Bit is not needed.
                workingDepth_ = 8;
                PadRows(image, 8);
            } else {
                Expand2Bit(image);
            }
        } else if (interlaced) {
            LibApi::MakeGrayPalette(bits, -1);
            workingDepth_ = 8;
            PadRows(image, 8);
        } else {
            LibApi::MakeGrayPalette(bits, 0);
            PadRows(image, bitDepth_);
        }
        depth = bitDepth_ == 16 || bitDepth_ == 2 || interlaced ? 8 : bitDepth_;
        viaPalette = transparency;
        break;
    case 2: {
        // Matched first, while the samples still have their full depth and the rows carry no
        // padding.
        const std::vector<bool> keyed = transparency ? ColorKeyMatches(image) : std::vector<bool>();
        if (bitDepth_ == 16)
            ReduceTo8Bit(image);
        SwapRGB(image);
        // This is the depth of one sample: with colour type 2 RowBytes then counts 24 bits a
        // pixel, as PadRows needs.
        workingDepth_ = 8;
        PadRows(image, 24);
        workingDepth_ = 24;
        depth = 24;
        if (transparency) {
            image = ApplyColorKey(image, keyed);
            FlipRows(image, w * 4);
            BlendWithBackground(image);
            topDown = false;
        }
        break;
    }
    case 3:
        if (interlaced) {
            workingDepth_ = 8;
            PadRows(image, 8);
            depth = 8;
        } else if (bitDepth_ == 2) {
            Expand2Bit(image);
            workingDepth_ = 8;
            depth = 8;
        } else {
            PadRows(image, bitDepth_);
            depth = bitDepth_;
        }
        viaPalette = transparency;
        break;
    case 4:
    case 6:
        haveAlpha_ = true;
        if (bitDepth_ == 16)
            ReduceTo8Bit(image);
        if (colorType_ == 4)
            ExpandGrayAlpha(image);
        else
            SwapRGBA(image);
        workingDepth_ = 32;
        FlipRows(image, w * 4);
        topDown = false;
        depth = 32;
        // Without blending the image stays at 32 bits with its alpha bytes, but is bottom-up all
        // the same.
        if (setAlpha_) {
            BlendWithBackground(image);
            depth = 24;
        }
        break;
    default: return;
    }
    // Runs after the switch because the indices must already be in padded rows of 1, 4 or 8 bits.
    if (viaPalette) {
        Bytes palette = palette_, alpha = transparency_;
        if (colorType_ == 0) {
            // A grey image takes the grey ramp as its palette and the low
            // byte of the tRNS grey sample as its transparent level.
            palette = LibApi::MakeGrayPalette(bits, 0);
            const size_t n = palette.size() / 3;
            alpha.assign(n, 255);
            // A level beyond the ramp is ignored, which leaves the whole image opaque.
            if (transparency_.size() >= 2 && transparency_[1] < n)
                alpha[transparency_[1]] = 0;
        }
        image = ApplyPaletteTransparency(image, depth, palette, alpha);
        FlipRows(image, w * 4);
        BlendWithBackground(image);
        depth = 24;
        topDown = false;
    }
    Paint(image, depth, topDown);
}
