// Videos played by a painter: each through a temporary copy of its bytes in
// the work folder, as the media device "video" + its number.
#include "control/render/cGraphics.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"
#include "platform/media/Media.h"

#include <cstdio>

int32_t cGraphics::PlayByteAVI(gdi::HDC, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t, int32_t,
                               const std::vector<uint8_t>& myByte, int32_t, int32_t, int16_t, int16_t, int32_t hwnd)
{
    const int32_t n = ++AviCount;
    AviFiles.resize(static_cast<size_t>(n) + 1);
    cKeloDim* dim = parts_.KeloDim;
    std::string folder = dim ? dim->sWorkDir() : std::string();
    const std::string file = folder.empty() ? std::string() : LibGen::GetTempFileName("~qn", folder);
    AviFiles[static_cast<size_t>(n)] = file;
    if (!file.empty()) {
        LibFileIO::KillFile(file);
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            if (!myByte.empty())
                std::fwrite(myByte.data(), 1, myByte.size(), f);
            std::fclose(f);
        }
    }
    // Failures of the device are not the drawing's: the video just does
    // not play.
    const std::string alias = "video" + std::to_string(n);
    media::mciSendString("open \"" + file + "\" Type avivideo Alias " + alias + " parent " + std::to_string(hwnd) +
                         " Style 1073741824");
    media::mciSendString("put " + alias + " window at " + std::to_string(xMin) + " " + std::to_string(yMin) + " " +
                         std::to_string(int64_t(xMax) - xMin) + " " + std::to_string(int64_t(yMax) - yMin));
    media::mciSendString("play " + alias);
    return 1;
}

void cGraphics::ClearAVIVideos()
{
    for (int32_t i = 1; i <= AviCount; ++i) {
        media::mciSendString("close video" + std::to_string(i));
        if (static_cast<size_t>(i) < AviFiles.size())
            LibFileIO::KillFile(AviFiles[static_cast<size_t>(i)]);
    }
    AviCount = 0;
    AviFiles.assign(1, std::string());
}
