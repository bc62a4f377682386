// The system colours: the host's table, else the standard defaults.
#include "platform/win32/Services.h"

namespace win32 {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    // Red lands in the lowest byte: Rgb(58, 110, 165) gives 0x00A56E3A.
    return r | (g << 8) | (b << 16);
}

const std::vector<uint32_t>& DefaultColours()
{
    // The position is the colour number, so the order must stay: 31 entries, for 0 to 30.
    static const std::vector<uint32_t> colours = {
        Rgb(212, 208, 200), Rgb(58, 110, 165), Rgb(10, 36, 106), Rgb(128, 128, 128), Rgb(212, 208, 200),
        Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(255, 255, 255),
        Rgb(212, 208, 200), Rgb(212, 208, 200), Rgb(128, 128, 128), Rgb(10, 36, 106), Rgb(255, 255, 255),
        Rgb(212, 208, 200), Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(0, 0, 0), Rgb(212, 208, 200),
        Rgb(255, 255, 255), Rgb(64, 64, 64), Rgb(212, 208, 200), Rgb(0, 0, 0), Rgb(255, 255, 225),
        Rgb(181, 181, 181), Rgb(0, 0, 128), Rgb(166, 202, 240), Rgb(192, 192, 192), Rgb(49, 106, 197),
        Rgb(236, 233, 216)};
    return colours;
}

std::vector<uint32_t>& Installed()
{
    static std::vector<uint32_t> colours;
    return colours;
}

const std::vector<uint32_t>& Colours()
{
    // An installed table replaces the defaults as a whole. With five colours installed, index 5 is
    // out of range and does not fall back to a default.
    return Installed().empty() ? DefaultColours() : Installed();
}

} // namespace

bool IsSysColorIndex(int index)
{
    return index >= 0 && static_cast<size_t>(index) < Colours().size();
}

uint32_t GetSysColor(int index)
{
    // Black is 0 as well, so only IsSysColorIndex tells a black entry from a number outside the
    // table.
    return IsSysColorIndex(index) ? Colours()[static_cast<size_t>(index)] : 0;
}

void SetSysColorTable(const std::vector<uint32_t>& colours)
{
    Installed() = colours;
}

} // namespace win32
