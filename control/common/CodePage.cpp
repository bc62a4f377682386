/*
 * Converts text between UTF-8 and the single-byte code pages 1252, 1253 and 737. Each conversion
 * goes by way of the code point: bytes are looked up in toChar, characters in toByte, and UTF-8 is
 * decoded and written by hand. Get builds a page's table with iconv on first use and keeps it for
 * the rest of the process. Bytes the page leaves undefined travel as private-use characters and so
 * come back unchanged, while characters the page lacks become a question mark.
 */
#include "control/common/CodePage.h"

#include <iconv.h>

#include <array>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace CodePage {
namespace {

// An undefined byte b is held as this base plus b, so 0x81 would become 0xF781.
constexpr char32_t kPrivateBase = 0xF700;

struct Table {
    std::array<char32_t, 256> toChar{};
    std::unordered_map<char32_t, uint8_t> toByte;
};

const char* IconvName(int codePage)
{
    switch (codePage) {
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 737: return "CP737";
    default: throw std::invalid_argument("unsupported code page " + std::to_string(codePage));
    }
}

Table BuildTable(int codePage)
{
    Table t;
    // Naming the byte order keeps iconv from putting a byte order mark before the character, which
    // the length check below would reject.
    iconv_t cd = iconv_open("UTF-32LE", IconvName(codePage));
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + IconvName(codePage));
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* pin = &in;
        char* pout = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        // Resets the converter, so that a byte that failed cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char32_t c = kPrivateBase + static_cast<char32_t>(b);
        // Only a result of exactly one 4-byte unit is accepted, leaving 4 of the 8 bytes free;
        // otherwise the private-use value stays.
        if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1) && outLeft == 4)
            c = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
        t.toChar[static_cast<size_t>(b)] = c;
    }
    iconv_close(cd);
    // Runs downwards so that the lowest byte is written last and wins when two bytes share a
    // character.
    for (int b = 255; b >= 0; --b)
        t.toByte[t.toChar[static_cast<size_t>(b)]] = static_cast<uint8_t>(b);
    // The private-use stand-ins always come back to their own byte.
    for (int b = 0; b < 256; ++b)
        t.toByte.emplace(kPrivateBase + static_cast<char32_t>(b), static_cast<uint8_t>(b));
    return t;
}

// The lock covers both lookup and building. The reference stays good after it is released, because
// map entries do not move and no table is changed or erased once stored. If building throws, no
// entry is left behind.
const Table& Get(int codePage)
{
    static std::mutex m;
    static std::map<int, Table> tables;
    std::lock_guard lock(m);
    auto it = tables.find(codePage);
    if (it == tables.end())
        it = tables.emplace(codePage, BuildTable(codePage)).first;
    return it->second;
}

} // namespace

int ForLcid(int32_t lcid) { return lcid == 1032 ? 1253 : 1252; }

char32_t ByteToChar(int codePage, uint8_t b) { return Get(codePage).toChar[b]; }

uint8_t CharToByte(int codePage, char32_t c)
{
    const Table& t = Get(codePage);
    auto it = t.toByte.find(c);
    return it == t.toByte.end() ? static_cast<uint8_t>('?') : it->second;
}

// Malformed input never stops the decoding: a bad byte gives U+FFFD and the walk moves on by one
// byte only, so valid text after it is still read.
std::u32string DecodeUtf8(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Catches a sequence cut off by the end of the text, which keeps the loop below inside s.
        // A two-byte lead at index 4 of 5 bytes gives 4 + 1 >= 5 and is replaced.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. For 0xCE
        // 0xB1 this is 0x0E, then 0x3B1.
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) { out.push_back(U'\uFFFD'); ++i; continue; }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string BytesToUtf8(int codePage, std::string_view bytes)
{
    const Table& t = Get(codePage);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes)
        AppendUtf8(out, t.toChar[static_cast<uint8_t>(ch)]);
    return out;
}

// Gives one byte for each decoded character, so the result can be shorter than the input.
std::string Utf8ToBytes(int codePage, std::string_view utf8)
{
    std::string out;
    for (char32_t c : DecodeUtf8(utf8))
        out.push_back(static_cast<char>(CharToByte(codePage, c)));
    return out;
}

// Can work in place because each byte gives exactly one byte. A byte undefined in fromPage keeps
// its value, since toPage's table knows the same private-use characters.
void Recode(int fromPage, int toPage, std::string& bytes)
{
    const Table& from = Get(fromPage);
    for (char& ch : bytes)
        ch = static_cast<char>(CharToByte(toPage, from.toChar[static_cast<uint8_t>(ch)]));
}

} // namespace CodePage
