// The kind and pixel size of a raster image file from its header bytes,
// without decoding it: GIF, JPEG, PNG, BMP, PCX and TIFF. The movie export
// takes a picture only when it is a JPEG, at the size read here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class clsImage {
public:
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint8_t Depth() const { return depth_; }
    int32_t ImageType() const { return imageType_; } // 0 none, 1 GIF, 2 JPEG, 3 PNG, 4 BMP, 5 PCX, 6 TIFF
    int32_t FileSize() const { return fileSize_; }

    // A missing file leaves every property as it was; otherwise they are
    // set from the file's first bytes (0 where the file is too short).
    void ReadImageInfo(const std::string& sFileName);
    // The same over bytes already read.
    void ReadImageBytes(std::string_view bytes);

private:
    int32_t width_ = 0, height_ = 0, imageType_ = 0, fileSize_ = 0;
    uint8_t depth_ = 0;
};
