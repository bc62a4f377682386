// Stroke-font files of any bytes: the reader answers from the file's own
// bytes only (the sanitizers catch a read outside them), and the file and
// memory readings agree.
#include "control/construct/StrokeFontFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Most inputs get a valid table header, so the entries and items are
    // exercised rather than refused at the first word.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 2 && (bytes[0] & 1)) {
        bytes[0] = 0x02;
        bytes[1] = 0x04;
    }
    StrokeFont::Reader mem;
    mem.LoadBytes(bytes);
    static const std::string path = "/tmp/fuzz_strokefont_" + std::to_string(getpid()) + ".opt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    StrokeFont::Reader file;
    if (file.OpenFile(path) != mem.IsFont())
        __builtin_trap();
    for (int c = 0; c < 256; ++c)
        if (mem.Glyph(c) != file.Glyph(c))
            __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
