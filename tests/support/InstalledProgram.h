#pragma once
// A test fixture on a fresh installation of Tavlora (tests linking
// quotation_forms): the program folder of ProgramFolderTest with the
// delivered databases, a registry that says the personal data were given
// (no first-run form in the way), a fixed clock (5 March 2026, 10:20:30),
// fast password hashing, lock retries without a pause, EndProgram counted in
// `ended` instead of ending, the program's balloon set-up, and the program's state as at a fresh start (no
// rights, no current client or file, no open database). The state and every
// hook (TestEnvironment::Reset: printers, copies, EndProgram) are reset
// again afterwards, which releases the open databases.
#include "tests/support/ProgramFolder.h"
#include "platform/print/Printers.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ClientBackup.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/DeliveredDatabases.h"
#include "quotation/db/PasswordsInternal.h"

namespace testsupport {

// The printers and the program's own hooks, back to the real ones.
inline void ResetProgramHooks()
{
    print::SetPrintersForTests(nullptr);
    print::SetDefaultPrinterEntryForTests(nullptr);
    print::SetPrintHookForTests({});
    SetEndProgramForTests({});
    ClientBackup::SetCopyHookForTests({});
}
inline const bool ProgramHooksJoined = TestEnvironment::Join(&ResetProgramHooks);

class InstalledProgramTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        State().Reset();
        ProgramFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                           QStringLiteral("TrexeiPrvthFora"), QStringLiteral("1"));
        rt::SetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));
        Passwords::SetFastHashingForTests(true);
        LockRetry::SetPauseForTests(0);
        DeliveredDatabases::EnsureInFolder(dir.path());
        SetEndProgramForTests([this] { ++ended; });
        kentriko::InstallBalloonSetUp();
    }
    void TearDown() override
    {
        TestEnvironment::Reset();
        State().Reset();
        ProgramFolderTest::TearDown();
    }

    int ended = 0;
};

} // namespace testsupport
