/*
 * Picks the editor's base folder from the first source that is set, after cutting trailing slashes
 * from the environment values; a lone "/" stays as it is.
 */
#include "editor/StartFolder.h"
#include "platform/win32/Win32.h"

#include <QCoreApplication>

namespace ruzadu {

QString StartFolder()
{
    QString home = qEnvironmentVariable("RUZADU_HOME");
    while (home.size() > 1 && home.endsWith(u'/')) home.chop(1);
    if (!home.isEmpty()) return home;
    QString data = qEnvironmentVariable("TAVLORA_HOME");
    while (data.size() > 1 && data.endsWith(u'/')) data.chop(1);
    if (!data.isEmpty()) return win32::FindNoCase(data, QStringLiteral("sxediastiko"));
    return QCoreApplication::applicationDirPath();
}

} // namespace ruzadu
