// PNG files of any bytes decoded into an off-screen picture box, with the
// background picture, alpha and transparency on as the control's callers
// set them: the decoder must end, read nothing outside its file and write
// nothing outside its buffers. Sizes in IHDR chunks are cut to 300 so that
// one input stays small (the refusal of large headers has its own tests).
#include "control/exchange/png/cLoadPNG.h"
#include "control/exchange/raster/PictureBoxTarget.h"
#include "platform/forms/PictureBox.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_control_png";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static QTemporaryDir dir;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (size_t at = bytes.find("IHDR"); at != std::string::npos; at = bytes.find("IHDR", at + 4))
        for (size_t field = at + 4; field + 4 <= bytes.size() && field < at + 12; field += 4)
            if (bytes[field] || bytes[field + 1] || static_cast<uint8_t>(bytes[field + 2]) > 1) {
                bytes[field] = bytes[field + 1] = 0;
                bytes[field + 2] = 1;
                bytes[field + 3] = 44;
            }
    const std::string path = dir.filePath(QStringLiteral("f.png")).toStdString();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    forms::PictureBox box;
    box.setFrameShape(QFrame::NoFrame);
    PictureBoxTarget target(box);
    cLoadPNG png;
    png.ReadImageInfo(path);
    box.resize(std::min(std::max(png.ImageWidth(), 1), 300), std::min(std::max(png.ImageHeight(), 1), 300));
    png.SetPicBox(&target);
    bool inPlace = (size & 1) != 0, sw = true;
    int32_t x = 0, y = 0;
    png.SetToBkgrnd(inPlace, x, y);
    if (size & 2)
        png.SetBackgroundPicture(&target);
    png.SetAlpha(-1);
    png.SetTrans(-1);
    png.SetOwnBkgndColor(sw, (size & 4) ? 0x336699 : 0);
    png.OpenPNG(path);
    return 0;
}
