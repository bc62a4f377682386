#include "control/construct/PrgRest_options.h"

#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"

#include <QFile>

namespace PrgRest {
namespace {

QString ResourcePath(std::string_view name)
{
    return QStringLiteral(":/optkelo/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

std::vector<std::string> OptionFileNames()
{
    std::vector<std::string> names;
    for (int n = 0; n <= 8; ++n)
        names.push_back("S" + std::to_string(n) + ".OPT");
    for (int n = 1; n <= 4; ++n) {
        names.push_back("ALPHA" + std::to_string(n) + ".OPT");
        names.push_back("MSG" + std::to_string(n) + ".OPT");
        names.push_back("SXDM" + std::to_string(n) + ".OPT");
    }
    return names;
}

std::string OptionFileBytes(std::string_view name)
{
    QFile f(ResourcePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

bool ExtractOptionFiles(std::string_view optionsFolder)
{
    const QString folder = QString::fromUtf8(optionsFolder.data(), static_cast<qsizetype>(optionsFolder.size()));
    if (!win32::FolderExists(folder) && !win32::CreateFolder(folder))
        return false;
    bool ok = true;
    for (const std::string& name : OptionFileNames()) {
        const QString qname = QString::fromStdString(name);
        if (win32::FileExists(win32::FindNoCase(folder, qname)))
            continue;
        const std::string bytes = OptionFileBytes(name);
        const std::string target = win32::PathJoin(folder, qname).toStdString();
        ok = win32::SaveBytes(target, bytes) == 0 && ok;
    }
    return ok;
}

} // namespace PrgRest
