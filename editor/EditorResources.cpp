#include "editor/EditorResources.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QFontDatabase>

namespace ruzadu::EditorResources {

QByteArray SymbolFontData()
{
    QFile f(QStringLiteral(":/ruzadu/vemar_electron.ttf"));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

bool InstallSymbolFont()
{
    static int id = -1;
    if (id < 0) id = QFontDatabase::addApplicationFontFromData(SymbolFontData());
    return id >= 0;
}

void PlaceDrawingFiles(const QString& folder)
{
    for (const char* name : {"box11.cur", "stoxos.cur", "tile.bmp"}) {
        const QString file = QString::fromLatin1(name);
        if (QFile::exists(win32::FindNoCase(folder, file))) continue;
        // A file that cannot be written leaves the control's own pointer or no tile.
        QFile::copy(QStringLiteral(":/ruzadu/") + file, win32::PathJoin(folder, file));
        QFile::setPermissions(win32::PathJoin(folder, file), QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace ruzadu::EditorResources
