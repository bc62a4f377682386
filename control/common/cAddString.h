// The record builder: collects many short binary strings into one without
// reallocating on every append. It counts two bytes per character, as the
// engine's texts did, so with the default capacity of 32,000 at most
// 31,999 characters fit.
#pragma once

#include <cstdint>
#include <cstring>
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
    // The members that run for every piece of every record are inline.
    bool BeginAdd()
    {
        fill_ = 0;
        refused_ = false;
        return true;
    }
    int32_t Length() const { return fill_; }
    // Refused whole, with nothing added, when it would reach the limit.
    bool AddString(std::string_view sString)
    {
        if (sString.empty())
            return true;
        if (!AllFit(sString.size())) {
            refused_ = true;
            return false;
        }
        Put(sString);
        return true;
    }
    // A piece was refused since the last BeginAdd: what the builder holds
    // is not a whole record.
    bool Refused() const { return refused_; }
    // Pieces that fit together are copied without a check each; otherwise
    // one by one, so that the pieces before the first refused one stay.
    bool Add2Strings(std::string_view s1, std::string_view s2)
    {
        if (!AllFit(s1.size() + s2.size()))
            return AddString(s1) && AddString(s2);
        Put(s1);
        Put(s2);
        return true;
    }
    bool Add3Strings(std::string_view s1, std::string_view s2, std::string_view s3)
    {
        if (!AllFit(s1.size() + s2.size() + s3.size()))
            return Add2Strings(s1, s2) && AddString(s3);
        Put(s1);
        Put(s2);
        Put(s3);
        return true;
    }
    bool Add4Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4)
    {
        if (!AllFit(s1.size() + s2.size() + s3.size() + s4.size()))
            return Add3Strings(s1, s2, s3) && AddString(s4);
        Put(s1);
        Put(s2);
        Put(s3);
        Put(s4);
        return true;
    }
    // Room for n more characters at the end, counted as added, for the
    // caller to write: pieces of a fixed size go in without a copy each.
    // nullptr, with nothing added and nothing refused, when they do not all
    // fit; the caller then adds them through the members above.
    char* Grow(size_t n)
    {
        if (!AllFit(n))
            return nullptr;
        char* out = buffer_.data() + fill_;
        fill_ += static_cast<int32_t>(n);
        return out;
    }
    bool Add5Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4,
                     std::string_view s5);
    bool Add6Strings(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4,
                     std::string_view s5, std::string_view s6);
    std::string CurString() const;
    // The collected bytes in place: valid until the next change.
    std::string_view View() const { return {buffer_.data(), static_cast<size_t>(fill_)}; }
    std::string EndAdd(); // the collected text, then BeginAdd

private:
    // Whether pieces of that many characters in all fit now: then each of
    // them does, one after the other. Counted at two bytes a character they
    // must stay below 2 x MaxBytes - 1 bytes, that is below MaxBytes
    // characters.
    bool AllFit(size_t characters) const { return characters < static_cast<size_t>(maxBytes_ - fill_); }
    void Put(std::string_view s)
    {
        if (!s.empty()) {
            std::memcpy(buffer_.data() + fill_, s.data(), s.size());
            fill_ += static_cast<int32_t>(s.size());
        }
    }

    int32_t maxBytes_ = 0;
    int32_t fill_ = 0; // characters, always below maxBytes_
    bool refused_ = false;
    std::vector<char> buffer_;
};
