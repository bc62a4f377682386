#include "editor/HandOver.h"
#include "editor/EditorSettings.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QStringList>

namespace ruzadu::HandOver {

namespace {

// The file is a few short lines; anything longer is not one of Tavlora's.
constexpr qsizetype HandOverMaxBytes = 64 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsLine(char c) { return c == '\r' || c == '\n'; }

// One item from `at`, which is left after the item's end (its comma or line end).
QByteArray NextItem(const QByteArray& b, qsizetype& at)
{
    const qsizetype n = b.size();
    while (at < n && IsBlank(b[at])) ++at;
    QByteArray item;
    if (at < n && b[at] == '"') {
        ++at;
        while (at < n && b[at] != '"') item += b[at++];
        if (at < n) ++at;                  // the closing quote
        // What follows the quotes up to the item's end is not part of it.
        while (at < n && b[at] != ',' && !EndsLine(b[at])) ++at;
    } else {
        while (at < n && b[at] != ',' && !EndsLine(b[at])) item += b[at++];
        while (!item.isEmpty() && IsBlank(item.back())) item.chop(1);
    }
    if (at < n && b[at] == ',') {
        ++at;
    } else if (at < n && b[at] == '\r') {
        ++at;
        if (at < n && b[at] == '\n') ++at;
    } else if (at < n && b[at] == '\n') {
        ++at;
    }
    return item;
}

// A file name or job name the editor may join to its folder.
bool PlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace

bool IsInstallationMode(const QString& mode)
{
    return EditorSettings::LeadingNumber(mode) == 1;
}

Result Parse(const QByteArray& bytes, Items& items)
{
    const rt::CodePage& page = rt::CodePage::Get(1253);
    QStringList read;
    qsizetype at = 0;
    while (read.size() < 4 && at < bytes.size() && at < HandOverMaxBytes)
        read << page.BytesToText(NextItem(bytes, at)).trimmed();
    if (read.size() < 4) return Result::Incomplete;
    for (int i = 0; i < 3; ++i)
        if (!PlainName(read[i])) return Result::Incomplete;
    items.drawing1 = read[0];
    items.drawing2 = read[1];
    items.jobName = read[2];
    items.mode = read[3];
    items.installation = IsInstallationMode(items.mode);
    return Result::Read;
}

QString FilePath(const QString& folder)
{
    const QString path = win32::FindNoCase(folder, QStringLiteral("pelaths.txt"));
    return win32::FileExists(path) ? path : QString();
}

Result Read(const QString& folder, Items& items)
{
    const QString path = FilePath(folder);
    if (path.isEmpty()) return Result::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Result::Missing;
    return Parse(f.read(HandOverMaxBytes), items);
}

} // namespace ruzadu::HandOver
