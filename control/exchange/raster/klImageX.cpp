#include "control/exchange/raster/klImageX.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

namespace {

// Reads a picture of the given format only: a file named .bmp that holds
// something else is not converted.
bool KlReadImage(const std::string& path, const char* format, QImage& image)
{
    QImageReader reader(QString::fromStdString(path), format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    image = reader.read();
    return !image.isNull();
}

} // namespace

bool klImageX::ConvertJPGtoBMP(const std::string& jpgPath, const std::string& bmpPath, int32_t, int32_t)
{
    QImage image;
    if (bmpPath.empty() || !KlReadImage(jpgPath, "jpeg", image))
        return false;
    // 24 bits a pixel, whatever the JPEG held.
    QImageWriter writer(QString::fromStdString(bmpPath), "bmp");
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

bool klImageX::ConvertBMPtoJPG(const std::string& bmpPath, const std::string& jpgPath, int32_t, int32_t, int32_t)
{
    QImage image;
    if (jpgPath.empty() || !KlReadImage(bmpPath, "bmp", image))
        return false;
    QImageWriter writer(QString::fromStdString(jpgPath), "jpeg");
    writer.setQuality(75);
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}
