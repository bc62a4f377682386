// The work files of the engine: the temp files of a work folder, the sweep
// of orphaned work folders, the removal of the engine's own at its end; the
// small pieces of the interpreter's checks.
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "platform/runtime/Runtime.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Leaves a file of one byte, replacing an older one. The stream is a temporary, so the file is
// closed when the statement ends. The parent folder must exist already.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// Gives the names directly inside the folder, files and folders alike, without going deeper. A
// missing folder gives an empty list instead of an exception.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // The iterator promises no order. Sorting goes by bytes, so capitals come before small letters
    // and "~" after both, and the expected lists must be written that way.
    std::sort(names.begin(), names.end());
    return names;
}

// A work folder as the engine makes them, with an options folder and a
// TMP/ folder holding a file each, whose maker has let its lock go.
fs::path MadeWorkFolder()
{
    InterpTempFolder();
    int lockFd = -1;
    // MakeWorkFolder hands back the descriptor that holds the folder's lock. Closing it frees the
    // lock, so the folder looks like one whose engine has gone.
    const fs::path folder = prgSxd4::MakeWorkFolder(lockFd);
    ::close(lockFd);
    fs::create_directory(folder / "~OPTKELO");
    fs::create_directory(folder / "TMP");
    Touch(folder / "~OPTKELO" / "SETUP.OPT");
    Touch(folder / "TMP" / "a.dat");
    Touch(folder / "sxd1.tmp");
    return folder;
}

// Holds a file lock on the folder's lock.tmp for as long as it lives.
struct HeldLock {
    int fd = -1;
    explicit HeldLock(const fs::path& folder)
    {
        fd = ::open((folder / "lock.tmp").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // The lock belongs to this opening of the file and not to the process, so another opening
        // in the same process finds it taken. That is why the sweep, run from this very process,
        // can be tested against it. LOCK_NB makes a lock that is already held fail at once instead
        // of blocking the test.
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd); }
};

