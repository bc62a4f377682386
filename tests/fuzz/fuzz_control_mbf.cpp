// Microsoft Binary Format reals of any bits, and IEEE values of any bits the
// other way: every conversion gives a value or a saturated one, and an MBF
// single that an IEEE single holds as a normal number comes back unchanged.
#include "control/common/LibMath.h"
#include "control/common/qnLib32.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

template <class F> void Try(F f)
{
    try {
        f();
    } catch (const std::exception&) {
        // a short text or a position past 16 bits: the readers' clear errors
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 4 <= size; i += 4) {
        uint8_t mbf[4];
        std::memcpy(mbf, data + i, 4);
        const float f = qnLib32::CsMBFtoIEEE(mbf);
        uint8_t back[4];
        qnLib32::CsIEEEtoMBF(f, back);
        // Exponents 3 and up are normal IEEE singles: exact both ways (a
        // zero exponent is zero whatever the mantissa).
        if (mbf[3] >= 3 && std::memcmp(mbf, back, 4) != 0)
            __builtin_trap();
        float ieee;
        std::memcpy(&ieee, data + i, 4);
        qnLib32::CsIEEEtoMBF(ieee, back);
        if (i + 8 <= size) {
            double d;
            std::memcpy(&d, data + i, 8);
            uint8_t b8[8];
            qnLib32::CdIEEEtoMBF(d, b8);
        }
    }
    std::vector<uint8_t> buffer(data, data + size);
    const int16_t items = size > 0 ? static_cast<int16_t>(data[0]) : 0;
    Try([&] { qnLib32::CTransIEEE(items, buffer); });

    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool mbfMode : {false, true}) {
        const LibMath::Settings s{1033, mbfMode};
        float position = size > 1 ? static_cast<float>(data[1]) - 8 : 1, value = 0;
        for (int k = 0; k < 8; ++k)
            LibMath::ReadBinSingle(s, value, text, position);
        int16_t pos16 = size > 2 ? static_cast<int16_t>(data[2] | (size > 3 ? data[3] : 0) << 8) : 1;
        float a, b, c, d, e, f;
        Try([&] { LibMath::ReadBinSingles6(s, text, pos16, a, b, c, d, e, f); });
        Try([&] { LibMath::ReadBinSingles4(s, text, pos16, a, b, c, d); });
        Try([&] { value = LibMath::Bin4ToSingle(s, text); });
        Try([&] { (void)LibMath::PackSingles4(s, value, -value, value * 2, value / 3); });
        int32_t raw = 0;
        LibMath::SingleToRaw(s, value, raw);
        (void)LibMath::RawToSingle(s, raw);
    }
    return 0;
}
