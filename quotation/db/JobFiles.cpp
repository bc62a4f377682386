/*
 * Turns a job file's name into a path in the given folder, refusing a name with a folder part
 * before anything is looked up.
 */
#include "quotation/db/JobFiles.h"
#include "platform/dao/Dao.h"
#include "platform/win32/Win32.h"

namespace JobFiles {

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'));
}

QString PathOf(const QString& folder, const QString& name)
{
    // A name like "../a.mdb" stops here on its slash, so FindNoCase gets plain names only.
    if (!IsPlainFileName(name))
        throw dao::Error(3044, QStringLiteral("'%1' is not a valid path. Make sure that the path name is spelled "
                                              "correctly and that you are connected to the server on which the file "
                                              "resides.").arg(name));
    return win32::FindNoCase(folder, name);
}

} // namespace JobFiles
