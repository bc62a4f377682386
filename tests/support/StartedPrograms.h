#pragma once
// Waiting for programs a test starts, by their end rather than by a clock;
// programs planted in a data folder, which must never run.
// The write end of a pipe, left open across exec, is inherited by every
// program started meanwhile: once this process closes its own, reading the
// pipe to its end waits until each of them (and what they started) has
// exited.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace testsupport {

inline void WaitForProgramsStartedBy(const std::function<void()>& start)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        start();
        return;
    }
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    start();
    ::close(ends[1]);
    char c;
    for (ssize_t n; (n = ::read(ends[0], &c, 1)) != 0;)
        if (n < 0 && errno != EINTR)
            break;
    ::close(ends[0]);
}

} // namespace testsupport

namespace testsupport {

// Programs a user of a shared data folder could plant there under the names
// of the suite's programs (any letter case): each, if it were ever started,
// writes the file "planted-ran" beside itself. None may ever run.
inline void PlantPrograms(const QString& folder, const QStringList& names)
{
    QDir().mkpath(folder);
    for (const QString& name : names) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("#!/bin/sh\necho ran > \"$(dirname \"$0\")/planted-ran\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

inline bool PlantedProgramRan(const QString& folder)
{
    return QFile::exists(QDir(folder).filePath(QStringLiteral("planted-ran")));
}

} // namespace testsupport
