// The row filters of PNG filter method 0 and the Adam7 passes, turning the
// inflated scanlines into one plain image: rows top-down, no filter bytes,
// no padding. Interlaced images of fewer than 8 bits a pixel come out with
// one byte a sample value. Rows the inflated data does not hold are zeros.
#include "control/exchange/png/cLoadPNG.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// One Adam7 pass, described twice: the pattern serves to count the columns in a row, the numbers
// to place pixels. In {"37", 2, 4, 0, 4} the columns 3 and 7 of the pattern are the zero-based 2
// and 6, on rows 0, 4, 8 and so on.
struct AdamPass {
    const char* pattern; // the 1-based columns of the pass in a group of 8
    int64_t firstColumn, columnStep, firstRow, rowStep;
};

constexpr AdamPass AdamPasses[7] = {
    {"1", 0, 8, 0, 8},    {"5", 4, 8, 0, 8},    {"15", 0, 4, 4, 8},       {"37", 2, 4, 0, 4},
    {"1357", 0, 2, 2, 4}, {"2468", 1, 2, 0, 2}, {"12345678", 0, 1, 1, 2},
};

} // namespace

int64_t cLoadPNG::BitsPerPixel() const
{
    // A workingDepth_ other than 0 overrides the depth of the file, so this result and the row
    // sizes built on it change during conversion.
    const int64_t d = workingDepth_ != 0 ? workingDepth_ : bitDepth_;
    switch (colorType_) {
    case 0: return d;
    case 2: return 3 * d;
    case 3: return d;
    case 4: return 2 * d;
    case 6: return 4 * d;
    default: return 0;
    }
}

int64_t cLoadPNG::BytesPerPixel() const
{
    // Filters look back by whole bytes, and by at least one when several pixels share a byte.
    const int64_t b = BitsPerPixel() / 8;
    return b == 0 ? 1 : b;
}

int64_t cLoadPNG::RowBytes() const
{
    // The added byte holds the filter type: ten pixels of 1 bit take 2 bytes and give 3.
    return (BitsPerPixel() * width_ + 7) / 8 + 1;
}

