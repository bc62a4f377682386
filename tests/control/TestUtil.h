/*
 * Turns byte strings into spaced upper-case hex and back, so that binary records can be compared
 * and written as readable text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "00 00 80 3F" style dump of a byte string, for readable byte checks.
inline std::string HexOf(std::string_view bytes)
{
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        // Without the cast a signed char such as F0 would shift to a negative index into the
        // digits.
        const auto b = static_cast<uint8_t>(c);
        if (!out.empty())
            out += ' ';
        out += d[b >> 4];
        out += d[b & 15];
    }
    return out;
}

// The reverse: "00 00 80 3F" -> bytes.
inline std::string BytesOf(std::string_view hex)
{
    std::string out;
    int hi = -1;
    for (char c : hex) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        // Spaces and other non-digits are skipped, and a last digit without a partner gives no
        // byte.
        if (v < 0)
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            out += static_cast<char>(hi << 4 | v);
            hi = -1;
        }
    }
    return out;
}
