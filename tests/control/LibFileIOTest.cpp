/*
 * Exercises binary access by file number, whole-file loads and saves, file and folder queries,
 * path texts and searches in a record table. Tests on the FileIOTest fixture work in a temporary
 * folder of their own, and several compare the raw bytes on disk in hex before reading them back.
 * The caller owns the position: calls that take one by reference move it on, so a test can chain
 * them or jump by setting it. Failures show up as an err value, a false or an exception, depending
 * on the call.
 */
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMemory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace LibFileIO;

namespace {

// Gives a test a fresh folder and removes it with its contents afterwards. Slurp and Put use the
// standard streams instead of the library, so an error in the library can't cancel itself out on
// both sides of a comparison.
class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kelo_fileio_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Slurp(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // For opens that should succeed; a failure is reported but doesn't stop the test. Mode 0
    // reads, 1 writes and 2 does both. With a writing mode, keep 0 starts an empty file unless the
    // file is already open.
    int16_t Open(float mode, const std::string& path, float keep)
    {
        int16_t fn = 0, err = 0;
        OpenBinary(mode, path, fn, err, keep);
        EXPECT_EQ(err, 0) << path;
        return fn;
    }

    std::string dir;
    const LibMath::Settings ansi{1033, false};
};

} // namespace

TEST_F(FileIOTest, LengthPrefixedItemsRoundTrip)
{
    const std::string path = dir + "items.bin";
    const int16_t fn = Open(2, path, 0);
    int64_t pos = 0;
    std::string t = "abc";
    // The stored length counts its own two bytes, so "abc" is written as 5 and an empty text as 2.
    // The position goes 0, 5, 11, 13; WriteStrAt then adds two bytes without a length and ends at
    // 15.
    WriteLenString(fn, pos, t);
    EXPECT_TRUE(t.empty()); // the caller's text is consumed
    EXPECT_EQ(pos, 5);
    // The literal is UTF-8. Conversion 128 turns it into one byte per letter in the Greek code
    // page, so the item takes 4 + 2 bytes; conversion 64 below goes back.
    std::string greek = LibMath::StrConvLCID(LibMath::Settings{1032, false}, "Γεια", 128);
    WriteLenString(fn, pos, greek);
    std::string empty;
    WriteLenString(fn, pos, empty);
    WriteStrAt(fn, pos, "\x01\x02");
    EXPECT_EQ(pos, 5 + 6 + 2 + 2);
    CloseFile(fn);
    EXPECT_EQ(HexOf(Slurp(path)), "05 00 61 62 63 06 00 C3 E5 E9 E1 02 00 01 02");

    const int16_t rn = Open(0, path, 1);
    pos = 0;
    std::string got;
    ReadLenString(rn, pos, got);
    EXPECT_EQ(got, "abc");
    EXPECT_EQ(pos, 5);
    ReadLenString(rn, pos, got);
    EXPECT_EQ(LibMath::StrConvLCID(LibMath::Settings{1032, false}, got, 64), "Γεια");
    ReadLenString(rn, pos, got);
    EXPECT_EQ(got, "");
    EXPECT_EQ(pos, 13);
    CloseFile(rn);
}

