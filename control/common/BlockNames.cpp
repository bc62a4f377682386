#include "control/common/BlockNames.h"

namespace BlockNames {

namespace {

bool BlockNamesContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

size_t Letters(std::string_view utf8)
{
    size_t n = 0;
    for (char c : utf8)
        if (!BlockNamesContinuation(static_cast<unsigned char>(c)))
            ++n;
    return n;
}

std::string Cut(std::string_view utf8, size_t n)
{
    size_t letters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (BlockNamesContinuation(static_cast<unsigned char>(utf8[i])))
            continue;
        if (letters == n)
            return std::string(utf8.substr(0, i));
        ++letters;
    }
    return std::string(utf8);
}

std::string Field(const LibMath::Settings& s, std::string_view utf8)
{
    if (Letters(utf8) > Most)
        return {};
    std::string bytes = LibMath::StrConvLCID(s, utf8, 128);
    if (bytes.size() <= Most && LibMath::StrConvLCID(s, bytes, 64) == utf8)
        return bytes;
    // A letter the code page has not: the name stays UTF-8, as the field
    // held every name before, when it fits.
    return utf8.size() <= Most ? std::string(utf8) : std::string();
}

std::string Text(const LibMath::Settings& s, std::string_view field) { return LibMath::RecordText(s, field); }

} // namespace BlockNames
