/*
 * Moves raw bytes between strings, integer arrays, record images and files, with the arrays viewed
 * as byte spans through BytesOf. Signed 16-bit offsets and real positions are first turned into
 * unsigned 16-bit ones, and Need then checks the range before the copies made here. The two record
 * readers clip their source through Available instead and move the caller's position on, so that
 * calls can follow one another along an image. Word, byte, fill and search requests are handed on
 * to qnLib32. Both savers end in WriteBytesAndClose, which uses up the descriptor it is given.
 */
#include "control/common/LibMemory.h"

#include "platform/runtime/CodePage.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/qnLib32.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Services.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LibMemory {
namespace {

// Keeps the low 16 bits as an unsigned value, so a signed 16-bit offset can reach 65535: -32768
// becomes 32768 and -1 becomes 65535.
size_t U16(int32_t v) { return static_cast<uint16_t>(v); }

void Need(size_t available, size_t offset, size_t count, const char* what)
{
    // The offset is tested first so that the subtraction cannot wrap below zero. With 10 bytes,
    // offset 8 and count 3, 3 > 2 throws; offset 10 with count 0 passes.
    if (offset > available || count > available - offset)
        throw std::out_of_range(std::string(what) + ": outside the buffer");
}

// A 1-based position / count given as a real, narrowed to unsigned 16 bits.
size_t Narrow(float v) { return U16(LibMath::SingleToInt16Wrap(v)); }

// Overwrites n bytes in place from the 1-based byte p on; the buffer never grows and the bytes
// around the range stay.
void PutStr(std::span<uint8_t> buf, float p, float n, std::string_view text)
{
    // A count longer than the text writes nothing at all, rather than a shortened or padded text.
    if (n > static_cast<float>(text.size()))
        return;
    const size_t offset = U16(LibMath::SingleToInt16Wrap(p - 1));
    const size_t count = Narrow(n);
    Need(buf.size(), offset, count, "PutStr");
    std::copy_n(text.data(), count, buf.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Replaces text with n raw bytes from the 1-based byte p on; zero bytes are kept and no code page
// is applied.
void GetStr(std::span<const uint8_t> buf, float p, float n, std::string& text)
{
    // A zero count returns before the position is looked at, so p may then hold any value.
    if (n == 0) {
        text.clear();
        return;
    }
    const size_t offset = U16(LibMath::SingleToInt16Wrap(p - 1));
    const size_t count = Narrow(n);
    Need(buf.size(), offset, count, "GetStr");
    text.assign(reinterpret_cast<const char*>(buf.data()) + offset, count);
}

} // namespace

// These are views, not copies: writing through one changes the array, and resizing the array can
// leave it dangling. Elements appear in the host's byte order.
std::span<uint8_t> BytesOf(std::vector<int16_t>& arr) { return {reinterpret_cast<uint8_t*>(arr.data()), arr.size() * 2}; }
std::span<const uint8_t> BytesOf(const std::vector<int16_t>& arr) { return {reinterpret_cast<const uint8_t*>(arr.data()), arr.size() * 2}; }
std::span<uint8_t> BytesOf(std::vector<int32_t>& arr) { return {reinterpret_cast<uint8_t*>(arr.data()), arr.size() * 4}; }
std::span<const uint8_t> BytesOf(const std::vector<int32_t>& arr) { return {reinterpret_cast<const uint8_t*>(arr.data()), arr.size() * 4}; }

void SplitAddress(int32_t value, int16_t& high, int16_t& low) { LibMath::SplitLongWords(value, high, low); }

void SetAddressWords(int16_t& high, int16_t& low, int32_t value) { LibMath::SplitLongWords(value, high, low); }

// The result is the rest of the buffer from the offset on. An offset equal to the size is allowed
// and gives an empty span.
std::span<uint8_t> AddWordOffset(std::span<uint8_t> base, int16_t offset)
{
    Need(base.size(), U16(offset), 0, "AddWordOffset");
    return base.subspan(U16(offset));
}

std::span<uint8_t> AddLongOffset(std::span<uint8_t> base, int32_t offset)
{
    // A negative offset has to be refused before the cast to size_t, which would turn it into a
    // huge positive one.
    if (offset < 0)
        throw std::out_of_range("AddLongOffset: before the buffer");
    Need(base.size(), static_cast<size_t>(offset), 0, "AddLongOffset");
    return base.subspan(static_cast<size_t>(offset));
}

// Mode 0 copies count bytes and mode 3 copies count two-byte units unchanged. Mode 1 narrows count
// two-byte units to code-page bytes, and mode 2 widens count code-page bytes to two-byte units.
// Any other mode does nothing. The count is read as unsigned, so -1 means 65535.
void CopyMemoryConv(const LibMath::Settings& s, int16_t count, std::span<const uint8_t> source,
                    std::span<uint8_t> destination, int16_t mode)
{
    const size_t n = U16(count);
    switch (mode) {
    case 0:
    case 3: {
        const size_t bytes = mode == 0 ? n : 2 * n;
        Need(source.size(), 0, bytes, "CopyMemoryConv source");
        Need(destination.size(), 0, bytes, "CopyMemoryConv destination");
        // Empty spans may carry a null pointer, which memmove must not get even for zero bytes.
        // memmove also allows the two ranges to overlap.
        if (bytes > 0)
            std::memmove(destination.data(), source.data(), bytes);
        break;
    }
    case 1: {
        Need(source.size(), 0, 2 * n, "CopyMemoryConv source");
        Need(destination.size(), 0, n, "CopyMemoryConv destination");
        const rt::CodePage& cp = rt::CodePage::Get(LibMath::CodePageOf(s));
        std::vector<uint8_t> tmp(n);
        // Units are stored low byte first: the bytes 0x41, 0x00 form 0x0041.
        for (size_t i = 0; i < n; ++i)
            tmp[i] = cp.ToByte(static_cast<char32_t>(source[2 * i] | source[2 * i + 1] << 8));
        std::copy(tmp.begin(), tmp.end(), destination.begin());
        break;
    }
    case 2: {
        Need(source.size(), 0, n, "CopyMemoryConv source");
        Need(destination.size(), 0, 2 * n, "CopyMemoryConv destination");
        const rt::CodePage& cp = rt::CodePage::Get(LibMath::CodePageOf(s));
        // Converting through a scratch buffer keeps overlapping spans correct: written directly in
        // place, the first unit would overwrite source byte 1 before it was read.
        std::vector<uint8_t> tmp(2 * n);
        for (size_t i = 0; i < n; ++i) {
            const char32_t c = cp.ToChar(source[i]);
            tmp[2 * i] = static_cast<uint8_t>(c & 0xFF);
            tmp[2 * i + 1] = static_cast<uint8_t>(c >> 8);
        }
        std::copy(tmp.begin(), tmp.end(), destination.begin());
        break;
    }
    default:
        break;
    }
}

// In these four, p and n count bytes, not elements: in an array of longs, p = 5 is the first byte
// of the second element.
void PutStrInLongArr(std::vector<int32_t>& arr, float p, float n, std::string_view text) { PutStr(BytesOf(arr), p, n, text); }
void PutStrInIntArr(std::vector<int16_t>& arr, float p, float n, std::string_view text) { PutStr(BytesOf(arr), p, n, text); }
void GetStrFromLongArr(const std::vector<int32_t>& arr, float p, float n, std::string& text) { GetStr(BytesOf(arr), p, n, text); }
void GetStrFromIntArr(const std::vector<int16_t>& arr, float p, float n, std::string& text) { GetStr(BytesOf(arr), p, n, text); }

namespace {
// At most count bytes of the image from the 0-based position on; what lies
// outside the image is left out.
std::span<const uint8_t> Available(std::span<const uint8_t> bytes, int32_t position, size_t count)
{
    if (position < 0 || static_cast<size_t>(position) >= bytes.size())
        return {};
    const auto from = static_cast<size_t>(position);
    // Clips the count to what is left: with 10 bytes, position 8 and count 5, two bytes come back.
    return bytes.subspan(from, std::min(count, bytes.size() - from));
}
} // namespace

namespace {
// A position moved past the 32-bit range is the runtime's overflow.
void Advance(int32_t& position, int32_t by)
{
    // The builtin stores the wrapped sum even when it reports overflow, so a caller that needs its
    // position intact on an error must pass a copy.
    if (__builtin_add_overflow(position, by, &position))
        throw rt::Error(6);
}
} // namespace

// A record is a two-byte length, low byte first, followed by the text; the length counts its own
// two bytes. The bytes 7, 0 and "Hello" give a body of 5 and move position on by 7.
void ReadLenStrFromLongArr(std::span<const uint8_t> bytes, int32_t& position, std::string& text)
{
    // Errors inside this reader are ignored and it goes on: a position that
    // cannot move past the 32-bit end stays where it is, and what lies
    // outside the image reads as nothing.
    text.clear();
    const auto lenBytes = Available(bytes, position, 2);
    // The cast makes lengths from 32768 up negative; like lengths 0 to 2 they give an empty text,
    // and only the length field is skipped.
    const auto len = static_cast<int16_t>((lenBytes.size() > 0 ? lenBytes[0] : 0) |
                                          (lenBytes.size() > 1 ? lenBytes[1] : 0) << 8);
    if (position > INT32_MAX - 2)
        return;
    position += 2;
    const int body = len - 2;
    if (body <= 0)
        return;
    const auto b = Available(bytes, position, static_cast<size_t>(body));
    text.assign(reinterpret_cast<const char*>(b.data()), b.size());
    // The full stated body is skipped even when the image ended early and text got fewer bytes.
    if (position <= INT32_MAX - body)
        position += body;
}

// Copies count bytes into dest, which must already be large enough: 5 bytes need three elements.
// Where the image ends early, the rest of dest keeps its old content, yet position still advances
// by count.
void ReadBytesFromLongArr(std::span<const uint8_t> bytes, int32_t& position, std::vector<int16_t>& dest,
                          int32_t count)
{
    if (count <= 0)
        return;
    // The new position is worked out in a copy and stored last, so an overflow or a dest that is
    // too small throws with position and dest unchanged.
    int32_t end = position;
    Advance(end, count);
    auto out = BytesOf(dest);
    Need(out.size(), 0, static_cast<size_t>(count), "ReadBytesFromLongArr destination");
    const auto b = Available(bytes, position, static_cast<size_t>(count));
    std::copy(b.begin(), b.end(), out.begin());
    position = end;
}

void HasValue(int32_t& position, int32_t count, std::span<const uint8_t> buf, int16_t& found)
{
    qnLib32::HasValueC(position, count, buf, found);
}

void WordGetMidArr(std::span<const uint8_t> buf, int16_t offset, int16_t& result)
{
    qnLib32::WordGetMidArrC(buf, static_cast<int32_t>(U16(offset)), result);
}

// The word at offset is the high half and the one two bytes on the low half, so words reading 1
// and 2 give 65538.
void LongGetMidArr(std::span<const uint8_t> buf, int16_t offset, int32_t& result)
{
    int16_t high = 0, low = 0;
    WordGetMidArr(buf, offset, high);
    // The sum is made unsigned and cast back: 32766 + 2 becomes -32768, which WordGetMidArr reads
    // as 32768 again.
    WordGetMidArr(buf, static_cast<int16_t>(U16(offset) + 2), low);
    LibMath::JoinLongWords(high, low, result);
}

void ByteGetMidArr(std::span<const uint8_t> buf, int16_t offset, int16_t& result)
{
    qnLib32::ByteGetMidArrC(buf, static_cast<int32_t>(U16(offset)), result);
}

void BytePutMidArr(std::span<uint8_t> buf, int16_t offset, int16_t value)
{
    qnLib32::BytePutMidArrC(buf, static_cast<int32_t>(U16(offset)), value);
}

void ResetDrawPos(std::span<uint8_t> page, int16_t statusByte, int16_t value)
{
    qnLib32::ResetDrawPosC(page, statusByte, value);
}

void FilChar(int32_t count, int16_t offset, std::span<uint8_t> buf, int16_t characterCode)
{
    qnLib32::FilCharC(count, static_cast<int32_t>(U16(offset)), buf, characterCode);
}

void InStrMem(int32_t& position, std::span<const uint8_t> pattern, std::span<const uint8_t> buffer)
{
    qnLib32::InstrC(position, pattern, buffer);
}

namespace {

// Every byte through the descriptor, then closed; false on any failure (a
// delayed write error shows at the close).
bool WriteBytesAndClose(int fd, const std::vector<uint8_t>& bytes)
{
    // The descriptor belongs to this function from here on; callers must not close it, whatever
    // the result.
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        // One write may take only part of the data, so the loop goes on from where it stopped. An
        // interrupted call is repeated with nothing advanced.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes 0 bytes counts as a failure, otherwise the loop could spin forever.
        ok = n > 0;
        if (ok) {
            data += n;
            left -= size_t(n);
        }
    }
    // close stands first so that it runs even when ok is already false.
    return ::close(fd) == 0 && ok;
}

} // namespace

bool SaveBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (LibFileIO::IsOpenFile(path))
        return false; // an open file cannot be replaced: that is a failure here
    // A new file is made with O_EXCL; an existing one is written in place,
    // never deleted and made again by its name, which another process could
    // take in between. A link at the name is not followed, and a name that is
    // no plain file is refused.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        struct stat named {};
        // Only an existing name leads on to the second open. lstat describes a link itself rather
        // than its target, so a link fails the regular-file test.
        if (errno != EEXIST || ::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
            return false;
        // O_TRUNC is left out on purpose: nothing may be emptied until the opened file is known to
        // be the one examined.
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat opened {};
        // Matching device and inode show that the name was not given to another file between lstat
        // and open. ftruncate comes last, so it runs only after these tests pass.
        if (::fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino ||
            ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return false;
        }
    }
    return WriteBytesAndClose(fd, bytes);
}

