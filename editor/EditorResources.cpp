#include "editor/EditorResources.h"
#include "control/construct/PrgRest_options.h"
#include "platform/gdi/Gdi.h"
#include "platform/win32/Win32.h"
#include "quotation/officialforms/SketchSheets.h"

#include <QFile>

namespace ruzadu::EditorResources {

QByteArray SymbolFontData()
{
    QFile f(QStringLiteral(":/ruzadu/vemar_electron.ttf"));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

bool InstallSymbolFont()
{
    // One registration for the editor and the snapshots' print.
    return SketchSheets::InstallSymbolFont();
}

QByteArray DoorMetafile()
{
    // A door of 900 x 900 units in its frame: the wall ends, the open leaf
    // and its swing; 1440 units an inch.
    constexpr int size = 1000;
    const gdi::HDC dc = gdi::CreateMetaFile();
    gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
    gdi::SetWindowOrgEx(dc, 0, 0);
    gdi::SetWindowExtEx(dc, size, size);
    const gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 20, gdi::RGB(0, 0, 0));
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::Rectangle(dc, 0, 900, 50, 1000);
    gdi::Rectangle(dc, 950, 900, 1000, 1000);
    gdi::MoveToEx(dc, 50, 950);
    gdi::LineTo(dc, 50, 50);
    gdi::Arc(dc, -850, 50, 950, 1850, 950, 950, 50, 50);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(pen);
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(dc);
    if (!mf) return QByteArray();
    QByteArray records(int(gdi::GetMetaFileBitsEx(mf, 0, nullptr)), '\0');
    gdi::GetMetaFileBitsEx(mf, uint32_t(records.size()), reinterpret_cast<uint8_t*>(records.data()));
    gdi::DeleteMetaFile(mf);
    // The placeable header: key, no handle, the box, units an inch, reserved, checksum.
    const uint16_t head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(size), uint16_t(size), 1440, 0, 0};
    uint16_t sum = 0;
    QByteArray out;
    for (uint16_t w : head) {
        sum ^= w;
        out.append(char(w & 0xFF));
        out.append(char(w >> 8));
    }
    out.append(char(sum & 0xFF));
    out.append(char(sum >> 8));
    return out + records;
}

void PlaceDrawingFiles(const QString& folder)
{
    for (const char* name : {"box11.cur", "stoxos.cur", "tile.bmp", "Wood.bmp", "Clouds1.bmp", "Clouds2.bmp",
                             "Clouds3.bmp", "AcadPatterns.pat", "KeloPatterns.klp", "Door.wmf"}) {
        const QString file = QString::fromLatin1(name);
        if (QFile::exists(win32::FindNoCase(folder, file))) continue;
        const QString target = win32::PathJoin(folder, file);
        // A file that cannot be written leaves the control's own pointer, no
        // tile, or a fill kind that draws nothing.
        if (file == QLatin1String("Door.wmf")) {
            QFile door(target);
            if (door.open(QIODevice::WriteOnly)) door.write(DoorMetafile());
        } else {
            QFile::copy(QStringLiteral(":/ruzadu/") + file, target);
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

bool PlaceControlOptions(const QString& folder)
{
    return PrgRest::ExtractOptionFiles(folder.toStdString());
}

} // namespace ruzadu::EditorResources