TEST_F(FileIOTest, BadLengthFieldsAndShortFiles)
{
    const std::string path = dir + "bad.bin";
    Put(path, BytesOf("FF FF 61 09 00 41 42"));
    const int16_t fn = Open(0, path, 1);
    int64_t pos = 0;
    std::string t = "old";
    // The length bytes FF FF are -1, yet the position still moves past them, from 0 to 2.
    ReadLenString(fn, pos, t); // negative length: holds nothing
    EXPECT_EQ(t, "");
    EXPECT_EQ(pos, 2);
    pos = 3;
    // The stored 9 includes the length itself, which leaves 7. The position moves by the full 9,
    // from 3 to 12, although the file ends at 7.
    ReadLenString(fn, pos, t); // says 7 bytes, only 2 left: a short read
    EXPECT_EQ(t, "AB");
    EXPECT_EQ(pos, 12);
    pos = 100;
    ReadLenString(fn, pos, t); // past the end: nothing
    EXPECT_EQ(t, "");
    EXPECT_EQ(pos, 102);
    CloseFile(fn);
    // With the length bytes 32766 makes 32768, one more than a signed 16-bit length holds; 32765
    // makes 32767 and just fits. The refused call leaves wpos at 0, which the check at the end
    // relies on.
    std::string tooLong(32766, 'x');
    int64_t wpos = 0;
    const int16_t wn = Open(1, dir + "long.bin", 0);
    EXPECT_THROW(WriteLenString(wn, wpos, tooLong), std::overflow_error);
    std::string longest(32765, 'y');
    WriteLenString(wn, wpos, longest);
    EXPECT_EQ(wpos, 32767);
    CloseFile(wn);
}

TEST_F(FileIOTest, RecordBlocksAndByteRuns)
{
    const std::string path = dir + "rec.bin";
    std::vector<int16_t> arr(4);
    auto bytes = LibMemory::BytesOf(arr);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(0x10 + i);
    const int16_t fn = Open(2, path, 0);
    int64_t pos = 0;
    // Bounds are byte positions counted from 1, both included, so 3 to 5 is 12 13 14. A 4-byte
    // item goes before them, 04 00 for its own length and 03 00 for the byte count: 4 + 3 = 7.
    WriteRecordBlock(fn, pos, arr, 3, 5);
    EXPECT_EQ(pos, 7);
    WriteRecordBlock(fn, pos, arr, 1, 0); // empty block: the 4-byte item alone
    EXPECT_EQ(pos, 11);
    // The array holds 8 bytes, so 9 is past its end. The next call uses the two extremes of a
    // 32-bit integer, whose distance doesn't fit in 32 bits. Neither call leaves bytes in the
    // file, as the dump below shows.
    EXPECT_THROW(WriteRecordBlock(fn, pos, arr, 7, 9), std::out_of_range);
    EXPECT_THROW(WriteRecordBlock(fn, pos, arr, -2147483647 - 1, 2147483647), std::out_of_range);
    CloseFile(fn);
    EXPECT_EQ(HexOf(Slurp(path)), "04 00 03 00 12 13 14 04 00 00 00");

    const int16_t rn = Open(0, path, 1);
    std::vector<int16_t> back(2, 0);
    // Skips the 4-byte item, since ReadBytesAt takes raw bytes. Three of them go into a 4-byte
    // array and the fourth keeps its 0; asking for 5 is refused.
    pos = 4;
    ReadBytesAt(rn, pos, back, 3);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(back.data()), 4)), "12 13 14 00");
    EXPECT_THROW(ReadBytesAt(rn, pos, back, 5), std::out_of_range);
    CloseFile(rn);
}