// A child process that holds the lock until it is told to go.
struct ChildLock {
    // The parent uses it to wait for the child's end.
    pid_t pid = -1;
    int go[2] = {-1, -1};
    explicit ChildLock(const fs::path& folder)
    {
        // The child reports through this pipe once it has tried the lock. Without it the sweep
        // could run before the lock is held.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(go), 0);
        // Made before the fork, so that the child needs little more than plain system calls.
        const std::string lock = (folder / "lock.tmp").string();
        pid = ::fork();
        if (pid == 0) {
            // The child opens the file itself, so the lock is its own and ends with it.
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            // The child waits here with the lock held. It has its own copy of the pipe's writing
            // end, so it takes a byte from the parent, not a close, to end the read. It then
            // leaves through _exit, which skips destructors and the test program's exit handlers.
            char c = 0;
            (void)!::read(go[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        char ok = 0;
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, '1');
        ::close(ready[0]);
    }
    ~ChildLock()
    {
        const char c = 'x';
        (void)!::write(go[1], &c, 1);
        // Once the wait returns the child has ended and its lock is free, which a later sweep in
        // the same test relies on.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(go[0]);
        ::close(go[1]);
    }
};

} // namespace

TEST(InterpWorkFiles, TheTempFilesOfATemporaryWorkFolderGoAllButItsLock)
{
    InterpControl c(false);
    const fs::path work = MadeWorkFolder();
    Touch(work / "lock.tmp");
    Touch(work / "plan.KLO");
    fs::create_directory(work / "KLF");
    c.Dim().sWorkDir(work.string());
    c.In().Parts().ModLb1->KillAllTemp();
    // In a folder that the engine made, the drawing plan.KLO and the TMP folder go as well as
    // sxd1.tmp. KLF and ~OPTKELO stay.
    EXPECT_EQ(Names(work), (std::vector<std::string>{"KLF", "lock.tmp", "~OPTKELO"}));
    fs::remove_all(work);
}

TEST(InterpWorkFiles, AnotherWorkFolderLosesOnlyItsTempFiles)
{
    InterpControl c(false);
    QTemporaryDir work, lib;
    const fs::path w = work.path().toStdString(), l = lib.path().toStdString();
    // The mixed spellings show that case does not matter. f.klo and ~g.dat are there to stay: in a
    // folder not made by the engine drawings are kept, and a leading "~" alone does not make a
    // temp file.
    for (const char* name : {"a.tmp", "b.TPL", "~c.TMP", "d.txt", "E.Tmp", "f.klo", "~g.dat", "lock.tmp"})
        Touch(w / name);
    for (const char* name : {"@a.blk", "b.BLK", "@C.BLK"})
        Touch(l / name);
    c.Dim().sWorkDir(w.string());
    c.Dim().sLibDir(l.string());
    c.In().Parts().ModLb1->KillAllTemp();
    EXPECT_EQ(Names(w), (std::vector<std::string>{"d.txt", "f.klo", "lock.tmp", "~g.dat"}));
    // In the block folder it takes both the leading "@" and the ending, in either case, for a file
    // to go.
    EXPECT_EQ(Names(l), std::vector<std::string>{"b.BLK"});
}

TEST(InterpWorkFiles, NoWorkFolderNoDeletes)
{
    InterpControl c(false);
    // A file name joined to an empty folder would point into the current directory, so an empty
    // name has to stop the deletes there.
    c.Dim().sWorkDir("");
    c.In().Parts().ModLb1->KillAllTemp(); // nothing to do, nothing thrown
    EXPECT_EQ(c.Dim().sWorkDir(), "");
}

TEST(InterpWorkFiles, WithoutAWorkFolderTheBlockFolderIsStillCleaned)
{
    InterpControl c(false);
    QTemporaryDir lib;
    const fs::path l = lib.path().toStdString();
    for (const char* name : {"@a.blk", "b.BLK", "@C.BLK"})
        Touch(l / name);
    // The empty name skips the work folder's part only; the block folder's part does not depend on
    // it.
    c.Dim().sWorkDir("");
    c.Dim().sLibDir(l.string());
    c.In().Parts().ModLb1->KillAllTemp();
    EXPECT_EQ(Names(l), std::vector<std::string>{"b.BLK"});
}

TEST(InterpWorkFiles, TheSweepRemovesOnlyFoldersNoOneHolds)
{
    testsupport::App();
    const fs::path orphan = MadeWorkFolder();
    const fs::path unlocked = MadeWorkFolder();
    // The lock file exists but nobody holds a lock on it. The lock decides, not the file.
    Touch(unlocked / "lock.tmp");
    const fs::path mine = MadeWorkFolder();
    const fs::path child = MadeWorkFolder();
    // Ends in .tmp and lies in the same place, but does not fit the pattern of the work folders.
    const fs::path other = fs::path(LibGen::GetTempDir()) / "KL-not-a-work-folder.tmp";
    fs::create_directory(other);
    {
        HeldLock held(mine);
        // Declared after the other lock, so it is ended first. The fork gave the child a copy of
        // that lock's descriptor, and the lock on mine is freed only when both copies are closed.
        ChildLock childHeld(child);
        cModLb1::DeleteAllTmpDirs();
        EXPECT_FALSE(fs::exists(orphan));
        EXPECT_FALSE(fs::exists(unlocked));
        EXPECT_TRUE(fs::exists(mine / "~OPTKELO" / "SETUP.OPT"));
        EXPECT_TRUE(fs::exists(child / "TMP" / "a.dat"));
        EXPECT_TRUE(fs::exists(other));
    }
    // Both locks are gone now, and the same two folders go: it was the locks alone that kept them.
    cModLb1::DeleteAllTmpDirs();
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_FALSE(fs::exists(child));
    fs::remove_all(other);
}

// The temporary folder is shared by every account: a folder there under
// the work folders' pattern that another account owns is none of this
// user's work folders (whose contents that account could swap for links
// while the sweep walks them), and the sweep leaves it alone.
TEST(InterpWorkFiles, TheSweepLeavesFoldersOfOtherAccounts)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give a folder to another account";
    testsupport::App();
    // Used as a bare number; no account with this id has to exist.
    const uid_t other = 65534;
    const fs::path theirs = MadeWorkFolder();
    const fs::path mine = MadeWorkFolder();
    for (const fs::path& p : {theirs, theirs / "~OPTKELO", theirs / "~OPTKELO" / "SETUP.OPT", theirs / "TMP",
                              theirs / "TMP" / "a.dat", theirs / "sxd1.tmp"})
        ASSERT_EQ(::lchown(p.c_str(), other, other), 0) << p;
    cModLb1::DeleteAllTmpDirs();
    // Shows that the sweep did run, so that the other folder's survival below means something.
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(theirs / "~OPTKELO" / "SETUP.OPT"));
    EXPECT_TRUE(fs::exists(theirs / "TMP" / "a.dat"));
    EXPECT_TRUE(fs::exists(theirs / "sxd1.tmp"));
    fs::remove_all(theirs);
}

TEST(InterpWorkFiles, ALiveControlsWorkFolderIsNeverSwept)
{
    InterpControl c;
    // The name ends with a separator, so file names can be added to it directly.
    const std::string work = c.Dim().sWorkDir();
    cModLb1::DeleteAllTmpDirs();
    EXPECT_TRUE(fs::exists(work + "lock.tmp"));
    EXPECT_TRUE(fs::exists(work + "~OPTKELO"));
}

TEST(InterpWorkFiles, TheEngineEndRemovesItsWorkFolder)
{
    InterpControl c;
    const std::string work = c.Dim().sWorkDir();
    // Checked before the end, since otherwise the folder's absence afterwards would prove nothing.
    ASSERT_TRUE(fs::exists(work + "~OPTKELO/S0.OPT"));
    c.In().Parts().ModLb1->TelosExe();
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(c.Store().wasopen, 0);
}

TEST(InterpWorkFiles, TheEngineEndRemovesItsBlockFolderWithItsWorkFolder)
{
    InterpControl c;
    const std::string work = c.Dim().sWorkDir();
    const fs::path blocks = c.Dim().sKLFDir();
    fs::create_directories(blocks);
    Touch(blocks / "DOOR.BLK");
    Touch(blocks / "WINDOW.BBL");
    c.In().Parts().ModLb1->TelosExe();
    EXPECT_FALSE(fs::exists(blocks));
    EXPECT_FALSE(fs::exists(work));
}

