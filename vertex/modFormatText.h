// Length texts by unit format (KeloUnitFormat): decimal, engineering (feet
// and decimal inches), architectural (feet, inches and a fraction),
// scientific and fractional. One drawing unit is one inch where feet appear.
// Decimal numbers take the separators of the library's locale id.
#pragma once

#include <cstdint>
#include <string>

namespace modFormatText {

enum KeloUnitFormat : int32_t {
    Decimal_u = 0,
    Engineering_u = 1,
    Architectural_u = 2,
    Scientific_u = 3,
    Fractional_u = 4,
};

// A denominator of 0 or less becomes 2, also in the caller's variable. A
// whole number beyond the 32-bit range raises the runtime's error 6.
std::string FormatLengthByUnit(float value, float decimals, int32_t& unitFormat, float& denominator);
std::string FormatEngineeringLength(float value, float decimals);
std::string FormatArchitecturalLength(float value, float& denominator);
std::string FormatScientificLength(float value, float decimals);
std::string FormatFractionalLength(float value, float& denominator);

} // namespace modFormatText