TEST_F(FileIOTest, OpenModesAndSeeks)
{
    const std::string path = dir + "f.bin";
    Put(path, "hello");
    int16_t fn = Open(2, path, 1);
    int64_t len = 0;
    OpenFileLength(fn, len);
    EXPECT_EQ(len, 5); // keep 1: content stays
    int16_t err = 0;
    int64_t pos = -1;
    // The third argument is the origin: 0 for the start, 1 for the current position, 2 for the
    // end.
    SeekFile(fn, 0, 2, err, pos);
    EXPECT_EQ(pos, 5);
    SeekFile(fn, 2, 0, err, pos);
    SeekFile(fn, 0, 1, err, pos);
    EXPECT_EQ(pos, 2);
    // From 2, -3 leads to -1 and -10 to -8. Both leave the position at 2, but only the second sets
    // err.
    SeekFile(fn, -3, 1, err, pos); // one before the start: stays
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(err, 0);
    SeekFile(fn, -10, 1, err, pos);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(pos, 2);
    err = 0;
    SeekFile(fn, 0, 7, err, pos);
    EXPECT_EQ(pos, 2);
    SeekFile(fn, 5'000'000'000LL, 0, err, pos); // positions are 64-bit
    EXPECT_EQ(pos, 5'000'000'000LL);
    CloseFile(fn);

    fn = Open(2, path, 0); // keep 0: a new, empty file
    OpenFileLength(fn, len);
    EXPECT_EQ(len, 0);
    CloseFile(fn);

    int16_t n = 0;
    err = 0;
    OpenBinary(0, "", n, err, 1);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(n, 0);
    err = 0;
    OpenBinary(0, dir + "missing.bin", n, err, 0); // read of a missing file fails
    EXPECT_EQ(err, 1);
    EXPECT_FALSE(fs::exists(dir + "missing.bin"));
    err = 0;
    OpenBinary(0, dir, n, err, 1); // a folder is no file
    EXPECT_EQ(err, 1);
}

// A named pipe at a file's name is no file: opening it must not wait for
// a peer that never comes.
TEST_F(FileIOTest, APipeIsNoFile)
{
    const std::string fifo = dir + "pipe.bin";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe just for reading or just for writing normally blocks until the other end is
    // opened, so a wrong order of checks would hang here instead of failing.
    for (float mode : {0.0f, 1.0f, 2.0f})
        for (float keep : {0.0f, 1.0f}) {
            int16_t n = 0, err = 0;
            OpenBinary(mode, fifo, n, err, keep);
            EXPECT_EQ(err, 1) << "mode " << mode << " keep " << keep;
            if (err == 0)
                CloseFile(n);
        }
}

TEST_F(FileIOTest, ReadingNeverDeletesAndOpenFilesSurviveKill)
{
    const std::string path = dir + "keep.bin";
    Put(path, "data");
    const int16_t fn = Open(0, path, 0); // keep 0 with read: the file stays
    EXPECT_EQ(Slurp(path), "data");
    KillFile(path);
    EXPECT_TRUE(fs::exists(path)); // open: not deleted
    for (float mode : {1.0f, 2.0f}) { // nor emptied by a new start under another number
        const int16_t again = Open(mode, path, 0);
        CloseFile(again);
        EXPECT_EQ(Slurp(path), "data") << mode;
    }
    EXPECT_FALSE(LibMemory::SaveBytesToFile(path, {1, 2}));
    EXPECT_EQ(Slurp(path), "data");
    CloseFile(fn);
    KillFile(path);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileIOTest, BlocksWidenAndNarrow)
{
    const std::string path = dir + "blk.bin";
    Put(path, "ABC");
    const int16_t fn = Open(0, path, 1);
    uint8_t mem[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // The count is in characters: with 1 as last argument three file bytes become six in memory.
    // The two EE left over show that nothing was written beyond them.
    ReadBlock(ansi, fn, mem, 3, 1);
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(mem), 8)), "41 00 42 00 43 00 EE EE");
    int16_t err = 0;
    // Reads from offset 1, counted from 0, without widening: B and C, then two zeros for bytes the
    // file doesn't have. The 43 00 behind them is left from the first read.
    ReadBlockAt(ansi, fn, 1, err, mem, 4, 0); // past the end reads zeros; the rest stays
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(mem), 8)), "42 43 00 00 43 00 EE EE");
    EXPECT_THROW(WriteBlock(ansi, fn, mem, 2, 0), FileError); // opened for reading
    ReadBlock(ansi, 0, mem, 3, 0); // file number 0: nothing
    CloseFile(fn);
    EXPECT_THROW(ReadBlock(ansi, fn, mem, 3, 0), FileError);

    const int16_t wn = Open(1, dir + "out.bin", 0);
    const uint8_t wide[] = {0x41, 0x00, 0xE9, 0x00, 0x42, 0x00};
    WriteBlock(ansi, wn, wide, 3, 1);
    WriteBlockAt(ansi, wn, 0, err, wide, 1, 0);
    CloseFile(wn);
    EXPECT_EQ(HexOf(Slurp(dir + "out.bin")), "41 E9 42");
    EXPECT_EQ(err, 0);
}

