#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "control/common/prgGlobals.h"

#include <stdexcept>

namespace {

void CheckSpan(size_t size, uint16_t offset, size_t count)
{
    if (static_cast<size_t>(offset) + count > size)
        throw std::out_of_range("point outside the page buffer");
}

} // namespace

cModSxd2::cModSxd2() : klIndex_(prgGlobals::CurrentIndex) {}

int32_t cModSxd2::klIndex() { return prgGlobals::IndexOrCurrent(klIndex_); }

void cModSxd2::getsxdXYZpoints(std::span<const uint8_t> page, uint16_t midcn, float* xyz)
{
    CheckSpan(page.size(), midcn, 12);
    const LibMath::Settings& s = prgGlobals::SettingsOf(klIndex());
    const std::string_view bytes(reinterpret_cast<const char*>(page.data() + midcn), 12);
    for (size_t i = 0; i < 3; ++i)
        xyz[i + 1] = LibMath::Bin4ToSingle(s, bytes.substr(4 * i, 4));
}

void cModSxd2::putsxdXYZpoints(std::span<uint8_t> page, uint16_t midcn, const float* xyz)
{
    CheckSpan(page.size(), midcn, 12);
    const LibMath::Settings& s = prgGlobals::SettingsOf(klIndex());
    const std::string bytes = LibMath::PackSingles3(s, xyz[1], xyz[2], xyz[3]);
    std::copy(bytes.begin(), bytes.end(), page.begin() + midcn);
}

void cModSxd2::putsxdXYZpoints2(std::span<uint8_t> page, uint16_t midcn, const float* xyz)
{
    CheckSpan(page.size(), midcn, 24);
    const LibMath::Settings& s = prgGlobals::SettingsOf(klIndex());
    const std::string bytes = LibMath::PackSingles6(s, xyz[1], xyz[2], xyz[3], xyz[4], xyz[5], xyz[6]);
    std::copy(bytes.begin(), bytes.end(), page.begin() + midcn);
}

std::string cModSxd2::MakeMksFour(float a, float b, float c, float d)
{
    return LibMath::PackSingles4(prgGlobals::SettingsOf(klIndex()), a, b, c, d);
}

bool cModSxd2::addinselstr(std::string& selectStr, std::string_view piece, int32_t /*bufmin*/, int32_t bufmax)
{
    if (static_cast<int64_t>(selectStr.size() + piece.size()) > bufmax)
        return false;
    selectStr += piece;
    return true;
}
