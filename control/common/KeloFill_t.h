// The fill descriptor of a filled shape, as the control's members and the
// shape records take it.
#pragma once

#include <cstdint>
#include <string>

// iType values (KeloFillType).
enum KeloFillType : uint8_t {
    Solid_f = 0,
    Pattern_f = 1,
    No_f = 2,
    Vector_f = 3,
    BMP_f = 4,
    WMF_f = 5,
    PatACAD_f = 6,
    ExVector_f = 7,
};

struct KeloFill_t {
    uint8_t iType = 0;
    int16_t iInForeColor = 0; // palette indexes
    int16_t iInBackColor = 0;
    int32_t lHatchIndex = 0;
    std::string sPattern;
    int32_t zOrder = 0;
    int32_t lFlags = 0;
};
