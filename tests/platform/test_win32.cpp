// Registry, processes, the instance lock, files and folders, work area, App.Path.
#include "platform/win32/Cursor.h"
#include "platform/win32/Win32.h"
#include "tests/support/StartedPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace win32;

namespace {

// Exercises the Windows-style calls of win32 on a Unix system, against real files, child processes
// and environment variables. The tests that need files work in a QTemporaryDir, which is removed
// when the test ends, and touch fills them, replacing earlier contents. Much of the state is
// shared by the whole process: the registry file, the application path and program name, the work
// area, the memory figure and the environment. A test that changes one of these puts it back
// before it ends, because later tests may run in the same process. Where a second process matters,
// the test forks or starts a shell, then judges by an exit code or by a file the shell wrote.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    // ASSERT_TRUE returns from this helper only; the calling test is marked failed but carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Win32Registry, RoundTripOnATestFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.ini");
    // Must come before the first setting is read or saved, so that the test works on its own file.
    SetRegistryFileForTests(file);
    EXPECT_EQ(GetSetting("Tavlora", "Variables", "Missing", "def"), "def");
    // Without a default the result compares equal to QString(); the comparison does not tell a
    // null string from an empty one.
    EXPECT_EQ(GetSetting("Tavlora", "Variables", "Missing"), QString());
    SaveSetting("Tavlora", "Variables", "LastUser", QString::fromUtf8("Γιώργος"));
    SaveSetting("Tavlora", "Ektypvsh", "Printer", "PDF");
    EXPECT_EQ(GetSetting("Tavlora", "Variables", "LastUser"), QString::fromUtf8("Γιώργος"));
    // The registry matched names without regard to case.
    EXPECT_EQ(GetSetting("TAVLORA", "variables", "lastuser"), QString::fromUtf8("Γιώργος"));
    // Saving under another spelling must replace the entry, not add a second one: the read below
    // uses the first spelling and has to see Maria.
    SaveSetting("tavlora", "VARIABLES", "LASTUSER", "Maria");
    EXPECT_EQ(GetSetting("Tavlora", "Variables", "LastUser"), "Maria");
    EXPECT_EQ(GetSetting("Tavlora", "Ektypvsh", "Printer"), "PDF");
    EXPECT_TRUE(QFile::exists(file));
    // Deleting also ignores case, and takes one key only: Printer in the other section must
    // survive.
    DeleteSetting("Tavlora", "Variables", "lastUser");
    EXPECT_EQ(GetSetting("Tavlora", "Variables", "LastUser", "gone"), "gone");
    EXPECT_EQ(GetSetting("Tavlora", "Ektypvsh", "Printer"), "PDF");
    // A null name ends the redirection, so later tests do not point into a folder that is about to
    // be removed.
    SetRegistryFileForTests(QString());
}

TEST(Win32Process, RunAndWaitGivesTheExitCode)
{
    EXPECT_EQ(RunAndWait("true", {}), 0);
    EXPECT_EQ(RunAndWait("false", {}), 1);
    // The code is passed on as it is, not reduced to success or failure: exit 3 comes back as 3.
    EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 3"}), 3);
    // Arguments go through as they are: no shell splits or expands them.
    EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "test \"$1\" = 'a b;c $HOME'", "sh", "a b;c $HOME"}), 0);
    // A program that cannot be started gives -1, which no exit code can equal, as those run from 0
    // to 255. The same holds for a bare name not found and for an empty name.
    EXPECT_EQ(RunAndWait("/no/such/program", {}), -1);
    EXPECT_EQ(RunAndWait("no-such-program-tavlora", {}), -1);
    EXPECT_EQ(RunAndWait("", {}), -1);
}

TEST(Win32Process, StartDetached)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    // The output is read straight afterwards, so the detached shell has to be finished by then.
    // The relative name out.txt lands in dir only if the start folder was applied. The ASSERT_TRUE
    // leaves just the lambda, not the test.
    testsupport::WaitForProgramsStartedBy(
        [&] { ASSERT_TRUE(StartDetached("/bin/sh", {"-c", "pwd > out.txt"}, dir.path())); });
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both sides are made canonical because the temporary folder may itself be reached through a
    // link, and pwd may print another spelling of it. trimmed() drops the line end that pwd adds.
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(f.readAll().trimmed())).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
    // A failed start has to be reported to the caller at once, even though nobody waits for a
    // detached program.
    EXPECT_FALSE(StartDetached("/no/such/program", {}));
    EXPECT_FALSE(StartDetached("", {}));
}

