// The temporary drawing's lock file and the removal of its folder.
#include "StoreInstance.h"

#include "control/cad/cModLb1.h"
#include "control/store/prgSxd4_file.h"
#include "tests/support/OwnTempFolder.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// True when another open of the file can take the exclusive lock now.
bool Lockable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool got = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return got;
}

void Touch(const fs::path& p, const char* text = "x")
{
    std::ofstream(p) << text;
}

// The folder MakeWorkFolder made holds its lock file, which no one else
// can lock while the maker has it.
void ExpectHeld(const std::string& folder)
{
    EXPECT_TRUE(fs::exists(folder + "lock.tmp")) << folder;
    EXPECT_FALSE(Lockable(folder + "lock.tmp")) << folder;
}

// The folders of the temporary folder named as the sweep looks for them.
size_t WorkFoldersIn(const QString& temp)
{
    return QDir(temp).entryList({"@KL*.tmp"}, QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Another control's end, sweeping the orphaned work folders of the
// temporary folder over and over in a thread of its own until stopped.
class SweepingAlongside {
public:
    SweepingAlongside()
        : thread_([this] {
              while (!stop_.load()) {
                  cModLb1::DeleteAllTmpDirs();
                  sweeps_.fetch_add(1);
              }
          })
    {
    }
    ~SweepingAlongside() { Stop(); }
    // Returns once n more sweeps have run whole.
    void WaitForSweeps(int n)
    {
        const int until = sweeps_.load() + n + 1; // the one running now may have begun before
        while (sweeps_.load() < until)
            std::this_thread::yield();
    }
    void Stop()
    {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> sweeps_{0};
    std::thread thread_;
};

// What happens to the names of a folder while this watches it: each name
// with "made" (there), "moved in" (from elsewhere, whole) or "removed".
using NameEvents = std::vector<std::pair<std::string, std::string>>;
class NameWatch {
public:
    explicit NameWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM), 0);
    }
    ~NameWatch() { ::close(fd_); }
    NameWatch(const NameWatch&) = delete;
    NameWatch& operator=(const NameWatch&) = delete;

    // The events since the last call for the names that start with `start`.
    NameEvents Events(std::string_view start) const
    {
        NameEvents events;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->len == 0 || !std::string_view(e->name).starts_with(start))
                    continue;
                const char* what = (e->mask & IN_CREATE) ? "made" : (e->mask & IN_MOVED_TO) ? "moved in" : "removed";
                events.emplace_back(e->name, what);
            }
        }
        return events;
    }

private:
    int fd_;
};

// Each test has a temporary folder of its own: another program's sweep
// would take the folders these tests leave unheld on purpose, and this
// program's sweeps are not to take theirs.
TEST(TempLockFile, LockHeldWhileOpenAndFolderRemovedWithItsFiles)
{
    testsupport::OwnTempFolder temp;
    StoreInstance in;
    int made = -1;
    const std::string folder = prgSxd4::MakeWorkFolder(made);
    ASSERT_FALSE(folder.empty());
    in.dim->sDataDir(folder);
    Touch(folder + "lock.tmp", "old");
    const NameWatch watch(folder);
    in.kelo->OpenTempLockFile();
    ::close(made); // the old lock file's, replaced
    // The new file took the old one's place in one step: no moment without
    // a lock.tmp, which the sweep would take for an abandoned folder.
    NameEvents lock;
    for (const auto& event : watch.Events("lock.tmp"))
        if (event.first == "lock.tmp") // not the name the new file was made under
            lock.push_back(event);
    EXPECT_EQ(lock, (NameEvents{{"lock.tmp", "moved in"}}));
    EXPECT_EQ(in.kelo->TempLockFolder(), folder);
    ASSERT_TRUE(in.kelo->TempLockOpen());
    EXPECT_EQ(fs::file_size(folder + "lock.tmp"), 0u); // made anew
    EXPECT_FALSE(Lockable(folder + "lock.tmp"));
    in.kelo->CloseTempLockFile();
    EXPECT_TRUE(Lockable(folder + "lock.tmp"));
    in.kelo->CloseTempLockFile(); // nothing open: nothing happens

    // A plain file and a link to a file outside: the link goes, its target stays.
    QTemporaryDir outside;
    const fs::path target = fs::path(outside.path().toStdString()) / "keep.txt";
    Touch(target);
    Touch(folder + "TEMP.KLO");
    fs::create_symlink(target, folder + "link");
    EXPECT_EQ(in.kelo->KillTempFileDirectory(), -1);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(target));
}

