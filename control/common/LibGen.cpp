/*
 * Helpers for texts, hexadecimal dumps, array bounds, temporary files and calls to the host's user
 * interface. Upper-casing and the hexadecimal texts take the code page from the settings passed in
 * and go through Unicode. The state shared between calls is the three host handlers: the setters
 * store them under one mutex, and Beep, AskYesNo and ShowMessage copy their handler out under it
 * and call the copy after letting it go.
 */
#include "control/common/LibGen.h"

#include "platform/runtime/CodePage.h"
#include "control/common/LibFileIO.h"
#include "control/common/qnLib32.h"
#include "platform/runtime/Runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace LibGen {
namespace {

// Guards the three handlers below. It is not recursive, so it must not be held while a handler
// runs: a handler that showed a message or installed another handler would block itself.
std::mutex g_uiMutex;
std::function<void()> g_beep;
std::function<bool(const std::string&, const std::string&)> g_ask;
std::function<void(const std::string&, const std::string&, int32_t)> g_message;

// Upper case of one character, for the Latin and Greek letters the code
// pages hold.
char32_t Upper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    // U+00F7 is the division sign and has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    // This capital lies outside the Latin-1 block, so the distance of 32 does not serve.
    if (c == 0xFF)
        return 0x178;
    if (c == 0x153 || c == 0x161 || c == 0x17E)
        return c - 1;
    // Final sigma is kept out because 32 less gives U+03A2, which is no letter; the switch sends
    // it to the ordinary capital sigma.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 32;
    // The accented Greek vowels lie at no common distance from their capitals: U+03AC is 38 above
    // its own, U+03AD 37.
    switch (c) {
    case 0x3C2: return 0x3A3;
    case 0x3AC: return 0x386;
    case 0x3AD: return 0x388;
    case 0x3AE: return 0x389;
    case 0x3AF: return 0x38A;
    case 0x3CA: return 0x3AA;
    case 0x3CB: return 0x3AB;
    case 0x3CC: return 0x38C;
    case 0x3CD: return 0x38E;
    case 0x3CE: return 0x38F;
    default: return c;
    }
}

void AppendHexByte(std::string& out, uint8_t b)
{
    static const char* d = "0123456789ABCDEF";
    out += d[b >> 4];
    out += d[b & 15];
}

// An empty vector and one with element 0 alone both give 0, so a loop from 1 to the bound runs
// over nothing in either case.
int32_t UBound(size_t size) { return size == 0 ? 0 : static_cast<int32_t>(size - 1); }

} // namespace

// ---- Texts ------------------------------------------------------------------

void PadOrCut(std::string& text, float n, float characterCode)
{
    // Length and code convert as the runtime's CLng (overflow: error 6); a
    // negative length is its error 5.
    const int32_t length = rt::CLng(n);
    if (length < 0)
        throw rt::Error(5);
    // Code 0 stands for a full stop: "abc" with length 5 becomes "abc..", with length 2 "ab".
    // ChrCP throws for a code outside 0 to 255 before the text is touched, even when the text
    // would only be cut.
    const int32_t code = characterCode == 0 ? 46 : rt::CLng(characterCode);
    const std::string ch = LibMath::ChrCP(code);
    const auto len = static_cast<size_t>(length);
    if (len >= text.size())
        text.append(len - text.size(), ch[0]);
    else
        text.resize(len);
}

void CountOccurrences(std::string_view text, std::string_view search, float& count)
{
    count = 0;
    if (text.empty() || search.empty())
        return;
    // The search goes on behind the whole match, so matches do not overlap: "aa" is found twice in
    // "aaaa". An empty search text would match without moving on, hence the test above.
    for (size_t p = text.find(search); p != std::string_view::npos; p = text.find(search, p + search.size()))
        count += 1;
}

void ReplaceChar(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty() || replacement.empty())
        return;
    // Only the first character of a match is overwritten, so the length stays. The search resumes
    // one character on and may find an overlapping match: "aaa" with "aa" and "b" becomes "bba".
    for (size_t p = text.find(search); p != std::string::npos; p = text.find(search, p + 1))
        text[p] = replacement[0];
}

std::string UCaseInPlace(const LibMath::Settings& s, std::string& text)
{
    const rt::CodePage& cp = rt::CodePage::Get(LibMath::CodePageOf(s));
    // One byte gives one byte, so the length cannot change.
    for (char& ch : text)
        ch = static_cast<char>(cp.ToByte(Upper(cp.ToChar(static_cast<uint8_t>(ch)))));
    return text;
}

