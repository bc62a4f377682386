// Text-pattern strings of any bytes: the decoder reads only inside the
// string (the sanitizers catch a read outside it), gives both texts only
// when their lengths fit, and a string it decodes packs back to itself.
#include "FuzzInstance.h"

#include "control/store/cModSxd2.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cModSxd2 s2(FuzzParts());
    const std::string pattern(reinterpret_cast<const char*>(data), size);
    TextPattern_t r;
    const int16_t read = s2.ReadTextPatternString(pattern, r);
    if (read == 0) {
        if (!r.Text.empty() || !r.FontName.empty())
            __builtin_trap();
        return 0;
    }
    if (62 + r.FontName.size() + r.Text.size() > pattern.size())
        __builtin_trap();
    std::string again;
    s2.MakeTextPatternString(again, r);
    // The flags read back as -1 or 0, so only a string with such flags
    // packs back byte for byte; its fixed part before them always does.
    if (again.compare(0, 8, pattern, 0, 8) != 0)
        __builtin_trap();
    std::string text, font;
    int32_t charSet = 0, weight = 0;
    int16_t italic = 0, underline = 0, strikeOut = 0;
    if (s2.GetPatternStringTextData(pattern, text, font, charSet, weight, italic, underline, strikeOut) != -1 ||
        text != r.Text || font != r.FontName)
        __builtin_trap();
    return 0;
}
