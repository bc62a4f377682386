// One table per code page, read from iconv once, byte by byte: a trip
// through the table is then a lookup, and bytes iconv refuses still have a
// character of their own (U+F700 + byte).
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace rt {

namespace {

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

QString unavailable(int number)
{
    return QStringLiteral("Code page %1 is not available").arg(number);
}

} // namespace

CodePage::CodePage(int number) : number_(number)
{
    const QByteArray name = "CP" + QByteArray::number(number);
    iconv_t cd = iconv_open("UTF-32LE", name.constData());
    if (cd == iconv_t(-1))
        throw Error(5, unavailable(number));
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        unsigned char out[16] = {};
        char* pin = &in;
        char* pout = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char32_t c = kUndefinedByteBase + char32_t(b);
        const size_t r = iconv(cd, &pin, &inLeft, &pout, &outLeft);
        if (r == size_t(-1) && errno == EINVAL) {
            // The byte starts a longer sequence: not a page of one byte a character.
            iconv_close(cd);
            throw Error(5, unavailable(number));
        }
        if (r != size_t(-1) && sizeof out - outLeft == 4)
            c = char32_t(out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24);
        toChar_[size_t(b)] = c;
    }
    iconv_close(cd);
    // Where two bytes give the same character, the lower byte is its byte.
    for (int b = 255; b >= 0; --b)
        toByte_[toChar_[size_t(b)]] = uint8_t(b);
}

const CodePage& CodePage::Get(int number)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = pages.find(number);
    if (it == pages.end())
        it = pages.emplace(number, std::unique_ptr<CodePage>(new CodePage(number))).first;
    return *it->second;
}

uint8_t CodePage::ToByte(char32_t c) const
{
    const auto it = toByte_.find(c);
    return it == toByte_.end() ? uint8_t('?') : it->second;
}

std::string CodePage::BytesToUtf8(std::string_view bytes) const
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes)
        appendUtf8(out, toChar_[uint8_t(b)]);
    return out;
}

std::string CodePage::Utf8ToBytes(std::string_view utf8) const
{
    // Broken UTF-8 reads as U+FFFD, which no page holds: '?'.
    const QList<uint> chars = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4();
    std::string out;
    out.reserve(size_t(chars.size()));
    for (uint c : chars)
        out.push_back(char(ToByte(char32_t(c))));
    return out;
}

QString CodePage::BytesToText(QByteArrayView bytes) const
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(char16_t(toChar_[uint8_t(bytes[i])]));   // every page character lies in the BMP
    return out;
}

QByteArray CodePage::TextToBytes(const QString& text) const
{
    // A character outside the BMP is one code point, so one '?'; a lone
    // surrogate reads as U+FFFD, also '?'.
    const QList<uint> chars = text.toUcs4();
    QByteArray out(chars.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < chars.size(); ++i)
        out[i] = char(ToByte(char32_t(chars[i])));
    return out;
}

void Recode(int fromPage, int toPage, std::string& bytes)
{
    const CodePage& from = CodePage::Get(fromPage);
    const CodePage& to = CodePage::Get(toPage);
    for (char& b : bytes)
        b = char(to.ToByte(from.ToChar(uint8_t(b))));
}

int AnsiCodePageOf(int32_t lcid) { return lcid == 1032 ? 1253 : 1252; }

QByteArray ToAnsi(const QString& s, int codePage) { return CodePage::Get(codePage).TextToBytes(s); }

QString FromAnsi(const QByteArray& bytes, int codePage) { return CodePage::Get(codePage).BytesToText(bytes); }

} // namespace rt
