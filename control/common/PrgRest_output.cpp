// The number-field check of the input box and the sequential output of
// the control's small text files (hatch.tmp, ~DimVert.tmp, ~text.tmp).
#include "control/common/PrgRest.h"

#include "control/common/LibFileIO.h"

namespace PrgRest {

void CheckNumberChars(std::string_view text, int16_t& ok, std::string_view extra)
{
    ok = 1;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || c == '.' || extra.find(c) != std::string_view::npos)
            continue;
        ok = 0;
        return;
    }
}

int16_t OpenForOutput(std::string_view path, int16_t& fileNumber)
{
    fileNumber = 0;
    int16_t number = 0, error = 0;
    // Mode 1 with keep 0 starts the file empty, as Open For Output did.
    LibFileIO::OpenBinary(1, path, number, error, 0);
    if (error != 0 || number == 0)
        return 0;
    fileNumber = number;
    return -1;
}

void PrintLine(int16_t fileNumber, std::string_view bytes)
{
    int64_t position = 0;
    LibFileIO::OpenFileLength(fileNumber, position);
    std::string line(bytes);
    line += "\r\n";
    LibFileIO::WriteStrAt(fileNumber, position, line);
}

} // namespace PrgRest
