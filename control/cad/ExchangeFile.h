// The text forms of the outside tools' exchange files: lines written into a
// file opened by PrgRest::OpenForOutput, values read back from one opened
// by PrgRest::OpenForInput. Texts travel in the instance's code page.
#pragma once

#include "control/common/LibMath.h"
#include "platform/runtime/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace ExchangeFile {

// A number as sequential output prints it: a blank or the minus sign, the
// digits, one blank after them (25 gives " 25 ", 2.5f " 2.5 ").
std::string NumberLine(const rt::Variant& value);
// A real as prgNew1::VarToText gives it: a blank or minus sign first, the
// point as decimal sign, no blank after (3.0f gives " 3").
std::string RealLine(const rt::Variant& value);

// A text as its one line: in the instance's code page, each line break in
// it (CR LF, CR or LF) a blank, so that a name holding one cannot move the
// lines after it.
std::string TextLine(const LibMath::Settings& s, std::string_view text);

// Line writers: the text in the instance's code page (TextLineOut: as
// TextLine gives it), the two number forms.
void TextOut(const LibMath::Settings& s, int16_t fileNumber, std::string_view text);
void TextLineOut(const LibMath::Settings& s, int16_t fileNumber, std::string_view text);
void NumberOut(int16_t fileNumber, const rt::Variant& value);
void RealOut(int16_t fileNumber, const rt::Variant& value);

// A tool's answer read value by value: a value ends at a comma or at the
// line end (an empty line is an empty value), blanks around it and the
// quotes of a quoted value are taken off. Nothing is read past the bytes:
// a missing value raises the runtime's error 62, a number that is none 13,
// a value outside a 16-bit integer 6; what was read before stays read.
class Reader {
public:
    explicit Reader(std::string bytes) : b_(std::move(bytes)) {}
    // The whole file; no bytes when it cannot be read.
    static Reader FromFile(const std::string& path);
    std::string Raw();
    std::string Text(const LibMath::Settings& s) { return LibMath::StrConvLCID(s, Raw(), 64); }
    double Number();
    int16_t Integer();
    // A text that stands alone on its line, as the control writes the texts
    // of the common data: the whole line less the blanks around it, commas
    // included; a quoted value is read as Raw reads it.
    std::string LineText(const LibMath::Settings& s);
    // The rest of the current line as it stands (error 62 at the end).
    std::string Line();
    bool AtEnd() const { return pos_ >= b_.size(); }

private:
    std::string b_;
    size_t pos_ = 0;
};

} // namespace ExchangeFile
