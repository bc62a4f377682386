// The settings store's drawing-file payloads read from any bytes: a read
// either fails and leaves the table as it was, or takes at most the bytes
// given, and what it loaded saves and loads back the same.
#include "control/common/cKeloProp.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cKeloProp prop{KeloParts::None()};
    std::vector<std::string> before, after;
    prop.GetLineStyles(before);
    size_t used = 0;
    if (prop.LoadLineStylesPayload(bytes, used)) {
        if (used > size)
            std::abort();
        std::string saved;
        if (prop.SaveLineStylesPayload(saved)) {
            cKeloProp again{KeloParts::None()};
            size_t usedAgain = 0;
            std::vector<std::string> back;
            prop.GetLineStyles(after);
            if (!again.LoadLineStylesPayload(saved, usedAgain) || usedAgain != saved.size())
                std::abort();
            again.GetLineStyles(back);
            if (back != after)
                std::abort();
        }
    } else {
        prop.GetLineStyles(after);
        if (after != before)
            std::abort();
    }
    used = 0;
    if (prop.LoadPropertiesPayload(bytes, used) && (used != 32 || size < 32))
        std::abort();
    return 0;
}
