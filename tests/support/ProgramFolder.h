#pragma once
// A test fixture on a fresh program folder: the one QApplication, an empty
// temporary folder as win32::AppPath (program name "tavlora") with a
// registry file of its own, another as the program's own folder
// (win32::ProgramFolder, where other programs are started from), the real
// clock and work area, and scripted prompts (forms::Script) for the test's
// time. Every hook of the platform
// layers is reset here at the start and end of each test
// (TestEnvironment::Reset), so that no test depends on what an earlier one
// left behind (the tests run shuffled).
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestEnvironment.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

inline void ResetFormsHooks()
{
    forms::SetDrivePlacesForTests({});
}
inline const bool FormsHooksJoined = TestEnvironment::Join(&ResetFormsHooks);

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        ASSERT_TRUE(dir.isValid());
        TestEnvironment::Reset();
        win32::SetAppPath(dir.path());
        win32::SetAppExeName(QStringLiteral("tavlora"));
        // The programs' own folder apart from the data folder, as installed:
        // other programs are started only from there.
        ASSERT_TRUE(programs.isValid());
        win32::SetProgramFolderForTests(programs.path());
        win32::SetRegistryFileForTests(dir.filePath(QStringLiteral("registry.ini")));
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
        TestEnvironment::Reset();
    }

    QTemporaryDir dir;
    QTemporaryDir programs;   // the folder of the program itself
};

} // namespace testsupport
