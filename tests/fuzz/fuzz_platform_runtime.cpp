// The runtime's conversions on arbitrary text: each gives a value or its
// error (13 type mismatch, 6 overflow), and the tests agree with the
// conversions (IsNumeric with CDbl, IsDate with CDate).
#include "platform/runtime/Runtime.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The input read both ways the program meets text: UTF-8 and the ANSI code page.
    for (const QString& all : {QString::fromUtf8(bytes), rt::FromAnsi(bytes, 1253)}) {
        // Text before a '|' is the value, after it the pattern.
        const qsizetype bar = all.indexOf(u'|');
        const QString s = bar < 0 ? all : all.left(bar);
        const QString pattern = bar < 0 ? QStringLiteral("###,###,###,##0.00") : all.mid(bar + 1);
        bool threw = false;
        double d = 0;
        try {
            d = rt::CDbl(s);
        } catch (const rt::Error& e) {
            if (e.Number() != 13)
                std::abort();
            threw = true;
        }
        if (rt::IsNumeric(s) == threw)
            std::abort();
        threw = false;
        try {
            rt::CDate(s);
        } catch (const rt::Error& e) {
            if (e.Number() != 13)
                std::abort();
            threw = true;
        }
        if (rt::IsDate(s) == threw)
            std::abort();
        const double v = rt::Val(s);
        try {
            rt::Format(v, pattern);
            rt::Format(d, pattern);
            rt::Format(rt::Variant(s), pattern);
            rt::CInt(s);
        } catch (const rt::Error& e) {
            if (e.Number() != 13 && e.Number() != 6)
                std::abort();
        }
    }
    return 0;
}
