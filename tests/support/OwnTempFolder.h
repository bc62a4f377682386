#pragma once
// The temporary folder (TMPDIR, which the code and QDir::tempPath() read on
// every call) pointed elsewhere for as long as an object lives, then put
// back. Made before any thread of the test reads the environment, and ended
// after they stop.
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace testsupport {

// TMPDIR set to the folder given.
class TempDirIs {
public:
    explicit TempDirIs(const std::string& dir)
    {
        if (const char* old = std::getenv("TMPDIR")) {
            had_ = true;
            old_ = old;
        }
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TempDirIs()
    {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TempDirIs(const TempDirIs&) = delete;
    TempDirIs& operator=(const TempDirIs&) = delete;

private:
    std::string old_;
    bool had_ = false;
};

// TMPDIR set to a new folder of the test's own: what a test counts there,
// or a sweep of it removes, is the test's alone, whatever other test
// programs running at the same time write to the shared one.
class OwnTempFolder {
public:
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_; // made in the temporary folder as it was before
    TempDirIs set_{dir_.path().toStdString()};
};

} // namespace testsupport
