// The importer's scan for a text DXF file on any bytes, fed in blocks whose
// sizes the first byte chooses: it reads nothing outside the blocks and
// answers as a scan of the whole text at once does.
#include "control/api/cAcad.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t step = 1 + data[0] % 13;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    cAcad::AsciiDxfScan blocks, whole;
    for (size_t at = 0; at < text.size(); at += step) {
        // Each block in a buffer of its own size, so a read past it is seen.
        const std::string block = text.substr(at, step);
        char* copy = static_cast<char*>(std::malloc(block.size()));
        block.copy(copy, block.size());
        blocks.Feed(copy, block.size());
        std::free(copy);
    }
    whole.Feed(text.data(), text.size());
    if (blocks.Result() != whole.Result())
        std::abort();
    return 0;
}
