// The JPEG and BMP converter of the raster conversions, over Qt's image
// reading and writing (its JPEG plugin is libjpeg-turbo): the output file
// named is written, or nothing is. The trailing values are the ones every
// caller passes; nothing else is accepted.
#pragma once

#include <cstdint>
#include <string>

namespace klImageX {

// The picture of the JPEG file as a 24-bit Windows bitmap. True when written.
bool ConvertJPGtoBMP(const std::string& jpgPath, const std::string& bmpPath, int32_t a = -1, int32_t b = -1);
// The picture of the bitmap file as a JPEG file of quality 75. True when
// written.
bool ConvertBMPtoJPG(const std::string& bmpPath, const std::string& jpgPath, int32_t a = -1, int32_t b = 0,
                     int32_t c = -1);

} // namespace klImageX
