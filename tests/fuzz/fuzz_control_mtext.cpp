// The importer's rewriting of a multi-line text's formatting codes on any
// bytes: it reads nothing outside the text and never makes it longer.
#include "control/api/cAcad.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cAcad::MTextState s;
    s.text.assign(reinterpret_cast<const char*>(data), size);
    s.height = 2.5f;
    cAcad::RewriteMText(s);
    if (s.text.size() > size)
        std::abort();
    return 0;
}
