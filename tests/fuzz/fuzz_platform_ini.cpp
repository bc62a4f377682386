// The INI reader and writer on arbitrary file contents: any bytes read give
// a value or the default, a write keeps the file readable and the value
// written reads back.
#include "platform/win32/Win32.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QString& IniPath()
{
    static QTemporaryDir dir;
    static const QString path = QDir(dir.path()).filePath(QStringLiteral("fuzz.ini"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString& path = IniPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }
    // Names taken from the input itself, so that its sections and keys are met.
    const QList<QByteArray> parts = bytes.split('\n');
    QString section = QStringLiteral("Tavlora");
    QString key = QStringLiteral("Path");
    if (parts.size() > 1) {
        section = QString::fromLatin1(parts[0]).remove(u'[').remove(u']').trimmed();
        key = QString::fromLatin1(parts[1].split('=').value(0)).trimmed();
    }
    for (const QString& s : {section, QStringLiteral("Tavlora")})
        for (const QString& k : {key, QStringLiteral("Path")})
            if (win32::GetPrivateProfileString(s, k, QStringLiteral("def"), path).size() > 254)
                std::abort();
    // A write syncs the file to disk: one input in 32 is enough to try it.
    if (size == 0 || data[0] % 32 != 0)
        return 0;
    if (!win32::WritePrivateProfileString(QStringLiteral("Fz"), QStringLiteral("k"), QStringLiteral("v1"), path))
        std::abort();
    if (win32::GetPrivateProfileString(QStringLiteral("Fz"), QStringLiteral("k"), QStringLiteral("def"), path) !=
        QLatin1String("v1"))
        std::abort();
    return 0;
}