TEST_F(FileIOTest, WholeFiles)
{
    std::vector<int16_t> arr = {0x0201, 0x0403, 0x0605};
    SaveIntArrayBytes(dir + "a.bin", arr, 5);
    EXPECT_EQ(HexOf(Slurp(dir + "a.bin")), "01 02 03 04 05");
    // Starts as FF bytes, so the three zeros at the end must come from the load: the file has only
    // 5 of the 8 bytes asked for.
    std::vector<int16_t> back(4, -1);
    LoadIntArrayBytes(dir + "a.bin", back, 8);
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(back.data()), 8)), "01 02 03 04 05 00 00 00");
    EXPECT_THROW(LoadIntArrayBytes(dir + "none.bin", back, 2), FileError);
    EXPECT_FALSE(fs::exists(dir + "none.bin"));

    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_TRUE(LibMemory::SaveBytesToFile(dir + "b.bin", bytes));
    std::vector<uint8_t> in;
    EXPECT_TRUE(LibMemory::LoadFileBytes(dir + "b.bin", in));
    EXPECT_EQ(in, bytes);
    Put(dir + "empty.bin", "");
    EXPECT_FALSE(LibMemory::LoadFileBytes(dir + "empty.bin", in));
    EXPECT_FALSE(LibMemory::LoadFileBytes(dir + "none.bin", in));
    EXPECT_FALSE(LibMemory::LoadFileBytes(dir, in));
    EXPECT_FALSE(LibMemory::SaveBytesToFile(dir + "no/such/dir.bin", bytes));
}

