// The engine's line-style table: loaded from "ltype.opt" of the options
// folder or handed over by the settings store, its names, the DXF LTYPE
// table, and the dash walk that lays a style along one segment.
#include "control/store/cModSxd2.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The options file of the line styles as it exists, else "ltype.opt"; empty
// when the instance has no folder for option files.
QString LtypeFile(const KeloParts& parts)
{
    const std::string folder = NeedPart(parts.KeloDim).OptionsFolder();
    if (folder.empty())
        return {};
    return win32::FindNoCase(Q(folder), QStringLiteral("ltype.opt"));
}

// The lines of a text file, split at CR LF (a lone LF also ends a line).
std::vector<std::string> FileLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = last ? end : end + 1;
    }
    return lines;
}

// A count line: a whole number from 0 to most; false otherwise.
bool WholeNumber(const std::string& line, int32_t most, int32_t& value)
{
    bool ok = false;
    const double v = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).trimmed().toDouble(&ok);
    if (!ok || v != std::floor(v) || v < 0 || v > most)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

std::string TrimBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

} // namespace

void cModSxd2::GetLtype()
{
    QFile f(LtypeFile(parts_));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = f.readAll();
    const std::vector<std::string> lines = FileLines(std::string(data.constData(), static_cast<size_t>(data.size())));
    int32_t count = 0, largest = 0;
    if (lines.size() < 2 || !WholeNumber(lines[0], 255, count) || !WholeNumber(lines[1], 32767, largest))
        return;
    if (lines.size() < 2 + 2 * static_cast<size_t>(count))
        return; // a cut file loads nothing
    const LibMath::Settings& cp = parts_.Conversion();
    const auto n = static_cast<size_t>(count);
    std::vector<std::string> names(n + 1);
    std::vector<std::vector<float>> rows(n + 1);
    std::vector<float> lengths(n + 1, 0.0f);
    size_t columns = static_cast<size_t>(largest);
    for (size_t i = 1; i <= n; ++i) {
        const std::string name = LibMath::StrConvLCID(cp, TrimBlanks(lines[2 * i]), 64);
        names[i] = Q(name).toUpper().toStdString();
        std::string elements = lines[2 * i + 1];
        while (!elements.empty() && elements.back() == ' ')
            elements.pop_back();
        elements += ',';
        size_t from = 0;
        for (size_t comma = elements.find(','); comma != std::string::npos; comma = elements.find(',', from)) {
            const double d = rt::Val(QString::fromLatin1(elements.data() + from, static_cast<qsizetype>(comma - from)));
            // A number no Single holds reads as 0, as the settings store reads
            // it: an endless element would leave no length to lay and write
            // no number into the DXF table.
            const float v = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
                                                                                                : 0.0f;
            rows[i].push_back(v);
            lengths[i] += std::fabs(v);
            from = comma + 1;
        }
        // More elements than a count can say give the style none, as the
        // settings store reads such a text; kept, they would wrap the count
        // and size the element table by one line.
        if (rows[i].size() > 32767) {
            rows[i].clear();
            lengths[i] = 0;
        }
        columns = std::max(columns, rows[i].size()); // a longer line grows the table
    }
    LtypeCount = static_cast<int16_t>(count);
    LtypeNames = std::move(names);
    LtypeLength = std::move(lengths);
    LtypeElementCount.assign(n + 1, 0);
    LtypeElements = LibMath::Matrix(count, static_cast<int32_t>(columns));
    for (size_t i = 1; i <= n; ++i) {
        LtypeElementCount[i] = static_cast<int16_t>(rows[i].size());
        for (size_t j = 0; j < rows[i].size(); ++j)
            LtypeElements(static_cast<int32_t>(i), static_cast<int32_t>(j + 1)) = rows[i][j];
    }
}

void cModSxd2::SetLineStylesData(const LineStylesData_t& data)
{
    const int16_t n = std::max<int16_t>(data.n, 0);
    const auto count = static_cast<size_t>(n);
    auto at = [](const auto& v, size_t i, auto fallback) { return i < v.size() ? v[i] : fallback; };
    LtypeCount = n;
    LtypeElementCount.assign(count + 1, 0);
    LtypeLength.assign(count + 1, 0.0f);
    LtypeNames.assign(count + 1, std::string());
    const int32_t columns = std::max<int32_t>(data.columns, 0);
    LtypeElements = LibMath::Matrix(n, columns);
    for (size_t i = 1; i <= count; ++i) {
        LtypeElementCount[i] = at(data.dashCounts, i, int16_t(0));
        LtypeLength[i] = at(data.totals, i, 0.0f);
        LtypeNames[i] = at(data.names, i, std::string());
        const auto r = static_cast<int32_t>(i);
        for (int32_t j = 1; j <= columns; ++j)
            if (r <= data.dashes.RowsUpper() && j <= data.dashes.ColsUpper())
                LtypeElements(r, j) = data.dashes(r, j);
    }

    const LibMath::Settings& cp = parts_.Conversion();
    std::string text = std::to_string(n) + "\r\n" + std::to_string(columns) + "\r\n";
    for (size_t i = 1; i <= count; ++i) {
        const std::array<std::string, 2> pair = at(data.pairs, i, std::array<std::string, 2>{});
        text += LibMath::StrConvLCID(cp, pair[0], 128) + "\r\n" + LibMath::StrConvLCID(cp, pair[1], 128) + "\r\n";
    }
    // A control with no folder for option files keeps the table it was given
    // and writes no file: there is nowhere of its own to write it.
    const QString target = LtypeFile(parts_);
    if (target.isEmpty())
        return;
    if (const int err = win32::SaveBytes(target.toStdString(), text))
        throw win32::FileError(err, target);
}

