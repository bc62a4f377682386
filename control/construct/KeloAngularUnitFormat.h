// The angular unit formats of dimension texts (the control's property
// DimAngularUnitFormat holds one of them).
#pragma once

#include <cstdint>

enum KeloAngularUnitFormat : int32_t {
    Decimal_Degrees = 0,
    Decimal_Degrees_Minutes_Seconds = 1,
    Gradians = 2,
    Gradians_Minutes_Seconds = 3,
    Radians = 4,
};