// Parts go to elements 1 to k, and k is returned. "a,b" and "a,b," both give 2, since a separator
// at the end closes the last part and opens no new one; ",," gives two empty parts.
int32_t SplitToArray(std::string_view text, std::vector<std::string>& parts, char separator)
{
    if (text.empty()) {
        // Here element 0 is cleared as well, unlike below.
        parts.assign(1, std::string());
        return 0;
    }
    // The copy also lets text be a view of an element of parts, which the resize below may
    // destroy.
    std::string t(text);
    if (t.back() != separator)
        t += separator;
    parts.resize(1); // element 0 keeps what it held
    size_t start = 0;
    int32_t k = 0;
    for (size_t p = t.find(separator); p != std::string::npos; p = t.find(separator, start)) {
        ++k;
        parts.push_back(t.substr(start, p - start));
        start = p + 1;
    }
    return k;
}

void FormatGroupedTo(const LibMath::Settings& s, float value, float decimals, std::string& out)
{
    // Zero is one blank whatever the decimals, even a count that the checks below refuse.
    if (value == 0) {
        out.assign(1, ' ');
        return;
    }
    // A format of more than 255 decimals is refused (error 5) rather than
    // built; beyond the 32-bit range the count is the runtime's overflow.
    const int32_t wanted = rt::CLng(decimals);
    if (wanted > 255)
        throw rt::Error(5);
    const int d = wanted > 0 ? wanted : 0;
    // The runtime's Format, so that a half is rounded away from zero from
    // the digits the single was written with, as every number the control
    // shows. It writes the Greek signs; another locale swaps them.
    QString f = QStringLiteral("##,##0");
    if (d > 0)
        f += u'.' + QString(d, u'0');
    // The three sections serve positive, negative and zero values. 1234.5 with two decimals gives
    // "1.234,50" in code page 1253 and "1,234.50" in the others.
    const QString text = rt::Format(value, f + QStringLiteral(";-") + f + QStringLiteral("; "));
    const bool greek = LibMath::CodePageOf(s) == 1253;
    out.clear();
    for (const QChar c : text) {
        const char ch = static_cast<char>(c.unicode());
        out += greek ? ch : ch == '.' ? ',' : ch == ',' ? '.' : ch;
    }
}

std::string FormatGrouped(const LibMath::Settings& s, float value, float decimals)
{
    std::string out;
    FormatGroupedTo(s, value, decimals, out);
    return out;
}

void WinToDosGreek(std::string& text)
{
    if (!text.empty())
        qnLib32::CDosGreek(text);
}

void DosToWinGreek(std::string& text)
{
    if (!text.empty())
        qnLib32::CWinGreek(text);
}

// ---- Hexadecimal dumps ------------------------------------------------------

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string StrToHex(const LibMath::Settings& s, std::string_view text)
{
    const rt::CodePage& cp = rt::CodePage::Get(LibMath::CodePageOf(s));
    std::string out;
    // Four digits a character, the low byte of its Unicode value first: "A" gives "4100".
    for (char ch : text) {
        const char32_t c = cp.ToChar(static_cast<uint8_t>(ch));
        AppendHexByte(out, static_cast<uint8_t>(c & 0xFF));
        AppendHexByte(out, static_cast<uint8_t>((c >> 8) & 0xFF));
    }
    return out;
}

std::string BytesToHex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    // A single byte gives an empty text, as an empty vector does; from two bytes on, element 0 is
    // written too.
    if (bytes.size() < 2)
        return out;
    for (uint8_t b : bytes)
        AppendHexByte(out, b);
    return out;
}