TEST(TempLockFile, OnlyATemporaryFolderIsRemovedAndNeverRecursively)
{
    testsupport::OwnTempFolder temp;
    StoreInstance in;
    EXPECT_EQ(in.kelo->KillTempFileDirectory(), 0); // nothing remembered

    QTemporaryDir plain; // its name lacks "@KL"
    const std::string p = plain.path().toStdString() + "/";
    in.dim->sDataDir(p);
    in.kelo->OpenTempLockFile();
    in.kelo->CloseTempLockFile();
    EXPECT_EQ(in.kelo->KillTempFileDirectory(), 0);
    EXPECT_TRUE(fs::exists(p + "lock.tmp"));

    int made = -1;
    const std::string folder = prgSxd4::MakeWorkFolder(made);
    ASSERT_FALSE(folder.empty()); // else the files below would go to the current folder
    in.dim->sDataDir(folder);
    in.kelo->OpenTempLockFile();
    ::close(made);
    fs::create_directory(folder + "sub");
    Touch(folder + "sub/inner");
    EXPECT_EQ(in.kelo->KillTempFileDirectory(), 0); // a subfolder keeps the folder
    EXPECT_TRUE(fs::exists(folder + "sub/inner"));
    EXPECT_FALSE(fs::exists(folder + "lock.tmp"));
    in.kelo->CloseTempLockFile();
    fs::remove_all(folder);
}

TEST(TempLockFile, AWorkFolderIsHeldFromTheMomentItIsMade)
{
    testsupport::OwnTempFolder temp;
    int made = -1;
    const NameWatch watch(temp.Path().toStdString());
    const std::string folder = prgSxd4::MakeWorkFolder(made);
    ASSERT_FALSE(folder.empty());
    ASSERT_GE(made, 0);
    ExpectHeld(folder);
    // Under its own name the folder was never made, nor empty: it came in
    // whole, its lock file held, in one step (any moment before would be a
    // moment in which another control's sweep could take it).
    const std::string name = fs::path(folder).parent_path().filename().string();
    EXPECT_EQ(watch.Events("@KL"), (NameEvents{{name, "moved in"}}));
    cModLb1::DeleteAllTmpDirs();
    ExpectHeld(folder);
    // Let go, the same folder is the sweep's.
    ::close(made);
    cModLb1::DeleteAllTmpDirs();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(QDir(temp.Path()).isEmpty());
}

TEST(TempLockFile, NoSweepMeanwhileTakesAFolderItsMakerHolds)
{
    // Another control's end sweeping the temporary folder over and over
    // while folders are made, some kept, some let go at once (which gives
    // the sweep folders to remove), and the temporary drawing's lock file
    // made anew in some: every folder kept is held the moment it is made
    // and is still there, held, at the end.
    testsupport::OwnTempFolder temp;
    StoreInstance in;
    SweepingAlongside sweeper;
    sweeper.WaitForSweeps(1); // the sweep runs before the first folder is made

    struct Kept {
        std::string folder;
        int fd;
    };
    std::vector<Kept> kept;
    std::string drawing; // the folder whose lock the instance holds
    for (int i = 0; i < 300; ++i) {
        int fd = -1;
        const std::string folder = prgSxd4::MakeWorkFolder(fd);
        ASSERT_FALSE(folder.empty()) << i;
        ASSERT_GE(fd, 0) << i;
        ExpectHeld(folder);
        if (i % 10 == 0) {
            kept.push_back({folder, fd});
        } else if (i % 10 == 5) {
            // The lock file made anew while the maker still holds the old
            // one: the folder is held throughout.
            in.dim->sDataDir(folder);
            in.kelo->OpenTempLockFile();
            ::close(fd);
            ASSERT_TRUE(in.kelo->TempLockOpen()) << i;
            ExpectHeld(folder);
            drawing = folder;
        } else {
            ::close(fd);
        }
    }
    sweeper.WaitForSweeps(2); // a whole sweep after the last folder
    sweeper.Stop();

    for (const Kept& k : kept)
        ExpectHeld(k.folder);
    ExpectHeld(drawing);
    cModLb1::DeleteAllTmpDirs();
    EXPECT_EQ(WorkFoldersIn(temp.Path()), kept.size() + 1); // all let go are gone
    for (const Kept& k : kept)
        ::close(k.fd);
    in.kelo->CloseTempLockFile();
    cModLb1::DeleteAllTmpDirs();
    EXPECT_EQ(WorkFoldersIn(temp.Path()), 0u);
    // Nor any left half made under the name they were made with.
    EXPECT_TRUE(QDir(temp.Path()).entryList({".KL*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

} // namespace
