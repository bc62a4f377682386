#pragma once
// The single-byte code pages the programs exchange bytes in: 1253 (Windows
// Greek), 1252 (Windows Western), 737 (DOS Greek), or any other single-byte
// page iconv knows. Every program and the drawing control convert through
// here, so a byte means the same character everywhere.
//
// Bytes that a page leaves undefined become the private-use characters
// U+F700 + byte and come back as the same byte, so binary strings survive a
// trip through text unchanged. A character that a page cannot hold becomes
// '?'.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rt {

class CodePage {
public:
    // The page with that number; rt::Error 5 when iconv does not know it or
    // it is not a single-byte page. Pages are built once and kept.
    static const CodePage& Get(int number);

    int Number() const { return number_; }
    char32_t ToChar(uint8_t byte) const { return toChar_[byte]; }
    uint8_t ToByte(char32_t c) const;                       // '?' when missing
    std::string BytesToUtf8(std::string_view bytes) const;
    std::string Utf8ToBytes(std::string_view utf8) const;   // one byte per character
    QString BytesToText(QByteArrayView bytes) const;
    QByteArray TextToBytes(const QString& text) const;      // one byte per code point

private:
    explicit CodePage(int number);
    int number_;
    std::array<char32_t, 256> toChar_{};
    std::unordered_map<char32_t, uint8_t> toByte_;
};

// The private-use character that stands for an undefined byte.
inline constexpr char32_t kUndefinedByteBase = 0xF700;

// Recodes bytes from one page to the other, byte for byte (same length);
// characters the target page lacks become '?'.
void Recode(int fromPage, int toPage, std::string& bytes);

// The code page of a locale identifier: Greek (1032) 1253, any other 1252.
int AnsiCodePageOf(int32_t lcid);

// Text to and from the bytes of a page (1253 unless told otherwise).
QByteArray ToAnsi(const QString& s, int codePage = 1253);
QString FromAnsi(const QByteArray& bytes, int codePage = 1253);

} // namespace rt
