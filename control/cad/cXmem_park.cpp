// Parking of a byte run outside its owner: in a heap block, or when no
// block can be had, in a spill file of the control's work folder.
#include "control/cad/cXmem.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"
#include "control/common/cKeloDim.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kParkSlack = 1000;   // a parking block is this much larger than its bytes
constexpr int32_t kMaxSpillFiles = 32767;

// Writes every byte to a new file made exclusively; false (and no file
// left) when it already exists or a write fails.
bool WriteNewSpillFile(const std::string& path, std::span<const uint8_t> bytes, bool& existed)
{
    existed = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        existed = errno == EEXIST;
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

} // namespace

std::string cXmem::SpillPath(int32_t n) const
{
    if (!parts_.KeloDim)
        return {};
    const std::string folder = parts_.KeloDim->sWorkDir();
    if (folder.empty())
        return {};
    return LibFileIO::AddBackslash(folder) + "push" + std::to_string(n) + ".tmp";
}

void cXmem::PushArray(std::span<const uint8_t> bytes, int16_t& where, int32_t& handle, int16_t& erk)
{
    erk = 0;
    where = 0;
    handle = 0;
    // An even run goes to a block while the store is installed; an odd one
    // always to a spill file.
    if (bytes.size() % 2 == 0 && bytes.size() <= static_cast<size_t>(INT32_MAX - kParkSlack - 1)) {
        int32_t h = 0;
        int16_t e = 1;
        openXmem(static_cast<int32_t>(bytes.size()) + kParkSlack, bytes, h, e);
        if (e == 0 && h != 0) {
            handle = h;
            return;
        }
    }
    erk = 1;
    if (spillCount_ >= kMaxSpillFiles)
        return;
    const std::string path = SpillPath(spillCount_ + 1);
    if (path.empty())
        return;
    // An old file of that name is a leftover: it is replaced.
    ::unlink(path.c_str());
    bool existed = false;
    if (!WriteNewSpillFile(path, bytes, existed))
        return;
    ++spillCount_;
    where = 1;
    erk = 0;
}

void cXmem::PopArray(std::span<uint8_t> out, int16_t where, int32_t& handle, int16_t& erk)
{
    erk = 1;
    if (where == 0) {
        auto it = blocks_.find(handle);
        if (it == blocks_.end() || it->second.size() < out.size())
            return;
        if (!out.empty())
            std::memcpy(out.data(), it->second.data(), out.size());
        int16_t e = 0;
        closeXmem(handle, e);
        erk = 0;
        return;
    }
    if (spillCount_ < 1)
        return;
    const std::string path = SpillPath(spillCount_);
    if (path.empty())
        return;
    std::vector<uint8_t> bytes;
    if (!LibMemory::LoadFileBytes(path, bytes)) {
        if (!LibFileIO::FileExists(path))
            --spillCount_; // its file is gone: the place is given up
        return;
    }
    if (bytes.size() < out.size())
        return;
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size());
    ::unlink(path.c_str());
    --spillCount_;
    erk = 0;
}

size_t cXmem::ParkedBytes(int16_t where, int32_t handle)
{
    if (where == 0)
        return BlockSize(handle);
    if (spillCount_ < 1)
        return 0;
    const std::string path = SpillPath(spillCount_);
    int64_t length = 0;
    if (!path.empty())
        LibFileIO::FileLenVar(path, length);
    return length > 0 ? static_cast<size_t>(length) : 0;
}

bool cXmem::PeekArray(std::span<uint8_t> out, int16_t where, int32_t handle)
{
    if (where == 0) {
        auto it = blocks_.find(handle);
        if (it == blocks_.end() || it->second.size() < out.size())
            return false;
        if (!out.empty())
            std::memcpy(out.data(), it->second.data(), out.size());
        return true;
    }
    if (spillCount_ < 1)
        return false;
    const std::string path = SpillPath(spillCount_);
    std::vector<uint8_t> bytes;
    if (path.empty() || !LibMemory::LoadFileBytes(path, bytes) || bytes.size() < out.size())
        return false;
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size());
    return true;
}
