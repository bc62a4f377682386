#include "quotation/officialforms/SketchSheets.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// The placeable header's words are little-endian.
uint16_t SketchSheetWord(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// The metafile's records played on a picture of the given size, on white
// or on a clear ground; a null image when they cannot be played.
QImage SketchSheetPlayedPicture(const QByteArray& bytes, QSize size, int left, int top, int right, int bottom,
                                bool clear)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(std::span(data + 22, size_t(bytes.size() - 22)));
    if (!mf) return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(clear ? QColor(Qt::transparent) : QColor(Qt::white));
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

// A snapshot is printed fitted to the page, several times its own size:
// played at the screen's 96 dots per inch it would print in blocks. Its
// longer side gets at least this many dots (about 280 to the inch across an A4
// page), and the picture keeps its size in inches.
constexpr int SketchSheetPrintDots = 2000;

} // namespace

namespace SketchSheets {

bool InstallSymbolFont()
{
    static int id = -1;
    if (id < 0) {
        QFile f(QStringLiteral(":/ruzadu/vemar_electron.ttf"));
        if (f.open(QIODevice::ReadOnly)) id = QFontDatabase::addApplicationFontFromData(f.readAll());
    }
    return id >= 0;
}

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
    // The symbols of a snapshot are texts in the editor's symbol font,
    // which a program that prints the snapshot must know too.
    InstallSymbolFont();
    std::string error;
    const gdi::HBITMAP bitmap = gdi::LoadPicture(path.toStdString(), &error);
    if (!bitmap) return false;
    out.picture = gdi::BitmapImage(bitmap);
    gdi::DeleteObject(bitmap);
    if (out.picture.isNull()) return false;
    out.width = (right - left) * 1440.0 / inch;
    out.height = (bottom - top) * 1440.0 / inch;
    const QSize own = out.picture.size();
    const double scale = std::max(1.0, double(SketchSheetPrintDots) / std::max(own.width(), own.height()));
    const QSize fine(std::max(1, int(std::lround(own.width() * scale))),
                     std::max(1, int(std::lround(own.height() * scale))));
    file.seek(0);
    QImage picture = SketchSheetPlayedPicture(file.readAll(), fine, left, top, right, bottom, clear);
    if (!picture.isNull()) {
        picture.setDotsPerMeterX(int(std::lround(fine.width() / (out.width / 1440.0 * 0.0254))));
        picture.setDotsPerMeterY(int(std::lround(fine.height() / (out.height / 1440.0 * 0.0254))));
        out.picture = picture;
    }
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