// The session's runtime folder as the test says (none: unset), the old
// value back at the end of the scope.
class RuntimeFolderAs {
public:
    // The old value is taken in the initializer list, before the body changes the variable. The
    // change holds for the whole process and is inherited by children forked within the scope.
    explicit RuntimeFolderAs(const QString& folder)
        : old_(qgetenv("XDG_RUNTIME_DIR")), had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        if (folder.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so the
    // next test finds the variable as it was.
    ~RuntimeFolderAs()
    {
        if (had_)
            qputenv("XDG_RUNTIME_DIR", old_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    // Kept as raw bytes, so the value goes back without passing through a text conversion.
    QByteArray old_;
    // Tells a variable that was unset from one set to an empty value; the bytes in old_ are empty
    // in both cases.
    bool had_;
};

TEST(Win32Process, PrevInstanceSeenFromAnotherProcess)
{
    // Without a runtime folder the lock falls back to the program folder, which the directory
    // listing further down relies on. It needs a name: an unnamed temporary would restore the
    // variable at the end of this statement.
    const RuntimeFolderAs noRuntimeFolder{QString()};
    QTemporaryDir dir;
    SetAppPath(dir.path());
    // The question has a side effect: when no other instance is found, this process takes the lock
    // and keeps it until ReleaseInstance.
    EXPECT_FALSE(PrevInstance("tavlora_test"));
    EXPECT_FALSE(PrevInstance("tavlora_test"));   // this process holds it: no other instance
    // Another process of the same program sees this one; of another program not.
    auto childSees = [](const char* name) {
        // fork copies unwritten stdio buffers into the child; emptying them first keeps pending
        // test output from appearing twice.
        fflush(nullptr);
        const pid_t pid = fork();
        // The child answers through its exit code, 1 for seen and 0 for not seen. _exit skips
        // static destructors and exit handlers and leaves the locals alone, so the child does not
        // remove the parent's temporary folder or finish the test run itself.
        if (pid == 0)
            _exit(PrevInstance(QString::fromLatin1(name)) ? 1 : 0);
        int status = 0;
        waitpid(pid, &status, 0);
        // Only a normal exit with code 1 counts as seen; a child ended by a signal gives false.
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    };
    EXPECT_TRUE(childSees("tavlora_test"));
    EXPECT_FALSE(childSees("other_program"));
    // The lock is a file in the program folder.
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("tavlora_test").isEmpty());
    // Given up, another process may take it.
    ReleaseInstance("tavlora_test");
    // The child may take the lock here, but it is gone once waitpid has returned.
    EXPECT_FALSE(childSees("tavlora_test"));
    // The same program in another folder is another instance.
    QTemporaryDir other;
    // The lock depends on folder and name together: the same name is free again under the new
    // folder, and once it is taken there a child sees it.
    SetAppPath(other.path());
    EXPECT_FALSE(PrevInstance("tavlora_test"));
    EXPECT_TRUE(childSees("tavlora_test"));
    ReleaseInstance("tavlora_test");
    SetAppPath(QString());
}

// With a runtime folder of the user's own the lock lives there: neither in
// the data folder nor in the temporary folder, where another account could
// hold it first; a link planted at its name is not followed.
TEST(Win32Process, TheInstanceLockLivesInTheRuntimeFolder)
{
    QTemporaryDir runtime, dir;
    // Owner-only access is what qualifies the folder for the lock; the end of the test opens it to
    // others and expects the fallback.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const RuntimeFolderAs session{runtime.path()};
    SetAppPath(dir.path());
    const QString lock = InstanceLockFile("tavlora_test", dir.path());
    // absolutePath() of a file is the folder that holds it, so this compares the lock's place and
    // not its name.
    EXPECT_EQ(QFileInfo(lock).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
    // All data folders share one runtime folder, so the lock's name has to differ from one data
    // folder to another.
    EXPECT_NE(InstanceLockFile("tavlora_test", dir.path() + "/other"), lock);
    EXPECT_FALSE(PrevInstance("tavlora_test"));
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The folder reached through a link, or spelt with a "..", is the same
    // folder: a start there sees this instance.
    QTemporaryDir links;
    const QString linked = links.filePath("data");
    ASSERT_TRUE(QFile::link(dir.path(), linked));
    // For a data folder /tmp/abc the spellings are /tmp/abc, the link, and /tmp/abc/../abc. All
    // three must lead to the same lock file.
    for (const QString& spelling : {dir.path(), linked, dir.path() + "/../" + QFileInfo(dir.path()).fileName()}) {
        SCOPED_TRACE(spelling.toStdString());
        EXPECT_EQ(InstanceLockFile("tavlora_test", spelling), lock);
        fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Changes the child's copy of the path only; the parent keeps dir.path() and goes on
            // holding the lock.
            SetAppPath(spelling);
            _exit(PrevInstance("tavlora_test") ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    }
    // Given up before the file is replaced by a link, so that the next PrevInstance call has to
    // open the name afresh.
    ReleaseInstance("tavlora_test");

    // A link planted at the name: no lock is taken through it.
    QFile::remove(lock);
    // The link's target does not exist, so following the link while creating a lock file would
    // make it appear. The old lock had to be removed first, since QFile::link fails when the name
    // is taken.
    const QString aim = dir.filePath("aim");
    ASSERT_TRUE(QFile::link(aim, lock));
    // No lock can be had here, yet the answer is that no other instance runs, so a program would
    // still start.
    EXPECT_FALSE(PrevInstance("tavlora_test"));
    EXPECT_FALSE(QFileInfo::exists(aim));
    ReleaseInstance("tavlora_test");
    // A runtime folder others may write is not used.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::WriteOther | QFile::ReadOther | QFile::ExeOther));
    // Once others have write access, the lock's place moves back to the data folder.
    EXPECT_EQ(QFileInfo(InstanceLockFile("tavlora_test", dir.path())).absolutePath(),
              QFileInfo(dir.path()).absoluteFilePath());
    SetAppPath(QString());
}

TEST(Win32Process, CommandShellStartsInTheFolder)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    // The interpreter named by COMSPEC runs in the folder given.
    const QString script = dir.filePath("shell.sh");
    touch(script, "#!/bin/sh\npwd > out.txt\n");
    // A newly written file has no execute permission, and the script is started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray saved = qgetenv("COMSPEC");
    // The blanks around the path are deliberate: the value has to be trimmed before it can name a
    // program.
    qputenv("COMSPEC", (" " + script + " ").toLocal8Bit());
    testsupport::WaitForProgramsStartedBy([&] { EXPECT_TRUE(StartCommandShell(dir.path())); });
    // qgetenv gives a null array for an unset variable and an empty, non-null one for an empty
    // value. Restoring comes before the ASSERT below, so a failure there cannot leave COMSPEC
    // changed.
    if (saved.isNull())
        qunsetenv("COMSPEC");
    else
        qputenv("COMSPEC", saved);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(f.readAll().trimmed())).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
}

TEST(Win32Files, ExistsCopyDeleteFolders)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    touch(a, "hello");
    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(FileExists(dir.path()));   // a folder is not a file
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_FALSE(FolderExists(a));
    EXPECT_FALSE(FileExists(dir.filePath("none")));
    EXPECT_FALSE(FileExists(""));

    const QString b = dir.filePath("b.txt");
    EXPECT_TRUE(CopyFile(a, b));
    EXPECT_TRUE(FileExists(b));
    // Gives b other contents than a, so that a refused copy and a done one can be told apart.
    touch(b, "other");
    EXPECT_FALSE(CopyFile(a, b, false));
    QFile fb(b);
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fb.readAll(), "other");
    fb.close();
    EXPECT_TRUE(CopyFile(a, b, true));
    // Opened again by name, so it reads the new contents even if the copy put a different file in
    // b's place.
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fb.readAll(), "hello");
    fb.close();
    EXPECT_FALSE(CopyFile(dir.filePath("none"), b));
    // Just a.txt and b.txt may remain, also after the refused and the failed copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no temporary left behind

    // Three levels at once: missing parents are made too, and asking again for a folder that
    // exists still succeeds.
    const QString sub = dir.filePath("x/y/z");
    EXPECT_TRUE(CreateFolder(sub));
    EXPECT_TRUE(CreateFolder(sub));
    EXPECT_TRUE(FolderExists(sub));
    // Makes the tree non-empty, so DeleteFolder has to remove contents as well as folders.
    touch(sub + "/f.txt");
    EXPECT_FALSE(DeleteFile(sub));           // not a file
    EXPECT_TRUE(DeleteFolder(dir.filePath("x")));
    EXPECT_FALSE(FolderExists(dir.filePath("x")));
    EXPECT_FALSE(DeleteFolder(dir.filePath("x")));
    EXPECT_TRUE(DeleteFile(b));
    EXPECT_FALSE(FileExists(b));
    EXPECT_FALSE(DeleteFile(b));
}

