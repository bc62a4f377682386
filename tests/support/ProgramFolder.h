#pragma once
// A test fixture on a fresh program folder: the one QApplication, an empty
// temporary folder as win32::AppPath (program name "tavlora") with a
// registry file of its own, the real clock and work area, and scripted
// prompts (forms::Script) for the test's time. Every hook of the platform
// layers is set here at the start of each test, so that no test depends on
// what an earlier one left behind (the tests run shuffled).
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "tests/support/TestApp.h"
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        ASSERT_TRUE(dir.isValid());
        win32::SetAppPath(dir.path());
        win32::SetAppExeName(QStringLiteral("tavlora"));
        win32::SetRegistryFileForTests(dir.filePath(QStringLiteral("registry.ini")));
        win32::SetWorkAreaForTests(QRect());
        rt::SetClockForTests(QDateTime());
        // An error that escapes a form's handler fails the test, whatever
        // handler an earlier test left installed.
        forms::SetErrorHandler([](const std::exception& e) {
            ADD_FAILURE() << "error in " << forms::CurrentEvent() << ": " << e.what();
        });
        forms::SetProgramTitle(QStringLiteral("Tavlora"));
        forms::Script::Begin();
    }
    void TearDown() override
    {
        forms::Script::End();
        win32::SetWorkAreaForTests(QRect());
        rt::SetClockForTests(QDateTime());
    }

    QTemporaryDir dir;
};

} // namespace testsupport
