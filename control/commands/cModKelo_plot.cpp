// The plot record file: every segment the walk draws while plotting, for
// the outside plot tool, with the extents in its first record.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/store/PrgRest_store.h"

#include <algorithm>
#include <utility>

void cModKelo::OpenPrintFile()
{
    const std::string drawing = NeedPart(parts_.KeloDim).sKeloFile;
    if (drawing.empty())
        return; // no drawing name: no record file beside anything
    if (printFile_ != 0)
        LibFileIO::CloseFile(printFile_);
    printFile_ = 0;
    int16_t number = 0, error = 0;
    LibFileIO::OpenBinary(2, drawing + ".TPL", number, error, printWritten_ == 0 ? 0.0f : 1.0f);
    if (error != 0)
        return;
    printFile_ = number;
    if (printX1_ > printX2_)
        std::swap(printX1_, printX2_);
    if (printY1_ > printY2_)
        std::swap(printY1_, printY2_);
    printPos_ = 0;
    PlotRecWrite(0, printX1_, printY1_, printX2_, printY2_, 0, 0, 0);
}

void cModKelo::PushPlotLine(float x1, float y1, float x2, float y2, int16_t width, int16_t style, int16_t colour)
{
    if (printFile_ == 0)
        return;
    if (PlotClip.on == 1) {
        int16_t result = 0;
        PrgRest::ClipLine(PlotClip.x1, PlotClip.y1, PlotClip.x2, PlotClip.y2, x1, y1, x2, y2, result);
        if (result == 2)
            return;
    }
    if (printWritten_ == 0) {
        printWritten_ = 1;
        printX1_ = x1, printY1_ = y1, printX2_ = x2, printY2_ = y2;
    }
    printX1_ = std::min({printX1_, x1, x2});
    printY1_ = std::min({printY1_, y1, y2});
    printX2_ = std::max({printX2_, x1, x2});
    printY2_ = std::max({printY2_, y1, y2});
    PlotRecWrite(0, x1, y1, x2, y2, colour, width, style);
}

void cModKelo::PlotRecWrite(int16_t kind, float x1, float y1, float x2, float y2, int16_t colour, int16_t width,
                            int16_t style)
{
    if (printFile_ == 0)
        return;
    const std::string record = LibMath::IntToBin2(kind) + LibMath::PackSingles4(parts_.Conversion(), x1, y1, x2, y2) +
                               LibMath::IntToBin2(colour) + LibMath::IntToBin2(width) + LibMath::IntToBin2(style);
    LibFileIO::WriteStrAt(printFile_, printPos_, record);
}

void cModKelo::ClosePrintFile()
{
    if (printFile_ == 0)
        return;
    LibFileIO::CloseFile(printFile_);
    printFile_ = 0;
    printWritten_ = -1;
    OpenPrintFile();
    printWritten_ = 0;
    if (printFile_ != 0)
        LibFileIO::CloseFile(printFile_);
    printFile_ = 0;
}

void cModKelo::CheckForOpenPrintFile()
{
    if (printFile_ == 0)
        return;
    LibFileIO::CloseFile(printFile_);
    printFile_ = 0;
    // A plot cut short leaves its records: the next plot starts a new file
    // instead of writing over the head of this one and keeping its tail.
    printWritten_ = 0;
}