std::string cModSxd2::sLineStyleName(int16_t iStyle)
{
    if (iStyle == 0)
        return {};
    if (LtypeCount == 0)
        GetLtype();
    if (LtypeCount == 0)
        return {};
    if (iStyle > LtypeCount || iStyle < 0)
        return "CONTINUOUS";
    return LtypeNames[static_cast<size_t>(iStyle)];
}

void cModSxd2::DxfStyles(int16_t dxffl)
{
    if (dxffl == 0)
        return;
    if (LtypeCount == 0)
        GetLtype();
    if (LtypeCount == 0)
        return;
    std::string out;
    auto line = [&out](std::string_view s) {
        out += s;
        out += "\r\n";
    };
    for (const char* s : {"  0", "TABLE", "  2", "LTYPE", " 70", "    25"})
        line(s);
    for (const char* s : {"  0", "LTYPE", "  2", "CONTINUOUS", "  70", "    0", "  3", "Solid line", "  72", "    65",
                          "  73", "    0", "  40", " 0.0"})
        line(s);
    const LibMath::Settings& cp = parts_.Conversion();
    for (int16_t i = 1; i <= LtypeCount; ++i) {
        const auto si = static_cast<size_t>(i);
        for (const char* s : {"  0", "LTYPE", "  2"})
            line(s);
        // One value line, as the entities name it, whatever the name holds.
        line(LibMath::StrConvLCID(cp, LibFileIO::BreaksAsBlanks(LtypeNames[si]), 128));
        for (const char* s : {"  70", "     0", "  3", "", "  72", "     65", "  73"})
            line(s);
        line("     " + std::to_string(LtypeElementCount[si]));
        float total = 0;
        // A style may hold 32,767 elements: the counters are wider than the count.
        for (int32_t j = 1; j <= LtypeElementCount[si]; ++j)
            total += std::fabs(LtypeElements(i, j) * LtypeScale);
        line("  40");
        line(PrgRest::RealToText(total));
        for (int32_t j = 1; j <= LtypeElementCount[si]; ++j) {
            line("  49");
            line(PrgRest::RealToText(LtypeElements(i, j) * LtypeScale));
        }
    }
    line("  0");
    line("ENDTAB");
    int64_t pos = 0;
    LibFileIO::GetFilePos(dxffl, pos);
    LibFileIO::WriteStrAt(dxffl, pos, out);
}

bool cModSxd2::DashWalk(int16_t s, float x1, float y1, float x2, float y2, float pixelLength,
                        const std::function<void(float, float, float, float)>& piece)
{
    if (s < 1 || s > LtypeCount)
        return false;
    const auto si = static_cast<size_t>(s);
    const float L = static_cast<float>(std::hypot(double(x2) - x1, double(y2) - y1));
    const float P = LtypeLength[si] * LtypeScale;
    // A pattern of no length would never advance, and one whose length or
    // line is not a number cannot be laid: such a style draws solid.
    if (!std::isfinite(P) || !std::isfinite(L) || P > L || LtypeLength[si] == 0 || P <= 0 || L > 10000000.0f)
        return false;
    const double n = std::floor(double(L) / P);
    const float half = static_cast<float>((double(L) - n * P) / 2);
    if (std::floor(pixelLength) + 20 < n)
        return false; // denser than the pixels
    float angle = 0;
    cModSxd1::FindRealAngle(x2, y2, x1, y1, angle);
    const float c = LibMath::CosDeg(angle), sn = LibMath::SinDeg(angle);
    LayPattern(s, n, half, [&](float from, float to) {
        piece(x1 + from * c, y1 + from * sn, x1 + to * c, y1 + to * sn);
    });
    return true;
}

void cModSxd2::LayPattern(int16_t s, double n, float half, const std::function<void(float, float)>& draw) const
{
    float at = 0;
    auto piece = [&](float len) {
        const float next = at + std::fabs(len);
        if (len >= 0)
            draw(at, next);
        at = next;
    };
    if (!(n >= 0 && n < 1e15)) // the callers check; a count must never reach the cast unchecked
        return;
    const auto last = static_cast<int64_t>(n) + 2;
    for (int64_t k = 1; k <= last; ++k) {
        if (k == 1 || k == last) {
            piece(half);
            continue;
        }
        for (int32_t j = 1; j <= LtypeElementCount[static_cast<size_t>(s)]; ++j)
            piece(LtypeElements(s, j) * LtypeScale);
    }
}
