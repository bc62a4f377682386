// The command support's part of text items: the start of a record and the
// split of a text item into its font descriptor, its file reference and
// the text proper.
#include "control/commands/cModKelo.h"

#include "control/common/cAddString.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"

#include <cstring>

namespace {

// The status bytes and the kind of a record start, added as pieces: what of
// them fits a builder too small for all five.
[[gnu::noinline]] void ObjpointsPieces(cAddString& builder, char kindByte)
{
    builder.Add2Strings(std::string_view("\x01\x01\x00\x01", 4), {&kindByte, 1});
}

} // namespace

void cModKelo::BeginObjpoints(cAddString& builder, int16_t kind)
{
    builder.BeginAdd();
    const char kindByte = static_cast<char>(kind & 0xFF);
    if (char* out = builder.Grow(5)) {
        // The status bytes and the kind written in place.
        std::memcpy(out, "\x01\x01\x00\x01", 4);
        out[4] = kindByte;
    } else {
        ObjpointsPieces(builder, kindByte);
    }
    NeedPart(parts_.ModSxd).AddInObjColorAndLayer(builder);
}

int16_t cModKelo::GiveMeTextAsciiFile(const std::string& text, std::string& asciifl, int16_t& TStyle,
                                      std::string& sFontName, int16_t& fItalic, int16_t& fUnderline,
                                      int16_t& fStrikeOut, int16_t& fBold, int32_t& lCharSet, int32_t& lStart)
{
    asciifl.clear();
    int16_t found = 0;
    size_t p = 0; // 1-based position of the descriptor's closing mark; 0 without one
    if (!text.empty() && text[0] == '\x01') {
        const size_t second = text.find('\x01', 1);
        if (second != std::string::npos) {
            p = second + 1;
            const std::string part = text.substr(1, second - 1);
            // The style is the descriptor's first field.
            int16_t style = TStyle;
            if (part.size() > 1 && part[0] == '\x02') {
                const size_t end = part.find('\x02', 1);
                if (end != std::string::npos) {
                    const std::string field = part.substr(1, end - 1);
                    int32_t value = 0;
                    bool digits = !field.empty() && field.size() <= 4;
                    for (char c : field)
                        if (c < '0' || c > '9')
                            digits = false;
                        else
                            value = value * 10 + (c - '0');
                    if (digits)
                        style = static_cast<int16_t>(value);
                }
            }
            if (prgSxd4::ParseTextFontString(part, style, sFontName, fItalic, fUnderline, fStrikeOut, fBold,
                                             lCharSet, klIndex()) == -1) {
                TStyle = style;
                lStart = static_cast<int32_t>(p) + 1; // the text starts after the closing mark
                found = -1;
            }
        }
    }
    // "@F:" (or "@f:") right after the descriptor names a file: the rest of
    // the item without its final character (the carriage return).
    if (text.size() > p + 4 && text[p] == '@' && (text[p + 1] == 'F' || text[p + 1] == 'f') && text[p + 2] == ':') {
        asciifl = text.substr(p + 3, text.size() - (p + 3) - 1);
        // The text no longer starts after a descriptor; without one the
        // caller's start stays.
        if (p > 0)
            lStart = 0;
    }
    return found;
}
