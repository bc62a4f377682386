// The spreadsheet's formulas on arbitrary typed text: each gives a finite
// value or is refused with error 20004, and nothing else escapes.
#include "platform/runtime/Runtime.h"
#include "platform/sheet/Sheet.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (!std::isfinite(sheet::Evaluate(QString::fromUtf8(bytes)))) std::abort();
    } catch (const rt::Error& e) {
        if (e.Number() != sheet::ErrBadFormula) std::abort();
    }
    return 0;
}
