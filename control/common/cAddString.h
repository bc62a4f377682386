// The record builder: collects many short binary strings into one without
// reallocating on every append. It counts two bytes per character, as the
// engine's texts did, so with the default capacity of 32,000 at most
// 31,999 characters fit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cAddString {
public:
    cAddString();

    // A value of 0 or less is ignored; otherwise a new, zeroed buffer of that
    // many characters (the fill stays, cut to the new buffer).
    void MaxBytes(int32_t value);
    int32_t MaxBytes() const { return maxBytes_; }
    bool BeginAdd();
    int32_t Length() const { return fill_ / 2; }
    // Refused whole, with nothing added, when it would reach the limit.
    bool AddString(std::string_view sString);
    // A piece was refused since the last BeginAdd: what the builder holds
    // is not a whole record.
    bool Refused() const { return refused_; }
    bool Add2Strings(std::string_view s1, std::string_view s2);
    bool Add3Strings(std::string_view s1, std::string_view s2, std::string_view s3);
    bool Add4Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4);
    bool Add5Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4,
                     std::string_view s5);
    bool Add6Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4,
                     std::string_view s5, std::string_view s6);
    std::string CurString() const;
    std::string EndAdd(); // the collected text, then BeginAdd

private:
    int32_t maxBytes_ = 0;
    int64_t limit_ = 0; // in counted bytes: 2 x MaxBytes - 1
    int32_t fill_ = 0;  // counted bytes, always even
    bool refused_ = false;
    std::vector<char> buffer_;
};
