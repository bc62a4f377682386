// Byte <-> character tables of the Windows code pages the control uses.
// Binary strings stay bytes everywhere; these tables are only used where
// text enters or leaves (UTF-8 on our side, code-page bytes on the other)
// and where 16-bit character buffers meet byte buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace CodePage {

// The ANSI code page of a locale identifier: Greek (1032) uses 1253,
// every other locale 1252.
int ForLcid(int32_t lcid);

// The character of one byte. Bytes that the code page leaves undefined map
// into the private-use range U+F700 + byte, so every byte value survives a
// round trip through characters (the control relies on that).
char32_t ByteToChar(int codePage, uint8_t b);

// The byte of one character; characters the page cannot hold give '?'.
uint8_t CharToByte(int codePage, char32_t c);

std::string BytesToUtf8(int codePage, std::string_view bytes);
std::string Utf8ToBytes(int codePage, std::string_view utf8);

// Recodes bytes from one page to another, byte for byte (same length);
// characters missing from the target page become '?'.
void Recode(int fromPage, int toPage, std::string& bytes);

// UTF-8 helpers shared by the text routines.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t c);

} // namespace CodePage
