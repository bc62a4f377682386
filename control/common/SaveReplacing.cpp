/*
 * Puts new content in place by rename: Save makes the temporary file, hands its path to the
 * caller's writer and then renames it or removes it, and SaveBytes supplies a writer for bytes in
 * memory.
 */
#include "control/common/SaveReplacing.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace SaveReplacing {

bool Save(std::string_view target, const std::function<bool(const std::string& tempPath)>& write)
{
    if (target.empty())
        return false;
    std::string temp = std::string(target) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; the finished file gets the mode a
    // newly created file would have.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old one goes back at once. A mask of 022
    // gives mode 0644.
    umask(mask);
    const bool modeSet = fchmod(fd, 0666 & ~mask) == 0;
    close(fd);
    if (modeSet && write(temp) && std::rename(temp.c_str(), std::string(target).c_str()) == 0)
        return true;
    std::remove(temp.c_str());
    return false;
}

bool SaveBytes(std::string_view target, std::string_view bytes)
{
    return Save(target, [bytes](const std::string& temp) {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the state is tested only afterwards.
        f.close();
        return static_cast<bool>(f);
    });
}

} // namespace SaveReplacing
