// PCX files of any bytes through the decoder: it must refuse or decode
// without reading outside the file or writing outside the picture. Frame
// coordinates and the bytes of a scan line in the header are cut below 512,
// so that one input stays small (the refusal of large frames has its own
// tests).
#include "control/exchange/raster/ImageX.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    for (const size_t at : {5, 7, 9, 11, 67})
        if (at < bytes.size() && bytes[at] > 1) // a value above 511
            bytes[at] = 1;
    PCXImage image;
    if (ImageX::DecodePCX(bytes, image)) {
        // Every byte of the picture is one the decoder made.
        volatile uint8_t sum = 0;
        for (const uint8_t b : image.Pixels)
            sum = static_cast<uint8_t>(sum + b);
    }
    return 0;
}
