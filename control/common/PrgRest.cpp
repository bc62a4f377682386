#include "control/common/PrgRest.h"

#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <QString>

namespace PrgRest {
namespace {

void Widen(float value, float& max, float& min)
{
    if (value > max)
        max = value;
    if (!(value >= min))
        min = value;
}

// The b of the line through (a1, b1) and (a2, b2) at a = at. Drawing
// coordinates take the plain Single steps. Far-out ends (a plot's 1e30)
// overflowed the Single products, and even in double the edge's own value
// is lost against the ends' size when both lie far away, so a line across
// the window was taken as outside it or drawn along the wrong edge: there
// the two ends are weighted by their distances to the edge, the
// differences and products split exactly into pairs of doubles and summed
// with the rounding carried, which keeps the crossing to a fraction of a
// unit.
float ClipCrossing(double a1, double b1, double a2, double b2, double at)
{
    constexpr double kPlain = 1e6;
    if (std::fabs(a1) < kPlain && std::fabs(a2) < kPlain && std::fabs(b1) < kPlain && std::fabs(b2) < kPlain &&
        std::fabs(at) < kPlain) {
        const float fa1 = static_cast<float>(a1), fb1 = static_cast<float>(b1);
        const float da = static_cast<float>(a2) - fa1, db = static_cast<float>(b2) - fb1;
        return fb1 + (static_cast<float>(at) - fa1) * db / da;
    }
    auto twoSum = [](double a, double b, double& e) {
        const double s = a + b, bb = s - a;
        e = (a - (s - bb)) + (b - bb);
        return s;
    };
    double e1 = 0, e2 = 0;
    const double d1 = twoSum(a2, -at, e1), d2 = twoSum(at, -a1, e2);
    const double parts[4][2] = {{b1, d1}, {b1, e1}, {b2, d2}, {b2, e2}};
    double sum = 0, carry = 0;
    auto add = [&](double t) {
        const double n = sum + t;
        carry += std::fabs(sum) >= std::fabs(t) ? (sum - n) + t : (t - n) + sum;
        sum = n;
    };
    for (const auto& p : parts) {
        const double prod = p[0] * p[1];
        add(prod);
        add(std::fma(p[0], p[1], -prod));
    }
    return static_cast<float>((sum + carry) / (a2 - a1));
}

} // namespace

void UpdateMinMax2(float x, float y, float& maxX, float& minX, float& maxY, float& minY)
{
    Widen(x, maxX, minX);
    Widen(y, maxY, minY);
}

void UpdateMinMax3(float x, float y, float z, float& maxX, float& minX, float& maxY, float& minY, float& maxZ,
                   float& minZ)
{
    Widen(x, maxX, minX);
    Widen(y, maxY, minY);
    Widen(z, maxZ, minZ);
}

void ClipOutcode(float minX, float minY, float maxX, float maxY, int16_t& code, float x, float y)
{
    code = 0;
    if (x < minX)
        code = 1;
    else if (x > maxX)
        code = 4;
    if (y < minY)
        code |= 2;
    else if (y > maxY)
        code |= 8;
}

void ClipEndpoint(float minX, float minY, float maxX, float maxY, int16_t code, float& x1, float& y1, float x2,
                  float y2)
{
    if (code == 0)
        return;
    if (code & 1) {
        if (x2 != x1) {
            y1 = ClipCrossing(x1, y1, x2, y2, minX);
            x1 = minX;
        }
    } else if (code & 2) {
        if (y2 != y1) {
            x1 = ClipCrossing(y1, x1, y2, x2, minY);
            y1 = minY;
        }
    } else if (code & 4) {
        if (x2 != x1) {
            y1 = ClipCrossing(x1, y1, x2, y2, maxX);
            x1 = maxX;
        }
    } else if (code & 8) {
        if (y2 != y1) {
            x1 = ClipCrossing(y1, x1, y2, x2, maxY);
            y1 = maxY;
        }
    }
}

void ClipSelectLine(int16_t crossing, int16_t insideOnly, float minX, float minY, float maxX, float maxY, float& x1,
                    float& y1, float& x2, float& y2, int16_t& result)
{
    // Every step puts one end on a box edge, so four steps settle any
    // segment of finite values; the bound only guards against values that
    // never settle (NaN, infinities), which count as outside.
    for (int step = 0; step < 16; ++step) {
        int16_t c1 = 0, c2 = 0;
        ClipOutcode(minX, minY, maxX, maxY, c1, x1, y1);
        ClipOutcode(minX, minY, maxX, maxY, c2, x2, y2);
        if (insideOnly == 1 && (c1 != 0 || c2 != 0)) {
            result = 2;
            return;
        }
        if (crossing != 0 && (c1 == 0 || c2 == 0)) {
            result = 3;
            return;
        }
        if (c1 == 0 && c2 == 0) {
            result = 1;
            return;
        }
        if ((c1 & c2) != 0) {
            result = 2;
            return;
        }
        if (c1 != 0)
            ClipEndpoint(minX, minY, maxX, maxY, c1, x1, y1, x2, y2);
        else
            ClipEndpoint(minX, minY, maxX, maxY, c2, x2, y2, x1, y1);
    }
    result = 2;
}

} // namespace PrgRest

