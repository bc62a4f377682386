#include "control/store/prgSxd4_patternfiles.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/StreamSupport.h"
#include "control/common/cAddString.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "platform/runtime/Runtime.h"

#include <QString>
#include <functional>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace prgSxd4 {

namespace {

// The file's bytes; a file that is there but cannot be read is the
// caller's error, as a missing one is not.
std::string PatternFileBytes(std::string_view path)
{
    std::ifstream f{std::string(path), std::ios::binary};
    if (!f)
        throw rt::Error(75, QStringLiteral("Δεν διαβάζεται το αρχείο ") + QString::fromStdString(std::string(path)));
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad())
        throw rt::Error(57);
    return bytes;
}

// The lines of the bytes as the runtime's sequential input reads text: a
// line ends at CR LF, CR or LF, and the end-of-file byte ends the file
// (files of older editors end lines with CR alone, or the file with it).
std::vector<std::string_view> PatternFileLines(std::string_view bytes)
{
    return LibFileIO::TextLines(bytes.substr(0, bytes.find('\x1a')));
}

std::string_view RTrimmed(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view Trimmed(std::string_view s)
{
    s = RTrimmed(s);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

bool HasShx(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())).contains(QLatin1String("shx"),
                                                                                     Qt::CaseInsensitive);
}

// A name of the file (code-page bytes) against the caller's (text), both
// in upper case.
bool SameName(const LibMath::Settings& s, std::string_view fileName, const QString& wantedUpper)
{
    return QString::fromStdString(LibMath::StrConvLCID(s, fileName, 64)).toUpper() == wantedUpper;
}

// The parts of a line between commas (a line without one is one part).
std::vector<std::string_view> CommaParts(std::string_view line)
{
    std::vector<std::string_view> parts;
    size_t at = 0;
    for (;;) {
        const size_t comma = line.find(',', at);
        parts.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos)
            return parts;
        at = comma + 1;
    }
}

// The leading number of a part as program text reads it: a full stop as
// decimal sign whatever the locale, blanks skipped, 0 when there is none.
double PatternNumber(std::string_view part)
{
    return rt::Val(QString::fromLatin1(part.data(), static_cast<qsizetype>(part.size())));
}

float PatternSingle(std::string_view part)
{
    const double v = PatternNumber(part);
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return 0;
    return static_cast<float>(v);
}

// Element numbers: the nearest whole number, a half to the even one; 0
// outside the 32-bit range.
int32_t PatternLong(std::string_view part)
{
    const double v = std::nearbyint(PatternNumber(part));
    if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(v);
}

// The wanted name as both pattern readers take it: trimmed, without a
// leading "*", upper case; empty when nothing is wanted.
QString WantedPatternName(std::string_view name)
{
    QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed();
    if (wanted == QLatin1String("*"))
        return {};
    if (wanted.startsWith(QLatin1Char('*')))
        wanted.remove(0, 1);
    return wanted.toUpper();
}

// A pattern header "*name, description": one comma at the end of the
// line dropped first; the name trimmed, less its "*"; the description the
// trimmed text after the first comma.
struct PatternHeader {
    std::string name, description;
};

PatternHeader ReadPatternHeader(std::string_view line)
{
    line = RTrimmed(line);
    if (!line.empty() && line.back() == ',')
        line.remove_suffix(1);
    const size_t comma = line.find(',');
    std::string_view name = Trimmed(line.substr(0, comma));
    if (!name.empty() && name.front() == '*')
        name.remove_prefix(1);
    PatternHeader h;
    h.name = std::string(name);
    if (comma != std::string_view::npos)
        h.description = std::string(Trimmed(line.substr(comma + 1)));
    return h;
}

// A line's parts after one comma at its end is dropped.
std::vector<std::string_view> PatternLineParts(std::string_view trimmed)
{
    if (!trimmed.empty() && trimmed.back() == ',')
        trimmed.remove_suffix(1);
    return CommaParts(trimmed);
}

std::string CountedBytes(const std::string& bytes)
{
    return LibMath::LongToBin4HiFirst(static_cast<int32_t>(bytes.size())) + bytes;
}

// Walks the patterns of a hatch or vector pattern file up to the wanted
// one: start() as each pattern begins (its header read into header),
// line() with each other line that is not empty or a comment (false stops
// the walk with nothing found). True when the wanted pattern ended, at the
// next header or at the end of the file; only the first pattern of that
// name counts.
bool WalkToPattern(const LibMath::Settings& s, std::string_view bytes, const QString& wanted, PatternHeader& header,
                   const std::function<void()>& start, const std::function<bool(bool current, std::string_view)>& line)
{
    bool current = false;
    for (std::string_view raw : PatternFileLines(bytes)) {
        const std::string_view trimmed = Trimmed(raw);
        if (trimmed.empty() || trimmed.front() == ';')
            continue;
        if (trimmed.front() == '*') {
            if (current && SameName(s, header.name, wanted))
                return true;
            current = true;
            header = ReadPatternHeader(raw);
            start();
            continue;
        }
        if (!line(current, trimmed))
            return false;
    }
    return current && SameName(s, header.name, wanted);
}

