#pragma once
// A test fixture on a fresh installation of Tavlora (tests linking
// quotation_forms): the program folder of ProgramFolderTest with the
// delivered databases, a registry file of its own there that says the
// personal data were given (no first-run form in the way), a fixed clock
// (5 March 2026, 10:20:30), fast password hashing, lock retries without a
// pause, EndProgram counted in `ended` instead of ending, no rights and no
// current client or file. The open databases are released afterwards.
#include "tests/support/ProgramFolder.h"
#include "platform/runtime/Runtime.h"
#include "quotation/EndProgram.h"
#include "quotation/LockRetry.h"
#include "quotation/db/DeliveredDatabases.h"
#include "quotation/db/Globals.h"
#include "quotation/db/PasswordsInternal.h"

namespace testsupport {

class InstalledProgramTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        win32::SetRegistryFileForTests(dir.filePath(QStringLiteral("registry.ini")));
        win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                           QStringLiteral("TrexeiPrvthFora"), QStringLiteral("1"));
        rt::SetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));
        Passwords::SetFastHashingForTests(true);
        LockRetry::SetPauseForTests(0);
        DeliveredDatabases::EnsureInFolder(dir.path());
        SetEndProgramForTests([this] { ++ended; });
        LoggedUserRights = UserRights{};
        CurrentFile.clear();
        CurrentClientKey = 0;
    }
    void TearDown() override
    {
        SetEndProgramForTests({});
        rt::SetClockForTests(QDateTime());
        SharedRecordset.reset();
        MemoRecordset.reset();
        JobDb.reset();
        ClientBookDb.reset();
        ProgramFolderTest::TearDown();
    }

    int ended = 0;
};

} // namespace testsupport
