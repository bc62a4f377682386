#include "quotation/documents/ContractTemplate.h"
#include "platform/rtf/Rtf.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <unistd.h>

namespace ContractTemplate {

namespace {

const QString TemplateName = QStringLiteral("symfvnitiko.txt");
const QString BlankContractName = QStringLiteral("symfvnitiko.rtf");

// The delivered template with LF line ends.
QString DeliveredText()
{
    QFile f(QStringLiteral(":/contract/symfvnitiko.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw rt::Error(53, QStringLiteral("Δεν βρέθηκε το συμφωνητικό του προγράμματος"));
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Writes the bytes into the folder under the name when the folder has no
// file of that name in any case; the file is made whole under a name of its
// own and then linked into place.
void PlaceWhenMissing(const QString& folder, const QString& name, const QByteArray& bytes)
{
    if (win32::FileExists(win32::FindNoCase(folder, name)))
        return;
    const QString target = win32::PathJoin(folder, name);
    QTemporaryFile temp(win32::PathJoin(folder, QStringLiteral(".symfvnitiko-XXXXXX")));
    if (!temp.open())
        throw win32::FileError(EACCES, target);
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        throw win32::FileError(errno ? errno : EIO, target);
    // A link never replaces a file of the name: one made meanwhile stays.
    if (::link(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0
        && errno != EEXIST)
        throw win32::FileError(errno, target);
}

} // namespace

QByteArray DeliveredBytes()
{
    QString text = DeliveredText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return rt::ToAnsi(text, 1253);
}

QByteArray BlankContractBytes()
{
    QString text = DeliveredText();
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Every placeholder becomes a dotted blank to write in.
    static const QRegularExpression placeholder(QStringLiteral("@[^@\\s]+@"));
    text.replace(placeholder, QString(20, u'.'));
    rtf::CharFormat format;
    format.font = rtf::FontName(QStringLiteral("Courier New"));
    rtf::Document document = rtf::FromPlainText(text, format);
    document.page.marginLeft = document.page.marginRight = 1440;
    return rtf::WriteRtf(document);
}

void EnsureInFolder(const QString& folder)
{
    PlaceWhenMissing(folder, TemplateName, DeliveredBytes());
    PlaceWhenMissing(folder, BlankContractName, BlankContractBytes());
}

} // namespace ContractTemplate
