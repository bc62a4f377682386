#pragma once
// A test fixture on an installed program with one job: the delivered empty
// job copied to a job file, upgraded, made the current file and open as
// JobDb. With it, the check that the user was shown a prompt.
#include "tests/support/InstalledProgram.h"
#include "platform/forms/Forms.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include <QFile>

namespace testsupport {

// Whether a prompt of the kind whose text holds `text` was shown.
inline bool Logged(forms::Prompt::Kind kind, const QString& text)
{
    for (const forms::Prompt& p : forms::Script::Log())
        if (p.kind == kind && p.text.contains(text)) return true;
    return false;
}

class InstalledJobTest : public InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        if (HasFatalFailure()) return;
        const QString job = QStringLiteral("050324102012.mdb");
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("tavlora.mdb")), dir.filePath(job)));
        CurrentFile = job;
        Procs::UpgradeJobDatabase();
        JobDb = dao::OpenDatabase(dir.filePath(job));
    }
};

} // namespace testsupport
