/*
 * Hands out the option files built into the program as Qt resources and writes them to disk.
 * ExtractOptionFiles makes the folder if needed and passes each listed name to
 * ExtractResourceFile, which leaves a file already there alone. Reading a file's bytes and
 * extracting it both find the resource through ResourcePath.
 */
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
    for (int n : {4, 8, 3, 7, 2, 6, 1, 5, 0})
        names.push_back("S" + std::to_string(n) + ".OPT");
    for (const char* name : {"DXFHEAD2.OPT", "SETUP.OPT", "GRDXF.OPT", "LTYPE.OPT", "DXFHEAD1.OPT"})
        names.emplace_back(name);
    // The language is the outer loop, so ALPHA1, MSG1, SETUPM1 and SXDM1 come before ALPHA2.
    for (int n = 1; n <= 4; ++n) {
        for (const char* stem : {"ALPHA", "MSG", "SETUPM", "SXDM"})
            names.push_back(stem + std::to_string(n) + ".OPT");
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

bool ExtractResourceFile(std::string_view folder, std::string_view name)
{
    const QString qfolder = QString::fromUtf8(folder.data(), static_cast<qsizetype>(folder.size()));
    const QString qname = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (qname.isEmpty() || qname.contains(QLatin1Char('/')))
        return false;
    if (win32::FileExists(win32::FindNoCase(qfolder, qname)))
        return true;
    // The resource is looked up in upper case while the target keeps the caller's spelling:
    // "setup.opt" reads SETUP.OPT and is written as setup.opt.
    QFile resource(ResourcePath(qname.toUpper().toStdString()));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = resource.readAll();
    const std::string target = win32::PathJoin(qfolder, qname).toStdString();
    return win32::SaveBytes(target, std::string(data.constData(), static_cast<size_t>(data.size()))) == 0;
}

bool ExtractOptionFiles(std::string_view optionsFolder)
{
    const QString folder = QString::fromUtf8(optionsFolder.data(), static_cast<qsizetype>(optionsFolder.size()));
    if (!win32::FolderExists(folder) && !win32::CreateFolder(folder))
        return false;
    bool ok = true;
    for (const std::string& name : OptionFileNames())
        ok = ExtractResourceFile(optionsFolder, name) && ok;
    return ok;
}

} // namespace PrgRest
