/*
 * Rounds and projects coordinates, outlines wide lines, measures how far a shape reaches from a
 * point, and settles the locale id used for text. Vertex lists start at index 1 and leave slot 0
 * as filler. HatchReach rests on the small line helpers, above all ProjectPointOnLine.
 * CheckRegionalSettings works apart from the geometry: it takes the id from GetSystemDefaultLCID
 * and then tests it byte by byte.
 */
#include "control/render/prgNew2.h"

#include "control/common/cGeomLib.h"
#include "control/common/prgGlobals.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace prgNew2 {

int32_t NearestLong(double v)
{
    // Casting NaN or an out-of-range double to an integer is undefined, and clamp lets NaN
    // through, so both are dealt with before the cast. Halves go to the even neighbour: 2.5 gives
    // 2 and 3.5 gives 4.
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

namespace {

cGeomLib& GeomOf(const KeloParts& parts)
{
    if (cGeomLib* g = parts.GeomLib)
        return *g;
    thread_local cGeomLib own;
    return own;
}

// The first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string EnvironmentLocale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return v;
    }
    return {};
}

// The legacy 8-bit character set the environment's locale names, when it
// names one ("el_GR.ISO-8859-7"); empty for UTF-8, ASCII and none.
std::string LegacyCodeset()
{
    const std::string locale = EnvironmentLocale();
    const size_t dot = locale.find('.');
    if (dot == std::string::npos)
        return {};
    // In "el_GR.ISO-8859-7@euro" the dot is at 5 and the @ at 16, so ten characters are taken.
    // Without an @ the length is huge and substr stops at the end.
    std::string set = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
    std::string key;
    for (char c : set)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key.empty() || key == "UTF8" || key == "ASCII" || key == "ANSIX341968")
        return {};
    return set;
}

// True when the environment's legacy character set shows a byte as another
// character than the instance's code page does: texts handed on as bytes
// would then change their letters.
bool LegacySetDiffers(const LibMath::Settings& s)
{
    const std::string set = LegacyCodeset();
    if (set.empty())
        return false;
    iconv_t cd = iconv_open("UTF-8", set.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool differs = false;
    for (int b = 0; b < 256 && !differs; ++b) {
        char in = static_cast<char>(b);
        char out[8];
        char* pin = &in;
        char* pout = out;
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == static_cast<size_t>(-1))
            continue;                                    // no character there: nothing to compare
        const std::string reference(out, static_cast<size_t>(pout - out));
        differs = reference != LibMath::StrConvLCID(s, std::string(1, static_cast<char>(b)), 64);
    }
    iconv_close(cd);
    return differs;
}

} // namespace

bool WideLinePolygon(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t width, std::vector<int32_t>& xV,
                     std::vector<int32_t>& yV, const KeloParts& parts)
{
    const float hw = static_cast<float>(width) / 2;
    float dx = 0, dy = 0;
    // For upright and level lines half the width is rounded before use, so widths 3 and 5 both
    // give an offset of 2.
    if (x1 == x2)
        dx = static_cast<float>(NearestLong(hw));
    else if (y1 == y2)
        dy = static_cast<float>(NearestLong(hw));
    else
        GeomOf(parts).PerpendicularOffset(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                            static_cast<float>(y2), hw, static_cast<float>(x1),
                                            static_cast<float>(y1) - 1.0f, dx, dy); // no Long below the least
    // The sums in double: a Long far from the origin has no Single of its
    // own, and the offset would vanish in it.
    const double X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
    // Goes from the first end round both sides and back, point 7 repeating point 1. A line from
    // (0, 0) to (10, 0) of width 4 has dy 2 and gives (0, 0), (0, 2), (10, 2), (10, 0), (10, -2),
    // (0, -2), (0, 0).
    const double px[8] = {0, X1, X1 + dx, X2 + dx, X2, X2 - dx, X1 - dx, X1};
    const double py[8] = {0, Y1, Y1 + dy, Y2 + dy, Y2, Y2 - dy, Y1 - dy, Y1};
    xV.assign(8, 0);
    yV.assign(8, 0);
    for (size_t i = 1; i < 8; ++i) {
        xV[i] = NearestLong(px[i]);
        yV[i] = NearestLong(py[i]);
    }
    return true;
}

void LineCoefficients(float x1, float y1, float x2, float y2, double& a, double& b, double& c)
{
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    a = -dy;
    b = dx;
    c = dy * x1 - dx * y1;
    // In a*x + b*y + c = 0, tiny coefficients become exact zeros so that callers can compare with
    // 0: (0, 0) to (100, 0.04) counts as level. Points less than 0.05 apart in both directions
    // leave a and b zero.
    for (double* v : {&a, &b, &c})
        if (std::abs(*v) < 0.05)
            *v = 0;
}

