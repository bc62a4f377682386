/*
 * Turns a length into text in one of five notations. FormatLengthByUnit settles the denominator
 * and decimals, rounds the value and hands it to the formatter of the requested unit format. The
 * formatters with feet first split off whole feet, which reduces the value in place, and then
 * write the remaining inches. Decimal numbers are made with the library's shared settings, so the
 * same value can read differently after the locale changes.
 */
#include "vertex/modFormatText.h"

#include "vertex/modVertex.h"

#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace modFormatText {
namespace {

const std::string kInch = "\"";

std::string Decimal(float value, float decimals)
{
    std::string out;
    return prgNew1::RoundFormatNumber(klVertex::S(), decimals, value, out);
}

// Whole part, truncated; beyond the 32-bit range the runtime's overflow.
int32_t Whole(double v)
{
    const double t = std::trunc(v);
    // Written as a negated range test so that NaN, which fails both comparisons, also raises the
    // overflow before the cast.
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        throw rt::Error(6);
    return static_cast<int32_t>(t);
}

std::string Digits(int32_t v) { return std::to_string(v); }

// " numerator/denominator" of the fraction part, reduced by halving only;
// empty when the fraction is below one unit of the denominator.
std::string Fraction(float fraction, float denominator)
{
    // The product is a single, as everything here: 10 x 0.9 is 9, not 8.99...
    int32_t num = Whole(klVertex::Sng(static_cast<double>(denominator) * fraction));
    int32_t den = rt::CLng(denominator);
    // The numerator was truncated, not rounded: 0.3 in eighths is 2.4, hence 2/8, and one halving
    // makes it 1/4.
    while (num != 0 && num % 2 == 0) {
        num /= 2;
        den /= 2;
    }
    if (num == 0)
        return {};
    return " " + Digits(num) + "/" + Digits(den);
}

// InchesAndFraction puts "- " before whole inches to part them from feet. When no feet precede,
// this removes the dash but keeps the space.
void DropLeadingMinus(std::string& t)
{
    if (!t.empty() && t.front() == '-')
        t.erase(0, 1);
}

void DropDanglingFeet(std::string& t)
{
    if (t.size() > 3 && t.compare(t.size() - 3, 3, "' \"") == 0)
        t.resize(t.size() - 3);
}

// Feet of 12 units: the text starts with them and the inches remain.
std::string Feet(float& value)
{
    if (!(value >= 12))
        return {};
    const int32_t feet = Whole(static_cast<double>(value) / 12);
    // The caller's value becomes the remainder: 30 returns "2' " and leaves 6.
    value = klVertex::Sng(static_cast<double>(value) - 12.0 * feet);
    return Digits(feet) + "' ";
}

// "- whole" inches and the fraction after them, then the inch mark.
std::string InchesAndFraction(float value, float denominator)
{
    std::string t;
    if (value >= 1) {
        const int32_t whole = Whole(value);
        t += "- " + Digits(whole);
        value = klVertex::Sng(static_cast<double>(value) - whole);
    }
    if (value > 0)
        t += Fraction(value, denominator);
    return t + kInch;
}

} // namespace

std::string FormatLengthByUnit(float value, float decimals, int32_t& unitFormat, float& denominator)
{
    // The negated test also replaces a NaN denominator.
    if (!(denominator > 0))
        denominator = 2;
    if (decimals < 0)
        decimals = 0;
    // The range check has to precede the rounding, whose scaling it guards. Rounding before the
    // split lets a value just under 12 become a full foot.
    klVertex::CheckDecimalsRange(value, decimals);
    LibMath::RoundSingleDecimals(value, decimals);
    switch (unitFormat) {
    case Decimal_u:
        return Decimal(value, decimals);
    case Engineering_u:
        return FormatEngineeringLength(value, decimals);
    case Architectural_u:
        return FormatArchitecturalLength(value, denominator);
    case Scientific_u:
        return FormatScientificLength(value, decimals);
    case Fractional_u:
        return FormatFractionalLength(value, denominator);
    default:
        return {};
    }
}

std::string FormatScientificLength(float value, float decimals)
{
    int exponent = 0;
    // Infinity divided by 10 stays infinite, so without the finite test the loop would not end.
    // Values below 10 keep exponent 0.
    while (value >= 10 && std::isfinite(value)) {
        value = value / 10;
        ++exponent;
    }
    const std::string e = std::to_string(exponent);
    return Decimal(value, decimals) + "E+" + (e.size() == 1 ? "0" + e : e);
}

std::string FormatEngineeringLength(float value, float decimals)
{
    if (value == 0)
        return "0'";
    std::string t = Feet(value);
    if (value > 0) {
        const std::string inches = Decimal(value, decimals);
        t = (t.empty() ? inches : t + "- " + inches) + kInch;
    }
    DropLeadingMinus(t);
    DropDanglingFeet(t);
    return t;
}

// For 17.5 with denominator 2, Feet gives "1' " and leaves 5.5, and the text becomes 1' - 5 1/2".
std::string FormatArchitecturalLength(float value, float& denominator)
{
    if (value == 0)
        return "0'";
    std::string t = Feet(value);
    if (value > 0)
        t += InchesAndFraction(value, denominator);
    DropLeadingMinus(t);
    DropDanglingFeet(t);
    return t;
}

// Feet are not split off here, so 17.5 with denominator 2 reads 17 1/2" after a leading space.
std::string FormatFractionalLength(float value, float& denominator)
{
    if (value == 0)
        return "0" + kInch;
    std::string t;
    if (value > 0)
        t = InchesAndFraction(value, denominator);
    DropLeadingMinus(t);
    return t;
}

} // namespace modFormatText