struct HatchLine {
    float values[5] = {};
    std::vector<float> dashes;
};

struct VectorElement {
    int16_t kind = 0;
    int32_t numbers[4] = {};
    std::vector<float> further;
};

} // namespace

// ---- Line-type files -----------------------------------------------------------------------

std::vector<std::string> AcadLineDefinitions(std::string_view bytes)
{
    std::vector<std::string> definitions;
    std::string current;
    for (std::string_view raw : PatternFileLines(bytes)) {
        const std::string_view line = Trimmed(raw);
        if (!line.empty() && line.front() == '*') {
            current = std::string(CommaParts(line).front().substr(1));
        } else if (!line.empty() && line.front() == 'A' && !current.empty() &&
                   line.find_first_of("[]") == std::string_view::npos && !HasShx(line)) {
            definitions.push_back(current + std::string(Trimmed(line.substr(1))));
            if (definitions.size() == 255)
                break;
        }
    }
    return definitions;
}

bool ReadAcadLinFile(std::string_view path, int32_t klIndex)
{
    if (!LibFileIO::FileExists(path))
        return false;
    cKeloProp* prop = prgGlobals::PartsOf(klIndex).KeloProp;
    const std::vector<std::string> found = AcadLineDefinitions(PatternFileBytes(path));
    if (!prop || found.empty())
        return false;
    // The style table counts from 1; its texts are the instance's text,
    // the file's names its code-page bytes.
    const LibMath::Settings& s = prgGlobals::SettingsOf(klIndex);
    std::vector<std::string> styles(1);
    for (const std::string& d : found)
        styles.push_back(LibMath::StrConvLCID(s, d, 64));
    return prop->SetLineStyles(styles);
}

std::string AcadLineTypeStringFromBytes(const LibMath::Settings& s, std::string_view bytes, std::string_view name)
{
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper();
    bool found = false;
    std::string current;
    for (std::string_view raw : PatternFileLines(bytes)) {
        const std::string_view line = Trimmed(raw);
        if (!line.empty() && line.front() == '*') {
            // The wanted type ended without a simple pattern: none, rather
            // than a later type's pattern under its name.
            if (found)
                return {};
            current = std::string(CommaParts(line).front().substr(1));
            found = SameName(s, current, wanted);
        } else if (found && !line.empty() && line.front() == 'A' && !current.empty() &&
                   line.find_first_of("[]") == std::string_view::npos) {
            if (HasShx(line))
                return {};
            return LibMath::StrConvLCID(s, current + std::string(Trimmed(line.substr(1))), 64);
        }
    }
    return {};
}

std::string GetAcadLineTypeString(std::string_view path, std::string_view name, int32_t klIndex)
{
    if (!LibFileIO::FileExists(path))
        return {};
    return AcadLineTypeStringFromBytes(prgGlobals::SettingsOf(klIndex), PatternFileBytes(path), name);
}

// ---- Hatch-pattern files -------------------------------------------------------------------

std::string AcadHatchPatternFromBytes(const LibMath::Settings& s, std::string_view bytes, std::string_view name,
                                      float rotation, float& scale)
{
    if (!(scale > 0))
        scale = 1;
    const QString wanted = WantedPatternName(name);
    if (wanted.isEmpty())
        return {};
    PatternHeader header;
    std::vector<HatchLine> lines;
    auto build = [&]() -> std::string {
        if (lines.empty())
            return {};
        std::string out = CountedBytes(header.name) + CountedBytes(header.description);
        out += LibMath::SingleToBin4(s, rotation) + LibMath::SingleToBin4(s, scale);
        out += LibMath::LongToBin4HiFirst(static_cast<int32_t>(lines.size()));
        for (const HatchLine& l : lines) {
            for (float v : l.values)
                out += LibMath::SingleToBin4(s, v);
            out += LibMath::LongToBin4HiFirst(static_cast<int32_t>(l.dashes.size()));
            for (float d : l.dashes)
                out += LibMath::SingleToBin4(s, d);
        }
        return out;
    };
    const bool found = WalkToPattern(
        s, bytes, wanted, header, [&] { lines.clear(); },
        [&](bool current, std::string_view line) {
            if (!current)
                return true;
            const std::vector<std::string_view> parts = PatternLineParts(line);
            if (parts.size() < 5)
                return true;
            HatchLine l;
            for (size_t i = 0; i < 5; ++i)
                l.values[i] = PatternSingle(parts[i]);
            for (size_t i = 5; i < parts.size(); ++i)
                l.dashes.push_back(PatternSingle(parts[i]));
            lines.push_back(std::move(l));
            return true;
        });
    return found ? build() : std::string();
}

