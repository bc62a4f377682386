// The image-header readers on any bytes: the movie export's and the PNG
// decoder's. Nothing is read outside the file, the kind is one of those
// the readers know, and a JPEG's size comes from inside the bytes.
#include "control/exchange/png/cLoadPNG.h"
#include "control/exchange/raster/clsImage.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    clsImage i;
    i.ReadImageBytes(bytes);
    if (i.ImageType() < 0 || i.ImageType() > 6 || i.FileSize() != static_cast<int32_t>(size))
        __builtin_trap();
    if (i.ImageType() == 2 && (i.Width() > 65535 || i.Height() > 65535 || i.Width() < 0 || i.Height() < 0))
        __builtin_trap();

    // The file readers on every eighth input: writing a file each time
    // would take most of the run.
    if (size % 8 != 0)
        return 0;
    static const std::string path = QDir::tempPath().toStdString() + "/fuzz_imageheaders.bin";
    QFile f(QString::fromStdString(path));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes.data(), static_cast<qint64>(size));
        f.close();
        clsImage fromFile;
        fromFile.ReadImageInfo(path);
        if (fromFile.ImageType() != i.ImageType() || fromFile.Width() != i.Width())
            __builtin_trap();
        cLoadPNG png;
        png.ReadImageInfo(path);
        if (png.ImageType() < 0 || png.ImageType() > 4)
            __builtin_trap();
    }
    return 0;
}