// Whole files are made with O_EXCL and written through the descriptor that
// made them: a link planted at any name they could use is left as it is and
// nothing is written through it; an existing file is written in place (the
// same file), never deleted and made again.
TEST_F(FileIOTest, WholeFilesNeverFollowALinkOrRemakeAName)
{
    const std::string victim = dir + "victim.bin";
    Put(victim, "keep");
    const std::string planted = dir + "planted.bin";
    fs::create_symlink(victim, planted);
    fs::create_symlink(dir + "nowhere.bin", dir + "dangling.bin");
    for (const std::string& name : {planted, dir + "dangling.bin"}) {
        EXPECT_FALSE(LibMemory::SaveBytesToFile(name, {1, 2, 3})) << name;
        EXPECT_TRUE(fs::is_symlink(name)) << name;
    }
    EXPECT_EQ(Slurp(victim), "keep");
    EXPECT_FALSE(fs::exists(dir + "nowhere.bin"));

    // A temporary file: its own new file, written through its descriptor.
    std::string folder = dir;
    const std::string temp = LibMemory::SaveBytesToTempFile("~qn", folder, {0x41, 0x42});
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(Slurp(temp), "AB");
    EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // An existing file is the same file after the write.
    struct stat before {}, after {};
    // The inode shows whether it is the same file; a file deleted and made again could pass a
    // check of the contents alone.
    ASSERT_EQ(::stat(temp.c_str(), &before), 0);
    EXPECT_TRUE(LibMemory::SaveBytesToFile(temp, {0x43}));
    ASSERT_EQ(::stat(temp.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(Slurp(temp), "C");
    EXPECT_FALSE(LibMemory::SaveBytesToFile(dir, {1}));   // no plain file
    std::string none = dir + "no/such";
    EXPECT_TRUE(LibMemory::SaveBytesToTempFile("~qn", none, {1}).empty());
}

TEST_F(FileIOTest, ExistenceAndFolders)
{
    Put(dir + "x.klo", "1");
    // 1 means missing and 0 found. A last part NUL asks about the folder before it, so dir + "NUL"
    // is found and "nothere/NUL" is not.
    EXPECT_EQ(FileMissing(dir + "x.klo"), 0);
    EXPECT_EQ(FileMissing(dir + "y.klo"), 1);
    EXPECT_EQ(FileMissing(dir + "NUL"), 0);
    EXPECT_EQ(FileMissing(dir + "nothere/NUL"), 1);
    EXPECT_EQ(FileMissing(dir + "\\NUL"), 0);
    EXPECT_EQ(FileMissing(dir), 0); // a folder counts as existing
    EXPECT_EQ(FileMissing(dir + "*.klo"), 0);
    EXPECT_EQ(FileMissing(dir + "*.blk"), 1);
    // Only a last component "NUL" names the device, not a folder that starts so.
    fs::create_directory(dir + "Nullable");
    Put(dir + "Nullable/x.klo", "x");
    EXPECT_EQ(FileMissing(dir + "Nullable/x.klo"), 0);
    EXPECT_EQ(FileMissing(dir + "Nullable\\x.klo"), 0);
    EXPECT_EQ(FileMissing(dir + "Nullable/y.klo"), 1);
    // Case doesn't matter for the device name, but the whole part has to match: NULL is an
    // ordinary name.
    EXPECT_EQ(FileMissing(dir + "Nullable/nul"), 0);
    EXPECT_EQ(FileMissing(dir + "NULL"), 1);
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirExists(""));
    EXPECT_TRUE(DirExists(dir));
    EXPECT_EQ(DirExists(RemoveBackslash(dir)), DirExists(dir));
    EXPECT_TRUE(DirExists("/"));
    EXPECT_TRUE(MakeDir(dir + "sub/"));
    EXPECT_FALSE(MakeDir(dir + "a/b/c")); // one level only
    RemoveDir(dir + "sub");
    EXPECT_FALSE(DirExists(dir + "sub"));
    int64_t len = -1;
    FileLenVar(dir + "x.klo", len);
    EXPECT_EQ(len, 1);
    FileLenVar(dir + "zz", len);
    EXPECT_EQ(len, 0);
    EXPECT_FALSE(AllFilesExist({}));
    EXPECT_TRUE(AllFilesExist({dir + "x.klo"}));
    EXPECT_FALSE(AllFilesExist({dir + "x.klo", dir + "q"}));
    EXPECT_FALSE(AllFilesExist({dir + "q", dir + "x.klo"}));   // the first file is checked too
}

TEST_F(FileIOTest, WildcardsRenamesCopiesAndLists)
{
    for (const char* n : {"~a.tmp", "~SEL1.tmp", "keep.tmp", "b1.BBL", "b2.bbl"})
        Put(dir + n, n);
    KillFile(dir + "~*.tmp");
    EXPECT_FALSE(fs::exists(dir + "~a.tmp"));
    EXPECT_FALSE(fs::exists(dir + "~SEL1.tmp"));
    EXPECT_TRUE(fs::exists(dir + "keep.tmp"));
    Put(dir + "b3.BBL", "new");
    Put(dir + "b3.BLK", "old");
    // An existing target is kept, and the file that could not take its name reported.
    EXPECT_EQ(RenameExtInDir(dir, "BBL", "BLK"), 1);
    // The old extension matches in either case: b2.bbl is renamed along with b1.BBL.
    EXPECT_TRUE(fs::exists(dir + "b1.BLK"));
    EXPECT_TRUE(fs::exists(dir + "b2.BLK"));
    EXPECT_EQ(Slurp(dir + "b3.BLK"), "old");
    EXPECT_EQ(Slurp(dir + "b3.BBL"), "new");
    fs::remove(dir + "b3.BBL");
    fs::remove(dir + "b3.BLK");
    EXPECT_EQ(ListFilesToText(dir + "*.blk", dir + "list.txt"), 2);
    EXPECT_EQ(Slurp(dir + "list.txt"), "b1.BLK\r\nb2.BLK\r\n");
    CopyFileIfNeeded(dir + "keep.tmp", dir + "copy.tmp");
    EXPECT_EQ(Slurp(dir + "copy.tmp"), "keep.tmp");
    int beeps = 0;
    LibGen::SetBeepHandler([&] { ++beeps; });
    CopyFileIfNeeded(dir + "keep.tmp", dir + "no/dir/copy.tmp");
    CopyFileIfNeeded(dir + "missing", dir + "copy2.tmp");
    LibGen::SetBeepHandler(nullptr);
    // Of the two copies that can't be made, only one beeps.
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(fs::exists(dir + "copy2.tmp"));
}

TEST(FileIOPaths, PathTexts)
{
    EXPECT_EQ(StripExt3("ab.ext"), "ab");
    // A one-letter name and a two-letter extension are left as they are; outer blanks are trimmed
    // either way.
    EXPECT_EQ(StripExt3("a.ext"), "a.ext");
    EXPECT_EQ(StripExt3("name.de"), "name.de");
    EXPECT_EQ(StripExt3("  ab.ext  "), "ab");
    EXPECT_EQ(StripExt3(" name.de "), "name.de");
    // Both kinds of separator count, and only the part from the last dot on is cut, so b.c.d gives
    // b.c. A name that begins with its only dot leaves nothing.
    EXPECT_EQ(FileBaseName("C:\\a\\b.c.d"), "b.c");
    EXPECT_EQ(FileBaseName("/a/b.c.d"), "b.c");
    EXPECT_EQ(FileBaseName("C:\\a\\name"), "name");
    EXPECT_EQ(FileBaseName(".cfg"), "");
    EXPECT_EQ(FileBaseName("C:\\a\\"), "");
    EXPECT_EQ(FileBaseName(""), "");
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("/tmp"), "/tmp/");
    EXPECT_EQ(AddBackslash("/tmp/"), "/tmp/");
    EXPECT_EQ(RemoveBackslash("/tmp/"), "/tmp");
    EXPECT_EQ(RemoveBackslash("/tmp"), "/tmp");
}

