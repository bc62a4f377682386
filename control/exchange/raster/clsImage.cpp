/*
 * Recognises a picture by its leading bytes and takes size and depth from fixed header offsets.
 * ReadImageInfo loads the file and hands it to ReadImageBytes, which clears the properties and
 * tries each signature through ImageHeader. The signatures start with different bytes, so at most
 * one of those blocks applies. The JPEG search comes last and runs only while imageType_ is still
 * 0, so a block that rejects its picture must set it back to 0.
 */
#include "control/exchange/raster/clsImage.h"

#include "control/common/LibFileIO.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// Header fields by offset; a field past the end of the bytes is not there
// and leaves its property alone. Sizes read unsigned: a picture 40,000
// pixels wide is 40,000 wide, never negative.
class ImageHeader {
public:
    explicit ImageHeader(std::string_view b) : b_(b) {}
    // Compares n with what is left after at, because at + n could wrap round for a huge offset and
    // pass.
    bool Has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    uint8_t Byte(size_t at) const { return Has(at, 1) ? static_cast<uint8_t>(b_[at]) : 0; }
    // Low byte first: 128 then 2 gives 128 + 512 = 640. On failure v keeps its value.
    bool LE16(size_t at, int32_t& v) const
    {
        if (!Has(at, 2))
            return false;
        v = Byte(at) | Byte(at + 1) << 8;
        return true;
    }
    bool BE16(size_t at, int32_t& v) const
    {
        if (!Has(at, 2))
            return false;
        v = Byte(at) << 8 | Byte(at + 1);
        return true;
    }
    // Each byte is widened to unsigned before its shift, so a top byte of 128 or more does not
    // shift into the sign bit of an int.
    bool LE32(size_t at, uint32_t& v) const
    {
        if (!Has(at, 4))
            return false;
        v = static_cast<uint32_t>(Byte(at)) | static_cast<uint32_t>(Byte(at + 1)) << 8 |
            static_cast<uint32_t>(Byte(at + 2)) << 16 | static_cast<uint32_t>(Byte(at + 3)) << 24;
        return true;
    }
    bool BE32(size_t at, uint32_t& v) const
    {
        if (!Has(at, 4))
            return false;
        v = static_cast<uint32_t>(Byte(at)) << 24 | static_cast<uint32_t>(Byte(at + 1)) << 16 |
            static_cast<uint32_t>(Byte(at + 2)) << 8 | static_cast<uint32_t>(Byte(at + 3));
        return true;
    }
    // Compares the leading bytes; a negative entry matches any byte, or none at all.
    bool Is(std::initializer_list<int> bytes) const
    {
        size_t k = 0;
        for (int c : bytes) {
            if (c >= 0 && (!Has(k, 1) || Byte(k) != c))
                return false;
            ++k;
        }
        return true;
    }
    size_t Size() const { return b_.size(); }

private:
    // Only a view: the caller's bytes must outlive this object.
    std::string_view b_;
};

// A size beyond 2147483647 has no int32_t value and reads as 0.
int32_t ImageLong(uint32_t v)
{
    return v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? 0 : static_cast<int32_t>(v);
}

} // namespace

void clsImage::ReadImageInfo(const std::string& sFileName)
{
    if (!LibFileIO::FileExists(sFileName))
        return;
    // Cleared before opening, so a file that exists but cannot be opened leaves zeros, not the
    // previous picture's values.
    width_ = height_ = imageType_ = fileSize_ = 0;
    depth_ = 0;
    std::ifstream f(sFileName, std::ios::binary);
    if (!f)
        return;
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ReadImageBytes(bytes);
}