// Returns the path of the written file, or an empty string on failure.
std::string SaveBytesToTempFile(std::string_view prefix, std::string& folder, const std::vector<uint8_t>& bytes)
{
    std::string path;
    const int fd = LibGen::CreateTempFile(prefix, folder, path);
    if (fd < 0)
        return {};
    // The descriptor is already closed here; removing the name keeps a half-written file from
    // staying behind.
    if (!WriteBytesAndClose(fd, bytes)) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

// An empty file counts as a failure, and bytes is replaced only after the whole file has been
// read.
bool LoadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    // With an error code passed, a failing file query gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    // Opening at the end lets tellg report the size; the read then has to go back to the start.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return false;
    const std::streamoff len = f.tellg();
    if (len <= 0)
        return false;
    std::vector<uint8_t> data(static_cast<size_t>(len));
    f.seekg(0);
    if (!f.read(reinterpret_cast<char*>(data.data()), len))
        return false;
    bytes = std::move(data);
    return true;
}

// The top byte decides: 0 to 2 return the value unchanged, 0x80 marks a system colour index,
// anything else gives -1. The second argument is ignored.
int32_t TranslateColor(int32_t colour, int32_t)
{
    // Unsigned, so that the shift yields 0x80 rather than a sign-extended negative number.
    const uint32_t c = static_cast<uint32_t>(colour);
    switch (c >> 24) {
    case 0x00: case 0x01: case 0x02: return colour;
    case 0x80: {
        const int index = static_cast<int>(c & 0xFFFF);
        // Bits 16 to 23 must be clear: 0x80000005 looks up system colour 5, while 0x80010005 gives
        // -1.
        return (c & 0x00FF0000) == 0 && win32::IsSysColorIndex(index)
                   ? static_cast<int32_t>(win32::GetSysColor(index)) : -1;
    }
    default: return -1;
    }
}

} // namespace LibMemory
