// Sequential input of text files by file number, as the runtime's
// delimited input (Input #) read them.
#include "control/common/PrgRest.h"

#include "control/common/LibFileIO.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace PrgRest {
namespace {

// The files open for input: their bytes (up to the end-of-file byte 26)
// and the read position.
struct InputFile {
    std::string bytes;
    size_t pos = 0;
};

std::mutex g_inputMutex;
std::map<int16_t, InputFile> g_inputFiles;

bool InputBlank(char c) { return c == ' ' || c == '\t'; }
bool InputLineEnd(char c) { return c == '\r' || c == '\n'; }

// Past a line end (CR LF, CR or LF) at pos.
void SkipInputLineEnd(const std::string& b, size_t& pos)
{
    if (pos < b.size() && b[pos] == '\r')
        ++pos;
    if (pos < b.size() && b[pos] == '\n')
        ++pos;
}

// The file open for input under the number (the caller holds the lock);
// error 52 for a number that has none.
InputFile& InputFileOf(int16_t fileNumber)
{
    auto found = g_inputFiles.find(fileNumber);
    if (found == g_inputFiles.end())
        throw rt::Error(52); // bad file number
    return found->second;
}

} // namespace

int16_t OpenForInput(std::string_view path, int16_t& fileNumber)
{
    fileNumber = 0;
    // A folder "exists" as a file name does, but opens as a stream whose
    // first read fails by an exception, not by a flag: it cannot be read.
    if (!LibFileIO::FileExists(path) || LibFileIO::DirExists(path))
        return 0;
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in)
        return 0;
    InputFile file;
    try {
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return 0; // a read error: as a file that cannot be opened
    }
    if (const size_t eof = file.bytes.find('\x1a'); eof != std::string::npos)
        file.bytes.resize(eof);
    int16_t number = 0, error = 0;
    // The number is taken from the file table, so that no other file gets it
    // while this one is read.
    LibFileIO::OpenBinary(0, path, number, error, 0);
    if (error != 0 || number == 0)
        return 0;
    std::lock_guard lock(g_inputMutex);
    g_inputFiles[number] = std::move(file);
    fileNumber = number;
    return -1;
}

bool InputItem(int16_t fileNumber, std::string& item, bool* endedAtComma)
{
    std::lock_guard lock(g_inputMutex);
    InputFile& file = InputFileOf(fileNumber);
    const std::string& b = file.bytes;
    size_t& pos = file.pos;
    // Blank lines between items are passed over.
    while (pos < b.size() && (InputBlank(b[pos]) || InputLineEnd(b[pos])))
        ++pos;
    if (pos >= b.size())
        return false;
    bool atComma = false;
    if (b[pos] == '"') {
        const size_t close = b.find('"', pos + 1);
        const size_t end = close == std::string::npos ? b.size() : close;
        item = b.substr(pos + 1, end - pos - 1);
        pos = end == b.size() ? end : end + 1;
        while (pos < b.size() && InputBlank(b[pos]))
            ++pos;
        // What follows the closing quote up to the delimiter is dropped.
        while (pos < b.size() && b[pos] != ',' && !InputLineEnd(b[pos]))
            ++pos;
    } else {
        size_t end = pos;
        while (end < b.size() && b[end] != ',' && !InputLineEnd(b[end]))
            ++end;
        size_t last = end;
        while (last > pos && InputBlank(b[last - 1]))
            --last;
        item = b.substr(pos, last - pos);
        pos = end;
    }
    if (pos < b.size() && b[pos] == ',') {
        atComma = true;
        ++pos;
    } else {
        SkipInputLineEnd(b, pos);
    }
    if (endedAtComma)
        *endedAtComma = atComma;
    return true;
}

bool InputLine(int16_t fileNumber, std::string& line)
{
    std::lock_guard lock(g_inputMutex);
    InputFile& file = InputFileOf(fileNumber);
    const std::string& b = file.bytes;
    size_t& pos = file.pos;
    if (pos >= b.size())
        return false;
    size_t end = pos;
    while (end < b.size() && !InputLineEnd(b[end]))
        ++end;
    line = b.substr(pos, end - pos);
    pos = end;
    SkipInputLineEnd(b, pos);
    return true;
}

int16_t InputInteger(int16_t fileNumber)
{
    std::string item;
    if (!InputItem(fileNumber, item))
        throw rt::Error(62); // input past end of file
    if (item.empty())
        return 0;
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    if (end != item.c_str() + item.size() || !std::isfinite(v))
        throw rt::Error(13);
    return rt::CInt(v);
}

void InputFourIntegers(int16_t fileNumber, int16_t& a, int16_t& b, int16_t& c, int16_t& d)
{
    a = InputInteger(fileNumber);
    b = InputInteger(fileNumber);
    c = InputInteger(fileNumber);
    d = InputInteger(fileNumber);
}

void CloseInput(int16_t fileNumber)
{
    {
        std::lock_guard lock(g_inputMutex);
        g_inputFiles.erase(fileNumber);
    }
    LibFileIO::CloseFile(fileNumber);
}

} // namespace PrgRest
