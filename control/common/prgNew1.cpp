#include "control/common/prgNew1.h"

#include "control/common/LibGen.h"
#include "control/common/LibMemory.h"
#include "control/common/qnLib32.h"
#include "platform/runtime/Runtime.h"

#include "platform/win32/Win32.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace prgNew1 {
namespace {

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

} // namespace

// ---- Bridges ----------------------------------------------------------------------

void BytePutMidArrMark(int16_t& changed, std::span<uint8_t> page, int16_t position, int16_t value)
{
    LibMemory::BytePutMidArr(page, position, value);
    changed = 1;
}

void AscGetDrawVals(int16_t mode, std::span<const uint8_t> page, int16_t kindPosition, int16_t& kind, int16_t& layer,
                    int16_t& colour, int16_t& width, int16_t& style, int32_t& handle)
{
    qnLib32::AscGetDrawValsC(mode, page, kindPosition, kind, layer, colour, width, style, handle);
}

void FindStartEndCont(std::span<const uint8_t> page, int16_t statusByte, int16_t value, int16_t& first,
                      int16_t& last)
{
    int32_t a = 0, b = 0;
    qnLib32::FindStartEndContC(page, statusByte, value, a, b);
    first = LibMath::SingleToInt16Wrap(static_cast<float>(a));
    last = LibMath::SingleToInt16Wrap(static_cast<float>(b));
}

void TransIEEE(int16_t itemCount, std::span<uint8_t> buffer) { qnLib32::CTransIEEE(itemCount, buffer); }

void DrawFastInstr(int16_t code, int16_t start, std::span<const uint8_t> page, int16_t& found,
                   std::string_view pattern, int16_t patternLength, int16_t& size)
{
    const size_t n = static_cast<uint16_t>(patternLength);
    qnLib32::DrawFastInstrC(code, start, page, found, Bytes(pattern.substr(0, n)), size);
}

void FindStrRecord(std::string_view selection, int32_t addressCount, int16_t pageNumber, int16_t position,
                   int16_t& found)
{
    found = 0;
    if (selection.empty())
        return;
    qnLib32::FindStrRecordC(Bytes(selection), addressCount, pageNumber, position, found);
}

void FindStartEndContSelect(int16_t pageNumber, int16_t& start, int16_t& end, std::span<uint8_t> page,
                            int32_t addressCount, std::string_view selection)
{
    qnLib32::FindStartEndContSelectC(pageNumber, start, end, start == -1 ? page : std::span<uint8_t>(),
                                     addressCount, Bytes(addressCount != 0 ? selection : std::string_view()));
}

void GetBlocksParam(std::span<const uint8_t> record, int16_t nameLength, std::string& name, int16_t transformLength,
                    std::string& transform, int16_t dimension, int16_t& kind)
{
    std::vector<uint8_t> nameBuf(name.begin(), name.end()), transBuf(transform.begin(), transform.end());
    qnLib32::GetBlocksParamC(record, nameLength, nameBuf, transformLength, transBuf, dimension, kind);
    name.assign(nameBuf.begin(), nameBuf.end());
    if (!name.empty() && name.find_first_not_of('\0') == std::string::npos)
        name.assign(name.size(), ' ');
    transform.assign(transBuf.begin(), transBuf.end());
}

// ---- Processes --------------------------------------------------------------------

bool RunAndWait(const std::vector<std::string>& args)
{
    if (args.empty())
        return false;
    QStringList rest;
    for (size_t i = 1; i < args.size(); ++i)
        rest.append(QString::fromStdString(args[i]));
    return win32::RunAndWait(QString::fromStdString(args[0]), rest) != -1;
}

bool OpenCommandShell() { return win32::StartCommandShell(QStringLiteral("/")); }

// ---- Texts ------------------------------------------------------------------------

std::string RoundFormatNumber(const LibMath::Settings& s, float decimals, float value, std::string& out)
{
    LibMath::RoundSingleDecimals(value, decimals);
    out = LibGen::FormatGrouped(s, value, decimals);
    return out;
}