void ProjectPointOnLine(float px, float py, float x1, float y1, float x2, float y2, float& fx, float& fy)
{
    double a = 0, b = 0, c = 0;
    LineCoefficients(x1, y1, x2, y2, a, b, c);
    if (b == 0) {
        if (a == 0)
            throw rt::Error(11);
        fx = static_cast<float>(-c / a);
        fy = py;
        return;
    }
    const double m = -a / b;
    if (m == 0) {
        fx = px;
        fy = static_cast<float>(-c / b);
        return;
    }
    // The perpendicular through the point is y = k*x + f, put into the line equation to find x.
    // For the line (0, 0) to (2, 2) and the point (2, 0), k is -1, f is 2, the denominator is -4
    // and the foot is (1, 1).
    const double k = -1 / m, f = py - px * k;
    const double denominator = a + b * k;
    if (denominator == 0)
        throw rt::Error(11);
    fx = static_cast<float>((-c - b * f) / denominator);
    fy = static_cast<float>(fx * k + f);
}

int16_t TurnSign(float px, float py, float ox, float oy, float qx, float qy)
{
    // Compares the two halves of the cross product of p and q as seen from o: p (1, 0) and q (0,
    // 1) around (0, 0) give 1. The result is 0 when both lie on one line through o.
    const double s1 = (static_cast<double>(qy) - oy) * (static_cast<double>(px) - ox);
    const double s2 = (static_cast<double>(py) - oy) * (static_cast<double>(qx) - ox);
    return s1 > s2 ? 1 : s1 < s2 ? -1 : 0;
}

double PointDistance(float x1, float y1, float x2, float y2)
{
    const double dx = static_cast<double>(x1) - x2, dy = static_cast<double>(y1) - y2;
    return std::sqrt(dx * dx + dy * dy);
}

void RotateOffset(float x0, float y0, float dx, float dy, float angle, float& x, float& y)
{
    const float c = LibMath::CosDeg(angle), s = LibMath::SinDeg(angle);
    x = c * dx + x0 - s * dy;
    y = c * dy + y0 + s * dx;
}

void HatchReach(float x0, float y0, float angle, const std::vector<float>& X, const std::vector<float>& Y, float& back,
                float& ahead, float& backAcross, float& aheadAcross)
{
    back = ahead = backAcross = aheadAcross = 0;
    if (X.size() < 3 || Y.size() < X.size())
        return;
    // This length only sets how far the axis points lie from x0, y0. It must not be 0, or they
    // would fall on the origin and ProjectPointOnLine would raise error 11.
    const auto u = static_cast<float>(PointDistance(X[1], Y[1], X[2], Y[2]));
    float ax = 0, ay = 0, bx = 0, by = 0;
    RotateOffset(x0, y0, u, 0, angle, ax, ay);
    RotateOffset(x0, y0, 0, u, angle, bx, by);
    for (size_t i = 1; i < X.size(); ++i) {
        float pX = 0, pY = 0, qX = 0, qY = 0;
        ProjectPointOnLine(X[i], Y[i], x0, y0, ax, ay, pX, pY);
        ProjectPointOnLine(X[i], Y[i], x0, y0, bx, by, qX, qY);
        const auto dp = static_cast<float>(PointDistance(pX, pY, x0, y0));
        const auto dq = static_cast<float>(PointDistance(qX, qY, x0, y0));
        // The turn towards the other axis tells on which side the foot lies. At angle 0 around (0,
        // 0), the points (-2, 1) and (5, -3) give back 2, ahead 5, backAcross 3 and aheadAcross 1.
        switch (TurnSign(pX, pY, x0, y0, bx, by)) {
        case 1: ahead = std::max(ahead, dp); break;
        case -1: back = std::max(back, dp); break;
        default: break;
        }
        switch (TurnSign(qX, qY, x0, y0, ax, ay)) {
        case 1: backAcross = std::max(backAcross, dq); break;
        case -1: aheadAcross = std::max(aheadAcross, dq); break;
        default: break;
        }
    }
}

int32_t GetSystemDefaultLCID()
{
    if (const int32_t lcid = win32::NonUnicodeLanguage())
        return lcid;
    const std::string locale = EnvironmentLocale();
    // Only the first two letters count, and only in lower case; an empty locale ends in 1033.
    const std::string language = locale.substr(0, 2);
    if (language == "el")
        return 1032;
    if (language == "it")
        return 1040;
    if (language == "fr")
        return 1036;
    return 1033;
}

void CheckRegionalSettings(int32_t klIndex, const ByteRoundTrip& trip)
{
    LibMath::Settings* s = prgGlobals::PartsOf(klIndex).Settings;
    if (!s)
        return;
    s->currentLcid = GetSystemDefaultLCID();
    if (LegacySetDiffers(*s)) {
        forms::MsgBox(QStringLiteral(
                          "The language of the non-Unicode programs doesn't match to the language of the\r\n"
                          "control's texts. The control passes strings to its helper libraries as bytes,\r\n"
                          "so characters land in wrong positions. Please change the language for non-Unicode\r\n"
                          "programs at: Control Panel -> Regional and Language Options -> Advanced form."),
                      forms::vbCritical | forms::vbOKOnly, QStringLiteral("KELO.OCX - Serious Regional Settings Error"));
        s->currentLcid = 1033;
        return;
    }
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string back =
            trip ? trip(*s, one) : LibMath::StrConvLCID(*s, LibMath::StrConvLCID(*s, one, 64), 128);
        // The cast matters where char is signed, as byte 200 would compare as -56. The first byte
        // that does not come back unchanged drops the id to 1033.
        if (back.empty() || static_cast<uint8_t>(back[0]) != b) {
            s->currentLcid = 1033;
            return;
        }
    }
}

} // namespace prgNew2
