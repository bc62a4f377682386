// Point readers and writers of the record store, patching records in place
// in a page buffer, and the selection-string append with its limits.
// One object per instance (prgGlobals::oModSxd2); reals follow the
// instance's MBF switch.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class cModSxd2 {
public:
    cModSxd2();
    cModSxd2(const cModSxd2&) = delete;
    cModSxd2& operator=(const cModSxd2&) = delete;

    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }

    // The 12 bytes at the 0-based offset into xyz[1..3] (xyz holds 4).
    void getsxdXYZpoints(std::span<const uint8_t> page, uint16_t midcn, float* xyz);
    void putsxdXYZpoints(std::span<uint8_t> page, uint16_t midcn, const float* xyz);
    // Six values, 24 bytes (xyz holds 7).
    void putsxdXYZpoints2(std::span<uint8_t> page, uint16_t midcn, const float* xyz);
    std::string MakeMksFour(float a, float b, float c, float d);
    // Nothing is ever moved out of memory: both reports 0.
    void MemoryManag(int16_t& moved, int16_t& error)
    {
        moved = 0;
        error = 0;
    }
    // Appends the piece unless the string would pass bufmax bytes; False
    // when refused.
    bool addinselstr(std::string& selectStr, std::string_view piece, int32_t bufmin, int32_t bufmax);

private:
    int32_t klIndex_ = 0;
};
