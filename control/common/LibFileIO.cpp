#include "control/common/LibFileIO.h"

#include "control/common/LibGen.h"
#include "control/common/LibMemory.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace LibFileIO {
namespace {

// ---- The process-wide table of numbered files --------------------------------
constexpr int16_t kMaxFileNumber = 511;

struct OpenFile {
    int fd = -1;
    int mode = 0; // 0 read, 1 write, 2 read-write
    int64_t position = 0;
};

std::mutex g_tableMutex;
std::map<int16_t, OpenFile> g_table;

int16_t FreeNumberLocked()
{
    for (int16_t n = 1; n <= kMaxFileNumber; ++n)
        if (!g_table.count(n))
            return n;
    return 0;
}

OpenFile& EntryLocked(int16_t fileNumber)
{
    auto it = g_table.find(fileNumber);
    if (it == g_table.end())
        throw FileError("bad file number " + std::to_string(fileNumber));
    return it->second;
}

// Fills into with the bytes at pos; bytes past the end of the file read as
// 0. Returns how many came from the file.
size_t ReadIntoLocked(OpenFile& f, int64_t pos, std::span<uint8_t> into)
{
    if (f.mode == 1)
        throw FileError("file opened for writing only");
    const size_t count = into.size();
    size_t done = 0;
    while (done < count) {
        const ssize_t r = pread(f.fd, into.data() + done, count - done, static_cast<off_t>(pos) + static_cast<off_t>(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw FileError(std::string("read failed: ") + std::strerror(errno));
        if (r == 0)
            break;
        done += static_cast<size_t>(r);
    }
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(done), into.end(), uint8_t(0));
    return done;
}

// Reads count bytes at pos; bytes past the end of the file read as 0.
std::vector<uint8_t> ReadAtLocked(OpenFile& f, int64_t pos, size_t count, size_t* got = nullptr)
{
    std::vector<uint8_t> buf(count);
    const size_t done = ReadIntoLocked(f, pos, buf);
    if (got)
        *got = done;
    return buf;
}

void WriteAtLocked(OpenFile& f, int64_t pos, const void* data, size_t count)
{
    if (f.mode == 0)
        throw FileError("file opened for reading only");
    size_t done = 0;
    while (done < count) {
        const ssize_t w = pwrite(f.fd, static_cast<const char*>(data) + done, count - done,
                                 static_cast<off_t>(pos) + static_cast<off_t>(done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            throw FileError(std::string("write failed: ") + std::strerror(errno));
        done += static_cast<size_t>(w);
    }
}

int64_t LengthLocked(const OpenFile& f)
{
    struct stat st {};
    if (fstat(f.fd, &st) != 0)
        throw FileError("cannot query file length");
    return st.st_size;
}

// Whether the file at path is open under some number (same device and
// inode). Such a file is never deleted: on the platform the control was
// made for an open file could not be deleted, and callers rely on that.
bool IsOpenLocked(const struct stat& st)
{
    for (const auto& [n, f] : g_table) {
        struct stat o {};
        if (fstat(f.fd, &o) == 0 && o.st_dev == st.st_dev && o.st_ino == st.st_ino)
            return true;
    }
    return false;
}

// ---- Path texts -------------------------------------------------------------------------
bool IsSep(char c) { return c == '/' || c == '\\'; }

std::string Trim(std::string_view s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string Native(std::string_view path)
{
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Names of the files that a folder pattern such as "dir/*.klo" yields,
// without folder, sorted. Letter case is ignored, as the drawing files'
// names come in varying case.
std::vector<std::string> ListPattern(std::string_view pattern)
{
    const std::string p = Native(pattern);
    const size_t slash = p.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    std::vector<std::string> out;
    for (const QString& n : win32::ListFiles(Q(dir), Q(name)))
        out.push_back(n.toStdString());
    return out;
}

std::string FolderOf(const std::string& nativePath)
{
    const size_t slash = nativePath.rfind('/');
    return slash == std::string::npos ? std::string() : nativePath.substr(0, slash + 1);
}

bool PathOpenLocked(const std::string& nativePath)
{
    struct stat st {};
    return stat(nativePath.c_str(), &st) == 0 && IsOpenLocked(st);
}

void UnlinkIfClosed(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    std::lock_guard lock(g_tableMutex);
    if (!IsOpenLocked(st))
        win32::DeleteFile(Q(path));
}

size_t U16(int16_t v) { return static_cast<uint16_t>(v); }

// A position moved past the 64-bit range is the runtime's overflow.
int64_t Advanced(int64_t position, int64_t by)
{
    int64_t r = 0;
    if (__builtin_add_overflow(position, by, &r))
        throw rt::Error(6);
    return r;
}

// Writes bytes at the item position of an open file and leaves both the
// caller's position and the file's own position just past them.
void WriteItemAt(int16_t fileNumber, int64_t& position, std::string_view bytes)
{
    std::lock_guard lock(g_tableMutex);
    OpenFile& f = EntryLocked(fileNumber);
    const int64_t end = Advanced(position, static_cast<int64_t>(bytes.size()));
    WriteAtLocked(f, position, bytes.data(), bytes.size());
    position = end;
    f.position = position;
}

// Reads up to count bytes at pos of a file that may not be open; errors
// are ignored and leave what was read so far (possibly nothing).
std::vector<uint8_t> ReadIgnoringErrorsLocked(int16_t fileNumber, int64_t pos, size_t count)
{
    auto it = g_table.find(fileNumber);
    if (it == g_table.end())
        return {};
    try {
        size_t got = 0;
        std::vector<uint8_t> b = ReadAtLocked(it->second, pos, count, &got);
        b.resize(got);
        return b;
    } catch (const FileError&) {
        return {};
    }
}

void SetFilePosLocked(int16_t fileNumber, int64_t position)
{
    if (auto it = g_table.find(fileNumber); it != g_table.end())
        it->second.position = position;
}

} // namespace

// ---- Existence and folders -----------------------------------------------------

float FileMissing(std::string_view path)
{
    try {
        // The NUL device of a folder: only a last component "NUL" (any case)
        // after a separator, never a folder whose name starts so.
        if (path.size() >= 5 && IsSep(path[path.size() - 4])) {
            std::string last(path.substr(path.size() - 3));
            for (char& c : last)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (last == "NUL")
                return DirExists(path.substr(0, path.size() - 4)) ? 0.0f : 1.0f;
        }
        if (path.find("*.") != std::string_view::npos)
            return ListPattern(path).empty() ? 1.0f : 0.0f;
        // A named pipe, socket or device at the name is no file: a reader
        // that trusts this test would wait on it for ever.
        const std::string native = Native(path);
        struct stat st {};
        if (::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return 1.0f;
        const QString p = Q(native);
        return win32::FileExists(p) || win32::FolderExists(p) ? 0.0f : 1.0f;
    } catch (const std::exception&) {
        return 1.0f; // never an error to the caller: the path counts as missing
    }
}

bool FileExists(std::string_view path) { return !path.empty() && FileMissing(path) == 0; }

bool AllFilesExist(const rt::OneBased<std::string>& paths)
{
    const int32_t n = paths.UBound();
    if (n == 0 || n > 32767)
        return false;
    for (int32_t i = paths.LBound(); i <= n; ++i)
        if (!FileExists(paths[i]))
            return false;
    return true;
}

bool DirExists(std::string_view path)
{
    std::string p = Trim(path);
    if (p.empty())
        return false;
    if (p == "\\" || p == "/")
        return true; // the root folder
    if (IsSep(p.back()))
        p.pop_back();
    if (p.empty())
        return false;
    return win32::FolderExists(Q(Native(p)));
}

void FileLenVar(std::string_view path, int64_t& length)
{
    length = 0;
    if (!FileExists(path))
        return;
    struct stat st {};
    if (stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        length = st.st_size;
}

bool MakeDir(std::string_view path)
{
    std::string p = Trim(path);
    if (!p.empty() && IsSep(p.back()))
        p.pop_back();
    if (!p.empty())
        mkdir(Native(p).c_str(), 0777);
    return DirExists(p);
}

void RemoveDir(std::string_view path)
{
    if (!path.empty())
        rmdir(Native(path).c_str());
}

bool IsOpenFile(std::string_view path)
{
    std::lock_guard lock(g_tableMutex);
    return PathOpenLocked(Native(path));
}

void KillFile(std::string_view path)
{
    if (path.empty())
        return;
    const std::string p = Native(path);
    const std::string folder = FolderOf(p);
    const std::string name = p.substr(folder.size());
    if (name.find_first_of("*?") != std::string::npos) {
        for (const std::string& n : ListPattern(p))
            UnlinkIfClosed(folder + n);
    } else {
        UnlinkIfClosed(p);
    }
}

void CopyFileIfNeeded(std::string_view source, std::string_view target)
{
    if (source == target || FileMissing(source) == 1)
        return;
    if (!win32::CopyFile(Q(Native(source)), Q(Native(target)), true))
        LibGen::Beep();
}

int32_t RenameExtInDir(std::string_view folder, std::string_view extension, std::string_view newExtension)
{
    const std::string f(folder);
    int32_t left = 0;
    for (const std::string& name : ListPattern(f + "*." + std::string(extension))) {
        if (!FileExists(f + name))
            continue;
        const std::string from = Native(AddBackslash(f) + name);
        const std::string to = Native(StripExt3(f + name) + "." + std::string(newExtension));
        if (from == to)
            continue;
        // A file already under the new name stays, as a rename never
        // replaced one: the old file keeps its name and is counted.
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            continue;
        // A file system without that flag: look, then rename.
        struct stat st {};
        if (errno != EINVAL || lstat(to.c_str(), &st) == 0 || std::rename(from.c_str(), to.c_str()) != 0)
            ++left;
    }
    return left;
}

int32_t ListFilesToText(std::string_view pattern, std::string_view listFile)
{
    const std::vector<std::string> names = ListPattern(pattern);
    std::ofstream out(Native(listFile), std::ios::binary | std::ios::trunc);
    if (!out)
        throw FileError("cannot create the list file");
    for (const std::string& n : names)
        out << n << "\r\n";
    out.close();
    if (!out)
        throw FileError("cannot write the list file");
    return static_cast<int32_t>(names.size());
}

void GetFreeFile(int16_t& fileNumber)
{
    std::lock_guard lock(g_tableMutex);
    const int16_t n = FreeNumberLocked();
    if (n == 0)
        throw FileError("too many files open");
    fileNumber = n;
}

// ---- Path texts ---------------------------------------------------------------------

std::string AddBackslash(std::string_view path)
{
    std::string p(path);
    if (!p.empty() && !IsSep(p.back()))
        p += '/';
    return p;
}

std::string RemoveBackslash(std::string_view path)
{
    std::string p(path);
    if (!p.empty() && IsSep(p.back()))
        p.pop_back();
    return p;
}

std::string StripExt3(std::string_view name)
{
    const std::string t = Trim(name);
    if (t.find('.') != std::string::npos && t.size() >= 6 && t[t.size() - 4] == '.')
        return t.substr(0, t.size() - 4);
    return t;
}

std::string FileBaseName(std::string_view path)
{
    std::string t = Trim(path);
    const size_t sep = t.find_last_of("/\\");
    if (sep != std::string::npos)
        t = t.substr(sep + 1);
    const size_t dot = t.rfind('.');
    if (dot == std::string::npos)
        return t;
    return dot == 0 ? std::string() : t.substr(0, dot);
}

std::vector<std::string_view> TextLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

std::string BreaksAsBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// ---- Opening, positioning, closing ------------------------------------------------

void OpenBinary(float mode, std::string_view path, int16_t& fileNumber, int16_t& errorFlag, float keep)
{
    if (path.empty()) {
        errorFlag = 1;
        return;
    }
    const int32_t m = rt::CLng(mode); // a mode beyond the 32-bit range: the runtime's overflow
    // keep 0 starts a new, empty file; a file opened for reading is never
    // deleted, so a read of a missing file fails instead.
    const bool truncate = keep == 0 && m != 0;
    std::lock_guard lock(g_tableMutex);
    const int16_t n = FreeNumberLocked();
    if (n == 0) {
        errorFlag = 1;
        return;
    }
    if (m < 0 || m > 2) {
        fileNumber = n;
        return;
    }
    const std::string p = Native(path);
    // Not blocking, so that a named pipe at the name is refused below
    // instead of waiting for its other end.
    int flags = O_CLOEXEC | O_NONBLOCK | (m == 0 ? O_RDONLY : m == 1 ? O_WRONLY | O_CREAT : O_RDWR | O_CREAT);
    // Starting afresh deletes the old file; a file open under another
    // number is never deleted, so it is then opened with its content.
    if (truncate && !PathOpenLocked(p))
        flags |= O_TRUNC;
    const int fd = open(p.c_str(), flags, 0666);
    if (fd < 0) {
        errorFlag = 1;
        return;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        errorFlag = 1;
        return;
    }
    g_table[n] = OpenFile{fd, m, 0};
    fileNumber = n;
}

void SeekFile(int16_t fileNumber, int64_t offset, float origin, int16_t& errorFlag, int64_t& position)
{
    const int32_t o = rt::CLng(origin); // an origin beyond the 32-bit range: the runtime's overflow
    std::lock_guard lock(g_tableMutex);
    auto it = g_table.find(fileNumber);
    if (it == g_table.end()) {
        errorFlag = 1;
        return;
    }
    OpenFile& f = it->second;
    try {
        int64_t target = f.position;
        bool move = true;
        if (o == 0) {
            target = offset;
        } else if (o == 1 || o == 2) {
            const bool overflow = o == 1 ? __builtin_add_overflow(f.position, offset, &target)
                                         : __builtin_sub_overflow(LengthLocked(f), offset, &target);
            if (overflow) {
                errorFlag = 1; // no such position: the seek fails
                move = false;
            } else if (target == -1) {
                move = false; // one before the start: stays where it is
            }
        } else {
            move = false;
        }
        if (move) {
            if (target < 0)
                errorFlag = 1;
            else
                f.position = target;
        }
    } catch (const FileError&) {
        errorFlag = 1;
    }
    position = f.position;
}

void GetFilePos(int16_t fileNumber, int64_t& position)
{
    int16_t err = 0;
    SeekFile(fileNumber, 0, 1, err, position);
}

void OpenFileLength(int16_t fileNumber, int64_t& length)
{
    int16_t err = 0;
    int64_t here = 0, back = 0;
    GetFilePos(fileNumber, here);
    SeekFile(fileNumber, 0, 2, err, length);
    SeekFile(fileNumber, here, 0, err, back);
}

void CloseFile(int16_t fileNumber)
{
    std::lock_guard lock(g_tableMutex);
    auto it = g_table.find(fileNumber);
    if (it == g_table.end())
        return;
    close(it->second.fd);
    g_table.erase(it);
}

// ---- Blocks ----------------------------------------------------------------------------

void ReadBlock(const LibMath::Settings& s, int16_t fileNumber, std::span<uint8_t> memory, int16_t count, int16_t widen)
{
    if (fileNumber == 0 || count == 0)
        return;
    const size_t n = U16(count);
    if (widen != 1 && memory.size() >= n) {
        // A plain copy into room enough: straight from the file, no copy
        // in between.
        std::lock_guard lock(g_tableMutex);
        OpenFile& f = EntryLocked(fileNumber);
        ReadIntoLocked(f, f.position, memory.first(n));
        f.position += static_cast<int64_t>(n);
        return;
    }
    std::vector<uint8_t> buf;
    {
        std::lock_guard lock(g_tableMutex);
        OpenFile& f = EntryLocked(fileNumber);
        buf = ReadAtLocked(f, f.position, n);
        f.position += static_cast<int64_t>(n);
    }
    LibMemory::CopyMemoryConv(s, count, buf, memory, widen == 1 ? 2 : 0);
}

void ReadToMemory(const LibMath::Settings& s, int16_t fileNumber, std::span<uint8_t> memory, int16_t count, int32_t,
                  int16_t widen)
{
    ReadBlock(s, fileNumber, memory, count, widen);
}

void WriteBlock(const LibMath::Settings& s, int16_t fileNumber, std::span<const uint8_t> memory, int16_t count,
                int16_t narrow)
{
    if (fileNumber == 0 || count == 0)
        return;
    const size_t n = U16(count);
    std::vector<uint8_t> buf;
    const uint8_t* bytes = memory.data();
    if (narrow == 1 || memory.size() < n) {
        // Narrowed through the code page (or refused, too short) in a copy;
        // bytes written as they are need none.
        buf.resize(n);
        LibMemory::CopyMemoryConv(s, count, memory, buf, narrow == 1 ? 1 : 0);
        bytes = buf.data();
    }
    std::lock_guard lock(g_tableMutex);
    OpenFile& f = EntryLocked(fileNumber);
    WriteAtLocked(f, f.position, bytes, n);
    f.position += static_cast<int64_t>(n);
}

void WriteFromMemory(const LibMath::Settings& s, int16_t fileNumber, std::span<const uint8_t> memory, int16_t count,
                     int32_t, int16_t narrow)
{
    WriteBlock(s, fileNumber, memory, count, narrow);
}

void ReadBlockAt(const LibMath::Settings& s, int16_t fileNumber, int64_t position, int16_t& errorFlag,
                 std::span<uint8_t> memory, int16_t count, int16_t widen)
{
    int64_t at = 0;
    SeekFile(fileNumber, position, 0, errorFlag, at);
    ReadBlock(s, fileNumber, memory, count, widen);
}

void WriteBlockAt(const LibMath::Settings& s, int16_t fileNumber, int64_t position, int16_t& errorFlag,
                  std::span<const uint8_t> memory, int16_t count, int16_t narrow)
{
    int64_t at = 0;
    SeekFile(fileNumber, position, 0, errorFlag, at);
    WriteBlock(s, fileNumber, memory, count, narrow);
}

// ---- Items at a position ---------------------------------------------------------------

void ReadLenString(int16_t fileNumber, int64_t& position, std::string& text)
{
    Advanced(position, 2); // a length field at the end of the range is the caller's error
    text.clear();
    std::lock_guard lock(g_tableMutex);
    std::vector<uint8_t> lenBytes = ReadIgnoringErrorsLocked(fileNumber, position, 2);
    lenBytes.resize(2, 0); // missing length bytes read as 0
    const int16_t len = LibMath::Bin2ToInt(std::string_view(reinterpret_cast<char*>(lenBytes.data()), 2));
    if (len - 2 <= 0) {
        position += 2;
    } else {
        const int64_t end = Advanced(position, len);
        const auto b = ReadIgnoringErrorsLocked(fileNumber, position + 2, static_cast<size_t>(len - 2));
        text.assign(reinterpret_cast<const char*>(b.data()), b.size()); // a cut item reads short
        position = end;
    }
    SetFilePosLocked(fileNumber, position);
}

void WriteLenString(int16_t fileNumber, int64_t& position, std::string& text)
{
    // The length field counts its own two bytes and is a signed 16-bit value.
    if (text.size() + 2 > 32767)
        throw std::overflow_error("WriteLenString: text too long for a length-prefixed item");
    WriteItemAt(fileNumber, position, LibMath::IntToBin2(static_cast<int16_t>(text.size() + 2)) + text);
    text.clear();
}

void WriteStrAt(int16_t fileNumber, int64_t& position, std::string_view text)
{
    if (!text.empty())
        WriteItemAt(fileNumber, position, text);
}

void ReadBytesAt(int16_t fileNumber, int64_t& position, std::vector<int16_t>& arr, int32_t count)
{
    if (count <= 0)
        return;
    auto dest = LibMemory::BytesOf(arr);
    if (static_cast<size_t>(count) > dest.size())
        throw std::out_of_range("ReadBytesAt: array smaller than the count");
    const int64_t end = Advanced(position, count);
    std::lock_guard lock(g_tableMutex);
    const auto b = ReadIgnoringErrorsLocked(fileNumber, position, static_cast<size_t>(count));
    std::copy(b.begin(), b.end(), dest.begin());
    position = end;
    SetFilePosLocked(fileNumber, position);
}

void WriteRecordBlock(int16_t fileNumber, int64_t& position, const std::vector<int16_t>& arr, int32_t first,
                      int32_t last)
{
    const int64_t n = static_cast<int64_t>(last) - first + 1;
    if (n < 0 || n > 65535)
        throw std::out_of_range("WriteRecordBlock: bad byte range");
    const auto src = LibMemory::BytesOf(arr);
    if (n > 0 && (first < 1 || static_cast<size_t>(last) > src.size()))
        throw std::out_of_range("WriteRecordBlock: byte range outside the array");
    std::string block = LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(n));
    if (n > 0)
        block.append(reinterpret_cast<const char*>(src.data()) + first - 1, static_cast<size_t>(n));
    WriteItemAt(fileNumber, position, block);
}

// ---- Whole files ----------------------------------------------------------------------

void SaveIntArrayBytes(std::string_view path, const std::vector<int16_t>& arr, int32_t count)
{
    const auto src = LibMemory::BytesOf(arr);
    if (count < 0 || static_cast<size_t>(count) > src.size())
        throw std::out_of_range("SaveIntArrayBytes: count beyond the array");
    int16_t fn = 0, err = 0;
    OpenBinary(1, path, fn, err, 0);
    if (err)
        throw FileError("cannot create " + std::string(path));
    try {
        std::lock_guard lock(g_tableMutex);
        WriteAtLocked(EntryLocked(fn), 0, src.data(), static_cast<size_t>(count));
    } catch (...) {
        CloseFile(fn);
        throw;
    }
    CloseFile(fn);
}

void LoadIntArrayBytes(std::string_view path, std::vector<int16_t>& arr, int32_t count)
{
    auto dest = LibMemory::BytesOf(arr);
    if (count < 0 || static_cast<size_t>(count) > dest.size())
        throw std::out_of_range("LoadIntArrayBytes: count beyond the array");
    int16_t fn = 0, err = 0;
    OpenBinary(0, path, fn, err, 1); // a missing file is an error, not created
    if (err)
        throw FileError("cannot open " + std::string(path));
    try {
        std::lock_guard lock(g_tableMutex);
        const auto b = ReadAtLocked(EntryLocked(fn), 0, static_cast<size_t>(count));
        std::copy(b.begin(), b.end(), dest.begin());
    } catch (...) {
        CloseFile(fn);
        throw;
    }
    CloseFile(fn);
}

// ---- Record tables ----------------------------------------------------------------------

void PutRecordText(std::vector<int16_t>& table, float recordLength, float record, std::string_view text)
{
    LibMemory::PutStrInIntArr(table, (record - 1) * recordLength + 1, recordLength, text);
}

void FillRecord(std::vector<int16_t>& table, float recordLength, float record, float characterCode)
{
    // The record length narrows to 16 bits on the way (at most 65535 bytes);
    // what cannot is the runtime's overflow, a negative length its error 5.
    const int32_t length = rt::CLng(recordLength);
    if (length < 0)
        throw rt::Error(5);
    if (length > 65535)
        throw rt::Error(6);
    const std::string ch = LibMath::ChrCP(rt::CLng(characterCode));
    PutRecordText(table, recordLength, record, std::string(static_cast<size_t>(length), ch[0]));
}

void ReadRecordText(const std::vector<int16_t>& table, float recordLength, float record, std::string& text)
{
    LibMemory::GetStrFromIntArr(table, (record - 1) * recordLength + 1, recordLength, text);
}

void FindRecordByField(const std::vector<int16_t>& table, float recordLength, float fieldOffset,
                       std::string_view text, std::string& recordText, float& record)
{
    const float R = recordLength, f = fieldOffset;
    if (f > R) {
        LibGen::Beep();
        return;
    }
    const auto m = static_cast<float>(text.size());
    const float B = 2.0f * static_cast<float>(LibGen::SafeUBoundInt(table));
    const auto bytes = LibMemory::BytesOf(table).first(static_cast<size_t>(B));
    const std::span<const uint8_t> pattern(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    float s = (record - 1) * R + f;
    for (;;) {
        if (s + m - 1 > B || !(s >= 1)) {
            record = -1;
            return;
        }
        int32_t p = static_cast<int32_t>(s);
        LibMemory::InStrMem(p, pattern, bytes);
        if (p == 0) {
            record = -1;
            return;
        }
        float rec = 0, offset = 0;
        LibMath::CeilQuotient(static_cast<float>(p), R, rec);
        LibMath::ModOrDivisor(static_cast<float>(p), R, offset);
        if (offset == f) {
            record = rec;
            ReadRecordText(table, R, rec, recordText);
            return;
        }
        s = static_cast<float>(p) + 1;
    }
}

} // namespace LibFileIO
