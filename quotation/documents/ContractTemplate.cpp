#include "quotation/documents/ContractTemplate.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <unistd.h>

namespace ContractTemplate {

namespace {

const QString TemplateName = QStringLiteral("symfvnitiko.txt");

} // namespace

QByteArray DeliveredBytes()
{
    QFile f(QStringLiteral(":/contract/symfvnitiko.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw rt::Error(53, QStringLiteral("Δεν βρέθηκε το συμφωνητικό του προγράμματος"));
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return rt::ToAnsi(text, 1253);
}

void EnsureInFolder(const QString& folder)
{
    if (win32::FileExists(win32::FindNoCase(folder, TemplateName)))
        return;
    const QString target = win32::PathJoin(folder, TemplateName);
    QTemporaryFile temp(win32::PathJoin(folder, QStringLiteral(".symfvnitiko-XXXXXX")));
    if (!temp.open())
        throw win32::FileError(EACCES, target);
    const QByteArray bytes = DeliveredBytes();
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        throw win32::FileError(errno ? errno : EIO, target);
    // A link never replaces a file of the name: one made meanwhile stays.
    if (::link(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0
        && errno != EEXIST)
        throw win32::FileError(errno, target);
}

} // namespace ContractTemplate