std::string ReadAcadHatchPattern(const LibMath::Settings& s, std::string_view path, std::string_view name,
                                 float& rotation, float& scale)
{
    if (!(scale > 0))
        scale = 1;
    if (WantedPatternName(name).isEmpty() || !LibFileIO::FileExists(path))
        return {};
    return AcadHatchPatternFromBytes(s, PatternFileBytes(path), name, rotation, scale);
}

// ---- Vector pattern files ------------------------------------------------------------------

std::string VectorHatchPatternFromBytes(const LibMath::Settings& s, std::string_view bytes, std::string_view name,
                                        float xStart, float yStart, float rotation, float& scale)
{
    if (!(scale > 0))
        scale = 1;
    const QString wanted = WantedPatternName(name);
    if (wanted.isEmpty())
        return {};
    // The Greek capital Omicron (and its small letter) opens an O line as
    // the Latin letter does, in the Greek code page.
    const bool greek = LibMath::CodePageOf(s) == 1253;
    auto kindOf = [greek](char first) -> char {
        const unsigned char c = static_cast<unsigned char>(first);
        if (greek && (c == 0xCF || c == 0xEF))
            return 'O';
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : first;
    };
    PatternHeader header;
    float o[2] = {}, d[2] = {};
    std::vector<VectorElement> elements;
    auto build = [&]() -> std::string {
        if (elements.empty())
            return {};
        cAddString b;
        b.BeginAdd();
        bool fits = b.Add2Strings(LibMath::SingleToBin4(s, xStart), LibMath::SingleToBin4(s, yStart)) &&
                    b.Add2Strings(CountedBytes(header.name), CountedBytes(header.description)) &&
                    b.AddString(std::string(2, '\0')) &&
                    b.Add2Strings(LibMath::SingleToBin4(s, rotation), LibMath::SingleToBin4(s, scale)) &&
                    b.Add4Strings(LibMath::SingleToBin4(s, o[0]), LibMath::SingleToBin4(s, o[1]),
                                  LibMath::SingleToBin4(s, d[0]), LibMath::SingleToBin4(s, d[1])) &&
                    b.AddString(LibMath::LongToBin4HiFirst(static_cast<int32_t>(elements.size())));
        for (size_t i = 0; fits && i < elements.size(); ++i) {
            const VectorElement& e = elements[i];
            fits = b.Add6Strings(LibMath::IntToBin2(e.kind), LibMath::LongToBin4HiFirst(e.numbers[0]),
                                 LibMath::LongToBin4HiFirst(e.numbers[1]), LibMath::LongToBin4HiFirst(e.numbers[2]),
                                 LibMath::LongToBin4HiFirst(e.numbers[3]),
                                 LibMath::LongToBin4HiFirst(static_cast<int32_t>(e.further.size())));
            for (size_t k = 0; fits && k < e.further.size(); ++k)
                fits = b.AddString(LibMath::SingleToBin4(s, e.further[k]));
        }
        // A string cut short would promise elements it does not hold: no
        // pattern rather than a broken one.
        return fits ? b.EndAdd() : std::string();
    };
    const bool found = WalkToPattern(
        s, bytes, wanted, header,
        [&] {
            o[0] = o[1] = d[0] = d[1] = 0;
            elements.clear();
        },
        [&](bool current, std::string_view line) {
            const char kind = kindOf(line.front());
            if (kind != 'O' && kind != 'D' && kind != 'L' && kind != 'P' && kind != 'C')
                return true;
            // An element before any header: no pattern of this file.
            if (!current)
                return false;
            const std::vector<std::string_view> parts = PatternLineParts(line);
            if (kind == 'O' || kind == 'D') {
                if (parts.size() == 3) {
                    float* target = kind == 'O' ? o : d;
                    target[0] = PatternSingle(parts[1]);
                    target[1] = PatternSingle(parts[2]);
                }
                return true;
            }
            if (parts.size() < 7)
                return true;
            VectorElement e;
            e.kind = kind == 'L' ? 1 : kind == 'P' ? 2 : 3;
            for (size_t i = 0; i < 4; ++i)
                e.numbers[i] = PatternLong(parts[i + 1]);
            for (size_t i = 5; i < parts.size(); ++i)
                e.further.push_back(PatternSingle(parts[i]));
            elements.push_back(std::move(e));
            return true;
        });
    return found ? build() : std::string();
}

std::string ReadVectorHatchPattern(const LibMath::Settings& s, std::string_view path, std::string_view name,
                                   float xStart, float yStart, float rotation, float& scale)
{
    if (!(scale > 0))
        scale = 1;
    if (WantedPatternName(name).isEmpty() || !LibFileIO::FileExists(path))
        return {};
    return VectorHatchPatternFromBytes(s, PatternFileBytes(path), name, xStart, yStart, rotation, scale);
}

} // namespace prgSxd4
