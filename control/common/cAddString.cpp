/*
 * Sizes the record builder's buffer, and holds the longer appends and the readout that hands over
 * the text and starts anew.
 */
#include "control/common/cAddString.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cstring>
#include <new>

cAddString::cAddString() { MaxBytes(32000); }

void cAddString::MaxBytes(int32_t value)
{
    if (value <= 0)
        return;
    if (value > 1073741823)
        throw rt::Error(6); // twice the setting no longer fits 32 bits
    // Allocated apart, so that a failed allocation leaves the buffer, limit and fill as they were.
    std::vector<char> fresh;
    try {
        fresh.assign(static_cast<size_t>(value), '\0');
    } catch (const std::bad_alloc&) {
        throw rt::Error(7);
    }
    buffer_.swap(fresh);
    maxBytes_ = value;
    // With a value of 10 a fill of 50 becomes 9, so the difference in AllFit stays positive.
    fill_ = std::min<int32_t>(fill_, value - 1); // never past the new buffer
}

bool cAddString::Add5Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4,
                             std::string_view s5)
{
    return Add4Strings(s1, s2, s3, s4) && AddString(s5);
}

bool cAddString::Add6Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4,
                             std::string_view s5, std::string_view s6)
{
    return Add5Strings(s1, s2, s3, s4, s5) && AddString(s6);
}

std::string cAddString::CurString() const { return std::string(buffer_.data(), static_cast<size_t>(fill_)); }

std::string cAddString::EndAdd()
{
    // Copied before BeginAdd zeroes the fill; that also clears Refused, so ask it before EndAdd.
    std::string text = CurString();
    BeginAdd();
    return text;
}