std::string VarToText(const rt::Variant& v)
{
    if (v.type() == rt::Variant::Type::String)
        return v.rawString().toStdString();
    // Null raises the runtime's error 94. A zero with its sign bit set
    // (from -1 * 0 and the like) is written as zero: " 0", never " -0".
    const double d = v.toDouble() + 0.0;
    // The number's shortest text (7 significant digits for a single, else
    // 15), a blank in front when not negative, no zero before the point.
    // A single printed with 15 digits would show its binary noise.
    char buf[40];
    std::snprintf(buf, sizeof buf, v.type() == rt::Variant::Type::Single ? "%.7G" : "%.15G", d);
    std::string s = buf;
    // The point first, so that the zero before it is found under a host
    // numeric locale that makes the C library write a comma.
    LibGen::ReplaceChar(s, ",", ".");
    const size_t z = s.find("0.");
    if (z != std::string::npos && (z == 0 || (z == 1 && s[0] == '-')))
        s.erase(z, 1);
    if (d >= 0)
        s.insert(s.begin(), ' ');
    return s;
}

bool TextToNumber(std::string_view text, double& value)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Only the characters of a decimal number: from_chars alone would also
    // take "inf" and "nan".
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

namespace {

// Each occurrence of the text replaced once, left to right, the search going
// on after each inserted replacement.
std::string ReplaceOnce(std::string_view text, std::string_view search, std::string_view replacement)
{
    std::string out;
    size_t from = 0;
    for (size_t p = text.find(search); p != std::string_view::npos; p = text.find(search, from)) {
        out.append(text.substr(from, p - from));
        out.append(replacement);
        from = p + search.size();
    }
    out.append(text.substr(from));
    return out;
}

// Replaces the first occurrence again and again, searching from the start
// each time, until none is left: occurrences that a replacement forms are
// replaced too. Nothing before p - |search| + 1 can match after a
// replacement at p, so the search resumes there; the text not yet searched
// is kept reversed so that taking from its front costs nothing. False when
// the text outgrows limit (the loop would not end, or not in reason).
bool ReplaceUntilNoneLeft(std::string& text, std::string_view search, std::string_view replacement, size_t limit)
{
    const std::string rs(search.rbegin(), search.rend()), rr(replacement.rbegin(), replacement.rend());
    std::string done;
    std::string rest(text.rbegin(), text.rend());
    for (;;) {
        const size_t j = rest.rfind(rs);
        if (j == std::string::npos)
            break;
        const size_t before = rest.size() - j - search.size(); // bytes in front of the occurrence
        done.append(rest.rbegin(), rest.rbegin() + static_cast<std::ptrdiff_t>(before));
        rest.resize(j);
        rest += rr;
        for (size_t k = 1; k < search.size() && !done.empty(); ++k) {
            rest.push_back(done.back());
            done.pop_back();
        }
        if (done.size() + rest.size() > limit)
            return false;
    }
    done.append(rest.rbegin(), rest.rend());
    text = std::move(done);
    return true;
}

} // namespace

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement)
{
    if (text.empty() || search.empty())
        return;
    const bool containsSearch = replacement.find(search) != std::string_view::npos;
    if (replacement.size() == search.size() && !containsSearch) {
        for (size_t p = text.find(search); p != std::string::npos; p = text.find(search, p + replacement.size()))
            text.replace(p, search.size(), replacement);
        return;
    }
    if (containsSearch) {
        text = ReplaceOnce(text, search, replacement);
        return;
    }
    // A shorter replacement shrinks the text each round, so that loop ends.
    // A longer one may form the search text anew without end ("ab" by "bbaa"
    // in "aab"): a text grown past four times its length (and 4096 bytes) is
    // taken as such a loop, and each occurrence of the original text is
    // replaced once instead.
    const size_t limit = replacement.size() < search.size() ? std::string::npos : text.size() * 4 + 4096;
    if (!ReplaceUntilNoneLeft(text, search, replacement, limit))
        text = ReplaceOnce(text, search, replacement);
}

std::string DosGreekCopy(std::string_view text)
{
    std::string copy(text);
    LibGen::WinToDosGreek(copy);
    return copy;
}

std::string RTrimInPlace(std::string& text)
{
    const size_t e = text.find_last_not_of(' ');
    text.resize(e == std::string::npos ? 0 : e + 1);
    return text;
}

void InStrLast(float start, std::string_view text, std::string_view search, float& position)
{
    position = 0;
    if (text.empty() || search.empty())
        return;
    const int32_t s = rt::CLng(start); // beyond the 32-bit range: the runtime's overflow
    const size_t from = s <= 1 ? 0 : static_cast<size_t>(s) - 1;
    for (size_t p = text.find(search, from); p != std::string_view::npos; p = text.find(search, p + 1)) {
        position = static_cast<float>(p + 1);
    }
}

void NoOp1(double) {}

void NoOp2(std::string_view, float) {}

} // namespace prgNew1
