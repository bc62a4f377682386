#pragma once
// Waiting for programs a test starts, by their end rather than by a clock.
// The write end of a pipe, left open across exec, is inherited by every
// program started meanwhile: once this process closes its own, reading the
// pipe to its end waits until each of them (and what they started) has
// exited.
#include <gtest/gtest.h>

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