TEST(InterpWorkFiles, WithoutAWorkFolderTheEngineEndSweepsNothing)
{
    InterpControl c;
    const std::string work = c.Dim().sWorkDir();
    const fs::path orphan = MadeWorkFolder();
    // The orphan's lock is free, so a sweep would remove it. That it stays shows that TelosExe
    // stops before sweeping when there is no work folder.
    c.Dim().sWorkDir("");
    c.In().Parts().ModLb1->TelosExe();
    EXPECT_TRUE(fs::exists(orphan));
    // Put back so that the control ends with its real work folder.
    c.Dim().sWorkDir(work);
    fs::remove_all(orphan);
}

TEST(InterpWorkFiles, WithoutItsCallsTheEngineEndDoesNothing)
{
    InterpControl c;
    const std::string work = c.Dim().sWorkDir();
    // A second object over the same parts. The control's own one has its calls attached, so it
    // would remove the folder.
    cModLb1 lb1(c.In().Parts()); // nothing attached
    lb1.TelosExe();
    EXPECT_TRUE(fs::exists(work + "lock.tmp"));
}

TEST(InterpPieces, TheTransformKind)
{
    struct Case {
        int16_t rotate, mirror, scale, move, transform, kind;
    };
    // Rotate, mirror or scale give 1, and so does a move with transform set; a move alone gives 2.
    // The last row shows that only the value 1 counts as on: a rotate of 2 gives 0.
    const std::vector<Case> cases{{1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 1}, {0, 0, 0, 1, 1, 1},
                                  {0, 0, 0, 1, 0, 2}, {0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}};
    for (const Case& k : cases) {
        // A value that is never a result, so a 0 must have been written by the call.
        int16_t kind = -5;
        cModSxd1::Nearmatrch(kind, k.rotate, k.mirror, k.scale, k.move, k.transform);
        EXPECT_EQ(kind, k.kind);
    }
}

TEST(InterpPieces, TheSelectionKeptByANewActionIsLookedUpWithTheRuntimesStr)
{
    const std::string gselect = "> 2> 3> 26>";
    struct Case {
        int16_t action, selecton, zoomon, selectonAfter, zoomonAfter;
    };
    // Str puts a blank before a number that is not negative, so 2 and 26 are found in the list. 6
    // is not, although "26>" ends in its digit, and -2 has a minus where the blank would be. An
    // action not found clears a selecton of 2 but leaves 3. 204 changes neither value.
    const std::vector<Case> cases{{2, 2, 1, 2, 0},   {26, 2, 1, 2, 0},  {6, 2, 1, 0, 0},
                                  {-2, 2, 1, 0, 0},  {6, 3, 1, 3, 0},   {204, 2, 1, 2, 1}};
    for (const Case& k : cases) {
        int16_t selecton = k.selecton, zoomon = k.zoomon;
        cModKelo::NearCheckOLdContition(zoomon, selecton, gselect, k.action);
        EXPECT_EQ(selecton, k.selectonAfter) << k.action;
        EXPECT_EQ(zoomon, k.zoomonAfter) << k.action;
    }
}

TEST(InterpPieces, TextCellsAndTheirPixelBox)
{
    int32_t l = 0, t = 0, r = 0, b = 0;
    PrgRest::TextToPixelBox(3, 2, l, t, r, b);
    // Cells count from 1 and are 8 pixels wide and high. Column 3 runs from (3 - 1) * 8 = 16 to 3
    // * 8 - 1 = 23, row 2 from 8 to 15.
    EXPECT_EQ((std::array<int32_t, 4>{l, t, r, b}), (std::array<int32_t, 4>{16, 8, 23, 15}));
    cModKelo::BoxTextGraphics(1, 1, 3, 2, l, t, r, b);
    EXPECT_EQ((std::array<int32_t, 4>{l, t, r, b}), (std::array<int32_t, 4>{0, 0, 23, 15}));
}

TEST(InterpPieces, TheCountryNumberAndTheClick)
{
    InterpControl c(false);
    int16_t n = 0;
    PrgRest::GetCountryNumber(n, c.In().klIndex());
    EXPECT_EQ(n, c.Dim().GetCountry());
    // Index 0 belongs to no interpreter and raises an error instead of giving a number.
    EXPECT_THROW(PrgRest::GetCountryNumber(n, 0), rt::Error);
    c.State().Click = 4;
    c.Store().ReSetClick();
    EXPECT_EQ(c.State().Click, -1);
}

TEST(InterpPieces, TheTimerCountsSecondsSinceMidnight)
{
    rt::SetClockForTests(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 1, 500)));
    // 10 hours are 36000 seconds, and 1.5 more are kept with their fraction. The sum is exact in a
    // float, so it can be compared directly.
    EXPECT_EQ(rt::Timer(), 36001.5f);
    // The clock that was set outlives the test, so it is given a null time for the tests that
    // follow.
    rt::SetClockForTests(QDateTime());
}
