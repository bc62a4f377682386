/*
 * Builds the text lines of an exchange file and takes a tool's answer apart again. Each writer
 * forms its line and hands it to PrgRest::PrintLine under an open file number. The reader holds
 * the file's bytes in memory with one position that its reads move forward, so values must be
 * asked for in the order they stand in the file.
 */
#include "control/cad/ExchangeFile.h"

#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace ExchangeFile {

std::string NumberLine(const rt::Variant& value) { return prgNew1::VarToText(value) + " "; }

std::string RealLine(const rt::Variant& value) { return prgNew1::VarToText(value); }

std::string TextLine(const LibMath::Settings& s, std::string_view text)
{
    return LibFileIO::BreaksAsBlanks(LibMath::StrConvLCID(s, text, 128));
}

// Line breaks in the text stay as they are here, so such a text takes up several lines.
void TextOut(const LibMath::Settings& s, int16_t fileNumber, std::string_view text)
{
    PrgRest::PrintLine(fileNumber, LibMath::StrConvLCID(s, text, 128));
}

void TextLineOut(const LibMath::Settings& s, int16_t fileNumber, std::string_view text)
{
    PrgRest::PrintLine(fileNumber, TextLine(s, text));
}

void NumberOut(int16_t fileNumber, const rt::Variant& value) { PrgRest::PrintLine(fileNumber, NumberLine(value)); }

void RealOut(int16_t fileNumber, const rt::Variant& value) { PrgRest::PrintLine(fileNumber, RealLine(value)); }

namespace {

bool ExchangeLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

Reader Reader::FromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // An unreadable file acts like an empty one: AtEnd holds at once and the first read raises 62.
    if (!in)
        return Reader(std::string());
    return Reader(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::string Reader::Raw()
{
    // Line ends are not skipped, or an empty line would be lost as a value.
    while (pos_ < b_.size() && (b_[pos_] == ' ' || b_[pos_] == '\t'))
        ++pos_;
    if (pos_ >= b_.size())
        throw rt::Error(62); // input past end of file
    std::string item;
    if (b_[pos_] == '"') {
        // Commas and line breaks inside the quotes belong to the item; without a closing quote it
        // runs to the last byte.
        const size_t close = b_.find('"', pos_ + 1);
        const size_t end = close == std::string::npos ? b_.size() : close;
        item = b_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end == b_.size() ? end : end + 1;
        while (pos_ < b_.size() && b_[pos_] != ',' && !ExchangeLineEnd(b_[pos_]))
            ++pos_;
    } else {
        size_t end = pos_;
        while (end < b_.size() && b_[end] != ',' && !ExchangeLineEnd(b_[end]))
            ++end;
        size_t last = end;
        while (last > pos_ && (b_[last - 1] == ' ' || b_[last - 1] == '\t'))
            --last;
        item = b_.substr(pos_, last - pos_);
        pos_ = end;
    }
    // Just one separator is taken, CR LF counting as one, so "1,,2" yields 1, an empty item and 2.
    if (pos_ < b_.size() && b_[pos_] == ',') {
        ++pos_;
    } else {
        if (pos_ < b_.size() && b_[pos_] == '\r')
            ++pos_;
        if (pos_ < b_.size() && b_[pos_] == '\n')
            ++pos_;
    }
    return item;
}

double Reader::Number()
{
    const std::string item = Raw();
    double value = 0;
    if (item.empty())
        return 0;
    if (!prgNew1::TextToNumber(item, value))
        throw rt::Error(13); // type mismatch
    return value;
}

int16_t Reader::Integer()
{
    const double value = Number();
    // The negated test also turns away NaN; 32767.4 passes, 32767.5 raises the error.
    if (!(value > -32768.5 && value < 32767.5))
        throw rt::Error(6); // overflow
    return rt::CInt(value);
}

std::string Reader::LineText(const LibMath::Settings& s)
{
    // Looks ahead on a copy, so that Line still starts at the unmoved position.
    size_t at = pos_;
    while (at < b_.size() && (b_[at] == ' ' || b_[at] == '\t'))
        ++at;
    if (at < b_.size() && b_[at] == '"')
        return Text(s);
    std::string line = Line();
    const size_t first = line.find_first_not_of(" \t");
    // The guard covers a line of blanks only; "  a, b " has first 2 and last 5, giving the four
    // characters "a, b".
    line = first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(" \t") - first + 1);
    return LibMath::StrConvLCID(s, line, 64);
}

std::string Reader::Line()
{
    if (pos_ >= b_.size())
        throw rt::Error(62);
    size_t end = pos_;
    while (end < b_.size() && !ExchangeLineEnd(b_[end]))
        ++end;
    std::string line = b_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < b_.size() && b_[pos_] == '\r')
        ++pos_;
    if (pos_ < b_.size() && b_[pos_] == '\n')
        ++pos_;
    return line;
}

} // namespace ExchangeFile
