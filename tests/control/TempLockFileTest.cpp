// The temporary drawing's lock file and the removal of its folder.
#include "StoreInstance.h"

#include "control/store/prgSxd4_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

TEST(TempLockFile, LockHeldWhileOpenAndFolderRemovedWithItsFiles)
{
    StoreInstance in;
    const std::string folder = prgSxd4::MakeWorkFolder();
    ASSERT_FALSE(folder.empty());
    in.dim->sDataDir(folder);
    Touch(folder + "lock.tmp", "old");
    in.kelo->OpenTempLockFile();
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
    StoreInstance in;
    EXPECT_EQ(in.kelo->KillTempFileDirectory(), 0); // nothing remembered

    QTemporaryDir plain; // its name lacks "@KL"
    const std::string p = plain.path().toStdString() + "/";
    in.dim->sDataDir(p);
    in.kelo->OpenTempLockFile();
    in.kelo->CloseTempLockFile();
    EXPECT_EQ(in.kelo->KillTempFileDirectory(), 0);
    EXPECT_TRUE(fs::exists(p + "lock.tmp"));

    const std::string folder = prgSxd4::MakeWorkFolder();
    in.dim->sDataDir(folder);
    in.kelo->OpenTempLockFile();
    fs::create_directory(folder + "sub");
    Touch(folder + "sub/inner");
    EXPECT_EQ(in.kelo->KillTempFileDirectory(), 0); // a subfolder keeps the folder
    EXPECT_TRUE(fs::exists(folder + "sub/inner"));
    EXPECT_FALSE(fs::exists(folder + "lock.tmp"));
    in.kelo->CloseTempLockFile();
    fs::remove_all(folder);
}

} // namespace
