// Typed coordinates: the text a command that takes points is given (from a
// macro line or the command line) read as an absolute, relative or polar
// point, and the number rule of typed input that the macro player's mouse
// lines share.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/common/StoreLimits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A value of typed input as a Single; false when it does not fit, as the
// Single arithmetic would overflow.
bool TypedxyzSingle(double v, float& out)
{
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return std::isfinite(out);
}

// A point the store keeps: the point step takes no other, so such text
// is no point and is answered as one.
bool TypedxyzStorable(float x, float y, float z)
{
    return CoordinatesStorable({x, y, z});
}

} // namespace

double cModKelo::TypedNumber(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    bool point = false, digits = false, nonZero = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (c != '0' && !point)
                nonZero = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // from_chars, unlike strtod, never reads the decimal point of the
    // locale the application runs in.
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + i, v, std::chars_format::fixed);
    (void)end;
    if (ec == std::errc::result_out_of_range)
        v = nonZero ? std::numeric_limits<double>::infinity() : 0; // too large, or too small to tell from 0
    else if (ec != std::errc())
        v = 0;
    return negative ? -v : v;
}

void cModKelo::GetLineNewXYZ(std::string& entermsg, int16_t& firstsec, float& FirstX, float& FirstY, float& FirstZ,
                             float& Secndx, float& Secndy, float& Secndz, float& NewX, float& NewY, float& newz,
                             int16_t& rotateon, int16_t& oknew)
{
    oknew = 0;
    int16_t kind = 0;
    std::string_view text = entermsg;
    if (!text.empty() && text.front() == '@') {
        text.remove_prefix(1);
        kind = 1;
    }
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        kind = 2;
    }
    if (text.empty() || text.find_first_not_of("0123456789.,-+") != std::string_view::npos)
        return;
    // Up to three values between commas; a missing one is 0.
    std::string values(text);
    if (values.back() != ',')
        values += ',';
    std::array<double, 3> v{};
    const size_t comma1 = values.find(',');
    v[0] = TypedNumber(std::string_view(values).substr(0, comma1));
    const size_t comma2 = values.find(',', comma1 + 1);
    if (comma2 != std::string::npos) {
        v[1] = TypedNumber(std::string_view(values).substr(comma1 + 1));
        if (values.find(',', comma2 + 1) != std::string::npos)
            v[2] = TypedNumber(std::string_view(values).substr(comma2 + 1));
    }
    std::array<float, 3> s{};
    for (size_t i = 0; i < v.size(); ++i)
        if (!TypedxyzSingle(v[i], s[i]))
            return;

    const int16_t ok = static_cast<int16_t>(kind + 1);
    if (ok == 1 || firstsec == 0) {
        // A relative point without a reference point is taken as absolute;
        // a polar one has nothing to start from.
        if (ok == 3)
            return;
        if (!TypedxyzStorable(s[0], s[1], s[2]))
            return;
        NewX = s[0];
        NewY = s[1];
        newz = s[2];
        oknew = ok;
        return;
    }
    if (firstsec != 1 && firstsec != 2) {
        oknew = ok; // no reference point: the point stays as it was
        return;
    }
    const float x = firstsec == 1 ? FirstX : Secndx;
    const float y = firstsec == 1 ? FirstY : Secndy;
    const float z = firstsec == 1 ? FirstZ : Secndz;
    float nx = 0, ny = 0, nz = z;
    if (ok == 2) {
        nx = x + s[0];
        ny = y + s[1];
        nz = z + s[2];
    } else {
        const float angle = s[0];
        if (angle > 360 || angle < -360)
            return;
        float d = s[1];
        if (firstsec == 1 && rotateon == 1 && d == 0)
            d = 1; // with Rotate a distance of 0 still gives a direction
        nx = d * LibMath::CosDeg(angle) + x;
        ny = d * LibMath::SinDeg(angle) + y;
    }
    if (!TypedxyzStorable(nx, ny, nz))
        return;
    NewX = nx;
    NewY = ny;
    newz = nz;
    oknew = ok;
}
