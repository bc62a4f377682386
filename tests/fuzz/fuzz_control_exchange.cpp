// The readers of the outside tools' answers on any bytes: values, numbers
// and lines are read until the bytes end, and the common data file is read
// back, without reading outside the bytes.
#include "FuzzInstance.h"

#include "control/cad/ExchangeFile.h"
#include "control/cad/cModLb1.h"
#include "control/common/cKeloDim.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const LibMath::Settings settings;
    // Mixed reads, the kind of each taken from the bytes themselves.
    ExchangeFile::Reader in(bytes);
    size_t total = 0;
    for (size_t step = 0; step < size + 2; ++step) {
        try {
            switch (size ? data[step % size] % 5 : 0) {
            case 0:
                total += in.Raw().size();
                break;
            case 1:
                in.Number();
                break;
            case 2:
                in.Integer();
                break;
            case 3:
                total += in.Line().size();
                break;
            default:
                total += in.Text(settings).size();
                break;
            }
        } catch (const rt::Error&) {
        }
    }
    if (total > size * 3 + 16)
        std::abort(); // more read than there was
    // The common data read back: the options folder (its second line) would
    // be made as a folder, so only answers without one are read here; read
    // as the common data reads it, by lines.
    ExchangeFile::Reader peek(bytes);
    try {
        peek.LineText(settings);
        if (!peek.LineText(settings).empty())
            return 0;
    } catch (const rt::Error&) {
    }
    KeloParts parts = FuzzParts();
    cKeloDim dim(parts, "");
    parts.KeloDim = &dim;
    cModLb1 lb1(parts);
    ExchangeFile::Reader answer(bytes);
    try {
        lb1.getcomdata(answer);
    } catch (const rt::Error&) {
    }
    return 0;
}
