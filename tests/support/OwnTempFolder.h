#pragma once
// The temporary folder (TMPDIR, which the code and QDir::tempPath() read on
// every call) pointed at a new folder of the test's own for as long as this
// lives, then put back: what a test counts there, or a sweep of it
// removes, is the test's alone, whatever other test programs running at
// the same time write to the shared one. Made before any thread of the
// test reads the environment, and ended after they stop.
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace testsupport {

class OwnTempFolder {
public:
    OwnTempFolder()
    {
        if (const char* old = std::getenv("TMPDIR")) {
            had_ = true;
            old_ = old;
        }
        setenv("TMPDIR", dir_.path().toLocal8Bit().constData(), 1);
    }
    ~OwnTempFolder()
    {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_; // made in the temporary folder as it was before
    std::string old_;
    bool had_ = false;
};

} // namespace testsupport