std::vector<uint8_t> HexToBytes(std::string_view hex)
{
    // A trailing odd digit is ignored.
    std::vector<uint8_t> out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        // A pair with a character that is no digit becomes 0 and keeps its place: "4G41" gives the
        // bytes 0 and 65.
        out[i] = hi < 0 || lo < 0 ? 0 : static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

std::string HexToStr(const LibMath::Settings& s, std::string_view hex)
{
    // An odd byte left over makes no character and is ignored.
    const std::vector<uint8_t> b = HexToBytes(hex);
    const rt::CodePage& cp = rt::CodePage::Get(LibMath::CodePageOf(s));
    std::string out;
    // Joins the bytes in the order StrToHex writes them, so "4100" gives 0x0041, an "A".
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        out += static_cast<char>(cp.ToByte(static_cast<char32_t>(b[i] | b[i + 1] << 8)));
    return out;
}

// ---- Arrays -------------------------------------------------------------------

int32_t SafeUBoundVar(const std::vector<rt::Variant>& a) { return UBound(a.size()); }
int32_t SafeUBoundLong(const std::vector<int32_t>& a) { return UBound(a.size()); }
int32_t SafeUBoundSingle(const std::vector<float>& a) { return UBound(a.size()); }
int32_t SafeUBoundByte(const std::vector<uint8_t>& a) { return UBound(a.size()); }

// The result has 16 bits. A bound past 32767 comes back as 0, the answer for an empty array, so a
// caller cannot tell the two apart.
int16_t SafeUBoundStr(const std::vector<std::string>& a)
{
    const int32_t u = UBound(a.size());
    return u > 32767 ? 0 : static_cast<int16_t>(u);
}

int16_t SafeUBoundInt(const std::vector<int16_t>& a)
{
    const int32_t u = UBound(a.size());
    return u > 32767 ? 0 : static_cast<int16_t>(u);
}

// ---- System -------------------------------------------------------------------

void GetCurDir(std::string& dir)
{
    // With the error code the call does not throw for a failed lookup; dir is then empty.
    std::error_code ec;
    dir = std::filesystem::current_path(ec).string();
}

std::string GetTempDir()
{
    const char* env = std::getenv("TMPDIR");
    std::string dir = env && *env ? env : "/tmp";
    if (dir.size() >= 260)
        return {}; // does not fit the answer buffer: the call fails
    return LibFileIO::AddBackslash(dir);
}

int CreateTempFile(std::string_view prefix, std::string& folder, std::string& path)
{
    if (folder.empty())
        folder = GetTempDir();
    // Like the system call, only the first three characters of the prefix
    // are used; path separators in it would name another folder.
    std::string p;
    for (char c : prefix.substr(0, 3))
        p += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    // The six X are overwritten in place with the unique part. The 4 passed below is the length of
    // ".tmp", which stays as it is.
    path = LibFileIO::AddBackslash(folder) + p + "XXXXXX.tmp";
    // mkstemps takes the name with O_EXCL, readable by its user alone.
    const int fd = mkostemps(path.data(), 4, O_CLOEXEC);
    // The template names no file, so the caller must not get it as a path.
    if (fd < 0)
        path.clear();
    return fd;
}

std::string GetTempFileName(std::string_view prefix, std::string& folder)
{
    std::string path;
    const int fd = CreateTempFile(prefix, folder, path);
    if (fd < 0)
        return {};
    // The empty file stays on disk and holds the name; removing it is left to the caller.
    close(fd);
    return path;
}

std::string GetSystemDir() { return "/usr/lib"; }

void AskYesNo(std::string_view message, float& answer)
{
    std::function<bool(const std::string&, const std::string&)> ask;
    {
        std::lock_guard lock(g_uiMutex);
        ask = g_ask;
    }
    // The semicolon is the Greek question mark. Without a handler the first operand decides, as
    // calling an empty std::function would throw.
    answer = ask && ask(std::string(message) + ";", "Ερώτηση") ? 1.0f : 0.0f;
}

void TripleBeep()
{
    for (int i = 0; i < 3; ++i)
        Beep();
}

void Beep()
{
    std::function<void()> beep;
    {
        std::lock_guard lock(g_uiMutex);
        beep = g_beep;
    }
    if (beep)
        beep();
}

// An empty function takes the handler away again. A call that has already made its copy still runs
// the old one, so what a handler uses must outlive such a call.
void SetBeepHandler(std::function<void()> handler)
{
    std::lock_guard lock(g_uiMutex);
    g_beep = std::move(handler);
}

void SetAskYesNoHandler(std::function<bool(const std::string&, const std::string&)> handler)
{
    std::lock_guard lock(g_uiMutex);
    g_ask = std::move(handler);
}

void ShowMessage(std::string_view message, std::string_view title, int32_t style)
{
    std::function<void(const std::string&, const std::string&, int32_t)> show;
    {
        std::lock_guard lock(g_uiMutex);
        show = g_message;
    }
    if (show)
        show(std::string(message), std::string(title), style);
}

void SetMessageHandler(std::function<void(const std::string&, const std::string&, int32_t)> handler)
{
    std::lock_guard lock(g_uiMutex);
    g_message = std::move(handler);
}

} // namespace LibGen
