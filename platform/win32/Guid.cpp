// GUIDs from libsodium's generator.
#include "platform/win32/Services.h"

#include <sodium.h>
#include <stdexcept>

namespace win32 {

std::array<uint8_t, 16> NewGuid()
{
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("the random number generator cannot start");
    std::array<uint8_t, 16> g{};
    randombytes_buf(g.data(), g.size());
    g[7] = static_cast<uint8_t>((g[7] & 0x0F) | 0x40);  // version 4: high nibble of the third field
    g[8] = static_cast<uint8_t>((g[8] & 0x3F) | 0x80);  // the standard variant
    return g;
}

QString GuidString(const std::array<uint8_t, 16>& g)
{
    // The first three fields are little-endian numbers; the last eight bytes
    // are written in order.
    static const char digits[] = "0123456789ABCDEF";
    QString s = QStringLiteral("{");
    auto put = [&](uint8_t b) {
        s += QChar(digits[b >> 4]);
        s += QChar(digits[b & 15]);
    };
    for (int i : {3, 2, 1, 0})
        put(g[static_cast<size_t>(i)]);
    s += '-';
    put(g[5]);
    put(g[4]);
    s += '-';
    put(g[7]);
    put(g[6]);
    s += '-';
    put(g[8]);
    put(g[9]);
    s += '-';
    for (size_t i = 10; i < 16; ++i)
        put(g[i]);
    s += '}';
    return s;
}

} // namespace win32
