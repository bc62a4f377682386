// Values a caller should never pass (counts and codes out of range, positions
// at the end of the 32-bit range) raise the runtime's error; they never reach
// a conversion or an arithmetic step whose result is undefined.
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMemory.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <unistd.h>

namespace {

using testsupport::ErrorOf;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(CallerErrors, CountsAndCodesOutOfRange)
{
    std::vector<int16_t> table(8, 0);
    std::string t = "ab";
    float pos = 0;
    const LibMath::Settings s{1033, false};
    struct Case { const char* what; std::function<void()> call; int error; };
    const Case cases[] = {
        {"FillRecord negative length", [&] { LibFileIO::FillRecord(table, -3, 1, 65); }, 5},
        {"FillRecord huge length", [&] { LibFileIO::FillRecord(table, 3e30f, 1, 65); }, 6},
        {"FillRecord NaN code", [&] { LibFileIO::FillRecord(table, 2, 1, kNaN); }, 6},
        {"PadOrCut huge code", [&] { LibGen::PadOrCut(t, 2, -3.4e38f); }, 6},
        {"PadOrCut huge length", [&] { LibGen::PadOrCut(t, 3.4e38f, 32); }, 6},
        {"PadOrCut negative length", [&] { LibGen::PadOrCut(t, -1, 32); }, 5},
        {"InStrLast huge start", [&] { prgNew1::InStrLast(7.3e30f, "abc", "b", pos); }, 6},
        {"InStrLast NaN start", [&] { prgNew1::InStrLast(kNaN, "abc", "b", pos); }, 6},
        {"FormatGroupedTo huge decimals", [&] { LibGen::FormatGroupedTo(s, 1.5f, 3e9f, t); }, 6},
        {"FormatGroupedTo NaN decimals", [&] { LibGen::FormatGroupedTo(s, 1.5f, kNaN, t); }, 6},
        {"FormatGroupedTo too many decimals", [&] { LibGen::FormatGroupedTo(s, 1.5f, 100000, t); }, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
    // The same routines still work on good values.
    LibFileIO::FillRecord(table, 2, 1, 65);
    EXPECT_EQ(table[0], 0x4141);
    LibGen::FormatGroupedTo(s, 1234.5f, 2, t);
    EXPECT_EQ(t, "1,234.50");
    LibGen::FormatGroupedTo(s, 1.0f, 40, t);
    EXPECT_EQ(t, "1." + std::string(40, '0'));
}

TEST(CallerErrors, PositionsAtTheEndOfTheRange)
{
    const std::vector<uint8_t> img = {5, 0, 'a', 'b', 'c'};
    std::string text;
    // Errors inside the item reader are ignored: the empty text, the
    // position where it was.
    for (const int32_t at : {INT32_MAX, INT32_MAX - 1}) {
        int32_t pos = at;
        text = "x";
        EXPECT_EQ(ErrorOf([&] { LibMemory::ReadLenStrFromLongArr(img, pos, text); }), 0) << at;
        EXPECT_EQ(text, "") << at;
        EXPECT_EQ(pos, at) << at;
    }
    int32_t pos = INT32_MAX - 2; // the length bytes lie outside the image: an empty item
    LibMemory::ReadLenStrFromLongArr(img, pos, text);
    EXPECT_EQ(pos, INT32_MAX);
    std::vector<int16_t> dest(4, 0);
    pos = INT32_MAX - 1;
    EXPECT_EQ(ErrorOf([&] { LibMemory::ReadBytesFromLongArr(img, pos, dest, 3); }), 6);
    pos = 0;
    LibMemory::ReadLenStrFromLongArr(img, pos, text);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(pos, 5);
}

TEST(CallerErrors, FileModesAndOrigins)
{
    char tmpl[] = "/tmp/kelo_callerr_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/f.bin";
    int16_t fn = 0, err = 0;
    EXPECT_EQ(ErrorOf([&] { LibFileIO::OpenBinary(3e9f, path, fn, err, 0); }), 6);
    EXPECT_EQ(ErrorOf([&] { LibFileIO::OpenBinary(kNaN, path, fn, err, 0); }), 6);
    EXPECT_EQ(err, 0);
    LibFileIO::OpenBinary(2, path, fn, err, 0);
    ASSERT_EQ(err, 0);
    int64_t at = -1;
    EXPECT_EQ(ErrorOf([&] { LibFileIO::SeekFile(fn, 0, 3e9f, err, at); }), 6);
    EXPECT_EQ(ErrorOf([&] { LibFileIO::SeekFile(fn, 0, -kNaN, err, at); }), 6);
    // A target beyond the 64-bit range is a failed seek: flagged, not moved.
    LibFileIO::SeekFile(fn, 5, 0, err, at);
    LibFileIO::SeekFile(fn, INT64_MAX, 1, err, at);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(at, 5);
    err = 0;
    LibFileIO::SeekFile(fn, INT64_MIN, 2, err, at);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(at, 5);
    // Items at the end of the 64-bit range: the runtime's overflow, position kept.
    std::string text;
    std::vector<int16_t> arr(4, 0);
    int64_t item = INT64_MAX - 1;
    EXPECT_EQ(ErrorOf([&] { LibFileIO::ReadLenString(fn, item, text); }), 6);
    EXPECT_EQ(ErrorOf([&] { LibFileIO::ReadBytesAt(fn, item, arr, 3); }), 6);
    EXPECT_EQ(ErrorOf([&] { LibFileIO::WriteStrAt(fn, item, "abc"); }), 6);
    EXPECT_EQ(item, INT64_MAX - 1);
    LibFileIO::CloseFile(fn);
    std::filesystem::remove_all(tmpl);
}

TEST(CallerErrors, EmptyBuffersAreNotCopied)
{
    // Nothing to copy from or to: no call with a null address.
    std::vector<int16_t> none;
    std::string text = "x";
    LibMemory::GetStrFromIntArr(none, 1, 0, text);
    EXPECT_EQ(text, "");
    LibMemory::PutStrInIntArr(none, 1, 0, "");
    std::vector<uint8_t> noBytes;
    const LibMath::Settings s{1033, false};
    LibMemory::CopyMemoryConv(s, 0, noBytes, noBytes, 0);
    LibMemory::CopyMemoryConv(s, 0, noBytes, noBytes, 1);
    LibMemory::CopyMemoryConv(s, 0, noBytes, noBytes, 2);
    std::string name, transform;
    int16_t kind = 7;
    const std::vector<uint8_t> record(80, 0);
    prgNew1::GetBlocksParam(record, 0, name, 0, transform, 0, kind);
    EXPECT_EQ(name, "");
    EXPECT_EQ(kind, 7);
}

} // namespace
