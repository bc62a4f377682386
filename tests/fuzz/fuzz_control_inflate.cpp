// Deflate data of any bytes through the PNG decoder's inflater: the first
// two bytes give the expected size, the rest is the stream. The output's
// indices run from 0 to the capacity, so it never holds more than capacity
// + 1 bytes, and a refused code leaves the data as it was.
#include "control/exchange/png/Inflate.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t expected = data[0] | data[1] << 8;
    std::vector<uint8_t> stream(data + 2, data + size);
    const std::vector<uint8_t> before = stream;
    static Inflate inflate; // its fixed tables serve every input, as in one decoder
    int32_t capacity = expected;
    const int32_t status = inflate.Run(stream, capacity);
    if (capacity != expected + 100)
        __builtin_trap();
    if (status == 0 ? stream.size() > static_cast<size_t>(capacity) + 1 : stream != before)
        __builtin_trap();
    return 0;
}