namespace PrgRest {
namespace {

std::string_view TrimRightBlanks(std::string_view t)
{
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// The pieces between commas; a comma at the very end adds no empty piece.
std::vector<std::string_view> CommaPieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t p = text.find(','); p != std::string_view::npos; p = text.find(',', start)) {
        pieces.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

int16_t DefaultPalette(std::vector<int32_t>& palette)
{
    static const uint8_t rgb[16][3] = {{255, 255, 255}, {255, 0, 0}, {255, 255, 0}, {0, 255, 0},
                                       {0, 255, 255},   {0, 0, 255}, {255, 0, 255}, {0, 0, 0},
                                       {128, 128, 128}, {192, 192, 192}, {76, 0, 0}, {76, 19, 0},
                                       {76, 38, 0},     {76, 57, 0}, {76, 76, 0},   {57, 76, 0}};
    palette.assign(16, 0);
    for (size_t i = 0; i < 16; ++i)
        palette[i] = rgb[i][0] | rgb[i][1] << 8 | rgb[i][2] << 16;
    return 15;
}

int16_t DefaultLineStyles(std::vector<std::string>& styles)
{
    styles = {"",
              "DASHED, 0.5, -0.25",
              "HIDDEN, 0.25, -0.125",
              "CENTER, 1.25, -0.25, 0.25, -0.25",
              "PHANTOM, 1.25, -0.25, 0.25, -0.25, 0.25, -0.25",
              "DOT, 0, -0.25",
              "DASHDOT, 0.5, -0.25, 0, -0.25",
              "BORDER, 0.5, -0.25, 0.5, -0.25, 0, -0.25",
              "DIVIDE, 0.5, -0.25, 0, -0.25, 0, -0.25"};
    return 8;
}

bool HasComma(std::string_view text) { return text.find(',') != std::string_view::npos; }

bool SplitAtFirstComma(std::string_view text, std::string& name, std::string& rest)
{
    const size_t p = text.find(',');
    if (p == std::string_view::npos || p == 0) {
        name.clear();
        rest.clear();
        return false;
    }
    name = text.substr(0, p);
    rest = text.substr(p + 1);
    return true;
}

int16_t ParseLineStyle(std::string_view text, std::string& name, std::vector<float>& values)
{
    if (text.empty())
        return 0;
    const std::vector<std::string_view> pieces = CommaPieces(TrimRightBlanks(text));
    if (pieces.size() < 2)
        return 0;
    if (pieces.size() - 1 > 32767) // more values than the count can say
        return 0;
    std::string_view first = TrimRightBlanks(pieces[0]);
    while (!first.empty() && first.front() == ' ')
        first.remove_prefix(1);
    name = QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size())).toUpper().toStdString();
    values.assign(pieces.size(), 0.0f);
    // Each length is the leading number of its piece (as "0.5mm" gives 0.5);
    // a piece without one, or with a number no Single holds, gives 0.
    for (size_t i = 1; i < pieces.size(); ++i) {
        const double v = rt::Val(QString::fromUtf8(pieces[i].data(), static_cast<qsizetype>(pieces[i].size())));
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
            values[i] = static_cast<float>(v);
    }
    return static_cast<int16_t>(pieces.size() - 1);
}

std::string RealToText(float v)
{
    if (v == 0)
        return "0.0";
    char buf[48];
    if (std::fabs(v) > 1)
        std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    else
        std::snprintf(buf, sizeof buf, "%.7f", static_cast<double>(v));
    std::string s = buf;
    for (char& c : s)
        if (c == ',')
            c = '.';
    return s;
}

std::string PadWithZeros(int16_t length, std::string_view text)
{
    const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    if (text.size() >= n)
        return std::string(text.substr(0, n));
    return std::string(n - text.size(), '0') + std::string(text);
}

void TextToPixelBox(int32_t column, int32_t row, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    left = 8 * (column - 1);
    top = 8 * (row - 1);
    right = left + 7;
    bottom = top + 7;
}

void GetCountryNumber(int16_t& n, int32_t klIndex)
{
    n = NeedPart(prgGlobals::PartsOf(klIndex).KeloDim).GetCountry();
}

} // namespace PrgRest