uint8_t cLoadPNG::PaethPredictor(int32_t a, int32_t b, int32_t c)
{
    // With a = 10, b = 20 and c = 12, p is 18 and the distances are 8, 2 and 6, so b is chosen.
    // Ties go to a, then b, then c; another order would decode different bytes.
    const int32_t p = a + b - c;
    const int32_t pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

void cLoadPNG::UnfilterSub(uint8_t* row, const uint8_t*, int64_t n, int64_t bpp)
{
    // Must run from left to right, because each byte adds a neighbour that has already been
    // restored. The first bpp bytes have no such neighbour and stay as they are.
    for (int64_t x = bpp; x < n; ++x)
        row[x] = static_cast<uint8_t>(row[x] + row[x - bpp]);
}

void cLoadPNG::UnfilterUp(uint8_t* row, const uint8_t* prior, int64_t n, int64_t)
{
    // Sums wrap at 256, as PNG filters require: 200 + 100 gives 44.
    for (int64_t x = 0; x < n; ++x)
        row[x] = static_cast<uint8_t>(row[x] + prior[x]);
}

void cLoadPNG::UnfilterAverage(uint8_t* row, const uint8_t* prior, int64_t n, int64_t bpp)
{
    // The sum is taken in full, not cut to a byte before halving.
    for (int64_t x = 0; x < n; ++x) {
        // A left value of 200 and 101 above add 150; a sum cut to a byte would add 22.
        const int32_t left = x >= bpp ? row[x - bpp] : 0;
        row[x] = static_cast<uint8_t>(row[x] + (left + prior[x]) / 2);
    }
}

void cLoadPNG::UnfilterPaeth(uint8_t* row, const uint8_t* prior, int64_t n, int64_t bpp)
{
    for (int64_t x = 0; x < n; ++x) {
        const int32_t left = x >= bpp ? row[x - bpp] : 0;
        const int32_t upperLeft = x >= bpp ? prior[x - bpp] : 0;
        row[x] = static_cast<uint8_t>(row[x] + PaethPredictor(left, prior[x], upperLeft));
    }
}

// Filter types above 4 leave the row as stored.
void cLoadPNG::UnfilterRow(uint8_t* row, int32_t filterType, const uint8_t* prior, int64_t n, int64_t bpp)
{
    switch (filterType) {
    case 1: UnfilterSub(row, prior, n, bpp); break;
    case 2: UnfilterUp(row, prior, n, bpp); break;
    case 3: UnfilterAverage(row, prior, n, bpp); break;
    case 4: UnfilterPaeth(row, prior, n, bpp); break;
    default: break;
    }
}

cLoadPNG::Bytes cLoadPNG::UnfilterImage(const Bytes& data) const
{
    const int64_t r = RowBytes(), n = r - 1, bpp = BytesPerPixel();
    Bytes image(static_cast<size_t>(n * height_), 0);
    const Bytes zeros(static_cast<size_t>(n), 0);
    const int64_t size = static_cast<int64_t>(data.size());
    for (int64_t i = 0; i < height_; ++i) {
        const int64_t at = i * r;
        uint8_t* row = image.data() + i * n;
        int32_t filterType = 0;
        if (at < size) {
            filterType = data[static_cast<size_t>(at)];
            // A row cut off by the end of the data keeps zeros in its remainder and is still
            // unfiltered over its full length.
            const int64_t held = std::min(n, size - at - 1);
            std::memcpy(row, data.data() + at + 1, static_cast<size_t>(held));
        }
        // The row above is taken from the output, where it is already restored; the first row has
        // zeros above it.
        UnfilterRow(row, filterType, i == 0 ? zeros.data() : row - n, n, bpp);
    }
    return image;
}

int64_t cLoadPNG::PassRowBytes(int64_t w, int32_t bits, const char* pattern)
{
    // Whole groups of 8 columns hold the full pattern, and the remainder those digits that do not
    // exceed it. For width 10 and "1357" that is 4 + 1 = 5 pixels. The result is 0 when the image
    // is too narrow for the pass, as with width 4 and "5".
    const int64_t r = w % 8;
    const int64_t length = static_cast<int64_t>(std::strlen(pattern));
    int64_t k = 0;
    while (k < length && pattern[k] - '0' <= r)
        ++k;
    const int64_t pixels = (w / 8) * length + k;
    return (pixels * bits + 7) / 8;
}

cLoadPNG::Bytes cLoadPNG::UnpackSamples(const uint8_t* row, int64_t n, int32_t bits, int64_t pixels)
{
    Bytes out(static_cast<size_t>(pixels), 0);
    // Expects 1, 2 or 4 bits. The values are not scaled up, so they still serve as palette
    // indices.
    const int32_t perByte = 8 / bits, mask = (1 << bits) - 1;
    for (int64_t j = 0; j < pixels && j / perByte < n; ++j) {
        const int32_t shift = 8 - bits * (static_cast<int32_t>(j % perByte) + 1);
        out[static_cast<size_t>(j)] = static_cast<uint8_t>((row[j / perByte] >> shift) & mask);
    }
    return out;
}

void cLoadPNG::ScatterPassRow(Bytes& image, const uint8_t* row, int64_t pixels, int32_t pass, int64_t imageRow,
                              int64_t pixelSize) const
{
    const AdamPass& p = AdamPasses[pass];
    if (imageRow >= height_)
        return;
    for (int64_t j = 0; j < pixels; ++j) {
        const int64_t column = p.firstColumn + j * p.columnStep;
        if (column >= width_)
            break;
        std::memcpy(image.data() + (imageRow * width_ + column) * pixelSize, row + j * pixelSize,
                    static_cast<size_t>(pixelSize));
    }
}

int64_t cLoadPNG::InterlacedBytes() const
{
    const int64_t b = BitsPerPixel();
    int64_t total = 0;
    for (const AdamPass& p : AdamPasses) {
        const int64_t n = PassRowBytes(width_, static_cast<int32_t>(b), p.pattern);
        if (n < 1 || height_ <= p.firstRow)
            continue;
        // Counts the pass's rows, rounding up: height 10 with first row 4 and step 8 gives 13 / 8
        // = 1. A pass without pixels adds nothing, not even filter bytes.
        total += (n + 1) * ((height_ - p.firstRow + p.rowStep - 1) / p.rowStep);
    }
    return total;
}

cLoadPNG::Bytes cLoadPNG::Deinterlace(const Bytes& data) const
{
    const int64_t b = BitsPerPixel();
    const int64_t pixelSize = b < 8 ? 1 : b / 8;
    const int64_t bpp = BytesPerPixel();
    Bytes image(static_cast<size_t>(int64_t{height_} * width_ * pixelSize), 0);
    const int64_t size = static_cast<int64_t>(data.size());
    // The read position runs on through all the passes. It also advances past the end of the data,
    // which leaves the later rows zero.
    int64_t q = 0;
    for (int32_t pass = 0; pass < 7; ++pass) {
        const AdamPass& p = AdamPasses[pass];
        const int64_t n = PassRowBytes(width_, static_cast<int32_t>(b), p.pattern);
        if (n < 1)
            continue;
        // At 8 bits a pixel the byte count of a row equals its pixel count.
        const int64_t pixels = PassRowBytes(width_, 8, p.pattern);
        // Each pass is filtered as an image of its own, so its first row must see zeros above it
        // and not the last row of the pass before.
        Bytes prior(static_cast<size_t>(n), 0), row(static_cast<size_t>(n), 0);
        for (int64_t y = p.firstRow; y < height_; y += p.rowStep) {
            std::fill(row.begin(), row.end(), 0);
            int32_t filterType = 0;
            if (q < size) {
                filterType = data[static_cast<size_t>(q)];
                const int64_t held = std::max<int64_t>(0, std::min(n, size - q - 1));
                std::memcpy(row.data(), data.data() + q + 1, static_cast<size_t>(held));
            }
            UnfilterRow(row.data(), filterType, prior.data(), n, bpp);
            // Kept in packed form, before the samples are unpacked, since the filters work on the
            // packed bytes.
            prior = row;
            if (b < 8) {
                const Bytes samples = UnpackSamples(row.data(), n, static_cast<int32_t>(b), pixels);
                ScatterPassRow(image, samples.data(), pixels, pass, y, 1);
            } else {
                ScatterPassRow(image, row.data(), n / pixelSize, pass, y, pixelSize);
            }
            q += n + 1;
        }
    }
    return image;
}
