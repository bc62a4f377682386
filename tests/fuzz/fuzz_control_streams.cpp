// The section payloads of the keyed store and the handle streams read from
// any bytes, in memory and from a file opened by number: a read either fails
// or takes exactly the bytes it reports, what it loaded saves again, and the
// same payload cut short fails.
#include "control/common/LibFileIO.h"
#include "control/common/cByteStream.h"
#include "control/common/cMemStream.h"
#include "control/common/cStrStream.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

std::string FileOf(std::string_view bytes)
{
    static const int fd = memfd_create("fuzz_streams", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0)
        return {};
    if (!bytes.empty() && pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return {};
    return "/proc/self/fd/" + std::to_string(fd);
}

std::vector<int32_t> AllRows(int32_t n)
{
    std::vector<int32_t> h{0};
    for (int32_t i = 1; i <= n; ++i)
        h.push_back(i);
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int which = data[0] % 3;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t used = 0;
    std::string again;
    bool loaded = false;
    if (which == 0) {
        cMemStream m;
        loaded = m.LoadPayload(bytes, used);
        if (loaded && (!m.SavePayload(again) || again.size() > used))
            __builtin_trap(); // every entry read is a byte array and saves again
    } else if (which == 1) {
        cStrStream s;
        loaded = s.LoadPayload(bytes, used);
        if (loaded && !s.SavePayload(AllRows(s.MaxItems()), again))
            __builtin_trap();
    } else {
        cByteStream b;
        loaded = b.LoadPayload(bytes, used);
        if (loaded && !b.SavePayload(AllRows(b.MaxItems()), again))
            __builtin_trap();
    }
    if (loaded && used > bytes.size())
        __builtin_trap();
    // The same payload cut short never loads.
    if (loaded && used > 0) {
        const std::string_view cut = bytes.substr(0, used - 1);
        size_t u = 0;
        const bool cutLoads = which == 0 ? cMemStream().LoadPayload(cut, u)
                           : which == 1 ? cStrStream().LoadPayload(cut, u)
                                        : cByteStream().LoadPayload(cut, u);
        if (cutLoads)
            __builtin_trap();
    }

    // The same bytes through a numbered file, from a position the first byte picks.
    const std::string path = FileOf(bytes);
    if (path.empty())
        return 0;
    int16_t fn = 0, err = 0;
    LibFileIO::OpenBinary(0, path, fn, err, 1);
    if (err != 0)
        return 0;
    int64_t at = 0;
    LibFileIO::SeekFile(fn, data[0] / 3 % 8, 0, err, at);
    if (which == 0)
        cMemStream().LoadData(fn);
    else if (which == 1)
        cStrStream().LoadData(fn);
    else
        cByteStream().LoadData(fn);
    LibFileIO::CloseFile(fn);
    return 0;
}
