// The raster conversions of one job: JPEG and BMP files converted through
// klImageX, and the control's own PCX decoder, which paints a picture into
// a picture box (the caller saves the box) or writes it as a bitmap file.
//
// The PCX decoder reads 8 bits a plane in one plane (a 256-colour picture
// with its palette at the end of the file) or three planes (red, green and
// blue scan-line parts); it refuses what it cannot decode and never reads
// outside the file's bytes: coded data that runs out leaves the rest of
// the picture 0.
#pragma once

#include "control/common/cImageX.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gdi {
using HDC = int32_t;
}

// A decoded PCX picture, rows top first, each padded with zero bytes to a
// multiple of 4: 8-bit pictures one palette index a pixel, 24-bit ones
// blue, green, red.
struct PCXImage {
    int32_t Width = 0, Height = 0;
    uint8_t BitCount = 0;
    std::vector<uint8_t> Palette; // 256 entries of blue, green, red, 0 (8-bit only)
    std::vector<uint8_t> Pixels;
    int64_t RowBytes() const { return ((int64_t(Width) * BitCount + 31) / 32) * 4; }
};

class ImageX : public cImageX {
public:
    bool JPG2BMP(const std::string& sJPGFile, const std::string& sBMPFile) override;
    bool BMP2JPG(const std::string& sBMPFile, const std::string& sJPGFile) override;
    bool IsPCX(const std::string& sFile) override;
    bool PCX2BMP(const std::string& sPCXFile, const std::string& sBMPFile, forms::PictureBox& box) override;
    // Paints the picture into the canvas form's Picture1 (pixel scale,
    // persistent image) and saves that box's image as the bitmap file.
    bool PCX2BMP(const std::string& sPCXFile, const std::string& sBMPFile) override;

    // The decoder alone: False for what it refuses (not a PCX file, version
    // 3, bits per plane other than 8, plane counts other than 1 and 3, an
    // empty or inverted frame, more than 2^28 bytes of pixels, a 256-colour
    // picture without its palette).
    static bool DecodePCX(const std::vector<uint8_t>& file, PCXImage& image);
    // The picture painted into the box at its own size in pixels.
    static void PaintImage(forms::PictureBox& box, const PCXImage& image);
    static void DrawDIB(gdi::HDC hdc, const PCXImage& image);

    // The converter's two operations; tests put their own in.
    std::function<bool(const std::string&, const std::string&)> ConvertJPGtoBMP;
    std::function<bool(const std::string&, const std::string&)> ConvertBMPtoJPG;
    ImageX();

private:
    bool Convert(const std::string& source, const std::string& target,
                 const std::function<bool(const std::string&, const std::string&)>& convert);
};
