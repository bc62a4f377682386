// Length-prefixed items and byte runs read from any bytes: first from a file
// image in memory, then from the same bytes as a file opened by number. The
// first bytes choose the start position (anywhere in the 32-bit or 64-bit
// range) and the run lengths.
#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    template <class T> T Value()
    {
        T v{};
        uint8_t b[sizeof(T)] = {};
        for (uint8_t& x : b)
            x = Byte();
        std::memcpy(&v, b, sizeof v);
        return v;
    }
};

template <class F> void Try(F f)
{
    try {
        f();
    } catch (const std::exception&) {
        // bad input may end in a clear error (overflow of the position, a short array)
    }
}

// The bytes as a file without touching the disk: a memory file, opened again
// by its /proc path as the routines open files by name.
std::string FileOf(const std::vector<uint8_t>& bytes)
{
    static const int fd = memfd_create("fuzz_lenitems", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0)
        return {};
    if (!bytes.empty() && pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return {};
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const uint8_t mode = in.Byte();
    const int32_t start32 = mode & 1 ? in.Value<int32_t>() : in.Byte();
    const int64_t start64 = mode & 2 ? in.Value<int64_t>() : in.Byte();
    const int32_t runLength = mode & 4 ? in.Value<int32_t>() : in.Byte();
    const std::vector<uint8_t> image(data + in.at, data + size);

    // The image in memory, item after item as the readers of a file image walk it.
    int32_t pos = start32;
    std::string text;
    std::vector<int16_t> dest(64, 0);
    for (int i = 0; i < 64; ++i) {
        const int32_t before = pos;
        Try([&] { LibMemory::ReadLenStrFromLongArr(image, pos, text); });
        if (text.size() > image.size())
            __builtin_trap();
        Try([&] { LibMemory::ReadBytesFromLongArr(image, pos, dest, runLength % 256); });
        if (pos == before || pos < 0 || pos > static_cast<int32_t>(image.size()))
            break; // past the end only the position moves on
    }

    // The same bytes as a file.
    const std::string path = FileOf(image);
    if (path.empty())
        return 0;
    int16_t fn = 0, err = 0;
    LibFileIO::OpenBinary(0, path, fn, err, 1);
    if (err != 0)
        return 0;
    int64_t fpos = start64, at = 0;
    for (int i = 0; i < 64; ++i) {
        const int64_t before = fpos;
        Try([&] { LibFileIO::ReadLenString(fn, fpos, text); });
        Try([&] { LibFileIO::ReadBytesAt(fn, fpos, dest, runLength % 128); });
        if (fpos == before || fpos < 0 || fpos > static_cast<int64_t>(image.size()))
            break; // past the end only the position moves on
    }
    Try([&] { LibFileIO::SeekFile(fn, start64, static_cast<float>(mode % 4), err, at); });
    const LibMath::Settings s{mode & 8 ? 1032 : 1033, false};
    std::vector<uint8_t> block(2 * 256);
    Try([&] { LibFileIO::ReadBlock(s, fn, block, static_cast<int16_t>(runLength % 256), mode & 16 ? 1 : 0); });
    LibFileIO::CloseFile(fn);
    return 0;
}