TEST(FileIORecords, RecordTableSearch)
{
    std::vector<int16_t> table(16, 0); // 30 usable bytes: three records of 10
    PutRecordText(table, 10, 1, "xxABCDyyyy");
    PutRecordText(table, 10, 2, "ABCDzzzzzz");
    PutRecordText(table, 10, 3, "short"); // shorter than a record: nothing written
    std::string rec;
    ReadRecordText(table, 10, 3, rec);
    EXPECT_EQ(rec, std::string(10, '\0'));
    // r goes in as the record to start from and comes back as the record found, or -1. Records and
    // field positions count from 1.
    float r = 1;
    FindRecordByField(table, 10, 1, "ABCD", rec, r);
    EXPECT_EQ(r, 2); // record 1 holds the bytes at offset 3: skipped
    EXPECT_EQ(rec, "ABCDzzzzzz");
    r = 1;
    FindRecordByField(table, 10, 3, "ABCD", rec, r);
    EXPECT_EQ(r, 1);
    // Record 1 would match at position 3, but the search starts at record 2, which has CDzz there.
    // Without a match rec stays as it was.
    r = 2;
    rec = "untouched";
    FindRecordByField(table, 10, 3, "ABCD", rec, r);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(rec, "untouched");
    int beeps = 0;
    LibGen::SetBeepHandler([&] { ++beeps; });
    r = 1;
    // Position 11 lies outside a record of 10: there is a beep, and r keeps its value instead of
    // turning to -1.
    FindRecordByField(table, 10, 11, "AB", rec, r);
    LibGen::SetBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(r, 1);
    FillRecord(table, 10, 3, 0x2A);
    ReadRecordText(table, 10, 3, rec);
    EXPECT_EQ(rec, "**********");
    r = 1;
    FindRecordByField(table, 10, 1, "***", rec, r);
    EXPECT_EQ(r, 3);
    r = 1;
    FindRecordByField(table, 10, 9, "***", rec, r); // would run past the table
    EXPECT_EQ(r, -1);
}