TEST(Win32Files, FindNoCase)
{
    QTemporaryDir dir;
    touch(dir.filePath("LOGO.BMP"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Sxediastiko"));
    touch(dir.filePath("Sxediastiko/lType.OPT"));
    touch(dir.filePath(QString::fromUtf8("ΑΡΧΕΙΟ.txt")));
    EXPECT_EQ(FindNoCase(dir.path(), "logo.bmp"), dir.path() + "/LOGO.BMP");
    EXPECT_EQ(FindNoCase(dir.path(), "LOGO.BMP"), dir.path() + "/LOGO.BMP");
    // Each part of the path is matched by itself, the folder as well as the file, and the result
    // carries the spelling on disk.
    EXPECT_EQ(FindNoCase(dir.path(), "sxediastiko/ltype.opt"), dir.path() + "/Sxediastiko/lType.OPT");
    EXPECT_EQ(FindNoCase(dir.path(), QString::fromUtf8("αρχειο.TXT")), dir.path() + QString::fromUtf8("/ΑΡΧΕΙΟ.txt"));
    // With no match the path comes back as asked for, so a caller can use it to create the file.
    EXPECT_EQ(FindNoCase(dir.path(), "missing.txt"), dir.path() + "/missing.txt");
    EXPECT_EQ(FindNoCase(dir.path() + "/", "Logo.Bmp"), dir.path() + "/LOGO.BMP");
}

TEST(Win32Files, ListFilesByWildcardWithoutRegardToCase)
{
    QTemporaryDir dir;
    for (const char* n : {"A.KLO", "b.klo", "c.klox", "~SEL1.tmp", "~x.TMP", "note.txt"})
        touch(dir.filePath(n));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.klo"));   // folders are not listed
    struct Case { const char* pattern; QStringList names; };
    // The names are compared in order, so sorting is part of the contract; the tilde sorts after
    // the letters. A pattern must cover the whole name: *.klo leaves out c.klox, while ?.klo*
    // takes it in.
    const Case cases[] = {
        {"*.klo", {"A.KLO", "b.klo"}},
        {"~*.tmp", {"~SEL1.tmp", "~x.TMP"}},
        {"~sel*.TMP", {"~SEL1.tmp"}},
        {"?.klo*", {"A.KLO", "b.klo", "c.klox"}},
        {"*", {"A.KLO", "b.klo", "c.klox", "note.txt", "~SEL1.tmp", "~x.TMP"}},
        {"none*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListFiles(dir.path(), c.pattern), c.names) << c.pattern;
    // A missing folder gives an empty list, the same as a folder without matches.
    EXPECT_TRUE(ListFiles(dir.filePath("missing"), "*").isEmpty());
}

TEST(Win32Files, PathJoin)
{
    // Exactly one slash joins the parts, whichever side brings it; an empty part adds none.
    EXPECT_EQ(PathJoin("/a", "b.txt"), "/a/b.txt");
    EXPECT_EQ(PathJoin("/a/", "b.txt"), "/a/b.txt");
    EXPECT_EQ(PathJoin("/a", "/b.txt"), "/a/b.txt");
    EXPECT_EQ(PathJoin("", "b.txt"), "b.txt");
    EXPECT_EQ(PathJoin("/a", ""), "/a");
}

TEST(Win32Screen, WorkAreaWithOverride)
{
    QRect real(0, 0, 1024, 768);
    // The cast gives null when the application has no GUI or there is no application at all; the
    // 1024 by 768 rectangle is then the expected answer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        real = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(WorkArea(), real);
    SetWorkAreaForTests(QRect(10, 20, 800, 600));
    EXPECT_EQ(WorkArea(), QRect(10, 20, 800, 600));
    // A null rectangle removes the override, and the real area must come back.
    SetWorkAreaForTests(QRect());
    EXPECT_EQ(WorkArea(), real);
}

TEST(Win32AppPath, EnvironmentAndOverride)
{
    const QByteArray saved = qgetenv("TAVLORA_HOME");
    // Both variables are cleared first, so that values from the caller's environment cannot decide
    // the outcome.
    qunsetenv("TAVLORA_HOME");
    qunsetenv("LEXOR_TEST_HOME");
    SetAppPath(QString());
    // On Linux this link points to the running executable, which gives the expected folder without
    // asking the code under test.
    const QString exeDir = QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath();
    // Without SetProgram: the executable's name and folder, no variable counts.
    SetProgram(QString(), QString());
    qputenv("TAVLORA_HOME", "/tmp/tavlora-home/");
    EXPECT_EQ(AppPath(), exeDir);
    EXPECT_EQ(AppExeName(), "test_platform");
    EXPECT_EQ(ProgramName(), "test_platform");
    // Each program names its own variable.
    SetProgram("Tavlora", "TAVLORA_HOME");
    EXPECT_EQ(ProgramName(), "Tavlora");
    // The trailing slash of the variable's value is dropped.
    EXPECT_EQ(AppPath(), "/tmp/tavlora-home");
    SetProgram("lexor", "LEXOR_TEST_HOME");
    // TAVLORA_HOME is still set here but belongs to the other program; with its own variable
    // unset, lexor falls back to the folder of the executable.
    EXPECT_EQ(AppPath(), exeDir);
    qputenv("LEXOR_TEST_HOME", "/tmp/lexor-home");
    EXPECT_EQ(AppPath(), "/tmp/lexor-home");
    qunsetenv("LEXOR_TEST_HOME");
    SetAppPath("/srv/data");
    EXPECT_EQ(AppPath(), "/srv/data");
    SetAppPath(QString());
    SetAppExeName("lexor");
    EXPECT_EQ(AppExeName(), "lexor");
    // Null strings undo the overrides for later tests.
    SetAppExeName(QString());
    SetProgram(QString(), QString());
    if (saved.isNull())
        qunsetenv("TAVLORA_HOME");
    else
        qputenv("TAVLORA_HOME", saved);
}

TEST(Win32, MemoryStatusIsTheKernelsUnlessATestSetsIt)
{
    MemoryStatus status;
    GlobalMemoryStatus(status);
    EXPECT_TRUE(status.known);
    EXPECT_GT(status.availPhys, 0u);
    SetAvailPhysForTests(4096);
    // The same status object is filled again, so the call must overwrite the earlier figure.
    GlobalMemoryStatus(status);
    EXPECT_EQ(status.availPhys, 4096u);
    // A negative value ends the override; 4096 itself is a legal figure and could not serve for
    // that.
    SetAvailPhysForTests(-1);
    GlobalMemoryStatus(status);
    EXPECT_NE(status.availPhys, 4096u);
}

TEST(Win32Keys, LetterKeysGiveTheirLatinCodeWhateverTheLayout)
{
    struct Case { int key; int code; };
    // Qt reports the Greek character while programs expect the code of the physical key. Psi
    // (0x3A8) sits on the C key, so both its capital and its small form give 'C'. Accented letters
    // are typed with more than one key, so they give 0.
    const Case cases[] = {
        {Qt::Key_E, 'E'}, {Qt::Key_5, '5'}, {Qt::Key_F10, 0x79}, {Qt::Key_Delete, 0x2E},
        // Greek layout: the letter on the key, capital or small, final sigma on W
        {0x395, 'E'}, {0x3B5, 'E'}, {0x3A8, 'C'}, {0x3C8, 'C'}, {0x398, 'U'}, {0x39E, 'J'},
        {0x3A9, 'V'}, {0x391, 'A'}, {0x3A3, 'S'}, {0x3C2, 'W'}, {0x396, 'Z'}, {0x3A1, 'R'},
        // no key of its own
        {0x386, 0}, {0x3CA, 0}, {0x390, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.key), c.code) << std::hex << c.key;
}

} // namespace
