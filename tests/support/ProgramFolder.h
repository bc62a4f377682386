#pragma once
// A test fixture on a fresh program folder: the one QApplication, an empty
// temporary folder as win32::AppPath (program name "tavlora"), and scripted
// prompts (forms::Script) for the test's time.
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "tests/support/TestApp.h"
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
        forms::Script::Begin();
    }
    void TearDown() override { forms::Script::End(); }

    QTemporaryDir dir;
};

} // namespace testsupport