void clsImage::ReadImageBytes(std::string_view bytes)
{
    width_ = height_ = imageType_ = 0;
    depth_ = 0;
    fileSize_ = bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                    ? std::numeric_limits<int32_t>::max()
                    : static_cast<int32_t>(bytes.size());
    if (bytes.size() <= 2)
        return;
    const ImageHeader h(bytes);

    if (h.Is({137, 80, 78})) {
        imageType_ = 3;
        const uint8_t bits = h.Byte(24);
        // Depth is bits per channel times the channels of the colour type: type 6 at 8 bits gives
        // 32. A palette picture counts as 8 whatever its bits, and an unknown type drops the PNG
        // kind.
        switch (h.Byte(25)) {
        case 0: depth_ = bits; break;
        case 2: depth_ = static_cast<uint8_t>(bits * 3); break;
        case 3: depth_ = 8; break;
        case 4: depth_ = static_cast<uint8_t>(bits * 2); break;
        case 6: depth_ = static_cast<uint8_t>(bits * 4); break;
        default: imageType_ = 0; break;
        }
        if (imageType_ == 3) {
            h.BE16(18, width_);
            h.BE16(22, height_);
        }
    }
    if (h.Is({71, 73, 70})) {
        imageType_ = 1;
        h.LE16(6, width_);
        h.LE16(8, height_);
        // The low three bits hold the colour table's depth less one: 247 gives 7 + 1 = 8.
        if (h.Has(10, 1))
            depth_ = static_cast<uint8_t>((h.Byte(10) & 7) + 1);
    }
    if (h.Is({66, 77})) {
        imageType_ = 4;
        uint32_t headerSize = 0;
        if (h.LE32(14, headerSize) && headerSize == 12) {
            // The older 12-byte header holds 16-bit sizes, the height right
            // after the width, and its bits per pixel at 24; read as the
            // newer header's fields they run into each other.
            h.LE16(18, width_);
            h.LE16(20, height_);
            depth_ = h.Byte(24);
        } else {
            // The height is widened to 64 bits before losing its sign, so -600 gives 600 and the
            // smallest 32-bit value can be negated; that one then reads as 0 through ImageLong.
            uint32_t w = 0, ht = 0;
            if (h.LE32(18, w))
                width_ = ImageLong(w);
            // A top-down bitmap stores its height negated.
            if (h.LE32(22, ht))
                height_ = ImageLong(static_cast<uint32_t>(std::llabs(static_cast<int64_t>(static_cast<int32_t>(ht)))));
            depth_ = h.Byte(28);
        }
    }
    if (h.Byte(0) == 10) {
        imageType_ = 5;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The frame's corners are inclusive: 0 to 639 is 640 pixels.
        if (h.LE16(4, x0) && h.LE16(8, x1))
            width_ = x1 - x0 + 1;
        if (h.LE16(6, y0) && h.LE16(10, y1))
            height_ = y1 - y0 + 1;
        // Planes times bits per plane: 3 planes of 8 bits give 24.
        depth_ = static_cast<uint8_t>(h.Byte(65) * h.Byte(3));
    }
    const bool ii = h.Is({73, 73, 42}), mm = h.Is({77, 77, -1, 42});
    if (ii || mm) {
        // Both readers follow the byte order the signature announced.
        auto u16 = [&](size_t at, int32_t& v) { return ii ? h.LE16(at, v) : h.BE16(at, v); };
        auto u32 = [&](size_t at, uint32_t& v) { return ii ? h.LE32(at, v) : h.BE32(at, v); };
        uint32_t o = 0;
        int32_t c = 0;
        if (u32(4, o) && u16(o, c)) {
            for (int32_t i = 0; i < c; ++i) {
                // Entries are 12 bytes each, after the directory's two-byte count; the first one
                // past the end of the bytes stops the loop.
                const size_t e = o + 2 + 12 * static_cast<size_t>(i);
                int32_t tag = 0, t = 0;
                if (!u16(e, tag) || !u16(e + 2, t))
                    break;
                int64_t value = 0;
                int32_t v16 = 0;
                uint32_t v32 = 0;
                // The value sits at the start of the entry's last four bytes, so a 16-bit one is
                // read at e + 8 in either byte order.
                if (t == 1)
                    value = h.Byte(e + 8);
                else if (t == 3 && u16(e + 8, v16))
                    value = v16;
                else if (t == 4 && u32(e + 8, v32))
                    value = v32;
                if (tag == 256 || tag == 257) {
                    const int32_t v = value > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(value);
                    (tag == 256 ? width_ : height_) = v;
                } else if (tag == 258 && value <= 255) {
                    // A depth above 255 cannot be a byte and leaves it.
                    depth_ = static_cast<uint8_t>(value);
                }
            }
        }
        // Without a depth and both sizes it does not count as a TIFF, and everything is cleared
        // before the JPEG search.
        if (depth_ != 0 && width_ > 0 && height_ > 0) {
            imageType_ = 6;
        } else {
            imageType_ = width_ = height_ = 0;
            depth_ = 0;
        }
    }
    if (imageType_ != 0)
        return;

    // JPEG: the start of image, then the markers up to a frame header.
    const int64_t size = static_cast<int64_t>(bytes.size());
    int64_t i = 0;
    // The start may lie behind other bytes. Stopping ten bytes short keeps the frame header fields
    // read below, up to at + 9, inside the data.
    while (i < size - 10 && !(h.Byte(i) == 255 && h.Byte(i + 1) == 216 && h.Byte(i + 2) == 255))
        ++i;
    if (i >= size - 10)
        return;
    i += 2;
    while (i < size - 10) {
        const size_t at = static_cast<size_t>(i);
        if (h.Byte(at) != 255 || h.Byte(at + 1) == 255) {
            ++i;
            continue;
        }
        ++i;
        const uint8_t marker = h.Byte(at + 1);
        // Height comes before width in a frame header, and the component count times 8 gives the
        // depth: 3 components make 24. The kind is set only here, so a JPEG without such a header
        // stays 0.
        if (marker >= 192 && marker <= 195) {
            const size_t m = static_cast<size_t>(i);
            imageType_ = 2;
            h.BE16(m + 4, height_);
            h.BE16(m + 6, width_);
            depth_ = static_cast<uint8_t>(h.Byte(m + 8) * 8);
            return;
        }
        int32_t L = 0;
        h.BE16(static_cast<size_t>(i) + 1, L);
        // The length counts its own two bytes, so this lands on the segment's last byte: from
        // marker byte 3, a length of 16 leads to 19, with the next marker at 20. The test at the
        // top of the loop then steps onto it, even when that last byte is 255.
        i += L;
    }
}
