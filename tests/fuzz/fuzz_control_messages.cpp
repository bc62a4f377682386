// The message-file reader on any bytes: every count and line shape loads
// without reading outside the file, and no message is longer than its line.
#include "control/common/PrgRest.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> texts = PrgRest::ParseMessageFile(bytes);
    if (texts.size() > 32767)
        std::abort();
    for (const std::string& text : texts)
        if (text.size() > size)
            std::abort();
    return 0;
}
