#include "quotation/officialforms/SketchSheets.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include <QFile>
#include <QPainter>
#include <algorithm>

namespace {
// The placeable header's words are little-endian.
uint16_t SketchSheetWord(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// The metafile's records played on a clear picture of the size the picture
// loader gives it; a null image when they cannot be played.
QImage SketchSheetClearPicture(const QByteArray& bytes, QSize size, int left, int top, int right, int bottom)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(std::span(data + 22, size_t(bytes.size() - 22)));
    if (!mf) return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    bool played = false;
    {
        QPainter painter(&picture);
        const gdi::HDC dc = gdi::CreatePainterDC(&painter, gdi::DT_RASDISPLAY, 96, 96);
        gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
        gdi::SetWindowOrgEx(dc, left, top);
        gdi::SetWindowExtEx(dc, right - left, bottom - top);
        gdi::SetViewportExtEx(dc, size.width(), size.height());
        played = gdi::PlayMetaFile(dc, mf);
        gdi::DeleteDC(dc);
    }
    gdi::DeleteMetaFile(mf);
    return played ? picture : QImage();
}
} // namespace

namespace SketchSheets {

bool LoadSnapshot(const QString& path, Snapshot& out, bool clear)
{
    if (path.isEmpty() || !win32::FileExists(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The placeable header: key, handle, bounding box, units per inch.
    const QByteArray head = file.read(22);
    if (head.size() < 22 || SketchSheetWord(head, 0) != 0xCDD7 || SketchSheetWord(head, 2) != 0x9AC6) return false;
    const int left = int16_t(SketchSheetWord(head, 6)), top = int16_t(SketchSheetWord(head, 8));
    const int right = int16_t(SketchSheetWord(head, 10)), bottom = int16_t(SketchSheetWord(head, 12));
    const int inch = SketchSheetWord(head, 14);
    if (inch == 0 || right <= left || bottom <= top) return false;
    std::string error;
    const gdi::HBITMAP bitmap = gdi::LoadPicture(path.toStdString(), &error);
    if (!bitmap) return false;
    out.picture = gdi::BitmapImage(bitmap);
    gdi::DeleteObject(bitmap);
    if (out.picture.isNull()) return false;
    if (clear) {
        file.seek(0);
        const QImage picture = SketchSheetClearPicture(file.readAll(), out.picture.size(), left, top, right, bottom);
        if (!picture.isNull()) out.picture = picture;
    }
    out.width = (right - left) * 1440.0 / inch;
    out.height = (bottom - top) * 1440.0 / inch;
    return true;
}

float FitPercent(double freeWidth, double freeHeight, double width, double height, bool zoomOn, float zoom)
{
    float percent = float(std::min(freeWidth, freeHeight) / std::max(width, height) * 100.0);
    if (zoomOn) {
        const float n = rt::CInt(double(percent));
        percent = n * zoom / 100.0f + n;
    }
    return percent;
}

} // namespace SketchSheets
