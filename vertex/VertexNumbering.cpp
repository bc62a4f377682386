// Labels of the vertices (running numbers or letters of the user's
// alphabet), the letter option files they come from, and the area of a
// triangle by Heron's formula written out as text.
#include "vertex/modVertex.h"

#include "control/common/PrgRest.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

namespace klVertex {
namespace {

namespace fs = std::filesystem;

constexpr float kLabelOffset = 0.2f;
constexpr float kLineSpacing = 0.36f;
// The square-root sign of the stroke fonts, in every locale.
constexpr char kRootSign = static_cast<char>(251);

// The library's own folder, where the letter files it ships lie.
std::string LibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return fs::path(info.dli_fname).parent_path().string();
}

// optklo/ of the current folder when it holds a country file, else the
// one beside the library; names are found without regard to letter case.
QString OptionsFolder()
{
    const QString here = QStringLiteral("optklo");
    if (win32::FileExists(win32::FindNoCase(here, QStringLiteral("country.opt"))))
        return here;
    return win32::PathJoin(QString::fromStdString(LibraryFolder()), here);
}

std::string LoadOrRaise(const QString& path)
{
    std::string bytes;
    if (!win32::FileExists(path) || !VertexFiles::LoadFile(path.toStdString(), bytes))
        throw rt::Error(53); // file not found
    // The end-of-file byte of older editors ends the file, as the runtime's
    // text input takes it.
    bytes.resize(std::min(bytes.size(), bytes.find('\x1a')));
    return bytes;
}

LibMath::Matrix Identity()
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    return m;
}

void Label(OutFile& out, std::string_view text, float x, float y)
{
    DimSettings& d = State().dim;
    WriteTextRecord(out, d.DimTextFont, text, x, y, 0, d.DimTextScale, d.DimTextScale, 0, Identity());
}

} // namespace

void ReadLetterOptions(std::string& letters, std::string& word, float& decimals)
{
    const QString folder = OptionsFolder();
    const std::string country = LoadOrRaise(win32::FindNoCase(folder, QStringLiteral("country.opt")));
    // Both numbers are read as list input reads them: the first item, blank
    // lines before it passed over, ended by a comma, a blank or the line end.
    VertexFiles::LineReader c(country);
    const int16_t language = c.IntegerToken();
    // The number as unsigned digits: -1 names alpha65535.opt, 0 alpha0.opt.
    const std::string name = "alpha" + std::to_string(static_cast<uint16_t>(language)) + ".opt";
    const std::string bytes = LoadOrRaise(win32::FindNoCase(folder, QString::fromStdString(name)));
    VertexFiles::LineReader in(bytes);
    letters = in.Text();
    word = in.Text();
    decimals = in.SingleToken();
    prgNew1::RTrimInPlace(letters);
    prgNew1::RTrimInPlace(word);
}

void VertexNumbering(OutFile& out, const std::string& sel, int16_t& rl, int16_t numbers, float& status)
{
    status = 0;
    try {
        std::string letters, word;
        float decimals = 0;
        if (numbers == 0) {
            ReadLetterOptions(letters, word, decimals);
            if (letters.empty())
                return;
        }
        const auto nL = static_cast<int32_t>(letters.size());
        State().dim.DimTextFont = -1;
        int32_t n = 0;
        if (!RecordCount(sel, rl, n))
            return;
        int16_t counter = 0;
        for (int32_t k = 1; k <= n; ++k) {
            float x = 0, y = 0;
            ReadVertexXY(sel, rl, n, k, x, y);
            const float o = kLabelOffset;
            float lx = x - o, ly = y - o;
            for (const auto& c : {std::pair{x + o, y + o}, std::pair{x - o, y + o}, std::pair{x + o, y - o}}) {
                if (PointInPolygon(c.first, c.second, sel, rl) == 0) {
                    lx = c.first;
                    ly = c.second;
                    break;
                }
            }
            if (counter == 32767)
                throw rt::Error(6); // the 16-bit counter overflows
            ++counter;
            std::string text;
            if (numbers == 1) {
                text = LibMath::NumText(counter);
            } else if (counter <= nL) {
                text = letters.substr(static_cast<size_t>(counter - 1), 1);
            } else {
                int32_t q = counter / nL, m = counter % nL;
                if (m == 0) {
                    m = nL;
                    --q;
                }
                if (q <= nL)
                    text += letters[static_cast<size_t>(q - 1)];
                text += letters[static_cast<size_t>(m - 1)];
            }
            Label(out, text, lx, ly);
        }
    } catch (const rt::Error&) {
        return; // a missing letter file or an overflow: status 0, labels written so far stay
    }
    status = 1;
}

void TriangleArea3V(OutFile& out, const std::string& sel, int16_t& rl, float& status)
{
    status = 0;
    try {
        int32_t n = 0;
        if (!RecordCount(sel, rl, n) || n != 3)
            return;
        std::string letters, word;
        float decimals = 0;
        ReadLetterOptions(letters, word, decimals);
        if (letters.size() < 3)
            return;
        State().dim.DimTextFont = -1;
        double len[3];
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ReadVertexXY(sel, rl, n, 1, x1, y1);
        float maxX = x1, minX = x1, maxY = y1, minY = y1;
        for (int32_t k = 1; k <= 3; ++k) {
            ReadEdge(sel, rl, n, k, x1, y1, x2, y2);
            len[k - 1] = PointDistance(x1, y1, x2, y2);
            PrgRest::UpdateMinMax2(x1, y1, maxX, minX, maxY, minY);
            PrgRest::UpdateMinMax2(x2, y2, maxX, minX, maxY, minY);
            float mx = 0, my = 0;
            MidPoint(x1, y1, x2, y2, mx, my);
            Label(out, letters.substr(static_cast<size_t>(k - 1), 1), mx, my);
        }
        const double a = len[0], b = len[1], c = len[2];
        const double s = (a + b + c) / 2;
        const double P = s * (s - a) * (s - b) * (s - c);
        if (P < 0)
            return;
        const double area = std::sqrt(P);
        const std::string L1(1, letters[0]), L2(1, letters[1]), L3(1, letters[2]);
        const float x = Sng(static_cast<double>(maxX) + kLabelOffset);
        Label(out,
              L1 + "=" + RoundedText(a, decimals) + ", " + L2 + "=" + RoundedText(b, decimals) + ", " + L3 + "=" +
                  RoundedText(c, decimals),
              x, maxY);
        Label(out, "T=(" + L1 + "+" + L2 + "+" + L3 + ")/2=" + RoundedText(s, decimals), x, maxY - kLineSpacing);
        Label(out,
              word + "=" + kRootSign + "(T*(T-" + L1 + ")*(T-" + L2 + ")*(T-" + L3 + "))=" + RoundedText(area, decimals),
              x, maxY - 2 * kLineSpacing);
    } catch (const rt::Error&) {
        return; // a missing letter file: status 0, texts written so far stay
    }
    status = 1;
}

} // namespace klVertex
