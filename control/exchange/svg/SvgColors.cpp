// Colour texts of SVG and the stroke widths of a document read, over the
// one keyword table the SVG object offers as its palette.
#include "control/exchange/svg/SvgFile.h"

#include "control/common/LibApi.h"
#include "control/common/LibGen.h"
#include "platform/runtime/Runtime.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A colour component: the number rounded half to even, above 255 taken as
// 255; False when it is negative or beyond 16 bits.
bool SvgComponent(double v, int32_t& out)
{
    // 300 gives 255 and -1 is refused. Since rounding comes first, -0.4 still passes as 0, and
    // 254.5 goes to the even 254.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < 0 || r > 32767)
        return false;
    out = std::min(static_cast<int32_t>(r), 255);
    return true;
}

// The value of a pair's leading hexadecimal digits (0 when it starts with
// another character).
int32_t SvgHexPair(const std::string& pair)
{
    // Reading stops at the first other character, so "f0" gives 240 and "1g" gives 1. Capital
    // letters are not recognised; lColorByName lowers the text beforehand.
    int32_t v = 0;
    for (const char c : pair) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                   ? c - 'a' + 10
                                                                 : -1;
        if (d < 0)
            break;
        v = v * 16 + d;
    }
    return v;
}

} // namespace

// Tries the keywords, then "none", "rgb(" and "#". Colours hold red in the lowest byte, then
// green, then blue; -1 stands for none, and text that is not understood gives 0.
int32_t SvgFile::lColorByName(const std::string& name)
{
    std::string t = name;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    t = t.substr(first, t.find_last_not_of(' ') - first + 1);

    std::vector<int32_t> colours;
    KeywordPalette(colours);
    // Index 0 is skipped because the palette, like the keyword names, is used from index 1.
    for (int32_t i = 1; i < static_cast<int32_t>(colours.size()); ++i)
        if (t == KeywordName(i))
            return colours[static_cast<size_t>(i)];
    if (t == "none")
        return -1;
    if (t.find("rgb(") != std::string::npos) {
        // From the fifth character to the first ")" at or after it.
        const size_t close = t.size() > 4 ? t.find(')', 4) : std::string::npos;
        // In "rgb(255,0,0)" the bracket is at 11 and the seven characters from 4 on are split.
        // "rgb()" has it at 4, too early to hold three values.
        if (close == std::string::npos || close <= 5)
            return 0;
        std::vector<std::string> items;
        if (LibGen::SplitToArray(t.substr(4, close - 4), items, ',') != 3)
            return 0;
        int32_t rgb[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            if (!SvgComponent(rt::Val(QString::fromStdString(items[static_cast<size_t>(k) + 1])), rgb[k]))
                return 0;
        // rgb(1,2,3) gives 1 + 2 * 256 + 3 * 65536 = 197121. One refused component has already
        // made the whole colour 0.
        return rgb[0] | rgb[1] << 8 | rgb[2] << 16;
    }
    if (t[0] == '#') {
        std::string hex = t.substr(1);
        // The short form doubles each digit: "#f80" becomes "ff8800", which gives 255 + 136 * 256
        // = 35071.
        if (hex.size() == 3)
            hex = std::string{hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() != 6)
            return 0;
        return SvgHexPair(hex.substr(0, 2)) | SvgHexPair(hex.substr(2, 2)) << 8 | SvgHexPair(hex.substr(4, 2)) << 16;
    }
    return 0;
}

std::string SvgFile::sSVGColor(int32_t rgb)
{
    // Tested before the mask below, since the low 24 bits of -1 would otherwise read as white.
    if (rgb == -1)
        return "none";
    std::vector<int32_t> colours;
    KeywordPalette(colours);
    const int32_t value = rgb & 0xFFFFFF;
    // The first keyword with the value wins when several share it. A colour with anything in its
    // top byte skips the names and is written from its three low bytes.
    for (int32_t i = 1; i < static_cast<int32_t>(colours.size()); ++i)
        if (colours[static_cast<size_t>(i)] == value && (rgb & 0xFF000000) == 0)
            return KeywordName(i);
    return "rgb(" + std::to_string(rgb & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
           std::to_string((rgb >> 16) & 0xFF) + ")";
}

// Works out a whole number of pixels, at least 1, and returns it times StrokeScale, which
// ImportPenWidth divides out again.
float SvgFile::lStrokeWidthByName(const std::string& width)
{
    const double vw = double(ViewMaxX) - ViewMinX, vh = double(ViewMaxY) - ViewMinY;
    // An empty view box has no scale, so the width is 0 and the divisions below are not reached.
    if (vw == 0 || vh == 0)
        return 0;
    const double sx = SVGWidth / vw, sy = SVGHeight / vh;
    const double v = SVGValX(width);
    const double t = LibApi::TwipsPerPixelX() > 0 ? LibApi::TwipsPerPixelX() : 15;
    // With sx and sy of 1, a value of 0.1 and t of 15, this is 1.414 * 0.1 * 567 / 15 / 2 = 2.67,
    // cut to 2.
    double w = std::floor(std::sqrt(sx * sx + sy * sy) * v * 567 / t / 2);
    if (!(w > 0))
        w = 1;
    return static_cast<float>(w * StrokeScale);
}

// Checks the characters only, not the form of the number. "1.5" passes, while "1.5cm" and the
// small exponent letter in "1e3" do not. Blank text is no number.
bool SvgFile::IsNumberText(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return t.find_first_not_of("0123456789.+-ED") == std::string::npos;
}

namespace {

// A length along one axis of the view box and the document size.
double SvgLength(const SvgFile& f, const std::string& text, double viewSize, double docSize)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // The unit is the last two characters, or DefaultUnit when the text is a bare number or a
    // single character.
    const std::string unit = !SvgFile::IsNumberText(t) && t.size() > 1 ? t.substr(t.size() - 2) : f.DefaultUnit;
    // With a view size of 200 and a document size of 10 the factor is 2, so "5cm" and "50mm" both
    // give 10. A zero size gives 1, which avoids dividing by zero.
    const double factor = unit == "px" || viewSize * docSize == 0 ? 1 : viewSize / docSize / 10;
    double v = rt::Val(QString::fromStdString(t));
    if (!std::isfinite(v))
        v = 0;
    std::string u = unit;
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Relative to the current font size, so the factor plays no part; CurrentFontSize must be up
    // to date before such a length is read.
    if (u == "em")
        return f.CurrentFontSize * v;
    if (u == "px")
        return factor * v * 0.028;
    if (u == "pt")
        return factor * v * (2.54 / 72);
    if (u == "pc")
        return factor * v * (30.48 / 72);
    if (u == "cm")
        return factor * v;
    if (u == "mm")
        return factor * v / 10;
    if (u == "in")
        return factor * v * 2.54;
    // "50%" yields the unit "0%", which matches nothing above, and so arrives here: half of a view
    // size of 200 is 100.
    if (t.back() == '%')
        return v * viewSize / 100;
    return v;
}

} // namespace

// Uses the horizontal sizes where SVGValY uses the vertical ones, so the same text can give
// different lengths on the two axes.
double SvgFile::SVGValX(const std::string& text) const
{
    return SvgLength(*this, text, double(ViewMaxX) - ViewMinX, SVGWidth);
}

double SvgFile::SVGValY(const std::string& text) const
{
    return SvgLength(*this, text, double(ViewMaxY) - ViewMinY, SVGHeight);
}
