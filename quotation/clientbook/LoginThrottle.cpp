#include "quotation/clientbook/LoginThrottle.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The wait after `failures` failed attempts, in seconds.
int LoginWaitAfter(int failures)
{
    if (failures < LoginThrottle::FreeFailures)
        return 0;
    const int doublings = std::min(failures - LoginThrottle::FreeFailures, 5);
    return std::min(1 << doublings, LoginThrottle::LongestWaitSeconds);
}

// A name as it goes into the log: one line, no control characters, not
// longer than a name can usefully be.
QString LoggedName(const QString& name)
{
    QString out;
    for (const QChar c : name.left(64))
        out += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                       || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                   ? QChar(u'?')
                   : c;
    return out;
}

} // namespace

QString LoginThrottle::Key(const QString& name)
{
    return rt::Trim(name).toCaseFolded();
}

int LoginThrottle::WaitSeconds(const QString& name, const QDateTime& now) const
{
    const auto it = counts_.find(Key(name));
    if (it == counts_.end())
        return 0;
    const int wait = LoginWaitAfter(it->second.failures);
    if (wait == 0 || !it->second.last.isValid())
        return 0;
    const qint64 passed = it->second.last.secsTo(now);
    // A clock set back does not free the name; it waits the whole time.
    if (passed < 0)
        return wait;
    return passed >= wait ? 0 : int(wait - passed);
}

void LoginThrottle::Failed(const QString& name, const QDateTime& now)
{
    Count& c = counts_[Key(name)];
    if (c.last.isValid() && c.last.secsTo(now) > ForgetSeconds)
        c.failures = 0;
    if (c.failures < 1000)
        ++c.failures;
    c.last = now;
    Log(name, now);
}

void LoginThrottle::Succeeded(const QString& name)
{
    counts_.erase(Key(name));
}

QString LoginThrottle::WaitMessage(int seconds)
{
    return QStringLiteral("Πολλές αποτυχημένες προσπάθειες εισόδου. "
                          "Περιμένετε %1 %2 και δοκιμάστε ξανά.")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("δευτερόλεπτο") : QStringLiteral("δευτερόλεπτα"));
}

void LoginThrottle::ReadLog(const QDateTime& now)
{
    QFile file(logFile_);
    if (logFile_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // The tail is enough: only the last minutes count.
    constexpr qint64 tail = 64 * 1024;
    if (file.size() > tail)
        file.seek(file.size() - tail);
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QDateTime at = QDateTime::fromString(line.left(tab), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!at.isValid() || at > now || at.secsTo(now) > ForgetSeconds)
            continue;
        Count& c = counts_[Key(line.mid(tab + 1))];
        if (c.failures < 1000)
            ++c.failures;
        if (!c.last.isValid() || at > c.last)
            c.last = at;
    }
}

void LoginThrottle::Log(const QString& name, const QDateTime& now) const
{
    if (logFile_.isEmpty())
        return;
    const QByteArray line = (now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\t' + LoggedName(name)
                             + QStringLiteral("\r\n"))
                                .toUtf8();
    // Appended in one write; never through a link planted at the name. A log
    // that cannot be written does not stop the login. Never for other
    // accounts; for the folder's group where an office gave the folder one,
    // so that the failures of its other accounts are logged and counted too.
    mode_t mode = 0600;
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(logFile_).absolutePath()).constData(), &folder) == 0)
        mode |= folder.st_mode & (S_IRGRP | S_IWGRP);
    const int fd = ::open(QFile::encodeName(logFile_).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return;
    ssize_t n;
    do {
        n = ::write(fd, line.constData(), size_t(line.size()));
    } while (n < 0 && errno == EINTR);
    ::close(fd);
}
