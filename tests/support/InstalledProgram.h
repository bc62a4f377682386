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
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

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

    // Writes values into the client book that the program itself never
    // stores (text in a number or date field), as a damaged or foreign-made
    // file holds them: the field checks of the file's own triggers are let
    // through.
    void Damage(const char* sql)
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("pr_pelath.mdb")).toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 5000);
        auto asGiven = [](sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); };
        sqlite3_create_function(raw, "jet_value", 4, SQLITE_UTF8, nullptr, asGiven, nullptr, nullptr);
        // The file's indexes name the program's collation; a column renamed
        // or dropped has them read again, in any order.
        auto anyOrder = [](void*, int n1, const void* a, int n2, const void* b) {
            const int c = memcmp(a, b, size_t(std::min(n1, n2)));
            return c != 0 ? c : n1 - n2;
        };
        sqlite3_create_collation(raw, "JETNOCASE", SQLITE_UTF8, nullptr, anyOrder);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }

    int ended = 0;
};

} // namespace testsupport
